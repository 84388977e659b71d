#pragma once

namespace sampledata {

class Output;

// "game data/text/ftNNNFFF.txt" for every formation and "etNNNUUU.txt" for
// every unit type of the shipped orders of battle.
void WriteOobTexts(Output& out);

}  // namespace sampledata
