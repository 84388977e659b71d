#include "mapwright/selection.h"

#include <algorithm>

#include "mapgen/building_sites.h"
#include "mapgen/line_builders.h"
#include "platform/sal.h"
#include "ui/map_view.h"
#include "ui/panes.h"
#include "ui/text.h"
#include "ui/waits.h"
#include "world/edge_overlays.h"
#include "world/map_data.h"
#include "world/map_objects.h"

EditorSelection gSelection;
// A whole map's worth of hexes, whatever was copied: about 1.3 MB.
static_assert(sizeof(PasteBuffer) == 1344006);
PasteBuffer gPasteBuffer;

namespace {

constexpr int kMessageBar = 3;
constexpr int kMessageColour = 12;
// Map objects above the units, wreck marks and objective flags' block
// that damage removal takes off a hex.
constexpr int kFirstDamageObject = 1201;
constexpr int kFirstMarkerObject = 1000;
// Wreck and building-rubble markers, among others, leave the hex rough.
constexpr int16_t kFirstRoughMarkerIcon = 1448;
constexpr int16_t kLastRoughMarkerIcon = 1464;

void MessageBarWipe() {
  if (gPane[kMessageBar]) VfxWipePane(gPane[kMessageBar], kMessageColour);
  gCurrentPane = kMessageBar;
  gTextBackground = -1;
}

void ShowMessage(const char* text, uint32_t wait) {
  MessageBarWipe();
  PrintAt(3, 3, "%s", text);
  PumpAndPresent();
  Delay(wait);
}

void Mark(int x, int y) {
  if (InMapStorage(x, y)) gBlock[x][y].mark = 1;
}

// The part of the rectangle on the map in use; false when none.
bool ClipToMap(int* x0, int* y0, int* x1, int* y1) {
  *x0 = std::max(*x0, 0);
  *y0 = std::max(*y0, 0);
  *x1 = std::min(*x1, MapColumnsInUse() - 1);
  *y1 = std::min(*y1, MapRowsInUse() - 1);
  return *x0 <= *x1 && *y0 <= *y1;
}

// The rectangle written back with the anchor at its smaller column and
// row, held to the map in use.
bool NormaliseSelection(int* x0, int* y0, int* x1, int* y1) {
  const int16_t ax = gSelection.anchorX, ay = gSelection.anchorY;
  const int16_t cx = gSelection.cornerX, cy = gSelection.cornerY;
  gSelection.anchorX = std::min(ax, cx);
  gSelection.anchorY = std::min(ay, cy);
  gSelection.cornerX = std::max(ax, cx);
  gSelection.cornerY = std::max(ay, cy);
  *x0 = gSelection.anchorX;
  *y0 = gSelection.anchorY;
  *x1 = gSelection.cornerX;
  *y1 = gSelection.cornerY;
  return ClipToMap(x0, y0, x1, y1);
}

void LevelGround(int16_t* terrain, int16_t* terId) {
  *terrain = RandomBaseTile(gGroundSet);
  *terId = gGroundSet;
}

void RedoMapPasses() {
  BuildEdgeOverlays();
  ResetMapBorder();
  LevelLargeBuildingSites();
}

// Damage removal on every hex of the inclusive rectangle, which lies on the
// map in use: the hole flags go, and every map object above the units'
// block that stands on one of its hexes is taken off, with its hex's smoke
// (and roughness, for the rubble and wreck markers). One pass over the
// objects however large the rectangle. True when an object was taken off.
bool RemoveDamage(int x0, int y0, int x1, int y1) {
  for (int x = x0; x <= x1; ++x)
    for (int y = y0; y <= y1; ++y) gBlock[x][y].flags = gBlock[x][y].flags & ~HEX_HOLE;
  bool removed = false;
  for (int n = kFirstDamageObject; n < kMapObjectCount; ++n) {
    MapObject& o = gLoc[n];
    const int x = o.x, y = o.y;
    if (x < x0 || x > x1 || y < y0 || y > y1) continue;
    o.x = -1;
    o.y = -1;
    removed = true;
    gSmoke[x][y] = -1;
    HexRecord& h = gBlock[x][y];
    h.smoke = 0;
    const int16_t icon = o.icon;
    if (icon >= kFirstRoughMarkerIcon && icon <= kLastRoughMarkerIcon) h.flags = h.flags & ~HEX_ROUGH;
  }
  return removed;
}

// A progress line on the message bar. Every line is written; the screen
// shows the latest one every few frames' time, so that the lines cost no
// more than the work they report.
class ProgressLine {
 public:
  void Show(const char* format, int a, int b) {
    MessageBarWipe();
    PrintAt(2, 2, format, a, b);
    const uint32_t now = SalTickCount();
    if (shown_ && now - last_ < kInterval) return;
    shown_ = true;
    last_ = now;
    PumpAndPresent();
  }

 private:
  static constexpr uint32_t kInterval = 40;  // ms
  bool shown_ = false;
  uint32_t last_ = 0;
};

}  // namespace

void ResetSelection() {
  gSelection.anchorX = gSelection.anchorY = -1;
  gSelection.cornerX = gSelection.cornerY = -1;
  ClearHexMarks();
  gSelection.marking = 0;
  gSelection.complete = 0;
}

void SetSelectionAnchor() {
  gSelection.anchorX = gCursorX;
  gSelection.anchorY = gCursorY;
  gSelection.cornerX = gSelection.cornerY = -1;
  ClearHexMarks();
  Mark(gCursorX, gCursorY);
  gSelection.marking = 1;
  gSelection.complete = 0;
}

void SetSelectionCorner() {
  gSelection.complete = 0;
  if (gSelection.anchorX < 0 || gSelection.anchorY < 0 || !gSelection.marking) return;
  gSelection.cornerX = gCursorX;
  gSelection.cornerY = gCursorY;
  ClearHexMarks();
  const int ax = gSelection.anchorX, ay = gSelection.anchorY;
  const int cx = gSelection.cornerX, cy = gSelection.cornerY;
  Mark(ax, ay);
  Mark(cx, cy);
  if (ax == cx && ay == cy) return;
  for (int x = std::min(ax, cx); x <= std::max(ax, cx); ++x)
    for (int y = std::min(ay, cy); y <= std::max(ay, cy); ++y) Mark(x, y);
  gSelection.marking = 1;
  gSelection.complete = 1;
}

void SelectWholeMap() {
  gSelection.anchorX = 0;
  gSelection.anchorY = 0;
  gCursorX = static_cast<int16_t>(gMaxX - 1);
  gCursorY = static_cast<int16_t>(gMaxY - 1);
  SetSelectionCorner();
}

void ClearPasteBuffer() {
  for (int x = 0; x < kMapColumns; ++x) {
    for (int y = 0; y < kMapRows; ++y) {
      LevelGround(&gPasteBuffer.terrain[x][y], &gPasteBuffer.terId[x][y]);
      gPasteBuffer.river[x][y] = gPasteBuffer.road[x][y] = gPasteBuffer.paved[x][y] = -1;
      gPasteBuffer.field[x][y] = gPasteBuffer.smoke[x][y] = -1;
      HexRecord& h = gPasteBuffer.block[x][y];
      h.height = 0;
      h.obstacle = 0;
      h.sightCost = 0;
      h.mark = 0;
      h.flags = 0;
      h.smoke = 0;
      h.label = 0;
    }
  }
  gPasteBuffer.columns = gPasteBuffer.rows = -1;
  gPasteBuffer.full = 0;
  gPasteBuffer.topRowOdd = 0;
}

bool PasteBufferFull() { return gPasteBuffer.full != 0; }

bool CopySelection(bool cut) {
  if (!gSelection.complete) return false;
  ClearPasteBuffer();
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  const bool onMap = NormaliseSelection(&x0, &y0, &x1, &y1);
  const int ax = gSelection.anchorX, ay = gSelection.anchorY;
  if (onMap) {
    for (int x = x0; x <= x1; ++x) {
      for (int y = y0; y <= y1; ++y) {
        const int bx = x - ax, by = y - ay;
        if (!InMapStorage(bx, by)) continue;
        gPasteBuffer.terrain[bx][by] = gTerrain[x][y];
        gPasteBuffer.terId[bx][by] = gTerId[x][y];
        gPasteBuffer.river[bx][by] = gRiver[x][y];
        gPasteBuffer.road[bx][by] = gRoad[x][y];
        gPasteBuffer.paved[bx][by] = gPaved[x][y];
        gPasteBuffer.field[bx][by] = gField[x][y];
        gPasteBuffer.smoke[bx][by] = gSmoke[x][y];
        gPasteBuffer.block[bx][by] = gBlock[x][y];
        gPasteBuffer.edge[bx][by] = gEdge[x][y];
        if (cut) ClearHexTerrain(x, y);
      }
    }
  }
  gPasteBuffer.columns = static_cast<int16_t>(gSelection.cornerX - gSelection.anchorX + 1);
  gPasteBuffer.rows = static_cast<int16_t>(gSelection.cornerY - gSelection.anchorY + 1);
  gPasteBuffer.full = 1;
  RedoMapPasses();
  gPasteBuffer.topRowOdd = (ay & 1) != 0;
  ShowMessage("Copied: Paste puts it at the cursor hex\n", 2000);
  return true;
}

// How far row `by` of the buffer moves east when its anchor row lands on
// row y: alternate rows are offset by half a hex, so a block moved by an odd
// number of rows keeps its shape only when the rows that change parity move
// by one column. 0 on every row when the parities agree.
namespace {
int FloorHalf(int v) { return (v - (v & 1)) / 2; }
int PasteRowShift(int y, int by) {
  const int p0 = gPasteBuffer.topRowOdd ? 1 : 0;
  return FloorHalf(y + by) - FloorHalf(y) - FloorHalf(p0 + by);
}
}  // namespace

void PasteSelection(int x, int y) {
  if (!gPasteBuffer.full) return;
  const int columns = std::min<int>(gPasteBuffer.columns, kMapColumns);
  const int rows = std::min<int>(gPasteBuffer.rows, kMapRows);
  for (int by = 0; by < rows; ++by) {
    const int ty = y + by, rowX = x + PasteRowShift(y, by);
    for (int bx = 0; bx < columns; ++bx) {
      const int tx = rowX + bx;
      if (InMapInUse(tx, ty)) {
        gTerrain[tx][ty] = gPasteBuffer.terrain[bx][by];
        gTerId[tx][ty] = gPasteBuffer.terId[bx][by];
        gRiver[tx][ty] = gPasteBuffer.river[bx][by];
        gRoad[tx][ty] = gPasteBuffer.road[bx][by];
        gPaved[tx][ty] = gPasteBuffer.paved[bx][by];
        gField[tx][ty] = gPasteBuffer.field[bx][by];
        gSmoke[tx][ty] = gPasteBuffer.smoke[bx][by];
        gBlock[tx][ty] = gPasteBuffer.block[bx][by];
        gEdge[tx][ty] = gPasteBuffer.edge[bx][by];
      }
    }
    // No pasted hex keeps the damage of the map it went onto.
    int x0 = rowX, y0 = ty, x1 = rowX + columns - 1, y1 = ty;
    if (ClipToMap(&x0, &y0, &x1, &y1)) RemoveDamage(x0, y0, x1, y1);
  }
  RedoMapPasses();
  RetilePavedRoads();
}

void ClearHexTerrain(int x, int y) {
  if (!InMapInUse(x, y)) return;
  LevelGround(&gTerrain[x][y], &gTerId[x][y]);
  gRiver[x][y] = gRoad[x][y] = gPaved[x][y] = gField[x][y] = gSmoke[x][y] = -1;
  HexRecord& h = gBlock[x][y];
  h.height = 0;
  h.sightCost = 0;
  h.obstacle = 0;
  h.smoke = 0;
  h.mark = 0;
  h.flags = 0;
  h.label = 0;
  ClearHexDamage(x, y);
}

bool ClearHexDamage(int x, int y) {
  if (!InMapInUse(x, y)) return false;
  return RemoveDamage(x, y, x, y);
}

void ClearSelectionDamage() {
  if (!gSelection.complete) return;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  if (NormaliseSelection(&x0, &y0, &x1, &y1)) RemoveDamage(x0, y0, x1, y1);
  LevelLargeBuildingSites();
}

void ClearSelectionTerrain() {
  if (!gSelection.complete) return;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  if (NormaliseSelection(&x0, &y0, &x1, &y1)) {
    for (int x = x0; x <= x1; ++x) {
      for (int y = y0; y <= y1; ++y) {
        HexRecord& h = gBlock[x][y];
        h.flags = 0;
        h.height = 0;
        h.obstacle = 0;
        h.smoke = 0;
        gSmoke[x][y] = gRoad[x][y] = gRiver[x][y] = gPaved[x][y] = gField[x][y] = -1;
        LevelGround(&gTerrain[x][y], &gTerId[x][y]);
      }
    }
    // The objects on the rectangle go off the map (their rows are kept).
    for (int n = kFirstDamageObject; n < kMapObjectCount; ++n) {
      MapObject& o = gLoc[n];
      if (o.x >= x0 && o.x <= x1 && o.y >= y0 && o.y <= y1) o.x = -1;
    }
  }
  RedoMapPasses();
}

void ClearMapDamage() {
  ProgressLine progress;
  for (int x = 0; x < MapColumnsInUse(); ++x)
    for (int y = 0; y < MapRowsInUse(); ++y) progress.Show("Checking hex %3.3d,%3.3d", x, y);
  if (MapColumnsInUse() > 0 && MapRowsInUse() > 0) RemoveDamage(0, 0, MapColumnsInUse() - 1, MapRowsInUse() - 1);
  for (int n = kFirstMarkerObject; n < kMapObjectCount; ++n) {
    if (n % 10 == 0)
      progress.Show("Checking for surplus trenches %5.5d of %5.5d", n - kFirstMarkerObject,
                    kMapObjectCount - kFirstMarkerObject);
    gLoc[n].x = -1;
    gLoc[n].stackPosition = 0;
    gLoc[n].stackCount = 1;
  }
  BuildEdgeOverlays();
  ResetMapBorder();
  LevelLargeBuildingSites();
  RetilePavedRoads();
  MessageBarWipe();
  PrintAt(2, 2, "%s", "Task completed!");
  PumpAndPresent();
  Delay(2000);
}
