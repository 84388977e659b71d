// The silent back end: plays nothing, but each sound ends after its length
// on the system layer's clock (a timer of the notification window), so the
// channel bookkeeping runs as with real audio.
#include <algorithm>

#include "platform/sal.h"
#include "platform/sound_backend.h"
#include "platform/sound_players.h"

namespace {

// Far above the game's own timer ids.
constexpr uintptr_t kTimerBase = 0x5E00;

class SilentPlayers final : public SoundPlayers {
 public:
  bool Load(int channel, const char* path) override {
    int ms = SoundWaveLengthMs(path);
    if (ms < 0) return false;
    lengthMs_[channel] = ms;
    return true;
  }
  void SetVolume(int, int) override {}  // nothing to hear
  bool Play(int channel, int window) override {
    Halt(channel);
    uint32_t ms = uint32_t(std::max(lengthMs_[channel], 1));
    if (!SalSetTimer(window, kTimerBase + channel, ms, &SilentPlayers::TimerEnded)) return false;
    window_[channel] = window;
    running_[channel] = true;
    return true;
  }
  void Halt(int channel) override {
    if (!running_[channel]) return;
    SalKillTimer(window_[channel], kTimerBase + channel);
    running_[channel] = false;
  }
  void Unload(int channel) override { Halt(channel); }

 private:
  static void TimerEnded(int window, uint32_t, uintptr_t id, uint32_t);

  int lengthMs_[kSoundPlayerCount] = {};
  int window_[kSoundPlayerCount] = {};
  bool running_[kSoundPlayerCount] = {};
};

SilentPlayers gSilent;

void SilentPlayers::TimerEnded(int window, uint32_t, uintptr_t id, uint32_t) {
  if (id < kTimerBase || id >= kTimerBase + kSoundPlayerCount) return;
  int channel = int(id - kTimerBase);
  // Timers repeat; a sound ends once.
  SalKillTimer(window, id);
  gSilent.running_[channel] = false;
  SoundPlayerFinished(channel);
}

}  // namespace

SoundPlayers* SilentSoundPlayers() { return &gSilent; }
