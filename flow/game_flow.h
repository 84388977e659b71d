// The game flow's entry points that the shell calls: the data start-up of a
// run, the title menu and the closing screen, and the fix-up every path runs
// after a battle was loaded from a file.
#pragma once
#include <cstdint>

// Initialises all game tables for a run; called once before the title menu.
void InitGameData();
// The title menu loop; returns when the player leaves the game.
void MainMenu();
void ClosingDownScreen();
void ShowEndQuote(int quote, int dots);
void SeedRandomFromTime();
// After a saved game, turn file or scenario was loaded.
void RefreshLoadedBattle();
// Forgets the leader names given so far (the first 18 rows).
void ClearNamesUsed();
// The message the title shows for a turn-file check result above 1.
const char* TurnFileCheckMessage(int result);
// The line the headless run prints when a battle has been scored.
void PrintBattleResultLine();
