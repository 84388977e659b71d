// The state of one run of the map editor's MAP EDIT screen, shared by the
// screen (layout, tool choice, map clicks, loop) and the commands its
// buttons and keys run.
#pragma once
#include <cstdint>
#include <string>

#include "screens/map_edit_shared.h"

struct EditScreenState {
  int16_t tool = 6;  // 6: no tool
  int page = 0;      // of the tool palette
  int topHill = 5;   // 5..15
  int fillRange = 5;
  int cityGridSize = 3;
  // Line tools share one start hex and one piece value.
  bool lineStarted[7] = {};
  int16_t lineStartX = -1, lineStartY = -1, linePiece = -1;
  bool rebuild = true;
  bool wipePanel = false;
  bool textPanel = false;
  bool leave = false;  // Quit: leave after this pass
  // What undo, redo or the snapshot last said: the rebuilt message bar
  // shows it again until the next button, key or map click, so that it is
  // there to be read, not gone with the rebuild after half a second.
  char note[64] = {};
  uint32_t lastAutoSave = 0;  // ms of the virtual clock
  // The generator's last-used presets, taken at entry and kept by Map Gen
  // and the map location commands.
  GeneratorPresets presets;
  uint8_t groundTypeAtEntry = 0;
};

// Global for the run: brush mode (0 random, 1 single, 2 multiple hex), the
// palm-tree flag and whether anything was ever copied (shows Paste).
extern int gBrushMode;
extern bool gPalmTrees;
extern bool gPasteAvailable;
// The map file of slot 999, the automatic save's.
std::string AutoSaveSlotFile();
// The map in slot 999 is this run's to replace: the run wrote it or loaded
// it, or the user said the earlier map there may go; known from the file,
// as the run last read or wrote it (formats/known_files). Until then the
// automatic save keeps the earlier map (it may be the only copy of work
// lost in a crash). Forgotten at start-up (ForgetFileNote), as is whether
// the user was asked.
bool AutoSaveSlotOurs();
extern bool gAutoSaveSlotAsked;
// The last quick or automatic save to slot 999 failed: the standing line
// says the automatic save is failing until one succeeds. Cleared at
// start-up.
extern bool gAutoSaveFailed;

// --- The screen's side (edit_screen.cpp) ---
// gBrushMode and gPalmTrees are the editor's own: the screen copies them
// into the map passes' gHousePlacementMode and gJungle before every tool,
// command and key it runs, and again after each button and key.
