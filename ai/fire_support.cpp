#include "ai/fire_support.h"

// stand-ins: the computer asks for no fire missions until its fire
// planners are built; the turn goes on without them.
void RequestSmokeScreen(int) {}
void AssignSmokeMission(int, int, int) {}
void PlanBombardment(int) {}
void ShiftBombardTargets(int) {}
void PlanMortarSmoke(int) {}
void PlanFrontLineFire(int) {}
