// Unit references in the battle rules: units are 0..999; orders above 1000 name hexes; -1 is none.
#pragma once
#include <cstdint>
inline bool IsUnitRef(int v) { return v >= 0 && v < 1000; }
