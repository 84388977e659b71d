#include "screens/standard_buttons.h"

#include "runtime/resources.h"

void StandardButtonColours(Button*) {
  static constexpr uint8_t kInks[6] = {11, 11, 14, 15, 13, 118};
  // The toolkit puts the start-up inks back after every hooked draw.
  for (int t = 0; t < 6; ++t) gTextColours[t][kMessageInkGlyph] = kInks[t];
}
