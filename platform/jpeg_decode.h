// JPEG pictures decoded to 24-bit RGB rows (libjpeg).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct JpegImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // width * 3 bytes a row, top row first
};

// Pictures larger than this on either side are refused rather than
// allocated.
constexpr int kJpegMaxSide = 8192;

// False with a message in *error when the file is missing or not a JPEG
// picture that can be decoded.
bool JpegDecodeFile(const char* path, JpegImage* image, std::string* error);
bool JpegDecodeMemory(const uint8_t* data, size_t size, JpegImage* image, std::string* error);
