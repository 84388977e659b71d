/*
 * Runs the campaign's after-battle pass. It tallies the battle result, then sets new morale and
 * experience for side 0's core units, raises every in-use leader's ratings and promotion points,
 * and promotes or replaces side 0's formation commanders. The order matters. Morale is set before
 * ImproveUnit, so the unit's repriced cost uses the new morale. Leaders gain promotion points
 * before ReviewCommander spends them. Points that are drawn but not spent are stored back into the
 * per-unit and per-leader counters for the next battle.
 */
#include "screens/battle_experience.h"

#include <algorithm>

#include "battle/experience_awards.h"
#include "screens/leader_change.h"
#include "runtime/resources.h"
#include "ui/panes.h"
#include "ui/text.h"
#include "ui/waits.h"
#include "world/battle_state.h"
#include "world/engagement_ranges.h"
#include "world/opfire_table.h"
#include "world/random.h"
#include "world/scenario.h"
#include "world/unit_creation.h"
#include "world/units.h"

namespace {

constexpr int kMaxRating = 140;
constexpr int kMinMorale = 25, kMaxMorale = 95;
constexpr int kMaxPromotionPoints = 110;
constexpr int16_t kLeaderChangeUnit = 222;
enum : int { kPromoted = 1, kReplaced = 2 };

// Special battles are those with gSpecialBattle 1 or 2; they add extra draws to the experience
// points.
bool SpecialBattle() { return gSpecialBattle == 1 || gSpecialBattle == 2; }

// Two draws below n, the first drawn first.
int TwoDraws(int16_t n) {
  const int a = RandomBelow(n);
  return a + RandomBelow(n);
}

// The bound is clamped to the int16_t range because damage + 1 can exceed what RandomBelow takes.
int16_t DrawBelow(int n) { return RandomBelow(static_cast<int16_t>(std::clamp(n, 0, 32767))); }

// The new morale from the battle's result r, the unit's losses and its
// experience.
uint8_t NewMorale(const UnitRecord& u, int r) {
  // Example: morale 60, experience 50, result 1, no losses and a draw of 3 give m = 4, then 64;
  // the floor of 35 and the ceiling of 70 leave 64.
  int m = RandomBelow(5) + r;
  // Losses beyond the men still standing cost up to damage points; a unit with no men left pays a
  // second such draw.
  if (u.damage > u.men) m -= DrawBelow(u.damage + 1);
  if (u.men == 0) m -= DrawBelow(u.damage + 1);
  // A unit already at 80 or more gains at most 2, but the loss draws still apply in full.
  if (u.morale >= 80 && m > 2) m = 2;
  m += u.morale;
  // The floor is 70% of experience and the ceiling is experience + 20; the range 25..95 is applied
  // last.
  m = std::max(m, u.experience * 7 / 10);
  m = std::min(m, u.experience + 20);
  return static_cast<uint8_t>(std::clamp(m, kMinMorale, kMaxMorale));
}

// Spends the unit's points on experience; a veteran pays double, and a unit
// gains at most 16 - experience / 10 steps in one pass.
void ImproveUnit(int16_t unit) {
  UnitRecord& u = gUnit[unit];
  // Points are the banked counter plus two draws of 0..99.
  int points = gUnitExp[unit] + TwoDraws(100);
  if (SpecialBattle()) points += TwoDraws(150);
  const int s = u.experience >= 90 ? 2 : 1;
  int n = 0;
  // Each step costs the current experience, times 2 at 90 or more. Example: experience 40 and 130
  // points pay 40, 41 and 42, reach 43 and leave 7 points.
  while (u.experience * s <= points && u.experience < kMaxRating) {
    points -= u.experience * s;
    u.experience = static_cast<uint8_t>(u.experience + 1);
    ++n;
    // At or past the cap: the cap falls as experience climbs, so the step
    // count can pass it without ever equalling it.
    if (n >= 16 - u.experience / 10) points = 0;
    if (u.experience == 50 || u.experience == 80 || u.experience == 100)
      ReportUnitImprovement(unit);
  }
  // Whatever is left over is banked for the next battle.
  gUnitExp[unit] = AddToCounter(0, points);
  // The unit's cost is repriced from its type slot's base cost, scaled by its new morale and
  // experience; an out-of-range slot leaves the cost unchanged.
  const int16_t slot = AcquireUnitType(unit, -1, -1);
  if (slot >= 0 && slot < kTypeSlotCount)
    u.cost = static_cast<uint16_t>(ScaleCostByQuality(u.morale, u.experience, gTypeSlots[slot].cost));
}

// Spends points on a rating while they reach it, up to 140.
uint8_t RaiseRating(uint8_t rating, int16_t* counter) {
  // Example: rating 60 with 130 points pays 60 and 61, returns 62 and leaves 9 in the counter.
  int points = *counter;
  while (points >= rating && rating < kMaxRating) {
    points -= rating;
    ++rating;
  }
  *counter = AddToCounter(0, points);
  return rating;
}

// The draws are stored in the counters before RaiseRating runs, so each rating spends the banked
// points plus this battle's draws. Rally gets a larger special-battle bonus than the three
// commands.
void ImproveLeader(int16_t l, int r) {
  LeaderRecord& L = gLeader[l];
  int16_t* points = gLeadExp[l];
  int rally = points[0] + TwoDraws(100);
  if (SpecialBattle()) rally += TwoDraws(150);
  points[0] = AddToCounter(0, rally);
  L.rally = RaiseRating(L.rally, &points[0]);
  for (int kind = 0; kind < 3; ++kind) {
    int p = points[1 + kind] + TwoDraws(100);
    if (SpecialBattle()) p += TwoDraws(100);
    points[1 + kind] = AddToCounter(0, p);
    switch (kind) {
      case 0:
        L.infantryCommand = RaiseRating(L.infantryCommand, &points[1]);
        break;
      case 1:
        L.artilleryCommand = RaiseRating(L.artilleryCommand, &points[2]);
        break;
      default:
        L.armourCommand = RaiseRating(L.armourCommand, &points[3]);
        break;
    }
  }
  // A drawn battle gives -6..+3 promotion points; otherwise the draw is 0..9 times the result, so
  // a negative result takes points away.
  int p = r == 0 ? RandomBelow(10) - 6 : RandomBelow(10) * r;
  p += L.promotionPoints;
  // The chance of the +5 kill bonus rises with kills, reaching certainty at 400 kills.
  if (RandomBelow(400) < L.kills) p += 5;
  L.promotionPoints = static_cast<uint8_t>(std::clamp(p, 0, kMaxPromotionPoints));
}

void AnnounceLeader(int16_t leader, int16_t formation, int kind) {
  if (gLeaderChangeShown) gLeaderChangeShown(leader, formation, kLeaderChangeUnit, kind);
}

// An HQ commander below rank 5 is replaced at rank 6, and one at rank 5 is promoted to 6.
// Elsewhere, ranks below 3 are replaced at 6 and rank 3 is promoted to 4. From there on, 100
// promotion points buy a chance at promotion (up to rank 10): at rank 6 the two draws must sum
// above 150. A failed chance halves the points, and ranks above 10 are cut back to 10.
void ReviewCommander(int16_t formation, int16_t hq) {
  const int16_t l = gForm[formation].commander;
  if (!IsUnitIndex(l)) return;
  LeaderRecord& L = gLeader[l];
  const int k = L.rank;
  const bool isHq = formation == hq;
  if (isHq && k < 5) {
    L.rank = 6;
    AnnounceLeader(l, formation, kReplaced);
  } else if (isHq && k < 6) {
    L.rank = static_cast<uint8_t>(k + 1);
    AnnounceLeader(l, formation, kPromoted);
  } else if (k < 3) {
    L.rank = 6;
    AnnounceLeader(l, formation, kReplaced);
  } else if (k < 4) {
    L.rank = static_cast<uint8_t>(k + 1);
    AnnounceLeader(l, formation, kPromoted);
  } else if (L.promotionPoints > 99 && k < 10) {
    // The HQ commander in a special battle is always promoted once he holds the points.
    if (TwoDraws(100) > 25 * k || (isHq && SpecialBattle())) {
      L.promotionPoints = static_cast<uint8_t>(L.promotionPoints - 100);
      L.rank = static_cast<uint8_t>(k + 1);
      AnnounceLeader(l, formation, kPromoted);
    } else {
      L.promotionPoints = static_cast<uint8_t>(L.promotionPoints / 2);
    }
  } else if (k > 10) {
    L.rank = 10;
  }
}

}  // namespace



void ApplyBattleExperience() {
  LayoutScreenPanes(0);
  ResetEngagementRanges();
  // Only results -2..2 are tallied, each in row r + 2.
  const int r = gScenario.result[0];
  if (r >= -2 && r <= 2) {
    const int16_t count = gScenario.resultCount[r + 2][0];
    gScenario.resultCount[r + 2][0] = AddToCounter(count, 1);
  }

  for (int16_t i = 0; i < kMaxUnits; ++i) {
    UnitRecord& u = gUnit[i];
    if (!u.inUse || u.side != 0 || u.coreUnit != 1) continue;
    u.morale = NewMorale(u, r);
    // Every core unit gets new morale, but only those below STATUS_ABANDONED gain experience.
    if (u.status < STATUS_ABANDONED) ImproveUnit(i);
  }

  for (int16_t l = 0; l < kMaxUnits; ++l)
    if (gLeader[l].inUse) ImproveLeader(l, r);

  // The formation that NextFormationOfSide returns after -1 for side 0 is treated as the HQ.
  const int16_t hq = NextFormationOfSide(-1, 0);
  for (int16_t f = 0; f < kMaxFormations; ++f)
    if (gForm[f].inUse && gForm[f].side == 0) ReviewCommander(f, hq);

  TileBackground(0);
}
