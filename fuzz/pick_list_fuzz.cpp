// Pick-list files from anywhere: every number handed on lies in its range,
// each choice record is usable, and bad lines are listed in order.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "formats/pick_list.h"

namespace {

// Parameter count for ParsePickListParameters; the ranges and values arrays below are sized by it.
constexpr int kCount = 146;

// True when the bad-line numbers rise strictly and the first is at least 1. A line listed twice or
// out of order fails, and an empty list passes: {2, 5, 9} passes, {3, 3} fails.
bool Ascending(const std::vector<int>& lines) {
  for (size_t i = 1; i < lines.size(); ++i)
    if (lines[i] <= lines[i - 1]) return false;
  return lines.empty() || lines.front() >= 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // The first byte picks an entry from 0 to 100; everything after it is the file text given to all
  // three parsers.
  const int entry = data[0] % 101;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

  std::vector<int> bad;
  const PickListRange indexRange{0, 0, kPickListHighestChoiceFile};
  const int16_t c = ParsePickListIndex(text, entry, indexRange, &bad);
  if (c < 0 || c > kPickListHighestChoiceFile || !Ascending(bad)) __builtin_trap();

  bad.clear();
  const std::vector<PickListChoice> records = ParsePickListChoices(text, &bad);
  if (records.size() > static_cast<size_t>(kPickListChoiceRecords) || !Ascending(bad)) __builtin_trap();
  for (const PickListChoice& r : records)
    if (r.fromMonth < 1 || r.fromMonth > 12 || r.toMonth < 1 || r.toMonth > 12 || r.fromYear < 0 ||
        r.toYear < 0 || r.list < 0 || r.list > kPickListHighestList)
      __builtin_trap();

  PickListRange ranges[kCount];
  for (int i = 0; i < kCount; ++i) ranges[i] = PickListRange{static_cast<int16_t>(i % 7), 0, static_cast<int16_t>(10 * i)};
  int16_t values[kCount];
  bad.clear();
  ParsePickListParameters(text, kCount, ranges, values, &bad);
  if (!Ascending(bad)) __builtin_trap();
  for (int i = 0; i < kCount; ++i)
    if (values[i] != ranges[i].fallback && (values[i] < ranges[i].low || values[i] > ranges[i].high)) __builtin_trap();
  return 0;
}
