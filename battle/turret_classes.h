// Per-class turret table: 1 when the class turns its turret apart from its hull.
#pragma once
#include <array>
#include <cstdint>

extern const std::array<uint8_t, 256> gClassTurret;
