/*
 * Runs the campaign set-up page: four players' nations chosen from a flag grid, start and end
 * dates, the map region, the battle count and the difficulty. Run sets the defaults and then loops
 * Draw, WaitShowingHelp and Act until Act reports that the page is finished. Act handles flag
 * picks, date steps followed by a clamp, player selection and the region itself. Continue is
 * refused while a nation has nothing to buy, and every other button goes to ActOnCampaignForm,
 * which decides the result. The chosen nations live in gCampaignSetupNations, and the region lives
 * in gScenario.campaignRegion.
 */
#include "flow/campaign_setup.h"

#include <cstdint>
#include <string>

#include "flow/battle_setup.h"
#include "flow/campaign_form.h"
#include "flow/nation_check.h"
#include "flow/nation_flags.h"
#include "flow/service_periods.h"
#include "formats/oob_texts.h"
#include "mapgen/locations.h"
#include "platform/sal.h"
#include "runtime/resources.h"
#include "runtime/settings.h"
#include "screens/armour_panels.h"
#include "screens/hover_help.h"
#include "screens/standard_buttons.h"
#include "ui/help_text.h"
#include "ui/panes.h"
#include "ui/text.h"
#include "ui/toolkit.h"
#include "world/random.h"
#include "world/scenario.h"

namespace {

// The form's shared ids map to this page's names. Player flags take ids 1000 to 1003, one for each
// player.
enum : int16_t {
  kPreferences = kCampaignFormPreferences,
  kExit = kCampaignFormExit,
  kContinue = kCampaignFormContinue,
  kStartPrevMonth = 211,
  kStartNextMonth = 212,
  kStartPrevDecade = 227,
  kStartNextDecade = 228,
  kStartPrevYear = 229,
  kStartNextYear = 230,
  kEndPrevMonth = 201,
  kEndNextMonth = 202,
  kEndPrevDecade = 237,
  kEndNextDecade = 238,
  kEndPrevYear = 239,
  kEndNextYear = 240,
  kBattlesUp = kCampaignFormBattlesUp,
  kBattlesDown = kCampaignFormBattlesDown,
  kDifficultyUp = kCampaignFormDifficultyUp,
  kDifficultyDown = kCampaignFormDifficultyDown,
  kFirstPlayer = 1000,
  kRegion = 2000,
};

constexpr int kNoRegion = kDefaultCampaignRegion;
// Region names follow this location row, and regions 0 to 4 are shown by name.
constexpr int kRegionLocationRow = 126;  // "Plains" .. "Desert" follow

// The flag grid by rows; 0 leaves a column empty.
constexpr int16_t kGrid[8][12] = {
    {14, 15, 9, 8, 2, 13, 32, 43, 36, 37, 31, 33},  {30, 29, 35, 54, 38, 58, 47, 41, 4, 39, 40, 34},
    {66, 67, 88, 74, 52, 80, 61, 56, 11, 12, 18, 48}, {23, 25, 73, 26, 27, 20, 28, 71, 19, 5, 68, 51},
    {21, 22, 17, 55, 82, 57, 87, 64, 69, 6, 10, 81},  {59, 75, 16, 50, 76, 70, 89, 79, 42, 24, 3, 65},
    {72, 7, 53, 91, 62, 46, 49, 83, 84, 85, 77, 78},  {44, 63, 90, 86, 0, 0, 0, 0, 60, 92, 93, 45},
};
constexpr int kGridY[8] = {36, 65, 94, 123, 152, 182, 211, 240};

const char* RegionName(int region) { return LocationName(kRegionLocationRow + region); }

class CampaignSetup {
 public:
  // Each run starts with the four default nations and the default region. The page's own dates,
  // battle count and difficulty start from the member defaults.
  bool Run() {
    int dx, dy;
    SetStandardPanes(&dx, &dy);
    ClearActiveMenus();
    ResetMouseButtons();
    ClearHelpTexts();
    ReadIniGameSection();
    gCampaignSetupNations[0] = 11;
    gCampaignSetupNations[1] = 7;
    gCampaignSetupNations[2] = 12;
    gCampaignSetupNations[3] = 30;
    BeginCampaignForm();
    gScenario.campaignRegion = kNoRegion;
    // Seeded once for the screen: polling with a fresh clock seed on every
    // pass made a scripted campaign play differently from run to run.
    RandomSeed(SalTickCount());

    bool result = false;
    for (bool finished = false; !finished;) {
      Draw();
      const int16_t id = WaitShowingHelp();  // the help on the title bar
      ResetMouseButtons();
      finished = Act(id, result);
    }
    EndCampaignForm(&menu_);
    return result;
  }

 private:
  // A null help text leaves the button without help.
  void Button(int16_t id, int x, int y, const char* caption, const char* help) {
    AddTextButtonAt(id, x, y, &menu_, "%s", caption);
    if (help) SetHelpText(id, "%s", help);
  }

  static void PrintDate(int x, int y, int month, int year) {
    PrintAt(x, y, "%s", CampaignDateText(month, year).c_str());
  }

  // The three arrow pairs sit at fixed x positions on a shared row.
  void DateButtons(int y, int16_t nextMonth, int16_t prevMonth, int16_t nextDecade, int16_t prevDecade,
                   int16_t nextYear, int16_t prevYear) {
    AddCampaignArrows(&menu_, nextMonth, prevMonth, 299, y, "Next Month", "Previous Month");
    AddCampaignArrows(&menu_, nextDecade, prevDecade, 418, y, "Next Decade", "Previous Decade");
    // Beside the decade arrows, not over their right edge.
    AddCampaignArrows(&menu_, nextYear, prevYear, 433, y, "Next Year", "Previous Year");
  }

  void Draw() {
    gGameMode = 1;
    // The start date is copied into gScenario on every pass.
    gScenario.month = static_cast<uint8_t>(start_[0]);
    gScenario.year = static_cast<uint8_t>(start_[1]);
    SetStandardPanes(&dx_, &dy_);
    TileBackground(0);
    ClearActiveMenus();
    ClearHelpTexts();
    gCurrentPane = 5;
    LoadScreenShape("battle.shp");
    ShowGraphicsFile("BIGLCD2.SHP");
    SetTitleBarPane(66 + dx_, 4 + dy_, 572 + dx_, 20 + dy_);
    OpenMenu(&menu_, 110, 330, -1, "");
    ActivateMenu(&menu_);

    // The grid is filled only when the window 1/46 to 12/120 contains the chosen dates. Each flag
    // then appears only when its own service window, as SetupFlagWindow gives it, contains the
    // same span.
    if (WindowContains(1, 46, 12, 120, start_[0], start_[1], end_[0], end_[1])) {
      for (int row = 0; row < 8; ++row) {
        for (int col = 0; col < 12; ++col) {
          const int16_t id = kGrid[row][col];
          int16_t fm, fy, tm, ty;
          if (id == 0 || !SetupFlagWindow(id, nullptr, fm, fy, tm, ty)) continue;
          if (!WindowContains(fm, fy, tm, ty, start_[0], start_[1], end_[0], end_[1])) continue;
          AddNationFlagButton(&menu_, id, SetupFlagNation(id), 50 + 45 * col, kGridY[row]);
        }
      }
    }

    SetMessageInk(14);
    PrintAt(250, 280, "CAMPAIGN SET UP");
    PrintNationsLine(gCampaignSetupNations, 4, 293);
    static const int kPlayerX[4] = {40, 90, 90, 90};
    static const int kPlayerY[4] = {320, 320, 360, 400};
    SetMessageInk(10);
    for (int p = 0; p < 4; ++p) {
      const std::string nation = NationName(gCampaignSetupNations[p]);
      PrintAt(kPlayerX[p], kPlayerY[p] - 10, "PLAYER %d", p + 1);
      const int16_t id = static_cast<int16_t>(kFirstPlayer + p);
      AddNationFlagButton(&menu_, id, gCampaignSetupNations[p], kPlayerX[p], kPlayerY[p]);
      SetHelpText(id, "Set player %d nationality (%s)", p + 1, nation.c_str());

      // The player whose nation a flag click sets is shown pressed and marked.
      if (p == player_) {
        SetButtonState(&menu_, id, kButtonPressed);
        SetButtonMark(&menu_, id, 1);
      }
    }

    // The right-hand column is drawn in its own button style, and the previous style is restored
    // after it.
    const ButtonStyle keptStyle = gButtonStyle;
    gButtonStyle = ButtonStyle{1, 0, 1, 1, 0, 0, StandardButtonColours};
    const int region = gScenario.campaignRegion;
    // Any region outside 0 to 4 shows as the default map.
    const bool regional = region >= 0 && region <= 4;
    AddTextButtonAt(kRegion, 477, 310, &menu_, "%s", regional ? RegionName(region) : "DEFAULT MAP");
    SetHelpText(kRegion, "Battle location is : %s", regional ? RegionName(region) : "Default Map");
    Button(kPreferences, 477, 345, "PREFERENCES", "Go to the Preference Menu");
    Button(kExit, 477, 380, "EXIT", "Cancel this campaign");
    Button(kContinue, 477, 415, "CONTINUE", "Start this campaign");
    gButtonStyle = keptStyle;

    SetMessageInk(10);
    PrintAt(335, 310, "START DATE");
    PrintDate(335, 330, start_[0], start_[1]);
    DateButtons(326, kStartNextMonth, kStartPrevMonth, kStartNextDecade, kStartPrevDecade, kStartNextYear,
                kStartPrevYear);
    PrintAt(337, 370, "END DATE");
    PrintDate(335, 390, end_[0], end_[1]);
    DateButtons(386, kEndNextMonth, kEndPrevMonth, kEndNextDecade, kEndPrevDecade, kEndNextYear, kEndPrevYear);

    PrintAt(175, 370, "BATTLES");
    PrintAt(180, 390, "%d", battles_);
    AddCampaignArrows(&menu_, kBattlesUp, kBattlesDown, 220, 386, "Increase number of battles.",
                      "Decrease number of battles.");

    PrintAt(164, 310, "DIFFICULTY LEVEL");
    AddCampaignArrows(&menu_, kDifficultyUp, kDifficultyDown, 257, 326, "Increase campaign difficulty level",
                      "Decrease campaign difficulty level");
    // A difficulty outside -3 to 3 is reset to Normal before it is shown.
    if (difficulty_ < -3 || difficulty_ > 3) difficulty_ = 0;
    PrintAt(140, 330, "%s", ShownDifficulty(difficulty_).c_str());
    PresentScreen();
  }

  // The service period shared by all four chosen nations, which StepYear uses as its bounds.
  void CommonPeriod(int16_t& fm, int16_t& fy, int16_t& lm, int16_t& ly) const {
    CommonServicePeriod(gCampaignSetupNations[0], gCampaignSetupNations[1], gCampaignSetupNations[2],
                        gCampaignSetupNations[3], fm, fy, lm, ly);
  }

  // A year step of the start (date = start_) or end date.
  void StepYear(int16_t* date, int by) {
    int16_t fm, fy, lm, ly;
    CommonPeriod(fm, fy, lm, ly);
    date[1] = static_cast<int16_t>(date[1] + by);
    if (by < 0) {
      if (date[1] < fy) date[1] = fy;
      if (date[1] == fy) date[0] = fm;
    } else {
      if (date[1] > ly) date[1] = ly;
      if (date[1] == ly) date[0] = lm;
    }
  }

  // The month wraps and the year stays put, and ClampCampaignDates then runs on the result.
  static void StepMonth(int16_t* date, int by) { date[0] = WrapCampaignMonth(date[0] + by); }

  // True when the screen is finished.
  bool Act(int16_t id, bool& result) {
    // A flag id is tested first, so the player flag ids only reach the switch below when
    // SetupFlagNation gives them no nation.
    const int nation = SetupFlagNation(id);
    if (nation >= 0) {
      gCampaignSetupNations[player_] = static_cast<int16_t>(nation);
      return false;
    }
    bool dateAction = true;
    switch (id) {
      case kStartPrevMonth: StepMonth(start_, -1); break;
      case kStartNextMonth: StepMonth(start_, 1); break;
      case kEndPrevMonth: StepMonth(end_, -1); break;
      case kEndNextMonth: StepMonth(end_, 1); break;
      case kStartPrevDecade: StepYear(start_, -10); break;
      case kStartPrevYear: StepYear(start_, -1); break;
      case kStartNextDecade: StepYear(start_, 10); break;
      case kStartNextYear: StepYear(start_, 1); break;
      case kEndPrevDecade: StepYear(end_, -10); break;
      case kEndPrevYear: StepYear(end_, -1); break;
      case kEndNextDecade: StepYear(end_, 10); break;
      case kEndNextYear: StepYear(end_, 1); break;
      default: dateAction = false; break;
    }
    if (dateAction) {
      // Both dates are clamped after any date step.
      ClampCampaignDates(start_[0], start_[1], end_[0], end_[1]);
      return false;
    }
    switch (id) {
      case kFirstPlayer:
      case kFirstPlayer + 1:
      case kFirstPlayer + 2:
      case kFirstPlayer + 3: player_ = id - kFirstPlayer; break;
      case kRegion: StepCampaignRegion(); break;
      case kContinue:
        // A refused Continue leaves the page open.
        if (!NationsCanBuy()) break;
        return ActOnCampaignForm(id, gCampaignSetupNations, start_, end_, battles_, difficulty_, result);
      default: return ActOnCampaignForm(id, gCampaignSetupNations, start_, end_, battles_, difficulty_, result);
    }
    return false;
  }

  // Every player's nation must have something to buy at the start date:
  // a battle against a nation with nothing would be fought against no one.
  bool NationsCanBuy() const {
    const int nations[4] = {gCampaignSetupNations[0], gCampaignSetupNations[1], gCampaignSetupNations[2],
                            gCampaignSetupNations[3]};
    return PlayersCanBuy(nations, "Choose another nation or date.");
  }

  Menu menu_;
  int dx_ = 0, dy_ = 0;
  // Which of the four players a grid flag click sets, from 0 to 3.
  int player_ = 0;
  // Month then year, in the scenario's year numbering (year 76 is 1976).
  int16_t start_[2] = {4, 76};
  int16_t end_[2] = {9, 76};
  int battles_ = 10;
  int difficulty_ = 0;
};

}  // namespace

// Out-of-range values show as Normal. Otherwise the index is difficulty+3, with -3 being the
// easiest.
const char* DifficultyText(int difficulty) {
  static const char* const kTexts[7] = {"Easiest (repair +20%%)", "Easier (repair +10%%)", "Easy (repair +5%%)",
                                        "Normal",
                                        "Hard (repair -5%%)",     "Harder (repair -10%%)", "Hardest (repair -20%%)"};
  if (difficulty < -3 || difficulty > 3) return kTexts[3];
  return kTexts[difficulty + 3];
}

bool CampaignSetupScreen() {
  CampaignSetup screen;
  return screen.Run();
}
