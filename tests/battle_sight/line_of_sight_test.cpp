// Sight lines, spotting and concealment values, and the spotting refresh.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "battle/fire.h"
#include "battle/line_of_sight.h"
#include "battle/move_step.h"
#include "battle/opfire_filters.h"
#include "battle/penetration.h"
#include "battle/smoke.h"
#include "ui/map_view.h"
#include "world/hexgeom.h"
#include "world/map_data.h"
#include "world/preferences.h"
#include "world/random.h"
#include "world/scenario.h"
#include "tests/support/battle_harness.h"

namespace {

using battletest::BattleTest;
using battletest::HexSpec;
using battletest::kClassRifles;
using battletest::kClassTank;

constexpr HexSpec kWoods{HEX_TREES, 0, 0, 8};
constexpr HexSpec kBuilding{HEX_STONE_BUILDING, 0, 0, 10};

class SightTest : public BattleTest {
 protected:
  void Woods(int x, int y, int cost = 20) {
    battle->SetHex(x, y, kWoods);
    battle->Hex(x, y).sightCost = static_cast<int16_t>(cost);
  }
  void Hide(int u) {
    gLoc[u].hidden = 1;
    gLoc[LOC_UNIT_FLAGS + u].hidden = 1;
  }
};

// --- Sight lines ---

struct LosCase {
  const char* what;
  void (*terrain)(battletest::BattleHarness&);  // between (4, 10) and (12, 10)
  uint8_t vision;                               // of the spotter
  int expected;
};

void Nothing(battletest::BattleHarness&) {}
void LightSmoke(battletest::BattleHarness& b) {
  b.Hex(7, 10).smoke = 10;
  b.Hex(8, 10).smoke = 10;
}
void BudgetSpent(battletest::BattleHarness& b) {
  for (int x = 6; x <= 9; ++x) b.Hex(x, 10).smoke = 10;  // 40 against a budget of 30
}
void ThickSmoke(battletest::BattleHarness& b) { b.Hex(8, 10).smoke = 60; }
void OneWood(battletest::BattleHarness& b) {
  b.SetHex(8, 10, kWoods);
  b.Hex(8, 10).sightCost = 20;
}
void TwoWoods(battletest::BattleHarness& b) {
  OneWood(b);
  b.SetHex(9, 10, kWoods);
  b.Hex(9, 10).sightCost = 20;
}
void Building(battletest::BattleHarness& b) {
  b.SetHex(8, 10, kBuilding);
  b.Hex(8, 10).sightCost = 40;
}
void Ridge(battletest::BattleHarness& b) { b.SetHex(8, 10, HexSpec{0, 6, 0, 0}); }
void HighGroundOverWoods(battletest::BattleHarness& b) {
  TwoWoods(b);
  b.SetHex(4, 10, HexSpec{0, 30, 0, 0});  // the spotter's hill
}

TEST_F(SightTest, LosRangeThroughSmokeWoodsBuildingsAndOverHighGround) {
  const LosCase cases[] = {
      {"open ground", Nothing, 0, 8},
      {"light smoke", LightSmoke, 0, 8},
      {"smoke spends the sight budget", BudgetSpent, 0, 999},
      {"thick smoke", ThickSmoke, 0, 999},
      {"thermal sight sees through thick smoke", ThickSmoke, 40, 8},
      {"one wood", OneWood, 0, 8},
      {"two woods spend the budget", TwoWoods, 0, 999},
      {"a stone building", Building, 0, 999},
      {"a ridge higher than both eyes", Ridge, 0, 999},
      {"from a hill the line passes over the woods", HighGroundOverWoods, 0, 8},
  };
  for (const LosCase& c : cases) {
    TearDown();
    SetUp();
    c.terrain(*battle);
    const int s = battle->AddUnit(0, kClassRifles, 4, 10);
    const int t = battle->AddUnit(1, kClassRifles, 12, 10);
    gUnit[s].vision = c.vision;
    EXPECT_EQ(LosRange(s, t), c.expected) << c.what;
    EXPECT_EQ(LosRange(s, -12, 10), c.expected) << c.what << " (hex target)";
    if (c.vision == 0) {
      EXPECT_EQ(LosRange(t, s), c.expected) << c.what << " (the other way)";
    }
  }
}

TEST_F(SightTest, RangeLimitsAndNeutralIndexes) {
  const int s = battle->AddUnit(0, kClassRifles, 4, 10);
  const int t = battle->AddUnit(1, kClassRifles, 4, 10);
  EXPECT_EQ(LosRange(s, t), 0) << "same hex";
  gScenario.visibility = 5;
  battle->Place(static_cast<int16_t>(t), 10, 10);
  EXPECT_EQ(LosRange(s, t), 999) << "beyond visibility";
  gUnit[s].vision = 6;
  EXPECT_EQ(LosRange(s, t), 6) << "vision reaches further than visibility";
  EXPECT_EQ(VisionRange(s), 6);
  EXPECT_EQ(SightBudget(s), 6);
  gUnit[s].vision = 50;
  EXPECT_EQ(SightBudget(s), 30) << "the budget is capped";
  EXPECT_EQ(VisionRange(s), 50) << "the vision range is not";

  EXPECT_EQ(LosRange(1000, t), 999);
  EXPECT_EQ(LosRange(s, 1000), 999);
  EXPECT_EQ(UnitRange(s, 1000), 0);
  EXPECT_EQ(UnitRange(-1, s), 0);
  EXPECT_EQ(SpotValue(s, 999), 0);
  EXPECT_EQ(ConcealValue(999, t), 0);
  EXPECT_EQ(UnitEyeHeight(1000), 0);

  battle->TakeOffMap(static_cast<int16_t>(s));
  battle->TakeOffMap(static_cast<int16_t>(t));
  EXPECT_EQ(UnitRange(s, t), 100) << "both off the map";
  EXPECT_EQ(UnitEyeHeight(s), 0);
}

TEST_F(SightTest, RangeOfACarriedUnitIsItsCarriers) {
  const int truck = battle->AddUnit(0, battletest::kClassTruck, 5, 5);
  const int rider = battle->AddUnit(0, kClassRifles, -1, -1);
  const int enemy = battle->AddUnit(1, kClassRifles, 9, 5);
  gUnit[rider].carriedBy = static_cast<int16_t>(truck);
  gUnit[truck].passenger = static_cast<int16_t>(rider);
  EXPECT_EQ(UnitRange(rider, enemy), 4);
  EXPECT_EQ(UnitRange(enemy, rider), 4);
}

TEST_F(SightTest, RadarFollowsAircraftBeyondSightThroughSmokeButNotThroughHills) {
  gScenario.visibility = 4;
  const int radar = battle->AddUnit(0, kClassTank, 3, 10);
  const int plane = battle->AddUnit(1, battletest::kClassLightAircraft, 15, 10);
  gLoc[plane].altitude = 40;
  for (int x = 6; x <= 10; ++x) battle->Hex(x, 10).smoke = 80;
  EXPECT_EQ(LosRange(radar, plane), 999) << "no radar";
  gUnit[radar].fireControl = 100;
  EXPECT_EQ(ThermalSight(radar, plane), 1);
  EXPECT_EQ(LosRange(radar, plane), 12) << "radar sees through any smoke";
  const int truck = battle->AddUnit(1, battletest::kClassTruck, 15, 11);
  EXPECT_EQ(LosRange(radar, truck), 999) << "radar does not help against ground units";
  battle->FillHexes(8, 8, 9, 12, HexSpec{0, 60, 0, 0});
  EXPECT_EQ(LosRange(radar, plane), 999) << "a hill above the aircraft hides it";
}

TEST_F(SightTest, EyeHeights) {
  battle->SetHex(6, 6, HexSpec{0, 7, 0, 0});
  const int foot = battle->AddUnit(0, kClassRifles, 6, 6);
  const int plane = battle->AddUnit(0, battletest::kClassLightAircraft, 6, 7);
  gLoc[plane].altitude = 120;
  EXPECT_EQ(UnitEyeHeight(foot), 10);
  EXPECT_EQ(UnitEyeHeight(plane), 120);
}

// --- Spotting and concealment values ---

// Rifles looking east at rifles five hexes away on open ground; experience
// 60, spotting 100 %.
class ValuesTest : public SightTest {
 protected:
  void SetUp() override {
    SightTest::SetUp();
    s = battle->AddUnit(0, kClassRifles, 5, 10);
    t = battle->AddUnit(1, kClassRifles, 10, 10);
    Hide(t);
    gPref[PREF_SPOT0] = gPref[PREF_SPOT1] = 100;
    gPref[PREF_HIDDEN_FIRE] = 1;
  }
  int s = -1, t = -1;
};

TEST_F(ValuesTest, SpotValues) {
  struct Case {
    const char* what;
    void (*change)(int s, int t);
    int expected;
  };
  const Case cases[] = {
      {"experience 60 x 150", [](int, int) {}, 9000},
      {"spotting 150 %", [](int, int) { gPref[PREF_SPOT0] = 150; }, 13500},
      {"pinned", [](int s, int) { gUnit[s].status = STATUS_PINNED; }, 2250},
      {"retreating sees nothing by itself", [](int s, int) { gUnit[s].status = STATUS_RETREATING; }, 0},
      {"moved 5 hexes", [](int s, int) { gUnit[s].hexesMoved = 5; }, 6000},
      {"moved 12 hexes", [](int s, int) { gUnit[s].hexesMoved = 12; }, 3000},
      {"smoke 50 on its hex", [](int s, int) { gBlock[gLoc[s].x][gLoc[s].y].smoke = 50; }, 4500},
      {"target behind it", [](int s, int) { gUnit[s].hullBearing = 180; }, 4500},
      {"a vehicle on its own", [](int s, int) { gUnit[s].unitClass = kClassTank; }, 4500},
      {"a vehicle looking away", [](int s, int) {
         gUnit[s].unitClass = kClassTank;
         gUnit[s].hullBearing = 180;
       }, 750},
      {"a vehicle target near foot in good visibility", [](int, int t) { gUnit[t].motorised = 1; },
       static_cast<int>(9000 * 1.15)},
      {"a narrow-view aircraft 60 degrees off", [](int s, int) {
         gUnit[s].unitClass = battletest::kClassLightAircraft;
         gUnit[s].aircraft = 1;
         gUnit[s].hullBearing = 60;
       }, 0},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    c.change(s, t);
    EXPECT_EQ(SpotValue(s, t), c.expected) << c.what;
    EXPECT_EQ(gThermalSight, 0) << c.what;
  }
}

TEST_F(ValuesTest, ConcealValues) {
  struct Case {
    const char* what;
    void (*change)(int s, int t);
    int expected;
  };
  // Open ground, range 5: 15 x 60 x 5 / 2 = 2250; x 10 / 20 = 1125;
  // (5 + 15) / 10 -> 2250; infantry that has not moved x 1.25 = 2812.
  const Case cases[] = {
      {"rifles in the open", [](int, int) {}, 2812},
      {"rifles in woods", [](int, int t) { gBlock[gLoc[t].x][gLoc[t].y].flags = HEX_TREES; }, 10312},
      {"rifles dug in", [](int, int t) { gUnit[t].dugIn = 1; }, 10312},
      {"not hidden: no concealment", [](int, int t) { gLoc[t].hidden = 0; }, 0},
      {"fired with hidden fire off", [](int, int t) {
         gUnit[t].shotsFired = 1;
         gPref[PREF_HIDDEN_FIRE] = 0;
       }, 0},
      {"fired once with hidden fire on", [](int, int t) { gUnit[t].shotsFired = 1; }, 562},
      {"after a long missile flight", [](int, int) { gNoAtgmReaction = 1; }, 92},
      {"range 1", [](int, int t) { PlaceObject(t, 6, 10); }, 450},
      {"range 1 against spotting 150 %", [](int, int t) {
         PlaceObject(t, 6, 10);
         gPref[PREF_SPOT0] = 150;
       }, 0},
      {"same hex", [](int, int t) { PlaceObject(t, 5, 10); }, 0},
      {"a sniper that has not moved", [](int, int t) { gUnit[t].unitClass = 45; }, 3515},
      {"spotter in transit state 5", [](int s, int) { gUnit[s].specialMode = 5; }, 1247},
      {"beyond four thirds of visibility", [](int, int) { gScenario.visibility = 3; }, 4445},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    c.change(s, t);
    EXPECT_EQ(ConcealValue(s, t), c.expected) << c.what;
    EXPECT_EQ(gThermalSight, 0) << c.what;
  }
}

TEST_F(ValuesTest, ConcealmentOfFarExperiencedUnitsDoesNotOverflow) {
  // Experience 255, a map's width away, in cover, with a spotter in
  // transit: the products pass 2^31 in 32 bits.
  gMaxX = 160;
  gMaxY = 200;
  PlaceObject(s, 1, 1);
  PlaceObject(t, 158, 198);
  gUnit[t].experience = 255;
  gUnit[t].size = 0;
  gUnit[t].dugIn = 1;
  gBlock[158][198].flags = HEX_TREES;
  gScenario.visibility = 1;
  gUnit[s].specialMode = 4;
  const int c = ConcealValue(s, t);
  EXPECT_GT(c, 0);
  EXPECT_LE(c, std::numeric_limits<int>::max());
}

TEST_F(ValuesTest, ThermalSightMakesMovingVehiclesLarge) {
  gUnit[s].vision = 40;
  gUnit[t].unitClass = kClassTank;
  gUnit[t].motorised = 1;
  gUnit[t].hexesMoved = 0;
  // Open ground and thermal sight: size 6 -> base 4. 4 x 60 x 5 / 2 = 600;
  // x 10 / 20 = 300; x 20 / 10 = 600; vehicle x 0.75 = 450, / 2 = 225.
  EXPECT_EQ(ConcealValue(s, t), 225);
  gUnit[s].vision = 0;
  // Without: size 3 -> 15. 2250 -> 1125 -> 2250; x 0.75 = 1687.
  EXPECT_EQ(ConcealValue(s, t), 1687);
}

// --- The spotting refresh ---

TEST_F(SightTest, TheLowerIndexRevealsAMoverFirstAndTheSecondThenNeedsOnlySight) {
  struct Case {
    const char* what;
    bool strongFirst;
    uint8_t expectedWeakSees;
  };
  const Case cases[] = {{"strong spotter first", true, 1}, {"weak spotter first", false, 0}};
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    gPref[PREF_SPOT0] = gPref[PREF_SPOT1] = 100;
    const int first = battle->AddUnit(1, kClassRifles, 10, 8);
    const int second = battle->AddUnit(1, kClassRifles, 10, 12);
    const int mover = battle->AddUnit(0, kClassRifles, 6, 10);
    gUnit[first].hullBearing = gUnit[second].hullBearing = 180;
    const int weak = c.strongFirst ? second : first;
    const int strong = c.strongFirst ? first : second;
    gUnit[weak].experience = 1;
    Hide(mover);
    UpdateSpotting(mover, SPOT_MOVED);
    EXPECT_EQ(+gLoc[mover].hidden, 0) << c.what;
    EXPECT_EQ(+gLoc[LOC_UNIT_FLAGS + mover].hidden, 0) << c.what;
    EXPECT_EQ(gLosList[strong][mover], 1) << c.what;
    EXPECT_EQ(gLosList[weak][mover], c.expectedWeakSees) << c.what;
    EXPECT_EQ(gCursorX, 6) << c.what;
    EXPECT_EQ(gCursorY, 10) << c.what;
    EXPECT_BATTLE_INVARIANTS(*battle);
  }
}

TEST_F(SightTest, AMoverOutOfEverySightHidesAgainButARefreshNeverHidesIt) {
  const int enemy = battle->AddUnit(1, kClassRifles, 10, 10);
  const int mover = battle->AddUnit(0, kClassRifles, 6, 10);
  gUnit[enemy].hullBearing = 180;
  UpdateSpotting(mover, SPOT_MOVED);
  ASSERT_EQ(gLosList[enemy][mover], 1);
  ASSERT_EQ(+gLoc[mover].hidden, 0);

  battle->SetHex(8, 10, HexSpec{0, 10, 0, 0});  // a ridge rises between them
  UpdateSpotting(mover, SPOT_REFRESH);
  EXPECT_EQ(+gLoc[mover].hidden, 0) << "a refresh of what the unit sees never hides it";
  EXPECT_EQ(gLosList[mover][enemy], 0);
  EXPECT_EQ(gLosList[enemy][mover], 1) << "mode 3 leaves who sees the unit alone";

  UpdateSpotting(mover, SPOT_MOVED);
  EXPECT_EQ(gLosList[enemy][mover], 0);
  EXPECT_EQ(+gLoc[mover].hidden, 1);
  EXPECT_EQ(+gLoc[LOC_UNIT_FLAGS + mover].hidden, 1);
  EXPECT_EQ(+gLoc[LOC_DUG_IN + mover].hidden, 0) << "the dug-in mark keeps its flag";
}

TEST_F(SightTest, WhatTheMoverSeesIsRevealedAndCannotBeUndone) {
  const int enemy = battle->AddUnit(1, kClassRifles, 9, 10);
  const int mover = battle->AddUnit(0, kClassRifles, 6, 10);
  Hide(enemy);
  gLoc[LOC_DUG_IN + enemy].hidden = 1;
  gMoveUndo.unit = static_cast<int16_t>(mover);
  UpdateSpotting(mover, SPOT_REFRESH);
  EXPECT_EQ(gLosList[mover][enemy], 1);
  EXPECT_EQ(+gLoc[enemy].hidden, 0);
  EXPECT_EQ(+gLoc[LOC_UNIT_FLAGS + enemy].hidden, 0);
  EXPECT_EQ(+gLoc[LOC_DUG_IN + enemy].hidden, 0);
  EXPECT_EQ(gMoveUndo.unit, -1);
}

TEST_F(SightTest, NothingChangesWhileDeploymentIsOpenOrARefreshRuns) {
  const int enemy = battle->AddUnit(1, kClassRifles, 10, 10);
  const int mover = battle->AddUnit(0, kClassRifles, 6, 10);
  gUnit[enemy].hullBearing = 180;
  Hide(mover);
  for (uint8_t* guard : {&gSpottingSuspended, &gSpottingBusy}) {
    *guard = 1;
    UpdateSpotting(mover, SPOT_MOVED);
    EXPECT_EQ(+gLoc[mover].hidden, 1);
    EXPECT_EQ(gLosList[enemy][mover], 0);
    *guard = 0;
  }
  UpdateSpotting(-1, SPOT_MOVED);
  UpdateSpotting(gUnitCount, SPOT_MOVED);
  EXPECT_EQ(gSpottingBusy, 0);
}

// Records the reactions asked for; fires when told to.
struct ReactionLog {
  std::vector<std::pair<int, int>> asked;
  int fireFrom = -1;  // the firer whose reaction fires
  void (*onFire)(int firer, int target) = nullptr;
};
ReactionLog* gLog = nullptr;

int16_t LoggedReaction(int16_t firer, int16_t target) {
  gLog->asked.emplace_back(firer, target);
  if (firer != gLog->fireFrom) return 0;
  if (gLog->onFire) gLog->onFire(firer, target);
  return 1;
}

class ReactionTest : public SightTest {
 protected:
  void SetUp() override {
    SightTest::SetUp();
    log = ReactionLog{};
    gLog = &log;
    gReactionFire = LoggedReaction;
    enemy = battle->AddUnit(1, kClassRifles, 10, 10);
    mover = battle->AddUnit(0, kClassRifles, 6, 10);
    mate = battle->AddUnit(0, kClassRifles, 6, 11);
    gUnit[enemy].hullBearing = 180;
  }
  void TearDown() override {
    gLog = nullptr;
    SightTest::TearDown();
  }
  ReactionLog log;
  int enemy = -1, mover = -1, mate = -1;
};

TEST_F(ReactionTest, EnemiesThatSeeAMoverReactAndItsFormationAnswers) {
  struct Case {
    int mode;
    bool enemyFires;
    std::vector<std::pair<int, int>> expected;
  };
  // Units 0 enemy, 1 mover, 2 its formation mate.
  const Case cases[] = {
      {SPOT_MOVED, false, {{0, 1}}},
      {SPOT_MOVED, true, {{0, 1}, {2, 0}}},
      {SPOT_FIRED, true, {{0, 1}}},  // no return fire after a shot
      {SPOT_REFRESH, true, {}},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    log.fireFrom = c.enemyFires ? enemy : -1;
    UpdateSpotting(mover, c.mode);
    EXPECT_EQ(log.asked, c.expected) << "mode " << c.mode;
    if (c.enemyFires && c.mode == SPOT_MOVED) {
      EXPECT_EQ(gLosList[mate][enemy], 1);
      EXPECT_EQ(gLosList[mover][enemy], 1);
    }
  }
}

TEST_F(ReactionTest, NoReturnFireFromAnotherFormationOrWithKeptRoundsForAHumanSide) {
  gUnit[mate].formation = static_cast<uint16_t>(battle->AddFormation(0));
  log.fireFrom = enemy;
  UpdateSpotting(mover, SPOT_MOVED);
  EXPECT_EQ(log.asked, (std::vector<std::pair<int, int>>{{enemy, mover}}));

  TearDown();
  SetUp();
  log.fireFrom = enemy;
  gKeepRounds = 1;
  gGameMode = 2;
  UpdateSpotting(mover, SPOT_MOVED);
  EXPECT_EQ(log.asked, (std::vector<std::pair<int, int>>{{enemy, mover}}));
}

TEST_F(ReactionTest, AfterALongMissileFlightReactionNeedsTwoChances) {
  // Each enemy that sees the launcher reacts only when a first draw is at
  // most the range (4) and a second at most its experience.
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    for (uint8_t experience : {1, 99}) {
      TearDown();
      SetUp();
      gUnit[enemy].experience = experience;
      Hide(mover);
      RandomSeed(seed);
      const int first = RandomBelow(100);
      const int second = first <= 4 ? RandomBelow(100) : -1;
      const bool reacts = first <= 4 && second <= experience;
      RandomSeed(seed);
      gNoAtgmReaction = 1;
      UpdateSpotting(mover, SPOT_FIRED);
      gNoAtgmReaction = 0;
      EXPECT_EQ(log.asked.size(), reacts ? 1u : 0u) << "seed " << seed;
      EXPECT_EQ(+gLoc[mover].hidden, 0) << "the launcher is seen either way";
    }
  }
}

TEST_F(ReactionTest, ADestroyedMoverIsNotFiredAtAgain) {
  const int second = battle->AddUnit(1, kClassRifles, 10, 11);
  gUnit[second].hullBearing = 180;
  log.fireFrom = enemy;
  log.onFire = [](int, int target) {
    gUnit[target].status = STATUS_DESTROYED;
    gUnit[target].men = 0;
  };
  UpdateSpotting(mover, SPOT_MOVED);
  // Its formation still answers the enemy that fired; the second enemy
  // holds its fire.
  EXPECT_EQ(log.asked, (std::vector<std::pair<int, int>>{{enemy, mover}, {mate, enemy}}));
}

TEST_F(ReactionTest, UnitsFreedDuringThePassEndItWithinTheUnitCount) {
  const int last = battle->AddUnit(1, kClassRifles, 10, 12);
  gUnit[last].hullBearing = 180;
  log.fireFrom = enemy;
  log.onFire = [](int, int) {
    FreeUnitSlot(static_cast<int16_t>(gUnitCount - 1));
    RecountUnits(-1);
  };
  UpdateSpotting(mover, SPOT_MOVED);
  for (const auto& [firer, target] : log.asked) {
    EXPECT_NE(firer, last);
    EXPECT_NE(target, last);
  }
  EXPECT_EQ(gUnitCount, last);
  EXPECT_EQ(gSpottingBusy, 0);
}

// A refresh asked for inside a pass (a unit moved by the reaction) changes
// nothing while the pass runs, and runs once it has ended, so the unit's
// sight entries are not left stale.
TEST_F(ReactionTest, ANestedRefreshWaitsForTheOuterPass) {
  const int other = battle->AddUnit(0, kClassRifles, 7, 10);
  Hide(other);
  log.fireFrom = enemy;
  static int nested;
  static int hiddenDuringPass;
  nested = other;
  hiddenDuringPass = -1;
  log.onFire = [](int, int) {
    UpdateSpotting(nested, SPOT_MOVED);
    if (hiddenDuringPass < 0) hiddenDuringPass = gLoc[nested].hidden;  // the first, outer pass
  };
  UpdateSpotting(mover, SPOT_FIRED);
  EXPECT_EQ(hiddenDuringPass, 1) << "the nested refresh changed nothing during the pass";
  EXPECT_EQ(+gLoc[other].hidden, 0) << "the deferred refresh ran after it";
  EXPECT_EQ(gLosList[enemy][other], 1);
  EXPECT_EQ(gSpottingBusy, 0);
}

// Two refreshes of one unit asked for inside a pass run each in its own
// mode: a refresh after a shot and an end-of-phase refresh do not add up to
// a move, which would let the unit's formation return fire.
TEST_F(ReactionTest, NestedRefreshesOfOneUnitKeepTheirModes) {
  const int other = battle->AddUnit(0, kClassRifles, 7, 10);
  log.fireFrom = enemy;
  static int nested;
  static bool asked;
  nested = other;
  asked = false;
  log.onFire = [](int, int) {
    if (asked) return;
    asked = true;
    UpdateSpotting(nested, SPOT_FIRED);
    UpdateSpotting(nested, SPOT_REFRESH);
  };
  UpdateSpotting(mover, SPOT_FIRED);
  // The outer pass, then the shot refresh of the other unit; the
  // end-of-phase refresh asks nobody to react.
  EXPECT_EQ(log.asked, (std::vector<std::pair<int, int>>{{enemy, mover}, {enemy, other}}));
  EXPECT_EQ(gLosList[other][enemy], 1) << "the end-of-phase refresh ran too";
  EXPECT_EQ(gSpottingBusy, 0);
}

// What a refresh may change: the spotting table, the units and their map
// objects (hidden flags among them).
std::vector<uint8_t> SpottingState() {
  std::vector<uint8_t> bytes;
  const auto add = [&bytes](const void* p, size_t n) {
    const uint8_t* b = static_cast<const uint8_t*>(p);
    bytes.insert(bytes.end(), b, b + n);
  };
  add(gLosList, sizeof gLosList);
  add(gUnit, sizeof gUnit);
  add(gLoc, sizeof gLoc);
  return bytes;
}

// A refresh says whether it changed anything, and the computer's turn skips
// the refresh it asks for again when the last one changed nothing: one
// change it did not count would leave the table stale. Each case changes
// one thing a refresh puts right after the field has settled.
TEST_F(SightTest, ARefreshSaysWhetherItChangedAnything) {
  struct Case {
    const char* what;
    void (*change)(int spotter, int seen, int hidden, int routed);
    bool changes;
  };
  const Case cases[] = {
      {"nothing", [](int, int, int, int) {}, false},
      {"an entry cleared for an enemy in sight", [](int s, int seen, int, int) { gLosList[s][seen] = 0; }, true},
      {"an entry set for an enemy out of sight", [](int s, int, int hidden, int) { gLosList[s][hidden] = 1; }, true},
      {"a routed enemy marked as seeing the spotter", [](int s, int, int, int routed) { gLosList[routed][s] = 1; },
       true},
      {"an enemy in sight hidden",
       [](int, int seen, int, int) {
         gLoc[seen].hidden = 1;
         gLoc[LOC_UNIT_FLAGS + seen].hidden = 1;
       },
       true},
      {"the dug-in mark of an enemy in sight hidden", [](int, int seen, int, int) { gLoc[LOC_DUG_IN + seen].hidden = 1; },
       true},
      {"the spotter moved further", [](int s, int, int, int) { gUnit[s].hexesMoved = 3; }, true},
      {"a hidden enemy moved further", [](int, int, int hidden, int) { gUnit[hidden].hexesMoved = 1; }, true},
      {"a hidden enemy without men", [](int, int, int hidden, int) { gUnit[hidden].men = 0; }, true},
  };
  for (const Case& c : cases) {
    Fresh();
    Woods(12, 10);
    const int spotter = battle->AddUnit(0, kClassRifles, 6, 10);
    const int seen = battle->AddUnit(1, kClassRifles, 7, 10);
    const int hidden = battle->AddUnit(1, kClassRifles, 12, 10);
    const int routed = battle->AddUnit(1, kClassRifles, 8, 11);
    gUnit[seen].experience = 10;
    gUnit[hidden].experience = 99;
    gUnit[routed].status = STATUS_ROUTED;
    gUnit[routed].suppression = 40;
    Hide(hidden);
    // Settled: a second refresh finds nothing to put right.
    UpdateSpotting(spotter, SPOT_REFRESH);
    ASSERT_FALSE(UpdateSpotting(spotter, SPOT_REFRESH)) << c.what;
    ASSERT_EQ(gLosList[spotter][seen], 1) << c.what;
    ASSERT_EQ(gLosList[spotter][hidden], 0) << c.what;

    c.change(spotter, seen, hidden, routed);
    const std::vector<uint8_t> before = SpottingState();
    const bool said = UpdateSpotting(spotter, SPOT_REFRESH);
    const bool changed = SpottingState() != before;
    EXPECT_EQ(changed, c.changes) << c.what;
    EXPECT_EQ(said, changed) << c.what;
    EXPECT_BATTLE_INVARIANTS(*battle);
  }
}

TEST_F(SightTest, AUnitWithoutMenIsDestroyedByThePass) {
  const int mover = battle->AddUnit(0, kClassRifles, 6, 10);
  const int empty = battle->AddUnit(1, kClassRifles, 10, 10);
  gUnit[empty].men = 0;
  gLosList[mover][empty] = 1;
  UpdateSpotting(mover, SPOT_REFRESH);
  EXPECT_GE(+gUnit[empty].status, STATUS_DESTROYED);
  EXPECT_EQ(gLosList[mover][empty], 0);

  // The refreshed unit itself: destroyed, and left in plain view.
  gUnit[mover].men = 0;
  Hide(mover);
  UpdateSpotting(mover, SPOT_MOVED);
  EXPECT_GE(+gUnit[mover].status, STATUS_DESTROYED);
  EXPECT_EQ(+gLoc[mover].hidden, 0);
  EXPECT_BATTLE_INVARIANTS(*battle);
}

}  // namespace

namespace {

// On a random battlefield the refresh of what a unit sees agrees, pair by
// pair, with the rule taken literally: SpotValue against ConcealValue and a
// line of sight within range.
TEST_F(SightTest, ARefreshAgreesWithTheRuleForEveryPair) {
  battle.reset();
  battle = std::make_unique<battletest::BattleHarness>(40, 40);
  std::mt19937 rng(99);
  for (int x = 1; x < 39; ++x)
    for (int y = 1; y < 39; ++y) {
      HexRecord& h = battle->Hex(x, y);
      h.height = static_cast<int16_t>(rng() % 4);
      if (rng() % 6 == 0) {
        h.flags |= HEX_TREES;
        h.obstacle = 8;
        h.sightCost = 12;
      }
      if (rng() % 15 == 0) h.smoke = static_cast<uint8_t>(rng() % 40);
    }
  gScenario.visibility = 9;
  for (int n = 0; n < 60; ++n) {
    const int side = n % 2;
    const uint8_t cls = n % 7 == 0 ? battletest::kClassLightAircraft : (n % 3 ? kClassRifles : kClassTank);
    const int u = battle->AddUnit(side, cls, 1 + static_cast<int>(rng() % 38), 1 + static_cast<int>(rng() % 38));
    gUnit[u].experience = static_cast<uint8_t>(20 + rng() % 70);
    gUnit[u].hullBearing = static_cast<int16_t>(rng() % 360);
    gUnit[u].hexesMoved = static_cast<uint8_t>(rng() % 5);
    gUnit[u].vision = rng() % 5 == 0 ? 40 : 0;
    gUnit[u].fireControl = rng() % 6 == 0 ? 100 : 0;
    if (gUnit[u].aircraft) gLoc[u].altitude = 30;
  }
  int seen = 0;
  for (int u = 0; u < gUnitCount; ++u) {
    for (int i = 0; i < gUnitCount; ++i) Hide(i);
    uint8_t expected[kMaxUnits] = {};
    for (int i = 0; i < gUnitCount; ++i)
      if (gUnit[i].side != gUnit[u].side)
        expected[i] = SpotValue(u, i) >= ConcealValue(u, i) && LosRange(u, i) < 999 ? 1 : 0;
    UpdateSpotting(u, SPOT_REFRESH);
    for (int i = 0; i < gUnitCount; ++i) {
      if (gUnit[i].side == gUnit[u].side) continue;
      EXPECT_EQ(gLosList[u][i], expected[i]) << u << " sees " << i;
      seen += expected[i];
    }
  }
  EXPECT_GT(seen, 20) << "the field is not blind";
}

}  // namespace

namespace {

// Most enemies of a pass stand rows beyond either unit's sight, and the
// pass clears both entries of such a pair at once. Units spread over a map
// ten times taller than their sight, aircraft and radars among them, with
// and without an attack run: what each sees and what sees each, when it is
// the one the pass is for, is the rule's for every pair.
TEST_F(SightTest, APassAgreesWithTheRuleForPairsRowsApart) {
  for (const uint8_t standoff : {0, 1}) {
    SCOPED_TRACE(standoff ? "an attack run" : "no attack run");
    battle.reset();
    battle = std::make_unique<battletest::BattleHarness>(30, 160);
    gReactionFire = [](int16_t, int16_t) -> int16_t { return 0; };
    std::mt19937 rng(7);
    gScenario.visibility = 8;
    for (int n = 0; n < 50; ++n) {
      const int side = n % 2;
      uint8_t cls = n % 3 ? kClassRifles : kClassTank;
      if (n % 5 == 0) cls = n % 10 == 0 ? uint8_t{44} : uint8_t{battletest::kClassLightAircraft};
      const int u = battle->AddUnit(side, cls, 1 + static_cast<int>(rng() % 28), 1 + static_cast<int>(rng() % 158));
      gUnit[u].experience = static_cast<uint8_t>(40 + rng() % 50);
      gUnit[u].hullBearing = static_cast<int16_t>(rng() % 360);
      gUnit[u].vision = rng() % 4 == 0 ? 40 : 0;
      gUnit[u].fireControl = rng() % 3 == 0 ? 100 : 0;
      // Aircraft easy to see, where a radar follows them.
      if (gUnit[u].aircraft) {
        gLoc[u].altitude = 30;
        gUnit[u].experience = 1;
      }
    }
    gStandoffAttack = standoff;
    int seen = 0, seeing = 0;
    for (int u = 0; u < gUnitCount; ++u) {
      for (int i = 0; i < gUnitCount; ++i) Hide(i);
      uint8_t sees[kMaxUnits] = {}, seenBy[kMaxUnits] = {};
      const bool attacker = standoff && (gUnit[u].unitClass == 44);
      for (int i = 0; i < gUnitCount; ++i) {
        if (gUnit[i].side == gUnit[u].side) continue;
        sees[i] = SpotValue(u, i) >= ConcealValue(u, i) && LosRange(u, i) < 999 ? 1 : 0;
        // The first to see the mover reveals it to those after.
        const bool radar = attacker && gUnit[i].fireControl > 99;
        seenBy[i] = SpotValue(i, u) >= ConcealValue(i, u) && (radar || LosRange(i, u) < 999) ? 1 : 0;
        if (seenBy[i]) gLoc[u].hidden = 0;
      }
      // A pass for u, every unit hidden before it, and each enemy's entry,
      // what u sees or what sees u, against the rule's.
      const auto pass = [&](int mode, const uint8_t* expected, bool ofMover) {
        for (int i = 0; i < gUnitCount; ++i) Hide(i);
        UpdateSpotting(u, mode);
        int count = 0;
        for (int i = 0; i < gUnitCount; ++i) {
          if (gUnit[i].side == gUnit[u].side) continue;
          const int spotter = ofMover ? u : i, target = ofMover ? i : u;
          EXPECT_EQ(gLosList[spotter][target], expected[i]) << spotter << " sees " << target;
          count += expected[i];
        }
        return count;
      };
      seen += pass(SPOT_REFRESH, sees, true);
      seeing += pass(SPOT_FIRED, seenBy, false);
    }
    gStandoffAttack = 0;
    gReactionFire = DecideOpFire;
    EXPECT_GT(seen, 5) << "some pairs see each other";
    EXPECT_GT(seeing, 5);
  }
}

}  // namespace

namespace {

// A reaction may carry the mover off: the enemies after the one that
// reacted are asked of it where it stands then, so one that stood rows
// beyond every sight of its first place sees it at its new one, and the
// mover sees that enemy.
TEST_F(SightTest, AMoverCarriedOffByAReactionIsSpottedWhereItStandsThen) {
  battle.reset();
  battle = std::make_unique<battletest::BattleHarness>(30, 160);
  gScenario.visibility = 8;
  static int16_t mover, reacting;
  static battletest::BattleHarness* harness;
  harness = battle.get();
  mover = battle->AddUnit(0, kClassRifles, 10, 10);
  reacting = battle->AddUnit(1, kClassRifles, 12, 10);
  const int16_t far = battle->AddUnit(1, kClassRifles, 10, 120);
  gUnit[reacting].hullBearing = 180;
  gUnit[far].hullBearing = 270;
  gUnit[mover].hullBearing = 90;
  gReactionFire = [](int16_t firer, int16_t target) -> int16_t {
    if (firer == reacting && target == mover) harness->Place(mover, 10, 118);
    return 0;
  };
  UpdateSpotting(mover, SPOT_MOVED);
  gReactionFire = DecideOpFire;
  EXPECT_EQ(gLoc[mover].y, 118);
  EXPECT_EQ(gLosList[reacting][mover], 1);
  EXPECT_EQ(gLosList[far][mover], 1);
  EXPECT_EQ(gLosList[mover][far], 1);
}

TEST_F(SightTest, RadarTreatsAnAttackingAircraftAsSeenWithOrWithoutASightLine) {
  struct Case {
    const char* what;
    uint8_t standoff, fireControl;
    uint8_t expectedSeen;
  };
  const Case cases[] = {
      {"radar during an attack run", 1, 100, 1},
      {"no attack run", 0, 100, 0},
      {"no radar", 1, 99, 0},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    const int gun = battle->AddUnit(1, kClassRifles, 16, 10);
    const int plane = battle->AddUnit(0, 44, 4, 10);  // a fighter-bomber
    gLoc[plane].altitude = 20;
    Hide(plane);
    battle->FillHexes(9, 8, 10, 12, HexSpec{0, 60, 0, 0});  // a hill above the aircraft
    gUnit[gun].fireControl = c.fireControl;
    gUnit[gun].hullBearing = 180;
    gStandoffAttack = c.standoff;
    UpdateSpotting(plane, SPOT_FIRED);
    gStandoffAttack = 0;
    EXPECT_EQ(gLosList[gun][plane], c.expectedSeen) << c.what;
    EXPECT_EQ(+gLoc[plane].hidden, c.expectedSeen ? 0 : 1) << c.what;
  }
}

TEST_F(SightTest, AShakenSpotterStillSeesWhatIsRevealedButFindsNothingHidden) {
  for (uint8_t status : {STATUS_RETREATING, STATUS_ROUTED}) {
    TearDown();
    SetUp();
    const int spotter = battle->AddUnit(0, kClassRifles, 6, 10);
    const int shown = battle->AddUnit(1, kClassRifles, 9, 10);
    const int hidden = battle->AddUnit(1, kClassRifles, 9, 11);
    Hide(hidden);
    gUnit[spotter].status = status;
    gUnit[spotter].suppression = status == STATUS_ROUTED ? 40 : 25;
    EXPECT_EQ(SpotValue(spotter, shown), 0);
    UpdateSpotting(spotter, SPOT_REFRESH, 1);
    EXPECT_EQ(gLosList[spotter][shown], 1) << +status;
    EXPECT_EQ(gLosList[spotter][hidden], 0) << +status;
    EXPECT_EQ(+gLoc[hidden].hidden, 1) << +status;
  }
}

}  // namespace

// --- Sight lines kept through the computer's turn ---

// What may change under a kept line from (4, 10) to (12, 10) during a turn,
// and whether it changes the line's answer.
struct KeptLineCase {
  const char* what;
  void (*change)(battletest::BattleHarness&);
  bool changesTheAnswer;
};
void SmokeLaidOnTheLine(battletest::BattleHarness&) { AddSmoke(8, 10, 60); }
// In the next block of 8 x 8 hexes to the one where the line's middle lies.
void SmokeLaidBesideTheSpotter(battletest::BattleHarness&) { AddSmoke(5, 10, 60); }
void WreckBurningOnTheLine(battletest::BattleHarness& b) {
  const int16_t tank = b.AddUnit(1, kClassTank, 8, 10);
  PlaceWreck(tank, 1467, 3);  // a burning wreck
}
void SmokeDriftingOntoTheLine(battletest::BattleHarness& b) {
  // A fire a hex upwind of the line, and the wind that blows its smoke on.
  b.Hex(8, 9).smoke = 101;
  gScenario.wind = 1;
  DriftSmoke();
}
void RidgeRaisedOnTheLine(battletest::BattleHarness& b) {
  b.Hex(8, 10).height = 40;
  NoteMapLayerChange();
}
void MapMadeNarrower(battletest::BattleHarness&) { gMaxX = 10; }
void SmokeLaidFarAway(battletest::BattleHarness&) { AddSmoke(40, 40, 60); }

TEST_F(SightTest, AKeptSightLineHoldsUntilTheGroundOrSmokeItCrossesChanges) {
  const KeptLineCase cases[] = {
      {"smoke laid on the line", SmokeLaidOnTheLine, true},
      {"smoke laid beside the spotter", SmokeLaidBesideTheSpotter, true},
      {"a wreck burning on the line", WreckBurningOnTheLine, true},
      {"smoke drifting onto the line", SmokeDriftingOntoTheLine, true},
      {"a ridge raised on the line", RidgeRaisedOnTheLine, true},
      {"the map made narrower", MapMadeNarrower, true},
      {"smoke laid far away", SmokeLaidFarAway, false},
  };
  const auto traced = [] {
    const int there = TraceLineOfSight(4, 10, 3, 12, 10, 3, 30, false);
    return there < 0 ? there : TraceLineOfSight(12, 10, 3, 4, 10, 3, 30, false);
  };
  for (const KeptLineCase& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    KeepSightLines(true);
    gCheckKeptSightLines = true;
    gKeptSightLinesChecked = gKeptSightLinesWrong = 0;
    const int before = HexLineOfSight(4, 10, 12, 10, 3, 3, 30, false);
    EXPECT_GE(before, 0) << "open ground";
    c.change(*battle);
    const int after = HexLineOfSight(4, 10, 12, 10, 3, 3, 30, false);
    EXPECT_EQ(after, traced());
    if (c.changesTheAnswer) {
      EXPECT_NE(after, before);
    } else {
      EXPECT_EQ(gKeptSightLinesChecked, 1u) << "the kept answer was given again";
    }
    EXPECT_EQ(gKeptSightLinesWrong, 0u);
    gCheckKeptSightLines = false;
    KeepSightLines(false);
    // Not kept: every line is traced, whatever changed unnoted.
    Fresh();
    EXPECT_EQ(HexLineOfSight(4, 10, 12, 10, 3, 3, 30, false), traced());
  }
}

namespace {

// Both ways of a line are traced whichever way it is asked, so the line is
// clear both ways or neither: while kept, a line asked the other way is
// given the kept answer, and only that line. A ridge near the first end
// blocks the line from a low eye there to a high one at the far end, but
// not from a high eye there to a low one.
TEST_F(SightTest, AKeptSightLineAnswersForTheSameLineAskedTheOtherWay) {
  struct Ask {
    int16_t x0, y0, x1, y1, h0, h1;
    int budget;
    bool thermal;
  };
  constexpr Ask kKept{4, 10, 12, 10, 3, 30, 30, false};
  struct Case {
    const char* what;
    Ask ask;
    bool answeredFromKept;
  };
  const Case cases[] = {
      {"the line itself", kKept, true},
      {"the other way, each end's eye with it", {12, 10, 4, 10, 30, 3, 30, false}, true},
      {"the other way, the eyes the other way round", {12, 10, 4, 10, 3, 30, 30, false}, false},
      {"the other way with another budget", {12, 10, 4, 10, 30, 3, 29, false}, false},
      {"the other way with thermal sight", {12, 10, 4, 10, 30, 3, 30, true}, false},
      {"another line to the same far end", {5, 9, 12, 10, 30, 3, 30, false}, false},
  };
  const auto traced = [](const Ask& a) {
    const int there = TraceLineOfSight(a.x0, a.y0, a.h0, a.x1, a.y1, a.h1, a.budget, a.thermal);
    return (there < 0 ? there : TraceLineOfSight(a.x1, a.y1, a.h1, a.x0, a.y0, a.h0, a.budget, a.thermal)) >= 0;
  };
  for (const bool smokeLaid : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << (smokeLaid ? ", smoke laid on it since" : ""));
      Fresh();
      battle->SetHex(5, 10, HexSpec{0, 10, 0, 0});
      KeepSightLines(true);
      gCheckKeptSightLines = true;
      ASSERT_FALSE(HexLineClear(kKept.x0, kKept.y0, kKept.x1, kKept.y1, kKept.h0, kKept.h1, kKept.budget,
                                kKept.thermal))
          << "the ridge blocks the kept line";
      if (smokeLaid) AddSmoke(8, 10, 60);
      gKeptSightLinesChecked = gKeptSightLinesWrong = 0;
      const Ask& a = c.ask;
      EXPECT_EQ(HexLineClear(a.x0, a.y0, a.x1, a.y1, a.h0, a.h1, a.budget, a.thermal), traced(a));
      EXPECT_EQ(gKeptSightLinesChecked, c.answeredFromKept && !smokeLaid ? 1u : 0u);
      EXPECT_EQ(gKeptSightLinesWrong, 0u);
      gCheckKeptSightLines = false;
      KeepSightLines(false);
    }
  }
}

}  // namespace
