// The map generator's own steps: objectives and sector plan, the size
// raises of the urbanisation and tree levels, the presets it consumes and
// the copies it keeps, the river width (asked through the screen toolkit),
// and the same map from the same seed.
#include "mapgen/generator.h"

#include <gtest/gtest.h>

#include <cstring>

#include "world/random.h"
#include "save/save_blocks.h"
#include "save/save_container.h"
#include "world/scenario.h"
#include "mapgen/generator_vars.h"
#include "mapgen/locations.h"
#include "world/map_data.h"
#include "tests/mapgen/mapgen_fixture.h"
#include "tests/support/screen_harness.h"

namespace mapgentest {
namespace {

class GeneratorTest : public MapgenFixture {
 protected:
  void SetUp() override {
    MapgenFixture::SetUp();
    gEditorMode = 0;
    gCampNum = 0;
    gRandomRiver = 0;
    gPresetUrban = gPresetClimate = gPresetWideRiver = gPresetBeach = 0;
    gPresetRiverWidth = -1;
    gRailwayChance = 0;
    gRoadsideMode = -1;
    gPlainGrass = gUniformGrass = gRiverFrozen = 0;
    gGenFields = gGenRiverTrees = gGenRiverMarsh = gGenRiverMud = gGenRiverRough = 0;
    gGenMud = gGenOrchards = gGenLakes = gGenMarsh = 0;
    gRoadCode = gTerrainMod = 0;
    gScenario.year = 44;
  }
  void TearDown() override {
    gPresetRiverWidth = -1;
    gEditorMode = 0;
    gCampNum = 0;
    gWideRiver = gBeach = 0;
  }

  static void Size(int w, int h) {
    gMaxX = w;
    gMaxY = h;
  }

  // A plain map: a few streams and hills, no town.
  static void Generate(int16_t urban = 0, int16_t trees = 1) {
    GenerateRandomMap(3, 2, urban, trees, 3, 3, 50, 20);
  }

  // A digest of every block a saved map holds, whole, as the file would.
  static uint64_t MapDigest() {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](const void* p, size_t n) {
      const uint8_t* b = static_cast<const uint8_t*>(p);
      for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    int32_t chunks[kChunkListLength];
    ChunkListForKind(SAVE_MAP, chunks);
    int blocks = 0;
    for (int32_t id : chunks) {
      const int index = id > 0 ? SaveBlockIndex(id) : -1;
      if (index < 0) continue;
      const SaveBlockEntry& entry = gSaveBlocks[index];
      const int32_t length = SaveBlockLength(entry);
      if (!entry.data || length <= 0) continue;
      mix(entry.data, static_cast<size_t>(length));
      ++blocks;
    }
    EXPECT_GE(blocks, 12) << "the map's layers, records, edges, classes and size";
    return h;
  }

  // The longest run of water hexes along a row.
  static int WaterRun(int y) {
    int best = 0, run = 0;
    for (int x = 0; x < gMaxX; ++x) {
      run = gTerId[x][y] == 40 ? run + 1 : 0;
      best = std::max(best, run);
    }
    return best;
  }
};

TEST_F(GeneratorTest, ObjectiveZeroByTheDefendingSide) {
  struct Case {
    uint8_t mission0, mission1, edge0, edge1;
    int columnFrom, columnTo;
    uint8_t owner;
  };
  const Case cases[] = {
      {0, 1, 0, 1, 60, 79, 2},
      {0, 3, 0, 1, 110, 119, 1},
      {2, 0, 0, 1, 30, 39, 0},
      {3, 3, 0, 1, 110, 119, 1},  // both defend: side 1's values win
  };
  Size(160, 200);
  for (const Case& c : cases) {
    gScenario.mission[0] = c.mission0;
    gScenario.mission[1] = c.mission1;
    gScenario.homeEdge[0] = c.edge0;
    gScenario.homeEdge[1] = c.edge1;
    for (uint32_t seed = 1; seed <= 30; ++seed) {
      RandomSeed(seed);
      ResetObjectivesAndPlan();
      EXPECT_GE(gScenario.objectiveX[0], c.columnFrom);
      EXPECT_LE(gScenario.objectiveX[0], c.columnTo);
      EXPECT_GE(gScenario.objectiveY[0], 50);
      EXPECT_LE(gScenario.objectiveY[0], 149);
      EXPECT_EQ(gScenario.objectiveOwner[0], c.owner);
      EXPECT_EQ(gScenario.objectiveX[20], kObjectiveUnset);
      EXPECT_EQ(gScenario.objectiveValue[20], 50);
      EXPECT_EQ(gPri[1][9].x, kObjectiveUnset);
    }
  }
}

TEST_F(GeneratorTest, LargeMapsRaiseTheUrbanisationAndTrees) {
  Size(160, 200);
  Generate(6, 1);
  EXPECT_EQ(gGenUrban, 14);
  EXPECT_EQ(gGenTrees, 8);
  EXPECT_EQ(gUrbanMap, 1);
}

TEST_F(GeneratorTest, AnUrbanisationPresetRaisesOnlyTheMinimum) {
  struct Case {
    int16_t preset, argument, genUrban;
    uint8_t urbanMap;
  };
  for (const Case c : {Case{7, 3, 7, 1}, Case{3, 8, 3, 0}, Case{0, 2, 2, 0}}) {
    Size(100, 100);
    gPresetUrban = c.preset;
    Generate(c.argument, 0);
    EXPECT_EQ(gGenUrban, c.genUrban) << c.preset << " over " << c.argument;
    EXPECT_EQ(gUrbanMap, c.urbanMap);
    EXPECT_EQ(gPresetUrban, 0);
    EXPECT_EQ(gLastPresetUrban, c.preset);
  }
}

TEST_F(GeneratorTest, PresetsAreConsumedAndCopied) {
  Size(80, 80);
  gArid = 1;
  gPlainGrass = 1;
  gRiverFrozen = 1;
  gRoadsideMode = 255;
  gRailwayChance = 40;
  gPresetClimate = 2;
  Generate();
  EXPECT_EQ(gScenario.season, 2);
  EXPECT_EQ(gGroundSet, 18);
  EXPECT_EQ(gLastArid, 1);
  EXPECT_EQ(gLastPlainGrass, 1);
  EXPECT_EQ(gLastRiverFrozen, 1);
  EXPECT_EQ(gLastRoadsideMode, 255);
  EXPECT_EQ(gLastPresetClimate, 2);
  EXPECT_EQ(gArid, 0);
  EXPECT_EQ(gPlainGrass, 0);
  EXPECT_EQ(gRiverFrozen, 0);
  EXPECT_EQ(gRoadsideMode, -1);
  EXPECT_EQ(gPresetClimate, 0);
  EXPECT_EQ(gRailwayChance, 40) << "the railway chance belongs to the location";

  gPresetClimate = 99;
  Generate();
  EXPECT_EQ(gScenario.groundType, 3);
  EXPECT_EQ(gLastRoadsideMode, -1);
}

TEST_F(GeneratorTest, TheScenarioEditorDropsTheLocationPresets) {
  Size(80, 80);
  gEditorMode = 1;
  gPresetUrban = 7;
  gPresetWideRiver = 1;
  gPresetClimate = 2;
  gPresetBeach = 1;
  Generate();
  EXPECT_EQ(gScenario.season, 1);
  EXPECT_EQ(gWideRiver, 0);
  EXPECT_EQ(gBeach, 0);
  EXPECT_EQ(gGenUrban, 0);
  EXPECT_EQ(gPresetUrban + gPresetWideRiver + gPresetClimate + gPresetBeach, 0);
}

TEST_F(GeneratorTest, DesertCitiesArePavedWithClass47) {
  Size(60, 60);
  gScenario.season = 0;
  gScenario.groundType = 0;
  for (uint32_t seed = 1; seed <= 8; ++seed) {
    RandomSeed(seed);
    Generate();
    EXPECT_EQ(gPavingClass, 47);
  }
}

TEST_F(GeneratorTest, SameSeedSameMapAndAnotherSeedAnotherMap) {
  Size(120, 140);
  gGenLakes = 3;
  gGenMud = 10;
  gGenOrchards = 3;
  gRoadCode = 1;
  gTerrainMod = 1;
  auto run = [&](uint32_t seed) {
    std::memset(&gScenario.objectiveX, 0, sizeof gScenario.objectiveX);
    RandomSeed(seed);
    GenerateRandomMap(6, 4, 5, 3, 4, 3, 60, 30);
    return MapDigest();
  };
  const uint64_t first = run(17);
  EXPECT_EQ(run(17), first);
  EXPECT_NE(run(18), first);

  // Whatever map came before, down to the bytes of the saved file: a full
  // size town with other edges and tiles in every hex, then the first map
  // again.
  Size(kMapColumns, kMapRows);
  RandomSeed(5);
  GenerateRandomMap(8, 6, 6, 6, 5, 4, 80, 40);
  Size(120, 140);
  EXPECT_EQ(run(17), first);
}

TEST_F(GeneratorTest, ALocationNumberOutsideTheTablesMakesAPlainMap) {
  Size(60, 60);
  for (int16_t bad : {int16_t{999}, int16_t{-7}, int16_t{350}}) {
    gScenario.locationId = bad;
    gGenFields = 77;
    RegenerateLocationMap(0);
    EXPECT_EQ(gGenFields, 0);
    EXPECT_EQ(gGenUrban, 0);
  }
  gScenario.locationId = 239;
  RegenerateLocationMap(0);
  EXPECT_EQ(gGenFields, 20);
  EXPECT_EQ(gTerrainMod, 6);
  EXPECT_EQ(gGenRiverRough, 25);
  EXPECT_EQ(gGenHills, 4);
}

class RiverWidthTest : public GeneratorTest {
 protected:
  screentest::ScreenHarness harness;
};

TEST_F(RiverWidthTest, TheWidthBySizeCampaignPresetAndAnswer) {
  struct Case {
    int width;
    uint8_t campaign;
    int16_t preset;
    int key;  // 0: no prompt expected
    uint8_t wideRiver;
    int minRun, maxRun;  // water across the middle row
  };
  const Case cases[] = {
      {40, 0, -1, 0, 1, 1, 5},      // width 2 or 3 without asking
      {50, 0, -1, 'x', 0, 0, 0},    // any other key is 0: width 1, no river left
      {50, 0, -1, '9', 1, 13, 30},  // width 10
      {60, 1, -1, 0, 1, 9, 30},     // campaigns: width 7 to 9
      {60, 0, 4, 0, 1, 5, 12},      // the deployment screen's digit
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width * 100 + c.key);
    Size(c.width, 60);
    gCampNum = c.campaign;
    gPresetRiverWidth = c.preset;
    gPresetWideRiver = 1;
    harness.ClearPrinted();
    // The prompt is presented once before the wait for the key begins.
    if (c.key) harness.ThenMove(1, 1).ThenKey(c.key);
    RandomSeed(3);
    GenerateRandomMap(0, 0, 0, 0, 3, 3, 0, 0);
    EXPECT_EQ(harness.PrintedContains("How wide should the river be?"), c.key != 0);
    EXPECT_TRUE(harness.ScriptDone());
    EXPECT_EQ(gWideRiver, c.wideRiver);
    const int run = WaterRun(30);
    EXPECT_GE(run, c.minRun);
    EXPECT_LE(run, c.maxRun);
    gWideRiver = 0;
  }
}

}  // namespace
}  // namespace mapgentest
