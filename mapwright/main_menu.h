// The map editor's main menu: date, season and nations, picture sets,
// Load map, Edit map and EXIT.
#pragma once
#include <ctime>

// Runs until EXIT is chosen; Escape does not leave it. While it runs (the
// edit screen included) a close of the window keeps the map in hand
// (KeepMapOnClose). On opening the menu says, once, where the last close
// of an earlier run kept its map, and what the start put right of changes
// stopped in the game folder, until the user turns to a map.
void EditorMainMenu();

// A close of the window: true when the program may end. A close that can
// ask (the close button, not a signal) with changes not saved keeps the
// map at once where the automatic save may write slot 999 (in 999, or
// below it where 999 cannot be written); where it may not (the user chose
// to keep an earlier map there) or no slot could keep the map, it asks as
// EXIT does; yes lets the changes go.
bool EditorMayClose(bool canAsk);
// What a close keeps of changes not saved: the map goes to slot 999 when
// the automatic save may write it, else (or when 999 cannot be written) to
// the nearest free slot below it, passing over one that cannot be written.
// The slot's title says it was kept on closing and when, the slot is
// recorded for the next start to name, and stderr says where. True when
// nothing unsaved is lost.
bool KeepMapOnClose();
inline constexpr char kKeptOnClosingTitle[] = "MAP KEPT ON CLOSING";
// The clock that time comes from; tests set their own.
extern std::time_t (*gKeptOnClosingClock)();

// The decoration: 93 sets of three picture numbers, two different sets
// shown side by side. The set shown in a column (0 left, 1 right) while the
// menu runs, -1 before it first drew.
constexpr int kEditorPictureSets = 93;
int EditorMenuPicture(int set, int index);
int EditorMenuPictureSet(int column);
