// What a map editing tool does to one hex, and its companions: a tool over
// an area, the house-type lock and the map labels. The map edit screen, the
// battle's build menu (trench pieces) and the map generator screen use them.
// No tool recomputes derived heights or edge overlays: the callers run
// LevelLargeBuildingSites, RecomputeHexHeights and BuildEdgeOverlays.
#pragma once
#include <cstdint>

enum : int16_t {
  kClearTool = 7,
  kHeavyDamageTool = 24,
  kMapTextTool = 54,
  kTrenchTool = 56,
  kFirstEditorTool = 7,
  kLastEditorTool = 85,
};

// Applies the tool to hex (x, y); hexes on the border ring or off the map
// are left alone, as are numbers without a tool. The trench tool, where
// trenches cost (TrenchesCostPoints), needs a fortification point of the
// current side (gMineBuy2) and spends one when the hex had no trench yet; it makes the
// hex a trench hex with the piece that joins its neighbours. The map text
// tool asks for the text on the message pane. A multi-hex building whose
// piece would reach the border ring is refused.
void ApplyEditorTool(int16_t x, int16_t y, int16_t tool);

// The tool on every playable hex whose distance from (x, y) is below the
// range, both taken as unsigned 16-bit numbers (a negative range covers the
// whole map). The map text tool asks once for the whole area.
void FillArea(int16_t x, int16_t y, int16_t tool, int16_t range);

// Locks the house placer to the last piece or frame it drew, if any.
void LockHouseType();

// The smallest label number 1..99 whose text is empty, or -1.
int16_t FirstFreeMapLabel();

// The special-building kind counter of the map edit screen, 0..3 (tools 31
// to 34 place kinds 0, 4, 5 and 6 by it); kept between runs.
extern int16_t gSpecialBuildingKind;

// The "*" and fill-range prompts of the map edit screen, on the message
// pane. Escape and numbers outside the limits change nothing and give
// false. Heights run from -3 (deep water) to 159 (level 15); a fill range
// from 0 to kMaxFillRange.
constexpr int kLowestHexHeight = -3;
constexpr int kHighestHexHeight = 159;
constexpr int kMaxFillRange = 999;
bool AskHexHeight(int16_t x, int16_t y);
bool AskFillRange(int16_t* range);
