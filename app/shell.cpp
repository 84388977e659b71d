#include "app/shell.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "app/hooks.h"
#include "formats/file_transaction.h"
#include "ui/colour_cycle.h"
#include "ui/intro.h"
#include "ui/panes.h"
#include "runtime/resource_cache.h"
#include "runtime/resources.h"
#include "runtime/settings.h"
#include "ui/sound.h"
#include "ui/toolkit.h"
#include "flow/kept_on_close.h"
#include "flow/game_flow.h"
#include "platform/screen_sizes.h"
#include "flow/game_resources.h"

namespace {

constexpr const char* kTitle = "The Voskworks's Hexmarch";
constexpr uint32_t kFirstSoundMessage = 1034;
constexpr int kSoundChannels = 21;

// Set once the orderly shut-down has run, so that a window close arriving
// while it runs (or after it) does not start it again.
bool gShutdownDone = false;

}  // namespace

void StartShell() {
  InstallGameHooks();
  // The media layer has nothing to start here; sound and the intro run
  // whenever their back end is available.
  gComStarted = 1;

  gFullScreenAreaWidth = SalSystemMetric(SM_CXFULLSCREEN);
  gFullScreenAreaHeight = SalSystemMetric(SM_CYFULLSCREEN);
  gFrameWidth = SalSystemMetric(SM_CXFRAME);

  if (!getcwd(gGameFolder, sizeof gGameFolder)) gGameFolder[0] = '\0';
  // Before any screen reads a slot or a campaign.
  if (gGameFolder[0])
    SetStoppedChangesFound(RecoverGameFolderChanges(gGameFolder));
  else
    SetStoppedChangesFound("");
}

std::string ShellInterfaceFile(const char* name) {
  return std::string(gGameFolder) + "\\game data\\pictures\\interface\\" + name;
}

void SizeShellScreen(int layout) {
  int extraWidth = 0, extraHeight = 0;
  int width = gScreenWidth, height = 0;
  setScreenSizes(&width, &height, &extraWidth, &extraHeight);
  gScreenWidth = width;
  gScreenHeight = height;
  gExtraWidth = extraWidth;
  gExtraHeight = extraHeight;
  gRequestedWidth = width;
  gRequestedHeight = height;

  LayoutScreenPanes(layout);
  CreateScreenPanes();
}

bool CreateShellWindow(void* instance, const char* title, uint32_t style, SalWindowProc proc) {
  SalWindowClass windowClass{};
  windowClass.size = 48;
  windowClass.style = style;
  windowClass.proc = proc;
  windowClass.instance = instance;
  windowClass.iconFile = ShellInterfaceFile("small.ico");
  windowClass.cursor = 0;
  windowClass.background = 0;
  windowClass.className = title;
  windowClass.title = title;
  gMainWindow = SalCreateMainWindow(&windowClass);
  if (!gMainWindow) {
    ShutdownSystemLayer();
    return false;
  }
  return true;
}

void ApplyShellVideoOptions() {
  SalSetOption(3, 0);
  SetVideoMode(gFullScreen);
  SalSetOption(7, gUseDxInWindows ? 1 : 0);
  SalApplyOptions();
}

void StoreMousePosition(intptr_t lParam) {
  gMouseX = static_cast<int>(static_cast<uint32_t>(lParam) & 0xFFFF);
  gMouseY = static_cast<int>((static_cast<uint32_t>(lParam) >> 16) & 0xFFFF);
}

void ServeSoundChannelMessage(uint32_t message) {
  if (message >= kFirstSoundMessage && message < kFirstSoundMessage + kSoundChannels)
    SoundChannelEvent(static_cast<int>(message - kFirstSoundMessage));
}

int GameWinMain(void* instance, void*, const char*, int showFlag) {
  StartShell();
  // Also where it outlasts the title menu, which says it until the player
  // turns to something.
  if (!StoppedChangesFound().empty()) std::fprintf(stderr, "%s\n", StoppedChangesFound().c_str());

  ReadIniSettings();

  if (gUseSystemCross) {
    gCursorGunsight = SalSystemCrossCursor();
  } else {
    gCursorGunsight = SalLoadCursorFile(ShellInterfaceFile("Gunsight.cur").c_str());
  }
  gCursorArrow = SalLoadCursorFile(ShellInterfaceFile("arrow.cur").c_str());
  gCursorHourglass = SalLoadCursorFile(ShellInterfaceFile("hourglass.cur").c_str());

  SizeShellScreen(0);

  // The layer has printed why it could not start (a bad input script, a
  // frames folder it cannot make); the exit code says so too.
  if (!SalStartup(instance, kTitle, 0, SystemExitCallback)) return 1;

  if (!CreateShellWindow(instance, kTitle, CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS, GameWindowProc)) return 1;

  if (gShowIntro) PlayCutscene(instance, "game data\\pictures\\interface\\splash.jpg");

  SalSetWindowProc(GameWindowProc);
  ClearSoundChannels();

  RunGame(showFlag);
  ShutdownApp();
  return 0;
}

void RunGame(int) {
  ApplyShellVideoOptions();
  InitGameData();
  SalServeMessages();
  StartIdleTimer();
  try {
    MainMenu();
  } catch (...) {
    // The title menu is the one catch-all: whatever escaped it, the timers
    // are stopped and every clean-up step below still runs.
  }
  StopTimers();
  GameCleanup();
}

intptr_t GameWindowProc(int window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  switch (message) {
    case WM_MOUSEMOVE:
      StoreMousePosition(lParam);
      break;
    // The window asks for double clicks; a fast second click arrives as a
    // double-click message and counts as a press like the first.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      StoreMousePosition(lParam);
      OnMouseButton(1, 0, 0);
      break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
      StoreMousePosition(lParam);
      OnMouseButton(0, 1, 0);
      break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
      StoreMousePosition(lParam);
      OnMouseButton(0, 0, 1);
      break;
    case WM_KEYDOWN:
      switch (wParam) {
        case VK_RIGHT: ++gScrollKeys[0]; break;
        case VK_LEFT: ++gScrollKeys[1]; break;
        case VK_UP: ++gScrollKeys[2]; break;
        case VK_DOWN: ++gScrollKeys[3]; break;
        default: break;
      }
      gPendingKey = static_cast<int16_t>(wParam & 0xFF);
      return 0;
    case WM_CHAR:
      gPendingKey = static_cast<int16_t>(wParam & 0xFF);
      return 0;
    default:
      ServeSoundChannelMessage(message);
      break;
  }
  return SalDefaultWindowProc(window, message, wParam, lParam);
}

void ShutdownApp() {
  gShutdownDone = true;
  ReleaseSoundChannels();
  gComStarted = 0;
  ShutdownSystemLayer();
}

void ShutdownSystemLayer() {
  if (gSystemLayerDown) return;
  gSystemLayerDown = 1;
  SalShutdown();
}

void SystemExitCallback(int code) {
  // The layer ends the program when the window is closed. The work in hand
  // is kept first: a battle in progress goes to the auto-save slot, from
  // which the player takes it up again; an editor keeps what it holds.
  if (!gShutdownDone) KeepWorkOnClose();
  // Run the same orderly shut-down as a return from the title menu would,
  // so tables and files are not left half-closed; the layer goes down once
  // either way.
  if (!gShutdownDone) {
    StopTimers();
    GameCleanup();
    ShutdownApp();
  }
  ShutdownSystemLayer();
  std::fflush(nullptr);
  std::exit(code);
}

void GameCleanup() {
  SetTitleBarPane(gLayoutRect[4][0], gLayoutRect[4][1], gLayoutRect[4][2], gLayoutRect[4][3]);
  StopPaletteTimer();
  ShutdownResources();
  AdhShutdown();
  ReleaseScreenPanes();
}

void StartIdleTimer() { gIdleTimer = SalSetTimer(gMainWindow, 8, 1000, IdleTimerProc); }

void StopTimers() {
  if (gIdleTimer) SalKillTimer(gMainWindow, 8);
  gIdleTimer = 0;
}

void IdleTimerProc(int, uint32_t, uintptr_t, uint32_t) {
  // nothing to do: the timer only keeps the message queue alive
}


int AuxInputOpen(int, int, int, int, int) { return 0; }
int AuxInputPoll(int, void*) { return 0; }
void AuxInputClose(int) {
  // no source was ever opened
}
