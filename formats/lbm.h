// IFF pictures (.lbm): unit pictures, the palette picture and the game's
// full-screen pictures.
//
// Reads "FORM" files of type "ILBM" (8 bit planes, plane rows padded to 16
// bits) or any other type as chunky pixels ("PBM ", rows padded to an even
// width), uncompressed or ByteRun1-packed. After the FORM header come BMHD
// and CMAP in that order, then chunks up to BODY (others skipped with their
// pad byte). Numbers in the file are big-endian.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct LbmImage {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // width * height, top row first
  uint8_t palette[768] = {};    // CMAP colours; entries it lacks are 0
};

// Writes the chunky "PBM " form, ByteRun1-packed row by row.
std::vector<uint8_t> EncodeLbm(int width, int height, const std::vector<uint8_t>& pixels, const uint8_t palette[768]);
bool DecodeLbm(const uint8_t* data, size_t size, LbmImage* out, std::string* error);
// The same for a picture shown on its own: a BODY cut short by the end of
// the file gives the pixels it holds and leaves the rest 0.
bool DecodeLbmPicture(const uint8_t* data, size_t size, LbmImage* out, std::string* error);
// Checks the headers and every chunk length against the file size.
bool ValidateLbm(const uint8_t* data, size_t size, std::string* error);
// For an image that passed ValidateLbm: the number of bytes up to the end of
// its BODY, which is all DecodeLbm reads.
size_t LbmExtent(const uint8_t* image);

// Unpacks ByteRun1 data into capacity bytes. A run that would pass the
// capacity or a literal that would pass the data makes the whole output 255
// and returns false.
bool DecodeByteRun1(const uint8_t* packed, size_t length, uint8_t* out, size_t capacity);
std::vector<uint8_t> EncodeByteRun1(const uint8_t* data, size_t length);

// The picture as an 8-bit bottom-up BMP stream with its own palette, as the
// editor's image controls load it.
std::vector<uint8_t> LbmToBmp(const LbmImage& image);
// 256 blue, green, red, 0 entries from count RGB triples, the rest zero.
void BuildLbmPalette(int count, const uint8_t* rgb, uint8_t table[1024]);
