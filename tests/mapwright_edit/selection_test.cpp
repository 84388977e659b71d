// The selection rectangle, copy, cut and paste across row parities and at
// the map's edges, and the clearing of terrain and damage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mapwright/selection.h"
#include "tests/mapwright_edit/edit_fixture.h"

namespace mwedittest {
namespace {

using SelectionTest = EditTest;

TEST_F(SelectionTest, TheCornerMarksTheRectangleAndAOneHexSelectionIsNotComplete) {
  // A corner on the anchor: one hex marked, nothing to copy or clear.
  Furnish(6, 6, 30);
  Select(6, 6, 6, 6);
  EXPECT_TRUE(gSelection.marking);
  EXPECT_FALSE(gSelection.complete);
  EXPECT_EQ(MarkedHexes(), 1);
  EXPECT_FALSE(CopySelection(false));
  EXPECT_FALSE(CopySelection(true));
  EXPECT_FALSE(PasteBufferFull());
  ClearSelectionTerrain();
  ClearSelectionDamage();
  EXPECT_TRUE(Furnished(6, 6, 30));

  // Corner above and left of the anchor: normalised when used.
  Select(8, 6, 4, 9);
  EXPECT_TRUE(gSelection.complete);
  EXPECT_EQ(MarkedHexes(), 5 * 4);
  EXPECT_EQ(Val(gBlock[4][9].mark), 1);
  EXPECT_EQ(Val(gBlock[3][9].mark), 0);
  ASSERT_TRUE(CopySelection(false));
  EXPECT_EQ(gSelection.anchorX, 4);
  EXPECT_EQ(gSelection.anchorY, 6);
  EXPECT_EQ(gSelection.cornerX, 8);
  EXPECT_EQ(gSelection.cornerY, 9);
  EXPECT_EQ(gPasteBuffer.columns, 5);
  EXPECT_EQ(gPasteBuffer.rows, 4);

  ResetSelection();
  EXPECT_EQ(MarkedHexes(), 0);
  EXPECT_FALSE(gSelection.marking);
  // No corner without an anchor and marking.
  Cursor(3, 3);
  SetSelectionCorner();
  EXPECT_FALSE(gSelection.complete);
  EXPECT_EQ(MarkedHexes(), 0);

  // The whole map, while marking.
  Cursor(5, 5);
  SetSelectionAnchor();
  SelectWholeMap();
  EXPECT_TRUE(gSelection.complete);
  EXPECT_EQ(gCursorX, kWidth - 1);
  EXPECT_EQ(gCursorY, kHeight - 1);
  EXPECT_EQ(MarkedHexes(), kWidth * kHeight);
}

// The copied rectangle lands with its anchor on the hex asked for, and every
// other hex where the same move on the hex grid takes it (odd rows are
// offset half a hex east): a rectangle moved by an odd number of rows keeps
// its shape. It used to land one row lower than asked ("Y hex was out of
// synch").
TEST_F(SelectionTest, APasteLandsAtTheHexAskedForAndKeepsItsShape) {
  // Axial column of an offset hex.
  const auto q = [](int x, int y) { return x - (y - (y & 1)) / 2; };
  const int cases[][2] = {{5, 8}, {5, 7}, {4, 9}, {4, 10}};  // copied top row, row pasted at
  for (const auto& c : cases) {
    const int top = c[0], paste = c[1];
    SCOPED_TRACE("top " + std::to_string(top) + " pasted at " + std::to_string(paste));
    NewMap(kWidth, kHeight, 1);
    harness.ClearPrinted();
    for (int x = 3; x <= 5; ++x)
      for (int y = top; y <= top + 2; ++y) Furnish(x, y, x * 10 + (y - top));
    Select(3, top, 5, top + 2);
    ASSERT_TRUE(CopySelection(false));
    // A copy leaves the map as it was.
    EXPECT_TRUE(Furnished(4, top + 1, 41));
    ResetSelection();

    PasteSelection(12, paste);
    EXPECT_EQ(Printed("Y hex was out of synch - Target Y incremented\n"), 0);
    int furnished = 0;
    for (int x = 3; x <= 5; ++x)
      for (int y = top; y <= top + 2; ++y) {
        const int ty = paste + (y - top);
        const int tq = q(x, y) + q(12, paste) - q(3, top);
        const int tx = tq + (ty - (ty & 1)) / 2;
        EXPECT_TRUE(Furnished(tx, ty, x * 10 + (y - top))) << x << "," << y << " -> " << tx << "," << ty;
      }
    for (int x = 0; x < kWidth; ++x)
      for (int y = 0; y < kHeight; ++y) furnished += gBlock[x][y].flags == HEX_TREES;
    EXPECT_EQ(furnished, 9 + 9) << "the copy and the pasted nine, nothing more";
    EXPECT_TRUE(Furnished(12, paste, 30)) << "the anchor lands where asked";
  }
}

TEST_F(SelectionTest, APasteAtTheMapsEdgesWritesOnlyTheHexesOnTheMap) {
  for (int x = 2; x <= 6; ++x)
    for (int y = 2; y <= 6; ++y) Furnish(x, y, 100 + x * 10 + y);
  Select(2, 2, 6, 6);
  ASSERT_TRUE(CopySelection(false));
  ResetSelection();
  // The first two columns and rows of the buffer fall on the map (the last
  // of them on the border ring, which is reset afterwards); the rest is
  // dropped.
  PasteSelection(kWidth - 3, kHeight - 3 + ((kHeight - 3) % 2));
  const int top = kHeight - 3 + ((kHeight - 3) % 2);
  EXPECT_TRUE(Furnished(kWidth - 3, top, 122));
  EXPECT_TRUE(Furnished(kWidth - 2, top, 132));
  // Nothing written beyond the map in use, though the storage goes on.
  for (int x = kWidth; x < kWidth + 4; ++x)
    for (int y = 0; y < kMapRows; ++y) {
      EXPECT_EQ(gRoad[x][y], -1) << x << "," << y;
    }
  for (int x = 0; x < kWidth; ++x)
    for (int y = kHeight; y < kHeight + 4; ++y) {
      EXPECT_EQ(gRoad[x][y], -1) << x << "," << y;
    }
  // An empty buffer pastes nothing.
  ClearPasteBuffer();
  NewMap(kWidth, kHeight, 1);
  PasteSelection(4, 4);
  EXPECT_TRUE(LevelGround(4, 4));
}

TEST_F(SelectionTest, CutLeavesLevelGroundAndTakesOffTheObjectsAboveTheMarkers) {
  for (int x = 4; x <= 7; ++x)
    for (int y = 3; y <= 5; ++y) Furnish(x, y, x + y);
  gBlock[5][4].flags = HEX_HOLE | HEX_WATER;
  gSmoke[6][4] = 32 * 250 + 1;
  Place(5, 5, 4, 10);       // a unit
  Place(1100, 5, 4, 1450);  // a wreck mark
  Place(LOC_MAP_OBJECTS, 5, 4, 1450);
  Place(LOC_DUG_IN, 7, 5, 20);
  Place(LOC_MAP_OBJECTS + 1, 8, 5, 1450);  // outside the rectangle
  Select(4, 3, 7, 5);
  ASSERT_TRUE(CopySelection(true));
  for (int x = 4; x <= 7; ++x)
    for (int y = 3; y <= 5; ++y) {
      EXPECT_TRUE(LevelGround(x, y)) << x << "," << y;
    }
  EXPECT_EQ(Val(gLoc[LOC_MAP_OBJECTS].x), -1);
  EXPECT_EQ(Val(gLoc[LOC_DUG_IN].x), -1);
  EXPECT_EQ(Val(gLoc[LOC_MAP_OBJECTS + 1].x), 8);
  EXPECT_EQ(Val(gLoc[5].x), 5);
  EXPECT_EQ(Val(gLoc[1100].x), 5);
  // The buffer holds the rectangle as it was.
  ResetSelection();
  PasteSelection(14, 9);
  EXPECT_TRUE(Furnished(14, 9, 4 + 3));
  EXPECT_TRUE(Furnished(17, 11, 7 + 5));
}

// A pasted hex never keeps the hole or the objects that damage removal
// takes off, whatever it held before.
TEST_F(SelectionTest, APasteClearsTheDamageOfTheHexesItLandsOn) {
  gBlock[4][4].flags = HEX_HOLE | HEX_ROUGH | HEX_TREES;
  gBlock[4][4].smoke = 40;
  gSmoke[4][4] = 32 * 250 + 1;
  Select(4, 4, 5, 5);
  ASSERT_TRUE(CopySelection(false));
  ResetSelection();
  Place(LOC_MAP_OBJECTS, 10, 10, 1452);  // building rubble on the target
  PasteSelection(10, 10);
  EXPECT_EQ(Val(gLoc[LOC_MAP_OBJECTS].x), -1);
  EXPECT_EQ(Val(gBlock[10][10].flags), HEX_TREES);
  EXPECT_EQ(gSmoke[10][10], -1);
  EXPECT_EQ(Val(gBlock[10][10].smoke), 0);
}

TEST_F(SelectionTest, ClearHexDamageTakesOffObjectsAndTheirRoughAndHole) {
  struct Case {
    const char* what;
    int object;  // -1 none
    int16_t icon;
    bool removed;
    uint32_t flagsAfter;
  };
  const uint32_t before = HEX_HOLE | HEX_ROUGH | HEX_TREES;
  const Case cases[] = {
      {"no object: only the hole goes", -1, 0, false, HEX_ROUGH | HEX_TREES},
      {"first rough marker icon", LOC_MAP_OBJECTS, 1448, true, HEX_TREES},
      {"last rough marker icon", LOC_WORKS, 1464, true, HEX_TREES},
      {"icon below the markers", LOC_MINE_MARKS, 1447, true, HEX_ROUGH | HEX_TREES},
      {"icon above the markers", 31999, 1465, true, HEX_ROUGH | HEX_TREES},
      {"a unit stays", 7, 1450, false, HEX_ROUGH | HEX_TREES},
      {"a wreck mark stays", 1200, 1450, false, HEX_ROUGH | HEX_TREES},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearMapObjects();
    gBlock[9][9].flags = before;
    gBlock[9][9].smoke = 30;
    gSmoke[9][9] = 32 * 250 + 2;
    if (c.object >= 0) Place(c.object, 9, 9, c.icon);
    EXPECT_EQ(ClearHexDamage(9, 9), c.removed);
    EXPECT_EQ(Val(gBlock[9][9].flags), c.flagsAfter);
    EXPECT_EQ(gSmoke[9][9], c.removed ? -1 : 32 * 250 + 2);
    EXPECT_EQ(Val(gBlock[9][9].smoke), c.removed ? 0 : 30);
    if (c.object >= 0) {
      EXPECT_EQ(Val(gLoc[c.object].x), c.removed ? -1 : 9);
    }
  }
  // Off the map nothing happens.
  for (auto [x, y] : {std::pair{-1, 5}, {kWidth, 5}, {5, kHeight}, {5, -1}}) {
    EXPECT_FALSE(ClearHexDamage(x, y));
  }
  // A 100 by 200 map reaches row 199.
  NewMap(100, 200, 1);
  Furnish(50, 199, 3);
  gBlock[50][199].flags = HEX_HOLE;
  Place(LOC_MAP_OBJECTS, 50, 199, 1450);
  EXPECT_TRUE(ClearHexDamage(50, 199));
  Furnish(60, 199, 3);
  ClearHexTerrain(60, 199);
  EXPECT_TRUE(LevelGround(60, 199));
}

TEST_F(SelectionTest, ClearingASelectionActsOnItsRectangleOnly) {
  for (int x = 3; x <= 8; ++x)
    for (int y = 3; y <= 8; ++y) {
      Furnish(x, y, 20);
      gBlock[x][y].flags = HEX_HOLE | HEX_TREES;
      gBlock[x][y].sightCost = 7;
      gBlock[x][y].label = 2;
    }
  Place(LOC_MAP_OBJECTS, 5, 5, 1450);
  Place(LOC_MAP_OBJECTS + 1, 8, 8, 1450);
  Select(6, 6, 3, 3);
  ClearSelectionDamage();
  EXPECT_EQ(Val(gLoc[LOC_MAP_OBJECTS].x), -1);
  EXPECT_EQ(Val(gLoc[LOC_MAP_OBJECTS + 1].x), 8);
  EXPECT_EQ(Val(gBlock[6][6].flags), HEX_TREES);
  EXPECT_EQ(Val(gBlock[7][7].flags), HEX_HOLE | HEX_TREES);

  // Clearing the terrain keeps the sight cost and label; objects lose their
  // column only.
  Place(LOC_MAP_OBJECTS, 5, 5, 1450);
  Select(4, 4, 7, 7);
  ClearSelectionTerrain();
  EXPECT_TRUE(LevelGround(5, 5));
  EXPECT_TRUE(LevelGround(7, 4));
  EXPECT_EQ(Val(gBlock[5][5].sightCost), 7);
  EXPECT_EQ(Val(gBlock[5][5].label), 2);
  EXPECT_EQ(Val(gLoc[LOC_MAP_OBJECTS].x), -1);
  EXPECT_EQ(Val(gLoc[LOC_MAP_OBJECTS].y), 5);
  EXPECT_EQ(gRoad[8][5], 24 * 250 + 20);
  EXPECT_EQ(Val(gBlock[8][5].flags), HEX_HOLE | HEX_TREES);
  EXPECT_EQ(gRoad[3][5], 24 * 250 + 20);
  // Without a complete selection nothing happens.
  ResetSelection();
  Furnish(5, 5, 9);
  ClearSelectionTerrain();
  ClearSelectionDamage();
  EXPECT_TRUE(Furnished(5, 5, 9));
}

TEST_F(SelectionTest, ClearMapDamageTakesEveryObjectOffWithItsProgress) {
  Place(3, 4, 4, 10);                    // a unit stays
  Place(1000, 4, 4, 1450);               // a wreck mark goes
  Place(LOC_OBJECTIVES + 2, 5, 5, 12);   // so does a flag
  Place(LOC_MAP_OBJECTS + 9, 6, 6, 1450);
  gLoc[LOC_MAP_OBJECTS + 9].stackPosition = 2;
  gLoc[LOC_MAP_OBJECTS + 9].stackCount = 3;
  gBlock[6][6].flags = HEX_ROUGH | HEX_HOLE;
  ClearMapDamage();
  EXPECT_EQ(Val(gLoc[3].x), 4);
  for (int n = 1000; n < kMapObjectCount; ++n) {
    ASSERT_EQ(Val(gLoc[n].x), -1) << n;
    ASSERT_EQ(Val(gLoc[n].stackPosition), 0) << n;
    ASSERT_EQ(Val(gLoc[n].stackCount), 1) << n;
  }
  EXPECT_EQ(Val(gBlock[6][6].flags), 0u);
  EXPECT_EQ(Printed("Checking hex 000,000"), 1);
  EXPECT_EQ(Printed("Checking hex 023,021"), 1);
  EXPECT_EQ(Printed("Checking hex 024,000"), 0);
  EXPECT_EQ(Printed("Checking for surplus trenches 00000 of 31000"), 1);
  EXPECT_EQ(Printed("Checking for surplus trenches 30990 of 31000"), 1);
  int progress = 0;
  for (const auto& p : harness.Printed()) progress += p.text.rfind("Checking for surplus trenches", 0) == 0;
  EXPECT_EQ(progress, 3100);
  EXPECT_EQ(Printed("Task completed!"), 1);
}

// A whole 160 x 200 map strewn with objects: one pass takes the same
// objects off, with the same smoke, hole and rough changes, as removal hex
// by hex would; and the progress lines, all written, reach the screen only
// every few frames' time instead of once a line (35,100 frames).
TEST_F(SelectionTest, ClearMapDamageOnAWholeMapTakesTheSameObjectsOffInAFewFrames) {
  NewMap(kMapColumns, kMapRows, 1);
  uint32_t seed = 12345;
  auto next = [&seed](int below) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 8) % static_cast<uint32_t>(below));
  };
  for (int n = 1000; n < kMapObjectCount; ++n) {
    // Most on the map; some off it, or on the column or row past its edge.
    const int where = next(10);
    const int x = where == 0 ? -1 : where == 1 ? kMapColumns : next(kMapColumns);
    const int y = where == 2 ? kMapRows : next(kMapRows);
    Place(n, x, y, static_cast<int16_t>(next(4) == 0 ? 1448 + next(17) : 1400 + next(40)));
    gLoc[n].stackPosition = static_cast<int16_t>(next(3));
    gLoc[n].stackCount = 3;
  }
  for (int x = 0; x < kMapColumns; ++x)
    for (int y = 0; y < kMapRows; ++y) {
      gBlock[x][y].flags = (next(3) == 0 ? HEX_HOLE : 0u) | (next(2) == 0 ? HEX_ROUGH : 0u);
      gBlock[x][y].smoke = static_cast<uint8_t>(next(3));
      gSmoke[x][y] = static_cast<int16_t>(next(3) == 0 ? 32 * 250 + 1 : -1);
    }
  // What removal hex by hex leaves.
  std::vector<MapObject> objects(gLoc, gLoc + kMapObjectCount);
  std::vector<uint32_t> flags(kMapColumns * kMapRows);
  std::vector<int> smoke(kMapColumns * kMapRows), smokeByte(kMapColumns * kMapRows);
  for (int x = 0; x < kMapColumns; ++x)
    for (int y = 0; y < kMapRows; ++y) {
      flags[x * kMapRows + y] = gBlock[x][y].flags & ~HEX_HOLE;
      smoke[x * kMapRows + y] = gSmoke[x][y];
      smokeByte[x * kMapRows + y] = gBlock[x][y].smoke;
    }
  for (int n = 1000; n < kMapObjectCount; ++n) {
    MapObject& o = objects[n];
    const int x = o.x, y = o.y;
    if (n >= 1201 && InMapInUse(x, y)) {
      smoke[x * kMapRows + y] = -1;
      smokeByte[x * kMapRows + y] = 0;
      const int icon = o.icon;
      if (icon >= 1448 && icon <= 1464) flags[x * kMapRows + y] &= ~HEX_ROUGH;
      o.y = -1;
    }
    o.x = -1;
    o.stackPosition = 0;
    o.stackCount = 1;
  }

  const int frames = harness.FramesPresented();
  ClearMapDamage();
  EXPECT_LT(harness.FramesPresented() - frames, 100);
  EXPECT_EQ(Printed("Checking hex 159,199"), 1);
  EXPECT_EQ(Printed("Checking for surplus trenches 30990 of 31000"), 1);
  EXPECT_EQ(Printed("Task completed!"), 1);
  for (int n = 0; n < kMapObjectCount; ++n) {
    ASSERT_EQ(Val(gLoc[n].x), Val(objects[n].x)) << n;
    ASSERT_EQ(Val(gLoc[n].y), Val(objects[n].y)) << n;
    ASSERT_EQ(Val(gLoc[n].stackPosition), Val(objects[n].stackPosition)) << n;
    ASSERT_EQ(Val(gLoc[n].stackCount), Val(objects[n].stackCount)) << n;
  }
  // Away from the border, which the map passes redo.
  for (int x = 1; x < kMapColumns - 1; ++x)
    for (int y = 1; y < kMapRows - 1; ++y) {
      ASSERT_EQ(Val(gBlock[x][y].flags) & (HEX_HOLE | HEX_ROUGH), flags[x * kMapRows + y]) << x << "," << y;
      ASSERT_EQ(gSmoke[x][y], smoke[x * kMapRows + y]) << x << "," << y;
      ASSERT_EQ(Val(gBlock[x][y].smoke), smokeByte[x * kMapRows + y]) << x << "," << y;
    }
}

}  // namespace
}  // namespace mwedittest
