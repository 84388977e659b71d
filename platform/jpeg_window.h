// A window of its own that shows one RGB picture full screen (the intro
// picture). Headless, no window is opened but the handle is kept, so the
// caller runs the same way.
#pragma once
#include <cstdint>

#include "platform/jpeg_decode.h"

// Returns a handle, 0 when the window cannot be made.
int PictureWindowOpen(const char* title, const JpegImage& image);
// Draws the picture again (a window that was covered loses it).
void PictureWindowRefresh(int window);
void PictureWindowClose(int window);
// The title of the picture window that is open, null when none (tests).
const char* ShownPictureTitle();
