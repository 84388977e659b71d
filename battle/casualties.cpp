/*
 * Works out how many men a unit loses to one attack and how the survivors react. InflictCasualties
 * is the entry point. It unloads any passengers, gives hard targets suppression only, and gets
 * soft-target losses from CasualtyRoll. It then adjusts those losses for range, snipers, melee and
 * crewed weapons. Next it eliminates the unit, or lets it pull back along RetreatDirection, break
 * up or surrender through DisperseOrSurrender, and finally tries ImmobiliseSoftVehicle and
 * HitTheDeck. Everything works on the shared gUnit and gLoc tables, plus gThreatUnit and the
 * gTargetGone and gCombatOccurred flags that the fire routines read.
 */
#include "battle/casualties.h"

#include <algorithm>
#include <cstdlib>

#include "world/class_tables.h"
#include "battle/destruction.h"
#include "battle/direct_fire.h"
#include "battle/fire.h"
#include "battle/hit_chance.h"
#include "battle/line_of_sight.h"
#include "battle/move_step.h"
#include "battle/opfire_filters.h"
#include "battle/penetration.h"
#include "battle/smoke.h"
#include "battle/suppression.h"
#include "battle/weapon_choice.h"
#include "world/hexgeom.h"
#include "world/map_objects.h"
#include "ui/map_view.h"
#include "battle/move_cost.h"
#include "ui/panes.h"
#include "world/preferences.h"
#include "world/random.h"
#include "ui/waits.h"
#include "save/recorder.h"
#include "runtime/resources.h"
#include "world/scenario.h"
#include "ui/shot_animation.h"
#include "ui/sound.h"
#include "ui/text.h"
#include "battle/transport.h"
#include "world/units.h"
#include "world/map_data.h"

namespace {

constexpr int kCategoryGun = 3;
constexpr int kCategoryInfantry = 4;
constexpr int kCategoryTeam = 5;
constexpr int kCrewClass = 54;
// RetreatDirection returns this when the unit cannot get away, and InflictCasualties treats it as
// "cannot retreat".
constexpr int16_t kRetreatTrapped = 99;

// Prints a one-line notice in ink 14, waits for the message pause, then sets ink 10 back, as the
// other notices here do.
void Message(int x, int y, const char* format, const char* name) {
  ClearMessagePane();
  SetMessageInk(14);
  PrintAt(x, y, format, name);
  PumpAndPresent();
  MessagePause();
  SetMessageInk(10);
}

bool Hidden(int16_t unit) { return gLoc[unit].hidden != 0; }

int Category(int16_t unit) { return gClassCategory[gUnit[unit].unitClass]; }

bool IsMotorcycle(uint8_t cls) { return ClassIn(cls, {49, 187, 188}); }

bool IsSniper(uint8_t cls) { return ClassIn(cls, {45, 143, 147, 164, 235, 242, 249}); }

bool IsLongRangeSuppressor(uint8_t cls) {
  return ClassIn(cls, {4, 7, 45, 143, 144, 147, 149, 176, 177, 193, 194, 235, 242, 249, 254});
}

bool IsCloseCombatInfantry(uint8_t cls) {
  // Class 118 counts as close-combat infantry only on a fresh 1-in-3 roll at each call.
  if (cls == 118) return RollDie(3) == 1;
  return ClassIn(cls, {75, 79, 83, 84, 85, 86, 87, 88, 96, 98, 99, 100, 101, 111, 117, 141, 142, 145, 146,
                       229, 244, 246, 247, 250});
}

// Outside map storage this yields no terrain bits, so the cover and water tests below see open
// ground.
uint32_t FlagsAt(int x, int y) { return InMapStorage(x, y) ? gBlock[x][y].flags : 0; }

uint32_t UnitFlags(int16_t unit) { return FlagsAt(gLoc[unit].x, gLoc[unit].y); }

// Side 1 reads the second toughness preference and every other side the first. The floor of 1
// keeps the divisions by toughness in CasualtyRoll from dividing by zero.
int Toughness(int16_t unit) {
  const int t = gPref[PREF_INF_TOUGH0 + (gUnit[unit].side == 1 ? 1 : 0)];
  return t < 1 ? 1 : t;
}

// Relies on status values being ordered, so everything up to Pinned counts as still able to act.
bool ReadyOrPinned(const UnitRecord& u) { return u.status <= STATUS_PINNED; }

// Asked first of every unit in the searches below: the object records lie
// close together, each unit record far from the next, and few units stand
// on any one hex.
bool OnHex(int16_t unit, int x, int y) { return gLoc[unit].x == x && gLoc[unit].y == y; }

// Enemies that could fire at a unit standing on the hex: in use, Ready or
// Pinned, not flying and not a bailed-out crew.
int ArmedEnemiesAt(int x, int y, int side) {
  int count = 0;
  for (int16_t i = 0; i < gUnitCount; ++i) {
    const UnitRecord& e = gUnit[i];
    if (OnHex(i, x, y) && e.inUse && e.side != side && ReadyOrPinned(e) && !e.aircraft &&
        e.unitClass != kCrewClass)
      ++count;
  }
  return count;
}

// Aims at column 0 or column 160 on the unit's own row, depending on the side's home edge, and
// turns that point into a hex direction.
int16_t HomeDirection(int16_t unit) {
  const int edge = gScenario.homeEdge[gUnit[unit].side == 1 ? 1 : 0] == 0 ? 0 : 160;
  int16_t flags[6] = {};
  return HexDirections(flags, gLoc[unit].x, gLoc[unit].y, static_cast<int16_t>(edge), gLoc[unit].y);
}

// True within five columns of either the left or the right map edge.
bool NearMapEdge(int x) { return x <= 5 || x >= gMaxX - 5; }

// The suppression scaled down after a rest, the status following it.
void ScaleSuppression(int16_t unit, int percent) {
  // Integer scaling, so 50 at 80 percent becomes 40. Adding 0 afterwards recomputes the status
  // from the new value.
  gUnit[unit].suppression = static_cast<uint8_t>(gUnit[unit].suppression * percent / 100);
  AddSuppression(unit, 0);
}

// Returns true when the unit moved back one hex.
bool PullBack(int16_t target, int16_t dir, int n, bool& cannotRetreat) {
  UnitRecord& t = gUnit[target];
  const int16_t oldX = gLoc[target].x, oldY = gLoc[target].y;
  int16_t nx = oldX, ny = oldY;
  // Works out the hex one step away in the retreat direction; the unit turns to face that way even
  // when the step later fails.
  StepHex(dir, 1, oldX, oldY, &nx, &ny);
  gLoc[target].facing = dir;
  t.hullBearing = DirectionBearing(dir);
  t.movesUsed = 0;
  // The morale test weakens by 8 for each man lost. With morale 70 and 2 losses, any roll above 54
  // makes the unit retreat, with 2+12 plus up to 5 more suppression, and a roll above 80 turns
  // that into a rout.
  if (ReadyOrPinned(t) && RandomBelow(100) > t.morale - 8 * n) {
    t.status = STATUS_RETREATING;
    AddSuppression(target, static_cast<int16_t>(RandomBelow(6) + 6 * n + 2));
    if (RandomBelow(99) > 80) {
      t.status = STATUS_ROUTED;
      AddSuppression(target, 99);
    }
  }
  bool stepped;
  {
    FireFlagsScope outerShot;
    stepped = MoveUnitStep(nx, ny, target, 1, 0, 1, 0) != 0;
  }
  // A failed step reports that the unit cannot retreat, which the caller then passes to
  // DisperseOrSurrender.
  if (!stepped) {
    cannotRetreat = true;
    return false;
  }
  const bool hidden = Hidden(target);
  // Visible infantry with smoke left may cover the hex it just left, on a roll under its
  // experience out of 150.
  if (Category(target) == kCategoryInfantry && t.smokeAmmo > 0 && t.status <= STATUS_RETREATING && !hidden &&
      RandomBelow(150) < t.experience) {
    t.smokeAmmo = static_cast<uint8_t>(t.smokeAmmo - 1);
    gImpactSound = 21;
    AnimateShot(gLoc[target].x, gLoc[target].y, oldX, oldY, 0, 1500, -1);
    AddSmoke(oldX, oldY, 25);
  }
  gCombatOccurred = 1;
  if (!hidden) KeepCursorInView();
  t.hexesMoved = 0;
  t.lastMoveDir = static_cast<uint8_t>(dir);
  gTargetGone = 1;
  if (!hidden) Message(18, 4, "%.15s PULLING BACK !!!", t.name);
  return true;
}

void Eliminate(int16_t target, int16_t firer) {
  UnitRecord& t = gUnit[target];
  // Crews bail out before the unit is destroyed, so they survive as separate units.
  CrewEscape(target, 50);
  if (!Hidden(target)) {
    ClearMessagePane();
    SetMessageInk(14);
    PrintAt(300, 22, " %.15s DESTROYED    ", t.name);
    PumpAndPresent();
    MessagePause();
    SetMessageInk(10);
  }
  // Foot units, move class 5 and motorcycles leave no wreck; for them only the turret icon is
  // cleared.
  const bool footLike = t.moveClass == 0 || t.moveClass == 5 || IsMotorcycle(t.unitClass);
  if (!footLike) {
    PlaceWreck(target, 1467, 3);
    KeepCursorInView();
    PlayRecordedSound(4);
    Delay(500);
  } else {
    gLoc[target].turretIcon = -1;
  }
  DestroyUnit(target, 1, firer);
  const int cat = Category(target);
  // Infantry, teams, move class 5 and motorcycles also have their map object removed, since no
  // wreck stands in for them.
  if (cat == kCategoryInfantry || cat == kCategoryTeam || t.moveClass == 5 || IsMotorcycle(t.unitClass))
    RemoveObject(target);
  ShockNearbyFriends(target);
}

void ImmobiliseSoftVehicle(int16_t target, int n) {
  UnitRecord& t = gUnit[target];
  // Applies only to crewed, motorised ground units that are in use and can still move.
  if (!(t.motorised && t.speed > 0 && !t.aircraft && t.inUse && t.men > 0)) return;
  // The chance in percent grows with losses and heavy damage: one loss at damage 3 gives 3+5+10 =
  // 18.
  const int c = 3 + 5 * n + (t.damage > 2 ? 10 : 0);
  if (!(RandomBelow(100) < c && t.moveClass != 4 && !IsMotorcycle(t.unitClass) &&
        UnitFlags(target) != HEX_WATER && !t.dugIn))
    return;
  // A chance below 5 only arises with no losses and damage of 2 or less; such a hit needs a second
  // roll to go through.
  if (c < 5 && RandomBelow(99) > 66) return;
  t.speed = 0;
  t.swim = 0;
  // The crew is pinned if it was Ready or Pinned; otherwise part of it escapes.
  SuppressIfReady(target, 25);
  if (ReadyOrPinned(t))
    t.status = STATUS_PINNED;
  else
    CrewEscape(target, 20);
  PlaceWreck(target, 1483, 0);
  if (!Hidden(target)) {
    KeepCursorInView();
    ClearMessagePane();
    SetMessageInk(14);
    PrintAt(18, 14, "%.15s IMMOBILISED", t.name);
    PumpAndPresent();
    Delay(500);
    MessagePause();
    SetMessageInk(10);
  }
}

// Any one of these terrain bits on the unit's hex gives the 5-point cover bonus in HitTheDeck.
constexpr uint32_t kCoverBits = HEX_FIELD | HEX_TREES | HEX_STONE_BUILDING | HEX_WOODEN_BUILDING | HEX_SWAMP |
                                HEX_ROUGH | HEX_HOLE | HEX_HEDGEROW | HEX_SNOWDRIFTS | HEX_SOFT_SAND |
                                HEX_TRENCH | HEX_VOLCANIC_SAND | HEX_IMPASSABLE;

void HitTheDeck(int16_t target, int16_t firer, int n, int dist, int startSuppression, bool bombard,
                bool pulledBack) {
  UnitRecord& t = gUnit[target];
  const int cat = Category(target);
  if (cat != kCategoryInfantry && cat != kCategoryTeam) return;
  // Needs a rise of at least 6 in suppression since the attack began, a loss, or a move this turn.
  if (t.suppression - startSuppression < 6 && n == 0 && t.hexesMoved == 0) return;
  if (t.men == 0 || (t.specialMode >= 1 && t.specialMode <= 3) || t.status >= STATUS_ROUTED ||
      ClassIn(t.unitClass, {0, 3, 49, 182, 187, 188}))
    return;
  // Experience gives the figure at 60 percent, capped at 50. Experience 70 gives 42, which a roll
  // out of 120 must fall under.
  const int figure = std::min(t.experience * 6 / 10, 50);
  if (!(RollDie(5) >= 4 && dist < 30 && RandomBelow(120) < figure)) return;
  const bool hidden = Hidden(target);
  if (!hidden) Message(18, 4, "%.15s hits the deck", t.name);
  t.movesUsed = static_cast<uint8_t>(t.movesUsed + 2);
  t.hexesMoved = 0;
  // Outside bombardment, the unit drops out of the current attack and may shed 1 to 3 suppression;
  // the min keeps suppression from going below 0.
  if ((RollDie(2) == 1 || RandomBelow(120) < figure) && !bombard) {
    gTargetGone = 1;
    gCombatOccurred = 1;
    if (t.suppression >= 4 && dist < 99 && RandomBelow(99) < 33) {
      t.suppression = static_cast<uint8_t>(t.suppression - std::min<int>(t.suppression, RandomBelow(3) + 1));
      AddSuppression(target, 0);
    }
  }
  // After a pull-back, each armed enemy already on the new hex gets its own chance to fire at the
  // unit. With no enemy there, the unit may recover 20 percent of its suppression.
  if (pulledBack && !bombard) {
    int standing = 0;
    for (int16_t i = 0; i < gUnitCount; ++i) {
      const UnitRecord& e = gUnit[i];
      if (OnHex(i, gLoc[target].x, gLoc[target].y) && e.inUse && e.side != t.side && ReadyOrPinned(e) &&
          !e.aircraft && e.unitClass != kCrewClass) {
        ++standing;
        FireFlagsScope outerShot;
        DecideOpFire(i, target);
      }
    }
    if (standing == 0 && RandomBelow(200) < t.morale / 4) ScaleSuppression(target, 80);
  } else if (!pulledBack && RandomBelow(200) < t.morale / 2 && !bombard) {
    ScaleSuppression(target, 90);
  }
  // The cover total starts with terrain, then adds 5 when a non-infantry firer is not Ready and 25
  // for snipers outside bombardment. Classes 3, 49, 187 and 188 keep only 15 percent of it, so 35
  // becomes 5.
  int cover = (UnitFlags(target) & kCoverBits) ? 5 : 0;
  if (InUnitRange(firer) && Category(firer) != kCategoryInfantry &&
      gUnit[firer].status != STATUS_READY)
    cover += 5;
  if (IsSniper(t.unitClass) && RollDie(3) != 1 && !bombard) cover += 25;
  if (ClassIn(t.unitClass, {3, 49, 187, 188})) cover = cover * 15 / 100;
  // The message is printed before the hidden mark is set, so a unit that was already hidden takes
  // cover silently.
  if (RollDie(200) < t.experience / 2 + cover && !Hidden(target)) {
    ClearMessagePane();
    SetMessageInk(14);
    PrintAt(18, 5, "%.15s takes cover", t.name);
    PumpAndPresent();
    MessagePause();
    SetMessageInk(10);
    gLoc[target].hidden = 1;
    if (!bombard) {
      gTargetGone = 1;
      gCombatOccurred = 1;
      ScaleSuppression(target, 75);
    }
    // Every unit that had this one as its order loses that order and its fire count, because the
    // target can no longer be seen.
    for (int16_t i = 0; i < gUnitCount; ++i) {
      if (gUnit[i].order == target) {
        gUnit[i].order = ORDER_NONE;
        gUnit[i].targetFireCount = 0;
      }
    }
  }
}

}  // namespace

int16_t CasualtyRoll(int16_t unit, int16_t kill, int16_t strength, int16_t hits100) {
  if (!InUnitRange(unit)) return 0;
  UnitRecord& u = gUnit[unit];
  const int tough = Toughness(unit);
  // Whole direct hits only; for example, 250 gives 2.
  int hits = std::max(0, hits100 / 100);
  // Saves apply to weak warheads, dug-in units, and foot units that have not moved.
  if (kill < 3 || u.dugIn || (u.hexesMoved == 0 && !u.motorised)) {
    // toughness/100 is integer division, so toughness under 100 gives no save, and 100 to 199
    // makes the save chance equal to experience, capped at 90.
    const int save = std::clamp(tough / 100 * u.experience, 0, 90);
    int saved = 0;
    // The loop starts at 1, so the first direct hit always stands.
    for (int i = 1; i < hits; ++i)
      if (RandomBelow(100) < save) ++saved;
    hits -= saved;
  }
  // Strength is scaled against toughness: strength 10 at toughness 125 gives 8.
  const int s = strength * 100 / tough;
  const uint32_t flags = UnitFlags(unit);
  int cover = 0;
  bool vehicleHere = false;
  // A friendly motorised unit on the same hex gives the 40-point cover, the same as trees or a
  // wooden building.
  for (int16_t i = 0; i < gUnitCount && !vehicleHere; ++i)
    vehicleHere = gUnit[i].inUse && gUnit[i].motorised && gUnit[i].side == u.side &&
                  OnHex(i, gLoc[unit].x, gLoc[unit].y);
  if (u.dugIn || (flags & (HEX_STONE_BUILDING | HEX_ROUGH)))
    cover = 80;
  else if ((flags & (HEX_TREES | HEX_WOODEN_BUILDING | HEX_STREAM)) || vehicleHere)
    cover = 40;
  if (u.firedMark) cover /= 2;
  if (flags & HEX_TRENCH) cover += 20;
  // Heavier kill values strip cover by a triangular amount: kill 3 removes 6.
  cover -= kill * (kill + 1) / 2;
  cover = std::max(cover, 0);

  // Per-man loss figures out of 1200. With s 8 and cover 40, still is 8*(-10)*25/200 = -10, so a
  // stationary unit loses no extra men, while movedOne is 144 and movedMore is 216.
  int still = s * (30 - cover) * 25 / 200;
  int movedOne = s * (100 - cover) * 60 / 200;
  int movedMore = s * (100 - cover) * 90 / 200;
  still = std::min(still, 750);
  if (u.dugIn || (flags & (HEX_ROUGH | HEX_IMPASSABLE | HEX_TRENCH))) still = std::min(still, 500);
  if (u.experience > 85) still = std::min(still, 625);
  if (flags & HEX_STONE_BUILDING) still = std::min(still, 200);
  movedOne = std::min(movedOne, 800);
  movedMore = std::min(movedMore, 900);

  // Veterans above 80 may count as stationary, with a chance of experience minus 60: 30 percent at
  // experience 90.
  if (u.experience > 80 && !u.squadFlag && RandomBelow(100) < u.experience - 60) {
    u.hexesMoved = 0;
    u.firedMark = 0;
  }
  // Men already lost to direct hits are not rolled again; a negative count skips the loop.
  const int rolls = std::min(u.men - hits, s / 2);
  bool countsStill = false;
  int losses = 0;
  for (int i = 0; i < rolls; ++i) {
    const int figure = (countsStill || u.hexesMoved == 0) ? still : (u.hexesMoved == 1 ? movedOne : movedMore);
    if (RandomBelow(1200) < figure) {
      ++losses;
      // After a loss, a steady non-squad unit may clear its fired mark. With a weak warhead, its
      // remaining rolls then use the stationary figure.
      if (!u.squadFlag && RandomBelow(100) < u.experience / 2) {
        u.firedMark = 0;
        if (kill < 3) countsStill = true;
      }
    }
  }
  // The total can never exceed the men present.
  return static_cast<int16_t>(std::clamp(hits + losses, 0, static_cast<int>(u.men)));
}

void InflictCasualties(int16_t target, int16_t strength, int16_t kill, int16_t hits100, int16_t firer) {
  if (!IsUnitIndex(target)) return;
  UnitRecord& t = gUnit[target];
  const bool haveFirer = InUnitRange(firer);
  // Without a firer the losses happen where the unit stands.
  const int dist =
      haveFirer ? PointDistance(gLoc[target].x, gLoc[target].y, gLoc[firer].x, gLoc[firer].y) : 0;
  // The attack counts as bombardment when the firer's order is ORDER_BOMBARD.
  const bool bombard = haveFirer && gUnit[firer].order == ORDER_BOMBARD;
  // Kept so that HitTheDeck can measure how much suppression this attack added.
  const int startSuppression = t.suppression;

  if (t.passenger >= 0 && !(UnitFlags(target) & HEX_WATER) && !t.insideCarrier && !t.aircraft)
    UnloadCarrier(target, 0, strength, static_cast<int16_t>(2 * kill), firer);
  if (t.men == 0) return;
  // Hard targets lose no men here; they are suppressed, twice over when the firer is within 2
  // hexes.
  if (!IsSoftTarget(target)) {
    SuppressIfReady(target, 10);
    if (dist <= 2) SuppressIfReady(target, 10);
    return;
  }
  AddSuppression(target, 1);
  int n = CasualtyRoll(target, kill, strength, hits100);

  // A motorised soft vehicle that escaped losses can still lose one man: under direct fire with at
  // least half a hit, on a roll above 50, or under bombardment when not dug in, on a roll above
  // 80.
  if (t.motorised && !t.aircraft && t.men > 0 && n == 0) {
    if (!bombard && hits100 >= 50 && RandomBelow(100) > 50) n = 1;
    if (bombard && !t.dugIn && RandomBelow(100) > 80) n = 1;
  }
  const int cat = Category(target);
  if (!bombard && n > 0 && cat != kCategoryTeam && cat != kCategoryGun) {
    // Direct fire past 3 hexes thins the losses with 1-in-3 rolls. Past 6 with two or more left, a
    // long-range suppressor adds suppression instead, while other firers may lose one more on a
    // 1-in-2 roll.
    if (dist > 3) {
      for (int i = 0; i < n; ++i)
        if (RollDie(3) == 1) --n;
      if (dist > 6 && n >= 2) {
        if (haveFirer && IsLongRangeSuppressor(gUnit[firer].unitClass))
          AddSuppression(target, RollDie(2));
        else if (RollDie(2) == 1)
          --n;
      }
    }
    // A sniper target evades all losses two times in three, unless the firer is a sniper too,
    // which suppresses it by RollDie(8)+4 instead.
    if (IsSniper(t.unitClass)) {
      if (RollDie(3) != 1) {
        if (haveFirer && IsSniper(gUnit[firer].unitClass))
          AddSuppression(target, static_cast<int16_t>(RollDie(8) + 4));
        else
          n = 0;
      }
    } else if (dist < 1 && haveFirer && Category(firer) == kCategoryInfantry) {
      int added = 0;
      if (IsCloseCombatInfantry(gUnit[firer].unitClass)) ++added;
      const int nation = gScenario.nation[gUnit[firer].side == 1 ? 1 : 0];
      bool extra = false;
      if (nation == 5 || nation == 15)
        extra = RollDie(4) == 1;
      else if (nation == 12 || nation == 34)
        extra = RollDie(10) == 1;
      else if (nation == 7 || nation == 11 || nation == 13 || nation == 18 || nation == 30 || nation == 44 ||
               nation == 65)
        extra = RollDie(6) == 1;
      if (!extra) extra = RollDie(8) == 1;
      if (extra) ++added;
      if (added > 0) {
        ClearMessagePane();
        SetMessageInk(14);
        PrintAt(18, 4, "%.15s cause %d casualties to %.15s in melee", gUnit[firer].name, added, t.name);
        PumpAndPresent();
        Delay(1000);
        SetMessageInk(10);
        n += added;
      }
    }
    n = std::max(n, 0);
  }
  // Teams and guns that lose men may lose up to three more, each on a further 1-in-3 roll.
  if ((cat == kCategoryTeam || cat == kCategoryGun) && n > 0 && RollDie(3) == 1) {
    ++n;
    if (RollDie(3) == 1) ++n;
    if (RollDie(3) == 1) ++n;
  }
  // For example, 3 losses at distance 1 add 6 + 6 + 3 = 15 suppression.
  AddSuppression(target, static_cast<int16_t>(2 * n));
  if (n > 1) {
    AddSuppression(target, static_cast<int16_t>(2 * n));
    if (dist < 2) AddSuppression(target, static_cast<int16_t>(n));
  }

  // A squad hit directly at least once can also be wiped out outright, with a chance of 8 percent
  // times kill.
  if (n >= t.men || (t.squadFlag && hits100 >= 100 && RandomBelow(100) < 8 * kill)) {
    Eliminate(target, firer);
    return;
  }
  const bool hidden = Hidden(target);
  bool pulledBack = false;
  if (n > 0 || t.suppression > 75) {
    if (n > 0) {
      t.men = static_cast<uint8_t>(t.men - n);
      t.damage = static_cast<int16_t>(t.damage + n);
      t.menLost = static_cast<uint8_t>(t.menLost + n);
      CountShotsFired(target, 4, static_cast<int16_t>(n / 2), 0);
      t.targetFireCount = 0;
      if (t.specialMode != 1) SetFootUnitIcon(target);
      KeepCursorInView();
      if (!hidden) {
        ClearMessagePane();
        SetMessageInk(14);
        if (n < 2)
          PrintAt(300, 24, " %d CASUALTY  (%d)    ", n, t.damage);
        else
          PrintAt(300, 24, " %d men are CASUALTIES  (%d)   ", n, t.damage);
        PumpAndPresent();
        MessagePause();
        SetMessageInk(10);
      }
    }
    // The direction is worked out even when the unit stays, and its random rolls are always spent.
    // Guns can never retreat.
    const int16_t dir = RetreatDirection(target);
    bool cannotRetreat = dir == kRetreatTrapped || cat == kCategoryGun;
    if (t.moveClass != 7 && t.specialMode != 1) {
      const bool decided =
          (n > 0 && t.damage >= t.men && t.morale / 5 < t.suppression) ||
          (n > 0 && n >= t.men && t.morale / 6 < t.suppression) ||
          (t.suppression >= 75 && RandomBelow(110) > std::max<int>(t.morale, 100)) ||
          (RandomBelow(12) < 4 * n && dist < 10 * n + 5) ||
          (n > 0 && t.hexesMoved > 0 && RandomBelow(99) < 20 && dist < 99) ||
          (t.damage >= 3 && n > 1 && t.suppression >= 33 && RandomBelow(99) < 66) || RandomBelow(12) == 1;
      if (decided) {
        // A dug-in unit hit from more than one hex away stays put, but it still faces the break-up
        // or surrender test.
        if (!(t.dugIn && dist > 1)) {
          pulledBack = true;
          CountShotsFired(target, 4, 1, 0);
          // Only infantry and teams step back, and never from an aircraft threat or a bombardment.
          const bool threatFlies = InUnitRange(gThreatUnit) && gUnit[gThreatUnit].aircraft;
          if ((cat == kCategoryInfantry || cat == kCategoryTeam) && !cannotRetreat && !threatFlies && !bombard)
            PullBack(target, dir, n, cannotRetreat);
        }
        // Once the unit has gone, the immobilising and hit-the-deck steps are skipped.
        if (DisperseOrSurrender(target, firer, cannotRetreat)) return;
      }
    }
  }
  ImmobiliseSoftVehicle(target, n);
  HitTheDeck(target, firer, n, dist, startSuppression, bombard, pulledBack);
}

void ShockNearbyFriends(int16_t unit) {
  if (!IsUnitIndex(unit)) return;
  const bool vehicle = gUnit[unit].motorised != 0;
  for (int16_t i = 0; i < gUnitCount; ++i) {
    const UnitRecord& f = gUnit[i];
    if (!f.inUse || f.offMap || gLoc[i].side != gLoc[unit].side) continue;
    // A friend is shaken only when a roll out of 300 beats its experience plus morale. The loop
    // does not skip the stricken unit itself.
    if (!(RandomBelow(300) > f.experience + f.morale)) continue;
    const int u = UnitRange(unit, i);
    int amount = 0;
    // The loss of a vehicle shakes harder and farther, up to range 6, than the loss of a foot
    // unit, up to range 4.
    if (!vehicle) {
      if (u <= 1)
        amount = RandomBelow(2) + 2;
      else if (u <= 4)
        amount = RandomBelow(2) + 1;
    } else {
      if (u <= 1)
        amount = RandomBelow(3) + 5;
      else if (u <= 3)
        amount = RandomBelow(3) + 3;
      else if (u <= 6)
        amount = RandomBelow(2) + 1;
    }
    if (amount > 0) AddSuppression(i, static_cast<int16_t>(amount));
  }
}

int16_t RetreatDirectionScore(int16_t unit, int16_t direction) {
  // -2 marks a blocked or useless direction; -1 marks one inside the threat's reach.
  if (!IsUnitIndex(unit)) return -2;
  const UnitRecord& u = gUnit[unit];
  const int16_t home = HomeDirection(unit);
  // The direction straight home scores 21, and each step of difference from it costs 3.
  int score = 21 - 3 * std::abs(WrapDifference(home, direction, 6));
  const int16_t x = gLoc[unit].x, y = gLoc[unit].y;
  int16_t nx = x, ny = y;
  StepHex(direction, 1, x, y, &nx, &ny);
  if (IsOffMap(nx, ny)) return -2;
  if (!u.aircraft && InMapStorage(nx, ny)) {
    // Mines and wire block the way one time in three; dragon's teeth block motorised units always.
    if (gMineDetect[nx][ny] && RandomBelow(99) > 66) return -2;
    if (gDragon[nx][ny] && u.motorised) return -2;
    if (gWire[nx][ny] && RandomBelow(99) > 66) return -2;
  }
  int reach = 0, distance = 99;
  if (InUnitRange(gThreatUnit) && gUnit[gThreatUnit].side != u.side) {
    reach = UnitRange(gThreatUnit, unit);
    distance = HexDistance(x, y, gLoc[gThreatUnit].x, gLoc[gThreatUnit].y);
  }
  if (!u.aircraft) {
    // Every Ready or Pinned unit on a hex around the unit counts; the units
    // are read once, each against the hexes around.
    int16_t ax[6], ay[6];
    int around = 0;
    for (int d = 0; d < 6; ++d) {
      StepHex(d, 1, x, y, &ax[around], &ay[around]);
      if (!IsOffMap(ax[around], ay[around])) ++around;
    }
    for (int16_t i = 0; i < gUnitCount; ++i) {
      const UnitRecord& o = gUnit[i];
      // The row check throws out most units before the six neighbour hexes are compared.
      if (std::abs(gLoc[i].y - y) > 1 || !o.inUse || !ReadyOrPinned(o)) continue;
      for (int k = 0; k < around; ++k) {
        if (!OnHex(i, ax[k], ay[k])) continue;
        // The neighbours are those of the unit's current hex, not of the hex it would step into.
        // Friends cost foot units 2 each; enemies cost 30 each, or 5 for motorised units.
        if (o.side == u.side) {
          if (!u.motorised) score -= 2;
        } else {
          score -= u.motorised ? 5 : 30;
        }
      }
    }
  }
  if (score < 0) score = -2;
  // A threat within 5 hexes that can reach the unit overrides any score with -1.
  if (distance <= reach && distance < 5) score = -1;
  return static_cast<int16_t>(score);
}

int16_t RetreatDirection(int16_t unit) {
  if (!IsUnitIndex(unit)) return kRetreatTrapped;
  const UnitRecord& u = gUnit[unit];
  const int16_t x = gLoc[unit].x, y = gLoc[unit].y;
  const int16_t home = HomeDirection(unit);
  const int16_t opposite = home == 0 ? 3 : 0;
  int16_t best = home;
  int bestScore = -1;
  for (int16_t dir = 0; dir < 6; ++dir) {
    int16_t nx = x, ny = y;
    StepHex(dir, 1, x, y, &nx, &ny);
    const bool homeAtEdge = dir == home && NearMapEdge(nx);
    int score;
    // Stepping off the map pays only toward home close to the edge, where the score of 999 wins
    // outright.
    if (IsOffMap(nx, ny)) {
      score = homeAtEdge ? 999 : -3;
    } else {
      // Impassable hexes suit move class 0 with 99 and block the others with -2.
      if (MoveCost(nx, ny, unit, 1) >= 19999)
        score = u.moveClass == 0 ? 99 : -2;
      else
        score = RetreatDirectionScore(unit, dir);
      // Each Ready or Pinned enemy on the hex costs 60.
      score -= 60 * CountEnemiesAt(nx, ny, u.side);
      if (homeAtEdge) score = 999;
    }
    // The strict comparison keeps the first of equal scores. If nothing beats -1, the home
    // direction stands.
    if (score > bestScore) {
      best = dir;
      bestScore = score;
    }
  }
  // The direction opposite home is never chosen, and home is taken instead.
  if (best == opposite) best = home;
  {
    int16_t ex = x, ey = y;
    StepHex(5, 1, x, y, &ex, &ey);
    if (NearMapEdge(ex)) best = home;
  }
  int threatened = 0;
  bool isThreatened[6] = {};
  for (int16_t dir = 0; dir < 6; ++dir) {
    int16_t nx = x, ny = y;
    StepHex(dir, 1, x, y, &nx, &ny);
    isThreatened[dir] = ArmedEnemiesAt(nx, ny, u.side) > 0;
    if (isThreatened[dir]) ++threatened;
  }
  const int hereEnemies = ArmedEnemiesAt(x, y, u.side);
  // When 2 to 4 neighbours, drawn at random, or all six hold armed enemies, a failed morale check
  // traps the unit. Otherwise it takes the first free direction.
  if (threatened >= RandomBelow(3) + 2 || threatened == 6) {
    if (RandomBelow(120) > u.morale || threatened == 6) return kRetreatTrapped;
    for (int16_t dir = 0; dir < 6; ++dir) {
      if (!isThreatened[dir]) {
        best = dir;
        break;
      }
    }
  }
  // Enemies on its own hex trap the unit on a morale roll capped at 90, weakened by 5 per enemy. A
  // unit already Retreating or worse is also trapped on a roll above 33.
  if (hereEnemies > 0) {
    if (RandomBelow(100) > std::min(u.morale - 5 * hereEnemies, 90)) return kRetreatTrapped;
    if (RandomBelow(99) > 33 && u.status >= STATUS_RETREATING) return kRetreatTrapped;
  }
  return best;
}

int16_t CountEnemiesAt(int16_t x, int16_t y, int16_t side) {
  int16_t count = 0;
  for (int16_t i = 0; i < gUnitCount; ++i) {
    const UnitRecord& e = gUnit[i];
    if (OnHex(i, x, y) && e.inUse && ReadyOrPinned(e) && e.side != side) ++count;
  }
  return count;
}

int16_t CountVisibleEnemiesAt(int16_t x, int16_t y, int16_t side) {
  int16_t count = 0;
  for (int16_t i = 0; i < gUnitCount; ++i) {
    const UnitRecord& e = gUnit[i];
    // Unlike CountEnemiesAt, status is ignored; only visibility counts.
    if (OnHex(i, x, y) && e.inUse && !gLoc[i].hidden && e.side != side) ++count;
  }
  return count;
}

int16_t DisperseOrSurrender(int16_t unit, int16_t attacker, bool cannotRetreat) {
  if (!IsUnitIndex(unit)) return 0;
  UnitRecord& u = gUnit[unit];
  // Aircraft of the listed classes never force a break-up or surrender; other aircraft do so only
  // half the time.
  if (InUnitRange(attacker) && gUnit[attacker].aircraft) {
    if (ClassIn(gUnit[attacker].unitClass, {44, 223, 253, 214, 215, 62})) return 0;
    if (!(RollDie(99) <= 50)) return 0;
  }
  // The test goes on only when a roll out of 100 stays within morale, capped at 95. Squads and
  // aircraft are never affected.
  if (RandomBelow(100) > std::min<int>(u.morale, 95) || u.squadFlag || u.aircraft) return 0;
  // The survivors disperse when damage is at least three times the men left, or, on a roll above
  // 60, when a routed crew is down to one man.
  const bool disperse = u.damage >= 3 * u.men ||
                        (u.unitClass == kCrewClass && u.men < 2 && u.status >= STATUS_ROUTED && RandomBelow(99) > 60);
  if (disperse) {
    if (!Hidden(unit)) Message(18, 4, "%.15s Survivors disperse !!!", u.name);
    Delay(90);
  } else {
    // Surrender needs a unit that cannot retreat and has men times 100 at most damage times 66.
    // With 2 men and damage 4, 200 against 264 allows it.
    if (!cannotRetreat || u.men * 100 > u.damage * 66) return 0;
    int16_t captor = -1;
    // The first armed enemy within range 2 is taken as the captor; with none, nobody surrenders.
    for (int16_t i = 0; i < gUnitCount && captor < 0; ++i) {
      const UnitRecord& e = gUnit[i];
      if (e.inUse && e.side != u.side && ReadyOrPinned(e) && UnitRange(i, unit) < 2) captor = i;
    }
    if (captor < 0) return 0;
    // Unlike the other notices, the surrender message is shown even for a hidden unit.
    Message(18, 4, "%.15s SURRENDERS !!!", u.name);
    Delay(90);
  }
  DestroyUnit(unit, 1, attacker);
  u.men = 0;
  gLoc[unit].turretIcon = -1;
  ShockNearbyFriends(unit);
  return 1;
}
