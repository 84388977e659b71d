// Direct fire of one weapon slot at a unit: the round, the hit chance and
// its modifiers, the shots, near misses and strays, and what the hits do.
#pragma once
#include <cstdint>

struct WeaponSlot;

// Units 0..999 and weapon places 0..3; anything else is refused with
// "BAD TARGET".
void DirectFire(int firer, int slot, int target);
// Widens the target's reaction-fire filter to answer this attacker.
void LearnFromAttacker(int target, int firer, int range, int weapon);
// Whether one round (times 1.15) reaches the target's thinnest side armour
// of the kind, and its top armour when the firer stands well above it.
bool CanDefeatThinnestArmour(int weapon, int range, int kind, int firer, int target);
// Takes one round of the kind from the slot when the ammunition preference
// is on; live units only.
void SpendRound(int unit, int slot, int kind);
// The start hex of a shot from beyond the map edge.
void OffMapTargetHex(int unit, int16_t* x, int16_t* y);
// Random single steps from a hex on the map, kept inside the map.
void ScatterHex(int steps, int x, int y, int16_t* outX, int16_t* outY);
// The explosion a round of the weapon class and warhead shows where it lands.
int ShotEffect(int weaponClass, int warhead);
// The firing weapon in the title bar: "firing" for a weapon that reaches
// past the next hex, "using" for one that does not.
void ShowFiringWeapon(const WeaponSlot& w);

// Experience for firing and for hitting; the battle screens install them at
// start-up, and nothing is awarded while none is installed.
using ExperienceAwardFn = void (*)(int unit);
extern ExperienceAwardFn gAwardFireExperience;
extern ExperienceAwardFn gAwardHitExperience;

// Keeps the per-action fire state of a shot in progress across a nested
// call that may start reaction fire (a retreat step, a reaction-fire
// decision): the nested fire action resets and sets the same globals for
// itself. A combat flag the nested call raised stays raised.
class FireFlagsScope {
 public:
  FireFlagsScope();
  ~FireFlagsScope();
  FireFlagsScope(const FireFlagsScope&) = delete;
  FireFlagsScope& operator=(const FireFlagsScope&) = delete;

 private:
  uint8_t firedThisAction_, fireBookkept_, targetGone_, standoff_, noAtgm_, lastAmmoKind_;
  int16_t shotRange_, threatUnit_;
};
