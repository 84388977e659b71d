#include "flow/kept_on_close.h"

#include <utility>

namespace {

KeptOnClose* gInnermost = nullptr;

}  // namespace

KeptOnClose::KeptOnClose(std::function<void()> keep) : keep_(std::move(keep)), outer_(gInnermost) {
  gInnermost = this;
}

KeptOnClose::~KeptOnClose() { gInnermost = outer_; }

void KeepWorkOnClose() {
  // A keeper that shows a failure pumps the window's messages, and a second
  // close may come through them.
  static bool keeping = false;
  if (keeping || !gInnermost) return;
  keeping = true;
  gInnermost->keep_();
  keeping = false;
}
