/*
 * Exercises penetration resolution against a tank. SetUp builds one gun and two tanks facing each
 * other, then snapshots the target in pristine. Each test changes a fresh copy and calls Save. It
 * then fires many seeded shots. Before every shot, Shoot or the test loop restores the saved
 * record and map objects, so no shot carries damage into the next. Shoot reads the "Pen Arm @" hit
 * line to recover the struck armour value and angle. The table tests check a predicate on every
 * shot and also require rare outcomes to appear at least once over all the seeds.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "battle/penetration.h"
#include "world/map_objects.h"
#include "world/preferences.h"
#include "world/random.h"
#include "world/units.h"
#include "tests/support/battle_harness.h"

namespace {

using battletest::BattleTest;
using battletest::StatusCheck;
using battletest::kClassTank;

constexpr int kTargetX = 10, kTargetY = 10;
// Both units are on row 10, so Shoot's default range of 4 matches the real distance between them.
constexpr int kFirerX = 6, kFirerY = 10;  // four hexes west of the target
// Used as a per-location era value in ReactiveArmourCells, beside the ordinary value 4.
constexpr int kAdvancedFour = 14;         // four advanced cells
// Row lambdas have no captures, so they index gLoc with this constant instead of the fixture's
// target member; SetUp asserts that the two agree.
constexpr int16_t kTargetUnit = 1;        // the fixture's second unit

// A tank gun firing at a tank that faces it. Each shot starts from the same
// target record, so a table row is a fixture and many seeded shots.
class TankDuel : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    // The range2 value must be non-zero for sabot rounds to roll anything; RollPenetrationRules
    // sets it to 0 to show a sabot round then yields 0.
    gun = battle->AddWeapon("Long Gun", 6);
    WeaponSlot& w = battle->Weapon(gun);
    w.warhead = 6;
    w.penetration[AMMO_HE] = 4;
    w.penetration[AMMO_AP] = 50;
    w.penetration[AMMO_SABOT] = 60;
    w.penetration[AMMO_HEAT] = 40;
    w.range = 40;
    w.range2 = 40;
    firer = battle->AddUnit(0, kClassTank, kFirerX, kFirerY);
    target = battle->AddUnit(1, kClassTank, kTargetX, kTargetY);
    // If the harness ever numbered units differently, every lambda that uses kTargetUnit would
    // inspect the wrong unit, so the fixture stops here.
    ASSERT_EQ(target, kTargetUnit);
    UnitRecord& t = battle->Unit(target);
    t.hullBearing = 180;  // facing the firer
    t.turretBearing = 180;
    t.speed = 0;  // no running-gear hits unless a row asks for them
    // The rows that need other values overwrite this, starting from Fresh().
    t.survivability = 10;
    // HE armour tells the struck location apart in the hit line.
    for (int loc = 0; loc < 9; ++loc) {
      // Location 0 reads 100 and location 8 reads 108, so in the hit line an armour of 104 or more
      // means locations 4 to 8, and 100 to 103 means locations 0 to 3.
      t.armour[loc][AMMO_HE] = static_cast<uint8_t>(100 + loc);
      // AP, sabot and HEAT all share the flat value 20, which the slope test uses as its base.
      t.armour[loc][AMMO_AP] = 20;
      t.armour[loc][AMMO_SABOT] = 20;
      t.armour[loc][AMMO_HEAT] = 20;
    }
    // Every one of the four slots carries the gun, so KnockedOutSlotsEmpty has loaded slots to
    // inspect after a penetration.
    for (int s = 0; s < 4; ++s) battle->GiveWeapon(target, s, gun, 10, 10);
    // The snapshot is taken after all setup, so Fresh brings each table row back to this state
    // rather than to whatever the previous row left.
    pristine = gUnit[target];
  }

  // The target as the fixture made it, before any shot.
  UnitRecord& Fresh() {
    // Returns the live record so that a row's setUp edits what Save then copies.
    gUnit[target] = pristine;
    return gUnit[target];
  }

  // Shoot restores from this copy, not from pristine, so a row's edits stay in force for all of
  // its seeds.
  void Save() {
    savedUnit = gUnit[target];
    savedLoc = gLoc[target];
  }

  // One shot from the saved record; returns the armour value of the hit line
  // (-1 when none was printed).
  int Shoot(int16_t kind, int16_t range = 4, int16_t hitRoll = 50) {
    // Restoring before every shot keeps damage from one seed out of the next; a result depends
    // only on the seed.
    gUnit[target] = savedUnit;
    PlaceObject(target, kTargetX, kTargetY);
    // Only the hidden flag is taken from the saved location; HitLineNamesLocationAndRound relies
    // on it to fire at a hidden target.
    gLoc[target].hidden = savedLoc.hidden;
    // A wreck is stored at LOC_WRECKS plus the unit index; removing the previous shot's wreck lets
    // wreck checks see only this shot's result.
    RemoveObject(static_cast<int16_t>(LOC_WRECKS + target));
    battle->ClearMessages();
    gShotRange = range;
    ResolvePenetration(target, gun, range, kind, firer, hitRoll);
    int armour = -1;
    // Every message is scanned, so when several hit lines are printed, the last one supplies the
    // armour and angle.
    for (const std::string& line : battle->Messages()) {
      int pen = 0, arm = 0, angle = 0;
      if (std::sscanf(line.c_str(), "Pen %d Arm %d @ %d", &pen, &arm, &angle) == 3) {
        armour = arm;
        lastAngle = angle;
      }
    }
    return armour;
  }

  // Adds the cells of all 9 locations; the difference before and after a shot counts the cells
  // fired.
  int EraTotal() const {
    int sum = 0;
    for (int loc = 0; loc < 9; ++loc) sum += gUnit[target].era[loc];
    return sum;
  }

  int16_t gun = -1, firer = -1, target = -1;
  int lastAngle = -1;
  UnitRecord pristine{};
  UnitRecord savedUnit{};
  MapObject savedLoc{};
};

// Returns false when any disabled slot still holds HE or AP rounds. A knocked-out weapon must have
// had those rounds emptied.
bool KnockedOutSlotsEmpty(int16_t unit) {
  for (int s = 0; s < 4; ++s)
    if (gUnit[unit].weaponDisabled[s] && (gUnit[unit].ammo[s][AMMO_HE] || gUnit[unit].ammo[s][AMMO_AP]))
      return false;
  return true;
}

// Every row edits the fresh target, saves it and fires 300 seeded shots. Each shot must pass the
// row's check, the empty-slot rule and the invariant report.
TEST_F(TankDuel, FixturesOverSeededShots) {
  struct Row {
    const char* name;
    std::function<void(UnitRecord&)> setUp;
    int16_t kind;
    int16_t range;
    // Checked after every shot; the counter collects what a row wants to
    // see at least once.
    std::function<bool(int armour, const UnitRecord& before, const UnitRecord& after, int& seen)> check;
    // When true, the row's counter must be positive after all seeds, so the outcome it describes
    // really occurs.
    bool mustSee;
  };
  const Row rows[] = {
      {"a dug-in tank at 4 hexes is hull-down: turret or top only",
       [](UnitRecord& t) { t.dugIn = 1; }, AMMO_HE, 4,
       [](int arm, const UnitRecord&, const UnitRecord&, int& seen) {
         // No hit line (-1) is accepted, but any printed hit must be at location 4 or above.
         if (arm >= 104) ++seen;
         return arm == -1 || arm >= 104;
       },
       true},
      {"a tank in the open is struck on the hull as well",
       [](UnitRecord& t) { t.hexesMoved = 2; }, AMMO_HE, 4,
       [](int arm, const UnitRecord&, const UnitRecord&, int& seen) {
         // Always passes per shot; the row only needs at least one hull hit (100 to 103) somewhere
         // in the 300 seeds.
         if (arm >= 100 && arm <= 103) ++seen;
         return true;
       },
       true},
      {"armour beyond any round: no effect, nobody lost",
       [](UnitRecord& t) {
         for (int loc = 0; loc < 9; ++loc) t.armour[loc][AMMO_AP] = 255;
       },
       AMMO_AP, 4,
       [](int, const UnitRecord& b, const UnitRecord& a, int& seen) {
         ++seen;
         // Every shot counts, and no shot may cost men, damage or the vehicle.
         return a.men == b.men && a.status != STATUS_DESTROYED && a.damage == b.damage;
       },
       true},
      {"no armour and no survivability: every hit destroys",
       [](UnitRecord& t) {
         t.survivability = 0;
         // Toughness is also zeroed here; the loop puts it back to 100 before the next row.
         gPref[PREF_TANK_TOUGH1] = 0;
       },
       AMMO_AP, 4,
       [](int, const UnitRecord&, const UnitRecord& a, int& seen) {
         const MapObject& wreck = gLoc[LOC_WRECKS + kTargetUnit];
         ++seen;
         return a.status == STATUS_DESTROYED && a.men == 0 && wreck.icon >= 1467 && wreck.icon <= 1469 &&
                wreck.x == kTargetX && gBlock[kTargetX][kTargetY].smoke == 102;
       },
       true},
      {"toughness 0 makes every round penetrate",
       [](UnitRecord&) { gPref[PREF_TANK_TOUGH1] = 0; }, AMMO_AP, 4,
       [](int arm, const UnitRecord& b, const UnitRecord& a, int& seen) {
         ++seen;
         // An armour of 0 or no hit line (-1) both pass; the target must end destroyed or more
         // damaged.
         return arm <= 0 && (a.status == STATUS_DESTROYED || a.damage > b.damage);
       },
       true},
      {"a surviving penetration costs weapons or crew, and a knocked-out weapon has no rounds",
       [](UnitRecord& t) {
         t.survivability = 10;
         for (int loc = 0; loc < 9; ++loc) t.armour[loc][AMMO_AP] = 1;
       },
       AMMO_AP, 4,
       [](int, const UnitRecord& b, const UnitRecord& a, int& seen) {
         // A destroyed target only has to have no men left; the other rules apply to survivors.
         if (a.status == STATUS_DESTROYED) return a.men == 0;
         if (a.weaponDisabled[0] || a.weaponDisabled[2]) ++seen;
         // Men who are lost move to menLost, so the sum of men and menLost must stay unchanged.
         return a.damage > b.damage && a.men + a.menLost == b.men + b.menLost;
       },
       true},
      {"running gear: an immobilised tank stops, is pinned and shows the disabled mark",
       [](UnitRecord& t) {
         t.speed = 10;
         t.hexesMoved = 2;
       },
       AMMO_HE, 4,
       [](int, const UnitRecord&, const UnitRecord& a, int& seen) {
         // Shots that leave the tank moving pass untouched; only a stopped tank is counted and
         // checked.
         if (a.speed != 0) return true;
         ++seen;
         return a.swim == 0 && a.status == STATUS_PINNED && gLoc[LOC_WRECKS + kTargetUnit].icon == 1483;
       },
       true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Two rows lower this preference, so it is reset to 100 before every row.
    gPref[PREF_TANK_TOUGH1] = 100;
    row.setUp(Fresh());
    Save();
    int seen = 0;
    for (uint32_t seed = 1; seed <= 300; ++seed) {
      battle->Seed(seed);
      const int arm = Shoot(row.kind, row.range);
      // savedUnit serves as the before-record because Shoot restored the target from it.
      ASSERT_TRUE(row.check(arm, savedUnit, gUnit[target], seen)) << "seed " << seed;
      ASSERT_TRUE(KnockedOutSlotsEmpty(target)) << "seed " << seed;
      ASSERT_EQ(battle->InvariantReport(StatusCheck::kMayBeSetDirectly), "") << "seed " << seed;
    }
    if (row.mustSee) {
      EXPECT_GT(seen, 0);
    }
  }
}

// Varies the target class and the weapon class, and optionally drops the firer. ResolvePenetration
// is called directly with a hit roll of -1.
TEST_F(TankDuel, OtherTargetsAndBlasts) {
  struct Row {
    const char* name;
    std::function<void(UnitRecord&, WeaponSlot&)> setUp;
    int16_t kind, range, firerOf;  // firerOf -1: no firer (an exploding carrier)
    std::function<bool(const UnitRecord& before, const UnitRecord& after, int& seen)> check;
  };
  const Row rows[] = {
      {"a fixed-wing aircraft is never touched by a blast",
       [](UnitRecord& t, WeaponSlot&) {
         t.unitClass = 50;
         t.moveClass = 7;
         t.aircraft = 1;
       },
       AMMO_HE, 99, 0,
       [](const UnitRecord& b, const UnitRecord& a, int& seen) {
         ++seen;
         // The record must be byte-identical to the saved one: the shot had no effect at all.
         return std::memcmp(&b, &a, sizeof b) == 0;
       }},
      {"minelets have no effect here", [](UnitRecord&, WeaponSlot& w) { w.weaponClass = 15; }, AMMO_HE, 4, 0,
       [](const UnitRecord& b, const UnitRecord& a, int& seen) {
         ++seen;
         return std::memcmp(&b, &a, sizeof b) == 0;
       }},
      {"a blast with no firer keeps every rule",
       [](UnitRecord&, WeaponSlot&) { gPref[PREF_TANK_TOUGH1] = 0; }, AMMO_HE, 99, -1,
       [](const UnitRecord& b, const UnitRecord& a, int& seen) {
         // Counts any loss or destruction, while every shot must keep men plus menLost constant.
         if (a.men < b.men || a.status == STATUS_DESTROYED) ++seen;
         return a.men + a.menLost == b.men + b.menLost;
       }},
      {"an amphibious tank afloat sinks or is left alone",
       [](UnitRecord& t, WeaponSlot&) {
         t.unitClass = 134;
         t.specialMode = 4;
       },
       AMMO_AP, 4, 0,
       [](const UnitRecord& b, const UnitRecord& a, int& seen) {
         if (a.status != STATUS_DESTROYED) return std::memcmp(&b, &a, sizeof b) == 0;
         ++seen;
         // A sunk amphibian's own map position is cleared, just as WreckSinksOnWaterWithoutBridge
         // shows for a wreck on water.
         return a.men == 0 && gLoc[kTargetUnit].x == -1;
       }},
      {"a radar loses its fire control to an anti-radiation missile",
       [](UnitRecord& t, WeaponSlot& w) {
         w.weaponClass = 16;
         t.fireControl = 150;
       },
       AMMO_HE, 4, 0,
       [](const UnitRecord& b, const UnitRecord& a, int& seen) {
         ++seen;
         return a.fireControl == 0 && a.damage > b.damage;
       }},
      {"a soft vehicle loses men, and its wreck burns when none are left",
       [](UnitRecord& t, WeaponSlot&) {
         t.unitClass = battletest::kClassTruck;
         for (int loc = 0; loc < 9; ++loc)
           for (int k = 0; k < 4; ++k) t.armour[loc][k] = 0;
       },
       AMMO_HE, 4, 0,
       [](const UnitRecord& b, const UnitRecord& a, int& seen) {
         if (a.men == 0) {
           ++seen;
           return a.status == STATUS_DESTROYED && gLoc[LOC_WRECKS + kTargetUnit].icon >= 1467;
         }
         // A survivor may lose men but must not be marked destroyed while any remain.
         return a.men <= b.men && a.status != STATUS_DESTROYED;
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    gPref[PREF_TANK_TOUGH1] = 100;
    // setUp may change the weapon class, so the weapon is copied here and put back at the end of
    // the row for the next one.
    const WeaponSlot weaponBefore = battle->Weapon(gun);
    row.setUp(Fresh(), battle->Weapon(gun));
    Save();
    int seen = 0;
    for (uint32_t seed = 1; seed <= 200; ++seed) {
      battle->Seed(seed);
      gUnit[target] = savedUnit;
      PlaceObject(target, kTargetX, kTargetY);
      RemoveObject(static_cast<int16_t>(LOC_WRECKS + target));
      battle->ClearMessages();
      gShotRange = row.range;
      // A firerOf below 0 passes -1 as the firer.
      ResolvePenetration(target, gun, row.range, row.kind, row.firerOf < 0 ? -1 : firer, -1);
      ASSERT_TRUE(row.check(savedUnit, gUnit[target], seen)) << "seed " << seed;
      ASSERT_EQ(battle->InvariantReport(StatusCheck::kMayBeSetDirectly), "") << "seed " << seed;
    }
    EXPECT_GT(seen, 0);
    battle->Weapon(gun) = weaponBefore;
  }
}

// Each row sets the same era value on all 9 locations and a warhead, then bounds the cells spent
// by each of 200 shots. Rows that may not stop the round must never print either stopping message.
TEST_F(TankDuel, ReactiveArmourCells) {
  struct Row {
    const char* name;
    uint8_t era;
    uint8_t warhead;
    int16_t kind;
    int minDrop, maxDrop;  // cells spent per shot
    bool mayStop;
  };
  const Row rows[] = {
      {"ordinary cells fire one or two against HEAT", 4, 6, AMMO_HEAT, 1, 2, true},
      {"ordinary cells fire one against AP and never stop it", 4, 6, AMMO_AP, 1, 1, false},
      {"a warhead of 1 never fires a cell", 4, 1, AMMO_HEAT, 0, 0, false},
      {"advanced cells fire against HEAT", kAdvancedFour, 6, AMMO_HEAT, 1, 2, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    UnitRecord& t = Fresh();
    for (int loc = 0; loc < 9; ++loc) t.era[loc] = row.era;
    // The warhead stays changed after the row; the next row sets its own.
    battle->Weapon(gun).warhead = row.warhead;
    Save();
    const int before = EraTotal();
    for (uint32_t seed = 1; seed <= 200; ++seed) {
      battle->Seed(seed);
      Shoot(row.kind);
      // Shoot restores the saved cells before firing, so the drop always measures one shot against
      // the full count.
      const int drop = before - EraTotal();
      ASSERT_GE(drop, row.minDrop) << "seed " << seed;
      ASSERT_LE(drop, row.maxDrop) << "seed " << seed;
      if (!row.mayStop) {
        ASSERT_FALSE(battle->MessagesContain("defeats HEAT warhead")) << "seed " << seed;
        ASSERT_FALSE(battle->MessagesContain("defeats penetrator")) << "seed " << seed;
      }
    }
  }
}

// Turns the target 40 degrees away. The printed armour must then equal (SlopedArmour(200, angle) +
// 5) / 10 for sloped kinds. For example, a SlopedArmour result of 247 gives 25, while HE must read
// a flat 20.
TEST_F(TankDuel, SlopeThickensArmourAgainstEveryRoundButHe) {
  struct Row {
    int16_t kind;
    bool sloped;
  };
  const Row rows[] = {{AMMO_AP, true}, {AMMO_SABOT, true}, {AMMO_HE, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "kind " << row.kind);
    UnitRecord& t = Fresh();
    for (int loc = 0; loc < 9; ++loc) {
      // HE armour is also set to 20, replacing the location markers, so the unsloped HE row
      // expects exactly 20.
      t.armour[loc][AMMO_HE] = 20;
      t.armour[loc][row.kind] = 20;
    }
    // Two hexes moved takes the target out of the hull-down case, so hull hits occur too.
    t.hexesMoved = 2;
    t.hullBearing = 220;  // turned 40 degrees away from the firer
    t.turretBearing = 220;
    Save();
    bool steep = false;
    for (uint32_t seed = 1; seed <= 200; ++seed) {
      battle->Seed(seed);
      lastAngle = -1;
      const int arm = Shoot(row.kind);
      // Shots with no hit line give no angle to check.
      if (arm < 0) continue;
      ASSERT_GE(lastAngle, 0);
      ASSERT_LE(lastAngle, 180);
      const int expected = row.sloped ? (SlopedArmour(200, lastAngle) + 5) / 10 : 20;
      ASSERT_EQ(arm, expected) << "seed " << seed << " angle " << lastAngle;
      // At least one sloped shot must read more than the base 20, and HE never may.
      if (arm > 20) steep = true;
    }
    EXPECT_EQ(steep, row.sloped);
  }
}

TEST_F(TankDuel, OneAdvancedCellThatFiresLeavesNone) {
  // With 11 in every location, each AP shot must leave exactly one location at 0 and the rest at
  // 11.
  for (int loc = 0; loc < 9; ++loc) gUnit[target].era[loc] = 11;
  Save();
  for (uint32_t seed = 1; seed <= 50; ++seed) {
    battle->Seed(seed);
    Shoot(AMMO_AP);
    int fired = 0;
    for (int loc = 0; loc < 9; ++loc) {
      ASSERT_TRUE(gUnit[target].era[loc] == 11 || gUnit[target].era[loc] == 0) << "seed " << seed;
      if (gUnit[target].era[loc] == 0) ++fired;
    }
    ASSERT_EQ(fired, 1) << "seed " << seed;
  }
}

// Over thousands of seeded shots the second cell, the tandem warhead's win
// and the cells' stop come at their set rates.
TEST_F(TankDuel, ReactiveArmourRates) {
  struct Row {
    const char* name;
    uint8_t weaponClass;
    uint8_t era;
    double secondCell, warheadWins, cellsStop;
  };
  // HEAT, warhead 6: a second cell on r(99) > 80; a multi-charge HEAT
  // warhead against ordinary cells wins on d(3) = 2 or else r(105) > 75;
  // a plain gun's round is stopped on r(16) below the 4 cells.
  const Row rows[] = {
      {"plain gun against ordinary cells", 6, 4, 18.0 / 99, 0.0, 4.0 / 16},
      {"multi-charge HEAT against ordinary cells", 22, 4, 18.0 / 99,
       1.0 / 3 + 2.0 / 3 * 29.0 / 105, (1 - (1.0 / 3 + 2.0 / 3 * 29.0 / 105)) * 4.0 / 16},
  };
  constexpr int kShots = 4000;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    battle->Weapon(gun).weaponClass = row.weaponClass;
    UnitRecord& t = Fresh();
    for (int loc = 0; loc < 9; ++loc) t.era[loc] = row.era;
    Save();
    // Seeded once, so the 4000 shots draw one continuing random sequence instead of repeating a
    // seed.
    battle->Seed(777);
    int second = 0, wins = 0, stops = 0;
    const int before = EraTotal();
    for (int i = 0; i < kShots; ++i) {
      Shoot(AMMO_HEAT);
      // A drop of exactly 2 cells means a second cell fired.
      if (before - EraTotal() == 2) ++second;
      if (battle->MessagesContain("Advanced warhead DEFEATS ERA cell")) ++wins;
      if (battle->MessagesContain("REACTIVE CELL defeats HEAT warhead")) ++stops;
    }
    EXPECT_NEAR(second / double(kShots), row.secondCell, 0.025);
    EXPECT_NEAR(wins / double(kShots), row.warheadWins, 0.025);
    EXPECT_NEAR(stops / double(kShots), row.cellsStop, 0.025);
  }
}

TEST_F(TankDuel, TargetsOutOfTheFight) {
  struct Row {
    const char* name;
    uint8_t status;
    uint8_t expectedStatus;
  };
  const Row rows[] = {
      {"a destroyed tank only loses its remaining men", STATUS_DESTROYED, STATUS_DESTROYED},
      {"a penetrated abandoned tank is destroyed without a roll or a message", STATUS_ABANDONED,
       STATUS_DESTROYED},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Fresh().status = row.status;
    // Toughness 0 makes every round penetrate, so each shot reaches the handling of a target
    // already out of the fight.
    gPref[PREF_TANK_TOUGH1] = 0;
    Save();
    for (uint32_t seed = 1; seed <= 50; ++seed) {
      battle->Seed(seed);
      Shoot(AMMO_AP);
      const UnitRecord& t = gUnit[target];
      ASSERT_EQ(t.status, row.expectedStatus) << "seed " << seed;
      ASSERT_EQ(t.men, 0) << "seed " << seed;
      // Every man left in the saved record must move to menLost.
      ASSERT_EQ(t.menLost, savedUnit.menLost + savedUnit.men) << "seed " << seed;
      ASSERT_FALSE(battle->MessagesContain("DESTROYED")) << "seed " << seed;
      // Unary plus promotes the field to int for the comparison and for printing. No wreck may be
      // placed for these targets.
      ASSERT_EQ(+gLoc[LOC_WRECKS + target].x, -1) << "seed " << seed;
    }
  }
}

// Calls CrewEscape directly at a fixed severity over 100 seeds; the crew of 4 must always split
// between men and menLost.
TEST_F(TankDuel, CrewEscapeBySurvivabilityAndSeverity) {
  struct Row {
    const char* name;
    uint8_t survivability, experience;
    int16_t severity;
    bool mayLoseMen;
  };
  const Row rows[] = {
      {"a sturdy vehicle keeps its whole crew", 20, 60, 0, false},
      {"a fragile vehicle under a heavy blow may lose men", 0, 60, 90, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    UnitRecord& t = Fresh();
    t.survivability = row.survivability;
    t.experience = row.experience;
    t.men = 4;
    t.menLost = 0;
    Save();
    bool lostSome = false;
    for (uint32_t seed = 1; seed <= 100; ++seed) {
      battle->Seed(seed);
      gUnit[target] = savedUnit;
      CrewEscape(target, row.severity);
      const UnitRecord& a = gUnit[target];
      ASSERT_LE(a.men, 4) << "seed " << seed;
      ASSERT_EQ(a.men + a.menLost, 4) << "seed " << seed;
      if (a.men < 4) lostSome = true;
    }
    // The sturdy row must never lose anyone, and the fragile row must lose men at least once.
    EXPECT_EQ(lostSome, row.mayLoseMen);
  }
  // Refusals: a unit past the unit count, one without the bail-out flag, one
  // on water.
  gUnit[target] = savedUnit;
  CrewEscape(static_cast<int16_t>(gUnitCount), 90);
  CrewEscape(-1, 90);
  gUnit[target].squadFlag = 0;
  // Survivability 0 at severity 90 lost men in the row above, so if the men stay at 4 it is only
  // because the flag was cleared.
  gUnit[target].survivability = 0;
  CrewEscape(target, 90);
  EXPECT_EQ(gUnit[target].men, 4);
}

TEST_F(TankDuel, WreckSinksOnWaterWithoutBridge) {
  // The water flag is added without any bridge, so both the unit and its wreck leave the map.
  battle->AddFlags(kTargetX, kTargetY, HEX_WATER);
  PlaceWreck(target, 1467, 3);
  EXPECT_EQ(+gLoc[target].x, -1);
  EXPECT_EQ(+gLoc[LOC_WRECKS + target].x, -1);
  // On a bridge the wreck stays and the hex burns.
  battle->Place(target, kTargetX, kTargetY);
  battle->AddFlags(kTargetX, kTargetY, HEX_STONE_BRIDGE);
  PlaceWreck(target, 1467, 3);
  EXPECT_EQ(+gLoc[LOC_WRECKS + target].x, kTargetX);
  EXPECT_EQ(+gLoc[LOC_WRECKS + target].side, 2);
  // On the bridge the wreck is placed on the target hex and that hex gets smoke 102.
  EXPECT_EQ(gBlock[kTargetX][kTargetY].smoke, 102);
  // Past the unit count nothing is placed.
  PlaceWreck(static_cast<int16_t>(gUnitCount), 1483, 0);
  // An index equal to gUnitCount is out of range, so its wreck slot stays unplaced.
  EXPECT_EQ(+gLoc[LOC_WRECKS + gUnitCount].x, -1);
}

TEST_F(TankDuel, RollPenetrationRules) {
  WeaponSlot& w = battle->Weapon(gun);
  // A sabot round of a weapon without a sabot range goes nowhere.
  w.range2 = 0;
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    battle->Seed(seed);
    EXPECT_EQ(RollPenetration(gun, 4, AMMO_SABOT), 0);
  }
  // An AP value of 222 fires the HEAT round: close to the HEAT value.
  w.penetration[AMMO_AP] = 222;
  w.penetration[AMMO_HEAT] = 30;
  int big = 0;
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    battle->Seed(seed);
    const int p = RollPenetration(gun, 4, AMMO_AP);
    ASSERT_GE(p, 0);
    ASSERT_LE(p, 30 + 6 + 6);
    if (p >= 30) ++big;
  }
  // Over 200 seeds, more than half of the rolls must reach the HEAT value of 30.
  EXPECT_GT(big, 100);
  // Bad slots and kinds give 0.
  EXPECT_EQ(RollPenetration(500, 1, AMMO_AP), 0);
  EXPECT_EQ(RollPenetration(-1, 1, AMMO_AP), 0);
  EXPECT_EQ(AircraftPenetration(500, 1, AMMO_HE), 0);
  // AP falls off with range but never below 0.
  w.penetration[AMMO_AP] = 50;
  long nearSum = 0, farSum = 0;
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    battle->Seed(seed);
    nearSum += RollPenetration(gun, 1, AMMO_AP);
    // Range 80 is twice the gun's range of 40, yet the roll must stay non-negative.
    const int far = RollPenetration(gun, 80, AMMO_AP);
    ASSERT_GE(far, 0);
    farSum += far;
  }
  // Sums are compared rather than single shots, because the rolls at each range vary with the
  // seed.
  EXPECT_GT(nearSum, farSum);
}

TEST_F(TankDuel, HitLineNamesLocationAndRound) {
  for (int loc = 0; loc < 9; ++loc) gUnit[target].armour[loc][AMMO_AP] = 255;
  // An AP value of 222 makes the HEAT round fire, so the hit line must name HEAT.
  battle->Weapon(gun).penetration[AMMO_AP] = 222;
  Save();
  battle->Seed(3);
  Shoot(AMMO_AP);
  EXPECT_TRUE(battle->MessagesContain(" using HEAT ammo")) << ::testing::PrintToString(battle->Messages());
  // Back to an ordinary AP value. The seed is not reset, so this shot continues the sequence from
  // seed 3.
  battle->Weapon(gun).penetration[AMMO_AP] = 50;
  Shoot(AMMO_AP);
  EXPECT_TRUE(battle->MessagesContain(" using AP ammo ")) << ::testing::PrintToString(battle->Messages());
  EXPECT_TRUE(battle->MessagesContain("hit by Long Gun"));
  // A hidden target's hit goes unannounced.
  gLoc[target].hidden = 1;
  // Saved again because Shoot copies hidden from savedLoc; without this, the flag would be cleared
  // before the shot.
  Save();
  Shoot(AMMO_AP);
  EXPECT_FALSE(battle->MessagesContain("hit by"));
}

// Each call puts one index out of range: the target, the weapon and then the firer. The record
// must come through byte-identical.
TEST_F(TankDuel, RefusesBadNumbers) {
  Save();
  const UnitRecord before = gUnit[target];
  ResolvePenetration(1000, gun, 4, AMMO_AP, firer, 50);
  ResolvePenetration(target, 500, 4, AMMO_AP, firer, 50);
  ResolvePenetration(target, gun, 4, AMMO_AP, 1000, 50);
  EXPECT_EQ(std::memcmp(&before, &gUnit[target], sizeof before), 0);
}

}  // namespace
