// Stands between the graphics library and the screen harness: the frame
// presented when the script's last step runs is the screen as the player
// leaves it, and is saved as a picture then (many screens wipe themselves
// on leaving).
#pragma once

#include <filesystem>
#include <string>
#include <utility>

#include "platform/display.h"
#include "tests/support/screen_harness.h"

namespace screentest {

class LastStepPicture : public DisplayBackend {
 public:
  LastStepPicture(ScreenHarness* harness, std::string fileName)
      : harness_(harness), fileName_(std::move(fileName)), kept_(GetDisplayBackend()) {
    SetDisplayBackend(this);
  }
  ~LastStepPicture() override { SetDisplayBackend(kept_); }
  LastStepPicture(const LastStepPicture&) = delete;
  LastStepPicture& operator=(const LastStepPicture&) = delete;
  void SetMode(int width, int height, bool windowed) override { harness_->SetMode(width, height, windowed); }
  void Present(const uint8_t* pixels, int width, int height, const uint8_t* palette) override {
    const bool wasDone = harness_->ScriptDone();
    harness_->Present(pixels, width, height, palette);
    if (!wasDone && harness_->ScriptDone()) saved_ = harness_->SaveFrame(fileName_);
  }
  // Empty until the picture was saved.
  const std::filesystem::path& Saved() const { return saved_; }

 private:
  ScreenHarness* harness_;
  std::string fileName_;
  DisplayBackend* kept_;
  std::filesystem::path saved_;
};

}  // namespace screentest
