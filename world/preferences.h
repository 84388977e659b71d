// The player's preferences: 100 signed 16-bit values kept in
// "game data\\Game Preferences.ini" and saved with every game file (block
// "gPref"), and the Shift-key modifier of the map screens.
#pragma once
#include <cstdint>

enum PrefIndex : int {
  PREF_MUSIC = 0,
  PREF_OBJ_FLAGS = 1,
  PREF_SOUND = 2,
  PREF_ID_TAG = 3,
  PREF_HEX_SIDE = 4,
  PREF_AUTO_RALLY = 5,
  PREF_ANIMATION = 6,
  PREF_MOVE_RADIUS = 7,
  PREF_USER_PREF = 8,
  PREF_BREAK = 9,
  PREF_AMMO = 10,
  PREF_COMMAND = 11,
  PREF_MORALE = 12,
  PREF_SPOTTER = 13,
  PREF_MOVE_SHOOT = 14,
  PREF_MINES = 15,
  PREF_COUNTRY_EXP = 16,
  PREF_SOUND_VOL = 17,
  PREF_ANIM_LEVEL = 18,
  PREF_DELAY = 19,
  PREF_SPOT0 = 20, PREF_SPOT1 = 21,
  PREF_HIT0 = 22, PREF_HIT1 = 23,
  PREF_ROUT0 = 24, PREF_ROUT1 = 25,
  PREF_TROOP_QUAL0 = 26, PREF_TROOP_QUAL1 = 27,
  PREF_TANK_TOUGH0 = 28, PREF_TANK_TOUGH1 = 29,
  PREF_INF_TOUGH0 = 30, PREF_INF_TOUGH1 = 31,
  PREF_ARTY_EFFECT = 32,
  PREF_MAP_WIDTH = 33,
  PREF_FAST_ART = 34,
  PREF_HIDDEN_FIRE = 35,
  PREF_AIR0 = 38, PREF_AIR1 = 39,
  PREF_AITKHVY = 40,
  PREF_MAP_HEIGHT = 41,
  PREF_POINT0 = 80, PREF_POINT1 = 81,
};

enum { kPrefCount = 100 };
extern int16_t gPref[kPrefCount];

// Kinds of keyed preference: personal settings stay with the player when a
// two-player game is loaded; rules of play come from the game file.
enum PrefKind : uint8_t { kPrefPersonal = 0, kPrefRule = 1 };

struct PrefKey {
  int index;
  const char* key;      // INI key in section "PREFERENCES"
  int16_t defaultValue;
  PrefKind kind;
  const char* caption;  // on the preferences screen
};
// The 42 keyed preferences in index order.
enum { kPrefKeyCount = 42 };
extern const PrefKey kPrefKeys[kPrefKeyCount];
const PrefKey* FindPrefKey(int index);  // none for an index without a key

// Ceiling of the purchase points when reading: 65000 in the game, 50000 in
// the build the map editor and the scenario and campaign utilities link.
extern uint16_t gPrefPointsCeiling;
extern uint8_t gShiftModifier;

void EnableShiftModifier();
bool ShiftHeld();
