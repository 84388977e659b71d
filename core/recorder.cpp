/*
 * Recorder channels are opened with a zeroed pool buffer and closed by returning that buffer to
 * the pool.
 */
#include "core/recorder.h"

#include "core/memory_pool.h"

RecChannel gRecChannel[kRecChannelCount];
uint8_t* gRecBuffer[kRecChannelCount];

bool OpenRecChannel(int capacity, int channel, uint8_t active) {
  // A channel that is already open is refused, so its buffer is never replaced unseen.
  if (channel < 0 || channel >= kRecChannelCount || gRecChannel[channel].allocated) return false;
  auto* buffer = static_cast<uint8_t*>(PoolAllocZeroed(1, capacity));
  if (!buffer) return false;
  RecChannel& c = gRecChannel[channel];
  // The record is reset so that positions left over from an earlier use start again at zero.
  c = RecChannel{};
  c.capacity = capacity;
  c.active = active;
  c.allocated = 1;
  gRecBuffer[channel] = buffer;
  return true;
}

void CloseRecChannel(int channel) {
  if (channel < 0 || channel >= kRecChannelCount || !gRecChannel[channel].allocated) return;
  gRecBuffer[channel] = static_cast<uint8_t*>(PoolFree(gRecBuffer[channel]));
  gRecChannel[channel].allocated = 0;
  gRecChannel[channel].active = 0;
}
