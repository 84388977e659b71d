/*
 * Reads the pick-list data files in a chain: the buying nation's index file gives a choice-file
 * number for the enemy, that choice file gives the list whose date window covers the battle, and
 * the list's parameter file fills 146 values. Each read loads the file as text and passes it to a
 * parser with a range for every number. Bad lines the parser returns are printed once per file and
 * line, tracked in a shared set that ForgetPickListReports empties. A missing file never raises an
 * error; the caller gets a fixed default instead.
 */
#include "ai/pick_lists.h"

#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "runtime/data_paths.h"
#include "world/random.h"

namespace {

constexpr int16_t kHighestType = 999;
constexpr int16_t kHighestPoints = 32767;

// Each helper builds {fallback, lowest, highest}: Floor(1600) falls back to 1600 and accepts
// 0..32767, while Unused accepts any 16-bit value with fallback 0.
constexpr PickListRange Type(int16_t fallback) { return {fallback, 0, kHighestType}; }
constexpr PickListRange Floor(int16_t fallback) { return {fallback, 0, kHighestPoints}; }
constexpr PickListRange Chance(int16_t fallback) { return {fallback, 0, 100}; }
constexpr PickListRange Count(int16_t fallback) { return {fallback, 0, 999}; }
constexpr PickListRange Unused() { return {0, INT16_MIN, INT16_MAX}; }

// Files already reported, with their bad lines: a purchase reads the same
// files for every battle, and one report of a line is enough.
std::set<std::pair<std::string, int>> gReported;

// Appends to text rather than replacing it, and returns false only when the file cannot be opened.
// The size check runs before each append, so text can pass the limit by up to one buffer.
bool ReadFileText(const std::string& path, std::string* text) {
  std::FILE* f = OpenDataFile("%s", path.c_str());
  if (!f) return false;
  char buffer[4096];
  size_t n;
  // A pick-list file is a few hundred numbers; more than this is not one.
  constexpr size_t kMostBytes = 1 << 20;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0 && text->size() < kMostBytes) text->append(buffer, n);
  std::fclose(f);
  return true;
}

void ReportBadLines(const std::string& path, const std::vector<int>& lines) {
  for (int line : lines) {
    // insert reports false for a pair already in the set, so only the first sighting of a file and
    // line is printed.
    if (!gReported.insert({path, line}).second) continue;
    std::fprintf(stderr, "%s line %d: not a number in range; the default is used\n", path.c_str(), line);
  }
}

// The result is cut to 79 characters; a format with a single conversion ignores b.
std::string Path(const char* format, int a, int b) {
  char path[80];
  std::snprintf(path, sizeof path, format, a, b);
  return path;
}

}  // namespace

// Entry i is parameter Pi, read in file order; it is also the value used for every parameter when
// the file is missing.
const PickListRange kPickListParameterRanges[kPickListParameters] = {
    Count(1),                                                      // P0
    Type(6), Type(7), Floor(1600), Chance(20), Type(0), Floor(0), Chance(0),   // P1-P7
    Type(39),                                                      // P8
    Type(4), Type(0), Floor(0), Chance(0), Type(0), Floor(0), Chance(0),       // P9-P15
    Type(37), Type(63), Type(41),                                  // P16-P18
    Type(65), Type(0), Count(4),                                   // P19-P21
    Type(43), Type(0), Floor(2500), Chance(10), Count(2),          // P22-P26
    Type(30), Type(33), Type(18), Type(0), Type(19), Type(0), Type(20),        // P27-P33
    Type(29), Type(0), Chance(20),                                 // P34-P36
    Type(49), Type(55), Floor(600), Type(50), Type(56), Floor(1000),           // P37-P42
    Type(51), Type(57), Floor(1500), Type(47), Type(53), Floor(1500),          // P43-P48
    Type(0), Floor(0), Type(0), Floor(0), Chance(0),               // P49-P53
    Type(0), Floor(0), Chance(0),                                  // P54-P56
    Type(0), Count(0),                                             // P57-P58
    Type(0), Floor(0), Type(0), Floor(0), Chance(0),               // P59-P63
    Type(9), Floor(300),                                           // P64-P65
    Type(0), Floor(0), Chance(0), Type(0), Floor(0), Chance(0),    // P66-P71
    Type(2), Floor(850), Chance(0),                                // P72-P74
    Type(0), Floor(0), Chance(0), Type(0), Floor(0), Chance(0),    // P75-P80
    Type(15), Type(0), Chance(0), Type(0), Floor(0), Chance(0),    // P81-P86
    Type(0), Type(150), Type(150), Type(31),                       // P87-P90
    Type(0), Type(0), Type(0),                                     // P91-P93
    Type(81), Type(0), Type(0), Type(0), Type(34), Type(0),        // P94-P99
    Type(17), Floor(500), Type(0), Chance(0),                      // P100-P103
    Unused(), Unused(), Unused(), Unused(),                        // P104-P107
    Type(0), Type(80), Chance(0),                                  // P108-P110
    Type(46), Type(45), Type(0), Chance(30),                       // P111-P114
    Type(35), Type(0),                                             // P115-P116
    Type(8), Type(16), Type(0), Type(0), Floor(0), Chance(30),     // P117-P122
    Chance(60), Chance(0), Chance(0), Count(3),                    // P123-P126
    Type(21), Type(0), Floor(300), Type(0), Type(0), Floor(0),     // P127-P132
    Type(0), Type(0),                                              // P133-P134
    Type(0), Floor(0), Floor(0), Floor(0),                         // P135-P138
    Count(2),                                                      // P139
    Type(32), Type(0), Type(42), Type(0), Type(0), Type(0),        // P140-P145
};

// Only a goes into the file name: a = 5 reads "PK200500.dat", and b picks which number in that
// file is read, with 0..kPickListHighestChoiceFile allowed and 0 used when it is bad.
int16_t ReadPickListIndex(int16_t a, int16_t b) {
  if (b > 99 || b < 1 || a > 99 || a < 1) return 0;
  const std::string path = Path("game data\\picklists\\PK2%3.3d00.dat", a, 0);
  std::string text;
  if (!ReadFileText(path, &text)) return 0;
  std::vector<int> bad;
  const int16_t c = ParsePickListIndex(text, b, PickListRange{0, 0, kPickListHighestChoiceFile}, &bad);
  ReportBadLines(path, bad);
  return c;
}

// Runs even when the index gave 0, reading choice file 000: a = 5 and c = 3 read "PK005003.dat".
// Records are tried in file order, and the first whose date window holds the battle wins.
int16_t ReadPickListChoice(int16_t a, int16_t b) {
  const int16_t c = ReadPickListIndex(a, b);
  const std::string path = Path("game data\\picklists\\PK%3.3d%3.3d.dat", a, c);
  std::string text;
  if (!ReadFileText(path, &text)) return 1;
  std::vector<int> bad;
  const std::vector<PickListChoice> records = ParsePickListChoices(text, &bad);
  ReportBadLines(path, bad);
  for (const PickListChoice& r : records)
    if (InDateWindow(r.fromMonth, r.fromYear, r.toMonth, r.toYear)) return r.list;
  return 1;
}

// values must hold kPickListParameters entries. Nation 5 and list 12 read "P0050012.dat"; numbers
// the file lacks or has bad are left to the parser's handling of each range's fallback.
void ReadPickListParameters(int16_t nation, int16_t list, int16_t* values) {
  const std::string path = Path("game data\\picklists\\P%3.3d%4.4d.dat", nation, list);
  std::string text;
  if (!ReadFileText(path, &text)) {
    for (int i = 0; i < kPickListParameters; ++i) values[i] = kPickListParameterRanges[i].fallback;
    return;
  }
  std::vector<int> bad;
  ParsePickListParameters(text, kPickListParameters, kPickListParameterRanges, values, &bad);
  ReportBadLines(path, bad);
}

// Emptying the set lets each bad line be printed again on its next read.
void ForgetPickListReports() { gReported.clear(); }
