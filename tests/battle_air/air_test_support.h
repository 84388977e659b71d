// Shared pieces of the air-run tests: a fixture on a map wide enough for a
// run to fly in, aim and leave, aircraft with their durability, and a
// reaction-fire stand-in that hits an aircraft whenever an enemy sees it.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "battle/line_of_sight.h"
#include "world/units.h"
#include "tests/support/battle_harness.h"

namespace airtest {

constexpr int kMapWidth = 40;
constexpr int kMapHeight = 40;

// Damage each sighting by an enemy adds to an aircraft (0: none).
inline int gHitPerSighting = 0;
inline int gSightings = 0;

inline int16_t HitWhenSeen(int16_t firer, int16_t target) {
  (void)firer;
  ++gSightings;
  if (target >= 0 && target < kMaxUnits && gUnit[target].aircraft)
    gUnit[target].damage = static_cast<int16_t>(gUnit[target].damage + gHitPerSighting);
  return 0;
}

class AirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    battle = std::make_unique<battletest::BattleHarness>(kMapWidth, kMapHeight);
    keptReaction_ = gReactionFire;
    gReactionFire = HitWhenSeen;
    gHitPerSighting = 0;
    gSightings = 0;
  }
  void TearDown() override {
    gReactionFire = keptReaction_;
    battle.reset();
  }

  // An aircraft of the class waiting off the map with a mission on (x, y).
  int16_t Aircraft(int side, uint8_t unitClass, int x, int y, int durability = 3) {
    const int16_t a = battle->AddUnit(side, unitClass, -1, -1);
    UnitRecord& u = battle->Unit(a);
    u.armour[0][AMMO_HE] = static_cast<uint8_t>(durability);
    u.order = ORDER_BOMBARD;
    u.targetX = static_cast<uint8_t>(x);
    u.targetY = static_cast<uint8_t>(y);
    u.offMap = 1;
    u.cost = 50;
    u.speed = 20;
    u.airEntry = 2;  // in from the east
    u.airExit = 6;   // out to the west
    return a;
  }

  int Count(std::string_view text) const { return battle->CountMessages(text); }
  bool Printed(std::string_view text) const { return battle->MessagesContain(text); }

  std::unique_ptr<battletest::BattleHarness> battle;

 private:
  ReactionFireFn keptReaction_ = nullptr;
};

}  // namespace airtest
