// Where the computer's aircraft come in and leave for a mission, and the
// blast circle the loss rules draw on the map.
#pragma once

// The approach direction 0..5 from the aircraft's home side that passes
// over the most enemies and the fewest friends around its target hex (its
// bombing run counted along the way out); -1 when none is worth it.
int BestAirApproach(int unit);
// Sets an aircraft's entry and exit directions for its mission; nothing for
// a unit that does not fly. The battle rules reach it through their
// SetAirEntryExit hook.
void ChooseAirEntryExit(int unit);
// An outline circle of `radius` hexes around hex (x, y) on the map pane,
// drawn only while the blast code has gBlastCircleOn set.
void DrawBlastCircle(int x, int y, int radius, int colour);
