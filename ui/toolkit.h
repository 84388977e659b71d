// The screen toolkit: menus of text buttons, shape buttons and invisible hot
// areas drawn on a pane, the list of active menus the poll searches, the 20
// slots that own button chains, hover and press states, hotkeys; and the
// input globals the window procedure writes.
//
// A screen opens its menu, adds buttons, then loops: pump messages, redraw,
// PollButtons(1) for the chosen id (Escape gives 9999), present. At the end
// it closes the menu, which frees its buttons.
#pragma once
#include <cstdint>

#include "platform/vfx.h"

struct Button;
using ButtonDrawHook = void (*)(Button* button);
using ToolkitHook = void (*)();

enum : int16_t { kEscapeId = 9999, kMaxMenuButtons = 999, kMenuSlots = 20 };

// Button states: bit 0 hover, bit 1 pressed; 4 is inert (never hovered or
// chosen).
enum : int32_t {
  kButtonNormal = 0, kButtonHover = 1, kButtonPressed = 2, kButtonHoverPressed = 3, kButtonInert = 4
};

// Owned by the caller, usually a screen's static record. A fresh record holds
// no slot.
struct Menu {
  int16_t pane = 0;         // index into gPane
  Menu* next = nullptr;     // active list
  Menu* previous = nullptr;
  int16_t count = 0;        // buttons, title included
  int16_t cursorX = 0, cursorY = 0;  // where the next text button goes
  Button* first = nullptr;
  int16_t slot = -1;        // 0..19, -1 none
};

// Allocated by the toolkit; lives as long as its menu's slot.
struct Button {
  char caption[80];
  const void* shape;
  int16_t frames[5];        // shape frame per state 0..4
  int16_t x0, y0, x1, y1;   // pane coordinates, x1 and y1 exclusive
  int16_t hotkey;           // 0 none
  int16_t id;               // 0 or less: never chosen
  int32_t state;
  uint8_t mark;             // free for the caller; the toolkit never reads it
  uint8_t fixedWidth;
  uint8_t centred;
  uint8_t bevel;            // background and bevelled edge, caption inset 3
  Button* next;
  const void* font;
  int16_t captionDx, captionDy;  // caption offset inside a shape button
  ButtonDrawHook drawHook;
};

// When `on` is set, new buttons take these instead of their defaults.
struct ButtonStyle {
  uint8_t on;
  uint8_t fixedWidth;
  uint8_t centred;
  uint8_t bevel;
  int16_t captionDx, captionDy;
  ButtonDrawHook drawHook;
};

struct MenuSlot {
  uint8_t inUse;
  Button* first;
};

extern Menu* gActiveMenus;
extern MenuSlot gMenuSlot[kMenuSlots];
extern ButtonStyle gButtonStyle;
extern int16_t gMinButtonWidth;
extern int16_t gLastAutoId;
extern int16_t gHoverId;   // -1 none
extern int16_t gChosenId;  // -1 none
extern int16_t gButtonEndX, gButtonEndY;
// Installed by start-up: the interface click sound and the text-colour reset
// (called after a button's draw hook). None by default.
extern ToolkitHook gClickHook;
extern ToolkitHook gResetTextColoursHook;

// Input globals, written by the window procedure and OnMouseButton.
extern int gMouseX, gMouseY;
extern int16_t gPendingKey;    // 0 none
extern int gScrollKeys[4];     // right, left, up, down
extern uint8_t gMouseLeft, gMouseRight, gMouseMiddle;  // which button pressed last
extern int gMouseButtonSeen;
extern uint8_t gClickPending;
extern int gClickX, gClickY;

// Menus.
void OpenMenu(Menu* menu, int x, int y, int id, const char* title);
void CloseMenu(Menu* menu);
void ActivateMenu(Menu* menu);
void LinkMenu(Menu* menu);
void ClearActiveMenus();
bool IsMenuActive(const Menu* menu);
int TakeMenuSlot();
void FreeMenuSlot(int slot);

// Buttons. Each adds nothing and returns none/0/false when the menu is none,
// full or holds no slot.
Button* NewButton(Menu* menu);
Button* NewTextButton(Menu* menu, int dx, int dy, int id, const char* text);
Button* AddNextTextButton(Menu* menu, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
Button* AddTextButton(int id, Menu* menu, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
Button* AddTextButtonAt(int id, int x, int y, Menu* menu, const char* format, ...)
    __attribute__((format(printf, 5, 6)));
Button* AddAreaButton(Menu* menu, int x0, int y0, int x1, int y1, int id, const void* shape,
                      int frame0, int frame1, int frame2, int frame3, int frame4);
Button* AddHotArea(Menu* menu, int id, int x0, int y0, int x1, int y1);
Button* AddShapeButton(Menu* menu, int id, int x, int y, const void* shape, int frame, int hotkey);
Button* AddShapeButtonText(Menu* menu, int id, int x, int y, const void* shape, int frame,
                           const char* format, ...) __attribute__((format(printf, 7, 8)));
Button* AddShapeButtonKeyText(Menu* menu, int id, int x, int y, const void* shape, int frame,
                              int hotkey, const char* format, ...)
    __attribute__((format(printf, 8, 9)));
Button* FindButton(Menu* menu, int id);
int SetButtonState(Menu* menu, int id, int32_t state);
int SetButtonMark(Menu* menu, int id, uint8_t mark);
int SetButtonDrawHook(Menu* menu, int id, ButtonDrawHook hook);
// A draw hook for buttons that show a number the player may change: a
// framed box behind the caption.
void ValueBoxDrawHook(Button* button);
int RedrawButton(Menu* menu, int id, int flag);
void LayoutTextButton(Button* button, int x, int y, int id, const char* text);
void DrawButton(Menu* menu, Button* button, int flag);
void DrawButtonBevel(Menu* menu, Button* button);
void DrawShapeFrame(const VfxPane* pane, const void* shape, int frame, int x, int y);

// Input. With takeInput set, a poll that finds nothing chosen counts as a
// pass of a wait for the player (WaitingForInput); the screen is named
// after the calling function unless given.
int16_t PollButtons(int takeInput, const char* screen = __builtin_FUNCTION());
// Waits for a button (or Escape) of the active menus, presenting the screen
// while it waits.
int16_t WaitForButton(const char* screen = __builtin_FUNCTION());
// A pass of a loop that waits for the player. On the virtual clock it
// moves the clock on to the next scripted event. Headless, when the input
// script has nothing left to play, nobody can ever answer: the program ends
// with status 3, naming the waiting screen (by default the calling
// function) on standard error, rather than wait for ever.
void WaitingForInput(const char* screen = __builtin_FUNCTION());
int16_t FindHotkeyButton(int key);
void OnMouseButton(uint8_t left, uint8_t right, uint8_t middle);
void ResetMouseButtons();

// Back to the start-up state: no active menus, all slots freed, input
// globals cleared (tests).
void ResetToolkitForTests();
