// Smoke on the map and the weapons that lay it.
#pragma once

void AddSmoke(int x, int y, int amount);
void FireSmoke(int firer, int weapon, int x, int y);
void FireAtHex(int firer, int weapon, int x, int y);
