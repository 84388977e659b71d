#pragma once

namespace sampledata {

class Output;

// "game data/text/ftNNNFFF.txt": the descriptive texts of a few formation
// types of each nation with an order-of-battle file (nation NNN, formation
// FFF), shown by the formation information screen.
void WriteFormationTexts(Output& out);

}  // namespace sampledata
