// Text output through the game's own fonts and colour tables, the printf-style
// print family, and the small line editor the screens ask names, numbers and
// passwords with.
#pragma once
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/vfx.h"

using TextHook = void (*)(const VfxPane* pane, int x, int y, const uint8_t* table, const char* text);

extern const void* gFont;          // line height: the 16-bit value at byte 8
extern int16_t gTextX, gTextY;     // advanced by every draw
extern int16_t gTextLeft;          // where a line end returns to
extern uint8_t gTextFixedWidth;    // every character in a cell the width of "W"
extern int16_t gTextBackground;    // painted behind each glyph's box, -1 none
enum { kPrintBufferSize = 622 };
extern char gPrintBuffer[kPrintBufferSize];
extern TextHook gTextHook;         // called before every text draw, none by default

// Line height of a font image; 0 for none.
int FontHeight(const void* font);

void DrawText(const VfxPane* pane, int x, int y, const uint8_t* table, const char* text);
void DrawTextOnCurrentPane(int x, int y, const uint8_t* table, const char* text);
void DrawTextDefault(int x, int y, const char* text);
void PrintAt(int x, int y, const char* format, ...) __attribute__((format(printf, 3, 4)));
void PrintAtColoured(int x, int y, const uint8_t* table, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
void PrintAtCursor(const char* format, ...) __attribute__((format(printf, 1, 2)));
void PrintCentred(int x0, int y0, int x1, int y1, const char* format, ...)
    __attribute__((format(printf, 5, 6)));
void SetTextCursor(int x, int y);
void SetFont(const void* font);
void SetTextHook(TextHook hook);
int16_t TextWidth(const char* text);
// How far the text cursor moves for one character in the current font: the
// cell of fixed-pitch text, else the character's own width.
int CharAdvance(int ch);
// The text in lines no wider than `width` in the current font: broken at
// its line ends and between words, and a word too long for a line (a long
// path) cut where the line ends. At most `maxLines`: a text that needs more
// ends its last line with "...".
std::vector<std::string> WrapToWidth(const std::string& text, int width, int maxLines);

// The line editors: pane is an index into gPane; buffer holds limit bytes.
// clear 0 edits the buffer's text, kOfferText offers it (the first
// character typed replaces it), any other value starts empty.
constexpr int kOfferText = 2;
char* EditLine(int pane, char* buffer, int clear, int limit, int x, int y, const char* defaultText);
// EditLine for a secret, starting empty: one star is shown for each
// character typed, never the text. False when Escape ended it (the buffer
// is then empty).
bool EditSecretLine(int pane, char* buffer, int limit, int x, int y);
bool EditLinePrompt(int pane, char* buffer, const char* prompt, int clear, int limit, int x, int y,
                    const char* defaultText);
char* InputLineAtCursor(int pane, char* buffer, int clear, int limit);
// A typed whole number, read wide (a number beyond the 32-bit range reads
// as its nearest end) for the caller to hold within its own range; Escape,
// an empty line or text that is not a number answers kNoNumber.
inline constexpr int32_t kNoNumber = INT32_MIN;
int32_t InputNumber(int pane, const char* prompt);
int16_t InputNumberClamped(int pane, const char* prompt);   // 0..65535 kept in 16 bits; 0 on Escape
int16_t InputNumberDefault(int pane, const char* prompt, int16_t defaultValue);
uint8_t InputByteDefault(int pane, const char* prompt, uint8_t defaultValue);
long TextToLong(const char* text);

// Wipes the message pane (3) to colour 0, recorded, makes it current and
// prints the next text on no background.
void ClearMessagePane();
// Makes the title bar (pane 4) current, wiped to colour 14, recorded, with
// ink 1 for the line a rule shows there: the weapon firing, the round of a
// bombardment.
void StartTitleBarLine();
