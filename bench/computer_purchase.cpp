// The computer's force purchase for both sides, each allowed 65000 points:
// at the order of battle's prices that is some 500 units a side, so the
// unit cap and the 600-pass limit are what end it. The order-of-battle
// file is full (999 unit types over 40 classes, 999 formations, a third of
// them companies) and the pick list is the defaults, which name formation
// types all through the file. The purchase is one part of the computer's
// set-up, whose whole target is 2 s; its limit here is a quarter of that.
// The reference is 1200 plain scans of the file's unit columns, the least
// the expansions of 1200 purchase passes would read.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "ai/computer_deploy.h"
#include "ai/computer_purchase.h"
#include "ai/goal_hexes.h"
#include "ai/objectives.h"
#include "ai/obstacle_lines.h"
#include "bench/bench_oob.h"
#include "bench/recording_reporter.h"
#include "formats/oob.h"
#include "screens/line_up.h"
#include "world/hex_occupancy.h"
#include "world/map_objects.h"
#include "world/battle_state.h"
#include "world/map_data.h"
#include "world/preferences.h"
#include "world/purchase.h"
#include "world/random.h"
#include "world/scenario.h"
#include "world/units.h"

namespace {

constexpr double kLimitSeconds = 0.5;
constexpr int kNations[2] = {7, 8};
constexpr int kReferenceScans = 1200;

std::filesystem::path gFolder;

void Prepare() {
  gFolder = std::filesystem::temp_directory_path() / "hexmarch_bench_computer_purchase";
  std::filesystem::create_directories(gFolder / "game data" / "oobs");
  for (int nation : kNations) {
    std::string error;
    const auto path = gFolder / "game data" / "oobs" / OobFileName(nation);
    const auto file = benchoob::FullOobFile(nation, "Computer purchase benchmark", 160, true);
    if (!WriteOobFile(path.string(), *file, &error)) std::fprintf(stderr, "%s\n", error.c_str());
  }
  std::filesystem::current_path(gFolder);
  std::memset(&gScenario, 0, sizeof gScenario);
  gScenario.nation[0] = static_cast<uint8_t>(kNations[0]);
  gScenario.nation[1] = static_cast<uint8_t>(kNations[1]);
  gScenario.month = 6;
  gScenario.year = 85;
  gScenario.mission[0] = 0;
  gScenario.mission[1] = 3;
  gScenario.visibility = 30;
  gMaxX = 100;
  gMaxY = 100;
  gPref[PREF_COUNTRY_EXP] = 1;
  gOobBufferNation = -1;
  RandomSeed(7);
}

void ClearForces() {
  benchoob::ClearPurchasedForces();
}

void BM_UnitColumnScanReference(benchmark::State& state) {
  Prepare();
  const uint8_t* image = LoadOobFile(kNations[0]);
  for (auto _ : state) benchmark::DoNotOptimize(benchoob::ScanUnitColumns(image, kReferenceScans));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UnitColumnScanReference)->Unit(benchmark::kMillisecond);

void BM_ComputerPurchaseBothSides(benchmark::State& state) {
  Prepare();
  long units = 0;
  for (auto _ : state) {
    ClearForces();
    for (int side = 0; side < 2; ++side) {
      gAllowed = 65000;
      gSpent = 0;
      gMineBuy = 0;
      gAirControl[side] = 3;
      ComputerPurchase(static_cast<int16_t>(side), static_cast<int16_t>(kNations[side]));
    }
    units += RecountUnits(0) + RecountUnits(1);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["units_per_side"] = static_cast<double>(units) / 2.0 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ComputerPurchaseBothSides)->Unit(benchmark::kMillisecond);

// The computer's whole set-up of a battle on a 160 x 200 map of woods,
// houses and a stream: both sides' purchases, their line-up at the home
// edges, the victory objectives, the defender's deployment with its
// obstacle lines, then the attacker's. Limit: 2 s.
void BM_WholeComputerSetUp(benchmark::State& state) {
  Prepare();
  gMaxX = 160;
  gMaxY = 200;
  for (int x = 1; x < gMaxX - 1; ++x)
    for (int y = 1; y < gMaxY - 1; ++y) {
      const int r = (x * 7 + y * 13) % 12;
      gBlock[x][y].flags = r == 0 ? uint32_t{HEX_TREES} : r == 1 ? uint32_t{HEX_STONE_BUILDING} : 0u;
      if (x == 70) gBlock[x][y].flags |= HEX_STREAM;
      gTerrain[x][y] = 1 * 250 + 31;
    }
  gScenario.gameLength = 30;
  gScenario.homeEdge[0] = 0;
  gScenario.homeEdge[1] = 1;
  gGameMode = 3;
  long units = 0;
  for (auto _ : state) {
    ClearForces();
    ClearMapObjects();
    std::memset(gMine, 0, sizeof gMine);
    std::memset(gWire, 0, sizeof gWire);
    std::memset(gDragon, 0, sizeof gDragon);
    ResetFocusHexes();
    for (int side = 0; side < 2; ++side) {
      gAllowed = 65000;
      gSpent = 0;
      gMineBuy = 0;
      gAirControl[side] = 3;
      ComputerPurchase(static_cast<int16_t>(side), static_cast<int16_t>(kNations[side]));
      gMineBuy2[side] = gMineBuy;
    }
    LineUpSides(-1);
    RebuildHexUnitCount(-1);
    PlaceVictoryObjectives();
    DeployComputerSide(1);
    gCurrentSide = 0;
    LayObstacleLines();
    DeployComputerSide(0);
    units += RecountUnits(0) + RecountUnits(1);
  }
  state.counters["units_per_side"] = static_cast<double>(units) / 2.0 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WholeComputerSetUp)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double reference = reporter.Rate("BM_UnitColumnScanReference");
  const double buying = reporter.Rate("BM_ComputerPurchaseBothSides");
  if (reference > 0 && buying > 0) {
    const double seconds = 1.0 / buying;
    std::printf("computer purchase, both sides: %.1f ms (limit %.0f ms: %s); reference scan %.1f ms, ratio %.1f\n",
                seconds * 1000, kLimitSeconds * 1000, seconds <= kLimitSeconds ? "within" : "OVER",
                1000.0 / reference, reference / buying);
  }
  const double setUp = reporter.Time("BM_WholeComputerSetUp/iterations:3");
  if (setUp > 0) {
    std::printf("the computer's whole set-up of both sides (purchase, line-up, objectives, obstacles, "
                "deployment) on 160 x 200: %.1f ms against a limit of 2000 ms: %s\n",
                setUp, setUp <= 2000.0 ? "within" : "OVER");
  }
  std::filesystem::current_path(std::filesystem::temp_directory_path());
  std::filesystem::remove_all(gFolder);
  benchmark::Shutdown();
  return 0;
}
