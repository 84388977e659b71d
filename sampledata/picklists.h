#pragma once

namespace sampledata {

class Output;

// "game data/picklists": the index, choice and parameter files of each
// shipped nation.
void WritePickLists(Output& out);

}  // namespace sampledata
