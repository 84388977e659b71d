#include "world/unit_pictures.h"

#include <gtest/gtest.h>

#include "world/scenario.h"

namespace {

class NationPictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    month_ = gScenario.month;
    year_ = gScenario.year;
  }
  void TearDown() override {
    gScenario.month = month_;
    gScenario.year = year_;
  }
  static void SetDate(int month, int year) {
    gScenario.month = static_cast<uint8_t>(month);
    gScenario.year = static_cast<uint8_t>(year - 1900);
  }
  uint8_t month_ = 0, year_ = 0;
};

TEST_F(NationPictureTest, FlagsByDate) {
  struct Case {
    int nation, month, year;
    int16_t flag, button;  // kind 3 and kind 1
  };
  const Case cases[] = {
      {11, 7, 1991, 11, 68},     // Russia before the change of flag
      {11, 8, 1991, 49, 320},    //   from its first month
      {11, 1, 2021, 11, 68},     //   and past the tables' last date
      {26, 12, 1973, 95, 552},   // Afghanistan before the first window
      {26, 1, 1974, 96, 557},
      {26, 12, 1979, 97, 562},   // a years-only window runs to December
      {26, 6, 1985, 98, 567},
      {26, 1, 1987, 99, 572},
      {26, 12, 1994, 100, 577},
      {26, 1, 1996, 101, 582},
      {26, 1, 2002, 102, 587},   // the last window ends in January
      {26, 2, 2002, 95, 552},
      {86, 12, 1952, 90, 527},   // Rhodesia
      {86, 1, 1953, 91, 532},
      {86, 4, 1965, 92, 537},
      {86, 5, 1965, 93, 542},
      {86, 4, 1979, 93, 542},
      {86, 5, 1979, 94, 547},
      {86, 1, 1980, 90, 527},
      {30, 1, 1965, 104, 602},   // Canada
      {30, 2, 1965, 30, 163},
      {33, 12, 1980, 33, 178},   // Spain
      {33, 1, 1981, 52, 335},
      {39, 12, 1989, 112, 637},  // Romania
      {40, 12, 1976, 40, 213},   // Libya
      {41, 4, 1992, 110, 632},   // Yugoslavia
      {52, 12, 1994, 51, 330},   // South Africa
      {57, 1, 1998, 106, 607},   // Bosnia-Herzegovina
      {57, 2, 1998, 57, 360},
      {67, 5, 1970, 117, 662},   // Sudan
      {69, 11, 1963, 118, 667},  // Kenya
      {74, 5, 1950, 121, 682},   // Malaysia
      {77, 3, 1990, 78, 470},    // Yemen
      {0, 6, 1985, 43, 228},     // nation 0 borrows nation 43's flag
      {43, 6, 1985, 43, 228},
      {44, 6, 1985, 0, 13},      // West Germany: flag frame 0
      {1, 6, 1985, 3, 18},       // Egypt and Syria swap flag frames
      {3, 6, 1985, 1, 28},
      {2, 6, 1985, 2, 23},       // most nations: their own number
      {68, 6, 1985, 68, 415},
      {92, 6, 1985, 123, 692},
      {95, 6, 1985, 43, 228},
      {100, 6, 1985, 105, 228},  // side 1 sharing side 0's nation
  };
  for (const Case& c : cases) {
    SetDate(c.month, c.year);
    EXPECT_EQ(NationPicture(c.nation, 3), c.flag) << c.nation << " " << c.month << "/" << c.year;
    EXPECT_EQ(NationPicture(c.nation, 2), kUnitFlagIcons + c.flag) << c.nation;
    EXPECT_EQ(NationPicture(c.nation, 1), c.button) << c.nation << " " << c.month << "/" << c.year;
  }
}

TEST_F(NationPictureTest, UnknownKindsAndNationsHaveNoPicture) {
  SetDate(6, 1985);
  for (int kind : {0, 4, 5, -1}) EXPECT_EQ(NationPicture(11, kind), -1) << kind;
  for (int nation : {-1, 101, 255}) {
    for (int kind = 1; kind <= 3; ++kind) EXPECT_EQ(NationPicture(nation, kind), -1) << nation;
  }
  EXPECT_EQ(NationPicture(11, 2), 9711);
  EXPECT_EQ(NationPicture(kSharedNationFlag, 2), 9805);
}

}  // namespace
