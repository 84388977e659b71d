// The map editor's main menu: date, season and nations, picture sets,
// Load map, Edit map and EXIT.
#pragma once

// Runs until EXIT is chosen; Escape does not leave it. While it runs (the
// edit screen included) a close of the window keeps the map in hand
// (KeepMapOnClose), and the menu says on opening where a map kept so by an
// earlier run lies.
void EditorMainMenu();

// A close of the window: true when the program may end. A close that can
// ask (the close button, not a signal) with changes not saved keeps the
// map in slot 999 at once where the automatic save may write it; where it
// may not (the user chose to keep an earlier map there) or the map could
// not be written, it asks as EXIT does; yes lets the changes go.
bool EditorMayClose(bool canAsk);
// What a close keeps of changes not saved: the map goes to slot 999 when
// the automatic save may write it, else to the nearest free slot below it;
// the slot's title says it was kept on closing, and stderr says where.
// True when nothing unsaved is lost.
bool KeepMapOnClose();
inline constexpr char kKeptOnClosingTitle[] = "MAP KEPT ON CLOSING";

// The decoration: 93 sets of three picture numbers, two different sets
// shown side by side. The set shown in a column (0 left, 1 right) while the
// menu runs, -1 before it first drew.
constexpr int kEditorPictureSets = 93;
int EditorMenuPicture(int set, int index);
int EditorMenuPictureSet(int column);
