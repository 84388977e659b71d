// The SDL2 back end on SDL's dummy video driver: no screen is needed, but
// the window, renderer, texture and event paths all run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/display.h"
#include "platform/sal.h"
#include "platform/sal_sdl_testing.h"
#include "tests/platform/window_messages.h"

namespace {

using windowtest::gSeen;
using windowtest::Point;
using windowtest::Seen;

// Holds the number of every message the window procedure receives, in order, next to the fuller
// records that RecordingProc keeps in gSeen.
std::vector<uint32_t> gMessages;
// Window procedure installed in each test's window class: it logs the message number and then
// hands the call on to windowtest::RecordingProc, returning its result.
intptr_t Record(int window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  gMessages.push_back(message);
  return windowtest::RecordingProc(window, message, wParam, lParam);
}
// Counts the calls of the exit callback passed to SalStartup. A plain shutdown must leave it at 0,
// and a quit event must raise it to 1.
int gExits = 0;
void CountExit(int) { ++gExits; }

class SalSdlTest : public ::testing::Test {
 protected:
  // Resets the layer first and forces SDL's dummy video driver before any start-up, so no real
  // screen is needed. It also clears what earlier tests recorded. The setenv overwrite flag is 1,
  // so the dummy driver replaces any value already set.
  void SetUp() override {
    if (std::getenv("HEXMARCH_HEADLESS")) GTEST_SKIP() << "headless forced by the environment";
    SalResetForTests();
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    gSeen.clear();
    gMessages.clear();
    gExits = 0;
  }

  // The layer up with a window showing a 640 by 480 frame; false when SDL
  // cannot run here.
  bool StartWindow() {
    // Starts with default configuration. It returns false when start-up fails or falls back to
    // headless. The 640 by 480 frame set and presented here is the size the mouse test maps window
    // positions back into. Serving messages at the end handles the window's own start-up traffic
    // before a test pushes its events.
    SalConfigure(SalConfig());
    if (!SalStartup(nullptr, "Test", 0, CountExit) || SalIsHeadless()) return false;
    SalWindowClass windowClass{};
    windowClass.proc = Record;
    windowClass.title = "Test";
    if (!SalCreateMainWindow(&windowClass)) return false;
    GetDisplayBackend()->SetMode(640, 480, true);
    std::vector<uint8_t> pixels(640 * 480, 1);
    uint8_t palette[768] = {};
    GetDisplayBackend()->Present(pixels.data(), 640, 480, palette);
    SalServeMessages();
    return true;
  }

  // Returns what the window procedure saw during one serve of the message queue, as
  // windowtest::ServeSeen collects it.
  std::vector<Seen> Serve() { return windowtest::ServeSeen(); }
  // Removes the driver override after the reset, so tests that run later do not inherit the dummy
  // driver.
  void TearDown() override {
    SalResetForTests();
    unsetenv("SDL_VIDEODRIVER");
  }
};

// Covers the whole life of the layer with a virtual clock: metric and cursor queries made before
// start-up, window creation with an icon file that does not exist, two mode changes with presents
// of different sizes, a posted user message, and shutdown.
TEST_F(SalSdlTest, WindowPresentsAndShutsDown) {
  SalConfig config;
  config.virtualClock = true;
  SalConfigure(config);
  EXPECT_FALSE(SalIsHeadless());
  // Metrics and cursors come before start-up in the game.
  EXPECT_GT(SalSystemMetric(SM_CXFULLSCREEN), 0);
  // The frame metric is a fixed 4, whatever the display.
  EXPECT_EQ(SalSystemMetric(SM_CXFRAME), 4);
  const SalCursor cross = SalSystemCrossCursor();
  EXPECT_NE(cross, 0);
  // A cursor file that cannot be loaded yields cursor 0 rather than failing the program.
  EXPECT_EQ(SalLoadCursorFile("no such file.cur"), 0);

  // Start-up succeeds even when the layer falls back to headless, so the headless check after it
  // decides whether to skip.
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
  // SalSetCursor returns the cursor it replaces: 0 the first time, then the cross when the cursor
  // is cleared again.
  EXPECT_EQ(SalSetCursor(cross), 0);
  EXPECT_EQ(SalSetCursor(0), cross);

  SalPostMessage(WM_USER + 1, 0, 0);
  SalServeMessages();
  // The user message goes through the queue and reaches the window procedure only during a serve.
  EXPECT_NE(std::find(gMessages.begin(), gMessages.end(), WM_USER + 1u), gMessages.end());
  SalShutdown();
  // After shutdown the display backend is gone, and the exit callback was not called.
  EXPECT_EQ(SalShutdownCount(), 1);
  EXPECT_EQ(GetDisplayBackend(), nullptr);
  EXPECT_EQ(gExits, 0);
}

// Each case pushes one SDL key by name, with optional typed text and modifiers, and expects
// WM_KEYDOWN with the virtual key, then WM_CHAR when a character results. UTF-8 text "é" (C3 A9)
// arrives as character 0xE9. Control+C with no text gives character 3. Return, Keypad Enter,
// Escape, Backspace and Tab give the control characters 13, 27, 8 and 9. Arrow, page and F keys
// give only WM_KEYDOWN, and Alt+X gives nothing.
TEST_F(SalSdlTest, KeysBecomeVirtualKeyCodesThenCharacters) {
  if (!StartWindow()) GTEST_SKIP() << "SDL's dummy video driver cannot run here";
  struct Case {
    const char* key;
    const char* text;
    int modifiers;  // 1 Control, 2 left Alt
    std::vector<Seen> expected;
  } cases[] = {
      {"A", "a", 0, {{WM_KEYDOWN, 'A', 1}, {WM_CHAR, 'a', 1}}},
      {"A", "A", 0, {{WM_KEYDOWN, 'A', 1}, {WM_CHAR, 'A', 1}}},
      {"5", "5", 0, {{WM_KEYDOWN, '5', 1}, {WM_CHAR, '5', 1}}},
      {"Space", " ", 0, {{WM_KEYDOWN, VK_SPACE, 1}, {WM_CHAR, ' ', 1}}},
      {"E", "\xC3\xA9", 0, {{WM_KEYDOWN, 'E', 1}, {WM_CHAR, 0xE9, 1}}},
      {"C", nullptr, 1, {{WM_KEYDOWN, 'C', 1}, {WM_CHAR, 3, 1}}},
      {"X", nullptr, 2, {}},  // Alt+X is a system key
      {"Left", nullptr, 0, {{WM_KEYDOWN, VK_LEFT, 1}}},
      {"Up", nullptr, 0, {{WM_KEYDOWN, VK_UP, 1}}},
      {"Right", nullptr, 0, {{WM_KEYDOWN, VK_RIGHT, 1}}},
      {"Down", nullptr, 0, {{WM_KEYDOWN, VK_DOWN, 1}}},
      {"Return", nullptr, 0, {{WM_KEYDOWN, VK_RETURN, 1}, {WM_CHAR, 13, 1}}},
      {"Keypad Enter", nullptr, 0, {{WM_KEYDOWN, VK_RETURN, 1}, {WM_CHAR, 13, 1}}},
      {"Escape", nullptr, 0, {{WM_KEYDOWN, VK_ESCAPE, 1}, {WM_CHAR, 27, 1}}},
      {"Backspace", nullptr, 0, {{WM_KEYDOWN, VK_BACK, 1}, {WM_CHAR, 8, 1}}},
      {"Tab", nullptr, 0, {{WM_KEYDOWN, VK_TAB, 1}, {WM_CHAR, 9, 1}}},
      {"F1", nullptr, 0, {{WM_KEYDOWN, VK_F1, 1}}},
      {"F10", nullptr, 0, {{WM_KEYDOWN, VK_F1 + 9, 1}}},
      {"PageUp", nullptr, 0, {{WM_KEYDOWN, VK_PRIOR, 1}}},
      {"PageDown", nullptr, 0, {{WM_KEYDOWN, VK_NEXT, 1}}},
      {"Home", nullptr, 0, {{WM_KEYDOWN, VK_HOME, 1}}},
      {"End", nullptr, 0, {{WM_KEYDOWN, VK_END, 1}}},
      {"Delete", nullptr, 0, {{WM_KEYDOWN, VK_DELETE, 1}}},
  };
  for (const Case& c : cases) {
    // Only one case's events are queued at a time, so each serve returns exactly that key's
    // messages.
    ASSERT_TRUE(SalSdlPushKey(c.key, c.text, c.modifiers)) << c.key;
    EXPECT_EQ(Serve(), c.expected) << c.key;
  }
}

// The wParam of a mouse message holds the buttons still down: left is 1 and right is 2. Middle is
// 0x10, so the middle press while right is still held reads 0x12, and later moves keep showing
// 0x12. The up messages read 0 because left was the only button down. Positions arrive unscaled at
// the window's first size, 640 by 480.
TEST_F(SalSdlTest, MouseEventsArriveInFramePixels) {
  if (!StartWindow()) GTEST_SKIP() << "SDL's dummy video driver cannot run here";
  ASSERT_TRUE(SalSdlPushMouseMotion(100, 50));
  ASSERT_TRUE(SalSdlPushMouseButton(1, true, 1, 10, 20));
  ASSERT_TRUE(SalSdlPushMouseButton(1, false, 1, 10, 20));
  // The second press of a double click is a plain press, never lost.
  ASSERT_TRUE(SalSdlPushMouseButton(1, true, 2, 10, 20));
  ASSERT_TRUE(SalSdlPushMouseButton(1, false, 2, 10, 20));
  ASSERT_TRUE(SalSdlPushMouseButton(3, true, 1, 11, 21));
  ASSERT_TRUE(SalSdlPushMouseButton(2, true, 1, 12, 22));
  EXPECT_EQ(Serve(), (std::vector<Seen>{{WM_MOUSEMOVE, 0, Point(100, 50)},
                                        {WM_LBUTTONDOWN, 1, Point(10, 20)},
                                        {WM_LBUTTONUP, 0, Point(10, 20)},
                                        {WM_LBUTTONDOWN, 1, Point(10, 20)},
                                        {WM_LBUTTONUP, 0, Point(10, 20)},
                                        {WM_RBUTTONDOWN, 2, Point(11, 21)},
                                        {WM_MBUTTONDOWN, 0x12, Point(12, 22)}}));

  // A bigger window scales the frame: positions map back to frame pixels.
  if (!SalSdlResizeWindow(1280, 960)) GTEST_SKIP() << "the dummy driver cannot resize here";
  // At 1280 by 960 the frame is scaled by exactly 2, so window position (200, 100) maps back to
  // frame pixel (100, 50).
  ASSERT_TRUE(SalSdlPushMouseMotion(200, 100));
  EXPECT_EQ(Serve().back(), (Seen{WM_MOUSEMOVE, 0x12, Point(100, 50)}));
  // A wider window keeps the frame's shape with bars at the sides.
  ASSERT_TRUE(SalSdlResizeWindow(1920, 1080));
  ASSERT_TRUE(SalSdlPushMouseMotion(960, 540));
  ASSERT_TRUE(SalSdlPushMouseMotion(5, 5));
  const std::vector<Seen> seen = Serve();
  ASSERT_GE(seen.size(), 2u);
  // The window centre (960, 540) maps to ((960 - 240) / 2.25, 540 / 2.25) = (320, 240).
  EXPECT_EQ(seen[seen.size() - 2], (Seen{WM_MOUSEMOVE, 0x12, Point(320, 240)}));
  // For (5, 5), x gives (5 - 240) / 2.25, which is negative and clamped to 0, while y gives 5 /
  // 2.25, which becomes 2.
  EXPECT_EQ(seen.back(), (Seen{WM_MOUSEMOVE, 0x12, Point(0, 2)}));  // on the bar: clamped
}

// A quit event is delivered to the window as WM_CLOSE and then ends the program through the exit
// callback, exactly once.
TEST_F(SalSdlTest, QuittingEndsTheProgramThroughTheExitCallback) {
  if (!StartWindow()) GTEST_SKIP() << "SDL's dummy video driver cannot run here";
  ASSERT_TRUE(SalSdlPushQuit());
  EXPECT_EQ(Serve(), (std::vector<Seen>{{WM_CLOSE, 0, 0}}));
  EXPECT_EQ(gExits, 1);
}

// SalSdlSetModifiers has its own bits, 1 for Shift and 2 for Control, unlike the key test's 1 for
// Control. SalKeyHeld must follow those bits, while 'A' stays unheld because no key was pushed.
TEST_F(SalSdlTest, ShiftAndControlAreHeldWhileTheirModifiersAreDown) {
  if (!StartWindow()) GTEST_SKIP() << "SDL cannot run here";
  const struct {
    int modifiers;
    bool shift, control;
  } cases[] = {{0, false, false}, {1, true, false}, {2, false, true}, {3, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.modifiers);
    ASSERT_TRUE(SalSdlSetModifiers(c.modifiers));
    EXPECT_EQ(SalKeyHeld(VK_SHIFT), c.shift);
    EXPECT_EQ(SalKeyHeld(VK_CONTROL), c.control);
    EXPECT_FALSE(SalKeyHeld('A'));
  }
  // Puts the modifiers back to none before shutting the layer down.
  SalSdlSetModifiers(0);
  SalShutdown();
}

}  // namespace
