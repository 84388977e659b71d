// Smoke on the map.
#pragma once
#include <cstdint>

// Adds smoke to a hex and refreshes its tile; 0 only refreshes the tile.
void AddSmoke(int x, int y, int amount);
// A vehicle lays direct smoke between itself and an enemy.
void SmokeTowardsEnemy(int16_t unit, int16_t enemy);
