/*
 * Builds list rows and table cells as text buttons, then reshapes their hot areas to the row pitch
 * and the cell width.
 */
#include "ui/list_rows.h"

#include <cstdarg>
#include <cstdio>

#include "ui/text.h"

Button* AddListRow(Menu* menu, int id, int x, int y, int pitch, const char* format, ...) {
  char caption[kPrintBufferSize];
  va_list args;
  va_start(args, format);
  std::vsnprintf(caption, sizeof caption, format ? format : "", args);
  va_end(args);
  // The style is changed only for this button and put back afterwards, so later buttons keep the
  // caller's style.
  const ButtonStyle kept = gButtonStyle;
  if (gButtonStyle.on) {
    gButtonStyle.bevel = 0;
  } else {
    gButtonStyle = ButtonStyle{1, 0, 0, 0, 0, 0, nullptr};
  }
  Button* row = AddTextButtonAt(id, x, y, menu, "%s", caption);
  gButtonStyle = kept;
  // With a pitch of zero or less the button keeps the height it was given.
  if (row && pitch > 0) row->y1 = static_cast<int16_t>(row->y0 + pitch);
  return row;
}

Button* AddListCell(Menu* menu, int id, int x, int y, int width, int pitch, const char* format, ...) {
  char caption[kPrintBufferSize];
  va_list args;
  va_start(args, format);
  std::vsnprintf(caption, sizeof caption, format ? format : "", args);
  va_end(args);
  Button* cell = AddListRow(menu, id, x, y, pitch, "%s", FitToWidth(caption, width).c_str());
  if (cell) cell->x1 = static_cast<int16_t>(x + width);
  return cell;
}

std::string FitToWidth(const std::string& text, int width) {
  std::string fitted = text;
  while (!fitted.empty() && TextWidth(fitted.c_str()) > width) fitted.pop_back();
  return fitted;
}

int ListRowPitch(int least) {
  const int height = FontHeight(gFont);
  return height > least ? height : least;
}
