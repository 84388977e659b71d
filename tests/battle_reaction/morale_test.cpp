// Morale: suppression recovery, rally by leaders, the retreat and rout pass
// and surrender, over small fixtures of shaken units.
#include "battle/morale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "battle/move_step.h"
#include "battle/opfire_filters.h"
#include "battle/suppression.h"
#include "ui/map_draw.h"
#include "ui/toolkit.h"
#include "world/map_objects.h"
#include "world/preferences.h"
#include "world/scenario.h"
#include "tests/support/battle_harness.h"

namespace battletest {
namespace {

constexpr int kX = 12, kY = 12;
constexpr uint8_t kFortification = 0;
constexpr uint8_t kCrew = 54;
constexpr uint8_t kAtGun = 6;

// The retreat move the battle screens install: step by step towards the
// goal, kept inside the playable map.
struct RetreatCall {
  int unit, x, y;
};
std::vector<RetreatCall> gRetreats;
void StepBack(int unit, int x, int y) {
  gRetreats.push_back({unit, x, y});
  const int gx = std::clamp(x, 1, static_cast<int>(gMaxX) - 2);
  const int gy = std::clamp(y, 1, static_cast<int>(gMaxY) - 2);
  for (int i = 0; i < 6; ++i)
    if (!MoveUnitStep(gx, gy, unit, 1, 1, 1, 0)) break;
}

class MoraleTest : public BattleTest {
 protected:
  // Side 0's units still in play that stand on the outer ring or beyond,
  // one a line.
  static std::string Side0OffThePlayableMap() {
    std::string out;
    for (int u = 0; u < gUnitCount; ++u) {
      const UnitRecord& r = gUnit[u];
      if (!r.inUse || r.side != 0 || r.offMap || r.status >= STATUS_DESTROYED) continue;
      const int x = gLoc[u].x, y = gLoc[u].y;
      if (x < 1 || y < 1 || x > gMaxX - 2 || y > gMaxY - 2)
        out += "unit " + std::to_string(u) + " at " + std::to_string(x) + "," +
               std::to_string(y) + "\n";
    }
    return out;
  }

  void SetUp() override {
    BattleTest::SetUp();
    gScenario.turn = 20;
    gScenario.homeEdge[0] = 0;
    gScenario.homeEdge[1] = 1;
    gPref[PREF_ROUT0] = gPref[PREF_ROUT1] = 100;
    gGameMode = 2;
    gRetreats.clear();
    gRetreatUnitTo = StepBack;
  }
  void TearDown() override {
    gRetreatUnitTo = nullptr;
    BattleTest::TearDown();
  }

  int16_t Shaken(uint8_t unitClass, int x, int y, uint8_t suppression, int side = 0) {
    const int16_t u = battle->AddUnit(side, unitClass, x, y);
    gUnit[u].contact = 2;
    gUnit[u].suppression = suppression;
    AddSuppression(u, 0);
    return u;
  }
};

// One unit alone, turn 20, suppression 10: each case changes one thing.
TEST_F(MoraleTest, RecoveryOfALoneUnit) {
  struct Row {
    const char* name;
    std::function<void(int16_t)> set;
    int expected;
  } rows[] = {
      {"in the open", [](int16_t) {}, 11},
      {"broken side", [](int16_t) { gSideBroken[0] = 1; }, 20},
      {"hidden in the open", [](int16_t u) { gLoc[u].hidden = 1; }, 5},
      {"dug in", [](int16_t u) { gUnit[u].dugIn = 1; }, 6},
      {"hidden in a trench",
       [this](int16_t u) {
         battle->AddFlags(kX, kY, HEX_TRENCH);
         gLoc[u].hidden = 1;
       },
       4},
      {"in trees", [this](int16_t) { battle->AddFlags(kX, kY, HEX_TREES); }, 10},
      {"out of command", [](int16_t u) { gUnit[u].contact = 0; }, 16},
      {"a fortification", [](int16_t u) { gUnit[u].unitClass = kFortification; }, 4},
      {"a turn that is a multiple of 3", [](int16_t) { gScenario.turn = 21; }, 10},
      {"before turn 15", [](int16_t) { gScenario.turn = 14; }, 10},
      {"a foot unit in a burning hex", [this](int16_t) { battle->Hex(kX, kY).smoke = 101; }, 26},
      {"a Routed friend nearby", [this](int16_t) { Shaken(kClassRifles, kX + 2, kY, 90); }, 12},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    battle.reset();  // the old harness lets go of the text capture first
    SetUp();
    const int16_t u = Shaken(kClassRifles, kX, kY, 10);
    r.set(u);
    RecoverSuppression(0);
    EXPECT_EQ(gUnit[u].suppression, r.expected);
    EXPECT_EQ(battle->InvariantReport(StatusCheck::kMayBeSetDirectly), "");
  }
}

TEST_F(MoraleTest, RecoveryFloorsAndExclusions) {
  const int16_t calm = Shaken(kClassRifles, 3, 3, 0);
  gLoc[calm].hidden = 1;
  const int16_t shaken = Shaken(kClassRifles, 20, 20, 1);
  gLoc[shaken].hidden = 1;
  const int16_t battered = Shaken(kClassRifles, 3, 20, 2);
  gUnit[battered].damage = 9;
  battle->AddFlags(3, 20, HEX_TRENCH);
  gLoc[battered].hidden = 1;
  const int16_t waiting = Shaken(kClassRifles, -1, -1, 30);
  gUnit[waiting].reinforceTurn = 4;
  gUnit[waiting].offMap = 1;
  const int16_t enemy = Shaken(kClassRifles, 20, 3, 30, 1);
  RecoverSuppression(0);
  EXPECT_EQ(gUnit[calm].suppression, 0);       // none to begin with
  EXPECT_EQ(gUnit[shaken].suppression, 1);     // some stays
  EXPECT_EQ(gUnit[battered].suppression, 10);  // infantry worn down to fewer men than damage
  EXPECT_EQ(gUnit[waiting].suppression, 0);    // arrives fresh
  EXPECT_EQ(gUnit[enemy].suppression, 30);     // the other side's turn
}

// Pressed by a Ready friend within 6 hexes: not alone, and 1 or 2 points
// off when above the floor for its men.
TEST_F(MoraleTest, ReadyFriendsHelp) {
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    battle.reset();  // the old harness lets go of the text capture first
    SetUp();
    const int16_t u = Shaken(kClassRifles, kX, kY, 10);
    Shaken(kClassRifles, kX + 3, kY, 0);
    battle->Seed(seed);
    RecoverSuppression(0);
    EXPECT_TRUE(gUnit[u].suppression == 8 || gUnit[u].suppression == 9)
        << int(gUnit[u].suppression);
  }
}

// --- Rally ---

class RallyTest : public MoraleTest {
 protected:
  void SetUp() override {
    MoraleTest::SetUp();
    formation = battle->AddFormation(0);
    unit = battle->AddUnit(0, kClassRifles, kX, kY, formation);
    gUnit[unit].contact = 2;
    gUnit[unit].leader = unit;
    LeaderRecord& l = gLeader[unit];
    l.inUse = 1;
    l.rally = 100;
    l.rallyBonus = 0;
    l.rank = 2;
    FormationRecord& f = gForm[formation];
    f.commander = -1;
    f.hqUnit = -1;
    f.superiorHq = -1;  // no superior headquarters at all
    gUnit[unit].morale = 60;
    gUnit[unit].suppression = 20;
    AddSuppression(unit, 0);
  }
  int16_t formation = -1, unit = -1;
};

// Retreating: the chance 100 x 0.8; a success halves the suppression
// (rounded up off) and costs the leader 2 points; a failure spends the rest.
TEST_F(RallyTest, OwnLeaderWithoutSuperiorHeadquarters) {
  ASSERT_EQ(gUnit[unit].status, STATUS_RETREATING);
  const UnitRecord saved = gUnit[unit];
  int successes = 0;
  constexpr int kTries = 1000;
  for (int seed = 1; seed <= kTries; ++seed) {
    gUnit[unit] = saved;
    gLeader[unit].rallyBonus = 0;
    battle->Seed(static_cast<uint32_t>(seed));
    if (Rally(unit, 0)) {
      ++successes;
      ASSERT_EQ(gUnit[unit].suppression, 10);
      ASSERT_EQ(gLeader[unit].rallyBonus, 2);
    } else {
      ASSERT_EQ(gUnit[unit].suppression, 20);
      ASSERT_EQ(gLeader[unit].rallyBonus, 100);
      // Spent: no second chance this turn.
      ASSERT_EQ(Rally(unit, 0), 0);
    }
  }
  EXPECT_NEAR(successes / double(kTries), 0.80, 0.03);
}

TEST_F(RallyTest, WhoMayTry) {
  struct Row {
    const char* name;
    std::function<void()> set;
    int withMessages;
    bool attempts;
    const char* message;
  } rows[] = {
      {"leader with its points spent", [this] { gLeader[unit].rallyBonus = 100; }, 0, false,
       nullptr},
      {"suppression 1, no messages",
       [this] {
         gUnit[unit].suppression = 1;
         AddSuppression(unit, 0);
       },
       0, true, nullptr},
      {"suppression 1, with messages",
       [this] {
         gUnit[unit].suppression = 1;
         AddSuppression(unit, 0);
       },
       1, false, "May Not Rally if Suppression is Less than 2"},
      {"with messages", [] {}, 1, true, "Rally Attempt Fails "},
      {"not a unit", [this] { unit = 1000; }, 0, false, nullptr},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const int16_t keep = unit;
    gLeader[keep].rallyBonus = 0;
    gUnit[keep].suppression = 20;
    AddSuppression(keep, 0);
    r.set();
    battle->ClearMessages();
    // An attempt always moves the leader's spent points: +2 on a success,
    // up to its rally value on a failure.
    const int spentBefore = gLeader[keep].rallyBonus;
    battle->Seed(1);
    Rally(unit, r.withMessages);
    unit = keep;
    if (r.attempts)
      EXPECT_NE(gLeader[unit].rallyBonus, spentBefore);
    else
      EXPECT_EQ(gLeader[unit].rallyBonus, spentBefore);
    if (r.message) {
      const bool found =
          battle->MessagesContain(r.message) || battle->MessagesContain("reduces suppression");
      EXPECT_TRUE(found);
    }
  }
}

// --- Retreat and rout ---

// A fixture of shaken units of side 0 and a line of Ready enemies: after
// the pass nothing of side 0 stands on the map's border ring, the units that
// must hold have held and the pass flag is down again.
TEST_F(MoraleTest, RetreatAndRoutPass) {
  for (uint32_t seed = 1; seed <= 30; ++seed) {
    SCOPED_TRACE(seed);
    battle.reset();  // the old harness lets go of the text capture first
    SetUp();
    battle->Seed(seed);
    const int16_t onRing = Shaken(kClassRifles, 0, 8, 60);
    const int16_t ringNoMen = Shaken(kClassRifles, 5, 0, 60);
    gUnit[ringNoMen].men = 0;
    const int16_t glider = Shaken(kClassGlider, 10, 10, 90);
    gUnit[glider].aircraft = 0;
    const int16_t crew = Shaken(kCrew, 14, 14, 90);
    const int16_t routed = Shaken(kClassRifles, 16, 6, 90);
    const int16_t gun = Shaken(kAtGun, 8, 16, 60);
    gUnit[gun].order = 5;
    const int16_t nearEdge = Shaken(kClassRifles, 2, 12, 90);
    for (int y = 4; y <= 20; y += 4) Shaken(kClassRifles, 21, y, 0, 1);
    for (int16_t u : {crew, routed, nearEdge}) ASSERT_GE(gUnit[u].status, STATUS_RETREATING);

    RetreatAndRout(0);

    EXPECT_EQ(gRoutPassActive, 0);
    EXPECT_EQ(battle->InvariantReport(StatusCheck::kMayBeSetDirectly), "");
    EXPECT_EQ(Side0OffThePlayableMap(), "");
    EXPECT_EQ(gUnit[onRing].offMap, 1);
    EXPECT_GE(gUnit[ringNoMen].status, STATUS_DESTROYED);
    EXPECT_EQ(ByValue(gLoc[glider].x), 10);  // a glider always holds
    EXPECT_EQ(ByValue(gUnit[gun].order), ORDER_NONE);
    auto called = [](int unit) {
      return std::any_of(gRetreats.begin(), gRetreats.end(),
                         [&](const RetreatCall& c) { return c.unit == unit; });
    };
    EXPECT_TRUE(called(crew));  // a crew never holds
    EXPECT_FALSE(called(glider));
    for (const RetreatCall& c : gRetreats)
      EXPECT_EQ(c.x, -1) << "side 0 goes home to the low columns";
  }
}

// The option keys are served unit by unit while the pass runs: a key
// pressed while one unit falls back is taken when the next unit's turn
// comes, not left for after the pass.
TEST_F(MoraleTest, AKeyPressedDuringThePassIsServedWithinIt) {
  Shaken(kCrew, 14, 14, 90);               // a crew never holds: it falls back
  Shaken(kClassRifles, 21, 12, 0, 1);     // a later unit, of the other side
  gRetreatUnitTo = [](int unit, int x, int y) {
    StepBack(unit, x, y);
    gPendingKey = 'u';  // the smoke layer on or off
  };
  gSmokeDisplay = 0;
  RetreatAndRout(0);
  EXPECT_EQ(gRetreats.size(), 1u);
  EXPECT_EQ(gPendingKey, 0) << "served in the pass";
  EXPECT_EQ(gSmokeDisplay, 1);
  gSmokeDisplay = 0;
}

TEST_F(MoraleTest, RallyPointOfTheFormation) {
  const int16_t formation = battle->AddFormation(0);
  gForm[formation].rallyX = 9;
  gForm[formation].rallyY = 14;
  const int16_t far = battle->AddUnit(0, kClassRifles, 17, 6, formation);
  const int16_t close = battle->AddUnit(0, kClassRifles, 10, 13, formation);
  const int16_t routed = battle->AddUnit(0, kClassRifles, 11, 12, formation);
  for (int16_t u : {far, close, routed}) {
    gUnit[u].contact = 2;
    gUnit[u].morale = 30;
    gUnit[u].suppression = u == routed ? 90 : 12;
    AddSuppression(u, 0);
  }
  ASSERT_EQ(gUnit[far].status, STATUS_RETREATING);
  ASSERT_EQ(gUnit[routed].status, STATUS_ROUTED);
  gSideBroken[0] = 1;  // nobody holds
  battle->Seed(3);
  RetreatAndRout(0);
  auto target = [](int unit) {
    for (const RetreatCall& c : gRetreats)
      if (c.unit == unit) return std::make_pair(c.x, c.y);
    return std::make_pair(-99, -99);
  };
  EXPECT_EQ(target(far), std::make_pair(9, 14));
  EXPECT_EQ(target(close), std::make_pair(9, 14));
  EXPECT_EQ(gUnit[close].rallyState, 0);
  EXPECT_EQ(target(routed), std::make_pair(-1, 12));
  EXPECT_EQ(gUnit[routed].rallyState, 223);
}

// The three passes the end of a phase runs for a side, over one fixture of
// shaken units in contact with a line of Ready enemies: after each pass the
// tables hold together, and at the end nothing of the side stands on the
// border ring.
TEST_F(MoraleTest, EndOfPhasePassesOverShakenUnits) {
  int surrendered = 0, movedBack = 0;
  for (uint32_t seed = 1; seed <= 25; ++seed) {
    SCOPED_TRACE(seed);
    battle.reset();  // the old harness lets go of the text capture first
    SetUp();
    battle->Seed(seed);
    gSideBroken[0] = seed % 2;
    std::vector<int16_t> shaken;
    for (int i = 0; i < 8; ++i) {
      const int16_t u = Shaken(i % 3 == 0 ? kCrew : static_cast<uint8_t>(kClassRifles), 8 + i,
                               4 + 2 * i, static_cast<uint8_t>(20 + 9 * i));
      gUnit[u].damage = static_cast<int16_t>(i % 4);
      gUnit[u].morale = 40;
      AddSuppression(u, 0);
      shaken.push_back(u);
    }
    const int16_t onRing = Shaken(kClassRifles, gMaxX - 1, 10, 60);
    for (int i = 0; i < 8; ++i) Shaken(kClassRifles, 9 + i, 4 + 2 * i, 0, 1);
    std::vector<int> startX;
    for (int16_t u : shaken) startX.push_back(gLoc[u].x);

    RecoverSuppression(0);
    EXPECT_EQ(battle->InvariantReport(StatusCheck::kMayBeSetDirectly), "") << "after recovery";
    SurrenderCheck(0);
    EXPECT_EQ(battle->InvariantReport(StatusCheck::kMayBeSetDirectly), "") << "after surrender";
    RetreatAndRout(0);
    EXPECT_EQ(battle->InvariantReport(StatusCheck::kMayBeSetDirectly), "") << "after the rout pass";
    EXPECT_EQ(gRoutPassActive, 0);
    for (size_t i = 0; i < shaken.size(); ++i) {
      const UnitRecord& r = gUnit[shaken[i]];
      if (r.status >= STATUS_DESTROYED)
        ++surrendered;
      else if (gLoc[shaken[i]].x < startX[i])
        ++movedBack;
    }
    EXPECT_EQ(Side0OffThePlayableMap(), "");
    EXPECT_EQ(gUnit[onRing].offMap, 1);
  }
  EXPECT_GT(surrendered, 0);
  EXPECT_GT(movedBack, 0);
}

// --- Surrender ---

// A Routed unit of a broken side next to a Ready enemy, experience and
// morale 0 and damage 5: chance 3 + 15 + 10 + 10 = 38 (the +10 on all but
// 1 draw in 300), behind a 51 % gate; a second enemy tries with 43.
TEST_F(MoraleTest, SurrenderRates) {
  struct Row {
    int enemies;
    double rate;
  } rows[] = {{1, 0.51 * 0.39}, {2, 0.51 * 0.39 + (1 - 0.51 * 0.39) * 0.51 * 0.44}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.enemies);
    int surrendered = 0;
    constexpr int kTries = 2000;
    // One field per row; each try starts from its units as they were laid.
    SetUp();
    const int16_t u = Shaken(kClassRifles, kX, kY, 90);
    gUnit[u].experience = 0;
    gUnit[u].morale = 0;
    gUnit[u].damage = 5;
    AddSuppression(u, 0);
    ASSERT_EQ(gUnit[u].status, STATUS_ROUTED);
    Shaken(kClassRifles, kX + 1, kY, 0, 1);
    if (r.enemies == 2) Shaken(kClassRifles, kX - 1, kY, 0, 1);
    battle->SaveUnits();
    for (int seed = 1; seed <= kTries; ++seed) {
      battle->RestoreUnits();
      battle->ClearMessages();
      gSideBroken[0] = 1;
      battle->Seed(static_cast<uint32_t>(seed));
      SurrenderCheck(0);
      if (gUnit[u].status >= STATUS_DESTROYED) {
        ++surrendered;
        ASSERT_EQ(gUnit[u].men, 0);
        ASSERT_TRUE(battle->MessagesContain("SURRENDERS TO"));
        ASSERT_EQ(battle->InvariantReport(StatusCheck::kMayBeSetDirectly), "");
      }
    }
    EXPECT_NEAR(surrendered / double(kTries), r.rate, 0.03);
  }
}

TEST_F(MoraleTest, SurrenderNeedsAReadyEnemyNextDoor) {
  const int16_t u = Shaken(kClassRifles, kX, kY, 90);
  const int16_t captor = Shaken(kClassRifles, kX + 1, kY, 0, 1);
  struct Row {
    const char* name;
    std::function<void()> set;
  } rows[] = {
      {"a friend", [&] { gUnit[captor].side = 0; }},
      {"two hexes away", [&] { PlaceObject(captor, kX + 2, kY); }},
      {"a Pinned captor", [&] { gUnit[captor].status = STATUS_PINNED; }},
      {"a flying captor", [&] { gUnit[captor].aircraft = 1; }},
      {"a flying unit", [&] { gUnit[u].aircraft = 1; }},
      {"no such unit", [&] { gUnit[captor].inUse = 0; }},
  };
  const UnitRecord su = gUnit[u], sc = gUnit[captor];
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    for (int seed = 1; seed <= 50; ++seed) {
      gUnit[u] = su;
      gUnit[captor] = sc;
      PlaceObject(captor, kX + 1, kY);
      r.set();
      battle->Seed(static_cast<uint32_t>(seed));
      ASSERT_EQ(SurrenderTo(u, captor, 100), 0);
    }
  }
  EXPECT_EQ(SurrenderTo(u, 1000, 100), 0);
  EXPECT_EQ(SurrenderTo(-1, captor, 100), 0);
}

}  // namespace
}  // namespace battletest
