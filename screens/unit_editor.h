// The editor's unit data screen.
// Stand-in until the screen is built.
#pragma once
#include <cstdint>

void UnitEditorScreen(int16_t unit);
