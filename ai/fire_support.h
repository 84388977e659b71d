// The computer's fire support during its turn: smoke screens, bombardments
// planned by its spotters, and the shift of targets onto the enemy. The
// planners never fire; they write mission orders (order, target hex,
// spotter, countdown) into the records of the side's guns, mortars, rocket
// launchers and strike aircraft, and the end-of-phase pass fires them.
#pragma once
#include <cstdint>

#include "ai/opening_fire.h"

// Smoke between the spotter and the most dangerous enemy it sees, for a
// side that attacks or advances.
void RequestSmokeScreen(int spotter);
// Gives at most one of the spotter's side's smoke guns a smoke mission on
// hex (x, y); the spotter's target hex becomes (x, y) first.
void AssignSmokeMission(int spotter, int x, int y);
// Scores every enemy the spotter's side could bring fire on and bombards
// the best; with none, ground near an objective or the expected front may
// be shelled instead.
void PlanBombardment(int spotter);
// The enemy PlanBombardment would pick for the spotter (-1 none). It only
// scores (drawing the random numbers the scoring draws); nothing is ordered.
int16_t BestBombardTarget(int spotter);
// Orders one, a few or all qualifying guns of the spotter's side to bombard
// hex (x, y) (clamped onto the map), each with its battery.
void AssignBombardment(int spotter, int x, int y);
// The rest of the unit's formation's battery joins its bombardment, each on
// a hex beside the target.
void ExtendToBattery(int unit);
// Moves each plotted bombardment of the side onto a better cluster of
// enemies nearby, or calls it off when the side's own troops are closer to
// the target than the enemy.
void ShiftBombardTargets(int side);
// 1 when an objective not held by `side` lies within 5 hexes of (x, y).
int NearUnheldObjective(int x, int y, int side);
