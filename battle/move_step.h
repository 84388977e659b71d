// The movement step: one unit one hex towards a destination, with all that
// happens on the way; objective capture and turret aiming beside it.
#pragma once
#include <cstdint>

// The orders screen's record of the last move, so that it can be taken
// back; anything that reveals something sets unit to -1.
struct MoveUndoRecord {
  int16_t unit = -1;
};
extern MoveUndoRecord gMoveUndo;

// The divisor of the bogging chance.
extern int16_t gBogDivisor;

// A hex that costs a unit this much or more is entered by MoveUnitStep only
// as the hex it was asked for, never on its way to another.
constexpr int kEnteredOnlyAsDestination = 10;

// 1 when the unit took a step or met an event on the way (call again), 0
// when it did not move (call no more).
uint8_t MoveUnitStep(int destX, int destY, int unit, int tries, int updateSpotting, int ignoreHold,
                     int reversing);
// True when MoveUnitStep towards any other hex (no tries beyond the first
// direction's, not reversing, the hold respected) would leave the unit where
// it stands with nothing done that depends on the hex asked for: it cannot
// move now (pinned on foot, out of movement points with every neighbour
// empty and on the map, broken) or it is off the map. Such a call's other
// effects (its order dropped, the hexes' unit counts rebuilt) are the same
// whatever the hex.
bool MoveUnitStepStandsStill(int unit);
// Every objective on the unit's hex that another side owns passes to the
// unit's side.
void CaptureObjectiveAtUnit(int unit);
// The objective's flag object shows its owner on its hex.
void PlaceObjectiveFlag(int objective);
// Turns the turret of a computer-played unit: at its target unit when it
// has one and a stabiliser, else along the reference unit's hull.
void AimTurret(int reference, int unit);
