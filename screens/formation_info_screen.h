// The information text of a formation type.
#pragma once
#include <cstdint>

void FormationInfoScreen(int16_t nation, int16_t formationType);
