// Blast and terrain damage: the reach of a blast by warhead and firer, who
// it catches, bridges falling with the units on them, craters growing
// through their stages, buildings burning and collapsing.
#include "battle/blast.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "battle/bombardment.h"
#include "battle/destruction.h"
#include "ui/line_pieces.h"
#include "world/hexgeom.h"
#include "world/preferences.h"
#include "world/scenario.h"
#include "tests/support/battle_harness.h"

namespace {

using battletest::BattleTest;
using battletest::HexSpec;
using battletest::kClassRifles;
using battletest::kClassTank;

// Tests how far a blast reaches, which units it catches and harms, and what it does to terrain:
// bridges falling, craters growing, buildings burning or collapsing. The BlastTest fixture adds
// one helper that registers a weapon, and most cases follow one pattern: Fresh() resets the
// battle, AddUnit places units, Seed fixes the random stream, then the function under test runs
// and unit or hex records are checked. Random outcomes are sampled across a range of seeds, and
// only what happens on some seed or on every seed is asserted. The global gClusterVolley is always
// set back to 0 after a case so no later case inherits it.
class BlastTest : public BattleTest {
 protected:
  // Registers a weapon of the given class and returns its slot, which BlastReach, BlastRadius and
  // ApplyHitToTerrain then take. The warhead and HE kill values come from the caller; range is
  // fixed at 20 for every test weapon.
  int16_t Weapon(uint8_t weaponClass, uint8_t warhead, uint8_t heKill) {
    const int16_t w = battle->AddWeapon("Test gun", weaponClass);
    battle->Weapon(w).warhead = warhead;
    battle->Weapon(w).kill[AMMO_HE] = heKill;
    battle->Weapon(w).range = 20;
    return w;
  }
};

// Each case lists every reach seen over 40 seeds for one warhead. Warheads 68 to 71 give 2 or 3
// depending on the seed, while 67 always gives 2 and 72 always gives 3. The firer at 2,2 is far
// from the impact at 15,15, so no firer rule can change the reach.
TEST_F(BlastTest, ReachByWarheadBeforeTheClassAndFirerRules) {
  struct Case {
    uint8_t warhead;
    std::set<int> reach;
  } const cases[] = {
      {1, {0}},  {3, {0}},     {4, {1}},     {7, {1}},  {8, {2}},  {40, {2}},
      {67, {2}}, {68, {2, 3}}, {71, {2, 3}}, {72, {3}}, {91, {3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "warhead " << int{c.warhead});
    Fresh();
    const int16_t firer = battle->AddUnit(0, kClassTank, 2, 2);
    const int16_t w = Weapon(6, c.warhead, 10);
    std::set<int> seen;
    // Forty seeds are enough for both values of a random band to show up in the set.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
      battle->Seed(seed);
      // Target -1 marks a bombardment round, as the next test's table notes.
      seen.insert(BlastReach(15, 15, -1, firer, w, AMMO_HE));
    }
    EXPECT_EQ(seen, c.reach);
  }
}

// The impact is on row 10 and firerX 9 puts the firer one hex from it. That is inside the normal
// reach of 2 for warhead 40, so for an aimed or bombardment round the reach drops to 1. A stray
// round (target 1004) or a cluster volley keeps the full 2. A reach of -1 means no blast at all.
TEST_F(BlastTest, ReachByClassKindAndFirer) {
  struct Case {
    const char* what;
    uint8_t weaponClass;
    uint8_t warhead;
    int kind;
    int target;  // -1 a bombardment round
    int firerX;  // the impact is at 10,10
    bool cluster;
    int reach;
  } const cases[] = {
      {"sabot makes no blast", 6, 40, AMMO_SABOT, 3, 2, false, -1},
      {"AP outside cluster fire makes none", 6, 40, AMMO_AP, 3, 2, false, -1},
      {"minelets make none", 15, 40, AMMO_HE, -1, 2, false, -1},
      {"HEAT reaches only the impact hex", 6, 40, AMMO_HEAT, 3, 2, false, 0},
      {"a guided missile only its hex", 13, 40, AMMO_HE, 3, 2, false, 0},
      {"a firer inside its radius shrinks it for a bombardment", 6, 40, AMMO_HE, -1, 9, false, 1},
      {"and for a unit target", 6, 40, AMMO_HE, 3, 9, false, 1},
      {"but not for a stray round", 6, 40, AMMO_HE, 1004, 9, false, 2},
      {"nor in a cluster volley", 6, 40, AMMO_HE, -1, 9, true, 2},
      {"a small cluster bomblet still reaches one hex", 14, 2, AMMO_HE, -1, 2, true, 1},
      {"an autocannon round of kill 8 reaches one hex", 19, 2, AMMO_HE, 3, 2, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    const int16_t firer = battle->AddUnit(0, kClassTank, c.firerX, 10);
    // Class 19 is given an HE kill of 8 to match the autocannon case; every other class gets 10.
    const int16_t w = Weapon(c.weaponClass, c.warhead, c.weaponClass == 19 ? 8 : 10);
    // The AP kill is set so the AP case has a nonzero kill value and still makes no blast.
    battle->Weapon(w).kill[AMMO_AP] = 10;
    // gClusterVolley is a global, so it is cleared right after the call; otherwise later cases and
    // tests would run as cluster fire.
    gClusterVolley = c.cluster ? 1 : 0;
    EXPECT_EQ(BlastReach(10, 10, c.target, firer, w, c.kind), c.reach);
    gClusterVolley = 0;
  }
}

// Five squads stand at distances 0 to 4 east of the impact at 12,12, and the target squad shares
// the impact hex. With reach 2, only the squads at distances 0 to 2 are caught. The target and the
// firer are never touched, even though the target stands on the impact hex.
TEST_F(BlastTest, CaughtUnitsLieWithinTheReachAndTheFirerAndTargetAreSkipped) {
  gPref[PREF_MORALE] = 0;
  const int16_t firer = battle->AddUnit(0, kClassTank, 2, 12);
  const int16_t w = Weapon(6, 8, 10);  // reach 2
  int16_t line[5];
  for (int d = 0; d < 5; ++d) {
    line[d] = battle->AddUnit(1, kClassRifles, 12 + d, 12);
    battle->Unit(line[d]).morale = 0;
  }
  const int16_t target = battle->AddUnit(1, kClassRifles, 12, 12);
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    battle->Seed(seed);
    // Suppression is cleared before each seed so each seed's result stands on its own, not on
    // damage from earlier seeds.
    for (int16_t u : line) battle->Unit(u).suppression = 0;
    battle->Unit(target).suppression = 0;
    // The target is passed in, so BlastRadius skips it, while the line squad on the same hex at
    // distance 0 is still caught.
    BlastRadius(12, 12, target, firer, w, AMMO_HE);
    for (int d = 0; d < 5; ++d)
      EXPECT_EQ(battle->Unit(line[d]).suppression > 0, d <= 2)
          << "distance " << d << " seed " << seed;
    EXPECT_EQ(battle->Unit(target).suppression, 0);
    EXPECT_EQ(battle->Unit(firer).suppression, 0);
  }
  EXPECT_BATTLE_INVARIANTS(*battle);
}

// Across the rows as along them: every unit within the reach of the impact
// is caught, on even and odd rows, and none beyond, whatever the reach.
TEST_F(BlastTest, CaughtUnitsAcrossTheRowsLieWithinTheReach) {
  // These warheads each have one fixed reach in the first test (0, 2 and 3), so the random draws
  // used by BlastReach cannot change the reach that BlastRadius then applies.
  const struct {
    uint8_t warhead;
    int reach;
  } cases[] = {{3, 0}, {8, 2}, {72, 3}};
  for (const auto& c : cases) {
    // Rows 12 and 13 give one even and one odd impact row, because hex neighbours are placed
    // differently on alternate rows.
    for (const int impactY : {12, 13}) {
      SCOPED_TRACE(testing::Message() << "reach " << c.reach << " impact row " << impactY);
      Fresh();
      gPref[PREF_MORALE] = 0;
      const int16_t firer = battle->AddUnit(0, kClassTank, 2, 2);
      const int16_t w = Weapon(6, c.warhead, 10);
      std::vector<int16_t> crowd;
      // An 11 by 11 block of squads centred on the impact reaches five hexes out, past the largest
      // reach of 3, so both the caught ring and the untouched ring are present.
      for (int x = 7; x <= 17; ++x) {
        for (int y = impactY - 5; y <= impactY + 5; ++y) {
          const int16_t u = battle->AddUnit(1, kClassRifles, x, y);
          battle->Unit(u).morale = 0;
          crowd.push_back(u);
        }
      }
      battle->Seed(7);
      // Confirms the reach for this seed before the blast, so a failure below points at
      // BlastRadius and not at BlastReach.
      ASSERT_EQ(BlastReach(12, impactY, -1, firer, w, AMMO_HE), c.reach);
      BlastRadius(12, impactY, -1, firer, w, AMMO_HE);
      for (const int16_t u : crowd) {
        // HexDistance is the measure the reach is compared against; a squad is expected to be
        // caught exactly when its distance is at most the reach.
        const int d = HexDistance(12, static_cast<int16_t>(impactY), gLoc[u].x, gLoc[u].y);
        EXPECT_EQ(battle->Unit(u).suppression > 0, d <= c.reach)
            << gLoc[u].x << "," << gLoc[u].y << " at " << d;
      }
    }
  }
}

// Warhead 20 gives reach 2. Each flag is OR-ed over 40 seeds, so canLoseMen true means some seed
// cost the squad men, and false means no seed did. The squad starts with 8 men, which is why fewer
// than 8 counts as a loss.
TEST_F(BlastTest, WhoTheBlastHurtsAndWhoItOnlyShakes) {
  struct Case {
    const char* what;
    int kind;
    uint8_t landing;
    int distance;  // of the squad from the impact
    bool canLoseMen;
    bool shaken;
  } const cases[] = {
      {"a shell on a squad's hex", AMMO_HE, 0, 0, true, true},
      {"a shell next to it", AMMO_HE, 0, 1, true, true},
      {"a HEAT round on its hex shakes it only", AMMO_HEAT, 0, 0, false, true},
      {"a HEAT round next to it does nothing", AMMO_HEAT, 0, 1, false, false},
      {"men still landing are only shaken", AMMO_HE, 1, 0, false, true},
      {"beyond the reach nothing happens", AMMO_HE, 0, 3, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bool lost = false, shaken = false;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
      Fresh();
      gPref[PREF_MORALE] = 0;
      const int16_t firer = battle->AddUnit(0, kClassTank, 2, 12);
      const int16_t w = Weapon(6, 20, 30);  // reach 2
      const int16_t squad = battle->AddUnit(1, kClassRifles, 12 + c.distance, 12);
      // specialMode 1 is the landing case; such a squad may gain suppression but must never lose
      // men.
      battle->Unit(squad).specialMode = c.landing;
      battle->Unit(squad).morale = 99;
      battle->Seed(seed);
      BlastRadius(12, 12, -1, firer, w, c.kind);
      lost |= battle->Unit(squad).men < 8;
      shaken |= battle->Unit(squad).suppression > 0;
    }
    EXPECT_EQ(lost, c.canLoseMen);
    EXPECT_EQ(shaken, c.shaken);
  }
}

// The carrier at 2,1 is one hex from the impact, and AmmoExplosionBlast runs at the same hex as
// the shell on each seed.
TEST_F(BlastTest, NoBlastReachesUnitsOffTheMapNearItsCorner) {
  // Riders inside a carrier and off-map guns stand at -1,-1, close to hex
  // 1,1 by distance; a shell or an exploding carrier there leaves them be.
  gPref[PREF_MORALE] = 0;
  const int16_t firer = battle->AddUnit(0, kClassTank, 12, 12);
  const int16_t w = Weapon(6, 90, 30);  // reach 3
  const int16_t carrier = battle->AddUnit(0, battletest::kClassAmmoCarrier, 2, 1);
  const int16_t rider = battle->AddUnit(1, kClassRifles, -1, -1);
  const int16_t offMapGun = battle->AddUnit(1, kClassTank, -1, -1);
  // Guards the test's premise: by distance alone, -1,-1 lies within the reach of 3, so only an
  // explicit off-map check can spare these units.
  ASSERT_LE(HexDistance(-1, -1, 1, 1), 3);
  for (uint32_t seed = 1; seed <= 30; ++seed) {
    battle->Seed(seed);
    BlastRadius(1, 1, -1, firer, w, AMMO_HE);
    AmmoExplosionBlast(1, 1, carrier);
  }
  for (int16_t u : {rider, offMapGun}) {
    EXPECT_EQ(battle->Unit(u).suppression, 0) << u;
    // 8 and 3 are the starting men counts the harness gives a rifle squad and a tank, so they must
    // be unchanged.
    EXPECT_EQ(battle->Unit(u).men, u == rider ? 8 : 3) << u;
    EXPECT_EQ(battle->Unit(u).status, STATUS_READY) << u;
  }
}

// For each bridge, seeds are tried until it falls, up to 60. canFall false means none of the 60
// blasts brought it down: a stone bridge falls at blast 8 but not 7, and a wooden one at 6 but not
// 5. after is the hex's entire flag set once the bridge is gone, with the bridge and road bits
// removed.
TEST_F(BlastTest, ABridgeFallsWithTheUnitsOnIt) {
  struct Case {
    const char* what;
    uint32_t flags;
    int16_t terrainId;
    int blast;
    bool canFall;
    uint32_t after;
  } const cases[] = {
      {"wooden bridge over a river", HEX_WOOD_BRIDGE | HEX_ROAD, 40, 6, true, HEX_WATER},
      {"wooden bridge over a stream", HEX_WOOD_BRIDGE | HEX_STREAM | HEX_ROAD, 0, 9, true,
       HEX_STREAM},
      {"stone bridge over swamp", HEX_STONE_BRIDGE | HEX_SWAMP | HEX_PAVED_ROAD, 0, 8, true,
       HEX_SWAMP},
      {"railway bridge over thick ice", HEX_STONE_BRIDGE | HEX_RAILWAY, 431, 20, true, 0},
      {"stone bridge and a small blast", HEX_STONE_BRIDGE, 40, 7, false, 0},
      {"wooden bridge and a tiny blast", HEX_WOOD_BRIDGE, 40, 5, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bool fell = false;
    for (uint32_t seed = 1; seed <= 60 && !fell; ++seed) {
      Fresh();
      battle->SetHex(7, 7, HexSpec{c.flags, -2, c.terrainId, 0});
      // A bridge road tile is set so the test can check that a fallen wooden bridge moves it six
      // tiles on.
      gRoad[7][7] = static_cast<int16_t>(RoutePieceTile(974));
      const int16_t tank = battle->AddUnit(0, kClassTank, 7, 7);
      const int16_t squad = battle->AddUnit(1, kClassRifles, 7, 7);
      const int16_t beside = battle->AddUnit(0, kClassRifles, 8, 7);
      battle->Seed(seed);
      DamageHex(7, 7, c.blast);
      const uint32_t flags = battle->Hex(7, 7).flags;
      // The bridge counts as fallen once neither bridge flag is left on the hex.
      fell = (flags & (HEX_WOOD_BRIDGE | HEX_STONE_BRIDGE)) == 0;
      if (!fell) {
        EXPECT_EQ(battle->Unit(tank).status, STATUS_READY);
        // While the bridge still stands over water or a stream, the blast must not have cratered
        // the hex.
        if (c.flags & (HEX_WATER | HEX_STREAM)) {
          EXPECT_EQ(flags & HEX_HOLE, 0u) << "no crater over water";
        }
        continue;
      }
      EXPECT_EQ(flags, c.after);
      for (int16_t u : {tank, squad}) {
        EXPECT_EQ(battle->Unit(u).status, STATUS_DESTROYED);
        // Units lost with the bridge are taken off the map (x of -1) rather than left as wrecks on
        // the hex.
        EXPECT_EQ(+gLoc[u].x, -1) << "no wreck stays on a fallen bridge";
      }
      EXPECT_EQ(battle->Unit(beside).status, STATUS_READY);
      // The tank and the squad were the first two units added, so their indices are 0 and 1 in
      // these messages.
      EXPECT_TRUE(battle->MessagesContain("Unit 0 Destroyed ****"));
      EXPECT_TRUE(battle->MessagesContain("Unit 1 Destroyed ****"));
      if ((c.flags & HEX_WOOD_BRIDGE) && !(c.flags & HEX_RAILWAY)) {
        EXPECT_EQ(gRoad[7][7], RoutePieceTile(974) + 6) << "the road shows the broken bridge";
      }
      EXPECT_BATTLE_INVARIANTS(*battle);
    }
    EXPECT_EQ(fell, c.canFall);
  }
}

// Five blasts of 10 on one hex must keep reusing the single marker record at LOC_MAP_OBJECTS. The
// crater type (1 or 3) is stored in turretFacing and picks a sprite row, and start picks the first
// or second three-stage set in that row. The first hit shows stage start, the second start+1, and
// every later hit stays at start+2.
TEST_F(BlastTest, ACraterGrowsThroughItsStagesAndStays) {
  // Open ground, blast 10: a large crater, type 1 or 3, stages 0,1,2 or 3,4,5.
  const int16_t bigSprites[2][6] = {{1400, 1401, 1419, 1402, 1403, 1420},
                                    {1404, 1405, 1417, 1406, 1407, 1418}};
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE(seed);
    Fresh();
    battle->Seed(seed);
    std::vector<int16_t> sprites;
    for (int hit = 0; hit < 5; ++hit) {
      DamageHex(6, 6, 10);
      const int n = FindCraterObject(6, 6);
      ASSERT_EQ(n, LOC_MAP_OBJECTS);
      sprites.push_back(+gLoc[n].icon);
    }
    EXPECT_TRUE(battle->Hex(6, 6).flags & HEX_HOLE);
    // If the next record is still unused, no second marker was created for the same hex.
    EXPECT_EQ(+gLoc[LOC_MAP_OBJECTS + 1].x, -1) << "one marker per hex";
    const int type = gLoc[LOC_MAP_OBJECTS].turretFacing;
    ASSERT_TRUE(type == 1 || type == 3) << type;
    const int16_t* row = bigSprites[type == 3];
    const int start = sprites[0] == row[0] ? 0 : 3;
    EXPECT_EQ(sprites[0], row[start]);
    EXPECT_EQ(sprites[1], row[start + 1]);
    for (int hit = 2; hit < 5; ++hit) EXPECT_EQ(sprites[hit], row[start + 2]);
  }
  // A building brought down jumps to the last stage; water never craters.
  Fresh();
  battle->SetHex(5, 5, HexSpec{HEX_STONE_BUILDING, 0, 0, 0});
  DamageHex(5, 5, 99);
  const int n = FindCraterObject(5, 5);
  // A building brought down sets the stage straight to 5.
  EXPECT_EQ(+gLoc[n].turretFacing, 5);
  EXPECT_TRUE(gLoc[n].icon == 1459 || gLoc[n].icon == 1460 ||
              (gLoc[n].icon >= 1460 && gLoc[n].icon <= 1463))
      << gLoc[n].icon;
  // Even a blast of 50 must leave no hole on water or a stream.
  for (uint32_t bits : {HEX_WATER, HEX_STREAM}) {
    battle->SetHex(9, 9, HexSpec{bits, -2, 0, 0});
    DamageHex(9, 9, 50);
    EXPECT_EQ(battle->Hex(9, 9).flags & HEX_HOLE, 0u);
  }
}

// Every map-object record is filled except 6300. 6400 is moved onto hex 3,3, so the search order
// can be seen: a free record first, then the hex's own, then -1.
TEST_F(BlastTest, CraterSearchTakesTheFirstFreeRecordOrTheHexesOwnAndStopsWhenFull) {
  // Records before 6300 are taken elsewhere; 6300 is free, 6400 stands on 3,3.
  for (int n = LOC_MAP_OBJECTS; n < 6300; ++n) PlaceObject(static_cast<int16_t>(n), 20, 20);
  for (int n = 6301; n < kMapObjectCount; ++n) PlaceObject(static_cast<int16_t>(n), 21, 21);
  PlaceObject(6400, 3, 3);
  EXPECT_EQ(FindCraterObject(3, 3), 6300) << "a free record before the hex's own is taken first";
  PlaceObject(6300, 22, 22);
  EXPECT_EQ(FindCraterObject(3, 3), 6400);
  // Hex 4,4 has no record of its own and no record is free, so the search fails.
  EXPECT_EQ(FindCraterObject(4, 4), -1);
  DamageHex(4, 4, 20);
  EXPECT_EQ(battle->Hex(4, 4).flags & HEX_HOLE, 0u)
      << "with every record taken no crater is placed";
}

// A weaponClass of -1 passes the code straight through as the weapon (here kNoWeaponExplosion)
// instead of adding a weapon. The area column is the last argument to ApplyHitToTerrain and
// separates direct fire (0) from area fire (1). A burning hex has smoke 101 and a gSmoke value in
// 8020..8029.
TEST_F(BlastTest, TerrainEffectsByWeapon) {
  struct Case {
    const char* what;
    uint32_t flags;
    int weaponClass;  // -1: the code itself
    int code;
    int area;
    bool cluster;
    bool burns;
    bool crater;
  } const cases[] = {
      {"flame sets water burning", HEX_WATER, 9, 0, 0, false, true, false},
      {"napalm sets a road burning", HEX_ROAD, 18, 0, 0, false, true, false},
      {"an explosion without a weapon burns and craters", 0, -1, kNoWeaponExplosion, 1, false, true,
       true},
      {"an ordinary shell never burns a road", HEX_ROAD | HEX_TREES, 7, 0, 1, false, false, true},
      {"direct fire leaves no crater", 0, 7, 0, 0, false, false, false},
      {"area fire craters", 0, 7, 0, 1, false, false, true},
      {"nothing in a cluster volley", 0, 9, 0, 1, true, false, false},
      {"nothing for a surface-to-air missile", HEX_TREES, 12, 0, 1, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (uint32_t seed = 1; seed <= 10; ++seed) {
      Fresh();
      // Water hexes get -2 in the second HexSpec field, as the water hexes in the bridge test do.
      battle->SetHex(8, 8, HexSpec{c.flags, c.flags & HEX_WATER ? int16_t{-2} : int16_t{0}, 0, 0});
      int weapon = c.code;
      battle->AddWeapon("Slot zero", 1);  // slot 0 is spared the road rule
      if (c.weaponClass >= 0) {
        weapon = Weapon(static_cast<uint8_t>(c.weaponClass), 99, 10);
      }
      gClusterVolley = c.cluster ? 1 : 0;
      battle->Seed(seed);
      ApplyHitToTerrain(8, 8, weapon, c.area);
      gClusterVolley = 0;
      EXPECT_EQ(battle->Hex(8, 8).smoke == 101, c.burns);
      if (c.burns) {
        EXPECT_GE(gSmoke[8][8], 8020);
        EXPECT_LE(gSmoke[8][8], 8029);
      }
      EXPECT_EQ((battle->Hex(8, 8).flags & HEX_HOLE) != 0, c.crater);
    }
  }
}

// A stone building under a big shell: it burns or collapses, and a collapse
// costs the men inside but never their last man.
TEST_F(BlastTest, ABuildingBurnsOrCollapsesOnTheMenInside) {
  // Over 80 seeds each outcome is classified as burnt, collapsed or untouched, and at least one
  // burn and one collapse must occur. Squads of 1 to 4 men share the hex, so the cap on losses and
  // the rule that the last man always survives are both tested.
  int burnt = 0, collapsed = 0;
  for (uint32_t seed = 1; seed <= 80; ++seed) {
    Fresh();
    battle->SetHex(6, 9, HexSpec{HEX_STONE_BUILDING, 0, 0, 0});
    // The building's paved tile is set so that, after a collapse, the rubble's road tile can be
    // shown to equal it.
    gPaved[6][9] = 1234;
    const int16_t w = Weapon(7, 120, 40);
    int16_t squads[4];
    for (int m = 1; m <= 4; ++m) {
      squads[m - 1] = battle->AddUnit(0, kClassRifles, 6, 9);
      battle->Unit(squads[m - 1]).men = static_cast<uint8_t>(m);
    }
    const int16_t tank = battle->AddUnit(0, kClassTank, 6, 9);
    battle->Seed(seed);
    ApplyHitToTerrain(6, 9, w, 0);
    const HexRecord& h = battle->Hex(6, 9);
    if (h.smoke == 101) {
      ++burnt;
      EXPECT_TRUE(h.flags & HEX_STONE_BUILDING);
      EXPECT_GE(gSmoke[6][9], 8020);
      // A burning building's gSmoke range reaches 8055, wider than the 8020..8029 seen for other
      // hexes.
      EXPECT_LE(gSmoke[6][9], 8055);
      continue;
    }
    // Neither burnt nor turned to rough ground means the building came through untouched, so
    // nothing more is checked.
    if (!(h.flags & HEX_ROUGH)) continue;
    ++collapsed;
    EXPECT_FALSE(h.flags & HEX_STONE_BUILDING);
    EXPECT_EQ(gRoad[6][9], 1234) << "the rubble shows the building's tile";
    EXPECT_TRUE(h.flags & HEX_HOLE);
    EXPECT_GE(h.smoke, 40);
    for (int m = 1; m <= 4; ++m) {
      const UnitRecord& u = battle->Unit(squads[m - 1]);
      EXPECT_GE(u.men, 1);
      // A squad loses at most three men, and menLost and damage must both equal that loss.
      EXPECT_LE(m - u.men, 3);
      EXPECT_EQ(u.menLost, m - u.men);
      EXPECT_EQ(+u.damage, m - u.men);
    }
    EXPECT_EQ(battle->Unit(tank).men, 3) << "vehicles take no collapse casualties";
  }
  EXPECT_GT(burnt, 0);
  EXPECT_GT(collapsed, 0);
}

// The crater stage is kept in side here. Starting at stage 0 or 3, two pounds take it to 2 or 5,
// and open ground never starts burning.
TEST_F(BlastTest, TheHeavyDamageBrushPoundsTheHexTwiceThenMayBurnOrCollapseIt) {
  // Open ground: two blasts of 30 take a crater two stages on.
  battle->Seed(3);
  ApplyHitToTerrain(4, 4, kHeavyDamageBrush, 1);
  const int n = FindCraterObject(4, 4);
  ASSERT_GE(n, 0);
  EXPECT_TRUE(gLoc[n].side == 2 || gLoc[n].side == 5) << "stage " << gLoc[n].side;
  EXPECT_EQ(battle->Hex(4, 4).smoke, 0);

  // Trees: some pounded woods catch fire; a road spares a hex.
  int burning = 0;
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    Fresh();
    battle->SetHex(5, 5, HexSpec{HEX_TREES, 0, 0, 0});
    battle->SetHex(6, 6, HexSpec{HEX_TREES | HEX_ROAD, 0, 0, 0});
    battle->Seed(seed);
    ApplyHitToTerrain(5, 5, kHeavyDamageBrush, 1);
    ApplyHitToTerrain(6, 6, kHeavyDamageBrush, 1);
    // Trees that catch fire on some seeds but not all show the burn is random. The hex with a road
    // must never burn on any seed.
    burning += battle->Hex(5, 5).smoke == 101;
    EXPECT_NE(battle->Hex(6, 6).smoke, 101);
  }
  EXPECT_GT(burning, 0);
  EXPECT_LT(burning, 60);
}

// With a third argument of 3, each squad is checked to lose no more than three men and always keep
// at least one, from one-man squads up to thirteen.
TEST_F(BlastTest, CollapseCasualtiesNeverTakeTheLastMan) {
  for (uint8_t men : {1, 2, 5, 13}) {
    for (uint32_t seed = 1; seed <= 30; ++seed) {
      Fresh();
      const int16_t u = battle->AddUnit(0, kClassRifles, 3, 3);
      battle->Unit(u).men = men;
      battle->Seed(seed);
      CollapseCasualties(3, 3, 3);
      EXPECT_GE(battle->Unit(u).men, 1);
      EXPECT_GE(battle->Unit(u).men, men > 3 ? men - 3 : 1);
    }
  }
  CollapseCasualties(0, 0, 3);  // off the map: nothing, no fault
}

}  // namespace
