// The whole battle with the computer on both sides, as the game sets it up:
// a generated map, each side's force bought from its pick lists, the line-up
// at the home edges, victory objectives, obstacle lines and deployment, the
// opening fire plans, every turn of both sides to the battle's last, and the
// score. The same seed gives the same battle.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "ai/computer_deploy.h"
#include "ai/computer_purchase.h"
#include "ai/computer_turn.h"
#include "ai/goal_hexes.h"
#include "ai/objectives.h"
#include "ai/obstacle_lines.h"
#include "ai/opening_fire.h"
#include "ai/pick_lists.h"
#include "battle/end_of_phase.h"
#include "flow/battle_score.h"
#include "mapgen/generator.h"
#include "mapgen/generator_vars.h"
#include "mapgen/locations.h"
#include "runtime/memory_pool.h"
#include "runtime/resources.h"
#include "screens/line_up.h"
#include "tests/support/battle_harness.h"
#include "tests/support/scripted_battle.h"
#include "tests/support/test_env.h"
#include "world/hex_occupancy.h"
#include "world/random.h"
#include "world/scenario.h"

namespace battletest {
namespace {

constexpr int kWidth = 60;
constexpr int kHeight = 40;
constexpr int kLength = 12;
constexpr uint16_t kPoints = 1500;
constexpr uint8_t kNations[2] = {12, 11};
constexpr int kPoolBytes = 8000000;

struct Outcome {
  bool played = false;
  int bought[2] = {0, 0};
  int deployed[2] = {0, 0};  // units standing on the map after deployment
  std::vector<uint64_t> digests;
  int16_t result[2] = {0, 0};
  uint32_t score[2] = {0, 0};
};

int UnitsOnMap(int side) {
  int n = 0;
  for (int u = 0; u < gUnitCount; ++u)
    if (gUnit[u].inUse && gUnit[u].side == side && !gUnit[u].offMap && gLoc[u].x > 0) ++n;
  return n;
}

Outcome PlayWholeBattle(uint32_t seed) {
  Outcome out;
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(testenv::SampleDataDir());
  // The screens the computer's turn loads its shapes into live in the pool;
  // the turns are not recorded here (the battle test of the computer's turn
  // compares recordings).
  const bool ownPool = PoolCreate(kPoolBytes);
  const uint8_t recorder = gRecorderAvailable;
  gRecorderAvailable = 0;
  {
    BattleHarness battle(kWidth, kHeight, seed);
    auto check = [&battle](const char* step) {
      EXPECT_EQ(battle.InvariantReport(StatusCheck::kMayBeSetDirectly), "")
          << "after " << step << " in turn " << int(gScenario.turn);
    };
    gOobBufferNation = -1;
    gQuietEffects = 1;
    ForgetPickListReports();
    gScenario.nation[0] = kNations[0];
    gScenario.nation[1] = kNations[1];
    gScenario.year = scriptedbattle::kYear;
    gScenario.visibility = 30;
    gScenario.mission[0] = 0;  // side 0 attacks
    gScenario.mission[1] = 3;  // side 1 defends
    gScenario.gameLength = kLength;
    gScenario.turn = 0;
    gGameMode = 3;
    scriptedbattle::GenerateFarmlandMap(kWidth, kHeight, seed);
    ResetFocusHexes();

    for (int side = 0; side < 2; ++side) {
      gAirControl[side] = 2;
      gAllowed = kPoints;
      gSpent = 0;
      gMineBuy = 0;
      ComputerPurchase(static_cast<int16_t>(side), static_cast<int16_t>(kNations[side]));
      gMineBuy2[side] = gMineBuy;
      out.bought[side] = RecountUnits(side);
    }
    AssignHomeEdges();
    LineUpSides(-1);
    RebuildHexUnitCount(-1);
    PlaceVictoryObjectives();
    DeployComputerSide(1);
    gCurrentSide = 0;
    LayObstacleLines();
    DeployComputerSide(0);
    check("the set-up");
    for (int side = 0; side < 2; ++side) out.deployed[side] = UnitsOnMap(side);

    PlanOpeningFireMissions(0);
    PlanOpeningFireMissions(1);
    for (int turn = 1; turn <= kLength; ++turn) {
      gScenario.turn = static_cast<uint8_t>(turn);
      for (int side = 0; side < 2; ++side) {
        ComputerTurn(side);
        check("the computer turn");
        EndOfPhase(side);
        check("the end of the phase");
      }
      out.digests.push_back(scriptedbattle::UnitDigest());
    }
    gScenario.turn = 99;
    out.played = TallyBattleScore();
    out.result[0] = gScenario.result[0];
    out.result[1] = gScenario.result[1];
    out.score[0] = gScenario.score[0];
    out.score[1] = gScenario.score[1];
    gOobBufferNation = -1;
  }
  gRecorderAvailable = recorder;
  if (ownPool) PoolDestroy();
  std::filesystem::current_path(previous);
  return out;
}

TEST(EndToEndTest, ComputerSetsUpFightsAndScoresAWholeBattleTheSameWayTwice) {
  const Outcome first = PlayWholeBattle(21);
  for (int side = 0; side < 2; ++side) {
    EXPECT_GT(first.bought[side], 5) << "side " << side << " buys a force";
    EXPECT_GT(first.deployed[side], 0) << "side " << side << " deploys on the map";
  }
  ASSERT_EQ(first.digests.size(), static_cast<size_t>(kLength));
  EXPECT_TRUE(first.played) << "the battle is scored";
  EXPECT_EQ(first.result[0], -first.result[1]) << "one side's result is the other's loss";
  EXPECT_GE(first.result[0], RESULT_DECISIVE_DEFEAT);
  EXPECT_LE(first.result[0], RESULT_DECISIVE_VICTORY);

  const Outcome again = PlayWholeBattle(21);
  EXPECT_EQ(again.digests, first.digests);
  EXPECT_EQ(again.score[0], first.score[0]);
  EXPECT_EQ(again.score[1], first.score[1]);
}

}  // namespace
}  // namespace battletest
