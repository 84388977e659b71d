// Whether the map in hand holds edits that no map file keeps. The map as it
// was last saved (to any slot, slot 999 by the quick or automatic save
// included) or loaded is remembered by a fingerprint of what a map file
// stores, so an edit undone again counts as no change; and the slot it was
// kept in, whose file another program (another window on the same folder)
// may replace or remove: the map is then in no file and counts as changed.
// A map kept in slot 999 is not lost to the next run: its automatic save
// asks before it replaces a map there that it did not write.
#pragma once

#include <cstring>

#include "screens/slot_screens.h"

// The map as it stands is a fresh map with nothing to lose.
void NoteMapKept();
// The map as it stands was just loaded from, or saved in, map slot `slot`.
void NoteMapKeptIn(int slot);
bool MapChangedSinceKept();

// The title of the map in hand, put back at the end of the scope: reading a
// slot's title, or saving under another, goes through gMapTitle.
class MapTitleKept {
 public:
  MapTitleKept() { std::memcpy(kept_, gMapTitle, sizeof kept_); }
  ~MapTitleKept() { std::memcpy(gMapTitle, kept_, sizeof kept_); }
  MapTitleKept(const MapTitleKept&) = delete;
  MapTitleKept& operator=(const MapTitleKept&) = delete;

 private:
  SlotTitle kept_;
};
