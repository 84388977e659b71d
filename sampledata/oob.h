#pragma once
#include <memory>
#include <vector>

struct OobFileData;

namespace sampledata {

class Output;

// Nations that get an order-of-battle file: every number a file name can
// carry, obat001 to obat099.
std::vector<int> OobNations();
// The few of them the sample data features (named in the editor's
// settings, in the custom order-of-battle sets).
std::vector<int> FeaturedOobNations();
// The records of one of them (null for any other nation).
std::unique_ptr<OobFileData> BuildOob(int nation);
// Number of the formation of that name in the files of every shipped
// nation, for era 0 (1946-65), 1 (1960-89) or 2 (1985-2020); 0 when the era
// has none.
int FormationNumber(const char* name, int era);
// "game data/oobs/obatNNN.obf" for each.
void WriteOobFiles(Output& out);

}  // namespace sampledata
