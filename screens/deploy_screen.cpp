/*
 * Runs the pre-battle deployment screen, where one side places, faces, loads and reorganises its
 * units on the map, and a map-view variant (side 2) that can regenerate the map and objectives.
 * DeployScreen builds a DeployScreenState and calls Open, Run and Close in that order: Open sets
 * the shared globals and picks a first unit, Run repeats Pass until quit, and Close undoes what
 * Open set. Each Pass serves platform messages, rebuilds the menu when redraw_ is set, polls one
 * button or key and dispatches it, scrolls the view, and then acts on a map click. Buttons come
 * from fixed tables filtered by editor mode. The state shared with other screens is held in
 * globals such as gCursorX/gCursorY, gUnit, gLoc, gScenario and gDeployMenu. GetNewHqScreen
 * refuses support and HQ units before running NewHqScreen, its own smaller loop.
 */
#include "screens/deploy_screen.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "ai/computer_deploy.h"
#include "ai/formation_deploy.h"
#include "ai/objectives.h"
#include "battle/destruction.h"
#include "battle/end_of_phase.h"
#include "battle/line_of_sight.h"
#include "battle/load_menu.h"
#include "battle/move_cost.h"
#include "battle/suppression.h"
#include "battle/transport.h"
#include "formats/oob_texts.h"
#include "mapgen/bridges.h"
#include "mapgen/generator.h"
#include "mapgen/location_pickers.h"
#include "mapgen/locations.h"
#include "platform/sal.h"
#include "platform/vfx.h"
#include "runtime/data_paths.h"
#include "runtime/resources.h"
#include "screens/auto_save.h"
#include "screens/battle_header.h"
#include "screens/build_menu.h"
#include "screens/encyclopaedia.h"
#include "screens/fire_range_menu.h"
#include "screens/help_screen.h"
#include "screens/hover_help.h"
#include "screens/hq_menu.h"
#include "screens/kept_input.h"
#include "screens/line_up.h"
#include "screens/objective_editor.h"
#include "screens/opfire_filter_screen.h"
#include "screens/orders_phase.h"
#include "screens/pbem_banner.h"
#include "screens/preferences_screen.h"
#include "screens/rally_point_screen.h"
#include "screens/reinforcement_editor.h"
#include "screens/sight_shading.h"
#include "screens/slot_screens.h"
#include "screens/support_mission_menu.h"
#include "screens/unit_cursor.h"
#include "screens/unit_detail_screen.h"
#include "screens/unit_editor.h"
#include "screens/unit_info_panel.h"
#include "screens/unit_stepping.h"
#include "ui/colour_cycle.h"
#include "ui/help_text.h"
#include "ui/map_draw.h"
#include "ui/map_resources.h"
#include "ui/map_view.h"
#include "ui/mini_map.h"
#include "ui/panes.h"
#include "ui/shell_services.h"
#include "ui/text.h"
#include "ui/toolkit.h"
#include "ui/waits.h"
#include "world/class_tables.h"
#include "world/hex_occupancy.h"
#include "world/hex_units.h"
#include "world/hexgeom.h"
#include "world/map_data.h"
#include "world/map_markers.h"
#include "world/map_objects.h"
#include "world/map_state.h"
#include "world/preferences.h"
#include "world/scenario.h"
#include "world/unit_creation.h"
#include "world/units.h"

// Read by Open: the map tools replace the plain map-view buttons only when this is non-zero, side
// 2 is shown, the campaign is not 3, the editor is off and no turn has been played.
uint8_t gMapViewTools = 0;
// Hooks to outside screens; each button that uses one shows "Not available yet" while its hook is
// null, instead of calling it.
DeployUnitServiceFn gChangeUnitScreen = nullptr;
DeploySideServiceFn gSetPlayerControlScreen = nullptr;
DeployPbemSaveFn gSavePbemGame = nullptr;
DeployServiceFn gChooseBattleLocation = nullptr;
DeployServiceFn gMapGeneratorScreen = nullptr;

namespace {

// Indices into gPane; each drawing helper first sets gCurrentPane to one of these so that PrintAt
// writes into that pane.
constexpr int kRightPanel = 1;
constexpr int kMessageBar = 3;
constexpr int kWholeScreen = 5;
constexpr int kMaxZoom = 5;
constexpr int kArrowCursor = 0;
// Written into all three gLastClickHex slots by ForgetLastClick; MapClick's water check runs only
// while gLastClickHex[0] is below gMaxX.
constexpr int kNoHex = 222;
constexpr int kWaterTerrain = 40;
constexpr int kInfantryCategory = 4;
constexpr int kMaxGameLength = 90;
constexpr int kMaxVisibility = 90;
constexpr int kWireBase = 1000;  // a mark of strength above this is wire
// The number of gLoc slots, starting at LOC_MINE_MARKS, that RemoveAllMinefields scans for mine
// marks.
constexpr int kMineMarkCount = 1000;

// Button ids shared by the three tables, by the text buttons and by Act's switch. Pass dispatches
// only ids above 1 that are not kEscapeId, so no id here is 0 or 1.
enum : int {
  kDeployFormation = 2,
  kShowView = 3,
  kClearDark = 4,
  kLoad = 5,
  kFindUnit = 6,
  kNextUnit = 7,
  kNextFormation = 8,
  kZoomIn = 9,
  kZoomOut = 10,
  kPreviousUnit = 11,
  kObjectiveEditor = 13,
  kObjectiveFlags = 14,
  kBuild = 15,
  kEntrench = 16,
  kSupport = 17,
  kRoster = 19,
  kNewHq = 20,
  kQuit = 21,
  kSave = 22,
  kChangeType = 23,
  kUnitData = 24,
  kFireRange = 25,
  kSaveMap = 33,
  kUnitView = 100,
  kPreferences = 197,
  kReinforcement = 198,
  kHelp = 199,
  kAuxiliary = 200,
  kChangeMapId = 201,
  kRedrawLocation = 202,
  kGameLength = 203,
  kRedrawObjectives = 204,
  kMapHelp = 205,
  kNewDefaultMap = 206,
  kMapGenerator = 207,
  kLoadMap = 208,
  kVisibility = 209,
  kHexSides = 215,
  kRallyHex = 221,
  kEncyclopaedia = 401,
  kLoadAll = 810,
  kPlayerControl = 999,
};

// Who sees a button of the deployment table.
enum class Only : uint8_t { kAll, kEditor, kNotEditor };

// One picture button: id, position in the right panel, frame of gScreenShape, hotkey, and which
// mode shows it.
struct ShapeButtonSpec {
  int id, x, y, frame, key;
  const char* help;  // none: the help is set by the screen
  Only only;
};

// In the order they are made: where two share a key, the first made takes
// it (p the previous unit, d in the editor the unit data editor).
const ShapeButtonSpec kDeployButtons[] = {
    {kDeployFormation, 4, 20, 615, 'a', "Deploy Entire Formation\n", Only::kAll},
    {kNextFormation, 36, 20, 205, 'g', "Go to the Next Formation\n", Only::kAll},
    {kRoster, 68, 20, 275, 'h', "Go to the Roster\n", Only::kAll},
    {kNextUnit, 4, 51, 200, 'n', "Go to the Next Unit\n", Only::kAll},
    {kPreviousUnit, 36, 51, 210, 'p', "Go to the Previous Unit\n", Only::kAll},
    {kFindUnit, 68, 51, 455, 'f', "Find the Current Unit on the Map\n", Only::kAll},
    {kSupport, 4, 80, 230, 'b', "Pre-plan a Bombardment, Airborne or AOP spotter Mission\n", Only::kAll},
    {kLoad, 36, 80, 220, 'l', "Load Unit onto Vehicle\n", Only::kAll},
    {kNewHq, 68, 80, 280, 'w', "Assign Current Unit to a New HQ\n", Only::kAll},
    {kObjectiveEditor, 4, 110, 460, 'z', "Edit Victory Objectives\n", Only::kEditor},
    {kChangeType, 36, 110, 465, 'r', "Change the Current Unit to a Different Type\n", Only::kEditor},
    {kUnitData, 68, 110, 470, 'd', "Modify the Current Unit's Data\n", Only::kEditor},
    {kReinforcement, 4, 140, 540, '#', "Set reinforcement data for this unit [# key]", Only::kEditor},
    {kAuxiliary, 36, 140, 680, '9', "Set Auxiliary Status for this unit (User Campaign) [9 key]",
     Only::kEditor},
    {kGameLength, 68, 140, 545, '.', "Change Game Length ( 90 turns max )", Only::kEditor},
    {kPlayerControl, 68, 290, 1076, '1', "Select human or computer side [1 key]", Only::kEditor},
    {kObjectiveFlags, 4, 170, 285, 'o', "Make V hexes visible/invisible\n", Only::kAll},
    {kEntrench, 36, 170, 295, 'e', "Entrench All Units\n", Only::kAll},
    {kBuild, 68, 170, 450, 'x', "Build Minefields, Trenches, Barbed Wire and Dragon's Teeth\n", Only::kAll},
    {kShowView, 4, 200, 290, 'v', "Show Area Visable to Current Unit\n", Only::kAll},
    {kZoomIn, 36, 200, 300, '+', "Zoom the Map\n", Only::kAll},
    {kZoomOut, 68, 200, 305, '-', "Unzoom the Map\n", Only::kAll},
    {kClearDark, 4, 230, 310, 'c', "Clear Dark Hexes\n", Only::kAll},
    {kSave, 36, 230, 435, 's', "Go to the Save Game Menu\n", Only::kNotEditor},
    {kEncyclopaedia, 68, 230, 635, 0, "Go to the Weapons Encyclopaedia", Only::kAll},
    {kHexSides, 4, 260, 0, 0, nullptr, Only::kAll},
    {kLoadAll, 36, 260, 470, 'd', nullptr, Only::kAll},
    {kQuit, 68, 260, 440, 'q', "Quit the Deployment Menu\n", Only::kAll},
    {kHelp, 4, 290, 700, '?', "Goto the Help Screen", Only::kAll},
    {kFireRange, 36, 290, 245, 'y', "Set the Firing Range for the Current Unit\n", Only::kAll},
};

// Used when mapTools_ is set. kRedrawLocation has no fixed help because AddMapViewButtons writes
// the current location id into its help.
const ShapeButtonSpec kMapToolButtons[] = {
    {kNewDefaultMap, 4, 20, 260, '/', "Redraw a new Default Map for the current opponents [/]", Only::kAll},
    {kRedrawLocation, 36, 20, 725, '=', nullptr, Only::kAll},
    {kChangeMapId, 68, 20, 720, ',', "Change Map ID [,]", Only::kAll},
    {kRedrawObjectives, 4, 55, 730, '_', "Redraw V-Hexes ONLY [_]", Only::kAll},
    {kMapHelp, 36, 55, 700, '?', "Goto the HELP screen [?]", Only::kAll},
    {kGameLength, 68, 55, 545, '.', "Change Game Length ( 90 turns max ) [.]", Only::kAll},
    {kZoomIn, 4, 90, 300, '+', "Zoom In [+]", Only::kAll},
    {kZoomOut, 36, 90, 305, '-', "Zoom Out [-]", Only::kAll},
    {kQuit, 68, 90, 440, 'q', "exit viewing/changing the map", Only::kAll},
    {kObjectiveEditor, 4, 125, 460, 'z', "Edit Victory Objectives\n", Only::kAll},
    {kObjectiveFlags, 36, 125, 285, 'o', "Make V hexes visible/invisible\n", Only::kAll},
    {kVisibility, 68, 125, 290, '^', "Change Visibility for this game [^]", Only::kAll},
    {kSaveMap, 4, 350, 445, 'e', "Save the Map [e]", Only::kAll},
    {kMapGenerator, 36, 350, 1026, ')', "Go to the Random Map Generator [)]", Only::kAll},
    {kLoadMap, 68, 350, 1031, 'c', "Load a Custom Map [c]", Only::kAll},
};

// The reduced set for a map view without tools: zoom and quit only.
const ShapeButtonSpec kMapViewButtons[] = {
    {kZoomIn, 36, 235, 300, '+', "Zoom In [+]", Only::kAll},
    {kZoomOut, 68, 235, 305, '-', "Zoom Out [-]", Only::kAll},
    {kQuit, 68, 305, 440, 'q', "exit viewing the map", Only::kAll},
};

// File-scope menus, so that Rebuild can close and reopen the same menu on every pass and Close can
// shut it when the screen exits.
Menu gDeployMenu;
Menu gNewHqMenu;

bool IsSide(int side) { return side == 0 || side == 1; }
bool IsFormationIndex(int f) { return f >= 0 && f < kMaxFormations; }
bool BeforeFirstTurn() { return gScenario.turn == 0; }
// A fixed auxiliary of a user campaign stays as it was set until the
// battle starts; the editor may still move it.
bool IsHeldAuxiliary(int unit) {
  return gUnit[unit].auxiliary == 2 && BeforeFirstTurn() && gEditorMode == 0;
}

// Clamps the frame to the loaded shape. For example, asking for frame 615 of a shape with 600
// frames draws frame 0, and with no shape loaded every button draws frame 0.
void AddShape(Menu* menu, int id, int x, int y, int frame, int key) {
  // Any picture serves where the interface shape lacks the frame.
  const int frames = gScreenShape ? VfxShapeFrameCount(gScreenShape) : 0;
  AddShapeButtonKeyText(menu, id, x, y, gScreenShape, frame < frames ? frame : 0, key, "%s", "");
}

// Blanks the message bar and leaves it as the current pane, so the next PrintAt or MessageAt
// writes there.
void WipeMessageBar() {
  if (gPane[kMessageBar]) VfxWipePane(gPane[kMessageBar], 0);
  gCurrentPane = kMessageBar;
  gTextBackground = -1;
}

constexpr int kTitleBar = 4;

// Sets the title bar geometry before wiping it. The load-all prompt and the save-map button use it
// to get a clean line for their text.
void ClearTitleBar() {
  SetTitleBarPane(1, 2, 534, 16);
  if (gPane[kTitleBar]) VfxWipePane(gPane[kTitleBar], 0);
  gCurrentPane = kTitleBar;
  gTextBackground = -1;
}

void MessageAt(int x, int y, const char* format, ...) __attribute__((format(printf, 3, 4)));
// Formats into a 256-byte buffer, so longer text is cut off, then prints into the message bar and
// presents it at once, so the text shows before any following Delay or wait.
void MessageAt(int x, int y, const char* format, ...) {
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

// A button whose screen belongs to a part of the game not built yet.
void NotAvailableYet() {
  // Used by each hook-backed button whose hook is null; the message stays up for a fixed Delay
  // before the screen rebuilds.
  WipeMessageBar();
  MessageAt(5, 5, "%s", "Not available yet");
  Delay(1000);
}

void GameLengthPrompt() {
  // InputNumber gives a negative value on cancel, so any negative answer leaves the length as it
  // was.
  const int answer = InputNumber(kMessageBar, "Enter Game Length ");
  if (answer < 0) return;  // Escape, or nothing sensible
  // Held within 1..90 before it is stored in its byte: 300 turns is the
  // longest game, not 44.
  int length = answer > kMaxGameLength ? kMaxGameLength : answer;
  // An answer of 0 becomes 1 and 120 becomes 90, so the stored length is always between 1 and 90.
  if (length == 0) length = 1;
  gScenario.gameLength = static_cast<uint8_t>(length);
}

// Every minefield off the map: the per-hex layer and the marks drawn for
// it, so that no mark is left standing over a hex without mines.
void RemoveAllMinefields() {
  // Scans the mine-mark slots and hides and removes a mark only when it lies inside map storage,
  // is not wire (strength at or below kWireBase) and has mines under it.
  for (int n = LOC_MINE_MARKS; n < LOC_MINE_MARKS + kMineMarkCount; ++n) {
    const int x = gLoc[n].x, y = gLoc[n].y;
    if (!InMapStorage(x, y) || gLoc[n].strength > kWireBase || gMine[x][y] == 0) continue;
    gLoc[n].hidden = 1;
    RemoveObject(static_cast<int16_t>(n));
  }
  // The per-hex layer is cleared only after the loop, because the loop reads gMine to decide which
  // marks are mines; clearing it first would leave every mark standing.
  std::memset(gMine, 0, sizeof gMine);
}

void CopyLocationName(int location) {
  const char* name = LocationName(location);
  // A null name is stored as an empty string, and a long name is cut to the size of the scenario
  // field.
  std::snprintf(gScenario.locationName, sizeof gScenario.locationName, "%s", name ? name : "");
}

}  // namespace

// Returns -1 for anything but side 0 or 1. Otherwise the line sits 40% of the way from the map
// centre toward the side's home edge: with gMaxX 100, half is 50 and offset 20, giving column 30
// for homeEdge 0 and 70 for any other edge. In campaign 3 a non-zero stored deployLine replaces
// the computed column.
int DeploymentLine(int side) {
  if (!IsSide(side)) return -1;
  const int half = gMaxX / 2;
  const int offset = static_cast<int>(0.4 * half);
  int line = gScenario.homeEdge[side] == 0 ? half - offset : half + offset;
  if (gCampNum == 3 && gScenario.deployLine[side] != 0) line = gScenario.deployLine[side];
  return line;
}

// The comparison is strict, so the line's own column belongs to neither side. With the line at 30
// and homeEdge 0, x 29 counts as own side and x 30 does not.
bool OnOwnSideOfLine(int side, int x) {
  if (!IsSide(side)) return false;
  const int line = DeploymentLine(side);
  return gScenario.homeEdge[side] == 0 ? x < line : x > line;
}

namespace {

// State for one opening of the deployment screen. redraw_ starts true, so the first Pass builds
// the menu before any input is polled. side_ may change in the editor when a unit of the other
// side is picked.
class DeployScreenState {
 public:
  explicit DeployScreenState(int side) : side_(side) {}

  void Open() {
    // Both flags are set for as long as the screen is open and cleared again by Close.
    gDeployScreenOpen = 1;
    gSpottingSuspended = 1;
    LayoutScreenPanes(1);
    if (IsSide(side_)) RebuildHexUnitCount(side_);
    UpdateUnitFlagMarkers();
    SetMouseCursor(kArrowCursor);
    ClearActiveMenus();
    ClearHelpTexts();
    mapView_ = side_ == 2;
    // Tools need a map view, gMapViewTools set, a campaign other than 3, the editor off and no
    // turn played yet.
    mapTools_ = mapView_ && gMapViewTools && gCampNum != 3 && gEditorMode == 0 && BeforeFirstTurn();
    // Marks the side as a beach attacker when gBeach is 1 and its mission value is below 2;
    // MapClick then skips its water check for this side.
    beachAttacker_ = IsSide(side_) && gBeach == 1 && gScenario.mission[side_] < 2;
    // Only the map view clears mines, both the per-hex layer and the marks drawn for them.
    if (mapView_) RemoveAllMinefields();
    gCurrentSide = static_cast<int16_t>(side_);
    gViewSide = static_cast<uint8_t>(side_);
    ShowObjectiveFlags(0, 0);
    unit_ = -1;
    if (!mapView_) {
      // Starts from the side's first unit and steps to the next one when that unit is missing or
      // its status is above 2. A carried unit is swapped for its top carrier, and unit_ stays -1
      // when nothing in play is found.
      int u = FirstUnitOfSide(side_);
      if (u < 0 || gUnit[u].status > 2) u = FindNextUnit(u, side_, 0);
      if (IsUnitInPlay(u) && gUnit[u].carriedBy >= 0) u = TopCarrier(static_cast<int16_t>(u));
      unit_ = IsUnitInPlay(u) ? u : -1;
    }
    if (unit_ >= 0) {
      // The cursor moves onto the chosen unit so that CentreViewOn below centres the view on it.
      gCursorX = gLoc[unit_].x;
      gCursorY = gLoc[unit_].y;
    }
    if (gPane[kWholeScreen]) VfxWipePane(gPane[kWholeScreen], 0);
    CentreViewOn(gCursorX, gCursorY, 0, side_);
    ResetMouseButtons();
  }

  void Run() {
    while (!done_) Pass();
  }

  void Close() {
    // Undoes what Open and the last Rebuild set up, including the two flags raised in Open.
    ResetMouseButtons();
    ClearHexMarks();
    CloseMenu(&gDeployMenu);
    ClearActiveMenus();
    gDeployScreenOpen = 0;
    gSpottingSuspended = 0;
  }

 private:
  bool HaveUnit() const { return IsUnitInPlay(unit_); }
  bool Editor() const { return gEditorMode == 1; }

  // Called after actions that move units or change the map, so that MapClick's water check does
  // not act on a hex clicked before the change.
  void ForgetLastClick() {
    gLastClickHex[0] = gLastClickHex[1] = gLastClickHex[2] = kNoHex;
  }

  void SelectFormationOf(int unit) {
    if (IsUnitInPlay(unit)) gSelectedFormation = static_cast<int16_t>(gUnit[unit].formation);
  }

  // The deployment line drawn as a column of marked hexes.
  void MarkDeploymentLine() {
    if (mapView_ || Editor() || !IsSide(side_)) return;
    const int line = DeploymentLine(side_);
    // A stored line outside the map draws nothing.
    if (line < 0 || line >= gMaxX) return;
    // Sets the mark on every row of the line's column, which RedrawMap then draws.
    for (int y = 0; y < gMaxY; ++y) gBlock[line][y].mark = 1;
  }

  void Rebuild() {
    // Input taken before the menu is closed and reopened is put back only after all the buttons
    // exist again.
    const KeptInput input = KeptInput::Take();
    LayoutScreenPanes(1);
    // Drops the current unit if it left play while a sub-screen was open, so the info panel and
    // buttons see -1 rather than a stale unit.
    if (unit_ >= 0 && !HaveUnit()) unit_ = -1;
    CloseMenu(&gDeployMenu);
    ActivateMenu(&gDeployMenu);
    gHoverInfoOn = 1;
    ClearHelpTexts();
    LoadScreenShape("newbut.shp");
    if (gScreenWidth == 640)
      ClearPaneToBackground(kWholeScreen, 12, 0);
    EnableColourCycling();
    if (gPane[kRightPanel]) VfxWipePane(gPane[kRightPanel], 0);
    MarkDeploymentLine();
    RedrawMap(0, side_);
    SetTitleBarPane(1, 2, 534, 16);
    UnitInfoPanel(unit_, 0);
    DrawBattleHeader();
    gCurrentPane = kRightPanel;
    OpenMenu(&gDeployMenu, 4, 7, -1, mapTools_ ? "    VIEW MAP" : "");
    gTextBackground = -1;
    SetFont(gTqFont4);
    SetMessageInk(13);
    // In tool mode the menu title reads VIEW MAP, so the DEPLOY heading is left out.
    if (!mapTools_) PrintAt(25, 3, "%s", "DEPLOY");
    if (mapView_)
      AddMapViewButtons();
    else
      AddDeployButtons();
    input.Restore();
    DrawMiniMap(side_, 1);
    // Shows the side's remaining build count only when it is positive and the side's mission value
    // is above 1.
    if (IsSide(side_) && gMineBuy2[side_] > 0 && gScenario.mission[side_] > 1) {
      gCurrentPane = kRightPanel;
      PrintAt(28, 325, "Build %u", static_cast<unsigned>(gMineBuy2[side_]));
    }
    PumpAndPresentPane(kWholeScreen);
    // Cleared last, so a Rebuild that is cut short still leaves the next pass to rebuild.
    redraw_ = false;
  }

  // Skips editor-only entries outside the editor and not-editor entries inside it. The hex-side
  // button's frame is picked from the current preference, and entries without their own help are
  // left for the caller to label.
  void AddTable(const ShapeButtonSpec* table, size_t count) {
    for (size_t i = 0; i < count; ++i) {
      const ShapeButtonSpec& b = table[i];
      if (b.only == Only::kEditor && !Editor()) continue;
      if (b.only == Only::kNotEditor && Editor()) continue;
      int frame = b.frame;
      // Frame 550 when hex sides are on and 555 when they are off, so the picture shows the
      // current state.
      if (b.id == kHexSides) frame = gPref[PREF_HEX_SIDE] == 1 ? 550 : 555;
      AddShape(&gDeployMenu, b.id, b.x, b.y, frame, b.key);
      if (b.help) SetHelpText(b.id, "%s", b.help);
    }
  }

  void AddDeployButtons() {
    // Table order decides shared keys. In the editor, kUnitData is made before kLoadAll and keeps
    // 'd'; outside it, kLoadAll gets 'd'. The text Preferences button below is made after
    // kPreviousUnit, which keeps 'p'.
    AddTable(kDeployButtons, sizeof kDeployButtons / sizeof kDeployButtons[0]);
    SetHelpText(kHexSides, "%s",
                gPref[PREF_HEX_SIDE] ? "Visible Hex Sides are ON - Press to Change"
                                     : "Visible Hex Sides are OFF - Press to Change");
    SetHelpText(kLoadAll, "%s",
                Editor() ? "Load (or Unload) all units to/from closest vehicle(s)"
                         : "Load all units into closest vehicle(s)");
    const void* textShape = gMenuButtonShapes[0];
    // Uses frame 20 of the first menu button shape only when that shape has more than 20 frames,
    // and frame 0 otherwise.
    const int textFrame = textShape && VfxShapeFrameCount(textShape) > 20 ? 20 : 0;
    AddShapeButtonKeyText(&gDeployMenu, kPreferences, 25, 340, textShape, textFrame, 'p', "%s",
                          "Preferences");
    AddShapeButtonKeyText(&gDeployMenu, kUnitView, 25, 355, textShape, textFrame, '}', "%s",
                          "Unit View");
    AddShapeButtonKeyText(&gDeployMenu, kRallyHex, 25, 370, textShape, textFrame, '^', "%s",
                          "Rally Hex");
    SetHelpText(kPreferences, "%s", "Go to the preferences menu");
    SetHelpText(kUnitView, "%s", "Show all hexes visible to unit (in all directions) [}]");
    SetHelpText(kRallyHex, "%s", "Set Formation Rally Point hex [^]");
  }

  void AddMapViewButtons() {
    if (mapTools_) {
      AddTable(kMapToolButtons, sizeof kMapToolButtons / sizeof kMapToolButtons[0]);
      SetHelpText(kRedrawLocation, "Redraw Map for the current Battle Location ( %d ) [=]",
                  static_cast<int>(gScenario.locationId));
    } else {
      AddTable(kMapViewButtons, sizeof kMapViewButtons / sizeof kMapViewButtons[0]);
    }
  }

  void Pass() {
    {
      // Between two commands: the deployment as SAVE GAME would store it is the
      // resume point a close writes, whatever opens over the map later.
      const ResumePoint between(commandGiven_);
      SalServeMessages();
    }
    if (redraw_) Rebuild();
    const int16_t id = PollButtons(1);
    // A click on the mini map moves the cursor. The left button is cleared so that the same press
    // is not also taken as a map hex click later in this pass.
    if (MiniMapClick(side_, 1)) {
      gMouseLeft = 0;
      DrawMiniMap(side_, 1);
      CentreViewOn(gCursorX, gCursorY, 1, side_);
    }
    // Hover info reads gOrderUnit, so it always describes the current unit.
    gOrderUnit = static_cast<int16_t>(unit_);
    ShowHoverInfo(15, 1);
    // Anything the player did in this pass may have changed the deployment.
    commandGiven_ = PassTakesInput(id);
    // Any real button marks the screen for a rebuild before acting; Act's default case clears the
    // mark again for ids it does not know. An id of -1 means a key that no button took.
    if (id > 1 && id != kEscapeId) {
      ResetMouseButtons();
      redraw_ = true;
      Act(id);
    } else if (id == -1) {
      ActOnKey();
    }
    // Edge scrolling only redraws when no full rebuild is already due.
    if (!redraw_ && EdgeScroll()) {
      ForgetLastClick();
      DrawMiniMap(side_, 1);
      RedrawMap(1, side_);
    }
    if (!redraw_ && !done_) {
      // A click that came while the view scrolled is acted on below.
      commandGiven_ = commandGiven_ || InputPending();
      // A left click goes to MapClick(true). A right click goes to RightClick, which falls back to
      // MapClick(false) on the unit's own hex.
      if (ClickMapHex())
        MapClick(true);
      else if (RightClickMapHex(side_))
        RightClick();
    }
    PresentScreen();
  }

  // --- Buttons ---

  void Act(int id) {
    // Each case reads or changes unit_, so later passes and the rebuilt info panel follow the unit
    // that the action left current.
    switch (id) {
      case kDeployFormation:
        DeployFormation();
        break;
      case kNextFormation:
        if (!HaveUnit()) break;
        unit_ = FindNextFormationUnit(unit_);
        SelectFormationOf(unit_);
        ClearHexMarks();
        break;
      case kRoster:
        Roster();
        break;
      case kNextUnit:
        // Works without a current unit too: FindNextUnit starts from -1, and a result not in play
        // leaves unit_ at -1.
        unit_ = FindNextUnit(unit_, side_, 0);
        if (!HaveUnit()) unit_ = -1;
        ClearHexMarks();
        SelectFormationOf(unit_);
        break;
      case kPreviousUnit:
        if (!HaveUnit()) break;
        unit_ = FindPreviousUnit(unit_);
        SelectFormationOf(unit_);
        ClearHexMarks();
        break;
      case kFindUnit:
        // With no current unit, it falls back to the side's first unit, and does nothing if that
        // unit is not in play.
        if (!HaveUnit()) {
          const int first = FirstUnitOfSide(side_);
          if (!IsUnitInPlay(first)) break;
          unit_ = first;
        }
        CentreOnUnit(unit_);
        SelectFormationOf(unit_);
        ClearHexMarks();
        break;
      case kSupport:
        if (HaveUnit()) SupportMissionMenu(static_cast<int16_t>(unit_), 1);
        break;
      case kLoad:
        LoadOntoVehicle();
        break;
      case kNewHq:
        if (!HaveUnit()) break;
        // Any non-zero auxiliary status refuses a new HQ with a message, and the HQ screen is not
        // opened.
        if (gUnit[unit_].auxiliary != 0) {
          AuxiliaryUnitMessage(2);
          break;
        }
        GetNewHqScreen(static_cast<int16_t>(unit_));
        // Formations are renumbered straight after the HQ screen, which may have moved the unit
        // into another formation.
        RenumberFormations();
        ForgetLastClick();
        break;
      case kObjectiveEditor:
        ObjectiveEditorScreen();
        // The objective editor changes the pane layout, so the deploy layout is restored before
        // the rebuild.
        LayoutScreenPanes(1);
        break;
      case kChangeType:
        ChangeType();
        break;
      case kUnitData:
        if (HaveUnit()) UnitEditorScreen(static_cast<int16_t>(unit_));
        break;
      case kReinforcement:
        if (HaveUnit()) ReinforcementDataPrompt(static_cast<int16_t>(unit_));
        break;
      case kAuxiliary:
        if (HaveUnit()) ToggleAuxiliaryStatus(static_cast<int16_t>(unit_));
        break;
      case kGameLength:
        GameLengthPrompt();
        break;
      case kPlayerControl:
        // Colour cycling is off while the outside screen runs and back on afterwards, whether or
        // not the hook exists.
        DisableColourCycling();
        if (gSetPlayerControlScreen)
          gSetPlayerControlScreen(-1);
        else
          NotAvailableYet();
        EnableColourCycling();
        break;
      case kObjectiveFlags:
        ShowObjectiveFlags(0, 1);
        break;
      case kEntrench:
        if (IsSide(side_)) DigInAtStart(side_);
        break;
      case kBuild:
        BuildMenu();
        ForgetLastClick();
        break;
      case kShowView:
        if (HaveUnit()) ShadeHexesOutsideView(unit_);
        break;
      case kZoomIn:
        if (gZoom < kMaxZoom) SetZoomLevel(gZoom + 1);
        CentreViewOn(gCursorX, gCursorY, 0, side_);
        break;
      case kZoomOut:
        if (gZoom > 0) SetZoomLevel(gZoom - 1);
        CentreViewOn(gCursorX, gCursorY, 0, side_);
        break;
      case kClearDark:
        ClearHexMarks();
        break;
      case kSave:
        Save();
        break;
      case kEncyclopaedia:
        // The deploying side's nation first; the map's view keeps side 0's.
        EncyclopaediaScreen(IsSide(side_) ? gScenario.nation[side_] : -1);
        LayoutScreenPanes(1);
        break;
      case kHexSides:
        // Flips the preference between 0 and 1; the rebuild then redraws the button with the other
        // frame and help text.
        gPref[PREF_HEX_SIDE] = static_cast<int16_t>(1 - gPref[PREF_HEX_SIDE]);
        break;
      case kLoadAll:
        LoadOrUnloadAll();
        break;
      case kQuit:
        done_ = true;
        break;
      case kHelp:
      case kMapHelp:
        DisableColourCycling();
        HelpScreen(3);
        EnableColourCycling();
        break;
      case kFireRange:
        FireRange();
        break;
      case kPreferences:
        // Deployment is part of the battle: a two-player battle's rules of
        // play stay as both sides agreed them.
        PreferencesScreen(0, 0);
        break;
      case kUnitView:
        if (HaveUnit()) ShadeHexesOutOfSight(unit_);
        break;
      case kRallyHex:
        if (HaveUnit()) {
          int16_t ref = static_cast<int16_t>(unit_);
          // The rally screen may hand back a different unit through ref; it is taken only if that
          // unit is in play.
          RallyPointScreen(&ref);
          if (IsUnitInPlay(ref)) unit_ = ref;
        }
        break;
      case kNewDefaultMap:
        if (!gChooseBattleLocation) {
          NotAvailableYet();
          break;
        }
        gChooseBattleLocation();
        // The location is chosen first and the map is regenerated from it, then the objective
        // flags are shown again for the new map.
        RegenerateLocationMap(1);
        PutFlags();
        break;
      case kRedrawLocation:
        RedrawLocation();
        break;
      case kChangeMapId:
        ChangeMapId();
        break;
      case kRedrawObjectives:
        PlaceVictoryObjectives();
        PutFlags();
        break;
      case kVisibility: {
        const int answer = InputNumber(kMessageBar, "Set Visibility [0..90] : ");
        // A negative answer (cancel) keeps the visibility. Larger answers are capped, so 120 is
        // stored as 90.
        if (answer >= 0)
          gScenario.visibility = static_cast<uint8_t>(answer > kMaxVisibility ? kMaxVisibility : answer);
        break;
      }
      case kSaveMap:
        SaveMapScreen();
        ClearTitleBar();
        KeepCursorInViewMargin();
        break;
      case kMapGenerator:
        if (gMapGeneratorScreen)
          gMapGeneratorScreen();
        else
          NotAvailableYet();
        break;
      case kLoadMap:
        // A cancelled load keeps the map, and with it its objectives.
        if (LoadMapScreen()) {
          PlaceVictoryObjectives();
          PutFlags();
        }
        break;
      default:
        // An id this switch does not handle leaves the screen as it is, with no rebuild.
        redraw_ = false;
        break;
    }
  }

  void PutFlags() { ShowObjectiveFlags(0, 0); }

  void DeployFormation() {
    if (!HaveUnit()) return;
    // Outside the editor the cursor must be on the side's own side of the line, or nothing is
    // deployed.
    if (!Editor() && !OnOwnSideOfLine(side_, gCursorX)) return;
    const int formation = gUnit[unit_].formation;
    gSelectedFormation = static_cast<int16_t>(formation);
    // Outside the editor every unit stands on the side's own side of the
    // line, wherever the scatter would put it.
    int16_t first = -1;
    // Outside the editor, OnOwnSideOfLine is passed as the filter for each hex; in the editor no
    // filter is passed. The return value counts the units that could not be placed, and first
    // receives the first of them.
    const int left = DeployFormationAtCursor(formation, Editor() ? nullptr : OnOwnSideOfLine, &first);
    ForgetLastClick();
    // Everything placed, or no valid record for the first failure: there is nothing to report.
    if (left == 0 || !IsUnitIndex(first)) return;
    // A unit that found no hex behind the line stays where it stood, often
    // off the map: the player is told rather than left to find it missing.
    const UnitRecord& r = gUnit[first];
    WipeMessageBar();
    // With left 3, the message names the first unit and then "and 2 more". %.15s limits the name
    // to 15 characters.
    if (left == 1)
      MessageAt(5, 5, "%s%d> %.15s can not be placed behind the line",
                FormationLetter(static_cast<int16_t>(r.formation)), r.member, r.name);
    else
      MessageAt(5, 5, "%s%d> %.15s and %d more can not be placed behind the line",
                FormationLetter(static_cast<int16_t>(r.formation)), r.member, r.name, left - 1);
    Delay(1000);
  }

  void Roster() {
    if (!HaveUnit()) return;
    const int16_t before = static_cast<int16_t>(unit_);
    // Reset before HqMenu, so that a unit picked on an earlier visit is not taken as this visit's
    // choice.
    gHqMenuUnit = -1;
    const int16_t formation = HqMenu(static_cast<int16_t>(gUnit[unit_].formation));
    LayoutScreenPanes(1);
    gSelectedFormation = formation;
    // Keeps the previous unit when nothing in play was picked, then climbs to its top carrier when
    // that carrier is in play.
    const int16_t picked = IsUnitInPlay(gHqMenuUnit) ? gHqMenuUnit : before;
    const int16_t top = TopCarrier(picked);
    unit_ = IsUnitInPlay(top) ? top : picked;
    RememberUndoState(unit_);
    ReachableHexes(static_cast<int16_t>(unit_));
    CentreOnUnit(unit_);
    ForgetLastClick();
  }

  void LoadOntoVehicle() {
    if (!HaveUnit()) return;
    // The same held-auxiliary rule as IsHeldAuxiliary, checked here against Editor(); such a unit
    // is told it cannot load.
    if (gUnit[unit_].auxiliary == 2 && BeforeFirstTurn() && !Editor()) {
      AuxiliaryUnitMessage(1);
      return;
    }
    const int16_t other = LoadMenu(static_cast<int16_t>(unit_));
    if (IsUnitInPlay(other)) {
      // After loading, the current unit becomes the outermost carrier, so the next action moves
      // the whole stack.
      const int16_t top = UltimateCarrier(other);
      unit_ = IsUnitInPlay(top) ? top : other;
    }
    UpdateUnitFlagMarkers();
  }

  void ChangeType() {
    if (!HaveUnit()) return;
    if (!gChangeUnitScreen) {
      NotAvailableYet();
      return;
    }
    // Experience, morale and map side are saved before the type-change screen and written back
    // after it, so changing type keeps them.
    const uint8_t experience = gUnit[unit_].experience;
    const uint8_t morale = gUnit[unit_].morale;
    const int16_t mapSide = gLoc[unit_].side;
    gChangeUnitScreen(static_cast<int16_t>(unit_));
    // The side is restored before the icon is reassigned, because the icon is chosen for that
    // side.
    gLoc[unit_].side = mapSide;
    AssignUnitIcon(mapSide, unit_);
    SetFootUnitIcon(static_cast<int16_t>(unit_));
    gUnit[unit_].experience = experience;
    gUnit[unit_].morale = morale;
  }

  void Save() {
    // Outside an email game the normal save screen is used. An email save needs the hook and a
    // deploying side of 0 or 1.
    if (!IsEmailGame()) {
      SaveGameScreen(0);
      return;
    }
    if (!gSavePbemGame || !IsSide(side_)) {
      NotAvailableYet();
      return;
    }
    WipeMessageBar();
    MessageAt(5, 5, "Saving PBEM Game to slot %d ...\n", static_cast<int>(gPbemSlot));
    if (gSavePbemGame(static_cast<int16_t>(side_), 0)) {
      MessageAt(5, 15, "PBEM Game saved to slot %d\n", static_cast<int>(gPbemSlot));
      Delay(2000);
      return;
    }
    // The player must not send or leave a turn that is not on disk: the
    // failure stays up until a key, and the screen goes on.
    MessageAt(5, 15, "SAVE FAILED - the PBEM Game was NOT saved to slot %d  (press any key)\n",
              static_cast<int>(gPbemSlot));
    WaitForKeyLowered();
  }

  void LoadOrUnloadAll() {
    if (!IsSide(side_)) return;
    ClearTitleBar();
    PrintAt(2, 2, "%s", "[L]oad all or [U]nload all? L/U      Press Esc to cancel");
    PumpAndPresent();
    // Escape (27) cancels and 'u' unloads. Any other key, 'l' included, loads the whole side.
    const int key = WaitForKeyLowered();
    if (key == 27) return;
    if (key == 'u') {
      ClearTitleBar();
      PrintAt(2, 2, "%s", "Unloading all transports, please wait...");
      PumpAndPresent();
      UnloadAllTransports(side_);
      return;
    }
    MountUpSide(side_, 0, 0);
    // Climbs at most 10 carrier links so that the current unit ends as its outermost vehicle,
    // stopping early at a carrier not in play.
    for (int k = 0; k < 10 && HaveUnit() && gUnit[unit_].carriedBy >= 0; ++k) {
      const int carrier = gUnit[unit_].carriedBy;
      if (!IsUnitInPlay(carrier)) break;
      unit_ = carrier;
    }
  }

  void FireRange() {
    if (!HaveUnit()) return;
    FireRangeMenu(static_cast<int16_t>(unit_));
    // Only in formation mode is the limit just set copied to every other in-use unit of the same
    // side and formation.
    if (gFormationMode != 1) return;
    const UnitRecord& u = gUnit[unit_];
    const int count = UnitLoopBound();
    for (int k = 0; k < count; ++k)
      if (k != unit_ && gUnit[k].inUse && gUnit[k].side == u.side && gUnit[k].formation == u.formation)
        gUnit[k].fireRangeLimit = u.fireRangeLimit;
  }

  void RedrawLocation() {
    const int location = gScenario.locationId;
    const char* name = LocationName(location);
    WipeMessageBar();
    MessageAt(5, 5, "Rebuild location ID %d -> %s\n", location, name ? name : "");
    // The preset width is saved and restored around the regeneration, so the width typed here
    // applies to this one rebuild only.
    const int16_t keptWidth = gPresetRiverWidth;
    if (gWideRiver == 1) {
      int width = InputNumber(kMessageBar, " How wide should the river be? (0-9 (x2)) ");
      // No number counts as 0, and answers are clamped to 0..9, so typing 12 gives 9.
      if (width == kNoNumber) width = 0;
      gPresetRiverWidth = static_cast<int16_t>(width < 0 ? 0 : (width > 9 ? 9 : width));
    }
    RegenerateLocationMap(1);
    gPresetRiverWidth = keptWidth;
    PutFlags();
  }

  void ChangeMapId() {
    char prompt[64];
    std::snprintf(prompt, sizeof prompt, "Enter map region (0..%d) : ", kLastLocationWithData);
    int answer = InputNumber(kMessageBar, prompt);
    // Cancel and any answer below 1 leave the map as it is; answers above kLastLocationWithData
    // are capped to it.
    if (answer < 1) return;
    if (answer > kLastLocationWithData) answer = kLastLocationWithData;
    gScenario.locationId = static_cast<int16_t>(answer);
    const char* name = LocationName(answer);
    WipeMessageBar();
    MessageAt(5, 5, "using TQ Vosk map location ID %d -> %s \n", answer, name ? name : "");
    // Presets are reset before regenerating, so the new region is built from its own data. The
    // name is copied only after the map exists.
    ResetLocationPresets();
    RegenerateLocationMap(1);
    CopyLocationName(answer);
    PutFlags();
    Delay(2000);
  }

  // --- Keys without a button ---

  void ActOnKey() {
    // Reads the pending key and consumes it, so a key acts once. Upper-case letters are folded by
    // adding 32, so 'M' acts as 'm'.
    int key = gPendingKey;
    if (!key) return;
    gPendingKey = 0;
    if (key >= 'A' && key <= 'Z') key += 32;
    switch (key) {
      case ' ':
        // Cases that return before setting redraw_ leave the screen untouched, just as an unknown
        // key does.
        if (mapView_ || !HaveUnit()) return;
        redraw_ = true;
        UnitDetailScreen(static_cast<int16_t>(unit_));
        return;
      case '!':
        if (!Editor()) return;
        redraw_ = true;
        {
          char prompt[128];
          std::snprintf(prompt, sizeof prompt, "Deployment line for player 1 (%s) in linked campaign > ",
                        NationName(gScenario.nation[0]).c_str());
          const int answer = InputNumber(kMessageBar, prompt);
          // No number leaves the line unchanged. Other answers are clamped to 0..gMaxX and stored
          // for player 1; DeploymentLine uses them only in campaign 3.
          if (answer != kNoNumber)
            gScenario.deployLine[0] = static_cast<int16_t>(answer < 0 ? 0 : answer > gMaxX ? gMaxX : answer);
        }
        return;
      case '0':
        if (!HaveUnit()) return;
        redraw_ = true;
        OpFireFilterScreen(static_cast<int16_t>(unit_));
        return;
      case '=':
        if (!HaveUnit()) return;
        // Deploys the computer side on the side the current unit stands on, and only when that is
        // side 0 or 1.
        if (IsSide(gLoc[unit_].side)) {
          redraw_ = true;
          DeployComputerSide(gLoc[unit_].side);
        }
        return;
      case '\\':
        redraw_ = true;
        gPref[PREF_OBJ_FLAGS] = static_cast<int16_t>(!gPref[PREF_OBJ_FLAGS]);
        WipeMessageBar();
        MessageAt(5, 5, "%s",
                  gPref[PREF_OBJ_FLAGS] ? "Victory hex display ENABLED" : "DISABLED Victory hex display");
        Delay(1000);
        return;
      case '`':
        if (!Editor()) return;
        redraw_ = true;
        RemoveAllBridges();
        return;
      case 'm':
        redraw_ = true;
        gShowMapLabels = static_cast<uint8_t>(!gShowMapLabels);
        WipeMessageBar();
        MessageAt(5, 5, "%s", gShowMapLabels ? "Map text ENABLED" : "Map text OFF");
        Delay(1000);
        return;
      default:
        return;
    }
  }

  // --- The map ---

  void RightClick() {
    if (!HaveUnit()) return;
    const int ux = gLoc[unit_].x, uy = gLoc[unit_].y;
    // A right click on the unit's own hex opens its detail screen through MapClick(false), instead
    // of turning the unit.
    if (gCursorX == ux && gCursorY == uy) {
      MapClick(false);
      return;
    }
    redraw_ = true;
    // The rebuild is marked before the refusal, so the refusal message is cleared on the next
    // pass.
    if (IsHeldAuxiliary(unit_)) {
      AuxiliaryUnitMessage(4);
      return;
    }
    if (mapView_) return;
    const int16_t direction = static_cast<int16_t>(HexDirection(ux, uy, gCursorX, gCursorY));
    MapObject& o = gLoc[unit_];
    o.facing = direction;
    // Only non-infantry categories also turn a turret; hull and turret bearings are both set to
    // the new bearing.
    if (gClassCategory[gUnit[unit_].unitClass] != kInfantryCategory) o.turretFacing = direction;
    const int16_t bearing =
        HexBearing(static_cast<int16_t>(ux), static_cast<int16_t>(uy), gCursorX, gCursorY);
    gUnit[unit_].hullBearing = bearing;
    gUnit[unit_].turretBearing = bearing;
    ShadeHexesOutsideView(unit_);
  }

  // A left click, or a right click on the current unit's own hex.
  void MapClick(bool left) {
    redraw_ = true;
    const int cx = gCursorX, cy = gCursorY;
    if (!InMapStorage(cx, cy)) return;
    // Hex counts are rebuilt before counting, so units moved since the last count are seen where
    // they are now.
    if (IsSide(side_)) RebuildHexUnitCount(side_);
    const int n = CountAllUnitsAtHex(cx, cy);
    const uint32_t flags = gBlock[cx][cy].flags;
    const bool bridge = (flags & (HEX_WOOD_BRIDGE | HEX_STONE_BRIDGE)) != 0;
    // An empty hex or a right click clears any selected unit, so the pick below applies only to a
    // left click on an occupied hex.
    if (n == 0 || !left) gSelectedUnit = -1;

    const int picked = gSelectedUnit;
    // A left click on a different unit of this side selects it; in the editor, a unit of either
    // side can be selected.
    if (left && !mapView_ && IsUnitInPlay(picked) && picked != unit_ &&
        (gUnit[picked].side == side_ || Editor())) {
      unit_ = picked;
      RememberUndoState(unit_);
      const int pickedSide = gLoc[picked].side;
      // In the editor, picking a unit of the other side switches the screen to that side and
      // recomputes its beach-attacker flag.
      if ((pickedSide == side_ || Editor()) && IsSide(pickedSide)) {
        side_ = pickedSide;
        gCurrentSide = static_cast<int16_t>(side_);
        beachAttacker_ = gBeach == 1 && gScenario.mission[side_] < 2;
      }
      SelectFormationOf(unit_);
      return;
    }
    if (mapView_ || !HaveUnit()) return;
    if (!left) {
      UnitDetailScreen(static_cast<int16_t>(unit_));
      return;
    }

    const UnitRecord& u = gUnit[unit_];
    const int kind = gClassMoveKind[u.unitClass];
    const bool boatOrFlier = kind >= 4 && kind <= 7;
    // On an inner water hex without a bridge, a ground unit that cannot swim is not placed, and
    // only the DD tanks are updated. The check is skipped for beach attackers, for move kinds 4 to
    // 7, for hexes on the outer ring, and after ForgetLastClick.
    if (gLastClickHex[0] < gMaxX && gTerId[cx][cy] == kWaterTerrain && !bridge && !beachAttacker_ &&
        !boatOrFlier && u.swim == 0 && cx >= 1 && cx <= gMaxX - 2 && cy >= 1 && cy <= gMaxY - 2) {
      UpdateDdTanks();
      return;
    }

    const bool shift = ShiftHeld();
    // An occupied hex takes the unit only while Shift is held, which stacks it with the units
    // already there.
    if (n != 0 && !shift) return;
    if (IsHeldAuxiliary(unit_)) {
      AuxiliaryUnitMessage(3);
      return;
    }
    if (u.carriedBy >= 0) return;
    // Building hexes refuse any move kind above 0.
    if ((flags & (HEX_STONE_BUILDING | HEX_WOODEN_BUILDING)) && kind > 0) return;
    if (!Editor() && !OnOwnSideOfLine(side_, cx)) return;
    // Off-map classes and units whose status is STATUS_ABANDONED or beyond are never placed.
    if (u.offMapClass || u.status >= STATUS_ABANDONED) return;
    PlaceObject(static_cast<int16_t>(unit_), static_cast<int16_t>(cx), static_cast<int16_t>(cy));
    UpdateDdTanks();
    // With Shift the same unit stays current for further placements. Without it, the screen steps
    // to the next unit, or its top carrier if that unit is carried.
    if (shift) return;
    int next = FindNextUnit(unit_, side_, 0);
    if (IsUnitInPlay(next) && gUnit[next].carriedBy >= 0) next = TopCarrier(static_cast<int16_t>(next));
    if (IsUnitInPlay(next)) unit_ = next;
    SelectFormationOf(unit_);
  }

  int side_;
  int unit_ = -1;
  bool mapView_ = false;
  bool mapTools_ = false;
  bool beachAttacker_ = false;
  bool redraw_ = true;
  bool done_ = false;
  // It stays true if a click arrives while the view scrolls, so the next pass records the
  // deployment again.
  bool commandGiven_ = true;  // the first pass takes the deployment as it opens
};

// --- GET NEW HQ UNIT ---

enum : int { kHqFind = 2, kHqZoomIn = 3, kHqZoomOut = 4, kHqQuit = 5 };

// Prints two lines at x 240 in the message bar. Callers choose how long they stay: a key pause or
// a fixed delay.
void HqRefusal(const char* first, const char* second) {
  WipeMessageBar();
  MessageAt(240, 2, "%s", first);
  MessageAt(240, 12, "%s", second);
}

// A modal screen that moves one unit into the formation of a unit clicked on the map. It ends on
// Escape, the quit button, or a valid assignment.
class NewHqScreen {
 public:
  explicit NewHqScreen(int unit) : unit_(unit) {}

  void Run() {
    ClearActiveMenus();
    ClearHelpTexts();
    redraw_ = true;
    while (!done_) Pass();
    CloseMenu(&gNewHqMenu);
    ClearActiveMenus();
    ClearHelpTexts();
    ResetMouseButtons();
    // On exit the cursor is left on the unit's hex, whether or not it was reassigned.
    gCursorX = gLoc[unit_].x;
    gCursorY = gLoc[unit_].y;
  }

 private:
  void Rebuild() {
    const KeptInput input = KeptInput::Take();
    CloseMenu(&gNewHqMenu);
    ActivateMenu(&gNewHqMenu);
    LoadScreenShape("newbut.shp");
    if (gPane[kRightPanel]) VfxWipePane(gPane[kRightPanel], 0);
    RedrawMap(0, gCurrentSide);
    WipeMessageBar();
    SetFont(gTqFont4);
    PrintAt(220, 2, "%s", "GET NEW HQ UNIT");
    gCurrentPane = kRightPanel;
    OpenMenu(&gNewHqMenu, 4, 7, -1, "");
    gTextBackground = -1;
    PrintAt(18, 4, "%s", "GET NEW HQ");
    AddShape(&gNewHqMenu, kHqZoomIn, 4, 20, 300, '+');
    AddShape(&gNewHqMenu, kHqZoomOut, 36, 20, 305, '-');
    AddShape(&gNewHqMenu, kHqFind, 68, 20, 455, 'f');
    AddShape(&gNewHqMenu, kHqQuit, 36, 50, 440, 'q');
    SetHelpText(kHqZoomIn, "%s", "Zoom the Map\n");
    SetHelpText(kHqZoomOut, "%s", "Unzoom the Map\n");
    SetHelpText(kHqFind, "%s", "Go to the Current Unit\n");
    SetHelpText(kHqQuit, "%s", "Quit and Return to the Deploy Menu\n");
    input.Restore();
    DrawMiniMap(gCurrentSide, 1);
    PumpAndPresentPane(kWholeScreen);
    redraw_ = false;
  }

  // Unlike the deploy screen, Escape ends this loop. Each zoom or find button forces a rebuild.
  void Pass() {
    SalServeMessages();
    if (redraw_) Rebuild();
    const int16_t id = PollButtons(1);
    gOrderUnit = static_cast<int16_t>(unit_);
    ShowHoverInfo(15, 1);
    switch (id) {
      case kEscapeId:
        done_ = true;
        break;
      case kHqZoomIn:
        if (gZoom < kMaxZoom) SetZoomLevel(gZoom + 1);
        CentreViewOn(gCursorX, gCursorY, 0, gCurrentSide);
        redraw_ = true;
        break;
      case kHqZoomOut:
        if (gZoom > 0) SetZoomLevel(gZoom - 1);
        CentreViewOn(gCursorX, gCursorY, 0, gCurrentSide);
        redraw_ = true;
        break;
      case kHqFind:
        CentreOnUnit(unit_);
        redraw_ = true;
        break;
      case kHqQuit:
        CentreViewOn(gCursorX, gCursorY, 0, gCurrentSide);
        done_ = true;
        break;
      default:
        break;
    }
    // Returns once the screen is finished, so a click in the same pass cannot also assign.
    if (done_) return;
    if (!redraw_ && EdgeScroll()) {
      DrawMiniMap(gCurrentSide, 1);
      RedrawMap(1, gCurrentSide);
    }
    // The rebuild is marked first, so the screen redraws on the next pass even when Assign refuses
    // the clicked unit.
    if (!redraw_ && ClickMapHex()) {
      redraw_ = true;
      Assign(gSelectedUnit);
    }
    PresentScreen();
  }

  void Assign(int picked) {
    // Ignores anything but an in-play unit other than the one being moved, standing on the current
    // side, and in a valid formation that differs from the unit's own.
    if (!IsUnitInPlay(picked) || picked == unit_) return;
    if (gLoc[picked].side != gCurrentSide) return;
    const int formation = gUnit[picked].formation;
    // A record that names no formation of the table is no formation to join.
    if (!IsFormationIndex(formation) || formation == gUnit[unit_].formation) return;
    const int side = gUnit[unit_].side;
    int members = 0;
    const int count = UnitLoopBound();
    // Counts the in-use units of the moved unit's side that are already in the target formation.
    // With 4 such units, the moved unit becomes member 4; the count is capped at 255 to fit the
    // byte.
    for (int u = 0; u < count; ++u)
      if (gUnit[u].inUse && gUnit[u].side == side && gUnit[u].formation == formation) ++members;
    gUnit[unit_].member = static_cast<uint8_t>(members > 255 ? 255 : members);
    gUnit[unit_].formation = static_cast<uint16_t>(formation);
    WipeMessageBar();
    MessageAt(220, 2, "%s", "UNIT ASSIGNED TO ");
    MessageAt(220, 12, "FORMATION %s ", FormationLetter(static_cast<int16_t>(formation)));
    MessagePause();
    done_ = true;
  }

  int unit_;
  bool redraw_ = true;
  bool done_ = false;
};

}  // namespace

// Sides 0 and 1 deploy, 2 opens the map view, and any other value returns without opening a
// screen.
void DeployScreen(int16_t side) {
  if (side < 0 || side > 2) return;
  DeployScreenState screen(side);
  screen.Open();
  screen.Run();
  screen.Close();
}

// A unit not in play, or with a formation index outside the table, skips the refusal checks for
// that formation.
void GetNewHqScreen(int16_t unit) {
  if (!IsUnitInPlay(unit)) return;
  const int formation = gUnit[unit].formation;
  if (IsFormationIndex(formation)) {
    const FormationRecord& f = gForm[formation];
    // Support formations (core 2 or more) refuse and wait for a key.
    if (f.core >= 2) {
      HqRefusal("Support units may not", "be assigned new HQs");
      MessagePause();
      return;
    }
    // A formation's own HQ cannot leave it. The first line of the refusal is chosen by the
    // formation's kind, and the message stays for a fixed delay.
    if (f.hqUnit == unit) {
      const char* first = "Platoon HQ units may not";
      if (f.kind == 1) first = "Company HQ units may not";
      if (f.kind == 2) first = "A Batallion HQ unit may not";
      if (f.kind == 3) first = "The Battle group HQ unit may not";
      HqRefusal(first, "be assigned to other formations!");
      Delay(2000);
      return;
    }
  }
  NewHqScreen screen(unit);
  screen.Run();
}
