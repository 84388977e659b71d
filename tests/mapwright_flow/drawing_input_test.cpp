// Input that reaches the window while the edit screen draws the map, with
// the terrain tiles of its zoom still to be built, is acted on once the
// screen is drawn.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "mapwright/edit_screen.h"
#include "mapwright/shell.h"
#include "platform/sal.h"
#include "runtime/resource_cache.h"
#include "runtime/resources.h"
#include "tests/mapwright_flow/flow_fixture.h"
#include "tests/support/pool_cache.h"
#include "tests/support/test_env.h"
#include "ui/panes.h"

namespace mwflowtest {
namespace {

namespace fs = std::filesystem;

class DrawingInputTest : public MapwrightFlowTest {
 protected:
  void SetUp() override {
    MapwrightFlowTest::SetUp();
    // The tiles come from the sample data through the resource cache, and
    // the zoomed ones are built and written beside them: the graphics are
    // this folder's own.
    fs::remove_all("game data");
    testenv::ShareSampleGameData("game data", {"graphics"});
    ASSERT_EQ(AdhInit(testenv::kCacheSlots, PoolAlloc, PoolFree, DataFileSize, CacheFileName, LoadShapeFile), testenv::kCacheSlots);
    ReserveCacheGroups();
    SalSetWindowProc(EditorWindowProc);
    // The map is drawn, as on a screen.
    keptLive_ = gLiveDisplay;
    gLiveDisplay = 1;
  }
  void TearDown() override {
    gLiveDisplay = keptLive_;
    SalSetWindowProc(nullptr);
    AdhShutdown();
    std::memset(gTerrainCells, 0, sizeof gTerrainCells);
    std::memset(gIconCells, 0, sizeof gIconCells);
    MapwrightFlowTest::TearDown();
  }

  // A left click on the palette button, as the window delivers it: queued
  // until the screen next serves its messages.
  static void QueueClickOn(int16_t id) {
    for (const EditorPaletteButton& b :
         EditorPalette(gScenario.season, gScenario.month, false, gScenario.groundType, 0, 5)) {
      if (b.id != id) continue;
      const int x = gPaneRect[1][0] + b.x + 3, y = gPaneRect[1][1] + b.y + 3;
      const intptr_t point = static_cast<intptr_t>((y & 0xFFFF) << 16 | (x & 0xFFFF));
      SalPostMessage(WM_MOUSEMOVE, 0, point);
      SalPostMessage(WM_LBUTTONDOWN, 1, point);
      SalPostMessage(WM_LBUTTONUP, 0, point);
      return;
    }
    ADD_FAILURE() << "no palette button " << id;
  }
  uint8_t keptLive_ = 0;
};

// The screen opens at zoom 2, whose tiles nobody has built yet: the click
// made meanwhile chooses the wooden houses.
TEST_F(DrawingInputTest, AClickMadeWhileTheMapIsFirstDrawnChoosesItsTool) {
  ASSERT_EQ(gTerrainCells[2][0], nullptr);
  QueueClickOn(kWoodenHouse);
  Until([this] { return Screen().PrintedContains("Wooden House"); });
  WaitFor(kNextPage);
  Click(kQuit);
  RunPlan();
  EditorMapEditScreen();
  EXPECT_FALSE(gaveUp_) << "the click was lost";
  int built = 0;
  for (const void* tile : gTerrainCells[2]) built += tile != nullptr;
  EXPECT_GT(built, 0) << "the screen's first draw built its tiles";
}

}  // namespace
}  // namespace mwflowtest
