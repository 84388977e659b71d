#include "formats/pick_list.h"

#include <cstddef>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// One white-space separated word of the text and the line it stands on.
struct Word {
  std::string_view text;
  int line;
};

class WordReader {
 public:
  explicit WordReader(std::string_view text) : text_(text) {}
  // The next word, or false at the end of the text.
  bool Next(Word* word) {
    while (pos_ < text_.size() && IsBlank(text_[pos_])) {
      if (text_[pos_] == '\n') ++line_;
      ++pos_;
    }
    if (pos_ >= text_.size()) return false;
    const size_t start = pos_;
    while (pos_ < text_.size() && !IsBlank(text_[pos_])) ++pos_;
    *word = Word{text_.substr(start, pos_ - start), line_};
    return true;
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
  int line_ = 1;
};

// A whole word of an optional sign and decimal digits whose value lies in
// low..high. Digits are counted rather than accumulated without limit, so a
// long run of them cannot overflow.
bool ParseNumber(std::string_view word, int low, int high, int16_t* value) {
  size_t i = 0;
  bool negative = false;
  if (i < word.size() && (word[i] == '+' || word[i] == '-')) negative = word[i++] == '-';
  if (i >= word.size()) return false;
  long magnitude = 0;
  for (; i < word.size(); ++i) {
    const char c = word[i];
    if (c < '0' || c > '9') return false;
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > 100000) return false;  // far outside any range
  }
  const long v = negative ? -magnitude : magnitude;
  if (v < low || v > high) return false;
  *value = static_cast<int16_t>(v);
  return true;
}

void NoteBad(std::vector<int>* badLines, int line) {
  if (badLines && (badLines->empty() || badLines->back() != line)) badLines->push_back(line);
}

}  // namespace

int16_t ParsePickListIndex(std::string_view text, int entry, const PickListRange& range,
                           std::vector<int>* badLines) {
  int16_t value = range.fallback;
  WordReader reader(text);
  Word word;
  for (int n = 0; n < entry && reader.Next(&word); ++n) {
    if (!ParseNumber(word.text, range.low, range.high, &value)) {
      value = range.fallback;
      NoteBad(badLines, word.line);
    }
  }
  return value;
}

std::vector<PickListChoice> ParsePickListChoices(std::string_view text, std::vector<int>* badLines) {
  std::vector<PickListChoice> records;
  // Months 1..12, years as a byte, lists by their four-digit name.
  static const PickListRange kFields[5] = {
      {0, 1, 12}, {0, 0, 255}, {0, 1, 12}, {0, 0, 255}, {0, 0, kPickListHighestList}};
  int16_t before[5] = {46, 1, 12, 120, -1};
  int recordsRead = 0;
  int line = 1;
  size_t pos = 0;
  while (pos < text.size() && recordsRead < kPickListChoiceRecords) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view lineText = text.substr(pos, end - pos);
    pos = end + 1;
    const int thisLine = line++;

    WordReader reader(lineText);
    Word word;
    int16_t fields[5];
    int count = 0;
    bool good = true;
    while (reader.Next(&word)) {
      if (count == 5) {  // a sixth number would belong to no record
        good = false;
        break;
      }
      if (!ParseNumber(word.text, kFields[count].low, kFields[count].high, &fields[count])) good = false;
      ++count;
    }
    if (count == 0 && good) continue;  // a blank line
    ++recordsRead;
    for (int i = count; i < 5 && good; ++i) {
      fields[i] = before[i];
      if (fields[i] < kFields[i].low || fields[i] > kFields[i].high) good = false;
    }
    if (!good) {
      NoteBad(badLines, thisLine);
      continue;
    }
    for (int i = 0; i < 5; ++i) before[i] = fields[i];
    records.push_back(PickListChoice{fields[0], fields[1], fields[2], fields[3], fields[4]});
  }
  return records;
}

void ParsePickListParameters(std::string_view text, int count, const PickListRange* ranges,
                             int16_t* values, std::vector<int>* badLines) {
  for (int i = 0; i < count; ++i) values[i] = ranges[i].fallback;
  WordReader reader(text);
  Word word;
  for (int i = 0; i < count && reader.Next(&word); ++i) {
    if (!ParseNumber(word.text, ranges[i].low, ranges[i].high, &values[i])) {
      values[i] = ranges[i].fallback;
      NoteBad(badLines, word.line);
    }
  }
}
