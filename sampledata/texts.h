#pragma once
#include <vector>

namespace sampledata {

class Output;

// Nations with an order-of-battle file, leader names and rank titles.
std::vector<int> ShippedNations();
// "game data/names/ldrNN.dat" (100 names) and "game data/ranks/rnkNN.dat"
// (11 titles) for each shipped nation.
void WriteNationTexts(Output& out);

}  // namespace sampledata
