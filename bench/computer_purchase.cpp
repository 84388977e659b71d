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
constexpr int kClasses = 40;
constexpr int kReferenceScans = 1200;

std::filesystem::path gFolder;

uint8_t ClassOf(int n) {
  static const uint8_t kUsable[kClasses] = {1,  2,  4,  5,  6,  9,  11, 12, 13, 14, 15, 16, 17, 18,
                                            19, 20, 22, 23, 24, 25, 26, 27, 28, 29, 30, 32, 33, 34,
                                            35, 36, 37, 39, 40, 45, 49, 51, 52, 54, 56, 58};
  return kUsable[n % kClasses];
}

std::unique_ptr<OobFileData> FullFile(int nation) {
  auto d = std::make_unique<OobFileData>();
  std::snprintf(d->comment, sizeof d->comment, "Computer purchase benchmark");
  for (int w = 1; w < kOobWeaponEntries; ++w) {
    std::snprintf(d->weapons[w].name, sizeof d->weapons[w].name, "Weapon %d", w);
    d->weapons[w].weaponClass = static_cast<uint8_t>(1 + w % 9);
  }
  for (int n = 1; n < kOobUnitEntries; ++n) {
    OobUnitRecord& u = d->units[n];
    std::snprintf(u.name, sizeof u.name, "Unit %d", n);
    u.unitClass = ClassOf(n);
    u.nation = static_cast<uint8_t>(nation);
    u.firstYear = static_cast<uint8_t>(46 + (n * 7) % 40);
    u.lastYear = static_cast<uint8_t>(u.firstYear + 20 + n % 30);
    u.firstMonth = 1;
    u.lastMonth = 12;
    u.cost = static_cast<uint16_t>(20 + (n * 37) % 160);
    u.radio = static_cast<uint8_t>(60 + n % 3);
    u.crew = 4;
    u.speed = 10;
    u.weapons[0] = static_cast<uint8_t>(1 + n % 200);
  }
  for (int f = 1; f < kOobFormationEntries; ++f) {
    OobFormationRecord& r = d->formations[f];
    std::snprintf(r.name, sizeof r.name, "Formation %d", f);
    r.nation = static_cast<uint8_t>(nation);
    r.fromYear = 46;
    r.fromMonth = 1;
    r.toYear = 120;
    r.toMonth = 12;
    if (f > 600 && f % 3 == 0) {
      r.type = 2;
      r.slots[0] = static_cast<uint16_t>(1 + f % 999);
      for (int s = 1; s <= 3; ++s) r.slots[s] = static_cast<uint16_t>(1000 + 1 + (f + s) % 600);
    } else {
      r.type = f == 1 ? 5 : (f % 2 == 0 ? 0 : 1);
      for (int s = 0; s < 4 + f % 3; ++s) r.slots[s] = static_cast<uint16_t>(1 + (f * 13 + s * 101) % 999);
    }
  }
  return d;
}

void Prepare() {
  gFolder = std::filesystem::temp_directory_path() / "hexmarch_bench_computer_purchase";
  std::filesystem::create_directories(gFolder / "game data" / "oobs");
  for (int nation : kNations) {
    std::string error;
    const auto path = gFolder / "game data" / "oobs" / OobFileName(nation);
    if (!WriteOobFile(path.string(), *FullFile(nation), &error)) std::fprintf(stderr, "%s\n", error.c_str());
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
  std::memset(gUnit, 0, sizeof gUnit);
  std::memset(gForm, 0, sizeof gForm);
  std::memset(gLeader, 0, sizeof gLeader);
  std::memset(gTypeSlots, 0, sizeof gTypeSlots);
  std::memset(gWeaponSlots, 0, sizeof gWeaponSlots);
  std::memset(gNameUsed, 0, sizeof gNameUsed);
  gUnitCount = 0;
}

void BM_UnitColumnScanReference(benchmark::State& state) {
  Prepare();
  const uint8_t* image = LoadOobFile(kNations[0]);
  for (auto _ : state) {
    long sum = 0;
    for (int i = 0; i < kReferenceScans; ++i) {
      for (int k = 1; k < kOobUnitEntries; ++k) {
        sum += OobByte({image, kOobFileSize}, kOobUnitClass, k) + OobWord({image, kOobFileSize}, kOobUnitCost, k) +
               OobByte({image, kOobFileSize}, kOobUnitLastYear, k);
      }
    }
    benchmark::DoNotOptimize(sum);
  }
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
