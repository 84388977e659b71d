// The waits: they pump messages so the window stays alive, and collapse to
// nothing while the display is off.
#pragma once
#include <cstdint>

// Waits the milliseconds; recorded for the replay while draws are recorded.
void Delay(uint32_t milliseconds);
// Waits until a key or button or the milliseconds have passed.
void DelayOrInput(uint32_t milliseconds);
// Waits for a key or a click; headless, a wait the input script can no
// longer answer ends the program (WaitingForInput), naming the caller.
void WaitForInput(const char* screen = __builtin_FUNCTION());
// Waits for a key and takes it, A..Z lowered: the answer to a question or
// the key a notice asks for. Clicks meanwhile are forgotten; every question
// the game asks with its keys waits here.
int WaitForKeyLowered(const char* screen = __builtin_FUNCTION());
