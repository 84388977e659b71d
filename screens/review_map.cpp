#include "screens/review_map.h"

#include <cstring>

#include "platform/sal.h"
#include "platform/vfx.h"
#include "runtime/resources.h"
#include "screens/battle_header.h"
#include "screens/encyclopaedia.h"
#include "screens/help_screen.h"
#include "screens/hover_help.h"
#include "screens/kept_input.h"
#include "screens/preferences_screen.h"
#include "screens/sight_shading.h"
#include "screens/unit_cursor.h"
#include "screens/unit_detail_screen.h"
#include "screens/unit_info_panel.h"
#include "screens/unit_stepping.h"
#include "ui/kept_layout.h"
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
#include "world/hex_occupancy.h"
#include "world/hex_units.h"
#include "world/map_data.h"
#include "world/map_markers.h"
#include "world/map_objects.h"
#include "world/preferences.h"
#include "world/random.h"
#include "world/scenario.h"
#include "world/units.h"

namespace {

constexpr uint8_t kCrewClass = 54;
constexpr int kRightPanel = 1;
constexpr int kMessageBar = 3;
constexpr int kTitleBar = 4;
constexpr int kWholeScreen = 5;
constexpr int kMaxZoom = 5;
constexpr int kArrowCursor = 0;
constexpr int kDugInMarks = 1000;
constexpr int kMineMarks = 1000;

enum : int {
  kShowView = 3,
  kClearDark = 4,
  kFindUnit = 6,
  kNextUnit = 7,
  kZoomIn = 9,
  kZoomOut = 10,
  kPreviousUnit = 11,
  kExit = 21,
  kPreferences = 197,
  kHelp = 199,
  kHexSides = 215,
  kEncyclopaedia = 401,
};

struct PanelButton {
  int id, x, y, frame, key;
  const char* help;
};

// The shape buttons of the right panel; the hex-side button and the
// preferences button are made apart, their look depending on the state.
const PanelButton kPanel[] = {
    {kNextUnit, 4, 55, 200, 'n', "Go to the Next Unit\n"},
    {kPreviousUnit, 36, 55, 210, 'p', "Go to the Previous Unit\n"},
    {kFindUnit, 68, 55, 455, 'f', "Find the Current Unit on the Map\n"},
    {kShowView, 4, 235, 290, 'v', "Show Area Visable to Current Unit\n"},
    {kZoomIn, 36, 235, 300, '+', "Zoom In"},
    {kZoomOut, 68, 235, 305, '-', "Zoom Out"},
    {kClearDark, 4, 270, 310, 'c', "Clear Dark and Smoke Hexes\n"},
    {kEncyclopaedia, 68, 270, 635, 0, "Go to the Weapons Encyclopaedia"},
    {kExit, 68, 305, 440, 'q', "exit viewing the map"},
    {kHelp, 4, 340, 700, '?', "Goto the Help Screen"},
};

Menu gReviewMenu;

void AddPanelButton(int id, int x, int y, int frame, int key) {
  // Any picture serves where the interface shape lacks the frame.
  const int frames = gScreenShape ? VfxShapeFrameCount(gScreenShape) : 0;
  AddShapeButtonKeyText(&gReviewMenu, id, x, y, gScreenShape, frame < frames ? frame : 0, key, "%s", "");
}

// What the screen shows of hidden things only while it runs: every unit,
// dug-in mark and minefield mark is uncovered for the review and covered
// again on leaving, so a battle played on (or saved) after it keeps its
// fog; the scenario editor's flag likewise.
class KeptSecrets {
 public:
  KeptSecrets() : editorMode_(gEditorMode) {
    for (int n = 0; n < kMaxUnits; ++n) units_[n] = gLoc[LOC_UNITS + n].hidden;
    for (int n = 0; n < kDugInMarks; ++n) dugIn_[n] = gLoc[LOC_DUG_IN + n].hidden;
    for (int n = 0; n < kMineMarks; ++n) mines_[n] = gLoc[LOC_MINE_MARKS + n].hidden;
  }
  static void Uncover() {
    for (int n = 0; n < kMaxUnits; ++n) gLoc[LOC_UNITS + n].hidden = 0;
    for (int n = 0; n < kDugInMarks; ++n) gLoc[LOC_DUG_IN + n].hidden = 0;
    for (int n = 0; n < kMineMarks; ++n) gLoc[LOC_MINE_MARKS + n].hidden = 0;
  }
  void Restore() const {
    gEditorMode = editorMode_;
    for (int n = 0; n < kMaxUnits; ++n) gLoc[LOC_UNITS + n].hidden = units_[n];
    for (int n = 0; n < kDugInMarks; ++n) gLoc[LOC_DUG_IN + n].hidden = dugIn_[n];
    for (int n = 0; n < kMineMarks; ++n) gLoc[LOC_MINE_MARKS + n].hidden = mines_[n];
  }

 private:
  uint8_t editorMode_;
  uint8_t units_[kMaxUnits];
  uint8_t dugIn_[kDugInMarks];
  uint8_t mines_[kMineMarks];
};

class ReviewScreen {
 public:
  void Open() {
    // Reseeded from the generator's own state: a scripted or recorded game
    // draws the same numbers after the review as before it.
    RandomSeed(gRandomState);
    RebuildHexUnitCount(0);
    UpdateUnitFlagMarkers();
    SetMouseCursor(kArrowCursor);
    ClearActiveMenus();
    ClearHelpTexts();
    ShowObjectiveFlags(0, 0);
    gEditorMode = 0;
    KeptSecrets::Uncover();
    gCurrentPane = kWholeScreen;
    gTextBackground = -1;

    int unit = FirstUnitOfSide(0);
    if (unit < 0 || !IsUnitIndex(unit) || gUnit[unit].status >= STATUS_ROUTED) unit = FindNextUnit(unit, 0, 0);
    // A side 0 with no unit left: the review starts on any unit in use.
    if (!IsUnitInPlay(unit)) unit = NextUnitInUse(-1, 1);
    unit_ = CarrierOf(unit);
    if (unit_ >= 0) {
      viewSide_ = gLoc[unit_].side == 1 ? 1 : 0;
      gCursorX = gLoc[unit_].x;
      gCursorY = gLoc[unit_].y;
    }
    if (!IsInnerHex(gCursorX, gCursorY)) {
      gCursorX = static_cast<int16_t>(gMaxX / 2);
      gCursorY = static_cast<int16_t>(gMaxY / 2);
    }
    // The panes of the battle screens as laid out for this screen size.
    LayoutScreenPanes(1);
    DefineStandardPanes();
    if (gPane[kWholeScreen]) VfxWipePane(gPane[kWholeScreen], 0);
    CentreViewOn(gCursorX, gCursorY, 0, gCurrentSide);
  }

  void Run() {
    while (!exit_) Pass();
  }

  void Close() {
    ResetMouseButtons();
    ClearHexMarks();
    CloseMenu(&gReviewMenu);
    ClearActiveMenus();
    DisableColourCycling();
  }

 private:
  static bool IsInnerHex(int x, int y) { return x >= 1 && x <= gMaxX - 2 && y >= 1 && y <= gMaxY - 2; }

  // The unit, or the vehicle that carries it.
  static int CarrierOf(int unit) {
    if (!IsUnitInPlay(unit)) return -1;
    const int carrier = gUnit[unit].carriedBy;
    return IsUnitInPlay(carrier) ? carrier : unit;
  }

  bool HaveUnit() const { return IsUnitInPlay(unit_); }

  // The unit becomes the current one, the map shown in its side's view.
  void Follow(int unit) {
    if (!IsUnitInPlay(unit)) return;
    unit_ = unit;
    viewSide_ = gLoc[unit].side == 1 ? 1 : 0;
    gSelectedFormation = static_cast<int16_t>(gUnit[unit].formation);
    ClearHexMarks();
  }

  void Rebuild() {
    // What was clicked or typed while the screen draws belongs to the next
    // pass; opening the menu and the unit panel would forget it.
    const KeptInput input = KeptInput::Take();
    CloseMenu(&gReviewMenu);
    ActivateMenu(&gReviewMenu);
    LoadScreenShape("newbut.shp");
    LayoutScreenPanes(1);
    if (gScreenWidth == 640)
      ClearPaneToBackground(kWholeScreen, 12, 0);
    else if (gPane[kWholeScreen])
      VfxWipePane(gPane[kWholeScreen], 0);
    EnableColourCycling();
    RedrawMap(0, viewSide_);
    SetTitleBarPane(gLayoutRect[kTitleBar][0], gLayoutRect[kTitleBar][1], gLayoutRect[kTitleBar][2],
                    gLayoutRect[kTitleBar][3]);

    gCurrentPane = kMessageBar;
    UnitInfoPanel(unit_, 0);
    DrawBattleHeader();

    gCurrentPane = kRightPanel;
    gTextBackground = -1;
    gTextLeft = 1;
    gMinButtonWidth = 94;
    OpenMenu(&gReviewMenu, 4, 7, -1, "");
    SetFont(gTqFont1);
    PrintAt(25, 3, "%s", "REVIEW");
    SetFont(gFont1);
    AddButtons();
    input.Restore();

    DrawMiniMap(gCurrentSide, 1);
    gLastClickHex[0] = gLastClickHex[1] = gLastClickHex[2] = -1;
    redraw_ = false;
    PumpAndPresentPane(kWholeScreen);
  }

  void AddButtons() {
    for (const PanelButton& b : kPanel) {
      AddPanelButton(b.id, b.x, b.y, b.frame, b.key);
      SetHelpText(b.id, "%s", b.help);
    }
    const int16_t hexSides = gPref[PREF_HEX_SIDE];
    AddPanelButton(kHexSides, 4, 305, hexSides == 1 ? 550 : 555, 0);
    SetHelpText(kHexSides, "%s",
                hexSides ? "Visible Hex Sides are ON - Press to Change" : "Visible Hex Sides are OFF - Press to Change");
    const void* textShape = gMenuButtonShapes[0];
    const int textFrame = textShape && VfxShapeFrameCount(textShape) > 20 ? 20 : 0;
    AddShapeButtonKeyText(&gReviewMenu, kPreferences, 25, 380, textShape, textFrame, 'x', "%s", "Preferences");
    SetHelpText(kPreferences, "%s", "Go to the preferences menu");
  }

  void Zoom(int step) {
    const int level = gZoom + step;
    if (level >= 0 && level <= kMaxZoom) SetZoomLevel(level);
    CentreViewOn(gCursorX, gCursorY, 1, viewSide_);
  }

  // The detail screen of the current unit, seen from its own side.
  void Detail() {
    if (!HaveUnit()) return;
    viewSide_ = gLoc[unit_].side == 1 ? 1 : 0;
    UnitDetailScreen(static_cast<int16_t>(unit_));
  }

  void Act(int id) {
    switch (id) {
      case kNextUnit:
        Follow(NextUnitInUse(static_cast<int16_t>(unit_), 1));
        break;
      case kPreviousUnit:
        if (HaveUnit()) Follow(FindPreviousUnit(unit_));
        break;
      case kFindUnit:
        if (!HaveUnit()) return;  // nothing to find: no redraw either
        CentreOnUnit(unit_);
        gSelectedFormation = static_cast<int16_t>(gUnit[unit_].formation);
        ClearHexMarks();
        break;
      case kShowView:
        if (HaveUnit()) ShadeHexesOutsideView(unit_);
        break;
      case kZoomIn:
        Zoom(1);
        break;
      case kZoomOut:
        Zoom(-1);
        break;
      case kClearDark:
        gSmokeDisplay = static_cast<uint8_t>(1 - gSmokeDisplay);
        ClearHexMarks();
        break;
      case kEncyclopaedia:
        EncyclopaediaScreen();
        break;
      case kHexSides:
        gPref[PREF_HEX_SIDE] = static_cast<int16_t>(1 - gPref[PREF_HEX_SIDE]);
        break;
      case kExit:
        gCurrentPane = kRightPanel;
        exit_ = true;
        break;
      case kHelp:
        DisableColourCycling();
        HelpScreen(3);
        EnableColourCycling();
        break;
      case kPreferences:
        PreferencesScreen(1, 0);
        break;
      default:
        return;  // Escape and ids without a button: no redraw
    }
    redraw_ = true;
  }

  void Pass() {
    SalServeMessages();
    gCurrentSide = static_cast<int16_t>(viewSide_);
    gTargetingCursor = 0;
    gHoverInfoOn = 1;
    if (redraw_) Rebuild();

    const int16_t id = PollButtons(1);
    if (id == -1 && MiniMapClick(gCurrentSide, 1)) {
      gMouseLeft = 0;
      DrawMiniMap(gCurrentSide, 0);
      CentreViewOn(gCursorX, gCursorY, 0, gCurrentSide);
      ResetMouseButtons();
      redraw_ = true;
    }
    SetFont(gTqFont4);
    ShowHoverInfo(15, 1);

    bool left = false, right = false;
    if (id > 1) {
      Act(id);
      ResetMouseButtons();
    } else if (id == -1) {
      const int key = gPendingKey;
      gPendingKey = 0;  // a key no button took
      if (key == ' ') {
        Detail();
        redraw_ = true;
      }
      if (!redraw_) {
        if (EdgeScroll()) {
          ResetMouseButtons();
          redraw_ = true;
        } else if (ClickMapHex()) {
          left = true;
          redraw_ = true;
        }
      }
    }
    if (!redraw_ && RightClickMapHex(viewSide_)) {
      right = true;
      redraw_ = true;
    }
    if ((left || right) && !exit_) MapClicked(left);
    PresentScreen();
  }

  void MapClicked(bool left) {
    RebuildHexUnitCount(viewSide_);
    if (CountAllUnitsAtHex(gCursorX, gCursorY) == 0 || !left) gSelectedUnit = -1;
    const int picked = gSelectedUnit;
    if (left && IsUnitInPlay(picked) && picked != unit_) {
      unit_ = picked;
      viewSide_ = gLoc[picked].side == 1 ? 1 : 0;
      gSelectedFormation = static_cast<int16_t>(gUnit[picked].formation);
    } else {
      ResetMouseButtons();
      if (!left && HaveUnit() && gCursorX == gLoc[unit_].x && gCursorY == gLoc[unit_].y) Detail();
    }
    redraw_ = true;
  }

  int unit_ = -1;
  int viewSide_ = 0;
  bool redraw_ = true;
  bool exit_ = false;
};

}  // namespace

void ReviewMapScreen() {
  const KeptButtonLayout keptLayout;
  const KeptSecrets kept;
  ReviewScreen screen;
  screen.Open();
  screen.Run();
  screen.Close();
  kept.Restore();
}

namespace {

// Takes the unit out of its passenger chain with both ends of each link:
// a passenger is spliced out (the unit above carries the one below), a
// carrier sets every unit of its chain down on its own hex.
void LeaveTheChain(int16_t u) {
  UnitRecord& r = gUnit[u];
  const int16_t above = r.carriedBy;
  const int16_t below = r.passenger;
  const bool linkedAbove = IsUnitIndex(above) && gUnit[above].passenger == u;
  if (linkedAbove) {
    gUnit[above].passenger = IsUnitIndex(below) && gUnit[below].carriedBy == u ? below : int16_t{-1};
    if (IsUnitIndex(below) && gUnit[below].carriedBy == u) gUnit[below].carriedBy = above;
    return;
  }
  const int16_t x = gLoc[u].x, y = gLoc[u].y;
  const bool onMap = x >= 0 && x < gMaxX && y >= 0 && y < gMaxY;
  int16_t p = below, from = u;
  for (int steps = 0; steps < kMaxUnits && IsUnitIndex(p) && gUnit[p].carriedBy == from; ++steps) {
    UnitRecord& q = gUnit[p];
    const int16_t next = q.passenger;
    q.carriedBy = -1;
    q.passenger = -1;
    if (onMap) {
      PlaceObject(p, x, y);
      q.offMap = 0;
    }
    from = p;
    p = next;
  }
}

}  // namespace

void ClearCrewsAndLosses(int16_t side) {
  for (int u = 0; u < kMaxUnits; ++u) {
    UnitRecord& r = gUnit[u];
    if (r.side != side || !r.inUse) continue;
    if (r.unitClass != kCrewClass && r.status < STATUS_DESTROYED) continue;
    LeaveTheChain(static_cast<int16_t>(u));
    RemoveObject(static_cast<int16_t>(u));
    r.offMap = 1;
    r.passenger = -1;
    r.carriedBy = -1;
    r.order = ORDER_NONE;
    r.targetX = 0;
    r.targetY = 0;
    r.reinforceTurn = 0;
    r.dugIn = 0;
    r.suppression = 0;
    if (r.status <= STATUS_ROUTED) r.status = STATUS_READY;
  }
}

int16_t NextUnitInUse(int16_t unit, uint8_t wrap) {
  const int count = UnitLoopBound();
  // A start past the units has reached the end already; one before the
  // first starts from unit 0. A full turn round always ends.
  if (unit >= count && !wrap) return -1;
  const int start = unit >= 0 && unit < count ? unit : -1;
  int i = start;
  for (int steps = 0; steps <= count; ++steps) {
    ++i;
    if (i >= count) {
      if (!wrap) return -1;
      i = 0;
    }
    if (i == start) return gUnit[i].inUse ? static_cast<int16_t>(i) : -1;
    if (gUnit[i].inUse) return static_cast<int16_t>(i);
  }
  return -1;
}
