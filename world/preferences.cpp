/*
 * Defines the preference storage and the table that ties 42 of its 100 slots to an INI key, a
 * default, a kind and a screen caption. FindPrefKey looks a slot up in that table. ShiftHeld
 * reports the Shift key only after EnableShiftModifier has switched the modifier on, and nothing
 * in this file switches it off again.
 */
#include "world/preferences.h"

#include <cstdio>
#include <string>

#include "platform/sal.h"

// Zero at start like any namespace-scope array; slots that kPrefKeys does not name, such as 36, 37
// or 42 to 79, get no default from the table.
int16_t gPref[kPrefCount];
uint16_t gPrefPointsCeiling = 65000;
// While 0, ShiftHeld answers false whatever the keyboard holds.
uint8_t gShiftModifier = 0;

// Each entry's index equals its PrefIndex value and appears once, so FindPrefKey finds at most one
// match. Paired indices ending in 0 and 1 share a caption, and the two AIR entries are the only
// negative defaults.
const PrefKey kPrefKeys[kPrefKeyCount] = {
    {PREF_MUSIC, "PREF_MUSIC", 1, kPrefPersonal, "BATTLE FX"},
    {PREF_OBJ_FLAGS, "PREF_OBJ_FLAGS", 1, kPrefPersonal, "OBJECTIVE FLAGS"},
    {PREF_SOUND, "PREF_SOUND", 1, kPrefPersonal, "SOUND FX"},
    {PREF_ID_TAG, "PREF_ID_TAG", 0, kPrefPersonal, "ID TAGS"},
    {PREF_HEX_SIDE, "PREF_HEX_SIDE", 0, kPrefPersonal, "HEX-GRID"},
    {PREF_AUTO_RALLY, "PREF_AUTO_RALLY", 1, kPrefPersonal, "AUTO RALLY"},
    {PREF_ANIMATION, "PREF_ANIMATION", 1, kPrefPersonal, "ANIMATION"},
    {PREF_MOVE_RADIUS, "PREF_MOVE_RADIUS", 1, kPrefPersonal, "MOVE RADIUS"},
    {PREF_USER_PREF, "PREF_USER_PREF", 1, kPrefPersonal, "USER PREF"},
    {PREF_BREAK, "PREF_BREAK", 0, kPrefRule, "BREAKDOWNS"},
    {PREF_AMMO, "PREF_AMMO", 1, kPrefRule, "AMMO LIMIT"},
    {PREF_COMMAND, "PREF_COMMAND", 1, kPrefRule, "COMMAND"},
    {PREF_MORALE, "PREF_MORALE", 1, kPrefRule, "MORALE"},
    {PREF_SPOTTER, "PREF_SPOTTER", 1, kPrefRule, "SPOTTERS"},
    {PREF_MOVE_SHOOT, "PREF_MOVE_SHOOT", 1, kPrefRule, "MOVE & SHOOT"},
    {PREF_MINES, "PREF_MINES", 1, kPrefRule, "MINES"},
    {PREF_COUNTRY_EXP, "PREF_COUNTRY_EXP", 1, kPrefRule, "TRAINING"},
    {PREF_SOUND_VOL, "PREF_SOUND_VOL", 2, kPrefPersonal, "SOUND VOLUME"},
    {PREF_ANIM_LEVEL, "PREF_ANIM_LEVEL", 4, kPrefPersonal, "ANIMATION LEVEL"},
    {PREF_DELAY, "PREF_DELAY", 0, kPrefPersonal, "MESSAGE DELAY"},
    {PREF_SPOT0, "PREF_SPOT0", 100, kPrefRule, "SEARCHING"},
    {PREF_SPOT1, "PREF_SPOT1", 100, kPrefRule, "SEARCHING"},
    {PREF_HIT0, "PREF_HIT0", 100, kPrefRule, "HITTING"},
    {PREF_HIT1, "PREF_HIT1", 100, kPrefRule, "HITTING"},
    {PREF_ROUT0, "PREF_ROUT0", 100, kPrefRule, "ROUT/RALLY"},
    {PREF_ROUT1, "PREF_ROUT1", 100, kPrefRule, "ROUT/RALLY"},
    {PREF_TROOP_QUAL0, "PREF_TROOP_QUAL0", 70, kPrefRule, "TROOP QUALITY"},
    {PREF_TROOP_QUAL1, "PREF_TROOP_QUAL1", 70, kPrefRule, "TROOP QUALITY"},
    {PREF_TANK_TOUGH0, "PREF_TANK_TOUGH0", 100, kPrefRule, "TANK TOUGHNESS"},
    {PREF_TANK_TOUGH1, "PREF_TANK_TOUGH1", 100, kPrefRule, "TANK TOUGHNESS"},
    {PREF_INF_TOUGH0, "PREF_INF_TOUGH0", 100, kPrefRule, "INF TOUGHNESS"},
    {PREF_INF_TOUGH1, "PREF_INF_TOUGH1", 100, kPrefRule, "INF TOUGHNESS"},
    {PREF_ARTY_EFFECT, "PREF_ARTY_EFFECT", 100, kPrefRule, "ARTY EFFECTIVENESS"},
    {PREF_MAP_WIDTH, "PREF_MAP_WIDTH", 100, kPrefRule, "MAP WIDTH"},
    {PREF_FAST_ART, "PREF_FAST_ART", 0, kPrefPersonal, "FAST ARTILLERY"},
    {PREF_HIDDEN_FIRE, "PREF_HIDDEN_FIRE", 1, kPrefRule, "HIDDEN FIRE"},
    {PREF_AIR0, "PREF_AIR0", -1, kPrefRule, "AIR SORTIES"},
    {PREF_AIR1, "PREF_AIR1", -1, kPrefRule, "AIR SORTIES"},
    {PREF_AITKHVY, "PREF_AITKHVY", 0, kPrefPersonal, "AI TANK HEAVY"},
    {PREF_MAP_HEIGHT, "PREF_MAP_HEIGHT", 80, kPrefRule, "MAP HEIGHT"},
    {PREF_POINT0, "PREF_POINT0", 10000, kPrefRule, "BATTLE POINTS"},
    {PREF_POINT1, "PREF_POINT1", 0, kPrefRule, "BATTLE POINTS"},
};


// A linear scan over the table: any index it does not name returns nullptr, including negative
// ones and those at 100 or above.
const PrefKey* FindPrefKey(int index) {
  for (const PrefKey& k : kPrefKeys)
    if (k.index == index) return &k;
  return nullptr;
}


void EnableShiftModifier() { gShiftModifier = 1; }

// The flag is tested first, so the platform key query runs only once the modifier has been
// enabled.
bool ShiftHeld() { return gShiftModifier && SalKeyHeld(VK_SHIFT); }
