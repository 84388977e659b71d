// The interface shape files: the ones start-up loads (pointer, button sets,
// battle screen frame) and the screen shapes of the title, list and
// information screens. A shape button takes frames f..f+4 for its states
// normal, hover, pressed, hover and pressed, inert, so button sets are laid
// out in runs of five frames; captions are printed over the faces by the
// game, so faces that carry a caption are left blank.
#include "sampledata/interface.h"

#include <iterator>

#include "formats/shape.h"
#include "sampledata/art.h"
#include "sampledata/battle_buttons.h"
#include "sampledata/output.h"
#include "sampledata/pictures.h"

namespace sampledata {

using namespace pal;

namespace {

void Append(std::vector<ShapeFrame>& to, const std::vector<ShapeFrame>& frames) {
  to.insert(to.end(), frames.begin(), frames.end());
}

// Pads a frame list up to the given count with runs of plain buttons.
void PadWithButtons(std::vector<ShapeFrame>& frames, size_t count, int width, int height) {
  while (frames.size() < count) frames.push_back(ButtonFace(width, height, static_cast<int>(frames.size() % 5)).ToFrame());
}

Canvas Badge(Canvas c, bool plus) {
  const int x = c.width() - 9, y = 1;
  c.FillRect(x, y, x + 8, y + 8, kBlack);
  DrawSymbol(c, plus ? Symbol::Plus : Symbol::Minus, x, y, x + 8, y + 8, plus ? kGreen : kRed);
  return c;
}

std::vector<uint8_t> MouseShape() {
  std::vector<ShapeFrame> frames;
  Canvas arrow(12, 19);
  arrow.FillPolygon({{0, 0}, {0, 15}, {4, 11}, {7, 18}, {9, 17}, {6, 10}, {11, 10}}, kWhite);
  arrow.Outline(kBlack);
  frames.push_back(arrow.ToFrame(0, 0));
  Canvas cross(21, 21);
  cross.Line(0, 10, 7, 10, kYellow);
  cross.Line(13, 10, 20, 10, kYellow);
  cross.Line(10, 0, 10, 7, kYellow);
  cross.Line(10, 13, 10, 20, kYellow);
  cross.Set(10, 10, kRed);
  cross.Outline(kBlack);
  frames.push_back(cross.ToFrame(10, 10));
  Canvas glass(13, 19);
  glass.FillPolygon({{1, 1}, {11, 1}, {6, 9}}, kWhite);
  glass.FillPolygon({{6, 9}, {11, 17}, {1, 17}}, kWhite);
  glass.FillPolygon({{3, 14}, {9, 14}, {10, 16}, {2, 16}}, kSand);
  glass.Outline(kBlack);
  frames.push_back(glass.ToFrame(6, 9));
  return EncodeShapeFile(frames, kClear);
}

std::vector<uint8_t> ButtonSet(int count, int width, int height, const std::vector<Symbol>& symbols) {
  std::vector<ShapeFrame> frames;
  for (int group = 0; static_cast<int>(frames.size()) < count; ++group)
    Append(frames, ButtonFrames(width, height, symbols[static_cast<size_t>(group) % symbols.size()]));
  frames.resize(static_cast<size_t>(count));
  return EncodeShapeFile(frames, kClear);
}

// Map tools buttons come in runs of four (normal, hover, pressed, hover
// and pressed), an add and a remove button for each obstacle.
std::vector<uint8_t> MapToolButtons() {
  std::vector<ShapeFrame> frames;
  const Symbol cycle[] = {Symbol::ArrowUp, Symbol::ArrowDown, Symbol::ArrowLeft, Symbol::ArrowRight,
                          Symbol::Target,  Symbol::Flag,      Symbol::Star,      Symbol::Info};
  for (int group = 0; group < 45; ++group) {
    Symbol symbol = cycle[group % 8];
    int badge = 0;  // 1 add, 2 remove
    if (group == 10) symbol = Symbol::Waypoint;
    if (group >= 36 && group <= 43) {
      const Symbol obstacles[] = {Symbol::Mine, Symbol::Teeth, Symbol::Trench, Symbol::Wire};
      symbol = obstacles[(group - 36) / 2];
      badge = (group - 36) % 2 ? 2 : 1;
    }
    for (int state = 0; state < 4; ++state) {
      Canvas face = ButtonFace(30, 26, state, symbol);
      if (badge) face = Badge(face, badge == 1);
      frames.push_back(face.ToFrame());
    }
  }
  return EncodeShapeFile(frames, kClear);
}

std::vector<uint8_t> MenuButtons1() {
  // Sizes by run: run 1 (frame 5) the large captioned button, run 2
  // (frame 10) the wide list button, run 4 (frame 20) the small button,
  // run 8 (frame 40) the row button of the list screens.
  const int sizes[10][2] = {{100, 24}, {100, 24}, {170, 14}, {100, 24}, {64, 14},
                            {100, 16}, {100, 16}, {100, 16}, {180, 13}, {100, 16}};
  std::vector<ShapeFrame> frames;
  for (const auto& s : sizes) Append(frames, ButtonFrames(s[0], s[1]));
  return EncodeShapeFile(frames, kClear);
}

// Runs of 20 x 16 (the air zone markers from frame 20 on), except runs 2
// and 3 (frames 10 and 15): the shift and cluster buttons of
// the support mission menu's unit rows.
std::vector<uint8_t> MenuButtons3() {
  const Symbol arrows[] = {Symbol::ArrowUp,   Symbol::ArrowDown,  Symbol::Target,    Symbol::Dots,
                           Symbol::ArrowLeft, Symbol::ArrowRight, Symbol::ArrowDown, Symbol::ArrowUp};
  std::vector<ShapeFrame> frames;
  for (int run = 0; run < 16; ++run) {
    if (run == 2)
      Append(frames, ButtonFrames(kRowIconWidth, kRowIconHeight, Symbol::Target));
    else if (run == 3)
      Append(frames, ButtonFrames(kRowIconWidth, kRowIconHeight, Symbol::None, "C"));
    else
      Append(frames, ButtonFrames(20, 16, arrows[run % 8]));
  }
  return EncodeShapeFile(frames, kClear);
}

std::vector<uint8_t> ActMenu() {
  std::vector<ShapeFrame> frames;
  frames.push_back(BattleFrame(false).ToFrame());
  frames.push_back(BattleFrame(true).ToFrame());
  {
    Canvas panel(106, 480, kSteelDark);
    panel.Bevel(0, 0, 106, 480, kSteelLight, kSteelDeep, 2);
    frames.push_back(panel.ToFrame());
    Canvas bar(534, 42, kBlack);
    bar.Bevel(0, 0, 534, 42, kSteelMid, kSteelDeep, 2);
    frames.push_back(bar.ToFrame());
  }
  // Kill marks: a tank, a man, and (frame 10) an aircraft.
  Canvas tank(12, 8);
  tank.FillRect(1, 4, 11, 7, kWhite);
  tank.FillRect(4, 2, 8, 4, kWhite);
  tank.Line(8, 3, 11, 3, kWhite);
  tank.Outline(kBlack);
  frames.push_back(tank.ToFrame());
  Canvas man(8, 12);
  man.FillCircle(4, 2, 1.6, kWhite);
  man.FillRect(3, 4, 6, 8, kWhite);
  man.Line(3, 8, 2, 11, kWhite);
  man.Line(5, 8, 6, 11, kWhite);
  man.Outline(kBlack);
  frames.push_back(man.ToFrame());
  // Experience badges: one to four chevrons.
  for (int n = 1; n <= 4; ++n) {
    Canvas badge(18, 20, kBrownDeep);
    badge.FrameRect(0, 0, 18, 20, kYellow);
    for (int i = 0; i < n; ++i) {
      const double y = 4 + i * 4;
      badge.Line(3, y, 9, y + 3, kYellow, 1.5);
      badge.Line(9, y + 3, 15, y, kYellow, 1.5);
    }
    frames.push_back(badge.ToFrame());
  }
  Canvas plane(14, 12);
  plane.FillRect(6, 0, 8, 12, kWhite);
  plane.FillPolygon({{0, 5}, {14, 5}, {14, 7}, {0, 7}}, kWhite);
  plane.FillRect(4, 10, 10, 11, kWhite);
  plane.Outline(kBlack);
  frames.push_back(plane.ToFrame());
  Canvas strip(640, 24, kSteelDeep);
  strip.Bevel(0, 0, 640, 24, kSteelMid, kBlack, 1);
  frames.push_back(strip.ToFrame());
  frames.push_back(BattleFrame(false).ToFrame());
  return EncodeShapeFile(frames, kClear);
}

// The nations' flag buttons of the screen shape: the first frame of each
// button's run and the flag it shows, the flag the map markers give the
// same nation at the same date. Nations 1 to 43 take frame 13 + 5 x nation
// unless listed; 228 is the button of nations without a flag of their own.
struct FlagButton {
  int frame;
  int flag;
};

std::vector<FlagButton> FlagButtons() {
  std::vector<FlagButton> buttons = {{13, 0}};
  for (int nation = 1; nation <= 43; ++nation) {
    const int flag = nation == 1 ? 3 : nation == 3 ? 1 : nation == 26 ? 95 : nation;
    buttons.push_back({13 + 5 * nation, flag});
  }
  const FlagButton dated[] = {
      {320, 49},  {552, 95},  {557, 96},  {562, 97},  {567, 98},  {572, 99},  {577, 100}, {582, 101},
      {587, 102}, {602, 104}, {335, 52},  {637, 112}, {420, 69},  {632, 110}, {295, 44},  {300, 45},
      {642, 113}, {310, 47},  {315, 48},  {647, 114}, {325, 50},  {455, 76},  {330, 51},  {340, 53},
      {345, 54},  {350, 55},  {355, 56},  {360, 57},  {607, 106}, {365, 58},  {370, 59},  {375, 60},
      {380, 61},  {652, 115}, {390, 63},  {395, 64},  {400, 65},  {405, 66},  {662, 117}, {657, 116},
      {415, 68},  {672, 119}, {667, 118}, {597, 71},  {435, 72},  {440, 73},  {445, 74},  {682, 121},
      {677, 120}, {460, 82},  {465, 77},  {491, 83},  {470, 78},  {476, 79},  {481, 80},  {486, 81},
      {496, 84},  {501, 85},  {506, 86},  {516, 88},  {521, 89},  {532, 91},  {537, 92},  {542, 93},
      {547, 94},  {527, 90},  {592, 103}, {617, 107}, {622, 108}, {627, 109}, {687, 122}, {692, 123},
  };
  buttons.insert(buttons.end(), std::begin(dated), std::end(dated));
  return buttons;
}

constexpr int kFlagWidth = 40, kFlagHeight = 26;

// A flag button in one of its five states.
Canvas FlagFace(int flag, int state) {
  Canvas c(kFlagWidth, kFlagHeight, kBlack);
  const bool pressed = state == 2 || state == 3;
  const bool hover = state == 1 || state == 3;
  const int shift = pressed ? 1 : 0;
  c.Blit(FlagPicture(flag, kFlagWidth - 4, kFlagHeight - 4), 2 + shift, 2 + shift);
  if (state == 4)
    for (int y = 0; y < kFlagHeight; ++y)
      for (int x = (y % 2); x < kFlagWidth; x += 2) c.Set(x, y, kGrey3);
  c.FrameRect(0, 0, kFlagWidth, kFlagHeight, hover ? kYellow : kSteelLight);
  if (hover) c.FrameRect(1, 1, kFlagWidth - 1, kFlagHeight - 1, kYellow);
  return c;
}

std::vector<uint8_t> ScreenShape() {
  std::vector<ShapeFrame> frames;
  frames.push_back(LcdBackdrop(1).ToFrame());
  for (int f = 1; f < 8; ++f) frames.push_back(ButtonFace(100, 20, (f - 1) % 5).ToFrame());
  Append(frames, ButtonFrames(100, 24));                          // 8..12 the EXIT button
  while (frames.size() < 25) frames.push_back(ButtonFace(100, 20, static_cast<int>(frames.size() % 5)).ToFrame());
  Append(frames, ButtonFrames(28, 18, Symbol::ArrowUp));          // 25 previous page
  Append(frames, ButtonFrames(28, 18, Symbol::ArrowDown));        // 30 next page
  PadWithButtons(frames, 45, 100, 20);
  for (int i = 0; i < 2; ++i) {  // 45, 46 plates behind the page buttons
    Canvas plate(40, 22, kSteelDeep);
    plate.Bevel(0, 0, 40, 22, kSteelDark, kBlack, 1);
    frames.push_back(plate.ToFrame());
  }
  PadWithButtons(frames, 275, 100, 20);
  Append(frames, ButtonFrames(14, 11, Symbol::ArrowUp));          // 275 up
  Append(frames, ButtonFrames(14, 11, Symbol::ArrowDown));        // 280 down
  frames.push_back(ButtonFace(100, 20, 0).ToFrame());             // 285
  {
    Canvas map(420, 420, kLeafDeep);  // 286 the campaign map board
    DrawPanel(map, 0, 0, 420, 420, kGrassDark, kOliveMid, kOliveDark);
    for (int y = 10; y < 410; y += 20)
      for (int x = 10 + (y / 20 % 2) * 10; x < 410; x += 20) map.FrameRect(x, y, x + 20, y + 20, kGrassDeep);
    frames.push_back(map.ToFrame());
  }
  frames.push_back(LcdBackdrop(2).ToFrame());                     // 287
  PadWithButtons(frames, 291, 100, 20);
  {
    Canvas flight(150, 40);  // 291 flight panel
    DrawPanel(flight, 0, 0, 150, 40, kBlack, kSteelLight, kSteelDark);
    flight.Text(8, 8, "ALT", kYellow);
    frames.push_back(flight.ToFrame());
    Canvas date(105, 26);  // 292 date box
    DrawPanel(date, 0, 0, 105, 26, kLeafDeep, kOliveMid, kOliveDark);
    frames.push_back(date.ToFrame());
  }
  PadWithButtons(frames, 697, 100, 20);
  // The flags go in every frame the screens above leave to them: where a
  // flag's run meets the page buttons or their plates, those keep their
  // frames and the flag its first (normal and hover) ones.
  std::vector<bool> taken(frames.size(), false);
  for (int f : {0, 8, 9, 10, 11, 12, 25, 26, 27, 30, 31, 32, 45, 46, 286, 287, 291, 292}) taken[static_cast<size_t>(f)] = true;
  for (int f = 275; f < 285; ++f) taken[static_cast<size_t>(f)] = true;
  for (const FlagButton& b : FlagButtons())
    for (int state = 0; state < 5; ++state)
      if (!taken[static_cast<size_t>(b.frame + state)])
        frames[static_cast<size_t>(b.frame + state)] = FlagFace(b.flag, state).ToFrame();
  return EncodeShapeFile(frames, kClear);
}

std::vector<uint8_t> TitlePicture() {
  Canvas c = TitleScene(true);
  // Dark glass panels for the slot list, the text box and the buttons.
  auto glass = [&](int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) c.Set(x, y, kBlack);
    c.Bevel(x0 - 2, y0 - 2, x1 + 2, y1 + 2, kSteelMid, kSteelDeep, 2);
  };
  glass(80, 44, 316, 344);
  glass(330, 150, 600, 335);
  return EncodeShapeFile({c.ToFrame()}, kClear);
}

// Purchase and roster screens: runs of five state frames, ten runs each of
// category buttons (100 x 30, frames 0..49), list rows (180 x 14, 50..99),
// wide rows (300 x 14, 100..149) and small buttons (60 x 18, 150..199).
std::vector<uint8_t> PurchaseButtons() {
  std::vector<ShapeFrame> frames;
  const int sizes[4][2] = {{100, 30}, {180, 14}, {300, 14}, {60, 18}};
  for (const auto& s : sizes)
    for (int run = 0; run < 10; ++run) Append(frames, ButtonFrames(s[0], s[1]));
  return EncodeShapeFile(frames, kClear);
}

// The preferences screen: its backdrop, switches, value boxes, arrows and
// level gauges.
std::vector<uint8_t> PreferenceShapes() {
  std::vector<ShapeFrame> frames;
  Canvas back = LcdBackdrop(1);
  DrawPanel(back, 20, 30, 330, 325, kSteelDeep, kSteelMid, kBlack);
  DrawPanel(back, 340, 30, 620, 325, kSteelDeep, kSteelMid, kBlack);
  DrawPanel(back, 20, 330, 620, 470, kSteelDeep, kSteelMid, kBlack);
  frames.push_back(back.ToFrame());
  for (int on = 0; on < 2; ++on) {  // 1 off, 2 on
    Canvas c = ButtonFace(72, 30, on ? 2 : 0);
    c.FillCircle(14, 15, 6, on ? kGreen : kGrey3);
    c.Text(28, 11, on ? "ON" : "OFF", on ? kGreen : kGrey7, 1, kBlack);
    frames.push_back(c.ToFrame());
  }
  Canvas box(64, 24, kBlack);  // 3 value box
  box.Bevel(0, 0, 64, 24, kSteelDeep, kSteelLight, 2);
  frames.push_back(box.ToFrame());
  Append(frames, ButtonFrames(14, 11, Symbol::ArrowUp));    // 4 increase
  Append(frames, ButtonFrames(14, 11, Symbol::ArrowDown));  // 9 decrease
  for (int level = 0; level < 7; ++level) {                 // 14 + value
    Canvas gauge(64, 20, kBlack);
    gauge.Bevel(0, 0, 64, 20, kSteelDeep, kSteelLight, 1);
    gauge.FillRect(2, 2, 26, 18, kSteelDark);
    gauge.Text(10, 6, "-", kWhite);
    for (int b = 0; b < 6; ++b)
      gauge.FillRect(28 + b * 6, 15 - b * 2, 32 + b * 6, 18, b < level ? kGreen : kGrey3);
    frames.push_back(gauge.ToFrame());
  }
  Append(frames, ButtonFrames(14, 11, Symbol::None, "#"));  // 21 enter a number
  return EncodeShapeFile(frames, kClear);
}

std::vector<uint8_t> Single(const Canvas& c) { return EncodeShapeFile({c.ToFrame()}, kClear); }

}  // namespace

void WriteInterfaceShapes(Output& out) {
  const std::string dir = "game data/graphics/";
  out.Write(dir + "mouse.shp", MouseShape());
  out.Write(dir + "mbmuz.shp", ButtonSet(20, 22, 18, {Symbol::Plus, Symbol::Minus, Symbol::ArrowLeft, Symbol::ArrowRight}));
  out.Write(dir + "pzbut.shp", MapToolButtons());
  out.Write(dir + "menubut1.shp", MenuButtons1());
  out.Write(dir + "menubut2.shp", ButtonSet(50, 100, 16, {Symbol::None}));
  out.Write(dir + "menubut3.shp", MenuButtons3());
  out.Write(dir + "actmenu.shp", ActMenu());
  out.Write(dir + "Background.shp", Single(BackgroundTile()));
  out.Write(dir + "hexmarchopen.shp", TitlePicture());
  out.Write(dir + "BIGLCD.SHP", Single(LcdBackdrop(0)));
  out.Write(dir + "BIGLCD2.SHP", Single(LcdBackdrop(1)));
  out.Write(dir + "BIGLCD3.shp", Single(LcdBackdrop(2)));
  out.Write(dir + "BATTLE.SHP", ScreenShape());
  out.Write(dir + "newbut.shp", BattleButtonShape());
  out.Write(dir + "pref.shp", PreferenceShapes());
  out.Write(dir + "batbut.shp", PurchaseButtons());
  out.Write(dir + "BIGLCD4.SHP", Single(LcdBackdrop(3)));
}

}  // namespace sampledata
