// The preferences file: reading applies each key's range rule; writing puts
// the keys back in the file's own order.
#pragma once

#include "world/preferences.h"

void ReadPreferences();
void WritePreferences();
// The file's path: the game's folder followed by "\\game data\\Game Preferences.ini".
const char* PreferencesPath();
