// One order moves a whole formation: each unit to its own place of a fixed
// pattern around the chosen hex, along a path, hex by hex.
#pragma once
#include <cstdint>

// [orientation = the current side's home edge][place in the formation]:
// the offset of the place from the chosen hex. The pattern forms up on the
// home side of the hex.
extern const int16_t gFormationPattern[2][10][2];

// Moves every unit in use of the formation towards its place around (x, y)
// until it arrives, can go no further or enemy action interrupts the move.
void MoveFormationTo(int formation, int x, int y);
