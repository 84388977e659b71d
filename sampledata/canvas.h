// An 8-bit drawing surface for the generated pictures: plain shapes,
// bevels, painted captions and texture, turned into shape frames at the end.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "formats/shape.h"
#include "sampledata/palette.h"

namespace sampledata {

struct Point {
  double x, y;
};

class Canvas {
 public:
  Canvas(int width, int height, uint8_t fill = pal::kClear);
  int width() const { return width_; }
  int height() const { return height_; }
  uint8_t Get(int x, int y) const;
  void Set(int x, int y, uint8_t c);
  const std::vector<uint8_t>& pixels() const { return pixels_; }

  void Fill(uint8_t c);
  // x1, y1 exclusive.
  void FillRect(int x0, int y0, int x1, int y1, uint8_t c);
  void FrameRect(int x0, int y0, int x1, int y1, uint8_t c);
  void Line(double x0, double y0, double x1, double y1, uint8_t c, double thickness = 1.0);
  void FillEllipse(double cx, double cy, double rx, double ry, uint8_t c);
  void FillCircle(double cx, double cy, double r, uint8_t c) { FillEllipse(cx, cy, r, r, c); }
  void FillPolygon(const std::vector<Point>& points, uint8_t c);
  // A raised (or, pressed, sunk) edge of the given width inside the rectangle.
  void Bevel(int x0, int y0, int x1, int y1, uint8_t light, uint8_t dark, int width);
  // Captions in the 5x8 alphabet, magnified; a shadow colour other than
  // kClear draws a drop shadow one pixel down-right.
  void Text(int x, int y, const std::string& text, uint8_t c, int scale = 1,
            uint8_t shadow = pal::kClear, bool bold = false);
  static int TextWidth(const std::string& text, int scale = 1, bool bold = false);
  void TextCentred(int x0, int y0, int x1, int y1, const std::string& text, uint8_t c, int scale = 1,
                   uint8_t shadow = pal::kClear, bool bold = false);
  // Every visible pixel whose neighbour is clear gets an outline.
  void Outline(uint8_t c);
  // Draws another canvas at (x, y); its clear pixels are skipped.
  void Blit(const Canvas& other, int x, int y);
  // Replaces each visible pixel by one of the given colours at random
  // (a texture painted with the seeded generator).
  template <typename Rng>
  void Speckle(Rng& rng, const std::vector<uint8_t>& colours, int percent) {
    for (auto& p : pixels_)
      if (p != pal::kClear && rng.Below(100) < percent)
        p = colours[static_cast<size_t>(rng.Below(static_cast<int>(colours.size())))];
  }
  Canvas Mirrored() const;

  ShapeFrame ToFrame(int originX = 0, int originY = 0) const;

 private:
  int width_, height_;
  std::vector<uint8_t> pixels_;
};

}  // namespace sampledata
