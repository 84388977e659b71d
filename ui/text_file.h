// Long text files shown page by page with word wrap.
#pragma once
#include <cstdint>

enum : int32_t { kTextFileEnd = 999999 };
// Returns where the next page starts, kTextFileEnd when shown to the end,
// -1 when the file is missing.
int32_t ShowTextFile(const char* path, int x0, int y0, int x1, int y1, int present,
                     int32_t startOffset);
// The same for a text in hand, from its start ("*" ends a line there too).
int32_t ShowText(const char* text, int x0, int y0, int x1, int y1, int present);
