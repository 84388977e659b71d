/*
 * Drives the encyclopaedia list screen through scripted input and checks what each drawing of it
 * printed. Each test writes an order-of-battle file for a nation, queues its clicks, keys and
 * calls on the harness, and only then runs EncyclopaediaScreen or EncyclopaediaSortScreen, which
 * consume that queue while they loop. Pages then splits the recorded texts into drawings at each
 * "ENCYCLOPAEDIA" title. This lets one test follow the list across NEXT, PREVIOUS, sort, filter
 * and nation changes. Afterwards the tests check that the screen puts back the globals it
 * borrowed, such as side 0's nation, the loaded file, the font and the preview positions.
 */
#include "screens/encyclopaedia.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "formats/font.h"
#include "runtime/resources.h"
#include "tests/encyclopaedia/encyclopaedia_fixture.h"
#include "ui/text.h"
#include "ui/toolkit.h"

namespace {

using encyctest::EncyclopaediaTest;
using encyctest::kGermany;
using encyctest::kRussia;
using encyctest::TypeSpec;

// These are the button ids the scripts click. kFirstRow is the list's first row, so kFirstRow + 1
// is the second row, which lists entry 2 here.
constexpr int kNation = 55, kFirstRow = 102, kExit = 199, kNext = 201, kPrevious = 202, kSort = 204;
// These are ids on the sort screen. Choosing kSortClass, kSortType or kSortDate changes the order,
// and the list is redrawn once the sort screen is escaped. kCurrentDate toggles the date filter.
// kSetDefaults puts back entry order with no filter and closes the sort screen itself.
constexpr int kSortClass = 2, kSortType = 3, kSortDate = 4, kCurrentDate = 51, kSetDefaults = 100;

class EncyclopaediaScreenTest : public EncyclopaediaTest {
 protected:
  // One drawing of the list: the names of its rows in order, and whether
  // NEXT and PREVIOUS were offered.
  struct Page {
    std::vector<std::string> rows;
    bool next = false, previous = false;
  };
  // Every drawing of the encyclopaedia, in order; a drawing starts with its
  // title. Rows are the texts that are names of `names`.
  std::vector<Page> Pages(const std::set<std::string>& names) const {
    // This starts empty, so any text printed before the first title belongs to no drawing and is
    // ignored.
    std::vector<Page> pages;
    for (const auto& p : harness.Printed()) {
      if (p.text == "ENCYCLOPAEDIA") {
        pages.emplace_back();
      } else if (!pages.empty()) {
        // Only texts named in `names` count, so headers, buttons and the page preview never show
        // up as rows.
        if (names.count(p.text)) pages.back().rows.push_back(p.text);
        // The flags record whether the label was printed anywhere in that drawing, not where it
        // was printed.
        if (p.text == "NEXT") pages.back().next = true;
        if (p.text == "PREVIOUS") pages.back().previous = true;
      }
    }
    return pages;
  }
  static std::string Numbered(const char* prefix, int n) {
    char name[16];
    // Two digits keep the names a fixed length, for example ("T", 7) gives "T07" and ("T", 70)
    // gives "T70".
    std::snprintf(name, sizeof name, "%s%02d", prefix, n);
    return name;
  }
  // A file of `count` types of the nation named prefix01, prefix02, ...
  void WriteNumberedTypes(int nation, const char* prefix, int count, std::set<std::string>* names) const {
    OobImage image;
    for (int e = 1; e <= count; ++e) {
      const std::string name = Numbered(prefix, e);
      // The picture number equals the entry, which lets the hover test expect picture 2 for the
      // second row.
      Put(image, e, TypeSpec{.name = name, .unitClass = 12, .nation = nation, .picture = e});
      if (names) names->insert(name);
    }
    // The file title is the prefix plus " forces", so the first test can find "T forces" among the
    // printed texts.
    WriteOob(nation, image, std::string(prefix) + " forces");
  }
  // The pause comes first, so each click reaches the screen on a later poll rather than in the
  // same step as the one before.
  screentest::ScreenHarness& Press(int id) { return Pause().ThenClickButton(id); }
};

TEST_F(EncyclopaediaScreenTest, NextAndPreviousPageThroughSeventyTypes) {
  std::set<std::string> names;
  WriteNumberedTypes(kGermany, "T", 70, &names);
  Press(kNext);
  Press(kNext);
  Press(kPrevious);
  Press(kPrevious);
  Press(kExit);
  EncyclopaediaScreen();
  ExpectRanToItsEnd();

  // With 70 types and 29 rows per page, NEXT moves from 1–29 to 30–58. A second NEXT would pass
  // the end, so the page is held full at 70-29+1 = 42, giving 42–70. PREVIOUS then gives 13–41,
  // and the next PREVIOUS stops at 1–29 because 13-29 would fall below the first entry.
  const struct {
    int first, last;
    bool next, previous;
  } expected[] = {{1, 29, true, false}, {30, 58, true, true}, {42, 70, false, true}, {13, 41, true, true},
                  {1, 29, true, false}};
  const std::vector<Page> pages = Pages(names);
  // There are five drawings: the opening one and one after each NEXT or PREVIOUS. EXIT draws none.
  ASSERT_EQ(pages.size(), 5u);
  for (size_t i = 0; i < pages.size(); ++i) {
    SCOPED_TRACE(i);
    const Page& p = pages[i];
    ASSERT_EQ(p.rows.size(), 29u);
    EXPECT_EQ(p.rows.front(), Numbered("T", expected[i].first));
    EXPECT_EQ(p.rows.back(), Numbered("T", expected[i].last));
    EXPECT_EQ(p.next, expected[i].next);
    EXPECT_EQ(p.previous, expected[i].previous);
  }
  EXPECT_TRUE(PrintedExactly("Germany"));
  EXPECT_TRUE(PrintedExactly("T forces"));
  EXPECT_EQ(gActiveMenus, nullptr);
}

TEST_F(EncyclopaediaScreenTest, TheSortSelectionOrdersTheList) {
  OobImage image;
  const TypeSpec types[] = {
      {.name = "Truck", .unitClass = 26, .fromMonth = 1, .fromYear = 70},
      {.name = "Rifles", .unitClass = 1, .fromMonth = 7, .fromYear = 60},
      {.name = "TankB", .unitClass = 13, .fromMonth = 3, .fromYear = 60},
      {.name = "Carrier", .unitClass = 23, .fromMonth = 3, .fromYear = 60},
      {.name = "TankA", .unitClass = 12, .fromMonth = 1, .fromYear = 61},
      {.name = "Gun", .unitClass = 5, .fromMonth = 5, .fromYear = 65},
      {.name = "Oddity", .unitClass = 216, .fromMonth = 1, .fromYear = 62},  // no unit category
      {.name = "TankC", .unitClass = 12, .fromMonth = 1, .fromYear = 75},
      // Not listed at all: another nation's, in service before 1940, or
      // still listed after 2100.
      {.name = "Foreign", .nation = kRussia},
      {.name = "Ancient", .fromYear = 39},
      {.name = "Future", .toYear = 201},
  };
  std::set<std::string> names;
  int e = 1;
  for (const TypeSpec& t : types) {
    Put(image, e++, t);
    names.insert(t.name);
  }
  WriteOob(kGermany, image);
  // Each round opens the sort screen, picks an order and escapes back, so every choice adds
  // exactly one list drawing.
  for (int id : {kSortClass, kSortType, kSortDate}) {
    Press(kSort);
    Press(id);
    Press(kEscapeId);
  }
  Press(kSort);
  Press(kSetDefaults);  // leaves at once
  Press(kExit);
  EncyclopaediaScreen();
  ExpectRanToItsEnd();

  using Rows = std::vector<std::string>;
  const Rows byEntry = {"Truck", "Rifles", "TankB", "Carrier", "TankA", "Gun", "Oddity", "TankC"};
  // Class order sorts by class number and keeps entry order on ties, as with TankA before TankC at
  // class 12. Date order sorts by year, then month, so TankB and Carrier (both 3/60) come before
  // Rifles (7/60). Foreign, Ancient and Future never appear in any drawing.
  const Rows expected[] = {
      byEntry,
      {"Rifles", "Gun", "TankA", "TankC", "TankB", "Carrier", "Truck", "Oddity"},
      // Tanks, carriers, guns, infantry, transport; no category, no place.
      {"TankA", "TankC", "TankB", "Carrier", "Gun", "Rifles", "Truck"},
      {"TankB", "Carrier", "Rifles", "TankA", "Oddity", "Gun", "Truck", "TankC"},
      byEntry,
  };
  const std::vector<Page> pages = Pages(names);
  ASSERT_EQ(pages.size(), 5u);
  for (size_t i = 0; i < pages.size(); ++i) EXPECT_EQ(pages[i].rows, expected[i]) << "drawing " << i;
  EXPECT_TRUE(PrintedExactly("SORT ON UNIT CLASS"));
  EXPECT_TRUE(PrintedExactly("SORT ON UNIT TYPE"));
  EXPECT_TRUE(PrintedExactly("SORT ON UNIT AVAILABILITY DATE"));
  // These globals hold the choice between openings. kSetDefaults has just put both back to 0.
  EXPECT_EQ(gEncSortType, 0);
  EXPECT_EQ(gEncDateFilter, 0);

  // EXIT keeps the choice for the next opening.
  ResetHarness();
  Press(kSort);
  Press(kSortDate);
  Press(kEscapeId);
  Press(kExit);
  EncyclopaediaScreen();
  ExpectRanToItsEnd();
  // The date order is stored as 3, and it survives EXIT into the next opening.
  EXPECT_EQ(gEncSortType, 3);
}

TEST_F(EncyclopaediaScreenTest, TheDateFilterKeepsTypesInServiceAtTheBattleDate) {
  OobImage image;
  // With the scenario at 6/1985, Retired (in service to 12/84) drops out, while Serving (to 12/90)
  // stays.
  Put(image, 1, TypeSpec{.name = "Retired", .fromMonth = 1, .fromYear = 80, .toMonth = 12, .toYear = 84});
  Put(image, 2, TypeSpec{.name = "Serving", .fromMonth = 1, .fromYear = 80, .toMonth = 12, .toYear = 90});
  WriteOob(kGermany, image);
  std::string help;
  Press(kSort);
  Press(kCurrentDate);
  // This call runs while the sort screen is still open, so it reads that screen's help text for
  // the filter button.
  Pause().ThenCall([&] { help = HelpTextOf(kCurrentDate); });
  Press(kEscapeId);
  Press(kExit);
  EncyclopaediaScreen();
  ExpectRanToItsEnd();
  const std::vector<Page> pages = Pages({"Retired", "Serving"});
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].rows, (std::vector<std::string>{"Retired", "Serving"}));
  EXPECT_EQ(pages[1].rows, (std::vector<std::string>{"Serving"}));
  EXPECT_TRUE(PrintedExactly("SHOW ALL UNITS"));
  EXPECT_TRUE(PrintedExactly("SHOW ONLY CURRENTLY AVAILABLE UNITS (6/1985)"));
  EXPECT_EQ(help, "Show ONLY units available at this scenario date (6/1985)");
  EXPECT_EQ(gEncDateFilter, 1);

  // After 1999 the line and the help show the full year.
  ResetHarness();
  // The scenario year counts from 1900, so 105 is shown as 2005.
  gScenario.year = 105;
  // Escape (27) leaves the sort screen, which is called here on its own.
  Pause().ThenCall([&] { help = HelpTextOf(kCurrentDate); }).ThenKey(27);
  EncyclopaediaSortScreen();
  EXPECT_TRUE(PrintedExactly("SHOW ONLY CURRENTLY AVAILABLE UNITS (6/2005)"));
  EXPECT_EQ(help, "Show ONLY units available at this scenario date (6/2005)");
  EXPECT_EQ(gActiveMenus, nullptr);
}

TEST_F(EncyclopaediaScreenTest, AnotherNationIsBrowsedAndSideZerosNationAndFileComeBack) {
  std::set<std::string> names;
  WriteNumberedTypes(kGermany, "G", 3, &names);
  WriteNumberedTypes(kRussia, "R", 4, &names);
  // The picker stands in for the nation screen. It writes Russia into the side's slot, as the real
  // screen would, and the encyclopaedia then loads that nation's file.
  gPickNationScreen = [](int16_t side) -> uint16_t {
    gScenario.nation[side] = kRussia;
    return kRussia;
  };
  int loadedWhileShown = -1;
  gTextLeft = 7;
  Press(kNation);
  // This runs while the Russian list is still shown, to prove the buffer really held Russia's file
  // and not just its name.
  Pause().ThenCall([&] { loadedWhileShown = gOobBufferNation; });
  Press(kExit);
  EncyclopaediaScreen();
  ExpectRanToItsEnd();
  const std::vector<Page> pages = Pages(names);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].rows, (std::vector<std::string>{"G01", "G02", "G03"}));
  EXPECT_EQ(pages[1].rows, (std::vector<std::string>{"R01", "R02", "R03", "R04"}));
  EXPECT_TRUE(PrintedExactly("Russia"));
  EXPECT_EQ(loadedWhileShown, kRussia);

  EXPECT_EQ(gScenario.nation[0], kGermany);
  EXPECT_EQ(gOobBufferNation, kGermany);
  // Entry 1 of the buffer reads "G01" again, so Germany's file was reloaded rather than only the
  // nation number being reset.
  EXPECT_EQ(OobName({gOobBuffer, kOobFileSize}, kOobUnitName, 1), "G01");
  // The previews are back to the other screens' places.
  EXPECT_EQ(gEncyclopaediaMode, 0);
  EXPECT_EQ(gHoverShowsPicture, 0);
  EXPECT_EQ(gHoverShowsPage, 0);
  EXPECT_EQ(gPortraitBoxX, 240);
  EXPECT_EQ(gPortraitBoxY, 40);
  EXPECT_EQ(gHoverPageX, 250);
  EXPECT_EQ(gHoverPageY, 180);
  EXPECT_EQ(gTextLeft, 7);

  // With no picker installed the flag changes nothing.
  ResetHarness();
  gPickNationScreen = nullptr;
  Press(kNation);
  Press(kExit);
  EncyclopaediaScreen();
  ExpectRanToItsEnd();
  for (const Page& p : Pages(names)) EXPECT_EQ(p.rows, (std::vector<std::string>{"G01", "G02", "G03"}));
}

// Opened from side 1's purchase it shows side 1's nation first; whoever
// opened it gets his font back, so the screen below does not go on in the
// encyclopaedia's large one.
TEST_F(EncyclopaediaScreenTest, TheNationAskedForComesFirstAndTheFontComesBack) {
  std::set<std::string> names;
  WriteNumberedTypes(kGermany, "G", 3, &names);
  WriteNumberedTypes(kRussia, "R", 4, &names);
  gScenario.nation[0] = kGermany;
  gScenario.nation[1] = kRussia;
  // The screen below draws in a font of its own, none of those the
  // encyclopaedia uses.
  std::vector<FontGlyph> glyphs(kFontGlyphCount);
  for (FontGlyph& g : glyphs) {
    g.width = 4;
    // Each glyph holds 4 × 12 zero pixels, matching the width of 4 and the font height of 12
    // passed to EncodeFont.
    g.values.assign(4 * 12, 0);
  }
  const std::vector<uint8_t> below = EncodeFont(12, 0, glyphs);
  struct Case {
    int asked;
    std::vector<std::string> rows;
  } const cases[] = {
      {-1, {"G01", "G02", "G03"}},
      {kRussia, {"R01", "R02", "R03", "R04"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    ResetHarness();
    SetFont(below.data());
    Press(kExit);
    // An asked nation of -1 falls back to side 0's nation (Germany). Asking for Russia shows
    // Russia's file without changing side 0's nation.
    EncyclopaediaScreen(c.asked);
    ExpectRanToItsEnd();
    const std::vector<Page> pages = Pages(names);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].rows, c.rows);
    // The check compares pointers, so it requires that exact buffer back, not an equal font.
    EXPECT_EQ(gFont, below.data()) << "the font of the screen below";
    EXPECT_EQ(gScenario.nation[0], kGermany);
  }
}

TEST_F(EncyclopaediaScreenTest, AHoveredRowPreviewsItsTypeAndAClickOpensItsInformation) {
  std::set<std::string> names;
  WriteNumberedTypes(kGermany, "T", 3, &names);
  // With id numbers on, the row's help text gains its entry number, giving "T02 2".
  gShowIdNumbers = 1;
  int picture = -1, type = -1;
  std::string help;
  Pause().ThenMoveToButton(kFirstRow + 1);
  Pause().ThenCall([&] {
    picture = gHoverPicture[101];
    type = gHoverUnitType[101];
    help = HelpTextOf(kFirstRow + 1);
  });
  Press(kFirstRow + 1);
  Pause().ThenKey('q');  // ends the information screen
  Press(kExit);
  EncyclopaediaScreen();
  ExpectRanToItsEnd();
  EXPECT_EQ(picture, 2);
  EXPECT_EQ(type, 2);
  EXPECT_EQ(help, "T02 2");
  // The opening shows the first row's page; the hover the second's, at the
  // page origin.
  bool opening = false, hovered = false;
  for (const auto& p : harness.Printed()) {
    // The page preview of both the opening row and the hovered row is drawn at (55, 71).
    opening = opening || (p.text == "T01     \n" && p.x == 55 && p.y == 71);
    hovered = hovered || (p.text == "T02     \n" && p.x == 55 && p.y == 71);
  }
  EXPECT_TRUE(opening);
  EXPECT_TRUE(hovered);
  EXPECT_TRUE(PrintedExactly("T02 \n")) << "the information screen of the clicked row";
  EXPECT_TRUE(PrintedExactly("(Click on this screen or press any key to exit)\n"));
  EXPECT_EQ(gTextFixedWidth, 0);
}

TEST_F(EncyclopaediaScreenTest, SampleForcePicturesAtBothSizes) {
  UseSampleForces();
  gScenario.nation[0] = kRussia;
  for (const char* size : {"640", "1024"}) {
    // The 1024 pass starts from a fresh harness and switches to the large screen before the screen
    // runs.
    if (std::string(size) == "1024") {
      ResetHarness();
      UseLargeScreen();
    }
    Pause().ThenMoveToButton(kFirstRow + 3);
    Press(kExit);
    EncyclopaediaScreen();
    ExpectRanToItsEnd();
    EXPECT_TRUE(PrintedExactly("Russia"));
    EXPECT_FALSE(harness.SaveFrame(std::string("encyclopaedia_") + size + ".png").empty());

    ResetHarness();
    if (std::string(size) == "1024") UseLargeScreen();
    Pause().ThenKey(27);
    EncyclopaediaSortScreen();
    EXPECT_TRUE(PrintedExactly("Encyclopaedia Sort Selection"));
    EXPECT_FALSE(harness.SaveFrame(std::string("encyclopaedia_sort_") + size + ".png").empty());
  }
}

TEST_F(EncyclopaediaScreenTest, TheTypeSortDropsTypesOfNoCategory) {
  OobImage image;
  Put(image, 1, TypeSpec{.name = "Odd", .unitClass = 216});
  Put(image, 2, TypeSpec{.name = "Rifles", .unitClass = 1});
  Put(image, 3, TypeSpec{.name = "Tank", .unitClass = 12});
  WriteOob(kGermany, image);
  ASSERT_NE(LoadOobFile(kGermany), nullptr);
  int16_t list[4] = {1, 2, 3, -1};
  // SortOobByType returns 2 because Odd (class 216) has no category and is removed. Tank then
  // comes before Rifles, and the -1 end mark moves up to the third slot.
  EXPECT_EQ(SortOobByType(list, 3), 2);
  EXPECT_EQ(list[0], 3);
  EXPECT_EQ(list[1], 2);
  EXPECT_EQ(list[2], -1);
  EXPECT_EQ(FilterOobByDate(list, 0), 0);
}

}  // namespace
