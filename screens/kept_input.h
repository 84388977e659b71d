// Opening a menu forgets the pending key and click. A screen that rebuilds
// its menu while it runs keeps what was typed or clicked meanwhile, so that
// no key is lost to a redraw.
#pragma once
#include <cstdint>

#include "ui/toolkit.h"

struct KeptInput {
  int16_t key;
  uint8_t left, right, middle, clickPending;
  int clickX, clickY;
  static KeptInput Take() {
    return KeptInput{gPendingKey, gMouseLeft, gMouseRight, gMouseMiddle, gClickPending, gClickX, gClickY};
  }
  // Back, without losing what arrived while the input was put aside (a
  // key or click taken at a present in between).
  void Merge() const {
    if (!gPendingKey) gPendingKey = key;
    if (!gClickPending && clickPending) {
      gClickPending = clickPending;
      gClickX = clickX;
      gClickY = clickY;
    }
    gMouseLeft = static_cast<uint8_t>(gMouseLeft | left);
    gMouseRight = static_cast<uint8_t>(gMouseRight | right);
    gMouseMiddle = static_cast<uint8_t>(gMouseMiddle | middle);
  }
  void Restore() const {
    gPendingKey = key;
    gMouseLeft = left;
    gMouseRight = right;
    gMouseMiddle = middle;
    gClickPending = clickPending;
    gClickX = clickX;
    gClickY = clickY;
  }
};

// Whether a key, a button or a click waits to be taken that may give a
// command: what the player did since the input was last taken. The middle
// button gives none (and no command takes it away again), nor does an
// arrow key, which only moves the view.
inline bool InputPending() {
  const bool scrollKey = gScrollKeys[0] > 0 || gScrollKeys[1] > 0 || gScrollKeys[2] > 0 || gScrollKeys[3] > 0;
  return (gPendingKey != 0 && !scrollKey) || gMouseLeft || gMouseRight || gClickPending;
}

// Whether a screen pass acts on the player's input, asked once its buttons
// were polled (`polled`, -1 when none was chosen) and its drawing done, just
// before it acts: a button clicked during a wait, which the poll takes, and
// input that came while the screen was drawn count as much as what waited
// when the pass began.
inline bool PassTakesInput(int16_t polled) { return polled != -1 || InputPending(); }

// OpenMenu with the pending input kept.
inline void ReopenMenu(Menu* menu, int x, int y, int id, const char* title) {
  const KeptInput input = KeptInput::Take();
  OpenMenu(menu, x, y, id, title);
  input.Restore();
}
