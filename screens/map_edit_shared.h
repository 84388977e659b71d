// What the game's MAP EDIT screen and the map editor's own edit screen do
// alike: the message-bar questions, the palette commands that ask before
// they change the map (streams to rivers, beach strip, city grid, erase,
// fill), the ground set by season, the generator's last-used presets and
// the display switches of the keys. Each screen pushes its own undo state
// (or none) between the question and the change.
#pragma once
#include <cstdint>

#include "world/map_data.h"

// The cursor where an edit screen opens: hex (50, 40), or the middle of a
// map too small to have it.
void PlaceMapEditCursor();

// The message bar (pane 3) wiped to the colour, made current, text on no
// background.
void MapEditWipeMessageBar(int colour = 0);
// Printed on the message bar at (x, y), then presented.
void MapEditMessage(int x, int y, const char* format, ...) __attribute__((format(printf, 3, 4)));
// The question on the message bar wiped to the colour; true when the
// answer is `yes`.
bool MapEditAsk(int x, int y, const char* question, int yes = 'y', int colour = 0);

// Streams to rivers: the question and the width asked on the message bar.
// False when the answer was no; else *width is the width to widen by (a
// digit d gives d + 1, any other key 2).
bool AskStreamWidth(int16_t* width);
// The beach strip's side: 0 left, 1 right, -1 for any other key.
int AskBeachSide();
// The city-grid size asked on the title bar, held to 1..99 (Escape gives 1).
int16_t AskCityGridSize();
// The whole map to plain ground with no wide river or beach, map text shown.
void EraseMapTerrain();
// The special-building button: each press names the next of the four kinds
// (tools 31 "Government Building" to 34 "Misc. Building"), starting with the
// first; the count is kept between visits of the screen.
int NextSpecialBuildingTool();
// A tool on one hex as the map edit screens apply it: a special-building
// tool places the kind its name says (the placer reads the kind from
// gSpecialBuildingKind, set here from the tool).
void ApplyMapEditTool(int16_t x, int16_t y, int tool);
// Fill Area leaves the road and stream tools out.
bool FillsWithTool(int tool);
// The tool over the fill range around the cursor hex, then heights and
// overlays, the view centred on the cursor and the mini-map marked.
void FillAroundCursor(int tool, int16_t range);
// The ground set of the battle's season: summer and desert choose theirs
// from the location; winter is 18.
void ChooseGroundSetForSeason();

// The line tools, each laid between two clicked hexes: roads, rails and
// tramlines join a crossing line at a one-hex piece; streams, hedgerows and
// trenches change the ground, so heights and overlays are worked out again
// after them.
struct MapEditLineTool {
  int16_t tool;
  int16_t (*lay)(int16_t, int16_t, int16_t, int16_t, int16_t);
  int16_t (*tile)(int16_t, int16_t, int16_t*);
  int16_t (*layer)[kMapRows];
  bool junction;
  bool reshapes;
};
constexpr int kMapEditLineToolCount = 7;
// The line tool's place in the table, -1 for any other tool.
int MapEditLineToolIndex(int tool);
const MapEditLineTool& MapEditLineToolAt(int index);
// The piece that fits the hex's neighbours written to the tool's layer; a
// hex no piece fits (or off the map's storage) keeps what the builder laid.
void StoreLinePiece(const MapEditLineTool& t, int16_t x, int16_t y);
// Heights and edge overlays worked out again after a change to the ground,
// then large building sites levelled on them.
void RetileAndOverlay();
// The terrain tool a palette button chooses by itself (no line, house,
// hill level or month to weigh), -1 for any other button.
int MapEditTerrainTool(int id);

// Every map text string and every hex's label number cleared.
void ClearMapTextStrings();
// The keys' switches, each with its message: hex sides, the victory hex
// display, the house-type lock and the map text.
void ToggleHexSides();
void ToggleVictoryHexDisplay();
void ToggleHouseLock();
void ToggleMapTextDisplay();
// "using TQ Vosk map location ID #%d -> %s \n" at (3, 3) of the message
// bar wiped to the colour.
void ShowMapLocationLine(int colour);

// The map generator's last-used presets, as a screen keeps them between
// generator visits.
struct GeneratorPresets {
  uint8_t plainGrass = 0, arid = 0, savannah = 0, riverFrozen = 0, uniformGrass = 0;
  int16_t climate = 0, roadside = 0, urban = 0;
};
GeneratorPresets LastUsedGeneratorPresets();
void PutGeneratorPresetsBack(const GeneratorPresets& p);
// The generator screen run with the presets put back; *p takes what it
// leaves.
void GeneratorScreenWithPresets(GeneratorPresets* p);
// A new map of the current location from the presets; three of them are
// refreshed from what the generator used, and every objective is taken off
// the map.
void RandomMapWithPresets(GeneratorPresets* p);
