// Landing craft for a beach assault, from an order of battle written for
// the test: who gets a craft, which kind, how they are filled, and the
// battles that get none.
#include "ai/landing_craft.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "formats/oob.h"
#include "tests/purchase/purchase_fixture.h"

namespace {

// Each value indexes the unit table written in SetUp, starting at 1, so row k of the types table
// below fills unit record k + 1, and kCount ends the loop.
enum Type : int16_t {
  kRifles = 1, kTank, kAmphibTank, kHeavyAmphib, kBarge, kOldBarge, kFighter, kSwimmer, kCount
};

class LandingCraftTest : public PurchaseTest {
 protected:
  void SetUp() override {
    PurchaseTest::SetUp();
    auto d = std::make_unique<OobFileData>();
    // Rows follow the enum order. Old Barge is the only row whose last year is below 120; the
    // first test expects only two class-41 craft, one per tank, with no Old Barge among them.
    const struct {
      const char* name;
      uint8_t cls, crew, weight, carry, swim, firstYear, lastYear;
    } types[] = {
        {"Rifles", 1, 9, 3, 0, 0, 46, 120},          {"Tank", 13, 4, 40, 0, 0, 46, 120},
        {"Amphib Tank", 35, 3, 30, 0, 4, 46, 120},   {"Heavy Amphib", 34, 2, 30, 13, 5, 46, 120},
        {"Landing Barge", 41, 2, 60, 248, 5, 46, 120}, {"Old Barge", 41, 2, 60, 248, 5, 46, 60},
        {"Fighter", 44, 1, 0, 0, 0, 46, 120},        {"Swimmer", 23, 3, 30, 0, 6, 46, 120},
    };
    for (int k = kRifles; k < kCount; ++k) {
      OobUnitRecord& u = d->units[k];
      const auto& t = types[k - 1];
      std::snprintf(u.name, sizeof u.name, "%s", t.name);
      u.unitClass = t.cls;
      u.crew = t.crew;
      u.weight = t.weight;
      u.carry = t.carry;
      u.swimSpeed = t.swim;
      u.firstYear = t.firstYear;
      u.lastYear = t.lastYear;
      u.firstMonth = 1;
      u.lastMonth = 12;
      u.nation = kUs;
      u.cost = 50;
      u.speed = 10;
    }
    std::string error;
    const auto path = folder_.path() / "game data" / "oobs" / OobFileName(kUs);
    std::filesystem::create_directories(path.parent_path());
    ASSERT_TRUE(WriteOobFile(path.string(), *d, &error)) << error;
    std::filesystem::current_path(folder_.path());
    gOobBufferNation = -1;
    // Mission 0 for side 0 with gBeach set is the baseline. The table test's cases each change one
    // of these, or the year, and expect no craft.
    gScenario.mission[0] = 0;
    gScenario.mission[1] = 3;
    gScenario.homeEdge[0] = 1;
    gBeach = 1;
    gMaxX = gMaxY = 100;
  }
  void TearDown() override {
    // gBeach is global; clearing it keeps the beach from leaking into tests run after this
    // fixture.
    gBeach = 0;
    PurchaseTest::TearDown();
  }

  // A unit of side 0 of the type, in the formation.
  static int16_t Make(int16_t type, uint16_t formation) {
    const int16_t u = AllocUnitSlot(0);
    EXPECT_TRUE(CreateUnit(u, type, 0, 1));
    gUnit[u].formation = formation;
    return u;
  }
  // Counts craft by class: 34 matches only the Heavy Amphib row, while 41 matches both barge rows.
  static int CraftOfClass(uint8_t cls) {
    int n = 0;
    for (const UnitRecord& u : gUnit) n += (u.inUse && u.side == 0 && u.unitClass == cls) ? 1 : 0;
    return n;
  }
  // Returns 0 for a unit that is not carried, otherwise the class of the unit carrying it.
  static uint8_t CarrierClass(int16_t u) {
    const int16_t c = gUnit[u].carriedBy;
    return c >= 0 ? gUnit[c].unitClass : 0;
  }

  testenv::TempDir folder_;
};

TEST_F(LandingCraftTest, GroundUnitsBoardCraftOfTheirKind) {
  int16_t rifles[3], tanks[2];
  for (auto& u : rifles) u = Make(kRifles, 1);
  for (auto& u : tanks) u = Make(kTank, 2);
  // These three are expected to stay unloaded: the amphibious tank, the fighter and the swimmer.
  const int16_t exempt[] = {Make(kAmphibTank, 3), Make(kFighter, 3), Make(kSwimmer, 3)};
  const uint16_t spent = gSpent;

  BuyLandingCraft(0);

  for (int16_t u : rifles) EXPECT_EQ(CarrierClass(u), 34) << "a squad fills a heavy amphibian";
  for (int16_t u : tanks) EXPECT_EQ(CarrierClass(u), 41) << "a tank goes in a barge";
  for (int16_t u : exempt) EXPECT_EQ(ByValue(gUnit[u].carriedBy), -1) << int(gUnit[u].unitClass);
  EXPECT_EQ(CraftOfClass(34), 3);
  EXPECT_EQ(CraftOfClass(41), 2) << "the barge out of service at the date is never used";
  for (int16_t u : rifles) {
    const UnitRecord& craft = gUnit[gUnit[u].carriedBy];
    EXPECT_EQ(ByValue(craft.formation), 1);
    // Each craft's member number is its passenger's plus 60.
    EXPECT_EQ(ByValue(craft.member), ByValue(gUnit[u].member) + 60);
    EXPECT_EQ(ByValue(craft.coreUnit), 0);
    EXPECT_EQ(ByValue(gUnit[u].hullBearing), DirectionBearing(3)) << "facing away from the eastern home edge";
  }
  EXPECT_EQ(ByValue(gSpent), spent) << "craft cost no points";
}

// With 45 squads, 40 heavy amphibians are made and the last 5 squads go on barges of four each,
// which makes 2 barges.
TEST_F(LandingCraftTest, FromThe41stInfantryCraftOnBargesAreUsed) {
  int16_t squads[45];
  for (auto& u : squads) u = Make(kRifles, 1);
  BuyLandingCraft(0);
  EXPECT_EQ(CraftOfClass(34), 40);
  // A barge takes four squads: squads 40-43 and then squad 44.
  EXPECT_EQ(CraftOfClass(41), 2);
  for (int16_t u : squads) EXPECT_GE(ByValue(gUnit[u].carriedBy), 0);
}

TEST_F(LandingCraftTest, OtherBattlesAndMissingCraftTypesGetNothing) {
  struct Case {
    uint8_t mission, beach, year;
  } cases[] = {{1, 1, 80}, {2, 1, 80}, {3, 1, 80}, {0, 0, 80}, {0, 1, 45}};
  for (const Case& c : cases) {
    ResetTables();
    gOobBufferNation = -1;
    gScenario.mission[0] = c.mission;
    gScenario.mission[1] = 3;
    gScenario.year = c.year;
    gBeach = c.beach;
    const int16_t squad = Make(kRifles, 1);
    // Taken after the squad exists, so any unit BuyLandingCraft adds shows up as a change in the
    // count.
    const int before = UnitsOfSide(0);
    BuyLandingCraft(0);
    EXPECT_EQ(UnitsOfSide(0), before) << int(c.mission) << " " << int(c.beach) << " " << int(c.year);
    EXPECT_EQ(ByValue(gUnit[squad].carriedBy), -1);
  }
}

}  // namespace
