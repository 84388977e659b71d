/*
 * Moves a unit on its own during combat results: ReverseUnit backs it one hex opposite its facing,
 * and RetreatUnitTo walks it along a found path toward a point. Both return without moving for
 * units that may not move, clear gCombatOccurred and rebuild the hex unit counts of the side
 * before calling MoveUnitStep. A retreat shows each step only for units that are not hidden
 * computer units, and a unit that ends at the left or right edge columns while retreating or worse
 * is taken off the map.
 */
#include "screens/unit_moves.h"

#include "ai/path_finder.h"
#include "battle/fire.h"
#include "battle/move_cost.h"
#include "battle/move_step.h"
#include "battle/suppression.h"
#include "platform/vfx.h"
#include "runtime/resources.h"
#include "screens/line_up.h"
#include "ui/map_view.h"
#include "ui/panes.h"
#include "ui/sound.h"
#include "ui/text.h"
#include "world/class_tables.h"
#include "world/hex_occupancy.h"
#include "world/hexgeom.h"
#include "world/map_data.h"
#include "world/map_objects.h"
#include "world/scenario.h"
#include "world/units.h"

namespace {

constexpr int kMessageBar = 3;
constexpr uint8_t kAssaultBoatClass = 42;

void WipeMessageBar() {
  if (gPane[kMessageBar]) VfxWipePane(gPane[kMessageBar], 0);
  gTextBackground = -1;
  gCurrentPane = kMessageBar;
}

// The name field holds 16 characters with no terminator promised.
struct UnitName {
  char text[16];
  explicit UnitName(int unit) {
    for (int i = 0; i < 15; ++i) text[i] = gUnit[unit].name[i];
    text[15] = 0;
  }
};

// True when the unit's side equals gGameMode and the unit is hidden.
bool HiddenComputerUnit(int unit) { return gGameMode == gUnit[unit].side && gLoc[unit].hidden; }

// Removes the unit's map object, marks it off map and announces the exit in the message bar.
void ExitMap(int unit) {
  RemoveObject(static_cast<int16_t>(unit));
  gUnit[unit].offMap = 1;
  WipeMessageBar();
  PrintAt(18, 4, "%.15s EXITS MAP", UnitName(unit).text);
  PumpAndPresent();
  MessagePause();
}

}  // namespace

void ReverseUnit(int unit, int side, int show) {
  if (!InUnitRange(unit)) return;
  const UnitRecord& u = gUnit[unit];
  const int category = gClassCategory[u.unitClass];
  // Aircraft, unmotorised units, units past pinned, units with speed 0 and classes in categories
  // 3, 4, 5 or 7 do not reverse.
  if (u.aircraft || !u.motorised || u.status > STATUS_PINNED || u.speed == 0 || category == 3 ||
      category == 4 || category == 5 || category == 7)
    return;
  gCombatOccurred = 0;
  RebuildHexUnitCount(side);
  int16_t x = -1, y = -1;
  // The hex one step along the facing plus 3, wrapped by WrapDirection.
  StepHex(WrapDirection(static_cast<int16_t>(gLoc[unit].facing + 3)), 1, gLoc[unit].x, gLoc[unit].y,
          &x, &y);
  // A hex outside 1..gMaxX-1 by 1..gMaxY-1 cancels the reverse with no message.
  if (x < 1 || x > gMaxX - 1 || y < 1 || y > gMaxY - 1) return;
  if (show) {
    WipeMessageBar();
    SetMessageInk(13);
    PrintAt(10, 12, "%.15s reversing...\n", UnitName(unit).text);
    PumpAndPresent();
    MessagePause();
  }
  // The step is taken with or without show; only a shown reverse reports a failure.
  const uint8_t moved = MoveUnitStep(x, y, unit, 1, 1, 1, 1);
  if (show) {
    CentreViewOn(x, y, 1, side);
    MessagePause();
    if (!moved) {
      WipeMessageBar();
      SetMessageInk(13);
      PrintAt(10, 12, "%.15s could not reverse! \n", UnitName(unit).text);
      PumpAndPresent();
      MessagePause();
      MessagePause();
    }
  }
}

void RetreatUnitTo(int unit, int x, int y) {
  if (unit < 0 || !InUnitRange(unit)) return;
  const UnitRecord& u = gUnit[unit];
  // Units not in use, with more than 199 moves used, carried, with speed 0 or off map do not
  // retreat.
  if (!u.inUse || u.movesUsed > 199 || u.carriedBy >= 0 || u.speed == 0 || u.offMap) return;
  // The goal is clamped to 1..gMaxX-2 and 1..gMaxY-2: x 0 becomes 1.
  if (x < 1) x = 1;
  if (x > gMaxX - 2) x = gMaxX - 2;
  if (y < 1) y = 1;
  if (y > gMaxY - 2) y = gMaxY - 2;
  gCombatOccurred = 0;
  RebuildHexUnitCount(u.side);
  const int fromX = gLoc[unit].x, fromY = gLoc[unit].y;
  int n = FindPath(static_cast<int16_t>(unit), kPathBudget, static_cast<int16_t>(fromX),
                   static_cast<int16_t>(fromY), static_cast<int16_t>(x), static_cast<int16_t>(y));
  const int d = HexDistance(static_cast<int16_t>(fromX), static_cast<int16_t>(fromY),
                            static_cast<int16_t>(x), static_cast<int16_t>(y));
  // Without a path the unit moves only when the goal is at most one hex away; it then steps
  // straight to the goal.
  if (n <= 0 && d >= 2) return;
  // Remembered before any step so the whole retreat can be undone.
  RememberUndoState(unit);
  gMoveSteps = 0;
  bool shown = !HiddenComputerUnit(unit);
  for (;;) {
    int sx = x, sy = y;
    if (d > 1) {
      // gPath is read from index n-1 downward, one entry per step; the walk stops when n leaves
      // 1..kPathMaxSteps.
      if (n <= 0 || n > kPathMaxSteps) break;
      sx = gPath[n - 1].x;
      sy = gPath[n - 1].y;
    }
    // Whether this step is shown is decided before it: a unit seen as it
    // sets off is followed through the step that hides it.
    shown = !HiddenComputerUnit(unit);
    const uint8_t r = MoveUnitStep(sx, sy, unit, 2, 1, 1, 0);
    --n;
    // Only a step that returns 1 counts as moved and plays the move sound.
    if (r == 1) {
      ++gMoveSteps;
      if (shown) PlayUnitMoveSound(unit);
    }
    ClearMessagePane();
    SetMessageInk(14);
    const int kind = gClassMoveKind[gUnit[unit].unitClass];
    // The retreat message is not shown for movement kinds 4, 5 and 7.
    if (shown && kind != 4 && kind != 5 && kind != 7) {
      PrintAt(16, 16, "%.15s RETREATING\n", UnitName(unit).text);
      PumpAndPresent();
    }
    if (gUnit[unit].status < STATUS_DESTROYED && shown) {
      const int side = gUnit[unit].side;
      if (!ComputerPlaysSide(side)) {
        CentreViewOn(gLoc[unit].x, gLoc[unit].y, 1, side);
      } else if (!gLoc[unit].hidden) {
        // In game mode 3 the current side watches; otherwise the other side, 1 - side.
        const int viewer = gGameMode == 3 ? gCurrentSide : 1 - side;
        CentreViewOn(gLoc[unit].x, gLoc[unit].y, 1, viewer);
      }
    }
    // A failed step or reaching the goal ends the walk.
    if (r != 1 || (gLoc[unit].x == x && gLoc[unit].y == y)) break;
  }
  const UnitRecord& after = gUnit[unit];
  const int category = gClassCategory[after.unitClass];
  // Categories 4 and 5 and the assault boat class play sound 1 when the retreat leaves them
  // carried.
  if (shown && (category == 4 || category == 5 || after.unitClass == kAssaultBoatClass) &&
      after.carriedBy >= 0)
    PlaySoundEffect(1);
  const int cx = gLoc[unit].x;
  // Only a free unit on the map, at column 0, 1 or gMaxX-2 and beyond, with status retreating or
  // worse, leaves the map.
  if (after.carriedBy < 0 && after.offMap == 0 && cx >= 0 && (cx <= 1 || cx >= gMaxX - 2) &&
      after.status >= STATUS_RETREATING)
    ExitMap(unit);
}
