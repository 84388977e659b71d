#include "battle/turret_classes.h"

// stand-in: the full rule comes with the class turret table
const std::array<uint8_t, 256> gClassTurret{};
