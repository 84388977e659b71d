#pragma once
#include <string>

namespace sampledata {

class Output;

// The cost calculator's files beside it in "game data/oobs": its settings
// file (debug text on, the open dialog on the Hexmarch files) and three
// scale sets: a whole one, a short one and one with a token that is no
// number.
std::string CostSettingsText();
std::string ScaleSetText(int lines, int badLine);  // badLine -1: none
void WriteCostFiles(Output& out);

}  // namespace sampledata
