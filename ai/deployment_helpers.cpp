#include "ai/deployment_helpers.h"

// stand-ins until the computer deployment and obstacle lines are built:
// no pairing, and no minefield ahead.
void PairCarrierWithInfantry(int, int) {}
int16_t NearestMinefieldAhead(int) { return 999; }
