#pragma once

#include "sampledata/canvas.h"

namespace sampledata {

class Output;

// The flag of flag number n (the frame numbering of the side flag shape),
// drawn at that size.
Canvas Flag(int n, int width, int height);

// The icon files "game data/graphics/Icon%04d.shp" that the icon table and
// the game's fixed sprite numbers name, and anim0000.shp.
void WriteIcons(Output& out);

}  // namespace sampledata
