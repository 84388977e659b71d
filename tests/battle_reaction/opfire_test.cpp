// Reaction fire: the decision of an enemy that sees a unit, the per-unit
// filters that replace it for ground targets, and the standard-filter file.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "ai/computer_artillery.h"
#include "battle/fire.h"
#include "battle/opfire_filters.h"
#include "world/map_objects.h"
#include "world/scenario.h"
#include "app/shell.h"
#include "tests/support/battle_harness.h"
#include "tests/support/test_env.h"

namespace battletest {
namespace {

// The firer's hex. AddTarget puts each enemy on the same row, `range` columns further east, so a
// case's range is the column gap. A range of 7 puts the target at x 15.
constexpr int kFirerX = 8, kFirerY = 12;
constexpr int kInfantryClass = kClassRifles;
constexpr int kAtGunClass = 6;
constexpr int kMortarClass = 255;
constexpr int kRocketClass = 151;

// Counts calls to the bombard hook. SetUp points gComputerBombardHex here, so when the decision
// answers with a close assault it shows up as a count and ComputerBombardHex is not run. TearDown
// puts the real function back.
int gAssaultAnswers = 0;
void CountAssaultAnswer(int, int, int, int) { ++gAssaultAnswers; }

// A rifle squad with a rifle and an anti-tank launcher, facing east, and an
// enemy of the case's kind some hexes east of it.
class OpFire : public BattleTest {
 protected:
  // The base harness is set up first. Scenario visibility 40 matches the firer's vision and fire
  // range limit below, so sight and range do not stop a target up to 40 hexes off. The hook and
  // its counter are then reset for this test.
  void SetUp() override {
    BattleTest::SetUp();
    gScenario.visibility = 40;
    gComputerBombardHex = CountAssaultAnswer;
    gAssaultAnswers = 0;
    // The Dummy weapon is added before the two weapons the firer uses and is given to no unit.
    battle->AddWeapon("Dummy", 1);
    rifle = battle->AddWeapon("Rifle", 1);
    WeaponSlot& r = battle->Weapon(rifle);
    r.warhead = 1;
    r.range = 12;
    r.accuracy = 60;
    r.kill[AMMO_HE] = 3;
    launcher = battle->AddWeapon("Launcher", 2);
    WeaponSlot& l = battle->Weapon(launcher);
    l.warhead = 4;
    l.range = 3;
    l.accuracy = 40;
    l.penetration[AMMO_HEAT] = 30;
    l.penetration[AMMO_AP] = 30;
    l.kill[AMMO_HE] = 4;
    // The squad is on side 0. The rifle is in slot 0 and the launcher in slot 1, as the ammunition
    // row below shows.
    firer = battle->AddUnit(0, kInfantryClass, kFirerX, kFirerY);
    battle->GiveWeapon(firer, 0, rifle, 200, 0);
    battle->GiveWeapon(firer, 1, launcher, 0, 10);
    UnitRecord& f = battle->Unit(firer);
    // Slot 1's HEAT rounds are also written straight into the unit record.
    f.ammo[1][AMMO_HEAT] = 10;
    f.rateOfFire = 10;
    // These limits are far beyond every case's range, so only the filter or the row under test can
    // hold the firer back. The "beyond its engagement range" row shows this: it lowers the limit
    // to 3 against a target 4 hexes off.
    f.fireRangeLimit = 40;
    f.vision = 40;
  }
  void TearDown() override {
    // This restores the real hook, so other tests in the binary see ComputerBombardHex again.
    gComputerBombardHex = ComputerBombardHex;
    BattleTest::TearDown();
  }

  // The target is on side 1. A tank gets armour 5 against AP and HEAT on each of its nine
  // locations, and a truck gets 0. Any other class keeps the harness's armour. A filter band of 0
  // to 10 admits the tank; a minimum of 6 shuts it out.
  int16_t AddTarget(uint8_t unitClass, int range) {
    const int16_t t = battle->AddUnit(1, unitClass, kFirerX + range, kFirerY);
    UnitRecord& u = battle->Unit(t);
    if (unitClass == kClassTank || unitClass == kClassTruck) {
      for (int loc = 0; loc < 9; ++loc) {
        u.armour[loc][AMMO_AP] = unitClass == kClassTank ? 5 : 0;
        u.armour[loc][AMMO_HEAT] = unitClass == kClassTank ? 5 : 0;
      }
    }
    return t;
  }

  // Runs the decision from a fresh copy of the units for each seed; how many
  // seeds made the firer react.
  int Reactions(int16_t target, int seeds, const std::function<void()>& prepare = {}) {
    // The firer's and target's records, places, hidden flags and filter are taken once. Each seed
    // starts again from them, so nothing a decision changes carries into the next seed.
    UnitRecord savedF = gUnit[firer], savedT = gUnit[target];
    MapObject locF = gLoc[firer], locT = gLoc[target];
    const OpFireFilter filter = gOpFireFilter[firer];
    int fired = 0;
    for (int seed = 1; seed <= seeds; ++seed) {
      gUnit[firer] = savedF;
      gUnit[target] = savedT;
      // The hidden flags are copied back separately, after the units are placed again.
      PlaceObject(firer, locF.x, locF.y);
      PlaceObject(target, locT.x, locT.y);
      gLoc[firer].hidden = locF.hidden;
      gLoc[target].hidden = locT.hidden;
      gOpFireFilter[firer] = filter;
      // The per-action globals are cleared so every seed begins as a new action.
      gFiredThisAction = gFireBookkept = gTargetGone = 0;
      // `prepare` runs after the restore. Its changes apply to this seed only, because the next
      // pass copies the saved records back over them.
      if (prepare) prepare();
      // Seeds 1 to `seeds` make each run repeatable. The return values of DecideOpFire are summed.
      battle->Seed(static_cast<uint32_t>(seed));
      fired += DecideOpFire(firer, target);
    }
    return fired;
  }

  // These stay -1 until SetUp adds the weapons and the firer.
  int16_t rifle = -1, launcher = -1, firer = -1;
};

// `set` gets the target's index as well as the filter, so a case can aim the overwatch hex at the
// target's own hex. `engages` means at least one of 20 seeds reacts; otherwise none may.
struct FilterCase {
  const char* name;
  uint8_t targetClass;
  int range;
  std::function<void(OpFireFilter&, int16_t target)> set;
  bool engages;
};

// Each row adds a new target, clears the filter, switches it on and applies its settings. For
// example, infantry 7 hexes off with an infantry range of 6 draws no fire. The same infantry
// inside an overwatch circle flagged for infantry does draw fire.
TEST_F(OpFire, FilterDecisionsByRangeKindAndSetting) {
  const FilterCase cases[] = {
      {"infantry inside its range", kInfantryClass, 5,
       [](OpFireFilter& f, int16_t) { f.InfEngagementRange = 6; }, true},
      {"infantry beyond its range", kInfantryClass, 7,
       [](OpFireFilter& f, int16_t) { f.InfEngagementRange = 6; }, false},
      {"infantry in the overwatch circle", kInfantryClass, 7,
       [](OpFireFilter& f, int16_t t) {
         // The circle is centred on the target's own hex, so the target lies inside it without any
         // radius being set here.
         f.overwatchX = gLoc[t].x;
         f.overwatchY = gLoc[t].y;
         f.CircleEngageInfantry = 1;
       },
       true},
      {"an overwatch hex in column 0 is none", kInfantryClass, 7,
       [](OpFireFilter& f, int16_t t) {
         // The target is at x 15, so a radius of 30 around column 0 would reach it. No seed may
         // fire, which means an overwatch x of 0 counts as no overwatch hex.
         f.overwatchX = 0;
         f.overwatchY = gLoc[t].y;
         f.overwatchRadius = 30;
         f.CircleEngageInfantry = 1;
       },
       false},
      {"circle flag of another kind", kInfantryClass, 7,
       [](OpFireFilter& f, int16_t t) {
         f.overwatchX = gLoc[t].x;
         f.overwatchY = gLoc[t].y;
         // Every circle flag except the infantry one is set, so an infantry target inside the
         // circle is still left alone.
         f.CircleEngageAFV = f.CircleEngageSoftVehicles = f.CircleEngageATG = 1;
       },
       false},
      {"soft vehicle inside its range", kClassTruck, 5,
       [](OpFireFilter& f, int16_t) { f.SoftVehicleEngagementRange = 5; }, true},
      {"soft vehicle with only the infantry range", kClassTruck, 5,
       [](OpFireFilter& f, int16_t) { f.InfEngagementRange = 20; }, false},
      {"armour inside the band and range", kClassTank, 3,
       [](OpFireFilter& f, int16_t) {
         f.AFVArmourMax = 10;
         f.AFVEngagementRange = 3;
       },
       true},
      {"armour thinner than the band", kClassTank, 3,
       [](OpFireFilter& f, int16_t) {
         f.AFVArmourMin = 6;
         f.AFVArmourMax = 10;
         f.AFVEngagementRange = 3;
       },
       false},
      {"armour beyond the AFV range", kClassTank, 3,
       [](OpFireFilter& f, int16_t) {
         f.AFVArmourMax = 10;
         f.AFVEngagementRange = 2;
       },
       false},
      {"anti-tank gun inside its range", kAtGunClass, 4,
       [](OpFireFilter& f, int16_t) { f.ATGEngagementRange = 4; }, true},
      {"every range 0: infantry next door", kInfantryClass, 1, [](OpFireFilter&, int16_t) {},
       false},
      {"every range 0: infantry in the same hex", kInfantryClass, 0, [](OpFireFilter&, int16_t) {},
       true},
  };
  // SCOPED_TRACE names the failing row. The filter is reset before `set`, so no setting from an
  // earlier row survives.
  for (const FilterCase& c : cases) {
    SCOPED_TRACE(c.name);
    const int16_t target = AddTarget(c.targetClass, c.range);
    ResetOpFireFilter(firer);
    gOpFireFilter[firer].on = 1;
    c.set(gOpFireFilter[firer], target);
    const int fired = Reactions(target, 20);
    if (c.engages)
      EXPECT_GT(fired, 0);
    else
      EXPECT_EQ(fired, 0);
    // Even the tank 3 hexes off never brings an assault answer in these rows.
    EXPECT_EQ(gAssaultAnswers, 0);
    EXPECT_BATTLE_INVARIANTS(*battle);
    // The target is taken off the map and freed. The unit count is lowered back to its index, so
    // the count no longer includes this row's target.
    battle->TakeOffMap(target);
    gUnit[target].inUse = 0;
    gUnitCount = static_cast<int16_t>(target);
  }
}

// A filtered squad next to a tank assaults it only when the AFV range
// reaches it; an unfiltered one whose suppression is 5 or more never does.
TEST_F(OpFire, CloseAssaultInsteadOfFire) {
  // The tank sits in the hex next to the firer.
  const int16_t tank = AddTarget(kClassTank, 1);
  struct Row {
    const char* name;
    bool filterOn;
    uint8_t afvRange;
    uint8_t suppression;
    bool assaults;
  } rows[] = {
      {"filter, AFV range 1", true, 1, 0, true},
      {"filter, AFV range 0", true, 0, 0, false},
      {"no filter, steady", false, 0, 0, true},
      {"no filter, suppression 5", false, 0, 5, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // The band reaching 255 admits the tank's armour of 5, so in the filtered rows only the AFV
    // range decides: 1 reaches the adjacent tank and 0 does not.
    ResetOpFireFilter(firer);
    gOpFireFilter[firer].on = r.filterOn;
    gOpFireFilter[firer].AFVArmourMax = 255;
    gOpFireFilter[firer].AFVEngagementRange = r.afvRange;
    gAssaultAnswers = 0;
    // The firer is made ready with morale 99 on every seed. In the two unfiltered rows only
    // suppression differs: 0 lets the squad assault, 5 stops it.
    Reactions(tank, 30, [&] {
      gUnit[firer].suppression = r.suppression;
      gUnit[firer].status = STATUS_READY;
      gUnit[firer].morale = 99;
    });
    if (r.assaults)
      EXPECT_GT(gAssaultAnswers, 0);
    else
      EXPECT_EQ(gAssaultAnswers, 0);
  }
}

// Each row changes one thing about the firer; its effect lasts one seed, because Reactions
// restores the saved record. The baseline below shows the unchanged firer does react, so each zero
// comes from the row's change. The 15-shots row also clears the order so that only the shot count
// is tested. A fire range limit of 3 against a target 4 hexes off also stops it.
TEST_F(OpFire, FirersThatNeverReact) {
  const int16_t target = AddTarget(kInfantryClass, 4);
  struct Row {
    const char* name;
    std::function<void()> set;
  } rows[] = {
      {"a mortar", [&] { gUnit[firer].unitClass = kMortarClass; }},
      {"a rocket launcher", [&] { gUnit[firer].unitClass = kRocketClass; }},
      {"on a bombard mission", [&] { gUnit[firer].order = ORDER_BOMBARD; }},
      {"on a smoke mission", [&] { gUnit[firer].order = ORDER_SMOKE_MISSION; }},
      {"15 shots fired at another target",
       [&] {
         gUnit[firer].shotsFired = 15;
         gUnit[firer].order = ORDER_NONE;
       }},
      {"of the target's side", [&] { gUnit[firer].side = 1; }},
      {"carried", [&] { gUnit[firer].carriedBy = 0; }},
      {"a reinforcement yet to come", [&] { gUnit[firer].reinforceTurn = 3; }},
      {"beyond its engagement range", [&] { gUnit[firer].fireRangeLimit = 3; }},
  };
  // The same firer reacts when nothing holds it back.
  EXPECT_GT(Reactions(target, 40), 0);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(Reactions(target, 40, r.set), 0);
  }
  // Bad indices give 0: a target of 1000, a firer of -1, and a target equal to gUnitCount, one
  // past the last unit added.
  EXPECT_EQ(DecideOpFire(firer, 1000), 0);
  EXPECT_EQ(DecideOpFire(-1, target), 0);
  EXPECT_EQ(DecideOpFire(firer, static_cast<int16_t>(gUnitCount)), 0);
}

// The rout pass lets reaction fire follow fleeing units beyond 4 hexes.
TEST_F(OpFire, FleeingTargetsBeyondFourHexesOnlyDuringTheRoutPass) {
  // The target is 6 hexes off, beyond 4. `flee` is applied each seed, so the unit is retreating
  // with suppression 20 every time. Only the run made with gRoutPassActive set draws fire.
  const int16_t target = AddTarget(kInfantryClass, 6);
  auto flee = [&] {
    gUnit[target].suppression = 20;
    gUnit[target].status = STATUS_RETREATING;
  };
  EXPECT_EQ(Reactions(target, 40, flee), 0);
  gRoutPassActive = 1;
  EXPECT_GT(Reactions(target, 40, flee), 0);
}

// Against aircraft a filtered unit decides without its filter, except that
// it holds when its AAAHold is set.
TEST_F(OpFire, AircraftIgnoreTheFilterButNotTheHold) {
  // A third weapon goes into slot 2 with a range of 20 and HE kill 4, and the firer's class and
  // experience are changed.
  const int16_t flak = battle->AddWeapon("Flak", 4);
  WeaponSlot& w = battle->Weapon(flak);
  w.warhead = 2;
  w.range = 20;
  w.accuracy = 60;
  w.kill[AMMO_HE] = 4;
  battle->GiveWeapon(firer, 2, flak, 100, 0);
  gUnit[firer].unitClass = 8;  // flak
  gUnit[firer].experience = 90;
  // The target is a helicopter-class unit marked as an aircraft at altitude 20, 4 hexes east.
  const int16_t plane = AddTarget(kClassHelicopter, 4);
  gUnit[plane].aircraft = 1;
  gLoc[plane].altitude = 20;
  ResetOpFireFilter(firer);
  gOpFireFilter[firer].on = 1;  // every range 0: no ground target would be engaged
  // The filter is on with every range 0, so no ground target 4 hexes off would be engaged. The
  // aircraft still draws fire; only AAAHold then stops it.
  EXPECT_GT(Reactions(plane, 60), 0);
  gOpFireFilter[firer].AAAHold = 1;
  EXPECT_EQ(Reactions(plane, 60), 0);
}

// --- The standard-filter file ---

class OpFireFile : public ::testing::Test {
 protected:
  // The game folder is pointed at a fresh temp dir. Writing the readme there creates "game data",
  // so the filter file's folder exists before any test writes or reads it.
  void SetUp() override {
    std::snprintf(gGameFolder, sizeof gGameFolder, "%s", dir_.path().c_str());
    dir_.Write("game data/readme.txt", "the game's data folder always exists\n");
  }
  // Both helpers use game data/opfire.INI inside the temp dir, which is the file the read and
  // write calls are expected to use.
  void WriteFile(const std::string& text) { dir_.Write("game data/opfire.INI", text); }
  bool FileExists() const {
    return std::filesystem::exists(dir_.path() / "game data" / "opfire.INI");
  }
  testenv::TempDir dir_;
};

// Every range and band field differs from the others and moves with `base`. For base 10, the band
// is 10 to 110 and the AFV, infantry, soft-vehicle and ATG ranges are 11 to 14, so a field read
// into the wrong slot shows. The on flag and the overwatch hex get values the file read must not
// give back.
OpFireFilter Filled(uint8_t base) {
  OpFireFilter f{};
  f.on = 1;
  f.AFVArmourMin = base;
  f.AFVArmourMax = static_cast<uint8_t>(base + 100);
  f.AFVEngagementRange = static_cast<uint8_t>(base + 1);
  f.InfEngagementRange = static_cast<uint8_t>(base + 2);
  f.SoftVehicleEngagementRange = static_cast<uint8_t>(base + 3);
  f.ATGEngagementRange = static_cast<uint8_t>(base + 4);
  f.overwatchX = 7;
  f.overwatchY = 9;
  f.overwatchRadius = 3;
  f.CircleEngageAFV = 1;
  f.CircleEngageInfantry = 0;
  f.CircleEngageSoftVehicles = 5;  // any non-zero byte is written as 1
  f.CircleEngageATG = 1;
  f.AAAHold = 1;
  return f;
}

// `why` starts non-empty, so a successful write must be seen to clear it. Presets 1 to 3 are
// written with bases 10, 20 and 30 into one file. Each is then read over Filled(0) and must match
// its own base, not a neighbour's.
TEST_F(OpFireFile, ThreePresetsRoundTrip) {
  for (int n = 1; n <= 3; ++n) {
    const OpFireFilter f = Filled(static_cast<uint8_t>(10 * n));
    std::string why = "stale";
    EXPECT_TRUE(WriteOpFireFilter(n, &f, &why)) << n;
    EXPECT_EQ(why, "") << n;
  }
  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    OpFireFilter r = Filled(0);
    ReadOpFireFilter(n, &r);
    const OpFireFilter w = Filled(static_cast<uint8_t>(10 * n));
    EXPECT_EQ(r.AFVArmourMin, w.AFVArmourMin);
    EXPECT_EQ(r.AFVArmourMax, w.AFVArmourMax);
    EXPECT_EQ(r.AFVEngagementRange, w.AFVEngagementRange);
    EXPECT_EQ(r.InfEngagementRange, w.InfEngagementRange);
    EXPECT_EQ(r.SoftVehicleEngagementRange, w.SoftVehicleEngagementRange);
    EXPECT_EQ(r.ATGEngagementRange, w.ATGEngagementRange);
    EXPECT_EQ(r.CircleEngageAFV, 1);
    EXPECT_EQ(r.CircleEngageInfantry, 0);
    EXPECT_EQ(r.CircleEngageSoftVehicles, 1);
    EXPECT_EQ(r.CircleEngageATG, 1);
    EXPECT_EQ(r.AAAHold, 1);
    // The overwatch hex and the on flag are not kept in the file.
    EXPECT_EQ(r.on, 0);
    // Reading sets these to -1, -1 and 0 rather than keeping Filled's 7, 9 and 3.
    EXPECT_EQ(ByValue(r.overwatchX), -1);
    EXPECT_EQ(ByValue(r.overwatchY), -1);
    EXPECT_EQ(ByValue(r.overwatchRadius), 0);
  }
}

// For preset numbers 0, 4 and -1, the write fails without creating the file. The read leaves the
// filter as it was: on stays 1 and the AFV range stays 21, from base 20.
TEST_F(OpFireFile, NumbersOutsideOneToThreeDoNothing) {
  for (int n : {0, 4, -1}) {
    OpFireFilter f = Filled(20);
    EXPECT_FALSE(WriteOpFireFilter(n, &f)) << n;
    EXPECT_FALSE(FileExists()) << n;
    ReadOpFireFilter(n, &f);
    EXPECT_EQ(f.on, 1) << n;
    EXPECT_EQ(f.AFVEngagementRange, 21) << n;
  }
}

// A filter file that cannot be written (here a folder stands in its place)
// is reported with the file's name, not dropped in silence.
TEST_F(OpFireFile, AFileThatCannotBeWrittenIsReported) {
  // A folder takes the file's path, so opening it for writing fails. The message must name both
  // the preset number and the file. The lower-level WriteIniInt on the same path must fail as
  // well.
  std::filesystem::create_directories(dir_.path() / "game data" / "opfire.INI");
  const OpFireFilter f = Filled(20);
  std::string why;
  EXPECT_FALSE(WriteOpFireFilter(2, &f, &why));
  EXPECT_NE(why.find("Standard filter 2 could not be saved"), std::string::npos) << why;
  EXPECT_NE(why.find("opfire.INI"), std::string::npos) << why;
  EXPECT_FALSE(WriteIniInt("opfire2", "AFVEngagementRange", OpFireFilterPath().c_str(), 5));
}

// Only section opfire1 exists, so reading preset 2 finds nothing. Every field Filled(20) set is
// replaced by a default; none of the old values survives.
TEST_F(OpFireFile, MissingSectionGivesTheDefaults) {
  WriteFile("[opfire1]\r\nAFVEngagementRange=5\r\n");
  OpFireFilter f = Filled(20);
  ReadOpFireFilter(2, &f);
  EXPECT_EQ(f.AFVArmourMin, 0);
  EXPECT_EQ(f.AFVArmourMax, 255);
  EXPECT_EQ(f.AFVEngagementRange, 66);
  EXPECT_EQ(f.InfEngagementRange, 9);
  EXPECT_EQ(f.SoftVehicleEngagementRange, 11);
  EXPECT_EQ(f.ATGEngagementRange, 0);
  EXPECT_EQ(f.CircleEngageAFV + f.CircleEngageInfantry + f.CircleEngageSoftVehicles +
                f.CircleEngageATG + f.AAAHold,
            0);
  EXPECT_EQ(f.on, 0);
  EXPECT_EQ(ByValue(f.overwatchX), -1);
}

// A hand-edited file: every bad value falls back to its default, and the
// good lines around it still count.
TEST_F(OpFireFile, DamagedValuesAreSkippedAndTheRestKept) {
  // The section line is followed by a line with no key, which is passed over. "abc", "12x", 300
  // (above a byte), -5 and an empty value each give their field's default. A circle flag of 2
  // gives 0. Padding spaces around 1 are still read as 1, and the good lines between the bad ones
  // keep their values.
  WriteFile(
      "[opfire3]\r\n"
      "this line is not a key\r\n"
      "AFVArmourMin=7\r\n"
      "AFVArmourMax=abc\r\n"
      "AFVEngagementRange=20\r\n"
      "InfEngagementRange=300\r\n"
      "SoftVehicleEngagementRange=12x\r\n"
      "ATGEngagementRange=-5\r\n"
      "CircleEngageAFV=2\r\n"
      "CircleEngageInfantry=1\r\n"
      "CircleEngageATG=\r\n"
      "AAAHold= 1 \r\n");
  OpFireFilter f = Filled(40);
  ReadOpFireFilter(3, &f);
  EXPECT_EQ(f.AFVArmourMin, 7);
  EXPECT_EQ(f.AFVArmourMax, 255);
  EXPECT_EQ(f.AFVEngagementRange, 20);
  EXPECT_EQ(f.InfEngagementRange, 9);
  EXPECT_EQ(f.SoftVehicleEngagementRange, 11);
  EXPECT_EQ(f.ATGEngagementRange, 0);
  EXPECT_EQ(f.CircleEngageAFV, 0);
  EXPECT_EQ(f.CircleEngageInfantry, 1);
  EXPECT_EQ(f.CircleEngageATG, 0);
  EXPECT_EQ(f.AAAHold, 1);
}

// This reads the sample data's own file. The same filter is read three times, and each read
// replaces the fields checked after it.
TEST(OpFireSampleData, GeneratedPresetsRead) {
  std::snprintf(gGameFolder, sizeof gGameFolder, "%s", testenv::SampleDataDir().c_str());
  OpFireFilter f{};
  ReadOpFireFilter(1, &f);
  EXPECT_EQ(f.AFVArmourMin, 4);
  EXPECT_EQ(f.AFVEngagementRange, 12);
  EXPECT_EQ(f.AAAHold, 1);
  ReadOpFireFilter(2, &f);
  EXPECT_EQ(f.AFVEngagementRange, 66);
  EXPECT_EQ(f.InfEngagementRange, 9);
  ReadOpFireFilter(3, &f);
  EXPECT_EQ(f.AFVArmourMax, 6);
  EXPECT_EQ(f.CircleEngageInfantry, 1);
}

}  // namespace
}  // namespace battletest
