#include "mapgen/generator_vars.h"

int16_t gJungle;
int16_t gGenRough;
uint8_t gArid;
uint8_t gSavannah;
