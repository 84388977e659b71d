// Unit icon files ("Icon%.4d.shp") and the effects file anim0000.shp.
//
// Every sprite looks down on its subject, facing east (bearing 0), with its
// reference point at the centre so that the map can turn it. Which entry
// holds what:
//   files 10..13, 55   infantry figures of figure sets 0..4: entry s%100+1
//                      of figure shape s; B + 3(13 - men) squads, +42
//                      anti-tank team, +51/54/57 riders, +60 machine gun
//   files 14, 15, 18   map marks, explosions and target marks (object
//                      sprites: sprite n is entry n % 100)
//   files 20..25       vehicles of colour schemes 0..5 (see icon_table.h)
//   files 28..31, 56   gun crews (G - 3k) of figure sets 0..4
//   file 39            the swimming amphibious tank
//   file 64            large explosions (14 frames from 0, 31 from 15)
//   files 95, 96       nation flags by flag number (96 holds 100 and up)
//   files 97, 98       the small unit flags, numbered the same way
// anim0000.shp holds the projectiles (shell, tracer, missile) and then an
// explosion and a smoke puff.
#include "sampledata/icons.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "formats/icon_table.h"
#include "formats/shape.h"
#include "formats/shp_icons.h"
#include "sampledata/art.h"
#include "sampledata/output.h"

namespace sampledata {

using namespace pal;

namespace {

// Every unit sprite is drawn on a 40 by 40 canvas with kC as the centre on both axes. Frames get
// reference point (20,20), so they turn about their middle.
constexpr int kSize = 40;
constexpr double kC = 20.0;

// Three shades of one colour scheme: mid for surfaces, dark for shading, rims and barrels, and
// light for the lit front, hatches and cabs.
struct Scheme {
  uint8_t dark, mid, light;
};

// Indexed by scheme number, which is also the file's offset from kIconVehicleFileBase. Entries
// given as bare numbers are palette indices.
const Scheme kSchemes[kIconSchemeCount] = {
    {73, 70, 67},             // olive
    {91, 93, 97},             // green
    {kStone6, kStone4, kStone2},  // grey
    {kSandDark, kSand, kCream},   // sand
    {kStone4, kStone1, 84},       // winter white
    {kBrownDark, 38, 31},         // brown
};

// Palette index shared by tracks, wheels and the gun's wheels, and reused by the wrecks.
const uint8_t kTrack = 51;

// Draws the marking centred on (x,y), chosen by scheme: schemes 0 and 1 get a star, 2 a black
// cross of two bars, 3 and 4 a coloured disc, and any other scheme a white ring around a slate
// centre.
void NationalMark(Canvas& c, int scheme, double x, double y) {
  switch (scheme) {
    case 0: DrawSymbol(c, Symbol::Star, static_cast<int>(x - 3), static_cast<int>(y - 3), static_cast<int>(x + 4), static_cast<int>(y + 4), kWhite); break;
    case 1: DrawSymbol(c, Symbol::Star, static_cast<int>(x - 3), static_cast<int>(y - 3), static_cast<int>(x + 4), static_cast<int>(y + 4), kRed); break;
    case 2:
      c.FillRect(static_cast<int>(x - 2), static_cast<int>(y - 1), static_cast<int>(x + 3), static_cast<int>(y + 1), kBlack);
      c.FillRect(static_cast<int>(x), static_cast<int>(y - 3), static_cast<int>(x + 1), static_cast<int>(y + 3), kBlack);
      break;
    case 3: c.FillCircle(x, y, 2, kGreen); break;
    case 4: c.FillCircle(x, y, 2, kRed); break;
    default:
      c.FillCircle(x, y, 2.5, kWhite);
      c.FillCircle(x, y, 1.2, kSlate);
      break;
  }
}

// Lays two bands of trackWidth on the outer edges of a strip halfWidth either side of kC. Each
// band gets a dark dot every second column on its outer row to suggest links.
void Tracks(Canvas& c, double x0, double x1, double halfWidth, double trackWidth) {
  c.FillRect(static_cast<int>(x0), static_cast<int>(kC - halfWidth), static_cast<int>(x1), static_cast<int>(kC - halfWidth + trackWidth), kTrack);
  c.FillRect(static_cast<int>(x0), static_cast<int>(kC + halfWidth - trackWidth), static_cast<int>(x1), static_cast<int>(kC + halfWidth), kTrack);
  for (int x = static_cast<int>(x0); x < static_cast<int>(x1); x += 2) {
    c.Set(x, static_cast<int>(kC - halfWidth), kStone7);
    c.Set(x, static_cast<int>(kC + halfWidth - 1), kStone7);
  }
}

// Puts each wheel at the centre of one of count equal parts: from 6 to 34 with four wheels, the
// centres fall at 9.5, 16.5, 23.5 and 30.5.
void Wheels(Canvas& c, double x0, double x1, double halfWidth, int count) {
  for (int i = 0; i < count; ++i) {
    const double x = x0 + (x1 - x0) * (i + 0.5) / count;
    c.FillEllipse(x, kC - halfWidth + 1, 2.2, 1.6, kTrack);
    c.FillEllipse(x, kC + halfWidth - 1, 2.2, 1.6, kTrack);
  }
}

// The hull faces east, so x1 is the front. The last four columns get the light shade, and three
// dark lines at x0+1, +3 and +5 mark the rear deck.
void Body(Canvas& c, const Scheme& s, double x0, double x1, double halfWidth) {
  c.FillRect(static_cast<int>(x0), static_cast<int>(kC - halfWidth), static_cast<int>(x1), static_cast<int>(kC + halfWidth), s.mid);
  // Lit front glacis, dark engine deck.
  c.FillRect(static_cast<int>(x1 - 4), static_cast<int>(kC - halfWidth), static_cast<int>(x1), static_cast<int>(kC + halfWidth), s.light);
  for (int x = static_cast<int>(x0) + 1; x < static_cast<int>(x0) + 7; x += 2)
    c.Line(x, kC - halfWidth + 2, x, kC + halfWidth - 3, s.dark);
}

void Barrel(Canvas& c, double from, double to, double width, uint8_t colour) { c.Line(from, kC, to, kC, colour, width); }

// Fills a dark shape, then a mid-tone inset that leaves a dark rim. A boxy turret is a five-sided
// outline with its point east; any other is an ellipse. The hatch sits rear-left. A barrel is
// drawn only when its length is positive, and it starts inside the turret at 0.6 of the radius;
// callers pass 0 when they draw their own weapons.
void Turret(Canvas& c, const Scheme& s, double radius, double barrel, double barrelWidth, bool boxy) {
  if (boxy)
    c.FillPolygon({{kC - radius, kC - radius * 0.8}, {kC + radius * 0.8, kC - radius * 0.8}, {kC + radius, kC},
                   {kC + radius * 0.8, kC + radius * 0.8}, {kC - radius, kC + radius * 0.8}},
                  s.dark);
  else
    c.FillEllipse(kC, kC, radius, radius * 0.9, s.dark);
  if (boxy)
    c.FillRect(static_cast<int>(kC - radius + 1), static_cast<int>(kC - radius * 0.8 + 1), static_cast<int>(kC + radius * 0.6), static_cast<int>(kC + radius * 0.8 - 1), s.mid);
  else
    c.FillEllipse(kC - 0.5, kC - 0.5, radius - 1.2, radius * 0.9 - 1.2, s.mid);
  c.FillCircle(kC - radius * 0.4, kC - radius * 0.35, std::max(1.0, radius * 0.25), s.light);  // hatch
  if (barrel > 0) Barrel(c, kC + radius * 0.6, kC + radius + barrel, barrelWidth, s.dark);
}

// Draws only the hull layer of a vehicle kind; turrets are drawn on their own canvas by TurretOf.
// Kinds with no case give an empty canvas, and every result is outlined in black.
Canvas Hull(int kind, int scheme) {
  const Scheme& s = kSchemes[scheme];
  Canvas c(kSize, kSize);
  switch (kind) {
    case kIconMainTank:
      Tracks(c, 3, 37, 10, 4);
      Body(c, s, 4, 36, 7);
      NationalMark(c, scheme, 8, 20);
      break;
    case kIconLightTank:
      Tracks(c, 7, 33, 8, 3);
      Body(c, s, 8, 32, 5.5);
      NationalMark(c, scheme, 11, 20);
      break;
    case kIconTrackedApc:
      Tracks(c, 5, 35, 9, 3);
      Body(c, s, 5, 35, 7);
      c.FrameRect(6, 14, 16, 26, s.dark);  // rear door
      NationalMark(c, scheme, 24, 20);
      break;
    case kIconIfv:
      Tracks(c, 4, 36, 9, 3.5);
      Body(c, s, 5, 35, 6.5);
      NationalMark(c, scheme, 9, 20);
      break;
    case kIconWheeledApc:
      Wheels(c, 6, 34, 8.5, 4);
      Body(c, s, 5, 35, 7);
      c.FillPolygon({{35, 13}, {38, 16}, {38, 24}, {35, 27}}, s.light);
      NationalMark(c, scheme, 10, 20);
      break;
    case kIconArmouredCar:
      Wheels(c, 9, 31, 7.5, 2);
      Body(c, s, 8, 32, 6);
      NationalMark(c, scheme, 12, 20);
      break;
    // The self-propelled gun's casemate and barrel belong to the hull, so TurretOf draws nothing
    // for it.
    case kIconSpGun:
      Tracks(c, 3, 35, 9.5, 3.5);
      Body(c, s, 4, 34, 7);
      c.FillRect(6, 13, 22, 27, s.dark);
      c.FillRect(7, 14, 21, 26, s.mid);
      Barrel(c, 21, 39, 2.5, s.dark);
      NationalMark(c, scheme, 12, 20);
      break;
    // The towed gun has no national mark; its trails spread west from the wheels and the barrel
    // points east.
    case kIconTowedGun:
      c.Line(8, 12, 22, 19, s.dark, 2);  // split trail
      c.Line(8, 28, 22, 21, s.dark, 2);
      c.FillEllipse(22, 14, 2.5, 1.5, kTrack);
      c.FillEllipse(22, 26, 2.5, 1.5, kTrack);
      c.FillRect(23, 13, 26, 27, s.mid);  // shield
      c.FrameRect(23, 13, 26, 27, s.dark);
      Barrel(c, 22, 38, 2, s.dark);
      break;
    case kIconMortar:
      c.FillCircle(18, 20, 5, s.dark);
      c.FillCircle(18, 20, 3, s.mid);
      c.Line(14, 26, 22, 26, s.dark, 1.5);
      c.FillCircle(19, 20, 1.5, kBlack);
      break;
    case kIconAntiAir:
      Tracks(c, 4, 36, 9.5, 3.5);
      Body(c, s, 5, 35, 7);
      NationalMark(c, scheme, 9, 20);
      break;
    case kIconTruck:
      Wheels(c, 6, 34, 7.5, 3);
      c.FillRect(5, 13, 27, 27, s.dark);   // canvas cover
      c.FillRect(6, 14, 26, 26, s.mid);
      for (int x = 9; x < 26; x += 4) c.Line(x, 14, x, 25, s.dark);
      c.FillRect(28, 14, 36, 26, s.light);  // cab
      c.FillRect(32, 15, 34, 25, kSteelDeep);
      break;
    case kIconJeep:
      Wheels(c, 12, 28, 6, 2);
      c.FillRect(11, 15, 29, 25, s.mid);
      c.FillRect(24, 15, 29, 25, s.light);
      c.Line(22, 15, 22, 24, kSteelDeep, 1.5);
      c.FillCircle(16, 18, 1.5, s.dark);
      c.FillCircle(16, 22, 1.5, s.dark);
      break;
    case kIconHelicopter:
      c.Line(2, 20, 20, 20, s.dark, 2.5);  // tail boom
      c.Line(2, 15, 2, 25, s.dark, 1.5);  // tail rotor
      c.FillEllipse(25, 20, 9, 5, s.mid);
      c.FillEllipse(29, 20, 4, 3.5, kSteelMid);  // canopy
      c.FillEllipse(23, 20, 3, 2, s.dark);
      break;
    case kIconJet:
      // The polygon runs from the nose at (38,20) round swept wings reaching rows 4 and 36 and a
      // tail near x 0..4. It is symmetric about row 20.
      c.FillPolygon({{38, 20}, {30, 17}, {22, 17}, {10, 4}, {7, 4}, {12, 17}, {4, 18}, {1, 12}, {0, 12}, {1, 20},
                     {0, 28}, {1, 28}, {4, 22}, {12, 23}, {7, 36}, {10, 36}, {22, 23}, {30, 23}},
                    s.mid);
      c.Line(8, 20, 36, 20, s.light, 1.5);
      c.FillEllipse(30, 20, 3, 1.5, kSteelMid);
      NationalMark(c, scheme, 14, 9);
      NationalMark(c, scheme, 14, 31);
      break;
    case kIconPropAircraft:
      c.FillRect(18, 3, 24, 37, s.mid);  // wing
      c.FillRect(18, 3, 24, 5, s.light);
      c.FillEllipse(20, 20, 16, 3, s.dark);  // fuselage
      c.FillRect(3, 13, 7, 27, s.mid);   // tail plane
      c.Line(37, 14, 37, 26, kStone5, 1.0);  // propeller disc
      c.FillEllipse(27, 20, 3, 1.5, kSteelMid);
      NationalMark(c, scheme, 21, 9);
      NationalMark(c, scheme, 21, 31);
      break;
    case kIconAtgmCarrier:
      Wheels(c, 7, 33, 8, 3);
      Body(c, s, 6, 34, 6.5);
      NationalMark(c, scheme, 10, 20);
      break;
    case kIconRocketLauncher:
      Wheels(c, 5, 35, 8, 4);
      c.FillRect(4, 12, 26, 28, s.dark);
      for (int y = 13; y < 28; y += 3) c.Line(5, y, 25, y, s.mid, 1.5);  // tubes
      c.FillRect(28, 13, 36, 27, s.light);
      c.FillRect(32, 14, 34, 26, kSteelDeep);
      break;
    case kIconEngineerVehicle:
      Tracks(c, 4, 34, 9.5, 3.5);
      Body(c, s, 5, 33, 7);
      c.FillRect(34, 8, 38, 32, s.dark);  // dozer blade
      NationalMark(c, scheme, 9, 20);
      break;
    case kIconBoat:
      c.FillPolygon({{4, 14}, {28, 14}, {38, 20}, {28, 26}, {4, 26}}, s.mid);
      c.FillRect(14, 16, 24, 24, s.light);
      c.Line(2, 20, 4, 20, kWhite);
      break;
    case kIconBunker:
      c.FillRect(8, 8, 32, 32, kStone5);
      c.FillRect(10, 10, 30, 30, kStone3);
      c.FillRect(28, 16, 32, 24, kBlack);  // firing slit
      // Eight sandbags, four along the top at y=6 and four along the bottom at y=34, at x 7, 16,
      // 25 and 34.
      for (int i = 0; i < 8; ++i) c.FillEllipse(7 + (i % 4) * 9, i < 4 ? 6 : 34, 4, 2, kSand);
      break;
    default:
      break;
  }
  c.Outline(kBlack);
  return c;
}

// Draws the upper layer that is stored after each hull. Kinds with no turret case give a blank
// outlined canvas. The helicopter returns before the outline, so its rotor blur gets no black
// edge.
Canvas TurretOf(int kind, int scheme) {
  const Scheme& s = kSchemes[scheme];
  Canvas c(kSize, kSize);
  switch (kind) {
    case kIconMainTank: Turret(c, s, 7.5, 17, 2.2, false); break;
    case kIconLightTank: Turret(c, s, 5, 10, 1.6, false); break;
    case kIconTrackedApc: Turret(c, s, 3, 6, 1.0, false); break;
    case kIconIfv: Turret(c, s, 5, 13, 1.4, true); break;
    case kIconWheeledApc: Turret(c, s, 3.5, 7, 1.0, false); break;
    case kIconArmouredCar: Turret(c, s, 4.5, 10, 1.4, false); break;
    case kIconAntiAir:
      Turret(c, s, 6, 0, 0, true);
      c.Line(24, 17, 36, 17, s.dark, 1.2);
      c.Line(24, 23, 36, 23, s.dark, 1.2);
      c.FillEllipse(15, 20, 2, 5, kStone3);  // radar
      break;
    case kIconAtgmCarrier:
      Turret(c, s, 4, 0, 0, true);
      c.FillRect(20, 13, 32, 16, s.light);  // launch tubes
      c.FillRect(20, 24, 32, 27, s.light);
      break;
    case kIconEngineerVehicle:
      Turret(c, s, 4, 0, 0, true);
      c.Line(20, 20, 32, 12, kStone5, 1.5);  // crane jib
      break;
    case kIconHelicopter:
      // The rotor disc as a faint blur of blades.
      for (int a = 0; a < 360; a += 30) {
        // Every 30 degrees: multiples of 90 draw four full blades of length 18, and the rest draw
        // a single dot at radius 17.
        const double r = a * 3.14159265 / 180;
        if (a % 90 == 0)
          c.Line(kC, kC, kC + 18 * std::cos(r), kC + 18 * std::sin(r), kStone6, 1.2);
        else
          c.Set(static_cast<int>(kC + 17 * std::cos(r)), static_cast<int>(kC + 17 * std::sin(r)), kStone5);
      }
      c.FillCircle(kC, kC, 1.5, kBlack);
      return c;
    default:
      break;
  }
  c.Outline(kBlack);
  return c;
}

// One soldier from above: helmet, shoulders, weapon pointing east.
void Soldier(Canvas& c, double x, double y, uint8_t uniform, uint8_t helmet, double weaponLength = 5) {
  // The weapon is drawn first so that the body and helmet cover its butt. Gun crews pass length 0
  // because their gun is drawn elsewhere.
  c.Line(x, y + 1.5, x + weaponLength, y + 1.5, kNearBlack, 1.0);
  c.FillEllipse(x, y, 2.0, 3.2, uniform);
  c.FillCircle(x + 0.3, y, 1.5, helmet);
}

// The body lies east-west with the head 7.5 pixels ahead, and the rider is drawn on top.
void Horse(Canvas& c, double x, double y, uint8_t uniform, uint8_t helmet) {
  c.FillEllipse(x, y, 7, 2.6, kBrownDark);
  c.FillEllipse(x + 7.5, y, 2.5, 1.5, kBrownDark);
  c.FillEllipse(x, y, 2, 3.4, uniform);
  c.FillCircle(x, y, 1.5, helmet);
}

struct FigureColours {
  uint8_t uniform, helmet;
};
// Set index: files 10..13 and 28..31 use sets 0..3, and files 55 and 56 use set 4.
const FigureColours kFigureSets[5] = {{kOliveLight, 72}, {38, 91}, {kSandDark, kTanDark}, {kStone4, kStone6}, {kSand, kSandDark}};

// Man i stands in file i%3 and rank i/3. Each rank is 6 pixels further west, the middle file sits
// 2 back and odd ranks shift 2 down. For example, man 4 is file 1 and rank 1, giving x=22 and
// y=22. Thirteen men reach rank 4 at x=6.
Canvas Squad(int men, const FigureColours& f) {
  Canvas c(kSize, kSize);
  // Three files of up to five, the leader at the front.
  for (int i = 0; i < men; ++i) {
    const int file = i % 3, rank = i / 3;
    const double x = 30 - rank * 6 - (file == 1 ? 2 : 0);
    const double y = 9 + file * 11 + (rank % 2) * 2;
    Soldier(c, x, y, f.uniform, f.helmet);
  }
  c.Outline(kBlack);
  return c;
}

// The machine-gun team is a bipod gun with a gunner at its breech and two men behind. The other
// team is a long tube widening at its east end, served by two men.
Canvas Team(bool machineGun, const FigureColours& f) {
  Canvas c(kSize, kSize);
  if (machineGun) {
    c.Line(20, 18, 34, 18, kNearBlack, 1.5);
    c.Line(30, 16, 32, 14, kNearBlack);
    c.Line(30, 20, 32, 22, kNearBlack);
    Soldier(c, 18, 18, f.uniform, f.helmet, 0);
    Soldier(c, 14, 26, f.uniform, f.helmet);
    Soldier(c, 12, 11, f.uniform, f.helmet);
  } else {
    c.Line(14, 17, 33, 17, kOliveDark, 2.5);
    c.FillPolygon({{33, 15}, {37, 14}, {37, 20}, {33, 19}}, kOliveDark);
    Soldier(c, 20, 17, f.uniform, f.helmet, 0);
    Soldier(c, 14, 26, f.uniform, f.helmet);
  }
  c.Outline(kBlack);
  return c;
}

// Horses stack 11 pixels apart down the canvas, with alternate ones 4 pixels further east; three
// riders span rows 9 to 31.
Canvas Riders(int count, const FigureColours& f) {
  Canvas c(kSize, kSize);
  for (int i = 0; i < count; ++i) Horse(c, 18 + (i % 2) * 4, 9 + i * 11, f.uniform, f.helmet);
  c.Outline(kBlack);
  return c;
}

// Crew members fill fixed spots west of the gun position in pairs above and below the centre line;
// more than six are not drawn.
Canvas GunCrew(int men, const FigureColours& f) {
  Canvas c(kSize, kSize);
  const double spots[6][2] = {{12, 10}, {12, 30}, {7, 16}, {7, 24}, {15, 5}, {15, 35}};
  for (int i = 0; i < men && i < 6; ++i) Soldier(c, spots[i][0], spots[i][1], f.uniform, f.helmet, 0);
  c.Outline(kBlack);
  return c;
}

// Figure file: entry s % 100 + 1 shows figure shape s.
std::vector<ShapeFrame> FigureFile(const FigureColours& f) {
  // Entry 0 is a one-man squad, and entry k+1 is built from k, giving 100 entries in all so that
  // every s%100+1 in 1..100 exists.
  std::vector<ShapeFrame> frames;
  frames.push_back(Squad(1, f).ToFrame(20, 20));
  for (int k = 0; k < 99; ++k) {
    Canvas c(kSize, kSize);
    if (k < 40) {
      // Three entries share each size: k 0..2 give 13 men, k 9 gives 10, and k 36..39 fall to the
      // floor of 1.
      const int men = std::max(1, 13 - k / 3);
      c = Squad(men, f);
    } else if (k < 50) {
      c = Team(false, f);
    } else if (k < 60) {
      // Riders: k 50..53 (entries 51..54) carry three, 54..56 two, and 57..59 one.
      c = Riders(k < 54 ? 3 : (k < 57 ? 2 : 1), f);
    } else {
      c = Team(true, f);
    }
    frames.push_back(c.ToFrame(20, 20));
  }
  return frames;
}

// Crew file: entry s % 100 + 1 shows crew shape s; G - 12 six men,
// G - 9 five, G - 6 three, G - 3 one (G = file * 100 + 12).
std::vector<ShapeFrame> CrewFile(const FigureColours& f) {
  // Entry 0 holds one man. Then k 0..2 give six, 3..5 five, 6..8 three, and every later entry one.
  std::vector<ShapeFrame> frames;
  frames.push_back(GunCrew(1, f).ToFrame(20, 20));
  for (int k = 0; k < 99; ++k) {
    const int men = k < 3 ? 6 : (k < 6 ? 5 : (k < 9 ? 3 : 1));
    frames.push_back(GunCrew(men, f).ToFrame(20, 20));
  }
  return frames;
}

// Entry 0 repeats the main tank hull. Kind k then has its hull at entry 2k+1 and its turret at
// 2k+2, so the file holds 2*kIconInfantry+1 frames.
std::vector<ShapeFrame> VehicleFile(int scheme) {
  std::vector<ShapeFrame> frames;
  frames.push_back(Hull(kIconMainTank, scheme).ToFrame(20, 20));
  for (int k = 0; k < kIconInfantry; ++k) {
    frames.push_back(Hull(k, scheme).ToFrame(20, 20));
    frames.push_back(TurretOf(k, scheme).ToFrame(20, 20));
  }
  return frames;
}

// The canvas is 2*maxRadius+6 square. t runs from 0 at the first step to 1 at the last. The radius
// starts at a quarter and reaches full size at t≈0.47. Below t=0.55 the frame shows fire blobs
// with a yellow and white core that shrink as t grows. After that come smoke blobs and then pixel
// thinning.
Canvas Explosion(int step, int steps, double maxRadius, uint32_t seed) {
  const int size = static_cast<int>(2 * maxRadius + 6);
  Canvas c(size, size);
  Rng rng(seed);
  // A one-frame sequence shows the burst at its start.
  const double t = steps > 1 ? static_cast<double>(step) / (steps - 1) : 0.0;
  const double cx = size / 2.0, cy = size / 2.0;
  const double radius = maxRadius * std::min(1.0, 0.25 + t * 1.6);
  if (t < 0.55) {
    for (int i = 0; i < 10; ++i) {
      const double a = rng.Below(360) * 3.14159265 / 180, d = rng.Below(100) / 100.0 * radius * 0.6;
      c.FillCircle(cx + d * std::cos(a), cy + d * std::sin(a), radius * 0.45, static_cast<uint8_t>(kFireFirst + 1 + rng.Below(3)));
    }
    c.FillCircle(cx, cy, radius * (0.5 - t * 0.6), kYellow);
    c.FillCircle(cx, cy, radius * (0.25 - t * 0.4), kWhite);
  } else {
    // Smoke spreading and thinning out.
    for (int i = 0; i < 8; ++i) {
      const double a = rng.Below(360) * 3.14159265 / 180, d = rng.Below(100) / 100.0 * radius * 0.5;
      c.FillCircle(cx + d * std::cos(a), cy + d * std::sin(a), radius * 0.5, static_cast<uint8_t>(kSmokeFirst + rng.Below(5)));
    }
    // The keep chance falls from 100 at t=0.55 to 15 at t=1. In the last frame of a 14-step
    // sequence each pixel survives with 15% chance.
    const int keep = static_cast<int>(100 - (t - 0.55) / 0.45 * 85);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        if (rng.Below(100) >= keep) c.Set(x, y, kClear);
  }
  return c;
}

// Step i is drawn with seed+i and its reference point at the canvas centre. The base seeds callers
// pass lie 100 apart, and no sequence is longer than 31, so sequences never share a seed.
void AppendSequence(std::vector<ShapeFrame>& frames, int steps, double radius, uint32_t seed) {
  for (int i = 0; i < steps; ++i) {
    const Canvas c = Explosion(i, steps, radius, seed + static_cast<uint32_t>(i));
    frames.push_back(c.ToFrame(c.width() / 2, c.height() / 2));
  }
}

// The six sequences take 14+12+14+8+13+14 = 75 frames, starting at the entries in the comments.
// The remaining entries up to 100 are single-frame bursts (t=0) of radius 6.
std::vector<ShapeFrame> ExplosionFile() {
  std::vector<ShapeFrame> frames;
  AppendSequence(frames, 14, 12, 100);  // 0: shell burst
  AppendSequence(frames, 12, 6, 200);   // 14: small puffs
  AppendSequence(frames, 14, 20, 300);  // 26: vehicle blowing up
  AppendSequence(frames, 8, 8, 400);    // 40: dust
  AppendSequence(frames, 13, 16, 500);  // 48: blast
  AppendSequence(frames, 14, 5, 600);   // 61: bullet strikes
  while (frames.size() < 100) AppendSequence(frames, 1, 6, 700 + static_cast<uint32_t>(frames.size()));
  frames.resize(100);
  return frames;
}

// 14 strike frames, then one separate frame at 14, then 31 bomb frames from 15, making 46. The
// rest up to 100 are single bursts.
std::vector<ShapeFrame> LargeExplosionFile() {
  std::vector<ShapeFrame> frames;
  AppendSequence(frames, 14, 18, 800);  // 0: missile and rocket strikes
  AppendSequence(frames, 1, 10, 900);
  AppendSequence(frames, 31, 26, 1000);  // 15: heavy bombs
  while (frames.size() < 100) AppendSequence(frames, 1, 10, 1100 + static_cast<uint32_t>(frames.size()));
  return frames;
}

Canvas Crater(int variant) {
  Canvas c(30, 24);
  Rng rng(static_cast<uint32_t>(1300 + variant));
  const double r = 7 + variant % 5;
  c.FillEllipse(15, 12, r + 2, (r + 2) * 0.7, kBrown);
  c.FillEllipse(15, 12.5, r, r * 0.7, kBrownDeep);
  for (int i = 0; i < 6; ++i) {
    const int y = 4 + rng.Below(16);
    const int x = 5 + rng.Below(20);
    c.FillCircle(x, y, 1.2, kTanDark);
  }
  return c;
}

// A red and white warning triangle with up to four dots in two columns: dot 0 at (11,13), 1 at
// (19,13), 2 at (11,18) and 3 at (19,18).
Canvas Mines(int count) {
  Canvas c(30, 26);
  c.FillPolygon({{2, 24}, {15, 2}, {28, 24}}, kRed);
  c.FillPolygon({{6, 21}, {15, 7}, {24, 21}}, kWhite);
  for (int i = 0; i < count; ++i) c.FillCircle(11 + (i % 2) * 8, 13 + (i / 2) * 5, 1.8, kBlack);
  return c;
}

Canvas Rubble(int variant) {
  Canvas c(40, 36);
  Rng rng(static_cast<uint32_t>(1400 + variant));
  for (int i = 0; i < 26; ++i) {
    const int x = 5 + rng.Below(30), y = 5 + rng.Below(26), w = 2 + rng.Below(5), h = 2 + rng.Below(4);
    c.FillRect(x, y, x + w, y + h, i % 3 ? kStone4 : kBrick);
  }
  c.Outline(kBlack);
  return c;
}

Canvas Wreck(bool burning, int variant) {
  Canvas c(kSize, kSize);
  Rng rng(static_cast<uint32_t>(1500 + variant));
  Tracks(c, 5, 35, 9, 3.5);
  c.FillRect(6, 13, 34, 27, kNearBlack);
  c.FillRect(8, 15, 30, 25, kStone7);
  c.Line(18, 20, 30 + variant * 2, 12 + variant * 4, kNearBlack, 2);  // gun knocked askew
  if (burning)
    for (int i = 0; i < 5; ++i) {
      const double x = 12 + rng.Below(16), y = 14 + rng.Below(12);
      c.FillPolygon({{x - 3, y + 3}, {x + 3, y + 3}, {x, y - 6}}, static_cast<uint8_t>(kFireFirst + 1 + rng.Below(3)));
    }
  return c;
}

Canvas KnockedOut() {
  Canvas c(16, 16);
  c.Line(2, 2, 13, 13, kRed, 2.5);
  c.Line(2, 13, 13, 2, kRed, 2.5);
  c.Outline(kBlack);
  return c;
}

Canvas SmokeTrail() {
  Canvas c(kSize, kSize);
  for (int i = 0; i < 6; ++i) c.FillCircle(16 - i * 3, 20 + (i % 2), 3 + i * 0.6, static_cast<uint8_t>(kSmokeFirst + i % 5));
  c.FillCircle(20, 20, 4, kFireFirst + 2);
  c.FillCircle(20, 20, 2, kYellow);
  return c;
}

// Fixed entry ranges: 26..35 are mine signs with min(f-25,4) dots (26 gives 1, 29 and up give 4),
// and 48..55 are rubble. 67..79 are burning wrecks cycling three gun angles by f%3. 80..82 are
// smoke trails, 83..89 knocked-out crosses, 90 a cold wreck and 91..93 full mine signs. Every
// other entry is a crater with variant f.
std::vector<ShapeFrame> MarkFile() {
  std::vector<ShapeFrame> frames;
  for (int f = 0; f < 100; ++f) {
    Canvas c(1, 1);
    if (f >= 26 && f < 36)
      c = Mines(std::min(f - 25, 4));
    else if (f >= 48 && f < 56)
      c = Rubble(f);
    else if (f >= 67 && f < 80)
      c = Wreck(true, f % 3);
    else if (f >= 80 && f < 83)
      c = SmokeTrail();
    else if (f >= 83 && f < 90)
      c = KnockedOut();
    else if (f == 90)
      c = Wreck(false, 1);
    else if (f >= 91 && f < 94)
      c = Mines(4);
    else
      c = Crater(f);
    frames.push_back(c.ToFrame(c.width() / 2, c.height() / 2));
  }
  return frames;
}

// A square frame with a full-width crosshair and a centre dot, all in one colour.
Canvas TargetMark(uint8_t colour) {
  Canvas c(25, 25);
  c.FrameRect(4, 4, 21, 21, colour);
  c.Line(0, 12, 24, 12, colour);
  c.Line(12, 0, 12, 24, colour);
  c.FillCircle(12.5, 12.5, 2, colour);
  return c;
}

Canvas ReferencePoint() {
  Canvas c(20, 18);
  c.FillPolygon({{1, 1}, {19, 1}, {10, 17}}, kYellow);
  c.FillPolygon({{5, 3}, {15, 3}, {10, 12}}, kBlack);
  return c;
}

// Entries 0..2 are red marks and 3..4 pale smoke-mission marks. 5..15 are reference points and
// 16..17 yellow marks. 18..20 are rally flags, and all later entries are white marks.
std::vector<ShapeFrame> TargetFile() {
  std::vector<ShapeFrame> frames;
  for (int f = 0; f < 100; ++f) {
    Canvas c(1, 1);
    if (f < 3)
      c = TargetMark(kRed);
    else if (f < 5)
      c = TargetMark(kStone2);  // smoke mission
    else if (f < 16)
      c = ReferencePoint();
    else if (f < 18)
      c = TargetMark(kYellow);  // landing zone, observation pass
    else if (f < 21) {
      c = Canvas(20, 24);
      DrawSymbol(c, Symbol::Flag, 0, 0, 20, 24, kGreen);  // rally point
      c.Outline(kBlack);
    } else {
      c = TargetMark(kWhite);
    }
    frames.push_back(c.ToFrame(c.width() / 2, c.height() / 2));
  }
  return frames;
}

// The main hull of scheme 0 floats on a stone rim around a water-coloured screen, with no turret
// layer.
Canvas SwimmingTank() {
  Canvas c(kSize, kSize);
  c.FillEllipse(20, 20, 17, 10, kStone3);  // flotation screen
  c.FillEllipse(20, 20, 15, 8, 119);
  Body(c, kSchemes[0], 8, 32, 6);
  c.Outline(kBlack);
  return c;
}

// Builds count frames from flag number first. Large flags are 30 by 20 with the reference point at
// the centre. Small ones are a 14 by 9 flag on a one-pixel pole with the reference point at its
// foot. Files 95 and 96 both cover flags 100..129.
std::vector<ShapeFrame> FlagFile(int first, int count, bool small) {
  std::vector<ShapeFrame> frames;
  for (int f = 0; f < count; ++f) {
    if (!small) {
      frames.push_back(FlagPicture(first + f, 30, 20).ToFrame(15, 10));
      continue;
    }
    // A pennant on a short pole, the pole's foot at the reference point.
    Canvas c(16, 20);
    c.Line(1, 1, 1, 19, kNearBlack, 1.0);
    c.Blit(FlagPicture(first + f, 14, 9), 2, 1);
    frames.push_back(c.ToFrame(1, 19));
  }
  return frames;
}

std::vector<ShapeFrame> ProjectileFile() {
  std::vector<ShapeFrame> frames;
  Canvas shell(7, 3);
  shell.FillRect(0, 0, 7, 3, kYellow);
  shell.FillRect(5, 0, 7, 3, kWhite);
  // Each projectile points east with its reference point at its middle. The missile's exhaust is
  // at the west end.
  frames.push_back(shell.ToFrame(3, 1));
  Canvas tracer(10, 2);
  tracer.FillRect(0, 0, 6, 2, kRed);
  tracer.FillRect(6, 0, 10, 2, kYellow);
  frames.push_back(tracer.ToFrame(5, 1));
  Canvas missile(14, 5);
  missile.FillRect(3, 1, 13, 4, kStone3);
  missile.Set(13, 2, kStone6);
  missile.FillRect(0, 1, 3, 4, kFireFirst + 1);
  missile.Set(0, 2, kYellow);
  frames.push_back(missile.ToFrame(7, 2));
  // Then a shell burst and a drifting smoke puff for other effects.
  AppendSequence(frames, 14, 12, 1200);
  AppendSequence(frames, 8, 8, 1300);
  return frames;
}

// The file number is zero-padded to four digits, so 20 gives "Icon0020.shp". kClear is passed as
// the transparent index.
void WriteIcon(Output& out, int file, const std::vector<ShapeFrame>& frames) {
  char name[64];
  std::snprintf(name, sizeof name, "game data/graphics/Icon%04d.shp", file);
  out.Write(name, EncodeShapeFile(frames, kClear));
}

// The rule's picture of shape s: a figure of files 10..13 or a vehicle
// part of files 20..25.
ShapeFrame RuleFrame(int s) {
  const int file = ShapeFileNumber(s);
  const size_t entry = static_cast<size_t>(ShapeDirectoryEntry(s));
  if (file >= 10 && file <= 13) return FigureFile(kFigureSets[file - 10])[entry];
  return VehicleFile(file - kIconVehicleFileBase)[entry];
}

// The fixed rows of the icon table show the rule's pictures of their icons
// from files of their own. A turret the rule does not draw is the main
// tank's turret of the same scheme.
void WriteFixedRowIcons(Output& out) {
  // Gathers frames per target file so that each file is written once, in ascending file number.
  // When place grows a file, the gap entries get copies of the frame that grew it until later rows
  // overwrite them.
  std::map<int, std::vector<ShapeFrame>> files;
  const auto place = [&](int s, const ShapeFrame& frame) {
    std::vector<ShapeFrame>& frames = files[ShapeFileNumber(s)];
    const size_t entry = static_cast<size_t>(ShapeDirectoryEntry(s));
    if (frames.size() <= entry) frames.resize(entry + 1, frame);
    frames[entry] = frame;
  };
  for (const FixedIconRow& row : kFixedIconRows) {
    place(row.hull, RuleFrame(IconRuleShape(row.icon, false)));
    // Rows with a negative turret slot take only the hull picture.
    if (row.turret < 0) continue;
    int turret = IconRuleShape(row.icon, true);
    // row.icon minus its remainder by kIconKindCount is the first icon of the row's scheme. Adding
    // kIconMainTank picks that scheme's main tank, whose turret stands in.
    if (turret < 0) turret = IconRuleShape(row.icon - row.icon % kIconKindCount + kIconMainTank, true);
    place(row.turret, RuleFrame(turret));
  }
  for (const auto& [file, frames] : files) WriteIcon(out, file, frames);
}

}  // namespace

void WriteIcons(Output& out) {
  // The fixed-row files come first; the standard files follow in the order listed in the header.
  WriteFixedRowIcons(out);
  for (int set = 0; set < 4; ++set) WriteIcon(out, 10 + set, FigureFile(kFigureSets[set]));
  WriteIcon(out, 55, FigureFile(kFigureSets[4]));
  WriteIcon(out, 14, MarkFile());
  WriteIcon(out, 15, ExplosionFile());
  WriteIcon(out, 18, TargetFile());
  for (int scheme = 0; scheme < kIconSchemeCount; ++scheme)
    WriteIcon(out, kIconVehicleFileBase + scheme, VehicleFile(scheme));
  for (int set = 0; set < 4; ++set) WriteIcon(out, 28 + set, CrewFile(kFigureSets[set]));
  WriteIcon(out, 56, CrewFile(kFigureSets[4]));
  // A single frame copied into all 100 entries, so every entry number of file 39 shows the
  // swimming tank.
  WriteIcon(out, 39, std::vector<ShapeFrame>(100, SwimmingTank().ToFrame(20, 20)));
  WriteIcon(out, 64, LargeExplosionFile());
  // File 95 holds flags 0..129 and file 96 flags 100..129. The small-flag files hold 0..99 and
  // 100..129, with no overlap.
  WriteIcon(out, 95, FlagFile(0, 130, false));
  WriteIcon(out, 96, FlagFile(100, 30, false));
  WriteIcon(out, 97, FlagFile(0, 100, true));
  WriteIcon(out, 98, FlagFile(100, 30, true));
  out.Write("game data/graphics/anim0000.shp", EncodeShapeFile(ProjectileFile(), kClear));
}

}  // namespace sampledata
