// The location choice by nation pair: for a table of pairs and dates, the
// rows and names each group can give over many seeds (and that each seed
// gives the same choice whichever side a nation is on), the pairs no group
// takes, and the odds of a few telling branches.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "world/random.h"
#include "world/scenario.h"
#include "mapgen/battle_location.h"
#include "mapgen/generator_vars.h"
#include "mapgen/location_pickers.h"
#include "mapgen/locations.h"

namespace {

// Everything one pick leaves behind, the returned row and every preset global it may set, so two
// picks compare whole with the defaulted ==.
struct Presets {
  int row;
  std::string name;
  int16_t urban, climate, rail, roadside;
  uint8_t arid, savannah, frozen, plainGrass, uniformGrass;
  bool operator==(const Presets&) const = default;
};

class BattleLocationTest : public testing::Test {
 protected:
  // Each test starts in June of year 80 unless it sets its own date.
  void SetUp() override { SetDate(6, 80); }
  // ResetLocationPresets keeps the grass kinds, so they are zeroed by hand.
  void TearDown() override {
    ResetLocationPresets();
    gPlainGrass = gUniformGrass = 0;
  }
  static void SetDate(int month, int year) {
    gScenario.month = static_cast<uint8_t>(month);
    gScenario.year = static_cast<uint8_t>(year);
  }
  // Seeds the generator first so that a seed fixes the pick, then snapshots the globals the pick
  // may have set; it resets nothing itself.
  static Presets Pick(uint32_t seed, int n0, int n1) {
    RandomSeed(seed);
    const int row = PickBattleLocation(gScenario.year, gScenario.month, n0, n1);
    return {row,          gLocationNameOverride, gPresetUrban, gPresetClimate, gRailwayChance, gRoadsideMode,
            gArid,        gSavannah,             gRiverFrozen, gPlainGrass,    gUniformGrass};
  }
};

// The snapshot ResetLocationPresets leaves: row -1, no name, zeros, and roadside mode -1.
const Presets kNeutral = {-1, "", 0, 0, 0, -1, 0, 0, 0, 0, 0};

using Rows = std::set<int>;
using Names = std::set<std::string>;

// Union of row sets, used to build a pair's allowed rows from the regional sets.
Rows Join(std::initializer_list<Rows> sets) {
  Rows out;
  for (const Rows& s : sets) out.insert(s.begin(), s.end());
  return out;
}

// The regional row sets, the same ones the picker test checks picker by picker.
const Rows kDesert = {12, 33, 195, 32, 190, 192, 71};
const Rows kNorth = {9, 38, 227, 16, 63, 35, 57};
const Rows kSouth = {9, 38, 63, 35, 227, 66, 235, 239};
const Rows kFrance = {9, 38, 63, 35, 227, 66, 235};
const Rows kRussia = {36, 39, 37, 40, 41, 44, 45, 170, 176, 182, 183, 186, 187, 193, 205, 127, 239, 35};
const Rows kBalkans = {18, 67, 51, 35, 225, 239};
const Rows kVietnam = {96, 101, 94, 86, 83, 76, 73, 91, 80, 85, 87, 89, 200};

// One pair of nation codes at one date, with every row and name its pick may give.
struct PairCase {
  const char* what;
  int n0, n1, month, year;
  Rows rows;
  Names names;  // empty: not checked
};

// A row of -1 in a set means the pick may leave the row to the caller; a name set of only the
// empty string means no name override is ever set.
const PairCase kPairs[] = {
    {"W.Germany-Russia", 44, 11, 6, 85, Join({kNorth, kSouth}), {}},
    {"W.Germany-Poland in the Pact years", 44, 2, 6, 80, Join({kNorth, kSouth}), {}},
    {"Belgium-France", 27, 6, 6, 60, {14}, {"Belgium"}},
    {"Belgium-Canada", 27, 30, 6, 60, {9, 0}, {"North Germany"}},
    {"U.S.Army-E.Germany", 12, 36, 6, 80, kSouth, {}},
    {"GB-E.Germany", 7, 36, 6, 80, kNorth, {}},
    {"France-E.Germany", 6, 36, 6, 80, kFrance, {}},
    {"Canada-U.S.M.C.", 30, 13, 6, 80, Join({kNorth, kSouth, {84}}), {}},
    {"Netherlands-E.Germany", 28, 36, 6, 80, Join({kNorth, {64, 53, 38}}), {}},
    {"Syria", 3, 54, 6, 80, kDesert, {"Middle East"}},
    {"Jordan", 9, 54, 6, 80, Join({kDesert, {38}}), {"Middle East", "Jordan (Farmland)"}},
    {"Egypt", 1, 54, 6, 80, kDesert, {"Middle East"}},
    {"PLO", 8, 54, 6, 80, kDesert,
     {"Middle East", "Middle East (Villages)", "Middle East (Town)", "Middle East (City)"}},
    {"Lebanon", 68, 54, 6, 80, Join({kDesert, {38}}),
     {"Lebanon", "Lebanon (Villages)", "Lebanon (Town)", "Beirut City"}},
    {"Russia-Ukraine", 11, 79, 1, 115, {127, 47, 35, 8, 36, 223, 167, 220, 19},
     {"", "Ukraine", "Russia", "Ukraine/Russia Border", "Ukraine (Villages)", "Russia (Villages)", "Ukraine (Town)",
      "Russia (Town)", "Ukraine (City)", "Russia (City)"}},
    {"Russia-Poland", 11, 2, 1, 80, {49, 167, 19, 127, 35},
     {"Poland", "Poland (Villages)", "Poland (Town)", "Poland (City)"}},
    {"Russia-Slovakia", 11, 51, 6, 100, {51, 127, 35, 16, 19},
     {"Slovakia", "Slovakia (Villages)", "Slovakia (Town)", "Slovakia (City)"}},
    {"Russia-Russia", 11, 11, 6, 43, kRussia, {}},
    {"Portugal", 73, 54, 6, 80, {16, 2, 107}, {"Portugal", "Portugal - Town", "Portugal - Urban"}},
    {"Spain", 33, 54, 6, 80, {16, 2, 107}, {"Spain", "Spain - Town", "Spain - Urban"}},
    {"Denmark", 35, 54, 6, 80, {14, 49, 19}, {"Denmark", "Denmark - Villages", "Denmark - Town", "Aarhus, Denmark"}},
    {"Israel-Syria", 4, 3, 10, 73, Join({kDesert, {59, 72}}), {"Golan", "Golan Heights"}},
    {"Israel-Iraq ends with Israel", 4, 17, 10, 73, Join({kDesert, {59, 72}}), {"Golan", "Golan Heights"}},
    {"Israel-Uganda", 4, 90, 7, 76, {131}, {"Kampala"}},
    {"Israel-Thailand", 4, 54, 6, 80, kDesert, {"Middle East"}},
    {"Israel-PLO", 4, 8, 6, 80, Join({kDesert, {38}}),
     {"Gaza Strip", "West Bank", "Israel (Farmland)", "Nablus", "Ramallah", "Hebron", "Jenin", "Gaza", "Rafah",
      "Khan Yunis"}},
    {"Afghanistan in peace", 26, 11, 6, 90, {59, 72},
     {"Afghanistan", "Afghanistan (villages)", "Afghanistan (town)"}},
    {"Afghanistan January 1980", 22, 11, 1, 80, {231, 12}, {"Kandahar"}},
    {"Afghanistan in a month of no campaign", 22, 11, 2, 87, {59, 72}, {"Afghanistan"}},
    {"Afghanistan, Herat", 22, 11, 10, 84, {59, 72, 148},
     {"Herat Province", "Herat Province - Town", "Herat City", "Islam Qata City, Herat Province"}},
    {"Yugoslavia", 41, 54, 6, 80, kBalkans, {}},
    {"Norway", 29, 54, 6, 80, {7}, {""}},
    {"Iran", 10, 54, 6, 80, Join({kDesert, {59, 192, 71}}), {"Iran", "Northern Iran", "Iran - Town", "Iran - Urban"}},
    {"Somalia-Eritrea", 88, 78, 6, 80, {196, 159, 161, 145},
     {"Somalia", "Eritrea", "Eritrea - Villages", "Somalia - Villages"}},
    {"Somalia", 88, 54, 6, 80, {196, 159, 161, 145, 192}, {"Somalia", "Mogadishu"}},
    {"Chechnya", 70, 11, 1, 95, Join({kBalkans, {156, 44, 43}}),
     {"", "Chechenya", "Chechenya - Villages", "Chechenya - Town", "Grozny"}},
    {"Argentina-GB", 45, 7, 6, 82, {240, 242, 241},
     {"", "Darwin/Goose Green", "Mount Tumbledown", "Two Sisters", "Mount Longdon", "Wireless Ridge",
      "Mount Harriet"}},
    {"Ecuador-Peru", 82, 85, 6, 95, {65, 77, 78, 4, 239}, {}},
    {"Red-Russia", 43, 11, 6, 90, kBalkans,
     {"Former USSR", "Former USSR (Villages)", "Former USSR (town)", "Former USSR (city)"}},
    {"Red-China", 43, 14, 6, 95, {8, 36}, {"Former USSR", "FUSSR (Villages)", "FUSSR (town)", "FUSSR (city)"}},
    {"Sweden-Norway", 66, 29, 6, 80, {17, 239, 227, 44, 19}, {}},
    {"N.Vietnam-France", 23, 6, 6, 50, Join({kVietnam, {81, 219, 168}}),
     {"Indo-China", "Indo-China (Villages)", "Indo-China (Town)", "Indo-China (City)", "Indo-China (Highlands)",
      "Mekong Delta Area"}},
    {"N.Vietnam-China", 23, 14, 6, 60, Join({kVietnam, {81, 219, 168}}),
     {"Vietnam", "Vietnam - Villages", "Vietnam - Town", "Vietnam - Urban", "Vietnam (Highlands)",
      "Mekong Delta Area"}},
    {"Cambodia", 58, 54, 6, 80, Join({kVietnam, {219, 88}}),
     {"Cambodia", "Cambodia (Highlands)", "Cambodia - Villages", "Cambodia - Town", "Cambodia - Urban"}},
    {"South Africa-Angola", 52, 56, 6, 80, {77, 78, 93, 238, 116, 200, 34, 72, 174}, {}},
    {"Korea", 20, 19, 3, 51, {209, 208, 207, 205, 239, 200}, {}},
    {"China-U.S.Army in the Korean war", 14, 12, 5, 51, {209, 208, 207, 205, 239, 200}, {}},
    {"Taiwan declines S.Korea: the Korean choice stands", 21, 20, 6, 60, {209, 208, 207, 205, 239, 200},
     {"Korea", "Korea - Villages", "Korea - Town", "Korea - Urban"}},
    {"Austria", 46, 54, 6, 80, {231, 66, 63, 239, 235, 38}, {}},
    {"Switzerland", 53, 54, 6, 80, {66, 231, 63, 239, 201}, {}},
    {"China", 14, 54, 6, 80, {13, 106, 63, 239, 116, 101, 94, 200, 86, 163}, {}},
    {"Taiwan", 21, 54, 6, 80, {116, 101, 94, 86, 163, 200}, {}},
    {"Australia declines", 15, 54, 6, 80, {-1}, {""}},
    {"Australia-Russia", 15, 11, 6, 80, {88, 18, 153, 34}, {}},
    {"Libya", 40, 54, 6, 80, {3, 33, 34, 72, 143}, {}},
    {"Chad", 62, 54, 6, 80, {3, 142, 143, 145, 162}, {"Chad", "Chad - Villages", "Chad - Town", "Chad - Urban"}},
    {"Algeria", 50, 54, 6, 80, {3, 142, 143, 145, 174, 162, 72}, {}},
    {"Sudan", 67, 54, 6, 80, {3, 142, 143, 145, 162}, {"Sudan", "Sudan - Villages", "Sudan - Town", "Sudan - Urban"}},
    {"Kenya", 69, 54, 6, 80, {39, 19, 176, 183, 240}, {"Kenya", "Kenya - Villages"}},
    {"Pakistan-India", 25, 18, 6, 80, {-1, 177, 238, 15, 72}, {}},
    {"Indonesia", 71, 54, 6, 80, {116, 101, 83, 81, 238, 200, 219}, {}},
    {"Malaysia", 74, 54, 6, 80, {80, 78, 93, 238, 116, 200, 81}, {}},
    {"Finland", 65, 54, 6, 80, {15, 23, 24, 25, 22, 123, 124, 125, 19, 141}, {}},
    {"Cyprus", 47, 54, 6, 80, {104, 225, 217}, {"Cyprus", "Cyprus - Town"}},
    {"U.S.M.C.-Russia in the missile crisis", 13, 11, 10, 62, {65}, {"Cuba"}},
    {"Italy", 34, 54, 6, 80, {221, 224, 239, 19}, {}},
    {"Turkey-Greece", 32, 31, 6, 80, {107, 224, 239, 221, 19, 104, 225, 217, 67, 38}, {}},
    {"Japan-Russia", 5, 11, 6, 80, {10, 14, 8}, {}},
    {"Iraq-U.S.Army 2004", 17, 12, 4, 104, kDesert, {}},
    {"Iraq-Iran October 1980", 17, 10, 10, 80, {192, 71}, {"Khorramshahr, Iran"}},
};

// For each pair, 300 seeds are picked with the nations in both orders; the two snapshots must
// match in every field, and the row and name must fall within the pair's sets.
TEST_F(BattleLocationTest, EachGroupKeepsToItsRowsAndNamesWhicheverSideItIsOn) {
  for (const PairCase& c : kPairs) {
    SCOPED_TRACE(c.what);
    SetDate(c.month, c.year);
    Rows seenRows;
    for (uint32_t seed = 1; seed <= 300; ++seed) {
      const Presets a = Pick(seed, c.n0, c.n1);
      const Presets b = Pick(seed, c.n1, c.n0);
      ASSERT_EQ(a, b) << "seed " << seed;
      EXPECT_TRUE(c.rows.count(a.row)) << "row " << a.row << " seed " << seed;
      if (!c.names.empty()) {
        EXPECT_TRUE(c.names.count(a.name)) << "name \"" << a.name << "\" seed " << seed;
      }
      // A real row always lies within the location table; -1 is the only value outside it.
      EXPECT_TRUE(a.row == -1 || (a.row >= 0 && a.row <= kLastLocationWithData));
      // The railway chance is always a percentage.
      EXPECT_TRUE(a.rail >= 0 && a.rail <= 100);
      seenRows.insert(a.row);
    }
    EXPECT_FALSE(seenRows.empty());
  }
}

// Pairs no group takes, including codes past the tables or negative, must leave every preset
// neutral for every seed.
TEST_F(BattleLocationTest, PairsNoGroupTakesLeaveThePresetsNeutral) {
  const struct {
    const char* what;
    int n0, n1, month, year;
  } cases[] = {
      {"Thailand twice", 54, 54, 6, 80},
      {"W.Germany-Poland before the Pact years", 44, 2, 6, 39},
      {"Australia-Thailand (declined)", 15, 54, 6, 80},
      {"a nation code past the tables", 200, 12, 6, 80},
      {"a negative nation code", -3, 44, 6, 80},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetDate(c.month, c.year);
    // Pick resets nothing first, so this holds only if neither the pick nor anything run since the
    // last reset has set a preset.
    for (uint32_t seed = 1; seed <= 20; ++seed) EXPECT_EQ(Pick(seed, c.n0, c.n1), kNeutral);
  }
}

// The share of seeds for which `hit` holds, over `runs` seeds.
template <typename F>
double Share(int n0, int n1, int runs, F hit) {
  int hits = 0;
  for (int seed = 1; seed <= runs; ++seed) {
    RandomSeed(seed);
    // Only the row is passed to the lambda; a lambda that needs the name reads the global the pick
    // set.
    const int row = PickBattleLocation(gScenario.year, gScenario.month, n0, n1);
    if (hit(row)) ++hits;
  }
  return double(hits) / runs;
}

// Each share is checked over 3000 seeds to within 0.03 of a count out of 99 equally likely rolls.
TEST_F(BattleLocationTest, OddsOfTellingBranches) {
  constexpr int kRuns = 3000;
  // Pakistan against India leaves the row to the caller on d99 > 60, with
  // the grass and the seasonal vegetation set.
  SetDate(6, 71);
  EXPECT_NEAR(Share(25, 18, kRuns, [](int row) { return row == -1; }), 38.0 / 99, 0.03);
  // Every pick that leaves the row to the caller must still set the plain grass, climate 96 and
  // the arid flag; April, May and August are arid too in the season table of the picker test.
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    const Presets p = Pick(seed, 25, 18);
    if (p.row != -1) continue;
    EXPECT_EQ(p.plainGrass, 1);
    EXPECT_EQ(p.climate, 96);
    EXPECT_EQ(p.arid, 1);  // June
  }
  // Seoul in March 1951 on d99 > 25.
  SetDate(3, 51);
  EXPECT_NEAR(Share(14, 12, kRuns, [](int) { return std::string(gLocationNameOverride) == "Seoul City, Korea"; }),
              73.0 / 99, 0.03);
  // The Golan heights on d99 > 70.
  SetDate(10, 73);
  EXPECT_NEAR(Share(4, 3, kRuns, [](int) { return std::string(gLocationNameOverride) == "Golan Heights"; }),
              28.0 / 99, 0.03);
}

// Over 6000 seeds Argentina against GB in 1982 always sets uniform and plain grass; row 241 comes
// on 18 of 99, and among those picks the five hill names share the draws in bands.
TEST_F(BattleLocationTest, FalklandsHillsComeInFiveEqualBands) {
  SetDate(6, 82);
  const char* const hills[] = {"Mount Tumbledown", "Two Sisters", "Mount Longdon", "Wireless Ridge", "Mount Harriet"};
  int counts[5] = {};
  int onHills = 0;
  const int runs = 6000;
  for (uint32_t seed = 1; seed <= runs; ++seed) {
    const Presets p = Pick(seed, 45, 7);
    EXPECT_EQ(p.uniformGrass, 1);
    EXPECT_EQ(p.plainGrass, 1);
    if (p.row != 241) continue;
    ++onHills;
    for (int i = 0; i < 5; ++i) {
      if (p.name == hills[i]) ++counts[i];
    }
  }
  EXPECT_NEAR(double(onHills) / runs, 18.0 / 99, 0.02);
  // Four bands of 20 draws and the last of 19.
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(double(counts[i]) / onHills, (i < 4 ? 20.0 : 19.0) / 99, 0.03) << hills[i];
}

// Climate and frozen rivers by date: Korea changes climate with the season, Russia-Poland freezes
// in January but not March, Norway in February but not December or July, and Kenya is never
// frozen.
TEST_F(BattleLocationTest, PresetsOfSeasonAndGround) {
  const struct {
    const char* what;
    int n0, n1, month, year;
    int16_t climate;
    uint8_t frozen;
    const char* thawedName;  // the one name that keeps the rivers open
  } cases[] = {
      {"Korea in summer", 20, 19, 6, 51, 99, 0, nullptr},
      {"Korea in winter", 20, 19, 1, 51, 2, 0, nullptr},
      {"Russia-Poland in January", 11, 2, 1, 80, 0, 1, "Poland (City)"},
      {"Russia-Poland in March", 11, 2, 3, 80, 0, 0, nullptr},
      {"Norway in February", 29, 54, 2, 80, 2, 1, nullptr},
      {"Norway in December", 29, 54, 12, 80, 2, 0, nullptr},
      {"Norway in July", 29, 54, 7, 80, 0, 0, nullptr},
      {"Kenya", 69, 54, 7, 80, 96, 0, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetDate(c.month, c.year);
    for (uint32_t seed = 1; seed <= 100; ++seed) {
      const Presets p = Pick(seed, c.n0, c.n1);
      EXPECT_EQ(p.climate, c.climate);
      // Frozen follows the case, except on the thawed name, which must always be 0.
      EXPECT_EQ(p.frozen, (c.thawedName && p.name == c.thawedName) ? 0 : c.frozen) << p.name;
    }
  }
}

// Two picks from the same seed and date must agree in every field, so whatever the first pick
// leaves behind does not change the second.
TEST_F(BattleLocationTest, SameSeedSameChoice) {
  SetDate(11, 50);
  for (uint32_t seed = 1; seed <= 50; ++seed) EXPECT_EQ(Pick(seed, 14, 12), Pick(seed, 14, 12));
}

}  // namespace
