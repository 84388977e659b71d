// The end-of-phase pass at full size: 500 units a side on a 160 x 200 map,
// a tenth of them with fire missions, every display off; the target is at
// most 200 ms a pass. And one turn of the scripted ten-turn battle (both
// phases with their end-of-phase passes), for the record.
#include "battle/end_of_phase.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <vector>

#include "battle/bombardment.h"
#include "bench/recording_reporter.h"
#include "bench/sample_data.h"
#include "world/map_objects.h"
#include "ui/panes.h"
#include "world/preferences.h"
#include "world/random.h"
#include "save/save_blocks.h"
#include "world/scenario.h"
#include "world/units.h"
#include "world/map_data.h"
#include "tests/support/battle_state.h"
#include "tests/support/scripted_battle.h"

namespace {

constexpr int kMapWidth = 160;
constexpr int kMapHeight = 200;
// Every unit of both sides hangs from one formation per side, and each formation names unit index
// side * kPerSide (0 or 500) as its headquarters, so this count also sets those indices.
constexpr int kPerSide = 500;
// Compared in main against the mean time of a pass; an over-limit pass prints OVER but the program
// still exits with 0.
constexpr double kPassLimitMs = 200.0;

// Shared by both benchmarks: the large battle passes its 160 x 200 size, the scripted one its own
// fixed size.
void ClearTables(int width, int height) {
  battletest::QuietEmptyBattle(width, height);
  gScenario.visibility = 30;
  gScenario.year = 80;
  gScenario.turn = 5;
  gScenario.mission[0] = 0;
  gScenario.mission[1] = 3;
  gGameMode = 2;
}

// Holds all kMaxUnits unit records as they stood after setup; each pass copies back only these,
// not the map objects or formations.
std::vector<UnitRecord>& Snapshot() {
  static std::vector<UnitRecord> units;
  return units;
}

// Built once per process, guarded by the static flag; the fixed seed 2020 gives every run the same
// hexes, weapons and units.
void PrepareLargeBattle() {
  static bool done = false;
  if (done) return;
  done = true;
  ClearTables(kMapWidth, kMapHeight);
  std::mt19937 rng(2020);
  // The border rows and columns keep what QuietEmptyBattle left; each inner hex is trees for one
  // draw in twelve, a stone building for another, open otherwise.
  for (int x = 1; x < kMapWidth - 1; ++x)
    for (int y = 1; y < kMapHeight - 1; ++y) {
      const uint32_t r = rng() % 12;
      gBlock[x][y].flags = r == 0   ? uint32_t{HEX_TREES}
                           : r == 1 ? uint32_t{HEX_STONE_BUILDING}
                                    : 0u;
    }
  for (int w = 0; w < 8; ++w) {
    WeaponSlot& s = gWeaponSlots[w];
    s.inUse = 1;
    // Slots 0 to 6 cycle through classes 1 to 6; slot 7 is forced to class 5, and every tenth unit
    // is given it below with its fire mission.
    s.weaponClass = static_cast<uint8_t>(w == 7 ? 5 : 1 + w % 6);
    s.warhead = static_cast<uint8_t>(1 + w);
    s.range = static_cast<uint8_t>(10 + 5 * w);
    s.kill[AMMO_HE] = static_cast<uint8_t>(4 + w);
    s.accuracy = 20;
  }
  // Class 1 is listed twice, so it comes up two times in ten against one in ten for the rest.
  const uint8_t classes[] = {1, 1, 12, 24, 9, 4, 20, 56, 26, 63};
  for (int side = 0; side < 2; ++side) {
    const int16_t f = AllocFormationSlot(side);
    gForm[f].inUse = 1;
    for (int i = 0; i < kPerSide; ++i) {
      const int16_t u = AllocUnitSlot(side);
      UnitRecord& r = gUnit[u];
      r.inUse = 1;
      r.unitClass = classes[rng() % 10];
      r.formation = static_cast<uint16_t>(f);
      r.men = 6;
      r.speed = 10;
      r.size = static_cast<uint8_t>(1 + rng() % 4);
      r.experience = static_cast<uint8_t>(50 + rng() % 50);
      r.morale = 70;
      r.radio = static_cast<uint8_t>(rng() % 2);
      r.leader = -1;
      r.spotter = -1;
      r.order = ORDER_NONE;
      r.typeSlot = -1;
      r.crewVehicle = -1;
      r.carrierPartner = -1;
      r.vision = 20;
      r.rateOfFire = 4;
      r.weaponSlot[0] = static_cast<int16_t>(rng() % 8);
      for (int k = 1; k < 4; ++k) r.weaponSlot[k] = -1;
      r.ammo[0][AMMO_HE] = 30;
      r.motorised =
          r.unitClass == 12 || r.unitClass == 24 || r.unitClass == 26 || r.unitClass == 56;
      r.moveClass = r.motorised ? 3 : 0;
      r.hexesMoved = static_cast<uint8_t>(rng() % 4);
      // Units 0, 10, ..., 490 of each side, 50 a side, bombard a hex at x 20 to 139 and y 20 to
      // 179, with a countdown of 0 to 11, and act as their own spotter.
      if (i % 10 == 0) {
        r.weaponSlot[0] = 7;
        r.order = ORDER_BOMBARD;
        r.targetX = static_cast<uint8_t>(20 + rng() % 120);
        r.targetY = static_cast<uint8_t>(20 + rng() % 160);
        r.missionCountdown = static_cast<uint8_t>(rng() % 12);
        r.spotter = u;
      }
      gLoc[u].side = static_cast<int16_t>(side);
      gLoc[u].turretIcon = -1;
      // Side 0 stands in columns 2 to 71 and side 1 in 88 to 157, rows 2 to 197, leaving columns
      // 72 to 87 empty between them.
      const int x = side == 0 ? 2 + rng() % 70 : 88 + rng() % 70;
      PlaceObject(u, static_cast<int16_t>(x), static_cast<int16_t>(2 + rng() % (kMapHeight - 4)));
    }
    gForm[f].hqUnit = static_cast<int16_t>(side * kPerSide);
    gForm[f].superiorHq = static_cast<int16_t>(side * kPerSide);
  }
  Snapshot().assign(gUnit, gUnit + kMaxUnits);
}

// The copy back is paused so only EndOfPhase is timed; the seed is set once, so random draws carry
// on across passes, and the sides alternate, five passes each over ten iterations.
void BM_EndOfPhasePass(benchmark::State& state) {
  PrepareLargeBattle();
  RandomSeed(5);
  int side = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::memcpy(gUnit, Snapshot().data(), sizeof gUnit);
    state.ResumeTiming();
    EndOfPhase(side);
    side = 1 - side;
  }
}
BENCHMARK(BM_EndOfPhasePass)->Unit(benchmark::kMillisecond)->Iterations(10);

// Plays turns 1 to turns with an action check that ignores every message; returns false only when
// the forces cannot be built.
bool PrepareScriptedBattle(int turns) {
  ClearTables(scriptedbattle::kWidth, scriptedbattle::kHeight);
  battletest::ResetBattleGlobals();
  gScenario.turn = 0;
  RandomSeed(2026);
  scriptedbattle::LayFixtureTerrain();
  if (!scriptedbattle::BuildForces()) return false;
  const scriptedbattle::ActionCheck none = [](const char*) {};
  scriptedbattle::Deploy(none);
  for (int turn = 1; turn <= turns; ++turn) scriptedbattle::PlayTurn(turn, none);
  return true;
}

// Works from the sample data folder and restores the previous working folder afterwards; four
// turns are played untimed, then only turn 5 is timed.
void BM_ScriptedBattleTurn(benchmark::State& state) {
  const std::filesystem::path data = SampleDataBesideBuild();
  const std::filesystem::path previous = std::filesystem::current_path();
  std::error_code error;
  std::filesystem::current_path(data, error);
  if (error) {
    state.SkipWithError("no sample data folder beside the build");
    return;
  }
  const scriptedbattle::ActionCheck none = [](const char*) {};
  for (auto _ : state) {
    state.PauseTiming();
    const bool built = PrepareScriptedBattle(4);
    state.ResumeTiming();
    if (!built) {
      state.SkipWithError("the sample order-of-battle files are missing");
      break;
    }
    scriptedbattle::PlayTurn(5, none);
  }
  std::filesystem::current_path(previous);
}
BENCHMARK(BM_ScriptedBattleTurn)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Times are reported in the benchmarks' unit, milliseconds.
  const double pass = reporter.Time("BM_EndOfPhasePass/iterations:10");
  const double turn = reporter.Time("BM_ScriptedBattleTurn/iterations:20");
  if (pass > 0) {
    std::printf(
        "end-of-phase pass, 500 against 500 units on 160 x 200: %.1f ms against a limit of %.0f "
        "ms: %s\n",
        pass, kPassLimitMs, pass <= kPassLimitMs ? "within" : "OVER");
  }
  if (turn > 0) std::printf("one turn of the scripted battle: %.2f ms\n", turn);
  benchmark::Shutdown();
  return 0;
}
