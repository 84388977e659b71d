// The battle saved to saved-game slot 0 as the orders phase opens and when
// the player ends the turn, and the resume point a close of the window
// writes there.
#pragma once
#include <cstdint>
#include <string>

// Rules that begin to run at a resume point and that the player cannot
// take back: a resume runs them again as they would have run.
enum RulesAhead : uint8_t {
  RULES_NONE = 0,
  RULES_OPENING_PASSES = 1,  // the passes before turn 1
  RULES_SIDE0_PHASE = 2,     // side 0's phase carried out: its orders are given
  RULES_SIDE1_PHASE = 3,
};

// The title the auto-save writes beside slot 0, and the lead that takes
// its place when the battle there is kept aside in another slot.
extern const char kAutoSaveTitle[];
extern const char kKeptAsideTitle[];

// Nothing in a turn-file game. Takes the battle as it stands as the resume
// point (RefreshResumePoint) and writes it to the slot, unless the slot
// holds those very tables already: the title file (120 bytes:
// kAutoSaveTitle and the battle's turn, nations and date) and the
// container with the recorder's channels, so that the next player can
// replay the turn. A save that fails is reported on the message line and
// the standard error, and the player is told why in a box, once until a
// save works again; returns whether the slot holds the battle.
bool AutoSave(int16_t side, RulesAhead ahead = RULES_NONE);

// The resume point is a copy in memory of the battle as a saved game
// resumes it, taken where the player could act: a phase menu, the orders or
// deployment map between two of his commands, the start of a phase the
// computer plays, a hand-over. A close of the window (or SIGTERM), whatever
// screen, question, wait or rule runs at that moment, writes the copy and
// not the tables as they stand then: the rules half way through a phase
// are never written, and every command completed before the close is.
//
// Takes the copy now; nothing (and the copy held is dropped) in a
// turn-file game, whose files go only where the player sends them. The copy
// carries the sides found broken; with rules ahead, also the generator and
// the computer's focus hexes as they stand, and says which rules: a resume
// neither rolls them afresh nor gives back orders already given.
void RefreshResumePoint(RulesAhead ahead = RULES_NONE);
// Puts the sides found broken into the tables' mark, as every saved game
// carries them (the automatic slot's copy and a SAVE GAME alike); whoever
// writes it clears the mark again after the save.
void MarkTheVerdict();
// After a game file has loaded: takes the rules-ahead mark it carries out
// of the tables (so no later save repeats it) and, when `keep` (a saved
// game, which a turn loop resumes), keeps it for that loop and sets the
// sides found broken as it says; none in any other file.
void TakeRulesAheadMark(bool keep);
// Where a turn loop begins the rules `ahead`: true when the battle in hand
// was resumed there, and then the generator, the focus hexes and the sides
// found broken are as they were when it was kept. The mark kept is spent by
// the first call, whatever it asks.
bool ResumesInto(RulesAhead ahead);
// Forgets the copy: the battle in hand is not one a saved game resumes
// (a new battle being set up). A close then writes nothing.
void DropResumePoint();
// Writes the copy to the automatic slot unless that slot already holds it
// (what a close writes), or the battle, loaded from another saved game, is
// as it came in (it is there, and the slot keeps its own). True when the
// battle is kept; false when there is no copy or the write failed (reported
// on stderr, and kept for the box).
bool WriteResumePoint();
// The player leaves the battle unfinished (EXIT GAME, the map's end of the
// game): the automatic slot holds it as he left it, the copy a close at
// that moment writes, and not an earlier point, whichever saved game it was
// loaded from; only a battle loaded from another saved game and left as it
// came in leaves the slot as it is, the battle being where he took it from.
// A failure is told as the automatic save's are, and then false: the
// battle is not kept, and the player is to stay with it unless he says to
// leave knowing that (kLeaveUnkeptQuestion).
bool KeepWhereThePlayerLeaves();
// Asked when the battle the player leaves could not be kept.
extern const char kLeaveUnkeptQuestion[];
// A battle comes into hand: loaded from a saved game (from the automatic
// slot when `fromAutoSlot`, which is then read for what it holds), or a new
// one being set up. The copy held is dropped. Every write of the slot
// compares the copy with what the slot was last written or read to hold,
// and writes only when they differ; a slot written by someone else since
// is another unfinished battle. A battle that did not come from the
// automatic slot does not silently replace the unfinished battle there:
// its first write keeps that one in the first free saved-game slot
// (TakeKeptAsideSlot says which).
// `takesUpHandOver`: a saved game loaded from the slot a hand-over at one
// machine saved (TakesUpHandOver), the battle in hand going on.
void BeginBattleInHand(bool fromAutoSlot, bool takesUpHandOver = false);
// A saved game just loaded, its players settled, made ready to play:
// `rebuild` builds again what every load builds from the file (the map's
// border, heights and edges, the units' armour, pictures and flags). What
// it alone changes is no change of the battle: the file resumes to the
// battle so rebuilt, so a battle left as it came in (nothing chosen on its
// control screen or done since) writes nothing over the automatic slot it
// came from, its title kept, and is no other battle to keep aside.
void RebuildLoadedBattle(void (*rebuild)());
// A battle handed to the next player at one machine was saved in `slot`;
// he takes it up by loading that slot. While neither that file nor the
// automatic slot's changes and no other battle comes into hand, the load is
// the battle in hand going on: the automatic slot holds it (or what a write
// of it may replace) as before the hand-over, and is not another
// unfinished battle to keep aside and tell of.
void NoteHandOver(int slot);
// Whether loading the saved game in `slot` takes up the battle the last
// hand-over saved there, as NoteHandOver says.
bool TakesUpHandOver(int slot);
// The saved-game slot the last battle put aside went to, once, for the
// player to be told; 0 when there is nothing new to tell.
int TakeKeptAsideSlot();
// Before a save by hand into the automatic slot: the unfinished battle it
// holds, unless it is the battle in hand, is kept aside as the battle's
// first automatic save keeps it. False, with the reason, when it could not
// be kept; the slot must then stay as it is.
bool KeepAutoSlotBattleForSaveByHand(std::string* why);
// Tells the player, once, in a box, where the unfinished battle of the
// automatic slot was kept aside, or that the battle in hand is not being
// kept, and why. The automatic save tells him at once, but for the save
// before the opening passes: the battle's first menu does.
void TellWhatTheAutomaticSlotKept();
// After a save by hand into the automatic slot: the slot holds the battle
// in hand (its next automatic save keeps nothing aside) as it was just
// saved, which is the copy now: nothing older, nor the same under the
// game's title, is written over the save. The player is told where the
// battle kept aside went.
void AutoSlotSavedByHand();
// Whether a copy is held.
bool HoldsResumePoint();

// Marks, for as long as it lives, a wait of the player between two of his
// commands: the copy is taken as it opens when `changed` says the battle
// may have changed since the last one (a command was given), so a screen
// that waits pass after pass copies only after a command. A phase that
// cannot be resumed from a saved game (a purchase, the lining up, a battle
// over) takes nothing.
class ResumePoint {
 public:
  explicit ResumePoint(bool changed = true);
  ~ResumePoint() = default;
  ResumePoint(const ResumePoint&) = delete;
  ResumePoint& operator=(const ResumePoint&) = delete;
};

// A phase a saved game resumes at the player's (or the computer's) next
// command: a deployment or a side's turn.
bool ResumablePhase(int phase);
