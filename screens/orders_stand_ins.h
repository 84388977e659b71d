// Routines and globals of the orders screen that the battle menus use. The
// orders screen's own files (orders_phase, unit_stepping, unit_info_panel)
// define the same names with the same declarations: when they join this
// tree, delete this pair and include those headers instead.
#pragma once
#include <cstdint>

// The unit picked in the HQ menu; the orders screen also keeps its current
// unit here.
extern int16_t gHqMenuUnit;
// 1 while map move orders go to the whole selected formation.
extern uint8_t gFormationMode;

// The next unit of the side in (formation, member) order, wrapping; all 1
// takes every unit in use. Each returns its start unit when there is no
// other; the previous and next-formation steps return a negative start
// unchanged.
int16_t FindNextUnit(int unit, int side, uint8_t all);
int16_t FindPreviousUnit(int unit);
// The first unit (lowest index) of the next formation number that has a
// unit on the map, wrapping.
int16_t FindNextFormationUnit(int unit);

// The unit's panel in the message bar (draws nothing here).
void UnitInfoPanel(int unit, uint8_t present);
