/*
 * Tests the unit-cost calculator: its truncating arithmetic, the weapon value grid built from an
 * order-of-battle image, the cost routines for single parts of a unit, the assembly of a unit's
 * total, scaled cost and multiplier, and the class and file-name tables. Most tests build a small
 * image with OobBuilder, run Prepare on a fresh CostCalculator under one rule set, and then read
 * grid cells or a routine's result. A test that needs another class scale or multiplier sets
 * calc.scales or multiplierText after Prepare and before the routine reads it. DebugCapture
 * collects the calculator's debug text so that its wording can be checked.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "costwright/arithmetic.h"
#include "costwright/calculator.h"
#include "costwright/cost_routines.h"
#include "tests/costwright/oob_builder.h"

namespace {

using namespace costtest;

// TruncProduct truncates toward zero. 99 x 1.15 = 113.85 gives 113, 460 x 0.666 = 306.36 gives
// 306, and -205 x 0.5 = -102.5 gives -102, not -103.
TEST(CostArithmetic, ExtendedProductsAreTruncated) {
  struct Case {
    long double x;
    double factor;
    int result;
  } const cases[] = {
      {10, 0.3, 2},  // 0.3 is a little below three tenths
      {99, 1.15, 113}, {1, 2.5, 2}, {460, 0.666, 306}, {20, 1.25, 25}, {-205, 0.5, -102},
  };
  for (const Case& c : cases) EXPECT_EQ(TruncProduct(c.x, c.factor), c.result) << static_cast<double>(c.x);
}

TEST(WeaponValues, ColumnsAndSpecialCodes) {
  OobBuilder b;
  b.Weapon({1, "LMG", 2, 5, 1, 4, 1, 2, 12});
  b.Weapon({2, "Bazooka", 2, 10, 3, 2, 3, 0, 5, 0, 0, 15});
  b.Weapon({3, "HEAT kludge", 4, 10, 0, 0, 2, 222, 30, 0, 0, 30});
  b.Weapon({4, "No HEAT kludge", 4, 10, 0, 0, 2, 222, 30});
  b.Weapon({5, "Air cannon", 11, 10, 3, 5, 2, 0, 1});
  b.Weapon({6, "Long gun", 6, 0, 2, 3, 1, 0, 200});
  b.Weapon({7, "Edge gun", 6, 0, 2, 3, 1, 0, 199});
  b.Weapon({8, "No kill", 4, 0, 2, 0, 1, 10, 250});
  b.Weapon({9, "Sniper", 1, 20, 1, 1, 1, 0, 13});
  b.Weapon({10, "Heavy sniper", 1, 20, 1, 1, 1, 1, 13});
  b.Weapon({11, "Flamer", 8, 5, 2, 5, 2, 0, 2});
  b.Weapon({12, "LMG and AT", 2, 5, 1, 5, 3, 0, 12, 0, 0, 25});
  b.Weapon({13, "Range 0", 4, 0, 0, 1, 0, 0, 0});
  b.Weapon({14, "SAM", 12, 30, 2, 4, 3, 0, 180});
  b.Weapon({15, "Sabot gun", 4, 12, 6, 8, 5, 18, 60, 40, 30, 35});
  b.Weapon({16, "  ", 4, 10, 5, 5, 5, 5, 5});
  // Prepare fills the weapons grid from the image. Weapon 16's blank name leaves its id and name
  // cells empty, which is checked below.
  CostCalculator calc;
  Prepare(calc, b.image(), RuleSet::Hexmarch);
  // Cells are read by a kWpn column constant and a weapon number. Row 0 holds the headings.
  const TextGrid& g = calc.weapons;

  struct Row {
    int w;
    const char *onMap, *offMap, *ap, *sabot, *heat, *special, *code;
  } const rows[] = {
      // (1 + 12 + 0) x trunc(12 x 1.25) / 2500; AP (25 + 120 + 2) / 1500.
      {1, "0.078", "0.0624", "0.098", "0", "0", "LMG", "1"},
      {2, "0.0312", "0.026", "0", "0", "0", "INFATW2", "4"},
      // 222 takes the HEAT value: (50 + 4500 + 4) / 1500 = 3.
      {3, "0", "0", "3", "0", "3", "", "0"},
      {4, "0", "0", "0", "0", "0", "", "0"},
      // Range 1 of an aircraft weapon counts as 16, then 20.
      {5, "0.16", "0.008", "0", "0", "0", "", "0"},
      // Range 200 counts 201 off the map; on the map it is cut to 150.
      {6, "0.8228", "0.8844", "0", "0", "0", "", "0"},
      {7, "0.8228", "0.8756", "0", "0", "0", "", "0"},
      // No HE kill: R stays 250, and the AP value has its off-map addition.
      {8, "0", "0", "59.3346666666667", "0", "0", "", "0"},
      {9, "0.0256", "0.0208", "0", "0", "0", "SNIPR", "91"},
      {10, "0.0256", "0.0208", "0.111333333333333", "0", "0", "SNIPR2", "92"},
      {11, "0.0912", "0.0912", "0", "0", "0", "FLAME", "9"},
      {12, "0.12", "0.096", "0", "0", "1", "INFATW3", "5"},
      // An HE base of 0 (range 0) is raised to 1.
      {13, "0.0004", "0.0004", "0", "0", "0", "", "0"},
      // Missiles against aircraft keep their range and their extras.
      {14, "113.62", "95.296", "0", "0", "0", "", "0"},
      {15, "1.14", "0.912", "3.64666666666667", "4.04666666666667", "7", "", "0"},
      {16, "0", "0", "0", "0", "0", "", "0"},
  };
  // Every cell is compared as text, so the number format is part of the check. For example,
  // "0.111333333333333" keeps fifteen significant digits and a zero value prints as "0".
  for (const Row& r : rows) {
    SCOPED_TRACE(r.w);
    EXPECT_EQ(g.Cell(kWpnOnMapHe, r.w), r.onMap);
    EXPECT_EQ(g.Cell(kWpnOffMapHe, r.w), r.offMap);
    EXPECT_EQ(g.Cell(kWpnAp, r.w), r.ap);
    EXPECT_EQ(g.Cell(kWpnSabot, r.w), r.sabot);
    EXPECT_EQ(g.Cell(kWpnHeat, r.w), r.heat);
    EXPECT_EQ(g.Cell(kWpnSpecial, r.w), r.special);
    EXPECT_EQ(g.Cell(kWpnSCode, r.w), r.code);
  }
  EXPECT_EQ(g.Cell(kWpnId, 16), "");
  EXPECT_EQ(g.Cell(kWpnName, 16), "");
  EXPECT_EQ(g.Cell(kWpnId, 1), "1");
  EXPECT_EQ(g.Cell(kWpnName, 2), "Bazooka");
  // Row 250 still has a code cell while row 251 reads empty, so the grid's rows stop at 250.
  EXPECT_EQ(g.Cell(kWpnSCode, 250), "0");
  EXPECT_EQ(g.Cell(kWpnSCode, 251), "");
  EXPECT_EQ(g.Cell(kWpnHeat, 0), "HEAT Value");
}

// The two cases differ only in the top steel and top HEAT values. The debug text must hold the
// matching "Basic Armour value" line, and the cost changes with those values.
TEST(CostRoutines, ArmourOfTheWorkedTank) {
  struct Case {
    int topSteel, topHeat;
    const char* basic;
    int cost;
  } const cases[] = {{1, 1, "Basic Armour value = 1560", 630}, {0, 0, "Basic Armour value = 1520", 306}};
  for (const Case& c : cases) {
    OobBuilder b;
    b.Unit(1, "Tank", 13);
    b.Armour(1, {10, 5, 3, 8, 4, 2, c.topSteel}, {12, 5, 3, 10, 4, 2, c.topHeat});
    CostCalculator calc;
    Prepare(calc, b.image(), RuleSet::Hexmarch);
    DebugCapture debug(calc);
    EXPECT_EQ(ArmourCost(calc, 1), c.cost);
    EXPECT_TRUE(debug.Has(c.basic)) << debug.Text();
  }
}

// Each case sets one unit column, replaces the class scale and calls one routine. Speed 0 gives
// -100 at scale 40 and -102 at scale 41; both fit 2.5 x scale truncated and negated (41 x 2.5 =
// 102.5). The lift results fall back at 100 and at 201, and class 47 prices lift 100 differently
// from class 26.
TEST(CostRoutines, ComponentEdges) {
  struct Case {
    const char* what;
    int cls, column, value, scale;
    int (*cost)(CostCalculator&);
    int expected;
  };
  auto move = [](CostCalculator& c) { return GroundMoveCost(c, 1); };
  auto carry = [](CostCalculator& c) { return CarryCapacityCost(c, 1); };
  auto radar = [](CostCalculator& c) { return FireControlCost(c, 1, true); };
  const Case cases[] = {
      {"speed 0 at 40", 13, kOobUnitSpeed, 0, 40, move, -100},
      {"speed 0 at 41", 13, kOobUnitSpeed, 0, 41, move, -102},
      {"lift 99", 26, kOobUnitCarry, 99, 40, carry, 40 * 99 / 3},
      {"lift 100", 26, kOobUnitCarry, 100, 40, carry, 40 * 2 / 3},
      {"glider lift 100", 47, kOobUnitCarry, 100, 40, carry, 40 * 5 / 3},
      {"lift 200", 26, kOobUnitCarry, 200, 40, carry, 40 * 102 / 3},
      {"lift 201", 26, kOobUnitCarry, 201, 40, carry, 40 * 7 / 3},
      {"radar 99", 8, kOobUnitFireControl, 99, 1, radar, 183},
      {"radar 100", 8, kOobUnitFireControl, 100, 1, radar, 17},
  };
  for (const Case& c : cases) {
    OobBuilder b;
    b.Unit(1, "Unit", c.cls);
    b.U(1, c.column, c.value);
    CostCalculator calc;
    Prepare(calc, b.image(), RuleSet::Hexmarch);
    // Column 2 of the scales grid, at the class's row, replaces the scale Prepare set. The
    // routines read it from there.
    calc.scales.SetCell(2, c.cls, std::to_string(c.scale));
    EXPECT_EQ(c.cost(calc), c.expected) << c.what;
  }

  // The unit's own move class 2 means category 1: speed / 5.
  OobBuilder b;
  b.Unit(1, "Tank", 13);
  b.U(1, kOobUnitSpeed, 30);
  b.U(1, kOobUnitMoveClass, 2);
  CostCalculator calc;
  Prepare(calc, b.image(), RuleSet::Hexmarch);
  // Speed 30 / 5 = 6, and at scale 40 this gives 40 x 6 / 2 = 120.
  EXPECT_EQ(GroundMoveCost(calc, 1), 40 * 6 / 2);
}

// A unit whose parts the tests choose: class 26 has the plainest routine.
struct PlainUnit {
  int cls = 26;
  int crew = 0;
  int speed = 3;  // speed 3 in category 1 moves for nothing
  int size = 1;
};

// Builds unit 1 from the chosen parts and lets `more` add columns before Prepare runs under the
// given rule set. The calculator is returned by value for each case.
CostCalculator CalcWith(const PlainUnit& p, RuleSet rules = RuleSet::Hexmarch,
                        void (*more)(OobBuilder&) = nullptr) {
  OobBuilder b;
  b.Unit(1, "Unit", p.cls, p.size);
  b.U(1, kOobUnitCrew, p.crew);
  b.U(1, kOobUnitSpeed, p.speed);
  if (more) more(b);
  CostCalculator calc;
  Prepare(calc, b.image(), rules);
  return calc;
}

TEST(CostAssembly, ScalingMultiplierAndLimits) {
  struct Case {
    const char* what;
    PlainUnit unit;
    const char* multiplier;
    const char* scale;
    int total, cost;
    const char* multiplierAfter;
  } const cases[] = {
      {"crew 10 makes 400", {26, 10}, "1.0", "40", 400, 10, "1"},
      {"tiny totals cost 2", {26, 0, 9}, "1.0", "40", 20, 2, "1"},
      {"multiplier 0 is raised to 0.05", {26, 10}, "0", "40", 400, 2, "0.0500000007450581"},
      // 10 x 1.10000002384186 lies above 11, so it rounds up to 12.
      {"multiplier held as a float", {26, 10}, "1.1", "40", 400, 12, "1.10000002384186"},
      {"no number counts as 1", {26, 10}, "abc", "40", 400, 10, "1"},
      {"two signs are no number", {26, 10}, "+-1", "40", 400, 10, "1"},
      {"too large for a float counts as 1", {26, 10}, "1e39", "40", 400, 10, "1"},
      {"large multipliers cap", {26, 10}, "1e30", "40", 400, 999, "1.00000001504747E30"},
      {"huge totals cap", {26, 255}, "1.0", "1", 255, 255, "1"},
      {"scale 0 counts as 1", {26, 10}, "1.0", "0", 10, 10, "1"},
      {"scale that is no number counts as 1", {26, 10}, "1.0", "x", 10, 10, "1"},
      {"negative scale counts as 1", {26, 10}, "1.0", "-3", 10, 10, "1"},
      {"HQ costs 50", {55, 30, 40}, "1.0", "40", 2000, 50, "1"},
      {"crews cost nothing", {54, 30}, "1.0", "40", 0, 0, "1"},
      {"assault boats cost nothing", {42, 30}, "1.0", "40", 0, 0, "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CostCalculator calc = CalcWith(c.unit);
    calc.multiplierText = c.multiplier;
    calc.scales.SetCell(2, c.unit.cls, c.scale);
    EXPECT_EQ(CostUnit(calc, 1, c.unit.cls), c.cost);
    EXPECT_EQ(calc.costs.Cell(kCostTotal, 1), std::to_string(c.total));
    EXPECT_EQ(calc.costs.Cell(kCostScaled, 1), std::to_string(c.cost));
    EXPECT_EQ(calc.multiplierText, c.multiplierAfter);
  }

  // More than 999 scaled points: capped, and the debug text says so.
  CostCalculator calc = CalcWith({26, 255, 3}, RuleSet::Hexmarch, [](OobBuilder& b) {
    b.U(1, kOobUnitVision, 255);
    b.U(1, kOobUnitStabiliser, 255);
  });
  DebugCapture debug(calc);
  EXPECT_EQ(CostUnit(calc, 1, 26), 999);
  EXPECT_TRUE(debug.Has("Cost capped to MAX_COST of 999"));
}

// Under both rule sets a headquarters shows a cost of 2000 with no extras, yet scales to exactly
// 50.
TEST(CostAssembly, HeadquartersUnderBothRuleSets) {
  for (const RuleSet rules : {RuleSet::Hexmarch, RuleSet::Ww2}) {
    CostCalculator calc = CalcWith({55, 200, 60}, rules);
    EXPECT_EQ(CostUnit(calc, 1, 55), 50);
    EXPECT_EQ(calc.costs.Cell(kCostCost, 1), "2000");
    EXPECT_EQ(calc.costs.Cell(kCostExtras, 1), "0");
  }
}

// Class 63's extras are 30 x 40 = 1200 and appear in the total beside a cost that is itself at
// least 1200, so the observer is paid for twice.
TEST(CostAssembly, ForwardObserverExtraCountsTwice) {
  for (const RuleSet rules : {RuleSet::Hexmarch, RuleSet::Ww2}) {
    CostCalculator calc = CalcWith({63, 0, 3}, rules);
    CostUnit(calc, 1, 63);
    const int cost = std::stoi(calc.costs.Cell(kCostCost, 1));
    const int extras = std::stoi(calc.costs.Cell(kCostExtras, 1));
    EXPECT_EQ(extras, 30 * 40);
    EXPECT_EQ(std::stoi(calc.costs.Cell(kCostTotal, 1)), cost + extras);
    EXPECT_GE(cost, 30 * 40);
  }
}

// Every slot holds weapon 5. Its AP rounds go in the odd entry 2i+1 of the rounds column. A size-0
// unit's fourth weapon costs 90 (2.25 x 40) where the first three cost 10 each; a size-1 unit pays
// 10 for each of its four slots.
TEST(InfantryExtras, SlotsAndAntiTankWeapons) {
  struct Case {
    const char* what;
    int size;
    int apRounds;
    int slots;  // weapons in slots 0..slots-1
    int expected;
  } const cases[] = {
      {"INFATW2 with 7 rounds", 1, 7, 1, 10 + 146},
      {"INFATW2 with 13 rounds", 1, 13, 1, 10 + 226},
      {"INFATW2 with 6 rounds", 1, 6, 1, 10 + 80},
      // 0.25 x 40 for three slots, 2.25 x 40 for the fourth of a size-0 unit.
      {"size 0 with four weapons", 0, 0, 4, 10 + 10 + 10 + 90 + 4 * 80},
      {"size 1 with four weapons", 1, 0, 4, 4 * 10 + 4 * 80},
  };
  for (const Case& c : cases) {
    OobBuilder b;
    b.Weapon({5, "Bazooka", 2, 10, 3, 2, 3, 0, 5, 0, 0, 15});
    b.Unit(1, "Squad", 68, c.size);
    for (int i = 0; i < c.slots; ++i) {
      b.U(1, kOobUnitWeapons, 5, i);
      b.U(1, kOobUnitRounds, c.apRounds, 2 * i + 1);
    }
    CostCalculator calc;
    Prepare(calc, b.image(), RuleSet::Hexmarch);
    EXPECT_EQ(InfantryWeaponExtras(calc, 1), c.expected) << c.what;
  }
}

// Weapon numbers 250..255 lie past the weapon table: they count as an
// empty slot and never read other columns as a weapon.
TEST(CostRoutines, WeaponNumbersPastTheTableCountAsNone) {
  // The scaled cost of each run is kept so that weapon 0 and weapon 253 can be shown to cost the
  // same.
  std::string costs[2];
  int k = 0;
  for (const int w : {0, 253}) {
    OobBuilder b;
    b.Weapon({1, "Rifle", 1, 8, 1, 3, 1, 1, 8});
    b.Unit(1, "Squad", 68);
    b.U(1, kOobUnitWeapons, w, 0);
    b.U(1, kOobUnitRounds, 5, 0);
    b.U(1, kOobUnitRounds, 5, 1);
    CostCalculator calc;
    Prepare(calc, b.image(), RuleSet::Hexmarch);
    EXPECT_EQ(SlotWeapon(calc, 1, 0), 0);
    // The rounds are 5 and 5, and the integer division 40 / 3 = 13 gives 3 x 2 x 13 = 78.
    EXPECT_EQ(WeaponsCost(calc, 1, false), 3 * 2 * (40 / 3));
    EXPECT_EQ(InfantryWeaponExtras(calc, 1), 0);
    CostUnit(calc, 1, 68);
    costs[k++] = calc.costs.Cell(kCostScaled, 1);
  }
  EXPECT_EQ(costs[0], costs[1]);
}

// Four cluster-bomb slots full of rounds and guns take the strike
// aircraft's arming past 2^31: the total wraps as 32-bit arithmetic does
// (the sanitizer build stops on a signed overflow), and a small load keeps
// its plain value.
TEST(CostRoutines, AircraftWeaponsWrapAt32Bits) {
  struct Case {
    const char* what;
    int rounds, guns;
  } const cases[] = {{"full load wraps", 255, 255}, {"light load", 10, 0}, {"few rounds and guns", 3, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OobBuilder b;
    b.Weapon({7, "Cluster", 14, 255, 255, 255, 255, 0, 150});
    b.Unit(1, "Strike", 44, 0);
    for (int i = 0; i < 4; ++i) {
      b.U(1, kOobUnitWeapons, 7, i);
      b.U(1, kOobUnitRounds, c.rounds, 2 * i);
      b.U(1, kOobUnitRounds, c.guns, 2 * i + 1);
    }
    CostCalculator calc;
    Prepare(calc, b.image(), RuleSet::Hexmarch);
    // The expected cost is rebuilt from the grid's on-map HE value. Value x rounds is rounded up
    // with a floor of 1, then scaled by guns x 0.666 truncated when guns are present.
    const double value = std::stod(calc.weapons.Cell(kWpnOnMapHe, 7));
    long long slot = static_cast<long long>(std::ceil(std::max(1.0, value * c.rounds)));
    if (c.guns > 0) slot = TruncProduct(static_cast<long double>(c.guns) * slot, 0.666);
    // The product is formed in 64 bits. The casts keep its low 32 bits as a signed value, which is
    // what the routine must return.
    const long long wide = 33 * 4 * 12 * slot;
    const int expected = static_cast<int32_t>(static_cast<uint32_t>(wide));
    EXPECT_EQ(AircraftWeaponsCost(calc, 1), expected);
    EXPECT_EQ(calc.costs.Cell(kCostAmmo, 1), std::to_string(expected));
    // The whole unit is costed without an overflow on the way.
    const int cost = CostUnit(calc, 1, 44);
    EXPECT_GE(cost, 2);
    EXPECT_LE(cost, kMaxCost);
  }
}

// A full run over the sample image. Row 0 holds headings, unused rows such as 18 and 500 read
// "UNUSED" with base and old values of 0, and the id column reaches row 999.
TEST(CostRun, UnusedSlotsAndGridTexts) {
  CostCalculator calc;
  calc.image = SampleImage();
  ResetScales(calc);
  CalculateAllCosts(calc);
  const TextGrid& g = calc.costs;
  EXPECT_EQ(g.Cell(kCostScaled, 0), "*Scaled Value*");
  EXPECT_EQ(g.Cell(kCostName, 18), "UNUSED");
  EXPECT_EQ(g.Cell(kCostBase, 18), "0");
  EXPECT_EQ(g.Cell(kCostOld, 18), "0");
  EXPECT_EQ(g.Cell(kCostScaled, 18), "");
  EXPECT_EQ(g.Cell(kCostClass, 18), "");
  EXPECT_EQ(g.Cell(kCostNation, 18), "");
  EXPECT_EQ(g.Cell(kCostName, 500), "UNUSED");
  EXPECT_EQ(g.Cell(kCostId, 999), "999");
  EXPECT_EQ(g.Cell(kCostName, 2), "Medium Tank");
  EXPECT_EQ(g.Cell(kCostOld, 2), "12");
  EXPECT_EQ(g.Cell(kCostClass, 2), "Medium Tank");
  EXPECT_EQ(g.Cell(kCostNation, 2), "7");
  EXPECT_EQ(g.Cell(kCostScaled, 14), "0");  // a crew
  EXPECT_EQ(g.Cell(kCostScaled, 11), "50");  // HQ
}

TEST(CostTables, NamesAndRuleSetsByFileName) {
  // Class names depend on the rule set. A class past 255 gives an empty name, and the trailing
  // space in "COIN Scout " is kept as stored.
  EXPECT_STREQ(CostClassName(RuleSet::Hexmarch, 9), "Field Gun");
  EXPECT_STREQ(CostClassName(RuleSet::Ww2, 9), "Howitzer");
  EXPECT_STREQ(CostClassName(RuleSet::Ww2, 1), "Infantry");
  EXPECT_STREQ(CostClassName(RuleSet::Ww2, 255), "Heavy Glider");
  EXPECT_STREQ(CostClassName(RuleSet::Hexmarch, 228), "COIN Scout ");
  EXPECT_STREQ(CostClassName(RuleSet::Hexmarch, 256), "");
  EXPECT_EQ(ClassMoveKind(RuleSet::Hexmarch, 216), 8);
  EXPECT_EQ(ClassMoveKind(RuleSet::Ww2, 216), 0);
  EXPECT_EQ(ClassRoutine(RuleSet::Hexmarch, 30), CostRoutine::Aaa);
  EXPECT_EQ(ClassRoutine(RuleSet::Ww2, 30), CostRoutine::Others);

  int count = 0;
  // The list is read up to its first entry above 998, and 36 nations stand before that entry.
  for (const int32_t* n = gWw2BatchNations; *n <= 998; ++n) ++count;
  EXPECT_EQ(count, 36);

  struct Case {
    const char* path;
    RuleSet rules;
  } const cases[] = {
      {"/data/oobs/obat007.obf", RuleSet::Hexmarch},
      {"/data/tqob sets/obat001.obf", RuleSet::Hexmarch},  // the folder does not count
      {"/data/oobs/Tqob001.obf", RuleSet::Ww2},
      {"C:\\games\\TQOB012.OBF", RuleSet::Ww2},
  };
  // Only the file name decides the rule set: a name starting with "tqob" in any case means Ww2,
  // while a folder named "tqob sets" does not.
  for (const Case& c : cases) EXPECT_EQ(RuleSetOfFile(c.path), c.rules) << c.path;
  // Batch names capitalise the first letter and pad the nation number to three digits, for example
  // 7 gives "Obat007.obf".
  EXPECT_EQ(BatchFileName(RuleSet::Hexmarch, 7), "Obat007.obf");
  EXPECT_EQ(BatchFileName(RuleSet::Ww2, 43), "Tqob043.obf");
}

}  // namespace
