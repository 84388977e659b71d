// The deployment screen: a side's deployment, the editor's placement of both sides, and the map view.
// Stand-in until the screen is built.
#pragma once
#include <cstdint>

// side 0 or 1 deploys that side, 2 is the map view; runs until Quit.
void DeployScreen(int16_t side);
// The "GET NEW HQ UNIT" screen: moves the unit into the formation of a
// unit the player clicks.
void GetNewHqScreen(int16_t unit);
