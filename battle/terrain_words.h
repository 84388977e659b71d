// The words that describe a hex for the hover line: its features, ground,
// obstacles and objective value, printed one after another at the text
// cursor.
#pragma once

// Words of the hex description, in the order the tests and the hover line
// see them; each carries the blanks that separate it from the next.
enum TerrainWord : int {
  TW_TREES, TW_STONE_BUILDING, TW_WOODEN_BUILDING,
  TW_WOOD_RAIL_BRIDGE, TW_STONE_RAIL_BRIDGE, TW_TRAMLINES, TW_RAILWAY, TW_WOOD_BRIDGE,
  TW_STONE_BRIDGE, TW_SECONDARY_ROAD, TW_PAVED_ROAD, TW_IMPASSABLE, TW_RICE_PADDIES,
  TW_WHEAT_FIELD, TW_LIGHT_SNOW, TW_TILLED_FIELD, TW_SNOW_COVERED, TW_CROP_STUBBLE, TW_FIELD,
  TW_SHALLOW_WATER, TW_DEEP_WATER, TW_FORD, TW_FROZEN_STREAM, TW_STREAM, TW_SWAMP, TW_MUD,
  TW_SNOWDRIFTS, TW_SOFT_SAND, TW_ROUGH, TW_HEDGEROW, TW_VOLCANIC_SAND, TW_CLEAR_BIT, TW_GRASS_BIT,
  TW_TALL_GRASS, TW_EARTH, TW_GRASS, TW_SAND, TW_LEAVES, TW_BRICK, TW_COBBLESTONES,
  TW_CITY_SECONDARY_ROAD, TW_CITY_PAVED_ROAD, TW_PAVED_CLEAR, TW_THICK_ICE, TW_CLEAR,
  TW_TRENCH, TW_BARBED_WIRE, TW_DRAGONS_TEETH, TW_MINES, TW_HOLE, TW_SLOPE,
  TW_COUNT
};
extern const char* const gTerrainWords[TW_COUNT];

// Prints the words of hex (x, y); a hex outside the map storage prints
// nothing.
void PrintHexTerrain(int x, int y);

// The name of the special building on a stone-building hex, printed in
// place of the plain stone-building word; null (or no hook) for a plain
// one. The map editor installs it so that its user can tell the kinds apart.
using BuildingKindWordFn = const char* (*)(int x, int y);
extern BuildingKindWordFn gBuildingKindWord;
