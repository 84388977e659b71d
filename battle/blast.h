// Blast and terrain damage.
#pragma once

// stand-in: the full rule comes with blast and terrain damage
void BlastRadius(int x, int y, int target, int firer, int weapon, int kind);
// stand-in: the full rule comes with blast and terrain damage
void ApplyHitToTerrain(int x, int y, int weapon, int area);
