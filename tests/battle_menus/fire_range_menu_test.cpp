// The fire range limit menu: fixed, proportional and typed ranges written
// to the unit (or its formation), each switching the op-fire filter off.
#include <gtest/gtest.h>

#include <cstring>

#include "screens/fire_range_menu.h"
#include "tests/battle_menus/menu_fixture.h"
#include "world/scenario.h"

namespace menutest {
namespace {

// The fixture builds one scene: hq_ heads formation 0 of side 0 with gunner_ and third_, and
// other_ heads formation 1. The side-1 tank is also numbered formation 0. Every unit starts with
// limit 5 and its filter on, so Unchanged and Limited can tell which units the menu touched.
class FireRangeMenuTest : public MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    // Nothing is prepared when the base fixture has skipped the test.
    if (IsSkipped()) return;
    Prepare();
  }
  // The units and records as every case starts from.
  void Prepare() {
    // Each table case calls Prepare again, so the unit, formation, filter and weapon tables are
    // zeroed and the count reset before the five units are added anew.
    std::memset(gUnit, 0, sizeof gUnit);
    gUnitCount = 0;
    ClearMapObjects();
    std::memset(gForm, 0, sizeof gForm);
    ResetAllOpFireFilters();
    gFormationMode = 0;
    std::memset(gWeaponSlots, 0, sizeof gWeaponSlots);
    // The last two arguments are the formation and the member number within it.
    hq_ = Unit(0, maptest::kTankClass, 20, 20, 0, 0);
    gunner_ = Unit(0, maptest::kTankClass, 21, 20, 0, 1);
    third_ = Unit(0, maptest::kTankClass, 22, 21, 0, 2);
    other_ = Unit(0, maptest::kTankClass, 26, 24, 1, 0);
    enemy_ = Unit(1, maptest::kTankClass, 40, 40, 0, 3);  // formation 0 of the other side
    Formation(0, 0, hq_);
    Formation(1, 0, other_);
    // Usable at 40 hexes; 60 disabled; 80 without rounds; a slot number
    // past the table.
    Weapon(gunner_, 0, 1, 40, 10);
    Weapon(gunner_, 1, 2, 60, 10);
    gUnit[gunner_].weaponDisabled[1] = 1;
    Weapon(gunner_, 2, 3, 80, 0);
    gUnit[gunner_].weaponSlot[3] = 900;
    // Limit 5, filter on and overwatchX 30 are starting marks: Limited can see that a choice wrote
    // -1 to overwatchX, and Unchanged that a unit kept its limit.
    for (int u : {hq_, gunner_, third_, other_, enemy_}) {
      gUnit[u].fireRangeLimit = 5;
      gOpFireFilter[u].on = 1;
      gOpFireFilter[u].overwatchX = 30;
    }
    gCurrentSide = 0;
  }
  // Sets the range of a slot in the shared slot table, puts that slot in the unit's weapon place,
  // and gives the place its HE rounds. For example, Weapon(gunner_, 0, 1, 40, 10) gives place 0
  // slot 1, reaching 40 hexes with 10 HE rounds.
  static void Weapon(int unit, int place, int slot, int range, int rounds) {
    gWeaponSlots[slot].range = static_cast<uint8_t>(range);
    gUnit[unit].weaponSlot[place] = static_cast<int16_t>(slot);
    gUnit[unit].ammo[place][AMMO_HE] = static_cast<uint8_t>(rounds);
  }
  // Unchanged ignores overwatchX, so it only tells that the limit and the filter switch were left
  // alone.
  bool Unchanged(int u) const { return gUnit[u].fireRangeLimit == 5 && gOpFireFilter[u].on == 1; }
  // All three writes must have happened: the new limit, the filter off and the overwatch hex
  // cleared to -1.
  bool Limited(int u, int limit) const {
    return gUnit[u].fireRangeLimit == limit && gOpFireFilter[u].on == 0 && gOpFireFilter[u].overwatchX == -1;
  }

  int hq_ = -1, gunner_ = -1, third_ = -1, other_ = -1, enemy_ = -1;
};

TEST_F(FireRangeMenuTest, EachChoiceSetsTheLimitAndSwitchesTheFilterOff) {
  struct Case {
    const char* what;
    int key;             // 0: click the button
    int button;
    const char* typed;   // answered at the prompt
    int limit;
  };
  // The proportional cases come from gunner_'s maximum of 40, because the 60-hex slot is disabled
  // and the 80-hex slot has no rounds. A quarter is 10, a half 20 and three quarters 30. Typed
  // values above 255 come out as 200, even 65636, which would be 100 if cut to 16 bits.
  const Case cases[] = {
      {"zero", '0', 0, nullptr, 0},
      {"seven", '7', 0, nullptr, 7},
      {"a button", 0, 5, nullptr, 3},
      {"a quarter of 40", 'q', 0, nullptr, 10},
      {"a half", 'H', 0, nullptr, 20},
      {"three quarters", 't', 0, nullptr, 30},
      {"the maximum: the disabled and empty weapons do not count", 'm', 0, nullptr, 40},
      {"typed", 'e', 0, "17", 17},
      {"typed 255 stays", 'e', 0, "255", 255},
      {"typed above 255 is 200", 'e', 0, "300", 200},
      {"typed below 0 is 0", 'e', 0, "-4", 0},
      {"typed beyond 16 bits is still above 255", 'e', 0, "65636", 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Prepare();
    if (c.key)
      harness->ThenKey(c.key);
    else
      harness->ThenClickButton(c.button);
    if (c.typed) {
      // The answer waits for a Pause so that it reaches the prompt instead of being dropped as the
      // prompt opens.
      Pause();
      harness->ThenType(c.typed).ThenKey(13);
    }
    FireRangeMenu(static_cast<int16_t>(gunner_));
    ExpectRanToItsEnd();
    EXPECT_TRUE(Limited(gunner_, c.limit)) << +gUnit[gunner_].fireRangeLimit;
    // Unit scope must leave the formation's head alone.
    EXPECT_TRUE(Unchanged(hq_)) << "the unit alone";
  }
}

// hq_ has no weapon and unit -1 does not exist, so both fall back to 2. Integer shares of 2 give
// 2/4 = 0, 2/2 = 1 and 3*2/4 = 1.
TEST_F(FireRangeMenuTest, WithoutAUsableWeaponTheMaximumIsTwo) {
  struct Case {
    int key;
    int limit;
  };
  const Case cases[] = {{'q', 0}, {'h', 1}, {'t', 1}, {'m', 2}};
  EXPECT_EQ(MaxFireRange(hq_), 2);
  EXPECT_EQ(MaxFireRange(gunner_), 40);
  EXPECT_EQ(MaxFireRange(-1), 2);
  // No Prepare runs between cases; each overwrites the last limit, and Limited checks the exact
  // new value.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    harness->ThenKey(c.key);
    FireRangeMenu(static_cast<int16_t>(hq_));
    ExpectRanToItsEnd();
    EXPECT_TRUE(Limited(hq_, c.limit));
  }
}

TEST_F(FireRangeMenuTest, LeavingWithoutARangeChangesNothingInEitherScope) {
  struct Case {
    const char* what;
    uint8_t formationMode;
    int key;  // 0: click QUIT
  };
  const Case cases[] = {
      {"QUIT", 0, 0}, {"X", 0, 'x'}, {"Escape", 0, 27},
      {"QUIT for the formation", 1, 0}, {"Escape for the formation", 1, 27},
      {"a typed Escape keeps the menu open", 0, 'e'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Prepare();
    gFormationMode = c.formationMode;
    // The prompt's Escape closes only the prompt, so 'x' is still needed to leave the menu.
    if (c.key == 'e') {
      harness->ThenKey('e');
      Pause();
      harness->ThenKey(27).ThenKey('x');
    } else if (c.key) {
      harness->ThenKey(c.key);
    } else {
      harness->ThenClickButton(19);
    }
    FireRangeMenu(static_cast<int16_t>(gunner_));
    ExpectRanToItsEnd();
    // third_ is checked as well because formation scope would have reached it.
    for (int u : {hq_, gunner_, third_}) EXPECT_TRUE(Unchanged(u)) << u;
  }
}

TEST_F(FireRangeMenuTest, InFormationScopeTheWholeFormationOfTheSideTakesTheLimit) {
  struct Case {
    const char* what;
    uint8_t formationMode;
    const char* keys;
  };
  const Case cases[] = {
      {"the orders screen's formation mode", 1, "4"},
      {"switched to the formation on the menu", 0, "a4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Prepare();
    gFormationMode = c.formationMode;
    // Cleared so that the "FORM " check sees only this case's printing.
    harness->ClearPrinted();
    harness->ThenType(c.keys);
    FireRangeMenu(static_cast<int16_t>(gunner_));
    ExpectRanToItsEnd();
    // Unit 0 heads the formation: it takes the limit like the others.
    for (int u : {hq_, gunner_, third_}) EXPECT_TRUE(Limited(u, 4)) << u;
    EXPECT_TRUE(Unchanged(other_)) << "another formation";
    EXPECT_TRUE(Unchanged(enemy_)) << "the other side";
    EXPECT_TRUE(harness->PrintedContains("FORM "));
  }
  // With the mode already 1, 'a' switches back to unit scope, so only gunner_ takes the limit.
  Prepare();
  gFormationMode = 1;
  harness->ThenType("a4");
  FireRangeMenu(static_cast<int16_t>(gunner_));
  ExpectRanToItsEnd();
  EXPECT_TRUE(Limited(gunner_, 4));
  EXPECT_TRUE(Unchanged(hq_)) << "switched back to the unit alone";
}

// ',' opens the filter screen for gunner_, and its AFV range prompt is answered 9 before '/' and
// Escape. The filter keeps on and the limit keeps 5, unlike any range choice.
TEST_F(FireRangeMenuTest, TheFilterScreenOpensForTheUnitAndItsFilterStays) {
  gFormationMode = 1;
  harness->ThenKey(',');
  Pause();
  harness->ThenKey('c');
  Pause();
  harness->ThenType("9").ThenKey(13).ThenKey('/').ThenKey(27);
  FireRangeMenu(static_cast<int16_t>(gunner_));
  ExpectRanToItsEnd();
  EXPECT_EQ(ByValue(gOpFireFilter[gunner_].on), 1);
  EXPECT_EQ(ByValue(gOpFireFilter[gunner_].AFVEngagementRange), 9);
  EXPECT_EQ(ByValue(gUnit[gunner_].fireRangeLimit), 5);
  // These hold even though gFormationMode was 1 when the menu opened.
  EXPECT_TRUE(Unchanged(hq_)) << "the menu left in unit scope";
  EXPECT_TRUE(Unchanged(third_));
  FireRangeMenu(-1);  // no unit: nothing happens
  FireRangeMenu(999);
}

TEST_F(FireRangeMenuTest, TheMenuAtBothScreenSizes) {
  harness->ThenMoveToButton(17).ThenKey(27);
  LastStepPicture small(harness.get(), "fire_range_menu_640x480.png");
  FireRangeMenu(static_cast<int16_t>(gunner_));
  ExpectRanToItsEnd();
  EXPECT_FALSE(small.Saved().empty());
  EXPECT_TRUE(harness->PrintedContains("   RANGE"));
  EXPECT_TRUE(harness->PrintedContains("UNIT "));

  LargeScreen();
  ASSERT_EQ(gScreenWidth, 1024);
  // The mouse goes back to its rest point on the relaid screen before hovering the button.
  Pause();
  harness->ThenMoveToButton(12).ThenKey(27);
  LastStepPicture large(harness.get(), "fire_range_menu_1024x768.png");
  FireRangeMenu(static_cast<int16_t>(gunner_));
  ExpectRanToItsEnd();
  EXPECT_FALSE(large.Saved().empty());
  // Hovering a button and pressing Escape write nothing.
  EXPECT_TRUE(Unchanged(gunner_));
}

}  // namespace
}  // namespace menutest
