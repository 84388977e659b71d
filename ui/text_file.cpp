#include "ui/text_file.h"

#include <cstring>

#include "runtime/data_paths.h"
#include "runtime/memory_pool.h"
#include "ui/panes.h"
#include "ui/text.h"

namespace {

constexpr int kTextBox = 6;
constexpr int kTextFileLine = 3000;

// The text's bytes from the offset, wrapped into the box, as many lines as
// fit; returns where the next page starts or kTextFileEnd.
int32_t ShowTextBytes(const uint8_t* data, int32_t size, int x0, int y0, int x1, int y1,
                      int present, int32_t startOffset) {
  const int keptPane = gCurrentPane;
  DefinePane(kTextBox, x0, y0, x1 + 1, y1 + 1);
  gCurrentPane = kTextBox;
  const int fontHeight = FontHeight(gFont);
  const int lineHeight = fontHeight + 1;
  const int maxWidth = x1 - x0 + 1;
  // Measured as the line will be drawn: fixed-pitch text takes a cell a
  // character.
  auto width = [](int ch) { return CharAdvance(ch); };

  int32_t offset = startOffset > 0 ? startOffset : 0;
  int top = y0;
  static char line[kTextFileLine + 1];
  while (offset < size && top + fontHeight < y1) {
    int length = 0, lineWidth = 0;
    bool inWord = false;
    int wordLength = 0;
    int32_t wordOffset = offset;
    bool forced = false;
    while (offset < size && lineWidth < maxWidth && length < kTextFileLine) {
      const uint8_t c = data[offset];
      if (c == '*') {
        ++offset;
        forced = true;
        break;
      }
      if (c < '!') {
        ++offset;
        if (inWord) {
          line[length++] = ' ';
          lineWidth += width(' ');
          inWord = false;
        }
        continue;
      }
      if (!inWord) {
        inWord = true;
        wordLength = length;
        wordOffset = offset;
      }
      char shown = static_cast<char>(c);
      if (c == '_' || (c == '.' && offset > 0 && data[offset - 1] == '.')) shown = ' ';
      line[length++] = shown;
      lineWidth += width(static_cast<uint8_t>(shown));
      ++offset;
    }
    // A word cut by the box's edge starts the next line instead, unless it
    // is the line's only word (moving it would never make progress).
    if (!forced && inWord && offset < size && wordLength > 0) {
      length = wordLength;
      offset = wordOffset;
    }
    line[length] = 0;
    PrintAt(1, top - y0, "%s", line);
    top += lineHeight;
  }

  const int32_t result = offset >= size ? kTextFileEnd : offset;
  if (present) PumpAndPresentPane(kTextBox);
  gCurrentPane = keptPane;
  return result;
}

}  // namespace

int32_t ShowTextFile(const char* path, int x0, int y0, int x1, int y1, int present,
                     int32_t startOffset) {
  auto* data = static_cast<const uint8_t*>(LoadWholeFile(path));
  if (!data) return -1;
  int32_t size = DataFileSize(path);
  const int block = PoolBlockSize(data);
  if (block >= 0 && size > block) size = block;
  const int32_t result = ShowTextBytes(data, size, x0, y0, x1, y1, present, startOffset);
  PoolFree(const_cast<uint8_t*>(data));
  return result;
}

int32_t ShowText(const char* text, int x0, int y0, int x1, int y1, int present) {
  return ShowTextBytes(reinterpret_cast<const uint8_t*>(text),
                       static_cast<int32_t>(std::strlen(text)), x0, y0, x1, y1, present, 0);
}
