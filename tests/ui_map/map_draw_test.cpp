#include "ui/map_draw.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <set>
#include <vector>

#include "world/map_markers.h"
#include "save/recorder.h"
#include "save/save_blocks.h"
#include "ui/text.h"
#include "platform/sal.h"
#include "tests/ui_map/map_fixture.h"
#include "ui/line_pieces.h"
#include "ui/map_resources.h"

namespace maptest {
namespace {

class MapDrawTest : public MapFixture {
 protected:
  // Units of both sides: a stack of three on the road, a tank in the woods,
  // an enemy platoon south of the river and an aircraft over the hill.
  void AddForces() {
    AddUnit(0, kTankClass, kIconMainTank, 32, 37, 0);
    AddUnit(0, kTankClass, kIconIfv, 32, 37, 90);
    AddUnit(0, kInfantryClass, kIconInfantry, 32, 37, 180);
    AddUnit(0, kTankClass, kIconLightTank, 27, 36, 300);
    enemyTank = AddUnit(1, kTankClass, kIconMainTank, 33, 43, 180);
    AddUnit(1, kInfantryClass, kIconMachineGun, 31, 42, 200);
    const int plane = AddUnit(1, kAircraftClass, kIconPropAircraft, 43, 25, 210);
    gLoc[plane].altitude = 40;
    // A wreck and a target marker.
    gLoc[LOC_WRECKS + 3] = gLoc[3];
    gLoc[LOC_WRECKS + 3].icon = 1467;
    gLoc[LOC_WRECKS + 3].turretIcon = -1;
    gLoc[LOC_WRECKS + 3].facing = 0;
    PlaceObject(LOC_WRECKS + 3, 29, 38);
    gUnit[0].order = ORDER_BOMBARD;
    gUnit[0].targetX = 34;
    gUnit[0].targetY = 44;
    ShowTargetMarkers();
  }

  std::vector<uint8_t> Redraw(int side) {
    RedrawMap(1, side);
    return MapPixels();
  }

  int enemyTank = -1;
};

// Screenshots a person can read: the fixture map at every zoom, centred on
// the road's bridge over the river, both sides' units in view.
TEST_F(MapDrawTest, FixtureMapAtAllSixZooms) {
  AddForces();
  gPref[PREF_HEX_SIDE] = 1;
  gPref[PREF_ID_TAG] = 1;
  gSmokeDisplay = 1;
  gSmoke[30][39] = 32 * 250 + 3;
  for (int zoom = 0; zoom < 6; ++zoom) {
    ViewAt(zoom, 32, 40);
    const std::vector<uint8_t> pixels = MapPixels();
    const std::set<uint8_t> colours(pixels.begin(), pixels.end());
    EXPECT_GT(colours.size(), 20u) << "zoom " << zoom << " shows terrain";
    size_t black = 0;
    for (uint8_t p : pixels) black += p == 0;
    EXPECT_LT(black, pixels.size() / 4) << "zoom " << zoom << ": tiles cover the pane";
    char name[40];
    std::snprintf(name, sizeof name, "map_zoom%d.png", zoom);
    EXPECT_FALSE(harness->SaveFrame(name).empty());
  }
}

// Every pixel of a redraw pinned down: the fixture map with units, flags, a
// wreck, a target marker, a reference point, smoke, a label and some shaded
// hexes, at every zoom, from the middle of the map, from its top-left corner
// (cells off the map on two sides) and from its bottom-right corner, for
// both sides. Speed work on the drawing must keep these digests. They were
// recorded by running this test on the drawing code as it stood before that
// work, with the expected values zeroed, and copying the printed digests;
// the views showing the road were recorded again once the road layer was
// drawn as tiles rather than as their shadow.
TEST_F(MapDrawTest, RedrawDigestsAtEveryZoomAndViewPosition) {
  AddForces();
  UpdateUnitFlagMarkers();
  gPref[PREF_HEX_SIDE] = 1;
  gPref[PREF_ID_TAG] = 1;
  gPref[PREF_OBJ_FLAGS] = 1;
  gSmokeDisplay = 1;
  gSmoke[30][39] = 32 * 250 + 3;
  gSmoke[2][2] = 32 * 250 + 5;
  gSmoke[61][69] = 32 * 250 + 1;
  std::memset(gPri, 0, sizeof gPri);
  gPri[0][1] = PriorityPoint{1, 1, 31, 38};
  for (int x = 28; x < 31; ++x)
    for (int y = 41; y < 44; ++y) gBlock[x][y].mark = 1;
  gBlock[1][1].mark = 1;
  struct View {
    int x, y, side;
  };
  const View views[] = {{32, 40, 0}, {0, 0, 1}, {kMapWidth - 1, kMapHeight - 1, 0}};
  const uint64_t expected[6][3] = {
      {0x3bfa92438984c47cull, 0xcef3efdd50f12e7dull, 0xf41c32f59d43f3f2ull},
      {0x9d1bbd7e3d4edffcull, 0x15b7adcdb46fe50cull, 0x23950b32a725a4ceull},
      {0x6d282a8f7d6c8dcdull, 0xae7c961869888ae6ull, 0x42a6773b216b8faeull},
      {0x709182c2f070bf63ull, 0x75d79841eb936a76ull, 0x95b967443c88fdfcull},
      {0xb77756aa234bb54full, 0xaa1f83d55ecbfd8bull, 0xd76a0cd4a04435baull},
      {0xea079a8591f52d42ull, 0xf3b62e937aff9254ull, 0x8c71c12160c71266ull},
  };
  for (int zoom = 0; zoom < 6; ++zoom) {
    for (int v = 0; v < 3; ++v) {
      SetZoomLevel(zoom);
      gViewLeft = static_cast<int16_t>(views[v].x - gViewCols / 2);
      gViewTop = static_cast<int16_t>(views[v].y - gViewRows / 2);
      ClampView();
      gCursorX = static_cast<int16_t>(views[v].x);
      gCursorY = static_cast<int16_t>(views[v].y);
      const std::vector<uint8_t> pixels = Redraw(views[v].side);
      uint64_t digest = 1469598103934665603ull;  // 64-bit FNV-1a
      for (uint8_t p : pixels) digest = (digest ^ p) * 1099511628211ull;
      EXPECT_EQ(digest, expected[zoom][v])
          << "zoom " << zoom << " view " << v << ": 0x" << std::hex << digest << "ull";
    }
  }
  std::memset(gPri, 0, sizeof gPri);
}

// A redraw draws again only the parts of the map that changed since the
// last one, and leaves the pane as a wipe and every pass leave it, whatever
// changed: a unit, a bearing, smoke, a label, a marked hex, a colour of a
// table, the view (a little or far), the zoom, the side looking, the
// shapes freed and loaded again, the season (the labels' ink, set in a
// table for their draws and put back after them), the window's size, or
// the pane drawn over in between.
TEST_F(MapDrawTest, ARedrawDrawsWhatChangedAndLeavesThePaneAsAWholeRedraw) {
  AddForces();
  UpdateUnitFlagMarkers();
  gPref[PREF_HEX_SIDE] = 1;
  gPref[PREF_ID_TAG] = 1;
  gSmokeDisplay = 1;
  struct Case {
    const char* what;
    std::function<void()> change;
    int side;
    enum { kNothing, kLittle, kPart, kAny } drawn;  // tiles drawn: none, a tenth, half at most, any
  } const cases[] = {
      {"nothing", [] {}, 0, Case::kNothing},
      {"the pane drawn over", [] { VfxWipePane(gPane[0], 7); }, 0, Case::kNothing},
      {"a unit one hex on", [] { PlaceObject(3, 28, 36); }, 0, Case::kLittle},
      {"a turret turned", [] { gUnit[0].turretBearing = 45; }, 0, Case::kLittle},
      {"smoke on a hex", [] { gSmoke[31][38] = 32 * 250 + 2; }, 0, Case::kLittle},
      {"a label put on a hex", [] { gBlock[30][33].label = 1; }, 0, Case::kLittle},
      {"a hex marked", [] { gBlock[30][39].mark = 1; }, 0, Case::kLittle},
      {"a colour of the shade table", [] { gShadeColours[200] ^= 1; }, 0, Case::kAny},
      {"the view two hexes on", [] { gViewLeft = static_cast<int16_t>(gViewLeft + 2); }, 0, Case::kPart},
      {"the view far off", [] { gViewTop = 0; }, 0, Case::kAny},
      {"another zoom", [] { SetZoomLevel(3); }, 0, Case::kAny},
      {"the other side looking", [] {}, 1, Case::kAny},
      {"the shapes freed and loaded again", [] { while (AdhEvictOldest(-1)) {} }, 0, Case::kAny},
      {"winter come", [] { gScenario.season = 2; }, 0, Case::kAny},
      {"a label's text in winter",
       [] { std::snprintf(gMapText[1], kMapTextLength, "%s", "Hill 21"); }, 0, Case::kLittle},
      {"the window at 1024 x 768", [] { screentest::UseScreenSize(1024); }, 0, Case::kAny},
      {"the window back at 640 x 480", [] { screentest::UseScreenSize(640); }, 0, Case::kAny},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetZoomLevel(4);
    gViewLeft = 26;
    gViewTop = 30;
    ClampView();
    RedrawMap(0, 0);
    const MapDrawFigures before = MapDrawCounts();
    c.change();
    ClampView();
    const std::vector<uint8_t> redrawn = Redraw(c.side);
    const int64_t tiles = MapDrawCounts().tiles - before.tiles;
    const int64_t drawn = MapDrawCounts().tilesDrawn - before.tilesDrawn;
    VfxWipePane(gPane[0], 0);
    DrawMapLayers(c.side);
    EXPECT_TRUE(MapPixels() == redrawn) << "the redraw differs from the whole one";
    if (c.drawn == Case::kAny) continue;
    EXPECT_EQ(MapDrawCounts().wholeRedraws, before.wholeRedraws) << "drawn whole";
    EXPECT_GT(tiles, 0);
    const int64_t most = c.drawn == Case::kNothing ? 0 : c.drawn == Case::kLittle ? tiles / 10 : tiles / 2;
    EXPECT_LE(drawn, most) << drawn << " of " << tiles << " tiles drawn";
  }
}

TEST_F(MapDrawTest, HiddenEnemiesAreDrawnOnlyForTheirOwnSide) {
  AddForces();
  SetZoomLevel(4);
  CentreViewOn(gLoc[enemyTank].x, gLoc[enemyTank].y, 0, 0);
  gLoc[enemyTank].hidden = 1;
  const std::vector<uint8_t> hidden = Redraw(0);
  const int16_t x = gLoc[enemyTank].x, y = gLoc[enemyTank].y;
  gLoc[enemyTank].x = -1;
  const std::vector<uint8_t> absent = Redraw(0);
  EXPECT_EQ(hidden, absent) << "a hidden enemy leaves no trace for side 0";
  gLoc[enemyTank].x = x;
  gLoc[enemyTank].y = y;
  EXPECT_NE(Redraw(1), absent) << "its own side sees it";
  gLoc[enemyTank].hidden = 0;
  EXPECT_NE(Redraw(0), absent) << "spotted, side 0 sees it";

  // The wreck of a hidden unit is drawn all the same.
  gLoc[enemyTank].hidden = 1;
  MapObject& wreck = gLoc[LOC_WRECKS + enemyTank];
  wreck = gLoc[enemyTank];
  wreck.icon = 1470;
  wreck.turretIcon = -1;
  wreck.facing = 0;
  EXPECT_NE(Redraw(0), hidden);
}

TEST_F(MapDrawTest, AircraftCastAShadowOnlyAloftAndIntact) {
  SetZoomLevel(4);
  CentreViewOn(30, 30, 0, 0);
  const int plane = AddUnit(0, kAircraftClass, kIconPropAircraft, 30, 30, 45);
  gLoc[plane].altitude = 0;
  const std::vector<uint8_t> grounded = Redraw(0);
  gLoc[plane].altitude = 60;
  const std::vector<uint8_t> aloft = Redraw(0);
  EXPECT_NE(aloft, grounded);
  gUnit[plane].status = STATUS_DESTROYED;
  EXPECT_EQ(Redraw(0), grounded) << "no shadow, but the aircraft itself is drawn";
  gLoc[plane].x = -1;
  EXPECT_NE(Redraw(0), grounded);
}

TEST_F(MapDrawTest, RevealAllDrawsHiddenMapObjects) {
  SetZoomLevel(4);
  CentreViewOn(30, 30, 0, 0);
  const std::vector<uint8_t> plain = Redraw(0);
  MapObject& mark = gLoc[LOC_MINE_MARKS];
  mark.icon = 1401;
  mark.turretIcon = -1;
  mark.facing = 0;
  mark.side = 1;
  mark.hidden = 1;
  PlaceObject(LOC_MINE_MARKS, 30, 30);
  EXPECT_EQ(Redraw(0), plain) << "the enemy's mine mark is hidden";
  gRevealAll = 1;
  EXPECT_NE(Redraw(0), plain);
  gRevealAll = 0;
}

TEST_F(MapDrawTest, AMarkedHexIsDrawnShadedAndItsUnitsAreNot) {
  SetZoomLevel(4);
  CentreViewOn(12, 10, 0, 0);
  const std::vector<uint8_t> plain = Redraw(0);
  for (int x = 0; x < kMapWidth; ++x)
    for (int y = 0; y < kMapHeight; ++y) gBlock[x][y].mark = 1;
  const std::vector<uint8_t> shaded = Redraw(0);
  ASSERT_EQ(plain.size(), shaded.size());
  size_t changed = 0;
  for (size_t i = 0; i < plain.size(); ++i) {
    EXPECT_EQ(shaded[i], gShadeColours[plain[i]]) << "pixel " << i;
    changed += shaded[i] != plain[i];
    if (shaded[i] != gShadeColours[plain[i]]) break;
  }
  EXPECT_GT(changed, plain.size() / 2);
}

// A secondary road looks the same whichever line layer holds its piece (a
// crossing can leave the second road's piece in the field layer): the road
// layer is drawn as the tiles it holds, not as their shadow.
TEST_F(MapDrawTest, ARoadPieceLooksTheSameInEitherLineLayer) {
  ViewAt(4, 52, 12);
  const int16_t piece = RoutePieceTile(936);
  gBlock[52][12].flags |= HEX_ROAD;
  gRoad[52][12] = piece;
  const std::vector<uint8_t> inRoadLayer = Redraw(0);
  gRoad[52][12] = -1;
  gField[52][12] = piece;
  const std::vector<uint8_t> inFieldLayer = Redraw(0);
  EXPECT_TRUE(inRoadLayer == inFieldLayer) << "the road piece is drawn in other colours or elsewhere";
}

TEST_F(MapDrawTest, NoGridAtZoomZero) {
  for (int zoom : {0, 3}) {
    SetZoomLevel(zoom);
    CentreViewOn(30, 20, 0, 0);
    gPref[PREF_HEX_SIDE] = 0;
    const std::vector<uint8_t> plain = Redraw(0);
    gPref[PREF_HEX_SIDE] = 1;
    if (zoom == 0)
      EXPECT_EQ(Redraw(0), plain);
    else
      EXPECT_NE(Redraw(0), plain);
  }
}

TEST_F(MapDrawTest, UnitSpritesStandAtTheirStackHeight) {
  // A one-pixel sprite would be ideal; instead compare where a lone unit and
  // the same unit drawn third of three change the pane.
  SetZoomLevel(4);
  CentreViewOn(30, 30, 0, 0);
  const std::vector<uint8_t> plain = Redraw(0);
  auto topRowChanged = [&](const std::vector<uint8_t>& now) {
    const int width = gPaneRect[0][2] - gPaneRect[0][0];
    for (size_t i = 0; i < now.size(); ++i)
      if (now[i] != plain[i]) return static_cast<int>(i) / width;
    return -1;
  };
  int px, py;
  ViewCellToPixel(30 - gViewLeft, 30 - gViewTop, &px, &py);
  gLoc[0] = gLoc[1] = gLoc[2] = MapObject{};
  const int u = AddUnit(0, kInfantryClass, kIconInfantry, 30, 30);
  gLoc[u].stackPosition = 0;
  gLoc[u].stackCount = 3;
  const int first = topRowChanged(Redraw(0));
  gLoc[u].stackPosition = 2;
  const int third = topRowChanged(Redraw(0));
  ASSERT_GE(first, 0);
  EXPECT_EQ(third - first, 39 - 13) << "13 and 39 pixels below the cell's top at zoom 4";
}

TEST_F(MapDrawTest, PlaceLabelsComeFromTheTableAndBadNumbersAreSkipped) {
  SetZoomLevel(4);
  CentreViewOn(44, 24, 0, 0);
  harness->ClearPrinted();
  RedrawMap(0, 0);
  EXPECT_TRUE(harness->PrintedContains("Hill 20"));
  gBlock[43][24].label = 200;  // past the 100 texts
  std::snprintf(gMapText[99], kMapTextLength, "%s", "Ford");
  gBlock[45][24].label = 99;
  harness->ClearPrinted();
  RedrawMap(0, 0);
  EXPECT_TRUE(harness->PrintedContains("Ford"));
  EXPECT_EQ(harness->Printed().size(), 2u);
  gShowMapLabels = 0;
  harness->ClearPrinted();
  RedrawMap(0, 0);
  EXPECT_TRUE(harness->Printed().empty());
}

TEST_F(MapDrawTest, TablesFromALoadedMapAreCheckedBeforeUse) {
  SetZoomLevel(4);
  CentreViewOn(30, 30, 0, 0);
  gTerId[30][30] = 9999;
  gTerId[31][30] = -4;
  gEdge[29][30].count = 250;
  for (int k = 0; k < kEdgeTilesPerHex; ++k) gEdge[29][30].tiles[k] = 26 * 250 + 1;
  gTerrain[28][30] = 700 * 40;
  gRiver[28][31] = 249;
  RedrawMap(1, 0);
  BuildEdgeOverlays();
  EXPECT_EQ(+gEdge[30][30].count, 0);
  SUCCEED() << "drawn without reading outside the tables";
}

TEST_F(MapDrawTest, ShownReferencePointsOfTheViewingSide) {
  SetZoomLevel(4);
  CentreViewOn(30, 30, 0, 0);
  std::memset(gPri, 0, sizeof gPri);
  const std::vector<uint8_t> plain = Redraw(0);
  gPri[0][2] = PriorityPoint{1, 0, 30, 30};
  gPri[1][2] = PriorityPoint{1, 1, 31, 31};
  EXPECT_EQ(Redraw(0), plain) << "not shown, and the other side's point is not ours";
  gPri[0][2].shown = 1;
  EXPECT_NE(Redraw(0), plain);
  EXPECT_EQ(Redraw(2), Redraw(3)) << "no side, no points";
  std::memset(gPri, 0, sizeof gPri);
}

TEST_F(MapDrawTest, ARecordedRedrawRecordsTheView) {
  SetZoomLevel(4);
  CentreViewOn(30, 30, 0, 0);
  ASSERT_TRUE(OpenRecChannel(4000, 0, 1));
  SetDrawRecordHooks(true);
  const int before = gRecChannel[0].writePos;
  RedrawMap(0, 0);
  SetDrawRecordHooks(false);
  ASSERT_GE(+gRecChannel[0].writePos, before + 8);
  int32_t type;
  int16_t view[2];
  std::memcpy(&type, gRecBuffer[0] + before, 4);
  std::memcpy(view, gRecBuffer[0] + before + 4, 4);
  EXPECT_EQ(type, REC_VIEW);
  EXPECT_EQ(view[0], gViewLeft);
  EXPECT_EQ(view[1], gViewTop);
  CloseRecChannel(0);
}

TEST_F(MapDrawTest, PaneRoutines) {
  VfxWipePane(gPane[2], 0);
  VfxWritePixel(gPane[2], 1, 1, 20);
  VfxWritePixel(gPane[2], 2, 1, 5);
  VfxWritePixel(gPane[2], 3, 1, 250);
  VfxWritePixel(gPane[2], 4, 1, 200);
  ShadePaneRect(2, 0, 0, 4, 1);
  EXPECT_EQ(VfxReadPixel(gPane[2], 1, 1), 132);
  EXPECT_EQ(VfxReadPixel(gPane[2], 2, 1), 133);
  EXPECT_EQ(VfxReadPixel(gPane[2], 3, 1), 186);
  EXPECT_EQ(VfxReadPixel(gPane[2], 4, 1), 200);
  EXPECT_EQ(VfxReadPixel(gPane[2], 0, 0), 128) << "colour 0 is darkened too";
  BlackenPaneRect(2, 0, 0, 3, 1);
  EXPECT_EQ(VfxReadPixel(gPane[2], 1, 1), 0);
  EXPECT_EQ(VfxReadPixel(gPane[2], 4, 1), 200) << "outside the rectangle";

  const int u = AddUnit(0, kTankClass, kIconMainTank, 10, 10);
  const uint32_t before = SalTickCount();
  PlaceUnitAndPause(u, 11, 10);
  EXPECT_EQ(+gLoc[u].x, 11);
  EXPECT_EQ(gCursorX, 11);
  EXPECT_GE(SalTickCount() - before, 50u);
}

}  // namespace
}  // namespace maptest
