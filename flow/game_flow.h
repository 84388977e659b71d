// The game flow's entry points that the shell calls: the data start-up of a
// run and the title menu.
#pragma once
#include <cstdint>


// Initialises all game tables for a run; called once before the title menu.
void InitGameData();
// The title menu loop; returns when the player leaves the game.
void MainMenu();
