// Mapwright's shell: entry point, window procedure, run phase, start-up
// reset and its own reader of the game's settings file.
//
// The window procedure writes the toolkit's input globals (ui/toolkit.h):
// the mouse, the pending key and the four arrow-key scroll requests
// gScrollKeys (right, left, up, down), which the editor never lets exceed 1.
#pragma once
#include <cstdint>

// Reads the system layer's back end from the command line (--headless,
// --input SCRIPT, --frames DIR, --fast as for the game), starts up, runs the
// main menu until EXIT and shuts down. 0 after an orderly end; 1 when the
// system layer or the main window could not be started.
int EditorWinMain(int argc, char** argv);
intptr_t EditorWindowProc(int window, uint32_t message, uintptr_t wParam, intptr_t lParam);
void EditorMainDriver();
void EditorStartupReset();
// The graphics, screen and debug sections, then EditorIniGameSection.
void EditorIniSettings();
void EditorIniGameSection();

// The editor's window and window class name.
inline constexpr const char* kEditorTitle = "The Voskworks Map Editor";
