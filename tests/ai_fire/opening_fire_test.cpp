// Fire by plan: guns answering noise on a hex, the defence of valuable
// objectives, mortar smoke in the first turns, far goals, the opening
// barrage, bombardment and air strikes before turn 1, and fire near the
// expected front line.
#include "ai/opening_fire.h"

#include <gtest/gtest.h>

#include "ai/computer_artillery.h"
#include "ai/fire_classes.h"
#include "ai/fire_support.h"
#include "battle/bombardment.h"
#include "battle/end_of_phase.h"
#include "battle/fire.h"
#include "tests/ai_fire/fire_fixture.h"
#include "world/hexgeom.h"
#include "world/map_data.h"
#include "world/map_objects.h"
#include "world/random.h"

namespace firetest {
namespace {

using battletest::ByValue;

constexpr uint8_t kMortar = 5;
constexpr uint8_t kFieldGun = 9;
constexpr uint8_t kOffMapArtillery = 10;
constexpr uint8_t kRocketLauncher = 151;
constexpr uint8_t kRifles = 1;

// Each matching unit adds one through the bool sum; a unit counts only if it is in use, belongs to
// the side and holds exactly the given order.
int CountOrders(int side, int16_t order) {
  int n = 0;
  for (int u = 0; u < gUnitCount; ++u)
    n += gUnit[u].inUse && gUnit[u].side == side && gUnit[u].order == order;
  return n;
}

// Fixture for the noise answer: every gun it adds belongs to side 1, so each case checks whether
// the computer's side fires back at noise on a hex.
class NoiseTest : public FireTest {
 protected:
  void SetUp() override {
    FireTest::SetUp();
    // Side 1 is the computer's here: the noise is made by side 0.
    gGameMode = 1;
  }
  // Gives the new unit a weapon of the given range in slot 0. A negative column also sets offMap,
  // which is how the cases make an off-map battery, whose range of 1 then does not keep it from
  // answering.
  int16_t EnemyGun(uint8_t cls, int x, int y, int range) {
    const int16_t g = battle->AddUnit(1, cls, x, y);
    battle->GiveWeapon(g, 0, GunWeapon(range), 30);
    if (x < 0) gUnit[g].offMap = 1;
    return g;
  }
};

// Each case makes noise at (noiseX, 20) with chance 100 against one gun in row 20. The first two
// cases set the reach boundary for range 10: the mortar at column 39 is 9 hexes from the noise and
// fires, while the one at column 40 is 10 hexes away and stays silent. A person's side (game mode
// 0), turn 0, noise on the last column and a rifle unit each give no order.
TEST_F(NoiseTest, GunsOfTheComputerAnswerThroughTheRulesHook) {
  struct Case {
    const char* name;
    uint8_t cls;
    int x;      // column of the gun in row 20; the noise is at (30, 20)
    int range;  // of its weapon
    int gameMode, turn, noiseX;
    bool fires;
  } cases[] = {
      {"mortar 9 off, range 10", kMortar, 39, 10, 1, 3, 30, true},
      {"mortar 10 off, range 10", kMortar, 40, 10, 1, 3, 30, false},
      {"field gun in range", kFieldGun, 45, 20, 1, 3, 30, true},
      {"off-map battery", kOffMapArtillery, -1, 1, 1, 3, 30, true},
      {"rocket launcher (off-map artillery)", kRocketLauncher, -1, 1, 1, 3, 30, true},
      {"a person plays the side", kMortar, 39, 10, 0, 3, 30, false},
      {"before the first turn", kMortar, 39, 10, 1, 0, 30, false},
      {"noise on the map's edge", kMortar, 39, 10, 1, 3, kWidth - 1, false},
      {"rifles", kRifles, 39, 10, 1, 3, 30, false},
  };
  for (const Case& c : cases) {
    // Called again for each case so that units and globals from the previous case are cleared
    // before the mode and turn are set.
    SetUp();
    gGameMode = static_cast<uint16_t>(c.gameMode);
    gScenario.turn = static_cast<uint8_t>(c.turn);
    const int16_t g = EnemyGun(c.cls, c.x, 20, c.range);
    AnswerNoise(c.noiseX, 20, 100, 0);
    if (c.fires) {
      // A firing gun aims at the noise column, acts as its own spotter and waits exactly the delay
      // FireMissionDelay gives when the gun and the spotter are the same unit.
      EXPECT_EQ(ByValue(gUnit[g].order), ORDER_BOMBARD) << c.name;
      EXPECT_EQ(ByValue(gUnit[g].targetX), 30) << c.name;
      EXPECT_EQ(ByValue(gUnit[g].spotter), g) << c.name;
      EXPECT_EQ(ByValue(gUnit[g].missionCountdown), FireMissionDelay(g, g, 0)) << c.name;
    } else {
      EXPECT_EQ(ByValue(gUnit[g].order), ORDER_NONE) << c.name;
    }
  }
}

TEST_F(NoiseTest, EachAnswerMakesTheNextLessLikely) {
  // Twelve off-map batteries; with a chance of 100 the first always fires,
  // and once four have fired each further one fires at most one time in
  // five (then less), never more than the chance allows.
  for (int i = 0; i < 12; ++i) EnemyGun(kOffMapArtillery, -1, -1, 1);
  // Snapshot of the twelve batteries; each seed restores it so that every trial starts with all of
  // them free.
  battle->SaveUnits();
  int trials = 0, firstFired = 0, laterFired = 0, laterAsked = 0;
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    battle->RestoreUnits();
    battle->Seed(seed);
    ComputerBombardHex(30, 20, 100, 0);
    ++trials;
    // Unit 0 must get the order on every one of the 200 seeds.
    firstFired += gUnit[0].order == ORDER_BOMBARD;
    int fired = 0;
    // fired holds the number of units before u that took the order, so u counts as a later unit
    // once four earlier ones fired.
    for (int u = 0; u < gUnitCount; ++u) {
      if (fired >= 4) {
        ++laterAsked;
        laterFired += gUnit[u].order == ORDER_BOMBARD;
      }
      fired += gUnit[u].order == ORDER_BOMBARD;
    }
  }
  EXPECT_EQ(firstFired, trials);
  // Requires more than 100 later units, so the ratio below rests on enough draws to mean
  // something.
  ASSERT_GT(laterAsked, 100);
  // The bound in integers: 20 fired out of 100 asked gives 2000 < 2100 and passes, while 22 out of
  // 100 fails.
  EXPECT_LT(laterFired * 100, laterAsked * 21);
  EXPECT_GT(laterFired, 0);  // never quite none
}

TEST_F(NoiseTest, TheAnswerIsFiredInTheEndOfPhasePass) {
  const int16_t g = EnemyGun(kOffMapArtillery, -1, -1, 1);
  // The order must be placed before any shot; the loop then runs at most four end-of-phase passes
  // and stops at the first one that spends HE from weapon 0.
  gUnit[g].rateOfFire = 4;
  AnswerNoise(30, 20, 100, 0);
  ASSERT_EQ(ByValue(gUnit[g].order), ORDER_BOMBARD);
  const int before = gUnit[g].ammo[0][AMMO_HE];
  for (int pass = 0; pass < 4 && gUnit[g].ammo[0][AMMO_HE] == before; ++pass) EndOfPhase(0);
  EXPECT_LT(ByValue(gUnit[g].ammo[0][AMMO_HE]), before);
  EXPECT_BATTLE_INVARIANTS(*battle);
}

// The objective is at (30, 20) and the side-1 rifles stand enemyDistance hexes east of it. The
// cases put the thresholds here: worth 50 at 1 hex fires, worth 40 at 3 does not, worth 60 at 4
// fires and at 5 does not.
TEST_F(FireTest, ObjectiveThreatsAndTheirDefence) {
  struct Case {
    const char* name;
    int value;
    int enemyDistance;  // east of the objective at (30, 20)
    int gunRange;       // the mortar stands 10 hexes west of the enemy
    int turn;
    bool fires;
  } cases[] = {
      {"next to an objective worth 50", 50, 1, 20, 3, true},
      {"3 hexes from one worth 40", 40, 3, 20, 3, false},
      {"4 hexes from one worth 60", 60, 4, 20, 3, true},
      {"5 hexes from one worth 60", 60, 5, 20, 3, false},
      {"mortar with range exactly 10", 50, 1, 10, 3, true},
      {"mortar with range 9", 50, 1, 9, 3, false},
      {"before turn 3", 50, 1, 20, 2, false},
  };
  for (const Case& c : cases) {
    SetUp();
    gScenario.turn = static_cast<uint8_t>(c.turn);
    gScenario.objectiveX[0] = 30;
    gScenario.objectiveY[0] = 20;
    gScenario.objectiveValue[0] = static_cast<uint8_t>(c.value);
    const int ex = 30 + c.enemyDistance;
    const int16_t enemy = battle->AddUnit(1, kRifles, ex, 20);
    // The mortar is always exactly 10 hexes from the enemy, so range 10 reaching and range 9 not
    // shows that a range equal to the distance is enough.
    const int16_t mortar = Gun(kMortar, ex - 10, 20, c.gunRange);
    // The return value counts the missions placed, 1 or 0 with a single mortar.
    EXPECT_EQ(FireOnObjectiveThreat(0), c.fires ? 1 : 0) << c.name;
    EXPECT_EQ(ByValue(gUnit[mortar].order), c.fires ? ORDER_BOMBARD : ORDER_NONE) << c.name;
    if (c.fires) {
      EXPECT_EQ(ByValue(gUnit[mortar].targetX), ex) << c.name;
      EXPECT_EQ(ByValue(gUnit[mortar].spotter), mortar) << c.name;
    }
    // A hidden enemy is no known threat.
    gLoc[enemy].hidden = 1;
    // Checked in every case, including those that fired, once the same enemy is hidden.
    EXPECT_EQ(NearValuableObjective(0, enemy, 4), 0) << c.name;
  }
}

// The objectives sit in row 20 from column 20 and twelve mortars stand in column 8. Over turns 1
// to 12 with and without a stored scenario, smoke is expected only when scenarioBattle is 0 and
// the turn is odd and at most 9, that is turns 1, 3, 5, 7 and 9.
TEST_F(FireTest, MortarSmokeOnlyInOddEarlyTurns) {
  for (int o = 0; o < kObjectiveCount; ++o) {
    gScenario.objectiveX[o] = static_cast<uint8_t>(20 + o);
    gScenario.objectiveY[o] = 20;
  }
  for (int i = 0; i < 12; ++i) Gun(kMortar, 8, 8 + 2 * i);
  battle->SaveUnits();
  for (int turn = 1; turn <= 12; ++turn) {
    for (int scenario = 0; scenario < 2; ++scenario) {
      battle->RestoreUnits();
      // Seeding with the turn number gives each turn the same draws in both scenario passes.
      battle->Seed(static_cast<uint32_t>(turn));
      gScenario.turn = static_cast<uint8_t>(turn);
      gScenario.scenarioBattle = static_cast<uint8_t>(scenario);
      PlanMortarSmoke(0);
      const int smoke = CountOrders(0, ORDER_SMOKE_MISSION);
      if (scenario || turn % 2 == 0 || turn > 9) {
        EXPECT_EQ(smoke, 0) << "turn " << turn << " scenario " << scenario;
        continue;
      }
      EXPECT_GT(smoke, 0) << "turn " << turn;
      for (int u = 0; u < gUnitCount; ++u) {
        if (gUnit[u].order != ORDER_SMOKE_MISSION) continue;
        // Every smoke target must lie on the playable map and be spotted by the mortar itself.
        EXPECT_TRUE(OnPlayableMap(gUnit[u].targetX, gUnit[u].targetY)) << "unit " << u;
        EXPECT_EQ(ByValue(gUnit[u].spotter), u);
      }
    }
  }
  // gScenario is global, so the stored-scenario flag this test set is put back to 0.
  gScenario.scenarioBattle = 0;
}

TEST_F(FireTest, MortarSmokeKeepsOffEmptyObjectiveSlots) {
  // Every objective slot is empty: a smoke hex drawn from one would lie off
  // the map, and the mortar fires at nothing rather than at it.
  for (int i = 0; i < 8; ++i) Gun(kMortar, 8, 10 + 2 * i);
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    battle->Seed(seed);
    gScenario.turn = 1;
    PlanMortarSmoke(0);
    for (int u = 0; u < gUnitCount; ++u)
      if (gUnit[u].order == ORDER_SMOKE_MISSION) {
        // A hex taken from an empty slot would land at the last column or row, so both coordinates
        // must stay below those.
        EXPECT_LT(ByValue(gUnit[u].targetX), kWidth - 1);
        EXPECT_LT(ByValue(gUnit[u].targetY), kHeight - 1);
        // Returns the mortar to no order, so the next seed's plan sees it free and this loop
        // checks only fresh targets.
        gUnit[u].order = ORDER_NONE;
      }
  }
}

// With a 30-turn game the goals expected are column 51 to 53 for the tank and 39 to 41 for the
// rifles, a goal turn of 16 to 20, and a goal row of 5 for the rifles standing in row 2. The
// side-1 unit keeps column 0 because only side 0 is planned.
TEST_F(FireTest, AttackGoalsLieTowardsTheEnemyEdge) {
  gScenario.gameLength = 30;
  const int16_t tank = battle->AddUnit(0, 12, 5, 20);
  const int16_t rifles = battle->AddUnit(0, kRifles, 5, 2);
  const int16_t enemy = battle->AddUnit(1, kRifles, 50, 20);
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    battle->Seed(seed);
    SetAttackGoals(0);
    EXPECT_GE(ByValue(gUnit[tank].aiGoalX), 51) << seed;  // 0.85 x 60
    EXPECT_LE(ByValue(gUnit[tank].aiGoalX), 53) << seed;
    EXPECT_GE(ByValue(gUnit[rifles].aiGoalX), 39) << seed;  // 0.65 x 60
    EXPECT_LE(ByValue(gUnit[rifles].aiGoalX), 41) << seed;
    EXPECT_EQ(ByValue(gUnit[rifles].aiGoalY), 5) << seed;  // held at 5
    EXPECT_GE(ByValue(gUnit[tank].aiGoalTurn), 16) << seed;
    EXPECT_LE(ByValue(gUnit[tank].aiGoalTurn), 20) << seed;
    EXPECT_EQ(ByValue(gUnit[enemy].aiGoalX), 0);
  }
  // An open-ended battle gives goals that lapse at once, not in turn 254.
  gScenario.gameLength = 0;
  for (uint32_t seed = 1; seed <= 10; ++seed) {
    battle->Seed(seed);
    SetAttackGoals(0);
    // With gameLength 0 the goal turn must be 2 or less.
    EXPECT_LE(ByValue(gUnit[tank].aiGoalTurn), 2) << seed;
  }
}

class OpeningTest : public FireTest {
 protected:
  void SetUp() override {
    FireTest::SetUp();
    // An 80 x 60 map at turn 0, before the first turn, where the opening plans run.
    Prepare(80, 60);
    gScenario.turn = 0;
    // Formation 1 (side 0's second) has a headquarters on the map, and so
    // does one further formation: the spotters of the rotation.
    while (battle->AddFormation(0) < 1) {
    }
    hq1_ = battle->AddUnit(0, 2, 6, 30, 1);
    gForm[1].hqUnit = hq1_;
    const int16_t f = battle->AddFormation(0);
    hq2_ = battle->AddUnit(0, 2, 6, 34, f);
    gForm[f].hqUnit = hq2_;
    // The enemy around (60, 30), on high ground.
    for (int i = 0; i < 6; ++i) battle->AddUnit(1, kRifles, 58 + i % 3, 28 + i);
    // Fills every hex from (1, 1) to (78, 58) with the same terrain spec.
    battle->FillHexes(1, 1, 78, 58, battletest::HexSpec{0, 12, 0, 0});
  }
  // Adds n off-map guns of one class through the fixture's Gun at (-1, -1).
  void Artillery(uint8_t cls, int n) {
    for (int i = 0; i < n; ++i) Gun(cls, -1, -1);
  }
  int16_t hq1_ = -1, hq2_ = -1;
};

TEST_F(OpeningTest, TheOpeningBarrageFallsBeforeTurnOne) {
  Artillery(kOffMapArtillery, 6);
  Artillery(kRocketLauncher, 4);
  bool sawSmoke = false;
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    SetUp();
    Artillery(kOffMapArtillery, 6);
    Artillery(kRocketLauncher, 4);
    battle->Seed(seed);
    PlanOpeningFireMissions(0);
    const int bombard = CountOrders(0, ORDER_BOMBARD);
    const int smoke = CountOrders(0, ORDER_SMOKE_MISSION);
    // All ten guns get a mission, each either a bombardment or smoke.
    EXPECT_EQ(bombard + smoke, 10) << "seed " << seed;
    sawSmoke |= smoke > 0;
    for (int u = 0; u < gUnitCount; ++u) {
      const UnitRecord& r = gUnit[u];
      if (r.order == ORDER_BOMBARD) {
        // Bombardments fall in columns 40 to 62 and rows 12 to 48, so they stay at least 18 hexes
        // from the east edge and 12 from the top and bottom, with countdown 0 so that they fire in
        // turn 0's pass. Smoke waits 6, 12 or 18.
        EXPECT_GE(ByValue(r.targetX), 40) << "the enemy's half";
        EXPECT_LE(ByValue(r.targetX), 80 - 18);
        EXPECT_GE(ByValue(r.targetY), 12);
        EXPECT_LE(ByValue(r.targetY), 60 - 12);
        EXPECT_EQ(ByValue(r.missionCountdown), 0);
        EXPECT_TRUE(r.spotter == hq1_ || r.spotter == hq2_);
      } else if (r.order == ORDER_SMOKE_MISSION) {
        EXPECT_TRUE(r.missionCountdown == 6 || r.missionCountdown == 12 ||
                    r.missionCountdown == 18);
      }
    }
    // The first mission is observed by the first headquarters, the next by
    // the second.
    int first = -1, second = -1;
    for (int u = 0; u < gUnitCount; ++u)
      if (gUnit[u].order == ORDER_BOMBARD || gUnit[u].order == ORDER_SMOKE_MISSION) {
        if (first < 0)
          first = u;
        else if (second < 0)
          second = u;
      }
    EXPECT_EQ(ByValue(gUnit[first].spotter), hq1_);
    EXPECT_EQ(ByValue(gUnit[second].spotter), hq2_);

    // Turn 0's end-of-phase pass fires the shells.
    int rounds = 0;
    for (int u = 0; u < gUnitCount; ++u)
      if (gUnit[u].order == ORDER_BOMBARD) rounds += gUnit[u].ammo[0][AMMO_HE];
    EndOfPhase(1);
    int left = 0;
    for (int u = 0; u < gUnitCount; ++u)
      if (gUnit[u].side == 0 && gUnit[u].offMap) left += gUnit[u].ammo[0][AMMO_HE];
    if (bombard > 0) {
      EXPECT_LT(left, rounds + 40 * smoke) << "seed " << seed;
    }
    EXPECT_BATTLE_INVARIANTS(*battle);
  }
  EXPECT_TRUE(sawSmoke);
}

// Mission 3 is set for side 0 on every seed, with and without gBeach. Over 12 seeds no smoke is
// ever planned and the rocket launchers never get an order; with gBeach set no unit gets any
// order, and without it at least one order must appear.
TEST_F(OpeningTest, DefendersGetAnOpeningBombardmentOrNothing) {
  gScenario.mission[0] = 3;
  for (int beach = 0; beach < 2; ++beach) {
    int planned = 0;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
      SetUp();
      // Set again because SetUp rebuilds the scenario.
      gScenario.mission[0] = 3;
      gBeach = static_cast<uint8_t>(beach);
      Artillery(kOffMapArtillery, 4);
      // Rocket launchers belong to the barrage only.
      Artillery(kRocketLauncher, 3);
      battle->Seed(seed);
      PlanOpeningFireMissions(0);
      for (int u = 0; u < gUnitCount; ++u) {
        const UnitRecord& r = gUnit[u];
        if (r.order != ORDER_NONE) ++planned;
        EXPECT_NE(ByValue(r.order), ORDER_SMOKE_MISSION);
        if (r.unitClass == kRocketLauncher) {
          EXPECT_EQ(ByValue(r.order), ORDER_NONE);
        }
        if (beach) {
          EXPECT_EQ(ByValue(r.order), ORDER_NONE) << "seed " << seed;
        }
      }
    }
    if (!beach) {
      EXPECT_GT(planned, 0);
    }
  }
}

// Case 0 marks a stored scenario and case 1 sets game mode 1. In both, the four batteries and the
// class-62 bomber must get no mission.
TEST_F(OpeningTest, NothingInAStoredScenarioOrForAPersonsSide) {
  for (int c = 0; c < 2; ++c) {
    SetUp();
    Artillery(kOffMapArtillery, 4);
    battle->AddUnit(0, 62, -1, -1);  // a level bomber
    if (c == 0) gScenario.scenarioBattle = 1;
    else gGameMode = 1;
    // Every unit starts with goal column 9, so that the check below can tell which goals were
    // cleared.
    for (int u = 0; u < gUnitCount; ++u) gUnit[u].aiGoalX = 9;
    PlanOpeningFireMissions(0);
    EXPECT_EQ(CountOrders(0, ORDER_BOMBARD) + CountOrders(0, ORDER_SMOKE_MISSION), 0);
    // The side's old goals are gone; the other side's are its own plan's.
    for (int u = 0; u < gUnitCount; ++u) EXPECT_EQ(ByValue(gUnit[u].aiGoalX), gUnit[u].side == 0 ? 0 : 9);
  }
  gScenario.scenarioBattle = 0;
}

// The plans run for side 0 and then for side 1: the second plan leaves the
// first side's attack goals alone.
TEST_F(OpeningTest, EachSideKeepsTheAttackGoalsOfItsOwnPlan) {
  int kept[2] = {0, 0};
  constexpr int kSeeds = 20;
  for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
    SetUp();
    gGameMode = 3;
    gScenario.mission[1] = 0;  // both attack
    battle->Seed(seed);
    PlanOpeningFireMissions(0);
    PlanOpeningFireMissions(1);
    for (int side = 0; side < 2; ++side) {
      bool goals = false;
      for (int u = 0; u < gUnitCount; ++u)
        if (gUnit[u].side == side && gUnit[u].aiGoalX != 0) goals = true;
      kept[side] += goals;
    }
  }
  // Each plan sets goals with 85 in 100.
  for (int side = 0; side < 2; ++side) {
    // At 85 in 100 about 17 of 20 seeds are expected; requiring half leaves room for the draws
    // while still failing if side 1's plan wiped side 0's goals.
    EXPECT_GE(kept[side], kSeeds / 2) << "side " << side;
    EXPECT_LT(kept[side], kSeeds + 1) << "side " << side;
  }
}

// The same bomber and glider are planned again on each seed, and every call overwrites their
// orders.
TEST_F(OpeningTest, AirStrikesNearTheEnemyEdge) {
  const int16_t bomber = battle->AddUnit(0, 62, -1, -1);
  const int16_t glider = battle->AddUnit(0, 47, -1, -1);
  for (uint32_t seed = 1; seed <= 10; ++seed) {
    battle->Seed(seed);
    PlanOpeningAirStrikes(0);
    const int x = gUnit[bomber].targetX, y = gUnit[bomber].targetY;
    EXPECT_EQ(ByValue(gUnit[bomber].order), ORDER_BOMBARD);
    // The target lies within 10 of column 68 and in rows 20 to 40.
    EXPECT_GE(x, 68 - 10);  // 0.85 x 80, spread 10
    EXPECT_LE(x, 68 + 10);
    EXPECT_GE(y, 20);
    EXPECT_LE(y, 40);
    // The bomber waits 2 to 4, and the glider gets the same countdown as the bomber.
    EXPECT_GE(ByValue(gUnit[bomber].missionCountdown), 2);  // 1..3, one more for bombers
    EXPECT_LE(ByValue(gUnit[bomber].missionCountdown), 4);
    EXPECT_EQ(ByValue(gUnit[glider].missionCountdown), ByValue(gUnit[bomber].missionCountdown));
    EXPECT_LE(ByValue(gUnit[bomber].airEntry), 5);
  }
}

// A class-63 spotter at (10, 20) with a mortar and an off-map battery. For width 60 the smoke
// column is 27 + 1 + 0..3, that is 28 to 31; for width 30 it is 13.5 + 1 + 0..1, that is 14 to 15.
// Turn 10, mission 1 and a stored scenario each give no smoke, bombardment or cluster mission.
TEST_F(FireTest, FrontLineFireOfAnAssault) {
  const int16_t spotter = battle->AddUnit(0, 63, 10, 20, formation_);
  Gun(kMortar, 12, 20);
  Gun(kOffMapArtillery, -1, -1);
  struct Case {
    int width, mission, turn, scenario;
    bool fires;
    int lo, hi;  // columns of the smoke hex
  } cases[] = {
      {60, 0, 1, 0, true, 28, 31},   // 0.45 x 60 + 1 + 0..3
      {30, 0, 1, 0, true, 14, 15},   // 13.5 + 1 + 0..1: the narrow offsets
      {60, 0, 10, 0, false, 0, 0},   // too late
      {60, 1, 1, 0, false, 0, 0},    // an advance does not
      {60, 0, 1, 1, false, 0, 0},    // nor a stored scenario
  };
  for (const Case& c : cases) {
    int smokeSeen = 0;
    for (uint32_t seed = 1; seed <= 30; ++seed) {
      // Prepare rebuilds the map at the case's width; the assert then checks that the spotter
      // comes back at the same index that was first added.
      Prepare(c.width, kHeight);
      const int16_t s = battle->AddUnit(0, 63, 10, 20, formation_);
      ASSERT_EQ(s, spotter);
      Gun(kMortar, 12, 20);
      Gun(kOffMapArtillery, -1, -1);
      gScenario.mission[0] = static_cast<uint8_t>(c.mission);
      gScenario.turn = static_cast<uint8_t>(c.turn);
      gScenario.scenarioBattle = static_cast<uint8_t>(c.scenario);
      battle->Seed(seed);
      PlanFrontLineFire(s);
      const int smoke = CountOrders(0, ORDER_SMOKE_MISSION);
      const int fire = CountOrders(0, ORDER_BOMBARD) + CountOrders(0, ORDER_CLUSTER_MISSION);
      if (!c.fires) {
        EXPECT_EQ(smoke + fire, 0) << c.width << " seed " << seed;
        continue;
      }
      // Seeds without smoke are skipped, but each firing case needs smoke on at least one of its
      // 30 seeds.
      if (smoke == 0) continue;
      ++smokeSeen;
      for (int u = 0; u < gUnitCount; ++u)
        if (gUnit[u].order == ORDER_SMOKE_MISSION) {
          EXPECT_GE(ByValue(gUnit[u].targetX), c.lo) << c.width << " seed " << seed;
          EXPECT_LE(ByValue(gUnit[u].targetX), c.hi) << c.width << " seed " << seed;
        }
    }
    if (c.fires) {
      EXPECT_GT(smokeSeen, 0) << c.width;
    }
  }
  // Clears the stored-scenario flag that the last case left in the global.
  gScenario.scenarioBattle = 0;
}

}  // namespace
}  // namespace firetest
