/*
 * Reads VOSKGAME.INI from the game folder into the globals that the header declares, passing each
 * key its own default. ReadIniSettings fills the graphics, screen and debug values and sets the
 * scrambler keys, then calls ReadIniGameSection. That function reads the game section and also
 * writes the scenario's nations, month and year. The path is rebuilt from gGameFolder on every
 * read, so the folder must be set before either function runs.
 */
#include "runtime/settings.h"

#include <cstdio>
#include <string>

#include "runtime/scramble_keys.h"
#include "world/scenario.h"
#include "runtime/shell_state.h"
#include "formats/ini_profile.h"

uint16_t gUnitMoveDelay = 50;
int gGraphDelay = 20;
int16_t gShellExpDelayMulti = 3;
int16_t gShotSpeed = 30;
int16_t gShotDelay = 5;
int16_t gMissileSpeed = 7;
int16_t gMgSpeed = 45;
int16_t gMgShotDelay = 2;
int gMusicBaseVolume = -600;
uint8_t gUseSystemCross = 0;
uint8_t gUseDxInWindows = 0;
uint8_t gFullScreen = 0;
uint8_t gShowIntro = 0;
uint8_t gBuildAllTerrain = 0;
uint8_t gDebugFileOn = 0;
uint8_t gDebugMode = 0;
uint16_t gAiAdjustPercent = 0;
uint8_t gShowBlastCircles = 0;
int gScrollSensitivity = 12;
int gScrollWait = 500;
int16_t gShotgunPercent = 50;
int16_t gShowIdNumbers = 0;
int16_t gInterfaceClick = 1;
int gDelayAdjust = 0;
int16_t gRangeCode = 0;

namespace {

// Built anew from gGameFolder with backslash separators on each call, so each read uses the folder
// as it stands at that moment.
std::string SettingsPath() { return std::string(gGameFolder) + "\\game data\\VOSKGAME.INI"; }

int ReadInt(const char* section, const char* key, int defaultValue) {
  return IniGetInt(section, key, defaultValue, SettingsPath().c_str());
}

// Only an exact 1 switches a flag on; 2 or -1 leave it off.
uint8_t ReadFlag(const char* section, const char* key) {
  return ReadInt(section, key, 0) == 1 ? 1 : 0;
}

}  // namespace

void ReadIniSettings() {
  gScreenWidth = 640;

  // The delay is narrowed to 16 bits before the lower bound is applied, so
  // -1 becomes 65535 rather than 5.
  gUnitMoveDelay = static_cast<uint16_t>(ReadInt("graphics", "UnitMoveDelay", 50));
  // Only values that narrow to 0 to 4 are raised to 5. For example, 70000 wraps to 70000 - 65536 =
  // 4464, and 4464 is kept.
  if (gUnitMoveDelay < 5) gUnitMoveDelay = 5;
  gGraphDelay = ReadInt("graphics", "Graphdelay", 20);
  ReadInt("graphics", "ShellExpDelay", 25);  // read and not used by the game
  gShellExpDelayMulti = static_cast<int16_t>(ReadInt("graphics", "ShellExpDelayMulti", 3));
  gShotSpeed = static_cast<int16_t>(ReadInt("graphics", "Defaultspeed", 30));
  gShotDelay = static_cast<int16_t>(ReadInt("graphics", "DefaultshotDelay", 5));
  gMissileSpeed = static_cast<int16_t>(ReadInt("graphics", "MissilesSpeed", 7));
  gMgSpeed = static_cast<int16_t>(ReadInt("graphics", "MGspeed", 45));
  gMgShotDelay = static_cast<int16_t>(ReadInt("graphics", "MGshotDelay", 2));
  gMusicBaseVolume = ReadInt("graphics", "BattleSoundsLevel", -600);
  gUseSystemCross = ReadFlag("graphics", "UseWindowsCrossHairIcon");

  gScreenWidth = ReadInt("screen", "ScreenWidth", 640);
  gUseDxInWindows = ReadFlag("screen", "UseDXInWindows");
  gFullScreen = ReadFlag("screen", "LaunchInFullScreen");
  gShowIntro = ReadFlag("screen", "ShowIntro");

  gBuildAllTerrain = ReadFlag("debug", "FLAGBuildAllTer");
  gDebugFileOn = ReadFlag("debug", "FLAGDebugFileOn");
  gDebugMode = ReadFlag("debug", "FLAGCheatOn");

  // The scrambler's keys for turn files and tournament scenarios; both
  // players' games must use the same ones.
  const std::string keys = IniGetString("game", "TurnFileKeys", "", SettingsPath().c_str());
  // A text of the wrong length or with a non-hex digit leaves the earlier keys in place. The reset
  // below is what makes the fallback the built-in keys, as the message says.
  if (!SetScrambleKeys(keys.c_str())) {
    std::fprintf(
        stderr,
        "VOSKGAME.INI: TurnFileKeys needs 50 hexadecimal digits; using the built-in keys\n");
    SetScrambleKeys(nullptr);
  }

  // The game section is read last, after the keys. Its return value, the year before clamping, is
  // dropped here.
  ReadIniGameSection();
}

int ReadIniGameSection() {
  int percent = ReadInt("game", "AIAdjustPercent", 0);
  // The lower bound is applied before the 16-bit narrowing, so -5 gives 0 rather than 65531.
  // Values above 65535 still wrap.
  if (percent < 0) percent = 0;
  gAiAdjustPercent = static_cast<uint16_t>(percent);
  gShowBlastCircles = ReadFlag("game", "ShowBlastCircles");
  gScrollSensitivity = ReadInt("game", "ScrollSensitivity", 12);
  gScrollWait = ReadInt("game", "ScrollSpeed", 500);
  gShotgunPercent = static_cast<int16_t>(ReadInt("game", "TQVShotgunpercent", 50));
  gShowIdNumbers = ReadFlag("game", "TQVShowIDNos");
  gInterfaceClick = static_cast<int16_t>(ReadInt("game", "TQVInterfaceClick", 1));
  gDelayAdjust = ReadInt("game", "DelayAdjust", 0);
  gRangeCode = static_cast<int16_t>(ReadInt("game", "TQVRangeCode", 0));

  // Nation numbers keep their low 8 bits as the header stores them; the
  // tables they index check the range where they are used.
  const int nation0 = ReadInt("game", "TQVPlayer0", 7);
  const int nation1 = ReadInt("game", "TQVPlayer1", 11);
  int month = ReadInt("game", "TQVScenarioMonth", 5);
  // Months are held to 1..12, so 0 becomes 1 and 13 becomes 12.
  if (month < 1) month = 1;
  if (month > 12) month = 12;
  const int year = ReadInt("game", "TQVScenarioYear", 70);
  // Only the stored year is held to 46..120. The function returns the year as read, so 130 stores
  // 120 and returns 130.
  int clampedYear = year;
  if (clampedYear < 46) clampedYear = 46;
  if (clampedYear > 120) clampedYear = 120;
  gScenario.nation[0] = static_cast<uint8_t>(nation0);
  gScenario.nation[1] = static_cast<uint8_t>(nation1);
  gScenario.month = static_cast<uint8_t>(month);
  gScenario.year = static_cast<uint8_t>(clampedYear);
  return year;
}
