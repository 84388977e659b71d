#include "ui/map_draw.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "world/class_tables.h"
#include "world/map_objects.h"
#include "ui/map_view.h"
#include "ui/panes.h"
#include "world/preferences.h"
#include "world/random.h"
#include "ui/waits.h"
#include "runtime/memory_pool.h"
#include "runtime/resource_cache.h"
#include "runtime/resources.h"
#include "world/battle_state.h"
#include "world/scenario.h"
#include "runtime/settings.h"
#include "ui/text.h"
#include "ui/toolkit.h"
#include "world/units.h"
#include "world/terrain_classes.h"
#include "ui/map_resources.h"

uint8_t gShowMapLabels = 1;
uint8_t gSmokeDisplay;

const int8_t gObjectDirectionFrame[6] = {1, 2, 2, 1, 0, 0};
const uint8_t gObjectDirectionMirror[6] = {0, 0, 1, 1, 1, 0};
const int8_t gTileShadowOffset[6][2] = {{0, 1}, {0, 2}, {-1, 4}, {-2, 7}, {-2, 8}, {-3, 12}};
const int8_t gUnitShadowOffset[6][2] = {{0, 0}, {0, 0}, {0, 1}, {-1, 2}, {-1, 2}, {-2, 3}};

namespace {

constexpr int kAircraftMoveKind = 7;
constexpr int kReferencePointSprite = 1805;

struct Cell {
  int16_t col, row;  // view cell
  int16_t x, y;      // hex
  int16_t px, py;    // pixel of the cell's top-left in the pane
};

// The view cells with a hex, one cell of margin round the view, column by
// column. Every pass walks them, so they are kept until the view moves: the
// list depends only on the view's position and size, the zoom and the map's
// size.
Cell gCells[(kMapColumns + 3) * (kMapRows + 3)];
int gCellCount;

struct CellKey {
  int left, top, cols, rows, maxX, maxY, zoom;
  bool operator==(const CellKey&) const = default;
};
CellKey gCellKey;
bool gCellsValid = false;

int ZoomIndex() { return gZoom >= 0 && gZoom < kZoomLevels ? gZoom : 4; }

void CollectCells() {
  const CellKey key{gViewLeft, gViewTop, gViewCols, gViewRows, gMaxX, gMaxY, ZoomIndex()};
  if (gCellsValid && key == gCellKey) return;
  gCellKey = key;
  gCellsValid = true;
  gCellCount = 0;
  for (int col = -1; col <= gViewCols + 1; ++col) {
    for (int row = -1; row <= gViewRows + 1; ++row) {
      int x, y, px, py;
      if (!ViewCellInfo(col, row, &x, &y, &px, &py)) continue;
      if (gCellCount >= static_cast<int>(sizeof gCells / sizeof gCells[0])) return;
      gCells[gCellCount++] = Cell{static_cast<int16_t>(col), static_cast<int16_t>(row),
                                  static_cast<int16_t>(x), static_cast<int16_t>(y),
                                  static_cast<int16_t>(px), static_cast<int16_t>(py)};
    }
  }
}

// The edge pass draws the cells priority by priority, each priority in cell
// order: the indexes of the cells with edge tiles sorted (stably) by their
// class's level.
constexpr int kEdgePriorities = 16;
int gEdgeOrder[sizeof gCells / sizeof gCells[0]];
int gEdgeStart[kEdgePriorities + 1];

void SortCellsByEdgePriority() {
  static int level[sizeof gCells / sizeof gCells[0]];
  int count[kEdgePriorities] = {};
  for (int i = 0; i < gCellCount; ++i) {
    const Cell& c = gCells[i];
    // A hex without edge tiles draws nothing at any priority.
    const int id = gEdge[c.x][c.y].count != 0 ? gTerId[c.x][c.y] : -1;
    level[i] = IsTerrainClass(id) ? gTerrainClass[id].level : -1;
    if (level[i] >= 0 && level[i] < kEdgePriorities) ++count[level[i]];
  }
  gEdgeStart[0] = 0;
  for (int p = 0; p < kEdgePriorities; ++p) gEdgeStart[p + 1] = gEdgeStart[p] + count[p];
  int next[kEdgePriorities];
  std::copy(gEdgeStart, gEdgeStart + kEdgePriorities, next);
  for (int i = 0; i < gCellCount; ++i)
    if (level[i] >= 0 && level[i] < kEdgePriorities) gEdgeOrder[next[level[i]]++] = i;
}

const VfxPane* MapPane() {
  const int pane = gMapPaneIndex >= 0 && gMapPaneIndex < 30 ? gMapPaneIndex : 0;
  return gPane[pane];
}

bool HexSelected(const Cell& c, uint32_t mask) {
  if (mask == kEveryHex) return true;
  return static_cast<int32_t>(gBlock[c.x][c.y].flags & mask) > 0;
}

// The tile file of the current zoom: the cached shape straight from the
// table, TerrainTileShape (which may build it) only when it is missing.
const void* TileFileShape(int file) {
  if (file >= 0 && file < kTerrainTiles) {
    if (const void* shape = gTerrainCells[ZoomIndex()][file]) return shape;
  }
  return TerrainTileShape(file);
}

// A frame known to exist; pane and shape are not null.
void DrawTileFrame(const VfxPane* pane, const void* shape, int frame, int x, int y, bool translate) {
  if (translate)
    VfxDrawShapeTranslated(pane, shape, frame, x, y);
  else
    VfxDrawShape(pane, shape, frame, x, y);
}

// One tile at the cell: translated through the selected table when the hex
// is marked (or always, for shadows).
void DrawTile(const VfxPane* pane, int code, int x, int y, bool translate) {
  if (code < 0) return;
  const void* shape = TileFileShape(code / 250);
  const int frame = code % 250;
  if (!shape || frame >= VfxShapeFrameCount(shape)) return;
  DrawTileFrame(pane, shape, frame, x, y, translate);
}

bool VisibleTo(const MapObject& o, int side) { return o.x != -1 && (!o.hidden || o.side == side); }

bool OnMap(const MapObject& o) { return o.x != -1; }

int MoveKind(int unit) { return gClassMoveKind[gUnit[unit].unitClass]; }

int UnitLimit() { return gUnitCount < kMaxUnits ? gUnitCount : kMaxUnits; }

// The view cell of an object's hex; false when it lies well outside the view
// (the library would clip it anyway).
bool ObjectCell(const MapObject& o, int* col, int* row) {
  *col = o.x - gViewLeft;
  *row = o.y - gViewTop;
  return *col >= -2 && *col <= gViewCols + 2 && *row >= -2 && *row <= gViewRows + 2;
}

// A stack of n units spreads down the hex; the spread is the outline's
// right-side x plus one.
int StackY(int stackPos, int stackCount) {
  const int n = stackCount < 1 ? 1 : stackCount;
  const int p = stackPos < 0 ? 0 : stackPos;
  return (CurrentViewGeometry().column + 1) * (p + 1) / (n + 1);
}

void DrawUnitSpriteAt(int col, int row, int sprite, int facing, int stackPos, int stackCount, int dx,
                      int dy, int flag) {
  if (sprite < 0) return;
  const void* shape = IconShape((sprite + 1) / 100);
  const int frame = (sprite + 1) % 100;
  const VfxPane* pane = MapPane();
  if (!shape || !pane || frame >= VfxShapeFrameCount(shape)) return;
  int px, py;
  ViewCellToPixel(col, row, &px, &py);
  const int x = px + CurrentViewGeometry().centre + dx;
  const int y = py + StackY(stackPos, stackCount) + dy;
  int xScale = gZoomScale;
  int rotation = facing;
  if (facing > 90 && facing < 270) {
    xScale = -xScale;
    rotation = facing + 180;
  }
  VfxDrawShapeTransformed(pane, shape, frame, x, y, nullptr, rotation * 10, xScale, gZoomScale, flag);
}

void DrawBothObjectSprites(int col, int row, const MapObject& o, int stackPos, int stackCount) {
  DrawObjectSprite(col, row, o.icon, o.facing, stackPos, stackCount);
  DrawObjectSprite(col, row, o.turretIcon, o.turretFacing, stackPos, stackCount);
}

void DrawObjectRange(int first, int last, int side, bool revealAll) {
  for (int n = first; n <= last; ++n) {
    const MapObject& o = gLoc[n];
    if (!(revealAll ? OnMap(o) : VisibleTo(o, side))) continue;
    int col, row;
    if (ObjectCell(o, &col, &row)) DrawBothObjectSprites(col, row, o, 0, 1);
  }
}

void DrawUnitPair(int unit, int side, bool shadow) {
  const MapObject& o = gLoc[unit];
  int col, row;
  if (!VisibleTo(o, side) || !ObjectCell(o, &col, &row)) return;
  const UnitRecord& u = gUnit[unit];
  if (shadow) {
    const int8_t* off = gUnitShadowOffset[ZoomIndex()];
    DrawShadowSprite(col, row, o.icon, u.hullBearing, o.stackPosition, StackCount(o), off[0], off[1]);
    DrawShadowSprite(col, row, o.turretIcon, u.turretBearing, o.stackPosition, StackCount(o), off[0],
                     off[1]);
  } else {
    DrawUnitSprite(col, row, o.icon, u.hullBearing, o.stackPosition, StackCount(o));
    DrawUnitSprite(col, row, o.turretIcon, u.turretBearing, o.stackPosition, StackCount(o));
  }
}

}  // namespace

const void* TerrainTileShape(int file) {
  if (file < 0 || file >= kTerrainTiles) return nullptr;
  const int zoom = ZoomIndex();
  if (gTerrainCells[zoom][file]) return gTerrainCells[zoom][file];
  if (!BuildTerrainShape(file)) return nullptr;
  return gTerrainCells[zoom][file];
}

const void* IconShape(int file) {
  if (file < 0 || file >= kIconFiles) return nullptr;
  if (!gIconCells[file] && !AdhFetch(gIconGroup, file)) return nullptr;
  return gIconCells[file];
}

void DrawTerrainLayer(const TileLayer& layer, uint32_t flagMask) {
  const VfxPane* pane = MapPane();
  if (!pane) return;
  CollectCells();
  // Most layers are empty on most hexes: the layer is read before the hex
  // record.
  for (int i = 0; i < gCellCount; ++i) {
    const Cell& c = gCells[i];
    const int code = layer[c.x][c.y];
    if (code < 0 || !HexSelected(c, flagMask)) continue;
    DrawTile(pane, code, c.px, c.py, gBlock[c.x][c.y].mark != 0);
  }
}

void DrawEdgeOverlayLayer() {
  const VfxPane* pane = MapPane();
  if (!pane) return;
  CollectCells();
  SortCellsByEdgePriority();
  for (int n = 0; n < gEdgeStart[kEdgePriorities]; ++n) {
    const Cell& c = gCells[gEdgeOrder[n]];
    const EdgeRecord& e = gEdge[c.x][c.y];
    // The count comes with a loaded map.
    const int count = e.count < kEdgeTilesPerHex ? e.count : kEdgeTilesPerHex;
    if (count == 0) continue;
    const bool marked = gBlock[c.x][c.y].mark != 0;
    for (int k = 0; k < count; ++k) {
      const int code = e.tiles[k];
      if (code < 0) continue;
      const void* shape = TileFileShape(code / 250);
      if (!shape || code % 250 >= VfxShapeFrameCount(shape)) break;
      DrawTileFrame(pane, shape, code % 250, c.px, c.py, marked);
    }
  }
}

void DrawShadowLayer(const TileLayer& layer, uint32_t flagMask) {
  const VfxPane* pane = MapPane();
  if (!pane) return;
  const int8_t* off = gTileShadowOffset[ZoomIndex()];
  CollectCells();
  for (int i = 0; i < gCellCount; ++i) {
    const Cell& c = gCells[i];
    const int code = layer[c.x][c.y];
    if (code >= 0 && HexSelected(c, flagMask)) DrawTile(pane, code, c.px + off[0], c.py + off[1], true);
  }
}

void DrawUnitShadows(int side) {
  for (int u = 0; u < UnitLimit(); ++u)
    if (MoveKind(u) < kAircraftMoveKind) DrawUnitPair(u, side, true);
}

void DrawAircraftShadows(int side) {
  for (int u = 0; u < UnitLimit(); ++u) {
    const MapObject& o = gLoc[u];
    if (MoveKind(u) != kAircraftMoveKind || !VisibleTo(o, side)) continue;
    if (o.altitude <= 0 || gUnit[u].status >= STATUS_DESTROYED || !InMapStorage(o.x, o.y)) continue;
    int col, row;
    if (!ObjectCell(o, &col, &row)) continue;
    const int dx = gZoom * -o.altitude / 20 - 1;
    const int dy = (o.altitude - gBlock[o.x][o.y].height) * gZoom / 8 + 1;
    DrawShadowSprite(col, row, o.icon, gUnit[u].hullBearing, 0, 1, dx, dy);
    DrawShadowSprite(col, row, o.turretIcon, gUnit[u].turretBearing, 0, 1, dx, dy);
  }
}

void DrawMapObjects(int side) {
  DrawObjectRange(LOC_MINE_MARKS, kMapObjectCount - 1, side, gRevealAll != 0);
  DrawObjectRange(LOC_WORKS, LOC_TARGET_MARKS - 1, side, false);
  if (gPref[PREF_OBJ_FLAGS]) DrawObjectRange(LOC_OBJECTIVES, LOC_WORKS - 1, side, false);
}

void DrawUnitLayer(int side) {
  const int units = UnitLimit();
  for (int u = 0; u < units; ++u)
    if (MoveKind(u) < kAircraftMoveKind) DrawUnitPair(u, side, false);
  for (int u = 0; u < units; ++u) {
    const MapObject& wreck = gLoc[LOC_WRECKS + u];
    int col, row;
    if (!OnMap(wreck) || !ObjectCell(wreck, &col, &row)) continue;
    DrawBothObjectSprites(col, row, wreck, gLoc[u].stackPosition, StackCount(gLoc[u]));
  }
  DrawObjectRange(LOC_TARGET_MARKS, LOC_UNIT_FLAGS - 1, side, false);
  if (side == 0 || side == 1) {
    for (int k = 0; k < kPriorityPoints; ++k) {
      const PriorityPoint& p = gPri[side][k];
      if (!p.used || !p.shown) continue;
      DrawObjectSprite(p.x - gViewLeft, p.y - gViewTop, kReferencePointSprite + k, 0, 0, 1);
    }
  }
  if (gPref[PREF_ID_TAG]) {
    for (int u = 0; u < kMaxUnits; ++u) {
      const MapObject& flag = gLoc[LOC_UNIT_FLAGS + u];
      int col, row;
      if (!VisibleTo(flag, side) || gUnit[u].status > STATUS_ROUTED || !ObjectCell(flag, &col, &row))
        continue;
      DrawBothObjectSprites(col, row, flag, 0, 1);
    }
  }
}

void DrawAircraftLayer(int side) {
  for (int u = 0; u < UnitLimit(); ++u) {
    const MapObject& o = gLoc[u];
    int col, row;
    if (MoveKind(u) != kAircraftMoveKind || !VisibleTo(o, side) || !ObjectCell(o, &col, &row)) continue;
    DrawUnitSprite(col, row, o.icon, gUnit[u].hullBearing, 0, 1);
    DrawUnitSprite(col, row, o.turretIcon, gUnit[u].turretBearing, 0, 1);
  }
}

void DrawMapLabels() {
  if (!gShowMapLabels || !gPane[0]) return;
  const uint8_t ink = gTextColours[0][9];
  const uint8_t entry0 = gTextColours[0][0];
  const int16_t background = gTextBackground;
  const int pane = gCurrentPane;
  const void* font = gFont;
  gTextColours[0][9] = gScenario.season == 2 ? 14 : 10;
  gTextColours[0][0] = 0;
  gTextBackground = -1;
  if (gFont2) SetFont(gFont2);
  gCurrentPane = 0;
  const int maxX = gMaxX < kMapColumns ? gMaxX : kMapColumns;
  const int maxY = gMaxY < kMapRows ? gMaxY : kMapRows;
  for (int x = gViewLeft < 0 ? 0 : gViewLeft; x < maxX; ++x) {
    for (int y = gViewTop < 0 ? 0 : gViewTop; y < maxY; ++y) {
      const char* text = MapLabelText(gBlock[x][y].label);
      if (!text) continue;
      int cx, cy;
      ViewCellCentre(x - gViewLeft, y - gViewTop, &cx, &cy);
      PrintCentred(cx, cy, cx, cy, "%.*s", kMapTextLength - 1, text);
    }
  }
  gTextColours[0][9] = ink;
  gTextColours[0][0] = entry0;
  gTextBackground = background;
  gCurrentPane = pane;
  SetFont(font);
}

void DrawGridOverlay() {
  const VfxPane* pane = MapPane();
  if (!pane || !gPref[PREF_HEX_SIDE] || gZoom == 0) return;
  const uint8_t(*outline)[4] = gHexOutline[ZoomIndex()];
  CollectCells();
  for (int i = 0; i < gCellCount; ++i) {
    const Cell& c = gCells[i];
    for (int s = 0; s < 6; ++s)
      VfxDrawLine(pane, c.px + outline[s][0], c.py + outline[s][1], c.px + outline[s][2],
                  c.py + outline[s][3], 0, 0);
  }
}

void DrawObjectSprite(int col, int row, int sprite, int direction, int stackPos, int stackCount) {
  if (sprite < 0) return;
  const void* shape = IconShape(sprite / 100);
  const VfxPane* pane = MapPane();
  if (!shape || !pane) return;
  // Direction indexes come with saved objects.
  const bool known = direction >= 0 && direction < 6;
  const int frame = sprite % 100 + (known ? gObjectDirectionFrame[direction] : 0);
  if (frame >= VfxShapeFrameCount(shape)) return;
  const bool mirror = known && gObjectDirectionMirror[direction];
  int px, py;
  ViewCellToPixel(col, row, &px, &py);
  VfxDrawShapeTransformed(pane, shape, frame, px + CurrentViewGeometry().centre,
                          py + StackY(stackPos, stackCount), nullptr, 0,
                          mirror ? -gZoomScale : gZoomScale, gZoomScale, 0);
}

void DrawUnitSprite(int col, int row, int sprite, int facing, int stackPos, int stackCount) {
  DrawUnitSpriteAt(col, row, sprite, facing, stackPos, stackCount, 0, 0, 0);
}

void DrawShadowSprite(int col, int row, int sprite, int facing, int stackPos, int stackCount, int dx,
                      int dy) {
  DrawUnitSpriteAt(col, row, sprite, facing, stackPos, stackCount, dx, dy, 1);
}

void DrawMapLayers(int side) {
  constexpr uint32_t kStream = HEX_STREAM, kSwamp = HEX_SWAMP, kWater = HEX_WATER;
  VfxSelectColourTable(gShadeColours);
  DrawTerrainLayer(gTerrain, kEveryHex);
  DrawEdgeOverlayLayer();
  DrawTerrainLayer(gRiver, kEveryHex);

  VfxSelectColourTable(gShadowColours);
  DrawShadowLayer(gPaved, kStream | HEX_STONE_BRIDGE | kSwamp | kWater);
  DrawShadowLayer(gRoad, kStream | HEX_WOOD_BRIDGE | kSwamp | kWater);
  // The roads themselves, drawn as tiles under the shade table (which only
  // a marked hex takes), not as shadows: drawn as shadows every secondary
  // road came out in the shade colours, and a crossing piece kept in the
  // field layer (drawn plainly) stood out in another colour.
  VfxSelectColourTable(gShadeColours);
  DrawTerrainLayer(gRoad, HEX_SLOPE | kStream | HEX_ROAD | HEX_STONE_BRIDGE | kWater | HEX_RAILWAY |
                              HEX_TRAMLINE);
  DrawTerrainLayer(gPaved, HEX_SLOPE | kStream | HEX_PAVED_ROAD | HEX_STONE_BRIDGE | kSwamp | kWater);
  VfxSelectColourTable(gShadowColours);
  DrawShadowLayer(gField, HEX_TREES);
  DrawShadowLayer(gPaved, HEX_STONE_BUILDING | HEX_WOODEN_BUILDING);
  DrawUnitShadows(side);
  VfxSelectColourTable(gShadeColours);

  DrawTerrainLayer(gField, kEveryHex);
  DrawTerrainLayer(gRoad, HEX_TREES);
  DrawTerrainLayer(gPaved, kEveryHex);
  DrawGridOverlay();
  DrawMapObjects(side);
  DrawUnitLayer(side);
  DrawAircraftShadows(side);
  DrawAircraftLayer(side);
  DrawMapLabels();
  if (gSmokeDisplay == 1) DrawTerrainLayer(gSmoke, kEveryHex);
}

namespace {

// The map as last drawn, kept so that the next redraw draws again only what
// changed. The whole map is cut into square tiles of its own pixels (so
// that a tile stays the same piece of map when the view moves); each tile
// has a digest of every draw that touches it, in order: what it draws (the
// shape where it lies in memory, the colours of the table it goes
// through) and where. A tile whose digest is the one it had, and that was
// in view then, is copied from the image kept; the others are wiped and
// drawn again, each draw cut to them, which writes the very pixels the
// whole draw writes there.
constexpr int kTileShift = 5;
constexpr uint64_t kEmptyTile = 0x6A09E667F3BCC908ull;

struct MapImage {
  bool valid = false;
  int zoom = -1;
  int64_t x0 = 0, y0 = 0;  // the whole-map pixel at the image's top-left
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
  int64_t tileX0 = 0, tileY0 = 0;
  int tilesX = 0, tilesY = 0;
  std::vector<uint64_t> digests;

  bool Holds(int64_t x0, int64_t y0, int64_t x1, int64_t y1) const {
    return x0 >= this->x0 && y0 >= this->y0 && x1 < this->x0 + width && y1 < this->y0 + height;
  }
  // The digest the tile had, and whether it had one.
  bool DigestOf(int64_t tx, int64_t ty, uint64_t* digest) const {
    if (tx < tileX0 || ty < tileY0 || tx >= tileX0 + tilesX || ty >= tileY0 + tilesY) return false;
    *digest = digests[static_cast<size_t>((ty - tileY0) * tilesX + (tx - tileX0))];
    return true;
  }
};

MapImage gShown, gNext;
std::vector<VfxDraw> gKept;
// The pool's count of blocks freed, and the graphics library's count of
// contents forgotten, at the last redraw: the same pointers hold the same
// shapes while both stand.
uint32_t gFreesSeen = 0;
uint64_t gForgottenSeen = 0;
std::vector<uint8_t> gTileDirty;
// Tiles drawn together: columns firstTile..lastTile of rows topRow..bottomRow,
// in the window's pixels x0..x1, y0..y1.
struct TileBox {
  int firstTile, lastTile, topRow, bottomRow;
  int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
};
std::vector<TileBox> gBoxes;
std::vector<int> gTileBox;   // the box of each tile, -1 for none
std::vector<int> gBoxDrawn;  // the last draw drawn in each box

int64_t TileOf(int64_t mapPixel) { return mapPixel >> kTileShift; }
MapDrawFigures gFigures;

uint64_t MixDigest(uint64_t h, uint64_t v) {
  h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  return h * 0xFF51AFD7ED558CCDull;
}

// Wipes the map pane and runs every pass, drawing as it goes; nothing kept.
void DrawMapWhole(const VfxPane* pane, int side) {
  gShown.valid = false;
  VfxWipePane(pane, 0);
  DrawMapLayers(side);
  ++gFigures.wholeRedraws;
}

// Copies the window's box to or from the image kept, which holds it;
// window pixel + (toMapX, toMapY) is the whole map's pixel.
void CopyBox(uint8_t* window, int windowWidth, int64_t toMapX, int64_t toMapY, int x0, int y0, int x1, int y1,
             bool toWindow) {
  for (int y = y0; y <= y1; ++y) {
    uint8_t* shown = &gShown.pixels[static_cast<size_t>(y + toMapY - gShown.y0) * static_cast<size_t>(gShown.width) +
                                    static_cast<size_t>(x0 + toMapX - gShown.x0)];
    uint8_t* drawn = window + static_cast<size_t>(y) * static_cast<size_t>(windowWidth) + x0;
    std::memcpy(toWindow ? drawn : shown, toWindow ? shown : drawn, static_cast<size_t>(x1 - x0 + 1));
  }
}

}  // namespace

void DrawMap(int side) {
  const VfxPane* pane = MapPane();
  if (!pane) return;
  ++gFigures.redraws;
  int windowWidth = 0, windowHeight = 0;
  uint8_t* window = VfxWindowPixels(pane->window, &windowWidth, &windowHeight);
  const int left = std::max(pane->x0, 0), top = std::max(pane->y0, 0);
  const int right = std::min(pane->x1, windowWidth - 1), bottom = std::min(pane->y1, windowHeight - 1);
  // At the smallest zoom a hex is a few pixels; at the next, most draws are
  // the grid's short lines, which cost about as much to keep as to draw:
  // keeping them would make a redraw that draws everything half as dear
  // again and save little on the next. Both are drawn whole.
  if (!window || left > right || top > bottom || ZoomIndex() <= 1) return DrawMapWhole(pane, side);

  // The view on the whole map: window pixel + (toMapX, toMapY) is the whole
  // map's pixel.
  const ViewGeometry g = CurrentViewGeometry();
  const int64_t toMapX = static_cast<int64_t>(gViewLeft) * g.column - pane->x0;
  const int64_t toMapY = static_cast<int64_t>(gViewTop) * g.row - pane->y0;
  MapImage& next = gNext;
  next.zoom = ZoomIndex();
  next.x0 = left + toMapX;
  next.y0 = top + toMapY;
  next.width = right - left + 1;
  next.height = bottom - top + 1;
  next.tileX0 = TileOf(next.x0);
  next.tileY0 = TileOf(next.y0);
  next.tilesX = static_cast<int>(TileOf(next.x0 + next.width - 1) - next.tileX0 + 1);
  next.tilesY = static_cast<int>(TileOf(next.y0 + next.height - 1) - next.tileY0 + 1);
  const size_t tiles = static_cast<size_t>(next.tilesX) * static_cast<size_t>(next.tilesY);

  // A block freed since the last redraw may have held a shape drawn then,
  // and may hold another now.
  const uint32_t frees = PoolFrees();
  if (frees != gFreesSeen) VfxForgetContents();
  gFreesSeen = frees;
  const bool freed = VfxContentsForgotten() != gForgottenSeen;
  gForgottenSeen = VfxContentsForgotten();
  // Nothing of the image kept can serve: the map is drawn at once, its draws
  // kept for the next redraw. Else the draws are only kept, to be drawn
  // where the map changed.
  const bool anew = freed || !gShown.valid || gShown.zoom != next.zoom || gShown.x0 >= next.x0 + next.width ||
                    next.x0 >= gShown.x0 + gShown.width || gShown.y0 >= next.y0 + next.height ||
                    next.y0 >= gShown.y0 + gShown.height;
  gKept.clear();
  if (anew) VfxWipePane(pane, 0);
  VfxStartRecording(pane->window, &gKept, anew);
  DrawMapLayers(side);
  // A block freed meanwhile may have held a shape drawn before it; a draw
  // on another pane is none of the map's.
  bool kept = VfxStopRecording() && PoolFrees() == frees;
  for (const VfxDraw& d : gKept)
    kept = kept && d.originX == pane->x0 && d.originY == pane->y0 && d.clip[0] == left && d.clip[1] == top &&
           d.clip[2] == right && d.clip[3] == bottom;
  if (!kept) {
    if (!anew) return DrawMapWhole(pane, side);
    gShown.valid = false;
    ++gFigures.wholeRedraws;
    return;
  }
  gFigures.draws += static_cast<int64_t>(gKept.size());
  gFigures.tiles += static_cast<int64_t>(tiles);

  // Each draw's digest goes into every tile its box touches.
  next.digests.assign(tiles, kEmptyTile);
  const auto forTilesOf = [&](const VfxDraw& d, auto&& each) {
    const int64_t tx0 = TileOf(d.box[0] + toMapX) - next.tileX0, tx1 = TileOf(d.box[2] + toMapX) - next.tileX0;
    const int64_t ty0 = TileOf(d.box[1] + toMapY) - next.tileY0, ty1 = TileOf(d.box[3] + toMapY) - next.tileY0;
    for (int64_t ty = ty0; ty <= ty1; ++ty)
      for (int64_t tx = tx0; tx <= tx1; ++tx) each(static_cast<size_t>(ty * next.tilesX + tx));
  };
  for (const VfxDraw& d : gKept) {
    const uint64_t digest = VfxKeptDigest(d, static_cast<int>(toMapX), static_cast<int>(toMapY));
    forTilesOf(d, [&](size_t t) { next.digests[t] = MixDigest(next.digests[t], digest); });
  }

  // The tile's part of the view, in window pixels.
  const auto partOf = [&](int tx, int ty, int* x0, int* y0, int* x1, int* y1) {
    *x0 = static_cast<int>(std::max((next.tileX0 + tx) << kTileShift, next.x0) - toMapX);
    *y0 = static_cast<int>(std::max((next.tileY0 + ty) << kTileShift, next.y0) - toMapY);
    *x1 = static_cast<int>(std::min(((next.tileX0 + tx + 1) << kTileShift) - 1, next.x0 + next.width - 1) - toMapX);
    *y1 = static_cast<int>(std::min(((next.tileY0 + ty + 1) << kTileShift) - 1, next.y0 + next.height - 1) - toMapY);
  };

  if (!anew) {
    // A tile is as shown when its digest is the one it had and its part of
    // the view was in view then: it is copied, a row of such tiles at once.
    // The others are drawn again.
    gTileDirty.assign(tiles, 1);
    int64_t dirty = 0;
    int firstX = next.tilesX, lastX = -1, firstY = next.tilesY, lastY = -1;
    for (int ty = 0; ty < next.tilesY; ++ty) {
      int runStart = -1;
      for (int tx = 0; tx <= next.tilesX; ++tx) {
        bool clean = false;
        if (tx < next.tilesX) {
          const size_t t = static_cast<size_t>(ty) * static_cast<size_t>(next.tilesX) + static_cast<size_t>(tx);
          int x0, y0, x1, y1;
          partOf(tx, ty, &x0, &y0, &x1, &y1);
          uint64_t shown = 0;
          clean = gShown.DigestOf(next.tileX0 + tx, next.tileY0 + ty, &shown) && shown == next.digests[t] &&
                  gShown.Holds(x0 + toMapX, y0 + toMapY, x1 + toMapX, y1 + toMapY);
          if (clean) {
            gTileDirty[t] = 0;
          } else {
            ++dirty;
            firstX = std::min(firstX, tx);
            lastX = std::max(lastX, tx);
            firstY = std::min(firstY, ty);
            lastY = std::max(lastY, ty);
          }
        }
        if (clean && runStart < 0) runStart = tx;
        if (clean || runStart < 0) continue;
        int x0, y0, x1, y1, unused;
        partOf(runStart, ty, &x0, &y0, &unused, &unused);
        partOf(tx - 1, ty, &unused, &unused, &x1, &y1);
        CopyBox(window, windowWidth, toMapX, toMapY, x0, y0, x1, y1, true);
        runStart = -1;
      }
    }

    // The tiles to draw as boxes, as few and as large as they join: each
    // row's runs of them, a run joined to the same run of the row above;
    // and when they fill most of the box round them all, that one box (a
    // tile drawn again comes out as it was). Each draw is cut to every box
    // its tiles lie in, in the order drawn.
    gBoxes.clear();
    if (dirty > 0 && 4 * dirty >= 3 * static_cast<int64_t>(lastX - firstX + 1) * (lastY - firstY + 1)) {
      gBoxes.push_back(TileBox{firstX, lastX, firstY, lastY});
    } else {
      std::vector<size_t> open;  // boxes whose bottom row is the row above
      for (int ty = 0; ty < next.tilesY; ++ty) {
        std::vector<size_t> stillOpen;
        const size_t row = static_cast<size_t>(ty) * static_cast<size_t>(next.tilesX);
        for (int tx = 0; tx < next.tilesX;) {
          if (!gTileDirty[row + static_cast<size_t>(tx)]) {
            ++tx;
            continue;
          }
          int end = tx;
          while (end + 1 < next.tilesX && gTileDirty[row + static_cast<size_t>(end + 1)]) ++end;
          size_t box = gBoxes.size();
          for (size_t o : open)
            if (gBoxes[o].firstTile == tx && gBoxes[o].lastTile == end) box = o;
          if (box == gBoxes.size()) gBoxes.push_back(TileBox{tx, end, ty, ty});
          gBoxes[box].bottomRow = ty;
          stillOpen.push_back(box);
          tx = end + 1;
        }
        open.swap(stillOpen);
      }
    }
    gTileBox.assign(tiles, -1);
    for (size_t k = 0; k < gBoxes.size(); ++k) {
      TileBox& b = gBoxes[k];
      gFigures.tilesDrawn += static_cast<int64_t>(b.lastTile - b.firstTile + 1) * (b.bottomRow - b.topRow + 1);
      int unused;
      partOf(b.firstTile, b.topRow, &b.x0, &b.y0, &unused, &unused);
      partOf(b.lastTile, b.bottomRow, &unused, &unused, &b.x1, &b.y1);
      for (int ty = b.topRow; ty <= b.bottomRow; ++ty)
        for (int tx = b.firstTile; tx <= b.lastTile; ++tx)
          gTileBox[static_cast<size_t>(ty) * static_cast<size_t>(next.tilesX) + static_cast<size_t>(tx)] =
              static_cast<int>(k);
      for (int y = b.y0; y <= b.y1; ++y)
        std::memset(window + static_cast<size_t>(y) * static_cast<size_t>(windowWidth) + b.x0, 0,
                    static_cast<size_t>(b.x1 - b.x0 + 1));
    }
    gBoxDrawn.assign(gBoxes.size(), -1);
    for (int i = 0; i < static_cast<int>(gKept.size()) && !gBoxes.empty(); ++i) {
      const VfxDraw& d = gKept[static_cast<size_t>(i)];
      forTilesOf(d, [&](size_t t) {
        const int k = gTileBox[t];
        if (k < 0 || gBoxDrawn[static_cast<size_t>(k)] == i) return;
        gBoxDrawn[static_cast<size_t>(k)] = i;
        const TileBox& b = gBoxes[static_cast<size_t>(k)];
        VfxDrawKept(d, b.x0, b.y0, b.x1, b.y1);
        ++gFigures.drawsMade;
      });
    }
    // A view that did not move keeps its image where it is: only what was
    // drawn again goes into it.
    if (gShown.x0 == next.x0 && gShown.y0 == next.y0 && gShown.width == next.width &&
        gShown.height == next.height) {
      for (const TileBox& b : gBoxes) CopyBox(window, windowWidth, toMapX, toMapY, b.x0, b.y0, b.x1, b.y1, false);
      std::swap(gShown.digests, next.digests);
      return;
    }
  } else {
    gFigures.tilesDrawn += static_cast<int64_t>(tiles);
    gFigures.drawsMade += static_cast<int64_t>(gKept.size());
  }

  next.pixels.resize(static_cast<size_t>(next.width) * static_cast<size_t>(next.height));
  for (int y = 0; y < next.height; ++y)
    std::memcpy(&next.pixels[static_cast<size_t>(y) * static_cast<size_t>(next.width)],
                window + static_cast<size_t>(top + y) * static_cast<size_t>(windowWidth) + left,
                static_cast<size_t>(next.width));
  next.valid = true;
  std::swap(gShown, gNext);
}

const MapDrawFigures& MapDrawCounts() { return gFigures; }

void ClearPaneToBackground(int pane, int frame, int present) {
  if (pane < 0 || pane >= 30 || !gPane[pane]) return;
  DrawShapeFrame(gPane[pane], gActionMenuShape, frame, 0, 0);
  if (present) PumpAndPresentPane(pane);
}

namespace {

template <typename F>
void MapPaneRect(int pane, int x0, int y0, int x1, int y1, F change) {
  if (pane < 0 || pane >= 30 || !gPane[pane]) return;
  const VfxPane* p = gPane[pane];
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const int c = VfxReadPixel(p, x, y);
      if (c < 0) continue;
      const int n = change(c);
      if (n != c) VfxWritePixel(p, x, y, n);
    }
}

}  // namespace

void BlackenPaneRect(int pane, int x0, int y0, int x1, int y1) {
  MapPaneRect(pane, x0, y0, x1, y1, [](int c) { return c != 0 ? 0 : c; });
}

void ShadePaneRect(int pane, int x0, int y0, int x1, int y1) {
  MapPaneRect(pane, x0, y0, x1, y1, [](int c) {
    if (c <= 15) return c + 128;
    if (c <= 127) return c + 112;
    if (c >= 240) return c - 64;
    return c;
  });
}

void PresentWholeScreen() { PumpAndPresentPane(5); }

void PlaceUnitAndPause(int unit, int x, int y) {
  PlaceObject(static_cast<int16_t>(unit), static_cast<int16_t>(x), static_cast<int16_t>(y));
  gCursorX = static_cast<int16_t>(x);
  gCursorY = static_cast<int16_t>(y);
  Delay(gUnitMoveDelay);
}

void PanelRedrawHook() {}  // no panel needs redrawing with the map
void MapRedrawHook() {}
void SeasonChangedHook(int) {}
