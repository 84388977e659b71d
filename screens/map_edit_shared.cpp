/*
 * Carries out the steps that both map edit screens share, mostly as short sequences over the
 * generator, editor-tool and UI globals. Questions go through the message bar.
 * MapEditWipeMessageBar makes pane 3 current, MapEditMessage formats the text and presents it, and
 * MapEditAsk joins the two to a single key wait. Line tools are found by tool number in a fixed
 * table, and their pieces are then stored through that entry's tile function and layer. Generator
 * presets are copied from a caller-held struct into the generator globals before a generator run
 * and read back after it.
 */
#include "screens/map_edit_shared.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "mapgen/brushes.h"
#include "mapgen/building_sites.h"
#include "mapgen/editor_tools.h"
#include "mapgen/generator.h"
#include "mapgen/generator_vars.h"
#include "mapgen/hills_rivers.h"
#include "mapgen/line_builders.h"
#include "mapgen/locations.h"
#include "mapgen/shore_heights.h"
#include "mapgen/urbanisation.h"
#include "screens/map_generator_screen.h"
#include "ui/map_draw.h"
#include "ui/map_view.h"
#include "ui/panes.h"
#include "ui/text.h"
#include "ui/toolkit.h"
#include "ui/waits.h"
#include "world/edge_overlays.h"
#include "world/map_data.h"
#include "world/map_objects.h"
#include "world/preferences.h"
#include "world/scenario.h"

namespace {

// Indices into gPane, the same ones the generator screen uses for its message bar and title-bar
// prompt.
constexpr int kMessageBar = 3;
constexpr int kTitleBar = 4;

// Each tool number appears once, so MapEditLineToolIndex's first match is the only one. Streams,
// hedgerows and trenches all write gRiver. Roads, railways and tramlines share gRoad, except the
// paved road, which writes gPaved.
const MapEditLineTool kLineTools[kMapEditLineToolCount] = {
    {14, LaySecondaryRoad, RoadTileFromNeighbours, gRoad, true, false},
    {15, LayPavedRoad, PavedRoadTileFromNeighbours, gPaved, true, false},
    {16, LayStream, StreamTileFromNeighbours, gRiver, false, true},
    {55, LayHedgerow, HedgerowTileFromNeighbours, gRiver, false, true},
    {56, LayTrenchLine, TrenchTileFromNeighbours, gRiver, false, true},
    {59, LayRailway, RailwayTileFromNeighbours, gRoad, true, false},
    {61, LayTramline, TramlineTileFromNeighbours, gRoad, true, false},
};

// Tools 31..34 map to special-building kinds 0..3 in UseKindOfTool.
constexpr int kFirstSpecialBuildingTool = 31, kLastSpecialBuildingTool = 34;

// Presses of the special-building button so far, kept between visits.
int gSpecialBuildingPresses = 0;

// The placer takes the kind of special building from gSpecialBuildingKind:
// it follows the tool the screen named.
void UseKindOfTool(int tool) {
  // Any other tool leaves gSpecialBuildingKind as it was, so the kind chosen last stays set.
  if (tool >= kFirstSpecialBuildingTool && tool <= kLastSpecialBuildingTool)
    gSpecialBuildingKind = static_cast<int16_t>(tool - kFirstSpecialBuildingTool);
}

}  // namespace

// Returns the tool for the current count and only then advances it modulo 4, so successive presses
// give 31, 32, 33, 34, 31 and so on.
int NextSpecialBuildingTool() {
  const int tool = kFirstSpecialBuildingTool + gSpecialBuildingPresses;
  gSpecialBuildingPresses = (gSpecialBuildingPresses + 1) % 4;
  return tool;
}

void ApplyMapEditTool(int16_t x, int16_t y, int tool) {
  // The kind must be set before ApplyEditorTool runs, since the placer reads it from the global.
  UseKindOfTool(tool);
  ApplyEditorTool(x, y, static_cast<int16_t>(tool));
}

// Each axis falls back separately. With gMaxX 60, x stays 50 because 50 < 59. With gMaxX 40, x
// becomes 20.
void PlaceMapEditCursor() {
  gCursorX = 50;
  gCursorY = 40;
  if (gCursorX >= gMaxX - 1) gCursorX = static_cast<int16_t>(gMaxX / 2);
  if (gCursorY >= gMaxY - 1) gCursorY = static_cast<int16_t>(gMaxY / 2);
}

// The wipe is skipped when the pane does not exist, but the pane is still made current.
void MapEditWipeMessageBar(int colour) {
  if (gPane[kMessageBar]) VfxWipePane(gPane[kMessageBar], colour);
  gCurrentPane = kMessageBar;
  gTextBackground = -1;
}

// Text past 255 characters is cut. The formatted text is passed to PrintAt as one %s argument, so
// a percent sign in the result is printed as it is. The pane is set again so that a call without a
// wipe first still prints on the message bar.
void MapEditMessage(int x, int y, const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  gCurrentPane = kMessageBar;
  gTextBackground = -1;
  PrintAt(x, y, "%s", text);
  PumpAndPresent();
}

// Any key other than `yes` counts as no. `yes` is compared with what WaitForKeyLowered returns, so
// it is given in lower case.
bool MapEditAsk(int x, int y, const char* question, int yes, int colour) {
  MapEditWipeMessageBar(colour);
  MapEditMessage(x, y, "%s", question);
  return WaitForKeyLowered() == yes;
}

// The width line and the note are both printed before the key is read. For example, '0' gives 1
// and '4' gives 5.
bool AskStreamWidth(int16_t* width) {
  if (!MapEditAsk(2, 2, "Are you sure you wish to convert all streams to rivers? Y/N")) return false;
  MapEditMessage(2, 12, "%s", "How wide do you want to make it? ( range is 0 - 9 ):   ");
  MapEditMessage(2, 22, "%s",
                 "NOTE: Rivers will be twice as wide as the number entered. Entering 0 will convert the stream "
                 "to swampland.");
  const int key = WaitForKeyLowered();
  *width = static_cast<int16_t>(key >= '0' && key <= '9' ? key - '0' + 1 : 2);
  return true;
}

int AskBeachSide() {
  MapEditWipeMessageBar();
  MapEditMessage(2, 2, "%s", "Make a beach on the Left or the Right? L/R");
  const int key = WaitForKeyLowered();
  if (key == 'l') return 0;
  if (key == 'r') return 1;
  return -1;
}

// For example, 0 becomes 1 and 150 becomes 99.
int16_t AskCityGridSize() {
  int size = InputNumber(kTitleBar, "Enter how large a city grid you want to place: ");
  if (size < 1) size = 1;
  if (size > 99) size = 99;
  return static_cast<int16_t>(size);
}

void EraseMapTerrain() {
  ClearMapTerrain();
  gWideRiver = 0;
  gBeach = 0;
  gShowMapLabels = 1;
}

// 14, 15 and 16 are the secondary road, paved road and stream entries of kLineTools. The other
// line tools (55, 56, 59, 61) still return true.
bool FillsWithTool(int tool) { return tool != 14 && tool != 15 && tool != 16; }

// Heights are recomputed from the filled ground before edge overlays are built, as in
// RetileAndOverlay. Large building sites are not levelled here.
void FillAroundCursor(int tool, int16_t range) {
  UseKindOfTool(tool);
  FillArea(gCursorX, gCursorY, static_cast<int16_t>(tool), range);
  RecomputeHexHeights();
  BuildEdgeOverlays();
  CentreViewOn(gCursorX, gCursorY, 0, 2);
  MarkMiniMapDirty();
}

// A season other than 0, 1 or 2 leaves gGroundSet unchanged. Summer and desert set a base value
// before calling their chooser.
void ChooseGroundSetForSeason() {
  if (gScenario.season == 1) {
    gGroundSet = 1;
    ChooseSummerGroundSet();
  } else if (gScenario.season == 2) {
    gGroundSet = 18;
  } else if (gScenario.season == 0) {
    gGroundSet = 36;
    ChooseDesertGroundSet();
  }
}

// A linear search over the seven entries. Callers test for -1 before calling MapEditLineToolAt,
// which expects an index in 0..6.
int MapEditLineToolIndex(int tool) {
  for (int i = 0; i < kMapEditLineToolCount; ++i)
    if (kLineTools[i].tool == tool) return i;
  return -1;
}

const MapEditLineTool& MapEditLineToolAt(int index) { return kLineTools[index]; }

void StoreLinePiece(const MapEditLineTool& t, int16_t x, int16_t y) {
  // Hexes outside map storage are skipped before the tile function or the layer is touched.
  if (!InMapStorage(x, y)) return;
  int16_t dir = 0;
  const int16_t tile = t.tile(x, y, &dir);
  // A negative tile means no piece fits, so whatever the lay function wrote stays in place.
  if (tile >= 0) t.layer[x][y] = tile;
}

void RetileAndOverlay() {
  // In the order a load of the map runs them (the game's and the editor's):
  // the sites are levelled from the shore and slope heights the other two
  // set, so a map stored as they leave it is stored as a load leaves it.
  RecomputeHexHeights();
  BuildEdgeOverlays();
  LevelLargeBuildingSites();
}

// Ids that are themselves terrain tools come back unchanged. 70..72 all give 11; 101, 102 and 103
// give 21, 23 and 24; 301..307 give 48..54, so 303 gives 50.
int MapEditTerrainTool(int id) {
  if ((id >= 7 && id <= 13) || id == 19 || id == 22 || id == 28 || id == 29 || id == 36 || id == 57 ||
      id == 58 || (id >= 62 && id <= 69) || id == 73 || (id >= 76 && id <= 85))
    return id;
  switch (id) {
    case 70: case 71: case 72: return 11;
    case 101: return 21;
    case 102: return 23;
    case 103: return 24;
    case 301: case 302: case 303: case 304: case 305: case 306: case 307: return id - 301 + 48;
    default: return -1;
  }
}

// The text table and every hex's label index are cleared together, so no hex keeps a label number
// that points into emptied text.
void ClearMapTextStrings() {
  std::memset(gMapText, 0, sizeof gMapText);
  for (int x = 0; x < kMapColumns; ++x)
    for (int y = 0; y < kMapRows; ++y) gBlock[x][y].label = 0;
}

void ToggleHexSides() {
  // 1 - value flips between 0 and 1, then the view is recentred on the cursor.
  gPref[PREF_HEX_SIDE] = static_cast<int16_t>(1 - gPref[PREF_HEX_SIDE]);
  CentreViewOn(gCursorX, gCursorY, 1, 2);
}

void ToggleVictoryHexDisplay() {
  // Any nonzero value counts as on and becomes 0.
  gPref[PREF_OBJ_FLAGS] = static_cast<int16_t>(gPref[PREF_OBJ_FLAGS] ? 0 : 1);
  MapEditWipeMessageBar();
  MapEditMessage(5, 5, "%s", gPref[PREF_OBJ_FLAGS] ? "Victory hex display ENABLED" : "DISABLED Victory hex display");
  Delay(1000);
}

void ToggleHouseLock() {
  MapEditWipeMessageBar();
  // Locks only when nothing is locked and a house type has been used. Every other case unlocks by
  // storing -1, including the case where no house was ever placed.
  if (gLockedHouseType < 0 && gLastHouseType >= 0) {
    LockHouseType();
    MapEditMessage(5, 5, "Locked house to type %d", gLockedHouseType);
  } else {
    gLockedHouseType = -1;
    MapEditMessage(5, 5, "%s", "Houses UNLOCKED ");
  }
  Delay(333);
}

void ToggleMapTextDisplay() {
  gShowMapLabels = static_cast<uint8_t>(gShowMapLabels ? 0 : 1);
  MapEditWipeMessageBar();
  MapEditMessage(5, 5, "%s", gShowMapLabels ? "Map text ENABLED" : "Map text OFF");
  Delay(1000);
}

void ShowMapLocationLine(int colour) {
  const char* name = LocationName(gScenario.locationId);
  MapEditWipeMessageBar(colour);
  // A location with no name prints an empty name rather than passing null to the formatter.
  MapEditMessage(3, 3, "using TQ Vosk map location ID #%d -> %s \n", gScenario.locationId, name ? name : "");
}

// Reads the gLast* values. PutGeneratorPresetsBack writes the plain globals instead, so the two
// functions are not inverses of each other.
GeneratorPresets LastUsedGeneratorPresets() {
  GeneratorPresets p;
  p.plainGrass = gLastPlainGrass;
  p.arid = gLastArid;
  p.savannah = gLastSavannah;
  p.riverFrozen = gLastRiverFrozen;
  p.uniformGrass = gLastUniformGrass;
  p.climate = gLastPresetClimate;
  p.roadside = gLastRoadsideMode;
  p.urban = gLastPresetUrban;
  return p;
}

void PutGeneratorPresetsBack(const GeneratorPresets& p) {
  gPlainGrass = p.plainGrass;
  gArid = p.arid;
  gSavannah = p.savannah;
  gRiverFrozen = p.riverFrozen;
  gUniformGrass = p.uniformGrass;
  gPresetClimate = p.climate;
  gRoadsideMode = p.roadside;
  gPresetUrban = p.urban;
}

void GeneratorScreenWithPresets(GeneratorPresets* p) {
  PutGeneratorPresetsBack(*p);
  MapGeneratorScreen();
  // The struct is refreshed from the plain globals, which the generator screen may have changed.
  p->plainGrass = gPlainGrass;
  p->arid = gArid;
  p->savannah = gSavannah;
  p->riverFrozen = gRiverFrozen;
  p->uniformGrass = gUniformGrass;
  p->climate = gPresetClimate;
  p->roadside = gRoadsideMode;
  p->urban = gPresetUrban;
}

void RandomMapWithPresets(GeneratorPresets* p) {
  PutGeneratorPresetsBack(*p);
  RegenerateLocationMap(1);
  // Only these three of the eight presets are refreshed, and they come from the gLast* values
  // after regeneration.
  p->plainGrass = gLastPlainGrass;
  p->arid = gLastArid;
  p->savannah = gLastSavannah;
  // Each objective gets unset coordinates, value 50 and owner 2, and its object is then placed at
  // (0, 0).
  for (int i = 0; i < kObjectiveCount; ++i) {
    gScenario.objectiveX[i] = kObjectiveUnset;
    gScenario.objectiveY[i] = kObjectiveUnset;
    gScenario.objectiveValue[i] = 50;
    gScenario.objectiveOwner[i] = 2;
    PlaceObject(static_cast<int16_t>(LOC_OBJECTIVES + i), 0, 0);
  }
}
