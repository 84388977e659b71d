// A text file shown a screenful at a time, as the help and formation texts
// are: where the page shown starts, where it stopped, and the starts of the
// pages before it, for PREVIOUS. Starts are 32-bit, so long files page back
// correctly.
#pragma once
#include <cstdint>
#include <cstring>

#include "ui/text_file.h"

// When the buttons of a paged text are offered.
enum class PageButton { kAlways, kAfterFirstPage, kWhileMore };

class TextPages {
 public:
  static constexpr int kDepth = 2000;

  // dropOldest: once kDepth pages are remembered, MORE forgets the oldest
  // start instead of the newest, so PREVIOUS keeps working near the end.
  explicit TextPages(bool dropOldest) : dropOldest_(dropOldest) { std::memset(stack_, 0, sizeof stack_); }

  // Shows the current page in the rectangle; returns where it stopped.
  int32_t Show(const char* path, int x0, int y0, int x1, int y1) {
    if (start_ < 0) {
      start_ = 0;
      depth_ = 0;
    }
    reached_ = ShowTextFile(path, x0, y0, x1, y1, 0, start_);
    return reached_;
  }

  bool Offers(PageButton when) const {
    switch (when) {
      case PageButton::kAfterFirstPage:
        return start_ > 0;
      case PageButton::kWhileMore:
        return reached_ >= 0 && reached_ < kTextFileEnd;
      default:
        return true;
    }
  }

  void Beginning() {
    start_ = 0;
    depth_ = 0;
  }
  // Back to the top of another text; the remembered starts stay.
  void Top() { start_ = 0; }
  void More() {
    if (depth_ >= kDepth) {
      if (!dropOldest_) {
        start_ = reached_;  // shown, but not remembered
        return;
      }
      std::memmove(stack_, stack_ + 1, sizeof stack_ - sizeof stack_[0]);
      depth_ = kDepth - 1;
    }
    stack_[depth_++] = start_;
    start_ = reached_;
  }
  void Previous() {
    if (depth_ > 0) --depth_;
    start_ = stack_[depth_];
  }

 private:
  bool dropOldest_;
  int32_t start_ = 0;
  int32_t reached_ = 0;
  int32_t stack_[kDepth];
  int depth_ = 1;
};
