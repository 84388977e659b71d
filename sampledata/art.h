// Drawing pieces shared by the interface, icon and picture generators:
// button faces in their five states, small symbols and panels.
#pragma once
#include <string>
#include <vector>

#include "sampledata/canvas.h"

namespace sampledata {

enum class Symbol {
  None,
  ArrowUp,
  ArrowDown,
  ArrowLeft,
  ArrowRight,
  Plus,
  Minus,
  Cross,
  Mine,
  Teeth,
  Trench,
  Wire,
  Dots,
  Target,
  Info,
  Flag,
  Star,
  Waypoint,
};

// The small buttons of the support mission menu's unit rows ("newbut.shp"
// and "menubut3.shp"): as tall as the row's caption button (frame 40 of
// "menubut1.shp"), so the rows stack without overlapping, and narrow enough
// that a row of a caption, six of them and its time fits the menu's panel.
constexpr int kRowIconWidth = 11, kRowIconHeight = 13;

// Button state values of the toolkit: 0 normal, 1 hover, 2 pressed,
// 3 hover and pressed, 4 inert.
Canvas ButtonFace(int width, int height, int state, Symbol symbol = Symbol::None,
                  const std::string& caption = "");
// Frames first..first+count-1 of one button: states 0 to count-1.
std::vector<ShapeFrame> ButtonFrames(int width, int height, Symbol symbol = Symbol::None,
                                     const std::string& caption = "", int count = 5);
void DrawSymbol(Canvas& c, Symbol symbol, int x0, int y0, int x1, int y1, uint8_t colour);
// A framed dark panel ("liquid crystal" look) with a bevelled rim.
void DrawPanel(Canvas& c, int x0, int y0, int x1, int y1, uint8_t face, uint8_t rimLight, uint8_t rimDark);
// The flag of flag number n (the nations' flag frames of the map icons):
// tricolours, bicolours, crosses and cantons in colours picked by a fixed
// rule; 26 is the grey neutral flag.
Canvas FlagPicture(int n, int width, int height);

}  // namespace sampledata
