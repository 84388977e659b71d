// Battle routines for the computer side.
#pragma once
#include <cstdint>

// stand-in: the full rule comes with the computer side's routines
extern int16_t gThreatUnit;
