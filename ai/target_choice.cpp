#include "ai/target_choice.h"

#include <algorithm>
#include <cstring>

#include "battle/hit_chance.h"
#include "battle/line_of_sight.h"
#include "battle/weapon_choice.h"
#include "world/battle_state.h"
#include "world/class_tables.h"
#include "world/hexgeom.h"
#include "world/map_objects.h"
#include "world/random.h"
#include "world/units.h"

namespace {

// Machine-gun classes: their fire is worth most against men in the open.
// Both sets are tables: the choice asks them of every enemy in sight.
constexpr ClassSet kMachineGunClasses = MakeClassSet({4, 144, 149, 176, 177, 193, 194});
bool IsMachineGunClass(uint8_t cls) { return kMachineGunClasses[cls]; }

// The infantry anti-tank and missile teams.
constexpr ClassSet kAntiTankTeamClasses = MakeClassSet({2, 3, 29, 142, 146, 165, 206, 207, 208, 209, 212, 213});
bool IsAntiTankTeamClass(uint8_t cls) { return kAntiTankTeamClasses[cls]; }

bool UsableWeapon(const UnitRecord& r, int w) {
  return r.weaponSlot[w] >= 0 && r.weaponActive[w] == 1 && r.weaponDisabled[w] == 0;
}

bool HasNoWeapons(const UnitRecord& r) {
  for (int w = 0; w < 4; ++w)
    if (r.weaponSlot[w] >= 0) return false;
  return true;
}

bool HasPassengers(const UnitRecord& r) { return r.passenger >= 0; }

int WeaponRange(const UnitRecord& r, int w) {
  const int16_t weapon = r.weaponSlot[w];
  return IsWeaponIndex(weapon) ? gWeaponSlots[weapon].range : 0;
}

inline bool OffTheMap(int unit) { return IsOffMap(gLoc[unit].x, gLoc[unit].y); }

// Neither unit can be a target pair: not seen, not an enemy in play, out of
// action, off the map between missions or still to arrive. The firer's part
// holds for every target or none, and is asked once (FirerMayScore).
bool FirerMayScore(int u) {
  const UnitRecord& a = gUnit[u];
  return !a.offMapClass && a.reinforceTurn == 0 && !OffTheMap(u);
}
bool TargetMayScore(int u, int j) {
  const UnitRecord& b = gUnit[j];
  if (gLosList[u][j] != 1 || !b.inUse || b.side == gUnit[u].side) return false;
  if (b.status >= STATUS_ABANDONED) return false;
  if (b.offMapClass || b.reinforceTurn != 0) return false;
  return !OffTheMap(j);
}

// A man or a gun on foot as the target.
int ScoreFootTarget(int u, int j, int r, bool atgm) {
  const UnitRecord& a = gUnit[u];
  const UnitRecord& b = gUnit[j];
  const uint8_t cat = gClassCategory[a.unitClass];
  const uint8_t jcat = gClassCategory[b.unitClass];
  const uint8_t cls = a.unitClass;
  int score = -1;
  if (b.squadFlag == 0 && a.squadFlag == 0) {
    for (int w = 0; w < 4; ++w) {
      if (!UsableWeapon(a, w)) continue;
      const int h = HitChance(u, a.weaponSlot[w], j, r, w);
      if (h <= score || a.ammo[w][AMMO_HE] == 0) continue;
      score = h;
      const int range = WeaponRange(a, w);
      // Infantry closing on infantry sometimes presses the assault.
      if (cat == 4 && (jcat == 4 || jcat == 5) && r < 6 && r < range && h > 9) {
        const int roll = RandomBelow(99);
        if (roll > 60 && b.status <= STATUS_PINNED) score += 25;
      }
      if (atgm && h > 5 && r < range && r < 30) score += 25;
      if (IsMachineGunClass(cls) && h > 9 && r < range && r < 30) score += 25;
    }
    return score;
  }
  if (b.squadFlag == 0 && a.squadFlag == 1) {
    if (b.status >= STATUS_ROUTED) return -1;
    return 8 - r + (atgm ? 25 : 0);
  }
  if (b.squadFlag == 1 && a.squadFlag == 0) return (10 - r) * 11;
  if (b.status >= STATUS_ROUTED) return -1;
  for (int w = 0; w < 4; ++w) {
    if (!UsableWeapon(a, w)) continue;
    const int h = HitChance(u, a.weaponSlot[w], j, r, w) / 2;
    if (h <= score || a.ammo[w][AMMO_HE] == 0) continue;
    score = h;
    if (atgm && h > 5) score += 25;
    if (IsMachineGunClass(cls) && h > 15) score += 15;
  }
  return score;
}

// A vehicle on the ground as the target: the best weapon's score, at least 0.
int ScoreVehicleTarget(int u, int j, int r, int pass, bool atgm) {
  const UnitRecord& a = gUnit[u];
  const UnitRecord& b = gUnit[j];
  const uint8_t cat = gClassCategory[a.unitClass];
  const uint8_t cls = a.unitClass;
  const uint8_t jcat = gClassCategory[b.unitClass];
  const uint8_t jcls = b.unitClass;
  const bool passengers = HasPassengers(b);
  int best = 0;
  for (int w = 0; w < 4; ++w) {
    if (!UsableWeapon(a, w)) continue;
    int s;
    bool effective = false;
    const int h = HitChance(u, a.weaponSlot[w], j, r, w);
    if (h < 10) {
      s = 1;
    } else if (!IsSoftTarget(j)) {
      uint8_t defeats = 0;
      ChooseAmmo(u, w, j, &defeats, -1);
      effective = defeats != 0;
      s = effective ? h : -1;
    } else {
      s = h;
      effective = true;
      if (IsMachineGunClass(cls) && h > 15) s = 30;
    }
    if (passengers && s > 0 && (effective || b.insideCarrier == 0)) s += 15;
    // An empty, unarmed vehicle far off is worth a shot only by chance early on.
    if (s > 30 && !passengers && HasNoWeapons(b) && effective && r > 4 && pass < 4) {
      const int roll = RandomBelow(9);
      s = roll + (cat == 1 ? 24 : 28);
    }
    if ((cat == 1 || cat == 3) && effective && s > 5) {
      if (jcat == 1 && r < 30) {
        s += 50;
      } else if (jcls != 0) {
        if (jcat == 2 && r < 20)
          s += 20;
        else if (jcat == 6)
          s = std::min(s - 5, 35);
      }
    }
    if (cat == 2 && effective && s > 5) {
      if (jcat == 2 && r < 20)
        s += 30;
      else if (jcat == 6)
        s = std::min(s - 5, 35);
    }
    if (IsAntiTankTeamClass(cls) && s > 5 && effective) {
      if (jcat == 1 || jcls == 0)
        s += 50;
      else if (jcat == 2)
        s += 30;
      else if (jcat == 6)
        s -= 5;
    }
    if (atgm && effective) s += 100;
    if (jcls == 56 && effective) s += 50;
    if (b.status >= STATUS_RETREATING && jcat != 1 && s > 40 && pass < 3) s = 40;
    best = std::max(best, s);
  }
  return best;
}

// An aircraft as the target: the best chance of a weapon that can reach it.
int ScoreAirTarget(int u, int j, int r) {
  const UnitRecord& a = gUnit[u];
  int best = -1;
  for (int w = 0; w < 4; ++w) {
    if (!UsableWeapon(a, w) || !WeaponCanEngage(u, j, w)) continue;
    best = std::max<int>(best, HitChance(u, a.weaponSlot[w], j, r, w));
  }
  return best;
}

int ScoreTarget(int u, int j, int pass) {
  if (!TargetMayScore(u, j)) return -1;
  const UnitRecord& a = gUnit[u];
  const UnitRecord& b = gUnit[j];
  const int r = UnitRange(u, j);
  const uint8_t cat = gClassCategory[a.unitClass];
  const uint8_t jcat = gClassCategory[b.unitClass];
  const uint8_t jcls = b.unitClass;
  const bool atgm = CarriesAtgm(j) != 0;
  const bool bare = !HasPassengers(b) && HasNoWeapons(b);
  if (pass < 8 && jcat == 6 && bare && r > 2) return -1;
  if (b.aircraft == 0 && pass < 6 && bare && r > 2 && jcls == 56) return -1;
  if (pass < 3 && cat == 1 && !atgm && jcat != 1 && jcat != 2 && jcat != 3 && r > 5) return -1;
  if (pass < 3 && cat == 2 && !atgm && jcat != 2 && jcat != 3 && jcat != 5 && r > 5) return -1;
  if (jcls == 54 && r > 2) return -1;
  if (b.aircraft != 0) return ScoreAirTarget(u, j, r);
  if (b.motorised == 0) return ScoreFootTarget(u, j, r, atgm);
  return ScoreVehicleTarget(u, j, r, pass, atgm);
}

}  // namespace

uint8_t CarriesAtgm(int unit) {
  if (!IsUnitIndex(unit)) return 0;
  for (int w = 0; w < 4; ++w) {
    const int16_t weapon = gUnit[unit].weaponSlot[w];
    if (!IsWeaponIndex(weapon)) continue;
    const uint8_t wc = gWeaponSlots[weapon].weaponClass;
    if (wc == 13 || wc == 20 || wc == 21) return 1;
  }
  return 0;
}

int16_t ChooseComputerTarget(int unit, int pass) {
  if (!IsUnitIndex(unit)) return -1;
  // Scores below -1 (a weak weapon far off) are no more a target than -1:
  // only a score of 0 or more is ever chosen.
  int best = -1;
  int16_t target = ORDER_NONE;
  // A firer that may score no target leaves none, as scoring every one would.
  if (!FirerMayScore(unit)) {
    gUnit[unit].order = target;
    return static_cast<int16_t>(best);
  }
  // Only a unit the spotting table marks seen can score (TargetMayScore): the
  // others are passed over in the table's row, a few bytes at a time.
  const uint8_t* const seen = gLosList[unit];
  const int bound = UnitLoopBound();
  for (int j = 0; j < bound; ++j) {
    const void* next = std::memchr(seen + j, 1, static_cast<size_t>(bound - j));
    if (!next) break;
    j = static_cast<int>(static_cast<const uint8_t*>(next) - seen);
    const int score = ScoreTarget(unit, j, pass);
    if (score > best) {
      best = score;
      target = static_cast<int16_t>(j);
    }
  }
  gUnit[unit].order = target;
  return static_cast<int16_t>(best);
}
