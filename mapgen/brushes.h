// Terrain brushes: each puts one kind of ground on one hex. A brush picks a
// base tile from the terrain class table by the map's ground set, season,
// month, ground type, location and chance, writes the tile and its class
// into the layers, and sets the hex record's heights, sight cost and flags
// to match. The generator paints with them along its walks; the map edit
// screen applies one per tool to the hex under the cursor.
//
// No brush checks its hex: callers pass a hex inside the map's border ring.
// The ground brushes clear the hex (smoke byte and the overlay and smoke
// layers) and, but for the cobblestones, replace the whole flag word, so
// roads, bridges, buildings and trees go with the old ground. The mark and
// label bytes are never touched.
#pragma once
#include <cstdint>

// The hill level of a hex: its height / 10, held within 0..15 (water is 0).
int HexLevel(int x, int y);

// The generator's hill painter: level levelIndex + 1, tile, class and flags
// only (the hills pass sets the height itself).
void PaintHillHex(int levelIndex, int x, int y, int hillNumber);
// The hill site test: height from 0 up to topLevel - 10 (5 when that is
// below 1).
bool IsLowGround(int x, int y, int topLevel);
// Hill levels 4..15 of the editor: tile and class only.
void PaintHighHillLevel(int x, int y, int level);
// Rough of family 5, 22, 32, 366 or 434 at the hex's level; any other
// family leaves the tile but still makes the hex rough.
void PaintRough(int x, int y, int roughFamily);

void PaintHighGrass(int x, int y);
void PaintGrassland(int x, int y);
void PaintMeadow(int x, int y);
void PaintClearTerrain(int x, int y);
void PaintEarth(int x, int y);
// Water or, on midwinter maps, thick ice; the derived heights of the whole
// map are brought back at once.
void PaintLake(int x, int y);
void PaintMarsh(int x, int y);
// family 153 winter clear, anything else snowdrifts.
void PaintWinterGround(int x, int y, int family);
// fieldType is a terrain class; 1, 26 and 153 paint grass instead.
void PaintField(int fieldType, int x, int y);

void PaintRedSand(int x, int y);
void PaintGreySand(int x, int y);
void PaintRedEarth(int x, int y);
void PaintBareEarth(int x, int y);
void PaintBeachSand(int x, int y);
void PaintShortGrass(int x, int y);
void PaintShortGrass2(int x, int y);
void PaintForestFloor(int x, int y);
void PaintMud(int x, int y);
void PaintVolcanicSand(int x, int y);
void PaintImpassable(int x, int y);
// Cobblestones also become the map's paving (gPavingClass).
void PaintBrickCobbles(int x, int y);
void PaintStoneCobbles(int x, int y);

// Replace a new map's ground set 36 or 1 by the location's and month's.
void ChooseDesertGroundSet();
void ChooseSummerGroundSet();

// Rough of any family and level.
bool IsRoughTerrain(int x, int y);
// Rice paddies, mud or impassable ground: no house goes there.
bool IsMudPaddyOrImpassable(int x, int y);

// The two recurring groups of desert locations.
bool IsRedDesertLocation(int location);
bool IsGreyDesertLocation(int location);
