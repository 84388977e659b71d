/*
 * Holds the full 160 × 200 hex grid, 15 bytes a record, and its in-use size, which starts at the
 * maximum.
 */
#include "mapgen/map_data.h"

int32_t gMaxX = kMapColumns;
int32_t gMaxY = kMapRows;
HexRecord gBlock[kMapColumns][kMapRows];

static_assert(sizeof(gBlock) == 480000);
