// The picture buttons of the battle, deployment and map edit screens
// ("newbut.shp"): runs of five state frames of 30 x 26, each run with the
// picture of what its button does, and the smaller buttons of the support
// mission menu's unit rows. The map edit palette shows a swatch of
// the terrain a tool lays; the commands show a small drawing or a short
// word. Runs no screen names are plain.
#include "sampledata/battle_buttons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "formats/shape.h"
#include "sampledata/art.h"

namespace sampledata {

using namespace pal;

namespace {

// Every run is five frames of this size, one per toolkit state. RunFrames uses these numbers for
// the face and for the picture box inside it.
constexpr int kWidth = 30, kHeight = 26;
// Frames up to the op-fire filter's store buttons (run 1081).
constexpr int kFrameCount = 1086;

// The area inside the button's rim where its picture goes.
struct Box {
  // Half-open: Texture paints up to but not including x1 and y1, so w and h are pixel counts. For
  // the box of a run's unpressed frames these are 24 and 20.
  int x0, y0, x1, y1;
  int w() const { return x1 - x0; }
  int h() const { return y1 - y0; }
  double cx() const { return (x0 + x1) / 2.0; }
  double cy() const { return (y0 + y1) / 2.0; }
};

using Painter = std::function<void(Canvas&, const Box&, uint8_t ink)>;

// A fixed scatter of the box's pixels, the same in every state.
uint32_t Hash(int x, int y, int seed) {
  // The coordinates and seed are each multiplied by a fixed constant and combined with XOR, then
  // mixed with shifts and a multiply so that neighbouring pixels get unrelated values. Unsigned
  // arithmetic wraps, so any int input gives a defined result.
  uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u ^
               static_cast<uint32_t>(seed) * 83492791u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return h;
}

void Texture(Canvas& c, const Box& b, const std::vector<uint8_t>& colours, int seed) {
  for (int y = b.y0; y < b.y1; ++y)
    for (int x = b.x0; x < b.x1; ++x)
      c.Set(x, y, colours[Hash(x - b.x0, y - b.y0, seed) % colours.size()]);
}

// The ground colour sets of the seasons and soils.
const std::vector<uint8_t> kSummer = {kGrass, kGrassMid, kGrassDark, kGrass};
const std::vector<uint8_t> kDryGrass = {kOliveMid, kOliveLight, kOlive, kKhaki};
const std::vector<uint8_t> kSnow = {kWhite, kGrey10, kGrey9, kWhite};
const std::vector<uint8_t> kDesert = {kSand, kSandLight, kTan, kSand};
const std::vector<uint8_t> kRedSand = {kRust, kRustLight, kBrickLight, kRust};
const std::vector<uint8_t> kGreySand = {kStone4, kStone5, kStone3, kStone4};
const std::vector<uint8_t> kBlackSand = {kNearBlack, kStone1, kGrey2, kNearBlack};
const std::vector<uint8_t> kEarth = {kBrown, kBrownDark, kTanDark, kBrown};
const std::vector<uint8_t> kRedEarth = {kBrick, kBrickDark, kRust, kBrick};
const std::vector<uint8_t> kWaters = {kWater, kWaterDeep, kWater, kWaterLight};
const std::vector<uint8_t> kMud = {kBrownDark, kBrownDeep, kBrown, kBrownDark};

// The colours are captured by value and the state ink is ignored. A ground is therefore the same
// in every state until RunFrames greys it for the inert frame.
Painter Ground(std::vector<uint8_t> colours, int seed) {
  return [colours, seed](Canvas& c, const Box& b, uint8_t) { Texture(c, b, colours, seed); };
}

// Several painters over one another.
Painter Layers(std::vector<Painter> layers) {
  // Painters run in list order, so each one draws over those before it. Grounds come first in
  // every list below.
  return [layers](Canvas& c, const Box& b, uint8_t ink) {
    for (const Painter& p : layers) p(c, b, ink);
  };
}

Painter Label(std::string text, int inkOverride = -1) {
  return [text, inkOverride](Canvas& c, const Box& b, uint8_t ink) {
    // The override colours the text in the normal, hover and pressed states. It gives way to the
    // inert grey so that disabled frames stay grey. -1 means the state ink is always used.
    const uint8_t colour = inkOverride >= 0 && ink != kGrey6 ? static_cast<uint8_t>(inkOverride) : ink;
    c.TextCentred(b.x0, b.y0, b.x1, b.y1, text, colour, 1, kBlack);
  };
}

Painter Sign(Symbol symbol) {
  return [symbol](Canvas& c, const Box& b, uint8_t ink) {
    // The symbol is inset two pixels sideways and one vertically. On the 24 x 20 box that leaves
    // 20 x 18, so the symbol's radius is 18 / 2 - 1 = 8.
    DrawSymbol(c, symbol, b.x0 + 2, b.y0 + 1, b.x1 - 2, b.y1 - 1, ink);
  };
}

// Rocks strewn over the ground.
Painter Rocks(uint8_t face, uint8_t shade, int count, double size) {
  return [=](Canvas& c, const Box& b, uint8_t) {
    for (int i = 0; i < count; ++i) {
      // Positions fall at 3 to w - 4 pixels in from the box edge, with w = 24 giving 3..20.
      // Because the count is the seed, two Rocks with the same count place their rocks at the same
      // spots.
      const double x = b.x0 + 3 + Hash(i, 1, count) % static_cast<uint32_t>(b.w() - 6);
      const double y = b.y0 + 3 + Hash(i, 2, count) % static_cast<uint32_t>(b.h() - 6);
      // The shadow ellipse is drawn 0.6 pixel down and right first, so the face covers it except
      // along that edge.
      c.FillEllipse(x + 0.6, y + 0.6, size, size * 0.7, shade);
      c.FillEllipse(x, y, size, size * 0.7, face);
    }
  };
}

// A hill of level 1 to 3: a mound whose size and contour lines grow with
// the level.
Painter Hill(int level) {
  return [level](Canvas& c, const Box& b, uint8_t) {
    Texture(c, b, kSummer, 40 + level);
    // Levels above 3 would run past the four ring colours. Level 1 gives radii 7.5 x 5 and level 3
    // gives 12.5 x 9.
    const double rx = 5.0 + 2.5 * level, ry = 3.0 + 2.0 * level;
    const double base = b.y1 - 2;
    const uint8_t rings[] = {kTan, kTanDark, kBrown, kBrownDark};
    for (int k = 0; k <= level; ++k) {
      const double s = 1.0 - 0.28 * k;
      // Each ring shrinks by 0.28 and sits higher. For level 2 with base 21, ring 0 is centred at
      // 21 - 7 * 0.9 * 0.4 = 18.48 and ring 2 at about 16.36.
      c.FillEllipse(b.cx(), base - ry * 0.9 * (1.0 - s * 0.6), rx * s, ry * s, rings[k]);
    }
  };
}

Painter WavyLine(uint8_t colour, double thickness) {
  return [=](Canvas& c, const Box& b, uint8_t) {
    double px = b.x0, py = b.cy();
    for (int x = b.x0; x <= b.x1; ++x) {
      // One-pixel steps along y = cy + 3 sin(0.45 dx), a period of about 14 pixels. x runs to x1
      // inclusive, and RunFrames copies only pixels inside the box.
      const double y = b.cy() + 3.0 * std::sin((x - b.x0) * 0.45);
      c.Line(px, py, x, y, colour, thickness);
      px = x;
      py = y;
    }
  };
}

Painter Waves(uint8_t colour) {
  return [=](Canvas& c, const Box& b, uint8_t) {
    for (int row = 0; row < 3; ++row) {
      const double y = b.y0 + 4 + row * 6;
      // Three rows six pixels apart, with the middle row shifted five pixels right. Each row is
      // two small carets, three pixels wide and two high.
      const double x = b.x0 + 2 + (row % 2) * 5;
      c.Line(x, y, x + 3, y - 2, colour);
      c.Line(x + 3, y - 2, x + 6, y, colour);
      c.Line(x + 10, y, x + 13, y - 2, colour);
      c.Line(x + 13, y - 2, x + 16, y, colour);
    }
  };
}

Painter Trees(uint8_t dark, uint8_t light) {
  return [=](Canvas& c, const Box& b, uint8_t) {
    const Point spots[] = {{0.28, 0.35}, {0.68, 0.3}, {0.45, 0.7}, {0.82, 0.72}};
    for (const Point& p : spots) {
      // The spots are fractions of the box, so the trees scale with it. Each tree is a dark disc
      // offset one pixel, then the crown, then a highlight up and to the left.
      const double x = b.x0 + p.x * b.w(), y = b.y0 + p.y * b.h();
      c.FillCircle(x + 1, y + 1, 4.2, kLeafDeep);
      c.FillCircle(x, y, 4.2, dark);
      c.FillCircle(x - 1.2, y - 1.2, 1.8, light);
    }
  };
}

Painter Palms() {
  return [](Canvas& c, const Box& b, uint8_t) {
    for (int i = 0; i < 2; ++i) {
      // Two trunks seven and seventeen pixels in, the second crown two pixels lower. Five fronds
      // fan out 2.5 pixels apart, and each step outward ends half a pixel higher.
      const double x = b.x0 + 7 + i * 10, top = b.y0 + 5 + i * 2;
      c.Line(x, b.y1 - 2, x + 1, top, kBrown, 1.5);
      for (int k = -2; k <= 2; ++k) c.Line(x + 1, top, x + 1 + k * 2.5, top + 3 - std::abs(k) * 0.5, kLeafBright, 1.2);
    }
  };
}

// Rows of a crop or a ploughed field.
Painter Rows(uint8_t row, int spacing, bool slanted) {
  return [=](Canvas& c, const Box& b, uint8_t) {
    // Starting k at -h lets slanted lines begin left of the box, so its lower-left corner is
    // covered too. Each slanted line rises h over 0.6h. Horizontal rows outside the box are not
    // copied.
    for (int k = -b.h(); k < b.w() + b.h(); k += spacing) {
      if (slanted)
        c.Line(b.x0 + k, b.y1 - 1, b.x0 + k + b.h() * 0.6, b.y0, row, 1.0);
      else
        c.Line(b.x0, b.y0 + 1 + k, b.x1 - 1, b.y0 + 1 + k, row, 1.0);
    }
  };
}

Painter Houses(uint8_t wall, uint8_t roof, int count) {
  return [=](Canvas& c, const Box& b, uint8_t) {
    for (int i = 0; i < count; ++i) {
      // i % 2 picks a column 11 pixels right and 2 lower, and i / 2 a row 9 lower and 4 right. So
      // houses 0 to 3 start at 2,3; 13,5; 6,12 and 17,14 from the box corner.
      const int x = b.x0 + 2 + (i % 2) * 11 + (i / 2) * 4, y = b.y0 + 3 + (i / 2) * 9 + (i % 2) * 2;
      // The shadow is one pixel right and down from the wall. The roof triangle then overlaps the
      // wall's top, and two dark pixels form the door.
      c.FillRect(x + 1, y + 4, x + 9, y + 9, kShadow);
      c.FillRect(x, y + 3, x + 8, y + 8, wall);
      c.FillPolygon({{x - 1.0, y + 3.5}, {x + 4.0, y - 0.5}, {x + 9.0, y + 3.5}}, roof);
      c.Set(x + 3, y + 5, kNearBlack);
      c.Set(x + 3, y + 6, kNearBlack);
    }
  };
}

Painter BigBuilding() {
  return [](Canvas& c, const Box& b, uint8_t) {
    c.FillRect(b.x0 + 4, b.y0 + 5, b.x1 - 3, b.y1 - 2, kShadow);
    c.FillRect(b.x0 + 3, b.y0 + 4, b.x1 - 4, b.y1 - 3, kStone4);
    c.FrameRect(b.x0 + 3, b.y0 + 4, b.x1 - 4, b.y1 - 3, kStone2);
    // Windows are 2 x 2 on a four-pixel grid, drawn inside the stone front, and a yellow star sits
    // in the box's top-right corner.
    for (int y = b.y0 + 7; y < b.y1 - 5; y += 4)
      for (int x = b.x0 + 5; x < b.x1 - 6; x += 4) c.FillRect(x, y, x + 2, y + 2, kNearBlack);
    DrawSymbol(c, Symbol::Star, b.x1 - 9, b.y0, b.x1, b.y0 + 8, kYellow);
  };
}

Painter Road(uint8_t edge, uint8_t surface, double width) {
  return [=](Canvas& c, const Box& b, uint8_t) {
    // The edge line is two pixels wider and drawn first, so the surface leaves one pixel of edge
    // on each side of the diagonal.
    c.Line(b.x0 - 1, b.y1, b.x1, b.y0 + 2, edge, width + 2);
    c.Line(b.x0 - 1, b.y1, b.x1, b.y0 + 2, surface, width);
  };
}

Painter Railway(bool tram) {
  return [=](Canvas& c, const Box& b, uint8_t) {
    const double y = b.cy();
    // A tram line is a grey strip with two rails four pixels apart. Otherwise brown sleepers every
    // four pixels lie under the same two rails.
    if (tram) {
      c.FillRect(b.x0, static_cast<int>(y) - 4, b.x1, static_cast<int>(y) + 5, kStone3);
      c.Line(b.x0, y - 2, b.x1, y - 2, kStone7);
      c.Line(b.x0, y + 2, b.x1, y + 2, kStone7);
      return;
    }
    for (int x = b.x0 + 1; x < b.x1; x += 4) c.Line(x, y - 4, x, y + 4, kBrownDark, 1.5);
    c.Line(b.x0, y - 2, b.x1, y - 2, kStone2);
    c.Line(b.x0, y + 2, b.x1, y + 2, kStone2);
  };
}

Painter Hedgerow() {
  return [](Canvas& c, const Box& b, uint8_t) {
    // Bushes every three pixels, alternately one pixel above and below the centre line.
    for (int x = b.x0; x < b.x1; x += 3) c.FillCircle(x + 1.5, b.cy() + ((x / 3) % 2 ? 1 : -1), 2.6, kLeafDark);
  };
}

Painter Craters(int count, bool rubble) {
  return [=](Canvas& c, const Box& b, uint8_t) {
    for (int i = 0; i < count; ++i) {
      // Craters sit 4 to w - 5 pixels in, seeded by the count, with a dark pit offset half a pixel
      // inside a tan rim.
      const double x = b.x0 + 4 + Hash(i, 7, count) % static_cast<uint32_t>(b.w() - 8);
      const double y = b.y0 + 4 + Hash(i, 9, count) % static_cast<uint32_t>(b.h() - 8);
      c.FillCircle(x, y, 3.4, kTanDark);
      c.FillCircle(x + 0.5, y + 0.5, 2.2, kNearBlack);
    }
    // Rubble is ten 2 x 1 stone chips from the fixed seed 5, so every rubble run scatters them in
    // the same places.
    if (rubble)
      for (int i = 0; i < 10; ++i)
        c.FillRect(b.x0 + 2 + Hash(i, 3, 5) % (b.w() - 4), b.y0 + 2 + Hash(i, 4, 5) % (b.h() - 4),
                   b.x0 + 4 + Hash(i, 3, 5) % (b.w() - 4), b.y0 + 3 + Hash(i, 4, 5) % (b.h() - 4), kStone5);
  };
}

// Paving of slabs or small setts in a running bond.
Painter Paving(uint8_t face, uint8_t joint, int w, int h) {
  return [=](Canvas& c, const Box& b, uint8_t) {
    c.FillRect(b.x0, b.y0, b.x1, b.y1, face);
    for (int y = b.y0; y < b.y1; y += h) {
      c.Line(b.x0, y, b.x1 - 1, y, joint);
      // Every other course shifts its vertical joints by half a slab, a running bond. With w = 8
      // and h = 5, the joints fall at 0, 8, 16 and then at 4, 12, 20.
      const int offset = ((y - b.y0) / h) % 2 ? w / 2 : 0;
      // std::min keeps the last course's joints from running past the box bottom.
      for (int x = b.x0 + offset; x < b.x1; x += w) c.Line(x, y, x, std::min(y + h, b.y1) - 1, joint);
    }
  };
}

Painter Disk(uint8_t body) {
  return [=](Canvas& c, const Box& b, uint8_t ink) {
    // The picture is a 16 x 18 body centred across the box and flush with its top, with a stone
    // panel and dark slot at the top and a white label with two lines below. The outline turns
    // grey in the inert state.
    const int x0 = static_cast<int>(b.cx()) - 8, y0 = b.y0 + 1;
    c.FillRect(x0, y0, x0 + 16, y0 + 18, body);
    c.FillRect(x0 + 3, y0, x0 + 12, y0 + 6, kStone6);
    c.FillRect(x0 + 9, y0 + 1, x0 + 11, y0 + 5, kNearBlack);
    c.FillRect(x0 + 2, y0 + 9, x0 + 14, y0 + 18, kWhite);
    c.Line(x0 + 4, y0 + 12, x0 + 12, y0 + 12, kStone3);
    c.Line(x0 + 4, y0 + 15, x0 + 12, y0 + 15, kStone3);
    c.FrameRect(x0, y0, x0 + 16, y0 + 18, ink == kGrey6 ? kGrey4 : kBlack);
  };
}

struct Run {
  // The first of the run's five frames in the shape file.
  int frame;
  Painter paint;
};

// The unit rows of the support mission menu: information, bombard, smoke,
// cancel, and the pick of the air pages (landing zone, observation area).
struct RowIcon {
  // The first of five 11 x 13 frames that overwrite the 30 x 26 frames at that index once the runs
  // are laid.
  int frame;
  const char* caption;
};
constexpr RowIcon kRowIcons[] = {{505, "i"}, {525, "B"}, {530, "S"}, {535, "X"}, {916, "L"}, {921, "O"}};

// The list is grouped by screen, not by frame; BattleButtonShape sorts it. Entries must lie at
// least five frames apart or the walk there throws.
std::vector<Run> Runs() {
  // One shared painter, so every run layered on summer grass shows the same grass pattern.
  const Painter summer = Ground(kSummer, 1);
  return {
      // Zoom and the commands of the battle screens.
      {200, Label("NXT")},
      {205, Label("FRM")},
      {210, Label("PRV")},
      {220, Label("LD")},
      {230, Label("ART")},
      {235, Label("SEL")},
      {240, Label("FIR")},
      {245, Label("RNG")},
      {260, Label("MAP")},
      {275, Label("ROS")},
      {280, Label("HQ")},
      {285, Label("V")},
      {290, Label("VIS")},
      {295, Label("DIG")},
      {300, Sign(Symbol::Plus)},
      {305, Sign(Symbol::Minus)},
      {310, Label("CLR")},
      {435, Layers({Disk(kSlate), Label("S", kYellow)})},
      {440, Sign(Symbol::Cross)},
      {445, Disk(kSlate)},
      {450, Sign(Symbol::Mine)},
      {455, Label("FND")},
      {460, Sign(Symbol::Flag)},
      {465, Label("TYP")},
      {470, Label("DAT")},
      {485, Label("ESC")},
      {510, Sign(Symbol::Waypoint)},
      {515, Label("HUM")},
      {520, Label("CPU")},
      {540, Label("RNF")},
      {545, Label("LEN")},
      {550, Label("HEX")},
      {555, Label("hex")},
      {615, Label("DEP")},
      {635, Label("ENC")},
      {640, Label("V+")},
      {645, Label("V-")},
      {650, Label("OWN")},
      {680, Label("AUX")},
      {700, Label("?")},
      {720, Label("ID")},
      {725, Label("LOC")},
      {730, Label("V")},
      {750, Label("<")},
      {755, Label(">")},
      {765, Label("HQ>")},
      {770, Label("LD")},
      {775, Label("RNG")},
      {780, Label("ART")},
      {785, Label("RLY")},
      {790, Sign(Symbol::Target)},
      {795, Label("TGT")},
      {800, Label("HEX")},
      {805, Label("SMK")},
      {810, Sign(Symbol::Plus)},
      {815, Sign(Symbol::Minus)},
      {825, Label("UNT")},
      {830, Label("UND")},
      {835, Label("END")},
      {840, Label("HQ")},
      {845, Label("SAV")},
      // Next page, end of turn, generate: on to what comes next.
      {850, Label(">>")},
      {860, Label("ENC")},
      {875, Label("CLR")},
      {900, Label("REP")},
      {905, Label("REP", kGreen)},
      {910, Label("REP", kGrey6)},
      {926, Sign(Symbol::ArrowUp)},
      {931, Sign(Symbol::ArrowDown)},
      {1026, Label("GEN")},
      {1031, Label("LDM")},
      {1076, Label("1-2")},
      {1081, Label("STO")},
      // The map edit palette: a swatch of what each tool lays.
      {185, Layers({Ground(kSnow, 2), Rows(kEarth[0], 4, false)})},
      {190, Layers({Ground(kSnow, 3), Rows(kGrassDark, 3, true)})},
      {195, Layers({Ground(kSnow, 4), Waves(kSteel)})},
      {315, summer},
      {320, Layers({summer, Waves(kWater), Rows(kLeafDark, 7, true)})},
      {325, Layers({summer, Rocks(kStone5, kStone2, 6, 2.6)})},
      {330, Hill(1)},
      {335, Hill(2)},
      {340, Hill(3)},
      {345, Layers({summer, WavyLine(kWater, 2.0)})},
      {350, Layers({Ground(kWaters, 5), Waves(kWaterLight)})},
      {355, Layers({summer, Trees(kLeaf, kLeafBright)})},
      {360, Layers({Ground(kDesert, 6), Rows(kKhakiDark, 3, true)})},
      {365, Layers({summer, Rows(kLeafBright, 3, true)})},
      {370, Layers({Ground(kDryGrass, 7), Rows(kOliveDark, 2, true)})},
      {375, Layers({summer, Houses(kCream, kBrown, 3)})},
      {380, Layers({summer, Houses(kStone5, kStone2, 3)})},
      {385, Layers({summer, BigBuilding()})},
      {390, Layers({Ground(kGreySand, 8), Houses(kStone5, kBrick, 4)})},
      {395, Layers({summer, Road(kBrownDark, kTan, 3)})},
      {400, Layers({summer, Road(kStone6, kStone2, 4)})},
      {405, [](Canvas& c, const Box& b, uint8_t ink) {
         Texture(c, b, kDesert, 9);
         // Water and waves cover only the right half of the box. On the 24-pixel box that half
         // starts 12 pixels in, and the desert texture shows on the left.
         Texture(c, Box{b.x0 + b.w() / 2, b.y0, b.x1, b.y1}, kWaters, 10);
         // Waves is called with the half box, so its rows start two pixels into the water half.
         Waves(kWaterLight)(c, Box{b.x0 + b.w() / 2, b.y0, b.x1, b.y1}, ink);
       }},
      {410, [](Canvas& c, const Box& b, uint8_t) {
         Texture(c, b, kSummer, 11);
         // A short water stroke leads to a yellow arrow in the upper left, over a water band six
         // pixels high near the bottom.
         c.Line(b.x0, b.y0 + 5, b.x0 + 8, b.y0 + 5, kWater, 1.0);
         DrawSymbol(c, Symbol::ArrowRight, b.x0 + 8, b.y0 + 1, b.x0 + 16, b.y0 + 9, kYellow);
         c.FillRect(b.x0 + 2, b.y1 - 9, b.x1 - 2, b.y1 - 3, kWater);
       }},
      {420, Ground(kDesert, 12)},
      {425, Layers({summer, Craters(2, false)})},
      {430, Layers({Ground(kEarth, 13), Craters(4, true)})},
      {560, Layers({summer, Hedgerow()})},
      {565, Layers({summer, Sign(Symbol::Trench)})},
      {570, Layers({summer, Railway(true)})},
      {575, Layers({summer, Railway(false)})},
      {620, Paving(kStone4, kStone2, 8, 5)},
      {625, Layers({summer, Label("FILL")})},
      {630, Layers({summer, Label("F#")})},
      {655, Layers({summer, Palms()})},
      {660, Layers({Ground(kSummer, 14), Palms(), Sign(Symbol::Cross)})},
      {665, Layers({Ground(kSummer, 15), Palms(), Sign(Symbol::Plus)})},
      {675, Layers({summer, Label("Ab")})},
      {880, Layers({Ground(kWaters, 16), Rows(kLeafBright, 4, false)})},
      {885, Layers({Ground(kGreySand, 17), Rocks(kStone6, kNearBlack, 5, 4.0)})},
      {890, Layers({Ground(kMud, 18), Rocks(kBrownDeep, kNearBlack, 5, 2.5)})},
      {895, Layers({summer, [](Canvas& c, const Box& b, uint8_t) {
         // A grid of dark-leaf dots every six pixels over the summer ground.
         for (int y = b.y0 + 4; y < b.y1; y += 6)
           for (int x = b.x0 + 3; x < b.x1; x += 6) c.FillCircle(x, y, 2.2, kLeafDark);
       }})},
      {936, Ground(kBlackSand, 19)},
      {941, Layers({Ground(kDesert, 20), Waves(kSandDark)})},
      {946, Ground(kSnow, 21)},
      {951, Layers({Ground(kEarth, 22), Rows(kBrownDeep, 3, false)})},
      {956, Layers({Ground(kSnow, 23), Rows(kBrownDark, 5, false)})},
      {961, Layers({Ground(kSnow, 24), Waves(kWater), Rows(kOliveDark, 7, true)})},
      {966, Layers({Ground(kSummer, 25), Waves(kWater), Palms()})},
      {971, Ground(kRedSand, 26)},
      {976, Ground(kGreySand, 27)},
      {981, Layers({Ground(kDesert, 28), Rocks(kTanDark, kBrownDark, 6, 2.6)})},
      {986, Layers({Ground(kSnow, 29), Rocks(kStone4, kStone2, 6, 2.6)})},
      {991, Layers({Ground(kGreySand, 30), Rocks(kStone6, kStone2, 6, 2.6)})},
      {996, Ground(kDryGrass, 31)},
      {1001, Layers({Ground(kDryGrass, 32), Rows(kKhakiDeep, 2, true)})},
      {1006, Layers({Ground(kSnow, 33), Rows(kKhaki, 3, true)})},
      {1011, Layers({Ground({kWaterLight, kGrey10, kWhite}, 34), Sign(Symbol::Cross)})},
      {1016, Layers({Ground(kSnow, 35), WavyLine(kWaterLight, 2.0)})},
      {1021, Layers({Ground(kRedSand, 36), Rocks(kBrickDark, kMaroon, 6, 2.6)})},
      {1036, Ground(kEarth, 37)},
      {1041, Ground({kSandLight, kSand, kCream}, 38)},
      {1046, Paving(kBrick, kBrickDark, 4, 3)},
      {1051, Paving(kStone5, kStone2, 4, 3)},
      {1056, Layers({summer, Rows(kGrassLight, 2, false)})},
      {1061, Layers({Ground(kSummer, 39), Rows(kGrassPale, 3, false)})},
      {1066, Ground({kBrown, kRust, kOlive, kKhakiDark}, 40)},
      {1071, Ground(kRedEarth, 41)},
  };
}

// A null painter gives five plain faces, which BattleButtonShape uses to fill frames no run
// claims.
std::vector<ShapeFrame> RunFrames(const Painter* paint) {
  std::vector<ShapeFrame> frames;
  for (int state = 0; state < 5; ++state) {
    Canvas face = ButtonFace(kWidth, kHeight, state);
    if (paint) {
      // The picture box follows the face's press shift and takes the same ink ButtonFace would
      // use: grey when inert, yellow on hover, white otherwise.
      const int shift = state == 2 || state == 3 ? 1 : 0;
      const uint8_t ink = state == 4 ? kGrey6 : (state == 1 || state == 3 ? kYellow : kWhite);
      // Three pixels in from each edge, so the picture clears the two-pixel bevel and the outer
      // frame.
      const Box box{3 + shift, 3 + shift, kWidth - 3 + shift, kHeight - 3 + shift};
      // One pixel larger than the face, so a pressed box, which reaches 28 by 24, still lies on
      // the canvas.
      Canvas picture(kWidth + 1, kHeight + 1);
      (*paint)(picture, box, ink);
      for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x)
          if (picture.Get(x, y) != kClear) face.Set(x, y, state == 4 ? kGrey4 + picture.Get(x, y) % 3 : picture.Get(x, y));
    }
    frames.push_back(face.ToFrame());
  }
  return frames;
}

}  // namespace

std::vector<uint8_t> BattleButtonShape() {
  std::vector<Run> runs = Runs();
  // Sorting by frame lets the walk below take the runs in the order they appear in the file.
  std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.frame < b.frame; });
  std::vector<ShapeFrame> frames;
  size_t next = 0;
  while (static_cast<int>(frames.size()) < kFrameCount) {
    const int first = static_cast<int>(frames.size());
    // A run before the current position means two runs overlap. For example, a run at 203 after
    // one at 200 fails here once 200 to 204 are laid.
    if (next < runs.size() && runs[next].frame < first)
      throw std::logic_error("newbut.shp: the run of frame " + std::to_string(runs[next].frame) + " overlaps another");
    // A run that starts inside this one (926, 931 and on) moves the runs.
    if (next < runs.size() && runs[next].frame > first && runs[next].frame < first + 5) {
      while (static_cast<int>(frames.size()) < runs[next].frame) frames.push_back(ButtonFace(kWidth, kHeight, 0).ToFrame());
      continue;
    }
    // next advances only when a run is placed, and otherwise this is a plain filler run.
    const Painter* paint = next < runs.size() && runs[next].frame == first ? &runs[next++].paint : nullptr;
    for (const ShapeFrame& f : RunFrames(paint)) frames.push_back(f);
  }
  // A filler run that would pass kFrameCount is cut back to it. A run that ends exactly there, as
  // 1081 to 1085 does, needs no cut.
  frames.resize(kFrameCount);
  for (const RowIcon& icon : kRowIcons) {
    const std::vector<ShapeFrame> run = ButtonFrames(kRowIconWidth, kRowIconHeight, Symbol::None, icon.caption);
    // Each icon writes frames icon.frame to icon.frame + 4. Every one lands on plain frames: 505,
    // 525 to 539, and 916 to 925 from the gap filling before 926.
    std::copy(run.begin(), run.end(), frames.begin() + icon.frame);
  }
  // All kFrameCount frames are encoded in index order, the smaller row icon frames among the 30 x
  // 26 ones, with kClear passed to the encoder.
  return EncodeShapeFile(frames, kClear);
}

}  // namespace sampledata
