// The waits for input: a question asked with its keys is answered by a key
// alone; a click meanwhile answers nothing.
#include "ui/waits.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/support/screen_harness.h"
#include "ui/toolkit.h"

namespace {

using screentest::ScreenHarness;

// Each case queues its own script of clicks and keys, and the wait must return the key lowered.
// Afterwards every pending key, mouse button and click flag must be zero, so a click the wait
// passed over is used up by it.
TEST(WaitForKeyLowered, AClickAnswersNothingAndTheKeyAfterItIsTheAnswer) {
  struct Case {
    const char* what;
    std::function<void(ScreenHarness&)> script;
    int answer;
  } const cases[] = {
      {"a key", [](ScreenHarness& h) { h.ThenKey('n'); }, 'n'},
      {"upper case is lowered", [](ScreenHarness& h) { h.ThenKey('Y'); }, 'y'},
      {"a click, then a key", [](ScreenHarness& h) { h.ThenClick(100, 100).ThenKey('y'); }, 'y'},
      {"a right click, then a key", [](ScreenHarness& h) { h.ThenRightClick(50, 60).ThenKey('n'); }, 'n'},
      {"two clicks, then Escape", [](ScreenHarness& h) { h.ThenClick(5, 5).ThenClick(9, 9).ThenKey(27); }, 27},
  };
  ScreenHarness harness;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Reset runs before each script is queued, so one case's input does not carry into the next.
    harness.Reset();
    c.script(harness);
    EXPECT_EQ(WaitForKeyLowered(), c.answer);
    EXPECT_TRUE(harness.ScriptDone());
    EXPECT_FALSE(harness.GaveUp());
    EXPECT_EQ(gPendingKey, 0);
    EXPECT_EQ(gMouseLeft, 0);
    EXPECT_EQ(gMouseRight, 0);
    EXPECT_EQ(gClickPending, 0) << "no click is left for the screen beneath";
  }
}

}  // namespace
