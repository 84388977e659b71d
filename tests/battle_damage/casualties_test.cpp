/*
 * Tests the casualty rules on a SquadFire fixture, in which a side-0 rifle squad two hexes west
 * fires on a side-1 squad at (12, 12). Each table row rebuilds the harness, applies its setup and
 * saves the records. Each seed then restores them, so every roll starts from the same state. The
 * tests call InflictCasualties, CasualtyRoll, RetreatDirection, the enemy counts,
 * DisperseOrSurrender and ShockNearbyFriends, and read the results from the globals gUnit, gLoc,
 * gScenario and gPref and from the harness's messages.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "battle/casualties.h"
#include "battle/fire.h"
#include "world/hexgeom.h"
#include "world/map_objects.h"
#include "world/preferences.h"
#include "world/scenario.h"
#include "world/units.h"
#include "tests/support/battle_harness.h"

namespace {

using battletest::BattleTest;
using battletest::StatusCheck;
using battletest::kClassRifles;
using battletest::kClassTank;

// The target's hex; the firer stands two hexes west of it, so a retreat east moves away from the
// firer.
constexpr int kTargetX = 12, kTargetY = 12;
// Rifle values: what a squad's small arms do to men.
constexpr int16_t kRifleStrength = 8, kRifleKill = 3;

// A rifle squad fires at a squad; each seeded call starts from the same
// records.
class SquadFire : public BattleTest {
 protected:
  // Sets the target's side 1 and the firer's side 0; the home-edge settings choose where
  // RetreatDirection sends each side.
  void SetUp() override {
    BattleTest::SetUp();
    target = battle->AddUnit(1, kClassRifles, kTargetX, kTargetY);
    firer = battle->AddUnit(0, kClassRifles, kTargetX - 2, kTargetY);
    gScenario.homeEdge[0] = 0;
    gScenario.homeEdge[1] = 1;  // the target's way home is east, away from the firer
  }

  // A fresh harness and the fixture's two squads, for a table row.
  void Rebuild() {
    // Dropping the harness discards any units and hex flags a previous row added; SetUp then
    // builds a new one and reassigns target and firer.
    battle.reset();
    SetUp();
  }

  // Puts back the records from the last SaveUnits and empties the message log, so MessagesContain
  // sees only the messages from the call that follows.
  void Restore() {
    battle->RestoreUnits();
    battle->ClearMessages();
  }

  int16_t target = -1, firer = -1;
};

// Counts the seeds on which each result showed, not the number of men or events.
struct Outcome {
  int lost = 0, eliminated = 0, pulledBack = 0, hitTheDeck = 0, tookCover = 0, surrendered = 0;
};

TEST_F(SquadFire, RifleSquadAgainstSquadOpenAndCover) {
  struct Row {
    const char* name;
    std::function<void(battletest::BattleHarness&, int16_t)> setUp;
    int16_t hits100;
    // What must show at least once over the seeds, and what never may.
    std::function<bool(const Outcome&)> expected;
  };
  // Each row runs 400 seeds; its check needs some results to show at least once and forbids
  // others.
  const Row rows[] = {
      {"in the open after moving: men fall, the squad pulls back or hits the deck",
       [](battletest::BattleHarness& b, int16_t target) {
         // Two hexes moved and a field hex make the most exposed case.
         b.Unit(target).hexesMoved = 2;
         b.AddFlags(kTargetX, kTargetY, HEX_FIELD);
       },
       100,
       [](const Outcome& o) { return o.lost > 0 && o.pulledBack > 0 && o.hitTheDeck > 0 && o.tookCover > 0; }},
      {"in a stone building, still and not hit directly: no losses at all",
       [](battletest::BattleHarness& b, int16_t) { b.AddFlags(kTargetX, kTargetY, HEX_STONE_BUILDING); }, 0,
       [](const Outcome& o) { return o.lost == 0 && o.eliminated == 0; }},
      {"dug in against fire from two hexes: never moves",
       [](battletest::BattleHarness& b, int16_t target) {
         // Three men dug in, under three hits, must lose men but never leave the hex.
         b.Unit(target).dugIn = 1;
         b.Unit(target).men = 3;
       },
       300, [](const Outcome& o) { return o.pulledBack == 0 && o.lost > 0; }},
      {"a worn-down squad with nowhere to go surrenders",
       [](battletest::BattleHarness& b, int16_t target) {
         // Worn down: six men, ten damage, high morale; the ring of enemies below blocks every way
         // out.
         UnitRecord& t = b.Unit(target);
         t.men = 6;
         t.damage = 10;
         t.morale = 95;
         // Enemies all round: no way out.
         for (int d = 0; d < 6; ++d) {
           int16_t x = kTargetX, y = kTargetY;
           StepHex(d, 1, kTargetX, kTargetY, &x, &y);
           b.AddUnit(0, kClassRifles, x, y);
         }
       },
       100, [](const Outcome& o) { return o.surrendered > 0 && o.pulledBack == 0; }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Rebuild();
    row.setUp(*battle, target);
    // Saved after the row's setup, so each seed's Restore brings back the row's conditions and not
    // the bare fixture.
    battle->SaveUnits();
    Outcome o;
    for (uint32_t seed = 1; seed <= 400; ++seed) {
      Restore();
      battle->Seed(seed);
      // A copy taken before the call, so the men and tally can be compared afterwards.
      const UnitRecord before = gUnit[target];
      InflictCasualties(target, kRifleStrength, kRifleKill, row.hits100, firer);
      const UnitRecord& t = gUnit[target];
      // Men are only ever moved to the tally.
      ASSERT_EQ(t.men + t.menLost, before.men + before.menLost) << "seed " << seed;
      // Suppression stays at or below 99 whatever the roll.
      ASSERT_LE(t.suppression, 99) << "seed " << seed;
      // The check allows a status set directly by the casualty rules; the next suppression update
      // recomputes it.
      ASSERT_EQ(battle->InvariantReport(StatusCheck::kMayBeSetDirectly), "") << "seed " << seed;
      // A negative x is not counted as a move; any other change of hex is a pull-back.
      const bool moved = gLoc[target].x >= 0 && (gLoc[target].x != kTargetX || gLoc[target].y != kTargetY);
      if (moved) {
        ++o.pulledBack;
        // A pull-back is exactly one hex and is always announced.
        ASSERT_EQ(HexDistance(kTargetX, kTargetY, gLoc[target].x, gLoc[target].y), 1) << "seed " << seed;
        ASSERT_TRUE(battle->MessagesContain("PULLING BACK")) << "seed " << seed;
      }
      if (t.men < before.men) ++o.lost;
      if (t.status >= STATUS_DESTROYED) ++o.eliminated;
      if (battle->MessagesContain("hits the deck")) ++o.hitTheDeck;
      if (battle->MessagesContain("takes cover")) {
        ++o.tookCover;
        // Taking cover leaves the unit hidden.
        ASSERT_EQ(gLoc[target].hidden, 1) << "seed " << seed;
      }
      if (battle->MessagesContain("SURRENDERS")) {
        ++o.surrendered;
        // Surrender removes every man and marks the unit destroyed.
        ASSERT_EQ(t.men, 0) << "seed " << seed;
        ASSERT_EQ(t.status, STATUS_DESTROYED) << "seed " << seed;
      }
    }
    EXPECT_TRUE(row.expected(o)) << "lost " << o.lost << " eliminated " << o.eliminated << " pulled back "
                                 << o.pulledBack << " deck " << o.hitTheDeck << " cover " << o.tookCover
                                 << " surrendered " << o.surrendered;
  }
}

// A tank with 30 AP armour on face 1 takes strength 50 and 300 hits. It loses no men, but it gains
// some suppression, capped lower when the firer is five hexes away than at two.
TEST_F(SquadFire, HardTargetOnlyTakesSuppression) {
  struct Row {
    int firerX;
    int maxSuppression;
  };
  const Row rows[] = {{kTargetX - 2, 20}, {kTargetX - 5, 10}};
  const int16_t tank = battle->AddUnit(1, kClassTank, kTargetX, kTargetY + 1);
  battle->Unit(tank).armour[1][AMMO_AP] = 30;
  battle->Unit(tank).morale = 99;
  for (const Row& row : rows) {
    // The firer moves onto the tank's row; the seeds reset only suppression and status, which are
    // the only values checked.
    battle->Place(firer, row.firerX, kTargetY + 1);
    for (uint32_t seed = 1; seed <= 50; ++seed) {
      battle->Seed(seed);
      battle->Unit(tank).suppression = 0;
      battle->Unit(tank).status = STATUS_READY;
      InflictCasualties(tank, 50, 10, 300, firer);
      ASSERT_EQ(battle->Unit(tank).men, 3);
      ASSERT_LE(battle->Unit(tank).suppression, row.maxSuppression) << "firer at " << row.firerX;
      ASSERT_GT(battle->Unit(tank).suppression, 0);
    }
  }
}

// Crew escapes, crashes and blasts have no firer: the losses happen where
// the unit stands and nothing of a firer is read.
TEST_F(SquadFire, LossesWithoutAFirer) {
  // Moving two hexes exposes the squad; firer -1 means no firer is read.
  battle->Unit(target).hexesMoved = 2;
  battle->SaveUnits();
  int lost = 0;
  for (uint32_t seed = 1; seed <= 100; ++seed) {
    Restore();
    battle->Seed(seed);
    InflictCasualties(target, 20, 20, 0, -1);
    const UnitRecord& t = gUnit[target];
    // Eight is the squad's starting men: men plus tally must stay at that number.
    ASSERT_EQ(t.men + t.menLost, 8) << "seed " << seed;
    ASSERT_EQ(battle->InvariantReport(StatusCheck::kMayBeSetDirectly), "") << "seed " << seed;
    if (t.men < 8) ++lost;
  }
  EXPECT_GT(lost, 0);
  // Bad target numbers do nothing.
  InflictCasualties(1000, 20, 20, 100, firer);
  InflictCasualties(-1, 20, 20, 100, firer);
  EXPECT_EQ(CasualtyRoll(static_cast<int16_t>(gUnitCount), 20, 20, 500), 0);
}

TEST_F(SquadFire, ToughnessEntersTheSavesInWholeHundreds) {
  // Only direct hits, so only the saves decide: strength 0 leaves no loss
  // rolls.
  UnitRecord& t = battle->Unit(target);
  // Forty experience and twelve men hold across all rows; only toughness changes.
  t.experience = 40;
  t.men = 12;
  struct Row {
    int16_t toughness;
    long total = 0;
  };
  Row rows[] = {{100}, {199}, {200}};
  for (Row& row : rows) {
    // Toughness 100 and 199 must give equal totals, and 200 a smaller one, so only whole hundreds
    // count. The preference is left at 200 afterwards.
    gPref[PREF_INF_TOUGH1] = row.toughness;
    for (uint32_t seed = 1; seed <= 300; ++seed) {
      battle->Seed(seed);
      row.total += CasualtyRoll(target, 2, 0, 600);
    }
  }
  EXPECT_EQ(rows[0].total, rows[1].total);
  EXPECT_LT(rows[2].total, rows[0].total);
  // Six hits, the first never saved: between 1 and 6 per call.
  EXPECT_GE(rows[2].total, 300);
  EXPECT_LE(rows[0].total, 6 * 300);
}

// The expected direction must hold on every seed; 99 is the result when no neighbour is free.
TEST_F(SquadFire, RetreatDirectionTable) {
  struct Row {
    const char* name;
    int x, y;
    uint8_t homeEdge;
    int enemiesAround;  // enemies on that many neighbours, from direction 0
    int16_t expected;
  };
  const Row rows[] = {
      {"open field, home to the east", 12, 12, 1, 0, DIR_EAST},
      {"open field, home to the west", 12, 12, 0, 0, DIR_WEST},
      {"near the home edge the home direction is taken", 20, 12, 1, 0, DIR_EAST},
      {"surrounded: nowhere to go", 12, 12, 1, 6, 99},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Rebuild();
    // The firer leaves the map and is marked unused, so it is no enemy neighbour.
    battle->TakeOffMap(firer);
    battle->Unit(firer).inUse = 0;
    // Side 1's home edge picks the expected direction: 1 gives east, 0 west.
    gScenario.homeEdge[1] = row.homeEdge;
    battle->Place(target, row.x, row.y);
    for (int d = 0; d < row.enemiesAround; ++d) {
      int16_t x = 0, y = 0;
      StepHex(d, 1, static_cast<int16_t>(row.x), static_cast<int16_t>(row.y), &x, &y);
      battle->AddUnit(0, kClassRifles, x, y);
    }
    for (uint32_t seed = 1; seed <= 20; ++seed) {
      battle->Seed(seed);
      ASSERT_EQ(RetreatDirection(target), row.expected) << "seed " << seed;
    }
  }
}

TEST_F(SquadFire, EnemyCounts) {
  const int16_t pinned = battle->AddUnit(0, kClassRifles, 5, 5);
  const int16_t routed = battle->AddUnit(0, kClassRifles, 5, 5);
  const int16_t hidden = battle->AddUnit(0, kClassRifles, 5, 5);
  const int16_t friendly = battle->AddUnit(1, kClassRifles, 5, 5);
  battle->Unit(pinned).status = STATUS_PINNED;
  battle->Unit(routed).status = STATUS_ROUTED;
  gLoc[hidden].hidden = 1;
  (void)friendly;
  // Seen from side 1: the routed unit is not counted as able to fight, and the hidden one is
  // counted.
  EXPECT_EQ(CountEnemiesAt(5, 5, 1), 2);         // pinned and hidden; the routed one cannot fight
  // The visible count drops the hidden unit and keeps the routed one.
  EXPECT_EQ(CountVisibleEnemiesAt(5, 5, 1), 2);  // pinned and routed
  // From side 0's view, only the side-1 unit on the hex counts.
  EXPECT_EQ(CountEnemiesAt(5, 5, 0), 1);
  EXPECT_EQ(CountEnemiesAt(6, 5, 1), 0);
}

TEST_F(SquadFire, DisperseOrSurrenderTable) {
  struct Row {
    const char* name;
    uint8_t attackerClass;
    uint8_t men;
    int16_t damage;
    bool cannotRetreat;
    bool mayGo;
  };
  const Row rows[] = {
      {"a shattered squad breaks up", kClassRifles, 2, 6, false, true},
      {"a whole squad holds", kClassRifles, 8, 0, true, false},
      {"a strike aircraft never makes a unit break up", 44, 2, 6, true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Rebuild();
    battle->Unit(firer).unitClass = row.attackerClass;
    // Class 44 is flagged as an aircraft; the row expects such an attacker never to make a unit
    // break up.
    battle->Unit(firer).aircraft = row.attackerClass == 44 ? 1 : 0;
    UnitRecord& t = battle->Unit(target);
    t.men = row.men;
    t.damage = row.damage;
    t.morale = 99;
    battle->SaveUnits();
    int gone = 0;
    for (uint32_t seed = 1; seed <= 50; ++seed) {
      Restore();
      battle->Seed(seed);
      // A true return means the unit is gone, with no men and destroyed; a false one leaves its
      // men untouched.
      if (DisperseOrSurrender(target, firer, row.cannotRetreat)) {
        ++gone;
        ASSERT_EQ(gUnit[target].men, 0);
        ASSERT_EQ(gUnit[target].status, STATUS_DESTROYED);
      } else {
        ASSERT_EQ(gUnit[target].men, row.men);
      }
    }
    // Over 50 seeds, whether the unit ever went must match the row.
    EXPECT_EQ(gone > 0, row.mayGo);
  }
}

TEST_F(SquadFire, ShockReachesFriendsByRangeAndKind) {
  struct Row {
    uint8_t lostClass;
    int friendDistance;
    int minShock, maxShock;
  };
  // Losing a tank shocks more and farther than losing a squad: a rifle loss at 5 hexes gives none,
  // a tank loss at 6 still gives 1 to 2.
  const Row rows[] = {
      {kClassRifles, 1, 2, 3}, {kClassRifles, 3, 1, 2}, {kClassRifles, 5, 0, 0},
      {kClassTank, 1, 5, 7},   {kClassTank, 3, 3, 5},   {kClassTank, 6, 1, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "class " << int(row.lostClass) << " at " << row.friendDistance);
    Rebuild();
    battle->TakeOffMap(firer);
    const int16_t lost = battle->AddUnit(1, row.lostClass, 5, 12);
    const int16_t friendUnit = battle->AddUnit(1, kClassRifles, 5 + row.friendDistance, 12);
    const int16_t enemy = battle->AddUnit(0, kClassRifles, 6, 12);
    // Zero experience, morale and suppression leave the amount of shock as the only thing that
    // changes.
    for (int16_t u : {friendUnit, enemy}) {
      battle->Unit(u).experience = 0;
      battle->Unit(u).morale = 0;
      battle->Unit(u).suppression = 0;
    }
    // One fixed seed; the bounds allow for the roll's spread.
    battle->Seed(5);
    ShockNearbyFriends(lost);
    // Morale 0 routs at any suppression; the amount is what counts here.
    EXPECT_GE(battle->Unit(friendUnit).suppression, row.minShock);
    EXPECT_LE(battle->Unit(friendUnit).suppression, row.maxShock);
    // An enemy one hex from the lost unit must get no shock.
    EXPECT_EQ(battle->Unit(enemy).suppression, 0);
  }
}

}  // namespace
