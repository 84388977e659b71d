#include "battle/line_of_sight.h"

#include <algorithm>

#include "core/hexgeom.h"
#include "core/map_objects.h"
#include "core/scenario.h"
#include "core/units.h"
#include "mapgen/map_data.h"

uint8_t gSpottingBusy = 0;

namespace {

bool Valid(int unit) { return unit >= 0 && unit < kMaxUnits; }

// The map object a unit stands at: its carrier's when it is carried.
const MapObject& Position(int unit) {
  int at = unit;
  for (int hops = 0; hops < kMaxUnits && gUnit[at].carriedBy >= 0 &&
                     gUnit[at].carriedBy < kMaxUnits;
       ++hops)
    at = gUnit[at].carriedBy;
  return gLoc[at];
}

}  // namespace

// stand-in: the full rule comes with line of sight and spotting
int UnitRange(int a, int b) {
  if (!Valid(a) || !Valid(b)) return 0;
  const MapObject& pa = Position(a);
  const MapObject& pb = Position(b);
  if (pa.x == -1 && pa.y == -1 && pb.x == -1 && pb.y == -1) return 100;
  return HexDistance(pa.x, pa.y, pb.x, pb.y);
}

// stand-in: the full rule comes with line of sight and spotting
int HexRange(int x1, int y1, int x2, int y2) {
  return HexDistance(static_cast<int16_t>(x1), static_cast<int16_t>(y1),
                     static_cast<int16_t>(x2), static_cast<int16_t>(y2));
}

// stand-in: the full rule comes with line of sight and spotting
int VisionRange(int unit) {
  if (!Valid(unit)) return gScenario.visibility;
  return std::max<int>(gScenario.visibility, gUnit[unit].vision);
}

// stand-in: the full rule comes with line of sight and spotting
int UnitEyeHeight(int unit) {
  if (!Valid(unit)) return 0;
  const MapObject& o = gLoc[unit];
  if (!InMapStorage(o.x, o.y) || IsOffMap(o.x, o.y)) return 0;
  if (gUnit[unit].aircraft) return o.altitude;
  return gBlock[o.x][o.y].height + 3;
}

// stand-in: the full rule comes with line of sight and spotting
int LosRange(int spotter, int target, int y) {
  if (!Valid(spotter)) return 999;
  const MapObject& s = gLoc[spotter];
  int tx, ty, th;
  if (target < 0) {
    tx = -target;
    ty = y;
    if (!InMapStorage(tx, ty)) return 999;
    th = gBlock[tx][ty].height + 3;
  } else {
    if (!Valid(target)) return 999;
    tx = gLoc[target].x;
    ty = gLoc[target].y;
    th = UnitEyeHeight(target);
  }
  if (!InMapStorage(s.x, s.y) || !InMapStorage(tx, ty)) return 999;
  if (s.x == tx && s.y == ty) return 0;
  const int budget = std::min(std::max<int>(gScenario.visibility + 1, gUnit[spotter].vision), 30);
  if (HexLineOfSight(s.x, s.y, static_cast<int16_t>(tx), static_cast<int16_t>(ty),
                     static_cast<int16_t>(UnitEyeHeight(spotter)), static_cast<int16_t>(th),
                     budget, false) < 0)
    return 999;
  return HexDistance(s.x, s.y, static_cast<int16_t>(tx), static_cast<int16_t>(ty));
}

// stand-in: the full rule comes with line of sight and spotting
void UpdateSpotting(int16_t, int16_t, int16_t) {}
