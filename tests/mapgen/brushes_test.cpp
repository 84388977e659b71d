/*
 * Tests the map generator's ground brushes and the helpers around them on a fixture map. The
 * checks cover what each brush does to a hex's terrain class, tile, flags, obstacle, height, sight
 * cost and overlay layers, and how season, month, ground type, location, field type and hill level
 * change the brush's choice. Each test sets the shared globals (gScenario, gGroundSet, gGenRough,
 * the layer arrays) before painting. BrushTest furnishes a hex with known values and then reads it
 * back with Cleared, Untouched or a byte snapshot. The loops restore the season or rebuild the map
 * after each case so the next case starts from a known state.
 */
#include "mapgen/brushes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "tests/mapgen/mapgen_fixture.h"

namespace mapgentest {
namespace {

using Brush = void (*)(int x, int y);

// The helpers are static because they only read and write the global layers the brushes change
// (gBlock, gTerrain, gTerId and the five overlays), not any fixture member.
class BrushTest : public MapgenFixture {
 protected:
  // A hex that carries everything a ground brush must take away and the
  // two bytes no brush may touch.
  static void Furnish(int x, int y, int16_t height) {
    // A reference, so the field writes below land in the shared block array.
    HexRecord& h = gBlock[x][y];
    h.height = height;
    h.obstacle = 8;
    h.sightCost = 30;
    h.flags = HEX_ROAD | HEX_TREES | HEX_WOOD_BRIDGE;
    h.smoke = 40;
    h.mark = 1;
    h.label = 3;
    // Each overlay gets a distinct tile number in the file * 250 + frame form, never -1, so
    // Cleared and Untouched can tell an emptied layer from a kept one.
    gRiver[x][y] = 6 * 250 + 2;
    gRoad[x][y] = 24 * 250 + 5;
    gPaved[x][y] = 57 * 250 + 5;
    gField[x][y] = 9 * 250 + 40;
    gSmoke[x][y] = 32 * 250 + 1;
  }

  // The state a clearing brush must leave: smoke byte 0 and -1 in all five overlays. Terrain,
  // flags, height and costs are checked per case instead.
  static bool Cleared(int x, int y) {
    return gBlock[x][y].smoke == 0 && gRiver[x][y] == -1 && gRoad[x][y] == -1 && gPaved[x][y] == -1 &&
           gField[x][y] == -1 && gSmoke[x][y] == -1;
  }
  // The exact values Furnish wrote. It is used for the rough and hill brushes, whose rows have
  // clears == false.
  static bool Untouched(int x, int y) {
    return gBlock[x][y].smoke == 40 && gRiver[x][y] == 6 * 250 + 2 && gRoad[x][y] == 24 * 250 + 5 &&
           gPaved[x][y] == 57 * 250 + 5 && gField[x][y] == 9 * 250 + 40 && gSmoke[x][y] == 32 * 250 + 1;
  }

  // The whole state of one hex, to show that nothing changed.
  static std::vector<uint8_t> HexState(int x, int y) {
    // The HexRecord bytes followed by the seven 16-bit layers, so two snapshots taken around a run
    // of brushes can be compared with vector ==.
    std::vector<uint8_t> s(sizeof(HexRecord) + 7 * sizeof(int16_t));
    std::memcpy(s.data(), &gBlock[x][y], sizeof(HexRecord));
    // The order of the layers only has to match between snapshots, since only equality is tested.
    const int16_t layers[7] = {gTerrain[x][y], gTerId[x][y], gRiver[x][y], gRoad[x][y],
                               gPaved[x][y],   gField[x][y], gSmoke[x][y]};
    std::memcpy(s.data() + sizeof(HexRecord), layers, sizeof layers);
    return s;
  }
};

// The flags Furnish sets. Cobble, rough and hill rows expect them kept, with any added flag ORed
// on.
constexpr uint32_t kKept = HEX_ROAD | HEX_TREES | HEX_WOOD_BRIDGE;
// No table row uses -1 as a class, so this sentinel can mean "expect gGroundSet".
constexpr int kSameClass = -1;

// One row of the full-map table. The height is a range because some brushes pick it by chance;
// high grass, for example, may give 22 or 23.
struct PaintCase {
  const char* brush;
  // A plain function pointer, so brushes that need an extra argument (winter ground 153, field
  // type 55, rough 366) are wrapped in captureless lambdas.
  Brush paint;
  int season;  // of the map while the brush paints
  int terrainClass;  // kSameClass: the ground set stays
  uint32_t flags;
  int16_t obstacle;
  int16_t heightLow, heightHigh;
  int16_t sightCost;
  bool clears;
};

// Every brush on its own hex of a full-size summer map, each hex raised to
// level 2 (height 25) and carrying a road, a bridge, trees, overlays and
// smoke first.
TEST_F(BrushTest, EveryBrushOnAFullSizeMap) {
  // All 28 rows start from height 25. Most ground brushes reset the height to 20 or 21, the lake
  // to -3 and the marsh to -1, while the rough and hill brushes keep 25.
  const PaintCase cases[] = {
      {"red sand", PaintRedSand, 1, 336, 0, 1, 20, 20, 20, true},
      {"grey sand", PaintGreySand, 1, 352, 0, 1, 20, 20, 20, true},
      {"red earth", PaintRedEarth, 1, 536, 0, 1, 20, 20, 20, true},
      {"bare earth", PaintBareEarth, 1, 452, 0, 1, 20, 20, 20, true},
      {"beach sand", PaintBeachSand, 1, 468, 0, 1, 20, 20, 20, true},
      {"short grass", PaintShortGrass, 1, 486, 0, 1, 20, 20, 20, true},
      {"second short grass", PaintShortGrass2, 1, 502, 0, 1, 20, 20, 20, true},
      {"forest floor", PaintForestFloor, 1, 520, 0, 1, 20, 20, 10, true},
      {"mud", PaintMud, 1, 248, HEX_MUD, 1, 20, 20, 10, true},
      {"volcanic sand", PaintVolcanicSand, 1, 287, HEX_VOLCANIC_SAND, 1, 20, 20, 20, true},
      {"impassable", PaintImpassable, 1, 266, HEX_IMPASSABLE, 2, 21, 21, 10, true},
      {"winter clear", [](int x, int y) { PaintWinterGround(x, y, 153); }, 1, 155, HEX_CLEAR, 2, 21, 21, 10, true},
      {"snowdrifts", [](int x, int y) { PaintWinterGround(x, y, 214); }, 1, 216, HEX_SNOWDRIFTS, 2, 21, 21, 10, true},
      {"high grass", PaintHighGrass, 1, 14, HEX_TALL_GRASS, 2, 22, 23, 10, true},
      {"grassland in June", PaintGrassland, 1, kSameClass, HEX_TALL_GRASS, 2, 25, 25, 10, true},
      {"clear terrain", PaintClearTerrain, 1, 3, 0, 1, 20, 20, 20, true},
      {"earth", PaintEarth, 1, 248, HEX_MUD, 1, 20, 20, 10, true},
      {"desert meadow", PaintMeadow, 0, 452, 0, 2, 22, 23, 10, true},
      {"lake", PaintLake, 1, 40, HEX_WATER, 0, -3, -3, 10, true},
      {"marsh", PaintMarsh, 1, 333, HEX_SWAMP, -1, -1, -1, 10, true},
      {"wheat", [](int x, int y) { PaintField(55, x, y); }, 1, 185, HEX_FIELD, 2, 23, 23, 15, true},
      {"green crops", [](int x, int y) { PaintField(9, x, y); }, 1, 170, HEX_FIELD, 1, 21, 21, 10, true},
      {"field type 1 is grass", [](int x, int y) { PaintField(1, x, y); }, 1, 14, HEX_TALL_GRASS, 2, 22, 23, 10, true},
      {"brick cobbles", PaintBrickCobbles, 1, 482, kKept, 0, 0, 0, 30, true},
      {"stone cobbles", PaintStoneCobbles, 1, 483, kKept, 0, 0, 0, 30, true},
      {"grey rough", [](int x, int y) { PaintRough(x, y, 366); }, 1, 368, kKept | HEX_ROUGH, 8, 25, 25, 20, false},
      {"unknown rough", [](int x, int y) { PaintRough(x, y, 99); }, 1, kSameClass, kKept | HEX_ROUGH, 8, 25, 25, 20, false},
      {"hill level 7", [](int x, int y) { PaintHighHillLevel(x, y, 7); }, 1, 60, kKept, 8, 25, 25, 30, false},
  };
  // The hex layout below needs this size: 28 cases in rows of 25 reach x = 5 + 24 * 6 = 149 and y
  // = 11.
  ASSERT_EQ(gMaxX, 160);
  ASSERT_EQ(gMaxY, 200);
  const int count = static_cast<int>(sizeof cases / sizeof cases[0]);
  // Cases lie six hexes apart, so each has its own hex. Case 26, for example, maps to (5 + 1 * 6,
  // 5 + 1 * 6) = (11, 11).
  auto hexOf = [](int i, int* x, int* y) {
    *x = 5 + (i % 25) * 6;
    *y = 5 + (i / 25) * 6;
  };
  // Every brush paints before any check, so the second loop also shows that later brushes left
  // earlier hexes alone.
  for (int i = 0; i < count; ++i) {
    int x, y;
    hexOf(i, &x, &y);
    Furnish(x, y, 25);
    // Only the desert meadow row paints outside summer. The season goes back to 1 straight after,
    // so the next brush paints in summer.
    gScenario.season = static_cast<uint8_t>(cases[i].season);
    cases[i].paint(x, y);
    gScenario.season = 1;
  }
  for (int i = 0; i < count; ++i) {
    const PaintCase& c = cases[i];
    SCOPED_TRACE(c.brush);
    int x, y;
    hexOf(i, &x, &y);
    const HexRecord& h = gBlock[x][y];
    // A kSameClass row expects the class the brush reads from the map's ground set.
    const int expected = c.terrainClass == kSameClass ? gGroundSet : c.terrainClass;
    EXPECT_EQ(gTerId[x][y], expected);
    // The tile must be one of the expected class's base tiles. The tile is printed on failure.
    EXPECT_TRUE(IsBaseTileOf(gTerrain[x][y], expected)) << gTerrain[x][y];
    // Unary + turns each record field into a plain integer, so EXPECT_EQ can take it and prints a
    // number rather than a character.
    EXPECT_EQ(+h.flags, c.flags);
    EXPECT_EQ(+h.obstacle, c.obstacle);
    EXPECT_GE(+h.height, c.heightLow);
    EXPECT_LE(+h.height, c.heightHigh);
    EXPECT_EQ(+h.sightCost, c.sightCost);
    EXPECT_TRUE(c.clears ? Cleared(x, y) : Untouched(x, y));
    EXPECT_EQ(+h.mark, 1);
    EXPECT_EQ(+h.label, 3);
  }
  // Stone cobbles (row 24) are painted after brick cobbles (row 23), so 483 is the last paving
  // class set.
  EXPECT_EQ(gPavingClass, 483) << "the last cobblestones laid are the map's paving";
}

TEST_F(BrushTest, CobblestonesBecomeTheMapsPaving) {
  // The fixture's map starts with paving class 47, and each cobble brush replaces it with its own
  // class.
  ASSERT_EQ(gPavingClass, 47);
  PaintBrickCobbles(10, 10);
  EXPECT_EQ(gPavingClass, 482);
  PaintStoneCobbles(11, 10);
  EXPECT_EQ(gPavingClass, 483);
}

// Twenty ground brushes run in turn on one water hex (class 40, height -1 or -3) in each of three
// seasons. The hex must come out byte for byte as it went in.
TEST_F(BrushTest, GroundBrushesLeaveWaterAlone) {
  const Brush ground[] = {
      PaintRedSand, PaintGreySand, PaintRedEarth, PaintBareEarth, PaintBeachSand, PaintShortGrass,
      PaintShortGrass2, PaintForestFloor, PaintMud, PaintVolcanicSand, PaintImpassable,
      [](int x, int y) { PaintWinterGround(x, y, 153); }, PaintHighGrass, PaintGrassland, PaintMeadow,
      PaintClearTerrain, PaintEarth, PaintMarsh, PaintBrickCobbles, PaintStoneCobbles,
  };
  for (int season : {0, 1, 2}) {
    gScenario.season = static_cast<uint8_t>(season);
    for (int16_t depth : {-1, -3}) {
      Furnish(20, 20, depth);
      // Class 40 is the class the lake brush lays in the table above, so the hex looks like a lake
      // to the brushes.
      gTerId[20][20] = 40;
      // The snapshot is taken after furnishing, so a brush that removed roads, overlays or smoke
      // would show up as a difference.
      const std::vector<uint8_t> before = HexState(20, 20);
      for (Brush b : ground) b(20, 20);
      EXPECT_TRUE(HexState(20, 20) == before) << "season " << season << ", height " << depth;
    }
  }
}

// Selects the brush in the switch below, because these brushes are called with only a hex.
enum class Painter { HighGrass, Grassland, ClearTerrain, Meadow, Lake, Marsh, Earth };

// A class set is used because some brushes pick among several classes; the summer meadow, for
// example, may give 485, 501 or 2.
struct SeasonCase {
  const char* what;
  Painter painter;
  int season, month, ground, location;
  bool arid, savannah;
  std::set<int> classes;  // any of these; empty: the class stays
  uint32_t flags;
  int16_t heightLow, heightHigh;
};

// Level 1 (height 12) hexes painted under each season, month, ground type,
// location and switch that changes a brush's choice.
TEST_F(BrushTest, SeasonsMonthsAndLocationsChooseTheGround) {
  // Every row starts from class 2 at height 12 with ground set 1. A height range of 12 to 13
  // allows a random rise of one, and 12 exactly marks a hex the brush left unchanged.
  const SeasonCase cases[] = {
      {"grass in the desert", Painter::HighGrass, 0, 6, 0, 999, false, false, {27}, HEX_SOFT_SAND, 12, 13},
      {"grass in June", Painter::HighGrass, 1, 6, 2, 999, false, false, {13}, HEX_TALL_GRASS, 12, 13},
      {"jungle grass", Painter::HighGrass, 1, 6, 3, 999, false, false, {13}, HEX_TALL_GRASS, 14, 15},
      {"grass in January snow", Painter::HighGrass, 2, 1, 2, 999, false, false, {215}, HEX_SNOWDRIFTS, 12, 13},
      {"grass in March snow", Painter::HighGrass, 2, 3, 2, 999, false, false, {154}, HEX_CLEAR, 12, 13},
      {"grass in a winter July", Painter::HighGrass, 2, 7, 2, 999, false, false, {400}, HEX_GRASS, 12, 13},
      {"grass in a summer February", Painter::HighGrass, 1, 2, 2, 999, false, false, {400}, HEX_TALL_GRASS, 12, 13},
      {"grass on the volcano", Painter::HighGrass, 1, 6, 3, 100, false, false, {286}, HEX_VOLCANIC_SAND, 12, 13},
      {"grass of a grey desert", Painter::HighGrass, 0, 6, 0, 140, false, false, {485}, 0, 12, 13},
      {"grass of a red desert", Painter::HighGrass, 0, 6, 0, 20, false, false, {451}, 0, 12, 13},
      {"savannah", Painter::Grassland, 1, 6, 2, 999, false, true, {400}, HEX_TALL_GRASS, 12, 13},
      {"grassland in January", Painter::Grassland, 1, 1, 2, 999, false, false, {400}, HEX_TALL_GRASS, 12, 13},
      {"grassland in September", Painter::Grassland, 1, 9, 2, 999, false, false, {400}, HEX_TALL_GRASS, 12, 13},
      {"grassland in April", Painter::Grassland, 1, 4, 2, 999, false, false, {384}, 0, 12, 13},
      {"grassland on the volcano", Painter::Grassland, 1, 6, 3, 100, false, false, {286}, HEX_VOLCANIC_SAND, 12, 13},
      {"grassland in a winter May", Painter::Grassland, 2, 5, 2, 999, false, false, {400}, HEX_GRASS, 12, 13},
      {"grassland in December snow", Painter::Grassland, 2, 12, 2, 999, false, false, {19}, 0, 12, 13},
      {"arid grassland", Painter::Grassland, 1, 6, 2, 999, true, false, {2}, HEX_GRASS, 12, 13},
      {"grassland in the desert", Painter::Grassland, 0, 6, 0, 999, false, false, {}, HEX_TALL_GRASS, 12, 12},
      {"clear desert", Painter::ClearTerrain, 0, 6, 0, 999, false, false, {37}, 0, 12, 13},
      {"clear winter", Painter::ClearTerrain, 2, 6, 2, 999, false, false, {19}, 0, 12, 13},
      {"clear in a summer February", Painter::ClearTerrain, 1, 2, 2, 999, false, false, {384}, 0, 12, 13},
      {"clear in June", Painter::ClearTerrain, 1, 6, 2, 999, false, false, {2}, 0, 10, 10},
      {"meadow in the desert", Painter::Meadow, 0, 6, 0, 999, false, false, {451}, 0, 12, 13},
      {"meadow in a winter May", Painter::Meadow, 2, 5, 2, 999, false, false, {485}, 0, 12, 13},
      {"meadow in December snow", Painter::Meadow, 2, 12, 2, 999, false, false, {}, 0, 12, 12},
      {"summer meadow", Painter::Meadow, 1, 6, 2, 999, false, false, {485, 501, 2}, 0, 12, 13},
      {"lake in summer", Painter::Lake, 1, 6, 2, 999, false, false, {40}, HEX_WATER, -3, -3},
      {"lake in January", Painter::Lake, 2, 1, 2, 999, false, false, {431}, 0, -2, -2},
      {"jungle lake in January", Painter::Lake, 2, 1, 3, 999, false, false, {40}, HEX_WATER, -3, -3},
      {"marsh in summer", Painter::Marsh, 1, 6, 2, 999, false, false, {333}, HEX_SWAMP, -1, -1},
      {"marsh in winter", Painter::Marsh, 2, 6, 2, 999, false, false, {}, 0, 12, 12},
      {"arid earth", Painter::Earth, 1, 6, 2, 999, true, false, {451}, 0, 10, 10},
      {"desert earth", Painter::Earth, 0, 6, 0, 999, false, false, {451, 535}, 0, 10, 10},
      {"winter earth", Painter::Earth, 2, 6, 2, 999, false, false, {247}, HEX_MUD, 10, 10},
  };
  for (const SeasonCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Reset on every case so that no row sees a ground set an earlier case changed.
    gGroundSet = 1;
    const int x = 30, y = 30;
    SetGround(x, y, 2, 12);
    // Sets season, month, ground type, location and the arid and savannah switches together, in
    // the order of the row's fields.
    SetClimate(c.season, c.month, c.ground, c.location, c.arid, c.savannah);
    switch (c.painter) {
      case Painter::HighGrass: PaintHighGrass(x, y); break;
      case Painter::Grassland: PaintGrassland(x, y); break;
      case Painter::ClearTerrain: PaintClearTerrain(x, y); break;
      case Painter::Meadow: PaintMeadow(x, y); break;
      case Painter::Lake: PaintLake(x, y); break;
      case Painter::Marsh: PaintMarsh(x, y); break;
      case Painter::Earth: PaintEarth(x, y); break;
    }
    const std::set<int> classes = c.classes.empty() ? std::set<int>{2} : c.classes;
    EXPECT_TRUE(classes.count(gTerId[x][y])) << gTerId[x][y];
    EXPECT_TRUE(IsBaseTileOf(gTerrain[x][y], gTerId[x][y]));
    EXPECT_EQ(+gBlock[x][y].flags, c.flags);
    EXPECT_GE(+gBlock[x][y].height, c.heightLow);
    EXPECT_LE(+gBlock[x][y].height, c.heightHigh);
    // The lake's shore must not reach the next case's hex.
    NewMap(kMapColumns, kMapRows, 1);
  }
}

// Ground type 3 (jungle) gives obstacle 3. Adding location 100 switches to class 286, and the
// height stays at 12 or 13 rather than rising by two.
TEST_F(BrushTest, JungleGrassStandsTallerUnlessTheVolcanoReplacesIt) {
  gScenario.groundType = 3;
  SetGround(30, 30, 2, 12);
  PaintHighGrass(30, 30);
  EXPECT_EQ(+gBlock[30][30].obstacle, 3);
  gScenario.locationId = 100;
  // The hex is laid again so the second paint starts from the same class and height.
  SetGround(30, 30, 2, 12);
  PaintHighGrass(30, 30);
  EXPECT_EQ(gTerId[30][30], 286);
  EXPECT_LE(+gBlock[30][30].height, 13) << "a fresh height, without the jungle's two";
}

// Each case paints a field type on a road hex at a given height. It expects either a field class
// with HEX_FIELD replacing the road flag, or, for a non-field type, the hex unchanged.
TEST_F(BrushTest, FieldsFollowTheHeightButStopAtLevel15) {
  struct Case {
    int fieldType;
    int16_t height;
    int terrainClass;  // -1: the hex is left as it was
    int16_t heightAfter;
  };
  const Case cases[] = {
      {9, 175, 183, 171},  // level 17 takes the level-15 tile, keeps its height
      {9, 157, 183, 151},
      {55, 30, 186, 33},   // wheat stands two higher
      {230, 5, 230, 1},
      {9, -2, 9, 1},       // water below 10 counts as level 0
      {415, 20, 417, 21},
      {5, 30, -1, 30},     // not a field family
      {5, 5, 5, 1},        // below 10 any class is laid
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fieldType << " at " << c.height);
    // The road flag makes a refused paint visible: it survives only when the brush left the hex
    // alone.
    SetGround(40, 40, 2, c.height, HEX_ROAD);
    PaintField(c.fieldType, 40, 40);
    // A row with -1 expects the class 2 laid by SetGround and the road flag, with the height
    // unchanged (30 stays 30).
    if (c.terrainClass < 0) {
      EXPECT_EQ(gTerId[40][40], 2);
      EXPECT_EQ(+gBlock[40][40].flags, HEX_ROAD);
    } else {
      EXPECT_EQ(gTerId[40][40], c.terrainClass);
      EXPECT_EQ(+gBlock[40][40].flags, HEX_FIELD);
    }
    EXPECT_EQ(+gBlock[40][40].height, c.heightAfter);
  }
}

// Rough ground comes by chance, so each case paints 38 hexes down column 50. The class and flag
// sets admit either result; for example, set 18 may give class 20 or 24 and flags 0 or HEX_ROUGH.
TEST_F(BrushTest, HillHexesTakeTheGroundSetsLevelAndRoughByChance) {
  struct Case {
    int groundSet, season, levelIndex, hillNumber, rough;
    std::set<int> classes;
    std::set<uint32_t> flags;
  };
  // These rows expect ClassAtLevel(set, index + 1); for example, level index 5 on set 1 expects
  // ClassAtLevel(1, 6).
  const Case cases[] = {
      {1, 1, 1, 3, 0, {3}, {0}},
      {1, 1, 5, 3, 0, {ClassAtLevel(1, 6)}, {0}},
      {18, 2, 1, 20, 1000, {20, 24}, {0, HEX_ROUGH}},
      {334, 0, 5, 20, 1000, {340, 440}, {0, HEX_ROUGH}},
      {285, 1, 6, 20, 1000, {292, ClassAtLevel(5, 7)}, {HEX_VOLCANIC_SAND, HEX_ROUGH}},
      {36, 0, 10, 20, 1000, {ClassAtLevel(36, 11), ClassAtLevel(32, 11)}, {0, HEX_ROUGH}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "ground set " << c.groundSet << ", level index " << c.levelIndex);
    gGroundSet = static_cast<int16_t>(c.groundSet);
    gScenario.season = static_cast<uint8_t>(c.season);
    gGenRough = static_cast<int16_t>(c.rough);
    for (int y = 2; y < 40; ++y) {
      // The road flag is laid before each paint and no allowed flag set holds it, so the brush
      // must replace the flags.
      gBlock[50][y].flags = HEX_ROAD;
      PaintHillHex(c.levelIndex, 50, y, c.hillNumber);
      EXPECT_TRUE(c.classes.count(gTerId[50][y])) << gTerId[50][y];
      EXPECT_TRUE(c.flags.count(+gBlock[50][y].flags)) << +gBlock[50][y].flags;
      EXPECT_TRUE(IsBaseTileOf(gTerrain[50][y], gTerId[50][y]));
    }
  }
}

// The chance of rough in 1,000 hexes of each level with no rough level
// set: none up to level index 8, 5 in 100 from 9, 5 + hill number from 13;
// the highest chances stop at 70 in 100.
TEST_F(BrushTest, HillRoughChance) {
  // Worked bounds: at index 13 with hill number 20 the chance is 5 + 20 = 25 in 100, about 250
  // hexes, inside 200 to 300. At index 14 with hill number 100 the chance of 105 stops at 70,
  // about 700 hexes.
  struct Case {
    int levelIndex, hillNumber, rough, low, high;
  };
  const Case cases[] = {
      {0, 20, 0, 0, 0}, {8, 20, 0, 0, 0}, {9, 20, 0, 20, 85},
      {12, 20, 0, 20, 85}, {13, 20, 0, 200, 300}, {14, 100, 3000, 640, 760},
  };
  gGroundSet = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.levelIndex);
    gGenRough = static_cast<int16_t>(c.rough);
    int rough = 0;
    for (int k = 0; k < 1000; ++k) {
      PaintHillHex(c.levelIndex, 60, 60, c.hillNumber);
      // The flags are not reset between paints, so the count is right only if each paint sets them
      // anew.
      rough += gBlock[60][60].flags == HEX_ROUGH;
    }
    EXPECT_GE(rough, c.low);
    EXPECT_LE(rough, c.high);
  }
}

TEST_F(BrushTest, HighHillLevelsAndLowGround) {
  struct Level {
    int groundSet, level, terrainClass;
  };
  // Level 20 on set 1 gives class 68, the same as level 15. Sets 36 and 26 both give 130 at level
  // 5.
  for (const Level& c : {Level{1, 4, 57}, Level{1, 15, 68}, Level{1, 20, 68}, Level{18, 10, 99},
                         Level{334, 6, 340}, Level{383, 8, 391}, Level{36, 5, 130}, Level{26, 5, 130}}) {
    gGroundSet = static_cast<int16_t>(c.groundSet);
    PaintHighHillLevel(70, 70, c.level);
    EXPECT_EQ(gTerId[70][70], c.terrainClass) << c.groundSet << " level " << c.level;
  }
  struct Low {
    int16_t height;
    int topLevel;
    bool low;
  };
  // Under top level 30, height 20 is low but 21 is not. In these rows a negative height is never
  // low.
  for (const Low& c : {Low{20, 30, true}, Low{21, 30, false}, Low{-1, 30, false}, Low{0, 30, true},
                       Low{5, 5, true}, Low{6, 11, false}, Low{6, 5, false}}) {
    // Only the height is changed; the same hex is reused for every row.
    gBlock[70][70].height = c.height;
    EXPECT_EQ(IsLowGround(70, 70, c.topLevel), c.low) << c.height << " under " << c.topLevel;
  }
}

TEST_F(BrushTest, GroundSetForANewMap) {
  struct Case {
    const char* what;
    int start, season, month, ground, location;
    bool arid, savannah;
    std::set<int> sets;
  };
  // Start 36 marks a desert map and calls the desert chooser; the other rows use the summer
  // chooser. A set with two members allows a random pick.
  const Case cases[] = {
      {"red desert", 36, 0, 6, 0, 20, false, false, {334, 534}},
      {"grey desert", 36, 0, 6, 0, 150, false, false, {350}},
      {"other desert", 36, 0, 6, 0, 1, false, false, {36}},
      {"early summer", 1, 1, 3, 2, 1, false, false, {383}},
      {"late summer", 1, 1, 11, 2, 1, false, false, {383}},
      {"late arid summer", 1, 1, 11, 2, 1, true, false, {450, 534}},
      {"arid June", 1, 1, 6, 2, 1, true, false, {450, 534}},
      {"jungle spring", 1, 1, 3, 3, 1, false, false, {1}},
      {"June", 1, 1, 6, 2, 1, false, false, {1}},
      {"savannah in winter", 18, 2, 1, 2, 1, false, true, {383}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gGroundSet = static_cast<int16_t>(c.start);
    SetClimate(c.season, c.month, c.ground, c.location, c.arid, c.savannah);
    if (c.start == 36)
      ChooseDesertGroundSet();
    else
      ChooseSummerGroundSet();
    EXPECT_TRUE(c.sets.count(gGroundSet)) << gGroundSet;
  }
}

TEST_F(BrushTest, RoughAndHouselessClasses) {
  struct Case {
    int terrainClass;
    bool rough, houseless;
  };
  // The rows sit on both sides of range edges (4/5, 8/9, 80/81, 229/230, 279/280), so a shifted
  // bound would fail.
  const Case cases[] = {
      {4, false, false},   {5, true, false},    {8, true, false},    {9, false, false},
      {69, true, false},   {80, true, false},   {81, false, false},  {105, true, false},
      {152, true, false},  {153, false, false}, {366, true, false},  {381, true, false},
      {433, false, false}, {434, true, false},  {449, true, false},  {229, false, false},
      {230, false, true},  {261, false, true},  {262, false, false}, {263, false, false},
      {264, false, true},  {279, false, true},  {280, false, false},
  };
  for (const Case& c : cases) {
    // Only the class is set, so both predicates decide from gTerId alone.
    gTerId[80][80] = static_cast<int16_t>(c.terrainClass);
    EXPECT_EQ(IsRoughTerrain(80, 80), c.rough) << c.terrainClass;
    EXPECT_EQ(IsMudPaddyOrImpassable(80, 80), c.houseless) << c.terrainClass;
  }
}

// A plain TEST, since these size functions read no map. The valid sizes run from 20 to 160 wide
// and from 20 to 200 tall.
TEST(MapSize, LimitsOfTheLayers) {
  struct Case {
    int width, height;
    bool valid;
  };
  for (const Case& c : {Case{20, 20, true}, Case{160, 200, true}, Case{19, 80, false}, Case{161, 80, false},
                        Case{100, 19, false}, Case{100, 201, false}, Case{-160, 200, false}})
    EXPECT_EQ(IsValidMapSize(c.width, c.height), c.valid) << c.width << " x " << c.height;
  struct Preference {
    int value, largest, size;
  };
  // A preference below 20 falls back to the largest size (10 gives 160). One above the largest is
  // cut to it (201 gives 200), and one in range is kept (199 stays 199).
  for (const Preference& p : {Preference{10, 160, 160}, Preference{170, 160, 160}, Preference{20, 160, 20},
                              Preference{160, 160, 160}, Preference{199, 200, 199}, Preference{201, 200, 200}})
    EXPECT_EQ(MapSizeFromPreference(p.value, p.largest), p.size) << p.value;
}

}  // namespace
}  // namespace mapgentest
