// The whole battle with the computer on both sides, as the game sets it up:
// a generated map with its victory objectives, each side's force bought from
// its pick lists, the line-up at the home edges, obstacle lines and
// deployment, the opening fire plans, every turn of both sides to the
// battle's last, and the score. The same seed gives the same battle.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ai/computer_turn.h"
#include "ai/pick_lists.h"
#include "battle/end_of_phase.h"
#include "flow/battle_score.h"
#include "runtime/memory_pool.h"
#include "runtime/resources.h"
#include "tests/support/battle_harness.h"
#include "tests/support/generated_battle.h"
#include "tests/support/scripted_battle.h"
#include "tests/support/test_env.h"
#include "world/scenario.h"

namespace battletest {
namespace {

constexpr int kWidth = 60;
constexpr int kHeight = 40;
constexpr int kLength = 12;
constexpr uint16_t kPoints = 1500;
constexpr int kPoolBytes = 8000000;

struct Outcome {
  bool played = false;
  int bought[2] = {0, 0};
  int deployed[2] = {0, 0};  // units standing on the map after deployment
  std::vector<uint64_t> digests;
  uint32_t score[2] = {0, 0};
  uint32_t objectivePoints[2] = {0, 0};  // value of the objectives each side holds at the end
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
    const generatedbattle::StepCheck check = [&battle](const char* step) {
      EXPECT_EQ(battle.InvariantReport(StatusCheck::kMayBeSetDirectly), "")
          << "after " << step << " in turn " << int(gScenario.turn);
    };
    gOobBufferNation = -1;
    gQuietEffects = 1;
    ForgetPickListReports();
    generatedbattle::Spec spec;
    spec.seed = seed;
    spec.width = kWidth;
    spec.height = kHeight;
    spec.year = scriptedbattle::kYear;
    spec.mission[0] = 0;  // side 0 attacks
    spec.mission[1] = 3;  // side 1 defends
    spec.length = kLength;
    spec.points[0] = spec.points[1] = kPoints;
    generatedbattle::SetUp(spec, [&](const char* step) {
      check(step);
      if (std::string(step) == "the purchases")
        for (int side = 0; side < 2; ++side) out.bought[side] = RecountUnits(side);
      if (std::string(step) == "the deployment")
        for (int side = 0; side < 2; ++side) out.deployed[side] = UnitsOnMap(side);
    });
    // Every turn of the battle's length, whatever the end-of-battle test
    // would say: the digests of two runs are compared turn by turn.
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
    for (int side = 0; side < 2; ++side) out.score[side] = gScenario.score[side];
    for (int o = 0; o < kObjectiveCount; ++o)
      if (gScenario.objectiveOwner[o] < 2) out.objectivePoints[gScenario.objectiveOwner[o]] += gScenario.objectiveValue[o];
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
  // A side scores the objectives it holds and what it took from the enemy.
  EXPECT_GT(first.objectivePoints[0] + first.objectivePoints[1], 0u) << "the objectives are worth points";
  for (int side = 0; side < 2; ++side) {
    EXPECT_GE(first.score[side], first.objectivePoints[side]) << "side " << side;
  }
  EXPECT_GT(first.score[0] - first.objectivePoints[0] + first.score[1] - first.objectivePoints[1], 0u)
      << "losses count for the other side";

  const Outcome again = PlayWholeBattle(21);
  EXPECT_EQ(again.digests, first.digests);
  EXPECT_EQ(again.score[0], first.score[0]);
  EXPECT_EQ(again.score[1], first.score[1]);
}

}  // namespace
}  // namespace battletest
