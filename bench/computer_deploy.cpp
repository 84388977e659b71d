// The computer's whole set-up of a battle at full map size: victory
// objectives, then each side deployed (the defender laying its obstacle
// lines first), 500 units a side on a 160 x 200 map lined up at their home
// edges. Limit: 2 s for the whole set-up. Each run starts from the same
// line-up, so the figures compare like with like.
#include "ai/computer_deploy.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "ai/goal_hexes.h"
#include "ai/objectives.h"
#include "ai/obstacle_lines.h"
#include "bench/bench_forces.h"
#include "bench/recording_reporter.h"
#include "runtime/resources.h"
#include "save/save_blocks.h"
#include "tests/support/battle_state.h"
#include "ui/panes.h"
#include "world/battle_state.h"
#include "world/hex_occupancy.h"
#include "world/map_data.h"
#include "world/map_objects.h"
#include "world/random.h"
#include "world/scenario.h"
#include "world/units.h"

namespace {

constexpr int kMapWidth = 160;
constexpr int kMapHeight = 200;
constexpr int kPerSide = 500;
constexpr double kLimitMs = 2000.0;

struct Saved {
  bool ready = false;
  std::vector<UnitRecord> units;
  std::vector<MapObject> objects;
  std::vector<FormationRecord> formations;
};

Saved& Snapshot() {
  static Saved saved;
  return saved;
}

void ClearWorld() {
  battletest::QuietEmptyBattle(kMapWidth, kMapHeight);
  gRecorderAvailable = 0;
  gScenario.visibility = 30;
  gScenario.year = 80;
  gScenario.season = 1;
  gScenario.turn = 0;
  gScenario.gameLength = 30;
  gScenario.mission[0] = 0;
  gScenario.mission[1] = 3;
  gScenario.homeEdge[0] = 0;
  gScenario.homeEdge[1] = 1;
  gScenario.nation[0] = 12;
  gScenario.nation[1] = 11;
  gGameMode = 3;
  ResetFocusHexes();
}

// Woods, houses and a stream, then kPerSide units a side in formations of
// ten (an HQ and nine), mixed infantry, tanks, carriers, guns, mortars,
// machine guns and trucks, lined up in their edge columns.
void PrepareLineUp() {
  Saved& saved = Snapshot();
  if (saved.ready) return;
  ClearWorld();
  std::mt19937 rng(2020);
  for (int x = 1; x < kMapWidth - 1; ++x)
    for (int y = 1; y < kMapHeight - 1; ++y) {
      const uint32_t r = rng() % 12;
      gBlock[x][y].flags = r == 0   ? uint32_t{HEX_TREES}
                           : r == 1 ? uint32_t{HEX_STONE_BUILDING}
                                    : 0u;
      if (x == 70) gBlock[x][y].flags |= HEX_STREAM;
      gTerrain[x][y] = 1 * 250 + 31;
    }
  const uint8_t formationClasses[] = {1, 1, 1, 12, 12, 24, 9, 5, 4, 26, 55, 2};
  for (int side = 0; side < 2; ++side) {
    int16_t f = -1;
    uint8_t cls = 1;
    for (int i = 0; i < kPerSide; ++i) {
      // One class a formation.
      if (i % 10 == 0) cls = formationClasses[rng() % 12];
      const int16_t u = benchforces::FormationOfTenUnit(side, i, cls, &f);
      if (u < 0) break;  // the tables are full
      UnitRecord& r = gUnit[u];
      r.men = 8;
      r.speed = 12;
      r.experience = 60;
      r.motorised = cls == 12 || cls == 24 || cls == 26;
      r.moveClass = r.motorised ? 3 : 0;
      r.liftCapacity = cls == 24 || cls == 26 ? 20 : 0;
      PlaceObject(u, static_cast<int16_t>(side == 0 ? 1 : kMapWidth - 2),
                  static_cast<int16_t>(1 + i % (kMapHeight - 2)));
    }
  }
  RecountUnits(-1);
  saved.ready = true;
  saved.units.assign(gUnit, gUnit + kMaxUnits);
  saved.objects.assign(gLoc, gLoc + kMapObjectCount);
  saved.formations.assign(gForm, gForm + kMaxFormations);
}

void Restore() {
  const Saved& saved = Snapshot();
  std::memcpy(gUnit, saved.units.data(), sizeof gUnit);
  std::memcpy(gLoc, saved.objects.data(), sizeof gLoc);
  std::memcpy(gForm, saved.formations.data(), sizeof gForm);
  std::memset(gMine, 0, sizeof gMine);
  std::memset(gMineDetect, 0, sizeof gMineDetect);
  std::memset(gWire, 0, sizeof gWire);
  std::memset(gDragon, 0, sizeof gDragon);
  gMineBuy2[0] = 0;
  gMineBuy2[1] = 120;
  RebuildHexUnitCount(-1);
}

void BM_ComputerSetUp(benchmark::State& state) {
  PrepareLineUp();
  RandomSeed(7);
  for (auto _ : state) {
    state.PauseTiming();
    Restore();
    state.ResumeTiming();
    PlaceVictoryObjectives();
    // The defender deploys first and lays its obstacle lines inside; the
    // attacker has no points to spend, so its call lays nothing.
    DeployComputerSide(1);
    gCurrentSide = 0;
    LayObstacleLines();
    DeployComputerSide(0);
  }
}
BENCHMARK(BM_ComputerSetUp)->Unit(benchmark::kMillisecond)->Iterations(4);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double ms = reporter.Time("BM_ComputerSetUp/iterations:4");
  if (ms > 0)
    std::printf(
        "the computer's set-up of both sides, %d against %d units on 160 x 200: %.1f ms against a "
        "limit of %.0f ms: %s\n",
        kPerSide, kPerSide, ms, kLimitMs, ms <= kLimitMs ? "within" : "OVER");
  // What the last run left: a set-up that placed nobody would be fast too.
  int moved = 0;
  for (int u = 0; u < gUnitCount; ++u)
    if (gUnit[u].inUse && gLoc[u].x != 1 && gLoc[u].x != kMapWidth - 2) ++moved;
  if (ms > 0) std::printf("units that left their line-up column: %d of %d\n", moved, 2 * kPerSide);
  benchmark::Shutdown();
  return 0;
}
