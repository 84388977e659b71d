// The game's sounds: 21 channels shared by effects and music. Effects are
// numbered 0 to 255 and music tracks 0 to 9; "game data\\sounds\\SOUNDS.INI"
// maps numbers to files in the sounds folder. The end of each sound comes
// back as window message 1034 + channel, which the window procedure hands to
// SoundChannelEvent.
#pragma once
#include <cstdint>

constexpr int kSoundChannelCount = 21;
constexpr uint32_t kSoundChannelMessage = 1034;  // + channel

enum SoundChannelState : uint8_t {
  kChannelReleasing = 0,
  kChannelPlaying = 2,
  kChannelFree = 3,
};

struct SoundChannel {
  int handle;  // back-end player, 0 none
  uint8_t state;
};

extern SoundChannel gSoundChannel[kSoundChannelCount];
extern int gMusicChannel;  // -1 none
extern int gMusicTrack;    // last track started
extern uint8_t gMusicOn;   // music wanted by the title menu and the game flow

void InitSoundChannels();
void ReleaseSoundChannels();
void ClearSoundChannels();  // same as InitSoundChannels, for start-up
int FindFreeSoundChannel();
void PlayChannelSound(const char* name, bool isMusic);
void SoundChannelEvent(int channel);
void ReleaseSoundChannel(int channel);
void UpdateMusicVolume();

bool PlaySoundEffect(int16_t n);
bool SoundEffectExists(int16_t n);
void PlayClickSound();
bool PlayMusicTrack(int16_t n);
void NextMusicTrack();
void UpdateMusic();
void StopMusic();

// The unit's movement sound (the carrier's, when the unit is carried).
void PlayUnitMoveSound(int unit);
