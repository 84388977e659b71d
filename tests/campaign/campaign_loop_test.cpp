// A generated campaign played whole: the set-up, the opening purchase, five
// battles with a person's side scripted (deployment, the orders menu, every
// turn ended), the summaries and the final record; the campaign saved at the
// save screen after its second battle and resumed from there to its end.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "flow/campaign_loop.h"
#include "runtime/settings.h"
#include "save/save_container.h"
#include "tests/game_flow/flow_fixture.h"
#include "world/scenario.h"
#include "world/units.h"

namespace flowtest {
namespace {

constexpr int8_t kDecisiveVictory = 1;

struct Record {
  int setUps = 0, summaries = 0, finals = 0, deploys = 0, battlesAtSave = -1;
  int enemyUnits = 0;
  int rebuilds = 0;
  int purchases = 0;
  int32_t moneyAtRebuild = 0;
  bool savedAfterSecond = false;
  int saveScreens = 0;
};

class CampaignLoopTest : public FlowTest {
 protected:
  // One answer a frame for whatever the campaign shows.
  void Person(Record& record, bool saveAfterSecond) {
    auto& screen = Screen();
    // A chain left over from the run before ends here.
    if (++frames_ > 400000 || &record != current_) return;
    if (gPendingKey == 0 && !gClickPending) {
      const auto& printed = screen.Printed();
      const bool askedToEnd = !printed.empty() && printed.back().text.find("end your turn") != std::string::npos;
      if (askedToEnd) {
        screen.Key('y');
        screen.ClearPrinted();
      } else if (CaptionShown("DEFAULT MAP") && CaptionShown("CONTINUE")) {
        ++record.setUps;
        for (int i = 0; i < 5; ++i) screen.ThenClickButton(301);  // ten battles down to five
        screen.ThenClickButton(199);
        screen.ThenCall([this, &record, saveAfterSecond] { Person(record, saveAfterSecond); });
        return;
      } else if (CaptionShown("Fix All")) {
        ++record.rebuilds;
        record.moneyAtRebuild = gMoney;
        screen.ClickButton(102);  // Continue
      } else if (CaptionShown("ARMOUR") && ButtonShown(999)) {
        ++record.purchases;
        screen.ClickButton(999);  // DONE: the force as it stands
      } else if (CaptionShown("CONTINUE") && ButtonShown(1)) {
        if (screen.PrintedContains("THE CAMPAIGN IS FINISHED !!")) ++record.finals;
        else ++record.summaries;
        screen.ClearPrinted();
        screen.ClickButton(1);
      } else if (CaptionShown("Attack") || (CaptionShown("Continue") && ButtonShown(1) && !ButtonShown(2))) {
        screen.ClickButton(1);
      } else if (CaptionShown("QUIT DEPLOY")) {
        ++record.deploys;
        screen.ClickButton(6);
      } else if (CaptionShown("QUIT ORDERS")) {
        screen.ClickButton(2);  // START TURN
      } else if (HotkeyShown('q')) {
        screen.Key('q');
      } else {
        if (gScenario.phase == PHASE_ENDED && gScenario.battlesFought == 1 && saveAfterSecond &&
            !record.savedAfterSecond) {
          // What the save screen stores, written in the slot the resume reads.
          int32_t list[kChunkListLength];
          ChunkListForKind(SAVE_GAME, list);
          record.savedAfterSecond = SaveContainer(SAVE_GAME, 7, 0, list);
          record.battlesAtSave = gScenario.battlesFought;
        }
        if (gScenario.phase == PHASE_TURN_SIDE0 || gScenario.phase == PHASE_TURN_SIDE1) {
          // Each battle is decided by the debug result switch after its first
          // turn: short battles with a known outcome.
          if (gForcedResult == 0) gForcedResult = kDecisiveVictory;
          int enemy = 0;
          for (int u = 0; u < UnitLoopBound(); ++u)
            if (gUnit[u].inUse && gUnit[u].side == 1) ++enemy;
          if (enemy > record.enemyUnits) record.enemyUnits = enemy;
        }
        screen.Key(27);  // the notices, the report, its closing text, the save screen
      }
    }
    screen.ThenCall([this, &record, saveAfterSecond] { Person(record, saveAfterSecond); });
  }
  int frames_ = 0;
  const Record* current_ = nullptr;
};

TEST_F(CampaignLoopTest, AFiveBattleCampaignRunsToItsFinalSummaryAndResumesFromASaveAfterBattleTwo) {
  Record first;
  current_ = &first;
  const uint8_t keptDebug = gDebugMode;
  gDebugMode = 1;
  gScenario.campaignStarted = 0;
  const auto start = std::chrono::steady_clock::now();
  Screen().ThenCall([this, &first] { Person(first, true); });
  CampaignLoop();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  RecordProperty("seconds", std::to_string(seconds));

  EXPECT_EQ(first.setUps, 1);
  EXPECT_EQ(gCampNum, 1);
  const int campaignBattles = gScenario.campaignBattles;
  EXPECT_EQ(campaignBattles, 5);
  const int fought = gScenario.battlesFought;
  EXPECT_EQ(fought, 5) << "the battle count ends the campaign (special battles count as battles)";
  EXPECT_EQ(int(gScenario.year), 121) << "the campaign is marked over";
  EXPECT_EQ(first.finals, 1);
  EXPECT_EQ(first.summaries, 5) << "a summary after every battle";
  EXPECT_GE(first.purchases, 1) << "the person buys the opening force on the purchase screen";
  EXPECT_EQ(first.deploys, 5) << "the person deploys before every battle";
  EXPECT_GE(first.rebuilds, 1) << "the rebuild screen before later battles (a special battle skips it)";
  EXPECT_GE(first.moneyAtRebuild, 1000) << "the points paid on the rebuild screen";
  EXPECT_LE(first.moneyAtRebuild, 10000);
  EXPECT_GT(first.enemyUnits, 0) << "the computer bought an enemy for the battles";
  int results = 0;
  for (int i = 0; i < 5; ++i) results += gScenario.resultCount[i][0];
  EXPECT_EQ(results, 5) << "each battle's result was counted";
  EXPECT_EQ(int(gScenario.resultCount[4][0]), 5) << "five decisive victories";
  ASSERT_TRUE(first.savedAfterSecond);

  // Back at the save after battle two: the campaign goes on from there.
  int32_t list[kChunkListLength];
  ChunkListForKind(SAVE_GAME, list);
  gScenario = ScenarioHeader{};
  ASSERT_TRUE(LoadContainer(SAVE_GAME, 7, 0, list));
  EXPECT_EQ(int(gScenario.phase), PHASE_ENDED);
  EXPECT_EQ(int(gScenario.battlesFought), 1);
  EXPECT_EQ(int(gScenario.campaignStarted), 1);
  Record resumed;
  current_ = &resumed;
  frames_ = 0;
  Screen().ThenCall([this, &resumed] { Person(resumed, false); });
  CampaignLoop();
  EXPECT_EQ(resumed.setUps, 0) << "a resumed campaign skips its set-up";
  EXPECT_EQ(int(gScenario.battlesFought), 5);
  EXPECT_EQ(int(gScenario.year), 121);
  EXPECT_EQ(resumed.finals, 1);
  EXPECT_EQ(resumed.summaries, 4);
  EXPECT_EQ(resumed.deploys, 3);
  EXPECT_EQ(int(gScenario.resultCount[4][0]), 5) << "battle one counted before the save, battle two on the resume, then three more";
  gDebugMode = keptDebug;
  gForcedResult = 0;
}

}  // namespace
}  // namespace flowtest
