// The map editor's screens run headless in the throw-away game folder of
// the flow tests, on a small summer map.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>

#include "mapwright/edit_commands.h"
#include "mapwright/edit_screen.h"
#include "mapwright/kept_map.h"
#include "mapwright/selection.h"
#include "mapwright/undo_ring.h"
#include "runtime/shell_state.h"
#include "tests/scenario_editor/editor_fixture.h"
#include "ui/panes.h"
#include "world/map_data.h"
#include "world/scenario.h"

namespace mwflowtest {

enum : int16_t {
  // The main menu.
  kMenuEditMap = 1,
  kMenuExit = 2,
  kMenuDesert = 10,
  kMenuSummer = 11,
  kMenuWinter = 12,
  // The edit screen's palette and columns.
  kZoomIn = 2,
  kWoodenHouse = 17,
  kQuit = 26,
  kSaveMap = 33,
  kPalmTrees = 121,
  kNextPage = 300,
  kHelp = 333,
  kUndo = 335,
  kRedo = 336,
  kLoadMap = 338,
  kMark = 339,
  kSetCorner = 340,
  kCopy = 342,
  kSelect = 345,
  kPaste = 349,
  kMapGen = 354,
  kMapLocation = 347,
};

class MapwrightFlowTest : public editortest::EditorTest {
 protected:
  // The editor's screen is never smaller than 1024 x 768: the command
  // column reaches below a 640 x 480 screen.
  static void ScreenSize(int width, int height) {
    gRequestedWidth = width;
    gRequestedHeight = height;
    LayoutScreenPanes(0);
    CreateScreenPanes();
  }
  void SetUp() override {
    EditorTest::SetUp();
    ScreenSize(1024, 768);
    gScenario.season = 1;
    gScenario.month = 6;
    gScenario.groundType = 2;
    gMaxX = flowtest::kMapWidth;
    gMaxY = flowtest::kMapHeight;
    ClearMapTerrain();
    // The fresh map of the main menu: nothing unsaved to lose.
    NoteMapKept();
    ResetUndoRing();
    gSelection = EditorSelection{};
    ClearPasteBuffer();
    gPasteAvailable = false;
    gPalmTrees = false;
  }
  void TearDown() override {
    gSelection = EditorSelection{};
    ResetUndoRing();
    ClearPasteBuffer();
    gPasteAvailable = false;
    gPalmTrees = false;
    ScreenSize(640, 480);
    EditorTest::TearDown();
  }
  // Runs the edit screen with the plan made so far, ending it with Quit.
  void RunScreen() {
    WaitFor(kNextPage);
    Click(kQuit);
    RunPlan();
    EditorMapEditScreen();
    EXPECT_TRUE(Screen().Errors().empty());
    EXPECT_FALSE(gaveUp_);
  }

 public:
  // Puts the cursor on a hex (no input), as the arrow keys would.
  MapwrightFlowTest& CursorAt(int x, int y) {
    Do([x, y] {
      gCursorX = static_cast<int16_t>(x);
      gCursorY = static_cast<int16_t>(y);
    });
    return *this;
  }
  // A palette button, then Enter on each hex: the tool goes onto them.
  MapwrightFlowTest& Paint(int16_t button, std::initializer_list<std::pair<int, int>> hexes) {
    WaitFor(button);
    Click(button);
    WaitFor(kNextPage);
    for (const auto& [x, y] : hexes) EnterAt(x, y);
    return *this;
  }
};

}  // namespace mwflowtest
