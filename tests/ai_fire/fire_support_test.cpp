// The spotters' fire support: smoke screens, bombardments with their
// batteries and cluster rounds, the shift and cancelling of plotted
// missions, and the missions resolved by the end-of-phase pass.
#include "ai/fire_support.h"

#include <gtest/gtest.h>

#include "ai/fire_classes.h"
#include "battle/bombardment.h"
#include "battle/end_of_phase.h"
#include "tests/ai_fire/fire_fixture.h"
#include "world/hexgeom.h"
#include "world/map_data.h"
#include "world/map_objects.h"
#include "world/random.h"

namespace firetest {
namespace {

using battletest::ByValue;

constexpr uint8_t kMortar = 5;
constexpr uint8_t kFieldGun = 9;
constexpr uint8_t kOffMapArtillery = 10;
constexpr uint8_t kRocketLauncher = 151;
constexpr uint8_t kFighterBomber = 44;
constexpr uint8_t kObserver = 63;
constexpr uint8_t kRifles = 1;

class SmokeTest : public FireTest {
 protected:
  void SetUp() override {
    FireTest::SetUp();
    // An assault from the sea in its first turns: every candidate passes
    // the chance test.
    gBeach = 1;
    gScenario.turn = 2;
    spotter_ = battle->AddUnit(0, kObserver, 10, 20, formation_);
  }
  int16_t spotter_ = -1;
};

// The threat stands due east of the spotter at (10, 20). With a threat 10 off it is at column 20,
// the midpoint is (20 + 10) / 2 = 15, and the smoke hex is (20 + 15) / 2 = 17. With a threat 12
// off the columns are 22, 16 and 19. Rows stay at 20.
TEST_F(SmokeTest, RequestSmokeScreenAimsThreeQuartersOfTheWayToTheThreat) {
  struct Case {
    const char* name;
    int mission;
    int threatDistance;
    bool smoke;
  } cases[] = {
      {"assault, threat 10 off", 0, 10, true},
      {"advance, threat 12 off", 1, 12, true},
      {"threat 9 off is ignored", 0, 9, false},
      {"delay never asks", 2, 12, false},
      {"defend never asks", 3, 12, false},
  };
  for (const Case& c : cases) {
    // Declared outside the seed loop so the checks after it see the mortar from the last seed
    // tried, which is the twelfth when no seed ever gives it an order.
    int16_t mortar = -1;
    // An advance passes the chance test one time in three: a few seeds.
    for (uint32_t seed = 1; seed <= 12; ++seed) {
      // Re-running SetUp rebuilds the whole battlefield, spotter_ included, so each seed starts
      // from a map where no earlier mortar or threat is left.
      SetUp();
      battle->Seed(seed);
      gScenario.mission[0] = static_cast<uint8_t>(c.mission);
      mortar = Gun(kMortar, 4, 20);
      // Class 12 is the tank class used elsewhere in this file. The threat gets a 20-hex gun and a
      // cost of 100, and the line-of-sight entry lets the spotter see it.
      const int16_t threat = battle->AddUnit(1, 12, 10 + c.threatDistance, 20);
      battle->GiveWeapon(threat, 0, GunWeapon(20));
      gUnit[threat].cost = 100;
      gLosList[spotter_][threat] = 1;
      RequestSmokeScreen(spotter_);
      // The loop stops at the first seed whose draw gives the mortar an order. Cases that must not
      // smoke run all twelve seeds.
      if (gUnit[mortar].order != ORDER_NONE) break;
    }
    // For the cases that must stay quiet, the mortar must hold no order at all, not just lack a
    // smoke mission.
    if (!c.smoke) {
      EXPECT_EQ(ByValue(gUnit[mortar].order), ORDER_NONE) << c.name;
      continue;
    }
    const int tx = 10 + c.threatDistance;
    const int mx = (tx + 10) / 2;
    const int hx = (tx + mx) / 2;
    // The gun and the spotter share the same aim point, and the gun records which spotter called
    // it.
    EXPECT_EQ(ByValue(gUnit[mortar].order), ORDER_SMOKE_MISSION) << c.name;
    EXPECT_EQ(ByValue(gUnit[mortar].targetX), hx) << c.name;
    EXPECT_EQ(ByValue(gUnit[mortar].targetY), 20) << c.name;
    EXPECT_EQ(ByValue(gUnit[mortar].spotter), spotter_) << c.name;
    EXPECT_EQ(ByValue(gUnit[spotter_].targetX), hx) << c.name;
    EXPECT_BATTLE_INVARIANTS(*battle);
  }
}

// Each case starts from a gun that qualifies and changes one thing about it. The smoke hex is (30,
// 20) and the spotter stands at (10, 20).
TEST_F(SmokeTest, WhoFiresTheSmoke) {
  enum class Change { kNone, kOrdered, kMoved, kNoSmoke, kHumanFormation, kCarried, kTooFar };
  struct Case {
    const char* name;
    uint8_t cls;
    int x;  // column of the gun; the smoke hex is (30, 20); < 0 off the map
    Change change;
    bool smoke;
  } cases[] = {
      {"field gun 15 off", kFieldGun, 15, Change::kNone, false},
      {"mortar 15 off", kMortar, 15, Change::kNone, true},
      {"off-map battery", kOffMapArtillery, -1, Change::kNone, true},
      {"field gun 20 off", kFieldGun, 10, Change::kNone, true},
      {"mortar with a bombardment", kMortar, 15, Change::kOrdered, false},
      {"mortar that moved", kMortar, 15, Change::kMoved, false},
      {"mortar without smoke rounds", kMortar, 15, Change::kNoSmoke, false},
      {"mortar of a person's formation", kMortar, 15, Change::kHumanFormation, false},
      {"mortar out of range", kMortar, 15, Change::kTooFar, false},
      {"rifles", kRifles, 15, Change::kNone, false},
  };
  for (const Case& c : cases) {
    SetUp();
    // A negative column makes Gun put the unit off the map with both off-map flags set, which is
    // the off-map battery case.
    const int16_t g = Gun(c.cls, c.x, 20);
    UnitRecord& r = gUnit[g];
    switch (c.change) {
      case Change::kOrdered:
        r.order = ORDER_BOMBARD;
        r.targetX = 5;
        r.targetY = 5;
        break;
      case Change::kMoved: r.hexesMoved = 1; break;
      case Change::kNoSmoke: r.smokeAmmo = 0; break;
      case Change::kHumanFormation: gFormCon[formation_] = 0; break;
      case Change::kCarried: r.carriedBy = 0; break;
      // Range 14 is one hex short of the 15 hexes between the mortar and the smoke hex.
      // GunWeapon's default range is 150.
      case Change::kTooFar: battle->Weapon(r.weaponSlot[0]).range = 14; break;
      case Change::kNone: break;
    }
    // The spotter takes the smoke hex as its target whether or not any gun is ordered, so this
    // line is checked in every case.
    AssignSmokeMission(spotter_, 30, 20);
    EXPECT_EQ(ByValue(gUnit[spotter_].targetX), 30) << c.name;
    if (c.smoke) {
      EXPECT_EQ(ByValue(r.order), ORDER_SMOKE_MISSION) << c.name;
      EXPECT_EQ(ByValue(r.targetX), 30) << c.name;
      // The countdown is the fire-mission delay for this gun and spotter, cut to one byte, as the
      // one-byte countdown field holds it.
      EXPECT_EQ(ByValue(r.missionCountdown), FireMissionDelay(g, spotter_, 0) & 0xff) << c.name;
    } else {
      // A gun that fails may still hold another order, as the bombarding mortar keeps
      // ORDER_BOMBARD, so only the smoke mission is ruled out.
      EXPECT_NE(ByValue(r.order), ORDER_SMOKE_MISSION) << c.name;
    }
  }
}

// Both mortars qualify, and only the one added first is ordered.
TEST_F(SmokeTest, OnlyTheFirstQualifyingGunFiresAndAPersonIsShown) {
  const int16_t a = Gun(kMortar, 15, 20);
  const int16_t b = Gun(kMortar, 16, 20);
  // The computer runs this formation for side 0 while a person plays it.
  gGameMode = 1;
  gCurrentSide = 0;
  AssignSmokeMission(spotter_, 30, 20);
  EXPECT_EQ(ByValue(gUnit[a].order), ORDER_SMOKE_MISSION);
  EXPECT_EQ(ByValue(gUnit[b].order), ORDER_NONE);
  // The message is the part shown to the person in game mode 1.
  EXPECT_TRUE(battle->MessagesContain("assigned to FIRE SMOKE"));
}

// Column 200 lies past the 60-column map. With no smoke rounds left the gun cannot take the new
// mission, so ORDER_NONE can only come from the old bombardment being dropped.
TEST_F(SmokeTest, StaleMissionOffTheMapIsDropped) {
  const int16_t g = Gun(kMortar, 15, 20);
  gUnit[g].order = ORDER_BOMBARD;
  gUnit[g].targetX = 200;  // beyond a 60-column map
  gUnit[g].smokeAmmo = 0;  // so that it takes no new mission
  AssignSmokeMission(spotter_, 30, 20);
  EXPECT_EQ(ByValue(gUnit[g].order), ORDER_NONE);
}

TEST_F(SmokeTest, TheEndOfPhasePassFiresTheSmoke) {
  const int16_t g = Gun(kOffMapArtillery, -1, -1);
  AssignSmokeMission(spotter_, 30, 20);
  ASSERT_EQ(ByValue(gUnit[g].order), ORDER_SMOKE_MISSION);
  const int before = gUnit[g].smokeAmmo;
  // The mission's countdown may need more than one end-of-phase pass, so up to four passes run and
  // the loop stops once a smoke round is spent.
  for (int pass = 0; pass < 4 && gUnit[g].smokeAmmo == before; ++pass) EndOfPhase(1);
  EXPECT_LT(ByValue(gUnit[g].smokeAmmo), before);
  int smoke = 0;
  // Smoke is counted over the 11 x 11 block of hexes centred on the smoke hex, since fall of shot
  // can land off the aim point.
  for (int x = 25; x <= 35; ++x)
    for (int y = 15; y <= 25; ++y) smoke += gBlock[x][y].smoke;
  EXPECT_GT(smoke, 0);
  EXPECT_BATTLE_INVARIANTS(*battle);
}

class BombardTest : public FireTest {
 protected:
  void SetUp() override {
    FireTest::SetUp();
    spotter_ = battle->AddUnit(0, kObserver, 10, 20, formation_);
  }
  // Plots a bombardment with one gun asked for: seeds until the draw asks
  // for exactly the first unit that qualifies.
  void AssignOne(int x, int y) {
    battle->Seed(1);
    AssignBombardment(spotter_, x, y);
  }
  int16_t spotter_ = -1;
};

// Each case changes one thing about a gun of the fixture's computer formation, then asks for a
// bombardment of (30, 20) drawn with seed 1.
TEST_F(BombardTest, WhoIsOrderedToBombard) {
  enum class Change { kNone, kCluster, kTurn2, kTurn3, kSmoke, kCluster2, kDamaged, kNoRounds, kArm };
  struct Case {
    const char* name;
    uint8_t cls;
    int x;
    Change change;
    // The order the gun must hold afterwards.
    int16_t order;
  } cases[] = {
      {"off-map battery", kOffMapArtillery, -1, Change::kNone, ORDER_BOMBARD},
      {"artillery with cluster rounds", kOffMapArtillery, -1, Change::kCluster, ORDER_CLUSTER_MISSION},
      {"strike aircraft with cluster rounds", kFighterBomber, -1, Change::kCluster, ORDER_BOMBARD},
      {"damaged strike aircraft", kFighterBomber, -1, Change::kDamaged, ORDER_NONE},
      {"strike aircraft without rounds", kFighterBomber, -1, Change::kNoRounds, ORDER_BOMBARD},
      {"gun without rounds", kOffMapArtillery, -1, Change::kNoRounds, ORDER_NONE},
      {"rocket launcher in turn 2", kRocketLauncher, -1, Change::kTurn2, ORDER_NONE},
      {"rocket launcher in turn 3", kRocketLauncher, -1, Change::kTurn3, ORDER_BOMBARD},
      {"field gun 15 off", kFieldGun, 15, Change::kNone, ORDER_NONE},
      {"mortar 15 off", kMortar, 15, Change::kNone, ORDER_BOMBARD},
      {"gun on a smoke mission", kOffMapArtillery, -1, Change::kSmoke, ORDER_SMOKE_MISSION},
      {"gun on a cluster mission", kOffMapArtillery, -1, Change::kCluster2, ORDER_CLUSTER_MISSION},
      {"radar hunter against no radar", kOffMapArtillery, -1, Change::kArm, ORDER_NONE},
  };
  for (const Case& c : cases) {
    SetUp();
    const int16_t g = Gun(c.cls, c.x, 20);
    UnitRecord& r = gUnit[g];
    switch (c.change) {
      case Change::kCluster:
        r.fireSupport = 1;
        r.ammo[0][AMMO_AP] = 10;
        break;
      case Change::kTurn2: gScenario.turn = 2; break;
      case Change::kTurn3: gScenario.turn = 3; break;
      // A gun already on a smoke or cluster mission keeps it, aimed at (5, 5), instead of taking
      // the bombardment.
      case Change::kSmoke: r.order = ORDER_SMOKE_MISSION; r.targetX = 5; r.targetY = 5; break;
      case Change::kCluster2: r.order = ORDER_CLUSTER_MISSION; r.targetX = 5; r.targetY = 5; break;
      case Change::kDamaged: r.damage = 1; break;
      // With no high-explosive rounds a strike aircraft is still ordered, while an artillery gun
      // is not.
      case Change::kNoRounds: r.ammo[0][AMMO_HE] = 0; break;
      // The braces scope the declaration inside the case label. The radar-hunting weapon goes in
      // slot 1 while no enemy unit is added.
      case Change::kArm: {
        const int16_t arm = battle->AddWeapon("ARM", 16);
        battle->GiveWeapon(g, 1, arm, 2);
        break;
      }
      case Change::kNone: break;
    }
    AssignOne(30, 20);
    EXPECT_EQ(ByValue(r.order), c.order) << c.name;
    if (c.order == ORDER_BOMBARD || c.order == ORDER_CLUSTER_MISSION) {
      // The cluster-mission gun keeps its old target (5, 5) and its old spotter, so the aim check
      // is skipped for it.
      if (c.change != Change::kCluster2) {
        EXPECT_EQ(ByValue(r.targetX), 30) << c.name;
        EXPECT_EQ(ByValue(r.spotter), spotter_) << c.name;
      }
    }
    EXPECT_BATTLE_INVARIANTS(*battle);
  }
}

// A target far off the map is pulled back onto it, inside the map edge.
TEST_F(BombardTest, HexIsClampedOntoTheMap) {
  const int16_t g = Gun(kOffMapArtillery, -1, -1);
  AssignOne(200, 0);
  // 60 * 0.98 = 58.8, truncated to column 58. Row 0 is lifted to row 2.
  EXPECT_EQ(ByValue(gUnit[spotter_].targetX), static_cast<int>(kWidth * 0.98));
  EXPECT_EQ(ByValue(gUnit[spotter_].targetY), 2);
  EXPECT_EQ(ByValue(gUnit[g].targetX), static_cast<int>(kWidth * 0.98));
}

// Three battery mortars stand far from the target, with a 60-hex range, no high-explosive rounds
// and smoke orders, and they still join. A battery rifle unit with no gun does not.
TEST_F(BombardTest, TheBatteryJoinsBesideTheTarget) {
  const int16_t battery = battle->AddFormation(0);
  gFormCon[battery] = 1;
  const int16_t lead = Gun(kOffMapArtillery, -1, -1, 150, battery);
  int16_t members[3];
  for (int m = 0; m < 3; ++m) {
    members[m] = Gun(kMortar, 50, 5 + m, 60, battery);
    gUnit[members[m]].member = static_cast<uint8_t>(m + 1);
    gUnit[members[m]].ammo[0][AMMO_HE] = 0;  // joiners are not tested for rounds
    gUnit[members[m]].order = ORDER_SMOKE_MISSION;
  }
  const int16_t rifles = battle->AddUnit(0, kRifles, 50, 10, battery);
  gUnit[lead].targetX = 30;
  gUnit[lead].targetY = 20;
  gUnit[lead].spotter = spotter_;
  gUnit[lead].missionCountdown = 7;
  gUnit[lead].order = ORDER_BOMBARD;
  ExtendToBattery(lead);
  for (int m = 0; m < 3; ++m) {
    int16_t x, y;
    // Member m + 1 is aimed one hex from (30, 20) in the direction its member number wraps to, so
    // each joiner lands beside the target, not on it.
    StepHex(WrapDirection(static_cast<int16_t>(m + 1)), 1, 30, 20, &x, &y);
    const UnitRecord& r = gUnit[members[m]];
    EXPECT_EQ(ByValue(r.order), ORDER_BOMBARD) << "member " << m + 1;
    EXPECT_EQ(ByValue(r.targetX), x) << "member " << m + 1;
    EXPECT_EQ(ByValue(r.targetY), y) << "member " << m + 1;
    EXPECT_EQ(ByValue(r.spotter), spotter_);
    EXPECT_EQ(ByValue(r.missionCountdown), 7);
  }
  EXPECT_EQ(ByValue(gUnit[rifles].order), ORDER_NONE);
}

TEST_F(BombardTest, NumberOfGunsOrderedByTheDraw) {
  // Six off-map guns of six formations; the draw asks for one, one to four,
  // or (one time in five) every gun that qualifies.
  for (int i = 0; i < 6; ++i) {
    const int16_t f = battle->AddFormation(0);
    gFormCon[f] = 1;
    Gun(kOffMapArtillery, -1, -1, 150, f);
  }
  // The saved records are put back before each seed, so every draw starts from the same six
  // unordered guns.
  battle->SaveUnits();
  bool sawAll = false, sawOne = false;
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    battle->RestoreUnits();
    battle->Seed(seed);
    AssignBombardment(spotter_, 30, 20);
    int ordered = 0;
    for (int u = 0; u < gUnitCount; ++u) ordered += gUnit[u].order == ORDER_BOMBARD;
    // One to four guns, or all six, are ordered. Five never is, since five is neither a draw of
    // one to four nor every gun.
    EXPECT_TRUE((ordered >= 1 && ordered <= 4) || ordered == 6) << "seed " << seed << " ordered " << ordered;
    sawAll |= ordered == 6;
    sawOne |= ordered == 1;
  }
  EXPECT_TRUE(sawAll);
  EXPECT_TRUE(sawOne);
}

TEST_F(BombardTest, PlanBombardmentPicksTheBestTargetAndTheGunsFireOnIt) {
  gScenario.turn = 5;
  const int16_t g = Gun(kOffMapArtillery, -1, -1);
  // Rifles and a headquarters team among them: the team counts 25 times over.
  const int16_t rifles = battle->AddUnit(1, kRifles, 30, 20);
  // Class 2 is the headquarters team, placed away from the rifles at (34, 24).
  const int16_t hq = battle->AddUnit(1, 2, 34, 24);
  gLosList[spotter_][rifles] = 1;
  gLosList[spotter_][hq] = 1;
  EXPECT_EQ(BestBombardTarget(spotter_), hq);
  PlanBombardment(spotter_);
  EXPECT_EQ(ByValue(gUnit[hq].targetedCount), 3);  // 2 as the pick, 1 for the gun
  EXPECT_EQ(ByValue(gUnit[g].order), ORDER_BOMBARD);
  EXPECT_EQ(ByValue(gUnit[g].targetX), 34);
  EXPECT_EQ(ByValue(gUnit[g].targetY), 24);
  // Picked lately: the next spotter leaves it alone.
  EXPECT_EQ(BestBombardTarget(spotter_), rifles);

  // A zero countdown makes the next end-of-phase pass fire the mission, spending high-explosive
  // rounds.
  gUnit[g].missionCountdown = 0;
  const int before = gUnit[g].ammo[0][AMMO_HE];
  EndOfPhase(1);
  EXPECT_LT(ByValue(gUnit[g].ammo[0][AMMO_HE]), before);
  EXPECT_BATTLE_INVARIANTS(*battle);
}

// Each case changes one thing about a single target, then checks whether the spotter at (10, 20)
// scores it. The case is marked true when BestBombardTarget returns it, and -1 when nothing
// qualifies.
TEST_F(BombardTest, TargetsThatAreNotScored) {
  enum class Change { kNone, kOwnSide, kRouted, kMovedFar, kTargeted, kHiddenQuiet, kHiddenGun, kEdge, kNear };
  struct Case {
    const char* name;
    uint8_t cls;
    Change change;
    bool target;
  } cases[] = {
      {"rifles", kRifles, Change::kNone, true},
      {"own rifles", kRifles, Change::kOwnSide, false},
      {"routed", kRifles, Change::kRouted, false},
      {"moved five hexes", kRifles, Change::kMovedFar, false},
      {"targeted lately", kRifles, Change::kTargeted, false},
      {"hidden, never fired", kRifles, Change::kHiddenQuiet, false},
      {"hidden mortar that fired missions", kMortar, Change::kHiddenGun, true},
      {"on the last column", kRifles, Change::kEdge, false},
      {"soft target two hexes off", kRifles, Change::kNear, false},
      {"tank two hexes off", 12, Change::kNear, true},
  };
  for (const Case& c : cases) {
    SetUp();
    int x = 30;
    // Column 59 is the last column of the 60-column map. Column 12 is two hexes from the spotter.
    if (c.change == Change::kEdge) x = kWidth - 1;
    if (c.change == Change::kNear) x = 12;
    const int16_t t = battle->AddUnit(c.change == Change::kOwnSide ? 0 : 1, c.cls, x, 20);
    UnitRecord& r = gUnit[t];
    switch (c.change) {
      case Change::kRouted: r.status = STATUS_ROUTED; break;
      case Change::kMovedFar: r.hexesMoved = 5; break;
      case Change::kTargeted: r.targetedCount = 1; break;
      // Only the near cases get a line-of-sight entry, so distance is the only thing that rules
      // out the soft target there.
      case Change::kNear: gLosList[spotter_][t] = 1; break;
      case Change::kHiddenQuiet: gLoc[t].hidden = 1; break;
      case Change::kHiddenGun:
        gLoc[t].hidden = 1;
        r.shotsFired = 2;
        r.fireSupport = 1;
        break;
      default: break;
    }
    EXPECT_EQ(BestBombardTarget(spotter_), c.target ? t : -1) << c.name;
  }
}

class ShiftTest : public FireTest {
 protected:
  // A gun of side 0 bombarding (30, 20) with the countdown.
  int16_t Mission(int countdown, uint8_t cls = kOffMapArtillery) {
    const int16_t g = Gun(cls, -1, -1);
    UnitRecord& r = gUnit[g];
    r.order = ORDER_BOMBARD;
    r.targetX = 30;
    r.targetY = 20;
    r.missionCountdown = static_cast<uint8_t>(countdown);
    r.shotsFired = 3;
    r.firedMark = 1;
    r.weaponShots[0] = 2;
    r.targetFireCount = 1;
    return g;
  }
  // Enemy rifles standing together at (x, y) and its neighbours.
  void EnemyGroup(int x, int y, int n) {
    for (int i = 0; i < n; ++i) battle->AddUnit(1, kRifles, x, y + i % 2);
  }
};

// Countdowns 0 and 4 shift onto a group 4 or 5 hexes east and add 2 to the countdown. A group 6
// hexes off, or a countdown of 5, leaves the mission where it was.
TEST_F(ShiftTest, MovesOntoTheEnemyNearbyOnlyWhileItCan) {
  struct Case {
    const char* name;
    int countdown;
    int dx;  // the enemy group's distance east of the target
    int expectX, expectCountdown;
  } cases[] = {
      {"4 hexes, countdown 4", 4, 4, 34, 6},
      {"5 hexes, countdown 0", 0, 5, 35, 2},
      {"6 hexes stays", 0, 6, 30, 0},
      {"countdown 5 stays", 5, 3, 30, 5},
  };
  for (const Case& c : cases) {
    SetUp();
    const int16_t g = Mission(c.countdown);
    EnemyGroup(30 + c.dx, 20, 3);
    ShiftBombardTargets(0);
    EXPECT_EQ(ByValue(gUnit[g].order), ORDER_BOMBARD) << c.name;
    EXPECT_EQ(ByValue(gUnit[g].targetX), c.expectX) << c.name;
    EXPECT_EQ(ByValue(gUnit[g].missionCountdown), c.expectCountdown) << c.name;
  }
}

// Own rifles stand one column east of the target. Three own units against one enemy call the
// mission off at countdown 5 but not at 6. Two against one never call it off, and own troops alone
// always do.
TEST_F(ShiftTest, CalledOffWhenOwnTroopsAreCloser) {
  struct Case {
    const char* name;
    int own, enemy, countdown;
    bool cancelled;
  } cases[] = {
      {"three own, one enemy", 3, 1, 5, true},
      {"three own, one enemy, countdown 6", 3, 1, 6, false},
      {"two own, one enemy", 2, 1, 0, false},
      {"own troops alone", 1, 0, 0, true},
  };
  for (const Case& c : cases) {
    SetUp();
    const int16_t g = Mission(c.countdown);
    for (int i = 0; i < c.own; ++i) battle->AddUnit(0, kRifles, 31, 20 + i);
    // Enemy tanks on the target: counted, but no pull (not counted by weight).
    for (int i = 0; i < c.enemy; ++i) battle->AddUnit(1, 12, 30, 20);
    ShiftBombardTargets(0);
    if (c.cancelled) {
      EXPECT_EQ(ByValue(gUnit[g].order), ORDER_NONE) << c.name;
      EXPECT_EQ(ByValue(gUnit[g].shotsFired), 0) << c.name;
      EXPECT_EQ(ByValue(gUnit[g].firedMark), 0) << c.name;
      EXPECT_EQ(ByValue(gUnit[g].weaponShots[0]), 0) << c.name;
      EXPECT_EQ(ByValue(gUnit[g].targetFireCount), 0) << c.name;
    } else {
      EXPECT_EQ(ByValue(gUnit[g].order), ORDER_BOMBARD) << c.name;
    }
  }
}

// The same mission, with own rifles beside the target, survives in game mode 1 and is called off
// in game mode 3.
TEST_F(ShiftTest, OnlyForASideTheComputerPlays) {
  const int16_t g = Mission(0);
  battle->AddUnit(0, kRifles, 31, 20);
  gGameMode = 1;
  ShiftBombardTargets(0);
  EXPECT_EQ(ByValue(gUnit[g].order), ORDER_BOMBARD);
  gGameMode = 3;
  ShiftBombardTargets(0);
  EXPECT_EQ(ByValue(gUnit[g].order), ORDER_NONE);
}

// The aim point is a stone bridge. Neither the three own rifles beside it nor the enemy group 3
// hexes east moves or cancels the strike aircraft's mission.
TEST_F(ShiftTest, FighterBomberKeepsABridge) {
  const int16_t g = Mission(0, kFighterBomber);
  battle->AddFlags(30, 20, HEX_STONE_BRIDGE);
  for (int i = 0; i < 3; ++i) battle->AddUnit(0, kRifles, 31, 20);
  EnemyGroup(33, 20, 3);
  ShiftBombardTargets(0);
  EXPECT_EQ(ByValue(gUnit[g].order), ORDER_BOMBARD);
  EXPECT_EQ(ByValue(gUnit[g].targetX), 30);
}

// Objective 3 at (20, 20) is held by side 1 and every other slot is unset. For side 0, column 25
// (5 hexes off) counts as near and column 26 does not. For side 1, which holds the objective, it
// never counts.
TEST(FireClasses, NearUnheldObjective) {
  battletest::BattleHarness battle(40, 40);
  for (int o = 0; o < kObjectiveCount; ++o) {
    gScenario.objectiveX[o] = kObjectiveUnset;
    gScenario.objectiveOwner[o] = 2;
  }
  gScenario.objectiveX[3] = 20;
  gScenario.objectiveY[3] = 20;
  gScenario.objectiveOwner[3] = 1;
  EXPECT_EQ(NearUnheldObjective(25, 20, 0), 1);
  EXPECT_EQ(NearUnheldObjective(26, 20, 0), 0);
  EXPECT_EQ(NearUnheldObjective(25, 20, 1), 0);
}

}  // namespace
}  // namespace firetest
