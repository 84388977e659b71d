// Counter-battery fire between off-map batteries: the factor table, who
// replies, who can be found, and what the hits do.
#include "battle/counter_battery.h"

#include <gtest/gtest.h>

#include "world/scenario.h"
#include "tests/support/battle_harness.h"

namespace battletest {
namespace {

constexpr uint8_t kOffMapArtillery = 10;
constexpr uint8_t kOffMapRocket = 31;

class CounterBatteryTest : public BattleTest {
 protected:
  // Year 44 falls in era 4 by the table checked below, so nation 12's factor for this era is 4 and
  // nation 11's is 3.
  void SetUp() override {
    BattleTest::SetUp();
    gScenario.turn = 20;
    gScenario.year = 44;
    gScenario.nation[0] = 12;
    gScenario.nation[1] = 11;
  }

  // Each call adds a new howitzer weapon, so cases that call it twice get two independent weapons
  // with their own range and HE kill values.
  int16_t Gun(uint8_t range, uint8_t kill) {
    const int16_t w = battle->AddWeapon("Howitzer", 5);
    battle->Weapon(w).range = range;
    battle->Weapon(w).kill[AMMO_HE] = kill;
    battle->Weapon(w).warhead = 6;
    return w;
  }
  // The unit is placed at -1,-1, off every hex, and marked off-map. Experience 100 puts it above
  // the 64 that the reply test shows is not enough to answer fire.
  int16_t OffMap(int side, uint8_t cls, int16_t weapon, uint8_t he, uint8_t second = 0) {
    const int16_t u = battle->AddUnit(side, cls, -1, -1);
    battle->GiveWeapon(u, 0, weapon, he, second);
    gUnit[u].offMap = 1;
    gUnit[u].offMapClass = 1;
    gUnit[u].experience = 100;
    return u;
  }
};

// The table is read flat at nation * 8 + era. For example, nation 11 in era 3 is index 91, which
// holds 3.
TEST_F(CounterBatteryTest, FactorTableHoldsTheKnownRowsAndStaysInRange) {
  struct Row {
    int nation;
    int16_t factors[8];
  } rows[] = {
      {0, {2, 3, 4, 4, 5, 5, 5, 5}},  {3, {1, 1, 1, 1, 1, 1, 2, 3}},
      {8, {1, 1, 1, 1, 1, 1, 1, 1}},  {11, {1, 2, 2, 3, 3, 4, 5, 6}},
      {12, {2, 3, 3, 4, 4, 5, 6, 6}}, {14, {0, 1, 1, 2, 2, 3, 4, 4}},
      {93, {1, 1, 2, 2, 2, 5, 5, 5}}, {99, {1, 1, 2, 2, 2, 5, 5, 5}},
  };
  for (const Row& r : rows)
    for (int era = 0; era < 8; ++era)
      EXPECT_EQ(gCounterBatteryFactor[static_cast<size_t>(r.nation * 8 + era)], r.factors[era])
          << "nation " << r.nation << " era " << era;
  // The bound is checked over every entry, not just the listed rows.
  for (int16_t v : gCounterBatteryFactor) {
    EXPECT_GE(v, 0);
    EXPECT_LE(v, 6);
  }
  // The pairs pin each era boundary from both sides: 38 and 39 split eras 0 and 1, 43 and 44 split
  // eras 3 and 4, and 89 and 90 split eras 6 and 7.
  struct Era {
    int year, era;
  } eras[] = {{30, 0}, {38, 0}, {39, 1}, {40, 1}, {41, 2}, {42, 3}, {43, 3}, {44, 4},
              {69, 4}, {70, 5}, {79, 5}, {80, 6}, {89, 6}, {90, 7}, {120, 7}};
  for (const Era& e : eras) EXPECT_EQ(CounterBatteryEra(e.year), e.era) << e.year;
}

// Each case differs from "ready" in exactly one field, so a missing reply can be traced to that
// field alone.
TEST_F(CounterBatteryTest, OnlyAnIdleSkilledBatteryWithRoundsReplies) {
  struct Case {
    const char* what;
    uint8_t experience;
    int16_t order;
    uint8_t he;
    bool replies;
  } cases[] = {
      {"ready", 100, ORDER_NONE, 20, true},
      {"experience 64", 64, ORDER_NONE, 20, false},
      {"on a mission", 100, ORDER_BOMBARD, 20, false},
      {"three rounds", 100, ORDER_NONE, 3, false},
  };
  for (const Case& c : cases) {
    // Resets the battle so units and weapons from the previous case do not take part.
    Fresh();
    const int16_t gun = Gun(100, 30);
    const int16_t b = OffMap(0, kOffMapArtillery, gun, c.he, 10);
    gUnit[b].experience = c.experience;
    gUnit[b].order = c.order;
    const int16_t e = OffMap(1, kOffMapArtillery, gun, 20);
    gUnit[e].weaponShots[0] = 127;  // fired a lot: found most of the time
    int replies = 0;
    // Finding the enemy is random, so a case counts as replying if any of 20 seeds produces the
    // message.
    for (uint32_t seed = 1; seed <= 20; ++seed) {
      battle->Seed(seed);
      battle->ClearMessages();
      // The rounds are refilled for every seed so that a reply under an earlier seed cannot drain
      // "ready" down to the three-round case.
      gUnit[b].ammo[0][AMMO_HE] = c.he;
      gUnit[b].ammo[0][AMMO_AP] = 10;
      CounterBatteryFire(0);
      replies += battle->MessagesContain("Counter Battery Fire");
    }
    EXPECT_EQ(replies > 0, c.replies) << c.what;
    EXPECT_BATTLE_INVARIANTS(*battle);
  }
}

TEST_F(CounterBatteryTest, AnOutrangingEnemyCannotBeFound) {
  // The battery's gun reaches 60, and the enemy's gun reaches 90, beyond it.
  const int16_t shortGun = Gun(60, 30);
  const int16_t longGun = Gun(90, 30);
  const int16_t b = OffMap(0, kOffMapArtillery, shortGun, 20, 10);
  const int16_t e = OffMap(1, kOffMapArtillery, longGun, 20);
  gUnit[e].weaponShots[0] = 127;
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    battle->Seed(seed);
    CounterBatteryFire(0);
  }
  EXPECT_FALSE(battle->MessagesContain("Counter Battery Fire"));
  // An enemy that has not fired is not found either.
  gUnit[e].weaponShots[0] = 0;
  // At range 50 the enemy no longer outranges the battery, so only its zero shot count keeps it
  // hidden.
  battle->Weapon(longGun).range = 50;
  CounterBatteryFire(0);
  EXPECT_FALSE(battle->MessagesContain("Counter Battery Fire"));
  (void)b;
}

TEST_F(CounterBatteryTest, HitsSilenceTheEnemyAndCanDestroyIt) {
  const int16_t gun = Gun(100, 30);
  const int16_t rocket = OffMap(0, kOffMapRocket, gun, 20, 10);  // rockets add RollDie(20) hits
  const int16_t e = OffMap(1, kOffMapArtillery, gun, 20, 5);
  gUnit[e].weaponShots[0] = 127;
  gUnit[e].shotsFired = 30;
  gUnit[e].order = ORDER_BOMBARD;
  // A high cost lets the battery survive the hits, so the first half can observe silencing alone.
  // The second half lowers the cost to 1.
  gUnit[e].cost = 5000;
  // The loop stops at the first seed whose fire silences the enemy, trying at most 40 seeds.
  for (uint32_t seed = 1; seed <= 40 && gUnit[e].order != ORDER_NONE; ++seed) {
    battle->Seed(seed);
    CounterBatteryFire(0);
  }
  ASSERT_EQ(ByValue(gUnit[e].order), ORDER_NONE);
  EXPECT_EQ(ByValue(gUnit[e].shotsFired), 0);
  EXPECT_EQ(ByValue(gUnit[e].weaponShots[0]), 0);
  EXPECT_GE(ByValue(gUnit[e].suppression), 17) << "3 x hits + 8 with at least three hits";
  EXPECT_TRUE(battle->MessagesContain("takes"));
  EXPECT_BATTLE_INVARIANTS(*battle);

  // A battery whose type can take little damage is destroyed.
  gUnit[e].cost = 1;
  // The enemy is reset to an undamaged, ready, unsuppressed state, so destruction must come from
  // the new hits.
  gUnit[e].damage = 0;
  gUnit[e].weaponShots[0] = 127;
  gUnit[e].status = STATUS_READY;
  gUnit[e].suppression = 0;
  for (uint32_t seed = 1; seed <= 40 && gUnit[e].men > 0; ++seed) {
    battle->Seed(seed);
    // The rocket's rounds are refilled each seed so that it can keep firing until the enemy's men
    // reach zero.
    gUnit[rocket].ammo[0][AMMO_HE] = 20;
    gUnit[rocket].ammo[0][AMMO_AP] = 10;
    gUnit[e].weaponShots[0] = 127;
    CounterBatteryFire(0);
  }
  EXPECT_EQ(ByValue(gUnit[e].men), 0);
  // Uses >= because destruction may leave a status beyond STATUS_DESTROYED.
  EXPECT_GE(ByValue(gUnit[e].status), STATUS_DESTROYED);
  EXPECT_TRUE(battle->MessagesContain(">>>> BATTERY DESTROYED !!"));
  EXPECT_BATTLE_INVARIANTS(*battle);
}

TEST_F(CounterBatteryTest, NationPastTheTableReadsNothingBeyondIt) {
  // Nation 200 gives an index of 200 * 8 + era, which is past every row checked above. The test
  // only requires that firing leaves the battle's invariants intact.
  gScenario.nation[0] = 200;  // from a damaged file
  const int16_t gun = Gun(100, 30);
  OffMap(0, kOffMapArtillery, gun, 20, 10);
  const int16_t e = OffMap(1, kOffMapArtillery, gun, 20);
  gUnit[e].weaponShots[0] = 1;
  for (uint32_t seed = 1; seed <= 10; ++seed) {
    battle->Seed(seed);
    CounterBatteryFire(0);
  }
  EXPECT_BATTLE_INVARIANTS(*battle);
}

}  // namespace
}  // namespace battletest
