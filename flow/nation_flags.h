// The grid of national flags that the ally screen and the nation picker
// share: where each nation's flag stands, its button id, the name the ally
// screen gives it and the dates between which the nation exists.
#pragma once
#include <cstdint>

struct NationFlag {
  int16_t nation;
  int16_t x, y;           // 640 x 480 layout
  const char* allyName;   // help text on the ally screen
  int16_t from[2], to[2]; // month, year since 1900; 0 0 = always offered
};

constexpr int kNationFlagCount = 92;
extern const NationFlag kNationFlags[kNationFlagCount];

// Button id of a nation's flag: 2 for nation 44, nation + 2 for 1..43,
// nation + 1 for 45..92; -1 for any other nation.
int NationFlagId(int nation);
// Whether the flag is offered at the scenario's date.
bool NationFlagShown(const NationFlag& flag);
// Adds the offered flags to the menu as shape buttons of the current screen
// shape; help is the allied name or, when false, the nation's own name.
struct Menu;
void AddNationFlagButtons(Menu* menu, bool allyNames);
