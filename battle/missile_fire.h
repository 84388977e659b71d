// Missile fire: one weapon slot firing at a hard or guided target, with the
// target's defences in their fixed order (active protection, the SAM's
// trouble with low aircraft, defensive ECM, evasion), and what a hit does to
// an aircraft.
#pragma once
#include <cstdint>

// Set while a unit is being moved away by evasive action or a withdrawal:
// no further evasive action starts meanwhile.
extern uint8_t gEvasiveMove;

// Units 0..999; anything else, a reinforcement not yet arrived, no round of
// the kind or no weapon ends the call without effect.
void MissileFire(int firer, int slot, int target);
// Damage to an aircraft hit by a round of the kind, with its messages.
void DamageAircraft(int target, int weapon, int firer, int slot, int kind);
// A unit that is not fixed-wing (a helicopter under fire) flees towards its
// home edge for 4 to 9 steps.
void TakeEvasiveAction(int unit);
// The active protection of the target turns to the firer: ARENA fires its
// countermeasure, VIRSS screens the vehicle with smoke.
void ArenaReaction(int target, int firer);
void VirssReaction(int target, int firer);
