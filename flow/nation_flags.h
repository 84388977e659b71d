// The grid of national flags that the ally screen and the nation picker
// share: where each nation's flag stands, its button id and the name the ally
// screen gives it. The dates between which a nation is offered are the set-up
// grid's (SetupFlagWindow).
#pragma once
#include <cstdint>
#include <functional>

struct NationFlag {
  int16_t nation;
  int16_t x, y;           // 640 x 480 layout
  const char* allyName;   // help text on the ally screen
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

// The loop both nation screens run until EXIT or CONTINUE, with their menu
// open: a flag click sets the side's nation and draws the screen again,
// EXIT puts back the nation the side had at entry, CONTINUE keeps the
// choice. Any other button goes to `other`, which may move the screen's
// offsets and returns true when the screen must be drawn again. The menu is
// closed on leaving; the side's nation is returned.
uint8_t RunNationFlagScreen(int side, Menu* menu, int16_t exitId, int16_t continueId,
                            const std::function<void(int dx, int dy)>& draw,
                            const std::function<bool(int16_t id, int* dx, int* dy)>& other);
