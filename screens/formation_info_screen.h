// The information text of a formation type.
// Stand-in until the screen is built.
#pragma once
#include <cstdint>

void FormationInfoScreen(int16_t nation, int16_t formationType);
