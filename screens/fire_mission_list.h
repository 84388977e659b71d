// The BOMBARD page of the support mission menu: one row of buttons for each
// artillery, mortar, rocket and strike-aircraft unit of the spotter's side,
// and which missions each may be given on the spotter's target hex. The
// menu owns the loop and acts on the clicks; this lays the buttons out.
#pragma once
#include <cstdint>

#include "battle/air_planning.h"
#include "world/units.h"

// One byte per unit number, cleared by every list: 1 when the unit may be
// given that mission now. The same tables the AIRBORNE and SPOTTERS pages
// fill, so the menu reads one set whatever the page.
inline uint8_t (&gSmokeAllowed)[kMaxUnits] = gCanSmoke;
inline uint8_t (&gBombardAllowed)[kMaxUnits] = gCanBombard;
inline uint8_t (&gClusterAllowed)[kMaxUnits] = gCanCluster;

// One byte per unit number, cleared by every list: 1 when the unit's guns
// cannot reach the spotter's target hex, so that it may fire neither a
// bombardment nor smoke there.
extern uint8_t gFireMissionOutOfReach[kMaxUnits];

// Rows on a page, and how far "Next page" moves the page start.
constexpr int kFireMissionRows = 21;
constexpr int kFireMissionPageStep = 20;

// Adds the rows to gSupportMenu (opened by the caller on the right panel)
// from the listed unit after pageStart on; with showAirZones the air entry
// and exit zone markers too. shiftingUnit (-1 none) has its shift button
// shown pressed. Returns the number of rows drawn.
int16_t FireMissionUnitList(int16_t spotter, uint8_t showAirZones, int16_t shiftingUnit,
                            int16_t pageStart);
