// Sound players behind the game's 21 sound channels: each channel renders
// one file, starts, stops, takes a volume in hundredths of a decibel and
// reports the end of its sound as an event. When an event is queued the
// channel's notification message is posted to its window, so the game sees
// it inside SalServeMessages on its own thread.
//
// Two back ends: SDL2_mixer, and a silent one (headless, tests, or no audio
// device) that keeps the same bookkeeping and ends each sound after its
// length on the system layer's clock.
#pragma once
#include <cstdint>
#include <string>

constexpr int kSoundPlayerCount = 21;
constexpr int32_t kSoundEventComplete = 1;
constexpr int32_t kSoundEventAborted = static_cast<int32_t>(0x80004004u);

// Loads (renders) the file for the channel, replacing what it had; false
// when the file cannot be played.
bool SoundPlayerOpen(int channel, const char* path);
// message 0 clears the notification.
void SoundPlayerNotify(int channel, int window, uint32_t message);
void SoundPlayerSetVolume(int channel, int hundredthsDb);
bool SoundPlayerRun(int channel);
// Stopping reports no event.
void SoundPlayerStop(int channel);
void SoundPlayerClose(int channel);
// Takes the oldest queued event; false when there is none.
bool SoundPlayerGetEvent(int channel, int32_t* code);

enum class SoundBackendKind { kAutomatic, kSilent, kMixer };
// Automatic picks SDL2_mixer unless the system layer is headless or no
// audio device opens; kMixer insists on SDL2_mixer (tests of the audio
// thread), and nothing loads without a device. Takes effect for files
// opened afterwards.
void SoundBackendSelect(SoundBackendKind kind);
bool SoundBackendIsSilent();
// The last volume given to the channel and the file it last opened, empty
// when none (tests).
int SoundPlayerVolume(int channel);
std::string SoundPlayerPath(int channel);
// Length in milliseconds of a RIFF WAVE file, -1 when it is not one.
int SoundWaveLengthMs(const char* path);
