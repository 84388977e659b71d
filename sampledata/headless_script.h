// The input script with which ./run, given no display, plays a whole battle
// of the computer against itself and leaves the game.
#pragma once
#include <string>

#include "sampledata/output.h"

namespace sampledata {

constexpr const char* kHeadlessScriptFile = "headless battle.txt";
// When the script's events after the battle are due: far beyond any battle
// on the virtual clock (a little over eleven days), and within 31 bits.
constexpr int kHeadlessBattleEndTime = 1000000000;

std::string HeadlessBattleScriptText();
void WriteHeadlessScript(Output& out);

}  // namespace sampledata
