// The test window's procedure: it keeps every message it receives and
// passes each on to the default procedure, as the game's own does.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/sal.h"

namespace windowtest {

struct Seen {
  uint32_t message;
  uintptr_t wParam;
  intptr_t lParam;
  bool operator==(const Seen&) const = default;
};

inline std::vector<Seen> gSeen;

inline intptr_t RecordingProc(int window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  gSeen.push_back(Seen{message, wParam, lParam});
  return SalDefaultWindowProc(window, message, wParam, lParam);
}

// Serves the waiting messages; what the window received meanwhile.
inline std::vector<Seen> ServeSeen() {
  gSeen.clear();
  SalServeMessages();
  return gSeen;
}

// A mouse message's position as lParam holds it.
inline intptr_t Point(int x, int y) { return x | y << 16; }

}  // namespace windowtest
