// The map editor's MAP EDIT screen, run headless on a small map: the
// palette by season, month, palm-tree flag and page, the tool buttons and
// their help texts, tools and line tools on the map, the selection column
// and the automatic save.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "mapgen/editor_tools.h"
#include "mapgen/generator_vars.h"
#include "mapwright/edit_commands.h"
#include "mapwright/edit_screen.h"
#include "mapwright/selection.h"
#include "mapwright/undo_ring.h"
#include "platform/sal.h"
#include "tests/scenario_editor/editor_fixture.h"
#include "tests/support/icon_buttons.h"
#include "runtime/data_paths.h"
#include "ui/help_text.h"
#include "ui/map_view.h"
#include "ui/panes.h"
#include "runtime/shell_state.h"
#include "world/map_data.h"

namespace editortest {
namespace {

enum : int16_t {
  kTrees = 13,
  kSecondaryRoad = 14,
  kWoodenHouse = 17,
  kQuit = 26,
  kQuickSave = 346,
  kNextPage = 300,
};

int gAutoSaves = 0;
uint32_t gAutoSaveTimes[8] = {};
bool CountAutoSave(EditScreenState&) {
  if (gAutoSaves < 8) gAutoSaveTimes[gAutoSaves] = SalTickCount();
  ++gAutoSaves;
  return false;
}

const char* HelpFor(int id) {
  for (int i = 0; i < gHelpTextsUsed; ++i)
    if (gHelpTexts[i].id == id) return gHelpTexts[i].text;
  return nullptr;
}

bool InPalette(const std::vector<EditorPaletteButton>& palette, int id) {
  return std::any_of(palette.begin(), palette.end(), [id](const EditorPaletteButton& b) { return b.id == id; });
}

class EditScreenTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    gScenario.season = 1;
    gScenario.month = 6;
    gScenario.groundType = 2;
    gMaxX = flowtest::kMapWidth;
    gMaxY = flowtest::kMapHeight;
    ClearMapTerrain();
    gAutoSaves = 0;
    gEditorAutoSave = CountAutoSave;
    gSelection = EditorSelection{};
  }
  void TearDown() override {
    gEditorAutoSave = AutoSaveMap;
    gSelection = EditorSelection{};
    EditorTest::TearDown();
  }
  // Runs the screen with the plan made so far, ending it with Quit.
  void RunScreen() {
    Click(kQuit);
    RunPlan();
    EditorMapEditScreen();
    EXPECT_TRUE(Screen().Errors().empty());
    EXPECT_FALSE(gaveUp_);
  }
};

TEST(EditorPalette, EachSeasonAndPageOffersItsOwnButtons) {
  struct Case {
    const char* what;
    int season, month;
    bool palm;
    int ground, page;
    std::vector<int> shown, absent;
  } const cases[] = {
      {"summer, page 0", 1, 6, false, 2, 0, {7, 8, 70, 16, 12, 13, 22, 28, 19, 17, 18, 31, 14, 15, 62, 121, 111, 112},
       {77, 69, 71, 72, 308, 309, 80, 21, 63, 302}},
      {"summer, page 1", 1, 6, false, 2, 1, {77, 8, 69, 308, 309, 82, 22, 28, 84, 80, 81, 83, 310, 311, 21, 30, 20,
                                              101, 102, 103, 23, 85, 111, 112},
       {7, 70, 16, 12, 13, 19, 17, 14, 121, 62}},
      {"desert, page 0", 0, 6, false, 2, 0, {7, 71, 67, 57, 58, 76}, {70, 22, 19, 62, 68}},
      {"desert, page 1", 0, 6, false, 2, 1, {77, 69, 68, 57, 84}, {67, 58, 71}},
      {"winter January, palms off", 2, 1, false, 2, 0, {65, 72, 75, 74, 63, 303, 302, 73}, {8, 12, 16, 64, 62}},
      {"winter December, palms off", 2, 12, false, 2, 0, {65, 16, 12, 63}, {74, 75, 8}},
      {"winter April", 2, 4, false, 2, 0, {8, 16, 12, 64, 303}, {65, 63, 74}},
      {"summer with palm trees", 1, 6, true, 3, 0, {66, 304, 121}, {8, 62}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto palette = EditorPalette(c.season, c.month, c.palm, c.ground, c.page, 5);
    for (int id : c.shown) EXPECT_TRUE(InPalette(palette, id)) << "button " << id;
    for (int id : c.absent) EXPECT_FALSE(InPalette(palette, id)) << "button " << id;
    // One button a cell: no two share a place.
    for (size_t i = 0; i < palette.size(); ++i)
      for (size_t k = i + 1; k < palette.size(); ++k) {
        EXPECT_FALSE(palette[i].x == palette[k].x && palette[i].y == palette[k].y)
            << palette[i].id << " and " << palette[k].id;
      }
  }
}

// Every button of the palette, in every season, month, page and with palm
// trees on or off, shows a picture of its own in the sample data's button
// shape: none is a plain grey square.
TEST_F(EditScreenTest, EveryPaletteButtonShowsItsPicture) {
  LoadScreenShape("newbut.shp");
  ASSERT_NE(gScreenShape, nullptr);
  std::set<std::string> blank;
  for (int season = 0; season <= 2; ++season)
    for (int month = 1; month <= 12; ++month)
      for (bool palm : {false, true})
        for (int ground : {1, 2, 3})
          for (int page : {0, 1})
            for (const EditorPaletteButton& b : EditorPalette(season, month, palm, ground, page, 5))
              if (!screentest::FrameShowsPicture(gScreenShape, b.frame))
                blank.insert("button " + std::to_string(b.id) + " frame " + std::to_string(b.frame));
  EXPECT_TRUE(blank.empty()) << ::testing::PrintToString(blank);
}

TEST(EditorPalette, FramesFollowTheSeasonMonthAndPalmTrees) {
  const auto frameOf = [](const std::vector<EditorPaletteButton>& p, int id) {
    for (const auto& b : p)
      if (b.id == id) return static_cast<int>(b.frame);
    return -1;
  };
  // Clear: winter, desert, last year's grass in a dry summer month, green.
  EXPECT_EQ(frameOf(EditorPalette(2, 6, false, 2, 0, 5), 7), 946);
  EXPECT_EQ(frameOf(EditorPalette(0, 6, false, 2, 0, 5), 7), 420);
  EXPECT_EQ(frameOf(EditorPalette(1, 3, false, 2, 0, 5), 7), 996);
  EXPECT_EQ(frameOf(EditorPalette(1, 6, false, 2, 0, 5), 7), 315);
  EXPECT_EQ(frameOf(EditorPalette(1, 3, true, 2, 0, 5), 7), 315);
  EXPECT_EQ(frameOf(EditorPalette(1, 11, false, 2, 0, 5), 19), 1001);
  EXPECT_EQ(frameOf(EditorPalette(1, 11, false, 3, 0, 5), 19), 370);
  EXPECT_EQ(frameOf(EditorPalette(1, 6, true, 3, 0, 5), 13), 655);
  EXPECT_EQ(frameOf(EditorPalette(1, 6, true, 3, 0, 5), 121), 660);
  EXPECT_EQ(frameOf(EditorPalette(1, 6, false, 2, 0, 5), 121), 665);
  for (const auto& b : EditorPalette(1, 6, false, 2, 0, 12)) {
    if (b.id == 37) {
      EXPECT_EQ(b.caption, "12");
    }
  }
}

TEST_F(EditScreenTest, TheWinterPaletteAndItsHelpTextsFollowTheMonth) {
  struct Case {
    const char* what;
    int month;
    std::vector<int16_t> shown, helped, unhelped;
  } const cases[] = {
      {"January", 1, {65, 74, 75}, {65, 74, 75, 63, 73}, {12, 8, 64}},
      // Water and stream are offered in December, but the help is that of
      // thick ice and the frozen stream.
      {"December", 12, {65, 12, 16}, {65, 74, 75, 63}, {12}},
      {"April", 4, {8, 12, 16}, {8, 12, 64}, {65, 74, 63}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    plan_.clear();
    gaveUp_ = false;
    gScenario.season = 2;
    gScenario.month = static_cast<uint8_t>(c.month);
    std::vector<int16_t> missing, noHelp, extraHelp;
    WaitFor(kNextPage);
    Do([&] {
      for (int16_t id : c.shown)
        if (!ButtonShown(id)) missing.push_back(id);
      for (int16_t id : c.helped)
        if (!HelpFor(id)) noHelp.push_back(id);
      for (int16_t id : c.unhelped)
        if (HelpFor(id)) extraHelp.push_back(id);
    });
    RunScreen();
    EXPECT_TRUE(missing.empty()) << "first not shown: " << (missing.empty() ? 0 : missing[0]);
    EXPECT_TRUE(noHelp.empty()) << "first without help: " << (noHelp.empty() ? 0 : noHelp[0]);
    EXPECT_TRUE(extraHelp.empty()) << "first with help: " << (extraHelp.empty() ? 0 : extraHelp[0]);
  }
}

TEST_F(EditScreenTest, ToolsGoOntoTheMapAndTheMessageBarNamesThem) {
  bool named = false, houseMode = false;
  int trees = -1, around = -1;
  Do([this] { Screen().ClearPrinted(); });
  Click(kTrees);
  Until([&] { return named = Screen().PrintedContains("Trees"); });
  EnterAt(10, 10);
  Do([&] { trees = (gBlock[10][10].flags & HEX_TREES) ? 1 : 0; });
  // A right click puts the tool on the hex and its six neighbours.
  Do([this] {
    ClearMapTerrain();
    Screen().RightClick(300, 200);
  });
  Until([&] {
    around = CountFlag(HEX_TREES);
    return around > 0;
  });
  Click(kWoodenHouse);
  Until([&] { return houseMode = Screen().PrintedContains("multiple hex"); });
  RunScreen();
  EXPECT_TRUE(named);
  EXPECT_EQ(trees, 1);
  EXPECT_EQ(around, 7);
  EXPECT_TRUE(houseMode);
  EXPECT_EQ(gBrushMode, 2);
}

// The placer takes the kind from a counter the button has already moved on:
// the building placed used to be the next one round, not the one named.
TEST_F(EditScreenTest, ASpecialBuildingIsTheKindTheMessageBarNames) {
  static const char* const kNames[4] = {"Government Building", "Factory", "Airfield Building", "Misc. Building"};
  int named[2] = {-1, -1}, placed[2] = {-1, -1};
  for (int i = 0; i < 2; ++i) {
    Do([this] { Screen().ClearPrinted(); });
    Click(31);
    Until([&, i] {
      for (int k = 0; k < 4; ++k)
        if (Screen().PrintedContains(kNames[k])) named[i] = k;
      return named[i] >= 0;
    });
    EnterAt(8 + 6 * i, 10);
    Do([&, i] { placed[i] = gSpecialBuildingKind; });
  }
  RunScreen();
  EXPECT_EQ(placed[0], named[0]);
  EXPECT_EQ(placed[1], named[1]);
  EXPECT_EQ(named[1], (named[0] + 1) % 4) << "each press names the next kind";
}

// Fill Area with a special building places the kind the message bar names
// too, as a click does.
TEST_F(EditScreenTest, AFillWithASpecialBuildingPlacesTheKindNamed) {
  constexpr int16_t kFill = 111;
  int named = -1, placed = -2;
  PressSpecialBuilding(&named);
  Do([] {
    gLastHouseType = -1;
    gCursorX = 14;
    gCursorY = 12;
  });
  Click(kFill);
  Until([] { return gLastHouseType >= 0; });
  Do([&] { placed = SpecialKindOfLastBuilding(); });
  RunScreen();
  EXPECT_GE(named, 0);
  EXPECT_EQ(placed, named);
}

TEST_F(EditScreenTest, ARoadRunsFromTheFirstClickToTheSecondAndTheThirdStartsAnother) {
  int startMark = -1, secondMark = -1, roads = -1, thirdMark = -1;
  Click(kSecondaryRoad);
  EnterAt(3, 8);
  Do([&] { startMark = gBlock[3][8].mark; });
  EnterAt(12, 8);
  Do([&] {
    secondMark = gBlock[3][8].mark;
    roads = 0;
    for (int x = 3; x <= 12; ++x)
      if (gBlock[x][8].flags & HEX_ROAD) ++roads;
  });
  EnterAt(6, 15);
  Do([&] { thirdMark = gBlock[6][15].mark; });
  RunScreen();
  EXPECT_EQ(startMark, 1) << "the start hex is marked";
  EXPECT_EQ(secondMark, 0) << "marks go when the line is laid";
  EXPECT_GE(roads, 8);
  EXPECT_EQ(thirdMark, 1) << "the third click starts a new road";
  EXPECT_EQ(gBlock[6][14].flags & HEX_ROAD, 0u);
}

// A line tool clicked on the map's outer ring or beyond starts no line and
// changes nothing, so it leaves no undo step that would undo nothing.
TEST_F(EditScreenTest, ALineToolClickOffThePlayableMapPushesNoUndoSlot) {
  constexpr int16_t kHedgerow = 308, kRailway = 310;
  struct Case {
    const char* what;
    int16_t button;
    bool secondPage;
    int x, y;
  } const cases[] = {
      {"road on the first column", kSecondaryRoad, false, 0, 8},
      {"road on the first row", kSecondaryRoad, false, 8, 0},
      {"hedgerow on the last column", kHedgerow, true, flowtest::kMapWidth - 1, 8},
      {"railway on the last row", kRailway, true, 8, flowtest::kMapHeight - 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    plan_.clear();
    gaveUp_ = false;
    int writeBefore = -1, writeAfter = -1, marks = -1, started = -1;
    if (c.secondPage) Click(kNextPage);
    Click(c.button);
    WaitFor(kNextPage);
    Do([&] { writeBefore = UndoRing.write; });
    EnterAt(c.x, c.y);
    WaitFor(kNextPage);
    Do([&] { writeAfter = UndoRing.write; });
    // The next click on the map is the line's first, not its second.
    EnterAt(5, 5);
    WaitFor(kNextPage);
    Do([&] {
      started = gBlock[5][5].mark;
      marks = 0;
      for (int x = 0; x < flowtest::kMapWidth; ++x)
        for (int y = 0; y < flowtest::kMapHeight; ++y) marks += gBlock[x][y].mark != 0;
    });
    RunScreen();
    EXPECT_EQ(writeAfter, writeBefore);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(marks, 1);
  }
}

TEST_F(EditScreenTest, WhileMarkingThePanelShowsTheSelectionColumn) {
  struct Case {
    const char* what;
    uint8_t complete;
    std::vector<int16_t> shown, absent;
  } const cases[] = {
      {"no corner yet", 0, {2, 3, 339, 340, 341, 344}, {342, 343, 352, 353, kTrees, 333}},
      {"a complete rectangle", 1, {339, 340, 341, 342, 343, 352, 353, 344}, {kTrees, 345}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    plan_.clear();
    gaveUp_ = false;
    std::vector<int16_t> missing, extra;
    // The screen enters with no selection; choosing a tool rebuilds the
    // panel after the selection is set.
    WaitFor(kNextPage);
    Do([&c] {
      gSelection.marking = 1;
      gSelection.complete = c.complete;
    });
    Click(kTrees);
    WaitFor(339);
    Do([&] {
      for (int16_t id : c.shown)
        if (!ButtonShown(id)) missing.push_back(id);
      for (int16_t id : c.absent)
        if (ButtonShown(id)) extra.push_back(id);
      gSelection = EditorSelection{};
    });
    // Escape leaves the screen (Quit is no button of this column).
    Press(27);
    RunPlan();
    EditorMapEditScreen();
    EXPECT_TRUE(missing.empty()) << "first not shown: " << (missing.empty() ? 0 : missing[0]);
    EXPECT_TRUE(extra.empty()) << "first shown: " << (extra.empty() ? 0 : extra[0]);
  }
}

TEST_F(EditScreenTest, TheMapIsSavedByItselfEveryFiveMinutesWithoutAButton) {
  uint32_t entry = 0;
  int early = -1, first = -1;
  WaitFor(kNextPage);
  Do([&] {
    entry = SalTickCount();
    SalAdvanceVirtualClock(kAutoSaveInterval - 2000);
  });
  WaitFor(kNextPage);
  Do([&] { early = gAutoSaves; });
  Until([] { return gAutoSaves == 1; });
  Do([&] {
    first = gAutoSaves;
    SalAdvanceVirtualClock(kAutoSaveInterval / 2);
  });
  // A save by hand does not move the schedule.
  Click(kQuickSave);
  Do([] { SalAdvanceVirtualClock(kAutoSaveInterval / 2); });
  Until([] { return gAutoSaves == 2; });
  RunScreen();
  EXPECT_EQ(early, 0);
  EXPECT_EQ(first, 1);
  ASSERT_GE(gAutoSaves, 2);
  EXPECT_GE(gAutoSaveTimes[0] - entry, kAutoSaveInterval - 2000);
  EXPECT_LT(gAutoSaveTimes[0] - entry, kAutoSaveInterval + 1000);
  EXPECT_GE(gAutoSaveTimes[1] - gAutoSaveTimes[0], kAutoSaveInterval);
  EXPECT_LT(gAutoSaveTimes[1] - gAutoSaveTimes[0], kAutoSaveInterval + 1000);
}

// What undo, redo and the snapshot say stays on the message bar when the
// panel is rebuilt after them, until the next button: it used to be wiped
// by that rebuild half a second after it was shown.
TEST_F(EditScreenTest, UndoRedoAndSnapshotMessagesStayUntilTheNextButton) {
  constexpr int16_t kSnapshot = 334, kUndo = 335, kRedo = 336;
  struct Case {
    int16_t button;
    const char* message;
  } const cases[] = {
      {kUndo, "At Undo point 1"},
      {kRedo, "Advance to Redo point 1"},
      {kSnapshot, "Saving User Snapshot of Map"},
  };
  const auto onMessageBar = [this](const char* text) {
    for (const auto& p : Screen().Printed())
      if (p.pane == 3 && p.text.find(text) != std::string::npos) return true;
    return false;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    plan_.clear();
    gaveUp_ = false;
    ResetUndoRing();
    bool shown = false, keptByRebuild = false, goneAfterButton = true;
    WaitFor(kNextPage);
    Click(c.button);
    Until([&] { return shown = onMessageBar(c.message); });
    // The rebuild after the command draws the panel title anew.
    Do([this] { Screen().ClearPrinted(); });
    Until([this] { return Screen().PrintedContains("MAP EDIT"); });
    Do([&] { keptByRebuild = onMessageBar(c.message); });
    Do([this] { Screen().ClearPrinted(); });
    Click(kTrees);
    Until([this] { return Screen().PrintedContains("Trees"); });
    Do([&] { goneAfterButton = !onMessageBar(c.message); });
    RunScreen();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(keptByRebuild);
    EXPECT_TRUE(goneAfterButton);
  }
}

TEST_F(EditScreenTest, TheMessageBarSaysWhichSlotTheAutomaticSaveOverwrites) {
  bool told = false;
  Do([this] { Screen().ClearPrinted(); });
  Click(kTrees);
  Until([&] { return told = Screen().PrintedContains("Map slot 999 is the auto-save slot"); });
  RunScreen();
  EXPECT_TRUE(told);
}

// Painting the hex under the mouse shows the hex as it now is on the hover
// line at once, without waiting for the mouse to move.
TEST_F(EditScreenTest, TheHoverLineShowsThePaintedHexWithoutAMouseMove) {
  constexpr int16_t kLevel1Hill = 9;
  int hx = -1, hy = -1, before = -1;
  bool afterShown = false;
  Click(kLevel1Hill);
  WaitFor(kNextPage);
  Do([&] {
    const int px = gPaneRect[0][0] + 150, py = gPaneRect[0][1] + 150;
    Screen().MoveMouse(px, py);
    int percent = 0;
    ScreenToHex(0, px, py, &hx, &hy, &percent);
  });
  WaitFor(kNextPage);
  WaitFor(kNextPage);
  Do([&] {
    before = gBlock[hx][hy].height;
    Screen().ClearPrinted();
  });
  Do([&] {
    gCursorX = static_cast<int16_t>(hx);
    gCursorY = static_cast<int16_t>(hy);
  });
  Press(13);
  WaitFor(kNextPage);
  WaitFor(kNextPage);
  WaitFor(kNextPage);
  Do([&] { afterShown = Screen().PrintedContains("Height 10"); });
  RunScreen();
  ASSERT_GE(hx, 0);
  EXPECT_EQ(before, 0);
  EXPECT_EQ(static_cast<int>(gBlock[hx][hy].height), 10);
  EXPECT_TRUE(afterShown) << "the hover line still shows the hex as it was";
}

TEST_F(EditScreenTest, PictureAtTheEditorsScreenSize) {
  gRequestedWidth = 1024;
  gRequestedHeight = 768;
  LayoutScreenPanes(0);
  CreateScreenPanes();
  ASSERT_EQ(gScreenWidth, 1024);
  Click(kTrees);
  WaitFor(kNextPage);
  Picture("mapwright_map_edit_1024x768.png");
  RunScreen();
  gRequestedWidth = 640;
  gRequestedHeight = 480;
  LayoutScreenPanes(0);
  CreateScreenPanes();
}

}  // namespace
}  // namespace editortest
