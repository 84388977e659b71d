// Reaction fire and the recovery pass, against a reference measured in the
// same run: the hex distance of the same pairs.
//
// A reaction-fire decision walks the firer's slots for the longest-range and
// the best weapon, works out a best hit chance and a hit chance, and runs
// the fire routine's checks when it decides to fire: about as much as a fire
// decision and a few hit chances, so no more than about 3,000 distance
// calls. The spotting refresh asks for it for every enemy that sees a mover.
//
// The recovery pass visits every unit of a side and, for each, every friend:
// over 1,000 units that is half a million pairs a side, and most friends are
// too far apart to matter, so a pass of both sides may cost no more than
// about one and a half distance calls a pair. The end of every phase runs
// it.
//
// The decisions run with every display off; the chosen-weapon key names an
// empty slot, so a decision to fire goes through the fire routine's checks
// and no round leaves. Firers stand three hexes or more from any target: no
// close assault changes the world between decisions.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "battle/fire.h"
#include "battle/morale.h"
#include "battle/opfire_filters.h"
#include "bench/bench_forces.h"
#include "bench/recording_reporter.h"
#include "world/hexgeom.h"
#include "world/map_objects.h"
#include "ui/panes.h"
#include "world/preferences.h"
#include "world/random.h"
#include "world/scenario.h"
#include "world/units.h"
#include "world/map_data.h"

namespace {

constexpr int kMap = 60;
constexpr int kFirers = 200;
constexpr int kTargets = 200;
constexpr int kPassUnits = 1000;
constexpr double kDecisionLimit = 3000.0;  // in hex-distance calls
constexpr double kPassLimit = 1500000.0;   // in hex-distance calls

struct Pair {
  int16_t firer, target;
};

const uint8_t kFirerClasses[] = {1, 12, 13, 6, 24, 4, 45, 206};
const uint8_t kTargetClasses[] = {1, 12, 26, 9, 24, 4, 53, 0};

std::vector<Pair>& Pairs() {
  static std::vector<Pair> pairs;
  return pairs;
}

std::vector<UnitRecord>& SavedUnits() {
  static std::vector<UnitRecord> units;
  return units;
}

void CommonSettings() {
  gLiveDisplay = 0;
  gQuietEffects = 1;
  gMaxX = kMap;
  gMaxY = kMap;
  gScenario.visibility = 40;
  gScenario.year = 80;
  gScenario.turn = 20;
  gPref[PREF_HIT0] = gPref[PREF_HIT1] = 100;
  gPref[PREF_MORALE] = 1;
  for (int i = 0; i < kObjectiveCount; ++i) gScenario.objectiveX[i] = 222;
}

void Terrain(std::mt19937& rng) {
  for (int x = 0; x < kMap; ++x)
    for (int y = 0; y < kMap; ++y) {
      HexRecord& h = gBlock[x][y];
      std::memset(&h, 0, sizeof h);
      const uint32_t r = rng() % 10;
      h.flags = r == 0 ? uint32_t{HEX_TREES} : r == 1 ? uint32_t{HEX_STONE_BUILDING} : 0u;
    }
}

void Weapons(std::mt19937& rng) {
  benchforces::RandomWeaponSlots(rng, 20, 60);
}

void MakeUnit(int u, uint8_t unitClass, int side, std::mt19937& rng) {
  UnitRecord& r = gUnit[u];
  std::memset(&r, 0, sizeof r);
  r.unitClass = unitClass;
  r.side = static_cast<uint8_t>(side);
  r.inUse = 1;
  r.men = 6;
  r.size = static_cast<uint8_t>(1 + rng() % 5);
  r.experience = static_cast<uint8_t>(40 + rng() % 80);
  r.morale = 60;
  r.rateOfFire = static_cast<uint8_t>(4 + rng() % 12);
  r.speed = 8;
  r.vision = 40;
  r.fireRangeLimit = 40;
  r.contact = 2;
  benchforces::SetMovementByClass(r);
  r.squadFlag = r.motorised ? 0 : 1;
  r.leader = -1;
  r.carriedBy = -1;
  r.passenger = -1;
  r.crewVehicle = -1;
  r.order = ORDER_NONE;
  benchforces::RandomLoadout(r, rng);
  MapObject& o = gLoc[u];
  o.side = r.side;
  o.turretIcon = -1;
  o.hidden = static_cast<uint8_t>(rng() % 2);
}

void PrepareDecisions() {
  CommonSettings();
  std::mt19937 rng(4242);
  Terrain(rng);
  ClearMapObjects();
  Weapons(rng);
  for (int u = 0; u < kMaxUnits; ++u) gUnit[u].inUse = 0;
  gUnitCount = kFirers + kTargets;
  ResetAllOpFireFilters();
  for (int u = 0; u < gUnitCount; ++u) {
    const bool firer = u < kFirers;
    MakeUnit(u, firer ? kFirerClasses[rng() % 8] : kTargetClasses[rng() % 8], firer ? 0 : 1, rng);
    PlaceObject(static_cast<int16_t>(u),
                static_cast<int16_t>(firer ? 2 + rng() % 10 : 14 + rng() % 24),
                static_cast<int16_t>(2 + rng() % 36));
    // A quarter of the firers follow a filter of their own.
    if (firer && rng() % 4 == 0) {
      OpFireFilter& f = gOpFireFilter[u];
      f.on = 1;
      f.AFVArmourMax = 255;
      f.AFVEngagementRange = static_cast<uint8_t>(rng() % 20);
      f.InfEngagementRange = static_cast<uint8_t>(rng() % 20);
      f.SoftVehicleEngagementRange = static_cast<uint8_t>(rng() % 20);
    }
  }
  std::vector<Pair>& pairs = Pairs();
  pairs.resize(4096);
  for (Pair& p : pairs) {
    p.firer = static_cast<int16_t>(rng() % kFirers);
    p.target = static_cast<int16_t>(kFirers + rng() % kTargets);
  }
  SavedUnits().assign(gUnit, gUnit + gUnitCount);
}

void PreparePass() {
  CommonSettings();
  std::mt19937 rng(77);
  Terrain(rng);
  ClearMapObjects();
  Weapons(rng);
  gUnitCount = kPassUnits;
  for (int u = 0; u < kPassUnits; ++u) {
    MakeUnit(u, kTargetClasses[rng() % 7], u % 2, rng);
    gUnit[u].suppression = static_cast<uint8_t>(rng() % 40);
    PlaceObject(static_cast<int16_t>(u), static_cast<int16_t>(2 + rng() % (kMap - 4)),
                static_cast<int16_t>(2 + rng() % (kMap - 4)));
  }
  SavedUnits().assign(gUnit, gUnit + gUnitCount);
}

void BM_HexDistanceReference(benchmark::State& state) {
  PrepareDecisions();
  benchforces::HexDistanceReference(state, Pairs());
}
BENCHMARK(BM_HexDistanceReference);

void BM_DecideOpFire(benchmark::State& state) {
  PrepareDecisions();
  RandomSeed(3);
  gChosenWeapon = 4;
  const auto& pairs = Pairs();
  const auto& saved = SavedUnits();
  size_t i = 0;
  int fired = 0;
  for (auto _ : state) {
    const Pair& p = pairs[i++ & 4095];
    // Each decision from the fixture's firer: its order and shots as made.
    std::memcpy(&gUnit[p.firer], &saved[static_cast<size_t>(p.firer)], sizeof(UnitRecord));
    fired += DecideOpFire(p.firer, p.target);
  }
  gChosenWeapon = 0;
  benchmark::DoNotOptimize(fired);
  state.counters["reacted"] = fired;
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DecideOpFire)->Iterations(100000);

void BM_RecoverSuppressionPass(benchmark::State& state) {
  PreparePass();
  RandomSeed(4);
  const auto& saved = SavedUnits();
  for (auto _ : state) {
    state.PauseTiming();
    std::memcpy(gUnit, saved.data(), saved.size() * sizeof(UnitRecord));
    state.ResumeTiming();
    RecoverSuppression(0);
    RecoverSuppression(1);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RecoverSuppressionPass)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double reference = reporter.Rate("BM_HexDistanceReference");
  const double decisions = reporter.Rate("BM_DecideOpFire/iterations:100000");
  const double passes = reporter.Rate("BM_RecoverSuppressionPass");
  if (reference > 0 && decisions > 0 && passes > 0) {
    std::printf(
        "reaction-fire decisions: %.0f calls/s; recovery passes over %d units: %.1f passes/s; "
        "reference hex distances: %.0f calls/s\n",
        decisions, kPassUnits, passes, reference);
    const double decisionRatio = reference / decisions;
    const double passRatio = reference / passes;
    PrintRatio("decision ratio", decisionRatio, kDecisionLimit);
    PrintRatio("recovery pass ratio", passRatio, kPassLimit, 0);
  }
  benchmark::Shutdown();
  return 0;
}
