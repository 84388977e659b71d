/*
 * Rotates ranges of palette entries for the nine cycles in gColourCycles, whose built-in values
 * LoadColourCycles may replace from cycle.dat. EnableColourCycling and DisableColourCycling switch
 * gColourCycling. The one-second timer from StartPaletteTimer calls ColourCycleTick while cycling
 * is on, which rotates every cycle and represents the screen.
 */
#include "ui/colour_cycle.h"

#include <algorithm>
#include <cstdio>

#include "runtime/resources.h"
#include "runtime/shell_state.h"
#include "formats/winpath.h"
#include "platform/display.h"
#include "platform/sal.h"
#include "platform/vfx.h"

ColourCycle gColourCycles[kColourCycleCount] = {
    {240, 243, 4, 0}, {244, 249, 6, 0}, {250, 255, 6, 0}, {112, 116, 5, 0}, {224, 228, 5, 0},
    {117, 119, 3, 0}, {229, 231, 3, 0}, {120, 127, 8, 0}, {232, 239, 8, 0},
};
uint8_t gColourCycling = 0;

namespace {

constexpr uintptr_t kPaletteTimer = 1;

int gCycleCountdown = 0;
uint8_t gTickRunning = 0;
bool gPaletteTimerRunning = false;

// Rotates one cycle by its phase. Entries outside the palette are skipped,
// so a cycle.dat with odd numbers cannot write past the 256 colours.
void RotateCycle(ColourCycle& cycle) {
  int first = std::max<int>(cycle.first, 0);
  int last = std::min<int>(cycle.last, 255);
  for (int i = first; i <= last; ++i) {
    // Colour i goes to entry e, wrapping back by the length; with {240, 243, 4, phase 1}, colour
    // 243 gives 244, past last, so it lands on 240.
    int e = i + cycle.phase;
    if (e > cycle.last) e -= cycle.length;
    if (e < 0 || e > 255) continue;
    VfxSetPaletteEntry(e, gPalette + 3 * i, 0);
  }
  // A phase read at or past the length would otherwise climb for ever.
  if (++cycle.phase >= cycle.length) cycle.phase = 0;
}

}  // namespace

void LoadColourCycles() {
  std::FILE* file = OpenResolved("game data\\cycle.dat", "r");
  if (!file) return;
  int values[4] = {0, 0, 0, 0};
  bool anyRead = false;
  for (ColourCycle& cycle : gColourCycles) {
    // Each cycle takes one line; a line with fewer than four numbers changes only the leading
    // values and keeps the rest from the line before.
    int read = std::fscanf(file, "%d %d %d %d\n", &values[0], &values[1], &values[2], &values[3]);
    if (read == 0) continue;
    // An empty file leaves the built-in table as it is.
    if (read == EOF && !anyRead) continue;
    if (read > 0) anyRead = true;
    // At the end of the file the last line read is repeated.
    cycle = {int16_t(values[0]), int16_t(values[1]), int16_t(values[2]), int16_t(values[3])};
  }
  std::fclose(file);
}

bool StartPaletteTimer() {
  if (!gPaletteTimerRunning)
    gPaletteTimerRunning = SalSetTimer(gMainWindow, kPaletteTimer, 1000, PaletteTimerProc) != 0;
  return gPaletteTimerRunning;
}

void StopPaletteTimer() {
  SalKillTimer(gMainWindow, kPaletteTimer);
  gPaletteTimerRunning = false;
}

bool EnableColourCycling() {
  bool wasOn = gColourCycling != 0;
  if (!wasOn) {
    gColourCycling = 1;
    // A countdown of one lets the first tick after enabling rotate at once; it then stays zero, so
    // every later tick rotates.
    gCycleCountdown = 1;
  }
  return wasOn;
}

bool DisableColourCycling() {
  if (!gColourCycling) return false;
  gColourCycling = 0;
  ApplyPalette();
  return true;
}

void PaletteTimerProc(int, uint32_t, uintptr_t, uint32_t) {
  if (gColourCycling) ColourCycleTick();
}

void ColourCycleTick() {
  // Guards against a tick starting while another is still rotating.
  if (gTickRunning) return;
  gTickRunning = 1;
  if (gCycleCountdown > 0) --gCycleCountdown;
  if (gColourCycling && gCycleCountdown == 0) {
    for (ColourCycle& cycle : gColourCycles) RotateCycle(cycle);
    RepresentScreen();
  }
  gTickRunning = 0;
}
