// Smoke: what AddSmoke stores and draws, the end-of-phase thinning and
// drift with the wind, smoke rounds and dischargers, the smoke screen
// towards an enemy, and the ammunition of area fire at a hex.
#include "battle/smoke.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "battle/bombardment.h"
#include "battle/fire.h"
#include "battle/weapon_choice.h"
#include "world/hexgeom.h"
#include "ui/map_draw.h"
#include "world/preferences.h"
#include "world/scenario.h"
#include "tests/support/battle_harness.h"

namespace {

using battletest::BattleTest;
using battletest::kClassMortar;
using battletest::kClassRifles;
using battletest::kClassTank;

// The first smoke tile number. AddSmoke stores kSmokeTiles plus a frame number in gSmoke.
constexpr int16_t kSmokeTiles = 8000;

// Helpers for reading one hex's smoke density or the whole density layer.
class SmokeTest : public BattleTest {
 protected:
  int Smoke(int x, int y) { return battle->Hex(x, y).smoke; }
  // The smoke bytes of the whole map, to compare two runs.
  std::vector<uint8_t> SmokeLayer() const {
    std::vector<uint8_t> out;
    for (int x = 0; x < gMaxX; ++x)
      for (int y = 0; y < gMaxY; ++y) out.push_back(gBlock[x][y].smoke);
    return out;
  }
};

// Each row starts from a known density and a leftover tile value of 99, then checks the stored
// density, the tile frame range and whether the display flag was set. Examples: 0 + 75 gives
// frames 0 to 4; 20 + 20 = 40 gives frames 5 to 14; 10 + 10 = 20 gives frames 15 to 19 with no
// display; 90 + 30 is capped at 100.
TEST_F(SmokeTest, AddSmokeStoresTheDensityAndPicksTheTile) {
  struct Case {
    const char* what;
    int x, start, amount, density;
    int firstFrame, lastFrame;  // -1: no tile
    bool display;
  } const cases[] = {
      {"a little smoke shows nothing", 5, 0, 10, 10, -1, -1, false},
      {"thick smoke just laid", 5, 0, 75, 75, 0, 4, true},
      {"dense smoke", 5, 20, 20, 40, 5, 14, true},
      {"thin smoke", 5, 10, 10, 20, 15, 19, false},
      {"capped at 100", 5, 90, 30, 100, 5, 14, true},
      {"refresh only", 5, 50, 0, 50, 5, 14, false},
      {"a burning hex keeps its fire", 5, 101, 50, 101, 99, 99, false},
      {"the left border column takes none", 0, 0, 60, 0, 99, 99, false},
      {"nor the right one", 23, 0, 60, 0, 99, 99, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    battle->Hex(c.x, 6).smoke = static_cast<uint8_t>(c.start);
    gSmoke[c.x][6] = 99;  // a tile left from before
    // Cleared first, so the test sees only what this AddSmoke call set.
    gSmokeDisplay = 0;
    AddSmoke(c.x, 6, c.amount);
    EXPECT_EQ(Smoke(c.x, 6), c.density);
    // A firstFrame of 99 marks the rows where the tile must stay untouched.
    if (c.firstFrame == 99) {
      EXPECT_EQ(gSmoke[c.x][6], 99) << "left alone";
    } else if (c.firstFrame < 0) {
      EXPECT_EQ(gSmoke[c.x][6], -1);
    } else {
      EXPECT_GE(gSmoke[c.x][6], kSmokeTiles + c.firstFrame);
      EXPECT_LE(gSmoke[c.x][6], kSmokeTiles + c.lastFrame);
    }
    EXPECT_EQ(gSmokeDisplay == 1, c.display);
  }
  AddSmoke(-5, 300, 50);  // far outside: ignored
}

TEST_F(SmokeTest, SmokeDriftsWithTheWindFromAFixedSeed) {
  // Wind to the east: a burning hex sends 10 east and 5 to the south-east
  // and north-east every phase, and keeps burning.
  gScenario.wind = DIR_EAST;
  // A burning hex (101) is a source: it gives smoke to the hexes downwind without losing its own
  // value.
  battle->Hex(8, 8).smoke = 101;
  DriftSmoke();
  int16_t x = 0, y = 0;
  EXPECT_EQ(Smoke(8, 8), 101);
  StepHex(DIR_EAST, 1, 8, 8, &x, &y);
  EXPECT_EQ(Smoke(x, y), 10);
  StepHex(DIR_NORTH_EAST, 1, 8, 8, &x, &y);
  EXPECT_EQ(Smoke(x, y), 5);
  StepHex(DIR_SOUTH_EAST, 1, 8, 8, &x, &y);
  EXPECT_EQ(Smoke(x, y), 5);
  StepHex(DIR_WEST, 1, 8, 8, &x, &y);
  // Nothing drifts upwind.
  EXPECT_EQ(Smoke(x, y), 0);

  // A cloud of 100 drifts (10, 5, 5, keeping 80) or stays put this phase.
  int drifted = 0, stayed = 0;
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    Fresh();
    gScenario.wind = DIR_WEST;
    battle->Hex(10, 10).smoke = 100;
    battle->Seed(seed);
    DriftSmoke();
    StepHex(DIR_WEST, 1, 10, 10, &x, &y);
    // A cloud of 100 that drifted keeps 80 after giving 10 + 5 + 5. One that stayed put is still
    // 100, with nothing downwind.
    if (Smoke(10, 10) == 80) {
      ++drifted;
      EXPECT_EQ(Smoke(x, y), 10);
    } else {
      ++stayed;
      EXPECT_EQ(Smoke(10, 10), 100);
      EXPECT_EQ(Smoke(x, y), 0);
    }
  }
  EXPECT_GT(drifted, 0);
  EXPECT_GT(stayed, 0);

  // The same seed gives the same sky.
  std::vector<uint8_t> runs[2];
  // Two runs with the same seed, the same start and six phases must give identical layers.
  for (auto& run : runs) {
    Fresh();
    gScenario.wind = DIR_SOUTH_WEST;
    // Turn 4 means thinning is active as well as drifting.
    gScenario.turn = 4;
    // Densities 49, 58, ... 94 along the diagonal (40 + 3i for i = 3, 6, ... 18), plus one burning
    // hex.
    for (int i = 3; i < 20; i += 3) battle->Hex(i, i).smoke = static_cast<uint8_t>(40 + 3 * i);
    battle->Hex(12, 4).smoke = 102;
    battle->Seed(777);
    for (int phase = 0; phase < 6; ++phase) DriftSmoke();
    run = SmokeLayer();
  }
  EXPECT_EQ(runs[0], runs[1]);
}

// Each row lists every density allowed after one phase. From turn 3 on, 20 may thin to 14; before
// turn 3 it stays at 20 unless it drifts to 16. A density of 7 never drifts: it thins to 4 at turn
// 3 and stays 7 at turn 1.
TEST_F(SmokeTest, SmokeThinsOutFromTheThirdTurn) {
  struct Case {
    int turn;
    int start;
    std::vector<int> after;  // no drift, or drift
  } const cases[] = {
      {3, 20, {14, 16}},  // thinned below 15, or drifted and kept what it did not give
      {2, 20, {20, 16}},
      {3, 7, {4}},  // too thin to drift
      {1, 7, {7}},
  };
  for (const Case& c : cases) {
    for (uint32_t seed = 1; seed <= 10; ++seed) {
      SCOPED_TRACE(testing::Message()
                   << "turn " << c.turn << " density " << c.start << " seed " << seed);
      Fresh();
      gScenario.turn = static_cast<uint8_t>(c.turn);
      battle->Hex(6, 6).smoke = static_cast<uint8_t>(c.start);
      battle->Seed(seed);
      DriftSmoke();
      const int after = Smoke(6, 6);
      EXPECT_NE(std::find(c.after.begin(), c.after.end(), after), c.after.end()) << after;
      // Below 15 the tile is cleared to -1.
      if (after < 15) {
        EXPECT_EQ(gSmoke[6][6], -1);
      }
    }
  }
}

TEST_F(SmokeTest, SmokeNeverDriftsOffTheMap) {
  gScenario.wind = DIR_WEST;
  // A burning source one column in from the left border, with the wind blowing west.
  battle->Hex(1, 5).smoke = 101;
  DriftSmoke();
  // Column 0 and its two neighbours in the west-facing directions stay clear.
  EXPECT_EQ(Smoke(0, 5), 0);
  EXPECT_EQ(Smoke(0, 4), 0);
  EXPECT_EQ(Smoke(0, 6), 0);
}

// A turreted tank lays smoke on the three hexes toward its turret's facing, not its hull's, and
// uses one discharger per firing.
TEST_F(SmokeTest, DischargersCoverTheThreeHexesInFront) {
  const int16_t tank = battle->AddUnit(0, kClassTank, 10, 10);
  battle->Unit(tank).smokeDischargers = 2;
  battle->Unit(tank).smokeAmmo = 0;
  gLoc[tank].facing = DIR_EAST;
  gLoc[tank].turretIcon = 500;  // a turret, turned to the west
  gLoc[tank].turretFacing = DIR_WEST;

  FireSmokeDischargers(tank);

  int covered = 0;
  for (int x = 0; x < gMaxX; ++x)
    for (int y = 0; y < gMaxY; ++y) covered += Smoke(x, y) > 0;
  // Exactly three hexes on the whole map hold smoke, 75 each.
  EXPECT_EQ(covered, 3);
  for (int d : {DIR_WEST, DIR_NORTH_WEST, DIR_SOUTH_WEST}) {
    int16_t x = 0, y = 0;
    StepHex(d, 1, 10, 10, &x, &y);
    EXPECT_EQ(Smoke(x, y), 75) << "direction " << d;
  }
  // Two dischargers before the firing, one after.
  EXPECT_EQ(battle->Unit(tank).smokeDischargers, 1);

  battle->Unit(tank).smokeDischargers = 0;
  // One of the covered hexes is cleared, so a new puff there would show.
  battle->Hex(9, 10).smoke = 0;
  FireSmokeDischargers(tank);
  EXPECT_EQ(Smoke(9, 10), 0) << "no dischargers left";
}

TEST_F(SmokeTest, ASmokeVolleyLaunchesLandsInALineAndUsesOneRound) {
  // With this preference set, FireSmoke lands its smoke in the same call.
  gPref[PREF_FAST_ART] = 1;
  const int16_t mortar = battle->AddUnit(0, kClassMortar, 4, 10);
  const int16_t squad = battle->AddUnit(0, kClassRifles, 6, 6);
  const int16_t w = battle->AddWeapon("Smoke mortar", 6);
  battle->Weapon(w).warhead = 4;  // 80 smoke a round
  // The same smoke weapon in three places, so one volley launches three times.
  for (int place = 0; place < 3; ++place) battle->GiveWeapon(mortar, place, w);
  UnitRecord& m = battle->Unit(mortar);
  m.smokeAmmo = 5;
  m.order = ORDER_SMOKE_MISSION;
  // The mortar is its own spotter.
  m.spotter = mortar;
  gFiredThisAction = 0;

  for (int place = 0; place < 3; ++place) FireSmoke(mortar, place, 12, 10);

  EXPECT_EQ(m.smokeAmmo, 4) << "one round for the whole volley";
  EXPECT_EQ(m.targetFireCount, 1);
  EXPECT_EQ(gFiredThisAction, 1);
  // Each of the three launches adds 4 smoke at the firer's hex: 3 * 4 = 12.
  EXPECT_EQ(Smoke(4, 10), 3 * 4) << "each launch puffs at the firer";
  // gSmokeAimHex holds where the volley landed after any scatter. The round covers that hex and
  // the ones directly above and below it.
  const int ax = gSmokeAimHex.x, ay = gSmokeAimHex.y;
  EXPECT_EQ(Smoke(ax, ay), 80);
  EXPECT_EQ(Smoke(ax, ay - 1), 80);
  EXPECT_EQ(Smoke(ax, ay + 1), 80);
  EXPECT_TRUE(battle->MessagesContain("Unit 0 firing SMOKE"));

  // Infantry make smoke; a unit out of smoke rounds loses its order.
  battle->Unit(squad).smokeAmmo = 1;
  battle->GiveWeapon(squad, 0, w);
  gFiredThisAction = 0;
  FireSmoke(squad, 0, 8, 6);
  EXPECT_TRUE(battle->MessagesContain("Unit 1 making SMOKE"));
  // The squad's single round is used, so this call finds no rounds left. It clears both the order
  // and the count of targeted fires.
  battle->Unit(squad).order = ORDER_SMOKE_MISSION;
  battle->Unit(squad).targetFireCount = 2;
  FireSmoke(squad, 0, 8, 6);
  EXPECT_EQ(+battle->Unit(squad).order, ORDER_NONE);
  EXPECT_EQ(battle->Unit(squad).targetFireCount, 0);
  // Reset so this global does not carry over into the next test.
  gFiredThisAction = 0;
}

// Warheads 1 and 3 give 60 smoke, 4 gives 80, and 5 or more (40 here) give 90.
TEST_F(SmokeTest, SmokeAmountFollowsTheWarhead) {
  struct Case {
    uint8_t warhead;
    int amount;
  } const cases[] = {{1, 60}, {3, 60}, {4, 80}, {5, 90}, {40, 90}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int{c.warhead});
    Fresh();
    gPref[PREF_FAST_ART] = 1;
    const int16_t gun = battle->AddUnit(0, kClassMortar, 3, 3);
    const int16_t w = battle->AddWeapon("Gun", 7);
    battle->Weapon(w).warhead = c.warhead;
    battle->GiveWeapon(gun, 0, w);
    battle->Unit(gun).smokeAmmo = 3;
    battle->Unit(gun).order = ORDER_SMOKE_MISSION;
    gFiredThisAction = 0;
    FireSmoke(gun, 0, 3, 4);  // next door: no scatter
    EXPECT_EQ(Smoke(3, 4), c.amount);
    gFiredThisAction = 0;
  }
}

// Only a vehicle whose gun warhead is large enough screens itself, and only when the enemy is far
// enough away. The aim point is three quarters of the way from it to the enemy.
TEST_F(SmokeTest, AVehicleScreensItselfThreeQuartersOfTheWayToAnEnemy) {
  struct Case {
    const char* what;
    uint8_t unitClass;
    uint8_t warhead;
    int enemyX;
    bool screens;
  } const cases[] = {
      {"a tank at 8 hexes", kClassTank, 8, 18, true},
      {"an enemy too close", kClassTank, 8, 14, false},
      {"a gun too small", kClassTank, 3, 18, false},
      {"infantry do not", kClassRifles, 8, 18, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    const int16_t unit = battle->AddUnit(0, c.unitClass, 10, 6);
    const int16_t enemy = battle->AddUnit(1, kClassTank, c.enemyX, 6);
    const int16_t w = battle->AddWeapon("Gun", 6);
    battle->Weapon(w).warhead = c.warhead;
    battle->GiveWeapon(unit, 0, w);
    battle->Unit(unit).smokeAmmo = 4;
    SmokeTowardsEnemy(unit, enemy);
    const UnitRecord& u = battle->Unit(unit);
    if (!c.screens) {
      EXPECT_EQ(+u.order, ORDER_NONE);
      // A unit that does not screen keeps no order, and its targetX reads 255.
      EXPECT_EQ(u.targetX, 255);
      continue;
    }
    // From x = 10 to an enemy at 18: the midpoint is 14, then (14 + 18) / 2 = 16, three quarters
    // of the way. The row is unchanged.
    EXPECT_EQ(u.targetX, ((10 + 18) / 2 + 18) / 2);
    EXPECT_EQ(u.targetY, 6);
  }
}

// The round FireAtHex uses depends on the order, the weapon class and the AP stock. It must also
// leave gClusterVolley clear and set gFireBookkept.
TEST_F(SmokeTest, AreaFireAtAHexChoosesItsRoundAndClearsTheVolleyFlag) {
  struct Case {
    const char* what;
    int16_t order;
    uint8_t weaponClass;
    uint8_t apRounds;
    int kind;
  } const cases[] = {
      {"cluster mission with AP rounds", ORDER_CLUSTER_MISSION, 14, 5, AMMO_AP},
      {"cluster mission without", ORDER_CLUSTER_MISSION, 14, 0, AMMO_HE},
      {"minelets", ORDER_BOMBARD, 15, 0, AMMO_AP},
      {"rockets at a hex", ORDER_BOMBARD, 14, 5, AMMO_HE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    const int16_t rockets = battle->AddUnit(0, kClassMortar, 3, 3);
    const int16_t w = battle->AddWeapon("Rockets", c.weaponClass);
    // The weapon gets 10 rounds and the row's AP rounds. Only the cluster mission picks AP when it
    // has some.
    battle->GiveWeapon(rockets, 0, w, 10, c.apRounds);
    battle->Unit(rockets).order = c.order;
    // An out-of-range value, so a stale kind would fail the check.
    gLastAmmoKind = 9;
    FireAtHex(rockets, 0, 12, 12);
    EXPECT_EQ(gLastAmmoKind, c.kind);
    EXPECT_EQ(gClusterVolley, 0);
    EXPECT_EQ(gFireBookkept, 1);
    // Reset so the bookkeeping flag does not leak into the next row.
    gFireBookkept = 0;
  }
  // An attack aircraft ends its run one hex beyond the target.
  Fresh();
  const int16_t plane = battle->AddUnit(0, 44, 5, 12);
  gLoc[plane].facing = DIR_EAST;
  FireAtHex(plane, 0, 12, 12);
  // Flying east from x = 5, the aircraft ends at x = 13, one hex past the target at 12, on the
  // same row.
  EXPECT_EQ(+gLoc[plane].x, 13);
  EXPECT_EQ(+gLoc[plane].y, 12);
  gFireBookkept = 0;
}

}  // namespace
