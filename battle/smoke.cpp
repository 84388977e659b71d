/*
 * Stores each hex's smoke density and the tile that shows it, and puts smoke on the map from guns,
 * dischargers and aircraft. Every change of density goes through AddSmoke, which clamps it to
 * 0..100, leaves burning hexes alone and picks the tile frame; DriftSmoke thins and spreads smoke,
 * then calls AddSmoke with 0 to refresh tiles. FireSmoke is called once per weapon in a fire
 * action. The first weapon, found by gFiredThisAction still being 0, rolls scatter, spends the
 * round and records gSmokeAimHex; the later weapons reuse that hex. SmokeTowardsEnemy sets up a
 * direct smoke order and hands it to FireAtTarget, and FireAtHex sends a shot through BombardHex.
 */
#include "battle/smoke.h"

#include "battle/bombardment.h"
#include "world/class_tables.h"
#include "battle/direct_fire.h"
#include "battle/fire.h"
#include "battle/line_of_sight.h"
#include "world/unit_refs.h"
#include "battle/weapon_choice.h"
#include "world/hexgeom.h"
#include "ui/map_draw.h"
#include "world/map_objects.h"
#include "ui/map_view.h"
#include "ui/panes.h"
#include "world/preferences.h"
#include "world/random.h"
#include "runtime/resources.h"
#include "world/scenario.h"
#include "ui/shot_animation.h"
#include "ui/text.h"
#include "world/units.h"
#include "world/map_data.h"

SmokeAimHex gSmokeAimHex = {0, 0};

namespace {

// First tile of the smoke frames. AddSmoke adds a frame of 0..19 to it, and -1 in gSmoke means no
// smoke tile.
constexpr int16_t kSmokeTile = 32 * 250;
constexpr int16_t kSmokeEffect = 1500;

bool InSmokeColumns(int x, int y) {
  // Column 0 and the last column are left out, as in DriftSmoke's loop; InMapStorage keeps the
  // indices inside gBlock.
  return x >= 1 && x <= gMaxX - 2 && y >= 0 && y <= gMaxY - 1 && InMapStorage(x, y);
}

void Animate(int fromX, int fromY, int toX, int toY) {
  AnimateShot(static_cast<int16_t>(fromX), static_cast<int16_t>(fromY), static_cast<int16_t>(toX),
              static_cast<int16_t>(toY), 1, kSmokeEffect, -1);
}

}  // namespace

void AddSmoke(int x, int y, int amount) {
  if (!InSmokeColumns(x, y)) return;
  HexRecord& hex = gBlock[x][y];
  if (hex.smoke > 100) return;  // a burning hex keeps its fire
  int density = hex.smoke + amount;
  if (density > 100) density = 100;
  if (density < 0) density = 0;
  SetHexSmoke(x, y, density);
  // A puff above 48 shows frames 0..4 whatever the density. Otherwise a density above 29 gives
  // frames 5..14 and a density of 15..29 gives 15..19. A density of 14 or less clears the tile and
  // returns before gSmokeDisplay is touched.
  int frame;
  if (amount > 48)
    frame = RandomBelow(5);
  else if (density > 29)
    frame = 5 + RandomBelow(10);
  else if (density > 14)
    frame = 15 + RandomBelow(5);
  else {
    gSmoke[x][y] = -1;
    return;
  }
  gSmoke[x][y] = static_cast<int16_t>(kSmokeTile + frame);
  // Only a puff above 10 sets gSmokeDisplay, so DriftSmoke's refresh calls with 0 never do.
  if (amount > 10) gSmokeDisplay = 1;
}

void DriftSmoke() {
  const int wind = gScenario.wind % 6;
  // The loop bounds are clamped to the storage size, so a larger gMaxX or gMaxY cannot index past
  // gBlock.
  const int maxX = gMaxX < kMapColumns ? gMaxX : kMapColumns;
  const int maxY = gMaxY < kMapRows ? gMaxY : kMapRows;
  // Downwind first, then the two flanks; the share each may take.
  const int directions[3] = {wind, WrapDirection(static_cast<int16_t>(wind - 1)),
                             WrapDirection(static_cast<int16_t>(wind + 1))};
  const int shares[3] = {10, 5, 5};
  for (int x = 1; x <= maxX - 2; ++x) {
    for (int y = 0; y < maxY; ++y) {
      HexRecord& hex = gBlock[x][y];
      int v = hex.smoke;
      if (v == 0) continue;
      // From turn 3 on, a hex at 100 or below thins to 70%, rounded down. It then drifts only when
      // RandomBelow(100) gives 25 or less; otherwise v becomes 0 and the hex is skipped. A burning
      // hex, above 100, neither thins nor skips, so it feeds its neighbours on every pass.
      if (v <= 100) {
        if (gScenario.turn > 2) {
          SetHexSmoke(x, y, hex.smoke * 7 / 10);
          AddSmoke(x, y, 0);
        }
        if (RandomBelow(100) > 25) v = 0;
      }
      // Below 8, v/10 is 0 and nothing would move.
      if (v <= 7) continue;
      // Each share is a tenth of what is left, capped. For example v = 80 sends 8 downwind and 5
      // to each flank, leaving 62. A burning 150 sends 10, 5 and 5 and stays at 150, because a
      // burning hex is not written back.
      for (int k = 0; k < 3; ++k) {
        int a = v / 10;
        if (a > shares[k]) a = shares[k];
        v -= a;
        int16_t nx = 0, ny = 0;
        StepHex(directions[k], 1, static_cast<int16_t>(x), static_cast<int16_t>(y), &nx, &ny);
        if (!IsOffMap(nx, ny)) AddSmoke(nx, ny, a);
      }
      // Only a hex that is not burning gets the remainder written back and its tile refreshed.
      if (hex.smoke <= 100) {
        SetHexSmoke(x, y, v);
        AddSmoke(x, y, 0);
      }
    }
  }
}

void FireSmoke(int firer, int weapon, int x, int y) {
  if (!IsUnitRef(firer) || weapon < 0 || weapon > 3) return;
  UnitRecord& u = gUnit[firer];
  // With no smoke rounds left, or after weapon 0 has fired more than 3 times at this target, the
  // smoke order ends instead of firing.
  if (u.smokeAmmo == 0 || (u.targetFireCount > 3 && weapon == 0)) {
    u.order = ORDER_NONE;
    u.targetFireCount = 0;
    return;
  }
  const int slot = u.weaponSlot[weapon];
  if (slot < 0 || slot >= kWeaponSlotCount) return;
  const WeaponSlot& w = gWeaponSlots[slot];
  const int W = w.warhead;
  // Smoke laid per round is 20 per warhead point, kept within 60..90. Warhead 2 gives 60, warhead
  // 4 gives 80 and warhead 5 gives 90.
  int A = 20 * W;
  if (A < 60) A = 60;
  if (A > 90) A = 90;

  // A spotter that is retreating or worse is cleared from the unit's record, not just left out of
  // this shot.
  int spotter = u.spotter;
  if (!IsUnitRef(spotter)) {
    spotter = -1;
  } else if (gUnit[spotter].status >= STATUS_RETREATING) {
    u.spotter = -1;
    spotter = -1;
  }
  const bool rocket = ClassIn(u.unitClass, {31, 43, 137, 151, 236, 245});
  // This is the scatter radius for ScatterHex and starts at 9. A firer spotting for itself, or a
  // non-rocket firer that has already fired and has a spotter, rolls its spotter's experience
  // twice and gets 4 if either roll fails, else 2.
  int s = 9;
  if (spotter == firer || (u.shotsFired > 0 && spotter >= 0 && !rocket)) {
    const int experience = gUnit[spotter].experience;
    s = (RandomBelow(100) > experience || RandomBelow(100) > experience) ? 4 : 2;
  }

  int D = 99;
  int startX = x, startY = y;
  const bool onMap = !u.offMap && !IsOffMap(gLoc[firer].x, gLoc[firer].y);
  // On the map the radius is halved when the spotter has line of sight, halved again inside 30
  // hexes, and never drops below 2, so 9 becomes 4 and then 2. A non-mortar class firing a direct
  // smoke order with sight, within the weapon's accuracy, gets radius 0 on an experience roll or
  // under 6 hexes, and radius 1 otherwise.
  if (onMap) {
    const bool sees = spotter >= 0 && LosRange(spotter, -x, y) < 999;
    if (sees) s /= 2;
    D = HexDistance(static_cast<int16_t>(x), static_cast<int16_t>(y), gLoc[firer].x, gLoc[firer].y);
    if (D < 30) s /= 2;
    if (s < 2) s = 2;
    const bool mortar = ClassIn(u.unitClass, {5, 38, 133, 152, 153, 200, 201, 202, 255});
    if (u.order == ORDER_DIRECT_SMOKE && sees && !mortar && D < w.accuracy)
      s = (RandomBelow(static_cast<int16_t>(D + 100)) < u.experience || D < 6) ? 0 : 1;
    // Firing puts the warhead's value in smoke on the firer's own hex.
    AddSmoke(gLoc[firer].x, gLoc[firer].y, W);
    startX = gLoc[firer].x;
    startY = gLoc[firer].y;
  } else {
    // Off the map D stays 99 and s is unchanged. The shot is drawn from halfway between the target
    // and column 0 (home edge 0) or gMaxX (any other edge).
    const int side = u.side <= 1 ? u.side : 0;
    startX = gScenario.homeEdge[side] == 0 ? x / 2 : (x + gMaxX) / 2;
    startY = y;
  }

  int ix = x, iy = y;
  const bool firstRound = !gFiredThisAction;
  if (firstRound) {
    // A shot at a distance of 0 or 1, or with radius 0, does not scatter.
    if (D > 1 && s > 0) {
      int16_t sx = 0, sy = 0;
      ScatterHex(s, x, y, &sx, &sy);
      ix = sx;
      iy = sy;
    }
    // Remembered whether or not the round scattered, so that the rest of
    // the volley lines up on where this one fell, not on an older impact.
    gSmokeAimHex = {static_cast<int16_t>(ix), static_cast<int16_t>(iy)};
  } else {
    // Later weapons stack on the first impact, with rows offset by 0, -1, +1 and +2 for weapons
    // 0..3. A row pushed off the map lays nothing, because AddSmoke ignores it.
    static constexpr int kRowOffset[4] = {0, -1, 1, 2};
    ix = gSmokeAimHex.x;
    iy = gSmokeAimHex.y + kRowOffset[weapon];
  }

  ClearMessagePane();
  SetMessageInk(14);
  if (gClassCategory[u.unitClass] == 4)
    PrintAt(18, 14, "%.15s making SMOKE\n", u.name);
  else
    PrintAt(18, 14, "%.15s firing SMOKE\n", u.name);
  PumpAndPresent();

  CountShotsFired(static_cast<int16_t>(firer), static_cast<int16_t>(weapon), 1, 1);
  // Only the first round of the action spends smoke ammo and counts toward the limit checked
  // above.
  if (firstRound) {
    --u.smokeAmmo;
    ++u.targetFireCount;
    gFiredThisAction = 1;
  }

  // Below animation level 2 the round is drawn only at its impact hex. Weapon 0 is always
  // animated, other weapons only from level 1 up, and nothing is animated when fast art is set.
  if (gPref[PREF_ANIM_LEVEL] < 2) {
    startX = ix;
    startY = iy;
  }
  if (weapon == 0 || gPref[PREF_ANIM_LEVEL] > 0) {
    if (IsOffMap(startX, startY)) {
      int16_t sx = static_cast<int16_t>(startX), sy = static_cast<int16_t>(startY);
      OffMapTargetHex(firer, &sx, &sy);
      startX = sx;
      startY = sy;
    }
    gImpactSound = 0;
    if (!gPref[PREF_FAST_ART]) Animate(startX, startY, ix, iy);
  }
  AddSmoke(ix, iy, A);
  KeepCursorInView();
}

void FireSmokeDischargers(int16_t unit) {
  if (!InUnitRange(unit) || gUnit[unit].smokeDischargers < 1) return;
  const MapObject& o = gLoc[unit];
  // The dischargers follow the turret when the unit has a turret icon, otherwise the hull.
  const int facing = o.turretIcon != -1 ? o.turretFacing : o.facing;
  // The three hexes are straight ahead and one direction to either side of it, each getting 75. A
  // single discharger charge covers all three.
  for (int turn : {0, 1, -1}) {
    int16_t hx = 0, hy = 0;
    StepHex(WrapDirection(static_cast<int16_t>(facing + turn)), 1, o.x, o.y, &hx, &hy);
    gImpactSound = 21;
    Animate(hx, hy, hx, hy);
    AddSmoke(hx, hy, 75);
    KeepCursorInView();
  }
  --gUnit[unit].smokeDischargers;
}

void SmokeTowardsEnemy(int16_t unit, int16_t enemy) {
  if (!InUnitRange(unit) || !InUnitRange(enemy)) return;
  UnitRecord& u = gUnit[unit];
  // Smoke is laid only by categories 0..2 whose primary warhead is 4 or more, and only at 5 or
  // more hexes from the enemy.
  if (gClassCategory[u.unitClass] > 2) return;
  const int slot = u.weaponSlot[0];
  if (slot < 0 || slot >= kWeaponSlotCount || gWeaponSlots[slot].warhead < 4) return;
  const int ux = gLoc[unit].x, uy = gLoc[unit].y, ex = gLoc[enemy].x, ey = gLoc[enemy].y;
  if (HexDistance(static_cast<int16_t>(ux), static_cast<int16_t>(uy), static_cast<int16_t>(ex),
                  static_cast<int16_t>(ey)) < 5)
    return;
  // The aim is three quarters of the way to the enemy. A unit at (0,0) and an enemy at (8,4) give
  // the midpoint (4,2) and the target (6,3).
  const int mx = (ux + ex) / 2, my = (uy + ey) / 2;
  u.targetX = static_cast<uint8_t>((mx + ex) / 2);
  u.targetY = static_cast<uint8_t>((my + ey) / 2);
  u.targetFireCount = 0;
  // Because the unit spots for itself, FireSmoke's scatter comes from the experience-roll branch.
  u.spotter = unit;
  u.order = ORDER_DIRECT_SMOKE;
  u.missionCountdown = 0;
  FireAtTarget(unit, -1);
}

void FireAtHex(int firer, int weapon, int x, int y) {
  if (!IsUnitRef(firer) || weapon < 0 || weapon > 3) return;
  UnitRecord& u = gUnit[firer];
  const int slot = u.weaponSlot[weapon];
  const int weaponClass = slot >= 0 && slot < kWeaponSlotCount ? gWeaponSlots[slot].weaponClass : 0;
  // AP is used for a cluster mission while this weapon still has AP rounds, and always for weapon
  // class 15; HE is used otherwise.
  const int kind =
      ((u.order == ORDER_CLUSTER_MISSION && u.ammo[weapon][AMMO_AP] > 0) || weaponClass == 15)
          ? AMMO_AP
          : AMMO_HE;
  gLastAmmoKind = static_cast<uint8_t>(kind);
  int ax = x, ay = y;
  if (ClassIn(u.unitClass, {44, 62, 214, 223, 253})) {
    // The aircraft runs in along its heading: it ends one hex beyond the
    // target and aims one hex short of it.
    const int d = gLoc[firer].facing;
    int16_t px = 0, py = 0, qx = 0, qy = 0;
    StepHex(d, 1, static_cast<int16_t>(x), static_cast<int16_t>(y), &px, &py);
    PlaceObject(static_cast<int16_t>(firer), px, py);
    // d + 3 is the opposite direction, so the aim hex lies on the approach side of the target.
    StepHex(WrapDirection(static_cast<int16_t>(d + 3)), 1, static_cast<int16_t>(x),
            static_cast<int16_t>(y), &qx, &qy);
    ax = qx;
    ay = qy;
    KeepCursorInView();
  } else {
    // Ground firers bombard as a cluster volley. The flag is cleared once the round is spent.
    gClusterVolley = 1;
  }
  gFireBookkept = 1;
  BombardHex(firer, weapon, ax, ay);
  SpendRound(firer, weapon, kind);
  gClusterVolley = 0;
  KeepCursorInView();
}
