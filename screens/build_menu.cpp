/*
 * Runs the deployment build menu, where the current side spends its build points (gMineBuy2) on
 * minefields, dragon's teeth, barbed wire and fire trenches on its own half of the map. BuildMenu
 * creates a BuildMenuState, then calls Open, Run and Close. Run repeats Pass until quit_ is set;
 * each Pass redraws when flagged, polls the buttons and passes clicks and keys to Act, ActOnKey or
 * ChooseHex. Every purchase is recorded per hex in gBought, so taking a work back refunds only
 * steps this side paid for. ForgetBuildPurchases empties a side's record.
 */
#include "screens/build_menu.h"

#include <array>
#include <map>
#include <utility>
#include <vector>

#include "battle/suppression.h"
#include "ai/obstacle_lines.h"
#include "mapgen/editor_tools.h"
#include "mapgen/line_builders.h"
#include "platform/sal.h"
#include "platform/vfx.h"
#include "runtime/resources.h"
#include "screens/hover_help.h"
#include "screens/kept_input.h"
#include "screens/map_edit_shared.h"
#include "screens/unit_info_panel.h"
#include "ui/help_text.h"
#include "ui/map_draw.h"
#include "ui/map_resources.h"
#include "ui/map_view.h"
#include "ui/mini_map.h"
#include "ui/panes.h"
#include "ui/text.h"
#include "ui/toolkit.h"
#include "world/map_data.h"
#include "world/map_objects.h"
#include "world/random.h"
#include "world/scenario.h"
#include "world/units.h"

namespace {

constexpr int kRightPanel = 1;
constexpr int kMessageBar = 3;
constexpr int kMaxZoom = 5;
constexpr int kEnterKey = 13;

// Minefield and wire marks share one range of 1000 map objects; dragon's teeth use a separate
// range of 200.
constexpr int kMarkFirst = LOC_MINE_MARKS, kMarkLast = LOC_MINE_MARKS + 999;
constexpr int kWorksFirst = LOC_WORKS, kWorksLast = LOC_WORKS + 199;
constexpr int16_t kWireIcon = 1491;
constexpr int16_t kMineIcon = 1426;  // 1426..1429 by level
constexpr int16_t kMarkFacing = 5;
// Each purchase adds 10 strength. Level turns strength 10, 20 and 30 into 0, 1 and 2, and 40 or
// more into 3.
constexpr int16_t kStrengthStep = 10;
// 900 strength is 90 purchases on one hex.
constexpr int16_t kMostMines = 900;
constexpr int16_t kTrenchArmed = kTrenchTool;

enum : int {
  kAddMines = 2,
  kSubtractMines = 3,
  kAddTeeth = 4,
  kSubtractTeeth = 5,
  kZoomIn = 6,
  kZoomOut = 7,
  kQuit = 8,
  kTrenchToggle = 9,
  kRemoveTrench = 10,
  kAddWire = 11,
  kRemoveWire = 12,
};

enum class Picture { kPzbut, kScreen };
struct BuildButton {
  int id, x, y;
  Picture picture;
  int frame, key;
  const char* help;
};
// Each button has its id, its position in the right panel, its picture and frame, its hot key and
// its help line.
const BuildButton kButtons[] = {
    {kAddMines, 4, 20, Picture::kPzbut, 144, 'a', "Add a Minefield at the Cursor Location\n"},
    {kSubtractMines, 36, 20, Picture::kPzbut, 148, 's', "Subtract a Minefield from the Cursor Location\n"},
    {kZoomIn, 68, 20, Picture::kScreen, 300, '+', "Zoom the Map\n"},
    {kAddTeeth, 4, 50, Picture::kPzbut, 152, 'd', "Add Dragon's Teeth to the Cursor Location\n"},
    {kSubtractTeeth, 36, 50, Picture::kPzbut, 156, 'x', "Subtract Dragon's Teeth from the Cursor Location\n"},
    {kZoomOut, 68, 50, Picture::kScreen, 305, '-', "Unzoom the Map\n"},
    {kTrenchToggle, 4, 80, Picture::kPzbut, 160, 't', "Add a fire trench - set start & end points"},
    {kRemoveTrench, 36, 80, Picture::kPzbut, 164, 'y', "Remove any fire trench from hex"},
    {kAddWire, 4, 110, Picture::kPzbut, 168, 'w', "Add barbed wire to hex"},
    {kRemoveWire, 36, 110, Picture::kPzbut, 172, 'r', "Remove any barbed wire from hex"},
    {kQuit, 36, 140, Picture::kScreen, 440, 'q', "Quit the Build Menu\n"},
};

// The cursor keys of the number pad: hex directions 0..5.
constexpr char kDirectionKeys[6] = {'6', '3', '1', '4', '7', '9'};

Menu gBuildMenu;

// What each side bought in the deployment under way, by hex: steps of
// minefield and of dragon's teeth, wire and trench. Only these come back
// for a refund; works of the map or the scenario, and the other side's
// hidden marks, were never paid for here.
enum Work { kMinesBought, kTeethBought, kWireBought, kTrenchBought, kWorkKinds };
// Indexing a hex that has no entry creates one holding all zeros.
std::map<std::pair<int, int>, std::array<int, kWorkKinds>> gBought[2];

// A mark parked at column and row below 1 counts as unused.
bool IsFree(const MapObject& o) { return o.x < 1 && o.y < 1; }
bool StandsOn(const MapObject& o, int x, int y) { return o.x == x && o.y == y; }
bool IsWireMark(const MapObject& o) { return o.icon == kWireIcon; }
bool IsMineMark(const MapObject& o) { return o.icon >= kMineIcon && o.icon <= kMineIcon + 3; }

int Level(int strength) {
  const int level = strength / kStrengthStep - 1;
  return level < 0 ? 0 : (level > 3 ? 3 : level);
}
int16_t MineIcon(int strength) { return static_cast<int16_t>(kMineIcon + Level(strength)); }
// Strength 10 picks icon 1421 or 1422 at random; any other strength picks 1423 or 1424.
int16_t TeethIcon(int strength) {
  return static_cast<int16_t>((strength / kStrengthStep - 1 == 0 ? 1421 : 1423) + RandomBelow(2));
}

class BuildMenuState {
 public:
  explicit BuildMenuState(int side) : side_(side) {}

  void Open() {
    LayoutScreenPanes(1);
    ClearActiveMenus();
    // The build line defaults to mid-map, or to the scenario's deploy line in campaign 3, and is
    // kept 5 columns from either edge. For example, gMaxX 60 gives column 30.
    homeEdge_ = gScenario.homeEdge[side_];
    int line = gMaxX / 2;
    if (gCampNum == 3 && gScenario.deployLine[side_] != 0) line = gScenario.deployLine[side_];
    if (line > gMaxX - 5) line = gMaxX - 5;
    if (line < 5) line = 5;
    line_ = line;
    ClearHelpTexts();
    WipePaneRecorded(kRightPanel, 0);
    gTextBackground = 0;
    redraw_ = true;
  }

  void Run() {
    while (!quit_) Pass();
  }

  void Close() {
    CloseMenu(&gBuildMenu);
    ResetMouseButtons();
    ClearActiveMenus();
  }

 private:
  // This returns a reference to the shared global, so spending and refunds persist after the menu
  // closes.
  int16_t& Points() const { return gMineBuy2[side_]; }

  int& Bought(Work work, int x, int y) const { return gBought[side_][{x, y}][work]; }
  void Buy(Work work) { ++Bought(work, bx_, by_); }
  // Takes one bought step of the work on the build hex back; false when
  // the side bought none there (the scenario editor takes back anything).
  bool TakeBack(Work work) {
    if (gEditorMode == 1) return true;
    int& n = Bought(work, bx_, by_);
    if (n <= 0) return false;
    --n;
    return true;
  }

  bool HavePoints() const { return Points() > 0; }

  // The build hex lies on the side's half of the map (anywhere in the
  // scenario editor).
  bool AllowedAt(int x) const {
    if (gEditorMode == 1) return true;
    // A home edge of 0 builds at or left of the line; any other edge builds at or right of it.
    // Both include the line column.
    return homeEdge_ == 0 ? x <= line_ : x >= line_;
  }
  // ... and is a hex of the map: before the first choice there is none, and
  // nothing may be built there.
  bool Allowed() const { return OnMap(bx_, by_) && AllowedAt(bx_); }
  static bool OnMap(int x, int y) { return x >= 0 && x < gMaxX && y >= 0 && y < gMaxY && InMapStorage(x, y); }
  static bool IsInner(int x, int y) { return x >= 1 && x <= gMaxX - 2 && y >= 1 && y <= gMaxY - 2; }
  bool HasTrench() const { return (gBlock[bx_][by_].flags & HEX_TRENCH) != 0; }

  void TrenchModeOff() {
    trenchMode_ = false;
    trenchTool_ = -1;
  }

  // The mark is placed on the build hex, owned by this side and with the fixed facing.
  void Place(int slot, int16_t icon, uint8_t hidden) {
    MapObject& o = gLoc[slot];
    o.icon = icon;
    o.hidden = hidden;
    o.facing = kMarkFacing;
    o.side = static_cast<int16_t>(side_);
    PlaceObject(static_cast<int16_t>(slot), static_cast<int16_t>(bx_), static_cast<int16_t>(by_));
  }

  // The first minefield or wire mark on the build hex; -1 none.
  int FirstMarkOnHex(int first, int last, bool minesOnly) const {
    // With minesOnly set, wire marks are skipped; otherwise the first mark of any kind on the hex
    // is returned.
    for (int n = first; n <= last; ++n) {
      const MapObject& o = gLoc[n];
      if (!StandsOn(o, bx_, by_)) continue;
      if (minesOnly && IsWireMark(o)) continue;
      return n;
    }
    return -1;
  }

  void AddMinefield() {
    // Trench mode is switched off after the first guards pass, so a press refused only for a
    // trench still cancels trench laying.
    if (!Allowed() || bx_ < 1 || !HavePoints() || gWire[bx_][by_] == 1) return;
    TrenchModeOff();
    if (HasTrench()) return;
    int slot = -1;
    bool found = false;
    // A mark already on the hex is reused, and the scan stops there; if it is wire, nothing is
    // added. Otherwise the last free mark seen is taken.
    for (int n = kMarkFirst; n <= kMarkLast; ++n) {
      const MapObject& o = gLoc[n];
      if (StandsOn(o, bx_, by_)) {
        if (IsWireMark(o)) return;
        slot = n;
        found = true;
        break;
      }
      if (IsFree(o)) slot = n;
    }
    // Every mark in use: no room for another minefield.
    if (slot < 0) return;
    MapObject& o = gLoc[slot];
    if (!found) {
      o.strength = 0;
      o.turretIcon = -1;
    }
    const int16_t strength = o.strength;
    if (strength >= kMostMines) return;
    o.strength = static_cast<int16_t>(strength + kStrengthStep);
    gMine[bx_][by_] = 1;
    gWire[bx_][by_] = 0;
    --Points();
    Buy(kMinesBought);
    // Minefields are placed with hidden set to 1, while teeth and wire use 0.
    Place(slot, MineIcon(strength + kStrengthStep), 1);
  }

  void SubtractMinefield() {
    if (!Allowed() || gWire[bx_][by_] == 1) return;
    TrenchModeOff();
    const int slot = FirstMarkOnHex(kMarkFirst, kMarkLast, true);
    if (slot < 0) return;
    MapObject& o = gLoc[slot];
    const int16_t strength = o.strength;
    // Strength is tested before TakeBack, so a refused press never uses up a bought step.
    if (strength < kStrengthStep || !TakeBack(kMinesBought)) return;
    o.strength = static_cast<int16_t>(strength - kStrengthStep);
    ++Points();
    // Taking back the last step removes the mark and clears the hex's mine and wire flags.
    if (strength - kStrengthStep == 0) {
      RemoveObject(static_cast<int16_t>(slot));
      gMine[bx_][by_] = 0;
      gWire[bx_][by_] = 0;
    } else {
      o.icon = MineIcon(strength - kStrengthStep);
    }
  }

  void AddDragonsTeeth() {
    if (!Allowed() || HasTrench() || !HavePoints()) return;
    TrenchModeOff();
    int slot = -1;
    bool found = false;
    for (int n = kWorksFirst; n <= kWorksLast; ++n) {
      const MapObject& o = gLoc[n];
      if (StandsOn(o, bx_, by_)) {
        slot = n;
        found = true;
        break;
      }
      if (IsFree(o)) slot = n;
    }
    if (slot < 0) return;  // every works mark in use
    MapObject& o = gLoc[slot];
    if (!found) o.strength = 0;
    const int16_t strength = static_cast<int16_t>(o.strength + kStrengthStep);
    o.strength = strength;
    o.turretIcon = -1;
    gDragon[bx_][by_] = 1;
    --Points();
    Buy(kTeethBought);
    Place(slot, TeethIcon(strength), 0);
    HexRecord& h = gBlock[bx_][by_];
    // Teeth on a building hex clear its paving and replace all its flags with HEX_SLOPE alone.
    if (h.flags & (HEX_STONE_BUILDING | HEX_WOODEN_BUILDING)) {
      gPaved[bx_][by_] = -1;
      h.flags = HEX_SLOPE;
    }
  }

  void SubtractDragonsTeeth() {
    if (!Allowed()) return;
    TrenchModeOff();
    const int slot = FirstMarkOnHex(kWorksFirst, kWorksLast, false);
    if (slot < 0) return;
    MapObject& o = gLoc[slot];
    const int16_t strength = o.strength;
    if (strength < kStrengthStep || !TakeBack(kTeethBought)) return;
    const int16_t left = static_cast<int16_t>(strength - kStrengthStep);
    o.strength = left;
    ++Points();
    if (left == 0) {
      RemoveObject(static_cast<int16_t>(slot));
      gDragon[bx_][by_] = 0;
    } else {
      o.icon = TeethIcon(left);
    }
  }

  void AddWire() {
    // Wire is refused on a hex with a minefield or with wire already present.
    if (!Allowed() || bx_ < 1 || !HavePoints() || gMine[bx_][by_] == 1 || gWire[bx_][by_] == 1) return;
    TrenchModeOff();
    if (HasTrench()) return;
    int slot = -1;
    for (int n = kMarkFirst; n <= kMarkLast; ++n) {
      const MapObject& o = gLoc[n];
      if (StandsOn(o, bx_, by_) && (IsWireMark(o) || IsMineMark(o))) return;
      if (IsFree(o)) slot = n;
    }
    if (slot < 0 || !HexFreeForObstacle(bx_, by_)) return;
    MapObject& o = gLoc[slot];
    // A draw above 80 gives the wire strength 1005; otherwise it gets 1004.
    o.strength = RandomBelow(99) > 80 ? 1005 : 1004;
    o.turretIcon = -1;
    Place(slot, kWireIcon, 0);
    gMine[bx_][by_] = 0;
    gWire[bx_][by_] = 1;
    --Points();
    Buy(kWireBought);
  }

  void RemoveWire() {
    if (!Allowed() || gMine[bx_][by_] == 1 || gWire[bx_][by_] == 0) return;
    TrenchModeOff();
    // The refund is checked before the mark is touched, so wire this side did not buy stays in
    // place.
    if (!TakeBack(kWireBought)) return;
    const int slot = FirstMarkOnHex(kMarkFirst, kMarkLast, false);
    if (slot >= 0) {
      MapObject& o = gLoc[slot];
      o.strength = 0;
      RemoveObject(static_cast<int16_t>(slot));
      o.icon = -1;
      o.turretIcon = -1;
    }
    gMine[bx_][by_] = 0;
    gWire[bx_][by_] = 0;
    ++Points();
  }

  void ToggleTrenchMode() {
    // Only the build column's half is checked, not whether the hex is on the map. Arming the tool
    // clears any start point already chosen.
    if (!AllowedAt(bx_) || !HavePoints()) return;
    if (trenchMode_) {
      TrenchModeOff();
    } else {
      trenchMode_ = true;
      trenchTool_ = kTrenchArmed;
      startSet_ = false;
    }
    lastPiece_ = -1;
  }

  static void AfterTerrainChange() { RetileAndOverlay(); }

  // False when the hex had no trench: nothing changes then.
  bool RemoveTrench() {
    // A refused hex returns true, so Act still redraws. Only a hex with no trench, or no trench
    // bought there, skips the redraw.
    if (!Allowed()) return true;
    TrenchModeOff();
    if (!HasTrench()) return false;
    if (!TakeBack(kTrenchBought)) return false;
    gBlock[bx_][by_].flags &= ~HEX_TRENCH;
    // gRiver -1 clears the hex's trench tile.
    gRiver[bx_][by_] = -1;
    startSet_ = false;
    trenchTool_ = 0;
    lastPiece_ = -1;
    AfterTerrainChange();
    ++Points();
    return true;
  }

  void Zoom(int step) {
    const int level = gZoom + step;
    // A zoom step outside 0..5 is ignored, but the view still recentres on the cursor.
    if (level >= 0 && level <= kMaxZoom) SetZoomLevel(level);
    CentreViewOn(gCursorX, gCursorY, 1, gCurrentSide);
  }

  // Map-changing actions fall through to keep the cursor in view and redraw. Trench toggling and
  // zoom redraw and return at once, and quit only sets the flag.
  void Act(int id) {
    switch (id) {
      case kAddMines: AddMinefield(); break;
      case kSubtractMines: SubtractMinefield(); break;
      case kAddTeeth: AddDragonsTeeth(); break;
      case kSubtractTeeth: SubtractDragonsTeeth(); break;
      case kAddWire: AddWire(); break;
      case kRemoveWire: RemoveWire(); break;
      case kRemoveTrench:
        if (!RemoveTrench()) return;
        break;
      case kTrenchToggle:
        ToggleTrenchMode();
        redraw_ = true;
        return;
      case kZoomIn:
      case kZoomOut:
        Zoom(id == kZoomIn ? 1 : -1);
        redraw_ = true;
        return;
      case kQuit:
      case kEscapeId:
        quit_ = true;
        return;
      default:
        return;
    }
    KeepCursorInViewMargin();
    redraw_ = true;
  }

  // A key no button took; true when it moved the cursor or chose a hex.
  bool ActOnKey(int key, bool* choose) {
    if (key >= 'A' && key <= 'Z') key += 'a' - 'A';
    for (int d = 0; d < 6; ++d) {
      if (key != kDirectionKeys[d]) continue;
      // The six direction keys move the cursor and the build hex with it. '8' and '2' move only
      // the cursor row, leaving the build hex where it was.
      MoveCursor(d, 0, 0, 1);
      bx_ = gCursorX;
      by_ = gCursorY;
      KeepCursorInViewMargin();
      redraw_ = true;
      return true;
    }
    if (key == '8' || key == '2') {
      if (key == '8' && gCursorY > 0) --gCursorY;
      if (key == '2' && gCursorY < gMaxY - 1) ++gCursorY;
      redraw_ = true;
      return true;
    }
    if (key == kEnterKey) *choose = true;
    return false;
  }

  static std::vector<bool> TrenchHexes() {
    // Trench flags are indexed x * kMapRows + y; columns and rows beyond the storage are left
    // false.
    std::vector<bool> trench(static_cast<size_t>(kMapColumns) * kMapRows);
    for (int x = 0; x < gMaxX && x < kMapColumns; ++x)
      for (int y = 0; y < gMaxY && y < kMapRows; ++y)
        trench[static_cast<size_t>(x) * kMapRows + y] = (gBlock[x][y].flags & HEX_TRENCH) != 0;
    return trench;
  }
  // The hexes the trench tools just dug were paid for by this side.
  void NoteNewTrenches(const std::vector<bool>& before) {
    // Each hex that gained a trench since the snapshot counts as one bought trench step on that
    // hex.
    const std::vector<bool> after = TrenchHexes();
    for (size_t i = 0; i < after.size(); ++i)
      if (after[i] && !before[i])
        ++Bought(kTrenchBought, static_cast<int>(i / kMapRows), static_cast<int>(i % kMapRows));
  }

  // The trench tool's choice of hex c: the start of a trench, a single piece
  // on the start hex, or the line from the start to c. Both ends lie on the
  // side's half of the map, as every work built here.
  void ChooseTrenchHex(int cx, int cy) {
    // Choices on the border ring or on the other side's half are ignored, and the tool state is
    // kept.
    if (!IsInner(cx, cy) || !AllowedAt(cx)) return;
    const int16_t x = static_cast<int16_t>(cx), y = static_cast<int16_t>(cy);
    int16_t dir;
    if (!startSet_) {
      startSet_ = true;
      sx_ = x;
      sy_ = y;
      bx_ = x;
      by_ = y;
    } else if (x == sx_ && y == sy_) {
      const std::vector<bool> before = TrenchHexes();
      ApplyEditorTool(x, y, kTrenchTool);
      NoteNewTrenches(before);
      // With no points left the tool laid nothing: no trench tile either.
      if (gBlock[x][y].flags & HEX_TRENCH) gRiver[x][y] = TrenchTileFromNeighbours(x, y, &dir);
      startSet_ = false;
      trenchTool_ = 0;
      AfterTerrainChange();
    } else {
      const std::vector<bool> before = TrenchHexes();
      // LayTrenchLine is passed the previous piece and returns the new one; a return of -1 disarms
      // the tool below.
      lastPiece_ = LayTrenchLine(sx_, sy_, x, y, lastPiece_);
      NoteNewTrenches(before);
      // A line that left the map or ran out of points may end before c.
      if (gBlock[x][y].flags & HEX_TRENCH) gRiver[x][y] = TrenchTileFromNeighbours(x, y, &dir);
      if (gBlock[sx_][sy_].flags & HEX_TRENCH) gRiver[sx_][sy_] = TrenchTileFromNeighbours(sx_, sy_, &dir);
      AfterTerrainChange();
      bx_ = x;
      by_ = y;
      startSet_ = false;
      if (lastPiece_ == -1) trenchTool_ = 0;
    }
    redraw_ = true;
  }

  void ChooseHex(bool clicked) {
    // While the trench tool is armed, every hex choice goes to it; otherwise the choice sets the
    // build hex, and only on the inner map.
    if (trenchTool_ == kTrenchArmed) {
      ChooseTrenchHex(gCursorX, gCursorY);
      return;
    }
    RedrawMap(1, gCurrentSide);
    ResetMouseButtons();
    if (IsInner(gCursorX, gCursorY)) {
      bx_ = gCursorX;
      by_ = gCursorY;
    }
    // Only a mouse click on the map shows the selected unit's panel; choosing with Enter does not.
    const int picked = clicked ? gSelectedUnit : -1;
    if (IsUnitInPlay(picked)) {
      UnitInfoPanel(picked, 1);
      MessagePause();
    }
    redraw_ = true;
  }

  void AddButton(const BuildButton& b) {
    const void* shape = b.picture == Picture::kPzbut ? gPzbutShape : gScreenShape;
    // Any picture serves where the shape lacks the frame.
    const int frames = shape ? VfxShapeFrameCount(shape) : 0;
    AddShapeButtonKeyText(&gBuildMenu, b.id, b.x, b.y, shape, b.frame < frames ? b.frame : 0, b.key, "%s", "");
    SetHelpText(b.id, "%s", b.help);
  }

  void Draw() {
    // Pending input is taken before the menu is rebuilt and restored once the buttons exist, so it
    // is not lost in the rebuild.
    const KeptInput input = KeptInput::Take();
    LayoutScreenPanes(1);
    CloseMenu(&gBuildMenu);
    ClearActiveMenus();
    ActivateMenu(&gBuildMenu);
    if (gScreenWidth == 640) ClearPaneToBackground(kRightPanel, 12, 0);
    gCurrentPane = kRightPanel;
    gTextLeft = 4;
    OpenMenu(&gBuildMenu, 4, 1, -1, " ");
    gTextBackground = -1;
    SetMessageInk(1);
    PrintAt(38, 4, "%s", "BUILD");
    for (const BuildButton& b : kButtons) AddButton(b);
    input.Restore();
    DrawMiniMap(gCurrentSide, 1);
    PresentScreen();

    WipePaneRecorded(kMessageBar, 0);
    gCurrentPane = kMessageBar;
    SetMessageInk(13);
    PrintAt(20, 4, "%s", trenchMode_ ? "Laying Trenches - select start & end points" : "MOVE CURSOR TO BUILD HEX");
    const int points = Points();
    // Negative points are shown as 0.
    PrintAt(20, 14, "Build Points %u", static_cast<unsigned>(points < 0 ? 0 : points));
    PresentScreen();
    gCurrentPane = kRightPanel;
    redraw_ = false;
  }

  void Pass() {
    gCurrentPane = kRightPanel;
    SalServeMessages();
    if (redraw_) Draw();
    SetMessageInk(1);
    // Ids above 1 are buttons and -1 means no button was pressed; ids 0 and 1 do nothing.
    const int16_t id = PollButtons(1);
    ShowHoverInfo(15, 1);
    bool choose = false, clicked = false, moved = false;
    if (id > 1) {
      Act(id);
    } else if (id == -1) {
      const int key = gPendingKey;
      gPendingKey = 0;
      if (key) moved = ActOnKey(key, &choose);
      // Scrolling, the mini-map and map clicks are skipped when a key moved the cursor or a redraw
      // is pending.
      if (!moved && !redraw_) {
        if (EdgeScroll()) {
          RedrawMap(1, gCurrentSide);
        } else if (MiniMapClick(gCurrentSide, 1)) {
          gMouseLeft = 0;
          DrawMiniMap(gCurrentSide, 0);
          CentreViewOn(gCursorX, gCursorY, 1, gCurrentSide);
        } else if (!choose && ClickMapHex()) {
          choose = clicked = true;
        }
      }
      if (choose) ChooseHex(clicked);
    }
    PresentScreen();
  }

  int side_;
  int homeEdge_ = 0;
  int line_ = 0;
  // The build hex stays at -1 until the first choice, so Allowed refuses every work until then.
  int bx_ = -1, by_ = -1;  // the build hex
  bool trenchMode_ = false;
  // kTrenchArmed means the tool is waiting for hexes, 0 means a trench was just finished or
  // removed, and -1 means off; ChooseHex tests only for kTrenchArmed.
  int16_t trenchTool_ = -1;
  bool startSet_ = false;
  int16_t sx_ = -1, sy_ = -1;  // the trench's start
  int16_t lastPiece_ = -1;
  bool redraw_ = true;
  bool quit_ = false;
};

}  // namespace

void ForgetBuildPurchases(int side) {
  if (side == 0 || side == 1) gBought[side].clear();
}

void BuildMenu() {
  // Build points belong to side 0 or 1: no other side builds.
  if (gCurrentSide != 0 && gCurrentSide != 1) return;
  // Each opening starts with trench mode off and no build hex, while gBought keeps the side's
  // purchases between openings.
  BuildMenuState menu(gCurrentSide);
  menu.Open();
  menu.Run();
  menu.Close();
}
