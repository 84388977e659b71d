/*
 * Handles every way a unit leaves play and what it leaves behind. DestroyUnit marks a unit
 * destroyed and, when asked, follows its passenger chain so the cargo goes with it. Before that, a
 * live ammunition carrier explodes, and AmmoExplosionBlast applies the blast to nearby units: soft
 * targets take suppression and casualties, while hard targets take a penetration roll with a fixed
 * explosion weapon swapped into a shared slot for the duration. The remaining functions set
 * foot-unit and gun icons from the men left, finish off abandoned vehicles that share a hex with a
 * Ready enemy, and refresh wreck and rubble markers. Kill experience and circle drawing go through
 * optional function pointers that do nothing while unset.
 */
#include "battle/destruction.h"

#include <cstdio>
#include <cstring>

#include "battle/blast.h"
#include "battle/casualties.h"
#include "world/class_tables.h"
#include "battle/hit_chance.h"
#include "battle/penetration.h"
#include "battle/smoke.h"
#include "battle/suppression.h"
#include "world/unit_refs.h"
#include "world/hexgeom.h"
#include "world/map_objects.h"
#include "ui/map_view.h"
#include "runtime/memory_pool.h"
#include "ui/panes.h"
#include "world/random.h"
#include "ui/waits.h"
#include "save/recorder.h"
#include "runtime/resources.h"
#include "world/scenario.h"
#include "runtime/settings.h"
#include "ui/shot_animation.h"
#include "ui/sound.h"
#include "ui/text.h"
#include "battle/transport.h"
#include "world/units.h"
#include "world/unit_creation.h"

uint8_t gBlastCircleOn = 0;
BlastCircleFn gDrawBlastCircle = nullptr;
KillAwardFn gAwardKillExperience = nullptr;

namespace {

constexpr uint8_t kAmmoCarrierClass = 56;
constexpr uint16_t kCrewEntry = 249;
constexpr int kExplosionRadius = 3;
constexpr int kExplosionStrength = 96;
constexpr int kExplosionKill = 48;
constexpr int16_t kRubbleSprite = 1448;
constexpr int16_t kKnockedOutSprite = 1483;
constexpr int16_t kBurningWreckSprite = 1467;

void ShowMessage(const char* text) {
  ClearMessagePane();
  gTextBackground = -1;
  SetMessageInk(14);
  PrintAt(18, 4, "%s", text);
  PumpAndPresent();
}

void Explode(int x, int y) {
  const int16_t hx = static_cast<int16_t>(x), hy = static_cast<int16_t>(y);
  AnimateShot(hx, hy, hx, hy, 1, kEffectVehicleBlast, -1);
}

// One blast of the carrier's load at a hex: crater, shock wave, fire, smoke.
void LoadGoesUp(int x, int y, int16_t carrier) {
  DamageHex(x, y, 20);
  AmmoExplosionBlast(x, y, carrier);
  ApplyHitToTerrain(x, y, kNoWeaponExplosion, 1);
  AddSmoke(x, y, 75);
  PlayRecordedSound(4);
}

// A message pause follows the first blast. Secondary blasts come only on a 1 in three; there are
// one or two of them, each one hex away in a random direction, and each repeats the crater, blast,
// fire and smoke.
void AmmoCarrierExplodes(int16_t unit, int x, int y) {
  gImpactSound = 47;
  MoveCursorToHex(x, y);
  Explode(x, y);
  LoadGoesUp(x, y, unit);
  char line[48];
  std::snprintf(line, sizeof line, "Ammo Explosion at %d,%d!", x, y);
  ShowMessage(line);
  SetMessageInk(10);
  MessagePause();
  // Both dice are rolled every time, so the count is drawn even when no secondary explosion
  // follows.
  const int count = RollDie(4) == 1 ? 2 : 1;
  if (RollDie(3) != 1) return;
  for (int i = 0; i < count; ++i) {
    int16_t sx = 0, sy = 0;
    StepHex(RandomBelow(6), 1, static_cast<int16_t>(x), static_cast<int16_t>(y), &sx, &sy);
    gImpactSound = 0;
    MoveCursorToHex(sx, sy);
    Explode(sx, sy);
    SetMessageInk(10);
    std::snprintf(line, sizeof line, "Secondary Explosion at %d,%d!", sx, sy);
    ShowMessage(line);
    LoadGoesUp(sx, sy, unit);
    MessagePause();
  }
}

// The crash hits the terrain of the helicopter's hex, takes its map object off the map and clears
// its order; it causes no blast on nearby units.
void HelicopterCrashes(int16_t unit) {
  const int x = gLoc[unit].x, y = gLoc[unit].y;
  gImpactSound = 0;
  Explode(x, y);
  ApplyHitToTerrain(x, y, kNoWeaponExplosion, 1);
  MoveCursorToHex(x, y);
  PlayRecordedSound(4);
  RemoveObject(unit);
  gUnit[unit].order = ORDER_NONE;
}

int Category(const UnitRecord& u) { return gClassCategory[u.unitClass]; }

void SetMarker(int16_t unit, int16_t first, int16_t second) {
  PlaceWreckMark(LOC_WRECKS + unit, first, second, gLoc[unit].x, gLoc[unit].y);
}

// Swaps the explosion weapon into its slot for the length of one call and
// puts back whatever the slot held, also when the call nests another blast.
class ExplosionWeaponScope {
 public:
  ExplosionWeaponScope() {
    std::memcpy(&saved_, &gWeaponSlots[kExplosionWeaponSlot], sizeof saved_);
    std::memcpy(&gWeaponSlots[kExplosionWeaponSlot], &AmmoExplosionWeapon(), sizeof saved_);
  }
  ~ExplosionWeaponScope() {
    std::memcpy(&gWeaponSlots[kExplosionWeaponSlot], &saved_, sizeof saved_);
  }
  ExplosionWeaponScope(const ExplosionWeaponScope&) = delete;
  ExplosionWeaponScope& operator=(const ExplosionWeaponScope&) = delete;

 private:
  WeaponSlot saved_;
};

}  // namespace

const WeaponSlot& AmmoExplosionWeapon() {
  // A heavy high-explosive charge: it tears open thin armour and shakes
  // heavy armour, whatever the nations in the battle.
  static const WeaponSlot weapon = [] {
    WeaponSlot w{};
    w.key = -1;
    // Fourteen letters plus the terminating zero.
    std::memcpy(w.name, "Ammo Explosion", 15);
    w.weaponClass = 7;
    w.size = 20;
    w.warhead = 20;
    w.penetration[AMMO_HE] = 20;
    w.kill[AMMO_HE] = kExplosionKill;
    w.accuracy = 100;
    w.range = 3;
    w.inUse = 1;
    return w;
  }();
  return weapon;
}

// Colour and radius reach only the installed drawing routine. The flag is raised and the wait
// still happens even when no routine is installed.
void ShowBlastCircle(int x, int y, int radius, int colour, int waitMs) {
  gBlastCircleOn = 1;
  if (gDrawBlastCircle) gDrawBlastCircle(x, y, radius, colour);
  PumpAndPresentPane(5);
  if (waitMs >= 0)
    Delay(static_cast<uint32_t>(waitMs));
  else
    MessagePause();
  gBlastCircleOn = 0;
}

// Side 2 is written after PlaceObject, so the mark ends up with side 2 whatever PlaceObject sets.
void PlaceWreckMark(int object, int16_t icon, int16_t turretIcon, int x, int y) {
  MapObject& m = gLoc[object];
  m.icon = icon;
  m.turretIcon = turretIcon;
  m.facing = 5;
  m.turretFacing = 5;
  m.hidden = 0;
  PlaceObject(static_cast<int16_t>(object), static_cast<int16_t>(x), static_cast<int16_t>(y));
  gLoc[object].side = 2;
}

// The target hex and order are cleared for any unit in range, even one already destroyed. The
// explosion and crash checks use the unit's state before the loop below marks it destroyed.
void DestroyUnit(int16_t unit, int16_t withCargo, int16_t killer) {
  if (!IsUnitRef(unit)) return;
  UnitRecord& u = gUnit[unit];
  u.targetX = 255;
  u.targetY = 255;
  u.order = ORDER_NONE;
  // A wreck left on the map is no second carrier or helicopter: only a unit
  // still in play explodes or crashes.
  if (IsUnitInPlay(unit) && u.status < STATUS_DESTROYED) {
    const int x = gLoc[unit].x, y = gLoc[unit].y;
    if (u.unitClass == kAmmoCarrierClass && !IsOffMap(x, y) && u.status != STATUS_ABANDONED)
      AmmoCarrierExplodes(unit, x, y);
    if (IsHelicopterClass(u.unitClass) && gLoc[unit].x >= 0 && u.status < STATUS_DESTROYED)
      HelicopterCrashes(unit);
  }
  int16_t current = unit;
  // Walks the passenger chain. Each link loses all its men, takes damage equal to its cost, is
  // revealed, credited to killer, detached from formations and taken off the map. The walk stops
  // at a unit already destroyed or out of play, or after the first unit without withCargo.
  while (IsUnitInPlay(current) && gUnit[current].status < STATUS_DESTROYED) {
    UnitRecord& c = gUnit[current];
    c.hexesMoved = 0;
    c.menLost = static_cast<uint8_t>(c.menLost + c.men);
    c.men = 0;
    c.status = STATUS_DESTROYED;
    c.damage = c.cost;
    gLoc[current].hidden = 0;
    if (gAwardKillExperience) gAwardKillExperience(killer, current);
    DetachUnitFromFormations(current, true);
    // The passenger is read before being cleared, and its carriedBy is reset so the cargo no
    // longer points at the wreck.
    const int16_t next = c.passenger;
    c.passenger = -1;
    // Squads and aircraft keep their map object, while the flag object is removed for every unit.
    if (!c.squadFlag && !c.aircraft) RemoveObject(current);
    RemoveObject(static_cast<int16_t>(LOC_UNIT_FLAGS + current));
    if (IsUnitInPlay(next)) gUnit[next].carriedBy = -1;
    RecordEvent(REC_UNIT, {current});
    RecordEvent(REC_OBJECT, {current});
    if (c.oobEntry == kCrewEntry) {
      FreeUnitSlot(current);
      // The freed crew may have been the last record in use: the loops over
      // units end at the count, so it follows at once.
      RecountUnits(-1);
      RenumberFormations();
    }
    if (!withCargo) break;
    current = next;
  }
}

void AmmoExplosionBlast(int x, int y, int16_t source) {
  if (gShowBlastCircles) ShowBlastCircle(x, y, kExplosionRadius, 11, 1000);
  const int limit = UnitLoopBound();
  for (int j = 0; j < limit; ++j) {
    const UnitRecord& u = gUnit[j];
    // The exploding carrier itself and any unit already abandoned or worse are skipped.
    if (j == source || !u.inUse || u.status >= STATUS_ABANDONED) continue;
    // Units off the map (riding in a carrier) stand at -1,-1, a few hexes
    // from the map's corner: the explosion does not reach them.
    if (gLoc[j].x < 0 || gLoc[j].y < 0) continue;
    int d = HexDistance(gLoc[j].x, gLoc[j].y, static_cast<int16_t>(x), static_cast<int16_t>(y));
    if (d == 0) d = 1;
    if (d > kExplosionRadius) continue;
    // Shock by distance: 4 at one hex (the centre hex counts as one), 1 at two and 0 at three.
    const int s = kExplosionRadius - d + (d == 1 ? 2 : 0);
    const bool ring = !gLoc[j].hidden && gShowBlastCircles == 1;
    // A soft target may be spared by the roll; otherwise it is suppressed. Only a unit at distance
    // one takes casualties, with strength 96 and kill 48.
    if (IsSoftTarget(j)) {
      if (RandomBelow(99) <= 33) continue;
      AddSuppression(static_cast<int16_t>(j), static_cast<int16_t>(s));
      PumpAndPresentPane(5);
      if (d != 1) continue;
      if (ring) ShowBlastCircle(gLoc[j].x, gLoc[j].y, 0, 14, -1);
      InflictCasualties(static_cast<int16_t>(j), static_cast<int16_t>(kExplosionStrength / d),
                        static_cast<int16_t>(kExplosionKill / d), 0, source);
    } else {
      if (RandomBelow(99) <= 66) continue;
      AddSuppression(static_cast<int16_t>(j), static_cast<int16_t>(s / 2));
      if (ring) ShowBlastCircle(gLoc[j].x, gLoc[j].y, 0, 14, -1);
      ExplosionWeaponScope weapon;
      ResolvePenetration(j, kExplosionWeaponSlot, 99, AMMO_HE, source, -1);
    }
  }
  PoolCheck();
}

// Chooses map sprites for foot units, teams and guns. The side's figure set picks one of the five
// sprite rows, falling back to set 0 when it is out of range. Men are counted up to 13, and with
// none left only the turret sprite is cleared.
void SetFootUnitIcon(int16_t unit) {
  if (!IsUnitInPlay(unit)) return;
  const UnitRecord& u = gUnit[unit];
  if (ClassIn(u.unitClass, {49, 187, 188, 172, 179})) return;
  const int category = Category(u);
  if (category < 3 || category > 5) return;
  // Sprites of the five figure sets: infantry base, anti-tank team,
  // machine-gun team, cavalry, gun crew.
  static constexpr int16_t kSets[5][5] = {{1000, 1042, 1060, 1057, 2812},
                                          {1100, 1142, 1160, 1157, 2912},
                                          {1200, 1242, 1260, 1257, 3012},
                                          {1300, 1342, 1360, 1357, 3112},
                                          {5500, 5542, 5560, 5557, 5612}};
  int set = u.side <= 1 ? gFigureSet[u.side] : 0;
  if (set > 4) set = 0;
  const int16_t* s = kSets[set];
  const int m = u.men > 13 ? 13 : u.men;
  MapObject& o = gLoc[unit];
  if (m == 0) {
    o.turretIcon = -1;
    return;
  }
  if (ClassIn(u.unitClass, {2, 29, 142, 146, 165, 206, 207, 208, 209, 212, 213, 244})) {
    o.turretIcon = -1;
    o.icon = s[1];
    o.turretFacing = 0;
  } else if (ClassIn(u.unitClass, {4, 7, 144, 149, 176, 177, 193, 194, 254})) {
    o.turretIcon = -1;
    o.icon = s[2];
    o.turretFacing = 0;
  } else if (u.unitClass == 3 || u.unitClass == 150) {
    // 0 to 3 men use the base sprite, 4 to 7 step back 3 and 8 or more step back 6. For example, 9
    // men give s[3] - 6.
    const int k = m / 4 > 2 ? 2 : m / 4;
    o.turretIcon = -1;
    o.icon = static_cast<int16_t>(s[3] - 3 * k);
    o.turretFacing = 0;
  } else if (category == 3) {
    // Category 3 keeps its icon and changes only the turret sprite, facing with the unit: 5 men
    // give k = 3 and s[4] - 9, and 6 or more men cap k at 4.
    const int k = m / 2 + 1 > 4 ? 4 : m / 2 + 1;
    o.turretIcon = static_cast<int16_t>(s[4] - 3 * k);
    o.turretFacing = o.facing;
  } else {
    o.turretIcon = -1;
    // Sprites step by 3 per man lost: 13 men show s[0], and 1 man shows s[0] + 36.
    o.icon = static_cast<int16_t>(s[0] + 3 * (13 - m));
    o.turretFacing = 0;
  }
}

// Every Ready on-map unit checks every enemy unit. An abandoned vehicle on the same hex is set
// destroyed, revealed and given a burning wreck; the work grows with the square of the unit count.
void CaptureAbandoned() {
  const int limit = UnitLoopBound();
  for (int i = 0; i < limit; ++i) {
    if (!gUnit[i].inUse || gUnit[i].status != STATUS_READY) continue;
    for (int j = 0; j < limit; ++j) {
      UnitRecord& v = gUnit[j];
      if (!v.inUse || v.side == gUnit[i].side || v.status != STATUS_ABANDONED) continue;
      if (IsOffMap(gLoc[i].x, gLoc[i].y) || gLoc[j].x != gLoc[i].x || gLoc[j].y != gLoc[i].y)
        continue;
      v.status = STATUS_DESTROYED;
      gLoc[j].hidden = 0;
      PlaceWreck(j, kBurningWreckSprite, 3);
    }
  }
}

// A destroyed fortification (class 0) gets one of two rubble sprites. A fortification or gun still
// at routed or better loses any wreck marker. An abandoned non-gun or a destroyed gun gets the
// knocked-out marker, and a destroyed unit of any other kind is left unchanged here.
void RefreshWreckMarkers() {
  const int limit = UnitLoopBound();
  for (int n = 0; n < limit; ++n) {
    const UnitRecord& u = gUnit[n];
    if (!u.inUse) continue;
    const int16_t unit = static_cast<int16_t>(n);
    const bool gun = Category(u) == 3;
    const bool fort = u.unitClass == 0;
    if (u.status >= STATUS_DESTROYED && fort) {
      SetMarker(unit, static_cast<int16_t>(kRubbleSprite + RandomBelow(2)), kKnockedOutSprite);
    } else if ((fort || gun) && u.status <= STATUS_ROUTED) {
      RemoveObject(static_cast<int16_t>(LOC_WRECKS + n));
    } else if ((u.status == STATUS_ABANDONED && !gun) || (u.status >= STATUS_DESTROYED && gun)) {
      SetMarker(unit, kKnockedOutSprite, kKnockedOutSprite);
    }
  }
}
