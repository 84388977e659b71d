#pragma once

namespace sampledata {

class Output;

// Terrain tile files 0..96 at natural size, "game data/graphics/ter%02dz4.shp".
void WriteTerrainTiles(Output& out);

}  // namespace sampledata
