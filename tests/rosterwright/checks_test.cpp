// The database checks over a small file seeded with faults: their whole
// output as golden text, and the cases where one line decides.
#include "rosterwright/checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/rosterwright/check_fixture.h"
#include "tests/support/test_env.h"

namespace rwtest {
namespace {

// Each line is followed by a newline, so a check that returns nothing leaves only its "== title
// ==" line in the run.
void Section(std::string* run, const std::string& title, const CheckLines& lines) {
  *run += "== " + title + " ==\n";
  for (const std::string& line : lines) *run += line + "\n";
}

void ExpectGolden(const std::string& run, const char* name) {
  // The golden file lives under the source tree, not the build tree, so it is read from
  // HEXMARCH_TEST_SOURCE_DIR.
  testenv::ExpectGoldenText(run, fs::path(HEXMARCH_TEST_SOURCE_DIR) / "golden" / name);
}

// This is a substring match, so a test can check the important part of a line without its prefix.
bool Has(const CheckLines& lines, const std::string& text) {
  for (const std::string& l : lines)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

TEST(Checks, EveryCheckOfTheFaultyFileAsGoldenText) {
  // CheckNames supplies the class and nation names that the lines print, and puts the old names
  // back when the test ends.
  CheckNames names;
  const auto d = FaultyFile();
  std::string run;
  Section(&run, "Check Unit Class 1", FindFormationsByClass(*d, 1));
  Section(&run, "Check Unit Class 20", FindFormationsByClass(*d, 20));
  Section(&run, "Broken Links", CheckBrokenLinks(*d, kCheckNation, "14/12/2026 10:00"));
  CheckLines templates = FillTemplateUnitList(*d);
  // resize keeps the golden text short. If a list is shorter than 9 lines, it is padded with empty
  // strings, which print as blank lines.
  templates.resize(9);
  Section(&run, "Template Unit list (first 9)", templates);
  Section(&run, "Template Unit 1", ShowUnitUsers(*d, 1));
  Section(&run, "Template Unit 3", ShowUnitUsers(*d, 3));
  CheckLines platoons = FillPlatoonList(*d, kCheckNation);
  platoons.resize(9);
  Section(&run, "Platoon list (first 9)", platoons);
  Section(&run, "Platoon 2", ShowPlatoonUsers(*d, 2));
  CheckLines companies = FillCompanyList(*d, kCheckNation);
  companies.resize(9);
  Section(&run, "Company list (first 9)", companies);
  Section(&run, "Company 1", ShowCompanyParts(*d, kCheckNation, 1));
  Section(&run, "Platoon In Platoon", PlatoonInPlatoon(*d));
  Section(&run, "Find Units 12", FindUnitsOfClass(*d, 12));
  Section(&run, "Find Foreign Units", FindForeignUnits(*d, kCheckNation));
  Section(&run, "Find Orphan Unit Classes", FindOrphanClasses(*d, kCheckNation));
  Section(&run, "Bad Ammo", FindBadAmmo(*d));
  CheckLines weapons = FillWeaponList(*d);
  weapons.resize(7);
  Section(&run, "Weapon list (first 7)", weapons);
  Section(&run, "Weapon Users 1", ShowWeaponUsers(*d, 1));
  Section(&run, "Weapons of class 1", ListWeaponsOfClass(*d, 1));
  Section(&run, "Find Unused Weapons", ListUnusedWeapons(*d));
  Section(&run, "X3 Dates Check", CheckX3Dates(*d));
  Section(&run, "Formation Date Check", FormationDateCheck(*d));
  // ClearUnusedWeapons changes the file, so it runs last and every earlier section sees the
  // unchanged fixture.
  Section(&run, "Clear Unused Weapons", ClearUnusedWeapons(d.get()));
  ExpectGolden(run, "checks_run.txt");
}

TEST(Checks, ClearingUnusedWeaponsKeepsCarriedOnesAndOnlyWritesTheBombIntoAFreeSlot) {
  const auto d = FaultyFile();
  // Unit 1 is copied into the last unit record, 999, and its weapon is moved from slot 1 to slot 4
  // (index 3). The old gun then survives only if the scan reaches both the last unit and the last
  // weapon slot.
  d->units[999] = d->units[1];
  d->units[999].weapons[0] = 0;
  d->units[999].weapons[3] = 6;  // slot 4 of the last unit carries the old gun
  CheckLines lines = ClearUnusedWeapons(d.get());
  EXPECT_STREQ(d->weapons[6].name, "Old Gun");
  EXPECT_STREQ(d->weapons[249].name, "Last Gun");  // never emptied
  EXPECT_EQ(d->weapons[5].weaponClass, 0);         // unnamed: emptied without a line
  EXPECT_FALSE(Has(lines, "005 - "));
  // Another weapon in slot 198 stays and is named.
  EXPECT_STREQ(d->weapons[198].name, "Custom Rocket");
  EXPECT_TRUE(Has(lines, "198 - Custom Rocket - kept"));

  // A free slot 198, or one holding the bomb already, takes the bomb.
  for (const bool free : {true, false}) {
    // The check is run twice: once with a zeroed record and once with the fixed bomb record
    // already in place. Both must end with the bomb in slot 198 and no report line for that slot.
    d->weapons[198] = free ? OobWeaponRecord{} : FixedBombWeapon();
    lines = ClearUnusedWeapons(d.get());
    EXPECT_STREQ(d->weapons[198].name, "1000lb Bomb");
    EXPECT_EQ(d->weapons[198].heKill, 96);
    EXPECT_FALSE(Has(lines, "198 - "));
  }
}

TEST(Checks, DateCheckReportsRecordsWithoutCalendarDatesAndGoesOn) {
  CheckNames names;
  const auto d = FaultyFile();
  const CheckLines lines = FormationDateCheck(*d);
  EXPECT_TRUE(
      Has(lines, "Unit 8  Odd Date - available 13/0 to 12/90 is not a valid date - unit ignored"));
  EXPECT_TRUE(
      Has(lines,
          "Formation 9  Bad Month - dates 0/60 to 5/61 are not valid dates - formation skipped"));
  // The run still reaches every later pass.
  EXPECT_TRUE(Has(lines, "is a COMPANY inside a COMPANY type formation!"));
  // The last line but one is the completion marker. This shows that invalid dates are reported and
  // skipped rather than stopping the run.
  EXPECT_EQ(lines[lines.size() - 2], "============ run complete =========");
}

TEST(Checks, DateCheckRangeAndFirstGapOnly) {
  CheckNames names;
  const auto d = std::make_unique<OobFileData>();
  // Tanks from 1/49 to 12/69 and from 1/71 to 12/120: gaps in 1970 only.
  Unit(*d, 1, "Early Tank", 12, 7, 1, 49, 12, 69);
  Unit(*d, 2, "Late Tank", 12, 7, 1, 71, 12, 120);
  // The squad's range, 3/49 to 11/120, is exactly the clamped range the formation is tested over,
  // so it never leaves a gap.
  Unit(*d, 3, "Squad", 1, 7, 3, 49, 11, 120);
  // From year 40 to 130: tested 3/49 to 11/120 only, so the squad always
  // fits.
  Formation(*d, 1, "Long Coy", 2, 7, 3, 40, 11, 130, {3, 1, 3});
  const CheckLines lines = FormationDateCheck(*d);
  ASSERT_GT(lines.size(), 3u);
  EXPECT_EQ(lines[2], "Formation 1  Long Coy - Slot 2 Medium Tank not available at date 1\\1970");
  EXPECT_EQ(lines[3], "");  // one gap, then the next pass
  EXPECT_FALSE(Has(lines, "Rifle Squad not available"));
}

// The gap pass as written down: every slot test scans the units afresh.
CheckLines PlainGapPass(const OobFileData& d) {
  // The reference implementation must reproduce FormationDateCheck's gap pass line for line,
  // starting with the same header and blank line.
  CheckLines lines{"Checking gaps in formations", ""};
  // Converts a year and month into one month count so that ranges compare as numbers. For example,
  // 6/60 gives 60*12+5 = 725 and 12/69 gives 839.
  const auto when = [](int y, int m) { return y * 12 + m - 1; };
  // Whether each unit is named, read once: the scan asks it of every unit
  // for every slot and month, and trimming the name each time was most of
  // the test's cost.
  std::vector<bool> named(1000);
  // Index 0 stays false and unused, because unit numbers run from 1 to 999.
  for (int i = 1; i <= 999; ++i) named[i] = !TrimmedName(d.units[i].name).empty();
  for (int f = 1; f <= 999; ++f) {
    const OobFormationRecord& r = d.formations[f];
    if (TrimmedName(r.name).empty()) continue;
    // Years are clamped to 49..120. For example, a formation from 3/40 to 11/130 is tested from
    // 3/49 to 11/120. The start month still comes from fromMonth, and the end month from toMonth.
    const int start = std::max<int>(r.fromYear, 49), end = std::min<int>(r.toYear, 120);
    if (end < start) continue;
    bool x3 = false, gap = false;
    // The month and year loops stop after the first month with a gap. The slot loop has no such
    // stop, so every failing slot of that month is reported.
    for (int y = start; y <= end && !gap; ++y) {
      for (int m = y == start ? r.fromMonth : 1; m <= (y == end ? r.toMonth : 12) && !gap; ++m) {
        for (int s = 1; s <= 10; ++s) {
          const int v = r.slots[s - 1];
          // Values outside 1..999, such as 0 or 1005, are not unit numbers here and never cause a
          // gap.
          if (v < 1 || v > 999) continue;
          const int c = d.units[v].unitClass;
          bool available = false;
          // A slot counts as filled if any named unit of the slot unit's class is in service that
          // month, not just the unit named in the slot.
          for (int i = 1; i <= 999 && !available; ++i) {
            const OobUnitRecord& u = d.units[i];
            if (!named[i] || u.unitClass != c) continue;
            if (when(u.firstYear, u.firstMonth) > when(y, m) ||
                when(u.lastYear, u.lastMonth) < when(y, m))
              continue;
            // An X3 unit in service does not fill the slot. It only marks the formation for the
            // warning added after its months are scanned.
            if (IsX3Unit(u)) {
              x3 = true;
            } else {
              available = true;
            }
          }
          if (!available) {
            lines.push_back("Formation " + std::to_string(f) + "  " + r.name + " - Slot " +
                            std::to_string(s) + " " + UnitClassName(c) + " not available at date " +
                            std::to_string(m) + "\\" + std::to_string(y + 1900));
            gap = true;
          }
        }
      }
    }
    // The warning is added at most once per formation, after any gap line.
    if (x3)
      lines.insert(
          lines.end(),
          {"", "WARNING  Formation " + std::to_string(f) + " - Units ignored due to X3 radiocode",
           ""});
  }
  return lines;
}

TEST(Checks, RememberedClassAnswersGiveTheSameGapReport) {
  CheckNames names;
  // Each seed builds a different pseudo-random file. Because the whole file is seeded, every
  // failure can be repeated.
  for (uint32_t seed : {1u, 2u, 3u}) {
    auto d = std::make_unique<OobFileData>();
    uint32_t x = seed;
    const auto next = [&x](int n) {
      // A linear congruential step. next(n) takes the upper bits of the state modulo n, giving a
      // value from 0 to n-1.
      x = x * 1103515245u + 12345u;
      return static_cast<int>((x >> 16) % static_cast<uint32_t>(n));
    };
    for (int n = 1; n <= 300; ++n) {
      const int from = 45 + next(60), to = from + next(40);
      OobUnitRecord& u = Unit(*d, n, ("U" + std::to_string(n)).c_str(), next(12), 7, 1 + next(12),
                              from, 1 + next(12), to);
      // About one unit in four gets radio 63 and the rest get 60, so the comparison exercises both
      // outcomes of IsX3Unit.
      u.radio = static_cast<uint8_t>(next(4) == 0 ? 63 : 60);
    }
    for (int f = 1; f <= 200; ++f) {
      const int from = 40 + next(70), to = from + next(30);
      OobFormationRecord& r = Formation(*d, f, ("F" + std::to_string(f)).c_str(), 2, 7,
                                        1 + next(12), from, 1 + next(12), to, {});
      for (int s = 0; s < 10; ++s)
        r.slots[s] = static_cast<uint16_t>(next(3) == 0 ? 0 : 1 + next(320));
    }
    CheckLines full = FormationDateCheck(*d);
    const auto end =
        std::find(full.begin(), full.end(), "============ checking formations =========");
    ASSERT_NE(end, full.end());
    // The gap pass is taken to run first in FormationDateCheck. Its lines stop before the
    // "checking formations" marker, and end - 1 also leaves out the line just before that marker.
    const CheckLines gaps(full.begin(), end - 1);
    EXPECT_EQ(gaps, PlainGapPass(*d)) << "seed " << seed;
    // Requiring more than 20 lines makes sure the random data actually produces gaps, so the
    // equality above is not trivially met.
    EXPECT_GT(gaps.size(), 20u);
  }
}

TEST(Checks, ListSearchWrapsAndNeverMatchesEmptyText) {
  const std::vector<std::string> lines = {"01 - Tank", "02 - Rifle", "03 - Heavy Tank",
                                          "04 - Truck"};
  struct Case {
    int selected;
    const char* text;
    int want;
  } cases[] = {
      {0, "tank", 2},   // the next match below
      {2, "tank", 0},   // wraps to the top
      {2, "heavy", 2},  // only the selected line matches: stays
      {-1, "", 0},      // empty text: the first line, nothing else
      {1, "", 1},      {3, "zzz", 3},
  };
  // The search starts below the selected line and wraps around to the top. A selection of -1 means
  // no line is selected.
  for (const Case& c : cases)
    EXPECT_EQ(FindInList(lines, c.selected, c.text), c.want) << c.text << " " << c.selected;
}

}  // namespace
}  // namespace rwtest
