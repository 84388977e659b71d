#pragma once
#include <memory>
#include <vector>

struct OobFileData;

namespace sampledata {

class Output;

// Nations that get an order-of-battle file.
std::vector<int> OobNations();
// The records of one of them (null for any other nation).
std::unique_ptr<OobFileData> BuildOob(int nation);
// "game data/oobs/obatNNN.obf" for each.
void WriteOobFiles(Output& out);

}  // namespace sampledata
