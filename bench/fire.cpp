// The hit chance and the fire decision, each over a spread of firers and
// targets on a 40 x 40 map, against a reference measured in the same run:
// the hex distance of the same pairs. A hit chance is some forty steps of
// integer arithmetic with a few table reads and draws, so it should cost no
// more than about 100 distance calls; a fire decision (survey, ammunition
// gate, sight, facing, four slots of checks) about 1,000. Reaction fire and
// the computer side ask these thousands of times a turn.
//
// The decisions run with every display off and stop short of a resolver:
// the chosen weapon names an empty slot, so every slot goes through all of
// its checks and none fires.
#include "battle/fire.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <random>

#include "battle/hit_chance.h"
#include "battle/weapon_choice.h"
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

constexpr int kMap = 40;
constexpr int kFirers = 200;
constexpr int kTargets = 200;
constexpr double kHitChanceLimit = 100.0;  // in hex-distance calls
constexpr double kDecisionLimit = 1000.0;  // in hex-distance calls

struct Shot {
  int16_t firer, target, weapon, range;
};

const uint8_t kFirerClasses[] = {1, 12, 13, 9, 24, 4, 45, 206};
const uint8_t kTargetClasses[] = {1, 12, 26, 9, 24, 4, 53, 0};

std::vector<Shot>& Shots() {
  static std::vector<Shot> shots;
  return shots;
}

void PrepareWorld() {
  static bool done = false;
  if (done) return;
  done = true;
  gLiveDisplay = 0;
  gQuietEffects = 1;
  gMaxX = kMap;
  gMaxY = kMap;
  gScenario.visibility = 40;
  gScenario.year = 80;
  gPref[PREF_HIT0] = gPref[PREF_HIT1] = 100;
  gPref[PREF_MOVE_SHOOT] = 1;
  std::mt19937 rng(4242);
  for (int x = 0; x < kMap; ++x)
    for (int y = 0; y < kMap; ++y) {
      HexRecord& h = gBlock[x][y];
      std::memset(&h, 0, sizeof h);
      const uint32_t r = rng() % 10;
      h.flags = r == 0   ? uint32_t{HEX_TREES}
                : r == 1 ? uint32_t{HEX_STONE_BUILDING}
                : r == 2 ? uint32_t{HEX_FIELD}
                         : 0u;
    }
  ClearMapObjects();
  benchforces::RandomWeaponSlots(rng, 5, 40);
  gUnitCount = kFirers + kTargets;
  for (int u = 0; u < gUnitCount; ++u) {
    UnitRecord& r = gUnit[u];
    std::memset(&r, 0, sizeof r);
    const bool firer = u < kFirers;
    r.unitClass = firer ? kFirerClasses[rng() % 8] : kTargetClasses[rng() % 8];
    r.side = firer ? 0 : 1;
    r.inUse = 1;
    r.men = 6;
    r.size = static_cast<uint8_t>(1 + rng() % 5);
    r.experience = static_cast<uint8_t>(40 + rng() % 80);
    r.morale = 60;
    r.rateOfFire = static_cast<uint8_t>(4 + rng() % 12);
    r.speed = 8;
    r.fireControl = static_cast<uint8_t>(rng() % 20);
    r.rangeFinder = static_cast<uint8_t>(rng() % 15);
    r.stabiliser = static_cast<uint8_t>(rng() % 4);
    r.hexesMoved = static_cast<uint8_t>(rng() % 4);
    r.squadFlag = static_cast<uint8_t>(rng() % 2);
    benchforces::SetMovementByClass(r);
    r.leader = -1;
    r.carriedBy = -1;
    r.passenger = -1;
    r.order = ORDER_NONE;
    benchforces::RandomLoadout(r, rng);
    MapObject& o = gLoc[u];
    o.side = r.side;
    o.turretIcon = -1;
    PlaceObject(static_cast<int16_t>(u),
                static_cast<int16_t>(firer ? 2 + rng() % 12 : 14 + rng() % 24),
                static_cast<int16_t>(2 + rng() % (kMap - 4)));
  }
  std::vector<Shot>& shots = Shots();
  shots.resize(4096);
  for (Shot& s : shots) {
    s.firer = static_cast<int16_t>(rng() % kFirers);
    s.target = static_cast<int16_t>(kFirers + rng() % kTargets);
    s.weapon = static_cast<int16_t>(rng() % 16);
    const MapObject& a = gLoc[s.firer];
    const MapObject& b = gLoc[s.target];
    s.range = HexDistance(a.x, a.y, b.x, b.y);
  }
}

void BM_HexDistanceReference(benchmark::State& state) {
  PrepareWorld();
  benchforces::HexDistanceReference(state, Shots());
}
BENCHMARK(BM_HexDistanceReference);

void BM_HitChance(benchmark::State& state) {
  PrepareWorld();
  RandomSeed(1);
  const auto& shots = Shots();
  size_t i = 0;
  for (auto _ : state) {
    const Shot& s = shots[i++ & 4095];
    gUnit[s.firer].order = s.target;
    gLastAmmoKind = static_cast<uint8_t>(i & 1);
    benchmark::DoNotOptimize(HitChance(s.firer, s.weapon, s.target, s.range, 0));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HitChance)->Iterations(100000);

void BM_FireDecision(benchmark::State& state) {
  PrepareWorld();
  RandomSeed(2);
  gChosenWeapon = 4;  // slot 3 is empty: every slot is checked, none fires
  const auto& shots = Shots();
  size_t i = 0;
  for (auto _ : state) {
    const Shot& s = shots[i++ & 4095];
    UnitRecord& f = gUnit[s.firer];
    f.order = s.target;
    f.shotsFired = 0;
    benchmark::DoNotOptimize(FireAtTarget(s.firer, -1));
  }
  gChosenWeapon = 0;
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FireDecision)->Iterations(100000);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double reference = reporter.Rate("BM_HexDistanceReference");
  const double hit = reporter.Rate("BM_HitChance/iterations:100000");
  const double fire = reporter.Rate("BM_FireDecision/iterations:100000");
  if (reference > 0 && hit > 0 && fire > 0) {
    std::printf(
        "hit chances: %.0f calls/s; fire decisions: %.0f calls/s; "
        "reference hex distances: %.0f calls/s\n",
        hit, fire, reference);
    const double hitRatio = reference / hit;
    const double fireRatio = reference / fire;
    PrintRatio("hit chance ratio", hitRatio, kHitChanceLimit);
    PrintRatio("fire decision ratio", fireRatio, kDecisionLimit);
  }
  benchmark::Shutdown();
  return 0;
}
