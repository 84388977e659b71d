// The mini-map: the map at one pixel per hex in pane 7, with objectives, the
// map view's rectangle and the units a side can see; a click on it centres
// the map view.
#pragma once
#include <cstdint>

#include "world/map_data.h"

// 1 until game start-up clears it; DrawMiniMap does nothing meanwhile.
extern uint8_t gMiniMapDisabled;
// Set while the end-of-phase pass resolves air runs, drops and spotting.
extern uint8_t gAirRunActive;

// Terrain colour of a hex on the mini-map.
int MiniMapColour(int x, int y);
// Side 0 or 1 also draws units; 2 or more terrain, objectives and the view
// rectangle only.
void DrawMiniMap(int side, int present);
bool MiniMapClick(int side, int setCursor);
