/*
 * Resolves infantry close assaults on an adjacent or co-located enemy, and the panic retreat that
 * follows a failed nerve. CloseAssault reads the defender's armour and scores the attacker's
 * loaded weapons. It then derives a nerve value that decides whether the attacker balks, retreats,
 * falls back to ordinary fire through FireAtTarget, or presses home. A pressed assault may first
 * be stopped by passengers dismounting from the defender. Otherwise it builds a kill percentage
 * from men, weapon, experience and movement, then rolls for destruction, immobilisation or
 * failure. PanicRetreat steps the unit one hex along RetreatDirection, or hands it to
 * DisperseOrSurrender when no step is made.
 */
#include "battle/close_assault.h"

#include <algorithm>

#include "battle/blast.h"
#include "battle/casualties.h"
#include "world/class_tables.h"
#include "battle/destruction.h"
#include "battle/direct_fire.h"
#include "battle/fire.h"
#include "battle/move_step.h"
#include "battle/penetration.h"
#include "battle/smoke.h"
#include "battle/suppression.h"
#include "battle/weapon_choice.h"
#include "world/hexgeom.h"
#include "world/map_objects.h"
#include "ui/map_view.h"
#include "ui/mini_map.h"
#include "ui/panes.h"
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

// Scenario nation code whose attackers get a nerve floor of 95 and a tenth more attack strength.
constexpr int kAssaultNation = 5;

bool AntiTankTeam(int c) { return ClassIn(c, {2, 142, 146, 165, 244}); }
// Only category 4 classes or anti-tank teams may assault at all.
bool AssaultClass(int c) { return gClassCategory[c] == 4 || AntiTankTeam(c); }
bool AssaultEngineer(int c) {
  return ClassIn(c, {20, 140, 141, 145, 166, 170, 171, 174, 195, 250});
}
// Class 55 is reluctant but not firing-only, so when it does not balk it presses the assault like
// any other class.
bool Reluctant(int c) { return ClassIn(c, {54, 55, 63, 229, 243}); }
bool FiringOnly(int c) { return ClassIn(c, {54, 63, 229, 243}); }

void Reveal(int unit) { gLoc[unit].hidden = 0; }

// Reveals the unit when RandomBelow(10) falls under below, so a below of 4 reveals on four of the
// ten values.
void RevealSometimes(int unit, int below) {
  if (RandomBelow(10) < below) Reveal(unit);
}

void HexOf(int unit, int16_t* x, int16_t* y) {
  *x = gLoc[unit].x;
  *y = gLoc[unit].y;
}

int WarheadEffect(int warhead) {
  if (warhead < 5) return 1513;
  if (warhead < 8) return 1548;
  return 1526;
}

// True only when the flags equal HEX_WATER exactly, so water that also carries any other flag does
// not count.
bool OnlyWaterFlag(int x, int y) { return InMapStorage(x, y) && gBlock[x][y].flags == HEX_WATER; }

// The attacker's nerve fails: it may fall back in panic.
void PanicIfNerveFails(int a, int d, int av) {
  if (RollDie(100) > av) PanicRetreat(a, d);
}

}  // namespace

void CloseAssault(int a, int d, int noFallbackFire) {
  if (!IsUnitIndex(a) || !IsUnitIndex(d)) return;
  UnitRecord& au = gUnit[a];
  UnitRecord& du = gUnit[d];
  // A slot 0 shot count of 6 or more stops the assault, and a failed assault adds six shots, which
  // is what bars a second try.
  if (du.men == 0 || static_cast<uint8_t>(au.weaponShots[0]) >= 6 || ClassIsAircraft(du.unitClass))
    return;
  if (gLoc[a].x < 1 || gLoc[a].y < 1 || gLoc[d].x < 1 || gLoc[d].y < 1) return;
  if (!AssaultClass(au.unitClass)) return;

  // Falls back to ordinary fire by making the defender the attacker's order; does nothing when the
  // caller passes a nonzero noFallbackFire.
  auto fireInstead = [&]() {
    if (noFallbackFire == 0) {
      au.order = static_cast<int16_t>(d);
      FireAtTarget(a, -1);
    }
  };

  const int dist = HexDistance(gLoc[a].x, gLoc[a].y, gLoc[d].x, gLoc[d].y);
  AnswerNoise(gLoc[a].x, gLoc[a].y, 33, au.side);

  int top = du.armour[8][AMMO_AP];
  int side = du.armour[1][AMMO_HEAT] > 0 ? du.armour[1][AMMO_HEAT] : du.armour[1][AMMO_AP];
  // A defender with no AP armour in row 3 or row 7 is treated as having top 0 one time in five. A
  // top of 0 then cuts side armour to 80%, e.g. 50 becomes 40.
  if ((du.armour[3][AMMO_AP] == 0 || du.armour[7][AMMO_AP] == 0) && top != 0 && RollDie(5) == 1)
    top = 0;
  if (top == 0) side = side * 8 / 10;

  bool canHurt = false, penetrates = false, flame = false;
  // Only slots 1 to 3 are scored. canHurt means some loaded weapon can damage the target, and
  // penetrates means it beats side armour or the top is 0. Class 8 weapons set both flags and
  // flame.
  for (int s = 1; s < 4; ++s) {
    const int w = au.weaponSlot[s];
    if (!IsWeaponIndex(w)) continue;
    const WeaponSlot& ws = gWeaponSlots[w];
    if (ws.penetration[AMMO_AP] > 0 && au.ammo[s][AMMO_AP] > 0) {
      canHurt = true;
      if (ws.penetration[AMMO_AP] > side || top == 0) penetrates = true;
    } else if (ws.penetration[AMMO_HEAT] > 0 && au.ammo[s][AMMO_HEAT] > 0) {
      canHurt = true;
      if (ws.penetration[AMMO_HEAT] > side || top == 0) penetrates = true;
    } else if (ws.weaponClass == 8) {
      canHurt = penetrates = flame = true;
    } else if (ws.weaponClass == 2 && ws.range < 2 && ws.warhead > 2 &&
               ws.penetration[AMMO_HE] > 0 && au.ammo[s][AMMO_HE] > 0 &&
               RollDie(static_cast<int16_t>(side + 1)) == 1) {
      canHurt = true;
      if (ws.penetration[AMMO_HE] >= side) penetrates = true;
    } else if (top == 0 || du.unitClass == 0) {
      canHurt = penetrates = true;
      if (ws.weaponClass == 8) flame = true;
    }
  }

  const bool hidden = gLoc[a].hidden != 0;
  const bool atTeam = AntiTankTeam(au.unitClass);
  const int nation = gScenario.nation[au.side ? 1 : 0];
  // For example, morale 60, experience 50 and suppression 10 give 30 + 25 - 5 = 50, which the flat
  // 12/10 step below lifts to 60.
  int av = au.morale / 2 + au.experience / 2 - au.suppression / 2;
  if (au.dugIn && dist > 0) av += 60;
  if (atTeam || AssaultEngineer(au.unitClass) || top == 0 || flame) av += 10;
  if (hidden) av = av * 11 / 10;
  // A top-0, flamed or not-Ready defender raises nerve: x1.6 if routed, x1.4 if retreating, x1.1
  // otherwise.
  if (top == 0 || du.status != STATUS_READY || flame) {
    if (du.status == STATUS_RETREATING)
      av = av * 14 / 10;
    else if (du.status == STATUS_ROUTED)
      av = av * 16 / 10;
    else
      av = av * 11 / 10;
  }
  av = av * 12 / 10;
  // Each failing flag takes three quarters, with integer rounding, so 60 becomes 45 and then 33.
  if (!canHurt) av = av * 75 / 100;
  if (!penetrates) av = av * 75 / 100;
  if (nation == kAssaultNation) av = std::max(av, 95);
  if (du.unitClass == 0) av = 999;

  // Anti-tank teams skip both the balk check and the doubt check.
  if (!atTeam) {
    bool balks = false;
    if (Reluctant(au.unitClass) && RollDie(100) > 5) balks = true;
    // An attacker with more damage than men balks when a 16-sided roll exceeds its men, so a
    // two-man remnant balks on 14 of 16 rolls.
    if (!balks && au.damage > au.men && RollDie(16) > au.men) balks = true;
    if (balks) {
      AddSuppression(static_cast<int16_t>(a),
                     static_cast<int16_t>(RandomBelow(10) + 2 * au.damage + 10));
      RevealSometimes(a, 4);
      gCombatOccurred = 1;
      PanicIfNerveFails(a, d, av);
      return;
    }
    // An attacker that cannot kill the target runs unless a 0 to 99 roll stays at or under av.
    if ((!canHurt || !penetrates) && RandomBelow(100) > av) {
      RevealSometimes(a, 4);
      PanicRetreat(a, d);
      return;
    }
  }

  // Shaken, not-Ready or class 54 attackers, and defenders with no side AP armour, draw fire
  // instead of an assault.
  if (au.suppression > 9 || au.status != STATUS_READY || au.unitClass == 54 ||
      du.armour[1][AMMO_AP] == 0) {
    fireInstead();
    return;
  }
  // An anti-tank team fires instead on roughly half its tries, but only when fallback fire is
  // allowed; otherwise it goes on to the pressed assault.
  if (atTeam && RandomBelow(100) > 50 && noFallbackFire == 0) {
    fireInstead();
    if (RandomBelow(au.morale) < au.suppression) {
      AddSuppression(static_cast<int16_t>(a), static_cast<int16_t>(RandomBelow(4) + 4));
      RevealSometimes(a, 4);
      gCombatOccurred = 1;
    }
    return;
  }
  // Firing-only classes never close. With fallback allowed, they must first pass a nerve roll or
  // retreat.
  if (FiringOnly(au.unitClass)) {
    if (noFallbackFire == 0) {
      if (RollDie(100) > av) {
        PanicRetreat(a, d);
        return;
      }
      fireInstead();
    }
    // The suppression check here is scaled tenfold: with morale 50, any suppression of 5 or more
    // always fails it.
    if (RandomBelow(au.morale) < au.suppression * 10) {
      AddSuppression(static_cast<int16_t>(a), static_cast<int16_t>(RandomBelow(10) + 10));
      RevealSometimes(a, 4);
      gCombatOccurred = 1;
      PanicIfNerveFails(a, d, av);
    }
    return;
  }

  // The assault is pressed.
  const int k = (du.status != STATUS_READY || hidden) ? 4 : 10;
  // Only a defender with top armour can turn the attack back at this point. The failure chance
  // grows by 4 per suppression point against a not-Ready defender or from hiding, and by 10 per
  // point otherwise.
  if (top > 0 && RandomBelow(au.morale) < au.suppression * k) {
    AddSuppression(static_cast<int16_t>(a), static_cast<int16_t>(RandomBelow(10) + 10));
    RevealSometimes(a, 4);
    PanicIfNerveFails(a, d, av);
    gCombatOccurred = 1;
    return;
  }
  au.moveSignature = 1;
  gCombatOccurred = 1;
  int16_t ax, ay, dx, dy;
  HexOf(a, &ax, &ay);
  HexOf(d, &dx, &dy);
  gCursorX = ax;
  gCursorY = ay;
  CentreViewOn(ax, ay, 1, gViewSide);

  // Passengers aboard the defender may dismount to meet the assault, unless the attacker stands on
  // pure water. s weights the attacker's men by its slot 0 HE kill value, triples when attacking
  // from hiding in the same hex, and drops to 40% when the attacker is worn down or reluctant.
  if (du.passenger >= 0 && !OnlyWaterFlag(ax, ay)) {
    int s = au.men;
    if (au.men > au.damage) s = s * 75 / 100;
    if (IsWeaponIndex(au.weaponSlot[0])) s *= gWeaponSlots[au.weaponSlot[0]].kill[AMMO_HE];
    if (dist == 0 && hidden) s *= 3;
    if (au.men <= au.damage || Reluctant(au.unitClass)) s = s * 4 / 10;
    gImpactSound = static_cast<uint8_t>(RandomBelow(99) < 33 ? 66 : 61 + RandomBelow(5));
    AnimateShot(ax, ay, dx, dy, 1, 1561, -1);
    // The strength passed is capped at 32000 to fit int16_t; e.g. 6 men with s of 20 give 55.
    const int16_t out = UnloadCarrier(static_cast<int16_t>(d), 0,
                                      static_cast<int16_t>(std::min(5 * au.men + s + 5, 32000)),
                                      static_cast<int16_t>(au.men + 35), static_cast<int16_t>(a));
    if (IsUnitIndex(out)) {
      UnitRecord& o = gUnit[out];
      if (o.status == STATUS_READY && o.men > 0)
        AddSuppression(out, static_cast<int16_t>(RandomBelow(8) + 4));
      // The dismounted unit aborts the assault when its men beat a roll over the attacker's men
      // plus its own damage plus 30, or on a 1-in-12 roll.
      if (out > 0 && o.inUse && !o.squadFlag &&
          (RandomBelow(static_cast<int16_t>(au.men + o.damage + 30)) < o.men || RollDie(12) == 5)) {
        ClearMessagePane();
        SetMessageInk(14);
        PrintAt(16, 16, "INFANTRY ASSAULT ABORTED");
        PumpAndPresent();
        SetMessageInk(10);
        AddSuppression(static_cast<int16_t>(a), static_cast<int16_t>(RandomBelow(10) + 10));
        if (o.suppression >= 9) AddSuppression(out, -2);
        RevealSometimes(a, 5);
        gCombatOccurred = 1;
        MessagePause();
        return;
      }
    }
  }

  ClearMessagePane();
  SetMessageInk(14);
  PrintAt(12, 4, "%.15s ASSAULTING\n", au.name);
  PrintAt(12, 14, "%.15s ", du.name);
  PumpAndPresent();
  SetMessageInk(10);

  // Attack strength starts at the attacker's men. Unless damage has caught up with the men, it is
  // cut to three quarters, e.g. 6 becomes 4.
  int A = au.men;
  if (nation == kAssaultNation) A = A * 11 / 10;
  if (au.men > au.damage) A = A * 75 / 100;
  int chosen = -1, chosenKind = AMMO_HE, effect = 2;
  // A weapon replaces the current pick when its score of HEAT penetration minus side plus men
  // matches or beats A. Class 8 adds side back, so it scores HEAT penetration plus men. HE counts
  // only at range under 2, and on a tie the later slot wins.
  for (int s = 1; s < 4; ++s) {
    const int w = au.weaponSlot[s];
    if (!IsWeaponIndex(w)) continue;
    const WeaponSlot& ws = gWeaponSlots[w];
    int kind = AMMO_HE;
    if (ws.penetration[AMMO_AP] > 0 && au.ammo[s][AMMO_AP] > 0)
      kind = AMMO_AP;
    else if (ws.penetration[AMMO_HEAT] > 0 && au.ammo[s][AMMO_HEAT] > 0)
      kind = AMMO_HEAT;
    if (AmmoLeft(a, s, kind) <= 0) continue;
    const int candidate =
        ws.penetration[AMMO_HEAT] + (ws.weaponClass == 8 ? side : 0) - side + au.men;
    if (candidate >= A && (ws.range < 2 || kind != AMMO_HE)) {
      chosen = s;
      chosenKind = kind;
      A = candidate;
      effect = WarheadEffect(ws.warhead);
    }
  }
  if (chosen >= 0) {
    SetMessageInk(14);
    PrintAt(12, 24, "with %.15s", gWeaponSlots[au.weaponSlot[chosen]].name);
    PumpAndPresent();
    SetMessageInk(10);
    MessagePause();
  } else {
    // With no usable weapon the attack goes in at two thirds strength.
    A = A * 66 / 100;
  }
  // Experience multiplies in fully for an armed attacker or the assault nation, and at two thirds
  // otherwise.
  if (chosen >= 0 || nation == kAssaultNation)
    A *= au.experience;
  else
    A = A * au.experience * 66 / 100;
  if (dist == 0 || au.hexesMoved == 0) A = A * 3 / 2;
  if (hidden) A *= 2;
  if (au.damage > au.men / 2 || (au.men < 3 && !atTeam)) A = A * 75 / 100;
  if (du.status != STATUS_READY || du.dugIn) A *= 2;
  if (top == 0) A *= 2;
  if (top == 0 && du.status != STATUS_READY) A *= 2;
  if (RandomBelow(100) > au.experience) A /= 2;
  // The attacker's own movement costs it: one step leaves 75%, two leave 50%, three or more leave
  // 33%.
  const int moved = std::max<int>(au.movesUsed, au.hexesMoved);
  if (au.movesUsed > 0 || au.hexesMoved > 0) {
    if (au.movesUsed == 1 || au.hexesMoved == 1)
      A = A * 75 / 100;
    else if (au.movesUsed == 2 || au.hexesMoved == 2)
      A /= 2;
    else if (moved >= 3)
      A = A * 33 / 100;
  }
  if (du.movesUsed > 0 || du.hexesMoved > 0) A = A * 75 / 100;
  // The assault counts as a move, held at 255 to fit the uint8_t field.
  au.movesUsed = static_cast<uint8_t>(std::min(au.movesUsed + 1, 255));
  // A defender that moved is harder to catch; 5 hexes moved leaves 20/25, or 80%.
  A = A * 20 / (du.hexesMoved + 20);
  if (chosen >= 0) {
    if (!gKeepRounds) SpendRound(a, chosen, chosenKind);
    ApplyHitToTerrain(dx, dy, au.weaponSlot[chosen], 0);
  }
  AddSuppression(static_cast<int16_t>(d), static_cast<int16_t>(RandomBelow(10) + 5));
  // Scales A down to a percentage and caps it by side armour, so side 20 allows at most 30. The
  // floor of 5 applies after the cap, so even heavy armour leaves 5, and the top-0, hidden and
  // not-Ready cases raise that floor further.
  A /= 70;
  A = std::min(A, 90 - 3 * side);
  A = std::max(A, 5);
  if (top == 0) A = std::max(A, 20);
  if (hidden) A = std::max(A, 17);
  if (du.status != STATUS_READY) A = std::max(A, 17);

  // Every weapon place counts the shot: a negative slot means all four.
  CountShotsFired(a, -1, 1, 1);
  // The attacker takes 10 suppression whatever the outcome.
  AddSuppression(static_cast<int16_t>(a), 10);
  const int roll = RandomBelow(100);
  const bool fortification = du.unitClass == 0;
  // A roll under A destroys the defender, and a roll under 2A also destroys one already at speed 0
  // that is not a fortification. For example, with A of 20 a roll of 25 kills a stopped vehicle
  // but only immobilises a moving one.
  if (roll < A || (roll < 2 * A && !fortification && du.speed == 0)) {
    AnimateShot(ax, ay, dx, dy, 1, static_cast<int16_t>(effect), -1);
    // Class 42 leaves no wreck; its object is removed instead.
    if (du.unitClass == 42)
      RemoveObject(static_cast<int16_t>(d));
    else
      PlaceWreck(d, 1467, 3);
    SetMessageInk(14);
    PrintAt(280, 14, " %.15s DESTROYED *****\n", du.name);
    PumpAndPresent();
    KeepCursorInView();
    PlayRecordedSound(4);
    MessagePause();
    CrewEscape(d, 50);
    DestroyUnit(static_cast<int16_t>(d), 1, static_cast<int16_t>(a));
  } else if (roll < 2 * A && !fortification && du.unitClass != 42 && du.speed > 0 && !du.aircraft) {
    AnimateShot(ax, ay, dx, dy, 1, static_cast<int16_t>(effect), -1);
    SetMessageInk(14);
    PrintAt(280, 14, "%.15s IMMOBILISED >>>>>\n", du.name);
    PumpAndPresent();
    RevealSometimes(a, 3);
    gCombatOccurred = 1;
    PlaceWreck(d, 1483, 0);
    KeepCursorInView();
    du.speed = 0;
    du.swim = 0;
    du.damage = static_cast<int16_t>(du.damage + 1);
    du.status = STATUS_PINNED;
    AddSuppression(static_cast<int16_t>(d), static_cast<int16_t>(RandomBelow(10) + 5));
    MessagePause();
  } else {
    AnimateShot(ax, ay, dx, dy, 0, static_cast<int16_t>(effect), -1);
    RevealSometimes(a, 4);
    if (RandomBelow(100) > au.experience)
      AddSuppression(static_cast<int16_t>(a), static_cast<int16_t>(RandomBelow(10) + 5));
    gCombatOccurred = 1;
    SetMessageInk(14);
    PrintAt(280, 14, "Assault Fails\n");
    PumpAndPresent();
    MessagePause();
    // Six more shots on every weapon: no second assault this turn.
    CountShotsFired(a, -1, 6, 0);
  }
  SetMessageInk(10);
}

void PanicRetreat(int u, int enemy) {
  if (!IsUnitIndex(u) || !gUnit[u].inUse) return;
  UnitRecord& uu = gUnit[u];
  const int d = uu.damage;
  // Charges shots for half the damage, plus one more below for units that go on to try a step.
  CountShotsFired(u, -1, d / 2, 0);
  uu.targetFireCount = 0;
  AddSuppression(static_cast<int16_t>(u), static_cast<int16_t>(RandomBelow(12) + 4));
  const int dir = RetreatDirection(static_cast<int16_t>(u));
  // A class with move kind 7 stops here after the penalties, with neither a step nor dispersal.
  if (gClassMoveKind[uu.unitClass] == 7) return;
  CountShotsFired(u, -1, 1, 0);
  const int cat = gClassCategory[uu.unitClass];
  bool stepped = false;
  // Only categories 4 and 5 with a direction from 0 to 5 try a step; every other case ends in
  // DisperseOrSurrender.
  if (dir >= 0 && dir <= 5 && (cat == 4 || cat == 5)) {
    const int16_t fromX = gLoc[u].x, fromY = gLoc[u].y;
    int16_t gx = fromX, gy = fromY;
    StepHex(dir, 1, fromX, fromY, &gx, &gy);
    gLoc[u].facing = static_cast<int16_t>(dir);
    uu.hullBearing = DirectionBearing(dir);
    uu.movesUsed = 0;
    uu.hexesMoved = 0;
    // A unit at Pinned or below turns Retreating when a 0 to 99 roll beats morale minus 8 per
    // point of damage.
    if (uu.status <= STATUS_PINNED && RandomBelow(100) > uu.morale - 8 * d) {
      AddSuppression(static_cast<int16_t>(u), static_cast<int16_t>(RandomBelow(6) + d + 2));
      uu.status = STATUS_RETREATING;
    }
    MoveUnitStep(gx, gy, u, 1, 1, 1, 0);
    // Success is judged by the unit's position, since MoveUnitStep may leave it where it was.
    stepped = gLoc[u].x != fromX || gLoc[u].y != fromY;
    if (stepped) {
      // A category 4 unit that moved may lay smoke on the hex it left, using one smoke round, at a
      // chance of about experience in 150.
      if (cat == 4 && RandomBelow(150) < uu.experience && uu.smokeAmmo > 0 &&
          uu.status <= STATUS_RETREATING && !gLoc[u].hidden) {
        uu.smokeAmmo = static_cast<uint8_t>(uu.smokeAmmo - 1);
        gImpactSound = 21;
        AnimateShot(gLoc[u].x, gLoc[u].y, fromX, fromY, 1, 1500, -1);
        AddSmoke(fromX, fromY, 25);
      }
      gCombatOccurred = 1;
      const bool visible = !gLoc[u].hidden;
      if (visible) KeepCursorInView();
      uu.hexesMoved = 0;
      uu.lastMoveDir = static_cast<uint8_t>(dir);
      gTargetGone = 1;
      if (visible) {
        ClearMessagePane();
        SetMessageInk(14);
        PrintAt(280, 14, "%.15s retreats in panic from %.15s!", uu.name,
                IsUnitIndex(enemy) ? gUnit[enemy].name : "");
        gCursorX = gLoc[u].x;
        gCursorY = gLoc[u].y;
        DrawMiniMap(gViewSide, 0);
        CentreViewOn(gCursorX, gCursorY, 0, gViewSide);
        PumpAndPresent();
        MessagePause();
        Delay(500);
        SetMessageInk(10);
      }
      return;
    }
  }
  // Reached when no step was made: a bad direction, the wrong category or a step that did not move
  // the unit.
  DisperseOrSurrender(static_cast<int16_t>(u), static_cast<int16_t>(enemy), true);
}
