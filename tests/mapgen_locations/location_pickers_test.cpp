// The preset routines, the regional pickers (their rows and names over many
// seeds, the Russian hand-over after 1991, the frozen rivers), the Iran-Iraq
// chronology and the road query.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "world/random.h"
#include "world/scenario.h"
#include "mapgen/generator_vars.h"
#include "mapgen/location_pickers.h"
#include "mapgen/locations.h"
#include "world/map_data.h"

namespace {

// Each test starts from neutral presets in June of year 80; tests that roll dice seed the
// generator themselves.
class PickerTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetLocationPresets();
    gScenario.month = 6;
    gScenario.year = 80;
  }
  void SetDate(int month, int year) {
    gScenario.month = static_cast<uint8_t>(month);
    gScenario.year = static_cast<uint8_t>(year);
  }
};

// The battle test's snapshot without the grass kinds, which ResetLocationPresets does not touch.
struct Presets {
  int row;
  std::string name;
  int16_t urban, climate, rail, roadside;
  uint8_t arid, savannah, frozen;
  bool operator==(const Presets&) const = default;
};

// Pairs a returned row with the globals as they stand right after the pick.
Presets Capture(int row) {
  return {row, gLocationNameOverride, gPresetUrban, gPresetClimate, gRailwayChance,
          gRoadsideMode, gArid, gSavannah, gRiverFrozen};
}

// SetRailwayChance stores 0 to 100 as given and turns any value outside into 0 rather than
// clamping it: 101 becomes 0, not 100.
TEST_F(PickerTest, RailwayChanceKeepsOnlyPercentages) {
  const struct {
    int16_t in, stored;
  } cases[] = {{0, 0}, {100, 100}, {55, 55}, {101, 0}, {-1, 0}, {32767, 0}};
  for (const auto& c : cases) {
    // Starting from 77 shows that a refused value overwrites the old chance instead of leaving it.
    gRailwayChance = 77;
    SetRailwayChance(c.in);
    EXPECT_EQ(gRailwayChance, c.stored) << c.in;
  }
}

TEST_F(PickerTest, ResetPutsPresetsToNeutralButKeepsGrassKinds) {
  gRailwayChance = 50;
  gPresetUrban = 7;
  gPresetClimate = 2;
  gRiverFrozen = gArid = gSavannah = 1;
  gRoadsideMode = 255;
  gPlainGrass = gUniformGrass = 1;
  SetLocationNameOverride("Somewhere");
  // ResetLocationPresets also returns -1, the row for no choice.
  EXPECT_EQ(ResetLocationPresets(), -1);
  EXPECT_EQ(Capture(-1), (Presets{-1, "", 0, 0, 0, -1, 0, 0, 0}));
  EXPECT_EQ(gPlainGrass, 1);
  EXPECT_EQ(gUniformGrass, 1);
  // Grass kinds are put back by hand, since the reset keeps them.
  gPlainGrass = gUniformGrass = 0;
}

TEST_F(PickerTest, VegetationBySeason) {
  // month, then arid/savannah after SetAridBySeason, then after
  // SetSavannahInSummer starting from arid 1, savannah 0.
  const struct {
    int month;
    uint8_t arid, savannah, summerArid, summerSavannah;
  } cases[] = {{3, 0, 1, 1, 0},  {4, 1, 0, 1, 0},  {5, 1, 0, 0, 1},
               {8, 1, 0, 0, 1},  {9, 0, 1, 1, 0},  {12, 0, 1, 1, 0}};
  // Of the months tested, 3, 9 and 12 give savannah and 4, 5 and 8 arid; SetSavannahInSummer swaps
  // arid for savannah only in months 5 and 8, leaving arid 1, savannah 0 in the rest.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.month);
    SetDate(c.month, 80);
    gPresetClimate = 0;
    SetAridBySeason();
    EXPECT_EQ(gArid, c.arid);
    EXPECT_EQ(gSavannah, c.savannah);
    // SetAridBySeason sets the climate to 96 in every month tested.
    EXPECT_EQ(gPresetClimate, 96);
    gArid = 1;
    gSavannah = 0;
    SetSavannahInSummer();
    EXPECT_EQ(gArid, c.summerArid);
    EXPECT_EQ(gSavannah, c.summerSavannah);
  }
}

// PickDesertRow(1) leaves gArid at 0 while PickDesertRow(0) sets it to 1, and over 400 seeds the
// two calls give exactly the desert rows.
TEST_F(PickerTest, DesertRowsAndTheAridSwitch) {
  const std::set<int> desert = {12, 33, 195, 32, 190, 192, 71};
  std::set<int> seen;
  for (uint32_t seed = 1; seed <= 400; ++seed) {
    RandomSeed(seed);
    gArid = 0;
    seen.insert(PickDesertRow(1));
    EXPECT_EQ(gArid, 0);
    seen.insert(PickDesertRow(0));
    EXPECT_EQ(gArid, 1);
  }
  EXPECT_EQ(seen, desert);
}

struct RegionCase {
  const char* what;
  int (*pick)(int year, int month, int n0, int n1);
  std::set<int> rows;
};

// Wrappers give every picker one four-argument shape; the Balkans picker takes none, so its
// wrapper drops them.
int North(int y, int m, int a, int b) { return PickNorthGermanyLocation(y, m, a, b); }
int South(int y, int m, int a, int b) { return PickSouthGermanyLocation(y, m, a, b); }
int Whole(int y, int m, int a, int b) { return PickGermanyLocation(y, m, a, b); }
int Eastern(int y, int m, int a, int b) { return PickFranceLocation(y, m, a, b); }
int Russian(int y, int m, int a, int b) { return PickRussiaLocation(y, m, a, b); }
int Balkan(int, int, int, int) { return PickBalkansLocation(); }

const std::set<int> kNorthRows = {9, 38, 227, 16, 63, 35, 57};
const std::set<int> kSouthRows = {9, 38, 63, 35, 227, 66, 235, 239};
const std::set<int> kRussiaRows = {36, 39, 37, 40, 41, 44, 45, 170, 176, 182, 183,
                                   186, 187, 193, 205, 127, 239, 35};

// Over 600 seeds each picker gives only its region's rows and every one of them, keeps the urban
// preset at most 13, and leaves a name that fits its buffer with the terminator.
TEST_F(PickerTest, RegionalPickersStayOnTheirRows) {
  std::set<int> germany = kNorthRows;
  germany.insert(kSouthRows.begin(), kSouthRows.end());
  const RegionCase cases[] = {
      {"north", North, kNorthRows},
      {"south", South, kSouthRows},
      {"germany", Whole, germany},
      {"france", Eastern, {9, 38, 63, 35, 227, 66, 235}},
      {"russia", Russian, kRussiaRows},
      {"balkans", Balkan, {18, 67, 51, 35, 225, 239}},
  };
  for (const RegionCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::set<int> seen;
    for (uint32_t seed = 1; seed <= 600; ++seed) {
      RandomSeed(seed);
      // Year 80 with nations 44 and 12, so the German and French pickers keep their own rows.
      const int row = c.pick(80, 6, 44, 12);
      EXPECT_TRUE(c.rows.count(row)) << row << " seed " << seed;
      EXPECT_LE(gPresetUrban, 13);
      EXPECT_LT(std::strlen(gLocationNameOverride), size_t(kLocationNameOverrideSize));
      seen.insert(row);
    }
    EXPECT_EQ(seen, c.rows);  // every row is reachable
  }
}

TEST_F(PickerTest, AfterNinetyOneRussiaTakesTheGermanAndFrenchPickersEast) {
  // Each picker draws its two frame dice and then hands over; the same seed
  // with the same two draws made first must give the Russian picker's choice.
  const struct {
    const char* what;
    int (*pick)(int, int, int, int);
  } cases[] = {{"north", North}, {"south", South}, {"germany", Whole}, {"france", Eastern}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (uint32_t seed = 1; seed <= 50; ++seed) {
      SetDate(1, 95);
      RandomSeed(seed);
      const Presets got = Capture(c.pick(95, 1, 11, 44));
      RandomSeed(seed);
      // Replays the two d100 frame rolls, so the generator is in the same state when
      // PickRussiaLocation starts.
      RollDie(100);
      RollDie(100);
      const Presets expected = Capture(PickRussiaLocation(95, 1, 11, 44));
      EXPECT_EQ(got, expected);
      EXPECT_TRUE(kRussiaRows.count(got.row));
      // January, so the Russian rivers are frozen.
      EXPECT_EQ(got.frozen, 1);
    }
  }
  // Up to 1991, or without Russia, the German rows stay.
  for (uint32_t seed = 1; seed <= 100; ++seed) {
    RandomSeed(seed);
    EXPECT_TRUE(kNorthRows.count(PickNorthGermanyLocation(91, 1, 11, 44)));
    RandomSeed(seed);
    EXPECT_TRUE(kNorthRows.count(PickNorthGermanyLocation(100, 1, 12, 44)));
  }
}

// The months run upward, so March must clear the freeze February set: gRiverFrozen is 1 in months
// 1 and 2 and 0 in every other month.
TEST_F(PickerTest, RussianRiversFreezeInJanuaryAndFebruaryOnly) {
  for (int month = 1; month <= 12; ++month) {
    SetDate(month, 43);
    for (uint32_t seed = 1; seed <= 20; ++seed) {
      RandomSeed(seed);
      PickRussiaLocation(43, month, 11, 11);
      EXPECT_EQ(gRiverFrozen, month <= 2 ? 1 : 0) << month;
    }
  }
}

// Outside the war the Iran-Iraq picker returns 0, keeps every preset and rolls no die, as the
// unchanged generator state shows.
TEST_F(PickerTest, IranIraqOutsideTheWarChangesNothing) {
  const struct {
    int month, year;
  } outside[] = {{8, 80}, {8, 88}, {1, 100}};
  for (const auto& d : outside) {
    SetDate(d.month, d.year);
    RandomSeed(5);
    gPresetUrban = 7;
    gArid = 0;
    SetLocationNameOverride("Before");
    const uint32_t state = gRandomState;
    EXPECT_EQ(PickIranIraqLocation(), 0);
    EXPECT_EQ(gPresetUrban, 7);
    EXPECT_EQ(gArid, 0);
    EXPECT_STREQ(gLocationNameOverride, "Before");
    EXPECT_EQ(gRandomState, state);
  }
}

// For each month of the war, 300 seeds give only that month's rows, always set arid, and together
// give exactly the month's names.
TEST_F(PickerTest, IranIraqMonthByMonth) {
  const std::set<int> desert = {12, 33, 195, 32, 190, 192, 71};
  struct Case {
    int month, year;
    std::set<int> rows;
    std::set<std::string> names;
  };
  std::set<int> desertAnd250 = desert;
  desertAnd250.insert(250);
  std::set<int> desert250And72 = desertAnd250;
  desert250And72.insert(72);
  const Case cases[] = {
      {10, 80, {192, 71}, {"Khorramshahr, Iran"}},
      {4, 81, {250, 71}, {"Basra Province, Iraq"}},  // a month in no window
      {9, 81, desertAnd250, {"Near Abadan, Iran", "Iran"}},
      {7, 83, {0, 250, 72, 12, 33, 195, 32, 190, 192, 71}, {"Operation Dawn II", "Near Hajj Omran, Kurdistan"}},
      {6, 85, {71}, {"Majnun Island, Iraq"}},
      {7, 85, {72}, {"Kurdistan (Town)", "Kurdistan"}},
      {1, 87, desert250And72, {"Operation Karbala IV/V", "Near Basra, Iraq"}},
      {5, 88, {71, 250}, {"Shalamcheh, Iraq", "Near Shalamcheh, Iraq"}},
      {7, 88, desert, {"Iran"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.month << "/" << c.year);
    SetDate(c.month, c.year);
    std::set<std::string> names;
    for (uint32_t seed = 1; seed <= 300; ++seed) {
      RandomSeed(seed);
      // Resetting first means each name recorded is the one this pick set, and an empty name shows
      // a pick that set none.
      ResetLocationPresets();
      const int row = PickIranIraqLocation();
      EXPECT_TRUE(c.rows.count(row)) << row;
      EXPECT_EQ(gArid, 1);
      names.insert(gLocationNameOverride);
    }
    EXPECT_EQ(names, c.names);
  }
  // The October 1980 battle is always the city.
  SetDate(10, 80);
  RandomSeed(9);
  PickIranIraqLocation();
  EXPECT_EQ(gPresetUrban, 12);
}

TEST_F(PickerTest, IranIraqFallbackIsMostlyRow250) {
  SetDate(4, 81);
  int on250 = 0;
  const int runs = 2000;
  for (int seed = 1; seed <= runs; ++seed) {
    RandomSeed(seed);
    if (PickIranIraqLocation() == 250) ++on250;
    // The fallback always sets urban preset 1 or 4.
    EXPECT_TRUE(gPresetUrban == 1 || gPresetUrban == 4);
  }
  // Row 71 on d99 > 80: 18 of 99.
  EXPECT_NEAR(double(on250) / runs, 81.0 / 99, 0.04);
}

// Clears every block and sets a 20 x 30 map so that only the hexes a test marks count; TearDown
// clears again so no mark reaches later tests.
class RoadRowTest : public PickerTest {
 protected:
  void SetUp() override {
    PickerTest::SetUp();
    std::memset(gBlock, 0, sizeof gBlock);
    gMaxX = 20;
    gMaxY = 30;
  }
  void TearDown() override { std::memset(gBlock, 0, sizeof gBlock); }
  static void Mark(int x, int y, uint32_t bits) { gBlock[x][y].flags = bits; }
};

// RandomRoadRowInColumn returns the row of a road, paved road or either bridge in the column, or
// -1 when none; with gMaxY 30 rows 1 to 27 are searched, and columns -1, gMaxX and 32000 give -1.
TEST_F(RoadRowTest, FindsRoadsAndBridgesInsideTheColumn) {
  EXPECT_EQ(RandomRoadRowInColumn(5), -1);
  const uint32_t kinds[] = {HEX_ROAD, HEX_PAVED_ROAD, HEX_WOOD_BRIDGE, HEX_STONE_BRIDGE};
  for (uint32_t bits : kinds) {
    Mark(5, 12, bits);
    EXPECT_EQ(RandomRoadRowInColumn(5), 12);
    Mark(5, 12, 0);
  }
  // Railways and rivers are not roads; row 0 and the last two rows are not
  // searched.
  Mark(5, 3, HEX_RAILWAY | HEX_WATER);
  Mark(5, 0, HEX_ROAD);
  Mark(5, 28, HEX_ROAD);
  Mark(5, 29, HEX_ROAD);
  EXPECT_EQ(RandomRoadRowInColumn(5), -1);
  Mark(5, 27, HEX_ROAD);
  EXPECT_EQ(RandomRoadRowInColumn(5), 27);
  // A column off the map finds nothing.
  EXPECT_EQ(RandomRoadRowInColumn(-1), -1);
  EXPECT_EQ(RandomRoadRowInColumn(20), -1);
  EXPECT_EQ(RandomRoadRowInColumn(32000), -1);
}

// Three roads in one column, at rows 4, 10 and 20, to measure how the search chooses among
// several.
TEST_F(RoadRowTest, LaterRoadsAreFavoured) {
  Mark(3, 4, HEX_ROAD);
  Mark(3, 10, HEX_ROAD);
  Mark(3, 20, HEX_ROAD);
  // counts is indexed by the returned row, so it covers every row below gMaxY.
  int counts[30] = {};
  const int runs = 4000;
  for (int seed = 1; seed <= runs; ++seed) {
    RandomSeed(seed);
    ++counts[RandomRoadRowInColumn(3)];
  }
  // The last replaces on a half, the middle one survives a half of a half.
  EXPECT_NEAR(double(counts[20]) / runs, 0.5, 0.04);
  EXPECT_NEAR(double(counts[10]) / runs, 0.25, 0.04);
  // Row 4 is taken first and stays only when both later roads fail to replace it, one half of one
  // half.
  EXPECT_NEAR(double(counts[4]) / runs, 0.25, 0.04);
}

}  // namespace
