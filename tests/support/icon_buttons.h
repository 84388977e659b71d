// Picture buttons say what they do by their picture alone: a shape button
// with no caption whose face shows one colour inside its rim is a blank
// grey box. The check reads the frames of the buttons the active menus
// hold, so a screen test can run it at any frame it presents.
#pragma once
#include <string>
#include <vector>

#include "platform/display.h"

namespace screentest {

// One line per blank picture button of the active menus: its id and frame.
std::vector<std::string> BlankIconButtons();

// True when the frame of the shape image shows more than one colour inside
// a rim of `rim` pixels (a plain button face shows just its face colour).
bool FrameShowsPicture(const void* shape, int frame, int rim = 3);

// Stands between the graphics library and the harness and looks for blank
// picture buttons at every frame presented meanwhile.
class BlankIconWatch : public DisplayBackend {
 public:
  BlankIconWatch();
  ~BlankIconWatch() override;
  BlankIconWatch(const BlankIconWatch&) = delete;
  BlankIconWatch& operator=(const BlankIconWatch&) = delete;
  void SetMode(int width, int height, bool windowed) override;
  void Present(const uint8_t* pixels, int width, int height, const uint8_t* palette) override;
  // Each blank button seen, once, in the order seen.
  const std::vector<std::string>& Blank() const { return blank_; }
  // Presented frames that showed at least one picture button.
  int FramesWithIcons() const { return framesWithIcons_; }

 private:
  DisplayBackend* kept_;
  std::vector<std::string> blank_;
  int framesWithIcons_ = 0;
};

}  // namespace screentest
