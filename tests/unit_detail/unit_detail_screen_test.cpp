// The unit detail screen: the data sheet of one unit and its leader, the
// changes a player may make there (names, weapons, dischargers, armour
// kind, a helicopter's altitude), and the rebuild screen's variant with its
// aircraft box.
#include "screens/unit_detail_screen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "battle/weapon_choice.h"
#include "screens/line_up.h"
#include "screens/unit_info_panel.h"
#include "tests/unit_detail/unit_detail_fixture.h"
#include "ui/text.h"
#include "tests/support/test_env.h"
#include "world/map_data.h"
#include "world/map_objects.h"

namespace unitdetailtest {
namespace {

constexpr uint8_t kTank = battletest::kClassTank;
constexpr uint8_t kHelicopter = battletest::kClassHelicopter;
constexpr uint8_t kFighterBomber = 44;
constexpr uint8_t kRifles = battletest::kClassRifles;

// Adds a friendly tank at (5, 5) with a leader and two weapons: a 75mm cannon of range 40 in slot
// 0 and an MG of range 20 in slot 1.
class UnitDetailTest : public UnitScreenTest {
 protected:
  void SetUp() override {
    UnitScreenTest::SetUp();
    tank_ = Unit(0, kTank, 5, 5);
    GiveLeader(tank_, "Hans Weber", 0);
    gun_ = battle->AddWeapon("Cannon 75mm", 2);
    battle->Weapon(gun_).range = 40;
    mg_ = battle->AddWeapon("MG 42", 1);
    battle->Weapon(mg_).range = 20;
    battle->GiveWeapon(tank_, 0, gun_, 12, 30);
    battle->GiveWeapon(tank_, 1, mg_, 200, 0);
    gUnit[tank_].rateOfFire = 10;
  }
  // The screen serves the window messages (a frame) and draws (another)
  // before the first button can be clicked.
  screentest::ScreenHarness& Script() { return Screen().ThenMove(1, 1).ThenMove(1, 1); }

  // Set in SetUp; -1 only before it runs.
  int16_t tank_ = -1;
  int16_t gun_ = -1, mg_ = -1;
};

TEST_F(UnitDetailTest, TheBadgeFollowsExperienceBands) {
  const struct {
    int experience, frame;
  } cases[] = {{0, 6}, {49, 6}, {50, 7}, {79, 7}, {80, 8}, {99, 8}, {100, 9}, {255, 9}};
  for (const auto& c : cases) EXPECT_EQ(ExperienceBadgeFrame(c.experience), c.frame) << c.experience;
}

TEST_F(UnitDetailTest, KillMarksShowHundredsTensAndUnitsInRows) {
  KillMark marks[700];
  EXPECT_EQ(KillMarkLayout(0, 372, 300, marks, 700), 0) << "no kills, no marks";

  // 123 kills give one hundred mark (frame 10), two tens (frame 4) and three units (frame 5): six
  // marks.
  const int n = KillMarkLayout(123, 372, 300, marks, 700);
  ASSERT_EQ(n, 6);
  const int frames[6] = {10, 4, 4, 5, 5, 5};
  for (int i = 0; i < n; ++i) EXPECT_EQ(marks[i].frame, frames[i]) << i;
  EXPECT_EQ(marks[0].x, 372);
  EXPECT_EQ(marks[0].y, 300);
  EXPECT_GT(marks[1].y, marks[0].y) << "the tens start below the hundreds";
  EXPECT_EQ(marks[1].y, marks[2].y) << "two tens on one row";
  EXPECT_GT(marks[2].x, marks[1].x);
  EXPECT_GT(marks[3].y, marks[2].y);
  EXPECT_EQ(marks[3].y, marks[5].y) << "three units on one row";

  // Nine units: five to a row; four hundreds: three to a row.
  const int m = KillMarkLayout(409, 372, 300, marks, 700);
  ASSERT_EQ(m, 13);
  EXPECT_EQ(marks[2].y, marks[0].y);
  EXPECT_GT(marks[3].y, marks[2].y) << "the 4th hundred starts a new row";
  EXPECT_EQ(marks[3].x, 372);
  EXPECT_EQ(marks[8].y, marks[4].y);
  EXPECT_GT(marks[9].y, marks[8].y) << "the 6th unit starts a new row";

  // 65535 kills need 655 + 3 + 5 = 663 marks, within the 700-entry table.
  EXPECT_EQ(KillMarkLayout(65535, 0, 0, marks, 700), 655 + 3 + 5) << "the largest count fits the table";
  // 123 kills need six marks, but the count is capped at the caller's four.
  EXPECT_EQ(KillMarkLayout(123, 0, 0, marks, 4), 4) << "never past the caller's table";

  // The marks of the largest count run off the bottom of the screen.
  gLeader[tank_].kills = 65535;
  // The two moves let the screen serve its messages and draw before Escape is clicked; the test
  // only checks that drawing marks past the screen's edge raises no error and that the script
  // finishes.
  Screen().ThenMove(1, 1).ThenMove(1, 1).ThenClickButton(kEscapeId);
  UnitDetailScreen(tank_);
  EXPECT_TRUE(Screen().Errors().empty());
  EXPECT_TRUE(Screen().ScriptDone());
}

TEST_F(UnitDetailTest, TheSheetShowsTheUnitAndAWeaponSwitchedOffFiresNoMore) {
  gUnit[tank_].experience = 80;
  gUnit[tank_].smokeDischargers = 2;
  gUnit[tank_].smokeAmmo = 4;
  gUnit[tank_].contact = 7;  // above 2 counts as in contact
  const int16_t enemy = Unit(1, kTank, 9, 5);
  // Before the click, slot 0, the 40-hex gun, is the weapon chosen against the enemy four hexes
  // away.
  ASSERT_EQ(LongestRangeSlot(tank_, enemy), 0);

  int stateAfterClick = -1;
  std::string helpAfterClick;
  // Button 10 switches the weapon in slot 0 off.
  Script().ThenClickButton(10);
  // Settle lets the screen draw again after the click, so the captured button state and help text
  // are the updated ones.
  Settle().ThenCall([&] {
    stateAfterClick = ButtonState(10);
    helpAfterClick = HelpTextOf(10);
  });
  Screen().ThenClickButton(kEscapeId);
  // Saves the screen as drawn at the last script step under that file name.
  LastStepPicture picture(&Screen(), "unit_detail_640x480.png");
  EXPECT_EQ(UnitDetailScreen(tank_), 0);
  ExpectRanToItsEnd();
  EXPECT_FALSE(picture.Saved().empty());

  EXPECT_TRUE(Screen().PrintedContains("Unit 0"));
  EXPECT_TRUE(Screen().PrintedContains("Hans Weber"));
  EXPECT_TRUE(PrintedExactly("CHQ Link       In Contact\n"));
  EXPECT_TRUE(PrintedExactly("2000 yd\n")) << "the gun's range of 40 hexes";
  EXPECT_TRUE(PrintedExactly(":sd 2"));
  EXPECT_TRUE(PrintedExactly("Experience "));
  EXPECT_EQ(HelpTextOf(kEscapeId), "Exit this screen.");
  EXPECT_EQ(HelpTextOf(25), "Show full Encyclopaedia data for the unit");

  EXPECT_EQ(gUnit[tank_].weaponActive[0], 0);
  EXPECT_EQ(stateAfterClick & kButtonPressed, kButtonPressed) << "a weapon switched off shows pressed";
  EXPECT_EQ(helpAfterClick, "Cannon 75mm inactive, press to activate.");
  // With slot 0 switched off, the choice moves to another slot.
  EXPECT_NE(LongestRangeSlot(tank_, enemy), 0) << "the gun is no longer chosen";

  Screen().ClearPrinted();
  UnitInfoPanel(tank_, 0);
  // The info panel prints "*" for the switched-off gun.
  EXPECT_TRUE(PrintedExactly("*")) << "the panel marks the gun's shots inactive";
}

// The weapon table's headings, each a space clear of the next, with the
// harness's font and the game's own.
TEST_F(UnitDetailTest, TheWeaponHeadingsStandApart) {
  // The game's own font file from the sample data, used in place of the harness font in the second
  // pass.
  const std::vector<uint8_t> font1 = testenv::FileBytes(testenv::SampleDataDir() / "game data" / "fonts" / "font1.dat");
  ASSERT_FALSE(font1.empty());
  const std::vector<std::string> order = {"WEAPON", "HE", "AP", "SABOT", "HEAT", "Range\n\n"};
  for (const bool gameFont : {false, true}) {
    SCOPED_TRACE(gameFont ? "game font" : "harness font");
    const void* kept = gFont1;
    // gFont1 is set before the screen runs so that the headings are drawn with the game font, and
    // it is put back at the end of the pass.
    if (gameFont) gFont1 = font1.data();
    Screen().ClearPrinted();
    Script().ThenClickButton(kEscapeId);
    UnitDetailScreen(tank_);
    ExpectRanToItsEnd();
    // TextWidth measures with the current font, so it must be the one the headings were drawn
    // with.
    SetFont(gFont1);
    int y = -1;
    // The SABOT heading fixes the row; headings are matched only on that row.
    for (const auto& p : Screen().Printed())
      if (p.text == "SABOT") y = p.y;
    ASSERT_GE(y, 0);
    std::vector<int> xs(order.size(), -1);
    for (const auto& p : Screen().Printed())
      for (size_t i = 0; i < order.size(); ++i)
        if (p.y == y && p.text == order[i]) xs[i] = p.x;
    for (size_t i = 0; i + 1 < order.size(); ++i) {
      ASSERT_GE(xs[i], 0) << order[i];
      // A heading's left edge plus its width plus one space must not pass the next heading's left
      // edge.
      EXPECT_LE(xs[i] + TextWidth(order[i].c_str()) + TextWidth(" "), xs[i + 1])
          << order[i] << " runs into " << order[i + 1];
    }
    // However wide the headings, the range column stays at x = 300.
    EXPECT_EQ(xs.back(), 300) << "the range keeps its column";
    gFont1 = kept;
  }
}

TEST_F(UnitDetailTest, WeaponsDischargersAndArmourKindToggle) {
  gUnit[tank_].smokeDischargers = 1;
  // Slot 1 starts switched off, so the later click on button 11 switches it on again.
  gUnit[tank_].weaponActive[1] = 0;
  std::vector<std::string> captions;
  // Records button 51's caption, or an empty string when the button is missing.
  const auto note = [&] { captions.push_back(FindButton(gActiveMenus, 51) ? FindButton(gActiveMenus, 51)->caption : ""); };
  Script().ThenCall(note);
  // Three clicks cycle the armour kind from Steel through Anti-HEAT and Reactive back to Steel,
  // four captions with the first.
  for (int i = 0; i < 3; ++i) {
    Screen().ThenClickButton(51);
    Settle().ThenCall(note);
  }
  // Button 11 toggles slot 1 and button 50 toggles the dischargers; after one click
  // dischargersHeld reads 1 and the help text calls them off.
  Screen().ThenClickButton(11).ThenClickButton(50).ThenClickButton(kEscapeId);
  EXPECT_EQ(UnitDetailScreen(tank_), 0);
  ExpectRanToItsEnd();
  const std::vector<std::string> expected = {"Steel Armour", "Anti-HEAT Armour", "Reactive Armour", "Steel Armour"};
  EXPECT_EQ(captions, expected);
  EXPECT_EQ(gUnit[tank_].weaponActive[1], 1) << "switched on again";
  EXPECT_EQ(gUnit[tank_].dischargersHeld, 1);
  EXPECT_EQ(HelpTextOf(50), "Smoke dischargers off - unit will not fire in reaction to enemy action");
}

TEST_F(UnitDetailTest, RenamingTakesFifteenCharactersAndEscapeKeepsTheName) {
  // "Panzer Lehr Company" has 19 characters and is cut to the first 15, with a terminator at index
  // 15; key 13 confirms a prompt and key 27 cancels it.
  Script().ThenClickButton(1).ThenType("Panzer Lehr Company").ThenKey(13);
  Screen().ThenClickButton(2).ThenType("Karl").ThenKey(13);
  Screen().ThenClickButton(kEscapeId);
  UnitDetailScreen(tank_);
  ExpectRanToItsEnd();
  EXPECT_TRUE(Screen().PrintedContains("New Unit Name : "));
  EXPECT_TRUE(Screen().PrintedContains("New Leader Name : "));
  EXPECT_EQ(std::string(gUnit[tank_].name), "Panzer Lehr Com");
  EXPECT_EQ(gUnit[tank_].name[15], 0);
  EXPECT_EQ(std::string(gLeader[tank_].name), "Karl");

  // Escape at the prompt leaves both names as they were.
  Screen().ClearPrinted();
  Script().ThenClickButton(1).ThenType("Other").ThenKey(27);
  Screen().ThenClickButton(2).ThenKey(27).ThenClickButton(kEscapeId);
  UnitDetailScreen(tank_);
  ExpectRanToItsEnd();
  EXPECT_EQ(std::string(gUnit[tank_].name), "Panzer Lehr Com");
  EXPECT_EQ(std::string(gLeader[tank_].name), "Karl");

  // A crew that left its vehicle keeps its name: no prompt.
  gUnit[tank_].oobEntry = 249;
  Screen().ClearPrinted();
  // Clicking button 1 for this unit prints no rename prompt.
  Script().ThenClickButton(1).ThenClickButton(kEscapeId);
  UnitDetailScreen(tank_);
  ExpectRanToItsEnd();
  EXPECT_FALSE(Screen().PrintedContains("New Unit Name"));
}

TEST_F(UnitDetailTest, HelicopterAltitudeCostsAndLandingRefusal) {
  enum Button : int16_t { kRaise = 100, kLower = 200 };
  struct Case {
    const char* name;
    int turn;
    int x;  // 12 wooded, 14 open
    int16_t state;
    uint8_t speed, used;
    int16_t button;
    // expected
    int16_t newState;
    uint8_t newUsed, hexes;
    uint8_t changed;
    bool refused;
  };
  // Take-off needs at least 12 moves left and costs half the speed: 20 - 8 = 12 left, so 8 + 10 =
  // 18, while 20 - 11 = 9 is refused. Low to high costs 10 (5 to 15) and high to low costs 1 (5 to
  // 6). With speed 255 and 240 used, the half-speed cost of 127 would pass 255, so the result
  // stays at 255. Landing sets moves used to the speed. Turn 0 costs nothing.
  const Case cases[] = {
      {"9 points left: no take-off", 3, 14, 0, 20, 11, kRaise, 0, 11, 0, 1, false},
      {"12 points left: take-off costs half the speed", 3, 14, 0, 20, 8, kRaise, 1, 18, 1, 1, false},
      {"low to high costs 10", 3, 14, 1, 40, 5, kRaise, 2, 15, 1, 1, false},
      {"a take-off never gives moves back", 3, 14, 0, 255, 240, kRaise, 1, 255, 1, 1, false},
      {"before the battle a take-off is free", 0, 14, 0, 20, 0, kRaise, 1, 0, 0, 1, false},
      {"high to low costs 1", 3, 14, 2, 40, 5, kLower, 1, 6, 1, 1, false},
      {"landing on trees is refused", 3, 12, 1, 40, 5, kLower, 1, 5, 0, 0, true},
      {"landing ends the move", 3, 14, 1, 40, 5, kLower, 0, 40, 1, 1, false},
      {"landing before the battle changes nothing else", 0, 14, 1, 40, 0, kLower, 0, 0, 0, 0, false},
      {"landed: lower does nothing", 3, 14, 0, 40, 5, kLower, 0, 5, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A landing before the battle is not drawn at once.
    const bool redrawn = !(c.turn == 0 && c.button == kLower && c.state == 1);
    // Each case gets a fresh battle, so no helicopter or hex carries over.
    NextCase();
    // Hex (12, 12) becomes trees, so x = 12 puts the helicopter over woods and x = 14 over open
    // ground.
    battle->SetHex(12, 12, {HEX_TREES, 0, 0, 0});
    gScenario.turn = static_cast<int16_t>(c.turn);
    const int16_t heli = Unit(0, kHelicopter, c.x, 12);
    UnitRecord& u = gUnit[heli];
    u.flightState = c.state;
    u.speed = c.speed;
    u.movesUsed = c.used;
    Script().ThenClickButton(c.button);
    Settle().ThenClickButton(kEscapeId);
    const uint8_t changed = UnitDetailScreen(heli);
    ExpectRanToItsEnd();
    // The last drawing's flight word.
    std::string word;
    for (const auto& p : Screen().Printed())
      if (p.text == "Landed" || p.text == "Low altitude" || p.text == "High altitude") word = p.text;
    EXPECT_EQ(ByValue(u.flightState), c.newState);
    EXPECT_EQ(u.movesUsed, c.newUsed);
    EXPECT_EQ(u.hexesMoved, c.hexes);
    EXPECT_EQ(changed, c.changed);
    EXPECT_EQ(Screen().PrintedContains("<<<YOU CANNOT LAND HERE>>>"), c.refused);
    static const char* const kWords[3] = {"Landed", "Low altitude", "High altitude"};
    // The newest flight word shows the new state when the screen redrew and the old one otherwise.
    EXPECT_EQ(word, kWords[redrawn ? c.newState : c.state]) << "the flight word of the last picture";
  }
}

TEST_F(UnitDetailTest, AltitudeFollowsTheFlightLevel) {
  const int16_t heli = Unit(0, kHelicopter, 14, 12);
  gUnit[heli].speed = 40;
  // Two raises take the helicopter from landed to low and then to high.
  Script().ThenClickButton(100).ThenClickButton(100).ThenClickButton(kEscapeId);
  UnitDetailScreen(heli);
  ExpectRanToItsEnd();
  EXPECT_EQ(ByValue(gUnit[heli].flightState), 2);
  // High altitude sets the location's altitude to 250.
  EXPECT_EQ(ByValue(gLoc[heli].altitude), 250);
}

TEST_F(UnitDetailTest, AnEnemyShowsNoDetailsAndItsHelicopterCannotBeFlown) {
  const int16_t heli = Unit(1, kHelicopter, 14, 12);
  gUnit[heli].flightState = 1;
  // For a unit of the other side the name, raise and lower buttons are absent.
  Script().ThenCall([&] {
    EXPECT_EQ(ButtonState(1), -1) << "no name button";
    EXPECT_EQ(ButtonState(100), -1);
    EXPECT_EQ(ButtonState(200), -1);
  });
  Screen().ThenClickButton(kEscapeId);
  EXPECT_EQ(UnitDetailScreen(heli), 0);
  ExpectRanToItsEnd();
  EXPECT_FALSE(Screen().PrintedContains("WEAPON"));
  EXPECT_TRUE(PrintedExactly("Low altitude")) << "the flight panel is shown to both sides";
  // Unit indices -1 and 1000 make the screen return 0.
  EXPECT_EQ(UnitDetailScreen(-1), 0);
  EXPECT_EQ(UnitDetailScreen(1000), 0);
}

TEST_F(UnitDetailTest, FivePassengersListThreeOnTheFirstLineAndTwoOnTheNext) {
  int16_t previous = tank_;
  std::vector<int16_t> chain;
  for (int i = 0; i < 5; ++i) {
    // Each rifle unit is placed at (-1, -1) and carried by the previous unit, making a chain of
    // five below the tank.
    const int16_t p = Unit(0, kRifles, -1, -1);
    gUnit[previous].passenger = p;
    gUnit[p].carriedBy = previous;
    chain.push_back(p);
    previous = p;
  }
  Script().ThenClickButton(kEscapeId);
  UnitDetailScreen(tank_);
  ExpectRanToItsEnd();
  std::vector<int> rows;
  for (int16_t p : chain) {
    const std::string text = std::string("> Unit ") + std::to_string(p);
    int y = -1;
    for (const auto& t : Screen().Printed())
      if (t.text.size() >= text.size() && t.text.compare(t.text.size() - text.size(), text.size(), text) == 0) y = t.y;
    rows.push_back(y);
  }
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_NE(rows[0], -1);
  EXPECT_EQ(rows[1], rows[0]);
  EXPECT_EQ(rows[2], rows[0]);
  EXPECT_GT(rows[3], rows[0]);
  EXPECT_EQ(rows[4], rows[3]);
  EXPECT_TRUE(PrintedExactly("Passenger: "));

  // A chain that loops back on itself stops at its limit.
  gUnit[chain[4]].passenger = tank_;
  Screen().ClearPrinted();
  Script().ThenClickButton(kEscapeId);
  UnitDetailScreen(tank_);
  ExpectRanToItsEnd();
}

TEST_F(UnitDetailTest, TheDataScreenHandsAFighterBomberToTheAircraftBox) {
  const int16_t plane = Unit(0, kFighterBomber, 6, 6);
  gUnit[plane].armour[0][0] = 7;
  gUnit[plane].armour[1][0] = 3;
  battle->GiveWeapon(plane, 0, gun_, 4, 0);
  GiveLeader(plane, "Otto", 12);
  // The box waits for a key once it is drawn.
  Screen().ThenMove(1, 1).ThenMove(1, 1).ThenKey(' ');
  EXPECT_EQ(UnitDataScreen(plane), 0);
  ExpectRanToItsEnd();
  EXPECT_TRUE(PrintedExactly("Durability "));
  // The armour values 7 and 3 set above, each on its own line.
  EXPECT_TRUE(PrintedExactly("  7 \n"));
  EXPECT_TRUE(PrintedExactly("  3 \n\n"));
  EXPECT_TRUE(PrintedExactly("x 4 ")) << "HE rounds when there are no AP rounds";
  EXPECT_TRUE(PrintedExactly("  12\n")) << "the leader's kills";
  EXPECT_FALSE(PrintedExactly("Continue")) << "no full screen";

  // A helicopter gets the full sheet without the battle screen's extras, and
  // a raise in battle is recorded for undo.
  const int16_t heli = Unit(0, kHelicopter, 14, 12);
  gUnit[heli].speed = 30;
  // -1 before the screen runs, so a later match with heli shows the raise wrote the undo record.
  gUndoRecord[0] = -1;
  Screen().ClearPrinted();
  Script().ThenCall([&] {
    EXPECT_EQ(ButtonState(25), -1) << "no Information button";
    EXPECT_EQ(ButtonState(51), -1) << "no armour kind button";
  });
  Screen().ThenClickButton(100).ThenClickButton(kEscapeId);
  // The data screen returns 1 after the altitude change.
  EXPECT_EQ(UnitDataScreen(heli), 1);
  ExpectRanToItsEnd();
  EXPECT_EQ(ByValue(gUnit[heli].flightState), 1);
  EXPECT_EQ(ByValue(gUndoRecord[0]), heli);
  EXPECT_FALSE(PrintedExactly("EW "));
}

TEST_F(UnitDetailTest, TheSheetAtTheLargerSize) {
  const int16_t heli = Unit(0, kHelicopter, 14, 12);
  GiveLeader(heli, "Ace", 123);
  gUnit[heli].flightState = 2;
  // Switches to 1024 x 768 before the screen runs; the harness's next reset restores 640 x 480.
  LargeScreen();
  Script().ThenClickButton(kEscapeId);
  LastStepPicture picture(&Screen(), "unit_detail_1024x768.png");
  UnitDetailScreen(heli);
  ExpectRanToItsEnd();
  EXPECT_FALSE(picture.Saved().empty());
  EXPECT_TRUE(PrintedExactly("High altitude"));
}

}  // namespace
}  // namespace unitdetailtest
