// Terrain tile files at natural size ("ter%02dz4.shp", files 0..96): the
// map draws them, and the game scales them for the other zoom levels.
//
// A ground file holds the 31 edge overlays (frames 0..30, the sides listed
// below) and then its base-tile variants from frame 31. Line files (streams,
// hedgerows, trenches, roads, railways) hold pieces from frame 0 whose ends
// join the neighbours named by the line builders' piece tables; the
// stream-mouth files 34 and 78 hold the mouths of those stream pieces in the
// same frames, before their base tiles. Tree, house and building files hold
// transparent overlays; file 23 holds the map cursor and hex marks; file 32
// smoke and fire.
#include "sampledata/terrain.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "formats/shape.h"
#include "sampledata/hexgeom.h"
#include "sampledata/output.h"
#include "sampledata/stream_mouths.h"

namespace sampledata {

using namespace pal;

namespace {

// Each style selects one branch of MaterialPixel, and that branch decides how the material's ramp
// entries are laid out as a texture.
enum class Style { Plain, Grass, Rough, Sand, Snow, Water, Rows, Paddy, Mud, Slabs, Cobbles, Ice, Forest };

// The colours and texture of one kind of ground. Tiles, edges, line pieces, trees and buildings
// all draw from it.
struct Material {
  std::vector<uint8_t> ramp;  // dark to light
  Style style;
  // This value scales the pixel coordinates before the first noise lookup. A smaller value gives
  // larger, smoother patches; drifts (0.12) are broader than tall grass (0.4).
  double grain;               // noise cells per pixel
};

// The kind sets how FramesOf lays out a file's frames and which painter draws them.
enum class FileKind { Ground, Level, Trees, Houses, Buildings, Stream, Hedgerow, Trench, Route, Marks, Smoke };

struct TileFile {
  int number;
  FileKind kind;
  // For Trees, FramesOf writes 31 frames plus this count. For Route files, frames at or past 52
  // are the paved twins.
  int baseFrames;  // variants from frame 31 (Ground, Level) or frame count (others)
  Material material;
};

// Sides of the 31 edge pieces (bit d = the side towards direction d).
const uint8_t kEdgePieces[31] = {
    1 << 2, 1 << 3, 1 << 4, 1 << 5, 1 << 0, 1 << 1,                               // one side
    0x06, 0x0C, 0x18, 0x30, 0x21, 0x03,                                           // two
    0x0E, 0x1C, 0x38, 0x31, 0x23, 0x07,                                           // three
    0x1E, 0x3C, 0x39, 0x33, 0x27, 0x0F,                                           // four
    0x1F, 0x3E, 0x3D, 0x3B, 0x37, 0x2F,                                           // five
    0x3F};

// Ends of the stream, hedgerow and trench pieces by frame (an end d joins the
// neighbour in direction (d + 3) mod 6).
const std::vector<std::vector<int>> kLinePieces = {
    {0, 3}, {1, 4}, {2, 4}, {1, 5}, {3, 5}, {0, 4}, {1, 3}, {0, 2}, {1, 2}, {4, 5}, {2, 3}, {0, 1},
    {3, 4}, {0, 5}, {2, 5}, {0, 3, 4}, {0, 2, 3}, {0, 1, 3}, {0, 3, 5}, {1, 4, 5}, {2, 4, 5}, {1, 2, 5}, {1, 2, 4}};

// A road or rail piece. The code is 936 plus its frame number, and each end d leaves through the
// side SideMidpoint((d + 3) % 6), as in DrawEnds.
struct RoutePiece {
  int code;
  std::vector<int> ends;
};
// RouteTile searches this table by code. Codes between 936 and 987 that are not listed give empty
// frames. For example, frame 20 gives code 956, which is absent.
const RoutePiece kRoutePieces[] = {
    {936, {0, 3}},       {937, {2, 5}},       {952, {1, 4}},       {940, {0, 2}},       {941, {0, 4}},
    {943, {1, 3}},       {945, {1, 5}},       {944, {2, 4}},       {942, {3, 5}},       {974, {0, 3}},
    {975, {2, 5}},       {976, {1, 4}},       {955, {1, 5}},       {954, {2, 4}},       {979, {1, 5}},
    {978, {2, 4}},       {946, {0, 1, 3}},    {947, {1, 2, 5}},    {948, {2, 3, 5}},    {949, {0, 3, 4}},
    {950, {1, 3, 5}},    {951, {0, 2, 4}},    {963, {1, 3, 4}},    {964, {0, 2, 5}},    {965, {0, 1, 4}},
    {966, {0, 3, 5}},    {967, {1, 2, 4}},    {968, {0, 2, 3}},    {969, {2, 4, 5}},    {985, {1, 4, 5}},
    {938, {0, 2, 3, 5}}, {939, {1, 2, 4, 5}}, {953, {0, 1, 3, 4}}, {960, {0, 2, 3, 4}}, {961, {0, 1, 3, 5}},
    {970, {1, 3, 4, 5}}, {971, {1, 2, 3, 5}}, {972, {0, 1, 2, 4}}, {973, {0, 2, 4, 5}}, {983, {0, 2, 3, 4}},
    {984, {0, 1, 3, 5}},
};

// The grain defaults to 0.25 noise cells per pixel.
Material M(std::vector<uint8_t> ramp, Style style, double grain = 0.25) { return {std::move(ramp), style, grain}; }

// The table is rebuilt on each call. Several files share one material, for example rough for files
// 2 and 3, or leaves for the tree and hedgerow files.
std::vector<TileFile> TileFiles() {
  // A material's ramp size matters to its style. Rough needs at least three entries, because its
  // last two are kept for rocks. Paddy, Slabs and Forest index up to r[3] or r[2] directly.
  const Material summer = M({94, 95, 96, 97}, Style::Grass);
  const Material summerHigh = M({95, 96, 97, 98}, Style::Grass);
  const Material rough = M({71, 72, 96, 79, 81}, Style::Rough);
  const Material crops = M({94, 56, 57, 96}, Style::Rows);
  const Material bog = M({46, 93, 92, 119}, Style::Mud);
  const Material tallGrass = M({91, 92, 93, 95}, Style::Grass, 0.4);
  const Material winter = M({86, 78, 85, 77, 84}, Style::Snow);
  const Material winterRough = M({79, 78, 77, 85, 81}, Style::Rough);
  const Material softSand = M({16, 17, 18, 40}, Style::Sand);
  const Material marshWinter = M({78, 77, 85, 117}, Style::Mud);
  const Material snowField = M({78, 77, 84, 85}, Style::Rows);
  const Material desertRough = M({24, 25, 28, 41, 45}, Style::Rough);
  const Material desert = M({19, 20, 21, 22}, Style::Sand);
  const Material water = M({120, 121, 122, 123, 124, 125, 126, 127}, Style::Water);
  const Material pavement = M({80, 79, 78, 81}, Style::Slabs);
  const Material wheat = M({27, 40, 16, 26}, Style::Rows);
  const Material streamMouth = M({120, 122, 124, 126}, Style::Water);
  const Material winterClear = M({78, 85, 77, 84}, Style::Snow);
  const Material drifts = M({86, 85, 84, 77}, Style::Snow, 0.12);
  const Material rice = M({117, 118, 56, 57}, Style::Paddy);
  const Material mud = M({48, 47, 46, 38, 117}, Style::Mud);
  const Material impassable = M({52, 83, 82, 81}, Style::Rough);
  const Material volcanic = M({52, 83, 82, 51}, Style::Sand);
  const Material tilled = M({45, 43, 42, 41}, Style::Rows);
  const Material snowCovered = M({79, 78, 77, 84}, Style::Rows);
  const Material swamp = M({92, 93, 59, 118}, Style::Mud);
  const Material redSand = M({36, 35, 34, 22}, Style::Sand);
  const Material greySand = M({81, 80, 79, 25}, Style::Sand);
  const Material greyRough = M({82, 81, 80, 79}, Style::Rough);
  const Material earlySummer = M({62, 63, 64, 65}, Style::Grass);
  const Material grass = M({92, 93, 94, 95, 96}, Style::Grass);
  const Material stubble = M({26, 27, 40, 31}, Style::Rows);
  const Material ice = M({101, 100, 85, 84}, Style::Ice);
  const Material redRough = M({37, 36, 35, 24}, Style::Rough);
  const Material bareEarth = M({38, 39, 42, 31}, Style::Plain);
  const Material beach = M({18, 16, 40, 17}, Style::Sand);
  const Material brick = M({37, 36, 35, 34}, Style::Cobbles);
  const Material stone = M({81, 80, 79, 78}, Style::Cobbles);
  const Material shortGrass = M({95, 96, 97, 98}, Style::Plain);
  const Material shortGrass2 = M({64, 65, 96, 97}, Style::Plain);
  const Material forest = M({54, 55, 46, 56}, Style::Forest);
  const Material redEarth = M({68, 69, 36, 35}, Style::Plain);
  const Material leaves = M({53, 54, 55, 56, 57, 58}, Style::Plain);
  const Material bare = M({46, 45, 43, 41}, Style::Plain);
  const Material snowyTrees = M({46, 54, 78, 84}, Style::Plain);
  const Material jungle = M({53, 54, 55, 56, 70}, Style::Plain);
  const Material autumn = M({48, 68, 69, 22, 29}, Style::Plain);
  const Material none = M({7, 7}, Style::Plain);
  using K = FileKind;
  // Each entry is the file number, its kind, its frame count and its material. Files 6 and 77 are
  // the two stream files. File 77 uses ice, so LinePiece gives it stone banks instead of olive
  // ones.
  return {
      {0, K::Ground, 35, summer},         {1, K::Level, 35, summerHigh},     {2, K::Ground, 15, rough},
      {3, K::Level, 15, rough},           {4, K::Ground, 5, crops},          {5, K::Ground, 5, bog},
      {6, K::Stream, 23, water},          {7, K::Ground, 20, tallGrass},     {8, K::Level, 20, tallGrass},
      {9, K::Trees, 18, leaves},          {10, K::Ground, 20, winter},       {11, K::Level, 20, winter},
      {12, K::Ground, 15, winterRough},   {13, K::Level, 15, winterRough},   {14, K::Ground, 15, softSand},
      {15, K::Level, 15, softSand},       {16, K::Ground, 5, marshWinter},   {17, K::Ground, 5, snowField},
      {18, K::Ground, 15, desertRough},   {19, K::Level, 15, desertRough},   {20, K::Ground, 35, desert},
      {21, K::Level, 35, desert},         {22, K::Ground, 5, water},         {23, K::Marks, 31, none},
      {24, K::Route, 102, bareEarth},     {25, K::Marks, 31, none},          {26, K::Buildings, 40, brick},
      {27, K::Buildings, 54, stone},      {28, K::Ground, 5, pavement},      {29, K::Houses, 131, brick},
      {30, K::Trees, 18, snowyTrees},     {31, K::Trees, 18, jungle},        {32, K::Smoke, 61, none},
      {33, K::Ground, 5, wheat},          {34, K::Ground, 5, streamMouth},   {35, K::Ground, 15, winterClear},
      {36, K::Level, 15, winterClear},    {37, K::Ground, 15, drifts},       {38, K::Level, 15, drifts},
      {39, K::Level, 5, crops},           {40, K::Level, 5, wheat},          {41, K::Level, 5, snowField},
      {42, K::Ground, 5, rice},           {43, K::Level, 5, rice},           {44, K::Ground, 15, mud},
      {45, K::Level, 15, mud},            {46, K::Trees, 18, leaves},        {47, K::Trees, 18, bare},
      {48, K::Ground, 5, impassable},     {49, K::Level, 5, impassable},     {50, K::Hedgerow, 23, leaves},
      {51, K::Hedgerow, 23, snowyTrees},  {52, K::Trench, 23, bareEarth},    {53, K::Trench, 23, winter},
      {54, K::Trench, 23, desert},        {55, K::Ground, 5, volcanic},      {56, K::Level, 5, volcanic},
      {57, K::Route, 102, stone},         {58, K::Ground, 5, tilled},        {59, K::Level, 5, tilled},
      {60, K::Ground, 5, snowCovered},    {61, K::Level, 5, snowCovered},    {62, K::Ground, 5, swamp},
      {63, K::Ground, 35, redSand},       {64, K::Level, 35, redSand},       {65, K::Ground, 35, greySand},
      {66, K::Level, 35, greySand},       {67, K::Ground, 25, greyRough},    {68, K::Level, 25, greyRough},
      {69, K::Trees, 18, bare},           {70, K::Ground, 35, earlySummer},  {71, K::Level, 35, earlySummer},
      {72, K::Ground, 20, grass},         {73, K::Level, 20, grass},         {74, K::Ground, 40, stubble},
      {75, K::Level, 30, stubble},        {76, K::Ground, 10, ice},          {77, K::Stream, 23, ice},
      {78, K::Ground, 5, ice},            {79, K::Ground, 25, redRough},     {80, K::Level, 25, redRough},
      {81, K::Ground, 35, bareEarth},     {82, K::Level, 35, bareEarth},     {83, K::Ground, 15, beach},
      {84, K::Level, 15, beach},          {85, K::Ground, 5, brick},         {86, K::Ground, 5, stone},
      {87, K::Ground, 35, shortGrass},    {88, K::Level, 35, shortGrass},    {89, K::Ground, 35, shortGrass2},
      {90, K::Level, 35, shortGrass2},    {91, K::Trees, 36, autumn},        {92, K::Trees, 18, leaves},
      {93, K::Ground, 15, forest},        {94, K::Level, 15, forest},        {95, K::Ground, 35, redEarth},
      {96, K::Level, 35, redEarth},
  };
}

// Colour of the material at a pixel; variant moves the texture.
uint8_t MaterialPixel(const Material& m, int x, int y, uint32_t seed) {
  // n1 is coarse noise at the material's grain. n2 is fine noise at 0.9 cells per pixel on a
  // shifted seed, and most styles blend the two.
  const double n1 = Noise(x * m.grain, y * m.grain, seed);
  const double n2 = Noise(x * 0.9, y * 0.9, seed + 7);
  const std::vector<uint8_t>& r = m.ramp;
  switch (m.style) {
    case Style::Plain:
      return RampAt(r, 0.7 * n1 + 0.3 * n2);
    case Style::Grass: {
      // Noise stretched along x (1.7 against 0.6) makes short horizontal streaks. Wherever it
      // passes 0.82, the lightest ramp colour is used.
      uint8_t c = RampAt(r, 0.6 * n1 + 0.4 * n2);
      if (Noise(x * 1.7, y * 0.6, seed + 3) > 0.82) c = r.back();
      return c;
    }
    case Style::Rough: {
      // Rock patches take the last two ramp colours, so the ground blend uses only the entries
      // before them.
      const double rock = Noise(x * 0.45, y * 0.45, seed + 11);
      if (rock > 0.78) return r[r.size() - 1];
      if (rock > 0.72) return r[r.size() - 2];
      return RampAt(std::vector<uint8_t>(r.begin(), r.end() - 2), 0.6 * n1 + 0.4 * n2);
    }
    case Style::Sand: {
      // A sine of a diagonal coordinate, warped by n1, makes wavy ripples. The ripple and n2 then
      // shift the ramp position around 0.45.
      const double ripple = std::sin((x * 0.5 + y * 0.9 + 6 * n1) * 0.9);
      return RampAt(r, 0.45 + 0.25 * ripple + 0.3 * (n2 - 0.5));
    }
    case Style::Snow:
      return RampAt(r, 0.35 + 0.5 * n1 + 0.3 * (n2 - 0.5));
    case Style::Water: {
      // Diagonal bands across the cycled blues, so rotating the range moves
      // the waves.
      const int n = static_cast<int>(r.size());
      // The band index grows along x + 2y, so the bands run diagonally. n1 bends them.
      const int band = static_cast<int>(std::floor((x + 2 * y) / 5.0 + 3 * n1));
      // The double modulo keeps negative bands in range. With band = -3 and n = 8, -3 % 8 is -3,
      // and (-3 + 8) % 8 gives index 5.
      return r[static_cast<size_t>(((band % n) + n) % n)];
    }
    case Style::Rows: {
      // The integer x / 6 shifts the stripe pattern down by one row every 6 columns. For example,
      // at x = 12, y = 4 the sum is 6, which is 0 mod 6, so that pixel is a furrow in r[0].
      const bool furrow = ((y + x / 6) % 6) < 2;
      return furrow ? r[0] : RampAt(std::vector<uint8_t>(r.begin() + 1, r.end()), 0.5 * n1 + 0.5 * n2);
    }
    case Style::Paddy: {
      // Plant rows run diagonally where (x + y) % 5 is 0 or 1, but only where the fine noise
      // passes 0.3. Plants use the upper pair of colours and water the lower pair.
      const bool plants = ((x + y) % 5) < 2 && n2 > 0.3;
      return plants ? RampAt({r[2], r[3]}, n1) : RampAt({r[0], r[1]}, n1);
    }
    case Style::Mud: {
      // Large, slow noise marks the puddles, which take the last ramp colour. The rest of the mud
      // blends the entries before it.
      const double puddle = Noise(x * 0.2, y * 0.2, seed + 5);
      if (puddle > 0.75) return r.back();
      return RampAt(std::vector<uint8_t>(r.begin(), r.end() - 1), 0.6 * n1 + 0.4 * n2);
    }
    case Style::Slabs:
      // Every ninth row and column is a joint line in r[0].
      if (x % 9 == 0 || y % 9 == 0) return r[0];
      return RampAt({r[1], r[2]}, 0.5 + 0.5 * (n2 - 0.5));
    case Style::Cobbles:
      // Every fourth row is a joint. The vertical joints move 2 pixels on alternate 4-row courses
      // (y / 4 % 2), so the bricks are staggered.
      if ((x + (y / 4 % 2) * 2) % 4 == 0 || y % 4 == 0) return r[0];
      return RampAt({r[1], r[2], r[3]}, n2);
    case Style::Ice: {
      // Cracks follow where the noise is within 0.02 of 0.5, which gives thin winding lines in
      // r[0].
      const double crack = std::fabs(Noise(x * 0.15, y * 0.15, seed + 9) - 0.5);
      if (crack < 0.02) return r[0];
      return RampAt(r, 0.4 + 0.6 * n1);
    }
    case Style::Forest: {
      const double bush = Noise(x * 0.3, y * 0.3, seed + 13);
      // Noise above 0.6 marks bushes, and above 0.75 the bush takes r[3] instead of r[0]. The
      // space between bushes blends r[1] and r[2].
      if (bush > 0.6) return bush > 0.75 ? r[3] : r[0];
      return RampAt({r[1], r[2]}, n2);
    }
  }
  // This line is reached only if the style matches no case.
  return r[0];
}

// Each (file, frame) pair gets its own seed. For example, file 34, frame 5 gives 34006, and file
// 0, frame 0 gives 1.
uint32_t Seed(int file, int frame) { return static_cast<uint32_t>(file * 1000 + frame + 1); }

// Pixels outside the hexagon are never set.
Canvas GroundTile(const Material& m, uint32_t seed) {
  Canvas c(kTileWidth, kTileHeight);
  for (int y = 0; y < kTileHeight; ++y)
    for (int x = 0; x < kTileWidth; ++x)
      if (InsideHex(x, y)) c.Set(x, y, MaterialPixel(m, x, y, seed));
  return c;
}

// The darker twin of a colour (the palette keeps 16..127 shaded 112 higher).
uint8_t Shaded(uint8_t c) { return c >= 16 && c < 128 ? static_cast<uint8_t>(c + 112) : kNearBlack; }

// The neighbour's ground laid along the sides of the mask, with a ragged
// inner border; for hill levels a dark contour marks the slope.
Canvas EdgeTile(const Material& m, uint8_t mask, bool contour, uint32_t seed) {
  // The edge reaches 9 pixels in from each marked side, or 7 on hill levels, where the contour
  // follows.
  Canvas c(kTileWidth, kTileHeight);
  const double depth = contour ? 7.0 : 9.0;
  for (int y = 0; y < kTileHeight; ++y)
    for (int x = 0; x < kTileWidth; ++x) {
      if (!InsideHex(x, y)) continue;
      // This holds the distance to the closest side named in the mask. With an empty mask it stays
      // at 1e9, and no pixel is drawn.
      double nearest = 1e9;
      for (int d = 0; d < 6; ++d)
        if (mask & (1 << d)) nearest = std::min(nearest, DistanceToSide(x, y, d));
      // The border is jittered by 4 times the noise's offset from 0.5, so the ground's inner edge
      // is ragged rather than a straight line.
      const double edge = depth + 4.0 * (Noise(x * 0.25, y * 0.25, seed) - 0.5);
      if (nearest > edge) continue;
      // The bands are measured back from the ragged border, which is the end farthest from the
      // side. The outer 1.6 pixels get the shaded first colour, the next 1.4 get the first colour
      // itself, and the ground lies beyond.
      if (contour && nearest > edge - 1.6)
        c.Set(x, y, Shaded(m.ramp.front()));
      else if (contour && nearest > edge - 3.0)
        c.Set(x, y, m.ramp.front());
      else
        c.Set(x, y, MaterialPixel(m, x, y, seed + 1));
    }
  return c;
}

// The ends use the kLinePieces convention: end d is drawn at the midpoint of side (d + 3) % 6.
void DrawEnds(Canvas& c, const std::vector<int>& ends, bool straight, uint8_t colour, double width) {
  auto mid = [](int end) { return SideMidpoint((end + 3) % 6); };
  // Straight two-end pieces are a single line. RouteTile asks for this only for codes 954 and 955.
  if (ends.size() == 2 && straight) {
    const Point a = mid(ends[0]), b = mid(ends[1]);
    c.Line(a.x, a.y, b.x, b.y, colour, width);
    return;
  }
  if (ends.size() == 2) {
    // A curve through the centre: straight for opposite sides, bent otherwise.
    const Point a = mid(ends[0]), b = mid(ends[1]);
    Point prev = a;
    // This is a quadratic Bézier curve with its control point at the hex centre, drawn in 24
    // segments. When the two ends face each other, the control point lies on their line, so the
    // curve is straight.
    for (int i = 1; i <= 24; ++i) {
      const double t = i / 24.0;
      const Point p{(1 - t) * (1 - t) * a.x + 2 * (1 - t) * t * kHexCentreX + t * t * b.x,
                    (1 - t) * (1 - t) * a.y + 2 * (1 - t) * t * kHexCentreY + t * t * b.y};
      c.Line(prev.x, prev.y, p.x, p.y, colour, width);
      prev = p;
    }
    return;
  }
  // One end, or three or more, becomes spokes to the centre. The disc of half the line width
  // rounds off the joint. With no ends, only the disc is drawn.
  for (int e : ends) {
    const Point a = mid(e);
    c.Line(a.x, a.y, kHexCentreX, kHexCentreY, colour, width);
  }
  c.FillCircle(kHexCentreX, kHexCentreY, width / 2, colour);
}

// Kinds other than Stream, Hedgerow and Trench return an empty canvas.
Canvas LinePiece(FileKind kind, const Material& m, const std::vector<int>& ends, uint32_t seed) {
  Canvas c(kTileWidth, kTileHeight);
  switch (kind) {
    case FileKind::Stream: {
      // The 9-pixel bank line is drawn first, and the 6-pixel water channel is laid inside it, so
      // 1.5 pixels of bank show on each side.
      DrawEnds(c, ends, false, m.ramp.front() == 120 ? kOliveDark : kStone3, 9);  // banks
      // The channel is drawn in colour 1 on a separate canvas, which serves only as a mask. The
      // pixels it covers are then filled with the water material's texture instead of a flat
      // colour.
      Canvas water(kTileWidth, kTileHeight);
      DrawEnds(water, ends, false, 1, 6);
      for (int y = 0; y < kTileHeight; ++y)
        for (int x = 0; x < kTileWidth; ++x)
          if (water.Get(x, y) == 1) c.Set(x, y, MaterialPixel(m, x, y, seed));
      break;
    }
    case FileKind::Hedgerow: {
      Canvas hedge(kTileWidth, kTileHeight);
      DrawEnds(hedge, ends, false, 1, 6);
      for (int y = 0; y < kTileHeight; ++y)
        for (int x = 0; x < kTileWidth; ++x)
          if (hedge.Get(x, y) == 1 && Noise(x * 0.6, y * 0.6, seed) > 0.25) c.Set(x, y, MaterialPixel(m, x, y, seed));
      break;
    }
    case FileKind::Trench:
      // The rim is 7 pixels wide in the material's last colour, with a 3-pixel dark floor down the
      // middle.
      DrawEnds(c, ends, false, m.ramp.back(), 7);
      DrawEnds(c, ends, false, kNearBlack, 3);
      break;
    default:
      break;
  }
  return c;
}

// Road and rail pieces; frames 52 and up are the paved (tramline) twins.
Canvas RouteTile(bool rail, int frame) {
  Canvas c(kTileWidth, kTileHeight);
  // For example, frame 55 is paved and maps to code 939, the same piece as frame 3 unpaved.
  const bool paved = frame >= 52;
  const int code = 936 + (paved ? frame - 52 : frame);
  const RoutePiece* piece = nullptr;
  // The loop keeps the last match. Codes in the table are unique.
  for (const RoutePiece& p : kRoutePieces)
    if (p.code == code) piece = &p;
  if (!piece) return c;
  // Bridge codes 974 to 979 get a 13-pixel deck drawn under the road or rail.
  const bool bridge = (code >= 974 && code <= 979);
  const bool vertical = (code == 954 || code == 955);
  if (bridge) DrawEnds(c, piece->ends, vertical, paved ? kStone2 : kBrown, 13);
  if (!rail) {
    // The road is an edging line (8 pixels, or 10 paved) overlaid by a narrower surface (6, or 8).
    // That leaves a 1-pixel border on each side.
    DrawEnds(c, piece->ends, vertical, paved ? kStone6 : kTanDark, paved ? 10 : 8);
    DrawEnds(c, piece->ends, vertical, paved ? kStone5 : kTan, paved ? 8 : 6);
    if (paved) DrawEnds(c, piece->ends, vertical, kStone1, 1);
  } else {
    DrawEnds(c, piece->ends, vertical, paved ? kStone5 : kStone4, 8);
    // Sleepers, then the two rails.
    Canvas bed(kTileWidth, kTileHeight);
    // The 8-pixel bed mask marks where sleepers may go. Only pixels with (x + y) % 4 == 0 are set,
    // which gives diagonal rows of dots.
    DrawEnds(bed, piece->ends, vertical, 1, 8);
    for (int y = 0; y < kTileHeight; ++y)
      for (int x = 0; x < kTileWidth; ++x)
        if (bed.Get(x, y) == 1 && ((x + y) % 4 == 0)) c.Set(x, y, kBrownDeep);
    DrawEnds(c, piece->ends, vertical, kStone1, paved ? 1 : 2);
  }
  return c;
}

// The seed fixes the tree positions and sizes, so each frame is reproducible.
Canvas TreeCluster(const Material& m, uint32_t seed, int count) {
  Canvas c(kTileWidth, kTileHeight);
  Rng rng(seed);
  for (int i = 0; i < count; ++i) {
    const double x = 9 + rng.Below(35), y = 10 + rng.Below(37), r = 4 + rng.Below(4);
    // Trees whose centre falls outside the hexagon are skipped. A frame can therefore show fewer
    // trees than count.
    if (!InsideHex(static_cast<int>(x), static_cast<int>(y))) continue;
    // Each tree is built from four discs: a shadow offset 1.5 pixels down-right, the dark crown,
    // then a mid-ramp disc and a light disc, each shifted up-left to suggest sunlight.
    c.FillCircle(x + 1.5, y + 1.5, r, kShadow);
    c.FillCircle(x, y, r, m.ramp[0]);
    c.FillCircle(x - r * 0.25, y - r * 0.25, r * 0.7, m.ramp[m.ramp.size() / 2]);
    c.FillCircle(x - r * 0.4, y - r * 0.4, r * 0.35, m.ramp.back());
  }
  return c;
}

// A house seen from above: a roof with its ridge and shaded half.
void House(Canvas& c, double x, double y, double w, double h, bool alongX, uint8_t roof, uint8_t shade) {
  // The shadow is the roof rectangle moved 2 pixels down and right, drawn first so the roof covers
  // most of it.
  c.FillRect(static_cast<int>(x + 2), static_cast<int>(y + 2), static_cast<int>(x + w + 2), static_cast<int>(y + h + 2),
             kShadow);
  c.FillRect(static_cast<int>(x), static_cast<int>(y), static_cast<int>(x + w), static_cast<int>(y + h), roof);
  // The shaded half is the lower half when the ridge runs along x, and the right half otherwise.
  // The ridge line sits on the boundary between the halves.
  if (alongX) {
    c.FillRect(static_cast<int>(x), static_cast<int>(y + h / 2), static_cast<int>(x + w), static_cast<int>(y + h), shade);
    c.Line(x, y + h / 2, x + w - 1, y + h / 2, kNearBlack);
  } else {
    c.FillRect(static_cast<int>(x + w / 2), static_cast<int>(y), static_cast<int>(x + w), static_cast<int>(y + h), shade);
    c.Line(x + w / 2, y, x + w / 2, y + h - 1, kNearBlack);
  }
  c.FrameRect(static_cast<int>(x), static_cast<int>(y), static_cast<int>(x + w), static_cast<int>(y + h), kNearBlack);
}

Canvas HouseTile(int frame) {
  Canvas c(kTileWidth, kTileHeight);
  // The seed depends only on the frame number, so each frame's layout is fixed.
  Rng rng(static_cast<uint32_t>(7000 + frame));
  const uint8_t roofs[][2] = {{kBrickLight, kBrickDark}, {kStone4, kStone6}, {kRust, kMaroon}, {kTan, kBrownDark}};
  // The house count cycles through 1, 2 and 3 with the frame.
  const int houses = 1 + frame % 3;
  for (int i = 0; i < houses; ++i) {
    const double w = 12 + rng.Below(12), h = 10 + rng.Below(10);
    // std::max keeps the argument to rng.Below at 1 or more, whatever the width or height.
    const double x = 8 + rng.Below(std::max(1, static_cast<int>(36 - w))), y = 12 + rng.Below(std::max(1, static_cast<int>(32 - h)));
    // Roof colours cycle with frame + i, so neighbouring houses in one frame differ.
    const auto& roof = roofs[(frame + i) % 4];
    House(c, x, y, w, h, rng.Below(2) == 0, roof[0], roof[1]);
  }
  return c;
}

Canvas BuildingTile(const Material& m, int frame) {
  Canvas c(kTileWidth, kTileHeight);
  Rng rng(static_cast<uint32_t>(9000 + frame));
  // Large blocks that fill most of the hex, so neighbouring pieces join up.
  const double w = 30 + rng.Below(16), h = 26 + rng.Below(16);
  // The block is centred on the tile. The ridge direction alternates with frame parity. The roof
  // takes ramp[2] and its shaded half ramp[0], so the material needs at least three colours.
  House(c, (kTileWidth - w) / 2, (kTileHeight - h) / 2, w, h, frame % 2 == 0, m.ramp[2], m.ramp[0]);
  // Every third frame gets a 10-by-10 patch of ramp[1] on the roof.
  if (frame % 3 == 0) c.FillRect(20, 20, 30, 30, m.ramp[1]);
  return c;
}

Canvas HexOutline(uint8_t colour, double width) {
  Canvas c(kTileWidth, kTileHeight);
  for (int d = 0; d < 6; ++d) {
    Point a, b;
    // SideCorners gives the two corners of side d, so the six lines close the hexagon.
    SideCorners(d, &a, &b);
    c.Line(a.x, a.y, b.x, b.y, colour, width);
  }
  return c;
}

Canvas SmokeTile(int frame) {
  Canvas c(kTileWidth, kTileHeight);
  Rng rng(static_cast<uint32_t>(500 + frame));
  // Frames 0 to 19 are smoke. Frames from 20 up (file 32 has 61) are fire.
  if (frame < 20) {
    // Thick smoke (0..4), dense (5..14), thin (15..19): greys of the smoke
    // cycle, so the palette rotation makes it drift.
    const int puffs = frame < 5 ? 14 : (frame < 15 ? 10 : 5);
    const double radius = frame < 5 ? 10 : (frame < 15 ? 8 : 6);
    for (int i = 0; i < puffs; ++i) {
      const double x = 10 + rng.Below(33), y = 10 + rng.Below(37);
      const uint8_t colour = static_cast<uint8_t>(kSmokeFirst + rng.Below(5));
      c.FillCircle(x, y, radius + rng.Below(4), colour);
    }
    // Thin smoke clears every other pixel in a checkerboard pattern, so the ground shows through.
    if (frame >= 15)
      for (int y = 0; y < kTileHeight; ++y)
        for (int x = 0; x < kTileWidth; ++x)
          if ((x + y) % 2) c.Set(x, y, kClear);
  } else {
    // Fire: flames of the fire cycle with a smoke plume downwind.
    for (int i = 0; i < 6; ++i) {
      const uint8_t colour = static_cast<uint8_t>(kSmokeFirst + rng.Below(5));
      const double y = 22 - i * 3 + rng.Below(4);
      const double x = 30 + i * 3 + rng.Below(4);
      c.FillCircle(x, y, 5 + i, colour);
    }
    // The number of flames cycles from 5 to 8 with the frame. Each flame is a triangle 3.5 times
    // its radius tall, with a yellow disc low in it.
    for (int i = 0; i < 5 + frame % 4; ++i) {
      const double x = 14 + rng.Below(24), y = 26 + rng.Below(18), r = 3 + rng.Below(4);
      c.FillPolygon({{x - r, y + r}, {x + r, y + r}, {x, y - 2.5 * r}}, static_cast<uint8_t>(kFireFirst + rng.Below(4)));
      c.FillCircle(x, y + r * 0.3, r * 0.5, kYellow);
    }
  }
  return c;
}

std::vector<ShapeFrame> FramesOf(const TileFile& f) {
  std::vector<ShapeFrame> frames;
  switch (f.kind) {
    case FileKind::Ground:
    case FileKind::Level:
      // Every ground and level file starts with exactly 31 edge frames, so its base tiles begin at
      // frame 31.
      for (int p = 0; p < 31; ++p) {
        // The mouth classes lay their edges from their families' files, so
        // these frames are free for the mouths of the stream pieces.
        if (IsStreamMouthFile(f.number) && p < static_cast<int>(kLinePieces.size()))
          frames.push_back(StreamMouthPiece(kLinePieces[static_cast<size_t>(p)], f.number == 78, Seed(f.number, p)));
        else
          frames.push_back(EdgeTile(f.material, kEdgePieces[p], f.kind == FileKind::Level, Seed(f.number, p)).ToFrame());
      }
      for (int v = 0; v < f.baseFrames; ++v) frames.push_back(GroundTile(f.material, Seed(f.number, 31 + v)).ToFrame());
      break;
    case FileKind::Trees:
      // The 31 frames in the edge slots hold three trees each. The later frames hold 7 to 12
      // trees, cycling with v; for example, v = 31 gives 8.
      for (int v = 0; v < 31 + f.baseFrames; ++v)
        frames.push_back(TreeCluster(f.material, Seed(f.number, v), v < 31 ? 3 : 7 + v % 6).ToFrame());
      break;
    case FileKind::Houses:
      for (int v = 0; v < f.baseFrames; ++v) frames.push_back(HouseTile(v).ToFrame());
      break;
    case FileKind::Buildings:
      for (int v = 0; v < f.baseFrames; ++v) frames.push_back(BuildingTile(f.material, v).ToFrame());
      break;
    case FileKind::Stream:
    case FileKind::Hedgerow:
    case FileKind::Trench:
      for (int v = 0; v < f.baseFrames; ++v)
        frames.push_back(LinePiece(f.kind, f.material, kLinePieces[static_cast<size_t>(v)], Seed(f.number, v)).ToFrame());
      break;
    case FileKind::Route:
      // File 57 draws rail and file 24 draws road.
      for (int v = 0; v < f.baseFrames; ++v) frames.push_back(RouteTile(f.number == 57, v).ToFrame());
      break;
    case FileKind::Marks:
      // Frame 1 is the map cursor; the others mark hexes in other colours.
      // The reference point is the hex centre, where the cursor is drawn.
      for (int v = 0; v < f.baseFrames; ++v) {
        const uint8_t colours[] = {kWhite, kYellow, kRed, kGreen, kSlate, kBlack};
        // Colours repeat every six frames. Frame 1, the cursor, is drawn 2.5 pixels wide, and the
        // others 1 pixel.
        Canvas c = HexOutline(colours[v % 6], v == 1 ? 2.5 : 1.0);
        frames.push_back(c.ToFrame(26, 26));
      }
      break;
    case FileKind::Smoke:
      // The frame number alone sets the seed, as well as the choice between smoke and fire.
      for (int v = 0; v < f.baseFrames; ++v) frames.push_back(SmokeTile(v).ToFrame());
      break;
  }
  return frames;
}

}  // namespace

void WriteTerrainTiles(Output& out) {
  for (const TileFile& f : TileFiles()) {
    char name[64];
    // The number is padded to two digits, so file 6 is written as ter06z4.shp.
    std::snprintf(name, sizeof name, "game data/graphics/ter%02dz4.shp", f.number);
    // kClear is handed to the encoder along with the frames.
    out.Write(name, EncodeShapeFile(FramesOf(f), kClear));
  }
}

}  // namespace sampledata
