#include "runtime/resources.h"

#include "ui/animation.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/data_paths.h"
#include "world/icon_sprites.h"
#include "world/map_objects.h"
#include "ui/map_view.h"
#include "runtime/memory_pool.h"
#include "ui/panes.h"
#include "world/preferences.h"
#include "world/random.h"
#include "ui/waits.h"
#include "save/recorder.h"
#include "runtime/resource_cache.h"
#include "world/scenario.h"
#include "runtime/settings.h"
#include "ui/shell_services.h"
#include "ui/shot_animation.h"
#include "ui/sound.h"
#include "ui/text.h"
#include "ui/toolkit.h"
#include "world/units.h"
#include "flow/title_menu.h"
#include "formats/shape.h"
#include "formats/winpath.h"
#include "platform/vfx.h"

int gPoolRequest = 40000000;
uint8_t gRecorderAvailable = 1;

const void* gFont1;
const void* gFont2;
const void* gTqFont4;
const void* gDefaultFont;
const void* gTqFont6;
const void* gTqFont1;
const void* gTqFont7;
const void* gTqFont8;

uint8_t gTextColours[6][256];
uint8_t* gStateColours[5];

const void* gMouseShape;
const void* gMbmuzShape;
const void* gPzbutShape;
const void* gMenuButtonShapes[3];
const void* gActionMenuShape;
void* gScreenBlock;

uint8_t gPalette[768];
uint8_t gShadeColours[256];
uint8_t gShadowColours[256];

int16_t gZoom;
int gZoomScale;
int16_t gScrollStep;

char gLeaderNames[kLeaderNations][kLeaderNamesPerNation][16];
char gRankTitles[kRankNations][kRankCount][9];

int gIconGroup;
void* gIconCells[kIconFiles];
int gTerrainGroups[kZoomLevels];
void* gTerrainCells[kZoomLevels][kTerrainTiles];
const void* gTerrainSource;

namespace {

constexpr int kPoolFloor = 4000000;
constexpr int kPoolStep = 100000;
constexpr int kRecorderPoolMinimum = 7500000;
constexpr int kCacheSlots = 4550;
constexpr uint8_t kInk[6] = {10, 11, 14, 15, 13, 118};
constexpr const char* kDefaultRanks[kRankCount] = {"Rec", "Pvt", "Cpl", "Sgt", "2Lt", "1Lt",
                                                  "Cpt", "Maj", "LtC", "Col", "Gen"};

struct ZoomSetting {
  int scale;
  int16_t step;
};
constexpr ZoomSetting kZoomSettings[kZoomLevels] = {
    {15000, 16}, {30000, 8}, {45000, 4}, {60000, 2}, {65536, 2}, {98304, 2},
};
constexpr int kScratchSide[kZoomLevels] = {90, 120, 150, 180, 220, 330};
constexpr int kNaturalZoom = 4;

[[noreturn]] void EndProgram(int code) {
  std::fflush(stdout);
  std::fflush(stderr);
  std::exit(code);
}

// A font or interface shape the game cannot start without: ends the
// program with the code when the file is missing or malformed.
const void* LoadRequired(const char* path, ImageKind kind, int code) {
  std::string error;
  const void* image = LoadImageFile(path, kind, &error);
  if (!image) {
    std::fprintf(stderr, "%s %s: %s\n", kind == ImageKind::Font ? "Font" : "Interface shape", path, error.c_str());
    EndProgram(code);
  }
  return image;
}

const void* LoadRequiredGraphic(const char* name) {
  char path[80];
  std::snprintf(path, sizeof path, "%s%s", "game data/graphics/", name);
  return LoadRequired(path, ImageKind::Shape, 4);
}

// The background index sits in the font image at byte 12; it comes from the
// file, so it is used only when the image holds it and it names a colour.
int FontBackground(const void* font) {
  if (!font || PoolBlockSize(font) - kPoolBlockOverhead < 16) return -1;
  int32_t index;
  std::memcpy(&index, static_cast<const uint8_t*>(font) + 12, sizeof index);
  return index >= 0 && index < 256 ? index : -1;
}

void FillTextColours() {
  std::memset(gTextColours, 0, sizeof gTextColours);
  const int background = FontBackground(gFont1);
  for (int t = 0; t < 6; ++t) {
    gTextColours[t][9] = kInk[t];
    if (background >= 0) gTextColours[t][background] = 255;
  }
  gStateColours[0] = gTextColours[1];
  gStateColours[1] = gTextColours[2];
  gStateColours[2] = gTextColours[4];
  gStateColours[3] = gTextColours[5];
  gStateColours[4] = gTextColours[3];
}

void FillColourTables() {
  for (int i = 0; i < 256; ++i) gShadeColours[i] = static_cast<uint8_t>(i >= 16 && i <= 127 ? i + 112 : i);
  VfxSelectColourTable(gShadeColours);
  std::memset(gShadowColours, 83, sizeof gShadowColours);
}

// Reads one line piece the way the files were always read, as text: at
// most pieceLength characters, the line end left out. A CR LF pair is one
// line end before the characters are counted, so a line that fits with a
// bare LF fits with CR LF too; a line of exactly pieceLength characters
// leaves its line end for the next piece, an empty one. False at the end
// of file.
bool ReadPiece(std::FILE* f, char* piece, int pieceLength) {
  int n = 0;
  int c = EOF;
  while (n < pieceLength && (c = std::getc(f)) != EOF) {
    if (c == '\r') {
      const int next = std::getc(f);
      if (next == '\n')
        c = '\n';
      else if (next != EOF)
        std::ungetc(next, f);
    }
    if (c == '\n') break;
    piece[n++] = static_cast<char>(c);
  }
  piece[n] = 0;
  return n > 0 || c == '\n';
}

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

void ResetTextColours() {
  for (int t = 0; t < 6; ++t) gTextColours[t][9] = kInk[t];
}

void CacheFileName(char* path, int group, int index) {
  if (group == gIconGroup) {
    std::snprintf(path, kAdhPathSize, "Game Data\\Graphics\\icon%4.4d.shp", index);
    return;
  }
  for (int z = 0; z < kZoomLevels; ++z) {
    if (group == gTerrainGroups[z]) {
      std::snprintf(path, kAdhPathSize, "Game Data\\Graphics\\ter%2.2dz%1.1d.shp", index, z);
      return;
    }
  }
  path[0] = 0;
}

void ReserveCacheGroups() {
  gIconGroup = AdhReserve(kIconFiles, -1, gIconCells, 1);
  for (int z = 0; z < kZoomLevels; ++z) gTerrainGroups[z] = AdhReserve(kTerrainTiles, -1, gTerrainCells[z], 1);
}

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

void ApplyPalette() {
  for (int i = 0; i < 256; ++i) VfxSetPaletteEntry(i, &gPalette[3 * i], 0);
}

void ReadLeaderNames() {
  std::memset(gLeaderNames, 0, sizeof gLeaderNames);
  for (int nation = 0; nation < kLeaderNations; ++nation) {
    std::FILE* f = OpenDataFile("game data\\names\\ldr%2.2d.dat", nation);
    if (!f) continue;
    char piece[32];
    for (int k = 0; k < kLeaderNamesPerNation && ReadPiece(f, piece, 28); ++k)
      std::snprintf(gLeaderNames[nation][k], 16, "%.15s", piece);
    std::fclose(f);
  }
}

void ReadRankTitles() {
  for (int nation = 0; nation < kRankNations; ++nation)
    for (int r = 0; r < kRankCount; ++r) std::snprintf(gRankTitles[nation][r], 9, "%s", kDefaultRanks[r]);
  for (int nation = 0; nation < kRankNations; ++nation) {
    std::FILE* f = OpenDataFile("game data\\ranks\\rnk%2.2d.dat", nation);
    if (!f) continue;
    char piece[32];
    for (int r = 0; r < kRankCount && ReadPiece(f, piece, 29); ++r) {
      char* title = gRankTitles[nation][r];
      int n = 0;
      while (n < 8 && static_cast<unsigned char>(piece[n]) >= 32 && static_cast<unsigned char>(piece[n]) <= 122) {
        title[n] = piece[n];
        ++n;
      }
      title[n] = 0;
    }
    std::fclose(f);
  }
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

void InitGameResources() {
  bool pooled = false;
  for (int64_t bytes = gPoolRequest; bytes >= kPoolFloor && !pooled; bytes -= kPoolStep)
    pooled = PoolCreate(static_cast<int>(bytes));
  if (!pooled) {
    std::printf("Not enough memory for game\n");
    EndProgram(1);
  }
  if (gPoolSize < kRecorderPoolMinimum || !gRecorderAvailable) {
    gRecorderAvailable = 0;
    std::printf("INSUFFICIENT memory to use recorder (<%d)\n", kRecorderPoolMinimum);
  }
  if (AdhInit(kCacheSlots, PoolAlloc, PoolFree, DataFileSize, CacheFileName, LoadShapeFile) < 1) {
    std::printf("ADH unable to init\n");
    EndProgram(1);
  }
  ReserveCacheGroups();

  gPoolOutOfMemoryHook = PoolEvictForSpace;
  gTitleMenuFlags[0] = gTitleMenuFlags[1] = 0;
  gTitleMenuMode = 4;
  EnableShiftModifier();

  gScreenBlock = PoolAlloc(gScreenWidth * gScreenHeight);
  if (!gScreenBlock) EndProgram(2);

  gFont1 = LoadRequired("game data/fonts/font1.dat", ImageKind::Font, 3);
  FillTextColours();
  gFont2 = LoadRequired("game data/fonts/font2.dat", ImageKind::Font, 3);
  gTqFont4 = LoadRequired("game data/fonts/tqfont4.dat", ImageKind::Font, 3);
  gDefaultFont = gTqFont4;
  gTqFont6 = LoadRequired("game data/fonts/tqfont6.dat", ImageKind::Font, 3);
  gTqFont1 = LoadRequired("game data/fonts/tqfont1.dat", ImageKind::Font, 3);
  gTqFont7 = LoadRequired("game data/fonts/tqfont7.dat", ImageKind::Font, 3);
  gTqFont8 = LoadRequired("game data/fonts/tqfont8.dat", ImageKind::Font, 3);

  gResetTextColoursHook = ResetTextColours;
  gClickHook = PlayClickSound;
  InstallShotReplayHook();
  SetFont(gDefaultFont);

  gMouseShape = LoadRequired("Game Data\\Graphics\\mouse.shp", ImageKind::Shape, 4);
  std::memset(gTerrainCells, 0, sizeof gTerrainCells);
  gMbmuzShape = LoadRequired("Game Data\\Graphics\\mbmuz.shp", ImageKind::Shape, 4);
  gPzbutShape = LoadRequired("Game Data\\Graphics\\pzbut.shp", ImageKind::Shape, 4);
  gMenuButtonShapes[0] = LoadRequiredGraphic("menubut1.shp");
  gMenuButtonShapes[1] = LoadRequiredGraphic("menubut2.shp");
  gMenuButtonShapes[2] = LoadRequiredGraphic("menubut3.shp");
  gActionMenuShape = LoadRequiredGraphic("actmenu.shp");

  std::string paletteError;
  void* palette =
      LoadImageFile("Game Data/Pictures/Interface/palette.lbm", ImageKind::Picture, &paletteError);
  if (!palette) {
    ShowErrorBox("Fatal Error", ("palette.lbm not loaded: " + paletteError + "\n").c_str());
    EndProgram(5);
  }
  VfxGetPictureColours(palette, gPalette);
  PoolFree(palette);

  for (int i = 0; i < 30; ++i)
    gPaneRecord[i] = VfxPane{gDrawWindow, gPaneRect[i][0], gPaneRect[i][1], gPaneRect[i][2] - 1, gPaneRect[i][3] - 1};

  FillColourTables();

  SetMouseCursor(0);
  ReadPreferences();
  WritePreferences();
  ApplyPalette();
  SetMouseCursor(0);

  for (MapObject& object : gLoc) {
    object.x = -1;
    object.stackPosition = 0;
    object.stackCount = 1;
  }

  BuildAllTerrainShapes();
  ReadLeaderNames();
  ReadRankTitles();
  AnimationStartupHook();
}

void ShutdownResources() {
  if (gDebugFileOn) CloseRecChannel(0);
  gMouseShape = PoolFree(const_cast<void*>(gMouseShape));
  gScreenBlock = PoolFree(gScreenBlock);
  // The terrain source belongs to a cache cell and may have been evicted
  // since; the pool goes away with everything in it.
  gTerrainSource = nullptr;
  AdhShutdown();
  PoolDestroy();
  gFont1 = gFont2 = gTqFont4 = gDefaultFont = gTqFont6 = gTqFont1 = gTqFont7 = gTqFont8 = nullptr;
  SetFont(nullptr);  // the fonts lived in the pool
  gMbmuzShape = gPzbutShape = gActionMenuShape = nullptr;
  for (const void*& shape : gMenuButtonShapes) shape = nullptr;
  std::memset(gIconCells, 0, sizeof gIconCells);
  std::memset(gTerrainCells, 0, sizeof gTerrainCells);
}
