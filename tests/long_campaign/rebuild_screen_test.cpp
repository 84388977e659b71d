// The SELECT UNIT TO REBUILD screen run through the screen
// harness on a core force bought from the sample order of battle and
// battered as a battle leaves it: the points paid on entry, one formation
// fixed row by row (a destroyed tank made again), the rest left as it was,
// and the restock on Continue. Also the first equipment byte of RepairUnit
// and the crew flag of ClearBattlefield.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "flow/campaign_repair.h"
#include "formats/oob.h"
#include "formats/lbm.h"
#include "tests/game_flow/flow_fixture.h"
#include "tests/support/test_env.h"
#include "ui/panes.h"
#include "ui/text.h"
#include "tests/support/battle_state.h"
#include "tests/support/oob_lookup.h"
#include "world/class_tables.h"
#include "world/map_objects.h"
#include "world/purchase.h"
#include "world/random.h"
#include "world/scenario.h"
#include "world/units.h"

namespace flowtest {
namespace {

constexpr int16_t kContinue = 102;
constexpr int16_t kFixAll = 101;

class RebuildScreenTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    battletest::ClearForceTables();
    gScenario.nation[0] = 12;
    gScenario.month = 6;
    gScenario.year = 76;
    gScenario.difficulty = 0;
    gScenario.battlesFought = 1;
    gScenario.result[0] = 0;
    gScenario.mission[0] = 1;
    gScenario.mission[1] = 1;
    gSpecialBattle = 0;
    gCampNum = 1;
    gCamp = 1;
    gAllowed = 60000;
    gSpent = 0;
    gRebuildMode = 0;
  }
  void TearDown() override {
    battletest::ClearForceTables();
    gCamp = 0;
    gCampNum = 0;
    FlowTest::TearDown();
  }

  static int FormationType(const std::string& name) {
    return battletest::FormationInService(gScenario.nation[0], name);
  }
  // Buys the formation type for side 0; returns the formation record of its
  // first (head) formation.
  static int16_t Buy(const std::string& name) {
    const int type = FormationType(name);
    EXPECT_NE(type, 0) << name;
    int before[kMaxFormations] = {};
    for (int f = 0; f < kMaxFormations; ++f) before[f] = gForm[f].inUse;
    EXPECT_GT(ExpandFormationType(type, 0), 0) << name;
    BuyFormation(0, type);
    for (int f = 0; f < kMaxFormations; ++f)
      if (gForm[f].inUse && !before[f]) return static_cast<int16_t>(f);
    return -1;
  }
  static std::vector<int16_t> UnitsOf(int16_t formation) {
    std::vector<int16_t> v;
    for (int16_t u = 0; u < UnitLoopBound(); ++u)
      if (gUnit[u].inUse && gUnit[u].formation == formation) v.push_back(u);
    return v;
  }
  static int UnitsInUse() {
    int n = 0;
    for (int16_t u = 0; u < UnitLoopBound(); ++u) n += gUnit[u].inUse ? 1 : 0;
    return n;
  }
  static std::string RowPrefix(int16_t unit) {
    return std::string(FormationLetter(static_cast<int16_t>(gUnit[unit].formation))) +
           std::to_string(gUnit[unit].member) + " ";
  }
  // The row button of the unit on the screen; 0 when none.
  static int16_t RowOf(int16_t unit) {
    const std::string prefix = RowPrefix(unit);
    for (Menu* m = gActiveMenus; m; m = m->next)
      for (Button* b = m->first; b; b = b->next)
        if (b->id >= 1 && b->id < 100 && std::string(b->caption).rfind(prefix, 0) == 0) return b->id;
    return 0;
  }
  // Clicks the unit's row once the screen shows it, then lets it redraw.
  void ClickRow(int16_t unit) {
    Until([unit, this] {
      const int16_t id = RowOf(unit);
      if (id == 0 || gClickPending) return false;
      Screen().ClickButton(id);
      return true;
    });
    plan_.push_back(MakeStep(Step::kSettle, 3, false, {}, {}));
    WaitFor(kContinue);
  }
};

TEST_F(RebuildScreenTest, ABatteredFormationIsRebuiltRowByRowAndPaidForFromThePoints) {
  Buy("Battalion HQ");
  const int16_t tanks = Buy("Tank Platoon");
  const int16_t rifles = Buy("Rifle Platoon");
  ASSERT_GE(tanks, 0);
  ASSERT_GE(rifles, 0);
  const std::vector<int16_t> tank = UnitsOf(tanks);
  const std::vector<int16_t> rifle = UnitsOf(rifles);
  ASSERT_EQ(tank.size(), 4u);
  ASSERT_GE(rifle.size(), 4u);
  for (int16_t u = 0; u < UnitLoopBound(); ++u)
    if (gUnit[u].inUse) {
      ASSERT_EQ(gUnit[u].coreUnit, 1) << "bought as the campaign core";
    }

  // The battle's marks: a damaged tank, a destroyed one with no crew left,
  // a scratched one, one untouched but out of EW shots and ammunition; a
  // damaged rifle squad in the other formation.
  const int tankCost = gUnit[tank[0]].cost;
  const UnitTypeSlot& tankType = gTypeSlots[gUnit[tank[0]].typeSlot];
  ASSERT_GT(tankCost, 20);
  gUnit[tank[0]].damage = 40;
  gUnit[tank[0]].status = STATUS_PINNED;
  gUnit[tank[0]].speed = 0;
  gUnit[tank[1]].damage = 9999;  // held to the type's cost
  gUnit[tank[1]].men = 0;
  gUnit[tank[1]].status = STATUS_DESTROYED;
  gUnit[tank[2]].damage = 1;
  gUnit[tank[3]].ew = 0;
  gUnit[tank[3]].ammo[0][AMMO_HE] = 0;
  gUnit[rifle[1]].damage = 10;
  gUnit[rifle[1]].men = 2;

  const int32_t force = ForceValue(0);
  const int units = UnitsInUse();
  gMoney = 2000;
  // Paid on entry: a draw (r 1) at difficulty 0 after battle 1.
  const int32_t paid = 2000 + (force + 600) / 2 / 10 + 500;
  const int fix0 = std::min(40 / 2, tankCost / 2);
  const int fix1 = std::min(tankType.cost / 2, tankCost / 2);
  const int fix2 = 1;
  std::map<int16_t, std::string> rows;
  int32_t shownMoney = -1;
  std::string picture;
  WaitFor(kContinue).Do([&] {
    picture = Screen().SaveFrame("rebuild_screen_battered_640x480.png").string();
    shownMoney = gMoney;
    for (int16_t u : tank) {
      const int16_t id = RowOf(u);
      for (Menu* m = gActiveMenus; m; m = m->next)
        for (Button* b = m->first; b; b = b->next)
          if (id && b->id == id) rows[u] = b->caption;
    }
  });
  for (int16_t u : tank) ClickRow(u);
  // The fix of an undamaged tank costs nothing and changes nothing.
  int32_t afterFixes = -1;
  std::vector<uint8_t> statusAfter;
  Do([&] {
    afterFixes = gMoney;
    for (int16_t u : tank) statusAfter.push_back(gUnit[u].status);
    // ARENA with two shots on the tank type (the destroyed tank made again
    // read the type afresh from the order of battle): Continue restocks it.
    for (int16_t u : tank) gTypeSlots[gUnit[u].typeSlot].ew = 2;
  });
  Click(kContinue);
  RunPlan();
  RebuildScreen();

  EXPECT_TRUE(Screen().Errors().empty());
  EXPECT_FALSE(picture.empty());
  EXPECT_EQ(shownMoney, paid);
  EXPECT_TRUE(Screen().PrintedContains("SELECT UNIT TO REBUILD     Points: " + std::to_string(paid)));
  ASSERT_EQ(rows.size(), 4u) << "every tank has its row";
  EXPECT_NE(rows[tank[0]].find("Fix Cost  20"), std::string::npos) << rows[tank[0]];
  EXPECT_NE(rows[tank[2]].find("Fix Cost   1"), std::string::npos) << rows[tank[2]];
  EXPECT_NE(rows[tank[3]].find("Fix Cost   0"), std::string::npos) << rows[tank[3]];
  EXPECT_EQ(afterFixes, paid - fix0 - fix1 - fix2);
  EXPECT_EQ(gMoney, afterFixes) << "Continue spends nothing";
  EXPECT_EQ(gSpent, fix0 + fix1 + fix2);
  for (size_t i = 0; i < tank.size(); ++i) {
    SCOPED_TRACE(i);
    const UnitRecord& u = gUnit[tank[i]];
    EXPECT_EQ(int(u.damage), 0);
    EXPECT_EQ(int(u.status), STATUS_READY);
    EXPECT_EQ(int(u.men), int(tankType.crew));
    EXPECT_EQ(int(u.speed), int(tankType.speed));
    EXPECT_TRUE(u.inUse);
    EXPECT_EQ(int(u.ew), 2) << "the first equipment byte restocked on Continue";
    EXPECT_EQ(int(u.ammo[0][AMMO_HE]), int(tankType.rounds[0][0]));
  }
  EXPECT_EQ(statusAfter, std::vector<uint8_t>(4, STATUS_READY));
  EXPECT_EQ(int(gUnit[rifle[1]].damage), 10) << "the other formation was not fixed";
  EXPECT_EQ(int(gUnit[rifle[1]].men), 2);
  EXPECT_EQ(gRebuildMode, 0);
  EXPECT_EQ(gActiveMenus, nullptr);
  EXPECT_EQ(UnitsInUse(), units) << "a fix buys nothing new";
}

TEST_F(RebuildScreenTest, FixAllStopsAtTheUnitsThePointsDoNotCover) {
  Buy("Battalion HQ");
  const std::vector<int16_t> tank = UnitsOf(Buy("Tank Platoon"));
  ASSERT_EQ(tank.size(), 4u);
  for (int16_t u : tank) gUnit[u].damage = 2000;  // each held to its type's cost
  const int each = gUnit[tank[0]].cost / 2;
  // Points after the payment: at least 1,000 (the floor), so only so many
  // tanks can be fixed.
  gMoney = 0;
  gScenario.result[0] = -2;
  const int32_t force = ForceValue(0);
  const int32_t paid = std::max<int32_t>(1000, (force + 600) / 2 / 10 + 500);
  const int affordable = std::min<int>(4, paid / each);
  Click(kFixAll).WaitFor(kContinue).Click(kContinue);
  RunPlan();
  RebuildScreen();
  int fixed = 0;
  for (int16_t u : tank) fixed += gUnit[u].damage == 0;
  EXPECT_EQ(fixed, affordable);
  EXPECT_EQ(gMoney, paid - affordable * each);
  EXPECT_GE(gMoney, 0);
}

// Every core unit has a row on some page, wholly on the panel, and the page
// buttons lead to it, with the game's own font at both screen sizes.
TEST_F(RebuildScreenTest, EveryCoreUnitIsReachableOnAPageThatFitsThePanel) {
  constexpr int16_t kNextPage = 300, kFirstPage = 301;
  constexpr int kPanelFace = 470;  // the panel's face ends here
  const std::vector<uint8_t> font1 = testenv::FileBytes(testenv::SampleDataDir() / "game data" / "fonts" / "font1.dat");
  ASSERT_FALSE(font1.empty());
  Buy("Battalion HQ");
  for (int i = 0; i < 7; ++i) Buy("Tank Platoon");
  std::vector<int16_t> core;
  for (int16_t u = 0; u < UnitLoopBound(); ++u)
    if (gUnit[u].inUse && gUnit[u].coreUnit) core.push_back(u);
  ASSERT_GE(core.size(), 27u);
  for (const int width : {640, 1024}) {
    SCOPED_TRACE(width);
    screentest::UseScreenSize(width);
    const void* keptFont = gFont;
    SetFont(font1.data());
    gMoney = 2000;
    std::map<int16_t, int> reached;  // unit: the lowest row's bottom edge on its page
    std::vector<int> pageButtonBottoms;
    int pages = 0;
    bool firstPageShown = false;
    auto look = [&] {
      ++pages;
      for (int16_t u : core)
        if (const int16_t id = RowOf(u))
          for (Menu* m = gActiveMenus; m; m = m->next)
            if (const Button* b = FindButton(m, id)) reached[u] = b->y1;
      for (Menu* m = gActiveMenus; m; m = m->next)
        for (const int16_t id : {kNextPage, kFirstPage})
          if (const Button* b = FindButton(m, id)) pageButtonBottoms.push_back(b->y1);
    };
    WaitFor(kContinue).Do(look);
    // The pages on, by their Next button, until the last.
    for (int page = 0; page < 4; ++page) {
      Do([this, page, &firstPageShown] {
        if (ButtonShown(kNextPage)) Screen().ClickButton(kNextPage);
        if (page == 0) firstPageShown = true;
      });
      plan_.push_back(MakeStep(Step::kSettle, 3, false, {}, {}));
      WaitFor(kContinue).Do(look);
    }
    Click(kContinue);
    RunPlan();
    RebuildScreen();
    SetFont(keptFont);
    EXPECT_TRUE(firstPageShown);
    EXPECT_GT(pages, 1);
    for (int16_t u : core) {
      SCOPED_TRACE(u);
      ASSERT_EQ(reached.count(u), 1u) << "the unit has no row on any page";
      EXPECT_LE(reached[u], kPanelFace) << "its row runs off the panel";
    }
    for (const int bottom : pageButtonBottoms) EXPECT_LE(bottom, kPanelFace) << "a page button off the panel";
  }
  screentest::UseScreenSize(640);
}

TEST_F(RebuildScreenTest, OnALargeScreenTheBackgroundIsTiledAroundThePanelAndTheHeadingReads) {
  Buy("Battalion HQ");
  Buy("Tank Platoon");
  gMoney = 2000;
  screentest::UseScreenSize(1024);
  int dx = 0, dy = 0;
  CentringOffsets(&dx, &dy);
  const int w = gScreenWidth, h = gScreenHeight;
  auto outside = [&](int x, int y) { return x < dx || x >= dx + 640 || y < dy || y >= dy + 480; };
  // What the game's background looks like here, then a screen before this
  // one that left its own picture all over the window.
  TileBackground(0);
  std::vector<int> background(static_cast<size_t>(w * h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) background[static_cast<size_t>(y * w + x)] = Screen().PixelAt(x, y);
  VfxWipePane(gDrawPane, 77);

  int leftovers = 0;
  int headingX = -1, headingY = -1;
  std::string heading;
  std::vector<int> headingPixels;
  WaitFor(kContinue).Do([&] {
    Screen().SaveFrame("rebuild_screen_1024x768.png");
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (outside(x, y) && Screen().PixelAt(x, y) != background[static_cast<size_t>(y * w + x)]) ++leftovers;
    for (const auto& p : Screen().Printed())
      if (p.text.rfind("SELECT UNIT TO REBUILD", 0) == 0) {
        heading = p.text;
        headingX = p.x + dx;
        headingY = p.y + dy;
      }
    const int width = TextWidth(heading.substr(0, heading.find('\n')).c_str());
    for (int y = headingY; y >= 0 && y < headingY + screentest::ScreenHarness::kLineHeight; ++y)
      for (int x = headingX; x >= 0 && x < headingX + width; ++x) headingPixels.push_back(Screen().PixelAt(x, y));
  });
  Click(kContinue);
  RunPlan();
  RebuildScreen();
  screentest::UseScreenSize(640);

  EXPECT_EQ(leftovers, 0) << "the window around the panel is the tiled background";
  ASSERT_FALSE(heading.empty());
  // In the game's palette the heading's ink and what lies behind its
  // letters stand well apart in brightness.
  const std::vector<uint8_t> file =
      testenv::FileBytes(testenv::SampleDataDir() / "game data" / "pictures" / "interface" / "palette.lbm");
  LbmImage palette;
  std::string error;
  ASSERT_TRUE(DecodeLbm(file.data(), file.size(), &palette, &error)) << error;
  auto brightness = [&](int c) {
    const uint8_t* rgb = palette.palette + 3 * c;
    return (299 * rgb[0] + 587 * rgb[1] + 114 * rgb[2]) / 1000;
  };
  const int ink = 1;
  int inked = 0, closest = 255;
  for (int c : headingPixels) {
    if (c == ink) {
      ++inked;
      continue;
    }
    closest = std::min(closest, std::abs(brightness(c) - brightness(ink)));
  }
  EXPECT_GT(inked, 50);
  EXPECT_GE(closest, 90) << "the heading's letters stand out from what is behind them";
}

// --- The leftovers of issue 47 ---

class RepairLeftovers : public ::testing::Test {
 protected:
  void SetUp() override { battletest::ClearForceTables(); }
  void TearDown() override { battletest::ClearForceTables(); }
  static int16_t AddUnit(uint8_t unitClass, bool kept) {
    const int16_t n = gUnitCount;
    UnitRecord& u = gUnit[n];
    u.inUse = 1;
    u.side = 0;
    u.coreUnit = kept ? 1 : 0;
    u.unitClass = unitClass;
    u.men = 3;
    u.cost = 50;
    u.typeSlot = n;
    for (int w = 0; w < 4; ++w) u.weaponSlot[w] = -1;
    u.crewVehicle = -1;
    u.passenger = -1;
    u.carriedBy = -1;
    UnitTypeSlot& t = gTypeSlots[n];
    t.inUse = 1;
    t.cost = 50;
    t.crew = 3;
    t.ew = 4;
    t.smokeDischargers = 3;
    gUnitCount = static_cast<int16_t>(n + 1);
    return n;
  }
};

TEST_F(RepairLeftovers, RepairUnitCopiesBothEquipmentBytesFromTheType) {
  // The first equipment byte is the EW rating (ARENA and VIRSS shots, used
  // up by missile fire); the second the smoke dischargers, 0 for infantry,
  // teams and off-map artillery.
  const int16_t tank = AddUnit(12, true);
  int16_t infantry = -1;
  for (int c = 1; c < 256 && infantry < 0; ++c)
    if (gClassCategory[c] == 4) infantry = AddUnit(static_cast<uint8_t>(c), true);
  ASSERT_GE(infantry, 0);
  ASSERT_NE(gClassCategory[12], 4);
  for (int16_t u : {tank, infantry}) {
    gUnit[u].ew = 0;
    gUnit[u].smokeDischargers = 0;
  }
  RepairUnit(tank);
  RepairUnit(infantry);
  EXPECT_EQ(int(gUnit[tank].ew), 4);
  EXPECT_EQ(int(gUnit[tank].smokeDischargers), 3);
  EXPECT_EQ(int(gUnit[infantry].ew), 4) << "the first byte is copied for every class";
  EXPECT_EQ(int(gUnit[infantry].smokeDischargers), 0);
  // A unit without a type keeps what it has.
  gUnit[tank].typeSlot = -1;
  gUnit[tank].ew = 1;
  RepairUnit(tank);
  EXPECT_EQ(int(gUnit[tank].ew), 1);
}

TEST_F(RepairLeftovers, ClearBattlefieldMarksACrewSoItDoesNotShowAsDugIn) {
  // The status line adds ",Dug In" only for a unit on the map: the crew is
  // marked off the map; other kept units are not.
  const int16_t crew = AddUnit(54, true);
  const int16_t tank = AddUnit(12, true);
  gUnit[crew].dugIn = 1;
  gUnit[tank].dugIn = 1;
  gUnit[crew].oobEntry = 17;  // a crew of its own, not a bailed-out one
  PlaceObject(crew, 4, 4);
  PlaceObject(tank, 5, 5);
  ClearBattlefield();
  EXPECT_TRUE(gUnit[crew].inUse);
  EXPECT_EQ(int(gUnit[crew].offMap), 1);
  EXPECT_EQ(int(gUnit[tank].offMap), 0);
  EXPECT_EQ(int(gLoc[crew].x), -1);
}

}  // namespace
}  // namespace flowtest
