/*
 * Reads and writes the PREFERENCES section of the preferences file one key at a time through the
 * ini profile calls. Reading passes each stored value through ApplyReadRule before it lands in
 * gPref, and writing walks kWriteOrder and prints gPref back. Both narrow the scope to the
 * personal keys while either turn-file password is set.
 */
#include "runtime/preferences_file.h"

#include <cstdio>
#include <string>

#include "formats/ini_profile.h"
#include "formats/winpath.h"
#include "runtime/shell_state.h"
#include "world/scenario.h"

namespace {

constexpr const char* kSection = "PREFERENCES";

bool IsSwitch(int index) {
  return (index >= PREF_MUSIC && index <= PREF_COUNTRY_EXP) || index == PREF_FAST_ART ||
         index == PREF_HIDDEN_FIRE || index == PREF_AITKHVY;
}

bool IsPoints(int index) { return index == PREF_POINT0 || index == PREF_POINT1; }

int16_t Clamp(int16_t v, int lo, int hi) {
  if (v < lo) return static_cast<int16_t>(lo);
  if (v > hi) return static_cast<int16_t>(hi);
  return v;
}

// Switches become 0 unless the file holds exactly 1. The point totals are capped at
// gPrefPointsCeiling, and the other keys are clamped to fixed bounds: a map width read as 300
// becomes 160, and a delay of -3 becomes 0.
int16_t ApplyReadRule(int index, int read) {
  if (IsSwitch(index)) return read == 1 ? 1 : 0;
  if (IsPoints(index)) {
    // Taken as unsigned 16-bit first, so a stored -1 becomes 65535 and is then cut to the ceiling.
    uint16_t points = static_cast<uint16_t>(read);
    if (points > gPrefPointsCeiling) points = gPrefPointsCeiling;
    return static_cast<int16_t>(points);
  }
  const int16_t v = static_cast<int16_t>(read);
  switch (index) {
    case PREF_SOUND_VOL:
    case PREF_ANIM_LEVEL:
      return v < 0 ? 0 : v;
    case PREF_DELAY:
      return Clamp(v, 0, 4);
    case PREF_MAP_WIDTH:
      return Clamp(v, 20, 160);
    case PREF_MAP_HEIGHT:
      return Clamp(v, 20, 200);
    case PREF_AIR0:
    case PREF_AIR1:
      return Clamp(v, -1, 50);
    default:  // the per-side percentages and the artillery effect
      return v < 1 ? 1 : v;
  }
}

// The order the file is written in.
constexpr int kWriteOrder[kPrefKeyCount] = {
    PREF_HIDDEN_FIRE, 0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
    13,               14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26,
    27,               28, 29, 30, 31, 32, 33, 34, PREF_POINT0, PREF_POINT1, PREF_AIR0, PREF_AIR1,
    PREF_AITKHVY,     PREF_MAP_HEIGHT,
};

// Either side's password being non-empty is enough.
bool TurnFilePasswordSet() { return gEmail.password[0][0] != 0 || gEmail.password[1][0] != 0; }

bool InScope(const PrefKey& k, PrefScope scope) { return scope == PrefScope::kAll || k.kind == kPrefPersonal; }

}  // namespace

// The string is a function-level static reassigned on every call, so the returned pointer stays
// valid only until the next call.
const char* PreferencesPath() {
  static std::string path;
  path = JoinWinPath(gGameFolder, "game data\\Game Preferences.ini");
  return path.c_str();
}

void ReadPreferences(PrefScope scope) {
  if (TurnFilePasswordSet()) scope = PrefScope::kPersonal;
  const char* path = PreferencesPath();
  for (const PrefKey& k : kPrefKeys)
    if (InScope(k, scope)) gPref[k.index] = ApplyReadRule(k.index, IniGetInt(kSection, k.key, k.defaultValue, path));
}

bool WritePreferences(PrefScope scope, AtALink links) {
  if (TurnFilePasswordSet()) scope = PrefScope::kPersonal;
  bool written = true;
  const char* path = PreferencesPath();
  for (int index : kWriteOrder) {
    const PrefKey* k = FindPrefKey(index);
    if (!InScope(*k, scope)) continue;
    char value[16];
    if (IsPoints(index))
      std::snprintf(value, sizeof value, "%u", static_cast<unsigned>(static_cast<uint16_t>(gPref[index])));
    else
      std::snprintf(value, sizeof value, "%d", gPref[index]);
    // The write comes before the && so every key is still written after a failure; the result is
    // false if any write failed.
    written = IniWriteString(kSection, k->key, value, path, links) && written;
  }
  return written;
}
