// The game flow's entry points that the shell calls: the data start-up of a
// run, the title menu and the closing screen, and the fix-up every path runs
// after a battle was loaded from a file.
#pragma once
#include <cstdint>

// Initialises all game tables for a run; called once before the title menu.
void InitGameData();
// Pieces of it the map editor's start-up shares. The generator's presets and
// their last-used copies cleared.
void ResetGeneratorPresets();
// The resources, palette timer and system options started, the map sized
// from the preferences and reset, the order of battle loaded, the drawing,
// hover and editing switches off, the default nations, ground and season,
// the turn-file counters and passwords, the house and force choices, the
// location name and the user campaign cleared, and the map terrain wiped.
void ResetStartupTables();
// The title menu loop; returns when the player leaves the game.
void MainMenu();
void ClosingDownScreen();
void ShowEndQuote(int quote, int dots);
// Seeds the game's generator from the system layer's clock (SalTickCount).
void SeedRandomFromTime();
// After a saved game, turn file or scenario was loaded.
void RefreshLoadedBattle();
// Forgets the leader names given so far (the first 18 rows).
void ClearNamesUsed();
// The message the title shows for a turn-file check result above 1.
const char* TurnFileCheckMessage(int result);
// The line the headless run prints when a battle has been scored.
void PrintBattleResultLine();
