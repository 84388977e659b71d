// Who plays each side, and the turn-file passwords that keep a player from
// acting for the other side. A password is kept in gEmail as a salted hash,
// never as the text the player typed.
#pragma once
#include <cstdint>

// The control screen: -11 after a scenario was loaded from the title menu,
// -1 after a saved game. A loaded scenario that two people play with player
// 1's password is left in PHASE_LOADED_START for HandLoadedBattleToPlayer2.
void SetPlayerControlScreen(int16_t how);
// Puts who plays each side (gGameMode, gPlayerComputer) in gEmail, which
// every saved game of the battle carries: written where it is decided, it
// is what a resume reads back.
void RecordPlayerControl();
// A loaded scenario or tournament made a turn-file game: player 2 buys
// next, and the turn file is written once, to the turn-file slot player 1
// picks (gPbemSlot follows it). False when he left the list unsaved,
// which EXIT asks before it lets him.
bool HandLoadedBattleToPlayer2();
// The side's password (and, for player 1, the security mode).
void PbemSecurityScreen(int16_t side);
// True when the player typed the side's password; escaped, when given,
// says whether he gave up with Escape instead (no wrong-password line then).
bool PasswordPrompt(int16_t side, bool* escaped = nullptr);
// Player 2's initial password of a tournament scenario. Proving (1): player
// 2 types it before his own security screen; true once he has. Setting (0):
// the scenario's author sets it; true when one was entered, false when he
// gave up.
bool SetP2PasswordScreen(int16_t proving);

// The stored form of a typed password (at most 9 characters; letter case
// does not count) in a 10-byte field: a mark byte, a random salt and the
// first bytes of the SHA-256 of salt and lower-case text, none of them zero,
// then the terminating zero. An empty text stores an empty field.
void StorePasswordHash(char field[10], const char* typed);
// Whether the typed text is the password of the field, stored hashed or,
// from a turn file written before, as typed.
bool PasswordMatches(const char field[10], const char* typed);
bool IsPasswordHashed(const char field[10]);
// A field that still holds its text is hashed in place (a loaded older turn
// file: the next save no longer carries the text).
void HashClearTextPasswords();
// The masked line shown for a side's password.
void MaskedPassword(const char field[10], char* out, int size);
