// The leader editor: each value through its prompt with the ranges it
// accepts, the name, Exit and Escape, and its picture at both sizes.
#include "screens/leader_editor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/editor_screens/editor_fixture.h"
#include "ui/text.h"

namespace editortest {
namespace {

// Button ids on the leader editor's page; the unit editor test clicks 4 and 25 by number to reach
// the same rally and Exit buttons.
enum : int { kName = 2, kRank = 3, kRally = 4, kInfantry = 5, kArtillery = 6, kArmour = 7, kExit = 25 };

// Runs the leader editor for one unit's leader with the whole harness script queued beforehand,
// since the screen only returns once it is left.
class LeaderEditorTest : public EditorFixture {
 protected:
  // The prompts of the leader editor offer no value: the answer is typed
  // into an empty line.
  void Type(const std::string& text) {
    if (text == "ESC") {
      Escape();
      return;
    }
    // Unlike EditorFixture::Answer, no backspaces go first.
    harness->ThenType(text).ThenKey(kEnter);
    Pause();
  }
  void Run(int leader, int16_t leaveKey = kEscape) {
    // The leaving key is queued after every step from Start, Choose and Type, so it is the last
    // thing the screen reads.
    harness->ThenKey(leaveKey);
    LeaderEditorScreen(static_cast<uint16_t>(leader));
    ExpectScriptRan();
    EXPECT_EQ(gActiveMenus, nullptr);
  }
};

TEST_F(LeaderEditorTest, EachRatingTakesANumberInItsRangeAndKeepsItsValueOtherwise) {
  struct Case {
    int button;
    const char* typed;
    // A pointer to member, so one table can read and restore whichever rating a row is about.
    uint8_t LeaderRecord::*field;
    int expected;
  };
  // Each row types one answer after a fresh reset, so a rejected or escaped answer shows as the
  // reset value: rank 3, rally 50, infantry 40, artillery 30.
  const Case cases[] = {
      {kRank, "7", &LeaderRecord::rank, 7},
      {kRank, "0", &LeaderRecord::rank, 0},
      {kRank, "10", &LeaderRecord::rank, 10},
      {kRank, "11", &LeaderRecord::rank, 3},  // no rank title above 10
      {kRank, "-1", &LeaderRecord::rank, 3},
      {kRank, "ESC", &LeaderRecord::rank, 3},
      {kRally, "90", &LeaderRecord::rally, 90},
      {kRally, "300", &LeaderRecord::rally, 50},  // would have been 44 in a byte
      {kRally, "-1", &LeaderRecord::rally, 50},   // would have been 255
      {kRally, "ESC", &LeaderRecord::rally, 50},
      {kInfantry, "140", &LeaderRecord::infantryCommand, 140},
      {kInfantry, "141", &LeaderRecord::infantryCommand, 40},
      {kArtillery, "0", &LeaderRecord::artilleryCommand, 0},
      {kArtillery, "ESC", &LeaderRecord::artilleryCommand, 30},
      {kArmour, "77", &LeaderRecord::armourCommand, 77},
      {kArmour, "x", &LeaderRecord::armourCommand, 0},  // not a number reads as 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("button ") + std::to_string(c.button) + " typed " + c.typed);
    LeaderRecord& l = gLeader[tank_];
    l.rank = 3;
    l.rally = 50;
    l.infantryCommand = 40;
    l.artilleryCommand = 30;
    l.armourCommand = 60;
    LeaderRecord before;
    // A byte copy of the whole record, name and padding included, to compare against afterwards.
    std::memcpy(&before, &l, sizeof before);
    Start();
    Choose(c.button);
    Type(c.typed);
    Run(tank_);
    EXPECT_EQ(l.*c.field, c.expected);
    // Nothing but the one field changed.
    LeaderRecord after;
    std::memcpy(&after, &l, sizeof after);
    // Copying back the one field under test makes the memcmp check that every other byte is as it
    // was.
    after.*c.field = before.*c.field;
    EXPECT_EQ(std::memcmp(&after, &before, sizeof before), 0);
  }
}

TEST_F(LeaderEditorTest, TheNameKeepsFifteenCharactersAndEscapeKeepsTheOldName) {
  Start();
  Choose(kName);
  // "Hauptmann Langername" has 20 characters; the first 15 are "Hauptmann Lange".
  Type("Hauptmann Langername");
  Run(tank_);
  EXPECT_STREQ(gLeader[tank_].name, "Hauptmann Lange");

  // Starts from the 15-character name the first round left; the text typed here is never entered,
  // only escaped.
  Start();
  Choose(kName);
  harness->ThenType("Abc");
  Escape();
  Run(tank_);
  EXPECT_STREQ(gLeader[tank_].name, "Hauptmann Lange") << "Escape leaves the leader its name";
}

TEST_F(LeaderEditorTest, TheRankTitleShownFollowsTheRankAtOnce) {
  Start();
  Choose(kRank);
  Type("4");
  Run(hq_);
  // hq_ is unit 0 and leads itself, so its name is "Leader 0"; both the rank 3 title and, after
  // the answer, the rank 4 title must have been printed.
  EXPECT_TRUE(harness->PrintedContains("Capt Leader 0"));
  EXPECT_TRUE(harness->PrintedContains("Major Leader 0"));
  for (const char* label : {"Rally", "Infantry Command", "Artillery Command", "Armour Command", "EDIT LEADER DATA",
                            " Armour Command Rating\n", "Exit"})
    EXPECT_TRUE(harness->PrintedContains(label)) << label;
  EXPECT_EQ(gLeader[hq_].rank, 4);
}

TEST_F(LeaderEditorTest, ExitAndEscapeBothLeaveAndAPageIsShownAtBothSizes) {
  Start();
  harness->ThenMoveToButton(kRally);
  {
    // Kept in its own scope so this picture is finished before the large-screen run sets up its
    // own.
    menutest::LastStepPicture picture(harness.get(), "leader_editor_640x480.png");
    harness->ThenClickButton(kExit);
    LeaderEditorScreen(static_cast<uint16_t>(tank_));
    ExpectScriptRan();
    EXPECT_FALSE(picture.Saved().empty());
  }
  EXPECT_EQ(gActiveMenus, nullptr);
  EXPECT_EQ(gTextFixedWidth, 0);

  LargeScreen();
  ASSERT_EQ(gScreenWidth, 1024);
  Start();
  harness->ThenMoveToButton(kRally);
  menutest::LastStepPicture picture(harness.get(), "leader_editor_1024x768.png");
  Run(tank_, kEscape);
  EXPECT_FALSE(picture.Saved().empty());
}

TEST_F(LeaderEditorTest, ALeaderOutsideTheTableShowsNothing) {
  const int frames = harness->FramesPresented();
  // kMaxUnits is one past the table and 65535 the largest id; neither may present a frame.
  LeaderEditorScreen(kMaxUnits);
  LeaderEditorScreen(65535);
  EXPECT_EQ(harness->FramesPresented(), frames);
}

}  // namespace
}  // namespace editortest
