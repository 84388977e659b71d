#pragma once

namespace sampledata {

class Output;

// arrow.cur, Gunsight.cur, hourglass.cur and small.ico in
// "game data/pictures/interface".
void WriteWindowsIcons(Output& out);

}  // namespace sampledata
