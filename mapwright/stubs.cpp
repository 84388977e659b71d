// Stand-ins until the map editor's parts are built.
#include "mapwright/edit_commands.h"
#include "mapwright/edit_screen.h"
#include "mapwright/main_menu.h"
#include "mapwright/selection.h"
#include "mapwright/shell.h"
#include "mapwright/undo_ring.h"

EditorSelection gSelection;
int gBrushMode = 1;
bool gPalmTrees = false;
bool gPasteAvailable = false;

void ResetSelection() {}
void SetSelectionAnchor() {}
void SetSelectionCorner() {}
void SelectWholeMap() {}
void ClearPasteBuffer() {}
bool CopySelection(bool) { return false; }
void PasteSelection(int, int) {}
bool PasteBufferFull() { return false; }
void ClearHexTerrain(int, int) {}
bool ClearHexDamage(int, int) { return false; }
void ClearSelectionDamage() {}
void ClearSelectionTerrain() {}
void ClearMapDamage() {}

void PushUndoSlot() {}
void UndoStep() {}
void RedoStep() {}
void SaveUserSnapshot() {}
void RestoreUserSnapshot() {}
bool UserSnapshotExists() { return false; }
void ResetUndoRing() {}

bool RunEditCommand(EditScreenState&, int) { return false; }
bool RunEditKey(EditScreenState&, int) { return false; }
bool QuickSaveMap(EditScreenState&) { return false; }

void EditorMapEditScreen() {}
void EditorMainMenu() {}
int EditorWinMain(int, char**) { return 0; }
void EditorMainDriver() {}
void EditorStartupReset() {}
void EditorIniSettings() {}
void EditorIniGameSection() {}
