#include "world/map_state.h"

#include <cstdint>
#include <vector>

#include "world/map_data.h"
#include "world/map_objects.h"
#include "world/units.h"

namespace {

constexpr int kClassDdTank = 134;
constexpr int kSwimming = 4;          // the unit's special mode afloat
constexpr int16_t kSwimmingIcon = 3900;
constexpr int16_t kWaterTerrain = 40;
constexpr int kDugInMarks = 1000;     // LOC_DUG_IN and the 999 after it
constexpr int16_t kUnusedMark = -1;   // side of a dug-in mark not in use

}  // namespace

namespace {

void UpdateDdTank(int u) {
  UnitRecord& r = gUnit[u];
  if (r.unitClass != kClassDdTank || !r.inUse || r.status >= STATUS_DESTROYED) return;
  MapObject& o = gLoc[u];
  const int x = o.x, y = o.y;
  // The map layers are read only inside the current map.
  if (!InMapInUse(x, y)) return;
  const bool water = (gBlock[x][y].flags & HEX_WATER) || gTerId[x][y] == kWaterTerrain;
  if (water) {
    if (r.specialMode == kSwimming && o.icon == kSwimmingIcon) return;
    r.specialMode = kSwimming;
    r.savedIcon = o.icon;
    r.savedTurretIcon = o.turretIcon;
    o.icon = kSwimmingIcon;
    o.turretIcon = -1;
  } else if (r.specialMode == kSwimming) {
    r.specialMode = 0;
    o.icon = r.savedIcon;
    o.turretIcon = r.savedTurretIcon;
    r.savedIcon = 0;
    r.savedTurretIcon = 0;
  }
}

}  // namespace

namespace {

// The amphibious tanks below the loop bound, listed while kept; a record
// takes its class as it is given its side, so a list stands while no
// record was given one and the bound stands.
struct DdTankList {
  bool keep = false, listed = false;
  uint32_t sidesGiven = 0;
  int limit = 0;
  std::vector<int16_t> units;
};
DdTankList gDdTanks;

// Every unit of the class, looked for four units at a time: few units, if
// any, are amphibious tanks.
template <typename Found>
void ForEachDdTank(int limit, Found found) {
  int u = 0;
  for (; u + 4 <= limit; u += 4) {
    if (gUnit[u].unitClass != kClassDdTank && gUnit[u + 1].unitClass != kClassDdTank &&
        gUnit[u + 2].unitClass != kClassDdTank && gUnit[u + 3].unitClass != kClassDdTank)
      continue;
    for (int v = u; v < u + 4; ++v)
      if (gUnit[v].unitClass == kClassDdTank) found(v);
  }
  for (; u < limit; ++u)
    if (gUnit[u].unitClass == kClassDdTank) found(u);
}

}  // namespace

bool gCheckKeptDdTanks = false;
uint64_t gKeptDdTanksWrong = 0;

void KeepDdTankList(bool keep) {
  gDdTanks.keep = keep;
  gDdTanks.listed = false;
}

void UpdateDdTanks() {
  const int limit = UnitLoopBound();
  DdTankList& l = gDdTanks;
  if (!l.keep) {
    ForEachDdTank(limit, UpdateDdTank);
    return;
  }
  if (!l.listed || l.sidesGiven != gUnitSidesGiven || l.limit != limit) {
    l.units.clear();
    ForEachDdTank(limit, [&l](int u) { l.units.push_back(static_cast<int16_t>(u)); });
    l.listed = true;
    l.sidesGiven = gUnitSidesGiven;
    l.limit = limit;
  } else if (gCheckKeptDdTanks) {
    std::vector<int16_t> fresh;
    ForEachDdTank(limit, [&fresh](int u) { fresh.push_back(static_cast<int16_t>(u)); });
    if (fresh != l.units) ++gKeptDdTanksWrong;
  }
  for (const int16_t u : l.units) UpdateDdTank(u);
}

void ClearOrphanDugInFlags() {
  const int w = MapColumnsInUse(), h = MapRowsInUse();
  for (int x = 0; x < w; ++x)
    for (int y = 0; y < h; ++y) {
      if (!(gBlock[x][y].flags & HEX_DUG_IN)) continue;
      bool marked = false;
      for (int n = LOC_DUG_IN; n < LOC_DUG_IN + kDugInMarks && !marked; ++n) {
        const MapObject& m = gLoc[n];
        marked = m.x == x && m.y == y && m.side != kUnusedMark;
      }
      if (!marked) {
        gBlock[x][y].flags &= ~HEX_DUG_IN;
        NoteHexLayerChange(x, y);
      }
    }
}
