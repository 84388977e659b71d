// The deployment screen: a side's deployment behind its deployment line,
// the scenario editor's placement of both sides, and the map view of the
// purchase screen.
#pragma once
#include <cstdint>

// side 0 or 1 deploys that side, 2 is the map view; runs until Quit.
void DeployScreen(int16_t side);
// The "GET NEW HQ UNIT" screen: moves the unit into the formation of a
// unit the player clicks.
void GetNewHqScreen(int16_t unit);

// The first column a side may not deploy on (its deployment line): from the
// map's width and the side's home edge, or the user campaign's stored line.
int DeploymentLine(int side);
// Whether column x lies on the side's own part of the map.
bool OnOwnSideOfLine(int side, int x);

// 1 when the map view offers its map tools (regenerate, change location,
// objectives, visibility, save and load a map). The purchase screen sets it
// for side 0 before the first turn; the screen also refuses them in a user
// campaign and in the scenario editor.
extern uint8_t gMapViewTools;

// Screens of the floors above (game flow, the map generator's screen) that
// some buttons open. The shell installs them once they exist; while one is
// empty its button only says that it is not available yet.
using DeployUnitServiceFn = void (*)(int16_t unit);
using DeploySideServiceFn = void (*)(int16_t side);
using DeployPbemSaveFn = bool (*)(int16_t side, int16_t mode);  // false: not saved
using DeployServiceFn = void (*)();
extern DeployUnitServiceFn gChangeUnitScreen;        // change the unit's type
extern DeploySideServiceFn gSetPlayerControlScreen;  // human or computer sides
extern DeployPbemSaveFn gSavePbemGame;               // turn-file save to the game's slot
extern DeployServiceFn gChooseBattleLocation;        // a new location for the opponents
extern DeployServiceFn gMapGeneratorScreen;          // the random map generator
