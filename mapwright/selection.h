// The map editor's edit buffer: a rectangular selection of hexes on the
// live map, a paste buffer holding one copied rectangle, and the hex-level
// clearing that cut, paste, clear and damage removal are built from.
#pragma once
#include <cstdint>

#include "world/map_data.h"

struct EditorSelection {
  int16_t anchorX = -1, anchorY = -1;
  int16_t cornerX = -1, cornerY = -1;
  uint8_t marking = 0;   // the user started a selection
  uint8_t complete = 0;  // anchor and corner set, different, rectangle marked
};
extern EditorSelection gSelection;

// One copied rectangle, laid out like a full map: column 0 and row 0 are
// its top-left hex.
struct PasteBuffer {
  int16_t terrain[kMapColumns][kMapRows];
  int16_t terId[kMapColumns][kMapRows];
  int16_t river[kMapColumns][kMapRows];
  int16_t road[kMapColumns][kMapRows];
  int16_t paved[kMapColumns][kMapRows];
  int16_t field[kMapColumns][kMapRows];
  int16_t smoke[kMapColumns][kMapRows];
  HexRecord block[kMapColumns][kMapRows];
  EdgeRecord edge[kMapColumns][kMapRows];
  int16_t columns = -1, rows = -1;
  uint8_t full = 0;
  uint8_t topRowOdd = 0;  // the anchor row's parity: alternate rows are offset
};
extern PasteBuffer gPasteBuffer;

void ResetSelection();
void SetSelectionAnchor();
void SetSelectionCorner();
void SelectWholeMap();
void ClearPasteBuffer();
// True when a rectangle was copied; false (and nothing done) without a
// complete selection. With `cut` the copied hexes are cleared.
bool CopySelection(bool cut);
// The buffer's top-left hex goes to (x, y) and every other hex where the
// same move takes it on the hex grid: when the row parity differs from the
// copied rectangle's, the rows that change parity go one column east or
// west, so that the shape stays as it was copied.
void PasteSelection(int x, int y);
bool PasteBufferFull();
void ClearHexTerrain(int x, int y);
// True when at least one map object was removed from the hex.
bool ClearHexDamage(int x, int y);
void ClearSelectionDamage();
void ClearSelectionTerrain();
void ClearMapDamage();
