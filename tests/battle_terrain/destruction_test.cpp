// Unit destruction on a small fixture: carrier chains, the exploding
// ammunition carrier, the helicopter crash, foot icons by the men left, and
// the end-of-phase passes over abandoned vehicles and wreck markers.
#include "battle/destruction.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "world/hexgeom.h"
#include "world/preferences.h"
#include "world/scenario.h"
#include "runtime/settings.h"
#include "tests/support/battle_harness.h"

namespace {

using battletest::BattleTest;
using battletest::kClassAmmoCarrier;
using battletest::kClassHelicopter;
using battletest::kClassMortar;
using battletest::kClassRifles;
using battletest::kClassTank;
using battletest::kClassTruck;

// Each entry is a (killer, victim) pair in the order kills were credited. The fixture empties it
// before every test, so tests can compare the whole vector against an exact expected sequence.
std::vector<std::pair<int, int>> gKills;
// Installed as the gAwardKillExperience hook. It only appends, so both the count and the order of
// credits stay visible to the tests.
void RecordKill(int killer, int victim) { gKills.emplace_back(killer, victim); }

// Every test here sees kill credits through RecordKill. The hook is set after the base set-up and
// removed before the base tear-down, so only kills caused while the test body runs can reach
// gKills.
class DestructionTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    gKills.clear();
    // Set after gKills is emptied, so every DestroyUnit call in the test body appends to a fresh
    // vector.
    gAwardKillExperience = RecordKill;
  }
  void TearDown() override {
    // Cleared before the base tear-down, so nothing destroyed while the battle is torn down
    // records into gKills or calls this file's function once the test is over.
    gAwardKillExperience = nullptr;
    BattleTest::TearDown();
  }
};

// The squad rides in the truck, so destroying the truck alone must finish both. Both must be left
// with no men, damage equal to cost, no passenger and no order, and both kills go to the same
// killer.
TEST_F(DestructionTest, ATruckCarryingASquadCarryingNothingTakesTheSquadWithIt) {
  const int16_t killer = battle->AddUnit(1, kClassTank, 10, 10);
  const int16_t truck = battle->AddUnit(0, kClassTruck, 5, 5);
  const int16_t squad = battle->AddUnit(0, kClassRifles, 5, 5);
  battle->Unit(truck).cost = 40;
  battle->Unit(squad).cost = 25;
  // Two men already lost shows that destruction adds to menLost rather than overwriting it: the
  // squad's 8 remaining men are added, giving 2 + 8 = 10.
  battle->Unit(squad).menLost = 2;
  battle->Board(truck, squad);
  // Checking the invariants before the call as well means a failure afterwards can only come from
  // DestroyUnit.
  EXPECT_BATTLE_INVARIANTS(*battle);

  DestroyUnit(truck, 1, killer);

  for (int16_t u : {truck, squad}) {
    SCOPED_TRACE(u);
    const UnitRecord& r = battle->Unit(u);
    EXPECT_EQ(r.status, STATUS_DESTROYED);
    EXPECT_EQ(r.men, 0);
    // Damage is raised to the full cost: 40 for the truck and 25 for the squad. The unary plus
    // makes both sides print as numbers.
    EXPECT_EQ(+r.damage, +r.cost);
    EXPECT_EQ(+r.passenger, -1);
    EXPECT_EQ(+r.order, ORDER_NONE);
  }
  // The truck's own crew goes into its menLost: 3 here, from a starting value of 0.
  EXPECT_EQ(battle->Unit(truck).menLost, 3);
  EXPECT_EQ(battle->Unit(squad).menLost, 2 + 8);
  EXPECT_EQ(+battle->Unit(squad).carriedBy, -1);
  // Compare the helicopter test, where the destroyed unit's x becomes -1 instead.
  EXPECT_EQ(+gLoc[truck].x, 5) << "a vehicle whose crew may bail out keeps its place as a wreck";
  // The carrier is credited before its passenger, and both credits go to the tank passed as
  // killer.
  const std::vector<std::pair<int, int>> credited = {{killer, truck}, {killer, squad}};
  EXPECT_EQ(gKills, credited);
  EXPECT_BATTLE_INVARIANTS(*battle);
}

// The first call makes the tank destroyed. The second must change nothing but its order and
// target, and must credit no kill.
TEST_F(DestructionTest, DestroyingADestroyedUnitOnlyClearsItsOrders) {
  const int16_t tank = battle->AddUnit(0, kClassTank, 5, 5);
  DestroyUnit(tank, 1, -1);
  battle->Unit(tank).order = 3;
  battle->Unit(tank).targetX = 7;
  UnitRecord before;
  // A byte-for-byte snapshot, padding included, so the memcmp below catches a change to any field.
  std::memcpy(&before, &battle->Unit(tank), sizeof before);
  // Emptied here so that only credits from the second call can show.
  gKills.clear();

  DestroyUnit(tank, 1, 2);

  UnitRecord after;
  std::memcpy(&after, &battle->Unit(tank), sizeof after);
  EXPECT_EQ(+after.order, ORDER_NONE);
  // After the order is cleared, targetX reads 255.
  EXPECT_EQ(after.targetX, 255);
  // The two fields that are expected to change are put back, so the memcmp compares only what must
  // stay the same.
  after.order = before.order;
  after.targetX = before.targetX;
  EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
  EXPECT_TRUE(gKills.empty());
}

// The carrier explodes only while it is on the map and not abandoned. A second destruction of the
// same carrier never explodes, in any of the cases.
TEST_F(DestructionTest, AnAmmunitionCarrierExplodesOnceAndOnlyOnTheMapWhileManned) {
  struct Case {
    const char* what;
    uint8_t status;
    bool onMap;
    bool explodes;
  } const cases[] = {
      {"ready on the map", STATUS_READY, true, true},
      {"pinned on the map", STATUS_PINNED, true, true},
      {"abandoned", STATUS_ABANDONED, true, false},
      {"off the map", STATUS_READY, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row needs its own battlefield, because the previous row left a destroyed carrier, smoke
    // and a crater behind.
    Fresh();
    const int16_t carrier = battle->AddUnit(0, kClassAmmoCarrier, 8, 8);
    // The carrier is taken off the map before its status is set, so TakeOffMap cannot overwrite
    // the status under test.
    if (!c.onMap) battle->TakeOffMap(carrier);
    battle->Unit(carrier).status = c.status;

    DestroyUnit(carrier, 1, -1);
    // The message names the carrier's hex, so the count also checks where the blast was reported.
    EXPECT_EQ(battle->CountMessages("Ammo Explosion at 8,8!"), c.explodes ? 1 : 0);
    if (c.explodes) {
      // 101 is the value these tests read as a burning hex; the helicopter and mine tests expect
      // the same value.
      EXPECT_EQ(battle->Hex(8, 8).smoke, 101) << "the load sets the hex burning";
      EXPECT_TRUE(battle->Hex(8, 8).flags & HEX_HOLE) << "and leaves a crater";
    }

    // Its wreck still on the map, the carrier is destroyed again.
    battle->Place(carrier, 8, 8);
    // Only messages from the second destruction are counted.
    battle->ClearMessages();
    DestroyUnit(carrier, 1, -1);
    // Any message containing "Explosion" would count, so this rules out every explosion report,
    // not just the exact one above.
    EXPECT_EQ(battle->CountMessages("Explosion"), 0);
  }
}

// AmmoExplosionBlast must not leave its own weapon in the shared explosion slot, whatever the
// rolls.
TEST_F(DestructionTest, TheExplosionUsesItsOwnWeaponAndLeavesTheSharedSlotAsItWas) {
  const int16_t carrier = battle->AddUnit(0, kClassAmmoCarrier, 8, 8);
  battle->AddUnit(1, kClassTank, 9, 8);
  WeaponSlot& shared = gWeaponSlots[kExplosionWeaponSlot];
  // The slot is zeroed, then filled with a recognisable weapon, so an overwrite or a field left
  // behind by the blast shows in the final memcmp.
  std::memset(&shared, 0, sizeof shared);
  shared.inUse = 1;
  shared.warhead = 1;
  std::memcpy(shared.name, "Pistol", 7);
  WeaponSlot before;
  std::memcpy(&before, &shared, sizeof before);

  // Twenty seeds give twenty different sets of rolls. The slot is compared only once, after all of
  // them.
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    battle->Seed(seed);
    AmmoExplosionBlast(8, 8, carrier);
  }
  EXPECT_EQ(std::memcmp(&before, &gWeaponSlots[kExplosionWeaponSlot], sizeof before), 0);

  // The blast's weapon comes from AmmoExplosionWeapon, not from the slot. Its HE kill value is 48,
  // it has some HE penetration, and it is marked in use.
  const WeaponSlot& w = AmmoExplosionWeapon();
  EXPECT_EQ(+w.kill[AMMO_HE], 48);
  EXPECT_GT(+w.penetration[AMMO_HE], 0);
  EXPECT_EQ(w.inUse, 1);
  (void)carrier;
}

TEST_F(DestructionTest, AnExplosionDoesTheSameWhateverTheSharedWeaponTableHolds) {
  // Whatever weapon a battle happened to put into the explosion's slot, the
  // tanks around an exploding carrier fare alike under the same rolls.
  struct Filler {
    const char* name;
    uint8_t weaponClass, warhead, penetration;
  } const fillers[] = {{"", 0, 0, 0}, {"Pistol", 1, 1, 1}, {"Heavy howitzer", 7, 90, 200}};
  std::vector<std::vector<uint8_t>> outcomes;
  for (const Filler& f : fillers) {
    SCOPED_TRACE(f.name);
    Fresh();
    WeaponSlot& shared = gWeaponSlots[kExplosionWeaponSlot];
    std::memset(&shared, 0, sizeof shared);
    // With weaponClass 0 the slot is left exactly as memset made it.
    if (f.weaponClass) {
      shared.inUse = 1;
      shared.weaponClass = f.weaponClass;
      shared.warhead = f.warhead;
      shared.penetration[AMMO_HE] = f.penetration;
      shared.kill[AMMO_HE] = f.warhead;
    }
    const int16_t carrier = battle->AddUnit(0, kClassAmmoCarrier, 8, 8);
    std::vector<int16_t> tanks;
    // One tank on each of the six hexes next to the carrier, so every direction from the blast is
    // covered.
    for (int d = 0; d < 6; ++d) {
      int16_t x = 0, y = 0;
      StepHex(d, 1, 8, 8, &x, &y);
      tanks.push_back(battle->AddUnit(1, kClassTank, x, y));
      UnitRecord& t = battle->Unit(tanks.back());
      // The same HE armour value (4) in all nine locations, plus AP armour in location 1, and
      // survivability 1, so that differences in the blast's weapon would show in the results.
      for (int loc = 0; loc < 9; ++loc) t.armour[loc][AMMO_HE] = 4;
      t.armour[1][AMMO_AP] = 4;
      t.survivability = 1;
    }
    std::vector<uint8_t> outcome;
    // Each filler runs the same seeds 1 to 15. The tanks are not reset between blasts, so each
    // outcome records the cumulative damage from the whole sequence, three bytes per tank per
    // seed.
    for (uint32_t seed = 1; seed <= 15; ++seed) {
      battle->Seed(seed);
      AmmoExplosionBlast(8, 8, carrier);
      for (int16_t t : tanks) {
        outcome.push_back(battle->Unit(t).status);
        outcome.push_back(battle->Unit(t).men);
        outcome.push_back(battle->Unit(t).suppression);
      }
    }
    outcomes.push_back(outcome);
    EXPECT_EQ(std::memcmp(&gWeaponSlots[kExplosionWeaponSlot], &shared, sizeof shared), 0);
  }
  // Identical outcome vectors mean the contents of the slot played no part in any roll or result.
  EXPECT_EQ(outcomes[0], outcomes[1]);
  EXPECT_EQ(outcomes[0], outcomes[2]);
}

TEST_F(DestructionTest, TheExplosionHurtsSoftUnitsNextToItAndSuppressesThemTwoHexesOut) {
  gPref[PREF_MORALE] = 0;  // statuses stay Ready, so the raw suppression shows
  // The carrier sits on the same hex as the first soft unit (distance 0).
  const int16_t carrier = battle->AddUnit(0, kClassAmmoCarrier, 8, 8);
  // Soft units at distances 0 (counted as 1), 1, 2, 3 and 4 east of it.
  std::vector<int16_t> soft;
  // Rifles at columns 8 to 12 on row 8, from the carrier's own hex to four hexes east.
  for (int d = 0; d <= 4; ++d) {
    soft.push_back(battle->AddUnit(1, kClassRifles, 8 + d, 8));
    battle->Unit(soft.back()).morale = 0;  // no halving of what the blast adds
  }
  int hurt = 0, shakenAtTwo = 0;
  // Each seed resets all five units to 8 men, no suppression and Ready, so every blast is judged
  // on its own.
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    battle->Seed(seed);
    for (int16_t u : soft) {
      battle->Unit(u).suppression = 0;
      battle->Unit(u).men = 8;
      battle->Unit(u).status = STATUS_READY;
    }
    AmmoExplosionBlast(8, 8, carrier);
    // Only the units at distance 0 and 1 may lose men; this counts how often they did.
    for (int d = 0; d <= 1; ++d) hurt += battle->Unit(soft[d]).men < 8;
    for (int d = 2; d <= 4; ++d) EXPECT_EQ(battle->Unit(soft[d]).men, 8) << "distance " << d;
    const int s2 = battle->Unit(soft[2]).suppression;
    // At two hexes the blast adds at most 1 suppression and never takes men. At three hexes and
    // beyond it adds nothing.
    EXPECT_TRUE(s2 == 0 || s2 == 1) << s2;
    shakenAtTwo += s2 == 1;
    EXPECT_EQ(battle->Unit(soft[3]).suppression, 0);
    EXPECT_EQ(battle->Unit(soft[4]).suppression, 0);
    // The exploding carrier does not suppress itself.
    EXPECT_EQ(battle->Unit(carrier).suppression, 0);
  }
  // Both effects must happen for at least one of the 40 seeds, so the assertions above cannot pass
  // trivially.
  EXPECT_GT(hurt, 0);
  EXPECT_GT(shakenAtTwo, 0);
}

TEST_F(DestructionTest, AHelicopterCrashesOnItsHex) {
  const int16_t heli = battle->AddUnit(0, kClassHelicopter, 6, 7);
  // A non-empty order, so the test can see that destruction clears it.
  battle->Unit(heli).order = 4;

  DestroyUnit(heli, 1, -1);

  EXPECT_EQ(battle->Unit(heli).status, STATUS_DESTROYED);
  // Unlike the truck, whose wreck keeps x = 5, the helicopter is taken off the map.
  EXPECT_EQ(+gLoc[heli].x, -1) << "the wreck is not kept on the map";
  EXPECT_EQ(+battle->Unit(heli).order, ORDER_NONE);
  EXPECT_EQ(battle->Hex(6, 7).smoke, 101) << "the crash sets the hex burning";
  // The crash leaves a crater as well as the fire.
  EXPECT_TRUE(battle->Hex(6, 7).flags & HEX_HOLE);
  EXPECT_BATTLE_INVARIANTS(*battle);
}

// Only a Ready unit of the other side on the same hex turns an abandoned vehicle into a destroyed
// one. A pinned enemy or a friend leaves it abandoned and hidden.
TEST_F(DestructionTest, AbandonedVehiclesAreFinishedOffByAReadyEnemyOnTheirHex) {
  struct Case {
    const char* what;
    int side;
    uint8_t status;
    bool captured;
  } const cases[] = {
      {"ready enemy", 1, STATUS_READY, true},
      {"pinned enemy", 1, STATUS_PINNED, false},
      {"ready friend", 0, STATUS_READY, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    const int16_t wreck = battle->AddUnit(0, kClassTank, 5, 5);
    battle->Unit(wreck).status = STATUS_ABANDONED;
    // Starting hidden shows whether capture reveals the vehicle.
    gLoc[wreck].hidden = 1;
    const int16_t other = battle->AddUnit(c.side, kClassRifles, 5, 5);
    battle->Unit(other).status = c.status;
    // A pinned unit gets suppression to match its status, so the two fields agree.
    battle->Unit(other).suppression = c.status == STATUS_PINNED ? 30 : 0;

    CaptureAbandoned();

    EXPECT_EQ(battle->Unit(wreck).status, c.captured ? STATUS_DESTROYED : STATUS_ABANDONED);
    EXPECT_EQ(gLoc[wreck].hidden, c.captured ? 0 : 1);
    // Each unit's wreck marker is the map object at LOC_WRECKS plus its unit index.
    const MapObject& marker = gLoc[LOC_WRECKS + wreck];
    if (c.captured) {
      EXPECT_EQ(+marker.x, 5);
      // A captured vehicle's marker gets an icon between 1467 and 1469.
      EXPECT_GE(+marker.icon, 1467);
      EXPECT_LE(+marker.icon, 1469);
    } else {
      EXPECT_EQ(+marker.x, -1);
    }
  }
}

// RefreshWreckMarkers removes, places or leaves each unit's marker according to the unit's class
// and status.
TEST_F(DestructionTest, WreckMarkersFollowTheKindOfUnitAndItsStatus) {
  // kUnchanged means the marker stays where it was before the call. kRemoved means it is taken off
  // the map. kRubble and kKnockedOut mean it is placed on the unit's hex with their own icons.
  enum Expect { kUnchanged, kRemoved, kRubble, kKnockedOut };
  struct Case {
    uint8_t unitClass;
    uint8_t status;
    Expect expect;
  } const cases[] = {
      {0, STATUS_DESTROYED, kRubble},
      {0, STATUS_BURNING, kRubble},
      {0, STATUS_READY, kRemoved},
      {kClassMortar, STATUS_ROUTED, kRemoved},
      {kClassMortar, STATUS_ABANDONED, kUnchanged},
      {kClassMortar, STATUS_DESTROYED, kKnockedOut},
      {kClassTank, STATUS_ABANDONED, kKnockedOut},
      {kClassTank, STATUS_DESTROYED, kUnchanged},
      {kClassRifles, STATUS_DESTROYED, kUnchanged},
      {kClassTank, STATUS_READY, kUnchanged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "class " << int{c.unitClass} << " status " << int{c.status});
    Fresh();
    const int16_t u = battle->AddUnit(0, c.unitClass, 4, 6);
    battle->Unit(u).status = c.status;
    // The marker that belongs to this unit.
    const int16_t w = static_cast<int16_t>(LOC_WRECKS + u);
    // An old marker elsewhere tells "unchanged" from "placed".
    gLoc[w].icon = 1234;
    // The marker starts at (9, 9), away from the unit at (4, 6), so "left alone" and "placed on
    // the unit's hex" give different coordinates.
    PlaceObject(w, 9, 9);

    RefreshWreckMarkers();

    const MapObject& m = gLoc[w];
    switch (c.expect) {
      case kUnchanged:
        EXPECT_EQ(+m.x, 9);
        EXPECT_EQ(+m.icon, 1234);
        break;
      case kRemoved:
        EXPECT_EQ(+m.x, -1);
        break;
      case kRubble:
      case kKnockedOut:
        EXPECT_EQ(+m.x, 4);
        EXPECT_EQ(+m.y, 6);
        if (c.expect == kRubble) {
          // Rubble picks icon 1448 or 1449. Knocked-out units get 1483.
          EXPECT_TRUE(m.icon == 1448 || m.icon == 1449) << m.icon;
        } else {
          EXPECT_EQ(+m.icon, 1483);
        }
        // Both placed kinds share turretIcon 1483 and side 2, and are shown on the map.
        EXPECT_EQ(+m.turretIcon, 1483);
        EXPECT_EQ(+m.side, 2);
        EXPECT_EQ(m.hidden, 0);
        break;
    }
  }
}

// SetFootUnitIcon picks a foot unit's icon from its class, its men and the figure set of its side.
// For the mortar rows, the icon stays and only the crew icon in turretIcon changes.
TEST_F(DestructionTest, FootIconsShowTheMenLeft) {
  struct Case {
    uint8_t unitClass;
    uint8_t men;
    uint8_t figureSet;
    int16_t icon;
    int16_t crew;
  } const cases[] = {
      {kClassRifles, 13, 0, 1000, -1},
      {kClassRifles, 20, 0, 1000, -1},
      {kClassRifles, 1, 0, 1036, -1},
      {kClassRifles, 8, 4, 5515, -1},
      {2, 5, 1, 1142, -1},
      {4, 3, 2, 1260, -1},
      {3, 3, 0, 1057, -1},
      {3, 4, 0, 1054, -1},
      {150, 9, 3, 1351, -1},
      {kClassMortar, 1, 0, 777, 2809},
      {kClassMortar, 3, 0, 777, 2806},
      {kClassMortar, 7, 1, 777, 2900},
      {kClassMortar, 0, 0, 777, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "class " << int{c.unitClass} << " men " << int{c.men});
    Fresh();
    // The figure set for side 0 is set before the unit is added, so AddUnit and the icon choice
    // both see the row's value.
    gFigureSet[0] = c.figureSet;
    const int16_t u = battle->AddUnit(0, c.unitClass, 4, 4);
    battle->Unit(u).men = c.men;
    // Preset icon values: rows that expect 777 and -1 show that the main icon was kept and the
    // crew icon was cleared.
    gLoc[u].icon = 777;
    gLoc[u].turretIcon = 888;
    // Facing is fixed, so every row is judged from the same facing.
    gLoc[u].facing = 4;

    SetFootUnitIcon(u);

    EXPECT_EQ(+gLoc[u].icon, c.icon);
    EXPECT_EQ(+gLoc[u].turretIcon, c.crew);
  }
  // Vehicles and motorcycles keep what they have.
  Fresh();
  // Class 49 and the tank keep their preset icon 777.
  for (uint8_t cls : {uint8_t{kClassTank}, uint8_t{49}}) {
    const int16_t u = battle->AddUnit(0, cls, 4, 4);
    gLoc[u].icon = 777;
    SetFootUnitIcon(u);
    EXPECT_EQ(+gLoc[u].icon, 777);
  }
}

}  // namespace
