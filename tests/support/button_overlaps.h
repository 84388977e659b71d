// For screen tests: the buttons of the active menus that cover each other
// (a click in the shared part picks whichever comes first in the menu), and
// the buttons that reach past a rectangle of the screen.
#pragma once
#include <string>
#include <vector>

#include "ui/toolkit.h"

namespace screentest {

// "id:caption" of a button, for messages.
inline std::string ButtonName(const Button& b) { return std::to_string(b.id) + ":" + b.caption; }

// Each pair of chosen buttons (id above 0) of one menu whose hot areas
// overlap, as "a / b". Buttons with the same id (a button and its
// shadow) are not counted.
inline std::vector<std::string> OverlappingButtons(const Menu* only = nullptr) {
  std::vector<std::string> found;
  for (const Menu* m = gActiveMenus; m; m = m->next) {
    if (only && m != only) continue;
    for (const Button* a = m->first; a; a = a->next) {
      if (a->id <= 0 || a->state == kButtonInert) continue;
      for (const Button* b = a->next; b; b = b->next) {
        if (b->id <= 0 || b->id == a->id || b->state == kButtonInert) continue;
        const bool apart = a->x1 <= b->x0 || b->x1 <= a->x0 || a->y1 <= b->y0 || b->y1 <= a->y0;
        if (!apart) found.push_back(ButtonName(*a) + " / " + ButtonName(*b));
      }
    }
  }
  return found;
}

inline std::string Joined(const std::vector<std::string>& list) {
  std::string all;
  for (const std::string& s : list) all += (all.empty() ? "" : "; ") + s;
  return all;
}

}  // namespace screentest
