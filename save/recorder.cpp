/*
 * Records drawing, sound, view and table changes as typed events in per-channel buffers from the
 * memory pool, and plays them back. Each event is a 32-bit type followed by its fields, read in
 * order through EventReader. ReplayNextEvent dispatches on the type, checks indexes against their
 * tables and applies the change, and it stops at an end mark or an event cut short.
 * ReplayOtherSide plays the opponent's channel onto emptied tables, keeps a snapshot of the
 * current ones on scratch channel 2 and afterwards restores the tables exactly from copies.
 */
#include "save/recorder.h"

#include <vector>

#include <climits>
#include <cstring>

#include "world/map_objects.h"
#include "ui/map_view.h"
#include "runtime/memory_pool.h"
#include "ui/panes.h"
#include "world/random.h"
#include "ui/waits.h"
#include "runtime/resources.h"
#include "world/scenario.h"
#include "ui/sound.h"
#include "ui/text.h"
#include "world/units.h"
#include "platform/sal.h"

namespace {

constexpr int kTextInk = 9;  // the glyph value the colour tables map to the ink

// The hooks that were in place before recording was switched on. The record hooks pass each call
// on to them, and switching off puts them back; gHooksOn stops SetDrawRecordHooks from keeping its
// own hooks as the ones to restore.
TextHook gKeptTextHook;
PresentHook gKeptPresentHook;
bool gHooksOn;

// Reads an event's fields in order from one channel. Each call returns false when the data runs
// out, so a chain joined with && stops at the first missing field.
class EventReader {
 public:
  explicit EventReader(int channel) : channel_(channel) {}
  // The 16-bit value is widened with its sign, so a stored -3 arrives as -3.
  bool I16(int* v) {
    int16_t x;
    if (!RecRead(channel_, &x, sizeof x)) return false;
    *v = x;
    return true;
  }
  bool I32(int32_t* v) { return RecRead(channel_, v, sizeof *v); }
  bool Byte(int* v) {
    uint8_t x;
    if (!RecRead(channel_, &x, 1)) return false;
    *v = x;
    return true;
  }
  bool Bytes(void* p, int n) { return RecRead(channel_, p, n); }

 private:
  int channel_;
};

// Reads pane, x, y, ink and length as 16-bit values, then length bytes of text. The recorded ink
// replaces the kTextInk entry of colour table 0 for this one draw and is then put back, so later
// text keeps its own colour. Panes outside 1..9 return false, while an empty pane slot only skips
// the draw.
bool ReplayText(EventReader& in) {
  int pane, x, y, ink, length;
  if (!in.I16(&pane) || !in.I16(&x) || !in.I16(&y) || !in.I16(&ink) || !in.I16(&length))
    return false;
  static char text[kMaxRecordedText + 1];
  if (length < 0 || !in.Bytes(text, length)) return false;
  text[length] = 0;
  if (pane < 1 || pane > 9) return false;
  const uint8_t kept = gTextColours[0][kTextInk];
  gTextColours[0][kTextInk] = static_cast<uint8_t>(ink);
  if (gPane[pane]) DrawText(gPane[pane], x, y, gTextColours[0], text);
  gTextColours[0][kTextInk] = kept;
  return true;
}

// A negative from-coordinate marks the target as a map object: the object number is the absolute
// value of fromY, so a fromY of -12 aims at gLoc[12]'s position. The impact sound is set before
// the hook runs.
bool ReplayShot(EventReader& in) {
  int fromX, fromY, toX, toY, kind, effect, weapon, sound;
  if (!in.I16(&fromX) || !in.I16(&fromY) || !in.I16(&toX) || !in.I16(&toY) || !in.Byte(&kind) ||
      !in.I16(&effect) || !in.I16(&weapon) || !in.I16(&sound))
    return false;
  gImpactSound = static_cast<uint8_t>(sound);
  if (fromX < 0 || fromY < 0) {
    const int object = fromY < 0 ? -fromY : fromY;
    if (object >= kMapObjectCount) return false;
    toX = gLoc[object].x;
    toY = gLoc[object].y;
  }
  // The view is centred on the target even when no shot hook is installed.
  CentreViewOn(toX, toY, 1, gViewSide);
  if (gShotReplayHook) gShotReplayHook(fromX, fromY, toX, toY, kind, effect, weapon);
  return true;
}

// The index of the record copied, -1 when the event is cut short or the
// index lies outside the table.
template <typename T>
int ReplayRecord(EventReader& in, T* table, int count) {
  int index;
  T record;
  // The whole record is read before the index is checked, so an index out of range still uses up
  // the event's bytes.
  if (!in.I16(&index) || !in.Bytes(&record, sizeof record)) return -1;
  if (index < 0 || index >= count) return -1;
  table[index] = record;
  return index;
}

}  // namespace

// A channel that is already allocated keeps its capacity, positions and active flag and counts as
// a success; a new one gets a zeroed buffer and fresh positions.
bool OpenRecChannel(int capacity, int channel, uint8_t active) {
  if (!IsRecChannel(channel)) return false;
  if (gRecChannel[channel].allocated) return true;
  if (capacity <= 0) return false;
  auto* buffer = static_cast<uint8_t*>(PoolAllocZeroed(1, capacity));
  if (!buffer) return false;
  RecChannel& c = gRecChannel[channel];
  c = RecChannel{};
  c.capacity = capacity;
  c.active = active;
  c.allocated = 1;
  gRecBuffer[channel] = buffer;
  return true;
}

void CloseRecChannel(int channel) {
  if (!IsRecChannel(channel) || !gRecChannel[channel].allocated) return;
  gRecBuffer[channel] = static_cast<uint8_t*>(PoolFree(gRecBuffer[channel]));
  gRecChannel[channel].allocated = 0;
  gRecChannel[channel].active = 0;
}

// Plays the effect now and also records it, so that a replay sounds it too.
void PlayRecordedSound(int effect) {
  PlaySoundEffect(static_cast<int16_t>(effect));
  RecordEvent(REC_SOUND, {effect});
}

bool ReplayNextEvent(int channel) {
  if (!IsRecChannel(channel)) return false;
  RecChannel& c = gRecChannel[channel];
  const int32_t start = c.readPos;
  EventReader in(channel);
  int32_t type;
  if (!in.I32(&type)) return false;
  int a, b;
  switch (type) {
    case REC_END:
      // An end mark puts the read position back before its type, so every later call meets the
      // same mark and playback stays stopped there.
      c.readPos = start;
      return false;
    case REC_TEXT:
      return ReplayText(in);
    case REC_SHOT:
      return ReplayShot(in);
    case REC_UNIT:
      a = ReplayRecord(in, gUnit, kMaxUnits);
      if (a < 0) return false;
      AssignUnitWeapons(static_cast<int16_t>(a));
      RecountUnits(-1);
      return true;
    case REC_OBJECT:
      return ReplayRecord(in, gLoc, kMapObjectCount) >= 0;
    case REC_LEADER:
      return ReplayRecord(in, gLeader, kMaxUnits) >= 0;
    case REC_PRESENT:
      // A present carries only its pane number, which replay reads and does not use.
      return in.I16(&a);
    case REC_VIEW:
      if (!in.I16(&a) || !in.I16(&b)) return false;
      gViewLeft = static_cast<int16_t>(a);
      gViewTop = static_cast<int16_t>(b);
      RedrawMap(1, gViewSide);
      return true;
    case REC_WIPE:
      if (!in.I16(&a) || !in.I16(&b)) return false;
      // A wipe accepts pane 0, which text events refuse.
      if (a < 0 || a > 9) return false;
      if (gPane[a]) VfxWipePane(gPane[a], b);
      return true;
    case REC_WAIT: {
      int32_t ms;
      if (!in.I32(&ms)) return false;
      // The length comes from a file the other player sent: a crafted one
      // must not stall the replay.
      if (ms > kLongestReplayedWait) ms = kLongestReplayedWait;
      // Waits of zero or less are skipped.
      if (ms > 0) Delay(static_cast<uint32_t>(ms));
      return true;
    }
    case REC_CENTRE:
      if (!in.I16(&a)) return false;
      if (a < 0 || a >= kMapObjectCount) return false;
      CentreViewOn(gLoc[a].x, gLoc[a].y, 1, gViewSide);
      return true;
    case REC_SOUND:
      if (!in.I16(&a)) return false;
      PlaySoundEffect(static_cast<int16_t>(a));
      return true;
    default:
      // After an unknown type the rest of the data cannot be parsed, so the read position jumps to
      // the end and nothing further is read.
      c.readPos = c.writePos;
      return false;
  }
}

int ReplayChannel(int channel, int maximumEvents) {
  if (!IsRecChannel(channel) || !gRecChannel[channel].allocated) return 0;
  // The loop stops at the event limit, at the end of the written data or at the first event that
  // fails.
  gReplaying = 1;
  int count = 0;
  while (count < maximumEvents && gRecChannel[channel].readPos < gRecChannel[channel].writePos &&
         ReplayNextEvent(channel))
    ++count;
  gReplaying = 0;
  return count;
}

// Records one event for each unit in use below gUnitCount, each map object with an icon or turret
// icon, and each leader in use.
void RecordSnapshot() {
  for (int u = 0; u < gUnitCount && u < kMaxUnits; ++u)
    if (gUnit[u].inUse) RecordEvent(REC_UNIT, {u});
  for (int o = 0; o < kMapObjectCount; ++o)
    if (gLoc[o].icon >= 0 || gLoc[o].turretIcon >= 0) RecordEvent(REC_OBJECT, {o});
  for (int l = 0; l < kMaxUnits; ++l)
    if (gLeader[l].inUse) RecordEvent(REC_LEADER, {l});
}

void ClearUnitsAndLeaders() {
  std::memset(gUnit, 0, sizeof gUnit);
  gUnitCount = 0;
  // Filling the map objects with 0xFF bytes makes their icon fields read as -1, so RecordSnapshot
  // would pass over them.
  std::memset(gLoc, 0xFF, sizeof gLoc);
  std::memset(gLeader, 0, sizeof gLeader);
}

void StartRecording(int channel) {
  // Rewinding to position 0 means that a channel which is already open has its earlier events
  // written over.
  if (!gRecorderAvailable || channel == gCurrentRecChannel) return;
  if (!OpenRecChannel(kRecBufferSize, channel, 0)) return;
  SeekRecChannel(channel, 0, 0);
  ResumeRecording(channel);
  RecordSnapshot();
  gCurrentRecChannel = static_cast<int16_t>(channel);
}

ReplayResult ReplayOtherSide(int currentSide) {
  const int other = currentSide == 0 ? 1 : 0;
  const RecChannel& theirs = gRecChannel[other];
  // With nothing recorded by the other side, the tables stay untouched and no scratch channel is
  // opened.
  if (!theirs.allocated || theirs.writePos <= 0) return REPLAY_NOT_STARTED;
  if (!OpenRecChannel(kRecBufferSize, 2, 0)) return REPLAY_NOT_STARTED;
  // The snapshot below brings back only the records in use; a replay that
  // stops half way (or adds units of its own) would leave the rest of the
  // tables as the recorded turn left them. A copy of the three tables puts
  // them back exactly.
  std::vector<UnitRecord> units(gUnit, gUnit + kMaxUnits);
  std::vector<MapObject> objects(gLoc, gLoc + kMapObjectCount);
  std::vector<LeaderRecord> leaders(gLeader, gLeader + kMaxUnits);
  const int16_t unitCount = gUnitCount;
  // Both sides' channels are paused, so nothing the replay draws is recorded into them; only
  // channel 2 records, and only for the snapshot.
  PauseRecording(0);
  PauseRecording(1);
  SeekRecChannel(2, 0, 0);
  ResumeRecording(2);
  RecordSnapshot();
  // The tables are emptied so that the recorded events alone rebuild what the other side showed.
  ClearUnitsAndLeaders();
  PauseRecording(2);
  SeekRecChannel(other, -1, 0);
  // An event that ends the data (or a deliberate end mark) leaves the read
  // position where the event began; one that could not be played moves it.
  bool whole = true;
  gReplaying = 1;
  // At most kRecBufferSize events are played, which bounds the loop whatever the data holds.
  for (int count = 0; count < kRecBufferSize && gRecChannel[other].readPos < gRecChannel[other].writePos; ++count) {
    const int32_t before = gRecChannel[other].readPos;
    if (!ReplayNextEvent(other)) {
      whole = gRecChannel[other].readPos == before;
      break;
    }
  }
  gReplaying = 0;
  // Channel 2's snapshot is played to bring back the current side's records, and then the copies
  // overwrite all three tables.
  ReplayChannel(2, INT_MAX);
  CloseRecChannel(2);
  std::memcpy(gUnit, units.data(), sizeof gUnit);
  std::memcpy(gLoc, objects.data(), sizeof gLoc);
  std::memcpy(gLeader, leaders.data(), sizeof gLeader);
  gUnitCount = unitCount;
  // Only the current side's channel is resumed; the other side's stays paused.
  ResumeRecording(currentSide);
  return whole ? REPLAY_PLAYED : REPLAY_STOPPED_EARLY;
}

void RecordTextHook(const VfxPane* pane, int x, int y, const uint8_t* table, const char* text) {
  const int index = PaneIndex(pane);
  // Only panes with index 1 or more are recorded. The ink stored is the kTextInk entry of the
  // colour table, or 0 without a table, which is what ReplayText puts back into that entry.
  if (index >= 1) RecordEvent(REC_TEXT, {index, x, y, table ? table[kTextInk] : 0}, text);
  // Recording does not hide the text from whoever watched it before.
  if (gKeptTextHook && gKeptTextHook != RecordTextHook) gKeptTextHook(pane, x, y, table, text);
}

void RecordPresentHook(int16_t pane) {
  RecordEvent(REC_PRESENT, {pane});
  if (gKeptPresentHook && gKeptPresentHook != RecordPresentHook) gKeptPresentHook(pane);
}

void SetDrawRecordHooks(bool on) {
  // Asking for the state that is already set does nothing, so the kept hooks are never overwritten
  // with the recording ones.
  if (on == gHooksOn) return;
  gHooksOn = on;
  if (on) {
    gRecordPresentHook = RecordPresentHook;
    gKeptTextHook = gTextHook;
    gKeptPresentHook = gPresentHook;
    SetTextHook(RecordTextHook);
    SetPresentHook(RecordPresentHook);
  } else {
    // Whatever was installed before (a test's capture) comes back.
    SetTextHook(gKeptTextHook);
    SetPresentHook(gKeptPresentHook);
  }
}


uint32_t gRecorderTimeStamp = 0;

void StampRecorderTime() { gRecorderTimeStamp = SalTickCount(); }
