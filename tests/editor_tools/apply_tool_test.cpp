// Every tool of the map editor on one hex of a small map: what the hex
// holds before and after.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/blast.h"
#include "mapgen/brushes.h"
#include "mapgen/editor_tools.h"
#include "mapgen/urbanisation.h"
#include "tests/editor_tools/editor_tools_fixture.h"
#include "world/random.h"
#include "world/terrain_classes.h"

namespace toolstest {
namespace {

using Check = std::function<void(const HexSnapshot& before, const HexSnapshot& after)>;

// One row of the table-driven test. The tool number is what ApplyEditorTool receives, and the name
// only feeds the trace message. The prepare step runs on the fresh map before the "before"
// snapshot is taken. The check then compares that snapshot with the hex after the tool.
struct ToolCase {
  int tool;
  const char* name;
  std::function<void()> prepare;  // on hex (kX, kY); may be empty
  Check check;
};

// Returns the shape file index that gTerrainClass stores for a class. The tests divide field or
// paved values by 250 and compare the quotient with it, while the remainder is read as the frame
// (see the wooden house check).
int ShapeOf(int terrainClass) { return gTerrainClass[static_cast<size_t>(terrainClass)].shapeFile; }

// The fixture the tests share. The helpers it inherits (NewMap, Furnish, HexSnapshot,
// LayersCleared, kX, kY, kWidth, kHeight) set up and read the global map arrays that
// ApplyEditorTool writes.
class ApplyToolTest : public ToolsFixture {
 protected:
  // The flags of the hexes a building at (kX, kY) may cover, together.
  static uint32_t SiteFlags() {
    // The footprint is columns kX..kX+3 and rows kY..kY+2, which is twelve hexes. ORing their
    // flags lets a test ask whether any covered hex took a building flag without knowing the exact
    // footprint a draw produced.
    uint32_t flags = 0;
    for (int x = kX; x <= kX + 3; ++x)
      for (int y = kY; y <= kY + 2; ++y) flags |= gBlock[x][y].flags;
    return flags;
  }
};

// Tools that set fixed values, on a furnished hex of the summer map.
TEST_F(ApplyToolTest, EachToolChangesTheHexAsItsNameSays) {
  // Cases that use furnish start on a hex that already holds flags, height and layers. This lets
  // them prove which values a tool keeps, ORs into or wipes. Cases with nullptr start from the
  // bare hex NewMap leaves.
  auto furnish = [] { Furnish(kX, kY); };
  // Builds the swamp check for one class. The swamp flag is ORed onto whatever flags the furnished
  // hex had. Height, obstacle and river are forced to fixed values, with river -1 meaning no river
  // piece.
  auto swamp = [](int cls) {
    return [cls](const HexSnapshot& b, const HexSnapshot& a) {
      EXPECT_EQ(a.terId, cls);
      EXPECT_EQ(a.height, -2);
      EXPECT_EQ(a.obstacle, 2);
      EXPECT_EQ(a.flags, b.flags | HEX_SWAMP);
      EXPECT_EQ(a.river, -1);
    };
  };
  // Builds the hill check. The height is ten per level: level 1 gives 10 and level 15 gives 150. A
  // class of -1 skips the class test for the high hills, whose class level is checked in
  // HighHillToolsRaiseTheHexToTheirLevel instead. A hill wipes every flag, the obstacle and the
  // layers.
  auto hill = [](int cls, int height) {
    return [cls, height](const HexSnapshot&, const HexSnapshot& a) {
      if (cls >= 0) {
        EXPECT_EQ(a.terId, cls);
      }
      EXPECT_EQ(a.height, height);
      EXPECT_EQ(a.flags, 0u);
      EXPECT_EQ(a.obstacle, 0);
      EXPECT_TRUE(LayersCleared(kX, kY));
      EXPECT_EQ(a.river, -1);
    };
  };
  // Builds the rough check for one terrain family. The class is the family's level-1 class because
  // the furnished hex stands at 17. The obstacle is a random draw, so only the range 2..4
  // inclusive is tested, while sight cost is fixed at 20.
  auto rough = [](int family) {
    return [family](const HexSnapshot& b, const HexSnapshot& a) {
      EXPECT_EQ(a.terId, ClassAtLevel(family, 1));  // the hex stands at height 17
      EXPECT_EQ(a.flags, b.flags | HEX_ROUGH);
      EXPECT_GE(a.obstacle, 2);
      EXPECT_LE(a.obstacle, 4);
      EXPECT_EQ(a.sightCost, 20);
      EXPECT_TRUE(LayersCleared(kX, kY));
    };
  };
  // The furnished hex stands at height 17: the field's level-1 class.
  auto cultivated = [](int levelOneClass) {
    return [levelOneClass](const HexSnapshot&, const HexSnapshot& a) {
      EXPECT_EQ(a.terId, levelOneClass);
      EXPECT_EQ(a.height, 10);  // 17 rounded down
      EXPECT_EQ(a.obstacle, 0);
    };
  };
  // Several names repeat with different tool numbers, such as tools 8 and 66, both named Swamp but
  // giving classes 10 and 333. The tool number is what matters, and the name only labels failures.
  const std::vector<ToolCase> cases = {
      {7, "Clear", furnish,
       [](const HexSnapshot&, const HexSnapshot& a) {
         EXPECT_EQ(a.flags, 0u);
         EXPECT_EQ(a.height, 0);
         EXPECT_EQ(a.obstacle, 0);
         EXPECT_EQ(a.terId, 1);
         EXPECT_TRUE(LayersCleared(kX, kY));
       }},
      {8, "Swamp", furnish, swamp(10)},
      {65, "Winter Swamp", furnish, swamp(30)},
      {66, "Swamp", furnish, swamp(333)},
      {9, "Level 1 Hill", furnish, hill(2, 10)},
      {10, "Level 2 Hill", furnish, hill(3, 20)},
      {29, "Level 3 Hill", furnish, hill(4, 30)},
      {36, "Level 4 Hill", furnish, hill(-1, 40)},
      {47, "Level 15 Hill", furnish, hill(-1, 150)},
      {11, "Rough", furnish, rough(5)},
      {69, "Grey Rough Terrain", furnish, rough(366)},
      {70, "Rough Terrain", furnish, rough(5)},
      {71, "Desert Rough", furnish, rough(32)},
      {72, "Snow Rough", furnish, rough(22)},
      {76, "Rough", furnish, rough(434)},
      {12, "Water", furnish,
       [](const HexSnapshot&, const HexSnapshot& a) {
         EXPECT_EQ(a.terId, 40);
         EXPECT_EQ(a.height, -3);
         EXPECT_EQ(a.flags, HEX_WATER);
         EXPECT_TRUE(LayersCleared(kX, kY));
       }},
      {13, "Trees", nullptr,
       [](const HexSnapshot& b, const HexSnapshot& a) {
         EXPECT_EQ(a.terId, b.terId);
         EXPECT_EQ(a.terrain, b.terrain);
         // Trees keep the hex's class and terrain and write only the field layer. Class 17 is also
         // the trees class of the "summer June" row in SeasonalToolsFollowSeasonMonthAndPlace.
         EXPECT_EQ(a.field / 250, ShapeOf(17));
         EXPECT_EQ(a.flags, HEX_TREES);
         EXPECT_GE(a.obstacle, 8);
         EXPECT_LE(a.obstacle, 13);
         // The sight cost takes one of two values, so either is accepted. The obstacle is likewise
         // checked only against its range, 8..13 inclusive.
         EXPECT_TRUE(a.sightCost == 30 || a.sightCost == 40);
       }},
      {48, "Orchard", nullptr,
       [](const HexSnapshot&, const HexSnapshot& a) {
         EXPECT_EQ(a.field, ShapeOf(262) * 250);
         EXPECT_EQ(a.flags, HEX_TREES);
         EXPECT_GE(a.obstacle, 3);
         EXPECT_LE(a.obstacle, 4);
         EXPECT_EQ(a.sightCost, 30);
       }},
      {14, "Secondary Road", furnish,
       [](const HexSnapshot& b, const HexSnapshot& a) {
         EXPECT_EQ(a.flags, b.flags | HEX_ROAD);
         EXPECT_EQ(a.obstacle, 0);
         EXPECT_EQ(a.sightCost, 0);
       }},
      {15, "Paved Road", furnish,
       [](const HexSnapshot& b, const HexSnapshot& a) {
         EXPECT_EQ(a.flags, b.flags | HEX_PAVED_ROAD);
         EXPECT_EQ(a.obstacle, b.obstacle);
       }},
      {59, "Railway", furnish,
       [](const HexSnapshot& b, const HexSnapshot& a) {
         EXPECT_EQ(a.flags, b.flags | HEX_RAILWAY);
         EXPECT_EQ(a.obstacle, 0);
         EXPECT_EQ(a.sightCost, 0);
       }},
      {61, "Tramlines", furnish,
       [](const HexSnapshot& b, const HexSnapshot& a) {
         EXPECT_EQ(a.flags, b.flags | HEX_TRAMLINE);
         EXPECT_EQ(a.obstacle, 0);
       }},
      {16, "Stream", furnish,
       [](const HexSnapshot& b, const HexSnapshot& a) { EXPECT_EQ(a.flags, b.flags | HEX_STREAM); }},
      {55, "Bocage Hedgerow", furnish,
       [](const HexSnapshot&, const HexSnapshot& a) { EXPECT_EQ(a.flags, HEX_HEDGEROW); }},
      {56, "Trench", furnish,
       [](const HexSnapshot&, const HexSnapshot& a) { EXPECT_EQ(a.flags, HEX_TRENCH); }},
      {17, "Wooden House", nullptr,
       [](const HexSnapshot& b, const HexSnapshot& a) {
         // A single house of frames 30..99: wooden, class 46.
         EXPECT_EQ(a.paved / 250, ShapeOf(51));
         // Only the house frame is random. The quotient must be the shape of class 51 and the
         // remainder must be at least 30.
         EXPECT_GE(a.paved % 250, 30);
         EXPECT_EQ(a.flags, HEX_WOODEN_BUILDING);
         EXPECT_EQ(a.terId, 46);
         EXPECT_EQ(a.sightCost, 100);
         // A house raises the hex by at least 7 above its old height, so the check is a lower
         // bound and not an exact value.
         EXPECT_GE(a.height, b.height + 7);
       }},
      {18, "Stone Building", nullptr,
       [](const HexSnapshot&, const HexSnapshot& a) {
         EXPECT_EQ(a.paved / 250, ShapeOf(51));
         // The stone building tool may leave either building flag, so the check only demands that
         // one of the two is set.
         EXPECT_NE(a.flags & (HEX_STONE_BUILDING | HEX_WOODEN_BUILDING), 0u);
       }},
      {19, "Grass Field", nullptr,
       [](const HexSnapshot&, const HexSnapshot& a) { EXPECT_EQ(a.flags, HEX_TALL_GRASS); }},
      {58, "Soft Sand", nullptr,
       [](const HexSnapshot&, const HexSnapshot& a) { EXPECT_EQ(a.flags, HEX_TALL_GRASS); }},
      {21, "Beach", furnish,
       [](const HexSnapshot&, const HexSnapshot& a) {
         EXPECT_EQ(a.terId, 466);
         EXPECT_EQ(a.flags, HEX_SLOPE);
         EXPECT_EQ(a.height, 0);
         EXPECT_EQ(a.obstacle, 0);
         EXPECT_TRUE(LayersCleared(kX, kY));
       }},
      {22, "Wheat Field", nullptr,
       [](const HexSnapshot&, const HexSnapshot& a) {
         EXPECT_EQ(a.terId, 55);
         EXPECT_EQ(a.flags, HEX_FIELD);
       }},
      {28, "Crops", nullptr,
       [](const HexSnapshot&, const HexSnapshot& a) {
         EXPECT_EQ(a.terId, 9);
         EXPECT_EQ(a.flags, HEX_FIELD);
       }},
      {51, "Paddy Field", furnish, cultivated(231)},
      {62, "Tilled Field", furnish, cultivated(302)},
      {63, "Mid winter fields", furnish, cultivated(318)},
      {64, "Light snow winter fields", furnish, cultivated(199)},
      {73, "Crop Stubble", furnish, cultivated(416)},
      {30, "Pavement", furnish,
       [](const HexSnapshot&, const HexSnapshot& a) {
         EXPECT_EQ(a.terId, 47);
         EXPECT_EQ(a.flags, HEX_CITY_PAVING);
         EXPECT_EQ(a.height, 0);
         EXPECT_EQ(a.obstacle, 0);
         EXPECT_TRUE(LayersCleared(kX, kY));
       }},
  };
  // Each case gets a fresh map through NewMap, so flags, classes and layers left by the previous
  // tool cannot leak into the next case's "before" snapshot.
  for (const ToolCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " (tool " + std::to_string(c.tool) + ")");
    NewMap(kWidth, kHeight, 1);
    if (c.prepare) c.prepare();
    const HexSnapshot before = HexSnapshot::Of(kX, kY);
    // The tool number goes through int16_t, the type ApplyEditorTool takes for its tool argument.
    ApplyEditorTool(kX, kY, static_cast<int16_t>(c.tool));
    c.check(before, HexSnapshot::Of(kX, kY));
  }
}

// The ground tools are the terrain brushes: the same draws give the same
// hex as the brush itself.
TEST_F(ApplyToolTest, GroundToolsPaintWithTheirBrush) {
  // Pairs a tool number with the brush function it should match. Winter ground takes an extra
  // class argument (153 or 214), so those rows wrap the brush in a lambda.
  struct BrushCase {
    int tool;
    std::function<void(int, int)> brush;
  };
  const std::vector<BrushCase> cases = {
      {19, PaintHighGrass},
      {58, PaintHighGrass},
      {49, [](int x, int y) { PaintWinterGround(x, y, 153); }},
      {50, [](int x, int y) { PaintWinterGround(x, y, 214); }},
      {52, PaintImpassable},
      {53, PaintMud},
      {57, PaintVolcanicSand},
      {67, PaintRedSand},
      {68, PaintGreySand},
      {77, PaintClearTerrain},
      {78, PaintBareEarth},
      {79, PaintBeachSand},
      {80, PaintBrickCobbles},
      {81, PaintStoneCobbles},
      {82, PaintShortGrass},
      {83, PaintShortGrass2},
      {84, PaintForestFloor},
      {85, PaintRedEarth},
  };
  // The twin hex sits four columns away and is furnished exactly like the test hex. Any difference
  // after painting must therefore come from the tool and the brush, not from the starting state.
  constexpr int kTwinX = kX + 4;
  for (const BrushCase& c : cases) {
    SCOPED_TRACE("tool " + std::to_string(c.tool));
    NewMap(kWidth, kHeight, 1);
    Furnish(kX, kY);
    Furnish(kTwinX, kY);
    // The generator is reseeded to 5 before the tool and again before the brush, so both consume
    // identical random draws. Without the second reseed, the random parts of the two hexes would
    // differ and the equality check would fail.
    RandomSeed(5);
    ApplyEditorTool(kX, kY, static_cast<int16_t>(c.tool));
    RandomSeed(5);
    c.brush(kTwinX, kY);
    const HexSnapshot tool = HexSnapshot::Of(kX, kY), brush = HexSnapshot::Of(kTwinX, kY);
    EXPECT_TRUE(tool == brush);
    // The hex at (kX+2, kY+2) is neither furnished nor painted. If the tool's result still
    // differed from nothing, a tool and brush that both did nothing would pass the equality check
    // above.
    EXPECT_FALSE(tool == HexSnapshot::Of(kX + 2, kY + 2));  // the hex did change
  }
}

TEST_F(ApplyToolTest, NumbersWithoutToolAndHexesOffTheMapChangeNothing) {
  // These numbers cover negatives, zero, gaps between real tools (6, 20, 25..27, 35, 60, 75) and
  // values past the last tool (86 and up). The map is not renewed between them, so Furnish
  // reapplies the same start each time.
  for (int tool : {-1, 0, 6, 20, 25, 26, 27, 35, 60, 75, 86, 888, 9999}) {
    SCOPED_TRACE("tool " + std::to_string(tool));
    Furnish(kX, kY);
    const HexSnapshot before = HexSnapshot::Of(kX, kY);
    ApplyEditorTool(kX, kY, static_cast<int16_t>(tool));
    EXPECT_TRUE(HexSnapshot::Of(kX, kY) == before);
  }
  // The border ring and beyond, with a tool that changes any hex.
  const int edges[][2] = {{0, 5}, {5, 0}, {kWidth - 1, 5}, {5, kHeight - 1}, {kWidth, 5}, {-1, 5}, {200, 300}};
  for (const auto& e : edges) {
    SCOPED_TRACE(std::to_string(e[0]) + ", " + std::to_string(e[1]));
    // The coordinates (-1, 5), (kWidth, 5) and (200, 300) may lie outside the arrays. Only
    // coordinates the map storage holds are snapshot and compared, but the call is made for every
    // pair. Tool 12 (Water) is used because on a map hex it changes everything.
    const bool stored = InMapStorage(e[0], e[1]);
    const HexSnapshot before = stored ? HexSnapshot::Of(e[0], e[1]) : HexSnapshot{};
    ApplyEditorTool(static_cast<int16_t>(e[0]), static_cast<int16_t>(e[1]), 12);
    if (stored) {
      EXPECT_TRUE(HexSnapshot::Of(e[0], e[1]) == before);
    }
  }
}

TEST_F(ApplyToolTest, HighHillToolsRaiseTheHexToTheirLevel) {
  // Tools 36..47 are hill levels 4..15, since the level is the tool number minus 32. For example,
  // tool 36 gives level 4 at height 40, and tool 47 gives level 15 at height 150, matching the
  // table rows.
  for (int tool = 36; tool <= 47; ++tool) {
    SCOPED_TRACE("tool " + std::to_string(tool));
    Furnish(kX, kY);
    ApplyEditorTool(kX, kY, static_cast<int16_t>(tool));
    const int level = tool - 32;
    EXPECT_EQ(Val(gBlock[kX][kY].height), level * 10);
    EXPECT_EQ(Val(gTerrainClass[static_cast<size_t>(gTerId[kX][kY])].level), level);
    EXPECT_EQ(Val(gBlock[kX][kY].flags), 0u);
    EXPECT_TRUE(LayersCleared(kX, kY));
  }
}

TEST_F(ApplyToolTest, ClearAndWaterTakeMapObjectsOffTheHex) {
  for (int tool : {7, 12, 74}) {
    SCOPED_TRACE("tool " + std::to_string(tool));
    // The object table is emptied first so that only the five objects placed below exist. Their x
    // values after the tool show which objects were moved off: -1 means moved off.
    ClearMapObjects();
    PlaceObject(5, kX, kY);     // a unit stays
    PlaceObject(1200, kX, kY);  // below the editor's range: stays
    PlaceObject(1201, kX, kY);
    PlaceObject(31999, kX, kY);
    PlaceObject(1300, kX + 1, kY);  // another hex
    ApplyEditorTool(kX, kY, static_cast<int16_t>(tool));
    EXPECT_EQ(Val(gLoc[5].x), kX);
    EXPECT_EQ(Val(gLoc[1200].x), kX);
    // Numbers from 1201 up to 31999 are taken off the hex. Number 5 and 1200 stay, and so does
    // 1300 because it stands on the neighbouring hex.
    EXPECT_EQ(Val(gLoc[1201].x), -1);
    EXPECT_EQ(Val(gLoc[31999].x), -1);
    EXPECT_EQ(Val(gLoc[1300].x), kX + 1);
  }
}

TEST_F(ApplyToolTest, ThickIceOnlyInMidwinter) {
  // In the default climate, thick ice (tool 74) leaves the furnished hex exactly as it was.
  Furnish(kX, kY);
  const HexSnapshot summer = HexSnapshot::Of(kX, kY);
  ApplyEditorTool(kX, kY, 74);
  EXPECT_TRUE(HexSnapshot::Of(kX, kY) == summer);

  // Season 2, month 1 is winter January in the seasonal table. Only here does tool 74 lay class
  // 431 at height -2 and wipe the flags, obstacle and layers.
  SetClimate(2, 1, 2, 999, false, false);
  ApplyEditorTool(kX, kY, 74);
  const HexSnapshot a = HexSnapshot::Of(kX, kY);
  EXPECT_EQ(a.terId, 431);
  EXPECT_EQ(a.flags, 0u);
  EXPECT_EQ(a.height, -2);
  EXPECT_EQ(a.obstacle, 0);
  EXPECT_TRUE(LayersCleared(kX, kY));

  // A fresh map is made so the March check starts from a hex without the ice laid just before.
  // Otherwise the unchanged-hex check would hold trivially.
  NewMap(kWidth, kHeight, 18);
  SetClimate(2, 3, 2, 999, false, false);  // winter, but not midwinter
  const HexSnapshot march = HexSnapshot::Of(kX, kY);
  ApplyEditorTool(kX, kY, 74);
  EXPECT_TRUE(HexSnapshot::Of(kX, kY) == march);
}

TEST_F(ApplyToolTest, TreesAndOrchardsKeepOffRoadsBuildingsAndWater) {
  // Each blocking flag is set alone and replaces whatever the hex held, so each run shows that
  // this single flag is enough to refuse both trees (13) and orchard (48).
  for (uint32_t flag : {HEX_PAVED_ROAD, HEX_ROAD, HEX_WOOD_BRIDGE, HEX_STONE_BRIDGE, HEX_STONE_BUILDING,
                        HEX_WOODEN_BUILDING, HEX_WATER, HEX_STREAM}) {
    for (int tool : {13, 48}) {
      SCOPED_TRACE(std::to_string(flag) + " tool " + std::to_string(tool));
      gBlock[kX][kY].flags = flag;
      const HexSnapshot before = HexSnapshot::Of(kX, kY);
      ApplyEditorTool(kX, kY, static_cast<int16_t>(tool));
      EXPECT_TRUE(HexSnapshot::Of(kX, kY) == before);
    }
  }
}

// Over water, shallow ground or a water class the lines become bridges.
TEST_F(ApplyToolTest, LinesOverWaterBecomeBridges) {
  struct BridgeCase {
    int tool;
    uint32_t flags;
  };
  // Over water, the road becomes a wooden bridge and the paved road a stone bridge. The railway
  // and tramline keep their own flag beside the bridge flag. The flags are compared whole, so no
  // road flag may remain.
  const BridgeCase cases[] = {{14, HEX_WOOD_BRIDGE},
                              {15, HEX_STONE_BRIDGE},
                              {59, HEX_STONE_BRIDGE | HEX_RAILWAY},
                              {61, HEX_WOOD_BRIDGE | HEX_TRAMLINE}};
  for (const BridgeCase& c : cases) {
    for (int ground : {0, 1}) {  // height -1; class 40 at height 0
      SCOPED_TRACE("tool " + std::to_string(c.tool) + " ground " + std::to_string(ground));
      NewMap(kWidth, kHeight, 1);
      if (ground == 0) {
        gBlock[kX][kY].height = -1;
      } else {
        SetHexClass(kX, kY, 40);
      }
      // Setting obstacle 5 and sight cost 15 first lets the test see that a bridge keeps them. On
      // dry ground, the road and railway tools set the obstacle to 0 (see the Secondary Road
      // case).
      gBlock[kX][kY].obstacle = 5;
      gBlock[kX][kY].sightCost = 15;
      ApplyEditorTool(kX, kY, static_cast<int16_t>(c.tool));
      EXPECT_EQ(Val(gBlock[kX][kY].flags), c.flags);
      EXPECT_EQ(Val(gBlock[kX][kY].obstacle), 5);  // a bridge keeps them
      EXPECT_EQ(Val(gBlock[kX][kY].sightCost), 15);
    }
  }
}

// The trees, rough, wheat and crops of the season and place.
TEST_F(ApplyToolTest, SeasonalToolsFollowSeasonMonthAndPlace) {
  // The fields hold the climate given to SetClimate, the value for gJungle, and then the expected
  // rough family, trees class, wheat class and crops class.
  struct SeasonCase {
    const char* name;
    int season, month, ground, location;
    bool arid, savannah;
    int jungle;
    int rough, trees, wheat, crops;
  };
  // Arid ground turns winter May back into the summer values. Desert locations 20 and 174 get
  // rough 434 and wheat 12, while location 21 gets rough 32 and soft sand (26).
  const SeasonCase cases[] = {
      {"summer June", 1, 6, 2, 999, false, false, 0, 5, 17, 55, 9},
      {"summer March", 1, 3, 2, 999, false, false, 0, 5, 382, 55, 9},
      {"summer October", 1, 10, 2, 999, false, false, 0, 5, 516, 55, 9},
      {"summer December", 1, 12, 2, 999, false, false, 0, 5, 382, 55, 9},
      {"summer jungle", 1, 6, 3, 999, false, false, 1, 5, 53, 55, 9},
      {"summer arid March", 1, 3, 2, 999, true, false, 0, 5, 17, 55, 9},
      {"savannah jungle", 1, 6, 3, 999, false, true, 1, 5, 17, 55, 9},
      {"winter May", 2, 5, 2, 999, false, false, 0, 22, 382, 31, 31},
      {"winter January", 2, 1, 2, 999, false, false, 0, 22, 52, 317, 317},
      {"winter arid May", 2, 5, 2, 999, true, false, 0, 5, 17, 55, 9},
      {"desert location 20", 0, 6, 0, 20, false, false, 0, 434, 53, 12, 12},
      {"desert location 174", 0, 6, 0, 174, false, false, 0, 434, 53, 12, 12},
      {"desert elsewhere", 0, 6, 0, 21, false, false, 0, 32, 53, 26, 26},
      {"desert on jungle ground", 0, 6, 3, 21, false, false, 0, 32, 53, 26, 55},
  };
  for (const SeasonCase& c : cases) {
    SCOPED_TRACE(c.name);
    NewMap(kWidth, kHeight, 1);
    SetClimate(c.season, c.month, c.ground, c.location, c.arid, c.savannah);
    gJungle = static_cast<int16_t>(c.jungle);
    ApplyEditorTool(kX, kY, 11);
    // The fresh hex is taken at level 0 here. In the table test, the furnished hex at height 17
    // gives level 1.
    EXPECT_EQ(gTerId[kX][kY], ClassAtLevel(c.rough, 0));
    // Each tool works on its own hex along the row kX..kX+3, so one season's rough, trees, wheat
    // and crops can be checked without overwriting each other.
    ApplyEditorTool(kX + 1, kY, 13);
    EXPECT_EQ(gField[kX + 1][kY] / 250, ShapeOf(c.trees));
    ApplyEditorTool(kX + 2, kY, 22);
    ApplyEditorTool(kX + 3, kY, 28);
    // Class 26 is soft sand: the field brush lays the season's grass.
    for (auto [x, cls] : {std::pair{kX + 2, c.wheat}, std::pair{kX + 3, c.crops}}) {
      // An expected class of 26 means the field tool fell back to soft sand, so the soft sand flag
      // is checked instead of a class. For example, "desert elsewhere" expects this for both wheat
      // and crops.
      if (cls == 26) {
        EXPECT_EQ(Val(gBlock[x][kY].flags), HEX_SOFT_SAND);
      } else {
        EXPECT_EQ(gTerId[x][kY], cls);
        EXPECT_EQ(Val(gBlock[x][kY].flags), HEX_FIELD);
      }
    }
  }
}

TEST_F(ApplyToolTest, OrchardTreesOfTheSeason) {
  struct OrchardCase {
    int season, month, jungle;
    bool arid;
    int cls;
  };
  // June gives 262, while February and November give 263 and October gives 517. Jungle turns
  // February back to 262. Winter June gives 263 unless the ground is arid, and season 0 gives 262.
  const OrchardCase cases[] = {{1, 6, 0, false, 262}, {1, 2, 0, false, 263}, {1, 11, 0, false, 263},
                               {1, 10, 0, false, 517}, {1, 2, 1, false, 262}, {2, 6, 0, false, 263},
                               {2, 6, 0, true, 262},   {0, 6, 0, false, 262}};
  for (const OrchardCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.season) + "/" + std::to_string(c.month));
    NewMap(kWidth, kHeight, 1);
    SetClimate(c.season, c.month, 2, 999, c.arid, false);
    gJungle = static_cast<int16_t>(c.jungle);
    ApplyEditorTool(kX, kY, 48);
    // The orchard writes the shape times 250 with frame 0, so the whole value is compared and not
    // just the quotient.
    EXPECT_EQ(gField[kX][kY], ShapeOf(c.cls) * 250);
  }
}

TEST_F(ApplyToolTest, BeachKeepsAStream) {
  // With a stream present, the beach keeps the flags and the river value. It only changes the
  // class to 466, unlike the furnished case, which ends with just the slope flag.
  gBlock[kX][kY].flags = HEX_STREAM | HEX_TREES;
  gRiver[kX][kY] = 6 * 250 + 2;
  ApplyEditorTool(kX, kY, 21);
  EXPECT_EQ(Val(gBlock[kX][kY].flags), HEX_STREAM | HEX_TREES);
  EXPECT_EQ(gRiver[kX][kY], 6 * 250 + 2);
  EXPECT_EQ(gTerId[kX][kY], 466);
}

TEST_F(ApplyToolTest, TrenchOutsideTheEditorSpendsFortificationPoints) {
  // Outside the editor, a trench is paid for from gMineBuy2 at index gCurrentSide. Side 0's 5
  // points must stay untouched throughout.
  gEditorMode = 0;
  gCurrentSide = 1;
  gMineBuy2[0] = 5;
  gMineBuy2[1] = 0;
  ApplyEditorTool(kX, kY, kTrenchTool);
  EXPECT_EQ(Val(gBlock[kX][kY].flags), 0u);  // no points: nothing

  gMineBuy2[1] = 2;
  // With 2 points, the first new trench costs one point. Digging on a hex that is already a trench
  // costs nothing, and the next new hex spends the last point.
  ApplyEditorTool(kX, kY, kTrenchTool);
  EXPECT_EQ(Val(gBlock[kX][kY].flags), HEX_TRENCH);
  EXPECT_EQ(gMineBuy2[1], 1);
  ApplyEditorTool(kX, kY, kTrenchTool);  // already a trench: free
  EXPECT_EQ(gMineBuy2[1], 1);
  ApplyEditorTool(kX + 1, kY, kTrenchTool);
  EXPECT_EQ(gMineBuy2[1], 0);
  EXPECT_EQ(gMineBuy2[0], 5);

  gEditorMode = 1;  // the editor pays nothing
  ApplyEditorTool(kX + 2, kY, kTrenchTool);
  EXPECT_EQ(Val(gBlock[kX + 2][kY].flags), HEX_TRENCH);
  EXPECT_EQ(gMineBuy2[1], 0);
}

// A multi-hex building covers up to four columns and three rows from its
// hex: one that would reach the border ring is refused, even where the
// editor forces placement on a bad site.
TEST_F(ApplyToolTest, BuildingsNearTheEdgeAreRefused) {
  // Each row holds the tool, gHousePlacementMode, gSpecialBuildingKind, the hex, and whether a
  // piece should appear, which the test detects as gPaved at the hex being other than -1.
  struct EdgeCase {
    int tool, mode, counter, x, y;
    bool placed;
  };
  // Wooden tool 17 at kWidth-5 reaches column kWidth-2 and is placed. At kWidth-4 it would reach
  // kWidth-1, the border, and is refused. Rows work the same way: kHeight-4 is placed and
  // kHeight-3 is refused.
  const EdgeCase cases[] = {
      {17, 2, 0, kWidth - 5, kY, true},  {17, 2, 0, kWidth - 4, kY, false}, {17, 2, 0, kX, kHeight - 4, true},
      {17, 2, 0, kX, kHeight - 3, false}, {18, 2, 0, kWidth - 2, kY, false}, {31, 2, 0, kWidth - 3, kY, false},
      {34, 2, 3, kX, kHeight - 2, false}, {32, 2, 1, kX, kY, true},
      // Single houses stand on their own hex.
      {17, 1, 0, kWidth - 2, kHeight - 2, true},
  };
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE("tool " + std::to_string(c.tool) + " at " + std::to_string(c.x) + ", " + std::to_string(c.y));
    NewMap(kWidth, kHeight, 1);
    gHousePlacementMode = static_cast<int16_t>(c.mode);
    gSpecialBuildingKind = static_cast<int16_t>(c.counter);
    ApplyEditorTool(static_cast<int16_t>(c.x), static_cast<int16_t>(c.y), static_cast<int16_t>(c.tool));
    EXPECT_EQ(gPaved[c.x][c.y] != -1, c.placed);
    // Whatever each case did, the last column and the last row must hold neither flags nor paved
    // pieces.
    for (int y = 0; y < kHeight; ++y) {
      EXPECT_EQ(Val(gBlock[kWidth - 1][y].flags), 0u);
      EXPECT_EQ(gPaved[kWidth - 1][y], -1);
    }
    for (int x = 0; x < kWidth; ++x) {
      EXPECT_EQ(Val(gBlock[x][kHeight - 1].flags), 0u);
      EXPECT_EQ(gPaved[x][kHeight - 1], -1);
    }
  }
}

TEST_F(ApplyToolTest, MultiHexAndSpecialBuildingsAreOfTheirKind) {
  // Stone blocks are pieces 9 and up of the stone building shape file;
  // the special kinds 0 and 4 to 6 are stone.
  for (int counter = 0; counter < 4; ++counter) {
    SCOPED_TRACE("counter " + std::to_string(counter));
    NewMap(kWidth, kHeight, 1);
    gHousePlacementMode = 2;
    gSpecialBuildingKind = static_cast<int16_t>(counter);
    // Tool 31+counter runs with gSpecialBuildingKind set to the same counter. Each of counters
    // 0..3 must draw from the shape of class 46 and leave only the stone flag within the site.
    ApplyEditorTool(kX, kY, static_cast<int16_t>(31 + counter));
    EXPECT_EQ(gPaved[kX][kY] / 250, ShapeOf(46));
    EXPECT_NE(SiteFlags() & HEX_STONE_BUILDING, 0u);
    EXPECT_EQ(SiteFlags() & HEX_WOODEN_BUILDING, 0u);
  }
  NewMap(kWidth, kHeight, 1);
  gHousePlacementMode = 2;
  ApplyEditorTool(kX, kY, 17);  // a wooden multi-hex building
  EXPECT_EQ(gPaved[kX][kY] / 250, ShapeOf(45));
  EXPECT_NE(SiteFlags() & HEX_WOODEN_BUILDING, 0u);
  // A counter out of its range places nothing.
  NewMap(kWidth, kHeight, 1);
  // Kind 9 is outside the counters tried above, and gPaved staying -1 shows that no piece was
  // drawn.
  gSpecialBuildingKind = 9;
  ApplyEditorTool(kX, kY, 31);
  EXPECT_EQ(gPaved[kX][kY], -1);
}

TEST_F(ApplyToolTest, DamageToolsLeaveCraters) {
  for (int tool : {23, 24}) {
    SCOPED_TRACE("tool " + std::to_string(tool));
    NewMap(kWidth, kHeight, 1);
    ClearMapObjects();
    ApplyEditorTool(kX, kY, static_cast<int16_t>(tool));
    // ASSERT_GE stops this case when no crater object exists, so gLoc is never indexed with a
    // negative number.
    const int n = FindCraterObject(kX, kY);
    ASSERT_GE(n, 0);
    EXPECT_EQ(Val(gLoc[n].x), kX);
    EXPECT_EQ(Val(gLoc[n].y), kY);
  }
  // Water takes no crater.
  NewMap(kWidth, kHeight, 1);
  ClearMapObjects();
  gBlock[kX][kY].flags = HEX_WATER;
  ApplyEditorTool(kX, kY, 23);
  const int n = FindCraterObject(kX, kY);
  ASSERT_GE(n, 0);
  // On water, a crater object still exists, but it is not placed on the hex.
  EXPECT_NE(Val(gLoc[n].x), kX);
}

TEST_F(ApplyToolTest, LockHouseTypeLocksTheLastPiece) {
  gLastHouseType = -1;
  gLockedHouseType = -1;
  // With nothing drawn yet, gLastHouseType is -1 and locking leaves the lock at -1.
  LockHouseType();
  EXPECT_EQ(gLockedHouseType, -1);
  ApplyEditorTool(kX, kY, 17);  // draws a frame
  const int16_t drawn = gLastHouseType;
  ASSERT_GE(drawn, 30);
  LockHouseType();
  // Locking copies the last drawn frame, which is at least 30. The next house, on another hex,
  // takes that frame as the remainder of its paved value.
  EXPECT_EQ(gLockedHouseType, drawn);
  // The locked frame is the next house's.
  ApplyEditorTool(kX + 2, kY + 2, 17);
  EXPECT_EQ(gPaved[kX + 2][kY + 2] % 250, drawn);
}

}  // namespace
}  // namespace toolstest
