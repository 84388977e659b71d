// The order-of-battle files the data set ships pass the editor's own rules:
// no field the Units page marks as wrong, no weapon slot a commit refuses,
// no bad ammunition, broken link or date fault the checks report.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "formats/oob.h"
#include "rosterwright/checks.h"
#include "rosterwright/unit_rules.h"
#include "tests/support/test_env.h"

namespace rwtest {
namespace {

namespace fs = std::filesystem;

bool Marked(const FieldLook& look) {
  return look.field == RuleColour::Red || look.field == RuleColour::Maroon ||
         look.label == RuleColour::Red;
}

TEST(ShippedFiles, PassTheEditorsRulesAndChecks) {
  const fs::path oobs = testenv::SampleDataDir() / "game data" / "oobs";
  std::set<std::string> wrong;
  for (int nation = 1; nation <= 99; ++nation) {
    auto d = std::make_unique<OobFileData>();
    std::string error;
    if (!ReadOobFile((oobs / OobFileName(nation)).string(), d.get(), &error, nation)) {
      wrong.insert(error);
      continue;
    }
    for (int n = 1; n < kOobUnitEntries; ++n) {
      const OobUnitRecord& u = d->units[n];
      if (TrimmedName(u.name).empty()) continue;
      const std::string type = TrimmedName(u.name);
      const std::string cls = std::to_string(u.unitClass);
      std::string weapons[4];
      for (int s = 0; s < 4; ++s) weapons[s] = std::to_string(u.weapons[s]);
      if (Marked(SmokeRule(std::to_string(u.smokeDischargers), cls)))
        wrong.insert(type + ": smoke dischargers");
      if (Marked(EwRule(cls, std::to_string(u.ew)))) wrong.insert(type + ": electronic warfare");
      if (Marked(RateOfFireRule(std::to_string(u.rateOfFire), weapons)))
        wrong.insert(type + ": rate of fire");
      if (Marked(SurviveRule(std::to_string(u.survivability))))
        wrong.insert(type + ": survivability");
      for (int s = 0; s < 4; ++s)
        for (const SlotMessage& m : CheckSlotWeapon(s + 1, weapons[s], cls, d->weapons))
          wrong.insert(type + ": " + m.text);
    }
    // Each check's lines between its opening and closing lines name faults.
    const struct {
      const char* check;
      CheckLines lines;
      size_t opening, closing;
    } checks[] = {
        {"bad ammunition", FindBadAmmo(*d), 3, 2},
        {"broken links", CheckBrokenLinks(*d, nation, "now"), 1, 1},
        {"X3 dates", CheckX3Dates(*d), 1, 0},
        {"foreign units", FindForeignUnits(*d, nation), 1, 0},
    };
    for (const auto& c : checks)
      for (size_t i = c.opening; i + c.closing < c.lines.size(); ++i)
        wrong.insert(std::string(c.check) + ": " + c.lines[i]);
  }
  std::string list;
  for (const std::string& w : wrong) list += "\n  " + w;
  EXPECT_TRUE(wrong.empty()) << list;
}

}  // namespace
}  // namespace rwtest
