#pragma once
#include <cstdint>
#include <vector>

namespace sampledata {

class Canvas;
class Output;

// Baseline JPEG of width x height RGB pixels.
std::vector<uint8_t> EncodeJpeg(int width, int height, const std::vector<uint8_t>& rgb, int quality);
// The same of a canvas in the game's colours.
std::vector<uint8_t> CanvasJpeg(const Canvas& scene, int quality);
// "game data/pictures/interface/splash.jpg".
void WriteSplash(Output& out);

}  // namespace sampledata
