/*
 * Paints the shared interface pieces onto a Canvas in palette colours. DrawSymbol fits one vector
 * symbol into a rectangle. ButtonFace builds one toolkit state from a face fill, a bevel, an outer
 * frame, and an optional symbol and caption drawn through DrawSymbol. ButtonFrames turns states 0
 * to count-1 into shape frames. DrawPanel and FlagPicture paint panels and flags, and the flags
 * reuse the star symbol. No state is kept between calls.
 */
#include "sampledata/art.h"

#include <algorithm>

namespace sampledata {

using namespace pal;

void DrawSymbol(Canvas& c, Symbol symbol, int x0, int y0, int x1, int y1, uint8_t colour) {
  const double w = x1 - x0, h = y1 - y0;
  const double cx = x0 + w / 2.0, cy = y0 + h / 2.0;
  // Each symbol is centred with a radius of half the shorter side less one pixel. For the
  // rectangle 0,0 to 20,12 that gives centre 10,6 and radius 12 / 2 - 1 = 5, so wide rectangles
  // still get square symbols.
  const double r = std::min(w, h) / 2.0 - 1.0;
  switch (symbol) {
    case Symbol::None:
      break;
    case Symbol::ArrowUp:
      // In each arrow the tip reaches the full radius while the base stops at 0.6 of it, leaving a
      // margin behind the base.
      c.FillPolygon({{cx, cy - r}, {cx + r, cy + r * 0.6}, {cx - r, cy + r * 0.6}}, colour);
      break;
    case Symbol::ArrowDown:
      c.FillPolygon({{cx - r, cy - r * 0.6}, {cx + r, cy - r * 0.6}, {cx, cy + r}}, colour);
      break;
    case Symbol::ArrowLeft:
      c.FillPolygon({{cx - r, cy}, {cx + r * 0.6, cy - r}, {cx + r * 0.6, cy + r}}, colour);
      break;
    case Symbol::ArrowRight:
      c.FillPolygon({{cx - r * 0.6, cy - r}, {cx + r, cy}, {cx - r * 0.6, cy + r}}, colour);
      break;
    case Symbol::Plus:
      c.Line(cx - r, cy, cx + r, cy, colour, 2.5);
      c.Line(cx, cy - r, cx, cy + r, colour, 2.5);
      break;
    case Symbol::Minus:
      c.Line(cx - r, cy, cx + r, cy, colour, 2.5);
      break;
    case Symbol::Cross:
      c.Line(cx - r * 0.8, cy - r * 0.8, cx + r * 0.8, cy + r * 0.8, colour, 2.5);
      c.Line(cx - r * 0.8, cy + r * 0.8, cx + r * 0.8, cy - r * 0.8, colour, 2.5);
      break;
    case Symbol::Mine:
      c.FillCircle(cx, cy, r * 0.55, colour);
      // Four spokes: i % 2 picks left or right and i / 2 picks up or down. So i = 0 to 3 reach the
      // four diagonal corners at 0.8 of the radius.
      for (int i = 0; i < 4; ++i) {
        const double dx = (i % 2 ? 1 : -1) * r * 0.8, dy = (i / 2 ? 1 : -1) * r * 0.8;
        c.Line(cx, cy, cx + dx, cy + dy, colour, 1.5);
      }
      break;
    case Symbol::Teeth:
      // Three triangles with their centres at -0.7r, 0 and +0.7r, each 0.6r wide at the base and
      // pointing up.
      for (int i = -1; i <= 1; ++i)
        c.FillPolygon({{cx + i * r * 0.7 - r * 0.3, cy + r * 0.6}, {cx + i * r * 0.7 + r * 0.3, cy + r * 0.6},
                       {cx + i * r * 0.7, cy - r * 0.6}},
                      colour);
      break;
    case Symbol::Trench:
      c.Line(cx - r, cy - r * 0.3, cx - r * 0.3, cy + r * 0.3, colour, 2.0);
      c.Line(cx - r * 0.3, cy + r * 0.3, cx + r * 0.3, cy - r * 0.3, colour, 2.0);
      c.Line(cx + r * 0.3, cy - r * 0.3, cx + r, cy + r * 0.3, colour, 2.0);
      break;
    case Symbol::Wire:
      c.Line(cx - r, cy - r * 0.4, cx + r, cy - r * 0.4, colour, 1.0);
      c.Line(cx - r, cy + r * 0.4, cx + r, cy + r * 0.4, colour, 1.0);
      // Five barbs, 0.4r apart, each leaning a fixed 4 pixels from top to bottom whatever the
      // symbol's size.
      for (int i = -2; i <= 2; ++i) c.Line(cx + i * r * 0.4 - 2, cy - r * 0.7, cx + i * r * 0.4 + 2, cy + r * 0.7, colour);
      break;
    case Symbol::Dots:
      // i % 3 gives the columns -1, 0 and 1, and i / 3 gives the rows at -0.5 and +0.5. So the
      // first three dots form the upper row and the last two sit below the left and centre dots.
      for (int i = 0; i < 5; ++i) c.FillCircle(cx + (i % 3 - 1) * r * 0.6, cy + (i / 3 - 0.5) * r * 0.8, 1.5, colour);
      break;
    case Symbol::Target:
      c.FrameRect(static_cast<int>(cx - r), static_cast<int>(cy - r), static_cast<int>(cx + r + 1),
                  static_cast<int>(cy + r + 1), colour);
      c.Line(cx - r, cy, cx + r, cy, colour);
      c.Line(cx, cy - r, cx, cy + r, colour);
      break;
    case Symbol::Info:
      // The letter is placed at a fixed offset from the centre and does not scale with the
      // rectangle.
      c.Text(static_cast<int>(cx - 2), static_cast<int>(cy - 4), "i", colour);
      break;
    case Symbol::Flag:
      c.Line(cx - r * 0.6, cy - r, cx - r * 0.6, cy + r, colour, 1.5);
      c.FillPolygon({{cx - r * 0.6, cy - r}, {cx + r, cy - r * 0.5}, {cx - r * 0.6, cy}}, colour);
      break;
    case Symbol::Star:
      c.FillPolygon({{cx, cy - r}, {cx + r * 0.3, cy - r * 0.2}, {cx + r, cy - r * 0.2}, {cx + r * 0.4, cy + r * 0.25},
                     {cx + r * 0.6, cy + r}, {cx, cy + r * 0.5}, {cx - r * 0.6, cy + r}, {cx - r * 0.4, cy + r * 0.25},
                     {cx - r, cy - r * 0.2}, {cx - r * 0.3, cy - r * 0.2}},
                    colour);
      break;
    case Symbol::Waypoint:
      c.Line(cx - r, cy + r * 0.6, cx, cy - r * 0.2, colour, 1.5);
      c.Line(cx, cy - r * 0.2, cx + r, cy + r * 0.3, colour, 1.5);
      c.FillCircle(cx - r, cy + r * 0.6, 2, colour);
      c.FillCircle(cx + r, cy + r * 0.3, 2, colour);
      // The small cross above the path is always red, whatever colour the caller passes.
      c.Line(cx - r * 0.4, cy - r, cx + r * 0.4, cy - r * 0.3, kRed, 1.5);
      c.Line(cx - r * 0.4, cy - r * 0.3, cx + r * 0.4, cy - r, kRed, 1.5);
      break;
  }
}

Canvas ButtonFace(int width, int height, int state, Symbol symbol, const std::string& caption) {
  Canvas c(width, height, kBlack);
  // States 2 and 3 count as pressed and 1 and 3 as hover. State 4 switches every colour to greys,
  // and any other number draws the normal face.
  const bool pressed = state == 2 || state == 3;
  const bool hover = state == 1 || state == 3;
  uint8_t face = kSteelDark, light = kSteelLight, dark = kSteelDeep, ink = kWhite;
  if (hover) face = kSteel;
  // Pressed buttons use mid steel while hovered and the deepest steel otherwise, so both are
  // darker than the hover face.
  if (pressed) face = hover ? kSteelMid : kSteelDeep;
  if (state == 4) {
    face = kGrey3;
    light = kGrey4;
    dark = kGrey2;
    ink = kGrey6;
  }
  c.FillRect(1, 1, width - 1, height - 1, face);
  // Only the normal and hover faces use this width. Pressed and inert faces always get a one-pixel
  // rim, and buttons under 16 x 12 get one pixel in every state.
  const int bevel = (width >= 16 && height >= 12) ? 2 : 1;
  if (state == 4)
    c.Bevel(1, 1, width - 1, height - 1, light, dark, 1);
  else if (pressed)
    c.Bevel(1, 1, width - 1, height - 1, dark, light, 1);
  else
    c.Bevel(1, 1, width - 1, height - 1, light, dark, bevel);
  c.FrameRect(0, 0, width, height, hover ? kYellow : kBlack);
  // Symbol and caption both move one pixel right and down while pressed, following the sunken rim.
  const int shift = pressed ? 1 : 0;
  if (symbol != Symbol::None) {
    // On a 30 x 26 button the inset is max(2, 26 / 5) = 5, so the symbol fits 5..25 by 5..21
    // before the press shift.
    const int inset = std::max(2, std::min(width, height) / 5);
    DrawSymbol(c, symbol, inset + shift, inset + shift, width - inset + shift, height - inset + shift,
               hover ? kYellow : ink);
  }
  if (!caption.empty())
    c.TextCentred(shift, shift, width + shift, height + shift, caption, hover ? kYellow : ink, 1, kBlack);
  return c;
}

std::vector<ShapeFrame> ButtonFrames(int width, int height, Symbol symbol, const std::string& caption, int count) {
  std::vector<ShapeFrame> frames;
  // The frame index equals the state, so a count above 5 adds faces for states past 4, and those
  // are drawn as normal faces.
  for (int s = 0; s < count; ++s) frames.push_back(ButtonFace(width, height, s, symbol, caption).ToFrame());
  return frames;
}

void DrawPanel(Canvas& c, int x0, int y0, int x1, int y1, uint8_t face, uint8_t rimLight, uint8_t rimDark) {
  // The outer rim is two pixels and the face starts three pixels in, so the black fill shows as a
  // one-pixel line between the raised outer rim and the inverted inner one.
  c.FillRect(x0, y0, x1, y1, kBlack);
  c.Bevel(x0, y0, x1, y1, rimLight, rimDark, 2);
  c.FillRect(x0 + 3, y0 + 3, x1 - 3, y1 - 3, face);
  c.Bevel(x0 + 3, y0 + 3, x1 - 3, y1 - 3, rimDark, rimLight, 1);
}

// Flag of flag number n: tricolours, bicolours, crosses and cantons in
// colours picked by a fixed rule; 26 is the grey neutral flag.
Canvas FlagPicture(int n, int width, int height) {
  Canvas c(width, height, kWhite);
  const uint8_t colours[] = {kRed, kWhite, kSlate, kGreen, kYellow, kBlack, 119, kBrick, kLeaf, 100};
  // For n = 3, k = 0, 1 and 2 give 21, 24 and 27, which is indexes 1, 4 and 7: white, yellow and
  // brick. Pattern 3 then draws a white top half, a yellow bottom half and a brick star.
  auto pick = [&](int k) { return colours[static_cast<size_t>((n * 7 + k * 3 + n / 10) % 10)]; };
  uint8_t a = pick(0), b = pick(1), d = pick(2);
  // These checks keep the three colours apart. A second colour equal to the first becomes white,
  // and a third that matches either becomes yellow if black is already taken, else black.
  if (b == a) b = kWhite;
  if (d == a || d == b) d = (a == kBlack || b == kBlack) ? kYellow : kBlack;
  // The colours are worked out first, but the neutral flag returns before any pattern or black
  // frame is drawn.
  if (n == 26) {
    c.Fill(kStone2);
    c.FrameRect(0, 0, width, height, kStone5);
    return c;
  }
  // n % 5 picks the layout: 0 horizontal thirds, 1 vertical thirds, 2 a cross, 3 halves with a
  // star at top left, 4 a field with a top-left canton and a star on the right.
  switch (n % 5) {
    case 0:
      // Multiplying before dividing keeps the stripes gap-free: for height 20 the edges fall at 0,
      // 6, 13 and 20.
      for (int i = 0; i < 3; ++i) c.FillRect(0, height * i / 3, width, height * (i + 1) / 3, i == 0 ? a : (i == 1 ? b : d));
      break;
    case 1:
      for (int i = 0; i < 3; ++i) c.FillRect(width * i / 3, 0, width * (i + 1) / 3, height, i == 0 ? a : (i == 1 ? b : d));
      break;
    case 2:
      c.Fill(a);
      // Both bars are height / 4 thick, so the vertical and horizontal arms match.
      c.FillRect(width * 3 / 10, 0, width * 3 / 10 + height / 4, height, b);
      c.FillRect(0, height * 3 / 8, width, height * 3 / 8 + height / 4, b);
      break;
    case 3:
      c.FillRect(0, 0, width, height / 2, a);
      c.FillRect(0, height / 2, width, height, b);
      DrawSymbol(c, Symbol::Star, 1, 1, height / 2 + 2, height / 2 + 2, d);
      break;
    default:
      c.Fill(a);
      c.FillRect(0, 0, width / 2, height / 2, b);
      DrawSymbol(c, Symbol::Star, width / 2, height / 4, width - 2, height * 3 / 4 + 2, d);
      break;
  }
  c.FrameRect(0, 0, width, height, kBlack);
  return c;
}

}  // namespace sampledata
