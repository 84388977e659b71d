// The SDL2_mixer back end: one mixer channel per sound channel. The mixer
// reports a finished channel from its audio thread; SoundPlayerFinished only
// queues the event and posts the channel's message.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

#include "platform/sound_backend.h"
#include "platform/sound_players.h"

namespace {

void ChannelDone(int channel) { SoundPlayerFinished(channel); }

class SdlPlayers final : public SoundPlayers {
 public:
  // The audio subsystem is released again if the mixer cannot open, so a failed Open leaves SDL
  // audio as it was.
  bool Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    Mix_AllocateChannels(kSoundPlayerCount);
    Mix_ChannelFinished(ChannelDone);
    return true;
  }
  bool Load(int channel, const char* path) override {
    Unload(channel);
    chunk_[channel] = Mix_LoadWAV(path);
    return chunk_[channel] != nullptr;
  }
  void SetVolume(int channel, int hundredthsDb) override {
    // Converts hundredths of a decibel to a linear gain: -600 gives 10^-0.3, about 0.5, so about
    // half of MIX_MAX_VOLUME. Gains above 1 are clamped to the maximum.
    double gain = std::pow(10.0, hundredthsDb / 2000.0);
    int volume = int(std::lround(gain * MIX_MAX_VOLUME));
    Mix_Volume(channel, volume < 0 ? 0 : volume > MIX_MAX_VOLUME ? MIX_MAX_VOLUME : volume);
  }
  bool Play(int channel, int) override {
    // The explicit channel is requested, so success means the mixer returns that same channel.
    return chunk_[channel] && Mix_PlayChannel(channel, chunk_[channel], 0) == channel;
  }
  void Halt(int channel) override { Mix_HaltChannel(channel); }
  // Halts before freeing so the mixer stops playing the chunk first; the halt also reports the
  // channel finished.
  void Unload(int channel) override {
    if (!chunk_[channel]) return;
    Mix_HaltChannel(channel);
    Mix_FreeChunk(chunk_[channel]);
    chunk_[channel] = nullptr;
  }

 private:
  Mix_Chunk* chunk_[kSoundPlayerCount] = {};
};

}  // namespace

// Opened once on the first call; a failed open is remembered, and every later call returns null.
SoundPlayers* SdlSoundPlayers() {
  static SdlPlayers players;
  static bool opened = players.Open();
  return opened ? &players : nullptr;
}
