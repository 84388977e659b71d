// The support mission menu and its fire mission list on the fixture map:
// which units may fire which missions, the rows and pages of the list, and
// the menu played by a script: missions ordered, pre-planned, cancelled
// and shifted, air zones chosen, and a hex picked for direct fire.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "battle/air_planning.h"
#include "battle/bombardment.h"
#include "runtime/memory_pool.h"
#include "runtime/settings.h"
#include "screens/fire_mission_list.h"
#include "screens/hover_help.h"
#include "screens/support_mission_menu.h"
#include "tests/battle_menus/menu_fixture.h"
#include "tests/support/ink_boxes.h"
#include "tests/support/test_env.h"
#include "ui/help_text.h"
#include "ui/map_draw.h"
#include "world/battle_state.h"
#include "world/map_data.h"
#include "world/scenario.h"

namespace menutest {
namespace {

constexpr int kFieldGun = 9;
constexpr int kMortar = 5;         // may fire closer than 20 hexes
constexpr int kStrikeAircraft = 44;
constexpr int kMineletBattery = 210;
constexpr int kGlider = 47;
constexpr int kLightAircraft = 50;
// Buttons of the menu's own: the air zones shown or hidden, the next page.
constexpr int kZonesHidden = 6;
constexpr int kSwitchView = 77;
// The spotter's target hex and where the guns stand: 30 hexes apart.
constexpr int kTargetX = 22, kTargetY = 20;
constexpr int kGunX = 22, kGunY = 50;

const char* HelpFor(int id) {
  for (int i = 0; i < gHelpTextsUsed; ++i)
    if (gHelpTexts[i].id == id) return gHelpTexts[i].text;
  return "";
}

class SupportMenuTest : public MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    if (IsSkipped()) return;
    keptArrows_ = gMenuButtonShapes[2];
    arrows_ = LoadGraphicsFile("menubut3.shp");
    ASSERT_NE(arrows_, nullptr);
    gMenuButtonShapes[2] = arrows_;
    LoadScreenShape("newbut.shp");
    ASSERT_NE(gScreenShape, nullptr);
    Prepare();
  }
  void TearDown() override {
    if (harness) {
      CloseMenu(&gSupportMenu);
      ClearActiveMenus();
      ClearHelpTexts();
      gMenuButtonShapes[2] = keptArrows_;
      PoolFree(arrows_);
      gEditorMode = 0;
      gShowBlastCircles = 0;
      gSmokeDisplay = 0;
      gHoverInfoOn = 0;
    }
    MenuFixture::TearDown();
  }

  // The units as every case starts from: a spotter (unit 1, after an enemy
  // tank in unit 0) aiming at the target hex, and the guns' weapons.
  void Prepare() {
    std::memset(gUnit, 0, sizeof gUnit);
    gUnitCount = 0;
    ClearMapObjects();
    std::memset(gForm, 0, sizeof gForm);
    std::memset(gWeaponSlots, 0, sizeof gWeaponSlots);
    std::memset(gPri, 0, sizeof gPri);
    ClearHexMarks();
    gScenario.turn = 3;
    gScenario.year = 44;
    gScenario.visibility = 3;
    gEditorMode = 0;
    gAirEntryZone = 2;
    gAirExitZone = 6;
    gEntryTurn = 1;
    gBombardTurn = 0;
    Arm(kHowitzer, 7, 60);
    Arm(kRifle, 1, 2);
    Arm(kMinelets, 15, 60);
    Arm(kShortGun, 7, 10);
    enemy_ = Member(1, maptest::kTankClass, 30, 30, 0);
    spotter_ = Member(0, maptest::kInfantryClass, 20, 20, 0);
    Formation(0, 0, spotter_);
    AimAt(spotter_, kTargetX, kTargetY);
    gCurrentSide = 0;
    // As the orders screen leaves it: the hover line shows the units.
    gHoverInfoOn = 1;
    // Wide enough a view that every hex a test clicks lies well inside the
    // narrowed map pane, away from its scrolling edges.
    ViewAt(1, 20, 20);
  }
  static void Arm(int slot, int weaponClass, int range) {
    gWeaponSlots[slot].inUse = 1;
    gWeaponSlots[slot].weaponClass = static_cast<uint8_t>(weaponClass);
    gWeaponSlots[slot].range = static_cast<uint8_t>(range);
  }
  static void AimAt(int u, int x, int y) {
    gUnit[u].targetX = static_cast<uint8_t>(x);
    gUnit[u].targetY = static_cast<uint8_t>(y);
  }
  // A unit with no weapons, in contact.
  int Member(int side, int unitClass, int x, int y, int member) {
    const int u = Unit(side, unitClass, x, y, 0, member);
    for (int k = 0; k < 4; ++k) gUnit[u].weaponSlot[k] = -1;
    gUnit[u].contact = 2;
    gUnit[u].order = ORDER_NONE;
    return u;
  }
  // A fire-support unit of side 0 with HE and smoke for its howitzer.
  int Gun(int unitClass = kFieldGun, int x = kGunX, int y = kGunY) {
    const int u = Member(0, unitClass, x, y, ++members_);
    UnitRecord& r = gUnit[u];
    r.fireSupport = 1;
    r.weaponSlot[0] = kHowitzer;
    r.ammo[0][AMMO_HE] = 20;
    r.smokeAmmo = 5;
    r.rateOfFire = 3;
    return u;
  }

  // The list laid out on the right panel the way the menu lays it out.
  int16_t List(int page = 0, int shifting = -1) {
    CloseMenu(&gSupportMenu);
    ClearHelpTexts();
    gCurrentPane = 1;
    OpenMenu(&gSupportMenu, 0, 0, -1, "");
    ActivateMenu(&gSupportMenu);
    return FireMissionUnitList(static_cast<int16_t>(spotter_), 0, static_cast<int16_t>(shifting),
                               static_cast<int16_t>(page));
  }
  static bool Has(int id) { return FindButton(&gSupportMenu, id) != nullptr; }
  static int32_t State(int id) {
    const Button* b = FindButton(&gSupportMenu, id);
    return b ? b->state : -1;
  }

  // A click on hex (x, y) wherever the view stands when the step runs.
  // leaves: the click ends the menu, nothing follows it.
  void ClickHex(int x, int y, bool leaves = false) {
    Idle();
    harness->ThenCall([this, x, y] {
      int sx, sy;
      PickPoint(x, y, &sx, &sy);
      harness->Click(sx, sy);
    });
    // The mouse stays on the hex: the menu reads the clicked hex where the
    // mouse is once the hover line has been shown, a frame later.
    if (!leaves) Idle();
  }
  void ClickButton(int id) {
    Idle();
    harness->ThenClickButton(id);
    Pause();
  }
  // Frames without input: the menu presents the map while it opens, before
  // its buttons are there (the larger screen takes more frames), and between
  // actions.
  void Idle() {
    const int frames = opened_ ? 4 : 24;
    opened_ = true;
    for (int i = 0; i < frames; ++i) harness->ThenCall([] {});
  }
  int16_t RunMenu(int mode = 1) {
    opened_ = false;
    const int16_t result = SupportMissionMenu(static_cast<int16_t>(spotter_), static_cast<int16_t>(mode));
    ExpectRanToItsEnd();
    return result;
  }

  enum : int { kHowitzer = 1, kRifle = 2, kMinelets = 3, kShortGun = 4 };
  int enemy_ = -1, spotter_ = -1;
  int members_ = 0;
  bool opened_ = false;  // the script already waits for the menu to open
  void* arrows_ = nullptr;
  const void* keptArrows_ = nullptr;
};

TEST_F(SupportMenuTest, WhichMissionsEachUnitMayFire) {
  struct Case {
    const char* what;
    std::function<void(int u)> change;
    int unitClass;
    int turn;
    uint8_t smoke, bombard, cluster;
  };
  const Case cases[] = {
      {"a ready gun with HE and smoke", [](int) {}, kFieldGun, 3, 1, 1, 0},
      {"pinned", [](int u) { gUnit[u].status = STATUS_PINNED; }, kFieldGun, 3, 1, 1, 0},
      {"retreating", [](int u) { gUnit[u].status = STATUS_RETREATING; }, kFieldGun, 3, 0, 0, 0},
      {"moved this turn", [](int u) { gUnit[u].hexesMoved = 1; }, kFieldGun, 3, 0, 0, 0},
      {"carried", [this](int u) { gUnit[u].carriedBy = static_cast<int16_t>(spotter_); }, kFieldGun, 3, 0, 0, 0},
      {"a reinforcement", [](int u) { gUnit[u].reinforceTurn = 4; }, kFieldGun, 3, 0, 0, 0},
      {"no fire support", [](int u) { gUnit[u].fireSupport = 0; }, kFieldGun, 3, 0, 0, 0},
      {"the other side", [](int u) { gUnit[u].side = 1; }, kFieldGun, 3, 0, 0, 0},
      {"no smoke rounds", [](int u) { gUnit[u].smokeAmmo = 0; }, kFieldGun, 3, 0, 1, 0},
      {"HE only for an infantry weapon", [](int u) {
         gUnit[u].ammo[0][AMMO_HE] = 0;
         gUnit[u].weaponSlot[1] = kRifle;
         gUnit[u].ammo[1][AMMO_HE] = 4;
       }, kFieldGun, 3, 1, 0, 0},
      {"HE in a second gun", [](int u) {
         gUnit[u].ammo[0][AMMO_HE] = 0;
         gUnit[u].weaponSlot[2] = kHowitzer;
         gUnit[u].ammo[2][AMMO_HE] = 4;
       }, kFieldGun, 3, 1, 1, 0},
      {"AP rounds make cluster", [](int u) { gUnit[u].ammo[0][AMMO_AP] = 6; }, kFieldGun, 3, 1, 1, 1},
      {"out of contact", [](int u) { gUnit[u].contact = 0; }, kFieldGun, 3, 0, 0, 0},
      {"out of contact before the first turn", [](int u) { gUnit[u].contact = 0; }, kFieldGun, 0, 1, 1, 0},
      {"out of contact in the editor", [](int u) {
         gUnit[u].contact = 0;
         gEditorMode = 1;
       }, kFieldGun, 3, 1, 1, 0},
      {"a strike aircraft flies no smoke", [](int u) { gUnit[u].aircraft = 1; }, kStrikeAircraft, 3, 0, 1, 0},
      {"a damaged aircraft flies nothing", [](int u) {
         gUnit[u].aircraft = 1;
         gUnit[u].damage = 1;
       }, kStrikeAircraft, 3, 0, 0, 0},
      {"a weapon number past the table", [](int u) {
         gUnit[u].ammo[0][AMMO_HE] = 0;
         gUnit[u].weaponSlot[1] = 900;
         gUnit[u].ammo[1][AMMO_HE] = 4;
         gUnit[u].ammo[1][AMMO_AP] = 4;
       }, kFieldGun, 3, 1, 0, 0},
      {"off the map without an off-map battery", [](int u) { RemoveObject(static_cast<int16_t>(u)); }, kFieldGun, 3,
       0, 0, 0},
      {"an off-map battery", [](int u) {
         RemoveObject(static_cast<int16_t>(u));
         gUnit[u].offMapClass = 1;
         gUnit[u].offMap = 1;
       }, kFieldGun, 3, 1, 1, 0},
      {"minelets before turn 3", [](int u) {
         gUnit[u].weaponSlot[1] = kMinelets;
         gUnit[u].ammo[1][AMMO_AP] = 2;
       }, kMineletBattery, 2, 1, 1, 0},
      {"minelets from turn 3", [](int u) {
         gUnit[u].weaponSlot[1] = kMinelets;
         gUnit[u].ammo[1][AMMO_AP] = 2;
       }, kMineletBattery, 3, 1, 1, 1},
      {"minelets in the editor", [](int u) {
         gUnit[u].weaponSlot[1] = kMinelets;
         gUnit[u].ammo[1][AMMO_AP] = 2;
         gEditorMode = 1;
       }, kMineletBattery, 0, 1, 1, 1},
      {"minelets on a field gun", [](int u) {
         gUnit[u].weaponSlot[1] = kMinelets;
         gUnit[u].ammo[1][AMMO_AP] = 2;
       }, kFieldGun, 3, 1, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Prepare();
    gScenario.turn = static_cast<int16_t>(c.turn);
    const int gun = Gun(c.unitClass);
    c.change(gun);
    const bool listed = c.smoke || c.bombard || c.cluster;
    EXPECT_EQ(List(), listed ? 1 : 0);
    gEditorMode = 0;
    EXPECT_EQ(gSmokeAllowed[gun], c.smoke);
    EXPECT_EQ(gBombardAllowed[gun], c.bombard);
    EXPECT_EQ(gClusterAllowed[gun], c.cluster);
    EXPECT_EQ(Has(kPlanRowId + gun), listed);
    if (listed) {
      EXPECT_EQ(State(kPlanPickId + gun) == kButtonInert, c.bombard == 0);
      EXPECT_EQ(State(kPlanSmokeId + gun) == kButtonInert, c.smoke == 0);
      EXPECT_EQ(State(kPlanClusterId + gun) == kButtonInert, c.cluster == 0);
      EXPECT_NE(State(kPlanCancelId + gun), kButtonPressed);
    }
  }
}

TEST_F(SupportMenuTest, AHexOutOfReachPressesCancelAndRefusesTheMissions) {
  const int near = Gun(kFieldGun, kTargetX, kTargetY + 15);  // 15 hexes: too close for a field gun
  const int mortar = Gun(kMortar, kTargetX, kTargetY + 15);
  const int offMap = Gun(kFieldGun, kTargetX, kTargetY + 15);
  RemoveObject(static_cast<int16_t>(offMap));
  gUnit[offMap].offMapClass = 1;
  gUnit[offMap].offMap = 1;
  const int shortGun = Gun();  // 30 hexes with a range of 10
  gUnit[shortGun].weaponSlot[0] = kShortGun;
  const int busy = Gun();
  gUnit[busy].order = ORDER_BOMBARD;
  gUnit[busy].missionCountdown = 8;
  gUnit[busy].ammo[0][AMMO_AP] = 3;
  std::snprintf(gUnit[near].name, sizeof gUnit[near].name, "%s", "Near gun");

  EXPECT_EQ(List(), 5);
  for (int u : {near, shortGun}) {
    SCOPED_TRACE(u);
    EXPECT_EQ(State(kPlanCancelId + u), kButtonPressed);
    EXPECT_EQ(gBombardAllowed[u], 0);
    EXPECT_EQ(gSmokeAllowed[u], 0);
    // Neither mission stands ready on a hex the guns do not reach.
    EXPECT_EQ(State(kPlanPickId + u), kButtonInert);
    EXPECT_EQ(State(kPlanSmokeId + u), kButtonInert);
  }
  EXPECT_STREQ(HelpFor(kPlanCancelId + near), "Near gun Can not target this hex");
  for (int u : {mortar, offMap}) {
    SCOPED_TRACE(u);
    EXPECT_NE(State(kPlanCancelId + u), kButtonPressed);
    EXPECT_EQ(gBombardAllowed[u], 1);
    EXPECT_EQ(gSmokeAllowed[u], 1);
  }
  // A unit with a mission shows it and its countdown, and must be
  // cancelled before it gets another; cluster stays open to it.
  EXPECT_EQ(State(kPlanPickId + busy), kButtonPressed);
  EXPECT_EQ(gBombardAllowed[busy], 0);
  EXPECT_EQ(gSmokeAllowed[busy], 0);
  EXPECT_EQ(gClusterAllowed[busy], 1);
  EXPECT_TRUE(harness->PrintedContains("1.2"));
}

// A bombardment or smoke mission asked of a unit whose guns do not reach
// the hex is refused with the reason, and the unit keeps no order.
TEST_F(SupportMenuTest, AMissionOutOfReachIsRefusedWithTheReason) {
  for (const int button : {int{kPlanPickId}, int{kPlanSmokeId}}) {
    SCOPED_TRACE(button);
    Prepare();
    const int gun = Gun(kMortar);  // 30 hexes with a range of 10
    gUnit[gun].weaponSlot[0] = kShortGun;
    std::snprintf(gUnit[gun].name, sizeof gUnit[gun].name, "%s", "Short mortar");
    harness->ClearPrinted();
    ClickButton(button + gun);
    harness->ThenKey(27);
    RunMenu();
    EXPECT_EQ(ByValue(gUnit[gun].order), ORDER_NONE);
    EXPECT_TRUE(harness->PrintedContains("Short mortar Can not target this hex"));
  }
}

TEST_F(SupportMenuTest, TwentyOneRowsAPageAndThePageButtons) {
  int first = -1, last = -1;
  for (int i = 0; i < 25; ++i) {
    last = Gun();
    if (first < 0) first = last;
  }
  EXPECT_EQ(List(0), 21);
  EXPECT_TRUE(Has(kPlanRowId + first));
  EXPECT_TRUE(Has(kPlanRowId + first + 20));
  EXPECT_FALSE(Has(kPlanRowId + first + 21));
  EXPECT_TRUE(Has(kPlanNextPageId));
  EXPECT_FALSE(Has(kPlanFirstPageId));

  EXPECT_EQ(List(20), 5);
  EXPECT_FALSE(Has(kPlanRowId + first + 19));
  EXPECT_TRUE(Has(kPlanRowId + first + 20));
  EXPECT_TRUE(Has(kPlanRowId + last));
  EXPECT_FALSE(Has(kPlanNextPageId));
  EXPECT_TRUE(Has(kPlanFirstPageId));
}

TEST_F(SupportMenuTest, AMissionThatFiredAllItsVolleysEndsWhenTheListIsDrawn) {
  struct Case {
    const char* what;
    int turn;
    int fired;
    int rate;
    int countdown;  // sixths of a turn until the mission fires
    bool kept;
  };
  // A mission planned before the battle starts with a count of 1 and waits
  // for its turn; one given in the battle starts at 0.
  const Case cases[] = {
      {"all volleys fired", 3, 3, 3, 0, false},
      {"one volley left", 3, 2, 3, 0, true},
      {"pre-planned before the first turn", 0, 1, 1, 0, true},
      {"pre-planned one-volley mission not yet fired", 1, 1, 1, 6, true},
      {"pre-planned no-volley mission not yet fired", 4, 1, 0, 12, true},
      {"pre-planned one-volley mission that fired", 2, 2, 1, 0, false},
      {"one-volley mission that fired in the battle", 3, 1, 1, 0, false},
      {"no-volley mission given in the battle", 3, 0, 0, 4, false},
      {"one-volley mission given in the battle, not yet fired", 3, 0, 1, 4, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Prepare();
    gScenario.turn = static_cast<int16_t>(c.turn);
    const int gun = Gun();
    // The second page: a unit not drawn still has its mission ended.
    for (int i = 0; i < 22; ++i) Gun();
    const int late = Gun();
    for (int u : {gun, late}) {
      gUnit[u].order = ORDER_BOMBARD;
      gUnit[u].targetFireCount = static_cast<uint8_t>(c.fired);
      gUnit[u].rateOfFire = static_cast<uint8_t>(c.rate);
      gUnit[u].missionCountdown = static_cast<uint8_t>(c.countdown);
    }
    List();
    for (int u : {gun, late}) {
      EXPECT_EQ(ByValue(gUnit[u].order), c.kept ? ORDER_BOMBARD : ORDER_NONE);
      EXPECT_EQ(ByValue(gUnit[u].targetFireCount), c.kept ? c.fired : 0);
    }
  }
}

TEST_F(SupportMenuTest, MissionsOrderedFromTheList) {
  struct Case {
    const char* what;
    int button;
    int16_t order;
    std::function<void(int u)> change;
  };
  const Case cases[] = {
      {"bombard", kPlanPickId, ORDER_BOMBARD, [](int) {}},
      {"smoke", kPlanSmokeId, ORDER_SMOKE_MISSION, [](int) {}},
      {"cluster", kPlanClusterId, ORDER_CLUSTER_MISSION, [](int) {}},
      {"smoke without rounds is refused", kPlanSmokeId, ORDER_NONE, [](int u) { gUnit[u].smokeAmmo = 0; }},
      {"cluster without AP rounds is refused", kPlanClusterId, ORDER_NONE,
       [](int u) { gUnit[u].ammo[0][AMMO_AP] = 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Prepare();
    const int gun = Gun();
    gUnit[gun].ammo[0][AMMO_AP] = 6;
    c.change(gun);
    gAirEntryZone = 1;
    gAirExitZone = 5;
    ClickButton(c.button + gun);
    harness->ThenKey(27);
    EXPECT_EQ(RunMenu(), 2000);
    const UnitRecord& r = gUnit[gun];
    EXPECT_EQ(ByValue(r.order), c.order);
    if (c.order == ORDER_NONE) continue;
    EXPECT_EQ(r.targetX, kTargetX);
    EXPECT_EQ(r.targetY, kTargetY);
    EXPECT_EQ(ByValue(r.spotter), spotter_);
    EXPECT_EQ(ByValue(r.targetFireCount), 0);
    EXPECT_EQ(ByValue(r.missionCountdown), FireMissionDelay(gun, spotter_, 0));
    EXPECT_GT(ByValue(r.missionCountdown), 0);
    EXPECT_EQ(ByValue(r.airEntry), c.order == ORDER_BOMBARD ? 1 : 0);
    EXPECT_EQ(ByValue(r.airExit), c.order == ORDER_BOMBARD ? 5 : 0);
  }
}

TEST_F(SupportMenuTest, BeforeTheFirstTurnMissionsArePlannedForTheChosenTurns) {
  gScenario.turn = 0;
  const int gun = Gun();
  gUnit[gun].rateOfFire = 1;
  const int glider = Member(0, kGlider, 10, 10, 9);
  ClickButton(7);  // the target hex registered
  ClickButton(9000);  // bombardment turn 2
  ClickButton(9000);
  ClickButton(kPlanPickId + gun);
  ClickButton(77);  // SPOTTERS
  ClickButton(77);  // AIRBORNE
  ClickButton(9001);  // the entry turn stays 1 at least
  ClickButton(9000);
  ClickButton(9000);  // entry turn 3
  ClickButton(kPlanPickId + glider);
  harness->ThenKey(27);
  EXPECT_EQ(RunMenu(), 2000);
  EXPECT_EQ(gBombardTurn, 2);
  EXPECT_EQ(gEntryTurn, 3);
  // Redrawn since: the pre-planned mission of a one-volley gun stands.
  EXPECT_EQ(ByValue(gUnit[gun].order), ORDER_BOMBARD);
  EXPECT_EQ(ByValue(gUnit[gun].missionCountdown), 12);
  EXPECT_EQ(ByValue(gUnit[gun].targetFireCount), 1);
  EXPECT_EQ(ByValue(gUnit[glider].order), ORDER_BOMBARD);
  EXPECT_EQ(ByValue(gUnit[glider].missionCountdown), 18);
  EXPECT_EQ(ByValue(gUnit[glider].targetFireCount), 1);
  EXPECT_EQ(gUnit[glider].targetX, kTargetX);
  EXPECT_EQ(ByValue(gUnit[glider].airEntry), 2);
  EXPECT_EQ(ByValue(gUnit[glider].airExit), 6);
  EXPECT_EQ(IsPriorityTarget(0, kTargetX, kTargetY), 1);
  EXPECT_TRUE(harness->PrintedContains("Priority tgt hex (1)"));
  EXPECT_TRUE(harness->PrintedContains("Entry Turn: 3"));
  EXPECT_TRUE(harness->PrintedContains("Bombardment Turn: 2"));
}

TEST_F(SupportMenuTest, CancelTakesTheMissionAndAnUnfiredTargetAway) {
  struct Case {
    const char* what;
    int fired;
    int targetX;
  };
  const Case cases[] = {{"not fired yet", 0, 0}, {"fired once", 1, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Prepare();
    const int gun = Gun();
    gUnit[gun].order = ORDER_BOMBARD;
    gUnit[gun].targetFireCount = static_cast<uint8_t>(c.fired);
    AimAt(gun, 30, 24);
    ClickButton(kPlanCancelId + gun);
    Idle();
    harness->ThenClickButton(kEscapeId);  // EXIT
    EXPECT_EQ(RunMenu(), 2000);
    EXPECT_EQ(ByValue(gUnit[gun].order), ORDER_NONE);
    EXPECT_EQ(gUnit[gun].targetX, c.targetX);
  }
}

TEST_F(SupportMenuTest, AShiftMovesTheMissionAtMostTwoHexes) {
  const int gun = Gun();
  const int other = Gun();
  gUnit[gun].order = ORDER_BOMBARD;
  gUnit[gun].missionCountdown = 6;
  AimAt(gun, kTargetX, kTargetY);
  ClickButton(kPlanShiftId + gun);
  ClickButton(kPlanPickId + other);  // ignored while shifting
  ClickHex(kTargetX + 3, kTargetY);  // too far: nothing
  ClickHex(kTargetX + 2, kTargetY);
  harness->ThenKey(27);
  RunMenu();
  EXPECT_EQ(ByValue(gUnit[other].order), ORDER_NONE);
  EXPECT_EQ(gUnit[gun].targetX, kTargetX + 2);
  EXPECT_EQ(gUnit[gun].targetY, kTargetY);
  EXPECT_EQ(ByValue(gUnit[gun].order), ORDER_BOMBARD);
  // One for the year, one for a spotter that is no observer.
  EXPECT_EQ(ByValue(gUnit[gun].missionCountdown), 8);
  EXPECT_EQ(ByValue(gUnit[gun].spotter), spotter_);
  EXPECT_EQ(gUnit[spotter_].targetX, kTargetX + 2);
}

TEST_F(SupportMenuTest, NoMissionBeforeATargetHexAndNoShiftIntoABombardmentAUnitMayNotFire) {
  // The spotter has no target hex yet: a mission ordered now is refused.
  AimAt(spotter_, 0, 0);
  const int gun = Gun();
  ClickButton(kPlanPickId + gun);
  harness->ThenKey(27);
  RunMenu();
  EXPECT_EQ(ByValue(gUnit[gun].order), ORDER_NONE);
  EXPECT_TRUE(harness->PrintedContains("Choose a target hex on the map first"));

  struct Case {
    const char* what;
    int heRounds;
    int16_t order;  // after the shift
    int targetX;
  };
  const Case cases[] = {
      {"a unit that may bombard takes the bombardment", 20, ORDER_BOMBARD, kTargetX + 1},
      {"one without high explosive is refused", 0, ORDER_NONE, kTargetX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Prepare();
    harness->ClearPrinted();
    const int idle = Gun();
    gUnit[idle].ammo[0][AMMO_HE] = static_cast<uint8_t>(c.heRounds);
    AimAt(idle, kTargetX, kTargetY);
    ClickButton(kPlanShiftId + idle);
    ClickHex(kTargetX + 1, kTargetY);
    harness->ThenKey(27);
    RunMenu();
    EXPECT_EQ(ByValue(gUnit[idle].order), c.order);
    EXPECT_EQ(gUnit[idle].targetX, c.targetX);
    EXPECT_EQ(harness->PrintedContains("can not bombard the target hex"), c.order == ORDER_NONE);
  }
}

TEST_F(SupportMenuTest, TheBlastRadiusKeyIsKeptThroughAnEdgeScroll) {
  gShowBlastCircles = 0;
  int before = -1, after = -1;
  Idle();
  // The mouse on the screen's left edge scrolls the view while r is typed:
  // the key waits until the view stops at the map's edge.
  harness->ThenCall([&] {
    before = gViewLeft;
    harness->MoveMouse(0, (gPaneRect[0][1] + gPaneRect[0][3]) / 2);
    harness->Key('r');
  });
  for (int i = 0; i < 40; ++i) harness->ThenCall([] {});
  harness->ThenCall([&] { after = gViewLeft; });
  // The toggle's message stays up for a second before the menu reads keys.
  Pause();
  for (int i = 0; i < 200; ++i) harness->ThenCall([] {});
  harness->ThenKey(27);
  RunMenu();
  EXPECT_LT(after, before) << "the view scrolled";
  EXPECT_EQ(gShowBlastCircles, 1) << "and the key still toggled the circles";
}

TEST_F(SupportMenuTest, AShiftedCountdownStopsAtItsLongest) {
  const int gun = Gun();
  gUnit[gun].order = ORDER_BOMBARD;
  gUnit[gun].missionCountdown = 254;
  AimAt(gun, kTargetX, kTargetY);
  ClickButton(kPlanShiftId + gun);
  ClickHex(kTargetX + 1, kTargetY);
  harness->ThenKey(27);
  RunMenu();
  EXPECT_EQ(gUnit[gun].targetX, kTargetX + 1);
  EXPECT_EQ(ByValue(gUnit[gun].missionCountdown), 255);
}

TEST_F(SupportMenuTest, AnEntryZoneNextToTheExitMovesTheExitOpposite) {
  ClickButton(6);  // show the zones
  ClickButton(kPlanEntryZoneId + 7);
  harness->ThenKey(27);
  RunMenu();
  EXPECT_EQ(gAirEntryZone, 7);
  EXPECT_EQ(gAirExitZone, 3);

  Prepare();
  gAirEntryZone = 5;
  gAirExitZone = 1;
  ClickButton(6);
  ClickButton(kPlanExitZoneId + 3);  // two sectors from the entry: it stays
  ClickButton(kPlanExitZoneId + 6);  // next to it: the entry moves
  harness->ThenKey(27);
  RunMenu();
  EXPECT_EQ(gAirExitZone, 6);
  EXPECT_EQ(gAirEntryZone, 2);
}

TEST_F(SupportMenuTest, AMapClickInSpotterModeMovesTheTargetAndTouchesNoOtherUnit) {
  gUnit[enemy_].spotter = static_cast<int16_t>(enemy_);
  gUnit[enemy_].order = ORDER_BOMBARD;
  ClickHex(kTargetX + 1, kTargetY + 1);
  harness->ThenKey('r');
  Pause();
  harness->ThenKey(27);
  EXPECT_EQ(RunMenu(), 2000);
  EXPECT_EQ(gUnit[spotter_].targetX, kTargetX + 1);
  EXPECT_EQ(gUnit[spotter_].targetY, kTargetY + 1);
  EXPECT_EQ(ByValue(gUnit[enemy_].spotter), enemy_);
  EXPECT_EQ(gShowBlastCircles, 1);
  EXPECT_TRUE(harness->PrintedContains("Blast Circle Display is ON"));
}

TEST_F(SupportMenuTest, FiringUnitModeEndsOnAHexInReach) {
  // A rifle of range 2 and sight 3 on the open fields round 20, 20.
  struct Case {
    const char* what;
    int dx;      // 0: no click
    bool ends;   // the click ends the menu
    int result;
  };
  const Case cases[] = {
      {"in attack range", 2, true, 2},
      {"seen only", 3, true, 3},
      {"neither seen nor in range", 4, false, 2000},
      {"Escape", 0, false, 2000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Prepare();
    UnitRecord& r = gUnit[spotter_];
    r.weaponSlot[0] = kRifle;
    r.weaponActive[0] = 1;
    r.ammo[0][AMMO_HE] = 10;
    AimAt(spotter_, 0, 0);
    if (c.dx) ClickHex(20 + c.dx, 20, c.ends);
    if (!c.ends) harness->ThenKey(27);
    EXPECT_EQ(RunMenu(0), c.result);
    if (c.dx) {
      EXPECT_EQ(gUnit[spotter_].targetX, 20 + c.dx);
    }
  }
}

TEST_F(SupportMenuTest, AUnitNumberThatNamesNoUnitOpensNothing) {
  gUnit[enemy_].inUse = 0;
  const int frames = harness->FramesPresented();
  for (int unit : {-1, enemy_, kMaxUnits}) {
    SCOPED_TRACE(unit);
    EXPECT_EQ(SupportMissionMenu(static_cast<int16_t>(unit), 1), 2000);
    EXPECT_EQ(SupportMissionMenu(static_cast<int16_t>(unit), 0), 2000);
  }
  EXPECT_EQ(harness->FramesPresented(), frames);
}

TEST_F(SupportMenuTest, EveryRowButtonAndLabelOfThePanelHasAPlaceOfItsOwn) {
  // The game's own panel font as well as the harness's: the labels must fit
  // whichever font draws them.
  const std::vector<uint8_t> gameFont =
      testenv::FileBytes(testenv::SampleDataDir() / "game data" / "fonts" / "tqfont4.dat");
  ASSERT_FALSE(gameFont.empty());
  const void* harnessFont = gTqFont4;
  struct Case {
    bool large;
    int turn;
    bool game;
  };
  const Case cases[] = {{false, 3, false}, {false, 0, true}, {true, 0, false}, {true, 3, true}};
  for (const Case& c : cases) {
    const std::string size = c.large ? "1024x768" : "640x480";
    SCOPED_TRACE(size + (c.turn ? " in battle" : " before the first turn") +
                 (c.game ? ", game font" : ", harness font"));
    Prepare();
    if (c.large) {
      LargeScreen();
      ViewAt(1, kTargetX, kTargetY);
    }
    gTqFont4 = c.game ? gameFont.data() : harnessFont;
    gScenario.turn = static_cast<int16_t>(c.turn);
    // More guns than a page holds, with the longest names and times, and
    // the aircraft of the two air pages.
    int first = -1;
    for (int i = 0; i < 25; ++i) {
      const int gun = Gun();
      if (first < 0) first = gun;
      std::snprintf(gUnit[gun].name, sizeof gUnit[gun].name, "%s", "Heavy Howitzers");
      gUnit[gun].formation = 12;
    }
    gUnit[first].order = ORDER_BOMBARD;
    gUnit[first].missionCountdown = 255;
    for (int i = 0; i < 3; ++i) {
      Member(0, kGlider, kGunX, kGunY, ++members_);
      Member(0, kLightAircraft, kGunX, kGunY, ++members_);
    }

    screentest::TextRecorder texts;
    // What the panel holds once drawn afresh: the key f redraws it and
    // moves no mouse over a button.
    auto check = [&](const char* view, size_t rows) {
      harness->ThenCall([&texts] { texts.Clear(); });
      harness->ThenKey('f');
      Idle();
      const std::string picture =
          "support_menu_rows_" + size + (c.turn ? "_" : "_before_battle_") + view + ".png";
      harness->ThenCall([this, &texts, view, rows, picture] {
        SCOPED_TRACE(view);
        EXPECT_FALSE(harness->SaveFrame(picture).empty());
        ASSERT_EQ(gSupportMenu.pane, 1);
        const screentest::InkBox panel{0, 0, gPaneRect[1][2] - gPaneRect[1][0], gPaneRect[1][3] - gPaneRect[1][1],
                                       "panel"};
        const screentest::InkBox titleBar{gPaneRect[4][0] - gPaneRect[1][0], gPaneRect[4][1] - gPaneRect[1][1],
                                          gPaneRect[4][2] - gPaneRect[1][0], gPaneRect[4][3] - gPaneRect[1][1],
                                          "title bar"};
        const screentest::InkBox miniMap{gPaneRect[7][0] - gPaneRect[1][0], gPaneRect[7][1] - gPaneRect[1][1],
                                         gPaneRect[7][2] - gPaneRect[1][0], gPaneRect[7][3] - gPaneRect[1][1],
                                         "mini-map"};
        std::vector<screentest::InkBox> boxes = screentest::ButtonBoxes(&gSupportMenu);
        EXPECT_GT(boxes.size(), rows * 4);
        std::vector<screentest::DrawnText> drawn;
        for (const screentest::DrawnText& t : texts.Texts())
          if (t.pane == 1) drawn.push_back(t);
        std::vector<std::string> faults = screentest::OutsideTheirPane(drawn);
        // A caption is part of its button (one a little wider than its
        // frame widens the button); every other text is a label that needs
        // a place of its own.
        const size_t buttons = boxes.size();
        for (const screentest::DrawnText& t : drawn) {
          const int cx = (t.inPane.x0 + t.inPane.x1) / 2, cy = (t.inPane.y0 + t.inPane.y1) / 2;
          auto button = std::find_if(boxes.begin(), boxes.begin() + static_cast<long>(buttons),
                                     [&](const screentest::InkBox& b) { return b.Contains(cx, cy); });
          if (button != boxes.begin() + static_cast<long>(buttons)) {
            *button = button->Union(t.inPane);
            continue;
          }
          boxes.push_back(t.inPane);
          for (const screentest::InkBox& other : {miniMap, titleBar})
            if (t.inPane.Overlaps(other)) faults.push_back(t.inPane.Describe() + " meets the " + other.what);
        }
        for (size_t i = 0; i < buttons; ++i)
          if (!boxes[i].Inside(panel)) faults.push_back(boxes[i].Describe() + " leaves the panel");
        EXPECT_GT(boxes.size(), buttons);
        for (const std::string& f : screentest::Overlapping(boxes)) faults.push_back(f);
        for (size_t i = 0; i < faults.size() && i < 4; ++i) ADD_FAILURE() << faults[i];
        EXPECT_EQ(faults.size(), 0u);
      });
    };
    ClickButton(kZonesHidden);
    check("BOMBARD", 21);
    ClickButton(kSwitchView);
    check("SPOTTERS", 3);
    ClickButton(kSwitchView);
    check("AIRBORNE", 3);
    harness->ThenKey(27);
    RunMenu();
    for (const std::string& e : harness->Errors()) ADD_FAILURE() << e;
  }
  gTqFont4 = harnessFont;
}

TEST_F(SupportMenuTest, TheMenuAtBothSizes) {
  // The firing-unit mode's own panel.
  Idle();
  harness->ThenMoveToButton(kEscapeId).ThenKey(27);
  {
    LastStepPicture picture(harness.get(), "support_menu_firing_unit_640x480.png");
    EXPECT_EQ(RunMenu(0), 2000);
    EXPECT_FALSE(picture.Saved().empty());
    EXPECT_TRUE(harness->PrintedContains("Firing unit is A0> Unit 1"));
  }
  struct Case {
    bool large;
    int turn;
    const char* file;
  };
  const Case cases[] = {{false, 3, "support_menu_640x480.png"}, {true, 0, "support_menu_1024x768.png"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Prepare();
    if (c.large) {
      LargeScreen();
      // The zoomed tiles of the larger view are built now, not while the
      // script waits for the menu.
      ViewAt(1, kTargetX, kTargetY);
    }
    gScenario.turn = static_cast<int16_t>(c.turn);
    const int gun = Gun();
    Gun(kMortar, kTargetX, kTargetY + 12);
    const int busy = Gun();
    gUnit[busy].order = ORDER_SMOKE_MISSION;
    gUnit[busy].missionCountdown = 9;
    gUnit[gun].ammo[0][AMMO_AP] = 4;
    ClickButton(6);
    ClickButton(kPlanPickId + gun);
    Idle();
    harness->ThenMoveToButton(kEscapeId).ThenKey(27);
    LastStepPicture picture(harness.get(), c.file);
    RunMenu();
    for (const std::string& e : harness->Errors()) ADD_FAILURE() << e;
    EXPECT_FALSE(picture.Saved().empty());
    EXPECT_TRUE(harness->PrintedContains("BOMBARD"));
    EXPECT_TRUE(harness->PrintedContains("Spotting unit is A0> Unit 1"));
  }
}

}  // namespace
}  // namespace menutest
