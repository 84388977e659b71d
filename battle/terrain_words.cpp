/*
 * Builds the hover-line description of one hex from its flags, height and terrain id.
 * PrintHexTerrain prints the tree and building words first, then the one ground word GroundWord
 * picks, then obstacle words from the wire, dragon's-teeth and mine maps and the hole and slope
 * flags, and finally the summed value of any objectives on the hex. Every word goes out through
 * Word, which ignores indexes outside the table, so GroundWord's -1 prints nothing. When
 * gBuildingKindWord is set and returns a name, that name replaces the stone-building word.
 */
#include "battle/terrain_words.h"

#include "world/scenario.h"
#include "ui/text.h"
#include "world/map_data.h"

// Indexed by TerrainWord, so this list must match the enum entry for entry; the trailing blanks
// are printed as part of each word.
const char* const gTerrainWords[TW_COUNT] = {
    "Trees  ", "S. Building  ", "W.Building  ",
    "W. Rail Bridge ", "S. Rail Bridge ", "Tramlines ", "Railway ", "Wood Bridge  ",
    "Stone Bridge  ", "Secondary Road  ", "Paved Road  ", "Impassable ", "Rice Paddies ",
    "Wheat Field ", "Light snow ", "Tilled Field ", "Snow-covered  ", "Crop Stubble  ", "Field  ",
    "Shallow Water ", "Deep Water ", "Ford ", "Frozen Stream", "Stream  ", "Swamp  ", "Mud ",
    "Snowdrifts ", "Soft Sand ", "Rough  ", "Hedgerow ", "Volcanic Sand ", "Clear ", "Grass ",
    "Tall grass ", "Earth  ", "Grass  ", "Sand  ", "Leaves  ", "Brick  ", "Cobblestones  ",
    "CityS.Road ", "CityP.Road ", "Paved Clear ", "Thick Ice  ", "Clear  ",
    "Trench ", "Barbed Wire ", "Dragons Teeth ", "Mines ", "Hole  ", "Slope  ",
};

// Null until other code installs a hook; PrintHexTerrain checks it before every call.
BuildingKindWordFn gBuildingKindWord = nullptr;

namespace {

bool Between(int v, int low, int high) { return v >= low && v <= high; }

// The one word for the hex's ground and main feature; -1 for none (water
// that is neither shallow nor deep).
int GroundWord(uint32_t f, int height, int id) {
  // The checks run in priority order and the first match wins: a tram or rail line over a bridge
  // reads as a rail bridge, a plain bridge beats the road flags, and roads beat every ground type
  // below.
  const bool woodBridge = f & HEX_WOOD_BRIDGE, stoneBridge = f & HEX_STONE_BRIDGE;
  if (f & HEX_TRAMLINE) {
    if (woodBridge) return TW_WOOD_RAIL_BRIDGE;
    if (stoneBridge) return TW_STONE_RAIL_BRIDGE;
    return TW_TRAMLINES;
  }
  if (f & HEX_RAILWAY) {
    if (woodBridge) return TW_WOOD_RAIL_BRIDGE;
    if (stoneBridge) return TW_STONE_RAIL_BRIDGE;
    return TW_RAILWAY;
  }
  if (woodBridge) return TW_WOOD_BRIDGE;
  if (stoneBridge) return TW_STONE_BRIDGE;
  if (f & HEX_ROAD) return TW_SECONDARY_ROAD;
  if (f & HEX_PAVED_ROAD) return TW_PAVED_ROAD;
  if (f & HEX_IMPASSABLE) return TW_IMPASSABLE;
  // A field's crop or snow word comes from ranges of terrain ids; an id in none of them reads as a
  // plain field.
  if (f & HEX_FIELD) {
    if (Between(id, 230, 245)) return TW_RICE_PADDIES;
    if (id == 55 || Between(id, 184, 198)) return TW_WHEAT_FIELD;
    if (id == 31 || Between(id, 199, 213)) return TW_LIGHT_SNOW;
    if (Between(id, 301, 316)) return TW_TILLED_FIELD;
    if (Between(id, 317, 332)) return TW_SNOW_COVERED;
    if (Between(id, 415, 430)) return TW_CROP_STUBBLE;
    return TW_FIELD;
  }
  if (f & HEX_WATER) {
    // Water has a word only at height -1 or below; a water hex at height 0 returns -1 and prints
    // no ground word at all.
    if (height == -1) return TW_SHALLOW_WATER;
    if (height < -1) return TW_DEEP_WATER;
    return -1;
  }
  if (f & HEX_STREAM) {
    // A stream at height -1 reads as a ford before the frozen test; otherwise it reads frozen only
    // when season, ground type and month all match the values tested next.
    if (height == -1) return TW_FORD;
    if (gScenario.season == 2 && gScenario.groundType != 3 && gScenario.month >= 1 && gScenario.month <= 2)
      return TW_FROZEN_STREAM;
    return TW_STREAM;
  }
  if (f & HEX_SWAMP) return TW_SWAMP;
  if (f & HEX_MUD) return TW_MUD;
  if (f & HEX_SNOWDRIFTS) return TW_SNOWDRIFTS;
  if (f & HEX_SOFT_SAND) return TW_SOFT_SAND;
  if (f & HEX_ROUGH) return TW_ROUGH;
  if (f & HEX_HEDGEROW) return TW_HEDGEROW;
  if (f & HEX_VOLCANIC_SAND) return TW_VOLCANIC_SAND;
  if (f & HEX_CLEAR) return TW_CLEAR_BIT;
  if (f & HEX_GRASS) return TW_GRASS_BIT;
  if (f & HEX_TALL_GRASS) return TW_TALL_GRASS;
  // Hexes with none of the ground flags fall back to terrain-id ranges, and these come before the
  // city-paving test, so an id in these ranges wins over city paving.
  if (Between(id, 450, 465) || Between(id, 534, 549)) return TW_EARTH;
  if (Between(id, 484, 515)) return TW_GRASS;
  if (Between(id, 466, 481)) return TW_SAND;
  if (Between(id, 518, 533)) return TW_LEAVES;
  if (id == 482) return TW_BRICK;
  if (id == 483) return TW_COBBLESTONES;
  if (f & HEX_CITY_PAVING) {
    if (f & HEX_ROAD) return TW_CITY_SECONDARY_ROAD;
    if (f & HEX_PAVED_ROAD) return TW_CITY_PAVED_ROAD;
    return TW_PAVED_CLEAR;
  }
  // An id of 431 with no earlier match reads as thick ice; anything else left over reads as plain
  // clear.
  if (id == 431) return TW_THICK_ICE;
  return TW_CLEAR;
}

void Word(int word) {
  if (word >= 0 && word < TW_COUNT) PrintAtCursor("%s", gTerrainWords[word]);
}

}  // namespace

// The words come out in a fixed order, and several can appear together, such as trees, a building,
// a ground word and mines on one hex.
void PrintHexTerrain(int x, int y) {
  if (!InMapStorage(x, y)) return;
  const HexRecord& hex = gBlock[x][y];
  const uint32_t f = hex.flags;
  if (f & HEX_TREES) Word(TW_TREES);
  if (f & HEX_STONE_BUILDING) {
    // A null from the hook counts the same as having no hook, so the plain stone-building word is
    // printed.
    const char* kind = gBuildingKindWord ? gBuildingKindWord(x, y) : nullptr;
    if (kind)
      PrintAtCursor("%s  ", kind);
    else
      Word(TW_STONE_BUILDING);
  }
  if (f & HEX_WOODEN_BUILDING) Word(TW_WOODEN_BUILDING);
  Word(GroundWord(f, hex.height, gTerId[x][y]));
  if (f & HEX_TRENCH) Word(TW_TRENCH);
  if (gWire[x][y]) Word(TW_BARBED_WIRE);
  if (gDragon[x][y]) Word(TW_DRAGONS_TEETH);
  if (gMineDetect[x][y]) Word(TW_MINES);
  if (f & HEX_HOLE) Word(TW_HOLE);
  if (f & HEX_SLOPE) Word(TW_SLOPE);
  int value = 0;
  bool any = false;
  // Objectives on the same hex add their values: two worth 10 and 25 print Value 35, and a hex
  // whose objectives sum to 0 still prints Value 0.
  for (int i = 0; i < kObjectiveCount; ++i) {
    if (gScenario.objectiveX[i] == x && gScenario.objectiveY[i] == y) {
      value += gScenario.objectiveValue[i];
      any = true;
    }
  }
  if (any) PrintAtCursor("Value %d", value);
}
