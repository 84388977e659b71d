/*
 * Edits the op-fire filter of one unit on a map screen with a widened right panel.
 * OpFireFilterScreen builds the state object and calls Open, Run and Close in that order. Open
 * sets the cursor and layout and copies the unit's record from gOpFireFilter into the working copy
 * work_. Run repeats Pass until the escape button sets leave_. Each Pass redraws the whole screen
 * only when redraw_ is set, then hands a polled button to Act, or else tries an edge scroll, a
 * mini-map click and a map click, which moves the overwatch hex. Edits reach gOpFireFilter only
 * through WriteBack (CLEAR, APPLY, platoon), and switching units drops them.
 */
#include "screens/opfire_filter_screen.h"

#include <cstring>

#include "battle/opfire_filters.h"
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
#include "world/battle_state.h"
#include "world/map_data.h"
#include "world/map_markers.h"
#include "world/map_objects.h"
#include "world/opfire_table.h"
#include "world/scenario.h"
#include "world/units.h"

namespace {

// Button ids the menu reports and Act switches on. The load and save groups are three consecutive
// ids each, and Act turns an id into standard filter slot 1..3 as id minus the group's first id
// plus one.
enum : int {
  kZoomIn = 2,
  kZoomOut = 3,
  kFindUnit = 4,
  kNextUnit = 5,
  kPreviousUnit = 6,
  kFindOverwatch = 7,
  kPlatoon = 8,
  kRadius = 9,
  kCircleAfv = 10,
  kCircleSoft = 11,
  kCircleInfantry = 12,
  kArmourMin = 13,
  kArmourMax = 14,
  kAfvRange = 15,
  kInfantryRange = 16,
  kCircleAtg = 17,
  kClear = 18,
  kApply = 19,
  kSoftRange = 20,
  kAtgRange = 21,
  kLoadFirst = 22,  // 22..24
  kNextFormation = 25,
  kSaveFirst = 26,  // 26..28
  kClearDark = 30,
  kUnitView = 31,
  kAaaHold = 32,
};

// Pane numbers as the drawing calls take them; kTitleBar also indexes gLayoutRect for the title
// bar's rectangle.
constexpr int kMapPane = 0;
constexpr int kRightPanel = 1;
constexpr int kMessageBar = 3;
constexpr int kTitleBar = 4;
constexpr int kWholeScreen = 5;
// Zoom keeps the level within 0..kMaxZoom and ignores a step past either end.
constexpr int kMaxZoom = 5;
// The panel takes this much of the map's width while the screen is open.
constexpr int kPanelGrowth = 200;
// Cursor numbers for SetMouseCursor: Open sets the gunsight and Close sets the arrow again.
constexpr int kArrowCursor = 0;
constexpr int kGunsightCursor = 1;

// The one menu of this screen: Draw reopens it and adds every button on each redraw, and Close
// closes it.
Menu gOpFireMenu;

// Leaves out the outer ring of hexes, so a map click there keeps the old overwatch hex; with gMaxX
// 40, x may run from 1 to 38.
bool IsInnerHex(int x, int y) { return x >= 1 && x <= gMaxX - 2 && y >= 1 && y <= gMaxY - 2; }

// Holds a typed number within a byte: 300 gives 255 and -5 gives 0.
uint8_t ClampByte(int value) { return static_cast<uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value); }

// Adds a captionless picture button from gScreenShape, which Draw loads as "newbut.shp" before
// adding any buttons.
void AddShape(int id, int x, int y, int frame, int key) {
  // Any picture serves where the interface shape lacks the frame.
  const int frames = gScreenShape ? VfxShapeFrameCount(gScreenShape) : 0;
  // With no shape loaded the frame count is 0, so every button falls back to frame 0.
  AddShapeButtonKeyText(&gOpFireMenu, id, x, y, gScreenShape, frame < frames ? frame : 0, key, "%s", "");
}

// A button with a caption, drawn from the first of gMenuButtonShapes, with the same frame-0
// fallback as AddShape.
void AddCaptioned(int id, int x, int y, int frame, int key, const char* caption) {
  const void* shape = gMenuButtonShapes[0];
  const int frames = shape ? VfxShapeFrameCount(shape) : 0;
  AddShapeButtonKeyText(&gOpFireMenu, id, x, y, shape, frame < frames ? frame : 0, key, "%s", caption);
}

// Holds the unit on screen, its side, a working copy of its filter and the values the overwatch
// circle is drawn from. unit_ can change while the screen is open, through next, previous,
// formation and find-unit.
class OpFireFilterScreenState {
 public:
  explicit OpFireFilterScreenState(int unit) : unit_(unit) {}

  // Sets the targeting cursor and range-check flags, widens the panel, puts the cursor and view on
  // the unit and takes the working copy; Close undoes the layout and cursor changes.
  void Open() {
    gTextFixedWidth = 0;
    ClearActiveMenus();
    SetMouseCursor(kGunsightCursor);
    gTargetingCursor = 1;
    gHexRangeCheck = 1;
    ClearHelpTexts();
    // The unit's hex and side are read before the layout changes and are what the cursor and view
    // are set from.
    const int x = gLoc[unit_].x, y = gLoc[unit_].y;
    side_ = gLoc[unit_].side;
    gSelectedFormation = static_cast<int16_t>(gUnit[unit_].formation);
    LayoutPanesWithWidePanel(kPanelGrowth);
    SetZoomLevel(gZoom);
    SetTitleBarPane(gLayoutRect[kTitleBar][0], gLayoutRect[kTitleBar][1], gLayoutRect[kTitleBar][2],
                    gLayoutRect[kTitleBar][3]);
    PlaceTargetMarker(unit_, 0, 0);
    gCursorHidden = 0;
    gCursorX = static_cast<int16_t>(x);
    gCursorY = static_cast<int16_t>(y);
    CentreViewOn(x, y, 0, side_);
    ClearHexMarks();
    // The whole record is copied, so every field the screen does not touch goes back unchanged on
    // a later WriteBack.
    std::memcpy(&work_, &gOpFireFilter[unit_], sizeof work_);
  }

  void Run() {
    while (!leave_) Pass();
  }

  // Puts the layout, cursor and menus back as they were before Open. Because unit_ may have
  // changed, the cursor and view end on the unit shown last and not on the one the screen opened
  // with.
  void Close() {
    gPendingKey = 0;
    ResetMouseButtons();
    ClearHexMarks();
    WipeScreen(0);
    gTargetingCursor = 0;
    SetMouseCursor(kArrowCursor);
    CloseMenu(&gOpFireMenu);
    ClearActiveMenus();
    gCursorHidden = 0;
    gHexRangeCheck = 1;
    LayoutPanesWithWidePanel(0);
    // Called with the same 0,0 hex that AskRadius uses when the overwatch hex is cleared.
    PlaceTargetMarker(unit_, 0, 0);
    gCursorX = gLoc[unit_].x;
    gCursorY = gLoc[unit_].y;
    SetZoomLevel(gZoom);
    // The view is centred for gCurrentSide here, while Open and the passes use side_.
    CentreViewOn(gCursorX, gCursorY, 0, gCurrentSide);
  }

 private:
  // Rebuilds the whole screen from work_: map, buttons, texts, mini-map and unit panel. It also
  // copies the overwatch values into the shown* fields that DrawOverwatchCircle reads on every
  // pass.
  void Draw() {
    gOrderUnit = static_cast<int16_t>(unit_);
    ClearActiveMenus();
    ActivateMenu(&gOpFireMenu);
    LoadScreenShape("newbut.shp");
    SetTitleBarPane(gLayoutRect[kTitleBar][0], gLayoutRect[kTitleBar][1], gLayoutRect[kTitleBar][2],
                    gLayoutRect[kTitleBar][3]);
    // On a 640-pixel-wide screen the whole screen is first cleared to its background picture.
    if (gScreenWidth == 640) ClearPaneToBackground(kWholeScreen, 1, 0);
    // The overwatch hex is picked on the map: it is drawn with every
    // picture of the screen, over the background.
    SetZoomLevel(gZoom);
    RedrawMap(0, gCurrentSide);
    gTextBackground = -1;
    WipePaneRecorded(kMessageBar, 0);
    WipePaneRecorded(kRightPanel, 0);
    SetFont(gTqFont4);
    SetMessageInk(10);
    gCurrentPane = kRightPanel;
    gTextLeft = 4;
    // The menu is reopened before any button is added, so each redraw starts with no buttons.
    ReopenMenu(&gOpFireMenu, 14, 395, -1, "");
    PrintAt(228, 2, "OP FIRE FILTER");

    AddShape(kZoomIn, 14, 32, 300, '+');
    AddShape(kZoomOut, 46, 32, 305, '-');
    AddShape(kFindUnit, 78, 32, 455, 'f');
    AddShape(kNextUnit, 110, 32, 200, 'n');
    AddShape(kPreviousUnit, 142, 32, 210, 'p');
    AddShape(kNextFormation, 174, 32, 765, 'g');
    AddShape(kFindOverwatch, 206, 32, 290, 'o');
    AddShape(kClear, 14, 400, 875, '.');
    AddShape(kApply, 46, 400, 280, '/');
    AddShape(kPlatoon, 78, 400, 825, 'm');
    AddShape(kEscapeId, 110, 400, 485, 0);
    for (int n = 0; n < 3; ++n) AddShape(kLoadFirst + n, 14 + 32 * n, 350, 845, '1' + n);
    // The SAVE buttons answer the keys their help texts name.
    for (int n = 0; n < 3; ++n) AddShape(kSaveFirst + n, 142 + 32 * n, 350, 1081, '5' + n);
    // The circle drawn between redraws follows these copies, so a new overwatch hex or a cleared
    // radius shows only after the next Draw.
    shownX_ = work_.overwatchX;
    shownY_ = work_.overwatchY;
    shownRadius_ = work_.overwatchRadius;
    PlaceTargetMarker(unit_, shownX_, shownY_);

    SetMessageInk(10);
    AddCaptioned(kClearDark, 20, 382, 20, 'd', "Clear Dark");
    AddCaptioned(kUnitView, 100, 382, 20, '}', "Unit View");
    DrawMiniMap(gCurrentSide, 0);

    gCurrentPane = kRightPanel;
    SetMessageInk(11);
    // ACTIVE uses the same test as DrawOverwatchCircle: both coordinates at least 1.
    PrintAt(2, 80, "%s", shownX_ >= 1 && shownY_ >= 1 ? "OVERWATCH HEX (ACTIVE)" : "OVERWATCH HEX");
    const char* letter = FormationLetter(static_cast<int16_t>(gUnit[unit_].formation));
    const int member = gUnit[unit_].member;
    // The on flag decides the label; APPLY and the platoon command set it, and CLEAR clears it.
    if (work_.on) {
      SetMessageInk(13);
      PrintAt(2, 16, "Unit %s%d - %.15s (FILTERED)", letter, member, gUnit[unit_].name);
    } else {
      SetMessageInk(14);
      PrintAt(2, 16, "Unit %s%d - %.15s (NOT Filtered)", letter, member, gUnit[unit_].name);
    }
    SetMessageInk(13);
    // With hex 12,7, radius 3 and only AFV and infantry engaged, this prints "Overwatch Hex
    // 012:007 Radius 03 A:-:I:-".
    PrintAt(20, 100, " Overwatch Hex %3.3d:%3.3d Radius %2.2d %c:%c:%c:%c", shownX_, shownY_, shownRadius_,
            work_.CircleEngageAFV ? 'A' : '-', work_.CircleEngageSoftVehicles ? 'S' : '-',
            work_.CircleEngageInfantry ? 'I' : '-', work_.CircleEngageATG ? 'G' : '-');

    AddCaptioned(kRadius, 240, 100, 20, 'r', "Radius");
    AddCaptioned(kCircleAfv, 10, 120, 20, 'a', "AFV?");
    AddCaptioned(kCircleSoft, 75, 120, 20, 's', "Soft Veh?");
    AddCaptioned(kCircleInfantry, 140, 120, 20, 'i', "Infantry?");
    AddCaptioned(kCircleAtg, 205, 120, 20, 'g', "ATG/M?");
    SetMessageInk(11);
    PrintAt(2, 160, "RANGES FROM CURRENT UNIT HEX");
    SetMessageInk(13);
    // One table drives both the captioned buttons and the printed values; rows are 15 pixels apart
    // from y 180, and each value is printed at x 200 on its button's row.
    struct Value {
      int id, y, key;
      const char* caption;
      int value;
    };
    const Value values[] = {
        {kArmourMax, 180, 'x', "Steel Armour Front MAX", work_.AFVArmourMax},
        {kArmourMin, 195, 'z', "Steel Armour Front MIN", work_.AFVArmourMin},
        {kAfvRange, 210, 'c', "Armour Engagement Range", work_.AFVEngagementRange},
        {kInfantryRange, 225, 'i', "Infantry Engagement Range", work_.InfEngagementRange},
        {kSoftRange, 240, 's', "Soft Vehicle Engagement Range", work_.SoftVehicleEngagementRange},
        {kAtgRange, 255, 'u', "ATG/ATGM Engagement Range", work_.ATGEngagementRange},
    };
    for (const Value& v : values) {
      AddCaptioned(v.id, 9, v.y, 40, v.key, v.caption);
      gCurrentPane = kRightPanel;
      PrintAt(200, v.y, "%3.3d", v.value);
    }
    AddCaptioned(kAaaHold, 9, 270, 40, ';', "AAA Weapons Hold");
    gCurrentPane = kRightPanel;
    PrintAt(200, 270, "%s", work_.AAAHold ? "Yes" : "No");
    // Help texts are set after the buttons exist, keyed by the same ids.
    SetHelpTexts();

    DrawMiniMap(gCurrentSide, 0);
    ClearMessagePane();
    {
      // The panel forgets the mouse buttons; a click made before it drew is
      // still the player's.
      const KeptInput input = KeptInput::Take();
      UnitInfoPanel(unit_, 0);
      input.Restore();
    }
    gCurrentPane = kRightPanel;
    PresentScreen();
    // Cleared last, so the next pass skips Draw until an action, a scroll or a map click sets it
    // again.
    redraw_ = false;
  }

  // Each help text names the key its button answers, so a change to a key in Draw needs a change
  // here.
  static void SetHelpTexts() {
    SetHelpText(kZoomIn, "%s", "Zoom Map IN [+]");
    SetHelpText(kZoomOut, "%s", "Zoom Map OUT [-]");
    SetHelpText(kFindUnit, "%s", "Find Current Unit [F]");
    SetHelpText(kNextUnit, "%s", "Next Unit [N]");
    SetHelpText(kPreviousUnit, "%s", "Previous Unit [P]");
    SetHelpText(kNextFormation, "%s", "Find the Next Formation HQ Unit\n");
    SetHelpText(kFindOverwatch, "%s", "Find Op-Fire Overwatch Hex [O]");
    SetHelpText(kClear, "%s", "CLEAR this unit's Op-Fire filtering [.]");
    SetHelpText(kApply, "%s", "APPLY this op-fire filtering scheme to the unit [/]");
    SetHelpText(kPlatoon, "%s", "Apply this unit's Op-Fire filtering to the entire Platoon [M]");
    SetHelpText(kEscapeId, "%s", "Exit To Main Menu [ESC]");
    for (int n = 0; n < 3; ++n) {
      // Load help shows key n+1 and save help shows n+5, matching the '1'+n and '5'+n keys given
      // in Draw.
      SetHelpText(kLoadFirst + n, "Load Standard Filter %d [%d]", n + 1, n + 1);
      SetHelpText(kSaveFirst + n, "SAVE current scheme as Standard Filter %d [%d]", n + 1, n + 5);
    }
    SetHelpText(kClearDark, "%s", "Clear dark hexes [D]");
    SetHelpText(kUnitView, "%s", "Show all hexes visible to unit (in all directions) [}]");
    SetHelpText(kRadius, "%s", "Change Overwatch Hex Radius [R]");
    SetHelpText(kCircleAfv, "%s", "Engage AFV if in Overwatch Radius? [A]");
    SetHelpText(kCircleSoft, "%s", "Engage Soft vehicles if in Overwatch Radius? [S]");
    SetHelpText(kCircleInfantry, "%s", "Engage Infantry if in Overwatch Radius [I]");
    SetHelpText(kCircleAtg, "%s", "Engage ATG/ATGM if in Overwatch Radius? [G]");
    SetHelpText(kArmourMax, "%s", "Engage Armoured targets if STEEL FRONT is <= This Maximum value [X]");
    SetHelpText(kArmourMin, "%s", "Engage Armoured targets if STEEL FRONT is >= This minimum value [Z]");
    SetHelpText(kAfvRange, "%s", "Engage Armoured targets at this range or less [C]");
    SetHelpText(kInfantryRange, "%s", "Engage Infantry targets at this range or less [I]");
    SetHelpText(kSoftRange, "%s", "Engage soft vehicles at this range or less [S]");
    SetHelpText(kAtgRange, "%s", "Engage AT-Guns or ATGM targets at this range or less [U]");
    SetHelpText(kAaaHold, "%s", "Engage Aircraft targets (or not) [;]");
  }

  // A number for a byte field: -1 for Escape (the field keeps its value),
  // else the answer held within 0..255.
  static int AskByte(const char* prompt) {
    SetMessageInk(11);
    // Escape comes back as kNoNumber; any other answer is clamped, so 300 gives 255 and -4 gives
    // 0.
    const int32_t answer = InputNumber(kMessageBar, prompt);
    if (answer == kNoNumber) return -1;
    return ClampByte(answer);
  }

  // Escape leaves everything as it was. A negative answer clears both the radius and the overwatch
  // hex; any other answer sets the radius.
  void AskRadius() {
    SetMessageInk(11);
    const int32_t answer = InputNumber(kMessageBar, "Overwatch Radius in Hexes (0=this hex ONLY, -1 CLEAR) : ");
    if (answer == kNoNumber) return;
    if (answer < 0) {
      work_.overwatchRadius = 0;
      work_.overwatchX = 0;
      work_.overwatchY = 0;
      PlaceTargetMarker(unit_, 0, 0);
    } else {
      // No circle needs to reach past the map, and a larger one only costs
      // a long outline every pass.
      const int16_t widest = static_cast<int16_t>(gMaxX > gMaxY ? gMaxX : gMaxY);
      work_.overwatchRadius = static_cast<int16_t>(answer < widest ? answer : widest);
    }
    // The shown radius changes at once, but the shown hex waits for the next Draw.
    shownRadius_ = work_.overwatchRadius;
  }

  // Only 'y' or 'n' changes AAAHold; any other key leaves it as it was.
  void AskAaaHold() {
    WipePaneRecorded(kMessageBar, 12);
    gCurrentPane = kMessageBar;
    gTextBackground = -1;
    PrintAt(8, 2, "Hold AAA Fire [Y/N] : ");
    PresentScreen();
    const int key = WaitForKeyLowered();
    if (key == 'y') work_.AAAHold = 1;
    if (key == 'n') work_.AAAHold = 0;
  }

  // The only path from the working copy to the unit's stored filter.
  void WriteBack() { std::memcpy(&gOpFireFilter[unit_], &work_, sizeof work_); }

  // Another unit becomes the current one; what was not written is dropped.
  void Select(int unit) {
    PlaceTargetMarker(unit_, 0, 0);
    if (!IsUnitInPlay(unit)) unit = unit_;
    unit_ = unit;
    std::memcpy(&work_, &gOpFireFilter[unit_], sizeof work_);
    PlaceTargetMarker(unit_, work_.overwatchX, work_.overwatchY);
    ClearHexMarks();
    gSelectedFormation = static_cast<int16_t>(gUnit[unit_].formation);
    CentreOnUnit(unit_);
  }

  // Turns the filter on and stores it for this unit, then copies the stored record to every in-use
  // unit of side_ in the formation held in gSelectedFormation. The count includes this unit, so a
  // formation of four reports "4 Units Changed".
  void CopyToPlatoon() {
    work_.on = 1;
    WriteBack();
    const int formation = gSelectedFormation;
    int count = 0;
    for (int u = 0; u < kMaxUnits; ++u) {
      // A free record keeps whatever side and formation it had.
      if (!gUnit[u].inUse || gUnit[u].side != side_ || gUnit[u].formation != formation) continue;
      if (u != unit_) std::memcpy(&gOpFireFilter[u], &gOpFireFilter[unit_], sizeof work_);
      ++count;
    }
    WipePaneRecorded(kMessageBar, 0);
    gCurrentPane = kMessageBar;
    PrintAt(2, 10, "%d Units Changed in formation %s", count, FormationLetter(static_cast<int16_t>(formation)));
    PumpAndPresentPane(kMessageBar);
    // Keeps the count on the message bar for a second before the redraw.
    Delay(1000);
  }

  // A level past either end is ignored, but the view is still centred on the cursor.
  void Zoom(int step) {
    const int level = gZoom + step;
    if (level >= 0 && level <= kMaxZoom) SetZoomLevel(level);
    CentreViewOn(gCursorX, gCursorY, 1, side_);
  }

  // Every recognised id asks for a redraw; an id the switch does not know clears the request and
  // returns.
  void Act(int16_t id) {
    redraw_ = true;
    switch (id) {
      case kZoomIn:
        Zoom(1);
        break;
      case kZoomOut:
        Zoom(-1);
        break;
      case kFindUnit: {
        // The unit's own carrier stands for it; the working copy stays.
        const int carrier = gUnit[unit_].carriedBy;
        if (IsUnitInPlay(carrier)) unit_ = carrier;
        CentreOnUnit(unit_);
        break;
      }
      case kNextUnit:
        Select(FindNextUnit(unit_, side_, 0));
        break;
      case kPreviousUnit:
        Select(FindPreviousUnit(unit_));
        break;
      case kNextFormation: {
        // A unit riding in a carrier is replaced by its carrier before it is selected.
        int next = FindNextFormationUnit(unit_);
        if (IsUnitInPlay(next) && IsUnitInPlay(gUnit[next].carriedBy)) next = gUnit[next].carriedBy;
        Select(next);
        break;
      }
      // Nothing happens unless an overwatch hex is set, with x greater than 0.
      case kFindOverwatch:
        if (work_.overwatchX > 0) {
          gCursorX = work_.overwatchX;
          gCursorY = work_.overwatchY;
          CentreViewOn(gCursorX, gCursorY, 0, side_);
        }
        break;
      case kClear:
        work_.on = 0;
        WriteBack();
        break;
      case kApply:
        work_.on = 1;
        WriteBack();
        break;
      case kPlatoon:
        CopyToPlatoon();
        break;
      case kEscapeId:
        leave_ = true;
        break;
      case kLoadFirst:
      case kLoadFirst + 1:
      case kLoadFirst + 2:
        // Loads standard filter 1..3 into the working copy only; the unit keeps its stored filter
        // until APPLY, CLEAR or the platoon command.
        ReadOpFireFilter(id - kLoadFirst + 1, &work_);
        break;
      case kSaveFirst:
      case kSaveFirst + 1:
      case kSaveFirst + 2: {
        std::string why;
        // On failure the reason from WriteOpFireFilter stays on the message bar for a second.
        if (!WriteOpFireFilter(id - kSaveFirst + 1, &work_, &why)) {
          ClearMessagePane();
          PrintAt(2, 10, "%s", why.c_str());
          PumpAndPresentPane(kMessageBar);
          Delay(1000);
        }
        break;
      }
      case kClearDark:
        ClearHexMarks();
        break;
      case kUnitView:
        ShadeHexesOutOfSight(unit_);
        break;
      case kRadius:
        AskRadius();
        break;
      case kCircleAfv:
        // The four circle switches flip between true and false; the status line shows each as a
        // letter or a dash.
        work_.CircleEngageAFV = !work_.CircleEngageAFV;
        break;
      case kCircleSoft:
        work_.CircleEngageSoftVehicles = !work_.CircleEngageSoftVehicles;
        break;
      case kCircleInfantry:
        work_.CircleEngageInfantry = !work_.CircleEngageInfantry;
        break;
      case kCircleAtg:
        work_.CircleEngageATG = !work_.CircleEngageATG;
        break;
      case kArmourMax: {
        const int v = AskByte("Maximum Armour thickness to engage ? : ");
        // The maximum is never set below the minimum: with a minimum of 40, an answer of 30 stores
        // 40.
        if (v >= 0) work_.AFVArmourMax = static_cast<uint8_t>(v < work_.AFVArmourMin ? work_.AFVArmourMin : v);
        break;
      }
      case kArmourMin: {
        const int v = AskByte("Minimum Armour thickness to engage ? : ");
        // The minimum is never set above the maximum: with a maximum of 80, an answer of 100
        // stores 80.
        if (v >= 0) work_.AFVArmourMin = static_cast<uint8_t>(v > work_.AFVArmourMax ? work_.AFVArmourMax : v);
        break;
      }
      case kAfvRange: {
        const int v = AskByte("Max range to engage AFV? (hexes): ");
        if (v >= 0) work_.AFVEngagementRange = static_cast<uint8_t>(v);
        break;
      }
      case kInfantryRange: {
        const int v = AskByte("Max range to engage Infantry? (hexes): ");
        if (v >= 0) work_.InfEngagementRange = static_cast<uint8_t>(v);
        break;
      }
      case kSoftRange: {
        const int v = AskByte("Max range to engage Soft Vehicles? (hexes): ");
        if (v >= 0) work_.SoftVehicleEngagementRange = static_cast<uint8_t>(v);
        break;
      }
      case kAtgRange: {
        const int v = AskByte("Max range to engage AT-Guns and ATGMs? (hexes): ");
        if (v >= 0) work_.ATGEngagementRange = static_cast<uint8_t>(v);
        break;
      }
      case kAaaHold:
        AskAaaHold();
        break;
      default:
        redraw_ = false;
        return;
    }
    // The redraw that follows draws the map again.
  }

  // Redrawn on every pass in colour 15, so the circle stays over the map between full redraws.
  // Nothing is drawn without an overwatch hex or a map pane.
  void DrawOverwatchCircle() {
    if (shownX_ < 1 || shownY_ < 1 || !gPane[kMapPane]) return;
    DrawHexCircle(kMapPane, shownX_, shownY_, shownRadius_, 15);
    PumpAndPresentPane(kMapPane);
  }

  // Serves system messages, redraws if asked, then takes at most one of: a button, an edge scroll,
  // a mini-map click or a map click, tried in that order.
  void Pass() {
    SalServeMessages();
    if (redraw_) Draw();
    SetFont(gTqFont4);
    SetMessageInk(11);
    const int16_t id = PollButtons(1);
    // A key no button took is forgotten now: one typed while this pass
    // acts and redraws belongs to the next pass.
    gPendingKey = 0;
    ShowHoverInfo(15, 1);
    // Mouse buttons are reset after an action, so the click that chose the button does not act
    // again on the next pass.
    if (id > 0) {
      Act(id);
      ResetMouseButtons();
      if (leave_) return;
    } else if (EdgeScroll()) {
      redraw_ = true;
    } else if (MiniMapClick(gCurrentSide, 1)) {
      gMouseLeft = 0;
      redraw_ = true;
    } else if (ClickMapHex()) {
      ResetMouseButtons();
      const int x = gCursorX, y = gCursorY;
      if (IsInnerHex(x, y)) {
        work_.overwatchX = static_cast<int16_t>(x);
        work_.overwatchY = static_cast<int16_t>(y);
        PlaceTargetMarker(unit_, x, y);
        redraw_ = true;
      }
    }
    DrawOverwatchCircle();
    PresentScreen();
  }

  // unit_ is the unit whose filter is shown. work_ is its editable copy. side_ is fixed at Open.
  // The shown fields are the values the circle is drawn from. redraw_ starts true, so the first
  // pass draws.
  int unit_;
  OpFireFilter work_{};
  int side_ = 0;
  int shownX_ = 0, shownY_ = 0, shownRadius_ = 0;
  bool redraw_ = true;
  bool leave_ = false;
};

}  // namespace

// Runs the whole screen for one unit: Open, the pass loop, then Close.
bool OpFireFilterScreen(int16_t unit) {
  // A unit number from a record may name no unit; there is nothing to edit.
  if (!IsUnitInPlay(unit)) return true;
  OpFireFilterScreenState screen(unit);
  screen.Open();
  screen.Run();
  screen.Close();
  return true;
}
