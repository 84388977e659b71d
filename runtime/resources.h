// Game resources loaded at start-up: pool and recorder decision, fonts and
// text colour tables, interface shapes, palette, colour tables of the
// graphics library, zoom levels, leader names and rank titles, built
// terrain shapes.
#pragma once
#include <cstdint>

#include "runtime/data_paths.h"
#include "world/leader_names.h"

extern int gPoolRequest;
extern uint8_t gRecorderAvailable;

extern const void* gFont1;
extern const void* gFont2;
extern const void* gTqFont4;
extern const void* gDefaultFont;
extern const void* gTqFont6;
extern const void* gTqFont1;
extern const void* gTqFont7;
extern const void* gTqFont8;

extern uint8_t gTextColours[6][256];
// Glyph value 9 of the normal colour table is the ink the battle messages
// print in; they set it before they print.
constexpr int kMessageInkGlyph = 9;
inline void SetMessageInk(int ink) {
  gTextColours[0][kMessageInkGlyph] = static_cast<uint8_t>(ink);
}
// Colour tables by button state: 0 normal, 1 hover, 2 pressed, 3 hover and
// pressed, 4 inert.
extern uint8_t* gStateColours[5];

extern const void* gMouseShape;
// The other interface shapes: mbmuz.shp, pzbut.shp, menubut1..3.shp and
// actmenu.shp, held for the whole run.
extern const void* gMbmuzShape;
extern const void* gPzbutShape;
extern const void* gMenuButtonShapes[3];
extern const void* gActionMenuShape;
extern void* gScreenBlock;  // a screen-sized pool block kept until shut-down

extern uint8_t gPalette[768];
extern uint8_t gShadeColours[256];
extern uint8_t gShadowColours[256];

extern int16_t gZoom;
extern int gZoomScale;
extern int16_t gScrollStep;


// Resource-cache groups: icon shapes, and the terrain shapes of each zoom.
constexpr int kIconFiles = 300;
constexpr int kTerrainTiles = 700;
constexpr int kZoomLevels = 6;
extern int gIconGroup;
extern void* gIconCells[kIconFiles];
extern int gTerrainGroups[kZoomLevels];
extern void* gTerrainCells[kZoomLevels][kTerrainTiles];
extern const void* gTerrainSource;  // the zoom-4 tile of the last build

void ApplyPalette();
void ResetTextColours();
void ReserveCacheGroups();
void CacheFileName(char* path, int group, int index);
void ReadLeaderNames();
void ReadRankTitles();  // defaults first, then the files
// The nation names every screen and message shows (NationName), from the
// editor's settings file the data set keeps them in: section NationNames,
// keys obat1..obat99 of "rosterwright/RWHXM.ini". A name the file lacks,
// or every name when there is no file, is empty.
void ReadNationNames();
// The unit class names the data sheets print (UnitClassName), from section
// UnitClassNames, keys UnitClass0..UnitClass255, of the same file.
void ReadClassNames();

// Ends the program with the code, output flushed.
[[noreturn]] void EndProgram(int code);
// A font or interface shape the game cannot start without: ends the
// program with the code when the file is missing or malformed.
const void* LoadRequired(const char* path, ImageKind kind, int code);
// A shape of "game data/graphics/" that the game cannot start without.
const void* LoadRequiredGraphic(const char* name);
// The text colour tables from the ink of each state and the background of
// font 1; the button-state tables point into them.
void FillTextColours();
// The shade and shadow colour tables of the graphics library.
void FillColourTables();
