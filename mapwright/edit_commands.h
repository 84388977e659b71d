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
// The quick save to map slot 999; also run after 300 s idle. True when
// the map was written.
bool QuickSaveMap(EditScreenState& s);
