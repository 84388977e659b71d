// Sets a whole formation down around the cursor hex before the battle: the
// deployment screen's "whole formation" order and the computer's compact
// placement share it.
#pragma once
#include <cstdint>

// Places every unit of the formation that may stand on the map at its place
// of the formation pattern around gCursorX/gCursorY (or, one time in three,
// at a random spot nearby), facing as the formation's HQ faces. Never fails:
// a unit that finds no good hex in 50 retries takes its last target.
// With a column test (the deployment screen's own side of the line), a hex
// it refuses counts as bad, and a unit whose last target it still refuses
// is not placed at all: it stays where it stood. Returns how many units
// stayed so, the first of them in *firstLeft (when given; -1 for none).
using DeployColumnTest = bool (*)(int side, int x);
int DeployFormationAtCursor(int formation, DeployColumnTest allowed = nullptr, int16_t* firstLeft = nullptr);
