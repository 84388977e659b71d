// The formation information screen: the text of one formation type of one
// nation, paged with MORE, PREVIOUS and BEGINNING.
#include "screens/formation_info_screen.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/option_screens/option_screens_fixture.h"

namespace {

constexpr int kBeginning = 700, kMore = 701, kPrevious = 702, kExit = 999;

class FormationInfoTest : public optiontest::OptionScreenTest {
 protected:
  // `lines` numbered lines, each ended by the text files' forced line
  // break, so a page holds a fixed number of them.
  void WriteFormationText(const char* name, int lines) const {
    std::string text;
    char line[32];
    for (int i = 1; i <= lines; ++i) {
      std::snprintf(line, sizeof line, "LINE%03d*", i);
      text += line;
    }
    WriteText(std::string("game data/text/") + name, text);
  }
  // The first numbered line of each page, in the order the pages were drawn.
  std::vector<std::string> PageStarts() const {
    std::vector<std::string> starts;
    std::string previous;
    for (const auto& p : harness.Printed()) {
      const bool numbered = p.text.rfind("LINE", 0) == 0;
      if (numbered && previous.rfind("LINE", 0) != 0) starts.push_back(p.text);
      previous = p.text;
    }
    return starts;
  }
  static bool Offered(int id) { return !HelpTextOf(id).empty(); }
  // Clicks where the buttons stand on a 640 x 480 display, as a person
  // would: a button that comes with the next page is hit once that page is
  // drawn (the click is kept while the screen draws it).
  void Presses(std::initializer_list<int> ids) {
    screentest::ScreenHarness& script = Script();
    for (int id : ids) {
      int y = 40;
      switch (id) {
        case kMore: y = 75; break;
        case kBeginning: y = 110; break;
        case kPrevious: y = 145; break;
        default: break;
      }
      script.ThenClick(450 + 50, y + 12);
    }
  }
};

TEST_F(FormationInfoTest, MorePreviousAndBeginningPageThroughTheText) {
  // Nation 12, formation type 7: the numbers are zero-filled to three digits.
  WriteFormationText("ft012007.txt", 150);
  Presses({kMore, kMore, kPrevious, kMore, kBeginning, kMore, kPrevious, kExit});
  FormationInfoScreen(12, 7);
  ExpectRanToItsEnd();
  const std::vector<std::string> starts = PageStarts();
  ASSERT_EQ(starts.size(), 8u);
  const std::string first = starts[0], second = starts[1], third = starts[2];
  EXPECT_EQ(first, "LINE001");
  EXPECT_NE(second, first);
  EXPECT_NE(third, second);
  EXPECT_EQ(starts[3], second) << "PREVIOUS";
  EXPECT_EQ(starts[4], third) << "MORE again";
  EXPECT_EQ(starts[5], first) << "BEGINNING from the third page";
  EXPECT_EQ(starts[6], second);
  EXPECT_EQ(starts[7], first) << "the stack was emptied: PREVIOUS goes back to the top";
  // Back on the first page: MORE, but neither BEGINNING nor PREVIOUS.
  EXPECT_TRUE(Offered(kMore));
  EXPECT_FALSE(Offered(kBeginning));
  EXPECT_FALSE(Offered(kPrevious));
  EXPECT_EQ(HelpTextOf(kExit), "Exit the formation information screen");
  EXPECT_EQ(HelpTextOf(kMore), "Show more text");
}

TEST_F(FormationInfoTest, TheLastPageOffersNoMore) {
  WriteFormationText("ft007003.txt", 50);  // two pages
  Presses({kMore, kExit});
  FormationInfoScreen(7, 3);
  ExpectRanToItsEnd();
  EXPECT_TRUE(PrintedExactly("LINE050"));
  EXPECT_FALSE(Offered(kMore));
  EXPECT_TRUE(Offered(kBeginning));
  EXPECT_TRUE(Offered(kPrevious));
  EXPECT_EQ(HelpTextOf(kBeginning), "Show text from the start");
  EXPECT_EQ(HelpTextOf(kPrevious), "Go back to the last page of text");
}

TEST_F(FormationInfoTest, AShortTextOrAMissingFileOffersOnlyExit) {
  WriteFormationText("ft044012.txt", 3);
  const struct {
    int16_t nation, type;
    const char* shown;  // nullptr: nothing
  } cases[] = {{44, 12, "LINE003"}, {44, 13, nullptr}, {-1, 12, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.nation) + "/" + std::to_string(c.type));
    harness.Reset();
    Presses({kExit});
    FormationInfoScreen(c.nation, c.type);
    ExpectRanToItsEnd();
    if (c.shown) {
      EXPECT_TRUE(PrintedExactly(c.shown));
    } else {
      EXPECT_TRUE(PageStarts().empty());
    }
    EXPECT_TRUE(Offered(kExit));
    EXPECT_FALSE(Offered(kMore));
    EXPECT_FALSE(Offered(kBeginning));
    EXPECT_FALSE(Offered(kPrevious));
  }
}

TEST_F(FormationInfoTest, EscapeDoesNotLeaveOnlyExitDoes) {
  WriteFormationText("ft012007.txt", 10);
  Script().ThenKey(27).ThenKey(27);
  Presses({kExit});
  FormationInfoScreen(12, 7);
  ExpectRanToItsEnd();
}

TEST_F(FormationInfoTest, TheDataSetsTextIsSavedAsAPictureAtBothScreenSizes) {
  // The text starts with the formation's name on a line of its own.
  auto ExpectTheNameOnALineOfItsOwn = [this] {
    bool alone = false;
    for (const auto& p : harness.Printed()) {
      std::string text = p.text;
      while (!text.empty() && text.back() == ' ') text.pop_back();
      alone = alone || text == "Battalion HQ";
    }
    EXPECT_TRUE(alone);
    EXPECT_TRUE(harness.PrintedContains("A battalion headquarters"));
    EXPECT_FALSE(harness.PrintedContains("Battalion HQ A battalion"));
  };
  // The battalion headquarters, formation 1 of every shipped nation, as the
  // data set describes it.
  std::filesystem::copy_file(testenv::SampleDataDir() / "game data" / "text" / "ft007001.txt",
                             "game data/text/ft007001.txt");
  Presses({kExit});
  FormationInfoScreen(7, 1);
  ExpectRanToItsEnd();
  ExpectTheNameOnALineOfItsOwn();
  EXPECT_FALSE(harness.SaveFrame("formation_info_640x480.png").empty());

  harness.ClearPrinted();
  UseLargeScreen();
  ASSERT_EQ(gScreenWidth, 1024);
  Script().ThenMoveToButton(kExit).ThenClickButton(kExit);
  FormationInfoScreen(7, 1);
  ExpectRanToItsEnd();
  ExpectTheNameOnALineOfItsOwn();
  EXPECT_FALSE(harness.SaveFrame("formation_info_1024x768.png").empty());
}

}  // namespace
