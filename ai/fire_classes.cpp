/*
 * Sorts unit classes into the fixed sets the fire planners consult, and answers a few weapon
 * questions about a single unit. Class tests look a raw class byte up in constant sets or lists.
 * Unit tests first check the unit number and give 0 or -1 for one outside the table before reading
 * its record. The bombardment set is the smoke set plus six more classes, so every smoke class
 * also passes IsBombardmentClass.
 */
#include "ai/fire_classes.h"

#include "battle/air_support.h"
#include "world/class_tables.h"
#include "world/turret_classes.h"
#include "world/units.h"

namespace {
// Asked of every unit the fire plans look at.
constexpr ClassSet kSmokeClasses = MakeClassSet({5,   9,   10,  21,  38,  130, 133, 137, 151, 152, 153, 154, 155,
                                                 156, 184, 196, 200, 201, 202, 210, 211, 236, 245, 252, 255});
constexpr ClassSet kBombardmentClassesBesideSmoke = MakeClassSet({31, 43, 44, 214, 215, 223});
}  // namespace

bool IsSmokeClass(uint8_t c) { return kSmokeClasses[c]; }

bool IsBombardmentClass(uint8_t c) { return IsSmokeClass(c) || kBombardmentClassesBesideSmoke[c]; }

bool IsMissionStrikeAircraft(uint8_t c) { return fireclass::StrikeAircraft(c); }

bool IsCloseFireMortarClass(uint8_t c) {
  return ClassIn(c, {5, 38, 133, 152, 153, 200, 201, 202, 255});
}

bool IsBatteryClass(uint8_t c) {
  return ClassIn(c, {5,   9,   21,  38,  43,  44,  130, 133, 137, 151, 152, 153,
                     154, 184, 196, 200, 201, 202, 214, 223, 236, 245, 252, 255});
}

int IsMortarClass(int unit) {
  if (!IsUnitIndex(unit)) return 0;
  return ClassIn(gUnit[unit].unitClass, {5, 38, 133, 152, 200, 201, 202}) ? 1 : 0;
}

int IsFieldArtilleryClass(int unit) {
  if (!IsUnitIndex(unit)) return 0;
  return ClassIn(gUnit[unit].unitClass, {9, 21, 130, 137, 139, 154, 184}) ? 1 : 0;
}

int IsOffMapArtilleryClass(int unit) {
  if (!IsUnitIndex(unit)) return 0;
  return ClassIn(gUnit[unit].unitClass, {10, 151, 155, 156}) ? 1 : 0;
}

int PrimaryWeapon(int unit) {
  if (!IsUnitIndex(unit)) return -1;
  const int w = gUnit[unit].weaponSlot[0];
  return IsWeaponIndex(w) ? w : -1;
}

uint8_t HasClusterMinelets(int unit) { return CarriesWeaponClass(unit, 15); }

int BombLoad(int unit) {
  if (!IsUnitIndex(unit)) return 0;
  int load = 0;
  // Each of the four places counts its HE rounds: weapon class 14 or 15 doubles them, range below
  // 2 counts them once, and any other weapon adds nothing; 3 cluster rounds and 4 range-1 rounds
  // give 6 + 4 = 10.
  for (int slot = 0; slot < 4; ++slot) {
    const int w = gUnit[unit].weaponSlot[slot];
    if (!IsWeaponIndex(w)) continue;
    const int he = gUnit[unit].ammo[slot][AMMO_HE];
    const int wc = gWeaponSlots[w].weaponClass;
    if (wc == 14 || wc == 15)
      load += 2 * he;
    else if (gWeaponSlots[w].range < 2)
      load += he;
  }
  return load;
}
