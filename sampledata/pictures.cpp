/*
 * Paints whole-screen pictures into 640 x 480 canvases of palette indices, plus a 64 x 64
 * repeating tile, using only drawing calls and seeded random draws. Each function seeds its own
 * Rng with a fixed number, so every run yields the same pixels. Later strokes paint over earlier
 * ones, so the order of the layers decides what shows. TankSideView and Soldier draw silhouettes
 * anchored to a ground line and scaled by s, and TitleScene uses them to place figures at
 * different depths.
 */
#include "sampledata/pictures.h"

#include <cmath>

#include "sampledata/art.h"
#include "sampledata/output.h"

namespace sampledata {

using namespace pal;

namespace {

// Side view of a tank, facing right, its tracks resting on baseY.
void TankSideView(Canvas& c, double x, double baseY, double s, uint8_t colour) {
  // The lowest hull strip is 6*s tall and narrower at the bottom, so it reads as the tracks; at s
  // = 2 the hull is 80 pixels long and the gun tip reaches x + 104.
  c.FillPolygon({{x, baseY - 6 * s}, {x + 4 * s, baseY}, {x + 36 * s, baseY}, {x + 40 * s, baseY - 6 * s}}, colour);
  c.FillPolygon({{x - 1 * s, baseY - 7 * s}, {x + 41 * s, baseY - 7 * s}, {x + 38 * s, baseY - 12 * s},
                 {x + 2 * s, baseY - 12 * s}},
                colour);
  c.FillPolygon({{x + 12 * s, baseY - 12 * s}, {x + 28 * s, baseY - 12 * s}, {x + 26 * s, baseY - 18 * s},
                 {x + 14 * s, baseY - 18 * s}},
                colour);
  // The gun starts at 27*s, inside the turret, so barrel and turret join without a gap; its width
  // also scales with s.
  c.Line(x + 27 * s, baseY - 15.5 * s, x + 52 * s, baseY - 16 * s, colour, 2 * s);
}

// A standing figure with head, torso, two legs and a rifle slanting up to the right across the
// body; at s = 1.8 it stands about 35 pixels tall.
void Soldier(Canvas& c, double x, double baseY, double s, uint8_t colour) {
  c.FillCircle(x, baseY - 17 * s, 2.2 * s, colour);
  c.FillPolygon({{x - 2.5 * s, baseY - 15 * s}, {x + 2.5 * s, baseY - 15 * s}, {x + 2 * s, baseY - 7 * s},
                 {x - 2 * s, baseY - 7 * s}},
                colour);
  c.Line(x - 1.2 * s, baseY - 7 * s, x - 3 * s, baseY, colour, 1.6 * s);
  c.Line(x + 1.2 * s, baseY - 7 * s, x + 2.5 * s, baseY, colour, 1.6 * s);
  c.Line(x - 4 * s, baseY - 12 * s, x + 6 * s, baseY - 15 * s, colour, 1.0 * s);
}

}  // namespace

Canvas TitleScene(bool forTitleMenu) {
  Canvas c(640, 480, kBlack);
  // Every random draw below comes from this one generator in sequence, so adding or moving a draw
  // changes every later wood, grass pixel, soldier and smoke puff.
  Rng rng(1946);
  // Sky: bands of the blue-grey ramp, lightest at the horizon.
  const uint8_t sky[] = {kSteelDeep, 109, 108, kSteelDark, 106, 105, kSteelMid, 103, kSteel, 101, kSteelLight};
  for (int y = 0; y < 250; ++y) {
    // Rows 0..249 map to indices 0..10 of the 11-entry ramp (y = 249 gives 2739 / 250 = 10); the
    // occasional bump to the next band dithers the boundaries, and the band < 10 test keeps the
    // index inside the array.
    int band = y * 11 / 250;
    if (rng.Below(12) == 0 && band < 10) ++band;
    c.FillRect(0, y, 640, y + 1, sky[band]);
  }
  // Far hills, then near hills, then the plain.
  std::vector<Point> far{{0, 480}}, near{{0, 480}};
  for (int x = 0; x <= 640; x += 8) {
    far.push_back({static_cast<double>(x), 215 - 25 * std::sin(x / 70.0) - 12 * std::sin(x / 23.0 + 1)});
    near.push_back({static_cast<double>(x), 255 - 18 * std::sin(x / 95.0 + 2) - 6 * std::sin(x / 31.0)});
  }
  // Each outline starts and ends at the bottom corners (0, 480) and (640, 480), so the polygon
  // fills everything below its curve; the near hill is filled second and covers the lower part of
  // the far one.
  far.push_back({640, 480});
  near.push_back({640, 480});
  c.FillPolygon(far, kGrassDeep);
  c.FillPolygon(near, kGrassDark);
  // These row bands repaint the plain from y = 270 down, over the lower parts of the hills, in
  // three bands: rows 270..329, 330..399 and 400..479.
  for (int y = 270; y < 480; ++y) c.FillRect(0, y, 640, y + 1, y < 330 ? kGrass : (y < 400 ? kGrassMid : kGrassLight));
  // The grass canvas has 210 rows, matching y 270..479, and the loop below copies a random share
  // of its speckled pixels in at row y - 270.
  Canvas grass(640, 210, kGrass);
  grass.Speckle(rng, {kGrassDark, kGrassMid, kOliveDark, kGrass}, 20);
  for (int y = 270; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if (rng.Below(100) < 12) c.Set(x, y, grass.Get(x, y - 270));
  // A hex grid laid on the plain, in perspective.
  for (int row = 0; row < 9; ++row) {
    // Row spacing grows with the square of the row to fake perspective: row 0 starts at 275, row 1
    // at 279.6 and row 8 at 457.4, ending at 503.6 below the screen, while cells widen from 21 to
    // about 79 pixels.
    const double y0 = 275 + row * row * 2.6 + row * 2;
    const double y1 = 275 + (row + 1) * (row + 1) * 2.6 + (row + 1) * 2;
    const double scale = 0.35 + row * 0.12;
    const double w = 60 * scale;
    // Odd rows shift half a cell. Each cell draws its two upper edges, rising a quarter of the row
    // height, and its left side, so neighbouring cells close each hexagon between them.
    for (double x = -40 + (row % 2) * w / 2; x < 680; x += w) {
      c.Line(x, y0, x + w / 2, y0 - (y1 - y0) * 0.25, kOliveDark);
      c.Line(x + w / 2, y0 - (y1 - y0) * 0.25, x + w, y0, kOliveDark);
      c.Line(x, y0, x, y1 - (y1 - y0) * 0.25, kOliveDark);
    }
  }
  // Woods on the near hill.
  for (int i = 0; i < 40; ++i) {
    const double x = rng.Below(640), y = 240 + rng.Below(30);
    c.FillCircle(x, y, 6 + rng.Below(6), i % 3 ? kLeafDark : kLeafDeep);
  }
  // Armour and infantry advancing across the foreground.
  TankSideView(c, 40, 468, 2.0, kNearBlack);
  TankSideView(c, 420, 452, 1.4, kNearBlack);
  TankSideView(c, 540, 300, 0.8, kNearBlack);
  for (int i = 0; i < 6; ++i) {
    const int y = 455 + rng.Below(12);
    const int x = 200 + i * 24 + rng.Below(8);
    Soldier(c, x, y, 1.8, kNearBlack);
  }
  // Smoke drifting from behind the far hill.
  for (int i = 0; i < 24; ++i) {
    // Each puff sits 7 pixels higher than the last and slightly further right, and its radius
    // grows by 0.7, so the column rises from about y 215 and spreads.
    const double y = 215 - i * 7 + rng.Below(6);
    const double x = 40 + i * 2.0 + rng.Below(14);
    c.FillCircle(x, y, 7 + i * 0.7, i % 3 ? kStone4 : kStone5);
  }
  // The title-menu variant keeps the name inside the box from x 330 to 600 at a smaller size; the
  // other variant spans the full width.
  if (forTitleMenu) {
    c.TextCentred(330, 34, 600, 84, "HEXMARCH", kYellow, 4, kBlack, true);
    c.TextCentred(330, 92, 600, 110, "TACTICAL COMBAT 1946 - 2020", kWhite, 1, kBlack);
  } else {
    c.TextCentred(0, 30, 640, 110, "HEXMARCH", kYellow, 8, kBlack, true);
    c.TextCentred(0, 112, 640, 140, "TACTICAL COMBAT 1946 - 2020", kWhite, 2, kBlack);
  }
  return c;
}

// tone must be 0..3, since it indexes the four-entry face and rim tables; the seed 77 + tone gives
// each tone its own speckle.
Canvas LcdBackdrop(int tone) {
  // The scan lines later darken every third row from y 32, but they change only pixels still in
  // the face colour, so the rims keep theirs.
  const uint8_t faces[4] = {kLeafDeep, kSteelDeep, kNearBlack, kMaroon};
  const uint8_t rims[4][2] = {{kOliveMid, kOliveDark}, {kSteelLight, kSteelDark}, {kTan, kBrownDark}, {kRustLight, kBrickDark}};
  Canvas c(640, 480, kGrey2);
  Rng rng(77 + tone);
  c.Speckle(rng, {kGrey1, kGrey3}, 25);
  c.Bevel(0, 0, 640, 480, kGrey5, kBlack, 3);
  // Title bar strip.
  DrawPanel(c, 62, 1, 576, 23, kBlack, rims[tone][0], rims[tone][1]);
  // The screen proper.
  DrawPanel(c, 8, 28, 632, 472, faces[tone], rims[tone][0], rims[tone][1]);
  // Faint scan lines give the display its look.
  for (int y = 32; y < 468; y += 3)
    for (int x = 12; x < 628; ++x)
      if (c.Get(x, y) == faces[tone]) c.Set(x, y, tone == 1 ? 109 : (tone == 0 ? kNearBlack : (tone == 3 ? 48 : kBlack)));
  // Rivets in the corners of the casing.
  for (int x : {4, 634})
    for (int y : {4, 474}) c.FillCircle(x + 0.5, y + 0.5, 2, kGrey6);
  return c;
}

// Without the map area, the region x 0..533, y 18..437 stays black; with it, that region is filled
// green and the name is written large in a darker green.
Canvas BattleFrame(bool withMapArea) {
  Canvas c(640, 480, kBlack);
  Rng rng(4);
  // Right panel.
  c.FillRect(534, 0, 640, 480, kSteelDark);
  // The plate is speckled on its own canvas, exactly the panel's 106-pixel width, and then copied
  // in at x 534.
  Canvas plate(106, 480, kSteelDark);
  plate.Speckle(rng, {kSteelMid, kSteelDark, 108}, 30);
  c.Blit(plate, 534, 0);
  c.Bevel(534, 0, 640, 480, kSteelLight, kSteelDeep, 2);
  // Mini-map well.
  c.FillRect(536, 397, 640, 480, kBlack);
  // The bevel colours are swapped relative to the panel's, so the mini-map well looks sunk into
  // the panel.
  c.Bevel(536, 397, 640, 480, kSteelDeep, kSteelLight, 2);
  // Title bar and message bar.
  c.FillRect(0, 0, 534, 18, kSteelDeep);
  c.Bevel(0, 0, 534, 18, kSteelMid, kBlack, 1);
  c.FillRect(0, 438, 534, 480, kBlack);
  c.Bevel(0, 438, 534, 480, kSteelMid, kSteelDeep, 2);
  if (withMapArea) {
    c.FillRect(0, 18, 534, 438, kLeafDeep);
    c.TextCentred(0, 18, 534, 438, "HEXMARCH", kLeafDark, 6, kClear, true);
  }
  return c;
}

Canvas BackgroundTile() {
  Canvas c(64, 64, kKhakiDark);
  Rng rng(64);
  // Camouflage blotches, wrapped around the tile's edges so the tiling
  // shows no seams.
  const uint8_t blotch[] = {kOliveDark, kKhakiDeep, 72, kGrassDark};
  for (int i = 0; i < 14; ++i) {
    const double x = rng.Below(64), y = rng.Below(64), rx = 5 + rng.Below(9), ry = 4 + rng.Below(7);
    const uint8_t col = blotch[i % 4];
    // Each blotch is drawn at nine offsets of one tile width, so any part that crosses an edge
    // reappears at the opposite edge: a blotch at x 60 with rx 8 reaches 68, and its copy at x -4
    // covers columns 0..4.
    for (int dx = -64; dx <= 64; dx += 64)
      for (int dy = -64; dy <= 64; dy += 64) c.FillEllipse(x + dx, y + dy, rx, ry, col);
  }
  // A light scatter of the darker khaki breaks up the flat base colour.
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      if (rng.Below(100) < 5) c.Set(x, y, kKhakiDeep);
  return c;
}

}  // namespace sampledata
