// The game program's shell: entry, start-up order, the main window and its
// window procedure, timers, cursors, the fatal-error box and shut-down.
#pragma once
#include <cstdint>
#include <string>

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

// The steps the game's shell and the map editor's take alike.
// The hooks installed, the media layer marked started, the screen metrics
// and the game folder (the working folder) read; a change of files that a
// program stopped in the game folder's campaign, scenario or saved games
// folder undone or finished, and what was found of it kept for the title
// menu (StoppedChangesFound).
void StartShell();
// A file of the interface pictures folder below the game folder.
std::string ShellInterfaceFile(const char* name);
// The screen size from gScreenWidth, then the panes laid out (layout 0 the
// game's, 1 the editor's) and created.
void SizeShellScreen(int layout);
// The main window of its class; false, with the system layer shut down,
// when it could not be made.
bool CreateShellWindow(void* instance, const char* title, uint32_t style, SalWindowProc proc);
// The video options of the settings applied before the first screen.
void ApplyShellVideoOptions();
// The mouse position a mouse message carries, into gMouseX and gMouseY.
void StoreMousePosition(intptr_t lParam);
// A sound channel's message handed to its channel; others are left alone.
void ServeSoundChannelMessage(uint32_t message);

// The auxiliary input source: there is none; the stubs say so.
int AuxInputOpen(int a, int b, int c, int d, int e);
int AuxInputPoll(int handle, void* out);
void AuxInputClose(int handle);
