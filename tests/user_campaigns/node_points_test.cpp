// A user campaign node's points in the services the campaign loops share:
// the money of the refit and the player's support allowance follow the
// node's numbers (a bound, or an amount when negative); the final summary
// ranks the campaign against its victory levels.
#include <gtest/gtest.h>

#include "flow/campaign_loop.h"
#include "flow/campaign_repair.h"
#include "save/user_campaign.h"
#include "tests/user_campaigns/user_campaign_fixture.h"
#include "world/scenario.h"

namespace ucamptest {
namespace {

class NodePointsTest : public UserCampaignTest {
 protected:
  void SetUp() override {
    UserCampaignTest::SetUp();
    std::memset(gUserCampaign, 0, sizeof gUserCampaign);
    gCampNum = 3;
    gScenario.campaignNode = 4;
    gScenario.difficulty = 0;
    gSpecialBattle = 0;
  }
};

TEST_F(NodePointsTest, TheRefitMoneyIsBoundOrSetByTheNodesBuyPoints) {
  struct Case {
    int32_t buyPoints;
    int16_t result;
    int32_t money;  // earned from 1000, no force: base 300
  };
  const Case cases[] = {
      {-300, -2, 1300},  // exactly 300, whatever the result
      {-300, 2, 1300},
      {50, 2, 1050},     // 300 x 3 / 10 = 90, bound to 50
      {500, 2, 1090},    // below the bound
      {0, 2, 1590},      // the game's own rule: + 500, held to 1000..10000
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.buyPoints);
    UserCampaign().nodeBuyPoints[4] = c.buyPoints;
    gScenario.result[0] = c.result;
    gScenario.battlesFought = 1;
    gMoney = 1000;
    EarnCampaignMoney();
    EXPECT_EQ(int(gMoney), c.money);
  }
}

TEST_F(NodePointsTest, TheSupportAllowanceIsBoundOrSetByTheNodesSupportPoints) {
  gScenario.mission[0] = 1;
  gScenario.mission[1] = 1;
  // Both on Advance with a force of 1000: the game's own allowance is the
  // attacker's least, 750.
  struct Case {
    int32_t support;
    int low, high;
  };
  const Case cases[] = {{-700, 700, 700}, {100, 100, 100}, {0, 750, 750}, {5000, 750, 750}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.support);
    UserCampaign().nodeSupportPoints[4] = c.support;
    const int a = SupportAllowance(1000);
    EXPECT_GE(a, c.low);
    EXPECT_LE(a, c.high);
  }
  // Outside a user campaign the node is not asked.
  gCampNum = 1;
  UserCampaign().nodeSupportPoints[4] = -700;
  EXPECT_EQ(int(SupportAllowance(1000)), 750);
}

TEST_F(NodePointsTest, TheFinalSummaryRanksTheScoreAgainstTheVictoryLevels) {
  CampaignHeader& c = UserCampaign();
  c.victoryLevels[0] = 2;
  c.victoryLevels[1] = 4;
  c.victoryLevels[2] = 6;
  c.victoryLevels[3] = 8;
  c.victoryLevels[4] = 1000;  // one point per 1000 left
  struct Case {
    int victories;
    int32_t money;
    const char* band;
  };
  // Score: 3 per decisive victory, plus money / 1000.
  const Case cases[] = {{0, 999, "- Decisively beaten"},
                        {0, 2000, "- Marginally beaten"},
                        {1, 2000, "- A draw"},
                        {2, 1000, "- Marginal win"},
                        {2, 2000, "- Decisive victory"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.band);
    std::memset(gScenario.resultCount, 0, sizeof gScenario.resultCount);
    gScenario.resultCount[4][0] = static_cast<int16_t>(k.victories);
    gMoney = k.money;
    Screen().ClearPrinted();
    Screen().ThenCall([this] { Screen().ClickButton(1); });
    CampaignSummaryScreen(1);
    EXPECT_TRUE(Screen().PrintedContains("Campaign Result"));
    EXPECT_TRUE(Screen().PrintedContains(k.band));
  }
  Screen().ClearPrinted();
  Screen().ThenCall([this] { Screen().ClickButton(1); });
  CampaignSummaryScreen(0);
  EXPECT_FALSE(Screen().PrintedContains("Campaign Result")) << "between battles no rank";
}

// A new campaign's victory levels are 0: not set. The result then follows
// the battles fought, not "Decisive victory" whatever happened.
TEST_F(NodePointsTest, VictoryLevelsNotSetRankTheCampaignByItsBattles) {
  std::memset(UserCampaign().victoryLevels, 0, sizeof UserCampaign().victoryLevels);
  gMoney = 0;
  struct Case {
    int16_t counts[5];  // decisive defeats .. decisive victories
    const char* band;
  };
  const Case cases[] = {{{0, 1, 0, 0, 0}, "- Marginally beaten"},
                        {{1, 0, 0, 0, 0}, "- Decisively beaten"},
                        {{0, 0, 1, 0, 0}, "- A draw"},
                        {{0, 1, 0, 1, 0}, "- A draw"},
                        {{0, 0, 0, 1, 0}, "- Marginal win"},
                        {{0, 0, 0, 0, 2}, "- Decisive victory"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.band);
    for (int i = 0; i < 5; ++i) gScenario.resultCount[i][0] = k.counts[i];
    Screen().ClearPrinted();
    Screen().ThenCall([this] { Screen().ClickButton(1); });
    CampaignSummaryScreen(1);
    EXPECT_TRUE(Screen().PrintedContains(k.band));
  }
}

// Once the calendar has run out, the summary between battles shows no date:
// the year then holds the campaign's end mark.
TEST_F(NodePointsTest, TheSummaryAfterTheCalendarRanOutShowsNoDate) {
  gScenario.month = 2;
  gScenario.year = 121;
  Screen().ClearPrinted();
  Screen().ThenCall([this] { Screen().ClickButton(1); });
  CampaignSummaryScreen(0);
  EXPECT_TRUE(Screen().PrintedContains("CAMPAIGN SUMMARY"));
  EXPECT_FALSE(Screen().PrintedContains("Date:"));
  gScenario.year = 99;
  Screen().ClearPrinted();
  Screen().ThenCall([this] { Screen().ClickButton(1); });
  CampaignSummaryScreen(0);
  EXPECT_TRUE(Screen().PrintedContains("Date: 2/1999"));
}

}  // namespace
}  // namespace ucamptest
