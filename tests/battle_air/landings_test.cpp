// Gliders and paratroop transports on a 40 x 40 map, headless: landings on
// clear ground, woods and water, crash landings of gliders that were hit,
// drops with their scatter and aborts, the jump of each passenger and the
// landing roll of every parachutist.
#include "battle/landings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "world/hexgeom.h"
#include "world/map_objects.h"
#include "world/scenario.h"
#include "world/map_data.h"
#include "tests/battle_air/air_test_support.h"

namespace {

using airtest::AirTest;
using battletest::ByValue;
using battletest::HexSpec;
using battletest::kClassAmmoCarrier;
using battletest::kClassGlider;
using battletest::kClassRifles;

constexpr uint8_t kParatroopTransport = 60;
constexpr uint8_t kParatroops = 96;

class LandingTest : public AirTest {
 protected:
  // A transport or glider with a mission to (x, y) carrying n squads.
  int16_t Loaded(uint8_t unitClass, int x, int y, int n, std::vector<int16_t>* squads) {
    const int16_t a = Aircraft(0, unitClass, x, y, 4);
    battle->Unit(a).experience = 0;  // no scatter
    for (int i = 0; i < n; ++i) {
      const int16_t s = battle->AddUnit(0, kParatroops, -1, -1);
      battle->Board(a, s);
      if (squads) squads->push_back(s);
    }
    return a;
  }
};

TEST_F(LandingTest, GliderLandsByTheGroundOfItsLandingZone) {
  struct Case {
    const char* ground;
    HexSpec hex;
    std::vector<std::string> outcomes;
    bool passengersSurvive;
  } cases[] = {
      {"clear", {}, {"lands OK", "makes a heavy landing!"}, true},
      {"woods",
       {battletest::HexSpec{HEX_TREES}},
       {"lands OK", "makes a heavy landing!", "crash lands!"},
       true},
      {"water", {battletest::HexSpec{HEX_WATER, -3}}, {"crash lands!"}, false},
  };
  for (const Case& c : cases) {
    for (uint32_t seed = 1; seed <= 5; ++seed) {
      SCOPED_TRACE(testing::Message() << c.ground << ", seed " << seed);
      TearDown();
      SetUp();
      battle->Seed(seed);
      battle->SetHex(20, 20, c.hex);
      std::vector<int16_t> squads;
      const int16_t g = Loaded(kClassGlider, 20, 20, 2, &squads);

      AirLanding(g);

      EXPECT_TRUE(Printed("on finals for LZ 20:20"));
      int seen = 0;
      std::string outcome;
      for (const std::string& o : c.outcomes)
        if (Printed(o)) {
          ++seen;
          outcome = o;
        }
      EXPECT_EQ(seen, 1);
      EXPECT_EQ(ByValue(gUnit[g].status), STATUS_DESTROYED) << "a glider is used up by its landing";
      EXPECT_EQ(ByValue(gUnit[g].passenger), -1);
      for (int16_t s : squads) {
        if (outcome == "crash lands!" && gUnit[s].status == STATUS_DESTROYED)
          continue;  // lost with it
        EXPECT_TRUE(c.passengersSurvive);
        EXPECT_EQ(ByValue(gLoc[s].x), 20);
        EXPECT_EQ(ByValue(gLoc[s].y), 20);
      }
      if (!c.passengersSurvive) {
        for (int16_t s : squads) EXPECT_EQ(ByValue(gUnit[s].status), STATUS_DESTROYED);
      }
      EXPECT_BATTLE_INVARIANTS(*battle);
    }
  }
}

TEST_F(LandingTest, GliderHitUntilGoingDownCrashLandsOnItsZone) {
  // The zone lies a few hexes in from the east edge: the glider reaches it
  // before it loses its height. A skilled crew sometimes gets out of the
  // wreck, hurt by the crash; no unit fired at them.
  int gotOut = 0;
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    TearDown();
    SetUp();
    battle->Seed(seed);
    std::vector<int16_t> squads;
    const int16_t g = Loaded(kClassGlider, 33, 20, 1, &squads);
    battle->Unit(g).damage = 4;
    battle->Unit(g).experience = 95;
    AirLanding(g);
    EXPECT_TRUE(Printed("GOING DOWN ***"));
    EXPECT_TRUE(Printed("crash lands!"));
    EXPECT_FALSE(Printed("lands OK"));
    EXPECT_EQ(ByValue(gUnit[g].status), STATUS_DESTROYED);
    if (gUnit[squads[0]].status < STATUS_DESTROYED) {
      ++gotOut;
      // Out on the glider's hex; the casualties may pull them back a hex.
      EXPECT_LE(HexDistance(gLoc[squads[0]].x, gLoc[squads[0]].y, gLoc[g].x, gLoc[g].y), 1);
    }
    EXPECT_BATTLE_INVARIANTS(*battle);
  }
  EXPECT_GT(gotOut, 0);
  EXPECT_LT(gotOut, 12);
}

TEST_F(LandingTest, ParadropScattersTheStickAndLandsEveryJumper) {
  std::vector<int16_t> squads;
  const int16_t t = Loaded(kParatroopTransport, 20, 20, 3, &squads);
  battle->Unit(t).experience = 90;  // scattered zone
  gScenario.visibility = 8;

  Paradrop(t);

  EXPECT_TRUE(Printed("on finals for DZ"));
  EXPECT_TRUE(Printed("returns to base "));
  EXPECT_EQ(ByValue(gUnit[t].offMap), 1);
  EXPECT_EQ(ByValue(gUnit[t].passenger), -1);
  for (int16_t s : squads) {
    EXPECT_EQ(ByValue(gUnit[s].specialMode), 1) << "in the air until it lands";
    EXPECT_EQ(ByValue(gUnit[s].carriedBy), -1);
    EXPECT_GE(ByValue(gLoc[s].icon), 2129);
    EXPECT_LE(ByValue(gLoc[s].icon), 2131);
  }
  // The stick spreads along the flight path, one jumper after another.
  EXPECT_FALSE(gLoc[squads[0]].x == gLoc[squads[1]].x && gLoc[squads[1]].x == gLoc[squads[2]].x &&
               gLoc[squads[0]].y == gLoc[squads[1]].y && gLoc[squads[1]].y == gLoc[squads[2]].y);
  EXPECT_BATTLE_INVARIANTS(*battle);

  LandingCasualties(0);
  int total = 0;
  for (int16_t s : squads) {
    EXPECT_EQ(ByValue(gUnit[s].specialMode), 0);
    EXPECT_EQ(ByValue(gUnit[s].aircraft), 0);
    EXPECT_EQ(ByValue(gLoc[s].altitude), 0);
    total += gUnit[s].menLost;
  }
  EXPECT_EQ(Count("lands ") + Count("casualties on landing"), 3);
  if (total > 0) {
    EXPECT_TRUE(Printed("casualties on landing"));
  }
  EXPECT_BATTLE_INVARIANTS(*battle);
}

TEST_F(LandingTest, DamagedTransportAbortsAndItsJumpersGoOutOnTheWay) {
  std::vector<int16_t> squads;
  const int16_t t = Loaded(kParatroopTransport, 20, 20, 4, &squads);
  battle->Unit(t).damage = 3;  // aborts on the first step
  Paradrop(t);
  EXPECT_TRUE(Printed("aborts "));
  EXPECT_FALSE(Printed("returns to base "));
  int jumped = 0;
  for (int16_t s : squads) jumped += gUnit[s].specialMode == 1;
  int aboard = 0;
  for (int16_t p = gUnit[t].passenger; p >= 0; p = gUnit[p].passenger) ++aboard;
  EXPECT_EQ(jumped + aboard, 4);
  EXPECT_GT(jumped, 0) << "jumpers go out at random on the way";
  EXPECT_EQ(ByValue(gUnit[t].offMap), 1);
  EXPECT_EQ(ByValue(gUnit[t].order), ORDER_NONE);
  EXPECT_BATTLE_INVARIANTS(*battle);
}

TEST_F(LandingTest, DropPassengerTakesOnlyLiveUnitsAndMendsTheChain) {
  std::vector<int16_t> squads;
  const int16_t t = Loaded(kParatroopTransport, 20, 20, 2, &squads);
  battle->Place(t, 20, 20);
  // The head of the chain (loaded last) jumps; the next one now rides
  // directly behind the transport.
  EXPECT_EQ(DropPassenger(t), 1);
  EXPECT_EQ(ByValue(gUnit[t].passenger), squads[0]);
  EXPECT_EQ(ByValue(gUnit[squads[0]].carriedBy), t);
  EXPECT_EQ(ByValue(gUnit[squads[1]].specialMode), 1);
  EXPECT_EQ(ByValue(gUnit[squads[1]].unloadedMark), 1);
  EXPECT_NE(ByValue(gLoc[squads[1]].x), -1);
  EXPECT_BATTLE_INVARIANTS(*battle);

  // Numbers that name no live unit: the unit count itself, beyond it, and
  // a freed record.
  for (int16_t bad :
       {static_cast<int16_t>(gUnitCount), static_cast<int16_t>(999), static_cast<int16_t>(-5)}) {
    SCOPED_TRACE(bad);
    const int16_t kept = battle->Unit(t).passenger;
    battle->Unit(t).passenger = bad;
    EXPECT_EQ(DropPassenger(t), 0);
    battle->Unit(t).passenger = kept;
  }
  EXPECT_EQ(DropPassenger(static_cast<int>(gUnitCount)), 0);
  EXPECT_EQ(DropPassenger(t), 1);
  EXPECT_EQ(DropPassenger(t), 0) << "nobody left";
}

TEST_F(LandingTest, LandingRollByUnitAndGround) {
  struct Case {
    const char* what;
    uint8_t unitClass;
    uint8_t men;
    HexSpec hex;
    int maxLoss;
    bool alwaysDestroyed;
  } cases[] = {
      {"small para unit in the open", kParatroops, 2, {}, 1, false},
      {"lone ammunition carrier", kClassAmmoCarrier, 1, {battletest::HexSpec{HEX_TREES}}, 0, false},
      {"rifles into woods", kClassRifles, 8, {battletest::HexSpec{HEX_TREES}}, 8, false},
      {"paratroops into water", kParatroops, 8, {battletest::HexSpec{HEX_WATER, -3}}, 8, true},
  };
  for (const Case& c : cases) {
    for (uint32_t seed = 1; seed <= 20; ++seed) {
      SCOPED_TRACE(testing::Message() << c.what << ", seed " << seed);
      TearDown();
      SetUp();
      battle->Seed(seed);
      battle->SetHex(20, 20, c.hex);
      const int16_t u = battle->AddUnit(0, c.unitClass, 20, 20);
      battle->Unit(u).men = c.men;
      battle->Unit(u).specialMode = 1;
      battle->Unit(u).aircraft = 1;
      gLoc[u].altitude = 2;

      LandingCasualties(0);

      const int lost = gUnit[u].menLost;
      EXPECT_LE(lost, c.maxLoss);
      EXPECT_EQ(ByValue(gUnit[u].specialMode), 0);
      if (c.alwaysDestroyed) {
        EXPECT_EQ(ByValue(gUnit[u].status), STATUS_DESTROYED);
      }
      if (lost > 0 && !c.alwaysDestroyed) {
        EXPECT_EQ(ByValue(gUnit[u].damage), lost);
      }
      EXPECT_BATTLE_INVARIANTS(*battle);
    }
  }
}

TEST_F(LandingTest, ResolveLandingsWaitsAWholeTurnBeforeTheFirstTurn) {
  const int16_t first = Loaded(kParatroopTransport, 20, 20, 1, nullptr);
  const int16_t second = Loaded(kClassGlider, 22, 20, 1, nullptr);
  battle->Unit(first).missionCountdown = 3;
  battle->Unit(second).missionCountdown = 0;
  gScenario.turn = 0;
  ResolveLandings(0);
  EXPECT_EQ(ByValue(gUnit[first].missionCountdown), 6);
  EXPECT_EQ(ByValue(gUnit[second].order), ORDER_BOMBARD) << "the rest of the pass waits";
  EXPECT_FALSE(Printed("on finals"));

  gScenario.turn = 1;
  battle->Unit(first).missionCountdown = 6;  // not yet due
  ResolveLandings(0);
  EXPECT_EQ(ByValue(gUnit[first].order), ORDER_BOMBARD);
  EXPECT_EQ(ByValue(gUnit[second].status), STATUS_DESTROYED);
  EXPECT_TRUE(Printed("on finals for LZ"));
}

TEST_F(LandingTest, ZoneOnTheEdgeBandIsStillReached) {
  // A zone two hexes in from an edge lies inside the band where a flight
  // enters the map: the glider comes in from the next hex.
  for (int x : {2, 38}) {
    SCOPED_TRACE(x);
    TearDown();
    SetUp();
    const int16_t g = Loaded(kClassGlider, x, 20, 1, nullptr);
    AirLanding(g);
    EXPECT_TRUE(Printed("lands OK") || Printed("heavy landing") || Printed("crash lands!"));
    EXPECT_EQ(ByValue(gUnit[g].status), STATUS_DESTROYED);
  }
}

TEST_F(LandingTest, ZoneMovedInFromTheBorderStaysOnASmallMap) {
  // A zone on the border is moved to the middle of the map and spread
  // downwards by up to 14 rows: on a 24 x 24 map that would lie beyond the
  // edge, where the glider never arrives.
  for (uint32_t seed = 1; seed <= 8; ++seed) {
    SCOPED_TRACE(seed);
    battle.reset();
    battle = std::make_unique<battletest::BattleHarness>(24, 24, seed);
    const int16_t g = Loaded(kClassGlider, 0, 0, 1, nullptr);
    AirLanding(g);
    int x = -1, y = -1;
    for (const std::string& line : battle->Messages()) {
      const size_t at = line.find("LZ ");
      if (at != std::string::npos) std::sscanf(line.c_str() + at, "LZ %d:%d", &x, &y);
    }
    EXPECT_GE(x, 2);
    EXPECT_LE(x, 22);
    EXPECT_GE(y, 2);
    EXPECT_LE(y, 22);
    EXPECT_EQ(ByValue(gUnit[g].status), STATUS_DESTROYED) << "it landed";
  }
}

}  // namespace
