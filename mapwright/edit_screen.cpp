/*
 * Runs the MAP EDIT screen: EditorMapEditScreen builds an EditScreen whose Run enters, repeats
 * Pass until s_.leave is set, then leaves. Each pass serves messages, rebuilds the right panel
 * when flagged, polls buttons, runs the idle automatic save, then sends a chosen button to
 * RunEditCommand or ChooseEditorTool, a key to RunEditKey, and a map click to LeftClick or
 * RightClick. Rebuild lays out the palette from EditorPalette plus either the command column or,
 * while a selection is being marked, the selection column. The editor's gPalmTrees and gBrushMode
 * are mirrored into the generator's switches around each tool and command, and EditScreenState s_
 * carries every flag between passes.
 */
#include "mapwright/edit_screen.h"

#include <cstdio>
#include <string>
#include <utility>

#include "mapgen/brushes.h"
#include "mapgen/building_sites.h"
#include "mapgen/editor_tools.h"
#include "mapgen/generator.h"
#include "mapgen/generator_vars.h"
#include "mapgen/line_builders.h"
#include "mapgen/locations.h"
#include "mapgen/shore_heights.h"
#include "mapwright/edit_commands.h"
#include "mapwright/selection.h"
#include "mapwright/undo_ring.h"
#include "platform/sal.h"
#include "platform/vfx.h"
#include "runtime/data_paths.h"
#include "runtime/resources.h"
#include "screens/battle_header.h"
#include "screens/hover_help.h"
#include "screens/kept_input.h"
#include "screens/map_edit_screen.h"
#include "screens/map_edit_shared.h"
#include "ui/help_text.h"
#include "ui/map_draw.h"
#include "ui/map_resources.h"
#include "ui/map_view.h"
#include "ui/mini_map.h"
#include "ui/panes.h"
#include "ui/text.h"
#include "ui/toolkit.h"
#include "world/edge_overlays.h"
#include "world/hexgeom.h"
#include "world/map_data.h"
#include "world/scenario.h"

// Brush mode used as an index into kBrushModes. Enter resets it to 1, buttons 17 and 18 toggle it
// between 1 and 2, and 31 sets it to 2.
int gBrushMode = 1;
bool gPalmTrees = false;
// Shows or hides the Paste button through CommandShown; nothing in this file sets it.
bool gPasteAvailable = false;
bool gAutoSaveSlotAsked = false;
// When the slot is writable (AutoSaveOn) and this is true, the panel reports the automatic save as
// failing.
bool gAutoSaveFailed = false;
// The idle save that Pass calls; Pass checks for null first, so a null pointer turns the automatic
// save off.
EditorAutoSaveFn gEditorAutoSave = AutoSaveMap;

namespace {

constexpr int kMapPane = 0;
// Index into gPane for the right-hand panel that Rebuild and Leave wipe.
constexpr int kRightPanel = 1;
constexpr int kWholeScreen = 5;
// Tool value meaning no tool. Rebuild names only tools above it, and LeftClick falls back to it
// when a line ends.
constexpr int16_t kNoTool = 6;
// Button id of Quit; Pass leaves after running it.
constexpr int16_t kQuit = 26;
// Frame of the first menu button shape used for the command buttons, used only when the shape has
// more than 20 frames, otherwise frame 0.
constexpr int kCommandFrame = 20;

// Indexed by gBrushMode; Rebuild uses 1 for any value outside 0 to 2.
const char* const kBrushModes[3] = {"random size", "single hex", "multiple hex"};

struct HelpEntry {
  int16_t id;
  const char* text;
};

// Help texts registered with every rebuild whatever the season and page.
const HelpEntry kHelp[] = {
    {2, "Zoom the Map\n"},
    {3, "Unzoom the Map\n"},
    {7, "Clear All Terrain From Hex - Add Level Terrain [C]\n"},
    {77, "Add clear terrain to hex following the contours of the existing map"},
    {70, "Add Rough to hex\n"},
    {71, "Add Desert Rough to hex\n"},
    {72, "Add Winter Rough to hex\n"},
    {69, "Add Grey Rough to hex\n"},
    {9, "Create a Level 1 Hill in the Hex [H]\n"},
    {10, "Create a Level 2 Hill in the Hex [B]\n"},
    {29, "Create a Level 3 Hill in the Hex\n"},
    {36, "Create a Level 4 Hill in the Hex\n"},
    {38, "Cycle Through Top Hill Levels\n"},
    {13, "Add Trees to Hex [T]\n"},
    {82, "Add Short Grass to Hex \n"},
    {83, "Add Short Grass to Hex \n"},
    {16, "Make a Stream - Set Start and End Points [P]\n"},
    {308, "Add Hedgerows to hex\n"},
    {309, "Add Trench Line to hex\n"},
    {17, "Add a Wooden Building to Hex [H]\n"},
    {18, "Add a Concrete/Stone Building to Hex \n"},
    {31, "Add a Special Building to the Hex \n"},
    {302, "Add Winter Grass to hex\n"},
    {84, "Add Forest Ground Cover to Hex \n"},
    {67, "Add Red sand to hex\n"},
    {68, "Add Grey sand to hex\n"},
    {303, "Add Winter Snowdrifts to hex\n"},
    {57, "Add Black Volcanic sand to hex\n"},
    {28, "Add Green Crops to Hex \n"},
    {80, "Add Brick Cobblestones to Hex \n"},
    {81, "Add Stone Cobblestones to Hex \n"},
    {304, "Add Paddy Fields to hex \n"},
    {305, "Add Impassable Terrain to hex\n"},
    {301, "Add Orchards in this hex\n"},
    {307, "Add Descriptive Text to hex\n"},
    {306, "Add Muddy Terrain to hex\n"},
    {30, "Make a Pavement Hex \n"},
    {101, "Make a Beach Hex \n"},
    {102, "Add Light Damage to Hex \n"},
    {103, "Add Heavy Damage to Hex \n"},
    {78, "Add Bare Earth to Hex \n"},
    {79, "Add Beach Sand to Hex \n"},
    {85, "Add Red Earth to Hex \n"},
    {27, "Clear the Entire Map and Start Over [N]\n"},
    {20, "Convert All Streams into Wide Rivers [O]\n"},
    {21, "Add a Strip of Beach - Make Half of the Map into Ocean\n"},
    {23, "Add a Section of City-Grid \n"},
    {111, "Fill Area with Current Terrain \n"},
    {112, "Set Terrain Fill Range \n"},
    {33, "Save the Current Map to Disk [F]\n"},
    {26, "Quit the Map Edit Menu [Q]\n"},
    {300, "Go to the next editor button page (n)\n"},
};

// Registers the fixed table first, then the help for ids that depend on season, month, palm trees
// and page. For example, season 2, month 1, no palm trees registers 65, 74, 75 and 63, but not 12
// or 22.
void RegisterPaletteHelp(const EditScreenState& s) {
  const int season = gScenario.season, m = gScenario.month;
  const bool palm = gPalmTrees, winter = season == 2;
  for (const HelpEntry& h : kHelp) SetHelpText(h.id, "%s", h.text);
  // Button 37's caption is the current top hill level, so its help names the same level.
  SetHelpText(37, "Create a Level %d Hill in the Hex\n", s.topHill);
  SetHelpText(121, "%s", palm ? "Toggle Palm Trees Off \n" : "Toggle Palm Trees On \n");
  if (winter && (m == 12 || m == 1 || m == 2))
    SetHelpText(65, "%s", "Add Winter Swamp Terrain to hex \n");
  else
    SetHelpText(palm ? 66 : 8, "%s", "Make Swamp Terrain in Hex [U]\n");
  if (winter && !palm && (m <= 2 || m >= 12)) {
    SetHelpText(74, "%s", "Add Thick Ice to Hex \n");
    SetHelpText(75, "%s", "Add Frozen Stream to Hex \n");
  } else {
    SetHelpText(12, "%s", "Make a Water Hex [W]\n");
  }
  if (s.page == 0) {
    SetHelpText(14, "%s", "Make a Secondary Road - Set Start and End Points [D]\n");
    SetHelpText(15, "%s", "Make a Paved Road - Set Start and End Points [P]\n");
    SetHelpText(62, "%s", "Add Tilled Fields to Hex \n");
    if (winter) SetHelpText(73, "%s", "Add Crop Stubble Fields to Hex \n");
    if (season == 0) SetHelpText(76, "%s", "Add Red Sand Rough to Hex \n");
  } else {
    SetHelpText(310, "%s", "Make a Railway Line - Set Start and End Points [D]");
    SetHelpText(311, "%s", "Make a Tramline - Set Start and End Points [D]");
  }
  if (season == 1) SetHelpText(19, "%s", "Add High Grass to Hex [G]\n");
  if (season == 0) SetHelpText(58, "%s", "Add soft sand to Hex [G]\n");
  // With winter, months 1, 2 and 12 get 63, the other winter months get 64, and every other season
  // gets 22.
  if (winter && (m < 3 || m >= 12))
    SetHelpText(63, "%s", "Add Mid Winter Cultivated Fields to hex\n");
  else if (winter)
    SetHelpText(64, "%s", "Add Light Snow Cultivated Fields to hex\n");
  else
    SetHelpText(22, "%s", "Add Wheat Crops to Hex [Y]\n");
}

// One fixed button of a side column. AddCommands places every one at x 25 at its own y, with the
// hotkey and help text given here.
struct CommandButton {
  int16_t id;
  int16_t y;
  const char* caption;
  int16_t key;
  const char* help;
};

// Shown only while no selection is being marked; the rows step 15 pixels down from y 380.
const CommandButton kCommandColumn[] = {
    {333, 380, "Help", '?', "Goto the Help Screen\n"},
    {334, 395, "Snapshot", ':', "Save map to undo buffer  [:]"},
    {337, 410, "Restore", '@', "Restore User Snapshot of the map [@]"},
    {335, 425, "Undo", '{', "Restore map from undo buffer [{]"},
    {336, 440, "Redo", '}', "Restore map from undo buffer (in opposite direction) [}]"},
    {338, 455, "Load Map", 'l', "Load a custom map [L]"},
    {345, 470, "Select", 'z', "Start marking a selection area to cut or copy [Z]"},
    {349, 485, "Paste", '~', "Paste at current X,Y [~]"},
    {350, 500, "Clr Cursor", ' ', "Clear Cursor Placement (Select Only) [SPACE]"},
    {351, 515, "-DAMAGE", '!', "Remove ALL damage from MAP [!]"},
    {354, 530, "Map Gen", '\\', "Go Directly to the Map Generator [\\]"},
    {348, 545, "Rnd Map", '=', "Generate a Random Map using the current Map Loc Code [=]"},
    {347, 560, "Map Loc", ',', "Set Map Location Code, or use Map Generator [,]"},
    {346, 575, "QuickSave", '"', "Quick save to Auto-Save Slot 999 []"},
};

// Replaces the command column while a selection is being marked.
const CommandButton kSelectionColumn[] = {
    {339, 80, "Mark", 'a', "Reset Anchor hex marker [A]"},
    {340, 100, "Set", 's', "Select opposite corner of selection zone [S]"},
    {341, 120, "Stop", 'q', "Quit Selecting a zone [Q]"},
    {342, 160, "COPY", 'c', "COPY selection to the paste buffer [C]"},
    {343, 180, "CUT", 'v', "CUT selection to the paste buffer [V]"},
    {352, 220, "ZAP", 'z', "Clear ALL Terrain from selection [Z]"},
    {353, 240, "-DAMAGE", 'p', "Clear all DAMAGE from selection [P]"},
    {344, 400, "ALL", 'q', "Select the entire Map [U]"},
};

// The buttons that need a complete selection, or a snapshot, or something
// copied.
bool CommandShown(int16_t id) {
  // A button that returns false is not added at all, so neither it nor its key can be chosen until
  // the next rebuild shows it.
  switch (id) {
    case 337: return UserSnapshotExists();
    case 349: return gPasteAvailable;
    case 342:
    case 343:
    case 352:
    case 353: return gSelection.complete != 0;
    default: return true;
  }
}

// The map passes read the generator's own switches; the editor's globals
// are mirrored into them before every tool and command.
void MirrorToolGlobals() {
  // Palm trees turn on gJungle, and the brush mode becomes the house placement mode.
  gJungle = gPalmTrees ? 1 : 0;
  gHousePlacementMode = static_cast<int16_t>(gBrushMode);
}

class EditScreen {
 public:
  void Run() {
    Enter();
    while (!s_.leave) Pass();
    Leave();
  }

 private:
  // Starts from a fresh state on every entry; palm trees start on only for ground type 3.
  void Enter() {
    s_ = EditScreenState{};
    // The first automatic save comes only after a full kAutoSaveInterval of idle passes from
    // entry.
    s_.lastAutoSave = SalTickCount();
    s_.presets = LastUsedGeneratorPresets();
    ResetSelection();
    s_.groundTypeAtEntry = gScenario.groundType;
    gPalmTrees = gScenario.groundType == 3;
    gBrushMode = 1;
    MirrorToolGlobals();

    LayoutScreenPanes(1);
    WipeScreen(0);
    SetZoomLevel(0);
    SetZoomLevel(1);
    SetZoomLevel(2);
    ClearActiveMenus();
    PlaceMapEditCursor();
    SetTitleBarPane(gLayoutRect[4][0], gLayoutRect[4][1], gLayoutRect[4][2], gLayoutRect[4][3]);
    ClearHelpTexts();
    RedrawMap(0, 2);
    gHoverInfoOn = 1;

    ChooseGroundSetForSeason();
    gShowMapLabels = 1;
    // Stores an undo slot before any edit on this screen.
    PushUndoSlot();
    AskAboutAutoSaveSlot();
  }

  // Undoes the entry setup: the selection, the right panel, the mouse state, hex marks and the
  // menu.
  void Leave() {
    ResetSelection();
    if (gPane[kRightPanel]) VfxWipePane(gPane[kRightPanel], 0);
    ResetMouseButtons();
    ClearHexMarks();
    CloseMenu(&menu_);
    ClearActiveMenus();
    TileBackground(0);
  }

  // Adds each button in [first, last) that CommandShown allows, with its help text.
  void AddCommands(const CommandButton* first, const CommandButton* last) {
    const void* shape = gMenuButtonShapes[0];
    const int frame = shape && VfxShapeFrameCount(shape) > kCommandFrame ? kCommandFrame : 0;
    for (const CommandButton* c = first; c != last; ++c) {
      if (!CommandShown(c->id)) continue;
      AddShapeButtonKeyText(&menu_, c->id, 25, c->y, shape, frame, c->key, "%s", c->caption);
      SetHelpText(c->id, "%s", c->help);
    }
  }

  // Closes and reopens the menu, redraws the map and fills the panel. The pending input is taken
  // before the menu is closed and restored after the buttons are added.
  void Rebuild() {
    const KeptInput input = KeptInput::Take();
    const bool marking = gSelection.marking != 0;
    LayoutScreenPanes(1);
    LevelLargeBuildingSites();
    CloseMenu(&menu_);
    ActivateMenu(&menu_);
    SetTitleBarPane(gLayoutRect[4][0], gLayoutRect[4][1], gLayoutRect[4][2], gLayoutRect[4][3]);
    ClearHelpTexts();
    LoadScreenShape("newbut.shp");
    // wipePanel is one-shot: it is cleared whether or not the pane exists.
    if (s_.wipePanel && gPane[kRightPanel]) VfxWipePane(gPane[kRightPanel], 0);
    s_.wipePanel = false;
    RedrawMap(0, 2);
    gCurrentPane = kRightPanel;
    gTextBackground = -1;
    SetMessageInk(10);
    OpenMenu(&menu_, 4, 1, -1, "    MAP EDIT\n");
    SetMessageInk(13);
    // A palette frame at or beyond the screen shape's frame count is drawn with frame 0; with no
    // shape loaded every button uses frame 0.
    const int frames = gScreenShape ? VfxShapeFrameCount(gScreenShape) : 0;
    const auto palette = EditorPalette(gScenario.season, gScenario.month, gPalmTrees, gScenario.groundType,
                                       s_.page, s_.topHill);
    for (const EditorPaletteButton& b : palette) {
      // Both forms start with the zoom buttons.
      if (marking && b.id != 2 && b.id != 3) continue;
      AddShapeButtonKeyText(&menu_, b.id, b.x, b.y, gScreenShape, b.frame < frames ? b.frame : 0, b.key, "%s",
                            b.caption.c_str());
    }
    if (!marking) {
      AddCommands(std::begin(kCommandColumn), std::end(kCommandColumn));
      input.Restore();
      DrawMiniMap(2, 1);
      MapEditWipeMessageBar();
      // The message bar's own font and ink, whatever a screen opened from
      // here (the generator, a save list) left in force.
      SetFont(gTqFont4);
      SetMessageInk(13);
      if (s_.note[0]) PrintAt(16, 1, "%s", s_.note);
      // The tool name is printed for a real tool or while the text panel is open.
      if (s_.tool > kNoTool || s_.textPanel) PrintAt(16, 12, "%s", MapEditToolName(s_.tool));
      const int tool = s_.tool;
      // Only the building tools 17, 18 and 31 to 34 show the brush mode next to the tool name.
      if (tool == 17 || tool == 18 || (tool >= 31 && tool <= 34))
        PrintAt(320, 12, "%s", kBrushModes[gBrushMode >= 0 && gBrushMode <= 2 ? gBrushMode : 1]);
      // Whether the automatic save runs, told truthfully: it keeps an
      // earlier map in its slot that is not this run's to replace, and a
      // slot it cannot write keeps nothing.
      PrintAt(16, 26, "%s",
              !AutoSaveOn()     ? "Automatic save is OFF: map slot 999 holds an earlier map (QuickSave to replace it)"
              : gAutoSaveFailed ? "Automatic save is FAILING: map slot 999 cannot be written (QuickSave shows why)"
                                : "Map slot 999 is the auto-save slot (every 5 minutes)");
      DrawBattleHeader();
      PumpAndPresentPane(kWholeScreen);
      RegisterPaletteHelp(s_);
    } else {
      SetHelpText(2, "%s", "Zoom the Map\n");
      SetHelpText(3, "%s", "Unzoom the Map\n");
      AddCommands(std::begin(kSelectionColumn), std::end(kSelectionColumn));
      input.Restore();
      MapEditWipeMessageBar();
      DrawBattleHeader();
      DrawMiniMap(2, 1);
      PumpAndPresentPane(kWholeScreen);
    }
    // Cleared last, so the next pass rebuilds again only if something sets these flags after this
    // point.
    s_.rebuild = false;
    s_.textPanel = false;
  }

  // True while any scroll key entry is positive; Pass ignores a chosen button meanwhile.
  static bool ScrollPending() {
    for (int k : gScrollKeys)
      if (k > 0) return true;
    return false;
  }

  // One turn of the screen loop. A pending rebuild runs first, so a flag set in one pass is drawn
  // at the start of the next.
  void Pass() {
    SalServeMessages();
    if (s_.rebuild || s_.textPanel) Rebuild();
    int16_t id = -1;
    // A mini-map click skips the button poll, so id stays -1 and the pass counts as idle.
    if (MiniMapClick(2, 1)) {
      s_.rebuild = true;
    } else {
      id = PollButtons(1, "EditorMapEditScreen");
    }
    ShowHoverInfo(15, 1);
    if (id == kEscapeId) {
      s_.leave = true;
      return;
    }
    const bool chosen = id > 0;
    const uint32_t now = SalTickCount();
    // The unsigned subtraction survives tick wraparound: lastAutoSave 0xFFFFFF00 and now 0x100
    // give 0x200. The save is tried only on passes with no chosen button.
    if (!chosen && now - s_.lastAutoSave >= kAutoSaveInterval) {
      s_.lastAutoSave = now;
      s_.note[0] = 0;
      MirrorToolGlobals();
      if (gEditorAutoSave) gEditorAutoSave(s_);
      s_.rebuild = true;
    }
    if (chosen && !ScrollPending()) {
      s_.note[0] = 0;
      ResetMouseButtons();
      MirrorToolGlobals();
      // Commands first: RunEditCommand declines every tool button (and 38,
      // the top-hill cycle, which chooses a tool too).
      if (!RunEditCommand(s_, id) && ChooseEditorTool(s_, id)) s_.rebuild = true;
      MirrorToolGlobals();
      // Quit still runs through RunEditCommand before the loop is told to stop.
      if (id == kQuit) s_.leave = true;
    }
    bool enter = false;
    // Map input is skipped once a rebuild or leave is pending, so a click never lands on a screen
    // about to change.
    if (!s_.rebuild && !s_.leave) {
      const bool scrolled = EdgeScroll();
      if (scrolled) {
        // A key that arrives during an edge scroll is dropped.
        gPendingKey = 0;
        RedrawMap(1, 2);
      } else if (!chosen && gPendingKey) {
        int key = gPendingKey;
        gPendingKey = 0;
        s_.note[0] = 0;
        // Keys reach RunEditKey in lower case only, so 'F' and 'f' act the same.
        if (key >= 'A' && key <= 'Z') key += 'a' - 'A';
        // Enter (13) is not passed on as a key; it becomes a left click on the cursor hex below.
        if (key == 13) {
          enter = true;
        } else {
          MirrorToolGlobals();
          RunEditKey(s_, key);
          MirrorToolGlobals();
        }
        // The key may have moved the cursor, so the edge scroll is checked again.
        if (EdgeScroll()) RedrawMap(1, 2);
      }
    }
    if (!s_.rebuild && !s_.leave) {
      if (enter || ClickMapHex()) {
        s_.note[0] = 0;
        LeftClick(gCursorX, gCursorY);
        RefreshHoverLine();
      } else if (RightClickMapHex(-1)) {
        s_.note[0] = 0;
        RightClick(gCursorX, gCursorY);
        RefreshHoverLine();
      }
    }
    DrawMiniMap(2, 0);
    PresentScreen();
    // Idle passes give the machine (and a scripted run's clock) a moment.
    if (!chosen) SalSleep(5);
  }

  // Non-line tools apply at the hex, then the map is retiled. Line tools take two clicks: the
  // first marks a start hex, and a second on the same hex places one piece. A second click
  // elsewhere lays the line from the start to that hex with t.lay and stores both ends.
  void LeftClick(int16_t x, int16_t y) {
    const int li = MapEditLineToolIndex(s_.tool);
    // A line starts or ends only on the playable map: a click beside it
    // changes nothing, so it leaves no undo step behind either.
    if (li >= 0 && !OnPlayableMap(x, y)) {
      ResetMouseButtons();
      return;
    }
    // The undo slot is stored before the change, so undo returns the map to how it was just before
    // this click.
    PushUndoSlot();
    ResetMouseButtons();
    MirrorToolGlobals();
    if (li < 0) {
      ApplyMapEditTool(x, y, s_.tool);
      if (s_.tool == kMapTextTool) s_.textPanel = true;
      RetileAndOverlay();
      KeepCursorInViewMargin();
      MarkMiniMapDirty();
      return;
    }
    const MapEditLineTool& t = MapEditLineToolAt(li);
    // First click of a line: only the start hex is marked and remembered; the map itself is not
    // changed.
    if (!s_.lineStarted[li]) {
      s_.lineStarted[li] = true;
      gBlock[x][y].mark = 1;
      s_.lineStartX = x;
      s_.lineStartY = y;
      KeepCursorInViewMargin();
      return;
    }
    // Second click on the start hex: a single piece is placed there and the mark is cleared,
    // ending the line.
    if (x == s_.lineStartX && y == s_.lineStartY) {
      ApplyEditorTool(x, y, t.tool);
      if (t.junction) {
        FixRoadJunction(x, y);
        int16_t dir = 0;
        t.tile(x, y, &dir);
      } else {
        StoreLinePiece(t, x, y);
      }
      gBlock[x][y].mark = 0;
      s_.lineStarted[li] = false;
      KeepCursorInViewMargin();
      MarkMiniMapDirty();
      return;
    }
    const int16_t sx = s_.lineStartX, sy = s_.lineStartY;
    // t.lay takes the last piece value and returns the next one. Choosing a line tool sets it to
    // -1, and a return of -1 drops the tool back to kNoTool and asks for a rebuild.
    s_.linePiece = t.lay(sx, sy, x, y, s_.linePiece);
    StoreLinePiece(t, x, y);
    StoreLinePiece(t, sx, sy);
    ClearHexMarks();
    if (t.reshapes) RetileAndOverlay();
    KeepCursorInViewMargin();
    s_.lineStartX = x;
    s_.lineStartY = y;
    s_.lineStarted[li] = false;
    MarkMiniMapDirty();
    if (s_.linePiece == -1) {
      s_.tool = kNoTool;
      s_.rebuild = true;
    }
  }

  // Applies the tool to the clicked hex and its six neighbours, seven hexes in all. Line tools
  // ignore the right button and leave no undo step.
  void RightClick(int16_t x, int16_t y) {
    if (MapEditLineToolIndex(s_.tool) >= 0) return;
    PushUndoSlot();
    ResetMouseButtons();
    MirrorToolGlobals();
    ApplyMapEditTool(x, y, s_.tool);
    for (int d = 0; d < 6; ++d) {
      int16_t nx = 0, ny = 0;
      // Direction d from 0 to 5 at distance 1 gives each neighbour of (x, y).
      StepHex(d, 1, x, y, &nx, &ny);
      ApplyMapEditTool(nx, ny, s_.tool);
    }
    RetileAndOverlay();
    KeepCursorInViewMargin();
  }

  Menu menu_{};
  EditScreenState s_{};
};

}  // namespace

// Builds the palette as three columns at x 4, 36 and 68, with rows every 30 pixels from y 20 to
// 350. Each slot picks its id and frame from season S, month M, palm trees J, ground type G and
// page. Page 0 and page 1 differ in most of the lower rows.
std::vector<EditorPaletteButton> EditorPalette(int season, int month, bool palmTrees, int groundType, int page,
                                               int topHill) {
  std::vector<EditorPaletteButton> c;
  const bool p0 = page == 0, J = palmTrees;
  const int S = season, M = month, G = groundType;
  auto add = [&c](int id, int x, int y, int frame, int key, std::string caption = "") {
    c.push_back({static_cast<int16_t>(id), static_cast<int16_t>(x), static_cast<int16_t>(y),
                 static_cast<int16_t>(frame), static_cast<int16_t>(key), std::move(caption)});
  };
  add(2, 4, 20, 300, '+');
  add(3, 36, 20, 305, '-');
  add(27, 68, 20, 310, 'x');
  // For example, season 1, month 2, no palm trees, ground type 1 gives frame 996; the same
  // settings in month 6 give 315.
  add(p0 ? 7 : 77, 4, 50,
      S == 2 ? 946 : S == 0 ? 420 : (S == 1 && !J && G < 3 && (M < 4 || M > 10)) ? 996 : 315, 'c');
  if (S == 2 && (M < 3 || M > 11))
    add(65, 36, 50, 961, 'u');
  else if (J)
    add(66, 36, 50, 966, 'u');
  else
    add(8, 36, 50, 320, 'u');
  // On page 0, a season other than 0, 1 or 2 leaves this slot empty.
  if (!p0)
    add(69, 68, 50, 991, 'r');
  else if (S == 1)
    add(70, 68, 50, 325, 'r');
  else if (S == 2)
    add(72, 68, 50, 986, 'r');
  else if (S == 0)
    add(71, 68, 50, 981, 'r');
  add(9, 4, 80, 330, 'h');
  add(10, 36, 80, 335, 'b');
  add(29, 68, 80, 340, 't');
  add(36, 4, 110, 340, 'i', "4");
  add(37, 36, 110, 340, 'p', std::to_string(topHill));
  add(38, 68, 110, 340, 't', "+");
  // Ice and frozen-stream buttons replace the stream and water buttons only on page 0 in winter
  // months 1 and 2 without palm trees.
  const bool frozen = p0 && S == 2 && !J && M <= 2;
  if (!p0)
    add(308, 4, 140, 560, 's');
  else if (frozen)
    add(75, 4, 140, 1016, 's');
  else
    add(16, 4, 140, 345, 's');
  if (!p0)
    add(309, 36, 140, 565, 'w');
  else if (frozen)
    add(74, 36, 140, 1011, 'w');
  else
    add(12, 36, 140, 350, 'w');
  if (!p0)
    add(82, 68, 140, 1056, 'w');
  else
    add(13, 68, 140, J ? 655 : 355, 'w');
  // The two crop-row slots are empty for a season other than 0, 1 or 2.
  if (S == 2) {
    if (M < 3 || M > 11)
      add(63, 4, 170, 956, 'f');
    else
      add(64, 4, 170, 185, 'f');
    add(303, 36, 170, 195, 'v');
  } else if (S == 1) {
    add(22, 4, 170, 360, 'f');
    add(28, 36, 170, 365, 'v');
  } else if (S == 0) {
    add(p0 ? 67 : 68, 4, 170, p0 ? 971 : 976, 'f');
    add(57, 36, 170, 936, 'v');
  }
  if (!p0)
    add(84, 68, 170, 1066, 'g');
  else if (S == 2)
    add(302, 68, 170, 190, 'g');
  else if (S == 1)
    add(19, 68, 170, (!J && G != 3 && (M <= 3 || M >= 11)) ? 1001 : 370, 'g');
  else if (S == 0)
    add(58, 68, 170, 941, 'g');
  if (p0) {
    add(17, 4, 200, 375, 'h');
    add(18, 36, 200, 380, 'b');
    add(31, 68, 200, 385, 'g');
    add(14, 4, 230, 395, 'd');
    add(15, 36, 230, 400, 'p');
    if (J)
      add(304, 68, 230, 880, 'c');
    else if (S == 2)
      add(73, 68, 230, 1006, 'a');
    else if (S == 0)
      add(76, 68, 230, 1021, 'a');
    else
      add(62, 68, 230, 951, 'a');
    add(305, 4, 260, 885, 'p');
    add(301, 36, 260, 895, 'o');
    add(307, 68, 260, 675, 'b');
    add(78, 4, 290, 1036, 'b');
    add(79, 36, 290, 1041, 'b');
    add(306, 68, 290, 890, 'c');
    add(121, 4, 320, J ? 660 : 665, 'j');
  } else {
    add(80, 4, 200, 1046, 'h');
    add(81, 36, 200, 1051, 'b');
    add(83, 68, 200, 1061, 'g');
    add(310, 4, 230, 575, 'd');
    add(311, 36, 230, 570, 'p');
    add(21, 68, 230, 405, 'l');
    add(30, 4, 260, 620, 'p');
    add(20, 36, 260, 410, 'o');
    add(101, 68, 260, 420, 'b');
    add(102, 4, 290, 425, 'b');
    add(103, 36, 290, 430, 'b');
    add(23, 68, 290, 390, 'c');
    add(85, 4, 320, 1071, 'j');
  }
  // The last two rows are shared by both pages: fill, fill range, save, quit and the page button.
  add(111, 36, 320, 625, 'f');
  add(112, 68, 320, 630, 'f');
  add(33, 4, 350, 445, 'e');
  add(26, 36, 350, 440, 'q');
  add(300, 68, 350, 850, 'n');
  return c;
}

// Turns button id into the current tool and returns true, or returns false when id chooses no
// tool. Terrain buttons are resolved first by MapEditTerrainTool, and the rest by the switch
// below.
bool ChooseEditorTool(EditScreenState& s, int id) {
  // A newly chosen line tool starts with linePiece -1, the value LeftClick hands to t.lay first.
  auto line = [&s](int tool) {
    s.tool = static_cast<int16_t>(tool);
    s.linePiece = -1;
    return true;
  };
  auto house = [&s](int tool) {
    s.tool = static_cast<int16_t>(tool);
    gLockedHouseType = -1;
    return true;
  };
  const int terrain = MapEditTerrainTool(id);
  if (terrain >= 0) {
    s.tool = static_cast<int16_t>(terrain);
    return true;
  }
  switch (id) {
    case 74: s.tool = 74; return true;
    // The top-hill tool is topHill + 32; for example, topHill 5 gives tool 37.
    case 37: s.tool = static_cast<int16_t>(s.topHill + 32); return true;
    case 38:
      // Cycles the top level through 5 to 15: 7 becomes 8 (tool 40), and 15 wraps to 5 (tool 37).
      s.topHill = s.topHill >= 15 ? 5 : s.topHill + 1;
      s.tool = static_cast<int16_t>(s.topHill + 32);
      return true;
    // The frozen-stream button draws with the stream line tool 16.
    case 75: return line(16);
    case 14: case 15: case 16: return line(id);
    case 308: return line(55);
    case 309: return line(56);
    case 310: return line(59);
    case 311: return line(61);
    case 17:
    case 18:
      // Each choice of 17 or 18 flips the brush mode between 1 and 2; a mode of 0 becomes 2.
      gBrushMode = gBrushMode == 2 ? 1 : 2;
      return house(id);
    case 31:
      gBrushMode = 2;
      return house(NextSpecialBuildingTool());
    case 30:
      s.tool = 30;
      gPavingClass = 47;
      return true;
    default: return false;
  }
}

// Finds the building piece at (x, y) and returns the name of the special-building tool whose piece
// range holds it. For example, piece 40 falls in 39 to 46 and gives tool 33's name; any other
// piece gives nullptr.
const char* EditorBuildingKindWord(int x, int y) {
  // The pieces of each kind, as the special-building tools place them.
  struct Kind {
    int firstPiece, lastPiece, tool;
  };
  static constexpr Kind kKinds[] = {{27, 31, 31}, {32, 38, 32}, {39, 46, 33}, {47, 55, 34}};
  const int piece = BuildingPieceAt(x, y);
  for (const Kind& k : kKinds)
    if (piece >= k.firstPiece && piece <= k.lastPiece) return MapEditToolName(k.tool);
  return nullptr;
}

// Runs the screen to completion on a fresh EditScreen.
void EditorMapEditScreen() {
  EditScreen screen;
  screen.Run();
}
