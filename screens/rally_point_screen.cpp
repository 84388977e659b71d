/*
 * Runs the rally point screen, where the person picks a hex as the rally point of the shown unit's
 * formation and steps between formation HQs. RallyPointScreen checks the unit, then runs the
 * state's Open, Run and Close in order. Open keeps the map record that the marker borrows, Run
 * repeats Pass until escape, and Close gives that record back, writes the shown unit into *ref and
 * gHqMenuUnit, and recentres the map. Each Pass handles one button or map click and sets rebuild_
 * so the next pass redraws the panel. Rally hexes go straight into the formation records.
 */
#include "screens/rally_point_screen.h"

#include <cstring>

#include "battle/transport.h"
#include "platform/sal.h"
#include "platform/vfx.h"
#include "runtime/data_paths.h"
#include "runtime/resources.h"
#include "screens/hover_help.h"
#include "screens/kept_input.h"
#include "screens/orders_phase.h"
#include "screens/unit_info_panel.h"
#include "screens/unit_stepping.h"
#include "screens/sight_shading.h"
#include "screens/unit_cursor.h"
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
#include "world/map_objects.h"
#include "world/scenario.h"
#include "world/units.h"

namespace {

enum : int {
  kZoomIn = 2,
  kZoomOut,
  kFindRally,
  kFindHq,
  kPreviousHq,
  kNextHq,
  kClearRally,
  kToCompany,
  kToForce,
  kClearDark,
  kUnitView,
};

constexpr int kRightPanel = 1;
constexpr int kMessageBar = 3;
constexpr int kTitleBar = 4;
constexpr int kWholeScreen = 5;
constexpr int kMaxZoom = 5;
constexpr int kArrowCursor = 0;
constexpr int16_t kRallyMarker = LOC_TARGET_MARKS;
constexpr int16_t kRallyIcon = 1818;

Menu gRallyMenu;

// Excludes the border rows and columns: with gMaxX 40, x runs from 1 to 38.
bool IsInnerHex(int x, int y) { return x >= 1 && x <= gMaxX - 2 && y >= 1 && y <= gMaxY - 2; }
bool IsFormationIndex(int f) { return f >= 0 && f < kMaxFormations; }

// The formation a unit belongs to, -1 when its record names none.
int FormationOf(int unit) {
  if (!IsUnitIndex(unit)) return -1;
  const int f = gUnit[unit].formation;
  return IsFormationIndex(f) ? f : -1;
}

bool OnMap(int unit) {
  const int x = gLoc[unit].x, y = gLoc[unit].y;
  return x >= 0 && y >= 0 && x < gMaxX && y < gMaxY && !IsOffMap(x, y);
}

// Present means in use, on the side, not of an off-map class, not awaiting reinforcement, inside
// the map's inner columns, and with y not 0.
bool IsPresent(int u, int side) {
  const UnitRecord& r = gUnit[u];
  return r.inUse && r.side == side && r.offMapClass == 0 && gLoc[u].y != 0 && r.reinforceTurn == 0 &&
         gLoc[u].x >= 1 && gLoc[u].x <= gMaxX - 2;
}

int FirstPresentUnit(int f, int side) {
  const int count = UnitLoopBound();
  for (int u = 0; u < count; ++u)
    if (gUnit[u].formation == f && IsPresent(u, side)) return u;
  return -1;
}

// The unit that shows formation f: its HQ when on the map, else its first
// present unit; -1 when the formation is not one to show.
int ShownUnitOf(int f, int side) {
  const FormationRecord& g = gForm[f];
  if (!g.inUse || g.side != side) return -1;
  const int hq = g.hqUnit;
  // A formation with no HQ record is judged by its units alone.
  const bool hqValid = IsUnitIndex(hq);
  // An HQ of an off-map class hides its whole formation from the stepping.
  if (hqValid && gUnit[hq].offMapClass != 0) return -1;
  if (hqValid && gUnit[hq].inUse && OnMap(hq)) return hq;
  return FirstPresentUnit(f, side);
}

void AddShape(int id, int x, int y, int frame, int key) {
  // Any picture serves where the interface shape lacks the frame.
  const int frames = gScreenShape ? VfxShapeFrameCount(gScreenShape) : 0;
  AddShapeButtonKeyText(&gRallyMenu, id, x, y, gScreenShape, frame < frames ? frame : 0, key, "%s", "");
}

class RallyPointScreenState {
 public:
  explicit RallyPointScreenState(int16_t* ref) : ref_(ref) {}

  void Open() {
    // The marker borrows the first target marker's record: keep it to give
    // it back on leaving.
    std::memcpy(&keptMarker_, &gLoc[kRallyMarker], sizeof keptMarker_);
    gTextFixedWidth = 0;
    ClearActiveMenus();
    ClearHelpTexts();
    // The shown unit starts as the given one and becomes its formation's HQ when that HQ is in
    // play (ShowFormation).
    const int unit = *ref_;
    viewX_ = gLoc[unit].x;
    viewY_ = gLoc[unit].y;
    side_ = gLoc[unit].side;
    shown_ = unit;
    ShowFormation(FormationOf(unit));
    LayoutScreenPanes(1);
    SetTitleBarPane(gLayoutRect[kTitleBar][0], gLayoutRect[kTitleBar][1], gLayoutRect[kTitleBar][2],
                    gLayoutRect[kTitleBar][3]);
    // Draws the marker at the formation's rally hex, or removes it when the formation has none (0,
    // 0).
    ShowRallyMarker(shown_, rallyX_, rallyY_);
    gCursorHidden = 0;
    gCursorX = gLoc[shown_].x;
    gCursorY = gLoc[shown_].y;
    CentreViewOn(viewX_, viewY_, 0, side_);
    ClearHexMarks();
  }

  void Run() {
    while (!leave_) Pass();
  }

  void Close() {
    gPendingKey = 0;
    ResetMouseButtons();
    ClearHexMarks();
    WipeScreen(0);
    SetMouseCursor(kArrowCursor);
    CloseMenu(&gRallyMenu);
    ClearActiveMenus();
    gCursorHidden = 0;
    // The caller and the HQ menu both get the unit shown last, which may differ from the one
    // passed in.
    gHqMenuUnit = *ref_;
    RemoveObject(kRallyMarker);
    MapObject& m = gLoc[kRallyMarker];
    std::memcpy(&m, &keptMarker_, sizeof m);
    const int16_t x = keptMarker_.x, y = keptMarker_.y;
    // The position is cleared and then set through PlaceObject, so the marker returns to its kept
    // hex only when it had one; a negative kept position leaves it off the map.
    m.x = m.y = -1;
    if (x >= 0 && y >= 0) PlaceObject(kRallyMarker, x, y);
    gCursorX = gLoc[*ref_].x;
    gCursorY = gLoc[*ref_].y;
    SetZoomLevel(gZoom);
    CentreViewOn(gCursorX, gCursorY, 0, gCurrentSide);
  }

 private:
  // Formation f (-1: none) becomes the shown one, with its HQ, its company
  // and its rally hex.
  void ShowFormation(int f) {
    formation_ = f;
    company_ = -1;
    rallyX_ = rallyY_ = 0;
    // f -1 leaves the rally hex at 0, 0, which ShowRallyMarker treats as no marker.
    if (f < 0) return;
    gSelectedFormation = static_cast<int16_t>(f);
    const int hq = gForm[f].hqUnit;
    if (IsUnitInPlay(hq)) shown_ = hq;
    const int superior = gForm[f].superiorHq;
    // company_ is the formation of the superior HQ unit, used by CopyToCompany.
    if (IsUnitIndex(superior)) company_ = FormationOf(superior);
    rallyX_ = gForm[f].rallyX;
    rallyY_ = gForm[f].rallyY;
  }

  void SwitchTo(int unit) {
    if (!IsUnitInPlay(unit)) return;
    shown_ = unit;
    ShowFormation(FormationOf(unit));
    ShowRallyMarker(shown_, rallyX_, rallyY_);
    ClearHexMarks();
    CentreOnUnit(shown_);
    viewX_ = gCursorX;
    viewY_ = gCursorY;
  }

  static int CarrierOf(int unit) {
    // A carried unit is replaced by its top carrier when that carrier is in play; otherwise the
    // unit itself is returned.
    if (!IsUnitInPlay(unit) || gUnit[unit].carriedBy < 0) return unit;
    const int top = TopCarrier(static_cast<int16_t>(unit));
    return IsUnitInPlay(top) ? top : unit;
  }

  void SetRally(int x, int y) {
    rallyX_ = x;
    rallyY_ = y;
    // With no formation shown, only the panel's copy of the hex changes.
    if (formation_ < 0) return;
    gForm[formation_].rallyX = static_cast<uint8_t>(x);
    gForm[formation_].rallyY = static_cast<uint8_t>(y);
  }

  void Announce(const char* format, int count) {
    WipePaneRecorded(kMessageBar, 0);
    gCurrentPane = kMessageBar;
    gTextBackground = -1;
    PrintAt(2, 10, format, count);
    PumpAndPresentPane(kMessageBar);
    Delay(1000);
  }

  void CopyToCompany() {
    if (formation_ < 0) return;
    bool reached[kMaxFormations] = {};
    reached[formation_] = true;
    const FormationRecord& own = gForm[formation_];
    // A company or higher HQ reaches the formations it commands; a platoon
    // its sister platoons and their company's own formation. A platoon that
    // answers to no HQ has no sisters.
    const int commander = own.kind > 0 ? own.hqUnit : own.superiorHq;
    // Example: platoon P under company HQ unit U of formation C reaches P, C and every formation
    // whose superiorHq is U. A company formation reaches itself and the formations whose
    // superiorHq is its own HQ.
    if (own.kind == 0 && company_ >= 0) reached[company_] = true;
    if (IsUnitIndex(commander)) {
      for (int g = 0; g < kMaxFormations; ++g)
        if (gForm[g].inUse && gForm[g].side == side_ && gForm[g].superiorHq == commander) reached[g] = true;
    }
    // The count includes the shown formation itself.
    int count = 0;
    for (int g = 0; g < kMaxFormations; ++g) {
      if (!reached[g]) continue;
      gForm[g].rallyX = static_cast<uint8_t>(rallyX_);
      gForm[g].rallyY = static_cast<uint8_t>(rallyY_);
      ++count;
    }
    Announce("%d Formations changed in this Company", count);
  }

  void CopyToForce() {
    int count = 0;
    for (int g = 0; g < kMaxFormations; ++g) {
      // Every formation of the side in use is changed, the shown one included.
      if (!gForm[g].inUse || gForm[g].side != side_) continue;
      gForm[g].rallyX = static_cast<uint8_t>(rallyX_);
      gForm[g].rallyY = static_cast<uint8_t>(rallyY_);
      ++count;
    }
    Announce("%d Formations changed in this force", count);
  }

  void Rebuild() {
    *ref_ = static_cast<int16_t>(shown_);
    ActivateMenu(&gRallyMenu);
    LoadScreenShape("newbut.shp");
    SetTitleBarPane(gLayoutRect[kTitleBar][0], gLayoutRect[kTitleBar][1], gLayoutRect[kTitleBar][2],
                    gLayoutRect[kTitleBar][3]);
    if (gScreenWidth == 640) ClearPaneToBackground(kWholeScreen, 1, 0);
    WipePaneRecorded(kMessageBar, 0);
    WipePaneRecorded(kRightPanel, 0);
    gCurrentPane = kRightPanel;
    gTextBackground = -1;
    SetFont(gTqFont4);
    ReopenMenu(&gRallyMenu, 14, 395, -1, "");
    SetMessageInk(10);
    PrintAt(12, 12, "SET RALLY POINT");
    AddShape(kZoomIn, 4, 32, 300, '+');
    AddShape(kZoomOut, 36, 32, 305, '-');
    AddShape(kFindRally, 68, 32, 290, 'r');
    AddShape(kFindHq, 4, 64, 455, 'f');
    AddShape(kPreviousHq, 36, 64, 210, 'p');
    AddShape(kNextHq, 68, 64, 765, 'g');
    AddShape(kClearRally, 4, 96, 830, '.');
    AddShape(kToCompany, 36, 96, 280, 'c');
    AddShape(kToForce, 68, 96, 825, 'a');
    AddShape(kClearDark, 4, 128, 875, 'd');
    AddShape(kUnitView, 36, 128, 795, '}');
    AddShape(kEscapeId, 68, 128, 485, 0);
    SetHelpText(kZoomIn, "%s", "Zoom Map IN [+]");
    SetHelpText(kZoomOut, "%s", "Zoom Map OUT [-]");
    SetHelpText(kFindRally, "%s", "Find the Current Formation Rally Hex [R]");
    SetHelpText(kFindHq, "%s", "Find the Current Formation HQ Unit [F]");
    SetHelpText(kPreviousHq, "%s", "Find the Previous Formation HQ Unit [P]");
    SetHelpText(kNextHq, "%s", "Find the Next Formation HQ Unit [G]");
    SetHelpText(kClearRally, "%s", "CLEAR this formation's Rally Point [.]");
    SetHelpText(kToCompany, "%s", "Apply this rally hex to the entire company [C]");
    SetHelpText(kToForce, "%s", "Apply this rally hex to the entire force [A]");
    SetHelpText(kClearDark, "%s", "Clear dark hexes [D]");
    SetHelpText(kUnitView, "%s", "Show all hexes visible to unit (in all directions) [}]");
    SetHelpText(kEscapeId, "%s", "Exit To Main Menu [ESC]");
    ShowRallyMarker(shown_, rallyX_, rallyY_);
    gCurrentPane = kRightPanel;
    SetMessageInk(11);
    // Shown only when both coordinates are above 0; 0 means no rally point.
    if (rallyX_ > 0 && rallyY_ > 0) PrintAt(2, 168, "Rally Hex: %d,%d", rallyX_, rallyY_);
    SetMessageInk(13);
    DrawMiniMap(gCurrentSide, 1);
    ClearMessagePane();
    {
      // The panel forgets the mouse buttons; a click made before it drew is
      // still the player's, and one that comes while it is shown too.
      const KeptInput input = KeptInput::Take();
      UnitInfoPanel(shown_, 1);
      input.Merge();
    }
    PresentScreen();
    rebuild_ = false;
  }

  void Zoom(int step) {
    const int level = gZoom + step;
    // A level outside 0 to 5 leaves the zoom unchanged, but the view is still recentred on the
    // cursor.
    if (level >= 0 && level <= kMaxZoom) SetZoomLevel(level);
    CentreViewOn(gCursorX, gCursorY, 1, side_);
  }

  void Act(int id) {
    switch (id) {
      case kZoomIn:
        Zoom(1);
        break;
      case kZoomOut:
        Zoom(-1);
        break;
      case kFindRally:
        // rallyX_ 0 means no rally point, so the cursor stays where it is.
        if (rallyX_ > 0) {
          gCursorX = static_cast<int16_t>(rallyX_);
          gCursorY = static_cast<int16_t>(rallyY_);
          KeepCursorInViewMargin();
        }
        break;
      case kFindHq:
        shown_ = CarrierOf(shown_);
        CentreOnUnit(shown_);
        break;
      case kPreviousHq:
        // The marker is taken off the map before switching; SwitchTo shows the new formation's
        // marker.
        ShowRallyMarker(shown_, 0, 0);
        // The candidate may be carried; CarrierOf turns it into the unit on the map, and SwitchTo
        // ignores units not in play.
        SwitchTo(CarrierOf(FindPreviousFormationHq(shown_)));
        break;
      case kNextHq:
        ShowRallyMarker(shown_, 0, 0);
        SwitchTo(CarrierOf(FindNextFormationUnit(shown_)));
        break;
      case kClearRally:
        SetRally(0, 0);
        break;
      case kToCompany:
        CopyToCompany();
        break;
      case kToForce:
        CopyToForce();
        break;
      case kClearDark:
        ClearHexMarks();
        break;
      case kUnitView:
        ShadeHexesOutOfSight(shown_);
        break;
      case kEscapeId:
        leave_ = true;
        return;
      default:
        return;
    }
    // Every action handled above reaches here: the zoom is set again, the map redrawn and the
    // panel rebuilt on the next pass. Escape and unknown ids return first.
    SetZoomLevel(gZoom);
    RedrawMap(1, gCurrentSide);
    rebuild_ = true;
  }

  void Pass() {
    SalServeMessages();
    if (rebuild_) Rebuild();
    SetFont(gTqFont4);
    SetMessageInk(11);
    const int16_t id = PollButtons(1);
    // A key no button took is forgotten now: one typed while this pass
    // acts and redraws belongs to the next pass.
    gPendingKey = 0;
    ShowHoverInfo(15, 1);
    // Order of precedence: a button, then edge scrolling, then the mini map, then a map click. The
    // map is not read on a pass that still owes a rebuild.
    if (id > 0) {
      Act(id);
      ResetMouseButtons();
      if (leave_) return;
    } else if (!rebuild_) {
      if (EdgeScroll()) {
        RedrawMap(1, gCurrentSide);
        rebuild_ = true;
      } else if (MiniMapClick(gCurrentSide, 1)) {
        gMouseLeft = 0;
        DrawMiniMap(gCurrentSide, 1);
        rebuild_ = true;
      } else if (ClickMapHex()) {
        ResetMouseButtons();
        const int x = gCursorX, y = gCursorY;
        // Only inner hexes can be rally points; a click on a border hex is consumed but changes
        // nothing.
        if (IsInnerHex(x, y)) {
          SetRally(x, y);
          gCursorHidden = 0;
          ShowRallyMarker(shown_, x, y);
          RedrawMap(1, gCurrentSide);
          rebuild_ = true;
        }
      }
    }
    PresentScreen();
  }

  int16_t* ref_;
  MapObject keptMarker_{};
  int shown_ = -1;
  // formation_ is -1 when the shown unit's record names no formation; the copy actions then do
  // nothing.
  int formation_ = -1;
  int company_ = -1;
  int rallyX_ = 0, rallyY_ = 0;
  int side_ = 0;
  int viewX_ = 0, viewY_ = 0;
  bool rebuild_ = true;
  bool leave_ = false;
};

}  // namespace

void ShowRallyMarker(int unit, int x, int y) {
  if (!IsUnitIndex(unit)) return;
  MapObject& m = gLoc[kRallyMarker];
  m.icon = kRallyIcon;
  m.side = gLoc[unit].side;
  m.hidden = 1;
  m.facing = 5;
  m.turretIcon = -1;
  m.turretFacing = -1;
  PlaceObject(kRallyMarker, static_cast<int16_t>(x), static_cast<int16_t>(y));
  // Placed first, then removed when either coordinate is below 1, so 0, 0 clears the marker; its
  // side and icon are set either way.
  if (x < 1 || y < 1) RemoveObject(kRallyMarker);
}

int16_t FindPreviousFormationHq(int unit) {
  // A negative unit comes back unchanged; any other bad index comes back as -1.
  if (!IsUnitIndex(unit)) return unit < 0 ? static_cast<int16_t>(unit) : -1;
  const int side = gLoc[unit].side;
  const int f = gUnit[unit].formation;
  // Searches downward from the formation below the unit's own, e.g. from 3 it checks 2, 1 and 0;
  // the first with a shown unit wins.
  for (int g = (f < kMaxFormations ? f : kMaxFormations) - 1; g >= 0; --g) {
    const int shown = ShownUnitOf(g, side);
    if (shown >= 0) return static_cast<int16_t>(shown);
  }
  int last = -1;
  // Wraps: among the formations above the unit's own, the highest with a shown unit is kept,
  // because each later match overwrites last.
  for (int g = f + 1; g < kMaxFormations; ++g) {
    const int shown = ShownUnitOf(g, side);
    if (shown < 0) continue;
    // The HQ stands for its formation even off the map, when it has one.
    last = IsUnitInPlay(gForm[g].hqUnit) ? gForm[g].hqUnit : shown;
  }
  if (last >= 0) return static_cast<int16_t>(last);
  // When no other formation qualified, FirstUnitOfSide decides the result.
  return FirstUnitOfSide(side);
}

void RallyPointScreen(int16_t* unit) {
  // The reference may name no unit: nothing to show.
  if (!unit || !IsUnitInPlay(*unit)) return;
  RallyPointScreenState screen(unit);
  screen.Open();
  screen.Run();
  screen.Close();
}
