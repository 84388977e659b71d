// What screens and rules ask of the program's window: the error box, the
// mouse cursor, and the system layer's options after a preference change.
#pragma once

// A modal error box; colour cycling pauses while it is up.
void ShowErrorBox(const char* caption, const char* text);
// 0 the arrow, 1 the gunsight, 2 the hourglass; other kinds change nothing.
void SetMouseCursor(int kind);
void ApplySystemOptions();
