// A generated battle the computer fights against itself, set up the way a
// new battle of the game is: a generated farmland map with its victory
// objectives, home edges and air control, each side's force bought from its
// pick lists with the game's own allowance (or fixed points), the line-up,
// the computer's deployment of both sides and their digging in, and what
// happens before the first turn (aircraft off the map, the opening fire
// plans, spotting runs, the end-of-phase pass of both sides). Then the turns
// are played as the battle loop plays them: each side's computer turn, the
// end-of-battle test and its end-of-phase pass.
//
// Header-only so that the tests, the benchmarks and the self-play program
// share one set-up. The caller clears the tables and the battle state (the
// battle harness, or battletest::QuietEmptyBattle) and makes the current
// folder one that holds "game data".
#pragma once

#include <cstdint>
#include <functional>

#include "ai/computer_deploy.h"
#include "ai/computer_turn.h"
#include "ai/goal_hexes.h"
#include "ai/objectives.h"
#include "battle/end_of_phase.h"
#include "flow/battle_flow.h"
#include "screens/line_up.h"
#include "tests/support/scripted_battle.h"
#include "world/hex_occupancy.h"
#include "world/preferences.h"
#include "world/random.h"
#include "world/scenario.h"
#include "world/units.h"

namespace generatedbattle {

struct Spec {
  uint32_t seed = 1;
  int width = 60;
  int height = 40;
  uint8_t nation[2] = {12, 11};
  uint8_t year = 70;
  uint8_t mission[2] = {0, 3};  // 0 Assault, 1 Advance, 2 Delay, 3 Defend
  uint8_t visibility = 30;
  int length = 0;               // 0: drawn as a new battle draws it
  uint16_t points[2] = {0, 0};  // 0: the game's own allowance of the side
};

// Called after each step with a short name of the step.
using StepCheck = std::function<void(const char* step)>;

inline void NoCheck(const char*) {}

// Everything up to the first turn; gScenario.turn is 1 afterwards.
inline void SetUp(const Spec& s, const StepCheck& check = NoCheck) {
  gGameMode = 3;
  gCamp = 0;
  gScenario.scenarioBattle = 0;
  gScenario.nation[0] = s.nation[0];
  gScenario.nation[1] = s.nation[1];
  gScenario.mission[0] = s.mission[0];
  gScenario.mission[1] = s.mission[1];
  gScenario.turn = 0;
  const int16_t keptPoints[2] = {gPref[PREF_POINT0], gPref[PREF_POINT1]};
  gPref[PREF_POINT0] = static_cast<int16_t>(s.points[0]);
  gPref[PREF_POINT1] = static_cast<int16_t>(s.points[1]);
  scriptedbattle::GenerateFarmlandMap(s.width, s.height, s.seed, s.year);
  gScenario.visibility = s.visibility;
  gScenario.gameLength = static_cast<uint8_t>(s.length > 0 ? s.length : 15 + RandomBelow(4) + RandomBelow(4));
  ResetFocusHexes();
  AssignHomeEdges();
  PlaceVictoryObjectives();
  gAllowed = 0;
  AllocateAirControl();
  check("the map");

  gSpent = 0;
  gAllowed = ComputerSide0Allowance(Side0Allowance());
  gMineBuy = 0;
  ComputerBuysForSide(0);
  gMineBuy2[0] = static_cast<int16_t>(gMineBuy);
  if (gSpent > gAllowed) gSpent = gAllowed;
  gAllowed = Side1Allowance(gSpent);
  gSpent = 0;
  gMineBuy = 0;
  ComputerBuysForSide(1);
  gMineBuy2[1] = static_cast<int16_t>(gMineBuy);
  gPref[PREF_POINT0] = keptPoints[0];
  gPref[PREF_POINT1] = keptPoints[1];
  check("the purchases");

  LineUpSides(-1);
  RebuildHexUnitCount(-1);
  DeployComputerSide(1);
  gCurrentSide = 0;
  DeployComputerSide(0);
  DigInAtStart(0);
  DigInAtStart(1);
  check("the deployment");

  BeforeFirstTurn();
  check("the opening");
}

// One side's phase of the current turn: its computer turn and, while the
// battle goes on, its end-of-phase pass. False when the battle is over.
inline bool PlayPhase(int side, const StepCheck& check = NoCheck) {
  ComputerTurn(side);
  check("the computer turn");
  if (!BattleGoesOnMidTurn()) return false;
  EndOfPhase(side);
  check("the end of the phase");
  return true;
}

// One turn of both sides; false when the battle is over (gScenario.turn
// then holds the last turn played). The turn limit is tested once both
// sides have played the turn, with the counter on the next one.
inline bool PlayTurn(const StepCheck& check = NoCheck) {
  if (!PlayPhase(0, check) || !PlayPhase(1, check)) return false;
  if (gScenario.turn >= 98) return false;
  ++gScenario.turn;
  if (CheckBattleEnd()) return true;
  --gScenario.turn;
  return false;
}

// The units, where they stand, and the random generator's state: two runs
// with the same digest drew the same numbers in the same order.
inline uint64_t Digest() {
  uint64_t h = scriptedbattle::UnitDigest();
  const uint32_t random[2] = {gRandomState, gRandomHighWord};
  const uint8_t* b = reinterpret_cast<const uint8_t*>(random);
  for (size_t i = 0; i < sizeof random; ++i) {
    h ^= b[i];
    h *= 1099511628211ull;
  }
  return h;
}

}  // namespace generatedbattle
