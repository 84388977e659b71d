// Which round a weapon uses against a target, whether it has rounds suited to
// the target or the firer's order, how far it penetrates, which weapon is best,
// how many shots a weapon may still fire this turn and what firing costs.
#pragma once
#include <cstdint>

// The ammunition kind of the shot being resolved (AmmoKind); read by the hit
// chance and the fire routines.
extern uint8_t gLastAmmoKind;

constexpr int kNoAmmo = 9;
// A penetration of this value is a marker: a canister round on AP, and on
// any kind a round measured with the weapon's HEAT value.
constexpr uint8_t kPenetrationMarker = 222;

// Kind 0..3, or kNoAmmo. *defeats (may be null) becomes 1 when the round is
// expected to defeat the armour. location -1 rolls the struck location.
int ChooseAmmo(int firer, int slot, int target, uint8_t* defeats, int location);
// Rounds of one kind, or of all four kinds when kind is negative.
int16_t AmmoLeft(int unit, int slot, int kind);
bool WeaponHasAmmoFor(int firer, int target, int slot);
int16_t WeaponPenetration(int weapon, int range, int kind);
int BestWeaponAgainst(int unit, int range, int target);
int BestPenetratingSlot(int unit, int range, int target);
int LongestRangeSlot(int unit, int target);
int BestAntiAircraftSlot(int unit, int target);
int16_t ShotsAvailable(int unit, int slot, int ignoreMovement);
// Slot 4 or more, or negative, counts the rounds in every slot.
void CountShotsFired(int unit, int slot, int rounds, int mark);
void ChargeMovementForFiring(int unit, int slot);
void CapCarriedShots(int side);
void ResetTurnShots(int side);
int HexAttackRange(int unit, int target, int y);
// 0..|n|-1 from a 64-bit step of the shared generator; 0 without a step for
// n = 0, a step like any other for a negative n.
int RandomModulo(int n);
