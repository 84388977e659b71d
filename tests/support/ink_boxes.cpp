/*
 * Records every text drawn while a TextRecorder lives as one box per line, blanks at either end
 * left out, in its pane's pixels and on the screen, and turns buttons into boxes so tests can name
 * boxes that overlap or leave their pane. The static hook has no object of its own and reaches the
 * live recorder through file globals the constructor sets, so only one recorder can record at a
 * time.
 */
#include "tests/support/ink_boxes.h"

#include <algorithm>
#include <string_view>

#include "ui/panes.h"
#include "ui/toolkit.h"

namespace screentest {

namespace {

// Null outside a recorder's life; the hook then does nothing, not even call the chained hook.
TextRecorder* gRecorder = nullptr;
std::vector<DrawnText>* gTexts = nullptr;

int Advance(std::string_view s) { return TextWidth(std::string(s).c_str()); }

}  // namespace

InkBox InkBox::Union(const InkBox& o) const {
  return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1), what};
}

std::string InkBox::Describe() const {
  return "\"" + what + "\" (" + std::to_string(x0) + "," + std::to_string(y0) + ")-(" + std::to_string(x1) + "," +
         std::to_string(y1) + ")";
}

TextRecorder::TextRecorder() : chained_(gTextHook) {
  gRecorder = this;
  gTexts = &texts_;
  gTextHook = &TextRecorder::Hook;
}

TextRecorder::~TextRecorder() {
  // The earlier hook is put back only while ours is still installed, so a hook set after this
  // recorder is not undone.
  if (gTextHook == &TextRecorder::Hook) gTextHook = chained_;
  gRecorder = nullptr;
  gTexts = nullptr;
}

void TextRecorder::Hook(const VfxPane* pane, int x, int y, const uint8_t* table, const char* text) {
  if (!gRecorder) return;
  // The chained hook runs first so the earlier capture sees every draw, null texts included.
  if (gRecorder->chained_) gRecorder->chained_(pane, x, y, table, text);
  if (!text) return;
  const int index = PaneIndex(pane);
  const int height = FontHeight(gFont);
  // A text may end in line breaks; what follows a break starts at the left
  // margin a line lower.
  std::string_view rest(text);
  int lineX = x, lineY = y;
  while (true) {
    const size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    const size_t first = line.find_first_not_of(' ');
    // A line of blanks alone gives no box.
    if (first != std::string_view::npos) {
      const size_t last = line.find_last_not_of(' ');
      DrawnText d;
      d.pane = index;
      // The box starts past the leading blanks and ends past the last non-blank: drawn at x 10
      // with leading blanks 8 wide and the line up to its last letter 24 wide, it spans 18 to 34.
      d.inPane = {lineX + Advance(line.substr(0, first)), lineY, lineX + Advance(line.substr(0, last + 1)),
                  lineY + height, std::string(line.substr(first, last + 1 - first))};
      d.onScreen = d.inPane;
      // A pane of no slot keeps the screen box equal to the pane box and a pane size of zero;
      // OutsideTheirPane skips it.
      if (index >= 0) {
        d.onScreen.x0 += gPaneRect[index][0];
        d.onScreen.x1 += gPaneRect[index][0];
        d.onScreen.y0 += gPaneRect[index][1];
        d.onScreen.y1 += gPaneRect[index][1];
        d.paneWidth = gPaneRect[index][2] - gPaneRect[index][0];
        d.paneHeight = gPaneRect[index][3] - gPaneRect[index][1];
      }
      bool seen = false;
      for (const DrawnText& t : *gTexts)
        seen = seen || (t.pane == d.pane && t.onScreen.what == d.onScreen.what && t.onScreen.x0 == d.onScreen.x0 &&
                        t.onScreen.y0 == d.onScreen.y0);
      if (!seen) gTexts->push_back(d);
    }
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
    // Lines after a break start at the left margin, not at the first line's x.
    lineX = gTextLeft;
    lineY += height;
  }
}

std::vector<InkBox> ButtonBoxes(const Menu* menu) {
  std::vector<InkBox> boxes;
  if (!menu) return boxes;
  for (const Button* b = menu->first; b; b = b->next) {
    // The first button is the menu's title; buttons of no width or height give no box either.
    if (b == menu->first || b->x1 <= b->x0 || b->y1 <= b->y0) continue;
    boxes.push_back({b->x0, b->y0, b->x1, b->y1, "button " + std::to_string(b->id)});
  }
  return boxes;
}

std::vector<std::string> OutsideTheirPane(const std::vector<DrawnText>& texts) {
  std::vector<std::string> out;
  for (const DrawnText& t : texts) {
    if (t.pane < 0) continue;
    // The pane box runs from 0,0 to its width and height, so a text whose x1 equals the width
    // still fits, as x1 is just past the box.
    const InkBox pane{0, 0, t.paneWidth, t.paneHeight, ""};
    if (!t.inPane.Inside(pane))
      out.push_back(t.inPane.Describe() + " leaves pane " + std::to_string(t.pane) + " of " +
                    std::to_string(t.paneWidth) + " x " + std::to_string(t.paneHeight));
  }
  return out;
}

std::vector<std::string> Overlapping(const std::vector<InkBox>& boxes) {
  std::vector<std::string> out;
  // Each unordered pair is tried once, in list order.
  for (size_t i = 0; i < boxes.size(); ++i)
    for (size_t k = i + 1; k < boxes.size(); ++k)
      if (boxes[i].Overlaps(boxes[k])) out.push_back(boxes[i].Describe() + " overlaps " + boxes[k].Describe());
  return out;
}

}  // namespace screentest
