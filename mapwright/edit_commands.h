// The commands that the MAP EDIT screen's buttons and keys run: zoom, the
// palette commands, the command column, the selection column, quick save
// and the keys that act when no button was chosen.
#pragma once
#include "mapwright/edit_state.h"

// Runs the command of button `id`; false when `id` is no command (a tool).
bool RunEditCommand(EditScreenState& s, int id);
// Runs the key (lower case) when no button was chosen; false when the key
// does nothing here. Enter is the screen's own (a left click on the cursor).
bool RunEditKey(EditScreenState& s, int key);
// The quick save to map slot 999. A map there that this run did not write
// is replaced only when the user answers yes; a failed save or title write
// is shown with its reason. True when the map was written.
bool QuickSaveMap(EditScreenState& s);
// The automatic save after 300 s idle: the quick save, except that a map in
// slot 999 that is not this run's is kept without a question (and the
// message bar says so).
bool AutoSaveMap(EditScreenState& s);
// Whether the automatic save will write slot 999: the slot holds no map, or
// its map is this run's to replace.
bool AutoSaveOn();
// Once a run, on entering the edit screen, while slot 999 holds a map that
// is not this run's: asks whether the automatic save may replace it.
void AskAboutAutoSaveSlot();
