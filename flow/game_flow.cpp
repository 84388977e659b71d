// The least of the game flow that the foundation needs: the data start-up
// of a run and a title screen that waits for the player to leave. The
// title menu proper, battle set-up and campaigns replace MainMenu's body.
#include "flow/game_flow.h"

#include <cstdio>
#include <string>

#include "core/colour_cycle.h"
#include "core/memory_pool.h"
#include "core/panes.h"
#include "core/resources.h"
#include "core/settings.h"
#include "core/shell.h"
#include "core/toolkit.h"
#include "platform/sal.h"

uint8_t gRevealAll = 0;
uint8_t gInEncyclopaedia = 0;


void InitGameData() {
  TruncateFile("debug.txt");
  TruncateFile("PBEMPaths.txt");
  InitGameResources();
  StartPaletteTimer();
  LoadColourCycles();
  ApplySystemOptions();
  ResetMapState();
  ReadIniGameSection();
  gRevealAll = 0;
  gInEncyclopaedia = 0;
}

void MainMenu() {
  TileBackground(0);
  PresentScreen();
  gPendingKey = 0;
  for (;;) {
    PumpAndPresent();
    if (gPendingKey == VK_ESCAPE) return;
    SalSleep(15);
  }
}
