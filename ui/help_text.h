// The help-text table: the line each button id shows on the title bar while
// the mouse is over it.
#pragma once
#include <cstdint>

struct HelpText {
  int16_t id;      // 0: free entry
  char text[100];  // at most 99 characters
};
static_assert(sizeof(HelpText) == 102, "help entries are 102 bytes");

enum { kHelpTextCount = 999 };
extern HelpText gHelpTexts[kHelpTextCount];
extern int16_t gHelpTextsUsed;  // entries to scan: highest used index + 1
// Bumped by every ClearHelpTexts, so the hover line knows to forget what it
// showed.
extern uint32_t gHelpTextsCleared;

int16_t SetHelpText(int id, const char* format, ...) __attribute__((format(printf, 2, 3)));
void ClearHelpTexts();
