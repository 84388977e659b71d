#include "ui/map_draw.h"

#include <algorithm>

#include "world/class_tables.h"
#include "world/map_objects.h"
#include "ui/map_view.h"
#include "ui/panes.h"
#include "world/preferences.h"
#include "world/random.h"
#include "ui/waits.h"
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
