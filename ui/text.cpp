/*
 * Draws text onto the game's panes in the current font and colour table, and runs the line editor
 * used for names, numbers and secrets. Each print call formats into the shared gPrintBuffer and
 * goes through DrawText on gCurrentPane. DrawText moves gTextX and gTextY, so PrintAtCursor
 * carries on where the last draw stopped. RunEditor redraws the buffer, serves window messages and
 * takes gPendingKey, then edits until Enter or Escape; the public editors and number prompts only
 * set it up. Because the buffer and cursor are shared, each print replaces the text of the one
 * before.
 */
#include "ui/text.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/sal.h"
#include "runtime/resources.h"
#include "ui/panes.h"
#include "ui/toolkit.h"

const void* gFont = nullptr;
int16_t gTextX = 0, gTextY = 0;
int16_t gTextLeft = 0;
uint8_t gTextFixedWidth = 0;
int16_t gTextBackground = -1;
char gPrintBuffer[kPrintBufferSize];
TextHook gTextHook = nullptr;

namespace {

constexpr int kEditorMaxText = 119;
constexpr int kNumberLine = 120;
constexpr int kPromptColour = 12;

// Without a font every width is 0, so text can be measured before a font is set.
int GlyphWidth(int ch) { return gFont ? VfxGlyphWidth(gFont, ch) : 0; }

const VfxPane* CurrentPane() {
  // Panes are indexed 0 to 29; an index out of range gives null, and DrawText then only moves the
  // cursor.
  return (gCurrentPane >= 0 && gCurrentPane < 30) ? gPane[gCurrentPane] : nullptr;
}

void FormatInto(const char* format, va_list args) {
  // Output is cut at 621 characters plus the terminator. A null format prints nothing.
  std::vsnprintf(gPrintBuffer, sizeof gPrintBuffer, format ? format : "", args);
}

void MakeCurrentAndWipe(int pane) {
  if (pane >= 0 && pane < 30) {
    gCurrentPane = pane;
    if (gPane[pane]) VfxWipePane(gPane[pane], kPromptColour);
  }
}

// One editing session shared by the editors: prompt null prints the text
// alone. Returns the key that ended it (13 or 27).
int RunEditor(int pane, char* buffer, const char* prompt, int clear, int limit, int x, int y,
              bool masked = false) {
  if (pane >= 0 && pane < 30) gCurrentPane = pane;
  if (!buffer) return 27;
  // kOfferText: the text is offered, and the first character typed takes
  // its place (Backspace edits it instead, Enter keeps it).
  bool offered = clear == kOfferText;
  // Any clear value other than 0 or kOfferText empties the buffer before the first draw.
  if (clear && !offered) buffer[0] = 0;
  int key = 0;
  do {
    char stars[kEditorMaxText + 1];
    const char* shown = buffer;
    if (masked) {
      // At most 119 stars are shown, which is the size of the star buffer.
      const size_t n = std::strlen(buffer) < kEditorMaxText ? std::strlen(buffer) : kEditorMaxText;
      std::memset(stars, '*', n);
      stars[n] = 0;
      shown = stars;
    }
    if (prompt)
      PrintAt(x, y, "%s %s", prompt, shown);
    else
      PrintAt(x, y, "%s", shown);
    PresentScreen();
    WaitingForInput(prompt && prompt[0] ? prompt : "a line of text");
    // Wait between passes as the other input loops do, rather than spin.
    SalSleep(5);
    SalServeMessages();
    // The key is taken and reset to 0, so the same keypress is not handled on the next pass.
    key = gPendingKey;
    gPendingKey = 0;
    int length = static_cast<int>(std::strlen(buffer));
    // The first printable key typed over offered text empties the buffer. The pane is wiped so the
    // old text does not stay on screen under the new.
    if (offered && key >= 32 && key <= 122 && length > 0) {
      buffer[0] = 0;
      if (const VfxPane* p = CurrentPane()) VfxWipePane(p, kPromptColour);
      offered = false;
      length = 0;
    }
    // Any other key, such as Backspace or Enter, ends the offer and keeps the text.
    if (key != 0) offered = false;
    // Only codes 32 to 122 are typed in. Room is kept for the terminator, so limit 10 allows 9
    // characters, and never more than 119.
    if (key >= 32 && key <= 122) {
      if (length < kEditorMaxText && length < limit - 1) {
        buffer[length] = static_cast<char>(key);
        buffer[length + 1] = 0;
      }
    } else if (key == 8) {
      if (length > 0) {
        buffer[length - 1] = 0;
        // The pane is wiped because redrawing the shorter text would not cover the removed glyph.
        if (const VfxPane* p = CurrentPane()) VfxWipePane(p, kPromptColour);
      }
    } else if (key == 27) {
      // Escape empties the buffer, so every caller sees an empty line after Escape.
      buffer[0] = 0;
    }
    PresentScreen();
  } while (key != 13 && key != 27);
  return key;
}

}  // namespace

int FontHeight(const void* font) {
  if (!font) return 0;
  int16_t h;
  // memcpy reads the 16-bit height at byte 8 whatever the image's alignment.
  std::memcpy(&h, static_cast<const uint8_t*>(font) + 8, sizeof h);
  return h;
}

void DrawText(const VfxPane* pane, int x, int y, const uint8_t* table, const char* text) {
  // The hook sees every call, before any drawing and even when the text is null.
  if (gTextHook) gTextHook(pane, x, y, table, text);
  gTextY = static_cast<int16_t>(y);
  if (!text) return;
  const int height = FontHeight(gFont);
  // In fixed pitch every character takes the width of 'W'.
  const int cell = gTextFixedWidth ? GlyphWidth('W') : 0;
  for (const char* p = text; *p; ++p) {
    // Read as signed, bytes 128 to 255 fall below 32 and, like the control characters, are neither
    // drawn nor advanced over.
    const signed char ch = static_cast<signed char>(*p);
    if (ch >= 32) {
      const int width = GlyphWidth(ch);
      // A narrow glyph is centred in its cell: width 4 in a cell of 8 is drawn 2 pixels in.
      const int offset = (gTextFixedWidth && width < cell) ? (cell - width) / 2 : 0;
      if (pane && gFont) {
        // The background is painted one row at a time across the glyph's own width, for the full
        // font height.
        if (gTextBackground >= 0)
          for (int row = 0; row < height; ++row)
            VfxDrawLine(pane, x + offset, y + row, x + offset + width - 1, y + row, 0, gTextBackground);
        VfxDrawGlyph(pane, x + offset, y, gFont, ch, table);
      }
      x += gTextFixedWidth ? cell : width;
    } else if (ch == '\n') {
      // A newline moves down one font height and back to gTextLeft. Other control characters are
      // skipped.
      y += height;
      gTextY = static_cast<int16_t>(y);
      x = gTextLeft;
      gTextX = gTextLeft;
    }
  }
  gTextX = static_cast<int16_t>(x);
}

void DrawTextOnCurrentPane(int x, int y, const uint8_t* table, const char* text) {
  DrawText(CurrentPane(), x, y, table, text);
}

void DrawTextDefault(int x, int y, const char* text) {
  DrawTextOnCurrentPane(x, y, gTextColours[0], text);
}

void PrintAt(int x, int y, const char* format, ...) {
  va_list args;
  va_start(args, format);
  FormatInto(format, args);
  va_end(args);
  DrawTextOnCurrentPane(x, y, gTextColours[0], gPrintBuffer);
}

void PrintAtColoured(int x, int y, const uint8_t* table, const char* format, ...) {
  va_list args;
  va_start(args, format);
  FormatInto(format, args);
  va_end(args);
  DrawTextOnCurrentPane(x, y, table, gPrintBuffer);
}

void PrintAtCursor(const char* format, ...) {
  va_list args;
  va_start(args, format);
  FormatInto(format, args);
  va_end(args);
  DrawTextOnCurrentPane(gTextX, gTextY, gTextColours[0], gPrintBuffer);
}

void PrintCentred(int x0, int y0, int x1, int y1, const char* format, ...) {
  va_list args;
  va_start(args, format);
  FormatInto(format, args);
  va_end(args);
  // Example: x0 0, x1 100 and text 40 wide give x = 30.
  int x = (x0 + x1 - TextWidth(gPrintBuffer)) / 2;
  int y = (y0 + y1 - FontHeight(gFont)) / 2;
  // A negative x0 or y0, read as 16 bits, is a fixed position instead of a box edge: x0 of -20
  // draws at x 20.
  if (static_cast<int16_t>(x0) < 0) x = -static_cast<int16_t>(x0);
  if (static_cast<int16_t>(y0) < 0) y = -static_cast<int16_t>(y0);
  DrawTextOnCurrentPane(x, y, gTextColours[0], gPrintBuffer);
}

void SetTextCursor(int x, int y) {
  gTextX = static_cast<int16_t>(x);
  gTextY = static_cast<int16_t>(y);
}

void SetFont(const void* font) { gFont = font; }

void SetTextHook(TextHook hook) { gTextHook = hook; }

int16_t TextWidth(const char* text) {
  if (!text) return 0;
  int width = 0;
  // Each character is measured with CharAdvance, the same advance DrawText uses.
  for (const char* p = text; *p; ++p) width += CharAdvance(static_cast<unsigned char>(*p));
  return static_cast<int16_t>(width);
}

int CharAdvance(int ch) { return gTextFixedWidth ? GlyphWidth('W') : GlyphWidth(ch); }

std::vector<std::string> WrapToWidth(const std::string& text, int width, int maxLines) {
  std::vector<std::string> lines;
  auto fits = [width](const std::string& line) { return TextWidth(line.c_str()) <= width; };
  bool more = false;  // text left over once the lines are full
  auto add = [&](const std::string& line) {
    if (static_cast<int>(lines.size()) < maxLines)
      lines.push_back(line);
    else
      more = true;
  };
  // Each pass handles one source line. An empty source line adds no line.
  for (size_t at = 0; at <= text.size() && !more;) {
    const size_t end = std::min(text.find('\n', at), text.size());
    std::string line;
    for (size_t word = at; word < end && !more;) {
      const size_t space = std::min(text.find(' ', word), end);
      const std::string next = text.substr(word, space - word);
      word = space + 1;
      // Runs of spaces give empty words, which are skipped, so they collapse to one space.
      if (next.empty()) continue;
      if (fits(line.empty() ? next : line + " " + next)) {
        line = line.empty() ? next : line + " " + next;
        continue;
      }
      if (!line.empty()) add(line);
      line = next;
      // A word wider than the box is cut at its longest prefix that fits, never shorter than one
      // character, so each cut makes progress.
      while (!fits(line) && line.size() > 1 && !more) {
        size_t fit = line.size() - 1;
        while (fit > 1 && !fits(line.substr(0, fit))) --fit;
        add(line.substr(0, fit));
        line = line.substr(fit);
      }
    }
    if (!line.empty()) add(line);
    if (end == text.size()) break;
    at = end + 1;
  }
  // The last line is shortened until "..." fits after it, to show that text was dropped.
  if (more && !lines.empty()) {
    std::string& last = lines.back();
    while (!last.empty() && !fits(last + "...")) last.pop_back();
    last += "...";
  }
  return lines;
}

// The default text is not used: callers put any starting text in the buffer
// and leave clear at 0.
char* EditLine(int pane, char* buffer, int clear, int limit, int x, int y, const char* /*defaultText*/) {
  // The key that ended editing is dropped, so a caller cannot tell Escape from Enter except by the
  // empty buffer.
  RunEditor(pane, buffer, nullptr, clear, limit, x, y);
  return buffer;
}

bool EditSecretLine(int pane, char* buffer, int limit, int x, int y) {
  // Starts empty (clear 1) and shows stars. False means Escape.
  return RunEditor(pane, buffer, nullptr, 1, limit, x, y, true) != 27;
}

bool EditLinePrompt(int pane, char* buffer, const char* prompt, int clear, int limit, int x, int y,
                    const char* /*defaultText*/) {
  // A null prompt becomes "", so the text is still drawn in the prompt layout, after one space.
  return RunEditor(pane, buffer, prompt ? prompt : "", clear, limit, x, y) != 27;
}

char* InputLineAtCursor(int pane, char* buffer, int clear, int limit) {
  // Editing continues at the text cursor, just after whatever was drawn last.
  RunEditor(pane, buffer, nullptr, clear, limit, gTextX, gTextY);
  return buffer;
}

namespace {
// Escape and the typed text, for the number prompts.
bool AskNumber(int pane, const char* prompt, char (&line)[kNumberLine]) {
  gTextLeft = 1;
  MakeCurrentAndWipe(pane);
  // A key left pending before the prompt is dropped, so it is not taken as the first keystroke.
  gPendingKey = 0;
  line[0] = 0;
  return RunEditor(pane, line, prompt ? prompt : "", 1, kNumberLine, 3, 3) != 27;
}

long EditDefault(int pane, const char* prompt, long value) {
  gTextLeft = 1;
  MakeCurrentAndWipe(pane);
  // The prompt is drawn first so the cursor sits after it. The value is then offered for editing
  // in place (clear 0), and Backspace edits it.
  PrintAt(3, 3, "%s", prompt ? prompt : "");
  PresentScreen();
  char line[kNumberLine];
  std::snprintf(line, sizeof line, "%ld", value);
  InputLineAtCursor(pane, line, 0, kNumberLine);
  // atol gives 0 for text that is not a number.
  return TextToLong(line);
}
}  // namespace

namespace {
// The whole line as a signed decimal number, spaces around it allowed.
int32_t ParseWholeNumber(const char* text) {
  const char* p = text;
  while (*p == ' ') ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  // At least one digit must follow the optional sign, so an empty line or "-" alone answers
  // kNoNumber.
  if (*p < '0' || *p > '9') return kNoNumber;
  int64_t n = 0;
  // Digits stop counting once n is above INT32_MAX, so the 64-bit value cannot overflow.
  for (; *p >= '0' && *p <= '9'; ++p)
    if (n <= INT32_MAX) n = n * 10 + (*p - '0');
  while (*p == ' ') ++p;
  // Anything after the trailing spaces, as in "12a", makes the whole line invalid.
  if (*p) return kNoNumber;
  if (n > INT32_MAX) n = INT32_MAX;
  // A negative number is held at -INT32_MAX, so it never reaches kNoNumber: "-99999999999" gives
  // -2147483647.
  return static_cast<int32_t>(negative ? -n : n);
}
}  // namespace

int32_t InputNumber(int pane, const char* prompt) {
  char line[kNumberLine];
  if (!AskNumber(pane, prompt, line)) return kNoNumber;
  return ParseWholeNumber(line);
}

int16_t InputNumberClamped(int pane, const char* prompt) {
  char line[kNumberLine];
  if (!AskNumber(pane, prompt, line)) return 0;
  long n = TextToLong(line);
  if (n < 0) n = 0;
  if (n > 65535) n = 65535;
  // The value is kept through 16 unsigned bits, so 40000 comes back as -25536 in the int16_t.
  return static_cast<int16_t>(static_cast<uint16_t>(n));
}

int16_t InputNumberDefault(int pane, const char* prompt, int16_t defaultValue) {
  return static_cast<int16_t>(EditDefault(pane, prompt, defaultValue));
}

uint8_t InputByteDefault(int pane, const char* prompt, uint8_t defaultValue) {
  long n = EditDefault(pane, prompt, defaultValue);
  // The typed value is held within 0 to 255.
  if (n < 0) n = 0;
  if (n > 255) n = 255;
  return static_cast<uint8_t>(n);
}

long TextToLong(const char* text) { return text ? std::atol(text) : 0; }

void ClearMessagePane() {
  // Background painting is turned off, so the next text is drawn on no background.
  gTextBackground = -1;
  WipePaneRecorded(3, 0);
  gCurrentPane = 3;
}

void StartTitleBarLine() {
  gCurrentPane = 4;
  SetMessageInk(1);
  WipePaneRecorded(4, 14);
}
