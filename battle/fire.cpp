#include "battle/fire.h"

// stand-in: the full rule comes with fire resolution
uint8_t gTargetGone = 0;
// stand-in: the full rule comes with fire resolution
uint8_t gCombatOccurred = 0;
