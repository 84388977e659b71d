// Engineers, mines, wire and dragon's teeth.
#pragma once
#include <cstdint>

// The unit meets the minefield on the hex.
void MinefieldEntry(int x, int y, int16_t unit);
