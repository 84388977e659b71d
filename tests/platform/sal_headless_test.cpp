// The system layer's common part through its headless back end: scripted
// input becoming window messages, timers on the virtual clock, the message
// queue, frames written as PNG, metrics and shut-down.
#include <gtest/gtest.h>
#include <png.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/display.h"
#include "platform/sal.h"
#include "tests/platform/window_messages.h"
#include "tests/support/test_env.h"

namespace {

using windowtest::gSeen;
using windowtest::Point;
using windowtest::RecordingProc;
using windowtest::Seen;

std::vector<int> gExitCodes;

void RecordExit(int code) { gExitCodes.push_back(code); }

class SalHeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SalResetForTests();
    gSeen.clear();
    gExitCodes.clear();
  }
  void TearDown() override { SalResetForTests(); }

  // Starts the layer with a window; script is the input script's text.
  void Start(const std::string& script = "", const std::string& framesDir = "") {
    SalConfig config;
    config.headless = true;
    config.virtualClock = true;
    config.framesDir = framesDir;
    if (!script.empty()) config.inputScript = dir_.Write("input.txt", script).string();
    SalConfigure(config);
    ASSERT_NE(SalStartup(nullptr, "Test", 0, RecordExit), 0);
    SalWindowClass windowClass{};
    windowClass.proc = RecordingProc;
    windowClass.title = "Test";
    ASSERT_NE(SalCreateMainWindow(&windowClass), 0);
    EXPECT_TRUE(SalIsHeadless());
  }

  // Runs the layer's clock to the time and serves the messages then.
  std::vector<Seen> ServeAt(uint32_t time) {
    if (SalTickCount() < time) SalSleep(time - SalTickCount());
    return windowtest::ServeSeen();
  }

  testenv::TempDir dir_;
};

TEST_F(SalHeadlessTest, ScriptedKeysGiveTheirCodeThenTheirCharacter) {
  Start(
      "# keys\n"
      "0 key a\n"
      "0 key Left\n"
      "0 key Up\n"
      "0 key Right\n"
      "0 key Down\n"
      "10 key Escape\n"
      "10 key enter\n"
      "10 key F1\n"
      "20 text Hi 5!\n");
  EXPECT_EQ(ServeAt(0), (std::vector<Seen>{{WM_KEYDOWN, 'A', 1},
                                           {WM_CHAR, 'a', 1},
                                           {WM_KEYDOWN, VK_LEFT, 1},
                                           {WM_KEYDOWN, VK_UP, 1},
                                           {WM_KEYDOWN, VK_RIGHT, 1},
                                           {WM_KEYDOWN, VK_DOWN, 1}}));
  EXPECT_EQ(ServeAt(9), std::vector<Seen>{});
  EXPECT_EQ(ServeAt(10), (std::vector<Seen>{{WM_KEYDOWN, VK_ESCAPE, 1},
                                            {WM_CHAR, 27, 1},
                                            {WM_KEYDOWN, VK_RETURN, 1},
                                            {WM_CHAR, 13, 1},
                                            {WM_KEYDOWN, VK_F1, 1}}));
  EXPECT_EQ(ServeAt(25), (std::vector<Seen>{{WM_KEYDOWN, 'H', 1},
                                            {WM_CHAR, 'H', 1},
                                            {WM_KEYDOWN, 'I', 1},
                                            {WM_CHAR, 'i', 1},
                                            {WM_KEYDOWN, ' ', 1},
                                            {WM_CHAR, ' ', 1},
                                            {WM_KEYDOWN, '5', 1},
                                            {WM_CHAR, '5', 1},
                                            {WM_CHAR, '!', 1}}));
}

TEST_F(SalHeadlessTest, ScriptedClicksMoveThenPress) {
  Start(
      "30 rclick 7 8\n"
      "10 click 100 200\n"
      "20 dclick 5 6\n"
      "40 move 639 479\n");
  EXPECT_EQ(ServeAt(10), (std::vector<Seen>{{WM_MOUSEMOVE, 0, Point(100, 200)},
                                            {WM_LBUTTONDOWN, 1, Point(100, 200)},
                                            {WM_LBUTTONUP, 0, Point(100, 200)}}));
  // The second press of a double click arrives as a plain press.
  EXPECT_EQ(ServeAt(20), (std::vector<Seen>{{WM_MOUSEMOVE, 0, Point(5, 6)},
                                            {WM_LBUTTONDOWN, 1, Point(5, 6)},
                                            {WM_LBUTTONUP, 0, Point(5, 6)},
                                            {WM_LBUTTONDOWN, 1, Point(5, 6)},
                                            {WM_LBUTTONUP, 0, Point(5, 6)}}));
  EXPECT_EQ(ServeAt(30), (std::vector<Seen>{{WM_MOUSEMOVE, 0, Point(7, 8)},
                                            {WM_RBUTTONDOWN, 2, Point(7, 8)},
                                            {WM_RBUTTONUP, 0, Point(7, 8)}}));
  EXPECT_EQ(ServeAt(40), (std::vector<Seen>{{WM_MOUSEMOVE, 0, Point(639, 479)}}));
}

TEST_F(SalHeadlessTest, CloseEndsTheProgramThroughTheExitCallbackOnce) {
  Start("50 close\n");
  ServeAt(49);
  EXPECT_TRUE(gExitCodes.empty());
  EXPECT_EQ(ServeAt(60), (std::vector<Seen>{{WM_CLOSE, 0, 0}}));
  EXPECT_EQ(gExitCodes, std::vector<int>{0});
  // The script has run out: nothing further happens.
  EXPECT_EQ(ServeAt(10000), std::vector<Seen>{});
  EXPECT_EQ(gExitCodes.size(), 1u);
}

// SIGTERM and SIGINT are a close: the next pump delivers WM_CLOSE, marked
// as a signal's (no one may be there to answer a question), and the
// program ends through the exit callback as for the close button.
TEST_F(SalHeadlessTest, TerminateAndInterruptSignalsCloseTheWindowAtTheNextPump) {
  Start();
  for (int signal : {SIGTERM, SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal);
    gExitCodes.clear();
    std::raise(signal);
    EXPECT_TRUE(gExitCodes.empty()) << "nothing happens before the pump";
    EXPECT_EQ(ServeAt(SalTickCount() + 1), (std::vector<Seen>{{WM_CLOSE, kCloseBySignal, 0}}));
    EXPECT_EQ(gExitCodes, std::vector<int>{0});
    EXPECT_EQ(ServeAt(SalTickCount() + 1), std::vector<Seen>{});
  }
}

using SalHeadlessDeathTest = SalHeadlessTest;

// A program that does not pump (or a user who insists) is ended by the
// second signal.
TEST_F(SalHeadlessDeathTest, ASecondSignalBeforeThePumpEndsTheProgramAtOnce) {
  EXPECT_EXIT(
      {
        Start();
        std::raise(SIGTERM);
        std::raise(SIGTERM);
        std::_Exit(3);
      },
      ::testing::KilledBySignal(SIGTERM), "");
}

TEST_F(SalHeadlessTest, ABadScriptFailsTheStartUp) {
  SalConfig config;
  config.headless = true;
  config.inputScript = dir_.Write("bad.txt", "10 click 1\n").string();
  SalConfigure(config);
  testing::internal::CaptureStderr();
  EXPECT_EQ(SalStartup(nullptr, "Test", 0, RecordExit), 0);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("line 1"), std::string::npos);

  SalResetForTests();
  config.inputScript = (dir_.path() / "missing.txt").string();
  SalConfigure(config);
  testing::internal::CaptureStderr();
  EXPECT_EQ(SalStartup(nullptr, "Test", 0, RecordExit), 0);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("missing.txt"), std::string::npos);
}

int gTicks = 0;
uint32_t gLastTickTime = 0;
void CountTick(int window, uint32_t message, uintptr_t id, uint32_t time) {
  EXPECT_EQ(window, 1);
  EXPECT_EQ(message, static_cast<uint32_t>(WM_TIMER));
  EXPECT_EQ(id, 8u);
  ++gTicks;
  gLastTickTime = time;
}

void KillSelf(int window, uint32_t, uintptr_t id, uint32_t) {
  ++gTicks;
  EXPECT_TRUE(SalKillTimer(window, id));
}

TEST_F(SalHeadlessTest, TimersFireInsideServeMessagesOnTheVirtualClock) {
  Start();
  gTicks = 0;
  ASSERT_EQ(SalSetTimer(1, 8, 1000, CountTick), 8u);
  ServeAt(999);
  EXPECT_EQ(gTicks, 0);
  SalSleep(5000);  // waiting does not fire a timer by itself
  EXPECT_EQ(gTicks, 0);
  ServeAt(6000);
  EXPECT_EQ(gTicks, 1);  // once, however late
  EXPECT_EQ(gLastTickTime, 6000u);
  ServeAt(6999);
  EXPECT_EQ(gTicks, 1);
  ServeAt(7000);
  EXPECT_EQ(gTicks, 2);

  // Set again: restarted with the new interval (each pass above moved the
  // clock on by a millisecond).
  ASSERT_EQ(SalSetTimer(1, 8, 100, CountTick), 8u);
  ServeAt(7100);
  EXPECT_EQ(gTicks, 2);
  ServeAt(7101);
  EXPECT_EQ(gTicks, 3);
  EXPECT_TRUE(SalKillTimer(1, 8));
  EXPECT_FALSE(SalKillTimer(1, 8));
  ServeAt(9000);
  EXPECT_EQ(gTicks, 3);

  // Without a callback the window procedure gets WM_TIMER with the id.
  ASSERT_EQ(SalSetTimer(1, 1, 1000, nullptr), 1u);
  EXPECT_EQ(ServeAt(10001), (std::vector<Seen>{{WM_TIMER, 1, 0}}));
  EXPECT_TRUE(SalKillTimer(1, 1));

  // A timer may kill itself from its own callback.
  gTicks = 0;
  ASSERT_EQ(SalSetTimer(1, 3, 10, KillSelf), 3u);
  ServeAt(10100);
  ServeAt(10200);
  EXPECT_EQ(gTicks, 1);
}

TEST_F(SalHeadlessTest, PumpingMovesTheVirtualClockOn) {
  Start();
  const uint32_t start = SalTickCount();
  while (SalTickCount() - start < 50) SalServeMessages();
  EXPECT_EQ(SalTickCount() - start, 50u);
  SalAdvanceVirtualClock(1000);
  EXPECT_EQ(SalTickCount() - start, 1050u);
}

// A screen that waits for the player moves the virtual clock straight on to
// the next scripted event, firing what fell due before it; once the script
// is played out and its messages served, nothing is left to wait for.
TEST_F(SalHeadlessTest, AWaitSkipsToTheNextScriptedEventUntilTheScriptIsPlayedOut) {
  Start("500 key a\n900000 key b\n");
  gTicks = 0;
  ASSERT_EQ(SalSetTimer(1, 8, 1000, CountTick), 8u);
  EXPECT_FALSE(SalInputExhausted());

  SalSkipToNextInput();
  EXPECT_EQ(SalTickCount(), 500u);
  EXPECT_EQ(gTicks, 0);
  ServeAt(500);
  EXPECT_FALSE(SalInputExhausted());

  SalSkipToNextInput();
  EXPECT_EQ(SalTickCount(), 900000u);
  EXPECT_EQ(gTicks, 1) << "the timer due on the way fires once, before the event";
  EXPECT_EQ(gLastTickTime, 900000u);
  SalDrainSystemEvents();  // the event is played into the queue, not yet served
  EXPECT_FALSE(SalInputExhausted());
  windowtest::ServeSeen();
  EXPECT_TRUE(SalInputExhausted());

  // Nothing left to skip to: the clock stays where it is.
  const uint32_t now = SalTickCount();
  SalSkipToNextInput();
  EXPECT_EQ(SalTickCount(), now);
}

TEST_F(SalHeadlessTest, WithoutAnInputScriptTheInputIsNeverExhausted) {
  // Tests drive screens through the input globals instead of a script.
  Start();
  EXPECT_FALSE(SalInputExhausted());
  const uint32_t now = SalTickCount();
  SalSkipToNextInput();
  EXPECT_EQ(SalTickCount(), now);
}

TEST_F(SalHeadlessTest, PostedMessagesFromOtherThreadsArriveInOrder) {
  Start();
  constexpr int kThreads = 4, kEach = 2000;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < kEach; ++i) SalPostMessage(WM_USER + 10 + t, static_cast<uintptr_t>(i), 0);
    });
  }
  std::vector<Seen> seen;
  while (seen.size() < static_cast<size_t>(kThreads * kEach)) {
    const std::vector<Seen> batch = ServeAt(SalTickCount());
    seen.insert(seen.end(), batch.begin(), batch.end());
  }
  for (std::thread& t : threads) t.join();
  std::vector<uintptr_t> next(kThreads, 0);
  for (const Seen& s : seen) {
    const int t = static_cast<int>(s.message - WM_USER - 10);
    ASSERT_GE(t, 0);
    ASSERT_LT(t, kThreads);
    EXPECT_EQ(s.wParam, next[t]++);
  }
}

TEST_F(SalHeadlessTest, ShutdownHappensOnce) {
  EXPECT_EQ(SalShutdownCount(), 0);
  SalShutdown();  // never started: nothing to shut down
  EXPECT_EQ(SalShutdownCount(), 0);
  Start();
  SalSetTimer(1, 8, 10, CountTick);
  SalShutdown();
  SalShutdown();
  EXPECT_EQ(SalShutdownCount(), 1);
  EXPECT_EQ(GetDisplayBackend(), nullptr);
  gTicks = 0;
  SalSleep(100);
  SalServeMessages();
  EXPECT_EQ(gTicks, 0);
  EXPECT_EQ(SalStartup(nullptr, "Test", 0, RecordExit), 0);
}

TEST_F(SalHeadlessTest, MetricsOfTheHeadlessScreen) {
  EXPECT_EQ(SalSystemMetric(SM_CXFULLSCREEN), 1920);
  EXPECT_EQ(SalSystemMetric(SM_CYFULLSCREEN), 1080 - 23);
  EXPECT_EQ(SalSystemMetric(SM_CXSCREEN), 1920);
  EXPECT_EQ(SalSystemMetric(SM_CYSCREEN), 1080);
  EXPECT_EQ(SalSystemMetric(SM_CXFRAME), 4);
  SalSetHeadlessScreen(800, 600);
  EXPECT_EQ(SalSystemMetric(SM_CXFULLSCREEN), 800);
  EXPECT_EQ(SalSystemMetric(SM_CYFULLSCREEN), 600 - 23);
}

TEST_F(SalHeadlessTest, MessageBoxesGoToStandardError) {
  Start();
  testing::internal::CaptureStderr();
  EXPECT_EQ(SalMessageBox("Fatal Error", "No palette", MB_OK | MB_ICONERROR), IDOK);
  EXPECT_EQ(SalMessageBox("Question", "Leave?", MB_YESNO), IDYES);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Fatal Error: No palette"), std::string::npos);
  EXPECT_NE(err.find("Question: Leave?"), std::string::npos);
}

TEST_F(SalHeadlessTest, CommandLineAndEnvironmentChooseTheBackEnd) {
  const char* args[] = {"hexmarch", "--input", "in.txt", "--frames", "out", "extra"};
  SalConfig config = SalConfigFromCommandLine(6, const_cast<char**>(args));
  EXPECT_EQ(config.inputScript, "in.txt");
  EXPECT_EQ(config.framesDir, "out");
  const char* headless[] = {"hexmarch", "--headless"};
  EXPECT_TRUE(SalConfigFromCommandLine(2, const_cast<char**>(headless)).headless);
  setenv("HEXMARCH_HEADLESS", "1", 1);
  EXPECT_TRUE(SalConfigFromCommandLine(1, const_cast<char**>(args)).headless);
  EXPECT_TRUE(SalIsHeadless());
  unsetenv("HEXMARCH_HEADLESS");
}

// Reads a PNG back as RGB rows.
bool ReadPng(const std::string& path, int* width, int* height, std::vector<uint8_t>* rgb) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_read_info(png, info);
  png_set_palette_to_rgb(png);
  png_set_strip_alpha(png);
  png_read_update_info(png, info);
  *width = static_cast<int>(png_get_image_width(png, info));
  *height = static_cast<int>(png_get_image_height(png, info));
  EXPECT_EQ(png_get_rowbytes(png, info), static_cast<size_t>(*width) * 3);
  rgb->assign(static_cast<size_t>(*width) * *height * 3, 0);
  for (int y = 0; y < *height; ++y) png_read_row(png, rgb->data() + static_cast<size_t>(y) * *width * 3, nullptr);
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  return true;
}

TEST_F(SalHeadlessTest, PresentedFramesAreWrittenThroughThePaletteWhenTheyChange) {
  const std::filesystem::path frames = dir_.path() / "frames";
  Start("", frames.string());
  DisplayBackend* display = GetDisplayBackend();
  ASSERT_NE(display, nullptr);
  constexpr int kWidth = 40, kHeight = 30;
  display->SetMode(kWidth, kHeight, true);
  std::vector<uint8_t> pixels(kWidth * kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) pixels[y * kWidth + x] = static_cast<uint8_t>(x + y * 7);
  uint8_t palette[768];
  for (int i = 0; i < 256; ++i) {
    palette[i * 3] = static_cast<uint8_t>(i);
    palette[i * 3 + 1] = static_cast<uint8_t>(255 - i);
    palette[i * 3 + 2] = static_cast<uint8_t>(i * 3);
  }
  display->Present(pixels.data(), kWidth, kHeight, palette);
  palette[7 * 3] = 1;  // a palette change presents the same pixels again
  palette[7 * 3 + 1] = 2;
  palette[7 * 3 + 2] = 3;
  display->Present(pixels.data(), kWidth, kHeight, palette);
  display->Present(pixels.data(), kWidth, kHeight, palette);  // nothing new: not written again
  // Frames are compressed in the background; every one is on disk once the
  // layer is down.
  SalShutdown();

  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  ASSERT_TRUE(ReadPng((frames / "frame00000.png").string(), &width, &height, &rgb));
  EXPECT_EQ(width, kWidth);
  EXPECT_EQ(height, kHeight);
  const int points[][2] = {{0, 0}, {39, 0}, {0, 29}, {39, 29}, {7, 0}, {12, 5}};
  for (const auto& [x, y] : points) {
    const uint8_t index = pixels[y * kWidth + x];
    const uint8_t* got = &rgb[(y * kWidth + x) * 3];
    EXPECT_EQ(got[0], index) << x << "," << y;
    EXPECT_EQ(got[1], 255 - index) << x << "," << y;
    EXPECT_EQ(got[2], static_cast<uint8_t>(index * 3)) << x << "," << y;
  }
  ASSERT_TRUE(ReadPng((frames / "frame00001.png").string(), &width, &height, &rgb));
  const uint8_t* changed = &rgb[7 * 3];  // pixel (7, 0) has index 7
  EXPECT_EQ(changed[0], 1);
  EXPECT_EQ(changed[1], 2);
  EXPECT_EQ(changed[2], 3);
  EXPECT_FALSE(std::filesystem::exists(frames / "frame00002.png"));
}

}  // namespace
