// The encyclopaedia of one nation's unit types.
// Stand-in until the screen is built.
#pragma once
#include <cstdint>

void EncyclopaediaScreen();
