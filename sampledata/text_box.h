// The game's text box (help pages, briefings, unit and formation notes)
// reads a file as one stream of words: a line end is only a blank to it,
// and "*" ends a line. The texts written here keep their line ends, so the
// files read well in an editor, and get a "*" before each one, so the game
// breaks its lines where the text does.
#pragma once
#include <string>
#include <string_view>

namespace sampledata {

inline std::string TextBoxText(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (size_t i = 0; i < text.size(); ++i) {
    // The file's last line end needs no mark: nothing follows it.
    if (text[i] == '\n' && i + 1 < text.size()) out += '*';
    out += text[i];
  }
  return out;
}

}  // namespace sampledata
