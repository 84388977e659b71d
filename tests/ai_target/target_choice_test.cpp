// The computer's choice of target: which enemies count at all, the scores
// of the squad-flag rules, the vehicle bonuses against the plain hit chance,
// and the lowest unit number winning a tie.
#include <gtest/gtest.h>

#include "ai/target_choice.h"
#include "battle/hit_chance.h"
#include "tests/support/battle_harness.h"
#include "world/battle_state.h"

namespace {

using battletest::ByValue;
using battletest::FacingSidesTest;

constexpr int kRow = 10;
constexpr int kFirerX = 5;

class TargetChoiceTest : public FacingSidesTest {
 protected:
  // A side-0 firer of the class at (5, 10) and a seen side-1 enemy r hexes
  // east of it, squad flags as given.
  void Pair(uint8_t firerClass, uint8_t firerSquad, uint8_t enemyClass, uint8_t enemySquad, int r) {
    firer = battle->AddUnit(0, firerClass, kFirerX, kRow);
    enemy = battle->AddUnit(1, enemyClass, kFirerX + r, kRow);
    battle->Unit(firer).squadFlag = firerSquad;
    battle->Unit(enemy).squadFlag = enemySquad;
    Sees(firer, enemy);
  }
  static void Sees(int16_t a, int16_t b) { gLosList[a][b] = 1; }
  // A usable weapon of the class with good accuracy and long range.
  int16_t Weapon(uint8_t weaponClass) {
    const int16_t w = battle->AddWeapon("Gun", weaponClass);
    battle->Weapon(w).accuracy = 90;
    battle->Weapon(w).range = 40;
    battle->Weapon(w).size = 5;
    battle->Weapon(w).warhead = 10;
    return w;
  }
  void Arm(int16_t unit, int place, int16_t weapon) {
    battle->GiveWeapon(unit, place, weapon);
    battle->Unit(unit).weaponActive[place] = 1;
    battle->Unit(unit).weaponDisabled[place] = 0;
  }
  int16_t firer = -1;
  int16_t enemy = -1;
};

enum class Change {
  kNone, kAbandoned, kReinforcement, kOffMap, kUnseen, kSameSide, kRouted, kAtgm,
  kFirerReinforcement, kFirerOffMapClass, kFirerOffMap,
};

struct FootCase {
  const char* name;
  uint8_t firerClass, firerSquad, enemyClass, enemySquad;
  int range, pass;
  Change change;
  int16_t score;
};

// Scores that do not hang on a hit chance: the filters and the squad-flag
// rules between teams and squads on foot.
TEST_F(TargetChoiceTest, ScoresByCase) {
  const FootCase cases[] = {
      {"team at a squad 3 hexes off", 4, 0, 1, 1, 3, 5, Change::kNone, 77},
      {"team at a squad 9 hexes off", 4, 0, 1, 1, 9, 5, Change::kNone, 11},
      {"abandoned enemy", 4, 0, 1, 1, 3, 5, Change::kAbandoned, -1},
      {"enemy still to arrive", 4, 0, 1, 1, 3, 5, Change::kReinforcement, -1},
      {"enemy off the map", 4, 0, 1, 1, 3, 5, Change::kOffMap, -1},
      {"enemy not seen", 4, 0, 1, 1, 3, 5, Change::kUnseen, -1},
      {"firer still to arrive", 4, 0, 1, 1, 3, 5, Change::kFirerReinforcement, -1},
      {"firer of a class that stays off the map", 4, 0, 1, 1, 3, 5, Change::kFirerOffMapClass, -1},
      {"firer off the map", 4, 0, 1, 1, 3, 5, Change::kFirerOffMap, -1},
      {"friend", 4, 0, 1, 1, 3, 5, Change::kSameSide, -1},
      {"tank, infantry 6 off, pass 0", 12, 0, 1, 1, 6, 0, Change::kNone, -1},
      {"tank, infantry 5 off, pass 0", 12, 0, 1, 1, 5, 0, Change::kNone, 55},
      {"tank, infantry 6 off, pass 3", 12, 0, 1, 1, 6, 3, Change::kNone, 44},
      {"tank, missile team 6 off, pass 0", 12, 0, 1, 1, 6, 0, Change::kAtgm, 44},
      {"crew 3 off", 4, 0, 54, 1, 3, 5, Change::kNone, -1},
      {"crew 2 off", 4, 0, 54, 1, 2, 5, Change::kNone, 88},
      {"squad at a team 3 off", 1, 1, 4, 0, 3, 5, Change::kNone, 5},
      {"squad at a missile team 3 off", 1, 1, 4, 0, 3, 5, Change::kAtgm, 30},
      {"squad at a routed team", 1, 1, 4, 0, 3, 5, Change::kRouted, -1},
      {"unarmed truck 3 off, pass 7", 4, 0, 26, 1, 3, 7, Change::kNone, -1},
      {"unarmed truck 3 off, pass 8", 4, 0, 26, 1, 3, 8, Change::kNone, 0},
      {"unarmed truck 2 off, pass 0", 4, 0, 26, 1, 2, 0, Change::kNone, 0},
      {"unarmed ammo carrier 3 off, pass 5", 4, 0, 56, 1, 3, 5, Change::kNone, -1},
      {"unarmed ammo carrier 3 off, pass 8", 4, 0, 56, 1, 3, 8, Change::kNone, 0},
  };
  for (const FootCase& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    FacingSidesTest::SetUp();
    Pair(c.firerClass, c.firerSquad, c.enemyClass, c.enemySquad, c.range);
    UnitRecord& e = battle->Unit(enemy);
    switch (c.change) {
      case Change::kNone: break;
      case Change::kAbandoned: e.status = STATUS_ABANDONED; break;
      case Change::kReinforcement: e.reinforceTurn = 3; break;
      case Change::kOffMap: battle->TakeOffMap(enemy); break;
      case Change::kUnseen: gLosList[firer][enemy] = 0; break;
      case Change::kSameSide: e.side = 0; break;
      case Change::kRouted: e.status = STATUS_ROUTED; break;
      case Change::kAtgm: battle->GiveWeapon(enemy, 0, battle->AddWeapon("Missile", 13)); break;
      case Change::kFirerReinforcement: battle->Unit(firer).reinforceTurn = 3; break;
      case Change::kFirerOffMapClass: battle->Unit(firer).offMapClass = 1; break;
      case Change::kFirerOffMap: battle->TakeOffMap(firer); break;
    }
    const int16_t score = ChooseComputerTarget(firer, c.pass);
    EXPECT_EQ(score, c.score);
    EXPECT_EQ(ByValue(battle->Unit(firer).order), c.score < 0 ? int16_t{ORDER_NONE} : enemy);
    // A routed status is written directly, apart from the suppression.
    EXPECT_EQ(battle->InvariantReport(battletest::StatusCheck::kMayBeSetDirectly), "");
  }
}

TEST_F(TargetChoiceTest, CarriesAtgmByWeaponClass) {
  const struct {
    uint8_t weaponClass;
    uint8_t expected;
  } cases[] = {{13, 1}, {20, 1}, {21, 1}, {12, 0}, {1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.weaponClass));
    Fresh();
    const int16_t u = battle->AddUnit(0, 1, 5, 5);
    EXPECT_EQ(CarriesAtgm(u), 0);
    battle->GiveWeapon(u, 3, battle->AddWeapon("W", c.weaponClass));
    EXPECT_EQ(CarriesAtgm(u), c.expected);
  }
}

TEST_F(TargetChoiceTest, EqualScoresGoToTheLowerNumberAndHigherScoresWin) {
  firer = battle->AddUnit(0, 4, kFirerX, kRow);
  battle->Unit(firer).squadFlag = 0;
  int16_t enemies[3];
  // East and west along the row, so the distances are exact.
  const int offsets[3] = {3, -3, 2};
  for (int i = 0; i < 3; ++i) {
    enemies[i] = battle->AddUnit(1, 1, kFirerX + offsets[i], kRow);
    battle->Unit(enemies[i]).squadFlag = 1;
  }
  Sees(firer, enemies[0]);
  Sees(firer, enemies[1]);
  EXPECT_EQ(ChooseComputerTarget(firer, 5), 77);
  EXPECT_EQ(ByValue(battle->Unit(firer).order), enemies[0]);
  Sees(firer, enemies[2]);
  EXPECT_EQ(ChooseComputerTarget(firer, 5), 88);
  EXPECT_EQ(ByValue(battle->Unit(firer).order), enemies[2]);
}

enum class VehicleChange { kNone, kAtgm, kAmmoCarrier, kRetreatingEarly, kRetreatingLate, kPassenger };

// Against a soft vehicle the score starts from the hit chance; the bonuses
// and the cap of a fleeing carrier are checked against that plain score.
TEST_F(TargetChoiceTest, VehicleBonusesOnTheHitChance) {
  gHitEstimate = 1;
  auto score = [&](VehicleChange change, int pass) {
    Fresh();
    FacingSidesTest::SetUp();
    gHitEstimate = 1;
    const uint8_t enemyClass = change == VehicleChange::kAmmoCarrier ? 56 : 26;
    Pair(1, 1, enemyClass, 1, 3);
    Arm(firer, 0, Weapon(4));
    // Armed, so the rules for bare transports leave it alone.
    battle->GiveWeapon(enemy, 0, battle->AddWeapon("Gun", change == VehicleChange::kAtgm ? 13 : 4));
    if (change == VehicleChange::kRetreatingEarly || change == VehicleChange::kRetreatingLate)
      battle->Unit(enemy).status = STATUS_RETREATING;
    if (change == VehicleChange::kPassenger) battle->Board(enemy, battle->AddUnit(1, 1, 20, 20));
    return ChooseComputerTarget(firer, pass);
  };
  const int plain = score(VehicleChange::kNone, 5);
  ASSERT_GT(plain, 40) << "the fixture needs a hit chance above the cap of a fleeing carrier";
  EXPECT_EQ(score(VehicleChange::kAtgm, 5), plain + 100);
  EXPECT_EQ(score(VehicleChange::kAmmoCarrier, 5), plain + 50);
  EXPECT_EQ(score(VehicleChange::kPassenger, 5), plain + 15);
  EXPECT_EQ(score(VehicleChange::kRetreatingLate, 5), plain);
  EXPECT_EQ(score(VehicleChange::kRetreatingEarly, 0), std::min(plain, 40));
  gHitEstimate = 0;
}

}  // namespace
