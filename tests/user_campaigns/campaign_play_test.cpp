// A campaign of three linked scenarios built in the editor, as an author
// clicks it together, then played node by node with the computer on both
// sides, the force carried from battle to battle, to its final summary.
#include <gtest/gtest.h>

#include <filesystem>

#include "flow/user_campaign_editor.h"
#include "flow/user_campaign_player.h"
#include "save/user_campaign.h"
#include "tests/user_campaigns/user_campaign_fixture.h"
#include "world/scenario.h"

namespace ucamptest {
namespace {

namespace fs = std::filesystem;

enum : int16_t {
  kName = 3,
  kSave = 10,
  kExit = 9999,
  kEnd = 50,
  kClearSelection = 53,
  kScenarioRow = 200,
  kListSlot = 500,
  kNodeRow = 1000,
  kBuyRow = 1100,
};
constexpr int16_t kBranchBase[5] = {300, 400, 700, 800, 900};

class CampaignPlayTest : public UserCampaignTest {
 protected:
  // Every branch of the row's node goes to the held selection.
  void AllBranches(int row) {
    for (int16_t base : kBranchBase) Click(static_cast<int16_t>(base + row));
  }
};

TEST_F(CampaignPlayTest, ThreeLinkedScenariosBuiltInTheEditorArePlayedToTheEnd) {
  MakeThreeScenarios();
  Click(kName).Type("Three Battles");
  for (int node = 0; node < 3; ++node) Click(static_cast<int16_t>(kScenarioRow + node)).Click(static_cast<int16_t>(kListSlot + 3 + node));
  // Node 0: beaten goes to node 2, a draw or better to node 1.
  Click(kNodeRow + 2).Click(kBranchBase[0]).Click(kBranchBase[1]);
  Click(kNodeRow + 1).Click(kBranchBase[2]).Click(kBranchBase[3]).Click(kBranchBase[4]);
  Click(kNodeRow + 2);
  AllBranches(1);
  Click(kEnd);
  AllBranches(2);
  Click(kClearSelection);
  Click(kBuyRow).Type("-400");
  Click(kSave).Click(kExit);
  RunPlan();
  UserCampaignEditor(kCampaign);
  EXPECT_TRUE(plan_.empty()) << "the editor left before the plan ended";

  ASSERT_TRUE(ReadUserCampaign(kCampaign));
  const CampaignHeader& c = UserCampaign();
  EXPECT_STREQ(c.name, "Three Battles");
  EXPECT_EQ(int(c.linkedCount), 3);
  EXPECT_EQ(int(c.nodeBuyPoints[0]), -400);
  EXPECT_EQ(int(c.nodeSupportPoints[0]), 100);
  const char* const titles[3] = {"Crossroads", "Hill 112", "The Bridge"};
  const int expected[3][5] = {{2, 2, 1, 1, 1}, {2, 2, 2, 2, 2}, {1000, 1000, 1000, 1000, 1000}};
  for (int n = 0; n < 3; ++n) {
    EXPECT_EQ(int(c.nodeLinked[n]), 1) << n;
    EXPECT_STREQ(c.nodeName[n], titles[n]);
    EXPECT_EQ(int(c.nodeEnemyNation[n]), 11) << n;
    EXPECT_EQ(int(c.nodeGameLength[n]), kGameLength) << n;
    EXPECT_EQ(int(c.nodeYear[n]), int(scriptedbattle::kYear)) << n;
    for (int r = 0; r < 5; ++r) EXPECT_EQ(int(c.nodeBranch[n][r]), expected[n][r]) << n << "/" << r;
    char path[64];
    std::snprintf(path, sizeof path, "campaigns/C%.3ds%.3d.dat", kCampaign, n);
    EXPECT_TRUE(fs::exists(path)) << path;
  }
  EXPECT_EQ(int(c.nodeMissions[1][0]), 0);
  EXPECT_EQ(int(c.nodeMissions[1][1]), 3);

  // Played: a decisive victory at node 0 leads to node 1, a decisive defeat
  // there to node 2, whose result ends the campaign.
  WriteText("campaigns/U007i000.txt", "The campaign opens at the crossroads.\n");
  static const int kResults[3] = {1, 3, 5};
  Seen seen;
  PlayFromTheStart(kCampaign, seen, kResults);

  EXPECT_EQ(seen.battles, 3);
  EXPECT_EQ(seen.nodesFought[0], 1);
  EXPECT_EQ(seen.nodesFought[1], 1);
  EXPECT_EQ(seen.nodesFought[2], 1);
  EXPECT_EQ(seen.finals, 1);
  EXPECT_TRUE(seen.campaignResult) << "the final summary of a user campaign ranks it";
  EXPECT_EQ(seen.summaries, 2) << "a summary between battles";
  EXPECT_GE(seen.briefings, 1) << "the start briefing of node 0";
  EXPECT_GE(seen.purchases, 4) << "the opening purchase and one support purchase per node";
  EXPECT_GE(seen.rebuilds, 2) << "the refit before the later nodes";
  EXPECT_EQ(int(gScenario.battlesFought), 3);
  EXPECT_GE(int(gScenario.campaignNode), kUserCampaignOver);
  int results = 0;
  for (int r = 0; r < 5; ++r) results += gScenario.resultCount[r][0];
  EXPECT_EQ(results, 3) << "each battle's result counted once, the campaign's record carried over the loads";
  EXPECT_GE(int(gScenario.resultCount[4][0]), 1);
  EXPECT_EQ(int(gScenario.resultCount[0][0]), 1);
  EXPECT_EQ(int(gCampNum), 3);
}

}  // namespace
}  // namespace ucamptest
