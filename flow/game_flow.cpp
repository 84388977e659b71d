// The least of the game flow that the foundation needs: the data start-up
// of a run (as far as the tables it resets exist) and a title screen that
// waits for the player to leave. The title menu proper, battle set-up and
// campaigns complete both.
#include "flow/game_flow.h"

#include <cstdio>
#include <string>

#include "battle/opfire_filters.h"
#include "ui/colour_cycle.h"
#include "screens/hover_help.h"
#include "ui/mini_map.h"
#include "world/preferences.h"
#include "world/scenario.h"
#include "save/security_store.h"
#include "world/units.h"
#include "world/map_data.h"
#include "runtime/memory_pool.h"
#include "ui/panes.h"
#include "runtime/resources.h"
#include "runtime/settings.h"
#include "ui/shell_services.h"
#include "ui/text.h"
#include "ui/toolkit.h"
#include "platform/sal.h"
#include "ui/map_resources.h"
#include "flow/game_resources.h"


void InitGameData() {
  if (gDebugFileOn) TruncateFile("debug.txt");
  TruncateFile("PBEMPaths.txt");
  gScenario.scenarioBattle = 0;
  gScenario.deployMark = 0;
  InitGameResources();
  StartPaletteTimer();
  ApplySystemOptions();
  gMaxX = MapSizeFromPreference(gPref[PREF_MAP_WIDTH], kMapColumns);
  gMaxY = MapSizeFromPreference(gPref[PREF_MAP_HEIGHT], kMapRows);
  ResetMapState();
  // Start-up goes on without it; the reason is shown as for the other
  // start-up files.
  if (!LoadOobFile(12)) std::fprintf(stderr, "Order of battle: %s\n", gOobLoadError);
  gEditorMode = 0;
  gScenario.nation[0] = 12;
  gScenario.nation[1] = 44;
  gScenario.season = 1;
  ClearMapTerrain();
  ResetAllOpFireFilters();
  gMaxX = MapSizeFromPreference(gPref[PREF_MAP_WIDTH], kMapColumns);
  CreateSecurityFile();
  ReadIniGameSection();
  LoadColourCycles();
  gMiniMapDisabled = 0;
  gRevealAll = 0;
  gInEncyclopaedia = 0;
  gHoverPictures = 0;
  gHoverUnitPage = 0;
  gHoverInkFlag = 0;
}

void MainMenu() {
  int dx = 0, dy = 0;
  SetStandardPanes(&dx, &dy);
  TileBackground(0);
  gCurrentPane = 5;
  PrintCentred(0, 200 + dy, gScreenWidth, 240 + dy, "Hexmarch");
  PrintCentred(0, 260 + dy, gScreenWidth, 280 + dy, "Press Escape to leave");
  PresentScreen();
  // A key typed while start-up ran still counts. Nothing on this screen
  // changes, so it is presented once; the palette timer presents again by
  // itself when colours cycle.
  while (gPendingKey != VK_ESCAPE) {
    SalServeMessages();
    SalSleep(15);
  }
}
