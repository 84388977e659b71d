// Icon and cursor files (.ico, .cur): a directory of images, each a DIB
// with its colour bits and an AND mask. Decoded to 32-bit ARGB with the
// transparency the mask or the alpha channel gives.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct IconImage {
  int width = 0;
  int height = 0;
  int hotX = 0;  // cursors only; 0 for icons
  int hotY = 0;
  std::vector<uint32_t> argb;  // rows top-down, 0xAARRGGBB
};

// Picks the image of preferredSize (else the largest) and decodes it.
// False for anything that is not a well-formed file of 1, 4, 8, 24 or
// 32-bit images.
bool DecodeIconImage(const uint8_t* data, size_t size, int preferredSize, IconImage* out);
// The path goes through ResolvePath; false when missing or malformed.
bool LoadIconImage(const char* path, int preferredSize, IconImage* out);
