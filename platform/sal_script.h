// The headless input script: timed mouse and keyboard events that the
// headless system layer plays as if a person used the window.
//
// One event a line; blank lines and lines starting with '#' are ignored.
// Each line starts with a time in milliseconds on the layer's clock
// (SalTickCount, 0 at start-up); an event is played by the first
// SalServeMessages at or after its time. Lines may come in any order; equal
// times keep their order. Coordinates are frame pixels.
//
//   <ms> move X Y      the mouse moves to X,Y (WM_MOUSEMOVE)
//   <ms> click X Y     moves there, left button down and up
//   <ms> rclick X Y    the same with the right button
//   <ms> mclick X Y    the same with the middle button
//   <ms> dclick X Y    a left double click: two presses, each delivered as
//                      WM_LBUTTONDOWN like any other press
//   <ms> key NAME      a key press: WM_KEYDOWN with its virtual-key code,
//                      then WM_CHAR when the key types a character.
//                      NAME is one character ("key a" gives 'A' then 'a',
//                      "key A" gives 'A' then 'A', "key ," gives 188 then
//                      ',') or one of Escape, Enter, Backspace, Tab, Space,
//                      Left, Up, Right, Down, PageUp, PageDown, Home, End,
//                      Delete, Insert, Shift, Control, F1 to F12 (any case).
//                      Enter, Escape, Backspace, Tab and Space also give
//                      their character, as on Windows.
//   <ms> text STRING   each character of the rest of the line (after one
//                      blank) typed like "key"; a character with no key of
//                      its own (such as '!') gives WM_CHAR alone
//   <ms> close         the window's close button
//
// Example:
//   # open the first menu entry, then leave
//   500  move 320 240
//   600  click 320 240
//   1500 key Escape
//   2000 text Rommel
//   2100 key Enter
//   9000 close
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct SalScriptEvent {
  enum Kind { kMove, kClick, kRightClick, kMiddleClick, kDoubleClick, kKey, kText, kClose };
  uint32_t time = 0;
  Kind kind = kMove;
  int x = 0, y = 0;
  int virtualKey = 0;  // kKey
  int character = 0;   // kKey; 0 when the key types none
  std::string text;    // kText
  int line = 0;
};

// False with *error naming the line when a line cannot be read.
bool ParseSalScript(const std::string& text, std::vector<SalScriptEvent>* events, std::string* error);
bool LoadSalScript(const std::string& path, std::vector<SalScriptEvent>* events, std::string* error);
// Hands the event to the layer's input, as the headless back end does.
void PlaySalScriptEvent(const SalScriptEvent& event);
