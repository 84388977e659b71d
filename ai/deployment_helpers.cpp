#include "ai/deployment_helpers.h"

// stand-in until the computer deployment is built: no pairing.
void PairCarrierWithInfantry(int, int) {}
