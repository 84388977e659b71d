// The input script with which ./run, given no display, plays a whole battle
// of the computer against itself and leaves the game.
#pragma once
#include <string>

#include "sampledata/output.h"

namespace sampledata {

constexpr const char* kHeadlessScriptFile = "headless battle.txt";

std::string HeadlessBattleScriptText();
void WriteHeadlessScript(Output& out);

}  // namespace sampledata
