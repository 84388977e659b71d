// The headquarters menu played by a script: the paged unit list, picks,
// control toggles, the way-point screen, the editor's reaction turn and
// command level, the totals before the first turn, and pictures of it.
#include "screens/hq_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/hq_menu/hq_menu_fixture.h"
#include "tests/support/ink_boxes.h"
#include "screens/orders_phase.h"
#include "world/purchase.h"

namespace hqtest {
namespace {

using battletest::kClassRifles;
using battletest::kClassTank;

// Each case builds formations of the given sizes and checks which appear on the first page. For
// {30, 16, 2, 2}, 46 units are listed when the third formation starts, so it still fits. The
// fourth would start at 48, so the page holds 3. For {30, 17, 2}, 47 units are already listed
// before the third formation, so the page ends at 2. Twenty-five one-unit formations end the page
// after 20.
TEST_F(HqMenuTest, APageEndsAtItsTwentyFirstFormationOrOnceFortySevenUnitsAreListed) {
  struct Case {
    const char* what;
    std::vector<int> sizes;  // units per formation
    size_t listed;           // formations on the first page
  };
  const Case cases[] = {
      {"twenty-five small formations", std::vector<int>(25, 1), 20},
      {"a formation that starts at 46 units still fits", {30, 16, 2, 2}, 3},
      {"no formation starts once 47 are listed", {30, 17, 2}, 2},
      {"everything fits", {5, 5}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case starts from an empty battle, so one case's formations cannot show up in the next
    // case's list.
    Fresh();
    std::vector<int16_t> forms;
    for (int n : c.sizes) forms.push_back(Formation(0, 0, n));
    // A cut list is one with more formations than the first page holds. Only then does the script
    // visit the second page and come back.
    const bool cut = c.listed < forms.size();
    // Per formation: its HQ's unit line and its row are on the page.
    auto shown = [&forms](std::vector<bool>* out) {
      out->clear();
      for (int16_t f : forms) out->push_back(HasButton(kUnitLine + Hq(f)) && HasButton(kLeader + f));
    };
    std::vector<bool> first, second, again;
    // Each flag starts at the opposite of its expected value, so a check that never ran fails the
    // expectations below.
    bool next = false, previousOnFirst = true, previousOnSecond = false;
    // These calls only queue steps; they run while HqMenu loops. The lambdas capture by reference,
    // so their results can be read after HqMenu returns.
    Script();
    Check([&] {
      shown(&first);
      next = HasButton(kNext);
      previousOnFirst = HasButton(kPrevious);
    });
    if (cut) {
      Screen().ThenClickButton(kNext);
      Check([&] {
        shown(&second);
        previousOnSecond = HasButton(kPrevious);
      });
      Screen().ThenClickButton(kPrevious);
      Check([&] { shown(&again); });
    }
    Screen().ThenKey(kEscape);
    // With no pick and only Escape, HqMenu returns the formation it was opened on.
    EXPECT_EQ(HqMenu(forms[0]), forms[0]);
    ExpectRanToItsEnd();
    EXPECT_EQ(next, cut);
    EXPECT_FALSE(previousOnFirst);
    ASSERT_EQ(first.size(), forms.size());
    // The first page lists exactly the first c.listed formations, in creation order.
    for (size_t k = 0; k < forms.size(); ++k) EXPECT_EQ(first[k], k < c.listed) << k;
    if (!cut) continue;
    EXPECT_TRUE(previousOnSecond);
    ASSERT_EQ(second.size(), forms.size());
    // In these cases, whatever the first page cut off all fits on the second page.
    for (size_t k = 0; k < forms.size(); ++k) EXPECT_EQ(second[k], k >= c.listed) << k;
    // Previous must rebuild exactly the first page's set of formations.
    EXPECT_EQ(again, first);
  }
}

// The x 485 text on the line of the unit whose list caption starts so.
std::string StateCodeOf(const std::vector<screentest::PrintedText>& printed, const std::string& caption) {
  // Finds a unit's caption printed at x 505, using rfind at 0 as a starts-with test. It then
  // returns whatever was printed at x 485 on the same row.
  for (const auto& line : printed) {
    if (line.x != 505 || line.text.rfind(caption, 0) != 0) continue;
    for (const auto& code : printed)
      if (code.x == 485 && code.y == line.y) return code.text;
  }
  // "?" never matches an expected code, so a missing line fails visibly.
  return "?";
}

// The platoon's state codes come from its members' damage and speed. The company's and the lost
// formation's codes come from their status.
TEST_F(HqMenuTest, UnitLinesShowTheKindLetterStateCodeAndCampaignMark) {
  const int16_t company = Formation(0, 1, 2);
  const int16_t platoon = Formation(0, 0, 4, Hq(company), kClassTank);
  const int16_t lost = Formation(0, 0, 2);
  // The test relies on a formation's other members having the unit numbers right after its HQ, as
  // Formation adds them in turn.
  const int16_t hq = Hq(platoon);
  // The expected codes follow from these settings: damage 3 shows as "-3", damage 15 as "15", and
  // speed 0 on a tank as "IM".
  gUnit[hq + 1].damage = 3;
  gUnit[hq + 2].damage = 15;
  gUnit[hq + 3].speed = 0;
  gUnit[Hq(company) + 1].status = STATUS_ABANDONED;
  gUnit[Hq(lost)].status = STATUS_DESTROYED;
  // Campaign marks: the company's HQ is a core unit, its second unit an
  // auxiliary; the rest were bought as support.
  gUnit[Hq(company)].coreUnit = 1;
  gUnit[Hq(company) + 1].auxiliary = 1;

  struct Case {
    uint8_t campaign;
    std::vector<const char*> captions;
  };
  // Outside a campaign, captions carry only the formation letter. In campaign 1, a core unit has
  // no mark, an auxiliary gets "x" and the rest get "s".
  const Case cases[] = {
      {0, {"A> F0 unit 0\n", "A> F0 unit 1\n", "B> F1 unit 0\n", "C> F2 unit 1\n"}},
      {1, {"A> F0 unit 0\n", "Ax> F0 unit 1\n", "Bs> F1 unit 0\n", "Cs> F2 unit 1\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.campaign);
    // Each run's printed text is checked on its own, so the harness is reset before every case.
    Screen().Reset();
    gCampNum = c.campaign;
    // Both flags start opposite to their expected values, so a check that never ran fails.
    bool lostRow = true, lostUnit = false;
    Script();
    Check([&] {
      lostRow = HasButton(kLeader + lost) || HasButton(kWayPoint + lost);
      lostUnit = HasButton(kUnitLine + Hq(lost));
    });
    Screen().ThenKey(kEscape);
    HqMenu(platoon);
    ExpectRanToItsEnd();
    for (const char* caption : c.captions) EXPECT_TRUE(Printed(caption)) << caption;
    // A formation whose HQ is destroyed keeps its unit lines but no row.
    EXPECT_FALSE(lostRow);
    EXPECT_TRUE(lostUnit);
  }

  // After the loop, the printed text is the campaign-1 run's, which is why the codes below are
  // looked up by their marked captions.
  const auto& printed = Screen().Printed();
  const struct {
    const char* caption;
    const char* code;
  } codes[] = {
      {"Bs> F1 unit 0", "--"},
      {"Bs> F1 unit 1", "-3"},
      {"Bs> F1 unit 2", "15"},
      {"Bs> F1 unit 3", "IM"},  // a vehicle with no speed
      {"Ax> F0 unit 1", "AB"},
      {"Cs> F2 unit 0", "KO"},
  };
  for (const auto& c : codes) EXPECT_EQ(StateCodeOf(printed, c.caption), c.code) << c.caption;
  // The kind letter of each HQ line, a dash on the others.
  bool companyLetter = false, platoonLetter = false, dash = false;
  for (const auto& p : printed) {
    companyLetter = companyLetter || (p.x == 455 && p.text == "C");
    platoonLetter = platoonLetter || (p.x == 455 && p.text == "P");
    dash = dash || (p.x == 475 && p.text == "-");
  }
  EXPECT_TRUE(companyLetter);
  EXPECT_TRUE(platoonLetter);
  EXPECT_TRUE(dash);
}

TEST_F(HqMenuTest, ControlTogglesAndPicksLeaveOffMapSupportAlone) {
  const int16_t first = Formation(0, 0, 2);
  const int16_t second = Formation(0, 0, 3);
  // The off-map artillery class is what makes this formation's buttons inert.
  const int16_t guns = Formation(0, 0, 2, -1, kOffMapArtillery);
  std::vector<uint8_t> control;
  bool humanButtonAfter = false;
  int16_t pickAfterLeader = 99;
  std::string gunsHelp;
  Script();
  // Moving to computer control sets gFormCon to 1 and swaps the button for its To-Human
  // counterpart.
  Screen().ThenClickButton(kToComputer + first);
  Check([&] {
    control.push_back(gFormCon[first]);
    humanButtonAfter = HasButton(kToHuman + first) && !HasButton(kToComputer + first);
  });
  Screen().ThenClickButton(kToHuman + first);
  Check([&] { control.push_back(gFormCon[first]); });
  // The toggle on the off-map formation leaves its control at 0. Its help text is read while the
  // menu is open.
  Screen().ThenClickButton(kToComputer + guns);
  Check([&] {
    control.push_back(gFormCon[guns]);
    gunsHelp = HelpTextOf(kToComputer + guns) + "|" + HelpTextOf(kWayPoint + guns);
  });
  // The off-map formation's leader and unit lines show it but pick nothing.
  Screen().ThenClickButton(kLeader + guns);
  Check([&] { pickAfterLeader = gHqMenuUnit; });
  // A click on a unit line of the off-map formation picks nothing. The next click, on the third
  // unit of the second formation, does pick it.
  Screen().ThenClickButton(kUnitLine + Hq(guns) + 1);
  Check([] {});
  Screen().ThenClickButton(kUnitLine + Hq(second) + 2);
  Check([] {});
  Screen().ThenKey(kEscape);
  // HqMenu returns the formation of the unit picked last, not the one it opened on.
  EXPECT_EQ(HqMenu(first), second);
  ExpectRanToItsEnd();
  // Read in order: the first toggle, the toggle back, then the ignored toggle on the guns.
  EXPECT_EQ(control, (std::vector<uint8_t>{1, 0, 0}));
  EXPECT_TRUE(humanButtonAfter);
  EXPECT_EQ(gunsHelp, "not available|not available");
  EXPECT_EQ(pickAfterLeader, -1);
  EXPECT_EQ(gHqMenuUnit, Hq(second) + 2);
  EXPECT_EQ(gSelectedFormation, second);

  // A leader button picks the formation's HQ; EXIT leaves like Escape.
  Screen().Reset();
  // The second run starts from a reset harness, with its own script.
  Script().ThenClickButton(kLeader + second);
  Check([] {});
  Screen().ThenClickButton(kExit);
  EXPECT_EQ(HqMenu(first), second);
  ExpectRanToItsEnd();
  EXPECT_EQ(gHqMenuUnit, Hq(second));
  EXPECT_EQ(HelpTextOf(kExit), "Quit the HQ Menu\n");
  EXPECT_EQ(HelpTextOf(kWayPoint + second), "Set Movement Way-Points");
}

TEST_F(HqMenuTest, TheWayPointButtonOpensTheWayPointScreenButNotForOffMapSupport) {
  const int16_t platoon = Formation(0, 0, 2);
  const int16_t guns = Formation(0, 0, 1, -1, kOffMapArtillery);
  uint8_t hoverInfo = 0;
  bool wayPointScreen = false;
  Script().ThenClickButton(kWayPoint + platoon);
  // The way-point screen needs a few frames to open and draw its prompt before the check reads it.
  Idle(24);
  Screen().ThenCall([&] {
    // Hover information is on while the way-point screen is up.
    hoverInfo = gHoverInfoOn;
    wayPointScreen = PrintedContains("MOVE CURSOR TO WAY-POINT 1");
  });
  // 'q' leaves the way-point screen and returns to the menu.
  Screen().ThenKey('q');
  // Clearing the printed text here means the check at the end sees only what the guns' button
  // produced.
  Check([&] { Screen().ClearPrinted(); });
  Screen().ThenClickButton(kWayPoint + guns);
  Idle(24);
  Screen().ThenKey(kEscape);
  HqMenu(platoon);
  ExpectRanToItsEnd();
  EXPECT_TRUE(wayPointScreen);
  EXPECT_EQ(hoverInfo, 1);
  EXPECT_FALSE(PrintedContains("MOVE CURSOR TO WAY-POINT"));
  EXPECT_EQ(gHoverInfoOn, 1);  // as the menu leaves it
}

// Values from 0 to 99 are stored. Escape and any answer outside that range leave reaction turn 7
// in place. Fix Command stores 1 or 3, turns "2" and "0" into 0, and Escape leaves kind 1.
TEST_F(HqMenuTest, ReactionTurnTakesZeroToNinetyNineAndFixCommandItsThreeLevels) {
  struct Case {
    int id;
    const char* typed;  // nullptr: Escape at the prompt
    int expected;
  };
  // Every case on a formation of its own, which starts at reaction turn 7
  // and as a company HQ.
  const Case cases[] = {
      {kReaction, "0", 0},        {kReaction, "42", 42},      {kReaction, "98", 98},
      {kReaction, "99", 99},      {kReaction, "100", 7},      {kReaction, "355", 7},
      {kReaction, "-1", 7},       {kReaction, nullptr, 7},    {kFixCommand, "1", 1},
      {kFixCommand, "3", 3},      {kFixCommand, "2", 0},      {kFixCommand, "0", 0},
      {kFixCommand, nullptr, 1},
  };
  // Both buttons exist only in the editor.
  gEditorMode = 1;
  std::vector<int16_t> forms;
  // One company formation per case, each at reaction turn 7, so every answer starts from the same
  // values.
  for (size_t i = 0; i < std::size(cases); ++i) {
    forms.push_back(Formation(0, 1, 1));
    gForm[forms.back()].holdTurn = 7;
  }
  Script();
  for (size_t i = 0; i < std::size(cases); ++i) {
    // The leader click picks that formation, so the prompt's answer lands on it.
    Screen().ThenClickButton(kLeader + forms[i]);
    Idle(3);
    Answer(cases[i].id, cases[i].typed);
    Idle(3);
  }
  Screen().ThenKey(kEscape);
  HqMenu(forms[0]);
  ExpectRanToItsEnd();
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    // Reaction cases are read from holdTurn; Fix Command cases are read from the formation's kind.
    const int value = c.id == kReaction ? gForm[forms[i]].holdTurn : gForm[forms[i]].kind;
    EXPECT_EQ(value, c.expected) << (c.typed ? c.typed : "Escape") << " at " << c.id;
  }
  EXPECT_EQ(HelpTextOf(kReaction), "Set the AI defenders Reaction Turn\n");
  EXPECT_EQ(HelpTextOf(kFixCommand), "fix cmd level ID (old scenarios)");
}

TEST_F(HqMenuTest, EditorButtonsOnlyInTheEditorAndTotalsOnlyBeforeTheFirstTurn) {
  const int16_t platoon = Formation(0, 0, 3);
  Formation(0, 0, 2);
  Formation(1, 0, 4);
  // Units 0 to 4 are side 0's five units, costing 100 to 104. They sum to 510, which the assert
  // confirms before the table relies on it.
  for (int u = 0; u < 5; ++u) gUnit[u].cost = static_cast<uint16_t>(100 + u);
  const int value = static_cast<int>(ForceValue(0));
  ASSERT_EQ(value, 510);
  struct Case {
    uint8_t editor;
    uint8_t turn;
  };
  // Every combination of editor mode and turn is tried, so the buttons and the totals are shown to
  // depend on one setting each.
  for (const Case c : {Case{0, 1}, Case{1, 1}, Case{0, 0}, Case{1, 0}}) {
    SCOPED_TRACE(testing::Message() << "editor " << int(c.editor) << " turn " << int(c.turn));
    Screen().Reset();
    gEditorMode = c.editor;
    gScenario.turn = c.turn;
    bool reaction = false, fix = false;
    Script();
    Check([&] {
      reaction = HasButton(kReaction);
      fix = HasButton(kFixCommand);
    });
    Screen().ThenKey(kEscape);
    HqMenu(platoon);
    ExpectRanToItsEnd();
    EXPECT_EQ(reaction, c.editor == 1);
    EXPECT_EQ(fix, c.editor == 1);
    // Side 1's four units are left out of the totals, which count only side 0's 5 units and 2
    // formations.
    EXPECT_EQ(Printed("Units : 5"), c.turn == 0);
    EXPECT_EQ(Printed("Formations : 2"), c.turn == 0);
    EXPECT_EQ(Printed("FORCE VALUE 510"), c.turn == 0);
  }
}

TEST_F(HqMenuTest, AFormationNumberOutsideTheTableOpensNothingAndPicksTheSidesFirstUnit) {
  // Side 1's formation comes first, so side 0's formation is not formation 0.
  Formation(1, 0, 2);
  const int16_t second = Formation(0, 0, 2);
  // Each number outside the table falls back to the current side's first formation and picks its
  // HQ.
  for (int16_t f : {int16_t{-1}, int16_t{400}, int16_t{32000}}) {
    gHqMenuUnit = -1;
    EXPECT_EQ(HqMenu(f), second) << f;
    EXPECT_EQ(gHqMenuUnit, Hq(second)) << f;
  }
  gCurrentSide = 1;
  // Once side 1 has no unit in use, there is nothing to pick. The menu returns 0, leaves
  // gHqMenuUnit at -1 and never presents a frame.
  gUnit[0].inUse = gUnit[1].inUse = 0;
  EXPECT_EQ(HqMenu(-1), 0);
  EXPECT_EQ(gHqMenuUnit, -1);
  EXPECT_EQ(Screen().FramesPresented(), 0);
}

TEST_F(HqMenuTest, TheFormationRowsButtonsAndLettersStandApart) {
  // Each formation's row: way-point button, control toggle, its letter and
  // its leader button side by side, rows one under the other, with the
  // harness's font and the game's own.
  const std::vector<uint8_t> font1 = testenv::FileBytes(testenv::SampleDataDir() / "game data" / "fonts" / "font1.dat");
  const std::vector<uint8_t> tqfont1 =
      testenv::FileBytes(testenv::SampleDataDir() / "game data" / "fonts" / "tqfont1.dat");
  ASSERT_FALSE(font1.empty());
  ASSERT_FALSE(tqfont1.empty());
  // Every combination of harness or game font and small or large screen is laid out and checked.
  for (const bool gameFonts : {false, true}) {
    for (const int width : {640, 1024}) {
      SCOPED_TRACE(std::to_string(width) + (gameFonts ? ", game fonts" : ", harness font"));
      Fresh();
      const int16_t company = Formation(0, 1, 2);
      const int16_t first = Formation(0, 0, 3, Hq(company));
      const int16_t second = Formation(0, 0, 2, Hq(company), kClassTank);
      Formation(0, 0, 2, Hq(company));
      // Putting one formation under computer control shows a toggle in its other state.
      gFormCon[second] = 1;
      Screen().Reset();
      // The requested size and the pane layout are applied before the menu draws.
      UseScreen(width, width == 640 ? 480 : 768);
      if (gameFonts) {
        // The menu reads the font data in place from these vectors, which live until the test
        // ends.
        gFont1 = font1.data();
        gTqFont1 = tqfont1.data();
      }
      screentest::TextRecorder texts;
      std::vector<screentest::InkBox> rows, letters;
      Script();
      Check([&] {
        for (Menu* m = gActiveMenus; m; m = m->next)
          for (const screentest::InkBox& b : screentest::ButtonBoxes(m)) rows.push_back(b);
        for (const auto& t : texts.Texts())
          if (t.inPane.x0 - 80 >= -1 && t.inPane.x0 - 80 <= 1 && t.inPane.what.size() == 2) letters.push_back(t.inPane);
      });
      Screen().ThenKey(kEscape);
      HqMenu(first);
      ExpectRanToItsEnd();
      // The harness font comes back right after each run, so the next combination starts from it.
      gFont1 = gTqFont1 = Screen().font();
      // Four rows of three buttons: the left-hand column above the details
      // (the unit list's lines stand on the right).
      std::vector<screentest::InkBox> rowButtons;
      // The upper-left quarter holds only the row buttons: four formations of three buttons each
      // make 12.
      for (const auto& b : rows)
        if (b.x1 <= 400 && b.y1 <= 300) rowButtons.push_back(b);
      EXPECT_EQ(rowButtons.size(), 12u);
      // Overlapping yields one line per pair of boxes that overlap, and each line becomes a
      // failure.
      for (const std::string& line : screentest::Overlapping(rowButtons)) ADD_FAILURE() << line;
      // The three platoons' letters, each clear of every button.
      EXPECT_EQ(letters.size(), 3u);
      for (const auto& letter : letters)
        for (const auto& b : rowButtons)
          EXPECT_FALSE(letter.Overlaps(b)) << letter.Describe() << " under " << b.Describe();
    }
  }
  // The default layout comes back for the tests that follow.
  UseScreen(640, 480);
}

// The formation details beside the leader buttons start clear of them, a
// blank column between, with the harness's font and the game's own.
TEST_F(HqMenuTest, TheDetailsColumnStandsClearOfTheLeaderButtons) {
  const std::vector<uint8_t> font1 = testenv::FileBytes(testenv::SampleDataDir() / "game data" / "fonts" / "font1.dat");
  ASSERT_FALSE(font1.empty());
  for (const bool gameFont : {false, true}) {
    for (const int width : {640, 1024}) {
      SCOPED_TRACE(std::to_string(width) + (gameFont ? ", game font" : ", harness font"));
      Fresh();
      const int16_t company = Formation(0, 1, 2);
      const int16_t platoon = Formation(0, 0, 3, Hq(company));
      Formation(0, 0, 2, Hq(company));
      Screen().Reset();
      UseScreen(width, width == 640 ? 480 : 768);
      if (gameFont) gFont1 = font1.data();
      screentest::TextRecorder texts;
      std::vector<screentest::InkBox> leaders, details;
      Script();
      Check([&] {
        for (Menu* m = gActiveMenus; m; m = m->next)
          for (const screentest::InkBox& b : screentest::ButtonBoxes(m))
            if (b.what == "button " + std::to_string(kLeader + platoon) ||
                b.what == "button " + std::to_string(kLeader + company))
              leaders.push_back(b);
        for (const auto& t : texts.Texts())
          if (t.inPane.x0 >= 200 && t.inPane.x0 < 400) details.push_back(t.inPane);
      });
      Screen().ThenKey(kEscape);
      HqMenu(platoon);
      ExpectRanToItsEnd();
      gFont1 = Screen().font();
      ASSERT_GE(leaders.size(), 2u);
      ASSERT_FALSE(details.empty());
      int beside = 0;
      for (const auto& b : leaders)
        for (const auto& t : details) {
          // Only text that shares rows with the button counts as beside it.
          if (t.y1 <= b.y0 || t.y0 >= b.y1) continue;
          ++beside;
          EXPECT_GT(t.x0, b.x1) << t.Describe() << " against " << b.Describe();
        }
      // Without this check, a layout with no detail beside any button would pass with nothing
      // compared.
      EXPECT_GT(beside, 0) << "no detail line stands beside a leader button";
    }
  }
  UseScreen(640, 480);
}

TEST_F(HqMenuTest, PicturesAtBothScreenSizes) {
  const int16_t company = Formation(0, 1, 3);
  const int16_t platoon = Formation(0, 0, 4, Hq(company), kClassTank);
  Formation(0, 0, 3, Hq(company));
  // Computer control, a reaction turn and turn 0 put the toggle's other state and the totals into
  // the pictures.
  gFormCon[platoon] = 1;
  gForm[platoon].holdTurn = 5;
  gScenario.turn = 0;
  for (const auto& size : {std::pair{640, 480}, std::pair{1024, 768}}) {
    const std::string name = "hq_menu_" + std::to_string(size.first) + "x" + std::to_string(size.second) + ".png";
    Screen().Reset();
    UseScreen(size.first, size.second);
    std::string saved;
    // The pointer rests on the platoon's leader button while the frame is saved.
    Script().ThenMoveToButton(kLeader + platoon);
    // An empty path means the frame was not saved.
    Check([&] { saved = Screen().SaveFrame(name).string(); });
    Screen().ThenKey(kEscape);
    HqMenu(platoon);
    ExpectRanToItsEnd();
    EXPECT_FALSE(saved.empty()) << name;
  }
  UseScreen(640, 480);
}

}  // namespace
}  // namespace hqtest

namespace hqtest {
namespace {

// The orders screen's HQ key opens the menu on the current unit's formation;
// the unit picked there is the orders screen's unit afterwards.
TEST_F(HqMenuTest, TheOrdersScreenSelectsTheUnitPickedInTheMenu) {
  fs::create_directories("saved games");
  // Every objective is left unset, with owner 2.
  for (int i = 0; i < kObjectiveCount; ++i) {
    gScenario.objectiveX[i] = gScenario.objectiveY[i] = kObjectiveUnset;
    gScenario.objectiveOwner[i] = 2;
  }
  gScenario.gameLength = 10;
  gGameMode = 1;
  const int16_t first = Formation(0, 0, 2, -1, battletest::kClassTank);
  const int16_t second = Formation(0, 0, 2);
  Formation(1, 0, 1);
  for (int u = 0; u < UnitLoopBound(); ++u) gUnit[u].speed = 20;
  // The pick is the second formation's second unit, not its HQ, so the check below can tell a unit
  // pick from a leader pick.
  const int16_t picked = static_cast<int16_t>(Hq(second) + 1);
  int16_t shownFirst = -1;
  // Idle frames give the orders screen time to start taking input before 'h' opens the menu.
  Idle(24);
  Screen().ThenKey('h');
  // While the menu is open, gSelectedFormation is the current unit's formation.
  Check([&] { shownFirst = gSelectedFormation; });
  Screen().ThenClickButton(kUnitLine + picked);
  Check([] {});
  Screen().ThenKey(kEscape);
  Idle(24);
  // 'q' and then 'y' leave the orders phase, so OrdersPhase returns and the script can end.
  Screen().ThenKey('q');
  Idle(24);
  Screen().ThenKey('y');
  Screen().SetGiveUpKeys("qy");
  OrdersPhase(0);
  Screen().SetGiveUpKeys("");
  ExpectRanToItsEnd();
  EXPECT_EQ(shownFirst, first);
  EXPECT_EQ(gHqMenuUnit, picked);
  EXPECT_EQ(gSelectedFormation, second);
}

}  // namespace
}  // namespace hqtest
