// The approach of the computer's aircraft to their targets, their bomb
// loads, and the blast circle the loss rules draw.
#include "ai/air_approach.h"

#include <gtest/gtest.h>

#include "ai/fire_classes.h"
#include "battle/destruction.h"
#include "tests/ai_fire/fire_fixture.h"
#include "ui/panes.h"
#include "world/random.h"

namespace firetest {
namespace {

using battletest::ByValue;

constexpr uint8_t kFighterBomber = 44;
constexpr uint8_t kRifles = 1;

class AirTest : public FireTest {
 protected:
  int16_t Aircraft(int side, int tx, int ty) {
    const int16_t a = battle->AddUnit(side, kFighterBomber, -1, -1);
    gUnit[a].targetX = static_cast<uint8_t>(tx);
    gUnit[a].targetY = static_cast<uint8_t>(ty);
    return a;
  }
};

TEST_F(AirTest, WithoutABestApproachByHomeEdgeAndRow) {
  struct Case {
    int side, row;
    int entryA, exitA, entryB, exitB;  // the two draws
  } cases[] = {
      {0, 20, 2, 4, 4, 2}, {0, 10, 3, 5, 3, 5}, {0, 12, 3, 1, 3, 1}, {0, 30, 3, 1, 3, 1},
      {1, 20, 1, 5, 5, 1}, {1, 10, 0, 4, 0, 4}, {1, 12, 0, 2, 0, 2},
  };
  for (const Case& c : cases) {
    SetUp();
    const int16_t a = Aircraft(c.side, 30, c.row);
    bool sawA = false, sawB = false;
    for (uint32_t seed = 1; seed <= 16; ++seed) {
      battle->Seed(seed);
      SetAirEntryExit(a);  // the rules' hook
      const int entry = gUnit[a].airEntry, exit = gUnit[a].airExit;
      sawA |= entry == c.entryA && exit == c.exitA;
      sawB |= entry == c.entryB && exit == c.exitB;
      EXPECT_TRUE((entry == c.entryA && exit == c.exitA) || (entry == c.entryB && exit == c.exitB))
          << "side " << c.side << " row " << c.row;
    }
    EXPECT_TRUE(sawA && sawB) << "side " << c.side << " row " << c.row;
  }
}

TEST_F(AirTest, BestApproachOverTheEnemy) {
  // Enemies west of the target: a west-edge aircraft comes in from the
  // west (3) and leaves east (0); friends there turn it away.
  const int16_t a = Aircraft(0, 30, 20);
  for (int i = 1; i <= 3; ++i) battle->AddUnit(1, kRifles, 30 - i, 20);
  EXPECT_EQ(BestAirApproach(a), 3);
  SetAirEntryExit(a);
  EXPECT_EQ(ByValue(gUnit[a].airEntry), 3);
  EXPECT_EQ(ByValue(gUnit[a].airExit), 0);

  SetUp();
  const int16_t b = Aircraft(0, 30, 20);
  for (int i = 1; i <= 3; ++i) battle->AddUnit(0, kRifles, 30 - i, 20);
  EXPECT_EQ(BestAirApproach(b), -1);

  // The run out past the target counts as far as the bomb load reaches.
  SetUp();
  const int16_t c = Aircraft(0, 30, 20);
  battle->AddUnit(1, kRifles, 34, 20);  // 4 east: on the way out of a west approach
  EXPECT_EQ(BestAirApproach(c), -1);
  const int16_t bombs = battle->AddWeapon("Bombs", 14);
  battle->GiveWeapon(c, 0, bombs, 2);  // load 4: the run reaches 5 hexes
  EXPECT_EQ(BombLoad(c), 4);
  EXPECT_EQ(BestAirApproach(c), 3);
  // Not an aircraft: nothing set.
  const int16_t r = battle->AddUnit(0, kRifles, 10, 10);
  gUnit[r].airEntry = 9;
  SetAirEntryExit(r);
  EXPECT_EQ(ByValue(gUnit[r].airEntry), 9);
}

TEST_F(AirTest, BombLoadByWeapon) {
  const int16_t a = battle->AddUnit(0, kFighterBomber, -1, -1);
  const int16_t cluster = battle->AddWeapon("Cluster", 15);
  const int16_t rockets = battle->AddWeapon("Rockets", 8);
  battle->Weapon(rockets).range = 1;
  const int16_t cannon = battle->AddWeapon("Cannon", 8);
  battle->Weapon(cannon).range = 5;
  battle->GiveWeapon(a, 0, cluster, 3);
  battle->GiveWeapon(a, 1, rockets, 4);
  battle->GiveWeapon(a, 2, cannon, 50);
  EXPECT_EQ(BombLoad(a), 2 * 3 + 4);
  EXPECT_EQ(HasClusterMinelets(a), 1);
  gUnit[a].weaponSlot[3] = 30000;  // a broken record: no weapon, no load
  EXPECT_EQ(BombLoad(a), 10);
}

TEST_F(AirTest, BlastCircleDrawsOnlyWhileTheBlastCodeAsks) {
  ASSERT_NE(gPane[0], nullptr);
  auto count = [] {
    int lit = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 300; ++x) lit += VfxReadPixel(gPane[0], x, y) == 9;
    return lit;
  };
  VfxWipePane(gPane[0], 0);
  gBlastCircleOn = 0;
  DrawBlastCircle(5, 5, 2, 9);
  EXPECT_EQ(count(), 0);
  gBlastCircleOn = 1;
  DrawBlastCircle(5, 5, 2, 9);
  EXPECT_GT(count(), 0);
  VfxWipePane(gPane[0], 0);
  DrawBlastCircle(5, 5, -4, 9);  // counts as radius 0: a small circle
  EXPECT_GT(count(), 0);
  gBlastCircleOn = 0;
}

}  // namespace
}  // namespace firetest
