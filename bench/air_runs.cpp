// Air runs over a full 160 x 200 map holding 1,000 units, displays off:
// one attack run of a fighter-bomber on a hex among the enemy (target
// choice, the dive with its look-aheads and spotting refreshes, the strafing
// pass), and one flight of 150 steps (a bomber whose stick is already gone
// crossing the map from its entry to the far edge, refreshing spotting as
// it goes).
//
// Reference measured in the same run: one spotting refresh of a unit that
// moved (who sees it, then what it sees) over the 1,000 units, which is
// what the flights spend most of their time on. Targets: the attack run
// within 60 refreshes, the 150-step flight within 60 refreshes (it
// refreshes every speed + 1 steps and looks ahead every 16).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <random>

#include "battle/air_strikes.h"
#include "world/class_tables.h"
#include "battle/line_of_sight.h"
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

constexpr int kUnits = 1000;
constexpr double kAttackLimit = 60.0;  // spotting refreshes
constexpr double kFlightLimit = 60.0;  // spotting refreshes
constexpr int kAimX = 80, kAimY = 100;
constexpr int16_t kFighter = kUnits - 2;
constexpr int16_t kBomber = kUnits - 1;

void PrepareMap() {
  gMaxX = kMapColumns;
  gMaxY = kMapRows;
  std::mt19937 rng(4242);
  const uint32_t grounds[] = {
      0, 0, 0, 0, 0, HEX_FIELD, HEX_TREES, HEX_ROUGH, HEX_WOODEN_BUILDING, HEX_ROAD};
  for (int x = 0; x < kMapColumns; ++x) {
    for (int y = 0; y < kMapRows; ++y) {
      HexRecord& h = gBlock[x][y];
      std::memset(&h, 0, sizeof h);
      h.flags = grounds[rng() % (sizeof grounds / sizeof grounds[0])];
      gTerrain[x][y] = 281;
      gRoad[x][y] = gPaved[x][y] = gSmoke[x][y] = gRiver[x][y] = gField[x][y] = -1;
      gTerId[x][y] = 0;
    }
  }
  benchforces::QuietEmptyWorld();
  gScenario.visibility = 20;
  gGameMode = 2;
  gCurrentSide = 1;

  for (int i = 0; i < kUnits; ++i) {
    benchforces::MixedForceUnit(i);
    UnitRecord& u = gUnit[i];
    u.vision = 10;
    u.weaponSlot[0] = u.weaponSlot[1] = u.weaponSlot[2] = u.weaponSlot[3] = -1;
    int x, y;
    if (i < 200) {
      x = kAimX - 10 + static_cast<int>(rng() % 21);
      y = kAimY - 10 + static_cast<int>(rng() % 21);
    } else {
      x = 1 + static_cast<int>(rng() % (kMapColumns - 2));
      y = 1 + static_cast<int>(rng() % (kMapRows - 2));
    }
    gLoc[i].hidden = 0;
    gLoc[i].side = u.side;
    PlaceObject(static_cast<int16_t>(i), static_cast<int16_t>(x), static_cast<int16_t>(y));
  }
  gUnitCount = kUnits;
  WeaponSlot& bomb = gWeaponSlots[1];
  bomb.inUse = 1;
  bomb.weaponClass = 11;
  bomb.warhead = 5;
  bomb.range = 1;
  bomb.kill[AMMO_HE] = 20;
  bomb.penetration[AMMO_HE] = 10;
  bomb.accuracy = 50;
  for (int16_t a : {kFighter, kBomber}) {
    UnitRecord& u = gUnit[a];
    RemoveObject(a);
    u.side = 0;
    u.unitClass = static_cast<uint8_t>(a == kFighter ? 44 : 62);
    u.moveClass = 7;
    u.aircraft = 1;
    u.motorised = 1;
    u.speed = 20;
    u.weaponSlot[0] = 1;
    u.weaponActive[0] = 1;
  }
}

// Puts the aircraft back at base with its mission, and the ground as it was.
void Arm(int16_t a, int x, int y, uint8_t bombs) {
  UnitRecord& u = gUnit[a];
  RemoveObject(a);
  u.status = STATUS_READY;
  u.damage = 0;
  u.men = 1;
  u.armour[0][AMMO_HE] = 99;
  u.order = ORDER_BOMBARD;
  u.targetX = static_cast<uint8_t>(x);
  u.targetY = static_cast<uint8_t>(y);
  u.offMap = 1;
  u.experience = 0;  // the bomber's aim is scattered by at most three hexes
  u.airEntry = 2;
  u.airExit = 6;
  u.ammo[0][AMMO_HE] = bombs;
  for (int i = 0; i < kUnits - 2; ++i) {
    gUnit[i].status = STATUS_READY;
    gUnit[i].suppression = 0;
    gUnit[i].men = gUnit[i].motorised ? 3 : 8;
  }
}

void BM_SpottingRefreshReference(benchmark::State& state) {
  PrepareMap();
  for (auto _ : state) {
    UpdateSpotting(3, SPOT_MOVED, 0);
    benchmark::DoNotOptimize(gLosList[3][4]);
  }
}
BENCHMARK(BM_SpottingRefreshReference)->Unit(benchmark::kMicrosecond);

void BM_AttackRun(benchmark::State& state) {
  PrepareMap();
  gKeepRounds = 1;
  for (auto _ : state) {
    state.PauseTiming();
    Arm(kFighter, kAimX, kAimY, 4);
    state.ResumeTiming();
    AirAttackRun(kFighter);
    benchmark::DoNotOptimize(gUnit[kFighter].offMap);
  }
}
BENCHMARK(BM_AttackRun)->Unit(benchmark::kMicrosecond);

void BM_Flight150Steps(benchmark::State& state) {
  PrepareMap();
  for (auto _ : state) {
    state.PauseTiming();
    // In 60 hexes east of the aim (at most three off it), then west to the
    // edge: about 150 steps.
    Arm(kBomber, 90, kAimY, 0);
    state.ResumeTiming();
    BombRun(kBomber);
    benchmark::DoNotOptimize(gUnit[kBomber].offMap);
  }
}
BENCHMARK(BM_Flight150Steps)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double spotting = reporter.Time("BM_SpottingRefreshReference");
  const double attack = reporter.Time("BM_AttackRun");
  const double flight = reporter.Time("BM_Flight150Steps");
  if (spotting > 0 && attack > 0) {
    const double ratio = attack / spotting;
    std::printf("spotting refresh %.1f us; attack run %.1f us\n", spotting, attack);
    PrintRatio("attack run ratio", ratio, kAttackLimit);
  }
  if (spotting > 0 && flight > 0) {
    const double ratio = flight / spotting;
    std::printf("150-step flight %.1f us\n", flight);
    PrintRatio("flight ratio", ratio, kFlightLimit);
  }
  return 0;
}
