#include "battle/computer_side.h"

// stand-in: the full rule comes with the computer side's routines
int16_t gThreatUnit = -1;
