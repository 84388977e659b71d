// The seam between the graphics library and whatever shows its frames:
// a real window (SDL) or nothing (headless, optionally writing PNGs).
#pragma once
#include <cstdint>

class DisplayBackend {
 public:
  virtual ~DisplayBackend() = default;
  // Opens or resizes the display for frames of this size.
  virtual void SetMode(int width, int height, bool windowed) = 0;
  // Shows an 8-bit frame through a 768-byte RGB palette.
  virtual void Present(const uint8_t* pixels, int width, int height, const uint8_t* palette) = 0;
};

// The back end the graphics library presents to; null presents nowhere.
void SetDisplayBackend(DisplayBackend* backend);
DisplayBackend* GetDisplayBackend();
// Presents the screen window again (after a palette change).
void RepresentScreen();
