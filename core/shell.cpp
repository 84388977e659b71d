/*
 * The entry ignores all of its arguments and returns 0 at once.
 */
#include "core/shell.h"

int GameWinMain(void*, void*, const char*, int) { return 0; }
