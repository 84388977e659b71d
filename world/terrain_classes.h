// The terrain class table: for each class id, its edge priority, base-tile
// variants, height family and level, and terrain shape file.
#pragma once
#include <array>
#include <cstdint>

constexpr int kTerrainClassCount = 550;

#pragma pack(push, 1)
struct TerrainClass {
  int16_t edgePriority;  // lays edge tiles over lower neighbours; -1 none
  int16_t unused1;
  int16_t unused2;
  int16_t frameCount;  // base-tile variants from frame 31
  int16_t family;      // level-0 member of the height family, -1 none
  int16_t level;       // hill level 0..15 whose tiles the class holds
  int16_t shapeFile;   // terrain shape file of the tiles
};
#pragma pack(pop)
static_assert(sizeof(TerrainClass) == 14);

extern const std::array<TerrainClass, kTerrainClassCount> gTerrainClass;

// The class of height family f at level 0..15.
int ClassAtLevel(int family, int level);

// True for a class id that indexes the table; map files carry ids.
inline bool IsTerrainClass(int id) { return id >= 0 && id < kTerrainClassCount; }

// The terrain shape file holding a class's tiles.
inline int16_t TerrainTileFile(int id) { return gTerrainClass[id].shapeFile; }
