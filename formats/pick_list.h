// The text of the computer purchase's pick-list files: an index file (one
// choice-file number per enemy nation), a choice file (date records, each
// naming a parameter list) and a parameter file (146 numbers). Numbers are
// an optional sign and decimal digits separated by white space; these
// parsers check every number against its range, so that a hand-edited file
// can never hand the purchase a value it cannot use. Lines that were not
// used as written (not a number, out of range) are listed for the caller to
// report.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

// The value a number stands in for when it is missing or bad, and the range
// a good one lies in (ends included).
struct PickListRange {
  int16_t fallback;
  int16_t low;
  int16_t high;
};

// A record of a choice file: the battle dates it covers (months 1..12,
// years since 1900, ends included) and the parameter list it names.
struct PickListChoice {
  int16_t fromMonth;
  int16_t fromYear;
  int16_t toMonth;
  int16_t toYear;
  int16_t list;
};

constexpr int kPickListChoiceRecords = 300;
// Parameter lists are named with four digits, choice files with three.
constexpr int16_t kPickListHighestList = 9999;
constexpr int16_t kPickListHighestChoiceFile = 999;

// The index file's number for the `entry`th number (from 1): each number
// read in turn replaces the one before it, a bad one by range.fallback, so
// a file shorter than `entry` gives its last number (the fallback when it
// holds none).
int16_t ParsePickListIndex(std::string_view text, int entry, const PickListRange& range,
                           std::vector<int>* badLines);

// The usable records of a choice file, in file order, from at most its
// first 300 records (one per line; blank lines do not count). A record cut
// short takes its missing numbers from the last usable record before it
// (46, 1, 12, 120 and -1 before the first). A record that is not five
// numbers in range is left out and its line listed.
std::vector<PickListChoice> ParsePickListChoices(std::string_view text, std::vector<int>* badLines);

// The first `count` numbers of a parameter file into values[0..count-1];
// a bad number, and every one past the end of the text, takes its range's
// fallback. Anything after the `count`th number is ignored.
void ParsePickListParameters(std::string_view text, int count, const PickListRange* ranges,
                             int16_t* values, std::vector<int>* badLines);
