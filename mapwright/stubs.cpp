// Stand-ins until the map editor's parts are built.
#include "mapwright/edit_screen.h"
#include "mapwright/edit_state.h"
#include "mapwright/main_menu.h"
#include "mapwright/shell.h"

// Brush mode starts at 1, with palm trees off and nothing to paste.
int gBrushMode = 1;
bool gPalmTrees = false;
bool gPasteAvailable = false;

void EditorMapEditScreen() {}
void EditorMainMenu() {}
// Returns 0 at once, opening no window.
int EditorWinMain(int, char**) { return 0; }
void EditorMainDriver() {}
void EditorStartupReset() {}
void EditorIniSettings() {}
void EditorIniGameSection() {}
