#include "ai/formation_move.h"

#include "ai/path_finder.h"
#include "battle/fire.h"
#include "battle/move_cost.h"
#include "battle/move_step.h"
#include "ui/map_view.h"
#include "ui/sound.h"
#include "world/class_tables.h"
#include "world/hex_occupancy.h"
#include "world/map_data.h"
#include "world/map_objects.h"
#include "world/scenario.h"
#include "world/units.h"

const int16_t gFormationPattern[2][10][2] = {
    {{0, 0}, {0, -1}, {0, 1}, {0, -2}, {-1, 0}, {-1, -1}, {-1, 1}, {-1, -2}, {0, 2}, {-1, 2}},
    {{0, 0}, {0, -1}, {0, 1}, {0, -2}, {1, 0}, {1, -1}, {1, 1}, {1, -2}, {0, 2}, {1, 2}},
};

namespace {

constexpr uint8_t kLandingBargeClass = 41;
// A last step direction no hex direction matches: no step of this move is
// refused as a turn straight back.
constexpr uint8_t kNoLastStep = 9;

bool InFormation(int unit, int formation) {
  return gUnit[unit].inUse && gUnit[unit].formation == formation;
}

// Whether the unit is fit and has movement left to join the move: foot and
// wheeled units only when Ready, the others while Pinned too.
bool MayMove(int unit) {
  const UnitRecord& u = gUnit[unit];
  const int kind = gClassMoveKind[u.unitClass];
  const int limit = (kind == 0 || kind == 1) ? STATUS_READY : STATUS_PINNED;
  if (u.status > limit || u.movesUsed >= u.speed) return false;
  return !(u.unitClass == kLandingBargeClass && u.passenger < 0);
}

void FollowUnit(int unit) {
  if (gUnit[unit].inUse && gUnit[unit].status < STATUS_DESTROYED)
    KeepHexInView(gLoc[unit].x, gLoc[unit].y);
}

}  // namespace

void MoveFormationTo(int formation, int x, int y) {
  const int limit = UnitLoopBound();
  for (int u = 0; u < limit; ++u)
    if (InFormation(u, formation)) gUnit[u].lastMoveDir = kNoLastStep;

  const int orientation = (gCurrentSide == 0 || gCurrentSide == 1) && gScenario.homeEdge[gCurrentSide] ? 1 : 0;
  gCombatOccurred = 0;
  for (int u = limit - 1; u >= 0 && gCombatOccurred == 0; --u) {
    if (!InFormation(u, formation)) continue;
    const auto unit = static_cast<int16_t>(u);
    // A road or other cheap hex takes the whole formation; elsewhere each
    // unit has its own place. Boats of a river crossing keep their crew's
    // place plus 50; places beyond the pattern take the hex itself.
    int tx = x;
    int ty = y;
    if (MoveCost(x, y, unit, 0) >= 2) {
      int place = gUnit[u].member;
      if (place > 49) place -= 50;
      if (place < 10) {
        tx += gFormationPattern[orientation][place][0];
        ty += gFormationPattern[orientation][place][1];
      }
    }
    if (!MayMove(u)) continue;
    if (gLoc[u].x == tx && gLoc[u].y == ty) continue;

    RebuildHexUnitCount(gCurrentSide);
    const int16_t n = FindPath(unit, kPathBudget, gLoc[u].x, gLoc[u].y, static_cast<int16_t>(tx),
                               static_cast<int16_t>(ty));
    bool moved = false;
    for (int i = n - 1; i >= 0; --i) {
      const PathStep step = gPath[i];
      const uint8_t r = MoveUnitStep(step.x, step.y, u, 2, 1, 1, 0);
      if (r && !moved) {
        PlayUnitMoveSound(u);
        moved = true;
      }
      FollowUnit(u);
      if (!r || gCombatOccurred || (gLoc[u].x == tx && gLoc[u].y == ty)) break;
    }
    ClearHexMarks();
    FollowUnit(u);
  }
}
