// Rows of a list drawn as text buttons, one under the other: a text button
// with its bevel is taller than the line pitch most lists use, so the rows
// would cover each other and a click near the top of a row would pick the
// row above. A list row is a caption without bevel whose hot area is one
// pitch high, so neighbouring rows touch and never overlap.
#pragma once

#include <string>

#include "ui/toolkit.h"

// Adds the row at (x, y) of the menu's pane; `pitch` is the distance to the
// next row. Takes the current button style otherwise (its draw hook and
// caption placement), never a bevel.
Button* AddListRow(Menu* menu, int id, int x, int y, int pitch, const char* format, ...)
    __attribute__((format(printf, 6, 7)));

// The line pitch a list of captions in the current font needs: the font's
// line height, or `least` when that is larger.
int ListRowPitch(int least);

// A row cell of a table: a list row whose hot area is exactly the cell,
// `width` wide, and whose caption is cut to fit it.
Button* AddListCell(Menu* menu, int id, int x, int y, int width, int pitch, const char* format, ...)
    __attribute__((format(printf, 7, 8)));

// The longest start of the text that the current font prints within the
// width.
std::string FitToWidth(const std::string& text, int width);
