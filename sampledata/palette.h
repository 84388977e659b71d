// The game palette and the names of the entries the drawings use.
//
// Entries 128..239 are the shaded twins of 16..127 (the map shades a hex by
// adding 112); 240..255 and some blue ranges are rotated by colour cycling,
// so fire and water are painted with those and nothing else is.
#pragma once
#include <cstdint>

namespace sampledata {

class Output;

// 768 bytes, R G B per entry.
const uint8_t* GamePalette();
// The entry nearest to a colour among first..last.
uint8_t NearestColour(int r, int g, int b, int first = 0, int last = 127);
void WritePalette(Output& out);

namespace pal {
constexpr uint8_t kBlack = 0;
constexpr uint8_t kGrey1 = 1, kGrey2 = 2, kGrey3 = 3, kGrey4 = 4, kGrey5 = 5, kGrey6 = 6, kGrey7 = 7;
constexpr uint8_t kGrey8 = 8, kGrey9 = 9, kGrey10 = 10, kWhite = 11;
constexpr uint8_t kSlate = 12, kGreen = 13, kYellow = 14, kRed = 15;
constexpr uint8_t kSandLight = 16, kSand = 19, kSandDark = 24, kTan = 31, kTanDark = 33;
constexpr uint8_t kBrickLight = 34, kBrick = 36, kBrickDark = 37;
constexpr uint8_t kCream = 40, kBrown = 41, kBrownDark = 46, kBrownDeep = 49, kNearBlack = 52;
constexpr uint8_t kLeafDeep = 53, kLeafDark = 54, kLeaf = 55, kLeafMid = 56, kLeafLight = 57, kLeafBright = 58;
constexpr uint8_t kOliveDark = 59, kOlive = 62, kOliveMid = 64, kOliveLight = 66, kOlivePale = 67;
constexpr uint8_t kRust = 68, kRustLight = 69, kKhaki = 70, kKhakiDark = 71, kKhakiDeep = 73;
constexpr uint8_t kMaroon = 76, kStone1 = 77, kStone2 = 78, kStone3 = 79, kStone4 = 80, kStone5 = 81;
constexpr uint8_t kStone6 = 82, kStone7 = 83;
constexpr uint8_t kLilac = 86, kPurple = 89;
constexpr uint8_t kGrassDeep = 90, kGrassDark = 92, kGrass = 94, kGrassMid = 96, kGrassLight = 98, kGrassPale = 99;
constexpr uint8_t kSteelLight = 100, kSteel = 102, kSteelMid = 104, kSteelDark = 107, kSteelDeep = 110;
constexpr uint8_t kWaterLight = 118, kWater = 117, kWaterDeep = 119;
// Ranges that colour cycling rotates.
constexpr uint8_t kWaterCycleFirst = 120, kWaterCycleLast = 127;
constexpr uint8_t kFireFirst = 240, kFireLast = 243;
constexpr uint8_t kSmokeFirst = 250, kSmokeLast = 255;
// Shadows are drawn through a table that maps everything to this entry.
constexpr uint8_t kShadow = 83;
// Marks pixels left out of a shape; never used as a visible colour.
constexpr uint8_t kClear = 255;
}  // namespace pal

}  // namespace sampledata
