// Spotting at full size: 500 units a side on a 160 x 200 map of gentle
// ground with scattered woods. One spotting pass refreshes what every unit
// sees (the end-of-phase work), at visibility 30 and 60; one movement step
// moves a unit a hex and refreshes who sees it and what it sees; LosRange
// runs for random pairs of units. Targets: a pass in 50 ms, a step in 1 ms,
// two million LosRange calls a second.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "world/hex_occupancy.h"
#include "world/class_tables.h"
#include "battle/line_of_sight.h"
#include "battle/move_step.h"
#include "bench/recording_reporter.h"
#include "world/map_objects.h"
#include "world/preferences.h"
#include "world/scenario.h"
#include "world/units.h"
#include "world/map_data.h"

namespace {

constexpr int kPerSide = 500;
constexpr double kPassLimitMs = 50.0;
constexpr double kStepLimitMs = 1.0;
constexpr double kLosRateTarget = 2e6;
constexpr int kMover = 0;

int16_t NoReaction(int16_t, int16_t) { return 0; }

void PrepareBattle(int visibility) {
  gMaxX = kMapColumns;
  gMaxY = kMapRows;
  std::mt19937 rng(777);
  for (int x = 0; x < kMapColumns; ++x) {
    for (int y = 0; y < kMapRows; ++y) {
      HexRecord& h = gBlock[x][y];
      std::memset(&h, 0, sizeof h);
      h.height = static_cast<int16_t>(rng() % 3);
      if (rng() % 10 == 0) {
        h.flags = HEX_TREES;
        h.obstacle = 8;
        h.sightCost = 10;
      }
      gTerrain[x][y] = 281;
      gRoad[x][y] = -1;
    }
  }
  std::memset(gUnit, 0, sizeof gUnit);
  ClearMapObjects();
  std::memset(gLosList, 0, sizeof gLosList);
  for (const PrefKey& k : kPrefKeys) gPref[k.index] = k.defaultValue;
  gPref[PREF_ANIMATION] = 0;
  gPref[PREF_BREAK] = 0;
  std::memset(&gScenario, 0, sizeof gScenario);
  gScenario.visibility = static_cast<uint8_t>(visibility);
  gScenario.turn = 1;
  gScenario.groundType = 2;
  gScenario.month = 6;
  gGameMode = 2;
  gReactionFire = NoReaction;

  // Side 0 in the western half, side 1 in the eastern, facing each other;
  // one in four a tank.
  std::uniform_int_distribution<int> row(2, kMapRows - 3);
  std::uniform_int_distribution<int> west(2, kMapColumns / 2 - 1), east(kMapColumns / 2, kMapColumns - 3);
  for (int u = 0; u < 2 * kPerSide; ++u) {
    const int side = u < kPerSide ? 0 : 1;
    UnitRecord& r = gUnit[u];
    r.inUse = 1;
    r.side = static_cast<uint8_t>(side);
    r.unitClass = u % 4 == 0 ? 12 : 1;
    r.moveClass = gClassMoveKind[r.unitClass];
    r.motorised = r.moveClass ? 1 : 0;
    r.men = 5;
    r.speed = 200;
    r.experience = 60;
    r.morale = 60;
    r.size = 3;
    r.vision = u % 8 == 0 ? 40 : 0;
    r.carriedBy = -1;
    r.passenger = -1;
    r.order = ORDER_NONE;
    r.lastMoveDir = 9;
    r.hullBearing = side == 0 ? 0 : 180;
    r.turretBearing = r.hullBearing;
    MapObject& o = gLoc[u];
    o.side = static_cast<int16_t>(side);
    o.hidden = 1;
    o.icon = -1;
    o.turretIcon = -1;
    o.x = static_cast<int16_t>(side == 0 ? west(rng) : east(rng));
    o.y = static_cast<int16_t>(row(rng));
  }
  gUnitCount = 2 * kPerSide;
  // The mover on open ground in the middle of its side's half.
  gLoc[kMover].x = 60;
  gLoc[kMover].y = 100;
  for (int dx = -1; dx <= 1; ++dx) std::memset(&gBlock[60 + dx][100], 0, sizeof(HexRecord));
  RebuildHexUnitCount(0);
}

void HideAll() {
  for (int u = 0; u < gUnitCount; ++u) gLoc[u].hidden = 1;
}

void BM_SpottingPass(benchmark::State& state) {
  PrepareBattle(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    HideAll();
    state.ResumeTiming();
    for (int u = 0; u < gUnitCount; ++u) UpdateSpotting(u, SPOT_REFRESH);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SpottingPass)->Arg(30)->Arg(60)->Unit(benchmark::kMillisecond);

void BM_MoveStep(benchmark::State& state) {
  PrepareBattle(static_cast<int>(state.range(0)));
  UnitRecord& u = gUnit[kMover];
  bool east = true;
  for (auto _ : state) {
    // Back and forth between two open hexes, a fresh turn each time.
    u.movesUsed = 0;
    u.hexesMoved = 0;
    u.lastMoveDir = 9;
    const int x = gLoc[kMover].x;
    benchmark::DoNotOptimize(MoveUnitStep(east ? x + 1 : x - 1, 100, kMover, 2, 1, 1, 0));
    east = !east;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MoveStep)->Arg(30)->Arg(60)->Unit(benchmark::kMicrosecond);

void BM_LosRange(benchmark::State& state) {
  PrepareBattle(static_cast<int>(state.range(0)));
  std::mt19937 rng(4242);
  std::uniform_int_distribution<int> unit(0, 2 * kPerSide - 1);
  std::vector<std::pair<int16_t, int16_t>> pairs(1 << 20);  // a million pairs
  for (auto& p : pairs) p = {static_cast<int16_t>(unit(rng)), static_cast<int16_t>(unit(rng))};
  size_t i = 0;
  for (auto _ : state) {
    const auto& p = pairs[i++ & (pairs.size() - 1)];
    benchmark::DoNotOptimize(LosRange(p.first, p.second));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LosRange)->Arg(30)->Arg(60)->Iterations(1 << 20);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (int v : {30, 60}) {
    const std::string arg = "/" + std::to_string(v);
    const double passMs = reporter.Time("BM_SpottingPass" + arg);
    const double stepUs = reporter.Time("BM_MoveStep" + arg);
    const double losRate = reporter.Rate("BM_LosRange" + arg + "/iterations:1048576");
    if (passMs > 0)
      std::printf("visibility %d: spotting pass %.2f ms (limit %.0f ms): %s\n", v, passMs,
                  kPassLimitMs, passMs <= kPassLimitMs ? "within" : "OVER");
    if (stepUs > 0)
      std::printf("visibility %d: movement step %.3f ms (limit %.0f ms): %s\n", v, stepUs / 1000.0,
                  kStepLimitMs, stepUs / 1000.0 <= kStepLimitMs ? "within" : "OVER");
    if (losRate > 0)
      std::printf("visibility %d: LosRange %.0f calls/s (target %.0f): %s\n", v, losRate,
                  kLosRateTarget, losRate >= kLosRateTarget ? "within" : "UNDER");
  }
  benchmark::Shutdown();
  return 0;
}
