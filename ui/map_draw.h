// The drawing passes of the map view, run by RedrawMap in a fixed order for
// one side's view: terrain layers, edge overlays, shadows, objects, units,
// aircraft, place labels, smoke and the hex grid. Also the small pane
// routines the screens use around the map.
#pragma once
#include <cstdint>

#include "world/map_data.h"

using TileLayer = int16_t[kMapColumns][kMapRows];

// Flag mask that draws a layer on every hex.
constexpr uint32_t kEveryHex = 0x80000000u;

extern uint8_t gShowMapLabels;  // place labels drawn; 1 at start
extern uint8_t gSmokeDisplay;   // smoke layer drawn while 1

// Object sprite directions: frame offset and horizontal mirror by index.
extern const int8_t gObjectDirectionFrame[6];
extern const uint8_t gObjectDirectionMirror[6];
// Per zoom: tile and unit shadow offsets.
extern const int8_t gTileShadowOffset[6][2];
extern const int8_t gUnitShadowOffset[6][2];

// Terrain tile file of the current zoom from the cache, built from the
// natural-size file when absent; none for files 700 and up or when neither
// exists.
const void* TerrainTileShape(int file);
// Icon shape file from the cache; none for files 300 and up.
const void* IconShape(int file);

// Every pass of a redraw for the side, in order, on the map pane.
void DrawMapLayers(int side);
// The map pane as a wipe and every pass would leave it, drawing again only
// the parts of the map that changed since it was last drawn here (or came
// into view); the rest comes from the map as then drawn. At the two
// smallest zooms it draws every pass, keeping nothing.
void DrawMap(int side);
// What the map's redraws have drawn since the program started.
struct MapDrawFigures {
  int64_t redraws = 0;
  int64_t wholeRedraws = 0;  // every pass drawn at once, nothing kept
  int64_t draws = 0;         // the draws the passes made
  int64_t drawsMade = 0;     // drawn, each cut to a tile
  int64_t tiles = 0;         // of the map in view
  int64_t tilesDrawn = 0;
};
const MapDrawFigures& MapDrawCounts();

void DrawTerrainLayer(const TileLayer& layer, uint32_t flagMask);
void DrawEdgeOverlayLayer();
void DrawShadowLayer(const TileLayer& layer, uint32_t flagMask);
void DrawUnitShadows(int side);
void DrawAircraftShadows(int side);
void DrawMapObjects(int side);
void DrawUnitLayer(int side);
void DrawAircraftLayer(int side);
void DrawMapLabels();
void DrawGridOverlay();

// Sprites on view cells. A negative sprite number is no sprite.
void DrawObjectSprite(int col, int row, int sprite, int direction, int stackPos, int stackCount);
void DrawUnitSprite(int col, int row, int sprite, int facing, int stackPos, int stackCount);
void DrawShadowSprite(int col, int row, int sprite, int facing, int stackPos, int stackCount, int dx,
                      int dy);

// Pane routines.
void ClearPaneToBackground(int pane, int frame, int present);
void BlackenPaneRect(int pane, int x0, int y0, int x1, int y1);  // inclusive
void ShadePaneRect(int pane, int x0, int y0, int x1, int y1);    // inclusive
void PresentWholeScreen();
void PlaceUnitAndPause(int unit, int x, int y);
void PanelRedrawHook();
void MapRedrawHook();
void SeasonChangedHook(int season);
