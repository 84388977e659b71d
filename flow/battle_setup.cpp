/*
 * Runs the custom battle set-up screen. BattleSetupScreen makes a SetupScreen, which rolls the
 * visibility and sets the default control, purchase, deploy and mission choices. It then loops
 * Draw, WaitForSetupButton and Act until Exit sets gAbortFlag or Continue passes the buying check,
 * and afterwards copies the control choices into gEmail and the home nations. The screen keeps
 * per-side two-bit masks that it mirrors into gPlayerComputer, gCompBuy and gCompDeploy, while the
 * date, nations, missions and visibility live in gScenario. The free functions build the screen's
 * flag, mission and date parts and keep the month and year inside both nations' service periods.
 */
#include "flow/battle_setup.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "flow/nation_check.h"
#include "flow/nation_flags.h"
#include "flow/service_periods.h"
#include "formats/oob_texts.h"
#include "platform/sal.h"
#include "runtime/data_paths.h"
#include "runtime/resources.h"
#include "runtime/settings.h"
#include "screens/armour_panels.h"
#include "screens/hover_help.h"
#include "screens/preferences_screen.h"
#include "ui/help_text.h"
#include "ui/panes.h"
#include "ui/text.h"
#include "ui/toolkit.h"
#include "world/preferences.h"
#include "world/random.h"
#include "world/map_data.h"
#include "world/scenario.h"

namespace {

// A flag button's id and name, with the dates between which it is shown, given as month and year
// counted from 1900.
struct FlagButton {
  int16_t id;
  const char* name;
  int16_t from[2];  // month, year; 0 0 = always shown
  int16_t to[2];
};

// Nation of an id: 2 sets 44, 3..45 set id - 2, 46..93 set id - 1.
const FlagButton kFlags[] = {
    {2, "West Germany", {5, 49}, {12, 120}}, {3, "Egypt", {0, 0}, {0, 0}}, {4, "Poland", {0, 0}, {0, 0}},
    {5, "Syria", {0, 0}, {0, 0}}, {6, "Israel", {5, 48}, {12, 120}}, {7, "Japan", {7, 54}, {12, 120}},
    {8, "France", {0, 0}, {0, 0}}, {9, "Great Britain", {0, 0}, {0, 0}}, {10, "PLO", {0, 0}, {0, 0}},
    {11, "Jordan", {0, 0}, {0, 0}}, {12, "Iran", {0, 0}, {0, 0}}, {13, "Russia", {0, 0}, {0, 0}},
    {14, "USA", {0, 0}, {0, 0}}, {15, "USMC", {0, 0}, {0, 0}}, {16, "China", {0, 0}, {0, 0}},
    {17, "Australia", {0, 0}, {0, 0}}, {18, "Gulf States", {0, 0}, {0, 0}}, {19, "Iraq", {0, 0}, {0, 0}},
    {20, "India", {8, 47}, {12, 120}}, {21, "North Korea", {2, 48}, {12, 120}},
    {22, "South Korea", {9, 48}, {12, 120}}, {23, "Taiwan", {0, 0}, {0, 0}}, {24, "Mujadeen", {0, 0}, {0, 0}},
    {25, "North Vietnam", {1, 48}, {12, 120}}, {26, "South Vietnam", {1, 48}, {4, 75}},
    {27, "Pakistan", {8, 47}, {12, 120}}, {28, "Afghanistan", {0, 0}, {0, 0}}, {29, "Belgium", {0, 0}, {0, 0}},
    {30, "Netherlands", {0, 0}, {0, 0}}, {31, "Norway", {0, 0}, {0, 0}}, {32, "Canada", {0, 0}, {0, 0}},
    {33, "Greece", {0, 0}, {0, 0}}, {34, "Turkey", {0, 0}, {0, 0}}, {35, "Spain", {0, 0}, {0, 0}},
    {36, "Italy", {0, 0}, {0, 0}}, {37, "Denmark", {0, 0}, {0, 0}}, {38, "East Germany", {10, 49}, {9, 90}},
    {39, "Czechoslovakia", {0, 0}, {0, 0}}, {40, "Hungary", {0, 0}, {0, 0}}, {41, "Romania", {0, 0}, {0, 0}},
    {42, "Libya", {0, 0}, {0, 0}}, {43, "Yugoslavia", {0, 0}, {0, 0}}, {44, "Green", {0, 0}, {0, 0}},
    {45, "Red", {0, 0}, {0, 0}}, {46, "Argentina", {0, 0}, {0, 0}}, {47, "Austria", {0, 0}, {0, 0}},
    {48, "Cyprus", {8, 60}, {12, 120}}, {49, "Brazil", {0, 0}, {0, 0}}, {50, "Cuba", {0, 0}, {0, 0}},
    {51, "Algeria", {11, 54}, {12, 120}}, {52, "Slovakia", {1, 93}, {12, 120}},
    {53, "South Africa", {0, 0}, {0, 0}}, {54, "Switzerland", {0, 0}, {0, 0}}, {55, "Thailand", {0, 0}, {0, 0}},
    {56, "Albania", {0, 0}, {0, 0}}, {57, "Angola", {11, 75}, {12, 120}},
    {58, "Bosnia-Herzegovina", {3, 92}, {12, 120}}, {59, "Cambodia", {0, 0}, {0, 0}},
    {60, "Chile", {0, 0}, {0, 0}}, {61, "Croatia", {6, 91}, {12, 120}}, {62, "Nigeria", {10, 60}, {12, 120}},
    {63, "Chad", {8, 60}, {12, 120}}, {64, "Ethiopia", {0, 0}, {0, 0}}, {65, "Saudi Arabia", {0, 0}, {0, 0}},
    {66, "Finland", {0, 0}, {0, 0}}, {67, "Sweden", {0, 0}, {0, 0}}, {68, "Sudan", {1, 56}, {12, 120}},
    {69, "Lebanon", {0, 0}, {0, 0}}, {70, "Kenya", {0, 0}, {0, 0}}, {71, "Chechnya", {11, 90}, {12, 120}},
    {72, "Indonesia", {0, 0}, {0, 0}}, {73, "Viet Cong", {12, 46}, {4, 75}}, {74, "Portugal", {0, 0}, {0, 0}},
    {75, "Malaysia", {0, 0}, {0, 0}}, {76, "Zimbabwe", {5, 80}, {12, 120}}, {77, "South Yemen", {11, 67}, {4, 90}},
    {78, "Yemen", {0, 0}, {0, 0}}, {79, "Eritrea", {1, 63}, {12, 120}}, {80, "Ukraine", {8, 91}, {12, 120}},
    {81, "United Nations 3", {0, 0}, {0, 0}}, {82, "Mozambique", {9, 74}, {12, 120}},
    {83, "Ecuador", {0, 0}, {0, 0}}, {84, "El Salvador", {0, 0}, {0, 0}}, {85, "Nicaragua", {0, 0}, {0, 0}},
    {86, "Peru", {0, 0}, {0, 0}}, {87, "Rhodesia", {1, 48}, {4, 80}}, {88, "Bulgaria", {0, 0}, {0, 0}},
    {89, "Somalia", {7, 60}, {12, 120}}, {90, "Tanzania", {4, 64}, {12, 120}}, {91, "Uganda", {10, 62}, {12, 120}},
    {92, "Uruguay", {0, 0}, {0, 0}}, {93, "Paraguay", {0, 0}, {0, 0}},
};

const char* const kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};
// Indexed by water_, 0..3.
const char* const kWaterTexts[4] = {"NO MAJOR WATER", "WIDE RIVER (N to S)", "BEACH", "WIDE RIVER (Random)"};
// Maps control_ (bit 0 set: side 0 is the computer; bit 1: side 1) to gGameMode. The default
// control_ of 2 gives mode 1, both human gives 2, and both computer gives 3.
constexpr int kControlToMode[4] = {2, 0, 1, 3};

// Mission values for both sides and the line printed for them. A mission value of 0 on either side
// counts as an assault (Assaulting).
struct MissionChoice {
  uint8_t side0, side1;
  const char* line;
};
const MissionChoice kMissions[5] = {{3, 0, "PLAYER 2 ASSAULTS PLAYER 1"},
                                    {2, 1, "PLAYER 2 ADVANCES"},
                                    {1, 1, "MEETING ENGAGEMENT"},
                                    {1, 2, "PLAYER 1 ADVANCES"},
                                    {0, 3, "PLAYER 1 ASSAULTS PLAYER 2"}};

bool BothInService() {
  return NationInService(gScenario.nation[0], gScenario.month, gScenario.year) &&
         NationInService(gScenario.nation[1], gScenario.month, gScenario.year);
}

// A from-month of 0 means the flag is shown whatever the date; otherwise InDateWindow decides.
bool FlagShown(const FlagButton& f) {
  if (f.from[0] == 0) return true;
  return InDateWindow(f.from[0], f.from[1], f.to[0], f.to[1]);
}

class SetupScreen {
 public:
  // Visibility is 10 plus three random terms, plus two chances of one more roll each from two
  // kinds of test. A total under 55 may be replaced, when RollDie(6) gives 1, by a fresh roll
  // added to 70.
  void Run() {
    // The preferences may come from a loaded file: held to the map tables.
    gMaxX = MapSizeFromPreference(gPref[PREF_MAP_WIDTH], kMapColumns);
    gMaxY = MapSizeFromPreference(gPref[PREF_MAP_HEIGHT], kMapRows);
    int v = RandomBelow(10) + RandomBelow(20) + RandomBelow(10) + 10;
    for (int i = 0; i < 2; ++i)
      if (RollDie(5) > 2) v += RollDie(10);
    for (int i = 0; i < 2; ++i)
      if (RollDie(2) == 1) v += RollDie(10);
    if (v < 55 && RollDie(6) == 1) v = RollDie(10) + RandomBelow(10) + 70;
    gScenario.visibility = static_cast<uint8_t>(v);
    ReadIniGameSection();
    SetMissions(2);
    // A battle starts with fire spending its rounds.
    gKeepRounds = 0;
    gStoredMap = 0;
    // Overwritten from control_ by the first Draw; the defaults below match control_, purchase_
    // and deploy_ of 2 (side 0 human, side 1 computer).
    gGameMode = 3;
    gPlayerComputer[0] = 0;
    gPlayerComputer[1] = 1;
    gCompBuy[0] = 0;
    gCompBuy[1] = 1;
    gCompDeploy[0] = 0;
    gCompDeploy[1] = 1;
    gPurchaseMode = 1;
    gRandomRiver = 0;
    gWaterChoice = 0;
    gVisibilityChoice = 5;
    // Moves the date, if needed, into a span where both default nations are in service.
    ClampYearToService(false);

    for (bool finished = false; !finished;) {
      Draw();
      const int16_t id = WaitForSetupButton();
      ResetMouseButtons();
      finished = Act(id);
    }
    // Water applies only to an assault, and settings 0 and 4 keep the water on SetMissions, so a
    // water choice that no longer fits the final mission is cleared here.
    if (!Assaulting()) {
      water_ = 0;
      gWaterChoice = 0;
    }
    CloseMenu(&menu_);
    ClearActiveMenus();
    // The chosen control is copied into gEmail and marked valid, after the loop, so only the final
    // choices are kept.
    gEmail.gameMode = gGameMode;
    gEmail.playerComputer[0] = gPlayerComputer[0];
    gEmail.playerComputer[1] = gPlayerComputer[1];
    gEmail.controlValid = 1;
    gHomeNation[0] = gScenario.nation[0];
    gHomeNation[1] = gScenario.nation[1];
    gCapturedMode = 0;
  }

 private:
  bool Assaulting() const { return gScenario.mission[0] == 0 || gScenario.mission[1] == 0; }

  // Settings 1..3 are not assaults, so they reset the water choice; 0 and 4 keep it.
  void SetMissions(int setting) {
    mission_ = setting;
    SetSetupMissions(setting);
    if (setting >= 1 && setting <= 3) {
      water_ = 0;
      gWaterChoice = 0;
    }
  }

  void Toggle(const char* caption, int16_t id, int x, int y) {
    AddTextButtonAt(id, x, y, &menu_, "%s", caption);
  }

  // Rebuilds the whole screen on every pass, starting by recomputing gGameMode from control_. Each
  // side's three toggles use ids 180, 380 and 480 plus twice the side, so side 1's control toggle
  // is 182.
  void Draw() {
    gGameMode = static_cast<uint16_t>(kControlToMode[control_]);
    DrawSetupBackground(&dx_, &dy_);
    ClearActiveMenus();
    ClearHelpTexts();
    gCurrentPane = 5;
    OpenMenu(&menu_, 0, 0, -1, "");
    ActivateMenu(&menu_);
    AddSetupFlagGrid(&menu_);
    const std::string n0 = NationName(gScenario.nation[0]);
    const std::string n1 = NationName(gScenario.nation[1]);
    const char* who[2] = {"Human", "Computer"};
    AddSetupPlayerFlags(&menu_, player_);
    for (int side = 0; side < 2; ++side) {
      const int x = side == 0 ? 8 : 330;
      const std::string& n = side == 0 ? n0 : n1;
      // Each side reads its own bit of the masks: with control_ 2, side 0 reads 0 (Human) and side
      // 1 reads 1 (Computer).
      const int control = (control_ >> side) & 1, buy = (purchase_ >> side) & 1, deploy = (deploy_ >> side) & 1;
      Toggle(who[control], static_cast<int16_t>(180 + 2 * side), x, 208);
      SetHelpText(180 + 2 * side, "%s %s, press to change", n.c_str(), who[control]);
      Toggle((std::string("PURCHASE ") + who[buy]).c_str(), static_cast<int16_t>(380 + 2 * side), x, 226);
      SetHelpText(380 + 2 * side, "%s Purchase %s", who[buy], n.c_str());
      Toggle((std::string("DEPLOY ") + who[deploy]).c_str(), static_cast<int16_t>(480 + 2 * side), x, 244);
      SetHelpText(480 + 2 * side, "%s Deploy %s", who[deploy], n.c_str());
    }
    PrintAt(8, 270, "MAP TYPE %s", gStoredMap ? "Custom" : "Random");
    Toggle("Custom", 151, 130, 266);
    Toggle("Random", 150, 200, 266);
    SetHelpText(151, "Use a Custom Battle Map");
    SetHelpText(150, "Use a Random Generated Battle Map");
    PrintAt(330, 270, "MAP SIZE");
    char size[24];
    // The caption gives height by width, in the order the help text below describes.
    std::snprintf(size, sizeof size, "%dx%d", gPref[PREF_MAP_HEIGHT], gPref[PREF_MAP_WIDTH]);
    Toggle(size, 209, 400, 266);
    SetHelpText(209, "MAP SIZE = %d High by %d Wide.  Press to change these numbers in Preferences.",
                gPref[PREF_MAP_HEIGHT], gPref[PREF_MAP_WIDTH]);
    // The water controls appear only while the mission is an assault.
    if (Assaulting()) {
      PrintAt(8, 292, "WATER CONDITIONS %s", kWaterTexts[water_]);
      Toggle("+", 1902, 250, 288);
      Toggle("-", 1903, 270, 288);
      SetHelpText(1902, "current setting is %s, press to increment", kWaterTexts[water_]);
      SetHelpText(1903, "current setting is %s, press to decrement", kWaterTexts[water_]);
    }
    PrintAt(330, 292, "VISIBILITY %d", gScenario.visibility);
    Toggle("+", 1900, 450, 288);
    Toggle("-", 1901, 470, 288);
    SetHelpText(1900, "visibility is %d, press to increase", gScenario.visibility);
    SetHelpText(1901, "visibility is %d, press to decrease", gScenario.visibility);
    AddSetupDateButtons(&menu_);
    AddSetupMissionButtons(&menu_, mission_);
    Toggle("PREFERENCES", 197, 8, 420);
    Toggle("EXIT", 198, 330, 420);
    Toggle("CONTINUE", 199, 500, 420);
    SetHelpText(197, "Go to the Preference Menu");
    SetHelpText(198, "Cancel this battle");
    SetHelpText(199, "Build this battle");
    PresentScreen();
  }

  // True when the screen is finished.
  bool Act(int16_t id) {
    // Flag ids (2..93) are tested first and set the nation of the selected player; they do not
    // overlap any id in the switch below.
    const int nation = SetupFlagNation(id);
    if (nation >= 0) {
      gScenario.nation[player_] = static_cast<uint8_t>(nation);
      return false;
    }
    switch (id) {
      case 1000:
      case 1001: player_ = id - 1000; break;
      case 170: case 171: case 172: case 173: case 174: SetMissions(id - 170); break;
      case 180:
      case 182: {
        // Maps 180 to bit 0 and 182 to bit 1; the toggled bit is copied into that side's global at
        // once.
        const int bit = (id - 180) / 2;
        control_ ^= 1 << bit;
        gPlayerComputer[bit] = static_cast<uint8_t>((control_ >> bit) & 1);
        break;
      }
      case 380:
      case 382: {
        const int bit = (id - 380) / 2;
        purchase_ ^= 1 << bit;
        gCompBuy[bit] = static_cast<uint8_t>((purchase_ >> bit) & 1);
        break;
      }
      case 480:
      case 482: {
        const int bit = (id - 480) / 2;
        deploy_ ^= 1 << bit;
        gCompDeploy[bit] = static_cast<uint8_t>((deploy_ >> bit) & 1);
        break;
      }
      case 150: gStoredMap = 0; break;
      case 151: gStoredMap = 1; break;
      case 197:
      case 209:
        PreferencesScreen(1, 1);
        TileBackground(0);
        break;
      // Visibility stays within 1..99.
      case 1900: if (gScenario.visibility <= 98) ++gScenario.visibility; break;
      case 1901: if (gScenario.visibility != 1) --gScenario.visibility; break;
      // water_ stays within 0..3, and gWaterChoice follows it.
      case 1902: if (water_ < 3) ++water_; gWaterChoice = static_cast<uint8_t>(water_); break;
      case 1903: if (water_ > 0) --water_; gWaterChoice = static_cast<uint8_t>(water_); break;
      case 201:
        // The month wraps from January to December and back. Moving forward clamps upward to the
        // earliest allowed month, and moving back clamps to the latest.
        gScenario.month = static_cast<uint8_t>(gScenario.month <= 1 ? 12 : gScenario.month - 1);
        ClampMonthToService(false);
        break;
      case 202:
        gScenario.month = static_cast<uint8_t>(gScenario.month >= 12 ? 1 : gScenario.month + 1);
        ClampMonthToService(true);
        break;
      case 237: StepYear(-10); ClampYearToService(false); break;
      case 238: StepYear(10); ClampYearToService(true); break;
      case 239: StepYear(-1); ClampYearToService(false); break;
      case 240: StepYear(1); ClampYearToService(true); break;
      // Exit finishes the screen with gAbortFlag set.
      case 198: gAbortFlag = 1; return true;
      // Continue finishes only when both sides can buy something; otherwise the screen stays up.
      case 199: return SetupSidesCanBuy();
      default: break;
    }
    return false;
  }

  // Years stay within 46..120, printed by AddSetupDateButtons as 1946..2020.
  static void StepYear(int by) {
    int year = gScenario.year + by;
    if (year < 46) year = 46;
    if (year > 120) year = 120;
    gScenario.year = static_cast<uint8_t>(year);
  }

  // control_, purchase_ and deploy_ are two-bit masks with one bit per side; a set bit means the
  // computer.
  Menu menu_;
  int dx_ = 0, dy_ = 0;
  int player_ = 0;
  int mission_ = 2;
  int control_ = 2;
  int purchase_ = 2;
  int deploy_ = 2;
  int water_ = 0;
};

}  // namespace

void DrawSetupBackground(int* dx, int* dy) {
  SetStandardPanes(dx, dy);
  TileBackground(0);
  gCurrentPane = 5;
  // The dark backdrop keeps the labels readable; the flags are frames of
  // the screen shape.
  ShowGraphicsFile("BIGLCD2.SHP");
  LoadScreenShape("battle.shp");
  gTextBackground = -1;
}

// Sets the title bar to the hover help line before it waits, so help texts show there.
int16_t WaitForSetupButton() {
  int dx, dy;
  CentringOffsets(&dx, &dy);
  SetTitleBarPane(8 + dx, kSetupHoverLineTop + dy, 632 + dx, kSetupHoverLineTop + 16 + dy);
  return WaitShowingHelp();
}

void AddSetupFlagGrid(Menu* menu) { AddCompactFlagGrid(menu, kSetupFlagsTop); }

// The selected player's flag is drawn pressed and marked, and its line is printed in ink 14 with a
// trailing "  <".
void AddSetupPlayerFlags(Menu* menu, int player) {
  for (int side = 0; side < 2; ++side) {
    const int x = side == 0 ? 8 : 330;
    const int16_t id = static_cast<int16_t>(1000 + side);
    const std::string name = NationName(gScenario.nation[side]);
    AddNationFlagButton(menu, id, gScenario.nation[side], x, kSetupPlayerFlagsTop);
    SetHelpText(id, "Set player %d nationality (%s)", side + 1, name.c_str());
    if (side == player) {
      SetButtonState(menu, id, kButtonPressed);
      SetButtonMark(menu, id, 1);
    }
    SetMessageInk(side == player ? 14 : 10);
    PrintAt(x + 46, kSetupPlayerFlagsTop + 8, "PLAYER %d: %s%s", side + 1, name.c_str(),
            side == player ? "  <" : "");
    SetMessageInk(10);
  }
}

bool SetupSidesCanBuy() {
  const int nations[2] = {gScenario.nation[0], gScenario.nation[1]};
  return PlayersCanBuy(nations, "Choose another nation or date: that side could buy nothing.");
}

// A setting outside 0..4 leaves the missions unchanged.
void SetSetupMissions(int setting) {
  if (setting < 0 || setting > 4) return;
  gScenario.mission[0] = kMissions[setting].side0;
  gScenario.mission[1] = kMissions[setting].side1;
}

// In the help texts, settings 0 and 1 name player 2 first, as the side that assaults or advances.
void AddSetupMissionButtons(Menu* menu, int setting) {
  const std::string n0 = NationName(gScenario.nation[0]);
  const std::string n1 = NationName(gScenario.nation[1]);
  if (setting >= 0 && setting <= 4) PrintAt(8, 356, "%s", kMissions[setting].line);
  static const char* const kMissionCaptions[5] = {"P2 ASSAULTS", "P2 ADVANCES", "MEETING", "P1 ADVANCES",
                                                  "P1 ASSAULTS"};
  for (int m = 0; m < 5; ++m) {
    AddTextButtonAt(static_cast<int16_t>(170 + m), 8 + m * 120, 372, menu, "%s", kMissionCaptions[m]);
    const std::string& a = m < 2 ? n1 : n0;
    const std::string& b = m < 2 ? n0 : n1;
    if (m == 0 || m == 4)
      SetHelpText(170 + m, "%s Assaults %s", a.c_str(), b.c_str());
    else if (m == 2)
      SetHelpText(170 + m, "Meeting Engagement between %s and %s", n0.c_str(), n1.c_str());
    else
      SetHelpText(170 + m, "%s Advances vs %s", a.c_str(), b.c_str());
  }
}

// A year under 100 prints as 19yy, and 100 up prints as 20 plus two digits, so 105 prints as 2005.
void AddSetupDateButtons(Menu* menu) {
  const int month = gScenario.month >= 1 && gScenario.month <= 12 ? gScenario.month : 1;
  if (gScenario.year < 100)
    PrintAt(8, 314, "BATTLE DATE %s 19%d", kMonthNames[month - 1], gScenario.year);
  else
    PrintAt(8, 314, "BATTLE DATE %s 20%.2d", kMonthNames[month - 1], gScenario.year - 100);
  const struct {
    const char* caption;
    int16_t id;
    int x;
  } kDates[6] = {{"Previous Month", 201, 8},  {"Next Month", 202, 120},      {"Previous Year", 239, 220},
                 {"Next Year", 240, 330},     {"Previous Decade", 237, 420}, {"Next Decade", 238, 540}};
  // At their places, each moved right past the one before where a font
  // makes that one wider.
  const ButtonStyle kept = gButtonStyle;
  gButtonStyle = ButtonStyle{1, 0, 0, 1, 0, 0, nullptr};
  // free is the first x to the right of the last button plus 8. A button that is not returned is
  // taken to be 100 wide.
  int free = 0;
  for (const auto& d : kDates) {
    const Button* b = AddTextButtonAt(d.id, std::max(d.x, free), 330, menu, "%s", d.caption);
    free = (b ? b->x1 : d.x + 100) + 8;
  }
  gButtonStyle = kept;
}

// For example, id 2 gives 44, id 10 gives 8 and id 50 gives 49. Ids 3..45 cover 1..43 and ids
// 46..93 cover 45..92, so 44 is reached only through id 2.
int SetupFlagNation(int id) {
  if (id == 2) return 44;
  if (id >= 3 && id <= 45) return id - 2;
  if (id >= 46 && id <= 93) return id - 1;
  return -1;
}

// An id missing from kFlags is not shown.
bool SetupFlagShown(int id) {
  for (const FlagButton& f : kFlags)
    if (f.id == id) return FlagShown(f);
  return false;
}

// name may be null. A flag with no date window reports the full span, January 46 to December 120.
// The result is false for an id missing from kFlags.
bool SetupFlagWindow(int id, const char** name, int16_t& fromMonth, int16_t& fromYear, int16_t& toMonth,
                     int16_t& toYear) {
  for (const FlagButton& f : kFlags) {
    if (f.id != id) continue;
    if (name) *name = f.name;
    const bool always = f.from[0] == 0;
    fromMonth = always ? 1 : f.from[0];
    fromYear = always ? 46 : f.from[1];
    toMonth = always ? 12 : f.to[0];
    toYear = always ? 120 : f.to[1];
    return true;
  }
  return false;
}

// Narrows the allowed months to those both nations allow in the current year: a nation whose first
// year this is raises the low bound to its first month, and a nation whose last year this is
// lowers the high bound to its last month. For example, with side 0 starting 5/49 and the year 49,
// low becomes 5, so stepping up picks May.
void ClampMonthToService(bool up) {
  if (BothInService()) return;
  int low = 1, high = 12;
  for (int side = 0; side < 2; ++side) {
    int16_t fm, fy, lm, ly;
    NationServicePeriod(gScenario.nation[side], fm, fy, lm, ly);
    const int lo = gScenario.year == fy ? fm : 1;
    const int hi = gScenario.year == ly ? lm : 12;
    if (lo > low) low = lo;
    if (hi < high) high = hi;
  }
  gScenario.month = static_cast<uint8_t>(up ? low : high);
}

// Stepping up moves to the later of the two service starts; when both start in the same year, the
// later first month is used. Stepping down moves to the earlier of the two ends; when both end in
// the same year, the earlier last month is used.
void ClampYearToService(bool up) {
  if (BothInService()) return;
  int16_t fm[2], fy[2], lm[2], ly[2];
  for (int side = 0; side < 2; ++side) NationServicePeriod(gScenario.nation[side], fm[side], fy[side], lm[side], ly[side]);
  if (up) {
    if (fy[0] == fy[1]) {
      gScenario.year = static_cast<uint8_t>(fy[0]);
      gScenario.month = static_cast<uint8_t>(fm[0] > fm[1] ? fm[0] : fm[1]);
    } else {
      const int later = fy[0] > fy[1] ? 0 : 1;
      gScenario.year = static_cast<uint8_t>(fy[later]);
      gScenario.month = static_cast<uint8_t>(fm[later]);
    }
  } else {
    if (ly[0] == ly[1]) {
      gScenario.year = static_cast<uint8_t>(ly[0]);
      gScenario.month = static_cast<uint8_t>(lm[0] < lm[1] ? lm[0] : lm[1]);
    } else {
      const int earlier = ly[0] < ly[1] ? 0 : 1;
      gScenario.year = static_cast<uint8_t>(ly[earlier]);
      gScenario.month = static_cast<uint8_t>(lm[earlier]);
    }
  }
}

void BattleSetupScreen() {
  SetupScreen screen;
  screen.Run();
}
