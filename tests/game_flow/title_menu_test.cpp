// The title menu's lists, pages and modes, and the entries whose screens
// come later: each says so and the menu goes on; what a picked save holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/shell.h"
#include "flow/game_flow.h"
#include "flow/title_menu.h"
#include "formats/file_transaction.h"
#include "ui/panes.h"
#include "ui/text.h"
#include "formats/ini_profile.h"
#include "formats/oob_texts.h"
#include "runtime/preferences_file.h"
#include "runtime/shell_state.h"
#include "save/save_container.h"
#include "screens/slot_screens.h"
#include "tests/game_flow/flow_fixture.h"
#include "tests/support/ink_boxes.h"
#include "tests/support/stopped_change.h"

namespace flowtest {
namespace {

enum : int16_t {
  kEditor = 6,
  kPbemGames = 8,
  kTournaments = 9,
  kSavedGames = 200,
  kCampaigns = 202,
  kEditCampaign = 203,
  kCancel = 205,
  kPrevious = 600,
  kNext = 601,
  kGenerate = 801,
  kSetUpExit = 198,
  kExit = 999,
};

TEST_F(FlowTest, TheTitleSwitchesListsTurnsPagesAndSaysWhatIsNotBuiltYet) {
  bool savedList = false, pbemList = false, secondPage = false, noPreviousOnFirst = false;
  bool campaignMode = false, backFromCampaigns = false, editorNotice = false, campaignNotice = false;
  Until([&] {
    noPreviousOnFirst = ButtonShown(kNext) && !ButtonShown(kPrevious);
    return true;
  });
  Click(kSavedGames).Until([&] {
    savedList = Screen().PrintedContains("LOAD GAME LIST") && ButtonShown(kPbemGames);
    return savedList;
  });
  Click(kNext).Until([&] {
    secondPage = ButtonShown(kPrevious) && CaptionShown("-- Empty Save Game --");
    return secondPage;
  });
  Click(kPbemGames).Until([&] {
    pbemList = Screen().PrintedContains("PBEM GAME LIST") && ButtonShown(kTournaments);
    return pbemList;
  });
  Click(kCampaigns).Until([&] {
    campaignMode = ButtonShown(kGenerate) && ButtonShown(kEditCampaign) && ButtonShown(kCancel) &&
                   !ButtonShown(kExit) && Screen().PrintedContains("CAMPAIGN LIST");
    return campaignMode;
  });
  // GENERATE opens the campaign set-up; its EXIT comes back to the list.
  Click(kGenerate).Until([&] {
    campaignNotice = Screen().PrintedContains("CAMPAIGN SET UP") && CaptionShown("DEFAULT MAP");
    return campaignNotice;
  });
  Click(kSetUpExit).Until([&] { return ButtonShown(kCancel); });
  Click(kCancel).Until([&] {
    backFromCampaigns = ButtonShown(kExit) && !ButtonShown(kGenerate);
    return backFromCampaigns;
  });
  // EDITOR opens the scenario editor's set-up; its EXIT comes back.
  Click(kEditor).Until([&] {
    editorNotice = ButtonShown(1402) && ButtonShown(198);
    return editorNotice;
  });
  Click(198);
  Click(kExit);
  RunPlan();
  MainMenu();

  EXPECT_TRUE(noPreviousOnFirst) << "the first page has NEXT and no PREVIOUS";
  EXPECT_TRUE(savedList) << "SAVED GAMES shows the saved games, and the button turns to PBEM GAMES";
  EXPECT_TRUE(secondPage) << "NEXT shows the next 25 slots, with PREVIOUS";
  EXPECT_TRUE(pbemList) << "PBEM GAMES shows the turn files, and the button turns to TOURNAMENTS";
  EXPECT_TRUE(campaignMode) << "CAMPAIGNS: GENERATE, EDIT CAMPAIGN and CANCEL in place of the others";
  EXPECT_TRUE(campaignNotice) << "GENERATE opens the campaign set-up";
  EXPECT_TRUE(backFromCampaigns);
  EXPECT_TRUE(editorNotice) << "the scenario editor opened";
  EXPECT_TRUE(Screen().PrintedContains("Closing Down ....")) << "the closing screen after EXIT";
}

// A change another program left stopped in the game folder is put right as
// the game starts, and the title menu says which in its text box, within
// the box, until the player turns to something: the list he picks shows
// in the box then. It was said on the standard error alone.
TEST_F(FlowTest, TheTitleSaysWhatTheStartPutRightUntilThePlayerActs) {
  const std::filesystem::path scenarios = std::filesystem::current_path() / "scenarios";
  stopped::LaySlots(scenarios);
  stopped::PrepareChange(scenarios);
  stopped::StopAt(3, [&] { stopped::RunChange(scenarios); });
  // The start takes this test's folder as the game folder: the tests after
  // it find theirs as they did.
  char keptFolder[sizeof gGameFolder];
  std::memcpy(keptFolder, gGameFolder, sizeof keptFolder);
  StartShell();
  std::memcpy(gGameFolder, keptFolder, sizeof keptFolder);
  auto recorder = std::make_unique<screentest::TextRecorder>();
  // The text box of the title picture, in the pixels of the menu's pane.
  const screentest::InkBox box{338, 156, 595, 313, "text box"};
  std::string said;
  bool outside = false, saidAfter = true, listShown = false;
  Until([&] {
    for (const auto& d : recorder->Texts()) {
      if (d.pane != 5 || !box.Contains(d.inPane.x0, d.inPane.y0)) continue;
      said += (said.empty() ? "" : " ") + d.inPane.what;
      outside = outside || !d.inPane.Inside(box);
    }
    return true;
  });
  Do([&] { recorder->Clear(); });
  Click(kSavedGames).Until([&] {
    listShown = Screen().PrintedContains("LOAD GAME LIST");
    return listShown;
  });
  Do([&] {
    saidAfter = false;
    for (const auto& d : recorder->Texts())
      saidAfter = saidAfter || d.inPane.what.find("stopped") != std::string::npos;
  });
  Click(kExit);
  RunPlan();
  MainMenu();
  recorder.reset();
  SetStoppedChangesFound("");
  EXPECT_EQ(said, stopped::kUndone);
  EXPECT_FALSE(outside) << "within the box";
  EXPECT_TRUE(listShown);
  EXPECT_FALSE(saidAfter) << "gone once the player turned to the saved games";
}

// However many folders the start found damaged, the title's text box
// names every one, each in whole lines: the details under each go first
// when all does not fit, and no line is cut short.
TEST_F(FlowTest, TheTitleNamesEveryDamagedFolderInWholeLines) {
  LeftBehind found;
  const char* const folders[] = {"/home/player/game/campaigns", "/home/player/game/scenarios",
                                 "/home/player/game/saved games"};
  for (const char* folder : folders)
    found.damaged.push_back({std::string(folder) + "/" + kChangeJournalName, "not a change journal", false,
                             "The move of scenario 9 to slot 12", {"tqscn009.dat", "tqscn012.dat"}, {}});
  SetStoppedChangesFound(DescribeLeftBehind(found));
  const int lineStep = std::max(FontHeight(gFont), 10) + 1;
  const int maxLines = (312 - 158) / lineStep;
  const std::vector<std::string> lines = StoppedChangeLines(594 - 340, maxLines);
  SetStoppedChangesFound("");
  std::string all;
  for (const std::string& line : lines) {
    all += line + " ";
    EXPECT_EQ(line.find("..."), std::string::npos) << "cut: " << line;
  }
  EXPECT_LE(static_cast<int>(lines.size()), maxLines);
  for (const char* folder : folders) EXPECT_NE(all.find(folder), std::string::npos) << folder << " in " << all;
}

// Whatever a stranger wrote in the damaged records of every folder, and
// whatever else the start has to tell, the title's text box names each
// folder's state, in lines within the box and no word cut short, at each
// screen size. Only the first two used to show, pushed down by the other
// lines, with the reason broken mid-word.
TEST_F(FlowTest, TheTitleNamesEachDamagedFolderWhateverItsRecordSays) {
  for (const auto& [width, height] : {std::pair{640, 480}, std::pair{1024, 768}}) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    gRequestedWidth = width;
    gRequestedHeight = height;
    LayoutScreenPanes(0);
    CreateScreenPanes();
    SetStoppedChangesFound(stopped::ThreeStrangeDamagedFolders(gGameFolder));
    auto recorder = std::make_unique<screentest::TextRecorder>();
    const screentest::InkBox box{338, 156, 595, 313, "text box"};
    std::vector<std::string> lines;
    std::vector<std::string> outside;
    Until([&] {
      for (const auto& d : recorder->Texts()) {
        if (d.pane != 5 || !box.Contains(d.inPane.x0, d.inPane.y0)) continue;
        lines.push_back(d.inPane.what);
        if (!d.inPane.Inside(box)) outside.push_back(d.inPane.Describe());
      }
      return true;
    });
    Click(kExit);
    RunPlan();
    MainMenu();
    recorder.reset();
    SetStoppedChangesFound("");
    plan_.clear();
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    for (const char* folder : stopped::kDamagedFolderNames)
      EXPECT_NE(all.find(folder), std::string::npos) << folder << " in\n" << all;
    EXPECT_EQ(stopped::CutMidWord(lines), std::vector<std::string>{}) << all;
    EXPECT_EQ(outside, std::vector<std::string>{}) << "within the box";
  }
  gRequestedWidth = 640;
  gRequestedHeight = 480;
  LayoutScreenPanes(0);
  CreateScreenPanes();
}

// The title opens with the page's first slot chosen, and the line at the
// top tells what the button under the mouse does.
TEST_F(FlowTest, TheTitleStartsOnTheFirstSlotAndTellsWhatEachButtonDoes) {
  int firstSlotState = -1;
  bool battleHelp = false, exitHelp = false;
  Until([&] {
    for (Button* b = gLoadListMenu.first; b; b = b->next)
      if (b->id == 500) firstSlotState = b->state;
    return true;
  });
  Do([this] { Screen().ClearPrinted(); Screen().MoveToButton(4); });
  Until([&] {
    battleHelp = Screen().PrintedContains("Build and play a battle");
    return battleHelp;
  });
  Do([this] { Screen().MoveToButton(kExit); });
  Until([&] {
    exitHelp = Screen().PrintedContains("Exit the Game and Return to your Desktop");
    return exitHelp;
  });
  Click(kExit);
  RunPlan();
  MainMenu();
  EXPECT_EQ(firstSlotState, 2) << "slot 0 is marked chosen";
  EXPECT_TRUE(battleHelp);
  EXPECT_TRUE(exitHelp);
}

// The list button's hover line names the list its caption names and a
// click opens, in each of its three turns.
TEST_F(FlowTest, TheListButtonsHoverLineNamesTheListItOpens) {
  struct Case {
    int16_t id;
    const char* help;
  };
  const Case cases[] = {{kSavedGames, "Switch to saved games"},
                        {kPbemGames, "Switch to PBEM games"},
                        {kTournaments, "Switch to Tournament Scenarios"}};
  // The title opens on the first turn; a click on each turns the button
  // to the next.
  std::vector<std::string> shown(3);
  std::vector<int> away(3, 0);
  for (size_t i = 0; i < 3; ++i) {
    if (i > 0) Click(cases[i - 1].id);
    Until([&, i] { return ButtonShown(cases[i].id); });
    // Away first, for a few of the title's passes: the click left the
    // mouse where the button is.
    Do([this] { Screen().MoveMouse(1, 1); });
    Until([&away, i] { return ++away[i] > 8; });
    Do([this, &cases, i] {
      Screen().ClearPrinted();
      Screen().MoveToButton(cases[i].id);
    });
    Until([&, i] {
      for (const Case& c : cases)
        if (Screen().PrintedContains(c.help)) shown[i] = c.help;
      return !shown[i].empty();
    });
  }
  Click(kExit);
  RunPlan();
  MainMenu();
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(shown[i], cases[i].help) << "button " << cases[i].id;
}

// A saved game picked on the list shows what it holds in the box beside the
// list before it is loaded; a file that cannot be read says why; an empty
// slot shows nothing. The box used to stay black.
TEST_F(FlowTest, APickedSaveShowsItsTurnDateAndNationsBesideTheList) {
  gScenario.turn = 3;
  gScenario.gameLength = 12;
  gScenario.month = 6;
  gScenario.year = 44;
  int32_t list[kChunkListLength];
  ChunkListForKind(SAVE_GAME, list);
  ASSERT_TRUE(SaveContainer(SAVE_GAME, 2, 0, list)) << gContainerError;
  std::string title = "Before the river";
  title.resize(kSlotTitleSize, '\0');
  std::ofstream("saved games/TqSv002.cmt", std::ios::binary) << title;
  std::ofstream("saved games/TqSv003.dat", std::ios::binary) << "no game at all";
  const int named[2] = {gScenario.nation[0], gScenario.nation[1]};
  const std::string kept[2] = {gIniNationNames[named[0]], gIniNationNames[named[1]]};
  gIniNationNames[named[0]] = "Westmark";
  gIniNationNames[named[1]] = "Salmont";
  const std::string nations = "Westmark vs Salmont";
  struct Case {
    int16_t row;
    std::vector<std::string> shown;
  } const cases[] = {
      {502, {"Before the river", "Turn 3 of 12", "Date 6/1944", nations}},
      {503, {"This game cannot be read:", "TqSv003.dat is not a game file"}},
      {504, {}},
  };
  bool told[3] = {};
  bool quiet = true;
  Click(kSavedGames).Until([&] { return Screen().PrintedContains("LOAD GAME LIST"); });
  for (int i = 0; i < 3; ++i) {
    const Case& c = cases[i];
    Do([this] { Screen().ClearPrinted(); });
    Click(c.row).Until([&, i] {
      if (!Screen().PrintedContains("LOAD GAME LIST")) return false;  // not redrawn yet
      told[i] = true;
      for (const std::string& text : c.shown) told[i] = told[i] && Screen().PrintedContains(text);
      if (c.shown.empty()) quiet = !Screen().PrintedContains("Turn ") && !Screen().PrintedContains("cannot be read");
      return true;
    });
  }
  Click(kExit);
  RunPlan();
  MainMenu();
  gIniNationNames[named[0]] = kept[0];
  gIniNationNames[named[1]] = kept[1];
  EXPECT_TRUE(told[0]) << "the saved game's title, turn, date and nations";
  EXPECT_TRUE(told[1]) << "a damaged file says why";
  EXPECT_TRUE(told[2]);
  EXPECT_TRUE(quiet) << "an empty slot shows nothing";
}

// The box's turn line for a game saved in its course and at its end: a
// battle saved as it ended says so, never a turn past the last; a campaign
// saved between its battles says which of them ended, not that it is over.
TEST_F(FlowTest, ASavedGamesTurnLineNeverPassesTheBattlesLength) {
  struct Case {
    uint8_t phase, turn, length;
    const char* line;
    uint8_t campaignStarted = 0, battlesFought = 0;
  } const cases[] = {
      {PHASE_TURN_SIDE0, 3, 17, "Turn 3 of 17"},
      {PHASE_TURN_SIDE1, 21, 21, "Turn 21 of 21"},
      {PHASE_TURN_SIDE0, 5, 0, "Turn 5"},
      {PHASE_ENDED, 22, 21, "Battle over"},  // saved at its end, past its length
      {PHASE_ENDED, 8, 21, "Battle over"},   // one side broke early
      {PHASE_OVER_SIDE0, 99, 21, "Battle over"},
      {PHASE_ENDED, 22, 21, "Campaign battle 3 over", 1, 2},  // two fought before it
      {PHASE_TURN_SIDE0, 4, 21, "Turn 4 of 21", 1, 2},
  };
  int32_t list[kChunkListLength];
  ChunkListForKind(SAVE_GAME, list);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    gScenario.phase = c.phase;
    gScenario.turn = c.turn;
    gScenario.gameLength = c.length;
    gScenario.campaignStarted = c.campaignStarted;
    gScenario.battlesFought = c.battlesFought;
    ASSERT_TRUE(SaveContainer(SAVE_GAME, 4, 0, list)) << gContainerError;
    const std::vector<std::string> lines = SavedGameSummary(4);
    int turnLines = 0;
    for (const std::string& line : lines)
      if (line.rfind("Turn ", 0) == 0 || (line.size() > 5 && line.compare(line.size() - 5, 5, " over") == 0))
        ++turnLines;
    EXPECT_EQ(turnLines, 1);
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.line), lines.end());
  }
  gScenario.campaignStarted = 0;
  gScenario.battlesFought = 0;
}

// The box says which battle of a campaign a saved game holds, and, of two
// players at one machine, whose step a hand-over holds: the two hand-overs
// of a battle's start have the same turn, nations and date.
TEST_F(FlowTest, ASavedGamesBoxSaysWhichCampaignBattleAndWhoseStepAHandOverHolds) {
  struct Case {
    const char* what;
    uint8_t phase, campaignStarted, battlesFought;
    uint16_t gameMode;
    const char* line;  // nullptr: no line of either kind
  } const cases[] = {
      {"a campaign's second battle", PHASE_DEPLOY_SIDE1, 1, 1, 1, "Campaign battle 2"},
      {"a campaign between its battles", PHASE_ENDED, 1, 1, 1, nullptr},
      {"a single battle", PHASE_TURN_SIDE0, 0, 0, 1, nullptr},
      {"handed over after player 1's purchase", PHASE_PURCHASE_SIDE1, 0, 0, 2,
       "Player 2 to buy and deploy"},
      {"player 2 deploying", PHASE_SIDE1_DEPLOYS, 0, 0, 2, "Player 2 to deploy"},
      {"handed back after player 2's deployment", PHASE_LINE_UP, 0, 0, 2, "Player 1 to deploy"},
      {"the same step against the computer", PHASE_LINE_UP, 0, 0, 1, nullptr},
  };
  int32_t list[kChunkListLength];
  ChunkListForKind(SAVE_GAME, list);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gScenario.phase = c.phase;
    gScenario.turn = 0;
    gScenario.gameLength = 3;
    gScenario.campaignStarted = c.campaignStarted;
    gScenario.battlesFought = c.battlesFought;
    std::memset(&gEmail, 0, sizeof gEmail);
    gEmail.controlValid = 1;
    gEmail.gameMode = c.gameMode;
    ASSERT_TRUE(SaveContainer(SAVE_GAME, 4, 0, list)) << gContainerError;
    int told = 0;
    for (const std::string& line : SavedGameSummary(4))
      if ((line.rfind("Campaign battle ", 0) == 0 && line.find(" over") == std::string::npos) ||
          line.rfind("Player ", 0) == 0) {
        ++told;
        EXPECT_EQ(line, c.line ? c.line : "");
      }
    EXPECT_EQ(told, c.line ? 1 : 0);
  }
  std::memset(&gEmail, 0, sizeof gEmail);
  gScenario.campaignStarted = 0;
  gScenario.battlesFought = 0;
}

// A new battle from the title plays by the player's own preferences file,
// whatever the game before it left in memory: a turn-file game's rules, a
// hot-seat game's, or those a loaded saved game brought with it.
TEST_F(FlowTest, ANewBattleFromTheTitleStartsFromThePlayersPreferencesFile) {
  enum : int16_t { kBattle = 4 };
  struct Before {
    const char* what;
    uint16_t gameMode;
    bool passwords;
  };
  const Before cases[] = {
      {"after a turn-file game", 2, true},
      {"after a hot-seat game", 2, false},
      {"after a loaded saved game against the computer", 1, false},
  };
  IniWriteString("PREFERENCES", "PREF_HIT0", "100", PreferencesPath());
  IniWriteString("PREFERENCES", "PREF_BREAK", "0", PreferencesPath());
  for (const Before& c : cases) {
    SCOPED_TRACE(c.what);
    gGameMode = c.gameMode;
    std::memset(&gEmail, 0, sizeof gEmail);
    if (c.passwords) {
      std::strcpy(gEmail.password[0], "x");
      std::strcpy(gEmail.password[1], "y");
    }
    gPref[PREF_HIT0] = 250;
    gPref[PREF_BREAK] = 1;
    gPref[PREF_POINT0] = 9000;
    int hit0 = -1, breakdowns = -1, points = -1;
    Click(kBattle).WaitFor(kSetUpExit).Do([&] {
      hit0 = gPref[PREF_HIT0];
      breakdowns = gPref[PREF_BREAK];
      points = gPref[PREF_POINT0];
    });
    Click(kSetUpExit).Click(kExit);
    RunPlan();
    MainMenu();
    EXPECT_EQ(hit0, 100);
    EXPECT_EQ(breakdowns, 0);
    EXPECT_EQ(points, kPoints);
  }
}

// A battle started from the title's lists plays by the rules it is owed
// whatever the game before it left in memory: a scenario by the player's
// preferences file, a saved game by the rules it was saved with.
TEST_F(FlowTest, ABattleStartedFromTheTitlesListsPlaysByItsOwnRules) {
  enum : int16_t { kScenarios = 201, kFirstListSlot = 500, kStart = 101, kExitGame = 5, kControlContinue = 199 };
  constexpr int16_t kFileHit = 100, kSavedHit = 180, kLeftHit = 250;
  struct Case {
    const char* what;
    int kind;
    int16_t list;
    int16_t hit;  // the hitting rule the battle plays by
  };
  const Case cases[] = {
      {"a scenario", SAVE_SCENARIO, kScenarios, kFileHit},
      {"a saved game", SAVE_GAME, kSavedGames, kSavedHit},
  };
  IniWriteString("PREFERENCES", "PREF_HIT0", std::to_string(kFileHit).c_str(), PreferencesPath());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AddThreeRiflesASide();
    gScenario.gameLength = 5;
    gScenario.turn = c.kind == SAVE_GAME ? 1 : 0;
    gScenario.phase = PHASE_TURN_SIDE0;
    gScenario.scenarioBattle = 1;
    gCompBuy[1] = 1;
    gCompDeploy[1] = 1;
    gPref[PREF_HIT0] = kSavedHit;
    int32_t list[kChunkListLength];
    ChunkListForKind(c.kind, list);
    ASSERT_TRUE(SaveContainer(c.kind, 0, 0, list)) << gContainerError;
    ResetSideUnits(0);
    ResetSideUnits(1);
    // The game played before this one (a turn-file game, say) left its
    // rules in memory.
    gPref[PREF_HIT0] = kLeftHit;
    int hit = -1;
    if (c.kind == SAVE_GAME) ShowTitleList(kSavedGames); else Click(kScenarios);
    Click(kFirstListSlot).Click(kStart).Click(kControlContinue);
    WaitForCaption("START TURN").Do([&] { hit = gPref[PREF_HIT0]; });
    WaitForCaption("EXIT GAME").Click(kExitGame).Press('y').Click(kExit);
    RunPlan();
    MainMenu();
    EXPECT_EQ(hit, c.hit);
  }
}

}  // namespace
}  // namespace flowtest
