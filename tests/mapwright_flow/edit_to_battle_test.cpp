// A map made in the map editor and fought over in the game: from the
// editor's main menu into the edit screen in summer, desert and winter,
// tools of both palette pages in each, a rectangle copied and pasted, undo
// and redo, the map saved through the game's save list; then the game's
// title, a battle of the computer against itself on the custom map chosen
// from the game's own map list, played to its end.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "flow/battle_flow.h"
#include "flow/game_flow.h"
#include "mapwright/main_menu.h"
#include "tests/mapwright_flow/flow_fixture.h"
#include "world/units.h"

namespace mwflowtest {
namespace {

enum : int16_t {
  // The game's title and battle set-up.
  kTitleBattle = 4,
  kTitleExit = 999,
  kPlayer1Control = 180,
  kPlayer1Purchase = 380,
  kPlayer1Deploy = 480,
  kCustomMap = 151,
  kSetupContinue = 199,
  kFirstMapSlot = 2,
};

// Everything a tool can change on a hex, folded into one number.
uint64_t HexSignature(int x, int y) {
  const uint32_t flags = gBlock[x][y].flags;
  const int16_t height = gBlock[x][y].height;
  uint64_t h = 1469598103934665603ull;
  for (int64_t v : {int64_t{gTerrain[x][y]}, int64_t{gTerId[x][y]}, int64_t{gRiver[x][y]}, int64_t{gRoad[x][y]},
                    int64_t{gPaved[x][y]}, int64_t{gField[x][y]}, int64_t{flags}, int64_t{height}})
    h = (h ^ static_cast<uint64_t>(v)) * 1099511628211ull;
  return h;
}

using Hex = std::pair<int, int>;

class EditToBattleTest : public MapwrightFlowTest {
 protected:
  // The palette button, Enter on each hex, and what the hexes were before.
  MapwrightFlowTest& PaintAndNote(int16_t button, std::vector<Hex> hexes) {
    Do([this, hexes] {
      for (const Hex& h : hexes) before_[h] = HexSignature(h.first, h.second);
    });
    WaitFor(button);
    Click(button);
    WaitFor(kNextPage);
    for (const Hex& h : hexes) EnterAt(h.first, h.second);
    Do([this, button, hexes] {
      for (const Hex& h : hexes)
        if (HexSignature(h.first, h.second) == before_[h]) unchanged_.push_back(button);
    });
    painted_.insert(painted_.end(), hexes.begin(), hexes.end());
    return *this;
  }
  // The edit screen opened from the main menu in its season; `page0` and
  // `page1` paint on each page; Quit goes back to the menu.
  void EditInSeason(const char* season, const std::vector<std::pair<int16_t, std::vector<Hex>>>& page0,
                    const std::vector<std::pair<int16_t, std::vector<Hex>>>& page1, bool more = false) {
    WaitForCaption(season);
    Click(kMenuEditMap);
    WaitFor(kNextPage);
    Do([this] { seasons_.push_back(gScenario.season); });
    for (const auto& [button, hexes] : page0) PaintAndNote(button, hexes);
    Click(kNextPage);
    for (const auto& [button, hexes] : page1) PaintAndNote(button, hexes);
    Click(kNextPage);
    WaitFor(kNextPage);
    if (!more) {
      Click(kQuit);
      WaitForCaption("Edit map");
    }
  }
  static int Count(uint32_t flag) { return CountFlag(flag); }
  // Waits until the screen has drawn its panel again after the change
  // that `said` announces: the panel's rebuild comes after the change.
  MapwrightFlowTest& RebuiltAfter(const std::string& said) {
    Until([this, said] {
      if (!Screen().PrintedContains(said)) return false;
      Screen().ClearPrinted();
      return true;
    });
    Until([this] { return Screen().PrintedContains("Map slot 999 is the auto-save slot"); });
    return *this;
  }
  // Undo or redo, and the map as it stands after it.
  MapwrightFlowTest& StepRing(int16_t button, const std::string& said) {
    Do([this] { Screen().ClearPrinted(); });
    Click(button);
    return RebuiltAfter(said);
  }

  std::map<Hex, uint64_t> before_;
  std::vector<int16_t> unchanged_;
  std::vector<Hex> painted_;
  std::vector<int> seasons_;
};

TEST_F(EditToBattleTest, AMapEditedInEverySeasonIsSavedAndFoughtOverFromTheGamesMapList) {
  // The editor: the main menu's picture, then summer, desert and winter.
  // The edit screen has buttons of the menu's numbers: the menu is told by
  // its captions.
  WaitForCaption("Edit map");
  Picture("mapwright_main_menu_1024x768.png");
  EditInSeason("Summer",
               {{13, {{3, 3}}}, {17, {{5, 3}}}, {14, {{2, 6}, {8, 6}}}, {70, {{7, 3}}}},
               {{80, {{4, 9}}}, {102, {{6, 9}}}, {310, {{2, 11}, {8, 11}}}});
  Click(kMenuSummer);  // summer, then desert
  EditInSeason("Desert", {{67, {{12, 3}}}, {58, {{14, 3}}}, {71, {{16, 3}}}}, {{68, {{12, 6}}}, {57, {{14, 6}}}});
  Click(kMenuDesert);  // then winter
  EditInSeason("Winter", {{302, {{20, 3}}}, {72, {{22, 3}}}, {303, {{24, 3}}}}, {{84, {{20, 6}}}, {85, {{22, 6}}}},
               true);
  Picture("mapwright_map_edit_flow_1024x768.png");

  // The top left corner, road and trees included, copied and pasted lower
  // down; a tree after it; two undos and a redo.
  int roadsBefore = -1, roadsPasted = -1, roadsUndone = -1, roadsUndoneTwice = -1, roadsRedone = -1;
  bool copied = false;
  uint64_t treeHexBefore = 0, treeHexUndone = 1;
  Click(kSelect);
  WaitFor(kMark);
  CursorAt(1, 2);
  Click(kMark);
  Until([] { return gSelection.anchorX == 1 && gSelection.anchorY == 2; });
  CursorAt(9, 7);
  Click(kSetCorner);
  Until([] { return gSelection.complete != 0; });
  WaitFor(kCopy);
  Click(kCopy);
  WaitFor(kPaste);
  Do([&] {
    copied = gPasteAvailable;
    roadsBefore = Count(HEX_ROAD);
    treeHexBefore = HexSignature(26, 8);
  });
  CursorAt(12, 14);
  Click(kPaste);
  Answer("Paste here? [Y/N]", 'y');
  Until([this] { return Screen().PrintedContains("Map slot 999 is the auto-save slot"); });
  Do([&] { roadsPasted = Count(HEX_ROAD); });
  PaintAndNote(13, {{26, 8}});
  StepRing(kUndo, "At Undo point");
  Do([&] {
    roadsUndone = Count(HEX_ROAD);
    treeHexUndone = HexSignature(26, 8);
  });
  StepRing(kUndo, "At Undo point");
  Do([&] { roadsUndoneTwice = Count(HEX_ROAD); });
  StepRing(kRedo, "Advance to Redo point");
  Do([&] { roadsRedone = Count(HEX_ROAD); });

  // Saved in the game's map list, first slot, under its offered name.
  std::map<Hex, uint64_t> saved;
  int savedTrees = -1;
  Click(kSaveMap);
  WaitForCaption("-- Empty --");
  Click(kFirstMapSlot);
  Type("");
  WaitFor(kNextPage);
  Do([&] {
    for (const Hex& h : painted_) saved[h] = HexSignature(h.first, h.second);
    savedTrees = Count(HEX_TREES);
  });
  Click(kQuit);
  WaitForCaption("Edit map");
  Click(kMenuExit);
  RunPlan();
  EditorMainMenu();
  EXPECT_TRUE(Screen().Errors().empty());
  ASSERT_FALSE(gaveUp_);

  EXPECT_EQ(seasons_, (std::vector<int>{1, 0, 2})) << "summer, desert, winter";
  EXPECT_TRUE(unchanged_.empty()) << "first tool that left its hex as it was: "
                                  << (unchanged_.empty() ? 0 : unchanged_[0]);
  EXPECT_TRUE(copied);
  EXPECT_GT(roadsBefore, 4);
  EXPECT_GT(roadsPasted, roadsBefore) << "the pasted road";
  EXPECT_EQ(roadsUndone, roadsPasted) << "the first undo takes the tree off, not the paste";
  EXPECT_EQ(treeHexUndone, treeHexBefore);
  EXPECT_EQ(roadsUndoneTwice, roadsBefore) << "the second undo takes the paste off";
  EXPECT_EQ(roadsRedone, roadsPasted) << "redo brings the paste back";

  // The game: a battle of the computer against itself on the custom map,
  // which comes from the file alone.
  plan_.clear();
  ClearMapTerrain();
  std::map<Hex, uint64_t> loaded;
  int loadedTrees = -1, firstTurn = -1;
  int units[2] = {0, 0};
  Click(kTitleBattle);
  Click(kPlayer1Control);
  Click(kPlayer1Purchase);
  Click(kPlayer1Deploy);
  Click(kCustomMap);
  Click(kSetupContinue);
  WaitForCaption("Map 0");
  Click(kFirstMapSlot);
  Until([] { return !CaptionShown("Map 0"); });
  Do([&] {
    for (const Hex& h : painted_) loaded[h] = HexSignature(h.first, h.second);
    loadedTrees = Count(HEX_TREES);
  });
  Until([&] {
    if (gScenario.phase != PHASE_TURN_SIDE0 || gScenario.turn < 1) return false;
    firstTurn = gScenario.turn;
    units[0] = RecountUnits(0);
    units[1] = RecountUnits(1);
    return true;
  });
  Click(kTitleExit, true);
  RunPlan();
  MainMenu();

  EXPECT_TRUE(Screen().Errors().empty());
  EXPECT_FALSE(gaveUp_);
  EXPECT_EQ(gMaxX, flowtest::kMapWidth);
  EXPECT_EQ(loaded, saved) << "the battle's map is the edited one";
  EXPECT_EQ(loadedTrees, savedTrees);
  EXPECT_GE(firstTurn, 1) << "the battle reached its first turn";
  EXPECT_GT(units[0], 0);
  EXPECT_GT(units[1], 0);
  EXPECT_GT(gLastBattleTurns, 0) << "and was fought to its end";
}

}  // namespace
}  // namespace mwflowtest
