// Between campaign battles: the battlefield cleared of what belonged to the
// last battle, the core units restocked, and the SELECT UNIT TO REBUILD
// screen where campaign points fix, change and add to the core.
#pragma once
#include <cstdint>

// Strips the kept units of the last battle's state and frees the rest.
void ClearBattlefield();

// Restocks every core unit of side 0 in use and clears its dug-in flag.
void RepairCoreUnits();
// Ammunition, smoke, the EW rating and smoke dischargers (the two equipment
// bytes from the type), radio and the per-battle state of one unit.
void RepairUnit(int16_t unit);

// Points a fix of the unit costs, and what the list shows for it.
int RebuildCost(int16_t unit);
int RebuildShownCost(int16_t unit);
// Fixes the unit when gMoney covers its cost; else nothing.
void RebuildUnit(int16_t unit);
void RebuildSideUnits(int side);

// The campaign points earned since the last visit of the rebuild screen,
// added to gMoney (outside user campaigns held to 1,000..10,000).
void EarnCampaignMoney();

// Returns when the player presses Continue.
void RebuildScreen();
