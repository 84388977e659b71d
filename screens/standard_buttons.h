// The caption colours most full-screen buttons are drawn with.
#pragma once

struct Button;

// Button draw hook: the inks of the six text colour tables the button
// states draw with become 11, 11, 14, 15, 13 and 118.
void StandardButtonColours(Button* button);
