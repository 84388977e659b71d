// The edit screen's commands that open another screen: Help, Map Gen, Map
// Loc with 500 and Load Map, each pressed on the screen and left again;
// and the map passes' switches following the editor's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "mapgen/generator_vars.h"
#include "mapgen/locations.h"
#include "platform/sal.h"
#include "platform/vfx.h"
#include "ui/toolkit.h"
#include "save/save_container.h"
#include "screens/map_generator_screen.h"
#include "screens/slot_screens.h"
#include "ui/map_draw.h"
#include "tests/mapwright_flow/flow_fixture.h"
#include "tests/support/test_env.h"

namespace mwflowtest {
namespace {

constexpr int16_t kHelpExit = 999;
constexpr int16_t kFirstMapSlot = 2;

class CommandColumnTest : public MapwrightFlowTest {};

TEST_F(CommandColumnTest, HelpOpensTheHelpScreenAndItsExitComesBack) {
  bool helpShown = false, editShownInHelp = true, back = false;
  WaitFor(kNextPage);
  Click(kHelp);
  WaitForCaption("EXIT");
  Do([&] {
    helpShown = CaptionShown("EXIT");
    editShownInHelp = ButtonShown(kNextPage);
  });
  Click(kHelpExit);
  WaitFor(kNextPage);
  Do([&] { back = ButtonShown(kHelp); });
  RunScreen();
  EXPECT_TRUE(helpShown);
  EXPECT_FALSE(editShownInHelp) << "the help screen stands alone";
  EXPECT_TRUE(back) << "the command column is back";
}

// Help is the map editor's own page: its commands and keys, not the
// scenario editor's text, and Escape closes it as EXIT does. A help screen
// that stays open is left by its EXIT so that the test ends either way.
TEST_F(CommandColumnTest, HelpShowsTheMapEditorsOwnPageAndEscapeClosesIt) {
  bool ownPage = false, otherTopics = true, closedByEscape = false;
  int frames = 0;
  WaitFor(kNextPage);
  Do([this] { Screen().ClearPrinted(); });
  Click(kHelp);
  WaitForCaption("EXIT");
  Do([&] {
    ownPage = Screen().PrintedContains("MAPWRIGHT HELP") && Screen().PrintedContains("QuickSave") &&
              Screen().PrintedContains("Escape to close");
    otherTopics = CaptionShown("EDITOR HELP") || CaptionShown("MAIN HELP");
  });
  Press(27);
  Until([&] {
    closedByEscape = ButtonShown(kNextPage);
    return closedByEscape || ++frames > 200;
  });
  Until([&] {
    if (ButtonShown(kHelpExit) && !gClickPending) Screen().ClickButton(kHelpExit);
    return ButtonShown(kNextPage);
  });
  RunScreen();
  EXPECT_TRUE(ownPage) << "the page names the map editor and its commands, all on one page";
  EXPECT_FALSE(otherTopics) << "the game's help topics are not the map editor's";
  EXPECT_TRUE(closedByEscape);
}

// Map Gen puts back the presets the screen took at entry and keeps what the
// generator leaves for the next visit; Map Loc's answer 500 opens the same
// screen with the same presets. The generator is left by its Quit button
// and by its key.
TEST_F(CommandColumnTest, MapGenAndMapLocation500OpenTheGeneratorWithTheKeptPresets) {
  gLastArid = 1;
  gLastRiverFrozen = 1;
  gLastUniformGrass = 1;
  gArid = 0;
  gRiverFrozen = 0;
  gUniformGrass = 0;
  const int16_t location = gScenario.locationId;
  int aridInside = -1, frozenInside = -1, grassInside = -1, frozenSecondVisit = -1, grassViaLocation = -1;
  WaitFor(kNextPage);
  Click(kMapGen);
  WaitFor(kGenQuit);
  Do([&] {
    aridInside = gArid;
    frozenInside = gRiverFrozen;
    grassInside = gUniformGrass;
    gRiverFrozen = 0;  // as if switched off on the generator screen
  });
  Click(kGenQuit);
  WaitFor(kNextPage);
  Do([] { gRiverFrozen = 1; });
  Click(kMapGen);
  WaitFor(kGenQuit);
  Do([&] {
    frozenSecondVisit = gRiverFrozen;
    gUniformGrass = 0;
  });
  Press('q');
  WaitFor(kNextPage);
  Do([] { gUniformGrass = 1; });
  Click(kMapLocation);
  Type("500");
  WaitFor(kGenQuit);
  Do([&] { grassViaLocation = gUniformGrass; });
  Press('q');
  RunScreen();
  EXPECT_EQ(aridInside, 1);
  EXPECT_EQ(frozenInside, 1);
  EXPECT_EQ(grassInside, 1);
  EXPECT_EQ(frozenSecondVisit, 0) << "the screen keeps what the generator left";
  EXPECT_EQ(grassViaLocation, 0) << "and so does Map Loc's way in";
  EXPECT_EQ(gScenario.locationId, location) << "500 chooses no location";
}

// After the streams became a wide river, Map Loc builds a map with a wide
// river and asks how wide: the question stands inside the pane it is
// printed in, where the user looks, and the digit answers it.
TEST_F(CommandColumnTest, MapLocationAsksTheRiverWidthWhereItCanBeSeen) {
  gMaxX = 60;
  gMaxY = 40;
  ClearMapTerrain();
  gWideRiver = 1;
  gPresetRiverWidth = -1;
  gRandomRiver = 0;
  const std::string question = "How wide should the river be?";
  int pane = -1, y = -1, height = 0;
  bool asked = false;
  WaitFor(kNextPage);
  Click(kMapLocation);
  Type("5");
  Until([&] { return asked = Screen().PrintedContains(question); });
  Do([&] {
    for (const screentest::PrintedText& t : Screen().Printed())
      if (t.text.find(question) != std::string::npos) {
        pane = t.pane;
        y = t.y;
      }
    if (pane >= 0) height = gPaneRect[pane][3] - gPaneRect[pane][1];
  });
  Press('3');
  WaitFor(kNextPage);
  RunScreen();
  gWideRiver = 0;
  ASSERT_TRUE(asked);
  ASSERT_GE(pane, 0);
  EXPECT_GE(y, 0);
  EXPECT_LE(y + screentest::ScreenHarness::kLineHeight, height) << "the question is printed below its pane";
}

// Pixels of the right panel between the last button and the mini-map that
// are not the panel's black: what another screen left there.
int LeftOverPixels() {
  int bottom = 0;
  for (Menu* m = gActiveMenus; m; m = m->next)
    if (m->pane == 1)
      for (const Button* b = m->first; b; b = b->next) bottom = std::max<int>(bottom, b->y1);
  const int top = gMiniMapRect[1] - gPaneRect[1][1];
  const int width = gPaneRect[1][2] - gPaneRect[1][0];
  int left = 0;
  for (int y = bottom + 2; y < top - 2; ++y)
    for (int x = 0; x < width; ++x)
      if (VfxReadPixel(gPane[1], x, y) != 0) ++left;
  return left;
}

// The save and load screens cover the whole screen: back on MAP EDIT the
// right panel is black again below the buttons, not the list's background.
TEST_F(CommandColumnTest, TheRightPanelIsWipedAfterTheSaveAndLoadScreens) {
  int atEntry = -1, afterSave = -1, afterLoad = -1;
  WaitFor(kNextPage);
  Do([&] { atEntry = LeftOverPixels(); });
  Click(kSaveMap);
  WaitForCaption("-- Empty --");
  Click(kEscapeId);
  WaitFor(kNextPage);
  Do([&] { afterSave = LeftOverPixels(); });
  Click(kLoadMap);
  WaitForCaption("-- Empty --");
  Click(kEscapeId);
  WaitFor(kNextPage);
  Do([&] { afterLoad = LeftOverPixels(); });
  RunScreen();
  EXPECT_EQ(atEntry, 0);
  EXPECT_EQ(afterSave, 0);
  EXPECT_EQ(afterLoad, 0);
}

// The message bar's pixels, row by row.
std::vector<uint8_t> MessageBarPixels() {
  std::vector<uint8_t> pixels;
  const int width = gPaneRect[3][2] - gPaneRect[3][0], height = gPaneRect[3][3] - gPaneRect[3][1];
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixels.push_back(static_cast<uint8_t>(VfxReadPixel(gPane[3], x, y)));
  return pixels;
}

// Back from the map generator (and the save list it opens) the message bar
// is drawn as at entry, not on the list's background.
TEST_F(CommandColumnTest, TheMessageBarIsAsAtEntryAfterTheMapGenerator) {
  std::vector<uint8_t> atEntry, afterGenerator, afterSaveList;
  WaitFor(kNextPage);
  WaitFor(kNextPage);
  Do([&] { atEntry = MessageBarPixels(); });
  Click(kMapGen);
  WaitFor(kGenQuit);
  Click(kGenQuit);
  WaitFor(kNextPage);
  WaitFor(kNextPage);
  Do([&] { afterGenerator = MessageBarPixels(); });
  Click(kMapGen);
  WaitFor(kGenSave);
  Click(kGenSave);
  WaitForCaption("-- Empty --");
  Click(kEscapeId);
  WaitFor(kGenQuit);
  Click(kGenQuit);
  WaitFor(kNextPage);
  WaitFor(kNextPage);
  Do([&] { afterSaveList = MessageBarPixels(); });
  RunScreen();
  EXPECT_FALSE(atEntry.empty());
  EXPECT_TRUE(atEntry == afterGenerator);
  EXPECT_TRUE(atEntry == afterSaveList);
}

TEST_F(CommandColumnTest, LoadMapReplacesTheMapWithTheOneChosenFromTheMapList) {
  gBlock[5][6].flags = HEX_TREES;
  gBlock[5][6].height = 33;
  std::snprintf(gMapTitle, sizeof gMapTitle, "%s", "Wooded rise");
  ASSERT_TRUE(SaveContainer(SAVE_MAP, 0, 0, kMapChunks));
  WriteMapComment(0);
  ClearMapTerrain();
  NoteMapKept();
  gPresetUrban = 5;
  gShowMapLabels = 0;
  int flagsBefore = -1;
  WaitFor(kNextPage);
  Do([&] { flagsBefore = static_cast<int>(gBlock[5][6].flags & HEX_TREES); });
  Click(kLoadMap);
  WaitForCaption("Wooded rise");
  Click(kFirstMapSlot);
  RunScreen();
  EXPECT_EQ(flagsBefore, 0);
  const uint32_t flags = gBlock[5][6].flags;
  const int16_t height = gBlock[5][6].height;
  EXPECT_NE(flags & HEX_TREES, 0u);
  EXPECT_EQ(height, 33);
  EXPECT_EQ(gPresetUrban, 0);
  EXPECT_EQ(gShowMapLabels, 1);
}

// The map passes read gHousePlacementMode and gJungle: they follow the
// brush mode and the palm trees as soon as a button changes them.
TEST_F(CommandColumnTest, TheMapPassesSwitchesFollowTheBrushModeAndThePalmTrees) {
  struct Seen {
    int brush = -1, placement = -2, palm = -1, jungle = -2;
  } house, palms;
  auto look = [](Seen* s) {
    s->brush = gBrushMode;
    s->placement = gHousePlacementMode;
    s->palm = gPalmTrees ? 1 : 0;
    s->jungle = gJungle;
  };
  WaitFor(kNextPage);
  Click(kWoodenHouse);
  WaitFor(kNextPage);
  Do([&] { look(&house); });
  Click(kPalmTrees);
  WaitFor(kNextPage);
  Do([&] { look(&palms); });
  RunScreen();
  EXPECT_EQ(house.brush, 2);
  EXPECT_EQ(house.placement, house.brush);
  EXPECT_EQ(palms.palm, 1);
  EXPECT_EQ(palms.jungle, palms.palm);
}

// Left alone for five minutes, the screen itself saves the map to slot 999
// with the quick save, title and all.
TEST_F(CommandColumnTest, FiveIdleMinutesQuickSaveTheMapToSlot999) {
  gBlock[4][4].flags = HEX_TREES;
  bool early = true, saved = false;
  WaitFor(kNextPage);
  Do([] { SalAdvanceVirtualClock(kAutoSaveInterval - 5000); });
  WaitFor(kNextPage);
  Do([&] { early = std::filesystem::exists("maps/tqmap999.dat"); });
  Do([] { SalAdvanceVirtualClock(5000); });
  Until([&] { return saved = Screen().PrintedContains("AUTO Saved Map to save slot 999..."); });
  WaitFor(kNextPage);
  RunScreen();
  EXPECT_FALSE(early);
  EXPECT_TRUE(saved);
  EXPECT_EQ(std::string(testenv::FileContents("maps/tqmap999.cmt").c_str()), "AUTO-SAVE MAP 999");
  ClearMapTerrain();
  ASSERT_TRUE(LoadContainer(SAVE_MAP, 999, 0, kMapChunks));
  const uint32_t flags = gBlock[4][4].flags;
  EXPECT_NE(flags & HEX_TREES, 0u);
}

}  // namespace
}  // namespace mwflowtest
