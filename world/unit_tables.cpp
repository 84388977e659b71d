// Unit and formation records: taking and releasing them, walking a side,
// and keeping the command links between units, leaders and formations
// consistent.
#include <algorithm>
#include <cstring>

#include "world/class_tables.h"
#include "world/map_objects.h"
#include "world/preferences.h"
#include "world/scenario.h"
#include "world/units.h"
#include "world/unit_creation.h"

UnitRecord gUnit[kMaxUnits];
// Null until installed; DetachUnitFromFormations tests it before each call.
LeaderChangeFn gLeaderChangeShown = nullptr;
FormationRecord gForm[kMaxFormations];
LeaderRecord gLeader[kMaxUnits];
int16_t gUnitCount;
uint32_t gUnitSidesGiven = 0;
uint8_t gQuietEffects;

namespace {

bool ValidUnit(int unit) { return unit >= 0 && unit < kMaxUnits; }
bool ValidSide(int side) { return side == 0 || side == 1; }

// Also bounded by gUnitCount, so a record in use past the last counted unit is not seen until
// RecountUnits runs.
bool LiveOfSide(int unit, int side) {
  return unit >= 0 && unit < gUnitCount && unit < kMaxUnits && gUnit[unit].inUse &&
         gUnit[unit].side == side;
}

// The next unit made takes a freed record with whatever still names it: a
// carrier would "unload" a stranger from across the map, a transport would
// wait on an enemy crew as its partner. So every link to the record goes
// before it is freed: the passenger chain closes up behind it (the unit in
// front takes the one behind), and partners and crew links that name it
// name nothing.
void UndoLinksTo(int16_t unit) {
  UnitRecord& r = gUnit[unit];
  // The score counts a crew's men lost through its vehicle's link to it:
  // with the link gone, the vehicle keeps the tally itself.
  const int16_t vehicle = r.crewVehicle;
  // Only a vehicle whose own crewVehicle names this unit back takes the tally.
  if (ValidUnit(vehicle) && vehicle != unit && gUnit[vehicle].inUse &&
      gUnit[vehicle].crewVehicle == unit) {
    UnitRecord& v = gUnit[vehicle];
    // The sum is capped at 255: 250 lost plus 10 gives 255.
    v.menLost = static_cast<uint8_t>(std::min(v.menLost + r.menLost, 255));
  }
  const int16_t front = r.carriedBy;
  const int16_t behind = r.passenger;
  for (int u = 0; u < kMaxUnits; ++u) {
    if (u == unit) continue;
    UnitRecord& other = gUnit[u];
    // With A carrying B carrying C, freeing B sets A.passenger to C and C.carriedBy to A. Any
    // other unit naming B gets -1. The pass covers all records, in use or not.
    if (other.passenger == unit) other.passenger = u == front ? behind : -1;
    if (other.carriedBy == unit) other.carriedBy = u == behind ? front : -1;
    if (other.carrierPartner == unit) other.carrierPartner = -1;
    if (other.crewVehicle == unit) other.crewVehicle = -1;
  }
  r.passenger = -1;
  r.carriedBy = -1;
  r.carrierPartner = -1;
  r.crewVehicle = -1;
}

}  // namespace

// A side below 0 counts every side. gUnitCount is reset to the highest in-use index plus one over
// all sides, even when only one side is counted, and it falls to 0 for an empty table.
int16_t RecountUnits(int side) {
  gUnitCount = 0;
  int16_t count = 0;
  for (int u = 0; u < kMaxUnits; ++u) {
    if (!gUnit[u].inUse) continue;
    if (side < 0 || gUnit[u].side == side) ++count;
    gUnitCount = static_cast<int16_t>(u + 1);
  }
  return count;
}

// Returns -1 for a side other than 0 or 1, for a side that already has 500 units, or for a full
// table. Otherwise it returns the lowest free record, zeroed and with its links set to -1.
int16_t AllocUnitSlot(int side) {
  if (!ValidSide(side)) return -1;
  if (RecountUnits(side) >= kMaxUnitsPerSide) return -1;
  for (int u = 0; u < kMaxUnits; ++u) {
    if (gUnit[u].inUse) continue;
    UnitRecord& r = gUnit[u];
    // The zeroing leaves inUse at 0 and gUnitCount unchanged: until the record is marked in use,
    // another call returns the same one.
    std::memset(&r, 0, sizeof r);
    r.typeSlot = -1;
    for (int i = 0; i < 4; ++i) r.reservedSlots[i] = -1;  // packed: no references to fields
    r.passenger = -1;
    r.carriedBy = -1;
    r.order = ORDER_NONE;
    r.crewVehicle = -1;
    // Partner 0 would name unit 0: a record whose creation fails keeps this.
    r.carrierPartner = -1;
    r.leader = -1;
    r.side = static_cast<uint8_t>(side);
    ++gUnitSidesGiven;
    return static_cast<int16_t>(u);
  }
  return -1;
}

void FreeUnitSlot(int16_t unit) {
  if (!ValidUnit(unit) || !gUnit[unit].inUse) return;
  // Links go first, while the record's fields still name its carriers, passengers and crew.
  UndoLinksTo(unit);
  UnitRecord& r = gUnit[unit];
  r.inUse = 0;
  r.dugIn = 0;
  int16_t weapons[4];
  std::memcpy(weapons, r.weaponSlot, sizeof weapons);
  const int16_t typeSlot = r.typeSlot;

  // Both the unit's map object and its wreck object, LOC_WRECKS + unit, are taken off the map.
  for (int16_t object : {static_cast<int16_t>(unit), static_cast<int16_t>(LOC_WRECKS + unit)}) {
    gLoc[object].x = -1;
    gLoc[object].y = -1;
    gLoc[object].stackPosition = 0;
    gLoc[object].stackCount = 0;
  }

  // A type or weapon slot is released only when no other live unit still uses it; a weapon matches
  // in any of the other unit's four slots.
  int typeUsers = 0;
  int weaponUsers[4] = {0, 0, 0, 0};
  for (int u = 0; u < kMaxUnits; ++u) {
    if (u == unit || !gUnit[u].inUse) continue;
    if (gUnit[u].typeSlot == typeSlot) ++typeUsers;
    for (int i = 0; i < 4; ++i) {
      for (int j = 0; j < 4; ++j) {
        if (gUnit[u].weaponSlot[j] == weapons[i]) ++weaponUsers[i];
      }
    }
  }
  for (int i = 0; i < 4; ++i) {
    if (weaponUsers[i] == 0) ReleaseWeaponSlot(weapons[i]);
  }
  if (typeUsers == 0) ReleaseUnitTypeSlot(typeSlot);

  // This comes last and makes no announcement; it still reads the unit's side, which stays in the
  // record.
  DetachUnitFromFormations(unit, false);
}

int16_t FirstUnitOfSide(int side) {
  for (int u = 0; u < gUnitCount && u < kMaxUnits; ++u) {
    if (LiveOfSide(u, side)) return static_cast<int16_t>(u);
  }
  return -1;
}

int16_t NextUnitOfSide(int side, int16_t start, bool wrap) {
  // The search starts after start. With wrap it returns to 0 and may end on start itself, so a
  // side whose only unit is start gives start back.
  int u = start + 1;
  // Bounded so that a start outside the table cannot spin forever.
  for (int guard = 0; guard <= gUnitCount + 1; ++guard) {
    if (u >= gUnitCount) {
      if (!wrap) return -1;
      u = 0;
    }
    if (LiveOfSide(u, side)) return static_cast<int16_t>(u);
    if (u == start) return -1;
    ++u;
  }
  return -1;
}

// Follows carriedBy to the top of the chain; a unit that is not carried returns itself. At most 14
// links are followed: a longer or circular chain, or a link outside the table, gives -1.
int16_t UltimateCarrier(int16_t unit) {
  if (!ValidUnit(unit)) return -1;
  int16_t current = unit;
  int steps = 0;
  while (gUnit[current].carriedBy >= 0) {
    if (steps >= 15) return -1;
    current = gUnit[current].carriedBy;
    ++steps;
    if (!ValidUnit(current)) return -1;
  }
  return steps >= 15 ? -1 : current;
}

// A unit without a radio never may, and with the spotter preference off any radio unit may.
// Otherwise headquarters members and the five listed classes may. A mission[0] of 0 admits every
// radio unit of either side; failing that, a mission[1] of 0 admits classes 41, 33 and 34.
bool MayCallArtillery(int16_t unit) {
  if (unit < 0 || unit >= gUnitCount || unit >= kMaxUnits) return false;
  const UnitRecord& u = gUnit[unit];
  if (u.radio == 0) return false;
  if (gPref[PREF_SPOTTER] == 0) return true;
  if (u.member == 0) return true;
  if (ClassIn(u.unitClass, {63, 229, 243, 57, 204})) return true;
  if (gScenario.mission[0] == 0) return true;
  return gScenario.mission[1] == 0 && ClassIn(u.unitClass, {41, 33, 34});
}

int UnitPointValue(int16_t unit) {
  if (!ValidUnit(unit)) return 1;
  const UnitRecord& u = gUnit[unit];
  const int value = ScaleCostByQuality(u.morale, u.experience, u.cost);
  // Invalid units and scaled values below 1 both count 1, so the value is never 0.
  return value < 1 ? 1 : value;
}

int IsSoftTarget(int unit) {
  // Numbers from kMaxUnits up are hex orders and count as soft; negative ones, such as ORDER_NONE,
  // give 0.
  if (unit >= kMaxUnits) return 1;  // a hex order
  if (unit < 0) return 0;
  const UnitRecord& u = gUnit[unit];
  const int c = u.unitClass;
  if (c == 0) return 0;
  const auto between = [c](int lo, int hi) { return c >= lo && c <= hi; };
  const bool soft = between(1, 9) || c == 16 || c == 20 || c == 29 || c == 40 || c == 44 ||
                    c == 45 || c == 47 || between(49, 51) || between(53, 55) || c == 58 ||
                    between(60, 101) || between(109, 119) || between(140, 147) ||
                    between(149, 154) || c == 157 || c == 158 || between(160, 166) ||
                    between(168, 174) || between(176, 179) || between(184, 196) ||
                    between(200, 209) || between(212, 215) || c == 218 || between(221, 236) ||
                    between(240, 244) || between(246, 250) || between(252, 255);
  if (soft) return 1;
  // A class outside the list is soft only when its armour at location 1 against AP is 0.
  return u.armour[1][AMMO_AP] == 0 ? 1 : 0;
}

// Returns -1 for a bad side or for a side with 200 formations; otherwise it returns the lowest
// free record. Only commander, superiorHq, side and number are reset here: other fields keep what
// the record last held, and inUse stays 0.
int16_t AllocFormationSlot(int side) {
  if (!ValidSide(side)) return -1;
  if (CountFormationsOfSide(side) >= kMaxFormationsPerSide) return -1;
  for (int f = 0; f < kMaxFormations; ++f) {
    FormationRecord& form = gForm[f];
    if (form.inUse) continue;
    form.commander = -1;
    form.superiorHq = -1;
    form.side = static_cast<int16_t>(side);
    bool used[kMaxFormations] = {};
    for (const FormationRecord& other : gForm) {
      if (other.inUse && other.side == side && other.number >= 0 && other.number < kMaxFormations) {
        used[other.number] = true;
      }
    }
    // Takes the lowest number that no live formation of the side holds: with 0 and 2 taken it
    // gives 1, shown as B.
    int16_t number = 0;
    while (number < kMaxFormations && used[number]) ++number;
    form.number = number;
    return static_cast<int16_t>(f);
  }
  return -1;
}

void FreeFormationSlot(int16_t formation) {
  if (formation < 0 || formation >= kMaxFormations) return;
  FormationRecord& form = gForm[formation];
  form.inUse = 0;
  form.rallyX = 0;
  form.rallyY = 0;
  form.commander = -1;
}

int16_t CountFormationsOfSide(int side) {
  int16_t count = 0;
  for (const FormationRecord& form : gForm) {
    if (form.inUse && form.side == side) ++count;
  }
  return count;
}

// Gives the side's next formation above current, wrapping to its lowest. With the side's
// formations at 3 and 7, current 7 gives 3 and current 2 gives 3. With none, current comes back.
int16_t NextFormationOfSide(int16_t current, int side) {
  int16_t lowest = -1;
  for (int f = 0; f < kMaxFormations; ++f) {
    if (!gForm[f].inUse || gForm[f].side != side) continue;
    if (lowest < 0) lowest = static_cast<int16_t>(f);
    if (f > current) return static_cast<int16_t>(f);
  }
  return lowest >= 0 ? lowest : current;
}

int16_t PrevFormationOfSide(int16_t current, int side) {
  int16_t highest = -1;
  for (int f = kMaxFormations - 1; f >= 0; --f) {
    if (!gForm[f].inUse || gForm[f].side != side) continue;
    if (highest < 0) highest = static_cast<int16_t>(f);
    if (f < current) return static_cast<int16_t>(f);
  }
  return highest >= 0 ? highest : current;
}

const char* FormationLetter(int16_t formation) {
  static char letters[5];
  std::memset(letters, 0, sizeof letters);
  if (formation < 0 || formation >= kMaxFormations || !gForm[formation].inUse) return letters;
  const int n = gForm[formation].number;
  if (n < 0) return letters;
  int at = 0;
  // Number 0 gives A, 25 Z, 26 AA, 27 AB and 52 BA; the highest number, 399, gives OJ. A formation
  // not in use, or numbered below 0, gives an empty string.
  if (n / 26 > 0) letters[at++] = static_cast<char>(64 + n / 26);
  letters[at] = static_cast<char>(65 + n % 26);
  return letters;
}

void DetachUnitFromFormations(int16_t unit, bool announce) {
  // Acts only on a unit whose leader record is in use, and frees that record.
  if (!ValidUnit(unit) || !gLeader[unit].inUse) return;
  gLeader[unit].inUse = 0;
  gLeader[unit].rank = 0;
  const int side = gUnit[unit].side;
  for (int f = 0; f < kMaxFormations; ++f) {
    FormationRecord& form = gForm[f];
    if (!form.inUse || form.commander != unit || form.side != side) continue;
    form.commander = -1;
    int16_t successor = -1;
    for (int u = 0; u < gUnitCount && u < kMaxUnits; ++u) {
      // The successor is the lowest-numbered live member with status ready, pinned, retreating or
      // routed. With none, the formation keeps commander -1 and its old hqUnit.
      if (gUnit[u].inUse && gUnit[u].formation == f && gUnit[u].status <= STATUS_ROUTED) {
        successor = static_cast<int16_t>(u);
        break;
      }
    }
    if (successor < 0) continue;
    form.commander = successor;
    form.hqUnit = successor;
    const UnitRecord& s = gUnit[successor];
    // Kind 2 reports a replacement. The box is shown only for a human side, outside batch effects,
    // when asked, and for a successor that has a leader and is not auxiliary.
    if (!ComputerPlaysSide(s.side) && !gQuietEffects && announce && s.leader >= 0 &&
        s.auxiliary == 0) {
      if (gLeaderChangeShown) gLeaderChangeShown(s.leader, static_cast<int16_t>(f), successor, 2);
    }
  }
}

void RepairCommandLinks() {
  // Three passes follow. Every live unit that is not its own leader gets a leader record.
  // Formation numbers are made unique per side. Superior HQs are pointed back at a live unit of
  // the formation's side.
  RecountUnits(-1);
  for (int u = 0; u < gUnitCount; ++u) {
    UnitRecord& r = gUnit[u];
    if (!r.inUse || r.leader == u) continue;
    const uint8_t category = gClassCategory[r.unitClass];
    int kind = COMMAND_ARMOUR;
    // Categories 4 and 5 lead infantry, 3 artillery and the rest armour; the listed classes lead
    // artillery whatever their category.
    if (category == 4 || category == 5) kind = COMMAND_INFANTRY;
    if (category == 3) kind = COMMAND_ARTILLERY;
    if (ClassIn(r.unitClass, {63, 229, 243, 204, 57})) kind = COMMAND_ARTILLERY;
    CreateLeader(r.side, kind, 3, static_cast<int16_t>(u));
    r.leader = static_cast<int16_t>(u);
    gLeader[u].unit = static_cast<int16_t>(u);
  }

  // A formation whose side lies outside 0..1 (only a damaged file holds
  // one) has no place in the table and is left as it is.
  int16_t holder[2][kMaxFormations];
  for (auto& row : holder) {
    for (int16_t& h : row) h = -1;
  }
  for (int f = 0; f < kMaxFormations; ++f) {
    const FormationRecord& form = gForm[f];
    if (!form.inUse || !ValidSide(form.side)) continue;
    if (form.number < 0 || form.number >= kMaxFormations) continue;
    // The lowest-indexed formation holding a number keeps it. A duplicate or out-of-range number
    // then takes the lowest free one: of two side-0 formations numbered 2, the first stays on 2
    // and the second moves.
    if (holder[form.side][form.number] < 0)
      holder[form.side][form.number] = static_cast<int16_t>(f);
  }
  for (int f = 0; f < kMaxFormations; ++f) {
    FormationRecord& form = gForm[f];
    if (!form.inUse || !ValidSide(form.side)) continue;
    if (form.number >= 0 && form.number < kMaxFormations && holder[form.side][form.number] == f) {
      continue;
    }
    for (int n = 0; n < kMaxFormations; ++n) {
      if (holder[form.side][n] < 0) {
        holder[form.side][n] = static_cast<int16_t>(f);
        form.number = static_cast<int16_t>(n);
        break;
      }
    }
  }

  RecountUnits(-1);
  for (FormationRecord& form : gForm) {
    if (!form.inUse) continue;
    const int16_t hq = form.superiorHq;
    // A superior HQ that is not a live unit of the same side goes to the side's first unit, or to
    // -1 when the side has none.
    if (hq < 0 || hq >= kMaxUnits || !gUnit[hq].inUse || gUnit[hq].side != form.side) {
      form.superiorHq = FirstUnitOfSide(form.side);
    }
  }
  RenumberFormations();
}
