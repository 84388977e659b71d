// Feeds made-up SDL events to the SDL back end, so that tests can check
// what the window procedure receives without a person at a real display
// (they run on SDL's dummy video driver). Each returns false when the SDL
// back end is not running or SDL refuses the event.
#pragma once

// keyName as SDL names keys ("A", "Left", "Return", "F1", "Keypad Enter");
// text, when not null, follows as the typed text. modifiers: 1 Control,
// 2 left Alt held down.
bool SalSdlPushKey(const char* keyName, const char* text, int modifiers = 0);
// button: 1 left, 2 middle, 3 right (SDL's numbers); window coordinates.
bool SalSdlPushMouseButton(int button, bool down, int clicks, int x, int y);
bool SalSdlPushMouseMotion(int x, int y);
bool SalSdlPushQuit();
// Sets the keyboard's modifier state: 1 Shift, 2 Control held down.
bool SalSdlSetModifiers(int modifiers);
// Resizes the window as a person dragging its border would.
bool SalSdlResizeWindow(int width, int height);
