/*
 * Runs one side's orders phase: a map screen on which the player picks units, moves them, fires
 * and opens the other menus. OrdersPhase makes an OrdersScreen and calls Open, Run and Close. Open
 * starts recording, auto-saves, takes reinforcements off the map and picks the first unit. Run
 * repeats Pass until done_ is set by EndTurn, EndGame or a forced result, each of which also sets
 * gOrdersDone. Each Pass rebuilds the screen only when redraw_ is set, then handles a button or
 * key, an edge scroll, a right or left map click, and a check that the current unit can still act.
 * DrawOrdersScreen and RedrawBattleScreen use the class to draw once, and MoveUnitAlongPath uses
 * it to run one move.
 */
#include "screens/orders_phase.h"

#include <cstdarg>
#include <cstdio>

#include "ai/formation_move.h"
#include "ai/path_finder.h"
#include "battle/destruction.h"
#include "battle/end_of_phase.h"
#include "battle/fire.h"
#include "battle/hit_chance.h"
#include "battle/line_of_sight.h"
#include "battle/load_menu.h"
#include "battle/morale.h"
#include "battle/move_cost.h"
#include "battle/move_step.h"
#include "battle/reinforcements.h"
#include "battle/smoke.h"
#include "battle/spotting_runs.h"
#include "battle/suppression.h"
#include "battle/transport.h"
#include "battle/weapon_choice.h"
#include "platform/sal.h"
#include "platform/vfx.h"
#include "runtime/data_paths.h"
#include "runtime/memory_pool.h"
#include "runtime/resources.h"
#include "runtime/settings.h"
#include "save/recorder.h"
#include "screens/auto_save.h"
#include "screens/battle_header.h"
#include "screens/encyclopaedia.h"
#include "screens/fire_range_menu.h"
#include "screens/help_screen.h"
#include "screens/hover_help.h"
#include "screens/hq_menu.h"
#include "screens/kept_input.h"
#include "screens/line_up.h"
#include "screens/opfire_filter_screen.h"
#include "screens/pbem_banner.h"
#include "screens/preferences_screen.h"
#include "screens/rally_point_screen.h"
#include "screens/sight_shading.h"
#include "screens/slot_screens.h"
#include "screens/support_mission_menu.h"
#include "screens/target_screen.h"
#include "screens/unit_cursor.h"
#include "screens/unit_detail_screen.h"
#include "screens/unit_info_panel.h"
#include "screens/unit_moves.h"
#include "screens/unit_roster_screen.h"
#include "screens/unit_status.h"
#include "screens/unit_stepping.h"
#include "ui/colour_cycle.h"
#include "ui/help_text.h"
#include "ui/map_draw.h"
#include "ui/map_resources.h"
#include "ui/map_view.h"
#include "ui/mini_map.h"
#include "ui/panes.h"
#include "ui/sound.h"
#include "ui/text.h"
#include "ui/toolkit.h"
#include "ui/waits.h"
#include "world/battle_state.h"
#include "world/class_tables.h"
#include "world/event_stream.h"
#include "world/hex_occupancy.h"
#include "world/hex_units.h"
#include "world/hexgeom.h"
#include "world/map_data.h"
#include "world/map_markers.h"
#include "world/map_objects.h"
#include "world/preferences.h"
#include "world/random.h"
#include "world/scenario.h"
#include "world/unit_pictures.h"
#include "world/units.h"

// gOrdersDone is set to 1 when the phase ends and is never cleared here. gHqMenuUnit carries the
// unit to and from the HQ menu. gUnitCanFire is worked out by each Rebuild and checked by the fire
// and weapon-choice commands.
uint8_t gOrdersDone = 0;
int16_t gHqMenuUnit = -1;
uint8_t gUnitCanFire = 0;

namespace {

constexpr int kMapPane = 0;
constexpr int kRightPanel = 1;
constexpr int kMessageBar = 3;
constexpr int kWholeScreen = 5;
constexpr int kMaxZoom = 5;
// The key code 13 that the Enter key delivers; ActOnKey treats it like a mouse button.
constexpr int kEnterKey = 13;
// MoveOrder plays sound effect 1 when a unit of this class ends a move carried, as it does for
// categories 4 and 5.
constexpr uint8_t kAssaultBoatClass = 42;
// kRemount passes a unit with this order-of-battle entry to RemountCrew as its second argument and
// any other unit as its first.
constexpr uint16_t kCrewEntry = 249;

// Ids start at 2 because Pass acts only on ids above 1. kForceResult1 takes five consecutive ids,
// one for each of the keys 1..5, and the ids after it follow on.
enum : int {
  kNextUnit = 2,
  kLastUnit,
  kHelp,
  kNextFormation,
  kLoad,
  kFireRange,
  kSupport,
  kRally,
  kFire,
  kTarget,
  kAttackHex,
  kSmoke,
  kZoomIn,
  kZoomOut,
  kClearDark,
  kRoster,
  kUndo,
  kHqMenu,
  kEncyclopaedia,
  kEndGame,
  kSave,
  kEndTurn,
  kPreferences,
  kUnitView,
  kRallyHex,
  kReplay,
  kBailOut,
  kForceResult1,  // .. kForceResult1 + 4
  kDestroyUnit = kForceResult1 + 5,
  kCheatBailOut,
  kRemount,
};

Menu gOrdersMenu;

// One button of the panel table: its id, its place in the grid, its picture frame, its key and its
// help text.
struct PanelButton {
  int id, row, column, frame, key;
  const char* help;
};

// Rows at y 26 + 30 x row, columns x 18 and x 53. Where two buttons share a
// key the one made first takes it.
const PanelButton kPanel[] = {
    {kNextUnit, 0, 0, 755, 'n', "Find the Next Unit\n"},
    {kLastUnit, 0, 1, 750, 'p', "Find the Last Unit\n"},
    {kHelp, 1, 0, 700, '?', "Go to Help Screen"},
    {kNextFormation, 1, 1, 765, 'g', "Find the Next Formation HQ Unit\n"},
    {kLoad, 2, 0, 770, 'l', "Load Unit onto a Vehicle OR Load Vehicle with a Unit\n"},
    {kFireRange, 2, 1, 775, 'y', "Set the Firing Range for the Current Unit\n"},
    {kSupport, 3, 0, 780, 'b', "Plan a Bombardment, Airborne or AOP spotter Mission\n"},
    {kRally, 3, 1, 785, 'r', "Reduce Suppression of Current Unit\n"},
    {kFire, 4, 0, 790, 'f', "Fire Weapons at Target of Current Unit\n"},
    {kTarget, 4, 1, 795, 't', "Set Direct Fire Target for Current Unit\n"},
    {kAttackHex, 5, 0, 800, 'z', "Attack a Hex with Direct Fire\n"},
    {kSmoke, 5, 1, 805, 'x', "Create Smoke in a Hex with Direct Fire\n"},
    {kZoomIn, 6, 0, 810, '+', "Zoom the Map\n"},
    {kZoomOut, 6, 1, 815, '-', "Unzoom the Map\n"},
    {kClearDark, 7, 0, 875, 'u', "Clear Dark and Smoke Hexes\n"},
    {kRoster, 7, 1, 825, 'j', "Go to the unit menu"},
    {kUndo, 8, 0, 830, 0, "Undo the last Move\n"},
    {kHqMenu, 8, 1, 840, 'h', "Go to the Headquarters menu\n"},
    {kEncyclopaedia, 9, 0, 860, 'e', "Go to the Weapons Encyclopaedia"},
    {kEndGame, 9, 1, 835, 'x', nullptr},
    {kSave, 10, 0, 845, 's', "Go to the Save Game Menu\n"},
    {kEndTurn, 10, 1, 850, 'q', nullptr},
};

// The name field holds 16 characters with no terminator promised.
struct UnitName {
  // Holds 15 name characters and a terminator. A unit number out of range gives an empty name.
  char text[16];
  explicit UnitName(int unit) {
    for (int i = 0; i < 15; ++i) text[i] = IsUnitIndex(unit) ? gUnit[unit].name[i] : 0;
    text[15] = 0;
  }
};

void Notice(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Formats into a 512-byte buffer, so longer text is cut. It then wipes the message bar, prints at
// 16,8 and presents the screen, without waiting.
void Notice(const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (gPane[kMessageBar]) VfxWipePane(gPane[kMessageBar], 0);
  gCurrentPane = kMessageBar;
  gTextBackground = -1;
  PrintAt(16, 8, "%s", text);
  PumpAndPresent();
}

void WipeMessageBar() {
  if (gPane[kMessageBar]) VfxWipePane(gPane[kMessageBar], 0);
}

// Rebuild clears gUnitCanFire for a unit whose order is one of these codes, so neither FIRE nor
// the weapon choice can be used while it holds one.
bool IsMissionOccupyingGuns(int order) {
  return order == 1001 || order == 1002 || order == 1005 || order == 1006 || order == 1100;
}

// The unit's category, looked up by its class in gClassCategory.
int Category(int unit) { return gClassCategory[gUnit[unit].unitClass]; }

// Input that arrives while the screen is drawn belongs to the next pass:
// the routines that forget the mouse buttons or the key while drawing
// (opening the menu, the unit panel) must not swallow it.
struct PendingInput {
  int16_t key;
  uint8_t left, right, middle, clickPending;
  int clickX, clickY;
  // Takes the pending key, the three mouse buttons and the pending click with its position, all of
  // which Restore puts back unchanged.
  static PendingInput Take() {
    return PendingInput{gPendingKey,   gMouseLeft, gMouseRight, gMouseMiddle,
                        gClickPending, gClickX,    gClickY};
  }
  void Restore() const {
    gPendingKey = key;
    gMouseLeft = left;
    gMouseRight = right;
    gMouseMiddle = middle;
    gClickPending = clickPending;
    gClickX = clickX;
    gClickY = clickY;
  }
};

// Draws the unit panel without letting it consume the input that is waiting for the next pass.
void PanelKeepingInput(int unit) {
  const PendingInput input = PendingInput::Take();
  UnitInfoPanel(unit, 0);
  input.Restore();
}

// A picture button from gScreenShape; a frame past the shape's count, or a missing shape, gives
// frame 0.
void AddPanelButton(int id, int x, int y, int frame, int key) {
  const void* shape = gScreenShape;
  const int frames = shape ? VfxShapeFrameCount(shape) : 0;
  AddShapeButtonKeyText(&gOrdersMenu, id, x, y, shape, frame < frames ? frame : 0, key, "%s", "");
}

// Holds the side, the current unit and the flags that drive the pass loop. unit_ is -1, or
// noUnits_ is true, when the side has no unit that can act, and HaveUnit guards every command that
// needs one.
class OrdersScreen {
 public:
  explicit OrdersScreen(int side) : side_(side) {}

  // Runs once per phase before the loop starts.
  void Open() {
    LayoutScreenPanes(1);
    gTextBackground = -1;
    gAreaFire = 0;
    ClearActiveMenus();
    gQuitToMenu = 0;
    // Recording starts before the auto-save is written.
    StartRecording(side_);
    AutoSave(static_cast<int16_t>(side_));
    gFormationMode = 0;
    gCurrentPane = kWholeScreen;
    SetTitleBarPane(gLayoutRect[4][0], gLayoutRect[4][1], gLayoutRect[4][2], gLayoutRect[4][3]);
    gCurrentSide = static_cast<int16_t>(side_);
    RebuildHexUnitCount(side_);
    const int count = UnitLoopBound();
    // Every unit with a nonzero reinforcement turn is put off the map, undug and hidden before the
    // first unit is picked.
    for (int u = 0; u < count; ++u) {
      if (gUnit[u].reinforceTurn == 0) continue;
      gUnit[u].offMap = 1;
      gUnit[u].dugIn = 0;
      gLoc[u].hidden = 1;
    }
    PickFirstUnit();
    if (unit_ >= 0) {
      Select(unit_);
      gCursorX = gLoc[unit_].x;
      gCursorY = gLoc[unit_].y;
    }
    // A cursor outside the inner map, including the -1 that PickFirstUnit leaves when no unit is
    // found, goes to the first objective hex.
    if (gCursorX < 1 || gCursorX > gMaxX - 2 || gCursorY < 1 || gCursorY > gMaxY - 2) {
      gCursorX = gScenario.objectiveX[0];
      gCursorY = gScenario.objectiveY[0];
    }
    if (gPane[kWholeScreen]) VfxWipePane(gPane[kWholeScreen], 0);
    // The view opens centred on the middle of the map, not on the cursor.
    CentreViewOn(gMaxX / 2, gMaxY / 2, 0, side_);
    ShowObjectiveFlags(0, 0);
    RunSpottingRuns(side_);
    ResetMouseButtons();
    // Both globals get the first unit, or -1 when the side has none.
    gHqMenuUnit = static_cast<int16_t>(unit_);
    gSelectedUnit = static_cast<int16_t>(unit_);
  }

  void Run() {
    while (!done_) Pass();
  }

  // Leaves the cursor and view where they are; only the input, hex marks and menu are cleared.
  void Close() {
    ResetMouseButtons();
    ClearHexMarks();
    gHqMenuUnit = static_cast<int16_t>(unit_);
    CloseMenu(&gOrdersMenu);
    ClearActiveMenus();
  }

  // A negative unit marks the screen as having no units.
  void SetUnit(int unit) {
    unit_ = unit;
    noUnits_ = unit < 0;
  }

  // A rebuild outside the screen's own loop: the phase's first pass (the
  // banner, the reinforcements) ran when the phase began, and a redraw
  // changes no one's sight.
  void DrawOnly() {
    firstPass_ = false;
    drawOnly_ = true;
  }

  // Redraws the whole screen from the current state. It picks a unit again if the current one is
  // out of range, rebuilds the menu and help, and works out gUnitCanFire. It clears redraw_ last.
  void Rebuild() {
    PoolCheck();
    // The click or key that asked for this rebuild was taken by its action
    // already; what is pending now came later and is kept for the next pass.
    const PendingInput input = PendingInput::Take();
    LayoutScreenPanes(1);
    // This also runs when unit_ is -1, so a side that had no units gets another search on every
    // rebuild.
    if (unit_ < 0 || unit_ >= gUnitCount) PickFirstUnit();
    CloseMenu(&gOrdersMenu);
    ActivateMenu(&gOrdersMenu);
    gHoverInfoOn = 1;
    gChosenWeapon = 0;
    // The unit's spotting is refreshed on every real rebuild, but not for DrawOnly.
    if (unit_ >= 0 && !drawOnly_) UpdateSpotting(unit_, SPOT_REFRESH, 1);
    ClearHelpTexts();
    SetTitleBarPane(gLayoutRect[4][0], gLayoutRect[4][1], gLayoutRect[4][2], gLayoutRect[4][3]);
    if (gPane[kWholeScreen]) VfxWipePane(gPane[kWholeScreen], 0);
    RedrawMap(0, side_);
    gTextBackground = -1;
    EnableColourCycling();
    gCurrentPane = kRightPanel;
    SetFont(gTqFont4);
    SetMessageInk(13);
    if (gSideBroken[side_])
      PrintAt(15, 0, "FORCE BROKEN");
    else if (noUnits_)
      PrintAt(15, 0, "NO UNITS!");
    if (LoadScreenShape("Icon0095.shp") && gScreenShape && gPane[kRightPanel]) {
      int nation = gScenario.nation[side_];
      // Side 1 asks for nation picture 100 when both sides have the same nation; the picture is
      // drawn only if its frame exists in the shape.
      if (side_ == 1 && gScenario.nation[0] == gScenario.nation[1]) nation = 100;
      const int frame = NationPicture(nation, 3);
      if (frame >= 0 && frame < VfxShapeFrameCount(gScreenShape))
        DrawShapeFrame(gPane[kRightPanel], gScreenShape, frame, 37, 13);
    }
    LoadScreenShape("newbut.shp");
    OpenMenu(&gOrdersMenu, 4, 7, -1, "");
    AddButtons();
    // The input is put back before the mini-map and panel draw, and PanelKeepingInput protects it
    // again around the panel.
    input.Restore();
    DrawMiniMap(side_, 1);
    gCurrentPane = kRightPanel;
    PanelKeepingInput(unit_);
    DrawBattleHeader();
    gCurrentPane = kRightPanel;
    SetHelpTexts();
    PumpAndPresentPane(kWholeScreen);
    // Only the first rebuild of OrdersPhase shows the banner and brings in reinforcements, then
    // redraws the panel, header and mini-map, since reinforcements may have changed them.
    if (firstPass_) {
      firstPass_ = false;
      PbemSecurityBanner(0);
      ArriveReinforcements(side_);
      SetMessageInk(13);
      PanelKeepingInput(unit_);
      DrawBattleHeader();
      DrawMiniMap(side_, 0);
      if (unit_ >= 0) CentreViewOn(gLoc[unit_].x, gLoc[unit_].y, 1, side_);
      PumpAndPresentPane(kWholeScreen);
    }
    // Can fire when the unit's status is below retreating and any of its four weapon slots has
    // shots; a gun-occupying order cancels that.
    gUnitCanFire = 0;
    if (unit_ >= 0) {
      const UnitRecord& u = gUnit[unit_];
      if (u.status < STATUS_RETREATING)
        for (int w = 0; w < 4; ++w)
          if (ShotsAvailable(unit_, w, 0) > 0) gUnitCanFire = 1;
      if (IsMissionOccupyingGuns(u.order)) gUnitCanFire = 0;
    }
    // The last clicked hex is forgotten on every rebuild.
    gLastClickHex[0] = gLastClickHex[1] = gLastClickHex[2] = -1;
    redraw_ = false;
  }

  // Public entry to a move order, used by MoveUnitAlongPath.
  int MoveTo(int x, int y) { return MoveOrder(x, y); }

 private:
  // Takes the first unit of the side whose status is routed or better, and steps to its carrier
  // when it is carried. With none, the screen has no units and the cursor is set to -1.
  void PickFirstUnit() {
    int u = FirstUnitOfSide(side_);
    while (u >= 0 && gUnit[u].status > STATUS_ROUTED)
      u = NextUnitOfSide(side_, static_cast<int16_t>(u), false);
    if (u < 0) {
      unit_ = -1;
      noUnits_ = true;
      gCursorX = gCursorY = -1;
      return;
    }
    noUnits_ = false;
    if (gUnit[u].carriedBy >= 0) u = TopCarrier(static_cast<int16_t>(u));
    unit_ = u;
  }

  // A unit out of range is ignored. Otherwise the undo state, the formation and the reachable
  // hexes all follow the new unit.
  void Select(int unit) {
    if (!InUnitRange(unit)) return;
    unit_ = unit;
    noUnits_ = false;
    RememberUndoState(unit);
    gSelectedFormation = static_cast<int16_t>(gUnit[unit].formation);
    ReachableHexes(static_cast<int16_t>(unit));
  }

  bool HaveUnit() const { return unit_ >= 0 && !noUnits_; }

  // Panel buttons go in two columns at x 18 and x 53, on rows 30 pixels apart from y 26. The three
  // text buttons are centred in the right panel using the width of frame 20, taken from the high
  // 16 bits of its size: a panel 240 wide and a frame 100 wide give x 68.
  void AddButtons() {
    for (const PanelButton& b : kPanel)
      AddPanelButton(b.id, b.column ? 53 : 18, 26 + 30 * b.row, b.frame, b.key);
    const void* textShape = gMenuButtonShapes[0];
    int textX = 18;
    if (textShape && gPane[kRightPanel]) {
      const int width =
          VfxShapeFrameCount(textShape) > 20 ? VfxShapeFrameSize(textShape, 20) >> 16 : 0;
      textX = (gPaneRect[kRightPanel][2] - gPaneRect[kRightPanel][0]) / 2 - width / 2 - 2;
    }
    const int textFrame = textShape && VfxShapeFrameCount(textShape) > 20 ? 20 : 0;
    AddShapeButtonKeyText(&gOrdersMenu, kPreferences, textX, 355, textShape, textFrame, 'p', "%s",
                          "Preferences");
    AddShapeButtonKeyText(&gOrdersMenu, kUnitView, textX, 370, textShape, textFrame, '}', "%s",
                          "Unit View");
    AddShapeButtonKeyText(&gOrdersMenu, kRallyHex, textX, 385, textShape, textFrame, '^', "%s",
                          "Rally Hex");
    // Replay shows frame 905 when the other side's turn can be replayed, 900 when only the
    // recorder is there, and 910 otherwise.
    AddPanelButton(kReplay, 69, 6, ReplayReady() ? 905 : (gRecorderAvailable ? 900 : 910), 'v');
    // Keys without a visible button.
    AddPanelButton(kBailOut, -200, -200, 275, '@');
    if (CheatKeysOn()) {
      for (int k = 0; k < 5; ++k) AddPanelButton(kForceResult1 + k, -200, -200, 275, '1' + k);
      AddPanelButton(kDestroyUnit, -200, -200, 275, '6');
      AddPanelButton(kCheatBailOut, -200, -200, 275, '7');
      AddPanelButton(kRemount, -200, -200, 275, '8');
    }
  }

  // The debug keys that end a battle or destroy a unit are a local setting:
  // in a turn-file game they would let one player skip the file's checks,
  // so there they do nothing and the keys keep their ordinary meaning.
  static bool CheatKeysOn() { return gDebugMode && !IsEmailGame(); }

  // Replay is possible only when the other side's recording channel is allocated and holds data.
  bool ReplayReady() const {
    const int other = 1 - side_;
    return gRecorderAvailable && gRecChannel[other].allocated && gRecChannel[other].writePos > 0;
  }

  // kEndGame and kEndTurn have no text in the table; they get one of two texts here, depending on
  // whether the game is played by email.
  void SetHelpTexts() {
    const bool email = IsEmailGame();
    for (const PanelButton& b : kPanel) {
      const char* help = b.help;
      if (b.id == kEndGame)
        help = email ? "This button is to be used ONLY if you wish to complete your turn later."
                     : "End the Game and EXIT";
      if (b.id == kEndTurn)
        help = email ? "Auto-Save to END YOUR MOVE then send the files to your opponent."
                     : "Quit the Orders Phase\n";
      SetHelpText(b.id, "%s", help);
    }
    SetHelpText(kUnitView, "%s", "Show all hexes visible to unit (in all directions) [}]");
    SetHelpText(kRallyHex, "%s", "Set Formation Rally Point hex [^]");
    if (ReplayReady()) SetHelpText(kReplay, "%s", "Playback last player's turn.");
  }

  // One pass: serve messages, rebuild if asked, poll the buttons, act on a button or key, then
  // scroll, handle right and left clicks only while no redraw is pending, and always check the
  // current unit. An action that asks for a redraw therefore keeps the clicks for the next pass.
  void Pass() {
    {
      // Between two commands: the battle as SAVE GAME would store it is the
      // resume point a close writes, whatever opens over the map later.
      const ResumePoint between(commandGiven_);
      SalServeMessages();
    }
    if (redraw_) Rebuild();
    const int16_t id = PollButtons(1);
    gOrderUnit = static_cast<int16_t>(unit_);
    ShowHoverInfo(15, 1);
    // Anything the player did in this pass may have changed the battle.
    commandGiven_ = PassTakesInput(id);
    if (id > 1 && id != kEscapeId) {
      // The click that chose the button acts once; one that comes while the
      // action runs belongs to the next pass.
      ResetMouseButtons();
      Act(id);
    } else if (id == -1)
      ActOnKey();
    if (!redraw_ && EdgeScroll()) {
      ResetMouseButtons();
      scrolled_ = true;
      redraw_ = true;
    }
    if (!redraw_) RightClick();
    if (!redraw_) LeftClick();
    OutOfActionCheck();
    // After a scroll only the mini-map and the map are drawn again, and the full rebuild that
    // EdgeScroll asked for is dropped.
    if (scrolled_) {
      DrawMiniMap(side_, 1);
      RedrawMap(1, side_);
      redraw_ = false;
      scrolled_ = false;
    }
    PresentScreen();
  }

  // Shows the text for a second; most commands use the default text when the unit is off the map.
  void OffMapNotice(const char* text = "Not available if off map! ..") {
    Notice("%s", text);
    Delay(1000);
  }

  // Every id sets redraw_ first; the few commands that change nothing clear it again.
  void Act(int id) {
    redraw_ = true;
    UnitRecord* u = unit_ >= 0 ? &gUnit[unit_] : nullptr;
    switch (id) {
      case kNextUnit:
      case kLastUnit:
        ClearHexMarks();
        if (HaveUnit()) {
          Select(id == kNextUnit ? FindNextUnit(unit_, side_, 0) : FindPreviousUnit(unit_));
          CentreOnUnit(unit_);
        }
        break;
      case kHelp:
        DisableColourCycling();
        HelpScreen(2);
        break;
      case kNextFormation:
        if (HaveUnit()) {
          Select(FindNextFormationUnit(unit_));
          CentreOnUnit(unit_);
        }
        break;
      case kLoad:
        if (!HaveUnit()) break;
        if (u->offMap) {
          OffMapNotice();
          break;
        }
        ClearHexMarks();
        {
          const int16_t other = LoadMenu(static_cast<int16_t>(unit_));
          if (InUnitRange(other) && other != unit_) Select(other);
        }
        UpdateUnitFlagMarkers();
        break;
      case kFireRange:
        if (!HaveUnit()) break;
        FireRangeMenu(static_cast<int16_t>(unit_));
        // In formation mode the new fire range limit is copied to every in-use unit of the same
        // side and formation.
        if (gFormationMode) {
          const int count = UnitLoopBound();
          for (int k = 0; k < count; ++k)
            if (gUnit[k].inUse && gUnit[k].side == side_ && gUnit[k].formation == u->formation)
              gUnit[k].fireRangeLimit = u->fireRangeLimit;
        }
        break;
      case kSupport:
        SupportMissions();
        break;
      case kRally:
        if (HaveUnit()) Rally(unit_, 1);
        break;
      case kFire:
        FireButton();
        break;
      case kTarget:
        if (!HaveUnit()) break;
        if (u->offMap) {
          OffMapNotice();
          break;
        }
        UpdateSpotting(unit_, SPOT_REFRESH, 1);
        TargetScreen(unit_, u->order);
        break;
      case kAttackHex:
        AttackHex();
        break;
      case kSmoke:
        DirectSmoke();
        break;
      case kZoomIn:
      case kZoomOut: {
        const int level = gZoom + (id == kZoomIn ? 1 : -1);
        if (level >= 0 && level <= kMaxZoom) SetZoomLevel(level);
        CentreViewOn(gCursorX, gCursorY, 1, side_);
        DrawMiniMap(side_, 1);
        break;
      }
      case kClearDark:
        // Flips the smoke display between 0 and 1.
        gSmokeDisplay = static_cast<uint8_t>(1 - gSmokeDisplay);
        ClearHexMarks();
        break;
      case kRoster:
        Roster();
        break;
      case kUndo:
        // Undo is refused in email games; the message waits for a key.
        if (IsEmailGame()) {
          Notice("Undo may not be used in email games.  Press a key to continue...");
          WaitForKeyLowered();
        } else {
          UndoLastMove();
        }
        break;
      case kHqMenu:
        HqMenuAction();
        break;
      case kEncyclopaedia:
        // The player browses his own side's nation first.
        EncyclopaediaScreen(gScenario.nation[side_]);
        break;
      case kEndGame:
        EndGame();
        break;
      case kSave:
        if (IsEmailGame()) {
          Notice("Email Games are auto-saved.  Press any key to continue game...");
          WaitForKeyLowered();
        } else {
          SaveGameScreen(0);
        }
        break;
      case kEndTurn:
        EndTurn();
        break;
      case kPreferences:
        PreferencesScreen(0, 0);
        break;
      case kUnitView:
        if (HaveUnit()) ShadeHexesOutOfSight(unit_);
        break;
      case kRallyHex:
        if (HaveUnit()) {
          int16_t ref = static_cast<int16_t>(unit_);
          RallyPointScreen(&ref);
          // The rally point screen can hand back another unit, which becomes the current one if it
          // is in range.
          if (InUnitRange(ref)) unit_ = ref;
        }
        break;
      case kReplay:
        Replay();
        break;
      case kBailOut:
      case kCheatBailOut:
        BailOut();
        break;
      case kDestroyUnit:
        if (!HaveUnit()) break;
        DestroyUnit(static_cast<int16_t>(unit_), 1, -1);
        // After its unit is destroyed, the next unit of the side becomes the current one without
        // going through Select, so no undo state or reachable hexes are set.
        unit_ = FindNextUnit(unit_, side_, 0);
        gSelectedFormation = static_cast<int16_t>(gUnit[unit_].formation);
        break;
      case kRemount:
        if (!HaveUnit()) break;
        {
          // The crew entry decides which RemountCrew argument carries the unit; a non-negative
          // result in range becomes the current unit.
          const int16_t r = u->oobEntry == kCrewEntry
                                ? RemountCrew(-1, static_cast<int16_t>(unit_), 0)
                                : RemountCrew(static_cast<int16_t>(unit_), -1, 0);
          if (r >= 0 && InUnitRange(r)) unit_ = r;
          gSelectedFormation = static_cast<int16_t>(gUnit[unit_].formation);
        }
        break;
      default:
        // Keys 1..5 give forced results 1..5. Turn 99 is set and the phase ends at once.
        if (id >= kForceResult1 && id < kForceResult1 + 5) {
          gForcedResult = static_cast<int8_t>(id - kForceResult1 + 1);
          gScenario.turn = 99;
          gOrdersDone = 1;
          done_ = true;
        }
        break;
    }
  }

  // Handles a key no button took. A–Z are lowered by adding 32, so 'D' acts as 'd'.
  void ActOnKey() {
    const int16_t typed = gPendingKey;
    int key = typed;
    if (!key) return;
    gPendingKey = 0;
    if (key >= 'A' && key <= 'Z') key += 32;
    switch (key) {
      case kEnterKey:
      case ']':
        // Enter and ']' are handed to OnMouseButton as mouse button 1.
        OnMouseButton(1, 0, 0);
        return;
      case ' ':
        redraw_ = true;
        if (HaveUnit()) DetailScreen();
        return;
      case '0':
        redraw_ = true;
        if (HaveUnit()) OpFireFilterScreen(static_cast<int16_t>(unit_));
        return;
      case '1':
        redraw_ = true;
        PbemSecurityBanner(1);
        return;
      case '8':
        redraw_ = true;
        if (HaveUnit()) {
          ReverseUnit(unit_, side_, 1);
          ReachableHexes(static_cast<int16_t>(unit_));
        }
        return;
      case '\\':
        redraw_ = true;
        // ShowObjectiveFlags is called with 1 here, and the message then reports the
        // PREF_OBJ_FLAGS setting as it stands after that call.
        ShowObjectiveFlags(0, 1);
        WipeMessageBar();
        gCurrentPane = kMessageBar;
        PrintAt(
            5, 5, "%s",
            gPref[PREF_OBJ_FLAGS] ? "Victory hex display ENABLED" : "DISABLED Victory hex display");
        PumpAndPresent();
        Delay(1000);
        return;
      case 'd':
      case '`':
        redraw_ = true;
        SmokeDischargers();
        return;
      case 'a':
        redraw_ = true;
        gFormationMode = static_cast<uint8_t>(!gFormationMode);
        return;
      case 'm':
        redraw_ = true;
        gShowMapLabels = static_cast<uint8_t>(!gShowMapLabels);
        WipeMessageBar();
        gCurrentPane = kMessageBar;
        PrintAt(5, 5, "%s", gShowMapLabels ? "Map text ENABLED" : "Map text OFF");
        PumpAndPresent();
        Delay(1000);
        return;
      case 'w':
        WeaponChoice();
        return;
      default:
        // A button's key that arrived after this pass polled the buttons
        // (while the hover line was drawn) is the next poll's to take.
        if (FindHotkeyButton(typed) != -1) gPendingKey = typed;
        return;
    }
  }

  // The map is redrawn and spotting updated only when UnitDetailScreen returns true.
  void DetailScreen() {
    if (UnitDetailScreen(static_cast<int16_t>(unit_))) {
      if (gScreenWidth == 640)
        ClearPaneToBackground(kWholeScreen, 0, 0);
      else if (gPane[kWholeScreen])
        VfxWipePane(gPane[kWholeScreen], 0);
      RedrawMap(0, side_);
      PumpAndPresentPane(kWholeScreen);
      UpdateSpotting(unit_, SPOT_MOVED, 0);
    }
  }

  // Fires the dischargers only for a unit that is on the map, pinned or better, and in neither
  // special mode 4 nor 5. Otherwise it shows the first reason that applies, in the order the
  // checks are written.
  void SmokeDischargers() {
    if (!HaveUnit()) return;
    const UnitRecord& u = gUnit[unit_];
    if (!u.offMap && u.status <= STATUS_PINNED && u.specialMode != 4 && u.specialMode != 5) {
      FireSmokeDischargers(static_cast<int16_t>(unit_));
      return;
    }
    if (u.offMap)
      Notice("Not available if off map! ..");
    else if (u.specialMode == 4)
      Notice("Not available to swimming DD tank! ..");
    else if (u.specialMode == 5)
      Notice("Not available to snorkelling tank! ..");
    else
      Notice("Not available if fleeing! ..");
    Delay(1000);
  }

  // With no usable unit, no HQ menu unit, or a current unit of the other side, the first unit of
  // the side is used; a side with no units does nothing.
  void SupportMissions() {
    if (unit_ < 0 || noUnits_ || gHqMenuUnit < 0 || gUnit[unit_].side != side_) {
      const int first = FirstUnitOfSide(side_);
      if (first < 0) return;
      unit_ = first;
      noUnits_ = false;
    }
    if (MayCallArtillery(static_cast<int16_t>(unit_))) {
      ShowTargetMarkers();
      SupportMissionMenu(static_cast<int16_t>(unit_), 1);
      HideTargetMarkers();
      CentreViewOn(gLoc[unit_].x, gLoc[unit_].y, 1, side_);
    } else {
      if (gPane[kMessageBar]) VfxWipePane(gPane[kMessageBar], 0);
      gCurrentPane = kMessageBar;
      gTextBackground = -1;
      PrintAt(16, 16, "%.15s can't assign artillery", UnitName(unit_).text);
      PumpAndPresent();
      MessagePause();
    }
  }

  // The other side's artillery may answer a shot that gave the firer away.
  void CounterFire(int chance, bool scatter) {
    int x = gLoc[unit_].x;
    const int y = gLoc[unit_].y;
    if (scatter) {
      const int a = RandomBelow(3);
      const int b = RandomBelow(3);
      x += a - b;
    }
    AnswerNoise(x, y, chance, side_);
  }

  // Clears the mission countdown before firing and sets it to 222 afterwards. Counter-fire is
  // tried only if a shot went off: chance 10 for an order below 1001, else 15.
  void FireButton() {
    if (!HaveUnit() || !gUnitCanFire || gUnit[unit_].status >= STATUS_RETREATING) {
      redraw_ = false;
      return;
    }
    UnitRecord& u = gUnit[unit_];
    if (u.offMap) {
      OffMapNotice();
      return;
    }
    u.missionCountdown = 0;
    // Area fire is on only for an attack-hex order and is cleared right after the shot.
    if (u.order == ORDER_ATTACK_HEX) gAreaFire = 1;
    FireAtTarget(unit_, -1);
    const bool fired = gFiredThisAction;
    if (fired) UpdateSpotting(unit_, SPOT_FIRED, 0);
    gAreaFire = 0;
    gUnit[unit_].missionCountdown = 222;
    ReachableHexes(static_cast<int16_t>(unit_));
    if (fired) CounterFire(gUnit[unit_].order < 1001 ? 10 : 15, true);
  }

  // Opens the support menu in hex-attack mode. A result of 1..98 fires at the hex. Any other
  // result cancels the order, sets the countdown to 6 and puts the target just past the map, at
  // gMaxX+1 and gMaxY+1.
  void AttackHex() {
    if (!HaveUnit()) return;
    UnitRecord& u = gUnit[unit_];
    if (u.offMap) {
      OffMapNotice();
      return;
    }
    if (u.status >= STATUS_RETREATING) return;
    ShadeHexesOutsideView(unit_);
    CentreOnUnit(unit_);
    gHexAttackMode = 1;
    const int d = SupportMissionMenu(static_cast<int16_t>(unit_), 0);
    gHexAttackMode = 0;
    UnitRecord& after = gUnit[unit_];
    if (d >= 1 && d <= 98) {
      after.order = ORDER_ATTACK_HEX;
      after.missionCountdown = 0;
      gAreaFire = 1;
      FireAtTarget(unit_, -1);
      gAreaFire = 0;
      const bool fired = gFiredThisAction;
      if (fired) UpdateSpotting(unit_, SPOT_FIRED, 0);
      gUnit[unit_].missionCountdown = 222;
      const int c = Category(unit_);
      // Counter-fire chance is 15 for categories 3, 4 and 5, and 10 for the rest.
      if (fired) CounterFire(c == 3 || c == 4 || c == 5 ? 15 : 10, true);
    } else {
      after.order = ORDER_NONE;
      after.missionCountdown = 6;
      after.targetX = static_cast<uint8_t>(gMaxX + 1);
      after.targetY = static_cast<uint8_t>(gMaxY + 1);
    }
  }

  // Needs shots in weapon slot 0 and a status below retreating. A support-menu result below 99
  // fires smoke. Counter-fire then has chance 33 for categories 3..5, else 10, and never scatters.
  void DirectSmoke() {
    if (!HaveUnit()) return;
    UnitRecord& u = gUnit[unit_];
    if (u.offMap) {
      OffMapNotice();
      return;
    }
    if (ShotsAvailable(unit_, 0, 0) == 0 || u.status >= STATUS_RETREATING) return;
    const int d = SupportMissionMenu(static_cast<int16_t>(unit_), 0);
    if (d < 99) {
      gUnit[unit_].order = ORDER_DIRECT_SMOKE;
      gUnit[unit_].missionCountdown = 0;
      FireAtTarget(unit_, -1);
      const bool fired = gFiredThisAction;
      if (fired) UpdateSpotting(unit_, SPOT_FIRED, 0);
      gUnit[unit_].missionCountdown = 222;
      const int c = Category(unit_);
      if (fired) CounterFire(c == 3 || c == 4 || c == 5 ? 33 : 10, false);
    }
  }

  void WeaponChoice() {
    if (!HaveUnit() || !gUnitCanFire || gUnit[unit_].status >= STATUS_RETREATING) return;
    redraw_ = true;
    if (gUnit[unit_].offMap) {
      OffMapNotice();
      return;
    }
    WeaponChoiceBox(unit_);
    WaitForInput();
    const int key = gPendingKey;
    gPendingKey = 0;
    // '1'..'4' choose slots 1..4. Any other key falls outside 1..4 as a byte (a key of 0 gives
    // 208), so nothing fires.
    gChosenWeapon = static_cast<uint8_t>(key - '0');
    if (gChosenWeapon >= 1 && gChosenWeapon <= 4 &&
        gUnit[unit_].weaponSlot[gChosenWeapon - 1] >= 0) {
      gUnit[unit_].missionCountdown = 0;
      FireAtTarget(unit_, -1);
      UpdateSpotting(unit_, SPOT_FIRED, 0);
      gUnit[unit_].missionCountdown = 222;
    }
    // The chosen weapon stays set until the next Rebuild clears it to 0.
    ReachableHexes(static_cast<int16_t>(unit_));
  }

  // Tries the unload first. Deep water and forbidden ground are reported; any other result asks
  // whether to bail out the crew, and only 'y' does it.
  void BailOut() {
    if (!HaveUnit()) return;
    if (gUnit[unit_].offMap) {
      OffMapNotice("Not available if off map!");
      return;
    }
    const int16_t r = UnloadCarrier(static_cast<int16_t>(unit_), 0, 0, 0, 0);
    if (r == UNLOAD_DEEP_WATER) {
      UnitMessage(unit_, "<<< %.15s CAN'T UNLOAD HERE>>>", UnitName(unit_).text);
      Delay(1000);
    } else if (r == UNLOAD_FORBIDDEN_GROUND) {
      UnitMessage(unit_, "<<<YOU CANNOT UNLOAD HERE>>>");
      Delay(1000);
    } else {
      Notice("Really bail out the crew (Y/N) ? ..");
      if (WaitForKeyLowered() == 'y') BailOutCrew(static_cast<int16_t>(unit_), 1, 0);
    }
  }

  // The chosen unit is replaced by its top carrier and must be routed or better. A unit whose x is
  // outside 0..gMaxX−1 gets the map redrawn and then its detail screen.
  void Roster() {
    int16_t chosen = UnitRosterScreen(side_, 1);
    if (chosen < 0) return;
    chosen = TopCarrier(chosen);
    if (!InUnitRange(chosen) || gUnit[chosen].status > STATUS_ROUTED) return;
    unit_ = chosen;
    noUnits_ = false;
    RememberUndoState(unit_);
    if (gLoc[unit_].x >= 0 && gLoc[unit_].x < gMaxX) {
      ReachableHexes(static_cast<int16_t>(unit_));
      CentreOnUnit(unit_);
    } else {
      CentreOnUnit(unit_);
      if (gScreenWidth == 640)
        ClearPaneToBackground(kWholeScreen, 0, 0);
      else if (gPane[kWholeScreen])
        VfxWipePane(gPane[kWholeScreen], 0);
      RedrawMap(0, side_);
      PumpAndPresentPane(kWholeScreen);
      if (UnitDetailScreen(static_cast<int16_t>(unit_))) UpdateSpotting(unit_, SPOT_MOVED, 0);
    }
  }

  // gHqMenuUnit is set to -1 before the menu, so a unit picked there shows as a non-negative
  // value; otherwise the previous unit is kept. The layout is reset after the menu.
  void HqMenuAction() {
    if (!HaveUnit()) {
      redraw_ = false;
      return;
    }
    const int16_t before = static_cast<int16_t>(unit_);
    gHqMenuUnit = -1;
    const int16_t formation = HqMenu(static_cast<int16_t>(gUnit[unit_].formation));
    LayoutScreenPanes(1);
    gSelectedFormation = formation;
    const int16_t picked = TopCarrier(gHqMenuUnit >= 0 ? gHqMenuUnit : before);
    if (InUnitRange(picked)) {
      unit_ = picked;
      RememberUndoState(unit_);
      ReachableHexes(static_cast<int16_t>(unit_));
      CentreOnUnit(unit_);
    }
    gSelectedFormation = formation;
  }

  void Replay() {
    Notice("Replay last player's Turn? (Y/N)");
    const int key = WaitForKeyLowered();
    WipeMessageBar();
    // Only 'n' or a missing recording cancels; any other key starts the replay.
    if (key == 'n' || !ReplayReady()) {
      redraw_ = false;
      return;
    }
    ClearHexMarks();
    const ReplayResult result = ReplayOtherSide(side_);
    if (result == REPLAY_NOT_STARTED) {
      redraw_ = false;
      return;
    }
    if (result == REPLAY_STOPPED_EARLY) {
      Notice("The recorded turn could not be played to its end.");
      MessagePause();
    }
  }

  // Only 'y' ends the turn. In an email game the phase is set to the other side's turn before
  // AutoSave, so the saved game carries it.
  void EndTurn() {
    if (gPane[kMessageBar]) {
      if (gScreenWidth == 640) ClearPaneToBackground(kMessageBar, 0, 0);
      VfxWipePane(gPane[kMessageBar], 0);
    }
    Notice("Do you want to end your turn now? Y/N");
    const int key = WaitForKeyLowered();
    WipeMessageBar();
    PumpAndPresent();
    if (key != 'y') return;
    if (IsEmailGame()) gScenario.phase = side_ == 0 ? PHASE_TURN_SIDE1 : PHASE_TURN_SIDE0;
    AutoSave(static_cast<int16_t>(side_));
    gTurnEnded = 1;
    done_ = true;
    gOrdersDone = 1;
  }

  // In an email game the phase stays this side's turn, so the turn can be finished later.
  // Otherwise the turn is set to 99 and the game returns to the menu. gTurnEnded is 0 here, unlike
  // in EndTurn.
  void EndGame() {
    const bool email = IsEmailGame();
    SetMessageInk(11);
    Notice("%s", email ? "SAVE this turn now and finish it later? Y/N "
                       : "Do you really want to end the game  Y/N ");
    if (WaitForKeyLowered() != 'y') return;
    if (email) {
      // The reminder replaces the question; printed over it, the two were unreadable.
      WipeMessageBar();
      SetMessageInk(14);
      PrintAt(16, 8,
              "REMEMBER! - this is NOT YET a finished PBEM turn so DO NOT send it to your PBEM "
              "Opponent");
      PrintAt(
          16, 17,
          "UNTIL you have come back and COMPLETED it with the end turn button (>>)");
      PumpAndPresent();
      Delay(2000);
      SetMessageInk(11);
      PrintAt(16, 27, "(press any key to continue..)");
      PumpAndPresent();
      WaitForKeyLowered();
      gScenario.phase = side_ == 0 ? PHASE_TURN_SIDE0 : PHASE_TURN_SIDE1;
    }
    SetMessageInk(11);
    gQuitToMenu = 0;
    if (!email) {
      // A battle that could not be kept stays on the map, where SAVE can
      // still keep it, unless he leaves it knowing so.
      if (!KeepWhereThePlayerLeaves()) {
        SetMessageInk(11);
        // Only 'y' leaves a battle that could not be kept; any other key returns to the map.
        Notice("%s", kLeaveUnkeptQuestion);
        const bool leave = WaitForKeyLowered() == 'y';
        WipeMessageBar();
        if (!leave) return;
      }
      gScenario.turn = 99;
      gQuitToMenu = 1;
    }
    gTurnEnded = 0;
    done_ = true;
    gOrdersDone = 1;
  }

  // Turns the current unit to face hex (x, y): the hull for a gun or a unit
  // that can move, the turret for all but infantry.
  void FaceHex(int x, int y, bool atEnemy) {
    UnitRecord& u = gUnit[unit_];
    MapObject& o = gLoc[unit_];
    // A class-0 unit with no turret picture is not turned at all.
    if (u.unitClass == 0 && o.turretIcon < 0) return;
    const int16_t d = static_cast<int16_t>(HexDirection(o.x, o.y, x, y));
    const int16_t b = HexBearing(o.x, o.y, static_cast<int16_t>(x), static_cast<int16_t>(y));
    const int category = Category(unit_);
    if (atEnemy) {
      o.facing = d;
      if (category != 4) o.turretFacing = d;
      // Toward an enemy the hull bearing follows only for an unmotorised or class-0 unit, while
      // the turret bearing always follows.
      if (u.motorised == 0 || u.unitClass == 0) u.hullBearing = b;
      u.turretBearing = b;
    } else {
      if (category == 3 || u.speed > 0) {
        o.facing = d;
        u.hullBearing = b;
      }
      if (category != 4) {
        o.turretFacing = d;
        u.turretBearing = b;
      }
    }
    RecordEvent(REC_OBJECT, {unit_});
    UpdateSpotting(unit_, SPOT_REFRESH, 1);
    ShadeHexesOutsideView(unit_);
  }

  // A click on the current unit's own hex opens its detail screen. An empty hex, a friendly unit,
  // or a click that picked no unit turns the unit toward the hex. An enemy turns it to face the
  // enemy, and with line of sight the range and estimated hit chance are shown.
  void RightClick() {
    if (!RightClickMapHex(side_)) return;
    redraw_ = true;
    RebuildHexUnitCount(side_);
    const int all = CountAllUnitsAtHex(gCursorX, gCursorY);
    const int shown = CountUnitsAtHex(gCursorX, gCursorY);
    // A hex with no units of any side clears gSelectedUnit.
    if (all == 0) gSelectedUnit = -1;
    if (!HaveUnit()) return;
    if (gCursorX == gLoc[unit_].x && gCursorY == gLoc[unit_].y) {
      DetailScreen();
      return;
    }
    const int picked = gSelectedUnit;
    // A hex that shows units while the click picked none of them turns the
    // unit as an empty hex would.
    if (shown == 0 || picked < 0 || gUnit[picked].side == side_) {
      FaceHex(gCursorX, gCursorY, false);
      return;
    }
    if (gLoc[picked].side == gCurrentSide) return;
    FaceHex(gLoc[picked].x, gLoc[picked].y, true);
    if (gLosList[unit_][picked]) {
      UnitInfoPanel(picked, 1);
      const int range = UnitRange(unit_, picked);
      // gHitEstimate is set only around this HitChance call; a negative chance is shown as 0.
      gHitEstimate = 1;
      int chance = HitChance(unit_, gUnit[unit_].weaponSlot[0], picked, range, 0);
      gHitEstimate = 0;
      if (chance < 0) chance = 0;
      gCurrentPane = kMessageBar;
      PrintAt(200, 2, "RANGE: %u", static_cast<unsigned>(range));
      PrintAt(200, 12, "HIT CHANCE: %d%%", chance);
      PumpAndPresent();
    }
    UnitQuickInfo(picked);
  }

  // A mini-map click wins. A map click on an empty hex clears the selection. A friendly unit that
  // is routed or better becomes the current unit. A click with no unit moves a ready unit, or a
  // pinned unit whose class has a move kind. An enemy is fired at.
  void LeftClick() {
    if (MiniMapClick(side_, 1)) {
      gMouseLeft = 0;
      redraw_ = true;
      return;
    }
    if (!ClickMapHex()) return;
    redraw_ = true;
    RebuildHexUnitCount(side_);
    if (OnPlayableMap(gCursorX, gCursorY) && gHexUnitCount[gCursorX][gCursorY] == 0)
      gSelectedUnit = -1;
    const int picked = gSelectedUnit;
    if (!HaveUnit()) {
      if (InUnitRange(picked) && gUnit[picked].side == side_ &&
          gUnit[picked].status <= STATUS_ROUTED) {
        Select(picked);
        gHqMenuUnit = static_cast<int16_t>(picked);
      }
      return;
    }
    const UnitRecord& u = gUnit[unit_];
    if (picked == unit_) {
      // A click on the current unit shows its reachable hexes again, but only when pinned or
      // better and with the move-radius preference set to 1.
      if (u.status <= STATUS_PINNED && gPref[PREF_MOVE_RADIUS] == 1)
        ReachableHexes(static_cast<int16_t>(unit_));
      return;
    }
    if (InUnitRange(picked) && gUnit[picked].side == side_ &&
        gUnit[picked].status <= STATUS_ROUTED) {
      Select(picked);
      gHqMenuUnit = static_cast<int16_t>(picked);
      return;
    }
    if (picked < 0) {
      if (u.status == STATUS_READY ||
          (u.status == STATUS_PINNED && gClassMoveKind[u.unitClass] != 0))
        MoveOrder(gCursorX, gCursorY);
      return;
    }
    if (InUnitRange(picked) && gLoc[picked].side != gLoc[unit_].side) FireAtClicked(picked);
  }

  // Returns the number of steps taken. Nothing moves when the unit has used more than 199 moves,
  // in formation mode (which moves the whole formation and returns 0), or when no path is found to
  // a target two or more hexes away.
  int MoveOrder(int tx, int ty) {
    if (!HaveUnit()) return 0;
    UnitRecord& u = gUnit[unit_];
    if (u.movesUsed > 199) return 0;
    if (gFormationMode) {
      gSelectedFormation = static_cast<int16_t>(u.formation);
      PlayUnitMoveSound(unit_);
      MoveFormationTo(u.formation, tx, ty);
      return 0;
    }
    if (u.movesUsed == 0 && u.status <= STATUS_PINNED) u.lastMoveDir = 9;
    ClearMessagePane();
    UnitInfoPanel(unit_, 1);
    DrawBattleHeader();
    PumpAndPresent();
    gCombatOccurred = 0;
    RebuildHexUnitCount(side_);
    const int16_t fx = gLoc[unit_].x, fy = gLoc[unit_].y;
    int n = FindPath(static_cast<int16_t>(unit_), kPathBudget, fx, fy, static_cast<int16_t>(tx),
                     static_cast<int16_t>(ty));
    const int d = HexDistance(fx, fy, static_cast<int16_t>(tx), static_cast<int16_t>(ty));
    if (n <= 0 && d >= 2) return 0;
    RememberUndoState(unit_);
    gMoveSteps = 0;
    const int mover = unit_;
    for (;;) {
      int sx = tx, sy = ty;
      // A target next to the unit is stepped to directly. Farther ones take gPath from index n−1
      // down: with n = 3 the steps are gPath[2], gPath[1], then gPath[0].
      if (d > 1) {
        if (n <= 0 || n > kPathMaxSteps) break;
        sx = gPath[n - 1].x;
        sy = gPath[n - 1].y;
      }
      uint8_t r = MoveUnitStep(sx, sy, mover, 2, 1, 0, 0);
      --n;
      if (r == 1) {
        ++gMoveSteps;
        if (gMoveSteps == 1) PlayUnitMoveSound(mover);
      }
      // The move stops once the mover boards a carrier, which becomes the current unit, or once it
      // leaves play, when the next unit of the side is selected.
      if (gUnit[mover].carriedBy >= 0) {
        Select(TopCarrier(static_cast<int16_t>(mover)));
        r = 0;
      } else if (!gUnit[mover].inUse) {
        const int16_t next = NextUnitOfSide(side_, static_cast<int16_t>(mover), false);
        if (next >= 0) Select(next);
        r = 0;
      }
      if (unit_ >= 0 && gUnit[unit_].status < STATUS_DESTROYED)
        KeepHexInView(gLoc[unit_].x, gLoc[unit_].y);
      redraw_ = true;
      if (gCombatOccurred) r = 0;
      // The loop also ends on a failed step, on combat, and on reaching the target.
      if (r != 1 || (gLoc[mover].x == tx && gLoc[mover].y == ty)) break;
    }
    const UnitRecord& m = gUnit[mover];
    const int category = gClassCategory[m.unitClass];
    if ((category == 4 || category == 5 || m.unitClass == kAssaultBoatClass) && m.carriedBy >= 0)
      PlaySoundEffect(1);
    const int cx = gLoc[mover].x;
    // A unit that is retreating or worse, on the map, not carried, and standing in one of the two
    // edge columns is removed. With gMaxX 50 these are columns 0, 1, 48 and 49.
    if (m.inUse && m.carriedBy < 0 && !m.offMap && cx >= 0 && (cx <= 1 || cx >= gMaxX - 2) &&
        m.status >= STATUS_RETREATING) {
      RemoveObject(static_cast<int16_t>(mover));
      gUnit[mover].offMap = 1;
      WipeMessageBar();
      gCurrentPane = kMessageBar;
      PrintAt(18, 4, "%.15s EXITS MAP", UnitName(mover).text);
      PumpAndPresent();
      MessagePause();
    }
    if (gPref[PREF_MOVE_RADIUS] == 1 && unit_ >= 0) ReachableHexes(static_cast<int16_t>(unit_));
    return gMoveSteps;
  }

  // A class-0 unit is not turned. best is the largest shot count among weapons with a positive hit
  // chance, and the unit fires only with line of sight and at least one such weapon.
  void FireAtClicked(int enemy) {
    UnitRecord& u = gUnit[unit_];
    const int o = u.order;
    if (u.unitClass != 0) {
      MapObject& m = gLoc[unit_];
      const int16_t d = static_cast<int16_t>(HexDirection(m.x, m.y, gLoc[enemy].x, gLoc[enemy].y));
      const int16_t b = HexBearing(m.x, m.y, gLoc[enemy].x, gLoc[enemy].y);
      const int category = Category(unit_);
      if (u.speed > 0 || category == 3) {
        m.facing = d;
        u.hullBearing = b;
      }
      if (category != 4) m.turretFacing = d;
      u.turretBearing = b;
      RecordEvent(REC_OBJECT, {unit_});
    }
    UpdateSpotting(unit_, SPOT_REFRESH, 1);
    const int range = UnitRange(unit_, enemy);
    int best = 0;
    for (int w = 0; w < 4; ++w) {
      const int shots = ShotsAvailable(unit_, w, 0);
      if (shots <= best) continue;
      // The full hit chance, with its own draws: the shot that follows
      // draws on from where the rules leave the numbers.
      if (HitChance(unit_, u.weaponSlot[w], enemy, range, w) > 0) best = shots;
    }
    const bool sees = gLosList[unit_][enemy] != 0;
    if (sees && best > 0) {
      if (o != enemy) {
        u.order = static_cast<int16_t>(enemy);
        u.targetFireCount = 0;
        // A new target resets the fire count and widens the range limit to range+1, capped at 255:
        // range 30 with a limit of 20 gives 31.
        if (range > u.fireRangeLimit)
          u.fireRangeLimit = static_cast<uint8_t>(range + 1 > 255 ? 255 : range + 1);
      }
      FireAtTarget(unit_, -1);
      if (gFiredThisAction) UpdateSpotting(unit_, SPOT_FIRED, 0);
    }
    ReachableHexes(static_cast<int16_t>(unit_));
  }

  // A unit that is worse than routed and not carried hands over to the next unit. When
  // FindNextUnit returns the same unit, the screen has no units. A redraw is asked for whenever
  // the current unit is out of action, even if noUnits_ was already set.
  void OutOfActionCheck() {
    if (unit_ < 0) return;
    if (gUnit[unit_].status <= STATUS_ROUTED || gUnit[unit_].carriedBy >= 0) return;
    if (!noUnits_) {
      ClearHexMarks();
      const int next = FindNextUnit(unit_, side_, 0);
      if (next == unit_) {
        // No other unit of the side can act.
        unit_ = -1;
        noUnits_ = true;
      } else {
        Select(next);
        UnitInfoPanel(unit_, 1);
        CentreOnUnit(unit_);
        CentreViewOn(gCursorX, gCursorY, 0, side_);
      }
    }
    redraw_ = true;
    scrolled_ = false;
  }

  // side_ is fixed for the screen's life. unit_ is -1 with no unit. firstPass_ marks the first
  // rebuild. drawOnly_ skips spotting. commandGiven_ comes from the previous pass's input.
  int side_;
  int unit_ = -1;
  bool redraw_ = true;
  bool scrolled_ = false;
  bool firstPass_ = true;
  bool drawOnly_ = false;
  bool noUnits_ = false;
  bool done_ = false;
  bool commandGiven_ = false;
};

}  // namespace

// Any side other than 0 or 1 does nothing.
void OrdersPhase(int side) {
  if (side != 0 && side != 1) return;
  OrdersScreen screen(side);
  screen.Open();
  screen.Run();
  screen.Close();
}

// Draws one frame of the orders screen for a side without running the loop, then closes the menu
// so none of its buttons stays active.
void DrawOrdersScreen(int side, int unit) {
  if (side != 0 && side != 1) return;
  OrdersScreen screen(side);
  gCurrentSide = static_cast<int16_t>(side);
  screen.SetUnit(InUnitRange(unit) ? unit : -1);
  screen.DrawOnly();
  screen.Rebuild();
  CloseMenu(&gOrdersMenu);
  ClearActiveMenus();
}

// If the computer plays the phase side and not the other, the person sees the other side: with the
// computer on side 1, side 0 is drawn. gCurrentSide is restored because DrawOrdersScreen changes
// it.
void RedrawBattleScreen() {
  const int16_t phaseSide = gCurrentSide;
  if (phaseSide != 0 && phaseSide != 1) return;
  // The person at the screen sees the battle as the side they play, also
  // while the computer plays the other side's phase.
  int view = phaseSide;
  if (ComputerPlaysSide(phaseSide) && !ComputerPlaysSide(1 - phaseSide)) view = 1 - phaseSide;
  DrawOrdersScreen(view, -1);
  gCurrentSide = phaseSide;
}

// Moves a unit with a temporary screen for its side. The global formation mode still applies, and
// then the return is 0.
int MoveUnitAlongPath(int unit, int x, int y) {
  if (!InUnitRange(unit)) return 0;
  OrdersScreen screen(gUnit[unit].side);
  screen.SetUnit(unit);
  return screen.MoveTo(x, y);
}
