// Which icon sprites draw each unit icon: a hull and a turret sprite number
// per icon (-1 none). Sprite n is frame n % 100 + 1 of icon shape file n / 100.
#pragma once
#include <array>
#include <cstdint>

constexpr int kIconCount = 1000;

// Icon i has its hull at sprite 2i and its turret at 2i + 1; the icon shape
// files of the data set are laid out the same way.
constexpr std::array<std::array<int16_t, 2>, kIconCount> MakeIconSprites() {
  std::array<std::array<int16_t, 2>, kIconCount> table{};
  for (int i = 0; i < kIconCount; ++i) {
    table[i][0] = static_cast<int16_t>(2 * i);
    table[i][1] = static_cast<int16_t>(2 * i + 1);
  }
  return table;
}

inline constexpr auto gIconSprites = MakeIconSprites();
