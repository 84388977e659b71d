// The unit roster screen: one side's units 25 to a page in formation
// order, the page buttons, and the unit a click on an identifier returns.
#include "screens/unit_roster_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit_detail/unit_detail_fixture.h"
#include "ui/panes.h"
#include "ui/text.h"

namespace unitdetailtest {
namespace {

// Every unit these tests place is of this one class.
constexpr uint8_t kTank = battletest::kClassTank;
// The page buttons' identifiers lie above 1000, the identifier of the table's last unit (999), so
// a click on any unit's identifier cannot turn a page.
enum : int16_t { kPrevId = 1100, kNextId = 1101 };

class UnitRosterTest : public UnitScreenTest {
 protected:
  // n units of the side in its default formation: units 0 .. n-1 named
  // "Unit 0" ...
  void Units(int side, int n) {
    // Twenty units to a formation row: unit 25 stands at (7, 3) and unit 59 at (21, 4).
    for (int i = 0; i < n; ++i) Unit(side, kTank, 2 + i % 20, 2 + i / 20);
  }
  screentest::ScreenHarness& Script() { return Screen().ThenMove(1, 1).ThenMove(1, 1); }
  // The names the screen printed since the last look, in order; the
  // printed texts are forgotten.
  std::vector<std::string> Page() {
    std::vector<std::string> names;
    for (const auto& p : Screen().Printed())
      if (p.x == 118 && p.text.rfind("Unit ", 0) == 0) names.push_back(p.text);
    // Clearing is what makes each look return a single page; without it, a later look would also
    // hold the names of earlier pages.
    Screen().ClearPrinted();
    return names;
  }
  static std::vector<std::string> Names(int from, int to) {
    std::vector<std::string> names;
    // Both ends are included: Names(0, 24) gives the 25 names of a full page.
    for (int u = from; u <= to; ++u) names.push_back("Unit " + std::to_string(u));
    return names;
  }
  // Pixels of that colour in the box of a row's column.
  int InkPixels(int x, int row, int ink) const {
    int dx, dy;
    // The picture is centred on the screen, so every pixel read is shifted by these offsets.
    CentringOffsets(&dx, &dy);
    int n = 0;
    // Rows start at y 70 and are 14 pixels apart; the box is 10 pixels high and 6 wide, so row 1
    // covers y 84 to 93.
    for (int y = 70 + 14 * row; y < 80 + 14 * row; ++y)
      for (int px = x; px < x + 6; ++px) n += battle->Screen().PixelAt(dx + px, dy + y) == ink ? 1 : 0;
    return n;
  }
};

TEST_F(UnitRosterTest, PagesOfThirtyAndOfSixtyUnits) {
  Units(0, 30);
  std::vector<std::vector<std::string>> pages;
  // Each flag starts at the opposite of its expected value, so a step that never ran fails its
  // check.
  bool nextOnPage1 = false, nextOnPage2 = true, prevOnPage1 = true;
  Script().ThenCall([&] {
    pages.push_back(Page());
    nextOnPage1 = FindButton(gActiveMenus, kNextId) != nullptr;
    prevOnPage1 = FindButton(gActiveMenus, kPrevId) != nullptr;
  });
  Screen().ThenClickButton(kNextId);
  Settle().ThenCall([&] {
    pages.push_back(Page());
    nextOnPage2 = FindButton(gActiveMenus, kNextId) != nullptr;
  });
  Screen().ThenClickButton(kPrevId);
  Settle().ThenCall([&] { pages.push_back(Page()); });
  Screen().ThenClickButton(kEscapeId);
  LastStepPicture picture(&Screen(), "unit_roster_640x480.png");
  // The second argument 1 lets a click on an identifier choose a unit; 0, as in the viewing-only
  // case below, does not.
  EXPECT_EQ(UnitRosterScreen(0, 1), -1);
  ExpectRanToItsEnd();
  EXPECT_FALSE(picture.Saved().empty());
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages[0], Names(0, 24));
  EXPECT_TRUE(nextOnPage1);
  EXPECT_FALSE(prevOnPage1);
  // With 30 units the next page is filled back from the end, giving units 5 to 29 rather than 25
  // to 29.
  EXPECT_EQ(pages[1], Names(5, 29)) << "the last 25";
  EXPECT_FALSE(nextOnPage2);
  EXPECT_EQ(pages[2], Names(0, 24));

  NextCase();
  Units(0, 60);
  pages.clear();
  Script().ThenCall([&] { pages.push_back(Page()); });
  for (int i = 0; i < 2; ++i) {
    Screen().ThenClickButton(kNextId);
    Settle().ThenCall([&] { pages.push_back(Page()); });
  }
  Screen().ThenClickButton(kPrevId);
  Settle().ThenCall([&] { pages.push_back(Page()); });
  Screen().ThenClickButton(kEscapeId);
  EXPECT_EQ(UnitRosterScreen(0, 0), -1);
  ExpectRanToItsEnd();
  ASSERT_EQ(pages.size(), 4u);
  EXPECT_EQ(pages[0], Names(0, 24));
  EXPECT_EQ(pages[1], Names(24, 48)) << "the 25th heads the next page";
  // From unit 24, a full page would run past unit 59, so the last page is again the last 25 units.
  EXPECT_EQ(pages[2], Names(35, 59));
  EXPECT_EQ(pages[3], Names(0, 24));
}

TEST_F(UnitRosterTest, OnlyAUnitStillInTheBattleCanBeChosen) {
  Units(0, 4);
  Units(1, 2);  // units 4 and 5: the other side is not listed
  // A destroyed unit and a unit off the map are still listed; a unit not in use is not, so only
  // units 0 to 2 show.
  gUnit[0].status = STATUS_DESTROYED;
  gUnit[1].offMap = 1;
  gUnit[3].inUse = 0;

  std::vector<std::string> listed;
  std::string help;
  Script().ThenCall([&] {
    listed = Page();
    help = HelpTextOf(3);
  });
  // A unit's identifier is its index plus one: button 1 is the destroyed unit 0 and is ignored,
  // and button 3 chooses unit 2.
  Screen().ThenClickButton(1).ThenClickButton(3);
  EXPECT_EQ(UnitRosterScreen(0, 1), 2) << "the destroyed unit's click is ignored";
  ExpectRanToItsEnd();
  EXPECT_EQ(listed, Names(0, 2));
  EXPECT_EQ(help, "Goto Unit 2");

  NextCase();
  Units(0, 4);
  gUnit[1].offMap = 1;
  // Button 2 is unit 1, which is off the map.
  Script().ThenClickButton(2);
  EXPECT_EQ(UnitRosterScreen(0, 1), -1) << "a unit off the map closes the list with no choice";
  ExpectRanToItsEnd();

  // Viewing only: no identifier closes the list, EXIT does.
  NextCase();
  Units(0, 4);
  Script().ThenClickButton(3).ThenClickButton(1).ThenClickButton(kEscapeId);
  EXPECT_EQ(UnitRosterScreen(0, 0), -1);
  ExpectRanToItsEnd();
  EXPECT_EQ(HelpTextOf(3), "") << "no Goto help without selection";

  // Escape leaves as EXIT does.
  NextCase();
  Units(0, 2);
  // 27 is the Escape key.
  Script().ThenKey(27);
  EXPECT_EQ(UnitRosterScreen(0, 1), -1);
  ExpectRanToItsEnd();
}

TEST_F(UnitRosterTest, TheLastUnitOfTheTableCanBeChosen) {
  // Unit 999's identifier is 1000: the page buttons must not answer it.
  const int16_t made = Unit(1, kTank, 5, 5);
  // The unit is copied into the table's last slot and its first slot is freed, so exactly one unit
  // of side 1 remains, at index 999.
  gUnit[999] = gUnit[made];
  gLoc[999] = gLoc[made];
  std::snprintf(gUnit[999].name, sizeof gUnit[999].name, "%s", "Last");
  gUnit[made].inUse = 0;
  // The count reaches 1000 so that slot 999 is within the range the screen looks at.
  gUnitCount = 1000;
  Script().ThenClickButton(1000);
  EXPECT_EQ(UnitRosterScreen(1, 1), 999);
  ExpectRanToItsEnd();
}

TEST_F(UnitRosterTest, ShotsAndStatusInTheirColours) {
  Units(0, 2);
  const int16_t gun = battle->AddWeapon("Cannon", 2);
  battle->Weapon(gun).range = 30;
  battle->GiveWeapon(1, 0, gun, 20, 10);
  // Only unit 1 gets the weapon and a rate of fire, so row 0 shows no shots and row 1 shows some.
  gUnit[1].rateOfFire = 10;
  int noShots15 = 0, noShots13 = 0, shots15 = 0, shots13 = 0;
  Script().ThenCall([&] {
    noShots15 = InkPixels(358, 0, 15);
    noShots13 = InkPixels(358, 0, 13);
    shots15 = InkPixels(358, 1, 15);
    shots13 = InkPixels(358, 1, 13);
  });
  Screen().ThenClickButton(kEscapeId);
  UnitRosterScreen(0, 1);
  ExpectRanToItsEnd();
  EXPECT_TRUE(Screen().PrintedContains("Ready"));
  EXPECT_GT(noShots15, noShots13) << "no shots in the inert caption's ink";
  EXPECT_GT(shots13, shots15) << "more than three shots in the pressed button's ink";
}

// A damage of any length ends a space before the experience beside it;
// a short one stays under its heading.
TEST_F(UnitRosterTest, TheDamageStandsClearOfTheExperience) {
  struct Case {
    int16_t damage;
    bool underHeading;
  };
  const Case cases[] = {{0, true}, {7, true}, {198, false}, {2150, false}};
  Units(0, 4);
  for (int u = 0; u < 4; ++u) {
    gUnit[u].damage = cases[u].damage;
    gUnit[u].experience = 60;
    gUnit[u].morale = 55;
  }
  // The destroyed unit's row still has to keep its damage clear of the experience.
  gUnit[2].status = STATUS_DESTROYED;
  Script().ThenClickButton(kEscapeId);
  UnitRosterScreen(0, 1);
  ExpectRanToItsEnd();
  for (int u = 0; u < 4; ++u) {
    const std::string damage = std::to_string(cases[u].damage);
    SCOPED_TRACE(damage);
    const int y = 70 + 14 * u;
    int damageX = -1, expX = -1;
    for (const auto& p : Screen().Printed()) {
      if (p.y != y) continue;
      // Only texts right of x 465 count as the damage, so a matching number printed in an earlier
      // column is not taken for it.
      if (p.text == damage && p.x > 465) damageX = p.x;
      if (p.text == "60") expX = p.x;
    }
    ASSERT_GE(damageX, 0);
    ASSERT_EQ(expX, 510);
    // For damage 2150, the text and one space together must end at or before x 510, where the
    // experience starts.
    EXPECT_LE(damageX + TextWidth(damage.c_str()) + TextWidth(" "), expX);
    if (cases[u].underHeading) {
      EXPECT_EQ(damageX, 490);
    }
  }
}

TEST_F(UnitRosterTest, TheRosterAtTheLargerSize) {
  Units(0, 8);
  // A pinned unit and a damaged one give the larger picture rows in other states.
  gUnit[2].status = STATUS_PINNED;
  gUnit[3].damage = 2;
  LargeScreen();
  Script().ThenClickButton(kEscapeId);
  LastStepPicture picture(&Screen(), "unit_roster_1024x768.png");
  EXPECT_EQ(UnitRosterScreen(0, 1), -1);
  ExpectRanToItsEnd();
  EXPECT_FALSE(picture.Saved().empty());
  EXPECT_TRUE(Screen().PrintedContains("Unit 7"));
}

}  // namespace
}  // namespace unitdetailtest
