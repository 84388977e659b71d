// A cleared map of summer ground for the generator's passes and brushes: a
// June battle on temperate ground at no particular location, no generator
// switches on. Tests change the size, season and switches they need.
#pragma once
#include <gtest/gtest.h>

#include <cstring>

#include "world/map_objects.h"
#include "world/random.h"
#include "world/scenario.h"
#include "mapgen/generator_vars.h"
#include "world/map_data.h"
#include "world/terrain_classes.h"

namespace mapgentest {

class MapgenFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(&gScenario, 0, sizeof gScenario);
    gScenario.season = 1;
    gScenario.month = 6;
    gScenario.groundType = 2;
    gScenario.locationId = 999;
    gJungle = 0;
    gArid = gSavannah = 0;
    gGenRough = 0;
    gBeach = gWideRiver = 0;
    gPavingClass = 47;
    ClearMapObjects();
    NewMap(kMapColumns, kMapRows, 1);
  }

  static void NewMap(int width, int height, int groundSet) {
    RandomSeed(11);
    gMaxX = width;
    gMaxY = height;
    gGroundSet = static_cast<int16_t>(groundSet);
    ClearMapTerrain();
  }

  // The terrain shape file and frame of a tile code.
  static int FileOf(int16_t tile) { return tile / 250; }
  static int FrameOf(int16_t tile) { return tile % 250; }

  // True when the tile is a base tile of the class.
  static bool IsBaseTileOf(int16_t tile, int terrainClass) {
    const TerrainClass& c = gTerrainClass[terrainClass];
    const int frame = FrameOf(tile);
    return FileOf(tile) == c.shapeFile && frame >= 31 && frame < 31 + (c.frameCount > 0 ? c.frameCount : 1);
  }

  // The battle's season, month, ground type and location, and the
  // location's arid and savannah switches.
  static void SetClimate(int season, int month, int ground, int location, bool arid, bool savannah) {
    gScenario.season = static_cast<uint8_t>(season);
    gScenario.month = static_cast<uint8_t>(month);
    gScenario.groundType = static_cast<uint8_t>(ground);
    gScenario.locationId = static_cast<int16_t>(location);
    gArid = arid;
    gSavannah = savannah;
  }

  static void UnsetObjectives() {
    for (int i = 0; i < kObjectiveCount; ++i) gScenario.objectiveX[i] = gScenario.objectiveY[i] = kObjectiveUnset;
  }

  // Hexes with the flag in the first columns and rows (by default the map
  // in use).
  static int CountFlag(uint32_t flag, int columns = gMaxX, int rows = gMaxY) {
    int n = 0;
    for (int x = 0; x < columns; ++x)
      for (int y = 0; y < rows; ++y) n += (gBlock[x][y].flags & flag) != 0;
    return n;
  }

  static void SetGround(int x, int y, int terrainClass, int16_t height, uint32_t flags = 0) {
    SetHexClass(x, y, terrainClass);
    gBlock[x][y].height = height;
    gBlock[x][y].flags = flags;
  }
};

}  // namespace mapgentest
