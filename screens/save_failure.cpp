#include "screens/save_failure.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/vfx.h"
#include "save/save_container.h"
#include "ui/panes.h"
#include "ui/text.h"
#include "ui/toolkit.h"
#include "ui/waits.h"

namespace {

constexpr int kBoxWidth = 400;
constexpr int kMargin = 6;
constexpr int kMaxReasonLines = 5;
constexpr int kPaper = 15;
constexpr int kFrame = 14;

// The box: `headline`, `text` wrapped below it and `last` under a gap.
// Waits for the answer, then closes the box and puts back what it covered:
// the screen under it is seen again as it was. A question waits for a key
// (clicks meanwhile are forgotten) and gives it, A..Z lowered; a notice
// takes a key or a click, and gives 0.
int ShowBox(const char* headline, const std::string& text, const char* last, bool question) {
  const int lineHeight = std::max(FontHeight(gFont), 10) + 2;
  const std::vector<std::string> lines = WrapToWidth(text, kBoxWidth - 2 * kMargin, kMaxReasonLines);
  const int height = lineHeight * (static_cast<int>(lines.size()) + 3) + 2 * kMargin;
  int dx, dy;
  CentringOffsets(&dx, &dy);
  const int top = 240 - height / 2;
  const int popup = OpenPopupPane(120 + dx, top + dy, 120 + kBoxWidth + dx, top + height + dy);
  if (popup < 0) return 0;
  const VfxPane* pane = gPane[popup];
  // What the box covers goes back as it closes: the screen under it is
  // live again at once, and must be seen so, whether or not the caller
  // draws it anew.
  std::vector<uint8_t> under(static_cast<size_t>(kBoxWidth) * height);
  size_t at = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < kBoxWidth; ++x)
      under[at++] = static_cast<uint8_t>(VfxReadPixel(pane, x, y));
  VfxWipePane(pane, kPaper);
  VfxDrawLine(pane, 0, 0, kBoxWidth - 1, 0, 0, kFrame);
  VfxDrawLine(pane, kBoxWidth - 1, 0, kBoxWidth - 1, height - 1, 0, kFrame);
  VfxDrawLine(pane, kBoxWidth - 1, height - 1, 0, height - 1, 0, kFrame);
  VfxDrawLine(pane, 0, height - 1, 0, 0, 0, kFrame);
  const int kept = gCurrentPane;
  const int16_t keptBackground = gTextBackground;
  gCurrentPane = popup;
  gTextBackground = -1;
  int y = kMargin;
  PrintCentred(0, y, kBoxWidth, y + lineHeight, "%s", headline);
  y += lineHeight;
  for (const std::string& line : lines) {
    PrintCentred(0, y, kBoxWidth, y + lineHeight, "%s", line.c_str());
    y += lineHeight;
  }
  y += lineHeight;
  PrintCentred(0, y, kBoxWidth, y + lineHeight, "%s", last);
  gCurrentPane = kept;
  gTextBackground = keptBackground;
  // The wait presents the box: a key pressed before it is not taken as
  // having read it.
  int key = 0;
  if (question)
    key = WaitForKeyLowered();
  else
    WaitForInput();
  // The key or click dismissed the box: it is not for the screen beneath.
  gPendingKey = 0;
  gClickPending = 0;
  ResetMouseButtons();
  at = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < kBoxWidth; ++x) VfxWritePixel(pane, x, y, under[at++]);
  ClosePopupPane(popup);
  return key;
}

}  // namespace

void ShowSaveFailure(const char* headline, const char* reason) {
  ShowFailureBox(headline, reason ? reason : gContainerError);
}

void ShowFailureBox(const char* headline, const char* reason) {
  const std::string why = reason ? reason : "";
  ShowBox(headline, why.empty() ? "no reason was given" : why, "Press a key to continue", false);
}

bool AskInBox(const char* headline, const char* question) {
  return ShowBox(headline, question ? question : "", "Y/N", true) == 'y';
}
