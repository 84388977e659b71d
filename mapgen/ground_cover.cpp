/*
 * Paints ground cover onto the shaped terrain. Random walks lay high grass, meadow, lakes, marsh
 * and mud. Patch searches lay fields, grass patches and orchards, with tree lines along field
 * edges. Woods are laid around sector centres. Tree, orchard and field classes follow the season,
 * month and the jungle, arid and savannah switches. Each pass writes overlay tiles, terrain ids
 * and hex flags, obstacle and sight cost. Passes skip hexes that already hold an overlay or the
 * wrong flags, so the generator's order decides what wins: fields are laid before woods, and woods
 * then avoid field hexes.
 */
#include "mapgen/ground_cover.h"

#include <algorithm>

#include "world/hexgeom.h"
#include "world/random.h"
#include "world/scenario.h"
#include "mapgen/brushes.h"
#include "mapgen/generator_vars.h"
#include "mapgen/locations.h"
#include "world/map_data.h"
#include "world/terrain_classes.h"

namespace {

// Hexes with this terrain id are never given fields, orchards or woods.
constexpr int kIceClass = 431;
// Fields and orchards keep off any hex carrying one of these flags.
constexpr uint32_t kBuiltOrWet = HEX_STREAM | HEX_WATER | HEX_SWAMP | HEX_STONE_BUILDING |
                                 HEX_WOODEN_BUILDING | HEX_ROAD | HEX_PAVED_ROAD | HEX_WOOD_BRIDGE |
                                 HEX_STONE_BRIDGE;

int W() { return MapColumnsInUse(); }
int H() { return MapRowsInUse(); }
bool JungleGround() { return gScenario.groundType == 3; }

// An overlay cell is empty only at -1: -2 marks a cell under another hex's
// building, where nothing may grow.
bool HasOverlay(int x, int y) {
  return gField[x][y] != -1 || gRiver[x][y] != -1 || gRoad[x][y] != -1 || gPaved[x][y] != -1;
}

enum class TreeUse { kLine, kWood };

// Arid or savannah ground always gives class 17. Winter and out-of-season summer months pick their
// own classes. Otherwise a summer month 6 on temperate ground gives 17 for lines and woods alike,
// while jungle gives 53.
int TreeClass(TreeUse use) {
  if (gSavannah || gArid) return 17;
  if (WinterBattle()) return (BattleMonth() >= 3 && BattleMonth() <= 11) ? 382 : 52;
  if (SummerBattle() && !gJungle) {
    if (BattleMonth() <= 3 || BattleMonth() >= 11) return 382;
    if (BattleMonth() == 10) return 516;
  }
  if (use == TreeUse::kLine) return gJungle ? 53 : 17;
  return (DesertBattle() || JungleGround()) ? 53 : 17;
}

int OrchardClass() {
  if (gSavannah || gArid) return 262;
  if (WinterBattle()) return 263;
  if (SummerBattle() && !gJungle) {
    if (BattleMonth() <= 3 || BattleMonth() >= 11) return 263;
    if (BattleMonth() == 10) return 517;
  }
  return 262;
}

using Brush = void (*)(int x, int y);

// Twenty walks from random starts, each with a heading of its own, for up
// to `length` steps while the walker stays off the border ring. Each step
// calls step(x, y, heading), which paints and moves the walker.
template <typename Step>
void RandomWalks(int length, Step step) {
  const int w = W(), h = H();
  // The start range w - 8 must be positive, so maps under 9 hexes either way get no walks. Starts
  // fall 4 hexes or more inside each edge.
  if (w < 9 || h < 9) return;
  for (int walk = 0; walk < 20; ++walk) {
    int x = 4 + RandomBelow(static_cast<int16_t>(w - 8));
    int y = 4 + RandomBelow(static_cast<int16_t>(h - 8));
    const int heading = RandomBelow(6);
    for (int steps = 0; x >= 1 && x <= w - 2 && y >= 1 && y <= h - 2 && steps < length; ++steps)
      step(x, y, heading);
  }
}

// One hex on along the heading, or a direction either side of it.
void StepAlong(int heading, int& x, int& y) {
  // The heading of a walk stays fixed; each step drifts at most one direction either side of it.
  MapStep(WrapDirection(static_cast<int16_t>(heading + RandomBelow(3) - 1)), x, y);
}

// A lake or marsh walk steps before it paints, so it can paint one hex of
// the border ring as it leaves.
void Walks(int16_t length, Brush brush, bool stepFirst) {
  RandomWalks(length, [&](int& x, int& y, int heading) {
    if (!stepFirst) brush(x, y);
    StepAlong(heading, x, y);
    // The step can leave map storage, so the brush is only called on a hex that exists.
    if (stepFirst && InMapStorage(x, y)) brush(x, y);
  });
}

// Lays the patch search of the fields and orchards: random hexes until a
// free site turns up or the count runs out, every 100th try counting as a
// patch. The patch goes to the last hex tried.
void SeekPatchSite(int r, int& n, int count, int& cx, int& cy) {
  // n is the caller's patch counter. With count 10, a map with no free site gives up after 1000
  // tries, and the caller still paints at the last hex.
  for (int tries = 1;; ++tries) {
    cx = RandomBelow(static_cast<int16_t>(W()));
    cy = RandomBelow(static_cast<int16_t>(H()));
    const bool free = IsPatchSiteFree(cx, cy, r);
    if (tries % 100 == 0) ++n;
    if (free || n >= count) return;
  }
}

// Adds the tree flag without clearing the other flags.
void PlantTreeOn(int x, int y, int16_t tile, int sightCost) {
  HexRecord& hex = gBlock[x][y];
  gField[x][y] = tile;
  hex.obstacle = 8;
  hex.sightCost = static_cast<int16_t>(sightCost);
  hex.flags |= HEX_TREES;
}

}  // namespace

int16_t TreeTile(int treeClass) {
  if (!IsTerrainClass(treeClass)) treeClass = 17;
  const TerrainClass& c = gTerrainClass[treeClass];
  // Tiles are numbered 250 per shape file plus a random frame. An unknown class falls back to 17.
  return static_cast<int16_t>(c.shapeFile * 250 + RandomBelow(c.frameCount));
}

void GrassWalks(int16_t length) { Walks(length, PaintHighGrass, false); }
void MeadowWalks(int16_t length) { Walks(length, PaintMeadow, false); }
void LakeWalks(int16_t length) { Walks(length, PaintLake, true); }
void MarshWalks(int16_t length) { Walks(length, PaintMarsh, true); }

void MudWalks(int16_t mud) {
  if (mud == 0) return;
  const int w = W(), h = H();
  // For example, mud 10 on a 140-row map gives 5 + (40 / 20) = 7 steps. Each step moves the walker
  // twice: once along its heading and once in a random direction.
  int length = mud / 2;
  if (h > 100) length += (h - 100) / 20;
  auto paint = [&](int x, int y) { PaintEarth(std::clamp(x, 1, w - 1), std::clamp(y, 1, h - 1)); };
  RandomWalks(length, [&](int& x, int& y, int heading) {
    paint(x, y);
    StepAlong(heading, x, y);
    paint(x, y);
    int e = RandomBelow(6);
    MapStep(e, x, y);
    paint(x, y);
    // Rotates by growing steps, restarting at 0 past 5, so some neighbours repeat. Starting from e
    // = 2, it paints directions 3, 5, 0, 4 and 0.
    for (int k = 0; k < 5; ++k) {
      e += k + 1;
      if (e > 5) e = 0;
      int nx = x, ny = y;
      MapStep(e, nx, ny);
      paint(nx, ny);
    }
  });
}

bool IsPatchSiteFree(int x, int y, int r) {
  const int w = W(), h = H();
  // Scans a square one hex wider than r, clipped to the map. r = 3 checks up to 9 by 9 hexes, and
  // any water, city area or existing field overlay rules the site out.
  for (int hx = std::max(x - r - 1, 1); hx <= std::min(x + r + 1, w - 1); ++hx)
    for (int hy = std::max(y - r - 1, 1); hy <= std::min(y + r + 1, h - 1); ++hy) {
      if (!InMapStorage(hx, hy)) continue;
      if (gBlock[hx][hy].height < 0 || gCityArea[hx][hy] || gField[hx][hy] != -1) return false;
    }
  return true;
}

void LayFieldsAndPatches(int16_t grass) {
  if (gScenario.locationId == 240) return;
  const int w = W(), h = H();
  const int month = BattleMonth();
  int field = 9, grassClass = 12;
  if (month >= 8 && month <= 10 && RandomBelow(99) < 67) field = 55;
  if ((month < 5 || month > 9) && !gJungle) field = 301;
  if (SummerBattle() && !gJungle && (month < 4 || month > 10)) grassClass = 399;
  const int jungleField = gPlainGrass ? 9 : 230;
  if (JungleGround()) field = jungleField;
  int count;
  // For example, gGenFields 10 gives RollDie(5) + 7 patches. Winter then halves the count and
  // months after March double it.
  if (gGenFields == 0) {
    count = RollDie(12) + 8;
  } else {
    count = RollDie(static_cast<int16_t>(gGenFields / 2)) + gGenFields / 2 + 2;
  }
  if (WinterBattle()) {
    if (month >= 3 && month <= 11) {
      if (RandomBelow(99) < 40) {
        grassClass = 153;
        field = 31;
      } else {
        grassClass = 399;
        field = 415;
      }
    } else {
      grassClass = 153;
      field = 317;
    }
    count /= 2;
  }
  if (month > 3) count *= 2;
  // The desert return comes after the count is worked out but before anything is painted.
  if (DesertBattle()) return;
  if (gUniformGrass) grassClass = field = WinterBattle() ? 153 : 12;

  bool turnedGreen = false;
  for (int n = 0; n < count;) {
    int r = RollDie(2) + 2;
    int cx, cy;
    SeekPatchSite(r, n, count, cx, cy);
    // A grass patch has a chance of grass in 100. It grows its radius and paints a rough circle,
    // while a field patch fills the whole clipped square.
    const bool grassPatch = RandomBelow(100) < grass;
    if (grassPatch) {
      r += RandomBelow(static_cast<int16_t>(r + 1));
    } else {
      const bool lateSummer = month >= 7 && month <= 10;
      // turnedGreen records that the field class was last reset to 9. From there the month may
      // switch it to 55, 301 or the jungle field before the reset rule can turn it back.
      if (turnedGreen && lateSummer && RollDie(4) == 2) {
        field = 55;
      } else if (turnedGreen) {
        if (month == 3) {
          field = 301;
        } else if (month >= 4 && month <= 6) {
          if (RollDie(8) == 2) field = 301;
        } else if (month >= 8 && month <= 10) {
          if (RollDie(8) == 2) {
            field = JungleGround() ? jungleField : 301;
            turnedGreen = false;
          }
        }
      }
      if ((field == 55 && lateSummer && RollDie(4) == 2) ||
          (field == 301 && month >= 4 && month <= 6 && RollDie(8) == 2) ||
          (field == 301 && month >= 8 && month <= 10 && RollDie(8) == 2) ||
          (field == 230 && RollDie(3) == 1)) {
        field = 9;
        turnedGreen = true;
      }
      if (gGenTrees > 0) FieldTreeLines(cx, cy, r);
    }
    for (int hx = std::max(cx - r, 1); hx <= std::min(cx + r, w - 2); ++hx)
      for (int hy = std::max(cy - r, 1); hy <= std::min(cy + r, h - 2); ++hy) {
        HexRecord& hex = gBlock[hx][hy];
        if (hex.height < 0) continue;
        if (grassPatch && MapDistance(hx, hy, cx, cy) + RandomBelow(2) > r) continue;
        if (hex.flags & (kBuiltOrWet | HEX_IMPASSABLE | HEX_ROUGH)) continue;
        if (gTerId[hx][hy] == kIceClass || gRoad[hx][hy] != -1 || gPaved[hx][hy] != -1) continue;
        if (grassPatch) {
          PaintHighGrass(hx, hy);
          PaintGrassland(hx, hy);
          continue;
        }
        PaintField(field, hx, hy);
        // This replaces all flags, so a leftover tree flag only survives when grassClass is 153.
        // The next test then clears that hex's overlays.
        if (grassClass != 153) hex.flags = HEX_FIELD;
        if (hex.flags & HEX_TREES) {
          gPaved[hx][hy] = gRoad[hx][hy] = gField[hx][hy] = -1;
          hex.flags = HEX_FIELD;
        }
      }
    ++n;
  }
}

void FieldTreeLines(int x, int y, int r) {
  struct Start {
    int dx, dy, dir;
  };
  static constexpr Start kCorners[6] = {{-1, -1, DIR_NORTH_WEST}, {1, -1, DIR_NORTH_EAST},
                                        {-1, 0, DIR_WEST},        {1, 0, DIR_EAST},
                                        {1, 1, DIR_SOUTH_EAST},   {-1, 1, DIR_SOUTH_WEST}};
  for (const Start& s : kCorners)
    if (RandomBelow(10) < 2 * gGenTrees) LayTreeLine(x + s.dx * r, y + s.dy * r, s.dir);
  if (RandomBelow(8) < 2 * gGenTrees) LayTreeLine(x - r, y - r, DIR_EAST);
  if (RandomBelow(8) < 2 * gGenTrees) LayTreeLine(x - r, y + r, DIR_EAST);
}

void LayTreeLine(int x, int y, int direction) {
  const int w = W(), h = H();
  const int treeClass = TreeClass(TreeUse::kLine);
  int count = 0;
  for (;;) {
    // Steps before planting, so the start corner itself never gets a tree. The line stops at the
    // border ring, water or any overlay, including its own trees.
    MapStep(direction, x, y);
    if (x < 1 || x >= w - 1 || y < 1 || y >= h - 1) return;
    if (gBlock[x][y].height < 0 || HasOverlay(x, y)) return;
    ++count;
    if (RandomBelow(99) < 75) {
      const int16_t tile = TreeTile(treeClass);
      PlantTreeOn(x, y, tile, RollDie(3) == 1 ? 30 : 40);
    }
    // Every ten hexes the line turns one direction left or right.
    if (count > 9) {
      count = 0;
      direction =
          WrapDirection(static_cast<int16_t>(RandomBelow(99) < 50 ? direction + 1 : direction - 1));
    }
  }
}

void PlantOrchards(int16_t orchards) {
  if (orchards < 1) return;
  const int w = W(), h = H();
  const int count = RollDie(orchards) + 2;
  const int file = gTerrainClass[OrchardClass()].shapeFile;
  for (int n = 0; n < count;) {
    const int d = RollDie(2);
    int cx, cy;
    SeekPatchSite(d + 2, n, count, cx, cy);
    // For example, d = 1 checks a site of radius 3 and plants to a reach of 3 to 5. Orchard hexes
    // use frame 0 of the class's shape file.
    const int reach = RandomBelow(static_cast<int16_t>(d + 3)) + d + 2;
    for (int hx = std::max(cx - reach, 1); hx <= std::min(cx + reach, w - 2); ++hx)
      for (int hy = std::max(cy - reach, 1); hy <= std::min(cy + reach, h - 2); ++hy) {
        HexRecord& hex = gBlock[hx][hy];
        if (hex.height < 0) continue;
        if (MapDistance(hx, hy, cx, cy) + RandomBelow(2) > reach) continue;
        if (hex.flags & (kBuiltOrWet | HEX_FIELD | HEX_TREES)) continue;
        if (gTerId[hx][hy] == kIceClass || gRoad[hx][hy] != -1 || gPaved[hx][hy] != -1) continue;
        gField[hx][hy] = static_cast<int16_t>(file * 250);
        hex.obstacle = 4;
        hex.sightCost = 30;
        hex.flags |= HEX_TREES;
      }
    ++n;
  }
}

void PlantWoods(int16_t trees) {
  const int w = W(), h = H();
  const int treeClass = TreeClass(TreeUse::kWood);
  const int a = RollDie(3);
  const int b = RollDie(3);
  // For example, trees 3 with dice 2 and 1 gives 18 woods, and 36 with no urbanisation; desert
  // maps get just the tree level.
  int count = trees * (a + b) * 2;
  if (gGenUrban == 0) count *= 2;
  if (DesertBattle()) count = trees;
  for (int wood = 0; wood < count; ++wood) {
    int cx = 0, cy = 0;
    // Centres snap to the middle of a 10-hex sector. The centre is redrawn while it is already
    // wooded, up to 1001 times, after which the last draw is kept.
    for (int redraw = 0; redraw <= 1000; ++redraw) {
      cx = RandomBelow(static_cast<int16_t>(w)) / 10 * 10 + 5;
      cy = RandomBelow(static_cast<int16_t>(h)) / 10 * 10 + 5;
      if (!InMapStorage(cx, cy) || !(gBlock[cx][cy].flags & HEX_TREES)) break;
    }
    const int reach = RollDie(4) + 4;
    for (int hx = std::max(cx - reach, 1); hx <= std::min(cx + reach, w - 2); ++hx)
      for (int hy = std::max(cy - reach, 1); hy <= std::min(cy + reach, h - 2); ++hy) {
        if (MapDistance(hx, hy, cx, cy) + RandomBelow(3) > reach) continue;
        if (HasOverlay(hx, hy)) continue;
        if (gBlock[hx][hy].flags & (HEX_WATER | HEX_STREAM | HEX_SWAMP | HEX_FIELD)) continue;
        if (gTerId[hx][hy] == kIceClass) continue;
        // Leaves gaps: with reach 6, three of the seven values skip the hex.
        if (RandomBelow(static_cast<int16_t>(reach + 1)) <= 2) continue;
        // If the floor is refused, the tree is still planted on the hex's existing ground.
        PaintWoodFloor(hx, hy);
        const int16_t tile = TreeTile(treeClass);
        PlantTreeOn(hx, hy, tile, RollDie(2) == 1 ? 30 : 40);
      }
  }
}

void PaintWoodFloor(int x, int y) {
  HexRecord& hex = gBlock[x][y];
  if (hex.height < 0 || gRiver[x][y] != -1 || (hex.flags & (HEX_ROAD | HEX_PAVED_ROAD))) return;
  if (DesertBattle() || gArid) return;
  // For example, height 47 gives level 4, floor class 522 on temperate summer ground and a height
  // rebuilt from level 4. Clearing the flags lets PlantTreeOn leave only the tree flag.
  const int level = std::min(hex.height / 10, 15);
  const bool temperate = gScenario.groundType <= 2;
  int floorClass;
  if ((SummerBattle() && temperate) || (WinterBattle() && temperate && BattleMonth() >= 3)) {
    floorClass = 518 + level;
  } else if (SummerBattle() && JungleGround()) {
    floorClass = 534 + level;
  } else {
    return;
  }
  gTerrain[x][y] = RandomBaseTile(floorClass);
  gTerId[x][y] = static_cast<int16_t>(floorClass);
  hex.flags = 0;
  hex.height = static_cast<int16_t>(level * 10 + 1 + RandomBelow(1));
}
