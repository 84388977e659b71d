/*
 * Keeps the bookkeeping for each sound channel and forwards the work to the back end that loaded
 * its file, which SoundPlayerOpen picks at open time. Back ends report a sound's end through
 * SoundPlayerFinished, possibly from the mixer's audio thread. That call queues a completion event
 * and posts the channel's message. Slot state is read and written only under gSlotsLock, and every
 * back-end call is made after that lock is released. SoundPlayerStop raises the slot's stopping
 * flag before halting, so an end caused by our own halt is never queued; SoundPlayerRun lowers it
 * again.
 */
#include "platform/sound_backend.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>

#include "platform/sal.h"
#include "platform/sound_players.h"

namespace {

// players is what every later call goes through; SoundPlayerOpen sets it only after Load succeeds,
// and SoundPlayerClose clears it.
struct PlayerSlot {
  SoundPlayers* players = nullptr;  // back end that loaded the file; null when none
  bool stopping = false;            // ends caused by our own stop are not reported
  int window = 0;
  // 0 means no message is posted; window and message stay set across opens and closes.
  uint32_t message = 0;
  int volume = 0;
  std::string path;
  // Oldest first; only kSoundEventComplete is ever pushed here.
  std::deque<int32_t> events;
};

// Guards the slots' notification and event state: the mixer reports ends
// from its audio thread.
std::mutex gSlotsLock;
PlayerSlot gSlots[kSoundPlayerCount];
// Read only by ChosenPlayers, so a change affects later opens, not loaded channels.
SoundBackendKind gKind = SoundBackendKind::kAutomatic;

bool ValidChannel(int channel) { return channel >= 0 && channel < kSoundPlayerCount; }

// kMixer can yield null when no audio device opens, which makes SoundPlayerOpen fail. Automatic
// falls back to the silent back end in that case.
SoundPlayers* ChosenPlayers() {
  if (gKind == SoundBackendKind::kMixer) return SdlSoundPlayers();
  if (gKind == SoundBackendKind::kSilent || SalIsHeadless()) return SilentSoundPlayers();
  SoundPlayers* sdl = SdlSoundPlayers();
  return sdl ? sdl : SilentSoundPlayers();
}

uint32_t ReadLe32(const unsigned char* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

}  // namespace

// The message is copied under the lock and posted after it is released.
void SoundPlayerFinished(int channel) {
  if (!ValidChannel(channel)) return;
  uint32_t message = 0;
  {
    std::lock_guard<std::mutex> lock(gSlotsLock);
    PlayerSlot& slot = gSlots[channel];
    if (!slot.players || slot.stopping) return;
    slot.events.push_back(kSoundEventComplete);
    message = slot.message;
  }
  if (message) SalPostMessage(message, 0, 0);
}

bool SoundPlayerOpen(int channel, const char* path) {
  if (!ValidChannel(channel) || !path) return false;
  // Halts and unloads the old sound with stopping set, so its end is not reported; a failed load
  // below leaves the slot empty.
  SoundPlayerClose(channel);
  SoundPlayers* players = ChosenPlayers();
  if (!players || !players->Load(channel, path)) return false;
  std::lock_guard<std::mutex> lock(gSlotsLock);
  PlayerSlot& slot = gSlots[channel];
  slot.players = players;
  slot.stopping = false;
  slot.events.clear();
  slot.path = path;
  return true;
}

void SoundPlayerNotify(int channel, int window, uint32_t message) {
  if (!ValidChannel(channel)) return;
  std::lock_guard<std::mutex> lock(gSlotsLock);
  gSlots[channel].window = window;
  gSlots[channel].message = message;
}

void SoundPlayerSetVolume(int channel, int hundredthsDb) {
  if (!ValidChannel(channel)) return;
  SoundPlayers* players;
  {
    std::lock_guard<std::mutex> lock(gSlotsLock);
    gSlots[channel].volume = hundredthsDb;
    players = gSlots[channel].players;
  }
  if (players) players->SetVolume(channel, hundredthsDb);
}

bool SoundPlayerRun(int channel) {
  if (!ValidChannel(channel)) return false;
  SoundPlayers* players;
  int window;
  {
    std::lock_guard<std::mutex> lock(gSlotsLock);
    players = gSlots[channel].players;
    window = gSlots[channel].window;
    // Cleared so that the end of this run is reported.
    gSlots[channel].stopping = false;
  }
  return players && players->Play(channel, window);
}

void SoundPlayerStop(int channel) {
  if (!ValidChannel(channel)) return;
  SoundPlayers* players;
  {
    std::lock_guard<std::mutex> lock(gSlotsLock);
    players = gSlots[channel].players;
    gSlots[channel].stopping = true;
  }
  // Not under the lock: halting makes the mixer call SoundPlayerFinished.
  if (players) players->Halt(channel);
}

// players is cleared before Unload, so an end reported while unloading finds no player and is
// dropped.
void SoundPlayerClose(int channel) {
  if (!ValidChannel(channel)) return;
  SoundPlayerStop(channel);
  SoundPlayers* players;
  {
    std::lock_guard<std::mutex> lock(gSlotsLock);
    PlayerSlot& slot = gSlots[channel];
    players = slot.players;
    slot.players = nullptr;
    slot.events.clear();
    slot.path.clear();
  }
  if (players) players->Unload(channel);
}

bool SoundPlayerGetEvent(int channel, int32_t* code) {
  if (!ValidChannel(channel)) return false;
  std::lock_guard<std::mutex> lock(gSlotsLock);
  PlayerSlot& slot = gSlots[channel];
  if (slot.events.empty()) return false;
  // A null code still consumes the event.
  if (code) *code = slot.events.front();
  slot.events.pop_front();
  return true;
}

void SoundBackendSelect(SoundBackendKind kind) { gKind = kind; }

// Evaluates the choice now and may open the audio device; with kMixer and no device it returns
// false.
bool SoundBackendIsSilent() { return ChosenPlayers() == SilentSoundPlayers(); }

int SoundPlayerVolume(int channel) {
  if (!ValidChannel(channel)) return 0;
  std::lock_guard<std::mutex> lock(gSlotsLock);
  return gSlots[channel].volume;
}

std::string SoundPlayerPath(int channel) {
  if (!ValidChannel(channel)) return {};
  std::lock_guard<std::mutex> lock(gSlotsLock);
  return gSlots[channel].path;
}

// Walks the RIFF chunks after the 12-byte header; a fmt chunk must come before data, otherwise
// byteRate stays 0 and the result is -1.
int SoundWaveLengthMs(const char* path) {
  std::FILE* file = path ? std::fopen(path, "rb") : nullptr;
  if (!file) return -1;
  unsigned char head[12];
  uint32_t byteRate = 0;
  long long dataSize = -1;
  if (std::fread(head, 1, 12, file) == 12 && std::memcmp(head, "RIFF", 4) == 0 &&
      std::memcmp(head + 8, "WAVE", 4) == 0) {
    unsigned char chunk[8];
    while (dataSize < 0 && std::fread(chunk, 1, 8, file) == 8) {
      uint32_t size = ReadLe32(chunk + 4);
      if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
        unsigned char fmt[16];
        if (std::fread(fmt, 1, 16, file) != 16) break;
        byteRate = ReadLe32(fmt + 8);
        size -= 16;
      } else if (std::memcmp(chunk, "data", 4) == 0) {
        // A header that claims more than the file holds is cut to the file.
        long here = std::ftell(file);
        std::fseek(file, 0, SEEK_END);
        long end = std::ftell(file);
        // E.g. a data chunk claiming 1000 bytes with 600 left in the file gives 600.
        dataSize = std::min<long long>(size, end - here);
        break;
      }
      // Skips the rest of the chunk plus its pad byte, since chunks are padded to even sizes.
      if (std::fseek(file, long(size) + (size & 1), SEEK_CUR) != 0) break;
    }
  }
  std::fclose(file);
  if (byteRate == 0 || dataSize < 0) return -1;
  // E.g. 88200 data bytes at a byte rate of 176400 give 500 ms; results past the int range are
  // capped.
  long long ms = dataSize * 1000 / byteRate;
  return ms > 0x7fffffff ? 0x7fffffff : int(ms);
}
