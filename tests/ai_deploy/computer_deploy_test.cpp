// How a computer side sets up: where it may stand, the row band and the
// line it keeps behind, rear zones, scattered formations, boats, carriers,
// the forward outpost and the reinforcements it schedules.
#include "ai/computer_deploy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "ai/deployment_helpers.h"
#include "ai/formation_deploy.h"
#include "ai/opening_fire.h"
#include "battle/transport.h"
#include "tests/support/battle_harness.h"
#include "ui/map_view.h"
#include "world/map_objects.h"
#include "world/random.h"
#include "world/scenario.h"

namespace {

using battletest::BattleTest;
using battletest::ByValue;
using battletest::HexSpec;
using battletest::kClassHalftrack;
using battletest::kClassHelicopter;
using battletest::kClassLandingBarge;
using battletest::kClassMortar;
using battletest::kClassRifles;
using battletest::kClassTank;
using battletest::kClassTruck;

// Class number given to the staff formation in the band test.
constexpr uint8_t kClassHeadquarters = 55;
// Map size; the expected columns below come from it, e.g. the attacker's hold line for side 0 is
// 30 - 0.4 * 30 = 18, and for side 1 it is 30 + 12 = 42.
constexpr int kW = 60;
constexpr int kH = 40;

// Call Start before adding units or formations, because it resets the battle and its seed, and
// units added earlier would be lost.
class DeployTest : public BattleTest {
 protected:
  // A map of kW x kH, side 0 on the west edge, side 1 on the east.
  void Start(int mission0, int mission1, uint32_t seed = 7) {
    // The seed drives the random choices inside deployment, so several tests loop over seeds to
    // cover more than one draw.
    battle->Reset(kW, kH, seed);
    ClearMapObjects();
    gScenario.turn = 0;
    gScenario.gameLength = 30;
    gScenario.homeEdge[0] = 0;
    gScenario.homeEdge[1] = 1;
    // The tests treat missions 0 and 1 as attacking (see the band test) and use 3 for the
    // defending opponent.
    gScenario.mission[0] = static_cast<uint8_t>(mission0);
    gScenario.mission[1] = static_cast<uint8_t>(mission1);
    gScenario.nation[0] = 12;
    gScenario.nation[1] = 11;
    gMineBuy2[0] = gMineBuy2[1] = 0;
  }
  // A formation of `count` units of the class, the first its HQ, lined up at
  // the side's edge column from row `row` down.
  int16_t Formation(int side, uint8_t cls, int count, int row) {
    const int16_t f = battle->AddFormation(side);
    // Column 1 or kW - 2 = 58 is the first playable column inside the border ring, which
    // CanDeployAt refuses.
    const int x = side == 0 ? 1 : kW - 2;
    for (int i = 0; i < count; ++i) {
      // Units fill rows row to row + count - 1, so callers keep row + count below kH - 1.
      const int16_t u = battle->AddUnit(side, cls, x, row + i, f);
      gUnit[u].member = static_cast<uint8_t>(i);
      gLoc[u].facing = static_cast<int16_t>(side == 0 ? 0 : 3);
      // Member 0 becomes the HQ that DeployFormationAtCursor and the outpost code read through
      // hqUnit.
      if (i == 0) gForm[f].hqUnit = u;
    }
    return f;
  }
  std::vector<int16_t> Members(int16_t f) {
    std::vector<int16_t> out;
    // Scans every slot below gUnitCount and skips freed ones, so members come back in index order
    // and Members(f)[0] is the lowest-numbered unit.
    for (int16_t u = 0; u < gUnitCount; ++u)
      if (gUnit[u].inUse && gUnit[u].formation == f) out.push_back(u);
    return out;
  }
};

// Side 0 on mission 0 is the attacker, which is what the swimming-tank case relies on.
TEST_F(DeployTest, WhereAUnitMayBeSetUp) {
  Start(0, 3);
  struct Case {
    const char* what;
    uint8_t cls;
    int swim;
    HexSpec hex;
    uint8_t mine, wire;
    bool ok;
  };
  // A mine value of 1 blocks deployment and 2 does not. The helicopter is accepted on water with a
  // mine, so neither rule applies to it.
  const Case kCases[] = {
      {"foot on open ground", kClassRifles, 0, {}, 0, 0, true},
      {"foot on a ford", kClassRifles, 0, {HEX_STREAM}, 0, 0, false},
      {"foot in water", kClassRifles, 0, {HEX_WATER, -2}, 0, 0, false},
      {"foot in a house", kClassRifles, 0, {HEX_STONE_BUILDING}, 0, 0, true},
      {"foot on mines", kClassRifles, 0, {}, 1, 0, false},
      {"foot on a spent minefield", kClassRifles, 0, {}, 2, 0, true},
      {"tank in a house", kClassTank, 0, {HEX_WOODEN_BUILDING}, 0, 0, false},
      {"tank on a ford", kClassTank, 0, {HEX_STREAM}, 0, 0, false},
      {"tank on wire", kClassTank, 0, {}, 0, 1, false},
      {"tank on impassable ground", kClassTank, 0, {HEX_IMPASSABLE}, 0, 0, false},
      {"swimming tank of an assault in water", kClassTank, 1, {HEX_WATER, -2}, 0, 0, true},
      {"helicopter in water", kClassHelicopter, 0, {HEX_WATER, -2}, 1, 0, true},
  };
  for (const Case& c : kCases) {
    // Every case redresses the same hex, so each row of the table sees only its own terrain, mine
    // and wire.
    battle->SetHex(10, 10, c.hex);
    gMine[10][10] = c.mine;
    gWire[10][10] = c.wire;
    // A fresh unit is added each case at (20, 20), clear of the hex under test. Earlier units stay
    // but stand elsewhere.
    const int16_t u = battle->AddUnit(0, c.cls, 20, 20);
    gUnit[u].swim = static_cast<uint8_t>(c.swim);
    EXPECT_EQ(CanDeployAt(10, 10, u), c.ok) << c.what;
    // Column 0 and row kH - 1 lie on the border ring and are refused for every class.
    EXPECT_FALSE(CanDeployAt(0, 10, u)) << c.what << " on the border ring";
    EXPECT_FALSE(CanDeployAt(10, kH - 1, u)) << c.what << " on the border ring";
  }
}

TEST_F(DeployTest, ReinforcementArrivalIsCertain) {
  Start(0, 3);
  const int16_t u = battle->AddUnit(0, kClassTank, 5, 5);
  // The arguments are the arrival column, the arrival row and the turn, as the expectations below
  // show.
  SetReinforcementArrival(u, 1, 17, 9);
  EXPECT_EQ(int{gUnit[u].reinforceTurn}, 9);
  EXPECT_EQ(int{gUnit[u].arrivalX}, 1);
  EXPECT_EQ(int{gUnit[u].arrivalY}, 17);
  EXPECT_EQ(int{gUnit[u].arrivalChance}, 100);
}

// Each side keeps behind its hold line (an attacker 40 % of the half-map
// back from the middle, a defender behind the middle), stands on the
// playable map, and an attacker's infantry keeps near its row band.
TEST_F(DeployTest, SidesStayInsideTheirBandsAndBehindTheirLines) {
  struct Case {
    int side, mission;
    bool beach;
  };
  // The last two cases are a beach defence by side 1 and a beach defence by side 0 against a beach
  // assault.
  const Case kCases[] = {{0, 0, false}, {0, 1, false}, {1, 0, false}, {1, 3, false},
                         {0, 2, false}, {1, 0, true},  {0, 3, true}};
  for (const Case& c : kCases) {
    for (uint32_t seed = 1; seed <= 6; ++seed) {
      // The opponent always gets mission 3, so only the side under test varies.
      Start(c.side == 0 ? c.mission : 3, c.side == 1 ? c.mission : 3, seed);
      // gBeach is a global, so it is reset after the loop; otherwise later tests would run on a
      // beach map.
      gBeach = c.beach ? 1 : 0;
      gGameMode = static_cast<uint16_t>(c.side);
      std::vector<int16_t> infantry;
      for (int i = 0; i < 4; ++i) {
        // Four rifle formations take rows 2 to 17, the tanks take 20 to 25 and the staff 30 to 31,
        // all on the edge column.
        const int16_t f = Formation(c.side, kClassRifles, 4, 2 + i * 4);
        for (int16_t u : Members(f)) infantry.push_back(u);
      }
      for (int i = 0; i < 2; ++i) Formation(c.side, kClassTank, 3, 20 + i * 3);
      const int16_t staff = Formation(c.side, kClassHeadquarters, 2, 30);
      // The side's first unit is taken as its battalion HQ, here the HQ of the first rifle
      // formation.
      const int16_t battalionHq = FirstUnitOfSide(c.side);
      DeployComputerSide(c.side);
      const bool attacker = c.mission <= 1;
      const int dir = c.side == 0 ? -1 : 1;
      int line = kW / 2;
      if (attacker) line += dir * static_cast<int>(0.4 * (kW / 2));
      const int first = gDeployRowMin[c.side], last = gDeployRowMax[c.side];
      const std::string at = "side " + std::to_string(c.side) + " mission " +
                             std::to_string(c.mission) + " seed " + std::to_string(seed);
      EXPECT_GE(first, 1) << at;
      EXPECT_LE(last, kH - 1) << at;
      if (!attacker) {
        // A defender's band spans 38 rows, and with first >= 1 and last <= 39 that is exactly rows
        // 1 to 39.
        EXPECT_EQ(last - first, kH - 2) << at;
      }
      if (c.beach && c.mission == 0) {
        // A beach assault narrows the band to 25 rows.
        EXPECT_EQ(last - first, 25) << at;
      }
      EXPECT_EQ(ByValue(gCurrentSide), c.side);
      for (int16_t u = 0; u < gUnitCount; ++u) {
        // Units being carried are skipped because their position is their carrier's.
        if (!gUnit[u].inUse || gUnit[u].carriedBy >= 0) continue;
        const int x = gLoc[u].x, y = gLoc[u].y;
        EXPECT_FALSE(IsOffMap(x, y)) << at << " unit " << u << " at " << x << "," << y;
        if (dir < 0)
          EXPECT_LT(x, line) << at << " unit " << u;
        else
          EXPECT_GT(x, line) << at << " unit " << u;
      }
      // The battalion HQ stands near the home edge; a staff formation goes
      // near it, or now and then to a flank corner, both within the home
      // 30 % of the map.
      const int hqX = gLoc[battalionHq].x;
      // With kW = 60 the HQ must stand at x <= 9 on the west or x >= 51 on the east.
      if (gUnit[battalionHq].carriedBy < 0) {
        if (dir < 0)
          EXPECT_LE(hqX, static_cast<int>(0.15 * kW)) << at;
        else
          EXPECT_GE(hqX, static_cast<int>(0.85 * kW)) << at;
      }
      // The staff bound is not checked for a beach defence. Elsewhere it is x <= 21 on the west or
      // x >= 39 on the east.
      if (!c.beach || c.mission != 3) {
        for (int16_t u : Members(staff)) {
          if (gUnit[u].carriedBy >= 0) continue;
          if (dir < 0)
            EXPECT_LE(ByValue(gLoc[u].x), static_cast<int>(0.3 * kW) + 3) << at << " staff " << u;
          else
            EXPECT_GE(ByValue(gLoc[u].x), static_cast<int>(0.7 * kW) - 3) << at << " staff " << u;
        }
      }
      // Only an attacker off the beach is held to within 6 rows of its band, and the battalion HQ
      // is exempt.
      if (attacker && !c.beach) {
        for (int16_t u : infantry) {
          if (gUnit[u].carriedBy >= 0 || u == battalionHq) continue;
          EXPECT_GE(ByValue(gLoc[u].y), first - 6) << at << " unit " << u;
          EXPECT_LE(ByValue(gLoc[u].y), last + 6) << at << " unit " << u;
        }
      }
      EXPECT_BATTLE_INVARIANTS(*battle);
    }
  }
  // Puts the global back to a map without a beach for the following tests.
  gBeach = 0;
}

TEST_F(DeployTest, AFormationAtTheCursorKeepsOffTheMapEdgesAndFacesAsItsHq) {
  struct Case {
    int cursorX, cursorY;
  };
  // Two corner cursors, a cursor on the east edge and one in the middle, to exercise the clamping
  // to columns and rows 2 to kW - 3 and kH - 3.
  const Case kCases[] = {{0, 0}, {0, kH - 1}, {kW - 1, 5}, {30, 20}};
  for (const Case& c : kCases) {
    for (uint32_t seed = 1; seed <= 4; ++seed) {
      Start(0, 3, seed);
      // The ten tanks belong to side 1 and start on its edge column, rows 1 to 10.
      const int16_t f = Formation(1, kClassTank, 10, 1);
      const int16_t hq = gForm[f].hqUnit;
      gLoc[hq].facing = 4;
      // Every member must end with the HQ's facing as both facing and turret facing, and with the
      // HQ's hull bearing as its turret bearing.
      gUnit[hq].hullBearing = 243;
      gCursorX = static_cast<int16_t>(c.cursorX);
      gCursorY = static_cast<int16_t>(c.cursorY);
      DeployFormationAtCursor(f);
      for (int16_t u : Members(f)) {
        const std::string at = "cursor " + std::to_string(c.cursorX) + "," +
                               std::to_string(c.cursorY) + " unit " + std::to_string(u);
        EXPECT_GE(ByValue(gLoc[u].x), 2) << at;
        EXPECT_LE(ByValue(gLoc[u].x), kW - 3) << at;
        EXPECT_GE(ByValue(gLoc[u].y), 2) << at;
        EXPECT_LE(ByValue(gLoc[u].y), kH - 3) << at;
        // The cursor column is clamped before the comparison, e.g. cursor x 0 becomes 2, so
        // members must stand in columns 2 to 6.
        EXPECT_LE(std::abs(gLoc[u].x - std::clamp(c.cursorX, 2, kW - 3)), 4) << at;
        EXPECT_EQ(ByValue(gLoc[u].facing), 4) << at;
        EXPECT_EQ(ByValue(gLoc[u].turretFacing), 4) << at;
        EXPECT_EQ(ByValue(gUnit[u].turretBearing), 243) << at;
      }
    }
  }
}

TEST_F(DeployTest, GunsGoToTheRearStripAndAreMarked) {
  Start(0, 3);
  // Cover along the western strip: the guns look for it.
  battle->FillHexes(1, 1, 3, kH - 2, HexSpec{HEX_TREES});
  // The side's first unit is its battalion HQ, placed apart.
  battle->AddUnit(0, kClassRifles, 5, 30);
  // The battery stands on rows 12 to 14 before deployment.
  const int16_t guns = Formation(0, kClassMortar, 3, 12);  // a field gun battery
  DeployComputerSide(0);
  // Deployment marks the battery's formation with core value 9.
  EXPECT_EQ(int{gForm[guns].core}, 9);
  for (int16_t u : Members(guns)) {
    EXPECT_GE(ByValue(gLoc[u].x), 1);
    EXPECT_LE(ByValue(gLoc[u].x), 2) << "within 6 % of the width of the west edge";
    // Rows from 12 up to 27 keep the guns at least 12 rows from either map edge.
    EXPECT_GE(ByValue(gLoc[u].y), 12);
    EXPECT_LT(ByValue(gLoc[u].y), kH - 12);
  }
}

TEST_F(DeployTest, ScatteredFormationPlacesTenUnitsAwayFromTheEdgeRows) {
  // Target rows on and next to both edges, plus one in the middle, to check that units are pushed
  // into rows 2 to kH - 4.
  const int kRows[] = {1, 2, kH - 2, 20};
  for (int row : kRows) {
    for (uint32_t seed = 1; seed <= 5; ++seed) {
      Start(0, 3, seed);
      const int16_t f = battle->AddFormation(1);
      std::vector<int16_t> units;
      for (int i = 0; i < 12; ++i) {
        // Twelve units start at (-1, -1) with offMap cleared, so any moved unit has a real column
        // afterwards.
        units.push_back(battle->AddUnit(1, kClassRifles, -1, -1, f));
        gUnit[units.back()].member = static_cast<uint8_t>(i);
        gUnit[units.back()].offMap = 0;
      }
      gForm[f].hqUnit = units[0];
      gCursorX = 40;
      gCursorY = static_cast<int16_t>(row);
      // The third argument, 31, is the column the expectations treat as the base line that placed
      // units stay at or east of.
      PlaceFormationAtTarget(f, 1, 31, 3, 11);
      for (int i = 0; i < 12; ++i) {
        const int y = gLoc[units[i]].y;
        if (i < 10) {
          EXPECT_GE(y, 2) << "row " << row << " unit " << i;
          EXPECT_LE(y, kH - 4) << "row " << row << " unit " << i;
          EXPECT_GE(ByValue(gLoc[units[i]].x), 31) << "behind the base line";
        } else {
          // Only the first ten members are placed; the rest keep the (-1, -1) they started with.
          EXPECT_EQ(ByValue(gLoc[units[i]].x), -1) << "the eleventh and later stay put";
        }
      }
    }
  }
}

TEST_F(DeployTest, BoatsTakeTheFirstFreeDeepWaterNearTheirEdge) {
  struct Case {
    int side;
    int waterFrom, waterTo;  // columns of deep water
    bool blockFirst;
    int x, y;  // expected hex; -1 stays
  };
  const Case kCases[] = {
      {0, 10, 12, false, 10, 5},  {0, 10, 12, true, 10, 6}, {1, 47, 50, false, 47, 5},
      {0, 30, 32, false, -1, -1},  // water only beyond a quarter of the map
      {0, 5, 8, false, -1, -1},    // and none past the first eight columns
  };
  for (const Case& c : kCases) {
    // Start always gives side 0 mission 0, whichever side the boat belongs to.
    Start(0, 3);
    battle->FillHexes(c.waterFrom, 1, c.waterTo, kH - 2, HexSpec{HEX_WATER, -3, 40, 0});
    // The band rows 5 to 30 bound the rows the boat may take.
    gDeployRowMin[c.side] = 5;
    gDeployRowMax[c.side] = 30;
    if (c.blockFirst) battle->AddUnit(c.side, kClassRifles, c.waterFrom, 5);
    const int16_t boat = battle->AddUnit(c.side, kClassLandingBarge, -1, -1);
    PlaceBoatOnWater(boat);
    EXPECT_EQ(ByValue(gLoc[boat].x), c.x) << "side " << c.side << " water " << c.waterFrom;
    EXPECT_EQ(ByValue(gLoc[boat].y), c.y) << "side " << c.side << " water " << c.waterFrom;
  }
}

TEST_F(DeployTest, CarriersPairWithInfantryThatFits) {
  struct Case {
    const char* what;
    uint8_t carrierClass;
    int turn;
    bool farApart, garrison, beach;
    int loaded;  // passengers aboard afterwards
    bool paired;
  };
  // Three squads are offered every time, so a loaded count of 2 shows that capacity, not supply,
  // stopped the boarding.
  const Case kCases[] = {
      {"before the battle two squads of the formation board", kClassTruck, 0, false, false, false,
       2, true},
      {"a half-track too", kClassHalftrack, 0, false, false, false, 2, true},
      {"a tank carries nobody", kClassTank, 0, false, false, false, 0, false},
      {"a garrison is paired but walks", kClassTruck, 0, false, true, false, 0, true},
      {"later, far apart: paired only", kClassTruck, 3, true, false, false, 0, true},
      {"later, side by side: one boards", kClassTruck, 3, false, false, false, 1, true},
      {"a truck on a beach map stays empty", kClassTruck, 0, false, false, true, 0, false},
  };
  for (const Case& c : kCases) {
    Start(0, 3);
    gScenario.turn = static_cast<uint8_t>(c.turn);
    gBeach = c.beach ? 1 : 0;
    const int16_t f = battle->AddFormation(0);
    const int16_t carrier = battle->AddUnit(0, c.carrierClass, 10, 10, f);
    gUnit[carrier].liftCapacity = 20;  // two squads of eight
    gUnit[carrier].swim = 0;
    std::vector<int16_t> squads;
    for (int i = 0; i < 3; ++i) {
      squads.push_back(
          battle->AddUnit(0, kClassRifles, c.farApart ? 30 : 10, 10 + (c.farApart ? i : 0), f));
      gUnit[squads.back()].garrison = c.garrison ? 1 : 0;
    }
    PairCarrierWithInfantry(carrier, 0);
    int aboard = 0;
    // A squad counts as aboard when the carrier is its top carrier.
    for (int16_t s : squads) aboard += TopCarrier(s) == carrier ? 1 : 0;
    EXPECT_EQ(aboard, c.loaded) << c.what;
    EXPECT_EQ(gUnit[carrier].carrierPartner >= 0, c.paired) << c.what;
    if (c.paired) {
      // Pairing links both ways, and the first squad made is the one linked back to the carrier.
      EXPECT_EQ(ByValue(gUnit[squads[0]].carrierPartner), carrier) << c.what;
    }
    EXPECT_BATTLE_INVARIANTS(*battle);
  }
  gBeach = 0;
}

TEST_F(DeployTest, DefenderPostsAHiddenOutpostTowardsTheEnemy) {
  Start(0, 3);
  // Trees cover every playable hex, so the outpost can be hidden wherever it goes.
  battle->FillHexes(1, 1, kW - 2, kH - 2, HexSpec{HEX_TREES});
  gScenario.objectiveX[0] = 45;
  gScenario.objectiveY[0] = 20;
  // Side 1's units sit at the start of the table: the path walker is the
  // side's first unit, whatever its number.
  const int16_t command = Formation(1, kClassRifles, 2, 2);
  const int16_t outpost = Formation(1, kClassRifles, 3, 6);
  Formation(0, kClassRifles, 2, 2);
  gCurrentSide = 1;
  PlaceForwardOutpost();
  int posted = 0;
  for (int16_t u : Members(outpost)) {
    if (!gLoc[u].hidden) continue;
    ++posted;
    // With kW = 60 the posted units must stand in columns 35 to 45, between the east part of the
    // map and the objective, and within 2 rows of its row.
    EXPECT_GE(ByValue(gLoc[u].x), static_cast<int>(0.6 * kW) - 1);
    EXPECT_LE(ByValue(gLoc[u].x), 45);
    EXPECT_NEAR(ByValue(gLoc[u].y), 20, 2);
    EXPECT_EQ(ByValue(gLoc[u].facing), 3);
  }
  // All three members of the second formation are posted.
  EXPECT_EQ(posted, 3);
  for (int16_t u : Members(command)) EXPECT_EQ(ByValue(gLoc[u].x), kW - 2) << "the command stays";

  // No objective on the map: no outpost.
  Start(0, 3);
  const int16_t again = Formation(1, kClassRifles, 2, 2);
  Formation(1, kClassRifles, 2, 6);
  gCurrentSide = 1;
  PlaceForwardOutpost();
  for (int16_t u : Members(again)) EXPECT_EQ(ByValue(gLoc[u].x), kW - 2);
}

TEST_F(DeployTest, HelicoptersAreHeldBackAsReinforcements) {
  for (int scenario = 0; scenario < 2; ++scenario) {
    Start(0, 3);
    gGameMode = 0;
    // A nonzero scenarioBattle stands for a stored scenario, in which nothing may be scheduled.
    gScenario.scenarioBattle = static_cast<uint8_t>(scenario);
    Formation(0, kClassRifles, 2, 2);
    const int16_t f = battle->AddFormation(0);
    const int16_t loaded = battle->AddUnit(0, kClassHelicopter, 1, 20, f);
    const int16_t empty = battle->AddUnit(0, kClassHelicopter, 1, 22, f);
    gForm[f].hqUnit = loaded;
    gUnit[loaded].liftCapacity = 20;
    const int16_t rider = battle->AddUnit(0, kClassRifles, -1, -1, f);
    // Only the first helicopter carries a rider, which Board puts inside it.
    battle->Board(loaded, rider);
    DeployComputerSide(0);
    if (scenario) {
      EXPECT_EQ(int{gUnit[loaded].reinforceTurn}, 0) << "nothing scheduled in a stored scenario";
      EXPECT_EQ(int{gUnit[empty].reinforceTurn}, 0);
      continue;
    }
    const int t = gUnit[loaded].reinforceTurn;
    // The loaded helicopter arrives on turns 2 to 20, and the empty one 6 to 14 turns after it.
    EXPECT_GE(t, 2);
    EXPECT_LE(t, 20);
    EXPECT_GE(gUnit[empty].reinforceTurn - t, 6);
    EXPECT_LE(gUnit[empty].reinforceTurn - t, 14);
    for (int16_t h : {loaded, empty}) {
      EXPECT_EQ(int{gUnit[h].arrivalChance}, 100);
      // Column 1 is side 0's west edge column.
      EXPECT_EQ(int{gUnit[h].arrivalX}, 1);
      EXPECT_EQ(int{gUnit[h].offMap}, 1) << "waits off the map";
    }
  }
}

TEST_F(DeployTest, UnitsOnMinesStepTowardsTheirEdgeUntilClear) {
  // Side 0 defends here, so its hold line is column 30 and column 27 is already behind it.
  Start(3, 0);
  gGameMode = 2;
  // Mines over columns 25 to 27: a unit standing on them walks west.
  for (int x = 25; x <= 27; ++x)
    for (int y = 1; y < kH - 1; ++y) gMine[x][y] = 1;
  // The side's first unit goes to the battalion HQ's place; the second,
  // in no placed formation, meets only the corrections.
  battle->AddUnit(0, kClassRifles, 5, 30);
  const int16_t f = Formation(0, kClassRifles, 1, 20);
  const int16_t u = Members(f)[0];
  // Without an HQ the formation is not placed as a whole, so only the step off the mines moves the
  // unit.
  gForm[f].hqUnit = -1;
  battle->Place(u, 27, 20);
  DeployComputerSide(0);
  // From column 27 it steps west through 26 and 25, which are both mined, and stops at 24, the
  // first clear column, keeping its row.
  EXPECT_EQ(ByValue(gLoc[u].x), 24);
  EXPECT_EQ(ByValue(gLoc[u].y), 20);
}

}  // namespace
