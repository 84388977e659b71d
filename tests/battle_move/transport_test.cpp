// Passenger chains: loading, unloading, weights, refusals and automatic
// mounting.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "battle/move_step.h"
#include "world/scenario.h"
#include "battle/transport.h"
#include "tests/support/battle_harness.h"

namespace battletest {
namespace {

// Fixture for the transport tests. Truck() and Squad() place side-0 units on (5,5) by default. The
// truck gets a lift capacity of 130 and a load cost of 10; the squad gets 8 men.
class TransportTest : public BattleTest {
 protected:
  int16_t Truck(int x = 5, int y = 5, uint8_t capacity = 130) {
    const int16_t t = battle->AddUnit(0, kClassTruck, x, y);
    battle->Unit(t).liftCapacity = capacity;
    battle->Unit(t).loadCost = 10;
    return t;
  }
  // A squad's men make up its weight in these tests: three 8-man squads give a PassengerLoadWeight
  // of 24 below.
  int16_t Squad(int x = 5, int y = 5, uint8_t men = 8) {
    const int16_t s = battle->AddUnit(0, kClassRifles, x, y);
    battle->Unit(s).men = men;
    return s;
  }
};

// Three squads board one after another. Squad c starts on another hex, (6,5), with an order set,
// yet it still boards. Each new passenger goes to the head of the chain, giving truck, c, b, a.
// Every carriedBy points one step back toward the truck. Every passenger is taken off the map (x =
// -1, hidden), and loading clears c's order.
TEST_F(TransportTest, ThreeSquadsIntoATruckAndOutAgain) {
  const int16_t truck = Truck(5, 5);
  const int16_t a = Squad(5, 5), b = Squad(5, 5), c = Squad(6, 5);
  battle->Unit(c).order = 1;
  for (int16_t s : {a, b, c}) {
    ASSERT_EQ(LoadPassenger(truck, s), truck);
    EXPECT_BATTLE_INVARIANTS(*battle);
  }
  EXPECT_EQ(ByValue(battle->Unit(truck).passenger), c) << "the last loaded heads the chain";
  EXPECT_EQ(ByValue(battle->Unit(c).passenger), b);
  EXPECT_EQ(ByValue(battle->Unit(b).passenger), a);
  EXPECT_EQ(ByValue(battle->Unit(a).passenger), -1);
  EXPECT_EQ(ByValue(battle->Unit(c).carriedBy), truck);
  EXPECT_EQ(ByValue(battle->Unit(b).carriedBy), c);
  EXPECT_EQ(ByValue(battle->Unit(a).carriedBy), b);
  for (int16_t s : {a, b, c}) {
    EXPECT_EQ(TopCarrier(s), truck);
    EXPECT_EQ(ByValue(gLoc[s].x), -1);
    EXPECT_EQ(gLoc[s].hidden, 1);
  }
  EXPECT_EQ(ByValue(battle->Unit(c).order), ORDER_NONE);
  EXPECT_EQ(PassengerLoadWeight(truck), 24);

  // The truck's suppression and moves are set before unloading so that their effect on the
  // passengers can be checked. Each passenger leaves with the suppression of the unit in front of
  // it plus one: c gets 4 + 1 = 5, and b gets 5 + 1 = 6.
  battle->Unit(truck).suppression = 4;
  battle->Unit(truck).movesUsed = 3;
  // With a second argument of 1, one call empties the whole chain onto the truck's hex and marks
  // each unit as unloaded. It returns a, the last unit off. A second call on the empty truck
  // returns UNLOAD_NONE.
  EXPECT_EQ(UnloadCarrier(truck, 1, 0, 0, -1), a) << "the last one off is the end of the chain";
  for (int16_t s : {a, b, c}) {
    EXPECT_EQ(ByValue(gLoc[s].x), 5);
    EXPECT_EQ(ByValue(gLoc[s].y), 5);
    EXPECT_EQ(TopCarrier(s), s);
    EXPECT_EQ(ByValue(battle->Unit(s).carriedBy), -1);
    EXPECT_EQ(ByValue(battle->Unit(s).passenger), -1);
    EXPECT_EQ(battle->Unit(s).unloadedMark, 1);
  }
  EXPECT_EQ(battle->Unit(c).suppression, 5) << "the truck's + 1";
  EXPECT_EQ(battle->Unit(b).suppression, 6) << "the unit in front's + 1";
  EXPECT_EQ(ByValue(battle->Unit(truck).passenger), -1);
  EXPECT_EQ(UnloadCarrier(truck, 1, 0, 0, -1), UNLOAD_NONE);
  EXPECT_BATTLE_INVARIANTS(*battle);
}

// Carriers nest only one level deep: a truck holding a squad cannot board the barge, and a truck
// aboard the barge cannot take passengers. Both refusals are LOAD_ALREADY_LINKED. Once the empty
// truck is aboard, TopCarrier of the truck is the barge.
TEST_F(TransportTest, TruckOntoABarge) {
  const int16_t barge = battle->AddUnit(0, kClassLandingBarge, 5, 5);
  battle->Unit(barge).liftCapacity = 240;
  battle->Unit(barge).speed = 0;
  battle->Unit(barge).swim = 8;
  const int16_t truck = Truck(5, 5);
  const int16_t squad = Squad(5, 5);
  ASSERT_EQ(LoadPassenger(truck, squad), truck);
  EXPECT_EQ(LoadPassenger(barge, truck), LOAD_ALREADY_LINKED) << "a loaded truck does not board";
  ASSERT_EQ(UnloadCarrier(truck, 0, 0, 0, -1), squad);
  ASSERT_EQ(LoadPassenger(barge, truck), barge);
  EXPECT_EQ(LoadPassenger(truck, squad), LOAD_ALREADY_LINKED) << "nothing boards a carried truck";
  EXPECT_EQ(TopCarrier(truck), barge);
  // The barge moves to (7,6) while loaded, so the unload below shows that the truck lands on the
  // carrier's current hex.
  battle->Place(barge, 7, 6);
  ASSERT_EQ(UnloadCarrier(barge, 0, 0, 0, -1), truck);
  EXPECT_EQ(ByValue(gLoc[truck].x), 7);
  EXPECT_EQ(ByValue(gLoc[truck].y), 6);
  EXPECT_BATTLE_INVARIANTS(*battle);
}

// Each case starts from a new harness holding a truck of capacity 130 and a rifle squad on (5,5),
// then breaks one condition. After any refusal both unit records must match their earlier bytes
// exactly. gMoveUndo.unit is set to 7 beforehand and must be cleared to -1 only when the result is
// LOAD_INVALID.
TEST_F(TransportTest, EveryRefusalLeavesBothUnitsAlone) {
  struct Case {
    const char* name;
    std::function<void(BattleHarness&, int16_t& carrier, int16_t& passenger)> setUp;
    int16_t result;
  };
  const Case cases[] = {
      {"no such carrier", [](BattleHarness&, int16_t& c, int16_t&) { c = -1; }, LOAD_INVALID},
      {"carrier past the unit count", [](BattleHarness&, int16_t& c, int16_t&) { c = 900; }, LOAD_INVALID},
      {"passenger out of the table", [](BattleHarness&, int16_t&, int16_t& p) { p = 1000; }, LOAD_INVALID},
      {"itself", [](BattleHarness&, int16_t& c, int16_t& p) { p = c; }, LOAD_INVALID},
      {"other side", [](BattleHarness& h, int16_t&, int16_t& p) { h.Unit(p).side = 1; }, LOAD_INVALID},
      {"passenger not in use", [](BattleHarness& h, int16_t&, int16_t& p) { h.Unit(p).inUse = 0; }, LOAD_INVALID},
      {"too heavy", [](BattleHarness& h, int16_t&, int16_t& p) { h.Unit(p).men = 31; }, LOAD_TOO_HEAVY},
      {"gun into a foot-only carrier",
       [](BattleHarness& h, int16_t& c, int16_t& p) {
         h.Unit(c).liftCapacity = 30;
         h.Unit(p).squadFlag = 1;
       },
       LOAD_TOO_HEAVY},
      {"vehicle into a gun carrier",
       [](BattleHarness& h, int16_t&, int16_t& p) {
         // The squad becomes motorised with a load cost of only 5 and is still refused as too
         // heavy, so the refusal comes from the passenger being motorised and not from its weight.
         h.Unit(p).motorised = 1;
         h.Unit(p).loadCost = 5;
       },
       LOAD_TOO_HEAVY},
      {"passenger carried",
       [](BattleHarness& h, int16_t&, int16_t& p) {
         // The squad is first loaded into a second truck, so it already has a carrier when the
         // case's own load is tried.
         const int16_t other = h.AddUnit(0, kClassTruck, 5, 5);
         h.Unit(other).liftCapacity = 130;
         LoadPassenger(other, p);
       },
       LOAD_ALREADY_LINKED},
      {"passenger carries",
       [](BattleHarness& h, int16_t&, int16_t& p) {
         // The squad is given a lift capacity and a rider of its own. It is then a carrier itself
         // and is refused as a passenger.
         h.Unit(p).liftCapacity = 130;
         const int16_t rider = h.AddUnit(0, kClassRifles, 5, 5);
         LoadPassenger(p, rider);
       },
       LOAD_ALREADY_LINKED},
      {"carrier retreating",
       [](BattleHarness& h, int16_t& c, int16_t&) {
         h.Unit(c).status = STATUS_RETREATING;
         h.Unit(c).suppression = 30;
       },
       LOAD_CARRIER_SHAKEN},
      {"helicopter over woods in battle",
       [](BattleHarness& h, int16_t& c, int16_t&) {
         // Trees under a helicopter refuse loading at turn 3; the code after the loop shows that
         // turn 0 allows it.
         h.Unit(c).unitClass = kClassHelicopter;
         h.Unit(c).aircraft = 1;
         h.AddFlags(5, 5, HEX_TREES);
         gScenario.turn = 3;
       },
       LOAD_CANNOT_LAND},
      {"aircraft by a bridge", [](BattleHarness& h, int16_t& c, int16_t&) {
         // Any aircraft over a stone-bridge hex is likewise refused as unable to land.
         h.Unit(c).aircraft = 1;
         h.AddFlags(5, 5, HEX_STONE_BRIDGE);
       },
       LOAD_CANNOT_LAND},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BattleHarness h;
    int16_t carrier = h.AddUnit(0, kClassTruck, 5, 5);
    h.Unit(carrier).liftCapacity = 130;
    int16_t passenger = h.AddUnit(0, kClassRifles, 5, 5);
    c.setUp(h, carrier, passenger);
    gMoveUndo.unit = 7;
    // Snapshots are taken only for indexes inside the unit table, so a case such as -1 is never
    // read or compared.
    const bool validCarrier = carrier >= 0 && carrier < kMaxUnits;
    const bool validPassenger = passenger >= 0 && passenger < kMaxUnits;
    const UnitRecord carrierBefore = validCarrier ? gUnit[carrier] : UnitRecord{};
    const UnitRecord passengerBefore = validPassenger ? gUnit[passenger] : UnitRecord{};
    EXPECT_EQ(LoadPassenger(carrier, passenger), c.result);
    if (validCarrier) {
      EXPECT_EQ(std::memcmp(&carrierBefore, &gUnit[carrier], sizeof(UnitRecord)), 0);
    }
    if (validPassenger) {
      EXPECT_EQ(std::memcmp(&passengerBefore, &gUnit[passenger], sizeof(UnitRecord)), 0);
    }
    EXPECT_EQ(gMoveUndo.unit, c.result == LOAD_INVALID ? -1 : 7) << "only an invalid pair clears the undo";
  }
  // At turn 0 the helicopter sets down anywhere.
  BattleHarness h;
  // At turn 0 a flying helicopter over trees still loads. It lands to do so: its flightState drops
  // to 0 and movesUsed is set to 120.
  const int16_t heli = h.AddUnit(0, kClassHelicopter, 5, 5);
  h.Unit(heli).liftCapacity = 120;
  h.Unit(heli).flightState = 1;
  h.AddFlags(5, 5, HEX_TREES);
  gScenario.turn = 0;
  const int16_t squad = h.AddUnit(0, kClassRifles, 5, 5);
  EXPECT_EQ(LoadPassenger(heli, squad), heli);
  EXPECT_EQ(ByValue(h.Unit(heli).flightState), 0) << "it landed to load";
  EXPECT_EQ(h.Unit(heli).movesUsed, 120) << "and its move is over";
}

// Each case uses a new harness and checks only whether the load succeeds. Capacity 112 takes 12
// men but not 13, and takes a weight-8 mortar with squadFlag, which capacity 12 refuses. A truck
// passenger is refused by a truck of 140 but taken by a barge of 240. A truck with no lift takes
// nobody, and a class-0 unit with no lift shelters up to 15 men.
TEST_F(TransportTest, WeightsAndCapacities) {
  struct Case {
    const char* name;
    uint8_t carrierClass, capacity;
    uint8_t passengerClass, men, weight, squadFlag;
    bool loads;
  };
  const Case cases[] = {
      {"foot at the limit", kClassTruck, 112, kClassRifles, 12, 0, 0, true},
      {"foot one over", kClassTruck, 112, kClassRifles, 13, 0, 0, false},
      {"gun at the limit", kClassTruck, 112, kClassMortar, 4, 8, 1, true},
      {"gun into foot-only", kClassTruck, 12, kClassMortar, 4, 8, 1, false},
      {"vehicle into a gun carrier", kClassTruck, 140, kClassTruck, 2, 10, 0, false},
      {"vehicle into a vehicle carrier", kClassLandingBarge, 240, kClassTruck, 2, 10, 0, true},
      {"no lift", kClassTruck, 0, kClassRifles, 1, 0, 0, false},
      {"fortification shelters 15", 0, 0, kClassRifles, 15, 0, 0, true},
      {"fortification, 16", 0, 0, kClassRifles, 16, 0, 0, false},
      {"empty ammo carrier weighs 6", kClassLandingBarge, 106, kClassAmmoCarrier, 1, 0, 0, true},
  };
  for (const Case& c : cases) {
    BattleHarness h;
    const int16_t carrier = h.AddUnit(0, c.carrierClass, 5, 5);
    h.Unit(carrier).liftCapacity = c.capacity;
    const int16_t p = h.AddUnit(0, c.passengerClass, 5, 5);
    h.Unit(p).men = c.men;
    h.Unit(p).loadCost = c.weight;
    h.Unit(p).squadFlag = c.squadFlag;
    if (c.passengerClass == kClassAmmoCarrier) h.Unit(p).speed = 0;
    EXPECT_EQ(LoadPassenger(carrier, p) == carrier, c.loads) << c.name;
  }
}

// A class-0 unit with lift 99 takes kChainFullLength - 1 one-man squads, for a weight of 19.
TEST_F(TransportTest, AChainOfTwentyIsFull) {
  const int16_t fort = battle->AddUnit(0, 0, 5, 5);
  battle->Unit(fort).liftCapacity = 99;
  std::vector<int16_t> riders;
  for (int i = 0; i < kChainFullLength; ++i) {
    const int16_t s = Squad(5, 5, 1);
    riders.push_back(s);
    if (i < kChainFullLength - 1) {
      ASSERT_EQ(LoadPassenger(fort, s), fort) << i;
    }
  }
  EXPECT_EQ(PassengerLoadWeight(fort), 19);
  // Link the twentieth by hand: the weight is then full whatever it says.
  const int16_t last = riders.back();
  // The last squad is linked at the head of the chain, just as LoadPassenger links one. Its
  // passenger is the old head, the old head's carrier becomes this squad, and the squad is taken
  // off the map.
  battle->Unit(last).passenger = battle->Unit(fort).passenger;
  battle->Unit(battle->Unit(fort).passenger).carriedBy = last;
  battle->Unit(fort).passenger = last;
  battle->Unit(last).carriedBy = fort;
  battle->TakeOffMap(last);
  // With the chain at kChainFullLength links, the weight reads kChainFullWeight whatever the men
  // add up to, and any further load is refused as too heavy.
  EXPECT_EQ(PassengerLoadWeight(fort), kChainFullWeight);
  EXPECT_EQ(LoadPassenger(fort, Squad(5, 5, 1)), LOAD_TOO_HEAVY);
}

// Loading charges the truck the passenger's load cost plus its men, 2 + 1 + 6 = 9. It sets the
// squad's moves to half its speed, 8 / 2 = 4. Unloading raises the squad to the truck's 9 but caps
// it at its own speed of 8. It also charges the truck a quarter of its speed, 20 / 4 = 5, for a
// total of 14.
TEST_F(TransportTest, MovementSpentOnLoadingAndUnloading) {
  const int16_t truck = Truck();
  battle->Unit(truck).speed = 20;
  battle->Unit(truck).movesUsed = 2;
  const int16_t squad = Squad(5, 5, 6);
  battle->Unit(squad).loadCost = 1;
  battle->Unit(squad).speed = 8;
  ASSERT_EQ(LoadPassenger(truck, squad), truck);
  EXPECT_EQ(battle->Unit(truck).movesUsed, 2 + 1 + 6) << "the passenger's weight and men";
  EXPECT_EQ(battle->Unit(squad).movesUsed, 4) << "half its speed";
  ASSERT_EQ(UnloadCarrier(truck, 0, 0, 0, -1), squad);
  EXPECT_EQ(battle->Unit(squad).movesUsed, 8) << "raised by the truck's and capped at its speed";
  EXPECT_EQ(battle->Unit(truck).movesUsed, 9 + 5) << "a quarter of its speed";
}

// Each case loads at turn 0 on plain ground, then changes the hex and the turn before unloading.
// After set-up, deep water refuses the barge's unload unless a bridge is there. Trees or a stone
// building refuse the helicopter's unload, while a clearing does not. At turn 0 every unload is
// allowed. A success returns 1, the squad's index in this new harness, and leaves the squad
// without a carrier; a refusal keeps it aboard.
TEST_F(TransportTest, WhereNothingCanBeUnloaded) {
  struct Case {
    const char* name;
    uint8_t carrierClass;
    HexSpec hex;
    uint8_t turn;
    int16_t result;
  };
  const Case cases[] = {
      {"deep water", kClassLandingBarge, {HEX_WATER, -2}, 2, UNLOAD_DEEP_WATER},
      {"deep water at set-up", kClassLandingBarge, {HEX_WATER, -2}, 0, 1},
      {"deep water under a bridge", kClassLandingBarge, {HEX_WATER | HEX_WOOD_BRIDGE, -2}, 2, 1},
      {"helicopter over woods", kClassHelicopter, {HEX_TREES}, 3, UNLOAD_FORBIDDEN_GROUND},
      {"helicopter over a house", kClassHelicopter, {HEX_STONE_BUILDING}, 3, UNLOAD_FORBIDDEN_GROUND},
      {"helicopter over woods at set-up", kClassHelicopter, {HEX_TREES}, 0, 1},
      {"helicopter in a clearing", kClassHelicopter, {}, 3, 1},
  };
  for (const Case& c : cases) {
    BattleHarness h;
    // Loading happens at turn 0 so that the helicopter over trees is not already refused when it
    // loads, as it is at turn 3 in the refusal test.
    gScenario.turn = 0;
    const int16_t carrier = h.AddUnit(0, c.carrierClass, 5, 5);
    h.Unit(carrier).liftCapacity = 120;
    const int16_t squad = h.AddUnit(0, kClassRifles, 5, 5);
    ASSERT_EQ(LoadPassenger(carrier, squad), carrier) << c.name;
    h.SetHex(5, 5, c.hex);
    gScenario.turn = c.turn;
    EXPECT_EQ(UnloadCarrier(carrier, 0, 0, 0, -1), c.result) << c.name;
    EXPECT_EQ(ByValue(h.Unit(squad).carriedBy) == -1, c.result == 1) << c.name;
    EXPECT_BATTLE_INVARIANTS(h);
  }
}

// Once the boat's only passenger is unloaded at (6,6), the boat's record is freed and taken off
// the map. The squad is marked boatCarried, with hexesMoved 3 and no moves left. Because the boat
// was the top unit, gUnitCount shrinks to end at the squad.
TEST_F(TransportTest, RiverBoatIsFreedOnceEmpty) {
  const int16_t squad = Squad(5, 5, 6);
  const int16_t boat = battle->AddUnit(0, kClassAssaultBoat, 5, 5);  // the highest unit
  battle->Unit(boat).liftCapacity = 20;
  battle->Unit(boat).oobEntry = 246;
  ASSERT_EQ(LoadPassenger(boat, squad), boat);
  battle->Place(boat, 6, 6);
  ASSERT_EQ(UnloadCarrier(boat, 0, 0, 0, -1), squad);
  EXPECT_EQ(battle->Unit(boat).inUse, 0);
  EXPECT_EQ(ByValue(gLoc[boat].x), -1);
  EXPECT_EQ(battle->Unit(squad).boatCarried, 1);
  EXPECT_EQ(ByValue(battle->Unit(squad).hexesMoved), 3);
  EXPECT_EQ(battle->Unit(squad).movesUsed, battle->Unit(squad).speed);
  EXPECT_EQ(gUnitCount, squad + 1);
  EXPECT_BATTLE_INVARIANTS(*battle);
}

// Over a hex of height 2 with obstacle 4, flight level 0 puts the helicopter at altitude 7 and
// level 1 at 13. Taking off sets movesUsed to 15, half its speed of 30, and clears gMoveUndo.unit.
// Asking again for the level it already flies at costs nothing.
TEST_F(TransportTest, HelicopterAltitudeFollowsItsFlightLevel) {
  const int16_t heli = battle->AddUnit(0, kClassHelicopter, 5, 5);
  battle->Hex(5, 5).height = 2;
  battle->Hex(5, 5).obstacle = 4;
  battle->Unit(heli).speed = 30;
  SetHelicopterAltitude(heli, 0);
  EXPECT_EQ(ByValue(gLoc[heli].altitude), 7);
  EXPECT_EQ(ByValue(battle->Unit(heli).flightState), 0);
  gMoveUndo.unit = heli;
  SetHelicopterAltitude(heli, 1);
  EXPECT_EQ(ByValue(gLoc[heli].altitude), 13);
  EXPECT_EQ(ByValue(battle->Unit(heli).flightState), 1);
  EXPECT_EQ(battle->Unit(heli).movesUsed, 15);
  EXPECT_EQ(gMoveUndo.unit, -1);
  SetHelicopterAltitude(heli, 1);
  EXPECT_EQ(battle->Unit(heli).movesUsed, 15) << "already flying";
  battle->Place(heli, 6, 6);
  EXPECT_EQ(ByValue(gLoc[heli].altitude), 9) << "low over flat ground";
  // With flightState 2, asking for level 0 still gives an altitude of 250, so this state does not
  // drop to the level asked for.
  battle->Unit(heli).flightState = 2;
  SetHelicopterAltitude(heli, 0);
  EXPECT_EQ(ByValue(gLoc[heli].altitude), 250);
}

// Formation f has trucks at (6,5) and (12,5), while another formation's truck stands on the
// squads' own hex. Mounting f sends a to the nearer truck and b to the farther one. The class-55
// team and the garrison squad stay on foot, and the other formation's truck stays empty even
// though it is the closest.
TEST_F(TransportTest, MountingAFormation) {
  const int16_t f = battle->AddFormation(0);
  const int16_t other = battle->AddFormation(0);
  const int16_t nearTruck = battle->AddUnit(0, kClassTruck, 6, 5, f);
  const int16_t farTruck = battle->AddUnit(0, kClassTruck, 12, 5, f);
  const int16_t strangerTruck = battle->AddUnit(0, kClassTruck, 5, 5, other);
  for (int16_t t : {nearTruck, farTruck, strangerTruck}) battle->Unit(t).liftCapacity = 112;
  const int16_t a = battle->AddUnit(0, kClassRifles, 5, 5, f);
  const int16_t b = battle->AddUnit(0, kClassRifles, 5, 5, f);
  const int16_t hq = battle->AddUnit(0, 55, 5, 5, f);  // a headquarters team
  const int16_t garrison = battle->AddUnit(0, kClassRifles, 5, 5, f);
  battle->Unit(garrison).garrison = 1;
  for (int16_t s : {a, b, hq, garrison}) battle->Unit(s).men = 8;  // one squad a truck

  MountFormation(0, f, 1);
  EXPECT_EQ(ByValue(battle->Unit(a).carriedBy), nearTruck) << "nearest first";
  EXPECT_EQ(ByValue(battle->Unit(b).carriedBy), farTruck) << "the near one is full";
  EXPECT_EQ(ByValue(battle->Unit(hq).carriedBy), -1) << "support left out";
  EXPECT_EQ(ByValue(battle->Unit(garrison).carriedBy), -1) << "kept out of mounting";
  EXPECT_EQ(ByValue(battle->Unit(strangerTruck).passenger), -1) << "another formation's transport";
  EXPECT_BATTLE_INVARIANTS(*battle);
}

// Each case uses a new harness with a carrier on (6,5) and a squad on (5,5). For side 0, missions
// 0 and 1 mount the squad automatically, while 2 and 3 do not. With gBeach set, a truck is not
// used, but an amphibian is.
TEST_F(TransportTest, WhoMountsAutomatically) {
  struct Case {
    const char* name;
    uint8_t mission;
    uint8_t beach;
    uint8_t carrierClass;
    bool mounted;
  };
  const Case cases[] = {
      {"assault", 0, 0, kClassTruck, true},
      {"advance", 1, 0, kClassTruck, true},
      {"delay", 2, 0, kClassTruck, false},
      {"defend", 3, 0, kClassTruck, false},
      {"beach: not a truck", 0, 1, kClassTruck, false},
      {"beach: an amphibian", 0, 1, kClassAmphibian, true},
  };
  for (const Case& c : cases) {
    BattleHarness h;
    gScenario.mission[0] = c.mission;
    gBeach = c.beach;
    const int16_t carrier = h.AddUnit(0, c.carrierClass, 6, 5);
    h.Unit(carrier).liftCapacity = 120;
    const int16_t squad = h.AddUnit(0, kClassRifles, 5, 5);
    MountUpSide(0, 0, 0);
    EXPECT_EQ(ByValue(h.Unit(squad).carriedBy) == carrier, c.mounted) << c.name;
    EXPECT_BATTLE_INVARIANTS(h);
  }
}

// Only units on (5,5) that are not shaken are mounted: the retreating squad and the squad at (7,7)
// stay out. The truck takes the squad and is the value returned, and the halftrack is left empty.
TEST_F(TransportTest, MountingOneHex) {
  const int16_t f = battle->DefaultFormation(0);
  const int16_t truck = Truck(5, 5);
  const int16_t apc = battle->AddUnit(0, kClassHalftrack, 5, 5, f);
  battle->Unit(apc).liftCapacity = 110;
  const int16_t here = Squad(5, 5, 8), there = Squad(7, 7, 8), shaken = Squad(5, 5, 4);
  battle->Unit(shaken).suppression = 30;
  battle->Unit(shaken).status = STATUS_RETREATING;
  EXPECT_EQ(MountHexIntoTransports(0, f, 5, 5), truck);
  EXPECT_EQ(ByValue(battle->Unit(here).carriedBy), truck) << "the first vehicle that takes it";
  EXPECT_EQ(ByValue(battle->Unit(there).carriedBy), -1);
  EXPECT_EQ(ByValue(battle->Unit(shaken).carriedBy), -1);
  EXPECT_EQ(ByValue(battle->Unit(apc).passenger), -1);
  // Once (5,5) has been mounted, a call with coordinates -1, -1 finds nothing to carry and returns
  // -1.
  EXPECT_EQ(MountHexIntoTransports(0, f, -1, -1), -1) << "on their own hexes: nothing left to carry there";
  EXPECT_BATTLE_INVARIANTS(*battle);
}

// A helicopter takes passengers on its hex while it is landed: its flight
// level is 0, though its map altitude is the ground's height + 3.
TEST_F(TransportTest, MountingOneHexIntoALandedHelicopter) {
  // For each flight level a new battle places a helicopter whose map altitude is above 0. Only
  // flightState 0 lets the squad on its hex mount, so mounting goes by flight level and not by
  // altitude.
  struct Case {
    int16_t flightState;
    bool mounted;
  } cases[] = {{0, true}, {1, false}, {2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flightState);
    Fresh();
    const int16_t f = battle->DefaultFormation(0);
    const int16_t heli = battle->AddUnit(0, kClassHelicopter, 5, 5, f);
    battle->Unit(heli).liftCapacity = 130;
    battle->Unit(heli).flightState = c.flightState;
    SetHelicopterAltitude(heli, 0);
    ASSERT_GT(ByValue(gLoc[heli].altitude), 0);
    const int16_t squad = Squad(5, 5, 8);
    EXPECT_EQ(MountHexIntoTransports(0, f, 5, 5), c.mounted ? heli : -1);
    EXPECT_EQ(ByValue(battle->Unit(squad).carriedBy), c.mounted ? heli : -1);
    EXPECT_BATTLE_INVARIANTS(*battle);
  }
}

// A squad unloaded from a hidden truck stays hidden, and so does its flag marker at LOC_UNIT_FLAGS
// + squad. Once the truck is visible again, a reload and unload leave the marker visible, so each
// unload takes the hidden state from the carrier.
TEST_F(TransportTest, PassengersOfAHiddenCarrierStayHidden) {
  const int16_t truck = Truck(5, 5);
  const int16_t squad = Squad(5, 5);
  ASSERT_EQ(LoadPassenger(truck, squad), truck);
  gLoc[truck].hidden = 1;
  ASSERT_EQ(UnloadCarrier(truck, 0, 0, 0, -1), squad);
  EXPECT_EQ(gLoc[squad].hidden, 1);
  EXPECT_EQ(gLoc[LOC_UNIT_FLAGS + squad].hidden, 1) << "its flag marker too";
  gLoc[truck].hidden = 0;
  ASSERT_EQ(LoadPassenger(truck, squad), truck);
  ASSERT_EQ(UnloadCarrier(truck, 0, 0, 0, -1), squad);
  EXPECT_EQ(gLoc[LOC_UNIT_FLAGS + squad].hidden, 0);
}

TEST_F(TransportTest, DamagedTablesEndEveryLoop) {
  // A unit count from a damaged file beyond the table: the mounting passes
  // stop at the table's end.
  const int16_t truck = Truck(5, 5);
  const int16_t squad = Squad(5, 5);
  // A unit count of 1500 lies past the table, yet both mounting passes still end and leave the
  // squad in the truck. The count is then put back to 2, the units actually present.
  gUnitCount = 1500;
  MountUpSide(0, 0, 0);
  MountHexIntoTransports(0, battle->DefaultFormation(0), 5, 5);
  gUnitCount = 2;
  EXPECT_EQ(ByValue(battle->Unit(squad).carriedBy), truck);

  // A chain that loops back on itself unloads each unit once and ends.
  const int16_t other = Squad(5, 5);
  // The truck's chain is rewired into a loop in which squad carries other and other carries squad.
  // The weight reads full for it, and unloading must still end and return a unit index.
  ASSERT_EQ(UnloadCarrier(truck, 0, 0, 0, -1), squad);
  battle->Unit(truck).passenger = squad;
  battle->Unit(squad).passenger = other;
  battle->Unit(other).passenger = squad;
  battle->Unit(squad).carriedBy = truck;
  battle->Unit(other).carriedBy = squad;
  EXPECT_EQ(PassengerLoadWeight(truck), kChainFullWeight);
  EXPECT_GE(UnloadCarrier(truck, 0, 0, 0, -1), 0);
  EXPECT_BATTLE_INVARIANTS(*battle);
  // TopCarrier gives up after ten links.
  battle->Unit(squad).carriedBy = other;
  battle->Unit(other).carriedBy = squad;
  const int16_t top = TopCarrier(squad);
  EXPECT_TRUE(top == squad || top == other);
}

}  // namespace
}  // namespace battletest
