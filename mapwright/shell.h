// Mapwright's shell: entry point, window procedure, run phase, start-up
// reset and its own reader of the game's settings file.
#pragma once
#include <cstdint>

int EditorWinMain(int argc, char** argv);
void EditorMainDriver();
void EditorStartupReset();
void EditorIniSettings();
void EditorIniGameSection();
