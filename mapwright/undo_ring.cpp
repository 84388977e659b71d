/*
 * Keeps twelve whole-map copies in a ring and one user snapshot, moving the live map tables in and
 * out with memcpy. PushUndoSlot copies the map into slot `write`, marks it valid and sets `cursor`
 * to the following slot. UndoStep and RedoStep move `cursor` back or forward past invalid slots,
 * copy that slot back and clear the hex marks. Each restore and each snapshot save prints its text
 * on the message bar, then calls Delay(500).
 */
#include "mapwright/undo_ring.h"

#include <cstdio>
#include <cstring>

#include "ui/panes.h"
#include "ui/text.h"
#include "ui/waits.h"
#include "world/map_data.h"
#include "world/map_objects.h"

// 1.9 MB a copy: the ring takes about 22.7 MB of static storage, the
// snapshot another 1.9 MB.
static_assert(sizeof(MapCopy) == 1888004);

UndoRingTable UndoRing;
UserSnapshot gUserSnapshot;

namespace {

constexpr int kMessageBar = 3;

// snprintf truncates the message to 63 characters.
char gLastMessage[64];

void ShowMessage(const char* text) {
  std::snprintf(gLastMessage, sizeof gLastMessage, "%s", text);
  // The pane is wiped only when it exists; the text is printed either way.
  if (gPane[kMessageBar]) VfxWipePane(gPane[kMessageBar], 12);
  gCurrentPane = kMessageBar;
  gTextBackground = -1;
  PrintAt(3, 3, "%s", text);
  PumpAndPresent();
  Delay(500);
}

void TakeCopy(MapCopy* c) {
  std::memcpy(c->terrain, gTerrain, sizeof gTerrain);
  std::memcpy(c->river, gRiver, sizeof gRiver);
  std::memcpy(c->road, gRoad, sizeof gRoad);
  std::memcpy(c->paved, gPaved, sizeof gPaved);
  std::memcpy(c->field, gField, sizeof gField);
  std::memcpy(c->edge, gEdge, sizeof gEdge);
  std::memcpy(c->terId, gTerId, sizeof gTerId);
  std::memcpy(c->block, gBlock, sizeof gBlock);
  std::memcpy(c->loc, gLoc, sizeof gLoc);
  c->maxX = static_cast<int16_t>(gMaxX);
  c->maxY = static_cast<int16_t>(gMaxY);
}

// The tables back, and the copy's size with its border when it differs.
void PutCopyBack(const MapCopy& c) {
  std::memcpy(gTerrain, c.terrain, sizeof gTerrain);
  std::memcpy(gRiver, c.river, sizeof gRiver);
  std::memcpy(gRoad, c.road, sizeof gRoad);
  std::memcpy(gPaved, c.paved, sizeof gPaved);
  std::memcpy(gField, c.field, sizeof gField);
  std::memcpy(gEdge, c.edge, sizeof gEdge);
  std::memcpy(gTerId, c.terId, sizeof gTerId);
  std::memcpy(gBlock, c.block, sizeof gBlock);
  std::memcpy(gLoc, c.loc, sizeof gLoc);
  if (c.maxX != gMaxX || c.maxY != gMaxY) {
    gMaxX = c.maxX;
    gMaxY = c.maxY;
    ResetMapBorder();
  }
}

bool AnySlotValid() {
  for (int i = 0; i < kUndoSlots; ++i)
    if (UndoRing.valid[i]) return true;
  return false;
}

void Restore(const char* format) {
  char text[64];
  // The shown number is 1-based: a cursor of 2 prints point 3.
  std::snprintf(text, sizeof text, format, UndoRing.cursor + 1);
  ShowMessage(text);
  PutCopyBack(UndoRing.slot[UndoRing.cursor]);
  ClearHexMarks();
}

}  // namespace

void ResetUndoRing() {
  std::memset(UndoRing.valid, 0, sizeof UndoRing.valid);
  UndoRing.write = 0;
  UndoRing.cursor = 0;
  gUserSnapshot.exists = 0;
}

void PushUndoSlot() {
  const int w = UndoRing.write;
  UndoRing.valid[w] = 1;
  TakeCopy(&UndoRing.slot[w]);
  // After slot 11 this wraps to 0, so once all twelve are valid each push overwrites the oldest
  // copy. Example: after pushes into 0, 1 and 2, write and cursor are both 3, so the next undo
  // lands on 2, the newest copy.
  UndoRing.write = static_cast<int16_t>((w + 1) % kUndoSlots);
  UndoRing.cursor = UndoRing.write;
}

// With no slot pushed yet there is nothing to step to: the search would
// never end.
void UndoStep() {
  gLastMessage[0] = 0;
  if (!AnySlotValid()) return;
  do {
    // The step comes before the test, so the cursor always moves, wrapping from 0 to 11.
    UndoRing.cursor = static_cast<int16_t>(UndoRing.cursor - 1 < 0 ? kUndoSlots - 1 : UndoRing.cursor - 1);
  } while (!UndoRing.valid[UndoRing.cursor]);
  Restore("At Undo point %d\n");
}

void RedoStep() {
  gLastMessage[0] = 0;
  if (!AnySlotValid()) return;
  do {
    // Redo does not stop at the newest copy: with slots 0 to 2 valid and the cursor on 2, it skips
    // 3 to 11 and wraps round to 0, the oldest.
    UndoRing.cursor = static_cast<int16_t>((UndoRing.cursor + 1) % kUndoSlots);
  } while (!UndoRing.valid[UndoRing.cursor]);
  Restore("Advance to Redo point %d\n");
}

void SaveUserSnapshot() {
  ShowMessage("Saving User Snapshot of Map\n");
  gUserSnapshot.exists = 1;
  TakeCopy(&gUserSnapshot.map);
}

// Without a saved snapshot the copy is all zeros, a map of no size: there
// is nothing to restore.
void RestoreUserSnapshot() {
  gLastMessage[0] = 0;
  if (!gUserSnapshot.exists) return;
  ShowMessage("Restoring User Snapshot of Map\n");
  PutCopyBack(gUserSnapshot.map);
  ClearHexMarks();
}

bool UserSnapshotExists() { return gUserSnapshot.exists != 0; }

const char* LastUndoRingMessage() { return gLastMessage; }
