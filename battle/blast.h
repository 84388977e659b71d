// Blast and terrain damage: the units around an exploding round, and the
// marks it leaves on the ground (craters, rubble, falling bridges, fires,
// collapsing buildings).
#pragma once
#include <cstdint>

// Weapon codes of ApplyHitToTerrain besides the weapon slots 0..499: an
// explosion without a weapon (an ammunition carrier, a crashing aircraft),
// and the map editor's heavy damage brush.
constexpr int kNoWeaponExplosion = 999;
constexpr int kHeavyDamageBrush = 888;

// The blast of a round at (x, y) over the units around it. target is the
// unit the round was fired at, 1004 for a stray direct-fire round, negative
// for a bombardment round; kind is the ammunition kind.
void BlastRadius(int x, int y, int target, int firer, int weapon, int kind);
// The blast's reach in hexes for those values (draws the one roll of the
// radius); -1 when the round makes no blast at all.
int BlastReach(int x, int y, int target, int firer, int weapon, int kind);
// Crater, building damage or a falling bridge for a blast value.
void DamageHex(int x, int y, int blast);
// A building on (x, y), a hex on the map, falls: the hex takes a blast as
// heavy as any and is left rubble, the building flags given cleared and
// the paved tiles under the building shown as its road.
void BringDownBuilding(int x, int y, uint32_t building);
// The terrain effect of a hit with a weapon slot (or one of the codes
// above); area is 1 for indirect or area fire.
void ApplyHitToTerrain(int x, int y, int weapon, int area);
// Foot units inside a collapsing building lose up to n men each, never the
// last one.
void CollapseCasualties(int x, int y, int n);
// The marker object of a crater or building damage on the hex: the first
// free-map-object record that stands on the hex or is free; -1 when every
// record is taken.
int FindCraterObject(int x, int y);
