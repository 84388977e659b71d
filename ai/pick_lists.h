// The pick-list files that steer the computer's force purchase, under
// "game data\picklists": which list a nation buys from against an enemy at
// the battle's date, and the 146 purchase parameters of each list. Every
// number is checked against its range; a bad one takes its default and its
// file and line are reported once on the standard error.
#pragma once
#include <cstdint>

#include "formats/pick_list.h"

constexpr int kPickListParameters = 146;

// Default and range of each parameter P0..P145: formation types 0..999,
// chances 0..100, points floors and margins 0..32767, purchase counts
// 0..999; the four that nothing reads take any 16-bit value.
extern const PickListRange kPickListParameterRanges[kPickListParameters];

// The choice-file number for nation a buying against nation b; 0 when
// either nation is outside 1..99 or the index file is missing.
int16_t ReadPickListIndex(int16_t a, int16_t b);
// The parameter-list number of the first choice record that covers the
// battle's date; 1 when none does or the choice file is missing.
int16_t ReadPickListChoice(int16_t a, int16_t b);
// P0..P145 of the nation's list: the defaults, replaced by the parameter
// file's numbers as far as it has good ones.
void ReadPickListParameters(int16_t nation, int16_t list, int16_t* values);

// Forgets which bad lines were reported, so that the next read reports them
// again (a new data folder).
void ForgetPickListReports();
