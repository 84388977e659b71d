#include "ui/map_resources.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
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

// Draws frame f of the source scaled into the scratch pane, which is all
// transparent, and scans the pane into a one-frame shape. Only the box the
// scaled frame can reach is drawn, read and wiped again.
std::vector<uint8_t> ScaledFrame(const VfxPane& scratch, const void* source, int frame) {
  int originX, originY;
  UnpackShapeOrigin(VfxShapeFrameOrigin(source, frame), &originX, &originY);
  const int x = static_cast<int>(ScaleByZoom(originX));
  const int y = static_cast<int>(ScaleByZoom(originY));
  const int size = VfxShapeFrameSize(source, frame);
  const int width = size >> 16, height = size & 0xFFFF;
  const int workBytes = std::max(1, width * height);
  void* work = PoolAlloc(workBytes);
  if (!work) {
    std::printf("\nCan't create shape tranbuf\n");
    EndProgram(77);
  }
  const int side = scratch.x1 + 1;
  // The frame's box scaled about its reference point, a pixel of margin
  // round it.
  const double scale = gZoomScale / 65536.0;
  const int x0 = std::max(0, static_cast<int>(std::floor(x + 0.5 - (originX + 0.5) * scale)) - 1);
  const int y0 = std::max(0, static_cast<int>(std::floor(y + 0.5 - (originY + 0.5) * scale)) - 1);
  const int x1 = std::min(side - 1, static_cast<int>(std::ceil(x + 0.5 + (width - originX - 0.5) * scale)) + 1);
  const int y1 = std::min(side - 1, static_cast<int>(std::ceil(y + 0.5 + (height - originY - 0.5) * scale)) + 1);
  std::vector<uint8_t> body;
  int stride = 0, rows = 0;
  const uint8_t* pixels = VfxWindowPixels(scratch.window, &stride, &rows);
  if (x0 <= x1 && y0 <= y1 && pixels) {
    const VfxPane box{scratch.window, x0, y0, x1, y1};
    VfxDrawShapeTransformed(&box, source, frame, x - x0, y - y0, work, 0, gZoomScale, gZoomScale, 0);
    body = EncodeShapeFrameInBox(pixels, static_cast<size_t>(stride), side, side, x, y, x0, y0, x1, y1, 255);
    VfxWipePane(&box, 255);
  } else {
    body = EncodeShapeFrameInBox(nullptr, 0, side, side, x, y, 0, 0, -1, -1, 255);
  }
  PoolFree(work);
  return OneFrameShapeImage(body);
}

// The scratch surface of a build: a window of its own, so that a build
// spoils nothing on the screen.
class ScratchWindow {
 public:
  explicit ScratchWindow(int side) : window_(VfxCreateWindow(side, side)), pane_{window_, 0, 0, side - 1, side - 1} {
    if (window_) VfxWipePane(&pane_, 255);
  }
  ~ScratchWindow() {
    if (window_) VfxDestroyWindow(window_);
  }
  ScratchWindow(const ScratchWindow&) = delete;
  ScratchWindow& operator=(const ScratchWindow&) = delete;
  const VfxPane& pane() const { return pane_; }
  bool ok() const { return window_ != 0; }

 private:
  int window_;
  VfxPane pane_;
};

void PutInt32(uint8_t* at, int32_t value) { std::memcpy(at, &value, sizeof value); }

// The natural-size file of a tile, which every zoom is built from, could
// not be had: when nothing stands at its name, told once a run, as the
// cache looks for it only once and the tile stays blank. Whatever stands
// there and was refused (a folder, a pipe, a file too large) is told where
// it is loaded, as what it is.
void TellMissingTile(int tile) {
  static std::bitset<kTerrainTiles> asked;
  // Without the cache no file was looked for.
  if (!gAdhSlots || asked[static_cast<size_t>(tile)]) return;
  asked[static_cast<size_t>(tile)] = true;
  AdhMakePath(gTerrainGroups[kNaturalZoom], tile);
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::symlink_status(ResolvePath(gAdhPath), ec)))
    std::fprintf(stderr, "%s: missing\n", gAdhPath);
}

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
  if (!AdhFetch(natural, tile)) {
    TellMissingTile(tile);
    return false;
  }
  const void* source = gTerrainCells[kNaturalZoom][tile];
  gTerrainSource = source;
  AdhLock(natural, tile);
  AdhLock(group, tile);

  // The whole build takes a few milliseconds: it runs between two frames
  // of whatever screen asked for the tile, with nothing to show for it.
  const ScratchWindow scratch(kScratchSide[zoom]);
  const int frames = std::max(0, VfxShapeFrameCount(source));
  std::vector<std::vector<uint8_t>> scans(static_cast<size_t>(frames));
  int64_t total = 0;
  if (scratch.ok()) {
    for (int f = 0; f < frames; ++f) {
      scans[f] = ScaledFrame(scratch.pane(), source, f);
      total += static_cast<int64_t>(scans[f].size());
    }
  }

  const int64_t headerBytes = 8 * static_cast<int64_t>(frames) + 8;
  uint8_t* shape = nullptr;
  if (scratch.ok() && headerBytes + total <= 0x7FFFFFFF)
    shape = static_cast<uint8_t*>(PoolAlloc(static_cast<int>(headerBytes + total)));
  if (shape) {
    std::memcpy(shape, "01.1", 4);
    PutInt32(shape + 4, frames);
    int64_t offset = headerBytes;
    for (int f = 0; f < frames; ++f) {
      PutInt32(shape + 8 + 8 * f, 0);
      PutInt32(shape + 12 + 8 * f, static_cast<int32_t>(offset));
      if (!scans[f].empty()) std::memcpy(shape + offset, scans[f].data(), scans[f].size());
      offset += static_cast<int64_t>(scans[f].size());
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
