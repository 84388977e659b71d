/*
 * Finds the picture buttons of the active menus whose frame draws as one colour inside its rim.
 * IsPictureButton picks shape buttons with no caption, no draw hook and a frame index the shape
 * has. FrameShowsPicture draws that frame into a scratch pane over a fixed background and counts
 * the colours inside the rim. BlankIconWatch takes the current display backend's place, runs the
 * check at every presented frame before handing the frame on, and puts the old backend back when
 * it goes.
 */
#include "tests/support/icon_buttons.h"

#include <algorithm>
#include <set>

#include "platform/vfx.h"
#include "ui/toolkit.h"

namespace screentest {

namespace {

bool IsPictureButton(const Button* b) {
  // The frame must be within the shape's frame count, so a button passing here is never turned
  // down by FrameShowsPicture's own range test.
  return b->shape && b->caption[0] == 0 && b->drawHook == nullptr && b->frames[0] >= 0 &&
         b->frames[0] < VfxShapeFrameCount(b->shape);
}

int CountPictureButtons() {
  int n = 0;
  for (Menu* m = gActiveMenus; m; m = m->next)
    for (Button* b = m->first; b; b = b->next)
      if (IsPictureButton(b)) ++n;
  return n;
}

}  // namespace

bool FrameShowsPicture(const void* shape, int frame, int rim) {
  if (!shape || frame < 0 || frame >= VfxShapeFrameCount(shape)) return false;
  const int size = VfxShapeFrameSize(shape, frame);
  // The size packs the width in the high 16 bits and the height in the low; 0x00200018 is 32 wide
  // and 24 high.
  const int w = (size >> 16) & 0xFFFF, h = size & 0xFFFF;
  // With the default rim of 3, a frame must be at least 7 pixels each way to leave an inner area
  // to read.
  if (w <= 2 * rim || h <= 2 * rim) return false;
  const int origin = VfxShapeFrameOrigin(shape, frame);
  const int window = VfxCreateWindow(w, h);
  VfxPane* pane = VfxCreatePane(window, 0, 0, w - 1, h - 1);
  constexpr int kBackground = 255;
  // Pixels the shape leaves undrawn keep this colour, so a shape covering only part of the inner
  // area still shows two colours.
  VfxWipePane(pane, kBackground);
  VfxDrawShape(pane, shape, frame, (origin >> 16) & 0xFFFF, origin & 0xFFFF);
  std::set<int> colours;
  for (int y = rim; y < h - rim; ++y)
    for (int x = rim; x < w - rim; ++x) colours.insert(VfxReadPixel(pane, x, y));
  VfxDestroyPane(pane);
  VfxDestroyWindow(window);
  return colours.size() > 1;
}

std::vector<std::string> BlankIconButtons() {
  std::vector<std::string> blank;
  for (Menu* m = gActiveMenus; m; m = m->next)
    for (Button* b = m->first; b; b = b->next)
      if (IsPictureButton(b) && !FrameShowsPicture(b->shape, b->frames[0]))
        blank.push_back("button " + std::to_string(b->id) + " frame " + std::to_string(b->frames[0]));
  return blank;
}

BlankIconWatch::BlankIconWatch() : kept_(GetDisplayBackend()) {
  SetDisplayBackend(this);
}

BlankIconWatch::~BlankIconWatch() { SetDisplayBackend(kept_); }

void BlankIconWatch::SetMode(int width, int height, bool windowed) { kept_->SetMode(width, height, windowed); }

void BlankIconWatch::Present(const uint8_t* pixels, int width, int height, const uint8_t* palette) {
  // Counted before the frame goes on to the kept backend, from the menus as they stand at this
  // present.
  if (CountPictureButtons() > 0) ++framesWithIcons_;
  for (const std::string& b : BlankIconButtons())
    if (std::find(blank_.begin(), blank_.end(), b) == blank_.end()) blank_.push_back(b);
  kept_->Present(pixels, width, height, palette);
}

}  // namespace screentest
