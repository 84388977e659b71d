// The intro picture: a picture shown full screen in a window of its own
// ("Cutscene Player") for at most 9999 ms, or until Enter, Escape or Space.
#pragma once
#include <cstdint>

extern int gCutscenePlaying;

// True when the picture was shown and the player released again; false
// (and nothing shown) without media start-up or when the file cannot be
// shown. Runs before the main window has its game procedure: it pumps the
// main window's messages through CutsceneWindowProc and leaves no
// procedure set when it returns.
bool PlayCutscene(void* instance, const char* path);
void SkipCutscene();
intptr_t CutsceneWindowProc(int window, uint32_t message, uintptr_t wParam, intptr_t lParam);
