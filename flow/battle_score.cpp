#include "flow/battle_score.h"

#include <cstdint>

#include "battle/destruction.h"
#include "flow/battle_report.h"
#include "runtime/settings.h"
#include "ui/toolkit.h"
#include "world/class_tables.h"
#include "world/map_objects.h"
#include "world/scenario.h"
#include "world/units.h"

namespace {

constexpr uint16_t kMenLostTotalMax = UINT16_MAX;

bool IsSide(int side) { return side == 0 || side == 1; }

// The scores a forced result (debug buttons of the orders screen) puts in
// place of the counted ones, side 0 then side 1.
constexpr uint32_t kForcedScores[5][2] = {
    {2000, 0}, {2000, 500}, {0, 2000}, {500, 2000}, {1000, 1000}};

// A reinforcement vehicle that has not yet arrived (nothing carries it) is
// not part of the battle yet; its arrival turn stays set until it comes on.
// Where a record stands tells nothing of this: the wreck of a unit destroyed
// on water leaves the map, and so does a unit that retreats off it, and
// both count. Air and off-map support units act from off the map and always
// count, and so do foot units.
bool WaitingToArrive(const UnitRecord& u) {
  if (u.aircraft || u.offMapClass) return false;
  return u.reinforceTurn != 0 && u.squadFlag && u.carriedBy < 0;
}

// Men lost in this battle, with the men of a crew that bailed out of it;
// a crew unit is counted only through its vehicle.
int MenLostOf(const UnitRecord& u) {
  constexpr uint8_t kCrewClass = 54;
  if (u.unitClass == kCrewClass || u.typeSlot < 0) return 0;
  int men = u.menLost;
  const int16_t crew = u.crewVehicle;
  if (IsUnitIndex(crew)) men += gUnit[crew].menLost;
  return men;
}

void AddToScore(int side, uint32_t points) { gScenario.score[side] = gScenario.score[side] + points; }

}  // namespace

int LossCategoryOfClass(uint8_t unitClass) {
  if (ClassIn(unitClass, {44, 62, 214, 215, 223, 253})) return LOSS_COMBAT_AIRCRAFT;
  if (gClassMoveKind[unitClass] == 7) return LOSS_AIR_TRANSPORT;
  const int category = gClassCategory[unitClass];
  return category < kLossCategories ? category : 0;
}

int16_t ResultLevelOfSide0(uint32_t score0, uint32_t score1) {
  // Wide products: eight times a 32-bit score does not fit in 32 bits.
  const uint64_t s0 = score0, s1 = score1;
  if (s0 >= 8 * s1) return RESULT_DECISIVE_VICTORY;
  if (s0 > 2 * s1) return RESULT_MARGINAL_VICTORY;
  if (s1 > 8 * s0) return RESULT_DECISIVE_DEFEAT;
  if (s1 > 2 * s0) return RESULT_MARGINAL_DEFEAT;
  return RESULT_DRAW;
}

bool TallyBattleScore() {
  if (gQuitToMenu == 1) return false;
  ClearActiveMenus();
  for (int s = 0; s < 2; ++s) {
    gScenario.score[s] = 0;
    gScenario.menLost[s] = 0;
  }
  for (int i = 0; i < 2 * kLossCategories; ++i) gScenario.losses[i] = 0;

  for (int o = 0; o < kObjectiveCount; ++o) {
    const int owner = gScenario.objectiveOwner[o];
    if (IsSide(owner)) AddToScore(owner, gScenario.objectiveValue[o]);
  }
  // Equal objective points leave the field to side 1.
  const int holder = gScenario.score[0] > gScenario.score[1] ? 0 : 1;

  // Abandoned vehicles are lost by the side that does not hold the field.
  for (int u = 0; u < kMaxUnits; ++u) {
    UnitRecord& r = gUnit[u];
    if (!r.inUse) continue;
    if (r.damage > r.cost) r.damage = static_cast<int16_t>(r.cost);
    if (r.status == STATUS_ABANDONED && gLoc[u].side != holder) DestroyUnit(static_cast<int16_t>(u), 1, -1);
  }

  for (int u = 0; u < kMaxUnits; ++u) {
    UnitRecord& r = gUnit[u];
    if (!r.inUse) continue;
    const int side = gLoc[u].side;
    // A side read from the record indexes the score tables: anything else
    // (a map object of neither side) counts for nobody.
    if (!IsSide(side) || WaitingToArrive(r)) continue;
    const int other = 1 - side;
    const int category = LossCategoryOfClass(r.unitClass);
    const int men = MenLostOf(r);
    gScenario.menLost[side] += men;
    // The running total is 16 bits in the saved header: it stops at the top
    // instead of wrapping to a small number.
    const int total = gScenario.menLostTotal[side] + men;
    gScenario.menLostTotal[side] = static_cast<uint16_t>(total > kMenLostTotalMax ? kMenLostTotalMax : total);
    if (r.status == STATUS_DESTROYED || r.status == STATUS_BURNING) {
      // A lost core unit a campaign keeps for rebuilding stands out of the
      // battles after the one it was lost in; its loss was counted there.
      if (r.lossScored) continue;
      r.lossScored = 1;
      AddToScore(other, r.cost);
      gScenario.losses[side * kLossCategories + category] += 1;
      gScenario.lossesTotal[side * kLossCategories + category] += 1;
    } else if (r.damage > 0) {
      AddToScore(other, static_cast<uint32_t>(r.damage));
    }
  }

  // Never in a turn-file game, where the debug switch counts for nothing.
  if (gDebugMode && gForcedResult > 0 && gEmail.password[0][0] == '\0') {
    if (gForcedResult <= 5) {
      gScenario.score[0] = kForcedScores[gForcedResult - 1][0];
      gScenario.score[1] = kForcedScores[gForcedResult - 1][1];
    }
    gForcedResult = 0;
  }
  return true;
}

void ScoreBattle() {
  if (!TallyBattleScore()) return;
  BattleReport();
  ClearActiveMenus();
}

bool CommanderLost(int side) {
  const int16_t first = FirstUnitOfSide(side);
  if (!IsUnitIndex(first)) return true;
  const UnitRecord& hq = gUnit[first];
  if (hq.status < STATUS_ABANDONED) return false;
  const int16_t crew = hq.crewVehicle;
  if (!hq.squadFlag || !IsUnitIndex(crew)) return true;
  return gUnit[crew].status >= STATUS_ABANDONED;
}
