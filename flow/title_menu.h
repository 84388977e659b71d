// State of the title menu that start-up sets before the menu first runs,
// and what the title menus say of the start.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

extern int16_t gTitleMenuMode;  // 4 at start-up
extern uint8_t gTitleMenuFlags[2];

// What the start put right of changes stopped in the game folder
// (StoppedChangesFound), printed in the current pane and ink from (x, y),
// in lines `lineStep` apart that fit `width`, at most `maxLines` of them.
// The game's title menu and the map editor's main menu say it so until the
// user turns to something else. Nothing when nothing was stopped.
void PrintStoppedChanges(int x, int y, int width, int lineStep, int maxLines);
// The lines it prints, in the current font: every damaged folder's state
// first, in whole lines, whatever its record says; then the rest of what
// was found, the details under each state going first when all does not
// fit; then each damaged record's story in the lines left, cut after a
// whole word.
std::vector<std::string> StoppedChangeLines(int width, int maxLines);
