// The event recorder's channels: four buffers taken from the memory pool.
// Channels 0 and 1 record the turns of sides 0 and 1, 2 is the scratch
// channel of a replay.
#pragma once
#include <cstdint>

constexpr int kRecChannelCount = 4;

// Saved raw with turn-file games, so its layout is a file format. The
// buffer address is meaningless in a file; the buffer itself is kept in
// gRecBuffer.
#pragma pack(push, 1)
struct RecChannel {
  int32_t capacity;
  int32_t writePos;
  int32_t readPos;
  int32_t bufferAddress;
  uint8_t allocated;
  uint8_t active;
};
#pragma pack(pop)
static_assert(sizeof(RecChannel) == 18);

extern RecChannel gRecChannel[kRecChannelCount];
extern uint8_t* gRecBuffer[kRecChannelCount];

bool OpenRecChannel(int capacity, int channel, uint8_t active);
void CloseRecChannel(int channel);
