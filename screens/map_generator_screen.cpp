/*
 * Runs the map generator screen: a right-hand panel of setting rows beside the map view, each row
 * changed through a title-bar prompt, plus buttons to zoom, save, generate and quit.
 * MapGeneratorScreen makes a MapGeneratorState. Open seeds its values from the current location's
 * records, Run loops Pass until Quit, and Close restores the climate row and writes the arid and
 * savannah switches to the globals. Eight settings live in the state and go to GenerateRandomMap
 * as arguments; the others are generator globals changed in place through ValueOf. Every action
 * except zooming sets rebuild_, so the next pass lays the panel out again with the new values.
 */
#include "screens/map_generator_screen.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "mapgen/generator.h"
#include "mapgen/generator_vars.h"
#include "mapgen/locations.h"
#include "platform/sal.h"
#include "platform/vfx.h"
#include "runtime/data_paths.h"
#include "runtime/resources.h"
#include "screens/battle_header.h"
#include "screens/help_screen.h"
#include "screens/hover_help.h"
#include "screens/slot_screens.h"
#include "ui/colour_cycle.h"
#include "ui/help_text.h"
#include "ui/list_rows.h"
#include "ui/map_resources.h"
#include "ui/map_view.h"
#include "ui/mini_map.h"
#include "ui/panes.h"
#include "ui/text.h"
#include "ui/toolkit.h"
#include "world/map_data.h"
#include "world/scenario.h"
#include "ui/map_draw.h"

namespace {

constexpr int kMapPane = 0;
constexpr int kRightPanel = 1;
constexpr int kMessageBar = 3;
constexpr int kTitleBar = 4;
constexpr int kWholeScreen = 5;
constexpr int kPromptColour = 12;
constexpr int kLineLimit = 20;  // 19 characters and the zero
constexpr int kMaxZoom = 5;
constexpr int kMapViewSide = 2;
constexpr int kFirstRowY = 100;
constexpr int kRowStep = 10;
// Labels are fitted to kValueX - 4 = 78 so they end before the value box.
constexpr int kValueX = 82, kValueWidth = 21;
// Written into the location's row only for the duration of a winter generation.
constexpr int kWinterClimate = 99;

// A single menu, closed and reopened by every Rebuild.
Menu gMapGeneratorMenu;

// How a typed setting is held to its values.
enum class Limit : uint8_t {
  k0To999,      // below 0 gives 0, above 999 gives 999
  k0To15,
  k1To999,
  kAtMost999,   // no lower limit
  kRoadCode,    // 0..5 or 255
  kTerrainMod,  // 0..7; larger or negative gives 7
  // Handled in AskSetting before Limited is reached. Only 1 turns a switch on, and any other
  // number turns it off.
  kSwitch,      // the arid and savannah switches
  // Has no case in Limited, because AskSeason handles the season.
  kSeason,
};

// id ties a row to its button, to ValueOf and to ShownValue. help is the hover text, and prompt is
// the title-bar question.
struct SettingRow {
  int16_t id;
  const char* label;
  const char* help;
  const char* prompt;
  Limit limit;
};

// In the order the screen lists them.
constexpr SettingRow kRows[] = {
    {kGenUrbanisation, "Urbanisation", "Set Urbanisation Variable", "Enter new Urbanisation level : ",
     Limit::k0To999},
    {kGenHillDensity, "Hill Density", "Set Hill Number variable", "Enter new Hill Number : ", Limit::k0To999},
    {kGenMaxHillHeight, "Max Hill Height", "Set Maximum Hill Height", "Enter new Max Hill Height : ",
     Limit::k0To15},
    {kGenHillBase, "Hill Base Size", "Set Hill base Width", "Enter new Hill Base Size : ", Limit::k1To999},
    {kGenStreams, "Streams/Marsh", "Set Streams/Marsh Level", "Enter new River/Marsh Level : ", Limit::k0To999},
    {kGenTrees, "Tree Level", "Set Maximum Tree level", "Enter new Tree level : ", Limit::k0To999},
    {kGenOrchards, "Orchard Level", "Set Maximum Orchard level", "Enter new Orchards level : ", Limit::k0To999},
    {kGenGrass, "Grass Level", "Set Grassland level", "Enter new Grassland level : ", Limit::k0To999},
    {kGenFields, "Field Level", "Set Fields level", "Enter new Fields level : ", Limit::kAtMost999},
    {kGenRough, "Rough Level", "Set Rough Terrain level", "Enter new Rough Terrain level : ", Limit::kAtMost999},
    {kGenMud, "Mud Level", "Set Mud level. This will produce Earth terrain in desert maps",
     "Enter new MUD level : ", Limit::k0To999},
    {kGenRiverTrees, "River Trees", "Set level of Trees built along rivers", "Enter new River Tree level : ",
     Limit::k0To999},
    {kGenRiverMarsh, "River Marsh", "Set level of Marshes built along rivers", "Enter new River Marsh level : ",
     Limit::k0To999},
    {kGenRiverMud, "River Mud", "Set level of Mud built along rivers", "Enter new River Mud level : ",
     Limit::k0To999},
    {kGenRiverRough, "River Rough", "Set level of Rough built along rivers", "Enter new River Rough level : ",
     Limit::k0To999},
    {kGenRoadCode, "Road Code", "Set Road Code variable", "Enter new Road Code : ", Limit::kRoadCode},
    {kGenTerrainMod, "Ter Mod Code", "Set Terrain Modifier variable", "Enter Terrain Mod Code (0..7): ",
     Limit::kTerrainMod},
    {kGenLakes, "Lakes", "Set Lake Modifier variable", "Enter new Lake number  : ", Limit::k0To999},
    {kGenMarsh, "Marsh", "Set Marsh Modifier variable", "Enter new Marsh number level : ", Limit::k0To999},
    {kGenArid, "Arid", "Set Arid Terrain Modifier variable", "Set Arid Off(0) or On (1) : ", Limit::kSwitch},
    {kGenSavannah, "Savannah", "Set Savannah Terrain Modifier variable", "Set Savannah Off(0) or On (1) : ",
     Limit::kSwitch},
    {kGenSeason, "Season", "Set Season (Desert,Summer,Winter)",
     "Set Season Desert(0) or Summer(1) or Winter(2): ", Limit::kSeason},
};

// Returns nullptr for ids without a row, such as the buttons.
const SettingRow* RowOf(int id) {
  for (const SettingRow& r : kRows)
    if (r.id == id) return &r;
  return nullptr;
}

long Clamp(long v, long lo, long hi) { return v < lo ? lo : v > hi ? hi : v; }

// Examples: k0To15 turns 20 into 15. kAtMost999 keeps -40. kRoadCode turns 7 into 5 and 300 or -1
// into 255. kTerrainMod turns 9 or -2 into 7. kSwitch and kSeason fall to the default, which only
// fits the value into int16_t.
int16_t Limited(Limit limit, long v) {
  switch (limit) {
    case Limit::k0To999: return static_cast<int16_t>(Clamp(v, 0, 999));
    case Limit::k0To15: return static_cast<int16_t>(Clamp(v, 0, 15));
    case Limit::k1To999: return static_cast<int16_t>(Clamp(v, 1, 999));
    case Limit::kAtMost999: return static_cast<int16_t>(Clamp(v, INT16_MIN, 999));
    case Limit::kRoadCode:
      // A negative code reads as a large unsigned one: no roadside dressing.
      if (v < 0 || v >= 255) return 255;
      return static_cast<int16_t>(v > 5 ? 5 : v);
    case Limit::kTerrainMod: return static_cast<int16_t>(v < 0 || v > 7 ? 7 : v);
    default: return static_cast<int16_t>(Clamp(v, INT16_MIN, INT16_MAX));
  }
}

// A whole decimal number, blanks around it allowed; false for anything
// else, so that a slip of the keys leaves the setting as it was.
bool ParseNumber(const char* text, long* value) {
  while (*text == ' ') ++text;
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  // No digits at all, including an empty line, fails.
  if (end == text) return false;
  while (*end == ' ') ++end;
  // Trailing text fails the parse, so "12a" does not give 12.
  if (*end != 0) return false;
  *value = v;
  return true;
}

void WipePane(int pane, int colour) {
  // Pane numbers outside 0..29 and panes not yet created are ignored.
  if (pane >= 0 && pane < 30 && gPane[pane]) VfxWipePane(gPane[pane], colour);
}

void AddShape(Menu* menu, int id, int x, int y, int frame, int key) {
  // Any picture serves where the interface shape lacks the frame.
  const int frames = gScreenShape ? VfxShapeFrameCount(gScreenShape) : 0;
  AddShapeButtonKeyText(menu, id, x, y, gScreenShape, frame < frames ? frame : 0, key, "%s", "");
}

}  // namespace

// Holds the screen's own copies of eight settings, the arid and savannah switches, and the saved
// climate of the location row. The remaining settings are globals that it edits in place.
class MapGeneratorState {
 public:
  // Each visit reloads every setting from the location's terrain and battle records, so edits from
  // an earlier visit are lost. The exceptions are arid and savannah, which start from the
  // generator's last-used values. Five preset globals are then zeroed.
  void Open() {
    for (int pane : {kRightPanel, kMessageBar, kTitleBar}) WipePane(pane, 0);
    ClearActiveMenus();
    gViewSide = kMapViewSide;
    gCursorX = 50;
    gCursorY = 40;
    SetTitleBarPane(1, 2, 534, 16);
    ClearHelpTexts();
    RedrawMap(0, kMapViewSide);
    gHoverInfoOn = 1;

    location_ = gScenario.locationId;
    const LocationTerrainRecord& t = LocationTerrain(location_);
    const BattleLocationRecord& b = LocationRecord(location_);
    urban_ = t.urban;
    hills_ = t.hills;
    maxHill_ = t.maxHillLevel;
    hillBase_ = t.hillBase;
    streams_ = t.streams;
    trees_ = t.trees;
    grass_ = t.grass;
    rough_ = t.rough;
    gGenFields = t.fields;
    gRoadCode = b.roadCode;
    gTerrainMod = b.terrainMod;
    gGenRiverTrees = b.riverTrees;
    gGenRiverMarsh = b.riverMarsh;
    gGenRiverMud = b.riverMud;
    gGenRiverRough = b.riverRough;
    gGenMud = b.mud;
    gGenOrchards = b.orchards;
    gGenLakes = b.lakes;
    gGenMarsh = b.marsh;
    // AskSeason keeps the same pairing of ground type 3 with jungle.
    gJungle = gScenario.groundType == 3 ? 1 : 0;
    arid_ = gLastArid;
    savannah_ = gLastSavannah;

    gPresetUrban = 0;
    gPresetWideRiver = 0;
    gPresetClimate = 0;
    gRoadsideMode = 0;
    gPresetBeach = 0;
  }

  void Run() {
    while (!done_) Pass();
  }

  void Close() {
    // Does nothing unless a winter climate was written and not yet restored. The switches written
    // below outlive the screen.
    RestoreClimateRow();
    for (int pane : {kRightPanel, kMessageBar, kTitleBar}) WipePane(pane, 0);
    ResetMouseButtons();
    ClearHexMarks();
    CloseMenu(&gMapGeneratorMenu);
    ClearActiveMenus();
    TileBackground(0);
    gArid = arid_;
    gSavannah = savannah_;
  }

 private:
  bool Winter() const { return gScenario.season == 2; }

  // The value a setting button shows and the screen changes.
  int16_t* ValueOf(int id) {
    // Eight ids point at state members. Eleven point at generator globals, so a change to those
    // takes effect at once and lasts after the screen closes. Arid, savannah and season have no
    // pointer here.
    switch (id) {
      case kGenUrbanisation: return &urban_;
      case kGenHillDensity: return &hills_;
      case kGenMaxHillHeight: return &maxHill_;
      case kGenHillBase: return &hillBase_;
      case kGenStreams: return &streams_;
      case kGenTrees: return &trees_;
      case kGenOrchards: return &gGenOrchards;
      case kGenGrass: return &grass_;
      case kGenFields: return &gGenFields;
      case kGenRough: return &rough_;
      case kGenMud: return &gGenMud;
      case kGenRiverTrees: return &gGenRiverTrees;
      case kGenRiverMarsh: return &gGenRiverMarsh;
      case kGenRiverMud: return &gGenRiverMud;
      case kGenRiverRough: return &gGenRiverRough;
      case kGenRoadCode: return &gRoadCode;
      case kGenTerrainMod: return &gTerrainMod;
      case kGenLakes: return &gGenLakes;
      case kGenMarsh: return &gGenMarsh;
      default: return nullptr;
    }
  }

  int ShownValue(int id) {
    // The switches show 1 or 0 whatever their stored value. An id with no value shows 0.
    if (id == kGenArid) return arid_ ? 1 : 0;
    if (id == kGenSavannah) return savannah_ ? 1 : 0;
    if (id == kGenSeason) return gScenario.season;
    const int16_t* v = ValueOf(id);
    return v ? *v : 0;
  }

  // Rows start at y 100 and step by 10. Season is the twenty-second row at y 310, or y 290 in
  // winter, when the arid and savannah rows are skipped.
  void Rebuild() {
    LayoutScreenPanes(1);
    CloseMenu(&gMapGeneratorMenu);
    ActivateMenu(&gMapGeneratorMenu);
    ClearHelpTexts();
    LoadScreenShape("newbut.shp");
    WipePane(kRightPanel, 0);
    RedrawMap(0, kMapViewSide);
    SetTitleBarPane(1, 2, 534, 16);
    gCurrentPane = kRightPanel;
    gTextBackground = -1;
    OpenMenu(&gMapGeneratorMenu, 4, 1, -1, " MAP GENERATOR");
    Menu* menu = &gMapGeneratorMenu;
    AddShape(menu, kGenZoomIn, 4, 20, 300, '+');
    AddShape(menu, kGenZoomOut, 36, 20, 305, '-');
    AddShape(menu, kGenQuit, 68, 20, 440, 'q');
    AddShape(menu, kGenSave, 4, 50, 445, 's');
    AddShape(menu, kGenGenerate, 36, 50, 850, 'g');
    const void* textShape = gMenuButtonShapes[0];
    // Frame 20 is used only when the first menu button shape has more than 20 frames.
    const int textFrame = textShape && VfxShapeFrameCount(textShape) > 20 ? 20 : 0;
    AddShapeButtonKeyText(menu, kGenHelp, 25, 85, textShape, textFrame, '?', "%s", "Help");
    SetHelpText(kGenZoomIn, "%s", "Zoom the Map\n");
    SetHelpText(kGenZoomOut, "%s", "Unzoom the Map\n");
    SetHelpText(kGenQuit, "%s", "Quit and return to Map Editor [q]\n");
    SetHelpText(kGenSave, "%s", "Save Map to Disc [s]\n");
    SetHelpText(kGenGenerate, "%s", "Generate a Random Map using these variables [g]\n");
    SetHelpText(kGenHelp, "%s", "Goto the Help Screen [?]\n");

    int y = kFirstRowY;
    for (const SettingRow& r : kRows) {
      // Winter has no arid or savannah ground.
      if (Winter() && (r.id == kGenArid || r.id == kGenSavannah)) continue;
      gCurrentPane = kRightPanel;
      gTextBackground = -1;
      // One line a row: a bevelled button is taller than the row and would
      // cover the next one; the label stops short of the value.
      PrintAt(2, y, "%s", FitToWidth(r.label, kValueX - 4).c_str());
      // "%3.3d" prints at least three digits, so 7 shows as 007.
      AddListCell(menu, r.id, kValueX, y, kValueWidth, kRowStep, "%3.3d", ShownValue(r.id));
      SetButtonDrawHook(menu, r.id, ValueBoxDrawHook);
      RedrawButton(menu, r.id, 0);
      SetHelpText(r.id, "%s", r.help);
      y += kRowStep;
    }
    DrawMiniMap(kMapViewSide, 1);
    DrawBattleHeader();
    PumpAndPresentPane(kWholeScreen);
    rebuild_ = false;
  }

  // Each pass runs messages, any pending rebuild, the mini-map click, the button poll, and finally
  // edge scrolling, but only when no button acted. Ids 0, 1 and the escape id are not actions, so
  // Escape does not leave the screen; only Quit sets done_.
  void Pass() {
    SalServeMessages();
    if (rebuild_) Rebuild();
    if (MiniMapClick(kMapViewSide, 1)) {
      gMouseLeft = 0;
      DrawMiniMap(kMapViewSide, 1);
      CentreViewOn(gCursorX, gCursorY, 1, kMapViewSide);
    }
    const int16_t id = PollButtons(1, "MapGeneratorScreen");
    ShowHoverInfo(15, 1);
    if (id > 1 && id != kEscapeId) {
      ResetMouseButtons();
      Act(id);
    } else if (EdgeScroll()) {
      DrawMiniMap(kMapViewSide, 1);
      RedrawMap(1, kMapViewSide);
    }
    PresentScreen();
  }

  void Zoom(int step) {
    // A step past 0 or kMaxZoom leaves the zoom unchanged, but the view is still recentred.
    const int level = gZoom + step;
    if (level >= 0 && level <= kMaxZoom) SetZoomLevel(level);
    CentreViewOn(gCursorX, gCursorY, 0, kMapViewSide);
  }

  void Act(int id) {
    switch (id) {
      case kGenZoomIn:
      case kGenZoomOut:
        Zoom(id == kGenZoomIn ? 1 : -1);
        RedrawMap(1, kMapViewSide);
        return;  // no rebuild
      case kGenHelp:
        DisableColourCycling();
        HelpScreen(5);
        WipeScreen(0);
        EnableColourCycling();
        break;
      case kGenQuit:
        done_ = true;
        break;
      case kGenSave:
        DisableColourCycling();
        SaveMapScreen();
        EnableColourCycling();
        for (int pane : {kMessageBar, kTitleBar}) WipePane(pane, 0);
        break;
      case kGenGenerate:
        Generate();
        break;
      case kGenSeason:
        AskSeason();
        break;
      default:
        // Only ids from kGenUrbanisation to kGenSavannah reach AskSetting. The buttons above are
        // handled by their own cases.
        if (id >= kGenUrbanisation && id <= kGenSavannah) AskSetting(id);
        break;
    }
    // Help, save, generate, quit and the setting prompts all redraw the panel on the next pass.
    rebuild_ = true;
  }

  void Generate() {
    WipePane(kMessageBar, 0);
    gCurrentPane = kMessageBar;
    gTextBackground = -1;
    PrintAt(3, 3, "%s", "Generating map\n");
    PumpAndPresentPane(kMessageBar);
    // The screen's switches reach the generator only here and in Close.
    gArid = arid_;
    gSavannah = savannah_;
    if (winterChosen_) WriteWinterClimate();
    GenerateRandomMap(streams_, hills_, urban_, trees_, maxHill_, hillBase_, grass_, rough_);
    // The winter mark is for this map only: a later battle at the same
    // place must still read its own climate.
    RestoreClimateRow();
    CentreViewOn(gCursorX, gCursorY, 0, kMapViewSide);
    gShowMapLabels = 1;
    WipePane(kMessageBar, 0);
  }

  // The title-bar prompt; false on Escape or text that is no number.
  bool Ask(const char* prompt, long* value) {
    gTextLeft = 1;
    gTextBackground = -1;
    WipePaneRecorded(kTitleBar, kPromptColour);
    gCurrentPane = kTitleBar;
    gPendingKey = 0;
    // The line editor puts a blank between the prompt and the text.
    char shown[96];
    // Prompts longer than 95 characters are cut. The trailing blank is dropped, so "Enter new
    // Lakes number  : " loses one of its two final characters.
    std::snprintf(shown, sizeof shown, "%s", prompt);
    const size_t n = std::strlen(shown);
    if (n > 0 && shown[n - 1] == ' ') shown[n - 1] = 0;
    // The line starts empty, so the old value is not offered for editing, and it holds at most 19
    // characters.
    char line[kLineLimit] = "";
    if (!EditLinePrompt(kTitleBar, line, shown, 1, kLineLimit, 8, 4, nullptr)) return false;
    // On Escape, or on text that does not parse, *value is left as it was.
    return ParseNumber(line, value);
  }

  void AskSetting(int id) {
    const SettingRow* row = RowOf(id);
    long v = 0;
    // An unknown id or a cancelled prompt changes nothing.
    if (!row || !Ask(row->prompt, &v)) return;
    // Turning one switch on always turns the other off, so this prompt never leaves both on.
    if (row->limit == Limit::kSwitch) {
      const bool on = v == 1;
      if (id == kGenArid) {
        arid_ = on;
        if (on) savannah_ = 0;
      } else {
        savannah_ = on;
        if (on) arid_ = 0;
      }
      return;
    }
    if (int16_t* value = ValueOf(id)) *value = Limited(row->limit, v);
  }

  // 0 gives desert with ground type 0. 1 gives summer, with a second prompt for jungle (ground 3,
  // or 2 otherwise). 2 gives winter with ground 2. Any other number, or a cancelled jungle prompt,
  // changes nothing. Only summer and winter run the figure-set hook, and only when one is set.
  void AskSeason() {
    const SettingRow* row = RowOf(kGenSeason);
    long v = 0;
    if (!Ask(row->prompt, &v)) return;
    if (v == 0) {
      gScenario.season = 0;
      gScenario.groundType = 0;
      winterChosen_ = false;
    } else if (v == 1) {
      long jungle = 0;
      if (!Ask("Set Jungle (1) or not (0): ", &jungle)) return;
      gScenario.season = 1;
      winterChosen_ = false;
      gJungle = jungle == 1 ? 1 : 0;
      gScenario.groundType = jungle == 1 ? 3 : 2;
      if (gAssignFigureSetsHook) gAssignFigureSetsHook();
    } else if (v == 2) {
      gScenario.season = 2;
      gScenario.groundType = 2;
      winterChosen_ = true;
      if (gAssignFigureSetsHook) gAssignFigureSetsHook();
    }
  }

  void WriteWinterClimate() {
    // A location that is not a row of gBattleLocations is skipped, and nothing is saved.
    if (!IsLocationRow(location_)) return;
    // The row's own climate is saved only once, so a second write before restoring cannot save the
    // winter code over it.
    if (!climateSaved_) {
      savedClimate_ = gBattleLocations[location_].climateCode;
      climateSaved_ = true;
    }
    gBattleLocations[location_].climateCode = kWinterClimate;
  }

  void RestoreClimateRow() {
    if (!climateSaved_) return;
    gBattleLocations[location_].climateCode = savedClimate_;
    climateSaved_ = false;
  }

  int location_ = 0;
  int16_t urban_ = 0, hills_ = 0, maxHill_ = 0, hillBase_ = 0, streams_ = 0, trees_ = 0, grass_ = 0, rough_ = 0;
  uint8_t arid_ = 0, savannah_ = 0;
  // Set only by AskSeason. Each visit builds a new state, so it starts false every time.
  bool winterChosen_ = false;
  bool climateSaved_ = false;
  uint8_t savedClimate_ = 0;
  // Starts true so the first pass lays out the panel.
  bool rebuild_ = true;
  bool done_ = false;
};

// Null unless set elsewhere; AskSeason checks it before calling.
void (*gAssignFigureSetsHook)() = nullptr;

// The state lives on the stack for one visit, so its members start fresh each time. The generator
// globals and gLast* values keep their values between visits.
void MapGeneratorScreen() {
  MapGeneratorState screen;
  screen.Open();
  screen.Run();
  screen.Close();
}
