// The headless back end: no display. Input comes from a timed script,
// each presented frame may be written as a PNG, message boxes go to
// standard error, and the screen is a fixed size.
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/png_writer.h"
#include "platform/sal_backend.h"
#include "platform/sal_script.h"

namespace {

// Keys a test holds down; the script itself only types.
bool gHeadlessHeld[256] = {};

// Height of a window's title bar, kept off the usable screen height.
constexpr int kTitleBarHeight = 23;

// Frames are compressed to PNG on worker threads: a headless battle
// presents thousands of them, and compressing them one after the other
// took several times as long as the battle itself. Only the files are
// written there; the game itself stays on its one thread, and the frame
// numbers are given in the order the frames were presented.
class HeadlessDisplay : public DisplayBackend {
 public:
  ~HeadlessDisplay() override { Finish(); }

  void SetFramesDir(const std::string& framesDir) { framesDir_ = framesDir; }

  void SetMode(int, int, bool) override {}

  void Present(const uint8_t* pixels, int width, int height, const uint8_t* palette) override {
    if (framesDir_.empty() || !pixels || width <= 0 || height <= 0) return;
    // Screen loops present on every pass: a frame that shows nothing new is
    // not written again, or an idle menu would fill the disk.
    const size_t size = static_cast<size_t>(width) * height;
    uint8_t colours[768];
    for (int i = 0; i < 768; ++i) colours[i] = palette ? palette[i] : static_cast<uint8_t>(i / 3);
    if (width == lastWidth_ && height == lastHeight_ && std::memcmp(colours, lastPalette_, 768) == 0 &&
        std::memcmp(pixels, lastPixels_.data(), size) == 0)
      return;
    lastWidth_ = width;
    lastHeight_ = height;
    lastPixels_.assign(pixels, pixels + size);
    std::memcpy(lastPalette_, colours, 768);
    char name[32];
    std::snprintf(name, sizeof name, "frame%05d.png", frame_++);
    Frame frame;
    frame.path = (std::filesystem::path(framesDir_) / name).string();
    frame.pixels = lastPixels_;
    frame.width = width;
    frame.height = height;
    frame.hasPalette = palette != nullptr;
    if (palette) std::memcpy(frame.palette, palette, 768);
    Queue(std::move(frame));
  }

  // Every frame presented so far is on disk when this returns.
  void Finish() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : workers_) t.join();
    workers_.clear();
    stopping_ = false;
  }

 private:
  struct Frame {
    std::string path;
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;
    bool hasPalette = false;
    uint8_t palette[768] = {};
  };
  // Frames waiting for a worker, at most; the game waits beyond that, so a
  // slow disk cannot fill the memory.
  static constexpr size_t kMaxQueued = 16;

  void Queue(Frame frame) {
    if (workers_.empty()) {
      const unsigned cores = std::thread::hardware_concurrency();
      const unsigned count = cores > 2 ? std::min(cores - 1, 4u) : 1u;
      for (unsigned i = 0; i < count; ++i) workers_.emplace_back([this] { Work(); });
    }
    std::unique_lock<std::mutex> lock(mutex_);
    room_.wait(lock, [this] { return queue_.size() < kMaxQueued; });
    queue_.push_back(std::move(frame));
    wake_.notify_one();
  }

  void Work() {
    for (;;) {
      Frame frame;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;
        frame = std::move(queue_.front());
        queue_.pop_front();
      }
      room_.notify_one();
      if (!WriteIndexedPng(frame.path, frame.pixels.data(), frame.width, frame.height,
                           frame.hasPalette ? frame.palette : nullptr) &&
          !warned_.exchange(true))
        std::fprintf(stderr, "Cannot write the frame %s.\n", frame.path.c_str());
    }
  }

  std::string framesDir_;
  int frame_ = 0;
  int lastWidth_ = 0, lastHeight_ = 0;
  std::vector<uint8_t> lastPixels_;
  uint8_t lastPalette_[768] = {};

  std::mutex mutex_;
  std::condition_variable wake_, room_;
  std::deque<Frame> queue_;
  std::vector<std::thread> workers_;
  bool stopping_ = false;
  std::atomic<bool> warned_{false};
};

class HeadlessBackend : public SalBackend {
 public:

  bool IsHeadless() const override { return true; }
  // The script types keys; only a test holds one down.
  bool KeyHeld(int virtualKey) override {
    return virtualKey >= 0 && virtualKey < 256 && gHeadlessHeld[virtualKey];
  }

  bool Start() override {
    // The configuration as it stands at start-up, whenever the back end was made.
    config_ = SalCurrentConfig();
    display_.SetFramesDir(config_.framesDir);
    if (!config_.framesDir.empty()) {
      std::error_code ec;
      std::filesystem::create_directories(config_.framesDir, ec);
      if (ec) {
        std::fprintf(stderr, "Cannot make the frames folder %s: %s.\n", config_.framesDir.c_str(),
                     ec.message().c_str());
        return false;
      }
    }
    if (!config_.inputScript.empty()) {
      std::string error;
      if (!LoadSalScript(config_.inputScript, &script_, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
      }
    }
    return true;
  }

  bool CreateMainWindow(const SalWindowClass&) override { return true; }

  void PollInput() override {
    const uint32_t now = SalTickCount();
    while (next_ < script_.size() && script_[next_].time <= now) PlaySalScriptEvent(script_[next_++]);
  }

  int MessageBox(const char* caption, const char* text, unsigned flags) override {
    std::fprintf(stderr, "%s: %s\n", caption ? caption : "", text ? text : "");
    return SalUnattendedAnswer(flags);
  }

  void ScreenSize(int* width, int* height) override { SalHeadlessScreenSize(width, height); }

  void FullScreenArea(int* width, int* height) override {
    SalHeadlessScreenSize(width, height);
    *height -= kTitleBarHeight;
  }

  void* MakeCursor(const IconImage*) override { return nullptr; }
  void FreeCursor(void*) override {}
  void ShowCursor(bool, void*) override {}
  DisplayBackend* Display() override { return &display_; }
  void Shutdown() override { display_.Finish(); }

  bool PlaysScript() const override { return !config_.inputScript.empty(); }
  bool NextScriptedEvent(uint32_t* time) const override {
    if (next_ >= script_.size()) return false;
    *time = script_[next_].time;
    return true;
  }

 private:
  SalConfig config_;
  HeadlessDisplay display_;
  std::vector<SalScriptEvent> script_;
  size_t next_ = 0;
};

}  // namespace

std::unique_ptr<SalBackend> MakeHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

void SalSetHeadlessKeyHeld(int virtualKey, bool held) {
  if (virtualKey >= 0 && virtualKey < 256) gHeadlessHeld[virtualKey] = held;
}
