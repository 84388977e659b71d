/*
 * Holds the battle's global tables, sized by the unit, formation and priority-point limits, and
 * both sides' focus coordinates, which start at -1 and ResetFocusHexes returns there.
 */
#include "world/battle_state.h"

uint8_t gLosList[kMaxUnits][kMaxUnits];
int16_t gWay[kMaxFormations][kWayPointsPerFormation][2];
uint8_t gFormCon[kMaxFormations];
int16_t gMech;
uint8_t gNameUsed[99 * 100];
int16_t gLeadExp[kMaxUnits][4];
int16_t gUnitExp[kMaxUnits];
char gMapName[100];
char gScenName[100];
int16_t gScenNotes;
uint8_t gHQ[780];
PriorityPoint gPri[2][kPriorityPoints];
int16_t gFocusX[2] = {-1, -1};
int16_t gFocusY[2] = {-1, -1};

void ResetFocusHexes() {
  for (int side = 0; side < 2; ++side) {
    gFocusX[side] = -1;
    gFocusY[side] = -1;
  }
}
