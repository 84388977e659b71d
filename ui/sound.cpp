/*
 * Plays numbered sound effects and music tracks through the fixed table of back-end channels.
 * PlaySoundEffect and PlayMusicTrack look a file name up in the sound list. PlayChannelSound then
 * opens that file on the first free channel, starts it and asks the player to post its events to
 * the main window. SoundChannelEvent drains those events, and completion or abort frees the
 * channel through ReleaseSoundChannel; a finished music channel then starts the next track.
 * gMusicChannel is the only link between music and a channel, and it is cleared whenever its
 * channel is released.
 */
#include "ui/sound.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "world/preferences.h"
#include "runtime/settings.h"
#include "runtime/shell_state.h"
#include "world/units.h"
#include "formats/ini_profile.h"
#include "formats/winpath.h"
#include "platform/sound_backend.h"

SoundChannel gSoundChannel[kSoundChannelCount];
int gMusicChannel = -1;
int gMusicTrack = 1;
uint8_t gMusicOn = 0;

namespace {

constexpr const char* kNoneFound = "NONEFOUND";
constexpr int kListValueSize = 260;

std::string SoundListPath() {
  return JoinWinPath(gGameFolder, "game data\\sounds\\SOUNDS.INI");
}

// Reads a value of the sound list; "NONEFOUND" when the key is missing.
std::string SoundListValue(const char* section, const char* key) {
  char value[kListValueSize];
  IniGetString(section, key, kNoneFound, value, kListValueSize, SoundListPath().c_str());
  return value;
}

// A name from the sound list must name a file inside the sounds folder: no
// absolute path, drive, or ".." step out of it.
bool NameStaysInSoundsFolder(const char* name) {
  // Null, empty, rooted names and any colon are refused outright. The loop then walks the parts
  // between separators: "sfx\\..\\x.wav" fails on its ".." part, and a name ending in a separator
  // fails because its last part is empty.
  if (!name || !*name || name[0] == '\\' || name[0] == '/' || std::strchr(name, ':')) return false;
  const char* part = name;
  while (true) {
    size_t length = std::strcspn(part, "\\/");
    if (length == 2 && part[0] == '.' && part[1] == '.') return false;
    if (part[length] == 0) return length > 0;
    part += length + 1;
  }
}

// Effects start from 0 and music from gMusicBaseVolume. Settings 0 to 3 take 450 off for each step
// below 4, so setting 1 gives base - 1350; any other value leaves the base unchanged.
int ChannelVolume(bool isMusic) {
  int volume = isMusic ? gMusicBaseVolume : 0;
  int v = gPref[PREF_SOUND_VOL];
  if (v >= 0 && v <= 3) volume -= 450 * (4 - v);
  return volume;
}

// gMusicChannel may be -1, so the range is checked before the table is read.
bool MusicChannelPlaying() {
  return gMusicChannel >= 0 && gMusicChannel < kSoundChannelCount &&
         gSoundChannel[gMusicChannel].state == kChannelPlaying;
}

}  // namespace

void InitSoundChannels() {
  for (SoundChannel& channel : gSoundChannel) {
    channel.handle = 0;
    channel.state = kChannelFree;
  }
}

void ClearSoundChannels() { InitSoundChannels(); }

void ReleaseSoundChannels() {
  for (int channel = 0; channel < kSoundChannelCount; ++channel) ReleaseSoundChannel(channel);
}

int FindFreeSoundChannel() {
  for (int channel = 0; channel < kSoundChannelCount; ++channel)
    if (gSoundChannel[channel].state == kChannelFree) return channel;
  return -1;
}

void PlayChannelSound(const char* name, bool isMusic) {
  if (!gComStarted) return;
  // The old music number is dropped before any check can fail, so a refused track never leaves a
  // stale channel counted as music.
  if (isMusic) gMusicChannel = -1;
  int channel = FindFreeSoundChannel();
  if (channel < 0) return;
  if (!NameStaysInSoundsFolder(name)) return;
  std::string path = ResolvePath(std::string("game data\\sounds\\") + name);
  if (!ResolvedFileExists(path)) return;
  // A file the player cannot render leaves the channel free; otherwise it
  // would wait for an end that never comes.
  if (!SoundPlayerOpen(channel, path.c_str())) return;
  if (isMusic) gMusicChannel = channel;
  // A handle of 1 only marks the channel as open; SoundChannelEvent and ReleaseSoundChannel act
  // only when it is nonzero.
  gSoundChannel[channel].handle = 1;
  gSoundChannel[channel].state = kChannelPlaying;
  // Each channel gets its own message number, channel 5 giving 1039, so the window procedure can
  // tell which channel ended.
  SoundPlayerNotify(channel, gMainWindow, kSoundChannelMessage + uint32_t(channel));
  SoundPlayerSetVolume(channel, ChannelVolume(isMusic));
  // A sound that opened but would not start is released at once, so its channel is not left marked
  // as playing.
  if (!SoundPlayerRun(channel)) ReleaseSoundChannel(channel);
}

void SoundChannelEvent(int channel) {
  // Late events for a channel that was already released (handle 0) are ignored.
  if (channel < 0 || channel >= kSoundChannelCount || !gSoundChannel[channel].handle) return;
  int32_t code;
  // Event codes other than complete and aborted are read and dropped until none are left.
  while (SoundPlayerGetEvent(channel, &code)) {
    if (code == kSoundEventComplete) {
      // This is read before the release, because ReleaseSoundChannel clears gMusicChannel.
      bool wasMusic = channel == gMusicChannel;
      ReleaseSoundChannel(channel);
      if (wasMusic) NextMusicTrack();
      return;
    }
    if (code == kSoundEventAborted) {
      ReleaseSoundChannel(channel);
      return;
    }
  }
}

void ReleaseSoundChannel(int channel) {
  if (channel < 0 || channel >= kSoundChannelCount) return;
  SoundChannel& sound = gSoundChannel[channel];
  if (sound.handle) {
    // While the player is stopped and closed the channel is neither playing nor free.
    sound.state = kChannelReleasing;
    SoundPlayerStop(channel);
    // Detaching the window stops further end messages for a channel that is being closed.
    SoundPlayerNotify(channel, 0, 0);
    SoundPlayerClose(channel);
    sound.handle = 0;
  }
  sound.state = kChannelFree;
  // The number must not outlive its sound: an effect may take the channel
  // next, and stopping the music would cut it off.
  if (channel == gMusicChannel) gMusicChannel = -1;
}

void UpdateMusicVolume() {
  if (MusicChannelPlaying()) SoundPlayerSetVolume(gMusicChannel, ChannelVolume(true));
}

bool PlaySoundEffect(int16_t n) {
  // Numbers from 256 up are refused. The key is zero-padded to three digits, so effect 7 reads
  // "sound007".
  if (gPref[PREF_SOUND] == 0 || n >= 256) return false;
  char key[16];
  std::snprintf(key, sizeof key, "sound%3.3d", n);
  std::string name = SoundListValue("soundeffects", key);
  // True only means the list names a file: a busy channel table or a missing file still returns
  // true with no sound.
  if (name == kNoneFound) return false;
  PlayChannelSound(name.c_str(), false);
  return true;
}

bool SoundEffectExists(int16_t n) {
  char key[16];
  std::snprintf(key, sizeof key, "sound%3.3d", n);
  return SoundListValue("soundeffects", key) != kNoneFound;
}

void PlayClickSound() {
  // Only a sound setting of exactly 1 plays the click, which is effect 255.
  if (gPref[PREF_SOUND] == 1 && gInterfaceClick != 0) PlaySoundEffect(255);
}

bool PlayMusicTrack(int16_t n) {
  if (gPref[PREF_MUSIC] == 0 || n >= 10) return false;
  char key[16];
  // Track 3 reads key "track03". An empty name is refused here, as a missing key is.
  std::snprintf(key, sizeof key, "track%2.2d", n);
  std::string name = SoundListValue("soundtracks", key);
  if (name == kNoneFound || name.empty()) return false;
  PlayChannelSound(name.c_str(), true);
  return true;
}

void NextMusicTrack() {
  if (gPref[PREF_MUSIC] == 0) {
    ReleaseSoundChannel(gMusicChannel);
    return;
  }
  // Tracks wrap within 1 to 9, so 9 is followed by 1 and UpdateMusic's 0 starts at 1.
  int track = gMusicTrack + 1;
  if (track < 1 || track > 9) track = 1;
  // At most 12 tries are made. A failed 9 moves to 10, which PlayMusicTrack refuses, and then to
  // 1. gMusicTrack keeps the last track tried even when none played.
  for (int tries = 1; !PlayMusicTrack(int16_t(track)) && tries < 12; ++tries)
    track = track >= 10 ? 1 : track + 1;
  gMusicTrack = track;
}

void UpdateMusic() {
  // Music needs both the preference and gMusicOn. With either off, the music is stopped on each
  // call.
  if (gPref[PREF_MUSIC] == 0 || gMusicOn == 0) {
    StopMusic();
    return;
  }
  if (!MusicChannelPlaying()) {
    // Nothing is playing, so play starts over from track 1.
    gMusicTrack = 0;
    NextMusicTrack();
  }
}

void StopMusic() {
  if (gMusicChannel != -1) ReleaseSoundChannel(gMusicChannel);
  gMusicChannel = -1;
}

void PlayUnitMoveSound(int unit) {
  if (unit < 0 || unit >= kMaxUnits) return;
  // A passenger makes no noise of its own: it sounds like what carries it.
  int carrier = gUnit[unit].carriedBy;
  if (carrier >= 0 && carrier < kMaxUnits) unit = carrier;
  const UnitRecord& u = gUnit[unit];
  // The unit's own sound wins unless it is 0 or missing from the list; the class tables below are
  // the fallback.
  if (u.moveSound != 0 && PlaySoundEffect(u.moveSound)) return;
  // The unit-class cases are checked before the movement class, so a unit class listed here keeps
  // its sound whatever its movement class.
  switch (u.unitClass) {
    case 44: case 62: case 214: case 215: case 223: case 253:
      PlaySoundEffect(u.speed <= 8 ? 7 : 84);
      return;
    case 3: case 150:
      PlaySoundEffect(17);
      return;
    case 49: case 187: case 188:
      PlaySoundEffect(16);
      return;
    default:
      break;
  }
  switch (u.moveClass) {
    case 0:
      PlaySoundEffect(36);
      return;
    case 5:
      PlaySoundEffect(38);
      return;
    case 3:
      PlaySoundEffect(u.size <= 3 ? 31 : 33);
      return;
    case 7:
      switch (u.unitClass) {
        case 47: PlaySoundEffect(83); return;
        case 60: case 50: PlaySoundEffect(203); return;
        case 53: case 203: case 221: case 222: case 204: case 205: PlaySoundEffect(133); return;
        default: PlaySoundEffect(u.speed < 80 ? 203 : 202); return;
      }
    default:
      PlaySoundEffect(u.speed == 6 ? 222 : 34);
      return;
  }
}
