// Smoke on the map and the weapons that lay it.
#pragma once
#include <cstdint>

// Adds smoke to a hex and refreshes its tile; 0 only refreshes the tile.
void AddSmoke(int x, int y, int amount);
void FireSmoke(int firer, int weapon, int x, int y);
void FireAtHex(int firer, int weapon, int x, int y);
// A vehicle lays direct smoke between itself and an enemy.
void SmokeTowardsEnemy(int16_t unit, int16_t enemy);
// stand-in: the full rule comes with smoke
// One salvo of the vehicle's smoke dischargers.
void FireSmokeDischargers(int16_t unit);
