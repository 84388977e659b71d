#include "flow/long_campaign.h"

#include <cstring>
#include <string>

#include "ai/computer_deploy.h"
#include "ai/computer_purchase.h"
#include "battle/end_of_phase.h"
#include "flow/battle_flow.h"
#include "flow/battle_report.h"
#include "flow/battle_score.h"
#include "flow/campaign_form.h"
#include "flow/campaign_loop.h"
#include "flow/campaign_repair.h"
#include "flow/campaign_setup.h"
#include "flow/phase_menus.h"
#include "flow/purchase_screen.h"
#include "formats/oob_texts.h"
#include "mapgen/generator_vars.h"
#include "mapgen/locations.h"
#include "mapgen/map_features.h"
#include "platform/sal.h"
#include "runtime/data_paths.h"
#include "runtime/resources.h"
#include "screens/battle_experience.h"
#include "screens/hover_help.h"
#include "screens/line_up.h"
#include "screens/slot_screens.h"
#include "ui/help_text.h"
#include "ui/map_draw.h"
#include "ui/panes.h"
#include "ui/shell_services.h"
#include "ui/text.h"
#include "ui/toolkit.h"
#include "world/hex_occupancy.h"
#include "world/map_data.h"
#include "world/preferences.h"
#include "world/random.h"
#include "world/scenario.h"

namespace {

// The long campaign runs while the year is below 100; only a lost commander
// sets it there.
constexpr int kCampaignOverYear = 100;

enum : int16_t {
  kPreferences = kCampaignFormPreferences,
  kExit = kCampaignFormExit,
  kContinue = kCampaignFormContinue,
  kPrevMonth = 211,
  kNextMonth = 212,
  kPrevYear = 229,
  kNextYear = 230,
  kBattlesUp = kCampaignFormBattlesUp,
  kBattlesDown = kCampaignFormBattlesDown,
  kDifficultyUp = kCampaignFormDifficultyUp,
  kDifficultyDown = kCampaignFormDifficultyDown,
  kPlayerFlag = 1000,
};

// ---------------------------------------------------------------------------
// The list of long campaigns.

struct ListEntry {
  int16_t id;
  int y;
  const char* caption;
  const char* help;
};
constexpr ListEntry kListEntries[7] = {
    {1, 100, "First Persian Gulf War", "Play the First Persian Gulf War (1980-84)"},
    {7, 115, "Second Persian Gulf War", "Second Persian Gulf War (1991) Mini-Campaign"},
    {2, 130, "USSR in Afghanistan", "Play as USSR in Afghanistan Campaign (1978-84)"},
    {3, 145, "NATO-WARPACT Central Front", "World War 3 'what if' - NATO Central Front"},
    {4, 160, "Arab-Israeli War 1948", "1st Arab-Israeli War 1948"},
    {5, 175, "Arab-Israeli War 1967", "2nd Arab-Israeli War 1967"},
    {6, 190, "Arab-Israeli War 1972", "3rd Arab-Israeli War 1972"},
};

// The button frames of the interface shape.
constexpr int kListButtonFrame = 10;
constexpr int kExitButtonFrame = 8;
constexpr int kListBackgroundFrame = 3;

void DrawList(Menu* menu, int* selection) {
  int dx, dy;
  SetStandardPanes(&dx, &dy);
  LoadScreenShape("battle.shp");
  gCurrentPane = 5;
  if (gPane[5] && gScreenShape) DrawShapeFrame(gPane[5], gScreenShape, kListBackgroundFrame, 0, 0);
  SetTitleBarPane(66 + dx, 9 + dy, 454 + dx, 24 + dy);
  ClearActiveMenus();
  OpenMenu(menu, 110, 330, -1, "");
  ActivateMenu(menu);
  ClearHelpTexts();
  gHoverPictures = 0;
  gHoverUnitPage = 0;

  SetMessageInk(13);
  PrintAt(30, 300, "(NB - Long Campaigns are NOT IMPLEMENTED in V1 - the list is for demo purposes ONLY!)");
  if (*selection < 1 || *selection > 7) *selection = 255;
  SetMessageInk(14);
  PrintAt(50, 60, "%s", LongCampaignTitle(*selection));

  for (const ListEntry& e : kListEntries) {
    AddShapeButtonText(menu, e.id, 150, e.y, gScreenShape, kListButtonFrame, "%s", e.caption);
    SetHelpText(e.id, "%s", e.help);
  }
  AddShapeButtonText(menu, kExit, 457, 370, gScreenShape, kExitButtonFrame, "%s", "EXIT");
  SetHelpText(kExit, "%s", "Cancel this selection");
  if (*selection >= 1 && *selection <= 7) SetButtonState(menu, *selection, kButtonPressed);
  PumpAndPresentPane(5);
}

// Waits for a button, serving the window meanwhile.
int16_t PollForButton() {
  const int16_t id = WaitShowingHelp();
  ResetMouseButtons();
  return id;
}

// ---------------------------------------------------------------------------
// The set-up form.

// The eleven nations player 1 may lead, by flag button: id, y.
struct FlagEntry {
  int16_t id;
  int y;
};
constexpr FlagEntry kFlags[11] = {{14, 36},  {13, 65},  {9, 94},   {36, 123}, {2, 152}, {32, 181},
                                  {7, 210},  {20, 239}, {15, 268}, {17, 297}, {4, 326}};

int FlagNation(int id) { return id == 2 ? 44 : (id >= 3 && id <= 45 ? id - 2 : -1); }
int FlagId(int nation) { return nation == 44 ? 2 : nation + 2; }
int FlagFrame(int id) { return 5 * (id - 2) + 13; }

// The first month a nation's long campaign may start in.
void EarliestStart(int nation, int16_t* month, int16_t* year) {
  struct Start {
    int nation, month, year;
  };
  static const Start kStarts[] = {{5, 12, 41},  {7, 4, 40},  {12, 5, 42}, {13, 8, 42},
                                  {15, 12, 40}, {18, 11, 40}, {30, 7, 43}, {34, 6, 40}};
  *month = 9;
  *year = 39;
  for (const Start& s : kStarts)
    if (s.nation == nation) {
      *month = static_cast<int16_t>(s.month);
      *year = static_cast<int16_t>(s.year);
    }
}

void CampaignEnd(int nation, int16_t* month, int16_t* year) {
  if (nation == 5 || nation == 13 || nation == 14 || nation == 15 || nation == 18) {
    *month = 8;
    *year = 45;
  } else if (nation == 34) {
    *month = 6;
    *year = 43;
  } else {
    *month = 4;
    *year = 45;
  }
}

class LongSetupForm {
 public:
  bool Run() {
    int dx, dy;
    SetStandardPanes(&dx, &dy);
    ClearActiveMenus();
    ResetMouseButtons();
    ClearHelpTexts();
    BeginCampaignForm();
    gScenario.month = 9;
    gScenario.year = 39;
    // Seeded once for the screen: a fresh clock seed before every poll made a
    // scripted campaign play differently from run to run.
    RandomSeed(SalTickCount());

    bool result = false;
    for (bool finished = false; !finished;) {
      Draw();
      finished = Act(PollForButton(), result);
    }
    EndCampaignForm(&menu_);
    return result;
  }

 private:
  void Draw() {
    CampaignEnd(nations_[0], end_, end_ + 1);
    // Pane 5 stands centred on a larger screen: only the title bar, a pane
    // of its own, takes the offsets.
    int dx, dy;
    SetStandardPanes(&dx, &dy);
    TileBackground(0);
    ClearActiveMenus();
    ClearHelpTexts();
    gCurrentPane = 5;
    LoadScreenShape("battle.shp");
    SetTitleBarPane(66 + dx, 4 + dy, 572 + dx, 20 + dy);
    OpenMenu(&menu_, 110, 330, -1, "");
    ActivateMenu(&menu_);
    gHoverPictures = 0;
    gHoverUnitPage = 0;

    SetMessageInk(14);
    PrintAt(246, 60, "WW2 LONG CAMPAIGN SETUP");
    for (const FlagEntry& f : kFlags) {
      AddShapeButton(&menu_, f.id, 67, f.y, gScreenShape, FlagFrame(f.id), 0);
      SetHelpText(f.id, "%s", NationName(static_cast<int16_t>(FlagNation(f.id))).c_str());
    }
    const int nation = nations_[0];
    AddShapeButton(&menu_, kPlayerFlag, 354, 110, gScreenShape, FlagFrame(FlagId(nation)), 0);
    SetHelpText(kPlayerFlag, "Set player 1 nationality (%s)", NationName(static_cast<int16_t>(nation)).c_str());
    SetButtonState(&menu_, kPlayerFlag, kButtonPressed);
    SetMessageInk(10);
    PrintAt(304, 125, "PLAYER 1");

    AddShapeButtonText(&menu_, kPreferences, 477, 335, gScreenShape, kExitButtonFrame, "%s",
                       "PREFERENCES");
    SetHelpText(kPreferences, "%s", "Go to the Preference Menu");
    AddShapeButtonText(&menu_, kExit, 477, 375, gScreenShape, kExitButtonFrame, "%s", "EXIT");
    SetHelpText(kExit, "%s", "Cancel this campaign");
    AddShapeButtonText(&menu_, kContinue, 477, 415, gScreenShape, kExitButtonFrame, "%s", "CONTINUE");
    SetHelpText(kContinue, "%s", "Start this campaign");

    // The flags stand in a column from x 67: the dates, the battles and the
    // difficulty to the right of it, each with its arrows.
    SetMessageInk(10);
    PrintAt(230, 180, "START DATE");
    PrintDate(230, 195, start_[0], start_[1]);
    AddCampaignArrows(&menu_, kNextMonth, kPrevMonth, 205, 191, "Next Month", "Previous Month");
    AddCampaignArrows(&menu_, kNextYear, kPrevYear, 345, 191, "Next Year", "Previous Year");
    PrintAt(230, 225, "END DATE");
    PrintDate(230, 240, end_[0], end_[1]);

    PrintAt(230, 270, "Battles to be fought");
    PrintAt(230, 285, "%d", battles_);
    AddCampaignArrows(&menu_, kBattlesUp, kBattlesDown, 205, 281, "Increase number of battles.",
                      "Decrease number of battles.");

    PrintAt(230, 315, "Difficulty Level");
    AddCampaignArrows(&menu_, kDifficultyUp, kDifficultyDown, 205, 326, "Increase campaign difficulty level",
                      "Decrease campaign difficulty level");
    PrintAt(230, 330, "%s", ShownDifficulty(difficulty_).c_str());
    PresentScreen();
  }

  static void PrintDate(int x, int y, int month, int year) {
    PrintAt(x, y, "%s", CampaignDateText(month, year).c_str());
  }

  // The start month kept from the earliest start on and up to the end.
  void KeepMonthInside() {
    if (start_[1] == earliest_[1] && start_[0] < earliest_[0]) start_[0] = earliest_[0];
    if (start_[1] == end_[1] && start_[0] > end_[0]) start_[0] = end_[0];
  }

  void SetNation(int nation) {
    if (nation == nations_[0]) return;
    nations_[0] = static_cast<int16_t>(nation);
    EarliestStart(nation, &earliest_[0], &earliest_[1]);
    start_[0] = earliest_[0];
    start_[1] = earliest_[1];
    CampaignEnd(nation, end_, end_ + 1);
  }

  // True when the form is finished.
  bool Act(int16_t id, bool& result) {
    const int nation = FlagNation(id);
    if (nation >= 0) {
      SetNation(nation);
      // The header's long campaign set-up values, which the flag buttons
      // write and nothing reads: the nation and its button.
      gScenario.longCampaignSetup[0] = static_cast<int16_t>(nation);
      gScenario.longCampaignSetup[1] = id;
      return false;
    }
    switch (id) {
      case kNextMonth:
        start_[0] = WrapCampaignMonth(start_[0] + 1);
        KeepMonthInside();
        break;
      case kPrevMonth:
        start_[0] = WrapCampaignMonth(start_[0] - 1);
        KeepMonthInside();
        break;
      case kNextYear:
        if (start_[1] < 44) ++start_[1];
        KeepMonthInside();
        break;
      case kPrevYear:
        if (start_[1] > earliest_[1]) --start_[1];
        KeepMonthInside();
        break;
      case kPlayerFlag: break;  // player 1 is the only player to choose
      default: return ActOnCampaignForm(id, nations_, start_, end_, battles_, difficulty_, result);
    }
    return false;
  }

  Menu menu_;
  int16_t nations_[4] = {7, 0, 0, 0};
  int16_t start_[2] = {9, 39};
  int16_t earliest_[2] = {9, 39};
  int16_t end_[2] = {4, 45};
  int battles_ = 60;
  int difficulty_ = 0;
};

// ---------------------------------------------------------------------------
// The campaign.

void ChooseVisibilityKeepingPending() {
  // A pending special battle keeps the last visibility as the first roll.
  int best = gSpecialBattlePending ? gVisibilityChoice : RandomBelow(6);
  for (int i = 0; i < 2; ++i) {
    const int v = RandomBelow(6);
    if (v > best) best = v;
  }
  gVisibilityChoice = static_cast<uint8_t>(best);
}

// The opening of a new long campaign; false when the player left the list,
// the set-up or the opening purchase.
bool OpenLongCampaign() {
  ResetSideFormations(0);
  ResetSideFormations(1);
  ResetSideUnits(0);
  ResetSideUnits(1);
  gGameMode = 1;
  gCampNum = 4;
  const uint8_t air[2] = {gAirControl[0], gAirControl[1]};
  gAirControl[0] = gAirControl[1] = 0;
  gPresetUrban = 0;
  gWideRiver = 0;
  gBeach = 0;
  gCamp = 1;
  gSpent = 0;
  gMineBuy = 0;
  gMoney = 0;
  std::memset(gLocationNameOverride, 0, sizeof gLocationNameOverride);
  gScenario.battlesFought = 0;
  if (!LongCampaignSetupScreen()) return false;

  gScenario.nation[0] = static_cast<uint8_t>(gScenario.campaignNations[0]);
  gScenario.nation[1] = static_cast<uint8_t>(gScenario.campaignNations[1]);
  std::memset(gScenario.menLostTotal, 0, sizeof gScenario.menLostTotal);
  std::memset(gScenario.lossesTotal, 0, sizeof gScenario.lossesTotal);
  gSpecialBattle = 0;
  gPresetBeach = 0;
  gPresetWideRiver = 0;
  ResetCampaignPresets();
  ChooseCampaignMissions();
  gSpecialBattle = 0;
  gSpecialBattlePending = 0;
  gPresetUrban = 0;
  ChooseVisibilityKeepingPending();
  ChooseBattleLocation();
  std::memset(gScenario.resultCount, 0, sizeof gScenario.resultCount);

  gAllowed = OpeningPoints(static_cast<uint16_t>(RandomBelow(250) + 10 * gScenario.campaignStart[1] + 550));
  BuyCommandFormation(0);
  const bool bought = PurchaseScreen(0);
  gAirControl[0] = air[0];
  gAirControl[1] = air[1];
  if (!bought) return false;
  gScenario.campaignStarted = 1;
  gScenario.phase = PHASE_NEW;
  return true;
}

// Phase PHASE_NEW: the next battle's missions, refit, ground and forces.
// False when the player left the purchase.
bool SetUpLongBattle() {
  gScenario.gameLength = static_cast<uint8_t>(15 + RandomBelow(4) + RandomBelow(4));
  gScenario.turn = 0;
  std::memset(gLocationNameOverride, 0, sizeof gLocationNameOverride);
  if (gBeach == 1 || gWideRiver == 1 || gPresetBeach == 1 || gPresetWideRiver == 1) {
    gSpecialBattle = 0;
    gSpecialBattlePending = 0;
  }
  if (gSpecialBattle == 0 && gScenario.battlesFought > 0) {
    ResetCampaignPresets();
    ChooseCampaignMissions();
    RepairCoreUnits();
    if (gPresetBeach == 1) gSpecialBattle = 0;
    if (gPresetWideRiver == 1) {
      gSpecialBattle = 0;
      gWideRiver = 1;
    }
    if (gSpecialBattle == 0) {
      RebuildScreen();
    } else if (SpecialBattleScreen(gSpecialBattle) == 2) {
      gSpecialBattle = 0;
      gSpecialBattlePending = 0;
      RebuildScreen();
    }
  }
  ChooseVisibilityKeepingPending();
  ChooseBattleLocation();

  return PrepareCampaignBattleGround();
}

// Pane 5 cleared after a battle: the background frame on the standard
// screen, colour 0 on a larger one.
void ClearBattlePane() {
  if (gScreenWidth == 640)
    ClearPaneToBackground(5, 0, 0);
  else if (gDrawPane)
    VfxWipePane(gDrawPane, 0);
}

}  // namespace

const char* LongCampaignTitle(int selection) {
  static const char* const kTitles[7] = {
      "LONG CAMPAIGN SETUP - First Persian Gulf War (Iran-Iraq)",
      "LONG CAMPAIGN SETUP - USSR Afghanistan Campaign",
      "LONG CAMPAIGN SETUP - NATO-WARPACT Central Front Campaign",
      "LONG CAMPAIGN SETUP - Arab-Israeli War 1948 Campaign",
      "LONG CAMPAIGN SETUP - Arab-Israeli War 1967 Campaign",
      "LONG CAMPAIGN SETUP - Arab-Israeli War 1972 Campaign",
      "LONG CAMPAIGN SETUP - Second Persian Gulf War Mini-Campaign (Kuwait 1991)",
  };
  if (selection >= 1 && selection <= 7) return kTitles[selection - 1];
  return "LONG CAMPAIGN SETUP - None chosen";
}

int16_t LongCampaignListScreen() {
  ClearActiveMenus();
  ResetMouseButtons();
  Menu menu;
  int selection = 3;
  for (;;) {
    DrawList(&menu, &selection);
    const int16_t id = PollForButton();
    if (id == kExit) break;
    // A campaign button only selects its campaign: nothing leaves with one.
    if (id >= 1 && id <= 7) selection = id;
  }
  CloseMenu(&menu);
  ClearActiveMenus();
  ResetMouseButtons();
  gCurrentPane = 5;
  TileBackground(0);
  return -1;
}

bool LongCampaignSetupForm() {
  LongSetupForm form;
  return form.Run();
}

bool LongCampaignSetupScreen() {
  if (LongCampaignListScreen() < 1) return false;
  return LongCampaignSetupForm();
}

void LongCampaignLoop() {
  const BattleRunning running;
  // A battle left before (this campaign's or another's) is not this one.
  gBattleAbandoned = 0;
  if (!gScenario.campaignStarted && !OpenLongCampaign()) return;
  gCampNum = 4;
  gCamp = 1;
  do {
    StartCampaignPass();
    if (gScenario.phase == PHASE_NEW && !SetUpLongBattle()) return;
    if (!DeployCampaignSides()) return;
    if (gScenario.phase != PHASE_ENDED) {
      DigInAtStart(0);
      DigInAtStart(1);
      FightCampaignTurns();
      if (gScenario.turn > 98 && gBattleAbandoned) return;
      ScoreBattle();
      if (CommanderLost(0)) {
        // The campaign ends, but its last battle still counts: tidied up,
        // its experience given and its result in the record.
        SpecialBattleScreen(99);
        gScenario.year = kCampaignOverYear;
      } else {
        ClearActiveMenus();
        gScenario.phase = PHASE_ENDED;
        KeepResumePoint();
        SaveGameScreen(0);
      }
    }
    ClearBattlePane();
    TidyUpCampaignBattle();
    // A special battle is fought once: kept in hand, it would be fought
    // again and again without refit, so it is dropped here as the generated
    // campaign drops it (ChooseSpecialBattle).
    if (gSpecialBattle > 0) {
      gSpecialBattle = 0;
      gSpecialBattlePending = 0;
      gScenario.specialBattle = 0;
    }
    CampaignSummaryScreen(0);
  } while (gScenario.year < kCampaignOverYear);
  CampaignSummaryScreen(1);
  BattleReport();
  gPresetBeach = 0;
}
