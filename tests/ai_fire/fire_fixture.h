// A battlefield for the computer's fire planners: a 60 x 40 map, side 0
// played by the computer (attacking from the west), side 1 by a person,
// every objective slot empty, and builders for guns, spotters and enemies.
#pragma once
#include <gtest/gtest.h>

#include <cstring>

#include "ai/air_approach.h"
#include "ai/opening_fire.h"
#include "battle/air_support.h"
#include "world/battle_state.h"
#include "world/scenario.h"
#include "world/units.h"
#include "tests/support/battle_harness.h"

namespace firetest {

constexpr int kWidth = 60;
constexpr int kHeight = 40;

class FireTest : public battletest::BattleTest {
 protected:
  void SetUp() override {
    battletest::BattleTest::SetUp();
    Prepare(kWidth, kHeight);
  }
  // The fixture's state on a map of the size (the harness reset in place).
  void Prepare(int width, int height) {
    battle->Reset(width, height);
    gGameMode = 0;
    gCurrentSide = 0;
    gScenario.turn = 5;
    gScenario.year = 80;
    gScenario.gameLength = 20;
    gScenario.mission[0] = 0;
    gScenario.mission[1] = 3;
    gScenario.homeEdge[0] = 0;
    gScenario.homeEdge[1] = 1;
    for (int o = 0; o < kObjectiveCount; ++o) {
      gScenario.objectiveX[o] = kObjectiveUnset;
      gScenario.objectiveY[o] = kObjectiveUnset;
      gScenario.objectiveValue[o] = 0;
      gScenario.objectiveOwner[o] = 2;
    }
    gBeach = 0;
    gDeployRowMin[0] = gDeployRowMin[1] = 0;
    gDeployRowMax[0] = gDeployRowMax[1] = 0;
    // The start-up hooks, which the harness leaves empty for the rules'
    // own tests.
    gSetAirEntryExit = ChooseAirEntryExit;
    formation_ = battle->AddFormation(0);
    gFormCon[formation_] = 1;
    weapon_ = -1;
  }
  void TearDown() override {
    gSetAirEntryExit = nullptr;
    battletest::BattleTest::TearDown();
  }

  // A gun weapon (range in hexes). Off-map guns count as 99 hexes from
  // everything, so theirs reach further.
  int16_t GunWeapon(int range = 150) {
    const int16_t w = battle->AddWeapon("Howitzer", 5);
    WeaponSlot& s = battle->Weapon(w);
    s.range = static_cast<uint8_t>(range);
    s.warhead = 6;
    s.accuracy = 50;
    s.kill[AMMO_HE] = 12;
    s.kill[AMMO_AP] = 12;
    s.penetration[AMMO_HE] = 4;
    return w;
  }
  // A gun of side 0 under the computer's control, in the fixture's
  // formation unless one is given; x < 0 puts it off the map.
  int16_t Gun(uint8_t cls, int x, int y, int range = 150, int16_t formation = -1) {
    const int16_t u =
        battle->AddUnit(0, cls, x, y, formation < 0 ? formation_ : formation);
    battle->GiveWeapon(u, 0, GunWeapon(range), 40);
    UnitRecord& r = gUnit[u];
    r.smokeAmmo = 20;
    r.rateOfFire = 4;
    r.experience = 70;
    if (x < 0) {
      r.offMap = 1;
      r.offMapClass = 1;
    }
    return u;
  }
  int16_t formation_ = -1;
  int16_t weapon_ = -1;
};

}  // namespace firetest
