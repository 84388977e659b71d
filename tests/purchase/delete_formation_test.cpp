// Taking a bought formation back: refunds, air strikes, the command chain,
// the rules of the purchase screens, renumbering and the list page.
#include <string>

#include "flow/formation_delete.h"
#include "save/user_campaign.h"
#include "tests/purchase/purchase_fixture.h"
#include "tests/support/screen_harness.h"

namespace {

class DeleteTest : public PurchaseTest {
 protected:
  // Battalion HQ (unit 0, formation A), then the named formations.
  void BuyForce(std::initializer_list<const char*> names) {
    Buy(0, FormationNamed(0, "Battalion HQ"));
    for (const char* name : names) {
      const int f = FormationNamed(0, name);
      ASSERT_NE(f, 0) << name;
      Buy(0, f);
    }
  }
  static int UnitsIn(int formation) {
    int n = 0;
    for (const UnitRecord& u : gUnit) n += (u.inUse && u.formation == formation) ? 1 : 0;
    return n;
  }
};

TEST_F(DeleteTest, RemovingGivesThePointsBackOneWayOrTheOther) {
  BuyForce({"Tank Platoon", "Tank Platoon"});
  ASSERT_EQ(gSpent, kHqSectionPrice + 2 * 4 * kBattleTankPrice);
  RemoveBoughtFormation(1, 0, false);
  EXPECT_EQ(gSpent, kHqSectionPrice + 4 * kBattleTankPrice);
  EXPECT_EQ(gAllowed, 60000);
  EXPECT_EQ(UnitsIn(1), 0);
  EXPECT_EQ(gForm[1].inUse, 0);
  EXPECT_EQ(UnitsOfSide(0), 5);
  EXPECT_EQ(ForceValue(0), kHqSectionPrice + 4 * kBattleTankPrice);

  // The refund of a campaign rebuild raises the allowance instead.
  RemoveBoughtFormation(2, 0, true);
  EXPECT_EQ(gSpent, kHqSectionPrice + 4 * kBattleTankPrice);
  EXPECT_EQ(gAllowed, 60000 + 4 * kBattleTankPrice);
  // Both stay inside 16 bits.
  gAllowed = 65500;
  Buy(0, FormationNamed(0, "Tank Platoon"));
  const int16_t f = static_cast<int16_t>(gUnit[FirstUnitOfSide(0) + 1].formation);
  RemoveBoughtFormation(f, 0, true);
  EXPECT_EQ(gAllowed, 65535);
  gSpent = 10;
  Buy(0, FormationNamed(0, "Tank Platoon"));
  gSpent = 10;
  RemoveBoughtFormation(static_cast<int16_t>(gUnit[1].formation), 0, false);
  EXPECT_EQ(gSpent, 0);
}

TEST_F(DeleteTest, AirStrikeComesBackWithItsFormation) {
  gAirControl[0] = 2;
  BuyForce({"Air Strike"});
  EXPECT_EQ(gAirControl[0], 1);
  RemoveBoughtFormation(1, 0, false);
  EXPECT_EQ(gAirControl[0], 2);
}

TEST_F(DeleteTest, FormationsUnderTheDeletedHqPassToItsSuperior) {
  BuyForce({"Tank Company"});
  // Company HQ tank 1 under unit 0; its platoons under tank 1.
  ASSERT_EQ(ByValue(gForm[1].superiorHq), 0);
  ASSERT_EQ(ByValue(gForm[2].superiorHq), 1);
  RemoveBoughtFormation(1, 0, false);
  for (int f = 2; f <= 4; ++f) EXPECT_EQ(ByValue(gForm[f].superiorHq), 0) << f;
}

TEST_F(DeleteTest, LettersAndMemberNumbersAfterADeletion) {
  BuyForce({"Tank Platoon", "Tank Platoon", "Tank Platoon"});
  EXPECT_STREQ(FormationLetter(2), "C");
  RemoveBoughtFormation(1, 0, false);
  // The next formation takes the letter that came free.
  Buy(0, FormationNamed(0, "Rifle Section"));
  EXPECT_EQ(ByValue(gForm[1].number), 1);
  EXPECT_STREQ(FormationLetter(1), "B");
  EXPECT_STREQ(FormationLetter(3), "D");

  // Members are numbered over the whole purchase; renumbering counts each
  // formation from 0 and a formation that lost its HQ takes its first member.
  EXPECT_EQ(gUnit[6].member, 1);
  FreeUnitSlot(5);
  RenumberFormations();
  EXPECT_EQ(gUnit[6].member, 0);
  EXPECT_EQ(gUnit[8].member, 2);
  EXPECT_EQ(ByValue(gForm[2].hqUnit), 6);
  EXPECT_EQ(ByValue(gForm[2].commander), 6);
}

TEST_F(DeleteTest, ListPageAfterADeletion) {
  BuyForce({"Tank Platoon", "Tank Platoon", "Tank Platoon"});
  // Units 1-4 platoon B, 5-8 C, 9-12 D.
  EXPECT_EQ(ListAnchorAfterDelete(10, 6, 5), -1);  // the page's start comes after the next page's
  EXPECT_EQ(ListAnchorAfterDelete(2, 10, 6), 2);  // another formation went: the page stays
  RemoveBoughtFormation(2, 0, false);
  // The page started at C's second unit: it now starts at D's second.
  EXPECT_EQ(ListAnchorAfterDelete(6, 11, 5), 10);
  EXPECT_EQ(ListAnchorAfterDelete(-1, 11, 5), -1);
}

class DeleteScreenTest : public DeleteTest {
 protected:
  void SetUp() override {
    DeleteTest::SetUp();
    report_.emplace();
    std::filesystem::current_path(report_->path());
    gOobBufferNation = -1;
    // The order of battle from the data folder, read before the folder changes.
    std::filesystem::create_directories(report_->path() / "game data" / "oobs");
    std::filesystem::copy_file(testenv::SampleDataDir() / "game data" / "oobs" / OobFileName(kUs),
                               report_->path() / "game data" / "oobs" / OobFileName(kUs));
    BuyForce({"Tank Platoon", "Tank Platoon"});
  }
  void TearDown() override {
    DeleteTest::TearDown();
    report_.reset();
  }
  std::optional<testenv::TempDir> report_;
  screentest::ScreenHarness harness;
};

TEST_F(DeleteScreenTest, RefusalsAndBadNumbers) {
  // The side's command formation goes without a word.
  DeleteLastFormation(0);
  EXPECT_EQ(gForm[0].inUse, 1);
  EXPECT_TRUE(harness.Printed().empty());

  // Auxiliary troops stay, outside the scenario editor.
  gUnit[1].auxiliary = 1;
  DeleteLastFormation(1);
  EXPECT_TRUE(harness.PrintedContains("You cannot delete an auxiliary troop formation!"));
  EXPECT_EQ(gForm[1].inUse, 1);
  gEditorMode = 1;
  DeleteLastFormation(1);
  EXPECT_EQ(gForm[1].inUse, 0);

  // A number that names no live unit goes to the turn report.
  DeleteLastFormation(1);
  DeleteLastFormation(4000);
  EXPECT_EQ(testenv::FileContents(report_->path() / "PBEMPaths.txt"),
            "Crash detected in DeleteLastFormation with index 1 \n"
            "Crash detected in DeleteLastFormation with index 4000 \n");
  EXPECT_EQ(gForm[2].inUse, 1);
}

TEST_F(DeleteScreenTest, CoreFormations) {
  for (int u = 5; u <= 8; ++u) gUnit[u].coreUnit = 1;
  const uint16_t spent = gSpent, allowed = gAllowed;

  // After the campaign's first battle, outside the rebuild screen: refused.
  gScenario.battlesFought = 1;
  DeleteLastFormation(5);
  EXPECT_TRUE(harness.PrintedContains("You cannot delete an existing core formation!"));
  EXPECT_EQ(gForm[2].inUse, 1);

  // In the rebuild screen the question decides; yes refunds the allowance.
  gRebuildMode = 1;
  harness.ThenKey('n');
  DeleteLastFormation(5);
  EXPECT_TRUE(harness.PrintedContains("Delete existing core formation? Y/N"));
  EXPECT_EQ(gForm[2].inUse, 1);
  harness.ThenKey('Y');
  DeleteLastFormation(5);
  EXPECT_EQ(gForm[2].inUse, 0);
  EXPECT_EQ(gSpent, spent);
  EXPECT_EQ(gAllowed, allowed + 4 * kBattleTankPrice);

  // Before the first battle a confirmed deletion takes the points off what
  // was spent.
  gRebuildMode = 0;
  gScenario.battlesFought = 0;
  for (int u = 1; u <= 4; ++u) gUnit[u].coreUnit = 1;
  harness.ThenKey('y');
  DeleteLastFormation(1);
  EXPECT_EQ(gForm[1].inUse, 0);
  EXPECT_EQ(gSpent, spent - 4 * kBattleTankPrice);
}

TEST_F(DeleteScreenTest, AUserCampaignsFixedCoreStaysBeforeTheFirstBattle) {
  for (int u = 5; u <= 8; ++u) gUnit[u].coreUnit = 1;
  const uint16_t spent = gSpent, allowed = gAllowed;
  gScenario.battlesFought = 0;
  gCampNum = 3;
  UserCampaign().coreType = 1;
  DeleteLastFormation(5);
  EXPECT_TRUE(harness.PrintedContains("You cannot delete an existing core formation!"));
  EXPECT_FALSE(harness.PrintedContains("Delete existing core formation? Y/N"));
  EXPECT_EQ(gForm[2].inUse, 1);
  EXPECT_EQ(gSpent, spent);
  EXPECT_EQ(gAllowed, allowed);
  // An open core may still be thinned before the first battle.
  UserCampaign().coreType = 0;
  harness.ClearPrinted();
  harness.ThenKey('y');
  DeleteLastFormation(5);
  EXPECT_TRUE(harness.PrintedContains("Delete existing core formation? Y/N"));
  EXPECT_EQ(gForm[2].inUse, 0);
  gCampNum = 0;
}

}  // namespace
