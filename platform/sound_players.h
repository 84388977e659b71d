// The two back ends behind platform/sound_backend.h. They call
// SoundPlayerFinished (from any thread) when a sound plays to its end.
#pragma once
#include <cstdint>

class SoundPlayers {
 public:
  virtual ~SoundPlayers() = default;
  virtual bool Load(int channel, const char* path) = 0;
  virtual void SetVolume(int channel, int hundredthsDb) = 0;
  virtual bool Play(int channel, int window) = 0;
  virtual void Halt(int channel) = 0;
  virtual void Unload(int channel) = 0;
};

// Null when no audio device can be opened.
SoundPlayers* SdlSoundPlayers();
SoundPlayers* SilentSoundPlayers();
void SoundPlayerFinished(int channel);
