// The way-point screen: a person lays the route a formation's units follow,
// and the routes of a side drawn on the map.
#pragma once
#include <cstdint>

// Centres the view on hex (x, y) and draws the routes of every formation of
// the formation's side, the formation's own on top. Returns the number of
// the next way-point to lay for the formation: one past its last drawn
// way-point, 0 when none, at most 124.
int16_t DrawWayPoints(int x, int y, int formation);
// The screen; returns when the player leaves it.
void WayPointScreen(int formation);
