// A battle the computer plays against itself on a generated 60 x 40 map:
// the opening fire plans, then fifteen turns of each side's computer turn
// and end-of-phase pass, the invariants after every step; units move, fire
// and take losses, observers call fire missions, aircraft fly, trucks carry
// infantry and headquarters lay routes; the same seed gives the same battle
// and the same recorded turns.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "ai/computer_turn.h"
#include "ai/goal_hexes.h"
#include "ai/opening_fire.h"
#include "ai/path_finder.h"
#include "mapgen/generator.h"
#include "mapgen/generator_vars.h"
#include "mapgen/locations.h"
#include "platform/png_writer.h"
#include "platform/vfx.h"
#include "runtime/memory_pool.h"
#include "runtime/resources.h"
#include "save/recorder.h"
#include "tests/support/battle_harness.h"
#include "tests/support/scripted_battle.h"
#include "tests/support/test_env.h"
#include "ui/mini_map.h"
#include "world/event_stream.h"
#include "world/hex_occupancy.h"
#include "world/hexgeom.h"
#include "world/map_state.h"
#include "world/random.h"

namespace battletest {
namespace {

constexpr int kWidth = 60;
constexpr int kHeight = 40;
constexpr int kTurns = 15;
constexpr int kPictureEvery = 5;
constexpr int kPoolBytes = 2 * kRecBufferSize + 4000000;

struct BattleRun {
  bool built = false;
  std::vector<uint64_t> digests;     // units after each turn
  std::vector<uint64_t> recordings;  // each side's recorded turn
  int moved[2] = {0, 0};             // units that left their first hex
  int fired[2] = {0, 0};             // units that spent rounds
  int losses[2] = {0, 0};            // units that lost men or were knocked out
  int fireMissions = 0;              // missions ordered, counted after each turn
  int wayPoints = 0;                 // formations with a route, after each turn
  int carried = 0;                   // units riding a carrier, after each turn
  int airOrders = 0;                 // aircraft with an order, after each turn
  std::vector<std::string> pictures;
};

uint64_t Fnv(const uint8_t* bytes, size_t n, uint64_t h = 1469598103934665603ull) {
  for (size_t i = 0; i < n; ++i) {
    h ^= bytes[i];
    h *= 1099511628211ull;
  }
  return h;
}

uint64_t RecordingDigest(int side) {
  const RecChannel& c = gRecChannel[side];
  if (!c.allocated || !gRecBuffer[side] || c.writePos <= 0) return 0;
  return Fnv(gRecBuffer[side], static_cast<size_t>(c.writePos));
}

int RoundsLeft(int u) {
  int n = 0;
  for (int w = 0; w < 4; ++w)
    for (int k = 0; k < 4; ++k) n += gUnit[u].ammo[w][k];
  return n;
}

// Palette entries the picture takes over for the units (red side 0, blue
// side 1, black when knocked out).
constexpr uint8_t kSide0 = 250, kSide1 = 251, kKnockedOut = 252;

// The map as its mini-map colours, five pixels a hex, with each side's live
// units as a dot of its own colour.
std::string SaveMapPicture(const std::string& name) {
  constexpr int kCell = 5;
  const int w = gMaxX * kCell, h = gMaxY * kCell;
  std::vector<uint8_t> pixels(static_cast<size_t>(w) * h);
  for (int y = 0; y < gMaxY; ++y)
    for (int x = 0; x < gMaxX; ++x) {
      const uint8_t colour = static_cast<uint8_t>(MiniMapColour(x, y));
      for (int dy = 0; dy < kCell; ++dy)
        std::memset(&pixels[static_cast<size_t>(y * kCell + dy) * w + x * kCell], colour, kCell);
    }
  for (int u = 0; u < gUnitCount; ++u) {
    if (!gUnit[u].inUse || gLoc[u].x < 0 || gLoc[u].y < 0 || gLoc[u].x >= gMaxX || gLoc[u].y >= gMaxY)
      continue;
    const uint8_t colour = gUnit[u].status >= STATUS_ABANDONED ? kKnockedOut : (gUnit[u].side == 0 ? kSide0 : kSide1);
    for (int dy = 1; dy < kCell - 1; ++dy)
      std::memset(&pixels[static_cast<size_t>(gLoc[u].y * kCell + dy) * w + gLoc[u].x * kCell + 1], colour,
                  kCell - 2);
  }
  uint8_t palette[768];
  const uint8_t* game = VfxPalette();
  for (int i = 0; i < 256; ++i)
    for (int c = 0; c < 3; ++c) palette[i * 3 + c] = game ? game[i * 3 + c] : static_cast<uint8_t>(i);
  const uint8_t marks[3][3] = {{230, 40, 40}, {40, 90, 255}, {0, 0, 0}};
  for (int m = 0; m < 3; ++m) std::memcpy(&palette[(kSide0 + m) * 3], marks[m], 3);
  const std::filesystem::path path = testenv::ArtefactsDir() / name;
  return WriteIndexedPng(path.string(), pixels.data(), w, h, palette) ? path.string() : std::string();
}

// One objective in the middle of the defender's ground, held by it.
void PlaceObjective() {
  for (int i = 0; i < kObjectiveCount; ++i) {
    gScenario.objectiveX[i] = gScenario.objectiveY[i] = kObjectiveUnset;
    gScenario.objectiveValue[i] = 0;
    gScenario.objectiveOwner[i] = 2;
  }
  gScenario.objectiveX[0] = 24;
  gScenario.objectiveY[0] = 14;
  gScenario.objectiveValue[0] = 20;
  gScenario.objectiveOwner[0] = 1;
}

// Beside the scripted forces: the attacker gets a fighter-bomber waiting
// off the map, and a truck beside a rifle squad far behind the line.
void AddSupport() {
  const int16_t formation = static_cast<int16_t>(gUnit[scriptedbattle::FirstOfClass(0, 55)].formation);
  scriptedbattle::CreateFromOob(0, 44, formation, -1, -1);
  scriptedbattle::CreateFromOob(0, 27, formation, 2, 36);
  scriptedbattle::CreateFromOob(0, 1, formation, 3, 36);
}

// What the computer has set going: fire missions, routes and riders.
void CountActivity(BattleRun& run) {
  for (int u = 0; u < gUnitCount; ++u) {
    if (!gUnit[u].inUse) continue;
    const int16_t order = gUnit[u].order;
    if (order == ORDER_BOMBARD || order == ORDER_SMOKE_MISSION || order == ORDER_CLUSTER_MISSION)
      ++run.fireMissions;
    if (gUnit[u].carriedBy >= 0) ++run.carried;
    if (gUnit[u].unitClass == 44 && order != ORDER_NONE) ++run.airOrders;
  }
  for (int f = 0; f < kMaxFormations; ++f)
    if (gForm[f].inUse && gWay[f][0][0] > 0 && gWay[f][0][1] > 0) ++run.wayPoints;
}

BattleRun PlayComputerBattle(uint32_t seed, bool pictures) {
  BattleRun run;
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(testenv::SampleDataDir());
  const bool ownPool = PoolCreate(kPoolBytes);
  {
    BattleHarness battle(kWidth, kHeight, seed);
    gOobBufferNation = -1;
    gQuietEffects = 1;
    scriptedbattle::GenerateFarmlandMap(kWidth, kHeight, seed);
    RandomSeed(seed);
    run.built = scriptedbattle::BuildForces();
    if (run.built) {
      AddSupport();
      PlaceObjective();
      gScenario.gameLength = 20;
      gGameMode = 3;
      ResetFocusHexes();
      for (int side = 0; side < 2; ++side) {
        MoveUnitsOffWater(side);
        SpreadStackedUnits(side);
      }
      auto check = [&battle](const char* step) {
        EXPECT_EQ(battle.InvariantReport(StatusCheck::kMayBeSetDirectly), "")
            << "after " << step << " in turn " << int(gScenario.turn);
      };
      scriptedbattle::Deploy(check);
      // The opening barrage is planned before the first turn.
      PlanOpeningFireMissions(0);
      PlanOpeningFireMissions(1);
      check("the opening fire plans");
      std::vector<std::pair<int16_t, int16_t>> start;
      std::vector<int> rounds;
      for (int u = 0; u < gUnitCount; ++u) {
        start.emplace_back(int16_t{gLoc[u].x}, int16_t{gLoc[u].y});
        rounds.push_back(RoundsLeft(u));
      }
      gRecorderAvailable = 1;
      for (int turn = 1; turn <= kTurns; ++turn) {
        gScenario.turn = static_cast<uint8_t>(turn);
        for (int side = 0; side < 2; ++side) {
          ComputerTurn(side);
          check("the computer turn");
          CountActivity(run);
          run.recordings.push_back(RecordingDigest(side));
          EndOfPhase(side);
          check("the end of the phase");
        }
        run.digests.push_back(scriptedbattle::UnitDigest());
        if (pictures && turn % kPictureEvery == 0)
          run.pictures.push_back(SaveMapPicture("computer_battle_turn" + std::to_string(turn) + ".png"));
      }
      for (int u = 0; u < gUnitCount; ++u) {
        const UnitRecord& r = gUnit[u];
        if (!r.inUse) continue;
        const int side = r.side & 1;
        if (r.menLost > 0 || r.status >= STATUS_ABANDONED) ++run.losses[side];
        // Crews that bailed out during the battle have no start to compare.
        if (static_cast<size_t>(u) >= start.size()) continue;
        if (std::make_pair(int16_t{gLoc[u].x}, int16_t{gLoc[u].y}) != start[u]) ++run.moved[side];
        if (RoundsLeft(u) < rounds[u]) ++run.fired[side];
      }
    }
    for (int channel = 0; channel < kRecChannelCount; ++channel) CloseRecChannel(channel);
    gCurrentRecChannel = -1;
    gRecorderAvailable = 0;
    gOobBufferNation = -1;
  }
  if (ownPool) PoolDestroy();
  std::filesystem::current_path(previous);
  return run;
}

TEST(ComputerBattleTest, FifteenTurnsOfComputerAgainstComputerReplayTheSame) {
  const BattleRun first = PlayComputerBattle(11, true);
  ASSERT_TRUE(first.built) << "the sample order-of-battle files hold the forces";
  ASSERT_EQ(first.digests.size(), static_cast<size_t>(kTurns));
  EXPECT_GT(first.moved[0], 3) << "the attacker advances";
  EXPECT_GT(first.fired[0], 0) << "the attacker fires";
  EXPECT_GT(first.fired[1], 0) << "the defender fires";
  EXPECT_GT(first.losses[0] + first.losses[1], 0) << "the sides fight";
  EXPECT_GT(first.fireMissions, 0) << "the observers call fire missions";
  EXPECT_GT(first.wayPoints, 0) << "headquarters lay routes";
  EXPECT_GT(first.carried, 0) << "trucks carry infantry";
  EXPECT_GT(first.airOrders, 0) << "the fighter-bomber is sent in";
  for (const std::string& picture : first.pictures) EXPECT_FALSE(picture.empty());
  EXPECT_NE(first.recordings.front(), 0u) << "each computer turn is recorded";

  // The replay traces again every sight line a turn gives from those it
  // kept: a kept answer must be the one the ground and smoke give now.
  gCheckKeptSightLines = true;
  gKeptSightLinesChecked = gKeptSightLinesWrong = 0;
  gCheckKeptDdTanks = true;
  gKeptDdTanksWrong = 0;
  const BattleRun again = PlayComputerBattle(11, false);
  gCheckKeptSightLines = false;
  gCheckKeptDdTanks = false;
  EXPECT_EQ(again.digests, first.digests);
  EXPECT_EQ(again.recordings, first.recordings);
  EXPECT_GT(gKeptSightLinesChecked, 1000u) << "the turns ask lines again";
  EXPECT_EQ(gKeptSightLinesWrong, 0u) << "of " << gKeptSightLinesChecked << " kept sight lines";
  EXPECT_EQ(gKeptDdTanksWrong, 0u) << "a unit the kept list of amphibious tanks missed";
}

}  // namespace
}  // namespace battletest
