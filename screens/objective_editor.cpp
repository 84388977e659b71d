/*
 * The scenario editor's victory objective screen: the player steps through objectives by index,
 * moves the cursor by mouse, keypad or mini map, and a click or Enter on a hex puts the current
 * objective there, in the scenario's coordinates, the hex mark and the objective's flag object.
 * Values change in steps of 5, the owner cycles through 0, 1 and neutral, and Clear All can move
 * every objective to one corner and give them all one value and owner. ObjectiveEditorScreen calls
 * Open, then Run, which repeats Pass until Quit or Escape, then Close. Draw rebuilds the whole
 * screen only while redraw_ is set.
 */
#include "screens/objective_editor.h"

#include <cctype>

#include "platform/sal.h"
#include "platform/vfx.h"
#include "runtime/data_paths.h"
#include "runtime/resources.h"
#include "screens/battle_header.h"
#include "screens/editor_prompts.h"
#include "screens/hover_help.h"
#include "screens/kept_input.h"
#include "screens/unit_stepping.h"
#include "ui/kept_layout.h"
#include "ui/help_text.h"
#include "ui/map_resources.h"
#include "ui/map_view.h"
#include "ui/mini_map.h"
#include "ui/panes.h"
#include "ui/text.h"
#include "ui/toolkit.h"
#include "ui/waits.h"
#include "world/map_data.h"
#include "world/map_objects.h"
#include "world/preferences.h"
#include "world/scenario.h"

namespace {

enum : int16_t {
  kZoomIn = 2,
  kZoomOut = 3,
  kNext = 7,
  kPrevious = 8,
  kFind = 9,
  kQuit = 10,
  kAdd = 11,
  kSubtract = 12,
  kOwner = 13,
  kClearAll = 14,
};

constexpr int kRightPanel = 1;
constexpr int kMessageBar = 3;
constexpr int kWholeScreen = 5;
constexpr int kAllSides = 2;
constexpr int kMaxZoom = 5;
constexpr int kValueStep = 5;
constexpr int kTopRaisedValue = 240;  // "a" raises values up to this
constexpr int kLowestLoweredValue = 10;
constexpr int kTopCommonValue = 250;
constexpr int kNeutral = 2;
// Where clearing puts every objective.
constexpr int kClearedX = 2, kClearedY = 2;

// One right-panel button: its id, hot key, position, frame in the interface shape and hover help;
// kButtons feeds both the buttons and their help texts.
struct PictureButton {
  int16_t id;
  char key;
  int16_t x, y;
  int16_t frame;
  const char* help;
};
constexpr PictureButton kButtons[] = {
    {kNext, 'n', 4, 20, 200, "Move Cursor to the Next Victory Objective [n]\n"},
    {kPrevious, 'p', 36, 20, 210, "Move Cursor to the Previous Victory Objective [p]\n"},
    {kFind, 'o', 68, 20, 285, "Move Cursor to Victory Objective Location [o]\n"},
    {kOwner, 'v', 4, 50, 650, "Change Victory Objective Control [v]\n"},
    {kAdd, 'a', 36, 50, 640, "Add to Victory Objective Point Value [a]\n"},
    {kSubtract, 's', 68, 50, 645,
     "Subtract from Victory Objective Point Value [s]. <50 point V hexes will be ignored by the AI\n"},
    {kZoomIn, '+', 4, 80, 300, "Zoom the Map [+]\n"},
    {kZoomOut, '-', 36, 80, 305, "Unzoom the Map [-]\n"},
    {kClearAll, 'c', 68, 80, 310, "Clear all objectives and/or set all objective values"},
    {kQuit, 'q', 4, 110, 440, "Return to the Scenario Edit Menu [q]\n"},
};

Menu gObjectiveMenu;

// A hex is on the map when 0 <= x < gMaxX and 0 <= y < gMaxY.
bool OnMap(int x, int y) { return x >= 0 && y >= 0 && x < gMaxX && y < gMaxY; }

class ObjectiveEditorState {
 public:
  void Open() {
    CloseMenu(&gObjectiveMenu);
    ShowObjectiveFlags(0, 0);
    index_ = 0;
    int16_t x = gCursorX, y = gCursorY;
    // The screen starts on objective 0 and the cursor goes to it only if it lies on the map.
    if (ObjectiveOnMap(0)) {
      x = gScenario.objectiveX[0];
      y = gScenario.objectiveY[0];
    }
    // An objective not yet set has no hex: the cursor stays, on the map.
    ClampHex(&x, &y);
    gCursorX = x;
    gCursorY = y;
    Remember();
    CentreViewOn(gCursorX, gCursorY, 0, gCurrentSide);
    ClearHelpTexts();
  }

  void Run() {
    while (!leave_) Pass();
  }

  void Close() {
    ResetMouseButtons();
    ClearHexMarks();
    CloseMenu(&gObjectiveMenu);
  }

 private:
  static bool ObjectiveOnMap(int i) { return OnMap(gScenario.objectiveX[i], gScenario.objectiveY[i]); }

  void Remember() {
    rememberedX_ = gCursorX;
    rememberedY_ = gCursorY;
  }

  void Draw() {
    ActivateMenu(&gObjectiveMenu);
    LoadScreenShape("newbut.shp");
    WipePaneRecorded(kWholeScreen, 0);
    gTextBackground = -1;
    RedrawMap(1, kAllSides);
    gCurrentPane = kRightPanel;
    gTextLeft = 4;
    gMinButtonWidth = 94;
    SetFont(gTqFont4);
    ReopenMenu(&gObjectiveMenu, 4, 6, -1, "SET OBJ\n");
    // A missing shape gives no frames, so every button falls back to frame 0.
    const int frames = gScreenShape ? VfxShapeFrameCount(gScreenShape) : 0;
    for (const PictureButton& b : kButtons) {
      // Any picture serves where the interface shape lacks the frame.
      const int frame = b.frame < frames ? b.frame : 0;
      AddShapeButtonKeyText(&gObjectiveMenu, b.id, b.x, b.y, gScreenShape, frame, b.key, "%s", "");
    }
    DrawMiniMap(gCurrentSide, 0);
    DrawBattleHeader();
    gCurrentPane = kMessageBar;
    PrintAt(160, 2, "Objective %d", index_);
    PrintAt(160, 12, "MOVE CURSOR TO NEW OBJECTIVE");
    PrintAt(160, 22, "Objective Value: %d ", gScenario.objectiveValue[index_]);
    PumpAndPresentPane(kWholeScreen);
    for (const PictureButton& b : kButtons) SetHelpText(b.id, "%s", b.help);
    // The only place redraw_ is cleared, so any step that sets it gets a full rebuild on the next
    // pass.
    redraw_ = false;
  }

  void CentreOnObjective() {
    if (ObjectiveOnMap(index_))
      CentreViewOn(gScenario.objectiveX[index_], gScenario.objectiveY[index_], 1, gCurrentSide);
  }

  void Zoom(int step) {
    // A level outside 0..kMaxZoom is ignored, but the view is still centred on the cursor.
    const int level = gZoom + step;
    if (level >= 0 && level <= kMaxZoom) SetZoomLevel(level);
    CentreViewOn(gCursorX, gCursorY, 1, gCurrentSide);
  }

  // Centres the view on the corner objectives are cleared to, when the map
  // has that hex.
  static void CentreOnClearedHex(int present) {
    if (OnMap(kClearedX, kClearedY)) CentreViewOn(kClearedX, kClearedY, present, kAllSides);
  }

  static int AskKey(const char* question) {
    WipePaneRecorded(kMessageBar, 0);
    gCurrentPane = kMessageBar;
    gTextBackground = -1;
    PrintAt(5, 5, "%s", question);
    PresentScreen();
    return WaitForKeyLowered();
  }

  static void AfterCommonAnswer() {
    WipePaneRecorded(kMessageBar, 0);
    CentreOnClearedHex(0);
    PresentScreen();
  }

  // Asks three questions in turn: whether to move every objective to the corner, a value for all,
  // and an owner for all. The move needs 'y' and a map that has the corner hex; a value over 250
  // or an owner over 2 leaves that field as it is.
  void ClearAndSetAll() {
    if (AskKey("Clear all Victory hexes (Y/N)?") == 'y' && OnMap(kClearedX, kClearedY)) {
      for (int i = 0; i < kObjectiveCount; ++i) {
        gScenario.objectiveX[i] = kClearedX;
        gScenario.objectiveY[i] = kClearedY;
        // The flag goes where its objective now is.
        PlaceObject(static_cast<int16_t>(LOC_OBJECTIVES + i), kClearedX, kClearedY);
      }
      gCursorX = kClearedX;
      gCursorY = kClearedY;
      ClearHexMarks();
      CentreOnClearedHex(1);
    }
    long n = 0;
    if (AskEditorNumberOnPane(kMessageBar,
                              "Enter a value for ALL Victory Hexes (0..250) (> 250 leaves unaltered) ", &n) &&
        n >= 0 && n <= kTopCommonValue) {
      for (int i = 0; i < kObjectiveCount; ++i) gScenario.objectiveValue[i] = static_cast<uint8_t>(n);
    }
    AfterCommonAnswer();
    n = -1;
    if (AskEditorNumberOnPane(kMessageBar,
                              "Enter 0 to set all to Player 1, 1 for P2, 2 as neutral, 3 to leave as is ", &n) &&
        n >= 0 && n <= kNeutral) {
      for (int i = 0; i < kObjectiveCount; ++i) gScenario.objectiveOwner[i] = static_cast<uint8_t>(n);
      // The message bar is wiped here only when an owner was accepted.
      AfterCommonAnswer();
    }
    ShowObjectiveFlags(0, 0);
  }

  // Carries out a button; false when it changed nothing that needs a redraw.
  bool Act(int16_t id) {
    // A reference, so the value buttons change the current objective's value in the scenario
    // itself.
    uint8_t& value = gScenario.objectiveValue[index_];
    switch (id) {
      case kNext:
        // Stepping past the last objective wraps to 0, and stepping back from 0 wraps to the last.
        index_ = index_ + 1 < kObjectiveCount ? index_ + 1 : 0;
        CentreOnObjective();
        return true;
      case kPrevious:
        index_ = index_ > 0 ? index_ - 1 : kObjectiveCount - 1;
        CentreOnObjective();
        return true;
      case kFind:
        // An objective off the map leaves the cursor where it is.
        if (ObjectiveOnMap(index_)) {
          gCursorX = gScenario.objectiveX[index_];
          gCursorY = gScenario.objectiveY[index_];
          Remember();
          CentreViewOn(gCursorX, gCursorY, 1, kAllSides);
        }
        return true;
      case kOwner: {
        // The owner cycles 0, 1, 2, 0; a stored owner above 2 also goes to 0.
        const int owner = gScenario.objectiveOwner[index_] + 1;
        gScenario.objectiveOwner[index_] = static_cast<uint8_t>(owner > kNeutral ? 0 : owner);
        gPref[PREF_OBJ_FLAGS] = 0;
        ShowObjectiveFlags(0, 1);
        RedrawMap(1, kAllSides);
        return true;
      }
      case kAdd:
        // Values above 240 are refused, so adding tops out at 245 and a uint8_t never wraps: 240
        // gives 245, then 245 is refused.
        if (value > kTopRaisedValue) return false;
        value = static_cast<uint8_t>(value + kValueStep);
        return true;
      case kSubtract:
        // Values below 10 are refused: 10 gives 5, then 5 is refused, so subtracting never goes
        // below 0.
        if (value < kLowestLoweredValue) return false;
        value = static_cast<uint8_t>(value - kValueStep);
        return true;
      case kZoomIn:
        Zoom(1);
        return true;
      case kZoomOut:
        Zoom(-1);
        return true;
      case kClearAll:
        ClearAndSetAll();
        return true;
      default:
        return false;
    }
  }

  // The numeric-keypad keys step the cursor; Enter asks for a placement.
  // The key is taken here, whether it does anything or not, so one press
  // acts once.
  bool StepCursor(int16_t pending) {
    if (pending == 0) return false;
    if (gPendingKey == pending) gPendingKey = 0;
    int direction = -1;
    // The low byte is lowered, then the digits map to hex directions 0 to 5, while 2 and 8 move
    // the cursor a row down or up within the map.
    switch (std::tolower(pending & 0xFF)) {
      case '6': direction = 0; break;
      case '3': direction = 1; break;
      case '1': direction = 2; break;
      case '4': direction = 3; break;
      case '7': direction = 4; break;
      case '9': direction = 5; break;
      case '2':
        if (gCursorY < gMaxY - 1) ++gCursorY;
        break;
      case '8':
        if (gCursorY > 0) --gCursorY;
        break;
      // Enter pretends a left click and returns false, so Pass runs its placement step with
      // keyboard_ set and places at the cursor this pass.
      case 13:
        keyboard_ = true;
        gMouseLeft = 1;
        return false;
      default:
        return false;
    }
    if (direction >= 0) MoveCursor(direction, 0, 0, 1);
    Remember();
    KeepCursorInViewMargin();
    // Setting redraw_ also stops Pass from taking a map click this pass.
    redraw_ = true;
    return true;
  }

  // Takes the mark off the remembered hex, stores the cursor hex as the current objective, marks
  // it and moves the objective's flag there. A cursor off the map places nothing.
  void Place() {
    const int x = gCursorX, y = gCursorY;
    if (!OnMap(x, y)) return;
    if (OnMap(rememberedX_, rememberedY_)) gBlock[rememberedX_][rememberedY_].mark = 0;
    gScenario.objectiveX[index_] = static_cast<uint8_t>(x);
    gScenario.objectiveY[index_] = static_cast<uint8_t>(y);
    gBlock[x][y].mark = 1;
    PlaceObject(static_cast<int16_t>(LOC_OBJECTIVES + index_), static_cast<int16_t>(x), static_cast<int16_t>(y));
    gPref[PREF_OBJ_FLAGS] = 1;
    ShowObjectiveFlags(0, 0);
    RedrawMap(1, kAllSides);
  }

  void Pass() {
    SalServeMessages();
    keyboard_ = false;
    if (redraw_) Draw();
    const int16_t id = PollButtons(1);
    // The key no button took; one typed while the hover line is shown
    // waits for the next pass.
    const int16_t key = gPendingKey;
    ShowHoverInfo(15, 1);
    // Quit and Escape leave before any button or map input is handled.
    if (id == kQuit || id == kEscapeId) {
      leave_ = true;
      return;
    }
    bool stepped = false;
    if (id > 0) {
      if (Act(id)) redraw_ = true;
      // The click that chose the button is not one on the map.
      ResetMouseButtons();
    } else {
      stepped = StepCursor(key);
    }
    // Edge scrolling is tried only when no key moved the cursor and no redraw is pending.
    if (!stepped && !redraw_) {
      if (EdgeScroll()) {
        RedrawMap(1, gCurrentSide);
        redraw_ = true;
      }
      Remember();
    }
    if (MiniMapClick(gCurrentSide, 1)) {
      gMouseLeft = 0;
      redraw_ = true;
      DrawMiniMap(gCurrentSide, 0);
      CentreViewOn(gCursorX, gCursorY, 1, gCurrentSide);
      PumpAndPresentPane(kRightPanel);
      PumpAndPresentPane(0);
    }
    if (!redraw_) {
      // In keyboard mode the pretended left click from Enter places the objective; otherwise a
      // left or right click on a map hex does.
      bool placed = keyboard_ ? gMouseLeft != 0 : ClickMapHex();
      if (!placed) placed = keyboard_ ? gMouseRight != 0 : RightClickMapHex(gCurrentSide);
      if (placed) {
        RedrawMap(1, gCurrentSide);
        ResetMouseButtons();
        Place();
      }
    }
    // A placement asked for by Enter is made now or not at all.
    if (keyboard_) ResetMouseButtons();
    PresentScreen();
  }

  // The current objective, from 0 to kObjectiveCount - 1.
  int index_ = 0;
  int rememberedX_ = 0, rememberedY_ = 0;
  // Starts true so the first pass draws the screen.
  bool redraw_ = true;
  bool leave_ = false;
  // Set by Enter and cleared at the start of every pass.
  bool keyboard_ = false;
};

}  // namespace

void ObjectiveEditorScreen() {
  // Lives for the whole call, through Close.
  const KeptButtonLayout kept;
  ObjectiveEditorState screen;
  screen.Open();
  screen.Run();
  screen.Close();
}
