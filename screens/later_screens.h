// Screens the battle screens open that later work fills in. Each has its
// final name and arguments; for now each shows nothing and returns what
// leaving it at once would give.
#pragma once
#include <cstdint>

// mode 0: pick a hex for a direct-fire order (its distance, 2000 for
// Escape); mode 1: the bombardment, airborne and spotter menu.
int16_t SupportMissionMenu(int16_t unit, int16_t mode);
// Returns the formation shown last; a picked unit is left in gHqMenuUnit.
int16_t HqMenu(int16_t formation);
// 1 when the unit's flight level changed.
uint8_t UnitDetailScreen(int16_t unit);
void EncyclopaediaScreen();
