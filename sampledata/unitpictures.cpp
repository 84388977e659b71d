// Unit pictures "game data/pictures/pm%05d.lbm": a 160 x 80 side view of
// each icon kind in each colour scheme, numbered icon number + 1 (the unit
// types of the order-of-battle files name them the same way).
#include "sampledata/unitpictures.h"

#include <cmath>
#include <cstdio>

#include "formats/icon_table.h"
#include "formats/lbm.h"
#include "sampledata/canvas.h"
#include "sampledata/output.h"

namespace sampledata {

using namespace pal;

namespace {

// Three shades of one colour scheme, as palette indices: Hull fills with mid and draws its top
// edge in light, Turret and most fittings use dark.
struct Paint {
  uint8_t dark, mid, light;
};

// One Paint per colour scheme, indexed by the scheme number that WriteUnitPictures passes to
// UnitPicture.
const Paint kPaints[kIconSchemeCount] = {
    {73, 70, 67}, {91, 93, 97}, {kStone6, kStone4, kStone2}, {kSandDark, kSand, kCream}, {kStone4, kStone1, 84},
    {kBrownDark, 38, 31},
};

// The ground line of the 80-pixel-high picture: rows above it are sky and rows from it down are
// grass. Subjects stand on it, so heights are written as kGround - n, e.g. kGround - 24 is row 42.
constexpr double kGround = 66;

// A dark disc whose bottom touches the ground (centre at kGround - r) with a hub of 45% of the
// radius, e.g. r 8 gives centre row 58 and hub radius 3.6.
void Wheel(Canvas& c, double x, double r) {
  c.FillCircle(x, kGround - r, r, kNearBlack);
  c.FillCircle(x, kGround - r, r * 0.45, kStone5);
}

// A six-sided track outline of height h whose ends bulge 4 pixels outward at half height, with
// road wheels every 8 pixels from x0 + 3. For the main tank (30..126, h 14) that is 12 wheels at x
// 33..121, radius 5.5, centred on row 59.
void TrackRun(Canvas& c, double x0, double x1, double h) {
  c.FillPolygon({{x0, kGround - h}, {x1, kGround - h}, {x1 + 4, kGround - h / 2}, {x1 - 2, kGround}, {x0 + 2, kGround},
                 {x0 - 4, kGround - h / 2}},
                kNearBlack);
  for (double x = x0 + 3; x < x1; x += 8) c.FillCircle(x, kGround - h / 2, h / 2 - 1.5, kStone6);
}

// Six-sided body from bottom up to top (bottom has the larger y), with a nose point 6 pixels past
// x1 at mid height and a rear top corner cut in by 4. A light line along the top gives it a lit
// edge.
void Hull(Canvas& c, double x0, double x1, double bottom, double top, const Paint& p) {
  c.FillPolygon({{x0, bottom}, {x1, bottom}, {x1 + 6, (bottom + top) / 2}, {x1, top}, {x0 + 4, top}, {x0, (bottom + top) / 2}},
                p.mid);
  c.Line(x0 + 4, top, x1, top, p.light, 1.5);
}

// Must follow Hull so it sits on top. The barrel runs gun pixels out from the front at mid height
// and rises 1 pixel; gun 0 draws no barrel, which the anti-air kind uses before adding its own
// barrels.
void Turret(Canvas& c, double x0, double x1, double bottom, double top, double gun, double gunWidth, const Paint& p) {
  c.FillPolygon({{x0, bottom}, {x1, bottom}, {x1 + 4, top + 2}, {x1 - 2, top}, {x0 + 3, top}}, p.dark);
  if (gun > 0) c.Line(x1 + 2, (bottom + top) / 2, x1 + gun, (bottom + top) / 2 - 1, p.dark, gunWidth);
}

// A figure whose feet stand on the ground at x. kneel lowers the hip, shoulders and head together.
// With kneel 0 the hip is row 52, shoulder 40 and head 36. With kneel 14 (the jeep) the hip
// reaches the ground, so the legs vanish and the figure sits in the vehicle. weapon adds a rifle
// across the chest.
void Man(Canvas& c, double x, double kneel, uint8_t uniform, bool weapon) {
  const double foot = kGround, hip = kGround - 14 + kneel, shoulder = hip - 12, head = shoulder - 4;
  c.Line(x - 2, foot, x, hip, uniform, 2.5);
  c.Line(x + 3, foot, x + 1, hip, uniform, 2.5);
  c.FillRect(static_cast<int>(x - 2), static_cast<int>(shoulder), static_cast<int>(x + 3), static_cast<int>(hip + 1), uniform);
  c.FillCircle(x + 0.5, head, 3, kSandDark);
  c.FillEllipse(x + 0.5, head - 1.5, 3.8, 2.2, uniform);
  if (weapon) c.Line(x - 3, shoulder + 5, x + 12, shoulder + 2, kNearBlack, 1.5);
}

// Later calls paint over earlier ones, so each case draws tracks before hull and hull before
// turret or crew. A kind with no case draws nothing, leaving only the sky, grass and frame.
void Subject(Canvas& c, int kind, const Paint& p) {
  switch (kind) {
    case kIconMainTank:
      TrackRun(c, 30, 126, 14);
      Hull(c, 26, 128, kGround - 12, kGround - 24, p);
      Turret(c, 56, 100, kGround - 24, kGround - 36, 52, 3, p);
      break;
    case kIconLightTank:
      TrackRun(c, 44, 114, 12);
      Hull(c, 40, 116, kGround - 10, kGround - 20, p);
      Turret(c, 62, 92, kGround - 20, kGround - 29, 30, 2, p);
      break;
    case kIconTrackedApc:
      TrackRun(c, 36, 124, 12);
      Hull(c, 32, 124, kGround - 10, kGround - 34, p);
      c.FillRect(96, 28, 104, 32, p.dark);
      c.Line(104, 30, 114, 30, p.dark, 1.5);
      break;
    case kIconIfv:
      TrackRun(c, 32, 126, 13);
      Hull(c, 28, 126, kGround - 11, kGround - 30, p);
      Turret(c, 70, 98, kGround - 30, kGround - 39, 34, 2, p);
      break;
    case kIconWheeledApc:
      Hull(c, 30, 126, kGround - 9, kGround - 32, p);
      // Wheels come after the hull so they cover its lower edge: the hull bottom is row 57 and
      // wheel tops reach row 50.
      for (double x : {44.0, 66.0, 92.0, 114.0}) Wheel(c, x, 8);
      c.FillRect(88, 28, 96, 34, p.dark);
      break;
    case kIconArmouredCar:
      Hull(c, 44, 116, kGround - 10, kGround - 26, p);
      for (double x : {56.0, 104.0}) Wheel(c, x, 9);
      Turret(c, 70, 94, kGround - 26, kGround - 34, 26, 2, p);
      break;
    case kIconSpGun:
      TrackRun(c, 30, 124, 13);
      Hull(c, 26, 124, kGround - 11, kGround - 22, p);
      c.FillRect(34, static_cast<int>(kGround - 40), 82, static_cast<int>(kGround - 22), p.dark);
      c.Line(80, kGround - 34, 146, kGround - 40, p.dark, 3);
      break;
    case kIconTowedGun:
      Wheel(c, 76, 11);
      c.Line(76, kGround - 11, 30, kGround - 2, p.dark, 3);
      c.FillRect(70, static_cast<int>(kGround - 30), 86, static_cast<int>(kGround - 12), p.mid);
      c.Line(80, kGround - 22, 138, kGround - 30, p.dark, 3);
      break;
    case kIconMortar:
      c.FillRect(60, static_cast<int>(kGround - 3), 84, static_cast<int>(kGround), p.dark);
      c.Line(72, kGround - 2, 96, kGround - 44, p.dark, 4);
      c.Line(90, kGround - 28, 98, kGround, p.dark, 1.5);
      Man(c, 48, 6, p.mid, false);
      break;
    case kIconAntiAir:
      TrackRun(c, 34, 124, 13);
      Hull(c, 30, 124, kGround - 11, kGround - 24, p);
      // Gun length 0 leaves the turret bare, so the two raised barrels below become its only guns.
      Turret(c, 60, 96, kGround - 24, kGround - 36, 0, 0, p);
      c.Line(92, kGround - 32, 122, kGround - 58, p.dark, 2);
      c.Line(92, kGround - 28, 124, kGround - 52, p.dark, 2);
      c.FillEllipse(66, kGround - 44, 3, 8, kStone3);
      break;
    case kIconTruck:
      c.FillRect(28, static_cast<int>(kGround - 40), 100, static_cast<int>(kGround - 12), p.dark);
      c.FillRect(30, static_cast<int>(kGround - 38), 98, static_cast<int>(kGround - 14), p.mid);
      c.FillPolygon({{102, kGround - 12}, {132, kGround - 12}, {132, kGround - 26}, {122, kGround - 36}, {102, kGround - 36}}, p.light);
      c.FillRect(110, static_cast<int>(kGround - 33), 122, static_cast<int>(kGround - 25), kSteelDeep);
      for (double x : {44.0, 62.0, 120.0}) Wheel(c, x, 8);
      break;
    case kIconJeep:
      c.FillPolygon({{50, kGround - 8}, {112, kGround - 8}, {112, kGround - 20}, {96, kGround - 22}, {88, kGround - 32},
                     {84, kGround - 22}, {50, kGround - 22}},
                    p.mid);
      for (double x : {62.0, 102.0}) Wheel(c, x, 8);
      Man(c, 72, 14, p.dark, false);
      break;
    case kIconHelicopter:
      c.FillEllipse(92, kGround - 34, 26, 11, p.mid);
      c.Line(68, kGround - 36, 20, kGround - 42, p.mid, 4);
      c.Line(20, kGround - 52, 20, kGround - 34, p.dark, 2);
      c.Line(40, kGround - 50, 140, kGround - 50, kNearBlack, 1.5);
      c.Line(92, kGround - 46, 92, kGround - 50, kNearBlack, 2);
      c.FillEllipse(108, kGround - 37, 9, 6, kSteelMid);
      c.Line(76, kGround - 20, 112, kGround - 20, kNearBlack, 1.5);
      break;
    case kIconJet:
      c.FillPolygon({{24, 36}, {140, 40}, {150, 44}, {140, 48}, {30, 48}, {24, 30}}, p.mid);
      c.FillPolygon({{24, 30}, {36, 16}, {44, 16}, {46, 40}}, p.dark);
      c.FillPolygon({{70, 46}, {104, 46}, {80, 58}, {66, 58}}, p.dark);
      c.FillEllipse(120, 38, 10, 4, kSteelMid);
      break;
    case kIconPropAircraft:
      c.FillPolygon({{30, 38}, {124, 36}, {134, 42}, {124, 48}, {34, 46}}, p.mid);
      c.FillPolygon({{30, 38}, {36, 24}, {44, 24}, {46, 38}}, p.dark);
      c.FillRect(76, 44, 100, 48, p.dark);
      c.Line(136, 30, 136, 54, kStone5, 1.5);
      c.FillEllipse(104, 35, 8, 4, kSteelMid);
      break;
    case kIconAtgmCarrier:
      Hull(c, 36, 120, kGround - 9, kGround - 28, p);
      for (double x : {50.0, 76.0, 106.0}) Wheel(c, x, 8);
      c.FillRect(66, static_cast<int>(kGround - 38), 100, static_cast<int>(kGround - 31), p.light);
      c.FrameRect(66, static_cast<int>(kGround - 38), 100, static_cast<int>(kGround - 31), p.dark);
      break;
    case kIconRocketLauncher:
      c.FillPolygon({{108, kGround - 12}, {136, kGround - 12}, {136, kGround - 26}, {126, kGround - 36}, {108, kGround - 36}}, p.light);
      c.FillRect(30, static_cast<int>(kGround - 20), 106, static_cast<int>(kGround - 12), p.dark);
      // Four launch tubes, each 3 pixels above the last: tube 0 runs from (36,44) to (100,26),
      // tube 3 from (36,35) to (100,17).
      for (int i = 0; i < 4; ++i) c.Line(36, kGround - 22 - i * 3, 100, kGround - 40 - i * 3, p.mid, 2.5);
      for (double x : {44.0, 64.0, 84.0, 124.0}) Wheel(c, x, 8);
      break;
    case kIconEngineerVehicle:
      TrackRun(c, 34, 120, 13);
      Hull(c, 30, 120, kGround - 11, kGround - 26, p);
      c.FillRect(126, static_cast<int>(kGround - 24), 132, static_cast<int>(kGround), p.dark);
      c.Line(104, kGround - 18, 128, kGround - 12, p.dark, 2);
      c.Line(60, kGround - 26, 90, kGround - 50, kStone5, 2);
      break;
    case kIconBoat:
      // Water replaces grass from row 60 down. Each row takes palette index 120 + y % 8, so eight
      // consecutive indices repeat as stripes. The hull drawn next floats on this.
      for (int y = static_cast<int>(kGround - 6); y < 80; ++y) c.FillRect(0, y, 160, y + 1, static_cast<uint8_t>(120 + y % 8));
      c.FillPolygon({{20, kGround - 16}, {130, kGround - 16}, {150, kGround - 26}, {140, kGround - 4}, {30, kGround - 2}}, p.mid);
      c.FillRect(60, static_cast<int>(kGround - 30), 96, static_cast<int>(kGround - 16), p.dark);
      break;
    case kIconBunker:
      // A mound of two nested ellipses centred on the ground line, then a dark firing slit and
      // seven sandbags 19 pixels apart at x 24..138.
      c.FillEllipse(80, kGround, 50, 30, kStone4);
      c.FillEllipse(80, kGround, 46, 26, kStone3);
      c.FillRect(64, static_cast<int>(kGround - 18), 96, static_cast<int>(kGround - 12), kNearBlack);
      for (int i = 0; i < 7; ++i) c.FillEllipse(24 + i * 19, kGround - 3, 9, 4, kSand);
      break;
    case kIconInfantry:
      // Five soldiers 24 pixels apart at x 30..126; each odd-numbered one kneels by 6 pixels so
      // the line is staggered.
      for (int i = 0; i < 5; ++i) Man(c, 30 + i * 24, (i % 2) * 6, p.mid, true);
      break;
    case kIconMachineGun:
      Man(c, 60, 8, p.mid, false);
      Man(c, 84, 8, p.mid, false);
      c.Line(66, kGround - 14, 110, kGround - 16, kNearBlack, 2.5);
      c.Line(100, kGround - 15, 104, kGround, kNearBlack, 1);
      break;
    case kIconAntiTank:
      Man(c, 70, 6, p.mid, false);
      c.Line(52, kGround - 30, 104, kGround - 34, p.dark, 4);
      Man(c, 44, 8, p.mid, true);
      break;
    case kIconCavalry:
      // The horse comes before the rider so the rider's body and head sit over its back.
      c.FillEllipse(80, kGround - 26, 26, 9, kBrownDark);
      c.Line(100, kGround - 30, 112, kGround - 44, kBrownDark, 6);
      c.FillEllipse(114, kGround - 45, 7, 4, kBrownDark);
      for (double x : {62.0, 70.0, 92.0, 100.0}) c.Line(x, kGround - 20, x, kGround, kBrownDark, 2.5);
      c.FillRect(76, static_cast<int>(kGround - 48), 82, static_cast<int>(kGround - 30), p.mid);
      c.FillCircle(79, kGround - 51, 3, kSandDark);
      break;
    default:
      break;
  }
}

// The sky uses five shades chosen by y * 5 / 66: rows 0..13 take the first shade, rows 53..65 the
// last. Rows from 66 down are grass.
Canvas UnitPicture(int kind, int scheme) {
  Canvas c(160, 80, kSteelLight);
  for (int y = 0; y < 80; ++y) {
    const uint8_t sky[] = {104, 103, 102, 101, kSteelLight};
    c.FillRect(0, y, 160, y + 1, y < static_cast<int>(kGround) ? sky[y * 5 / static_cast<int>(kGround)] : kGrassDark);
  }
  // Seeded by kind * 10 + scheme, e.g. kind 3 in scheme 2 gives seed 32, so the grass speckles
  // come from kind and scheme alone.
  Rng rng(static_cast<uint32_t>(kind * 10 + scheme));
  for (int i = 0; i < 120; ++i) {
    // 120 darker grass pixels fall in the 14 rows from the ground line down.
    const int y = static_cast<int>(kGround) + rng.Below(14);
    const int x = rng.Below(160);
    c.Set(x, y, kGrassDeep);
  }
  Subject(c, kind, kPaints[scheme]);
  // The border is drawn last so no subject can cover it.
  c.FrameRect(0, 0, 160, 80, kBlack);
  return c;
}

}  // namespace

// For example, icon number 0 gives picture 1, i.e. "pm00001.lbm".
int UnitPictureNumber(int iconNumber) { return iconNumber + 1; }

// Draws every pair of colour scheme and icon kind. IconNumber gives each pair's number, and one
// added makes the five-digit file number. Each picture is encoded as an LBM with the game palette.
void WriteUnitPictures(Output& out) {
  for (int scheme = 0; scheme < kIconSchemeCount; ++scheme)
    for (int kind = 0; kind < kIconKindCount; ++kind) {
      const Canvas c = UnitPicture(kind, scheme);
      char path[64];
      std::snprintf(path, sizeof path, "game data/pictures/pm%05d.lbm", UnitPictureNumber(IconNumber(kind, scheme)));
      out.Write(path, EncodeLbm(c.width(), c.height(), c.pixels(), GamePalette()));
    }
}

}  // namespace sampledata
