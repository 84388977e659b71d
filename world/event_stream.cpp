/*
 * Keeps the recording channels and writes events into them. RecordEvent builds each event in one
 * reused writer and hands it to RecWrite, which copies it into every allocated, active channel
 * that has a buffer and room for it. RecRead takes bytes back from one channel at its read
 * position, never past its write position. The channel flags are set by ResumeRecording,
 * PauseRecording and SeekRecChannel, and IsRecording checks them before any event is built.
 */
#include "world/event_stream.h"

#include <cstring>

#include "world/map_objects.h"
#include "world/units.h"

RecChannel gRecChannel[kRecChannelCount];
uint8_t* gRecBuffer[kRecChannelCount];
uint8_t gReplaying;
int16_t gCurrentRecChannel = -1;
uint8_t gImpactSound;
ShotReplayHook gShotReplayHook;

namespace {

// The longest event is a text: a 4-byte type, five i16 fields (10 bytes) and up to
// kMaxRecordedText characters, 32781 bytes in all.
constexpr int kMaxEventBytes = 4 + 10 + kMaxRecordedText;

bool Writable(const RecChannel& c, const uint8_t* buffer) {
  return c.allocated && c.active && buffer;
}

// Builds one event in a local buffer so that it is written whole or not at
// all.
class EventWriter {
 public:
  void I16(int32_t v) { Put(static_cast<int16_t>(v)); }
  void I32(int32_t v) { Put(v); }
  void Byte(int32_t v) { Put(static_cast<uint8_t>(v)); }
  void Bytes(const void* p, int n) {
    std::memcpy(bytes_ + length_, p, static_cast<size_t>(n));
    length_ += n;
  }
  void Reset() { length_ = 0; }
  const uint8_t* data() const { return bytes_; }
  int length() const { return length_; }

 private:
  template <typename T>
  void Put(T v) {
    Bytes(&v, sizeof v);  // the platform is little-endian, as the files are
  }
  uint8_t bytes_[kMaxEventBytes];
  int length_ = 0;
};

// Fields the caller leaves out read as 0, so RecordEvent(REC_VIEW, {5}) records 5 and 0.
int Field(std::initializer_list<int32_t> fields, size_t i) {
  return i < fields.size() ? fields.begin()[i] : 0;
}

}  // namespace

void ResumeRecording(int channel) {
  if (IsRecChannel(channel) && gRecChannel[channel].allocated) gRecChannel[channel].active = 1;
}

void PauseRecording(int channel) {
  if (IsRecChannel(channel) && gRecChannel[channel].allocated) gRecChannel[channel].active = 0;
}

void SeekRecChannel(int channel, int writePos, int readPos) {
  if (!IsRecChannel(channel) || !gRecChannel[channel].allocated) return;
  RecChannel& c = gRecChannel[channel];
  // A position below zero or beyond capacity leaves the current one in place; a position equal to
  // capacity is accepted.
  if (writePos >= 0 && writePos <= c.capacity) c.writePos = writePos;
  if (readPos >= 0 && readPos <= c.capacity) c.readPos = readPos;
}

bool IsRecording() {
  for (int i = 0; i < kRecChannelCount; ++i)
    if (gRecChannel[i].allocated && gRecChannel[i].active) return true;
  return false;
}

void RecWrite(const void* bytes, int n) {
  if (n <= 0) return;
  for (int i = 0; i < kRecChannelCount; ++i) {
    RecChannel& c = gRecChannel[i];
    if (!Writable(c, gRecBuffer[i])) continue;
    // The event must end strictly below capacity, so with capacity 100 and writePos 90 at most 9
    // bytes fit. The 64-bit sum cannot overflow.
    if (c.writePos < 0 || static_cast<int64_t>(c.writePos) + n >= c.capacity) continue;
    std::memcpy(gRecBuffer[i] + c.writePos, bytes, static_cast<size_t>(n));
    c.writePos += n;
  }
}

bool RecRead(int channel, void* destination, int n) {
  if (!IsRecChannel(channel) || n < 0) return false;
  RecChannel& c = gRecChannel[channel];
  if (!c.allocated || !gRecBuffer[channel]) return false;
  // Nothing past the written data is an event, whatever the capacity.
  const int64_t end = static_cast<int64_t>(c.readPos) + n;
  // A read must also end strictly below capacity, and it may end at writePos but never past it.
  if (c.readPos < 0 || end >= c.capacity || end > c.writePos) return false;
  std::memcpy(destination, gRecBuffer[channel] + c.readPos, static_cast<size_t>(n));
  c.readPos += n;
  return true;
}

void RecordEvent(int type, std::initializer_list<int32_t> fields, const char* text) {
  if (gReplaying || !IsRecording()) return;
  // At 32781 bytes the writer is too large for the stack, so it is made once on the heap and
  // reused for every event.
  static EventWriter* out = new EventWriter;
  out->Reset();
  out->I32(type);
  const int index = Field(fields, 0);
  switch (type) {
    case REC_TEXT: {
      int length = text ? static_cast<int>(std::strlen(text)) : 0;
      if (length > kMaxRecordedText) length = kMaxRecordedText;
      // The length written is the cut one, so a text of 40000 characters records 32767.
      for (size_t i = 0; i < 4; ++i) out->I16(Field(fields, i));
      out->I16(length);
      out->Bytes(text ? text : "", length);
      break;
    }
    case REC_SHOT:
      for (size_t i = 0; i < 4; ++i) out->I16(Field(fields, i));
      out->Byte(Field(fields, 4));
      out->I16(Field(fields, 5));
      out->I16(Field(fields, 6));
      out->I16(gImpactSound);
      break;
    case REC_UNIT:
      // An index outside the table drops the whole event and writes nothing.
      if (index < 0 || index >= kMaxUnits) return;
      out->I16(index);
      out->Bytes(&gUnit[index], sizeof(UnitRecord));
      break;
    case REC_OBJECT:
      if (index < 0 || index >= kMapObjectCount) return;
      out->I16(index);
      out->Bytes(&gLoc[index], sizeof(MapObject));
      break;
    case REC_LEADER:
      if (index < 0 || index >= kMaxUnits) return;
      out->I16(index);
      out->Bytes(&gLeader[index], sizeof(LeaderRecord));
      break;
    case REC_PRESENT:
    case REC_CENTRE:
    case REC_SOUND:
      out->I16(index);
      break;
    case REC_VIEW:
    case REC_WIPE:
      out->I16(index);
      out->I16(Field(fields, 1));
      break;
    case REC_WAIT:
      out->I32(index);
      break;
    // REC_END and unknown types write nothing.
    default:
      return;
  }
  // Each channel takes the whole event or none of it, so a reader never meets half an event.
  RecWrite(out->data(), out->length());
}
