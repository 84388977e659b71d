// The unit data editor: every kind of value through its prompts with the
// readers' limits, the name, the armour faces, Exit and Escape, the leader
// buttons and the page at both sizes.
#include "screens/unit_editor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/editor_screens/editor_fixture.h"
#include "screens/hover_help.h"
#include "ui/text.h"

namespace editortest {
namespace {

using battletest::ByValue;

// Button ids of the unit data editor's page; the weapon pick tests use 3 onward for the weapon
// slots and 30 for the copy question.
enum : int {
  kName = 2,
  kSpeed = 7,
  kSize = 8,
  kRadio = 9,
  kMen = 10,
  kFrontHull = 11,
  kSideHull = 12,
  kSideTurret = 15,
  kTop = 17,
  kExperience = 18,
  kMorale = 19,
  kCost = 20,
  kUnitLeader = 21,
  kFormationLeader = 22,
  kFireControl = 23,
  kExit = 24,
  kMiscellaneous = 27,
};

class UnitEditorTest : public EditorFixture {
 protected:
  // Leaves by Escape, or by the Exit button.
  void Run(int unit, bool byExit = false) {
    if (byExit)
      harness->ThenClickButton(kExit);
    else
      harness->ThenKey(kEscape);
    UnitEditorScreen(static_cast<int16_t>(unit));
    ExpectScriptRan();
    EXPECT_EQ(gActiveMenus, nullptr);
  }
};

TEST_F(UnitEditorTest, EachValueTakesWhatItsReaderAllowsAndEscapeKeepsIt) {
  using Check = std::function<void(const UnitRecord&)>;
  struct Case {
    const char* what;
    int button;
    std::vector<std::string> answers;
    Check check;
  };
  // Each row opens one prompt chain by its button and answers in order; "ESC" escapes that prompt
  // and keeps its value.
  const Case cases[] = {
      {"speed and water speed", kSpeed, {"30", "-5"},
       [](const UnitRecord& u) {
         // Speed first, then water speed; -5 for water speed clamps to 0.
         EXPECT_EQ(u.speed, 30);
         EXPECT_EQ(u.swim, 0);
       }},
      {"speed above a byte, water speed kept", kSpeed, {"300", "ESC"},
       [](const UnitRecord& u) {
         // 300 clamps to 255 rather than wrapping to 44.
         EXPECT_EQ(u.speed, 255);
         EXPECT_EQ(u.swim, 2);
       }},
      {"size outside its help text's range", kSize, {"9"}, [](const UnitRecord& u) { EXPECT_EQ(u.size, 9); }},
      {"radio as typed", kRadio, {"7"}, [](const UnitRecord& u) { EXPECT_EQ(u.radio, 7); }},
      {"fire control and sensors", kFireControl, {"5", "6", "7", "8", "9"},
       [](const UnitRecord& u) {
         EXPECT_EQ(u.fireControl, 5);
         EXPECT_EQ(u.rangeFinder, 6);
         EXPECT_EQ(u.stabiliser, 7);
         EXPECT_EQ(u.rateOfFire, 8);
         EXPECT_EQ(u.vision, 9);
       }},
      {"men kept on Escape", kMen, {"ESC"}, [](const UnitRecord& u) { EXPECT_EQ(u.men, 4); }},
      {"experience", kExperience, {"80"}, [](const UnitRecord& u) { EXPECT_EQ(u.experience, 80); }},
      {"experience kept on Escape", kExperience, {"ESC"}, [](const UnitRecord& u) { EXPECT_EQ(u.experience, 70); }},
      {"morale below 0", kMorale, {"-1"}, [](const UnitRecord& u) { EXPECT_EQ(u.morale, 0); }},
      {"cost above 999", kCost, {"1500"}, [](const UnitRecord& u) { EXPECT_EQ(ByValue(u.cost), 999); }},
      {"cost far above 16 bits", kCost, {"65536"}, [](const UnitRecord& u) { EXPECT_EQ(ByValue(u.cost), 999); }},
      {"cost below 0", kCost, {"-4"}, [](const UnitRecord& u) { EXPECT_EQ(ByValue(u.cost), 0); }},
      {"cost kept on Escape", kCost, {"ESC"}, [](const UnitRecord& u) { EXPECT_EQ(ByValue(u.cost), 120); }},
      {"miscellaneous", kMiscellaneous, {"3", "4", "5", "300", "1", "6", "2"},
       [](const UnitRecord& u) {
         // Seven answers in order: ew, load cost, lift capacity, damage (300 clamps to 255),
         // inside carrier, survivability and radio, where 2 becomes 1.
         EXPECT_EQ(u.ew, 3);
         EXPECT_EQ(u.loadCost, 4);
         EXPECT_EQ(u.liftCapacity, 5);
         EXPECT_EQ(ByValue(u.damage), 255);
         EXPECT_EQ(u.insideCarrier, 1);
         EXPECT_EQ(u.survivability, 6);
         EXPECT_EQ(u.radio, 1) << "any radio but 0 is 1";
       }},
      {"front hull: steel above a byte, HEAT, blocks above 20", kFrontHull, {"300", "40", "25"},
       [](const UnitRecord& u) {
         // Answers go to steel, then HEAT, then reactive blocks: 300 steel fills the first three
         // values at 255, and 25 blocks clamp to 20.
         for (int k = 0; k < 3; ++k) EXPECT_EQ(u.armour[0][k], 255) << k;  // not 44
         EXPECT_EQ(u.armour[0][3], 40);
         EXPECT_EQ(u.era[0], 20);
         // 11 is the reset value, so an untouched face reads 11.
         EXPECT_EQ(u.armour[1][0], 11) << "the side is not the front";
       }},
      {"side hull covers both sides", kSideHull, {"50", "60", "-3"},
       [](const UnitRecord& u) {
         // Faces 1 and 2 take the same answers, -3 blocks clamp to 0, and face 3 keeps 11.
         for (int l : {1, 2}) {
           for (int k = 0; k < 3; ++k) EXPECT_EQ(u.armour[l][k], 50) << l << k;
           EXPECT_EQ(u.armour[l][3], 60) << l;
           EXPECT_EQ(u.era[l], 0) << l;
         }
         EXPECT_EQ(u.armour[3][0], 11);
       }},
      {"side turret: Escape at each prompt keeps all", kSideTurret, {"ESC", "ESC", "ESC"},
       [](const UnitRecord& u) {
         // Faces 5 and 6 keep the reset 11 and 3.
         for (int l : {5, 6}) {
           EXPECT_EQ(u.armour[l][1], 11);
           EXPECT_EQ(u.armour[l][3], 11);
           EXPECT_EQ(u.era[l], 3);
         }
       }},
      {"top", kTop, {"7", "8", "9"},
       [](const UnitRecord& u) {
         // The top's first answer lands in index 2, not 0, of face 8.
         EXPECT_EQ(u.armour[8][2], 7);
         EXPECT_EQ(u.armour[8][3], 8);
         EXPECT_EQ(u.era[8], 9);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UnitRecord& u = gUnit[tank_];
    // Each round resets armour to 11 and blocks to 3 in every face, plus the other fields the
    // checks compare against.
    std::memset(u.armour, 11, sizeof u.armour);
    std::memset(u.era, 3, sizeof u.era);
    u.speed = 12;
    u.swim = 2;
    u.men = 4;
    u.experience = 70;
    u.cost = 120;
    // Cleared so the check below shows that opening a prompt marks the unit edited, even when
    // every answer is Escape.
    u.edited = 0;
    Start();
    Choose(c.button);
    Answers(c.answers);
    Run(tank_);
    c.check(u);
    EXPECT_EQ(u.edited, 1);
  }
}

TEST_F(UnitEditorTest, TheNameKeepsFifteenCharactersAndEscapeKeepsTheOldName) {
  Start();
  Choose(kName);
  // Ten backspaces come before the new name, covering the 8 characters of "Old Tank"; "Panzer
  // Abteilung 7" is then cut to its first 15 characters.
  for (int i = 0; i < 10; ++i) harness->ThenKey(kBackspace);
  harness->ThenType("Panzer Abteilung 7").ThenKey(kEnter);
  Pause();
  Run(tank_);
  EXPECT_STREQ(gUnit[tank_].name, "Panzer Abteilun");
  // Stops here if the script stuck, since the second round relies on the first having finished.
  ASSERT_FALSE(harness->GaveUp());

  Start();
  Choose(kName);
  harness->ThenType("xyz");
  Escape();
  // Leaves by the Exit button this time, so both ways out are covered.
  Run(tank_, true);
  EXPECT_STREQ(gUnit[tank_].name, "Panzer Abteilun");
}

TEST_F(UnitEditorTest, ExitAndEscapeLeaveWithTheHoverLineBackAndThePageAtBothSizes) {
  gUnit[tank_].armour[0][1] = 80;
  gUnit[tank_].armour[0][3] = 90;
  // The hover line is on before the screen and must be on again after it.
  gHoverInfoOn = 1;
  Start();
  harness->ThenMoveToButton(kSpeed);
  {
    menutest::LastStepPicture picture(harness.get(), "unit_editor_640x480.png");
    harness->ThenClickButton(kExit);
    UnitEditorScreen(static_cast<int16_t>(tank_));
    ExpectScriptRan();
    EXPECT_FALSE(picture.Saved().empty());
  }
  EXPECT_EQ(gHoverInfoOn, 1);
  EXPECT_EQ(gTextFixedWidth, 0);
  EXPECT_EQ(gActiveMenus, nullptr);
  EXPECT_TRUE(harness->PrintedContains("EDIT UNIT DATA"));
  EXPECT_TRUE(harness->PrintedContains("Old Tank"));
  EXPECT_TRUE(harness->PrintedContains("B1> "));
  // Face 0 shows its value 80 followed by 90 in brackets.
  EXPECT_TRUE(harness->PrintedContains("80[90]"));
  // All four weapon slots are -1 from the fixture, and each is printed as a dash.
  EXPECT_EQ(CountPrinted("  -  "), 4) << "four empty weapon slots";

  LargeScreen();
  ASSERT_EQ(gScreenWidth, 1024);
  Start();
  harness->ThenMoveToButton(kSpeed);
  menutest::LastStepPicture picture(harness.get(), "unit_editor_1024x768.png");
  Run(tank_);
  EXPECT_FALSE(picture.Saved().empty());
}

TEST_F(UnitEditorTest, TheLeaderButtonsOpenTheUnitsAndItsHeadquartersLeaders) {
  Start();
  // The tank leads itself, so this opens leader tank_; button 4 there is rally, and after Escape
  // three frames pass back on the unit page before the next choice.
  Choose(kUnitLeader);
  Pause();
  harness->ThenClickButton(4);  // the leader editor's rally rating
  Pause();
  harness->ThenType("91").ThenKey(kEnter);
  Pause();
  harness->ThenKey(kEscape);  // leaves the leader editor
  Pause();
  Pause();
  Pause();
  // The formation leader is formation 1's HQ, unit hq_; this time the leader editor is left by its
  // Exit button, 25.
  Choose(kFormationLeader);
  Pause();
  harness->ThenClickButton(4);
  Pause();
  harness->ThenType("92").ThenKey(kEnter);
  Pause();
  harness->ThenClickButton(25);
  Pause();
  Pause();
  Run(tank_);
  EXPECT_EQ(gLeader[tank_].rally, 91);
  EXPECT_EQ(gLeader[hq_].rally, 92);
  EXPECT_TRUE(harness->PrintedContains("EDIT LEADER DATA"));
}

TEST_F(UnitEditorTest, AUnitOutsideTheTableShowsNothing) {
  const int frames = harness->FramesPresented();
  // -1 and kMaxUnits both lie outside the unit table; neither may present a frame.
  UnitEditorScreen(-1);
  UnitEditorScreen(kMaxUnits);
  EXPECT_EQ(harness->FramesPresented(), frames);
}

}  // namespace
}  // namespace editortest
