#pragma once

namespace sampledata {

class Output;

// "game data/names/ldrNN.dat" (100 names) for each nation with an
// order-of-battle file, and "game data/ranks/rnkNN.dat" (11 titles) for the
// featured ones.
void WriteNationTexts(Output& out);
// "game data/text/help000.txt" .. help005.txt, the help screen's topics.
void WriteHelpTexts(Output& out);
// "game data/text/endquote1.txt" .. endquote100.txt, the closing words.
void WriteEndQuotes(Output& out);

}  // namespace sampledata
