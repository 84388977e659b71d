// The op-fire filter screen: a working copy of one unit's filter, edited by
// keys, clicks and number prompts, written only by CLEAR, APPLY and the
// platoon command.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "battle/opfire_filters.h"
#include "runtime/data_paths.h"
#include "runtime/memory_pool.h"
#include "runtime/resources.h"
#include "screens/hover_help.h"
#include "screens/opfire_filter_screen.h"
#include "tests/battle_menus/menu_fixture.h"
#include "ui/map_draw.h"
#include "world/map_objects.h"

namespace menutest {
namespace {

// Used as the class of the carrier units.
constexpr int kTruck = 26;

// Three side-0 tanks form formation 0 under hq_, and other_ heads formation 1. Tests add carriers
// or an enemy where they need them.
class OpFireFilterScreenTest : public MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    if (IsSkipped()) return;
    hq_ = Unit(0, maptest::kTankClass, 20, 20, 0, 0);
    second_ = Unit(0, maptest::kTankClass, 21, 20, 0, 1);
    third_ = Unit(0, maptest::kTankClass, 22, 21, 0, 2);
    other_ = Unit(0, maptest::kTankClass, 26, 24, 1, 0);
    Formation(0, 0, hq_);
    Formation(1, 0, other_);
  }
  // Where a click lands on hex (x, y) while the screen shows the unit: the
  // map pane narrowed for the wider panel, the view centred on the unit.
  static void PickOnScreen(int unit, int x, int y, int* sx, int* sy) {
    // The pane is restored and the zoom reapplied afterwards, so later steps see the fixture's
    // layout and not the narrowed one.
    const int16_t kept[4] = {gPaneRect[0][0], gPaneRect[0][1], gPaneRect[0][2], gPaneRect[0][3]};
    DefinePane(0, gLayoutRect[0][0], gLayoutRect[0][1], gLayoutRect[0][2] - 200, gLayoutRect[0][3]);
    SetZoomLevel(gZoom);
    CentreViewOn(gLoc[unit].x, gLoc[unit].y, 0, 0);
    PickPoint(x, y, sx, sy);
    DefinePane(0, kept[0], kept[1], kept[2], kept[3]);
    SetZoomLevel(gZoom);
  }
  // The last text printed that starts with the prefix; empty when none.
  std::string LastPrinted(const std::string& prefix) const {
    std::string last;
    // rfind(prefix, 0) == 0 is a starts-with test. Because later matches overwrite earlier ones,
    // "OVERWATCH HEX (ACTIVE)" printed after "OVERWATCH HEX" is the one returned.
    for (const auto& p : harness->Printed())
      if (p.text.rfind(prefix, 0) == 0) last = p.text;
    return last;
  }
  // A number answered at a prompt.
  void Answer(int key, const char* number) {
    // The key opens the prompt, the Pause keeps the digits from being dropped as it opens, and
    // Enter confirms them.
    harness->ThenKey(key);
    Pause();
    harness->ThenType(number).ThenKey(13);
  }

  int hq_ = -1, second_ = -1, third_ = -1, other_ = -1;
};

TEST_F(OpFireFilterScreenTest, EveryFieldIsEditedAndApplyWritesTheWorkingCopy) {
  int sx, sy;
  // The point is worked out before the screen opens, from the view the screen will have.
  PickOnScreen(hq_, 22, 17, &sx, &sy);
  // Worked through: the maximum becomes 40, then a minimum of 60 is pulled down to 40, then a
  // maximum of 300 is held at 255. The end is 40 to 255.
  Answer('x', "40");   // maximum armour
  Answer('z', "60");   // a minimum above the maximum is pulled down to it
  Answer('x', "300");  // held within a byte
  Answer('c', "12");
  harness->ThenClickButton(16);  // infantry range: its key is the circle's
  Pause();
  harness->ThenType("5").ThenKey(13);
  harness->ThenClickButton(20);  // soft vehicles: likewise
  Pause();
  harness->ThenType("7").ThenKey(13);
  Answer('u', "9");
  harness->ThenKey('a').ThenKey('i').ThenKey('s').ThenClickButton(17);  // the four circle kinds
  Pause();
  // This click after button 17 sets the overwatch hex to (22, 17), the values checked below.
  harness->ThenClick(sx, sy);  // the overwatch hex
  Answer('r', "2");
  // ';' opens the "Hold AAA Fire [Y/N]" prompt, and 'Y' sets AAAHold to 1.
  harness->ThenKey(';');
  Pause();
  harness->ThenKey('Y');
  // '/' writes the working copy before Escape leaves; Escape alone writes nothing, as a later test
  // shows.
  harness->ThenKey('/').ThenKey(27);
  LastStepPicture picture(harness.get(), "opfire_filter_640x480.png");
  EXPECT_TRUE(OpFireFilterScreen(static_cast<int16_t>(hq_)));
  EXPECT_FALSE(picture.Saved().empty());
  ExpectRanToItsEnd();

  const OpFireFilter& f = gOpFireFilter[hq_];
  EXPECT_EQ(ByValue(f.on), 1);
  EXPECT_EQ(ByValue(f.AFVArmourMin), 40);
  EXPECT_EQ(ByValue(f.AFVArmourMax), 255);
  EXPECT_EQ(ByValue(f.AFVEngagementRange), 12);
  EXPECT_EQ(ByValue(f.InfEngagementRange), 5);
  EXPECT_EQ(ByValue(f.SoftVehicleEngagementRange), 7);
  EXPECT_EQ(ByValue(f.ATGEngagementRange), 9);
  EXPECT_EQ(ByValue(f.overwatchX), 22);
  EXPECT_EQ(ByValue(f.overwatchY), 17);
  EXPECT_EQ(ByValue(f.overwatchRadius), 2);
  EXPECT_EQ(ByValue(f.CircleEngageAFV), 1);
  EXPECT_EQ(ByValue(f.CircleEngageInfantry), 1);
  EXPECT_EQ(ByValue(f.CircleEngageSoftVehicles), 1);
  EXPECT_EQ(ByValue(f.CircleEngageATG), 1);
  EXPECT_EQ(ByValue(f.AAAHold), 1);
  // Radius 02 and A:S:I:G reflect the radius prompt and the four circle kinds switched on above.
  EXPECT_EQ(LastPrinted(" Overwatch Hex"), " Overwatch Hex 022:017 Radius 02 A:S:I:G");
  EXPECT_EQ(LastPrinted("Unit A"), "Unit A0 - Unit 0 (FILTERED)");
  EXPECT_EQ(LastPrinted("OVERWATCH"), "OVERWATCH HEX (ACTIVE)");
  EXPECT_TRUE(harness->PrintedContains("OP FIRE FILTER"));
  EXPECT_TRUE(harness->PrintedContains("Hold AAA Fire [Y/N] : "));
  // The unit's target-mark location is cleared to -1 once the screen closes.
  EXPECT_EQ(ByValue(gLoc[LOC_TARGET_MARKS + hq_].x), -1) << "the marker leaves with the screen";
}

// Each case resets every filter first, so the starting minimum and maximum are exactly those in
// the table.
TEST_F(OpFireFilterScreenTest, ArmourLimitsHoldEachOtherInPlace) {
  struct Case {
    const char* what;
    int minBefore, maxBefore;
    int key;
    const char* answer;
    int minAfter, maxAfter;
  };
  const Case cases[] = {
      {"a minimum above the maximum becomes the maximum", 10, 50, 'z', "80", 50, 50},
      {"a maximum below the minimum becomes the minimum", 30, 90, 'x', "5", 30, 30},
      {"a negative answer is held at 0", 0, 90, 'z', "-4", 0, 90},
      {"Escape leaves the value", 10, 50, 'x', "\x1b", 10, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetAllOpFireFilters();
    gOpFireFilter[hq_].AFVArmourMin = static_cast<uint8_t>(c.minBefore);
    gOpFireFilter[hq_].AFVArmourMax = static_cast<uint8_t>(c.maxBefore);
    harness->ThenKey(c.key);
    Pause();
    harness->ThenType(c.answer);
    // An Escape answer ends the prompt by itself, so no Enter follows it.
    if (c.answer[0] != 0x1b) harness->ThenKey(13);
    harness->ThenKey('/').ThenKey(27);
    OpFireFilterScreen(static_cast<int16_t>(hq_));
    ExpectRanToItsEnd();
    EXPECT_EQ(ByValue(gOpFireFilter[hq_].AFVArmourMin), c.minAfter);
    EXPECT_EQ(ByValue(gOpFireFilter[hq_].AFVArmourMax), c.maxAfter);
  }
}

TEST_F(OpFireFilterScreenTest, TheRadiusPromptKeepsOrClearsTheOverwatchHex) {
  // The radius ceiling is the longer side of the map.
  const int kMapSide = gMaxX > gMaxY ? gMaxX : gMaxY;
  struct Case {
    const char* what;
    const char* answer;
    int x, y, radius;
    const char* heading;
  };
  // -1 clears the hex to (0, 0) and drops "(ACTIVE)" from the heading. 0 keeps the hex with no
  // radius, and 30000 is held to kMapSide.
  const Case cases[] = {
      {"-1 clears the hex", "-1", 0, 0, 0, "OVERWATCH HEX"},
      {"0 keeps the hex alone", "0", 24, 18, 0, "OVERWATCH HEX (ACTIVE)"},
      {"a radius within the map", "40", 24, 18, 40, "OVERWATCH HEX (ACTIVE)"},
      {"held to the map's size", "30000", 24, 18, kMapSide, "OVERWATCH HEX (ACTIVE)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared so that LastPrinted finds only this case's heading.
    harness->ClearPrinted();
    ResetAllOpFireFilters();
    gOpFireFilter[hq_].overwatchX = 24;
    gOpFireFilter[hq_].overwatchY = 18;
    gOpFireFilter[hq_].overwatchRadius = 3;
    Answer('r', c.answer);
    harness->ThenKey('/').ThenKey(27);
    OpFireFilterScreen(static_cast<int16_t>(hq_));
    ExpectRanToItsEnd();
    EXPECT_EQ(ByValue(gOpFireFilter[hq_].overwatchX), c.x);
    EXPECT_EQ(ByValue(gOpFireFilter[hq_].overwatchY), c.y);
    EXPECT_EQ(ByValue(gOpFireFilter[hq_].overwatchRadius), c.radius);
    EXPECT_EQ(LastPrinted("OVERWATCH"), c.heading);
  }
}

// After 'n' the working copy is loaded from second_'s own record. '/' then writes that record
// back, switching second_ on with its range 3, while hq_'s unapplied 12 is lost.
TEST_F(OpFireFilterScreenTest, SteppingToAnotherUnitDropsWhatWasNotWritten) {
  gOpFireFilter[second_].AFVEngagementRange = 3;
  Answer('c', "12");
  harness->ThenKey('n').ThenKey('/').ThenKey(27);
  OpFireFilterScreen(static_cast<int16_t>(hq_));
  ExpectRanToItsEnd();
  EXPECT_EQ(ByValue(gOpFireFilter[hq_].AFVEngagementRange), 0) << "the edit was dropped";
  EXPECT_EQ(ByValue(gOpFireFilter[hq_].on), 0);
  EXPECT_EQ(ByValue(gOpFireFilter[second_].AFVEngagementRange), 3) << "the next unit's own record";
  EXPECT_EQ(ByValue(gOpFireFilter[second_].on), 1);
}

TEST_F(OpFireFilterScreenTest, TheStepKeysChooseTheUnitTheScreenEndsOn) {
  struct Case {
    const char* what;
    const char* keys;
    int* expected;
  };
  // The order runs hq_, second_, third_ in formation 0, then other_ in formation 1. So 'p' from
  // the first unit wraps to other_, and a second 'g' wraps back to hq_.
  const Case cases[] = {
      {"next", "n", &second_},
      {"next twice", "nn", &third_},
      {"previous wraps to the last unit", "p", &other_},
      {"next formation", "g", &other_},
      {"next formation wraps", "gg", &hq_},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // No '/' is pressed, so only the unit the screen ends on is checked.
    harness->ThenType(c.keys).ThenKey(27);
    OpFireFilterScreen(static_cast<int16_t>(hq_));
    ExpectRanToItsEnd();
    EXPECT_EQ(gCursorX, ByValue(gLoc[*c.expected].x));
    EXPECT_EQ(gCursorY, ByValue(gLoc[*c.expected].y));
    EXPECT_EQ(gSelectedFormation, ByValue(gUnit[*c.expected].formation));
  }
}

// 'm' copies hq_'s filter to side 0's units of formation 0 and switches them on. The side-1 tank
// in formation 0 and the unused record 500 stay off.
TEST_F(OpFireFilterScreenTest, ThePlatoonCommandCopiesToTheUnitsOfItsFormationAndSide) {
  const int enemy = Unit(1, maptest::kTankClass, 40, 40, 0, 3);  // formation 0 of the other side
  gOpFireFilter[hq_].AFVEngagementRange = 8;
  harness->ThenKey('m').ThenKey(27);
  OpFireFilterScreen(static_cast<int16_t>(hq_));
  ExpectRanToItsEnd();
  for (int u : {hq_, second_, third_}) {
    SCOPED_TRACE(u);
    EXPECT_EQ(ByValue(gOpFireFilter[u].on), 1);
    EXPECT_EQ(ByValue(gOpFireFilter[u].AFVEngagementRange), 8);
  }
  for (int u : {other_, enemy, 500}) {
    SCOPED_TRACE(u);
    EXPECT_EQ(ByValue(gOpFireFilter[u].on), 0) << "another formation, the other side, a free record";
  }
  // Three units count, the head included, and formation 0 is shown as A.
  EXPECT_TRUE(harness->PrintedContains("3 Units Changed in formation A"));
}

// Board puts second_ inside the truck of formation 1. 'f' turns the screen to the carrier while
// keeping second_'s working copy, so '/' writes range 6 to the truck and leaves the passenger off.
TEST_F(OpFireFilterScreenTest, FindOnACarriedUnitTurnsToTheCarrierKeepingTheWorkingCopy) {
  const int truck = Unit(0, kTruck, 30, 30, 1, 1);
  Board(truck, second_);
  gOpFireFilter[second_].AFVEngagementRange = 6;
  harness->ThenKey('f').ThenKey('/').ThenKey(27);
  OpFireFilterScreen(static_cast<int16_t>(second_));
  ExpectRanToItsEnd();
  EXPECT_EQ(ByValue(gOpFireFilter[truck].on), 1);
  EXPECT_EQ(ByValue(gOpFireFilter[truck].AFVEngagementRange), 6) << "the passenger's copy, applied to the carrier";
  EXPECT_EQ(ByValue(gOpFireFilter[second_].on), 0);
  EXPECT_EQ(gCursorX, 30) << "the screen ends on the carrier";
}

// The carried links are set by hand, without Board, so second_ stays on the map. 'f' goes one step
// only, to the track at x 28.
TEST_F(OpFireFilterScreenTest, FindAndNextFormationTurnToTheUnitsOwnCarrier) {
  // The second tank rides in a track that rides in a truck.
  const int truck = Unit(0, kTruck, 30, 30, 1, 1);
  const int track = Unit(0, kTruck, 28, 28, 1, 2);
  gUnit[second_].carriedBy = static_cast<int16_t>(track);
  gUnit[track].carriedBy = static_cast<int16_t>(truck);
  harness->ThenKey('f').ThenKey(27);
  OpFireFilterScreen(static_cast<int16_t>(second_));
  ExpectRanToItsEnd();
  EXPECT_EQ(gCursorX, 28) << "the screen ends on the track, not the truck";
}

TEST_F(OpFireFilterScreenTest, StandardFiltersAreSavedToTheFileAndLoadedIntoTheWorkingCopy) {
  OpFireFilter& source = gOpFireFilter[hq_];
  source.AFVArmourMin = 20;
  source.AFVArmourMax = 120;
  source.InfEngagementRange = 4;
  source.AAAHold = 1;
  // Filter 1 is saved by '5' and filter 2 by button 27; both go to "game data/opfire.INI" under
  // the fixture's temporary game folder.
  harness->ThenKey('5').ThenClickButton(27).ThenKey(27);  // filters 1 (by key) and 2 (by mouse)
  OpFireFilterScreen(static_cast<int16_t>(hq_));
  ExpectRanToItsEnd();
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "game data" / "opfire.INI"));

  for (int n : {1, 2}) {
    SCOPED_TRACE(n);
    ResetOpFireFilter(second_);
    // An overwatch hex is set first, to show that loading a standard filter clears it.
    gOpFireFilter[second_].overwatchX = 5;
    gOpFireFilter[second_].overwatchY = 5;
    // '0' + n is the key '1' or '2', which loads that standard filter into the working copy.
    harness->ThenKey('0' + n).ThenKey('/').ThenKey(27);
    OpFireFilterScreen(static_cast<int16_t>(second_));
    ExpectRanToItsEnd();
    const OpFireFilter& f = gOpFireFilter[second_];
    EXPECT_EQ(ByValue(f.on), 1);
    EXPECT_EQ(ByValue(f.AFVArmourMin), 20);
    EXPECT_EQ(ByValue(f.AFVArmourMax), 120);
    EXPECT_EQ(ByValue(f.InfEngagementRange), 4);
    EXPECT_EQ(ByValue(f.AAAHold), 1);
    EXPECT_LT(ByValue(f.overwatchX), 1) << "a loaded filter has no overwatch hex";
  }
}

TEST_F(OpFireFilterScreenTest, OnlyClearApplyAndThePlatoonCommandWrite) {
  gOpFireFilter[hq_].on = 1;
  gOpFireFilter[hq_].AFVEngagementRange = 4;
  // The first run edits the range and leaves the AAA prompt with 'q', then Escapes, and writes
  // nothing. The second run presses CLEAR ('.'), which writes the edited copy with the filter off.
  Answer('c', "12");
  harness->ThenKey(';');
  Pause();
  harness->ThenKey('q').ThenKey(27);  // any other key leaves the hold as it was
  OpFireFilterScreen(static_cast<int16_t>(hq_));
  ExpectRanToItsEnd();
  EXPECT_EQ(ByValue(gOpFireFilter[hq_].AFVEngagementRange), 4) << "Escape writes nothing";

  Answer('c', "12");
  harness->ThenKey('.').ThenKey(27);
  OpFireFilterScreen(static_cast<int16_t>(hq_));
  ExpectRanToItsEnd();
  EXPECT_EQ(ByValue(gOpFireFilter[hq_].on), 0) << "CLEAR switches the filter off";
  EXPECT_EQ(ByValue(gOpFireFilter[hq_].AFVEngagementRange), 12) << "and writes the working copy";
  EXPECT_EQ(ByValue(gOpFireFilter[hq_].AAAHold), 0);
}

TEST_F(OpFireFilterScreenTest, TheMapIsShownFromTheFirstPicture) {
  // The overwatch hex is chosen on the map: the first picture already holds
  // it, at both sizes (drawing it again changes no pixel of the map pane),
  // the interface background of the smaller screen underneath it.
  const void* keptBackground = gActionMenuShape;
  void* background = LoadGraphicsFile("actmenu.shp");
  ASSERT_NE(background, nullptr);
  gActionMenuShape = background;
  for (int width : {640, 1024}) {
    SCOPED_TRACE(width);
    if (width == 1024) LargeScreen();
    // It starts at -1, so the check fails if the comparison step never runs.
    int changed = -1;
    // Twelve idle steps pass before the map is compared.
    for (int i = 0; i < 12; ++i) harness->ThenCall([] {});
    harness->ThenCall([&] {
      const int x0 = gPaneRect[0][0], y0 = gPaneRect[0][1], x1 = gPaneRect[0][2], y1 = gPaneRect[0][3];
      std::vector<int> before;
      for (int y = y0; y < y1; y += 7)
        for (int x = x0; x < x1; x += 7) before.push_back(harness->PixelAt(x, y));
      // The map pane is sampled every 7 pixels before and after a redraw for the current side.
      // Each sample that differs adds to changed, which must stay 0.
      RedrawMap(0, gCurrentSide);
      changed = 0;
      size_t i = 0;
      for (int y = y0; y < y1; y += 7)
        for (int x = x0; x < x1; x += 7) changed += harness->PixelAt(x, y) != before[i++];
    });
    harness->ThenKey(27);
    const std::string name = "opfire_filter_opening_" + std::to_string(width) + "x" +
                             std::to_string(width == 640 ? 480 : 768) + ".png";
    LastStepPicture picture(harness.get(), name);
    OpFireFilterScreen(static_cast<int16_t>(hq_));
    ExpectRanToItsEnd();
    EXPECT_EQ(changed, 0);
    EXPECT_FALSE(picture.Saved().empty());
  }
  // The interface background is restored and the loaded shape freed only after both sizes have
  // run.
  gActionMenuShape = keptBackground;
  PoolFree(background);
}

TEST_F(OpFireFilterScreenTest, LeavingPutsThePanesAndTheHoverBack) {
  const int16_t map[4] = {gPaneRect[0][0], gPaneRect[0][1], gPaneRect[0][2], gPaneRect[0][3]};
  const int16_t panel[4] = {gPaneRect[1][0], gPaneRect[1][1], gPaneRect[1][2], gPaneRect[1][3]};
  harness->ThenKey('n').ThenKey(27);
  OpFireFilterScreen(static_cast<int16_t>(hq_));
  ExpectRanToItsEnd();
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(gPaneRect[0][k], map[k]);
    EXPECT_EQ(gPaneRect[1][k], panel[k]);
  }
  EXPECT_EQ(gTargetingCursor, 0);
  // 'n' moved the screen to second_, which stands at x 21.
  EXPECT_EQ(gCursorX, 21) << "the cursor on the unit shown last";
  // Both out-of-range unit numbers return true without showing anything.
  EXPECT_EQ(OpFireFilterScreen(-1), true) << "no unit: nothing to show";
  EXPECT_EQ(OpFireFilterScreen(999), true);

  // The same screen on a larger display.
  LargeScreen();
  ASSERT_EQ(gScreenWidth, 1024);
  // An overwatch hex with radius 1 is set, so the larger picture shows one.
  gOpFireFilter[hq_].overwatchX = 24;
  gOpFireFilter[hq_].overwatchY = 18;
  gOpFireFilter[hq_].overwatchRadius = 1;
  Pause();
  harness->ThenMoveToButton(31).ThenKey('}').ThenKey(27);
  LastStepPicture picture(harness.get(), "opfire_filter_1024x768.png");
  OpFireFilterScreen(static_cast<int16_t>(hq_));
  ExpectRanToItsEnd();
  EXPECT_FALSE(picture.Saved().empty());
}

}  // namespace
}  // namespace menutest
