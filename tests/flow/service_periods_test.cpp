// Nation service periods: the table and its default, the common period of
// four nations, the in-service and window tests, and the campaign clamp.
#include <gtest/gtest.h>

#include "flow/service_periods.h"

namespace {

// The fields hold a period in the order every function here takes its four out-parameters: start
// month, start year, end month, end year.
struct Period {
  int16_t fm, fy, lm, ly;
};

TEST(ServicePeriods, PeriodOfOneNation) {
  struct Case {
    int16_t nation;
    Period expected;
  };
  // Nations 0, 91, -1 and 32767 get the same 1/46 to 12/120 as 60, which has no row, so a number
  // outside the table falls to the default.
  const Case cases[] = {
      {0, {1, 46, 12, 120}},  {91, {1, 46, 12, 120}}, {-1, {1, 46, 12, 120}}, {32767, {1, 46, 12, 120}},
      {60, {1, 46, 12, 120}},  // Croatia: no row of its own
      {4, {5, 48, 12, 120}},  {24, {1, 48, 4, 75}},   {36, {10, 49, 9, 90}},  {72, {12, 46, 4, 75}},
      {76, {11, 67, 4, 90}},  {86, {1, 48, 4, 80}},   {90, {10, 62, 12, 120}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nation);
    Period p;
    NationServicePeriod(c.nation, p.fm, p.fy, p.lm, p.ly);
    EXPECT_EQ(p.fm, c.expected.fm);
    EXPECT_EQ(p.fy, c.expected.fy);
    EXPECT_EQ(p.lm, c.expected.lm);
    EXPECT_EQ(p.ly, c.expected.ly);
  }
}

TEST(ServicePeriods, CommonPeriodOfFourNations) {
  struct Case {
    int16_t nations[4];
    Period expected;
  };
  // The common period is the latest start and the earliest end; for 24 (1/48 to 4/75) and 36
  // (10/49 to 9/90) with two default nations, that is 10/49 to 4/75.
  const Case cases[] = {
      {{0, 1, 2, 3}, {1, 46, 12, 120}},
      {{4, 5, 0, 1}, {7, 54, 12, 120}},
      {{24, 36, 0, 1}, {10, 49, 4, 75}},
      {{24, 51, 0, 0}, {1, 93, 4, 75}},  // no overlap: the start follows the end
      {{18, 25, 20, 19}, {9, 48, 12, 120}},
      {{36, 76, 0, 0}, {11, 67, 4, 90}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nations[0]);
    Period p;
    CommonServicePeriod(c.nations[0], c.nations[1], c.nations[2], c.nations[3], p.fm, p.fy, p.lm, p.ly);
    EXPECT_EQ(p.fm, c.expected.fm);
    EXPECT_EQ(p.fy, c.expected.fy);
    EXPECT_EQ(p.lm, c.expected.lm);
    EXPECT_EQ(p.ly, c.expected.ly);
  }
}

TEST(ServicePeriods, NationInServiceIncludesBothEnds) {
  struct Case {
    int16_t nation, month, year;
    bool expected;
  };
  // Dates compare by year, then month; nation 24 serves 1/48 to 4/75, so 4/75 is in service, while
  // 5/75 and 12/47 are not.
  const Case cases[] = {
      {51, 12, 92, false}, {51, 1, 93, true},   {24, 4, 75, true},   {24, 5, 75, false},
      {24, 12, 47, false}, {24, 1, 48, true},   {0, 1, 46, true},    {0, 12, 120, true},
      {0, 1, 121, false},  {0, 12, 45, false},  {36, 9, 90, true},   {36, 10, 90, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.nation << " " << c.month << "/" << c.year);
    EXPECT_EQ(NationInService(c.nation, c.month, c.year), c.expected);
  }
}

TEST(ServicePeriods, WindowContains) {
  struct Case {
    int16_t w[8];
    bool expected;
  };
  // The first four values are the outer window and the last four the inner one; each inner end is
  // tested against the outer window on its own, so 6/80 to 3/70 still fits inside 1/46 to 12/120.
  const Case cases[] = {
      {{5, 48, 12, 120, 5, 48, 5, 48}, true},
      {{5, 48, 12, 120, 4, 48, 5, 48}, false},
      {{5, 48, 12, 120, 1, 49, 12, 120}, true},
      {{5, 48, 12, 120, 1, 49, 1, 121}, false},
      {{5, 48, 4, 75, 6, 60, 5, 75}, false},
      {{5, 48, 4, 75, 1, 47, 1, 60}, false},
      {{1, 46, 12, 120, 6, 80, 3, 70}, true},  // an inner window out of order still counts
  };
  for (const Case& c : cases) {
    const int16_t* w = c.w;
    SCOPED_TRACE(testing::Message() << w[4] << "/" << w[5] << "-" << w[6] << "/" << w[7]);
    EXPECT_EQ(WindowContains(w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7]), c.expected);
  }
}

TEST(ServicePeriods, ClampCampaignDates) {
  struct Case {
    int16_t nations[4];
    Period in, out;  // start month, start year, end month, end year
  };
  // Dates are clamped to the common period of gCampaignSetupNations; nation 4 starts at 5/48, so
  // 1/48 to 3/48 becomes 5/48 to 5/48, and a start in a year after the end, 6/80 against 3/79, is
  // pulled back to 3/79.
  const Case cases[] = {
      {{0, 1, 2, 3}, {6, 80, 3, 79}, {3, 79, 3, 79}},
      {{0, 1, 2, 3}, {10, 76, 9, 76}, {10, 76, 9, 76}},  // within one year the order is not mended
      {{4, 0, 0, 0}, {1, 48, 6, 50}, {5, 48, 6, 50}},
      {{4, 0, 0, 0}, {1, 48, 3, 48}, {5, 48, 5, 48}},
      {{4, 0, 0, 0}, {1, 46, 12, 60}, {5, 48, 12, 60}},
      {{24, 0, 0, 0}, {1, 70, 12, 80}, {1, 70, 4, 75}},
      {{24, 0, 0, 0}, {6, 75, 9, 75}, {4, 75, 4, 75}},
      {{36, 0, 0, 0}, {1, 91, 1, 95}, {1, 91, 9, 90}},  // the start may stay after a lowered end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.nations[0] << " " << c.in.fm << "/" << c.in.fy);
    // The clamp reads this global, so each case sets all four slots before it runs.
    for (int i = 0; i < 4; ++i) gCampaignSetupNations[i] = c.nations[i];
    Period p = c.in;
    ClampCampaignDates(p.fm, p.fy, p.lm, p.ly);
    EXPECT_EQ(p.fm, c.out.fm);
    EXPECT_EQ(p.fy, c.out.fy);
    EXPECT_EQ(p.lm, c.out.lm);
    EXPECT_EQ(p.ly, c.out.ly);
  }
  // Zeroed again so no later test inherits the last case's nations.
  for (int16_t& n : gCampaignSetupNations) n = 0;
}

TEST(ServicePeriods, DateStepIsAlwaysAllowed) {
  // True even though nations 24 and 51 share no period.
  EXPECT_TRUE(DateStepAllowed(24, 51, 0, 0, 1, 93, 4, 75, true, false));
  EXPECT_TRUE(DateStepAllowed(0, 0, 0, 0, 1, 46, 12, 120, false, true));
}

}  // namespace
