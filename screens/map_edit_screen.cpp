/*
 * Runs the scenario map editor: a map pane, a two-page column of terrain and tool buttons, hover
 * help and a mini-map. MapEditState::Run calls Enter, then Pass until done_, then Leave. Each Pass
 * rebuilds the button column when rebuild_ or forceRebuild_ is set, then handles one input: a
 * mini-map click, a button (Act), an edge scroll, a pending key (ActOnKey), or a left or right
 * click on a hex. Most buttons only choose tool_, which later map clicks apply. Line tools need a
 * start click and an end click, tracked per tool in started_, startX_ and startY_.
 */
#include "screens/map_edit_screen.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "formats/oob_texts.h"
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
#include "platform/sal.h"
#include "platform/vfx.h"
#include "runtime/data_paths.h"
#include "runtime/resources.h"
#include "screens/battle_header.h"
#include "screens/editor_prompts.h"
#include "screens/help_screen.h"
#include "screens/hover_help.h"
#include "screens/kept_input.h"
#include "screens/map_edit_shared.h"
#include "screens/map_generator_screen.h"
#include "screens/season_menu.h"
#include "screens/slot_screens.h"
#include "ui/colour_cycle.h"
#include "ui/help_text.h"
#include "ui/map_draw.h"
#include "ui/map_resources.h"
#include "ui/map_view.h"
#include "ui/mini_map.h"
#include "ui/panes.h"
#include "ui/text.h"
#include "ui/toolkit.h"
#include "ui/waits.h"
#include "world/edge_overlays.h"
#include "world/hexgeom.h"
#include "world/map_data.h"
#include "world/map_objects.h"
#include "world/preferences.h"
#include "world/scenario.h"

namespace {

constexpr int kMapPane = 0;
constexpr int kRightPanel = 1;
constexpr int kMessageBar = 3;
constexpr int kWholeScreen = 5;
// Tool number meaning that no tool is chosen; it is also the tool of kToolNames' first entry.
constexpr int kNoTool = 6;
constexpr int kMapTextTool = 54;

// Indexed by tool number minus kNoTool, so tool 6 is the dotted placeholder and tool 85 the last
// entry. Blank entries print as nothing.
const char* const kToolNames[] = {
    "..........", "Clear", "Swamp", "Level 1 Hill", "Level 2 Hill", "Rough", "Water", "Trees",
    "Secondary Road", "Paved Road", "Stream", "Wooden House", "Stone Building", "Grass Field", "", "Beach",
    "Wheat Field", "Light Damage", "Heavy Damage", "", "", "", "Crops", "Level 3 Hill", "Pavement",
    "Government Building", "Factory", "Airfield Building", "Misc. Building", "", "Level 4 Hill",
    "Level 5 Hill", "Level 6 Hill", "Level 7 Hill", "Level 8 Hill ", "Level 9 Hill", "Level 10 Hill",
    "Level 11 Hill", "Level 12 Hill", "Level 13 Hill", "Level 14 Hill", "Level 15 Hill", "Orchard",
    "Winter Grass", "Snow Drifts", "Paddy Field", "Impassable", "Mud", "Map Text", "Bocage Hedgerow", "Trench",
    "Volcanic Sand", "Soft Sand", "Railway", "Laying Rail", "Tramlines", "Tilled Field", "Mid winter fields",
    "Light snow winter fields", "Winter Swamp", "Swamp", "Red Sand", "Grey Sand", " Grey Rough Terrain",
    "Rough Terrain", "Desert Rough", "Snow Rough", "Crop Stubble", "Thick Ice", "Frozen Stream", "Rough",
    "Clear", "Bare Earth/Arid Soil", "Sand", "Cobblestones", "Cobblestones", "Grass", "Grass", "Leaves",
    "Earth"};
static_assert(sizeof kToolNames / sizeof kToolNames[0] == 80);

// Indexed by gHousePlacementMode 0, 1 and 2.
const char* const kHouseModes[3] = {"random size", "single hex", "multiple hex"};

// One button of the column: the id PollButtons returns, its position on the right panel, the
// interface-shape frame, the shortcut key, the hover help and an optional caption drawn on the
// button.
struct Cell {
  int16_t id;
  int x, y;
  int frame;
  int key;
  std::string help;
  std::string caption;
};

const char* CurrentLocationName() {
  const char* name = LocationName(gScenario.locationId);
  // An unknown location gives an empty string instead of null, so it can be printed directly.
  return name ? name : "";
}

class MapEditState {
 public:
  void Run() {
    Enter();
    while (!done_) Pass();
    Leave();
  }

 private:
  bool Winter() const { return gScenario.season == 2; }
  bool Desert() const { return gScenario.season == 0; }
  bool Summer() const { return gScenario.season == 1; }
  // Season 0 is desert, 1 summer and 2 winter, as the three tests above read; higher values count
  // as unknown.
  bool KnownSeason() const { return gScenario.season <= 2; }
  bool Jungle() const { return gJungle != 0; }
  // Frozen months are months 1 and 2 of a non-jungle winter map. During them, page 0 offers frozen
  // stream and thick ice in place of the stream and water buttons.
  bool FrozenMonths() const { return Winter() && !Jungle() && (gScenario.month == 1 || gScenario.month == 2); }
  // Summer maps early and late in the year show last year's grass.
  bool DryGrass() const {
    return !Jungle() && gScenario.groundType <= 2 && (gScenario.month <= 3 || gScenario.month >= 11);
  }

  void Enter() {
    presets_ = LastUsedGeneratorPresets();
    groundType_ = gScenario.groundType;
    // groundType_ keeps the ground type from entry, so the palm-tree toggle can restore it when
    // jungle is switched off.
    gJungle = groundType_ == 3 ? 1 : 0;
    gHousePlacementMode = 1;
    LayoutScreenPanes(1);
    WipeScreen(0);
    SetZoomLevel(0);
    SetZoomLevel(1);
    SetZoomLevel(2);
    ClearActiveMenus();
    gViewSide = 2;
    gGenTrees = 0;
    PlaceMapEditCursor();
    SetTitleBarPane(1, 2, 534, 16);
    ClearHelpTexts();
    RedrawMap(0, 2);
    gHoverInfoOn = 1;
    page_ = 0;
    ChooseGroundSetForSeason();
    gShowMapLabels = 1;
  }

  void Leave() {
    MapEditWipeMessageBar();
    ResetMouseButtons();
    ClearHexMarks();
    CloseMenu(&menu_);
    ClearActiveMenus();
    TileBackground(0);
  }

  // --- The button column ---

  std::vector<Cell> Cells() const {
    // Builds the button list from page_ and the scenario's season and month. Rebuild calls it anew
    // each time, so a change of page, season or jungle shows at the next rebuild. Buttons sit in
    // three columns at x 4, 36 and 68, in rows 30 pixels apart from y 20 to 350.
    std::vector<Cell> c;
    const bool p0 = page_ == 0;
    auto add = [&c](int16_t id, int x, int y, int frame, int key, std::string help, std::string caption = "") {
      c.push_back({id, x, y, frame, key, std::move(help), std::move(caption)});
    };
    add(2, 4, 20, 300, '+', "Zoom the Map\n");
    add(3, 36, 20, 305, '-', "Unzoom the Map\n");
    add(27, 68, 20, 310, 'x', "Clear the Entire Map and Start Over [N]\n");
    // The clear button's frame follows the season: winter, desert, dry grass on other maps, or the
    // ordinary frame.
    const int clearFrame = Winter() ? 946 : Desert() ? 420 : (DryGrass() ? 996 : 315);
    if (p0)
      add(7, 4, 50, clearFrame, 'c', "Clear All Terrain From Hex - Add Level Terrain [C]\n");
    else
      add(77, 4, 50, clearFrame, 'c', "Add clear terrain to hex following the contours of the existing map");
    if (KnownSeason()) {
      // Winter swamp is offered only on winter maps in months below 3 or above 11. Month 3 in
      // winter therefore falls through to the jungle or ordinary swamp button.
      if (Winter() && (gScenario.month < 3 || gScenario.month > 11))
        add(65, 36, 50, 961, 'u', "Add Winter Swamp Terrain to hex \n");
      else if (Jungle())
        add(66, 36, 50, 966, 'u', "Make Swamp Terrain in Hex [U]\n");
      else
        add(8, 36, 50, 320, 'u', "Make Swamp Terrain in Hex [U]\n");
      if (!p0)
        add(69, 68, 50, 991, 'r', "Add Grey Rough to hex\n");
      else if (Summer())
        add(70, 68, 50, 325, 'r', "Add Rough to hex\n");
      else if (Winter())
        add(72, 68, 50, 986, 'r', "Add Winter Rough to hex\n");
      else
        add(71, 68, 50, 981, 'r', "Add Desert Rough to hex\n");
    } else if (!p0) {
      add(69, 68, 50, 991, 'r', "Add Grey Rough to hex\n");
    }
    add(9, 4, 80, 330, 'h', "Create a Level 1 Hill in the Hex [H]\n");
    add(10, 36, 80, 335, 'y', "Create a Level 2 Hill in the Hex [B]\n");
    add(29, 68, 80, 340, 't', "Create a Level 3 Hill in the Hex\n");
    // The fixed level 4 hill and the adjustable top hill share frame 340; their captions tell them
    // apart.
    add(36, 4, 110, 340, 'i', "Create a Level 4 Hill in the Hex\n", "4");
    char help[96];
    // Help and caption follow topHill_, so they change once button 38 cycles it and the column is
    // rebuilt.
    std::snprintf(help, sizeof help, "Create a Level %d Hill in the Hex\n", topHill_);
    add(37, 36, 110, 340, 'p', help, std::to_string(topHill_));
    add(38, 68, 110, 340, 't', "Cycle Through Top Hill Levels\n", "+");
    if (!p0) {
      add(308, 4, 140, 560, 's', "Add Hedgerows to hex\n");
      add(309, 36, 140, 565, 'w', "Add Trench Line to hex\n");
      add(82, 68, 140, 1056, 'w', "Add Short Grass to Hex \n");
    } else {
      if (FrozenMonths()) {
        add(75, 4, 140, 1016, 's', "Add Frozen Stream to Hex \n");
        add(74, 36, 140, 1011, 'w', "Add Thick Ice to Hex \n");
      } else {
        add(16, 4, 140, 345, 's', "Make a Stream - Set Start and End Points [P]\n");
        add(12, 36, 140, 350, 'w', "Make a Water Hex [W]\n");
      }
      add(13, 68, 140, Jungle() ? 655 : 355, 'w', "Add Trees to Hex [T]\n");
    }
    // Unknown seasons get no field or ground-cover buttons on page 0; page 1 still gets forest
    // ground cover.
    if (KnownSeason()) {
      const int m = gScenario.month;
      if (Winter()) {
        if (m == 1 || m == 2 || m == 12)
          add(63, 4, 170, 956, 'f', "Add Mid Winter Cultivated Fields to hex\n");
        else
          add(64, 4, 170, 185, 'f', "Add Light Snow Cultivated Fields to hex\n");
        add(303, 36, 170, 195, 'v', "Add Winter Snowdrifts to hex\n");
      } else if (Summer()) {
        add(22, 4, 170, 360, 'f', "Add Wheat Crops to Hex [Y]\n");
        add(28, 36, 170, 365, 'v', "Add Green Crops to Hex \n");
      } else {
        if (p0)
          add(67, 4, 170, 971, 'f', "Add Red sand to hex\n");
        else
          add(68, 4, 170, 976, 'f', "Add Grey sand to hex\n");
        add(57, 36, 170, 936, 'v', "Add Black Volcanic sand to hex\n");
      }
      if (!p0)
        add(84, 68, 170, 1066, 'g', "Add Forest Ground Cover to Hex \n");
      else if (Winter())
        add(302, 68, 170, 190, 'g', "Add Winter Grass to hex\n");
      else if (Summer())
        add(19, 68, 170, DryGrass() ? 1001 : 370, 'g', "Add High Grass to Hex [G]\n");
      else
        add(58, 68, 170, 941, 'g', "Add soft sand to Hex [G]\n");
    } else if (!p0) {
      add(84, 68, 170, 1066, 'g', "Add Forest Ground Cover to Hex \n");
    }
    if (p0) {
      add(17, 4, 200, 375, 'h', "Add a Wooden Building to Hex [H]\n");
      add(18, 36, 200, 380, 'b', "Add a Concrete/Stone Building to Hex \n");
      add(31, 68, 200, 385, 'g', "Add a Special Building to the Hex \n");
      add(14, 4, 230, 395, 'd', "Make a Secondary Road - Set Start and End Points [D]\n");
      add(15, 36, 230, 400, 'p', "Make a Paved Road - Set Start and End Points [P]\n");
      if (Jungle())
        add(304, 68, 230, 880, 'c', "Add Paddy Fields to hex \n");
      else if (Winter())
        add(73, 68, 230, 1006, 'a', "Add Crop Stubble Fields to Hex \n");
      else if (Desert())
        add(76, 68, 230, 1021, 'a', "Add Red Sand Rough to Hex \n");
      else
        add(62, 68, 230, 951, 'a', "Add Tilled Fields to Hex \n");
      add(305, 4, 260, 885, 'p', "Add Impassable Terrain to hex\n");
      add(301, 36, 260, 895, 'o', "Add Orchards in this hex\n");
      add(307, 68, 260, 675, 'b', "Add Descriptive Text to hex\n");
      add(78, 4, 290, 1036, 'b', "Add Bare Earth to Hex \n");
      add(79, 36, 290, 1041, 'b', "Add Beach Sand to Hex \n");
      add(306, 68, 290, 890, 'c', "Add Muddy Terrain to hex\n");
      if (Jungle())
        add(121, 4, 320, 660, 'j', "Toggle Palm Trees Off \n");
      else
        add(121, 4, 320, 665, 'j', "Toggle Palm Trees On \n");
      add(111, 36, 320, 625, 'f', "Fill Area with Current Terrain \n");
      add(112, 68, 320, 630, 'f', "Set Terrain Fill Range \n");
    } else {
      add(80, 4, 200, 1046, 'h', "Add Brick Cobblestones to Hex \n");
      add(81, 36, 200, 1051, 'b', "Add Stone Cobblestones to Hex \n");
      add(83, 68, 200, 1061, 'g', "Add Short Grass to Hex \n");
      add(310, 4, 230, 575, 'd', "Make a Railway Line - Set Start and End Points [D]");
      add(311, 36, 230, 570, 'p', "Make a Tramline - Set Start and End Points [D]");
      add(21, 68, 230, 405, 'l', "Add a Strip of Beach - Make Half of the Map into Ocean\n");
      add(30, 4, 260, 620, 'p', "Make a Pavement Hex \n");
      add(20, 36, 260, 410, 'o', "Convert All Streams into Wide Rivers [O]\n");
      add(101, 68, 260, 420, 'b', "Make a Beach Hex \n");
      add(102, 4, 290, 425, 'b', "Add Light Damage to Hex \n");
      add(103, 36, 290, 430, 'b', "Add Heavy Damage to Hex \n");
      add(23, 68, 290, 390, 'c', "Add a Section of City-Grid \n");
      add(85, 4, 320, 1071, 'j', "Add Red Earth to Hex \n");
      add(312, 36, 320, 1026, 'f', "Goto the Map Generator");
      add(313, 68, 320, 720, 'f', "Input new Map Region Code");
    }
    add(33, 4, 350, 445, 'e', "Save the Current Map to Disk [F]\n");
    add(26, 36, 350, 440, 'q', "Quit the Map Edit Menu [Q]\n");
    // Button 300 appears on both pages and flips between them.
    add(300, 68, 350, 850, 'n', "Go to the next editor button page (n)\n");
    return c;
  }

  void Rebuild() {
    // The kept input is restored only after every button and help text has been added again.
    const KeptInput input = KeptInput::Take();
    LayoutScreenPanes(1);
    LevelLargeBuildingSites();
    CloseMenu(&menu_);
    ActivateMenu(&menu_);
    ClearHelpTexts();
    LoadScreenShape("newbut.shp");
    if (gPane[kRightPanel]) VfxWipePane(gPane[kRightPanel], 0);
    RedrawMap(0, 2);
    gCurrentPane = kRightPanel;
    OpenMenu(&menu_, 4, 1, -1, "    MAP EDIT\n");
    gTextBackground = -1;
    // Any frame serves where the interface shape lacks the one named.
    const int frames = gScreenShape ? VfxShapeFrameCount(gScreenShape) : 0;
    for (const Cell& b : Cells()) {
      AddShapeButtonKeyText(&menu_, b.id, b.x, b.y, gScreenShape, b.frame < frames ? b.frame : 0, b.key, "%s",
                            b.caption.c_str());
      SetHelpText(b.id, "%s", b.help.c_str());
    }
    const void* textShape = gMenuButtonShapes[0];
    // The Help button uses frame 20 of the first menu-button shape when that shape has more than
    // 20 frames, and frame 0 otherwise.
    const int textFrame = textShape && VfxShapeFrameCount(textShape) > 20 ? 20 : 0;
    AddShapeButtonKeyText(&menu_, 333, 25, 380, textShape, textFrame, '?', "%s", "Help");
    SetHelpText(333, "%s", "Goto the Help Screen\n");
    input.Restore();
    DrawMiniMap(2, 1);
    MapEditWipeMessageBar();
    // The tool name is printed only for a tool above kNoTool or on a forced rebuild.
    // MapEditToolName gives an empty string for tools below kNoTool or above 85.
    if (tool_ > kNoTool || forceRebuild_) PrintAt(16, 12, "%s", MapEditToolName(tool_));
    // The placement mode is shown for house tools 17 and 18 and tools 31 to 34; a mode outside
    // 0..2 is shown as single hex.
    if (tool_ == 17 || tool_ == 18 || (tool_ >= 31 && tool_ <= 34)) {
      const int mode = gHousePlacementMode >= 0 && gHousePlacementMode <= 2 ? gHousePlacementMode : 1;
      PrintAt(320, 12, "%s", kHouseModes[mode]);
    }
    DrawBattleHeader();
    PumpAndPresentPane(kWholeScreen);
    rebuild_ = forceRebuild_ = false;
  }

  void Pass() {
    SalServeMessages();
    if (rebuild_ || forceRebuild_) Rebuild();
    int16_t id = -1;
    // A mini-map click only requests a rebuild in this pass; the buttons are not polled then.
    if (MiniMapClick(2, 1)) {
      rebuild_ = true;
    } else {
      DrawMiniMap(2, 0);
      PumpAndPresentPane(kRightPanel);
      PumpAndPresentPane(kMapPane);
      id = PollButtons(1, "MapEditScreen");
    }
    ShowHoverInfo(15, 1);
    if (id == kEscapeId) {
      done_ = true;
      return;
    }
    // rebuild_ is set before Act, so actions that redraw the map themselves, such as zoom, can
    // clear it again.
    if (id >= 2 && id <= 333) {
      ResetMouseButtons();
      rebuild_ = true;
      Act(id);
    } else if (EdgeScroll()) {
      gPendingKey = 0;
      DrawMiniMap(2, 0);
      RedrawMap(1, 2);
    } else if (gPendingKey) {
      ActOnKey();
    }
    // Map clicks are ignored in a pass that already requested a rebuild or ended the screen, so
    // one pass never applies both a button and a hex click.
    if (!rebuild_ && !forceRebuild_ && !done_) {
      if (ClickMapHex()) {
        ResetMouseButtons();
        LeftClick(gCursorX, gCursorY);
        RefreshHoverLine();
      } else if (RightClickMapHex(-1)) {
        ResetMouseButtons();
        RightClick(gCursorX, gCursorY);
        RefreshHoverLine();
      }
    }
    DrawMiniMap(2, 0);
    PresentScreen();
  }

  // --- Buttons ---

  void ChooseLineTool(int tool) {
    tool_ = tool;
    // Choosing a line tool forgets any half-set start for that tool, so the next map click becomes
    // a fresh start point.
    const int i = MapEditLineToolIndex(tool);
    if (i >= 0) started_[i] = false;
  }

  void Act(int id) {
    // Buttons that map to a terrain tool just select it and end here; only other ids reach the
    // switch.
    const int terrain = MapEditTerrainTool(id);
    if (terrain >= 0) {
      tool_ = terrain;
      return;
    }
    switch (id) {
      case 2:
      case 3: {
        // Zoom is clamped to 0..5; for example, pressing + at zoom 5 stays at 5.
        int zoom = gZoom + (id == 2 ? 1 : -1);
        if (zoom < 0) zoom = 0;
        if (zoom > 5) zoom = 5;
        SetZoomLevel(zoom);
        CentreViewOn(gCursorX, gCursorY, 0, 2);
        rebuild_ = false;
        RedrawMap(1, 2);
        return;
      }
      // Buttons 14 to 16 are their own line tool numbers; buttons 308 to 311 select line tools 55,
      // 56, 59 and 61.
      case 14: case 15: case 16: ChooseLineTool(id); return;
      case 308: ChooseLineTool(55); return;
      case 309: ChooseLineTool(56); return;
      case 310: ChooseLineTool(59); return;
      case 311: ChooseLineTool(61); return;
      // Thick ice and frozen stream are taken only in FrozenMonths; at any other time the press
      // does nothing.
      case 74: if (FrozenMonths()) tool_ = 74; return;
      case 75: if (FrozenMonths()) ChooseLineTool(16); return;
      case 17:
      case 18:
        // Each press of 17 or 18 switches between multiple hex (2) and single hex (1); any other
        // mode becomes 2.
        gHousePlacementMode = gHousePlacementMode == 2 ? 1 : 2;
        tool_ = id;
        gLockedHouseType = -1;
        return;
      case 31:
        // Each press advances to the next special building tool, always in multiple-hex mode.
        tool_ = NextSpecialBuildingTool();
        gHousePlacementMode = 2;
        gLockedHouseType = -1;
        return;
      // Example: with topHill_ 5, button 37 picks tool 37, "Level 5 Hill". Button 38 steps
      // topHill_ from 5 up to 15 and then wraps it back to 5.
      case 37: tool_ = 32 + topHill_; return;
      case 38:
        topHill_ = topHill_ >= 15 ? 5 : topHill_ + 1;
        tool_ = 32 + topHill_;
        return;
      case 30:
        tool_ = 30;
        gPavingClass = 47;
        return;
      case 20: WidenRivers(); return;
      case 21: {
        const int side = AskBeachSide();
        // A negative answer from AskBeachSide cancels.
        if (side >= 0) MakeBeachStrip(static_cast<int16_t>(side));
        return;
      }
      case 23: CityGrid(); return;
      case 26:
        if (MapEditAsk(2, 2, "Really exit (have you saved your edits?) Y/N ")) done_ = true;
        return;
      case 27:
        if (MapEditAsk(2, 2, "Erase the Map  Y/N ")) EraseMapTerrain();
        return;
      case 33:
        DisableColourCycling();
        SaveMapScreen();
        WipeScreen(0);
        MarkMiniMapDirty();
        EnableColourCycling();
        return;
      case 111:
        // The fill runs only for tools FillsWithTool accepts, over fillRange_ around the cursor (5
        // at start).
        if (!FillsWithTool(tool_)) return;
        FillAroundCursor(tool_, fillRange_);
        return;
      case 112: {
        // Escape, or a range no map needs, leaves the range as it was: a
        // range of -9999 would have filled the whole map next time.
        AskFillRange(&fillRange_);
        return;
      }
      case 121:
        gJungle = Jungle() ? 0 : 1;
        // gScenario.groundType is 3 while jungle is on and returns to the type kept at Enter when
        // it is off.
        gScenario.groundType = static_cast<uint8_t>(Jungle() ? 3 : groundType_);
        ChooseGroundSetForSeason();
        return;
      case 300: page_ = 1 - page_; return;
      case 312: GeneratorScreen(); return;
      case 313: RegionCode(); return;
      case 333:
        DisableColourCycling();
        HelpScreen(4);
        WipeScreen(0);
        EnableColourCycling();
        return;
      default: return;
    }
  }

  void WidenRivers() {
    // Width 2 is offered before asking; a cancelled prompt leaves the rivers as they are.
    int16_t width = 2;
    if (!AskStreamWidth(&width)) return;
    WidenRiver(width);
    BuildEdgeOverlays();
    KeepCursorInViewMargin();
    MarkMiniMapDirty();
  }

  void CityGrid() {
    const int16_t mode = gHousePlacementMode;
    // House placement runs in mode 0 while the grid is built, then the previous mode is put back;
    // tool_ becomes 0 afterwards.
    gHousePlacementMode = 0;
    const int16_t size = AskCityGridSize();
    BuildCityGrid(gCursorX, gCursorY, size);
    gHousePlacementMode = mode;
    RecomputeHexHeights();
    BuildEdgeOverlays();
    tool_ = 0;
  }

  void GeneratorScreen() {
    GeneratorScreenWithPresets(&presets_);
    WipeScreen(0);
  }

  void UseLocation(long answer) {
    // Answers above kLastLocationWithData are clamped to it; both callers reject negative answers
    // first.
    gScenario.locationId = static_cast<int16_t>(answer > kLastLocationWithData ? kLastLocationWithData : answer);
    gPresetUrban = -1;
  }

  void RegionCode() {
    char prompt[64];
    std::snprintf(prompt, sizeof prompt, "Enter map region (0..%d) : ", kLastLocationWithData);
    long answer = 0;
    if (!AskEditorNumberOnPane(kMessageBar, prompt, &answer) || answer < 0) return;
    UseLocation(answer);
    ShowMapLocationLine(0);
    RegenerateLocationMap(1);
    gShowMapLabels = 1;
    Delay(2000);
  }

  // --- Keys ---

  void ActOnKey() {
    int key = gPendingKey;
    gPendingKey = 0;
    // Capital letters are folded to lower case by adding 32, so 'M' acts as 'm'.
    if (key >= 'A' && key <= 'Z') key += 32;
    switch (key) {
      // Enter (13) applies the current tool at the cursor hex, just as a left click there would.
      case 13:
        LeftClick(gCursorX, gCursorY);
        return;
      case '#':
        rebuild_ = true;
        if (MapEditAsk(2, 2, "Clear all map text strings? Y/N")) ClearMapTextStrings();
        gShowMapLabels = 1;
        return;
      case '$':
        rebuild_ = true;
        SwitchBeach();
        return;
      case '^':
        rebuild_ = true;
        SwitchRiver();
        return;
      case '*': {
        rebuild_ = true;
        // Escape keeps the height; so does a height no hex can have.
        AskHexHeight(gCursorX, gCursorY);
        return;
      }
      case ',': {
        rebuild_ = true;
        char prompt[80];
        std::snprintf(prompt, sizeof prompt, "Enter map region (0..%d) or 500 for the Map Generator: ",
                      kLastLocationWithData);
        long answer = 0;
        if (!AskEditorNumberOnPane(kMessageBar, prompt, &answer) || answer < 0) return;
        // Answer 500 opens the generator instead of choosing a region.
        if (answer == 500) {
          GeneratorScreen();
          return;
        }
        UseLocation(answer);
        ShowMapLocationLine(0);
        Delay(1000);
        MapEditMessage(16, 2, "%s", "Do you want to generate a new random map?  Y/N ");
        // Only 'n' declines; any other key regenerates the map for the new region.
        if (WaitForKeyLowered() == 'n') return;
        ShowMapLocationLine(0);
        RegenerateLocationMap(1);
        gShowMapLabels = 1;
        Delay(1000);
        return;
      }
      case '.':
        ToggleHexSides();
        return;
      case ';':
        rebuild_ = true;
        ToggleHouseLock();
        return;
      case '=':
        rebuild_ = true;
        ShowMapLocationLine(0);
        RandomMapWithPresets(&presets_);
        gShowMapLabels = 1;
        Delay(1000);
        return;
      case '\\':
        rebuild_ = true;
        ToggleVictoryHexDisplay();
        return;
      case 'm':
        rebuild_ = true;
        ToggleMapTextDisplay();
        return;
      case '|':
        rebuild_ = true;
        MapEditWipeMessageBar();
        MapEditMessage(3, 3, "Currently using TQ Vosk map location ID #%d -> %s \n", gScenario.locationId,
                  CurrentLocationName());
        Delay(2000);
        return;
      default:
        return;
    }
  }

  // Asks which side assaults a beach or river map when neither does.
  void ChooseAssault(const char* mapKind, const char* assaultKind, const char* nobody) {
    // Returns unless both sides have a nonzero mission, since a side with mission 0 already holds
    // the assault.
    if (gScenario.mission[0] == 0 || gScenario.mission[1] == 0) return;
    const std::string n0 = NationName(gScenario.nation[0]), n1 = NationName(gScenario.nation[1]);
    MapEditWipeMessageBar();
    MapEditMessage(5, 5, "NEITHER side is assigned the assault, and this is a %s map!", mapKind);
    MapEditMessage(5, 15, "Please choose a side to assault 0 for %s or 1 for %s [0 or 1]", n0.c_str(), n1.c_str());
    const int key = WaitForKeyLowered();
    MapEditWipeMessageBar();
    if (key == '0' || key == '1') {
      const int attacker = key - '0';
      // The chosen side gets mission 0 and the other mission 3; any key other than 0 or 1 changes
      // neither mission.
      gScenario.mission[attacker] = 0;
      gScenario.mission[1 - attacker] = 3;
      MapEditMessage(5, 5, "%s will conduct %s against %s", (attacker ? n1 : n0).c_str(), assaultKind,
                (attacker ? n0 : n1).c_str());
    } else {
      MapEditMessage(5, 5, "%s", nobody);
      MapEditMessage(5, 15, "%s", "This MAY cause problems with your scenario design!");
    }
    Delay(1000);
  }

  void SwitchBeach() {
    const char* q = gBeach == 1 ? "This is a BEACH LANDING map - change to a normal map (Y/N)?"
                                : "This is a normal map - change to a BEACH LANDING map (Y/N)?";
    if (MapEditAsk(5, 5, q)) {
      gBeach = gBeach ? 0 : 1;
      // Beach and wide river are kept exclusive: turning one on turns the other off.
      if (gBeach == 1) gWideRiver = 0;
    }
    // The assault question follows whenever the map is a beach map after the prompt, even if the
    // answer changed nothing.
    if (gBeach == 1)
      ChooseAssault("BEACH", "an amphibious assault",
                    "NOBODY will conduct an amphibious assault though this is a BEACH ASSAULT map");
  }

  void SwitchRiver() {
    const char* q = gWideRiver == 1 ? "This is a RIVER CROSSING ASSAULT map - change to a normal map (Y/N)?"
                                    : "This is a normal map - change to a RIVER CROSSING ASSAULT map (Y/N)?";
    if (MapEditAsk(5, 5, q)) {
      gWideRiver = gWideRiver ? 0 : 1;
      if (gWideRiver == 1) gBeach = 0;
    }
    if (gWideRiver == 1)
      ChooseAssault("RIVER CROSSING ASSAULT", "a river crossing assault",
                    "NOBODY will conduct an assault though this is a RIVER CROSSING ASSAULT map");
  }

  // --- The map ---

  void LeftClick(int16_t x, int16_t y) {
    rebuild_ = true;
    const int li = MapEditLineToolIndex(tool_);
    if (li >= 0) {
      const MapEditLineTool& t = MapEditLineToolAt(li);
      // Line-tool clicks off the playable map are ignored, and any start point stays set.
      if (!OnPlayableMap(x, y)) return;
      if (!started_[li]) {
        gBlock[x][y].mark = 1;
        started_[li] = true;
        startX_[li] = x;
        startY_[li] = y;
        return;
      }
      const int16_t sx = startX_[li], sy = startY_[li];
      started_[li] = false;
      // Clicking the start hex a second time applies the tool to that one hex only, with a
      // junction fix for tools that ask for one.
      if (sx == x && sy == y) {
        ApplyEditorTool(x, y, t.tool);
        if (t.junction) FixRoadJunction(x, y);
        StoreLinePiece(t, x, y);
        gBlock[x][y].mark = 0;
        return;
      }
      // lastState_ carries the lay function's result from one line to the next; a result of -1
      // ends the tool by returning to kNoTool.
      lastState_ = t.lay(sx, sy, x, y, lastState_);
      StoreLinePiece(t, x, y);
      StoreLinePiece(t, sx, sy);
      ClearHexMarks();
      if (lastState_ == -1) tool_ = kNoTool;
      if (t.reshapes) RetileAndOverlay();
      MarkMiniMapDirty();
      return;
    }
    ApplyMapEditTool(x, y, tool_);
    // Map text changes the labels, so it forces a rebuild, which also shows the tool name.
    if (tool_ == kMapTextTool) forceRebuild_ = true;
    RetileAndOverlay();
    KeepCursorInViewMargin();
    MarkMiniMapDirty();
  }

  void RightClick(int16_t x, int16_t y) {
    if (MapEditLineToolIndex(tool_) >= 0) return;
    rebuild_ = true;
    ApplyMapEditTool(x, y, tool_);
    // A right click paints the clicked hex and its six neighbours with the current tool.
    for (int d = 0; d < 6; ++d) {
      int16_t nx = 0, ny = 0;
      StepHex(d, 1, x, y, &nx, &ny);
      ApplyMapEditTool(nx, ny, tool_);
    }
    RetileAndOverlay();
    KeepCursorInViewMargin();
    MarkMiniMapDirty();
  }

  Menu menu_{};
  GeneratorPresets presets_{};
  uint8_t groundType_ = 0;
  int tool_ = kNoTool;
  int page_ = 0;
  int16_t fillRange_ = 5;
  int topHill_ = 5;
  // Start state of each line tool, indexed by MapEditLineToolIndex.
  bool started_[7] = {};
  int16_t startX_[7] = {}, startY_[7] = {};
  int16_t lastState_ = 0;
  bool rebuild_ = true;
  bool forceRebuild_ = false;
  bool done_ = false;
};

}  // namespace

const char* MapEditToolName(int tool) {
  // Example: tool 54 gives entry 48, "Map Text", while tools 5 and 86 give an empty string.
  if (tool < kNoTool || tool > 85) return "";
  return kToolNames[tool - kNoTool];
}

void MapEditScreen() {
  MapEditState screen;
  screen.Run();
}
