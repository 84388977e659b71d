// The battle-location tables: the fixed rows, the column ranges every row
// keeps so that it makes a sensible map, the empty rows past 250, and the
// readers that guard against a location number from a file.
#include "mapgen/locations.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "mapgen/generator_vars.h"

namespace {

// One expected row: its index, its name, 18 bytes compared raw against the start of the
// battle-location record, and 11 words laid into a terrain record before comparing.
struct FixedRow {
  int row;
  const char* name;
  uint8_t bytes[18];
  int16_t words[11];
};

// The bytes and words are in the records' memory order, so they must follow the field order of the
// two record types.
const FixedRow kFixedRows[] = {
    {0,
     "Northern Europe",
     {99, 99, 0, 0, 0, 50, 2, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
     {4, 2, 3, 3, 3, 4, 50, 50, 100, 0, 0}},
    {62,
     "Normandy",
     {99, 99, 6, 44, 0, 25, 1, 1, 8, 15, 20, 30, 0, 0, 10, 0, 0, 0},
     {4, 0, 3, 4, 0, 1, 65, 0, 900, 0, 0}},
    {72,
     "Golan",
     {99, 99, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 166, 250, 1, 0, 0, 0},
     {2, 2, 1, 4, 9, 1, 22, 300, 2, 0, 0}},
    {168,
     "Mekong Delta Area",
     {99, 99, 8, 41, 0, 1, 0, 0, 4, 100, 10, 0, 0, 0, 0, 0, 32, 10},
     {0, 0, 2, 0, 0, 1, 32, 0, 0, 0, 0}},
    {239,
     "Cassino",
     {99, 99, 1, 44, 0, 20, 0, 6, 15, 5, 5, 5, 25, 2, 5, 0, 0, 0},
     {4, 4, 1, 3, 10, 1, 10, 55, 20, 0, 0}},
    {248,
     "Kalach",
     {99, 99, 0, 0, 3, 190, 0, 0, 2, 5, 5, 10, 10, 0, 0, 0, 0, 0},
     {1, 80, 0, 2, 3, 6, 80, -100, -50, 1, 0}},
    {250,
     "Shatt al-Arab",
     {99, 99, 0, 0, 0, 0, 0, 0, 5, 1, 20, 5, 5, 55, 1, 0, 0, 1},
     {1, 1, 0, 33, 1, 3, 20, 25, 20, 4, 0}},
};

TEST(LocationTables, FixedRowsHoldTheirValues) {
  for (const FixedRow& f : kFixedRows) {
    SCOPED_TRACE(f.row);
    EXPECT_STREQ(gLocationNames[f.row], f.name);
    // Only sizeof f.bytes (18) bytes are compared, starting at the record's first byte.
    EXPECT_EQ(std::memcmp(&gBattleLocations[f.row], f.bytes, sizeof f.bytes), 0);
    LocationTerrainRecord expected;
    // The words are copied into a real record so that the comparison uses the record's own layout
    // and size.
    std::memcpy(&expected, f.words, sizeof expected);
    EXPECT_EQ(std::memcmp(&gLocationTerrain[f.row], &expected, sizeof expected), 0);
  }
  EXPECT_STREQ(gLocationNames[126], "Plains");
  EXPECT_STREQ(gLocationNames[240], "Falklands");
}

TEST(LocationTables, EveryRowStaysInsideTheColumnRanges) {
  // The bound is inclusive, so the last row with data is checked too.
  for (int row = 0; row <= kLastLocationWithData; ++row) {
    SCOPED_TRACE(row);
    const BattleLocationRecord b = gBattleLocations[row];
    const LocationTerrainRecord t = gLocationTerrain[row];
    ASSERT_NE(gLocationNames[row], nullptr);
    EXPECT_GT(std::strlen(gLocationNames[row]), 0u);
    EXPECT_EQ(b.nationA, 99);
    EXPECT_EQ(b.nationB, 99);
    EXPECT_LE(b.month, 12);
    // A year is either 0 or within 39 to 45.
    EXPECT_TRUE(b.year == 0 || (b.year >= 39 && b.year <= 45));
    EXPECT_LE(b.waterCode, 3);
    EXPECT_LE(b.terrainMod, 7);
    EXPECT_LE(b.spare15, 2);
    EXPECT_TRUE(t.urban >= 0 && t.urban <= 18);
    EXPECT_TRUE(t.hills >= 0 && t.hills <= 110);
    EXPECT_TRUE(t.trees >= 0 && t.trees <= 24);
    EXPECT_TRUE(t.streams >= 0 && t.streams <= 50);
    EXPECT_TRUE(t.maxHillLevel >= 0 && t.maxHillLevel <= 15);
    EXPECT_TRUE(t.hillBase >= 0 && t.hillBase <= 130);
    EXPECT_TRUE(t.grass >= 0 && t.grass <= 900);
    // Rough and fields may be negative: the Kalach row (248) holds -100 and -50, exactly the lower
    // bounds.
    EXPECT_TRUE(t.rough >= -100 && t.rough <= 300);
    EXPECT_TRUE(t.fields >= -50 && t.fields <= 900);
    // A row with any hills must also give them a base of at least 1.
    if (t.hills > 0) {
      EXPECT_GE(t.hillBase, 1) << "hills need a base size";
    }
  }
  // The templates named after their kind of ground carry it.
  EXPECT_EQ(gBattleLocations[130].climateCode, 0) << "Desert";
  EXPECT_EQ(gBattleLocations[129].climateCode, 1) << "Jungle";
  EXPECT_EQ(gBattleLocations[136].waterCode, 1) << "Plains River";
  EXPECT_GE(gLocationTerrain[131].urban, 6) << "Plains City";
}

// Every row from the first past the data up to kLocationRows must have a null name and all-zero
// records, checked byte by byte so that a failure names its row.
TEST(LocationTables, RowsPastTheDataAndOutsideTheTablesReadEmpty) {
  for (int row = kLastLocationWithData + 1; row < kLocationRows; ++row) {
    EXPECT_EQ(gLocationNames[row], nullptr) << row;
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&gBattleLocations[row]);
    const uint8_t* words = reinterpret_cast<const uint8_t*>(&gLocationTerrain[row]);
    for (size_t k = 0; k < sizeof(BattleLocationRecord); ++k) EXPECT_EQ(bytes[k], 0) << row;
    for (size_t k = 0; k < sizeof(LocationTerrainRecord); ++k) EXPECT_EQ(words[k], 0) << row;
  }
  // A location number read from a file may be anything.
  for (int bad : {-1, 350, 999, 32767, -32768}) {
    EXPECT_FALSE(IsLocationRow(bad));
    EXPECT_EQ(LocationName(bad), nullptr);
    EXPECT_EQ(LocationRecord(bad).extraTurns, 0);
    EXPECT_EQ(LocationTerrain(bad).hills, 0);
  }
  // In-range rows pass straight through the readers: row 248's hills word is 80, the second word
  // of its fixed row.
  EXPECT_STREQ(LocationName(250), "Shatt al-Arab");
  EXPECT_EQ(LocationTerrain(248).hills, 80);
}

TEST(LocationPresets, NameOverrideKeepsThirtyOneCharacters) {
  // gPresetUrban is set beforehand to show that setting the override leaves it alone, and it is
  // reset at the end because these globals outlive the test.
  gPresetUrban = 7;
  SetLocationNameOverride("Islam Qata City, Herat Province");
  EXPECT_STREQ(gLocationNameOverride, "Islam Qata City, Herat Province");
  EXPECT_EQ(gPresetUrban, 7);
  // Longer names are cut to 31 characters followed by a terminator; a null name clears the
  // override to an empty string.
  SetLocationNameOverride("A name that runs on well past the thirty-one characters");
  EXPECT_EQ(std::strlen(gLocationNameOverride), 31u);
  EXPECT_EQ(gLocationNameOverride[31], '\0');
  SetLocationNameOverride(nullptr);
  EXPECT_STREQ(gLocationNameOverride, "");
  gPresetUrban = 0;
}

}  // namespace
