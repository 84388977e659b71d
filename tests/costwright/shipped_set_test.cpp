// The order-of-battle files the data set ships are priced by the
// calculator's own rules: a run over any of them gives every used unit the
// cost the file already holds, so a batch over fresh data changes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "costwright/calculator.h"
#include "formats/oob.h"
#include "tests/support/test_env.h"
#include "toolkit_qt/number_text.h"

namespace {

namespace fs = std::filesystem;

TEST(ShippedCosts, EveryUnitCarriesTheCostTheCalculatorGivesIt) {
  const fs::path oobs = testenv::SampleDataDir() / "game data" / "oobs";
  std::set<std::string> wrong;
  int files = 0, units = 0;
  for (int nation = 1; nation <= 99; ++nation) {
    const fs::path file = oobs / OobFileName(nation);
    CostCalculator calc;
    if (!LoadOobImage(calc, file.string())) {
      wrong.insert(file.filename().string() + " is missing or short");
      continue;
    }
    ++files;
    calc.rules = RuleSetOfFile(file.string());
    ResetScales(calc);
    CalculateAllCosts(calc);
    for (int n = 1; n < kOobUnitEntries; ++n) {
      if (IsUnusedSlot(calc, n)) continue;
      ++units;
      const int stored = calc.image[kOobUnitCost + 2 * n] | calc.image[kOobUnitCost + 2 * n + 1]
                                                                << 8;
      const int calculated =
          toolkit::WholeNumberOr(std::string_view(calc.costs.Cell(kCostScaled, n)), -1);
      if (stored != calculated)
        wrong.insert(OobName(calc.image, kOobUnitName, n) + " (unit " + std::to_string(n) +
                     "): " + std::to_string(stored) + " in the file, " +
                     std::to_string(calculated) + " calculated");
    }
  }
  EXPECT_EQ(files, 99);
  EXPECT_GT(units, 99 * 30);
  std::string list;
  for (const std::string& w : wrong) list += "\n  " + w;
  EXPECT_TRUE(wrong.empty()) << list;
}

}  // namespace
