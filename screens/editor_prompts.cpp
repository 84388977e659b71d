/*
 * Wraps the line editor into the scenario editor's prompts: each prompt edits a fixed 120-byte
 * line through AskOn, then turns the typed line into the caller's value.
 */
#include "screens/editor_prompts.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ui/panes.h"
#include "ui/text.h"
#include "ui/toolkit.h"

namespace {

constexpr int kTitleBar = 4;
constexpr int kPromptColour = 12;
constexpr int kLine = 120;

// strtol in base 10 ignores text after the digits, so "12abc" reads as 12; isNumber is false only
// when no number could be read at all, as on an empty or blank line.
long ReadNumber(const char* text, bool* isNumber = nullptr) {
  char* end = nullptr;
  const long n = std::strtol(text, &end, 10);
  if (isNumber) *isNumber = end != text;
  return n;
}

// Resets margin, pane colour and background before every prompt, and drops any pending key so it
// is not taken as typing.
bool AskOn(int pane, const char* prompt, int x, char (&line)[kLine]) {
  gTextLeft = 1;
  WipePaneRecorded(pane, kPromptColour);
  gCurrentPane = pane;
  gTextBackground = -1;
  gPendingKey = 0;
  return EditLinePrompt(pane, line, prompt ? prompt : "", 0, kLine, x, 3, nullptr);
}

bool Ask(const char* prompt, int x, char (&line)[kLine]) { return AskOn(kTitleBar, prompt, x, line); }

}  // namespace

bool AskEditorNumber(const char* prompt, long* value) { return AskEditorNumberOnPane(kTitleBar, prompt, value); }

bool AskEditorNumberOnPane(int pane, const char* prompt, long* value) {
  char line[kLine] = "";
  if (!AskOn(pane, prompt, 3, line)) return false;
  *value = ReadNumber(line);
  return true;
}

bool AskEditorTypedNumber(const char* prompt, long* value) {
  char line[kLine] = "";
  if (!Ask(prompt, 3, line)) return false;
  bool isNumber = false;
  const long n = ReadNumber(line, &isNumber);
  if (isNumber) *value = n;
  return isNumber;
}

bool AskEditorValue(const char* prompt, long current, long* value) {
  char line[kLine];
  std::snprintf(line, sizeof line, "%ld", current);
  if (!Ask(prompt, 3, line)) return false;
  *value = ReadNumber(line);
  return true;
}

bool AskEditorText(const char* prompt, int x, char* text, size_t size) {
  char line[kLine];
  std::snprintf(line, sizeof line, "%s", text ? text : "");
  // The prompt is still shown when text is null or size is 0, but nothing is written back; a
  // longer answer is cut to size-1 bytes.
  if (!Ask(prompt, x, line) || !text || size == 0) return false;
  std::snprintf(text, size, "%s", line);
  return true;
}

// For example 300 gives 255 and -5 gives 0.
unsigned char ClampToByte(long value) {
  return static_cast<unsigned char>(value < 0 ? 0 : value > 255 ? 255 : value);
}
