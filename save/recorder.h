// The event recorder: opens and closes the channels of the event stream
// (world/event_stream.h), records snapshots, installs the hooks that record
// texts and presents, and replays a side's turn.
#pragma once
#include <cstdint>

#include "platform/vfx.h"
#include "world/event_stream.h"

// True when the channel is allocated afterwards (also when it already was).
bool OpenRecChannel(int capacity, int channel, uint8_t active);
void CloseRecChannel(int channel);

// Plays the sound effect and records it for the replay.
void PlayRecordedSound(int effect);

// Replays one event of the channel; false at the end of the data, at an
// event of type 0 or of an unknown type, or at an index outside its table.
bool ReplayNextEvent(int channel);
int ReplayChannel(int channel, int maximumEvents);

void RecordSnapshot();
void ClearUnitsAndLeaders();
void StartRecording(int channel);
// The time, in milliseconds, the recorder measures the turn's waits from.
extern uint32_t gRecorderTimeStamp;
void StampRecorderTime();
// What ReplayOtherSide did.
enum ReplayResult : int {
  REPLAY_NOT_STARTED = 0,   // no recorded turn, or no room for the scratch channel
  REPLAY_PLAYED = 1,        // the whole turn was shown
  REPLAY_STOPPED_EARLY = -1 // an event could not be played; the rest was skipped
};
// Shows the other side's recorded turn and restores the present state; the
// units, map objects and leaders are afterwards exactly as before, also when
// the recorded turn stops at an event that cannot be played.
ReplayResult ReplayOtherSide(int currentSide);

void SetDrawRecordHooks(bool on);
void RecordTextHook(const VfxPane* pane, int x, int y, const uint8_t* table, const char* text);
void RecordPresentHook(int16_t pane);
