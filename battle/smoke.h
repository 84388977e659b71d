// Smoke on the map: how it is made (every source passes through AddSmoke),
// how it thins and drifts with the wind at the end of each phase, smoke
// fired by guns, mortars and infantry, vehicle smoke dischargers and smoke
// screens; and the path by which cluster, minelet and area weapons and
// attack aircraft fire at a hex.
#pragma once
#include <cstdint>

// Where the first smoke round of the current fire action landed; the later
// weapons of the same action line up on it.
struct SmokeAimHex {
  int16_t x;
  int16_t y;
};
extern SmokeAimHex gSmokeAimHex;

// Adds smoke to a hex and refreshes its tile; 0 only refreshes the tile.
void AddSmoke(int x, int y, int amount);
// The end-of-phase smoke pass: smoke thins out and drifts downwind; burning
// hexes keep smoking.
void DriftSmoke();
// One weapon (0..3) of a unit with a smoke order fires smoke at (x, y).
void FireSmoke(int firer, int weapon, int x, int y);
// The unit's smoke dischargers cover the three hexes in front of it.
void FireSmokeDischargers(int16_t unit);
// A vehicle lays direct smoke between itself and an enemy.
void SmokeTowardsEnemy(int16_t unit, int16_t enemy);
// One weapon (0..3) fires at a hex through the bombardment routine.
void FireAtHex(int firer, int weapon, int x, int y);
