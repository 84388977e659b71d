#include "screens/reinforcement_editor.h"

#include "battle/reinforcements.h"
#include "ui/panes.h"
#include "ui/text.h"
#include "ui/waits.h"
#include "world/map_data.h"
#include "world/map_objects.h"
#include "world/units.h"

namespace {

constexpr int kMessagePane = 3;
constexpr int kLastReinforcementTurn = 50;
constexpr int kLowestArrivalChance = 10;
constexpr int kFullArrivalChance = 100;

// The map object's coordinates as the unit record stores them: low bytes.
uint8_t LowByte(int16_t v) { return static_cast<uint8_t>(v & 0xFF); }

// The unit's present hex as its stored hex. A unit off the map has none
// there: it takes the middle of its home edge, and the message bar says so.
// Returns false for such a unit.
bool NoteStoredHex(int16_t unit) {
  UnitRecord& u = gUnit[unit];
  const int x = gLoc[unit].x, y = gLoc[unit].y;
  if (InMapInUse(x, y)) {
    u.arrivalX = LowByte(gLoc[unit].x);
    u.arrivalY = LowByte(gLoc[unit].y);
    return true;
  }
  HomeEdgeHex(u.side, &u.arrivalX, &u.arrivalY);
  return false;
}

void OffTheMapNotice(int16_t unit) {
  const UnitRecord& u = gUnit[unit];
  WipePaneRecorded(kMessagePane, 15);
  gCurrentPane = kMessagePane;
  PrintAt(3, 3, "%.15s is off the map: it takes hex %d,%d on its home edge", u.name, u.arrivalX,
          u.arrivalY);
  PumpAndPresent();
  Delay(1000);
}

}  // namespace

const char* AuxiliaryUnitMessageText(int n) {
  switch (n) {
    case 1:
      return "Loading/unloading is not available for 'Fixed Auxiliary' units in deployment";
    case 2:
      return "HQ option is not available for Auxiliary units";
    case 3:
      return "Cannot change deployment position of 'Fixed Auxiliary' units";
    case 4:
      return "Cannot change deployment facing of 'Fixed Auxiliary' units";
    case 5:
      return "The HQ unit will NOT form part of the auxiliary troops for the User Campaign "
             "scenario - ignored";
    case 6:
      return "Auxiliary status is only valid for the Human player in User Campaign scenarios - "
             "ignored";
    default:
      return "This option is not available for 'Fixed Auxiliary' units in deployment";
  }
}

void AuxiliaryUnitMessage(int n) {
  WipePaneRecorded(kMessagePane, 15);
  gCurrentPane = kMessagePane;
  PrintAt(3, 3, "%s", AuxiliaryUnitMessageText(n));
  PumpAndPresent();
  Delay(1000);
}

void ReinforcementDataPrompt(int16_t unit) {
  if (!IsUnitIndex(unit)) return;
  UnitRecord& u = gUnit[unit];
  const int turn = InputNumber(kMessagePane, "Reinforcement turn (Max 50, 0 clears) : ");
  // Escape, or an answer that is no number, keeps the schedule as it was:
  // only a typed 0 clears it.
  if (turn == kNoNumber) return;
  const bool onMap = NoteStoredHex(unit);
  u.arrivalChance = kFullArrivalChance;
  if (turn <= 0) {
    u.reinforceTurn = 0;
    u.arrivalChance = 0;
    u.arrivalX = 0;
    u.arrivalY = 0;
    SetChainReinforcementTurn(unit, 0);
    return;
  }
  u.reinforceTurn = static_cast<uint8_t>(turn < kLastReinforcementTurn ? turn : kLastReinforcementTurn);
  const int chance = InputNumber(kMessagePane, "Chance of arrival (10..100) : ");
  if (chance >= kLowestArrivalChance)
    u.arrivalChance = static_cast<uint8_t>(chance < kFullArrivalChance ? chance : kFullArrivalChance);
  SetChainReinforcementTurn(unit, u.reinforceTurn);
  // A battery that lives off the map comes into play off it: no hex to tell.
  if (!onMap && !u.offMapClass) OffTheMapNotice(unit);
}

void ToggleAuxiliaryStatus(int16_t unit) {
  if (!IsUnitIndex(unit)) return;
  UnitRecord& u = gUnit[unit];
  if (u.side == 1) {
    AuxiliaryUnitMessage(6);
    u.auxiliary = 0;
    return;
  }
  if (unit == FirstUnitOfSide(0)) {
    AuxiliaryUnitMessage(5);
    u.auxiliary = 0;
    return;
  }
  if (u.auxiliary <= 2) u.auxiliary = static_cast<uint8_t>((u.auxiliary + 1) % 3);
  // The stored hex shares the record's arrival hex: a reinforcement keeps
  // the hex it arrives on.
  if (u.reinforceTurn) {
    // arrival hex kept
  } else if (u.auxiliary == 2) {
    if (!NoteStoredHex(unit)) OffTheMapNotice(unit);
  } else {
    u.arrivalX = 0;
    u.arrivalY = 0;
  }
  // The passengers share the status, through the first and at most 12 more.
  int16_t p = u.passenger;
  for (int place = 0; place <= kChainExtraPassengers && IsUnitIndex(p) && p != unit; ++place) {
    gUnit[p].auxiliary = u.auxiliary;
    p = gUnit[p].passenger;
  }
}
