// The change unit menu: which types a unit may become in a campaign and in
// the scenario editor, what the change costs, and that the unit keeps its
// slot, formation and hex.
#include <algorithm>

#include "flow/change_unit_screen.h"
#include "tests/nation_screens/nation_screens_fixture.h"
#include "world/preferences.h"
#include "world/unit_creation.h"

namespace nationtest {
namespace {

enum : int16_t { kExit = 2099, kArmour = 2001, kArtillery = 2002, kInfantry = 2003, kMore = 1000, kPrevious = 1001 };
enum : int { kTankA = 1, kTankB = 2, kTankC = 3, kRifles = 4, kTankD = 5, kForeignTank = 6, kFirstSpare = 10 };

TEST(ChangeUnitRules, CampaignTable) {
  struct Case {
    int from;
    bool command;
    int to;
    bool naval;
    bool allowed;
  };
  const Case cases[] = {
      {12, false, 12, false, true},   // a tank stays a tank
      {12, false, 1, false, false},
      {12, false, 23, false, false},
      {12, false, 44, false, false},  // never into aircraft
      {204, false, 205, false, true},  // helicopters among themselves
      {204, false, 23, false, true},  // ... or carriers
      {204, false, 12, false, false},
      {18, false, 5, false, true},   // self-propelled gun into a towed gun
      {18, false, 5, true, false},   // but no naval gun
      {133, false, 12, false, true},  // a self-propelled mortar or rocket launcher is one of them
      {137, false, 23, false, true},
      {137, false, 1, false, false},
      {11, false, 23, false, true},  // armoured car into carriers or tanks
      {11, false, 12, false, true},
      {11, false, 1, false, false},
      {57, false, 63, false, true},  // FO vehicle into observers and guns
      {57, false, 5, false, true},
      {57, false, 12, false, false},
      {57, false, 5, true, false},
      {23, false, 11, false, true},  // carriers into scout cars and motorcycles
      {23, false, 49, false, true},
      {23, false, 12, false, false},
      {5, false, 9, false, true},    // guns among themselves and into teams
      {5, false, 4, false, true},
      {5, false, 12, false, false},
      {5, false, 9, true, false},
      {10, false, 5, false, true},   // off-map artillery never into a team
      {10, false, 4, false, false},
      {10, false, 57, false, true},
      {1, false, 63, false, true},   // infantry among themselves
      {1, false, 57, false, false},  // an FO vehicle only for observers
      {63, false, 57, false, true},
      {1, false, 5, false, false},   // a gun only for teams
      {4, false, 5, false, true},
      {4, false, 5, true, false},
      {1, true, 12, false, true},    // the command unit may be anything
      {1, true, 5, true, false},     // ... but a naval gun
      {1, true, 44, false, false},   // ... or what is never changed into
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CampaignChangeAllowed(static_cast<uint8_t>(c.from), c.command, static_cast<uint8_t>(c.to), c.naval),
              c.allowed)
        << c.from << (c.command ? " (command)" : "") << " -> " << c.to << (c.naval ? " naval" : "");
  }
}

TEST(ChangeUnitRules, EditorPages) {
  EXPECT_EQ(ChangeUnitPage(12), 1);
  EXPECT_EQ(ChangeUnitPage(5), 2);
  EXPECT_EQ(ChangeUnitPage(10), 2);
  EXPECT_EQ(ChangeUnitPage(1), 3);
  EXPECT_EQ(ChangeUnitPage(63), 3);
  EXPECT_EQ(ChangeUnitPage(23), 4);
  struct Case {
    int from;
    bool command;
    int page;
    int to;
    bool allowed;
  };
  const Case cases[] = {
      {12, false, 1, 12, true},   {12, false, 1, 1, false},  {12, false, 1, 223, false},
      {12, false, 1, 44, false},  {12, false, 2, 5, true},   {12, false, 2, 0, false},
      {12, false, 3, 1, true},    {12, false, 3, 12, false}, {1, true, 3, 12, true},
      {12, false, 4, 23, true},   {12, false, 4, 0, true},   {12, false, 1, 47, false},
      {12, false, 3, 54, false},  {54, false, 3, 1, false},  {42, false, 2, 10, false},
      {44, false, 2, 223, true},  {44, false, 2, 44, true},  {44, false, 1, 12, false},
      {223, false, 1, 223, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EditorChangeAllowed(static_cast<uint8_t>(c.from), c.command, c.page, static_cast<uint8_t>(c.to)),
              c.allowed)
        << c.from << (c.command ? " (command)" : "") << " page " << c.page << " -> " << c.to;
  }
}

// Fixture for the change unit menu: SetUp writes six types into the order of battle of kGermany,
// then makes a Rifles unit as formation 0 member 0 and Tank A as formation 1 member 2 with
// experience 80 and morale 70 at hex (5,6), so each test can check what the change keeps.
class ChangeUnitTest : public NationScreensTest {
 protected:
  void SetUp() override {
    NationScreensTest::SetUp();
    // The change unit screen ends on kExit, so a script that stalls is ended through that button
    // rather than the fixture's default id 199.
    guard_.SetLeaveId(kExit);
    OobImage image;
    Put(image, kTankA, {.name = "Tank A", .cost = 50});
    Put(image, kTankB, {.name = "Tank B", .cost = 60});
    // At 5000 this costs more than the 1000 budget, so campaign lists leave it out while the
    // editor still lists it.
    Put(image, kTankC, {.name = "Tank C", .cost = 5000});
    Put(image, kRifles, {.name = "Rifles", .unitClass = 1, .cost = 10, .crew = 9, .speed = 3});
    // In service from June of year 85, while the fixture's scenario date is May 85, so it is
    // offered only after the month is set to 6.
    Put(image, kTankD, {.name = "Tank D", .cost = 55, .fromMonth = 6, .fromYear = 85});
    // Written into the same file but marked with kRussia's nation; none of the expected row lists
    // contains it.
    Put(image, kForeignTank, {.name = "Foreign Tank", .nation = kRussia, .cost = 40});
    // Kept so the paging test can add its spare types and write the file again.
    image_ = image;
    WriteOob(kGermany, image_);
    gMaxX = 20;
    gMaxY = 20;
    // Created before the tank, so it is the first unit of the side and appears on the first page
    // of the unit list.
    hq_ = Make(kRifles, 0, 0);
    tank_ = Make(kTankA, 1, 2);
    gUnit[tank_].experience = 80;
    gUnit[tank_].morale = 70;
    gLoc[tank_].x = 5;
    gLoc[tank_].y = 6;
  }

  // Takes a fresh unit slot, creates the given type in it and sets formation and member; a failed
  // creation marks the test failed but still returns the slot.
  int16_t Make(int type, int formation, int member) {
    const int16_t u = AllocUnitSlot(0);
    EXPECT_TRUE(CreateUnit(u, static_cast<int16_t>(type), 0, 1));
    gUnit[u].formation = static_cast<uint16_t>(formation);
    gUnit[u].member = static_cast<uint8_t>(member);
    return u;
  }

  // The names of the list rows now shown.
  static std::vector<std::string> Rows() {
    // Ids 2 to 21 are the candidate rows of one page (20 rows), and each row's help text is its
    // type name.
    std::vector<std::string> rows;
    for (int id = 2; id < 22; ++id)
      if (Shown(static_cast<int16_t>(id))) rows.push_back(HelpOf(id));
    return rows;
  }
  // The list row of that type name, found when the step runs.
  void ThenPickRow(const std::string& name) {
    // The lookup runs only when the harness reaches this step, so it sees the list as drawn at
    // that time; a name not shown is added to missing_, which ExpectRanToItsEnd reports.
    harness.ThenCall([this, name] {
      for (int id = 2; id < 22; ++id) {
        if (Shown(static_cast<int16_t>(id)) && HelpOf(id) == name) {
          gChosenId = static_cast<int16_t>(id);
          return;
        }
      }
      missing_ += name + " ";
    });
    // Lets the screen act on the pick and redraw before the next step.
    Pause();
  }

  OobImage image_;
  int16_t hq_ = -1, tank_ = -1;
};

using Names = std::vector<std::string>;

TEST_F(ChangeUnitTest, CampaignOffersCompatibleAffordableTypesAndBooksTheCost) {
  // Tank B's catalogue cost of 60 passed through PurchaseCost with the other arguments at zero;
  // the unit's cost, gMoney and gSpent are all checked against this figure.
  const int price = PurchaseCost(60, 0, 0, 0);
  // Tank C is too dear, Tank D is not yet in service in May, and the foreign tank is absent from
  // both expected lists, so only A and B remain.
  Pause().ThenCall([] { EXPECT_EQ(Rows(), (Names{"Tank A", "Tank B"})); });
  ThenPickRow("Tank B");
  ThenLeave(kExit);
  ChangeUnitScreen(tank_);
  ExpectRanToItsEnd();

  const UnitRecord& u = gUnit[tank_];
  EXPECT_EQ(static_cast<int>(u.oobEntry), kTankB);
  EXPECT_EQ(static_cast<int>(u.inUse), 1);
  // Integer 95 percent: 80 * 95 / 100 = 76, while morale stays at 70.
  EXPECT_EQ(static_cast<int>(u.experience), 76) << "95 % of 80";
  EXPECT_EQ(static_cast<int>(u.morale), 70);
  EXPECT_EQ(static_cast<int>(u.formation), 1);
  EXPECT_EQ(static_cast<int>(u.member), 2);
  EXPECT_EQ(static_cast<int>(gLoc[tank_].x), 5);
  EXPECT_EQ(static_cast<int>(gLoc[tank_].y), 6);
  EXPECT_EQ(static_cast<int>(u.cost), price);
  EXPECT_EQ(gMoney, 1000 - price);
  EXPECT_EQ(gSpent, price);
  EXPECT_EQ(static_cast<int>(gUnit[hq_].oobEntry), kRifles) << "only the chosen unit changes";
  // The campaign header shows the budget as it was on entry.
  EXPECT_TRUE(harness.PrintedContains("Spend: 1000"));
  EXPECT_TRUE(harness.PrintedContains("CHANGE UNIT MENU"));
}

TEST_F(ChangeUnitTest, ATypeThatCannotBeHadLeavesTheUnitAsItWasAndUnpaid) {
  // Every unit type slot taken by other types: the new type finds none.
  for (auto& slot : gTypeSlots) {
    if (!slot.inUse) {
      slot.inUse = 1;
      slot.key = -5;
    }
  }
  Pause();
  ThenPickRow("Tank B");
  ThenLeave(kExit);
  ChangeUnitScreen(tank_);
  ExpectRanToItsEnd();
  EXPECT_EQ(static_cast<int>(gUnit[tank_].oobEntry), kTankA);
  EXPECT_EQ(static_cast<int>(gUnit[tank_].unitClass), 12);
  EXPECT_GE(static_cast<int>(gUnit[tank_].typeSlot), 0);
  EXPECT_EQ(static_cast<int>(gUnit[tank_].experience), 80);
  EXPECT_EQ(gMoney, 1000);
  EXPECT_EQ(gSpent, 0);
}

TEST_F(ChangeUnitTest, CampaignRefusesWhatTheMoneyCannotPayAndFollowsTheServiceMonth) {
  // Not even the cheapest compatible type is affordable: the list is empty.
  gMoney = PurchaseCost(50, 0, 0, 0) - 1;
  Pause().ThenCall([] { EXPECT_TRUE(Rows().empty()); });
  ThenLeave(kExit);
  ChangeUnitScreen(tank_);
  ExpectRanToItsEnd();
  EXPECT_EQ(static_cast<int>(gUnit[tank_].oobEntry), kTankA);
  EXPECT_EQ(gMoney, PurchaseCost(50, 0, 0, 0) - 1);
  EXPECT_EQ(gSpent, 0);
  EXPECT_EQ(static_cast<int>(gUnit[tank_].experience), 80);

  // A type in service from June is offered in June, not in May.
  ResetHarness();
  // Money is restored because the first run left it just below Tank A's price.
  gMoney = 1000;
  gScenario.month = 6;
  Pause().ThenCall([] { EXPECT_EQ(Rows(), (Names{"Tank A", "Tank B", "Tank D"})); });
  ThenLeave(kExit);
  ChangeUnitScreen(tank_);
  ExpectRanToItsEnd();
}

// In the editor gCamp is 0 and the budget is 0; gSpent starts at 123 only so the test can show it
// is left untouched.
TEST_F(ChangeUnitTest, EditorChoosesByPageAndPaysNothing) {
  gEditorMode = 1;
  gCamp = 0;
  gMoney = 0;
  gSpent = 123;
  Pause().ThenCall([] {
    EXPECT_EQ(Rows(), (Names{"Tank A", "Tank B", "Tank C"})) << "the tank's own page, whatever the price";
    EXPECT_TRUE(Shown(kArmour));
    EXPECT_EQ(HelpOf(kInfantry), "Select Infantry Type Units");
  });
  // Switching to the infantry page lists Rifles; picking it changes the unit at once, and the
  // later empty artillery page (this file has no artillery) does not undo that.
  ThenChoose(kInfantry);
  harness.ThenCall([] { EXPECT_EQ(Rows(), (Names{"Rifles"})); });
  ThenPickRow("Rifles");
  ThenChoose(kArtillery);
  harness.ThenCall([] { EXPECT_TRUE(Rows().empty()); });
  ThenLeave(kExit);
  ChangeUnitScreen(tank_);
  ExpectRanToItsEnd();
  EXPECT_FALSE(harness.PrintedContains("Spend:"));

  const UnitRecord& u = gUnit[tank_];
  EXPECT_EQ(static_cast<int>(u.oobEntry), kRifles);
  EXPECT_EQ(static_cast<int>(u.unitClass), 1);
  // Unlike the campaign case (80 became 76), the editor keeps experience at 80 and takes no money.
  EXPECT_EQ(static_cast<int>(u.experience), 80) << "the editor keeps the experience";
  EXPECT_EQ(static_cast<int>(u.formation), 1);
  EXPECT_EQ(static_cast<int>(u.member), 2);
  EXPECT_EQ(static_cast<int>(gLoc[tank_].x), 5);
  EXPECT_EQ(gMoney, 0);
  EXPECT_EQ(gSpent, 123);
}

TEST_F(ChangeUnitTest, CandidateListAndUnitListPage) {
  gEditorMode = 1;
  gCamp = 0;
  // 45 more tanks: three pages of candidates.
  for (int k = 0; k < 45; ++k) Put(image_, kFirstSpare + k, {.name = "Spare " + std::to_string(k)});
  WriteOob(kGermany, image_);
  // Enough units of the side for three pages of the unit list.
  std::vector<int16_t> units;
  // 130 side-0 units of class 12, ten to a formation from 2 to 14, written straight into gUnit,
  // which is why RecountUnits follows.
  for (int i = 0; i < 130; ++i) {
    const int16_t u = AllocUnitSlot(0);
    gUnit[u].inUse = 1;
    gUnit[u].side = 0;
    gUnit[u].formation = static_cast<uint16_t>(2 + i / 10);
    gUnit[u].member = static_cast<uint8_t>(i % 10);
    gUnit[u].unitClass = 12;
    units.push_back(u);
  }
  RecountUnits(0);
  int16_t secondPage = -1;
  Pause().ThenCall([] {
    EXPECT_EQ(HelpOf(2), "Tank A");
    EXPECT_TRUE(Shown(kMore));
    EXPECT_FALSE(Shown(kPrevious));
  });
  ThenChoose(kMore);
  ThenChoose(kMore);
  harness.ThenCall([] {
    // The third page starts at row 41; with A, B and C first, row 41 is spare index 40 - 3 = 37,
    // and the second page starts at row 21, Spare 17.
    EXPECT_EQ(HelpOf(2), "Spare 37") << "the third page starts at the 41st type";
    EXPECT_FALSE(Shown(kMore));
  });
  ThenChoose(kPrevious);
  harness.ThenCall([] { EXPECT_EQ(HelpOf(2), "Spare 17"); });
  // The unit list: forward twice, back once.
  harness.ThenCall([this] { EXPECT_TRUE(Shown(static_cast<int16_t>(5000 + hq_))); });
  ThenChoose(6001);
  // Records the lowest unit index shown on the second page so it can be checked again after going
  // forward and back.
  harness.ThenCall([this, &secondPage] {
    EXPECT_FALSE(Shown(static_cast<int16_t>(5000 + hq_)));
    for (int u = 0; u < kMaxUnits && secondPage < 0; ++u)
      if (Shown(static_cast<int16_t>(5000 + u))) secondPage = static_cast<int16_t>(u);
  });
  ThenChoose(6001);
  ThenChoose(6000);
  harness.ThenCall([&secondPage] {
    ASSERT_GE(secondPage, 0);
    EXPECT_TRUE(Shown(static_cast<int16_t>(5000 + secondPage)));
    EXPECT_TRUE(Shown(6000));
  });
  // Picking a unit in the list makes it the one changed.
  harness.ThenCall([&units] { gChosenId = static_cast<int16_t>(5000 + units.back()); });
  Pause();
  ThenPickRow("Tank B");
  ThenLeave(kExit);
  ChangeUnitScreen(tank_);
  ExpectRanToItsEnd();
  EXPECT_EQ(static_cast<int>(gUnit[tank_].oobEntry), kTankA);
  EXPECT_EQ(static_cast<int>(gUnit[units.back()].oobEntry), kTankB);
}

TEST_F(ChangeUnitTest, AUnitWithoutMenGetsANewLeaderWhoseRatingsDoNotWrapAtPoorQuality) {
  // With both preferences at 0, the leader's draws can fall below zero, which is the case this
  // test drives.
  gPref[PREF_COUNTRY_EXP] = 0;
  gPref[PREF_TROOP_QUAL0] = 0;  // ratings start at -10 before the draws
  int lowest = 255, highest = 0;
  for (int round = 0; round < 12; ++round) {
    ResetHarness();
    // With no men left the change gives the unit a new leader, whose four ratings are then read.
    gUnit[tank_].men = 0;
    // Refilled every round because each change is paid for.
    gMoney = 1000;
    Pause();
    // Alternating between Tank A and Tank B makes each round a real change of type.
    ThenPickRow(round % 2 ? "Tank A" : "Tank B");
    ThenLeave(kExit);
    ChangeUnitScreen(tank_);
    ExpectRanToItsEnd();
    const LeaderRecord& l = gLeader[gUnit[tank_].leader];
    for (int rating : {static_cast<int>(l.infantryCommand), static_cast<int>(l.artilleryCommand),
                       static_cast<int>(l.armourCommand), static_cast<int>(l.rally)}) {
      lowest = std::min(lowest, rating);
      highest = std::max(highest, rating);
    }
  }
  // The lowest value must be exactly 0, which shows some draws were clamped there; a negative
  // value that wrapped as a byte would land far above the bound of 40.
  EXPECT_EQ(lowest, 0) << "some draws fall below zero and stay at zero";
  EXPECT_LT(highest, 40) << "none wraps round to a high rating";
}

TEST_F(ChangeUnitTest, ScreensAsPictures) {
  // TearDown puts the screen back to 640 by 480 after the larger size.
  for (const auto& [w, h] : {std::pair{640, 480}, std::pair{1024, 768}}) {
    UseScreen(w, h);
    for (int editor : {0, 1}) {
      ResetHarness();
      gEditorMode = static_cast<uint8_t>(editor);
      const std::string name = std::string(editor ? "change_unit_editor_" : "change_unit_campaign_") +
                               std::to_string(w) + "x" + std::to_string(h) + ".png";
      std::filesystem::path saved;
      Pause().ThenCall([&] { saved = harness.SaveFrame(name); });
      ThenLeave(kExit);
      ChangeUnitScreen(tank_);
      ExpectRanToItsEnd();
      // An empty path means the frame was not saved.
      EXPECT_FALSE(saved.empty()) << name;
    }
  }
}

}  // namespace
}  // namespace nationtest
