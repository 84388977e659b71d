// Writes an 8-bit frame as a palette PNG, so that any viewer shows it
// through the frame's palette.
#pragma once
#include <cstdint>
#include <string>

// palette: 768 bytes R G B per entry (a grey ramp when null). False when
// the file cannot be written.
bool WriteIndexedPng(const std::string& path, const uint8_t* pixels, int width, int height,
                     const uint8_t* palette);
