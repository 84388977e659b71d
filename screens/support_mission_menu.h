// The support mission menu: direct-fire hex picking, bombardments, airborne landings, spotters and air zones.
#pragma once
#include <cstdint>

// The turns for which missions are planned before the battle: the arrival
// of air transports, spotter planes and minelet batteries (1-42), and the
// bombardments of everything else (0-42).
extern int16_t gEntryTurn;
extern int16_t gBombardTurn;

// mode 0: pick a hex for a direct-fire order (its distance, 2000 for
// Escape); mode 1: the bombardment, airborne and spotter menu.
int16_t SupportMissionMenu(int16_t unit, int16_t mode);
