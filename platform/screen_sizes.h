// The screen-size library: picks a supported screen size for a requested
// width and says how far the 640 by 480 layout grows to fill it.
#pragma once

// In: *width requested. Out: *width and *height of the screen, *extraWidth
// and *extraHeight the growth over 640 by 480.
void setScreenSizes(int* width, int* height, int* extraWidth, int* extraHeight);
