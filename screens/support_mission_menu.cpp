/*
 * Runs the support mission screen, in which a firing unit picks a target hex (mode 0) or a
 * spotting unit plans artillery, spotter-plane and air-transport missions for other units (any
 * other mode). SupportMissionMenu checks the unit and then calls Open, Run and Close on one state
 * object, in that order. Open records each unit's target, Run calls Pass until leave_ is set, and
 * Close puts the cursor, panes and view back and returns the result. Each Pass polls the buttons,
 * hands a button to Act (unit rows go to UnitButton) or a map click to MapClick, and calls Draw
 * only when redraw_ is set. The screen works on shared globals: gUnit's orders and targets, the
 * cursor, the air zones and the two planning turns.
 */
#include "screens/support_mission_menu.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "battle/air_planning.h"
#include "battle/bombardment.h"
#include "battle/line_of_sight.h"
#include "battle/weapon_choice.h"
#include "platform/sal.h"
#include "platform/vfx.h"
#include "runtime/resources.h"
#include "runtime/settings.h"
#include "screens/battle_header.h"
#include "screens/fire_mission_list.h"
#include "screens/hover_help.h"
#include "screens/kept_input.h"
#include "screens/sight_shading.h"
#include "screens/unit_cursor.h"
#include "screens/unit_detail_screen.h"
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
#include "world/hexgeom.h"
#include "world/map_data.h"
#include "world/map_markers.h"
#include "world/map_objects.h"
#include "world/scenario.h"
#include "world/units.h"

// Planned turns for missions set before the first turn: the entry turn (1 to kLastPlannedTurn)
// serves the classes ArrivesOnEntryTurn names, and the bombardment turn (0 to kLastPlannedTurn)
// serves every other class.
int16_t gEntryTurn = 1;
int16_t gBombardTurn = 0;

namespace {

// Ids of the screen's own buttons. Unit rows use 1000 to 7999, whose thousands digit picks the
// action (see UnitButton), so none of these may fall in that range.
enum : int {
  kZoomIn = 2,
  kZoomOut = 3,
  kFindUnit = 4,
  kZonesShown = 5,
  kZonesHidden = 6,
  kPriorityTarget = 7,
  kSwitchView = 77,
  kBlastRadius = 88,
  kClearDark = 499,
  kLaterTurn = 9000,
  kEarlierTurn = 9001,
};

constexpr int kMapPane = 0;
constexpr int kRightPanel = 1;
constexpr int kMessageBar = 3;
constexpr int kTitleBar = 4;
constexpr int kWholeScreen = 5;
// Zoom accepts levels 0 to kMaxZoom only.
constexpr int kMaxZoom = 5;
// The panel takes this much of the map's width in spotter mode.
constexpr int kPanelGrowth = 200;
constexpr int kArrowCursor = 0;
constexpr int kGunsightCursor = 1;
constexpr int kTextFrame = 20;  // menubut1.shp
// Upper bound of both planned turns; it also keeps the planned countdown 6 * turn within a byte (6
// * 42 = 252).
constexpr int kLastPlannedTurn = 42;
constexpr const char* kClearLabel = "Clear dark hexes";
constexpr int kClearLabelX = 115;
constexpr int kLabelGap = 4;
// A hex beyond line of sight and attack range reads 99 or more.
constexpr int kInReach = 98;

enum class View { kBombard, kSpotters, kAirborne };

// Classes whose pre-planned missions arrive on the entry turn: gliders,
// light aircraft, transports and the off-map minelet batteries.
bool ArrivesOnEntryTurn(uint8_t c) { return c == 47 || c == 50 || c == 60 || c == 61 || c == 210 || c == 211; }
// Observers, spotter aircraft and light helicopters shift fire faster.
bool QuickSpotter(uint8_t c) { return c == 50 || c == 57 || c == 63 || c == 204 || c == 229 || c == 243; }

// Air zones are numbered 0 to 7 and arithmetic on them wraps modulo 8.
bool IsZone(int z) { return z >= 0 && z < 8; }
// The zone opposite z when the two lie on or next to each other.
int16_t AwayFrom(int moved, int other) {
  // Example: an entry moved to zone 2 with the exit at 3 gives a gap of 1, so the exit goes to 6;
  // with the exit at 5 the gap is 3 and the exit stays at 5.
  const int gap = WrapValue(other - moved, 8);
  if (gap == 0 || gap == 1 || gap == 7) return static_cast<int16_t>(WrapValue(moved + 4, 8));
  return static_cast<int16_t>(other);
}

// A frame beyond the loaded shape's frame count, or any frame when no shape is loaded, falls back
// to frame 0.
void AddShape(int id, int x, int y, int frame, int key) {
  const int frames = gScreenShape ? VfxShapeFrameCount(gScreenShape) : 0;
  AddShapeButtonKeyText(&gSupportMenu, id, x, y, gScreenShape, frame < frames ? frame : 0, key, "%s", "");
}

void AddCaptioned(int id, int x, int y, const char* caption) {
  AddShapeButtonText(&gSupportMenu, id, x, y, gMenuButtonShapes[0], kTextFrame, "%s", caption);
}

// Holds the state of one visit to the screen. The current hex (currentX_, currentY_) is where a
// mission is given, the selected unit is the one a map click gives this unit as spotter, and a
// shifted unit is one whose mission is being moved by a click.
class SupportMissionMenuState {
 public:
  SupportMissionMenuState(int unit, bool spotterMode) : unit_(unit), spotterMode_(spotterMode) {}

  // Open must run first: it records every unit's target, which GiveMission later compares against,
  // and clears the per-unit cancel marks. Units of class 50 whose rate of fire is 0 get 9.
  void Open() {
    for (int u = 0; u < kMaxUnits; ++u) {
      rememberedX_[u] = gUnit[u].targetX;
      rememberedY_[u] = gUnit[u].targetY;
      cancelled_[u] = false;
      if (gUnit[u].inUse && gUnit[u].unitClass == 50 && gUnit[u].rateOfFire == 0) gUnit[u].rateOfFire = 9;
    }
    side_ = gLoc[unit_].side;
    gTextFixedWidth = 0;
    ClearActiveMenus();
    SetMouseCursor(kGunsightCursor);
    gOrderUnit = static_cast<int16_t>(unit_);
    // The firing unit is the one whose spotter a click sets. In spotter
    // mode none is until a unit button is used: a click must not touch a
    // unit the player never picked.
    if (!spotterMode_) {
      gHexRangeCheck = 1;
      selected_ = unit_;
    }
    gTargetingCursor = 1;
    ClearHelpTexts();
    if (spotterMode_) WidePanel();
    const UnitRecord& r = gUnit[unit_];
    currentX_ = r.targetX;
    currentY_ = r.targetY;
    // A target past the map's edge, or one whose coordinates are both below 1, such as (0,0),
    // counts as none. The cursor is then hidden and the view centres on the unit itself.
    if (r.targetX >= gMaxX || r.targetY >= gMaxY || (r.targetX < 1 && r.targetY < 1)) {
      gCursorHidden = 1;
      CentreViewOn(gLoc[unit_].x, gLoc[unit_].y, 0, side_);
    } else {
      gCursorX = r.targetX;
      gCursorY = r.targetY;
      CentreViewOn(gCursorX, gCursorY, 0, side_);
      gCursorHidden = 0;
    }
    ShadeHexesOutsideView(unit_);
  }

  void Run() {
    while (!leave_) Pass();
  }

  // The leftover key and button state is cleared so that nothing leaks into the orders screen. In
  // spotter mode the normal pane layout returns and the view centres on the last current hex.
  int16_t Close() {
    gPendingKey = 0;
    ResetMouseButtons();
    ClearHexMarks();
    WipeScreen(0);
    gTargetingCursor = 0;
    SetMouseCursor(kArrowCursor);
    CloseMenu(&gSupportMenu);
    ClearActiveMenus();
    gCursorHidden = 0;
    gHexRangeCheck = 1;
    if (spotterMode_) {
      LayoutPanesWithWidePanel(0);
      SetZoomLevel(gZoom);
      CentreViewOn(currentX_, currentY_, 0, gCurrentSide);
    }
    HideTargetMarkers();
    return result_;
  }

 private:
  // The zoom is set again after every layout change, as Close does too.
  static void WidePanel() {
    LayoutPanesWithWidePanel(kPanelGrowth);
    SetZoomLevel(gZoom);
  }

  bool BeforeFirstTurn() const { return gScenario.turn < 1; }
  bool AirView() const { return view_ != View::kBombard; }

  // Where a label of the panel starts: at x, unless it would run past the
  // panel's right edge; then it ends at that edge.
  static int LabelLeft(int x, const char* text) {
    // Trailing blanks are dropped before measuring, so "Blast Radius On/Off " is not pushed left
    // for its space. A text of blanks only is erased whole, because npos + 1 is 0.
    std::string ink(text);
    ink.erase(ink.find_last_not_of(' ') + 1);
    const int right = gPaneRect[kRightPanel][2] - gPaneRect[kRightPanel][0];
    const int width = TextWidth(ink.c_str());
    // Example: with a panel 300 wide, x = 210 and a text 120 wide, 330 runs past 300, so the label
    // starts at 180. A text wider than the panel starts at 0.
    return x + width <= right ? x : std::max(0, right - width);
  }

  static void Label(int x, int y, const char* text) {
    gCurrentPane = kRightPanel;
    PrintAt(LabelLeft(x, text), y, "%s", text);
  }

  // Rebuilds the whole screen. The menu is activated and newbut.shp loaded before any AddShape
  // call, because AddShape reads frames from gScreenShape. Firing mode gets only zoom and exit
  // buttons, while spotter mode gets the full panel and mission list.
  void Draw() {
    ClearActiveMenus();
    ActivateMenu(&gSupportMenu);
    LoadScreenShape("newbut.shp");
    SetTitleBarPane(gLayoutRect[kTitleBar][0], gLayoutRect[kTitleBar][1], gLayoutRect[kTitleBar][2],
                    gLayoutRect[kTitleBar][3]);
    // The whole screen is cleared to a background only at width 640: colour 1 in spotter mode, 12
    // otherwise.
    if (gScreenWidth == 640) ClearPaneToBackground(kWholeScreen, spotterMode_ ? 1 : 12, 0);
    gTextBackground = -1;
    SetFont(gTqFont4);

    const UnitRecord& r = gUnit[unit_];
    WipePaneRecorded(kMessageBar, 0);
    gCurrentPane = kMessageBar;
    SetMessageInk(13);
    PrintAt(16, 6, spotterMode_ ? "Spotting unit is %s%d> %.15s" : "Firing unit is %s%d> %.15s",
            FormationLetter(static_cast<int16_t>(r.formation)), r.member, r.name);

    WipePaneRecorded(kRightPanel, 0);
    gCurrentPane = kRightPanel;
    SetMessageInk(10);
    // The page's rows set their help texts anew at every draw.
    ClearHelpTexts();
    ReopenMenu(&gSupportMenu, 14, 395, -1, "");
    // The panel holds the mini-map: drawn before the air zone markers that
    // sit on its border.
    DrawMiniMap(gCurrentSide, 0);
    if (spotterMode_) {
      Label(228, 2, view_ == View::kBombard ? "BOMBARD" : view_ == View::kAirborne ? "AIRBORNE" : "SPOTTERS");
      AddButtons();
      DrawList();
      RedrawMap(0, gCurrentSide);
    } else {
      AddShape(kZoomIn, 6, 4, 300, '+');
      AddShape(kZoomOut, 38, 4, 305, '-');
      AddShape(kEscapeId, 70, 4, 485, 'x');
      RedrawMap(0, gCurrentSide);
    }
    DrawShiftReach();
    DrawBattleHeader();
    PresentScreen();
    redraw_ = false;
  }

  // Before the first turn the blast radius control is left out, and the priority target and turn
  // stepping controls appear instead. The switch button then sits at y 340 instead of 380.
  void AddButtons() {
    const bool before = BeforeFirstTurn();
    AddShape(kZoomIn, 14, 401, 300, '+');
    AddShape(kZoomOut, 46, 401, 305, '-');
    AddShape(kFindUnit, 78, 401, 455, 'f');
    AddShape(kEscapeId, 110, 401, 485, 'x');
    if (!before) {
      Label(210, 325, "Blast Radius On/Off ");
      AddCaptioned(kBlastRadius, 225, 340, "Blast Radius");
      SetHelpText(kBlastRadius, "%s", "Blast Radius displayed on Map during game-- ON or OFF ");
    }
    Label(12, 365, "Air Entry and Exit");
    if (zonesShown_) {
      AddCaptioned(kZonesShown, 20, 380, "Displayed");
      SetHelpText(kZonesShown, "%s", "Air entry and exit are displayed, press to hide");
    } else {
      AddCaptioned(kZonesHidden, 20, 380, "Hidden");
      SetHelpText(kZonesHidden, "%s", "Air entry and exit are hidden, press to display");
    }
    const int switchY = before ? 340 : 380;
    Label(234, switchY - 15, "Switch to:");
    // Indexed by view_ (kBombard 0, kSpotters 1, kAirborne 2), each caption names the view the
    // press leads to, following the cycle in Act.
    static const char* const kNext[] = {"Spotters", "Airborne", "Artillery"};
    static const char* const kNextHelp[] = {"Display observation plane missions",
                                            "Display air transportation missions",
                                            "Display air strike and artillery missions"};
    const int v = static_cast<int>(view_);
    AddCaptioned(kSwitchView, 225, switchY, kNext[v]);
    SetHelpText(kSwitchView, "%s", kNextHelp[v]);
    if (before) {
      char priority[40];
      std::snprintf(priority, sizeof priority, "Priority tgt hex (%d)", PriorityTargetAllowance(side_));
      // It shares its line with "Air Entry and Exit" and "Clear dark
      // hexes"; kept inside the panel it may reach back over the second:
      // then it stands a line higher, under the switch button.
      const int clearRight = kClearLabelX + TextWidth(kClearLabel);
      // Example: if the priority label would start before the end of "Clear dark hexes" (x 115
      // plus its width) plus a 4-pixel gap, it moves up one font height.
      const int y = LabelLeft(212, priority) < clearRight + kLabelGap ? 365 - FontHeight(gFont) : 365;
      Label(212, y, priority);
      AddCaptioned(kPriorityTarget, 225, 380, "Target");
      SetHelpText(kPriorityTarget, "%s", "Toggle to make hex a priority target on/off");
      // The widened panel reaches in under the title bar: the line starts
      // below it.
      const int turnY = std::max(15, gPaneRect[kTitleBar][3] - gPaneRect[kRightPanel][1]);
      gCurrentPane = kRightPanel;
      if (AirView()) {
        PrintAt(122, turnY, "Entry Turn: %d", gEntryTurn);
      } else {
        PrintAt(122, turnY, "Bombardment Turn: %d", gBombardTurn);
      }
      AddShape(kLaterTurn, 141, 401, 926, '+');
      AddShape(kEarlierTurn, 171, 401, 931, '-');
      if (AirView()) {
        SetHelpText(kLaterTurn, "Arrival turn is %d, press to increase", gEntryTurn);
        SetHelpText(kEarlierTurn, "Arrival turn is %d, press to decrease", gEntryTurn);
      } else {
        SetHelpText(kLaterTurn, "Artillery Bombardment turn is %d, press to increase", gBombardTurn);
        SetHelpText(kEarlierTurn, "Artillery Bombardment turn is %d, press to decrease", gBombardTurn);
      }
    }
    Label(kClearLabelX, 365, kClearLabel);
    AddCaptioned(kClearDark, 122, 380, "Clear");
    SetHelpText(kClearDark, "%s", "Clear dark hexes");
  }

  // Each planning routine draws a page of rows from pageStart_ and returns how many it drew. Zero
  // rows shows the view's "none" message instead.
  void DrawList() {
    gCurrentPane = kRightPanel;
    const auto unit = static_cast<int16_t>(unit_);
    const auto shifting = static_cast<int16_t>(shifting_);
    const auto page = static_cast<int16_t>(pageStart_);
    int16_t rows = 0;
    const char* none = "";
    switch (view_) {
      case View::kBombard:
        rows = FireMissionUnitList(unit, zonesShown_, shifting, page);
        none = "NO ARTILLERY UNITS AVAILABLE!";
        break;
      case View::kAirborne:
        rows = PlanLandingZone(unit, zonesShown_, shifting, page);
        none = "NO AIR TRANSPORT UNITS AVAILABLE!";
        break;
      case View::kSpotters:
        rows = PlanObservationArea(unit, zonesShown_, shifting, page);
        none = "NO SPOTTER PLANES AVAILABLE!";
        break;
    }
    if (rows == 0) {
      gCurrentPane = kRightPanel;
      SetMessageInk(10);
      PrintAt(60, 50, "%s", none);
    }
  }

  // The area a shifted mission may move to: two hexes round the current hex.
  void DrawShiftReach() const {
    // Drawn only while a shift is in progress and the map pane exists.
    if (shifting_ < 0 || !gPane[kMapPane]) return;
    DrawHexCircle(kMapPane, currentX_, currentY_, 2, 15);
  }

  void SetStandingHelp() {
    SetHelpText(kZoomIn, "%s", "Zoom the Map\n");
    SetHelpText(kZoomOut, "%s", "Unzoom the Map\n");
    if (spotterMode_) {
      SetHelpText(kFindUnit, "%s", "Go to the Current/Spotter Unit\n");
      SetHelpText(kEscapeId, "%s", "Exit Bombard Menu - Return to Orders Menu\n");
    } else {
      SetHelpText(kEscapeId, "%s", "Exit - Return to Orders Menu");
    }
  }

  // A step past 0 or kMaxZoom keeps the zoom level but still recentres on the cursor.
  void Zoom(int step) {
    const int level = gZoom + step;
    if (level >= 0 && level <= kMaxZoom) SetZoomLevel(level);
    CentreViewOn(gCursorX, gCursorY, 0, side_);
  }

  // A line in the message bar for a second.
  static void Tell(const char* text) {
    WipePaneRecorded(kMessageBar, 12);
    gCurrentPane = kMessageBar;
    gTextBackground = -1;
    SetMessageInk(11);
    PrintAt(20, 4, "%s", text);
    PumpAndPresentPane(kMessageBar);
    // The screen waits here for the whole second.
    Delay(1000);
  }

  // A mission refused because the unit's guns do not reach the hex.
  static void TellOutOfReach(int u) {
    char text[48];
    std::snprintf(text, sizeof text, "%.15s Can not target this hex", gUnit[u].name);
    Tell(text);
  }

  void ToggleBlastCircles() {
    gShowBlastCircles = gShowBlastCircles ? 0 : 1;
    Tell(gShowBlastCircles ? "Blast Circle Display is ON" : "Blast Circle Display is OFF");
  }

  // Row and column 0 and the last row and column (gMaxX, gMaxY) are not target hexes.
  static bool OnMapHex(int x, int y) { return x >= 1 && x <= gMaxX - 1 && y >= 1 && y <= gMaxY - 1; }

  void MoveCurrentTo(int x, int y) {
    currentX_ = x;
    currentY_ = y;
    gCursorX = static_cast<int16_t>(x);
    gCursorY = static_cast<int16_t>(y);
    gCursorHidden = 0;
    KeepCursorInView();
  }

  // Sets the target of the screen's own unit (unit_), not of the selected unit. The coordinates
  // are stored as bytes.
  void SetSpotterTarget(int x, int y) {
    gUnit[unit_].targetX = static_cast<uint8_t>(x);
    gUnit[unit_].targetY = static_cast<uint8_t>(y);
  }

  static bool TargetSet(const UnitRecord& r) { return r.targetX > 0 && r.targetY > 0; }

  // Gives unit u the order at the current hex, with unit_ as its spotter. A bombardment also takes
  // the two air zones chosen on the screen.
  void GiveMission(int u, int16_t order) {
    // Without a target hex an off-map battery or an aircraft would fire at
    // the map's corner.
    if (!OnMapHex(currentX_, currentY_)) {
      Tell("Choose a target hex on the map first");
      return;
    }
    UnitRecord& r = gUnit[u];
    r.order = order;
    if (order == ORDER_BOMBARD) {
      r.airEntry = static_cast<uint8_t>(gAirEntryZone);
      r.airExit = static_cast<uint8_t>(gAirExitZone);
    }
    // A mission laid again on the hex it already aimed at comes in sooner.
    const int same = gCursorX == rememberedX_[u] && gCursorY == rememberedY_[u] && !cancelled_[u] ? 1 : 0;
    r.missionCountdown = static_cast<uint8_t>(FireMissionDelay(u, unit_, same) & 0xff);
    r.targetX = static_cast<uint8_t>(currentX_);
    r.targetY = static_cast<uint8_t>(currentY_);
    r.spotter = static_cast<int16_t>(unit_);
    if (BeforeFirstTurn()) {
      const int turn = ArrivesOnEntryTurn(r.unitClass) ? gEntryTurn : gBombardTurn;
      // Before the first turn the delay is replaced by six per planned turn; for example,
      // bombardment turn 3 gives 18. targetFireCount 1 marks such a pre-planned mission.
      r.missionCountdown = static_cast<uint8_t>(6 * turn);
      r.targetFireCount = 1;
    } else {
      r.targetFireCount = 0;
    }
  }

  // Marks are set only after the first turn begins. A mission whose targetFireCount is not zero
  // (pre-planned) keeps its target hex after cancelling.
  void Cancel(int u) {
    UnitRecord& r = gUnit[u];
    r.order = ORDER_NONE;
    if (!BeforeFirstTurn()) cancelled_[u] = true;
    if (r.targetFireCount == 0) {
      r.targetX = r.targetY = 0;
      rememberedX_[u] = rememberedY_[u] = 0;
    }
  }

  // Pressing the shift button of the unit already being shifted ends the shift. A unit with no
  // target cannot be shifted.
  void Shift(int u) {
    if (u == shifting_) {
      shifting_ = -1;
      return;
    }
    const UnitRecord& r = gUnit[u];
    if (!TargetSet(r)) return;
    shifting_ = u;
    MoveCurrentTo(r.targetX, r.targetY);
  }

  // Decodes the unit row buttons: the last three digits give the unit, and the thousands give the
  // action. 1xxx selects, 2xxx bombard, 3xxx smoke, 4xxx cancel, 5xxx details, 6xxx shift, 7xxx
  // cluster.
  void UnitButton(int id) {
    const int u = id % 1000;
    if (u != selected_) {
      selected_ = u;
      // Picking another unit sets the current hex back to the screen unit's own target.
      currentX_ = gUnit[unit_].targetX;
      currentY_ = gUnit[unit_].targetY;
    }
    UnitRecord& r = gUnit[u];
    if (id < 2000) {
      if (TargetSet(r)) {
        MoveCurrentTo(r.targetX, r.targetY);
        SetSpotterTarget(r.targetX, r.targetY);
      } else {
        gCursorHidden = 1;
      }
    } else if (id < 3000) {
      if (gBombardAllowed[u])
        GiveMission(u, ORDER_BOMBARD);
      else if (gFireMissionOutOfReach[u])
        TellOutOfReach(u);
    } else if (id < 4000) {
      if (gSmokeAllowed[u])
        GiveMission(u, ORDER_SMOKE_MISSION);
      else if (gFireMissionOutOfReach[u])
        TellOutOfReach(u);
    } else if (id < 5000) {
      Cancel(u);
    } else if (id < 6000) {
      UnitDetailScreen(static_cast<int16_t>(u));
      WidePanel();
      RedrawMap(0, gCurrentSide);
    } else if (id < 7000) {
      Shift(u);
    } else {
      if (gClusterAllowed[u]) GiveMission(u, ORDER_CLUSTER_MISSION);
    }
  }

  // Every button sets redraw_. Only exit returns early, with result 2000, and skips the
  // spotter-mode map redraw at the end.
  void Act(int id) {
    redraw_ = true;
    if (id >= 1000 && id <= 7999) {
      UnitButton(id);
    } else if (id >= kPlanEntryZoneId && id <= kPlanEntryZoneId + 598) {
      // Ids past zone 7 in either zone range are ignored by IsZone. Moving one zone pushes the
      // other away when the two are equal or adjacent.
      const int z = id - kPlanEntryZoneId;
      if (IsZone(z)) {
        gAirEntryZone = static_cast<int16_t>(z);
        gAirExitZone = AwayFrom(z, gAirExitZone);
      }
    } else if (id >= kPlanExitZoneId && id <= kPlanExitZoneId + 98) {
      const int z = id - kPlanExitZoneId;
      if (IsZone(z)) {
        gAirExitZone = static_cast<int16_t>(z);
        gAirEntryZone = AwayFrom(z, gAirEntryZone);
      }
    } else {
      switch (id) {
        case kZoomIn:
          Zoom(1);
          break;
        case kZoomOut:
          Zoom(-1);
          break;
        case kFindUnit:
          CentreOnUnit(unit_);
          break;
        case kEscapeId:
          result_ = 2000;
          leave_ = true;
          return;
        case kBlastRadius:
          ToggleBlastCircles();
          break;
        case kZonesShown:
        case kZonesHidden:
          zonesShown_ = zonesShown_ ? 0 : 1;
          break;
        case kSwitchView:
          view_ = view_ == View::kBombard ? View::kSpotters
                  : view_ == View::kSpotters ? View::kAirborne
                                             : View::kBombard;
          pageStart_ = 0;
          break;
        case kPriorityTarget:
          TogglePriorityTarget(side_);
          break;
        case kLaterTurn:
          if (AirView()) {
            if (gEntryTurn < kLastPlannedTurn) ++gEntryTurn;
          } else if (gBombardTurn < kLastPlannedTurn) {
            ++gBombardTurn;
          }
          break;
        case kEarlierTurn:
          if (AirView()) {
            if (gEntryTurn > 1) --gEntryTurn;
          } else if (gBombardTurn > 0) {
            --gBombardTurn;
          }
          break;
        case kClearDark:
          // Toggles gSmokeDisplay and wipes the hex marks.
          gSmokeDisplay = gSmokeDisplay ? 0 : 1;
          ClearHexMarks();
          break;
        case kPlanNextPageId:
          pageStart_ += kFireMissionPageStep;
          break;
        case kPlanFirstPageId:
          pageStart_ = 0;
          break;
        default:
          break;
      }
    }
    if (spotterMode_) {
      ShowTargetMarkers();
      SetZoomLevel(gZoom);
      RedrawMap(0, gCurrentSide);
    }
  }

  // While a mission is shifted only the shift buttons and the screen's own
  // buttons answer.
  bool IgnoredWhileShifting(int id) const {
    // Only ids below 11, the shift rows (6000 to 6999) and ids of 9999 or more get through. This
    // also blocks ids 77, 88 and 499 and the turn buttons at 9000 and 9001.
    return shifting_ >= 0 && ((id >= 11 && id <= 5999) || (id >= 7000 && id <= 9998));
  }

  void ShiftTo(int x, int y) {
    UnitRecord& r = gUnit[shifting_];
    // A click more than two hexes from the mission's present target is ignored, and the shift
    // stays open.
    if (HexDistance(static_cast<int16_t>(x), static_cast<int16_t>(y), r.targetX, r.targetY) > 2) return;
    // A unit without a mission becomes a bombardment only when the list
    // lets it fire one.
    if (r.order == ORDER_NONE && !gBombardAllowed[shifting_]) {
      char text[80];
      std::snprintf(text, sizeof text, "%.15s can not bombard the target hex", r.name);
      shifting_ = -1;
      Tell(text);
      return;
    }
    r.targetX = static_cast<uint8_t>(x);
    r.targetY = static_cast<uint8_t>(y);
    const int year = gScenario.year;
    // The added wait depends on the scenario year: below 25 it is 4, below 35 it is 2, otherwise
    // 1, plus 1 unless the spotting unit is a quick spotter. Example: year 30 with a slow spotter
    // adds 3, so a countdown of 254 is capped at 255.
    int delay = year < 25 ? 4 : year < 35 ? 2 : 1;
    if (!QuickSpotter(gUnit[unit_].unitClass)) delay += 1;
    // The countdown is a byte: a mission shifted again and again waits
    // longest, it never wraps round to fire at once.
    const int countdown = r.missionCountdown + delay;
    r.missionCountdown = static_cast<uint8_t>(countdown > 255 ? 255 : countdown);
    r.spotter = static_cast<int16_t>(unit_);
    shifting_ = -1;
    // A unit with no order that gets this far may bombard, because the test above let it through,
    // so it becomes a bombardment.
    if (r.order == ORDER_NONE) r.order = ORDER_BOMBARD;
    currentX_ = x;
    currentY_ = y;
    SetSpotterTarget(x, y);
    ShowTargetMarkers();
  }

  // Clicks off the target hexes do nothing. While shifting, a click on the shifted mission's own
  // target falls through to ordinary aiming.
  void MapClick(int x, int y) {
    if (x < 1 || x > gMaxX - 1 || y < 1 || y > gMaxY - 1) return;
    if (shifting_ >= 0 && !(gUnit[shifting_].targetX == x && gUnit[shifting_].targetY == y)) {
      ShiftTo(x, y);
      RedrawMap(0, gCurrentSide);
      redraw_ = true;
      return;
    }
    SetSpotterTarget(x, y);
    if (IsUnitIndex(selected_)) gUnit[selected_].spotter = static_cast<int16_t>(unit_);
    if (spotterMode_) {
      currentX_ = x;
      currentY_ = y;
      gCursorHidden = 0;
      RedrawMap(0, gCurrentSide);
      redraw_ = true;
      return;
    }
    // In firing mode a hex within line-of-sight range or attack range ends the screen with the
    // distance to it as the result. A hex out of reach keeps the screen open.
    if (LosRange(unit_, -x, y) <= kInReach || HexAttackRange(unit_, -x, y) <= kInReach) {
      result_ = HexDistance(gLoc[unit_].x, gLoc[unit_].y, static_cast<int16_t>(x), static_cast<int16_t>(y));
      leave_ = true;
    }
  }

  // Step order in each pass: messages are served, any pending redraw runs, then buttons are
  // polled. Edge scrolling goes before keys and clicks, and only when no redraw is waiting.
  void Pass() {
    SalServeMessages();
    if (redraw_) Draw();
    SetStandingHelp();
    SetFont(gTqFont4);
    int16_t id = PollButtons(1);
    if (id > 0 && IgnoredWhileShifting(id)) {
      // The click is spent on the button: it must not reach the map.
      ResetMouseButtons();
      id = 0;
    }
    // A key no button took is forgotten now: one typed while this pass
    // acts and redraws belongs to the next pass. A key typed while a click
    // waited stays for the next pass.
    int16_t key = 0;
    if (id == -1) {
      key = gPendingKey;
      gPendingKey = 0;
    }
    ShowHoverInfo(15, 1);
    if (id > 0) {
      Act(id);
      ResetMouseButtons();
      if (leave_) return;
    } else if (id < 0) {
      if (!redraw_ && EdgeScroll()) {
        RedrawMap(0, gCurrentSide);
        redraw_ = true;
        // The key waits for the next pass.
        if (key) gPendingKey = key;
      } else if (key == 'r' || key == 'R') {
        ToggleBlastCircles();
        redraw_ = true;
      } else if (MiniMapClick(gCurrentSide, 1)) {
        gMouseLeft = 0;
        DrawMiniMap(gCurrentSide, 0);
        // After a mini-map click the cursor goes back to the screen unit's target.
        gCursorX = gUnit[unit_].targetX;
        gCursorY = gUnit[unit_].targetY;
        redraw_ = true;
      } else if (ClickMapHex()) {
        ResetMouseButtons();
        MapClick(gCursorX, gCursorY);
        if (leave_) return;
      }
    }
    PresentScreen();
  }

  int unit_;
  bool spotterMode_;
  int side_ = 0;
  View view_ = View::kBombard;
  int currentX_ = 0, currentY_ = 0;
  // The unit a map click gives unit_ as spotter; -1 means none.
  int selected_ = -1;
  // The unit whose mission the next map click moves; -1 means none.
  int shifting_ = -1;
  int pageStart_ = 0;
  uint8_t zonesShown_ = 0;
  // Targets as they stood at Open, against which GiveMission detects a mission laid again on the
  // same hex.
  uint8_t rememberedX_[kMaxUnits] = {};
  uint8_t rememberedY_[kMaxUnits] = {};
  bool cancelled_[kMaxUnits] = {};
  bool redraw_ = true;
  bool leave_ = false;
  // 2000 when the screen is left by exit, the hex distance after an in-reach click in firing mode,
  // and 0 otherwise.
  int16_t result_ = 0;
};

}  // namespace

int16_t SupportMissionMenu(int16_t unit, int16_t mode) {
  // A unit number that names no unit has nothing to plan or aim.
  if (!IsUnitInPlay(unit)) return 2000;
  // Any nonzero mode opens the spotter planning screen.
  SupportMissionMenuState menu(unit, mode != 0);
  menu.Open();
  menu.Run();
  return menu.Close();
}
