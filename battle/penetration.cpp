/*
 * Resolves one hit of a weapon on a unit, from the first suppression through armour, penetration
 * and damage, to a wreck or a surviving unit. ResolvePenetration runs the steps in order. It picks
 * a face and band with RollHitLocation and ImpactAngle. It lets ReactiveArmour stop the round,
 * scales armour with SlopedArmour and the side's toughness preference, and rolls the round's value
 * with RollPenetration or AircraftPenetration. A range of 99 marks a blast, and gBlastNearMiss,
 * gClusterVolley and gBombardActive change several rolls along the way. The random draws happen
 * one per statement, so changing the order of steps changes the results of every later roll.
 */
#include "battle/penetration.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "battle/bombardment.h"
#include "battle/casualties.h"
#include "world/class_tables.h"
#include "battle/destruction.h"
#include "battle/end_of_phase.h"
#include "battle/hit_chance.h"
#include "world/turret_classes.h"
#include "battle/suppression.h"
#include "battle/weapon_choice.h"
#include "world/hexgeom.h"
#include "world/map_objects.h"
#include "ui/map_view.h"
#include "ui/panes.h"
#include "world/preferences.h"
#include "world/random.h"
#include "ui/waits.h"
#include "save/recorder.h"
#include "runtime/resources.h"
#include "world/scenario.h"
#include "ui/sound.h"
#include "ui/text.h"
#include "battle/transport.h"
#include "world/units.h"
#include "world/map_data.h"

// Read only in the morale check of ResolvePenetration: a ready target takes extra suppression only
// when RollDie(3) is above this value, so larger values make that check rarer.
int16_t gShotRange = 0;
// Nonzero marks a blast as a near miss. It drops the direct-hit chance of HE splinters from 90 to
// 50, moves top hits onto the turret or hull, trims the penetration margin, and cuts the crew-loss
// chance k to 66 percent.
uint8_t gBlastNearMiss = 0;

// Both tables are indexed by band * 5 + face, with band 0..2 and face 0..4 as RollHitLocation
// returns them. The first gives the hit code and the second gives the row of the target's armour
// table.
const int16_t gHitLocationCode[15] = {0, 1, 2, 1, 6, 3, 4, 5, 4, 6, 6, 6, 6, 6, 6};
const int16_t gHitArmourIndex[15] = {0, 1, 3, 2, 8, 4, 5, 7, 6, 8, 8, 8, 8, 8, 8};

// Indexed by [turret][code]: the second row is used when the target's class has a turret and its
// turret icon is shown.
const char* const HitLocationName[2][8] = {
    {"FRONT", "SIDE", "REAR", "FRONT", "SIDE", "REAR", "TOP", "NON-PENETRATING"},
    {"FRONT HULL", "SIDE HULL", "REAR HULL", "FRONT TURRET", "SIDE TURRET", "REAR TURRET", "TOP",
     "NON-PENETRATING"},
};

// Indexed by ammo kind, from AMMO_HE to AMMO_HEAT.
const char* const kAmmoKindName[4] = {"HE", "AP", "SABOT", "HEAT"};

namespace {

constexpr int kMessagePane = 3;
constexpr int kLossInk = 14;
constexpr int kReportInk = 10;
constexpr int kWrongSideInk = 11;
// Wreck sprite bases for PlaceWreck; the burning one also removes the unit on unbridged water and
// lays smoke.
constexpr int16_t kBurningWreck = 1467;
constexpr int16_t kImmobilisedWreck = 1483;
constexpr int16_t kCrewKilledWreck = 1490;

// Any index that IsUnitIndex rejects counts as seen, so a shot without a firing unit still
// reports.
bool Hidden(int16_t unit) { return IsUnitIndex(unit) && gLoc[unit].hidden != 0; }

// The hex record under a unit, or none off the storage.
const HexRecord* UnitHex(int16_t unit) {
  if (!IsUnitIndex(unit)) return nullptr;
  const int x = gLoc[unit].x, y = gLoc[unit].y;
  return InMapStorage(x, y) ? &gBlock[x][y] : nullptr;
}

// An off-storage unit reads as height 0 and no flags, so height and terrain tests treat it as open
// flat ground.
int HexHeight(int16_t unit) {
  const HexRecord* h = UnitHex(unit);
  return h ? h->height : 0;
}

uint32_t HexFlags(int16_t unit) {
  const HexRecord* h = UnitHex(unit);
  return h ? h->flags : 0;
}

// Exact equality: water combined with any other flag, such as a bridge, does not count here,
// unlike the bit tests in CrewEscape and PlaceWreck.
bool OnPlainWater(int16_t unit) { return HexFlags(unit) == HEX_WATER; }

bool FirerIsAir(int16_t firer) { return IsUnitIndex(firer) && gUnit[firer].aircraft != 0; }

int FirerExperience(int16_t firer) { return IsUnitIndex(firer) ? gUnit[firer].experience : 0; }

// -1 for a non-unit, which ClassOf rejects, so a missing firer matches no class list.
int FirerClass(int16_t firer) { return IsUnitIndex(firer) ? gUnit[firer].unitClass : -1; }

bool ClassOf(int unitClass, std::initializer_list<int> classes) {
  return unitClass >= 0 && ClassIn(static_cast<uint8_t>(unitClass), classes);
}

// For these classes RollPenetration rolls as if the range were 1.
bool GuidedClass(int weaponClass) {
  return weaponClass == 12 || weaponClass == 13 || weaponClass == 16 || weaponClass == 17 ||
         weaponClass == 20 || weaponClass == 21;
}

// Leaves the loss ink selected; callers set kReportInk again once their message is done.
void BeginMessage() {
  ClearMessagePane();
  gCurrentPane = kMessagePane;
  SetMessageInk(kLossInk);
}

void AnnounceDestroyed(int16_t target) {
  BeginMessage();
  PrintAt(18, 14, "%.15s DESTROYED ", gUnit[target].name);
  PumpAndPresent();
  MessagePause();
}

void FocusOn(int16_t unit) {
  MoveCursorToHex(gLoc[unit].x, gLoc[unit].y);
}

// Wrecks stay off a hex of plain water: the object only leaves the map.
void WreckOrSink(int16_t target, int16_t sprite, int16_t spread) {
  if (OnPlainWater(target))
    RemoveObject(target);
  else
    PlaceWreck(target, sprite, spread);
}

// Shows the count with the unit's running damage in brackets, and uses the singular line for a
// single casualty.
void PrintCasualties(int16_t target, int n) {
  gTextBackground = -1;
  if (n > 1)
    PrintAt(300, 24, " %d men are CASUALTIES  (%d)   ", n, gUnit[target].damage);
  else
    PrintAt(300, 24, " %d CASUALTY  (%d)    ", n, gUnit[target].damage);
  PumpAndPresent();
  MessagePause();
}

// No bound check: callers clamp n to the men left, or loop only while men remain, so the byte
// never wraps.
void LoseMen(int16_t target, int n) {
  UnitRecord& u = gUnit[target];
  u.men = static_cast<uint8_t>(u.men - n);
  u.damage = static_cast<int16_t>(u.damage + n);
  u.menLost = static_cast<uint8_t>(u.menLost + n);
}

// Only the HE and AP stocks of the slot are emptied; the other ammo kinds keep their counts.
void KnockOut(int16_t target, int slot) {
  UnitRecord& u = gUnit[target];
  u.weaponDisabled[slot] = 1;
  u.ammo[slot][AMMO_HE] = 0;
  u.ammo[slot][AMMO_AP] = 0;
}

// A turret or top hit on a weapon already out finishes the crew instead.
void TurretWeaponHit(int16_t target, int slot, int chance, bool hidden) {
  // chance is a percentage. A slot already knocked out turns the hit into the loss of the whole
  // crew, which the caller later finds as men == 0.
  if (RandomBelow(100) >= chance) return;
  UnitRecord& u = gUnit[target];
  if (u.weaponDisabled[slot]) {
    if (!hidden) PlayRecordedSound(4);
    u.menLost = static_cast<uint8_t>(u.menLost + u.men);
    u.men = 0;
  } else {
    KnockOut(target, slot);
  }
}

// Hull slots 2 and 3 each roll separately against the same chance.
void HullWeaponHits(int16_t target, int chance) {
  for (int slot = 2; slot < 4; ++slot)
    if (RandomBelow(100) < chance) KnockOut(target, slot);
}

// Each pass kills one man with k percent and stops at the first failed roll, so k = 78 loses one
// man 78 percent of the time and two about 61 percent. Side or rear hits add 4..8 suppression per
// man, other hits a fixed 6.
void CrewLoop(int16_t target, int k, bool sideOrRear, bool hidden) {
  while (gUnit[target].men > 0 && RandomBelow(100) < k) {
    LoseMen(target, 1);
    AddSuppression(target, sideOrRear ? static_cast<int16_t>(RandomBelow(5) + 4) : 6);
    CountShotsFired(target, 4, 1, 0);
    if (!hidden) PrintAtCursor("*");
  }
}

// The immobilised wreck mark under the unit and, when it is seen, the line.
void ShowImmobilised(int16_t target, bool hidden) {
  // The wreck mark is placed even for a hidden unit; only the cursor move and the message are
  // skipped.
  PlaceWreck(target, kImmobilisedWreck, 0);
  if (hidden) return;
  FocusOn(target);
  BeginMessage();
  PrintAt(18, 14, "%.15s IMMOBILISED", gUnit[target].name);
  PumpAndPresent();
}

// Needs speed left, a move kind other than 4, ground other than plain water, and a unit that is
// not an aircraft.
bool CanBeImmobilised(int16_t target) {
  const UnitRecord& u = gUnit[target];
  return u.speed > 0 && gClassMoveKind[u.unitClass] != 4 && !OnPlainWater(target) && !u.aircraft;
}

// A pinned-or-better unit is pinned, except that a running-gear hit with w below 2 pins it only 3
// times in 10. A worse status sends the crew out on running-gear hits, and otherwise only plays
// the sound.
void Immobilise(int16_t target, int16_t code, int w, bool hidden) {
  UnitRecord& u = gUnit[target];
  u.speed = 0;
  u.swim = 0;
  u.damage = static_cast<int16_t>(u.damage + 1);
  if (u.status <= STATUS_PINNED) {
    if (code != HIT_RUNNING_GEAR || w >= 2 || RandomBelow(10) < 3) u.status = STATUS_PINNED;
  } else if (code == HIT_RUNNING_GEAR) {
    CrewEscape(target, static_cast<int16_t>(w));
  } else if (!hidden) {
    PlayRecordedSound(4);
  }
  ShowImmobilised(target, hidden);
}

// Small warheads (w < 2) suppress a ready target by 1..w and may then pin it 3 in 10; blasts skip
// that. Larger warheads suppress by 1..5. The report ink is restored in every case.
void NoEffectTail(int16_t target, int w, bool blast, bool hidden) {
  if (!hidden) {
    SetMessageInk(kLossInk);
    PrintAt(12, 14, "No Effect");
    PumpAndPresent();
    Delay(500);
    MessagePause();
  }
  if (w < 2) {
    if (!hidden) PlayRecordedSound(82);
    if (!blast && gUnit[target].status == STATUS_READY) {
      SuppressIfReady(target, static_cast<int16_t>(RandomBelow(static_cast<int16_t>(w)) + 1));
      if (RandomBelow(10) < 3 && gUnit[target].status == STATUS_READY)
        gUnit[target].status = STATUS_PINNED;
    }
  } else {
    if (!hidden) PlayRecordedSound(81);
    SuppressIfReady(target, static_cast<int16_t>(RandomBelow(5) + 1));
  }
  if (!hidden) MessagePause();
  SetMessageInk(kReportInk);
}

// One reactive cell goes off; an advanced value that falls to 10 has no
// cells left.
void SpendCell(int16_t target, int location, bool advanced) {
  // An advanced value counts down from 10 plus cells and collapses at 10: 11 goes to 10 and then
  // to 0. A plain 3 goes to 2, and 0 stays 0.
  int v = gUnit[target].era[location];
  if (v > 0) --v;
  if (advanced && v == 10) v = 0;
  gUnit[target].era[location] = static_cast<uint8_t>(v);
}

void EraMessage(const char* text, bool hidden) {
  if (hidden) return;
  BeginMessage();
  PrintAt(16, 16, "%s", text);
  PumpAndPresent();
  Delay(1000);
  MessagePause();
}

// Returns true when the cells stop the round.
bool ReactiveArmour(int16_t target, int location, int weaponClass, int w, bool heat, bool bomblets,
                    bool hidden) {
  // Values above 10 are advanced cells numbering value - 10, so 13 is three advanced cells. With
  // no cells, or w of 1 or less, the round goes on untouched.
  const int value = gUnit[target].era[location];
  int e = value, adv = 0;
  if (value > 10) {
    e = value - 10;
    adv = e;
  }
  if (e == 0 || w <= 1) return false;
  SpendCell(target, location, adv > 0);
  SuppressIfReady(target, 10);
  if (heat || bomblets) {
    // A second cell may go off: bomblets when a draw below 30 exceeds 15, HEAT only for w above 3
    // and a draw above 80.
    const bool second = bomblets ? RandomBelow(30) > 15 : (RandomBelow(99) > 80 && w > 3);
    if (second) {
      SpendCell(target, location, adv > 0);
      SuppressIfReady(target, 14);
    }
    // The terms are tried left to right and stop at the first true one, so later dice are drawn
    // only when the earlier terms fail; reordering them changes the draws.
    const int tandem = adv > 0 ? 2 : 3;
    const bool wins = ((weaponClass == 20 || weaponClass == 21) && RollDie(tandem) == 2) ||
                      (weaponClass == 21 && RandomBelow(static_cast<int16_t>(w + 99)) > 75) ||
                      (weaponClass == 20 && RandomBelow(static_cast<int16_t>(w + 99)) > 75) ||
                      (weaponClass == 22 && RollDie(tandem) == 2) ||
                      (weaponClass == 22 && RandomBelow(static_cast<int16_t>(w + 99)) > 75);
    if (wins) {
      EraMessage(adv > 0 ? "Advanced warhead DEFEATS Advanced ERA cell" : "Advanced warhead DEFEATS ERA cell",
                 hidden);
      return false;
    }
    const bool tandemClass = weaponClass == 20 || weaponClass == 21 || weaponClass == 22;
    // Example: advanced value 12 (e = 2) against class 12 with w = 4 gives stop = 3, plus 1 for w
    // <= 5, so the cell stops the round on 4 draws of 16.
    int stop = (adv > 0 && !tandemClass) ? e + 1 : e;
    if (w <= 5 && weaponClass != 21 && weaponClass != 22) ++stop;
    if (RandomBelow(16) < stop) {
      EraMessage(adv > 0 ? "Advanced ERA CELL defeats HEAT warhead" : "REACTIVE CELL defeats HEAT warhead",
                 hidden);
      return true;
    }
    return false;
  }
  // Kinetic rounds are stopped only by advanced cells. adv is taken before the spend, so w = 5 and
  // value 12 stop the round on 2 draws of 40.
  if (adv > 0 && RandomBelow(static_cast<int16_t>(4 * w + 20)) < adv) {
    EraMessage("Advanced ERA CELL defeats penetrator", hidden);
    return true;
  }
  return false;
}

// Maps how far a blast beats the armour to a percentage: below 0 gives 0, 2 gives 50, and 6 or
// more gives 95.
int PenetrationChanceOfMargin(int margin) {
  if (margin < 0) return 0;
  if (margin > 5) return 95;
  static const int kChance[6] = {15, 30, 50, 60, 70, 80};
  return kChance[margin];
}

}  // namespace

// Line-of-sight thickness t / cos(s), found as sqrt(t^2 + (t tan s)^2) and rounded; s is capped at
// 89 so the tangent stays finite. Example: t = 50, s = 60 gives sqrt(2500 + 7500) = 100.
int SlopedArmour(int t, int s) {
  s = std::abs(s);
  if (s > 89) s = 89;
  const float angle = static_cast<float>(s) * 3.14159f / 180.0f;
  const float ft = static_cast<float>(t);
  const float v = ft * std::tan(angle);
  const float r = std::sqrt(ft * ft + v * v) + 0.5f;
  return static_cast<int>(r);
}

int16_t RollPenetration(int weapon, int range, int kind) {
  if (!IsWeaponIndex(weapon) || kind < 0 || kind > AMMO_HEAT) return 0;
  const WeaponSlot& wp = gWeaponSlots[weapon];
  // A cluster volley rolls every weapon as warhead 6.
  const int w = gClusterVolley ? 6 : wp.warhead;
  const int cls = wp.weaponClass;
  int p0 = wp.penetration[kind];
  // A stored 222 for the requested kind switches the roll to the HEAT value and the HEAT branch.
  if (p0 == 222) {
    p0 = wp.penetration[AMMO_HEAT];
    kind = AMMO_HEAT;
  }
  // maxRange is at least 1 so the falloff divisions below never divide by zero; sabot needs a
  // second range and otherwise penetrates nothing.
  int maxRange = std::max<int>(wp.range, 1);
  if (kind == AMMO_SABOT) {
    if (wp.range2 == 0) return 0;
    maxRange = wp.range2;
  }
  int r = range;
  // Class 11 with a small warhead scales range by ten, capped at maxRange, so range 3 of a 20-hex
  // weapon counts as 20.
  if (cls == 11 && w < 3) r = std::min(r * 10, maxRange);
  if (gClusterVolley || GuidedClass(cls)) r = 1;

  int p = 0;
  if (kind == AMMO_HE) {
    // HE values 0 and 1 are special: 0 gives 1 only for w > 1 and a draw of at most w out of 75. 1
    // gives nothing unless a draw exceeds 80, then 2 when the warhead also passes outside
    // bombardment, otherwise 1.
    if (p0 == 0) return (RandomBelow(75) <= w && w > 1) ? 1 : 0;
    if (p0 == 1) {
      if (!(RandomBelow(100) > 80)) return 0;
      return (RandomBelow(99) <= w && w > 1 && !gBombardActive) ? 2 : 1;
    }
    // One draw a statement: the order of the draws is part of the rule.
    const int a = RandomBelow(static_cast<int16_t>(p0));
    const int b = RollDie(static_cast<int16_t>(p0));
    const int c = RollDie(static_cast<int16_t>(p0));
    // The mean of three draws up to p0, then a d6 modifier: 1 adds RollDie(w), 5 zeroes the value,
    // 6 subtracts one.
    p = (a + b + c) / 3;
    switch (RollDie(6)) {
      case 1: p += RollDie(static_cast<int16_t>(w)); break;
      case 5: p = 0; break;
      case 6: p -= 1; break;
      default: break;
    }
    // Floors are held only when a draw beats 60. Example: p0 = 20 gives floor15 = 3 for class 14
    // and floor33 = 6 for classes 16 and 17.
    const int floor15 = p0 * 15 / 100, floor33 = p0 * 33 / 100;
    if (cls == 14 && p < floor15 && RandomBelow(99) > 60) p = floor15;
    if ((cls == 16 || cls == 17) && p < floor33 && RandomBelow(99) > 60) p = floor33;
  } else if (kind == AMMO_AP || kind == AMMO_SABOT) {
    if (r == 0) r = 1;
    // Linear falloff from p0 at range 0 to p0 / 3 at maxRange. Example: p0 = 12, maxRange = 40, r
    // = 20 gives (12 + 12) / 3 = 8. Ranges within a tenth of maxRange, or below 2, get the full
    // p0.
    p = (p0 + 2 * p0 * (maxRange - r) / maxRange) / 3;
    if ((maxRange / 10 >= r || r < 2) && p < p0) p = p0;
    const int base = p;
    if (w > 2 && r <= 10 * w)
      p += RandomBelow(100) > 66 ? w - 2 : 1;
    else if (w <= 2 && RandomBelow(100) > 90)
      p += 1;
    if (kind == AMMO_SABOT && r <= 2 * w) {
      if (RandomBelow(99) > 75) p += 1;
      if (r <= w && RandomBelow(99) > 75) p += 1;
    }
    // Any bonus is undone unless the draw is 10 or less, so gains are rare. Then, beyond a quarter
    // of maxRange, a draw above w costs one point.
    if (p > base && RandomBelow(100) > 10) p = base;
    if (p >= 1 && r >= maxRange / 4 && RandomBelow(10) > w) p -= 1;
  } else {
    const int a = RandomBelow(static_cast<int16_t>(w));
    const int b = RandomBelow(static_cast<int16_t>(w));
    // HEAT does not fall off with range: the mean of two warhead draws is added to p0, and tandem
    // classes 20..22 add another draw plus 5. The d100 then scales the value: 1 to 17 cut it, with
    // milder cuts for scenarios from year 70 on, and 96 or more add warhead dice.
    p = (a + b) / 2 + p0;
    if (cls == 20 || cls == 21 || cls == 22) p += RandomBelow(static_cast<int16_t>(w)) + 5;
    const bool modern = gScenario.year >= 70;
    const int roll = RollDie(100);
    if (roll == 1) {
      p = (modern && RandomBelow(99) > 33) ? p / 5 : 0;
    } else if (roll <= 3) {
      p = p / 5;
    } else if (roll <= 8) {
      p = (modern && RandomBelow(99) > 33) ? p / 3 : p / 4;
    } else if (roll <= 17) {
      p = (modern && RandomBelow(99) > 33) ? p * 75 / 100 : p / RollDie(3);
    } else if (roll == 96) {
      if (p0 >= 12 && RandomBelow(99) > 80) p += RollDie(static_cast<int16_t>(p0 / 6));
      p += RollDie(static_cast<int16_t>(w));
    } else if (roll >= 97) {
      p += RollDie(static_cast<int16_t>(w));
    }
  }
  // Clamped to 0..32767 so the int16_t result can neither go negative nor wrap.
  return static_cast<int16_t>(std::clamp(p, 0, 32767));
}

int16_t AircraftPenetration(int weapon, int range, int kind) {
  if (!IsWeaponIndex(weapon) || kind < 0 || kind > AMMO_HEAT) return 0;
  const WeaponSlot& wp = gWeaponSlots[weapon];
  const int w = gClusterVolley ? 6 : wp.warhead;
  const int p0 = wp.penetration[kind];
  // This draw is the result only on the second path below; the first and last paths replace it.
  int p = RandomBelow(static_cast<int16_t>(w + 1)) + p0;
  // Class 11 HE at point blank: the normal roll is lifted when it is poor. Example: p0 = 8 lifts
  // any result of 5 or less by 1, and usually by a further RollDie(4).
  if (wp.weaponClass == 11 && wp.range < 2 && kind == AMMO_HE && range == 0 && p0 > 3) {
    p = RollPenetration(weapon, range, kind);
    if (p <= p0 / 2 + 1) {
      p += 1;
      if (RandomBelow(99) > 20) p += RollDie(static_cast<int16_t>(p0 / 2));
    }
    return static_cast<int16_t>(p);
  }
  // Short-range class 11 HE outside bombardment: on 90+ the value is cut to 40 percent, on 70+ to
  // half, on 50+ to three quarters, with at least 1 left. Example: p = 8 with a roll of 75 gives
  // 4.
  if (kind == AMMO_HE && wp.weaponClass == 11 && w >= 2 && p0 >= 4 && range >= 1 && range <= 5 &&
      !gBombardActive) {
    const int roll = RollDie(100);
    if (roll >= 90)
      p = p * 40 / 100;
    else if (roll >= 70)
      p = p / 2;
    else if (roll >= 50)
      p = p * 3 / 4;
    return static_cast<int16_t>(std::max(p, 1));
  }
  return RollPenetration(weapon, range, kind);
}

// A roll below 70 hits band 0 (hull facing), 70..99 band 1 (turret facing) and 100+ band 2. Band 2
// is reached only with the firer more than 9 higher or the blast bonus. Cover lifts band 0 to 1.
// *band keeps the rolled band even when class 44 forces face 4.
int RollHitLocation(int target, int firer, int* band, int blast) {
  const int spreadRoll = RollDie(90);
  int spread = spreadRoll;
  int roll = RandomBelow(100);
  if (IsUnitIndex(firer) && HexHeight(firer) - HexHeight(target) > 9) roll += 10;
  if (blast && ClassOf(FirerClass(firer), {21, 44, 223, 253, 215, 214, 62})) roll += 30;
  int16_t b = roll < 70 ? 0 : (roll < 100 ? 1 : 2);
  if (b == 0 && TargetInCover(target, firer)) b = 1;
  if (band) *band = b;
  int16_t used = b;
  if (FirerClass(firer) == 44 && RandomBelow(100) < 67) used = 2;
  if (used == 2) return 4;
  const MapObject& t = gLoc[target];
  const int16_t fx = IsUnitIndex(firer) ? int16_t{gLoc[firer].x} : int16_t{t.x};
  const int16_t fy = IsUnitIndex(firer) ? int16_t{gLoc[firer].y} : int16_t{t.y};
  const int bearing = HexBearing(t.x, t.y, fx, fy);
  const int facing = used == 0 ? int{gUnit[target].hullBearing} : int{gUnit[target].turretBearing};
  // Faces sit at facing + 0, 90, 180 and 270. A face within 90 degrees of the bearing wins when
  // spread reaches its angle; otherwise spread grows by 99, so the next face in arc wins. Example:
  // spread 30 misses face 0 at 50 degrees, becomes 129 and takes face 1 at 40.
  for (int16_t face = 0; face < 4; ++face) {
    const int a = AngleDifference(NormaliseBearing(facing + 90 * face), bearing);
    if (a >= 90) continue;
    if (spread >= a) return face;
    spread += 99;
  }
  return 4;
}

int ImpactAngle(int target, int firer, int face, int band) {
  // Top hits take a fixed angle, 30 against a class 44 firer and 70 otherwise. Other bands use the
  // angle between the struck face and the bearing to the firer.
  if (band == 2) return FirerClass(firer) == 44 ? 30 : 70;
  const MapObject& t = gLoc[target];
  const int16_t fx = IsUnitIndex(firer) ? int16_t{gLoc[firer].x} : int16_t{t.x};
  const int16_t fy = IsUnitIndex(firer) ? int16_t{gLoc[firer].y} : int16_t{t.y};
  const int facing = band == 0 ? int{gUnit[target].hullBearing} : int{gUnit[target].turretBearing};
  return static_cast<int16_t>(
      AngleDifference(NormaliseBearing(facing + 90 * face), HexBearing(t.x, t.y, fx, fy)));
}

// Only squads with men, on the map and off any water hex, can get out. Crews are hurt when
// survivability - 2 * (severity / 10) is below a draw of 0..19. Example: survivability 5 and
// severity 25 give threshold 1, so 18 of 20 draws hurt. Experience above 50 may still save one
// man.
void CrewEscape(int unit, int severity) {
  if (unit < 0 || unit >= gUnitCount) return;
  UnitRecord& u = gUnit[unit];
  if (!u.squadFlag || u.men == 0) return;
  if (IsOffMap(gLoc[unit].x, gLoc[unit].y) || (HexFlags(unit) & HEX_WATER)) return;
  int figure = 20;
  const int s = RandomBelow(20);
  int left = std::max<int>(u.men, 1);
  const int surv = u.survivability;
  if (surv - 2 * (severity / 10) < s) {
    if (surv <= 3 && RandomBelow(150) >= u.experience) {
      left = 0;
      figure = 60;
    } else if (RandomBelow(10) < surv + 2) {
      left = RandomBelow(static_cast<int16_t>(left + 1));
      figure = 40;
    } else {
      left = 0;
      figure = 60;
    }
  }
  if (left == 0 && RandomBelow(100) < u.experience - 50) left = 1;
  if (left == 0) return;
  const int lost = u.men - left;
  if (lost > 0) u.menLost = static_cast<uint8_t>(u.menLost + lost);
  u.men = static_cast<uint8_t>(left);
  UnloadCarrier(unit, 0, static_cast<int16_t>(figure), 20, -1);
  BailOutCrew(unit, 1, 99);
}

void PlaceWreck(int unit, int sprite, int spread) {
  if (!IsUnitIndex(unit)) return;
  const uint32_t flags = HexFlags(unit);
  // Uses a bit test: a burning wreck on any water hex without a bridge removes the unit and leaves
  // no mark.
  if (sprite == kBurningWreck && (flags & HEX_WATER) && !(flags & (HEX_WOOD_BRIDGE | HEX_STONE_BRIDGE))) {
    RemoveObject(unit);
    return;
  }
  if (unit >= gUnitCount) return;
  // Hull and turret icons are drawn separately from sprite to sprite + spread - 1, so two wrecks
  // of one kind can differ.
  const int16_t icon = static_cast<int16_t>(sprite + RandomBelow(spread));
  const int16_t turretIcon = static_cast<int16_t>(sprite + RandomBelow(spread));
  PlaceWreckMark(LOC_WRECKS + unit, icon, turretIcon, gLoc[unit].x, gLoc[unit].y);
  if (sprite == kBurningWreck && !IsOffMap(gLoc[unit].x, gLoc[unit].y)) SetHexSmoke(gLoc[unit].x, gLoc[unit].y, 102);
  RecordEvent(REC_CENTRE, {unit});
}

// range 99 marks a blast. Each early return leaves the unit's state as the earlier steps set it,
// so the order of the steps below decides which effects a deflected round still has.
void ResolvePenetration(int target, int weapon, int range, int kind, int firer, int hitRoll) {
  if (!IsUnitIndex(target) || firer >= kMaxUnits || !IsWeaponIndex(weapon) || kind < 0 ||
      kind > AMMO_HEAT)
    return;
  UnitRecord& t = gUnit[target];
  const WeaponSlot& wp = gWeaponSlots[weapon];
  const int cls = wp.weaponClass;
  int w = gClusterVolley ? 6 : wp.warhead;
  const bool hidden = Hidden(target);

  // Preliminaries.
  if (t.status >= STATUS_DESTROYED) {
    // A unit already destroyed only has its remaining men moved to the losses.
    t.menLost = static_cast<uint8_t>(t.menLost + t.men);
    t.men = 0;
    return;
  }
  const bool blast = range == 99;
  if (blast) {
    // These classes ignore blasts, and helicopters escape about two thirds of them.
    if (ClassIn(t.unitClass, {44, 223, 253, 50, 215, 62, 61, 214, 47, 60})) return;
    if (IsHelicopterClass(t.unitClass) && RollDie(100) > 33) return;
  }
  if (cls == 15) return;
  // Class 134 in special mode 4 is removed whole when RollDie(100) beats 66 - w, and blasts get
  // through only a quarter of the time.
  if (t.unitClass == 134 && t.specialMode == 4) {
    if (blast && RollDie(100) > 25) return;
    if (!(RollDie(100) > 66 - w)) return;
    if (!hidden) {
      ClearMessagePane();
      PlaySoundEffect(4);
      PlayRecordedSound(4);
    }
    RemoveObject(target);
    if (!hidden) {
      KeepCursorInView();
      SetMessageInk(kLossInk);
      PrintAt(18, 14, "%.15s sunk!", t.name);
      PumpAndPresent();
      Delay(1000);
      MessagePause();
    }
    DestroyUnit(target, 1, firer);
    ShockNearbyFriends(target);
    return;
  }
  {
    // Base suppression is 1, or 1..3 from a hidden firer against a ready target, capped at 2 for
    // small warheads beyond range 1. Non-ready targets hit by small warheads beyond range 1 get
    // none, and blasts add none here.
    int amount = 1;
    if (Hidden(firer) && t.status == STATUS_READY) {
      amount = RollDie(3);
      if (w < 3 && range > 1) amount = std::min(amount, 2);
    }
    if (t.status != STATUS_READY && range > 1 && w <= 3) amount = 0;
    if (amount > 0 && !blast) AddSuppression(target, static_cast<int16_t>(amount));
  }
  const bool flame = cls == 8 || cls == 9 || cls == 18;
  if (flame) {
    // Flame misses a moving target a third of the time, and otherwise (and always for class 18) a
    // quarter.
    const bool avoided = (cls != 18 && t.hexesMoved > 0) ? RandomBelow(100) < 33 : RandomBelow(100) < 25;
    if (avoided) {
      NoEffectTail(target, w, blast, hidden);
      return;
    }
  }
  // A ready target whose morale loses to a draw below 125, plus five per suppression point, takes
  // 6..w+5 more.
  if (RollDie(3) > gShotRange && t.status == STATUS_READY &&
      RandomBelow(125) + 5 * t.suppression > t.morale)
    SuppressIfReady(target, static_cast<int16_t>(RandomBelow(static_cast<int16_t>(w)) + 6));

  // Hit location and angle.
  int band = 0;
  int face = RollHitLocation(target, firer, &band, blast);
  int angle = ImpactAngle(target, firer, face, band);
  {
    const bool mortar = ClassOf(FirerClass(firer), {5, 200, 201, 202, 255, 153, 152, 38, 133});
    const bool covered =
        t.dugIn ||
        (t.hexesMoved == 0 && (HexFlags(target) & (HEX_TREES | HEX_STONE_BUILDING | HEX_WOODEN_BUILDING |
                                                   HEX_STREAM | HEX_ROUGH))) ||
        (IsUnitIndex(firer) && HexHeight(target) > HexHeight(firer) + 1);
    // A covered target at range 2 up to half the weapon range may not be hit low. Each pass rolls
    // afresh until band 0 no longer comes up, which also draws the face and angle again. Foot
    // units and mortar-class firers are exempt.
    if (t.unitClass != 0 && !mortar && range >= 2 && range < wp.range / 2 && covered) {
      while (band == 0) {
        face = RollHitLocation(target, firer, &band, blast);
        angle = ImpactAngle(target, firer, face, band);
      }
    }
  }
  bool heatNote = false;
  // A 222 in the AP slot fires HEAT, and class 12 fires HEAT in place of HE when its HEAT value is
  // at least as high, except at aircraft.
  if (kind == AMMO_AP && wp.penetration[AMMO_AP] == 222) {
    kind = AMMO_HEAT;
    heatNote = true;
  } else if (kind == AMMO_HE && cls == 12 && wp.penetration[AMMO_HEAT] >= wp.penetration[AMMO_HE] &&
             !t.aircraft) {
    kind = AMMO_HEAT;
    heatNote = true;
  }
  bool bomblets = false;
  if (blast) {
    bomblets = kind == AMMO_AP || cls == 14;
    if (kind == AMMO_HE && !bomblets) {
      // A direct blast hit is 90 percent, or 50 on a near miss against vehicles from ground
      // firers. This is halved for dug-in vehicles, with at least 10. Example: near miss on a
      // dug-in tank gives 25.
      int chance = (t.unitClass == 0 || FirerIsAir(firer) || gBlastNearMiss == 0) ? 90 : 50;
      if (t.dugIn && t.unitClass != 0) chance /= 2;
      chance = std::max(chance, 10);
      if (RandomBelow(99) > chance) {
        SuppressIfReady(target, 2);
        if (RandomBelow(99) > 80) SuppressIfReady(target, 5);
        if (!hidden) {
          ClearMessagePane();
          gCurrentPane = kMessagePane;
          PrintAt(12, 4, "%.15s hit by shell splinters", t.name);
          PumpAndPresent();
        }
        NoEffectTail(target, w, blast, hidden);
        return;
      }
    }
  }
  // Example: band 1, face 2 reads entry 7.
  int16_t code = gHitLocationCode[band * 5 + face];
  int location = gHitArmourIndex[band * 5 + face];
  if (band == 0 && t.speed > 0) {
    // Moving targets hit low may lose running gear: front or rear on 5 + bonus percent, side on 20
    // + bonus. Example: direct HE with w = 4 on the side gives 30. Class 20 takes away 15.
    int bonus = 0;
    if (kind == AMMO_HE && w > 2) bonus = bomblets ? 1 : (blast ? 5 : 10);
    if (cls == 20) bonus -= 15;
    if ((code == HIT_FRONT_HULL || code == HIT_REAR_HULL) && RandomBelow(100) < bonus + 5)
      code = HIT_RUNNING_GEAR;
    else if (code == HIT_SIDE_HULL && RandomBelow(100) < bonus + 20)
      code = HIT_RUNNING_GEAR;
  }
  if (blast && t.status == STATUS_READY) SuppressIfReady(target, 1);
  if (blast && kind == AMMO_HE && code == HIT_TOP) {
    // Blast HE on the top: a direct hit from a ground firer on a target with no top AP armour
    // moves to the running gear (open) or front turret (dug in), each 40 percent. A near miss
    // always strikes the turret front, and off dug-in ground two coin flips can move it on.
    if (gBlastNearMiss == 0) {
      if (!FirerIsAir(firer) && t.armour[8][AMMO_AP] == 0) {
        if (!t.dugIn && RandomBelow(99) > 60) {
          code = HIT_RUNNING_GEAR;
        } else if (t.dugIn && RandomBelow(99) > 60) {
          code = HIT_FRONT_TURRET;
          location = 4;
        }
      }
    } else {
      code = HIT_FRONT_TURRET;
      location = 4;
      if (!t.dugIn) {
        if (RandomBelow(99) > 50) code = HIT_RUNNING_GEAR;
        if (RandomBelow(99) > 50) {
          code = HIT_SIDE_HULL;
          location = 1;
        }
      }
    }
  }
  if (code != HIT_RUNNING_GEAR && code != HIT_TOP) {
    // Class 20 attacks the top 2 times in 3; classes 14 and 15 only on a die roll of 80 or more.
    if ((cls == 20 && RollDie(3) > 1) || ((cls == 14 || cls == 15) && RollDie(99) >= 80)) {
      code = HIT_TOP;
      location = 8;
    }
  }
  if (code == HIT_RUNNING_GEAR) location = 1;
  // Running gear reads armour row 1; bomblets read the HEAT column of the struck row.
  int armour = code == HIT_RUNNING_GEAR ? t.armour[1][kind] : t.armour[location][bomblets ? static_cast<int>(AMMO_HEAT) : static_cast<int>(kind)];

  // Reactive armour.
  if (code != HIT_RUNNING_GEAR &&
      ReactiveArmour(target, location, cls, w, kind == AMMO_HEAT, bomblets, hidden))
    return;

  // Effective armour.
  if (t.unitClass == 0) {
    const int a = RandomBelow(10);
    const int b = RandomBelow(static_cast<int16_t>(range + 2));
    // A foot unit gains 15 armour on a poor hit roll, more often as range grows since b is drawn
    // below range + 2.
    if (a < b && hitRoll < 70) armour += 15;
  }
  // The slope works in tenths to round: armour 5 at 60 degrees gives SlopedArmour(50, 60) = 100,
  // then (100 + 5) / 10 = 10. HE ignores slope. The preference then scales it as a percentage, the
  // second entry for side 1.
  if (kind != AMMO_HE) armour = (SlopedArmour(10 * armour, angle) + 5) / 10;
  armour = armour * gPref[PREF_TANK_TOUGH0 + (t.side == 1 ? 1 : 0)] / 100;

  // Penetration value.
  int pen;
  // Fixed-wing firers within 5 hexes use the aircraft roll; helicopters roll normally.
  if (range <= 5 && FirerIsAir(firer) && !IsHelicopterClass(gUnit[firer].unitClass)) {
    pen = AircraftPenetration(weapon, range, kind);
  } else {
    pen = RollPenetration(weapon, range, kind);
    // A short-range small HE round that rolled nothing can still score 1, or 2 on a hit roll of
    // 90+, if the firer's experience beats a draw each time.
    if (kind == AMMO_HE && range < 6 && !blast && hitRoll >= 50 && pen == 0 &&
        (cls == 3 || cls == 4 || cls == 5 || cls == 19) && w < 3) {
      if (wp.penetration[AMMO_HE] > 0 && RandomBelow(99) < FirerExperience(firer)) {
        pen = 1;
        if (hitRoll >= 90 && wp.penetration[AMMO_HE] > 2 && RandomBelow(99) < FirerExperience(firer)) pen = 2;
      }
    }
  }
  if (flame) {
    // 999 puts flame past the weak-point check, which takes values up to 998, and past nearly any
    // armour; w is redrawn 0..5 for the effects.
    pen = 999;
    w = RandomBelow(6);
  }
  ClearMessagePane();
  SetMessageInk(kLossInk);
  {
    // Experience, capped at 95, gives the chance of a weak point on a good non-HE hit within 10
    // hexes. Example: pen 8 at range 3 can add up to 4 more, and point blank adds 1 when still
    // short of the armour.
    const int x = std::min(FirerExperience(firer), 95);
    if (hitRoll >= 65 && range <= 10 && pen >= 1 && pen <= 998 && !hidden && kind != AMMO_HE &&
        RandomBelow(100) < x) {
      int extra = 1;
      if (range < 6) {
        if (RandomBelow(120) < x) extra += RandomBelow(static_cast<int16_t>(pen / 2)) + 1;
      } else if (RandomBelow(120) < x) {
        extra += 2;
      }
      if (range < 2 && RandomBelow(120) < x && pen < armour) extra += 1;
      gCurrentPane = kMessagePane;
      PrintAt(220, 24, "Shot hits target weak point for %d extra penetration", extra);
      PumpAndPresent();
      Delay(1500);
      MessagePause();
      pen += extra;
    }
  }

  if (!hidden) {
    gCurrentPane = kMessagePane;
    // Foot units and move kinds of 4 or more get only a plain hit line; vehicles also see the
    // numbers, except for running gear.
    if (t.unitClass == 0 || gClassMoveKind[t.unitClass] >= 4) {
      PrintAt(12, 4, "%.15s hit by %.15s", t.name, wp.name);
    } else {
      const bool turret = gClassTurret[t.unitClass] && gLoc[target].turretIcon >= 0;
      if (code != HIT_RUNNING_GEAR) {
        SetMessageInk(kWrongSideInk);
        PrintAt(turret ? 280 : 240, 14, "Pen %d Arm %d @ %d degrees", pen, armour, angle);
        SetMessageInk(kLossInk);
      }
      PrintAt(12, 4, "%s hit by %.15s", HitLocationName[turret ? 1 : 0][code], wp.name);
    }
    if (heatNote)
      PrintAtCursor(" using HEAT ammo");
    else
      PrintAtCursor(" using %s ammo ", kAmmoKindName[kind]);
  }

  // Outcomes.
  if ((cls == 16 || (code == HIT_TOP && RandomBelow(10) < w)) && t.fireControl > 99) {
    t.fireControl = 0;
    t.damage = static_cast<int16_t>(t.damage + 1);
    if (cls == 16) pen = RandomBelow(static_cast<int16_t>(std::min(pen, 32767))) / 2;
    if (pen < armour) {
      if (!hidden) {
        gCurrentPane = kMessagePane;
        PrintAt(12, 14, "Radar Knocked Out");
        PumpAndPresent();
        PlayRecordedSound(22);
      }
      SetMessageInk(kReportInk);
      MessagePause();
      return;
    }
  }
  // Foot units hit by HE that does not penetrate still suffer 1..3 casualties. Example: armour 0,
  // w = 3, pen 1 gives a span of 50 and a chance of 12 in 50, plus a flat 4 in 100.
  if (t.unitClass == 0 && kind == AMMO_HE && pen <= armour) {
    const int16_t span = static_cast<int16_t>(4 * armour + 50);
    if (RandomBelow(span) < 2 * w + 6 * pen || RandomBelow(100) > 95) {
      int n = 1;
      if (RandomBelow(span) < 2 * w) {
        n = 2;
        if (RandomBelow(span) < 2 * w) n = 3;
      }
      n = std::min<int>(n, t.men);
      LoseMen(target, n);
      if (t.specialMode != 1) SetFootUnitIcon(target);
      if (!hidden) {
        BeginMessage();
        PrintCasualties(target, n);
        SetMessageInk(kReportInk);
      }
      if (t.men > 0) return;
      ShockNearbyFriends(target);
      if (!hidden) AnnounceDestroyed(target);
      DestroyUnit(target, 1, firer);
      return;
    }
  }
  if (IsHelicopterClass(t.unitClass) && code == HIT_RUNNING_GEAR) code = HIT_FRONT_HULL;
  if (t.motorised && IsSoftTarget(target) && !t.aircraft) {
    // Soft motorised targets are hit on 6w + 6pen + 26 out of 50, so larger warheads always pass;
    // a big hit away from the wheels can take all or all but one of the men. Every path out ends
    // with w + 3 suppression.
    if (RandomBelow(50) < 6 * w + 6 * pen + 26) {
      int n;
      if (RandomBelow(static_cast<int16_t>(50 - t.size)) < std::max(33, 6 * w) && code != HIT_RUNNING_GEAR)
        n = t.men - RandomBelow(2);
      else
        n = RandomBelow(99) < 3 * w + 60 ? 1 : 0;
      n = std::clamp<int>(n, 0, t.men);
      AddSuppression(target, static_cast<int16_t>(7 * n));
      AddSuppression(target, 3);
      LoseMen(target, n);
      if (n > 0 && !hidden) {
        BeginMessage();
        PrintCasualties(target, n);
      }
      if (t.men == 0) {
        ShockNearbyFriends(target);
        if (!hidden) AnnounceDestroyed(target);
        DestroyUnit(target, 1, firer);
        PlaceWreck(target, kBurningWreck, 3);
      } else if (code == HIT_RUNNING_GEAR) {
        if (t.speed == 0 && t.swim == 0) {
          AddSuppression(target, 17);
          if (t.status <= STATUS_PINNED)
            t.status = STATUS_PINNED;
          else if (RandomBelow(130) < t.morale)
            CrewEscape(target, static_cast<int16_t>(w));
        } else if (RollDie(3) == 1) {
          t.speed = 0;
          t.swim = 0;
          AddSuppression(target, 17);
          if (t.status <= STATUS_PINNED)
            t.status = STATUS_PINNED;
          else
            CrewEscape(target, static_cast<int16_t>(w));
          ShowImmobilised(target, hidden);
        }
      }
    }
    SuppressIfReady(target, static_cast<int16_t>(w + 3));
    SetMessageInk(kReportInk);
    return;
  }
  if (kind == AMMO_HE && blast && pen >= armour) {
    int margin = pen - armour;
    // A near miss loses one margin point three times in four, and warheads below 6 may lose
    // another. The margin then sets the chance that the blast penetrates at all.
    if (gBlastNearMiss == 1 && margin > 0 && !bomblets && !gClusterVolley) {
      if (RandomBelow(99) > 25) --margin;
      if (RandomBelow(99) > 66 && margin > 0 && wp.warhead < 6) --margin;
    }
    if (RandomBelow(100) > PenetrationChanceOfMargin(margin)) pen = 0;
  }
  // Running-gear hits go on even when the armour holds.
  if (pen < armour && code != HIT_RUNNING_GEAR) {
    NoEffectTail(target, w, blast, hidden);
    return;
  }

  // The round is through.
  if (!hidden) PlayRecordedSound(22);
  // An abandoned or worse target is simply marked destroyed, with no messages.
  if (t.status >= STATUS_ABANDONED) {
    gLoc[target].hidden = 0;
    t.menLost = static_cast<uint8_t>(t.menLost + t.men);
    t.men = 0;
    t.status = STATUS_DESTROYED;
    SetMessageInk(kReportInk);
    return;
  }
  gCursorX = gLoc[target].x;
  gCursorY = gLoc[target].y;
  // k is the per-man crew-loss chance: min(7w + 50, 90), halved for blasts and for small HE,
  // scaled to 66 percent on near misses, and kept at least 5. Example: w = 3 HE blast on a near
  // miss gives 71, 35, 17, then 11.
  int k = std::min(7 * w + 50, 90);
  if (kind == AMMO_HE && blast && !gClusterVolley) k /= 2;
  if (kind == AMMO_HE && w < 4) k /= 2;
  if (gBlastNearMiss == 1) k = k * 66 / 100;
  k = std::max(k, 5);

  // Only penetration that beats the armour outright can kill at once. Move kind 4 soaks up damage
  // up to its survivability. Others die on a d6 over survivability, on a warhead draw, or on a
  // coin flip when pen is more than five times the armour.
  if (code != HIT_RUNNING_GEAR && pen > armour) {
    if (t.status == STATUS_READY || RandomBelow(99) > t.morale)
      AddSuppression(target, static_cast<int16_t>(RandomBelow(6) + w));
    const bool overkill = pen > 5 * armour && RandomBelow(99) > 50;
    if (gClassMoveKind[t.unitClass] == 4) {
      const int s = RandomBelow(static_cast<int16_t>(w));
      if (s + t.damage < t.survivability) {
        t.damage = static_cast<int16_t>(t.damage + s);
      } else {
        PlayRecordedSound(4);
        RemoveObject(target);
        ShockNearbyFriends(target);
        KeepCursorInView();
        AnnounceDestroyed(target);
        DestroyUnit(target, 1, firer);
        SetMessageInk(kReportInk);
        return;
      }
    } else if (RollDie(6) >= t.survivability + 1 || RandomBelow(15) < w ||
               (overkill && RollDie(100) > 50)) {
      PlayRecordedSound(4);
      // Most kills use the full warhead as escape severity; a draw above min(w + 80, 95) halves
      // it.
      if (RandomBelow(99) > std::min(w + 80, 95))
        CrewEscape(target, static_cast<int16_t>(w / 2));
      else
        CrewEscape(target, static_cast<int16_t>(w));
      WreckOrSink(target, kBurningWreck, 3);
      ShockNearbyFriends(target);
      KeepCursorInView();
      AnnounceDestroyed(target);
      DestroyUnit(target, 1, firer);
      SetMessageInk(kReportInk);
      return;
    }
  }

  // Location effects.
  const bool sideOrRear = code == HIT_SIDE_HULL || code == HIT_REAR_HULL;
  switch (code) {
    case HIT_RUNNING_GEAR: {
      // Running gear gives way only when a warhead draw beats 1, a draw of 66+ succeeds, and the
      // target is not dug in.
      const bool rolled = RandomBelow(static_cast<int16_t>(w + 1)) > 1 && RandomBelow(100) >= 66 && !t.dugIn;
      if (rolled && CanBeImmobilised(target)) {
        Immobilise(target, code, w, hidden);
      } else if (!hidden) {
        SetMessageInk(kLossInk);
        PrintAt(18, 14, "No Effect");
      }
      if (!hidden) {
        Delay(333);
        MessagePause();
      }
      SetMessageInk(kReportInk);
      return;
    }
    case HIT_TOP:
    case HIT_SIDE_HULL:
    case HIT_REAR_HULL: {
      // Immobilising takes 5w + 10 percent from the side and 5w + 15 from the rear or top;
      // otherwise weapons and crew take the hit.
      const int chance = code == HIT_SIDE_HULL ? 5 * w + 10 : 5 * w + 15;
      if (RandomBelow(100) < chance && CanBeImmobilised(target)) {
        Immobilise(target, code, w, hidden);
        if (!hidden) {
          PumpAndPresent();
          MessagePause();
          Delay(333);
        }
      } else {
        if (code == HIT_TOP) {
          TurretWeaponHit(target, 0, std::max(60, 10 * w), hidden);
          TurretWeaponHit(target, 1, std::max(60, 10 * w), hidden);
        } else {
          HullWeaponHits(target, 15 * w);
        }
        CrewLoop(target, k, sideOrRear, hidden);
      }
      break;
    }
    case HIT_FRONT_TURRET:
    case HIT_SIDE_TURRET:
    case HIT_REAR_TURRET:
      TurretWeaponHit(target, 0, std::max(60, 15 * w), hidden);
      TurretWeaponHit(target, 1, std::max(60, 15 * w), hidden);
      CrewLoop(target, k, false, hidden);
      break;
    // Front-hull penetrations risk both hull weapons at 60 percent or more.
    default:  // front hull
      HullWeaponHits(target, std::max(60, 15 * w));
      CrewLoop(target, k, false, hidden);
      break;
  }
  if (!hidden) PrintAtCursor("*");
  // Every penetration that reaches here adds one point of damage, even when nothing else gave way.
  t.damage = static_cast<int16_t>(t.damage + 1);

  // A crew wiped out by the location effects leaves the crew-killed wreck, or none on plain water.
  if (t.men == 0) {
    PlayRecordedSound(4);
    CrewEscape(target, static_cast<int16_t>(w));
    WreckOrSink(target, kCrewKilledWreck, 0);
    KeepCursorInView();
    AnnounceDestroyed(target);
    DestroyUnit(target, 1, firer);
    ShockNearbyFriends(target);
    SetMessageInk(kReportInk);
    return;
  }
  if (!hidden) {
    PumpAndPresent();
    MessagePause();
  }
  SetMessageInk(kReportInk);
}
