// How a computer side sets up its force before the first turn: a row band
// and base line from its mission and home edge, obstacle lines for a
// defender, formations placed by arm, guns and air defence in rear zones,
// boats on water, infantry in their transports, a hidden forward outpost,
// helicopters and some armour held back as reinforcements, then the
// corrections (mines, edge rows, hold line) and digging in.
#pragma once
#include <cstdint>

// Sets up the side's force. Leaves gCurrentSide at the side and the cursor
// at the last formation's target.
void DeployComputerSide(int side);
// Places one formation at the target hex in gCursorX/gCursorY: compact
// around the cursor or scattered behind the base line.
void PlaceFormationAtTarget(int formation, int homeEdge, int baseX, int mission, int nation);
// Places one formation in a rear zone of its side (a near corner or the
// strip along the home edge); notRearStrip keeps it out of the eastern strip.
void PlaceFormationInRearZone(int formation, int notRearStrip);
// The first free deep-water hex of the side's row band near its home edge.
void PlaceBoatOnWater(int unit);
// Posts one infantry formation, hidden, part way from objective 0 towards
// the enemy edge (gCurrentSide).
void PlaceForwardOutpost();
// The side's first unit near the home edge, and every other unit pulled
// back behind the side's hold line.
void PlaceBattalionHqAndHoldLine(int side, int dir);
// Moves a unit standing in the top or bottom five rows towards the middle
// until it may stand there (and one time in three back again).
void NudgeOffEdgeRows(int unit, int dir);
// Whether the unit may be set up on the hex.
bool CanDeployAt(int x, int y, int unit);
// The unit arrives on turn `turn` at (x, y), for certain.
void SetReinforcementArrival(int unit, int x, int y, int turn);
