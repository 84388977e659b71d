/*
 * Implements the 8-bit drawing surface as a row-major pixel vector of width times height. Every
 * drawing routine writes through the bounds-checked Set or the clipped FillRect, so shapes may run
 * off the edges harmlessly. Reads outside the canvas return kClear, which Outline, Blit and Text
 * treat as no pixel at all. FrameRect and Bevel are built from FillRect, and TextCentred from
 * TextWidth and Text. ToFrame copies a finished canvas into a ShapeFrame.
 */
#include "sampledata/canvas.h"

#include <algorithm>
#include <cmath>

#include "sampledata/glyphs.h"

namespace sampledata {

// Negative sizes clamp to zero, giving an empty canvas on which every Get returns kClear and every
// Set is dropped.
Canvas::Canvas(int width, int height, uint8_t fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      pixels_(static_cast<size_t>(width_) * height_, fill) {}

uint8_t Canvas::Get(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return pal::kClear;
  return pixels_[static_cast<size_t>(y) * width_ + x];
}

void Canvas::Set(int x, int y, uint8_t c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<size_t>(y) * width_ + x] = c;
}

void Canvas::Fill(uint8_t c) { std::fill(pixels_.begin(), pixels_.end(), c); }

// Clips the half-open rectangle to the canvas, so an empty or inverted range draws nothing.
void Canvas::FillRect(int x0, int y0, int x1, int y1, uint8_t c) {
  for (int y = std::max(y0, 0); y < std::min(y1, height_); ++y)
    for (int x = std::max(x0, 0); x < std::min(x1, width_); ++x) pixels_[static_cast<size_t>(y) * width_ + x] = c;
}

// Four one-pixel strips along the inner edges; each corner pixel is painted twice.
void Canvas::FrameRect(int x0, int y0, int x1, int y1, uint8_t c) {
  FillRect(x0, y0, x1, y0 + 1, c);
  FillRect(x0, y1 - 1, x1, y1, c);
  FillRect(x0, y0, x0 + 1, y1, c);
  FillRect(x1 - 1, y0, x1, y1, c);
}

void Canvas::Line(double x0, double y0, double x1, double y1, uint8_t c, double thickness) {
  const double dx = x1 - x0, dy = y1 - y0;
  const double length = std::sqrt(dx * dx + dy * dy);
  // Two samples per pixel of length keep the line free of gaps; for example, a line of length 3
  // takes 6 steps, which is 7 points.
  const int steps = std::max(1, static_cast<int>(std::ceil(length * 2)));
  const double r = thickness / 2.0;
  for (int i = 0; i <= steps; ++i) {
    const double t = static_cast<double>(i) / steps;
    const double px = x0 + dx * t, py = y0 + dy * t;
    if (thickness <= 1.0) {
      Set(static_cast<int>(std::floor(px + 0.5)), static_cast<int>(std::floor(py + 0.5)), c);
    } else {
      for (int y = static_cast<int>(std::floor(py - r)); y <= static_cast<int>(std::ceil(py + r)); ++y)
        for (int x = static_cast<int>(std::floor(px - r)); x <= static_cast<int>(std::ceil(px + r)); ++x) {
          const double ex = x + 0.5 - px - 0.5, ey = y + 0.5 - py - 0.5;
          if (ex * ex + ey * ey <= r * r) Set(x, y, c);
        }
    }
  }
}

void Canvas::FillEllipse(double cx, double cy, double rx, double ry, uint8_t c) {
  if (rx <= 0 || ry <= 0) return;
  for (int y = static_cast<int>(std::floor(cy - ry)); y <= static_cast<int>(std::ceil(cy + ry)); ++y)
    for (int x = static_cast<int>(std::floor(cx - rx)); x <= static_cast<int>(std::ceil(cx + rx)); ++x) {
      const double ex = (x + 0.5 - cx) / rx, ey = (y + 0.5 - cy) / ry;
      if (ex * ex + ey * ey <= 1.0) Set(x, y, c);
    }
}

// Scanline fill, sampled at each row's pixel centre. Each edge that crosses the row gives an x,
// the list is sorted, and pixels between each pair are filled (even-odd rule). The half-open y
// test counts a vertex shared by two edges once, and horizontal edges never match, so the division
// never meets a zero.
void Canvas::FillPolygon(const std::vector<Point>& points, uint8_t c) {
  if (points.size() < 3) return;
  for (int y = 0; y < height_; ++y) {
    const double sy = y + 0.5;
    std::vector<double> xs;
    for (size_t i = 0; i < points.size(); ++i) {
      const Point& a = points[i];
      const Point& b = points[(i + 1) % points.size()];
      if ((a.y <= sy && b.y > sy) || (b.y <= sy && a.y > sy)) xs.push_back(a.x + (sy - a.y) * (b.x - a.x) / (b.y - a.y));
    }
    std::sort(xs.begin(), xs.end());
    for (size_t i = 0; i + 1 < xs.size(); i += 2)
      for (int x = static_cast<int>(std::ceil(xs[i] - 0.5)); x <= static_cast<int>(std::floor(xs[i + 1] - 0.5)); ++x)
        Set(x, y, c);
  }
}

// Ring i sits i pixels inside the rectangle. The dark bottom row is drawn after the light left
// column, so it takes the bottom-left corner. The dark right column starts one row down, so the
// top-right corner stays light.
void Canvas::Bevel(int x0, int y0, int x1, int y1, uint8_t light, uint8_t dark, int width) {
  for (int i = 0; i < width; ++i) {
    FillRect(x0 + i, y0 + i, x1 - i, y0 + i + 1, light);
    FillRect(x0 + i, y0 + i, x0 + i + 1, y1 - i, light);
    FillRect(x0 + i, y1 - i - 1, x1 - i, y1 - i, dark);
    FillRect(x1 - i - 1, y0 + i + 1, x1 - i, y1 - i, dark);
  }
}

// Each character advances 6 columns (7 when bold) times scale, less one trailing gap; for example,
// "AB" at scale 2 gives 2*6*2-2 = 22. Empty text gives -scale.
int Canvas::TextWidth(const std::string& text, int scale, bool bold) {
  return static_cast<int>(text.size()) * (6 + (bold ? 1 : 0)) * scale - scale;
}

void Canvas::Text(int x, int y, const std::string& text, uint8_t c, int scale, uint8_t shadow, bool bold) {
  auto draw = [&](int ox, int oy, uint8_t colour) {
    int cx = ox;
    for (char ch : text) {
      const uint8_t* cols = GlyphColumns(static_cast<unsigned char>(ch));
      // Each glyph column holds its eight rows as bits with bit 0 at the top; bold repeats each
      // column one place to the right.
      for (int col = 0; col < 5; ++col)
        for (int row = 0; row < 8; ++row)
          if (cols[col] & (1 << row))
            for (int b = 0; b <= (bold ? 1 : 0); ++b)
              FillRect(cx + (col + b) * scale, oy + row * scale, cx + (col + b + 1) * scale, oy + (row + 1) * scale,
                       colour);
      cx += (6 + (bold ? 1 : 0)) * scale;
    }
  };
  // The shadow goes down first so the text lands over it.
  if (shadow != pal::kClear) draw(x + 1, y + 1, shadow);
  draw(x, y, c);
}

void Canvas::TextCentred(int x0, int y0, int x1, int y1, const std::string& text, uint8_t c, int scale,
                         uint8_t shadow, bool bold) {
  // Centres on seven rows of the eight-row cell.
  const int w = TextWidth(text, scale, bold), h = 7 * scale;
  Text((x0 + x1 - w) / 2, (y0 + y1 - h) / 2, text, c, scale, shadow, bold);
}

void Canvas::Outline(uint8_t c) {
  // Writes go to a copy so outline pixels just set do not count as visible neighbours; only clear
  // pixels with a visible 4-neighbour change.
  std::vector<uint8_t> out = pixels_;
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      if (Get(x, y) != pal::kClear) continue;
      const bool edge = (x > 0 && Get(x - 1, y) != pal::kClear) || (x + 1 < width_ && Get(x + 1, y) != pal::kClear) ||
                        (y > 0 && Get(x, y - 1) != pal::kClear) || (y + 1 < height_ && Get(x, y + 1) != pal::kClear);
      if (edge) out[static_cast<size_t>(y) * width_ + x] = c;
    }
  pixels_ = std::move(out);
}

void Canvas::Blit(const Canvas& other, int x, int y) {
  for (int sy = 0; sy < other.height(); ++sy)
    for (int sx = 0; sx < other.width(); ++sx) {
      const uint8_t p = other.Get(sx, sy);
      if (p != pal::kClear) Set(x + sx, y + sy, p);
    }
}

Canvas Canvas::Mirrored() const {
  // Starts fully clear; pixel x moves to width_-1-x.
  Canvas m(width_, height_);
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) m.Set(width_ - 1 - x, y, Get(x, y));
  return m;
}

ShapeFrame Canvas::ToFrame(int originX, int originY) const {
  ShapeFrame f;
  f.width = width_;
  f.height = height_;
  f.originX = originX;
  f.originY = originY;
  f.pixels = pixels_;
  return f;
}

}  // namespace sampledata
