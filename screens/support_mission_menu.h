// The support mission menu: direct-fire hex picking, bombardments, airborne landings, spotters and air zones.
// Stand-in until the screen is built.
#pragma once
#include <cstdint>

// mode 0: pick a hex for a direct-fire order (its distance, 2000 for
// Escape); mode 1: the bombardment, airborne and spotter menu.
int16_t SupportMissionMenu(int16_t unit, int16_t mode);
