// The help screen: the game's help texts, one text file per topic, shown a
// page at a time.
#pragma once
#include <cstdint>

// Topics: 0 main, 1 turn-file games, 2 game play, 3 deployment, 4 scenario
// editor, 5 map generator. Runs until EXIT; the caller rebuilds its own
// screen afterwards.
void HelpScreen(int16_t topic);

// A help page the program holds itself, for a tool whose help is none of the
// game's topics: the title, the text ("*" ends a line; the text fits one
// page) and EXIT. EXIT or Escape closes it; the caller rebuilds its screen.
void TextHelpScreen(const char* title, const char* text);
