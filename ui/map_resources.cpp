#include "ui/map_resources.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "formats/shape.h"
#include "formats/winpath.h"
#include "platform/vfx.h"
#include "runtime/data_paths.h"
#include "runtime/memory_pool.h"
#include "runtime/resource_cache.h"
#include "runtime/resources.h"
#include "runtime/settings.h"
#include "ui/map_view.h"
#include "ui/panes.h"
#include "ui/text.h"
#include "ui/waits.h"
#include "world/icon_sprites.h"
#include "world/map_objects.h"
#include "world/scenario.h"
#include "world/units.h"

namespace {

struct ZoomSetting {
  int scale;
  int16_t step;
};
constexpr ZoomSetting kZoomSettings[kZoomLevels] = {
    {15000, 16}, {30000, 8}, {45000, 4}, {60000, 2}, {65536, 2}, {98304, 2},
};

constexpr int kScratchSide[kZoomLevels] = {90, 120, 150, 180, 220, 330};

constexpr int kNaturalZoom = 4;

int64_t ScaleByZoom(int value) { return static_cast<int64_t>(value) * gZoomScale / 65536; }

// Draws frame f of the source scaled into the scratch pane and returns the
// size of the one-frame shape a scan of the pane gives, scanning into
// buffer when one is given.
int DrawScaledFrame(const VfxPane& scratch, const void* source, int frame, void* buffer) {
  VfxWipePane(&scratch, 255);
  int originX, originY;
  UnpackShapeOrigin(VfxShapeFrameOrigin(source, frame), &originX, &originY);
  const int x = static_cast<int>(ScaleByZoom(originX));
  const int y = static_cast<int>(ScaleByZoom(originY));
  const int size = VfxShapeFrameSize(source, frame);
  const int workBytes = std::max(1, (size >> 16) * (size & 0xFFFF));
  void* work = PoolAlloc(workBytes);
  if (!work) {
    std::printf("\nCan't create shape tranbuf\n");
    EndProgram(77);
  }
  VfxDrawShapeTransformed(&scratch, source, frame, x, y, work, 0, gZoomScale, gZoomScale, 0);
  const int bytes = VfxScanPaneToShape(&scratch, 255, x, y, buffer);
  PoolFree(work);
  return bytes;
}

void ShowBuildProgress(int frame, const char* mark) {
  if (frame % 16 == 0) {
    PrintAtCursor("%s", mark);
    PumpAndPresentPane(3);
  }
  PresentScreen();
  Delay(50);
}

void PutInt32(uint8_t* at, int32_t value) { std::memcpy(at, &value, sizeof value); }

}  // namespace

void ViewFitPane(int pane) {
  if (pane < 0 || pane >= 30) return;
  ComputeViewSize(gPaneRect[pane][2] - gPaneRect[pane][0], gPaneRect[pane][3] - gPaneRect[pane][1]);
}

void SetZoomLevel(int level) {
  if (level < 0 || level >= kZoomLevels) level = kNaturalZoom;
  gZoom = static_cast<int16_t>(level);
  gZoomScale = kZoomSettings[level].scale;
  gScrollStep = kZoomSettings[level].step;
  ViewFitPane(0);
}

void ResetMapState() {
  gViewLeft = gViewTop = 0;
  gViewLayout = 1;
  gMapPaneIndex = 0;
  SetZoomLevel(-1);
  ViewFitPane(0);
  std::memset(gLoc, 0xFF, sizeof gLoc);
  gCursorX = gCursorY = 1;
  gCursorHidden = 0;
  gCursorShape = 23 * 250 + 1;
}

void AssignUnitIcon(int side, int unit) {
  if ((side != 0 && side != 1) || unit < 0 || unit >= gUnitCount || unit >= kMaxUnits) return;
  const UnitRecord& u = gUnit[unit];
  const uint8_t season = gScenario.season;
  const uint8_t ground = gScenario.groundType;
  int16_t icon = u.icon;
  if (season == 2 && ground != 3)
    icon = u.winterIcon;
  else if (season == 0 || (season == 1 && ground == 0))
    icon = u.desertIcon;
  if (icon == 0) icon = u.icon;
  MapObject& object = gLoc[unit];
  object.side = static_cast<int16_t>(side);
  // The icon number comes from a unit record read from a file.
  const bool known = icon >= 0 && icon < kIconCount;
  object.icon = known ? gIconSprites[icon][0] : -1;
  object.turretIcon = known ? gIconSprites[icon][1] : -1;
}

bool BuildTerrainShape(int tile) {
  if (tile < 0 || tile >= kTerrainTiles) return false;
  const int zoom = gZoom >= 0 && gZoom < kZoomLevels ? gZoom : kNaturalZoom;
  const int group = gTerrainGroups[zoom];
  const int natural = gTerrainGroups[kNaturalZoom];
  if (gTerrainCells[zoom][tile] || AdhFetch(group, tile)) return true;
  if (!AdhFetch(natural, tile)) return false;
  const void* source = gTerrainCells[kNaturalZoom][tile];
  gTerrainSource = source;
  AdhLock(natural, tile);
  AdhLock(group, tile);

  const int side = kScratchSide[zoom];
  const VfxPane scratch{gDrawWindow, 0, 0, side - 1, side - 1};
  gCurrentPane = 3;
  if (gPane[3]) VfxWipePane(gPane[3], 0);
  PumpAndPresentPane(3);
  SetTextCursor(0, 0);

  const int frames = std::max(0, VfxShapeFrameCount(source));
  std::vector<int> sizes(static_cast<size_t>(frames));
  int64_t total = 0;
  for (int f = 0; f < frames; ++f) {
    sizes[f] = std::max(0, DrawScaledFrame(scratch, source, f, nullptr));
    total += sizes[f];
    ShowBuildProgress(f, ">");
  }

  const int64_t headerBytes = 8 * static_cast<int64_t>(frames) + 8;
  uint8_t* shape = nullptr;
  if (headerBytes + total <= 0x7FFFFFFF) shape = static_cast<uint8_t*>(PoolAlloc(static_cast<int>(headerBytes + total)));
  if (shape) {
    std::memcpy(shape, "01.1", 4);
    PutInt32(shape + 4, frames);
    int offset = static_cast<int>(headerBytes);
    for (int f = 0; f < frames; ++f) {
      PutInt32(shape + 8 + 8 * f, 0);
      PutInt32(shape + 12 + 8 * f, offset);
      if (sizes[f] > 0) {
        void* scan = PoolAlloc(sizes[f]);
        if (!scan) {
          // A frame left unfilled would be drawn, cached and written to the
          // tile file as whatever the pool held: give the whole build up.
          shape = static_cast<uint8_t*>(PoolFree(shape));
          break;
        }
        const int drawn = DrawScaledFrame(scratch, source, f, scan);
        // Only the room measured in the sizing pass is ours to fill.
        std::memcpy(shape + offset, scan, static_cast<size_t>(std::min(drawn, sizes[f])));
        PoolFree(scan);
        offset += sizes[f];
      }
      ShowBuildProgress(f, ".");
    }
  }
  gTerrainCells[zoom][tile] = shape;
  if (shape) {
    char path[80];
    std::snprintf(path, sizeof path, "Game Data\\Graphics\\TER%2.2dz%d.shp", tile, zoom);
    if (std::FILE* out = OpenResolved(path, "wb")) {
      std::fwrite(shape, 1, static_cast<size_t>(headerBytes + total), out);
      std::fclose(out);
    }
  } else {
    SetZoomLevel(-1);
  }
  AdhUnlock(natural, tile);
  AdhUnlock(group, tile);
  VfxWipePane(&scratch, 0);
  return true;
}

void BuildAllTerrainShapes() {
  if (!gBuildAllTerrain) return;
  for (int zoom : {0, 1, 2, 3, 5}) {
    SetZoomLevel(zoom);
    for (int tile = 0; tile < kTerrainTiles; ++tile) BuildTerrainShape(tile);
  }
  SetZoomLevel(5);
}
