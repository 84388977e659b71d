// A unit's fields from its unit type and the rules of its class.
#include <cstring>

#include "world/class_tables.h"
#include "world/random.h"
#include "world/scenario.h"
#include "world/unit_creation.h"
#include "world/units.h"

const uint8_t kArmourLocationMap[9][4] = {
    {0, 0, 0, 7},  {1, 1, 1, 8},  {1, 1, 1, 8},  {2, 2, 2, 9},  {3, 3, 3, 10},
    {4, 4, 4, 11}, {4, 4, 4, 11}, {5, 5, 5, 12}, {6, 6, 6, 13},
};

namespace {

bool InRange(uint8_t unitClass, int first, int last) {
  return unitClass >= first && unitClass <= last;
}

bool IsProtectedCarrierClass(uint8_t c) {
  return ClassIn(c, {0,   23,  24,  25,  32,  34,  38,  41,  42,  53,  57,  120, 121,
                     122, 123, 124, 125, 126, 127, 133, 136, 138, 167, 197, 198, 199,
                     203, 204, 205, 217, 219, 220, 221, 222, 237, 238, 239, 245, 251});
}

bool IsOffMapClass(uint8_t c) {
  return ClassIn(c, {10, 31, 44, 50, 62, 155, 156, 210, 211, 214, 215, 223, 253});
}

bool IsIndirectFireClass(uint8_t c) {
  return ClassIn(
      c, {5,   9,   10,  21,  31,  38,  43,  44,  62,  130, 133, 137, 151, 152, 153, 154, 155,
          156, 184, 196, 200, 201, 202, 210, 211, 214, 215, 223, 236, 245, 252, 253, 255});
}

// Foot, team and aircraft classes: no crew to bail out.
bool IsNoBailOutClass(uint8_t c) {
  const uint8_t category = gClassCategory[c];
  if (category == 4 || category == 5) return true;
  return ClassIn(
      c, {1,   2,   3,   4,   7,   20,  29,  44,  45,  49,  50,  53,  54,  55,  60,  61,  62,
          63,  142, 146, 149, 150, 176, 177, 187, 188, 193, 194, 203, 204, 205, 206, 207, 208,
          209, 212, 213, 214, 215, 221, 222, 223, 229, 235, 242, 243, 244, 249, 253, 254});
}

// Every class here is also in IsIndirectFireClass's list; only SmokeRounds uses this one.
bool IsIndirectGunClass(uint8_t c) {
  return ClassIn(c, {5,   9,   10,  21,  31,  38,  130, 133, 137, 151, 152, 153,
                     154, 155, 184, 196, 200, 201, 202, 236, 245, 252, 255});
}

// A 3 in either side's mission byte gives 6, else a 2 gives 3, else 0: missions {2, 3} give 6 and
// {2, 0} give 3. The result only adds to smoke rounds.
int MissionTerm() {
  const uint8_t* m = gScenario.mission;
  if (m[0] == 3 || m[1] == 3) return 6;
  if (m[0] == 2 || m[1] == 2) return 3;
  return 0;
}

// A weapon 0 of -1 or outside the table reads as warhead 0, so such a unit never counts as heavy
// in SmokeRounds.
uint8_t FirstWeaponWarhead(const UnitRecord& u) {
  const int16_t slot = u.weaponSlot[0];
  if (slot < 0 || slot >= kWeaponSlotCount) return 0;
  return gWeaponSlots[slot].warhead;
}

uint8_t FirstWeaponRange(const UnitRecord& u) {
  const int16_t slot = u.weaponSlot[0];
  if (slot < 0 || slot >= kWeaponSlotCount) return 0;
  return gWeaponSlots[slot].range;
}

// Indirect guns get two RollDie(3), a RandomBelow(3), q and 3. Category-4 classes get a base set
// by headquarters status plus the listed bonuses. Classes 43 and 156, or others only with a first
// weapon whose warhead is above 3, get two RollDie(3) plus q. The rest get 0.
int SmokeRounds(const UnitRecord& u, int q) {
  const uint8_t c = u.unitClass;
  const bool hq = u.member == 0;
  const auto s = [] { return RollDie(3) + RollDie(3); };
  if (IsIndirectGunClass(c)) return s() + RandomBelow(3) + q + 3;
  if (gClassCategory[c] == 4) {
    int n = hq ? RollDie(3) + 2 : RollDie(2) + 1;
    // Any positive mission term adds exactly 1 here, whether it is 3 or 6.
    if (q > 0) n += 1;
    if (InRange(c, 83, 88) || InRange(c, 96, 101) ||
        ClassIn(c, {111, 141, 145, 229, 246, 247, 250})) {
      n += RandomBelow(3) + 1;
    }
    // Classes 141, 145 and 250 are in both lists and take both bonuses.
    if (ClassIn(c, {20, 140, 141, 145, 170, 171, 173, 174, 195, 250})) n += RandomBelow(3) + 1;
    return n;
  }
  const bool heavy = FirstWeaponWarhead(u) > 3;
  // For classes 15, 18, 104, 106 and 139 a heavy first weapon already suffices here, so the
  // headquarters test below never decides them.
  if (ClassIn(c, {43, 156}) || (heavy && ClassIn(c, {15, 18, 39, 104, 106, 139}))) return s() + q;
  if (heavy && hq &&
      ClassIn(c, {11,  12,  13,  14,  15,  18,  19,  32,  35,  36,  37,  46,  52,  57,  59,
                  102, 103, 104, 105, 106, 108, 125, 126, 127, 131, 132, 134, 135, 139, 159})) {
    return s() + q;
  }
  return 0;
}

}  // namespace

void SetUnitArmour(int16_t unit) {
  if (unit < 0 || unit >= kMaxUnits) return;
  UnitRecord& u = gUnit[unit];
  if (u.typeSlot < 0 || u.typeSlot >= kTypeSlotCount) return;
  const UnitTypeSlot& t = gTypeSlots[u.typeSlot];
  for (int location = 0; location < 9; ++location) {
    for (int kind = 0; kind < 4; ++kind) {
      uint8_t value = t.armour[kArmourLocationMap[location][kind]];
      // A missing HEAT value falls back to the steel one.
      const uint8_t steel = t.armour[kArmourLocationMap[location][AMMO_AP]];
      // For HE, AP and sabot the value already is the steel byte, so only the HEAT column can
      // change; a face whose steel is 0 keeps 0.
      if (value == 0 && steel > 0) value = steel;
      u.armour[location][kind] = value;
    }
    // The ERA cell is found through the HE column, that is the steel index 0..6, which fits the
    // type's 7 ERA bytes; locations that share a steel byte share ERA.
    u.era[location] = t.era[kArmourLocationMap[location][AMMO_HE]];
  }
}

void InitUnitFromType(int16_t unit, uint8_t setAmmunition, uint8_t resetFromType) {
  if (unit < 0 || unit >= kMaxUnits) return;
  UnitRecord& u = gUnit[unit];
  int16_t oldWeapons[4];
  // Weapons, cost and size are taken before AcquireUnitType, so the later steps work from what the
  // unit held when called.
  std::memcpy(oldWeapons, u.weaponSlot, sizeof oldWeapons);
  const uint16_t oldCost = u.cost;
  const uint8_t oldSize = u.size;

  const int16_t slot = AcquireUnitType(unit, u.nation, u.oobEntry);
  // Without its type there is nothing to build the unit from; it keeps
  // what it has and a type slot of -1.
  if (slot < 0) return;
  const UnitTypeSlot& t = gTypeSlots[slot];
  const bool keepEdits = u.edited && gScenario.scenarioBattle == 1;

  // An edited unit in a scenario battle keeps any weapon it lacked before the call. Each slot that
  // was -1 is set back to -1 with its ammunition zeroed, whatever the slot holds now.
  if (keepEdits) {
    for (int w = 0; w < 4; ++w) {
      if (oldWeapons[w] != -1) continue;
      u.weaponSlot[w] = -1;
      std::memset(u.ammo[w], 0, sizeof u.ammo[w]);
    }
  }

  u.unitClass = t.unitClass;
  const uint8_t c = u.unitClass;
  const uint8_t category = gClassCategory[c];
  const int q = MissionTerm();
  // The type stores the movement kind plus one: 3 becomes kind 2, and 0 takes the class's own
  // kind.
  u.moveClass = t.moveClass > 0 ? static_cast<uint8_t>(t.moveClass - 1) : gClassMoveKind[c];

  if (setAmmunition) {
    for (int w = 0; w < 4; ++w) {
      u.weaponActive[w] = 1;
      u.ammo[w][AMMO_HE] = t.rounds[w][0];
      u.ammo[w][AMMO_AP] = t.rounds[w][1];
      u.ammo[w][AMMO_SABOT] = 0;
      u.ammo[w][AMMO_HEAT] = 0;
    }
    if (t.heatRounds > 0) u.ammo[0][AMMO_HEAT] = t.heatRounds;
    if (t.sabotRounds > 0) u.ammo[0][AMMO_SABOT] = t.sabotRounds;
    // These classes give weapons 1..3 the HE count of weapon 0, replacing their own.
    if (ClassIn(c, {10, 31, 155, 156, 210, 211})) {
      for (int w = 1; w < 4; ++w) u.ammo[w][AMMO_HE] = u.ammo[0][AMMO_HE];
    }
    u.smokeAmmo = static_cast<uint8_t>(SmokeRounds(u, q));
  }
  // This runs with or without setAmmunition. The first group loses any smoke, and the second group
  // draws RollDie(2) afresh on each call.
  if (ClassIn(c, {3, 49, 75, 76, 77, 78, 79, 80, 150, 178, 187, 188, 230, 231, 232, 233})) {
    u.smokeAmmo = 0;
  } else if (ClassIn(c, {160, 161, 189, 190, 191, 192})) {
    u.smokeAmmo = static_cast<uint8_t>(RollDie(2));
  }

  if (resetFromType) {
    u.boatCarried = c == 48 ? 1 : 0;
    u.menLost = 0;
    u.dischargersHeld = 0;
    u.fireRangeLimit = FirstWeaponRange(u);
    // Headquarters always get a radio. Other units get one when RandomBelow(90) falls below the
    // type's radio value, so a value of 90 or more always gives one and 0 never does.
    u.radio = (RandomBelow(90) < t.radio || u.member == 0) ? 1 : 0;
    u.vision = t.vision;
    u.fireControl = t.fireControl;
    u.rateOfFire = t.rateOfFire;
    u.stabiliser = t.stabiliser;
    u.rangeFinder = t.rangeFinder;
    u.ew = t.ew;
    u.liftCapacity = t.carry;
    u.loadCost = t.weight;
    u.moveSound = t.moveSound;
    std::memcpy(u.fireSound, t.fireSound, sizeof u.fireSound);
    // Zeroing first and copying 15 bytes leaves name[15] at 0, so the name always ends inside the
    // buffer.
    std::memset(u.name, 0, sizeof u.name);
    std::memcpy(u.name, t.name, 15);
    u.speed = t.speed;
    u.men = t.crew;
    u.swim = t.swim;
    // Categories 4, 5 and 7 get no smoke dischargers, whatever the type says.
    u.smokeDischargers = (category == 4 || category == 5 || category == 7) ? 0 : t.smokeDischargers;
    u.suppression = 0;
    u.order = ORDER_NONE;
    std::memset(u.weaponShots, 0, sizeof u.weaponShots);
    u.targetFireCount = 0;
    u.shotsFired = 0;
    u.firedMark = 0;
    u.damage = 0;
    u.rallyState = 0;
    SetUnitArmour(unit);
  }

  const uint16_t typeCost = static_cast<uint16_t>(t.cost);
  // Only a reset outside a scenario battle takes the type's cost and size. Otherwise a non-zero
  // old value stays and 0 takes the type's: an old cost of 0 gives typeCost.
  if (gScenario.scenarioBattle == 0 && resetFromType) {
    u.cost = typeCost;
    u.size = t.size;
  } else {
    u.cost = oldCost != 0 ? oldCost : typeCost;
    u.size = oldSize != 0 ? oldSize : t.size;
  }

  // Kept edits only fill empty icons; a winter or desert icon that is still 0 then takes the
  // normal icon.
  if (keepEdits) {
    if (u.icon == 0) u.icon = t.icon;
    if (u.winterIcon == 0) u.winterIcon = t.winterIcon;
    if (u.desertIcon == 0) u.desertIcon = t.desertIcon;
    if (u.winterIcon == 0) u.winterIcon = u.icon;
    if (u.desertIcon == 0) u.desertIcon = u.icon;
  } else {
    u.icon = t.icon;
    u.winterIcon = t.winterIcon;
    u.desertIcon = t.desertIcon;
    // Without kept edits the size always ends as the type's, whatever the cost-and-size step
    // chose.
    u.size = t.size;
  }
  u.picture = t.picture;
  u.survivability = t.survivability;

  // These flags are derived from the class on every call, reset or not; offMap follows offMapClass
  // each time.
  u.aircraft = IsAircraftClass(c) ? 1 : 0;
  u.insideCarrier = IsProtectedCarrierClass(c) ? 1 : 0;
  u.offMapClass = IsOffMapClass(c) ? 1 : 0;
  u.fireSupport = IsIndirectFireClass(c) ? 1 : 0;
  u.motorised = u.moveClass != 0 ? 1 : 0;
  u.offMap = u.offMapClass;

  u.squadFlag = 1;
  if (IsNoBailOutClass(c)) {
    u.squadFlag = 0;
    // A side outside 0..1 reads mission 0xFF, which matches neither 0 nor 1.
    const uint8_t mission = u.side < 2 ? gScenario.mission[u.side] : 0xFF;
    // aircraft is set just above, so airborne classes never get boats here.
    if ((mission == 0 || mission == 1) && gWideRiver == 1 && !u.aircraft &&
        !ClassIn(c, {3, 49, 150, 187, 188})) {
      u.boatCarried = 1;
    }
  }
}
