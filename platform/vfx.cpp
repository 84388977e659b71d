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
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <deque>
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

// The window's pixels for a pane whose (0, 0) lies at (ox, oy), the box it
// may write (x0, y0)-(x1, y1) cut to the window as it is now.
bool ClipOnWindow(int window, int ox, int oy, int x0, int y0, int x1, int y1, Clip* c) {
  Surface* s = SurfaceOf(window);
  if (s == nullptr) return false;
  c->pixels = s->pixels.data();
  c->stride = s->width;
  c->ox = ox;
  c->oy = oy;
  c->x0 = std::max(x0, 0);
  c->y0 = std::max(y0, 0);
  c->x1 = std::min(x1, s->width - 1);
  c->y1 = std::min(y1, s->height - 1);
  return !c->Empty();
}

bool ResolvePane(const VfxPane* pane, Clip* c) {
  return pane != nullptr &&
         ClipOnWindow(pane->window, pane->x0, pane->y0, pane->x0, pane->y0, pane->x1, pane->y1, c);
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

// Where the frame's top-left corner lands on the window when its reference
// point is drawn at (x, y) of the pane.
void FrameCorner(const Clip& c, const ShapeFrameHeader* h, int x, int y, int64_t* bx, int64_t* by) {
  int rx, ry;
  UnpackShapeOrigin(h->origin, &rx, &ry);
  *bx = static_cast<int64_t>(c.ox) + x - rx;
  *by = static_cast<int64_t>(c.oy) + y - ry;
}

void FrameOnClip(const Clip& c, const ShapeFrameHeader* h, int x, int y, const uint8_t* table) {
  int64_t bx, by;
  FrameCorner(c, h, x, y, &bx, &by);
  if (table)
    DrawFrame<true>(c, h, bx, by, table);
  else
    DrawFrame<false>(c, h, bx, by, nullptr);
}

void ShapeOnClip(const Clip& c, const void* shape, int frame, int x, int y, const uint8_t* table) {
  const ShapeFrameHeader* h = FrameOf(shape, frame);
  if (h != nullptr) FrameOnClip(c, h, x, y, table);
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

namespace {

bool NaturalSize(int rotation, int xScale, int yScale) {
  return rotation % 3600 == 0 && xScale == 65536 && yScale == 65536;
}

// A transformed draw's geometry: turning and scaling are about the centre
// of the reference pixel, which lands on the centre of pixel (x, y), so at
// natural size the frame sits exactly where VfxDrawShape puts it. The
// bounds are the turned box's on the surface, each row of it cut to the
// clip; the samples of a row are stepped from its first column.
struct Turn {
  double sx, sy, sine, cosine, refCX, refCY, X, Y;
  double minX, maxX, minY, maxY;  // the turned box, uncut
  int x0, x1, y0, y1;             // its pixels cut to the clip
};

bool TurnOf(const Clip& c, const ShapeFrameHeader* h, int x, int y, int rotation, int xScale, int yScale, Turn* t) {
  int refX, refY;
  UnpackShapeOrigin(h->origin, &refX, &refY);
  t->sx = xScale / 65536.0;
  t->sy = yScale / 65536.0;
  RotationOf(rotation, &t->sine, &t->cosine);
  t->refCX = refX + 0.5;
  t->refCY = refY + 0.5;
  t->X = static_cast<double>(c.ox) + x + 0.5;
  t->Y = static_cast<double>(c.oy) + y + 0.5;
  t->minX = t->minY = 1e300;
  t->maxX = t->maxY = -1e300;
  for (int corner = 0; corner < 4; ++corner) {
    const double a = ((corner & 1 ? h->width : 0) - t->refCX) * t->sx;
    const double b = ((corner & 2 ? h->height : 0) - t->refCY) * t->sy;
    const double u = t->X + t->cosine * a - t->sine * b, v = t->Y + t->sine * a + t->cosine * b;
    t->minX = std::min(t->minX, u);
    t->maxX = std::max(t->maxX, u);
    t->minY = std::min(t->minY, v);
    t->maxY = std::max(t->maxY, v);
  }
  const double fx0 = std::max(std::floor(t->minX), static_cast<double>(c.x0));
  const double fx1 = std::min(std::ceil(t->maxX), static_cast<double>(c.x1));
  const double fy0 = std::max(std::floor(t->minY), static_cast<double>(c.y0));
  const double fy1 = std::min(std::ceil(t->maxY), static_cast<double>(c.y1));
  if (fx0 > fx1 || fy0 > fy1) return false;
  t->x0 = static_cast<int>(fx0);
  t->x1 = static_cast<int>(fx1);
  t->y0 = static_cast<int>(fy0);
  t->y1 = static_cast<int>(fy1);
  return true;
}

// The draw on clip c, writing only inside `writes` (c itself, or a box of
// it): the rows and the stepping of their samples are c's, so a pixel cut
// to a box comes out as it does in the whole draw.
void TurnedOnClip(const Clip& c, const Clip& writes, const ShapeFrameHeader* h, const Turn& t, const uint8_t* table) {
  DecodeToScratch(h);
  const uint16_t* samples = gTransformScratch.data();
  const int w = h->width, hh = h->height;
  // Each surface pixel's centre taken back through the rotation and the
  // scale to the frame sample under it.
  const double stepSx = t.cosine / t.sx, stepSy = -t.sine / t.sy;
  const int lastColumn = std::min(t.x1, writes.x1);
  for (int dy = std::max(t.y0, writes.y0); dy <= std::min(t.y1, writes.y1); ++dy) {
    const double u0 = t.x0 + 0.5 - t.X, v = dy + 0.5 - t.Y;
    double srcX = t.refCX + (t.cosine * u0 + t.sine * v) / t.sx;
    double srcY = t.refCY + (-t.sine * u0 + t.cosine * v) / t.sy;
    uint8_t* row = c.pixels + static_cast<size_t>(dy) * c.stride;
    for (int dx = t.x0; dx <= lastColumn; ++dx, srcX += stepSx, srcY += stepSy) {
      // floor(s) lies in [0, n) exactly when s does, and for such an s the
      // conversion truncates to its floor: no floor call per pixel.
      if (dx < writes.x0 || !(srcX >= 0 && srcY >= 0 && srcX < w && srcY < hh)) continue;
      const uint16_t sample = samples[static_cast<size_t>(srcY) * w + static_cast<size_t>(srcX)];
      if (sample == kTransparentSample) continue;
      row[dx] = table ? table[sample] : static_cast<uint8_t>(sample);
    }
  }
}

void TransformedOnClip(const Clip& c, const Clip& writes, const void* shape, int frame, int x, int y, int rotation,
                       int xScale, int yScale, const uint8_t* table) {
  if (xScale == 0 || yScale == 0) return;
  const ShapeFrameHeader* h = FrameOf(shape, frame);
  if (h == nullptr || h->width == 0 || h->height == 0) return;
  if (NaturalSize(rotation, xScale, yScale)) {
    // Natural size, unturned: the same pixels as the plain draw, faster.
    ShapeOnClip(writes, shape, frame, x, y, table);
    return;
  }
  Turn t;
  if (TurnOf(c, h, x, y, rotation, xScale, yScale, &t)) TurnedOnClip(c, writes, h, t, table);
}

void LineOnClip(const Clip& c, int x0, int y0, int x1, int y1, int colour) {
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

void GlyphOnClip(const Clip& c, int x, int y, const void* font, int ch, const uint8_t* table256) {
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

// The record being made, if any.
struct Record {
  int window = 0;
  std::vector<VfxDraw>* draws = nullptr;
  bool drawing = false;  // the draws are made as well as kept
  bool spoiled = false;
};
Record gRecord;

bool Recording(int window) { return gRecord.draws != nullptr && window == gRecord.window; }

// A use of the recorded window that a record cannot keep spoils it; true
// when the use is to be left undone (the draws are kept, not made).
bool SpoilsRecord(const VfxPane* pane) {
  if (pane == nullptr || !Recording(pane->window)) return false;
  gRecord.spoiled = true;
  return !gRecord.drawing;
}

uint64_t Mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9E3779B97F4A7C15ull;
  h *= 0xFF51AFD7ED558CCDull;
  return h ^ (h >> 33);
}

uint64_t BytesDigest(uint64_t h, const uint8_t* p, size_t n) {
  for (; n >= 8; n -= 8, p += 8) {
    uint64_t word;
    std::memcpy(&word, p, 8);
    h = Mix(h, word);
  }
  uint64_t tail = n;
  for (size_t i = 0; i < n; ++i) tail = (tail << 8) | p[i];
  return Mix(h, tail);
}

// The colour tables a record's draws go through, as they were when each
// draw was made: a pass may set a colour of a table for its own draws and
// put it back after them. A record sees two or three tables, and a copy is
// made again only when a table's colours changed; each counts, in the
// digests, by its colours. The copies stand until the next record starts.
struct TableCopy {
  const uint8_t* source;
  std::array<uint8_t, 256> colours;
  uint64_t digest;
};
std::deque<TableCopy> gTableCopies;
uint64_t gContentsForgotten = 0;

const uint8_t* KeptTable(const uint8_t* table) {
  if (table == nullptr) return nullptr;
  for (auto copy = gTableCopies.rbegin(); copy != gTableCopies.rend(); ++copy) {
    if (copy->source != table) continue;
    if (std::memcmp(copy->colours.data(), table, copy->colours.size()) == 0) return copy->colours.data();
    break;
  }
  TableCopy& copy = gTableCopies.emplace_back();
  copy.source = table;
  std::memcpy(copy.colours.data(), table, copy.colours.size());
  copy.digest = BytesDigest(1, table, copy.colours.size());
  return copy.colours.data();
}

// A table's digest: its colours. A shape's frame or a font's glyph counts
// by where it lies, with the count of times the contents were forgotten.
uint64_t TableDigest(const uint8_t* table) {
  if (table == nullptr) return 0;
  for (const TableCopy& copy : gTableCopies)
    if (copy.colours.data() == table) return copy.digest;
  return BytesDigest(1, table, 256);
}

// Keeps the draw, made on the recorded window, with the box it may write cut
// to the clip; a draw that writes nothing is not kept. The draw brings what
// is its kind's own; the rest is filled in here.
void Keep(const VfxDraw& made, const Clip& c, int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
  x0 = std::max<int64_t>(x0, c.x0);
  y0 = std::max<int64_t>(y0, c.y0);
  x1 = std::min<int64_t>(x1, c.x1);
  y1 = std::min<int64_t>(y1, c.y1);
  if (x0 > x1 || y0 > y1) return;
  VfxDraw& draw = gRecord.draws->emplace_back(made);
  draw.window = gRecord.window;
  draw.table = KeptTable(made.table);
  draw.originX = c.ox;
  draw.originY = c.oy;
  draw.clip[0] = c.x0;
  draw.clip[1] = c.y0;
  draw.clip[2] = c.x1;
  draw.clip[3] = c.y1;
  draw.box[0] = static_cast<int32_t>(x0);
  draw.box[1] = static_cast<int32_t>(y0);
  draw.box[2] = static_cast<int32_t>(x1);
  draw.box[3] = static_cast<int32_t>(y1);
}

// The box of a plain shape draw's pixels (every run lies inside the
// frame's width, on the rows from its first to its last).
void KeepFrame(const VfxDraw& draw, const Clip& c, const ShapeFrameHeader* h) {
  if (h->lastRow < h->firstRow) return;
  int64_t bx, by;
  FrameCorner(c, h, draw.x, draw.y, &bx, &by);
  Keep(draw, c, bx + h->firstColumn, by + h->firstRow, bx + h->width - 1, by + h->lastRow);
}

void DrawShapeOrKeep(const VfxPane* pane, const void* shape, int frame, int x, int y,
                     const uint8_t* table) {
  Clip c;
  if (!ResolvePane(pane, &c)) return;
  const ShapeFrameHeader* h = FrameOf(shape, frame);
  if (h == nullptr) return;
  const bool keep = Recording(pane->window);
  if (!keep || gRecord.drawing) FrameOnClip(c, h, x, y, table);
  if (!keep) return;
  const VfxDraw draw{
      .kind = VfxDrawKind::kShape, .x = x, .y = y, .image = shape, .frame = frame, .table = table};
  KeepFrame(draw, c, h);
}

uint64_t PartDigest(const void* image, int part) {
  return Mix(Mix(gContentsForgotten, reinterpret_cast<uintptr_t>(image)), static_cast<uint64_t>(static_cast<uint32_t>(part)));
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
  if (Recording(window)) gRecord.spoiled = true;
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
  if (Recording(window) && !gRecord.drawing) gRecord.spoiled = true;
  if (SurfaceOf(window) == nullptr) return 0;
  if (flag == 1 && window == gScreenWindow) RepresentScreen();
  return 1;
}

void VfxSetScreenWindow(int window) { gScreenWindow = window; }

void RepresentScreen() {
  // What the screen shows of a window whose draws are kept is not drawn yet.
  if (Recording(gScreenWindow) && !gRecord.drawing) gRecord.spoiled = true;
  gPaletteChanged = false;
  DisplayBackend* backend = GetDisplayBackend();
  Surface* s = SurfaceOf(gScreenWindow);
  if (backend && s) backend->Present(s->pixels.data(), s->width, s->height, gPaletteRgb);
}

void VfxCopyPane(const VfxPane* source, int sx, int sy, const VfxPane* target, int tx, int ty, int) {
  if (SpoilsRecord(source) || SpoilsRecord(target)) return;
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
  if (SpoilsRecord(pane)) return;
  Clip c;
  if (!ResolvePane(pane, &c)) return;
  // Values that are not a palette index (the game's 0x40000000) wipe to 0.
  const uint8_t v = (colour >= 0 && colour <= 255) ? static_cast<uint8_t>(colour) : 0;
  for (int y = c.y0; y <= c.y1; ++y)
    std::memset(c.pixels + static_cast<size_t>(y) * c.stride + c.x0, v, static_cast<size_t>(c.x1 - c.x0 + 1));
}

int VfxReadPixel(const VfxPane* pane, int x, int y) {
  if (SpoilsRecord(pane)) return -1;
  Clip c;
  if (!ResolvePane(pane, &c)) return -1;
  const int64_t wx = static_cast<int64_t>(c.ox) + x, wy = static_cast<int64_t>(c.oy) + y;
  if (wx < c.x0 || wx > c.x1 || wy < c.y0 || wy > c.y1) return -1;
  return c.pixels[static_cast<size_t>(wy) * c.stride + static_cast<size_t>(wx)];
}

void VfxWritePixel(const VfxPane* pane, int x, int y, int colour) {
  if (SpoilsRecord(pane)) return;
  Clip c;
  if (!ResolvePane(pane, &c)) return;
  Plot(c, static_cast<int64_t>(c.ox) + x, static_cast<int64_t>(c.oy) + y, static_cast<uint8_t>(colour));
}

void VfxDrawLine(const VfxPane* pane, int x0, int y0, int x1, int y1, int, int colour) {
  Clip c;
  if (!ResolvePane(pane, &c)) return;
  const bool keep = Recording(pane->window);
  if (!keep || gRecord.drawing) LineOnClip(c, x0, y0, x1, y1, colour);
  if (!keep) return;
  const VfxDraw draw{
      .kind = VfxDrawKind::kLine, .x = x0, .y = y0, .x1 = x1, .y1 = y1, .frame = colour};
  const int64_t ox = c.ox, oy = c.oy;
  Keep(draw, c, ox + std::min(x0, x1), oy + std::min(y0, y1), ox + std::max(x0, x1),
       oy + std::max(y0, y1));
}

void VfxDrawEllipse(const VfxPane* pane, int cx, int cy, int rx, int ry, int colour) {
  if (SpoilsRecord(pane)) return;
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
  DrawShapeOrKeep(pane, shape, frame, x, y, nullptr);
}

void VfxSelectColourTable(const uint8_t* table256) { gSelectedTable = table256; }

void VfxDrawShapeTranslated(const VfxPane* pane, const void* shape, int frame, int x, int y) {
  DrawShapeOrKeep(pane, shape, frame, x, y, gSelectedTable);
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
  // Natural size, unturned: the same pixels as the plain draw, faster.
  const bool natural = NaturalSize(rotation, xScale, yScale);
  Turn t;
  if (!natural && !TurnOf(c, h, x, y, rotation, xScale, yScale, &t)) return;
  const bool keep = Recording(pane->window);
  if (!keep || gRecord.drawing) {
    if (natural)
      FrameOnClip(c, h, x, y, table);
    else
      TurnedOnClip(c, c, h, t, table);
  }
  if (!keep) return;
  VfxDraw draw{.kind = VfxDrawKind::kTransformed,
               .x = x,
               .y = y,
               .image = shape,
               .frame = frame,
               .table = table,
               .rotation = rotation,
               .xScale = xScale,
               .yScale = yScale};
  if (natural) return KeepFrame(draw, c, h);
  // Where the box begins and ends about the reference point: the samples
  // of a row are stepped from its first column, which the clip may move;
  // and a box a rounding wider takes in one more pixel.
  const double atX = static_cast<double>(c.ox) + x, atY = static_cast<double>(c.oy) + y;
  const double reach[4] = {t.x0 - atX, std::ceil(t.maxX) - atX, std::floor(t.minY) - atY, std::ceil(t.maxY) - atY};
  for (int k = 0; k < 4; ++k) draw.reach[k] = static_cast<int32_t>(std::clamp(reach[k], -2e9, 2e9));
  Keep(draw, c, t.x0, t.y0, t.x1, t.y1);
}

void VfxStartRecording(int window, std::vector<VfxDraw>* draws, bool draw) {
  gRecord = Record{window, draws, draw, false};
  gTableCopies.clear();
}

void VfxForgetContents() { ++gContentsForgotten; }

uint64_t VfxContentsForgotten() { return gContentsForgotten; }

bool VfxStopRecording() {
  const bool whole = gRecord.draws != nullptr && !gRecord.spoiled;
  gRecord = Record{};
  return whole;
}

void VfxDrawKept(const VfxDraw& draw, int x0, int y0, int x1, int y1) {
  // The clip the draw was kept with.
  Clip c;
  if (!ClipOnWindow(draw.window, draw.originX, draw.originY, draw.clip[0], draw.clip[1],
                    draw.clip[2], draw.clip[3], &c))
    return;
  Clip cut = c;
  cut.x0 = std::max(c.x0, x0);
  cut.y0 = std::max(c.y0, y0);
  cut.x1 = std::min(c.x1, x1);
  cut.y1 = std::min(c.y1, y1);
  if (cut.Empty()) return;
  switch (draw.kind) {
    case VfxDrawKind::kShape:
      ShapeOnClip(cut, draw.image, draw.frame, draw.x, draw.y, draw.table);
      break;
    case VfxDrawKind::kTransformed:
      TransformedOnClip(c, cut, draw.image, draw.frame, draw.x, draw.y, draw.rotation, draw.xScale, draw.yScale,
                        draw.table);
      break;
    case VfxDrawKind::kLine:
      LineOnClip(cut, draw.x, draw.y, draw.x1, draw.y1, draw.frame);
      break;
    case VfxDrawKind::kGlyph:
      GlyphOnClip(cut, draw.x, draw.y, draw.image, draw.frame, draw.table);
      break;
  }
}

uint64_t VfxKeptDigest(const VfxDraw& draw, int dx, int dy) {
  const int64_t x = static_cast<int64_t>(draw.originX) + draw.x + dx;
  const int64_t y = static_cast<int64_t>(draw.originY) + draw.y + dy;
  uint64_t d = Mix(Mix(static_cast<uint64_t>(draw.kind), static_cast<uint64_t>(x)), static_cast<uint64_t>(y));
  if (draw.kind == VfxDrawKind::kLine) {
    return Mix(Mix(Mix(d, static_cast<uint64_t>(static_cast<int64_t>(draw.originX) + draw.x1 + dx)),
                   static_cast<uint64_t>(static_cast<int64_t>(draw.originY) + draw.y1 + dy)),
               static_cast<uint64_t>(draw.frame));
  }
  // A shape, turned or not, or a glyph: what it draws, through which colours.
  d = Mix(Mix(d, PartDigest(draw.image, draw.frame)), TableDigest(draw.table));
  if (draw.kind != VfxDrawKind::kTransformed) return d;
  d = Mix(Mix(Mix(d, static_cast<uint64_t>(draw.rotation)), static_cast<uint64_t>(draw.xScale)),
          static_cast<uint64_t>(draw.yScale));
  for (const int32_t edge : draw.reach)
    d = Mix(d, static_cast<uint64_t>(static_cast<int64_t>(edge)));
  return d;
}

int VfxScanPaneToShape(const VfxPane* pane, int transparent, int x, int y, void* buffer) {
  if (pane == nullptr || SpoilsRecord(pane)) return 0;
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
  if (SpoilsRecord(pane)) return;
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
  const bool keep = Recording(pane->window);
  if (!keep || gRecord.drawing) GlyphOnClip(c, x, y, font, ch, table256);
  if (!keep) return;
  const uint8_t* image = static_cast<const uint8_t*>(font);
  const int width = FontGlyphWidth(image, ch), height = FontLineHeight(image);
  if (width <= 0 || height <= 0) return;
  const VfxDraw draw{
      .kind = VfxDrawKind::kGlyph, .x = x, .y = y, .image = font, .frame = ch, .table = table256};
  const int64_t bx = static_cast<int64_t>(c.ox) + x, by = static_cast<int64_t>(c.oy) + y;
  Keep(draw, c, bx, by, bx + width - 1, by + height - 1);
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
  gRecord = Record{};
  VfxForgetContents();
  for (int i = 1; i <= kMaxWindows; ++i) VfxDestroyWindow(i);
  std::fill(std::begin(gPaneUsed), std::end(gPaneUsed), false);
  gScreenWindow = 0;
  gSelectedTable = nullptr;
  std::memset(gPaletteRgb, 0, sizeof gPaletteRgb);
}
