// The map edit screen on its own: its two pages by season, the house mode,
// the height and fill-range prompts, lines between two hexes, fills, the
// questions, saving a map, and pictures at both screen sizes.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "formats/winpath.h"
#include "mapgen/generator_vars.h"
#include "runtime/shell_state.h"
#include "screens/map_edit_screen.h"
#include "screens/slot_screens.h"
#include "tests/scenario_editor/editor_fixture.h"
#include "tests/support/icon_buttons.h"
#include "tests/support/outside_save.h"
#include "tests/support/test_env.h"
#include "ui/panes.h"
#include "world/map_data.h"
#include "world/preferences.h"

namespace editortest {
namespace {

class MapEditTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    gEditorMode = 1;
    gScenario.season = 1;
    gScenario.month = 6;
    gScenario.groundType = 2;
    gMaxX = flowtest::kMapWidth;
    gMaxY = flowtest::kMapHeight;
    ClearMapTerrain();
  }

  // Runs the screen with the plan made so far, ending it with Quit and y.
  void RunScreen() {
    Click(kQuitEdit);
    Answer("Really exit", 'y');
    RunPlan();
    MapEditScreen();
    EXPECT_TRUE(Screen().Errors().empty());
    EXPECT_FALSE(gaveUp_);
  }

  bool Shown(int16_t id) const { return ButtonShown(id); }
};

TEST_F(MapEditTest, ThePagesHoldTheirSeasonsButtonsAndTheHouseButtonSwitchesItsMode) {
  struct Case {
    const char* what;
    uint8_t season, month;
    int16_t page0, page1;  // a button each page shows in the same place
    int16_t notShown;
  };
  const Case cases[] = {
      {"summer rough, then grey rough", 1, 6, 70, 69, 72},
      {"winter rough and frozen water in January", 2, 1, 72, 69, 12},
      {"desert rough and red sand", 0, 6, 71, 68, 70},
      {"winter swamp in December", 2, 12, 65, 82, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bool first = false, second = false, absent = true, back = false;
    gScenario.season = c.season;
    gScenario.month = c.month;
    plan_.clear();
    gaveUp_ = false;
    Wait(kNextPage);
    Do([&] {
      first = Shown(c.page0);
      absent = !Shown(c.notShown);
    });
    Click(kNextPage);
    Wait(kNextPage);
    Until([&] { return second = Shown(c.page1); });
    Click(kNextPage);
    Until([&] { return back = Shown(c.page0); });
    RunScreen();
    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
    EXPECT_TRUE(absent);
    EXPECT_TRUE(back) << "the page switches back";
  }
  // The wooden house button switches between single and multi-hex houses.
  gScenario.season = 1;
  gScenario.month = 6;
  plan_.clear();
  Screen().ClearPrinted();
  int16_t modes[2] = {0, 0};
  Click(kWoodenHouse);
  Until([&] {
    modes[0] = gHousePlacementMode;
    return modes[0] == 2 && Screen().PrintedContains("multiple hex") && Screen().PrintedContains("Wooden House");
  });
  Click(kWoodenHouse);
  Until([&] {
    modes[1] = gHousePlacementMode;
    return modes[1] == 1 && Screen().PrintedContains("single hex");
  });
  RunScreen();
  EXPECT_EQ(modes[0], 2);
  EXPECT_EQ(modes[1], 1);
}

// Both pages of the palette, in each season and with palm trees, show a
// picture on every button.
TEST_F(MapEditTest, EveryPaletteButtonShowsItsPicture) {
  struct Case {
    const char* what;
    uint8_t season, month, groundType;
  } const cases[] = {
      {"summer", 1, 6, 2}, {"dry summer", 1, 2, 1}, {"summer with palm trees", 1, 6, 3},
      {"desert", 0, 6, 2}, {"winter January", 2, 1, 2}, {"winter April", 2, 4, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gScenario.season = c.season;
    gScenario.month = c.month;
    gScenario.groundType = c.groundType;
    plan_.clear();
    gaveUp_ = false;
    screentest::BlankIconWatch icons;
    Wait(kNextPage);
    Click(kNextPage);
    Wait(kNextPage);
    Click(kNextPage);
    Wait(kNextPage);
    RunScreen();
    EXPECT_GT(icons.FramesWithIcons(), 0);
    EXPECT_TRUE(icons.Blank().empty()) << ::testing::PrintToString(icons.Blank());
  }
}

// Escape at the height prompt used to store -9999 as the hex's height.
TEST_F(MapEditTest, EscapeAndHeightsOutOfRangeKeepTheHexHeight) {
  gBlock[10][10].height = 20;
  int16_t heights[4] = {0, 0, 0, 0};
  Do([] {
    gCursorX = 10;
    gCursorY = 10;
  });
  Press('*');
  Type("40");
  Do([&] { heights[0] = gBlock[10][10].height; });
  Press('*');
  Press(27);
  Wait(kNextPage);
  Do([&] { heights[1] = gBlock[10][10].height; });
  Press('*');
  Type("500");
  Do([&] { heights[2] = gBlock[10][10].height; });
  Press('*');
  Type("-3");
  Do([&] { heights[3] = gBlock[10][10].height; });
  RunScreen();
  EXPECT_EQ(heights[0], 40);
  EXPECT_EQ(heights[1], 40) << "Escape keeps the height";
  EXPECT_EQ(heights[2], 40) << "no hex stands 500 high";
  EXPECT_EQ(heights[3], -3) << "deep water is a height";
}

TEST_F(MapEditTest, LinesRunBetweenTwoHexesAndAFillWithALineToolDoesNothing) {
  int before = -1, after = -1;
  Click(kPavedRoad);
  EnterAt(3, 8);
  Do([&] { before = gBlock[3][8].mark; });
  EnterAt(12, 8);
  Click(kStream);
  Do([] {
    gCursorX = 20;
    gCursorY = 14;
  });
  Click(kFill);
  Wait(kFill);
  Do([&] { after = CountFlag(HEX_STREAM); });
  RunScreen();
  EXPECT_EQ(before, 1) << "the start hex is marked";
  EXPECT_EQ(gBlock[3][8].mark, 0) << "marks are cleared when the line is laid";
  for (int x = 4; x <= 11; ++x) {
    EXPECT_NE(gBlock[x][8].flags & HEX_PAVED_ROAD, 0u) << "column " << x;
  }
  EXPECT_EQ(after, 0) << "Fill Area does nothing with the stream tool";
}

// The special building placed, by a click or by Fill Area, is the kind the
// message bar names; each press names the next kind.
TEST_F(MapEditTest, ASpecialBuildingIsTheKindTheMessageBarNames) {
  int named[3] = {-1, -1, -1}, placed[3] = {-2, -2, -2};
  for (int i = 0; i < 3; ++i) {
    PressSpecialBuilding(&named[i]);
    Do([] { gLastHouseType = -1; });
    if (i < 2) {
      EnterAt(6 + 8 * i, 8);
    } else {
      // Fill Area around the cursor with the special building.
      Do([] {
        gCursorX = 14;
        gCursorY = 14;
      });
      Click(kFill);
      Wait(kFill);
    }
    Do([&placed, i] { placed[i] = SpecialKindOfLastBuilding(); });
  }
  RunScreen();
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_GE(named[i], 0);
    EXPECT_EQ(placed[i], named[i]);
  }
  EXPECT_EQ(named[1], (named[0] + 1) % 4);
  EXPECT_EQ(named[2], (named[1] + 1) % 4);
}

TEST_F(MapEditTest, QuestionsTakeOneKeyAndTheMapIsSavedToASlot) {
  bool afterNo = false;
  gWideRiver = 1;
  gBeach = 0;
  gScenario.mission[0] = 1;
  gScenario.mission[1] = 1;
  std::snprintf(gMapText[3], kMapTextLength, "%s", "Hill 203");
  gBlock[5][5].label = 3;
  uint8_t beach = 9, river = 9, mission0 = 9, mission1 = 9;
  // Quit, then n: the screen stays.
  Do([this] { Screen().ClearPrinted(); });
  Click(kQuitEdit);
  Answer("Really exit", 'n');
  Wait(kNextPage);
  Do([&] { afterNo = true; });
  // $ makes the river map a beach map; side 1 is chosen to assault.
  Press('$');
  Answer("change to a BEACH LANDING map", 'y');
  Answer("Please choose a side to assault", '1');
  Until([] { return gScenario.mission[1] == 0; });
  Do([&] {
    beach = gBeach;
    river = gWideRiver;
    mission0 = gScenario.mission[0];
    mission1 = gScenario.mission[1];
  });
  // # with y clears every label.
  Press('#');
  Answer("Clear all map text strings? Y/N", 'y');
  Click(kSaveMap);
  WaitForCaption("-- Empty --");
  Click(kFirstSaveSlot);
  Type("Test map");
  Wait(kNextPage);
  RunScreen();
  EXPECT_TRUE(afterNo);
  EXPECT_EQ(beach, 1);
  EXPECT_EQ(river, 0) << "the beach replaces the river";
  EXPECT_EQ(mission1, 0) << "side 1 assaults";
  EXPECT_EQ(mission0, 3) << "side 0 defends";
  EXPECT_EQ(gMapText[3][0], 0);
  EXPECT_EQ(gBlock[5][5].label, 0);
  char path[kSavePathSize];
  EXPECT_TRUE(ResolvedFileExists(SavePath(path, SAVE_MAP, 0, 0)));
  gBeach = 0;
}

// The map edit screen's save list, as the game's map editor, generator and
// deploy screens call it: a map another program saved over the one this
// screen saved, or into a slot the list showed empty, is written over only
// when the author says so in the box that names it.
TEST_F(MapEditTest, AMapAnotherProgramSavedSinceIsNotWrittenOverUnasked) {
  constexpr char kChanged[] = "SAVED BY ANOTHER PROGRAM";
  char path[kSavePathSize];
  const std::string saved = SavePath(path, SAVE_MAP, 0, 0);
  const std::string empty = SavePath(path, SAVE_MAP, 1, 0);
  std::string theirs, afterNo, afterYes;
  bool namedSaved = false, namedEmpty = false, emptyKept = false;
  Click(kSaveMap);
  WaitForCaption("-- Empty --");
  Click(kFirstSaveSlot);
  Type("Ford");
  Wait(kNextPage).Do([&] { theirs = testenv::ChangeOneByteAsAnotherProgram(saved, 100); });
  Click(kSaveMap);
  WaitForCaption("Ford");
  Do([this] { Screen().ClearPrinted(); });
  Click(kFirstSaveSlot);
  Type("");
  Until([&] { return Screen().PrintedContains(kChanged); }).Do([&] {
    namedSaved = Screen().PrintedContains("Map slot 0 (\"Ford\")");
  });
  Press('n');
  Click(kEscapeId);
  Wait(kNextPage).Do([&] { afterNo = testenv::FileContents(saved); });
  // The row drawn empty; another program then saves a map there.
  Click(kSaveMap);
  WaitForCaption("-- Empty --");
  Do([&] {
    std::ofstream(empty, std::ios::binary) << "their map";
    std::ofstream(SlotFiles(SAVE_MAP, 1)[1], std::ios::binary) << std::string("Their map").append(191, '\0');
    Screen().ClearPrinted();
  });
  Click(kFirstSaveSlot + 1);
  Type("Mine");
  Until([&] { return Screen().PrintedContains(kChanged); }).Do([&] {
    namedEmpty = Screen().PrintedContains("Map slot 1 (\"Their map\")");
  });
  Press('n');
  Click(kEscapeId);
  Wait(kNextPage).Do([&] { emptyKept = testenv::FileContents(empty) == "their map"; });
  // Yes writes the map in hand.
  Click(kSaveMap);
  WaitForCaption("Ford");
  Click(kFirstSaveSlot);
  Type("");
  Answer(kChanged, 'y');
  Wait(kNextPage).Do([&] { afterYes = testenv::FileContents(saved); });
  RunScreen();
  EXPECT_TRUE(namedSaved);
  EXPECT_TRUE(afterNo == theirs) << "no keeps the other program's map";
  EXPECT_TRUE(namedEmpty);
  EXPECT_TRUE(emptyKept) << "the map saved where the list showed none is kept";
  EXPECT_FALSE(afterYes == theirs) << "yes writes the map in hand";
}

TEST_F(MapEditTest, PicturesAtBothScreenSizes) {
  Wait(kNextPage);
  Picture("map_edit_page0_640x480.png");
  Click(kNextPage);
  Wait(kNextPage);
  Picture("map_edit_page1_640x480.png");
  RunScreen();
  gRequestedWidth = 1024;
  gRequestedHeight = 768;
  LayoutScreenPanes(0);
  CreateScreenPanes();
  ASSERT_EQ(gScreenWidth, 1024);
  plan_.clear();
  Wait(kNextPage);
  Picture("map_edit_page0_1024x768.png");
  RunScreen();
  gRequestedWidth = 640;
  gRequestedHeight = 480;
  LayoutScreenPanes(0);
  CreateScreenPanes();
}

}  // namespace
}  // namespace editortest
