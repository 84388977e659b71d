#include "flow/title_menu.h"

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/shell_state.h"
#include "ui/text.h"

int16_t gTitleMenuMode;
uint8_t gTitleMenuFlags[2];

namespace {

// Far more lines than any menu shows: every line of a text wrapped.
constexpr int kAllLines = 10000;

// The text's statements: its lines, each with the indented lines of detail
// under it when `details`.
std::vector<std::string> Statements(const std::string& text, bool details) {
  std::vector<std::string> out;
  for (size_t at = 0; at <= text.size();) {
    const size_t end = std::min(text.find('\n', at), text.size());
    const std::string line = text.substr(at, end - at);
    const bool detail = line.compare(0, 2, "  ") == 0;
    if (detail && details && !out.empty()) {
      out.back() += "\n" + line;
    } else if (!detail && !line.empty()) {
      out.push_back(line);
    }
    at = end + 1;
  }
  return out;
}

}  // namespace

std::vector<std::string> StoppedChangeLines(int width, int maxLines) {
  // Whole when it fits; else the first line of each state without its
  // details; else as many whole statements as fit, and how many more.
  for (const bool details : {true, false}) {
    std::vector<std::string> lines;
    for (const std::string& statement : Statements(StoppedChangesFound(), details))
      for (std::string& line : WrapToWidth(statement, width, kAllLines)) lines.push_back(std::move(line));
    if (static_cast<int>(lines.size()) <= maxLines) return lines;
  }
  const std::vector<std::string> statements = Statements(StoppedChangesFound(), false);
  std::vector<std::string> lines;
  for (size_t shown = 0; shown < statements.size(); ++shown) {
    const std::vector<std::string> wrapped = WrapToWidth(statements[shown], width, kAllLines);
    if (static_cast<int>(lines.size() + wrapped.size()) + 1 > maxLines) {
      const std::string more = "and " + std::to_string(statements.size() - shown) + " more";
      if (maxLines > 0) lines.push_back(more);
      break;
    }
    lines.insert(lines.end(), wrapped.begin(), wrapped.end());
  }
  return lines;
}

void PrintStoppedChanges(int x, int y, int width, int lineStep, int maxLines) {
  const std::vector<std::string> lines = StoppedChangeLines(width, maxLines);
  for (size_t i = 0; i < lines.size(); ++i)
    PrintAt(x, y + lineStep * static_cast<int>(i), "%s", lines[i].c_str());
}
