// The problem verdicts of the report: weapons without ammunition or
// ammunition without a weapon, rounds a weapon cannot fire, and units whose
// order-of-battle type is missing.
#include <QLabel>
#include <QPushButton>
#include <cstring>

#include "tests/scenwright/scen_fixture.h"
#include "world/units.h"

namespace scentest {
namespace {

TEST_F(ScenwrightTest, SeededDefectsAreFlaggedInTheReport) {
  MakeScenario(3, "Defects", [] {
    // The rifle squad's hand grenades (weapon 3) cannot fire AP rounds.
    gUnit[kRifles].ammo[2][AMMO_AP] = 5;
    // The tank's machine gun has no rounds at all.
    std::memset(gUnit[kTank].ammo[1], 0, 4);
    // The fighter-bomber carries both faults: sabot rounds for its bombs,
    // and rocket pods without rockets.
    gUnit[kFighter].ammo[0][AMMO_SABOT] = 2;
    std::memset(gUnit[kFighter].ammo[2], 0, 4);
  });
  TFormScenutilMain& w = Window();
  w.FillScenarioList();
  LoadSlot(3);
  EXPECT_EQ(w.Cell(kRifles + 1, kColProblem), "Yes - Ammo ");
  EXPECT_EQ(w.BadAmmo[kRifles][2][AMMO_AP], 1);
  EXPECT_EQ(w.Cell(kTank + 1, kColProblem), "Yes - Wpn ");
  EXPECT_EQ(w.BadWeapon[kTank][1], int{gUnit[kTank].weaponSlot[1]});  // packed: by value
  EXPECT_EQ(w.BadWeapon[kTank][0], -1);
  EXPECT_EQ(w.Cell(kFighter + 1, kColProblem), "Yes - Wpn + Ammo");
  EXPECT_EQ(w.BadAmmo[kFighter][0][AMMO_SABOT], 1);
  EXPECT_EQ(w.BadWeapon[kFighter][2], int{gUnit[kFighter].weaponSlot[2]});
  EXPECT_EQ(w.Cell(kEnemyTank + 1, kColProblem), "No");
  EXPECT_TRUE(w.ProblemFound);
  EXPECT_TRUE(w.LabelProblem->isVisibleTo(&w));
  EXPECT_TRUE(w.SpeedButtonproblemList->isVisibleTo(&w));
  EXPECT_EQ(w.LabelProblem->text(), "Problem Unit(s) Found");

  // Loading a clean slot afterwards clears the verdicts. Making it changed
  // the tables the window holds: the load asks before it drops them.
  MakeScenario(4, "Clean");
  w.FillScenarioList();
  desktop_.AnswerMessage(toolkit::kButtonOk);
  LoadSlot(4);
  EXPECT_FALSE(w.ProblemFound);
  EXPECT_FALSE(w.LabelProblem->isVisibleTo(&w));
  EXPECT_EQ(w.Cell(kRifles + 1, kColProblem), "No");
}

TEST_F(ScenwrightTest, AMissingOrderOfBattleTypeIsFlagged) {
  MakeScenario(3, "Missing type", [] { gUnit[kTank].oobEntry = 900; });  // an empty entry
  TFormScenutilMain& w = Window();
  w.FillScenarioList();
  LoadSlot(3);
  EXPECT_EQ(w.Cell(kTank + 1, kColProblem).left(3), "Yes");
  EXPECT_TRUE(w.ProblemFound);

  // Indexes from the grid or the tables are checked against the file's
  // 1000 unit entries before anything is read; an unreadable nation has
  // no type to confirm.
  EXPECT_FALSE(w.IsOobTypeMissing(12, 14));
  EXPECT_TRUE(w.IsOobTypeMissing(12, 900));
  EXPECT_TRUE(w.IsOobTypeMissing(12, 1000));
  EXPECT_TRUE(w.IsOobTypeMissing(12, 65535));
  EXPECT_TRUE(w.IsOobTypeMissing(12, -1));
  EXPECT_TRUE(w.IsOobTypeMissing(0, 14)) << "no file for nation 0";
  EXPECT_FALSE(w.IsOobTypeMissing(44, 15));
  w.ProblemFound = false;
  gUnit[kRifles].oobEntry = 40000;
  w.ResetReportGrid();
  w.FillReport();
  EXPECT_EQ(w.Cell(kRifles + 1, kColProblem).left(3), "Yes");
  EXPECT_TRUE(w.ProblemFound);
}

// The weapon and ammunition rules, over a hand-made weapon table.
TEST_F(ScenwrightTest, WeaponAndAmmunitionRules) {
  TFormScenutilMain& w = Window();
  enum : int { kGun = 1, kRifle = 2, kHeatOnly = 3, kNoName = 4 };
  auto weapon = [](int n, const char* name, int he, int ap, int sabot, int heat) {
    WeaponSlot& s = gWeaponSlots[n];
    std::memset(&s, 0, sizeof s);
    std::snprintf(s.name, sizeof s.name, "%s", name);
    s.penetration[AMMO_AP] = static_cast<uint8_t>(ap);
    s.penetration[AMMO_SABOT] = static_cast<uint8_t>(sabot);
    s.penetration[AMMO_HEAT] = static_cast<uint8_t>(heat);
    s.kill[AMMO_HE] = static_cast<uint8_t>(he);
    s.inUse = 1;
  };
  struct Case {
    const char* what;
    int unitClass, position, weaponNumber;
    int he, ap, sabot, heat;
    int badWeapon;                // expected BadWeapon at the position
    uint8_t he_, ap_, sb_, ht_;  // expected BadAmmo flags at the position
  } const cases[] = {
      {"a gun with every round it fires", 12, 0, kGun, 5, 5, 5, 5, -1, 0, 0, 0, 0},
      {"AP on a rifle", 1, 0, kRifle, 5, 5, 0, 0, -1, 0, 1, 0, 0},
      {"AP on a rifle of a fighter class", 214, 0, kRifle, 0, 5, 0, 0, -1, 0, 0, 0, 0},
      {"AP on a HEAT-round weapon without HEAT", 12, 1, kHeatOnly, 0, 5, 0, 0, -1, 0, 1, 0, 0},
      {"sabot on a rifle at position 0", 1, 0, kRifle, 1, 0, 5, 0, -1, 0, 0, 1, 0},
      {"sabot on a rifle at position 2", 1, 2, kRifle, 1, 0, 5, 0, -1, 0, 0, 0, 0},
      {"HEAT on a rifle at position 0", 1, 0, kRifle, 1, 0, 0, 5, -1, 0, 0, 0, 1},
      {"HEAT on a rifle at position 2", 1, 2, kRifle, 1, 0, 0, 5, -1, 0, 0, 0, 0},
      {"HE on a weapon that kills nothing", 12, 1, kHeatOnly, 5, 0, 0, 0, -1, 1, 0, 0, 0},
      {"a named weapon with no rounds", 12, 3, kGun, 0, 0, 0, 0, kGun, 0, 0, 0, 0},
      {"rounds for a nameless weapon", 12, 1, kNoName, 3, 0, 0, 0, kNoName, 1, 0, 0, 0},
      {"a nameless weapon without rounds", 12, 1, kNoName, 0, 0, 0, 0, -1, 0, 0, 0, 0},
      {"weapon number 0 is never examined", 12, 0, 0, 0, 9, 9, 9, -1, 0, 0, 0, 0},
      {"a weapon number past the table", 12, 0, 600, 5, 0, 0, 0, 600, 0, 0, 0, 0},
      {"a weapon number far past the table", 12, 2, 32000, 0, 0, 0, 0, 32000, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::memset(gUnit, 0, sizeof gUnit);
    std::memset(gWeaponSlots, 0, sizeof gWeaponSlots);
    weapon(kGun, "Gun", 10, 20, 30, 40);
    weapon(kRifle, "Rifle", 3, 0, 0, 0);
    weapon(kHeatOnly, "Launcher", 0, 222, 0, 0);
    UnitRecord& u = gUnit[7];
    u.inUse = 1;
    u.unitClass = static_cast<uint8_t>(c.unitClass);
    for (int j = 0; j < 4; ++j) u.weaponSlot[j] = -1;
    u.weaponSlot[c.position] = static_cast<int16_t>(c.weaponNumber);
    u.ammo[c.position][AMMO_HE] = static_cast<uint8_t>(c.he);
    u.ammo[c.position][AMMO_AP] = static_cast<uint8_t>(c.ap);
    u.ammo[c.position][AMMO_SABOT] = static_cast<uint8_t>(c.sabot);
    u.ammo[c.position][AMMO_HEAT] = static_cast<uint8_t>(c.heat);
    w.CheckWeaponsAndAmmo();
    EXPECT_EQ(w.BadWeapon[7][c.position], c.badWeapon);
    EXPECT_EQ(w.BadAmmo[7][c.position][AMMO_HE], c.he_);
    EXPECT_EQ(w.BadAmmo[7][c.position][AMMO_AP], c.ap_);
    EXPECT_EQ(w.BadAmmo[7][c.position][AMMO_SABOT], c.sb_);
    EXPECT_EQ(w.BadAmmo[7][c.position][AMMO_HEAT], c.ht_);
  }
  std::memset(gUnit, 0, sizeof gUnit);
  std::memset(gWeaponSlots, 0, sizeof gWeaponSlots);
}

TEST_F(ScenwrightTest, TheFighterAircraftClasses) {
  for (int c = 0; c < 256; ++c) {
    const bool fighter = c == 44 || c == 214 || c == 215 || c == 223;
    EXPECT_EQ(TFormScenutilMain::IsFighterAircraftClass(c), fighter) << c;
  }
}

}  // namespace
}  // namespace scentest
