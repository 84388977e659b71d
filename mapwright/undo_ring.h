// Twelve whole-map copies in a ring that undo and redo step through, and
// one snapshot the user saves and restores by hand.
#pragma once
#include <cstdint>

#include "world/map_data.h"
#include "world/map_objects.h"

constexpr int kUndoSlots = 12;

// One whole copy of the map's tables, whatever the map's size. Smoke, the
// battle layers and the map text are not held.
struct MapCopy {
  int16_t terrain[kMapColumns][kMapRows];
  int16_t river[kMapColumns][kMapRows];
  int16_t road[kMapColumns][kMapRows];
  int16_t paved[kMapColumns][kMapRows];
  int16_t field[kMapColumns][kMapRows];
  EdgeRecord edge[kMapColumns][kMapRows];
  int16_t terId[kMapColumns][kMapRows];
  HexRecord block[kMapColumns][kMapRows];
  MapObject loc[kMapObjectCount];
  int16_t maxX, maxY;
};

// Push writes slot `write`; undo and redo move `cursor` to the previous or
// next valid slot and copy it back. A slot once valid stays valid.
struct UndoRingTable {
  MapCopy slot[kUndoSlots];
  uint8_t valid[kUndoSlots];
  int16_t write;
  int16_t cursor;
};
extern UndoRingTable UndoRing;

struct UserSnapshot {
  MapCopy map;
  uint8_t exists;
};
extern UserSnapshot gUserSnapshot;

void PushUndoSlot();
// Each shows its message on the message bar ("At Undo point %d" ...); the
// text stays readable through LastUndoRingMessage ("" when the last call
// had nothing to do).
void UndoStep();
void RedoStep();
void SaveUserSnapshot();
void RestoreUserSnapshot();
bool UserSnapshotExists();
// Start-up: every slot invalid, both indices 0, no snapshot.
void ResetUndoRing();
const char* LastUndoRingMessage();
