// The victory objective editor on the fixture map: stepping through the
// objectives, their values and owners, placing one by key or click, the
// clear-and-set dialog, leaving by "q" or Escape, and the screen at both
// sizes.
#include "screens/objective_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/editor_screens/editor_fixture.h"
#include "world/hexgeom.h"
#include "world/map_objects.h"
#include "world/preferences.h"
#include "world/scenario.h"

namespace editortest {
namespace {

// Fixture with objective 0 at (20,20), value 50, owner 0 and objective 1 at (30,30), value 100,
// owner 1, with the objective flags shown.
class ObjectiveEditorTest : public EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    if (IsSkipped()) return;
    SetObjective(0, 20, 20, 50, 0);
    SetObjective(1, 30, 30, 100, 1);
    // With this on, the tests expect each objective's flag in gLoc at LOC_OBJECTIVES plus its
    // index.
    gPref[PREF_OBJ_FLAGS] = 1;
  }
  static void SetObjective(int i, int x, int y, int value, int owner) {
    gScenario.objectiveX[i] = static_cast<uint8_t>(x);
    gScenario.objectiveY[i] = static_cast<uint8_t>(y);
    gScenario.objectiveValue[i] = static_cast<uint8_t>(value);
    gScenario.objectiveOwner[i] = static_cast<uint8_t>(owner);
  }
  // The screen draws the map, presenting it, before it makes its buttons.
  void Start() {
    for (int i = 0; i < 3; ++i) Pause();
  }
  void Key(int key) {
    harness->ThenKey(key);
    Pause();
  }
  // Lower-case q by default; the last test shows that Q and Escape also leave.
  void Run(int leaveKey = 'q') {
    harness->ThenKey(leaveKey);
    ObjectiveEditorScreen();
    ExpectScriptRan();
    EXPECT_EQ(gActiveMenus, nullptr);
  }
  // The last line the message bar showed that starts with the prefix.
  std::string Last(const std::string& prefix) const {
    std::string last;
    // Later matches overwrite earlier ones, so the result is the newest line, or empty if none
    // matched.
    for (const auto& p : harness->Printed())
      if (p.text.rfind(prefix, 0) == 0) last = p.text;
    return last;
  }
  // The last objective number shown.
  std::string LastShown() const {
    std::string last;
    // Lines starting "Objective Value" share the prefix and are skipped so only objective numbers
    // count.
    for (const auto& p : harness->Printed())
      if (p.text.rfind("Objective ", 0) == 0 && p.text.rfind("Objective Value", 0) != 0) last = p.text;
    return last;
  }
  static bool ObjectiveAt(int i, int x, int y) {
    return gScenario.objectiveX[i] == x && gScenario.objectiveY[i] == y;
  }
  static bool FlagAt(int i, int x, int y) {
    return gLoc[LOC_OBJECTIVES + i].x == x && gLoc[LOC_OBJECTIVES + i].y == y;
  }
};

// 'a' raises by 5 to at most 245 and 's' or 'S' lower by 5 to at least 5: 240a gives 245, 10s
// gives 5, 9s stays 9 because 4 is below the floor, and 250S gives 245.
TEST_F(ObjectiveEditorTest, TheValueButtonsStayWithinTheirSteps) {
  const struct {
    int value;
    char key;
    int expected;
  } cases[] = {{245, 'a', 245}, {240, 'a', 245}, {0, 'a', 5}, {5, 's', 5}, {9, 's', 9}, {10, 's', 5}, {250, 'S', 245}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + c.key);
    gScenario.objectiveValue[0] = static_cast<uint8_t>(c.value);
    // Clearing each round makes the final Last call see only the last round, 250 and 'S', whose
    // result is 245.
    harness->ClearPrinted();
    Start();
    Key(c.key);
    Run();
    EXPECT_EQ(gScenario.objectiveValue[0], c.expected);
    // Objective 1 is never the one shown, so its value of 100 must never move.
    EXPECT_EQ(gScenario.objectiveValue[1], 100);
  }
  EXPECT_EQ(Last("Objective Value: "), "Objective Value: 245 ");
}

TEST_F(ObjectiveEditorTest, NextAndPreviousWrapAndTheValueButtonsFollowTheObjectiveShown) {
  Start();
  // 'p' from objective 0 wraps back to 20, 'a' then changes objective 20 only, two 'n' wrap to 0
  // and on to 1, and 'o' centres the cursor on objective 1 at (30,30).
  Key('p');
  Key('a');
  Key('n');
  Key('n');
  Key('o');
  Run();
  std::vector<std::string> shown;
  // Repeated redraws print the same number many times; only changes of the shown number are
  // collected.
  for (const auto& p : harness->Printed())
    if (p.text.rfind("Objective ", 0) == 0 && p.text.rfind("Objective Value", 0) != 0 &&
        (shown.empty() || shown.back() != p.text))
      shown.push_back(p.text);
  EXPECT_EQ(shown, (std::vector<std::string>{"Objective 0", "Objective 20", "Objective 0", "Objective 1"}));
  EXPECT_EQ(gScenario.objectiveValue[20], 5);
  EXPECT_EQ(gScenario.objectiveValue[0], 50);
  EXPECT_EQ(gCursorX, 30) << "o puts the cursor on the objective";
  EXPECT_EQ(gCursorY, 30);
}

TEST_F(ObjectiveEditorTest, ControlCyclesTheOwnerAndShowsTheFlags) {
  // Starts with the flags off to show that changing the owner turns them on.
  gPref[PREF_OBJ_FLAGS] = 0;
  std::vector<int> owners;
  Start();
  for (int i = 0; i < 3; ++i) {
    Key('v');
    // Records the owner after each 'v' frame: 0 steps to 1, then 2, then back to 0.
    harness->ThenCall([&owners] { owners.push_back(gScenario.objectiveOwner[0]); });
  }
  Run(kEscape);
  EXPECT_EQ(owners, (std::vector<int>{1, 2, 0}));
  EXPECT_EQ(gPref[PREF_OBJ_FLAGS], 1);
  EXPECT_TRUE(FlagAt(0, 20, 20));
  EXPECT_TRUE(FlagAt(1, 30, 30));
}

TEST_F(ObjectiveEditorTest, KeypadKeysStepTheCursorOnceAndEnterPlacesTheObjectiveOnce) {
  int16_t x1, y1, x2, y2;
  // Expected cells come from StepHex rather than fixed numbers; after '6' and '2' the cursor is
  // expected at (x1, y1 + 1), and the '4' after Enter is expected to reach (x2, y2).
  StepHex(0, 1, 20, 20, &x1, &y1);
  StepHex(3, 1, x1, static_cast<int16_t>(y1 + 1), &x2, &y2);
  bool marked = false;
  Start();
  Key('6');
  Key('2');
  Key(kEnter);
  // Read inside the script, while the screen is still open, to see that Enter marked the new cell.
  harness->ThenCall([&] { marked = gBlock[x1][y1 + 1].mark != 0; });
  Key('4');
  Run();
  EXPECT_TRUE(ObjectiveAt(0, x1, y1 + 1));
  EXPECT_TRUE(FlagAt(0, x1, y1 + 1));
  EXPECT_TRUE(marked);
  EXPECT_EQ(gBlock[x1][y1 + 1].mark, 0) << "marks go when the screen closes";
  EXPECT_EQ(gCursorX, x2) << "the last step moved the cursor only";
  EXPECT_EQ(gCursorY, y2);
  EXPECT_TRUE(ObjectiveAt(1, 30, 30));
}

TEST_F(ObjectiveEditorTest, ALeftOrRightClickOnTheMapPlacesTheObjectiveShown) {
  int sx = 0, sy = 0;
  const auto clickOn = [&](int x, int y, bool right) {
    // Once the screen has been drawn again after the last key.
    Start();
    // The screen point is worked out inside the script step, so it uses the view as drawn at that
    // moment.
    harness->ThenCall([&, x, y, right] {
      PickPoint(x, y, &sx, &sy);
      if (right)
        harness->RightClick(sx, sy);
      else
        harness->Click(sx, sy);
    });
    // The map reads the click where the mouse is: it stays there.
    harness->ThenCall([&] { harness->MoveMouse(sx, sy); });
    harness->ThenCall([&] { harness->MoveMouse(sx, sy); });
  };
  // A third objective, to show that a right click places the one shown just as a left click does.
  SetObjective(2, 33, 31, 10, 2);
  Start();
  // The first 'n' shows objective 1 for the left click and the second shows objective 2 for the
  // right click; objective 0 is never touched.
  Key('n');
  clickOn(31, 28, false);
  Key('n');
  clickOn(34, 29, true);
  Run();
  EXPECT_TRUE(ObjectiveAt(1, 31, 28));
  EXPECT_TRUE(ObjectiveAt(2, 34, 29));
  EXPECT_TRUE(FlagAt(2, 34, 29));
  EXPECT_TRUE(ObjectiveAt(0, 20, 20));
}

TEST_F(ObjectiveEditorTest, ClearAndSetMovesValuesAndOwnersAsAnswered) {
  struct Case {
    const char* what;
    char clear;
    const char* value;  // "ESC" for Escape
    const char* owner;
    bool cleared;
    int values, owners;  // -1: as they were
  };
  // Values over 250 and -1 leave the values, owner 3 leaves the owners, and any key but 'y' or 'Y'
  // keeps the hexes where they are.
  const Case cases[] = {
      {"clear, large value and owner 3", 'y', "300", "3", true, -1, -1},
      {"keep, value 100 and owner 1", 'n', "100", "1", false, 100, 1},
      {"keep, negative value, neutral", 'n', "-1", "2", false, -1, 2},
      {"keep, Escape at both", 'x', "ESC", "ESC", false, -1, -1},
      {"clear, value 0, owner 0", 'Y', "0", "0", true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every objective is reset each round, since a cleared round moves all of them to (2,2).
    for (int i = 0; i < kObjectiveCount; ++i) SetObjective(i, kObjectiveUnset, kObjectiveUnset, 0, 0);
    SetObjective(0, 20, 20, 50, 0);
    SetObjective(1, 30, 30, 100, 1);
    // Objective 20 checks that a chosen owner reaches the last objective, not only the two placed
    // ones.
    gScenario.objectiveOwner[20] = 0;
    harness->ClearPrinted();
    Start();
    Key('c');
    // An extra frame for the question to show before its answer key.
    Pause();
    Key(c.clear);
    for (const char* answer : {c.value, c.owner}) {
      // The view is centred and presented before each prompt.
      Pause();
      Pause();
      if (std::string(answer) == "ESC") {
        Key(kEscape);
      } else {
        harness->ThenType(answer);
        Key(kEnter);
      }
    }
    Run();
    EXPECT_TRUE(harness->PrintedContains("Clear all Victory hexes (Y/N)?"));
    EXPECT_TRUE(harness->PrintedContains("Enter a value for ALL Victory Hexes (0..250) (> 250 leaves unaltered) "));
    EXPECT_TRUE(harness->PrintedContains("Enter 0 to set all to Player 1, 1 for P2, 2 as neutral, 3 to leave as is "));
    // Clearing is expected to put every objective, and its flag, on cell (2,2).
    if (c.cleared) {
      for (int i = 0; i < kObjectiveCount; ++i) {
        EXPECT_TRUE(ObjectiveAt(i, 2, 2)) << i;
        EXPECT_TRUE(FlagAt(i, 2, 2)) << i << ": the flag stands on its objective";
      }
    } else {
      EXPECT_TRUE(ObjectiveAt(0, 20, 20));
      EXPECT_TRUE(ObjectiveAt(1, 30, 30));
    }
    EXPECT_EQ(gScenario.objectiveValue[0], c.values < 0 ? 50 : c.values);
    EXPECT_EQ(gScenario.objectiveValue[1], c.values < 0 ? 100 : c.values);
    EXPECT_EQ(gScenario.objectiveOwner[0], c.owners < 0 ? 0 : c.owners);
    EXPECT_EQ(gScenario.objectiveOwner[20], c.owners < 0 ? 0 : c.owners);
  }
}

TEST_F(ObjectiveEditorTest, QAndEscapeLeaveAndTheScreenIsShownAtBothSizes) {
  Start();
  // Hovers button 13 so the saved picture shows a hovered button.
  harness->ThenMoveToButton(13);
  {
    menutest::LastStepPicture picture(harness.get(), "objective_editor_640x480.png");
    Run('Q');
    EXPECT_FALSE(picture.Saved().empty());
  }
  EXPECT_TRUE(harness->PrintedContains("SET OBJ"));
  EXPECT_TRUE(harness->PrintedContains("MOVE CURSOR TO NEW OBJECTIVE"));
  // Objective 0, value 50, is the one shown when the screen opens.
  EXPECT_EQ(Last("Objective Value: "), "Objective Value: 50 ");

  LargeScreen();
  ASSERT_EQ(gScreenWidth, 1024);
  Start();
  harness->ThenMoveToButton(13);
  menutest::LastStepPicture picture(harness.get(), "objective_editor_1024x768.png");
  Run(kEscape);
  EXPECT_FALSE(picture.Saved().empty());
}

TEST_F(ObjectiveEditorTest, AnObjectiveNotYetSetLeavesTheCursorWhereItWas) {
  // An unset objective, so 'o' has no cell to centre the cursor on.
  SetObjective(0, kObjectiveUnset, kObjectiveUnset, 10, 2);
  gCursorX = 25;
  gCursorY = 26;
  Start();
  Key('o');
  Run();
  EXPECT_EQ(gCursorX, 25);
  EXPECT_EQ(gCursorY, 26);
  EXPECT_EQ(gScenario.objectiveX[0], kObjectiveUnset);
}

}  // namespace
}  // namespace editortest
