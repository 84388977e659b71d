// The numbered slots of stored games: their 200-byte title files (".cmt"
// beside each slot file), the screens on which the player picks a slot to
// save a game, turn file, map, scenario or tournament scenario, the load
// lists, the scenario picker with its briefing preview, and the load
// routines with their common failure box.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "formats/change_journal.h"
#include "formats/replace_file.h"
#include "ui/toolkit.h"

constexpr int kSlotTitleSize = 200;
constexpr int kSlotsPerPage = 25;
constexpr int kLastSlot = 999;
constexpr int kLastTurnFileSlot = 249;
// The map slot the map editor's automatic save writes; the save list does
// not offer it.
constexpr int kMapAutoSaveSlot = 999;
constexpr char kGameTitleMark = '\x01';  // ends a title the game made

using SlotTitle = char[kSlotTitleSize];
extern SlotTitle gSaveTitle;  // saved games and turn files
extern SlotTitle gScenarioTitle;
extern SlotTitle gMapTitle;
extern SlotTitle gTournamentTitle;
extern int32_t gCurrentSaveSlot;
// The menu LoadListScreen fills; its caller polls it and closes it.
extern Menu gLoadListMenu;
// The second player's password screen of a tournament scenario; false (or
// none installed) saves nothing.
using PasswordScreenHook = bool (*)();
extern PasswordScreenHook gSetP2PasswordHook;

enum LoadListKind : int {
  LIST_SAVED_GAMES = 0,
  LIST_SCENARIOS = 1,
  LIST_CAMPAIGNS = 2,
  LIST_TURN_FILES = 3,
  LIST_TOURNAMENTS = 4,
};

// The Write routines replace a slot's title file whole; false, with the
// reason in gContainerError, when it could not be written (the old title
// is then kept).
void ReadSaveComment(int slot, int turnFile);
bool WriteSaveComment(int slot, int turnFile);
// The path of the slot's title file (the list's line), which travels with
// a turn file; out holds kSavePathSize bytes.
const char* SaveCommentPath(char* out, int slot, int turnFile);
void ReadMapComment(int slot);
bool WriteMapComment(int slot);
// The title of a map the program keeps of its own accord refuses a link
// under its name (`links`), as the map itself does.
bool WriteMapComment(int slot, AtALink links);
void ReadScenarioComment(int slot);
bool WriteScenarioComment(int slot);
void ReadTournamentComment(int slot);
bool WriteTournamentComment(int slot);
// "T%d%s, %3.3s vs %3.3s, %d/%d" and the mark, for the battle in hand.
void DefaultSaveTitle(char* out, int size);
// What the saved game in the slot holds, as lines for the box beside the
// list on which it is picked: its title, the turn, the date, the two
// nations and the battle's place, read from the file without loading it; a
// file that cannot be read says so and why. Empty for an empty slot.
std::vector<std::string> SavedGameSummary(int slot);
// Whether a saved battle was stored at its end: an ending phase, or its
// counter past the last turn (99 over, 100 abandoned).
struct ScenarioHeader;
bool SavedBattleOver(const ScenarioHeader& saved);
// The slot's title made anew for the battle in hand when the game made it
// or there is none; a title the player typed stays. False as the Write
// routines.
bool RenewGameMadeTitle(int slot, int turnFile);

// Work the game keeps by itself (the battle of the automatic slot kept
// aside, a map kept as the map editor closes) goes to a free slot: nothing
// stands at the name of the slot's file or of its title, nor at the name
// each is first written under (the name with ".tmp"), in any case of their
// letters, no file, no folder and no link (even one to nothing), all of
// which are the user's to keep. The first free slot from `from` on,
// stepping by `step` (1 up the list, -1 down it), that `write` writes; a
// slot it cannot write is passed over for the next, up to a few in a row:
// beyond them it is the folder that takes no file. The slot written, -1
// when none was.
// The folder's lock is held while the slot is looked at again and written:
// `write` is handed it, for a change of files to work under. A slot whose
// folder's lock cannot be taken is passed over as one that cannot be
// written; the first such reason goes to *lockWhy (when given and empty).
int WriteToFreeSlot(int kind, int from, int step,
                    const std::function<bool(int slot, const FolderLock& lock)>& write,
                    std::string* lockWhy = nullptr);

// Every save list notes each slot it shows as it stood when drawn
// (formats/known_files). A save into a slot whose file or title is not as
// this program last read, wrote or listed it (another program or window
// saved there since) asks first, naming the title that stands there now;
// a save made while the question is open is refused, with its reason.
//
// The slot the game was saved in, -1 when the list was left without saving.
int SaveGameScreen(int turnFile);
// The same question for a save into the slot made outside a list (the
// turn file at the end of a turn), asked in the save box; `what` names
// the kind ("Turn file"). True when nothing changed there or the answer
// was yes: the slot's files are then taken as they stood when asked.
bool MayWriteOverSlot(int kind, int slot, const char* what);
// The resolved names of a slot's file and its title, as a save writes
// them; none for a kind with no slots of its own.
std::vector<std::string> SlotFiles(int kind, int slot);
// The save list that hands a battle of two players at one machine to the
// next player: it says so, and EXIT asks (by askYes) before the battle is
// dropped unsaved. The slot saved in, -1 when the list was left.
int HandOverSaveScreen(int nextPlayer, bool (*askYes)(const char* question));
// The turn-file list that hands a battle to player 2: EXIT asks (by askYes)
// before the battle is dropped unsaved, as the hand-over list does. The
// slot saved in, -1 when the list was left.
int TurnFileHandOverScreen(bool (*askYes)(const char* question));
// The map slot saved in, -1 when the list was left without saving. The
// question about a slot another program saved since is asked by
// `askWriteOverChange` when given, else in the save box.
int SaveMapScreen(bool (*askWriteOverChange)(const char* question) = nullptr);
// True when the scenario was saved in a slot (*slot, when given), false
// when the list was left.
bool SaveScenarioScreen(int* slot = nullptr);
void TournamentSaveScreen();
// True when a map was loaded; *slot (when given) is then its slot.
bool LoadMapScreen(int* slot = nullptr);
void LoadListScreen(int kind, int first);
bool ScenarioListScreen(int* slot);

bool LoadSavedGame(int slot, int turnFile);
bool LoadScenario(int slot);
bool LoadTournamentScenario(int slot);
// "Save game failed to load !!!" and the reason, until a key or a click:
// a refusal stays until the player has seen it.
void ShowLoadFailureBox();
