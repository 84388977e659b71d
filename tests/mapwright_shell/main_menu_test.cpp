// The map editor's main menu, run headless: the date arrows, the season
// button, the picture sets, Escape and EXIT, and its picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "flow/nation_flags.h"
#include "mapwright/main_menu.h"
#include "tests/scenario_editor/editor_fixture.h"
#include "tests/support/icon_buttons.h"
#include "ui/panes.h"
#include "runtime/shell_state.h"

namespace editortest {
namespace {

// Ids of the menu buttons these tests click or wait for; kExitMenu also ends every run through
// RunMenu.
enum : int16_t {
  kExitMenu = 2,
  kDesert = 10,
  kSummer = 11,
  kWinter = 12,
  kPreviousMonth = 201,
  kNextMonth = 202,
  kPreviousDecade = 237,
  kNextDecade = 238,
  kPreviousYear = 239,
  kNextYear = 240,
};

class MainMenuTest : public EditorTest {
 protected:
  // Ends the plan queued so far with a click on EXIT, plays it against the menu, then requires
  // that the screen logged no errors and that the plan did not give up waiting.
  void RunMenu() {
    Click(kExitMenu);
    RunPlan();
    EditorMainMenu();
    EXPECT_TRUE(Screen().Errors().empty());
    EXPECT_FALSE(gaveUp_);
  }
};

// The year byte counts from 1900 and stays within 46..120 (1946 to 2020). A step past either end
// wraps to the other: 120 plus a year gives 46, and 50 less a decade gives 120. A decade that
// lands inside the range, such as 56 less ten giving 46, does not wrap.
TEST_F(MainMenuTest, DateArrowsWrapWithinTheGamesCalendar) {
  struct Case {
    const char* what;
    int month, year;
    int16_t arrow;
    int wantMonth, wantYear;
  } const cases[] = {
      {"December, Next Month", 12, 80, kNextMonth, 1, 80},
      {"January, Previous Month", 1, 80, kPreviousMonth, 12, 80},
      {"June, Next Month", 6, 80, kNextMonth, 7, 80},
      {"2020, Next Year", 5, 120, kNextYear, 5, 46},
      {"1946, Previous Year", 5, 46, kPreviousYear, 5, 120},
      {"1970, Previous Year", 5, 70, kPreviousYear, 5, 69},
      {"1950, Previous Decade", 5, 50, kPreviousDecade, 5, 120},
      {"2015, Next Decade", 5, 115, kNextDecade, 5, 46},
      {"1956, Previous Decade", 5, 56, kPreviousDecade, 5, 46},
      {"a year byte below the calendar, Previous Year", 5, 0, kPreviousYear, 5, 120},
  };
  // One fixture serves every case, so the plan and the give-up flag are reset before each one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    plan_.clear();
    gaveUp_ = false;
    gScenario.month = static_cast<uint8_t>(c.month);
    gScenario.year = static_cast<uint8_t>(c.year);
    int month = -1, year = -1;
    Click(c.arrow);
    // This records the date at the first tick where it differs from the start, so it catches the
    // result of the single arrow press.
    Until([&] {
      month = gScenario.month;
      year = gScenario.year;
      return month != c.month || year != c.year;
    });
    RunMenu();
    EXPECT_EQ(month, c.wantMonth);
    EXPECT_EQ(year, c.wantYear);
  }
}

// The full year is the year byte plus 1900; for example 105 is shown as 2005.
TEST_F(MainMenuTest, TheDateLineNamesTheMonthAndTheFullYear) {
  const struct {
    int month, year;
    const char* line;
  } cases[] = {{3, 75, "March 1975"}, {10, 105, "October 2005"}, {1, 120, "January 2020"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    plan_.clear();
    gScenario.month = static_cast<uint8_t>(c.month);
    gScenario.year = static_cast<uint8_t>(c.year);
    Screen().ClearPrinted();
    bool shown = false;
    WaitFor(kExitMenu);
    Do([&] { shown = Screen().PrintedContains(c.line); });
    RunMenu();
    EXPECT_TRUE(shown);
  }
}

// Each season has its own button: pressing summer moves to desert (season 0), desert moves to
// winter (2), and winter moves back to summer (1). So the test waits for the next season's button
// to appear before it reads the season.
TEST_F(MainMenuTest, SeasonButtonGoesRoundAndEachBuildShowsTwoDifferentPictureSets) {
  uint8_t seasons[3] = {9, 9, 9};
  int pictures = 0;
  bool differ = true, inRange = true;
  const auto checkSets = [&] {
    const int a = EditorMenuPictureSet(0), b = EditorMenuPictureSet(1);
    ++pictures;
    if (a == b) differ = false;
    if (a < 0 || a >= kEditorPictureSets || b < 0 || b >= kEditorPictureSets) inRange = false;
  };
  WaitFor(kSummer);
  Do(checkSets);
  Click(kSummer);
  WaitFor(kDesert);
  Do([&] { seasons[0] = gScenario.season; });
  Do(checkSets);
  Click(kDesert);
  WaitFor(kWinter);
  Do([&] { seasons[1] = gScenario.season; });
  Do(checkSets);
  Click(kWinter);
  WaitFor(kSummer);
  Do([&] { seasons[2] = gScenario.season; });
  Do(checkSets);
  // Many more draws of the two sets.
  for (int i = 0; i < 15; ++i) {
    Click(kSummer);
    WaitFor(kDesert);
    Do(checkSets);
    Click(kDesert);
    WaitFor(kWinter);
    Click(kWinter);
    WaitFor(kSummer);
  }
  RunMenu();
  EXPECT_EQ(seasons[0], 0) << "summer, then desert";
  EXPECT_EQ(seasons[1], 2) << "then winter";
  EXPECT_EQ(seasons[2], 1) << "then summer again";
  // There are four checks before the loop and one in each of its 15 rounds, which makes 19.
  EXPECT_EQ(pictures, 19);
  EXPECT_TRUE(differ);
  EXPECT_TRUE(inRange);
  // A set index of kEditorPictureSets or above, or a picture index of 3, gives 0. Index 2 of the
  // last set still gives a picture.
  EXPECT_EQ(EditorMenuPicture(0, 0), 1);
  EXPECT_EQ(EditorMenuPicture(1, 0), 11362);
  EXPECT_EQ(EditorMenuPicture(kEditorPictureSets - 1, 2), 11485);
  EXPECT_EQ(EditorMenuPicture(kEditorPictureSets, 0), 0);
  EXPECT_EQ(EditorMenuPicture(0, 3), 0);
}

// The menu seeds its draws from the system layer's clock, which the tests
// keep virtual: opened twice at the same reading it shows the same two
// picture sets, however much time the machine spent in between.
TEST_F(MainMenuTest, OpenedAtTheSameClockReadingItShowsTheSamePictureSets) {
  // Each opening resets the screen, which puts the virtual clock back to its start, so both
  // openings seed their draws from the same reading.
  int sets[2][2] = {{-1, -1}, {-1, -1}};
  for (auto& shown : sets) {
    Screen().Reset();  // the system layer's clock back to its start
    WaitFor(kSummer);
    Do([&] {
      shown[0] = EditorMenuPictureSet(0);
      shown[1] = EditorMenuPictureSet(1);
    });
    RunMenu();
  }
  EXPECT_GE(sets[0][0], 0);
  EXPECT_EQ(sets[1][0], sets[0][0]);
  EXPECT_EQ(sets[1][1], sets[0][1]);
}

// The two nation buttons show the nations' flags, side by side without
// overlapping; every picture button of the menu shows its picture.
TEST_F(MainMenuTest, TheNationButtonsShowTheFlagsSideBySide) {
  constexpr int16_t kPlayer1 = 20, kPlayer2 = 21;
  gScenario.month = 5;
  gScenario.year = 85;
  bool shown = false;
  int16_t left[4] = {}, right[4] = {};
  screentest::BlankIconWatch icons;
  WaitFor(kExitMenu);
  Do([&] {
    const Button* a = nullptr;
    const Button* b = nullptr;
    // This walks every active menu's button list to find the two nation buttons by id.
    for (Menu* m = gActiveMenus; m; m = m->next)
      for (Button* k = m->first; k; k = k->next) {
        if (k->id == kPlayer1) a = k;
        if (k->id == kPlayer2) b = k;
      }
    shown = a && b;
    if (!shown) return;
    const int16_t boxes[2][4] = {{a->x0, a->y0, a->x1, a->y1}, {b->x0, b->y0, b->x1, b->y1}};
    std::copy(boxes[0], boxes[0] + 4, left);
    std::copy(boxes[1], boxes[1] + 4, right);
  });
  RunMenu();
  ASSERT_TRUE(shown);
  // Index 2 is a box's x1 and index 0 its x0, so the left flag's right edge must not pass the
  // right flag's left edge.
  EXPECT_LE(left[2], right[0]) << "the flags overlap";
  EXPECT_GT(left[2], left[0]);
  EXPECT_GT(icons.FramesWithIcons(), 0);
  EXPECT_TRUE(icons.Blank().empty()) << ::testing::PrintToString(icons.Blank());
}

TEST_F(MainMenuTest, ANationButtonOpensThePickerForItsSide) {
  constexpr int16_t kPlayer2 = 21, kContinue = 199;
  const int16_t kFlagOfNation7 = static_cast<int16_t>(NationFlagId(7));
  gScenario.month = 5;
  gScenario.year = 70;
  int nation0 = -1, nation1 = -1;
  Click(kPlayer2);
  WaitFor(kContinue);
  WaitFor(kFlagOfNation7);
  // The flag chosen as a click on it would choose it.
  Do([&] { gChosenId = kFlagOfNation7; });
  Until([] { return gScenario.nation[1] == 7; });
  Click(kContinue);
  WaitFor(kNextMonth);
  Do([&] {
    nation0 = gScenario.nation[0];
    nation1 = gScenario.nation[1];
  });
  RunMenu();
  EXPECT_EQ(nation1, 7);
  // Side 0 must still hold 12 after side 1 was picked.
  EXPECT_EQ(nation0, 12) << "the other side keeps its nation";
}

TEST_F(MainMenuTest, EscapeDoesNotEndTheMenuButExitDoes) {
  bool stillUp = false;
  WaitFor(kExitMenu);
  // Two Escapes in a row must still leave the menu up, as the next check on the month arrow shows.
  Press(27);
  Press(27);
  WaitFor(kExitMenu);
  Do([&] { stillUp = ButtonShown(kNextMonth); });
  Picture("mapwright_main_menu_640x480.png");
  RunMenu();
  EXPECT_TRUE(stillUp);
  // The same at the editor's own screen size.
  gRequestedWidth = 1024;
  gRequestedHeight = 768;
  LayoutScreenPanes(0);
  CreateScreenPanes();
  ASSERT_EQ(gScreenWidth, 1024);
  // The first run used up its plan, so the second run at 1024 x 768 starts from an empty one.
  plan_.clear();
  WaitFor(kExitMenu);
  Picture("mapwright_main_menu_1024x768.png");
  RunMenu();
  // The 640 x 480 layout is restored so that later tests start from the same screen as this one
  // did.
  gRequestedWidth = 640;
  gRequestedHeight = 480;
  LayoutScreenPanes(0);
  CreateScreenPanes();
}

}  // namespace
}  // namespace editortest
