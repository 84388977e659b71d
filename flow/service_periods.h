// The periods in which each nation exists, and the date tests the set-up
// screens build on them: a nation's period, the common period of four
// nations, whether a date or a date window lies inside a period, and the
// clamp that keeps a generated campaign's dates inside its nations' period.
// Dates are a month 1..12 and a year since 1900; every bound is inclusive.
#pragma once
#include <cstdint>

// The nations of the four players of the campaign set-up screen.
extern int16_t gCampaignSetupNations[4];

// January 1946 to December 2020 for a nation the table does not list,
// including any code outside the table's range.
void NationServicePeriod(int16_t nation, int16_t& firstMonth, int16_t& firstYear, int16_t& lastMonth,
                         int16_t& lastYear);

// The span in which all four nations are in service. The start may come
// after the end when the periods do not overlap; callers check.
void CommonServicePeriod(int16_t first, int16_t second, int16_t third, int16_t fourth, int16_t& startMonth,
                         int16_t& startYear, int16_t& endMonth, int16_t& endYear);

bool NationInService(int16_t nation, int16_t month, int16_t year);

// Whether the window m3/y3..m4/y4 lies inside m1/y1..m2/y2. The inner
// window's own order is not checked.
bool WindowContains(int16_t m1, int16_t y1, int16_t m2, int16_t y2, int16_t m3, int16_t y3, int16_t m4,
                    int16_t y4);

// Pulls a campaign's start and end into the common period of
// gCampaignSetupNations. Only the listed corrections are made: within one
// year the start month may still follow the end month.
void ClampCampaignDates(int16_t& startMonth, int16_t& startYear, int16_t& endMonth, int16_t& endYear);

// Asked by the turn-file campaign set-up before each date step; every step
// is allowed there, the screen keeps the dates legal itself.
bool DateStepAllowed(int16_t nation0, int16_t nation1, int16_t nation2, int16_t nation3, int16_t startMonth,
                     int16_t startYear, int16_t endMonth, int16_t endYear, bool flag0, bool flag1);
