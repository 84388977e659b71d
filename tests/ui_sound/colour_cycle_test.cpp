/*
 * Tests the palette colour cycles. Each cycle rotates the display colours of one index range by
 * one step per tick. SetUp runs in a temporary folder and loads a game palette where every entry
 * is distinct, so Shown can map a display entry back to the base index it currently shows. The
 * tests depend on EnableColourCycling being called before ColourCycleTick has any effect. They
 * also check that DisableColourCycling restores the base palette and that LoadColourCycles fills
 * gColourCycles from "game data/cycle.dat". TearDown puts back the default cycles, the display
 * backend, the graphics state and the working directory, because all of them are process-wide.
 */
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "ui/colour_cycle.h"
#include "runtime/resources.h"
#include "platform/display.h"
#include "platform/vfx.h"
#include "tests/support/test_env.h"

namespace {

// Nine cycles, each {first, last, length, phase}. In every one, length equals last - first + 1;
// for example, 240..243 has length 4.
const ColourCycle kDefaults[kColourCycleCount] = {
    {240, 243, 4, 0}, {244, 249, 6, 0}, {250, 255, 6, 0}, {112, 116, 5, 0}, {224, 228, 5, 0},
    {117, 119, 3, 0}, {229, 231, 3, 0}, {120, 127, 8, 0}, {232, 239, 8, 0},
};

bool SameCycle(const ColourCycle& a, const ColourCycle& b) {
  return a.first == b.first && a.last == b.last && a.length == b.length && a.phase == b.phase;
}

// Keeps every frame the display is given, as RGB.
class FrameRecorder : public DisplayBackend {
 public:
  void SetMode(int, int, bool) override {}
  // Converts each indexed pixel to RGB through the palette it was handed, so a recorded frame
  // shows exactly what a palette change did to the screen.
  void Present(const uint8_t* pixels, int width, int height, const uint8_t* palette) override {
    std::vector<uint8_t> rgb(size_t(width) * height * 3);
    for (int i = 0; i < width * height; ++i) std::memcpy(&rgb[3 * i], palette + 3 * pixels[i], 3);
    frames.push_back(std::move(rgb));
  }
  std::vector<std::vector<uint8_t>> frames;
};

class ColourCycling : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    // LoadColourCycles reads a relative path, so the working directory must point at the temp
    // folder before any test runs.
    std::filesystem::current_path(dir_.path());
    std::memcpy(gColourCycles, kDefaults, sizeof kDefaults);
    // A game palette whose every entry differs from every other.
    for (int i = 0; i < 256; ++i) {
      gPalette[3 * i] = uint8_t(i);
      gPalette[3 * i + 1] = uint8_t(255 - i);
      gPalette[3 * i + 2] = uint8_t(i * 7);
    }
    // Copies the base palette into the display palette, so before any tick every entry e shows
    // colour e.
    for (int i = 0; i < 256; ++i) VfxSetPaletteEntry(i, gPalette + 3 * i, 0);
    gColourCycling = 0;
  }
  void TearDown() override {
    gColourCycling = 0;
    std::memcpy(gColourCycles, kDefaults, sizeof kDefaults);
    SetDisplayBackend(nullptr);
    VfxResetAll();
    std::filesystem::current_path(previous_);
  }
  // Index of the base colour that display entry e shows.
  static int Shown(int e) {
    const uint8_t* p = VfxPalette() + 3 * e;
    for (int i = 0; i < 256; ++i)
      if (std::memcmp(p, gPalette + 3 * i, 3) == 0) return i;
    return -1;
  }
  // Enabling before each tick is needed because a tick does nothing while cycling is off. Enabling
  // again when cycling is already on only returns true.
  void Tick() {
    EnableColourCycling();
    ColourCycleTick();
  }

  testenv::TempDir dir_;

 private:
  std::filesystem::path previous_;
};

TEST_F(ColourCycling, DefaultCyclesRotateOneStepATick) {
  // The first tick draws phase 0 (the identity) and then advances every phase to 1.
  Tick();
  for (int e = 0; e < 256; ++e) ASSERT_EQ(Shown(e), e) << e;
  for (const ColourCycle& c : gColourCycles) EXPECT_EQ(c.phase, 1);

  // Entry first+k shows first+((k - phase) mod length). With phase 1 on 240..243, entry 241 (k=1)
  // shows 240, and entry 240 (k=0) shows 243.
  ColourCycleTick();
  EXPECT_EQ(Shown(241), 240);
  EXPECT_EQ(Shown(240), 243);
  EXPECT_EQ(Shown(255), 254);
  EXPECT_EQ(Shown(250), 255);
  EXPECT_EQ(Shown(239), 239 - 1);
  EXPECT_EQ(Shown(100), 100);  // outside every cycle
}

TEST_F(ColourCycling, ACycleWrapsItsEntriesAndItsPhase) {
  // Same formula with phase 2 and length 3: entry 12 (k=2) shows 10, entry 10 shows 11, and entry
  // 11 shows 12. Afterwards the phase wraps from 2 to 0.
  for (ColourCycle& c : gColourCycles) c = {10, 12, 3, 2};
  Tick();
  EXPECT_EQ(Shown(12), 10);
  EXPECT_EQ(Shown(10), 11);
  EXPECT_EQ(Shown(11), 12);
  EXPECT_EQ(gColourCycles[0].phase, 0);
}

TEST_F(ColourCycling, NothingTurnsWhileCyclingIsOffAndDisablingRestoresThePalette) {
  ColourCycleTick();
  EXPECT_EQ(gColourCycles[0].phase, 0);

  // Both calls return the previous state: false the first time, because cycling was off, then
  // true.
  EXPECT_FALSE(EnableColourCycling());
  EXPECT_TRUE(EnableColourCycling());
  ColourCycleTick();
  ColourCycleTick();
  ASSERT_EQ(Shown(241), 240);

  // Returns true because cycling was on. Disabling restores the identity palette, and a later tick
  // leaves it alone.
  EXPECT_TRUE(DisableColourCycling());
  for (int e = 0; e < 256; ++e) ASSERT_EQ(Shown(e), e) << e;
  EXPECT_FALSE(DisableColourCycling());
  ColourCycleTick();
  EXPECT_EQ(Shown(241), 241);
}

TEST_F(ColourCycling, CyclesFromAFileThatLeavesThePaletteStayInsideIt) {
  // The first two cycles reach past the 0..255 palette, and the third's phase starts beyond its
  // length. Four ticks must neither write outside the palette nor leave a phase at or above its
  // length.
  gColourCycles[0] = {250, 300, 51, 0};
  gColourCycles[1] = {-5, 2, 8, 0};
  gColourCycles[2] = {20, 22, 3, 9};  // phase beyond the length
  for (int t = 0; t < 4; ++t) Tick();
  EXPECT_EQ(gColourCycles[2].phase, 0);
  EXPECT_LT(gColourCycles[0].phase, 51);
}

TEST_F(ColourCycling, TwoFramesATickApartDifferOnlyInTheCycledColours) {
  FrameRecorder recorder;
  SetDisplayBackend(&recorder);
  VfxSetDisplayMode(64, 4, 8, 1, 0);
  int screen = VfxCreateWindow(64, 4);
  ASSERT_NE(screen, 0);
  VfxSetScreenWindow(screen);
  int width, height;
  uint8_t* pixels = VfxWindowPixels(screen, &width, &height);
  // The 64 by 4 window holds exactly one pixel of each index 0..255, so every palette entry
  // appears on screen once.
  for (int i = 0; i < width * height; ++i) pixels[i] = uint8_t(i);

  EnableColourCycling();
  ColourCycleTick();  // phase 0: every entry its own colour
  ASSERT_FALSE(recorder.frames.empty());
  std::vector<uint8_t> before = recorder.frames.back();
  ColourCycleTick();
  std::vector<uint8_t> after = recorder.frames.back();
  ASSERT_EQ(before.size(), after.size());

  auto cycled = [](int index) {
    for (const ColourCycle& c : gColourCycles)
      if (index >= c.first && index <= c.last) return true;
    return false;
  };
  int changed = 0;
  for (int i = 0; i < width * height; ++i) {
    bool differs = std::memcmp(&before[3 * i], &after[3 * i], 3) != 0;
    // A pixel's RGB changes between the two frames exactly when its index lies inside some cycle's
    // range.
    EXPECT_EQ(differs, cycled(pixels[i])) << "pixel " << i << " colour " << int(pixels[i]);
    changed += differs;
  }
  EXPECT_GT(changed, 0);
}

TEST_F(ColourCycling, CycleFileIsReadLineByLine) {
  struct Case {
    const char* name;
    const char* text;  // null: no file
    ColourCycle expect[kColourCycleCount];
  };
  const Case cases[] = {
      {"missing", nullptr,
       {kDefaults[0], kDefaults[1], kDefaults[2], kDefaults[3], kDefaults[4], kDefaults[5],
        kDefaults[6], kDefaults[7], kDefaults[8]}},
      {"empty", "",
       {kDefaults[0], kDefaults[1], kDefaults[2], kDefaults[3], kDefaults[4], kDefaults[5],
        kDefaults[6], kDefaults[7], kDefaults[8]}},
      {"five lines repeat the fifth", "1 2 2 0\n3 4 2 1\n5 6 2 0\n7 8 2 1\n9 11 3 2\n",
       {{1, 2, 2, 0}, {3, 4, 2, 1}, {5, 6, 2, 0}, {7, 8, 2, 1}, {9, 11, 3, 2}, {9, 11, 3, 2},
        {9, 11, 3, 2}, {9, 11, 3, 2}, {9, 11, 3, 2}}},
      {"a line that reads nothing stops the reading", "1 2 2 0\nwater\n3 4 2 0\n",
       {{1, 2, 2, 0}, kDefaults[1], kDefaults[2], kDefaults[3], kDefaults[4], kDefaults[5],
        kDefaults[6], kDefaults[7], kDefaults[8]}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts from the defaults and with no file left over from the previous case.
    std::memcpy(gColourCycles, kDefaults, sizeof kDefaults);
    std::filesystem::remove(dir_.path() / "game data" / "cycle.dat");
    if (c.text) dir_.Write("game data/cycle.dat", c.text);
    LoadColourCycles();
    for (int i = 0; i < kColourCycleCount; ++i)
      EXPECT_TRUE(SameCycle(gColourCycles[i], c.expect[i])) << "cycle " << i;
  }
}

}  // namespace
