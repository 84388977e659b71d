// The 8-bit graphics library: off-screen surfaces, panes over them and the
// shape, picture and glyph drawing the game core does.
//
// Shapes, pictures and fonts arrive as bare whole-file images; their loaders
// check them once (ValidateShapeFile, ValidateLbm, ValidateFont), so the
// routines here trust an image's own offsets. What they never trust are the
// coordinates: every write is clipped to the pane and to its window.
//
// Shapes are drawn with the frame's reference point at (x, y). The
// transformed draw scales, mirrors and rotates about that reference point
// too (about the centre of that pixel), so a unit sprite turns on the spot
// it stands on. Positive rotations turn clockwise on the screen.
#include "platform/vfx.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

#include "formats/font.h"
#include "formats/lbm.h"
#include "formats/shape.h"
#include "platform/display.h"

static_assert(std::endian::native == std::endian::little, "shape headers are read in place as little-endian");

namespace {

constexpr int kMaxWindows = 64;
constexpr int kMaxPanes = 1024;
constexpr int kTransparentSample = 0x100;

struct Surface {
  bool used = false;
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
};

Surface gSurfaces[kMaxWindows + 1];  // handle = index; 0 is none
VfxPane gPanePool[kMaxPanes];
bool gPaneUsed[kMaxPanes];
int gScreenWindow = 0;
uint8_t gPaletteRgb[768];
const uint8_t* gSelectedTable = nullptr;
std::vector<uint16_t> gTransformScratch;  // decoded frame for transformed draws, reused

Surface* SurfaceOf(int window) {
  if (window < 1 || window > kMaxWindows || !gSurfaces[window].used) return nullptr;
  return &gSurfaces[window];
}

// A pane resolved against its window: where pane (0, 0) is in the window
// and the rectangle (window coordinates, inclusive) that may be written.
struct Clip {
  uint8_t* pixels = nullptr;
  int stride = 0;
  int ox = 0, oy = 0;
  int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
  bool Empty() const { return x0 > x1 || y0 > y1; }
};

bool ResolvePane(const VfxPane* pane, Clip* c) {
  if (pane == nullptr) return false;
  Surface* s = SurfaceOf(pane->window);
  if (s == nullptr) return false;
  c->pixels = s->pixels.data();
  c->stride = s->width;
  c->ox = pane->x0;
  c->oy = pane->y0;
  c->x0 = std::max(pane->x0, 0);
  c->y0 = std::max(pane->y0, 0);
  c->x1 = std::min(pane->x1, s->width - 1);
  c->y1 = std::min(pane->y1, s->height - 1);
  return !c->Empty();
}

inline void Plot(const Clip& c, int64_t wx, int64_t wy, uint8_t colour) {
  if (wx < c.x0 || wx > c.x1 || wy < c.y0 || wy > c.y1) return;
  c.pixels[static_cast<size_t>(wy) * c.stride + static_cast<size_t>(wx)] = colour;
}

const ShapeFrameHeader* FrameOf(const void* shape, int frame) {
  return ShapeFrameAt(static_cast<const uint8_t*>(shape), frame);
}

// memcpy for the short runs of small tiles: a library call per run costs
// more than the copy. Overlapping fixed-size moves write exactly count bytes.
inline void CopyRun(uint8_t* dst, const uint8_t* src, size_t count) {
  if (count >= 16) {
    std::memcpy(dst, src, count);
  } else if (count >= 8) {
    uint64_t a, b;
    std::memcpy(&a, src, 8);
    std::memcpy(&b, src + count - 8, 8);
    std::memcpy(dst, &a, 8);
    std::memcpy(dst + count - 8, &b, 8);
  } else if (count >= 4) {
    uint32_t a, b;
    std::memcpy(&a, src, 4);
    std::memcpy(&b, src + count - 4, 4);
    std::memcpy(dst, &a, 4);
    std::memcpy(dst + count - 4, &b, 4);
  } else if (count > 0) {
    // 1 to 3 bytes: first, middle and last cover them all.
    dst[0] = src[0];
    dst[count / 2] = src[count / 2];
    dst[count - 1] = src[count - 1];
  }
}

const uint8_t* SkipRow(const uint8_t* p) {
  for (;;) {
    const uint8_t b = *p++;
    if (b == 0) return p;
    if (b == 1 || (b & 1) == 0)
      ++p;
    else
      p += (b - 1) / 2;
  }
}

// Decodes the row tokens straight onto the surface. bx, by: window position
// of the frame box's top-left.
// A frame whose drawn rows and columns all lie inside the clip, as the
// small tiles of a map mostly do: the runs are written without cutting them.
// A checked image keeps every run inside the frame's width.
template <bool kTranslate>
void DrawFrameInside(const Clip& c, const ShapeFrameHeader* h, int64_t bx, int64_t by,
                     const uint8_t* table) {
  const uint8_t* p = reinterpret_cast<const uint8_t*>(h + 1);
  const int firstRow = h->firstRow, lastRow = h->lastRow;
  uint8_t* row = c.pixels + static_cast<size_t>(by + firstRow) * c.stride + (bx + h->firstColumn);
  for (int r = firstRow; r <= lastRow; ++r, row += c.stride) {
    uint8_t* dst = row;
    for (;;) {
      const uint8_t b = *p++;
      if (b == 0) break;
      if (b == 1) {
        dst += *p++;
      } else if ((b & 1) == 0) {
        const size_t n = b / 2;
        const uint8_t value = *p++;
        std::memset(dst, kTranslate ? table[value] : value, n);
        dst += n;
      } else {
        const size_t n = (b - 1) / 2;
        if (kTranslate) {
          for (size_t i = 0; i < n; ++i) dst[i] = table[p[i]];
        } else {
          CopyRun(dst, p, n);
        }
        p += n;
        dst += n;
      }
    }
  }
}

template <bool kTranslate>
void DrawFrame(const Clip& c, const ShapeFrameHeader* h, int64_t bx, int64_t by, const uint8_t* table) {
  if (h->lastRow < h->firstRow) return;
  if (bx + h->width <= c.x0 || bx > c.x1 || by + h->height <= c.y0 || by > c.y1) return;
  if (bx + h->firstColumn >= c.x0 && bx + h->width - 1 <= c.x1 && by + h->firstRow >= c.y0 &&
      by + h->lastRow <= c.y1) {
    DrawFrameInside<kTranslate>(c, h, bx, by, table);
    return;
  }
  const uint8_t* p = reinterpret_cast<const uint8_t*>(h + 1);
  for (int r = h->firstRow; r <= h->lastRow; ++r) {
    const int64_t y = by + r;
    if (y > c.y1) return;
    if (y < c.y0) {
      p = SkipRow(p);
      continue;
    }
    uint8_t* row = c.pixels + static_cast<size_t>(y) * c.stride;
    int64_t x = bx + h->firstColumn;
    for (;;) {
      const uint8_t b = *p++;
      if (b == 0) break;
      if (b == 1) {
        x += *p++;
        continue;
      }
      int n;
      const uint8_t* literal = nullptr;
      uint8_t value = 0;
      if ((b & 1) == 0) {
        n = b / 2;
        value = *p++;
      } else {
        n = (b - 1) / 2;
        literal = p;
        p += n;
      }
      const int64_t from = std::max<int64_t>(x, c.x0);
      const int64_t to = std::min<int64_t>(x + n - 1, c.x1);
      if (from <= to) {
        uint8_t* dst = row + from;
        const size_t count = static_cast<size_t>(to - from + 1);
        if (literal == nullptr) {
          std::memset(dst, kTranslate ? table[value] : value, count);
        } else {
          const uint8_t* src = literal + (from - x);
          if (kTranslate) {
            for (size_t i = 0; i < count; ++i) dst[i] = table[src[i]];
          } else {
            CopyRun(dst, src, count);
          }
        }
      }
      x += n;
    }
  }
}

void DrawShapeWith(const VfxPane* pane, const void* shape, int frame, int x, int y, const uint8_t* table) {
  Clip c;
  if (!ResolvePane(pane, &c)) return;
  const ShapeFrameHeader* h = FrameOf(shape, frame);
  if (h == nullptr) return;
  int rx, ry;
  UnpackShapeOrigin(h->origin, &rx, &ry);
  const int64_t bx = static_cast<int64_t>(c.ox) + x - rx;
  const int64_t by = static_cast<int64_t>(c.oy) + y - ry;
  if (table)
    DrawFrame<true>(c, h, bx, by, table);
  else
    DrawFrame<false>(c, h, bx, by, nullptr);
}

// The frame as width x height samples, kTransparentSample where nothing is
// drawn.
void DecodeToScratch(const ShapeFrameHeader* h) {
  const size_t w = h->width, hh = h->height;
  gTransformScratch.assign(w * hh, kTransparentSample);
  if (h->lastRow < h->firstRow) return;
  const uint8_t* p = reinterpret_cast<const uint8_t*>(h + 1);
  for (int r = h->firstRow; r <= h->lastRow; ++r) {
    uint16_t* row = gTransformScratch.data() + static_cast<size_t>(r) * w;
    size_t x = static_cast<size_t>(h->firstColumn);
    for (;;) {
      const uint8_t b = *p++;
      if (b == 0) break;
      if (b == 1) {
        x += *p++;
      } else if ((b & 1) == 0) {
        const uint8_t v = *p++;
        for (int i = 0; i < b / 2; ++i) row[x++] = v;
      } else {
        for (int i = 0; i < (b - 1) / 2; ++i) row[x++] = *p++;
      }
    }
  }
}

// Sine and cosine of a rotation in tenths of a degree, exact at the right
// angles so that quarter turns move whole pixels.
void RotationOf(int tenths, double* sine, double* cosine) {
  int t = tenths % 3600;
  if (t < 0) t += 3600;
  switch (t) {
    case 0: *sine = 0; *cosine = 1; return;
    case 900: *sine = 1; *cosine = 0; return;
    case 1800: *sine = 0; *cosine = -1; return;
    case 2700: *sine = -1; *cosine = 0; return;
    default: break;
  }
  const double radians = t * (3.14159265358979323846 / 1800.0);
  *sine = std::sin(radians);
  *cosine = std::cos(radians);
}

}  // namespace

int VfxCreateWindow(int width, int height) {
  if (width <= 0 || height <= 0) return 0;
  for (int i = 1; i <= kMaxWindows; ++i) {
    if (gSurfaces[i].used) continue;
    Surface& s = gSurfaces[i];
    s.used = true;
    s.width = width;
    s.height = height;
    s.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    return i;
  }
  return 0;
}

void VfxDestroyWindow(int window) {
  Surface* s = SurfaceOf(window);
  if (s == nullptr) return;
  s->used = false;
  s->pixels.clear();
  s->pixels.shrink_to_fit();
  if (gScreenWindow == window) gScreenWindow = 0;
}

int VfxPrepareWindow(int window, int, int) { return SurfaceOf(window) ? 1 : 0; }

VfxPane* VfxCreatePane(int window, int x0, int y0, int x1, int y1) {
  for (int i = 0; i < kMaxPanes; ++i) {
    if (gPaneUsed[i]) continue;
    gPaneUsed[i] = true;
    gPanePool[i] = {window, x0, y0, x1, y1};
    return &gPanePool[i];
  }
  return nullptr;
}

void VfxDestroyPane(VfxPane* pane) {
  const auto at = reinterpret_cast<uintptr_t>(pane), first = reinterpret_cast<uintptr_t>(gPanePool);
  if (at < first || at >= first + sizeof gPanePool) return;  // a record the game made itself
  gPaneUsed[(at - first) / sizeof(VfxPane)] = false;
}

int VfxSetDisplayMode(int width, int height, int, int windowed, int) {
  if (DisplayBackend* backend = GetDisplayBackend()) backend->SetMode(width, height, windowed != 0);
  return 1;
}

int VfxLockWindow(int window, int) { return SurfaceOf(window) ? 1 : 0; }

// Set by a palette change that the display has not shown yet.
bool gPaletteChanged = false;

int VfxUnlockWindow(int window, int flag) {
  if (SurfaceOf(window) == nullptr) return 0;
  if (flag == 1 && window == gScreenWindow) RepresentScreen();
  return 1;
}

void VfxSetScreenWindow(int window) { gScreenWindow = window; }

void RepresentScreen() {
  gPaletteChanged = false;
  DisplayBackend* backend = GetDisplayBackend();
  Surface* s = SurfaceOf(gScreenWindow);
  if (backend && s) backend->Present(s->pixels.data(), s->width, s->height, gPaletteRgb);
}

void VfxCopyPane(const VfxPane* source, int sx, int sy, const VfxPane* target, int tx, int ty, int) {
  // The source pane's pixels from (sx, sy) to its bottom-right corner go to
  // (tx, ty) of the target pane.
  Clip s, t;
  if (!ResolvePane(source, &s) || !ResolvePane(target, &t)) return;
  int64_t srcX = static_cast<int64_t>(s.ox) + sx, srcY = static_cast<int64_t>(s.oy) + sy;
  int64_t dstX = static_cast<int64_t>(t.ox) + tx, dstY = static_cast<int64_t>(t.oy) + ty;
  int64_t w = static_cast<int64_t>(source->x1) - srcX + 1;
  int64_t h = static_cast<int64_t>(source->y1) - srcY + 1;
  // Trim the rectangle until both ends lie inside their clips.
  auto trimStart = [](int64_t* a, int64_t* b, int64_t* n, int64_t limitA, int64_t limitB) {
    const int64_t cut = std::max({limitA - *a, limitB - *b, int64_t{0}});
    *a += cut;
    *b += cut;
    *n -= cut;
  };
  trimStart(&srcX, &dstX, &w, s.x0, t.x0);
  trimStart(&srcY, &dstY, &h, s.y0, t.y0);
  w = std::min({w, s.x1 - srcX + 1, t.x1 - dstX + 1});
  h = std::min({h, s.y1 - srcY + 1, t.y1 - dstY + 1});
  if (w <= 0 || h <= 0) return;
  const bool sameSurface = s.pixels == t.pixels;
  auto copyRow = [&](int64_t r) {
    const uint8_t* from = s.pixels + static_cast<size_t>(srcY + r) * s.stride + srcX;
    uint8_t* to = t.pixels + static_cast<size_t>(dstY + r) * t.stride + dstX;
    std::memmove(to, from, static_cast<size_t>(w));
  };
  if (sameSurface && dstY > srcY) {
    for (int64_t r = h - 1; r >= 0; --r) copyRow(r);
  } else {
    for (int64_t r = 0; r < h; ++r) copyRow(r);
  }
}

void VfxWipePane(const VfxPane* pane, int colour) {
  Clip c;
  if (!ResolvePane(pane, &c)) return;
  // Values that are not a palette index (the game's 0x40000000) wipe to 0.
  const uint8_t v = (colour >= 0 && colour <= 255) ? static_cast<uint8_t>(colour) : 0;
  for (int y = c.y0; y <= c.y1; ++y)
    std::memset(c.pixels + static_cast<size_t>(y) * c.stride + c.x0, v, static_cast<size_t>(c.x1 - c.x0 + 1));
}

int VfxReadPixel(const VfxPane* pane, int x, int y) {
  Clip c;
  if (!ResolvePane(pane, &c)) return -1;
  const int64_t wx = static_cast<int64_t>(c.ox) + x, wy = static_cast<int64_t>(c.oy) + y;
  if (wx < c.x0 || wx > c.x1 || wy < c.y0 || wy > c.y1) return -1;
  return c.pixels[static_cast<size_t>(wy) * c.stride + static_cast<size_t>(wx)];
}

void VfxWritePixel(const VfxPane* pane, int x, int y, int colour) {
  Clip c;
  if (!ResolvePane(pane, &c)) return;
  Plot(c, static_cast<int64_t>(c.ox) + x, static_cast<int64_t>(c.oy) + y, static_cast<uint8_t>(colour));
}

void VfxDrawLine(const VfxPane* pane, int x0, int y0, int x1, int y1, int, int colour) {
  Clip c;
  if (!ResolvePane(pane, &c)) return;
  int64_t ax = static_cast<int64_t>(c.ox) + x0, ay = static_cast<int64_t>(c.oy) + y0;
  const int64_t bx = static_cast<int64_t>(c.ox) + x1, by = static_cast<int64_t>(c.oy) + y1;
  const uint8_t v = static_cast<uint8_t>(colour);
  if (ay == by) {  // the rows of boxes and text backgrounds
    if (ay < c.y0 || ay > c.y1) return;
    const int64_t from = std::max(std::min(ax, bx), int64_t{c.x0});
    const int64_t to = std::min(std::max(ax, bx), int64_t{c.x1});
    if (from <= to) std::memset(c.pixels + static_cast<size_t>(ay) * c.stride + from, v, static_cast<size_t>(to - from + 1));
    return;
  }
  if (std::max(ax, bx) < c.x0 || std::min(ax, bx) > c.x1 || std::max(ay, by) < c.y0 || std::min(ay, by) > c.y1) return;
  const int64_t dx = bx > ax ? bx - ax : ax - bx, dy = -(by > ay ? by - ay : ay - by);
  const int64_t stepX = ax < bx ? 1 : -1, stepY = ay < by ? 1 : -1;
  int64_t err = dx + dy;
  for (;;) {
    Plot(c, ax, ay, v);
    if (ax == bx && ay == by) break;
    const int64_t e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      ax += stepX;
    }
    if (e2 <= dx) {
      err += dx;
      ay += stepY;
    }
  }
}

void VfxDrawEllipse(const VfxPane* pane, int cx, int cy, int rx, int ry, int colour) {
  // Radii past a million pixels would only walk an outline far off every
  // surface (and overflow the error terms).
  constexpr int kMaxRadius = 1 << 20;
  Clip c;
  if (!ResolvePane(pane, &c) || rx < 0 || ry < 0 || rx > kMaxRadius || ry > kMaxRadius) return;
  const int64_t x0 = static_cast<int64_t>(c.ox) + cx, y0 = static_cast<int64_t>(c.oy) + cy;
  if (x0 + rx < c.x0 || x0 - rx > c.x1 || y0 + ry < c.y0 || y0 - ry > c.y1) return;
  const uint8_t v = static_cast<uint8_t>(colour);
  auto plot4 = [&](int64_t x, int64_t y) {
    Plot(c, x0 + x, y0 + y, v);
    Plot(c, x0 - x, y0 + y, v);
    Plot(c, x0 + x, y0 - y, v);
    Plot(c, x0 - x, y0 - y, v);
  };
  if (rx == 0 || ry == 0) {
    for (int64_t x = 0; x <= rx; ++x)
      for (int64_t y = 0; y <= ry; ++y) plot4(x, y);
    return;
  }
  // Midpoint ellipse, the two regions split where the slope passes -1.
  using Wide = __int128;  // a2 * b2 reaches 2^80 at the largest radii
  const Wide a2 = static_cast<Wide>(rx) * rx, b2 = static_cast<Wide>(ry) * ry;
  int64_t x = 0, y = ry;
  Wide px = 0, py = 2 * a2 * y;
  Wide p = b2 - a2 * ry + a2 / 4;
  while (px < py) {
    plot4(x, y);
    ++x;
    px += 2 * b2;
    if (p < 0) {
      p += b2 + px;
    } else {
      --y;
      py -= 2 * a2;
      p += b2 + px - py;
    }
  }
  p = b2 * (2 * x + 1) * (2 * x + 1) / 4 + a2 * (y - 1) * (y - 1) - a2 * b2;
  while (y >= 0) {
    plot4(x, y);
    --y;
    py -= 2 * a2;
    if (p > 0) {
      p += a2 - py;
    } else {
      ++x;
      px += 2 * b2;
      p += a2 - py + px;
    }
  }
}

int VfxShapeFrameCount(const void* shape) { return shape ? ShapeFrameCountOf(static_cast<const uint8_t*>(shape)) : 0; }

int VfxShapeFrameSize(const void* shape, int frame) {
  const ShapeFrameHeader* h = FrameOf(shape, frame);
  return h ? static_cast<int>((static_cast<uint32_t>(h->width) << 16) + h->height) : 0;
}

int VfxShapeFrameOrigin(const void* shape, int frame) {
  const ShapeFrameHeader* h = FrameOf(shape, frame);
  return h ? h->origin : 0;
}

void VfxDrawShape(const VfxPane* pane, const void* shape, int frame, int x, int y) {
  DrawShapeWith(pane, shape, frame, x, y, nullptr);
}

void VfxSelectColourTable(const uint8_t* table256) { gSelectedTable = table256; }

void VfxDrawShapeTranslated(const VfxPane* pane, const void* shape, int frame, int x, int y) {
  DrawShapeWith(pane, shape, frame, x, y, gSelectedTable);
}

void VfxDrawShapeTransformed(const VfxPane* pane, const void* shape, int frame, int x, int y, void*, int rotation,
                             int xScale, int yScale, int flag) {
  // The work buffer the game passes is only width x height bytes, too small
  // to tell a transparent sample from colour 0; the library keeps its own.
  Clip c;
  if (!ResolvePane(pane, &c) || xScale == 0 || yScale == 0) return;
  const ShapeFrameHeader* h = FrameOf(shape, frame);
  if (h == nullptr || h->width == 0 || h->height == 0) return;
  const uint8_t* table = (flag & 1) ? gSelectedTable : nullptr;
  if (rotation % 3600 == 0 && xScale == 65536 && yScale == 65536) {
    // Natural size, unturned: the same pixels as the plain draw, faster.
    DrawShapeWith(pane, shape, frame, x, y, table);
    return;
  }
  int refX, refY;
  UnpackShapeOrigin(h->origin, &refX, &refY);
  const double sx = xScale / 65536.0, sy = yScale / 65536.0;
  double sine, cosine;
  RotationOf(rotation, &sine, &cosine);
  // Turning and scaling are about the centre of the reference pixel, which
  // lands on the centre of pixel (x, y): at natural size the frame sits
  // exactly where VfxDrawShape puts it.
  const double refCX = refX + 0.5, refCY = refY + 0.5;
  const double X = static_cast<double>(c.ox) + x + 0.5, Y = static_cast<double>(c.oy) + y + 0.5;

  // Bounds of the turned box on the surface.
  double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
  for (int corner = 0; corner < 4; ++corner) {
    const double a = ((corner & 1 ? h->width : 0) - refCX) * sx;
    const double b = ((corner & 2 ? h->height : 0) - refCY) * sy;
    const double u = X + cosine * a - sine * b, v = Y + sine * a + cosine * b;
    minX = std::min(minX, u);
    maxX = std::max(maxX, u);
    minY = std::min(minY, v);
    maxY = std::max(maxY, v);
  }
  const double fx0 = std::max(std::floor(minX), static_cast<double>(c.x0));
  const double fx1 = std::min(std::ceil(maxX), static_cast<double>(c.x1));
  const double fy0 = std::max(std::floor(minY), static_cast<double>(c.y0));
  const double fy1 = std::min(std::ceil(maxY), static_cast<double>(c.y1));
  if (fx0 > fx1 || fy0 > fy1) return;
  const int dx0 = static_cast<int>(fx0), dx1 = static_cast<int>(fx1);
  const int dy0 = static_cast<int>(fy0), dy1 = static_cast<int>(fy1);

  DecodeToScratch(h);
  const uint16_t* samples = gTransformScratch.data();
  const int w = h->width, hh = h->height;
  // Each surface pixel's centre taken back through the rotation and the
  // scale to the frame sample under it.
  const double stepSx = cosine / sx, stepSy = -sine / sy;
  for (int dy = dy0; dy <= dy1; ++dy) {
    const double u0 = dx0 + 0.5 - X, v = dy + 0.5 - Y;
    double srcX = refCX + (cosine * u0 + sine * v) / sx;
    double srcY = refCY + (-sine * u0 + cosine * v) / sy;
    uint8_t* row = c.pixels + static_cast<size_t>(dy) * c.stride;
    for (int dx = dx0; dx <= dx1; ++dx, srcX += stepSx, srcY += stepSy) {
      // floor(s) lies in [0, n) exactly when s does, and for such an s the
      // conversion truncates to its floor: no floor call per pixel.
      if (!(srcX >= 0 && srcY >= 0 && srcX < w && srcY < hh)) continue;
      const uint16_t sample = samples[static_cast<size_t>(srcY) * w + static_cast<size_t>(srcX)];
      if (sample == kTransparentSample) continue;
      row[dx] = table ? table[sample] : static_cast<uint8_t>(sample);
    }
  }
}

int VfxScanPaneToShape(const VfxPane* pane, int transparent, int x, int y, void* buffer) {
  if (pane == nullptr) return 0;
  const int64_t w64 = static_cast<int64_t>(pane->x1) - pane->x0 + 1;
  const int64_t h64 = static_cast<int64_t>(pane->y1) - pane->y0 + 1;
  if (w64 <= 0 || h64 <= 0 || w64 > 65535 || h64 > 65535) return 0;
  const uint8_t clear = static_cast<uint8_t>(transparent);
  const int w = static_cast<int>(w64), h = static_cast<int>(h64);
  Clip c;
  const bool resolved = ResolvePane(pane, &c);
  std::vector<uint8_t> body;
  if (resolved && c.x0 == c.ox && c.y0 == c.oy && c.x1 - c.x0 + 1 == w && c.y1 - c.y0 + 1 == h) {
    // The whole pane lies on its window: read it in place.
    body = EncodeShapeFrameInBox(c.pixels + static_cast<size_t>(c.y0) * c.stride + c.x0, static_cast<size_t>(c.stride),
                                 w, h, x, y, 0, 0, w - 1, h - 1, clear);
  } else {
    ShapeFrame frame;
    frame.width = w;
    frame.height = h;
    frame.originX = x;
    frame.originY = y;
    frame.pixels.assign(static_cast<size_t>(w64 * h64), clear);
    if (resolved) {
      for (int wy = c.y0; wy <= c.y1; ++wy)
        std::memcpy(&frame.pixels[static_cast<size_t>(wy - c.oy) * frame.width + (c.x0 - c.ox)],
                    c.pixels + static_cast<size_t>(wy) * c.stride + c.x0, static_cast<size_t>(c.x1 - c.x0 + 1));
    }
    body = EncodeShapeFrame(frame, clear);
  }
  const std::vector<uint8_t> image = OneFrameShapeImage(body);
  if (buffer) std::memcpy(buffer, image.data(), image.size());
  return static_cast<int>(image.size());
}

void VfxDrawPicture(const VfxPane* pane, const void* picture) {
  Clip c;
  if (!ResolvePane(pane, &c) || picture == nullptr) return;
  const uint8_t* image = static_cast<const uint8_t*>(picture);
  LbmImage decoded;
  if (!DecodeLbm(image, LbmExtent(image), &decoded, nullptr)) return;
  for (int r = 0; r < decoded.height; ++r) {
    const int64_t wy = static_cast<int64_t>(c.oy) + r;
    if (wy < c.y0) continue;
    if (wy > c.y1) break;
    const int64_t from = std::max<int64_t>(c.ox, c.x0);
    const int64_t to = std::min<int64_t>(static_cast<int64_t>(c.ox) + decoded.width - 1, c.x1);
    if (from > to) return;
    std::memcpy(c.pixels + static_cast<size_t>(wy) * c.stride + from,
                decoded.pixels.data() + static_cast<size_t>(r) * decoded.width + (from - c.ox),
                static_cast<size_t>(to - from + 1));
  }
}

void VfxGetPictureColours(const void* picture, uint8_t* rgb768) {
  if (rgb768 == nullptr) return;
  std::memset(rgb768, 0, 768);
  if (picture == nullptr) return;
  const uint8_t* image = static_cast<const uint8_t*>(picture);
  LbmImage decoded;
  if (DecodeLbm(image, LbmExtent(image), &decoded, nullptr)) std::memcpy(rgb768, decoded.palette, 768);
}

void VfxSetPaletteEntry(int index, const uint8_t* rgb, int) {
  if (index < 0 || index > 255 || rgb == nullptr) return;
  // Every present converts the whole screen, so an entry set to the colour
  // it already has shows nothing new and presents nothing.
  if (std::memcmp(gPaletteRgb + 3 * index, rgb, 3) == 0) return;
  std::memcpy(gPaletteRgb + 3 * index, rgb, 3);
  // Callers set entries in runs (a whole palette, a colour cycle): the
  // screen is shown again once for the run, by the next message pump.
  gPaletteChanged = true;
}

void VfxFlushPalette() {
  if (gPaletteChanged) RepresentScreen();
}

const uint8_t* VfxPalette() { return gPaletteRgb; }

void VfxDrawGlyph(const VfxPane* pane, int x, int y, const void* font, int ch, const uint8_t* table256) {
  Clip c;
  if (!ResolvePane(pane, &c) || font == nullptr) return;
  const uint8_t* image = static_cast<const uint8_t*>(font);
  const int width = FontGlyphWidth(image, ch);
  const int height = FontLineHeight(image);
  if (width <= 0 || height <= 0) return;
  const uint8_t* values = FontGlyphValues(image, ch);
  const int background = FontBackgroundIndex(image);
  const int64_t bx = static_cast<int64_t>(c.ox) + x, by = static_cast<int64_t>(c.oy) + y;
  for (int r = 0; r < height; ++r) {
    const int64_t wy = by + r;
    if (wy < c.y0) continue;
    if (wy > c.y1) break;
    const uint8_t* src = values + static_cast<size_t>(r) * width;
    uint8_t* row = c.pixels + static_cast<size_t>(wy) * c.stride;
    const int64_t from = std::max<int64_t>(0, c.x0 - bx);
    const int64_t to = std::min<int64_t>(width - 1, c.x1 - bx);
    for (int64_t i = from; i <= to; ++i) {
      const uint8_t v = src[i];
      if (v == background) continue;
      row[bx + i] = table256 ? table256[v] : v;
    }
  }
}

int VfxGlyphWidth(const void* font, int ch) {
  return font ? FontGlyphWidth(static_cast<const uint8_t*>(font), ch) : 0;
}

uint8_t* VfxWindowPixels(int window, int* width, int* height) {
  Surface* s = SurfaceOf(window);
  if (s == nullptr) {
    if (width) *width = 0;
    if (height) *height = 0;
    return nullptr;
  }
  if (width) *width = s->width;
  if (height) *height = s->height;
  return s->pixels.data();
}

void VfxResetAll() {
  for (int i = 1; i <= kMaxWindows; ++i) VfxDestroyWindow(i);
  std::fill(std::begin(gPaneUsed), std::end(gPaneUsed), false);
  gScreenWindow = 0;
  gSelectedTable = nullptr;
  std::memset(gPaletteRgb, 0, sizeof gPaletteRgb);
}
