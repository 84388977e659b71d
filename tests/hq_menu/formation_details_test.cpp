// The formation details of the headquarters menu, the company structure
// screen and cross-attaching a platoon to another company.
#include "screens/formation_details.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "screens/hq_menu.h"
#include "tests/hq_menu/hq_menu_fixture.h"

namespace hqtest {
namespace {

// The lines a details part printed under "Commands:", in order.
std::vector<std::string> CommandLines(const std::vector<screentest::PrintedText>& printed) {
  std::vector<std::string> lines;
  bool on = false;
  // Only texts printed at exactly the heading's x count, so details printed in other columns are
  // left out. Nothing before the heading is taken, and a second heading moves the column to its
  // own x.
  int column = -1;
  for (const auto& p : printed) {
    if (p.text == "Commands:\n") {
      on = true;
      column = p.x;
      continue;
    }
    if (on && p.x == column) lines.push_back(p.text);
  }
  return lines;
}

// The company commands 25 platoons. Each call draws one part from the given formation (-1 for the
// start) and returns the formation the next part starts at, or -1 once the list is done.
TEST_F(HqMenuTest, CommandedFormationsThatDoNotFitContinueAtTheNextDrawing) {
  const int16_t company = Formation(0, 1, 2);
  std::vector<int16_t> platoons;
  for (int i = 0; i < 25; ++i) platoons.push_back(Formation(0, 0, 1, Hq(company)));
  // Neither another side's platoon nor a battalion under the company counts.
  Formation(1, 0, 1, Hq(company));
  Formation(0, 2, 1, Hq(company));

  std::vector<int16_t> cuts;
  std::vector<std::vector<std::string>> parts;
  int16_t start = -1;
  // Four rounds allow one more than the three parts expected, so a list that never returns -1
  // still ends the loop, and the check on the cuts then fails.
  for (int part = 0; part < 4; ++part) {
    Screen().ClearPrinted();
    start = DrawFormationDetails(company, start);
    cuts.push_back(start);
    parts.push_back(CommandLines(Screen().Printed()));
    if (start < 0) break;
  }
  // Ten lines fit above the bottom line; the eleventh is named with the
  // note and starts the next part.
  ASSERT_EQ(cuts, (std::vector<int16_t>{platoons[10], platoons[20], -1}));
  ASSERT_EQ(parts[0].size(), 12u);
  EXPECT_EQ(parts[0][0], "B - Form 1\n");
  // In the first part the eleventh line, the one cut off, ends with a space; its repeat at the
  // head of the next part does not.
  EXPECT_EQ(parts[0][10], "L - Form 11 \n");
  EXPECT_EQ(parts[0][11], "(+ more not listed)\n");
  EXPECT_EQ(parts[1][0], "L - Form 11\n");
  ASSERT_EQ(parts[2].size(), 5u);
  EXPECT_EQ(parts[2][4], "Z - Form 25\n");

  // A company whose own units fill the page still moves on by at least
  // one formation each time, instead of naming the same one for ever.
  Fresh();
  // A company with 20 units of its own leaves room for only one commanded platoon per part, so
  // each cut advances by exactly one.
  const int16_t crowded = Formation(0, 3, 20);
  std::vector<int16_t> under;
  for (int i = 0; i < 3; ++i) under.push_back(Formation(0, 0, 1, Hq(crowded)));
  EXPECT_EQ(DrawFormationDetails(crowded, -1), under[1]);
  EXPECT_EQ(DrawFormationDetails(crowded, under[1]), under[2]);
  EXPECT_EQ(DrawFormationDetails(crowded, under[2]), -1);
}

// Fifteen platoons: the first draw ends with the note, the second starts at Form 11 and reaches
// the end, and the third starts again at Form 1.
TEST_F(HqMenuTest, TheHqMenuContinuesTheCommandedListAtEachRedraw) {
  const int16_t company = Formation(0, 1, 2);
  for (int i = 0; i < 15; ++i) Formation(0, 0, 1, Hq(company));
  std::vector<std::string> first, second, third;
  Script();
  // Each check reads the lines the previous draw printed, then clears them so the next check sees
  // only its own redraw.
  Check([&] {
    first = CommandLines(Screen().Printed());
    Screen().ClearPrinted();
  });
  // Switching the company's control redraws the menu, and that redraw is what continues the list.
  Screen().ThenClickButton(kToComputer + company);
  Check([&] {
    second = CommandLines(Screen().Printed());
    Screen().ClearPrinted();
  });
  Screen().ThenClickButton(kToHuman + company);
  Check([&] { third = CommandLines(Screen().Printed()); });
  Screen().ThenKey(kEscape);
  HqMenu(company);
  ExpectRanToItsEnd();
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  ASSERT_FALSE(third.empty());
  EXPECT_EQ(first.back(), "(+ more not listed)\n");
  EXPECT_EQ(second.front(), "L - Form 11\n");
  EXPECT_EQ(third.front(), "B - Form 1\n");  // after the last part, from the start
}

// The cases share one layout, and each change is left in place, so their order matters: the
// platoon's own leader dies while its company's commander is already dead.
TEST_F(HqMenuTest, DetailsOfAPlatoonNameItsCompanyLeaderControlAndUnits) {
  const int16_t company = Formation(0, 1, 2);
  const int16_t platoon = Formation(0, 0, 3, Hq(company));
  const int16_t orphan = Formation(0, 0, 1);
  const int16_t battalion = Formation(0, 2, 1);
  const int16_t attached = Formation(0, 0, 1, Hq(battalion));
  // These settings give the texts the first case expects, such as "Reaction Turn: 12" and
  // "Computer Controlled", next to the orphan's "Human Controlled".
  gForm[platoon].holdTurn = 12;
  gForm[platoon].linkState = 11;
  gFormCon[platoon] = 1;
  gLeader[Hq(platoon)].rally = 9;
  gLeader[Hq(platoon)].rallyBonus = 2;
  gLeader[Hq(platoon)].armourCommand = 4;
  gUnit[Hq(platoon) + 2].status = STATUS_PINNED;
  struct Case {
    const char* what;
    std::function<void()> change;
    int16_t formation;
    std::vector<std::string> shown;
    std::vector<std::string> absent;
  };
  const Case cases[] = {
      {"a platoon",
       [] {},
       platoon,
       {"FORMATION B (Platoon)\n", "Form 1\n", "Computer Controlled\n\n", "Reaction Turn: 12\n\n", "Radio\n",
        "  7\n", "  4\n", "B2>  ", "F1 unit 2       ", "Pinned \n", "Commanded by A Company\n", "Form 0\n",
        "A0 F0 unit 0 \n"},
       {"<<LEADER IS DEAD!>>\n", "Commands:\n"}},
      {"its company's commander dead",
       [company] { gForm[company].commander = -1; },
       platoon,
       {"Commanded by A Company\n", "<<LEADER IS DEAD!>>\n"},
       {"A0 F0 unit 0 \n"}},
      {"its own leader dead",
       [platoon] { gForm[platoon].commander = -1; },
       platoon,
       {"<<Leader Dead!>>"},
       {"CHQ Link"}},
      {"no company", [] {}, orphan, {"FORMATION C (Platoon)\n", "Human Controlled\n\n"}, {"Commanded by"}},
      {"a company", [] {}, company, {"FORMATION A (Company HQ)\n", "Commands:\n", "B - Form 1\n"}, {"Commanded by"}},
      {"a battalion HQ commands its platoons", [] {}, battalion,
       {"FORMATION D (Battalion HQ)\n", "Commands:\n", "E - Form 4\n"}, {"(Platoon)", "Commanded by"}},
      {"a platoon under a battalion HQ", [] {}, attached, {"Commanded by D Company\n"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    Screen().ClearPrinted();
    // A single formation's details fit in one part, so the returned cut is -1.
    EXPECT_EQ(DrawFormationDetails(c.formation, -1), -1);
    for (const std::string& text : c.shown) EXPECT_TRUE(Printed(text)) << text;
    for (const std::string& text : c.absent) EXPECT_FALSE(PrintedContains(text)) << text;
  }
  // Neither -1 nor 400 as a formation makes the call fail; each returns -1.
  EXPECT_EQ(DrawFormationDetails(-1, -1), -1);
  EXPECT_EQ(DrawFormationDetails(400, -1), -1);
}

// Company A and B have core HQ units, C a support HQ; platoon D (core) and
// E (support) serve under A; company F has lost every unit.
class CrossAttachTest : public HqMenuTest {
 protected:
  void SetUp() override {
    HqMenuTest::SetUp();
    // A skipped base set-up leaves the layout unbuilt.
    if (IsSkipped()) return;
    Layout();
  }
  // Letters follow creation order: a_ is A (Form 0) through empty_ as F (Form 5). Tests that call
  // Fresh() must call this again.
  void Layout() {
    // Turn 0 keeps cross-attaching on offer (see the test on when it is offered).
    gScenario.turn = 0;
    a_ = Formation(0, 1, 2);
    b_ = Formation(0, 1, 2);
    c_ = Formation(0, 3, 2);
    core_ = Formation(0, 0, 2, Hq(a_));
    support_ = Formation(0, 0, 2, Hq(a_));
    gUnit[Hq(a_)].coreUnit = 1;
    gUnit[Hq(b_)].coreUnit = 1;
    gUnit[Hq(core_)].coreUnit = 1;
    gUnit[Hq(core_) + 1].coreUnit = 1;
    gUnit[Hq(support_) + 1].auxiliary = 1;
    // Made with no units, F has no HQ unit, so it is never offered as a superior.
    empty_ = Formation(0, 1, 0);
  }
  int16_t a_ = -1, b_ = -1, c_ = -1, core_ = -1, support_ = -1, empty_ = -1;
};

TEST_F(CrossAttachTest, ACompanyAssignedFromTheStructureScreenCommandsThePlatoon) {
  std::string heading;
  bool coreChosen = false, offered = false, bOffered = false, cOffered = false, aOffered = true;
  int32_t firstAfter = -1;
  // The HQ menu of platoon D opens the structure of its company, A, with D chosen.
  Script().ThenClickButton(kCompanyDetails);
  Check([&] {
    heading = PrintedContains("STRUCTURE OF A COMPANY") ? "A" : "?";
    coreChosen = StateOf(EntryWithCaption(" D Platoon - Form 3")) == kButtonPressed;
    offered = HasButton(kPageAction);
  });
  // The action button opens the list of companies D may go under.
  Screen().ThenClickButton(kPageAction);
  Check([&] {
    bOffered = EntryWithCaption(" B Co - Form 1") >= 0;
    cOffered = EntryWithCaption(" C Co - Form 2") >= 0;
    aOffered = EntryWithCaption(" A Co - Form 0") >= 0;
  });
  ClickEntry(" B Co - Form 1");
  Check([] {});
  // With B chosen, the action button assigns D to B and returns to the structure screen.
  Screen().ThenClickButton(kPageAction);
  Idle(6);
  // Back on the structure screen, which chose its first platoon again: E,
  // the one still under A.
  Check([&] { firstAfter = StateOf(EntryWithCaption(" E Platoon - Form 4")); });
  Screen().ThenClickButton(kPageExit);
  Check([] {});
  Screen().ThenKey(kEscape);
  EXPECT_EQ(HqMenu(core_), core_);
  ExpectRanToItsEnd();
  EXPECT_EQ(heading, "A");
  EXPECT_TRUE(coreChosen);
  EXPECT_TRUE(offered);
  // A core platoon goes only under a core company, never its own.
  EXPECT_TRUE(bOffered);
  EXPECT_FALSE(cOffered);
  EXPECT_FALSE(aOffered);
  EXPECT_EQ(gForm[core_].superiorHq, Hq(b_));
  // Only the platoon's superiorHq moves; its HQ unit still names the platoon as its formation.
  EXPECT_EQ(ByValue(gUnit[Hq(core_)].formation), core_);  // its units stay where they were
  EXPECT_TRUE(PrintedContains("D Platoon Assigned To B Company"));
  EXPECT_EQ(firstAfter, kButtonPressed);
}

TEST_F(CrossAttachTest, CancelEscapeAndAssignReturnWhatTheStructureScreenNeeds) {
  struct Case {
    const char* what;
    int16_t platoon;
    std::vector<int> steps;  // buttons; kEscape as a key
    uint8_t result;
    int16_t superior;        // -1: unchanged
    std::vector<std::string> offered, refused;
  };
  // Result 1 only for CANCEL; Escape and an assignment return 0. B is listed first and C second,
  // so kListEntry + 1 picks C, and the support platoon's superiorHq becomes Hq(c_).
  const Case cases[] = {
      {"cancel", core_, {kPageExit}, 1, -1, {" B Co"}, {" C Co", " A Co"}},
      {"escape", core_, {kEscape}, 0, -1, {}, {}},
      // A company without an HQ unit has none for superiorHq to name.
      {"a support platoon to any other HQ", support_, {kListEntry + 1, kPageAction}, 0, Hq(c_),
       {" B Co", " C Co"}, {" A Co", " F Co"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Screen().Reset();
    // Each case starts with its platoon under A, so one case's assignment cannot leak into the
    // next.
    gForm[c.platoon].superiorHq = Hq(a_);
    std::vector<bool> offered, refused;
    Script();
    Check([&] {
      for (const auto& t : c.offered) offered.push_back(EntryWithCaption(t) >= 0);
      for (const auto& t : c.refused) refused.push_back(EntryWithCaption(t) >= 0);
    });
    for (int step : c.steps) {
      // A few idle frames separate the steps, so each click or key lands on a drawn screen.
      Idle(3);
      if (step == kEscape)
        Screen().ThenKey(kEscape);
      else
        Screen().ThenClickButton(step);
    }
    EXPECT_EQ(CrossAttachScreen(c.platoon, Hq(c.platoon), a_, 0), c.result);
    ExpectRanToItsEnd();
    EXPECT_EQ(gForm[c.platoon].superiorHq, c.superior < 0 ? Hq(a_) : c.superior);
    for (bool o : offered) EXPECT_TRUE(o);
    for (bool r : refused) EXPECT_FALSE(r);
  }
  // The support case left E under C; this puts it back under A for the check that follows.
  gForm[support_].superiorHq = Hq(a_);

  // After CANCEL the structure screen keeps its chosen platoon.
  Screen().Reset();
  int32_t kept = -1;
  Script();
  // E is chosen before the action page is opened and then left with CANCEL.
  ClickEntry(" E Platoon - Form 4");
  Check([] {});
  Screen().ThenClickButton(kPageAction);
  Idle(3);
  Screen().ThenClickButton(kPageExit);
  Check([&] { kept = StateOf(EntryWithCaption(" E Platoon - Form 4")); });
  Screen().ThenKey(kEscape);
  CompanyStructureScreen(support_, 0);
  ExpectRanToItsEnd();
  EXPECT_EQ(kept, kButtonPressed);
  EXPECT_EQ(gForm[support_].superiorHq, Hq(a_));
}

TEST_F(CrossAttachTest, ThePlatoonsCommanderLineKeepsTheInkOfItsLine) {
  // Ink of the glyphs printed in a box of the whole screen: the count of
  // pixels of each of the two inks.
  auto inks = [this](int x0, int y0, int* eleven, int* fourteen) {
    *eleven = *fourteen = 0;
    for (int y = y0; y < y0 + 10; ++y)
      for (int x = x0; x < x0 + 120; ++x) {
        const int c = Screen().PixelAt(gPaneRect[5][0] + x, gPaneRect[5][1] + y);
        *eleven += c == 11;
        *fourteen += c == 14;
      }
  };
  int platoon11 = 0, platoon14 = 0, company11 = 0, company14 = 0;
  Script();
  Check([&] {
    // The first box covers the platoon's commander line, the second the chosen company's.
    inks(250, 55, &platoon11, &platoon14);
    inks(270, 170, &company11, &company14);
  });
  Screen().ThenKey(kEscape);
  CrossAttachScreen(core_, Hq(core_), a_, 0);
  ExpectRanToItsEnd();
  EXPECT_GT(platoon11, 0);
  EXPECT_EQ(platoon14, 0) << "the platoon's commander in the ink of its name line";
  EXPECT_GT(company14, 0) << "the chosen company's commander stands out";
}

TEST_F(CrossAttachTest, APlatoonThatNoCompanyCommandsShowsItselfAsItsCompany) {
  // With no superior, the structure screen shows the platoon itself in the company's place and
  // prints no "STRUCTURE OF" heading.
  gForm[support_].superiorHq = -1;
  Script().ThenKey(kEscape);
  CompanyStructureScreen(support_, 0);
  ExpectRanToItsEnd();
  EXPECT_TRUE(Printed("Company Name : Form 4\n"));
  EXPECT_TRUE(Printed("E1x>"));
  EXPECT_FALSE(PrintedContains("STRUCTURE OF"));
}

TEST_F(CrossAttachTest, CrossAttachingIsOfferedOnlyBeforeTheFirstTurnOrInTheEditor) {
  struct Case {
    uint8_t turn, editor;
    bool offered;
  };
  // Offered at turn 0, or in the editor at any turn; at turn 3 outside the editor, not offered.
  for (const Case c : {Case{0, 0, true}, Case{3, 0, false}, Case{3, 1, true}}) {
    SCOPED_TRACE(testing::Message() << "turn " << int(c.turn) << " editor " << int(c.editor));
    Screen().Reset();
    gScenario.turn = c.turn;
    gEditorMode = c.editor;
    // Starting at the opposite value makes a check that never ran fail the test.
    bool offered = !c.offered;
    Script();
    Check([&] { offered = HasButton(kPageAction); });
    Screen().ThenKey(kEscape);
    CompanyStructureScreen(a_, 0);
    ExpectRanToItsEnd();
    EXPECT_EQ(offered, c.offered);
  }
}

TEST_F(CrossAttachTest, APlatoonListThatIsCutPagesOnAndStartsAgainAfterTheLast) {
  // Eighteen platoon buttons fit on a page of this company.
  struct Case {
    int platoons;
    int chosenAfterNext;  // index of the platoon chosen on the next page
    bool cutAfterNext;
  };
  // With 20 platoons the next page starts at platoon 18 and has no page after it. With 18 the next
  // page starts again at platoon 0 and still offers a next page.
  for (const Case c : {Case{20, 18, false}, Case{18, 0, true}}) {
    SCOPED_TRACE(c.platoons);
    Fresh();
    Layout();
    std::vector<int16_t> platoons;
    for (int i = 0; i < c.platoons; ++i) platoons.push_back(Formation(0, 0, 1, Hq(b_)));
    // Returns the first of 30 entry ids whose state is positive and has kButtonPressed set, or -1;
    // the positive test leaves out states that are not positive.
    auto chosen = [] {
      for (int id = kListEntry; id < kListEntry + 30; ++id)
        if (StateOf(id) > 0 && (StateOf(id) & kButtonPressed)) return id;
      return -1;
    };
    // Starts opposite to the expected value, so a check that never ran fails.
    bool firstCut = false, nextCut = !c.cutAfterNext;
    int chosenFirst = -1, chosenNext = -1, chosenBack = -1;
    Script();
    Check([&] {
      firstCut = HasButton(kFirstPage) && HasButton(kNextPage);
      chosenFirst = EntryWithCaption(" " + std::string(FormationLetter(platoons[0])) + " Platoon");
      chosenFirst = chosenFirst == chosen() ? 0 : -1;
    });
    Screen().ThenClickButton(kNextPage);
    Check([&] {
      nextCut = HasButton(kNextPage);
      const std::string letter = FormationLetter(platoons[c.chosenAfterNext]);
      chosenNext = EntryWithCaption(" " + letter + " Platoon") == chosen() ? c.chosenAfterNext : -1;
    });
    // When the pages wrap, FIRST PAGE chooses the first entry; otherwise the second entry is
    // clicked and becomes the chosen one.
    if (c.cutAfterNext) {
      Screen().ThenClickButton(kFirstPage);
    } else {
      Screen().ThenClickButton(kListEntry + 1);
    }
    Check([&] { chosenBack = chosen(); });
    Screen().ThenKey(kEscape);
    CompanyStructureScreen(b_, 0);
    ExpectRanToItsEnd();
    EXPECT_TRUE(firstCut);
    EXPECT_EQ(chosenFirst, 0);
    EXPECT_EQ(chosenNext, c.chosenAfterNext);
    EXPECT_EQ(nextCut, c.cutAfterNext);
    EXPECT_EQ(chosenBack, c.cutAfterNext ? kListEntry : kListEntry + 1);
  }
}

TEST_F(CrossAttachTest, PicturesOfTheStructureAndCrossAttachScreens) {
  // D's second unit is destroyed, so the pictures include a destroyed unit.
  gUnit[Hq(core_) + 1].status = STATUS_DESTROYED;
  for (const auto& size : {std::pair{640, 480}, std::pair{1024, 768}}) {
    const std::string suffix = std::to_string(size.first) + "x" + std::to_string(size.second) + ".png";
    Screen().Reset();
    UseScreen(size.first, size.second);
    std::string structure, attach;
    Script();
    // SaveFrame's returned path must be non-empty for the picture to count as saved.
    Check([&] { structure = Screen().SaveFrame("company_structure_" + suffix).string(); });
    Screen().ThenClickButton(kPageAction);
    Check([&] { attach = Screen().SaveFrame("cross_attach_" + suffix).string(); });
    Screen().ThenKey(kEscape);
    Idle(3);
    Screen().ThenKey(kEscape);
    CompanyStructureScreen(core_, 0);
    ExpectRanToItsEnd();
    EXPECT_FALSE(structure.empty());
    EXPECT_FALSE(attach.empty());
  }
  // The default screen size is restored for the tests that follow.
  UseScreen(640, 480);
}

}  // namespace
}  // namespace hqtest
