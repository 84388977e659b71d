// Formation way-points: the route a formation's units follow.
#pragma once

// Drops way-point 0 of the formation once its units have reached it: one
// way-point per call.
void AdvanceWayPoints(int formation);
