#include "screens/way_point_screen.h"

#include "battle/transport.h"
#include "platform/sal.h"
#include "platform/vfx.h"
#include "runtime/data_paths.h"
#include "runtime/resources.h"
#include "screens/battle_header.h"
#include "screens/hover_help.h"
#include "screens/unit_cursor.h"
#include "screens/kept_input.h"
#include "ui/kept_layout.h"
#include "ui/help_text.h"
#include "ui/map_draw.h"
#include "ui/map_resources.h"
#include "ui/map_view.h"
#include "ui/mini_map.h"
#include "ui/panes.h"
#include "ui/text.h"
#include "ui/toolkit.h"
#include "world/battle_state.h"
#include "world/map_data.h"
#include "world/map_objects.h"
#include "world/scenario.h"
#include "world/units.h"

namespace {

enum : int {
  kZoomIn = 2,
  kZoomOut = 3,
  kGoToHq = 7,
  kClearAll = 9,
  kReturn = 10,
};

constexpr int kMapPane = 0;
constexpr int kRightPanel = 1;
constexpr int kMessageBar = 3;
constexpr int kWholeScreen = 5;
constexpr int kMaxZoom = 5;
constexpr int kLastWayPoint = kWayPointsPerFormation - 1;
constexpr int kOwnRouteColour = 14;
constexpr int kEnterKey = 13;

Menu gWayPointMenu;

struct Hex {
  int x = -1, y = -1;
};

// Columns 1..gMaxX-2, rows 1..gMaxY-2: the only hexes drawn as way-points or
// taken as new ones.
bool IsInnerHex(int x, int y) { return x >= 1 && x <= gMaxX - 2 && y >= 1 && y <= gMaxY - 2; }

// The unit that stands for the formation's headquarters on the map: the
// HQ unit, or the carrier it rides in. -1 when the formation names no unit.
int HeadquartersUnit(int f) {
  const int hq = gForm[f].hqUnit;
  if (!IsUnitInPlay(hq)) return -1;
  const int top = TopCarrier(static_cast<int16_t>(hq));
  return IsUnitInPlay(top) ? top : hq;
}

Hex HeadquartersHex(int f) {
  const int hq = HeadquartersUnit(f);
  if (hq < 0) return Hex{};
  return Hex{gLoc[hq].x, gLoc[hq].y};
}

// Draws the formation's route from its headquarters hex; returns one past
// the last way-point drawn.
int DrawRoute(int f, int colour) {
  Hex from = HeadquartersHex(f);
  int next = 0;
  for (int k = 0; k < kWayPointsPerFormation; ++k) {
    const int x = gWay[f][k][0], y = gWay[f][k][1];
    if (!IsInnerHex(x, y)) continue;
    // A formation without an HQ on the map starts its line at its first
    // way-point.
    if (from.x >= 0 && from.y >= 0) DrawHexLineColour(from.x, from.y, x, y, colour);
    from = Hex{x, y};
    next = k + 1;
  }
  return next;
}

void PresentMapPane() { PumpAndPresentPane(kMapPane); }

void AddButton(int id, int x, int y, const void* shape, int frame, int key) {
  // Any picture serves where the interface shape lacks the frame.
  const int frames = shape ? VfxShapeFrameCount(shape) : 0;
  AddShapeButtonKeyText(&gWayPointMenu, id, x, y, shape, frame < frames ? frame : 0, key, "%s", "");
}

void SetScreenHelpTexts() {
  SetHelpText(kZoomIn, "%s", "Zoom the Map\n");
  SetHelpText(kZoomOut, "%s", "Unzoom the Map\n");
  SetHelpText(kClearAll, "%s", "Clear All Way-Points\n");
  SetHelpText(kGoToHq, "%s", "Go to the Formation HQ Unit\n");
  SetHelpText(kReturn, "%s", "Return to the HQ Menu\n");
}

class WayPointScreenState {
 public:
  explicit WayPointScreenState(int f) : f_(f) {}

  void Open() {
    gPendingKey = 0;
    gClickPending = 0;
    ResetMouseButtons();
    LayoutScreenPanes(1);
    WipeScreen(0);
    ClearHexMarks();
    CloseMenu(&gWayPointMenu);
    ActivateMenu(&gWayPointMenu);
    if (gScreenWidth == 640) ClearPaneToBackground(kWholeScreen, 0, 0);
    gTextBackground = -1;
    hq_ = HeadquartersUnit(f_);
    Hex at = HeadquartersHex(f_);
    if (at.x < 0) at = Hex{gCursorX, gCursorY};
    n_ = DrawWayPoints(at.x, at.y, f_);
    anchor_ = at;
    if (n_ > 0 && IsInnerHex(gWay[f_][n_ - 1][0], gWay[f_][n_ - 1][1])) {
      anchor_ = Hex{gWay[f_][n_ - 1][0], gWay[f_][n_ - 1][1]};
      n_ = DrawWayPoints(anchor_.x, anchor_.y, f_);
    }
    gCursorX = static_cast<int16_t>(anchor_.x);
    gCursorY = static_cast<int16_t>(anchor_.y);
    side_ = gCurrentSide;
    ClearHelpTexts();
  }

  void Run() {
    while (!leave_) Pass();
  }

  void Close() {
    CloseMenu(&gWayPointMenu);
    ResetMouseButtons();
    ClearHexMarks();
    gTextBackground = -1;
  }

 private:
  void Rebuild() {
    LayoutScreenPanes(1);
    LoadScreenShape("newbut.shp");
    SetTitleBarPane(gLayoutRect[4][0], gLayoutRect[4][1], gLayoutRect[4][2], gLayoutRect[4][3]);
    gTextBackground = 14;
    gCurrentPane = kRightPanel;
    gTextLeft = 4;
    gMinButtonWidth = 94;
    SetFont(gTqFont4);
    SetMessageInk(1);
    // Opening a menu forgets the pending key and clicks; a rebuild keeps
    // what was typed or clicked while the routes were redrawn. (The input
    // that opened the screen was forgotten when it opened.)
    const KeptInput input = KeptInput::Take();
    OpenMenu(&gWayPointMenu, 4, 1, -1, "   WAY-POINTS");
    input.Restore();
    AddButton(kZoomIn, 4, 20, gScreenShape, 300, '+');
    AddButton(kZoomOut, 36, 20, gScreenShape, 305, '-');
    AddButton(kClearAll, 68, 20, gPzbutShape, 40, 'c');
    AddButton(kGoToHq, 4, 50, gScreenShape, 455, 'f');
    AddButton(kReturn, 36, 50, gScreenShape, 440, 'q');
    DrawMiniMap(gCurrentSide, 1);
    PumpAndPresent();
    if (gPane[kMessageBar]) VfxWipePane(gPane[kMessageBar], 0);
    gTextBackground = -1;
    DrawBattleHeader();
    gCurrentPane = kMessageBar;
    SetFont(gTqFont4);
    SetMessageInk(13);
    PrintAt(14, 14, "MOVE CURSOR TO WAY-POINT %d", n_ + 1);
    PumpAndPresentPane(kWholeScreen);
    DrawBattleHeader();
    gCurrentPane = kRightPanel;
    rebuild_ = false;
  }

  void Redraw() { n_ = DrawWayPoints(gCursorX, gCursorY, f_); }

  // The cursor moved by a key: the routes and a guide line from the anchor.
  void FollowCursor() {
    Redraw();
    DrawHexLine(anchor_.x, anchor_.y, gCursorX, gCursorY);
    PresentMapPane();
    rebuild_ = true;
  }

  void Zoom(int step) {
    const int level = gZoom + step;
    if (level >= 0 && level <= kMaxZoom) SetZoomLevel(level);
    Redraw();
    CentreViewOn(gCursorX, gCursorY, 1, side_);
    rebuild_ = true;
  }

  void Act(int16_t id) {
    switch (id) {
      case kZoomIn:
        Zoom(1);
        break;
      case kZoomOut:
        Zoom(-1);
        break;
      case kClearAll:
        for (int k = 0; k < kWayPointsPerFormation; ++k) gWay[f_][k][0] = gWay[f_][k][1] = -1;
        if (hq_ >= 0) CentreOnUnit(hq_);
        anchor_ = Hex{gCursorX, gCursorY};
        n_ = 0;
        rebuild_ = true;
        break;
      case kGoToHq:
        if (hq_ >= 0) CentreOnUnit(hq_);
        Redraw();
        if (n_ > 0) anchor_ = Hex{gWay[f_][n_ - 1][0], gWay[f_][n_ - 1][1]};
        rebuild_ = true;
        break;
      case kReturn:
      case kEscapeId:
        leave_ = true;
        break;
      default:
        break;
    }
  }

  // A key no button took. True when a direction key moved the cursor.
  bool ActOnKey(bool* enter) {
    int key = gPendingKey;
    if (key >= 'A' && key <= 'Z') key += 32;
    // The key is forgotten before it acts: a key pressed while the routes
    // redraw belongs to the next pass.
    gPendingKey = 0;
    // A button's key that came in after the buttons were polled (the hover
    // line presents the frame when it changes) still works its button.
    const int16_t button = key != 0 ? FindHotkeyButton(key) : -1;
    if (button >= 2) {
      Act(button);
      return false;
    }
    static constexpr char kDirectionKeys[6] = {'6', '3', '1', '4', '7', '9'};
    for (int d = 0; d < 6; ++d) {
      if (key == kDirectionKeys[d]) {
        MoveCursor(d, 0, 0, 1);
        return true;
      }
    }
    const int maxX = gMaxX, maxY = gMaxY;
    switch (key) {
      case '2':
        if (gCursorY < maxY - 1) ++gCursorY;
        FollowCursor();
        break;
      case '8':
        if (gCursorY > 0) --gCursorY;
        FollowCursor();
        break;
      case 'i':
        gCursorY = static_cast<int16_t>(gCursorY < 10 ? 0 : gCursorY - 10);
        JumpCursor();
        break;
      case 'm':
        gCursorY = static_cast<int16_t>(gCursorY < maxY - 10 ? gCursorY + 10 : maxY - 1);
        JumpCursor();
        break;
      case 'j':
        gCursorX = static_cast<int16_t>(gCursorX < 10 ? 0 : gCursorX - 10);
        JumpCursor();
        break;
      case 'k':
        gCursorX = static_cast<int16_t>(gCursorX < maxX - 10 ? gCursorX + 10 : maxX - 1);
        JumpCursor();
        break;
      case kEnterKey:
        gMouseLeft = 1;
        *enter = true;
        break;
      default:
        break;
    }
    return false;
  }

  void JumpCursor() {
    Redraw();
    rebuild_ = true;
  }

  void Place() {
    ResetMouseButtons();
    if (!IsInnerHex(gCursorX, gCursorY)) return;
    gWay[f_][n_][0] = gCursorX;
    gWay[f_][n_][1] = gCursorY;
    Redraw();
    anchor_ = Hex{gCursorX, gCursorY};
  }

  void Pass() {
    SalServeMessages();
    ActivateMenu(&gWayPointMenu);
    if (rebuild_) Rebuild();
    SetScreenHelpTexts();
    SetFont(gTqFont4);
    const int16_t id = PollButtons(1);
    ShowHoverInfo(1, 1);
    if (id >= 2) Act(id);
    if (leave_) return;
    bool enter = false;
    if (id == -1) {
      if (ActOnKey(&enter)) {
        FollowCursor();
      } else if (leave_) {
        return;
      } else if (!rebuild_ && EdgeScroll()) {
        rebuild_ = true;
        gCursorX = static_cast<int16_t>(gViewLeft + gViewCols / 2);
        gCursorY = static_cast<int16_t>(gViewTop + gViewRows / 2);
        ClampView();
        Redraw();
        PresentMapPane();
      }
    }
    if (MiniMapClick(gCurrentSide, 1)) {
      gMouseLeft = 0;
      rebuild_ = true;
      DrawMiniMap(gCurrentSide, 1);
      Redraw();
    }
    if (!rebuild_) {
      const bool placed = enter ? gMouseLeft != 0 : ClickMapHex();
      rebuild_ = placed;
      if (placed) Place();
    }
    PresentScreen();
  }

  int f_;
  int hq_ = -1;
  int side_ = 0;
  int n_ = 0;
  Hex anchor_;
  bool rebuild_ = true;
  bool leave_ = false;
};

}  // namespace

int16_t DrawWayPoints(int x, int y, int f) {
  CentreViewOn(x, y, 1, gViewSide);
  if (f < 0 || f >= kMaxFormations) return 0;
  const int colour = gScenario.season == 1 ? 9 : 1;
  for (int g = 0; g < kMaxFormations; ++g) {
    if (gForm[g].inUse && gForm[g].side == gForm[f].side) DrawRoute(g, colour);
  }
  int next = DrawRoute(f, kOwnRouteColour);
  // Once the table is full the last way-point is laid again and again.
  if (next > kLastWayPoint) next = kLastWayPoint;
  gCurrentPane = kMapPane;
  PumpAndPresent();
  return static_cast<int16_t>(next);
}

void WayPointScreen(int f) {
  if (f < 0 || f >= kMaxFormations || !gForm[f].inUse) return;
  const KeptButtonLayout keptLayout;
  WayPointScreenState screen(f);
  screen.Open();
  screen.Run();
  screen.Close();
}
