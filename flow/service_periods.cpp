/*
 * Answers date questions from one table of nation service windows. NationServicePeriod looks a
 * nation up; CommonServicePeriod intersects four such windows; NationInService and
 * ClampCampaignDates build on those two. The clamp reads its nations from gCampaignSetupNations,
 * so that array must be filled before it is called. Dates compare by year first and by month only
 * when the years are equal.
 */
#include "flow/service_periods.h"

#include <algorithm>

#include "world/random.h"

int16_t gCampaignSetupNations[4] = {0, 0, 0, 0};

namespace {

// One nation's inclusive window; CommonServicePeriod also uses it as scratch space and leaves
// nation unset.
struct ServicePeriod {
  int16_t nation;
  int16_t firstMonth, firstYear, lastMonth, lastYear;
};

// Croatia has no row on purpose: the flag grids carry its window, the date
// operations treat it as in service throughout.
constexpr ServicePeriod kServicePeriods[] = {
    {4, 5, 48, 12, 120},   // Israel
    {5, 7, 54, 12, 120},   // Japan
    {18, 8, 47, 12, 120},  // India
    {19, 2, 48, 12, 120},  // N.Korea
    {20, 9, 48, 12, 120},  // S.Korea
    {23, 1, 48, 12, 120},  // N.Vietnam
    {24, 1, 48, 4, 75},    // S.Vietnam
    {25, 8, 47, 12, 120},  // Pakistan
    {36, 10, 49, 9, 90},   // East Germany
    {44, 5, 49, 12, 120},  // West Germany
    {47, 8, 60, 12, 120},  // Cyprus
    {50, 11, 54, 12, 120}, // Algeria
    {51, 1, 93, 12, 120},  // Slovakia
    {56, 11, 75, 12, 120}, // Angola
    {57, 3, 92, 12, 120},  // Bosnia-Herzegovina
    {61, 10, 60, 12, 120}, // Nigeria
    {62, 8, 60, 12, 120},  // Chad
    {67, 1, 56, 12, 120},  // Sudan
    {70, 11, 90, 12, 120}, // Chechnya
    {72, 12, 46, 4, 75},   // Viet Cong
    {75, 5, 80, 12, 120},  // Zimbabwe
    {76, 11, 67, 4, 90},   // South Yemen
    {78, 1, 63, 12, 120},  // Eritrea
    {79, 8, 91, 12, 120},  // Ukraine
    {81, 9, 74, 12, 120},  // Mozambique
    {86, 1, 48, 4, 80},    // Rhodesia
    {88, 7, 60, 12, 120},  // Somalia
    {89, 4, 64, 12, 120},  // Tanzania
    {90, 10, 62, 12, 120}, // Uganda
};

}  // namespace

void NationServicePeriod(int16_t nation, int16_t& firstMonth, int16_t& firstYear, int16_t& lastMonth,
                         int16_t& lastYear) {
  // The widest span is set before the search, so an unlisted nation keeps it; the first matching
  // row wins.
  firstMonth = 1;
  firstYear = 46;
  lastMonth = 12;
  lastYear = 120;
  for (const ServicePeriod& p : kServicePeriods) {
    if (p.nation != nation) continue;
    firstMonth = p.firstMonth;
    firstYear = p.firstYear;
    lastMonth = p.lastMonth;
    lastYear = p.lastYear;
    return;
  }
}

void CommonServicePeriod(int16_t first, int16_t second, int16_t third, int16_t fourth, int16_t& startMonth,
                         int16_t& startYear, int16_t& endMonth, int16_t& endYear) {
  const int16_t nations[4] = {first, second, third, fourth};
  ServicePeriod periods[4];
  for (int i = 0; i < 4; ++i)
    NationServicePeriod(nations[i], periods[i].firstMonth, periods[i].firstYear, periods[i].lastMonth,
                        periods[i].lastYear);
  // Years are narrowed first: the latest first year and the earliest last year.
  startYear = 46;
  endYear = 120;
  for (const ServicePeriod& p : periods) {
    startYear = std::max(startYear, p.firstYear);
    endYear = std::min(endYear, p.lastYear);
  }
  // Only periods whose bound year equals the chosen one affect the month. For first years 48
  // (month 5), 48 (month 2) and 46 (month 1), startYear is 48 and startMonth is max(5,2)=5.
  startMonth = 1;
  endMonth = 12;
  for (const ServicePeriod& p : periods) {
    if (p.firstYear == startYear) startMonth = std::max(startMonth, p.firstMonth);
    if (p.lastYear == endYear) endMonth = std::min(endMonth, p.lastMonth);
  }
}

bool NationInService(int16_t nation, int16_t month, int16_t year) {
  int16_t fm, fy, lm, ly;
  NationServicePeriod(nation, fm, fy, lm, ly);
  return DateInWindow(month, year, fm, fy, lm, ly);
}

bool WindowContains(int16_t m1, int16_t y1, int16_t m2, int16_t y2, int16_t m3, int16_t y3, int16_t m4,
                    int16_t y4) {
  // Months matter only where the years tie: inside 5/48..12/120, a window starting 3/48 fails at
  // the next check.
  if (y3 < y1 || y4 > y2) return false;
  if (y3 == y1 && m3 < m1) return false;
  if (y4 == y2 && m4 > m2) return false;
  return true;
}

void ClampCampaignDates(int16_t& startMonth, int16_t& startYear, int16_t& endMonth, int16_t& endYear) {
  int16_t cfm, cfy, clm, cly;
  CommonServicePeriod(gCampaignSetupNations[0], gCampaignSetupNations[1], gCampaignSetupNations[2],
                      gCampaignSetupNations[3], cfm, cfy, clm, cly);
  // With a common start of 5/48, a start of 1/47 becomes 5/48.
  if (startYear < cfy) {
    startYear = cfy;
    startMonth = cfm;
  }
  if (startYear == cfy && startMonth < cfm) startMonth = cfm;
  // A start past the end year takes the end date before the end itself is clamped.
  if (startYear > endYear) {
    startYear = endYear;
    startMonth = endMonth;
  }
  if (endYear > cly) {
    endYear = cly;
    endMonth = clm;
  }
  if (endYear == cly && endMonth > clm) endMonth = clm;
  // Within one year that sits on a bound, both months are pushed the same way.
  if (endYear == startYear) {
    if (startYear == cfy) {
      startMonth = std::max(startMonth, cfm);
      endMonth = std::max(endMonth, cfm);
    } else if (startYear == cly) {
      startMonth = std::min(startMonth, clm);
      endMonth = std::min(endMonth, clm);
    }
  }
}

// Every argument is ignored.
bool DateStepAllowed(int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, bool, bool) {
  return true;
}
