// The rally point screen: the rally hex of the formation shown, set by a
// map click, cleared, or copied to the company or the whole force; and the
// step to the previous formation's HQ.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "screens/rally_point_screen.h"
#include "tests/battle_menus/menu_fixture.h"
#include "ui/panes.h"
#include "world/map_markers.h"
#include "world/map_objects.h"
#include "world/scenario.h"

namespace menutest {
namespace {

// Unit class given to the truck that the HQ boards in the find case.
constexpr int kTruck = 26;

// Every case starts from the side that Prepare builds. Looping cases call Prepare again for each
// row, so a rally hex, a moved unit or a changed table from one row never reaches the next.
class RallyPointScreenTest : public MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    // When the base fixture has skipped the test, the battle tables are left untouched.
    if (IsSkipped()) return;
    Prepare();
  }
  // Two companies of side 0: company 0 (formation 0) commands platoons 1
  // and 2, company 3 commands platoon 4; an enemy platoon.
  void Prepare() {
    // Units, map objects and formations are wiped first, so Unit numbers its units from 0 and
    // company_ is always unit 0. gHqMenuUnit is set to -1 so a case can see the screen write it.
    std::memset(gUnit, 0, sizeof gUnit);
    gUnitCount = 0;
    ClearMapObjects();
    std::memset(gForm, 0, sizeof gForm);
    gHqMenuUnit = -1;
    company_ = Unit(0, maptest::kTankClass, 20, 20, 0, 0);
    leader_ = Unit(0, maptest::kTankClass, 24, 20, 1, 0);
    member_ = Unit(0, maptest::kTankClass, 25, 21, 1, 1);
    sister_ = Unit(0, maptest::kTankClass, 22, 24, 2, 0);
    company2_ = Unit(0, maptest::kTankClass, 30, 30, 3, 0);
    cousin_ = Unit(0, maptest::kTankClass, 31, 31, 4, 0);
    enemy_ = Unit(1, maptest::kTankClass, 40, 40, 200, 0);
    // The fourth argument is the commanding HQ unit: platoons 1 and 2 hang off company_ and
    // platoon 4 off company2_. The copy and step cases depend on that tree.
    Formation(0, 0, company_, -1, 1);
    Formation(1, 0, leader_, company_);
    Formation(2, 0, sister_, company_);
    Formation(3, 0, company2_, -1, 1);
    Formation(4, 0, cousin_, company2_);
    // The enemy formation is numbered 200 on side 1, so the copy case can check that a side-wide
    // copy leaves it alone.
    Formation(200, 1, enemy_);
    gCurrentSide = 0;
    // With a fixed zoom, the screen pixel that PickOnScreen works out for a hex is the same on
    // every run.
    SetZoomLevel(4);
  }
  static void SetRally(int f, int x, int y) {
    // Rally coordinates are kept in bytes, so any value above 255 would wrap.
    gForm[f].rallyX = static_cast<uint8_t>(x);
    gForm[f].rallyY = static_cast<uint8_t>(y);
  }
  // Prepare zeroes gForm, so RallyIs(f, 0, 0) is how the cases spell "no rally hex".
  static bool RallyIs(int f, int x, int y) { return gForm[f].rallyX == x && gForm[f].rallyY == y; }
  // Where a click lands on hex (x, y) while the view is centred on the unit.
  static void PickOnScreen(int unit, int x, int y, int* sx, int* sy) {
    // The pixel is worked out with the view centred on the unit. It lands on (x, y) only if the
    // screen shows the same view when it reads the click.
    CentreViewOn(gLoc[unit].x, gLoc[unit].y, 0, 0);
    PickPoint(x, y, sx, sy);
  }
  // The position of the last text printed that starts with the prefix; -1
  // when none.
  int LastIndexOf(const std::string& prefix) const {
    // rfind(prefix, 0) == 0 is a starts-with test. Each later match overwrites last, so printed
    // lines "SET…", "Rally Hex…", "SET…" with prefix "SET" give 2.
    int last = -1;
    const auto& printed = harness->Printed();
    for (size_t i = 0; i < printed.size(); ++i)
      if (printed[i].text.rfind(prefix, 0) == 0) last = static_cast<int>(i);
    return last;
  }

 public:
  // Read by the cases' set-up functions too.
  int company_ = -1, leader_ = -1, member_ = -1, sister_ = -1, company2_ = -1, cousin_ = -1, enemy_ = -1;
};

// Opening on member_, which is not an HQ, switches the screen to its formation's HQ, leader_. The
// click then sets formation 1's rally hex and no other.
TEST_F(RallyPointScreenTest, OpeningOnAMemberShowsItsHqAndAClickSetsTheRallyHex) {
  int sx, sy;
  PickOnScreen(member_, 26, 18, &sx, &sy);
  // The map reads the click where the mouse is: it stays there a frame.
  harness->ThenClick(sx, sy).ThenMove(sx, sy).ThenMove(sx, sy).ThenKey(27);
  // ref is in/out: the screen writes back the HQ it showed last.
  int16_t ref = static_cast<int16_t>(member_);
  // Saved() is non-empty only if a frame reached the picture step, which proves the screen was
  // drawn at 640x480.
  LastStepPicture picture(harness.get(), "rally_point_640x480.png");
  RallyPointScreen(&ref);
  ExpectRanToItsEnd();
  EXPECT_FALSE(picture.Saved().empty());
  EXPECT_EQ(ref, leader_) << "the caller's unit becomes the HQ shown";
  EXPECT_EQ(gHqMenuUnit, leader_);
  EXPECT_TRUE(RallyIs(1, 26, 18));
  EXPECT_TRUE(RallyIs(2, 0, 0)) << "the sister platoon keeps its own";
  EXPECT_TRUE(harness->PrintedContains("SET RALLY POINT"));
  EXPECT_TRUE(harness->PrintedContains("Rally Hex: 26,18"));
  EXPECT_EQ(gCursorX, 24) << "the cursor on the HQ";
  // The rally marker uses the LOC_TARGET_MARKS record. Prepare cleared that record to x = -1, and
  // leaving the screen must put it back.
  EXPECT_EQ(ByValue(gLoc[LOC_TARGET_MARKS].x), -1) << "the marker leaves with the screen";
}

// Kept at file scope so the hook lambda can record into it without a capture.
std::vector<int16_t> gPanesPresented;

TEST_F(RallyPointScreenTest, TheUnitPanelIsShownAsSoonAsItIsDrawn) {
  gPanesPresented.clear();
  // The caller's hook is put back right after the screen, so later tests present normally.
  const PresentHook kept = gPresentHook;
  gPresentHook = [](int16_t pane) { gPanesPresented.push_back(pane); };
  harness->ThenKey(27);
  int16_t ref = static_cast<int16_t>(leader_);
  RallyPointScreen(&ref);
  gPresentHook = kept;
  ExpectRanToItsEnd();
  // Pane 3 is the message bar, so finding it in the list shows the bar was presented along with
  // the panel.
  EXPECT_NE(std::find(gPanesPresented.begin(), gPanesPresented.end(), 3), gPanesPresented.end())
      << "the message bar presented with the panel";
}

// A click on row or column 0, or on the last row or column, must leave the rally hex unset. For
// the HQ at (2, 2), (0, 2) is refused and (1, 1) is taken.
TEST_F(RallyPointScreenTest, TheBorderRingIsNoRallyHex) {
  struct Case {
    int unitX, unitY;  // where the HQ stands: the view is centred there
    int x, y;          // the hex clicked
    bool set;
  };
  const Case cases[] = {
      {2, 2, 0, 2, false},
      {2, 2, 2, 0, false},
      {2, 2, 1, 1, true},
      {maptest::kMapWidth - 3, maptest::kMapHeight - 3, maptest::kMapWidth - 1, maptest::kMapHeight - 3, false},
      {maptest::kMapWidth - 3, maptest::kMapHeight - 3, maptest::kMapWidth - 3, maptest::kMapHeight - 1, false},
      {maptest::kMapWidth - 3, maptest::kMapHeight - 3, maptest::kMapWidth - 2, maptest::kMapHeight - 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    Prepare();
    // The HQ is moved next to the border so that a view centred on it shows the ring hexes.
    PlaceObject(static_cast<int16_t>(leader_), static_cast<int16_t>(c.unitX), static_cast<int16_t>(c.unitY));
    int sx, sy;
    PickOnScreen(leader_, c.x, c.y, &sx, &sy);
    harness->ThenClick(sx, sy).ThenMove(sx, sy).ThenKey(27);
    int16_t ref = static_cast<int16_t>(leader_);
    RallyPointScreen(&ref);
    ExpectRanToItsEnd();
    EXPECT_EQ(RallyIs(1, c.x, c.y), c.set);
    // A refused click must leave both coordinates at 0, not just differ from the click.
    if (!c.set) {
      EXPECT_TRUE(RallyIs(1, 0, 0));
    }
  }
}

// Formation 1 starts with rally hex (10, 12). Clearing it with '.' must zero the hex and hand unit
// 0's marker record back with its own position and icon.
TEST_F(RallyPointScreenTest, ClearTakesTheRallyHexAwayAndTheBorrowedMarkerIsGivenBack) {
  // Unit 0's own target marker, whose record the rally marker borrows.
  PlaceTargetMarker(0, 5, 6);
  const int16_t icon = gLoc[LOC_TARGET_MARKS].icon;
  SetRally(1, 10, 12);
  harness->ThenKey('.').ThenKey(27);
  int16_t ref = static_cast<int16_t>(leader_);
  RallyPointScreen(&ref);
  ExpectRanToItsEnd();
  EXPECT_TRUE(RallyIs(1, 0, 0));
  // Order check: the last "Rally Hex: 10,12" must come before the last "SET RALLY POINT", so the
  // redraw after the clear has no hex line.
  const int shown = LastIndexOf("Rally Hex: 10,12");
  EXPECT_GE(shown, 0) << "shown while set";
  EXPECT_GT(LastIndexOf("SET RALLY POINT"), shown) << "the screen drawn after CLEAR shows none";
  EXPECT_EQ(ByValue(gLoc[LOC_TARGET_MARKS].x), 5);
  EXPECT_EQ(ByValue(gLoc[LOC_TARGET_MARKS].y), 6);
  EXPECT_EQ(ByValue(gLoc[LOC_TARGET_MARKS].icon), icon);
}

// 'c' copies to the company: from platoon 1 it reaches formations 0, 1 and 2 (3 changed), and from
// company 3 it reaches 3 and 4 (2 changed). 'a' reaches every side-0 formation (5) and never
// formation 200.
TEST_F(RallyPointScreenTest, CopyingReachesTheCompanyOrTheWholeForce) {
  struct Case {
    const char* what;
    int opensOn;
    int key;
    bool reached[5];  // formations 0..4
    const char* message;
  };
  const Case cases[] = {
      {"from a platoon: its sisters and its company", 1, 'c', {true, true, true, false, false},
       "3 Formations changed in this Company"},
      {"from a company HQ: its platoons", 0, 'c', {true, true, true, false, false},
       "3 Formations changed in this Company"},
      {"the other company", 3, 'c', {false, false, false, true, true}, "2 Formations changed in this Company"},
      {"the whole force of the side", 1, 'a', {true, true, true, true, true}, "5 Formations changed in this force"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Prepare();
    // Messages from earlier rows are dropped so the count text is this row's own.
    harness->ClearPrinted();
    SetRally(c.opensOn, 7, 8);
    harness->ThenKey(c.key).ThenKey(27);
    // The screen opens on the HQ unit of the formation that holds the 7,8 hex.
    int16_t ref = gForm[c.opensOn].hqUnit;
    RallyPointScreen(&ref);
    ExpectRanToItsEnd();
    for (int f = 0; f < 5; ++f) EXPECT_EQ(RallyIs(f, 7, 8), c.reached[f]) << f;
    EXPECT_TRUE(RallyIs(200, 0, 0)) << "never the other side";
    EXPECT_TRUE(harness->PrintedContains(c.message));
  }
}

// Formations 5 and 6 have no commanding HQ. A company copy from 5 changes only 5 itself (count 1)
// and leaves 6 at 0,0.
TEST_F(RallyPointScreenTest, APlatoonUnderNoCompanyHasNoSisters) {
  const int lone = Unit(0, maptest::kTankClass, 12, 12, 5, 0);
  const int other = Unit(0, maptest::kTankClass, 14, 14, 6, 0);
  Formation(5, 0, lone);
  Formation(6, 0, other);
  SetRally(5, 9, 9);
  harness->ThenKey('c').ThenKey(27);
  int16_t ref = static_cast<int16_t>(lone);
  RallyPointScreen(&ref);
  ExpectRanToItsEnd();
  EXPECT_TRUE(RallyIs(5, 9, 9));
  EXPECT_TRUE(RallyIs(6, 0, 0));
  EXPECT_TRUE(harness->PrintedContains("1 Formations changed in this Company"));
}

TEST_F(RallyPointScreenTest, TheStepKeysEndOnTheHqShownLast) {
  struct Case {
    const char* what;
    int opensOn;
    const char* keys;
    // expected points at a fixture member so each row reads the unit number that Prepare has just
    // assigned.
    int* expected;
  };
  // 'p' steps to the previous formation and 'g' to the next. Previous from formation 0 wraps to
  // formation 4, so cousin_; side 1's formation 200 is not reached.
  const Case cases[] = {
      {"previous", 2, "p", &leader_},
      {"previous from the lowest wraps to the highest", 0, "p", &cousin_},
      {"next", 1, "g", &sister_},
      {"next then previous", 1, "gp", &leader_},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Prepare();
    // ThenType queues each character of keys as a key press, before Escape.
    harness->ThenType(c.keys).ThenKey(27);
    int16_t ref = gForm[c.opensOn].hqUnit;
    RallyPointScreen(&ref);
    ExpectRanToItsEnd();
    EXPECT_EQ(ref, *c.expected);
    EXPECT_EQ(gHqMenuUnit, *c.expected);
  }
}

// Once leader_ has boarded the truck, 'f' turns the shown unit into its carrier: ref becomes the
// truck and the cursor moves to its x, 28.
TEST_F(RallyPointScreenTest, FindOnACarriedHqTurnsToItsCarrier) {
  const int truck = Unit(0, kTruck, 28, 22, 1, 2);
  Board(truck, leader_);
  harness->ThenKey('f').ThenKey(27);
  int16_t ref = static_cast<int16_t>(leader_);
  RallyPointScreen(&ref);
  ExpectRanToItsEnd();
  EXPECT_EQ(ref, truck);
  EXPECT_EQ(gCursorX, 28);
  // With -1 or a null pointer the screen must return without reading any input, and -1 is left as
  // it was.
  int16_t none = -1;
  RallyPointScreen(&none);  // no unit: nothing to show
  RallyPointScreen(nullptr);
  EXPECT_EQ(none, -1);
}

// Previous from formation 2 is formation 1. If its HQ is off the map, formation 1's first unit
// still present stands in for it (member_). When the formation is passed over, as for an off-map
// support HQ or when no unit is present, the step goes on to formation 0's company_. Formation 0
// wraps to cousin_.
TEST_F(RallyPointScreenTest, ThePreviousFormationHqIsTheFirstOneThatCanBeShown) {
  struct Case {
    const char* what;
    int from;
    // A lambda without captures converts to this pointer. It takes the fixture to reach the unit
    // numbers.
    void (*change)(RallyPointScreenTest*);
    int* expected;
  };
  const Case cases[] = {
      {"the formation before", 2, nullptr, &leader_},
      {"an HQ off the map: the formation's first unit present", 2,
       [](RallyPointScreenTest* t) { RemoveObject(static_cast<int16_t>(t->leader_)); }, &member_},
      {"an off-map support HQ is passed over", 2,
       [](RallyPointScreenTest* t) { gUnit[t->leader_].offMapClass = 1; }, &company_},
      {"a unit still to arrive is not present", 2,
       [](RallyPointScreenTest* t) {
         RemoveObject(static_cast<int16_t>(t->leader_));
         gUnit[t->member_].reinforceTurn = 4;
       },
       &company_},
      {"from the lowest: the highest formation that can be shown", 0, nullptr, &cousin_},
      {"a formation whose HQ record names no unit, judged by its units", 2,
       [](RallyPointScreenTest*) { gForm[1].hqUnit = -1; }, &leader_},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Prepare();
    // The change is made after Prepare, so it alters only this row's start.
    if (c.change) c.change(this);
    EXPECT_EQ(FindPreviousFormationHq(gForm[c.from].hqUnit), *c.expected);
  }
  Prepare();
  // With formations 1 to 4 out of use, there is no other formation to step to, and the result is
  // the side's first unit.
  for (int f = 1; f <= 4; ++f) gForm[f].inUse = 0;
  EXPECT_EQ(FindPreviousFormationHq(company_), FirstUnitOfSide(0)) << "no other formation";
}

// The same screen at 1024 wide: the rally line is printed and the last step's picture is saved
// under its own name.
TEST_F(RallyPointScreenTest, TheScreenAtTheLargerSize) {
  LargeScreen();
  ASSERT_EQ(gScreenWidth, 1024);
  SetRally(1, 26, 22);
  Pause();
  // The mouse hovers the Escape button before the key closes the screen, so the picture shows that
  // hover.
  harness->ThenMoveToButton(kEscapeId).ThenKey(27);
  int16_t ref = static_cast<int16_t>(leader_);
  LastStepPicture picture(harness.get(), "rally_point_1024x768.png");
  RallyPointScreen(&ref);
  ExpectRanToItsEnd();
  EXPECT_FALSE(picture.Saved().empty());
  EXPECT_TRUE(harness->PrintedContains("Rally Hex: 26,22"));
}

}  // namespace
}  // namespace menutest
