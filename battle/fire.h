// Fire resolution: the one entry point through which any unit fires, and the
// per-action flags the fire routines talk through.
#pragma once
#include <cstdint>

// The unit whose fire is being resolved; -1 after most refusals.
extern int16_t gThreatUnit;
// Set when the target was destroyed or pulled back during this fire action.
extern uint8_t gTargetGone;
// 0: every slot may fire; 1..4: only that slot (the player's weapon keys).
extern uint8_t gChosenWeapon;
// Set by the air runs around their calls.
extern uint8_t gStandoffAttack;
// Set while the spotting update after a missile launch runs: nested reaction
// fire may not use guided anti-tank missiles meanwhile.
extern uint8_t gNoAtgmReaction;
// The launcher's spotting refresh while a guided missile is on a long
// flight: the target's side may see the launch and answer before the
// missile lands, but not with guided missiles of its own. The exclusion in
// force before the call is put back after it.
void RefreshDuringLongMissileFlight(int firer);
// Set when a round left in the current fire action; callers refresh spotting
// for the firer when it is set after FireAtTarget.
extern uint8_t gFiredThisAction;
// Cleared before each slot fires; the resolvers do the first-round
// bookkeeping once per slot with it.
extern uint8_t gFireBookkept;
// Set by fire at a unit (and by casualties, close assault and panic); the
// loops that move units stop when it is set.
extern uint8_t gCombatOccurred;
// Set by the computer opponent around a shot it means as fire on the
// target's hex rather than at the unit. The fire rules resolve such a shot
// as ordinary fire at the unit; callers clear the flag again after
// FireAtTarget.
extern uint8_t gAreaFire;

// The computer opponent's artillery answering noise on the map; every rule
// that makes noise calls it through here. The computer opponent installs
// ComputerBombardHex at start-up (a test may count the answers instead);
// none answers nothing.
using ComputerBombardHexFn = void (*)(int x, int y, int chance, int side);
extern ComputerBombardHexFn gComputerBombardHex;
// Calls it when installed.
void AnswerNoise(int x, int y, int chance, int side);

// The facing reactions of a unit fired at: gUnitFaceFirer after a direct-
// fire shot, gVehicleFaceFirer after a heavy or guided missile-path shot.
// Start-up installs them; nothing is done while none is installed.
using UnitFaceFirerFn = void (*)(int target, int firer);
extern UnitFaceFirerFn gUnitFaceFirer;
extern UnitFaceFirerFn gVehicleFaceFirer;
// Cleared by FireAtTarget; set when the unit fired at answered with its
// smoke dischargers.
extern uint8_t gTargetSmoked;

// Result codes of FireAtTarget.
enum FireResult : int16_t {
  FIRE_NO_SLOT = 0,
  FIRE_BOMBARDED = 1,
  FIRE_DIRECT = 2,
  FIRE_MISSILE = 3,
  FIRE_SMOKE = 4,
  FIRE_OUT_OF_REACH = 9,
  FIRE_NO_SHOTS_SLOT = 10,  // + slot
  FIRE_TEAM_MOVED = 11,
  FIRE_INSIDE_MINIMUM = 12,
  FIRE_HULL_ARC = 13,
  FIRE_FIXED_ARC = 14,
  FIRE_HELD_OR_AREA = 15,
  FIRE_PINNED_FLAK = 16,
  FIRE_NO_MEN = 50,              // + slot
  FIRE_AIRCRAFT_TOO_CLOSE = 60,  // + slot
  FIRE_NOT_STANDOFF = 70,        // + slot
  FIRE_AIRCRAFT_SHORT = 80,      // + slot
  FIRE_NO_TARGET = 100,
  FIRE_BAD_FIRER = 101,
  FIRE_OWN_SIDE = 102,
  FIRE_HEX_ON_BORDER = 103,
  FIRE_NO_HE = 105,
  FIRE_ASSAULTED = 106,
  FIRE_FORT_ARC = 108,
  FIRE_BAD_HEX_ORDER = 109,
  FIRE_TOO_FAR = 110,
  FIRE_TARGET_GONE = 111,
  FIRE_FLAME_AT_AIRCRAFT = 113,
  FIRE_SMOKE_FIRST_SLOT = 116,
  FIRE_FIRER_BROKEN = 117,
  FIRE_NO_SHOTS = 154,
  FIRE_NOT_IN_USE = 156,
  FIRE_OUT_OF_RANGE = 160,
  FIRE_NO_AMMO = 177,
  FIRE_STRIKE_OUT_OF_RANGE = 193,
  FIRE_NOT_NOW = 997,
};

// Fires the unit at its order (a unit, or its target hex). shots below 0:
// each slot fires what ShotsAvailable allows; otherwise every slot uses it.
int16_t FireAtTarget(int firer, int shots);
// The pause after the range line of an announcement.
void ShotPause();
// Case-insensitive substring test on at most 120 characters of each text.
bool NameContains(const char* name, const char* word);
// The firing sound of a slot by the weapon's figures and the firer's order.
int FiringSound(int firer, int slot, int order);
