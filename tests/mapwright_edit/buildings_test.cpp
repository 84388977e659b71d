// The building tools as the map editor applies them: the stone tool lays
// stone buildings only, the wooden tool wooden ones, and the hover line
// names the kind of special building a hex holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/terrain_words.h"
#include "flow/game_flow.h"
#include "mapgen/building_sites.h"
#include "mapgen/editor_tools.h"
#include "mapgen/generator_vars.h"
#include "mapwright/edit_screen.h"
#include "screens/map_edit_shared.h"
#include "world/map_data.h"
#include "tests/mapwright_edit/edit_fixture.h"
#include "world/random.h"

namespace mwedittest {
namespace {

constexpr int kWoodenTool = 17, kStoneTool = 18;

class BuildingsTest : public EditTest {
 protected:
  void SetUp() override {
    EditTest::SetUp();
    keptEditorMode_ = gEditorMode;
    gEditorMode = 1;
    gLockedHouseType = -1;
  }
  void TearDown() override {
    gEditorMode = keptEditorMode_;
    gLockedHouseType = -1;
    gHousePlacementMode = 0;
    gBuildingKindWord = nullptr;
    EditTest::TearDown();
  }
  // The building flags of every hex of the map in use.
  static void CountBuildings(int* stone, int* wooden) {
    *stone = *wooden = 0;
    for (int x = 0; x < kWidth; ++x)
      for (int y = 0; y < kHeight; ++y) {
        const uint32_t f = gBlock[x][y].flags;
        *stone += (f & HEX_STONE_BUILDING) != 0;
        *wooden += (f & HEX_WOODEN_BUILDING) != 0;
      }
  }
  // What the hover line's terrain words say of the hex.
  std::string HoverWords(int x, int y) {
    harness.ClearPrinted();
    PrintHexTerrain(x, y);
    std::string words;
    for (const auto& p : harness.Printed()) words += p.text;
    return words;
  }
  uint8_t keptEditorMode_ = 0;
};

// Single houses and multi-hex buildings, unlocked and locked to a wooden
// type: the stone tool's buildings are all stone, the wooden tool's all
// wooden. The stone tool's single houses used to be wooden about half the
// time.
TEST_F(BuildingsTest, TheStoneToolPlacesStoneBuildingsAndTheWoodenToolWoodenOnes) {
  struct Case {
    const char* what;
    int tool;
    int16_t mode;    // 1 single hex, 2 multiple hex
    int16_t locked;  // house type locked by the ';' key, -1 none
    bool stone;
  } const cases[] = {
      {"stone, single", kStoneTool, 1, -1, true},
      {"stone, multiple", kStoneTool, 2, -1, true},
      {"stone, single, wooden frame locked", kStoneTool, 1, 20, true},
      {"stone, multiple, wooden piece locked", kStoneTool, 2, 3, true},
      {"wooden, single", kWoodenTool, 1, -1, false},
      {"wooden, multiple", kWoodenTool, 2, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (uint32_t seed = 1; seed <= 40; ++seed) {
      NewMap(kWidth, kHeight, 1);
      RandomSeed(seed);
      gHousePlacementMode = c.mode;
      gLockedHouseType = c.locked;
      ApplyMapEditTool(8, 8, c.tool);
      LevelLargeBuildingSites();
      int stone = 0, wooden = 0;
      CountBuildings(&stone, &wooden);
      ASSERT_GT(stone + wooden, 0) << "seed " << seed << ": a building was placed";
      EXPECT_EQ(c.stone ? wooden : stone, 0) << "seed " << seed;
    }
  }
}

// Each special building's hexes are named by their kind on the hover line,
// as its tool is named; a plain stone building stays "S. Building".
TEST_F(BuildingsTest, TheHoverLineNamesTheKindOfSpecialBuilding) {
  static const char* const kNames[4] = {"Government Building", "Factory", "Airfield Building", "Misc. Building"};
  gBuildingKindWord = EditorBuildingKindWord;
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(kNames[k]);
    NewMap(kWidth, kHeight, 1);
    RandomSeed(7);
    gHousePlacementMode = 2;
    ApplyMapEditTool(8, 8, 31 + k);
    LevelLargeBuildingSites();
    int covered = 0;
    for (int x = 4; x < 16; ++x)
      for (int y = 4; y < 14; ++y) {
        if (!(gBlock[x][y].flags & HEX_STONE_BUILDING)) continue;
        ++covered;
        const std::string words = HoverWords(x, y);
        EXPECT_NE(words.find(kNames[k]), std::string::npos) << x << "," << y << ": " << words;
        EXPECT_EQ(words.find("S. Building"), std::string::npos) << x << "," << y;
      }
    EXPECT_GT(covered, 0);
  }
  NewMap(kWidth, kHeight, 1);
  RandomSeed(7);
  gHousePlacementMode = 2;
  ApplyMapEditTool(8, 8, kStoneTool);
  LevelLargeBuildingSites();
  for (int x = 4; x < 16; ++x)
    for (int y = 4; y < 14; ++y) {
      if (gBlock[x][y].flags & HEX_STONE_BUILDING) {
        EXPECT_NE(HoverWords(x, y).find("S. Building"), std::string::npos);
      }
    }
}

// A map with special buildings on rolling ground, as a click of the tool
// leaves it (the tool, then the passes that follow every edit), is stored
// as it stands: the passes that run again when it is loaded, the edit
// screen's on its next rebuild and the game's refresh of a loaded battle,
// change no hex of it, nor do those of a later edit elsewhere. The ground
// beside a building was levelled again on each load, so a map loaded and
// saved at once differed from its file; so it was where water lies near a
// building, whose shore the editor made after the levelling.
TEST_F(BuildingsTest, PassesRunAgainOnALoadedMapWithBuildingsChangeNothing) {
  struct Pass {
    const char* what;
    void (*run)();
  } const passes[] = {
      {"the edit screen's rebuild", [] { LevelLargeBuildingSites(); }},
      {"the game's refresh of a loaded battle", [] { RefreshLoadedBattle(); }},
      {"the passes of an edit elsewhere", [] { RetileAndOverlay(); }},
  };
  for (const bool water : {false, true})
    for (int tool = 31; tool <= 34; ++tool)
      for (uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(std::string(water ? "water near, " : "") + "tool " + std::to_string(tool) + ", seed " +
                     std::to_string(seed));
        NewMap(kWidth, kHeight, 1);
        for (int x = 0; x < kWidth; ++x)
          for (int y = 0; y < kHeight; ++y) gBlock[x][y].height = static_cast<int16_t>((x * 7 + y * 3 + seed) % 5);
        RandomSeed(seed);
        gHousePlacementMode = 2;
        ApplyMapEditTool(8, 8, tool);
        ApplyMapEditTool(14, 12, tool);
        RetileAndOverlay();
        // A strip of water two hexes west of the first building: its shore
        // lies between them.
        for (int y = 4; water && y <= 13; ++y) {
          SetHexClass(5, y, 40);
          gBlock[5][y].height = -3;
          gBlock[5][y].flags = HEX_WATER;
        }
        if (water) RetileAndOverlay();
        std::vector<HexRecord> kept(&gBlock[0][0], &gBlock[0][0] + kMapColumns * kMapRows);
        for (const Pass& p : passes) {
          SCOPED_TRACE(p.what);
          p.run();
          for (int x = 0; x < kWidth; ++x)
            for (int y = 0; y < kHeight; ++y) {
              const HexRecord& was = kept[static_cast<size_t>(x) * kMapRows + y];
              ASSERT_EQ(Val(gBlock[x][y].height), Val(was.height)) << "hex " << x << "," << y;
              ASSERT_EQ(Val(gBlock[x][y].flags), Val(was.flags)) << "hex " << x << "," << y;
            }
        }
      }
}

}  // namespace
}  // namespace mwedittest
