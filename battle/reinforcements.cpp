#include "battle/reinforcements.h"

#include "formats/oob.h"
#include "runtime/resources.h"
#include "ui/map_view.h"
#include "ui/panes.h"
#include "ui/text.h"
#include "ui/waits.h"
#include "world/map_data.h"
#include "world/map_markers.h"
#include "world/map_objects.h"
#include "world/random.h"
#include "world/scenario.h"
#include "world/units.h"

namespace {

// Where the formation-type column starts in an order-of-battle image: one
// byte per formation type.
constexpr int kFormationTypeColumn = 150080;

// Calls visit(passenger, place) for each unit of the unit's passenger chain,
// place 0 for the first passenger. A chain that loops or points outside the
// table ends there.
template <typename Visit>
void ForEachPassenger(int16_t unit, Visit visit) {
  if (!IsUnitIndex(unit)) return;
  int16_t p = gUnit[unit].passenger;
  for (int place = 0; place <= kChainExtraPassengers && IsUnitIndex(p) && p != unit; ++place) {
    visit(p, place);
    p = gUnit[p].passenger;
  }
}

// A unit whose stored hex lies off the map (an older file, a unit that was
// off the map when its hex was noted) comes in on its home edge instead of
// vanishing off every map.
void UseHomeEdgeWhenOffTheMap(UnitRecord& u) {
  if (!InMapInUse(u.arrivalX, u.arrivalY)) HomeEdgeHex(u.side, &u.arrivalX, &u.arrivalY);
}

void ReleaseFormation(uint16_t formation) {
  if (formation < kMaxFormations) gForm[formation].holdTurn = 0;
}

void ShowArrival(int16_t unit) {
  const UnitRecord& u = gUnit[unit];
  CentreViewOn(u.arrivalX, u.arrivalY, 1, u.side);
  ClearMessagePane();
  SetMessageInk(14);
  if (u.offMapClass)
    PrintAt(3, 3, "OFF MAP Reinforcement unit %s%d> %.15s arrives", FormationLetter(u.formation),
            u.member, u.name);
  else
    PrintAt(3, 3, "Reinforcement unit %s%d> %.15s arrives at %d,%d", FormationLetter(u.formation),
            u.member, u.name, u.arrivalX, u.arrivalY);
  PumpAndPresent();
  Delay(1000);
}

// The unit and its passengers come onto the map (or, for an off-map
// class, into play off it).
void Arrive(int16_t unit) {
  UnitRecord& u = gUnit[unit];
  u.reinforceTurn = 0;
  if (u.offMapClass) {
    gLoc[unit].x = -1;
    gLoc[unit].y = -1;
    return;
  }
  UseHomeEdgeWhenOffTheMap(u);
  PlaceObject(unit, u.arrivalX, u.arrivalY);
  u.offMap = 0;
  u.dugIn = 0;
  gLoc[unit].hidden = 1;
  if (!gScenario.scenarioBattle) ReleaseFormation(u.formation);
  ForEachPassenger(unit, [](int16_t p, int place) {
    UnitRecord& r = gUnit[p];
    r.reinforceTurn = 0;
    r.offMap = 0;
    if (place == 0) {
      gLoc[p].hidden = 1;
    } else {
      ReleaseFormation(r.formation);
    }
  });
}

}  // namespace

void SetChainReinforcementTurn(int16_t unit, uint8_t turn) {
  if (!IsUnitIndex(unit)) return;
  gUnit[unit].reinforceTurn = turn;
  ForEachPassenger(unit, [turn](int16_t p, int) { gUnit[p].reinforceTurn = turn; });
}

void KeepArrivalHexOnTheMap(int16_t unit) {
  if (IsUnitIndex(unit)) UseHomeEdgeWhenOffTheMap(gUnit[unit]);
}

void ApplyReinforcementSchedule() {
  for (int16_t i = 0; i < kMaxUnits; ++i) {
    UnitRecord& u = gUnit[i];
    if (!u.inUse) continue;
    // Only the units that will stand on their stored hex are checked: for
    // the others the bytes mean nothing and stay as they are.
    if ((u.reinforceTurn && !u.offMapClass) || u.auxiliary == 2) UseHomeEdgeWhenOffTheMap(u);
    if (u.offMap || u.offMapClass) RemoveObject(i);
    if (u.reinforceTurn) {
      RemoveObject(i);
      u.offMap = 1;
      u.dugIn = 0;
      gLoc[i].hidden = 1;
      SetChainReinforcementTurn(i, u.reinforceTurn);
    }
  }
}

void ArriveReinforcements(int side) {
  if (gEditorMode) return;
  for (int16_t i = 0; i < kMaxUnits; ++i) {
    const UnitRecord& u = gUnit[i];
    if (u.inUse != 1 || u.side != side || u.carriedBy >= 0) continue;
    if (u.reinforceTurn == 0 || u.reinforceTurn > gScenario.turn) continue;
    if (RandomBelow(100) >= u.arrivalChance) continue;  // tried again next turn
    Arrive(i);
    if (gGameMode != side) ShowArrival(i);
  }
  UpdateUnitFlagMarkers();
}

void HomeEdgeHex(int side, uint8_t* x, uint8_t* y) {
  const int column = gScenario.homeEdge[side & 1] == 1 ? gMaxX - 2 : 1;
  *x = static_cast<uint8_t>(column < 1 ? 1 : column);
  *y = static_cast<uint8_t>(gMaxY / 2);
}

void PlaceAuxiliaryUnits(uint8_t shown) {
  for (int16_t i = 0; i < kMaxUnits; ++i) {
    UnitRecord& u = gUnit[i];
    if (!u.inUse || u.auxiliary == 0 || u.reinforceTurn) continue;
    if (u.auxiliary == 1) {
      PlaceObject(i, -1, -1);
    } else if (u.auxiliary == 2 && u.carriedBy < 0) {
      // A carried fixed auxiliary rides with its carrier; only the units
      // standing on their own take their stored hex.
      UseHomeEdgeWhenOffTheMap(u);
      PlaceObject(i, u.arrivalX, u.arrivalY);
      gLoc[i].hidden = shown == 1 ? 0 : 1;
    }
  }
}

uint8_t FormationTypeCode(int16_t formation) {
  if (formation < 0 || formation >= kMaxFormations) return 1;
  const int type = gForm[formation].oobType;
  if (type <= 0) return 1;
  const size_t at = static_cast<size_t>(kFormationTypeColumn + type);
  return at < kOobFileSize ? gOobBuffer[at] : 1;
}
