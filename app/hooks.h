// The one place where the higher floors install the hooks the lower floors
// call upward through. The shell calls it first thing at start-up; so does
// every test program, so that the rules under test run as in the game.
#pragma once

void InstallGameHooks();
