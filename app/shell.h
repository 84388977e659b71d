// The game program's shell: entry, start-up order, the main window and its
// window procedure, timers, cursors, the fatal-error box and shut-down.
#pragma once
#include <cstdint>

#include "platform/sal.h"
#include "runtime/shell_state.h"
#include "ui/shell_services.h"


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

// The auxiliary input source: there is none; the stubs say so.
int AuxInputOpen(int a, int b, int c, int d, int e);
int AuxInputPoll(int handle, void* out);
void AuxInputClose(int handle);
