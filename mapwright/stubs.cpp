// Stand-ins until the map editor's parts are built.
#include "mapwright/edit_commands.h"
#include "mapwright/selection.h"
#include "mapwright/undo_ring.h"

EditorSelection gSelection;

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
