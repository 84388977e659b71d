// The scenario editor and the map edit screen, run headless from the title
// menu (or on their own) in the throw-away game folder of the flow tests,
// on a small map.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "flow/battle_flow.h"
#include "mapgen/generator_vars.h"
#include "save/save_container.h"
#include "screens/map_edit_screen.h"
#include "tests/game_flow/flow_fixture.h"
#include "ui/map_view.h"
#include "world/map_data.h"
#include "world/scenario.h"
#include "world/units.h"

namespace editortest {

enum : int16_t {
  kTitleEditor = 6,
  kTitleScenarios = 201,
  kTitleFirstSlot = 500,
  kTitleStart = 101,
  kTitleExit = 999,
  // The editor's set-up.
  kBuy0 = 1200,
  kBuy1 = 1201,
  kAuto0 = 1300,
  kAuto1 = 1301,
  kDeploy0 = 1302,
  kRandomMap = 1400,
  kEditMap = 1402,
  kSaveScenario = 1501,
  kVisibilityUp = 1900,
  kSidesLock = 1902,
  kSwapSides = 1903,
  kEditorExit = 198,
  // The map edit screen.
  kNextPage = 300,
  kQuitEdit = 26,
  kSaveMap = 33,
  kFill = 111,
  kFillRange = 112,
  kPavedRoad = 15,
  kStream = 16,
  kTrench = 309,
  kWoodenHouse = 17,
  // The save lists.
  kFirstSaveSlot = 2,
};

class EditorTest : public flowtest::FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    // A plan that gave up leaves the editor by its own EXIT.
    wayOut_.push_back(kEditorExit);
  }
  void TearDown() override {
    gEditorMode = 0;
    FlowTest::TearDown();
  }

 public:
  // Puts the cursor on a hex and presses Enter: the map edit screen acts
  // there as on a left click.
  EditorTest& EnterAt(int x, int y) {
    Do([x, y] {
      gCursorX = static_cast<int16_t>(x);
      gCursorY = static_cast<int16_t>(y);
    });
    Press(13);
    return *this;
  }
  // The side's purchase as the computer makes it, standing in for the
  // player at the purchase screen.
  EditorTest& ComputerBuys(int side) {
    Do([side] {
      gAllowed = flowtest::kPoints;
      ComputerBuysForSide(side);
    });
    return *this;
  }
  EditorTest& Wait(int16_t id) {
    WaitFor(id);
    return *this;
  }
  // SAVE, then the slot's row of the scenario save list, then `typed` into
  // the name the list offers (the slot's title).
  EditorTest& SaveScenarioInto(int slot, const char* typed = "") {
    Click(kSaveScenario);
    Until([this] { return Screen().PrintedContains("SCENARIO SAVE LIST"); });
    Do([this] { Screen().ClearPrinted(); });
    Click(static_cast<int16_t>(kFirstSaveSlot + slot));
    Type(typed);
    return *this;
  }
  // Waits until the question is on screen (the screen then waits for its
  // key), then answers it.
  EditorTest& Answer(const std::string& question, int key) {
    Until([this, question] { return Screen().PrintedContains(question); });
    Do([this] { Screen().ClearPrinted(); });
    Press(key);
    return *this;
  }
  // The side bought by the computer, then BUY: the purchase screen shows
  // that force and is left with DONE, and the side is lined up at its edge.
  EditorTest& BuyAndLineUp(int side) {
    ComputerBuys(side);
    Do([] { gMoney = 0; });
    Click(static_cast<int16_t>(kBuy0 + side));
    BuyNothingMore();
    // The editor gives the side its money once the purchase stands.
    Until([] { return gMoney == 100; });
    return *this;
  }
  // A frame of the screen as it stands, below the artefacts folder.
  EditorTest& Picture(const std::string& name) {
    Do([this, name] { EXPECT_FALSE(Screen().SaveFrame(name).empty()); });
    return *this;
  }

  // The special-building button's press: waits until the message bar names
  // the kind, and gives its place among the four (0 "Government Building"
  // to 3 "Misc. Building") through *named.
  EditorTest& PressSpecialBuilding(int* named) {
    static const char* const kNames[4] = {"Government Building", "Factory", "Airfield Building",
                                          "Misc. Building"};
    Do([this, named] {
      *named = -1;
      Screen().ClearPrinted();
    });
    Click(31);
    Until([this, named] {
      for (int k = 0; k < 4; ++k)
        if (Screen().PrintedContains(kNames[k])) *named = k;
      return *named >= 0;
    });
    return *this;
  }
  // The place among the four special kinds (0, 4, 5, 6) of the building
  // piece the placer chose last; -1 for a piece of another kind.
  static int SpecialKindOfLastBuilding() {
    const int piece = gLastHouseType;
    if (piece >= 27 && piece <= 31) return 0;
    if (piece >= 32 && piece <= 38) return 1;
    if (piece >= 39 && piece <= 46) return 2;
    if (piece >= 47) return 3;
    return -1;
  }

  static int CountFlag(uint32_t flag) {
    int n = 0;
    for (int x = 0; x < MapColumnsInUse(); ++x)
      for (int y = 0; y < MapRowsInUse(); ++y)
        if (gBlock[x][y].flags & flag) ++n;
    return n;
  }
};

}  // namespace editortest
