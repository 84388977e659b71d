// Fire missions and bombardment: how long a planned mission takes to come
// in, the priority hexes a side may register, the missions fired in the
// end-of-phase pass, one round of area fire with its aim error, scatter and
// blast on the units in the hex, scattered minefields, and the look ahead of
// an aircraft along its heading.
#pragma once
#include <cstdint>

// Set while the bombardment routines resolve area fire.
extern uint8_t gClusterVolley;
// Set while a direct-fire attack on a hex is resolved.
extern uint8_t gDirectHexAttack;
// 1 while a bombardment round is resolved.
extern uint8_t gBombardActive;

// Explosions of a fast-artillery mission, replayed together once its volleys
// are done.
constexpr int kExplosionQueueSize = 50;
struct QueuedExplosion {
  int16_t x;
  int16_t y;
  int16_t effect;
  uint8_t count;
  uint8_t spread;
};
struct ExplosionQueue {
  QueuedExplosion entry[kExplosionQueueSize];
  int16_t count;
};
extern ExplosionQueue gExplosionQueue;
// Where the previous round landed.
struct ImpactHex {
  int16_t x;
  int16_t y;
};
extern ImpactHex gLastImpactHex;

// Volleys a mission fires per turn (may store 9 as the rate of fire of a
// light aircraft that has none).
int16_t VolleysPerTurn(int unit);
// The countdown (sixths of a turn) of a mission fired by firer and observed
// by spotter at the spotter's target hex; 0 for a bad unit.
uint16_t FireMissionDelay(int firer, int spotter, int sameHex);
// 1 when one of the side's priority records holds the hex.
uint8_t IsPriorityTarget(int side, int x, int y);
// How many priority hexes the side may mark, 0..10.
int16_t PriorityTargetAllowance(int side);
// Marks or unmarks the cursor hex for the side.
void TogglePriorityTarget(int side);
// Fires the due missions of the side.
void ResolveBombardments(int side);
// One round of a weapon slot at a hex.
void BombardHex(int firer, int slot, int x, int y);
// The effect of one impact on the units on the hex.
void BlastHex(int firer, int slot, int x, int y, int blastValue, int weapon, int warhead,
              int weaponClass, int blindFlag, int firerClass, int kind);
// Lays or thickens an artillery-scattered minefield on the hex.
void LayScatteredMines(int x, int y);
// Rebuilds the aircraft's row of the spotting matrix from what it sees along
// its heading.
void SightAlongHeading(int aircraft);
