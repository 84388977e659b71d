// The map editor's main menu: date, season and nations, picture sets,
// Load map, Edit map and EXIT.
#pragma once

// Runs until EXIT is chosen; Escape does not leave it.
void EditorMainMenu();

// The decoration: 93 sets of three picture numbers, two different sets
// shown side by side. The set shown in a column (0 left, 1 right) while the
// menu runs, -1 before it first drew.
constexpr int kEditorPictureSets = 93;
int EditorMenuPicture(int set, int index);
int EditorMenuPictureSet(int column);
