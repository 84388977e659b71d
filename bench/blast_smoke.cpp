// A battery mission on a full 160 x 200 map that already holds 20,000 map
// objects (craters, smoke marks and wrecks) and 400 units, displays off:
// 100 area rounds, each the blast over the units around its impact and the
// terrain effect of area fire (crater, fire or collapse), as the
// bombardment resolves them. And the end-of-phase smoke pass over a full
// map with a quarter of its hexes smoking and some burning.
//
// References measured in the same run: one pass over the positions of the
// whole free-object table (what a crater search costs when every record
// before the first free one is taken), and one pass over the map's flag
// words. Targets: the 100 rounds within 150 object-table passes (each
// round searches for its crater once and walks the unit table), the smoke
// pass within 60 flag-word passes (each smoking hex draws up to six random
// numbers and touches itself, three neighbours and their tiles).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <random>

#include "battle/blast.h"
#include "battle/bombardment.h"
#include "world/class_tables.h"
#include "battle/destruction.h"
#include "battle/smoke.h"
#include "bench/bench_forces.h"
#include "bench/recording_reporter.h"
#include "world/map_objects.h"
#include "ui/panes.h"
#include "world/preferences.h"
#include "world/scenario.h"
#include "runtime/settings.h"
#include "world/units.h"
#include "world/map_data.h"

namespace {

constexpr int kFilledObjects = 20000;
constexpr int kUnits = 400;
constexpr int kRounds = 100;
constexpr double kMissionLimit = 150.0;  // object-table passes
constexpr double kDriftLimit = 60.0;     // flag-word passes
constexpr int kTargetX = 80, kTargetY = 100;

int16_t gGun = -1;
int16_t gBattery = -1;
uint8_t gSavedSmoke[kMapColumns][kMapRows];

void PrepareMap() {
  gMaxX = kMapColumns;
  gMaxY = kMapRows;
  std::mt19937 rng(9090);
  const uint32_t grounds[] = {0,
                              0,
                              0,
                              0,
                              HEX_FIELD,
                              HEX_TREES,
                              HEX_TREES,
                              HEX_ROUGH,
                              HEX_WOODEN_BUILDING,
                              HEX_STONE_BUILDING,
                              HEX_ROAD,
                              HEX_MUD};
  for (int x = 0; x < kMapColumns; ++x) {
    for (int y = 0; y < kMapRows; ++y) {
      HexRecord& h = gBlock[x][y];
      std::memset(&h, 0, sizeof h);
      h.flags = grounds[rng() % (sizeof grounds / sizeof grounds[0])];
      gTerrain[x][y] = 281;
      gRoad[x][y] = -1;
      gPaved[x][y] = (h.flags & (HEX_WOODEN_BUILDING | HEX_STONE_BUILDING)) ? 1300 : -1;
      gSmoke[x][y] = -1;
      gTerId[x][y] = 0;
      // A quarter of the map smoking, one hex in 50 burning.
      const unsigned r = rng() % 100;
      h.smoke = r < 2 ? 101 : (r < 25 ? static_cast<uint8_t>(10 + rng() % 90) : 0);
    }
  }
  std::memcpy(
      gSavedSmoke,
      [] {
        static uint8_t copy[kMapColumns][kMapRows];
        for (int x = 0; x < kMapColumns; ++x)
          for (int y = 0; y < kMapRows; ++y) copy[x][y] = gBlock[x][y].smoke;
        return copy;
      }(),
      sizeof gSavedSmoke);

  benchforces::QuietEmptyWorld();
  gPref[PREF_MORALE] = 1;
  gShowBlastCircles = 0;
  gEditorMode = 1;  // no bridge announcements
  gScenario.wind = 2;
  gGameMode = 3;
  gCurrentSide = 0;

  for (int n = 0; n < kFilledObjects; ++n) {
    const int16_t object = static_cast<int16_t>(LOC_MAP_OBJECTS + n);
    gLoc[object].icon = static_cast<int16_t>(1400 + n % 20);
    gLoc[object].turretFacing = static_cast<int16_t>(n % 6);
    gLoc[object].side = static_cast<int16_t>(n % 5);
    PlaceObject(object, static_cast<int16_t>(1 + rng() % (kMapColumns - 2)),
                static_cast<int16_t>(1 + rng() % (kMapRows - 2)));
  }
  // Units scattered over the map, a company of them around the target.
  for (int i = 0; i < kUnits; ++i) {
    benchforces::MixedForceUnit(i);
    UnitRecord& u = gUnit[i];
    u.armour[1][AMMO_AP] = u.motorised ? 20 : 0;
    int x, y;
    if (i < 60) {
      x = kTargetX - 4 + static_cast<int>(rng() % 9);
      y = kTargetY - 4 + static_cast<int>(rng() % 9);
    } else {
      x = 1 + static_cast<int>(rng() % (kMapColumns - 2));
      y = 1 + static_cast<int>(rng() % (kMapRows - 2));
    }
    PlaceObject(static_cast<int16_t>(i), static_cast<int16_t>(x), static_cast<int16_t>(y));
    // Wreck marks of the units knocked out earlier.
    if (i % 4 == 0)
      PlaceObject(static_cast<int16_t>(LOC_WRECKS + i), static_cast<int16_t>(x),
                  static_cast<int16_t>(y));
  }
  gUnitCount = kUnits;
  gBattery = kUnits - 1;
  gUnit[gBattery].order = ORDER_BOMBARD;
  PlaceObject(gBattery, 20, 20);
  gGun = 1;
  WeaponSlot& w = gWeaponSlots[gGun];
  w.inUse = 1;
  w.weaponClass = 7;
  w.warhead = 30;
  w.kill[AMMO_HE] = 25;
  w.penetration[AMMO_HE] = 12;
  w.range = 150;
}

// Puts the map back between iterations: the free-object table as it was
// (craters made by the last mission freed) and the smoke of the start.
void Restore() {
  for (int n = LOC_MAP_OBJECTS + kFilledObjects; n < kMapObjectCount; ++n)
    if (gLoc[n].x >= 0) RemoveObject(static_cast<int16_t>(n));
  for (int i = 0; i < kUnits; ++i) {
    gUnit[i].status = STATUS_READY;
    gUnit[i].suppression = 0;
    gUnit[i].men = gUnit[i].motorised ? 3 : 8;
  }
  for (int x = 0; x < kMapColumns; ++x)
    for (int y = 0; y < kMapRows; ++y) gBlock[x][y].smoke = gSavedSmoke[x][y];
}

void BM_ObjectTablePassReference(benchmark::State& state) {
  PrepareMap();
  for (auto _ : state) {
    int sum = 0;
    for (int n = LOC_MAP_OBJECTS; n < kMapObjectCount; ++n) {
      sum += gLoc[n].x + gLoc[n].y;
      benchmark::DoNotOptimize(sum);
    }
  }
}
BENCHMARK(BM_ObjectTablePassReference);

void BM_FlagWordPassReference(benchmark::State& state) {
  PrepareMap();
  for (auto _ : state) {
    uint32_t sum = 0;
    for (int x = 1; x < kMapColumns - 1; ++x)
      for (int y = 0; y < kMapRows; ++y) {
        sum += gBlock[x][y].flags;
        benchmark::DoNotOptimize(sum);
      }
  }
}
BENCHMARK(BM_FlagWordPassReference);

void BM_BatteryMission100AreaRounds(benchmark::State& state) {
  PrepareMap();
  std::mt19937 rng(31);
  for (auto _ : state) {
    state.PauseTiming();
    Restore();
    state.ResumeTiming();
    for (int round = 0; round < kRounds; ++round) {
      const int x = kTargetX - 3 + static_cast<int>(rng() % 7);
      const int y = kTargetY - 3 + static_cast<int>(rng() % 7);
      BlastRadius(x, y, -1, gBattery, gGun, AMMO_HE);
      ApplyHitToTerrain(x, y, gGun, 1);
    }
    benchmark::DoNotOptimize(gLoc[LOC_MAP_OBJECTS + kFilledObjects].x);
  }
}
BENCHMARK(BM_BatteryMission100AreaRounds)->Unit(benchmark::kMicrosecond);

void BM_DriftSmokeFullMap(benchmark::State& state) {
  PrepareMap();
  for (auto _ : state) {
    state.PauseTiming();
    for (int x = 0; x < kMapColumns; ++x)
      for (int y = 0; y < kMapRows; ++y) gBlock[x][y].smoke = gSavedSmoke[x][y];
    state.ResumeTiming();
    DriftSmoke();
    benchmark::DoNotOptimize(gBlock[80][100].smoke);
  }
}
BENCHMARK(BM_DriftSmokeFullMap)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double objects = reporter.Time("BM_ObjectTablePassReference");
  const double flags = reporter.Time("BM_FlagWordPassReference");
  const double mission = reporter.Time("BM_BatteryMission100AreaRounds");
  const double drift = reporter.Time("BM_DriftSmokeFullMap");
  if (objects > 0 && mission > 0) {
    // The reporter's times are in each benchmark's own unit.
    const double ratio = mission * 1000 / objects;
    std::printf("object-table pass %.1f us; %d area rounds %.1f us (%.1f us a round)\n",
                objects / 1000, kRounds, mission, mission / kRounds);
    PrintRatio("battery mission ratio", ratio, kMissionLimit);
  }
  if (flags > 0 && drift > 0) {
    const double ratio = drift * 1000 / flags;
    std::printf("flag-word pass %.1f us; DriftSmoke over the map %.1f us\n", flags / 1000, drift);
    PrintRatio("smoke pass ratio", ratio, kDriftLimit);
  }
  benchmark::Shutdown();
  return 0;
}
