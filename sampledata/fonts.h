#pragma once
#include <cstdint>
#include <vector>

namespace sampledata {

class Output;

// Every font shares this background index, so the text colour tables made
// from the first font's index suit all of them.
constexpr int kFontBackground = 255;
constexpr int kFontCount = 7;

// Font image of font 0..6 (font1, font2, tqfont4, tqfont6, tqfont1,
// tqfont7, tqfont8).
std::vector<uint8_t> BuildFont(int index);
void WriteFonts(Output& out);

}  // namespace sampledata
