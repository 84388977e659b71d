// The sample data's stored battles: three scenarios the game loads with a
// force on each side, and a campaign of three nodes that checks out and is
// played to its end from the data set as it stands.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "flow/battle_flow.h"
#include "flow/game_flow.h"
#include "flow/kept_on_close.h"
#include "flow/player_control.h"
#include "flow/user_campaign_player.h"
#include "save/save_container.h"
#include "save/user_campaign.h"
#include "screens/auto_save.h"
#include "screens/slot_screens.h"
#include "tests/support/test_env.h"
#include "tests/user_campaigns/user_campaign_fixture.h"
#include "world/random.h"
#include "world/scenario.h"
#include "world/units.h"

namespace ucamptest {
namespace {

namespace fs = std::filesystem;

class SampleCampaignTest : public UserCampaignTest {
 protected:
  void SetUp() override {
    UserCampaignTest::SetUp();
    for (const char* folder : {"scenarios", "campaigns"})
      for (const auto& entry : fs::directory_iterator(testenv::SampleDataDir() / folder))
        fs::copy_file(entry.path(), fs::path(folder) / entry.path().filename(), fs::copy_options::overwrite_existing);
  }
  // One frame of the player who resumes, from the title, the saved game of
  // the saved-games list's button, takes what the control screen offers and
  // leaves the program when the title shows again; true when the frame was
  // his. *steps counts the title's steps taken (3 once he resumed).
  bool ResumeFromTheTitle(int16_t listButton, int* steps) {
    constexpr int16_t kTitleBattle = 4, kTitleStart = 101, kTitleSavedGames = 200, kTitleExit = 999;
    constexpr int16_t kControlContinue = 199;
    const bool free = gPendingKey == 0 && !gClickPending;
    if (ButtonShown(kTitleBattle) && ButtonShown(kTitleStart) && ButtonShown(kTitleExit)) {
      const int16_t kSteps[3] = {kTitleSavedGames, listButton, kTitleStart};
      if (free) {
        if (*steps == 3)
          Screen().ClickButton(kTitleExit);
        else if (ButtonShown(kSteps[*steps]))
          Screen().ClickButton(kSteps[(*steps)++]);
      }
      return true;
    }
    if (CaptionShown("SET PLAYER CONTROL") && ButtonShown(kControlContinue)) {
      if (free) Screen().ClickButton(kControlContinue);
      return true;
    }
    return false;
  }
  // Battle 1 fought to its end (by `results`); at battle 2's deployment
  // menu the player saves into row 000, the window closes, and he leaves.
  void SaveAtTheSecondBattlesDeployment(flowtest::SaveAtTheDeploymentCloseAndLeave& player,
                                        const int* results) {
    beforeAnswer_ = [&] { return gScenario.battlesFought == 1 && player.Frame(Screen()); };
    Seen seen;
    PlayFromTheStart(1, seen, results);
    player.ExpectTheSaveOutlastedTheClose();
  }
  static int Units(int side) {
    int n = 0;
    for (int u = 0; u < UnitLoopBound(); ++u)
      if (gUnit[u].inUse && gUnit[u].side == side) ++n;
    return n;
  }
};

TEST_F(SampleCampaignTest, TheSampleScenariosLoadWithAForceOnEachSide) {
  const char* const titles[3] = {"Sample: Crossroads", "Sample: Hill 112", "Sample: The Bridge"};
  for (int slot = 1; slot <= 3; ++slot) {
    SCOPED_TRACE(slot);
    ASSERT_TRUE(LoadScenario(slot));
    EXPECT_GT(Units(0), 0);
    EXPECT_GT(Units(1), 0);
    EXPECT_EQ(int(gMaxX), 30);
    EXPECT_EQ(int(gMaxY), 24);
    ReadScenarioComment(slot);
    EXPECT_EQ(std::string(gScenarioTitle), titles[slot - 1]);
  }
}

TEST_F(SampleCampaignTest, TheSampleCampaignIsPlayedToItsEndAndResumedFromASaveAfterItsFirstBattle) {
  ASSERT_TRUE(ReadUserCampaign(1));
  char why[128];
  EXPECT_TRUE(CheckUserCampaign(UserCampaign(), why, sizeof why)) << why;
  EXPECT_STREQ(UserCampaign().name, "Sample Campaign");
  EXPECT_EQ(int(UserCampaign().linkedCount), 3);

  // A decisive defeat at node 0 skips node 1.
  static const int kResults[3] = {3, 1, 1};
  Seen seen;
  saveAtEnd_ = true;
  PlayFromTheStart(1, seen, kResults);
  EXPECT_EQ(seen.nodesFought[0], 1);
  EXPECT_EQ(seen.nodesFought[1], 0);
  EXPECT_EQ(seen.nodesFought[2], 1);
  EXPECT_EQ(seen.finals, 1);
  EXPECT_EQ(int(gScenario.battlesFought), 2);
  ASSERT_TRUE(saved_);

  // Resumed at the save after node 0: its battle is neither scored nor
  // branched again; the campaign goes on at node 2, chosen before the save.
  int32_t list[kChunkListLength];
  ChunkListForKind(SAVE_GAME, list);
  gScenario = ScenarioHeader{};
  ASSERT_TRUE(LoadContainer(SAVE_GAME, 6, 0, list));
  ASSERT_EQ(int(gScenario.phase), PHASE_ENDED);
  ASSERT_EQ(int(gScenario.campaignNode), 2);
  ASSERT_EQ(int(gCampNum), 3);
  Seen resumed;
  saveAtEnd_ = false;
  StartPerson(resumed, kResults);
  gUsrCampNum = gScenario.userCampaignNumber;
  UserCampaignLoop(gUsrCampNum);
  EXPECT_EQ(resumed.nodesFought[0], 0);
  EXPECT_EQ(resumed.nodesFought[2], 1);
  EXPECT_EQ(resumed.finals, 1);
  EXPECT_EQ(int(gScenario.battlesFought), 2);
  int results = 0;
  for (int r = 0; r < 5; ++r) results += gScenario.resultCount[r][0];
  EXPECT_EQ(results, 2) << "node 0's result counted once, after the resume";
  EXPECT_EQ(int(gScenario.resultCount[0][0]), 1) << "node 0's decisive defeat";
}

// A close of the window keeps a user campaign's battle at its deployment
// menu, and the campaign as the battle ended (its next node chosen) while
// the summary is shown. The close runs where the person is; what it left in
// the auto-save slot is kept aside, since the campaign goes on.
TEST_F(SampleCampaignTest, AClosingKeepsTheBattleAtItsDeploymentAndTheCampaignAsTheBattleEnded) {
  constexpr int kAtDeployment = 6, kBetweenBattles = 7;
  int deployFrames = 0;
  bool closedBetween = false;
  beforeAnswer_ = [&] {
    if (CaptionShown("QUIT DEPLOY") && deployFrames < 2) {
      // Drawn on the first frame; the menu waits for a choice from the next.
      if (++deployFrames == 2) CloseAndKeepAside(kAtDeployment);
      return deployFrames < 2;
    }
    if (!closedBetween && deployFrames == 2 && CaptionShown("CONTINUE") && ButtonShown(1)) {
      CloseAndKeepAside(kBetweenBattles);
      closedBetween = true;
    }
    return false;
  };
  static const int kResults[3] = {3, 1, 1};
  Seen seen;
  PlayFromTheStart(1, seen, kResults);
  ASSERT_TRUE(closedBetween);

  ASSERT_TRUE(LoadSavedGame(kAtDeployment, 0)) << "the battle was kept at its deployment";
  EXPECT_EQ(int(gCampNum), 3);
  EXPECT_EQ(int(gScenario.phase), PHASE_DEPLOY_SIDE1);
  EXPECT_EQ(int(gScenario.campaignNode), 0);

  ASSERT_TRUE(LoadSavedGame(kBetweenBattles, 0)) << "the campaign was kept between its battles";
  EXPECT_EQ(int(gCampNum), 3);
  EXPECT_EQ(int(gScenario.phase), PHASE_ENDED) << "resumes as node 0's battle ended";
  EXPECT_EQ(int(gScenario.battlesFought), 0) << "before its tidy-up";
  EXPECT_EQ(int(gScenario.campaignNode), 2) << "with its next node chosen";
}

// The battle at the first frame after side 1's phase of the first turn
// (the person forces the result there, so the battle ends with that phase):
// every unit, and where the generator stands.
struct AfterTheFirstTurn {
  bool during = false, seen = false;
  std::string units;
  uint32_t random[2] = {0, 0};

  void See() {
    if (seen) return;
    if (gScenario.phase == PHASE_TURN_SIDE1 && gScenario.turn == 1) {
      during = true;
      return;
    }
    if (!during) return;
    seen = true;
    units.assign(reinterpret_cast<const char*>(&gUnit), sizeof gUnit);
    random[0] = gRandomState;
    random[1] = gRandomHighWord;
  }
};

// The computer fights both sides: a close while it plays side 1's phase of
// the first turn keeps the battle at that phase's start, never at side 0's
// phase, already played, to be played again with new rolls. Resumed, the
// phase plays as it played the first time.
TEST_F(SampleCampaignTest, AClosingDuringTheComputersPhaseKeepsTheBattleAtThatPhase) {
  constexpr int kInComputersPhase = 8;
  bool closed = false;
  AfterTheFirstTurn played, resumed;
  beforeAnswer_ = [&] {
    if (!closed && gScenario.phase == PHASE_TURN_SIDE1 && gScenario.turn == 1) {
      CloseAndKeepAside(kInComputersPhase);
      closed = true;
    }
    played.See();
    return false;
  };
  static const int kResults[3] = {3, 1, 1};
  Seen seen;
  PlayFromTheStart(1, seen, kResults);
  ASSERT_TRUE(closed) << "the close came while the computer played side 1's phase";

  ASSERT_TRUE(LoadSavedGame(kInComputersPhase, 0));
  EXPECT_EQ(int(gCampNum), 3);
  EXPECT_EQ(int(gScenario.phase), PHASE_TURN_SIDE1) << "resumes at the computer's phase, side 0's played";
  EXPECT_EQ(int(gScenario.turn), 1);
  EXPECT_EQ(int(gScenario.campaignNode), 0);

  // Resumed as the title resumes a saved user campaign: the person hands
  // side 0 back to the computer at the player control screen (which seeds
  // the generator afresh) and the computer plays on.
  constexpr int16_t kControlPlayer1 = 180, kControlContinue = 199;
  bool handedOver = false;
  beforeAnswer_ = [&] {
    if (CaptionShown("SET PLAYER CONTROL") && ButtonShown(kControlContinue) && gPendingKey == 0 &&
        !gClickPending) {
      Screen().ClickButton(handedOver ? kControlContinue : kControlPlayer1);
      handedOver = true;
      return true;
    }
    resumed.See();
    return false;
  };
  // From the automatic slot, where the close wrote it.
  char kept[kSavePathSize], slot0[kSavePathSize];
  fs::copy_file(SavePath(kept, SAVE_GAME, kInComputersPhase, 0), SavePath(slot0, SAVE_GAME, 0, 0),
                fs::copy_options::overwrite_existing);
  ASSERT_TRUE(LoadSavedGame(0, 0));
  Seen again;
  gForcedResult = 0;  // the first run's person may leave a forced result no battle spent
  StartPerson(again, kResults);
  gGameMode = 1;
  SetPlayerControlScreen(-1);
  RefreshLoadedBattle();
  AssignFigureSets();
  gUsrCampNum = gScenario.userCampaignNumber;
  UserCampaignLoop(gUsrCampNum);
  ASSERT_TRUE(played.seen);
  ASSERT_TRUE(resumed.seen);
  EXPECT_TRUE(resumed.units == played.units) << "every unit as the phase left it the first time";
  EXPECT_EQ(resumed.random[0], played.random[0]) << "nothing rolled afresh";
  EXPECT_EQ(resumed.random[1], played.random[1]);
}


// The changes between battles as the summary after the first battle shows
// them: every unit's men, experience, morale and status, and where the
// generator stands.
struct BetweenBattles {
  bool seen = false;
  std::vector<int> units;
  uint32_t random[2] = {0, 0};

  void See() {
    if (seen) return;
    seen = true;
    for (int u = 0; u < UnitLoopBound(); ++u)
      if (gUnit[u].inUse)
        units.insert(units.end(), {u, gUnit[u].men, gUnit[u].experience, gUnit[u].morale, gUnit[u].status});
    random[0] = gRandomState;
    random[1] = gRandomHighWord;
  }
};

// Fought and scored as it goes (no result forced), the first battle is
// saved as it ended; resumed there from the title, its turns are over: the
// changes between battles are drawn from the battle as it ended, as the
// first play drew them.
TEST_F(SampleCampaignTest, ABattleResumedAsItEndedDrawsTheChangesBetweenBattlesAsTheFirstPlayDid) {
  constexpr int16_t kSavedAtEnd = 500 + 6, kPurchaseExit = 9999;
  static const int kNoResults[3] = {0, 0, 0};
  forceResults_ = false;
  saveAtEnd_ = true;
  BetweenBattles played, resumed;
  const auto summaryShown = [this] {
    return CaptionShown("CONTINUE") && ButtonShown(1) && !Screen().PrintedContains("THE CAMPAIGN IS FINISHED !!");
  };
  beforeAnswer_ = [&] {
    if (summaryShown()) played.See();
    return false;
  };
  Seen seen;
  PlayFromTheStart(1, seen, kNoResults);
  ASSERT_TRUE(saved_);
  ASSERT_TRUE(played.seen);

  int titleSteps = 0;
  beforeAnswer_ = [&] {
    if (ResumeFromTheTitle(kSavedAtEnd, &titleSteps)) return true;
    if (summaryShown()) resumed.See();
    // Seen: the player leaves the campaign at the next battle's purchase.
    if (resumed.seen && CaptionShown("ARMOUR") && ButtonShown(kPurchaseExit)) {
      if (gPendingKey == 0 && !gClickPending) Screen().ClickButton(kPurchaseExit);
      return true;
    }
    return false;
  };
  Seen again;
  StartPerson(again, kNoResults);
  MainMenu();
  ASSERT_EQ(titleSteps, 3) << "resumed from the title's saved-games list";
  ASSERT_TRUE(resumed.seen);
  EXPECT_TRUE(resumed.units == played.units) << "every kept unit as the first play left it";
  EXPECT_EQ(resumed.random[0], played.random[0]) << "the same draws";
  EXPECT_EQ(resumed.random[1], played.random[1]);
}

}  // namespace
}  // namespace ucamptest

namespace ucamptest {
namespace {

// Who played each side of the battle before, in the same sitting: two
// players at one machine, the computer on both sides, on side 0 only.
struct LeftBefore {
  uint8_t computer[2];
};

void PrintTo(const LeftBefore& b, std::ostream* os) {
  *os << int(b.computer[0]) << int(b.computer[1]);
}

class AUserCampaignAfterAnotherBattle : public SampleCampaignTest,
                                        public ::testing::WithParamInterface<LeftBefore> {};

// A user campaign gives side 1 to the computer from its first battle and
// records it there, as the other campaigns do: not what the battle played
// before it left.
TEST_P(AUserCampaignAfterAnotherBattle, PlaysAndRecordsItsFirstBattleAgainstTheComputer) {
  static const int kResults[3] = {3, 1, 1};
  gPlayerComputer[0] = GetParam().computer[0];
  gPlayerComputer[1] = GetParam().computer[1];
  std::memset(&gEmail, 0, sizeof gEmail);  // as the title leaves it
  int computer[2] = {-1, -1};
  EmailRecord recorded{};
  beforeAnswer_ = [&] {
    if (computer[0] < 0 && gScenario.phase == PHASE_TURN_SIDE0) {
      computer[0] = gPlayerComputer[0];
      computer[1] = gPlayerComputer[1];
      recorded = gEmail;
    }
    return false;
  };
  Seen seen;
  PlayFromTheStart(1, seen, kResults);
  ASSERT_GE(computer[0], 0) << "the first battle's orders were reached";
  EXPECT_EQ(computer[0], 0);
  EXPECT_EQ(computer[1], 1);
  EXPECT_EQ(int(recorded.controlValid), 1) << "the campaign's saved games say who plays";
  EXPECT_EQ(int(recorded.gameMode), 1);
  EXPECT_EQ(int(recorded.playerComputer[0]), 0);
  EXPECT_EQ(int(recorded.playerComputer[1]), 1);
}

INSTANTIATE_TEST_SUITE_P(Before, AUserCampaignAfterAnotherBattle,
                         ::testing::Values(LeftBefore{{0, 0}}, LeftBefore{{1, 1}},
                                           LeftBefore{{1, 0}}));

}  // namespace
}  // namespace ucamptest

namespace ucamptest {
namespace {

// Side 0 at its deployment: how many of its units on the map face the
// direction, how many it has there, and how many it has in all (a
// landing's craft among them).
struct Side0 {
  int facing = -1, onMap = -1, units = -1;
};

Side0 SeeSide0(int16_t direction) {
  Side0 s{0, 0, 0};
  for (int u = 0; u < UnitLoopBound(); ++u) {
    if (!gUnit[u].inUse || gUnit[u].side != 0) continue;
    ++s.units;
    if (gUnit[u].offMap) continue;
    ++s.onMap;
    if (gLoc[u].facing == direction) ++s.facing;
  }
  return s;
}

// The first battle is a landing: side 0 assaults from the beach. The player
// turns his units on the deployment map and the window closes there; the
// battle resumed from the title comes back to his deployment with every
// unit as he faced it, the sides not lined up (nor their craft bought) again.
TEST_F(SampleCampaignTest, ALandingResumedAtTheDeploymentKeepsTheUnitsAsFaced) {
  constexpr int16_t kAutomaticSlot = 500, kQuitDeploy = 7, kFaced = 2;  // no line-up faces 2
  static const int kResults[3] = {3, 1, 1};
  ASSERT_TRUE(ReadUserCampaign(1));
  UserCampaign().nodeBeach[0] = 1;
  UserCampaign().nodeMissions[0][0] = 0;
  ASSERT_TRUE(WriteUserCampaign(1));
  ASSERT_TRUE(LoadContainer(SAVE_CAMPAIGN_BATTLE, 1, 0, gDefaultChunks)) << gContainerError;
  gScenario.mission[0] = 0;
  ASSERT_TRUE(SaveContainer(SAVE_CAMPAIGN_BATTLE, 1, 0, gDefaultChunks)) << gContainerError;

  // At side 0's deployment: faced, kept as a close keeps it, then left.
  int step = 0;
  Side0 left, resumed;
  const auto atDeployment = [&](const std::function<void()>& there) {
    if (gPendingKey != 0 || gClickPending) return true;
    if (step == 0 && CaptionShown("QUIT DEPLOY")) {
      there();
      Screen().ClickButton(kQuitDeploy);
      step = 1;
      return true;
    }
    if (step == 1) {
      Screen().Key('y');
      step = 2;
      return true;
    }
    return false;
  };
  beforeAnswer_ = [&] {
    return atDeployment([&] {
      for (int u = 0; u < UnitLoopBound(); ++u)
        if (gUnit[u].inUse && gUnit[u].side == 0) gLoc[u].facing = gLoc[u].turretFacing = kFaced;
      left = SeeSide0(kFaced);
      RefreshResumePoint();  // as after a command on the deployment map
      KeepWorkOnClose();
    });
  };
  Seen seen;
  PlayFromTheStart(1, seen, kResults);
  ASSERT_EQ(step, 2) << "the window closed at side 0's deployment";

  step = 0;
  int titleSteps = 0;
  beforeAnswer_ = [&] {
    if (ResumeFromTheTitle(kAutomaticSlot, &titleSteps)) return true;
    return atDeployment([&] { resumed = SeeSide0(kFaced); });
  };
  Seen again;
  StartPerson(again, kResults);
  MainMenu();
  ASSERT_EQ(titleSteps, 3) << "resumed from the title's saved-games list";
  ASSERT_GT(left.onMap, 0);
  ASSERT_GE(resumed.onMap, 0) << "side 0's deployment came back";
  EXPECT_EQ(resumed.onMap, left.onMap);
  EXPECT_EQ(resumed.facing, resumed.onMap) << "every unit of side 0 on the map as it was faced";
  EXPECT_EQ(resumed.units, left.units) << "no craft bought again";
}

}  // namespace
}  // namespace ucamptest

namespace ucamptest {
namespace {

// Battle 1 fought to its end; at battle 2's deployment menu SAVE GAME into
// row 000 under a title the player types, then the window closes: the slot
// holds what he saved, not battle 1's end, nor his save under the game's
// title, and leaving the campaign there changes nothing. Resumed from the
// title's saved-games list, the campaign comes back at battle 2's
// deployment.
TEST_F(SampleCampaignTest, ASaveByHandAtTheNextBattlesDeploymentOutlastsAClose) {
  static const int kResults[3] = {3, 1, 1};
  flowtest::SaveAtTheDeploymentCloseAndLeave player{"Before the second battle"};
  SaveAtTheSecondBattlesDeployment(player, kResults);

  int titleSteps = 0;
  ScenarioHeader resumed{};
  bool atDeployment = false;
  player.step = 3;
  beforeAnswer_ = [&] {
    if (ResumeFromTheTitle(500, &titleSteps)) return true;
    if (player.step == 3 && CaptionShown("QUIT DEPLOY")) {
      resumed = gScenario;
      atDeployment = true;
    }
    return player.Frame(Screen());  // EXIT GAME there
  };
  Seen again;
  StartPerson(again, kResults);
  MainMenu();
  ASSERT_EQ(titleSteps, 3) << "resumed from the title's saved-games list";
  ASSERT_TRUE(atDeployment);
  EXPECT_EQ(int(resumed.phase), PHASE_DEPLOY_SIDE1);
  EXPECT_EQ(int(resumed.battlesFought), 1) << "one battle fought";
  EXPECT_EQ(int(resumed.campaignNode), 2);
}

// Battle 1 fought to its end, battle 2's deployment saved by hand into row
// 000: resumed from the title, twice, the campaign comes back at that
// deployment with the tables as saved but for what the load's fix-up builds
// again (the map's border ring is drawn afresh each time), runs none of the
// set-up steps it had taken, and writes nothing, the player's title kept.
TEST_F(SampleCampaignTest, AResumedDeploymentIsTheBattleSaved) {
  static const int kResults[3] = {3, 1, 1};
  flowtest::SaveAtTheDeploymentCloseAndLeave player{"Before the second battle"};
  SaveAtTheSecondBattlesDeployment(player, kResults);
  for (int resume = 1; resume <= 2; ++resume) {
    SCOPED_TRACE(resume);
    int titleSteps = 0;
    std::string resumed, atClose;
    std::vector<int32_t> differing = {-1};
    player.step = 3;
    beforeAnswer_ = [&] {
      if (ResumeFromTheTitle(500, &titleSteps)) return true;
      if (player.step == 3 && CaptionShown("QUIT DEPLOY") && resumed.empty()) {
        resumed = flowtest::TablesAsSaved();
        differing = flowtest::BlocksDifferingFromSavedGame(0);
        KeepWorkOnClose();
        atClose = flowtest::AutomaticSlotBytes();
      }
      return player.Frame(Screen());  // EXIT GAME there
    };
    Seen again;
    StartPerson(again, kResults);
    MainMenu();
    ASSERT_EQ(titleSteps, 3) << "resumed from the title's saved-games list";
    EXPECT_EQ(differing, std::vector<int32_t>{}) << "the tables resumed are the ones saved";
    EXPECT_TRUE(atClose == player.saved) << "nothing written by the resume nor the close";
    EXPECT_TRUE(flowtest::AutomaticSlotBytes() == player.saved) << "nor by leaving";
  }
}

// A battle of the campaign closed while the computer plays side 1's phase
// of its first turn, and resumed from the title's row 000, twice: the
// resume takes none of the steps the battle took as it began (no flag
// placed again, nothing recorded for the turn's replay), so a close at once
// finds nothing to write, the slot as the first close left it.
TEST_F(SampleCampaignTest, ABattleResumedAfterItsFirstTurnBeganTakesNoStartingStepAgain) {
  constexpr int kInComputersPhase = 8;
  bool closed = false;
  beforeAnswer_ = [&] {
    if (!closed && gScenario.phase == PHASE_TURN_SIDE1 && gScenario.turn == 1) {
      CloseAndKeepAside(kInComputersPhase);
      closed = true;
    }
    return false;
  };
  static const int kResults[3] = {3, 1, 1};
  Seen seen;
  PlayFromTheStart(1, seen, kResults);
  ASSERT_TRUE(closed) << "the close came while the computer played side 1's phase";
  char kept[kSavePathSize], slot0[kSavePathSize];
  for (int resume = 1; resume <= 2; ++resume) {
    SCOPED_TRACE(resume);
    fs::copy_file(SavePath(kept, SAVE_GAME, kInComputersPhase, 0), SavePath(slot0, SAVE_GAME, 0, 0),
                  fs::copy_options::overwrite_existing);
    const std::string saved = flowtest::AutomaticSlotBattle();
    int titleSteps = 0;
    bool inThePhase = false;
    std::string atClose;
    beforeAnswer_ = [&] {
      if (ResumeFromTheTitle(500, &titleSteps)) return true;
      if (!inThePhase && titleSteps == 3 && gScenario.phase == PHASE_TURN_SIDE1 && gScenario.turn == 1) {
        inThePhase = true;
        KeepWorkOnClose();
        atClose = flowtest::AutomaticSlotBattle();
      }
      return false;
    };
    Seen again;
    gForcedResult = 0;
    StartPerson(again, kResults);
    MainMenu();
    ASSERT_EQ(titleSteps, 3) << "resumed from the title's saved-games list";
    ASSERT_TRUE(inThePhase) << "resumed in the computer's phase";
    EXPECT_TRUE(atClose == saved) << "a close at once writes nothing over the battle resumed";
  }
}

}  // namespace
}  // namespace ucamptest
