/*
 * Keeps button help lines in a fixed table keyed by id, where id 0 marks a free entry and
 * gHelpTextsUsed bounds the scan.
 */
#include "ui/help_text.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

HelpText gHelpTexts[kHelpTextCount];
int16_t gHelpTextsUsed = 0;
uint32_t gHelpTextsCleared = 0;

namespace {
constexpr int kHelpFormatSize = 500;
}  // namespace

int16_t SetHelpText(int id, const char* format, ...) {
  char text[kHelpFormatSize];
  va_list args;
  va_start(args, format);
  if (format)
    std::vsnprintf(text, sizeof text, format, args);
  else
    text[0] = 0;
  va_end(args);

  // The entry already holding the id is reused, else the first free one; with entries 0 and 5
  // used, a new id goes to entry 1 and the count stays 6.
  int holding = -1, firstFree = -1, highest = -1;
  for (int i = 0; i < kHelpTextCount; ++i) {
    if (gHelpTexts[i].id == id && holding < 0) holding = i;
    if (gHelpTexts[i].id == 0) {
      if (firstFree < 0) firstFree = i;
    } else {
      highest = i;
    }
  }
  const int entry = holding >= 0 ? holding : firstFree;
  int count = highest + 1;
  // When the table is full the text is dropped, but the count is still recomputed.
  if (entry >= 0) {
    HelpText& h = gHelpTexts[entry];
    std::memset(h.text, 0, sizeof h.text);
    std::memcpy(h.text, text, std::min(std::strlen(text), sizeof h.text));
    h.text[sizeof h.text - 1] = 0;
    h.id = static_cast<int16_t>(id);
    if (entry + 1 > count) count = entry + 1;
  }
  gHelpTextsUsed = static_cast<int16_t>(count);
  return gHelpTextsUsed;
}

void ClearHelpTexts() {
  std::memset(gHelpTexts, 0, sizeof gHelpTexts);
  gHelpTextsUsed = 0;
  ++gHelpTextsCleared;
}
