// Shared set-up of the animation, shot and armour panel tests: a throw-away
// game folder (the current folder) holding the generated effect and icon
// files, the memory pool and resource cache as start-up makes them, the game
// palette, and a headless screen on the virtual clock that keeps every frame
// presented while recording.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ui/animation.h"
#include "runtime/data_paths.h"
#include "runtime/memory_pool.h"
#include "ui/panes.h"
#include "world/preferences.h"
#include "runtime/resource_cache.h"
#include "runtime/resources.h"
#include "runtime/settings.h"
#include "app/shell.h"
#include "ui/sound.h"
#include "formats/lbm.h"
#include "formats/shape.h"
#include "platform/png_writer.h"
#include "platform/sal.h"
#include "platform/sound_backend.h"
#include "tests/support/pool_cache.h"
#include "tests/support/screen_harness.h"
#include "tests/support/test_env.h"
#include "ui/map_resources.h"

namespace animtest {

namespace fs = std::filesystem;

// What one presented frame showed, and the player's slots at that moment.
struct Presented {
  std::vector<uint8_t> pixels;  // 640 x 480
  int activeSlots = 0;
  AnimSlot slots[kAnimSlotCount];
};

class RecordingHarness : public screentest::ScreenHarness {
 public:
  void Present(const uint8_t* pixels, int width, int height, const uint8_t* palette) override {
    ScreenHarness::Present(pixels, width, height, palette);
    if (!recording_) return;
    Presented p;
    p.pixels.assign(pixels, pixels + static_cast<size_t>(width) * height);
    p.activeSlots = gAnimActiveCount;
    std::memcpy(p.slots, gAnim, sizeof gAnim);
    frames_.push_back(std::move(p));
  }
  void Record(bool on) { recording_ = on; }
  std::vector<Presented>& frames() { return frames_; }
  void Forget() { frames_.clear(); }

 private:
  bool recording_ = false;
  std::vector<Presented> frames_;
};

inline std::string ReadBytes(const fs::path& path) {
  std::string bytes;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
    std::fclose(f);
  }
  return bytes;
}

class GameFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path data = testenv::SampleDataDir() / "game data";
    if (!fs::exists(data / "graphics" / "anim0000.shp")) GTEST_SKIP() << "sample data not generated";
    previous_ = fs::current_path();
    fs::current_path(dir_.path());
    // Icon0000.shp holds the main tank of the first colour scheme (a fixed
    // row of the icon table).
    for (const char* name :
         {"anim0000.shp", "Icon0000.shp", "Icon0015.shp", "Icon0064.shp", "Icon0020.shp", "Icon0010.shp"})
      dir_.Write(std::string("game data/graphics/") + name, ReadBytes(data / "graphics" / name));
    const std::string palette = ReadBytes(data / "pictures" / "interface" / "palette.lbm");
    dir_.Write("game data/pictures/interface/palette.lbm", palette);

    std::memset(gIconCells, 0, sizeof gIconCells);
    std::memset(gTerrainCells, 0, sizeof gTerrainCells);
    ASSERT_NO_FATAL_FAILURE(testenv::StartPoolAndCache(8000000));
    LbmImage image;
    std::string error;
    ASSERT_TRUE(DecodeLbm(reinterpret_cast<const uint8_t*>(palette.data()), palette.size(), &image, &error))
        << error;
    std::memcpy(palette_, image.palette, sizeof palette_);
    for (int i = 0; i < 256; ++i) VfxSetPaletteEntry(i, &palette_[3 * i], 0);

    for (int16_t& p : gPref) p = 0;
    gPref[PREF_ANIMATION] = 1;
    gGraphDelay = 20;
    gShotSpeed = 30;
    gShotDelay = 5;
    gMissileSpeed = 7;
    gMgSpeed = 45;
    gMgShotDelay = 2;
    gShellExpDelayMulti = 3;
    gLiveDisplay = 1;
    SetZoomLevel(4);
    harness_.Record(true);
  }

  void TearDown() override {
    if (previous_.empty()) return;
    StopAllAnimations();
    gAnimActiveCount = 0;
    ReleaseSoundChannels();
    gComStarted = 0;
    testenv::StopPoolAndCache();
    fs::current_path(previous_);
  }

  // Sounds 2, 4, 9 and 23 as little files named after their numbers.
  void WriteSounds() {
    std::string list = "[soundeffects]\n";
    for (int n : {2, 4, 9, 23}) {
      char line[64];
      std::snprintf(line, sizeof line, "sound%03d=s%d.wav\n", n, n);
      list += line;
      dir_.Write("game data/sounds/s" + std::to_string(n) + ".wav", Wave());
    }
    dir_.Write("game data/sounds/SOUNDS.INI", list);
    SoundBackendSelect(SoundBackendKind::kSilent);
    for (int c = 0; c < kSoundChannelCount; ++c) SoundPlayerClose(c);
    gComStarted = 1;
    gPref[PREF_SOUND] = 1;
    gPref[PREF_SOUND_VOL] = 4;
    InitSoundChannels();
  }

  // The sound files opened since the channels were set up, oldest first.
  std::vector<std::string> SoundsPlayed() const {
    std::vector<std::string> names;
    for (int c = 0; c < kSoundChannelCount; ++c) {
      const std::string path = SoundPlayerPath(c);
      if (!path.empty()) names.push_back(fs::path(path).filename().string());
    }
    return names;
  }

  // Saves a recorded frame below the artefacts folder.
  void SaveFrame(const Presented& frame, const std::string& name) {
    const fs::path path = testenv::ArtefactsDir() / name;
    EXPECT_TRUE(WriteIndexedPng(path.string(), frame.pixels.data(), 640, 480, palette_)) << path;
  }

  // Pixels of a window that differ between two frames, and the centre of
  // their bounding box.
  static int Changed(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int* cx = nullptr,
                     int* cy = nullptr) {
    int n = 0, x0 = 9999, y0 = 9999, x1 = -1, y1 = -1;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
      if (a[i] == b[i]) continue;
      ++n;
      const int x = static_cast<int>(i % 640), y = static_cast<int>(i / 640);
      x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
    if (cx) *cx = (x0 + x1) / 2;
    if (cy) *cy = (y0 + y1) / 2;
    return n;
  }

  static std::vector<uint8_t> Window() {
    int w = 0, h = 0;
    const uint8_t* p = VfxWindowPixels(gDrawWindow, &w, &h);
    return std::vector<uint8_t>(p, p + static_cast<size_t>(w) * h);
  }

  testenv::TempDir dir_;
  RecordingHarness harness_;
  uint8_t palette_[768] = {};

 private:
  static std::string Wave() {
    auto le32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    const std::string fmt = le32(16) + std::string("\x01\x00\x01\x00", 4) + le32(1000) + le32(1000) +
                            std::string("\x01\x00\x08\x00", 4);
    const std::string data(50, char(0x80));
    return "RIFF" + le32(uint32_t(4 + 8 + 16 + 8 + data.size())) + "WAVE" + "fmt " + fmt + "data" +
           le32(uint32_t(data.size())) + data;
  }

  fs::path previous_;
};

}  // namespace animtest
