/*
 * Checks how the mini map picks each terrain colour and what it draws over the terrain. The first
 * test writes one hex's flags, height and terrain id into the fixture's global tables, then reads
 * MiniMapColour back. The second test draws a whole mini map with DrawMiniMap and samples pixels
 * from pane 7. The third test checks how the mini map origin follows the view on a full-size map.
 * All state is in globals that MapFixture sets up, so each test writes exactly the tables it
 * depends on before drawing.
 */
#include "ui/mini_map.h"

#include <gtest/gtest.h>

#include "tests/ui_map/map_fixture.h"
#include "ui/map_resources.h"

namespace maptest {
namespace {

class MiniMapTest : public MapFixture {
 protected:
  // Reads the finished mini map, so it gives a meaningful value only after DrawMiniMap has drawn
  // into pane 7.
  static int Pixel(int x, int y) { return VfxReadPixel(gPane[7], x, y); }
};

// The case order matters: each flag pair is chosen so that only the rule listed first can produce
// the expected colour. Every case reuses one hex and overwrites its flags, height and id in full,
// so nothing carries over from one case to the next.
TEST_F(MiniMapTest, TerrainColoursByTheFirstRuleThatMatches) {
  struct Case {
    uint32_t flags;
    int16_t height;
    int16_t id;
    int x, y, colour;
  };
  const Case cases[] = {
      {HEX_RAILWAY | HEX_TRENCH, 0, 1, 3, 3, 1},
      {HEX_TRENCH | HEX_ROAD, 0, 1, 3, 3, 148},
      {HEX_TREES | HEX_IMPASSABLE, 0, 1, 4, 4, 210},
      {HEX_TREES | HEX_IMPASSABLE, 0, 1, 5, 4, 89},  // odd column: no dot
      {HEX_TREES, 0, 1, 5, 4, 24},
      {0, 0, 466, 3, 3, 19},
      {HEX_WATER, -1, 40, 3, 3, 230},
      {HEX_STREAM, -1, 1, 3, 3, 240},
      {HEX_STREAM, -2, 1, 3, 3, 127},
      {0, 95, 1, 3, 3, 43},
      {HEX_TALL_GRASS, 25, 1, 3, 3, 32},
      {HEX_TALL_GRASS, 30, 1, 3, 3, 33},
      {HEX_TALL_GRASS, 5, 1, 3, 3, 178},
      {HEX_FIELD, 0, 231, 3, 3, 100},
      {HEX_FIELD, 0, 9, 3, 3, 96},
      {HEX_SWAMP, 0, 333, 3, 3, 212},
  };
  for (const Case& c : cases) {
    gBlock[c.x][c.y].flags = c.flags;
    gBlock[c.x][c.y].height = c.height;
    gTerId[c.x][c.y] = c.id;
    EXPECT_EQ(MiniMapColour(c.x, c.y), c.colour) << "flags " << c.flags << " height " << c.height;
  }
  // With season 2, the same plain hex is coloured 9 in month 2 and 24 in month 3, so the colour
  // depends on the month as well as the season.
  gTerId[3][3] = 431;
  gBlock[3][3].flags = 0;
  gBlock[3][3].height = 0;
  gScenario.season = 2;
  gScenario.month = 2;
  EXPECT_EQ(MiniMapColour(3, 3), 9) << "ice in February";
  gScenario.month = 3;
  EXPECT_EQ(MiniMapColour(3, 3), 24);
}

TEST_F(MiniMapTest, ShowsTheViewRectangleObjectivesAndTheUnitsASideSees) {
  gPref[PREF_OBJ_FLAGS] = 1;
  gScenario.objectiveX[0] = 20;
  gScenario.objectiveY[0] = 10;
  const int own = AddUnit(0, kTankClass, kIconMainTank, 30, 30);
  const int picked = AddUnit(0, kTankClass, kIconMainTank, 30, 40);
  gUnit[picked].formation = 5;
  gSelectedFormation = 5;
  const int seen = AddUnit(1, kTankClass, kIconMainTank, 40, 30);
  const int hidden = AddUnit(1, kTankClass, kIconMainTank, 40, 40);
  gLoc[hidden].hidden = 1;
  const int routed = AddUnit(1, kTankClass, kIconMainTank, 44, 30);
  gUnit[routed].status = STATUS_ROUTED;
  const int gone = AddUnit(1, kTankClass, kIconMainTank, 44, 40);
  gUnit[gone].status = STATUS_ABANDONED;
  (void)own;
  (void)seen;
  // The view rectangle is drawn from gViewLeft and gViewTop at zoom level 4. Its left edge
  // therefore shows at column 10 of the map.
  SetZoomLevel(4);
  gViewLeft = 10;
  gViewTop = 12;
  gMiniMapLeft = gMiniMapTop = 0;
  DrawMiniMap(0, 1);
  // DrawMiniMap sets gMiniMapLeft itself, even though it was zeroed just before. Pixels are
  // sampled at map coordinate plus ox.
  const int ox = -gMiniMapLeft;  // a 64-column map sits 36 pixels in
  EXPECT_EQ(Pixel(ox + 20, 10), 13);
  EXPECT_EQ(Pixel(ox + 21, 11), 13);
  EXPECT_EQ(Pixel(ox + 10, 15), 15) << "left side of the view rectangle";
  EXPECT_EQ(Pixel(ox + 30, 30), 14);
  EXPECT_EQ(Pixel(ox + 31, 41), 10) << "selected formation: a 2 x 2 block";
  EXPECT_EQ(Pixel(ox + 41, 30), 15) << "enemy: two pixels";
  EXPECT_NE(Pixel(ox + 40, 40), 15) << "hidden enemy";
  EXPECT_EQ(Pixel(ox + 44, 30), 15) << "routed";
  EXPECT_NE(Pixel(ox + 44, 40), 15) << "abandoned";
  // Drawn for side 2, the unit pixels vanish but the objective marker at (20,10) stays.
  DrawMiniMap(2, 1);
  EXPECT_NE(Pixel(ox + 30, 30), 14) << "side 2 draws no units";
  EXPECT_EQ(Pixel(ox + 20, 10), 13);
}

TEST_F(MiniMapTest, OnAFullSizeMapTheOriginFollowsTheView) {
  gMaxX = kMapColumns;
  gMaxY = kMapRows;
  // The map size is written both before and after BuildFixtureMap, so the build and the view code
  // both see the full-size bounds.
  BuildFixtureMap();
  gMaxX = kMapColumns;
  gMaxY = kMapRows;
  SetZoomLevel(4);
  CentreViewOn(150, 190, 0, 0);
  EXPECT_EQ(gMiniMapLeft, 60);
  EXPECT_EQ(gMiniMapTop, 120);
  // Centring the view moves the origin and leaves the mini map not dirty.
  EXPECT_EQ(gMiniMapDirty, 0);
  // While the mini map is disabled, DrawMiniMap returns without recomputing the origin, so the
  // planted -5 survives.
  gMiniMapDisabled = 1;
  gMiniMapLeft = -5;
  DrawMiniMap(0, 0);
  EXPECT_EQ(gMiniMapLeft, -5) << "disabled: nothing at all";
}

}  // namespace
}  // namespace maptest
