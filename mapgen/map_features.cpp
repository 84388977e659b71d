/*
 * Dresses a generated map after its main passes: banks along water, rough on steep slopes, dried
 * river beds, verges with trees along roads and field edges, wooded enclosures, raised road beds
 * and war damage. It also works out the extra turns a map grants. AddMapFeatures chooses among the
 * verge, enclosure, road-bed and damage passes by road code and terrain mod, and DressRiverBanks
 * ends by running RoughenSteepSlopes. Every pass writes straight into gBlock and the overlay
 * layers, and the later passes test those overlays for -1 to find free hexes, so a hex cleared by
 * LevelGround becomes free again. Season, aridity and location decide which rough and tree classes
 * are painted.
 */
#include "mapgen/map_features.h"

#include <algorithm>

#include "battle/blast.h"
#include "world/hexgeom.h"
#include "world/random.h"
#include "world/scenario.h"
#include "mapgen/brushes.h"
#include "mapgen/generator_vars.h"
#include "mapgen/ground_cover.h"
#include "mapgen/locations.h"
#include "world/map_data.h"
#include "mapgen/bridges.h"

namespace {

int W() { return MapColumnsInUse(); }
int H() { return MapRowsInUse(); }
bool OnRedDesert() { return IsRedDesertLocation(gScenario.locationId); }

// nx and ny hold the stepped hex even when it lies outside storage and false is returned.
bool Neighbour(int x, int y, int dir, int& nx, int& ny) {
  nx = x;
  ny = y;
  MapStep(dir, nx, ny);
  return InMapStorage(nx, ny);
}

// The hex classes that the edge and strip passes treat as field.
bool IsFieldClass(int c) {
  return c == 9 || c == 31 || c == 55 || c == 26 || c == 301 || c == 317 || c == 415;
}

// Inside the border ring, no overlay and no water of any kind. An overlay
// cell is empty only at -1: -2 marks a cell under another hex's building.
bool IsFreeHex(int x, int y) {
  if (!OnPlayableMap(x, y)) return false;
  if (gRoad[x][y] != -1 || gPaved[x][y] != -1 || gRiver[x][y] != -1) return false;
  return !(gBlock[x][y].flags & (HEX_WATER | HEX_STREAM | HEX_SWAMP));
}

// Plain ground of the ground set's level-n member, everything on it gone.
void LevelGround(int x, int y, int level) {
  // Example: level 2 gives the ground set's third member and height 20. Flags, smoke and every
  // overlay are wiped, so any road, stream, building or trees on the hex are gone.
  SetHexClass(x, y, gGroundSet + level);
  HexRecord& hex = gBlock[x][y];
  hex.flags = 0;
  hex.smoke = 0;
  gSmoke[x][y] = gRoad[x][y] = gPaved[x][y] = gField[x][y] = gRiver[x][y] = -1;
  hex.obstacle = 0;
  hex.height = static_cast<int16_t>(10 * level);
}

// A bank is level-1 ground at height 10, with everything on it removed.
void RaiseBank(int x, int y) { LevelGround(x, y, 1); }

// The rough of the feature pass's dressing.
int SeasonRoughFamily() {
  // Checks run in order: savannah wins over winter and desert. Winter gives 22, except arid ground
  // from March to November. A desert battle off the red desert draws between two families.
  if (gSavannah) return 5;
  if (WinterBattle()) return (gArid && BattleMonth() >= 3 && BattleMonth() <= 11) ? 5 : 22;
  if (DesertBattle()) {
    if (OnRedDesert()) return 434;
    return RandomBelow(99) > 49 ? 366 : 32;
  }
  return 5;
}

// Trees of the late passes: PlantTrees, the tree-line strips of the
// wooded enclosures, and the field edges and roadsides.
enum class TreeUse { kPlant, kStrip, kEdge };

int SeasonTreeClass(TreeUse use) {
  // The first match wins. For example, a winter battle in January gives 52 for any use unless
  // savannah, or arid ground for a non-edge use, matched first. A desert battle that no earlier
  // check caught gives 53.
  if (gSavannah) return 17;
  if (gArid && use != TreeUse::kEdge) return 17;
  if (WinterBattle()) {
    if (BattleMonth() == 12 || BattleMonth() <= 2) return 52;
    if (!gArid) return 382;
  }
  if (SummerBattle() && !gArid && gScenario.groundType != 3) {
    if (BattleMonth() <= 3 || BattleMonth() >= 11) return 382;
    if (BattleMonth() == 10 && gScenario.groundType < 3) return 516;
  }
  if (DesertBattle()) return 53;
  if (use != TreeUse::kPlant && gScenario.groundType == 3) return 53;
  return 17;
}

void RoughVerge(int x, int y, int family) {
  // Adds 1 + d2 to the obstacle already there, so a hex verged again from another road or field
  // rises further.
  PaintRough(x, y, family);
  HexRecord& hex = gBlock[x][y];
  hex.obstacle = static_cast<int16_t>(hex.obstacle + 1 + RollDie(2));
  hex.sightCost = 20;
  hex.flags |= HEX_ROUGH;
}

// The rough of a slope: a lighter roughening than the verges' (+ 1 + d2).
void RoughSlope(int x, int y, int family) {
  PaintRough(x, y, family);
  HexRecord& hex = gBlock[x][y];
  hex.obstacle = static_cast<int16_t>(hex.obstacle + RollDie(2));
  hex.sightCost = 20;
  hex.flags |= HEX_ROUGH;
}

void EdgeTrees(int x, int y, int treeClass) {
  // Adds 8 to the existing obstacle, unlike SeasonTrees, which sets it to 8; a hex edged from
  // several sides gains 8 each time.
  gField[x][y] = TreeTile(treeClass);
  HexRecord& hex = gBlock[x][y];
  hex.obstacle = static_cast<int16_t>(hex.obstacle + 8);
  hex.sightCost = 30;
  hex.flags |= HEX_TREES;
}

void SeasonTrees(int x, int y, int treeClass) {
  gField[x][y] = TreeTile(treeClass);
  HexRecord& hex = gBlock[x][y];
  hex.obstacle = 8;
  // The sight cost is 30 when a d3 shows 1, and 40 otherwise.
  hex.sightCost = RollDie(3) == 1 ? 30 : 40;
  hex.flags |= HEX_TREES;
}

}  // namespace

void PaintBog(int x, int y) {
  HexRecord& hex = gBlock[x][y];
  // Hexes already below ground are left alone; the new bog sinks to -2 and loses its gRiver piece.
  if (hex.height < 0) return;
  SetHexClass(x, y, 10);
  gRiver[x][y] = -1;
  hex.height = -2;
  hex.obstacle = 2;
  hex.flags |= HEX_SWAMP;
}

void PlantTrees(int x, int y) {
  // Water and stream hexes never get trees.
  if (gBlock[x][y].flags & (HEX_WATER | HEX_STREAM)) return;
  SeasonTrees(x, y, SeasonTreeClass(TreeUse::kPlant));
}

void DressRiverBanks() {
  int family;
  if (WinterBattle()) {
    family = 22;
  } else if (DesertBattle() && OnRedDesert()) {
    family = 434;
  } else {
    family = RandomBelow(99) > 49 ? 366 : 5;
  }
  const int mud = gGenRiverMud, bog = gGenRiverMarsh, trees = gGenRiverTrees;
  // A rough value above 100 also allows dry beds (see DryRiverBeds); here it is brought down by
  // 90, so 130 becomes 40.
  const int rough = gGenRiverRough > 100 ? gGenRiverRough - 90 : gGenRiverRough;
  // Rings 5 and 6 are only reached with a wide river or a beach.
  const int rings = (gWideRiver == 1 || gBeach == 1) ? 6 : 4;
  const int w = W(), h = H();
  // True when a fresh d100 is below the chance; each call makes a new draw.
  auto below = [](int chance) { return RollDie(100) < chance; };
  // Mud, then bog (near the water only), then rough, each less likely by
  // the margin further from the water.
  auto dress = [&](int nx, int ny, int margin, bool withBog) {
    // Example with mud 30 and margin 10: earth when a d100 is under 20. Failing that, when bog is
    // allowed, bog under bog − 10, then rough under rough − 10. At most one of the three is
    // painted.
    if (below(mud - margin))
      PaintEarth(nx, ny);
    else if (withBog && below(bog - margin))
      PaintBog(nx, ny);
    else if (below(rough - margin))
      PaintRough(nx, ny, family);
  };
  for (int x = 1; x <= w - 2; ++x)
    for (int y = 1; y <= h - 2; ++y) {
      if (!(gBlock[x][y].flags & (HEX_WATER | HEX_STREAM))) continue;
      // Every water hex repeats this walk, so a hex near several water hexes is levelled and
      // dressed again each time, and the last visit decides.
      for (int dir = 0; dir < 6; ++dir)
        for (int ring = 1; ring <= rings; ++ring) {
          int16_t sx, sy;
          // The hex StepHex gives for this direction and ring.
          StepHex(dir, ring, static_cast<int16_t>(x), static_cast<int16_t>(y), &sx, &sy);
          const int nx = sx, ny = sy;
          // Tested against the in-use size, not the border ring, so ring hexes on the map's edge
          // are dressed too.
          const bool onMap = nx >= 0 && nx < w && ny >= 0 && ny < h;
          if (!onMap) continue;
          const int height = gBlock[nx][ny].height;
          // The near rings flatten anything above 5 to level 0 and allow bog. The outer rings only
          // touch ground already above a height (10 for rings 3 and 4, 20 beyond) and reset it to
          // a level that grows with the ring.
          if (ring <= 2) {
            if (height > 5) LevelGround(nx, ny, 0);
            dress(nx, ny, 0, true);
            if (below(trees)) PlantTrees(nx, ny);
          } else if (ring == 3) {
            if (height <= 10) continue;
            if (RollDie(2) == 1) {
              LevelGround(nx, ny, 0);
              dress(nx, ny, 5, true);
            } else {
              LevelGround(nx, ny, 1);
              dress(nx, ny, 5, false);
            }
            if (below(trees)) PlantTrees(nx, ny);
          } else if (ring == 4) {
            if (height <= 10) continue;
            if (height < 21 || RollDie(3) == 1) {
              LevelGround(nx, ny, 1);
              dress(nx, ny, 10, false);
            } else {
              LevelGround(nx, ny, 2);
              dress(nx, ny, 15, false);
            }
            if (below(trees)) PlantTrees(nx, ny);
          } else if (ring == 5) {
            if (height <= 20) continue;
            LevelGround(nx, ny, 2);
            const int cut = RollDie(3) == 1 ? 15 : 25;
            if (below(rough - cut)) PaintRough(nx, ny, family);
            if (below(trees)) PlantTrees(nx, ny);
          } else {
            if (height <= 20) continue;
            LevelGround(nx, ny, RollDie(5) == 1 ? 2 : 3);
            if (below(trees - 5)) PlantTrees(nx, ny);
          }
        }
    }
  // Slopes are roughened only after the banks have been levelled.
  RoughenSteepSlopes();
}

// For each raised hex inside the border ring, every above-ground neighbour whose height differs by
// more than 10 gets slope rough. A difference over 15 with a neighbour higher than 3 makes the hex
// itself steep.
void RoughenSteepSlopes() {
  int family;
  if (WinterBattle()) {
    family = 22;
  } else if (SummerBattle()) {
    family = RandomBelow(99) >= 50 ? 366 : 5;
  } else if (OnRedDesert()) {
    family = 434;
  } else {
    family = RandomBelow(99) >= 50 ? 366 : 32;
  }
  const int w = W(), h = H();
  for (int x = 1; x <= w - 2; ++x)
    for (int y = 1; y <= h - 2; ++y) {
      const int height = gBlock[x][y].height;
      if (height <= 0) continue;
      bool steep = false;
      for (int dir = 0; dir < 6; ++dir) {
        int nx, ny;
        // InMapStorage tests the full grid, so the in-use size is checked here as well.
        if (!Neighbour(x, y, dir, nx, ny) || nx >= w || ny >= h) continue;
        HexRecord& n = gBlock[nx][ny];
        const int diff = std::abs(n.height - height);
        if (diff <= 10 || n.height <= 0) continue;
        RoughSlope(nx, ny, family);
        if (diff > 15 && n.height > 3) steep = true;
      }
      if (!steep) continue;
      // A steep hex turns impassable unless its row is a multiple of 5, the d100 draw is 91 or
      // more, or it lies in rows 1, 2 or h − 2; those hexes get slope rough instead. Every fifth
      // row therefore stays passable.
      if (y % 5 != 0 && RandomBelow(100) < 91 && y > 2 && y <= h - 3) {
        PaintImpassable(x, y);
      } else {
        RoughSlope(x, y, family);
      }
    }
}

void DryRiverBeds() {
  // The pass runs only with a rough value above 100 and no wide river or beach. The excess over
  // 100 is the chance: 130 dries the beds when the d100 comes up 30 or less.
  if (gGenRiverRough <= 100 || gWideRiver == 1 || gBeach == 1) return;
  if (RollDie(100) > gGenRiverRough - 100) return;
  int family;
  if (WinterBattle())
    family = 22;
  else if (SummerBattle())
    family = 5;
  else if (OnRedDesert())
    family = 434;
  else
    family = RandomBelow(99) > 49 ? 366 : 5;
  const int w = W(), h = H();
  for (int x = 1; x <= w - 2; ++x)
    for (int y = 1; y <= h - 2; ++y) {
      HexRecord& hex = gBlock[x][y];
      // Bridge flags are carried over, so bridges stand over the dried bed; every other flag is
      // replaced.
      const uint32_t bridge = hex.flags & (HEX_WOOD_BRIDGE | HEX_STONE_BRIDGE);
      if (hex.flags & HEX_WATER) {
        // Water becomes a class-333 swamp at height −1 or −2 with no gRiver piece.
        SetHexClass(x, y, 333);
        gRiver[x][y] = -1;
        hex.height = static_cast<int16_t>(RandomBelow(2) == 0 ? -1 : -2);
        hex.obstacle = 2;
        hex.flags = HEX_SWAMP | bridge;
      } else if (hex.flags & HEX_STREAM) {
        // The height is 0 while PaintRough runs and is set to −2 only after it.
        hex.height = 0;
        PaintRough(x, y, family);
        gRiver[x][y] = -1;
        hex.height = -2;
        hex.obstacle = 2;
        hex.flags = HEX_ROUGH | bridge;
      }
    }
}

void AddMapFeatures() {
  // The roadside pass runs with any road code, or when the roadside mode forces it with road code
  // 0; mode 255 returns inside LineRoadsides.
  if (gRoadCode != 0 || gRoadsideMode > 0) LineRoadsides();
  switch (gTerrainMod) {
    case 1:
      LineFieldEdges(1);
      ScatterEnclosures();
      break;
    case 2:
      LineFieldEdges(4);
      break;
    case 3:
      LineFieldEdges(3);
      break;
    case 4:
      LineFieldEdges(2);
      break;
    case 5:
      // The second d4 is rolled only when the first is not 4; with fair dice the road beds are
      // raised 13 times in 16.
      if (RollDie(4) == 4 || RollDie(4) < 4) RaiseRoadBeds(true);
      if (RollDie(4) == 4) LineFieldEdges(3);
      break;
    case 6: {
      const int r = RollDie(5);
      if (r == 4 || r == 5) LineFieldEdges(3);
      break;
    }
    case 7:
      // Three damage passes, with columns 40 to 60 as the harder-hit band; when the year is below
      // 20 every bridge is removed afterwards.
      DamageMapPass(3, 40, 60);
      if (gScenario.year < 20) RemoveAllBridges();
      break;
    default:
      break;
  }
}

// Each free neighbour of a paved or secondary road gets, in order: a bank when it is low and the
// road code is 1, a rough verge unless the road code is 2, and a chance of edge trees. A neighbour
// shared by several road hexes is treated once for each of them.
void LineRoadsides() {
  if (gRoadsideMode == 255) return;
  const int w = W(), h = H();
  for (int x = 1; x <= w - 2; ++x)
    for (int y = 1; y <= h - 2; ++y) {
      const uint32_t flags = gBlock[x][y].flags;
      if (!(flags & (HEX_PAVED_ROAD | HEX_ROAD))) continue;
      const bool secondary = !(flags & HEX_PAVED_ROAD);
      for (int dir = 0; dir < 6; ++dir) {
        int nx, ny;
        if (!Neighbour(x, y, dir, nx, ny) || !IsFreeHex(nx, ny)) continue;
        if (secondary && (gBlock[nx][ny].flags & HEX_PAVED_ROAD)) continue;
        // A raised bank clears the hex before it is verged, and a d20 of 20 also starts a wooded
        // enclosure of length 8 plus a draw there.
        if (gBlock[nx][ny].height < 10 && RandomBelow(20) < 18 && gRoadCode == 1) {
          RaiseBank(nx, ny);
          if (RollDie(20) == 20) PlantWoodedEnclosure(nx, ny, 8 + RandomBelow(6));
        }
        if (RandomBelow(99) < 96 && gRoadCode != 2) RoughVerge(nx, ny, SeasonRoughFamily());
        int chance = 20;
        // The tree chance is 20 with road code 0; otherwise a coin draw per neighbour makes it 15
        // or 75.
        if (gRoadCode != 0) chance = RandomBelow(99) > 50 ? 15 : 75;
        if (RandomBelow(99) < chance) EdgeTrees(nx, ny, SeasonTreeClass(TreeUse::kEdge));
      }
    }
}

// Each free non-field neighbour of a field hex is dressed by style. Style 1: bank, rough chance
// 100, trees 80. Style 2: bank, rough 30, trees 60. Style 3: no bank, rough 10, trees 66. Style 4:
// bank only.
void LineFieldEdges(int style) {
  const int w = W(), h = H();
  for (int x = 1; x <= w - 2; ++x)
    for (int y = 1; y <= h - 2; ++y) {
      if (!IsFieldClass(gTerId[x][y])) continue;
      for (int dir = 0; dir < 6; ++dir) {
        int nx, ny;
        if (!Neighbour(x, y, dir, nx, ny) || !IsFreeHex(nx, ny) || IsFieldClass(gTerId[nx][ny]))
          continue;
        if (style == 1 || style == 2 || style == 4) {
          if (gBlock[nx][ny].height < 10 && RandomBelow(20) < 18) RaiseBank(nx, ny);
        }
        if (style >= 1 && style <= 3) {
          const int roughChance = style == 1 ? 100 : (style == 2 ? 30 : 10);
          if (RandomBelow(99) < 96 && RandomBelow(100) < roughChance)
            RoughVerge(nx, ny, SeasonRoughFamily());
          const int treeChance = style == 1 ? 80 : (style == 2 ? 60 : 66);
          if (RandomBelow(99) < treeChance) EdgeTrees(nx, ny, SeasonTreeClass(TreeUse::kEdge));
        }
      }
    }
}

void PlantWoodedEnclosure(int x, int y, int length) {
  static constexpr int kFirst[4] = {4, 0, 1, 3};
  static constexpr int kSecond[4] = {2, 3, 4, 0};
  // x and y are passed on by reference, so each of the four strips starts where the one before
  // ended; the two tables give two orders of direction.
  const int* dirs = RollDie(2) == 1 ? kFirst : kSecond;
  for (int k = 0; k < 4; ++k) LayTreeLineStrip(x, y, dirs[k], length);
}

// The position moves with every step, even off the playable map or onto blocked hexes, and those
// steps plant nothing; length therefore counts steps, not trees. On arid maps the verge uses rough
// family 5.
void LayTreeLineStrip(int& x, int& y, int dir, int length) {
  for (int k = 0; k < length; ++k) {
    MapStep(dir, x, y);
    if (!OnPlayableMap(x, y)) continue;
    HexRecord& hex = gBlock[x][y];
    // Hexes that are water, carry any overlay or are field class are passed over.
    if (hex.height < 0 || gField[x][y] != -1 || gRiver[x][y] != -1 || gRoad[x][y] != -1 ||
        gPaved[x][y] != -1)
      continue;
    if (IsFieldClass(gTerId[x][y])) continue;
    if (hex.height < 10 && RandomBelow(20) < 18) RaiseBank(x, y);
    if (RandomBelow(99) < 96) {
      const int family = gArid ? 5 : SeasonRoughFamily();
      RoughVerge(x, y, family);
    }
    SeasonTrees(x, y, SeasonTreeClass(TreeUse::kStrip));
  }
}

void ScatterEnclosures() {
  // Twelve tries at random positions; only a hex already rough seeds an enclosure, of length 10
  // plus two draws.
  for (int k = 0; k < 12; ++k) {
    const int x = RandomBelow(static_cast<int16_t>(gMaxX));
    const int y = RandomBelow(static_cast<int16_t>(gMaxY));
    if (!InMapStorage(x, y) || !(gBlock[x][y].flags & HEX_ROUGH)) continue;
    const int a = RandomBelow(6);
    const int b = RandomBelow(3);
    PlantWoodedEnclosure(x, y, 10 + a + b);
  }
}

void RaiseRoadBeds(bool pavedOnly) {
  const int w = W(), h = H();
  for (int x = 1; x <= w - 2; ++x)
    for (int y = 1; y <= h - 2; ++y) {
      HexRecord& hex = gBlock[x][y];
      bool road = (hex.flags & HEX_PAVED_ROAD) != 0;
      // Without pavedOnly, a hex also counts as road with the secondary flag, a gRoad piece, or a
      // gPaved piece on a hex with no building flag.
      if (!pavedOnly && !road) {
        road = (hex.flags & HEX_ROAD) || gRoad[x][y] >= 0 ||
               (gPaved[x][y] >= 0 && !(hex.flags & (HEX_STONE_BUILDING | HEX_WOODEN_BUILDING)));
      }
      // Only ground 0..9 high is raised; it becomes height 5 with the level-1 class and 5 more
      // obstacle.
      if (!road || hex.height < 0 || hex.height > 9) continue;
      SetHexClass(x, y, gGroundSet + 1);
      hex.obstacle = static_cast<int16_t>(hex.obstacle + 5);
      hex.height = 5;
    }
}

// Example: year 25 with 3 passes gives 5 passes. Below year 30 every building, road, bridge and
// tree hex takes DamageHex(99) on each pass; from 30 on, only when a d99 exceeds 95. The column
// band counts only when both ends are non-zero and in order.
void DamageMapPass(int passes, int firstColumn, int lastColumn) {
  if (passes == 0) return;
  const int year = gScenario.year;
  if (year < 30) passes += 2;
  const bool band = firstColumn != 0 && lastColumn != 0 && firstColumn < lastColumn;
  const int w = W(), h = H();
  constexpr uint32_t kTargets = HEX_STONE_BUILDING | HEX_WOODEN_BUILDING | HEX_ROAD |
                                HEX_PAVED_ROAD | HEX_WOOD_BRIDGE | HEX_STONE_BRIDGE | HEX_TREES;
  for (int pass = 0; pass < passes; ++pass)
    for (int x = 0; x < w; ++x)
      for (int y = 0; y < h; ++y) {
        if ((gBlock[x][y].flags & kTargets) && (year < 30 || RandomBelow(99) > 95))
          DamageHex(x, y, 99);
        // The heavy check above runs before this skip, so bridges and other targets on water still
        // take it; only the light damage spares water.
        if (gBlock[x][y].flags & HEX_WATER) continue;
        // Light damage of 5 plus a draw lands when a d99 exceeds the limit: 60 inside the band and
        // 80 outside, so the band is hit more often.
        const int limit = (band && x >= firstColumn && x <= lastColumn) ? 60 : 80;
        if (RandomBelow(99) > limit) DamageHex(x, y, 5 + RandomBelow(5));
      }
}

int ExtraTurnsForMap(int location) {
  // The size bonus steps every 20 used rows: 40 or fewer give −2, 100 give 1, 200 give 6, and more
  // than 200 give 0.
  const int rows = gMaxY;
  int size;
  if (rows <= 40)
    size = -2;
  else if (rows <= 60)
    size = -1;
  else if (rows <= 80)
    size = 0;
  else if (rows <= 100)
    size = 1;
  else if (rows <= 120)
    size = 2;
  else if (rows <= 140)
    size = 3;
  else if (rows <= 160)
    size = 4;
  else if (rows <= 180)
    size = 5;
  else if (rows <= 200)
    size = 6;
  else
    size = 0;
  int mission = 0;
  // Mission 3 on either side adds size + 5 + d3; otherwise mission 2 adds half the size plus 2d2.
  // Example: 100 rows, mission 2, dice 1 and 2 give mission 3 and extra 4.
  if (gScenario.mission[0] == 3 || gScenario.mission[1] == 3) {
    mission = size + 5 + RollDie(3);
  } else if (gScenario.mission[0] == 2 || gScenario.mission[1] == 2) {
    const int a = RollDie(2);
    const int b = RollDie(2);
    mission = size / 2 + a + b;
  }
  int extra = mission + size;
  // Early years add 1 + d2 once below 42 and again below 39; a wide river, a beach, ground type 3
  // or season 2 add 4 + d4.
  if (gScenario.year < 42) extra += 1 + RollDie(2);
  if (gScenario.year < 39) extra += 1 + RollDie(2);
  if (gWideRiver == 1 || gBeach == 1 || gScenario.groundType == 3 || gScenario.season == 2)
    extra += 4 + RollDie(4);
  // The cap of 70 applies before the location's own extra turns are added. A location outside the
  // table adds nothing, and the last cap keeps gameLength plus extra at most 70.
  if (extra > 70) extra = 70;
  if (location >= 0 && location < kLocationRows) extra += gBattleLocations[location].extraTurns;
  if (gScenario.gameLength + extra > 70) extra = 70 - gScenario.gameLength;
  return extra;
}
