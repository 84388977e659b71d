// Turning an 8-bit frame into what the SDL back end shows: 32-bit ARGB
// pixels through the palette, and the rectangle that keeps the frame's
// shape inside a window of any size. No SDL here, so the benchmark and the
// tests use exactly what the back end uses.
#pragma once
#include <cstdint>

// palette: 768 bytes R G B per entry.
void BuildArgbTable(const uint8_t* palette, uint32_t table[256]);
// Rows of width bytes (sourcePitch apart) into rows of 32-bit pixels
// (targetPitch bytes apart).
void ConvertFrameToArgb(const uint8_t* pixels, int width, int height, int sourcePitch,
                        const uint8_t* palette, void* target, int targetPitch);

struct FitRect {
  int x, y, width, height;
};
// The largest rectangle of the frame's shape centred in the output.
FitRect FitFrame(int frameWidth, int frameHeight, int outputWidth, int outputHeight);
// A point of the output back to frame pixels, clamped to the frame.
void OutputToFrame(int x, int y, const FitRect& rect, int frameWidth, int frameHeight, int* frameX,
                   int* frameY);
