/*
 * Resolves indirect fire for one side: each unit with a bombard, cluster or smoke mission fires
 * its volleys, each round is aimed, scattered, animated or queued, and then blasts the units and
 * terrain where it lands. ResolveBombardments drives the turn; it calls FireAtTarget, which leads
 * into BombardHex for single rounds, and BombardHex hands the impact hex to BlastRadius,
 * ApplyHitToTerrain and BlastHex. Globals gClusterVolley, gFiredThisAction, gLiveDisplay and the
 * fast-artillery preference are changed for a round or volley and restored afterwards. In fast
 * mode explosions are collected in gExplosionQueue and replayed together after the volleys. Also
 * here: the priority-target allowance, the fire-mission delay, scattered mines from cluster
 * rounds, and an aircraft's look-ahead sighting.
 */
#include "battle/bombardment.h"

#include <cstring>

#include "battle/air_strikes.h"
#include "battle/blast.h"
#include "battle/casualties.h"
#include "world/class_tables.h"
#include "battle/computer_side.h"
#include "battle/direct_fire.h"
#include "battle/end_of_phase.h"
#include "battle/fire.h"
#include "battle/hit_chance.h"
#include "battle/line_of_sight.h"
#include "battle/missile_fire.h"
#include "battle/penetration.h"
#include "battle/smoke.h"
#include "battle/suppression.h"
#include "world/unit_refs.h"
#include "battle/weapon_choice.h"
#include "world/hexgeom.h"
#include "world/hex_units.h"
#include "ui/map_draw.h"
#include "world/map_markers.h"
#include "world/map_objects.h"
#include "ui/map_view.h"
#include "ui/mini_map.h"
#include "ui/panes.h"
#include "world/preferences.h"
#include "world/random.h"
#include "ui/waits.h"
#include "save/recorder.h"
#include "runtime/resources.h"
#include "save/save_blocks.h"
#include "world/scenario.h"
#include "ui/shot_animation.h"
#include "ui/sound.h"
#include "ui/text.h"
#include "battle/transport.h"
#include "world/units.h"
#include "world/map_data.h"

// Set while a cluster round (weapon class 14 or 15) is fired; it widens hit chances in BlastHex
// and skips ammunition and fire-count checks in BombardHex, which restores the previous value on
// exit.
uint8_t gClusterVolley = 0;
// When set, BombardHex discards the spotter-based aiming error and picks it again from the firer's
// own range and sight to the hex.
uint8_t gDirectHexAttack = 0;
uint8_t gBombardActive = 0;
// Explosions held back in fast-artillery mode and replayed by ResolveBombardments once a unit's
// volleys are done.
ExplosionQueue gExplosionQueue = {};
// The hex where the last round landed; a following bombard or cluster round that would land there
// again is pushed one hex aside.
ImpactHex gLastImpactHex = {-1, -1};

namespace {

// Number of gLoc records, counted from LOC_MINE_MARKS, that may serve as mine markers.
constexpr int kMineMarkCount = 1000;
constexpr int kMaxMineStrength = 30;
// How many hexes SightAlongHeading looks ahead along an aircraft's facing.
constexpr int kLookAheadSteps = 15;

// With a null name the text goes through "%s", so a '%' in it prints as it stands. Nothing is
// shown while gQuietEffects is set.
void Message(int x, int y, const char* format, const char* name) {
  if (gQuietEffects) return;
  SetMessageInk(10);
  ClearMessagePane();
  if (name)
    PrintAt(x, y, format, name);
  else
    PrintAt(x, y, "%s", format);
  PumpAndPresent();
}

bool LiveUnit(int unit) { return IsUnitRef(unit) && gUnit[unit].inUse; }


bool IsMortar(uint8_t c) { return ClassIn(c, {5, 200, 201, 202, 255, 152, 153, 38, 133}); }
// The rocket classes that never get the exact hit and aim with error 4.
bool IsRocketAim(uint8_t c) { return ClassIn(c, {43, 31, 151, 236, 137, 245}); }
// Unlike IsObserver, this list also holds class 55, so such a spotter shortens the mission delay
// but counts as no observer for aiming or the priority allowance.
bool IsObserverForDelay(uint8_t c) { return ClassIn(c, {63, 229, 243, 57, 204, 55}); }
bool IsObserver(uint8_t c) { return ClassIn(c, {57, 229, 243, 204, 63}); }
// Guns in this list aim one step of error tighter in BombardHex.
bool IsGun(uint8_t c) { return ClassIn(c, {9, 184, 21, 39}); }

bool FirerOnMap(int unit) { return !gUnit[unit].offMap && gLoc[unit].x >= 0 && gLoc[unit].y >= 0; }

// Clearing the fire count too means the next mission begins as a first volley, with the wider
// aiming error.
void CancelMission(UnitRecord& r) {
  r.order = ORDER_NONE;
  r.targetFireCount = 0;
}

// Ranges above 199 count as 1000, so such a weapon never fails the range check; for example 250
// becomes 1000.
int WeaponRange(int weapon) {
  const int range = gWeaponSlots[weapon].range;
  return range > 199 ? 1000 : range;
}

// Keeps a one-hex border: x ends up in 1..gMaxX-2 and y in 1..gMaxY-2.
void ClampToMap(int16_t* x, int16_t* y) {
  if (*x < 1) *x = 1;
  if (*x > gMaxX - 2) *x = static_cast<int16_t>(gMaxX - 2);
  if (*y < 1) *y = 1;
  if (*y > gMaxY - 2) *y = static_cast<int16_t>(gMaxY - 2);
}

void QueueExplosion(int x, int y, int effect, int count, int spread) {
  ExplosionQueue& q = gExplosionQueue;
  // The replay shows entries 0..count-1; past 49 the last entry is reused.
  int16_t at = q.count;
  // A negative count is treated as an empty queue.
  if (at < 0) at = 0;
  if (at >= kExplosionQueueSize) at = kExplosionQueueSize - 1;
  q.entry[at] = {static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(effect),
                 static_cast<uint8_t>(count), static_cast<uint8_t>(spread)};
  if (q.count < kExplosionQueueSize - 1) q.count = static_cast<int16_t>(at + 1);
}

// Plays nothing when the hex lies outside the current view window; otherwise it converts the hex
// to view-relative column and row and uses that cell's pixel centre.
void ExplodeAtHex(int x, int y, int effect, int count, int spread) {
  const int col = x - gViewLeft, row = y - gViewTop;
  if (col < 0 || row < 0 || col >= gViewCols || row >= gViewRows) return;
  int px = 0, py = 0;
  ViewCellCentre(col, row, &px, &py);
  PlayExplosion(px, py, effect, count, spread, 1);
}

// True when CountUnitsAtHex reports at least one unit there.
bool VisibleUnitOnHex(int x, int y) { return CountUnitsAtHex(x, y) > 0; }

// Integer division: a preference of 150 gives 1, 250 gives 2 and anything below 100 gives 0, which
// drops BlastHex's chances to their floors.
int ArtilleryEffect() { return gPref[PREF_ARTY_EFFECT] / 100; }

}  // namespace

// Volleys a unit fires per turn, starting from its rate of fire. For example a mortar with rate 6
// fires 7; class 211 fires half its rate rounded up, clamped to 1..3 (rate 5 gives 3, rate 2 gives
// 1); class 210 always fires 1. A class 50 unit with rate 0 has rate 9 written back into its
// record.
int16_t VolleysPerTurn(int unit) {
  if (!IsUnitRef(unit)) return 0;
  UnitRecord& r = gUnit[unit];
  const uint8_t c = r.unitClass;
  int v = r.rateOfFire;
  if (IsMortar(c) && v >= 5) v += 1;
  if (c == 50 && r.rateOfFire == 0) {
    r.rateOfFire = 9;
    v = 9;
  }
  if (c == 210 || c == 211) {
    v = c == 210 ? 1 : (r.rateOfFire + 1) / 2;
    if (v < 1) v = 1;
    if (v > 3) v = 3;
  }
  return static_cast<int16_t>(v);
}

// Every priority slot of the side is checked; a side outside 0..1 never has priority targets.
uint8_t IsPriorityTarget(int side, int x, int y) {
  if (side < 0 || side > 1) return 0;
  for (int i = 0; i < kPriorityPoints; ++i) {
    const PriorityPoint& p = gPri[side][i];
    if (p.used && p.x == x && p.y == y) return 1;
  }
  return 0;
}

// How many priority slots a side may use. Equal missions on both sides give 1; otherwise own
// missions 0..3 give 5, 3, 2 or 4 and higher ones 0. Each live observer then adds 1 when the
// missions differ, 1 from year 70, 2 with ew 15 and 1 with a range finder of 20 or more. Example:
// missions 0 against 1 in year 75 with one ew-15 observer gives 5+1+1+2 = 9, before the cap at
// kPriorityPoints.
int16_t PriorityTargetAllowance(int side) {
  if (side < 0 || side > 1) return 0;
  if (gEditorMode == 1) return kPriorityPoints;
  const int own = gScenario.mission[side], theirs = gScenario.mission[1 - side];
  int n = 0;
  if (own == theirs) {
    n = 1;
  } else {
    static const int kByMission[4] = {5, 3, 2, 4};
    n = own < 4 ? kByMission[own] : 0;
  }
  for (int u = 0; u < kMaxUnits; ++u) {
    const UnitRecord& r = gUnit[u];
    if (!r.inUse || r.side != side || !IsObserver(r.unitClass)) continue;
    if (own != theirs) ++n;
    if (gScenario.year >= 70) ++n;
    if (r.ew == 15) n += 2;
    if (r.rangeFinder >= 20) ++n;
  }
  return static_cast<int16_t>(n > kPriorityPoints ? kPriorityPoints : n);
}

// Only the first allowance slots are looked at: a point on the cursor hex is removed first, and
// only if none was there is the cursor placed in the first free slot. When no slot is free nothing
// changes; the markers are redrawn in every case.
void TogglePriorityTarget(int side) {
  const int n = PriorityTargetAllowance(side);
  if (n > 0) {
    bool done = false;
    for (int i = 0; i < n && !done; ++i) {
      PriorityPoint& p = gPri[side][i];
      if (p.used && p.x == gCursorX && p.y == gCursorY) {
        p.used = 0;
        done = true;
      }
    }
    for (int i = 0; i < n && !done; ++i) {
      PriorityPoint& p = gPri[side][i];
      if (!p.used) {
        p.used = 1;
        p.x = gCursorX;
        p.y = gCursorY;
        done = true;
      }
    }
  }
  ShowTargetMarkers();
}

// Delay before a fire mission lands, from the firer, the spotter and whether the spotter is on the
// same hex. Dead or unused units give 0.
uint16_t FireMissionDelay(int firer, int spotter, int sameHex) {
  if (!LiveUnit(firer) || !LiveUnit(spotter)) return 0;
  const UnitRecord& f = gUnit[firer];
  const UnitRecord& s = gUnit[spotter];
  const int year = gScenario.year;
  const int tx = s.targetX, ty = s.targetY;
  const bool observer = IsObserverForDelay(s.unitClass);
  const bool priority = IsPriorityTarget(f.side, tx, ty) != 0;

  // A priority hex spotted from elsewhere uses a fixed table by year; for example year 30 gives 10
  // with an observer (or a class 50 spotter) and 14 without.
  if (priority && !sameHex) {
    const bool watched = observer || s.unitClass == 50;
    if (year < 25) return watched ? 12 : 20;
    if (year < 35) return watched ? 10 : 14;
    if (year <= 70) return 6;
    if (year <= 80) return watched ? 5 : 6;
    if (year <= 90) return watched ? 4 : 5;
    return watched ? 3 : 4;
  }

  int v;
  // Same hex: 8, or 4, 2 or 1 by year when the spotter's target is also the firer's; then 1 more
  // without an observer and 1 less for an on-map firer while above 1. Example: year 40, shared
  // target, observer, on map gives 1.
  if (sameHex) {
    v = 8;
    if (tx == f.targetX && ty == f.targetY) v = year < 25 ? 4 : (year < 35 ? 2 : 1);
    if (!observer) v += 1;
    if (!f.offMap && v > 1) v -= 1;
    return static_cast<uint16_t>(v);
  }

  // A formation without a headquarters or commander reads as none: no
  // spotter is its headquarters and the commander's rating counts 0.
  int16_t firerHq = -1;
  // Formation indexes at or above kMaxFormations leave the firer without a headquarters.
  if (f.formation < kMaxFormations) firerHq = gForm[f.formation].hqUnit;
  if (spotter == firer || (IsUnitRef(firerHq) && spotter == firerHq))
    v = 10;
  else if (observer)
    v = 8;
  else if (spotter == FirstUnitOfSide(s.side))
    v = 10;
  else
    v = 12;

  int command = 0;
  if (s.formation < kMaxFormations) {
    const int16_t commander = gForm[s.formation].commander;
    if (IsUnitRef(commander)) command = gLeader[commander].artilleryCommand;
  }
  // Skill is the average of the spotter's experience and its commander's artillery rating, plus
  // the firer's experience. Example: spotter 60, commander 40 and firer 70 give 50 + 70 = 120,
  // which adds 6; 160 and above adds nothing.
  const int c = (s.experience + command) / 2;
  const int skill = c + f.experience;
  if (skill < 80)
    v += 10;
  else if (skill < 120)
    v += 8;
  else if (skill < 160)
    v += 6;

  const int16_t w0 = f.weaponSlot[0];
  // A firer whose first weapon is class 10 skips the era penalty and the off-map step, and has the
  // whole delay halved.
  const bool naval = IsWeaponIndex(w0) && gWeaponSlots[w0].weaponClass == 10;
  if (!naval) {
    if (year < 25)
      v += 20;
    else if (year < 35)
      v += 10;
    if (f.offMap) v += 1;
  }
  if (ClassIn(f.unitClass, {47, 60, 61})) v += 30;
  if (ClassIn(f.unitClass, {62, 253})) v += 24;
  if (f.unitClass == 50) v = priority ? 6 : 12;
  if (naval) v /= 2;
  // Later eras shorten the delay: after year 70 by a fifth, years 81..90 by a further tenth, after
  // 90 by another fifth. Example: 20 in year 95 becomes 16 and then 12.
  if (year > 70) {
    v = v * 8 / 10;
    if (year >= 81 && year <= 90) v = v * 9 / 10;
    if (year > 90) v = v * 8 / 10;
  }
  // Each step adds 1, so a spotter of experience 50 or less adds 3.
  if (s.experience < 70) ++v;
  if (s.experience <= 60) ++v;
  if (s.experience <= 50) ++v;
  return static_cast<uint16_t>(v);
}

// Fires every due bombardment of one side for this phase. The delay preference is zeroed in fast
// mode and restored at the end; class 50 units are skipped.
void ResolveBombardments(int side) {
  const int16_t savedDelay = gPref[PREF_DELAY];
  const bool fast = gPref[PREF_FAST_ART] != 0;
  if (fast) gPref[PREF_DELAY] = 0;
  gFiredThisAction = 0;
  LayoutScreenPanes(1);
  if (gLiveDisplay) WipeScreen(0);

  for (int u = 0; u < UnitLoopBound(); ++u) {
    UnitRecord& r = gUnit[u];
    if (!r.inUse || r.side != side || r.unitClass == 50) continue;

    // Strike aircraft with a bombard order and a countdown below 6 fly their run now, and the kind
    // of run follows their class.
    if (r.order == ORDER_BOMBARD && ClassIsStrikeAircraft(r.unitClass) && r.missionCountdown < 6) {
      r.missionCountdown = 0;
      gAirRunActive = 1;
      if (ClassIn(r.unitClass, {44, 214, 223}))
        AirAttackRun(u);
      else if (ClassIn(r.unitClass, {62, 253}))
        BombRun(u);
      else
        GunshipRun(u);
      gAirRunActive = 0;
    }

    const bool smokeMission = r.order == ORDER_SMOKE_MISSION;
    bool hasAmmo = false;
    if (smokeMission) {
      hasAmmo = r.smokeAmmo > 0;
    } else {
      // Cluster missions need AP rounds, the others HE, in any of the four slots whose weapon is
      // valid and not of class 1; smoke missions need smoke rounds.
      const int kind = r.order == ORDER_CLUSTER_MISSION ? AMMO_AP : AMMO_HE;
      for (int k = 0; k < 4 && !hasAmmo; ++k) {
        const int16_t w = r.weaponSlot[k];
        hasAmmo = r.ammo[k][kind] > 0 && IsWeaponIndex(w) && gWeaponSlots[w].weaponClass != 1;
      }
    }
    // Out of ammunition cancels the mission, except for classes 47, 50, 60 and 61.
    if (!hasAmmo && !ClassIn(r.unitClass, {47, 50, 60, 61})) CancelMission(r);

    const bool mission = r.order == ORDER_BOMBARD || r.order == ORDER_CLUSTER_MISSION ||
                         r.order == ORDER_SMOKE_MISSION;
    if (mission && hasAmmo && r.status <= STATUS_PINNED && r.missionCountdown < 6) {
      // The countdown picks the first volley index, clamped to volleys-1, and the loop below fires
      // the rest; for example a countdown of 2 with 4 volleys fires volleys 2 and 3.
      int first = r.missionCountdown;
      r.missionCountdown = 0;
      const int volleys = VolleysPerTurn(u);
      if (first >= volleys) first = volleys - 1;

      if (gLiveDisplay) {
        CentreViewOn(r.targetX, r.targetY, 0, gViewSide);
        DrawMiniMap(gViewSide, 0);
        PumpAndPresentPane(5);
      }
      const int16_t w0 = r.weaponSlot[0];
      // An invalid first weapon skips this unit entirely, including the off-map target check at
      // the end of the loop.
      if (!IsWeaponIndex(w0)) continue;
      const int d = HexDistance(gLoc[u].x, gLoc[u].y, r.targetX, r.targetY);
      // A mission stops once its fire count passes the volleys per turn, once the target lies
      // beyond range of an on-map firer, or after more than 4 smoke fires.
      if (r.targetFireCount > volleys || (d > WeaponRange(w0) && FirerOnMap(u)) ||
          (smokeMission && r.targetFireCount > 4)) {
        CancelMission(r);
      } else if (!fast) {
        Message(18, 14, "%.15s bombardment >>>>>>", r.name);
        if (IsMortar(r.unitClass)) {
          PlayRecordedSound(21);
          Delay(250);
          PlayRecordedSound(21);
          Delay(250);
          PlayRecordedSound(71);
          Delay(500);
        } else if (ClassIn(r.unitClass, {31, 137, 245, 236, 43, 151})) {
          const bool special = r.unitClass == 43 && gScenario.nation[side & 1] == 38;
          PlaySoundEffect(special ? 221 : 25);
          RecordEvent(REC_SOUND, {25});
          Delay(500);
        } else {
          PlayRecordedSound(71);
          Delay(500);
        }
      }

      gExplosionQueue.count = 0;
      // In fast mode the live display is off while the volleys are fired, and the explosions they
      // queue are replayed below in one pass before a single impact sound.
      const uint8_t live = gLiveDisplay;
      if (fast) {
        if (gLiveDisplay) CentreViewOn(r.targetX, r.targetY, 1, gViewSide);
        gLiveDisplay = 0;
      }
      for (int k = first; k < volleys; ++k) {
        if (r.order < 0) break;
        FireAtTarget(u, volleys);
      }
      gLiveDisplay = live;
      if (fast && gPref[PREF_ANIMATION] && gLiveDisplay) {
        gImpactSound = 0;
        for (int i = 0; i < gExplosionQueue.count; ++i) {
          const QueuedExplosion& e = gExplosionQueue.entry[i];
          ExplodeAtHex(e.x, e.y, e.effect, e.count, e.spread);
        }
        if (gExplosionQueue.count > 0)
          PlayRecordedSound(gImpactSound);
        else if (smokeMission && r.smokeAmmo > 0)
          PlayRecordedSound(2);
        if (gExplosionQueue.count > 0 || smokeMission) KeepCursorInView();
        Delay(1000);
      }
    }

    // Orders above 1000 whose target lies at or beyond the map's extent are cleared.
    if (r.order > 1000 && (r.targetX >= gMaxX || r.targetY >= gMaxY)) r.order = ORDER_NONE;
  }
  gPref[PREF_DELAY] = savedDelay;
}

// Fires one round from a weapon slot at (x, y): checks ammunition and limits, works out the aiming
// error R, the origin and the impact hex, shows or queues the explosion, spends the round and
// applies blast, terrain damage and, for cluster rounds, mines.
void BombardHex(int firer, int slot, int x, int y) {
  BattleHotkeys();
  if (!IsUnitIndex(firer) || slot < 0 || slot > 3) return;
  UnitRecord& f = gUnit[firer];
  const int kind = f.order == ORDER_CLUSTER_MISSION ? AMMO_AP : AMMO_HE;
  if (f.status == STATUS_RETREATING || f.status == STATUS_ROUTED) return;

  const int volleys = VolleysPerTurn(firer);
  // Limits apply to slot 0 only, and never during a cluster volley.
  if (f.targetFireCount > volleys && slot == 0 && !gClusterVolley) {
    CancelMission(f);
    return;
  }
  if (f.ammo[slot][kind] == 0 && !gClusterVolley) {
    // Running dry cancels the mission only if nothing has been fired this action yet.
    if (!gFiredThisAction && slot == 0) CancelMission(f);
    return;
  }
  const int16_t weapon = f.weaponSlot[slot];
  if (!IsWeaponIndex(weapon)) return;
  const WeaponSlot& w = gWeaponSlots[weapon];
  const int16_t savedFast = gPref[PREF_FAST_ART];
  // Attack-hex orders are always shown at full speed; the preference is put back at the end.
  if (f.order == ORDER_ATTACK_HEX) gPref[PREF_FAST_ART] = 0;
  const bool fast = gPref[PREF_FAST_ART] != 0;
  const uint8_t savedCluster = gClusterVolley;
  gBombardActive = 1;

  const uint8_t cls = f.unitClass;
  const int weaponClass = w.weaponClass;
  const bool aircraft = ClassIsStrikeAircraft(cls);
  if ((w.warhead > 3 && w.range > 4 && gClassMoveKind[cls] == 7) ||
      ClassIn(static_cast<uint8_t>(weaponClass), {12, 13, 16, 17, 20, 21}))
    PlayRecordedSound(25);

  // Spotter.
  if (IsUnitRef(f.spotter) && gUnit[f.spotter].status >= STATUS_RETREATING) f.spotter = -1;
  // A retreating or worse spotter is dropped for good; spotLos stays 999 when there is no spotter
  // or it has no line of sight.
  const int16_t spotter = IsUnitRef(f.spotter) && gUnit[f.spotter].inUse ? f.spotter : -1;
  const int spotLos = spotter >= 0 ? LosRange(spotter, -x, y) : 999;
  const int spotterExp = spotter >= 0 ? gUnit[spotter].experience : 0;

  // Aiming error, in random single-hex steps.
  const int turn = gScenario.turn;
  int R;
  // R is the scatter in random single-hex steps. A spotter that is the firer, a repeated fire or
  // turn 0 gives 2, or 3 when the early experience rolls fail, or always 4 for rockets; a separate
  // spotter on a first fire gives 4.
  if (spotter == firer || f.targetFireCount > 0 || turn == 0) {
    if (IsRocketAim(cls))
      R = 4;
    else if (f.targetFireCount < 3 && turn > 0 &&
             (spotter < 0 || RandomBelow(100) > f.experience || RandomBelow(100) > spotterExp))
      R = 3;
    else
      R = 2;
  } else {
    R = 4;
  }
  // A spotter who fails its experience roll on a first fire lets the firer gain experience, and
  // its leader's artillery rating rises by 1 when below a roll of 80.
  if (spotter >= 0 && spotter != firer && f.targetFireCount == 0 && RandomBelow(99) > spotterExp) {
    if (gAwardFireExperience) gAwardFireExperience(firer);
    const int16_t leader = gUnit[spotter].leader;
    if (IsUnitRef(leader)) {
      LeaderRecord& l = gLeader[leader];
      if (l.artilleryCommand < RandomBelow(80)) ++l.artilleryCommand;
    }
  }
  bool priority = IsPriorityTarget(gLoc[firer].side, x, y) != 0;
  // The spotter's draw is made on a priority hex too: the order of draws is
  // part of the behaviour.
  if (spotter >= 0 && VisibleUnitOnHex(x, y) && RandomBelow(200) <= spotterExp) priority = true;
  // Priority, from the list or from the spotter's roll on an occupied hex, sets R to 2 before the
  // gun and aircraft adjustments.
  if (priority) R = 2;
  if (IsGun(cls)) R -= 1;
  if (aircraft) R = 0;
  bool designated = false;
  // Observer spotters tighten aim. With line of sight, ew 15 designates the hex (R 1), and a range
  // finder over 19 caps R at 2, or at 1 within twice its value in hexes (0 if designated); for
  // example rating 20 at 35 hexes caps at 1. Without line of sight, ew 15 still designates and
  // caps R at 2.
  if (spotter >= 0 && IsObserver(gUnit[spotter].unitClass)) {
    const UnitRecord& s = gUnit[spotter];
    if (spotLos < 999 && spotter != firer) {
      if (s.ew == 15) {
        designated = true;
        R = 1;
      }
      if (s.rangeFinder > 19) {
        if (R > 2) R = 2;
        if (HexDistance(gLoc[spotter].x, gLoc[spotter].y, static_cast<int16_t>(x),
                        static_cast<int16_t>(y)) < 2 * s.rangeFinder) {
          if (R > 1) R = 1;
          if (designated) R = 0;
        }
      }
    } else if (s.ew == 15) {
      designated = true;
      if (R > 2) R = 2;
    }
  }
  // This can also raise an R of 0 back to 1.
  if (designated && priority) R = 1;

  // A first volley without anyone watching the hex may land anywhere near it.
  if (spotLos >= 999 && slot == 0 && f.targetFireCount == 0 && !aircraft) {
    Message(16, 12, spotter < 0 ? "%.15s has no spotter\n" : "%.15s spotter has no LOS\n", f.name);
    Delay(1000);
    MessagePause();
    if (RandomBelow(100) > f.experience && RandomBelow(100) > spotterExp) {
      if (!designated && !priority)
        R = 6;
      else if (designated && !priority)
        R = RandomBelow(99) > 70 ? 3 : 4;
      else if (!designated)
        R = 4;
      else
        R = RandomBelow(99) > 70 ? 2 : 3;
      int16_t sx = 0, sy = 0;
      ScatterHex(R, x, y, &sx, &sy);
      ClampToMap(&sx, &sy);
      x = sx;
      y = sy;
      f.targetX = static_cast<uint8_t>(sx);
      f.targetY = static_cast<uint8_t>(sy);
      gSmokeAimHex = {sx, sy};
      R = 1;
    }
  }

  if (weaponClass == 14 || weaponClass == 15) gClusterVolley = 1;

  // Where the round comes from.
  int16_t x0, y0;
  int r;
  // On-map firers fire from their own hex; off-map firers fire from the target's row, halfway to
  // the home edge, at range 99.
  if (FirerOnMap(firer)) {
    x0 = gLoc[firer].x;
    y0 = gLoc[firer].y;
    // A bomber with a weapon under range 2, on its first round, steps one hex along its facing,
    // switches to attack-hex and bombs with no error from the target hex itself.
    if (ClassIn(cls, {44, 223, 253, 62, 214}) && w.range < 2 && !gFiredThisAction &&
        !gClusterVolley) {
      Message(16, 12, "BOMBING AREA", nullptr);
      Delay(500);
      int16_t nx = x0, ny = y0;
      StepHex(gLoc[firer].facing, 1, x0, y0, &nx, &ny);
      if (InMapStorage(nx, ny)) PlaceUnitAndPause(firer, nx, ny);
      f.order = ORDER_ATTACK_HEX;
      KeepCursorInView();
      x0 = static_cast<int16_t>(x);
      y0 = static_cast<int16_t>(y);
      R = 0;
    }
    r = HexRange(x, y, x0, y0);
    // Seeing the hex or being within 6 hexes helps: within 3 hexes the error is 0, otherwise one
    // step less from 2 up.
    if (LosRange(firer, -x, y) < 999 || r < 6) {
      if (r <= 3)
        R = 0;
      else if (R >= 2)
        R -= 1;
    }
    if (R < 2) {
      bool decided = false;
      if (f.order == ORDER_ATTACK_HEX && RandomBelow(99) < 86) {
        R = 1;
        decided = true;
      }
      // Unless an attack-hex order took the 86% roll, a small error of 1 needs RandomBelow(40) <
      // r-10; at 25 hexes that is 15 in 40, and at 10 hexes or less it never happens, so R becomes
      // 0.
      if (!decided) R = (RandomBelow(40) < r - 10 && RandomBelow(99) < 86 && r > 2) ? 1 : 0;
    }
    // Smoke at the muzzle, unless the firer stands on the target hex.
    if (x0 != x || y0 != y) AddSmoke(x0, y0, w.warhead);
  } else {
    y0 = static_cast<int16_t>(y);
    x0 = static_cast<int16_t>(gScenario.homeEdge[f.side & 1] == 0 ? x / 2 : (x + gMaxX) / 2);
    r = 99;
  }

  // Impact hex.
  const int16_t aimX = f.targetX, aimY = f.targetY;
  int16_t ix = static_cast<int16_t>(x), iy = static_cast<int16_t>(y);
  bool firstRound = false;
  // Weapon classes 8 and 9 and rounds at range under 2 land on the given hex and count as a new
  // first round.
  if (weaponClass == 8 || weaponClass == 9 || r < 2) {
    gFiredThisAction = 0;
    gSmokeAimHex = {ix, iy};
    if (FirerOnMap(firer)) {
      x0 = gLoc[firer].x;
      y0 = gLoc[firer].y;
    }
    firstRound = true;
  } else if (gFiredThisAction || f.targetFireCount > 0 || R < 1) {
    if ((gFiredThisAction && !aircraft) || (!aircraft && R > 0)) {
      // Repeat rounds scatter around the aim hex by a spread of 2 (67%) or 3 (always 3 for class
      // 211), 4 for rockets and class 210, one less on every third fire count including 0, one
      // more on a 1-in-3 roll when spotter is below 1.
      int s = (RandomBelow(99) < 67 && cls != 211) ? 2 : 3;
      if (IsRocketAim(cls) || cls == 210)
        s = 4;
      else if (f.targetFireCount % 3 == 0)
        s -= 1;
      if (f.spotter < 1 && RollDie(3) == 1) s += 1;
      iy = static_cast<int16_t>(aimY + RandomSpread(static_cast<int16_t>(s)));
      ix = static_cast<int16_t>(aimX + RandomSpread(static_cast<int16_t>(s)));
    }
  } else {
    ScatterHex(R, aimX, aimY, &ix, &iy);
  }
  // Unless it is a rocket, a round with error below 4 has a 1 in 5 chance to land exactly on the
  // aim hex.
  if (R < 4 && RollDie(5) == 1 && !IsRocketAim(cls)) {
    ix = aimX;
    iy = aimY;
  }

  if (gDirectHexAttack) {
    if (FirerOnMap(firer)) {
      x0 = gLoc[firer].x;
      y0 = gLoc[firer].y;
    }
    // Direct hex attacks take R from range alone: 0 below 2, 0 or 1 at 2, 1 or 2 up to 10, then 2
    // rising to 5 with range, blindness or a coin roll. An experience roll (80 gives 40%) makes a
    // sighted shot exact.
    r = HexRange(x, y, x0, y0);
    const bool blind = LosRange(firer, -x, y) > 998;
    bool sure = false;
    if (r < 2) {
      R = 0;
      sure = true;
    } else if (r == 2) {
      R = blind ? 1 : 0;
    } else if (r <= 10) {
      R = (RandomBelow(99) < 77 && !blind) ? 1 : 2;
    } else {
      R = r > 15 ? 3 : 2;
      if (r > 30) ++R;
      if (blind || RandomBelow(99) > 49) ++R;
    }
    if (R > 5) R = 5;
    if (RandomModulo(200) < f.experience && R > 0 && !blind) {
      R = 0;
      sure = true;
    }
    ScatterHex(R, x, y, &ix, &iy);
    // Priority is redefined here as blind and sure, which only the under-2-hexes case gives, and
    // it controls the same-hex shift below.
    priority = blind && sure;
  }

  if (!aircraft && !priority && (f.order == ORDER_BOMBARD || f.order == ORDER_CLUSTER_MISSION) &&
      ix == gLastImpactHex.x && iy == gLastImpactHex.y) {
    int16_t nx = ix, ny = iy;
    StepHex(RandomBelow(6), 1, ix, iy, &nx, &ny);
    ix = nx;
    iy = ny;
  }
  ClampToMap(&ix, &iy);
  gLastImpactHex = {ix, iy};

  if (!gQuietEffects) {
    StartTitleBarLine();
    const bool close = gClassCategory[cls] == 4 || aircraft || r < 5;
    PrintAt(4, 1, close ? "%.15s attacking hex\n" : "%.15s firing BOMBARDMENT\n", f.name);
    PumpAndPresent();
    SetMessageInk(10);
  }

  int16_t effect;
  if (weaponClass == 18)
    effect = 6400;
  else if (w.warhead < 2)
    effect = 1561;
  else if (w.warhead < 5)
    effect = 1513;
  else if (w.warhead < 8)
    effect = 1548;
  else
    effect = 1526;
  // The flight starts at the impact hex for low animation levels (aircraft excepted), cluster
  // volleys, and aircraft at range under 2.
  const bool noFlight =
      (gPref[PREF_ANIM_LEVEL] < 2 && !aircraft) || gClusterVolley || (aircraft && r < 2);
  if (noFlight) {
    x0 = ix;
    y0 = iy;
  }

  CountShotsFired(firer, slot, 1, 1);
  if (RandomBelow(100) == 20 && FirerOnMap(firer)) gLoc[firer].hidden = 0;
  // Only the first round of an action adds to the fire count, which drives the volley limit and
  // the repeat-fire scatter.
  if (!gFiredThisAction) {
    f.targetFireCount = static_cast<uint8_t>(f.targetFireCount + 1);
    gFiredThisAction = 1;
    gCombatOccurred = 1;
    firstRound = true;
  }

  const bool airborne = f.aircraft != 0;
  bool animated = false;
  if (!gClusterVolley && (firstRound || gPref[PREF_ANIM_LEVEL] > 0) && (!fast || airborne)) {
    if (!airborne) gImpactSound = 0;
    AnimateShot(x0, y0, ix, iy, 1, effect, weapon);
    animated = true;
  } else if (!fast || airborne || gClusterVolley) {
    if (gClusterVolley) {
      // Class 14 and class 15 (except firer 211) show six explosions spread 2 wide; others one.
      const bool wide = (weaponClass == 15 && cls != 211) || weaponClass == 14;
      if (fast && !airborne)
        QueueExplosion(ix, iy, kEffectHeavyBlast, wide ? 6 : 1, wide ? 2 : 0);
      else
        ExplodeAtHex(ix, iy, kEffectHeavyBlast, wide ? 6 : 1, wide ? 2 : 0);
    }
  } else {
    QueueExplosion(ix, iy, effect, 1, 0);
  }

  if (RandomBelow(3) < 2) AddSmoke(ix, iy, w.warhead);
  // Indirect terrain effect for bombard and cluster orders, and for an engineer's short-range
  // heavy-warhead attack on a hex within 4.
  const bool indirect =
      f.order == ORDER_CLUSTER_MISSION || f.order == ORDER_BOMBARD ||
      (f.order == ORDER_ATTACK_HEX && w.range < 4 && w.warhead > 9 && IsEngineer(firer) && r < 4);
  ApplyHitToTerrain(ix, iy, weapon, indirect ? 1 : 0);
  if (animated) KeepCursorInView();

  // Spent once per action, never for cluster weapons or cluster missions, nor while gKeepRounds or
  // gFireBookkept is set.
  if (!gFireBookkept && !gKeepRounds && weaponClass != 14 && weaponClass != 15 &&
      f.order != ORDER_CLUSTER_MISSION) {
    SpendRound(firer, slot, kind);
    gFireBookkept = 1;
  }

  int blastValue = w.kill[kind];
  if (blastValue < 1) blastValue = 1;
  gShotRange = 99;
  BlastRadius(ix, iy, -1, firer, weapon, kind);
  // Class 14 strikes the six neighbours, not the impact hex itself.
  if (weaponClass == 14) {
    for (int d = 0; d < 6; ++d) {
      int16_t nx = ix, ny = iy;
      StepHex(d, 1, ix, iy, &nx, &ny);
      BlastHex(firer, slot, nx, ny, blastValue, weapon, w.warhead, weaponClass, 0, cls, kind);
    }
  } else {
    BlastHex(firer, slot, ix, iy, blastValue, weapon, w.warhead, weaponClass, 0, cls, kind);
  }

  // Class 15 cluster rounds sow mines on the impact hex, and firer class 210 on its neighbours
  // too.
  if (gClusterVolley && weaponClass == 15) {
    LayScatteredMines(ix, iy);
    if (cls == 210) {
      for (int d = 0; d < 6; ++d) {
        int16_t nx = ix, ny = iy;
        StepHex(d, 1, ix, iy, &nx, &ny);
        LayScatteredMines(nx, ny);
      }
    }
  }

  gClusterVolley = savedCluster;
  gPref[PREF_FAST_ART] = savedFast;
  gBombardActive = 0;
}

// Applies one round's blast to every unit on (x, y) below abandoned status. Soft non-aircraft
// targets get suppression and a casualty roll; all others get a hit roll, then possible rider
// unloading, suppression and penetration.
void BlastHex(int firer, int /*slot*/, int x, int y, int blastValue, int weapon, int warhead,
              int weaponClass, int blindFlag, int firerClass, int kind) {
  // A is the artillery preference divided by 100; it multiplies every chance below.
  if (!IsUnitRef(firer) || !IsWeaponIndex(weapon) || kind < 0 || kind > 3) return;
  const int A = ArtilleryEffect();
  const UnitRecord& f = gUnit[firer];
  const bool attackRun = f.order == ORDER_ATTACK_HEX;
  const bool blind = blindFlag != 0;
  const bool flame = weaponClass == 18 || weaponClass == 9 || weaponClass == 8;
  const bool heavy = ClassIn(static_cast<uint8_t>(firerClass), {62, 253, 151, 236, 137, 245}) ||
                     (firerClass == 43 && blastValue > 10);
  const WeaponSlot& w = gWeaponSlots[weapon];
  const uint32_t flags = InMapStorage(x, y) ? gBlock[x][y].flags : 0;

  for (int16_t i = 0; i < UnitLoopBound(); ++i) {
    UnitRecord& t = gUnit[i];
    if (!t.inUse || t.status >= STATUS_ABANDONED || gLoc[i].x != x || gLoc[i].y != y) continue;
    const int moved = t.hexesMoved;
    if (IsSoftTarget(i) && !t.aircraft) {
      if (gLoc[firer].hidden || (f.offMap && t.status == STATUS_READY)) {
        if (!(attackRun && blind) || RollDie(3) == 1) SuppressIfReady(i, 1);
      }
      if (t.status == STATUS_RETREATING && RandomBelow(99) > 66)
        AddSuppression(i, static_cast<int16_t>(1 + RandomBelow(2)));
      if (t.dugIn && t.status == STATUS_READY) {
        SuppressIfReady(i, 1);
      } else if (t.status == STATUS_READY) {
        const int a = RandomBelow(3);
        const int b = RandomBelow(static_cast<int16_t>(moved));
        SuppressIfReady(i, static_cast<int16_t>(a + b + 2));
      }
      if (t.morale < RandomBelow(99)) AddSuppression(i, 1);
      gShotRange = 99;

      int blast = blastValue;
      int chance;
      if (t.motorised) {
        // Vehicles counted soft: size 2, blast 5, warhead 4, A 1 give 6+10+7+2 = 25. The final
        // chance is 200 on a roll under v out of 250, else v itself, so 25 gives a 1 in 10 chance
        // of 200.
        int v = (t.size * 3 + 10 + blast * 3 / 2 + warhead / 2) * A;
        if (t.unitClass == 56 || heavy || flame) v += 15;
        if (t.dugIn) v = v * 7 / 10;
        if (attackRun) {
          v = v * 8 / 10;
          if (blind) v /= 2;
        }
        chance = RandomBelow(250) < v ? 200 : v;
      } else {
        if (gClusterVolley || heavy || flame) {
          blast += 10;
          if (ClassIn(static_cast<uint8_t>(firerClass), {151, 236, 137, 245, 43})) {
            blast += warhead;
            if (moved) blast += 15;
          }
          if (flame) blast += 15;
        }
        // Foot units: size 3, blast 5, unmoved, warhead 4, A 1 give 6+5+0+2+20 = 33, plus 5 when
        // not dug in. A roll under warhead triples the chance and adds half to the blast.
        int v = A * (t.size * 2 + blast + moved * 20 + warhead / 2 + 20);
        if (!t.dugIn) v += 5;
        if (t.status == STATUS_RETREATING) v += t.dugIn ? 3 : 6;
        if (t.status == STATUS_ROUTED) v += t.dugIn ? 5 : 15;
        if (RandomBelow(100) < warhead) {
          v *= 3;
          blast = blast * 3 / 2;
        }
        if (t.dugIn) v /= 2;
        blast += moved * 2;
        // Cover cuts the chance to 6/10 for units that have not moved, 9/10 for those that have,
        // and hard cover takes a further tenth.
        if (flags & (HEX_HOLE | HEX_TREES | HEX_FIELD | HEX_STONE_BUILDING | HEX_ROUGH |
                     HEX_IMPASSABLE | HEX_TRENCH | HEX_HEDGEROW | HEX_WOODEN_BUILDING)) {
          v = moved ? v * 9 / 10 : v * 6 / 10;
          if (flags & (HEX_TREES | HEX_STONE_BUILDING | HEX_TRENCH | HEX_IMPASSABLE | HEX_ROUGH))
            v = v * 9 / 10;
        }
        if (attackRun) {
          v = v * 8 / 10;
          if (blind) {
            v /= 2;
            blast /= 2;
          }
        }
        if (v < 1) v = 1;
        chance = v;
      }
      InflictCasualties(i, static_cast<int16_t>(blast), static_cast<int16_t>(warhead),
                        static_cast<int16_t>(chance), static_cast<int16_t>(firer));
      if (gAwardHitExperience) gAwardHitExperience(firer);
      continue;
    }

    SuppressIfReady(i, RollDie(3));
    // Base hit chance 75 for warheads under 4, else 100, and always 100 for cluster, flame or
    // class 14 fire. Example: warhead 5, dug in, not cluster: 66; having moved 3 hexes: 52.
    int c = warhead < 4 ? 75 : 100;
    if (gClusterVolley || weaponClass == 18 || weaponClass == 9 || weaponClass == 14 ||
        f.order == ORDER_CLUSTER_MISSION)
      c = 100;
    if (attackRun) {
      c = c * 8 / 10;
      if (blind) c /= 2;
    }
    if (t.dugIn) c = (gClusterVolley || weaponClass == 18) ? c * 75 / 100 : c * 666 / 1000;
    // A flying aircraft is hit a quarter as often.
    if (t.aircraft && gLoc[i].altitude > 0) c /= 4;
    if (moved >= 11)
      c = c * 4 / 10;
    else if (moved >= 6)
      c = c * 6 / 10;
    else if (moved >= 1)
      c = c * 8 / 10;
    c *= A;
    if (c < 1) c = 1;

    // A miss may still shake an already suppressed aircraft and, on 2 rolls in 25, make it take
    // evasive action.
    if (RollDie(100) >= c) {
      if (t.aircraft && t.suppression >= 10) {
        AddSuppression(i, RandomBelow(3));
        if (RandomBelow(25) > 22) TakeEvasiveAction(i);
      }
      continue;
    }
    SuppressIfReady(i, static_cast<int16_t>(RollDie(3) + 3));
    if (warhead > 4) SuppressIfReady(i, static_cast<int16_t>(RollDie(3) + 3));
    const int penetration = w.penetration[kind];
    if (penetration > 1) SuppressIfReady(i, RollDie(3));

    int t60;
    const bool hotAgainstVehicle =
        (gClusterVolley || weaponClass == 18) && t.motorised && !t.aircraft;
    // The damage chance t60 is capped at 60; cluster or class 18 fire at vehicles uses three times
    // size, and adds 30 instead of 15 when a ready aircraft fires at an unhidden target.
    if (hotAgainstVehicle)
      t60 = t.size * 3 + warhead +
            ((f.aircraft && f.status == STATUS_READY && !gLoc[i].hidden) ? 30 : 15);
    else
      t60 = t.size * 2 + warhead + 10;
    if (t60 > 60) t60 = 60;
    // HE passes the weapon's first kill value as penetration; other kinds pass the warhead.
    // UnloadCarrier gets five times this and five times the warhead.
    const int pen = kind == AMMO_HE ? w.kill[0] : warhead;
    if (RandomBelow(100) < t60) {
      const bool ridersExposed = t.passenger >= 0 && !(flags & HEX_WATER) && !t.insideCarrier;
      if (ridersExposed && RandomBelow(100) < warhead / 2 + 25 && !t.aircraft)
        UnloadCarrier(i, 0, static_cast<int16_t>(pen * 5), static_cast<int16_t>(warhead * 5),
                      static_cast<int16_t>(firer));
      // A dug-in target shrugs off 40% of hits with light suppression only.
      if (t.dugIn && RandomBelow(100) > 60) {
        SuppressIfReady(i, static_cast<int16_t>(RandomBelow(3) + 1));
      } else {
        gShotRange = 99;
        if (penetration > 0 || t.status == STATUS_READY)
          AddSuppression(i, RollDie(static_cast<int16_t>(penetration + 1)));
        const int morale = t.morale < 90 ? t.morale : 90;
        // Morale counts at most 90, so every target keeps some chance of the heavy suppression.
        if (morale < RandomBelow(static_cast<int16_t>(penetration * 2 + warhead + 100)))
          SuppressIfReady(i, 6);
        if (t.passenger >= 0 && !(flags & HEX_WATER) && !t.insideCarrier && !t.aircraft)
          UnloadCarrier(i, 0, static_cast<int16_t>(pen * 5), static_cast<int16_t>(warhead * 5),
                        static_cast<int16_t>(firer));
        const int s = (gClusterVolley || weaponClass == 18 || weaponClass == 9 ||
                       weaponClass == 14 || f.order == ORDER_CLUSTER_MISSION)
                          ? 50
                          : 33;
        ResolvePenetration(i, weapon, 99, kind, firer, s);
      }
    }
  }
}

// Adds scattered mines to a hex; hexes outside storage, off the map or holding wire are left
// alone.
void LayScatteredMines(int x, int y) {
  if (!InMapStorage(x, y) || IsOffMap(x, y) || gWire[x][y]) return;
  int mark = -1, strength = 0;
  // A marker already on the hex is reused, its strength capped at 30; otherwise the
  // highest-numbered record with x and y both below 1 is taken. With none free nothing is laid.
  for (int n = LOC_MINE_MARKS; n < LOC_MINE_MARKS + kMineMarkCount; ++n) {
    if (gLoc[n].x == x && gLoc[n].y == y) {
      mark = n;
      strength = gLoc[n].strength;
      if (strength > kMaxMineStrength) strength = kMaxMineStrength;
      break;
    }
  }
  if (mark < 0) {
    for (int n = LOC_MINE_MARKS + kMineMarkCount - 1; n >= LOC_MINE_MARKS; --n) {
      if (gLoc[n].x < 1 && gLoc[n].y < 1) {
        mark = n;
        strength = 0;
        break;
      }
    }
  }
  if (mark < 0) return;
  // Each round adds 4..10 strength, capped at 30; for example 25 plus 7 gives 30.
  strength += 4 + RandomBelow(7);
  if (strength > kMaxMineStrength) strength = kMaxMineStrength;
  gMine[x][y] = 1;
  gMineDetect[x][y] = 1;
  NoteHexLayerChange(x, y);
  MapObject& m = gLoc[mark];
  m.strength = static_cast<int16_t>(strength);
  PlaceObject(static_cast<int16_t>(mark), static_cast<int16_t>(x), static_cast<int16_t>(y));
  m.side = gCurrentSide;
  m.hidden = 0;
  // The icon stage is strength/10-1 clamped to 0..3: 30 gives stage 2, strength 9 gives stage 0.
  int stage = strength / 10 - 1;
  if (stage < 0) stage = 0;
  if (stage > 3) stage = 3;
  m.icon = static_cast<int16_t>(1426 + stage);
  m.facing = 5;
  m.turretIcon = -1;
}

// Rebuilds an aircraft's sighting list by looking up to 15 hexes straight along its facing; the
// list is cleared first, so earlier sightings do not carry over.
void SightAlongHeading(int aircraft) {
  if (!InUnitRange(aircraft)) return;
  std::memset(gLosList[aircraft], 0, sizeof gLosList[aircraft]);
  const int16_t sx = gLoc[aircraft].x, sy = gLoc[aircraft].y;
  if (sx < 0 || sy < 0) return;
  const int16_t eye = static_cast<int16_t>(UnitEyeHeight(aircraft));
  const int heading = gLoc[aircraft].facing;
  int16_t x = sx, y = sy;
  for (int step = 1; step <= kLookAheadSteps; ++step) {
    int16_t nx = x, ny = y;
    StepHex(heading, 1, x, y, &nx, &ny);
    // Past the map's edge there is nothing to see (and units waiting off the
    // map sit at -1, -1).
    if (nx < 0 || ny < 0 || nx >= gMaxX || ny >= gMaxY || !InMapStorage(nx, ny)) break;
    x = nx;
    y = ny;
    const uint32_t flags = gBlock[x][y].flags;
    const bool cover =
        (flags & (HEX_TREES | HEX_STONE_BUILDING | HEX_WOODEN_BUILDING | HEX_ROUGH)) != 0;
    for (int u = 0; u < UnitLoopBound(); ++u) {
      const UnitRecord& r = gUnit[u];
      if (!r.inUse || gLoc[u].x != x || gLoc[u].y != y || r.moveClass == 99) continue;
      // Cover or digging in halves a unit's reach; it is seen only at steps below reach*2+4. Size
      // 3 in the open is seen out to the full 15 hexes, in trees only up to 9.
      const int reach = (cover || r.dugIn) ? r.size : r.size * 2;
      if (step >= reach * 2 + 4) continue;
      const int16_t unitEye = static_cast<int16_t>(UnitEyeHeight(u));
      if (HexLineClear(x, y, sx, sy, unitEye, eye, 30, ThermalSight(aircraft, u) != 0))
        gLosList[aircraft][u] = 1;
    }
  }
}
