// Plain versions of the map tools the map edit screen calls, for as long
// as the map generator offers only ApplyEditorTool.
#include "screens/editor_tool_calls.h"

#include "world/hexgeom.h"
#include "world/map_data.h"

void FillArea(int16_t x, int16_t y, int16_t tool, int16_t range) {
  // Distances are compared unsigned: a negative range covers the whole map.
  const uint16_t limit = static_cast<uint16_t>(range);
  for (int cx = 0; cx < MapColumnsInUse(); ++cx)
    for (int cy = 0; cy < MapRowsInUse(); ++cy)
      if (static_cast<uint16_t>(HexDistance(x, y, static_cast<int16_t>(cx), static_cast<int16_t>(cy))) < limit)
        ApplyEditorTool(static_cast<int16_t>(cx), static_cast<int16_t>(cy), tool);
}

void SeasonMenu() {}

void LockHouseType() {}

int16_t FirstFreeMapLabel() { return -1; }

void MapGeneratorScreen() {}
