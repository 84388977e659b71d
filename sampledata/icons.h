#pragma once

namespace sampledata {

class Output;

// The icon files "game data/graphics/Icon%04d.shp" that the icon table and
// the game's fixed sprite numbers name, and anim0000.shp.
void WriteIcons(Output& out);

}  // namespace sampledata
