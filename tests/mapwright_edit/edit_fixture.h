// A small cleared summer map for the map editor's selection, clipboard,
// undo ring and edit commands, with the harness standing in for the screen
// (messages, prompts and questions) and every editor buffer emptied.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "mapwright/edit_state.h"
#include "mapwright/selection.h"
#include "mapwright/undo_ring.h"
#include "tests/mapgen/mapgen_fixture.h"
#include "tests/support/screen_harness.h"
#include "ui/map_view.h"
#include "world/map_data.h"
#include "world/map_objects.h"

namespace mwedittest {

constexpr int kWidth = 24, kHeight = 22;

// A packed field read by value, so that no check binds a reference to it.
template <typename T>
T Val(T v) {
  return v;
}

class EditTest : public mapgentest::MapgenFixture {
 protected:
  void SetUp() override {
    MapgenFixture::SetUp();
    NewMap(kWidth, kHeight, 1);
    ResetUndoRing();
    gSelection = EditorSelection{};
    ClearPasteBuffer();
    gPasteAvailable = false;
    gPalmTrees = false;
    std::memset(gMapText, 0, sizeof gMapText);
    gCursorX = 10;
    gCursorY = 10;
  }
  void TearDown() override {
    ClearMapObjects();
    ClearHexMarks();
    ResetUndoRing();
    gSelection = EditorSelection{};
    std::memset(gMapText, 0, sizeof gMapText);
  }

  static void Cursor(int x, int y) {
    gCursorX = static_cast<int16_t>(x);
    gCursorY = static_cast<int16_t>(y);
  }
  // A rectangle selected as the screen does: anchor, then corner.
  static void Select(int x0, int y0, int x1, int y1) {
    Cursor(x0, y0);
    SetSelectionAnchor();
    Cursor(x1, y1);
    SetSelectionCorner();
  }
  static int MarkedHexes() {
    int n = 0;
    for (int x = 0; x < kMapColumns; ++x)
      for (int y = 0; y < kMapRows; ++y) n += gBlock[x][y].mark != 0;
    return n;
  }
  // A map object standing on a hex.
  static void Place(int n, int x, int y, int16_t icon) {
    gLoc[n].x = static_cast<int16_t>(x);
    gLoc[n].y = static_cast<int16_t>(y);
    gLoc[n].icon = icon;
  }
  // A hex told apart from its neighbours by its road tile, height and flags.
  static void Furnish(int x, int y, int tag) {
    gRoad[x][y] = static_cast<int16_t>(24 * 250 + tag % 200);
    gField[x][y] = static_cast<int16_t>(9 * 250 + 40);
    gBlock[x][y].height = static_cast<int16_t>(tag);
    gBlock[x][y].flags = HEX_TREES;
  }
  static bool Furnished(int x, int y, int tag) {
    return gRoad[x][y] == 24 * 250 + tag % 200 && Val(gBlock[x][y].height) == tag &&
           Val(gBlock[x][y].flags) == HEX_TREES;
  }
  // Plain ground of the ground set with no layers, flags or height.
  static bool LevelGround(int x, int y) {
    return IsBaseTileOf(gTerrain[x][y], gGroundSet) && gTerId[x][y] == gGroundSet && gRiver[x][y] == -1 &&
           gRoad[x][y] == -1 && gPaved[x][y] == -1 && gField[x][y] == -1 && gSmoke[x][y] == -1 &&
           Val(gBlock[x][y].flags) == 0u && Val(gBlock[x][y].height) == 0 && Val(gBlock[x][y].smoke) == 0;
  }
  int Printed(const std::string& text) const {
    int n = 0;
    for (const auto& p : harness.Printed()) n += p.text == text;
    return n;
  }

  screentest::ScreenHarness harness;
};

}  // namespace mwedittest
