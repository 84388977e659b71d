#include "battle/landings.h"

// stand-in: the full rule comes with air landings
void ResolveLandings(int) {}
// stand-in: the full rule comes with air landings
void LandingCasualties(int) {}
