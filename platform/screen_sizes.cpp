#include "platform/screen_sizes.h"

#include <cstdint>
#include <cstdlib>

namespace {

struct ScreenSize {
  int width, height;
};
constexpr ScreenSize kSizes[] = {{640, 480}, {800, 600}, {1024, 768}, {1152, 864}, {1280, 1024}, {1600, 1280}};

}  // namespace

void setScreenSizes(int* width, int* height, int* extraWidth, int* extraHeight) {
  // The width comes from the profile and may be anything an int holds; the
  // distances are taken in 64 bits so that none overflows.
  const int64_t requested = width ? *width : kSizes[0].width;
  // Nearest offered width; on a tie the smaller one.
  const ScreenSize* best = &kSizes[0];
  for (const ScreenSize& size : kSizes) {
    if (std::llabs(size.width - requested) < std::llabs(best->width - requested)) best = &size;
  }
  if (width) *width = best->width;
  if (height) *height = best->height;
  if (extraWidth) *extraWidth = best->width - kSizes[0].width;
  if (extraHeight) *extraHeight = best->height - kSizes[0].height;
}
