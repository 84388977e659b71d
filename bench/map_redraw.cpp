// A full redraw of the map view on a 1600 by 1280 screen at every zoom level,
// over a busy map: textured ground everywhere, edge overlays, a river, a
// road, woods, houses and sixty units. The tiles are built in memory at the
// size of each zoom. Every redraw finds the whole map changed (the shapes'
// contents forgotten), so it draws every part of it. Target: at most 4 ms
// at every zoom.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench/recording_reporter.h"
#include "world/edge_overlays.h"
#include "ui/line_pieces.h"
#include "ui/map_draw.h"
#include "world/map_objects.h"
#include "ui/map_view.h"
#include "ui/panes.h"
#include "world/preferences.h"
#include "world/random.h"
#include "runtime/resources.h"
#include "world/units.h"
#include "formats/shape.h"
#include "world/map_data.h"
#include "world/terrain_classes.h"
#include "platform/sal.h"
#include "platform/vfx.h"
#include "ui/map_resources.h"

namespace {

// The view is drawn headless at this size; a larger screen shows more hexes, and so more cells per
// redraw, at each zoom.
constexpr int kWidth = 1600;
constexpr int kHeight = 1280;
// One full redraw at one zoom, in milliseconds.
constexpr double kTargetMs = 4.0;

// Tile and icon images stay alive for the whole run.
std::vector<std::vector<uint8_t>> gImages;

// Moves the encoded image into gImages and returns its buffer; moving an inner vector keeps its
// buffer, so pointers handed out earlier stay valid when gImages grows.
const void* Keep(std::vector<uint8_t> image) {
  gImages.push_back(std::move(image));
  return gImages.back().data();
}

// A frame of the zoom's hex size, transparent outside the hex. Kinds: a
// whole base tile; an edge piece covering a band along the sides of a mask;
// an overlay blob in the middle (trees, houses, line pieces).
enum class TileKind { Base, Edge, Blob };

// Width, height and the rows where the slanted top and bottom edges meet the straight sides come
// from the zoom's outline table; every pixel starts at 255 and only those inside the shape get a
// value.
ShapeFrame HexFrame(int zoom, int seed, TileKind kind, int sides) {
  const uint8_t(*o)[4] = gHexOutline[zoom];
  const int w = o[0][0] + 1, h = o[1][3] + 1, top = o[0][1], bottom = o[0][3];
  const double cx = w / 2.0, cy = h / 2.0, radius = w / 2.0;
  ShapeFrame f;
  f.width = w;
  f.height = h;
  f.pixels.assign(static_cast<size_t>(w) * h, 255);
  for (int y = 0; y < h; ++y) {
    int inset = 0;
    // Rows above `top` narrow linearly to the point: with w = 40 and top = 10, row 0 gets inset 20
    // (empty) and row 5 gets inset 10, filling pixels 10 to 29.
    if (y < top) inset = (top - y) * (w / 2) / (top > 0 ? top : 1);
    if (y > bottom) inset = (y - bottom) * (w / 2) / (h - bottom > 0 ? h - bottom : 1);
    for (int x = inset; x < w - inset; ++x) {
      const double dx = x - cx, dy = y - cy;
      const double d = std::sqrt(dx * dx + dy * dy) / radius;
      if (kind == TileKind::Blob && d > 0.55) continue;
      if (kind == TileKind::Edge) {
        // Edge pieces keep only the outer band, from 0.7 of the radius outwards.
        if (d < 0.7) continue;
        double angle = std::atan2(dy, dx) * 180.0 / 3.14159265358979;
        if (angle < 0) angle += 360.0;
        // Adding 30 before dividing by 60 centres each side on a multiple of 60 degrees: 10 and
        // 350 degrees both give side 0, 40 degrees gives side 1.
        const int side = static_cast<int>((angle + 30.0) / 60.0) % 6;
        if (!(sides & (1 << side))) continue;
      }
      // A hash of position and seed gives each pixel a fixed value from 16 to 115, so every run
      // draws the same images.
      const uint32_t n = (static_cast<uint32_t>(x * 73856093) ^ static_cast<uint32_t>(y * 19349663) ^
                          static_cast<uint32_t>(seed * 83492791));
      f.pixels[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>(16 + n % 100);
    }
  }
  return f;
}

// Each zoom gets 97 shape files of 36 frames; the seed `file * 40 + frame` differs for every
// frame, since no file has 40 frames.
void BuildTiles(int zoom) {
  for (int file = 0; file < 97; ++file) {
    std::vector<ShapeFrame> frames;
    const bool overlay = file == 6 || file == 9 || file == 24 || file == 29;
    for (int frame = 0; frame < 36; ++frame) {
      const TileKind kind = overlay ? TileKind::Blob : (frame < kEdgePieceCount ? TileKind::Edge : TileKind::Base);
      frames.push_back(HexFrame(zoom, file * 40 + frame, kind, frame < kEdgePieceCount ? gEdgePieces[frame] : 0));
    }
    // gTerrainCells holds non-const pointers, hence the cast; the buffer itself stays in gImages.
    gTerrainCells[zoom][file] = const_cast<void*>(Keep(EncodeShapeFile(frames, 255)));
  }
}

// Every icon file gets its own encoding of the same 100 solid 30 x 20 frames with the origin at
// their centre.
void BuildIcons() {
  std::vector<ShapeFrame> frames;
  for (int k = 0; k < 100; ++k) {
    ShapeFrame f;
    f.width = 30;
    f.height = 20;
    f.originX = 15;
    f.originY = 10;
    f.pixels.assign(600, static_cast<uint8_t>(60 + k % 20));
    frames.push_back(f);
  }
  for (int file = 0; file < kIconFiles; ++file) gIconCells[file] = const_cast<void*>(Keep(EncodeShapeFile(frames, 255)));
}

// The fixed seed makes the map the same on every run; the outermost ring of hexes keeps the
// cleared terrain.
void BuildMap() {
  RandomSeed(11);
  gMaxX = kMapColumns;
  gMaxY = kMapRows;
  gGroundSet = 1;
  ClearMapTerrain();
  for (int x = 1; x < kMapColumns - 1; ++x) {
    for (int y = 1; y < kMapRows - 1; ++y) {
      // Out of 100: 20 take ground id 9, 10 another class, 15 get tree overlays and 3 wooden
      // buildings.
      const int r = RandomBelow(100);
      if (r < 20) gTerId[x][y] = 9;
      else if (r < 30) gTerId[x][y] = static_cast<int16_t>(ClassAtLevel(1, 1));
      if (r >= 30 && r < 45) {
        gField[x][y] = static_cast<int16_t>(9 * 250 + 31 + r % 5);
        gBlock[x][y].flags |= HEX_TREES;
      }
      if (r >= 45 && r < 48) {
        gPaved[x][y] = static_cast<int16_t>(29 * 250 + r % 5);
        gBlock[x][y].flags |= HEX_WOODEN_BUILDING;
      }
      // Chosen after the ground id, since the base tile depends on it.
      gTerrain[x][y] = RandomBaseTile(gTerId[x][y]);
    }
  }
  // A stream across row 60 and a road down column 40, both inside the view centred on (38, 56).
  for (int x = 1; x < kMapColumns - 1; ++x) {
    gRiver[x][60] = StreamPieceTile(133);
    gBlock[x][60].flags |= HEX_STREAM;
  }
  for (int y = 1; y < kMapRows - 1; ++y) {
    gRoad[40][y] = RoutePieceTile(y % 2 ? 945 : 944);
    gBlock[40][y].flags |= HEX_ROAD;
  }
  BuildEdgeOverlays();
  gUnitCount = 60;
  // Sixty units in a 12 by 5 block from (30, 50), sides alternating; hull bearings step by 37
  // degrees mod 360, so unit 10 faces 10.
  for (int u = 0; u < 60; ++u) {
    gUnit[u].inUse = 1;
    gUnit[u].unitClass = 12;
    gUnit[u].side = static_cast<uint8_t>(u % 2);
    gUnit[u].hullBearing = static_cast<int16_t>(u * 37 % 360);
    gUnit[u].turretBearing = gUnit[u].hullBearing;
    gLoc[u].side = static_cast<int16_t>(u % 2);
    gLoc[u].icon = static_cast<int16_t>(2000 + u);
    gLoc[u].turretIcon = static_cast<int16_t>(2001 + u);
    PlaceObject(static_cast<int16_t>(u), static_cast<int16_t>(30 + u % 12), static_cast<int16_t>(50 + u / 6));
  }
}

// The static guard lets every benchmark share one window, tile set and map.
void SetUpOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  SalConfig config;
  config.headless = true;
  config.virtualClock = true;
  SalConfigure(config);
  gScreenWidth = kWidth;
  gScreenHeight = kHeight;
  gDrawWindow = VfxCreateWindow(kWidth, kHeight);
  gLiveDisplay = 1;
  // Shade maps 16 to 127 onto 128 to 239 and leaves every other index as it is.
  for (int i = 0; i < 256; ++i) gShadeColours[i] = static_cast<uint8_t>(i >= 16 && i <= 127 ? i + 112 : i);
  std::memset(gShadowColours, 83, sizeof gShadowColours);
  DefinePane(0, 0, 18, kWidth - 106, kHeight - 42);
  gPref[PREF_HEX_SIDE] = 1;
  gPref[PREF_ID_TAG] = 1;
  // Tiles for all zooms are built before any benchmark sets its zoom.
  for (int zoom = 0; zoom < kZoomLevels; ++zoom) BuildTiles(zoom);
  BuildIcons();
  BuildMap();
}

void BM_RedrawMap(benchmark::State& state) {
  SetUpOnce();
  SetZoomLevel(static_cast<int>(state.range(0)));
  CentreViewOn(38, 56, 0, 2);
  for (auto _ : state) {
    // Without this the redraw would find nothing changed and skip most of the drawing.
    VfxForgetContents();
    RedrawMap(0, 0);
    benchmark::ClobberMemory();
  }
  // Reported per zoom, so the time can be read against the number of cells drawn.
  state.counters["cells"] = static_cast<double>(gViewCols) * gViewRows;
}
BENCHMARK(BM_RedrawMap)->DenseRange(0, kZoomLevels - 1)->Unit(benchmark::kMillisecond);

// The heaviest passes on their own at zoom 4, to see where a redraw goes.
void BM_Pass(benchmark::State& state) {
  SetUpOnce();
  SetZoomLevel(4);
  CentreViewOn(38, 56, 0, 2);
  for (auto _ : state) {
    // Each argument times one layer alone, with no forgetting of contents in between.
    switch (state.range(0)) {
      case 0: DrawTerrainLayer(gTerrain, kEveryHex); break;
      case 1: DrawEdgeOverlayLayer(); break;
      case 2: DrawShadowLayer(gField, HEX_TREES); break;
      case 3: DrawUnitShadows(0); break;
      case 4: DrawUnitLayer(0); break;
      case 5: DrawGridOverlay(); break;
      case 6: DrawMapLabels(); break;
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Pass)->DenseRange(0, 6)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  bool allMet = true;
  for (int zoom = 0; zoom < kZoomLevels; ++zoom) {
    char name[32];
    std::snprintf(name, sizeof name, "BM_RedrawMap/%d", zoom);
    const double ms = reporter.Time(name);
    // Filtered-out zooms report no time and do not count against the verdict.
    if (ms <= 0) continue;  // filtered out
    allMet = allMet && ms <= kTargetMs;
    std::printf("map redraw %dx%d at zoom %d: %.3f ms (target <= %.1f ms): %s\n", kWidth, kHeight, zoom, ms,
                kTargetMs, ms <= kTargetMs ? "met" : "NOT met");
  }
  std::printf("map redraw: target %s at every zoom measured\n", allMet ? "met" : "NOT met");
  benchmark::Shutdown();
  return 0;
}
