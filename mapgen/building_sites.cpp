#include "mapgen/building_sites.h"

#include <array>
#include <cstring>

#include "world/hexgeom.h"
#include "world/map_data.h"
#include "world/terrain_classes.h"

namespace {

constexpr int kPieceCount = 60;
constexpr int kSingleHousePiece = 59;
constexpr int kWoodenKind = 1, kStoneKind = 2;

// Cells of rows y, y+1 and y+2 as written, left to right ('1' covered).
constexpr uint16_t Footprint(const char (&cells)[15]) {
  uint16_t mask = 0;
  int cell = 0;
  for (char c : cells) {
    if (c != '0' && c != '1') continue;
    if (c == '1') mask = static_cast<uint16_t>(mask | (1u << cell));
    ++cell;
  }
  return mask;
}

struct FootprintRow {
  uint16_t cells;
  std::array<int8_t, 8> pieces;  // -1 ends the list
};

// These differ from the footprints the house placer flags in a few pieces;
// this table decides which hexes keep their building.
constexpr FootprintRow kFootprints[] = {
    {Footprint("0000 0110 0000"), {0, 1, 4, 12, 14, 24, -1, -1}},
    {Footprint("1100 0110 0000"), {2, 7, 40, 47, -1, -1, -1, -1}},
    {Footprint("0000 0110 0110"), {3, -1, -1, -1, -1, -1, -1, -1}},
    {Footprint("0100 0110 0100"), {5, 9, 13, 15, 27, 36, -1, -1}},
    {Footprint("1100 0111 0000"), {6, 21, -1, -1, -1, -1, -1, -1}},
    {Footprint("1100 0100 0000"), {8, 16, -1, -1, -1, -1, -1, -1}},
    {Footprint("1110 0110 0000"), {10, -1, -1, -1, -1, -1, -1, -1}},
    {Footprint("1100 0000 0000"), {11, -1, -1, -1, -1, -1, -1, -1}},
    {Footprint("0000 0110 1110"), {17, -1, -1, -1, -1, -1, -1, -1}},
    {Footprint("0100 0100 0000"), {18, -1, -1, -1, -1, -1, -1, -1}},
    {Footprint("1100 1110 0000"), {19, -1, -1, -1, -1, -1, -1, -1}},
    {Footprint("0100 1110 1110"), {20, -1, -1, -1, -1, -1, -1, -1}},
    {Footprint("0100 1111 1110"), {22, -1, -1, -1, -1, -1, -1, -1}},
    {Footprint("1100 1110 1100"), {23, 55, -1, -1, -1, -1, -1, -1}},
    {Footprint("0000 0110 1100"), {25, -1, -1, -1, -1, -1, -1, -1}},
    {Footprint("1000 0110 0000"), {26, -1, -1, -1, -1, -1, -1, -1}},
    {Footprint("0110 0111 0110"), {28, -1, -1, -1, -1, -1, -1, -1}},
    {Footprint("1110 1111 1110"), {29, 31, 33, 38, 43, 44, 46, 54}},
    {Footprint("0100 0110 1110"), {30, -1, -1, -1, -1, -1, -1, -1}},
    {Footprint("1110 0110 1110"), {32, 42, 48, -1, -1, -1, -1, -1}},
    {Footprint("1000 1111 1111"), {34, -1, -1, -1, -1, -1, -1, -1}},
    {Footprint("1100 1111 1000"), {35, -1, -1, -1, -1, -1, -1, -1}},
    {Footprint("1111 1110 1110"), {37, -1, -1, -1, -1, -1, -1, -1}},
    {Footprint("1110 1111 0000"), {39, -1, -1, -1, -1, -1, -1, -1}},
    {Footprint("1100 0110 1100"), {41, 52, -1, -1, -1, -1, -1, -1}},
    {Footprint("1110 1110 1110"), {45, 51, -1, -1, -1, -1, -1, -1}},
    {Footprint("0000 1110 1100"), {49, -1, -1, -1, -1, -1, -1, -1}},
    {Footprint("1100 1100 1100"), {50, -1, -1, -1, -1, -1, -1, -1}},
    {Footprint("0110 1111 1110"), {53, -1, -1, -1, -1, -1, -1, -1}},
    {Footprint("1000 0000 0000"), {56, 57, 58, 59, -1, -1, -1, -1}},
};

constexpr std::array<uint16_t, kPieceCount> BuildPieceTable() {
  std::array<uint16_t, kPieceCount> table{};
  for (const FootprintRow& row : kFootprints)
    for (int8_t piece : row.pieces)
      if (piece >= 0) table[static_cast<size_t>(piece)] = row.cells;
  return table;
}

constexpr std::array<uint16_t, kPieceCount> kPieceFootprint = BuildPieceTable();

constexpr bool EveryPieceHasAFootprint() {
  for (uint16_t cells : kPieceFootprint)
    if (cells == 0) return false;
  return true;
}
static_assert(EveryPieceHasAFootprint());

// 0 free, else the kind of the first piece that covered the hex. Kept
// between calls, not taken from the pool each time: the lake brush runs this
// pass once per hex it floods, and the map edit screen after every edit.
// Laid out like the map layers, so that the column-by-column scans read it
// in order.
int16_t gSiteGrid[kMapColumns][kMapRows];

int16_t& SiteCell(int x, int y) { return gSiteGrid[x][y]; }

// Piece number and kind of a building tile; false for any other tile.
bool BuildingPiece(int16_t tile, int* piece, int* kind) {
  if (tile < 0) return false;
  const int file = tile / 250, frame = tile % 250;
  if (file == gTerrainClass[45].shapeFile) {
    *piece = frame;
    *kind = kWoodenKind;
  } else if (file == gTerrainClass[46].shapeFile) {
    *piece = frame + 9;
    *kind = kStoneKind;
  } else if (file == gTerrainClass[51].shapeFile) {
    *piece = kSingleHousePiece;
    *kind = frame <= 11 ? kWoodenKind : kStoneKind;
  } else {
    return false;
  }
  return true;
}

// The hex that footprint cell c of a piece whose tile stands at (x, y)
// covers.
void CellHex(int x, int y, int c, int* cx, int* cy) {
  const int row = c / 4;
  *cx = x + c % 4;
  *cy = y + row;
  if (row == 1 && y % 2 == 0) --*cx;
}

void MarkPiece(int x, int y, int piece, int kind) {
  const uint16_t cells = BuildingPieceFootprint(piece);
  for (int c = 0; c < 12; ++c) {
    if (!(cells & (1u << c))) continue;
    int cx, cy;
    CellHex(x, y, c, &cx, &cy);
    if (!OnPlayableMap(cx, cy)) continue;
    int16_t& cell = SiteCell(cx, cy);
    if (cell == 0) cell = static_cast<int16_t>(kind);
  }
}

// The hex takes the mean height of its on-map neighbours that are not
// covered or are already levelled, then counts as levelled itself.
void LevelHex(int x, int y) {
  int16_t sum = 0;
  int count = 0;
  for (int d = 0; d < 6; ++d) {
    int16_t nx, ny;
    StepHex(d, 1, static_cast<int16_t>(x), static_cast<int16_t>(y), &nx, &ny);
    if (!OnPlayableMap(nx, ny) || (nx == x && ny == y) || SiteCell(nx, ny) != 0) continue;
    sum = static_cast<int16_t>(sum + gBlock[nx][ny].height);
    ++count;
  }
  gBlock[x][y].height = static_cast<int16_t>(count ? sum / count : 0);
  SiteCell(x, y) = 0;
}

}  // namespace

uint16_t BuildingPieceFootprint(int piece) {
  return piece >= 0 && piece < kPieceCount ? kPieceFootprint[static_cast<size_t>(piece)] : 0;
}

int BuildingPieceAt(int x, int y) {
  if (!InMapStorage(x, y)) return -1;
  for (int tx = x - 4; tx <= x + 1; ++tx)
    for (int ty = y - 2; ty <= y; ++ty) {
      int piece, kind;
      if (!InMapStorage(tx, ty) || !BuildingPiece(gPaved[tx][ty], &piece, &kind) || piece >= kPieceCount) continue;
      const uint16_t cells = BuildingPieceFootprint(piece);
      for (int c = 0; c < 12; ++c) {
        if (!(cells & (1u << c))) continue;
        int cx, cy;
        CellHex(tx, ty, c, &cx, &cy);
        if (cx == x && cy == y) return piece;
      }
    }
  return -1;
}

void LevelLargeBuildingSites() {
  std::memset(gSiteGrid, 0, sizeof gSiteGrid);
  const int maxX = MapColumnsInUse(), maxY = MapRowsInUse();
  for (int x = 0; x < maxX; ++x)
    for (int y = 0; y < maxY; ++y) {
      int piece, kind;
      if (BuildingPiece(gPaved[x][y], &piece, &kind) && piece < kPieceCount) MarkPiece(x, y, piece, kind);
    }

  // The building flags no piece stands for (the house placer flags cells
  // of footprints of its own, and rough ground holds no building) go first,
  // each such hex levelled: the buildings' hexes, levelled after them, then
  // read their neighbours' final heights, and a second run over the map
  // this leaves (a map loaded again) changes nothing. Rough ground under a
  // piece stays out of its neighbours' means, as it does when unflagged.
  constexpr uint32_t kBuilding = HEX_WOODEN_BUILDING | HEX_STONE_BUILDING;
  for (int x = 0; x < maxX; ++x)
    for (int y = 0; y < maxY; ++y) {
      HexRecord& h = gBlock[x][y];
      const int16_t kind = SiteCell(x, y);
      if ((kind > 0 && !(h.flags & HEX_ROUGH)) || !(h.flags & kBuilding)) continue;
      h.flags &= ~kBuilding;
      h.obstacle = 0;
      LevelHex(x, y);
      SiteCell(x, y) = kind;
    }
  for (int x = 0; x < maxX; ++x)
    for (int y = 0; y < maxY; ++y) {
      HexRecord& h = gBlock[x][y];
      const int kind = SiteCell(x, y);
      if (kind <= 0 || (h.flags & HEX_ROUGH)) continue;
      if (!(h.flags & kBuilding)) {
        h.flags |= kind == kWoodenKind ? HEX_WOODEN_BUILDING : HEX_STONE_BUILDING;
        h.obstacle = kind == kWoodenKind ? 15 : 20;
        h.sightCost = 110;
      }
      LevelHex(x, y);
      // Nothing later in the scan changes this hex's flags, so a hex with
      // both buildings can be settled now.
      if ((h.flags & kBuilding) == kBuilding) h.flags &= ~HEX_WOODEN_BUILDING;
    }
}
