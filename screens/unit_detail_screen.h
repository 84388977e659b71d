// The unit detail screen: the full-screen data sheet of one unit and its
// leader, where a player renames them, switches single weapons off and on,
// holds the smoke dischargers and raises or lowers a helicopter. The battle
// screens open UnitDetailScreen; the campaign's rebuild screen opens
// UnitDataScreen, which shows any unit and hands fixed-wing aircraft to the
// small AircraftUnitPage box over the map.
#pragma once
#include <cstdint>

// 1 when the unit's flight level changed (the caller then refreshes its
// spotting as for a move), else 0. A unit number outside the table shows
// nothing and returns 0.
uint8_t UnitDetailScreen(int16_t unit);
// The same sheet without the armour-kind and Information buttons and the
// electronic-warfare line; 0 for a fixed-wing aircraft, which gets
// AircraftUnitPage instead.
uint8_t UnitDataScreen(int16_t unit);
// The aircraft box over the map; waits for a key or a click.
void AircraftUnitPage(int16_t unit);

// The experience badge's frame of actmenu.shp: 9 from 100, 8 from 80, 7 from
// 50, else 6.
int ExperienceBadgeFrame(int experience);

// One kill mark below the leader's "Kills:" line: a frame of actmenu.shp at
// (x, y) of pane 5.
struct KillMark {
  int16_t frame;
  int16_t x, y;
};
// The marks of a leader's kills from (x, y) down: the hundreds as frame 10
// and the tens as frame 4, three to a row, then the units as frame 5, five
// to a row; sizes from the loaded actmenu.shp. Fills at most `capacity`
// marks and returns how many were filled.
int KillMarkLayout(int kills, int x, int y, KillMark* out, int capacity);
