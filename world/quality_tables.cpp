// Troop quality by nation and year class: the base experience and morale of
// newly bought units and of their leaders, and of the price a unit of that
// quality costs.
#include <array>
#include <cstddef>
#include <cstdint>

#include "world/unit_creation.h"

namespace {

using Row = std::array<int16_t, kYearClasses>;
using Table = std::array<int16_t, 100 * kYearClasses>;

// Ours: every nation not set below takes these rows. They stay inside the
// 25..80 band of the set rows, with a modest rise over the decades, and the
// morale rows of nations 44 to 99 hold 0 before 1945 (year classes 0..6).
constexpr Row kDefaultExperience = {55, 55, 55, 55, 60, 60, 60, 60, 60, 60, 65, 65, 65};
constexpr Row kDefaultMorale = {60, 60, 60, 60, 60, 60, 60, 60, 60, 65, 65, 65, 65};

struct SetRow {
  int nation;
  Row values;
};

constexpr SetRow kExperienceRows[] = {
    {0, {70, 75, 75, 75, 75, 70, 70, 65, 65, 70, 75, 75, 75}},
    {11, {55, 55, 60, 60, 60, 65, 65, 65, 65, 65, 65, 65, 65}},
    {12, {60, 60, 60, 60, 65, 65, 65, 65, 65, 70, 70, 75, 80}},
};
constexpr SetRow kMoraleRows[] = {
    {0, {70, 75, 75, 75, 75, 75, 65, 65, 70, 70, 70, 70, 70}},
    {11, {55, 55, 60, 65, 65, 65, 65, 70, 70, 70, 70, 65, 65}},
    {12, {60, 60, 60, 65, 75, 75, 75, 65, 60, 60, 65, 70, 75}},
    {44, {0, 0, 0, 0, 0, 0, 0, 60, 70, 75, 75, 75, 75}},
};

template <std::size_t N>
constexpr Table Build(const Row& fallback, const SetRow (&rows)[N], bool blankEarlyLateNations) {
  Table t{};
  for (int n = 0; n < 100; ++n) {
    for (int c = 0; c < kYearClasses; ++c) {
      t[n * kYearClasses + c] = (blankEarlyLateNations && n >= 44 && c <= 6) ? 0 : fallback[c];
    }
  }
  for (const SetRow& r : rows) {
    for (int c = 0; c < kYearClasses; ++c) t[r.nation * kYearClasses + c] = r.values[c];
  }
  return t;
}

}  // namespace

const std::array<int16_t, 100 * kYearClasses> gBaseExperience =
    Build(kDefaultExperience, kExperienceRows, false);
const std::array<int16_t, 100 * kYearClasses> gBaseMorale = Build(kDefaultMorale, kMoraleRows, true);
