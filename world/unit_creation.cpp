#include "world/unit_creation.h"

#include <cmath>
#include <cstring>

#include "formats/oob.h"
#include "world/battle_state.h"
#include "world/class_tables.h"
#include "world/leader_names.h"
#include "world/preferences.h"
#include "world/random.h"
#include "world/scenario.h"
#include "world/units.h"

int8_t gFormExpMod;
int8_t gFormMoraleMod;
uint8_t gCompBuyTag;
uint8_t gGarrisonBuy;

namespace {

bool ValidSide(int side) { return side == 0 || side == 1; }

int TroopQuality(int side) { return gPref[side == 1 ? PREF_TROOP_QUAL1 : PREF_TROOP_QUAL0]; }

// A nation code comes from the scenario header, a saved file or the ally
// screen; one outside the tables reads the side's troop-quality preference,
// the value the game uses when national tables are switched off.
int QualityValue(const std::array<int16_t, 100 * kYearClasses>& table, int nation, int side) {
  if (!IsNation(nation)) return TroopQuality(side);
  return table[static_cast<size_t>(nation * kYearClasses + YearClass())];
}

bool OwnNationValid(int side) { return ValidSide(side) && IsNation(gScenario.nation[side]); }

// Units whose leader starts a grade higher: observers, light aircraft and
// landing-craft gunships, every flying unit (by its movement kind) and every
// class of the off-map and special category.
bool IsRankFourUnit(const UnitRecord& u) {
  const uint8_t c = u.unitClass;
  return ClassIn(c, {43, 46, 50, 57, 63, 204, 229, 243}) || u.moveClass == 7 ||
         gClassCategory[c] == 7;
}

// Reads a formation's slot; 0 for anything outside the table.
int Slot(int formation, int slot) {
  if (formation < 1 || formation >= kOobFormationEntries) return 0;
  return OobWord({gOobBuffer, kOobFileSize}, kOobFormationSlotsColumn, formation, slot);
}

uint8_t UnitClassOf(int unit) {
  return OobByte({gOobBuffer, kOobFileSize}, kOobUnitClass, unit);
}

template <typename Test>
bool ScanFormation(int formation, bool directOnly, Test test) {
  if (formation < 1 || formation >= kOobFormationEntries) return false;
  for (int s = 0; s < kOobFormationSlots; ++s) {
    const int v = Slot(formation, s);
    if (v <= 0) continue;
    if (v < kOobUnitEntries) {
      if (test(UnitClassOf(v))) return true;
      continue;
    }
    if (directOnly) continue;
    // One level only: a sub-formation's own sub-formation slots are not
    // looked into (and a slot past the table names nothing).
    const int sub = v - 1000;
    for (int k = 0; k < kOobFormationSlots; ++k) {
      const int w = Slot(sub, k);
      if (w > 0 && w < kOobUnitEntries && test(UnitClassOf(w))) return true;
    }
  }
  return false;
}

}  // namespace

int YearClass() {
  const int y = gScenario.year;
  if (y < 39) return 0;
  if (y <= 44) return y - 38;
  if (y <= 49) return 7;
  if (y <= 59) return 8;
  if (y <= 69) return 9;
  if (y <= 79) return 10;
  if (y <= 89) return 11;
  return 12;
}

int QualityNation(int side) {
  if (!ValidSide(side)) return -1;
  return gCapturedMode == 1 ? gHomeNation[side] : gScenario.nation[side];
}

int CommandTypeOf(uint8_t c) {
  const uint8_t category = gClassCategory[c];
  int type = COMMAND_ARMOUR;
  if (category == 4 || category == 5) type = COMMAND_INFANTRY;
  if (category == 3 || category == 7) type = COMMAND_ARTILLERY;
  if (ClassIn(c, {21, 38, 43, 46, 50, 57, 63, 130, 204, 229, 243})) type = COMMAND_ARTILLERY;
  return type;
}

bool IsHelicopterClass(uint8_t c) { return kHelicopterClasses[c]; }

bool IsAircraftClass(uint8_t c) {
  return IsHelicopterClass(c) ||
         ClassIn(c, {44, 47, 50, 60, 61, 62, 214, 215, 223, 253});
}

bool IsStrikeAircraftClass(uint8_t c) {
  return ClassIn(c, {44, 50, 62, 203, 214, 215, 221, 222, 223, 253});
}

bool IsNeverCoreClass(uint8_t c) {
  return ClassIn(c, {0, 41, 42, 43, 44, 46, 47, 50, 60, 61, 62, 214, 215, 223, 253});
}

bool FormationHasHelicopter(int formationType) {
  return ScanFormation(formationType, false, IsHelicopterClass);
}

bool FormationHasAircraft(int formationType) {
  return ScanFormation(formationType, false, IsAircraftClass);
}

bool FormationHasStrikeAircraft(int formationType, bool directOnly) {
  return ScanFormation(formationType, directOnly, IsStrikeAircraftClass);
}

void PickLeaderName(int side, int16_t leader) {
  if (!IsUnitIndex(leader)) return;
  const int n = QualityNation(side);
  LeaderRecord& l = gLeader[leader];
  std::memset(l.name, 0, 15);
  if (!IsNation(n)) return;  // no names for a nation outside the tables
  // The last nation's names have no flags in the saved block: any draw will do.
  const bool flagged = n * kLeaderNamesPerNation < static_cast<int>(sizeof gNameUsed);
  int k = RandomBelow(kLeaderNamesPerNation);
  // Once every name is out a used one is kept now and then (2 in 2000), so
  // the loop ends however full the list is.
  while (flagged && gNameUsed[n * kLeaderNamesPerNation + k] != 0) {
    if (RandomBelow(2000) <= 1) break;
    k = RandomBelow(kLeaderNamesPerNation);
  }
  std::memcpy(l.name, gLeaderNames[n][k], 15);
  if (flagged) gNameUsed[n * kLeaderNamesPerNation + k] = 1;
}

// A rating drawn below 0 (poor troops) is 0, not a wrapped 250-odd that
// would make the worst leaders the best.
static uint8_t RatingByte(int value) { return static_cast<uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value); }

int16_t CreateLeader(int side, int commandType, int rank, int16_t unit) {
  if (!IsUnitIndex(unit)) return -1;
  const int n = QualityNation(side);
  LeaderRecord& l = gLeader[unit];
  PickLeaderName(side, unit);
  l.inUse = 1;
  l.rallyBonus = 0;
  l.nation = static_cast<uint8_t>(IsNation(n) ? n : 0);
  l.rank = static_cast<uint8_t>(rank);
  l.unit = unit;
  const auto drawRally = [](int m) {
    const int a = RandomBelow(static_cast<int16_t>(m));
    const int plus = RandomBelow(6);
    const int minus = RandomBelow(6);
    return RatingByte((a + 5) / 2 + (m + 5) / 2 + plus - minus);
  };
  l.rally = drawRally(QualityValue(gBaseMorale, n, side));
  l.promotionPoints = 0;
  l.kills = 0;

  int primary, other;
  if (gPref[PREF_COUNTRY_EXP] == 1) {
    const int e = QualityValue(gBaseExperience, n, side);
    primary = e - 5;
    other = (e - 5) / 4;
  } else {
    const int q = TroopQuality(side);
    l.rally = drawRally(q);
    primary = q - 10;
    other = (q - 10) / 4;
  }
  const auto rating = [&](int type) {
    const int base = (commandType > 2 || commandType == type) ? primary : other;
    const int plus = RandomBelow(20);
    const int minus = RandomBelow(10);
    return RatingByte(base + plus - minus);
  };
  l.infantryCommand = rating(COMMAND_INFANTRY);
  l.artilleryCommand = rating(COMMAND_ARTILLERY);
  l.armourCommand = rating(COMMAND_ARMOUR);
  if (gUnit[unit].unitClass == 55) {
    l.artilleryCommand = RatingByte(l.artilleryCommand + 15 + RandomBelow(12));
  }
  return unit;
}

void RenumberFormations() {
  for (int f = 0; f < kMaxFormations; ++f) {
    FormationRecord& form = gForm[f];
    if (!form.inUse) continue;
    form.commander = form.hqUnit;
    const int16_t hq = form.hqUnit;
    const bool hqStays = hq >= 0 && hq < kMaxUnits && gUnit[hq].inUse && gUnit[hq].formation == f;
    int16_t first = -1;
    uint8_t member = 0;
    for (int u = 0; u < kMaxUnits; ++u) {
      if (!gUnit[u].inUse || gUnit[u].formation != f) continue;
      if (first < 0) first = static_cast<int16_t>(u);
      gUnit[u].member = member++;
    }
    if (!hqStays && first >= 0) {
      form.hqUnit = first;
      form.commander = first;
      form.commandWord = 10;
    }
  }
}

namespace {

float ExperienceFactor(int e) {
  if (e <= 10) return 0.333f;
  if (e < 20) return 0.4f;
  if (e < 30) return 0.45f;
  if (e < 40) return 0.5f;
  if (e < 50) return 0.6f;
  if (e < 55) return 0.7f;
  if (e < 60) return 0.8f;
  if (e < 65) return 0.9f;
  if (e < 70) return 0.95f;
  if (e < 75) return 1.0f;
  if (e >= 135) return 1.666f;
  // 75..134 climbs by 0.05 every five points.
  static constexpr float kUpper[] = {1.05f, 1.1f, 1.15f, 1.2f, 1.25f, 1.3f,
                                     1.35f, 1.4f, 1.45f, 1.5f, 1.55f, 1.6f};
  return kUpper[(e - 75) / 5];
}

// 1 where no factor applies.
float MoraleFactor(int m) {
  if (m <= 40) return 0.666f;
  if (m < 50) return 0.75f;
  if (m < 55) return 0.8f;
  if (m < 60) return 0.85f;
  if (m < 65) return 0.9f;
  if (m < 70) return 0.95f;
  if (m < 80) return 1.0f;
  // 89 and 90 lie between the bands; they keep the lower one.
  if (m <= 90) return 1.05f;
  return 1.15f;
}

}  // namespace

int ScaleCostByQuality(int morale, int experience, int baseCost) {
  float v = static_cast<float>(baseCost) * ExperienceFactor(experience);
  if (v < 1.0f) v = 1.0f;
  const float m = MoraleFactor(morale);
  if (m != 1.0f) v = v * m;
  const float base = static_cast<float>(baseCost);
  if (v > base) {
    v = std::ceil(v);
  } else if (v < base) {
    v = std::floor(v);
  }
  const int result = static_cast<int>(v);
  return result < 1 ? 1 : result;
}

int PurchaseCost(int baseCost, int side, int moraleModifier, int experienceModifier) {
  int morale, experience;
  if (gPref[PREF_COUNTRY_EXP] != 0) {
    const int n = QualityNation(side);
    morale = QualityValue(gBaseMorale, n, side) + moraleModifier;
    experience = QualityValue(gBaseExperience, n, side) + experienceModifier;
  } else {
    morale = 70 + moraleModifier;
    experience = TroopQuality(side) + experienceModifier;
  }
  const int cost = ScaleCostByQuality(morale, experience, baseCost);
  return cost < 1 ? 1 : cost;
}

int BaseExperience(int side) {
  if (gPref[PREF_COUNTRY_EXP] == 0) return TroopQuality(side);
  return QualityValue(gBaseExperience, OwnNationValid(side) ? gScenario.nation[side] : -1, side);
}

int BaseMorale(int side) {
  return QualityValue(gBaseMorale, OwnNationValid(side) ? gScenario.nation[side] : -1, side);
}

bool CreateUnit(int16_t unit, int16_t unitType, int side, int withLeader) {
  if (!IsUnitIndex(unit) || !ValidSide(side)) return false;
  UnitRecord& u = gUnit[unit];
  const int n = QualityNation(side);
  u.inUse = 1;
  u.side = static_cast<uint8_t>(side);
  ++gUnitSidesGiven;
  u.nation = gScenario.nation[side];
  u.oobEntry = static_cast<uint16_t>(unitType);
  u.flagNation = static_cast<uint8_t>(n);
  u.edited = 0;
  u.hexesMoved = 0;

  // The type is taken before any quality draw: a unit whose type cannot be
  // had keeps class 0 rather than one read from a missing slot.
  const int16_t slot = AcquireUnitType(unit, u.nation, unitType);
  if (slot < 0 || slot >= kTypeSlotCount) {
    u.typeSlot = -1;
    u.unitClass = 0;
    for (int w = 0; w < 4; ++w) u.weaponSlot[w] = -1;  // packed: no references to fields
    RecountUnits(-1);
    return false;
  }

  int experience, morale;
  if (gPref[PREF_COUNTRY_EXP] == 1) {
    experience = QualityValue(gBaseExperience, n, side);
    morale = QualityValue(gBaseMorale, n, side);
  } else {
    experience = morale = TroopQuality(side);
  }
  experience -= RandomBelow(10);
  experience += RandomBelow(10);
  experience += gFormExpMod;
  morale -= RandomBelow(10);
  morale += RandomBelow(10);
  morale += gFormMoraleMod;
  // Worked out wide: the lowest troop quality less a poor draw goes below
  // zero and would wrap to an elite unit, a very high one past the byte.
  u.experience = RatingByte(experience);
  u.morale = RatingByte(morale > 95 ? 95 : morale);

  u.carrierPartner = -1;
  u.status = STATUS_READY;
  u.unitClass = gTypeSlots[slot].unitClass;
  u.purchaseMark = gCompBuyTag;
  u.garrison = gGarrisonBuy;
  if (u.unitClass == 0) u.morale = static_cast<uint8_t>(u.morale + 30);

  InitUnitFromType(unit, 1, 1);
  SetUnitArmour(unit);
  std::memset(u.faceSlope, 0, sizeof u.faceSlope);

  const int command = CommandTypeOf(u.unitClass);
  if (withLeader) {
    const int16_t leader = CreateLeader(side, command, 2, unit);
    gLeader[leader].unit = unit;
    u.leader = leader;
    u.campaignCounter = 0;
    LeaderRecord& l = gLeader[leader];
    if (IsRankFourUnit(u)) {
      l.rank = 4;
    } else if (command == COMMAND_ARTILLERY) {
      l.rank = 3;
    } else if (command == COMMAND_ARMOUR && !IsSoftTarget(unit)) {
      l.rank = RollDie(2) == 1 ? 2 : 3;
    }
  }
  if (gCamp == 1 && !IsNeverCoreClass(u.unitClass)) u.coreUnit = 1;
  u.dugIn = 0;
  u.status = STATUS_READY;
  u.lossScored = 0;
  RecountUnits(side);
  return true;
}
