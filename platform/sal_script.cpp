/*
 * Turns the text of a headless input script into timed events and plays one event at a time
 * through the layer's input calls. LoadSalScript reads the whole file into memory and hands it to
 * ParseSalScript. ParseSalScript skips blank and '#' lines and gives each remaining line to
 * ParseLine, which reads the time and then one event word. Key names go through NamedKey, and
 * single characters go through VirtualKeyForCharacter. After every line has parsed, the events are
 * sorted by time. PlaySalScriptEvent then turns one event into mouse, key, character or close
 * input for the main window.
 */
#include "platform/sal_script.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <sstream>

#include "formats/winpath.h"
#include "platform/sal.h"
#include "platform/sal_backend.h"

namespace {

// Compares without regard to case, and both strings must end at the same place, so "Esc" does not
// match the longer "Escape": the loop stops at b's end with i = 3, and a still has characters
// left.
bool SameName(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return i == a.size() && !b[i];
}

// Tries the fixed names first and then the F1 to F12 pattern; a character of 0 means the key gives
// WM_KEYDOWN alone.
bool NamedKey(const std::string& name, int* virtualKey, int* character) {
  struct Named {
    const char* name;
    int virtualKey;
    int character;
  };
  static const Named kNamed[] = {
      {"Escape", VK_ESCAPE, 27}, {"Esc", VK_ESCAPE, 27},   {"Enter", VK_RETURN, 13},
      {"Return", VK_RETURN, 13}, {"Backspace", VK_BACK, 8}, {"Tab", VK_TAB, 9},
      {"Space", VK_SPACE, ' '},  {"Left", VK_LEFT, 0},      {"Up", VK_UP, 0},
      {"Right", VK_RIGHT, 0},    {"Down", VK_DOWN, 0},      {"PageUp", VK_PRIOR, 0},
      {"PageDown", VK_NEXT, 0},  {"Home", VK_HOME, 0},      {"End", VK_END, 0},
      {"Delete", VK_DELETE, 0},  {"Insert", 45, 0},         {"Shift", VK_SHIFT, 0},
      {"Control", VK_CONTROL, 0}, {"Ctrl", VK_CONTROL, 0},
  };
  for (const Named& n : kNamed) {
    if (SameName(name, n.name)) {
      *virtualKey = n.virtualKey;
      *character = n.character;
      return true;
    }
  }
  // Only digits may follow the F, and the number must be 1 to 12: "F10" gives VK_F1 + 9, while
  // "F13" and "F0" fail. Returning as soon as the number passes 12 also stops a long run of digits
  // from overflowing.
  if (name.size() >= 2 && (name[0] == 'F' || name[0] == 'f')) {
    int number = 0;
    for (size_t i = 1; i < name.size(); ++i) {
      if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
      number = number * 10 + (name[i] - '0');
      if (number > 12) return false;
    }
    if (number < 1) return false;
    *virtualKey = VK_F1 + number - 1;
    *character = 0;
    return true;
  }
  return false;
}

// The time is read as long long so that a negative time or one beyond 32 bits fails the line
// rather than wrapping. The event's time is stored only after an event word has been found.
bool ParseLine(const std::string& line, SalScriptEvent* event, std::string* why) {
  std::istringstream in(line);
  long long time = -1;
  std::string word;
  if (!(in >> time) || time < 0 || time > 0xFFFFFFFFLL) {
    *why = "a time in milliseconds must start the line";
    return false;
  }
  if (!(in >> word)) {
    *why = "an event must follow the time";
    return false;
  }
  event->time = static_cast<uint32_t>(time);
  struct Pointer {
    const char* word;
    SalScriptEvent::Kind kind;
  };
  // Pointer words must match exactly and are case-sensitive, unlike key names.
  static const Pointer kPointer[] = {{"move", SalScriptEvent::kMove},
                                     {"click", SalScriptEvent::kClick},
                                     {"rclick", SalScriptEvent::kRightClick},
                                     {"mclick", SalScriptEvent::kMiddleClick},
                                     {"dclick", SalScriptEvent::kDoubleClick}};
  for (const Pointer& p : kPointer) {
    if (word != p.word) continue;
    event->kind = p.kind;
    std::string rest;
    // Exactly two coordinates, each 0 to 65535, and nothing after them: "600 click 320 240 x"
    // fails.
    if (!(in >> event->x >> event->y) || event->x < 0 || event->y < 0 || event->x > 0xFFFF ||
        event->y > 0xFFFF || (in >> rest)) {
      *why = word + " needs two coordinates, 0 to 65535";
      return false;
    }
    return true;
  }
  if (word == "key") {
    std::string name, rest;
    if (!(in >> name) || (in >> rest)) {
      *why = "key needs one key name";
      return false;
    }
    event->kind = SalScriptEvent::kKey;
    // A single character is its own WM_CHAR, and its key comes from the character: "key a" gives
    // virtual key 'A' and character 'a'. A lone "F" is therefore the letter F, never a function
    // key.
    if (name.size() == 1) {
      const unsigned char c = static_cast<unsigned char>(name[0]);
      event->virtualKey = VirtualKeyForCharacter(c);
      event->character = c;
      return true;
    }
    if (!NamedKey(name, &event->virtualKey, &event->character)) {
      *why = "unknown key name \"" + name + "\"";
      return false;
    }
    return true;
  }
  if (word == "text") {
    event->kind = SalScriptEvent::kText;
    std::string rest;
    // The rest of the line, spaces included. Only the one separating blank is dropped, so "text
    // hi" with two blanks types " hi".
    std::getline(in, rest);
    if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
    event->text = rest;
    return true;
  }
  if (word == "close") {
    event->kind = SalScriptEvent::kClose;
    return true;
  }
  *why = "unknown event \"" + word + "\"";
  return false;
}

}  // namespace

// Every physical line is counted, blank and comment lines too, so an error names the line as it
// stands in the file. Any bad line empties the list, so the result is all or nothing.
bool ParseSalScript(const std::string& text, std::vector<SalScriptEvent>* events, std::string* error) {
  events->clear();
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    // A file with CRLF line ends would otherwise leave '\r' on the last word of every line.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    SalScriptEvent event;
    event.line = number;
    std::string why;
    if (!ParseLine(line, &event, &why)) {
      if (error) *error = "line " + std::to_string(number) + ": " + why;
      events->clear();
      return false;
    }
    events->push_back(std::move(event));
  }
  // A stable sort keeps events with equal times in file order: lines at 500, 100 and 500 play as
  // 100, then the first 500, then the second 500.
  std::stable_sort(events->begin(), events->end(),
                   [](const SalScriptEvent& a, const SalScriptEvent& b) { return a.time < b.time; });
  return true;
}

bool LoadSalScript(const std::string& path, std::vector<SalScriptEvent>* events, std::string* error) {
  std::FILE* f = OpenResolved(path, "rb");
  if (!f) {
    if (error) *error = "cannot open the input script " + path;
    return false;
  }
  std::string text;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
  std::fclose(f);
  std::string why;
  if (!ParseSalScript(text, events, &why)) {
    // Errors then read as the path, a comma, and "line N: reason".
    if (error) *error = path + ", " + why;
    return false;
  }
  return true;
}

void PlaySalScriptEvent(const SalScriptEvent& event) {
  switch (event.kind) {
    case SalScriptEvent::kMove:
      SalInputMouseMove(event.x, event.y);
      break;
    case SalScriptEvent::kClick:
    case SalScriptEvent::kRightClick:
    case SalScriptEvent::kMiddleClick:
    case SalScriptEvent::kDoubleClick: {
      // Button numbers follow SalInputMouseButton: 0 left, 1 right, 2 middle.
      const int button = event.kind == SalScriptEvent::kRightClick    ? 1
                         : event.kind == SalScriptEvent::kMiddleClick ? 2
                                                                      : 0;
      const int presses = event.kind == SalScriptEvent::kDoubleClick ? 2 : 1;
      // The pointer moves to the spot first, so the window sees a move before the press.
      SalInputMouseMove(event.x, event.y);
      // A double click is two down-and-up pairs, and no double-click message is sent.
      for (int i = 0; i < presses; ++i) {
        SalInputMouseButton(button, true, event.x, event.y);
        SalInputMouseButton(button, false, event.x, event.y);
      }
      break;
    }
    case SalScriptEvent::kKey:
      // Either part may be absent: "key Left" gives only WM_KEYDOWN, and "key Escape" gives
      // VK_ESCAPE followed by character 27.
      if (event.virtualKey) SalInputKeyDown(event.virtualKey);
      if (event.character) SalInputChar(event.character);
      break;
    case SalScriptEvent::kText:
      // Each byte is read as unsigned char, so bytes above 127 stay positive. A byte with no key
      // of its own, such as '!', sends WM_CHAR alone.
      for (unsigned char c : event.text) {
        const int virtualKey = VirtualKeyForCharacter(c);
        if (virtualKey) SalInputKeyDown(virtualKey);
        SalInputChar(c);
      }
      break;
    case SalScriptEvent::kClose:
      SalInputClose();
      break;
  }
}
