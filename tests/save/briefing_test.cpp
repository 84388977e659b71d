/*
 * Tests the briefing screens and their page history. Each case writes a text into the fixture's
 * folder, queues button clicks on the harness and calls a screen. It then checks the screen's
 * result, the clicks that found no button to press, and what was printed.
 */
#include "save/briefing.h"

#include <gtest/gtest.h>

#include <string>

#include "ui/text_file.h"
#include "ui/toolkit.h"
#include "tests/save/screens_fixture.h"

using namespace savetest;

namespace {

// A text of numbered lines, each forced onto a line of its own.
std::string NumberedLines(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "Line" + std::to_string(i) + "*";
  return text;
}

class BriefingTest : public ScreenFolderTest {};

TEST(PageStack, GoesBackToEachStartAndStopsOnThe30thPage) {
  PageStack pages;
  EXPECT_FALSE(pages.Back());
  EXPECT_TRUE(pages.Forward(100));
  EXPECT_TRUE(pages.Forward(250));
  EXPECT_EQ(pages.Current(), 250);
  EXPECT_TRUE(pages.Back());
  EXPECT_EQ(pages.Current(), 100);
  EXPECT_FALSE(pages.Forward(kTextFileEnd));
  EXPECT_FALSE(pages.Forward(-1));
  // Page 0 holds the text's start, which is why Back fails on a fresh stack. 100 sits on page 1,
  // so this loop fills pages 2..29 with 1000..1027, and its last 12 calls leave page 29 and its
  // start unchanged.
  for (int i = 0; i < 40; ++i) pages.Forward(1000 + i);
  EXPECT_EQ(pages.page, kBriefingPages - 1);
  EXPECT_EQ(pages.Current(), 1000 + 27);
}

TEST_F(BriefingTest, PagesGoForwardsAndBack) {
  // 120 forced lines span several pages. The clicks are button 1 (fails on page one), 2 and 2 to
  // reach page three, 1 back to page two, and 3 to leave with true.
  WriteText("scenarios/tqscn005.txt", NumberedLines(120));
  // No previous-page button on the first page.
  harness.ThenClickButton(1)
      .ThenClickButton(2)
      .ThenClickButton(2)
      .ThenClickButton(1)
      .ThenClickButton(3);
  EXPECT_TRUE(ScenarioBriefingScreen(5));
  ASSERT_EQ(harness.Errors().size(), 1u);
  EXPECT_EQ(harness.Errors()[0], "no button 1 to click");
  // The pages shown, in order: first, second, third, second again.
  std::vector<std::string> firstLines;
  // The first line printed, plus each page's line at the top, gives the pages shown in order.
  for (const auto& p : harness.Printed())
    if (p.text.rfind("Line", 0) == 0 && (firstLines.empty() || p.y == 0))
      firstLines.push_back(p.text);
  ASSERT_GE(firstLines.size(), 4u);
  EXPECT_EQ(firstLines[0], "Line0");
  EXPECT_NE(firstLines[1], "Line0");
  EXPECT_NE(firstLines[2], firstLines[1]);
  EXPECT_EQ(firstLines[3], firstLines[1]);
  EXPECT_EQ(gActiveMenus, nullptr);
  EXPECT_FALSE(harness.SaveFrame("scenario_briefing.png").empty());
}

TEST_F(BriefingTest, TheLastPageOffersNoNextPageAndExitGivesFalse) {
  WriteText("scenarios/tqscn006.txt", "A short briefing.");
  // A one-page text has no button 2, so only Escape is pressed, and leaving that way returns
  // false.
  harness.ThenClickButton(2).ThenClickButton(kEscapeId);
  EXPECT_FALSE(ScenarioBriefingScreen(6));
  ASSERT_EQ(harness.Errors().size(), 1u);
  EXPECT_EQ(harness.Errors()[0], "no button 2 to click");
}

TEST_F(BriefingTest, AMissingBriefingContinuesAtOnce) {
  EXPECT_TRUE(ScenarioBriefingScreen(8));
  EXPECT_TRUE(ScenarioBriefingScreen(1009));
  EXPECT_EQ(harness.FramesPresented(), 0);
}

TEST_F(BriefingTest, AResultTextHasGoOnAndNoExit) {
  WriteText("scenarios/scendrw.txt", "Neither side could claim the field.");
  // Escape finds no button here and is the one error; button 3, "Go On", returns true.
  harness.ThenClickButton(kEscapeId).ThenClickButton(3);
  EXPECT_TRUE(ScenarioBriefingScreen(1003));
  ASSERT_EQ(harness.Errors().size(), 1u);
  EXPECT_TRUE(harness.PrintedContains("Go On"));
  EXPECT_TRUE(harness.PrintedContains("Neither side"));
}

TEST_F(BriefingTest, CampaignTexts) {
  // Kind 2, location 3: "campBDin.txt".
  EXPECT_TRUE(CampaignBriefingScreen(2, 3, 0, "Continue", false));
  EXPECT_FALSE(CampaignBriefingScreen(2, 3, 0, "Continue", true));
  WriteText("campaigns/campBDin.txt", NumberedLines(200));
  harness.ThenClickButton(2).ThenClickButton(1).ThenClickButton(3);
  EXPECT_TRUE(CampaignBriefingScreen(2, 3, 0, "Continue", false));
  EXPECT_TRUE(harness.Errors().empty());
  EXPECT_TRUE(harness.PrintedContains("Continue"));
  harness.ThenClickButton(kEscapeId);
  EXPECT_FALSE(CampaignBriefingScreen(2, 3, 0, "Continue", true));
}

}  // namespace
