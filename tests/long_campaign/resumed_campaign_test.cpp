// A long campaign saved between battles (gCampNum 4, at the save screen
// after its first battle) and resumed from the title menu's saved-games
// list: the title hands it to
// LongCampaignLoop, which finishes the between-battle steps and plays one
// whole battle with the computer on both sides (the person's screens, the
// rebuild, the purchase, the deployment and the save screen, scripted),
// then goes on to its next step: the summary, the refit and the next
// purchase, which the person leaves, back to the title.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>

#include "ai/computer_purchase.h"
#include "flow/game_flow.h"
#include "flow/long_campaign.h"
#include "formats/oob.h"
#include "save/save_container.h"
#include "screens/slot_screens.h"
#include "tests/game_flow/flow_fixture.h"
#include "tests/long_campaign/between_battles.h"
#include "tests/support/battle_state.h"
#include "tests/support/oob_lookup.h"
#include "world/purchase.h"
#include "world/random.h"
#include "world/scenario.h"
#include "world/units.h"

namespace flowtest {
namespace {

enum : int16_t {
  kTitleBattle = 4,
  kTitleStart = 101,
  kTitleSavedGames = 200,
  kTitleFirstSlot = 500,
  kTitleExit = 999,
  kControlPlayer1 = 180,
  kControlContinue = 199,
};

struct Record {
  int titleSteps = 0, controls = 0, summaries = 0, rebuilds = 0, specials = 0, purchases = 0, deploys = 0;
  int saveScreens = 0, enemyUnits = 0, battleTurns = 0, leftAt = -1;
  bool player1Computer = false;
  int16_t foughtAtDeploy = -1;
  uint16_t modeInBattle = 0;
  uint8_t campNumInBattle = 0;
};

class ResumedLongCampaign : public FlowTest {
 protected:
  // A long campaign as the save screen after its first battle stores it.
  void SaveALongCampaignBetweenBattles() {
    SetUpCampaignBetweenBattles(4);
    for (int u = 0; u < UnitLoopBound(); ++u)
      if (gUnit[u].inUse) {
        ASSERT_EQ(gUnit[u].coreUnit, 1);
        ++coreUnits_;
      }
    // The computer plays both sides when the game is resumed.
    std::memset(&gEmail, 0, sizeof gEmail);
    gEmail.controlValid = 1;
    gEmail.gameMode = 3;
    gEmail.playerComputer[0] = 1;
    gEmail.playerComputer[1] = 1;
    int32_t list[kChunkListLength];
    ChunkListForKind(SAVE_GAME, list);
    ASSERT_TRUE(SaveContainer(SAVE_GAME, 0, 0, list));
    // Nothing of it is left in memory.
    battletest::ClearForceTables();
    gScenario = ScenarioHeader{};
    gCampNum = 0;
    gCamp = 0;
    gMoney = 0;
  }

  // One answer a frame for whatever the game shows.
  void Person(Record& r) {
    auto& screen = Screen();
    if (++frames_ > 400000) return;
    if (gPendingKey == 0 && !gClickPending) {
      if (ButtonShown(kTitleBattle) && ButtonShown(kTitleStart) && ButtonShown(kTitleExit)) {
        // The title: the saved game's list, its first slot, START; after
        // the campaign, EXIT.
        static const int16_t kSteps[3] = {kTitleSavedGames, kTitleFirstSlot, kTitleStart};
        if (r.titleSteps < 3) {
          if (ButtonShown(kSteps[r.titleSteps])) screen.ClickButton(kSteps[r.titleSteps++]);
        } else {
          screen.ClickButton(kTitleExit);
          return;
        }
      } else if (CaptionShown("SET PLAYER CONTROL") && ButtonShown(kControlContinue)) {
        ++r.controls;
        for (Menu* m = gActiveMenus; m; m = m->next)
          for (Button* b = m->first; b; b = b->next)
            if (b->id == kControlPlayer1) r.player1Computer = std::string(b->caption).rfind("Computer", 0) == 0;
        screen.ClickButton(kControlContinue);
      } else if (CaptionShown("Fix All")) {
        ++r.rebuilds;
        screen.ClickButton(102);  // Continue
      } else if (CaptionShown("ARMOUR") && ButtonShown(999)) {
        // The support purchase: the force as it stands before the battle;
        // the next one is left (EXIT cancels it), which ends the session.
        if (++r.purchases == 1) {
          screen.ClickButton(999);
        } else {
          r.leftAt = gScenario.battlesFought;
          screen.ClickButton(9999);
        }
      } else if (CaptionShown("CONTINUE") && ButtonShown(1)) {
        ++r.summaries;
        screen.ClickButton(1);
      } else if (CaptionShown("Attack") || (CaptionShown("Continue") && ButtonShown(1) && !ButtonShown(2))) {
        ++r.specials;
        screen.ClickButton(1);
      } else if (CaptionShown("QUIT DEPLOY")) {
        ++r.deploys;
        r.foughtAtDeploy = gScenario.battlesFought;
        screen.ClickButton(6);
      } else {
        if (gScenario.phase == PHASE_TURN_SIDE0 || gScenario.phase == PHASE_TURN_SIDE1) {
          int enemy = 0;
          for (int u = 0; u < UnitLoopBound(); ++u)
            if (gUnit[u].inUse && gUnit[u].side == 1) ++enemy;
          if (enemy > r.enemyUnits) r.enemyUnits = enemy;
          if (gScenario.turn > r.battleTurns) r.battleTurns = gScenario.turn;
          r.modeInBattle = gGameMode;
          r.campNumInBattle = gCampNum;
        }
        if (gScenario.phase == PHASE_ENDED) ++r.saveScreens;
        screen.Key(27);  // the notices, the report, its closing text, the save screen
      }
    }
    screen.ThenCall([this, &r] { Person(r); });
  }
  int frames_ = 0;
  int coreUnits_ = 0;
};

TEST_F(ResumedLongCampaign, SavedBetweenBattlesItResumesFromTheTitleAndPlaysOneBattleToItsNextStep) {
  SaveALongCampaignBetweenBattles();
  ASSERT_GT(coreUnits_, 3);
  gPref[PREF_POINT0] = 0;
  gPref[PREF_POINT1] = 0;
  Record r;
  const auto start = std::chrono::steady_clock::now();
  Screen().ThenCall([this, &r] { Person(r); });
  MainMenu();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  RecordProperty("seconds", std::to_string(seconds));

  EXPECT_FALSE(Screen().GaveUp());
  EXPECT_FALSE(Screen().PrintedContains("not available")) << "the title hands gCampNum 4 to the long campaign";
  EXPECT_EQ(r.controls, 1);
  EXPECT_TRUE(r.player1Computer) << "the saved player control: the computer plays side 0";
  EXPECT_EQ(r.modeInBattle, 3) << "computer against computer";
  EXPECT_EQ(int(r.campNumInBattle), 4);
  // Resumed at the save screen's phase: the between-battle steps, then the
  // second battle, fought whole.
  EXPECT_EQ(r.foughtAtDeploy, 2);
  EXPECT_EQ(r.deploys, 1);
  EXPECT_EQ(r.purchases, 2);
  EXPECT_GT(r.enemyUnits, 0) << "the computer bought the enemy";
  EXPECT_GT(r.battleTurns, 1) << "fought over its turns, not decided by a switch";
  EXPECT_EQ(r.summaries, 2) << "after the saved battle and after the one fought";
  EXPECT_GE(r.rebuilds + r.specials, 1) << "the refit before the second battle (or its special battle)";
  // Its next step: battle three is being set up when the person leaves.
  EXPECT_EQ(r.leftAt, 3);
  EXPECT_EQ(int(gScenario.battlesFought), 3);
  EXPECT_EQ(int(gScenario.phase), PHASE_NEW);
  EXPECT_EQ(int(gScenario.campaignStarted), 1);
  int results = 0;
  for (int i = 0; i < 5; ++i) results += gScenario.resultCount[i][0];
  EXPECT_EQ(results, 2) << "the saved battle and the one fought";
  EXPECT_LT(int(gScenario.year), 100) << "the commander was not lost";
}

// The commander is lost in the last turn of a battle: the campaign ends,
// and that battle is still tidied up, counted and given its experience.
TEST_F(ResumedLongCampaign, ABattleThatCostTheCommanderStillCountsBeforeTheCampaignEnds) {
  SaveALongCampaignBetweenBattles();
  ASSERT_TRUE(LoadSavedGame(0, 0));
  // Resumed in the battle's last turn, side 0's HQ wrecked, no enemy left.
  int placed = 0;
  for (int u = 0; u < UnitLoopBound(); ++u) {
    if (!gUnit[u].inUse) continue;
    battle_->Place(static_cast<int16_t>(u), 3 + placed % 10, 4 + placed / 10);
    ++placed;
  }
  const int16_t hq = FirstUnitOfSide(0);
  ASSERT_GE(hq, 0);
  gUnit[hq].status = STATUS_DESTROYED;
  gUnit[hq].squadFlag = 0;
  gScenario.gameLength = 1;
  gScenario.turn = 1;
  gScenario.phase = PHASE_TURN_SIDE0;
  int32_t list[kChunkListLength];
  ChunkListForKind(SAVE_GAME, list);
  ASSERT_TRUE(SaveContainer(SAVE_GAME, 0, 0, list)) << gContainerError;
  battletest::ClearForceTables();
  gScenario = ScenarioHeader{};
  gPref[PREF_POINT0] = 0;
  gPref[PREF_POINT1] = 0;
  Record r;
  Screen().ThenCall([this, &r] { Person(r); });
  MainMenu();
  EXPECT_FALSE(Screen().GaveUp());
  EXPECT_GE(r.specials, 1) << "the commander's loss is told";
  EXPECT_EQ(int(gScenario.battlesFought), 2) << "the battle was counted";
  int results = 0;
  for (int i = 0; i < 5; ++i) results += gScenario.resultCount[i][0];
  EXPECT_EQ(results, 1) << "its result is in the campaign's record";
  EXPECT_GE(int(gScenario.year), 100) << "and the campaign is over";
}

}  // namespace
}  // namespace flowtest
