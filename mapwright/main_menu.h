// The map editor's main menu: date, season and nations, picture sets,
// Load map, Edit map and EXIT.
#pragma once

void EditorMainMenu();
