// The force a user campaign carries into a node's battle: the player's
// units, the node's auxiliaries and its enemy renumbered into one set with
// their links, leaders and formations; the campaign's record kept over the
// load; a merge that would not fit the tables refused with its counts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "flow/user_campaign_carry.h"
#include "save/save_container.h"
#include "tests/support/battle_state.h"
#include "tests/support/scripted_battle.h"
#include "tests/user_campaigns/user_campaign_fixture.h"
#include "world/battle_state.h"
#include "world/scenario.h"
#include "world/units.h"

namespace ucamptest {
namespace {

constexpr uint8_t kInfantry = 1;
constexpr uint8_t kTruck = 27;

class CarryOverTest : public UserCampaignTest {
 protected:
  void SetUp() override {
    UserCampaignTest::SetUp();
    gScenario.year = scriptedbattle::kYear;
    gScenario.month = 6;
    gScenario.nation[0] = scriptedbattle::kNation[0];
    gScenario.nation[1] = scriptedbattle::kNation[1];
    gCampNum = 3;
    gSecondMerge = 0;
  }

  static int16_t Formation(int side) {
    const int16_t f = AllocFormationSlot(side);
    EXPECT_GE(f, 0);
    gForm[f].inUse = 1;
    gForm[f].hqUnit = gForm[f].commander = gForm[f].superiorHq = -1;
    return f;
  }
  // The formation's first unit is its headquarters and commander.
  static int16_t Unit(int side, uint8_t cls, int16_t formation, int x, uint8_t auxiliary = 0) {
    const int16_t u = scriptedbattle::CreateFromOob(side, cls, formation, x, 5);
    EXPECT_GE(u, 0);
    if (u < 0) return u;
    gUnit[u].auxiliary = auxiliary;
    FormationRecord& f = gForm[formation];
    if (f.hqUnit < 0) f.hqUnit = f.commander = f.superiorHq = u;
    return u;
  }
  static void Load(int16_t carrier, int16_t passenger) {
    gUnit[carrier].passenger = passenger;
    gUnit[passenger].carriedBy = carrier;
  }

  // Node 1's stored battle: side 0 a core rifle squad and an auxiliary
  // truck, side 1 a truck carrying a squad and a squad whose carrier link
  // names a side-0 unit.
  void StoreNodeBattle(int node) {
    battletest::ClearForceTables();
    const int16_t f0 = Formation(0);
    storedCore_ = Unit(0, kInfantry, f0, 3);
    storedAuxiliary_ = Unit(0, kTruck, f0, 4, 1);
    const int16_t f1 = Formation(1);
    const int16_t truck = Unit(1, kTruck, f1, 20);
    const int16_t squad = Unit(1, kInfantry, f1, 21);
    Load(truck, squad);
    const int16_t stray = Unit(1, kInfantry, f1, 22);
    gUnit[stray].carriedBy = storedCore_;
    gScenario.battlesFought = 0;
    gScenario.resultCount[4][0] = 0;
    gScenario.score[0] = 1;
    gScenario.homeEdge[0] = 1;
    gScenario.homeEdge[1] = 1;
    gMoney = 5;
    int32_t list[kChunkListLength];
    ChunkListForKind(SAVE_CAMPAIGN_BATTLE, list);
    ASSERT_TRUE(SaveContainer(SAVE_CAMPAIGN_BATTLE, kCampaign, node, list)) << gContainerError;
  }

  // The force carried from the last battle, at scattered numbers: a truck
  // with its passenger and a squad whose carrier was the enemy's.
  void CarriedForce() {
    battletest::ClearForceTables();
    const int16_t filler = Formation(1);
    for (int i = 0; i < 4; ++i) Unit(1, kInfantry, filler, 20 + i);
    const int16_t f = Formation(0);
    carriedTruck_ = Unit(0, kTruck, f, 3);
    Unit(1, kInfantry, filler, 25);
    carriedSquad_ = Unit(0, kInfantry, f, 4);
    Load(carriedTruck_, carriedSquad_);
    const int16_t stray = Unit(0, kInfantry, f, 5);
    gUnit[stray].carriedBy = 2;  // one of the enemy's
    for (int u = 0; u < UnitLoopBound(); ++u)
      if (gUnit[u].side == 0) gUnit[u].coreUnit = 1;
    gScenario.battlesFought = 4;
    gScenario.resultCount[4][0] = 2;
    gScenario.score[0] = 123;
    gScenario.campaignNode = 1;
    gScenario.menLostTotal[0] = 9;
    gScenario.homeEdge[0] = 0;
    gMoney = 777;
  }

  static int CountSide(int side, int auxiliary = -1) {
    int n = 0;
    for (int u = 0; u < UnitLoopBound(); ++u)
      if (gUnit[u].inUse && gUnit[u].side == side && (auxiliary < 0 || gUnit[u].auxiliary == auxiliary)) ++n;
    return n;
  }

  static void ExpectConsistent() {
    for (int u = 0; u < UnitLoopBound(); ++u) {
      if (!gUnit[u].inUse) continue;
      EXPECT_EQ(int(gUnit[u].leader), u);
      EXPECT_EQ(int(gLeader[u].unit), u);
      const int f = gUnit[u].formation;
      ASSERT_LT(f, kMaxFormations);
      EXPECT_TRUE(gForm[f].inUse) << "unit " << u;
      EXPECT_EQ(int(gForm[f].side), int(gUnit[u].side)) << "unit " << u;
      EXPECT_EQ(int(gFormCon[f]), int(gUnit[u].side)) << "the computer controls the enemy's formations only";
      for (int16_t hq : {gForm[f].hqUnit, gForm[f].commander, gForm[f].superiorHq}) {
        if (hq < 0) continue;
        ASSERT_TRUE(IsUnitInPlay(hq)) << "formation " << f << " names " << hq;
        EXPECT_EQ(int(gUnit[hq].side), int(gUnit[u].side)) << "formation " << f << " names " << hq;
      }
      for (int16_t link : {gUnit[u].carriedBy, gUnit[u].passenger, gUnit[u].crewVehicle}) {
        if (link < 0) continue;
        ASSERT_TRUE(IsUnitInPlay(link)) << "unit " << u << " links " << link;
        EXPECT_EQ(int(gUnit[link].side), int(gUnit[u].side)) << "unit " << u << " links " << link;
      }
    }
  }

  int16_t storedCore_ = -1, storedAuxiliary_ = -1, carriedTruck_ = -1, carriedSquad_ = -1;
};

TEST_F(CarryOverTest, TheCarriedForceTheAuxiliariesAndTheEnemyAreRenumberedWithTheirLinks) {
  StoreNodeBattle(1);
  CarriedForce();
  ASSERT_TRUE(CarryOverUserCampaignForce(kCampaign, 1, false));
  EXPECT_EQ(int(gCarryOverRefused), 0);
  // The player's three units first, in their old order, then the auxiliary,
  // then the enemy's three.
  for (int u = 0; u < 3; ++u) {
    EXPECT_EQ(int(gUnit[u].side), 0) << u;
    EXPECT_EQ(int(gUnit[u].auxiliary), 0) << u;
  }
  EXPECT_EQ(int(gUnit[0].unitClass), int(kTruck));
  EXPECT_EQ(int(gUnit[0].passenger), 1) << "the truck still carries its squad, under its new number";
  EXPECT_EQ(int(gUnit[1].carriedBy), 0);
  EXPECT_EQ(int(gUnit[2].carriedBy), -1) << "a link to a unit not carried goes";
  EXPECT_EQ(int(gUnit[3].side), 0);
  EXPECT_EQ(int(gUnit[3].auxiliary), 1) << "the node supplies its auxiliary";
  EXPECT_EQ(int(gForm[gUnit[0].formation].hqUnit), 0) << "the headquarters follows its unit";
  EXPECT_EQ(int(gForm[gUnit[4].formation].hqUnit), 4) << "the enemy's too";
  EXPECT_EQ(CountSide(1), 3);
  EXPECT_EQ(int(gUnitCount), 7);
  int carried = 0;
  for (int u = 4; u < 7; ++u)
    if (gUnit[u].carriedBy >= 0) {
      ++carried;
      EXPECT_EQ(int(gUnit[gUnit[u].carriedBy].passenger), u);
    }
  EXPECT_EQ(carried, 1) << "the enemy's squad in its truck; the one that named a side-0 carrier is free";
  ExpectConsistent();
  // The campaign's record, not the stored battle's.
  EXPECT_EQ(int(gMoney), 777);
  EXPECT_EQ(int(gScenario.battlesFought), 4);
  EXPECT_EQ(int(gScenario.resultCount[4][0]), 2);
  EXPECT_EQ(uint32_t(gScenario.score[0]), 123u);
  EXPECT_EQ(int(gScenario.menLostTotal[0]), 9);
  EXPECT_EQ(int(gScenario.campaignNode), 1);
  EXPECT_EQ(int(gScenario.homeEdge[0]), 1) << "the stored battle's edge";
  EXPECT_EQ(int(gScenario.homeEdge[1]), 0) << "side 1 faces side 0";

  // The second merge of the node carries the auxiliary as part of the force
  // and adds none.
  gSecondMerge = 1;
  ASSERT_TRUE(CarryOverUserCampaignForce(kCampaign, 1, false));
  EXPECT_EQ(CountSide(0), 4);
  EXPECT_EQ(CountSide(0, 1), 1);
  EXPECT_EQ(CountSide(1), 3);
  ExpectConsistent();
}

TEST_F(CarryOverTest, NodeZeroAddsNoAuxiliariesAndAFixedCoreStartsFromTheStoredSideZero) {
  StoreNodeBattle(0);
  CarriedForce();
  ASSERT_TRUE(CarryOverUserCampaignForce(kCampaign, 0, false));
  EXPECT_EQ(CountSide(0), 3);
  EXPECT_EQ(CountSide(0, 1), 0) << "no auxiliaries at node 0";

  // A fixed core at its first node: the stored core is the force, kept;
  // the auxiliary comes as such at a later node only.
  battletest::ClearForceTables();
  ASSERT_TRUE(CarryOverUserCampaignForce(kCampaign, 0, true));
  EXPECT_EQ(CountSide(0), 1);
  EXPECT_EQ(int(gUnit[0].coreUnit), 1);
  EXPECT_EQ(int(gUnit[0].reinforceTurn), 0);
  EXPECT_GE(int(gLoc[0].x), 0) << "the stored core keeps its place";
  StoreNodeBattle(1);
  battletest::ClearForceTables();
  ASSERT_TRUE(CarryOverUserCampaignForce(kCampaign, 1, true));
  EXPECT_EQ(CountSide(0, 0), 1);
  EXPECT_EQ(CountSide(0, 1), 1);
  ExpectConsistent();
}

TEST_F(CarryOverTest, AMissingStoredBattleChangesNothing) {
  CarriedForce();
  std::vector<uint8_t> before(reinterpret_cast<uint8_t*>(gUnit), reinterpret_cast<uint8_t*>(gUnit) + sizeof gUnit);
  EXPECT_FALSE(CarryOverUserCampaignForce(kCampaign, 9, false));
  EXPECT_EQ(int(gCarryOverRefused), 0);
  EXPECT_EQ(0, std::memcmp(before.data(), gUnit, sizeof gUnit));
  EXPECT_EQ(int(gMoney), 777);
}

// Copies of one unit fill a side: the tables' limits are what counts.
void FillSide(int side, int units, int formations, int firstSlot) {
  const int16_t f = AllocFormationSlot(side);
  gForm[f].inUse = 1;
  const int16_t model = scriptedbattle::CreateFromOob(side, kInfantry, f, 3, 5);
  ASSERT_GE(model, 0);
  const UnitRecord copy = gUnit[model];
  gUnit[model].inUse = 0;
  for (int i = 0; i < formations; ++i) {
    gForm[firstSlot + i] = gForm[f];
    gForm[firstSlot + i].side = static_cast<int16_t>(side);
  }
  int placed = 0;
  for (int u = 0; u < kMaxUnits && placed < units; ++u) {
    if (gUnit[u].inUse) continue;
    gUnit[u] = copy;
    gUnit[u].side = static_cast<uint8_t>(side);
    gUnit[u].formation = static_cast<uint16_t>(firstSlot + placed % formations);
    gUnit[u].passenger = gUnit[u].carriedBy = gUnit[u].crewVehicle = -1;
    ++placed;
  }
  RecountUnits(-1);
}

TEST_F(CarryOverTest, AMergeBeyondTheTablesIsRefusedWithItsCounts) {
  struct Case {
    int carriedUnits, carriedForms, enemyUnits, enemyForms;
    const char* counts;
  };
  const Case cases[] = {
      {600, 10, 500, 10, "1100 units and 20 formations"},
      {300, 250, 200, 200, "500 units and 450 formations"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.counts);
    battletest::ClearForceTables();
    FillSide(1, c.enemyUnits, c.enemyForms, 0);
    int32_t list[kChunkListLength];
    ChunkListForKind(SAVE_CAMPAIGN_BATTLE, list);
    ASSERT_TRUE(SaveContainer(SAVE_CAMPAIGN_BATTLE, kCampaign, 2, list)) << gContainerError;
    battletest::ClearForceTables();
    FillSide(0, c.carriedUnits, c.carriedForms, 0);
    EXPECT_FALSE(CarryOverUserCampaignForce(kCampaign, 2, false));
    EXPECT_EQ(int(gCarryOverRefused), 1);
    EXPECT_NE(std::string(gCarryOverMessage).find(c.counts), std::string::npos) << gCarryOverMessage;
  }
}

}  // namespace
}  // namespace ucamptest
