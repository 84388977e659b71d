// The game's own start-up for a benchmark that measures what a player
// waits for: a copy of the sample data's "game data" folder (start-up
// writes the preferences, and a tile build writes its file), the headless
// window at 1024 x 768, the game's resources and a generated 160 x 200 map.
#pragma once

#include <chrono>
#include <cstdio>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/sample_data.h"
#include "mapgen/generator.h"
#include "mapgen/locations.h"
#include "platform/display.h"
#include "platform/sal.h"
#include "platform/vfx.h"
#include "runtime/memory_pool.h"
#include "runtime/resources.h"
#include "runtime/shell_state.h"
#include "ui/panes.h"
#include "world/map_data.h"
#include "world/random.h"
#include "world/scenario.h"

namespace benchgame {

namespace fs = std::filesystem;

// The build folder (holds the built programs and the sample data; the
// benchmarks read the tests' copy, never the game folder a person plays in).
inline fs::path BuildDir() { return SampleDataBesideBuild().parent_path(); }

// A throw-away game folder holding a copy of the sample "game data", made
// the current folder while it lives.
class GameFolder {
 public:
  GameFolder(const std::string& name) : folder_(name) {
    const fs::path data = SampleDataBesideBuild() / "game data";
    if (!fs::exists(data)) return;
    std::error_code ec;
    fs::copy(data, folder_.path() / "game data", fs::copy_options::recursive, ec);
    if (ec) return;
    folder_.Enter();
    ready_ = true;
  }
  bool ready() const { return ready_; }
  const fs::path& path() const { return folder_.path(); }

 private:
  ScratchFolder folder_;
  bool ready_ = false;
};

// The headless window at 1024 x 768 on the real clock (waits take their
// time, as the player sees them), its panes made as the game's video mode
// makes them.
inline void StartHeadlessScreen() {
  SalConfig config;
  config.headless = true;
  SalConfigure(config);
  SalStartup(nullptr, "bench", 0, nullptr);
  gFullScreenAreaWidth = 1920;
  gFullScreenAreaHeight = 1080;
  gRequestedWidth = 1024;
  gRequestedHeight = 768;
  SetVideoMode(0);
}

// The folder and the screen once for the whole program, then `rest`;
// false, every time, when the sample data is missing (it is built with the
// game).
inline bool SetUpOnce(const std::string& folderName, const std::function<void()>& rest) {
  static int state = 0;
  static std::unique_ptr<GameFolder> folder;
  if (state) return state > 0;
  state = -1;
  folder = std::make_unique<GameFolder>(folderName);
  if (!folder->ready()) return false;
  StartHeadlessScreen();
  rest();
  state = 1;
  return true;
}

// A generated 160 x 200 map of the battle location: a city shows the most
// kinds of tile on one map.
inline void GenerateFullMap(int16_t location = 131) {
  gMaxX = kMapColumns;
  gMaxY = kMapRows;
  gScenario.locationId = location;
  gScenario.season = 1;
  gScenario.groundType = 2;
  gScenario.month = 9;
  gScenario.year = 44;
  gPresetRiverWidth = 4;
  RandomSeed(7);
  RegenerateLocationMap(0);
}

// Every terrain tile of the zooms other than the natural one forgotten, in
// memory and on disk, as in a game started for the first time.
inline void ForgetZoomedTiles() {
  for (int zoom = 0; zoom < kZoomLevels; ++zoom) {
    if (zoom == 4) continue;
    for (int tile = 0; tile < kTerrainTiles; ++tile) gTerrainCells[zoom][tile] = PoolFree(gTerrainCells[zoom][tile]);
  }
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(fs::path("game data") / "graphics", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.size() == 11 && (name[0] == 'T' || name[0] == 't') && name[5] == 'z' && name[6] != '4')
      fs::remove(entry.path(), ec);
  }
}

// The display: the time of every presented frame and a digest of the map
// view's pixels in it, so that a measurement can end at the first frame
// that shows the map as it finally stands.
class FrameClock : public DisplayBackend {
 public:
  using Clock = std::chrono::steady_clock;
  struct Frame {
    Clock::time_point when;
    uint64_t mapDigest;
  };
  void SetMode(int, int, bool) override {}
  void Present(const uint8_t* pixels, int width, int, const uint8_t*) override {
    frames_.push_back(Frame{Clock::now(), Digest(pixels, width)});
  }
  void Clear() { frames_.clear(); }
  // Seconds from `start` to the first frame after it that shows the map
  // view as the last frame does; negative when no frame did.
  double SecondsToFinalMap(Clock::time_point start) const {
    if (frames_.empty()) return -1;
    const uint64_t final = frames_.back().mapDigest;
    for (const Frame& f : frames_)
      if (f.when >= start && f.mapDigest == final) return std::chrono::duration<double>(f.when - start).count();
    return -1;
  }
  // Seconds from `start` to the first frame shown at `mark` or after it;
  // negative when none was.
  double SecondsToFrameAfter(Clock::time_point start, Clock::time_point mark) const {
    for (const Frame& f : frames_)
      if (f.when >= mark) return std::chrono::duration<double>(f.when - start).count();
    return -1;
  }

 private:
  static uint64_t Digest(const uint8_t* pixels, int width) {
    const int16_t* r = gPaneRect[0];
    uint64_t h = 1469598103934665603ull;
    for (int y = r[1]; y < r[3]; ++y)
      for (int x = r[0]; x < r[2]; ++x) h = (h ^ pixels[static_cast<size_t>(y) * width + x]) * 1099511628211ull;
    return h;
  }
  std::vector<Frame> frames_;
};

// One line of a program's closing verdict: the time of a measurement that
// ran (0: filtered out, nothing printed) against its limit.
inline void Verdict(const char* what, double ms, double limit, bool* within) {
  if (ms <= 0) return;
  *within = *within && ms <= limit;
  std::printf("%s, 160x200 at 1024x768: %.1f ms (limit %.0f ms): %s\n", what, ms, limit,
              ms <= limit ? "within" : "OVER");
}

}  // namespace benchgame
