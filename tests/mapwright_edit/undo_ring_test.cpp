// The twelve-slot undo ring and the user snapshot: stepping back and forth,
// a full ring, pushes after undo, map size changes and what is not held.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "mapwright/undo_ring.h"
#include "tests/mapwright_edit/edit_fixture.h"

namespace mwedittest {
namespace {

class UndoTest : public EditTest {
 protected:
  // The map's state n: the height of one hex and an object's column.
  static void State(int n) {
    gBlock[5][5].height = static_cast<int16_t>(n);
    gLoc[LOC_MAP_OBJECTS].x = static_cast<int16_t>(n);
  }
  static int StateNow() { return Val(gBlock[5][5].height); }
  // Pushes the states in turn, each before changing it, as the screen does.
  static void PushStates(int first, int last) {
    for (int n = first; n <= last; ++n) {
      State(n);
      PushUndoSlot();
    }
  }
  // The point the last undo or redo message named, -1 for none.
  int LastPoint() const {
    int point = -1;
    for (const auto& p : harness.Printed()) {
      int n = 0;
      if (std::sscanf(p.text.c_str(), "At Undo point %d", &n) == 1 ||
          std::sscanf(p.text.c_str(), "Advance to Redo point %d", &n) == 1)
        point = n;
    }
    return point;
  }
};

TEST_F(UndoTest, OnePushIsUndoneAndRedoneAsPointOne) {
  State(1);
  PushUndoSlot();
  State(2);
  UndoStep();
  EXPECT_EQ(Printed("At Undo point 1\n"), 1);
  EXPECT_EQ(StateNow(), 1);
  EXPECT_EQ(Val(gLoc[LOC_MAP_OBJECTS].x), 1);
  State(3);
  RedoStep();
  EXPECT_EQ(Printed("Advance to Redo point 1\n"), 1);
  EXPECT_EQ(StateNow(), 1);
}

TEST_F(UndoTest, UndoWrapsToTheNewestValidSlotAndRedoToTheOldest) {
  PushStates(1, 3);
  State(4);
  std::vector<int> seen;
  for (int i = 0; i < 4; ++i) {
    UndoStep();
    seen.push_back(StateNow());
  }
  EXPECT_EQ(seen, (std::vector<int>{3, 2, 1, 3}));
  EXPECT_EQ(LastPoint(), 3);
  RedoStep();
  EXPECT_EQ(StateNow(), 1);
  EXPECT_EQ(LastPoint(), 1);
}

TEST_F(UndoTest, ThirteenPushesDropTheFirstCopy) {
  PushStates(1, 13);
  State(14);
  UndoStep();
  EXPECT_EQ(LastPoint(), 1);
  EXPECT_EQ(StateNow(), 13);
  std::vector<int> seen;
  for (int i = 0; i < 12; ++i) {
    UndoStep();
    seen.push_back(StateNow());
  }
  // Back through every copy to the 13th again; the first is never seen.
  EXPECT_EQ(seen, (std::vector<int>{12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 13}));
  // Redo cycles forward the same way.
  RedoStep();
  EXPECT_EQ(StateNow(), 2);
}

TEST_F(UndoTest, APushAfterUndoGoesAfterTheLastPushWhateverTheCursor) {
  PushStates(1, 3);  // slots 1..3
  UndoStep();
  UndoStep();
  EXPECT_EQ(StateNow(), 2);
  State(4);
  PushUndoSlot();  // slot 4, after the last push
  EXPECT_EQ(UndoRing.write, 4);
  State(5);
  RedoStep();  // past slot 4 to the oldest
  EXPECT_EQ(LastPoint(), 1);
  EXPECT_EQ(StateNow(), 1);
  State(5);
  PushUndoSlot();  // slot 5
  UndoStep();
  EXPECT_EQ(LastPoint(), 5);
  EXPECT_EQ(StateNow(), 5);
  UndoStep();
  EXPECT_EQ(StateNow(), 4);
  UndoStep();
  EXPECT_EQ(StateNow(), 3);
}

TEST_F(UndoTest, UndoAndRedoTakeTheMapSizeAndBorderOfTheSlotButNotTheSmoke) {
  State(1);
  gSmoke[5][5] = 32 * 250 + 3;
  std::strcpy(gMapText[1], "Ridge");
  PushUndoSlot();
  NewMap(30, 26, 1);
  State(2);
  PushUndoSlot();
  gSmoke[5][5] = 32 * 250 + 4;
  std::strcpy(gMapText[1], "Wood");

  UndoStep();
  EXPECT_EQ(gMaxX, 30);
  UndoStep();
  EXPECT_EQ(gMaxX, kWidth);
  EXPECT_EQ(gMaxY, kHeight);
  EXPECT_EQ(StateNow(), 1);
  // The border ring of the smaller map is border ground again.
  EXPECT_EQ(gTerrain[kWidth - 1][8] / 250, gTerrainClass[kBorderClass].shapeFile);
  EXPECT_EQ(gTerrain[8][kHeight - 1] / 250, gTerrainClass[kBorderClass].shapeFile);
  EXPECT_EQ(gSmoke[5][5], 32 * 250 + 4);
  EXPECT_STREQ(gMapText[1], "Wood");
  RedoStep();
  EXPECT_EQ(gMaxX, 30);
  EXPECT_EQ(gMaxY, 26);
  EXPECT_EQ(StateNow(), 2);
  EXPECT_EQ(gSmoke[5][5], 32 * 250 + 4);
}

TEST_F(UndoTest, UndoAndRedoWithNothingPushedDoNothing) {
  State(7);
  UndoStep();
  RedoStep();
  EXPECT_EQ(StateNow(), 7);
  EXPECT_EQ(LastPoint(), -1);
}

TEST_F(UndoTest, TheSnapshotComesBackWithItsSizeAndStaysSaved) {
  // Nothing saved yet: nothing restored.
  State(1);
  EXPECT_FALSE(UserSnapshotExists());
  RestoreUserSnapshot();
  EXPECT_EQ(gMaxX, kWidth);
  EXPECT_EQ(StateNow(), 1);
  EXPECT_EQ(Printed("Restoring User Snapshot of Map\n"), 0);

  State(8);
  gSmoke[5][5] = 32 * 250 + 3;
  SaveUserSnapshot();
  EXPECT_TRUE(UserSnapshotExists());
  EXPECT_EQ(Printed("Saving User Snapshot of Map\n"), 1);
  NewMap(40, 30, 1);
  State(9);
  gSmoke[5][5] = 32 * 250 + 4;
  RestoreUserSnapshot();
  EXPECT_EQ(Printed("Restoring User Snapshot of Map\n"), 1);
  EXPECT_EQ(gMaxX, kWidth);
  EXPECT_EQ(gMaxY, kHeight);
  EXPECT_EQ(StateNow(), 8);
  EXPECT_EQ(gSmoke[5][5], 32 * 250 + 4);
  EXPECT_EQ(gTerrain[kWidth - 1][8] / 250, gTerrainClass[kBorderClass].shapeFile);
  // Again, after another change.
  State(10);
  RestoreUserSnapshot();
  EXPECT_EQ(StateNow(), 8);
  // The snapshot is no part of the ring.
  EXPECT_EQ(UndoRing.write, 0);
}

}  // namespace
}  // namespace mwedittest
