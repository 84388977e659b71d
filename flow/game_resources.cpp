#include "flow/game_resources.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "flow/title_menu.h"
#include "formats/replace_file.h"
#include "formats/shape.h"
#include "formats/winpath.h"
#include "platform/vfx.h"
#include "runtime/data_paths.h"
#include "runtime/memory_pool.h"
#include "runtime/preferences_file.h"
#include "runtime/resource_cache.h"
#include "runtime/resources.h"
#include "runtime/settings.h"
#include "save/recorder.h"
#include "ui/animation.h"
#include "ui/map_resources.h"
#include "ui/panes.h"
#include "ui/shell_services.h"
#include "ui/shot_animation.h"
#include "ui/sound.h"
#include "ui/text.h"
#include "ui/toolkit.h"
#include "world/map_objects.h"
#include "world/preferences.h"

namespace {

constexpr int kPoolFloor = 4000000;
constexpr int kPoolStep = 100000;
constexpr int kRecorderPoolMinimum = 7500000;
constexpr int kCacheSlots = 4550;

}  // namespace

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
  // The start writes the preferences of its own accord: never through a
  // link, which might lead to any file of the user's. A link to a file of
  // his own is his choice, and nothing is lost by leaving it: every read
  // gives a missing key its default and clamps the rest, and the
  // preferences screen, a save he asks for, writes through it. So only
  // what no save could write (a folder, a pipe, a link to nothing) is told.
  if (!WritePreferences(PrefScope::kAll, AtALink::kRefuse)) {
    const std::string path = ResolvePath(PreferencesPath());
    std::error_code ec;
    const bool usersOwnFile = std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec)) &&
                              std::filesystem::is_regular_file(path, ec);
    if (const std::string line = RefusedWriteLine(path); !line.empty() && !usersOwnFile)
      std::fprintf(stderr, "%s\n", line.c_str());
  }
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
  ReadNationNames();
  ReadClassNames();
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
