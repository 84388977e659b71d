// Where a screen's texts and buttons stand, for tests of its layout: every
// text drawn while a recorder is alive is kept as the box its characters
// cover (blanks at either end left out, one line high), in its pane and on
// the screen, and the checks name the boxes that leave their pane or
// overlap one another.
#pragma once
#include <string>
#include <vector>

#include "ui/text.h"

struct Menu;

namespace screentest {

struct InkBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // x1 and y1 just past the box
  std::string what;
  bool Overlaps(const InkBox& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  bool Inside(const InkBox& o) const { return x0 >= o.x0 && y0 >= o.y0 && x1 <= o.x1 && y1 <= o.y1; }
  bool Contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
  // Both boxes, under this one's name.
  InkBox Union(const InkBox& o) const;
  std::string Describe() const;
};

struct DrawnText {
  int pane = -1;         // index into gPane, -1 for a pane of no slot
  InkBox inPane;         // pane pixels
  InkBox onScreen;       // screen pixels
  int paneWidth = 0, paneHeight = 0;
};

// Records the texts drawn from its making to its end; the text hook that
// was installed before (the harness's capture) still sees every draw.
class TextRecorder {
 public:
  TextRecorder();
  ~TextRecorder();
  TextRecorder(const TextRecorder&) = delete;
  TextRecorder& operator=(const TextRecorder&) = delete;

  // Each text once: the same text drawn again in the same place (a screen
  // redrawn) is one box.
  const std::vector<DrawnText>& Texts() const { return texts_; }
  void Clear() { texts_.clear(); }

 private:
  static void Hook(const VfxPane* pane, int x, int y, const uint8_t* table, const char* text);
  TextHook chained_;
  std::vector<DrawnText> texts_;
};

// The buttons of a menu as boxes of its pane, the menu's own title button
// (which has no size) left out.
std::vector<InkBox> ButtonBoxes(const Menu* menu);

// One line per text that leaves its pane, and per pair of boxes that
// overlap.
std::vector<std::string> OutsideTheirPane(const std::vector<DrawnText>& texts);
std::vector<std::string> Overlapping(const std::vector<InkBox>& boxes);

}  // namespace screentest
