// Services of the computer side's turn: the attack-helicopter test, the
// option keys, finding enemies, pairing infantry with carriers, and the
// end-of-phase sweep.
#include "battle/computer_side.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "battle/fire.h"
#include "battle/line_of_sight.h"
#include "ui/map_draw.h"
#include "world/preferences.h"
#include "save/save_blocks.h"
#include "world/scenario.h"
#include "ui/toolkit.h"
#include "tests/support/battle_harness.h"
#include "world/map_objects.h"
#include "world/units.h"

namespace battletest {
namespace {

using ComputerSideTest = BattleTest;

TEST_F(ComputerSideTest, AttackHelicopterByItsWeapons) {
  struct Case {
    uint8_t cls, weaponClass, heKill, warhead;
    bool attack;
  } cases[] = {
      {204, 3, 8, 1, false},  // a machine gun only
      {204, 13, 0, 2, true},  // an anti-tank missile
      {53, 20, 0, 1, false},  // a missile with too small a warhead
      {53, 11, 14, 3, true},  // rockets
      {44, 13, 0, 4, false},  // not a helicopter class
  };
  for (const Case& c : cases) {
    const int16_t w = battle->AddWeapon("Weapon", c.weaponClass);
    battle->Weapon(w).kill[AMMO_HE] = c.heKill;
    battle->Weapon(w).warhead = c.warhead;
    const int16_t u = battle->AddUnit(0, c.cls, 4, 4);
    battle->GiveWeapon(u, 1, w);
    EXPECT_EQ(IsAttackHelicopter(u), c.attack)
        << "class " << int(c.cls) << " weapon " << int(c.weaponClass);
    gUnit[u].inUse = 0;
  }
  EXPECT_FALSE(IsAttackHelicopter(-1));
}

TEST_F(ComputerSideTest, OptionKeys) {
  gPref[PREF_DELAY] = 0;
  for (int i = 0; i < 5; ++i) {
    gPendingKey = ',';
    BattleHotkeys();
  }
  EXPECT_EQ(gPref[PREF_DELAY], 0);
  EXPECT_TRUE(battle->MessagesContain("Delay Length 4"));
  gPendingKey = 'y';
  BattleHotkeys();
  EXPECT_EQ(gPref[PREF_DELAY], 1);

  struct Toggle {
    char key;
    int pref;
    const char* on;
  } toggles[] = {{'a', PREF_ANIMATION, "ANIMATIONS ON"},
                 {'s', PREF_SOUND, "SOUND ON"},
                 {']', PREF_ID_TAG, nullptr}};
  for (const Toggle& t : toggles) {
    gPref[t.pref] = 0;
    gPendingKey = t.key;
    BattleHotkeys();
    EXPECT_EQ(gPref[t.pref], 1) << t.key;
    if (t.on) {
      EXPECT_TRUE(battle->MessagesContain(t.on)) << t.key;
    }
  }
  EXPECT_EQ(gPref[PREF_MUSIC], 1) << "music follows sound";
  gPendingKey = '[';
  BattleHotkeys();
  EXPECT_EQ(gPref[PREF_FAST_ART], 1);
  const uint8_t smoke = gSmokeDisplay;
  gPendingKey = 'u';
  BattleHotkeys();
  EXPECT_NE(gSmokeDisplay, smoke);
  gKeyPressed = 0;
  gPendingKey = 'q';
  BattleHotkeys();
  EXPECT_EQ(gKeyPressed, 1);
  EXPECT_EQ(gPendingKey, 0);
}

TEST_F(ComputerSideTest, EnemiesCountedAndFound) {
  const int16_t me = battle->AddUnit(0, kClassTank, 5, 5);
  const int16_t near = battle->AddUnit(1, kClassTank, 8, 5);
  const int16_t far = battle->AddUnit(1, kClassTank, 15, 5);
  const int16_t routed = battle->AddUnit(1, kClassRifles, 6, 5);
  const int16_t friendOnList = battle->AddUnit(0, kClassRifles, 6, 6);
  gUnit[routed].status = STATUS_ROUTED;
  gUnit[routed].suppression = 99;
  gUnit[routed].morale = 1;
  gUnit[routed].status = static_cast<uint8_t>(ExpectedStatus(1, 99));
  for (int16_t u : {near, far, routed, friendOnList}) gLosList[me][u] = 1;
  EXPECT_EQ(CountSpottedEnemies(me), gUnit[routed].status <= STATUS_ROUTED ? 3 : 2);
  EXPECT_EQ(gThreatUnit, gUnit[routed].status <= STATUS_ROUTED ? routed : near);

  // The distance routines skip the routed unit and off-map classes.
  const int16_t offMapClass = battle->AddUnit(1, 10, 5, 6);
  gUnit[offMapClass].offMapClass = 1;
  EXPECT_EQ(NearestEnemyDistance(me), 3);
  EXPECT_EQ(gThreatUnit, -1);
  gLoc[near].hidden = 1;
  int16_t enemy = -1;
  EXPECT_EQ(NearestVisibleEnemy(me, &enemy), 10);
  EXPECT_EQ(enemy, far);
  gLoc[far].hidden = 1;
  EXPECT_EQ(NearestVisibleEnemy(me, &enemy), 999);
  EXPECT_EQ(enemy, -1);
}

TEST_F(ComputerSideTest, PairingOnlyForAnAttackingComputerSide) {
  struct Case {
    uint16_t gameMode;
    uint8_t mission;
    bool pairs;
  } cases[] = {{0, 0, true},  {0, 1, true},  {3, 0, true}, {0, 2, false},
               {0, 3, false}, {1, 0, false}, {2, 0, false}};
  for (const Case& c : cases) {
    Fresh();
    gGameMode = c.gameMode;
    gScenario.mission[0] = c.mission;
    battle->AddUnit(1, kClassTank, 20, 20);  // partner word 0 reads as none: keep unit 0 out
    const int16_t rifles = battle->AddUnit(0, kClassRifles, 5, 5);
    const int16_t nearTruck = battle->AddUnit(0, kClassHalftrack, 7, 5);
    const int16_t farTruck = battle->AddUnit(0, kClassHalftrack, 15, 5);
    for (int16_t u : {rifles, nearTruck, farTruck}) gUnit[u].carrierPartner = -1;
    PairInfantryWithCarriers(0);
    if (c.pairs) {
      EXPECT_EQ(ByValue(gUnit[rifles].carrierPartner), nearTruck)
          << "mode " << c.gameMode << " mission " << int(c.mission);
      EXPECT_EQ(ByValue(gUnit[nearTruck].carrierPartner), rifles);
    } else {
      EXPECT_EQ(ByValue(gUnit[rifles].carrierPartner), -1)
          << "mode " << c.gameMode << " mission " << int(c.mission);
    }
  }
  gGameMode = 2;
}

// Partners name each other: a unit that gives up its partner, or is given
// up, leaves no link behind on the other.
TEST_F(ComputerSideTest, PartnerLinksStayMutual) {
  struct Case {
    const char* what;
    bool carrierLoads;    // the partner carrier takes other infantry aboard
    bool carrierPinned;   // the partner carrier is shaken
  } cases[] = {
      {"the carrier takes other infantry aboard", true, false},
      {"the carrier is pinned and a second one is free", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    gGameMode = 0;
    gScenario.mission[0] = 0;
    battle->AddUnit(1, kClassTank, 20, 20);  // partner word 0 reads as none: keep unit 0 out
    const int16_t rifles = battle->AddUnit(0, kClassRifles, 5, 5);
    const int16_t carrier = battle->AddUnit(0, kClassHalftrack, 6, 5);
    const int16_t spare = battle->AddUnit(0, kClassHalftrack, 9, 5);
    const int16_t rider = battle->AddUnit(0, kClassRifles, 6, 5);
    for (int16_t u : {rifles, carrier, spare, rider}) gUnit[u].carrierPartner = -1;
    gUnit[rifles].carrierPartner = carrier;
    gUnit[carrier].carrierPartner = rifles;
    if (c.carrierLoads) battle->Board(carrier, rider);
    if (c.carrierPinned) {
      gUnit[carrier].suppression = 10;
      gUnit[carrier].status = STATUS_PINNED;
    }
    for (int call = 0; call < 2; ++call) {
      PairInfantryWithCarriers(0);
      for (int u = 0; u < gUnitCount; ++u) {
        const int16_t p = gUnit[u].carrierPartner;
        if (p <= 0) continue;
        EXPECT_EQ(ByValue(gUnit[p].carrierPartner), u) << "unit " << u << " names " << p << ", call " << call;
      }
    }
  }
  gGameMode = 2;
}

TEST_F(ComputerSideTest, SweepDrownsUnitsInDeepWaterAndDisablesStrayMinelets) {
  struct Case {
    const char* what;
    uint8_t cls;
    uint32_t flags;
    int16_t height;
    uint8_t swim;
    bool drowns;
  } cases[] = {
      {"tank in deep water", kClassTank, HEX_WATER, -2, 0, true},
      {"amphibian", kClassAmphibian, HEX_WATER, -2, 5, false},
      {"tank on a bridge", kClassTank, HEX_WATER | HEX_STONE_BRIDGE, -2, 0, false},
      {"tank in shallow water", kClassTank, HEX_WATER, -1, 0, false},
  };
  for (const Case& c : cases) {
    Fresh();
    battle->SetHex(6, 6, {c.flags, c.height, 0, 0});
    const int16_t u = battle->AddUnit(0, c.cls, 6, 6);
    gUnit[u].swim = c.swim;
    PhaseEndUnitSweep();
    EXPECT_EQ(gUnit[u].status >= STATUS_DESTROYED, c.drowns) << c.what;
    if (c.drowns) {
      EXPECT_EQ(ByValue(gLoc[u].x), -1) << c.what;
    }
    EXPECT_BATTLE_INVARIANTS(*battle);
  }

  const int16_t minelets = battle->AddWeapon("Minelets", 15);
  const int16_t launcher = battle->AddUnit(0, 210, 3, 3);
  const int16_t stray = battle->AddUnit(0, kClassTank, 4, 3);
  battle->GiveWeapon(launcher, 0, minelets);
  battle->GiveWeapon(stray, 2, minelets);
  PhaseEndUnitSweep();
  EXPECT_EQ(ByValue(gUnit[launcher].weaponDisabled[0]), 0);
  EXPECT_EQ(ByValue(gUnit[stray].weaponDisabled[2]), 1);
}

}  // namespace
}  // namespace battletest

namespace battletest {
namespace {

// The nearest Ready or Pinned enemy not of an off-map class, the first of
// those equally near, every record read: what both routines answer.
int PlainNearestEnemy(int unit, bool visibleOnly, int16_t* enemy) {
  *enemy = -1;
  int best = 999;
  for (int16_t i = 0; i < UnitLoopBound(); ++i) {
    const UnitRecord& r = gUnit[i];
    if (!r.inUse || r.side != 1 - gUnit[unit].side || r.offMapClass || r.status > STATUS_PINNED) continue;
    if (visibleOnly && gLoc[i].hidden) continue;
    const int d = UnitRange(unit, i);
    if (d < best) best = d, *enemy = i;
  }
  return best;
}

// The spotted enemies, every record read: records of the other side and of
// neither side alike, the threat the first of those equally near.
int PlainSpottedEnemies(int unit, int16_t* threat) {
  *threat = -1;
  int count = 0, best = 0;
  for (int16_t i = 0; i < UnitLoopBound(); ++i) {
    if (gLosList[unit][i] != 1 || gLoc[i].x < 0 || gLoc[i].y < 0) continue;
    if (gUnit[i].status > STATUS_ROUTED || gUnit[i].side == gLoc[unit].side) continue;
    ++count;
    const int d = UnitRange(unit, i);
    if (*threat < 0 || d < best) best = d, *threat = i;
  }
  return count;
}

// Through a computer's turn the enemy searches read only the records of the
// enemy's side, listed once. Between the searches units move (off the map
// too), board and leave carriers, hide, break and rally, and records are
// freed and taken again for the other side; every answer must be a plain
// pass's over all records, and each search must read no more than the
// enemy's records. So must the count of spotted enemies, which also counts
// records of neither side.
TEST_F(ComputerSideTest, ListedSidesAnswerAsEveryRecordRead) {
  std::mt19937 rng(83);
  std::vector<int16_t> units;
  for (int i = 0; i < 40; ++i)
    units.push_back(battle->AddUnit(i % 3 == 0 ? 1 : 0, i % 4 == 0 ? kClassTank : kClassRifles,
                                    1 + static_cast<int>(rng() % 30), 1 + static_cast<int>(rng() % 20)));
  // A few records of neither side among them: spotted, they count as enemies.
  for (const int16_t u : {units[5], units[22]}) gUnit[u].side = 2, gLoc[u].side = 2;
  RecountUnits(-1);
  KeepSideLists(true);
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    const int16_t u = units[rng() % units.size()];
    for (int n = 0; n < 20; ++n)
      gLosList[units[rng() % units.size()]][units[rng() % units.size()]] = static_cast<uint8_t>(rng() % 3);
    switch (rng() % 6) {
      case 0:  // moves, now and then off the map
        if (rng() % 8 == 0)
          PlaceObject(u, -1, -1);
        else
          PlaceObject(u, static_cast<int16_t>(1 + rng() % 30), static_cast<int16_t>(1 + rng() % 20));
        break;
      case 1:
        gUnit[u].status = static_cast<uint8_t>(rng() % (STATUS_ROUTED + 1));
        break;
      case 2:
        gLoc[u].hidden = static_cast<uint8_t>(rng() % 2);
        break;
      case 3: {  // boards a carrier, or leaves it
        const int16_t carrier = units[rng() % units.size()];
        gUnit[u].carriedBy = gUnit[u].carriedBy >= 0 || carrier == u ? int16_t{-1} : carrier;
        break;
      }
      case 4:
        gUnit[u].offMapClass = static_cast<uint8_t>(rng() % 5 == 0);
        break;
      case 5: {  // a record freed and taken again, perhaps by the other side
        gUnit[u].inUse = 0;
        const int side = static_cast<int>(rng() % 2);
        const int16_t slot = AllocUnitSlot(side);
        ASSERT_GE(slot, 0);
        if (std::find(units.begin(), units.end(), slot) == units.end()) units.push_back(slot);
        gUnit[slot].inUse = 1;
        gUnit[slot].status = STATUS_READY;
        gUnit[slot].carriedBy = -1;
        PlaceObject(slot, static_cast<int16_t>(1 + rng() % 30), static_cast<int16_t>(1 + rng() % 20));
        RecountUnits(-1);
        break;
      }
    }
    const int16_t asker = units[rng() % units.size()];
    if (!gUnit[asker].inUse) continue;
    int enemyRecords = 0;
    for (int i = 0; i < UnitLoopBound(); ++i) enemyRecords += gUnit[i].side == 1 - gUnit[asker].side;
    for (const bool visibleOnly : {false, true}) {
      if (gUnit[asker].side > 1) break;  // no enemy side to search
      int16_t expected = -1, enemy = -1;
      const int distance = PlainNearestEnemy(asker, visibleOnly, &expected);
      const uint64_t before = gNearestEnemyRecords;
      ASSERT_EQ(visibleOnly ? NearestVisibleEnemy(asker, &enemy) : NearestEnemyDistance(asker), distance);
      EXPECT_LE(gNearestEnemyRecords - before, static_cast<uint64_t>(enemyRecords));
      if (visibleOnly) {
        EXPECT_EQ(enemy, expected);
      }
      EXPECT_EQ(gThreatUnit, -1);
    }
    int16_t threat = -1;
    ASSERT_EQ(CountSpottedEnemies(asker), PlainSpottedEnemies(asker, &threat));
    EXPECT_EQ(gThreatUnit, threat);
  }
  KeepSideLists(false);
}

// With the sides listed, on a full-sized map with most units crowded where
// distances tie. Between questions, and between many questions asked of the
// same state, records move (by a placing or by hand, across the map or a
// hex over), board and leave carriers, hide and break; the answers, and of
// the equally near the enemy named, must be a plain pass's over all
// records.
TEST_F(ComputerSideTest, ListedSidesOnAFullMapAnswerAsEveryRecordRead) {
  battle->Reset(kMapColumns, kMapRows, 7);
  std::mt19937 rng(29);
  // Most units crowd one corner of the map, the rest lie anywhere.
  const auto anywhere = [&](bool crowded) {
    return crowded ? std::pair<int, int>{30 + static_cast<int>(rng() % 40), 50 + static_cast<int>(rng() % 40)}
                   : std::pair<int, int>{1 + static_cast<int>(rng() % (kMapColumns - 2)),
                                         1 + static_cast<int>(rng() % (kMapRows - 2))};
  };
  std::vector<int16_t> units;
  for (int i = 0; i < 300; ++i) {
    const auto [x, y] = anywhere(i % 4 != 0);
    units.push_back(battle->AddUnit(i % 2, i % 5 == 0 ? kClassHalftrack : kClassRifles, x, y));
  }
  RecountUnits(-1);
  KeepSideLists(true);
  for (int round = 0; round < 400; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    const int16_t u = units[rng() % units.size()];
    switch (rng() % 7) {
      case 0: {
        const auto [x, y] = anywhere(rng() % 2 == 0);
        PlaceObject(u, static_cast<int16_t>(x), static_cast<int16_t>(y));
        break;
      }
      case 1:  // a hex over, written by hand
        gLoc[u].x = static_cast<int16_t>(std::clamp(gLoc[u].x + static_cast<int>(rng() % 3) - 1, 1, kMapColumns - 2));
        gLoc[u].y = static_cast<int16_t>(std::clamp(gLoc[u].y + static_cast<int>(rng() % 3) - 1, 1, kMapRows - 2));
        break;
      case 2:
        if (rng() % 3 == 0) PlaceObject(u, -1, -1);
        else gLoc[u].hidden = static_cast<uint8_t>(!gLoc[u].hidden);
        break;
      case 3: {  // boards a carrier anywhere, or leaves it
        const int16_t carrier = units[rng() % units.size()];
        gUnit[u].carriedBy = gUnit[u].carriedBy >= 0 || carrier == u ? int16_t{-1} : carrier;
        break;
      }
      case 4:
        gUnit[u].status = static_cast<uint8_t>(rng() % (STATUS_ROUTED + 1));
        break;
      default:  // nothing changes: the same state asked again
        break;
    }
    for (int ask = 0; ask < 4; ++ask) {
      const int16_t asker = units[rng() % units.size()];
      int16_t expected = -1, enemy = -1, both = -1;
      int visibleDistance = -1;
      ASSERT_EQ(NearestEnemyDistance(asker), PlainNearestEnemy(asker, false, &expected));
      ASSERT_EQ(NearestVisibleEnemy(asker, &enemy), PlainNearestEnemy(asker, true, &expected));
      ASSERT_EQ(enemy, expected);
      ASSERT_EQ(NearestEnemyAndVisible(asker, &visibleDistance, &both),
                PlainNearestEnemy(asker, false, &expected));
      ASSERT_EQ(visibleDistance, PlainNearestEnemy(asker, true, &expected));
      ASSERT_EQ(both, expected);
    }
  }
  KeepSideLists(false);
}

// Every unit in turn asks all the searches, with the side lists kept and
// without, and each answer (distance, enemy named, count, gThreatUnit) must
// be the plain pass's; then one unit is moved next to the asker, or hidden,
// routed or carried away, and the same unit asks again, so that no answer
// rests on what the search saw the first time.
TEST_F(ComputerSideTest, EnemySearchesAnswerAsThePlainPass) {
  // A unit placed by hand, wherever the case wants it (rows far off the
  // map's included), without the restacking that map hexes need.
  const auto put = [](int16_t u, int x, int y) {
    gLoc[u].x = static_cast<int16_t>(x);
    gLoc[u].y = static_cast<int16_t>(y);
  };
  struct Case {
    const char* what;
    void (*setUp)(BattleHarness& battle, std::mt19937& rng);
  } cases[] = {
      {"units at random, of either side, some seen",
       [](BattleHarness& battle, std::mt19937& rng) {
         for (int i = 0; i < 60; ++i)
           battle.AddUnit(static_cast<int>(rng() % 2), kClassTank, 1 + static_cast<int>(rng() % 38),
                          1 + static_cast<int>(rng() % 28));
       }},
      {"equal distances: the lower record named whatever its row",
       [](BattleHarness& battle, std::mt19937&) {
         battle.AddUnit(0, kClassTank, 10, 10);
         // Ring of enemies three hexes away, added from the far row inwards.
         for (const int y : {13, 12, 11, 10, 9, 8, 7})
           battle.AddUnit(1, kClassTank, 10 + (y == 10 ? 3 : 1), y);
         battle.AddUnit(1, kClassTank, 7, 10);
         battle.AddUnit(0, kClassTank, 20, 13);
       }},
      {"carried enemies measured from their carrier's hex",
       [](BattleHarness& battle, std::mt19937& rng) {
         std::vector<int16_t> units;
         for (int i = 0; i < 24; ++i)
           units.push_back(battle.AddUnit(i % 2, i % 3 ? kClassRifles : kClassHalftrack,
                                          1 + static_cast<int>(rng() % 38),
                                          1 + static_cast<int>(rng() % 28)));
         battle.Board(units[3], units[1]);   // a rifle squad of side 1 in its own carrier
         battle.Board(units[1], units[5]);   // and a second one riding on it
         battle.Board(units[0], units[7]);   // side 1 riding a carrier of side 0
         battle.Board(units[8], units[10]);  // side 0 in a carrier that is off the map
         battle.TakeOffMap(units[8]);
       }},
      {"hidden, routed, destroyed, off-map classes and units of neither side",
       [](BattleHarness& battle, std::mt19937& rng) {
         for (int i = 0; i < 40; ++i) {
           const int16_t u =
               battle.AddUnit(i % 3 == 2 ? 2 : i % 2, kClassTank, 1 + static_cast<int>(rng() % 38),
                              1 + static_cast<int>(rng() % 28));
           gLoc[u].side = gUnit[u].side;
           gUnit[u].status = static_cast<uint8_t>(rng() % (STATUS_DESTROYED + 1));
           gLoc[u].hidden = static_cast<uint8_t>(rng() % 2);
           gUnit[u].offMapClass = static_cast<uint8_t>(rng() % 6 == 0);
         }
       }},
      {"rows and columns far apart, beyond where the range's arithmetic holds",
       [](BattleHarness& battle, std::mt19937&) {
         const struct {
           int side, x, y;
         } at[] = {{0, 5, 5},
                   {1, 5, 4200},
                   {1, 9, 5},
                   {1, 5, -4100},
                   {0, 5, 4300},
                   {1, 3, 4096},
                   {1, 5, 4095},
                   {0, 8, -4095},
                   {1, 8, -4096},
                   {1, 20, 16390},
                   {0, 2, -16400},
                   {1, -1, -1},
                   {0, -1, -1},
                   {1, 30, 4094},
                   {1, 30000, 3},
                   {0, -30000, 3},
                   {1, 6, 8190},
                   {1, 7, -8191},
                   // Rows and columns whose doubled number wraps round to
                   // near row 5 or 6, or near column 5 or 6.
                   {1, 7, -32763},
                   {0, 12, -32762},
                   {1, -32763, 6},
                   {0, -32762, 7},
                   // The first rows and columns where it wraps.
                   {0, 5, -8192},
                   {1, 6, 8192},
                   {0, -8192, 9},
                   {1, 8192, 9}};
         for (const auto& a : at) {
           const int16_t u = battle.AddUnit(a.side, kClassTank, 1, 1);
           gLoc[u].x = static_cast<int16_t>(a.x);
           gLoc[u].y = static_cast<int16_t>(a.y);
         }
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    std::mt19937 rng(91);
    c.setUp(*battle, rng);
    RecountUnits(-1);
    const int count = UnitLoopBound();
    for (int s = 0; s < count; ++s)
      for (int t = 0; t < count; ++t)
        gLosList[s][t] = static_cast<uint8_t>(rng() % 4 == 0 ? 1 : rng() % 3);
    const auto check = [&](int16_t asker, const char* when) {
      SCOPED_TRACE(testing::Message() << "unit " << asker << ", " << when);
      int16_t expected = -1, enemy = -1, threat = -1;
      const uint64_t before = gNearestEnemyRecords;
      EXPECT_EQ(NearestEnemyDistance(asker), PlainNearestEnemy(asker, false, &expected));
      EXPECT_EQ(gThreatUnit, -1);
      EXPECT_EQ(NearestVisibleEnemy(asker, &enemy), PlainNearestEnemy(asker, true, &expected));
      EXPECT_EQ(enemy, expected);
      EXPECT_EQ(gThreatUnit, -1);
      int16_t both = -1;
      int visibleDistance = -1;
      gThreatUnit = 5;
      EXPECT_EQ(NearestEnemyAndVisible(asker, &visibleDistance, &both),
                PlainNearestEnemy(asker, false, &expected));
      EXPECT_EQ(visibleDistance, PlainNearestEnemy(asker, true, &expected));
      EXPECT_EQ(both, expected);
      EXPECT_EQ(gThreatUnit, -1);
      EXPECT_LE(gNearestEnemyRecords - before, 3u * static_cast<uint64_t>(count));
      EXPECT_EQ(CountSpottedEnemies(asker), PlainSpottedEnemies(asker, &threat));
      EXPECT_EQ(gThreatUnit, threat);
    };
    for (const bool keep : {false, true}) {
      KeepSideLists(keep);
      for (int16_t asker = 0; asker < count; ++asker) {
        if (!gUnit[asker].inUse) continue;
        check(asker, keep ? "sides listed" : "every record");
        // Something changes between two questions of the same unit.
        const int16_t other = static_cast<int16_t>(rng() % count);
        const MapObject kept = gLoc[other];
        const UnitRecord keptRecord = gUnit[other];
        const MapObject& near = gLoc[RangePlace(asker)];
        switch (asker % 4) {
          case 0:
            put(other, near.x + 1, near.y);
            break;
          case 1:
            gLoc[other].hidden = static_cast<uint8_t>(!gLoc[other].hidden);
            gLosList[asker][other] = static_cast<uint8_t>(gLosList[asker][other] == 1 ? 0 : 1);
            break;
          case 2:
            gUnit[other].status =
                gUnit[other].status <= STATUS_PINNED ? STATUS_ROUTED : STATUS_READY;
            break;
          case 3:
            if (other != asker)
              gUnit[other].carriedBy = gUnit[other].carriedBy >= 0 ? int16_t{-1} : asker;
            break;
        }
        check(asker, "after a change");
        gLoc[other] = kept;
        gUnit[other] = keptRecord;
      }
    }
    KeepSideLists(false);
  }
}

}  // namespace
}  // namespace battletest
