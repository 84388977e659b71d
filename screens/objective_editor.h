// The editor's victory objective screen.
// Stand-in until the screen is built.
#pragma once
#include <cstdint>

void ObjectiveEditorScreen();
