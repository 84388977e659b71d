// Blast and terrain damage.
#pragma once
#include <cstdint>

// stand-in: the full rule comes with blast and terrain damage
void BlastRadius(int x, int y, int target, int firer, int weapon, int kind);
// stand-in: the full rule comes with blast and terrain damage
void ApplyHitToTerrain(int x, int y, int weapon, int area);
// Crater, building damage or a falling bridge for a blast value.
void DamageHex(int x, int y, int blast);
