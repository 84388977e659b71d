#pragma once
#include <string>

namespace sampledata {

class Output;

std::string SettingsFileText();
std::string PreferencesFileText();
// The preferences of the battle ./run plays with no display: a 40 by 40
// map, player 1's points left to the date, no animations. The run's folder
// is written with them, so the battle never depends on what a player set.
std::string HeadlessPreferencesFileText();
std::string ColourCycleText();
// "game data/VOSKGAME.INI", "game data/Game Preferences.ini", "game data/cycle.dat".
void WriteSettingsFiles(Output& out, bool headlessBattle = false);

}  // namespace sampledata
