// One computer turn at full map size: 100, 200 and 500 units a side facing
// each other across a 160 x 200 map, every display and wait off. Limits:
// 100 ms, 250 ms and 1 s a turn, in the processor time of the thread that
// plays it, as below. Each run starts from the same units, so the figures
// compare like with like. And the work of the 500 against 500 turn as its
// searches count it, a figure the machine's load does not move, against two
// thirds of what it was (BM_ComputerTurnWork alone prints only that).
//
// And the first three turns of both sides of a generated battle as the game
// sets it up: a 160 x 200 farmland map, each side buying with 65000 points
// up to its 500 units, deployed by the computer, with its opening fire
// plans. Limit: 500 ms for the slowest of the six computer turns, in the
// processor time of the thread that plays them (other work on a busy
// machine disturbs it less than the wall clock or the whole process's
// time). The battle's digest after the three turns is printed: a change
// that only makes the turn faster leaves it as it was.
//
// With --instructions, the program runs the one turn of the 500 against
// 500 case that BM_ComputerTurnWork plays again under valgrind's callgrind
// and prints the instructions executed inside ComputerTurn: a figure the
// machine's load does not move. Limit: 2,150 million, with a little room
// over the 2,078 million it now counts: 3,648 million before it skipped the
// spotting refreshes known to change nothing and its path searches, sight
// lines, enemy searches and class sets asked for less (and 5,506 million
// before it kept its sight lines at all); 2,704 million before its spotting
// passes cleared the pairs standing rows beyond sight at once and its
// searches, count rebuilds and sight traces did less for each node, unit
// and step; 2,438 million before a search from the last one's start was
// answered from it, its sight traces walked lines within the map without
// testing each hex, its sweeps, blasts and spotting passes passed over
// units rows away before reading their records, its steps and minefield
// searches read only the records that could answer, and a kept failed
// search that could not prove a search out of reach let it go before going
// through the changes since.
#include "ai/computer_turn.h"

#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "ai/air_approach.h"
#include "ai/goal_hexes.h"
#include "ai/path_finder.h"
#include "battle/computer_side.h"
#include "battle/end_of_phase.h"
#include "battle/line_of_sight.h"
#include "bench/bench_forces.h"
#include "bench/recording_reporter.h"
#include "bench/sample_data.h"
#include "runtime/memory_pool.h"
#include "tests/support/generated_battle.h"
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
constexpr int kSizes[3] = {100, 200, 500};
constexpr double kLimitMs[3] = {100.0, 250.0, 1000.0};

struct Saved {
  int perSide = 0;
  std::vector<UnitRecord> units;
  std::vector<MapObject> objects;
  std::vector<FormationRecord> formations;
  std::vector<uint8_t> sight;
};

Saved& Snapshot() {
  static Saved saved;
  return saved;
}

void ClearWorld() {
  battletest::QuietEmptyBattle(kMapWidth, kMapHeight);
  gRecorderAvailable = 0;
  gScenario.objectiveX[0] = 100;
  gScenario.objectiveY[0] = 100;
  gScenario.objectiveValue[0] = 20;
  gScenario.objectiveOwner[0] = 1;
  gScenario.visibility = 30;
  gScenario.year = 80;
  gScenario.season = 1;
  gScenario.turn = 5;
  gScenario.gameLength = 20;
  gScenario.mission[0] = 0;
  gScenario.mission[1] = 3;
  gScenario.homeEdge[0] = 0;
  gScenario.homeEdge[1] = 1;
  gGameMode = 3;
  ResetFocusHexes();
}

// perSide units a side, side 0 on the western half's eastern part and side 1
// facing it, a few hexes of woods and houses, mixed classes with one weapon.
void PrepareBattle(int perSide) {
  Saved& saved = Snapshot();
  if (saved.perSide == perSide) return;
  ClearWorld();
  std::mt19937 rng(2020);
  for (int x = 1; x < kMapWidth - 1; ++x)
    for (int y = 1; y < kMapHeight - 1; ++y) {
      const uint32_t r = rng() % 12;
      gBlock[x][y].flags = r == 0 ? uint32_t{HEX_TREES} : r == 1 ? uint32_t{HEX_STONE_BUILDING} : 0u;
      gTerrain[x][y] = 1 * 250 + 31;
    }
  for (int w = 0; w < 8; ++w) {
    WeaponSlot& s = gWeaponSlots[w];
    s.inUse = 1;
    s.weaponClass = static_cast<uint8_t>(1 + w % 6);
    s.warhead = static_cast<uint8_t>(1 + w);
    s.range = static_cast<uint8_t>(10 + 5 * w);
    s.kill[AMMO_HE] = static_cast<uint8_t>(4 + w);
    s.penetration[AMMO_AP] = static_cast<uint8_t>(10 + 4 * w);
    s.accuracy = 20;
  }
  const uint8_t classes[] = {1, 1, 12, 24, 9, 4, 20, 56, 26, 63, 13, 2};
  for (int side = 0; side < 2; ++side) {
    int16_t f = -1;
    for (int i = 0; i < perSide; ++i) {
      const int16_t u = benchforces::FormationOfTenUnit(side, i, classes[rng() % 12], &f);
      if (u < 0) break;  // the tables are full
      UnitRecord& r = gUnit[u];
      r.speed = 12;
      r.size = static_cast<uint8_t>(1 + rng() % 4);
      r.experience = static_cast<uint8_t>(50 + rng() % 50);
      r.vision = 20;
      r.rateOfFire = 4;
      r.fireControl = 3;
      r.weaponSlot[0] = static_cast<int16_t>(rng() % 8);
      r.weaponActive[0] = 1;
      r.ammo[0][AMMO_HE] = 30;
      r.ammo[0][AMMO_AP] = 10;
      r.motorised = r.unitClass == 12 || r.unitClass == 13 || r.unitClass == 24 ||
                    r.unitClass == 26 || r.unitClass == 56;
      r.moveClass = r.motorised ? 3 : 0;
      const int x = side == 0 ? 50 + rng() % 25 : 85 + rng() % 25;
      PlaceObject(u, static_cast<int16_t>(x), static_cast<int16_t>(2 + rng() % (kMapHeight - 4)));
    }
  }
  RecountUnits(-1);
  RebuildHexUnitCount(-1);
  for (int u = 0; u < gUnitCount; ++u) UpdateSpotting(u, 1, 1);
  saved.perSide = perSide;
  saved.units.assign(gUnit, gUnit + kMaxUnits);
  saved.objects.assign(gLoc, gLoc + kMaxUnits);
  saved.formations.assign(gForm, gForm + kMaxFormations);
  saved.sight.assign(&gLosList[0][0], &gLosList[0][0] + sizeof gLosList);
}

void Restore() {
  const Saved& saved = Snapshot();
  std::memcpy(gUnit, saved.units.data(), sizeof gUnit);
  std::memcpy(gLoc, saved.objects.data(), sizeof(MapObject) * kMaxUnits);
  std::memcpy(gForm, saved.formations.data(), sizeof gForm);
  std::memcpy(&gLosList[0][0], saved.sight.data(), sizeof gLosList);
  RebuildHexUnitCount(-1);
}

double ThreadProcessorSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_ComputerTurn(benchmark::State& state) {
  PrepareBattle(static_cast<int>(state.range(0)));
  RandomSeed(7);
  int side = 0;
  for (auto _ : state) {
    Restore();
    const double start = ThreadProcessorSeconds();
    ComputerTurn(side);
    state.SetIterationTime(ThreadProcessorSeconds() - start);
    side = 1 - side;
  }
}
BENCHMARK(BM_ComputerTurn)
    ->Arg(kSizes[0])
    ->Arg(kSizes[1])
    ->Arg(kSizes[2])
    ->Unit(benchmark::kMillisecond)
    ->Iterations(4)
    ->UseManualTime();

// The work of one turn of the 500 against 500 case as the searches count
// it, a figure the machine's load does not move: the nodes the path
// searches take and the unit records the nearest-enemy searches look at.
// One turn of side 0 from a battle set up afresh. Limit: two thirds of the
// 26.9 million the turn counted when the searches proved no far goal out of
// reach by its distance and every enemy search read every unit record.
constexpr uint64_t kWorkLimit = 17900000;
struct TurnWork {
  uint64_t nodes = 0, records = 0;
  bool counted = false;
};
TurnWork gWork;

void BM_ComputerTurnWork(benchmark::State& state) {
  for (auto _ : state) {
    // Set up afresh: the timed turns leave more behind than the units.
    Snapshot().perSide = 0;
    PrepareBattle(kSizes[2]);
    RandomSeed(7);
    const uint64_t nodes = gPathNodesTaken, records = gNearestEnemyRecords;
    ComputerTurn(0);
    gWork = TurnWork{gPathNodesTaken - nodes, gNearestEnemyRecords - records, true};
  }
}
BENCHMARK(BM_ComputerTurnWork)->Unit(benchmark::kMillisecond)->Iterations(1);

constexpr double kGeneratedLimitMs = 500.0;
constexpr int kGeneratedTurns = 3;
constexpr uint16_t kGeneratedPoints = 65000;
constexpr int kGeneratedPoolBytes = 8000000;

struct GeneratedRun {
  int units[2] = {0, 0};
  double slowestMs = 0;
  int slowestTurn = 0, slowestSide = 0;
  uint64_t digest = 0;
  bool played = false;
};
GeneratedRun gGenerated;

void SetUpGeneratedBattle() {
  battletest::QuietEmptyBattle(kMapWidth, kMapHeight);
  gSetAirEntryExit = ChooseAirEntryExit;
  gRecorderAvailable = 0;
  gOobBufferNation = -1;
  generatedbattle::Spec spec;
  spec.seed = 2024;
  spec.width = kMapWidth;
  spec.height = kMapHeight;
  spec.year = 70;
  spec.mission[0] = 0;
  spec.mission[1] = 3;
  spec.length = 20;
  spec.points[0] = spec.points[1] = kGeneratedPoints;
  generatedbattle::SetUp(spec);
}

// Each iteration sets the battle up afresh (untimed) and times every
// computer turn of the first three turns; the iteration's time is the
// slowest of them.
void BM_GeneratedBattleTurns(benchmark::State& state) {
  const std::filesystem::path previous = std::filesystem::current_path();
  std::error_code error;
  std::filesystem::current_path(SampleDataBesideBuild(), error);
  if (error) {
    state.SkipWithError("no sample data folder beside the build");
    return;
  }
  const bool ownPool = PoolCreate(kGeneratedPoolBytes);
  for (auto _ : state) {
    SetUpGeneratedBattle();
    GeneratedRun run;
    for (int u = 0; u < UnitLoopBound(); ++u)
      if (gUnit[u].inUse && gUnit[u].side < 2) ++run.units[gUnit[u].side];
    for (int turn = 1; turn <= kGeneratedTurns; ++turn) {
      gScenario.turn = static_cast<uint8_t>(turn);
      for (int side = 0; side < 2; ++side) {
        const double start = ThreadProcessorSeconds();
        ComputerTurn(side);
        const double ms = (ThreadProcessorSeconds() - start) * 1000.0;
        if (ms > run.slowestMs) {
          run.slowestMs = ms;
          run.slowestTurn = turn;
          run.slowestSide = side;
        }
        EndOfPhase(side);
      }
    }
    run.digest = generatedbattle::Digest();
    run.played = true;
    state.SetIterationTime(run.slowestMs / 1000.0);
    if (!gGenerated.played || run.slowestMs < gGenerated.slowestMs) gGenerated = run;
  }
  if (ownPool) PoolDestroy();
  std::filesystem::current_path(previous);
}
BENCHMARK(BM_GeneratedBattleTurns)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

}  // namespace

namespace {

constexpr double kInstructionLimitMillions = 2150.0;

// The instructions callgrind counts inside ComputerTurn over the one turn
// of the 500 against 500 case, run in a child under valgrind; -1 when
// valgrind could not be run or printed no count.
double InstructionsOfTheTurn() {
  return InstructionsInside("ComputerTurn(int)", {"--benchmark_filter=^BM_ComputerTurnWork"});
}

}  // namespace

int main(int argc, char** argv) {
  bool instructions = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--instructions") != 0) continue;
    instructions = true;
    for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
    --argc;
    break;
  }
  if (instructions) {
    const double count = InstructionsOfTheTurn();
    if (count < 0) {
      std::printf("the instructions of the turn could not be counted: valgrind did not run or printed no count\n");
      return 1;
    }
    std::printf("one computer turn, %d against %d units on 160 x 200: %.0f million instructions inside the turn\n",
                kSizes[2], kSizes[2], count / 1e6);
    PrintRatio("its instructions, millions:", count / 1e6, kInstructionLimitMillions, 0);
    return count / 1e6 <= kInstructionLimitMillions ? 0 : 1;
  }
  benchmark::Initialize(&argc, argv);
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (int i = 0; i < 3; ++i) {
    const double ms =
        reporter.Time("BM_ComputerTurn/" + std::to_string(kSizes[i]) + "/iterations:4/manual_time");
    if (ms <= 0) continue;
    std::printf("one computer turn, %d against %d units on 160 x 200: %.1f ms against a limit of %.0f ms: %s\n",
                kSizes[i], kSizes[i], ms, kLimitMs[i], ms <= kLimitMs[i] ? "within" : "OVER");
  }
  if (gWork.counted) {
    std::printf("one computer turn, %d against %d units on 160 x 200: %" PRIu64 " search nodes and %" PRIu64
                " unit records looked at\n",
                kSizes[2], kSizes[2], gWork.nodes, gWork.records);
    PrintRatio("the turn's counted work, thousands:", static_cast<double>(gWork.nodes + gWork.records) / 1000.0,
               static_cast<double>(kWorkLimit) / 1000.0, 0);
  }
  if (gGenerated.played) {
    std::printf("the slowest of the first %d turns of both sides of a generated battle, %d against %d units on "
                "160 x 200 (turn %d, side %d): %.1f ms against a limit of %.0f ms: %s\n",
                kGeneratedTurns, gGenerated.units[0], gGenerated.units[1], gGenerated.slowestTurn,
                gGenerated.slowestSide, gGenerated.slowestMs, kGeneratedLimitMs,
                gGenerated.slowestMs <= kGeneratedLimitMs ? "within" : "OVER");
    std::printf("the generated battle's digest after %d turns: %016" PRIx64 "\n", kGeneratedTurns, gGenerated.digest);
  }
  benchmark::Shutdown();
  return 0;
}
