// The 5 by 8 bitmap alphabet that the fonts and the painted captions are
// made from: for each character 32..127 five columns, bit 0 the top row,
// bit 7 the descender row.
#pragma once
#include <cstdint>

namespace sampledata {

const uint8_t* GlyphColumns(int ch);  // 5 bytes; characters outside 32..127 give the blank

}  // namespace sampledata
