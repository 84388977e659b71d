/*
 * These tests send messages straight to GameWindowProc and read the input globals it fills: the
 * pending key, the four scroll counters, the mouse position and buttons, and the pending click.
 * SetMouseCursor is checked on a headless start. Two death tests each run a start in a process of
 * their own and read the shutdown count that an atexit handler prints.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "app/shell.h"
#include "ui/toolkit.h"
#include "platform/sal.h"

namespace {

intptr_t Send(uint32_t message, uintptr_t wParam, intptr_t lParam = 0) {
  return GameWindowProc(1, message, wParam, lParam);
}

// These globals keep their values between tests, so every case clears what the handler writes
// before sending.
void ClearInput() {
  gPendingKey = 0;
  for (int& c : gScrollKeys) c = 0;
  gClickPending = 0;
  gMouseLeft = gMouseRight = gMouseMiddle = 0;
}

TEST(GameWindowProc, LetterLeavesItsCodeThenItsCharacter) {
  ClearInput();
  // A key-down leaves its virtual code, and the character message that follows replaces it with
  // the character.
  EXPECT_EQ(Send(WM_KEYDOWN, 'A'), 0);
  EXPECT_EQ(gPendingKey, 'A');
  EXPECT_EQ(Send(WM_CHAR, 'a'), 0);
  EXPECT_EQ(gPendingKey, 'a');
  for (int c : gScrollKeys) EXPECT_EQ(c, 0);
}

TEST(GameWindowProc, ArrowsRaiseTheirScrollCounter) {
  const struct {
    int key, counter;
  } cases[] = {{VK_RIGHT, 0}, {VK_LEFT, 1}, {VK_UP, 2}, {VK_DOWN, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    ClearInput();
    Send(WM_KEYDOWN, c.key);
    // Two presses give 2 on that arrow's own counter; the arrow is still left as the pending key.
    Send(WM_KEYDOWN, c.key);
    EXPECT_EQ(gPendingKey, c.key);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(gScrollKeys[i], i == c.counter ? 2 : 0);
  }
}

TEST(GameWindowProc, MousePositionIsTakenUnsigned) {
  // The low 16 bits of lParam are x and the high 16 bits are y. A value of 65000 stays 65000
  // instead of going negative.
  Send(WM_MOUSEMOVE, 0, (300 << 16) | 65000);
  EXPECT_EQ(gMouseX, 65000);
  EXPECT_EQ(gMouseY, 300);
}

TEST(GameWindowProc, EveryPressCountsDoubleClicksIncluded) {
  const struct {
    uint32_t message;
    uint8_t left, right, middle;
  } cases[] = {
      {WM_LBUTTONDOWN, 1, 0, 0},   {WM_LBUTTONDBLCLK, 1, 0, 0}, {WM_RBUTTONDOWN, 0, 1, 0},
      {WM_RBUTTONDBLCLK, 0, 1, 0}, {WM_MBUTTONDOWN, 0, 0, 1},   {WM_MBUTTONDBLCLK, 0, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    ClearInput();
    Send(c.message, 0, (40 << 16) | 30);
    EXPECT_EQ(gMouseX, 30);
    EXPECT_EQ(gMouseY, 40);
    EXPECT_EQ(gMouseLeft, c.left);
    EXPECT_EQ(gMouseRight, c.right);
    EXPECT_EQ(gMouseMiddle, c.middle);
  }
  // A left double click leaves a pending click at its position.
  ClearInput();
  // A double click also records a pending click, here at 34, 12.
  Send(WM_LBUTTONDBLCLK, 0, (12 << 16) | 34);
  EXPECT_EQ(gClickPending, 1);
  EXPECT_EQ(gClickX, 34);
  EXPECT_EQ(gClickY, 12);
}

TEST(SetMouseCursor, KindsOutsideTheThreeChangeNothing) {
  SalConfig config;
  config.headless = true;
  config.virtualClock = true;
  SalConfigure(config);
  ASSERT_NE(SalStartup(nullptr, "test", 0, nullptr), 0);
  gCursorArrow = 0;
  gCursorGunsight = SalSystemCrossCursor();
  gCursorHourglass = 0;
  ASSERT_NE(gCursorGunsight, 0);
  SetMouseCursor(1);
  SetMouseCursor(3);
  SetMouseCursor(-1);
  // SalSetCursor(0) hands back the cursor now in place. Kinds 3 and −1 left the gunsight that kind
  // 1 set.
  EXPECT_EQ(SalSetCursor(0), gCursorGunsight);
  SetMouseCursor(1);
  SetMouseCursor(0);
  EXPECT_EQ(SalSetCursor(0), gCursorArrow);
  // The test shuts down and resets here so later tests can configure a new start.
  SalShutdown();
  SalResetForTests();
}

// This prints at process exit, so EXPECT_EXIT can match "shutdowns=1" on stderr.
void ReportShutdowns() { std::fprintf(stderr, "shutdowns=%d\n", SalShutdownCount()); }

void StartHeadless() {
  SalConfig config;
  config.headless = true;
  config.virtualClock = true;
  SalConfigure(config);
  std::atexit(ReportShutdowns);
  SalStartup(nullptr, "test", 0, SystemExitCallback);
}

using ShellDeathTest = ::testing::Test;

TEST_F(ShellDeathTest, ExitCallbackAfterShutdownDoesNotShutDownAgain) {
  // The exit callback that follows ShutdownApp leaves the count at 1 and still exits with code 0.
  EXPECT_EXIT(
      {
        StartHeadless();
        ShutdownApp();
        SystemExitCallback(0);
      },
      ::testing::ExitedWithCode(0), "shutdowns=1");
}

TEST_F(ShellDeathTest, WindowCloseRunsTheOrderlyShutdownOnce) {
  EXPECT_EXIT(
      {
        StartHeadless();
        SystemExitCallback(0);
      },
      ::testing::ExitedWithCode(0), "shutdowns=1");
}

}  // namespace
