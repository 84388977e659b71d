/*
 * Drives game start-up and shutdown, InitGameResources and ShutdownResources, and the routines
 * behind them inside a temporary game folder made the current folder. The areas covered are fonts,
 * shapes, the palette, text colour tables, the recorder's memory minimum, zoom levels, map reset,
 * unit icons, leader names, rank titles, nation names, cache paths and terrain tile building.
 * SetUp configures a headless SAL with a virtual clock, a 640 by 480 drawing window, the map pane
 * rectangle and an 8,000,000-byte pool request. The helpers encode small shape, font and palette
 * files. Terrain tests start only the pool and cache through StartCache and build scaled tiles
 * from natural-size zoom-4 tiles.
 */
#include "runtime/resources.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/data_paths.h"
#include "world/icon_sprites.h"
#include "world/map_objects.h"
#include "ui/map_view.h"
#include "runtime/memory_pool.h"
#include "ui/panes.h"
#include "world/preferences.h"
#include "save/recorder.h"
#include "ui/sound.h"
#include "ui/text.h"
#include "ui/toolkit.h"
#include "runtime/resource_cache.h"
#include "world/scenario.h"
#include "runtime/settings.h"
#include "world/units.h"
#include "flow/title_menu.h"
#include "formats/font.h"
#include "formats/lbm.h"
#include "formats/oob_texts.h"
#include "formats/shape.h"
#include "formats/winpath.h"
#include "platform/display.h"
#include "platform/sal.h"
#include "platform/vfx.h"
#include "tests/support/pool_cache.h"
#include "tests/support/test_env.h"
#include "ui/map_resources.h"
#include "flow/game_resources.h"

namespace fs = std::filesystem;

namespace {

// Copies an encoder's bytes into a string for dir.Write.
std::string Bytes(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

// Each frame is filled with index 20 plus its frame number, except its first pixel, which takes
// 255, the value passed to EncodeShapeFile as transparent. The reference point sits at the frame's
// centre.
std::string ShapeFile(int frames, int width, int height) {
  std::vector<ShapeFrame> list;
  for (int f = 0; f < frames; ++f) {
    ShapeFrame frame;
    frame.width = width;
    frame.height = height;
    frame.originX = width / 2;
    frame.originY = height / 2;
    frame.pixels.assign(static_cast<size_t>(width) * height, static_cast<uint8_t>(20 + f));
    frame.pixels[0] = 255;  // one transparent corner
    list.push_back(frame);
  }
  return Bytes(EncodeShapeFile(list, 255));
}

// An 8-pixel font with the given background index. TextAndColourTables uses 200 to see that index
// mapped to 255.
std::string FontFile(int background) { return Bytes(EncodeFont(8, background, {})); }

// The 768 bytes form a full 256-colour RGB palette, filled with i % 251 so it differs from a blank
// one. The picture itself is 2 by 2.
std::string PaletteFile() {
  uint8_t rgb[768];
  for (int i = 0; i < 768; ++i) rgb[i] = static_cast<uint8_t>(i % 251);
  return Bytes(EncodeLbm(2, 2, {1, 2, 3, 4}, rgb));
}

// Runs with a game folder as the current folder, a drawing window and a
// 640 by 480 layout; releases everything afterwards.
class ResourcesTest : public ::testing::Test {
 protected:
  testenv::TempDir dir;
  fs::path previous;

  // The working folder is switched so start-up's relative "game data" paths resolve inside the
  // temporary folder. TearDown restores it.
  void SetUp() override {
    previous = fs::current_path();
    fs::current_path(dir.path());
    SalConfig config;
    config.headless = true;
    config.virtualClock = true;
    SalConfigure(config);
    gScreenWidth = 640;
    gScreenHeight = 480;
    gDrawWindow = VfxCreateWindow(640, 480);
    std::memset(gPaneRect, 0, sizeof gPaneRect);
    // Pane 0 is the map pane, given as 0,18 to 534,438. Start-up turns this into the inclusive
    // corners 533,437 checked later, an area of 534 by 420.
    const int16_t map[4] = {0, 18, 534, 438};
    std::memcpy(gPaneRect[0], map, sizeof map);
    // 8,000,000 bytes is above the recorder's 7,500,000-byte minimum, so the recorder stays
    // available by default.
    gPoolRequest = 8000000;
    gRecorderAvailable = 1;
    gBuildAllTerrain = 0;
    gDebugFileOn = 0;
  }
  void TearDown() override {
    ShutdownResources();
    gPoolOutOfMemoryHook = nullptr;
    VfxResetAll();
    gDrawWindow = 0;
    fs::current_path(previous);
  }

  // Writes the seven fonts, the seven shapes and the palette that start-up requires. The death
  // test removes each of them in turn.
  void WriteMinimalGameData() {
    for (const char* font : {"font1", "font2", "tqfont4", "tqfont6", "tqfont1", "tqfont7", "tqfont8"})
      dir.Write(std::string("game data/fonts/") + font + ".dat", FontFile(7));
    for (const char* shape : {"mouse", "mbmuz", "pzbut", "menubut1", "menubut2", "menubut3", "actmenu"})
      dir.Write(std::string("game data/graphics/") + shape + ".shp", ShapeFile(1, 4, 4));
    dir.Write("game data/pictures/interface/palette.lbm", PaletteFile());
  }

  void CopySampleData() {
    fs::copy(testenv::SampleDataDir() / "game data", dir.path() / "game data", fs::copy_options::recursive);
  }

  // Pool and cache as start-up makes them, without the rest.
  void StartCache(int poolBytes = 4000000) {
    // Passes a fatal failure inside the helper up, so the calling test stops.
    ASSERT_NO_FATAL_FAILURE(testenv::StartPoolAndCache(poolBytes));
  }
};

TEST_F(ResourcesTest, StartsOnTheGeneratedData) {
  if (!fs::exists(testenv::SampleDataDir() / "game data" / "fonts" / "font1.dat"))
    GTEST_SKIP() << "sample data not generated";
  CopySampleData();
  gPoolRequest = 40000000;
  testing::internal::CaptureStdout();
  // Start-up with complete data prints nothing to stdout.
  InitGameResources();
  const std::string said = testing::internal::GetCapturedStdout();
  EXPECT_EQ(said, "");
  EXPECT_EQ(gPoolSize, 40000000);
  EXPECT_EQ(gRecorderAvailable, 1);
  for (const void* p : {gFont1, gFont2, gTqFont4, gTqFont6, gTqFont1, gTqFont7, gTqFont8, gMouseShape, gMbmuzShape,
                        gPzbutShape, gMenuButtonShapes[0], gMenuButtonShapes[1], gMenuButtonShapes[2], gActionMenuShape})
    EXPECT_NE(p, nullptr);
  EXPECT_EQ(gDefaultFont, gTqFont4);
  EXPECT_NE(gScreenBlock, nullptr);
  // The screen block holds one byte per pixel of the 640 by 480 layout plus 13 bytes of overhead.
  EXPECT_EQ(PoolBlockSize(gScreenBlock), 640 * 480 + 13);
  EXPECT_EQ(std::memcmp(gPalette, VfxPalette(), 768), 0) << "palette applied";
  EXPECT_EQ(gPoolOutOfMemoryHook, PoolEvictForSpace);
  EXPECT_EQ(gIconGroup, 0);
  // This follows the packed slot layout: 300 icon slots, then 700 per zoom group, so group 5
  // starts at 300 + 700 * 5 = 3800.
  EXPECT_EQ(gTerrainGroups[5], 3800);
  EXPECT_EQ(gTitleMenuMode, 4);
  EXPECT_EQ(gShiftModifier, 1);
  EXPECT_EQ(gFont, gDefaultFont);
  EXPECT_EQ(gClickHook, PlayClickSound);
  EXPECT_EQ(gResetTextColoursHook, ResetTextColours);
  const VfxPane mapPane = gPaneRecord[0];
  EXPECT_EQ(mapPane.window, gDrawWindow);
  EXPECT_EQ(mapPane.x0, 0);
  EXPECT_EQ(mapPane.y0, 18);
  // The inclusive corners of the rectangle set in SetUp.
  EXPECT_EQ(mapPane.x1, 533);
  EXPECT_EQ(mapPane.y1, 437);
  EXPECT_EQ(+gLoc[31999].x, -1);
  EXPECT_EQ(+gLoc[0].stackCount, 1);
  // Checked only when the sample data has that file. When rnk98.dat is absent the defaults apply,
  // and rank 10 reads "Gen".
  if (ResolvedFileExists("game data/names/ldr00.dat")) {
    EXPECT_NE(gLeaderNames[0][0][0], 0) << "names of nation 0 read";
  }
  if (!ResolvedFileExists("game data/ranks/rnk98.dat")) {
    EXPECT_STREQ(gRankTitles[98][10], "Gen");
  }
  EXPECT_TRUE(fs::exists(dir.path() / "game data" / "Game Preferences.ini")) << "preferences written back";
  EXPECT_EQ(PoolCheck(), 1);
}

// After shutdown, the debug channel, pool, cache table, shapes and screen block are all released,
// and a second InitGameResources must still succeed.
TEST_F(ResourcesTest, ShutdownReleasesThePoolAndTheDebugChannel) {
  WriteMinimalGameData();
  InitGameResources();
  ASSERT_TRUE(OpenRecChannel(1000, 0, 1));
  gDebugFileOn = 1;
  ShutdownResources();
  EXPECT_EQ(gRecChannel[0].allocated, 0);
  EXPECT_EQ(gPoolReady, 0);
  EXPECT_EQ(gAdhSlots, nullptr);
  EXPECT_EQ(gMouseShape, nullptr);
  EXPECT_EQ(gScreenBlock, nullptr);
  InitGameResources();  // a second start-up finds no stale cache table
  EXPECT_EQ(gIconGroup, 0);
}

// Each of the six 256-entry tables maps only index 9 to that table's ink, the font's background
// 200 to 255, and every other index to 0.
TEST_F(ResourcesTest, TextAndColourTables) {
  WriteMinimalGameData();
  dir.Write("game data/fonts/font1.dat", FontFile(200));
  InitGameResources();
  const uint8_t inks[6] = {10, 11, 14, 15, 13, 118};
  for (int t = 0; t < 6; ++t) {
    for (int i = 0; i < 256; ++i) {
      const int expected = i == 9 ? inks[t] : i == 200 ? 255 : 0;
      ASSERT_EQ(gTextColours[t][i], expected) << "table " << t << " entry " << i;
    }
  }
  // The five state tables are text tables 1, 2, 4, 5 and 3, in that order.
  EXPECT_EQ(gStateColours[0], gTextColours[1]);
  EXPECT_EQ(gStateColours[1], gTextColours[2]);
  EXPECT_EQ(gStateColours[2], gTextColours[4]);
  EXPECT_EQ(gStateColours[3], gTextColours[5]);
  EXPECT_EQ(gStateColours[4], gTextColours[3]);
  // ResetTextColours puts a changed ink back.
  gTextColours[2][9] = 99;
  ResetTextColours();
  EXPECT_EQ(gTextColours[2][9], 14);
  // Shade maps 16..127 to 128..239 by adding 112 and leaves every other index unchanged. Every
  // shadow entry is 83.
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(gShadeColours[i], i >= 16 && i <= 127 ? i + 112 : i);
    EXPECT_EQ(gShadowColours[i], 83);
  }
}

// 7,400,000 is below the minimum, so start-up prints the warning and turns the recorder off.
// Exactly 7,500,000 keeps it on.
TEST_F(ResourcesTest, RecorderNeedsAPoolOfSevenAndAHalfMillionBytes) {
  WriteMinimalGameData();
  struct Case {
    int pool;
    uint8_t available;
  };
  for (Case c : {Case{7400000, 0}, Case{7500000, 1}}) {
    gPoolRequest = c.pool;
    gRecorderAvailable = 1;
    testing::internal::CaptureStdout();
    InitGameResources();
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_EQ(gPoolSize, c.pool);
    EXPECT_EQ(gRecorderAvailable, c.available) << c.pool;
    EXPECT_EQ(said, c.available ? "" : "INSUFFICIENT memory to use recorder (<7500000)\n") << c.pool;
    // Each round ends with a shutdown, so the next start-up begins without a pool.
    ShutdownResources();
  }
}

using ResourcesDeathTest = ResourcesTest;

// The threadsafe style re-runs the test binary for each death test rather than forking this
// process. Fonts exit with 3, shapes with 4 and the palette with 5. The expected words are regular
// expressions, hence the escaped dots.
TEST_F(ResourcesDeathTest, MissingStartUpFilesEndTheProgramWithTheirCodes) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    const char* removed;
    int code;
    const char* words;
  };
  const Case cases[] = {
      {"game data/fonts/font1.dat", 3, "font1\\.dat"},
      {"game data/fonts/tqfont8.dat", 3, "tqfont8\\.dat"},
      {"game data/graphics/mouse.shp", 4, "mouse\\.shp"},
      {"game data/graphics/actmenu.shp", 4, "actmenu\\.shp"},
      {"game data/pictures/interface/palette.lbm", 5, "Fatal Error.*palette\\.lbm not loaded: missing"},
  };
  for (const Case& c : cases) {
    // The data is rewritten every round because the previous round removed a file.
    WriteMinimalGameData();
    fs::remove(dir.path() / c.removed);
    EXPECT_EXIT(InitGameResources(), testing::ExitedWithCode(c.code), c.words) << c.removed;
  }
  // Files that are there but cannot be used say why.
  const Case damaged[] = {
      {"game data/fonts/font1.dat", 3, "font1\\.dat: empty"},
      {"game data/graphics/mouse.shp", 4, "mouse\\.shp: empty"},
      {"game data/pictures/interface/palette.lbm", 5, "palette\\.lbm not loaded: empty"},
  };
  for (const Case& c : damaged) {
    WriteMinimalGameData();
    dir.Write(c.removed, "");
    EXPECT_EXIT(InitGameResources(), testing::ExitedWithCode(c.code), c.words) << c.removed;
  }
  WriteMinimalGameData();
  dir.Write("game data/pictures/interface/palette.lbm", "FORM but no picture");
  EXPECT_EXIT(InitGameResources(), testing::ExitedWithCode(5), "palette\\.lbm not loaded: .+")
      << "a refused palette gives its reason";
  WriteMinimalGameData();
  dir.Write("game data/fonts/font2.dat", "HXFN but nothing after");
  EXPECT_EXIT(InitGameResources(), testing::ExitedWithCode(3), "font2\\.dat") << "a damaged font counts as missing";
  // font2 is still damaged here, yet the expected codes are 1 and 2 rather than 3, so the pool and
  // screen sizes are checked before the fonts are read. The pool request is restored first, so
  // that only the oversized screen causes the second exit.
  gPoolRequest = 3999999;
  EXPECT_EXIT(InitGameResources(), testing::ExitedWithCode(1), "");
  gPoolRequest = 8000000;
  gScreenWidth = 4000;
  gScreenHeight = 4000;
  EXPECT_EXIT(InitGameResources(), testing::ExitedWithCode(2), "");
}

// Levels outside 0..5 fall back to level 4, whose scale is the unscaled 65536. Level 5 is 98304,
// one and a half times. Fewer columns and rows of the 534 by 420 map pane fit as the scale grows.
TEST_F(ResourcesTest, ZoomLevelsAndViewSize) {
  struct Case {
    int level;
    int16_t zoom;
    int scale;
    int16_t step;
    int16_t cols, rows;  // of the 534 by 420 map pane
  };
  const Case cases[] = {
      {0, 0, 15000, 16, 48, 59}, {1, 1, 30000, 8, 22, 23}, {2, 2, 45000, 4, 14, 15},
      {3, 3, 60000, 2, 10, 11},  {4, 4, 65536, 2, 9, 9},   {5, 5, 98304, 2, 6, 6},
      {7, 4, 65536, 2, 9, 9},    {-1, 4, 65536, 2, 9, 9},
  };
  for (const Case& c : cases) {
    SetZoomLevel(c.level);
    EXPECT_EQ(gZoom, c.zoom) << c.level;
    EXPECT_EQ(gZoomScale, c.scale) << c.level;
    EXPECT_EQ(gScrollStep, c.step) << c.level;
    EXPECT_EQ(gViewCols, c.cols) << c.level;
    EXPECT_EQ(gViewRows, c.rows) << c.level;
  }
}

// Even after zoom 0 and a moved view, ResetMapState returns the view to the origin at zoom 4,
// clears every map object and puts the cursor at 1,1 with shape 5751.
TEST_F(ResourcesTest, ResetMapStateClearsViewObjectsAndCursor) {
  SetZoomLevel(0);
  gViewLeft = 12;
  gViewTop = 7;
  gCursorHidden = 1;
  gLoc[5].x = 3;
  ResetMapState();
  EXPECT_EQ(gViewLeft, 0);
  EXPECT_EQ(gViewTop, 0);
  EXPECT_EQ(gViewLayout, 1);
  EXPECT_EQ(gZoom, 4);
  EXPECT_EQ(gViewCols, 9);
  EXPECT_EQ(+gLoc[5].x, -1);
  EXPECT_EQ(+gLoc[31999].stackCount, 0xFF);
  EXPECT_EQ(gCursorX, 1);
  EXPECT_EQ(gCursorY, 1);
  EXPECT_EQ(gCursorHidden, 0);
  EXPECT_EQ(gCursorShape, 5751);
}

TEST_F(ResourcesTest, UnitIconFollowsTheSeasonAndGround) {
  gUnitCount = 3;
  UnitRecord& u = gUnit[2];
  u.icon = 10;
  u.winterIcon = 11;
  u.desertIcon = 12;
  struct Case {
    uint8_t season, ground;
    int16_t winter, desert;
    int16_t expectedIcon;
  };
  // Season 2 uses the winter icon unless the ground is 3 or there is no winter icon. Season 0, or
  // ground 0, uses the desert icon when there is one. Otherwise the standard icon is used.
  const Case cases[] = {
      {2, 2, 11, 12, 11},  // winter
      {2, 3, 11, 12, 10},  // winter in the jungle: standard
      {2, 2, 0, 12, 10},   // no winter icon: standard
      {0, 2, 11, 12, 12},  // desert season
      {1, 0, 11, 12, 12},  // summer on desert ground
      {1, 2, 11, 12, 10},  // summer elsewhere
      {0, 2, 11, 0, 10},   // no desert icon
  };
  for (const Case& c : cases) {
    gScenario.season = c.season;
    gScenario.groundType = c.ground;
    u.winterIcon = c.winter;
    u.desertIcon = c.desert;
    gLoc[2] = MapObject{};
    // The body and turret sprites come from the gIconSprites row of the chosen icon.
    AssignUnitIcon(1, 2);
    EXPECT_EQ(+gLoc[2].side, 1);
    EXPECT_EQ(+gLoc[2].icon, gIconSprites[c.expectedIcon][0]) << int(c.season) << "/" << int(c.ground);
    EXPECT_EQ(+gLoc[2].turretIcon, gIconSprites[c.expectedIcon][1]);
  }
  gLoc[2] = MapObject{};
  // With gUnitCount at 3, unit 3 and unit -1 are out of range, and side 2 is refused as well.
  AssignUnitIcon(2, 2);
  AssignUnitIcon(0, 3);
  AssignUnitIcon(0, -1);
  EXPECT_EQ(+gLoc[2].side, 0) << "bad side or unit: ignored";
  // An icon number beyond the sprite table gives -1 for both sprites.
  u.icon = 6000;  // from a damaged file
  u.winterIcon = u.desertIcon = 0;
  AssignUnitIcon(0, 2);
  EXPECT_EQ(+gLoc[2].icon, -1);
  EXPECT_EQ(+gLoc[2].turretIcon, -1);
  // Reset so later tests see no unit.
  gUnitCount = 0;
  gUnit[2] = UnitRecord{};
}

TEST_F(ResourcesTest, LeaderNames) {
  dir.Write("game data/names/ldr07.dat",
            "Abcde\n"
            "\n"
            "Twentycharacters2345\n" +
                std::string(30, 'x') + "\n" +  // 28 characters, then 2 as the next line
                "Last\n");
  dir.Write("game data/names/LDR42.DAT", "Crlf\r\n");
  std::string many;
  // 105 lines are written, but only the first 100 are kept, the last slot holding "n99".
  for (int i = 0; i < 105; ++i) many += "n" + std::to_string(i) + "\n";
  dir.Write("game data/names/ldr99.dat", many);
  std::strcpy(gLeaderNames[3][0], "stale");
  // Lines are read in pieces of 28 characters, and each piece is cut to 15. "Twentycharacters2345"
  // fits one piece and becomes "Twentycharacter", with its remaining letters dropped. The 30 x's
  // make two pieces: 15 x's, then "xx".
  ReadLeaderNames();
  EXPECT_STREQ(gLeaderNames[7][0], "Abcde");
  EXPECT_STREQ(gLeaderNames[7][1], "");
  EXPECT_STREQ(gLeaderNames[7][2], "Twentycharacter");
  EXPECT_EQ(std::string(gLeaderNames[7][2]).size(), 15u);
  EXPECT_STREQ(gLeaderNames[7][3], std::string(15, 'x').c_str());
  EXPECT_STREQ(gLeaderNames[7][4], "xx");
  EXPECT_STREQ(gLeaderNames[7][5], "Last");
  EXPECT_STREQ(gLeaderNames[7][6], "");
  // The CR of a CRLF line end is stripped, and a file named in upper case is still found.
  EXPECT_STREQ(gLeaderNames[42][0], "Crlf");
  EXPECT_STREQ(gLeaderNames[99][99], "n99");
  EXPECT_STREQ(gLeaderNames[3][0], "") << "a missing file leaves the names empty";
}

// Most nations have no rank or leader file: their folders are listed once
// each, not once for every nation missing, and a file named in other
// letters is found as before. A pipe under a nation's name is no file and
// holds nobody's start.
TEST_F(ResourcesTest, RankAndLeaderFilesComeFromOneListingOfTheirFolder) {
  // The file names mix letter cases. The pipes under nation 45 stand where its files would be.
  dir.Write("game data/ranks/rnk07.dat", "Rekrut\nGefreiter\n");
  dir.Write("game data/ranks/RNK12.DAT", "Recluta\r\n");
  dir.Write("game data/names/Ldr44.Dat", "Ivanov\n");
  ASSERT_EQ(::mkfifo((dir.path() / "game data/names/ldr45.dat").c_str(), 0644), 0);
  ASSERT_EQ(::mkfifo((dir.path() / "game data/ranks/rnk45.dat").c_str(), 0644), 0);
  // FolderListings counts directory scans, so the two reads must list the ranks and names folders
  // once each.
  const int before = FolderListings();
  ReadRankTitles();
  ReadLeaderNames();
  EXPECT_EQ(FolderListings() - before, 2);
  EXPECT_STREQ(gRankTitles[7][0], "Rekrut");
  EXPECT_STREQ(gRankTitles[7][1], "Gefreite") << "eight letters at most";
  EXPECT_STREQ(gRankTitles[7][2], "Cpl") << "the ranks the file lacks keep the default";
  EXPECT_STREQ(gRankTitles[12][0], "Recluta");
  EXPECT_STREQ(gRankTitles[3][0], "Rec");
  EXPECT_STREQ(gLeaderNames[44][0], "Ivanov");
  // Nation 45 reads as if it had no files: an empty leader name and the default ranks.
  EXPECT_STREQ(gLeaderNames[45][0], "");
  EXPECT_STREQ(gRankTitles[45][0], "Rec");
}

// The nation names come from the editor's settings file the data set keeps
// them in; the game reads them at start-up.
TEST_F(ResourcesTest, NationNames) {
  // The section and key names differ in case from the lookups and the lines end in CRLF, yet all
  // three names are read.
  dir.Write("rosterwright/RWHXM.ini",
            "[Rosterwright]\r\nHints=1\r\n\r\n[nationnames]\r\nobat7=Westmark\r\n"
            "OBAT12=Carolan\r\nobat99=Last\r\n");
  // Cleared by the read, which rebuilds the whole table.
  gIniNationNames[3] = "stale";
  ReadNationNames();
  EXPECT_EQ(NationName(7), "Westmark");
  EXPECT_EQ(NationName(12), "Carolan");
  EXPECT_EQ(NationName(99), "Last");
  EXPECT_EQ(NationName(3), "") << "a name the file lacks";
  // Nation 0 reads "Unknown" rather than empty.
  EXPECT_EQ(NationName(0), "Unknown");

  fs::remove(dir.path() / "rosterwright" / "RWHXM.ini");
  ReadNationNames();
  EXPECT_EQ(NationName(7), "") << "no file: no names left from before";

  // Start-up fills them.
  WriteMinimalGameData();
  dir.Write("rosterwright/RWHXM.ini", "[NationNames]\nobat44=Hallstein\n");
  InitGameResources();
  EXPECT_EQ(NationName(44), "Hallstein");
}

// Skipped without generated sample data. Otherwise each of nations 1 to 99 must have a name.
TEST_F(ResourcesTest, TheGeneratedDataSetNamesEveryNation) {
  const fs::path names = testenv::SampleDataDir() / "rosterwright" / "RWHXM.ini";
  if (!fs::exists(names)) GTEST_SKIP() << "sample data not generated";
  fs::create_directories(dir.path() / "rosterwright");
  fs::copy_file(names, dir.path() / "rosterwright" / "RWHXM.ini");
  ReadNationNames();
  for (int n = 1; n <= 99; ++n) EXPECT_NE(NationName(static_cast<int16_t>(n)), "") << n;
}

// A file saved with Windows line ends reads as its copy with bare line ends:
// the CR of a line that just fits does not spill into a piece of its own.
TEST_F(ResourcesTest, NamesAndTitlesFromCrlfFilesMatchTheirLfCopies) {
  // Each line is written once with LF and once with CRLF, so the two files differ only by one CR
  // per line. The first line's 27 characters plus its line end fill a 28-character piece.
  const std::string lines[] = {
      std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZa"),  // 27: fits a name piece with its line end
      "Second", "", std::string(28, 'b'), "Third", std::string(29, 'c'), std::string(57, 'd'),
      "Sgt Maj", "Last"};
  std::string lf, crlf;
  for (const std::string& line : lines) {
    lf += line + "\n";
    crlf += line + "\r\n";
  }
  dir.Write("game data/names/ldr10.dat", lf);
  dir.Write("game data/names/ldr11.dat", crlf);
  dir.Write("game data/ranks/rnk10.dat", lf);
  dir.Write("game data/ranks/rnk11.dat", crlf);
  ReadLeaderNames();
  ReadRankTitles();
  EXPECT_STREQ(gLeaderNames[11][0], "ABCDEFGHIJKLMNO");
  EXPECT_STREQ(gLeaderNames[11][1], "Second");
  EXPECT_STREQ(gLeaderNames[11][2], "");
  // Every one of the 100 name slots and 11 rank slots must match between the two files.
  for (int k = 0; k < 100; ++k) EXPECT_STREQ(gLeaderNames[11][k], gLeaderNames[10][k]) << k;
  for (int r = 0; r < 11; ++r) EXPECT_STREQ(gRankTitles[11][r], gRankTitles[10][r]) << r;
  EXPECT_STREQ(gRankTitles[11][1], "Second");
  // A line of exactly the piece length still leaves an empty piece behind.
  EXPECT_STREQ(gLeaderNames[11][4], "");
  EXPECT_STREQ(gLeaderNames[11][5], "Third");
  EXPECT_STREQ(gRankTitles[11][6], "");
  // Rank titles keep at most 8 letters.
  EXPECT_STREQ(gRankTitles[11][7], "dddddddd");
}

// "Private first" is cut to 8 letters, "Lance{x" stops at '{', and an empty line gives an empty
// title. Ranks the file lacks take the defaults, as does every rank of nation 0, which has no
// file. rnk98 has 12 lines but there are only 11 ranks, so "L" is dropped.
TEST_F(ResourcesTest, RankTitles) {
  dir.Write("game data/ranks/rnk05.dat", "Private first\nLance{x\n\n");
  dir.Write("game data/ranks/rnk98.dat", "A\nB\nC\nD\nE\nF\nG\nH\nI\nJ\nK\nL\n");
  ReadRankTitles();
  EXPECT_STREQ(gRankTitles[5][0], "Private ");
  EXPECT_STREQ(gRankTitles[5][1], "Lance") << "ends at the first character above 122";
  EXPECT_STREQ(gRankTitles[5][2], "");
  const char* defaults[11] = {"Rec", "Pvt", "Cpl", "Sgt", "2Lt", "1Lt", "Cpt", "Maj", "LtC", "Col", "Gen"};
  for (int r = 3; r < 11; ++r) EXPECT_STREQ(gRankTitles[5][r], defaults[r]);
  for (int r = 0; r < 11; ++r) EXPECT_STREQ(gRankTitles[0][r], defaults[r]);
  EXPECT_STREQ(gRankTitles[98][10], "K");
}

// The paths use backslashes and mixed-case folders. Icons take four-digit numbers; terrain tiles
// take at least two digits, then z and their group's zoom.
TEST_F(ResourcesTest, CacheNamesFilesByGroup) {
  StartCache();
  struct Case {
    int group, index;
    const char* path;
  };
  const Case cases[] = {
      {gIconGroup, 0, "Game Data\\Graphics\\icon0000.shp"},
      {gIconGroup, 299, "Game Data\\Graphics\\icon0299.shp"},
      {gTerrainGroups[0], 7, "Game Data\\Graphics\\ter07z0.shp"},
      {gTerrainGroups[5], 699, "Game Data\\Graphics\\ter699z5.shp"},
  };
  for (const Case& c : cases) {
    AdhMakePath(c.group, c.index);
    EXPECT_STREQ(gAdhPath, c.path);
  }
}

TEST_F(ResourcesTest, BuiltTerrainTileIsWrittenAndLoadedOnTheNextRun) {
  // Only the natural-size zoom-4 tile exists, so the zoom-2 tile has to be built from it.
  dir.Write("game data/graphics/ter05z4.shp", ShapeFile(3, 52, 56));
  StartCache();
  SetZoomLevel(2);
  ASSERT_TRUE(BuildTerrainShape(5));
  const uint8_t* built = static_cast<const uint8_t*>(gTerrainCells[2][5]);
  ASSERT_NE(built, nullptr);
  // The build leaves the natural tile as gTerrainSource and releases the locks on both slots.
  EXPECT_EQ(gTerrainSource, gTerrainCells[4][5]);
  EXPECT_EQ(+gAdhSlots[gTerrainGroups[2] + 5].locked, 0);
  EXPECT_EQ(+gAdhSlots[gTerrainGroups[4] + 5].locked, 0);

  // The built tile is written under an upper-case TER prefix. The file holds exactly the built
  // bytes, opens with "01.1" and passes ValidateShapeFile.
  const fs::path file = dir.path() / "game data" / "graphics" / "TER05z2.shp";
  ASSERT_TRUE(fs::exists(file));
  const std::string written = testenv::FileContents(file);
  EXPECT_EQ(written.substr(0, 4), "01.1");
  EXPECT_EQ(std::memcmp(written.data(), built, written.size()), 0);
  std::string error;
  ASSERT_TRUE(ValidateShapeFile(reinterpret_cast<const uint8_t*>(written.data()), written.size(), &error)) << error;
  EXPECT_EQ(VfxShapeFrameCount(built), 3);
  // Natural 52 wide at 45000/65536 is about 35 pixels of the 150-pixel scratch pane.
  const int size = VfxShapeFrameSize(built, 1);
  // The frame size packs the width into the high 16 bits and the height into the low 16. Both are
  // 150, the side of the zoom-2 scratch pane.
  EXPECT_EQ(size >> 16, 150);
  EXPECT_EQ(size & 0xFFFF, 150);

  // Next run: the zoom-4 tile is gone, so only the written file can serve.
  ShutdownResources();
  fs::remove(dir.path() / "game data" / "graphics" / "ter05z4.shp");
  StartCache();
  SetZoomLevel(2);
  int w = 0, h = 0;
  uint8_t* pixels = VfxWindowPixels(gDrawWindow, &w, &h);
  pixels[0] = 77;  // a build would wipe its scratch pane here
  ASSERT_TRUE(BuildTerrainShape(5));
  ASSERT_NE(gTerrainCells[2][5], nullptr);
  EXPECT_EQ(std::memcmp(gTerrainCells[2][5], written.data(), written.size()), 0);
  EXPECT_EQ(pixels[0], 77) << "nothing was drawn";
  // Tile 6 has no natural file, and 700 lies past the 700-slot terrain run.
  EXPECT_FALSE(BuildTerrainShape(6)) << "no natural-size tile to build from";
  EXPECT_FALSE(BuildTerrainShape(700));
}

// A natural-size tile that is empty, no shape, too large (sparse) or
// missing is looked for once a run and told once, however often and at
// whatever zoom it is drawn: one that appears later in the run is not
// looked for; the next run finds it.
TEST_F(ResourcesTest, ATileThatCannotBeHadIsLookedForAndToldOnceARun) {
  // Tile 21 is empty and tile 22 holds bytes that are no shape. Tile 23 is a sparse file past
  // kLargestDataFile, and tile 24 has no file at all.
  dir.Write("game data/graphics/ter21z4.shp", "");
  dir.Write("game data/graphics/ter22z4.shp", "not a shape");
  const fs::path huge = dir.Write("game data/graphics/ter23z4.shp", ShapeFile(3, 52, 56));
  fs::resize_file(huge, kLargestDataFile + 1);
  StartCache();
  testing::internal::CaptureStderr();
  // Sixty draws at three zooms for each tile must still print exactly four lines, one per tile.
  for (const int zoom : {2, 4, 1})
    for (int draw = 0; draw < 20; ++draw) {
      SetZoomLevel(zoom);
      for (int tile = 21; tile <= 24; ++tile) EXPECT_FALSE(BuildTerrainShape(tile)) << tile;
    }
  const std::string said = testing::internal::GetCapturedStderr();
  // The reason given for ter22 is left open; only a line naming it is required.
  for (const char* name : {"ter21z4.shp: empty", "ter22z4.shp: ", "ter23z4.shp: larger than any file of its kind",
                           "ter24z4.shp: missing"}) {
    const size_t at = said.find(name);
    EXPECT_NE(at, std::string::npos) << name << "\n" << said;
    EXPECT_EQ(said.find(name, at + 1), std::string::npos) << name << " told once\n" << said;
  }
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 4) << said;

  // The file is written after the failed look, so this run still treats the tile as unavailable. A
  // fresh cache start finds it.
  dir.Write("game data/graphics/ter24z4.shp", ShapeFile(3, 52, 56));
  SetZoomLevel(2);
  EXPECT_FALSE(BuildTerrainShape(24)) << "not looked for again this run";
  ShutdownResources();
  StartCache();
  SetZoomLevel(2);
  EXPECT_TRUE(BuildTerrainShape(24));
}

// Whatever stands at a shape's name and is no file (a folder, a pipe, a
// link to nothing) is told as what it is, once a run for a tile, and never
// as missing: the user looks for the right thing to mend.
TEST_F(ResourcesTest, ANameThatHoldsNoFileIsToldAsWhatItIsNotAsMissing) {
  // A folder, a FIFO and a dangling symlink stand at three tile names.
  const fs::path graphics = dir.path() / "game data/graphics";
  fs::create_directories(graphics / "ter25z4.shp");
  ASSERT_EQ(::mkfifo((graphics / "ter26z4.shp").c_str(), 0644), 0);
  fs::create_symlink(dir.path() / "nowhere.shp", graphics / "ter27z4.shp");
  const struct {
    int tile;
    const char* told;
  } cases[] = {
      {25, "a folder, not a plain file"},
      {26, "a pipe, not a plain file"},
      {27, "a link to a file that does not exist"},
  };
  // LoadImageFile refuses each one and names what stands there in its error.
  for (const auto& c : cases) {
    std::string error;
    const std::string name = "game data/graphics/ter" + std::to_string(c.tile) + "z4.shp";
    EXPECT_EQ(LoadImageFile(name.c_str(), ImageKind::Shape, &error), nullptr);
    EXPECT_EQ(error, c.told) << name;
  }
  StartCache();
  testing::internal::CaptureStderr();
  for (const int zoom : {2, 1})
    for (int draw = 0; draw < 5; ++draw) {
      SetZoomLevel(zoom);
      for (const auto& c : cases) EXPECT_FALSE(BuildTerrainShape(c.tile)) << c.tile;
    }
  const std::string said = testing::internal::GetCapturedStderr();
  for (const auto& c : cases) {
    const std::string line = "ter" + std::to_string(c.tile) + "z4.shp: " + c.told;
    const size_t at = said.find(line);
    EXPECT_NE(at, std::string::npos) << line << "\n" << said;
    EXPECT_EQ(said.find(line, at + 1), std::string::npos) << line << " told once\n" << said;
  }
  // None of them is called missing, each is reported once, and the folder and pipe are left in
  // place, with no file created at the link's target.
  EXPECT_EQ(said.find("missing"), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 3) << said;
  EXPECT_TRUE(fs::is_directory(graphics / "ter25z4.shp"));
  EXPECT_TRUE(fs::is_fifo(graphics / "ter26z4.shp"));
  EXPECT_FALSE(fs::exists(dir.path() / "nowhere.shp"));
}

// A build runs between two frames of the screen that needs the tile: it
// draws nothing on the screen (the message bar and the title bar above the
// map keep what they showed), presents nothing, and leaves the input that
// arrives meanwhile to the screen's own loop.
TEST_F(ResourcesTest, ATileBuildLeavesTheScreenAndTheInputAlone) {
  // A 40-frame tile. The window proc counts WM_CHAR, the display backend counts presents, and pane
  // 3 covers the strip below the map.
  dir.Write("game data/graphics/ter05z4.shp", ShapeFile(40, 52, 56));
  StartCache();
  ASSERT_EQ(SalStartup(nullptr, "test", 0, nullptr), 1);
  static int served;
  served = 0;
  SalSetWindowProc([](int, uint32_t message, uintptr_t, intptr_t) -> intptr_t {
    if (message == WM_CHAR) ++served;
    return 0;
  });
  struct Counter : DisplayBackend {
    int presents = 0;
    void SetMode(int, int, bool) override {}
    void Present(const uint8_t*, int, int, const uint8_t*) override { ++presents; }
  } display;
  SetDisplayBackend(&display);
  VfxSetScreenWindow(gDrawWindow);
  DefinePane(3, 0, 438, 534, 480);
  int w = 0, h = 0;
  uint8_t* pixels = VfxWindowPixels(gDrawWindow, &w, &h);
  // Every screen pixel is set to 77, and a key is posted before building at zooms 0 and 5.
  std::memset(pixels, 77, static_cast<size_t>(w) * h);
  SalPostMessage(WM_CHAR, 'z', 0);
  for (int zoom : {0, 5}) {
    SetZoomLevel(zoom);
    ASSERT_TRUE(BuildTerrainShape(5));
    ASSERT_NE(gTerrainCells[zoom][5], nullptr) << zoom;
  }
  EXPECT_EQ(std::count(pixels, pixels + static_cast<size_t>(w) * h, 77), w * h) << "the screen was drawn on";
  EXPECT_EQ(display.presents, 0);
  EXPECT_EQ(served, 0) << "the key was taken before the screen's loop could see it";
  // The key reaches the window proc only once the test serves messages itself.
  SalServeMessages();
  EXPECT_EQ(served, 1);
  // Backend and SAL state are reset so later tests start clean.
  SetDisplayBackend(nullptr);
  SalResetForTests();
}

// Each built frame is the scan of the whole scratch pane of the zoom with
// the natural frame drawn scaled at its scaled reference point, whatever
// the frame's size and reference point.
TEST_F(ResourcesTest, EveryBuiltFrameIsTheScanOfTheScaledFrame) {
  // Five frames of shrinking size, with reference points inside, left of, right of and below the
  // frame, and speckled transparent pixels.
  std::vector<ShapeFrame> list;
  const int origins[][2] = {{0, 0}, {26, 28}, {-4, 3}, {60, -9}, {10, 70}};
  for (int f = 0; f < 5; ++f) {
    ShapeFrame frame;
    frame.width = 52 - 7 * f;
    frame.height = 56 - 5 * f;
    frame.originX = origins[f][0];
    frame.originY = origins[f][1];
    for (int k = 0; k < frame.width * frame.height; ++k)
      frame.pixels.push_back(k % 11 == 0 ? 255 : static_cast<uint8_t>(16 + (k * 7 + f) % 90));
    list.push_back(frame);
  }
  dir.Write("game data/graphics/ter05z4.shp", Bytes(EncodeShapeFile(list, 255)));
  StartCache();
  // The scratch pane side for each zoom. Index 4 is never built.
  constexpr int kSide[kZoomLevels] = {90, 120, 150, 180, 220, 330};
  for (int zoom : {0, 1, 2, 3, 5}) {
    SCOPED_TRACE(zoom);
    SetZoomLevel(zoom);
    ASSERT_TRUE(BuildTerrainShape(5));
    const auto* built = static_cast<const uint8_t*>(gTerrainCells[zoom][5]);
    ASSERT_NE(built, nullptr);
    const void* natural = gTerrainCells[4][5];
    ASSERT_EQ(VfxShapeFrameCount(built), 5);
    // A separate window of the zoom's side repeats the build: wipe to transparent, draw the
    // natural frame scaled at the scaled reference point, then scan.
    const int window = VfxCreateWindow(kSide[zoom], kSide[zoom]);
    const VfxPane pane{window, 0, 0, kSide[zoom] - 1, kSide[zoom] - 1};
    for (int f = 0; f < 5; ++f) {
      VfxWipePane(&pane, 255);
      // Integer division truncates toward zero; for example, origin -4 at zoom 0 gives -60000 /
      // 65536 = 0.
      const int x = origins[f][0] * gZoomScale / 65536, y = origins[f][1] * gZoomScale / 65536;
      VfxDrawShapeTransformed(&pane, natural, f, x, y, nullptr, 0, gZoomScale, gZoomScale, 0);
      // The first scan, with a null buffer, returns the size; the second fills the buffer.
      std::vector<uint8_t> scan(static_cast<size_t>(VfxScanPaneToShape(&pane, 255, x, y, nullptr)));
      VfxScanPaneToShape(&pane, 255, x, y, scan.data());
      int32_t offset = 0;
      // The frame's data offset is the 4 bytes at 12 + 8 * f of the built tile.
      std::memcpy(&offset, built + 12 + 8 * f, 4);
      EXPECT_EQ(std::memcmp(built + offset, scan.data(), scan.size()), 0) << "frame " << f;
    }
    VfxDestroyWindow(window);
  }
}

// A reference point above the tile's top (negative y) keeps its column
// when scaled: x 10 at zoom 5 (one and a half times) is 15, y -3 is -4.
TEST_F(ResourcesTest, ABuiltTileKeepsAReferencePointAboveItsTop) {
  std::vector<ShapeFrame> list(1);
  list[0].width = 20;
  list[0].height = 16;
  list[0].originX = 10;
  list[0].originY = -3;
  list[0].pixels.assign(20 * 16, 40);
  dir.Write("game data/graphics/ter05z4.shp", Bytes(EncodeShapeFile(list, 255)));
  StartCache();
  SetZoomLevel(5);
  ASSERT_TRUE(BuildTerrainShape(5));
  ASSERT_NE(gTerrainCells[5][5], nullptr);
  int x = 0, y = 0;
  UnpackShapeOrigin(VfxShapeFrameOrigin(gTerrainCells[5][5], 0), &x, &y);
  EXPECT_EQ(x, 15);
  EXPECT_EQ(y, -4);
}

// Every free byte of the pool taken but one block that holds the work
// buffer of a frame and not the built tile: the build finds no room for the
// tile and is given up whole, with nothing half-built left behind.
TEST_F(ResourcesTest, ATileBuildThatFindsNoRoomForTheTileIsGivenUpWhole) {
  // Speckled frames, so that the built tile needs more room than the work
  // buffer of one frame.
  std::vector<ShapeFrame> list(3);
  for (int f = 0; f < 3; ++f) {
    list[f].width = 52;
    list[f].height = 56;
    for (int k = 0; k < 52 * 56; ++k) list[f].pixels.push_back(static_cast<uint8_t>(16 + (k * 37 + f) % 97));
  }
  dir.Write("game data/graphics/ter05z4.shp", Bytes(EncodeShapeFile(list, 255)));
  StartCache();
  SetZoomLevel(2);
  // A first build measures the built tile's file size. The file and the cached tile are then
  // removed so the build runs again.
  ASSERT_TRUE(BuildTerrainShape(5));
  const fs::path file = dir.path() / "game data" / "graphics" / "TER05z2.shp";
  const int built = static_cast<int>(fs::file_size(file));
  fs::remove(file);
  // PoolFree's null result clears the cell.
  gTerrainCells[2][5] = PoolFree(gTerrainCells[2][5]);
  constexpr int kWorkBuffer = 52 * 56;
  ASSERT_GT(built, kWorkBuffer);

  // room reserves a block the size of one frame's work buffer while the loop swallows every free
  // block larger than the overhead. Freeing room then leaves only that block for the build.
  void* room = PoolAlloc(kWorkBuffer);
  ASSERT_NE(room, nullptr);
  std::vector<void*> fillers;
  for (;;) {
    const std::vector<int> sizes = testenv::FreeBlockSizes();
    const int largest = sizes.empty() ? 0 : *std::max_element(sizes.begin(), sizes.end());
    if (largest <= kPoolBlockOverhead) break;
    void* p = PoolAlloc(largest - kPoolBlockOverhead);
    ASSERT_NE(p, nullptr);
    fillers.push_back(p);
  }
  PoolFree(room);
  const int used = PoolUsedBlockCount();

  SetZoomLevel(2);
  // The build still returns true, but with no room for the tile it gives back every block, writes
  // no file, releases the slot lock and falls back to zoom 4.
  EXPECT_TRUE(BuildTerrainShape(5));
  EXPECT_EQ(gTerrainCells[2][5], nullptr) << "no half-built tile in the cache";
  EXPECT_FALSE(fs::exists(file)) << "no half-built tile file";
  EXPECT_EQ(PoolUsedBlockCount(), used) << "every block of the build was given back";
  EXPECT_EQ(gZoom, 4) << "the view falls back to the natural size";
  EXPECT_EQ(+gAdhSlots[gTerrainGroups[2] + 5].locked, 0);
  for (void* p : fillers) PoolFree(p);
}

// Without gBuildAllTerrain nothing is built and the zoom stays 1. With it, tile 3 is built at
// every zoom but 4, ending at zoom 5.
TEST_F(ResourcesTest, BuildAllOnlyWithTheDebugSwitch) {
  StartCache();
  SetZoomLevel(1);
  BuildAllTerrainShapes();
  EXPECT_EQ(gZoom, 1);
  dir.Write("game data/graphics/ter03z4.shp", ShapeFile(1, 10, 10));
  gBuildAllTerrain = 1;
  BuildAllTerrainShapes();
  gBuildAllTerrain = 0;
  EXPECT_EQ(gZoom, 5);
  for (int z : {0, 1, 2, 3, 5})
    EXPECT_TRUE(fs::exists(dir.path() / "game data" / "graphics" / ("TER03z" + std::to_string(z) + ".shp"))) << z;
}

}  // namespace
