/*
 * Tests the unit information sheet. DrawUnitInfoPage composes one entry's page without waiting for
 * input, and ShowUnitInfoScreen shows it until a key or click. Each test writes weapons and unit
 * types into an order-of-battle file, loads it and records the texts, inks and pixels the sheet
 * produces. The checks cover which lines appear for each class and value, and whether the ending
 * input is used up and the globals put back. A layout test finds the picture by comparing two
 * pages that differ only in it. It then checks that every drawn text stays inside the pane and the
 * 640 × 480 page, above the exit line and clear of all others, at both screen sizes.
 */
#include "screens/unit_info_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/encyclopaedia/encyclopaedia_fixture.h"
#include "tests/support/ink_boxes.h"
#include "ui/toolkit.h"

namespace {

using encyctest::EncyclopaediaTest;
using encyctest::kGermany;
using encyctest::kRussia;
using encyctest::TypeSpec;

class UnitInfoScreenTest : public EncyclopaediaTest {
 protected:
  // Weapons of the test file: 1 a gun, 2 a missile, 3 a HEAT gun whose AP
  // penetration marks it as fired from a second slot, 4 bombs.
  void WriteWeapons(OobImage& image) const {
    PutWeapon(image, 1, {"Gun 105", 1, 60, 10, 12, 8, 30, 40, 50, 20, 10, 7});
    PutWeapon(image, 2, {"Missile", 13, 70, 0, 20, 0, 0, 60, 0, 30, 2, 9});
    PutWeapon(image, 3, {"Heat Gun", 1, 50, 5, 6, 30, 230, 35, 0, 12, 0, 4});
    PutWeapon(image, 4, {"Bombs", 14, 40, 30, 0, 20, 0, 0, 0, 1, 0, 15});
  }
  // Composes the page of the entry once and returns with its texts.
  void Page(int entry) {
    // Printed texts and recorded inks are cleared first, so each page's checks see only that page.
    harness.ClearPrinted();
    inked_.clear();
    DrawUnitInfoPage(static_cast<int16_t>(entry), kGermany);
  }
  // Draws of that text per composition of the page (four compositions).
  int PerPage(const std::string& text) const { return CountPrinted(text) / 4; }
};

TEST_F(UnitInfoScreenTest, WhatThePagePrintsByClassAndValue) {
  OobImage image;
  WriteWeapons(image);
  TypeSpec none{.name = "Unarmed", .unitClass = 12};
  TypeSpec heatGun{.name = "Heat Carrier", .unitClass = 12, .weapons = {3}, .rounds = {4, 5}};
  TypeSpec spotter{.name = "Spotter", .unitClass = 63, .ew = 15};
  TypeSpec tankEw15{.name = "Tank Ew15", .unitClass = 12, .ew = 15};
  TypeSpec arena{.name = "Arena Tank", .unitClass = 12, .ew = 2};
  TypeSpec rifles{.name = "Rifles", .unitClass = 1, .ew = 2};
  TypeSpec fighter{.name = "Fighter", .unitClass = 44, .weapons = {4, 1}, .rounds = {6, 0, 200, 0}, .carry = 3};
  TypeSpec bomber{.name = "Bomber", .unitClass = 62, .weapons = {4, 2}, .rounds = {20, 0, 2, 0}, .sabot = 1};
  TypeSpec fort{.name = "Bunker", .unitClass = 0, .steel = {50, 40, 30, 20, 10, 5, 1}};
  TypeSpec radar{.name = "Radar", .unitClass = 12, .fireControl = 100, .vision = 45};
  TypeSpec plain{.name = "Plain", .unitClass = 12, .fireControl = 99, .vision = 39};
  TypeSpec swimmer{.name = "Swimmer", .unitClass = 12, .speed = 30, .swim = 6, .era = {12, 3}};
  // A weapon number past the file's 249 weapons.
  TypeSpec damaged{.name = "Damaged", .unitClass = 12, .weapons = {252, 1}, .rounds = {1, 2, 3, 4}};
  const TypeSpec* types[] = {&none,  &heatGun, &spotter, &tankEw15, &arena, &rifles,  &fighter,
                             &bomber, &fort,   &radar,   &plain,    &swimmer, &damaged};
  // Entries are numbered from 1 in the order of `types`, so Page(n) shows types[n - 1].
  for (int i = 0; i < 13; ++i) Put(image, i + 1, *types[i]);
  WriteOob(kGermany, image);
  ASSERT_NE(LoadOobFile(kGermany), nullptr);

  const std::string empty = "  -  \n";
  Page(1);  // no weapons: empty rows in both tables
  // The unarmed page prints the empty row 8 times in each composition.
  EXPECT_EQ(PerPage(empty), 8);
  EXPECT_TRUE(PrintedExactly("Unarmed \n"));
  EXPECT_TRUE(PrintedExactly("Medium Tank\n\n"));
  EXPECT_EQ(InkOf("Unarmed \n"), 118);
  EXPECT_EQ(InkOf("(Click on this screen or press any key to exit)\n"), 243);

  Page(2);  // AP penetration 222 or more: the HE penetration alone
  EXPECT_TRUE(PrintedExactly(" 30:0 "));
  EXPECT_TRUE(PrintedExactly("Heat Gun           4    5    0     0 "));

  Page(3);  // an observer's satellite fire control
  EXPECT_TRUE(PrintedExactly("GPS Arty F/C"));
  EXPECT_EQ(InkOf(" 15\n"), 14);
  Page(4);  // the same value on a tank: no electronic line
  EXPECT_FALSE(PrintedExactly("GPS Arty F/C"));
  EXPECT_FALSE(PrintedExactly("EW"));
  EXPECT_FALSE(PrintedExactly(" 15\n"));

  Page(5);
  EXPECT_TRUE(PrintedExactly("ARENA Shots"));
  EXPECT_EQ(InkOf("  2\n"), 14);
  Page(6);  // on foot the value is a rating
  EXPECT_FALSE(PrintedExactly("ARENA Shots"));
  EXPECT_TRUE(PrintedExactly("EW "));
  // The same "  2\n" line is drawn in ink 10 here, against 14 on the tank.
  EXPECT_EQ(InkOf("  2\n"), 10);

  Page(7);  // fighter-bomber: count header, short rows, no lift, load or stabiliser
  EXPECT_TRUE(PrintedExactly("Weapon            HE  #Guns\n"));
  EXPECT_TRUE(PrintedExactly("Bombs              6    0               BOMBLETS"));
  EXPECT_TRUE(PrintedExactly("Gun 105          200    0"));
  EXPECT_FALSE(PrintedExactly("Lift Capacity "));
  EXPECT_FALSE(PrintedExactly("Load Cost "));
  EXPECT_FALSE(PrintedExactly("Stabiliser "));
  EXPECT_TRUE(PrintedExactly("Durability"));
  EXPECT_FALSE(PrintedExactly("Survivability "));
  Page(8);  // level bomber: the same header, a full first row
  EXPECT_TRUE(PrintedExactly("Weapon            HE  #Guns\n"));
  EXPECT_TRUE(PrintedExactly("Bombs             20    0    1     0    BOMBLETS"));
  EXPECT_TRUE(PrintedExactly("Missile            2    0               ATGM"));

  Page(9);  // a fortification shows its armour although it stands on foot
  EXPECT_TRUE(PrintedExactly("Armour Hull (Steel)"));
  EXPECT_TRUE(PrintedExactly("  50  40  30 \n"));
  EXPECT_TRUE(PrintedExactly("  20  10   5   1 \n\n"));
  // Rifles are shown again to contrast with the fortification: a unit on foot without class 0 gets
  // no armour line.
  Page(6);
  EXPECT_FALSE(PrintedExactly("Armour Hull (Steel)"));

  Page(10);
  EXPECT_TRUE(PrintedExactly("AA Radar F/C"));
  EXPECT_EQ(InkOf("AA Radar F/C"), 14);
  EXPECT_EQ(InkOf("TI/GSR"), 14);
  Page(11);
  EXPECT_TRUE(PrintedExactly("Fire Control "));
  EXPECT_FALSE(PrintedExactly("AA Radar F/C"));
  EXPECT_TRUE(PrintedExactly("Vision"));

  Page(12);  // amphibious, and advanced reactive armour
  EXPECT_TRUE(PrintedExactly("Speed :         "));
  EXPECT_EQ(InkOf("        Amphibious"), 118);
  EXPECT_TRUE(PrintedExactly(" 30:  "));
  EXPECT_TRUE(PrintedExactly("    6\n"));
  EXPECT_TRUE(PrintedExactly(" A2   3   0  \n"));

  Page(13);  // a weapon number the file cannot hold reads as an empty slot
  EXPECT_EQ(PerPage(empty), 6);
  EXPECT_EQ(PerPage("Gun 105 "), 1);
}

TEST_F(UnitInfoScreenTest, AKeyOrAClickEndsTheScreenAndIsSpentOnIt) {
  OobImage image;
  WriteWeapons(image);
  Put(image, 42, TypeSpec{.name = "Text Tank", .unitClass = 12, .weapons = {1}, .picture = 1});
  Put(image, 43, TypeSpec{.name = "No Text", .unitClass = 12});
  WriteOob(kGermany, image);
  // The text path is "et", then the nation and entry as three digits each (the same format the
  // layout test builds). Underscores in the file are printed as spaces.
  WriteText("game data/text/et005042.txt", "Notes_on_the_tank.");
  ASSERT_NE(LoadOobFile(kGermany), nullptr);

  // The mouse moves first, then 'q' ends the screen.
  harness.ThenMove(1, 1).ThenKey('q');
  ShowUnitInfoScreen(42, kGermany);
  ExpectRanToItsEnd();
  // A pending key of 0 shows the screen used up the key that ended it.
  EXPECT_EQ(gPendingKey, 0) << "the key does not act on the screen below too";
  EXPECT_EQ(gTextFixedWidth, 0);
  EXPECT_EQ(gHoverInfoOn, 1);
  EXPECT_EQ(gActiveMenus, nullptr);
  EXPECT_TRUE(harness.PrintedContains("Notes on the tank."));
  EXPECT_EQ(CountPrinted("Text Tank \n"), 4);
  // The key is cleared here as well, so a failed expectation cannot pass it on to the next part.
  gPendingKey = 0;

  // A unit with no text file: the page without its text, and a click ends it.
  ResetHarness();
  harness.ThenMove(1, 1).ThenClick(300, 300);
  ShowUnitInfoScreen(43, kGermany);
  ExpectRanToItsEnd();
  EXPECT_EQ(gPendingKey, 0);
  EXPECT_TRUE(PrintedExactly("No Text \n"));
  EXPECT_TRUE(PrintedExactly("Cost (at exp=70)"));
  EXPECT_FALSE(harness.PrintedContains("Notes"));

  // An entry number outside the file shows only how to leave.
  ResetHarness();
  harness.ThenKey(27);
  // Entry 1000 lies outside the file. Only the exit line is printed, and escape (27) ends the
  // screen.
  ShowUnitInfoScreen(1000, kGermany);
  EXPECT_TRUE(PrintedExactly("(Click on this screen or press any key to exit)\n"));
  EXPECT_FALSE(PrintedExactly("Weapon\n"));
  gPendingKey = 0;
}

TEST_F(UnitInfoScreenTest, EveryLineOfTheSheetHasAPlaceOfItsOwnAtBothSizes) {
  // The sheet is laid out for the game's fixed-pitch font: drawn in it.
  const auto font = [](const char* name) {
    // The sheet's layout assumes these fixed-pitch fonts from the sample data, so the boxes are
    // measured in them.
    return testenv::FileBytes(testenv::SampleDataDir() / "game data" / "fonts" / name);
  };
  const std::vector<uint8_t> font1 = font("font1.dat"), tqfont1 = font("tqfont1.dat");
  ASSERT_FALSE(font1.empty());
  ASSERT_FALSE(tqfont1.empty());

  OobImage image;
  PutWeapon(image, 1, {"Main Gun 125mm", 1, 60, 10, 12, 8, 30, 40, 50, 20, 10, 7});
  PutWeapon(image, 2, {"Coaxial MG", 19, 70, 20, 20, 5, 5, 0, 0, 30, 2, 9});
  PutWeapon(image, 3, {"Launched ATGM", 20, 50, 5, 6, 30, 200, 35, 0, 12, 0, 4});
  PutWeapon(image, 4, {"Heavy Bombs", 14, 40, 30, 0, 20, 0, 0, 0, 1, 0, 15});
  // The longest sheets of each kind: every line a vehicle, an aircraft and
  // a rifle squad may show.
  TypeSpec tank{.name = "Amphibious Tank", .unitClass = 12, .weapons = {1, 2, 3, 2},
                .rounds = {40, 20, 200, 0, 6, 0, 90, 0}, .sabot = 12, .heat = 10, .speed = 30, .swim = 12,
                .carry = 4, .crew = 4, .fireControl = 120, .vision = 55, .ew = 2, .size = 6, .cost = 1200,
                .rangeFinder = 25, .survivability = 7, .weight = 30, .smoke = 3, .rateOfFire = 3, .stabiliser = 5,
                .steel = {200, 100, 50, 220, 110, 60, 30}, .heatArmour = {250, 120, 60, 240, 130, 70, 40},
                .era = {12, 3, 0, 15, 4, 2, 0}};
  TypeSpec aircraft{.name = "Fighter Bomber", .unitClass = 44, .weapons = {4, 1, 2, 3},
                    .rounds = {6, 0, 200, 0, 100, 0, 2, 0}, .speed = 90, .crew = 1, .fireControl = 40,
                    .vision = 30, .ew = 30, .size = 5, .cost = 900, .smoke = 2, .steel = {12, 3}};
  TypeSpec rifles{.name = "Rifle Squad", .unitClass = 1, .weapons = {1, 2}, .rounds = {90, 0, 20, 0},
                  .speed = 5, .crew = 10, .vision = 20, .ew = 15, .size = 1, .cost = 60};
  std::string notes;
  while (notes.size() < 900) notes += "Its crew of four keep it moving through water and mud alike. ";
  struct Case {
    const char* what;
    const TypeSpec* type;
  };
  const Case cases[] = {{"tank", &tank}, {"aircraft", &aircraft}, {"rifles", &rifles}};
  int entry = 10;
  for (const Case& c : cases) {
    // Two entries alike but for the picture: the picture's place is where
    // their pages differ.
    TypeSpec withPicture = *c.type, without = *c.type;
    withPicture.picture = 1;
    Put(image, entry, withPicture);
    Put(image, entry + 1, without);
    for (int e : {entry, entry + 1}) {
      char path[64];
      // Both entries get the same long notes, of 900 characters or more, so the text block is as
      // tall as it can get.
      std::snprintf(path, sizeof path, "game data/text/et%03d%03d.txt", kGermany, e);
      WriteText(path, notes);
    }
    entry += 2;
  }
  WriteOob(kGermany, image);
  ASSERT_NE(LoadOobFile(kGermany), nullptr);

  entry = 10;
  for (const Case& c : cases) {
    for (int width : {640, 1024}) {
      SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(width));
      ResetHarness();
      if (width == 1024) UseLargeScreen();
      gFont1 = font1.data();
      gTqFont1 = tqfont1.data();
      DrawUnitInfoPage(static_cast<int16_t>(entry + 1), kGermany);
      std::vector<int> plain;
      // Whole-screen pixels are stored row by row, at index y * screenW + x.
      const int screenW = gScreenWidth, screenH = gScreenHeight;
      for (int y = 0; y < screenH; ++y)
        for (int x = 0; x < screenW; ++x) plain.push_back(harness.PixelAt(x, y));
      screentest::TextRecorder texts;
      DrawUnitInfoPage(static_cast<int16_t>(entry), kGermany);
      // Pane 5's origin converts screen coordinates into page coordinates, so the same page bounds
      // hold at 640 and 1024.
      const int ox = gPaneRect[5][0], oy = gPaneRect[5][1];
      // The box starts inverted (x0 = width, x1 = 0), so the first differing pixel sets it. It
      // then grows to cover every pixel that changed.
      screentest::InkBox picture{screenW, screenH, 0, 0, "the picture"};
      for (int y = 0; y < screenH; ++y)
        for (int x = 0; x < screenW; ++x)
          if (harness.PixelAt(x, y) != plain[static_cast<size_t>(y * screenW + x)])
            picture = picture.Union({x - ox, y - oy, x - ox + 1, y - oy + 1, ""});
      // The picture must cover exactly 160 × 80 pixels.
      EXPECT_EQ(picture.x1 - picture.x0, 160);
      EXPECT_EQ(picture.y1 - picture.y0, 80);
      EXPECT_FALSE(harness.SaveFrame(std::string("unit_info_sheet_") + c.what + "_" + std::to_string(width) + ".png")
                       .empty());

      std::vector<std::string> faults = screentest::OutsideTheirPane(texts.Texts());
      std::vector<screentest::InkBox> boxes{picture};
      const screentest::InkBox page{0, 0, 640, 480, ""};
      // If the exit line is not found, its top defaults to 480, the page bottom.
      int exitTop = 480;
      for (const screentest::DrawnText& t : texts.Texts())
        if (t.onScreen.what.rfind("(Click on this screen", 0) == 0) exitTop = t.onScreen.y0 - oy;
      bool described = false;
      for (const screentest::DrawnText& t : texts.Texts()) {
        screentest::InkBox b = t.onScreen;
        b.x0 -= ox;
        b.x1 -= ox;
        b.y0 -= oy;
        b.y1 -= oy;
        described = described || b.what.rfind("Its crew of four", 0) == 0;
        if (!b.Inside(page)) faults.push_back(b.Describe() + " leaves the page");
        // A text box that straddles the exit line's top is a fault, and so is one that starts
        // below it.
        if (b.y0 < exitTop && b.y1 > exitTop) faults.push_back(b.Describe() + " runs into the exit line");
        if (b.y0 > exitTop) faults.push_back(b.Describe() + " stands below the exit line");
        boxes.push_back(b);
      }
      EXPECT_TRUE(described) << "the unit's text is shown";
      EXPECT_TRUE(harness.PrintedContains("Cost (at exp=70)"));
      // The picture box is in `boxes` too, so text drawn over the picture counts as an overlap.
      for (const std::string& f : screentest::Overlapping(boxes)) faults.push_back(f);
      // Only the first four faults are reported one by one, and the count check below still fails
      // on any number of them.
      for (size_t i = 0; i < faults.size() && i < 4; ++i) ADD_FAILURE() << faults[i];
      EXPECT_EQ(faults.size(), 0u);
    }
    entry += 2;
  }
}

TEST_F(UnitInfoScreenTest, SampleForcePicturesAtBothSizes) {
  UseSampleForces();
  ASSERT_NE(LoadOobFile(kRussia), nullptr);
  harness.ThenMove(1, 1).ThenKey(' ');
  ShowUnitInfoScreen(1, kRussia);
  EXPECT_TRUE(PrintedExactly("(Click on this screen or press any key to exit)\n"));
  EXPECT_FALSE(harness.SaveFrame("unit_info_screen_640.png").empty());
  // The space that ended the screen is cleared so it does not reach later steps.
  gPendingKey = 0;

  ResetHarness();
  UseLargeScreen();
  harness.ThenMove(1, 1).ThenKey(' ');
  ShowUnitInfoScreen(1, kRussia);
  EXPECT_FALSE(harness.SaveFrame("unit_info_screen_1024.png").empty());
  gPendingKey = 0;
}

}  // namespace
