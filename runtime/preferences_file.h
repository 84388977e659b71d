// The preferences file: reading applies each key's range rule; writing puts
// the keys back in the file's own order.
#pragma once

#include <cstdint>

#include "formats/replace_file.h"
#include "world/preferences.h"

// Which keys a read or a write covers: all of them, or only the personal
// settings, while a two-player battle under way keeps its own rules of play
// and the player's file keeps the player's.
enum class PrefScope : uint8_t { kAll, kPersonal };

// While a turn-file password is set only the personal settings are read or
// written, whatever the scope asked: a turn-file game's rules of play belong
// to the game, and the player's own file keeps his.
void ReadPreferences(PrefScope scope = PrefScope::kAll);
// False when the file could not be written (a link under its name is
// written through or refused as `links` says).
bool WritePreferences(PrefScope scope = PrefScope::kAll, AtALink links = AtALink::kWriteItsFile);
// The file's path: the game's folder followed by "\\game data\\Game Preferences.ini".
const char* PreferencesPath();
