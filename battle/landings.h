// Airborne forces: gliders that fly in to their landing zone and land (or
// crash), transports that fly over their drop zone while the parachutists
// jump one by one, and the landing of every parachutist that jumped.
#pragma once
#include <cstdint>

// The side's due landings and drops, in unit order.
void ResolveLandings(int side);
// One glider's flight and landing.
void AirLanding(int glider);
// One transport's flight and drop.
void Paradrop(int aircraft);
// 1 when the aircraft's first passenger jumped; 0 when it carries none or
// the numbers are not those of live units.
uint8_t DropPassenger(int aircraft);
// Brings down and lands every unit of the side that jumped.
void LandingCasualties(int side);
