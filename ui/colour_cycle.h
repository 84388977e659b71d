// Rotating ranges of palette entries once a second (water, fire). Cycling
// is switched on by each map redraw and off wherever the plain palette is
// needed; the rotation itself runs from timer 1 on the main window.
#pragma once
#include <cstdint>

struct ColourCycle {
  int16_t first;
  int16_t last;
  int16_t length;
  int16_t phase;
};
static_assert(sizeof(ColourCycle) == 8, "four i16 per cycle");

constexpr int kColourCycleCount = 9;
extern ColourCycle gColourCycles[kColourCycleCount];
extern uint8_t gColourCycling;

void LoadColourCycles();
bool StartPaletteTimer();
void StopPaletteTimer();
bool EnableColourCycling();
bool DisableColourCycling();
void PaletteTimerProc(int window, uint32_t message, uintptr_t id, uint32_t time);
void ColourCycleTick();
