// Shared set-up of the sound tests: a throw-away game folder that is also
// the current folder, a headless system layer on the virtual clock with a
// main window whose procedure forwards channel messages, and the silent
// sound players.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "world/preferences.h"
#include "runtime/settings.h"
#include "app/shell.h"
#include "ui/sound.h"
#include "platform/sal.h"
#include "platform/sound_backend.h"
#include "tests/support/test_env.h"

namespace soundtest {

// A mono 8-bit WAVE file at 1000 bytes a second, so it lasts `ms`.
inline std::string Wave(int ms) {
  auto le32 = [](uint32_t v) {
    return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
  };
  std::string fmt = le32(16) + std::string("\x01\x00\x01\x00", 4) + le32(1000) + le32(1000) +
                    std::string("\x01\x00\x08\x00", 4);
  std::string data(size_t(ms), char(0x80));
  return "RIFF" + le32(uint32_t(4 + 8 + 16 + 8 + data.size())) + "WAVE" + "fmt " + fmt + "data" +
         le32(uint32_t(data.size())) + data;
}

inline intptr_t ForwardChannelMessages(int window, uint32_t message, uintptr_t wParam,
                                       intptr_t lParam) {
  if (message >= kSoundChannelMessage && message < kSoundChannelMessage + kSoundChannelCount)
    SoundChannelEvent(int(message - kSoundChannelMessage));
  return SalDefaultWindowProc(window, message, wParam, lParam);
}

class GameFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
    std::snprintf(gGameFolder, sizeof gGameFolder, "%s", dir_.path().c_str());

    StartLayer("");
    SoundBackendSelect(SoundBackendKind::kSilent);
    gComStarted = 1;
    gPref[PREF_MUSIC] = 1;
    gPref[PREF_SOUND] = 1;
    gPref[PREF_SOUND_VOL] = 4;
    gMusicBaseVolume = -600;
    gInterfaceClick = 1;
    gMusicOn = 1;
    gMusicChannel = -1;
    gMusicTrack = 1;
    InitSoundChannels();
  }
  void TearDown() override {
    ReleaseSoundChannels();
    gMusicChannel = -1;
    SalShutdown();
    SalResetForTests();
    gMainWindow = 0;
    std::filesystem::current_path(previous_);
  }

  // Starts the headless layer afresh, playing the input script when one
  // is given.
  void StartLayer(const std::string& script) {
    SalShutdown();
    SalResetForTests();
    SalConfig config;
    config.headless = true;
    config.virtualClock = true;
    if (!script.empty()) config.inputScript = dir_.Write("input.txt", script).string();
    SalConfigure(config);
    ASSERT_NE(SalStartup(nullptr, "test", 0, nullptr), 0);
    SalWindowClass windowClass{};
    windowClass.className = windowClass.title = "test";
    windowClass.proc = ForwardChannelMessages;
    gMainWindow = SalCreateMainWindow(&windowClass);
    ASSERT_NE(gMainWindow, 0);
    SalSetWindowProc(ForwardChannelMessages);
  }
  void WriteList(const std::string& text) { dir_.Write("game data/sounds/SOUNDS.INI", text); }
  void WriteSound(const std::string& name, int ms) { dir_.Write("game data/sounds/" + name, Wave(ms)); }
  // Lets the virtual clock run and hands out what came due: a sound's end
  // is posted by one pass of the pump and delivered by the next.
  void Run(uint32_t ms) {
    SalSleep(ms);
    SalServeMessages();
    SalServeMessages();
  }
  int PlayingCount() const {
    int n = 0;
    for (const SoundChannel& c : gSoundChannel) n += c.state == kChannelPlaying;
    return n;
  }

  testenv::TempDir dir_;

 private:
  std::filesystem::path previous_;
};

}  // namespace soundtest
