// The title-bar prompts of the scenario editor's data screens. Each wipes
// the title bar (pane 4) to colour 12, asks at (3, 3) with the line editor,
// and tells Escape apart from an answer, so that Escape never changes a
// value.
#pragma once
#include <cstddef>

// An empty number prompt; false on Escape. Text that is not a number reads
// as 0; a number beyond the range of long reads as its nearest end.
bool AskEditorNumber(const char* prompt, long* value);
// The same on another pane (the message bar, 3).
bool AskEditorNumberOnPane(int pane, const char* prompt, long* value);
// An empty number prompt whose answer must be a number: false on Escape, on
// an empty line and on text that is no number, so that the caller keeps
// what was there rather than taking them for 0.
bool AskEditorTypedNumber(const char* prompt, long* value);
// A number prompt that offers the current value as editable text; false on
// Escape.
bool AskEditorValue(const char* prompt, long current, long* value);
// A text prompt at (x, 3) offering `text` (size bytes, zero-terminated) as
// editable text; on Enter `text` holds what was typed, on Escape it is left
// as it was and the result is false.
bool AskEditorText(const char* prompt, int x, char* text, size_t size);
// The byte reader: below 0 gives 0, above 255 gives 255.
unsigned char ClampToByte(long value);
