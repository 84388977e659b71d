#include "battle/reinforcements.h"

// stand-in: reinforcements keep waiting off the map until their arrival
// rules are built.
void ArriveReinforcements(int) {}
