// A single battle from its set-up to its report: the state machine on the
// phase byte of the scenario header, and the routines only the battle flow
// and the campaign loops use (the end-of-battle test, air control, the turn
// file, the battle's location and the figure sets).
#pragma once
#include <cstdint>

#include "flow/kept_on_close.h"

// Runs the battle's phases from gScenario.phase until control goes back to
// the title menu (the game was handed over, left, or is over).
void RunBattle();

// Held for as long as a battle runs, single (RunBattle) or in a campaign's
// loop: a close of the window then keeps the battle (SaveRunningBattle).
class BattleRunning {
 public:
  BattleRunning();
  ~BattleRunning();
  BattleRunning(const BattleRunning&) = delete;
  BattleRunning& operator=(const BattleRunning&) = delete;

 private:
  KeptOnClose keeper_;
};

// While a battle runs, writes its last resume point (screens/auto_save.h)
// to the auto-save slot, from which the player resumes it; nothing before
// a new battle has reached one, and nothing in a turn-file game. For the
// window's close, whatever screen or rule runs then. True when the slot
// holds the resume point.
bool SaveRunningBattle();

// Saves the game to the auto-save slot at a point the flow passes and
// resumes from: a deployed battle as its first turn begins, a campaign as
// its battle ends. A close before the next such point resumes there rather
// than losing the deployment or the battle's result.
void KeepResumePoint();
// KeepResumePoint as the opening passes before turn 1 begin, with them
// ahead: a battle resumed there first takes back the generator and focus
// hexes they began with, so that they run as they would have run.
void KeepOpeningPassesResumePoint();

// True while the battle goes on; false when it is over. Asked once a turn
// with the counter on the turn about to be played. May lengthen the game by
// a turn and sets gSideBroken.
bool CheckBattleEnd();
// What happens between the deployment and the first turn: aircraft off the
// map, both sides' opening fire plans and spotting runs, the end-of-phase
// pass of both sides; the turn becomes 1.
void BeforeFirstTurn();
// The test between the two sides' halves of a turn: only a side that broke
// (or a forced result) ends the battle there; the turn limit waits for the
// end of the turn, so both sides play every turn.
bool BattleGoesOnMidTurn();
// Both sides' air strikes for this battle (gAirControl).
void AllocateAirControl();
// Writes the turn file of the current turn-file slot when forced or when
// player 2 has a password. A failed write is shown to the player, who may
// try again; false when nothing was written.
bool SavePbemGame(int side, bool force);
// Names the turn file just saved in gPbemSlot and the player it goes to.
void TellTurnFileToSend(int player);
// Frees every unit record (and its dug-in mark) of the side.
void ResetSideUnits(int16_t side);
// Frees every formation record of the side.
void ResetSideFormations(int16_t side);
// Infantry figure sets of both sides from their nations and the season.
void AssignFigureSets();
// The battle's location, season, ground, visibility, name and water.
void ChooseBattleLocation();
// The computer's purchase step for a side: spends gAllowed.
void ComputerBuysForSide(int side);

// One of the phase values a header may hold.
bool IsBattlePhase(int phase);

// Points of a new battle: side 0's allowance (date, preference, cap by
// mission), the least a computer-bought side 0 gets, and side 1's
// allowance from what side 0 spent.
uint16_t Side0Allowance();
uint16_t ComputerSide0Allowance(uint16_t allowed);
uint16_t Side1Allowance(uint16_t spent);

// The year class (0..12) of a battle year counted from 1900.
int AirYearClass(int year);

// Constant tables of the battle's set-up.
// Air control: nation by year class, the exclusive bound of a side's roll.
extern const int16_t (&gAirControlTable)[100][13];
int16_t AirControlEntry(int nation, int yearClass);
extern const int16_t gNationLocationStart[100];
extern const int16_t gCampaignRegionLocations[3][5];
extern const int16_t gVisibilityBase[6];
extern const uint8_t gNationFigureSet[100];

// Two machines linked for one battle are not supported: these report
// "not linked", and the battle takes its ordinary path on one machine.
bool LinkAwaitTurn(int what);
bool LinkSendTurnFirst();
bool LinkSendTurnSecond();

// The last turn the last RunBattle began (0 when it began none), for the
// headless run's closing lines.
extern int gLastBattleTurns;
