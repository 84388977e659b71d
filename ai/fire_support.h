// The computer's fire support during its turn: smoke screens, bombardments
// planned by its spotters, and the shift of targets onto the enemy.
#pragma once

void RequestSmokeScreen(int spotter);
void AssignSmokeMission(int spotter, int x, int y);
void PlanBombardment(int spotter);
void ShiftBombardTargets(int side);
// Opening and pre-planned missions: mortar smoke, fire on the front line.
void PlanMortarSmoke(int side);
void PlanFrontLineFire(int spotter);
