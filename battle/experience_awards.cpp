/*
 * Gives experience for firing, hitting and killing to the unit, a leader and its formation's
 * commander, always through AddToCounter so the 16-bit counters stop at their limits instead of
 * wrapping. Shot awards fall as the unit grows experienced. A kill is worth the victim's cost, at
 * most 10, times a factor that also falls with experience, capped at 200. Leader awards are random
 * draws below the amount, split between rally points and three command kinds.
 */
#include "battle/experience_awards.h"

#include <algorithm>
#include <cstdint>

#include "battle/suppression.h"
#include "world/battle_state.h"
#include "world/class_tables.h"
#include "world/random.h"
#include "world/units.h"

namespace {

enum : int { kRallyPoints = 0, kFirstCommandPoints = 1 };
constexpr int kCommandKinds = 3;  // infantry, artillery, armour
constexpr uint16_t kMaxKills = 50000;
constexpr int kMaxVictimValue = 10;
constexpr int kMaxKillAward = 200;

// 0 infantry, 1 artillery, 2 armour: which command the unit's leader learns.
int CommandKind(int unit) {
  const uint8_t category = gClassCategory[gUnit[unit].unitClass];
  if (category == 1 || category == 2) return 2;
  if (category == 3) return 1;
  return 0;
}

// RandomBelow takes an int16_t, so the amount is held to 0..32767 before narrowing.
int16_t DrawBelow(int amount) {
  return RandomBelow(static_cast<int16_t>(std::clamp(amount, 0, 32767)));
}

// The points for firing (hit false) or hitting, by the unit's experience.
int ShotAward(int unit, bool hit) {
  const uint8_t e = gUnit[unit].experience;
  // At experience 80 a hit earns 2 and a shot 1; from 100 up, a shot that misses earns nothing.
  if (e < 75) return hit ? 5 : 2;
  if (e < 100) return hit ? 2 : 1;
  return hit ? 1 : 0;
}

void AwardShot(int unit, bool hit) {
  if (!InUnitRange(unit)) return;
  const int a = ShotAward(unit, hit);
  gUnitExp[unit] = AddToCounter(gUnitExp[unit], a);
  AwardLeaderExperience(gUnit[unit].leader, a, unit);
}

// What the victim was worth: its type's cost, at most 10.
int VictimValue(int victim) {
  const int16_t slot = gUnit[victim].typeSlot;
  if (slot < 0 || slot >= kTypeSlotCount) return 0;
  return std::clamp<int>(gTypeSlots[slot].cost, 0, kMaxVictimValue);
}

// The green learn most from a kill.
int KillFactor(int experience) {
  if (experience <= 70) return 20;
  if (experience <= 89) return 10;
  if (experience <= 124) return 6;
  return 3;
}

}  // namespace

// Example: 32000 plus 1000 gives 32767, and -32000 minus 1000 gives -32768.
int16_t AddToCounter(int16_t counter, int amount) {
  const int64_t sum = static_cast<int64_t>(counter) + amount;
  return static_cast<int16_t>(std::clamp<int64_t>(sum, INT16_MIN, INT16_MAX));
}

void AwardLeaderExperience(int leader, int amount, int unit) {
  if (!InUnitRange(leader) || !InUnitRange(unit)) return;
  const int kind = CommandKind(unit);
  int16_t* points = gLeadExp[leader];
  points[kRallyPoints] = AddToCounter(points[kRallyPoints], DrawBelow(amount));
  for (int i = 0; i < kCommandKinds; ++i) {
    // The unit's own command kind gets a full draw below amount, and the other two get half of
    // their own separate draw.
    const int gain = i == kind ? DrawBelow(amount) : DrawBelow(amount) / 2;
    points[kFirstCommandPoints + i] = AddToCounter(points[kFirstCommandPoints + i], gain);
  }
}

void AwardFireExperience(int unit) { AwardShot(unit, false); }

void AwardHitExperience(int unit) { AwardShot(unit, true); }

void AwardKillExperience(int killer, int victim) {
  if (!InUnitRange(killer) || !InUnitRange(victim)) return;
  UnitRecord& k = gUnit[killer];
  // d: a victim costing 10, killed by a unit of experience 60, gives 10*20 = 200; a cost of 4 at
  // experience 100 gives 24.
  const int d = std::min(VictimValue(victim) * KillFactor(k.experience), kMaxKillAward);
  // The killer's own index is passed as the leader here, with twice d.
  AwardLeaderExperience(killer, 2 * d, killer);
  const int first = DrawBelow(d);
  const int second = DrawBelow(d);
  gUnitExp[killer] = AddToCounter(gUnitExp[killer], first + second);
  if (k.formation < kMaxFormations) AwardLeaderExperience(gForm[k.formation].commander, d / 2, killer);
  const uint16_t kills = gLeader[killer].kills;
  if (kills < kMaxKills) gLeader[killer].kills = static_cast<uint16_t>(kills + 1);
  // A kill eases the killer's suppression by one.
  if (k.suppression > 0) AddSuppression(static_cast<int16_t>(killer), -1);
}
