// What a close of the window (or SIGTERM) keeps before the program ends.
// A place that holds the player's work while it runs (a battle, the
// scenario editor, the user campaign editor) says how that work is kept;
// the innermost such place answers. The program ends right after, so a
// keeper does not ask: it saves, and says on stderr what failed.
#pragma once
#include <functional>

class KeptOnClose {
 public:
  explicit KeptOnClose(std::function<void()> keep);
  ~KeptOnClose();
  KeptOnClose(const KeptOnClose&) = delete;
  KeptOnClose& operator=(const KeptOnClose&) = delete;

 private:
  std::function<void()> keep_;
  KeptOnClose* outer_;
  friend void KeepWorkOnClose();
};

// Runs the innermost place's keeper, once even when it is asked again
// while it runs; nothing when no such place runs.
void KeepWorkOnClose();
