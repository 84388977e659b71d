// The grid of national flags the nation screens share: where each nation's
// flag stands and its button id. The dates between which a nation is
// offered are the set-up grid's (SetupFlagWindow). Every flag's help text
// is the nation's own name (NationName), the one every other screen shows.
#pragma once
#include <cstdint>
#include <functional>

struct NationFlag {
  int16_t nation;
  int16_t x, y;  // 640 x 480 layout of the ally screen and the picker
};

constexpr int kNationFlagCount = 92;
extern const NationFlag kNationFlags[kNationFlagCount];

// Button id of a nation's flag: 2 for nation 44, nation + 2 for 1..43,
// nation + 1 for 45..92; -1 for any other nation.
int NationFlagId(int nation);
// Whether the flag is offered at the scenario's date.
bool NationFlagShown(const NationFlag& flag);
struct Menu;
// Adds the flag of the nation as a shape button of the current screen shape
// (its picture for the scenario's date), with the nation's name as help
// text; a nation whose order-of-battle file is missing says so there.
void AddNationFlagButton(Menu* menu, int16_t id, int nation, int x, int y);
// The offered flags at their places of the ally screen and the picker.
void AddNationFlagButtons(Menu* menu);
// The same flags, in the same order, packed in six rows of sixteen from
// `top` down, for the set-up screens that hold much else besides.
void AddCompactFlagGrid(Menu* menu, int top);
// The help text of a nation's flag.
void SetNationFlagHelp(int16_t id, int nation);

// The loop both nation screens run until EXIT or CONTINUE, with their menu
// open: a flag click sets the side's nation and draws the screen again,
// EXIT puts back the nation the side had at entry, CONTINUE keeps the
// choice. Any other button goes to `other`, which may move the screen's
// offsets and returns true when the screen must be drawn again. The menu is
// closed on leaving; the side's nation is returned.
uint8_t RunNationFlagScreen(int side, Menu* menu, int16_t exitId, int16_t continueId,
                            const std::function<void(int dx, int dy)>& draw,
                            const std::function<bool(int16_t id, int* dx, int* dy)>& other);
