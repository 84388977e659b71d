// One side's units in the order the headquarters and roster screens show
// them: formation by formation, and within a formation by unit number.
// Rebuilt by every caller before it walks the list; never saved.
#pragma once
#include <cstdint>

constexpr int kRosterSize = 1000;

struct FormationRoster {
  int16_t count;               // units listed
  int16_t unit[kRosterSize];   // the listed units in order; -1 past the count
};
extern FormationRoster gRoster;

// Lists the side's units by formation (formations in use of that side only)
// and unit number. Units are listed whether or not they are in use: each
// reader applies its own tests.
void BuildFormationRoster(int16_t side);
