#pragma once
#include <string>

namespace sampledata {

class Output;

std::string SettingsFileText();
std::string PreferencesFileText();
std::string ColourCycleText();
// "game data/VOSKGAME.INI", "game data/Game Preferences.ini", "game data/cycle.dat".
void WriteSettingsFiles(Output& out);

}  // namespace sampledata
