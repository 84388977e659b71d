// Sight shown on the map: hexes a unit cannot see shaded, lines between
// units.
#pragma once

// Shades (display mark 1) every hex the unit cannot see or that lies
// outside its facing arc; the rest plain.
void ShadeHexesOutsideView(int unit);
// Shades every hex the unit has no line of sight to.
void ShadeHexesOutOfSight(int unit);
// A colour-15 line between the hexes of map objects a and b, presented.
void DrawLineBetweenUnits(int a, int b);
