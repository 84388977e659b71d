// The engineers' build menu of the current side.
// Stand-in until the screen is built.
#pragma once
#include <cstdint>

void BuildMenu();
