// Spotter planes: the observation passes they fly over a chosen area, and
// the aircraft that wait off the map at base until their missions.
#pragma once
#include <cstdint>

// Before the first turn: transports, gliders and spotter planes (and what
// they carry) leave the map for their base.
void SendAirUnitsOffMap();
// Flies the side's due observation passes.
void RunSpottingRuns(int side);
// One pass: in at the edge, two circuits around the area, out again.
void SpottingRun(int plane);
