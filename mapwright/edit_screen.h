// The map editor's MAP EDIT screen: the terrain tool palette by season,
// month, palm flag and page, the command and selection columns, map
// clicks and the automatic save.
#pragma once

void EditorMapEditScreen();
