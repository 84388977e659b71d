// The system layer: start-up, the main window, the message pump, timers,
// the clock, cursors, message boxes and system metrics. Two back ends: SDL2
// (a real window) and headless (no display; input from a script). The game
// core sees only this header.
#pragma once
#include <cstdint>
#include <string>

// Window messages, with the numbers the game's window procedure expects.
enum : uint32_t {
  WM_CLOSE = 0x0010,
  WM_KEYDOWN = 0x0100,
  WM_CHAR = 0x0102,
  WM_TIMER = 0x0113,
  WM_MOUSEMOVE = 0x0200,
  WM_LBUTTONDOWN = 0x0201,
  WM_LBUTTONUP = 0x0202,
  WM_LBUTTONDBLCLK = 0x0203,
  WM_RBUTTONDOWN = 0x0204,
  WM_RBUTTONUP = 0x0205,
  WM_RBUTTONDBLCLK = 0x0206,
  WM_MBUTTONDOWN = 0x0207,
  WM_MBUTTONUP = 0x0208,
  WM_MBUTTONDBLCLK = 0x0209,
  WM_USER = 0x0400,
};

// Virtual-key codes (letters and digits are their upper-case ASCII codes).
enum : int {
  VK_BACK = 8, VK_TAB = 9, VK_RETURN = 13, VK_SHIFT = 16, VK_CONTROL = 17, VK_ESCAPE = 27,
  VK_SPACE = 32, VK_PRIOR = 33, VK_NEXT = 34, VK_END = 35, VK_HOME = 36,
  VK_LEFT = 37, VK_UP = 38, VK_RIGHT = 39, VK_DOWN = 40, VK_DELETE = 46,
  VK_F1 = 112,
};

// Class styles and system metrics the game asks for.
enum : uint32_t { CS_VREDRAW = 0x0001, CS_HREDRAW = 0x0002, CS_DBLCLKS = 0x0008 };
enum : int { SM_CXSCREEN = 0, SM_CYSCREEN = 1, SM_CXFULLSCREEN = 16, SM_CYFULLSCREEN = 17, SM_CXFRAME = 32 };

// Message box flags and answers.
enum : unsigned { MB_OK = 0x0, MB_YESNO = 0x4, MB_ICONERROR = 0x10, MB_ICONWARNING = 0x30, MB_ICONINFORMATION = 0x40 };
enum : int { IDOK = 1, IDYES = 6, IDNO = 7 };

using SalWindowProc = intptr_t (*)(int window, uint32_t message, uintptr_t wParam, intptr_t lParam);
using SalTimerProc = void (*)(int window, uint32_t message, uintptr_t id, uint32_t time);
using SalExitCallback = void (*)(int code);
using SalCursor = intptr_t;  // 0 is none

struct SalWindowClass {
  uint32_t size;
  uint32_t style;
  SalWindowProc proc;
  int classExtra;
  int windowExtra;
  void* instance;
  std::string iconFile;  // icon loaded from this file, empty for none
  SalCursor cursor;
  int background;  // palette index painted before the first frame
  std::string menuName;
  std::string className;
  std::string title;
};

// How the layer runs; set before SalStartup (from the command line or by a
// test). Headless is also chosen when no display can be opened.
struct SalConfig {
  bool headless = false;
  std::string inputScript;  // headless: timed input events, see sal_script.h
  std::string framesDir;    // headless: each presented frame as a PNG here
  bool virtualClock = false;  // waits advance a virtual clock at once
};
void SalConfigure(const SalConfig& config);
// Reads --headless, --input FILE, --frames DIR and the HEXMARCH_HEADLESS
// environment variable; returns the resulting configuration.
SalConfig SalConfigFromCommandLine(int argc, char** argv);
const SalConfig& SalCurrentConfig();
bool SalIsHeadless();

// The seven operations the game's shell relies on.
int SalStartup(void* instance, const char* title, int flags, SalExitCallback onExit);
int SalCreateMainWindow(const SalWindowClass* windowClass);
void SalSetWindowProc(SalWindowProc proc);
void SalServeMessages();
// Takes the display's pending events into the message queue without handing
// them to the window procedure: a loop that must not run the game's
// handlers still keeps the window responsive. The next SalServeMessages
// delivers them.
void SalDrainSystemEvents();
void SalSetOption(int option, int value);
void SalApplyOptions();
void SalShutdown();

// What a window does with a message its procedure leaves alone. WM_CLOSE
// (the window's close button, "close" in a headless script, or SIGTERM or
// SIGINT once the layer has started) ends the program: the exit callback
// given to SalStartup is called with 0. Its wParam says which: 0 for the
// close button or a script, kCloseBySignal for a signal, which no one may
// be there to answer a question about.
inline constexpr uintptr_t kCloseBySignal = 1;
intptr_t SalDefaultWindowProc(int window, uint32_t message, uintptr_t wParam, intptr_t lParam);
// Queues a message for the main window; safe from any thread (the sound
// back end posts channel notifications from its audio thread). Delivered by
// the next SalServeMessages.
void SalPostMessage(uint32_t message, uintptr_t wParam, intptr_t lParam);

// Timers fire inside SalServeMessages, at most once a call, calling proc
// (or, without one, sending WM_TIMER with the id to the window procedure).
// Setting an id again restarts that timer; id 0 picks a free one; less
// than 10 ms runs at 10 ms as on Windows. Returns the id, 0 on failure.
uintptr_t SalSetTimer(int window, uintptr_t id, uint32_t milliseconds, SalTimerProc proc);
bool SalKillTimer(int window, uintptr_t id);

// Milliseconds since start-up; on the virtual clock SalSleep advances it at
// once without sleeping, and each SalServeMessages moves it on by 1 ms so
// that a loop pumping messages until some time has passed still ends.
uint32_t SalTickCount();
void SalSleep(uint32_t milliseconds);
void SalAdvanceVirtualClock(uint32_t milliseconds);

// For a screen that waits for the player. On the virtual clock the wait
// moves the clock on to the next scripted event, firing the timers due
// before it, so it takes no time and cannot spin.
void SalSkipToNextInput();
// Headless with an input script: true once every scripted event has been
// played and no message waits in the queue, so nothing will ever answer a
// screen that waits.
bool SalInputExhausted();
// Ends the program with this status, through the same orderly shut-down as
// the window's close button.
[[noreturn]] void SalExit(int code);

int SalSystemMetric(int index);
// Whether a key is down at this moment (Shift and Control; never headless).
bool SalKeyHeld(int virtualKey);
// Headless: holds a key down until released (tests of Shift-clicks).
void SalSetHeadlessKeyHeld(int virtualKey, bool held);
// The screen the headless layer reports (1920 by 1080 until set; tests).
void SalSetHeadlessScreen(int width, int height);
// Shows a modal box (standard error when headless); returns IDOK, IDYES...
// Headless, nobody can answer: the box gives its default button (IDOK, or
// IDYES for MB_YESNO).
int SalMessageBox(const char* caption, const char* text, unsigned flags);

SalCursor SalLoadCursorFile(const char* path);  // 0 when missing
SalCursor SalSystemCrossCursor();
SalCursor SalSetCursor(SalCursor cursor);  // returns the previous one

// How many times SalShutdown really shut the layer down (tests).
int SalShutdownCount();
// Back to the state before SalStartup (tests).
void SalResetForTests();
