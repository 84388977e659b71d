// The game program's shell: entry, start-up order, the main window and its
// window procedure, timers, cursors, the fatal-error box and shut-down.
#pragma once
#include <cstdint>

#include "platform/sal.h"

int GameWinMain(void* instance, void* previousInstance, const char* commandLine, int showFlag);
