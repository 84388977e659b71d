// The orders phase: the battle screen on which a person gives one side's
// orders for one turn.
#pragma once
#include <cstdint>

// How the screen ended, read by the game flow.
extern uint8_t gOrdersDone;  // leave the orders menu
// The turn was ended (gTurnEnded, world/scenario.h) or the battle stopped
// (gQuitToMenu); a forced result of the debug keys is gForcedResult.

// The unit picked in the HQ menu; the orders screen also keeps its current
// unit here on entry, after each unit click and on leaving.
extern int16_t gHqMenuUnit;
// 1 while the current unit of the orders screen may fire.
extern uint8_t gUnitCanFire;
// 1 while map move orders go to the whole selected formation (also read by
// the unit information panel).
extern uint8_t gFormationMode;

// Runs the screen for side 0 or 1 until the turn or the game is ended.
void OrdersPhase(int side);

// The whole screen drawn as a rebuild of the loop draws it, for the unit
// (none when negative); gCurrentSide becomes the side.
void DrawOrdersScreen(int side, int unit);
// The battle screen drawn again while no orders screen runs (the keys of
// the computer's turn and of the end-of-phase passes): as the side the
// person plays sees it, with gCurrentSide kept.
void RedrawBattleScreen();
// A map move order: the unit walks along the path to (x, y) as the screen
// moves it, the undo record noted first. Returns the hexes moved.
int MoveUnitAlongPath(int unit, int x, int y);
