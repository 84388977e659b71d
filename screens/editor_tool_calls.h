// The map tools and the map generator screen that the map edit screen
// calls. They live with the map generator; this header names the ones the
// screen uses.
#pragma once
#include <cstdint>

// What a tool does to one hex (only the playable area is touched).
void ApplyEditorTool(int16_t x, int16_t y, int16_t tool);
// The tool applied to every hex nearer than `range` to (x, y).
void FillArea(int16_t x, int16_t y, int16_t tool, int16_t range);
// The season menu of the editor.
void SeasonMenu();
// Locks the building tools to the house type placed last.
void LockHouseType();
// The first map label not yet used, or -1 when all are taken.
int16_t FirstFreeMapLabel();
// The random map generator's settings screen.
void MapGeneratorScreen();
