/*
 * These tests cover the leader-change and unit-improvement message boxes. A fixture puts a tank
 * named Panther in formation number 2 as member 3, with a leader Hartmann of rank 4. Each test
 * calls ShowLeaderChange or ReportUnitImprovement, then checks the lines printed, frames presented
 * and pixels through the screen harness. Prepare runs again on NextCase, so every table row starts
 * from the same unit and leader. Germany's rank-4 title is saved before setup and restored at
 * teardown, because Prepare overwrites it with "Hptm".
 */
#include "screens/leader_change.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/battle_report/report_fixture.h"
#include "world/leader_names.h"
#include "world/units.h"

namespace {

using reporttest::ReportTest;

class MessageBoxTest : public ReportTest {
 protected:
  void SetUp() override {
    // The title must be saved before ReportTest::SetUp, since that call ends by running Prepare,
    // which writes "Hptm" over it.
    std::memcpy(keptRank_, gRankTitles[reporttest::kGermany][4], sizeof keptRank_);
    ReportTest::SetUp();
  }
  void Prepare() override {
    ReportTest::Prepare();
    formation_ = battle->DefaultFormation(0);
    // Number 2 is printed as C, so with member 3 the unit appears as "C3".
    gForm[formation_].number = 2;  // letter "C"
    unit_ = battle->AddUnit(0, battletest::kClassTank, 4, 4, formation_);
    gUnit[unit_].member = 3;
    std::strcpy(gUnit[unit_].name, "Panther");
    // The leader record shares the unit's index and is zeroed before its fields are set.
    LeaderRecord& l = gLeader[unit_];
    std::memset(&l, 0, sizeof l);
    std::strcpy(l.name, "Hartmann");
    l.nation = reporttest::kGermany;
    l.rank = 4;
    l.rally = 55;
    l.infantryCommand = 12;
    l.artilleryCommand = 13;
    l.armourCommand = 61;
    l.kills = 7;
    l.inUse = 1;
    std::strcpy(gRankTitles[reporttest::kGermany][4], "Hptm");
  }
  void TearDown() override {
    std::memcpy(gRankTitles[reporttest::kGermany][4], keptRank_, sizeof keptRank_);
    ReportTest::TearDown();
  }
  int16_t formation_ = -1;
  int16_t unit_ = -1;
  char keptRank_[9] = {};
};

TEST_F(MessageBoxTest, APromotionShowsTheLeadersRatingsOverTheMap) {
  // Change kind 1 prints the "LEADER PROMOTED" heading. The leader's rank title and name follow on
  // one line, then each rating on its own line, with "Leader <index>" and the unit "C3".
  ShowLeaderChange(unit_, formation_, unit_, 1);
  const std::string number = "Leader " + std::to_string(unit_) + "\n";
  for (const char* text : {"LEADER PROMOTED\n", "Hptm Hartmann\n\n", "Rally", " 55\n", "Inf Command", " 12\n",
                           "Art Command", " 13\n", "Arm Command", " 61\n", "Kills", " 7\n\n", "Unit C3"})
    EXPECT_TRUE(PrintedExactly(text)) << text;
  EXPECT_TRUE(PrintedExactly(number));
  // One frame is presented, and colour 14 at (200, 48) marks the outline on the map pane.
  EXPECT_EQ(Screen().PixelAt(200, 18 + 30), 14);  // the outline, on the map pane
  EXPECT_EQ(Screen().FramesPresented(), 1);
  EXPECT_FALSE(Screen().SaveFrame("leader_promoted.png").empty());

  // A formation's leader past the company units names the formation.
  Screen().ClearPrinted();
  // Unit 250 is given copies of the same unit and leader records. With kind 0, the box names
  // "Formation C" instead of printing the promotion heading. The unit record is zeroed afterwards.
  const int16_t high = 250;
  gUnit[high] = gUnit[unit_];
  gLeader[high] = gLeader[unit_];
  ShowLeaderChange(high, formation_, high, 0);
  EXPECT_FALSE(PrintedExactly("LEADER PROMOTED\n"));
  EXPECT_TRUE(PrintedExactly("Formation C"));
  std::memset(&gUnit[high], 0, sizeof gUnit[high]);
}

// The first argument stays unit_ in every row; only the unit checked in the last argument changes.
// Kind 2, a password for player 2, an auxiliary, an unused unit and index 1000 must each give no
// printing and no frame.
TEST_F(MessageBoxTest, NothingIsShownForAReplacementATurnFileGameOrAnAuxiliary) {
  const struct {
    const char* name;
    int kind;
    const char* password;
    uint8_t auxiliary;
    bool inUse;
    int16_t unit;
  } cases[] = {
      {"replacement", 2, "", 0, true, 0},
      {"password of player 2", 1, "secret", 0, true, 0},
      {"auxiliary", 1, "", 1, true, 0},
      {"unit not in use", 1, "", 0, false, 0},
      {"no such unit", 1, "", 0, true, 1000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NextCase();
    // NextCase has cleared the passwords through Prepare, so only the rows that set player 2's
    // password have one.
    std::strcpy(gEmail.password[1], c.password);
    gUnit[unit_].auxiliary = c.auxiliary;
    gUnit[unit_].inUse = c.inUse ? 1 : 0;
    const int16_t unit = c.unit == 0 ? unit_ : c.unit;
    ShowLeaderChange(unit_, formation_, unit, c.kind);
    EXPECT_TRUE(Screen().Printed().empty());
    EXPECT_EQ(Screen().FramesPresented(), 0);
  }
}

// The experience values sit at the band edges: 49 and 50 on either side of green and average, 79
// and 80 on either side of average and veteran. 100 gives elite.
TEST_F(MessageBoxTest, AnImprovedUnitShowsItsExperienceBandAndBadge) {
  const struct {
    uint8_t experience;
    const char* band;
  } cases[] = {
      {49, "and is a green unit\n"},
      {50, "and is an average unit\n"},
      {79, "and is an average unit\n"},
      {80, "and is veteran unit\n"},
      {100, "and is an elite unit\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.band);
    NextCase();
    gUnit[unit_].experience = c.experience;
    ReportUnitImprovement(unit_);
    EXPECT_TRUE(PrintedExactly("C3> Panther improves\n\n"));
    EXPECT_TRUE(PrintedExactly(c.band));
    EXPECT_TRUE(PrintedExactly("\nExperience : " + std::to_string(c.experience) + "\n\n"));
    // The lines follow one another at the box's margin.
    for (const auto& p : Screen().Printed()) EXPECT_EQ(p.x, 168) << p.text;
    EXPECT_GE(Screen().FramesPresented(), 1);
    if (c.experience == 100) {
      EXPECT_FALSE(Screen().SaveFrame("unit_improved.png").empty());
    }
  }
}

}  // namespace
