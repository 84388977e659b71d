// Every unit type of the generated data set's order-of-battle files builds a
// unit that matches the file's records.
#include <filesystem>
#include <memory>
#include <string>

#include "world/units.h"
#include "formats/oob.h"
#include "tests/support/test_env.h"
#include "tests/world/tables_fixture.h"

namespace {

// Runs the unit tests against the generated data set, switching the working directory so the
// relative "game data/oobs" paths resolve.
class SampleOob : public TablesTest {
 protected:
  void SetUp() override {
    TablesTest::SetUp();
    saved_ = std::filesystem::current_path();
    // The previous directory is saved first so TearDown can return to it and later tests keep
    // their own paths.
    std::filesystem::current_path(testenv::SampleDataDir());
  }
  void TearDown() override { std::filesystem::current_path(saved_); }
  std::filesystem::path saved_;
};

TEST_F(SampleOob, EveryUnitTypeBuildsAMatchingUnit) {
  int files = 0;
  for (int nation = 0; nation < kNationCount; ++nation) {
    const std::string path = "game data/oobs/" + OobFileName(nation);
    // Nations without a file are skipped; files counts the ones checked.
    if (!std::filesystem::exists(path)) continue;
    ++files;
    auto data = std::make_unique<OobFileData>();
    std::string error;
    ASSERT_TRUE(ReadOobFile(path, data.get(), &error)) << error;
    int units = 0;
    for (int e = 1; e < kOobUnitEntries; ++e) {
      const OobUnitRecord& rec = data->units[e];
      // An empty name marks an unused entry.
      if (rec.name[0] == 0) continue;
      ++units;
      // Each entry gets a fresh side-0 record and frees it at the end, so slots are released again
      // before the next entry.
      const int16_t u = LiveUnit(0);
      gUnit[u].nation = static_cast<uint8_t>(nation);
      gUnit[u].oobEntry = static_cast<uint16_t>(e);
      InitUnitFromType(u, 1, 1);
      const UnitRecord& r = gUnit[u];
      ASSERT_GE(+r.typeSlot, 0) << path << " entry " << e;
      EXPECT_STREQ(r.name, rec.name) << path << " entry " << e;
      EXPECT_EQ(+r.unitClass, rec.unitClass);
      EXPECT_EQ(+r.cost, rec.cost);
      EXPECT_EQ(+r.icon, static_cast<int16_t>(rec.icon));
      EXPECT_EQ(+r.men, rec.crew);
      for (int w = 0; w < 4; ++w) {
        const int entry = rec.weapons[w];
        // A weapon entry of 0 or past the weapon table gives no weapon slot.
        if (entry == 0 || entry >= kOobWeaponEntries) {
          EXPECT_EQ(+r.weaponSlot[w], -1);
          continue;
        }
        ASSERT_GE(+r.weaponSlot[w], 0) << path << " entry " << e << " weapon " << w;
        EXPECT_STREQ(gWeaponSlots[r.weaponSlot[w]].name, data->weapons[entry].name);
        // Off-map batteries load every weapon with the first one's rounds.
        const bool battery = rec.unitClass == 10 || rec.unitClass == 31 || rec.unitClass == 155 ||
                             rec.unitClass == 156 || rec.unitClass == 210 || rec.unitClass == 211;
        // The rounds array holds two values per weapon, and a weapon's HE ammo comes from the
        // first of its pair; the battery classes listed take rounds[0] for every weapon.
        EXPECT_EQ(+r.ammo[w][AMMO_HE], rec.rounds[battery ? 0 : 2 * w]);
      }
      FreeUnitSlot(u);
    }
    EXPECT_GT(units, 0) << path;
    // After every unit of the file is freed, no type or weapon slot may stay in use, so freeing a
    // unit must release the slots it took.
    for (const UnitTypeSlot& s : gTypeSlots) ASSERT_EQ(+s.inUse, 0);
    for (const WeaponSlot& s : gWeaponSlots) ASSERT_EQ(+s.inUse, 0);
  }
  // With no files the test is reported as skipped rather than passing without checking anything.
  if (files == 0) GTEST_SKIP() << "the data set has no order-of-battle files yet";
}

}  // namespace
