// Engineers, mines, wire and dragon's teeth: what happens when a unit meets
// a minefield, and the three clearing passes run at the end of a side's
// phase. The obstacles live in the per-hex layers gMine, gMineDetect, gWire
// and gDragon and in their marker objects (mine and wire marks, and the
// dragon's-teeth field works), whose strength word counts mines, strands
// (as 1000 + strands) or teeth.
#pragma once
#include <cstdint>

// The unit meets the minefield on the hex.
void MinefieldEntry(int x, int y, int16_t unit);
// The minefield on (x, y), a hex in the map's storage, is known: its
// detection flag is set and the hex's change noted for the costs kept.
void MarkMinefieldFound(int x, int y);
// The hit threshold L of a unit entering a field of the strength: the mine
// goes off when RandomBelow(50) <= L.
int MineHitChance(int16_t unit, int strength, bool detected);
// One clearing round for every unit of the side.
void ClearMines(int side);
void ClearDragonTeeth(int side);
void ClearWire(int side);

// The mark picture of a minefield of the strength, after an explosion and
// after clearing; and of dragon's teeth (roll is 0 or 1).
int16_t MinePictureAfterBlast(int strength);
int16_t MinePictureAfterClearing(int strength);
int16_t DragonTeethPicture(int teeth, int roll);
