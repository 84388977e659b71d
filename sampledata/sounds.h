#pragma once
#include <string>

namespace sampledata {

class Output;

std::string SoundListText();
// The WAV files and "game data/sounds/SOUNDS.INI".
void WriteSounds(Output& out);

}  // namespace sampledata
