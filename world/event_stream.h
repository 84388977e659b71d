// The event stream: while a side takes its turn, what the other player
// would have seen (changed records, shots, sounds, waits, view moves, pane
// wipes, and while fire results are shown every text and present) is kept
// as a stream of events, so the other side can watch the turn again. Every
// floor records into it; the recorder (save/recorder.h) opens its channels
// and replays them.
//
// Four channels, each a buffer taken from the memory pool: 0 and 1 record
// the turns of sides 0 and 1, 2 is the scratch channel of a replay, 3 is not
// used by the game.
#pragma once
#include <cstdint>
#include <initializer_list>

constexpr int kRecChannelCount = 4;
constexpr int kRecBufferSize = 6000000;
// The longest text one event carries; longer texts are cut.
constexpr int kMaxRecordedText = 32767;
// A replayed wait lasts at most this long (milliseconds).
constexpr int32_t kLongestReplayedWait = 3000;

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

// Event types; every event is an i32 type followed by its fields.
enum RecEvent : int32_t {
  REC_END = 0,      // ends a replay without moving the read position
  REC_TEXT = 1,     // i16 pane 1..9, x, y, ink, length n, n characters
  REC_SHOT = 2,     // i16 from x, from y, to x, to y, byte kind, i16 effect, weapon, impact sound
  REC_UNIT = 3,     // i16 unit, the 261-byte unit record
  REC_OBJECT = 4,   // i16 object, the 19-byte map object
  REC_LEADER = 5,   // i16 leader, the 40-byte leader record
  REC_PRESENT = 6,  // i16 pane
  REC_VIEW = 8,     // i16 view left column, top row
  REC_WIPE = 9,     // i16 pane 0..9, colour
  REC_WAIT = 10,    // i32 milliseconds
  REC_CENTRE = 11,  // i16 map object
  REC_SOUND = 13,   // i16 sound effect
};

inline bool IsRecChannel(int channel) { return channel >= 0 && channel < kRecChannelCount; }

extern RecChannel gRecChannel[kRecChannelCount];
extern uint8_t* gRecBuffer[kRecChannelCount];
extern uint8_t gReplaying;
extern int16_t gCurrentRecChannel;  // the channel last started, -1 none
// The sound the next waited explosion plays instead of its own (0 none).
extern uint8_t gImpactSound;

// The shot animation is run through this hook during a replay (from x, from
// y, to x, to y, kind, effect, weapon slot); none plays no animation.
using ShotReplayHook = void (*)(int fromX, int fromY, int toX, int toY, int kind, int effect,
                                int weapon);
extern ShotReplayHook gShotReplayHook;

void ResumeRecording(int channel);
void PauseRecording(int channel);
// A negative position keeps the one in place.
void SeekRecChannel(int channel, int writePos, int readPos);
bool IsRecording();

// Appends to every allocated and active channel with room; a channel
// without room for all n bytes takes nothing.
void RecWrite(const void* bytes, int n);
// False, reading nothing, past the channel's written data.
bool RecRead(int channel, void* destination, int n);

// Records one event with the fields its type lists, in order (kind of a
// shot is a byte, waits are i32, the rest i16). Record events name the
// record by index and copy it from its table; a text event takes its
// characters from text. The shot's impact sound is taken from gImpactSound.
void RecordEvent(int type, std::initializer_list<int32_t> fields, const char* text = nullptr);
