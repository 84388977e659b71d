// Game-state tables that every game file carries and that no subsystem owns
// alone yet: sight lists, way points, experience counters, names, reference
// points. Their layouts are file formats.
#pragma once
#include <cstdint>

#include "world/units.h"

#pragma pack(push, 1)
// A target reference point of the computer's artillery.
struct PriorityPoint {
  uint8_t used;
  uint8_t shown;
  int16_t x;
  int16_t y;
};
#pragma pack(pop)
static_assert(sizeof(PriorityPoint) == 6);

constexpr int kWayPointsPerFormation = 125;
constexpr int kPriorityPoints = 10;

extern uint8_t gLosList[kMaxUnits][kMaxUnits];                   // [spotter][seen]: 1 while seen
extern int16_t gWay[kMaxFormations][kWayPointsPerFormation][2];  // column, row; -1 empty
extern uint8_t gFormCon[kMaxFormations];  // 1: the computer controls the formation
extern int16_t gMech;
extern uint8_t gNameUsed[99 * 100];  // nation * 100 + name number
// Experience counters of units and leaders 0..999; the saved blocks of
// 0..499 and of 500..999 are apart (save/save_blocks.h).
extern int16_t gLeadExp[kMaxUnits][4];  // rally, infantry, artillery, armour command
extern int16_t gUnitExp[kMaxUnits];
extern char gMapName[100];
extern char gScenName[100];
extern int16_t gScenNotes;
extern uint8_t gHQ[780];
extern PriorityPoint gPri[2][kPriorityPoints];
// A side's focus hex, the point where the computer sets down the troops of
// its transport helicopters; -1 until the computer chooses it. It belongs
// to one map and is not saved: a new battle and a loaded one start without.
extern int16_t gFocusX[2];
extern int16_t gFocusY[2];
void ResetFocusHexes();
