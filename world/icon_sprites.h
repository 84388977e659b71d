// Which icon sprites draw each unit icon: a hull and a turret sprite number
// per icon (negative: none). The game reads the data set's icon table, so
// the icon files and the sprites always agree.
#pragma once
#include <array>
#include <cstdint>

#include "formats/icon_table.h"

constexpr int kIconCount = kIconShapeEntries;
inline const std::array<std::array<int16_t, 2>, kIconCount>& gIconSprites = gIconShapes;
