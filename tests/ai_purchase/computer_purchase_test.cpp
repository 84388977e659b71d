// The computer's force purchase over the sample orders of battle: with the
// shipped pick lists and, with the pick-list files gone, from the defaults;
// always within the points, with the command formation free and the
// mission's unit cap kept.
#include "ai/computer_purchase.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "ai/pick_lists.h"
#include "tests/purchase/purchase_fixture.h"
#include "world/map_data.h"

namespace {

namespace fs = std::filesystem;

struct Battle {
  int nation, enemy;
  uint8_t year;
  uint8_t mission, enemyMission;
  uint16_t points;
};

// Nations 7, 11, 12 and 44 ship orders of battle; the three years fall in
// the three service periods of the sample formations.
const Battle kBattles[] = {
    {12, 11, 55, 0, 3, 600},   {12, 11, 55, 3, 0, 3000},  {11, 12, 75, 1, 1, 2500}, {11, 12, 75, 2, 0, 8000},
    {7, 44, 100, 0, 2, 12000}, {44, 7, 100, 3, 1, 20000}, {7, 11, 62, 1, 3, 300},   {44, 12, 88, 2, 2, 65000},
};

class ComputerPurchaseTest : public PurchaseTest {
 protected:
  void SetUp() override {
    PurchaseTest::SetUp();
    ForgetPickListReports();
    gMaxX = 100;
    gMaxY = 100;
    gMineBuy = 0;
    gGarrisonBuy = 0;
  }
  void Set(const Battle& b, int side) {
    gScenario.nation[side] = static_cast<uint8_t>(b.nation);
    gScenario.nation[1 - side] = static_cast<uint8_t>(b.enemy);
    gScenario.mission[side] = b.mission;
    gScenario.mission[1 - side] = b.enemyMission;
    gScenario.year = b.year;
    gScenario.month = 6;
    gScenario.visibility = 30;
    gAllowed = b.points;
    gSpent = 0;
  }
  // The cost of the side's units outside its command formation (order-of-
  // battle type 1), which the purchase does not charge.
  static int32_t ChargedValue(int side) {
    int32_t sum = 0;
    for (const UnitRecord& u : gUnit) {
      if (!u.inUse || u.side != side) continue;
      if (gForm[u.formation].oobType == 1) continue;
      sum += u.cost;
    }
    return sum;
  }
  static bool HasCommandFormation(int side) {
    for (const FormationRecord& f : gForm) {
      if (f.inUse && f.side == side && f.oobType == 1) return true;
    }
    return false;
  }
  static int GarrisonUnits(int side) {
    int n = 0;
    for (const UnitRecord& u : gUnit) n += (u.inUse && u.side == side && u.garrison) ? 1 : 0;
    return n;
  }

  // Runs every battle for side 0 and side 1 and checks what any purchase
  // must hold.
  void CheckAll(const char* what, bool garrisons) {
    for (const Battle& b : kBattles) {
      for (int side = 0; side < 2; ++side) {
        ResetTables();
        gMaxX = 100;
        gMaxY = 100;
        gMineBuy = 0;
        Set(b, side);
        ComputerPurchase(static_cast<int16_t>(side), static_cast<int16_t>(b.nation));
        const std::string label = std::string(what) + " nation " + std::to_string(b.nation) + " year " +
                                  std::to_string(b.year) + " mission " + std::to_string(b.mission) + " points " +
                                  std::to_string(b.points) + " side " + std::to_string(side);
        // The pass that spends the last point still charges its own.
        EXPECT_LE(ByValue(gSpent), b.points + 1) << label;
        EXPECT_LE(ChargedValue(side), ByValue(gSpent)) << label << ": every bought unit is charged";
        // Every pass charges a point, so gSpent reaches the allowance; the
        // units must take the better part of it.
        if (garrisons && b.points >= 2000) {
          EXPECT_GE(ChargedValue(side), b.points / 2) << label;
        }
        EXPECT_TRUE(HasCommandFormation(side)) << label;
        EXPECT_GT(FormationsOfSide(side), 2) << label << ": more than the command formation";
        EXPECT_LE(UnitsOfSide(side), 500) << label;
        EXPECT_EQ(UnitsOfSide(1 - side), 0) << label;
        if (garrisons) {
          EXPECT_GT(GarrisonUnits(side), 0) << label << ": the first infantry holds objectives";
        }
        EXPECT_EQ(ByValue(gGarrisonBuy), 0) << label;
        if (b.mission != 3) {
          EXPECT_EQ(ByValue(gMineBuy), 0) << label;
        }
        if (b.mission == 3) {
          EXPECT_GT(ByValue(gMineBuy), 0) << label;
          EXPECT_EQ(gMineBuy % 40, 0) << label;
        }
      }
    }
  }
};

TEST_F(ComputerPurchaseTest, SamplePickListsBuyAForceWithinThePoints) { CheckAll("pick lists", true); }

TEST_F(ComputerPurchaseTest, WithoutPickListFilesTheDefaultsBuyAForce) {
  testenv::TempDir copy;
  fs::create_directories(copy.path() / "game data");
  fs::copy(testenv::SampleDataDir() / "game data" / "oobs", copy.path() / "game data" / "oobs",
           fs::copy_options::recursive);
  ASSERT_FALSE(fs::exists(copy.path() / "game data" / "picklists"));
  fs::current_path(copy.path());
  gOobBufferNation = -1;
  // The default type numbers need not name the sample's infantry, so no
  // garrison is promised.
  CheckAll("defaults", false);
  fs::current_path(saved_);
}

TEST_F(ComputerPurchaseTest, CommandFormationIsFreeAndNeedsThePoints) {
  const Battle b{12, 11, 75, 1, 3, 0};
  struct Case {
    uint16_t points;
    bool bought;
  } cases[] = {{0, false}, {20, false}, {400, true}, {5000, true}};
  for (const Case& c : cases) {
    ResetTables();
    Set(b, 0);
    gAllowed = c.points;
    BuyCommandFormation(0);
    EXPECT_EQ(HasCommandFormation(0), c.bought) << c.points;
    const int32_t cost = ByValue(gSpent);
    if (c.bought) {
      EXPECT_GT(cost, 0);
    }

    ResetTables();
    Set(b, 0);
    gAllowed = c.points;
    ComputerPurchase(0, 12);
    EXPECT_EQ(HasCommandFormation(0), c.bought) << c.points;
    EXPECT_LE(ChargedValue(0), ByValue(gSpent)) << c.points;
    if (c.points == 0) {
      // One pass, charged its point, and nothing bought at all.
      EXPECT_EQ(UnitsOfSide(0), 0);
      EXPECT_EQ(ByValue(gSpent), 1);
    }
  }
}

// Attackers landing or crossing stop near 350 or 400 units; everyone else
// at 500. A purchase that crosses the cap finishes its formation.
TEST_F(ComputerPurchaseTest, UnitCapsOfBeachAndRiverAssaults) {
  struct Case {
    uint8_t mission, beach, river;
    int cap;
  } cases[] = {{0, 1, 0, 350}, {0, 0, 1, 400}, {3, 0, 0, 500}, {0, 0, 0, 500}};
  for (const Case& c : cases) {
    ResetTables();
    gMaxX = gMaxY = 100;
    gMineBuy = 0;
    Set({12, 11, 100, c.mission, 3, 65000}, 0);
    gBeach = c.beach;
    gWideRiver = c.river;
    ComputerPurchase(0, 12);
    EXPECT_LE(UnitsOfSide(0), c.cap + kBuyListEntries) << int(c.mission);
    EXPECT_LE(ByValue(gSpent), 65000);
    EXPECT_EQ(ByValue(gGarrisonBuy), 0);
  }
  gBeach = 0;
  gWideRiver = 0;
}

TEST_F(ComputerPurchaseTest, DefenderMinesStayWithinTheirCapAndCostNoPoints) {
  for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    ResetTables();
    gMaxX = 100;
    gMaxY = 50;  // a low map halves the chances of the later mine steps
    gMineBuy = 0;
    Set({11, 12, 75, 3, 0, 2000}, 1);
    RandomSeed(seed);
    ComputerPurchase(1, 11);
    // The cap is 100 + 10 per thousand points (here 120); a purchase may
    // cross it once by 40.
    EXPECT_GT(ByValue(gMineBuy), 0) << seed;
    EXPECT_LE(ByValue(gMineBuy), 120 + 40) << seed;
    EXPECT_LE(ChargedValue(1), ByValue(gSpent)) << seed;
  }
}

}  // namespace
