#include "screens/encyclopaedia_pages.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/encyclopaedia/encyclopaedia_fixture.h"
#include "ui/toolkit.h"
#include "world/unit_creation.h"

namespace {

using encyctest::EncyclopaediaTest;
using encyctest::kGermany;
using encyctest::TypeSpec;

class UnitPageTest : public EncyclopaediaTest {
 protected:
  void SetUp() override {
    EncyclopaediaTest::SetUp();
    OobImage image;
    PutWeapon(image, 1, {.name = "Gun 105"});
    PutWeapon(image, 2, {.name = "Bombs"});
    const TypeSpec types[] = {
        {.name = "Swimmer", .unitClass = 33, .speed = 30, .swim = 6},
        {.name = "Walker", .unitClass = 12, .weapons = {1}, .rounds = {40, 12}, .sabot = 7, .heat = 5,
         .speed = 30, .fireControl = 120, .vision = 39, .ew = 1, .cost = 100, .fromMonth = 5, .fromYear = 85,
         .toMonth = 6, .toYear = 110},
        {.name = "Plain", .unitClass = 12, .fireControl = 99, .vision = 45, .ew = 15, .fromMonth = 1,
         .fromYear = 0, .toMonth = 12, .toYear = 50},
        {.name = "Rifles", .unitClass = 1, .vision = 60, .ew = 1, .fromMonth = 0},
        {.name = "Fighter", .unitClass = 44, .weapons = {2, 1}, .rounds = {2, 4, 150, 0}, .speed = 90},
        {.name = "Bomber", .unitClass = 62, .weapons = {2}, .rounds = {3, 8}},
    };
    int e = 1;
    for (const TypeSpec& t : types) Put(image, e++, t);
    WriteOob(kGermany, image);
    ASSERT_NE(LoadOobFile(kGermany), nullptr);
    gHoverPageX = 0;
    gHoverPageY = 0;
    gCurrentPane = 5;
  }
  void Draw(int entry, bool full, int side = -1) {
    harness.ClearPrinted();
    inked_.clear();
    gEncyclopaediaMode = full ? 1 : 0;
    EncyclopaediaUnitPage(static_cast<int16_t>(entry), static_cast<int16_t>(side), 0);
    gEncyclopaediaMode = 0;
  }
  // Row of the first draw of that text; -1 when not drawn.
  int RowOf(const std::string& text) const {
    for (const auto& p : harness.Printed())
      if (p.text == text) return p.y;
    return -1;
  }
};

TEST_F(UnitPageTest, FullPageLinesByValue) {
  Draw(1, true);  // amphibious
  EXPECT_TRUE(PrintedExactly("      : Amphibious"));
  EXPECT_TRUE(PrintedExactly("  30:  "));
  EXPECT_TRUE(PrintedExactly("     6\n"));

  Draw(2, true);
  EXPECT_FALSE(PrintedExactly("      : Amphibious"));
  EXPECT_TRUE(PrintedExactly("  30\n"));
  EXPECT_EQ(InkOf("AA Radar F/C"), 14);
  EXPECT_TRUE(PrintedExactly(" 120 \n"));
  EXPECT_TRUE(PrintedExactly("Vision"));
  EXPECT_TRUE(PrintedExactly("Available May 1985 to June 2010"));
  EXPECT_EQ(InkOf("Available May 1985 to June 2010"), 242);
  // The weapon row: HE and AP rounds, and the first weapon's sabot and HEAT.
  EXPECT_TRUE(PrintedExactly("Gun 105 "));
  EXPECT_TRUE(PrintedExactly(" 40 "));
  EXPECT_TRUE(PrintedExactly(" 12"));
  EXPECT_TRUE(PrintedExactly(" 7"));
  EXPECT_TRUE(PrintedExactly(" 5 \n"));
  EXPECT_EQ(CountPrinted("  -  \n"), 3);
  EXPECT_TRUE(PrintedExactly(" 100 \n\n")) << "the file's cost";
  EXPECT_FALSE(PrintedExactly("ARENA Shots 1\n")) << "no electronic line in the full page";

  Draw(3, true);
  EXPECT_TRUE(PrintedExactly("Fire Control "));
  EXPECT_FALSE(PrintedExactly("AA Radar F/C"));
  EXPECT_EQ(InkOf("TI/GSR"), 14);
  EXPECT_TRUE(PrintedExactly("Available Jan 1910 to Dec 1950"));

  Draw(4, true);  // month 0: no availability line
  EXPECT_EQ(InkOf("TI/GSR"), 13);
  EXPECT_FALSE(harness.PrintedContains("Available"));

  // A side's purchase price in place of the file's cost.
  Draw(2, true, 0);
  char price[32];
  std::snprintf(price, sizeof price, " %3d \n\n", PurchaseCost(100, 0, 0, 0));
  EXPECT_TRUE(PrintedExactly(price));
}

TEST_F(UnitPageTest, CompactPageElectronicLineAndAircraft) {
  Draw(2, false);  // a tank's one-shot active protection
  EXPECT_TRUE(PrintedExactly("ARENA Shots 1\n"));
  EXPECT_EQ(InkOf("ARENA Shots 1\n"), 14);
  EXPECT_EQ(InkOf("                    HE   AP  SABOT HEAT\n\n"), 241);
  Draw(4, false);  // on foot the same value is a rating
  EXPECT_FALSE(PrintedExactly("ARENA Shots 1\n"));
  EXPECT_TRUE(PrintedExactly("EW  1\n"));
  // Satellite fire control means nothing to a tank: no electronic line, and
  // the cost still starts a line of its own.
  Draw(3, false);
  EXPECT_FALSE(harness.PrintedContains("GPS"));
  EXPECT_FALSE(harness.PrintedContains("EW"));
  EXPECT_GT(RowOf("Cost "), RowOf("TI/GSR"));

  // A fighter-bomber's compact page is the aircraft page: bombs as a count,
  // rounds as ammunition.
  Draw(5, false);
  bool name = false;
  for (const auto& p : harness.Printed()) name = name || (p.text == "Fighter     \n" && p.x == 10 && p.y == 18);
  EXPECT_TRUE(name);
  EXPECT_TRUE(PrintedExactly("Bombs "));
  EXPECT_TRUE(PrintedExactly("x 4 "));
  EXPECT_TRUE(PrintedExactly("ammo 2 \n"));
  EXPECT_TRUE(PrintedExactly("x 150 "));
  EXPECT_EQ(CountPrinted("  -                  \n"), 2);
  EXPECT_TRUE(PrintedExactly("EW  0\n"));

  // In the encyclopaedia it keeps the full page, with counted weapons.
  Draw(5, true);
  EXPECT_TRUE(PrintedExactly("x 4 "));
  EXPECT_TRUE(PrintedExactly("(2) \n"));
  EXPECT_FALSE(PrintedExactly("ammo 2 \n"));
  Draw(6, false);  // a level bomber keeps the unit page, counted
  EXPECT_TRUE(PrintedExactly("x 8 "));
  EXPECT_TRUE(PrintedExactly("(3) \n"));
}

TEST_F(UnitPageTest, EntriesOutsideTheFilePrintNothing) {
  for (int entry : {0, -1, 1000, 32767}) {
    Draw(entry, true);
    EXPECT_TRUE(harness.Printed().empty()) << entry;
    Draw(entry, false);
    EXPECT_TRUE(harness.Printed().empty()) << entry;
  }
}

// A list row of a purchase screen: resting on it shows the compact page of
// its order-of-battle row beside the list, the box behind it wiped; a row
// of no entry shows none.
TEST_F(UnitPageTest, ARowOfAPurchaseListShowsItsCompactPageOnHover) {
  Menu menu;
  OpenMenu(&menu, 0, 0, -1, "");
  ActivateMenu(&menu);
  AddHotArea(&menu, 5, 400, 100, 500, 120);
  AddHotArea(&menu, 6, 400, 130, 500, 150);
  SetHelpText(5, "Walker");
  SetHelpText(6, "Nothing");
  gButtonUnitRow[5] = 2;
  gHoverPictures = 1;
  gHoverUnitPage = 1;
  gHoverBoxX = 250;
  gHoverBoxY = 180;
  VfxWipePane(gPane[5], 7);
  harness.ClearPrinted();
  harness.MoveMouse(450, 110);
  PollButtons(0);
  ShowHoverInfo(15, 0);
  bool page = false;
  for (const auto& p : harness.Printed()) page = page || (p.text == "Walker     \n" && p.x == 252 && p.y == 193);
  EXPECT_TRUE(page);
  EXPECT_TRUE(PrintedExactly("ARENA Shots 1\n")) << "the compact layout";
  EXPECT_EQ(harness.PixelAt(250 - 15 + 1, 180 + 13 + 200), 0) << "the page box wiped";
  EXPECT_EQ(harness.PixelAt(250 - 20, 180 + 13 + 200), 7);

  harness.ClearPrinted();
  harness.MoveMouse(450, 140);
  PollButtons(0);
  ShowHoverInfo(15, 0);
  EXPECT_TRUE(PrintedExactly("Nothing"));
  EXPECT_FALSE(harness.PrintedContains("Walker"));
  CloseMenu(&menu);
  gButtonUnitRow[5] = 0;
  gHoverPictures = gHoverUnitPage = 0;
}

TEST_F(EncyclopaediaTest, ClassNamesAreReadWithTheNationNames) {
  folder_.Write("rosterwright/RWHXM.ini",
                "[NationNames]\r\nobat5=Germany\r\n\r\n[UnitClassNames]\r\nUnitClass0=Fortifications\r\n"
                "UnitClass44=Fighter-Bomber\r\nUnitClass255=Mortar\r\n");
  gUnitClassNames[12] = "stale";
  ReadClassNames();
  EXPECT_EQ(UnitClassName(0), "Fortifications");
  EXPECT_EQ(UnitClassName(44), "Fighter-Bomber");
  EXPECT_EQ(UnitClassName(255), "Mortar");
  EXPECT_EQ(UnitClassName(12), "") << "a name the file lacks";
}

}  // namespace
