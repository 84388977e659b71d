// The map editor's MAP EDIT screen: the terrain tool palette by season,
// month, palm flag and page, the command and selection columns, map
// clicks and the automatic save.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "mapwright/edit_state.h"

void EditorMapEditScreen();

// One button of the tool palette: id, place in the right panel, first
// frame of "newbut.shp", hotkey and caption.
struct EditorPaletteButton {
  int16_t id;
  int16_t x, y;
  int16_t frame;
  int16_t key;
  std::string caption;
};
// The palette for a season (0 desert, 1 summer, 2 winter), month, palm-tree
// flag, ground type and page, zoom buttons included; `topHill` captions
// button 37. Built anew with every rebuild of the panel.
std::vector<EditorPaletteButton> EditorPalette(int season, int month, bool palmTrees, int groundType, int page,
                                               int topHill);

// Makes the tool of a palette button current (brush mode, house lock and
// line start as the button asks); false when `id` is a command.
bool ChooseEditorTool(EditScreenState& s, int id);

// The automatic save after 300 s without a button; AutoSaveMap unless a
// test counts the calls.
using EditorAutoSaveFn = bool (*)(EditScreenState&);
extern EditorAutoSaveFn gEditorAutoSave;
constexpr uint32_t kAutoSaveInterval = 300000;  // ms

// The hover line's word for a stone-building hex: the name of the special
// building's kind (as its tool is named), null for a plain stone building.
const char* EditorBuildingKindWord(int x, int y);
