/*
 * Keeps screens' menus of buttons and turns mouse and key input into a chosen button id. Each open
 * menu holds one of the slots, whose chain owns the heap-allocated buttons until the slot is
 * freed; separately, menus linked into the active list are the ones PollButtons and
 * FindHotkeyButton search. A screen opens a menu, adds buttons (each laid out and drawn as it is
 * added), links it, then polls. OnMouseButton and the window procedure fill the input globals that
 * PollButtons consumes. Drawing borrows the text globals (font, cursor, background) and puts them
 * back afterwards.
 */
#include "ui/toolkit.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "ui/panes.h"
#include "runtime/resources.h"
#include "ui/text.h"
#include "platform/sal.h"

// Head of the active list; LinkMenu pushes at the head, so the most recently linked menu is
// searched first.
Menu* gActiveMenus = nullptr;
// Each slot's first mirrors its menu's chain, so FreeMenuSlot can delete buttons from the slot
// alone.
MenuSlot gMenuSlot[kMenuSlots];
ButtonStyle gButtonStyle;
int16_t gMinButtonWidth = 0;
// AddNextTextButton numbers from here: after a title with id -5, the next auto buttons get 6, 7
// and so on.
int16_t gLastAutoId = 0;
int16_t gHoverId = -1;
int16_t gChosenId = -1;
// Where DrawText left its cursor after the last caption; CursorAfter places the menu cursor from
// it.
int16_t gButtonEndX = 0, gButtonEndY = 0;
ToolkitHook gClickHook = nullptr;
ToolkitHook gResetTextColoursHook = nullptr;

int gMouseX = 0, gMouseY = 0;
int16_t gPendingKey = 0;
int gScrollKeys[4];
uint8_t gMouseLeft = 0, gMouseRight = 0, gMouseMiddle = 0;
int gMouseButtonSeen = 0;
// Set by a left press and kept, with its position, until PollButtons spends it.
uint8_t gClickPending = 0;
int gClickX = 0, gClickY = 0;

namespace {

// One less than the 80-byte caption, so the zero fill in CopyCaption leaves a terminator after the
// longest copy.
constexpr int kCaptionMax = 79;
constexpr int kBevelInset = 3;

bool ValidSlot(int slot) { return slot >= 0 && slot < kMenuSlots; }

const VfxPane* MenuPane(const Menu* menu) {
  // Only pane indices 0..29 resolve; any other value yields no pane, and drawing then skips the
  // parts that need one.
  if (menu->pane < 0 || menu->pane >= 30) return nullptr;
  return gPane[menu->pane];
}

void CopyCaption(Button* button, const char* text) {
  std::memset(button->caption, 0, sizeof button->caption);
  if (text) std::strncpy(button->caption, text, kCaptionMax);
}

// Style for buttons other than plain text buttons: gButtonStyle when it is
// switched on, else the given defaults.
void ApplyStyle(Button* b, uint8_t fixedWidth, uint8_t centred, uint8_t bevel) {
  if (gButtonStyle.on) {
    b->fixedWidth = gButtonStyle.fixedWidth;
    b->centred = gButtonStyle.centred;
    b->bevel = gButtonStyle.bevel;
    b->captionDx = gButtonStyle.captionDx;
    b->captionDy = gButtonStyle.captionDy;
    b->drawHook = gButtonStyle.drawHook;
  } else {
    b->fixedWidth = fixedWidth;
    b->centred = centred;
    b->bevel = bevel;
    b->captionDx = 0;
    b->captionDy = 0;
    b->drawHook = nullptr;
  }
}

// A bevelled caption that ended back at the left margin moves the cursor
// down past the bevel; otherwise across it.
void CursorAfter(Menu* menu, const Button* b) {
  menu->cursorX = gButtonEndX;
  menu->cursorY = gButtonEndY;
  if (b->bevel) {
    if (gButtonEndX == gTextLeft)
      menu->cursorY += kBevelInset;
    else
      menu->cursorX += kBevelInset;
  }
}

// Half-open test: a button spanning x 10..20 contains x=10 but not x=20.
bool Contains(const Button* b, int x, int y) {
  return b->x0 <= x && x < b->x1 && b->y0 <= y && y < b->y1;
}

// Click and mouse positions are screen coordinates; subtracting the pane corner makes them
// comparable with button rectangles. A menu without a valid pane uses 0.
int PaneCornerX(const Menu* menu) {
  return (menu->pane >= 0 && menu->pane < 30) ? gPaneRect[menu->pane][0] : 0;
}
int PaneCornerY(const Menu* menu) {
  return (menu->pane >= 0 && menu->pane < 30) ? gPaneRect[menu->pane][1] : 0;
}

// A menu with no previous link counts as the head only if gActiveMenus points at it. Clearing both
// links afterwards lets LinkMenu add it again.
void Unlink(Menu* menu) {
  if (menu->previous)
    menu->previous->next = menu->next;
  else if (gActiveMenus == menu)
    gActiveMenus = menu->next;
  if (menu->next) menu->next->previous = menu->previous;
  menu->next = nullptr;
  menu->previous = nullptr;
}

// The frame size packs width in the high 16 bits and height in the low 16, so 0x00200010 gives a
// 32-by-16 button. A missing shape or out-of-range frame leaves a zero-size button that no point
// is inside.
Button* AddShaped(Menu* menu, int id, int x, int y, const void* shape, int frame, int hotkey,
                  const char* caption) {
  Button* b = NewButton(menu);
  if (!b) return nullptr;
  int w = 0, h = 0;
  if (shape && frame >= 0 && frame < VfxShapeFrameCount(shape)) {
    int size = VfxShapeFrameSize(shape, frame);
    w = (size >> 16) & 0xFFFF;
    h = size & 0xFFFF;
  }
  b->x0 = static_cast<int16_t>(x);
  b->y0 = static_cast<int16_t>(y);
  b->x1 = static_cast<int16_t>(x + w);
  b->y1 = static_cast<int16_t>(y + h);
  b->shape = shape;
  // One frame per state from the given one: frame 10 gives 10 for normal, 11 hover, 12 pressed, 13
  // hover plus pressed, 14 inert.
  for (int i = 0; i < 5; ++i) b->frames[i] = static_cast<int16_t>(frame + i);
  b->hotkey = static_cast<int16_t>(hotkey);
  b->id = static_cast<int16_t>(id);
  b->font = gFont;
  CopyCaption(b, caption);
  // bevel is set, but DrawButton bevels only captions without a shape.
  ApplyStyle(b, 0, 1, 1);
  DrawButton(menu, b, 0);
  return b;
}

}  // namespace

// Reopening a menu that still holds a slot deletes its old buttons first. The menu takes its pane
// from gCurrentPane now, and it is not linked here, so it is not polled until LinkMenu or
// ActivateMenu.
void OpenMenu(Menu* menu, int x, int y, int id, const char* title) {
  if (!menu) return;
  gClickPending = 0;
  if (menu->slot != -1) {
    FreeMenuSlot(menu->slot);
    menu->slot = -1;
    menu->first = nullptr;
  }
  int slot = TakeMenuSlot();
  // With all slots taken, the menu keeps slot -1 and every later add on it returns none.
  if (slot < 0) return;
  menu->slot = static_cast<int16_t>(slot);
  menu->pane = static_cast<int16_t>(gCurrentPane);
  // The title counts as the first button.
  menu->count = 1;
  menu->first = nullptr;

  Button* b = NewButton(menu);
  if (!b) return;
  b->state = kButtonInert;
  b->mark = 1;
  b->font = gFont;
  ApplyStyle(b, 0, 0, 1);
  LayoutTextButton(b, x, y, id, title);
  DrawButton(menu, b, 0);
  CursorAfter(menu, b);

  gLastAutoId = static_cast<int16_t>(std::abs(id));
  gHoverId = -1;
  gPendingKey = 0;
  // Drops keys and mouse flags left over from the previous screen so they cannot choose a button
  // here.
  ResetMouseButtons();
}

void CloseMenu(Menu* menu) {
  // Only an active menu is closed; one that holds a slot but was never linked keeps its buttons.
  if (!menu || !IsMenuActive(menu)) return;
  FreeMenuSlot(menu->slot);
  menu->slot = -1;
  Unlink(menu);
  menu->first = nullptr;
}

// Leaves this menu as the only one searched.
void ActivateMenu(Menu* menu) {
  ClearActiveMenus();
  LinkMenu(menu);
}

void LinkMenu(Menu* menu) {
  // Skipping an already active menu keeps the list free of duplicates and cycles.
  if (!menu || IsMenuActive(menu)) return;
  menu->previous = nullptr;
  menu->next = gActiveMenus;
  if (gActiveMenus) gActiveMenus->previous = menu;
  gActiveMenus = menu;
}

// Unlinks every menu without freeing any slot, so their buttons survive until each menu is closed
// or reopened.
void ClearActiveMenus() {
  Menu* m = gActiveMenus;
  while (m) {
    Menu* next = m->next;
    m->next = nullptr;
    m->previous = nullptr;
    m = next;
  }
  gActiveMenus = nullptr;
}

bool IsMenuActive(const Menu* menu) {
  for (const Menu* m = gActiveMenus; m; m = m->next)
    if (m == menu) return true;
  return false;
}

int TakeMenuSlot() {
  // The lowest free slot wins; -1 when all are in use.
  for (int i = 0; i < kMenuSlots; ++i) {
    if (!gMenuSlot[i].inUse) {
      gMenuSlot[i].inUse = 1;
      gMenuSlot[i].first = nullptr;
      return i;
    }
  }
  return -1;
}

void FreeMenuSlot(int slot) {
  // Out-of-range slots, such as the -1 of a menu without one, are ignored.
  if (!ValidSlot(slot)) return;
  Button* b = gMenuSlot[slot].first;
  while (b) {
    Button* next = b->next;
    delete b;
    b = next;
  }
  gMenuSlot[slot].first = nullptr;
  gMenuSlot[slot].inUse = 0;
}

// Appends at the tail so searches meet buttons in the order they were added. count is not raised
// here; only NewTextButton raises it, so the limit bites on text buttons.
Button* NewButton(Menu* menu) {
  if (!menu || menu->count >= kMaxMenuButtons || !ValidSlot(menu->slot)) return nullptr;
  Button* b = new (std::nothrow) Button{};
  if (!b) return nullptr;
  if (!menu->first) {
    menu->first = b;
  } else {
    Button* last = menu->first;
    while (last->next) last = last->next;
    last->next = b;
  }
  gMenuSlot[menu->slot].first = menu->first;
  return b;
}

Button* NewTextButton(Menu* menu, int dx, int dy, int id, const char* text) {
  Button* b = NewButton(menu);
  if (!b) return nullptr;
  // A negative id makes a label: inert, so it never highlights, and never chosen.
  if (id < 0) {
    b->state = kButtonInert;
    b->mark = 1;
  }
  b->font = gFont;
  ApplyStyle(b, 1, 0, 1);
  // Placed relative to the menu cursor, which then moves past it so consecutive text buttons flow.
  LayoutTextButton(b, menu->cursorX + dx, menu->cursorY + dy, id, text);
  DrawButton(menu, b, 0);
  CursorAfter(menu, b);
  ++menu->count;
  return b;
}

namespace {
// A caption from its format and arguments; no format gives an empty one.
void FormatCaption(char (&text)[kPrintBufferSize], const char* format, va_list args) {
  // vsnprintf truncates to the buffer, and CopyCaption later cuts the caption to 79 characters.
  if (format)
    std::vsnprintf(text, sizeof text, format, args);
  else
    text[0] = 0;
}

Button* AddFormattedText(Menu* menu, int id, const char* format, va_list args) {
  char text[kPrintBufferSize];
  FormatCaption(text, format, args);
  return NewTextButton(menu, 0, 0, id, text);
}
}  // namespace

Button* AddNextTextButton(Menu* menu, const char* format, ...) {
  // The counter advances even when the button cannot be added.
  int id = gLastAutoId + 1;
  gLastAutoId = static_cast<int16_t>(id);
  va_list args;
  va_start(args, format);
  Button* b = AddFormattedText(menu, id, format, args);
  va_end(args);
  return b;
}

Button* AddTextButton(int id, Menu* menu, const char* format, ...) {
  // Setting the counter lets later AddNextTextButton calls continue from this id.
  gLastAutoId = static_cast<int16_t>(id);
  va_list args;
  va_start(args, format);
  Button* b = AddFormattedText(menu, id, format, args);
  va_end(args);
  return b;
}

Button* AddTextButtonAt(int id, int x, int y, Menu* menu, const char* format, ...) {
  gLastAutoId = static_cast<int16_t>(id);
  if (menu) {
    // Resetting the cursor makes x and y pane coordinates; following text buttons flow on from
    // this button.
    menu->cursorX = 0;
    menu->cursorY = 0;
  }
  char text[kPrintBufferSize];
  va_list args;
  va_start(args, format);
  FormatCaption(text, format, args);
  va_end(args);
  return NewTextButton(menu, x, y, id, text);
}

// The five frames are drawn by state (normal, hover, pressed, both, inert). The caption stays
// empty, so only the shape draws.
Button* AddAreaButton(Menu* menu, int x0, int y0, int x1, int y1, int id, const void* shape,
                      int frame0, int frame1, int frame2, int frame3, int frame4) {
  Button* b = NewButton(menu);
  if (!b) return nullptr;
  b->x0 = static_cast<int16_t>(x0);
  b->y0 = static_cast<int16_t>(y0);
  b->x1 = static_cast<int16_t>(x1);
  b->y1 = static_cast<int16_t>(y1);
  b->id = static_cast<int16_t>(id);
  b->shape = shape;
  const int frames[5] = {frame0, frame1, frame2, frame3, frame4};
  for (int i = 0; i < 5; ++i) b->frames[i] = static_cast<int16_t>(frames[i]);
  b->font = gFont;
  ApplyStyle(b, 0, 1, 1);
  DrawButton(menu, b, 0);
  return b;
}

Button* AddHotArea(Menu* menu, int id, int x0, int y0, int x1, int y1) {
  // No shape and no caption: it draws nothing and only catches clicks and hover.
  return AddAreaButton(menu, x0, y0, x1, y1, id, nullptr, 0, 0, 0, 0, 0);
}

Button* AddShapeButton(Menu* menu, int id, int x, int y, const void* shape, int frame, int hotkey) {
  return AddShaped(menu, id, x, y, shape, frame, hotkey, nullptr);
}

Button* AddShapeButtonText(Menu* menu, int id, int x, int y, const void* shape, int frame,
                           const char* format, ...) {
  char text[kPrintBufferSize];
  va_list args;
  va_start(args, format);
  FormatCaption(text, format, args);
  va_end(args);
  return AddShaped(menu, id, x, y, shape, frame, 0, text);
}

Button* AddShapeButtonKeyText(Menu* menu, int id, int x, int y, const void* shape, int frame,
                              int hotkey, const char* format, ...) {
  char text[kPrintBufferSize];
  va_list args;
  va_start(args, format);
  FormatCaption(text, format, args);
  va_end(args);
  return AddShaped(menu, id, x, y, shape, frame, hotkey, text);
}

Button* FindButton(Menu* menu, int id) {
  if (!menu) return nullptr;
  // With duplicate ids, the first one added is the one found.
  for (Button* b = menu->first; b; b = b->next)
    if (b->id == id) return b;
  return nullptr;
}

// No redraw here; RedrawButton shows the change.
int SetButtonState(Menu* menu, int id, int32_t state) {
  Button* b = FindButton(menu, id);
  if (!b) return 0;
  b->state = state;
  return 1;
}

int SetButtonMark(Menu* menu, int id, uint8_t mark) {
  Button* b = FindButton(menu, id);
  if (!b) return 0;
  b->mark = mark;
  return 1;
}

int SetButtonDrawHook(Menu* menu, int id, ButtonDrawHook hook) {
  Button* b = FindButton(menu, id);
  if (!b) return 0;
  b->drawHook = hook;
  DrawButton(menu, b, 0);
  return 1;
}

int RedrawButton(Menu* menu, int id, int flag) {
  Button* b = FindButton(menu, id);
  if (!b) return 0;
  DrawButton(menu, b, flag);
  return 1;
}

// Width is the 'W' glyph width times the length for fixed width, else the sum of glyph widths; a
// bevel adds 6 to both width and height. For "Quit" in fixed width with an 8-pixel 'W' and a
// 10-pixel font: 32+6=38 wide, 16 high. gFont is switched to the button's font for the measurement
// and restored.
void LayoutTextButton(Button* button, int x, int y, int id, const char* text) {
  if (!button) return;
  const void* keptFont = gFont;
  gFont = button->font;
  button->x0 = static_cast<int16_t>(x);
  button->y0 = static_cast<int16_t>(y);
  button->id = static_cast<int16_t>(id);
  CopyCaption(button, text);
  int width = 0;
  const int length = static_cast<int>(std::strlen(button->caption));
  if (button->fixedWidth) {
    width = (gFont ? VfxGlyphWidth(gFont, 'W') : 0) * length;
  } else if (gFont) {
    for (int i = 0; i < length; ++i)
      width += VfxGlyphWidth(gFont, static_cast<unsigned char>(button->caption[i]));
  }
  if (button->bevel) width += 2 * kBevelInset;
  // gMinButtonWidth is a floor that applies after the bevel padding.
  if (width < gMinButtonWidth) width = gMinButtonWidth;
  int height = FontHeight(gFont) + (button->bevel ? 2 * kBevelInset : 0);
  button->x1 = static_cast<int16_t>(x + width);
  button->y1 = static_cast<int16_t>(y + height);
  gFont = keptFont;
}

// The pane of the button being drawn, for draw hooks that paint behind
// the caption.
static const VfxPane* gHookPane = nullptr;

void DrawButton(Menu* menu, Button* button, int /*flag*/) {
  if (!menu || !button) return;
  const VfxPane* pane = MenuPane(menu);

  const void* keptFont = gFont;
  const int16_t keptX = gTextX, keptY = gTextY;
  const uint8_t keptFixed = gTextFixedWidth;
  const int16_t keptBackground = gTextBackground;
  gFont = button->font;
  gTextBackground = -1;
  gTextFixedWidth = button->fixedWidth;
  // Out-of-range states draw as normal, for colours and shape frame alike.
  const int state = (button->state >= 0 && button->state <= 4) ? button->state : 0;
  const uint8_t* table = gStateColours[state] ? gStateColours[state] : gTextColours[0];

  const bool hooked = button->drawHook != nullptr;
  // gHookPane is set only around the hook call, so a hook such as ValueBoxDrawHook draws nothing
  // when called elsewhere.
  gHookPane = pane;
  if (hooked) button->drawHook(button);
  gHookPane = nullptr;

  const bool hasCaption = button->caption[0] != 0;
  auto drawCaption = [&](int x, int y) {
    if (button->centred) {
      // Centring example: x0=10, x1=50 and a 20-pixel caption give x=(60-20)/2=20.
      x = (button->x0 + button->x1 - TextWidth(button->caption)) / 2;
      y = (button->y0 + button->y1 - FontHeight(gFont)) / 2;
    }
    DrawText(pane, x, y, table, button->caption);
    gButtonEndX = gTextX;
    gButtonEndY = gTextY;
  };

  if (hasCaption && !button->shape) {
    int inset = 0;
    if (button->bevel) {
      DrawButtonBevel(menu, button);
      inset = kBevelInset;
    }
    drawCaption(button->x0 + inset, button->y0 + inset);
  } else if (button->shape) {
    if (pane) {
      // Translates the button into window coordinates with inclusive right and bottom edges, so
      // the shape is drawn at 0,0 within the button.
      VfxPane rect{pane->window, pane->x0 + button->x0, pane->y0 + button->y0,
                   pane->x0 + button->x1 - 1, pane->y0 + button->y1 - 1};
      DrawShapeFrame(&rect, button->shape, button->frames[state], 0, 0);
    }
    if (hasCaption) drawCaption(button->x0 + button->captionDx, button->y0 + button->captionDy);
  }

  if (hooked && gResetTextColoursHook) gResetTextColoursHook();

  // Restores the caller's text state so drawing a button does not move its text cursor;
  // gButtonEndX and gButtonEndY keep where the caption ended.
  gFont = keptFont;
  gTextX = keptX;
  gTextY = keptY;
  gTextFixedWidth = keptFixed;
  gTextBackground = keptBackground;
}

void ValueBoxDrawHook(Button* button) {
  if (!gHookPane || !button) return;
  // A dark box a pixel wider than the number, framed brighter while the
  // mouse is over it, so the value reads as something to click and type.
  const int x0 = button->x0 - 1, y0 = button->y0 - 1, x1 = button->x1, y1 = button->y1;
  for (int y = y0; y <= y1; ++y) VfxDrawLine(gHookPane, x0, y, x1, y, 0, 0);
  const int frame = (button->state & kButtonHover) ? 14 : 13;
  VfxDrawLine(gHookPane, x0, y0, x1, y0, 0, frame);
  VfxDrawLine(gHookPane, x0, y1, x1, y1, 0, frame);
  VfxDrawLine(gHookPane, x0, y0, x0, y1, 0, frame);
  VfxDrawLine(gHookPane, x1, y0, x1, y1, 0, frame);
}

void DrawButtonBevel(Menu* menu, Button* button) {
  if (!menu || !button || !button->caption[0]) return;
  const VfxPane* pane = MenuPane(menu);
  if (!pane) return;
  const bool pressed = (button->state & kButtonPressed) != 0;
  // Pressed uses one-pixel edges and another colour set, so the button reads as pushed in.
  const int w = pressed ? 1 : 2;
  const int x0 = button->x0, y0 = button->y0, x1 = button->x1, y1 = button->y1;
  for (int y = y0; y < y1; ++y) VfxDrawLine(pane, x0, y, x1 - 1, y, 0, pressed ? 4 : 6);
  for (int i = 0; i < w; ++i) {
    VfxDrawLine(pane, x0, y0 + i, x1 - 1, y0 + i, 0, pressed ? 6 : 8);
    VfxDrawLine(pane, x0, y1 - 2 + i, x1 - 1, y1 - 2 + i, 0, pressed ? 1 : 3);
    VfxDrawLine(pane, x0 + i, y0 + i + 1, x0 + i, y1 - i - 1, 0, pressed ? 7 : 9);
    VfxDrawLine(pane, x1 - i, y0 + i, x1 - i, y1 - i - 1, 0, pressed ? 2 : 4);
  }
}

void DrawShapeFrame(const VfxPane* pane, const void* shape, int frame, int x, int y) {
  if (!pane || !shape || frame < 0 || frame >= VfxShapeFrameCount(shape)) return;
  VfxDrawShape(pane, shape, frame, x, y);
}

int16_t FindHotkeyButton(int key) {
  // Escape maps to kEscapeId even when no menu is active.
  if (key == 27) return kEscapeId;
  // Both sides compare the low byte lowered, so 'Q' and 'q' match; only positive ids count, first
  // in active-list then add order.
  const int wanted = std::tolower(key & 0xFF);
  for (Menu* m = gActiveMenus; m; m = m->next)
    for (Button* b = m->first; b; b = b->next)
      if (b->id > 0 && b->hotkey != 0 && std::tolower(b->hotkey & 0xFF) == wanted) return b->id;
  return -1;
}

int16_t PollButtons(int takeInput, const char* screen) {
  if (gClickPending) {
    for (Menu* m = gActiveMenus; m; m = m->next) {
      // Every menu is checked, so where menus overlap, the last match in list order sets
      // gChosenId.
      const int x = gClickX - PaneCornerX(m), y = gClickY - PaneCornerY(m);
      for (Button* b = m->first; b; b = b->next) {
        if (b->id > 0 && Contains(b, x, y)) {
          gChosenId = b->id;
          break;
        }
      }
    }
    // A click that chose a button is spent on it: left standing, it would
    // also act on whatever lies beneath the button once its screen closes
    // (a map hex under a closing screen's EXIT).
    if (gChosenId > 0) ResetMouseButtons();
    gClickPending = 0;
  }

  int16_t hovered = -1;
  bool found = false;
  // Hover goes to the first non-inert match only, and is redrawn only when it changes.
  for (Menu* m = gActiveMenus; m && !found; m = m->next) {
    const int x = gMouseX - PaneCornerX(m), y = gMouseY - PaneCornerY(m);
    for (Button* b = m->first; b; b = b->next) {
      if (b->state != kButtonInert && Contains(b, x, y)) {
        found = true;
        hovered = b->id;
        if (b->id != gHoverId) {
          b->state |= kButtonHover;
          DrawButton(m, b, 0);
        }
        break;
      }
    }
  }
  if (hovered != gHoverId && gHoverId != -1) {
    // Every button still carrying the old hover id, in any active menu, loses its highlight.
    for (Menu* m = gActiveMenus; m; m = m->next)
      for (Button* b = m->first; b; b = b->next)
        if (b->id == gHoverId && b->state != kButtonInert) {
          b->state &= ~kButtonHover;
          DrawButton(m, b, 0);
        }
  }
  gHoverId = hovered;

  int16_t result = -1;
  // Without takeInput, a chosen id waits in gChosenId; Delay and DelayOrInput poll with 0, so a
  // click during a delay is answered by the next taking poll.
  if (gChosenId > 0 && takeInput) {
    result = gChosenId;
    gChosenId = -1;
  }

  if (result == -1 && takeInput) {
    // A held scroll key discards the pending key instead of matching a hotkey.
    if (gScrollKeys[0] > 0 || gScrollKeys[1] > 0 || gScrollKeys[2] > 0 || gScrollKeys[3] > 0) {
      gPendingKey = 0;
    } else if (gPendingKey != 0) {
      if (gPendingKey >= 'A' && gPendingKey <= 'Z') gPendingKey = static_cast<int16_t>(gPendingKey + 32);
      const int16_t hit = FindHotkeyButton(gPendingKey);
      if (hit != -1) {
        gPendingKey = 0;
        result = hit;
      }
    }
  }

  // Flashes the button pressed, plays the click hook, then redraws it released, in the first
  // active menu that holds the id.
  if (result != -1) {
    for (Menu* m = gActiveMenus; m; m = m->next) {
      Button* b = FindButton(m, result);
      if (!b) continue;
      b->state |= kButtonPressed;
      if (gClickHook) gClickHook();
      DrawButton(m, b, 0);
      b->state &= ~kButtonPressed;
      DrawButton(m, b, 0);
      break;
    }
  }
  // Only a taking poll that found nothing counts as a pass of waiting.
  if (result == -1 && takeInput) WaitingForInput(screen);
  return result;
}

int16_t WaitForButton(const char* screen) {
  for (;;) {
    const int16_t id = PollButtons(1, screen);
    if (id != -1) return id;
    SalServeMessages();
    PresentScreen();
    SalSleep(5);
  }
}

void WaitingForInput(const char* screen) {
  // Passes of waiting loops since the script's last event was served.
  static int passesSinceLastEvent = 0;
  // While the script has input left, the clock jumps to its next event and the count of idle
  // passes starts over.
  if (!SalInputExhausted()) {
    passesSinceLastEvent = 0;
    SalSkipToNextInput();
    return;
  }
  // The last key or click may still sit in the input globals for the
  // screen to take on this pass; a screen that ignores it would keep it
  // there for ever, so a few passes decide.
  if (++passesSinceLastEvent < 3) return;
  std::fprintf(
      stderr,
      "The input script has ended while %s waits for input: nothing can answer it, so the program "
      "ends.\n",
      screen && screen[0] ? screen : "a screen");
  std::fflush(stderr);
  SalExit(3);
}

void OnMouseButton(uint8_t left, uint8_t right, uint8_t middle) {
  // Clearing all three first makes the flags show only the latest press.
  ResetMouseButtons();
  if (left) gMouseLeft = 1;
  if (right) gMouseRight = 1;
  if (middle) gMouseMiddle = 1;
  // A pending click keeps its first position until PollButtons spends it.
  if (left && !gClickPending) {
    gClickX = gMouseX;
    gClickY = gMouseY;
    gClickPending = 1;
  }
  gMouseButtonSeen = 1;
}

void ResetMouseButtons() {
  gMouseLeft = 0;
  gMouseRight = 0;
  gMouseMiddle = 0;
}

void ResetToolkitForTests() {
  ClearActiveMenus();
  for (int i = 0; i < kMenuSlots; ++i) FreeMenuSlot(i);
  gButtonStyle = ButtonStyle{};
  gMinButtonWidth = 0;
  gLastAutoId = 0;
  gHoverId = -1;
  gChosenId = -1;
  gButtonEndX = gButtonEndY = 0;
  gMouseX = gMouseY = 0;
  gPendingKey = 0;
  for (int& k : gScrollKeys) k = 0;
  ResetMouseButtons();
  gMouseButtonSeen = 0;
  gClickPending = 0;
  gClickX = gClickY = 0;
}
