// The title menu's lists, pages and modes, and the entries whose screens
// come later: each says so and the menu goes on.
#include <gtest/gtest.h>

#include <string>

#include "flow/game_flow.h"
#include "screens/slot_screens.h"
#include "tests/game_flow/flow_fixture.h"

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

}  // namespace
}  // namespace flowtest
