#include "battle/end_of_phase.h"

// stand-in: the full rule comes with the end of phase
void BailOutCrew(int16_t, int16_t, int16_t) {}

// stand-in: the full rule comes with the end of phase
int16_t RemountCrew(int16_t, int16_t, int16_t) { return -1; }
