// Fire by plan rather than by spotter: the opening barrage, bombardment and
// air strikes before the first turn with the far goal hexes of an attack,
// mortar smoke in the first turns, guns defending valuable objectives, fire
// near the expected front line, and guns answering what the other side does
// on a hex.
#pragma once
#include <cstdint>

// First and last rows of each side's deployment band, written by the
// computer deployment; 0 means not known (the plans use 5 and gMaxY - 5).
extern int16_t gDeployRowMin[2];
extern int16_t gDeployRowMax[2];

// 0 when the unit is of `side` or hidden from the other side; else 1 when
// an objective worth 50 or more lies within `distance` hexes of it.
int NearValuableObjective(int side, int unit, int distance);
// The side's mortars and field guns fire on the nearest enemy threatening a
// valuable objective; 1 when at least one was ordered.
int FireOnObjectiveThreat(int side);
// Mortar smoke in turns 1, 3, 5, 7 and 9 (from turn 5 after the defence of
// objectives).
void PlanMortarSmoke(int side);
// Far goal hexes towards the enemy edge for the side's units, held until a
// little past half the battle.
void SetAttackGoals(int side);
// The plans of the side before turn 1: goals, and by its mission an opening
// bombardment or air strikes and the opening barrage.
void PlanOpeningFireMissions(int side);
void PlanOpeningBombardment(int side);
void PlanOpeningAirStrikes(int side);
// Smoke or fire near the expected front line, for an attacking side in its
// first nine turns.
void PlanFrontLineFire(int spotter);
