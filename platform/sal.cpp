// The common part of the system layer: configuration, the choice of back
// end, the message queue, timers, the clock, cursors and shut-down. The
// back ends (sal_sdl.cpp, sal_headless.cpp) only show frames and turn their
// input into the SalInput calls at the end of this file.
#include "platform/sal.h"
#include "platform/vfx.h"

#include <atomic>
#include <csignal>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/cursor_file.h"
#include "platform/sal_backend.h"

namespace {

struct Message {
  uint32_t message;
  uintptr_t wParam;
  intptr_t lParam;
};

struct Timer {
  int window;
  uintptr_t id;
  uint32_t interval;
  uint32_t due;
  SalTimerProc proc;
};

struct CursorSlot {
  void* native;
};

enum : uintptr_t { MK_LBUTTON = 0x0001, MK_RBUTTON = 0x0002, MK_MBUTTON = 0x0010 };
constexpr int kFrameWidth = 4;
constexpr int kOptionCount = 16;
// Windows never lets a timer run faster than this.
constexpr uint32_t kMinimumTimerInterval = 10;
constexpr uintptr_t kFirstFreeTimerId = 0x7F00;

SalConfig gConfig;
std::unique_ptr<SalBackend> gBackend;
bool gStarted = false;
bool gDown = false;
int gShutdownCount = 0;
SalExitCallback gExitCallback = nullptr;
SalWindowProc gWindowProc = nullptr;
SalWindowProc gClassProc = nullptr;
int gWindow = 0;
int gOptions[kOptionCount] = {};

std::mutex gQueueMutex;
std::deque<Message> gQueue;
std::vector<Timer> gTimers;

std::mutex gClockMutex;
bool gClockStarted = false;
std::chrono::steady_clock::time_point gClockOrigin;
std::atomic<uint32_t> gVirtualNow{0};
std::atomic<uint32_t> gClockOffset{0};

std::vector<CursorSlot> gCursors;
SalCursor gCrossCursor = 0;
SalCursor gCurrentCursor = 0;
uintptr_t gButtons = 0;

int gHeadlessWidth = 1920;
int gHeadlessHeight = 1080;

bool EnvironmentSet(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

bool EnvironmentAsksHeadless() {
  const char* value = std::getenv("HEXMARCH_HEADLESS");
  return value && std::strcmp(value, "1") == 0;
}

bool WantHeadless() {
  if (gConfig.headless || EnvironmentAsksHeadless()) return true;
  // An explicit SDL video driver is the user's choice even without X or Wayland.
  return !EnvironmentSet("DISPLAY") && !EnvironmentSet("WAYLAND_DISPLAY") && !EnvironmentSet("SDL_VIDEODRIVER");
}

// The back end is made on first need: the game reads metrics and loads
// cursors before it starts the layer.
SalBackend* EnsureBackend() {
  if (gBackend) return gBackend.get();
  if (gDown) return nullptr;
  if (!WantHeadless()) {
    gBackend = MakeSdlBackend();
    if (!gBackend) std::fprintf(stderr, "No display can be opened: running headless.\n");
  }
  if (!gBackend) gBackend = MakeHeadlessBackend();
  return gBackend.get();
}

void StartClock() {
  std::lock_guard<std::mutex> lock(gClockMutex);
  if (gClockStarted) return;
  gClockStarted = true;
  gClockOrigin = std::chrono::steady_clock::now();
}

void Post(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  std::lock_guard<std::mutex> lock(gQueueMutex);
  gQueue.push_back(Message{message, wParam, lParam});
}

intptr_t Dispatch(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  SalWindowProc proc = gWindowProc ? gWindowProc : gClassProc ? gClassProc : SalDefaultWindowProc;
  return proc(gWindow, message, wParam, lParam);
}

Timer* FindTimer(int window, uintptr_t id) {
  for (Timer& t : gTimers) {
    if (t.window == window && t.id == id) return &t;
  }
  return nullptr;
}

void FireTimers(uint32_t now) {
  // A callback may set or kill timers: pick the due ones first, then check
  // each is still there before it fires.
  std::vector<std::pair<int, uintptr_t>> due;
  for (const Timer& t : gTimers) {
    if (static_cast<int32_t>(now - t.due) >= 0) due.emplace_back(t.window, t.id);
  }
  for (const auto& [window, id] : due) {
    Timer* t = FindTimer(window, id);
    if (!t) continue;
    t->due = now + t->interval;
    const SalTimerProc proc = t->proc;
    if (proc) {
      proc(window, WM_TIMER, id, now);
    } else {
      Dispatch(WM_TIMER, id, 0);
    }
  }
}

void ReleaseCursors() {
  for (CursorSlot& slot : gCursors) {
    if (slot.native && gBackend) gBackend->FreeCursor(slot.native);
  }
  gCursors.clear();
  gCrossCursor = 0;
  gCurrentCursor = 0;
}

void TearDownBackend() {
  ReleaseCursors();
  if (gBackend) {
    if (GetDisplayBackend() == gBackend->Display()) SetDisplayBackend(nullptr);
    gBackend->Shutdown();
    gBackend.reset();
  }
  {
    std::lock_guard<std::mutex> lock(gQueueMutex);
    gQueue.clear();
  }
  gTimers.clear();
  gStarted = false;
  gWindow = 0;
}

// The layer ends the program: the game's callback shuts down in order and
// exits; without one the layer does it itself.
void EndProgram(int code) {
  if (gExitCallback) {
    gExitCallback(code);
    return;
  }
  SalShutdown();
  std::exit(code);
}

// SIGTERM and SIGINT close the window: the handler only notes the signal,
// and the next message pump delivers WM_CLOSE, so the program ends on the
// same path as a click on the close button. A second signal before that
// pump ends the program at once (the handler gives way to the default).
volatile std::sig_atomic_t gCloseSignal = 0;

void NoteCloseSignal(int signal) {
  gCloseSignal = 1;
  std::signal(signal, SIG_DFL);
}

void CloseOnSignals(bool on) {
  for (int signal : {SIGTERM, SIGINT}) std::signal(signal, on ? NoteCloseSignal : SIG_DFL);
}

SalCursor AddCursor(void* native) {
  gCursors.push_back(CursorSlot{native});
  return static_cast<SalCursor>(gCursors.size());
}

}  // namespace

void SalConfigure(const SalConfig& config) { gConfig = config; }

SalConfig SalConfigFromCommandLine(int argc, char** argv) {
  SalConfig config = gConfig;
  if (EnvironmentAsksHeadless()) config.headless = true;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (std::strcmp(arg, "--headless") == 0) {
      config.headless = true;
    } else if (std::strcmp(arg, "--input") == 0 && i + 1 < argc) {
      config.inputScript = argv[++i];
    } else if (std::strcmp(arg, "--frames") == 0 && i + 1 < argc) {
      config.framesDir = argv[++i];
    }
  }
  return config;
}

const SalConfig& SalCurrentConfig() { return gConfig; }

bool SalIsHeadless() { return gBackend ? gBackend->IsHeadless() : WantHeadless(); }

void SalSetHeadlessScreen(int width, int height) {
  gHeadlessWidth = width;
  gHeadlessHeight = height;
}

void SalHeadlessScreenSize(int* width, int* height) {
  *width = gHeadlessWidth;
  *height = gHeadlessHeight;
}

int SalStartup(void*, const char*, int, SalExitCallback onExit) {
  if (gStarted) return 1;
  if (gDown) return 0;
  SalBackend* backend = EnsureBackend();
  if (!backend || !backend->Start()) {
    TearDownBackend();
    return 0;
  }
  StartClock();
  gExitCallback = onExit;
  gStarted = true;
  CloseOnSignals(true);
  SetDisplayBackend(backend->Display());
  return 1;
}

int SalCreateMainWindow(const SalWindowClass* windowClass) {
  if (!windowClass || !gStarted || !gBackend) return 0;
  if (gWindow) return gWindow;
  if (!gBackend->CreateMainWindow(*windowClass)) return 0;
  gClassProc = windowClass->proc;
  gWindow = 1;
  return gWindow;
}

void SalSetWindowProc(SalWindowProc proc) { gWindowProc = proc; }

void SalServeMessages() {
  if (gDown) return;
  const uint32_t now = SalTickCount();
  if (gStarted && gBackend) gBackend->PollInput();
  if (gCloseSignal) {
    gCloseSignal = 0;
    CloseOnSignals(true);
    Post(WM_CLOSE, kCloseBySignal, 0);
  }
  std::deque<Message> batch;
  {
    std::lock_guard<std::mutex> lock(gQueueMutex);
    batch.swap(gQueue);
  }
  for (const Message& m : batch) {
    Dispatch(m.message, m.wParam, m.lParam);
    if (gDown) return;
  }
  FireTimers(now);
  VfxFlushPalette();
  // A loop that pumps until some time has passed must end on the virtual
  // clock too, so every pass moves it on by a millisecond.
  if (gConfig.virtualClock) ++gVirtualNow;
}

void SalDrainSystemEvents() {
  if (gDown || !gStarted || !gBackend) return;
  gBackend->PollInput();
}

void SalSetOption(int option, int value) {
  if (option >= 0 && option < kOptionCount) gOptions[option] = value;
}

// The options the game sets (3 and 7) choose between presentation paths of
// the layer it was written for; this layer has one path, so they are kept
// and change nothing.
void SalApplyOptions() {}

void SalShutdown() {
  if (!gStarted) return;
  CloseOnSignals(false);
  TearDownBackend();
  gDown = true;
  ++gShutdownCount;
}

intptr_t SalDefaultWindowProc(int, uint32_t message, uintptr_t, intptr_t) {
  if (message == WM_CLOSE) EndProgram(0);
  return 0;
}

void SalPostMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) { Post(message, wParam, lParam); }

uintptr_t SalSetTimer(int window, uintptr_t id, uint32_t milliseconds, SalTimerProc proc) {
  if (gDown) return 0;
  if (id == 0) {
    id = kFirstFreeTimerId;
    while (FindTimer(window, id)) ++id;
  }
  const uint32_t interval = milliseconds < kMinimumTimerInterval ? kMinimumTimerInterval : milliseconds;
  const uint32_t due = SalTickCount() + interval;
  if (Timer* t = FindTimer(window, id)) {
    *t = Timer{window, id, interval, due, proc};
    return id;
  }
  gTimers.push_back(Timer{window, id, interval, due, proc});
  return id;
}

bool SalKillTimer(int window, uintptr_t id) {
  for (size_t i = 0; i < gTimers.size(); ++i) {
    if (gTimers[i].window == window && gTimers[i].id == id) {
      gTimers.erase(gTimers.begin() + static_cast<std::ptrdiff_t>(i));
      return true;
    }
  }
  return false;
}

uint32_t SalTickCount() {
  if (gConfig.virtualClock) return gVirtualNow.load();
  StartClock();
  const auto elapsed = std::chrono::steady_clock::now() - gClockOrigin;
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()) +
         gClockOffset.load();
}

void SalSleep(uint32_t milliseconds) {
  if (gConfig.virtualClock) {
    gVirtualNow += milliseconds;
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void SalAdvanceVirtualClock(uint32_t milliseconds) {
  if (gConfig.virtualClock) {
    gVirtualNow += milliseconds;
  } else {
    gClockOffset += milliseconds;
  }
}

void SalSkipToNextInput() {
  if (!gConfig.virtualClock || gDown || !gStarted || !gBackend) return;
  uint32_t next = 0;
  if (!gBackend->NextScriptedEvent(&next)) return;
  const uint32_t now = gVirtualNow.load();
  if (static_cast<int32_t>(next - now) <= 0) return;
  gVirtualNow = next;
  // What was due while nobody typed happens before the event arrives, as it
  // would have on the real clock (a timer fires once, however late).
  FireTimers(next);
}

bool SalInputExhausted() {
  if (gDown || !gStarted || !gBackend || !gBackend->PlaysScript()) return false;
  uint32_t next = 0;
  if (gBackend->NextScriptedEvent(&next)) return false;
  std::lock_guard<std::mutex> lock(gQueueMutex);
  for (const Message& m : gQueue) {
    if (m.message != WM_TIMER) return false;
  }
  return true;
}

void SalExit(int code) {
  EndProgram(code);
  // A callback that returned has not ended the program; the layer does.
  std::exit(code);
}

bool SalKeyHeld(int virtualKey) { return EnsureBackend()->KeyHeld(virtualKey); }

int SalSystemMetric(int index) {
  SalBackend* backend = EnsureBackend();
  int width = 0, height = 0;
  switch (index) {
    case SM_CXSCREEN:
    case SM_CYSCREEN:
      if (backend) {
        backend->ScreenSize(&width, &height);
      } else {
        SalHeadlessScreenSize(&width, &height);
      }
      return index == SM_CXSCREEN ? width : height;
    case SM_CXFULLSCREEN:
    case SM_CYFULLSCREEN:
      if (backend) {
        backend->FullScreenArea(&width, &height);
      } else {
        SalHeadlessScreenSize(&width, &height);
      }
      return index == SM_CXFULLSCREEN ? width : height;
    case SM_CXFRAME:
      return kFrameWidth;
    default:
      return 0;
  }
}

int SalMessageBox(const char* caption, const char* text, unsigned flags) {
  if (SalBackend* backend = EnsureBackend()) return backend->MessageBox(caption, text, flags);
  std::fprintf(stderr, "%s: %s\n", caption ? caption : "", text ? text : "");
  return SalUnattendedAnswer(flags);
}

int SalUnattendedAnswer(unsigned flags) { return (flags & 0xF) == MB_YESNO ? IDYES : IDOK; }

SalCursor SalLoadCursorFile(const char* path) {
  IconImage image;
  if (!LoadIconImage(path, 32, &image)) return 0;
  SalBackend* backend = EnsureBackend();
  if (!backend) return 0;
  return AddCursor(backend->MakeCursor(&image));
}

SalCursor SalSystemCrossCursor() {
  if (gCrossCursor) return gCrossCursor;
  SalBackend* backend = EnsureBackend();
  if (!backend) return 0;
  gCrossCursor = AddCursor(backend->MakeCursor(nullptr));
  return gCrossCursor;
}

SalCursor SalSetCursor(SalCursor cursor) {
  const SalCursor previous = gCurrentCursor;
  if (cursor < 0 || cursor > static_cast<SalCursor>(gCursors.size())) return previous;
  gCurrentCursor = cursor;
  if (gBackend) {
    if (cursor == 0) {
      gBackend->ShowCursor(false, nullptr);
    } else {
      gBackend->ShowCursor(true, gCursors[static_cast<size_t>(cursor - 1)].native);
    }
  }
  return previous;
}

int SalShutdownCount() { return gShutdownCount; }

void SalResetForTests() {
  CloseOnSignals(false);
  gCloseSignal = 0;
  TearDownBackend();
  gConfig = SalConfig();
  gDown = false;
  gShutdownCount = 0;
  gExitCallback = nullptr;
  gWindowProc = nullptr;
  gClassProc = nullptr;
  for (int& option : gOptions) option = 0;
  {
    std::lock_guard<std::mutex> lock(gClockMutex);
    gClockStarted = false;
  }
  gVirtualNow = 0;
  gClockOffset = 0;
  gButtons = 0;
  gHeadlessWidth = 1920;
  gHeadlessHeight = 1080;
}

// Input from the back ends.

namespace {
intptr_t PackPoint(int x, int y) {
  return static_cast<intptr_t>((static_cast<uint32_t>(x) & 0xFFFF) | (static_cast<uint32_t>(y) & 0xFFFF) << 16);
}
}  // namespace

void SalInputMouseMove(int x, int y) { Post(WM_MOUSEMOVE, gButtons, PackPoint(x, y)); }

void SalInputMouseButton(int button, bool down, int x, int y) {
  static const uint32_t kDown[3] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
  static const uint32_t kUp[3] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
  static const uintptr_t kFlag[3] = {MK_LBUTTON, MK_RBUTTON, MK_MBUTTON};
  if (button < 0 || button > 2) return;
  if (down) {
    gButtons |= kFlag[button];
  } else {
    gButtons &= ~kFlag[button];
  }
  Post(down ? kDown[button] : kUp[button], gButtons, PackPoint(x, y));
}

void SalInputKeyDown(int virtualKey) { Post(WM_KEYDOWN, static_cast<uintptr_t>(virtualKey), 1); }

void SalInputChar(int character) { Post(WM_CHAR, static_cast<uintptr_t>(character & 0xFF), 1); }

void SalInputClose() { Post(WM_CLOSE, 0, 0); }

int VirtualKeyForCharacter(int c) {
  if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ') return c;
  switch (c) {
    case ';': return 0xBA;
    case '=': return 0xBB;
    case ',': return 0xBC;
    case '-': return 0xBD;
    case '.': return 0xBE;
    case '/': return 0xBF;
    case '`': return 0xC0;
    case '[': return 0xDB;
    case '\\': return 0xDC;
    case ']': return 0xDD;
    case '\'': return 0xDE;
    default: return 0;
  }
}
