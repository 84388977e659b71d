// A small cleared map of summer ground in the scenario editor for the map
// editing tools, with a snapshot of one hex to tell what a tool changed.
#pragma once
#include <gtest/gtest.h>

#include <cstring>

#include "mapgen/editor_tools.h"
#include "mapgen/generator_vars.h"
#include "tests/mapgen/mapgen_fixture.h"
#include "world/map_data.h"
#include "world/map_objects.h"
#include "world/scenario.h"

namespace toolstest {

constexpr int kWidth = 24, kHeight = 22;

// A packed field read by value, so that no check binds a reference to it.
template <typename T>
T Val(T v) {
  return v;
}
constexpr int kX = 10, kY = 10;  // the hex the tools are tried on

// Everything of a hex a tool may change.
struct HexSnapshot {
  int16_t height, obstacle, sightCost;
  uint32_t flags;
  uint8_t smoke, label, mark;
  int16_t terrain, river, road, paved, field, smokeTile, terId;

  static HexSnapshot Of(int x, int y) {
    const HexRecord& h = gBlock[x][y];
    return {h.height,      h.obstacle,  h.sightCost,  h.flags,      h.smoke,       h.label,
            h.mark,        gTerrain[x][y], gRiver[x][y], gRoad[x][y], gPaved[x][y], gField[x][y],
            gSmoke[x][y],  gTerId[x][y]};
  }
  bool operator==(const HexSnapshot& o) const {
    return height == o.height && obstacle == o.obstacle && sightCost == o.sightCost && flags == o.flags &&
           smoke == o.smoke && label == o.label && mark == o.mark && terrain == o.terrain && river == o.river &&
           road == o.road && paved == o.paved && field == o.field && smokeTile == o.smokeTile && terId == o.terId;
  }
};

class ToolsFixture : public mapgentest::MapgenFixture {
 protected:
  void SetUp() override {
    MapgenFixture::SetUp();
    keptEditorMode_ = gEditorMode;
    keptSide_ = gCurrentSide;
    keptPoints_[0] = gMineBuy2[0];
    keptPoints_[1] = gMineBuy2[1];
    gEditorMode = 1;
    gHousePlacementMode = 1;
    gLockedHouseType = gLastHouseType = -1;
    gSpecialBuildingKind = 0;
    std::memset(gMapText, 0, sizeof gMapText);
    NewMap(kWidth, kHeight, 1);
  }
  void TearDown() override {
    gEditorMode = keptEditorMode_;
    gCurrentSide = keptSide_;
    gMineBuy2[0] = keptPoints_[0];
    gMineBuy2[1] = keptPoints_[1];
    gLockedHouseType = gLastHouseType = -1;
    std::memset(gMapText, 0, sizeof gMapText);
    ClearMapObjects();
  }

  // A hex with something of every layer and a few features.
  static void Furnish(int x, int y) {
    HexRecord& h = gBlock[x][y];
    h.height = 17;
    h.obstacle = 8;
    h.sightCost = 30;
    h.flags = HEX_FIELD | HEX_TREES;
    h.smoke = 40;
    gRoad[x][y] = 24 * 250 + 5;
    gPaved[x][y] = 57 * 250 + 5;
    gField[x][y] = 9 * 250 + 40;
    gSmoke[x][y] = 32 * 250 + 1;
  }
  static bool LayersCleared(int x, int y) {
    return gBlock[x][y].smoke == 0 && gRoad[x][y] == -1 && gPaved[x][y] == -1 && gField[x][y] == -1 &&
           gSmoke[x][y] == -1;
  }

 private:
  uint8_t keptEditorMode_ = 0;
  int16_t keptSide_ = 0;
  int16_t keptPoints_[2] = {};
};

}  // namespace toolstest
