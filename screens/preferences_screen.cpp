/*
 * Runs the preferences screen: PreferencesScreen builds a PreferencesScreenState and calls Open,
 * Run and Close in that order. Open reads the file into gPref. Run redraws the whole screen after
 * any change that set redraw_, and routes each button id to Toggle, Step or Typed, which write
 * gPref through Value. Close writes the file and applies music and map size. Controls are indexed
 * by preference number, and each button id encodes both its action and its control. The text
 * colour hooks that buttons elsewhere call are defined here too.
 */
#include "screens/preferences_screen.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "formats/oob_texts.h"
#include "runtime/data_paths.h"
#include "runtime/preferences_file.h"
#include "runtime/resources.h"
#include "screens/hover_help.h"
#include "screens/kept_input.h"
#include "screens/save_failure.h"
#include "ui/kept_layout.h"
#include "ui/colour_cycle.h"
#include "ui/help_text.h"
#include "ui/panes.h"
#include "ui/shell_services.h"
#include "ui/sound.h"
#include "ui/text.h"
#include "world/map_data.h"
#include "world/preferences.h"
#include "world/scenario.h"
#include "platform/sal.h"

namespace {

// Control kinds; 8 is not used.
enum ControlKind : uint8_t {
  kNone = 0,
  kToggle = 1,
  kLevel = 2,
  kPercent0 = 3, kPercent1 = 4,
  kQuality0 = 5, kQuality1 = 6,
  kArtillery = 7,
  kPoints0 = 9, kPoints1 = 10,
  kSorties0 = 11, kSorties1 = 12,
  kMapWidth = 13, kMapHeight = 14,
  kKindCount = 15,
};

// step is the change per button press; minimum and maximum bound both stepped and typed values.
// Indexed by ControlKind, so kNone and kind 8 carry zeros.
struct KindRule {
  int step, maximum, minimum;
};
// Sorties allow -1, which Step reaches going below 0 and which is drawn as XXX; points move in
// steps of 250 up to 65000.
constexpr KindRule kKindRules[kKindCount] = {
    {0, 0, 0},     {1, 1, 0},         {1, 4, 0},      {10, 250, 30},  {10, 250, 30},
    {5, 120, 30},  {5, 120, 30},      {10, 1000, 10}, {0, 0, 0},      {250, 65000, 0},
    {250, 65000, 0}, {1, 50, -1},     {1, 50, -1},    {10, 160, 20},  {10, 200, 20},
};

struct Control {
  uint8_t kind;
  int16_t x, y;
  const char* label;  // at most 19 characters
  uint8_t twoPlayer;  // 1: may be changed during a two-player battle
};

// One entry per preference number; the numbers beyond stay hidden.
constexpr int kShownPrefs = 42;
// Index i is preference number i, apart from 36 and 37 (see ValueIndex); entry 8 has kind kNone
// and draws no control.
constexpr Control kControls[kShownPrefs] = {
    {kToggle, 48, 123, "BATTLE FX", 1},
    {kToggle, 151, 123, "OBJECTIVE FLAGS", 1},
    {kToggle, 48, 177, "SOUND FX", 1},
    {kToggle, 151, 177, "ID TAGS", 1},
    {kToggle, 48, 228, "HEX-GRID", 1},
    {kToggle, 151, 228, "AUTO RALLY", 1},
    {kToggle, 48, 285, "ANIMATION", 1},
    {kToggle, 151, 285, "MOVE RADIUS", 1},
    {kNone, 0, 0, "USER PREF", 1},
    {kToggle, 42, 370, "BREAKDOWNS", 0},
    {kToggle, 42, 414, "AMMO LIMIT", 0},
    {kToggle, 115, 370, "COMMAND", 0},
    {kToggle, 115, 414, "MORALE", 0},
    {kToggle, 188, 370, "SPOTTERS", 0},
    {kToggle, 188, 414, "MOVE & SHOOT", 0},
    {kToggle, 261, 370, "MINES", 0},
    {kToggle, 261, 414, "TRAINING", 0},
    {kLevel, 54, 78, "SOUND VOLUME", 1},
    {kLevel, 156, 78, "ANIMATION LEVEL", 1},
    {kLevel, 260, 78, "MESSAGE DELAY", 1},
    {kPercent0, 335, 77, "SEARCHING", 0},
    {kPercent1, 510, 77, "SEARCHING", 0},
    {kPercent0, 335, 107, "HITTING", 0},
    {kPercent1, 510, 107, "HITTING", 0},
    {kPercent0, 335, 137, "ROUT/RALLY", 0},
    {kPercent1, 510, 137, "ROUT/RALLY", 0},
    {kQuality0, 335, 167, "TROOP QUALITY", 0},
    {kQuality1, 510, 167, "TROOP QUALITY", 0},
    {kPercent0, 335, 197, "TANK TOUGHNESS", 0},
    {kPercent1, 510, 197, "TANK TOUGHNESS", 0},
    {kPercent0, 335, 227, "INF TOUGHNESS", 0},
    {kPercent1, 510, 227, "INF TOUGHNESS", 0},
    {kArtillery, 418, 365, "ARTY EFFECTIVENESS", 0},
    {kMapWidth, 520, 327, "MAP WIDTH", 0},
    {kToggle, 254, 177, "FAST ARTILLERY", 1},
    {kToggle, 254, 228, "HIDDEN FIRE", 0},
    {kPoints0, 335, 257, "BATTLE POINTS", 0},
    {kPoints1, 510, 257, "BATTLE POINTS", 0},
    {kSorties0, 335, 287, "AIR SORTIES", 0},
    {kSorties1, 510, 287, "AIR SORTIES", 0},
    {kToggle, 254, 123, "AI TANK HEAVY", 1},
    {kMapHeight, 345, 327, "MAP HEIGHT", 0},
};

// Button ids: toggle i is i + 1, decrease 101 + i, increase 201 + i, typed entry 999 + i. Act
// decodes them by these ranges, e.g. id 224 is the increase button of control 23.
constexpr int kToggleBase = 1;
constexpr int kDecreaseBase = 101;
constexpr int kIncreaseBase = 201;
constexpr int kEntryBase = 999;
constexpr int kPromptPane = 4;

bool SideZero(uint8_t kind) {
  return kind == kPercent0 || kind == kQuality0 || kind == kPoints0 || kind == kSorties0;
}
bool SideOne(uint8_t kind) {
  return kind == kPercent1 || kind == kQuality1 || kind == kPoints1 || kind == kSorties1;
}
bool IsPoints(uint8_t kind) { return kind == kPoints0 || kind == kPoints1; }
bool IsSorties(uint8_t kind) { return kind == kSorties0 || kind == kSorties1; }
bool IsQuality(uint8_t kind) { return kind == kQuality0 || kind == kQuality1; }

// The battle points of the two sides are kept beyond the shown numbers; the
// controls of 36 and 37 stand for them.
int ValueIndex(int i) {
  if (i == 36) return PREF_POINT0;
  if (i == 37) return PREF_POINT1;
  return i;
}

const char* TypedPrompt(int i) {
  switch (i) {
    case PREF_SPOT0: case PREF_SPOT1: return "Search % ";
    case PREF_HIT0: case PREF_HIT1: return "Hitting % ";
    case PREF_ROUT0: case PREF_ROUT1: return "Rout/Rally % ";
    case PREF_TANK_TOUGH0: case PREF_TANK_TOUGH1: return "Tank Toughness ";
    case PREF_INF_TOUGH0: case PREF_INF_TOUGH1: return "Infantry Toughness ";
    case PREF_TROOP_QUAL0: case PREF_TROOP_QUAL1: return "Troop Quality ";
    case PREF_ARTY_EFFECT: return "Artillery Effectiveness ";
    case 36: case 37: return "Battle Points ";
    case PREF_AIR0: case PREF_AIR1: return "Air Sorties ";
    default: return nullptr;
  }
}

// Clamps v into [minimum, maximum], e.g. a map width of 250 under rule {10, 160, 20} becomes 160.
int Held(int v, const KindRule& rule) {
  if (v > rule.maximum) return rule.maximum;
  if (v < rule.minimum) return rule.minimum;
  return v;
}

Menu gPreferencesMenu;

class PreferencesScreenState {
 public:
  PreferencesScreenState(uint8_t unlocked, uint8_t mapSize) : unlocked_(unlocked), mapSize_(mapSize) {
    std::memcpy(controls_, kControls, sizeof controls_);
    std::memcpy(rules_, kKindRules, sizeof rules_);
  }

  void Open() {
    // Kept so Close restarts the music only when the music setting changed during the visit.
    musicAtOpening_ = gPref[PREF_MUSIC];
    SetStandardPanes(&ox_, &oy_);
    ReadPreferences(FileScope());
  }

  void Run() {
    // Each pass serves system messages, redraws only after a change, then handles one button id;
    // Act sets leave_ on escape.
    while (!leave_) {
      SalServeMessages();
      if (redraw_) Draw();
      const int16_t id = PollButtons(1);
      ShowHoverInfo(0, 0);
      Act(id);
      PresentScreen();
    }
  }

  void Close() {
    // A change the file cannot take holds for this run only: the player
    // is told so, not left to find it gone at the next start.
    if (!WritePreferences(FileScope()))
      ShowFailureBox("The preferences were NOT saved",
                     "Game Preferences.ini could not be written: the changes hold until the game is closed.");
    SetMessageInk(10);
    SetFont(gTqFont4);
    CloseMenu(&gPreferencesMenu);
    if (mapSize_) {
      // The values may come from a loaded game rather than the file's
      // range rules; the map storage holds no more than its own size.
      gMaxX = Held(gPref[PREF_MAP_WIDTH], rules_[kMapWidth]);
      gMaxY = Held(gPref[PREF_MAP_HEIGHT], rules_[kMapHeight]);
    }
    if (gPref[PREF_MUSIC] != musicAtOpening_) UpdateMusic();
  }

 private:
  // A reference into gPref, so every edit goes straight to the live preferences. Points reads the
  // same slot as unsigned, e.g. a stored -25536 reads as 40000.
  int16_t& Value(int i) { return gPref[ValueIndex(i)]; }
  unsigned Points(int i) { return static_cast<uint16_t>(Value(i)); }
  std::string Nation(uint8_t kind) const {
    return NationName(static_cast<int16_t>(gScenario.nation[SideOne(kind) ? 1 : 0]));
  }
  // A two-player battle keeps the rules of play as both sides agreed them.
  bool TwoPlayerLock() const { return unlocked_ == 0 && gGameMode == 2 && gEditorMode == 0; }
  // Under the lock the game's rules of play are the battle's, not the
  // file's: the file gives and takes only the player's own settings, so the
  // battle keeps its rules and the player's later games keep his.
  PrefScope FileScope() const { return TwoPlayerLock() ? PrefScope::kPersonal : PrefScope::kAll; }
  bool TrainingOn() const { return gPref[PREF_COUNTRY_EXP] == 1; }
  // Shown as "XXX": the game's own figure is in force, or training sets
  // troop quality.
  bool ShownAsDefault(int i) {
    const uint8_t kind = controls_[i].kind;
    // Quality shows XXX whenever training is on, whatever value is stored.
    if (IsQuality(kind)) return TrainingOn();
    if (IsPoints(kind)) return Points(i) == 0;
    if (IsSorties(kind)) return Value(i) < 0;
    return false;
  }

  void Draw() {
    UpdateMusicVolume();
    SetStandardPanes(&ox_, &oy_);
    gColourCycling = 0;
    SetMouseCursor(0);
    LoadScreenShape("pref.shp");
    gCurrentPane = 5;
    ClearActiveMenus();
    ClearHelpTexts();
    SetTitleBarPane(ox_ + 66, oy_ + 4, ox_ + 572, oy_ + 20);
    // Held across OpenMenu and handed back after it, so the input pending when the redraw began is
    // still there for the next poll.
    const KeptInput input = KeptInput::Take();
    OpenMenu(&gPreferencesMenu, 1, 1, -1, "");
    input.Restore();
    ActivateMenu(&gPreferencesMenu);
    DrawShapeFrame(gPane[5], gScreenShape, 0, 0, 0);
    SetFont(gTqFont1);
    SetMessageInk(14);
    PrintAt(109, 42, "GENERAL PREFERENCES");
    SetMessageInk(13);
    PrintAt(391, 42, "PLAYER PREFERENCES");
    SetMessageInk(118);
    PrintAt(108, 339, "REALISM PREFERENCES");
    SetFont(gTqFont4);
    SetMessageInk(14);
    PrintCentred(384, 58, 394, 68, "%s", Nation(kPercent0).c_str());
    PrintCentred(543, 58, 553, 68, "%s", Nation(kPercent1).c_str());
    SetMessageInk(11);
    SetFont(gFont1);
    // DrawControl also registers each control's hot areas and buttons, so the menu's buttons are
    // rebuilt on every redraw.
    for (int i = 0; i < kShownPrefs; ++i) DrawControl(i);
    // Runs after all controls so its texts replace those DrawControl just set for locked and
    // disabled buttons.
    SetLockTexts();
    SetFont(gTqFont1);
    AddShapeButtonText(&gPreferencesMenu, kEscapeId, 475, 413, gMenuButtonShapes[0], 6, "EXIT");
    SetHelpText(kEscapeId, "Return to last screen");
    ShowHoverInfo(0, 0);
    PumpAndPresentPane(5);
    redraw_ = false;
  }

  void Frame(int frame, int x, int y) { DrawShapeFrame(gPane[5], gScreenShape, frame, x, y); }
  void ShapeButton(int id, int x, int y, int frame) {
    AddShapeButton(&gPreferencesMenu, id, x, y, gScreenShape, frame, 0);
  }

  void DrawControl(int i) {
    const Control& c = controls_[i];
    const char* label = c.label;
    const int x = c.x, y = c.y;
    // Points are read unsigned so values above 32767 print as positive.
    const int value = IsPoints(c.kind) ? static_cast<int>(Points(i)) : Value(i);
    switch (c.kind) {
      case kToggle:
        PrintCentred(x + 15, y - 12, x + 55, y - 2, "%s", label);
        // Frame 2 shows a set toggle, frame 1 a cleared one; the hot area covers the 71 by 29
        // picture.
        Frame(value > 0 ? 2 : 1, x, y);
        AddHotArea(&gPreferencesMenu, i + kToggleBase, x, y, x + 71, y + 29);
        return;
      case kLevel: {
        PrintCentred(x - 16, y - 12, x + 74, y - 2, "%s", label);
        // A level from a loaded game may lie outside the five pictures.
        Frame(14 + Held(value, rules_[kLevel]), x, y);
        AddHotArea(&gPreferencesMenu, i + kDecreaseBase, x - 5, y, x + 25, y + 20);
        SetHelpText(i + kDecreaseBase, "%s is %d, press to decrease", label, value);
        AddHotArea(&gPreferencesMenu, i + kIncreaseBase, x + 26, y, x + 63, y + 20);
        SetHelpText(i + kIncreaseBase, "%s is %d, press to increase", label, value);
        return;
      }
      case kArtillery:
        PrintAt(x - 6, y - 10, "%s", label);
        ShapeButton(i + kEntryBase, x + 65, y + 1, 21);
        SetHelpText(i + kEntryBase, "Enter a number");
        Frame(3, x + 15, y);
        ShapeButton(i + kIncreaseBase, x + 82, y + 1, 4);
        ShapeButton(i + kDecreaseBase, x + 82, y + 13, 9);
        SetHelpText(i + kIncreaseBase, "%s is %d, press to increase", label, value);
        SetHelpText(i + kDecreaseBase, "%s is %d, press to decrease", label, value);
        PrintValue(x + 30, y, "%d%%", value);
        return;
      case kMapWidth:
      case kMapHeight: {
        // Without map sizing the two controls draw nothing, so they have no buttons to press.
        if (!mapSize_) return;
        const bool width = c.kind == kMapWidth;
        PrintAt(x + (width ? 12 : 15), y - 10, "%s", label);
        Frame(3, width ? x : x + 15, y);
        const int bx = x + (width ? 50 : 65);
        ShapeButton(i + kIncreaseBase, bx, y + 1, 4);
        ShapeButton(i + kDecreaseBase, bx, y + 13, 9);
        PrintValue(x + (width ? 15 : 34), y, "%d", value);
        return;
      }
      default:
        break;
    }
    // Only the per-side rows remain here; kNone and any kind without a case stop.
    if (!SideZero(c.kind) && !SideOne(c.kind)) return;
    const bool side0 = SideZero(c.kind);
    // Player 1's column has its box shifted 15 to the right, so its arrows and entry button sit 15
    // further right than player 2's.
    const int bx = side0 ? x + 82 : x + 67;
    const std::string nation = Nation(c.kind);
    Frame(3, side0 ? x + 15 : x, y);
    ShapeButton(i + kIncreaseBase, bx, y + 1, 4);
    ShapeButton(i + kDecreaseBase, bx, y + 13, 9);
    ShapeButton(i + kEntryBase, side0 ? x + 65 : x + 50, y + 1, 21);
    // Unlike ShownAsDefault, troop quality under training still gets the normal arrow texts here;
    // SetLockTexts replaces them afterwards.
    const bool atDefault = (IsPoints(c.kind) && value == 0) || (IsSorties(c.kind) && value < 0);
    if (atDefault) {
      SetHelpText(i + kIncreaseBase, "%s for %s is at default", label, nation.c_str());
      SetHelpText(i + kDecreaseBase, "%s for %s is at default", label, nation.c_str());
    } else {
      SetHelpText(i + kIncreaseBase, "%s, %s is %d, press to increase", nation.c_str(), label, value);
      SetHelpText(i + kDecreaseBase, "%s, %s is %d, press to decrease", nation.c_str(), label, value);
    }
    SetHelpText(i + kEntryBase, "Enter a number");
    // Only player 1's control prints the row label, so each row gets it once, in the gap from its
    // arrows to player 2's box at x 510.
    if (side0) PrintRowLabel(bx + 15, 510, y, label);
    const int tx = side0 ? x + 30 : x + 15;
    if (ShownAsDefault(i))
      PrintValue(tx, y, "XXX", 0);
    else
      PrintValue(tx, y, (c.kind == kPercent0 || c.kind == kPercent1) ? "%d%%" : "%d", value);
  }

  // The label of a row of the two players' values, centred in the gap
  // between player 1's arrows and player 2's box; a label wider than the gap
  // takes two lines there instead of running under the arrows.
  static void PrintRowLabel(int x0, int x1, int y, const char* label) {
    const std::string text = label;
    const size_t space = text.rfind(' ');
    // One line is used when the label fits or has no space to break at. Otherwise the last space
    // splits it, e.g. TANK TOUGHNESS prints TANK above TOUGHNESS.
    if (TextWidth(label) <= x1 - x0 || space == std::string::npos) {
      PrintCentred(x0, y + 7, x1, y + 17, "%s", label);
      return;
    }
    PrintCentred(x0, y + 1, x1, y + 11, "%s", text.substr(0, space).c_str());
    PrintCentred(x0, y + 12, x1, y + 22, "%s", text.substr(space + 1).c_str());
  }

  // A value in its box, from x on, centred on the box's rows.
  void PrintValue(int x, int y, const char* format, int value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    // Centres the text on a 24-pixel box: a font 10 high gives top y + 7.
    const int top = y + (24 - FontHeight(gFont)) / 2;
    PrintAt(x, top, "%s", text);
  }

  void SetLockTexts() {
    if (TwoPlayerLock()) {
      for (int i = 0; i < kShownPrefs; ++i) {
        if (controls_[i].twoPlayer) continue;
        // Covers the ids i + 1 + 100k for k from 0 to 8, which include each locked control's
        // toggle, decrease and increase ids.
        for (int k = 0; k < 9; ++k)
          SetHelpText(i + 1 + 100 * k, "%s can not be changed in two player games", controls_[i].label);
        if (TypedPrompt(i))
          SetHelpText(i + kEntryBase, "%s can not be changed in two player games", controls_[i].label);
      }
    }
    // Under training the troop quality arrows say they are disabled, naming the control at the
    // training preference's index.
    if (TrainingOn()) {
      for (int id : {PREF_TROOP_QUAL0 + kDecreaseBase, PREF_TROOP_QUAL0 + kIncreaseBase,
                     PREF_TROOP_QUAL1 + kDecreaseBase, PREF_TROOP_QUAL1 + kIncreaseBase})
        SetHelpText(id, "Disabled, turn off %s to enable", controls_[PREF_COUNTRY_EXP].label);
    }
  }

  void Act(int16_t id) {
    if (id == kEscapeId) {
      leave_ = true;
      return;
    }
    if (id < 1) return;
    if (TwoPlayerLock()) {
      // The typed entries are locked as the buttons are: a figure changed
      // in the middle of a two-player battle would travel in the turn file.
      const int i = id >= 1000 ? id - kEntryBase : id <= 900 ? id % 100 - 1 : -1;
      if (i >= 0 && i < kShownPrefs && !controls_[i].twoPlayer) return;
    }
    // Ranges from the id scheme: 1 to 99 toggle, 101 to 199 and 201 to 299 step down and up, 1000
    // to 1040 open a typed entry; other ids do nothing.
    if (id <= 99) {
      Toggle(id - kToggleBase);
    } else if (id >= 101 && id <= 199) {
      Step(id - kDecreaseBase, -1);
    } else if (id >= 201 && id <= 299) {
      Step(id - kIncreaseBase, +1);
    } else if (id >= 1000 && id < kEntryBase + kShownPrefs) {
      Typed(id - kEntryBase);
    }
  }

  void Toggle(int i) {
    if (i < 0 || i >= kShownPrefs || controls_[i].kind != kToggle) return;
    // 1 - v turns 0 into 1 and 1 into 0.
    Value(i) = static_cast<int16_t>(1 - Value(i));
    redraw_ = true;
  }

  void Step(int i, int direction) {
    if (i < 0 || i >= kShownPrefs) return;
    const uint8_t kind = controls_[i].kind;
    // Toggles and the unused entry have no steps; map sizes step only when sizing is enabled.
    if (kind == kNone || kind == kToggle) return;
    if ((kind == kMapWidth || kind == kMapHeight) && !mapSize_) return;
    // Training sets troop quality: its buttons say they are disabled, and
    // so they are.
    if (IsQuality(kind) && TrainingOn()) return;
    const KindRule& rule = rules_[kind];
    // Points skip the rule table. A decrease from under 250, or one that leaves 99 or less, goes
    // to 0 (default), e.g. 300 becomes 0 and 600 becomes 350. An increase caps at 65000.
    if (IsPoints(kind)) {
      int points = static_cast<int>(Points(i));
      if (direction < 0) {
        points = points < 250 ? 0 : points - 250;
        if (points <= 99) points = 0;
      } else {
        points += 250;
        if (points > 65000) points = 65000;
      }
      // Stored through uint16_t so values past 32767 survive in the int16_t slot and read back
      // correctly through Points.
      Value(i) = static_cast<int16_t>(static_cast<uint16_t>(points));
    } else {
      // Held at both ends: a value from a loaded game may lie outside the
      // range, and a step must not leave it there.
      Value(i) = static_cast<int16_t>(Held(Value(i) + direction * rule.step, rule));
    }
    redraw_ = true;
  }

  void Typed(int i) {
    if (i < 0 || i >= kShownPrefs) return;
    const uint8_t kind = controls_[i].kind;
    // Only the per-side rows and artillery have a typed entry button.
    if (!SideZero(kind) && !SideOne(kind) && kind != kArtillery) return;
    const char* prompt = TypedPrompt(i);
    if (!prompt) return;
    if (IsQuality(kind) && TrainingOn()) return;
    // Escape, or an answer that is no number, keeps the value.
    const int32_t answer = InputNumber(kPromptPane, prompt);
    // Set before the check so the screen is redrawn after the prompt whether or not the value
    // changes.
    redraw_ = true;
    if (answer == kNoNumber) return;
    if (IsPoints(kind)) {
      // Typed points cap at 65000, and anything under 100, negatives included, becomes 0
      // (default); e.g. 80 stores 0 and 70000 stores 65000.
      int32_t points = answer > 65000 ? 65000 : answer;
      if (points < 100) points = 0;
      Value(i) = static_cast<int16_t>(static_cast<uint16_t>(points));
    } else {
      // Other kinds clamp to their rule, e.g. a typed 500 for a percent becomes 250 and a typed -5
      // for sorties becomes -1.
      Value(i) = static_cast<int16_t>(Held(answer, rules_[kind]));
    }
  }

  Control controls_[kShownPrefs];
  KindRule rules_[kKindCount];
  // unlocked_ and mapSize_ are PreferencesScreen's arguments, fixed for the visit.
  uint8_t unlocked_;
  uint8_t mapSize_;
  int16_t musicAtOpening_ = 0;
  int ox_ = 0, oy_ = 0;
  // Starts true so the first pass of Run draws the screen.
  bool redraw_ = true;
  bool leave_ = false;
};

void SetInks(const uint8_t (&inks)[6]) {
  // Sets only the message-ink entry of each of the six tables; other glyph colours are untouched.
  for (int t = 0; t < 6; ++t) gTextColours[t][kMessageInkGlyph] = inks[t];
}

}  // namespace

void PreferencesScreen(uint8_t unlocked, uint8_t mapSize) {
  // Constructed before the screen state, so it lives until after Close has run.
  const KeptButtonLayout kept;
  PreferencesScreenState screen(unlocked, mapSize);
  screen.Open();
  screen.Run();
  screen.Close();
}

// Tables: print, normal, hover, inert caption, pressed, hover and pressed.
void TextColourScheme1(Button*) { SetInks({11, 10, 14, 15, 13, 118}); }
void TextColourScheme2(Button*) { SetInks({13, 13, 14, 15, 11, 118}); }
void UnitListTextColours(Button*) { SetInks({243, 242, 241, 0, 118, 15}); }
void TextColourScheme4(Button*) { SetInks({11, 11, 14, 15, 13, 118}); }
void TextColourScheme5(Button*) { SetInks({99, 99, 40, 118, 241, 14}); }
void TextColourScheme6(Button*) { SetInks({40, 40, 99, 118, 241, 14}); }
void TextColourScheme7(Button*) { SetInks({118, 118, 240, 125, 241, 14}); }
void TextColourScheme8(Button*) { SetInks({240, 240, 241, 243, 118, 15}); }

// Map sizing off and unlocked 0, so a two-player battle's rules of play stay locked.
void BattlePreferencesScreen() { PreferencesScreen(0, 0); }
