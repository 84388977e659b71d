// Mines, wire and dragon's teeth: a unit entering a minefield, mines found
// and lifted, wire cut, teeth cleared at the end of a phase, and engineers
// at the map's edge.
#include "battle/engineers.h"

#include <gtest/gtest.h>

#include "world/hexgeom.h"
#include "world/preferences.h"
#include "world/scenario.h"
#include "tests/support/battle_harness.h"

namespace {

using battletest::BattleTest;
using battletest::kClassRifles;
using battletest::kClassTank;
using battletest::kClassTruck;

// Class numbers passed to AddUnit by the tests below, alongside the harness's own class constants.
constexpr uint8_t kEngineers = 20, kMineClearTank = 36, kEngineerTank = 37, kMrv = 217;

// The helpers build obstacles the way the engineer rules expect to find them: a map layer plus a
// hidden map object whose strength holds mines, strands or teeth.
class EngineersTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    // Mines are on for every test. Only the switched-off test turns them off again.
    gPref[PREF_MINES] = 1;
    // Marks are numbered from LOC_MINE_MARKS again on each new battlefield.
    nextMark_ = LOC_MINE_MARKS;
  }
  // A new battlefield for the next case of a table, set up as SetUp does.
  void Fresh() {
    // A new battlefield, then SetUp again, which restores the mines preference and the mark
    // counter.
    battle.reset();
    SetUp();
  }
  // A minefield of the strength, with its hidden mark.
  int Minefield(int x, int y, int strength, bool detected) {
    battle->SetMines(x, y, 1, detected);
    // The mark's strength is the number of mines left in the field. Tests watch it fall by one per
    // mine set off or lifted.
    return Mark(x, y, strength);
  }
  int Wire(int x, int y, int strands) {
    battle->SetWire(x, y);
    // A wire mark stores 1000 plus its strands, so a test can tell an untouched mark (1000 +
    // strands) from a thinned one (above 1000) and a removed one.
    return Mark(x, y, 1000 + strands);
  }
  int Teeth(int x, int y, int teeth) {
    battle->SetDragonsTeeth(x, y);
    // Teeth always use the single LOC_WORKS object, so one teeth obstacle at a time fits on a
    // battlefield.
    gLoc[LOC_WORKS].strength = static_cast<int16_t>(teeth);
    PlaceObject(LOC_WORKS, static_cast<int16_t>(x), static_cast<int16_t>(y));
    return LOC_WORKS;
  }
  int Mark(int x, int y, int strength) {
    // Each new mark takes the next object number.
    const int n = nextMark_++;
    gLoc[n].strength = static_cast<int16_t>(strength);
    // Marks start hidden, so a test can see when detection or an explosion reveals them.
    gLoc[n].hidden = 1;
    PlaceObject(static_cast<int16_t>(n), static_cast<int16_t>(x), static_cast<int16_t>(y));
    return n;
  }
  // A unit facing the direction.
  int16_t Facing(int side, uint8_t unitClass, int x, int y, int direction) {
    const int16_t u = battle->AddUnit(side, unitClass, x, y);
    gLoc[u].facing = static_cast<int16_t>(direction);
    return u;
  }

 private:
  int nextMark_ = LOC_MINE_MARKS;
};

// The chance depends on class, hexes moved, strength and whether the field is known. Two rows with
// their numbers: rifles that moved 3 hexes into an unknown field of strength 20 expect 20 + 3 + 8
// = 31. A tank that moved 2 into an unknown field of 60 expects 60 + 2 + 3 = 65.
TEST_F(EngineersTest, MineHitChanceByUnitMovementAndKnowledge) {
  struct Case {
    const char* what;
    uint8_t unitClass;
    uint8_t moved;
    int strength;
    bool detected;
    int chance;
  } const cases[] = {
      {"infantry stepping carefully into a known field", kClassRifles, 0, 40, true, 1},
      {"infantry rushing into an unknown field", kClassRifles, 3, 20, false, 20 + 3 + 8},
      {"infantry walking into a known field", kClassRifles, 1, 40, true, 30},
      {"infantry walking into a known thin field", kClassRifles, 1, 12, true, 8},
      {"engineers on the move into a known field", kEngineers, 1, 40, true, 41 / 5 - 5},
      {"engineers into an unknown field", kEngineers, 0, 40, false, 8},
      {"a tank into an unknown field", kClassTank, 2, 60, false, 60 + 2 + 3},
      {"a tank into a known dense field", kClassTank, 0, 100, true, 30},
      {"a mine-clearing tank, careful", kMineClearTank, 0, 100, true, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    // Every row starts a new battlefield, so only the row's class and hexesMoved differ.
    const int16_t u = battle->AddUnit(0, c.unitClass, 5, 5);
    battle->Unit(u).hexesMoved = c.moved;
    EXPECT_EQ(MineHitChance(u, c.strength, c.detected), c.chance);
  }
}

TEST_F(EngineersTest, WithMinesSwitchedOffAFieldHurtsNobody) {
  // Turned off after SetUp turned it on, so the field below is laid with mines switched off.
  gPref[PREF_MINES] = 0;
  const int mark = Minefield(6, 6, 100, false);
  const int16_t tank = battle->AddUnit(0, kClassTank, 6, 6);
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    battle->Seed(seed);
    // Twenty different seeds, and not one may hurt or slow the tank, use a mine, or mark the field
    // as detected.
    MinefieldEntry(6, 6, tank);
  }
  EXPECT_EQ(battle->Unit(tank).status, STATUS_READY);
  EXPECT_EQ(battle->Unit(tank).speed, 10);
  EXPECT_EQ(+gLoc[mark].strength, 100);
  EXPECT_EQ(gMineDetect[6][6], 0);
}

// Either condition clears the field's layers outright when a unit enters, and the squad keeps all
// 8 men.
TEST_F(EngineersTest, AFieldWithoutAMarkOrUnderWireIsCleared) {
  battle->SetMines(4, 4, 1, true);  // no mark
  Minefield(7, 7, 50, true);
  battle->SetWire(7, 7);
  const int16_t squad = battle->AddUnit(0, kClassRifles, 3, 3);
  MinefieldEntry(4, 4, squad);
  MinefieldEntry(7, 7, squad);
  for (auto [x, y] : {std::pair{4, 4}, std::pair{7, 7}}) {
    EXPECT_EQ(gMine[x][y], 0);
    EXPECT_EQ(gMineDetect[x][y], 0);
  }
  EXPECT_EQ(battle->Unit(squad).men, 8);
}

TEST_F(EngineersTest, ASquadEnteringAMinefieldLosesOneOrTwoMen) {
  for (uint32_t seed = 1; seed <= 10; ++seed) {
    SCOPED_TRACE(seed);
    Fresh();
    const int mark = Minefield(8, 8, 60, false);
    const int16_t squad = battle->AddUnit(0, kClassRifles, 8, 8);
    // Strength 60 into an unknown field after 2 hexes gives a chance of 70.
    battle->Unit(squad).hexesMoved = 2;  // chance 70: always a hit
    battle->Seed(seed);
    MinefieldEntry(8, 8, squad);
    const UnitRecord& u = battle->Unit(squad);
    EXPECT_GE(u.men, 6);
    EXPECT_LE(u.men, 7);
    EXPECT_EQ(u.menLost, 8 - u.men);
    // Setting off mines leaves movesUsed at 99.
    EXPECT_EQ(u.movesUsed, 99);
    EXPECT_EQ(gMineDetect[8][8], 1) << "the explosion gives the field away";
    // One mine is used per entry, whether the squad lost one man or two.
    EXPECT_EQ(+gLoc[mark].strength, 59);
    EXPECT_EQ(gLoc[mark].hidden, 0);
    // The mark is revealed with icon 1426 + 3.
    EXPECT_EQ(+gLoc[mark].icon, 1426 + 3);
    // The message wording depends on whether one man or two were lost.
    EXPECT_TRUE(battle->MessagesContain(u.men == 7 ? " 1 CASUALTY in MINEFIELD"
                                                   : " 2 CASUALTIES in MINEFIELD"));
    EXPECT_BATTLE_INVARIANTS(*battle);
  }
}

TEST_F(EngineersTest, TheLastMineOfAFieldGoesWithItsMark) {
  const int mark = Minefield(8, 8, 1, false);
  const int16_t squad = battle->AddUnit(0, kClassRifles, 8, 8);
  // With hexesMoved 50 and strength 1, the chance is 59.
  battle->Unit(squad).hexesMoved = 50;  // chance 59: always a hit
  MinefieldEntry(8, 8, squad);
  EXPECT_EQ(gMine[8][8], 0);
  EXPECT_EQ(gMineDetect[8][8], 0);
  // The last mine removes the mark from the map and zeroes both layers.
  EXPECT_EQ(+gLoc[mark].x, -1);
}

// A big vehicle or strong side armour can only be immobilised. A truck or the class 217 vehicle
// can also be destroyed. Every row must be immobilised at least once.
TEST_F(EngineersTest, AVehicleOnAMineIsDestroyedOrImmobilisedByItsToughness) {
  struct Case {
    const char* what;
    uint8_t unitClass;
    uint8_t size;
    uint8_t sideArmour;
    bool canBeDestroyed;
  } const cases[] = {
      {"a truck", kClassTruck, 3, 0, true},
      {"a big vehicle", kClassTank, 8, 0, false},
      {"a well-armoured side", kClassTank, 3, 9, false},
      {"a mine-resistant vehicle", kMrv, 1, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int destroyed = 0, immobilised = 0;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
      Fresh();
      Minefield(9, 9, 100, false);
      const int16_t v = battle->AddUnit(0, c.unitClass, 9, 9);
      // Size and side HE armour are the two toughness inputs that the rows vary.
      battle->Unit(v).size = c.size;
      battle->Unit(v).armour[1][AMMO_HE] = c.sideArmour;
      battle->Unit(v).experience = 0;  // the crew stays in
      battle->Seed(seed);
      MinefieldEntry(9, 9, v);
      const UnitRecord& u = battle->Unit(v);
      if (u.status == STATUS_DESTROYED) {
        ++destroyed;
        // A destroyed vehicle burns, and its wreck marker is placed on the field's hex.
        EXPECT_EQ(battle->Hex(9, 9).smoke, 101);
        EXPECT_EQ(+gLoc[LOC_WRECKS + v].x, 9);
        EXPECT_TRUE(battle->MessagesContain("DESTROYED by MINE"));
      } else {
        ++immobilised;
        EXPECT_EQ(u.speed, 0);
        EXPECT_EQ(+u.damage, 1);
        // An immobilised vehicle has its speed set to 0, damage 1, and a marker with the same icon
        // as a knocked-out unit.
        EXPECT_EQ(+gLoc[LOC_WRECKS + v].icon, 1483);
        EXPECT_TRUE(battle->MessagesContain("IMMOBILISED by MINE"));
      }
      EXPECT_BATTLE_INVARIANTS(*battle);
    }
    // Over 60 seeds, whether the vehicle is ever destroyed must match the row exactly.
    EXPECT_EQ(destroyed > 0, c.canBeDestroyed) << destroyed;
    EXPECT_GT(immobilised, 0);
  }
}

TEST_F(EngineersTest, AnEngineerFindsAFieldAndStopsThere) {
  int found = 0;
  for (uint32_t seed = 1; seed <= 30; ++seed) {
    Fresh();
    const int mark = Minefield(5, 5, 10, false);
    const int16_t e = battle->AddUnit(0, kEngineers, 5, 5);
    // A partly used move, so the test can see it raised to the full speed.
    battle->Unit(e).movesUsed = 2;
    battle->Seed(seed);
    MinefieldEntry(5, 5, e);
    if (battle->Unit(e).men < 8) continue;  // set one off instead
    ++found;
    // Finding the field marks it detected, reveals the mark and uses up the engineer's movement.
    EXPECT_EQ(gMineDetect[5][5], 1);
    EXPECT_EQ(gLoc[mark].hidden, 0);
    EXPECT_EQ(battle->Unit(e).movesUsed, battle->Unit(e).speed) << "no movement left";
    EXPECT_TRUE(battle->MessagesContain("Unit 0 detects MINEFIELD"));
  }
  EXPECT_GT(found, 0);
  // Other units notice nothing when the mines stay quiet.
  Fresh();
  // A single mine, so the field can only go off once in the loop.
  Minefield(5, 5, 1, false);
  const int16_t squad = battle->AddUnit(0, kClassRifles, 5, 5);
  for (uint32_t seed = 1; seed <= 30; ++seed) {
    battle->Seed(seed);
    // Once the mine has gone off, the field is cleared and the rest of the loop has nothing to
    // test.
    if (gMine[5][5] == 0) break;
    const uint8_t men = battle->Unit(squad).men;
    MinefieldEntry(5, 5, squad);
    // Detection is checked only when no men were lost, because an explosion does reveal the field.
    if (battle->Unit(squad).men == men) {
      EXPECT_EQ(gMineDetect[5][5], 0);
    }
  }
}

TEST_F(EngineersTest, EngineersLiftKnownMinesInFrontOfThem) {
  int cleared = 0;
  for (uint32_t seed = 1; seed <= 10; ++seed) {
    SCOPED_TRACE(seed);
    Fresh();
    // Two identical fields; only the first is known.
    const int known = Minefield(6, 5, 30, true);
    const int unknown = Minefield(6, 9, 30, false);
    Facing(0, kEngineerTank, 5, 5, DIR_EAST);
    Facing(0, kEngineerTank, 5, 9, DIR_EAST);
    Facing(1, kEngineerTank, 7, 5, DIR_WEST);  // the other side's: not its phase
    battle->Seed(seed);
    ClearMines(0);
    // Only the known field in front of the side-0 engineer tank may lose mines.
    const int left = gLoc[known].strength;
    EXPECT_EQ(+gLoc[unknown].strength, 30);
    EXPECT_LE(left, 30);
    EXPECT_GE(left, 30 - 8) << "at most one mine per try";
    // The "CLEARS" message appears exactly when the strength dropped.
    EXPECT_EQ(battle->MessagesContain("CLEARS"), left < 30);
    cleared += left < 30;
  }
  // At least 5 of the 10 seeds must lift a mine.
  EXPECT_GE(cleared, 5);

  // A small field goes altogether, mark and layers.
  bool gone = false;
  // The loop stops at the first seed that clears the whole field.
  for (uint32_t seed = 1; seed <= 20 && !gone; ++seed) {
    Fresh();
    // Strength 2: a small enough field that a mine-clearing tank can remove it all in one try.
    const int mark = Minefield(6, 5, 2, true);
    Facing(0, kMineClearTank, 5, 5, DIR_EAST);
    battle->Seed(seed);
    ClearMines(0);
    gone = gMine[6][5] == 0;
    if (gone) {
      EXPECT_EQ(gMineDetect[6][5], 0);
      EXPECT_EQ(+gLoc[mark].x, -1);
      EXPECT_TRUE(battle->MessagesContain("CLEARS A PATH THROUGH THE MINES"));
    }
  }
  EXPECT_TRUE(gone);
}

// Only a unit able to cut wire may reduce a mark's strands, by at most 3 per try. Removing the
// last strand clears the wire layer and the mark.
TEST_F(EngineersTest, WireIsCutStrandByStrand) {
  struct Case {
    const char* what;
    uint8_t unitClass;
    int strands;
    bool works;
  } const cases[] = {
      {"an engineer tank cuts a single strand", kEngineerTank, 1, true},
      {"engineers thin thick wire", kEngineers, 9, true},
      {"infantry cut wire too", kClassRifles, 3, true},
      {"a tank does not", kClassTank, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int cut = 0;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
      Fresh();
      const int mark = Wire(8, 4, c.strands);
      // The unit faces north-east from (8, 5). The wire must be on the hex it faces.
      Facing(0, c.unitClass, 8, 5, DIR_NORTH_EAST);
      int16_t fx = 0, fy = 0;
      StepHex(DIR_NORTH_EAST, 1, 8, 5, &fx, &fy);
      // If north-east of (8, 5) is not (8, 4) in this hex layout, the wire layer is moved onto the
      // hex actually in front.
      if (fx != 8 || fy != 4) {
        gLoc[mark].x = fx;  // keep the mark on the hex in front
        gWire[8][4] = 0;
        battle->SetWire(fx, fy);
      }
      battle->Seed(seed);
      ClearWire(0);
      const int left = gLoc[mark].strength;
      // A try that left every strand in place is not counted.
      if (left == 1000 + c.strands) continue;
      ++cut;
      // A strength of -1 means the mark was removed with its last strand.
      if (left == -1) {
        EXPECT_EQ(gWire[fx][fy], 0);
        EXPECT_EQ(+gLoc[mark].x, -1);
        EXPECT_TRUE(battle->MessagesContain("CLEARS A PATH THROUGH THE WIRE"));
      } else {
        EXPECT_GT(left, 1000);
        // A partial cut leaves the wire layer set and removes at most 3 strands.
        EXPECT_GE(left, 1000 + c.strands - 3);
        EXPECT_EQ(gWire[fx][fy], 1);
        EXPECT_TRUE(battle->MessagesContain("STRAND"));
      }
    }
    // Over 20 seeds, whether anything was cut must match the row exactly.
    EXPECT_EQ(cut > 0, c.works) << cut;
  }
}

TEST_F(EngineersTest, DragonsTeethAreClearedAtTheEndOfAPhase) {
  bool cleared = false;
  for (uint32_t seed = 1; seed <= 20 && !cleared; ++seed) {
    Fresh();
    const int teeth = Teeth(10, 10, 6);
    const int16_t e = battle->AddUnit(0, kEngineers, 10, 10);  // its own hex holds them
    // Ten men in the engineer squad.
    battle->Unit(e).men = 10;
    battle->Seed(seed);
    ClearDragonTeeth(0);
    // When the teeth are cleared, the mark leaves the map and the dragon layer is zeroed.
    if (gLoc[teeth].x == -1) {
      cleared = true;
      EXPECT_EQ(gDragon[10][10], 0);
      EXPECT_TRUE(battle->MessagesContain("DRAGON"));
    } else if (gLoc[teeth].strength < 6) {
      EXPECT_EQ(gDragon[10][10], 1);
      EXPECT_GE(+gLoc[teeth].icon, 1421);
      EXPECT_LE(+gLoc[teeth].icon, 1422);
    }
  }
  EXPECT_TRUE(cleared);
  // Infantry and a mine-clearing tank leave teeth alone.
  Fresh();
  const int teeth = Teeth(10, 10, 6);
  battle->AddUnit(0, kClassRifles, 10, 10);
  // The mine-clearing tank faces east from (9, 10), so the teeth sit in front of it, and it still
  // must not touch them.
  Facing(0, kMineClearTank, 9, 10, DIR_EAST);
  ClearDragonTeeth(0);
  EXPECT_EQ(+gLoc[teeth].strength, 6);
}

TEST_F(EngineersTest, AnEngineerAtTheMapEdgeWorksNoHexBeyondIt) {
  // Obstacles on the border ring, where no rule may reach; engineers face
  // them from the first and last playable columns.
  const int w = gMaxX;
  for (uint32_t seed = 1; seed <= 10; ++seed) {
    Fresh();
    Wire(0, 6, 1);
    Minefield(w - 1, 6, 3, true);
    battle->SetDragonsTeeth(0, 8);
    gLoc[LOC_WORKS].strength = 5;
    PlaceObject(LOC_WORKS, 0, 8);
    Facing(0, kEngineerTank, 1, 6, DIR_WEST);
    Facing(0, kEngineerTank, w - 2, 6, DIR_EAST);
    Facing(0, kEngineerTank, 1, 8, DIR_WEST);
    battle->Seed(seed);
    ClearWire(0);
    ClearMines(0);
    ClearDragonTeeth(0);
    EXPECT_EQ(gWire[0][6], 1);
    EXPECT_EQ(gMine[w - 1][6], 1);
    EXPECT_EQ(gDragon[0][8], 1);
    EXPECT_EQ(+gLoc[LOC_WORKS].strength, 5);
    // Nothing at all is reported, so no rule reached a border hex.
    EXPECT_TRUE(battle->Messages().empty());
  }
}

}  // namespace
