// The SDL2 back end on SDL's dummy video driver: no screen is needed, but
// the window, renderer, texture and event paths all run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/display.h"
#include "platform/sal.h"

namespace {

std::vector<uint32_t> gMessages;
intptr_t Record(int window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  gMessages.push_back(message);
  return SalDefaultWindowProc(window, message, wParam, lParam);
}
int gExits = 0;
void CountExit(int) { ++gExits; }

class SalSdlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("HEXMARCH_HEADLESS")) GTEST_SKIP() << "headless forced by the environment";
    SalResetForTests();
    setenv("SDL_VIDEODRIVER", "dummy", 1);
  }
  void TearDown() override {
    SalResetForTests();
    unsetenv("SDL_VIDEODRIVER");
  }
};

TEST_F(SalSdlTest, WindowPresentsAndShutsDown) {
  SalConfig config;
  config.virtualClock = true;
  SalConfigure(config);
  EXPECT_FALSE(SalIsHeadless());
  // Metrics and cursors come before start-up in the game.
  EXPECT_GT(SalSystemMetric(SM_CXFULLSCREEN), 0);
  EXPECT_EQ(SalSystemMetric(SM_CXFRAME), 4);
  const SalCursor cross = SalSystemCrossCursor();
  EXPECT_NE(cross, 0);
  EXPECT_EQ(SalLoadCursorFile("no such file.cur"), 0);

  ASSERT_NE(SalStartup(nullptr, "Test", 0, CountExit), 0);
  if (SalIsHeadless()) GTEST_SKIP() << "SDL has no dummy video driver here";
  SalWindowClass windowClass{};
  windowClass.proc = Record;
  windowClass.title = "The Test Window";
  windowClass.iconFile = "no such icon.ico";
  const int window = SalCreateMainWindow(&windowClass);
  if (window == 0) GTEST_SKIP() << "the dummy driver cannot render here";

  DisplayBackend* display = GetDisplayBackend();
  ASSERT_NE(display, nullptr);
  display->SetMode(320, 200, true);
  std::vector<uint8_t> pixels(320 * 200, 5);
  uint8_t palette[768] = {};
  display->Present(pixels.data(), 320, 200, palette);
  display->SetMode(640, 480, false);
  pixels.assign(640 * 480, 9);
  display->Present(pixels.data(), 640, 480, palette);
  EXPECT_EQ(SalSetCursor(cross), 0);
  EXPECT_EQ(SalSetCursor(0), cross);

  SalPostMessage(WM_USER + 1, 0, 0);
  SalServeMessages();
  EXPECT_NE(std::find(gMessages.begin(), gMessages.end(), WM_USER + 1u), gMessages.end());
  SalShutdown();
  EXPECT_EQ(SalShutdownCount(), 1);
  EXPECT_EQ(GetDisplayBackend(), nullptr);
  EXPECT_EQ(gExits, 0);
}

}  // namespace
