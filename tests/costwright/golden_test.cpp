// The whole run over a generated file under both rule sets, against the
// debug text and costs kept beside this test. After a deliberate change of
// the rules, HEXMARCH_UPDATE_GOLDEN=1 rewrites the kept files.
#include <gtest/gtest.h>

#include <filesystem>

#include "costwright/calculator.h"
#include "tests/costwright/oob_builder.h"
#include "tests/support/test_env.h"

namespace {

namespace fs = std::filesystem;

TEST(CostGolden, DebugTextAndCostsOfBothRuleSets) {
  struct Case {
    RuleSet rules;
    const char* golden;
  } const cases[] = {{RuleSet::Hexmarch, "hexmarch_run.txt"}, {RuleSet::Ww2, "ww2_run.txt"}};
  for (const Case& c : cases) {
    testenv::TempDir dir;
    CostCalculator calc;
    calc.image = costtest::SampleImage();
    calc.rules = c.rules;
    calc.debugText = true;
    calc.programFolder = dir.path().string();
    ResetScales(calc);
    CalculateAllCosts(calc);
    ASSERT_TRUE(calc.debugFileError.empty()) << calc.debugFileError;
    std::string run = testenv::FileContents(dir.path() / kDebugFileName) + "== Costs ==\n";
    for (int n = 1; n < kCostRows; ++n)
      if (!calc.costs.Cell(kCostScaled, n).empty())
        run += std::to_string(n) + " " + calc.costs.Cell(kCostName, n) + ": base " + calc.costs.Cell(kCostBase, n) +
               ", ammo " + calc.costs.Cell(kCostAmmo, n) + ", cost " + calc.costs.Cell(kCostCost, n) + ", extras " +
               calc.costs.Cell(kCostExtras, n) + ", total " + calc.costs.Cell(kCostTotal, n) + ", scaled " +
               calc.costs.Cell(kCostScaled, n) + "\n";

    testenv::ExpectGoldenText(run, fs::path(HEXMARCH_TEST_SOURCE_DIR) / "golden" / c.golden);
  }
}

}  // namespace
