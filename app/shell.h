// The game program's shell: entry, start-up order, the main window and its
// window procedure, timers, cursors, the fatal-error box and shut-down.
#pragma once
#include <cstdint>

#include "platform/sal.h"

extern char gGameFolder[260];  // current folder at entry; every data path is built on it
extern uint8_t gComStarted;    // media start-up succeeded; sound and intro need it
extern int gFullScreenAreaWidth, gFullScreenAreaHeight;
extern int gFrameWidth;
extern int gRequestedWidth, gRequestedHeight;
extern int gMainWindow;
extern SalCursor gCursorArrow, gCursorGunsight, gCursorHourglass;
extern uintptr_t gIdleTimer;
extern int gSystemLayerDown;

// 0 after an orderly end; 1 when the system layer or the main window could
// not be started.
int GameWinMain(void* instance, void* previousInstance, const char* commandLine, int showFlag);
void RunGame(int showFlag);
intptr_t GameWindowProc(int window, uint32_t message, uintptr_t wParam, intptr_t lParam);
void ShutdownApp();
void ShutdownSystemLayer();
void SystemExitCallback(int code);
void GameCleanup();
void StartIdleTimer();
void StopTimers();
void IdleTimerProc(int window, uint32_t message, uintptr_t id, uint32_t time);
void ShowErrorBox(const char* caption, const char* text);
void SetMouseCursor(int kind);
void ApplySystemOptions();

// The auxiliary input source: there is none; the stubs say so.
int AuxInputOpen(int a, int b, int c, int d, int e);
int AuxInputPoll(int handle, void* out);
void AuxInputClose(int handle);
