// The whole loop of the battle rules at once: a tank drives across the
// front of a hidden anti-tank gun. Each step of the move refreshes spotting;
// the gun that sees the tank decides whether to fire, fires, and a shaken
// crew pulls the tank back in the retreat pass at the end of the phase.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/fire.h"
#include "battle/line_of_sight.h"
#include "battle/morale.h"
#include "battle/move_step.h"
#include "battle/opfire_filters.h"
#include "world/map_objects.h"
#include "world/scenario.h"
#include "tests/support/battle_harness.h"

namespace battletest {
namespace {

constexpr uint8_t kAtGunClass = 6;
constexpr int kStartX = 3, kRoadY = 12, kGoalX = 20;
constexpr int kGunX = 12, kGunY = 9;

void StepBack(int unit, int x, int y) {
  const int gx = std::clamp(x, 1, static_cast<int>(gMaxX) - 2);
  const int gy = std::clamp(y, 1, static_cast<int>(gMaxY) - 2);
  for (int i = 0; i < 4; ++i)
    if (!MoveUnitStep(gx, gy, unit, 1, 1, 1, 0)) break;
}

struct Crossing {
  bool spotted = false, decided = false, shot = false, shaken = false, destroyed = false,
       pulledBack = false;
  std::vector<std::string> lines;
};

class FrontCrossing : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    gRetreatUnitTo = StepBack;
    gScenario.visibility = 20;
    gScenario.homeEdge[0] = 0;
    gScenario.homeEdge[1] = 1;
  }
  void TearDown() override {
    gRetreatUnitTo = nullptr;
    BattleTest::TearDown();
  }

  Crossing Run(uint32_t seed) {
    battle.reset();
    SetUp();
    battle->Seed(seed);
    battle->AddWeapon("Dummy", 1);
    const int16_t gunWeapon = battle->AddWeapon("AT Gun", 6);
    WeaponSlot& w = battle->Weapon(gunWeapon);
    w.range = 60;
    w.warhead = 4;
    w.accuracy = 90;
    w.penetration[AMMO_AP] = 40;
    w.penetration[AMMO_HE] = 3;
    w.kill[AMMO_HE] = 5;
    w.kill[AMMO_AP] = 2;
    const int16_t gun = battle->AddUnit(1, kAtGunClass, kGunX, kGunY);
    battle->GiveWeapon(gun, 0, gunWeapon, 10, 30);
    UnitRecord& g = gUnit[gun];
    g.rateOfFire = 10;
    g.fireRangeLimit = 20;
    g.vision = 20;
    g.experience = 80;
    gLoc[gun].hidden = 1;
    gLoc[gun].facing = 3;

    const int16_t tank = battle->AddUnit(0, kClassTank, kStartX, kRoadY);
    UnitRecord& t = gUnit[tank];
    for (int loc = 0; loc < 9; ++loc) t.armour[loc][AMMO_AP] = t.armour[loc][AMMO_HEAT] = 6;
    t.armour[0][AMMO_AP] = 10;
    t.armour[0][AMMO_HE] = 10;
    t.morale = 35;
    t.speed = 12;
    t.size = 6;

    Crossing c;
    for (int step = 0; step < 20; ++step) {
      const uint8_t moved = MoveUnitStep(kGoalX, kRoadY, tank, 1, 1, 0, 0);
      EXPECT_EQ(battle->InvariantReport(StatusCheck::kMayBeSetDirectly), "")
          << "seed " << seed << " step " << step;
      if (gLosList[gun][tank]) c.spotted = true;
      if (gUnit[gun].order == tank) c.decided = true;
      if (battle->MessagesContain("firing AT Gun")) c.shot = true;
      if (gUnit[tank].status >= STATUS_DESTROYED) {
        c.destroyed = true;
        break;
      }
      if (gUnit[tank].status >= STATUS_RETREATING) {
        c.shaken = true;
        break;
      }
      if (!moved) break;
    }
    c.lines = battle->Messages();
    if (c.shaken) {
      const int x = gLoc[tank].x;
      gSideBroken[0] = 1;  // a side at the end of its tether: nobody holds
      RetreatAndRout(0);
      gSideBroken[0] = 0;
      EXPECT_EQ(battle->InvariantReport(StatusCheck::kMayBeSetDirectly), "")
          << "seed " << seed << " after the retreat pass";
      c.pulledBack = gLoc[tank].x < x;
      c.lines = battle->Messages();
    }
    return c;
  }
};

TEST_F(FrontCrossing, MoveSpotDecideShootPullBack) {
  int spotted = 0, shot = 0, pulledBack = 0;
  Crossing example;
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    const Crossing c = Run(seed);
    // Nothing is fired that was not seen and decided on.
    if (c.shot) {
      EXPECT_TRUE(c.spotted) << "seed " << seed;
      EXPECT_TRUE(c.decided) << "seed " << seed;
    }
    spotted += c.spotted;
    shot += c.shot;
    if (c.pulledBack) {
      ++pulledBack;
      if (example.lines.empty()) example = c;
    }
  }
  EXPECT_GT(spotted, 30);
  EXPECT_GT(shot, 20);
  ASSERT_GT(pulledBack, 0);
  // The captured lines of one crossing, in the order they were printed: the
  // shot, its result, and the retreat.
  std::string all;
  for (const std::string& l : example.lines) all += l + "\n";
  SCOPED_TRACE(all);
  auto at = [&](const std::string& text) {
    for (size_t i = 0; i < example.lines.size(); ++i)
      if (example.lines[i].find(text) != std::string::npos) return static_cast<int>(i);
    return -1;
  };
  const int firing = at("firing AT Gun");
  const int chance = at("Hit Chance");
  const int retreating = at("RETREATING");
  EXPECT_GE(firing, 0);
  EXPECT_GT(chance, firing);
  EXPECT_GT(retreating, chance);
}

}  // namespace
}  // namespace battletest
