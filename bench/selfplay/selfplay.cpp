// Plays seeded generated battles with the computer on both sides and prints
// one line per battle: seed, map size, missions, turns played, units lost by
// each side, victory objectives held by each side at the end, and the
// result. It shows how the computer opponent plays; it checks nothing.
//
//   hexmarch_selfplay <data folder> [first seed] [count]
//
// The data folder holds "game data" (the order-of-battle and pick-list
// files); nothing in it is written. Seeds default to 1 to 20. The seed
// chooses the battle:
//   map     160 x 200 with 15000 points a side when seed % 3 is 0, else
//           60 x 40 with the game's own allowances;
//   mission by seed % 4: side 0 assaults side 1, side 1 assaults side 0,
//           both advance (a meeting), side 0 advances on a delaying side 1;
//   year    by (seed / 4) % 3: 1955, 1975, 1995.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ai/air_approach.h"
#include "flow/battle_score.h"
#include "runtime/memory_pool.h"
#include "runtime/resources.h"
#include "tests/support/battle_state.h"
#include "tests/support/generated_battle.h"
#include "world/scenario.h"
#include "world/units.h"

namespace {

constexpr int kPoolBytes = 8000000;
constexpr uint16_t kLargeMapPoints = 15000;

struct MissionPair {
  uint8_t side0, side1;
  const char* name;
};
constexpr MissionPair kMissions[4] = {
    {0, 3, "assault/defend"}, {3, 0, "defend/assault"}, {1, 1, "meeting"}, {1, 2, "advance/delay"}};
constexpr uint8_t kYears[3] = {55, 75, 95};

generatedbattle::Spec SpecOf(uint32_t seed) {
  generatedbattle::Spec s;
  s.seed = seed;
  const bool large = seed % 3 == 0;
  s.width = large ? 160 : 60;
  s.height = large ? 200 : 40;
  if (large) s.points[0] = s.points[1] = kLargeMapPoints;
  const MissionPair& m = kMissions[seed % 4];
  s.mission[0] = m.side0;
  s.mission[1] = m.side1;
  s.year = kYears[(seed / 4) % 3];
  return s;
}

const char* ResultText(int16_t level) {
  switch (level) {
    case RESULT_DECISIVE_VICTORY: return "side 0 decisive victory";
    case RESULT_MARGINAL_VICTORY: return "side 0 marginal victory";
    case RESULT_MARGINAL_DEFEAT: return "side 1 marginal victory";
    case RESULT_DECISIVE_DEFEAT: return "side 1 decisive victory";
    default: return "draw";
  }
}

struct SideCount {
  int units = 0;  // in play at the start of the first turn
  int lost = 0;   // of those, abandoned or destroyed at the end
};

void PlayBattle(uint32_t seed) {
  const generatedbattle::Spec spec = SpecOf(seed);
  battletest::QuietEmptyBattle(spec.width, spec.height);
  // The one rule hook the game installs that the empty battle leaves out.
  gSetAirEntryExit = ChooseAirEntryExit;
  gRecorderAvailable = 0;
  gOobBufferNation = -1;
  generatedbattle::SetUp(spec);

  SideCount count[2];
  bool counted[kMaxUnits] = {};
  for (int u = 0; u < UnitLoopBound(); ++u) {
    const UnitRecord& r = gUnit[u];
    if (!r.inUse || r.side > 1 || r.status >= STATUS_ABANDONED) continue;
    counted[u] = true;
    ++count[r.side].units;
  }
  while (generatedbattle::PlayTurn()) {
  }
  const int turns = gScenario.turn;
  gScenario.turn = 99;
  TallyBattleScore();

  for (int u = 0; u < UnitLoopBound(); ++u)
    if (counted[u] && gUnit[u].status >= STATUS_ABANDONED) ++count[gUnit[u].side].lost;
  int held[2] = {0, 0}, value[2] = {0, 0};
  for (int o = 0; o < kObjectiveCount; ++o) {
    const int owner = gScenario.objectiveOwner[o];
    if (owner > 1 || gScenario.objectiveX[o] == kObjectiveUnset) continue;
    ++held[owner];
    value[owner] += gScenario.objectiveValue[o];
  }
  const std::string size = std::to_string(spec.width) + "x" + std::to_string(spec.height);
  std::printf("%4u  %-7s  %-14s  %4d  %4d  %3d/%-3d  %3d/%-3d  %2d (%4d)  %2d (%4d)  %s\n", seed, size.c_str(),
              kMissions[seed % 4].name, spec.year + 1900, turns, count[0].lost, count[0].units, count[1].lost,
              count[1].units, held[0], value[0], held[1], value[1],
              ResultText(ResultLevelOfSide0(gScenario.score[0], gScenario.score[1])));
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <data folder> [first seed] [count]\n", argv[0]);
    return 2;
  }
  std::error_code ec;
  std::filesystem::current_path(argv[1], ec);
  if (ec) {
    std::fprintf(stderr, "%s: %s\n", argv[1], ec.message().c_str());
    return 1;
  }
  const uint32_t first = argc > 2 ? static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10)) : 1;
  const int battles = argc > 3 ? std::atoi(argv[3]) : 20;
  if (!PoolCreate(kPoolBytes)) {
    std::fprintf(stderr, "no memory for the pool\n");
    return 1;
  }
  std::printf("seed  map      missions        year  turns lost/units  lost/units  held (value)  held (value)  result\n");
  std::printf("                                            side 0      side 1      side 0        side 1\n");
  for (int i = 0; i < battles; ++i) PlayBattle(first + static_cast<uint32_t>(i));
  PoolDestroy();
  return 0;
}
