/*
 * Builds the 550-entry terrain class table once from a fixed list of calls, and maps a height
 * family and hill level to the class id that holds that level's tiles. A family's level 0 is its
 * own id, and its other levels follow on in order. The exceptions are eight families that break
 * after level 3 into a second block, and three field families that keep levels 1..15 in a block of
 * their own. Single writes one record, and Family writes one record per level through the same id
 * mapping, so ClassAtLevel lands on the records Family wrote.
 */
#include "world/terrain_classes.h"

#include <array>

namespace {

// Where levels 4..15 of the eight split families continue.
constexpr int SecondBlock(int family) {
  // Each second block holds 12 ids, for levels 4..15; families 32 and 36 take 141 and 129, out of
  // numeric order.
  switch (family) {
    case 1: return 57;
    case 5: return 69;
    case 12: return 81;
    case 18: return 93;
    case 22: return 105;
    case 26: return 117;
    case 32: return 141;
    case 36: return 129;
    default: return -1;
  }
}

// Levels 1..15 of the three split field families.
constexpr int FieldBlock(int family) {
  // Each block holds 15 ids: family 9 uses 169..183, 55 uses 184..198, and 31 uses 199..213.
  switch (family) {
    case 9: return 169;
    case 55: return 184;
    case 31: return 199;
    default: return -1;
  }
}

// Worked: family 1 level 2 gives 3, and level 5 gives 57 + 1 = 58; field family 9 level 1 gives
// 169; family 153, which has no block, gives 168 at level 15.
constexpr int LevelClass(int family, int level) {
  if (level == 0) return family;
  if (SecondBlock(family) >= 0) return level <= 3 ? family + level : SecondBlock(family) + level - 4;
  if (FieldBlock(family) >= 0) return FieldBlock(family) + level - 1;
  return family + level;
}

using Table = std::array<TerrainClass, kTerrainClassCount>;

// Fields go in TerrainClass order: priority, the two unused words, frames, family, level, shape;
// family defaults to -1 and level to 0.
constexpr void Single(Table& t, int id, int shape, int frames, int priority, int family = -1,
                      int level = 0) {
  t[id] = TerrainClass{static_cast<int16_t>(priority), 0, 0, static_cast<int16_t>(frames),
                       static_cast<int16_t>(family), static_cast<int16_t>(level),
                       static_cast<int16_t>(shape)};
}

// A height family: level 0 in shape0, the other levels in shapeN.
// levelZeroFamily is the family field of the level-0 record (-1 for the
// field families, whose level-0 records stand alone).
constexpr void Family(Table& t, int family, int levels, int shape0, int shapeN, int frames0,
                      int framesN, int priority, int levelZeroFamily) {
  // Level 0 takes shape0 and frames0, and every other level takes shapeN and framesN; all levels
  // share one edge priority.
  for (int level = 0; level < levels; ++level) {
    Single(t, LevelClass(family, level), level == 0 ? shape0 : shapeN,
           level == 0 ? frames0 : framesN, priority, level == 0 ? levelZeroFamily : family, level);
  }
}

// The common case: all 16 levels, a single frame count, and a level-0 record that names its own
// family.
constexpr void Family(Table& t, int family, int shape0, int shapeN, int frames, int priority) {
  Family(t, family, 16, shape0, shapeN, frames, frames, priority, family);
}

constexpr Table BuildTable() {
  // Value-initialised, so an id no call writes would read as all zeros; the calls below write each
  // of ids 0..549.
  Table t{};
  Single(t, 0, 23, 0, 0);
  Family(t, 1, 0, 1, 35, 22);
  Family(t, 5, 2, 3, 15, 62);
  // Field family: class 9 is level 0 with shape 4, and levels 1..15 sit at 169..183 with shape 39,
  // five frames each.
  Family(t, 9, 16, 4, 39, 5, 5, 95, -1);
  Single(t, 10, 5, 5, 79);
  Single(t, 11, 6, 0, -1);
  Family(t, 12, 7, 8, 20, 44);
  Single(t, 16, 24, 0, -1);
  Single(t, 17, 9, 18, -1);
  Family(t, 18, 10, 11, 20, 53);
  Family(t, 22, 12, 13, 15, 70);
  Family(t, 26, 14, 15, 15, 46);
  Single(t, 30, 16, 5, 73);
  Family(t, 31, 16, 17, 41, 5, 5, 85, -1);
  Family(t, 32, 18, 19, 15, 65);
  Family(t, 36, 20, 21, 35, 17);
  // Only four levels here, ids 40..43, so the single class 44 follows straight after.
  Family(t, 40, 4, 22, 22, 5, 5, 120, 40);
  Single(t, 44, 25, 0, 0);
  Single(t, 45, 26, 9, -1, -1, 45);
  Single(t, 46, 27, 23, -1, -1, 46);
  Family(t, 47, 4, 28, 28, 5, 5, 50, 47);
  Single(t, 51, 29, 100, -1);
  Single(t, 52, 30, 18, -1);
  Single(t, 53, 31, 18, -1);
  Single(t, 54, 32, 30, -1, 54);
  Family(t, 55, 16, 33, 40, 5, 5, 98, -1);
  // A standalone record whose family field points at family 26's level 0.
  Single(t, 56, 34, 5, 110, 26);
  Family(t, 153, 35, 36, 15, 56);
  Family(t, 214, 37, 38, 15, 55);
  Family(t, 230, 16, 42, 43, 5, 5, 88, -1);
  Family(t, 246, 44, 45, 15, 26);
  Single(t, 262, 46, 18, -1);
  Single(t, 263, 47, 18, -1);
  Family(t, 264, 48, 49, 5, 82);
  Single(t, 280, 50, 0, -1);
  Single(t, 281, 51, 0, -1);
  Single(t, 282, 52, 0, -1);
  Single(t, 283, 54, 0, -1);
  Single(t, 284, 53, 0, -1);
  Family(t, 285, 55, 56, 5, 18);
  Family(t, 301, 16, 58, 59, 5, 5, 92, -1);
  Family(t, 317, 16, 60, 61, 5, 5, 101, -1);
  Single(t, 333, 62, 5, 76);
  Family(t, 334, 63, 64, 35, 12);
  Family(t, 350, 65, 66, 35, 14);
  Family(t, 366, 67, 68, 25, 67);
  Single(t, 382, 69, 18, -1);
  Family(t, 383, 70, 71, 35, 20);
  Family(t, 399, 72, 73, 20, 59);
  Family(t, 415, 16, 74, 75, 40, 30, 103, -1);
  Single(t, 431, 76, 10, 119, 431);
  Single(t, 432, 77, 0, -1);
  Single(t, 433, 78, 5, 109, 431);
  Family(t, 434, 79, 80, 25, 64);
  Family(t, 450, 81, 82, 35, 11);
  Family(t, 466, 83, 84, 15, 13);
  Single(t, 482, 85, 5, 48, 482);
  Single(t, 483, 86, 5, 49, 483);
  Family(t, 484, 87, 88, 35, 23);
  Family(t, 500, 89, 90, 35, 24);
  Single(t, 516, 91, 36, -1);
  Single(t, 517, 92, 18, -1);
  Family(t, 518, 93, 94, 15, 30);
  Family(t, 534, 95, 96, 35, 10);
  return t;
}

}  // namespace

const std::array<TerrainClass, kTerrainClassCount> gTerrainClass = BuildTable();

// No range check: family 9 at level 16 yields 184, which is family 55's level 1.
int ClassAtLevel(int family, int level) { return LevelClass(family, level); }
