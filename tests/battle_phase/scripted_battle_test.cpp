// A whole battle, headless: ten turns of the scripted battle on the
// generated map with forces from the sample data, the invariants checked
// after every action, and the same seed giving the same battle.
#include "tests/support/scripted_battle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "world/map_objects.h"
#include "tests/support/battle_harness.h"
#include "tests/support/test_env.h"

namespace battletest {
namespace {

struct Outcome {
  std::vector<uint64_t> digests;  // after each turn
  int losses[2] = {0, 0};         // units destroyed or men lost, per side
  int destroyed[2] = {0, 0};      // units out of action, per side
  int smokeHexes = 0;
  int craters = 0;
  bool built = false;
};

Outcome PlayBattle(uint32_t seed) {
  Outcome out;
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(testenv::SampleDataDir());
  {
    BattleHarness battle(scriptedbattle::kWidth, scriptedbattle::kHeight, seed);
    gOobBufferNation = -1;
    gQuietEffects = 1;
    scriptedbattle::LayFixtureTerrain();
    out.built = scriptedbattle::BuildForces();
    if (out.built) {
      auto check = [&battle](const char* action) {
        EXPECT_EQ(battle.InvariantReport(StatusCheck::kMayBeSetDirectly), "")
            << "after " << action << " in turn " << int(gScenario.turn);
      };
      scriptedbattle::Deploy(check);
      for (int turn = 1; turn <= scriptedbattle::kTurns; ++turn) {
        scriptedbattle::PlayTurn(turn, check);
        out.digests.push_back(scriptedbattle::UnitDigest());
      }
      for (int u = 0; u < gUnitCount; ++u) {
        const UnitRecord& r = gUnit[u];
        if (!r.inUse) continue;
        if (r.status >= STATUS_DESTROYED || r.menLost > 0) ++out.losses[r.side & 1];
        if (r.status >= STATUS_ABANDONED) ++out.destroyed[r.side & 1];
      }
      for (int x = 0; x < gMaxX; ++x)
        for (int y = 0; y < gMaxY; ++y) out.smokeHexes += gBlock[x][y].smoke > 0;
      for (int n = LOC_MAP_OBJECTS; n < kMapObjectCount; ++n) out.craters += gLoc[n].x > 0;
    }
    gOobBufferNation = -1;
  }
  std::filesystem::current_path(previous);
  return out;
}

TEST(ScriptedBattleTest, TenTurnsLeaveLossesSmokeAndCratersAndReplayTheSame) {
  const Outcome first = PlayBattle(2);
  ASSERT_TRUE(first.built) << "the sample order-of-battle files hold the forces";
  ASSERT_EQ(first.digests.size(), static_cast<size_t>(scriptedbattle::kTurns));
  EXPECT_GT(first.losses[0], 0);
  EXPECT_GT(first.losses[1], 0);
  EXPECT_GT(first.destroyed[0] + first.destroyed[1], 0);
  EXPECT_GT(first.smokeHexes, 0);
  EXPECT_GT(first.craters, 0);

  const Outcome again = PlayBattle(2);
  EXPECT_EQ(again.digests, first.digests);

  const Outcome other = PlayBattle(7);
  EXPECT_NE(other.digests.back(), first.digests.back());
}

}  // namespace
}  // namespace battletest
