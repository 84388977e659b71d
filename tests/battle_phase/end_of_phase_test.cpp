// The end-of-phase pass and its own steps: start-of-turn resets, mine
// detection, command links, resupply, crews bailing out and remounting,
// digging in before the first turn and the campaign's tidy-up.
#include "battle/end_of_phase.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

#include "battle/bombardment.h"
#include "battle/computer_side.h"
#include "battle/destruction.h"
#include "battle/fire.h"
#include "battle/line_of_sight.h"
#include "battle/morale.h"
#include "battle/transport.h"
#include "world/hexgeom.h"
#include "world/map_objects.h"
#include "ui/map_view.h"
#include "world/preferences.h"
#include "world/random.h"
#include "world/scenario.h"
#include "formats/oob.h"
#include "tests/support/battle_harness.h"

namespace battletest {
namespace {

constexpr uint8_t kEngineers = 20;
constexpr int kNation = 7;

class EndOfPhaseTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    gScenario.turn = 5;
    gScenario.year = 44;
    gScenario.nation[0] = kNation;
    gScenario.nation[1] = kNation;
    gOobBufferNation = -1;
  }
  void TearDown() override {
    gOobBufferNation = -1;
    BattleTest::TearDown();
  }

  // A minefield mark of the side on the hex.
  int MineMark(int x, int y, int side) {
    for (int n = LOC_MINE_MARKS; n < LOC_MINE_MARKS + 1000; ++n) {
      if (gLoc[n].x > 0) continue;
      PlaceObject(static_cast<int16_t>(n), static_cast<int16_t>(x), static_cast<int16_t>(y));
      gLoc[n].side = static_cast<int16_t>(side);
      gLoc[n].hidden = 1;
      gLoc[n].strength = 10;
      battle->SetMines(x, y, 10, false);
      return n;
    }
    return -1;
  }

  // An order of battle in memory whose entry 249 is the nation's crew.
  void InstallCrewEntry() {
    std::memset(gOobBuffer, 0, kOobFileSize);
    const char name[] = "Crew";
    for (size_t i = 0; i < sizeof name - 1; ++i)
      gOobBuffer[kOobUnitName + 249 * OobColumnWidth(kOobUnitName) + i] =
          static_cast<uint8_t>(name[i]);
    gOobBuffer[kOobUnitClass + 249 * OobColumnWidth(kOobUnitClass)] = 54;
    gOobBuffer[kOobUnitCrew + 249 * OobColumnWidth(kOobUnitCrew)] = 3;
    gOobBuffer[kOobUnitSpeed + 249 * OobColumnWidth(kOobUnitSpeed)] = 5;
    gOobBufferNation = kNation;
  }
};

TEST_F(EndOfPhaseTest, ThePassRunsEveryStepInItsOrder) {
  gScenario.turn = 4;
  // Side 0's phase ends. A reinforcement standing on the map too early.
  const int16_t early = battle->AddUnit(1, kClassRifles, 3, 3);
  gUnit[early].reinforceTurn = 7;
  // Side 1 planned a mission that is due now.
  const int16_t howitzer = battle->AddWeapon("Howitzer", 5);
  battle->Weapon(howitzer).range = 150;
  battle->Weapon(howitzer).warhead = 5;
  battle->Weapon(howitzer).kill[AMMO_HE] = 8;
  const int16_t battery = battle->AddUnit(1, 10, -1, -1);
  battle->GiveWeapon(battery, 0, howitzer, 100);
  gUnit[battery].offMap = 1;
  gUnit[battery].offMapClass = 1;
  gUnit[battery].rateOfFire = 2;
  gUnit[battery].order = ORDER_BOMBARD;
  gUnit[battery].spotter = battery;
  gUnit[battery].targetX = 18;
  gUnit[battery].targetY = 18;
  // Side 0: an engineer beside an enemy minefield, an ammunition carrier
  // beside a gun that is short of rounds, and a unit far from its
  // headquarters with command off.
  const int16_t engineer = battle->AddUnit(0, kEngineers, 6, 6);
  const int mark = MineMark(8, 6, 1);
  const int16_t carrier = battle->AddUnit(0, kClassAmmoCarrier, 10, 10);
  const int16_t gun = battle->AddUnit(0, kClassMortar, 11, 10);
  battle->GiveWeapon(gun, 0, howitzer, 2);
  gTypeSlots[5] = {};
  gTypeSlots[5].inUse = 1;
  gTypeSlots[5].rounds[0][0] = 20;
  gUnit[gun].typeSlot = 5;
  gPref[PREF_COMMAND] = 0;
  gUnit[gun].contact = 0;
  // Side 1 moves next: its countdowns and marks are reset.
  // A tank of side 0 left in deep water, and smoke from the last phase.
  battle->SetHex(14, 3, {HEX_WATER, -3, 0, 0});
  const int16_t sunk = battle->AddUnit(0, kClassTank, 14, 3);
  battle->Hex(15, 15).smoke = 60;
  const int16_t next = battle->AddUnit(1, kClassTank, 20, 20);
  gUnit[next].missionCountdown = 14;
  gUnit[next].lastMoveDir = 2;
  gUnit[next].hexesMoved = 3;
  // A side 1 engineer that moved 3 hexes, 3 hexes from a field of side 0:
  // once its moves are reset it searches within 4 and finds it; before,
  // within 2 only.
  const int16_t enemyEngineer = battle->AddUnit(1, kEngineers, 4, 14);
  gUnit[enemyEngineer].hexesMoved = 3;
  const int ownMark = MineMark(7, 14, 0);
  // A routed unit of side 0 far from any enemy: it falls back in the
  // retreat and rout pass, whose retreat hook looks at what the steps
  // before and after it have done by then.
  const int16_t routed = battle->AddUnit(0, kClassRifles, 6, 20);
  gUnit[routed].morale = 1;
  gUnit[routed].suppression = 60;
  gUnit[routed].status = STATUS_ROUTED;
  battle->Hex(2, 21).smoke = 60;
  struct Probe {
    bool called = false;
    bool reinforcementOff = false, missionFired = false, smokeThinned = false;
    bool fieldFound = true;
    uint8_t contact = 99, ammo = 99, countdown = 0;
  };
  static Probe probe;
  static int16_t watched[5];
  probe = Probe{};
  watched[0] = early;
  watched[1] = battery;
  watched[2] = gun;
  watched[3] = next;
  watched[4] = routed;
  gRetreatUnitTo = [](int unit, int, int) {
    if (unit != watched[4] || probe.called) return;
    probe.called = true;
    probe.reinforcementOff = gUnit[watched[0]].offMap == 1;
    probe.missionFired = gUnit[watched[1]].targetFireCount >= 1;
    probe.smokeThinned = gBlock[2][21].smoke < 60;
    probe.fieldFound = gMineDetect[8][6] == 1;
    probe.contact = gUnit[watched[2]].contact;
    probe.ammo = gUnit[watched[2]].ammo[0][AMMO_HE];
    probe.countdown = gUnit[watched[3]].missionCountdown;
  };

  EndOfPhase(0);
  gRetreatUnitTo = nullptr;

  // At the retreat and rout step: steps 1, 7 and 8 are done; command links,
  // resupply, the next side's reset and the closing spotting and mine search
  // are still to come.
  ASSERT_TRUE(probe.called) << "the routed unit fell back";
  EXPECT_TRUE(probe.reinforcementOff);
  EXPECT_TRUE(probe.smokeThinned);
  EXPECT_TRUE(probe.missionFired);
  EXPECT_FALSE(probe.fieldFound);
  EXPECT_EQ(probe.contact, 0);
  EXPECT_EQ(probe.ammo, 2);
  EXPECT_EQ(probe.countdown, 14);
  // The mine search follows the next side's reset.
  EXPECT_EQ(gMineDetect[7][14], 1) << "the enemy engineer searched after its moves were reset";
  EXPECT_EQ(ByValue(gLoc[ownMark].hidden), 0);

  EXPECT_EQ(ByValue(gUnit[early].offMap), 1) << "reinforcements off the map";
  EXPECT_EQ(ByValue(gLoc[early].x), -1);
  EXPECT_GE(ByValue(gUnit[battery].targetFireCount), 1) << "the other side's mission fired";
  EXPECT_EQ(gMineDetect[8][6], 1) << "the engineer found the field";
  EXPECT_EQ(ByValue(gLoc[mark].hidden), 0);
  EXPECT_EQ(ByValue(gUnit[gun].contact), 2) << "command links";
  EXPECT_GT(gUnit[gun].ammo[0][AMMO_HE], 2) << "resupply";
  EXPECT_EQ(ByValue(gUnit[next].missionCountdown), 8) << "start-of-turn reset of the next side";
  EXPECT_EQ(ByValue(gUnit[next].lastMoveDir), 9);
  EXPECT_EQ(ByValue(gUnit[next].moveSignature), 3);
  EXPECT_EQ(ByValue(gUnit[next].hexesMoved), 0);
  EXPECT_EQ(ByValue(gUnit[engineer].status), STATUS_READY);
  EXPECT_GE(ByValue(gUnit[sunk].status), STATUS_DESTROYED) << "the sweep drowns it";
  EXPECT_LT(battle->Hex(15, 15).smoke, 60) << "smoke thins from turn 3 on";
  EXPECT_EQ(gCursorHidden, 0);
  (void)carrier;
  EXPECT_BATTLE_INVARIANTS(*battle);
}

TEST_F(EndOfPhaseTest, StartOfTurnResetDigsInUnitsThatStayedInPreparedPositions) {
  struct Case {
    uint8_t cls;
    uint32_t flags;
    bool carried;
    uint8_t moved;
    bool dugIn;
  } cases[] = {
      {kClassRifles, HEX_DUG_IN, false, 0, true},    // foxholes take foot units
      {kClassRifles, HEX_FOXHOLE, false, 0, false},  // vehicle pits do not
      {kClassTank, HEX_FOXHOLE, false, 0, true},    {kClassTank, HEX_DUG_IN, false, 0, false},
      {kClassTank, HEX_TRENCH, false, 0, true},     {kClassRifles, HEX_TRENCH, true, 0, false},
      {kClassTank, HEX_FOXHOLE, false, 2, false},  // moved last turn
  };
  for (const Case& c : cases) {
    Fresh();
    battle->AddFlags(5, 5, c.flags);
    const int16_t u = battle->AddUnit(0, c.cls, 5, 5);
    gUnit[u].experience = 50;  // no chance of a clean signature
    gUnit[u].hexesMoved = c.moved;
    if (c.carried) gUnit[u].carriedBy = 999;
    StartOfTurnReset(0);
    gUnit[u].carriedBy = -1;
    EXPECT_EQ(gUnit[u].dugIn == 1, c.dugIn) << "class " << int(c.cls) << " flags " << c.flags;
  }

  const int16_t u = battle->AddUnit(0, kClassTank, 7, 7);
  gUnit[u].offMap = 1;
  gUnit[u].status = STATUS_RETREATING;
  gUnit[u].missionCountdown = 5;
  gUnit[u].unloadedMark = 1;
  gUnit[u].targetedCount = 9;
  StartOfTurnReset(0);
  EXPECT_EQ(ByValue(gUnit[u].missionCountdown), 0);
  EXPECT_EQ(ByValue(gUnit[u].status), STATUS_READY);
  EXPECT_EQ(ByValue(gUnit[u].unloadedMark), 0);
  EXPECT_EQ(ByValue(gUnit[u].targetedCount), 4);
}

TEST_F(EndOfPhaseTest, MineDetectionByRadiusChanceAndState) {
  const int16_t engineer = battle->AddUnit(0, kEngineers, 6, 6);
  const int near = MineMark(9, 6, 1);  // 3 hexes
  const int far = MineMark(10, 6, 1);  // 4 hexes: outside
  const int own = MineMark(7, 6, 0);   // the side's own field
  battle->SetWire(6, 8);
  const int wired = MineMark(6, 8, 1);
  gUnit[engineer].status = STATUS_PINNED;
  DetectMines(engineer);
  EXPECT_EQ(gMineDetect[9][6], 0) << "a pinned unit searches nothing";

  gUnit[engineer].status = STATUS_READY;
  DetectMines(engineer);  // chance 100 for an engineer that has not moved
  EXPECT_EQ(gMineDetect[9][6], 1);
  EXPECT_EQ(ByValue(gLoc[near].hidden), 0);
  EXPECT_EQ(gMineDetect[10][6], 0);
  EXPECT_EQ(ByValue(gLoc[far].hidden), 1);
  EXPECT_EQ(gMineDetect[7][6], 0);
  EXPECT_EQ(ByValue(gLoc[own].hidden), 1);
  EXPECT_EQ(gMineDetect[6][8], 0);
  EXPECT_EQ(ByValue(gLoc[wired].hidden), 1);

  // An engineer that moved three hexes searches within 2 only.
  gMineDetect[9][6] = 0;
  gUnit[engineer].hexesMoved = 3;
  for (int i = 0; i < 50; ++i) DetectMines(engineer);
  EXPECT_EQ(gMineDetect[9][6], 0);
  DetectMines(-1);
  DetectMines(1000);
}

TEST_F(EndOfPhaseTest, CommandLinksOfFormationsAndUnits) {
  gPref[PREF_COMMAND] = 1;
  const int16_t f = battle->AddFormation(0);
  const int16_t hq = battle->AddUnit(0, kClassRifles, 3, 3, f);
  gForm[f].hqUnit = hq;
  gForm[f].superiorHq = hq;
  const int16_t close = battle->AddUnit(0, kClassRifles, 5, 3, f);
  const int16_t far = battle->AddUnit(0, kClassRifles, 22, 22, f);
  // Carried far away: the carrier only gives it its place.
  const int16_t farCarrier = battle->AddUnit(1, kClassTruck, 22, 21);
  gUnit[farCarrier].liftCapacity = 200;
  const int16_t farCarried = battle->AddUnit(0, kClassRifles, 22, 21, f);
  battle->Board(farCarrier, farCarried);
  const int16_t farOffMapClass = battle->AddUnit(0, kClassRifles, 21, 22, f);
  gUnit[farOffMapClass].offMapClass = 1;
  for (int16_t u : {far, farCarried, farOffMapClass}) gUnit[u].experience = 0;
  // A formation with neither headquarters nor superior.
  const int16_t g = battle->AddFormation(0);
  gForm[g].hqUnit = -1;
  gForm[g].superiorHq = -1;
  const int16_t orphan = battle->AddUnit(0, kClassRifles, 12, 12, g);
  // Walls of stone between them so nobody far sees the headquarters.
  for (int y = 1; y < 23; ++y) battle->SetHex(12, y, {HEX_STONE_BUILDING, 0, 0, 40});

  // Out of contact with neither radio nor sight: the far unit regains
  // contact only by the experience draw, or by the last chance at more than
  // 19 hexes. The experience draw is made for the carried unit and the one
  // that arrives from off the map as well, though both regain contact
  // anyway. Seeded, the pass must give this outcome and leave the generator
  // where these draws leave it.
  const int d = UnitRange(hq, far);
  ASSERT_GT(d, 19);
  int outcomes[3] = {};
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE(seed);
    RandomSeed(seed);
    bool regained = RandomBelow(300) <= 0;        // far: experience 0
    if (!regained) regained = RandomBelow(99) > 90;  // Ready, more than 19 hexes
    RandomBelow(300);                             // the carried unit
    RandomBelow(300);                             // the unit from off the map
    const uint32_t after = gRandomState;

    RandomSeed(seed);
    UpdateCommandLinks(0);
    EXPECT_EQ(gRandomState, after);
    const uint8_t contact = gUnit[far].contact;
    EXPECT_EQ(contact, regained ? 2 : 0);
    ++outcomes[contact];
    EXPECT_EQ(gForm[f].linkState % 10, 2) << "its own superior";
    EXPECT_EQ(ByValue(gUnit[close].contact), 2);
    EXPECT_EQ(ByValue(gUnit[farCarried].contact), 2);
    EXPECT_EQ(ByValue(gUnit[farOffMapClass].contact), 2);
    EXPECT_EQ(ByValue(gUnit[orphan].contact), 2) << "no headquarters reads as distance 0";
  }
  EXPECT_GT(outcomes[0], 0);
  EXPECT_GT(outcomes[2], 0);

  // Over many passes, an experienced unit far away without radio regains
  // contact now and then by its experience alone; one without any does not
  // unless a rare chance comes up.
  gUnit[far].experience = 200;
  int regained = 0;
  for (int i = 0; i < 40; ++i) {
    UpdateCommandLinks(0);
    regained += gUnit[far].contact == 2;
  }
  EXPECT_GT(regained, 20);

  gPref[PREF_COMMAND] = 0;
  gUnit[far].experience = 0;
  UpdateCommandLinks(0);
  EXPECT_EQ(ByValue(gUnit[far].contact), 2);
  EXPECT_STREQ(kContactWord[0], "  Out of Contact");
  EXPECT_BATTLE_INVARIANTS(*battle);
}

TEST_F(EndOfPhaseTest, ResupplyByDumpAndDistance) {
  const int16_t howitzer = battle->AddWeapon("Howitzer", 5);
  struct Case {
    const char* what;
    uint8_t crew, speed, weight;
    uint8_t warhead;
    int distance;
    int heBefore;
    int heAfter;
  } cases[] = {
      // 40 points, round cost 4: 10 rounds + 1 for a cheap round.
      {"carrier", 2, 10, 20, 5, 1, 0, 11},
      {"carrier, full load near", 2, 10, 20, 5, 1, 25, 30},
      {"carrier out of reach", 2, 10, 20, 5, 2, 0, 0},
      // Large dump: 60 points, cost 4: 15 + 1, halved at two hexes.
      {"large dump near", 8, 0, 60, 5, 1, 0, 16},
      {"large dump far", 8, 0, 60, 5, 2, 0, 8},
      // Small dump: 20 points, a round costing more than 5 gives nothing.
      {"small dump, heavy rounds", 1, 0, 0, 8, 1, 0, 0},
      {"small dump, light rounds", 1, 0, 0, 5, 1, 0, 5},
  };
  for (const Case& c : cases) {
    Fresh();
    const int16_t w = battle->AddWeapon("Howitzer", 5);
    battle->Weapon(w).warhead = c.warhead;
    const int16_t dump = battle->AddUnit(0, kClassAmmoCarrier, 10, 10);
    gTypeSlots[1] = {};
    gTypeSlots[1].inUse = 1;
    gTypeSlots[1].crew = c.crew;
    gTypeSlots[1].speed = c.speed;
    gUnit[dump].typeSlot = 1;
    gUnit[dump].loadCost = c.weight;
    const int16_t gun = battle->AddUnit(0, kClassMortar, 10 + c.distance, 10);
    battle->GiveWeapon(gun, 0, w, static_cast<uint8_t>(c.heBefore));
    gTypeSlots[2] = {};
    gTypeSlots[2].inUse = 1;
    gTypeSlots[2].rounds[0][0] = 30;
    gUnit[gun].typeSlot = 2;
    Resupply(0);
    EXPECT_EQ(gUnit[gun].ammo[0][AMMO_HE], c.heAfter) << c.what;
  }
  (void)howitzer;
}

TEST_F(EndOfPhaseTest, BailOutWithoutACrewTypeLeavesTheVehicleAsItWas) {
  const int16_t gun = battle->AddUnit(0, kClassMortar, 8, 8);
  const int16_t rider = battle->AddUnit(0, kClassRifles, -1, -1);
  gUnit[gun].passenger = rider;
  gUnit[rider].carriedBy = gun;
  gLoc[gun].turretIcon = 77;
  gUnit[gun].speed = 0;
  gUnit[gun].suppression = 60;
  gUnit[gun].morale = 20;
  gUnit[gun].status = static_cast<uint8_t>(ExpectedStatus(20, 60));
  const int count = gUnitCount;
  // No order-of-battle file at all: the crew type cannot be found.
  EXPECT_EQ(BailOutCrew(gun, 1, 5), -1);
  EXPECT_EQ(ByValue(gUnit[gun].passenger), rider);
  EXPECT_EQ(ByValue(gUnit[rider].carriedBy), gun);
  EXPECT_EQ(ByValue(gLoc[gun].turretIcon), 77);
  EXPECT_EQ(ByValue(gUnit[gun].status), ExpectedStatus(20, 60));
  EXPECT_GT(ByValue(gUnit[gun].men), 0);
  EXPECT_EQ(gUnitCount, count);
  EXPECT_BATTLE_INVARIANTS(*battle);
}

TEST_F(EndOfPhaseTest, CrewBailsOutAndRemounts) {
  InstallCrewEntry();
  const int16_t f = battle->AddFormation(0);
  const int16_t tank = battle->AddUnit(0, kClassTank, 8, 8, f);
  gForm[f].hqUnit = tank;
  gForm[f].commander = tank;
  gUnit[tank].leader = tank;
  gLeader[tank].inUse = 1;
  gLeader[tank].rank = 3;
  gLeader[tank].unit = tank;
  gUnit[tank].men = 4;
  gUnit[tank].menLost = 1;
  gUnit[tank].typeSlot = -1;

  // Not forced: a tank that can move keeps its crew.
  gUnit[tank].status = STATUS_RETREATING;
  EXPECT_EQ(BailOutCrew(tank, 0, 0), -1);

  const int16_t crew = BailOutCrew(tank, 1, 10);
  ASSERT_GE(crew, 0);
  EXPECT_EQ(ByValue(gUnit[crew].men), 4);
  EXPECT_EQ(ByValue(gUnit[crew].oobEntry), 249);
  EXPECT_EQ(ByValue(gUnit[tank].men), 0);
  EXPECT_EQ(ByValue(gUnit[tank].status), STATUS_ABANDONED);
  EXPECT_EQ(ByValue(gUnit[tank].crewVehicle), crew);
  EXPECT_EQ(ByValue(gUnit[crew].crewVehicle), tank);
  EXPECT_EQ(ByValue(gUnit[crew].leader), crew);
  EXPECT_EQ(ByValue(gLeader[crew].unit), crew);
  EXPECT_EQ(ByValue(gLeader[tank].inUse), 0);
  EXPECT_EQ(ByValue(gForm[f].hqUnit), crew);
  EXPECT_EQ(ByValue(gLoc[crew].x), 8);
  EXPECT_EQ(ByValue(gLoc[crew].y), 8);
  EXPECT_EQ(ByValue(gUnit[crew].squadFlag), 0);
  EXPECT_BATTLE_INVARIANTS(*battle);

  // A Retreating crew cannot remount before turn 50.
  gUnit[crew].suppression = 90;
  gUnit[crew].morale = 10;
  gUnit[crew].status = STATUS_RETREATING;
  EXPECT_EQ(RemountCrew(tank, crew, 0), -1);
  gUnit[crew].suppression = 0;
  gUnit[crew].status = STATUS_READY;
  gUnit[crew].morale = 60;
  // The vehicle is found by searching around the crew.
  EXPECT_EQ(RemountCrew(-1, crew, 0), tank);
  EXPECT_EQ(ByValue(gUnit[tank].men), 4);
  EXPECT_EQ(ByValue(gUnit[tank].status), STATUS_READY);
  EXPECT_EQ(ByValue(gUnit[tank].crewVehicle), -1);
  EXPECT_EQ(ByValue(gForm[f].hqUnit), tank);
  EXPECT_EQ(ByValue(gUnit[crew].inUse), 0);
  EXPECT_EQ(ByValue(gLoc[crew].x), -1);
  EXPECT_EQ(RemountCrew(-1, -1, 5), -1);
  EXPECT_BATTLE_INVARIANTS(*battle);
}

// The men a crew loses on foot count once, with the vehicle it mans again:
// its own, or another abandoned one it finds on its hex, while its own
// vehicle, which named it, keeps only its own losses.
TEST_F(EndOfPhaseTest, ARemountedCrewsMenLostCountOnce) {
  const struct {
    const char* what;
    bool another;
    int ownLost, otherLost;  // after the remount
  } cases[] = {
      {"its own vehicle", false, 1 + 2, 5},
      {"another abandoned vehicle", true, 1, 5 + 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    gScenario.turn = 5;
    gScenario.nation[0] = kNation;
    InstallCrewEntry();
    const int16_t own = battle->AddUnit(0, kClassTank, 8, 8);
    gUnit[own].men = 4;
    gUnit[own].menLost = 1;
    const int16_t other = battle->AddUnit(0, kClassTank, 12, 8);
    gUnit[other].men = 0;
    gUnit[other].menLost = 5;
    gUnit[other].status = STATUS_ABANDONED;
    const int16_t crew = BailOutCrew(own, 1, 0);
    ASSERT_GE(crew, 0);
    gUnit[crew].men = 2;
    gUnit[crew].menLost = 2;
    if (c.another) battle->Place(crew, 12, 8);
    EXPECT_EQ(RemountCrew(-1, crew, 0), c.another ? other : own);
    EXPECT_EQ(ByValue(gUnit[crew].inUse), 0);
    EXPECT_EQ(ByValue(gUnit[own].menLost), c.ownLost);
    EXPECT_EQ(ByValue(gUnit[other].menLost), c.otherLost);
    EXPECT_EQ(ByValue(gUnit[own].crewVehicle), -1);
    EXPECT_BATTLE_INVARIANTS(*battle);
  }
}

// Two tanks abandoned on one hex, both crews out beside them. Whichever of
// the four is chosen for the orders screen's remount (a crew seeks a
// vehicle, a vehicle a crew), a crew mans its own tank: the other tank's
// crew still names its tank, and the two stay linked both ways, so that the
// men each crew lost are still counted through its tank. A crew is not put
// into the other tank by name either.
TEST_F(EndOfPhaseTest, ARemountLeavesTheOtherCrewAndItsVehicleLinked) {
  enum Chosen { kLowCrew, kHighCrew, kLowTank, kHighTank, kHighCrewIntoLowTank };
  const struct {
    const char* what;
    Chosen chosen;
    bool remounts;
    bool lowPairRemounts;  // else the higher-numbered tank and its crew
  } cases[] = {
      {"the higher-numbered tank's crew seeks a tank", kHighCrew, true, false},
      {"the lower-numbered tank's crew seeks a tank", kLowCrew, true, true},
      {"the higher-numbered tank seeks a crew", kHighTank, true, false},
      {"the lower-numbered tank seeks a crew", kLowTank, true, true},
      {"the higher-numbered tank's crew named for the other tank", kHighCrewIntoLowTank, false, false},
  };
  // Men lost as the score counts them: a tank's own and, through its crew
  // link, those of the crew that bailed out of it.
  const auto menLostThroughLinks = [](std::initializer_list<int16_t> tanks) {
    int men = 0;
    for (const int16_t t : tanks) {
      men += gUnit[t].menLost;
      const int16_t crew = gUnit[t].crewVehicle;
      if (IsUnitIndex(crew)) men += gUnit[crew].menLost;
    }
    return men;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    InstallCrewEntry();
    const int16_t tank[2] = {battle->AddUnit(0, kClassTank, 8, 8), battle->AddUnit(0, kClassTank, 8, 8)};
    int16_t crew[2] = {-1, -1};
    for (int i = 0; i < 2; ++i) {
      gUnit[tank[i]].menLost = static_cast<uint8_t>(1 + i);
      crew[i] = BailOutCrew(tank[i], 1, 0);
      ASSERT_GE(crew[i], 0);
      gUnit[crew[i]].men = 2;
      gUnit[crew[i]].menLost = static_cast<uint8_t>(3 + 2 * i);
    }
    ASSERT_LT(tank[0], tank[1]);
    ASSERT_LT(crew[0], crew[1]);
    const int lostBefore = menLostThroughLinks({tank[0], tank[1]});

    int16_t result = -1;
    switch (c.chosen) {
      case kLowCrew: result = RemountCrew(-1, crew[0], 0); break;
      case kHighCrew: result = RemountCrew(-1, crew[1], 0); break;
      case kLowTank: result = RemountCrew(tank[0], -1, 0); break;
      case kHighTank: result = RemountCrew(tank[1], -1, 0); break;
      case kHighCrewIntoLowTank: result = RemountCrew(tank[0], crew[1], 0); break;
    }
    const int manned = c.lowPairRemounts ? 0 : 1;
    const int other = 1 - manned;
    if (c.remounts) {
      EXPECT_EQ(result, tank[manned]);
      EXPECT_EQ(ByValue(gUnit[crew[manned]].inUse), 0);
      EXPECT_EQ(ByValue(gUnit[tank[manned]].men), 2);
    } else {
      EXPECT_EQ(result, -1);
      EXPECT_EQ(ByValue(gUnit[crew[manned]].inUse), 1);
      EXPECT_EQ(ByValue(gUnit[crew[manned]].crewVehicle), tank[manned]);
    }
    EXPECT_EQ(ByValue(gUnit[tank[other]].status), STATUS_ABANDONED);
    EXPECT_EQ(ByValue(gUnit[tank[other]].men), 0);
    EXPECT_EQ(ByValue(gUnit[crew[other]].inUse), 1);
    EXPECT_EQ(ByValue(gUnit[tank[other]].crewVehicle), crew[other]);
    EXPECT_EQ(ByValue(gUnit[crew[other]].crewVehicle), tank[other]);
    EXPECT_EQ(menLostThroughLinks({tank[0], tank[1]}), lostBefore);
    EXPECT_BATTLE_INVARIANTS(*battle);
  }
}

// A tank of each side abandoned on one hex, the enemy's with the lower
// number. The orders screen's remount keeps to the side of the unit chosen:
// this side's crew mans its own tank, not the enemy's, which has no crew of
// its own; this side's tank, whose crew is gone, finds no crew in the
// enemy's, which stays out beside its own tank. Manning across the sides
// handed the crew's men to the enemy and counted the men it lost to the
// enemy's side.
TEST_F(EndOfPhaseTest, ARemountKeepsToItsOwnSide) {
  const struct {
    const char* what;
    bool crewChosen;  // this side's crew seeks a vehicle, else its tank a crew
  } cases[] = {
      {"this side's crew seeks a vehicle", true},
      {"this side's tank seeks a crew", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    gScenario.turn = 5;
    InstallCrewEntry();
    const int16_t enemyTank = battle->AddUnit(1, kClassTank, 8, 8);
    gUnit[enemyTank].menLost = 3;
    const int16_t tank = battle->AddUnit(0, kClassTank, 8, 8);
    gUnit[tank].menLost = 1;
    int16_t enemyCrew = -1, crew = -1;
    if (c.crewChosen) {
      gUnit[enemyTank].men = 0;
      gUnit[enemyTank].status = STATUS_ABANDONED;
      crew = BailOutCrew(tank, 1, 0);
      ASSERT_GE(crew, 0);
      gUnit[crew].men = 2;
      gUnit[crew].menLost = 2;
    } else {
      enemyCrew = BailOutCrew(enemyTank, 1, 0);
      ASSERT_GE(enemyCrew, 0);
      gUnit[enemyCrew].men = 2;
      gUnit[enemyCrew].menLost = 2;
      gUnit[tank].men = 0;
      gUnit[tank].status = STATUS_ABANDONED;
    }
    ASSERT_LT(enemyTank, tank);

    if (c.crewChosen) {
      EXPECT_EQ(RemountCrew(-1, crew, 0), tank);
      EXPECT_EQ(ByValue(gUnit[tank].men), 2);
      EXPECT_EQ(ByValue(gUnit[tank].menLost), 1 + 2);
      EXPECT_EQ(ByValue(gUnit[crew].inUse), 0);
      EXPECT_EQ(ByValue(gUnit[enemyTank].men), 0);
    } else {
      EXPECT_EQ(RemountCrew(tank, -1, 0), -1);
      EXPECT_EQ(ByValue(gUnit[tank].men), 0);
      EXPECT_EQ(ByValue(gUnit[tank].menLost), 1);
      EXPECT_EQ(ByValue(gUnit[enemyCrew].inUse), 1);
      EXPECT_EQ(ByValue(gUnit[enemyCrew].menLost), 2);
      EXPECT_EQ(ByValue(gUnit[enemyTank].crewVehicle), enemyCrew);
      EXPECT_EQ(ByValue(gUnit[enemyCrew].crewVehicle), enemyTank);
    }
    EXPECT_EQ(ByValue(gUnit[enemyTank].status), STATUS_ABANDONED);
    EXPECT_EQ(ByValue(gUnit[enemyTank].menLost), 3);
    EXPECT_BATTLE_INVARIANTS(*battle);
  }
}

// A vehicle's transport partner stays the vehicle's when its crew bails
// out: the crew is nobody's partner.
TEST_F(EndOfPhaseTest, ABailedOutCrewDoesNotTakeItsVehiclesPartner) {
  InstallCrewEntry();
  const int16_t carrier = battle->AddUnit(0, kClassHalftrack, 8, 8);
  const int16_t rifles = battle->AddUnit(0, kClassRifles, 9, 8);
  PairCarrierPartners(carrier, rifles);
  const int16_t crew = BailOutCrew(carrier, 1, 0);
  ASSERT_GE(crew, 0);
  EXPECT_EQ(ByValue(gUnit[crew].carrierPartner), -1);
  EXPECT_EQ(ByValue(gUnit[carrier].carrierPartner), rifles);
  EXPECT_EQ(ByValue(gUnit[rifles].carrierPartner), carrier);
  EXPECT_BATTLE_INVARIANTS(*battle);
}

// A crew that left its tank rides, last aboard, in a carrier on the tank's
// hex and is a truck's partner. However its record is freed, nothing keeps
// naming it: the next crew to bail out, far away, takes the record and is
// neither carried off by the carrier nor taken for the truck's partner. The
// men the crew lost stay counted with its tank, which the score reads once
// the crew's record is gone.
TEST_F(EndOfPhaseTest, AFreedCrewRecordPassesNoLinkToTheUnitThatTakesItNext) {
  enum How { kRemounts, kIsDestroyed, kSurrenders, kIsRemovedAfterTheBattle };
  constexpr int kTankLost = 1, kCrewMen = 3, kCrewLost = 1;
  const struct {
    const char* what;
    How how;
    int tankMenLost;
  } cases[] = {
      {"the crew remounts its tank in the suppression recovery", kRemounts, kTankLost + kCrewLost},
      {"the crew is destroyed", kIsDestroyed, kTankLost + kCrewLost + kCrewMen},
      {"the crew surrenders", kSurrenders, kTankLost + kCrewLost + kCrewMen},
      {"the crew is removed at the end of the battle", kIsRemovedAfterTheBattle,
       kTankLost + kCrewLost},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    InstallCrewEntry();
    const int16_t tank = battle->AddUnit(0, kClassTank, 8, 8);
    const int16_t carrier = battle->AddUnit(0, kClassHalftrack, 8, 8);
    const int16_t rifles = battle->AddUnit(0, kClassRifles, -1, -1);
    const int16_t truck = battle->AddUnit(0, kClassTruck, 9, 8);
    const int16_t other = battle->AddUnit(0, kClassTank, 15, 15);
    const int16_t enemy = battle->AddUnit(1, kClassRifles, 8, 9);
    for (const int16_t u : {tank, carrier, rifles, truck, other, enemy}) gUnit[u].coreUnit = 1;
    gUnit[tank].menLost = kTankLost;
    const int16_t crew = BailOutCrew(tank, 1, 0);
    ASSERT_GE(crew, 0);
    gUnit[crew].coreUnit = 0;
    gUnit[crew].men = kCrewMen;
    gUnit[crew].menLost = kCrewLost;
    battle->Board(carrier, crew);
    battle->Board(carrier, rifles);  // the carrier names the rifles, the rifles the crew
    PairCarrierPartners(truck, crew);
    ASSERT_EQ(battle->InvariantReport(StatusCheck::kMayBeSetDirectly), "");

    switch (c.how) {
      case kRemounts:
        RecoverSuppression(0);
        EXPECT_GT(ByValue(gUnit[tank].men), 0) << "the tank is manned again";
        break;
      case kIsDestroyed:
        DestroyUnit(crew, 1, -1);
        break;
      case kSurrenders:
        for (int tries = 0; tries < 50 && !SurrenderTo(crew, enemy, 100); ++tries) {
        }
        break;
      case kIsRemovedAfterTheBattle:
        EndBattleTidyUp();
        break;
    }
    ASSERT_EQ(ByValue(gUnit[crew].inUse), 0);
    EXPECT_EQ(ByValue(gUnit[carrier].passenger), rifles);
    EXPECT_EQ(ByValue(gUnit[rifles].passenger), -1) << "the chain ends where the crew was";
    EXPECT_EQ(ByValue(gUnit[truck].carrierPartner), -1);
    EXPECT_EQ(ByValue(gUnit[tank].crewVehicle), -1);
    EXPECT_EQ(ByValue(gUnit[tank].menLost), c.tankMenLost) << "the crew's losses stay counted";

    const int16_t next = BailOutCrew(other, 1, 0);
    ASSERT_EQ(next, crew) << "the next crew takes the freed record";
    EXPECT_EQ(ByValue(gUnit[next].carriedBy), -1);
    EXPECT_EQ(ByValue(gUnit[next].crewVehicle), other);
    UnloadCarrier(carrier, 0, 0, 0, -1);
    EXPECT_EQ(ByValue(gLoc[next].x), 15) << "the carrier unloads only its own passengers";
    EXPECT_EQ(ByValue(gLoc[next].y), 15);
    EXPECT_EQ(battle->InvariantReport(StatusCheck::kMayBeSetDirectly), "");
  }
}

TEST_F(EndOfPhaseTest, DigInBeforeTheFirstTurnByMission) {
  struct Case {
    uint8_t mission;
    uint8_t cls;
    bool dugIn;
  } cases[] = {
      {0, kClassTank, false},  {0, kClassTruck, false}, {0, kClassRifles, true},
      {0, kClassMortar, true}, {3, kClassTank, true},   {1, kClassRifles, false},
  };
  for (const Case& c : cases) {
    Fresh();
    gScenario.turn = 0;
    gScenario.mission[0] = c.mission;
    const int16_t u = battle->AddUnit(0, c.cls, 6, 6);
    DigInAtStart(0);
    EXPECT_EQ(gUnit[u].dugIn == 1, c.dugIn)
        << "mission " << int(c.mission) << " class " << int(c.cls);
    if (c.dugIn) {
      const uint32_t bit = (c.cls == kClassRifles) ? HEX_DUG_IN : HEX_FOXHOLE;
      EXPECT_NE(battle->Hex(6, 6).flags & bit, 0u);
      EXPECT_EQ(ByValue(gLoc[LOC_DUG_IN + u].x), 6);
    }
  }
  // On a stone building nobody digs in.
  battle->AddFlags(9, 9, HEX_STONE_BUILDING);
  gScenario.mission[0] = 3;
  const int16_t u = battle->AddUnit(0, kClassRifles, 9, 9);
  gUnit[u].dugIn = 1;
  DigInAtStart(0);
  EXPECT_EQ(ByValue(gUnit[u].dugIn), 0);
}

TEST_F(EndOfPhaseTest, TidyUpAfterACampaignBattle) {
  const int16_t core = battle->AddUnit(0, kClassTank, 5, 5);
  gUnit[core].coreUnit = 1;
  const int16_t lost = battle->AddUnit(0, kClassTank, 6, 5);
  gUnit[lost].coreUnit = 1;
  gUnit[lost].status = STATUS_BURNING;
  gUnit[lost].men = 0;
  const int16_t guest = battle->AddUnit(1, kClassRifles, 7, 5);
  const int16_t last = battle->AddUnit(1, kClassRifles, 8, 5);
  EndBattleTidyUp();
  EXPECT_EQ(gScenario.turn, 99);
  EXPECT_EQ(ByValue(gUnit[core].inUse), 1);
  EXPECT_EQ(ByValue(gUnit[lost].status), STATUS_DESTROYED);
  EXPECT_EQ(ByValue(gUnit[guest].inUse), 0);
  EXPECT_EQ(ByValue(gUnit[last].inUse), 0);
  EXPECT_EQ(gUnitCount, lost + 1);
  EXPECT_BATTLE_INVARIANTS(*battle);
}

}  // namespace
}  // namespace battletest

namespace battletest {
namespace {

// A unit count beyond the table (a damaged saved game) never takes a pass
// past the last record.
TEST_F(EndOfPhaseTest, PassesStopAtTheEndOfTheUnitTable) {
  const int16_t tank = battle->AddUnit(0, kClassTank, 5, 5);
  gUnit[tank].coreUnit = 1;
  gUnitCount = kMaxUnits + 200;
  EndOfPhase(0);
  EndOfPhase(1);
  DigInAtStart(0);
  RemountCrew(-1, tank, 3);
  EndBattleTidyUp();
  EXPECT_EQ(ByValue(gUnit[tank].inUse), 1);
  EXPECT_EQ(gUnitCount, tank + 1);
}

}  // namespace
}  // namespace battletest
