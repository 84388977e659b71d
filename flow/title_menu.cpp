#include "flow/title_menu.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/change_journal.h"
#include "formats/file_transaction.h"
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

namespace {

// The lines of `text` as many as fit: the details under each state go
// first, then whole states, with how many more.
std::vector<std::string> StatementLines(const std::string& text, int width, int maxLines) {
  for (const bool details : {true, false}) {
    std::vector<std::string> lines;
    for (const std::string& statement : Statements(text, details))
      for (std::string& line : WrapToWidth(statement, width, kAllLines)) lines.push_back(std::move(line));
    if (static_cast<int>(lines.size()) <= maxLines) return lines;
  }
  const std::vector<std::string> statements = Statements(text, false);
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

// `text` in at most `maxLines` lines broken at spaces; what does not fit
// is cut after a whole word with "...". A word wider than a line is not
// broken, nor is a word the text itself cut short shown in part: "..."
// stands in its place.
std::vector<std::string> WholeWordLines(const std::string& text, int width, int maxLines) {
  auto fits = [width](const std::string& line) { return TextWidth(line.c_str()) <= width; };
  constexpr char kCut[] = "...";
  auto cutShort = [&](const std::string& word) {
    return word.size() > 3 && word.compare(word.size() - 3, 3, kCut) == 0;
  };
  std::vector<std::string> words;
  for (size_t at = 0; at < text.size();) {
    const size_t end = std::min(text.find_first_of(" \n", at), text.size());
    if (end > at) {
      std::string word = text.substr(at, end - at);
      if (!fits(word) || cutShort(word)) word = kCut;
      if (word != kCut || words.empty() || words.back() != kCut) words.push_back(std::move(word));
    }
    at = end + 1;
  }
  std::vector<std::string> lines;
  size_t next = 0;
  while (next < words.size() && static_cast<int>(lines.size()) < maxLines) {
    std::string line;
    while (next < words.size() && fits(line.empty() ? words[next] : line + " " + words[next]))
      line += (line.empty() ? "" : " ") + words[next++];
    if (line.empty()) break;  // a word no line holds
    lines.push_back(line);
  }
  if (next == words.size() || maxLines <= 0) return lines;
  // Cut: the last line ends in "..." after a whole word, on its own line
  // when no word of it leaves room.
  if (lines.empty()) {
    lines.push_back("...");
    return lines;
  }
  std::string& last = lines.back();
  // One mark of a cut, whether the text's own or ours.
  auto marked = [&] { return cutShort(last) || last == kCut; };
  while (!marked() && !fits(last + kCut)) {
    const size_t space = last.rfind(' ');
    if (space == std::string::npos) {
      last.clear();
      break;
    }
    last.erase(space);
  }
  if (marked()) return lines;
  if (!last.empty() && last.back() == '.') last.pop_back();
  last += kCut;
  return lines;
}

// A folder as the user knows it: its name within the game folder, else
// its whole path.
std::string FolderName(const std::string& file) {
  const std::filesystem::path folder = std::filesystem::path(file).parent_path();
  const std::filesystem::path game(gGameFolder);
  if (!game.empty()) {
    const std::filesystem::path within = folder.lexically_relative(game);
    if (!within.empty() && *within.begin() != "..") return within.string();
  }
  return folder.string();
}

// "a, b and c"
std::string Listed(const std::vector<std::string>& names) {
  std::string out;
  for (size_t i = 0; i < names.size(); ++i)
    out += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
  return out;
}

}  // namespace

std::vector<std::string> StoppedChangeLines(int width, int maxLines) {
  const LeftBehind& found = StoppedChangesLeftBehind();
  if (found.damaged.empty()) return StatementLines(StoppedChangesFound(), width, maxLines);
  // Each damaged folder's state is named in our own short words, folders
  // of one state together, and these lines come first: what a stranger
  // wrote in the record only fills the lines left, so no text of his can
  // push a folder off.
  std::vector<std::string> journalFolders, lockFolders;
  for (const DamagedRecord& d : found.damaged) (d.lock ? lockFolders : journalFolders).push_back(FolderName(d.file));
  std::vector<std::string> heads;
  // A folder's path wider than a line is broken, not left out.
  auto head = [&](const std::string& text) {
    for (std::string& line : WrapToWidth(text, width, kAllLines)) heads.push_back(std::move(line));
  };
  if (!journalFolders.empty())
    head(Listed(journalFolders) + ": the record of a stopped change is damaged; check the files, then delete " +
         kChangeJournalName + " there.");
  if (!lockFolders.empty())
    head(Listed(lockFolders) + ": the lock of file changes is damaged; delete " + kChangeLockName + " there.");
  if (static_cast<int>(heads.size()) > maxLines) heads.resize(std::max(maxLines, 0));
  int left = maxLines - static_cast<int>(heads.size());
  // Then what else the start found, then each record's own story, the
  // lines left shared alike among the records.
  LeftBehind rest = found;
  rest.damaged.clear();
  std::vector<std::string> lines = rest.empty() ? std::vector<std::string>{}
                                                : StatementLines(DescribeLeftBehind(rest), width, left);
  left -= static_cast<int>(lines.size());
  lines.insert(lines.end(), heads.begin(), heads.end());
  const int records = static_cast<int>(found.damaged.size());
  for (int i = 0; i < records && left > 0; ++i) {
    const int share = left / (records - i);
    if (share == 0) continue;
    LeftBehind one;
    one.damaged.push_back(found.damaged[static_cast<size_t>(i)]);
    std::vector<std::string> story = WholeWordLines(DescribeLeftBehind(one), width, share);
    left -= static_cast<int>(story.size());
    lines.insert(lines.end(), story.begin(), story.end());
  }
  return lines;
}

void PrintStoppedChanges(int x, int y, int width, int lineStep, int maxLines) {
  const std::vector<std::string> lines = StoppedChangeLines(width, maxLines);
  for (size_t i = 0; i < lines.size(); ++i)
    PrintAt(x, y + lineStep * static_cast<int>(i), "%s", lines[i].c_str());
}
