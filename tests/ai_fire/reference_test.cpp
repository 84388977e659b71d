// The bombardment planners answer their nearby-unit weights from a grid
// built once per call instead of asking NearbyUnitWeight for every pair.
// Here they are compared with the straightforward routines, written out as
// the rules state them, on a crowded seeded battlefield: the same targets,
// the same orders and the same random draws.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "ai/fire_support.h"
#include "battle/air_support.h"
#include "battle/line_of_sight.h"
#include "tests/ai_fire/fire_fixture.h"
#include "world/class_tables.h"
#include "world/hexgeom.h"
#include "world/map_data.h"
#include "world/map_objects.h"
#include "world/random.h"

namespace firetest {
namespace {

// Shorthand for ClassIn, so the class lists below read as plain membership tests.
bool In(uint8_t k, std::initializer_list<int> list) { return ClassIn(k, list); }

// Returns the side's best bombardment target for the spotter, or -1. air adds 20 for each
// undamaged unit of classes 44, 223, 215 and 214 with a negative order. Targets on a border row or
// column, with status above 1, that moved 5 or more hexes or were already targeted are skipped;
// hidden ones are skipped unless they have fired.
int16_t ReferenceBestTarget(int spotter) {
  const int side = gLoc[spotter].side;
  int air = 0;
  for (int u = 0; u < gUnitCount; ++u)
    if (gUnit[u].inUse && gLoc[u].side == side && In(gUnit[u].unitClass, {44, 223, 215, 214}) &&
        gUnit[u].order < 0 && gUnit[u].damage == 0)
      air += 20;
  int64_t best = 0;
  int16_t target = -1;
  for (int t = 0; t < gUnitCount; ++t) {
    const UnitRecord& u = gUnit[t];
    const MapObject& o = gLoc[t];
    if (!u.inUse || o.side == side || o.x <= 0 || o.x >= gMaxX - 1 || o.y <= 0 ||
        o.y >= gMaxY - 1 || u.status > 1 || u.hexesMoved >= 5 || u.targetedCount != 0 ||
        (o.hidden && u.shotsFired == 0))
      continue;
    const int g = UnitRange(spotter, t);
    const uint8_t k = u.unitClass;
    const int kind = gClassMoveKind[k];
    const bool seen = gLosList[spotter][t] == 1;
    int64_t score = -1;
    // For move kind 0 or 1 beyond 2 hexes, men are scaled by the class factors 25, 6 and 3, then
    // by 6 when seen and by 4. Example: 5 men in a factor-6 class who are seen give 5 x 6 x 6 x 4
    // = 720. With f = 0 and e = 3 that becomes 720 x 7 = 5040; when f is nonzero and e is not
    // above 2f, the target is dropped.
    if (kind <= 1 && g > 2 && k != 0) {
      const int f = NearbyUnitWeight(spotter, t, 1), e = NearbyUnitWeight(spotter, t, 0);
      score = u.men;
      if (In(k, {2, 16, 19, 29, 30, 48, 55, 56, 57, 63, 129, 142, 146, 165, 204, 206, 207, 208,
                 209, 212, 213, 229, 243, 244}))
        score *= 25;
      const bool inf = In(k, {1, 3, 4, 6, 20, 40, 51, 149, 150, 185, 186, 218, 240, 241, 244, 254}) ||
                       (k >= 64 && k <= 101) || (k >= 109 && k <= 119) || (k >= 140 && k <= 147) ||
                       (k >= 160 && k <= 166) || (k >= 168 && k <= 174) ||
                       (k >= 176 && k <= 179) || (k >= 189 && k <= 195) ||
                       (k >= 224 && k <= 228) || (k >= 230 && k <= 234) || (k >= 246 && k <= 250);
      if (inf) score *= 6;
      if ((k >= 23 && k <= 28) || (k >= 120 && k <= 127) ||
          In(k, {130, 136, 138, 167, 217, 219, 220, 237, 238, 239, 245, 251}) || u.fireControl > 4)
        score *= 3;
      if (k == 54) score = 1;
      if (seen) score *= 6;
      score *= 4;
      if (f == 0)
        score *= e + 4;
      else if (e > 2 * f)
        score *= e - f;
      else
        score = -1;
    } else if (kind >= 2 && kind != 7 && k != 0) {
      // RandomBelow is drawn only for targets whose armour[6][0] is 1 or less, so the number of
      // draws depends on which targets reach this branch.
      int64_t base = u.armour[6][0] > 1 ? 2 : 1 + RandomBelow(3);
      if (seen) base *= 4;
      const int f = NearbyUnitWeight(spotter, t, 1), e = NearbyUnitWeight(spotter, t, 0);
      score = base + e - f;
      // When air units are idle, score becomes air x (score + e - 10f), and it is multiplied by 4
      // more when f is 0.
      if (air > 0) {
        score = air * (score + e - 10 * f);
        if (f == 0) score *= 4;
      }
      if ((k >= 23 && k <= 30) || (k >= 120 && k <= 130) ||
          In(k, {2, 16, 19, 21, 22, 38, 48, 56, 57, 133, 136, 137, 138, 181, 204, 206, 207, 208,
                 209, 212, 213, 217, 219, 220, 237, 238, 239, 245, 251}))
        score *= 6;
    }
    // best starts at 0, so only positive scores win, and on a tie the lower index stays. A hidden
    // target needs fireSupport equal to 1.
    if (score > best && (!o.hidden || u.fireSupport == 1)) {
      best = score;
      target = static_cast<int16_t>(t);
    }
  }
  return target;
}

// Only for a side the computer plays. Each plotted bombardment or cluster mission of a live unit
// with status 1 or less either moves toward the best enemy within 10 hexes of its target or is
// cancelled.
void ReferenceShift(int side) {
  if (!ComputerPlaysSide(side)) return;
  const int mission = gScenario.mission[side];
  for (int i = 0; i < gUnitCount; ++i) {
    UnitRecord& u = gUnit[i];
    if (!u.inUse || u.side != side || u.status > 1 || gLoc[i].side != side) continue;
    if (u.order != ORDER_BOMBARD && u.order != ORDER_CLUSTER_MISSION) continue;
    if (HasAntiRadiationMissile(i)) continue;
    const int16_t px = u.targetX, py = u.targetY;
    // best starts at -99, so any enemy inside the edge margin sets it, even one with a negative e
    // - f.
    int best = -99, own = 0, enemy = 0, bx = 0, by = 0;
    for (int k = 0; k < gUnitCount; ++k) {
      const UnitRecord& r = gUnit[k];
      const MapObject& o = gLoc[k];
      if (!r.inUse || r.status > 3 || o.hidden) continue;
      const int d = HexDistance(px, py, o.x, o.y);
      if (o.side != side && d < 10) {
        if (d < 4) ++enemy;
        const int f = NearbyUnitWeight(i, k, 1);
        int e = NearbyUnitWeight(i, k, 0);
        // When mission is 2 or higher, e is doubled for an enemy on a hex with any of the flags
        // 0x3c0.
        if (mission >= 2 && InMapStorage(o.x, o.y) && (gBlock[o.x][o.y].flags & 0x3c0u)) e *= 2;
        // Only hexes at least 2 inside every map edge can become the new target.
        if (e - f > best && o.x >= 2 && o.x <= gMaxX - 3 && o.y >= 2 && o.y <= gMaxY - 3) {
          best = e - f;
          bx = o.x;
          by = o.y;
        }
      } else if (o.side == side && d < 4 && r.men > r.damage) {
        ++own;
      }
    }
    // Units of classes 44 and 223 over a hex with the flags 0x300 never shift, and the added 10
    // enemies make cancelling need more than 20 own units near it.
    if (In(u.unitClass, {44, 223}) && (gBlock[px][py].flags & 0x300u)) {
      enemy += 10;
      best = 0;
    }
    // If the best hex is the plotted one, the unit falls through to the cancel rule.
    if (best > 0 && (bx != px || by != py)) {
      const int d = HexDistance(px, py, static_cast<int16_t>(bx), static_cast<int16_t>(by));
      // A shift of more than 5 hexes, or a countdown above 4, leaves the order as it is and skips
      // the cancel rule too.
      if (d > 5 || u.missionCountdown > 4) continue;
      u.targetX = static_cast<uint8_t>(bx);
      u.targetY = static_cast<uint8_t>(by);
      // The countdown grows by half the shift, rounded down: a 5-hex move adds 2.
      u.missionCountdown = static_cast<uint8_t>(u.missionCountdown + d / 2);
    } else if (own > 2 * enemy && u.missionCountdown < 6) {
      u.order = ORDER_NONE;
      u.shotsFired = 0;
      u.firedMark = 0;
      std::memset(u.weaponShots, 0, sizeof u.weaponShots);
      u.targetFireCount = 0;
    }
  }
}

class ReferenceTest : public FireTest {
 protected:
  // 150 units a side crowded onto an 80 x 60 map: a mix of infantry, teams,
  // guns, vehicles and aircraft, some hidden, routed, moved or targeted
  // lately, some off the map, many with bombardments plotted; and ten
  // carriers a side with infantry aboard.
  void Crowd() {
    Prepare(80, 60);
    gGameMode = 3;
    gScenario.mission[0] = 2;
    // A fixed seed, so the crowded field is the same on every run.
    std::mt19937 rng(38);
    static constexpr uint8_t kClasses[] = {1, 2, 4, 5, 9, 10, 12, 16, 21, 24, 26, 44, 54, 57, 63, 130, 151, 223};
    for (int x = 1; x < 79; ++x)
      for (int y = 1; y < 59; ++y)
        if (rng() % 9 == 0) gBlock[x][y].flags |= rng() % 2 ? HEX_ROAD : HEX_WOOD_BRIDGE;
    for (int i = 0; i < 300; ++i) {
      const int side = i % 2;
      // sizeof gives the element count because the elements are single bytes.
      const uint8_t cls = kClasses[rng() % (sizeof kClasses)];
      const bool off = rng() % 12 == 0;
      const int x = off ? -1 : static_cast<int>(rng() % 80);
      const int y = off ? -1 : static_cast<int>(rng() % 60);
      const int16_t u = battle->AddUnit(side, cls, x, y);
      UnitRecord& r = gUnit[u];
      // Most units get status 0; one in eight draws a status from 0 to 4, so the status filters
      // are exercised.
      r.status = static_cast<uint8_t>(rng() % 8 == 0 ? rng() % 5 : 0);
      r.hexesMoved = static_cast<uint8_t>(rng() % 8);
      r.targetedCount = static_cast<uint8_t>(rng() % 6 == 0);
      r.shotsFired = static_cast<uint8_t>(rng() % 3);
      r.fireSupport = static_cast<uint8_t>(rng() % 2);
      r.fireControl = static_cast<uint8_t>(rng() % 8);
      r.men = static_cast<uint8_t>(1 + rng() % 10);
      r.damage = static_cast<int16_t>(rng() % 4 == 0 ? rng() % 12 : 0);
      r.armour[6][0] = static_cast<uint8_t>(rng() % 4);
      r.order = ORDER_NONE;
      gLoc[u].hidden = static_cast<uint8_t>(rng() % 5 == 0);
      if (rng() % 3 == 0) {
        r.order = rng() % 4 ? ORDER_BOMBARD : ORDER_CLUSTER_MISSION;
        r.targetX = static_cast<uint8_t>(2 + rng() % 76);
        r.targetY = static_cast<uint8_t>(2 + rng() % 56);
        r.missionCountdown = static_cast<uint8_t>(rng() % 8);
      }
    }
    // Carriers with infantry aboard: the passengers count where their
    // carrier stands.
    for (int i = 0; i < 20; ++i) {
      const int side = i % 2;
      const int16_t carrier = battle->AddUnit(side, 24, static_cast<int>(1 + rng() % 78),
                                              static_cast<int>(1 + rng() % 58));
      const int16_t rider = battle->AddUnit(side, 1, gLoc[carrier].x, gLoc[carrier].y);
      battle->Board(carrier, rider);
      // Orders are cleared on both, so no carrier or rider carries a plotted mission into the
      // shift pass.
      gUnit[carrier].order = gUnit[rider].order = ORDER_NONE;
    }
    // Sight is a fixed pattern: a pair counts as seen when (7a + 13b) is divisible by 5, about one
    // pair in five.
    for (int a = 0; a < gUnitCount; ++a)
      for (int b = 0; b < gUnitCount; ++b) gLosList[a][b] = static_cast<uint8_t>((a * 7 + b * 13) % 5 == 0);
  }
};

TEST_F(ReferenceTest, BestBombardTargetMatchesTheStraightforwardScoring) {
  Crowd();
  int found = 0;
  // Every third unit acts as spotter. Both routines start from the same seed, and matching
  // gRandomState shows that they made the same random draws, not only that they picked the same
  // target.
  for (int spotter = 0; spotter < gUnitCount; spotter += 3) {
    battle->Seed(static_cast<uint32_t>(1000 + spotter));
    const int16_t expected = ReferenceBestTarget(spotter);
    const uint32_t expectedState = gRandomState;
    battle->Seed(static_cast<uint32_t>(1000 + spotter));
    EXPECT_EQ(BestBombardTarget(spotter), expected) << "spotter " << spotter;
    EXPECT_EQ(gRandomState, expectedState) << "spotter " << spotter;
    found += expected >= 0;
  }
  // Guards against a fixture in which every spotter finds nothing, which would make the comparison
  // empty.
  EXPECT_GT(found, 20);  // the fixture does give targets
}

TEST_F(ReferenceTest, ShiftBombardTargetsMatchesTheStraightforwardPass) {
  Crowd();
  // Copy of every unit record, restored before each routine so that both start from identical
  // state for each side.
  std::vector<UnitRecord> before(gUnit, gUnit + kMaxUnits);
  for (int side = 0; side < 2; ++side) {
    std::copy(before.begin(), before.end(), gUnit);
    ReferenceShift(side);
    std::vector<UnitRecord> expected(gUnit, gUnit + kMaxUnits);
    std::copy(before.begin(), before.end(), gUnit);
    ShiftBombardTargets(side);
    int changed = 0;
    for (int u = 0; u < kMaxUnits; ++u) {
      // Whole records are compared byte for byte, so every field either pass writes must agree.
      EXPECT_EQ(std::memcmp(&gUnit[u], &expected[u], sizeof(UnitRecord)), 0) << "unit " << u;
      changed += std::memcmp(&gUnit[u], &before[u], sizeof(UnitRecord)) != 0;
    }
    // Requires more than five changed records per side, so the pass really shifts or cancels
    // missions rather than passing with nothing done.
    EXPECT_GT(changed, 5) << "side " << side;  // the fixture does shift and cancel
  }
}

}  // namespace
}  // namespace firetest
