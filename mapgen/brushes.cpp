/*
 * Paints terrain brushes onto battle-map hexes, choosing tile class, flags, obstacle, height and
 * sight cost from the scenario's season, month, ground type and location. Many brushes skip hexes
 * of negative height, read the hex's level (height over ten, capped at 15), then either lay ground
 * outright or open the hex and let Regrass overwrite that first choice as later season and
 * location tests match. ChooseDesertGroundSet and ChooseSummerGroundSet write gGroundSet, which
 * the hill brushes then read to pick their tile runs. Each lake hex painted also recomputes
 * heights and relevels large building sites.
 */
#include "mapgen/brushes.h"

#include "world/random.h"
#include "world/scenario.h"
#include "mapgen/building_sites.h"
#include "mapgen/generator_vars.h"
#include "world/map_data.h"
#include "mapgen/shore_heights.h"
#include "world/terrain_classes.h"

namespace {

// Ground codes from 3 up switch off the ordinary summer and winter grass choices and allow the
// volcanic override at location 100.
constexpr int kDesert = 0, kSummer = 1, kWinter = 2;
constexpr int kJungleGround = 3;
constexpr int kVolcanicLocation = 100;

int Season() { return gScenario.season; }
int Month() { return gScenario.month; }
int Ground() { return gScenario.groundType; }
int Location() { return gScenario.locationId; }

// The new ground takes the hex whole: no smoke, no overlays.
void ClearHex(int x, int y) {
  gBlock[x][y].smoke = 0;
  gRiver[x][y] = gRoad[x][y] = gPaved[x][y] = gField[x][y] = gSmoke[x][y] = -1;
}

void SetHeight(int x, int y, int height) { gBlock[x][y].height = static_cast<int16_t>(height); }

// Grass-like ground stands a little above its level, by chance.
void SetGrassHeight(int x, int y, int level) { SetHeight(x, y, 10 * level + 2 + RandomBelow(2)); }

// Ground that replaces a grass brush's first choice: tile, class, flags and a
// fresh height.
void Regrass(int x, int y, int terrainClass, uint32_t flags, int level) {
  // Height becomes 10*level+2 or +3, so level 4 gives 42 or 43 and HexLevel still reads 4.
  SetHexClass(x, y, terrainClass);
  gBlock[x][y].flags = flags;
  SetGrassHeight(x, y, level);
}

// Lays fresh ground over the whole hex: its class (with a tile drawn for it),
// flags, obstacle, height and sight cost, and no smoke or overlays.
void LayGround(int x, int y, int terrainClass, uint32_t flags, int16_t obstacle, int height, int16_t sightCost) {
  HexRecord& h = gBlock[x][y];
  SetHexClass(x, y, terrainClass);
  ClearHex(x, y);
  h.flags = flags;
  h.obstacle = obstacle;
  h.height = static_cast<int16_t>(height);
  h.sightCost = sightCost;
}

// A grass-like brush starts from open ground with the given flags, passable
// at a cost, with no smoke or overlays.
void OpenGround(int x, int y, uint32_t flags) {
  HexRecord& h = gBlock[x][y];
  h.flags = flags;
  // Regrass later changes only tile, flags and height, so obstacle 2 and sight cost 10 stay on
  // every grass-like hex.
  h.obstacle = 2;
  h.sightCost = 10;
  ClearHex(x, y);
}

// One plain brush's settings; PaintPlain turns family and level into a tile and sets height
// 10*level+heightAbove, so PaintImpassable at level 3 gives height 31.
struct PlainGround {
  int family;
  uint32_t flags;
  int16_t obstacle;
  int16_t heightAbove;  // over 10 per level
  int16_t sightCost;
};

void PaintPlain(int x, int y, const PlainGround& g) {
  HexRecord& h = gBlock[x][y];
  // Negative-height hexes, as the lake and marsh brushes leave them, are left unchanged.
  if (h.height < 0) return;
  const int level = HexLevel(x, y);
  LayGround(x, y, ClassAtLevel(g.family, level), g.flags, g.obstacle, 10 * level + g.heightAbove, g.sightCost);
}

void PaintCobbles(int x, int y, int16_t paving) {
  HexRecord& h = gBlock[x][y];
  if (h.height < 0) return;
  SetHexClass(x, y, paving);
  ClearHex(x, y);
  // Cobbles flatten the hex to height 0 at any level; the last paving used is kept in
  // gPavingClass.
  h.height = 0;
  h.obstacle = 0;
  gPavingClass = paving;
}

// Sets whose hills take the higher rough chance of dry ground.
bool DesertLikeGroundSet() { return OneOf(gGroundSet, {36, 334, 350, 285}); }

// Sets that keep their own sixteen levels in one run of ids.
bool ContiguousGroundSet(int set) { return OneOf(set, {285, 334, 350, 383, 450, 484, 500, 534}); }

}  // namespace

bool IsRedDesertLocation(int location) {
  return OneOf(location, {20, 34, 72, 145, 148, 153, 155, 159, 161, 171, 174});
}

bool IsGreyDesertLocation(int location) { return OneOf(location, {140, 143, 146, 150, 151, 154, 162}); }

int HexLevel(int x, int y) {
  const int height = gBlock[x][y].height;
  // Negative heights count as level 0; height 47 gives level 4 and 190 is capped to 15.
  if (height < 0) return 0;
  const int level = height / 10;
  return level > 15 ? 15 : level;
}

void PaintHillHex(int levelIndex, int x, int y, int hillNumber) {
  HexRecord& h = gBlock[x][y];
  // Both later paths replace this base tile, so it never survives.
  SetHexClass(x, y, gGroundSet);
  h.flags = 0;

  int roughFamily;
  // Summer and the plain default choose between two rough families at even odds; winter has one,
  // and the listed desert locations another.
  if (Season() == kSummer) {
    roughFamily = RandomBelow(99) < 50 ? 5 : 366;
  } else if (Season() == kWinter) {
    roughFamily = 22;
  } else if (OneOf(Location(), {20, 145, 148, 153, 155, 159, 161, 171})) {
    roughFamily = 434;
  } else {
    roughFamily = RandomBelow(99) < 50 ? 32 : 366;
  }

  // With levelIndex 5, hillNumber 8 and gGenRough 50, (5+8+10)*50/100 gives 11; no halving or
  // bonus applies, so 11 in 100 hexes turn rough.
  int chance = (levelIndex + hillNumber + 10) * gGenRough / 100;
  if (DesertLikeGroundSet()) chance += hillNumber;
  if (levelIndex < 4 || hillNumber < 6) chance /= 2;
  if (levelIndex > 8) chance += 5;
  if (levelIndex > 12) chance += hillNumber;
  if (DesertLikeGroundSet()) chance += 1;
  // The cap of 70 keeps some hexes of any hill unrough.
  if (chance > 70) chance = 70;

  // The three lowest levels add levelIndex+1 to the set and rough family ids directly, whatever
  // the ground set.
  if (levelIndex < 3) {
    SetHexClass(x, y, gGroundSet + levelIndex + 1);
    if (RandomBelow(100) < chance) {
      SetHexClass(x, y, roughFamily + levelIndex + 1);
      h.flags = HEX_ROUGH;
    }
    return;
  }

  // Higher levels take ground and rough from the ground set; the rough family chosen above is not
  // used here.
  const int level = levelIndex + 1;
  int ground, rough;
  uint32_t groundFlags = 0;
  switch (gGroundSet) {
    case 1:
      ground = ClassAtLevel(1, level);
      rough = ClassAtLevel(5, level);
      break;
    case 18:
      ground = ClassAtLevel(18, level);
      rough = ClassAtLevel(22, level);
      break;
    case 285:
      ground = 285 + level;
      // Only set 285 carries a flag on its unrough tile; a rough draw replaces it with HEX_ROUGH.
      groundFlags = HEX_VOLCANIC_SAND;
      rough = ClassAtLevel(5, level);
      break;
    case 334:
      ground = 334 + level;
      rough = 434 + level;
      break;
    case 350:
      ground = 350 + level;
      rough = 366 + level;
      break;
    case 383:
    case 450:
    case 484:
    case 500:
    case 534:
      ground = gGroundSet + level;
      rough = ClassAtLevel(5, level);
      break;
    default:
      ground = ClassAtLevel(36, level);
      rough = ClassAtLevel(32, level);
      break;
  }
  SetHexClass(x, y, ground);
  h.flags = groundFlags;
  if (RandomBelow(100) < chance) {
    SetHexClass(x, y, rough);
    h.flags = HEX_ROUGH;
  }
}

bool IsLowGround(int x, int y, int topLevel) {
  // Low means a non-negative height at most ten below topLevel, or at most 5 when topLevel is 10
  // or less; topLevel 40 allows 0..30.
  int limit = topLevel - 10;
  if (limit < 1) limit = 5;
  const int height = gBlock[x][y].height;
  return height >= 0 && height <= limit;
}

void PaintHighHillLevel(int x, int y, int level) {
  // Below level 16, l equals level; levels 16 and up paint the level-15 tile.
  const int index = level < 16 ? level - 4 : 11;
  const int l = index + 4;
  int terrainClass;
  if (gGroundSet == 1 || gGroundSet == 18)
    terrainClass = ClassAtLevel(gGroundSet, l);
  else if (ContiguousGroundSet(gGroundSet))
    terrainClass = gGroundSet + l;
  else
    terrainClass = ClassAtLevel(36, l);
  SetHexClass(x, y, terrainClass);
}

void PaintRough(int x, int y, int roughFamily) {
  HexRecord& h = gBlock[x][y];
  h.sightCost = 20;
  h.flags |= HEX_ROUGH;
  // The flag and sight cost apply to any family, but only the five listed families change the
  // tile; others keep the current one.
  if (OneOf(roughFamily, {5, 22, 32, 366, 434})) SetHexClass(x, y, ClassAtLevel(roughFamily, HexLevel(x, y)));
}

void PaintHighGrass(int x, int y) {
  HexRecord& h = gBlock[x][y];
  if (h.height < 0) return;
  const int level = HexLevel(x, y);
  // Level is read first and OpenGround keeps the height; the season's first choice follows, and
  // later tests may overwrite it.
  OpenGround(x, y, 0);

  int terrainClass = -1;
  uint32_t flags = 0;
  if (Season() == kDesert) {
    terrainClass = ClassAtLevel(26, level);
    flags = HEX_SOFT_SAND;
  } else if (Season() == kSummer) {
    terrainClass = ClassAtLevel(12, level);
    flags = HEX_TALL_GRASS;
  } else if (Season() == kWinter) {
    // Winter months 1-2 get snowdrifts, 3 and 11-12 clear ground, 4-10 grass.
    if (Month() <= 2) {
      terrainClass = 214 + level;
      flags = HEX_SNOWDRIFTS;
    } else if (Month() == 3 || Month() >= 11) {
      terrainClass = 153 + level;
      flags = HEX_CLEAR;
    } else {
      terrainClass = 399 + level;
      flags = HEX_GRASS;
    }
  }
  // Only desert, summer and winter set a tile; another season code keeps the old tile with the
  // open-ground values.
  if (terrainClass >= 0) {
    Regrass(x, y, terrainClass, flags, level);
    if (Season() == kSummer && Ground() == kJungleGround) {
      // Jungle summer grass stands two higher with obstacle 3, so level 2 gives 44 or 45 rather
      // than 42 or 43.
      h.height = static_cast<int16_t>(h.height + 2);
      h.obstacle = 3;
    }
  }

  // Ordinary summer in months 1-3 and 11-12 returns here, so the location overrides below never
  // reach it.
  if (Season() == kSummer && Ground() < kJungleGround && (Month() < 4 || Month() > 10)) {
    Regrass(x, y, 399 + level, HEX_TALL_GRASS, level);
    return;
  }
  // This does not return, but location 100 is in neither desert list, so the tests below leave it.
  if (Location() == kVolcanicLocation && Ground() >= kJungleGround) Regrass(x, y, 285 + level, HEX_VOLCANIC_SAND, level);
  if (Season() == kDesert && IsGreyDesertLocation(Location())) {
    Regrass(x, y, 484 + level, 0, level);
    return;
  }
  if (Season() == kDesert && IsRedDesertLocation(Location())) Regrass(x, y, 450 + level, 0, level);
}

void PaintGrassland(int x, int y) {
  HexRecord& h = gBlock[x][y];
  if (h.height < 0) return;
  const int level = HexLevel(x, y);
  OpenGround(x, y, HEX_TALL_GRASS);

  const bool summer = Season() == kSummer && Ground() < kJungleGround;
  const bool winter = Season() == kWinter && Ground() < kJungleGround;
  const int m = Month();
  // The first matching branch wins: summer month 9 on ground 0 gives tile 399+level, while summer
  // month 5 matches no summer branch and falls to the arid test.
  if (gSavannah || (summer && (m <= 2 || (m >= 8 && m <= 10)))) {
    Regrass(x, y, 399 + level, HEX_TALL_GRASS, level);
  } else if (summer && !gArid && (m == 3 || m >= 11) && RandomBelow(99) < 70) {
    Regrass(x, y, ClassAtLevel(18, level), 0, level);
  } else if (summer && m == 4) {
    Regrass(x, y, 383 + level, 0, level);
  } else if (Location() == kVolcanicLocation && Ground() >= kJungleGround) {
    Regrass(x, y, 285 + level, HEX_VOLCANIC_SAND, level);
  } else if (winter && !gArid && m >= 3 && m <= 11) {
    Regrass(x, y, 399 + level, HEX_GRASS, level);
  } else if (winter && !gArid) {
    Regrass(x, y, ClassAtLevel(18, level), 0, level);
  } else if (Ground() < kJungleGround && gArid) {
    Regrass(x, y, ClassAtLevel(1, level), HEX_GRASS, level);
  }
  // Otherwise the old ground stays, marked as tall grass.
}

void PaintClearTerrain(int x, int y) {
  HexRecord& h = gBlock[x][y];
  if (h.height < 0) return;
  const int level = HexLevel(x, y);
  int terrainClass = -1;
  if (Season() == kDesert)
    terrainClass = ClassAtLevel(36, level);
  else if (Season() == kWinter)
    terrainClass = ClassAtLevel(18, level);
  else if (Season() == kSummer && Ground() < kJungleGround && (Month() < 4 || Month() > 10))
    terrainClass = 383 + level;
  if (terrainClass >= 0) {
    Regrass(x, y, terrainClass, 0, level);
    // Overlays are cleared only here and in LayGround; on this path obstacle and sight cost keep
    // the hex's earlier values.
    ClearHex(x, y);
    return;
  }
  // Other seasons, and summer in months 4-10 or on jungle ground, get the class-1 tile at height
  // exactly 10*level with obstacle 1 and sight cost 20.
  LayGround(x, y, ClassAtLevel(1, level), 0, 1, 10 * level, 20);
}

void PaintEarth(int x, int y) {
  HexRecord& h = gBlock[x][y];
  if (h.height < 0) return;
  const int level = HexLevel(x, y);
  int terrainClass;
  uint32_t flags = 0;
  // Arid maps always take 450; desert gives 450 on 30 of 99 draws and 534 otherwise; other seasons
  // get mud.
  if (gArid) {
    terrainClass = 450 + level;
  } else if (Season() == kDesert) {
    terrainClass = RandomBelow(99) < 30 ? 450 + level : 534 + level;
  } else {
    terrainClass = 246 + level;
    flags = HEX_MUD;
  }
  LayGround(x, y, terrainClass, flags, 1, 10 * level, 10);
}

void PaintMeadow(int x, int y) {
  HexRecord& h = gBlock[x][y];
  if (h.height < 0) return;
  const int level = HexLevel(x, y);
  OpenGround(x, y, 0);
  if (Season() == kDesert) {
    Regrass(x, y, 450 + level, 0, level);
  } else if (Season() == kWinter) {
    if (Month() >= 3 && Month() <= 10) Regrass(x, y, 484 + level, 0, level);
    // In the snow months the old ground stays.
  } else if (RandomBelow(99) < 40) {
    Regrass(x, y, 484 + level, 0, level);
  } else if (RandomBelow(99) < 70) {
    Regrass(x, y, 500 + level, 0, level);
  }
}

void PaintLake(int x, int y) {
  HexRecord& h = gBlock[x][y];
  OpenGround(x, y, 0);
  // The negative height set on either branch makes the plain and grass brushes skip the hex
  // afterwards.
  if (Season() == kWinter && Ground() != kJungleGround && (Month() == 1 || Month() == 2)) {
    SetHexClass(x, y, 431);
    h.flags = 0;
    h.height = -2;
  } else {
    SetHexClass(x, y, 40);
    h.flags = HEX_WATER;
    h.height = -3;
  }
  h.obstacle = 0;
  // Each call runs both whole-map passes, so painting a lake hex by hex repeats them for every
  // hex.
  RecomputeHexHeights();
  LevelLargeBuildingSites();
}

void PaintMarsh(int x, int y) {
  HexRecord& h = gBlock[x][y];
  if (h.height < 0) return;
  h.flags = 0;
  // Cleared flags and obstacle -1 apply in every season; only summer adds the swamp tile and
  // height -1, so elsewhere the hex keeps its tile and height.
  h.obstacle = -1;
  h.sightCost = 10;
  ClearHex(x, y);
  if (Season() == kSummer) {
    SetHexClass(x, y, 333);
    h.height = -1;
    h.flags |= HEX_SWAMP;
  }
}

void PaintWinterGround(int x, int y, int family) {
  // Family 153 paints HEX_CLEAR ground; every other value falls to family 214 with HEX_SNOWDRIFTS,
  // both at 10*level+1.
  if (family == 153)
    PaintPlain(x, y, {153, HEX_CLEAR, 2, 1, 10});
  else
    PaintPlain(x, y, {214, HEX_SNOWDRIFTS, 2, 1, 10});
}

void PaintField(int fieldType, int x, int y) {
  // These three types are painted as high grass, not as fields.
  if (fieldType == 1 || fieldType == 26 || fieldType == 153) {
    PaintHighGrass(x, y);
    return;
  }
  HexRecord& h = gBlock[x][y];
  int level = 0;
  // Below height 10 the field type itself is the tile and level stays 0, so the height becomes 1.
  if (h.height < 10) {
    SetHexClass(x, y, fieldType);
  } else {
    int levelOne;
    switch (fieldType) {
      case 9: levelOne = 169; break;
      case 55: levelOne = 184; break;
      case 31: levelOne = 199; break;
      case 230: levelOne = 231; break;
      case 301: levelOne = 302; break;
      case 317: levelOne = 318; break;
      case 415: levelOne = 416; break;
      // An unlisted field type on raised ground leaves the hex untouched.
      default: return;
    }
    // The height sets the level unclamped; only the tile stops at level 15.
    level = h.height / 10;
    // Height 57 gives level 5, tile levelOne+4 and height 51; height 200 gives level 20, tile
    // levelOne+14 and height 201.
    int index = level - 1;
    if (index > 14) index = 14;
    SetHexClass(x, y, levelOne + index);
  }
  ClearHex(x, y);
  h.obstacle = 1;
  h.height = static_cast<int16_t>(10 * level + 1);
  h.sightCost = 10;
  h.flags = HEX_FIELD;
  // Type 55 stands two higher and costs more to cross and see through.
  if (fieldType == 55) {
    h.height = static_cast<int16_t>(h.height + 2);
    h.obstacle = 2;
    h.sightCost = 15;
  }
}

void PaintRedSand(int x, int y) { PaintPlain(x, y, {334, 0, 1, 0, 20}); }
void PaintGreySand(int x, int y) { PaintPlain(x, y, {350, 0, 1, 0, 20}); }
void PaintRedEarth(int x, int y) { PaintPlain(x, y, {534, 0, 1, 0, 20}); }
void PaintBareEarth(int x, int y) { PaintPlain(x, y, {450, 0, 1, 0, 20}); }
void PaintBeachSand(int x, int y) { PaintPlain(x, y, {466, 0, 1, 0, 20}); }
void PaintShortGrass(int x, int y) { PaintPlain(x, y, {484, 0, 1, 0, 20}); }
void PaintShortGrass2(int x, int y) { PaintPlain(x, y, {500, 0, 1, 0, 20}); }
void PaintForestFloor(int x, int y) { PaintPlain(x, y, {518, 0, 1, 0, 10}); }
void PaintMud(int x, int y) { PaintPlain(x, y, {246, HEX_MUD, 1, 0, 10}); }
void PaintVolcanicSand(int x, int y) { PaintPlain(x, y, {285, HEX_VOLCANIC_SAND, 1, 0, 20}); }
void PaintImpassable(int x, int y) { PaintPlain(x, y, {264, HEX_IMPASSABLE, 2, 1, 10}); }
void PaintBrickCobbles(int x, int y) { PaintCobbles(x, y, 482); }
void PaintStoneCobbles(int x, int y) { PaintCobbles(x, y, 483); }

void ChooseDesertGroundSet() {
  // Only set 36 is replaced; red locations split evenly between 334 and 534.
  if (gGroundSet != 36) return;
  if (IsRedDesertLocation(Location()))
    gGroundSet = RandomBelow(99) < 50 ? 334 : 534;
  else if (IsGreyDesertLocation(Location()))
    gGroundSet = 350;
}

void ChooseSummerGroundSet() {
  if (gGroundSet == 1) {
    const bool summer = Season() == kSummer;
    if (summer && Ground() < kJungleGround && Month() < 4) gGroundSet = 383;
    if (summer && Ground() < kJungleGround && !gArid && Month() > 10) gGroundSet = 383;
    // An arid summer overrides both month choices above.
    if (gArid && summer) gGroundSet = RandomBelow(99) < 70 ? 450 : 534;
  }
  // Savannah sets 383 even when the set was not 1.
  if (gSavannah) gGroundSet = 383;
}

bool IsRoughTerrain(int x, int y) {
  const int c = gTerId[x][y];
  // Tests the tile id only, so a hex PaintRough flagged rough while keeping another family's tile
  // returns false.
  return (c >= 5 && c <= 8) || (c >= 69 && c <= 80) || (c >= 22 && c <= 25) || (c >= 105 && c <= 116) ||
         (c >= 32 && c <= 35) || (c >= 141 && c <= 152) || (c >= 366 && c <= 381) || (c >= 434 && c <= 449);
}

bool IsMudPaddyOrImpassable(int x, int y) {
  const int c = gTerId[x][y];
  // Also id-based: ids 262 and 263 lie between the two ranges and return false.
  return (c >= 230 && c <= 261) || (c >= 264 && c <= 279);
}
