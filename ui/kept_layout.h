// The toolkit and text settings a screen changes for its own buttons and
// texts (the least text-button width, the button style, the font, the left
// margin of printed lines), taken when the screen opens and put back when it
// leaves: the screen it was opened from finds them as it left them, and its
// buttons keep their sizes.
#pragma once
#include <cstdint>

#include "ui/text.h"
#include "ui/toolkit.h"

class KeptButtonLayout {
 public:
  KeptButtonLayout()
      : minWidth_(gMinButtonWidth), style_(gButtonStyle), font_(gFont), textLeft_(gTextLeft) {}
  ~KeptButtonLayout() {
    gMinButtonWidth = minWidth_;
    gButtonStyle = style_;
    gFont = font_;
    gTextLeft = textLeft_;
  }
  KeptButtonLayout(const KeptButtonLayout&) = delete;
  KeptButtonLayout& operator=(const KeptButtonLayout&) = delete;

 private:
  int16_t minWidth_;
  ButtonStyle style_;
  const void* font_;
  int16_t textLeft_;
};
