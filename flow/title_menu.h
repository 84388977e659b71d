// State of the title menu that start-up sets before the menu first runs.
#pragma once
#include <cstdint>

extern int16_t gTitleMenuMode;  // 4 at start-up
extern uint8_t gTitleMenuFlags[2];
