/*
 * Lays settlements onto the shared map grids: multi-hex buildings stamped from a footprint table,
 * single houses, city paving and street grids. PlaceHouse vets a hex, then sends kinds 0..6 to
 * PlaceMultiHex and higher kinds to PlaceSingleHouse. BuildCityGrid lays streets on every tenth
 * row and column and houses between them. BuildCity, BuildTown and PlaceHouseClusters choose where
 * grids and clusters go. gHousePlacementMode and gLockedHouseType steer how strict the checks are
 * and which building is drawn.
 */
#include "mapgen/urbanisation.h"

#include <array>
#include <initializer_list>

#include "ui/line_pieces.h"
#include "world/hexgeom.h"
#include "world/random.h"
#include "world/scenario.h"
#include "mapgen/brushes.h"
#include "mapgen/generator_vars.h"
#include "mapgen/line_builders.h"
#include "world/map_data.h"
#include "world/terrain_classes.h"

namespace {

// Pieces are numbered 0..55, and every one appears exactly once in the footprint rows below.
constexpr int kPieceCount = 56;
constexpr int kWoodenClass = 45, kStoneClass = 46, kHouseClass = 51;
constexpr int16_t kCovered = -2;  // a gPaved cell under another hex's building
constexpr int kStoneHouseFrames = 12;  // single-house frames 0..11 are stone, the rest wooden

bool InPlayableArea(int x, int y) {
  return x > 0 && y > 0 && x < gMaxX - 1 && y < gMaxY - 1 && InMapInUse(x, y);
}

int KindOfPiece(int piece) {
  if (piece <= 8) return 2;
  if (piece <= 20) return 3;
  if (piece <= 26) return 1;
  if (piece <= 31) return 0;
  if (piece <= 38) return 4;
  if (piece <= 46) return 5;
  return 6;
}

// Footprints as rows of four cells; cell c of row r covers (x + c, y + r).
struct FootprintRow {
  const char* cells;  // "row0 row1 row2"
  std::initializer_list<int> pieces;
};

// Spaces are skipped and each other character fills the next cell, which is set only for '1';
// "1100 0110 0000" sets cells 0, 1, 5 and 6, giving 99.
constexpr uint16_t ParseFootprint(const char* s) {
  uint16_t bits = 0;
  int cell = 0;
  for (const char* p = s; *p; ++p) {
    if (*p == ' ') continue;
    if (*p == '1') bits = static_cast<uint16_t>(bits | (1u << cell));
    ++cell;
  }
  return bits;
}

std::array<uint16_t, kPieceCount> MakeFootprints() {
  const FootprintRow rows[] = {
      {"0000 0110 0000", {0, 1, 4, 14, 24}},
      {"1100 0110 0000", {2, 6, 7, 16, 40, 47}},
      {"0000 0110 0110", {3}},
      {"0100 0110 0100", {5, 9, 13, 15, 27, 36}},
      {"1100 0100 0000", {8}},
      {"1110 0110 0000", {10, 12}},
      {"1100 0000 0000", {11}},
      {"1000 0100 0000", {17}},
      {"0100 0100 0000", {18}},
      {"1100 1110 1100", {19, 55}},
      {"0100 1110 1110", {20}},
      {"1110 0111 0100", {21}},
      {"0100 1111 1110", {22}},
      {"1100 0110 1110", {23}},
      {"0000 0110 1100", {25}},
      {"1000 0110 0000", {26}},
      {"0110 0111 0110", {28}},
      {"1110 1111 1110", {29, 31, 33, 38, 43, 44, 46, 54}},
      {"0100 0110 1110", {30}},
      {"1110 0110 1110", {32, 42, 48}},
      {"1000 1111 1111", {34}},
      {"1100 1111 1000", {35}},
      {"1111 1110 1110", {37}},
      {"1110 1111 0000", {39}},
      {"1100 0110 1100", {41, 52}},
      {"1110 1110 1110", {45, 51}},
      {"0000 1110 1100", {49}},
      {"1100 1100 1100", {50}},
      {"0110 1111 1110", {53}},
  };
  std::array<uint16_t, kPieceCount> f{};
  for (const FootprintRow& r : rows)
    for (int piece : r.pieces) f[static_cast<size_t>(piece)] = ParseFootprint(r.cells);
  return f;
}

const std::array<uint16_t, kPieceCount> kFootprints = MakeFootprints();

bool ForbiddenClass(int cls) { return OneOf(cls, {10, 30, 333, 431, 40}); }

bool BadGround(int x, int y) {
  return ForbiddenClass(gTerId[x][y]) || IsRoughTerrain(x, y) || IsMudPaddyOrImpassable(x, y);
}

constexpr uint32_t kRoadFlags = HEX_PAVED_ROAD | HEX_ROAD | HEX_RAILWAY;
constexpr uint32_t kBuildingFlags = HEX_STONE_BUILDING | HEX_WOODEN_BUILDING;

// Multi-hex building cells carry a sight cost of 110 or more and are refused, while single houses
// (100) are not; a building flag passes only where gPaved holds a tile.
bool GoodSite(int x, int y) {
  const HexRecord& h = gBlock[x][y];
  if (gField[x][y] != -1 || gRiver[x][y] != -1) return false;
  if (h.sightCost > 109 || (h.flags & kRoadFlags)) return false;
  if ((h.flags & kBuildingFlags) && gPaved[x][y] == -1) return false;
  return !BadGround(x, y);
}

// Every hex of the 4 x 4 block round a multi-hex building is free of lines,
// buildings and the street lines. A block reaching off the map is no site.
bool GoodBlock(int x, int y) {
  for (int bx = x - 1; bx <= x + 2; ++bx)
    for (int by = y - 1; by <= y + 2; ++by) {
      if (!InMapInUse(bx, by)) return false;
      const HexRecord& h = gBlock[bx][by];
      if (gRoad[bx][by] != -1 || gPaved[bx][by] != -1 || gField[bx][by] != -1 || gRiver[bx][by] != -1) return false;
      // Hexes one before a tenth row or column are refused: with x = 18 the block spans columns
      // 17..20, and column 19 fails.
      if (bx % 10 == 9 || by % 10 == 9) return false;
      if (h.sightCost > 109 || (h.flags & (kBuildingFlags | HEX_RAILWAY))) return false;
      if (BadGround(bx, by)) return false;
    }
  return true;
}

// Scans the 7 x 7 square from (x - 2, y - 2) to (x + 4, y + 4).
bool RailwayNear(int x, int y) {
  for (int bx = x - 2; bx <= x + 4; ++bx)
    for (int by = y - 2; by <= y + 4; ++by)
      if (InMapInUse(bx, by) && (gBlock[bx][by].flags & HEX_RAILWAY)) return true;
  return false;
}

bool KindFits(int wanted, int piece) {
  const int kind = KindOfPiece(piece);
  if (wanted == 1) return kind != 2;
  return kind == wanted;
}

int16_t ShapeFileOf(int terrainClass) { return gTerrainClass[static_cast<size_t>(terrainClass)].shapeFile; }

void LayBuilding(int x, int y, int piece, int kind) {
  const bool wooden = kind == 2;
  // The anchor gets a shape file times 250 plus a frame: pieces 0..8 use their own number in the
  // wooden file, and the others use piece - 9 in the stone file. It is set first, so the loop's
  // kCovered write skips it.
  gPaved[x][y] = piece <= 8 ? static_cast<int16_t>(ShapeFileOf(kWoodenClass) * 250 + piece)
                            : static_cast<int16_t>(ShapeFileOf(kStoneClass) * 250 + piece - 9);
  gBlock[x][y].sightCost = 110;
  gRoad[x][y] = -1;
  const int rise = kind == 2 ? 10 : kind == 3 ? 11 : kind == 1 ? 13 : 12;
  const uint16_t cells = kFootprints[static_cast<size_t>(piece)];
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) {
      if (!(cells & (1u << (r * 4 + c)))) continue;
      const int cx = x + c, cy = y + r;
      if (!InMapInUse(cx, cy)) continue;
      HexRecord& h = gBlock[cx][cy];
      h.flags |= wooden ? HEX_WOODEN_BUILDING : HEX_STONE_BUILDING;
      const int more = RandomBelow(6);
      const int less = RandomBelow(6);
      h.obstacle = static_cast<int16_t>(h.obstacle + (wooden ? 15 : 20) + more - less);
      h.height = static_cast<int16_t>(h.height + rise);
      // Encodes the cell's place in the footprint: row 1, column 2 gives 122.
      h.sightCost = static_cast<int16_t>(110 + 10 * r + c);
      gRoad[cx][cy] = gField[cx][cy] = -1;
      if (gPaved[cx][cy] == -1) gPaved[cx][cy] = kCovered;
    }
}

void PlaceMultiHex(int x, int y, int kind) {
  if (RailwayNear(x, y)) return;
  // Placement mode 2 lays the building whatever the 4 x 4 block holds, but a railway nearby still
  // stops it.
  if (!GoodBlock(x, y) && gHousePlacementMode != 2) return;
  int piece;
  // A wooden piece (0..8) locked for a kind that is not wooden would lay a
  // wooden building where a stone one was asked for.
  const bool lockFits = kind == 2 || gLockedHouseType > 8;
  if (gLockedHouseType >= 0 && gLockedHouseType < kPieceCount && lockFits) {
    piece = gLockedHouseType;
  } else {
    do {
      piece = RandomBelow(kPieceCount);
      gLastHouseType = static_cast<int16_t>(piece);
    } while (!KindFits(kind, piece));
  }
  LayBuilding(x, y, piece, piece <= 8 ? 2 : kind);
  // Mode 0 paves a hex within one step of the anchor, along with that hex's six neighbours.
  if (gHousePlacementMode == 0) {
    const int dx = RandomBelow(3) - 1;
    const int dy = RandomBelow(3) - 1;
    const int16_t px = static_cast<int16_t>(x + dx), py = static_cast<int16_t>(y + dy);
    if (InPlayableArea(px, py)) PaveCityHex(px, py);
    for (int d = 0; d < 6; ++d) {
      int16_t nx, ny;
      StepHex(d, 1, px, py, &nx, &ny);
      if (InPlayableArea(nx, ny)) PaveCityHex(nx, ny);
    }
  }
}

void PlaceSingleHouse(int x, int y, int kind) {
  const bool stoneOnly = kind == kStoneHouseKind;
  int frame;
  if (kind == 8) frame = RandomBelow(30);
  else if (kind == 9) frame = 30 + RandomBelow(70);
  else if (stoneOnly) frame = RandomBelow(kStoneHouseFrames);
  else frame = RandomBelow(24);
  // gLastHouseType records the drawn frame even when the lock then replaces it.
  gLastHouseType = static_cast<int16_t>(frame);
  if (gLockedHouseType >= 0 && gLockedHouseType < 100 && (!stoneOnly || gLockedHouseType < kStoneHouseFrames))
    frame = gLockedHouseType;
  gPaved[x][y] = static_cast<int16_t>(ShapeFileOf(kHouseClass) * 250 + frame);
  HexRecord& h = gBlock[x][y];
  const int more = RandomBelow(4);
  const int less = RandomBelow(4);
  h.height = static_cast<int16_t>(h.height + 10 + more - less);
  h.sightCost = 100;
  gRoad[x][y] = gField[x][y] = -1;
  h.flags |= frame < kStoneHouseFrames ? HEX_STONE_BUILDING : HEX_WOODEN_BUILDING;
  gTerId[x][y] = kStoneClass;
}

uint8_t& SectorUse(int bx, int by) { return gSectorUse[bx * kSectorRows + by]; }

// Sets the sector holding (x, y) to 3, so (47, 23) marks sector (4, 2); a hex outside the sector
// table changes nothing.
void MarkCityBlock(int x, int y) {
  const int bx = x / 10, by = y / 10;
  if (x < 0 || y < 0 || bx >= kSectorColumns || by >= kSectorRows) return;
  SectorUse(bx, by) = 3;
}

}  // namespace

void PlaceHouse(int16_t x, int16_t y, int16_t kind) {
  if (!InMapInUse(x, y) || kind < 0) return;
  const HexRecord& h = gBlock[x][y];
  if (h.flags & HEX_RAILWAY) return;
  const bool onLine = (h.flags & kRoadFlags) || OneOf(gTerId[x][y], {40, 431}) || gPaved[x][y] != -1 ||
                      gRoad[x][y] != -1;
  // Outside the editor and the placement modes, single houses keep off roads, rail, classes 40 and
  // 431, and any gPaved or gRoad tile.
  if (onLine && kind >= 7 && !gEditorMode && !gHousePlacementMode) return;
  if (!GoodSite(x, y) && gHousePlacementMode != 2) return;
  // Mode 0 drops any locked house type, so the lock only holds in other modes.
  if (gHousePlacementMode == 0) gLockedHouseType = -1;
  if (kind <= 6) PlaceMultiHex(x, y, kind);
  else PlaceSingleHouse(x, y, kind);
}

void PaveCityHex(int16_t x, int16_t y) {
  if (!InMapInUse(x, y)) return;
  HexRecord& h = gBlock[x][y];
  if (gRiver[x][y] != -1 || (h.flags & kRoadFlags)) return;
  int cls = gPavingClass;
  if (gUrbanMap == 0 && (gJungle || gArid || gSavannah)) cls = 450;
  SetHexClass(x, y, cls);
  // The flags are replaced, not added to, so trees, buildings and other marks on the hex go, and
  // its height becomes 0.
  h.flags = HEX_CITY_PAVING;
  h.height = 0;
}

// Checks the square of side 2r + 3, skipping the outer ring and hexes outside the map in use; r =
// 15 gives 33 x 33. Any negative height fails it.
bool IsDryArea(int16_t x, int16_t y, int16_t r) {
  for (int hx = x - (r + 1); hx <= x + r + 1; ++hx)
    for (int hy = y - (r + 1); hy <= y + r + 1; ++hy) {
      if (hx < 1 || hy < 1 || hx > gMaxX - 2 || hy > gMaxY - 2 || !InMapInUse(hx, hy)) continue;
      if (gBlock[hx][hy].height < 0) return false;
    }
  return true;
}

void BuildCityGrid(int16_t x, int16_t y, int16_t size) {
  int k;
  // k is the multi-hex kind for houses between streets: a first draw of 9 or less gives 1,
  // otherwise a second draw of 32 or less gives 3, otherwise 2.
  if (RandomBelow(99) <= 9) k = 1;
  else if (RandomBelow(99) <= 32) k = 3;
  else k = 2;
  // Half the time a pending big city is used up here, turning this grid into kind 0 stone blocks
  // and dropping the second house pass.
  if (gBigCity > 0 && RandomBelow(99) < 50) {
    gBigCity = 0;
    k = 0;
  }
  const int16_t piece1026 = RoutePieceTile(1026);
  for (int j = x - size; j <= x + size; ++j)
    for (int l = y - size; l <= y + size; ++l) {
      const bool inside = InPlayableArea(j, l);
      if (inside) gCityArea[j][l] = 1;
      const bool rowStreet = l % 10 == 0, columnStreet = j % 10 == 0;
      // Hexes off the playable area, and hexes between streets, take only houses, and only on odd
      // rows.
      if (!inside || (!rowStreet && !columnStreet)) {
        if (inside && l % 2 != 0) PlaceHouse(static_cast<int16_t>(j), static_cast<int16_t>(l), static_cast<int16_t>(k));
        continue;
      }
      HexRecord& h = gBlock[j][l];
      // Streets over streams, water, rail or class 431 become bridges, only strictly inside the
      // square and where gPaved is empty. Row streets take piece 1026 and column streets take 1030
      // or 1031 by row parity. At a crossing the column piece goes into gRoad, and any other road
      // tile there moves to gField.
      if ((h.flags & (HEX_STREAM | HEX_WATER | HEX_RAILWAY)) || gTerId[j][l] == 431) {
        const bool strictlyInside = j > x - size && j < x + size && l > y - size && l < y + size;
        if (!strictlyInside || gPaved[j][l] != -1) continue;
        const int16_t columnPiece = RoutePieceTile(l % 2 == 0 ? 1030 : 1031);
        if (rowStreet) gPaved[j][l] = piece1026;
        if (columnStreet && !rowStreet) {
          gPaved[j][l] = columnPiece;
        } else if (columnStreet) {
          if (gRoad[j][l] != -1 && gRoad[j][l] != columnPiece) gField[j][l] = gRoad[j][l];
          gRoad[j][l] = columnPiece;
        }
        h.flags |= HEX_STONE_BRIDGE;
        continue;
      }
      for (uint32_t flag : {HEX_TREES, HEX_STONE_BUILDING, HEX_WOODEN_BUILDING}) {
        if (!(h.flags & flag)) continue;
        h.flags &= ~flag;
        h.obstacle = h.sightCost = 0;
        gRoad[j][l] = -1;
      }
      // 1012 at a crossing, 988 on a row street, and 1006 or 1007 on a column street by row
      // parity.
      const int piece = (rowStreet && columnStreet) ? 1012 : rowStreet ? 988 : (l % 2 == 0 ? 1006 : 1007);
      // FixRoadJunction runs with the old road in gField and the old paved tile in gRoad;
      // afterwards the road returns to gRoad and gField is emptied.
      const int16_t formerRoad = gRoad[j][l];
      gField[j][l] = formerRoad;
      gRoad[j][l] = gPaved[j][l];
      gPaved[j][l] = RoutePieceTile(piece);
      FixRoadJunction(static_cast<int16_t>(j), static_cast<int16_t>(l));
      gRoad[j][l] = formerRoad;
      gField[j][l] = -1;
      h.flags |= HEX_PAVED_ROAD;
      for (int d = 0; d < 6; ++d) {
        int16_t nx, ny;
        StepHex(d, 1, static_cast<int16_t>(j), static_cast<int16_t>(l), &nx, &ny);
        if (InPlayableArea(nx, ny) && RandomBelow(99) < 25) PaveCityHex(nx, ny);
      }
    }
  RetilePavedRoads();
  // With k of 0 there is no second pass; otherwise hexes with no road tile get a single house of
  // kind k + 7 (8, 9 or 10) on a draw below 15 of 99.
  if (k == 0) return;
  for (int j = x - size; j <= x + size; ++j)
    for (int l = y - size; l <= y + size; ++l)
      if (InPlayableArea(j, l) && gRoad[j][l] == -1 && RandomBelow(99) < 15)
        PlaceHouse(static_cast<int16_t>(j), static_cast<int16_t>(l), static_cast<int16_t>(k + 7));
}

// Below urbanisation 5 no city is built; each run builds urbanisation + 1 grids of half-size
// 15..19, and maps over 120 hexes get two runs, the first fully random.
void BuildCity(int16_t urbanisation) {
  if (urbanisation < 5) return;
  const int W = gMaxX, H = gMaxY;
  const int runs = (W > 120 || H > 120) ? 2 : 1;
  for (int run = 0; run < runs; ++run) {
    const bool allRandom = runs == 2 && run == 0;
    for (int i = 0; i <= urbanisation; ++i) {
      const int s = 15 + RandomBelow(5);
      int cx, cy;
      // The first three grids of a run that is not all random centre on objectives 0, 7 and 14,
      // with no check and no snapping.
      if (!allRandom && i <= 2) {
        const int objective = i * 7;
        cx = gScenario.objectiveX[objective];
        cy = gScenario.objectiveY[objective];
      } else {
        cx = cy = 0;
        for (int tries = 0; tries < 99; ++tries) {
          int px = RandomBelow(static_cast<int16_t>(W));
          int py = RandomBelow(static_cast<int16_t>(H));
          // Small cities lean towards the edges of the map.
          if (urbanisation < 6 && tries < 80) {
            // Each draw in the cascade moves the point to one edge: with H = 100, py becomes 78
            // and then snaps to 70.
            if (RandomBelow(99) < 25) px = 2;
            else if (RandomBelow(99) < 30) px = W - 3;
            else if (RandomBelow(99) < 35) py = 1;
            else if (RandomBelow(99) < 40) py = static_cast<int>(0.78 * H);
          }
          cx = px / 10 * 10, cy = py / 10 * 10;
          if (InMapInUse(cx, cy) && gPaved[cx][cy] != -1 &&
              IsDryArea(static_cast<int16_t>(cx), static_cast<int16_t>(cy), static_cast<int16_t>(s)))
            break;
        }
      }
      MarkCityBlock(cx, cy);
      BuildCityGrid(static_cast<int16_t>(cx), static_cast<int16_t>(cy), static_cast<int16_t>(s));
    }
  }
}

void BuildTown() {
  const int H = gMaxY;
  // n is drawn before the gGenUrban check, so the random sequence advances even when no town is
  // built. It is 4..5 grids without a preset, otherwise the preset plus 0..2.
  const int n = gPresetUrban <= 0 ? RandomBelow(2) + 4 : RandomBelow(3) + gPresetUrban;
  if (gGenUrban == 0) return;
  // The town grows round a random objective. When the town is built only
  // objective 0 is usually laid (the others are placed after the map is
  // made); an objective that is unset or off the map gives way to the next
  // one that lies on it, or to a random column when none does.
  const int drawn = RandomBelow(kObjectiveCount);
  int d = -1;
  for (int k = 0; k < kObjectiveCount && d < 0; ++k) {
    const int column = gScenario.objectiveX[(drawn + k) % kObjectiveCount];
    if (column != kObjectiveUnset && column < gMaxX) d = column;
  }
  if (d < 0) d = RandomBelow(static_cast<int16_t>(gMaxX));
  // When the first two missions match, or on a draw below 20 of 99, the column becomes 50 give or
  // take up to 24.
  if (gScenario.mission[0] == gScenario.mission[1] || RandomBelow(99) < 20) {
    const int more = RandomBelow(25);
    const int less = RandomBelow(25);
    d = 50 + more - less;
  }
  // e is H / 2 give or take up to H / 3 minus one: H = 90 puts it between 16 and 74.
  const int more = RandomBelow(static_cast<int16_t>(H / 3));
  const int less = RandomBelow(static_cast<int16_t>(H / 3));
  const int e = H / 2 + more - less;
  int row = -1;
  // The town stands on the first road found down the column, else up it.
  auto onRoad = [&](int r) {
    return InMapInUse(d, r) && (gBlock[d][r].flags & (HEX_ROAD | HEX_PAVED_ROAD));
  };
  for (int r = e; r <= H - 2 && row < 0; ++r)
    if (onRoad(r)) row = r;
  for (int r = e; r >= 1 && row < 0; --r)
    if (onRoad(r)) row = r;
  if (row < 0) row = e;
  for (int i = 0; i < n; ++i) {
    const int cx = d / 10 * 10, cy = row / 10 * 10;
    MarkCityBlock(cx, cy);
    BuildCityGrid(static_cast<int16_t>(cx), static_cast<int16_t>(cy), 12);
  }
}

void PlaceHouseClusters(int16_t urbanisation) {
  if (urbanisation <= 0) return;
  const int W = gMaxX, H = gMaxY;
  const int clusters = urbanisation * RollDie(6);
  for (int i = 0; i < clusters; ++i) {
    int cx, cy;
    if (i == 0 && urbanisation < 4) {
      cx = gScenario.objectiveX[0];
      cy = gScenario.objectiveY[0];
    } else {
      // A hex on a road outside the city squares, else the last one drawn.
      auto unsuitable = [&](int x, int y) {
        return !InMapInUse(x, y) || (gRoad[x][y] == -1 && gPaved[x][y] == -1) || gCityArea[x][y];
      };
      cx = 2 + RandomBelow(static_cast<int16_t>(W - 2));
      cy = 2 + RandomBelow(static_cast<int16_t>(H - 2));
      // Up to 250 redraws look for a road or paved hex outside every city square; failing that,
      // the last draw stands.
      for (int redraw = 0; redraw < 250 && unsuitable(cx, cy); ++redraw) {
        cx = 2 + RandomBelow(static_cast<int16_t>(W - 2));
        cy = 2 + RandomBelow(static_cast<int16_t>(H - 2));
      }
    }
    // Each hex of the 5 x 5 square clear of the two-hex border gets a kind 7 house when a draw
    // below 15 is under urbanisation + 1, which is 3 in 15 at urbanisation 2.
    for (int x = cx - 2; x <= cx + 2; ++x)
      for (int y = cy - 2; y <= cy + 2; ++y)
        if (x > 1 && x < W - 2 && y > 1 && y < H - 2 && RandomBelow(15) < urbanisation + 1)
          PlaceHouse(static_cast<int16_t>(x), static_cast<int16_t>(y), 7);
    if (!InMapInUse(cx, cy) || gPaved[cx][cy] == -1) continue;
    for (int x = cx - 1; x <= cx + 1; ++x)
      for (int y = cy - 1; y <= cy + 1; ++y)
        if (x > 1 && x < W - 2 && y > 1 && y < H - 2 && RandomBelow(5) < urbanisation + 1)
          PaveCityHex(static_cast<int16_t>(x), static_cast<int16_t>(y));
  }
}
