// The load menu: its refusals as the player reads them, and its buttons
// driven by their hotkeys.
#include <gtest/gtest.h>

#include <functional>

#include "battle/load_menu.h"
#include "world/scenario.h"
#include "ui/toolkit.h"
#include "battle/transport.h"
#include "tests/support/battle_harness.h"
#include "tests/support/screen_harness.h"

namespace battletest {
namespace {

// Each test starts with a truck of lift capacity 112 and a rifle squad, both on side 0 and both in
// hex 5,5. Because they share a hex, a load between them never meets the distance check.
class LoadMenuTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    // The mouse rests mid-map: no edge scrolling, no clicks.
    gMouseX = 200;
    gMouseY = 200;
    // The indices are kept in the fixture fields so each test can pass them straight to LoadMenu
    // and LoadWithClickedUnit.
    truck = battle->AddUnit(0, kClassTruck, 5, 5);
    battle->Unit(truck).liftCapacity = 112;
    squad = battle->AddUnit(0, kClassRifles, 5, 5);
  }
  int16_t truck = -1, squad = -1;
};

// Each case builds a fresh harness with its own truck and squad, then changes one thing. The
// clicked unit is passed by reference so the "itself" case can turn it into the truck.
TEST_F(LoadMenuTest, ClickedUnitRefusalsAndLoads) {
  struct Case {
    const char* name;
    std::function<void(BattleHarness&, int16_t truck, int16_t& clicked)> setUp;
    bool loads;
    // Cases that only check whether the load happened leave this empty.
    const char* message;  // "" when none is expected
  };
  const Case cases[] = {
      {"itself", [](BattleHarness&, int16_t t, int16_t& c) { c = t; }, false, "<<<CAN'T LOAD SELF>>>"},
      {"the enemy", [](BattleHarness& h, int16_t, int16_t& c) { h.Unit(c).side = 1; }, false, "<<<WRONG PLAYER>>>"},
      {"two hexes off", [](BattleHarness& h, int16_t, int16_t& c) { h.Place(c, 7, 5); }, false,
       "<<< Unit 1 IS TOO FAR AWAY>>>"},
      {"next hex", [](BattleHarness& h, int16_t, int16_t& c) { h.Place(c, 6, 5); }, false,
       "<<< Unit 1 IS TOO FAR AWAY>>>"},
      {"next hex from a barge",
       [](BattleHarness& h, int16_t t, int16_t& c) {
         // Only the truck's class changes here, yet the same one-hex distance that the "next hex"
         // case refuses is accepted.
         h.Unit(t).unitClass = kClassLandingBarge;
         h.Place(c, 6, 5);
       },
       true, ""},
      {"far off at set-up",
       [](BattleHarness& h, int16_t, int16_t& c) {
         // Turn 0 counts as set-up, so the squad at 12,12 still loads despite the distance.
         gScenario.turn = 0;
         h.Place(c, 12, 12);
       },
       true, ""},
      {"fleeing",
       [](BattleHarness& h, int16_t, int16_t& c) {
         // Routed with suppression 50 gives the same fleeing message as the retreating squad in
         // FleeingUnitIsTold.
         h.Unit(c).status = STATUS_ROUTED;
         h.Unit(c).suppression = 50;
       },
       false, "<<< Unit 1 IS FLEEING>>>"},
      {"too heavy", [](BattleHarness& h, int16_t, int16_t& c) { h.Unit(c).men = 13; }, false,
       "<<< Unit 1 IS TOO HEAVY>>>"},
      {"helicopter over woods",
       [](BattleHarness& h, int16_t t, int16_t&) {
         h.Unit(t).unitClass = kClassHelicopter;
         h.Unit(t).aircraft = 1;
         h.AddFlags(5, 5, HEX_TREES);
       },
       false, "<<<YOU CANNOT LOAD TROOPS HERE>>>"},
      {"passenger already carries",
       [](BattleHarness& h, int16_t, int16_t& c) {
         // The clicked squad becomes a carrier itself, with capacity 105 and a two-man rider. It
         // is then refused as a passenger even though it stands in the same hex.
         h.Unit(c).liftCapacity = 105;
         const int16_t rider = h.AddUnit(0, kClassRifles, 5, 5);
         h.Unit(rider).men = 2;
         LoadPassenger(c, rider);
       },
       false, "<<< Unit 1 NOT LOADED>>>"},
      {"fixed auxiliary at set-up",
       [](BattleHarness& h, int16_t, int16_t& c) {
         gScenario.turn = 0;
         h.Unit(c).auxiliary = 2;
       },
       false, "Loading/unloading is not available for 'Fixed Auxiliary' units in deployment"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BattleHarness h;
    const int16_t t = h.AddUnit(0, kClassTruck, 5, 5);
    h.Unit(t).liftCapacity = 112;
    int16_t clicked = h.AddUnit(0, kClassRifles, 5, 5);
    c.setUp(h, t, clicked);
    // The result counts as a load only when it equals the truck, so any other return value counts
    // as a refusal.
    const int16_t result = LoadWithClickedUnit(t, clicked);
    EXPECT_EQ(result == t, c.loads);
    if (*c.message) {
      // On failure, the last message shown is printed so the refusal that was actually given can
      // be seen.
      EXPECT_TRUE(h.MessagesContain(c.message)) << (h.Messages().empty() ? "" : h.Messages().back());
    }
    EXPECT_BATTLE_INVARIANTS(h);
  }
}

// The squad, passed first as the menu's unit, does not become the carrier. The truck, which has
// the larger capacity, carries it.
TEST_F(LoadMenuTest, TheLargerCapacityCarries) {
  // The menu's unit is the squad; the clicked truck carries it.
  EXPECT_EQ(LoadWithClickedUnit(squad, truck), truck);
  EXPECT_EQ(ByValue(battle->Unit(squad).carriedBy), truck);
  // Equal capacities: the clicked unit carries.
  BattleHarness h;
  const int16_t a = h.AddUnit(0, kClassTruck, 5, 5), b = h.AddUnit(0, kClassTruck, 5, 5);
  // When the capacities are equal at 250, the tie goes to the clicked unit, which is the second
  // argument.
  h.Unit(a).liftCapacity = h.Unit(b).liftCapacity = 250;
  EXPECT_EQ(LoadWithClickedUnit(a, b), b);
}

TEST_F(LoadMenuTest, CarrierWithPassengersUnloads) {
  ASSERT_EQ(LoadPassenger(truck, squad), truck);
  // Opening the menu on a carrier that has passengers unloads them into its own hex, x 5.
  EXPECT_EQ(LoadMenu(truck), truck);
  EXPECT_EQ(ByValue(battle->Unit(squad).carriedBy), -1);
  EXPECT_EQ(ByValue(gLoc[squad].x), 5);

  ASSERT_EQ(LoadPassenger(truck, squad), truck);
  // Deep water under the truck makes the unload fail. The squad stays aboard, and the message
  // names unit 0, the truck.
  battle->SetHex(5, 5, {HEX_WATER, -2});
  EXPECT_EQ(LoadMenu(truck), truck);
  EXPECT_TRUE(battle->MessagesContain("<<< Unit 0 CAN'T UNLOAD HERE>>>"));
  EXPECT_EQ(ByValue(battle->Unit(squad).carriedBy), truck);
  EXPECT_BATTLE_INVARIANTS(*battle);
}

// After the boat unloads, its record is freed (inUse 0). LoadMenu then returns the rider's index,
// because no boat remains to show.
TEST_F(LoadMenuTest, EmptiedRiverBoatHandsOverToItsPassenger) {
  const int16_t boat = battle->AddUnit(0, kClassAssaultBoat, 6, 6);
  battle->Unit(boat).liftCapacity = 20;
  battle->Unit(boat).oobEntry = 246;
  const int16_t rider = battle->AddUnit(0, kClassRifles, 6, 6);
  ASSERT_EQ(LoadPassenger(boat, rider), boat);
  EXPECT_EQ(LoadMenu(boat), rider) << "the boat's record is gone";
  EXPECT_EQ(battle->Unit(boat).inUse, 0);
}

TEST_F(LoadMenuTest, FleeingUnitIsTold) {
  battle->Unit(squad).status = STATUS_RETREATING;
  battle->Unit(squad).suppression = 30;
  // A fleeing unit gets its own index back and only a message.
  EXPECT_EQ(LoadMenu(squad), squad);
  EXPECT_TRUE(battle->MessagesContain("<<< Unit 1 IS FLEEING>>>"));
}

// The key is queued before LoadMenu opens: 'q' cancels, 'l' loads in this hex, and 'd' loads the
// whole platoon, both in battle (turn 3) and at set-up (turn 0).
TEST_F(LoadMenuTest, ButtonsByHotkey) {
  struct Case {
    const char* name;
    int key;
    uint8_t turn;
    bool loaded;
  };
  const Case cases[] = {
      {"cancel", 'q', 3, false},
      {"this hex", 'l', 3, true},
      {"whole platoon in battle", 'd', 3, true},
      {"whole platoon at set-up", 'd', 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BattleHarness h;
    // The mouse is set mid-map again for each case, as in SetUp, so only the queued key drives the
    // menu.
    gMouseX = 200;
    gMouseY = 200;
    gScenario.turn = c.turn;
    const int16_t t = h.AddUnit(0, kClassTruck, 5, 5);
    h.Unit(t).liftCapacity = 112;
    const int16_t s = h.AddUnit(0, kClassRifles, 5, 5);
    h.Screen().ThenKey(c.key);
    const int16_t shown = LoadMenu(s);
    // The menu is expected to close on the one queued key without the screen harness giving up.
    EXPECT_FALSE(h.Screen().GaveUp());
    EXPECT_EQ(ByValue(h.Unit(s).carriedBy) == t, c.loaded);
    EXPECT_EQ(shown, c.loaded ? t : s) << "the carrier is shown after a load";
    EXPECT_BATTLE_INVARIANTS(h);
  }
}

}  // namespace
}  // namespace battletest
