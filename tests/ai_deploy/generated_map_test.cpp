// Both sides of the sample forces lined up and deployed by the computer on a
// generated 60 x 40 map: everyone stands on the map behind its side's line,
// the rules' invariants hold, and the same seed sets up the same way.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ai/computer_deploy.h"
#include "ai/opening_fire.h"
#include "mapgen/generator.h"
#include "mapgen/generator_vars.h"
#include "mapgen/locations.h"
#include "screens/line_up.h"
#include "tests/support/battle_harness.h"
#include "tests/support/scripted_battle.h"
#include "tests/support/test_env.h"
#include "world/map_objects.h"
#include "world/random.h"
#include "world/scenario.h"

namespace battletest {
namespace {

constexpr int kWidth = 60;
constexpr int kHeight = 40;

struct SetUpResult {
  bool built = false;
  uint64_t digest = 0;
};

SetUpResult LineUpAndDeploy(uint32_t seed) {
  SetUpResult result;
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(testenv::SampleDataDir());
  {
    BattleHarness battle(kWidth, kHeight, seed);
    gOobBufferNation = -1;
    gQuietEffects = 1;
    scriptedbattle::GenerateFarmlandMap(kWidth, kHeight, seed);
    RandomSeed(seed);
    result.built = scriptedbattle::BuildForces();
    if (result.built) {
      // Each side's scripted force is one formation holding everything; as a
      // battalion it is no armoured platoon for the computer to hold back.
      for (int f = 0; f < kMaxFormations; ++f)
        if (gForm[f].inUse) gForm[f].kind = 2;
      for (int i = 0; i < kObjectiveCount; ++i) {
        gScenario.objectiveX[i] = gScenario.objectiveY[i] = kObjectiveUnset;
        gScenario.objectiveOwner[i] = 2;
      }
      gScenario.objectiveX[0] = 45;
      gScenario.objectiveY[0] = 20;
      gScenario.turn = 0;
      gScenario.gameLength = 20;
      gGameMode = 3;
      AssignHomeEdges();  // Russia takes the east edge against the U.S. Army
      EXPECT_EQ(int{gScenario.homeEdge[0]}, 0);
      EXPECT_EQ(int{gScenario.homeEdge[1]}, 1);
      for (int u = 0; u < gUnitCount; ++u) RemoveObject(static_cast<int16_t>(u));
      LineUpSides(-1);
      for (int u = 0; u < gUnitCount; ++u) {
        if (!gUnit[u].inUse || gUnit[u].offMap || gUnit[u].offMapClass) continue;
        EXPECT_EQ(ByValue(gLoc[u].x), gUnit[u].side == 0 ? 1 : kWidth - 2) << "unit " << u;
      }
      DeployComputerSide(1);
      DeployComputerSide(0);
      EXPECT_EQ(battle.InvariantReport(StatusCheck::kMayBeSetDirectly), "");
      for (int side = 0; side < 2; ++side) {
        EXPECT_GE(ByValue(gDeployRowMin[side]), 1);
        EXPECT_LE(ByValue(gDeployRowMax[side]), kHeight - 1);
      }
      const int attackLine = kWidth / 2 - static_cast<int>(0.4 * (kWidth / 2));
      int standing[2] = {0, 0}, leftEdge[2] = {0, 0};
      for (int u = 0; u < gUnitCount; ++u) {
        const UnitRecord& r = gUnit[u];
        if (!r.inUse || r.carriedBy >= 0 || r.offMap || r.offMapClass) continue;
        const int x = gLoc[u].x, y = gLoc[u].y;
        EXPECT_FALSE(IsOffMap(x, y)) << "unit " << u << " at " << x << "," << y;
        ++standing[r.side & 1];
        if (x != (r.side == 0 ? 1 : kWidth - 2)) ++leftEdge[r.side & 1];
        if (r.side == 0)
          EXPECT_LT(x, attackLine) << "the attacker keeps behind its line: unit " << u;
        else
          EXPECT_GT(x, kWidth / 2) << "the defender keeps behind the middle: unit " << u;
      }
      for (int side = 0; side < 2; ++side)
        EXPECT_GT(2 * leftEdge[side], standing[side])
            << "most of side " << side << " left the edge";
      result.digest = scriptedbattle::UnitDigest();
    }
    gOobBufferNation = -1;
  }
  std::filesystem::current_path(previous);
  return result;
}

TEST(GeneratedMapDeployTest, BothSidesSetUpBehindTheirLinesAndTheSameSeedRepeats) {
  for (uint32_t seed : {3u, 11u}) {
    const SetUpResult first = LineUpAndDeploy(seed);
    ASSERT_TRUE(first.built) << "the sample order-of-battle files hold the forces";
    const SetUpResult again = LineUpAndDeploy(seed);
    EXPECT_EQ(again.digest, first.digest) << "seed " << seed;
  }
}

}  // namespace
}  // namespace battletest
