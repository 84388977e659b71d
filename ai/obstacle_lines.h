// Obstacles a defending computer side lays before its units are placed:
// wire belts, mine lines (dragon's teeth on a beach), mines on bridges and
// roads, on and beside the objectives and on the way to one of them. Each
// obstacle is a byte of gMine, gWire or gDragon and a marker in gLoc.
#pragma once
#include <cstdint>

// Spends gCurrentSide's fortification points (gMineBuy2) on obstacles;
// nothing in the scenario editor.
void LayObstacleLines();
// About `count` wire hexes in two belts across the northern and southern
// approaches and, from 27 on, a third across the middle, on the side's own
// side of the middle column.
void LayWireBelts(int side, int count, int homeEdge);
// HexFreeForObstacle, then LayWireAt; true when wire was laid.
bool TryLayWire(int x, int y);
// One wire hex for gCurrentSide; false when the hex has a wire or minefield
// marker, or no marker slot is free.
bool LayWireAt(int x, int y);
// Whether a mine, wire or dragon's teeth may go on the hex: inside the
// border ring, no wire, minefield or unit there (gHexUnitCount), no
// building, and not water unless a bridge or road crosses it.
bool HexFreeForObstacle(int x, int y);
// Hexes from the unit to the nearest minefield or wire marker that lies
// nearer its goal than the unit does (one the side can see counts at half
// its distance); 999 when none.
int16_t NearestMinefieldAhead(int unit);
