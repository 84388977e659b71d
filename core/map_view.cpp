#include "core/map_view.h"

#include "core/resources.h"

int gViewLayout;
int16_t gViewLeft, gViewTop;
int16_t gViewCols, gViewRows;
int gMapPaneIndex;
int16_t gCursorX, gCursorY;
int16_t gCursorShape;
uint8_t gCursorHidden;

namespace {

// Per zoom: column step W, row step R, width margin M, height margin T of
// the hex outline.
struct ViewStep {
  int column, row, widthMargin, heightMargin;
};
constexpr ViewStep kViewSteps[6] = {
    {11, 7, 5, 3}, {23, 18, 11, 5}, {35, 27, 17, 8}, {47, 36, 23, 11}, {52, 44, 26, 13}, {78, 66, 39, 20},
};

}  // namespace

void ComputeViewSize(int width, int height) {
  const ViewStep& s = kViewSteps[gZoom >= 0 && gZoom < 6 ? gZoom : 4];
  gViewCols = static_cast<int16_t>((width - s.widthMargin) / s.column);
  gViewRows = static_cast<int16_t>((height - s.heightMargin) / s.row);
}
