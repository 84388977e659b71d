#pragma once
#include <cstdint>
#include <vector>

#include "formats/shape.h"

namespace sampledata {

// Terrain files whose first frames are stream mouths: a stream's piece n
// ends in frame n of the mouth file where it runs into water (34 running,
// 78 frozen).
bool IsStreamMouthFile(int file);

// The mouth of a stream piece with the given ends (an end d reaches the
// side towards direction (d + 3) mod 6): the channel widens over the bank
// into a pool at the centre.
ShapeFrame StreamMouthPiece(const std::vector<int>& ends, bool frozen, uint32_t seed);

}  // namespace sampledata
