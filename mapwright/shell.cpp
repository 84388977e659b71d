#include "mapwright/shell.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

#include "app/hooks.h"
#include "app/shell.h"
#include "battle/terrain_words.h"
#include "flow/game_flow.h"
#include "flow/game_resources.h"
#include "formats/ini_profile.h"
#include "formats/known_files.h"
#include "mapgen/generator_vars.h"
#include "mapgen/line_builders.h"
#include "mapgen/locations.h"
#include "mapwright/edit_screen.h"
#include "mapwright/edit_state.h"
#include "mapwright/main_menu.h"
#include "mapwright/selection.h"
#include "mapwright/undo_ring.h"
#include "platform/sal.h"
#include "platform/screen_sizes.h"
#include "runtime/memory_pool.h"
#include "runtime/settings.h"
#include "runtime/shell_state.h"
#include "save/pbem_verify.h"
#include "save/user_campaign.h"
#include "screens/hover_help.h"
#include "ui/colour_cycle.h"
#include "ui/map_draw.h"
#include "ui/map_resources.h"
#include "ui/mini_map.h"
#include "ui/panes.h"
#include "ui/shell_services.h"
#include "ui/sound.h"
#include "ui/toolkit.h"
#include "world/map_data.h"
#include "world/opfire_table.h"
#include "world/preferences.h"
#include "world/scenario.h"
#include "world/units.h"

namespace {

// Redrawn when resized either way; the window has no close box (the editor
// is left through its main menu's EXIT), though a window manager may close
// it all the same.
constexpr uint32_t kNoCloseStyle = 0x0200;
constexpr uint32_t kEditorClassStyle = CS_VREDRAW | CS_HREDRAW | kNoCloseStyle;

std::string SettingsPath() { return std::string(gGameFolder) + "\\game data\\VOSKGAME.INI"; }

int ReadInt(const char* section, const char* key, int defaultValue) {
  return IniGetInt(section, key, defaultValue, SettingsPath().c_str());
}

uint8_t ReadFlag(const char* section, const char* key) { return ReadInt(section, key, 0) == 1 ? 1 : 0; }

int Clamp(int value, int low, int high) { return value < low ? low : (value > high ? high : value); }

// A held arrow key scrolls one step per poll: the request never queues up.
void RequestScroll(int which) {
  if (gScrollKeys[which] < 1) gScrollKeys[which] = 1;
}

}  // namespace

int EditorWinMain(int argc, char** argv) {
  SalConfig config = SalConfigFromCommandLine(argc, argv);
  // --fast: a headless run waits on a virtual clock, as the game's does.
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--fast") == 0 && config.headless) config.virtualClock = true;
  SalConfigure(config);

  StartShell();

  EditorIniSettings();

  if (gUseSystemCross) {
    gCursorGunsight = SalSystemCrossCursor();
  } else {
    gCursorGunsight = SalLoadCursorFile(ShellInterfaceFile("Gunsight.cur").c_str());
    gCursorArrow = SalLoadCursorFile(ShellInterfaceFile("arrow.cur").c_str());
    gCursorHourglass = SalLoadCursorFile(ShellInterfaceFile("hourglass.cur").c_str());
  }

  SizeShellScreen(1);

  // As the game does, a layer that cannot start (a bad input script, a
  // frames folder it cannot make) ends the program with a failure code
  // rather than a silent success.
  if (!SalStartup(nullptr, kEditorTitle, 0, SystemExitCallback)) return 1;

  if (!CreateShellWindow(nullptr, kEditorTitle, kEditorClassStyle, EditorWindowProc)) return 1;

  SalSetWindowProc(EditorWindowProc);
  InitSoundChannels();
  EditorMainDriver();
  ShutdownApp();
  return 0;
}

intptr_t EditorWindowProc(int window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  switch (message) {
    case WM_KEYDOWN:
      switch (wParam) {
        case VK_RIGHT: RequestScroll(0); break;
        case VK_LEFT: RequestScroll(1); break;
        case VK_UP: RequestScroll(2); break;
        case VK_DOWN: RequestScroll(3); break;
        default: break;
      }
      gPendingKey = static_cast<int16_t>(wParam & 0xFF);
      return 0;
    case WM_CHAR:
      gPendingKey = static_cast<int16_t>(wParam & 0xFF);
      return 0;
    case WM_CLOSE:
      // The default handling ends the program, keeping the map in hand;
      // where it could not go to slot 999 the user is asked first.
      if (!EditorMayClose(wParam != kCloseBySignal)) return 0;
      break;
    case WM_MOUSEMOVE:
      StoreMousePosition(lParam);
      break;
    case WM_LBUTTONDOWN:
      StoreMousePosition(lParam);
      OnMouseButton(1, 0, 0);
      break;
    case WM_RBUTTONDOWN:
      StoreMousePosition(lParam);
      OnMouseButton(0, 1, 0);
      break;
    case WM_MBUTTONDOWN:
      StoreMousePosition(lParam);
      OnMouseButton(0, 0, 1);
      break;
    default:
      ServeSoundChannelMessage(message);
      break;
  }
  return SalDefaultWindowProc(window, message, wParam, lParam);
}

void EditorMainDriver() {
  ApplyShellVideoOptions();
  EditorStartupReset();
  SalServeMessages();
  StartIdleTimer();
  EditorMainMenu();
  StopTimers();
  GameCleanup();
}

void EditorStartupReset() {
  // 1. The generator's presets and their last-used copies.
  ResetGeneratorPresets();

  // 2. The undo ring, the user snapshot and the selection.
  ResetUndoRing();
  ResetSelection();
  gSelection.complete = 0;
  ForgetFileNote(AutoSaveSlotFile());
  gAutoSaveSlotAsked = false;
  gAutoSaveFailed = false;
  // The map editor is an editor: its trench tool lays trenches, and its
  // hover line names the kind of special building a hex holds.
  gFreeTrenches = true;
  gBuildingKindWord = EditorBuildingKindWord;

  // 3.
  if (gDebugFileOn) TruncateFile("debug.txt");

  // 4. The battle state as the game's start-up leaves it.
  std::memset(&gExtraBlock, 0, sizeof gExtraBlock);
  gPBEMMode = 0;
  gScenario.scenarioBattle = 0;
  gScenario.deployMark = 0;
  gScenario.landingBattle = 0;
  gScenario.turn = 0;
  gScenario.phase = 0;

  // 5. The tables, the map and the defaults as the game's start-up leaves
  // them.
  ResetStartupTables();

  // 6.
  gRandomRiver = 0;
  gWaterChoice = 0;
  gVisibilityChoice = 5;
  gPresetUrban = 0;

  // 7. Only the width is read again.
  gMaxX = MapSizeFromPreference(gPref[PREF_MAP_WIDTH], kMapColumns);

  // 8.
  EditorIniGameSection();

  // 9.
  gShowMapLabels = 1;
  LoadColourCycles();
}

void EditorIniSettings() {
  gUnitMoveDelay = static_cast<uint16_t>(ReadInt("graphics", "UnitMoveDelay", 50));
  if (gUnitMoveDelay < 5) gUnitMoveDelay = 5;
  gGraphDelay = ReadInt("graphics", "Graphdelay", 20);
  ReadInt("graphics", "ShellExpDelay", 50);  // read and not used
  gShellExpDelayMulti = static_cast<int16_t>(ReadInt("graphics", "ShellExpDelayMulti", 35));
  gShotSpeed = static_cast<int16_t>(ReadInt("graphics", "Defaultspeed", 20));
  gShotDelay = static_cast<int16_t>(ReadInt("graphics", "DefaultshotDelay", 20));
  gMissileSpeed = static_cast<int16_t>(ReadInt("graphics", "MissilesSpeed", 20));
  gMgSpeed = static_cast<int16_t>(ReadInt("graphics", "MGspeed", 12));
  gMgShotDelay = static_cast<int16_t>(ReadInt("graphics", "MGshotDelay", 15));
  gMusicBaseVolume = ReadInt("graphics", "BattleSoundsLevel", -500);
  gUseSystemCross = ReadFlag("graphics", "UseWindowsCrossHairIcon");

  // The editor's panels need the wider screen.
  gScreenWidth = ReadInt("screen", "ScreenWidth", 1024);
  if (gScreenWidth < 1024) gScreenWidth = 1024;
  gUseDxInWindows = ReadFlag("screen", "UseDXInWindows");
  gFullScreen = ReadFlag("screen", "LaunchInFullScreen");
  gShowIntro = 0;  // the editor shows no intro picture

  gBuildAllTerrain = ReadFlag("debug", "FLAGBuildAllTer");
  gDebugFileOn = ReadFlag("debug", "FLAGDebugFileOn");
  gDebugMode = ReadFlag("debug", "FLAGCheatOn");

  EditorIniGameSection();
}

void EditorIniGameSection() {
  gScrollSensitivity = ReadInt("game", "ScrollSensitivity", 10);
  gScrollWait = ReadInt("game", "gScrollSpeed", 100);
  gShotgunPercent = static_cast<int16_t>(ReadInt("game", "TQVShotgunpercent", 50));
  gShowIdNumbers = ReadFlag("game", "TQVShowIDNos");
  gInterfaceClick = static_cast<int16_t>(ReadInt("game", "TQVInterfaceClick", 1));
  gRangeCode = static_cast<int16_t>(ReadInt("game", "TQVRangeCode", 0));
  gScenario.nation[0] = static_cast<uint8_t>(ReadInt("game", "TQVPlayer0", 7));
  gScenario.nation[1] = static_cast<uint8_t>(ReadInt("game", "TQVPlayer1", 11));
  gScenario.month = static_cast<uint8_t>(Clamp(ReadInt("game", "TQVScenarioMonth", 5), 1, 12));
  gScenario.year = static_cast<uint8_t>(Clamp(ReadInt("game", "TQVScenarioYear", 70), 49, 120));
}
