// The formation purchase engine: expansion of an order-of-battle formation
// type into unit types by a weighted duel between interchangeable types,
// the purchase into formation and unit records, and its undoing.
#include "world/purchase.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <span>

#include "formats/oob.h"
#include "world/battle_state.h"
#include "world/class_tables.h"
#include "world/random.h"
#include "world/scenario.h"
#include "world/unit_creation.h"
#include "world/units.h"

// ExpandFormationType fills it from index 0 and zeroes the rest; BuyFormation stops at the last
// non-zero entry.
BuyEntry gBuyList[kBuyListEntries];
uint8_t gUnitAvailable[1000];
// Indexed by class byte; 0 means no available type of that class.
int16_t gClassCheapest[256];
uint8_t gRebuildMode;
char gPurchaseNote[160];

namespace {

enum FormationType { kSection = 0, kPlatoon = 1, kCompany = 2, kSecondRateCompany = 3, kBnHq = 5 };
constexpr int kMissionAssault = 0, kMissionAdvance = 1, kMissionDelay = 2, kMissionDefend = 3;
constexpr int kNavalArtillery = 10;

bool ValidSide(int side) { return side == 0 || side == 1; }
bool IsUnitEntry(int k) { return k >= 1 && k < kOobUnitEntries; }
bool IsFormationEntry(int f) { return f >= 1 && f < kOobFormationEntries; }

std::span<const uint8_t> Image() { return {gOobBuffer, kOobFileSize}; }

// Order-of-battle fields of the file held in gOobBuffer. The readers are
// bounds-checked: an entry outside its column reads 0.
uint8_t UnitClass(int k) { return OobByte(Image(), kOobUnitClass, k); }
uint8_t UnitNation(int k) { return OobByte(Image(), kOobUnitNation, k); }
int UnitCost(int k) { return OobWord(Image(), kOobUnitCost, k); }
// The last decimal digit of the radio byte steers purchase: 1 and 2 scale a type's weight and cost
// up and down, and 3 keeps it out of duels unless it is the template.
int UnitRadioDigit(int k) { return OobByte(Image(), kOobUnitRadio, k) % 10; }
int UnitFromYear(int k) { return OobByte(Image(), kOobUnitFirstYear, k); }
int UnitToYear(int k) { return OobByte(Image(), kOobUnitLastYear, k); }
int UnitFromMonth(int k) { return OobByte(Image(), kOobUnitFirstMonth, k); }
int UnitToMonth(int k) { return OobByte(Image(), kOobUnitLastMonth, k); }
// Only the first weapon slot counts; weapon index 0 is an empty slot.
bool FirstWeaponNaval(int k) {
  const int weapon = OobByte(Image(), kOobUnitWeapons, k, 0);
  return weapon > 0 && OobByte(Image(), kOobWeaponClass, weapon) == kNavalArtillery;
}
// A unit costing more than 999 counts as nation 99, whatever the file says.
int UnitNationCode(int k) { return UnitCost(k) > 999 ? 99 : UnitNation(k); }

// A slot value of 1 to 999 names a unit type, 1000 or more names formation value-1000, and 0 or
// less is empty.
int FormSlot(int f, int s) { return OobWord(Image(), kOobFormationSlotsColumn, f, s); }
int FormType(int f) { return OobByte(Image(), kOobFormationType, f); }
bool FormInService(int f) {
  return InDateWindow(OobByte(Image(), kOobFormationFromMonth, f),
                      OobByte(Image(), kOobFormationFromYear, f),
                      OobByte(Image(), kOobFormationToMonth, f),
                      OobByte(Image(), kOobFormationToYear, f));
}

// Each call replaces the previous note, truncated to 159 characters, so only the last reason
// survives.
__attribute__((format(printf, 1, 2))) void Note(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vsnprintf(gPurchaseNote, sizeof gPurchaseNote, format, args);
  va_end(args);
}

// The year to which the unit type can be bought for the side; 0 when the
// battle month, the sea or the mission rules it out.
int Reach(int k, int side) {
  const int year = gScenario.year, month = gScenario.month;
  // Worked example: with the battle in year 44, month 6, a type first bought in 44 month 9 or last
  // bought in 44 month 3 gets 0, while one running from 40 to 45 gets 45.
  int reach = UnitToYear(k);
  if (UnitFromYear(k) == year && UnitFromMonth(k) > month) reach = 0;
  if (UnitToYear(k) == year && UnitToMonth(k) < month) reach = 0;
  const int mission = gScenario.mission[side];
  const bool naval = FirstWeaponNaval(k);
  // Naval types need a beach and a side that neither delays nor defends; classes 10, 155 and 156
  // without naval guns are barred when the side assaults or advances onto a beach.
  if (naval && (gBeach == 0 || mission == kMissionDelay || mission == kMissionDefend)) reach = 0;
  const uint8_t c = UnitClass(k);
  if ((c == 10 || c == 155 || c == 156) && !naval && gBeach != 0 &&
      (mission == kMissionAssault || mission == kMissionAdvance)) {
    reach = 0;
  }
  return reach;
}

// RandomBelow takes 16 bits; a weight past that (a cost near 65535 times
// ten) is drawn as the largest it can take rather than wrapping negative.
int16_t Draw(int32_t weight) { return RandomBelow(static_cast<int16_t>(weight > 32767 ? 32767 : weight)); }

// The unit type bought for template t; 0 when none is in service.
int16_t ChooseUnit(int t, int side, int16_t (&choice)[256]) {
  // Candidates share the template's class. Apart from the template itself, they must also match
  // the template's raw nation byte through UnitNationCode, so types costing over 999 join only
  // under nation byte 99.
  const uint8_t c = UnitClass(t);
  const int nationCode = UnitNation(t);
  const int year = gScenario.year;
  int16_t current = 0;
  int currentReach = 0;
  for (int k = 1; k < kOobUnitEntries; ++k) {
    if (UnitClass(k) != c) continue;
    if (k != t && UnitNationCode(k) != nationCode) continue;
    const int reach = Reach(k, side);
    const int digit = UnitRadioDigit(k);
    // Worked example: a cost of 196 gives 200, so a digit 1 type weighs 2000 and a digit 2 type
    // 100. The template itself weighs 50 unless its class is exempt.
    int32_t weight = UnitCost(k) + 4;
    if (k == t && !ClassIn(c, {44, 223, 214, 215})) {
      weight /= 4;
    } else if (digit == 1) {
      weight *= 10;
    } else if (digit == 2) {
      weight /= 2;
    } else if (currentReach - UnitToYear(k) > 4) {
      weight *= 2;
    }
    bool available = true;
    // A digit 3 type is taken at once when it is the template, and is never chosen otherwise.
    if (digit == 3) {
      if (k == t) {
        choice[c] = static_cast<int16_t>(k);
        return static_cast<int16_t>(k);
      }
      available = false;
    }
    if (c == 42 || c == 216) available = false;
    const int fromYear = UnitFromYear(k) < 10 ? 10 : UnitFromYear(k);
    if (fromYear > year) available = false;
    // The first available type needs only its reach; each later one must win a duel with the
    // holder, weighted by similar digit rules. The holder draws first and the candidate loses when
    // its draw is higher. Both draws consume the random stream even if the candidate's reach then
    // falls short.
    if (current != 0 && available) {
      int32_t held = UnitCost(current) + 4;
      const int heldDigit = UnitRadioDigit(current);
      if (current == t && !ClassIn(c, {44, 223})) {
        held /= 3;
      } else if (heldDigit == 1) {
        held *= 9;
      } else if (heldDigit == 2) {
        held = held * 6 / 10;
      }
      const int16_t heldDraw = Draw(held);
      const int16_t candidateDraw = Draw(weight);
      if (heldDraw < candidateDraw) available = false;
    }
    // Reach below the battle year, 0 included, bars the candidate; choice[c] follows the holder,
    // so later templates of the class reuse it.
    if (available && reach >= year) {
      current = static_cast<int16_t>(k);
      currentReach = reach;
      choice[c] = current;
    }
  }
  return current;
}

uint16_t ClampWord(int32_t v) {
  if (v < 0) return 0;
  return static_cast<uint16_t>(v > 65535 ? 65535 : v);
}

void SetLeaderRank(int16_t unit, int rank) {
  if (!IsUnitIndex(unit)) return;
  LeaderRecord& l = gLeader[unit];
  l.rank = static_cast<uint8_t>(rank);
  // Rally grows by the rank and wraps as an 8-bit field: 50 with rank 6 becomes 56.
  l.rally = static_cast<uint8_t>(l.rally + rank);
}

}  // namespace

int32_t ExpandFormationType(int formationType, int side) {
  std::memset(gBuyList, 0, sizeof gBuyList);
  gPurchaseNote[0] = 0;
  const int f = formationType;
  if (!ValidSide(side) || !LoadOobFile(gScenario.nation[side])) {
    Note("%s", gOobLoadError);
    return 0;
  }
  if (!IsFormationEntry(f)) {
    Note("Formation %d lies outside the order of battle", f);
    return 0;
  }
  if (!FormInService(f)) return 0;

  // One choice per class for the whole expansion, so every member of a
  // class gets the same type.
  int16_t choice[256] = {};
  const int type = FormType(f);
  const int slots = type == kBnHq ? 1 : kOobFormationSlots;
  int count = 0, group = 0;
  for (int s = 0; s < slots && count < kBuyListEntries; ++s) {
    const int t = FormSlot(f, s);
    if (t <= 0) continue;
    int entryFormation = f, members = 1, sub = 0;
    if (t >= 1000) {
      sub = t - 1000;
      if (!IsFormationEntry(sub)) {
        Note("Formation %d names formation %d, which the order of battle cannot hold", f, sub);
        continue;
      }
      // Sections and platoons never expand sub-formations. Second-rate companies take only
      // sections, companies take sections and platoons, and other types take any sub-formation in
      // service.
      if (type == kSection || type == kPlatoon || !FormInService(sub)) continue;
      const int subType = FormType(sub);
      if (type == kSecondRateCompany && subType != kSection) continue;
      if (type == kCompany && subType != kSection && subType != kPlatoon) continue;
      entryFormation = sub;
      ++group;
      members = 0;
      // Members counts the sub-formation's positive slots; the loop then reads that many slots
      // from its start.
      for (int k = 0; k < kOobFormationSlots; ++k) members += FormSlot(sub, k) > 0 ? 1 : 0;
    }
    for (int m = 0; m < members && count < kBuyListEntries; ++m) {
      const int templ = sub ? FormSlot(sub, m) : t;
      BuyEntry& e = gBuyList[count];
      e.group = static_cast<int16_t>(group);
      if (count == 0 || gBuyList[count - 1].group != group) {
        e.formation = static_cast<int16_t>(entryFormation);
      }
      if (m > 0 && templ == FormSlot(sub, m - 1)) {
        e.unit = gBuyList[count - 1].unit;
      } else if (!IsUnitEntry(templ)) {
        // A gap or a nested formation among a sub-formation's first slots
        // names no unit type: the member is passed over.
        Note("Formation %d holds slot value %d, which names no unit type", entryFormation, templ);
        e.unit = 0;
      } else if (choice[UnitClass(templ)] != 0) {
        e.unit = choice[UnitClass(templ)];
      } else {
        e.unit = ChooseUnit(templ, side, choice);
      }
      ++count;
    }
  }

  // The price uses the bought formation's experience and morale modifiers for every entry,
  // sub-formations included; entries with unit 0 add nothing.
  const int expMod = OobSignedByte(Image(), kOobFormationExperience, f);
  const int moraleMod = OobSignedByte(Image(), kOobFormationMorale, f);
  int32_t total = 0;
  for (int i = 0; i < count; ++i) {
    if (gBuyList[i].unit == 0) continue;
    total += PurchaseCost(UnitCost(gBuyList[i].unit), side, moraleMod, expMod);
  }
  return total;
}

void BuyFormation(int side, int formationType) {
  if (!ValidSide(side)) return;
  const int f = formationType;
  const int mission = gScenario.mission[side];
  // Assaults and advances stop before anything is loaded once the side holds more than 350 units
  // with a beach, or more than 400 with a wide river.
  const int held = RecountUnits(side);
  if ((mission == kMissionAssault || mission == kMissionAdvance) &&
      ((gBeach != 0 && held > 350) || (gWideRiver != 0 && held > 400))) {
    return;
  }
  if (!LoadOobFile(gScenario.nation[side]) || !IsFormationEntry(f)) return;

  const int limit = gCamp == 1 ? 200 : kMaxUnitsPerSide;
  bool battleGroup = false;
  for (int s = 0; s < kOobFormationSlots; ++s) battleGroup = battleGroup || FormSlot(f, s) >= 1000;
  const bool strike = FormationHasStrikeAircraft(f, false);
  const int expMod = OobSignedByte(Image(), kOobFormationExperience, f);
  const int moraleMod = OobSignedByte(Image(), kOobFormationMorale, f);
  gFormExpMod = static_cast<int8_t>(expMod);
  gFormMoraleMod = static_cast<int8_t>(moraleMod);

  // Entries past the last one the expansion wrote are empty and buy nothing.
  int end = kBuyListEntries;
  while (end > 0 && gBuyList[end - 1].unit == 0 && gBuyList[end - 1].group == 0 &&
         gBuyList[end - 1].formation == 0) {
    --end;
  }
  int member = 0, recordsTaken = 0;
  int16_t firstUnit = -1, firstFormation = -1, formation = -1, groupFirstUnit = -1;
  int groupOob = f;
  bool bought = false;
  for (int i = 0; i < end; ++i) {
    const BuyEntry e = gBuyList[i];
    const int16_t unit = AllocUnitSlot(side);
    if (unit < 0) break;
    if (i == 0) firstUnit = unit;
    const int count = RecountUnits(side);
    if (count > limit) break;
    int price = 0;
    if (e.unit != 0) price = PurchaseCost(UnitCost(e.unit), side, moraleMod, expMod);

    // The first entry of every group takes a new formation record with its waypoints cleared to
    // -1. The record is named from the order-of-battle name column of the group's formation, or of
    // the bought type when the entry holds none.
    if (i == 0 || e.group != gBuyList[i - 1].group) {
      formation = AllocFormationSlot(side);
      if (formation < 0) return;  // no record: the purchase ends here, as it stands
      if (++recordsTaken == 1) {
        firstFormation = formation;
      } else {
        battleGroup = true;
      }
      groupOob = IsFormationEntry(e.formation) ? e.formation : f;
      FormationRecord& form = gForm[formation];
      std::memset(form.name, 0, sizeof form.name);
      std::memcpy(form.name, gOobBuffer + kOobFormationName + static_cast<size_t>(groupOob) * kOobNameLength,
                  kOobNameLength);
      form.holdTurn = 99;
      form.kind = 0;
      form.hqUnit = -1;  // a reused record keeps no HQ of its last owner
      gFormCon[formation] = 0;
      for (auto& point : gWay[formation]) point[0] = point[1] = -1;
      groupFirstUnit = unit;
    }

    if (e.unit == 0 || count > limit) continue;
    // A unit that would take gSpent past gAllowed is skipped, and a later, cheaper one may still
    // fit.
    if (static_cast<int32_t>(gSpent) + price > static_cast<int32_t>(gAllowed)) continue;
    UnitRecord& u = gUnit[unit];
    u.formation = static_cast<uint16_t>(formation);
    // member counts only units actually created, so skipped entries leave no gaps in the
    // numbering.
    u.member = static_cast<uint8_t>(member);
    if (!CreateUnit(unit, e.unit, side, 1)) {
      Note("Unit type %d of the order of battle cannot be loaded", e.unit);
      FreeUnitSlot(unit);
      RecountUnits(-1);
      continue;
    }
    ++member;
    gSpent = ClampWord(static_cast<int32_t>(gSpent) + price);
    u.cost = ClampWord(price);
    FormationRecord& form = gForm[formation];
    form.expModifier = static_cast<int8_t>(expMod);
    form.moraleModifier = static_cast<int8_t>(moraleMod);
    form.hqUnit = groupFirstUnit;
    form.oobType = static_cast<int16_t>(groupOob);
    form.core = static_cast<uint8_t>(gCamp);
    form.linkState = 12;
    form.commandWord = 10;
    form.boughtWord = 99;
    form.inUse = 1;
    bought = true;
    const int groupType = FormType(groupOob);
    // The first unit of a battle group leads the whole purchase: rank 7 on a 1 in 3 roll,
    // otherwise 6, and 5 for a second-rate company, placed under the side's first unit. Clearing
    // battleGroup here is undone when the next group takes its record, so later group leaders
    // answer to firstUnit.
    if (i == 0 && battleGroup) {
      int rank = RollDie(3) == 1 ? 7 : 6;
      if (groupType == kSecondRateCompany) rank = 5;
      SetLeaderRank(unit, rank);
      form.commander = unit;
      form.superiorHq = FirstUnitOfSide(side);
      form.kind = 1;
      battleGroup = false;
    } else if (unit == groupFirstUnit) {
      const int rank = groupType == kSection ? 3 : (RollDie(4) == 1 ? 4 : 5);
      SetLeaderRank(unit, rank);
      form.commander = unit;
      form.superiorHq = battleGroup ? firstUnit : FirstUnitOfSide(side);
    }
  }

  // With nothing bought, the formation record taken last is released.
  if (!bought) {
    if (formation >= 0) FreeFormationSlot(formation);
    return;
  }
  FormationRecord& first = gForm[firstFormation];
  const int16_t hq = first.hqUnit;
  // When the first formation's HQ is the side's first unit, it becomes rank 8 with 10 more rally,
  // and the formation becomes kind 3.
  if (IsUnitIndex(hq) && hq == FirstUnitOfSide(side)) {
    gLeader[hq].rank = 8;
    gLeader[hq].rally = static_cast<uint8_t>(gLeader[hq].rally + 10);
    first.kind = 3;
  }
  if (IsUnitIndex(hq)) {
    const uint8_t c = gUnit[hq].unitClass;
    const bool flies = gClassMoveKind[c] == 7;
    // An air control point is spent, outside the editor and while the side has one, when the
    // formation carries strike aircraft or its HQ is a flying class that IsStrikeAircraftClass
    // accepts.
    if ((flies || strike) && gAirControl[side] > 0 && !gEditorMode &&
        (strike || IsStrikeAircraftClass(c))) {
      --gAirControl[side];
    }
  }
}

void BuildAvailableUnitTables(int side) {
  std::memset(gUnitAvailable, 0, sizeof gUnitAvailable);
  std::memset(gClassCheapest, 0, sizeof gClassCheapest);
  if (!ValidSide(side) || !LoadOobFile(gScenario.nation[side])) return;
  const int year = gScenario.year;
  const auto adjusted = [](int k, bool withX3) {
    const int32_t cost = UnitCost(k);
    switch (UnitRadioDigit(k)) {
      case 1: return cost * 9;
      case 2: return cost * 6 / 10;
      // Digit 3 types are priced at 90 times cost only as the challenger, so one rarely displaces
      // the holder but, once held, compares at its plain cost.
      case 3: return withX3 ? cost * 90 : cost;
      default: return cost;
    }
  };
  for (int k = 1; k < kOobUnitEntries; ++k) {
    // The nation must match exactly through UnitNationCode, so types costing over 999 count only
    // for nation 99.
    if (UnitNationCode(k) != gScenario.nation[side]) continue;
    int reach = Reach(k, side);
    if ((UnitFromYear(k) < 10 ? 10 : UnitFromYear(k)) > year) reach = 0;
    if (reach < year) continue;
    gUnitAvailable[k] = 1;
    const uint8_t c = UnitClass(k);
    const int16_t present = gClassCheapest[c];
    // Ties go to the later index. Worked example: a held type of cost 100 and digit 0 compares as
    // 100. A challenger of cost 12 and digit 1 counts 108 and stays out, and so does one of cost 2
    // and digit 3, which counts 180.
    if (present == 0 || adjusted(k, true) <= adjusted(present, false)) {
      gClassCheapest[c] = static_cast<int16_t>(k);
    }
  }
}

// Follows at most one level of nesting and reads gClassCheapest as the last
// BuildAvailableUnitTables left it.
int16_t RepresentativeUnit(int formationType) {
  if (!IsFormationEntry(formationType)) return 0;
  int v = FormSlot(formationType, 0);
  if (v >= 1000) {
    if (!IsFormationEntry(v - 1000)) return 0;
    v = FormSlot(v - 1000, 0);
  }
  if (!IsUnitEntry(v)) return 0;
  return gClassCheapest[UnitClass(v)];
}

int32_t ForceValue(int side) {
  int32_t sum = 0;
  for (const UnitRecord& u : gUnit) {
    if (u.inUse && u.side == side) sum += u.cost;
  }
  return sum;
}

void RemoveBoughtFormation(int16_t formation, int side, bool refund) {
  if (formation < 0 || formation >= kMaxFormations || !gForm[formation].inUse || !ValidSide(side)) {
    return;
  }
  FormationRecord& form = gForm[formation];
  const bool strike = LoadOobFile(gScenario.nation[side]) && FormationHasStrikeAircraft(form.oobType, true);
  // Read before the units go: freeing the HQ hands the formation to a successor.
  const int16_t hq = form.hqUnit;
  const int16_t superior = form.superiorHq;
  bool giveBack = false;
  for (int u = 0; u < kMaxUnits; ++u) {
    const UnitRecord& r = gUnit[u];
    if (!r.inUse || r.side != side || r.formation != formation) continue;
    const uint8_t c = r.unitClass;
    // The air point goes back at most once: if the formation carried strike aircraft, or if its HQ
    // is a flying strike-aircraft class.
    if (strike || (u == hq && gClassMoveKind[c] == 7 && IsStrikeAircraftClass(c))) giveBack = true;
    if (refund) {
      gAllowed = ClampWord(static_cast<int32_t>(gAllowed) + r.cost);
    } else {
      gSpent = ClampWord(static_cast<int32_t>(gSpent) - r.cost);
    }
    FreeUnitSlot(static_cast<int16_t>(u));
  }
  if (giveBack) ++gAirControl[side];
  // Formations that answered to the removed HQ now answer to its superior.
  for (FormationRecord& other : gForm) {
    if (other.inUse && other.side == side && other.superiorHq == hq) other.superiorHq = superior;
  }
  FreeFormationSlot(formation);
  RecountUnits(-1);
}

// Worked example: if the first shown unit is the third of the deleted formation, place is 2, and
// the page restarts at the third unit after that formation's units. The result is -1 if the side
// runs out of units first.
int16_t ListAnchorAfterDelete(int16_t firstShown, int16_t nextPageFirst, int16_t deletedUnit) {
  if (!IsUnitIndex(firstShown) || !IsUnitIndex(deletedUnit)) return -1;
  const UnitRecord& a = gUnit[firstShown];
  // With no next page there is nothing to compare against.
  if (IsUnitIndex(nextPageFirst) && a.formation >= gUnit[nextPageFirst].formation) return -1;
  if (firstShown != deletedUnit && a.formation != gUnit[deletedUnit].formation) return firstShown;
  const int side = a.side;
  // The deleted formation's records are free by now but keep their side and
  // formation, so the place is counted over them too.
  int place = 0;
  for (int u = 0; u < firstShown; ++u) {
    if (gUnit[u].side == side && gUnit[u].formation == a.formation) ++place;
  }
  const uint16_t gone = gUnit[deletedUnit].formation;
  int16_t u = NextUnitOfSide(side, deletedUnit, false);
  while (u >= 0 && gUnit[u].formation == gone) u = NextUnitOfSide(side, u, false);
  for (int i = 0; i < place && u >= 0; ++i) u = NextUnitOfSide(side, u, false);
  return u;
}
