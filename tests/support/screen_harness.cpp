/*
 * Stands in for the display so game screens run headless under test. The constructor resets the
 * system layer onto a virtual clock, resets graphics and toolkit, and lays out and makes the 640 x
 * 480 panes. Attach then installs the harness as display backend with a test palette, text tables,
 * a generated font and a text hook. Each Present records the frame and runs at most one queued
 * step, waiting while a key or click is still pending; with the queue empty it counts idle frames
 * and finally feeds give-up keys. CaptureText is a plain function, so it reaches the harness
 * through gHarness.
 */
#include "tests/support/screen_harness.h"

#include <cstring>

#include "ui/panes.h"
#include "runtime/resources.h"
#include "runtime/settings.h"
#include "app/shell.h"
#include "ui/text.h"
#include "ui/toolkit.h"
#include "formats/font.h"
#include "platform/png_writer.h"
#include "platform/sal.h"
#include "tests/support/test_env.h"

namespace screentest {

namespace {

// The harness the static text hook reports to. Attach sets it and the destructor clears it, so
// only the most recently attached harness collects text.
ScreenHarness* gHarness = nullptr;

// A step that waits this many frames for its predecessor to be taken goes
// ahead anyway (a key the screen ignores stays pending for ever).
constexpr int kStallFrames = 20;
// Frames after the script's end before the harness starts feeding Escape.
constexpr int kIdleFrames = 5000;

// Every glyph is a solid block, so tests can measure text by pixel count. For example, 'W' is 8
// wide, giving 80 values, with ink at x 0..6 on rows 1..8. A space keeps all values 0.
std::vector<uint8_t> MakeFont() {
  std::vector<FontGlyph> glyphs(kFontGlyphCount);
  for (int i = 0; i < kFontGlyphCount; ++i) {
    const int ch = kFontFirstChar + i;
    int width = ScreenHarness::kGlyphWidth;
    if (ch == 'W') width = ScreenHarness::kWideWidth;
    if (ch == 'i' || ch == '.') width = ScreenHarness::kNarrowWidth;
    FontGlyph& g = glyphs[i];
    g.width = width;
    g.values.assign(static_cast<size_t>(width) * ScreenHarness::kLineHeight, 0);
    if (ch == ' ') continue;
    // A block of ink one pixel in from the right and bottom, so that
    // neighbouring glyphs stay apart in a screenshot.
    for (int y = 1; y < ScreenHarness::kLineHeight - 1; ++y)
      for (int x = 0; x < width - 1; ++x) g.values[static_cast<size_t>(y) * width + x] = 9;
  }
  return EncodeFont(ScreenHarness::kLineHeight, 0, glyphs);
}

void SetColour(int index, uint8_t r, uint8_t g, uint8_t b) {
  const uint8_t rgb[3] = {r, g, b};
  VfxSetPaletteEntry(index, rgb, 0);
}

// A grey ramp (entry i is i,i,i) is overwritten by fixed entries. Index 0 is black, 1..9 are greys
// from 40+22=62 up to 40+198=238, 10 is white, and 11..15 and 118 are distinct colours, so each
// text ink is recognisable in a saved frame.
void SetTestPalette() {
  for (int i = 0; i < 256; ++i) SetColour(i, static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i));
  SetColour(0, 0, 0, 0);
  for (int i = 1; i <= 9; ++i) {
    const uint8_t v = static_cast<uint8_t>(40 + i * 22);
    SetColour(i, v, v, v);  // the bevel greys, dark to light
  }
  SetColour(10, 255, 255, 255);
  SetColour(11, 250, 240, 150);
  SetColour(12, 20, 30, 110);
  SetColour(13, 90, 220, 90);
  SetColour(14, 255, 170, 40);
  SetColour(15, 110, 210, 230);
  SetColour(118, 220, 40, 40);
}

// Each of the six tables maps only value 9, the font's ink, to a palette entry; every other value
// maps to 0. Table t therefore draws glyph ink as kInk[t], e.g. table 5 as 118. gStateColours
// borrows rows 1, 2, 4, 5, 3 in that order.
void SetTextTables() {
  static const uint8_t kInk[6] = {10, 11, 14, 15, 13, 118};
  std::memset(gTextColours, 0, sizeof gTextColours);
  for (int t = 0; t < 6; ++t) gTextColours[t][9] = kInk[t];
  gStateColours[0] = gTextColours[1];
  gStateColours[1] = gTextColours[2];
  gStateColours[2] = gTextColours[4];
  gStateColours[3] = gTextColours[5];
  gStateColours[4] = gTextColours[3];
}

// Resetting before configuring drops any configuration a previous test left. Headless with a
// virtual clock means no window opens and waits cost no real time.
void ConfigureSystemLayer() {
  SalResetForTests();
  SalConfig config;
  config.headless = true;
  config.virtualClock = true;
  SalConfigure(config);
}

// The requested size and full-screen flag must be set before LayoutScreenPanes, and
// CreateScreenPanes must come after both.
void RequestStandardScreen() {
  gRequestedWidth = 640;
  gRequestedHeight = 480;
  gFullScreen = 1;
  LayoutScreenPanes(0);
}

}  // namespace

// font_ is built in the initialiser so its bytes exist before Attach points gFont at them.
ScreenHarness::ScreenHarness() : font_(MakeFont()) {
  ConfigureSystemLayer();
  VfxResetAll();
  ResetToolkitForTests();

  RequestStandardScreen();
  CreateScreenPanes();
  // Attach comes last: palette changes present frames, and the panes must exist by then.
  Attach();
}

void ScreenHarness::Reset() {
  // Detaching first means the rebuilding below presents nothing into this harness while its old
  // script is still queued.
  if (GetDisplayBackend() == this) SetDisplayBackend(nullptr);
  ConfigureSystemLayer();
  ResetToolkitForTests();
  RequestStandardScreen();
  // The three windows count as kept only if each still has a buffer of the current screen size.
  // One mismatch, or a zero handle, sends Reset down the full rebuild path.
  const int screenWindows[3] = {gDrawWindow, gScreenWindow, gMiniMapWindow};
  bool kept = true;
  for (const int window : screenWindows) {
    int width = 0, height = 0;
    kept = kept && window != 0 && VfxWindowPixels(window, &width, &height) != nullptr &&
           width == gScreenWidth && height == gScreenHeight;
  }
  if (!kept) {
    // Someone replaced the screen: start over as a new harness does.
    VfxResetAll();
    CreateScreenPanes();
  } else {
    // What VfxResetAll and CreateScreenPanes leave, on the windows we have:
    // every other window and pane gone, the panes laid out again, every
    // pixel colour 0, no colour table, a black palette.
    for (int window = 1; window <= 64; ++window) {
      int width = 0, height = 0;
      if (window != screenWindows[0] && window != screenWindows[1] && window != screenWindows[2] &&
          VfxWindowPixels(window, &width, &height) != nullptr)
        VfxDestroyWindow(window);
    }
    // Panes 8 to 29 are dropped; panes 0 to 7 are redefined just below.
    for (int i = 8; i < 30; ++i) {
      if (gPane[i]) VfxDestroyPane(gPane[i]);
      gPane[i] = nullptr;
    }
    // Panes 0..5 come from the layout, pane 6 is a 64 x 480 strip at the left edge, and pane 7 is
    // the mini-map. Every pane record is then pointed at the drawing window.
    for (int i = 0; i < 6; ++i)
      DefinePane(i, gLayoutRect[i][0], gLayoutRect[i][1], gLayoutRect[i][2], gLayoutRect[i][3]);
    DefinePane(6, 0, 0, 64, 480);
    DefinePane(7, gMiniMapRect[0], gMiniMapRect[1], gMiniMapRect[2], gMiniMapRect[3]);
    for (int i = 0; i < 30; ++i) gPaneRecord[i].window = gDrawWindow;
    for (const int window : screenWindows) {
      int width = 0, height = 0;
      uint8_t* pixels = VfxWindowPixels(window, &width, &height);
      std::memset(pixels, 0, static_cast<size_t>(width) * static_cast<size_t>(height));
    }
    VfxSetScreenWindow(gScreenWindow);
    VfxSelectColourTable(nullptr);
    static const uint8_t kBlack[3] = {0, 0, 0};
    // The palette is left black here; Attach immediately sets the test palette again.
    for (int i = 0; i < 256; ++i) VfxSetPaletteEntry(i, kBlack, 0);
  }

  script_.clear();
  errors_.clear();
  printed_.clear();
  frame_.clear();
  std::memset(framePalette_, 0, sizeof framePalette_);
  frameWidth_ = frameHeight_ = 0;
  frames_ = stalled_ = idle_ = 0;
  gaveUp_ = false;
  // Putting the outer font back first makes Attach save that font, not the harness's own.
  // Otherwise keptFont_ would end up pointing at font_ and the destructor would leave gFont
  // dangling.
  gFont = keptFont_;
  Attach();
}

void ScreenHarness::Attach() {
  gCurrentPane = 5;
  gLiveDisplay = 1;
  SetTestPalette();  // before the harness shows frames: each change presents again
  SetDisplayBackend(this);
  SetTextTables();

  // The destructor and Reset put this font back.
  keptFont_ = gFont;
  gFont = font_.data();
  gTextX = gTextY = 0;
  gTextLeft = 0;
  gTextFixedWidth = 0;
  gTextBackground = -1;
  gHarness = this;
  gTextHook = &ScreenHarness::CaptureText;
}

// The hook and gHarness are cleared first, so text drawn during teardown is not recorded into a
// harness being destroyed.
ScreenHarness::~ScreenHarness() {
  gTextHook = nullptr;
  gHarness = nullptr;
  gFont = keptFont_;
  ResetToolkitForTests();
  if (GetDisplayBackend() == this) SetDisplayBackend(nullptr);
  ReleaseScreenPanes();
  for (auto& table : gStateColours) table = nullptr;
  VfxResetAll();
  SalResetForTests();
}

void ScreenHarness::MoveMouse(int x, int y) {
  gMouseX = x;
  gMouseY = y;
}

void ScreenHarness::Click(int x, int y) {
  MoveMouse(x, y);
  // The first flag is set for a left click; RightClick sets the second flag instead.
  OnMouseButton(1, 0, 0);
}

void ScreenHarness::RightClick(int x, int y) {
  MoveMouse(x, y);
  OnMouseButton(0, 1, 0);
}

// Only the low 8 bits are kept; for example, 0x141 becomes 0x41.
void ScreenHarness::Key(int key) { gPendingKey = static_cast<int16_t>(key & 0xFF); }

// Each arrow press adds one to its scroll counter, so repeated presses accumulate. The key code
// still goes to gPendingKey, truncated to 8 bits.
void ScreenHarness::VirtualKey(int key) {
  if (key == VK_RIGHT) ++gScrollKeys[0];
  if (key == VK_LEFT) ++gScrollKeys[1];
  if (key == VK_UP) ++gScrollKeys[2];
  if (key == VK_DOWN) ++gScrollKeys[3];
  gPendingKey = static_cast<int16_t>(key & 0xFF);
}

// Menus are searched in list order and the first match wins. A pane index outside 0..29 falls back
// to pane 0. Example: pane origin (100,50) and button x 10..30, y 4..14 gives a centre of
// (120,59).
bool ScreenHarness::ButtonCentre(int id, int* x, int* y) const {
  for (Menu* m = gActiveMenus; m; m = m->next) {
    if (Button* b = FindButton(m, id)) {
      const int pane = (m->pane >= 0 && m->pane < 30) ? m->pane : 0;
      *x = gPaneRect[pane][0] + (b->x0 + b->x1) / 2;
      *y = gPaneRect[pane][1] + (b->y0 + b->y1) / 2;
      return true;
    }
  }
  return false;
}

bool ScreenHarness::MoveToButton(int id) {
  int x, y;
  if (!ButtonCentre(id, &x, &y)) return false;
  MoveMouse(x, y);
  return true;
}

bool ScreenHarness::ClickButton(int id) {
  int x, y;
  if (!ButtonCentre(id, &x, &y)) return false;
  Click(x, y);
  return true;
}

// Then* methods only queue steps; nothing runs until frames are presented.
ScreenHarness& ScreenHarness::ThenMove(int x, int y) {
  script_.push_back({Kind::kMove, x, y});
  return *this;
}
ScreenHarness& ScreenHarness::ThenMoveToButton(int id) {
  script_.push_back({Kind::kMoveToButton, id, 0});
  return *this;
}
ScreenHarness& ScreenHarness::ThenClick(int x, int y) {
  script_.push_back({Kind::kClick, x, y});
  return *this;
}
// The closure is kept in calls_, and the step carries only its index.
ScreenHarness& ScreenHarness::ThenCall(std::function<void()> step) {
  calls_.push_back(std::move(step));
  script_.push_back({Kind::kCall, static_cast<int>(calls_.size() - 1), 0});
  return *this;
}
ScreenHarness& ScreenHarness::ThenRightClick(int x, int y) {
  script_.push_back({Kind::kRightClick, x, y});
  return *this;
}
ScreenHarness& ScreenHarness::ThenClickButton(int id) {
  script_.push_back({Kind::kClickButton, id, 0});
  return *this;
}
ScreenHarness& ScreenHarness::ThenKey(int key) {
  script_.push_back({Kind::kKey, key, 0});
  return *this;
}
// Each byte becomes its own key. The unsigned cast keeps bytes above 127 from going negative.
ScreenHarness& ScreenHarness::ThenType(std::string_view text) {
  for (char c : text) ThenKey(static_cast<unsigned char>(c));
  return *this;
}
ScreenHarness& ScreenHarness::ThenVirtualKey(int key) {
  script_.push_back({Kind::kVirtualKey, key, 0});
  return *this;
}

// A button step that finds no button records an error and the script goes on.
void ScreenHarness::RunStep(const Step& step) {
  switch (step.kind) {
    case Kind::kMove:
      MoveMouse(step.a, step.b);
      break;
    case Kind::kMoveToButton:
      if (!MoveToButton(step.a)) errors_.push_back("no button " + std::to_string(step.a) + " to move to");
      break;
    case Kind::kClick:
      Click(step.a, step.b);
      break;
    case Kind::kRightClick:
      RightClick(step.a, step.b);
      break;
    case Kind::kCall:
      calls_[step.a]();
      break;
    case Kind::kClickButton:
      if (!ClickButton(step.a)) errors_.push_back("no button " + std::to_string(step.a) + " to click");
      break;
    case Kind::kKey:
      Key(step.a);
      break;
    case Kind::kVirtualKey:
      VirtualKey(step.a);
      break;
  }
}

// Mode requests are ignored; the frame size comes from each Present.
void ScreenHarness::SetMode(int, int, bool) {}

void ScreenHarness::Present(const uint8_t* pixels, int width, int height, const uint8_t* palette) {
  ++frames_;
  frame_.assign(pixels, pixels + static_cast<size_t>(width) * height);
  frameWidth_ = width;
  frameHeight_ = height;
  // A null palette keeps the previous frame's palette.
  if (palette) std::memcpy(framePalette_, palette, sizeof framePalette_);

  if (script_.empty()) {
    // After 5000 frames with an empty script, each further frame sets gaveUp_ and feeds a key.
    // That key is Escape (27), or the give-up keys in turn; "yn" gives y, n, y and so on.
    if (++idle_ > kIdleFrames) {
      gaveUp_ = true;
      Key(giveUpKeys_.empty() ? 27 : giveUpKeys_[giveUpNext_++ % giveUpKeys_.size()]);
    }
    return;
  }
  idle_ = 0;
  // While a key or click is still pending, the step waits. Frames 1 to 19 return here, and the
  // 20th goes ahead anyway.
  if ((gPendingKey != 0 || gClickPending) && ++stalled_ < kStallFrames) return;
  stalled_ = 0;
  // The step is copied because pop_front destroys the element the front reference names.
  const Step step = script_.front();
  script_.pop_front();
  RunStep(step);
}

// The pane index is found by scanning gPane, and the last match wins. A null or unknown pane gives
// -1.
void ScreenHarness::CaptureText(const VfxPane* pane, int x, int y, const uint8_t*, const char* text) {
  if (!gHarness || !text) return;
  int index = -1;
  for (int i = 0; i < 30; ++i)
    if (pane && gPane[i] == pane) index = i;
  gHarness->printed_.push_back({index, x, y, text});
}

// Each printed entry is searched on its own, so text split across two draws is not found.
bool ScreenHarness::PrintedContains(std::string_view text) const {
  for (const PrintedText& p : printed_)
    if (p.text.find(text) != std::string::npos) return true;
  return false;
}

// This reads the live drawing pane, not the last presented frame.
int ScreenHarness::PixelAt(int x, int y) const { return VfxReadPixel(gDrawPane, x, y); }

// The last presented frame is saved with its palette. If nothing was presented, the drawing window
// is saved with the current palette.
std::filesystem::path ScreenHarness::SaveFrame(const std::string& fileName) const {
  const std::filesystem::path path = testenv::ArtefactsDir() / fileName;
  bool ok;
  if (!frame_.empty()) {
    ok = WriteIndexedPng(path.string(), frame_.data(), frameWidth_, frameHeight_, framePalette_);
  } else {
    int width = 0, height = 0;
    const uint8_t* pixels = VfxWindowPixels(gDrawWindow, &width, &height);
    ok = pixels && WriteIndexedPng(path.string(), pixels, width, height, VfxPalette());
  }
  return ok ? path : std::filesystem::path();
}

// Only 640 gives 480; any other width gets height 768. For example, 800 gives 800 x 768.
void UseScreenSize(int width) {
  gRequestedWidth = width;
  gRequestedHeight = width == 640 ? 480 : 768;
  LayoutScreenPanes(0);
  CreateScreenPanes();
}

}  // namespace screentest
