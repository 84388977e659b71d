/*
 * These tests run BattleReport and ScoreBattle with scripted input. SetUp writes one end text per
 * result level and three campaign texts, each a single line naming itself, so a test learns which
 * text was chosen by finding that line among the printed text. Each test queues clicks, moves and
 * keys on the screen harness before the call. ExpectRanToItsEnd then checks the script was used up
 * without errors or giving up, and that no menu was left active. NextCase restores the flags and
 * scenario between table rows.
 */
#include "flow/battle_report.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/shell_state.h"
#include "flow/battle_score.h"
#include "tests/battle_report/report_fixture.h"
#include "ui/panes.h"
#include "ui/toolkit.h"

namespace {

using battletest::ByValue;
using reporttest::ReportTest;

// The end texts of the five levels, and a campaign's texts, each telling
// which it is.
constexpr const char* kEndTexts[][2] = {
    {"scenarios/scendd.txt", "END decisive defeat"},  {"scenarios/scenmd.txt", "END marginal defeat"},
    {"scenarios/scendrw.txt", "END draw"},            {"scenarios/scenmv.txt", "END marginal victory"},
    {"scenarios/scendv.txt", "END decisive victory"},
};
// ThenLeave clicks this button after escaping the report, to close the end text.
constexpr int kGoOnId = 3;  // the end text's leave button

class BattleReportTest : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    for (const auto& t : kEndTexts) WriteText(t[0], std::string(t[1]) + "\n");
    WriteText("campaigns/campBAlo.txt", "CAMPAIGN loss\n");
    WriteText("campaigns/campBAmv.txt", "CAMPAIGN marginal\n");
    WriteText("campaigns/campBAdv.txt", "CAMPAIGN decisive\n");
  }
  void Prepare() override {
    ReportTest::Prepare();
    gScenario.locationId = 0;
  }
  // The first score is side 0's (Germany) and the second is side 1's (Russia).
  void Scores(uint32_t s0, uint32_t s1) {
    gScenario.score[0] = s0;
    gScenario.score[1] = s1;
  }
  // Only the first help text with `id` is compared. An absent id gives false.
  bool HelpTextOf(int id, const std::string& text) const {
    for (int i = 0; i < gHelpTextsUsed; ++i)
      if (gHelpTexts[i].id == id) return text == gHelpTexts[i].text;
    return false;
  }
  // Leaves the report and then the end text.
  void ThenLeave() { Screen().ThenClickButton(kEscapeId).ThenClickButton(kGoOnId); }
  void ExpectRanToItsEnd() {
    EXPECT_TRUE(Screen().Errors().empty()) << Screen().Errors().front();
    EXPECT_FALSE(Screen().GaveUp());
    EXPECT_TRUE(Screen().ScriptDone());
    EXPECT_EQ(gActiveMenus, nullptr);
  }
};

// Scores of 2500 to 300 make side 0's result a decisive victory and side 1's a decisive defeat.
// Losses are stored per side at side * kLossCategories + category. Side 0's air transports have a
// total of 4 but none this battle, so that row prints "0 :     4".
TEST_F(BattleReportTest, ShowsTheLossesAndScoresOfBothSides) {
  Scores(2500, 300);
  gScenario.menLost[0] = 12;
  gScenario.menLostTotal[0] = 40;
  gScenario.menLost[1] = 31;
  gScenario.menLostTotal[1] = 31;
  gScenario.losses[0 * kLossCategories + LOSS_AFV] = 2;
  gScenario.lossesTotal[0 * kLossCategories + LOSS_AFV] = 5;
  gScenario.losses[1 * kLossCategories + LOSS_ARTILLERY] = 3;
  gScenario.lossesTotal[1 * kLossCategories + LOSS_ARTILLERY] = 3;
  gScenario.losses[1 * kLossCategories + LOSS_COMBAT_AIRCRAFT] = 1;
  gScenario.lossesTotal[1 * kLossCategories + LOSS_COMBAT_AIRCRAFT] = 1;
  gScenario.lossesTotal[0 * kLossCategories + LOSS_AIR_TRANSPORT] = 4;
  // Player 1's roster and the map review are looked at; the report comes back
  // after each. The roster draws itself (two frames) before its EXIT can be
  // clicked; the review leaves by its exit key once it has drawn.
  Screen().ThenClickButton(1).ThenMove(1, 1).ThenMove(1, 1).ThenClickButton(kEscapeId);
  Screen().ThenMove(1, 1).ThenMove(1, 1).ThenClickButton(3).ThenMove(300, 200).ThenMove(300, 200).ThenKey('q');
  Screen().ThenMove(300, 200).ThenMoveToButton(2);
  ThenLeave();
  BattleReport();
  ExpectRanToItsEnd();

  EXPECT_EQ(ByValue(gScenario.result[0]), RESULT_DECISIVE_VICTORY);
  EXPECT_EQ(ByValue(gScenario.result[1]), RESULT_DECISIVE_DEFEAT);
  // The report is drawn once at the start and again on each return, from the roster and from the
  // review, giving three headings.
  EXPECT_EQ(CountPrinted("BATTLE REPORT"), 3);
  const char* const lines[] = {
      "   Germany           Russia         ",
      "  Player 1 Losses   Player 2 Losses",
      "  battle : total    battle : total",
      "Men",
      "   12 :    40        31 :    31",
      "Artillery",
      "    0 :     0         3 :     3",
      "Soft Vehicles",
      "APCs",
      "AFVs",
      "    2 :     5         0 :     0",
      "Air Transports/Helos",
      "    0 :     4         0 :     0",
      "Aircraft",
      "    0 :     0         1 :     1",
      "SCORE",
      "Germany                2500 ",
      "Russia                  300 ",
  };
  for (const char* line : lines) EXPECT_TRUE(PrintedExactly(line)) << line;
  EXPECT_TRUE(Screen().PrintedContains("END decisive victory"));
  EXPECT_TRUE(HelpTextOf(kEscapeId, "Exit this screen."));
  EXPECT_TRUE(HelpTextOf(1, "View player one's units."));
  EXPECT_TRUE(HelpTextOf(2, "View player two's units."));
  EXPECT_TRUE(HelpTextOf(3, "Review the end of battle positions of both players"));
}

// Scores of 2000 to 500 are meant to give side 0 a marginal victory, whose end text scenmv.txt is
// deleted. The report is then left by escape alone.
TEST_F(BattleReportTest, TheReportIsSavedAsAPictureAtBothScreenSizes) {
  Scores(2000, 500);
  gScenario.menLost[0] = 8;
  gScenario.losses[1 * kLossCategories + LOSS_AFV] = 3;
  // Without the end text the last frame presented is the report itself.
  std::filesystem::remove("scenarios/scenmv.txt");
  Screen().ThenMoveToButton(1).ThenKey(27);
  BattleReport();
  ExpectRanToItsEnd();
  EXPECT_FALSE(Screen().SaveFrame("battle_report_640x480.png").empty());

  // The same screen on a larger display, centred.
  Screen().ClearPrinted();
  // The panes are laid out again for 1024 by 768 before the second run, and the width is checked
  // before the report is drawn.
  gRequestedWidth = 1024;
  gRequestedHeight = 768;
  LayoutScreenPanes(0);
  CreateScreenPanes();
  ASSERT_EQ(gScreenWidth, 1024);
  Screen().ThenMoveToButton(3).ThenKey(27);
  BattleReport();
  ExpectRanToItsEnd();
  EXPECT_TRUE(PrintedExactly("BATTLE REPORT"));
  EXPECT_FALSE(Screen().SaveFrame("battle_report_1024x768.png").empty());
}

// The same scores can give opposite texts. With 100 to 900 between two players, the game ending in
// side 0's phase shows defeat and side 1's phase shows victory. When the computer plays one side,
// the text is the human side's: 300 to 100 with the computer on side 0 gives marginal defeat. In
// another campaign, a draw shows the loss text.
TEST_F(BattleReportTest, TheEndTextBelongsToTheSideThePlayerFought) {
  const struct {
    const char* name;
    uint8_t campNum;
    uint16_t gameMode;
    uint16_t camp;
    uint8_t phase;
    uint32_t s0, s1;
    const char* text;
  } cases[] = {
      {"two players, side 0's turn", 0, 2, 0, PHASE_OVER_SIDE0, 100, 900, "END decisive defeat"},
      {"two players, ended in side 1's turn", 0, 2, 0, PHASE_OVER_SIDE1, 100, 900, "END decisive victory"},
      {"computer plays both sides", 0, 3, 0, PHASE_OVER_SIDE1, 300, 100, "END marginal defeat"},
      {"two players in a campaign", 1, 2, 1, PHASE_OVER_SIDE1, 300, 100, "END marginal victory"},
      {"computer plays side 0", 0, 0, 0, PHASE_OVER_SIDE0, 300, 100, "END marginal defeat"},
      {"computer plays side 1", 1, 1, 0, PHASE_OVER_SIDE1, 100, 100, "END draw"},
      {"another campaign, defeat", 2, 1, 0, PHASE_OVER_SIDE0, 100, 300, "CAMPAIGN loss"},
      {"another campaign, draw", 2, 1, 0, PHASE_OVER_SIDE0, 100, 100, "CAMPAIGN loss"},
      {"another campaign, marginal", 2, 1, 0, PHASE_OVER_SIDE0, 300, 100, "CAMPAIGN marginal"},
      {"another campaign, decisive", 2, 1, 0, PHASE_OVER_SIDE0, 900, 100, "CAMPAIGN decisive"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NextCase();
    gCampNum = c.campNum;
    gGameMode = c.gameMode;
    gCamp = c.camp;
    gScenario.phase = c.phase;
    Scores(c.s0, c.s1);
    ThenLeave();
    BattleReport();
    ExpectRanToItsEnd();
    EXPECT_TRUE(Screen().PrintedContains(c.text));
  }
}

// With no debug setting, an abandoned battle presents no frame and leaves result 1 as it was. With
// debug set, the report runs and recomputes side 0's result from 0 to 900 as a decisive defeat.
TEST_F(BattleReportTest, AnAbandonedBattleIsReportedOnlyWithTheDebugSetting) {
  gBattleAbandoned = 1;
  gScenario.result[0] = 1;
  Scores(0, 900);
  BattleReport();
  EXPECT_EQ(Screen().FramesPresented(), 0);
  EXPECT_EQ(ByValue(gScenario.result[0]), 1);

  gDebugMode = 1;
  ThenLeave();
  BattleReport();
  ExpectRanToItsEnd();
  EXPECT_EQ(ByValue(gScenario.result[0]), RESULT_DECISIVE_DEFEAT);
  EXPECT_TRUE(PrintedExactly("BATTLE REPORT"));
}

// Side 1 owns an objective worth 90 and side 0 has lost a tank costing 40. Side 1's score is 90 +
// 40 = 130 against side 0's 0, so side 0's result is a decisive defeat and its end text is shown.
TEST_F(BattleReportTest, ScoringABattleRunsTheReportOnTheNewScores) {
  gScenario.objectiveOwner[0] = 1;
  gScenario.objectiveValue[0] = 90;
  const int16_t tank = battle->AddUnit(0, battletest::kClassTank, 4, 4);
  battle->Unit(tank).cost = 40;
  battle->Unit(tank).status = STATUS_DESTROYED;
  ThenLeave();
  ScoreBattle();
  ExpectRanToItsEnd();
  EXPECT_EQ(ByValue(gScenario.score[1]), 130u);
  EXPECT_EQ(ByValue(gScenario.result[0]), RESULT_DECISIVE_DEFEAT);
  EXPECT_TRUE(PrintedExactly("Russia                  130 "));
  EXPECT_TRUE(Screen().PrintedContains("END decisive defeat"));
}

}  // namespace
