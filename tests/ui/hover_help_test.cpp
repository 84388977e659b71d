/*
 * Tests four pieces of the hover-help code: a table of help texts keyed by id, the bar that shows
 * the help of the hot area under the mouse, the pop-up pane slots, and a paged text-file viewer.
 * SetHelpText returns the number of entries in use, which follows the highest entry taken, and
 * each fixture clears the table before and after a test. The bar tests build a menu with hot areas
 * 5 and 6, give only 5 a help text, and run screen-loop passes that move the mouse, poll the
 * buttons and call ShowHoverInfo. They then read back what the harness printed in pane 4 and the
 * pixels left behind. The text-file tests write a file to a temporary folder, show it in pane 6
 * from a start offset, and check the printed lines, the offset returned for the next page, and the
 * pool and pane left afterwards.
 */
#include "screens/hover_help.h"
#include "ui/help_text.h"
#include "ui/text_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/armour_panels.h"
#include "runtime/memory_pool.h"
#include "ui/panes.h"
#include "ui/text.h"
#include "ui/toolkit.h"
#include "tests/support/screen_harness.h"
#include "tests/support/test_env.h"

namespace {

using screentest::ScreenHarness;

// gHelpTexts and gHelpTextsUsed are shared globals, so each test clears them on the way in and on
// the way out.
class HelpTextTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearHelpTexts(); }
  void TearDown() override { ClearHelpTexts(); }
};

TEST_F(HelpTextTest, StoresAtMost99CharactersAndReplacesById) {
  const std::string longText(150, 'h');
  // The 150-character text is cut to 99 characters. The 1 returned is the count of entries in use
  // after the call.
  EXPECT_EQ(SetHelpText(7, "%s", longText.c_str()), 1);
  EXPECT_EQ(gHelpTexts[0].id, 7);
  EXPECT_EQ(std::string(gHelpTexts[0].text), std::string(99, 'h'));

  EXPECT_EQ(SetHelpText(8, "Fire %d rounds", 3), 2);
  // Id 7 is set again, so entry 0 is overwritten in place and the count stays 2.
  EXPECT_EQ(SetHelpText(7, "Short"), 2);
  EXPECT_STREQ(gHelpTexts[0].text, "Short");
  EXPECT_EQ(gHelpTexts[0].text[6], 0);  // the rest of the old text is cleared
}

TEST_F(HelpTextTest, FormattingIsBoundedWhateverTheArguments) {
  const std::string huge(5000, 'x');
  // The formatted result would exceed 10000 characters, yet only the first 99 reach the entry and
  // the call still reports one entry.
  EXPECT_EQ(SetHelpText(3, "%s and %s", huge.c_str(), huge.c_str()), 1);
  EXPECT_EQ(std::string(gHelpTexts[0].text), std::string(99, 'x'));
}

TEST_F(HelpTextTest, FreedEntriesAreReusedAndTheCountFollowsTheHighest) {
  SetHelpText(1, "a");
  SetHelpText(2, "b");
  SetHelpText(3, "c");
  // An entry whose id is zero counts as free.
  gHelpTexts[1].id = 0;  // a free entry in the middle
  // Id 9 takes the free entry at index 1 rather than index 3. The count stays 3 because entry 2 is
  // still the highest in use.
  EXPECT_EQ(SetHelpText(9, "d"), 3);
  EXPECT_EQ(gHelpTexts[1].id, 9);
}

TEST_F(HelpTextTest, AFullTableIgnoresNewTexts) {
  // Id n lands at index n - 1, so the table ends up full with ids 1 to kHelpTextCount.
  for (int id = 1; id <= kHelpTextCount; ++id) SetHelpText(id, "t%d", id);
  EXPECT_EQ(gHelpTextsUsed, kHelpTextCount);
  // With no free entry, a new id is dropped and the count is unchanged.
  EXPECT_EQ(SetHelpText(5000, "new"), kHelpTextCount);
  for (const HelpText& h : gHelpTexts) EXPECT_NE(h.id, 5000);
  // An id already present is still rewritten when the table is full; id 10 sits at index 9.
  EXPECT_EQ(SetHelpText(10, "again"), kHelpTextCount);
  EXPECT_STREQ(gHelpTexts[9].text, "again");
}

class HoverBarTest : public ::testing::Test {
 protected:
  // Hot area 5 covers (100,100)-(200,200) and hot area 6 covers (300,100)-(400,200). Only id 5
  // gets a help text, which formats to "Fire at will".
  void SetUp() override {
    ClearHelpTexts();
    gCurrentPane = 5;
    OpenMenu(&menu, 0, 0, -1, "");
    ActivateMenu(&menu);
    AddHotArea(&menu, 5, 100, 100, 200, 200);
    AddHotArea(&menu, 6, 300, 100, 400, 200);
    SetHelpText(5, "Fire at %s", "will");
  }
  void TearDown() override {
    CloseMenu(&menu);
    ClearHelpTexts();
  }
  // A pass of a screen loop with the mouse at (x, y).
  void Pass(int x, int y) {
    harness.MoveMouse(x, y);
    PollButtons(0);
    // The 15 passed here is the colour the tests later find wherever the bar was wiped.
    ShowHoverInfo(15, 0);
  }
  std::vector<screentest::PrintedText> BarTexts() const {
    std::vector<screentest::PrintedText> out;
    // Only text printed in pane 4, the hover bar, is kept.
    for (const auto& p : harness.Printed())
      if (p.pane == 4) out.push_back(p);
    return out;
  }
  ScreenHarness harness;
  Menu menu;
};

TEST_F(HoverBarTest, ShowsTheHelpOfTheButtonUnderTheMouseAndClearsOverNothing) {
  // Both values are set before the pass and checked after it. ShowHoverInfo draws in pane 4 but
  // puts back the current pane and the text background it found.
  gTextBackground = -1;
  gCurrentPane = 3;
  Pass(150, 150);
  EXPECT_EQ(gCurrentPane, 3);
  EXPECT_EQ(gTextBackground, -1);
  auto texts = BarTexts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "Fire at will");
  EXPECT_EQ(texts[0].x, 4);
  // The text starts 4 pixels in and is centred in a bar 14 pixels high, so y is (14 - line height)
  // / 2.
  EXPECT_EQ(texts[0].y, (14 - ScreenHarness::kLineHeight) / 2);
  // The bar (1, 2)-(534, 16) was wiped to the background and the text drawn on it.
  EXPECT_EQ(harness.PixelAt(520, 10), 15);
  EXPECT_EQ(harness.PixelAt(1 + 4, 2 + 2 + 1), 10);

  // Still over the same button: nothing is printed again.
  Pass(151, 150);
  // A second pass over the same hot area prints nothing new.
  EXPECT_EQ(BarTexts().size(), 1u);

  // Over empty space the bar is cleared.
  Pass(10, 400);
  // The ink pixel is back to background 15 while the printed count stays at 1, so clearing wipes
  // the bar without printing.
  EXPECT_EQ(harness.PixelAt(1 + 4, 2 + 2 + 1), 15);
  EXPECT_EQ(BarTexts().size(), 1u);
}

TEST_F(HoverBarTest, AButtonWithoutHelpClearsTheBar) {
  Pass(150, 150);
  // Hot area 6 has no help text, so moving onto it wipes the bar.
  Pass(350, 150);
  EXPECT_EQ(harness.PixelAt(1 + 4, 2 + 2 + 1), 15);
  // Back to the first button: shown again.
  Pass(150, 150);
  // Moving back to hot area 5 prints its help a second time.
  EXPECT_EQ(BarTexts().size(), 2u);
}

TEST_F(HoverBarTest, AMouseThatDidNotMoveChangesNothing) {
  Pass(150, 150);
  // The bar is wiped to 0 behind the hover code's back, so any later redraw would show up as 15.
  VfxWipePane(gPane[4], 0);
  ClearHelpTexts();  // forgets the last position too
  SetHelpText(5, "Again");
  Pass(150, 150);
  EXPECT_EQ(BarTexts().back().text, "Again");
  VfxWipePane(gPane[4], 0);
  // The mouse has not moved since the last pass, so the wiped bar stays 0 at (520, 10).
  ShowHoverInfo(15, 0);
  EXPECT_EQ(harness.PixelAt(520, 10), 0);
}

TEST_F(HoverBarTest, PurchaseScreensShowTheButtonsPortrait) {
  const std::filesystem::path kept = std::filesystem::current_path();
  // The portrait is loaded from the sample game data into the pool. The test therefore moves into
  // that folder and makes a 4 MiB pool, and undoes both at the end.
  std::filesystem::current_path(testenv::SampleDataDir());
  ASSERT_TRUE(PoolCreate(1 << 22));
  gPortraitBoxX = 300;
  gPortraitBoxY = 250;
  gHoverPictures = 1;
  gButtonPicture[5] = 1;
  VfxWipePane(gPane[5], 0);
  Pass(150, 150);
  int painted = 0;
  // Every fourth pixel of the 160 by 80 box at (300, 250) is sampled, 800 points in all. More than
  // 100 of them must be painted, while (298, 248), just outside the corner, stays 0.
  for (int y = 250; y < 330; y += 4)
    for (int x = 300; x < 460; x += 4) painted += harness.PixelAt(x, y) != 0;
  EXPECT_GT(painted, 100);
  EXPECT_EQ(harness.PixelAt(298, 248), 0);
  gHoverPictures = 0;
  gButtonPicture[5] = 0;
  PoolDestroy();
  std::filesystem::current_path(kept);
}

TEST(PopupPaneTest, TwentySlotsFrom10To29) {
  ScreenHarness harness;
  std::vector<int> slots;
  // Twenty opens return slots 10 through 29 in order. A twenty-first open finds no slot and
  // returns -1.
  for (int i = 0; i < 20; ++i) slots.push_back(OpenPopupPane(10 + i, 20, 110 + i, 80));
  for (int i = 0; i < 20; ++i) EXPECT_EQ(slots[i], 10 + i);
  EXPECT_EQ(OpenPopupPane(0, 0, 10, 10), -1);
  // gPaneRect keeps the rectangle as given (left 12, right 112). gPaneRecord stores the far corner
  // one less (111, 79) along with the window drawn to.
  EXPECT_EQ(gPaneRect[12][0], 12);
  EXPECT_EQ(gPaneRect[12][2], 112);
  EXPECT_EQ(gPaneRecord[12].x1, 111);
  EXPECT_EQ(gPaneRecord[12].y1, 79);
  EXPECT_EQ(gPaneRecord[12].window, gDrawWindow);

  VfxPane* bar = gPane[4];
  ClosePopupPane(4);  // not a pop-up slot
  EXPECT_EQ(gPane[4], bar);
  // Closing slot 15 empties it, and the next open hands that slot out again.
  ClosePopupPane(15);
  EXPECT_EQ(gPane[15], nullptr);
  EXPECT_EQ(OpenPopupPane(0, 0, 10, 10), 15);
  // Every slot is closed so that later tests find all pop-ups free.
  for (int slot = 10; slot <= 29; ++slot) ClosePopupPane(slot);
}

class TextFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // ShowTextFile loads the file into the memory pool, so each test gets a 1 MiB pool that is
    // destroyed afterwards.
    ASSERT_TRUE(PoolCreate(1 << 20));
    gCurrentPane = 5;
  }
  void TearDown() override { PoolDestroy(); }

  // Shows text in a box ten characters wide and `lines` lines high from
  // offset `start`; returns the result and collects the printed lines.
  int32_t Show(const std::string& text, int lines, int32_t start = 0) {
    const std::string path = dir.Write("note.txt", text).string();
    shown.clear();
    harness.ClearPrinted();
    // The box runs from x 100 to 159 and is 11 pixels per line high. Its text is printed in pane
    // 6, which is all that Show collects.
    const int32_t result = ShowTextFile(path.c_str(), 100, 100, 159, 100 + 11 * lines, 0, start);
    for (const auto& p : harness.Printed())
      if (p.pane == 6) shown.push_back(p.text);
    return result;
  }
  ScreenHarness harness;
  testenv::TempDir dir;
  std::vector<std::string> shown;
};

TEST_F(TextFileTest, MarkupOfSeparatorsStarsUnderscoresAndFullStops) {
  struct Case {
    const char* text;
    std::vector<std::string> lines;
  } cases[] = {
      {"one\t\r\n  two", {"one two"}},
      {"  lead", {"lead"}},
      {"a_b c..d", {"a b c. d"}},
      {"up*down", {"up", "down"}},
      {"*x", {"", "x"}},
      {"x**y", {"x", "", "y"}},
      {"100%", {"100%"}},
  };
  // Tabs, line ends and runs of spaces become one space, and leading spaces are dropped. An
  // underscore prints as a space, and ".." prints as ". ". A star breaks the line, so two stars
  // leave an empty line, while a percent sign prints as it is.
  for (const Case& c : cases) {
    EXPECT_EQ(Show(c.text, 5), kTextFileEnd) << c.text;
    EXPECT_EQ(shown, c.lines) << c.text;
  }
}

TEST_F(TextFileTest, WordsWrapAtTheBoxEdge) {
  struct Case {
    const char* text;
    std::vector<std::string> lines;
  } cases[] = {
      {"aaa bbbbbbbbb", {"aaa ", "bbbbbbbbb"}},
      {"aaaa bbbb cccc", {"aaaa bbbb ", "cccc"}},
      {"aaa bbb_ccc", {"aaa ", "bbb ccc"}},  // joined words stay together
      // A word wider than the box is cut rather than moved for ever.
      {"abcdefghjklmnopq", {"abcdefghjk", "lmnopq"}},
  };
  // A word that does not fit moves down and the space before it stays on the earlier line. "aaaa
  // bbbb " is exactly ten characters, so it fits.
  for (const Case& c : cases) {
    EXPECT_EQ(Show(c.text, 5), kTextFileEnd) << c.text;
    EXPECT_EQ(shown, c.lines) << c.text;
  }
}

TEST_F(TextFileTest, PagesContinueFromTheOffsetReturned) {
  const std::string text = "l1*l2*l3 word*l4";
  const int32_t next = Show(text, 2);
  // Two lines fill the box, so the first page stops at offset 6, the first byte after "l1*l2*".
  // Passing 6 back shows the rest, and an offset past the end shows nothing; both return
  // kTextFileEnd.
  EXPECT_EQ(next, 6);
  EXPECT_EQ(shown, (std::vector<std::string>{"l1", "l2"}));
  EXPECT_EQ(Show(text, 2, next), kTextFileEnd);
  EXPECT_EQ(shown, (std::vector<std::string>{"l3 word", "l4"}));
  EXPECT_EQ(Show(text, 2, 1000), kTextFileEnd);
  EXPECT_TRUE(shown.empty());
}

TEST_F(TextFileTest, AMissingFileShowsNothing) {
  const int keptPane = gCurrentPane;
  // A file that cannot be opened returns -1, prints nothing, keeps the current pane and leaves no
  // pool block behind.
  EXPECT_EQ(ShowTextFile((dir.path() / "none.txt").c_str(), 0, 0, 100, 100, 1, 0), -1);
  EXPECT_TRUE(harness.Printed().empty());
  EXPECT_EQ(gCurrentPane, keptPane);
  EXPECT_EQ(PoolUsedBlockCount(), 0);
}

TEST_F(TextFileTest, TheFileIsFreedAndThePaneRestored) {
  gCurrentPane = 3;
  Show("text", 3);
  EXPECT_EQ(gCurrentPane, 3);
  EXPECT_EQ(PoolUsedBlockCount(), 0);
  // Pane 6 takes the box's left edge of 100 and one past its right edge, 159 + 1 = 160.
  EXPECT_EQ(gPaneRect[6][0], 100);
  EXPECT_EQ(gPaneRect[6][2], 160);
}

}  // namespace
