// Fire missions and bombardment.
#pragma once
#include <cstdint>

// stand-in: the full rule comes with bombardment
extern uint8_t gClusterVolley;
// stand-in: the full rule comes with bombardment
extern uint8_t gBombardActive;
