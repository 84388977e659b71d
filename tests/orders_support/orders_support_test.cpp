// The routines the orders screen stands on: the status text, the unit
// panel, the battle header, the turn-file banner, unit stepping, reverse and
// retreat moves, the target list and the weapon box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "battle/line_of_sight.h"
#include "battle/morale.h"
#include "battle/weapon_choice.h"
#include "platform/sal.h"
#include "runtime/resources.h"
#include "runtime/settings.h"
#include "save/pbem_verify.h"
#include "screens/battle_header.h"
#include "screens/hover_help.h"
#include "screens/pbem_banner.h"
#include "screens/target_screen.h"
#include "screens/unit_info_panel.h"
#include "screens/unit_moves.h"
#include "screens/unit_status.h"
#include "screens/unit_stepping.h"
#include "tests/support/battle_harness.h"
#include "tests/support/screen_harness.h"
#include "ui/text.h"
#include "ui/toolkit.h"
#include "world/battle_state.h"
#include "world/map_objects.h"
#include "world/opfire_table.h"
#include "world/scenario.h"
#include "world/units.h"

namespace battletest {
namespace {

// Tests the routines behind the orders screen by building small battles with the BattleTest
// harness, setting unit, scenario and mode globals directly, calling one routine and checking
// either the text it printed to the harness screen or the globals it rewrote. The fixture puts
// side, turn, visibility, editor mode and the email passwords into a known state before each test,
// and clears the passwords and editor mode again afterwards so one test's settings do not reach
// the next. Table-driven tests call Fresh() before each row and set every field that row names.
// Unit() writes names into the fixed name field, and ShotsLine() rebuilds the weapon marks the
// panel prints one at a time.
constexpr uint8_t kAreaSam = 16;

class OrdersSupportTest : public BattleTest {
 protected:
  // Turn 3 is past the first turn, so the status text and panel take their in-battle paths; tests
  // that need turn 0 set it themselves.
  void SetUp() override {
    BattleTest::SetUp();
    gCurrentSide = 0;
    gScenario.turn = 3;
    gScenario.visibility = 20;
    gEditorMode = 0;
    // With every password byte zero the turn-file banner treats the game as not a turn-file game,
    // until a test copies a password in.
    std::memset(gEmail.password, 0, sizeof gEmail.password);
  }
  void TearDown() override {
    std::memset(gEmail.password, 0, sizeof gEmail.password);
    gEditorMode = 0;
    BattleTest::TearDown();
  }
  // Adds a unit for the given side, class and hex, gives it a name and returns its index.
  int16_t Unit(int side, uint8_t cls, int x, int y, const char* name) {
    const int16_t u = battle->AddUnit(side, cls, x, y);
    std::memset(gUnit[u].name, 0, sizeof gUnit[u].name);  // a 16-letter name has no terminator
    // At most the field's size is copied, so a 16-letter name fills the field exactly, while
    // shorter names keep the zero tail left by the memset.
    std::memcpy(gUnit[u].name, name, std::min(std::strlen(name), sizeof gUnit[u].name));
    return u;
  }
  screentest::ScreenHarness& Screen() { return battle->Screen(); }
  bool Printed(const std::string& text) const { return battle->MessagesContain(text); }
  // The weapon marks the panel prints after "SHOTS: ", one print each.
  std::string ShotsLine() {
    const auto& printed = Screen().Printed();
    for (size_t i = 0; i < printed.size(); ++i) {
      if (printed[i].text != "SHOTS: ") continue;
      std::string line;
      // Takes up to seven prints after "SHOTS: ": four slot marks and the three colons between
      // them, for example "10:-:*:-".
      for (size_t k = i + 1; k < printed.size() && k <= i + 7; ++k) line += printed[k].text;
      return line;
    }
    // With no "SHOTS: " print the panel skipped the shots line, and the empty string makes the
    // comparison fail plainly.
    return "";
  }
};

TEST_F(OrdersSupportTest, StatusTextByStateAndExtras) {
  struct Case {
    const char* what;
    uint8_t cls;
    uint8_t status, speed, swim, dugIn, offMap, auxiliary, reinforce, hexesMoved;
    bool carried;
    uint8_t turn, editor;
    const char* want;
  };
  // Each row sets only the fields the status text reads. The rows show that Passenger and
  // Destroyed replace every extra, that Dug In is dropped off the map, and that [Aux] and [Fix]
  // appear only before the battle or in the editor. The speed follows hexes moved: 1 hex gives 2
  // mph, 3 give 6 and 10 give 19.
  const Case cases[] = {
      {"a ready tank", kClassTank, 0, 10, 0, 0, 0, 0, 0, 0, false, 3, 0, "Ready"},
      {"a passenger, whatever its state", kClassRifles, 1, 10, 0, 1, 0, 0, 0, 0, true, 3, 0,
       "Passenger"},
      {"a pinned tank is buttoned", kClassTank, 1, 10, 0, 0, 0, 0, 0, 0, false, 3, 0, "Buttoned"},
      {"pinned infantry", kClassRifles, 1, 10, 0, 0, 0, 0, 0, 0, false, 3, 0, "Pinned"},
      {"a tank that cannot move", kClassTank, 0, 0, 0, 0, 0, 0, 0, 3, false, 3, 0, "Immobilised"},
      {"a routed tank without speed", kClassTank, 3, 0, 0, 0, 0, 0, 0, 0, false, 3, 0, "Routed"},
      {"dug in", kClassRifles, 0, 10, 0, 1, 0, 0, 0, 0, false, 3, 0, "Ready,Dug In"},
      {"dug in but off the map", kClassRifles, 0, 10, 0, 1, 1, 0, 0, 0, false, 3, 0, "Ready"},
      {"destroyed and dug in", kClassRifles, 5, 10, 0, 1, 0, 0, 0, 0, false, 3, 0, "Destroyed"},
      {"auxiliary before the battle", kClassRifles, 0, 10, 0, 0, 0, 1, 0, 0, false, 0, 0,
       "Ready [Aux]"},
      {"fixed auxiliary in the editor", kClassRifles, 0, 10, 0, 0, 0, 2, 0, 0, false, 3, 1,
       "Ready [Fix]"},
      {"auxiliary during the battle", kClassRifles, 0, 10, 0, 0, 0, 1, 0, 0, false, 3, 0, "Ready"},
      {"a reinforcement replaces the text", kClassRifles, 1, 10, 0, 1, 0, 1, 5, 0, false, 0, 0,
       "Reinforce 5 "},
      {"moving 1 hex", kClassTank, 0, 10, 0, 0, 0, 0, 0, 1, false, 3, 0, "Ready, moving at 2 mph"},
      {"moving 3 hexes", kClassTank, 0, 10, 0, 0, 0, 0, 0, 3, false, 3, 0,
       "Ready, moving at 6 mph"},
      {"moving 10 hexes", kClassTank, 0, 10, 0, 0, 0, 0, 0, 10, false, 3, 0,
       "Ready, moving at 19 mph"},
      {"a reinforcement may still move", kClassTank, 0, 10, 0, 0, 0, 0, 5, 1, false, 3, 0,
       "Reinforce 5 , moving at 2 mph"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    const int16_t u = battle->AddUnit(0, c.cls, 5, 5);
    UnitRecord& r = gUnit[u];
    r.status = c.status;
    r.speed = c.speed;
    r.swim = c.swim;
    r.dugIn = c.dugIn;
    r.offMap = c.offMap;
    r.auxiliary = c.auxiliary;
    r.reinforceTurn = c.reinforce;
    r.hexesMoved = c.hexesMoved;
    if (c.carried) r.carriedBy = 0;
    gScenario.turn = c.turn;
    gEditorMode = c.editor;
    // The second argument 1 asks for the text with the moving speed; the roster form below passes
    // 0 and shows no speed.
    EXPECT_STREQ(UnitStatusText(u, 1), c.want);
    // Editor mode is cleared inside the loop, so an editor row cannot change the text of the row
    // after it.
    gEditorMode = 0;
  }
  // The editor's reinforcement line and the roster's text without speed.
  Fresh();
  const int16_t u = battle->AddUnit(0, kClassRifles, 5, 5);
  gUnit[u].reinforceTurn = 4;
  gUnit[u].arrivalX = 7;
  gUnit[u].arrivalY = 9;
  gUnit[u].arrivalChance = 50;
  gUnit[u].hexesMoved = 2;
  gEditorMode = 1;
  // With argument 0 and the editor on, the reinforcement follows Ready as turn, arrival hex and
  // chance, and the 2 hexes moved add no speed.
  EXPECT_STREQ(UnitStatusText(u, 0), "Ready,Reinforce turn 4 at 7:9 50%");
  gEditorMode = 0;
  // The immobilised word forgets the moving speed; an Area SAM whose type
  // never moved stays Ready.
  Fresh();
  const int16_t tank = battle->AddUnit(0, kClassTank, 5, 5);
  gUnit[tank].speed = 0;
  gUnit[tank].hexesMoved = 4;
  // Called only for its side effect: the Immobilised path zeroes hexesMoved, so a later call
  // reports no speed.
  UnitStatusText(tank, 1);
  EXPECT_EQ(ByValue(gUnit[tank].hexesMoved), 0);
  // For this class the immobilised check reads the speed of the unit's type slot, not the unit's
  // own zero speed: slot speed 0 gives Ready, 6 gives Immobilised.
  const int16_t sam = battle->AddUnit(0, kAreaSam, 6, 5);
  gUnit[sam].speed = 0;
  gUnit[sam].motorised = 1;
  gUnit[sam].typeSlot = 3;
  gTypeSlots[3].speed = 0;
  EXPECT_STREQ(UnitStatusText(sam, 1), "Ready");
  gTypeSlots[3].speed = 6;
  EXPECT_STREQ(UnitStatusText(sam, 1), "Immobilised");
  // gTypeSlots is global, so slot 3 is set back to 0 rather than leaving 6 for later tests.
  gTypeSlots[3].speed = 0;
}

TEST_F(OrdersSupportTest, SkiClassesAndTheHoverLineHook) {
  const struct {
    uint8_t cls;
    uint8_t want;
  } cases[] = {{161, 0}, {162, 1}, {165, 1}, {169, 1}, {170, 0}, {1, 0}};
  for (const auto& c : cases) {
    const int16_t u = battle->AddUnit(0, c.cls, 3, 3);
    // 162, 165 and 169 are ski classes, while 161 and 170, just outside them, are not; a unit
    // index of -1 gives 0.
    EXPECT_EQ(IsSkiClass(u), c.want) << +c.cls;
  }
  EXPECT_EQ(IsSkiClass(-1), 0);
  // The hover help and the rout pass call through these pointers, so the pointers must hold the
  // real routines.
  EXPECT_EQ(gUnitStatusText, &UnitStatusText) << "the hover line shows the status text";
  EXPECT_EQ(gRetreatUnitTo, &RetreatUnitTo) << "fleeing units move";
}

TEST_F(OrdersSupportTest, PanelOfAnOwnUnit) {
  const int16_t tank = Unit(0, kClassTank, 5, 5, "Sixteen-letter-n");
  const int16_t enemy = Unit(1, kClassTank, 9, 5, "Enemy tank");
  const int16_t gun = battle->AddWeapon("Gun", 6);
  battle->Weapon(gun).range = 20;
  battle->GiveWeapon(tank, 0, gun, 10, 10);
  gUnit[tank].weaponSlot[1] = gun;
  gUnit[tank].weaponDisabled[1] = 1;
  gUnit[tank].weaponSlot[2] = gun;
  gUnit[tank].weaponActive[2] = 0;
  gUnit[tank].fireRangeLimit = 12;
  gUnit[tank].suppression = 4;
  gUnit[tank].contact = 7;
  // With gRangeCode 1 the 4-hex gap from x 5 to x 9 prints as "600 metres".
  gRangeCode = 1;
  // Spotting is refreshed before the order is set, so the enemy is in the tank's sight list when
  // the panel draws; that entry is cleared once the target is destroyed.
  UpdateSpotting(tank, SPOT_REFRESH, 1);
  gUnit[tank].order = enemy;
  UnitInfoPanel(tank, 1);
  EXPECT_TRUE(Printed("Sixteen-letter- ")) << "names are cut at 15 characters";
  EXPECT_FALSE(Printed("Sixteen-letter-n"));
  EXPECT_TRUE(Printed("  In Contact"));
  EXPECT_TRUE(Printed("TARGET: Enemy tank"));
  EXPECT_TRUE(Printed("RANGE: 600 metres"));
  // Slot 1 is disabled, slot 2 switched off, slot 3 empty.
  EXPECT_EQ(ShotsLine(), std::to_string(ShotsAvailable(tank, 0, 0)) + ":-:*:-");
  // Suppression is printed with a trailing space, so the exact text "SUPPRESSION: 4 " is matched.
  EXPECT_TRUE(Printed("SUPPRESSION: 4 "));
  EXPECT_TRUE(Printed(" Turn 3 ") == false) << "the header is the caller's";

  // The target is destroyed: the next panel drops it and counts the seen.
  battle->ClearMessages();
  gUnit[enemy].status = STATUS_DESTROYED;
  UnitInfoPanel(tank, 0);
  // Drawing the panel, not the destruction, is what resets the order, so the order is checked only
  // after the second draw.
  EXPECT_EQ(ByValue(gUnit[tank].order), ORDER_NONE);
  EXPECT_TRUE(Printed("ENEMY SEEN: 0"));
  EXPECT_EQ(gLosList[tank][enemy], 0) << "the sighting of a destroyed unit is tidied";

  // A bombardment occupies every usable weapon; a filter hides the range.
  battle->ClearMessages();
  gUnit[tank].order = ORDER_BOMBARD;
  gOpFireFilter[tank].on = 1;
  UnitInfoPanel(tank, 0);
  EXPECT_TRUE(Printed("X"));
  EXPECT_TRUE(Printed("RANGE: - Filtered"));
  // The filter is switched off so the turn-0 draw below runs with no filter.
  gOpFireFilter[tank].on = 0;

  // Before the first turn only the first lines.
  battle->ClearMessages();
  gScenario.turn = 0;
  UnitInfoPanel(tank, 0);
  EXPECT_FALSE(Printed("SHOTS: "));
}

// The first line: name, contact word and shots, each a space clear of the
// next, for every contact word beside a short and a full-length name.
TEST_F(OrdersSupportTest, TheContactWordStandsClearOfTheNameAndTheShots) {
  // One short name and one of exactly 15 letters, the longest the panel shows after it cuts names.
  const char* const names[] = {"Able tank", "Fifteen-letters"};
  const char* const words[3] = {"  Out of Contact", "  Radio Contact", "  In Contact"};
  // The panel's font is the harness's, whose letters have widths to measure.
  const void* keptFont = gTqFont4;
  // The global font is swapped for the harness font here and restored after both loops, so later
  // tests draw with the font they had.
  gTqFont4 = Screen().font();
  for (const char* name : names) {
    const int16_t tank = Unit(0, kClassTank, 5, 5, name);
    for (uint8_t contact = 0; contact < 3; ++contact) {
      SCOPED_TRACE(std::string(name) + words[contact]);
      gUnit[tank].contact = contact;
      battle->ClearMessages();
      UnitInfoPanel(tank, 0);
      const screentest::PrintedText* named = nullptr;
      const screentest::PrintedText* word = nullptr;
      const screentest::PrintedText* shots = nullptr;
      for (const auto& p : Screen().Printed()) {
        // Only prints on row y = 4, the panel's first line, are kept; the name is printed with a
        // trailing space.
        if (p.y != 4) continue;
        if (p.text == std::string(name) + " ") named = &p;
        if (p.text == words[contact]) word = &p;
        if (p.text == "SHOTS: ") shots = &p;
      }
      ASSERT_TRUE(named && word && shots);
      // The contact word must start no earlier than the end of the name, end at least one space
      // before "SHOTS: ", and "SHOTS: " must stay at x 200 or beyond even with the 15-letter name.
      const int space = TextWidth(" ");
      EXPECT_GE(word->x, named->x + TextWidth(named->text.c_str())) << "over the name";
      EXPECT_LE(word->x + TextWidth(word->text.c_str()) + space, shots->x) << "run into SHOTS:";
      EXPECT_GE(shots->x, 200) << "the shots keep their column";
    }
    // Each name gets its own tank at hex 5:5 after the battle is reset.
    battle->Reset();
  }
  gTqFont4 = keptFont;
}

TEST_F(OrdersSupportTest, CarriedUnitsShowTheOutermostCarrierAndALoopingChainEnds) {
  const int16_t truck = Unit(0, kClassTruck, 5, 5, "Outer truck");
  const int16_t halftrack = Unit(0, kClassHalftrack, 6, 5, "Inner track");
  const int16_t rifles = Unit(0, kClassRifles, 7, 5, "Rifles");
  // The rifles ride in the halftrack, which rides in the truck; the panel follows carriedBy up to
  // the truck, the unit with no carrier, and names it.
  gUnit[rifles].carriedBy = halftrack;
  gUnit[halftrack].carriedBy = truck;
  UnitInfoPanel(rifles, 1);
  EXPECT_TRUE(Printed("CARRIED BY: Outer truck "));
  EXPECT_FALSE(Printed("SHOTS: ")) << "nothing below the carrier";

  // A chain that loops would never reach a unit that is not carried.
  gUnit[truck].carriedBy = halftrack;
  // Now the truck and the halftrack carry each other, so following carriedBy never reaches an
  // uncarried unit, yet the panel must still finish drawing.
  battle->ClearMessages();
  UnitInfoPanel(rifles, 1);
  EXPECT_TRUE(Printed("CARRIED BY: ")) << "the walk stops and the panel is drawn";
}

TEST_F(OrdersSupportTest, EnemyPanelsAndHelicopterFlightLevel) {
  const int16_t enemy = Unit(1, kClassTank, 9, 5, "Enemy tank");
  UnitInfoPanel(enemy, 1);
  // An enemy panel shows only the name, ended by a newline, with no shots line.
  EXPECT_TRUE(Printed("Enemy tank\n"));
  EXPECT_FALSE(Printed("SHOTS: "));
  battle->ClearMessages();
  gLoc[enemy].hidden = 1;
  UnitInfoPanel(enemy, 1);
  EXPECT_FALSE(Printed("Enemy tank\n")) << "a hidden enemy leaves the bar empty";
  gEditorMode = 1;
  UnitInfoPanel(enemy, 1);
  // In the editor an enemy's name gets the trailing space used for own units, and no contact word
  // is printed.
  EXPECT_TRUE(Printed("Enemy tank ")) << "the editor shows every unit in full";
  EXPECT_FALSE(Printed("Contact"));
  gEditorMode = 0;

  battle->ClearMessages();
  const int16_t helicopter = Unit(0, kClassHelicopter, 4, 4, "Heli");
  // flightState 2 prints HIGH ALTITUDE for a helicopter but not for a light aircraft in the same
  // state.
  gUnit[helicopter].flightState = 2;
  UnitInfoPanel(helicopter, 0);
  EXPECT_TRUE(Printed("HIGH ALTITUDE"));
  battle->ClearMessages();
  const int16_t plane = Unit(0, kClassLightAircraft, 4, 6, "Plane");
  gUnit[plane].flightState = 2;
  UnitInfoPanel(plane, 0);
  EXPECT_FALSE(Printed("HIGH ALTITUDE"));
}

TEST_F(OrdersSupportTest, LandAndWaterMoves) {
  struct Case {
    const char* what;
    uint8_t cls, status, swim;
    const char* land;
    const char* water;
  };
  // Speed 10 with 4 moves used leaves 6 land moves, except for the pinned infantry, which shows
  // "-". The water figure is 0 for a tank with swim 0, "-" for class 49, and 4 for an amphibian
  // with swim 8.
  const Case cases[] = {
      {"pinned infantry", kClassRifles, 1, 0, "MOVES: - :", "-"},
      {"pinned tank", kClassTank, 1, 0, "MOVES: 6 :", "0"},
      {"pinned motorcycle", 49, 1, 0, "MOVES: 6 :", "-"},
      {"ready amphibian", kClassAmphibian, 0, 8, "MOVES: 6 :", "4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    gScenario.turn = 3;
    const int16_t u = battle->AddUnit(0, c.cls, 5, 5);
    gUnit[u].status = c.status;
    gUnit[u].speed = 10;
    gUnit[u].movesUsed = 4;
    gUnit[u].swim = c.swim;
    UnitInfoPanel(u, 0);
    EXPECT_TRUE(Printed(c.land));
    bool water = false;
    // The water figure is found by its column, x 265, because its text alone ("0", "4", "-") could
    // match other prints.
    for (const auto& p : Screen().Printed()) water |= p.x == 265 && p.text == c.water;
    EXPECT_TRUE(water) << c.water;
  }
}

TEST_F(OrdersSupportTest, BattleHeader) {
  gScenario.turn = 0;
  gScenario.visibility = 12;
  gScenario.gameLength = 20;
  // Outside the editor the header prints turn, visibility and length, each with a space on either
  // side.
  DrawBattleHeader();
  EXPECT_TRUE(Printed(" Turn 0 "));
  EXPECT_TRUE(Printed(" Visibility 12 "));
  EXPECT_TRUE(Printed(" Length 20 "));
  battle->ClearMessages();
  gEditorMode = 1;
  // The location field is filled with no zero byte at all, and the header is expected to print
  // exactly 30 letters of it.
  std::memset(gScenario.locationName, 'L', sizeof gScenario.locationName);
  DrawBattleHeader();
  EXPECT_TRUE(Printed("Location: " + std::string(30, 'L')));
  // In the editor the location line takes the place of the turn line.
  EXPECT_FALSE(Printed(" Turn "));
}

TEST_F(OrdersSupportTest, TurnFileBanner) {
  // With no password set the banner neither presents a frame nor prints anything.
  PbemSecurityBanner(0);
  EXPECT_EQ(Screen().FramesPresented(), 0) << "nothing outside turn-file games";
  EXPECT_TRUE(Screen().Printed().empty());

  // A password in slot 1 turns the banner on. With gPBEMMode 0 it lists load, quit and fail
  // counters as three digits each, so 7 loads print as 007.
  std::strcpy(gEmail.password[1], "secret");
  gPBEMMode = 0;
  gPbemWork.loads[0] = 7;
  gPbemWork.quits[0] = 12;
  gPbemWork.fails[0] = 0;
  gPbemWork.loads[1] = 123;
  PbemSecurityBanner(0);
  EXPECT_GT(Screen().FramesPresented(), 0);
  bool first = false, second = false;
  for (const auto& p : Screen().Printed()) {
    first |= p.text.find("): Loads: 007, Quits: 012 Fails: 000") != std::string::npos;
    second |= p.text.find("): : Loads: 123, Quits: 000 Fails: 000") != std::string::npos;
  }
  EXPECT_TRUE(first);
  EXPECT_TRUE(second);

  battle->ClearMessages();
  gPBEMMode = 333;
  Screen().ThenKey('k');
  // With gPBEMMode 333 and argument 1, the basic-mode text and a key prompt appear instead of
  // counters, and the queued 'k' is used up, leaving gPendingKey 0.
  PbemSecurityBanner(1);
  EXPECT_TRUE(Printed("Basic PBEM Security Mode"));
  EXPECT_TRUE(Printed("Press any key to continue game..."));
  EXPECT_FALSE(Printed("Loads"));
  EXPECT_EQ(gPendingKey, 0);
  gPBEMMode = 0;
}

TEST_F(OrdersSupportTest, SteppingThroughTheUnitsOfASide) {
  // Formations 3 and 5 of side 0, members out of index order.
  struct U {
    int formation, member;
  };
  // Units are added out of formation order, so stepping must sort by formation and then member
  // instead of following unit index.
  const U layout[] = {{5, 1}, {3, 2}, {3, 0}, {5, 0}, {3, 1}};
  int16_t u[5];
  for (int i = 0; i < 5; ++i) {
    u[i] = battle->AddUnit(0, kClassTank, 3 + i, 3);
    gUnit[u[i]].formation = static_cast<uint16_t>(layout[i].formation);
    gUnit[u[i]].member = static_cast<uint8_t>(layout[i].member);
  }
  // The enemy's formation 4 falls between 3 and 5, so it shows that stepping keeps to the side
  // asked for.
  const int16_t enemy = battle->AddUnit(1, kClassTank, 12, 12);
  gUnit[enemy].formation = 4;
  // In order: u2 (3,0), u4 (3,1), u1 (3,2), u3 (5,0), u0 (5,1).
  EXPECT_EQ(FindNextUnit(u[2], 0, 0), u[4]);
  EXPECT_EQ(FindNextUnit(u[1], 0, 0), u[3]);
  EXPECT_EQ(FindNextUnit(u[0], 0, 0), u[2]) << "wraps";
  EXPECT_EQ(FindNextUnit(-1, 0, 0), u[2]) << "from no unit: the first";
  EXPECT_EQ(FindPreviousUnit(u[3]), u[1]);
  EXPECT_EQ(FindPreviousUnit(u[2]), u[0]) << "wraps";
  // From no unit, FindPreviousUnit returns -1, while FindNextUnit starts at the first unit.
  EXPECT_EQ(FindPreviousUnit(-1), -1);
  // A broken, carried or scheduled unit is passed over unless all is asked.
  gUnit[u[4]].status = STATUS_ABANDONED;
  EXPECT_EQ(FindNextUnit(u[2], 0, 0), u[1]);
  EXPECT_EQ(FindNextUnit(u[2], 0, 1), u[4]);
  // A unit with a reinforcement turn is passed over as well, so from u2 the walk skips both u4 and
  // u1 and lands on u3.
  gUnit[u[1]].reinforceTurn = 4;
  EXPECT_EQ(FindNextUnit(u[2], 0, 0), u[3]);
  // The next formation's lowest-index unit.
  EXPECT_EQ(FindNextFormationUnit(u[2]), u[0]);
  EXPECT_EQ(FindNextFormationUnit(u[0]), u[1]) << "wraps to the lowest formation";
  // The only unit of its side returns itself.
  EXPECT_EQ(FindNextUnit(enemy, 1, 0), enemy);
}

TEST_F(OrdersSupportTest, ReverseOnlyReadyOrPinnedVehicles) {
  struct Case {
    const char* what;
    uint8_t cls, status;
    bool moves;
  };
  const Case cases[] = {
      {"a pinned tank", kClassTank, STATUS_PINNED, true},
      {"a retreating tank", kClassTank, STATUS_RETREATING, false},
      {"infantry", kClassRifles, STATUS_READY, false},
      {"a towed gun", kClassMortar, STATUS_READY, false},
      {"an aircraft", kClassLightAircraft, STATUS_READY, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    const int16_t u = Unit(0, c.cls, 10, 10, "Mover");
    gUnit[u].status = c.status;
    gLoc[u].facing = 0;  // east: backs west
    // A ready or pinned vehicle backs one hex away from its facing: with facing 0, x 10 becomes x
    // 9, and a "reversing" line is printed.
    ReverseUnit(u, 0, 1);
    EXPECT_EQ(ByValue(gLoc[u].x) == 9, c.moves);
    EXPECT_EQ(ByValue(gLoc[u].facing), 0) << "a reverse keeps the facing";
    EXPECT_EQ(Printed("Mover reversing...\n"), c.moves);
  }
  // A step beyond column gMaxX - 1 is not even tried.
  Fresh();
  const int16_t u = Unit(0, kClassTank, gMaxX - 1, 10, "Edge");
  // Facing 3 is opposite facing 0, so the unit would back east from column gMaxX - 1, and nothing
  // is printed or moved.
  gLoc[u].facing = 3;
  ReverseUnit(u, 0, 1);
  EXPECT_FALSE(Printed("Edge reversing...\n"));
  EXPECT_EQ(ByValue(gLoc[u].x), gMaxX - 1);
}

TEST_F(OrdersSupportTest, RetreatWalksClampsAndLeavesAtTheEdge) {
  // Clamped to column 1: the routed unit ends its walk there and leaves.
  const int16_t u = Unit(0, kClassTank, 5, 10, "Runner");
  gUnit[u].status = STATUS_ROUTED;
  gUnit[u].speed = 30;
  // The target column -20 is clamped to column 1, and a routed unit that ends its walk there
  // leaves the map.
  RetreatUnitTo(u, -20, 10);
  EXPECT_EQ(ByValue(gUnit[u].offMap), 1);
  EXPECT_TRUE(Printed("Runner EXITS MAP"));
  EXPECT_TRUE(Printed("Runner RETREATING\n"));

  // One that ends in column 2 stays.
  Fresh();
  const int16_t v = Unit(0, kClassTank, 6, 10, "Stayer");
  gUnit[v].status = STATUS_RETREATING;
  gUnit[v].speed = 30;
  // Column 2 is not an exit column, so the unit stops at x 2 and stays on the map.
  RetreatUnitTo(v, 2, 10);
  EXPECT_EQ(ByValue(gLoc[v].x), 2);
  EXPECT_EQ(ByValue(gUnit[v].offMap), 0);

  // A hidden unit of the computer's side walks silently but its exit is told.
  Fresh();
  gGameMode = 1;
  const int16_t w = Unit(1, kClassTank, gMaxX - 5, 10, "Hidden");
  gLoc[w].hidden = 1;
  gUnit[w].status = STATUS_ROUTED;
  gUnit[w].speed = 30;
  // A target beyond gMaxX is clamped to the far edge, where the hidden unit leaves; only its exit
  // line is printed.
  RetreatUnitTo(w, gMaxX + 5, 10);
  EXPECT_FALSE(Printed("Hidden RETREATING\n"));
  EXPECT_TRUE(Printed("Hidden EXITS MAP"));

  // A computer unit seen when it steps is shown for that step, even when
  // the step takes it out of every enemy's sight.
  Fresh();
  gGameMode = 1;
  const int16_t seen = Unit(1, kClassTank, 10, 10, "Seen");
  gLoc[seen].hidden = 0;
  gUnit[seen].status = STATUS_RETREATING;
  gUnit[seen].speed = 30;
  RetreatUnitTo(seen, 11, 10);
  EXPECT_EQ(ByValue(gLoc[seen].x), 11);
  // Sight is worked out again after the step, so the unit ends hidden, yet its RETREATING line
  // still prints because it was seen when the step began.
  EXPECT_EQ(ByValue(gLoc[seen].hidden), 1) << "no enemy sees it now";
  EXPECT_TRUE(Printed("Seen RETREATING\n"));

  // No path and two hexes or more away: nothing moves.
  Fresh();
  const int16_t s = Unit(0, kClassTank, 10, 10, "Stuck");
  gUnit[s].status = STATUS_ROUTED;
  gUnit[s].speed = 0;
  // With speed 0 there is no path, and the 8 hexes from x 10 to x 2 are too far to cover without
  // one, so the unit stays at x 10.
  RetreatUnitTo(s, 2, 10);
  EXPECT_EQ(ByValue(gLoc[s].x), 10);
}

TEST_F(OrdersSupportTest, TheRoutPassNowMovesFleeingUnits) {
  // Side 0's home edge is 0, and the routed side-0 unit at x 12 is expected to end at a smaller x.
  gScenario.homeEdge[0] = 0;
  gScenario.homeEdge[1] = 1;
  const int16_t u = Unit(0, kClassTank, 12, 10, "Fleeing");
  gUnit[u].status = STATUS_ROUTED;
  gUnit[u].speed = 30;
  gUnit[u].morale = 1;
  // The rout pass moves the unit through gRetreatUnitTo, the pointer checked in the ski test.
  RetreatAndRout(0);
  EXPECT_LT(ByValue(gLoc[u].x), 12) << "towards the home edge";
}

TEST_F(OrdersSupportTest, TargetListNearestFirstAndSightingsTidied) {
  battle->AddWeapon("Dummy", 1);
  const int16_t gun = battle->AddWeapon("Gun", 6);
  battle->Weapon(gun).range = 8;
  battle->Weapon(gun).accuracy = 15;
  const int16_t tank = Unit(0, kClassTank, 5, 10, "Shooter");
  battle->GiveWeapon(tank, 0, gun, 10, 10);
  gUnit[tank].weaponActive[0] = 1;
  const int16_t far = Unit(1, kClassTank, 11, 10, "Far");
  const int16_t nearB = Unit(1, kClassTank, 8, 10, "Near B");
  const int16_t nearA = Unit(1, kClassTank, 8, 11, "Near A");
  // From the tank at 5:10 the targets lie 6, 3, 3 and 11 hexes away; the gun reaches 8, so the
  // last is seen but not listed.
  const int16_t out = Unit(1, kClassTank, 16, 10, "Out of reach");
  UpdateSpotting(tank, SPOT_REFRESH, 1);
  ASSERT_EQ(gLosList[tank][out], 1) << "seen, beyond the gun";
  // The list is sorted nearest first, with ties broken by unit number, and ended by -1; any
  // sighting that no weapon can reach is cleared from gLosList.
  BuildTargetList(tank);
  // Near A and Near B at the same range: by unit number.
  const int16_t first = std::min(nearA, nearB), second = std::max(nearA, nearB);
  EXPECT_EQ(ByValue(gTargetList[0]), first);
  EXPECT_EQ(ByValue(gTargetList[1]), second);
  EXPECT_EQ(ByValue(gTargetList[2]), far);
  EXPECT_EQ(ByValue(gTargetList[3]), -1);
  EXPECT_EQ(gLosList[tank][out], 0) << "out of every weapon's reach: no longer counted as seen";
}

TEST_F(OrdersSupportTest, WeaponBoxShowsRoundsAndRange) {
  battle->AddWeapon("Dummy", 1);
  const int16_t gun = battle->AddWeapon("Main gun", 6);
  battle->Weapon(gun).range = 20;
  const int16_t tank = Unit(0, kClassTank, 5, 10, "Tank");
  battle->GiveWeapon(tank, 0, gun, 10, 5);
  // The gun comes with 10 and 5 rounds, and 3 sabot and 2 HEAT are added; "ap:10" matches the 5, 3
  // and 2 summed.
  gUnit[tank].ammo[0][AMMO_SABOT] = 3;
  gUnit[tank].ammo[0][AMMO_HEAT] = 2;
  const int16_t enemy = Unit(1, kClassTank, 6, 10, "Target");
  gUnit[tank].order = enemy;
  WeaponChoiceBox(tank);
  EXPECT_TRUE(Printed("1. Main gun "));
  EXPECT_TRUE(Printed("he:10"));
  EXPECT_TRUE(Printed("ap:10")) << "AP, sabot and HEAT of the first weapon together";
  EXPECT_TRUE(Printed("-                  \n"));
  EXPECT_TRUE(Printed("Target: Target\n"));
  // At one hex the range reads "hex"; at two, "es" is printed as a separate piece, so the test
  // checks that it is missing at one hex and present at two.
  EXPECT_TRUE(Printed("Range:    1 hex"));
  EXPECT_FALSE(Printed("es"));
  battle->ClearMessages();
  battle->Place(enemy, 7, 10);
  WeaponChoiceBox(tank);
  EXPECT_TRUE(Printed("Range:    2 hex"));
  EXPECT_TRUE(Printed("es"));
}

}  // namespace
}  // namespace battletest
