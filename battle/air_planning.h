// The AIRBORNE and SPOTTERS pages of the support-mission screen: one row of
// buttons per aircraft that may be given a landing zone or an observation
// area, the page buttons, and the air entry and exit zone buttons around
// the mini-map. The screen owns the loop and what the buttons do; these
// routines lay the buttons out with their help texts and states.
#pragma once
#include <cstdint>

#include "world/units.h"

struct Menu;

// Units per page.
constexpr int kPlanningRows = 21;

// Button ids of a listed unit u and of the page and zone buttons.
enum : int {
  kPlanRowId = 1000,
  kPlanPickId = 2000,
  kPlanSmokeId = 3000,
  kPlanCancelId = 4000,
  kPlanInfoId = 5000,
  kPlanShiftId = 6000,
  kPlanClusterId = 7000,
  kPlanFirstPageId = 8000,
  kPlanNextPageId = 8001,
  kPlanEntryZoneId = 10000,
  kPlanExitZoneId = 10600,
};

// Which units may take a mission now, one byte per unit; shared with the
// fire-mission list of the same screen.
extern uint8_t gCanBombard[kMaxUnits];
extern uint8_t gCanSmoke[kMaxUnits];
extern uint8_t gCanCluster[kMaxUnits];
// The air zones chosen on the screen (0..7).
extern int16_t gAirEntryZone;
extern int16_t gAirExitZone;
// The screen's menu, to which the pages add their buttons.
extern Menu gSupportMenu;

// Both return the number of unit rows laid out. planner: the unit whose
// side plans; showZones: add the zone buttons; shiftUnit: the unit whose
// mission is being shifted; skip: listed units passed over (paging).
int16_t PlanLandingZone(int planner, uint8_t showZones, int shiftUnit, int skip);
int16_t PlanObservationArea(int planner, uint8_t showZones, int shiftUnit, int skip);
// The air entry and exit zone buttons round the mini-map (zones 1-3 and
// 5-7), the current ones shown pressed; the fire-mission list adds them too.
void AddAirZoneButtons();
