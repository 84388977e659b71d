// The program shell's state that the lower floors read: the game folder
// every data path is built on, the window and screen metrics, the cursors
// and whether media start-up succeeded. The shell (app/) sets it.
#pragma once
#include <cstdint>
#include <string>

#include "formats/file_transaction.h"
#include "platform/sal.h"

extern char gGameFolder[260];  // current folder at entry; every data path is built on it
extern uint8_t gComStarted;    // media start-up succeeded; sound and intro need it
extern int gFullScreenAreaWidth, gFullScreenAreaHeight;
extern int gFrameWidth;
extern int gRequestedWidth, gRequestedHeight;
extern int gMainWindow;
extern SalCursor gCursorArrow, gCursorGunsight, gCursorHourglass;
extern uintptr_t gIdleTimer;
extern int gSystemLayerDown;

// What the start put right of changes of files that a program stopped in
// the game folder, in a few lines for the user; empty when nothing was
// stopped there. The shell's start sets it; the title menus of the game and
// the map editor show it.
const std::string& StoppedChangesFound();
void SetStoppedChangesFound(std::string text);
// The same from what the start found, which the menus also keep whole:
// they name each damaged folder from its record, not from the text.
void SetStoppedChangesFound(const LeftBehind& found);
// What the start found; empty when only a text was given.
const LeftBehind& StoppedChangesLeftBehind();
