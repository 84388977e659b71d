// The path finder: its early answers, its limits, the order in which it
// breaks ties, crowding, and its path costs against a plain uniform-cost
// search on random maps.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>
#include <queue>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "ai/path_finder.h"
#include "battle/blast.h"
#include "battle/move_cost.h"
#include "tests/support/battle_harness.h"
#include "world/hex_occupancy.h"
#include "world/hexgeom.h"
#include "world/scenario.h"

namespace battletest {
namespace {

struct Hex {
  int16_t x;
  int16_t y;
  bool operator==(const Hex&) const = default;
};

Hex Step(Hex h, int direction) {
  Hex out{};
  StepHex(direction, 1, h.x, h.y, &out.x, &out.y);
  return out;
}

// Every hex inside the map's border given one of the terrains at random,
// column by column.
template <size_t N>
void RandomGround(BattleHarness& battle, int width, int height, const HexSpec (&terrains)[N],
                  std::mt19937& rng) {
  for (int x = 1; x < width - 1; ++x)
    for (int y = 1; y < height - 1; ++y) battle.SetHex(x, y, terrains[rng() % N]);
}

// The hexes of the last path, start side last, as FindPath left them.
std::vector<Hex> PathHexes(int16_t n) {
  std::vector<Hex> path;
  for (int i = 0; i < n; ++i) path.push_back({gPath[i].x, gPath[i].y});
  return path;
}

// What the unit pays along the path (counts as the search saw them).
int PathCost(int16_t unit, const std::vector<Hex>& path) {
  int cost = 0;
  for (const Hex& h : path) cost += MoveCost(h.x, h.y, unit, 0);
  return cost;
}

// gPath[0] is the goal, each entry next to the one before and the last next
// to the start.
std::string PathShapeError(Hex from, Hex to, const std::vector<Hex>& path) {
  if (path.empty()) return "empty";
  if (!(path.front() == to)) return "does not end at the goal";
  for (size_t i = 1; i < path.size(); ++i)
    if (HexDistance(path[i - 1].x, path[i - 1].y, path[i].x, path[i].y) != 1)
      return "entries " + std::to_string(i - 1) + " and " + std::to_string(i) + " not adjacent";
  if (HexDistance(path.back().x, path.back().y, from.x, from.y) != 1) return "first step not next to start";
  return "";
}

// The cheapest cost from one hex to another over the hexes strictly inside
// the map, by a plain uniform-cost search; INT_MAX when unreachable.
int ReferenceCost(int16_t unit, Hex from, Hex to) {
  std::vector<int> best(kMapColumns * kMapRows, INT_MAX);
  using Item = std::pair<int, int>;  // cost, x * kMapRows + y
  std::priority_queue<Item, std::vector<Item>, std::greater<>> queue;
  best[from.x * kMapRows + from.y] = 0;
  queue.push({0, from.x * kMapRows + from.y});
  while (!queue.empty()) {
    const auto [cost, at] = queue.top();
    queue.pop();
    if (cost > best[at]) continue;
    const Hex h{static_cast<int16_t>(at / kMapRows), static_cast<int16_t>(at % kMapRows)};
    if (h == to) return cost;
    for (int d = 0; d < 6; ++d) {
      const Hex n = Step(h, d);
      if (n.x < 1 || n.x >= gMaxX - 1 || n.y < 1 || n.y >= gMaxY - 1) continue;
      const int step = MoveCost(n.x, n.y, unit, 0);
      if (step >= kImpassable) continue;
      const int index = n.x * kMapRows + n.y;
      if (cost + step < best[index]) {
        best[index] = cost + step;
        queue.push({cost + step, index});
      }
    }
  }
  return INT_MAX;
}

// The search as a sorted open list taken from the top, written plainly with
// InsertOpenNode: the order FindPath's own queue must keep. It takes at most
// `limit` nodes; `order`, when given, gets the place each hex was taken at
// (0 never). The result and the stored path.
// The best keys the search reached each hex with (-1 not reached), as
// FindPath leaves gPathCost: `reachedKeys`.
int16_t reachedKeys[kMapColumns][kMapRows];
std::pair<int, std::vector<Hex>> SortedListSearch(int16_t unit, Hex from, Hex to, int limit = kPathMaxTaken,
                                                  std::vector<int>* order = nullptr, int16_t budget = kPathBudget) {
  int16_t (&best)[kMapColumns][kMapRows] = reachedKeys;
  static uint8_t entered[kMapColumns][kMapRows];
  std::memset(best, 0xFF, sizeof best);
  std::vector<OpenNode> open(kOpenListSize + 1);
  int16_t count = InsertOpenNode(from.x, from.y, 0, 0, budget, open.data());
  bool reached = false;
  for (int taken = 1; count > 0 && taken <= limit; ++taken) {
    const OpenNode node = open[--count];
    if (node.key < best[node.x][node.y]) continue;
    best[node.x][node.y] = node.key;
    entered[node.x][node.y] = static_cast<uint8_t>(node.tag);
    if (order) (*order)[node.x * kMapRows + node.y] = taken;
    if (Hex{node.x, node.y} == to) {
      reached = true;
      break;
    }
    for (int d = 0; d < 6; ++d) {
      const Hex n = Step({node.x, node.y}, d);
      if (n.x < 1 || n.x >= gMaxX - 1 || n.y < 1 || n.y >= gMaxY - 1) continue;
      const int key = node.key - MoveCost(n.x, n.y, unit, 0);
      if (key <= best[n.x][n.y]) continue;
      best[n.x][n.y] = static_cast<int16_t>(key);
      if (count > kOpenListSize - 1) return {-1, {}};
      count = InsertOpenNode(n.x, n.y, static_cast<int16_t>(d), count, static_cast<int16_t>(key), open.data());
    }
  }
  if (!reached) return {-1, {}};
  std::vector<Hex> path;
  for (Hex h = to; !(h == from) && path.size() < kPathMaxSteps; h = Step(h, (entered[h.x][h.y] + 3) % 6))
    path.push_back(h);
  return {static_cast<int>(path.size()), path};
}

TEST(InsertOpenNode, KeepsKeysAscendingAndEqualKeysOldestOnTop) {
  OpenNode list[8] = {};
  int16_t count = 0;
  const int16_t keys[] = {5, 9, 5, 1, 9, 5};
  for (int16_t tag = 0; tag < 6; ++tag) count = InsertOpenNode(0, 0, tag, count, keys[tag], list);
  ASSERT_EQ(count, 6);
  // Taken from the top: 9 (older first), then the three 5s oldest first.
  const int16_t expectedTags[] = {3, 5, 2, 0, 4, 1};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(list[i].tag, expectedTags[i]) << "position " << i;
    if (i > 0) {
      EXPECT_LE(list[i - 1].key, list[i].key);
    }
  }
}

constexpr uint8_t kPathTank = kClassTank;  // 2 points a clear hex, 4 a tree hex

TEST_F(BattleTest, FindPathEarlyAnswersAndLimits) {
  struct Case {
    const char* name;
    Hex from, to;
    int16_t budget;
    int16_t expected;
  };
  const Case cases[] = {
      {"start is the goal", {8, 8}, {8, 8}, kPathBudget, 0},
      {"adjacent", {8, 8}, {9, 8}, kPathBudget, 1},
      {"goal on the west border", {5, 8}, {0, 8}, kPathBudget, -1},
      {"goal on the east border", {20, 8}, {23, 8}, kPathBudget, -1},
      {"goal on the north border", {8, 3}, {8, 0}, kPathBudget, -1},
      {"goal on the south border", {8, 20}, {8, 23}, kPathBudget, -1},
      {"start off the map", {-1, 8}, {8, 8}, kPathBudget, -1},
      {"budget one short", {3, 8}, {13, 8}, 19, -1},
      {"budget exactly the cost", {3, 8}, {13, 8}, 20, 10},
  };
  for (const Case& c : cases) {
    SetUp();
    const int16_t u = battle->AddUnit(0, kPathTank, c.from.x < 0 ? -1 : c.from.x, c.from.y);
    gPath[0] = PathStep{-7, -7};
    const int16_t n = FindPath(u, c.budget, c.from.x, c.from.y, c.to.x, c.to.y);
    EXPECT_EQ(n, c.expected) << c.name;
    if (n == 0 || n == -1) {
      EXPECT_EQ(ByValue(gPath[0].x), -7) << c.name << ": path left alone";
    } else {
      EXPECT_EQ(PathShapeError(c.from, c.to, PathHexes(n)), "") << c.name;
    }
  }
}

TEST_F(BattleTest, FindPathNeverSearchesTheBorderRing) {
  const int16_t u = battle->AddUnit(0, kPathTank, 2, 1);
  ASSERT_EQ(FindPath(u, kPathBudget, 2, 1, 20, 1), 18);
  for (int x = 0; x < battle->Width(); ++x) {
    EXPECT_EQ(gPathCost[x][0], -1) << x;
    EXPECT_EQ(gPathCost[x][battle->Height() - 1], -1) << x;
  }
  for (int y = 0; y < battle->Height(); ++y) {
    EXPECT_EQ(gPathCost[0][y], -1) << y;
    EXPECT_EQ(gPathCost[battle->Width() - 1][y], -1) << y;
  }
}

TEST_F(BattleTest, AdjacentImpassableGoalFailsWithoutSearching) {
  battle->SetHex(9, 8, {HEX_WATER, -2, 40});
  const int16_t u = battle->AddUnit(0, kPathTank, 8, 8);
  ASSERT_GT(FindPath(u, kPathBudget, 8, 8, 12, 8), 0);
  const std::vector<int16_t> before(&gPathCost[0][0], &gPathCost[0][0] + kMapColumns * kMapRows);
  const uint64_t nodes = gPathNodesTaken;
  EXPECT_EQ(FindPath(u, kPathBudget, 8, 8, 9, 8), -1);
  EXPECT_EQ(gPathNodesTaken, nodes) << "no search ran";
  EXPECT_TRUE(std::equal(before.begin(), before.end(), &gPathCost[0][0])) << "no search ran";
}

TEST_F(BattleTest, UnreachableGoalFails) {
  // A lake wall across the whole map.
  for (int y = 1; y < battle->Height() - 1; ++y) battle->SetHex(12, y, {HEX_WATER, -2, 40});
  const int16_t u = battle->AddUnit(0, kPathTank, 5, 8);
  EXPECT_EQ(FindPath(u, kPathBudget, 5, 8, 18, 8), -1);
}

TEST_F(BattleTest, EqualCostsFollowTheDirectionOrder) {
  // Each goal two steps away is reached through two neighbours of the start
  // at the same cost; the neighbour of the lower direction was queued first
  // and is taken first, so its path wins.
  const Hex start{10, 10};
  const int pairs[][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {0, 5}};
  for (const auto& pair : pairs) {
    SetUp();
    const int16_t u = battle->AddUnit(0, kPathTank, start.x, start.y);
    const Hex first = Step(start, pair[0]);
    const Hex goal = Step(first, pair[1]);
    ASSERT_EQ(goal, Step(Step(start, pair[1]), pair[0]));
    ASSERT_EQ(FindPath(u, kPathBudget, start.x, start.y, goal.x, goal.y), 2);
    EXPECT_EQ((Hex{gPath[1].x, gPath[1].y}), first) << "directions " << pair[0] << " and " << pair[1];
  }
}

TEST(FindPathLong, APathOver260StepsKeepsTheStepsNearestTheGoal) {
  // Water walls every third column, open at the top and the bottom by
  // turns: a serpent of about 300 steps.
  BattleHarness battle(26, 44);
  for (int x = 3; x < 24; x += 3) {
    const int gapY = (x / 3) % 2 == 1 ? 42 : 1;
    for (int y = 1; y < 43; ++y)
      if (y != gapY) battle.SetHex(x, y, {HEX_WATER, -2, 40});
  }
  const Hex from{1, 1};
  const Hex to{24, 42};
  const int16_t u = battle.AddUnit(0, kPathTank, from.x, from.y);
  const int16_t n = FindPath(u, kPathBudget, from.x, from.y, to.x, to.y);
  ASSERT_EQ(n, 260);
  const std::vector<Hex> path = PathHexes(n);
  EXPECT_EQ(path.front(), to);
  for (int i = 1; i < n; ++i) ASSERT_EQ(HexDistance(path[i - 1].x, path[i - 1].y, path[i].x, path[i].y), 1) << i;
  EXPECT_GT(HexDistance(path.back().x, path.back().y, from.x, from.y), 1) << "the cut end is not next to the start";
  EXPECT_GT(ReferenceCost(u, from, to), 2 * 260);
}

// While the counts are kept, each rebuild after a change of what they are
// counted from gives what a fresh rebuild gives; one with nothing changed
// leaves them as they were.
TEST_F(BattleTest, KeptHexUnitCountsAnswerAsFreshOnes) {
  const Hex here{6, 10}, there{9, 12};
  struct Case {
    const char* change;
    std::function<void(int16_t a, int16_t b)> apply;
  };
  const Case cases[] = {
      {"nothing", [](int16_t, int16_t) {}},
      {"a unit moves", [&](int16_t a, int16_t) { PlaceObject(a, there.x, there.y); }},
      {"a unit leaves the map", [](int16_t a, int16_t) { PlaceObject(a, -1, -1); }},
      {"its place is written over", [&](int16_t a, int16_t) { gLoc[a].x = there.x, gLoc[a].y = there.y; }},
      {"a unit is wrecked", [](int16_t a, int16_t) { gUnit[a].status = STATUS_DESTROYED; }},
      {"a record is taken by the other side", [](int16_t, int16_t b) { gLoc[b].side = 1; }},
      {"the computer plays the other side", [](int16_t, int16_t) { gGameMode = 1; }},
      {"a count written by hand, and said so",
       [&](int16_t, int16_t) {
         gHexUnitCount[there.x][there.y] = 7;
         NoteHexUnitCountChanged();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    SetUp();
    const int16_t a = battle->AddUnit(0, kClassRifles, here.x, here.y);
    const int16_t b = battle->AddUnit(0, kClassRifles, here.x, here.y);
    battle->AddUnit(1, kClassRifles, there.x, there.y);
    gUnit[b].status = STATUS_DESTROYED;
    gGameMode = 0;
    KeepHexUnitCount(true);
    RebuildHexUnitCount(0);
    c.apply(a, b);
    RebuildHexUnitCount(0);
    std::vector<uint8_t> kept(&gHexUnitCount[0][0], &gHexUnitCount[0][0] + sizeof gHexUnitCount);
    KeepHexUnitCount(false);
    RebuildHexUnitCount(0);
    EXPECT_TRUE(std::equal(kept.begin(), kept.end(), &gHexUnitCount[0][0]));
  }
}

// The counts as a plain rebuild makes them: every unit on the map counted
// into its hex, a wreck of the side twice while the computer plays it, no
// hex above 255.
std::vector<uint8_t> PlainHexUnitCounts(int side) {
  std::vector<uint8_t> counts(kMapColumns * kMapRows, 0);
  for (int u = 0; u < UnitLoopBound(); ++u) {
    const MapObject& o = gLoc[u];
    if (IsOffMap(o.x, o.y) || !InMapStorage(o.x, o.y)) continue;
    uint8_t& count = counts[o.x * kMapRows + o.y];
    if (count < 255) ++count;
    if (o.side == side && gUnit[u].status > STATUS_ROUTED && gGameMode == side && count < 255) ++count;
  }
  return counts;
}

// Kept counts follow the units that change, one rebuild after another,
// as a plain count of every unit does: units moving across the map, onto
// its edges and off it, stacked past 255 on one hex and leaving it,
// wrecked and mended, records passing to the other side or to neither,
// pictures changing, the computer playing either side. And the hexes they
// say changed since a mark hold every hex whose count differs from the
// counts then, where they say they know.
TEST(KeptHexUnitCounts, FollowEachChangeAsAPlainCount) {
  BattleHarness battle(40, 30);
  std::mt19937 rng(5150);
  std::vector<int16_t> units;
  const auto anywhere = [&](int16_t u) {
    switch (rng() % 8) {
      case 0:  // off the map
        gLoc[u].x = gLoc[u].y = -1;
        break;
      case 1:  // the border ring
        gLoc[u].x = static_cast<int16_t>(rng() % 2 ? 0 : 39);
        gLoc[u].y = static_cast<int16_t>(rng() % 30);
        break;
      case 2:  // the stack
        gLoc[u].x = 20, gLoc[u].y = 15;
        break;
      default:
        gLoc[u].x = static_cast<int16_t>(1 + rng() % 38);
        gLoc[u].y = static_cast<int16_t>(1 + rng() % 28);
    }
  };
  for (int i = 0; i < 300; ++i) units.push_back(battle.AddUnit(i % 2, kClassRifles, 20, 15));
  for (int i = 0; i < 60; ++i) anywhere(units[rng() % units.size()]);
  for (int i = 0; i < 100; ++i) gUnit[units[rng() % units.size()]].status = STATUS_DESTROYED;
  gGameMode = 0;
  KeepHexUnitCount(true);
  int side = 0;
  RebuildHexUnitCount(side);
  bool capped = false, leftTheCap = false;
  struct Marked {
    HexCountMark mark;
    std::vector<uint8_t> counts;
  };
  std::vector<Marked> marks;
  int known = 0;
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    for (int change = rng() % 4; change >= 0; --change) {
      const int16_t u = units[rng() % units.size()];
      switch (rng() % 7) {
        case 0:
        case 1:
          anywhere(u);
          break;
        case 2:
          gUnit[u].status = gUnit[u].status > STATUS_ROUTED ? STATUS_READY : STATUS_DESTROYED;
          break;
        case 3:
          gLoc[u].side = static_cast<int16_t>(rng() % 2 ? 1 - gLoc[u].side : -1);
          break;
        case 4:
          gLoc[u].icon = static_cast<int16_t>(rng() % 100);
          break;
        case 5:
          if (round % 25 == 0) gGameMode = static_cast<uint16_t>(rng() % 4);
          break;
        default:
          if (round % 10 == 0) side = 1 - side;
      }
    }
    RebuildHexUnitCount(side);
    const std::vector<uint8_t> plain = PlainHexUnitCounts(side);
    ASSERT_TRUE(std::equal(plain.begin(), plain.end(), &gHexUnitCount[0][0]));
    for (const Marked& m : marks) {
      const uint16_t* hexes = nullptr;
      size_t count = 0;
      if (!HexUnitCountsChangedSince(m.mark, SIZE_MAX, &hexes, &count)) continue;
      ++known;
      std::vector<bool> listed(plain.size(), false);
      for (size_t i = 0; i < count; ++i) listed[hexes[i]] = true;
      for (size_t h = 0; h < plain.size(); ++h) {
        if (plain[h] != m.counts[h]) {
          ASSERT_TRUE(listed[h]) << "hex " << h;
        }
      }
    }
    if (round % 7 == 0) {
      if (marks.size() == 6) marks.erase(marks.begin());
      marks.push_back({MarkHexUnitCounts(), plain});
    }
    capped = capped || gHexUnitCount[20][15] == 255;
    leftTheCap = leftTheCap || (capped && gHexUnitCount[20][15] < 255);
  }
  EXPECT_TRUE(capped && leftTheCap) << "the stack came down from past the cap";
  EXPECT_GT(known, 500) << "most marks are answered from the kept changes";
  KeepHexUnitCount(false);
}

TEST_F(BattleTest, CrowdingBendsOnlyTheComputersPath) {
  // Four units on the hex straight ahead; trees on both sides of it. The
  // computer pays 4 x 4 + 6 = 22 on top and goes round through the trees;
  // a human side pays 4 and goes straight.
  const Hex from{4, 10}, to{8, 10}, crowded{6, 10};
  struct Case {
    uint16_t gameMode;
    bool throughCrowd;
  };
  for (const Case c : {Case{0, false}, Case{3, false}, Case{1, true}, Case{2, true}}) {
    SetUp();
    for (int x = 4; x <= 8; ++x)
      for (int y = 8; y <= 12; ++y)
        if (y != 10) battle->SetHex(x, y, {HEX_TREES});
    const int16_t u = battle->AddUnit(0, kPathTank, from.x, from.y);
    for (int i = 0; i < 4; ++i) battle->AddUnit(0, kClassRifles, crowded.x, crowded.y);
    gGameMode = c.gameMode;
    gCurrentSide = 0;
    const int16_t n = FindPath(u, kPathBudget, from.x, from.y, to.x, to.y);
    ASSERT_GT(n, 0) << "game mode " << c.gameMode;
    const std::vector<Hex> path = PathHexes(n);
    bool through = false;
    for (const Hex& h : path) through = through || h == crowded;
    EXPECT_EQ(through, c.throughCrowd) << "game mode " << c.gameMode;
    EXPECT_EQ(PathCost(u, path), ReferenceCost(u, from, to)) << "game mode " << c.gameMode;
  }
}

TEST(FindPathRandom, CostsMatchAPlainUniformCostSearch) {
  const HexSpec terrains[] = {{}, {}, {HEX_ROAD}, {HEX_TREES}, {HEX_STREAM}, {HEX_WATER, -2, 40}, {HEX_SWAMP}};
  BattleHarness battle(16, 14);
  int reached = 0;
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    battle.Reset(16, 14);
    std::mt19937 rng(seed);
    RandomGround(battle, 16, 14, terrains, rng);
    Hex from{}, to{};
    do {
      from = {static_cast<int16_t>(1 + rng() % 14), static_cast<int16_t>(1 + rng() % 12)};
      to = {static_cast<int16_t>(1 + rng() % 14), static_cast<int16_t>(1 + rng() % 12)};
    } while (HexDistance(from.x, from.y, to.x, to.y) < 2);
    battle.SetHex(from.x, from.y, {});
    const uint8_t cls = seed % 2 ? kClassTank : kClassRifles;
    const int16_t u = battle.AddUnit(0, cls, from.x, from.y);
    // A few bystanders make some hexes crowded.
    for (int i = 0; i < 3; ++i)
      battle.AddUnit(1, kClassRifles, static_cast<int>(1 + rng() % 14), static_cast<int>(1 + rng() % 12));
    gGameMode = static_cast<uint16_t>(seed % 4);
    const int16_t n = FindPath(u, kPathBudget, from.x, from.y, to.x, to.y);
    const int reference = ReferenceCost(u, from, to);
    if (reference == INT_MAX) {
      EXPECT_EQ(n, -1) << "seed " << seed;
      continue;
    }
    ASSERT_GT(n, 0) << "seed " << seed;
    ++reached;
    const std::vector<Hex> path = PathHexes(n);
    EXPECT_EQ(PathShapeError(from, to, path), "") << "seed " << seed;
    EXPECT_EQ(PathCost(u, path), reference) << "seed " << seed;
    EXPECT_EQ(kPathBudget - gPathCost[to.x][to.y], reference) << "seed " << seed;
  }
  EXPECT_GE(reached, 20) << "most random maps must have a path to compare";
}

}  // namespace
}  // namespace battletest

namespace battletest {
namespace {

TEST(FindPathRandom, TakesNodesInTheSortedListsOrder) {
  // Roads and clear ground make many equal keys; the paths must be the very
  // ones a sorted list taken from the top lays.
  const HexSpec terrains[] = {{}, {}, {}, {HEX_ROAD}, {HEX_ROAD}, {HEX_TREES}, {HEX_WATER, -2, 40}};
  BattleHarness battle(30, 24);
  for (uint32_t seed = 1; seed <= 30; ++seed) {
    battle.Reset(30, 24);
    std::mt19937 rng(seed);
    RandomGround(battle, 30, 24, terrains, rng);
    const Hex from{static_cast<int16_t>(1 + rng() % 28), static_cast<int16_t>(1 + rng() % 22)};
    const Hex to{static_cast<int16_t>(1 + rng() % 28), static_cast<int16_t>(1 + rng() % 22)};
    if (HexDistance(from.x, from.y, to.x, to.y) < 2) continue;
    const int16_t u = battle.AddUnit(0, kClassTank, from.x, from.y);
    for (int i = 0; i < 6; ++i)
      battle.AddUnit(0, kClassRifles, static_cast<int>(1 + rng() % 28), static_cast<int>(1 + rng() % 22));
    gGameMode = static_cast<uint16_t>(seed % 4);
    const int16_t n = FindPath(u, kPathBudget, from.x, from.y, to.x, to.y);
    const auto [expected, path] = SortedListSearch(u, from, to);
    ASSERT_EQ(n, expected) << "seed " << seed;
    EXPECT_TRUE(PathHexes(n > 0 ? n : 0) == path) << "seed " << seed;
  }
}

}  // namespace
}  // namespace battletest

namespace battletest {
namespace {

// Through a computer's turn the searches keep each kind of unit's costs from
// one search to the next. Units move, the ground changes and units run out
// of swimming points between the searches; every search must still be the
// one a fresh search of the sorted list makes.
TEST(FindPathRandom, KeptCostsGiveTheSearchesOfFreshOnes) {
  const HexSpec terrains[] = {{}, {}, {HEX_ROAD}, {HEX_TREES}, {HEX_STREAM}, {HEX_WATER, -1, 40}, {HEX_SWAMP}};
  BattleHarness battle(40, 30);
  std::mt19937 rng(77);
  RandomGround(battle, 40, 30, terrains, rng);
  const uint8_t classes[] = {kClassTank, kClassAmphibian, kClassRifles, kClassTruck, kClassAmphibian, kClassRifles};
  std::vector<int16_t> units;
  for (int i = 0; i < 12; ++i) {
    const int16_t u = battle.AddUnit(i % 2, classes[i % std::size(classes)], static_cast<int>(1 + rng() % 38),
                                     static_cast<int>(1 + rng() % 28));
    if (gUnit[u].unitClass == kClassAmphibian) gUnit[u].swim = 6;
    units.push_back(u);
  }
  gGameMode = 3;
  KeepMoveCostTables(true);
  int paths = 0;
  for (int round = 0; round < 80; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    const int16_t u = units[rng() % units.size()];
    const Hex from{gLoc[u].x, gLoc[u].y};
    const Hex to{static_cast<int16_t>(1 + rng() % 38), static_cast<int16_t>(1 + rng() % 28)};
    if (HexDistance(from.x, from.y, to.x, to.y) >= 2) {
      gCurrentSide = gUnit[u].side;
      const int16_t n = FindPath(u, kPathBudget, from.x, from.y, to.x, to.y);
      const auto [expected, path] = SortedListSearch(u, from, to);
      ASSERT_EQ(n, expected);
      EXPECT_TRUE(PathHexes(n > 0 ? n : 0) == path);
      paths += n > 0;
    }
    // Between the searches: a unit moves, the ground changes under a blast
    // or a tank's tracks, a swimmer uses its points.
    const int16_t mover = units[rng() % units.size()];
    PlaceObject(mover, static_cast<int16_t>(1 + rng() % 38), static_cast<int16_t>(1 + rng() % 28));
    if (round % 3 == 0) {
      const int x = static_cast<int>(1 + rng() % 38), y = static_cast<int>(1 + rng() % 28);
      gBlock[x][y].flags ^= round % 2 ? HEX_TREES : HEX_HOLE;
      NoteMapLayerChange();
    }
    if (round % 2 == 0)
      for (int16_t s : units)
        if (gUnit[s].swim > 0) gUnit[s].movesUsed = static_cast<uint8_t>(gUnit[s].movesUsed ? 0 : 9);
  }
  KeepMoveCostTables(false);
  EXPECT_GT(paths, 30);
}

}  // namespace
}  // namespace battletest

namespace battletest {
namespace {

// A crater, a minefield found, wire cut: through the computer's turn the
// battle changes one hex's layers at a time, and the kept costs work out
// again only the hexes noted. Each round changes one layer of a hex on the
// path just found, or beside it; now and then more hexes are noted at once
// than the notes keep. Every search must still be the one a fresh search
// of the sorted list makes.
TEST(FindPathRandom, KeptCostsFollowEachHexNotedChanged) {
  struct Change {
    const char* what;
    void (*apply)(int x, int y);
  };
  const Change changes[] = {
      {"a crater", [](int x, int y) { gBlock[x][y].flags |= HEX_HOLE; }},
      {"trees", [](int x, int y) { gBlock[x][y].flags ^= HEX_TREES; }},
      {"a building fallen", [](int x, int y) { gBlock[x][y].flags = HEX_ROUGH; }},
      {"a minefield found", [](int x, int y) { gMineDetect[x][y] = 1; }},
      {"a minefield cleared", [](int x, int y) { gMine[x][y] = gMineDetect[x][y] = 0; }},
      {"a minefield the defender laid", [](int x, int y) { gMine[x][y] = 1; }},
      {"wire", [](int x, int y) { gWire[x][y] ^= 1; }},
      {"dragon's teeth", [](int x, int y) { gDragon[x][y] ^= 1; }},
  };
  const HexSpec terrains[] = {{}, {}, {HEX_ROAD}, {HEX_TREES}, {HEX_STREAM}, {HEX_SWAMP}};
  BattleHarness battle(40, 30);
  std::mt19937 rng(31);
  RandomGround(battle, 40, 30, terrains, rng);
  const uint8_t classes[] = {kClassTank, kClassRifles, kClassTruck, kClassAmphibian};
  std::vector<int16_t> units;
  for (int i = 0; i < 8; ++i)
    units.push_back(battle.AddUnit(i % 2, classes[i % std::size(classes)], static_cast<int>(1 + rng() % 38),
                                   static_cast<int>(1 + rng() % 28)));
  gScenario.mission[1] = 3;  // side 1 defends: it knows its own minefields
  gGameMode = 3;
  KeepMoveCostTables(true);
  int paths = 0;
  for (int round = 0; round < 120; ++round) {
    const Change& change = changes[round % std::size(changes)];
    SCOPED_TRACE(testing::Message() << "round " << round << ", after " << change.what);
    const int16_t u = units[rng() % units.size()];
    const Hex from{gLoc[u].x, gLoc[u].y};
    const Hex to{static_cast<int16_t>(1 + rng() % 38), static_cast<int16_t>(1 + rng() % 28)};
    if (HexDistance(from.x, from.y, to.x, to.y) < 2) continue;
    gCurrentSide = gUnit[u].side;
    const int16_t n = FindPath(u, kPathBudget, from.x, from.y, to.x, to.y);
    const auto [expected, path] = SortedListSearch(u, from, to);
    ASSERT_EQ(n, expected);
    ASSERT_TRUE(PathHexes(n > 0 ? n : 0) == path);
    if (n <= 0) continue;
    ++paths;
    // The change, on the path or a step beside it, noted at its hex.
    Hex at = path[rng() % path.size()];
    if (rng() % 3 == 0) at = Step(at, static_cast<int>(rng() % 6));
    if (at.x < 1 || at.x > 38 || at.y < 1 || at.y > 28) continue;
    change.apply(at.x, at.y);
    NoteHexLayerChange(at.x, at.y);
    if (round % 15 == 14) {
      // More hexes noted than are kept, the changed one first.
      for (uint32_t i = 0; i < kHexLayerNoteCount; ++i)
        NoteHexLayerChange(static_cast<int>(1 + rng() % 38), static_cast<int>(1 + rng() % 28));
    }
    // The same search again, over the changed hex.
    const int16_t again = FindPath(u, kPathBudget, from.x, from.y, to.x, to.y);
    const auto [expectedAgain, pathAgain] = SortedListSearch(u, from, to);
    ASSERT_EQ(again, expectedAgain);
    EXPECT_TRUE(PathHexes(again > 0 ? again : 0) == pathAgain);
  }
  KeepMoveCostTables(false);
  EXPECT_GT(paths, 60);
}

// The rules' own changes to a hex, made while the costs are kept: each must
// leave the next search the one a fresh search makes. A wall of one terrain
// lies across the way, and the rule changes its hex (10, 10). A building
// falls to rubble whether or not its crater can be placed (no map record
// free, or a stream under it, where shells leave none).
TEST(KeptCostTables, FollowTheChangesTheRulesMakeToAHex) {
  struct Case {
    const char* what;
    HexSpec wall, hex;
    bool recordsTaken;
    void (*rule)(int16_t weapon);
  };
  const auto shell = [](int16_t weapon) { ApplyHitToTerrain(10, 10, weapon, 0); };
  const auto blast = [](int16_t) { DamageHex(10, 10, 20); };
  const HexSpec water{HEX_WATER, -2, 40};
  const Case cases[] = {
      {"a crater on open ground", {HEX_TREES}, {}, false, blast},
      {"a wooden bridge falls", water, {HEX_WOOD_BRIDGE | HEX_ROAD, -2, 40}, false, blast},
      {"a building falls", {HEX_STONE_BUILDING}, {HEX_STONE_BUILDING}, false, shell},
      {"a building falls with every map record taken", {HEX_STONE_BUILDING}, {HEX_STONE_BUILDING}, true, shell},
      {"a building on a stream falls", {HEX_STONE_BUILDING | HEX_STREAM}, {HEX_STONE_BUILDING | HEX_STREAM}, false,
       shell},
  };
  BattleHarness battle(24, 24);
  const Hex from{3, 10}, to{20, 10};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bool changed = false;
    // The rules draw whether the hex changes: seeds until it does.
    for (uint32_t seed = 1; seed <= 200 && !changed; ++seed) {
      battle.Reset(24, 24);
      battle.FillHexes(10, 1, 10, 22, c.wall);
      battle.SetHex(10, 10, c.hex);
      gPaved[10][10] = 1234;  // a building's tiles, which its rubble shows
      const int16_t tank = battle.AddUnit(0, kPathTank, from.x, from.y);
      const int16_t gun = battle.AddWeapon("Howitzer", 7);
      battle.Weapon(gun).warhead = 120;
      battle.Weapon(gun).kill[AMMO_HE] = 40;
      battle.Weapon(gun).range = 20;
      if (c.recordsTaken)
        for (int n = LOC_MAP_OBJECTS; n < kMapObjectCount; ++n) PlaceObject(static_cast<int16_t>(n), 20, 20);
      KeepMoveCostTables(true);
      ASSERT_GT(FindPath(tank, kPathBudget, from.x, from.y, to.x, to.y), 0);
      const uint32_t flags = battle.Hex(10, 10).flags;
      battle.Seed(seed);
      c.rule(gun);
      changed = battle.Hex(10, 10).flags != flags;
      if (changed) {
        const int16_t n = FindPath(tank, kPathBudget, from.x, from.y, to.x, to.y);
        const int16_t left = gPathCost[to.x][to.y];
        const auto [expected, path] = SortedListSearch(tank, from, to);
        EXPECT_EQ(n, expected);
        EXPECT_TRUE(PathHexes(n > 0 ? n : 0) == path);
        EXPECT_EQ(left, reachedKeys[to.x][to.y]) << "the points left at the goal";
      }
      KeepMoveCostTables(false);
    }
    EXPECT_TRUE(changed) << "the rule never changed the hex";
  }
}

}  // namespace
}  // namespace battletest

namespace battletest {
namespace {

// The order in which a search from `from` with no goal takes the hexes: the
// place each hex was taken at (0 never), up to `limit` nodes or the node the
// open list overflowed at.
std::vector<int> TakingOrder(int16_t unit, Hex from, int limit) {
  std::vector<int> order(kMapColumns * kMapRows, 0);
  SortedListSearch(unit, from, Hex{-1, -1}, limit, &order);
  return order;
}

// Most of the computer's searches fail at the node limit, and through its
// turn a failed search is kept to answer later ones without searching. On
// a map larger than a search's reach, a unit walks a hex or two at a time
// while others crowd hexes and the ground changes. From each new place it
// looks for the last hex a fresh search takes, for one it takes near its
// limit though a search from the last place took it late or not at all,
// for one it takes just after its limit, for a far one, and for the last
// hex again. Each answer must be the fresh search's to the node, and the
// kept searches must answer some of them.
TEST(FindPathRandom, KeptFailedSearchesAnswerAsFreshOnes) {
  // With the hex counts counted afresh at each search, and kept as the
  // computer's turn keeps them: the kept searches then learn from the kept
  // counts which hexes changed.
  for (const bool keepCounts : {false, true}) {
    SCOPED_TRACE(keepCounts ? "counts kept" : "counts afresh");
    KeepHexUnitCount(keepCounts);
    const HexSpec terrains[] = {{}, {}, {}, {HEX_ROAD}, {HEX_TREES}, {HEX_STREAM}, {HEX_SWAMP}};
    BattleHarness battle(160, 110);
    std::mt19937 rng(2024);
    RandomGround(battle, 160, 110, terrains, rng);
    const int16_t walker = battle.AddUnit(0, kClassTank, 30, 55);
    std::vector<int16_t> bystanders;
    for (int i = 0; i < 30; ++i)
      bystanders.push_back(battle.AddUnit(i % 2, kClassRifles, 20 + static_cast<int>(rng() % 50),
                                          20 + static_cast<int>(rng() % 70)));
    // A stack the computer's crowding rule prices steeply.
    for (int i = 0; i < 5; ++i) bystanders.push_back(battle.AddUnit(0, kClassRifles, 45, 50));
    gGameMode = 0;
    gCurrentSide = 0;
    KeepMoveCostTables(true);
    int answeredWithoutSearch = 0, failed = 0, reached = 0;
    std::vector<int> lastOrder(kMapColumns * kMapRows, 0);
    for (int place = 0; place < 40; ++place) {
      SCOPED_TRACE(testing::Message() << "place " << place);
      if (place > 0) {
        // The walker steps east a hex or two, two bystanders move, and now
        // and then the ground changes.
        Hex at{gLoc[walker].x, gLoc[walker].y};
        for (int step = 0; step < 1 + place % 2; ++step) at = Step(at, rng() % 3 == 0 ? 1 + 4 * (rng() % 2) : 0);
        if (at.x > 100 || at.y < 10 || at.y > 100) at = {30, 55};
        battle.Place(walker, at.x, at.y);
        for (int i = 0; i < 2; ++i)
          battle.Place(bystanders[rng() % bystanders.size()], 20 + static_cast<int>(rng() % 50),
                       20 + static_cast<int>(rng() % 70));
        if (place % 13 == 12) {
          gBlock[60][60].flags ^= HEX_TREES;
          NoteMapLayerChange();
        }
      }
      const Hex from{gLoc[walker].x, gLoc[walker].y};
      RebuildHexUnitCount(gCurrentSide);
      // Taken past the limit too, for the goals a search just misses.
      const std::vector<int> order = TakingOrder(walker, from, kPathMaxTaken + 1000);
      Hex last{}, movedNearer{}, after{};
      int lastAt = 0, movedNearerWas = -1, afterAt = INT_MAX;
      for (int16_t x = 1; x < 159; ++x)
        for (int16_t y = 1; y < 109; ++y) {
          const int at = order[x * kMapRows + y];
          const int was = lastOrder[x * kMapRows + y] > 0 ? lastOrder[x * kMapRows + y] : INT_MAX;
          if (at <= kPathMaxTaken && at > lastAt) lastAt = at, last = {x, y};
          if (at > kPathMaxTaken - 300 && at <= kPathMaxTaken && was > movedNearerWas)
            movedNearerWas = was, movedNearer = {x, y};
          if (at > kPathMaxTaken && at < afterAt) afterAt = at, after = {x, y};
        }
      lastOrder = order;
      const Hex far{static_cast<int16_t>(150 + rng() % 8), static_cast<int16_t>(2 + rng() % 106)};
      // The goals a search takes come first: they leave no kept search behind.
      // The last hex again meets the kept search from this very place.
      for (const Hex& to : {last, movedNearer, after, far, last}) {
        const int16_t n = FindPath(walker, kPathBudget, from.x, from.y, to.x, to.y);
        const int at = order[to.x * kMapRows + to.y];
        ASSERT_EQ(n > 0, at > 0 && at <= kPathMaxTaken) << "goal " << to.x << "," << to.y << " taken " << at;
        if (n < 0) ++failed;
        if (n > 0) ++reached;
        if (n < 0 && gPathCost[from.x][from.y] < 0) ++answeredWithoutSearch;
      }
    }
    KeepMoveCostTables(false);
    EXPECT_GT(reached, 60);
    EXPECT_GT(failed, 60);
    EXPECT_GT(answeredWithoutSearch, 20) << "of " << failed << " failed searches";
    KeepHexUnitCount(false);
  }
}

}  // namespace
}  // namespace battletest

namespace battletest {
namespace {

// While units move far beyond a failed search's goal, the kept search still
// answers the same search again without searching: a path to the goal
// cannot pass hexes that cost more than the goal itself did.
TEST(FindPathRandom, MovesFarBeyondTheGoalLeaveTheKeptSearchAnswering) {
  const HexSpec terrains[] = {{}, {}, {}, {HEX_ROAD}, {HEX_TREES}, {HEX_STREAM}, {HEX_SWAMP}};
  BattleHarness battle(160, 110);
  std::mt19937 rng(9);
  RandomGround(battle, 160, 110, terrains, rng);
  const int16_t walker = battle.AddUnit(0, kClassTank, 20, 55);
  std::vector<int16_t> farAway;
  for (int i = 0; i < 30; ++i)
    farAway.push_back(battle.AddUnit(i % 2, kClassRifles, 135 + static_cast<int>(rng() % 23),
                                     2 + static_cast<int>(rng() % 106)));
  gGameMode = 0;
  gCurrentSide = 0;
  KeepMoveCostTables(true);
  const Hex from{gLoc[walker].x, gLoc[walker].y};
  int answeredWithoutSearch = 0;
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    if (round > 0)
      for (int i = 0; i < 3; ++i)
        battle.Place(farAway[rng() % farAway.size()], 135 + static_cast<int>(rng() % 23),
                     2 + static_cast<int>(rng() % 106));
    RebuildHexUnitCount(gCurrentSide);
    const std::vector<int> order = TakingOrder(walker, from, kPathMaxTaken + 3000);
    Hex to{-1, -1};
    for (int16_t x = static_cast<int16_t>(from.x + 1); x < 159 && to.x < 0; ++x) {
      const int at = order[x * kMapRows + from.y];
      if (at == 0 || at > kPathMaxTaken + 200) to = {x, from.y};
    }
    ASSERT_GE(to.x, 0);
    const int16_t n = FindPath(walker, kPathBudget, from.x, from.y, to.x, to.y);
    ASSERT_EQ(n, -1);
    if (gPathCost[from.x][from.y] < 0) ++answeredWithoutSearch;
  }
  KeepMoveCostTables(false);
  EXPECT_EQ(answeredWithoutSearch, 11) << "every search after the first";
}

}  // namespace
}  // namespace battletest

namespace battletest {
namespace {

// Goals far beyond a search's reach, asked from places some hexes apart by
// units of each kind, over grounds with and without roads: the kept
// searches prove most of them out of reach without searching, their
// distance alone pricing them above the hexes a kept search took, and every
// answer is still the fresh search's to the node, the goals a search does
// reach among them.
TEST(FindPathRandom, FarGoalsAreAnsweredFromKeptSearchesAsFreshOnes) {
  struct Case {
    const char* name;
    uint8_t unitClass;
    bool roads;
    int leastAnswered;
  };
  const Case cases[] = {
      {"tank, open ground", kClassTank, false, 18},
      {"rifles, open ground", kClassRifles, false, 20},
      {"truck, roads", kClassTruck, true, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HexSpec open[] = {{}, {}, {}, {}, {HEX_TREES}, {HEX_STREAM}, {HEX_SWAMP}};
    const HexSpec roads[] = {{}, {}, {}, {HEX_ROAD}, {HEX_TREES}, {HEX_STREAM}, {HEX_SWAMP}};
    BattleHarness battle(160, 110);
    std::mt19937 rng(31);
    if (c.roads)
      RandomGround(battle, 160, 110, roads, rng);
    else
      RandomGround(battle, 160, 110, open, rng);
    const int16_t walker = battle.AddUnit(0, c.unitClass, 6, 20);
    std::vector<int16_t> bystanders;
    for (int i = 0; i < 20; ++i)
      bystanders.push_back(battle.AddUnit(i % 2, kClassRifles, 5 + static_cast<int>(rng() % 40),
                                          20 + static_cast<int>(rng() % 70)));
    gGameMode = 0;
    gCurrentSide = 0;
    KeepMoveCostTables(true);
    int answeredWithoutSearch = 0, reached = 0;  // of the searches after the first
    for (int place = 0; place < 31; ++place) {
      SCOPED_TRACE(testing::Message() << "place " << place);
      if (place > 0) {
        // The walker stands where another unit of its kind might, some
        // hexes from every place before; a bystander moves.
        battle.Place(walker, 6 + 8 * (place % 5), 20 + 10 * (place / 5));
        battle.Place(bystanders[rng() % bystanders.size()], 5 + static_cast<int>(rng() % 40),
                     20 + static_cast<int>(rng() % 70));
      }
      const Hex from{gLoc[walker].x, gLoc[walker].y};
      // Far east mostly; now and then one near enough to reach.
      const Hex to = place % 5 == 4 ? Hex{static_cast<int16_t>(from.x + 20), static_cast<int16_t>(from.y + 3)}
                                    : Hex{static_cast<int16_t>(145 + rng() % 13), static_cast<int16_t>(2 + rng() % 106)};
      const int16_t n = FindPath(walker, kPathBudget, from.x, from.y, to.x, to.y);
      const bool searched = gPathCost[from.x][from.y] >= 0;
      RebuildHexUnitCount(gCurrentSide);
      const auto [expected, path] = SortedListSearch(walker, from, to);
      ASSERT_EQ(n, expected) << "goal " << to.x << "," << to.y;
      EXPECT_TRUE(PathHexes(n > 0 ? n : 0) == path);
      if (n > 0) ++reached;
      if (place > 0 && !searched) ++answeredWithoutSearch;
    }
    KeepMoveCostTables(false);
    EXPECT_GT(reached, 3);
    EXPECT_GE(answeredWithoutSearch, c.leastAnswered);
  }
}

}  // namespace
}  // namespace battletest

namespace battletest {
namespace {

// Each search starts from a cost grid at -1 everywhere, though it puts back
// only the hexes the search before it reached. Searches of every kind, one
// after another as a battle asks them, with and without the computer's
// kept costs: each leaves the grid as a fresh search of the sorted list
// leaves its keys; one answered without searching, all -1; an early answer,
// as it was.
TEST(FindPathRandom, EachSearchLeavesTheCostGridOfAFreshOne) {
  const HexSpec terrains[] = {{}, {}, {}, {HEX_ROAD}, {HEX_TREES}, {HEX_STREAM}, {HEX_WATER, -2, 40}};
  BattleHarness battle(160, 110);
  std::mt19937 rng(4242);
  RandomGround(battle, 160, 110, terrains, rng);
  std::vector<int16_t> units;
  const uint8_t classes[] = {kClassTank, kClassRifles, kClassTruck};
  for (int i = 0; i < 9; ++i) {
    const int16_t u = battle.AddUnit(i % 2, classes[i % 3], 2 + static_cast<int>(rng() % 156),
                                     2 + static_cast<int>(rng() % 106));
    battle.SetHex(gLoc[u].x, gLoc[u].y, {});
    units.push_back(u);
  }
  const auto anyHex = [&] { return Hex{static_cast<int16_t>(1 + rng() % 158), static_cast<int16_t>(1 + rng() % 108)}; };
  struct Case {
    const char* name;
    int16_t budget;
    bool noUnit;
    int reach;  // the goal this many hexes off at most, 0 anywhere, -1 next to the start, -2 the start,
                // -3 across the map from the start
    bool sameUnit;  // the unit of the search before, where it stood
  };
  const Case cases[] = {
      {"near goal", kPathBudget, false, 12, false},
      {"far goal", kPathBudget, false, 0, false},
      {"across the map", kPathBudget, false, -3, false},
      {"across the map again", kPathBudget, false, -3, true},
      {"mid goal", kPathBudget, false, 40, false},
      {"small budget", 25, false, 12, false},
      {"no budget", -1, false, 12, false},
      {"no unit", kPathBudget, true, 12, false},
      {"next to the start", kPathBudget, false, -1, false},
      {"the start itself", kPathBudget, false, -2, false},
      {"budget past impassable", 20500, false, 30, false},
  };
  int searched = 0, answeredWithoutSearch = 0;
  for (const bool keep : {true, false}) {
    KeepMoveCostTables(keep);
    int16_t u = units[0];
    for (int round = 0; round < 66; ++round) {
      const Case& c = cases[round % std::size(cases)];
      SCOPED_TRACE(testing::Message() << c.name << ", round " << round << (keep ? ", kept" : ""));
      if (!c.sameUnit) u = units[rng() % units.size()];
      const Hex from{gLoc[u].x, gLoc[u].y};
      Hex to = anyHex();
      if (c.reach == -2) to = from;
      if (c.reach == -1) to = Step(from, static_cast<int>(rng() % 6));
      if (c.reach == -3)
        to = {static_cast<int16_t>(159 - from.x), static_cast<int16_t>(std::clamp(109 - from.y, 1, 108))};
      if (c.reach > 0) {
        const auto near = [&](int at, int last) {
          return static_cast<int16_t>(
              std::clamp<int>(at - c.reach + static_cast<int>(rng() % (2 * c.reach + 1)), 1, last));
        };
        to.x = near(from.x, 158);
        to.y = near(from.y, 108);
      }
      gCurrentSide = gUnit[u].side;
      gGameMode = static_cast<uint16_t>(round % 4);
      const std::vector<int16_t> before(&gPathCost[0][0], &gPathCost[0][0] + kMapColumns * kMapRows);
      const int16_t unit = c.noUnit ? int16_t{-1} : u;
      const int16_t n = FindPath(unit, c.budget, from.x, from.y, to.x, to.y);
      const bool early = from == to || HexDistance(from.x, from.y, to.x, to.y) == 1;
      if (early) {
        EXPECT_TRUE(std::equal(before.begin(), before.end(), &gPathCost[0][0]));
      } else if (c.budget < 0 || gPathCost[from.x][from.y] < 0) {  // the start is taken first
        if (c.budget >= 0) ++answeredWithoutSearch;
        EXPECT_TRUE(std::all_of(&gPathCost[0][0], &gPathCost[0][0] + kMapColumns * kMapRows,
                                [](int16_t k) { return k == -1; }));
      } else {
        ++searched;
        RebuildHexUnitCount(gCurrentSide);
        const auto [expected, path] = SortedListSearch(unit, from, to, kPathMaxTaken, nullptr, c.budget);
        ASSERT_EQ(n, expected);
        EXPECT_TRUE(PathHexes(n > 0 ? n : 0) == path);
        EXPECT_TRUE(std::equal(&reachedKeys[0][0], &reachedKeys[0][0] + kMapColumns * kMapRows, &gPathCost[0][0]));
      }
      // Between the searches a unit other than the next one's moves, onto
      // dry land.
      const int16_t mover = units[rng() % units.size()];
      if (mover == u) continue;
      Hex there = anyHex();
      while (gBlock[there.x][there.y].flags & HEX_WATER) there = anyHex();
      battle.Place(mover, there.x, there.y);
    }
  }
  KeepMoveCostTables(false);
  EXPECT_GT(searched, 60);
  EXPECT_GT(answeredWithoutSearch, 0);
}

}  // namespace
}  // namespace battletest

namespace battletest {
namespace {

// Through the computer's turn, searches from one start come in runs: a
// goal, one the last search took on its way, the same one again, one
// beyond it, one beyond the node limit, one a failed search took. While
// nothing the search reads changes, each is answered from the last search,
// taken on from where it stopped or not taken at all; a bystander's move or
// a change of the ground between two of them makes the next search afresh.
// Every answer, the path and the whole cost grid must be the fresh
// search's.
TEST(FindPathRandom, SearchesFromOneStartAreAnsweredFromTheLastAsFreshOnes) {
  KeepHexUnitCount(true);
  const HexSpec terrains[] = {{}, {}, {}, {HEX_ROAD}, {HEX_TREES}, {HEX_STREAM}, {HEX_SWAMP}};
  BattleHarness battle(160, 110);
  std::mt19937 rng(77);
  RandomGround(battle, 160, 110, terrains, rng);
  const int16_t walker = battle.AddUnit(0, kClassTank, 40, 55);
  std::vector<int16_t> bystanders;
  for (int i = 0; i < 30; ++i)
    bystanders.push_back(battle.AddUnit(i % 2, kClassRifles, 20 + static_cast<int>(rng() % 60),
                                        20 + static_cast<int>(rng() % 70)));
  gGameMode = 0;
  gCurrentSide = 0;
  KeepMoveCostTables(true);
  // The goals of a run by the place a fresh search takes them at: 0 stands
  // for a hex past the limit, -1 for one out of any search's reach.
  const int run[] = {2000, 600, 600, 2000, 5000, kPathMaxTaken, 0, 3000, 0, -1, 700};
  int answeredFromTheLast = 0, carriedOn = 0;
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    if (round > 0) {
      const Hex at{static_cast<int16_t>(30 + rng() % 40), static_cast<int16_t>(20 + rng() % 70)};
      battle.Place(walker, at.x, at.y);
    }
    const Hex from{gLoc[walker].x, gLoc[walker].y};
    RebuildHexUnitCount(gCurrentSide);
    std::vector<int> order = TakingOrder(walker, from, kPathMaxTaken + 2000);
    // The hex taken at each place, and the ones taken past the limit.
    std::vector<Hex> takenAt(kPathMaxTaken + 2001, Hex{-1, -1}), past;
    for (int16_t x = 1; x < 159; ++x)
      for (int16_t y = 1; y < 109; ++y) {
        const int at = order[x * kMapRows + y];
        if (at > 0) takenAt[at] = {x, y};
        if (at > kPathMaxTaken) past.push_back({x, y});
      }
    for (size_t i = 0; i < std::size(run); ++i) {
      SCOPED_TRACE(testing::Message() << "goal " << i);
      // Now and then something the search reads changes in mid-run.
      if (i == 7 && round % 3 == 1) {
        battle.Place(bystanders[rng() % bystanders.size()], 20 + static_cast<int>(rng() % 60),
                     20 + static_cast<int>(rng() % 70));
        RebuildHexUnitCount(gCurrentSide);
        order = TakingOrder(walker, from, kPathMaxTaken + 2000);
      }
      if (i == 7 && round % 3 == 2) {
        gBlock[100][60].flags ^= HEX_TREES;
        NoteMapLayerChange();
      }
      Hex to = run[i] > 0 ? takenAt[run[i]] : run[i] == 0 && !past.empty() ? past[rng() % past.size()] : Hex{158, 108};
      if (to.x < 0 || to == from) continue;
      const uint64_t nodesBefore = gPathNodesTaken;
      const int16_t n = FindPath(walker, kPathBudget, from.x, from.y, to.x, to.y);
      const uint64_t nodes = gPathNodesTaken - nodesBefore;
      const bool searched = gPathCost[from.x][from.y] >= 0;
      RebuildHexUnitCount(gCurrentSide);
      const auto [expected, path] = SortedListSearch(walker, from, to);
      ASSERT_EQ(n, expected) << "goal " << to.x << "," << to.y;
      EXPECT_TRUE(PathHexes(n > 0 ? n : 0) == path);
      if (searched) {
        EXPECT_TRUE(std::equal(&reachedKeys[0][0], &reachedKeys[0][0] + kMapColumns * kMapRows, &gPathCost[0][0]));
      }
      // A goal the last search took takes no node; one beyond where it
      // stopped at its goal, only the nodes between, and that goal again.
      if (i == 1 || i == 2 || (i == 7 && round % 3 == 0)) {
        EXPECT_EQ(nodes, 0u);
        ++answeredFromTheLast;
      }
      if (i == 4 || i == 5) {
        EXPECT_EQ(nodes, static_cast<uint64_t>(run[i] - run[i - 1] + 1));
        ++carriedOn;
      }
    }
  }
  KeepMoveCostTables(false);
  KeepHexUnitCount(false);
  EXPECT_EQ(answeredFromTheLast, 12 * 2 + 4);
  EXPECT_EQ(carriedOn, 12 * 2);
}

}  // namespace
}  // namespace battletest

namespace battletest {
namespace {

// What one call of FindPath gave: its answer, the path and the cost grid.
struct CallAnswer {
  int16_t n = 0;
  std::vector<Hex> path;
  std::vector<int16_t> grid;
  std::string what;
};

// A long run of the computer's turn's searches, drawn from `seed`: runs of
// goals from one start (taken early, near the node limit where many hexes
// tie, past it, the same again, the start, its neighbour, off the map),
// with the things a search reads changing now and then in between (a unit
// moved, or moved and back, the counts changed by hand or no longer kept,
// the tables switched off, the game mode, the side, the map as a whole or
// one hex, the map's size, the budget, the unit, a unit that is no unit).
// With `forget`, every search is preceded by one for a unit that is no
// unit, which leaves no search to answer from: each is searched afresh.
enum class Ground { kPlain, kMixed, kRoadsAndStreams };
std::vector<CallAnswer> SearchRun(uint32_t seed, Ground ground, bool forget) {
  const HexSpec mixed[] = {{}, {}, {}, {}, {HEX_ROAD}, {HEX_TREES}, {HEX_STREAM}};
  const HexSpec plain[] = {{}};
  BattleHarness battle(160, 110);
  std::mt19937 rng(seed);
  // Streams among roads stay queued long after the roads round them are
  // taken: they overflow the open list, the search from a start and the
  // search carried on from it alike.
  const HexSpec streams[] = {{HEX_ROAD}, {HEX_ROAD}, {HEX_STREAM}};
  if (ground == Ground::kPlain) RandomGround(battle, 160, 110, plain, rng);
  if (ground == Ground::kMixed) RandomGround(battle, 160, 110, mixed, rng);
  if (ground == Ground::kRoadsAndStreams) RandomGround(battle, 160, 110, streams, rng);
  const int16_t walker = battle.AddUnit(0, kClassTank, 60, 55);
  const int16_t twin = battle.AddUnit(0, kClassTank, 60, 55);
  const int16_t rifles = battle.AddUnit(0, kClassRifles, 62, 57);
  std::vector<int16_t> bystanders;
  for (int i = 0; i < 20; ++i)
    bystanders.push_back(battle.AddUnit(i % 2, kClassRifles, 30 + static_cast<int>(rng() % 90),
                                        10 + static_cast<int>(rng() % 90)));
  gGameMode = 0;
  gCurrentSide = 0;
  bool keepCounts = true, keepTables = true;
  KeepHexUnitCount(true);
  KeepMoveCostTables(true);
  // Both runs start from the same grid: what the search before left.
  FindPath(-1, 0, 2, 2, 10, 10);
  const auto anyHex = [&] { return Hex{static_cast<int16_t>(1 + rng() % 158), static_cast<int16_t>(1 + rng() % 108)}; };
  std::vector<Hex> byRank;
  Hex rankedFrom{-1, -1};
  int16_t unit = walker, budget = kPathBudget;
  Hex goal{70, 60}, goalBefore{80, 70};
  std::vector<CallAnswer> answers;
  for (int call = 0; call < 600; ++call) {
    std::string what;
    // Between two searches.
    const int change = static_cast<int>(rng() % 200);
    if (change < 6) {
      battle.Place(bystanders[rng() % bystanders.size()], 30 + static_cast<int>(rng() % 90),
                   10 + static_cast<int>(rng() % 90));
      what += "a unit moved; ";
    } else if (change < 9) {
      const int16_t b = bystanders[rng() % bystanders.size()];
      const Hex was{gLoc[b].x, gLoc[b].y};
      battle.Place(b, 30 + static_cast<int>(rng() % 90), 10 + static_cast<int>(rng() % 90));
      RebuildHexUnitCount(gCurrentSide);
      battle.Place(b, was.x, was.y);
      what += "a unit moved and back; ";
    } else if (change < 11) {
      NoteHexUnitCountChanged();
      what += "counts noted changed; ";
    } else if (change < 13) {
      keepCounts = !keepCounts;
      KeepHexUnitCount(keepCounts);
      what += keepCounts ? "counts kept; " : "counts not kept; ";
    } else if (change < 15) {
      keepTables = !keepTables;
      KeepMoveCostTables(keepTables);
      what += keepTables ? "tables kept; " : "tables not kept; ";
    } else if (change < 18) {
      gGameMode = static_cast<uint16_t>(rng() % 4);
      what += "game mode " + std::to_string(gGameMode) + "; ";
    } else if (change < 20) {
      gBlock[70 + rng() % 20][50 + rng() % 20].flags ^= HEX_TREES;
      NoteMapLayerChange();
      what += "map changed; ";
    } else if (change < 23) {
      const int x = 58 + static_cast<int>(rng() % 20), y = 50 + static_cast<int>(rng() % 20);
      gBlock[x][y].flags ^= HEX_TREES;
      NoteHexLayerChange(x, y);
      what += "a hex noted; ";
    } else if (change < 25) {
      gMaxX = gMaxX == 160 ? 150 : 160;
      what += "columns " + std::to_string(gMaxX) + "; ";
    } else if (change < 27) {
      gCurrentSide = 1 - gCurrentSide;
      what += "side " + std::to_string(gCurrentSide) + "; ";
    } else if (change < 30) {
      const int16_t budgets[] = {kPathBudget, -1, 0, 25, 3000, kImpassable - 1, kImpassable, 20500};
      budget = budgets[rng() % std::size(budgets)];
      what += "budget " + std::to_string(budget) + "; ";
    } else if (change < 34) {
      const int16_t units[] = {walker, walker, twin, rifles, -1};
      unit = units[rng() % std::size(units)];
      what += "unit " + std::to_string(unit) + "; ";
    } else if (change < 36) {
      battle.Place(walker, 55 + static_cast<int>(rng() % 10), 50 + static_cast<int>(rng() % 10));
      battle.Place(twin, gLoc[walker].x, gLoc[walker].y);
      what += "the walker moved; ";
    }
    const int16_t at = unit >= 0 ? unit : walker;
    const Hex from{gLoc[at].x, gLoc[at].y};
    if (!(rankedFrom == from)) {
      std::vector<int> order(kMapColumns * kMapRows, 0);
      RebuildHexUnitCount(gCurrentSide);
      SortedListSearch(walker, from, Hex{-1, -1}, kPathMaxTaken + 4000, &order);
      byRank.assign(kPathMaxTaken + 4001, from);
      for (int h = 0; h < kMapColumns * kMapRows; ++h)
        if (order[h] > 0) byRank[order[h]] = {static_cast<int16_t>(h / kMapRows), static_cast<int16_t>(h % kMapRows)};
      rankedFrom = from;
    }
    Hex to = goal;
    const int pick = static_cast<int>(rng() % 100);
    if (pick < 25)
      to = byRank[2 + rng() % (byRank.size() - 2)];
    else if (pick < 45)
      to = byRank[kPathMaxTaken - 12 + rng() % 25];
    else if (pick < 53)
      to = byRank[2 + rng() % 30];
    else if (pick < 63)
      to = goal;
    else if (pick < 70)
      to = goalBefore;
    else if (pick < 74)
      to = from;
    else if (pick < 78)
      to = Step(from, static_cast<int>(rng() % 6));
    else if (pick < 81)
      to = rng() % 2 ? Hex{0, from.y} : Hex{static_cast<int16_t>(gMaxX - 1), from.y};
    else
      to = anyHex();
    goalBefore = goal;
    goal = to;
    what += "from " + std::to_string(from.x) + "," + std::to_string(from.y) + " to " + std::to_string(to.x) + "," +
            std::to_string(to.y);
    const bool early = from == to || IsOffMap(to.x, to.y) || HexDistance(from.x, from.y, to.x, to.y) == 1;
    if (forget && !early) FindPath(-1, 0, 2, 2, 10, 10);
    CallAnswer a;
    a.what = what;
    a.n = FindPath(unit, budget, from.x, from.y, to.x, to.y);
    a.path = PathHexes(a.n > 0 ? a.n : 0);
    a.grid.assign(&gPathCost[0][0], &gPathCost[0][0] + kMapColumns * kMapRows);
    answers.push_back(std::move(a));
  }
  KeepMoveCostTables(false);
  KeepHexUnitCount(false);
  return answers;
}

TEST(FindPathRandom, LongRunsOfSearchesAnswerAsSearchesAfresh) {
  for (const uint32_t seed : {1u, 2u, 3u}) {
    for (const Ground ground : {Ground::kPlain, Ground::kMixed, Ground::kRoadsAndStreams}) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << ", ground " << static_cast<int>(ground));
      const std::vector<CallAnswer> fresh = SearchRun(seed, ground, true);
      const std::vector<CallAnswer> kept = SearchRun(seed, ground, false);
      ASSERT_EQ(fresh.size(), kept.size());
      for (size_t i = 0; i < fresh.size(); ++i) {
        ASSERT_EQ(kept[i].n, fresh[i].n) << "call " << i << ": " << kept[i].what;
        ASSERT_TRUE(kept[i].path == fresh[i].path) << "call " << i << ": " << kept[i].what;
        ASSERT_TRUE(kept[i].grid == fresh[i].grid) << "call " << i << ": " << kept[i].what;
      }
    }
  }
}

}  // namespace
}  // namespace battletest

namespace battletest {
namespace {

// The kept failed searches are few, the least used given up for a new one.
// A search that fails again, answered from the last search, keeps its
// failure as the fresh search does: so the searches after it give up the
// same kept search and find the same ones, and a goal a given-up one would
// have proved out of reach is searched as after fresh searches. On open
// ground many hexes tie at the node limit: a goal just past it is not
// proved out of reach by the search that missed it, and is asked again.
TEST(FindPathRandom, AFailureAnsweredFromTheLastSearchIsKeptAsAFreshOne) {
  uint64_t nodes = 0;  // the last search took
  const auto run = [&nodes](bool forget) {
    BattleHarness battle(160, 110);
    const int16_t walker = battle.AddUnit(0, kClassTank, 3, 3);
    gGameMode = 0;
    gCurrentSide = 0;
    KeepHexUnitCount(true);
    KeepMoveCostTables(true);
    FindPath(-1, 0, 2, 2, 10, 10);
    // The goal a search from `from` takes just past the limit, tying with
    // the last it takes.
    const auto pastTheLimit = [&](Hex from) {
      battle.Place(walker, from.x, from.y);
      RebuildHexUnitCount(gCurrentSide);
      std::vector<int> order(kMapColumns * kMapRows, 0);
      SortedListSearch(walker, from, Hex{-1, -1}, kPathMaxTaken + 1, &order);
      const auto at = std::find(order.begin(), order.end(), kPathMaxTaken + 1) - order.begin();
      return Hex{static_cast<int16_t>(at / kMapRows), static_cast<int16_t>(at % kMapRows)};
    };
    const auto search = [&](Hex from, Hex to) {
      battle.Place(walker, from.x, from.y);
      if (forget) FindPath(-1, 0, 2, 2, 10, 10);  // nothing left to answer from: searched afresh
      const uint64_t before = gPathNodesTaken;
      const int16_t n = FindPath(walker, kPathBudget, from.x, from.y, to.x, to.y);
      nodes = gPathNodesTaken - before;
      return std::make_pair(n, std::vector<int16_t>(&gPathCost[0][0], &gPathCost[0][0] + kMapColumns * kMapRows));
    };
    // One search from a corner, then one from each of as many starts far
    // from it as are kept with it: the corner's is the least used.
    std::vector<std::pair<int16_t, std::vector<int16_t>>> answers;
    const Hex corner{3, 3};
    answers.push_back(search(corner, pastTheLimit(corner)));
    Hex from{}, to{};
    for (int i = 0; i < 63; ++i) {
      from = {static_cast<int16_t>(140 + i % 8), static_cast<int16_t>(90 + i / 8)};
      to = pastTheLimit(from);
      answers.push_back(search(from, to));
    }
    // The last goal again, answered without a search where the last one
    // is kept; then a far goal from the corner.
    answers.push_back(search(from, to));
    if (!forget) {
      EXPECT_EQ(nodes, 0u);
    }
    answers.push_back(search(corner, Hex{150, 100}));
    KeepMoveCostTables(false);
    KeepHexUnitCount(false);
    return answers;
  };
  const auto fresh = run(true);
  const auto kept = run(false);
  ASSERT_EQ(kept.size(), fresh.size());
  for (size_t i = 0; i < kept.size(); ++i) {
    EXPECT_EQ(kept[i].first, -1) << "search " << i;
    EXPECT_EQ(kept[i].first, fresh[i].first) << "search " << i;
    EXPECT_TRUE(kept[i].second == fresh[i].second) << "search " << i;
  }
}

}  // namespace
}  // namespace battletest
