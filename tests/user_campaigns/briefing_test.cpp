// The briefings of a user campaign's nodes: the node's own text, paged up
// to 30 pages, with Exit where offered; the generic result texts in place
// of a missing node text; nothing at all for a missing start text.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "flow/user_campaign_player.h"
#include "tests/user_campaigns/user_campaign_fixture.h"

namespace ucamptest {
namespace {

class BriefingTest : public UserCampaignTest {
 protected:
  // The page's first line: the text flows, so up to the second word after
  // "Line".
  std::string FirstLine() const {
    for (const auto& p : battle_->Screen().Printed()) {
      if (p.text.rfind("Line ", 0) != 0) continue;
      size_t end = p.text.find(' ', 5);
      if (p.text.compare(5, 3, "of ") == 0 || p.text.compare(5, 7, "before ") == 0) end = p.text.find(' ', end + 1);
      return p.text.substr(0, end == std::string::npos ? p.text.size() : end);
    }
    return "";
  }
  // Next page, then the line the page starts with.
  void NextPage() {
    Do([this] { Screen().ClearPrinted(); });
    Click(2);
    Until([this] { return !FirstLine().empty(); });
  }
};

TEST_F(BriefingTest, ABriefingPagesUpToThirtyPagesAndExitAnswersFalse) {
  std::string text;
  for (int i = 1; i <= 40000; ++i) text += "Line " + std::to_string(i) + "\n";
  WriteText("campaigns/U007i003.txt", text);
  std::string first, thirtieth, beyond;
  WaitFor(2);
  Do([&] { first = FirstLine(); });
  for (int i = 0; i < 29; ++i) NextPage();
  Do([&] { thirtieth = FirstLine(); });
  Do([] { EXPECT_TRUE(ButtonShown(1)) << "previous page"; });
  for (int i = 0; i < 3; ++i) NextPage();
  Do([&] { beyond = FirstLine(); });
  Do([this] { EXPECT_FALSE(Screen().SaveFrame("user_campaign_briefing.png").empty()); });
  Click(9999);
  RunPlan();
  EXPECT_FALSE(UserCampaignBriefingScreen(kCampaign, 3, 5, "Start", true)) << "Exit";
  EXPECT_TRUE(plan_.empty());
  EXPECT_EQ(first, "Line 1");
  EXPECT_NE(thirtieth, first);
  EXPECT_EQ(beyond, thirtieth) << "on the 30th page next page does nothing";
}

TEST_F(BriefingTest, AMissingNodeTextFallsBackToTheResultTextAndAMissingStartTextShowsNothing) {
  // No texts at all: nothing is shown, the answer is to go on.
  EXPECT_TRUE(UserCampaignBriefingScreen(kCampaign, 4, 5, "Start", true));
  EXPECT_TRUE(UserCampaignBriefingScreen(kCampaign, 4, 2, "Go On", false));
  EXPECT_FALSE(ButtonShown(3));

  WriteText("scenarios/scendrw.txt", "Line of drawn\n");
  std::string shown;
  bool exitOffered = true;
  WaitFor(3);
  Do([&] {
    shown = FirstLine();
    exitOffered = ButtonShown(9999);
  });
  Press(27);  // Escape without Exit goes on
  RunPlan();
  EXPECT_TRUE(UserCampaignBriefingScreen(kCampaign, 4, 2, "Go On", false));
  EXPECT_EQ(shown, "Line of drawn");
  EXPECT_FALSE(exitOffered);

  // The node's own text before the generic one; kinds beyond 5 are 5.
  WriteText("campaigns/U007c004.txt", "Line of four\n");
  WriteText("campaigns/U007i004.txt", "Line before four\n");
  Screen().ClearPrinted();
  std::string own, start;
  WaitFor(3);
  Do([&] { own = FirstLine(); });
  Do([this] { Screen().ClearPrinted(); });
  Click(3);
  WaitFor(3);
  Do([&] { start = FirstLine(); });
  Click(3);
  RunPlan();
  EXPECT_TRUE(UserCampaignBriefingScreen(kCampaign, 4, 2, "Go On", false));
  EXPECT_TRUE(UserCampaignBriefingScreen(kCampaign, 4, 9, "Start", true));
  EXPECT_EQ(own, "Line of four");
  EXPECT_EQ(start, "Line before four");
}

}  // namespace
}  // namespace ucamptest
