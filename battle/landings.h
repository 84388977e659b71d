// Air landings and drops.
#pragma once

// stand-in: the full rule comes with air landings
void ResolveLandings(int side);
// stand-in: the full rule comes with air landings
void LandingCasualties(int side);
