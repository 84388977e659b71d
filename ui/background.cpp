/*
 * Tiles frame 0 of Background.shp over the draw pane, and opens a centred box page on that
 * background.
 */
#include "runtime/data_paths.h"
#include "runtime/memory_pool.h"
#include "ui/panes.h"

void TileBackground(int colour) {
  void* block = LoadGraphicsFile("Background.shp");
  VfxWipePane(gDrawPane, colour);
  if (!block) return;
  // The frame size holds the width in its high 16 bits and the height in its low 16 bits. A shape
  // with no frames gives size 0, which skips the tiling.
  const int size = VfxShapeFrameCount(block) > 0 ? VfxShapeFrameSize(block, 0) : 0;
  const int w = size >> 16;
  const int h = size & 0xFFFF;
  if (w > 0 && h > 0) {
    for (int y = 0; y <= gScreenHeight; y += h) {
      for (int x = 0; x < gScreenWidth; x += w) VfxDrawShape(gDrawPane, block, 0, x, y);
    }
  }
  PoolFree(block);
}

void OpenCentredPage(int* dx, int* dy) {
  SetStandardPanes(dx, dy);
  TileBackground(0);
  DefineCentredBoxPane(5, dx, dy);
  if (gPane[5]) VfxWipePane(gPane[5], 0);
}
