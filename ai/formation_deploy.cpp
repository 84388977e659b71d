/*
 * Sets each unit of a formation down around the cursor hex before the battle, in the shape of the
 * formation pattern. DeployFormationAtCursor gives each unit its pattern place, or a random spot
 * near the cursor, then shifts that target a little at a time until BadTarget and the optional
 * column test both accept the hex or the retries run out. Each placed unit takes the headquarters'
 * facing and hull bearing.
 */
#include "ai/formation_deploy.h"

#include "ai/formation_move.h"
#include "ui/map_view.h"
#include "world/class_tables.h"
#include "world/hexgeom.h"
#include "world/map_data.h"
#include "world/map_objects.h"
#include "world/random.h"
#include "world/scenario.h"
#include "world/units.h"

namespace {

// After this many shifts the unit takes whatever target it has reached, good or not.
constexpr int kMaxRetries = 50;

int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Whether the unit should not be set down on the hex; the first test that
// matches decides, and deep water that a swimming attacker may enter is good
// whatever else the hex has.
bool BadTarget(int16_t unit, int x, int y, bool attacks) {
  const UnitRecord& r = gUnit[unit];
  const int kind = gClassMoveKind[r.unitClass];
  const HexRecord& h = gBlock[x][y];
  const uint32_t flags = h.flags;
  // Only move kind 0 may stand in a building; the same kind > 0 rule applies to swamp, mud and
  // impassable hexes below.
  if ((flags & (HEX_STONE_BUILDING | HEX_WOODEN_BUILDING)) && kind > 0) return true;
  // Deep water is water whose height is below -1, and it only matters for move kinds up to 3.
  if ((flags & HEX_WATER) && int16_t{h.height} < -1 && kind <= 3) {
    if (r.swim > 0 && attacks) return false;
    return true;
  }
  if ((flags & HEX_SWAMP) && kind > 0) return true;
  // A unit whose status is worse than routed is refused on every hex, so it always ends on its
  // last target.
  if (r.status > STATUS_ROUTED) return true;
  if ((flags & HEX_MUD) && kind > 0) return true;
  if ((flags & HEX_IMPASSABLE) && kind > 0) return true;
  return gMine[x][y] == 1;
}

}  // namespace

int DeployFormationAtCursor(int formation, DeployColumnTest allowed, int16_t* firstLeft) {
  if (firstLeft) *firstLeft = -1;
  if (formation < 0 || formation >= kMaxFormations) return 0;
  const int hq = gForm[formation].hqUnit;
  if (!IsUnitIndex(hq)) return 0;
  const int maxCol = gMaxX - 3, maxRow = gMaxY - 3;
  // A map too small to hold the margins places nothing rather than reading
  // outside it.
  if (maxCol < 2 || maxRow < 2) return 0;
  int left = 0;
  const int baseX = Clamp(gCursorX, 2, maxCol);
  const int baseY = Clamp(gCursorY, 2, maxRow);
  const int16_t facing = gLoc[hq].facing;
  const int16_t bearing = gUnit[hq].hullBearing;
  const int side = gUnit[hq].side & 1;
  // Picks the row of gFormationPattern, so the pattern forms up on the side's home side of the
  // cursor.
  const int edge = gScenario.homeEdge[side] ? 1 : 0;
  const bool attacks = gScenario.mission[side] <= 1;
  for (int u = 0; u < UnitLoopBound(); ++u) {
    const UnitRecord& r = gUnit[u];
    if (!r.inUse || r.formation != formation || r.reinforceTurn != 0 || r.men == 0 ||
        r.auxiliary == 2 || r.carriedBy >= 0 || r.offMapClass || r.offMap)
      continue;
    // Member 13, for example, gives place 3, which is offset {0,-2} on row 0 and {0,-2} on row 1.
    const int place = r.member % 10;
    int x = baseX + gFormationPattern[edge][place][0];
    int y = baseY + gFormationPattern[edge][place][1];
    if (RandomBelow(3) == 1) {
      const int dx = RandomSpread(4);
      const int dy = RandomSpread(6);
      x = baseX + dx;
      y = baseY + dy;
    }
    const auto good = [&](int tx, int ty) {
      return !BadTarget(static_cast<int16_t>(u), tx, ty, attacks) && (!allowed || allowed(side, tx));
    };
    // The clamp comes before the test, so the last target taken after 50 retries is still inside
    // the two-hex margin.
    for (int retry = 0;; ++retry) {
      x = Clamp(x, 2, maxCol);
      y = Clamp(y, 2, maxRow);
      if (retry >= kMaxRetries || good(x, y)) break;
      const int dy = RandomSpread(2);
      const int dx = RandomSpread(3);
      y += dy;
      x += dx;
    }
    // Only a column test can leave a unit unplaced; without one every unit is set down.
    if (allowed && !allowed(side, x)) {
      if (left++ == 0 && firstLeft) *firstLeft = static_cast<int16_t>(u);
      continue;
    }
    PlaceObject(static_cast<int16_t>(u), static_cast<int16_t>(x), static_cast<int16_t>(y));
    gLoc[u].facing = facing;
    // Category 4 keeps its turret facing.
    if (gClassCategory[r.unitClass] != 4) gLoc[u].turretFacing = facing;
    gUnit[u].hullBearing = bearing;
    gUnit[u].turretBearing = bearing;
  }
  return left;
}
