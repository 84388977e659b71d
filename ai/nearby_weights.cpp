#include "ai/nearby_weights.h"

#include "battle/air_support.h"
#include "world/class_tables.h"
#include "world/hexgeom.h"
#include "world/map_objects.h"
#include "world/unit_refs.h"
#include "world/units.h"

namespace {

constexpr int kNoMode = -1;

// Which count the unit enters for an asking side, the same tests as
// NearbyUnitWeight's.
int ModeOf(int j, int side) {
  const UnitRecord& u = gUnit[j];
  if (!u.inUse || u.unitClass == 0 || gClassCategory[u.unitClass] <= 2) return kNoMode;
  if (u.side == side) return u.status < STATUS_ABANDONED ? 1 : kNoMode;
  return u.status <= STATUS_PINNED ? 0 : kNoMode;
}

}  // namespace

void NearbyWeightGrid::Build(int side) {
  side_ = side;
  constexpr int blocks = kBlockColumns * kBlockRows;
  std::vector<int> blockOf(kMaxUnits, -1);
  std::vector<int> modeOf(kMaxUnits, kNoMode);
  for (int m = 0; m < 2; ++m) start_[m].assign(blocks + 1, 0);
  const int limit = UnitLoopBound();
  std::vector<Spot> spotOf(kMaxUnits, Spot{0, 0});
  for (int j = 0; j < limit; ++j) {
    int16_t x, y;
    WeightedUnitHex(j, &x, &y);
    spotOf[j] = Spot{x, y};
    // NearbyUnitWeight passes over units with no column only; a row just
    // above the map still reaches the first rows (and truncates into block 0).
    if (x < 0 || y < -6) continue;
    const int bx = x / kBlock, by = y / kBlock;
    // Too far from every hex of the storage to count for any target on it.
    if (bx >= kBlockColumns || by >= kBlockRows) continue;
    const int m = ModeOf(j, side);
    if (m == kNoMode) continue;
    blockOf[j] = bx * kBlockRows + by;
    modeOf[j] = m;
    ++start_[m][blockOf[j] + 1];
  }
  for (int m = 0; m < 2; ++m) {
    for (int b = 0; b < blocks; ++b) start_[m][b + 1] += start_[m][b];
    spots_[m].assign(start_[m][blocks], Spot{0, 0});
  }
  std::vector<int> fill[2] = {start_[0], start_[1]};
  for (int j = 0; j < limit; ++j) {
    if (blockOf[j] < 0) continue;
    const int m = modeOf[j];
    spots_[m][fill[m][blockOf[j]]++] = spotOf[j];
  }
}

int16_t NearbyWeightGrid::Weight(int unit, int target, int mode) const {
  if (!IsUnitRef(unit) || !IsUnitRef(target)) return 0;
  int16_t tx, ty;
  WeightedUnitHex(target, &tx, &ty);
  // A target beyond the grid (off the map) is asked the long way.
  if (tx < 0 || ty < 0 || tx >= 160 || ty >= 200 || gUnit[unit].side != side_)
    return NearbyUnitWeight(unit, target, mode);
  const int m = mode == 1 ? 1 : 0;
  int bx0 = (tx - 7) / kBlock, bx1 = (tx + 7) / kBlock;
  int by0 = (ty - 6) / kBlock, by1 = (ty + 6) / kBlock;
  if (tx < 7) bx0 = 0;
  if (ty < 6) by0 = 0;
  if (bx1 >= kBlockColumns) bx1 = kBlockColumns - 1;
  if (by1 >= kBlockRows) by1 = kBlockRows - 1;
  int weight = 0;
  for (int bx = bx0; bx <= bx1; ++bx)
    for (int by = by0; by <= by1; ++by) {
      const int b = bx * kBlockRows + by;
      for (int i = start_[m][b]; i < start_[m][b + 1]; ++i) {
        const int16_t x = spots_[m][i].x, y = spots_[m][i].y;
        if (x - tx > 7 || tx - x > 7 || y - ty > 6 || ty - y > 6) continue;
        const int d = HexDistance(x, y, tx, ty);
        if (d <= 1)
          weight += 3;
        else if (d <= 3)
          weight += 2;
        else if (d <= 6)
          weight += 1;
      }
    }
  return static_cast<int16_t>(weight);
}
