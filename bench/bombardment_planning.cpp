// The computer's bombardment planning at full size: 50 spotters of side 0
// each plan a bombardment against 500 enemies, with 500 units a side on a
// 160 x 200 map, a tenth of side 0 guns and mortars under the computer's
// control. Limit: 25 ms for the 50 spotters, a small share of the second
// a computer turn may take at this size. Then the shift of every plotted
// bombardment of the side, for the record.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "ai/fire_support.h"
#include "battle/line_of_sight.h"
#include "bench/recording_reporter.h"
#include "tests/support/battle_state.h"
#include "ui/panes.h"
#include "world/battle_state.h"
#include "world/class_tables.h"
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
constexpr int kSpotters = 50;
// Compared in main with the reporter's time for one iteration of all 50 spotters, which is in
// milliseconds because the benchmark's unit is set to milliseconds.
constexpr double kLimitMs = 25.0;

// Holds the state built once by Prepare: the whole unit table and the spotters. `ready` lets both
// benchmarks share one battle instead of building it twice.
struct Saved {
  bool ready = false;
  std::vector<UnitRecord> units;
  std::vector<int16_t> spotters;
};

// A function-local static, so Prepare, Restore and both benchmarks all reach the same saved state.
Saved& Snapshot() {
  static Saved saved;
  return saved;
}

void Prepare() {
  Saved& saved = Snapshot();
  if (saved.ready) return;
  battletest::QuietEmptyBattle(kMapWidth, kMapHeight);
  gScenario.year = 80;
  gScenario.turn = 5;
  gScenario.gameLength = 20;
  gScenario.mission[0] = 0;
  gScenario.mission[1] = 3;
  gScenario.homeEdge[0] = 0;
  gScenario.homeEdge[1] = 1;
  gGameMode = 3;
  std::mt19937 rng(38);
  // Roads go on about one interior hex in 15. The border rows and columns are left as
  // QuietEmptyBattle set them.
  for (int x = 1; x < kMapWidth - 1; ++x)
    for (int y = 1; y < kMapHeight - 1; ++y)
      if (rng() % 15 == 0) gBlock[x][y].flags = HEX_ROAD;
  // Weapon slot 0 is the one gun, and every artillery unit points its first weapon slot at it.
  WeaponSlot& gun = gWeaponSlots[0];
  gun.inUse = 1;
  gun.weaponClass = 5;
  gun.range = 150;
  gun.warhead = 6;
  gun.kill[AMMO_HE] = 10;
  const uint8_t classes[] = {1, 1, 1, 4, 12, 24, 26, 20, 56, 63, 2, 13, 54, 16};
  for (int side = 0; side < 2; ++side) {
    int16_t f = -1;
    for (int i = 0; i < kPerSide; ++i) {
      // Every tenth unit opens a new formation, and `f` carries over to the next nine. For
      // example, units 0 to 9 share one formation.
      if (i % 10 == 0) {
        f = AllocFormationSlot(side);
        gForm[f].inUse = 1;
        gForm[f].side = static_cast<int16_t>(side);
        gFormCon[f] = 1;
      }
      const int16_t u = AllocUnitSlot(side);
      UnitRecord& r = gUnit[u];
      r.inUse = 1;
      r.side = static_cast<uint8_t>(side);
      r.formation = static_cast<uint16_t>(f);
      r.men = static_cast<uint8_t>(2 + rng() % 8);
      r.order = ORDER_NONE;
      r.spotter = -1;
      r.carriedBy = -1;
      r.passenger = -1;
      r.leader = -1;
      for (int k = 0; k < 4; ++k) r.weaponSlot[k] = -1;
      // Only side 0 gets artillery, at i % 10 == 5, so 50 of its 500 units. Of those, i = 5, 25,
      // 45 and so on get class 10 and go off-map; i = 15, 35 and so on get class 5 and stay on the
      // map.
      const bool artillery = side == 0 && i % 10 == 5;
      r.unitClass = artillery ? (i % 20 == 5 ? 10 : 5) : classes[rng() % sizeof classes];
      r.moveClass = gClassMoveKind[r.unitClass];
      r.fireControl = static_cast<uint8_t>(rng() % 6);
      r.armour[6][0] = static_cast<uint8_t>(rng() % 4);
      gLoc[u].side = static_cast<int16_t>(side);
      if (artillery) {
        r.weaponSlot[0] = 0;
        r.ammo[0][AMMO_HE] = 40;
        r.smokeAmmo = 10;
      }
      // Off-map guns get no map position and skip the placement below. Since i % 10 == 5 here,
      // none of them is ever an HQ.
      if (artillery && r.unitClass == 10) {
        r.offMap = 1;
        r.offMapClass = 1;
        gLoc[u].x = gLoc[u].y = -1;
        continue;
      }
      // Side 0 sits in columns 40 to 79 and side 1 in columns 80 to 119, with rows 2 to kMapHeight
      // - 3 for both.
      const int x = side == 0 ? 40 + rng() % 40 : 80 + rng() % 40;
      gLoc[u].x = static_cast<int16_t>(x);
      gLoc[u].y = static_cast<int16_t>(2 + rng() % (kMapHeight - 4));
      // A formation's first unit is its HQ. Side 0 has exactly 50 formations, so each of its HQs
      // becomes a spotter.
      if (i % 10 == 0) {
        gForm[f].hqUnit = u;
        if (side == 0 && static_cast<int>(saved.spotters.size()) < kSpotters)
          saved.spotters.push_back(u);
      }
    }
  }
  // Sets gUnitCount, which the line-of-sight loop below uses as its bound.
  RecountUnits(-1);
  // Each spotter sees the enemies within 25 hexes.
  for (int16_t s : saved.spotters)
    for (int t = 0; t < gUnitCount; ++t)
      if (gUnit[t].side == 1 && UnitRange(s, t) <= 25) gLosList[s][t] = 1;
  // Only the unit table is saved, and Restore copies back just that.
  saved.units.assign(gUnit, gUnit + kMaxUnits);
  saved.ready = true;
}

// Copies sizeof gUnit bytes, which relies on the snapshot holding kMaxUnits records.
void Restore() { std::memcpy(gUnit, Snapshot().units.data(), sizeof gUnit); }

void BM_PlanBombardment50Spotters(benchmark::State& state) {
  Prepare();
  // Seeded once before the loop, so later iterations carry on the random sequence rather than
  // repeat the first one.
  RandomSeed(7);
  for (auto _ : state) {
    state.PauseTiming();
    Restore();
    state.ResumeTiming();
    for (int16_t s : Snapshot().spotters) PlanBombardment(s);
  }
}
// With a fixed iteration count the reported name gains "/iterations:10", the name main looks up.
BENCHMARK(BM_PlanBombardment50Spotters)->Unit(benchmark::kMillisecond)->Iterations(10);

// Plans once outside the timing, then restores that planned table before each iteration, so every
// shift starts from the same plotted bombardments.
void BM_ShiftBombardTargets(benchmark::State& state) {
  Prepare();
  RandomSeed(7);
  Restore();
  for (int16_t s : Snapshot().spotters) PlanBombardment(s);
  const std::vector<UnitRecord> planned(gUnit, gUnit + kMaxUnits);
  for (auto _ : state) {
    state.PauseTiming();
    std::memcpy(gUnit, planned.data(), sizeof gUnit);
    state.ResumeTiming();
    ShiftBombardTargets(0);
  }
}
BENCHMARK(BM_ShiftBombardTargets)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // The time is in milliseconds. It is zero or less when the benchmark did not run, and then
  // nothing is printed.
  const double ms = reporter.Time("BM_PlanBombardment50Spotters/iterations:10");
  if (ms > 0)
    std::printf("bombardment planning, 50 spotters, 500 against 500 units on 160 x 200: %.2f ms "
                "against a limit of %.0f ms: %s\n",
                ms, kLimitMs, ms <= kLimitMs ? "within" : "OVER");
  const double shift = reporter.Time("BM_ShiftBombardTargets/iterations:10");
  if (shift > 0) std::printf("shift of the side's plotted bombardments: %.2f ms\n", shift);
  benchmark::Shutdown();
  return 0;
}
