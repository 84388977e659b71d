// Fire missions: volleys per turn, the delay of a mission, priority hexes,
// missions fired in the end-of-phase pass, the aim of a round, the
// fast-artillery queue, scattered mines and the look ahead of an aircraft.
#include "battle/bombardment.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <utility>

#include "battle/fire.h"
#include "world/hexgeom.h"
#include "world/map_objects.h"
#include "ui/map_view.h"
#include "world/preferences.h"
#include "save/save_blocks.h"
#include "world/random.h"
#include "world/scenario.h"
#include "tests/support/battle_harness.h"
#include "tests/support/screen_harness.h"
#include "ui/panes.h"

namespace battletest {
namespace {

constexpr uint8_t kOffMapArtillery = 10;
constexpr uint8_t kForwardObserver = 63;

class BombardmentTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    gScenario.turn = 5;
    gScenario.year = 44;
  }

  int16_t Howitzer(uint8_t weaponClass = 5) {
    const int16_t w = battle->AddWeapon("Howitzer", weaponClass);
    WeaponSlot& s = battle->Weapon(w);
    s.range = 150;
    s.warhead = 6;
    s.accuracy = 10;
    s.kill[AMMO_HE] = 12;
    s.kill[AMMO_AP] = 12;
    s.penetration[AMMO_HE] = 4;
    return w;
  }

  // An off-map battery of side 0 with a bombard mission on (12, 12), seen by
  // an observer three hexes away.
  int16_t Battery(uint8_t rate) {
    const int16_t b = battle->AddUnit(0, kOffMapArtillery, -1, -1);
    battle->GiveWeapon(b, 0, Howitzer(), 200);
    UnitRecord& r = gUnit[b];
    r.offMap = 1;
    r.offMapClass = 1;
    r.rateOfFire = rate;
    r.experience = 70;
    observer_ = battle->AddUnit(0, kForwardObserver, 9, 12);
    r.spotter = observer_;
    r.order = ORDER_BOMBARD;
    r.targetX = 12;
    r.targetY = 12;
    gUnit[observer_].targetX = 12;
    gUnit[observer_].targetY = 12;
    return b;
  }

  // A new battlefield for the next case of a table.
  void Fresh() {
    battle.reset();
    SetUp();
  }

  int16_t observer_ = -1;
};

TEST_F(BombardmentTest, VolleysPerTurnByClass) {
  struct Case {
    uint8_t cls, rate;
    int volleys;
    uint8_t rateAfter;
  } cases[] = {
      {5, 5, 6, 5},  // a mortar's fast rate gains one
      {5, 4, 4, 4},   {152, 7, 8, 7}, {31, 6, 6, 6},  {9, 4, 4, 4},
      {50, 0, 9, 9},   // a light aircraft without a rate is given 9
      {210, 8, 1, 8},  // minelet rockets: one volley
      {211, 6, 3, 6}, {211, 1, 1, 1}, {211, 3, 2, 3}, {211, 0, 1, 0},
  };
  for (const Case& c : cases) {
    const int16_t u = battle->AddUnit(0, c.cls, 5, 5);
    gUnit[u].rateOfFire = c.rate;
    EXPECT_EQ(VolleysPerTurn(u), c.volleys) << "class " << int(c.cls) << " rate " << int(c.rate);
    EXPECT_EQ(ByValue(gUnit[u].rateOfFire), c.rateAfter);
    gUnit[u].inUse = 0;
  }
  EXPECT_EQ(VolleysPerTurn(-1), 0);
  EXPECT_EQ(VolleysPerTurn(1000), 0);
}

TEST_F(BombardmentTest, FireMissionDelayByPriorityYearAndSpotter) {
  const int16_t firer = battle->AddUnit(0, 9, 4, 4);  // a field gun on the map
  const int16_t fo = battle->AddUnit(0, kForwardObserver, 8, 8);
  const int16_t rifles = battle->AddUnit(0, kClassRifles, 8, 9);
  for (int16_t u : {firer, fo, rifles}) {
    gUnit[u].experience = 60;
    gUnit[u].targetX = 10;
    gUnit[u].targetY = 10;
  }
  gPri[0][3] = {1, 0, 10, 10};

  struct Case {
    int year;
    int16_t spotter;
    int sameHex;
    int expected;
  } cases[] = {
      // A priority hex takes its delay from the table alone.
      {20, fo, 0, 12},
      {20, rifles, 0, 20},
      {30, rifles, 0, 14},
      {44, fo, 0, 6},
      {75, fo, 0, 5},
      {85, rifles, 0, 5},
      {95, fo, 0, 3},
      {95, rifles, 0, 4},
      // Re-plotting on the hex the firer already aims at.
      {20, fo, 1, 3},
      {30, rifles, 1, 2},
      {44, fo, 1, 1},
  };
  for (const Case& c : cases) {
    gScenario.year = static_cast<uint8_t>(c.year);
    EXPECT_EQ(FireMissionDelay(firer, c.spotter, c.sameHex), c.expected)
        << "year " << c.year << " spotter " << c.spotter << " same hex " << c.sameHex;
  }

  // Away from the priority hex: base 8 for an observer, command and skill
  // (30 + 60 < 120: + 8), two for the observer's experience of 60.
  gPri[0][3].used = 0;
  gScenario.year = 44;
  EXPECT_EQ(FireMissionDelay(firer, fo, 0), 8 + 8 + 2);
  // The same firer off the map adds one.
  gUnit[firer].offMap = 1;
  EXPECT_EQ(FireMissionDelay(firer, fo, 0), 19);
  gUnit[firer].offMap = 0;
  // Modern years shorten it: 16 * 0.8 * 0.8 = 9, + 2.
  gScenario.year = 95;
  EXPECT_EQ(FireMissionDelay(firer, fo, 0), 9 + 2);

  EXPECT_EQ(FireMissionDelay(-1, fo, 0), 0);
  EXPECT_EQ(FireMissionDelay(firer, 1000, 0), 0);
  gUnit[rifles].inUse = 0;
  EXPECT_EQ(FireMissionDelay(firer, rifles, 0), 0);
}

TEST_F(BombardmentTest, FireMissionDelayOfAFormationWithoutHeadquartersOrCommander) {
  const int16_t firer = battle->AddUnit(0, 9, 4, 4);
  const int16_t spotter = battle->AddUnit(0, kClassRifles, 6, 6);
  const int f = gUnit[spotter].formation;
  gForm[f].hqUnit = -1;
  gForm[f].commander = -1;
  gUnit[firer].experience = 60;
  gUnit[spotter].experience = 80;
  gScenario.year = 44;
  // Not the first unit of its side, no headquarters to match: base 12; no
  // commander's rating: (80 + 0) / 2 + 60 = 100 adds 8.
  EXPECT_EQ(FireMissionDelay(firer, spotter, 0), 20);
  // The first unit of the side as spotter: base 10.
  EXPECT_EQ(FireMissionDelay(spotter, firer, 0), 10 + 8 + 2);
}

TEST_F(BombardmentTest, PriorityAllowanceByMissionAndObservers) {
  struct Case {
    uint8_t own, theirs, year;
    int observers;  // each with EW 15 and a range finder of 20
    int expected;
  } cases[] = {
      {0, 0, 44, 0, 1},     {0, 1, 44, 0, 5},  {1, 0, 44, 0, 3},
      {2, 0, 44, 0, 2},     {3, 0, 44, 0, 4},  {7, 0, 44, 0, 0},
      {1, 1, 80, 1, 1 + 4}, {0, 3, 80, 1, 10},  // 5 + 5, at the cap
      {2, 0, 80, 3, 10},
  };
  for (const Case& c : cases) {
    gScenario.mission[0] = c.own;
    gScenario.mission[1] = c.theirs;
    gScenario.year = c.year;
    std::vector<int16_t> added;
    for (int i = 0; i < c.observers; ++i) {
      const int16_t u = battle->AddUnit(0, kForwardObserver, 3 + i, 3);
      gUnit[u].ew = 15;
      gUnit[u].rangeFinder = 20;
      added.push_back(u);
    }
    EXPECT_EQ(PriorityTargetAllowance(0), c.expected)
        << "missions " << int(c.own) << "/" << int(c.theirs) << " observers " << c.observers;
    for (int16_t u : added) gUnit[u].inUse = 0;
  }
  gEditorMode = 1;
  EXPECT_EQ(PriorityTargetAllowance(0), 10);
  gEditorMode = 0;
}

TEST_F(BombardmentTest, PriorityHexesAreMarkedWithinTheAllowanceAndFoundInEveryRecord) {
  gScenario.mission[0] = 2;  // Delay against Assault: two hexes
  gScenario.mission[1] = 0;
  auto toggle = [](int x, int y) {
    gCursorX = static_cast<int16_t>(x);
    gCursorY = static_cast<int16_t>(y);
    TogglePriorityTarget(0);
  };
  toggle(5, 5);
  toggle(6, 6);
  toggle(7, 7);  // all allowed records in use: nothing changes
  EXPECT_TRUE(IsPriorityTarget(0, 5, 5));
  EXPECT_TRUE(IsPriorityTarget(0, 6, 6));
  EXPECT_FALSE(IsPriorityTarget(0, 7, 7));
  EXPECT_FALSE(IsPriorityTarget(1, 5, 5));
  toggle(5, 5);  // unmarks
  EXPECT_FALSE(IsPriorityTarget(0, 5, 5));
  toggle(7, 7);  // takes the free record
  EXPECT_TRUE(IsPriorityTarget(0, 7, 7));

  // A record beyond today's allowance still counts.
  gPri[0][9] = {1, 0, 20, 3};
  EXPECT_TRUE(IsPriorityTarget(0, 20, 3));
  EXPECT_FALSE(IsPriorityTarget(2, 20, 3));
}

TEST_F(BombardmentTest, MissionFiresFromItsCountdownUntilTheVolleysAreSpent) {
  struct Case {
    uint8_t countdown, fired;
    int volleysThisPass, volleysNextPass;
  } cases[] = {
      {4, 0, 1, 4},  // first = 3 after the clamp: one volley now, four in the next pass
      {0, 0, 4, 1},  // four now, then one before the volleys-fired test ends it
      {0, 1, 4, 0},  // planned before turn 1: one volley less in all
  };
  for (const Case& c : cases) {
    Fresh();
    const int16_t b = Battery(4);
    gUnit[b].missionCountdown = c.countdown;
    gUnit[b].targetFireCount = c.fired;

    ResolveBombardments(0);
    EXPECT_EQ(gUnit[b].targetFireCount - c.fired, c.volleysThisPass)
        << "countdown " << int(c.countdown);
    EXPECT_EQ(ByValue(gUnit[b].order), ORDER_BOMBARD);
    EXPECT_EQ(ByValue(gUnit[b].missionCountdown), 0);
    EXPECT_BATTLE_INVARIANTS(*battle);

    const int before = gUnit[b].targetFireCount;
    ResolveBombardments(0);
    const int fired = gUnit[b].order == ORDER_NONE ? 0 : gUnit[b].targetFireCount;
    if (c.volleysNextPass > 0 && gUnit[b].order != ORDER_NONE) {
      EXPECT_EQ(fired - before, c.volleysNextPass);
    }
    // The mission has ended once more volleys than a turn's worth were fired.
    ResolveBombardments(0);
    EXPECT_EQ(ByValue(gUnit[b].order), ORDER_NONE) << "countdown " << int(c.countdown);
    EXPECT_EQ(ByValue(gUnit[b].targetFireCount), 0);
    EXPECT_BATTLE_INVARIANTS(*battle);
  }
}

TEST_F(BombardmentTest, MissionsOfTheOtherSideOrStillCountingDoNotFire) {
  const int16_t b = Battery(4);
  gUnit[b].missionCountdown = 6;
  ResolveBombardments(0);
  EXPECT_EQ(ByValue(gUnit[b].targetFireCount), 0);
  gUnit[b].missionCountdown = 0;
  ResolveBombardments(1);
  EXPECT_EQ(ByValue(gUnit[b].targetFireCount), 0);
  // A unit with no HE left in any slot but its rifles loses whatever order
  // it had.
  gUnit[b].ammo[0][AMMO_HE] = 0;
  ResolveBombardments(0);
  EXPECT_EQ(ByValue(gUnit[b].order), ORDER_NONE);
}

TEST_F(BombardmentTest, SmokeMissionEndsAfterFourVolleys) {
  const int16_t b = Battery(4);
  gUnit[b].order = ORDER_SMOKE_MISSION;
  gUnit[b].smokeAmmo = 30;
  gUnit[b].targetFireCount = 5;
  ResolveBombardments(0);
  EXPECT_EQ(ByValue(gUnit[b].order), ORDER_NONE);
}

TEST_F(BombardmentTest, FirstVolleyWithoutSpotterIsAnnouncedAndMayShiftTheTarget) {
  std::set<std::pair<int, int>> shifted;
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    battle->Seed(seed);
    battle->ClearMessages();
    const int16_t b = Battery(4);
    gUnit[b].spotter = -1;
    gUnit[b].experience = 0;
    gUnit[b].targetX = 12;
    gUnit[b].targetY = 12;
    gFiredThisAction = 0;
    BombardHex(b, 0, 12, 12);
    EXPECT_TRUE(battle->MessagesContain("has no spotter")) << "seed " << seed;
    const int x = gUnit[b].targetX, y = gUnit[b].targetY;
    EXPECT_LE(HexDistance(12, 12, static_cast<int16_t>(x), static_cast<int16_t>(y)), 6)
        << "seed " << seed;
    shifted.insert({x, y});
    EXPECT_BATTLE_INVARIANTS(*battle);
    gUnit[b].inUse = 0;
    gUnit[observer_].inUse = 0;
  }
  EXPECT_GT(shifted.size(), 1u);

  // An observer who sees the hex keeps the aim where it was.
  battle->ClearMessages();
  const int16_t b = Battery(4);
  gFiredThisAction = 0;
  BombardHex(b, 0, 12, 12);
  EXPECT_FALSE(battle->MessagesContain("has no spotter"));
  EXPECT_FALSE(battle->MessagesContain("spotter has no LOS"));
  EXPECT_EQ(ByValue(gUnit[b].targetX), 12);
  EXPECT_EQ(ByValue(gUnit[b].targetY), 12);
  EXPECT_EQ(ByValue(gUnit[b].targetFireCount), 1);
}

// Each round is announced on the title bar, wiped to colour 14, whatever
// pane the last message used.
TEST_F(BombardmentTest, EachRoundIsAnnouncedOnTheTitleBar) {
  const int16_t b = Battery(4);
  gCurrentPane = 3;
  battle->Screen().ClearPrinted();
  gFiredThisAction = 0;
  BombardHex(b, 0, 12, 12);
  const screentest::PrintedText* shown = nullptr;
  for (const screentest::PrintedText& t : battle->Screen().Printed())
    if (t.text.find("firing BOMBARDMENT") != std::string::npos) shown = &t;
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->pane, 4);
  EXPECT_EQ(shown->x, 4);
  EXPECT_EQ(shown->y, 1);
  EXPECT_EQ(shown->text, std::string(gUnit[b].name) + " firing BOMBARDMENT\n");
  // The far end of the bar, beyond the text.
  EXPECT_EQ(battle->Screen().PixelAt(gPaneRect[4][2] - 2, gPaneRect[4][1] + 1), 14);
}

// The spotter's draw for a visible unit on the hex is made on a hex already
// marked as a priority target too: with a spotter sure to pass it, a round
// on a marked hex and one on an unmarked hex draw the same numbers.
TEST_F(BombardmentTest, TheSpotterDrawsOnAPriorityHexToo) {
  for (uint32_t seed : {3u, 77u, 4242u}) {
    SCOPED_TRACE(seed);
    uint32_t state[2] = {};
    ImpactHex impact[2] = {};
    for (int marked = 0; marked < 2; ++marked) {
      Fresh();
      const int16_t b = Battery(4);
      gUnit[observer_].experience = 250;
      battle->AddUnit(1, kClassRifles, 12, 12);
      if (marked) gPri[0][0] = {1, 0, 12, 12};
      ASSERT_EQ(IsPriorityTarget(0, 12, 12) != 0, marked == 1);
      battle->Seed(seed);
      gFiredThisAction = 0;
      BombardHex(b, 0, 12, 12);
      state[marked] = gRandomState;
      impact[marked] = gLastImpactHex;
    }
    EXPECT_EQ(state[1], state[0]);
    EXPECT_EQ(impact[1].x, impact[0].x);
    EXPECT_EQ(impact[1].y, impact[0].y);
  }
}

TEST_F(BombardmentTest, ObservedRoundsOfALaterVolleyLandNearTheAim) {
  const int16_t b = Battery(4);
  gUnit[b].targetFireCount = 2;
  for (int round = 0; round < 40; ++round) {
    gFiredThisAction = round > 0;
    BombardHex(b, 0, 12, 12);
    EXPECT_LE(HexDistance(12, 12, gLastImpactHex.x, gLastImpactHex.y), 4) << "round " << round;
  }
  EXPECT_BATTLE_INVARIANTS(*battle);
}

TEST_F(BombardmentTest, FastArtilleryQueueKeepsItsLastEntryForLaterRounds) {
  gPref[PREF_FAST_ART] = 1;
  const int16_t b = Battery(4);
  gUnit[b].targetFireCount = 1;
  gFireBookkept = 1;
  gExplosionQueue.count = 0;
  ImpactHex last = {-1, -1};
  for (int round = 0; round < 60; ++round) {
    gFiredThisAction = 1;
    BombardHex(b, 0, 12, 12);
    last = gLastImpactHex;
  }
  EXPECT_EQ(gExplosionQueue.count, kExplosionQueueSize - 1);
  // The 50th and later rounds all land in the last entry, which the replay
  // (entries 0..48) never shows; nothing is written past the queue.
  EXPECT_EQ(gExplosionQueue.entry[kExplosionQueueSize - 1].x, last.x);
  EXPECT_EQ(gExplosionQueue.entry[kExplosionQueueSize - 1].y, last.y);
  EXPECT_BATTLE_INVARIANTS(*battle);
}

TEST_F(BombardmentTest, ScatteredMinesThickenUpToThirtyAndAvoidWire) {
  LayScatteredMines(8, 8);
  EXPECT_EQ(gMine[8][8], 1);
  EXPECT_EQ(gMineDetect[8][8], 1);
  int mark = -1;
  for (int n = LOC_MINE_MARKS; n < LOC_MINE_MARKS + 1000; ++n)
    if (gLoc[n].x == 8 && gLoc[n].y == 8) mark = n;
  ASSERT_GE(mark, 0);
  EXPECT_GE(ByValue(gLoc[mark].strength), 4);
  EXPECT_LE(ByValue(gLoc[mark].strength), 10);
  EXPECT_EQ(ByValue(gLoc[mark].hidden), 0);
  for (int i = 0; i < 10; ++i) LayScatteredMines(8, 8);
  EXPECT_EQ(ByValue(gLoc[mark].strength), 30);
  EXPECT_EQ(ByValue(gLoc[mark].icon), 1426 + 2);

  battle->SetWire(9, 9);
  LayScatteredMines(9, 9);
  EXPECT_EQ(gMine[9][9], 0);
  LayScatteredMines(-1, 3);
  LayScatteredMines(0, 0);
  EXPECT_EQ(gMine[0][0], 0);
}

TEST_F(BombardmentTest, MineletRocketsMineTheNeighboursOfEachImpact) {
  struct Case {
    uint8_t firerClass;
    int minedHexes;
  } cases[] = {{210, 7}, {211, 1}};
  for (const Case& c : cases) {
    Fresh();
    BattleHarness& fresh = *battle;
    const int16_t w = fresh.AddWeapon("Minelets", 15);
    fresh.Weapon(w).range = 150;
    fresh.Weapon(w).warhead = 2;
    const int16_t b = fresh.AddUnit(0, c.firerClass, 3, 12);
    fresh.GiveWeapon(b, 0, w, 0, 20);
    gUnit[b].order = ORDER_CLUSTER_MISSION;
    gUnit[b].spotter = b;
    gUnit[b].targetX = 12;
    gUnit[b].targetY = 12;
    gUnit[b].rateOfFire = 2;
    gFiredThisAction = 0;
    BombardHex(b, 0, 12, 12);
    int mined = 0;
    for (int x = 0; x < fresh.Width(); ++x)
      for (int y = 0; y < fresh.Height(); ++y) mined += gMine[x][y];
    EXPECT_EQ(mined, c.minedHexes) << "class " << int(c.firerClass);
    EXPECT_EQ(gClusterVolley, 0);
    EXPECT_BATTLE_INVARIANTS(fresh);
  }
}

TEST_F(BombardmentTest, LookAheadStopsAtTheMapEdge) {
  // A fighter flying west two hexes from the edge, with a tank ahead of it
  // and a unit waiting off the map at (-1, -1).
  const int16_t plane = battle->AddUnit(0, 44, 2, 10);
  gLoc[plane].facing = DIR_WEST;
  gLoc[plane].altitude = 50;
  const int16_t tank = battle->AddUnit(1, kClassTank, 1, 10);
  const int16_t waiting = battle->AddUnit(1, kClassTank, -1, -1);
  gUnit[waiting].offMap = 1;
  gLosList[plane][waiting] = 1;
  SightAlongHeading(plane);
  EXPECT_EQ(gLosList[plane][tank], 1);
  EXPECT_EQ(gLosList[plane][waiting], 0);
  SightAlongHeading(gUnitCount);  // out of range: nothing
  SightAlongHeading(-3);
  gLoc[plane].altitude = 0;
}

}  // namespace
}  // namespace battletest

namespace battletest {
namespace {

TEST_F(BombardmentTest, BlastHexShakesTheUnitsOnTheHexOnly) {
  gPref[PREF_ARTY_EFFECT] = 100;
  const int16_t w = Howitzer();
  const int16_t b = battle->AddUnit(0, kOffMapArtillery, -1, -1);
  battle->GiveWeapon(b, 0, w, 20);
  gUnit[b].offMap = 1;
  gUnit[b].order = ORDER_BOMBARD;
  struct Case {
    const char* what;
    int x, y;
    uint8_t status;
    bool shaken;
  } cases[] = {
      {"infantry on the hex", 10, 10, STATUS_READY, true},
      {"infantry next door", 11, 10, STATUS_READY, false},
      {"abandoned on the hex", 10, 10, STATUS_ABANDONED, false},
  };
  for (const Case& c : cases) {
    const int16_t u = battle->AddUnit(1, kClassRifles, c.x, c.y);
    gUnit[u].morale = 99;
    gUnit[u].status = c.status;
    gUnit[u].men = 30;
    BlastHex(b, 0, 10, 10, 12, w, 6, 5, 0, kOffMapArtillery, AMMO_HE);
    const bool shaken = gUnit[u].suppression > 0 || gUnit[u].men < 30;
    EXPECT_EQ(shaken, c.shaken) << c.what;
    if (c.status == STATUS_READY && c.shaken) {
      // Ready and not dug in: at least 1 for the hidden or off-map firer and
      // 2 for the blast itself.
      EXPECT_GE(gUnit[u].suppression, 3) << c.what;
    }
    gUnit[u].inUse = 0;
    battle->TakeOffMap(u);
    RecountUnits(-1);
  }
  // A firer index past the table, or a bad weapon, does nothing.
  BlastHex(1000, 0, 10, 10, 12, w, 6, 5, 0, kOffMapArtillery, AMMO_HE);
  BlastHex(b, 0, 10, 10, 12, -1, 6, 5, 0, kOffMapArtillery, AMMO_HE);
}

}  // namespace
}  // namespace battletest
