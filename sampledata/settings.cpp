// The settings file, the preferences file and the colour cycles, each with
// the values the game uses when a key is missing.
#include "sampledata/settings.h"

#include <string>
#include <utility>
#include <vector>

#include "sampledata/output.h"

namespace sampledata {

namespace {

// Pairs a key name with the integer written after its equals sign.
struct Key {
  const char* name;
  int value;
};

// Appends a bracketed section header and one name=value line per key. A blank line goes before
// every section except the first, so the Screen header follows the last Graphics line after one
// empty line.
void Section(std::string& text, const char* name, const std::vector<Key>& keys) {
  if (!text.empty()) text += "\n";
  text += std::string("[") + name + "]\n";
  for (const Key& k : keys) text += std::string(k.name) + "=" + std::to_string(k.value) + "\n";
}

}  // namespace

// Builds four sections in a fixed order, Graphics, Screen, Debug and Game, with each line ending
// in a bare newline.
std::string SettingsFileText() {
  std::string t;
  Section(t, "Graphics",
          {{"UnitMoveDelay", 50}, {"Graphdelay", 20}, {"ShellExpDelay", 25}, {"ShellExpDelayMulti", 3},
           {"Defaultspeed", 30}, {"DefaultshotDelay", 5}, {"MissilesSpeed", 7}, {"MGspeed", 45},
           {"MGshotDelay", 2}, {"BattleSoundsLevel", -600}, {"UseWindowsCrossHairIcon", 0}});
  Section(t, "Screen", {{"ScreenWidth", 640}, {"UseDXInWindows", 0}, {"LaunchInFullScreen", 0}, {"ShowIntro", 0}});
  Section(t, "Debug", {{"FLAGBuildAllTer", 0}, {"FLAGDebugFileOn", 0}, {"FLAGCheatOn", 0}});
  Section(t, "Game",
          {{"AIAdjustPercent", 0}, {"ShowBlastCircles", 0}, {"ScrollSensitivity", 12}, {"ScrollSpeed", 500},
           {"TQVShotgunpercent", 50}, {"TQVShowIDNos", 0}, {"TQVInterfaceClick", 1}, {"DelayAdjust", 0},
           {"TQVRangeCode", 0}, {"TQVPlayer0", 7}, {"TQVPlayer1", 11}, {"TQVScenarioMonth", 5},
           {"TQVScenarioYear", 70}});
  return t;
}

namespace {

// In the order in which the game writes the file back.
std::vector<Key> PreferenceKeys() {
  return {{"PREF_HIDDEN_FIRE", 1},   {"PREF_MUSIC", 1},        {"PREF_OBJ_FLAGS", 1},
          {"PREF_SOUND", 1},         {"PREF_ID_TAG", 0},       {"PREF_HEX_SIDE", 0},
          {"PREF_AUTO_RALLY", 1},    {"PREF_ANIMATION", 1},    {"PREF_MOVE_RADIUS", 1},
          {"PREF_USER_PREF", 1},     {"PREF_BREAK", 0},        {"PREF_AMMO", 1},
          {"PREF_COMMAND", 1},       {"PREF_MORALE", 1},       {"PREF_SPOTTER", 1},
          {"PREF_MOVE_SHOOT", 1},    {"PREF_MINES", 1},        {"PREF_COUNTRY_EXP", 1},
          {"PREF_SOUND_VOL", 2},     {"PREF_ANIM_LEVEL", 4},   {"PREF_DELAY", 0},
          {"PREF_SPOT0", 100},       {"PREF_SPOT1", 100},      {"PREF_HIT0", 100},
          {"PREF_HIT1", 100},        {"PREF_ROUT0", 100},      {"PREF_ROUT1", 100},
          {"PREF_TROOP_QUAL0", 70},  {"PREF_TROOP_QUAL1", 70}, {"PREF_TANK_TOUGH0", 100},
          {"PREF_TANK_TOUGH1", 100}, {"PREF_INF_TOUGH0", 100}, {"PREF_INF_TOUGH1", 100},
          {"PREF_ARTY_EFFECT", 100}, {"PREF_MAP_WIDTH", 100},  {"PREF_FAST_ART", 0},
          {"PREF_POINT0", 10000},    {"PREF_POINT1", 0},       {"PREF_AIR0", -1},
          {"PREF_AIR1", -1},         {"PREF_AITKHVY", 0},      {"PREF_MAP_HEIGHT", 80}};
}

// Wraps the keys in a single PREFERENCES section and keeps their order.
std::string PreferencesText(const std::vector<Key>& keys) {
  std::string t;
  Section(t, "PREFERENCES", keys);
  return t;
}

}  // namespace

std::string PreferencesFileText() { return PreferencesText(PreferenceKeys()); }

// Works on a copy, so the normal list is untouched. Values are changed by name in place, so the
// write-back order is kept; a name that matches no key changes nothing.
std::string HeadlessPreferencesFileText() {
  std::vector<Key> keys = PreferenceKeys();
  for (Key& k : keys) {
    const std::string name = k.name;
    if (name == "PREF_ANIMATION") k.value = 0;
    if (name == "PREF_MAP_WIDTH" || name == "PREF_MAP_HEIGHT") k.value = 40;
    if (name == "PREF_POINT0") k.value = 0;
  }
  return PreferencesText(keys);
}

// First, last, length and phase of the nine rotated ranges: fire, flames,
// smoke, then the water blues and their shaded twins.
std::string ColourCycleText() {
  // In every row the length equals last - first + 1, for example 240..243 gives 4 and 120..127
  // gives 8; every phase is 0.
  const int cycles[9][4] = {{240, 243, 4, 0}, {244, 249, 6, 0}, {250, 255, 6, 0}, {112, 116, 5, 0}, {224, 228, 5, 0},
                            {117, 119, 3, 0}, {229, 231, 3, 0}, {120, 127, 8, 0}, {232, 239, 8, 0}};
  std::string t;
  for (const auto& c : cycles)
    t += std::to_string(c[0]) + " " + std::to_string(c[1]) + " " + std::to_string(c[2]) + " " + std::to_string(c[3]) + "\n";
  return t;
}

// The three standard reaction-fire filters the filter screen offers: a
// tank-hunting ambush, an all-round defence and an anti-infantry screen.
std::string OpFireFiltersText() {
  // The fields follow the order of the keys written below, so a preset row reads: AFVArmourMin,
  // AFVArmourMax, then the four engagement ranges, the four circle flags and AAAHold.
  struct Preset {
    int armourMin, armourMax, afv, inf, soft, atg, circleAfv, circleInf, circleSoft, circleAtg, aaaHold;
  };
  const Preset presets[3] = {{4, 255, 12, 2, 4, 6, 1, 0, 0, 1, 1},
                             {0, 255, 66, 9, 11, 0, 0, 0, 0, 0, 0},
                             {0, 6, 4, 12, 8, 8, 0, 1, 1, 0, 0}};
  std::string t;
  for (int i = 0; i < 3; ++i) {
    const Preset& p = presets[i];
    // This file ends its lines with a carriage return and newline, unlike the other files here,
    // and puts no blank line between the sections [opfire1] to [opfire3].
    t += "[opfire" + std::to_string(i + 1) + "]\r\n";
    const std::pair<const char*, int> keys[] = {
        {"AFVArmourMin", p.armourMin},       {"AFVArmourMax", p.armourMax},
        {"AFVEngagementRange", p.afv},       {"InfEngagementRange", p.inf},
        {"SoftVehicleEngagementRange", p.soft}, {"ATGEngagementRange", p.atg},
        {"CircleEngageAFV", p.circleAfv},    {"CircleEngageInfantry", p.circleInf},
        {"CircleEngageSoftVehicles", p.circleSoft}, {"CircleEngageATG", p.circleAtg},
        {"AAAHold", p.aaaHold}};
    for (const auto& [key, value] : keys) t += std::string(key) + "=" + std::to_string(value) + "\r\n";
  }
  return t;
}

// Writes four files under game data; headlessBattle only swaps the preferences text for the
// headless variant.
void WriteSettingsFiles(Output& out, bool headlessBattle) {
  out.WriteText("game data/opfire.INI", OpFireFiltersText());
  out.WriteText("game data/VOSKGAME.INI", SettingsFileText());
  out.WriteText("game data/Game Preferences.ini",
                headlessBattle ? HeadlessPreferencesFileText() : PreferencesFileText());
  out.WriteText("game data/cycle.dat", ColourCycleText());
}

}  // namespace sampledata
