/*
 * Works out what an exploding round does to the units and the ground around its hex. SetUpBlast
 * turns the weapon slot, the ammunition kind, the firer's order and the cluster and direct-attack
 * flags into a kill value, a warhead, a suppression and a radius. BlastRadius then walks the
 * units, suppresses those on the hex and hands each unit it catches to the soft or hard rules.
 * Those rules roll whether the unit is really hurt and pass it on to casualties or penetration.
 * DamageHex and ApplyHitToTerrain change the ground: bridges fall with whatever stands on them,
 * craters take map-object records, and buildings burn or collapse onto the men inside.
 */
#include "battle/blast.h"

#include <cstring>

#include "battle/bombardment.h"
#include "battle/casualties.h"
#include "world/class_tables.h"
#include "battle/destruction.h"
#include "battle/hit_chance.h"
#include "battle/penetration.h"
#include "battle/smoke.h"
#include "battle/suppression.h"
#include "world/unit_refs.h"
#include "ui/line_pieces.h"
#include "world/hexgeom.h"
#include "ui/map_draw.h"
#include "world/map_objects.h"
#include "ui/map_view.h"
#include "runtime/memory_pool.h"
#include "ui/panes.h"
#include "world/random.h"
#include "runtime/resources.h"
#include "world/scenario.h"
#include "runtime/settings.h"
#include "ui/shot_animation.h"
#include "ui/text.h"
#include "battle/transport.h"
#include "world/units.h"
#include "world/map_data.h"

namespace {

// An HE round outside a cluster volley loses 2 from its kill value on any of these grounds.
constexpr uint32_t kSoftGround = HEX_MUD | HEX_SWAMP | HEX_WATER | HEX_SNOWDRIFTS | HEX_STREAM |
                                 HEX_SOFT_SAND | HEX_VOLCANIC_SAND;
// Cover cuts the suppression and losses of a unit that was hit and gives it one more chance to
// escape. A crater's hole counts as light cover.
constexpr uint32_t kHeavyCover = HEX_ROUGH | HEX_STONE_BUILDING | HEX_WATER | HEX_IMPASSABLE;
constexpr uint32_t kLightCover = HEX_TREES | HEX_WOODEN_BUILDING | HEX_HOLE | HEX_HEDGEROW;
constexpr int16_t kFireTile = 32 * 250 + 20;
constexpr int kWaterTerrain = 40, kThickIce = 431;
constexpr int16_t kImpactEffect = 1500;

// Sprites of the crater and damage types 0..5 by stage 0..5.
constexpr int16_t kCraterSprite[6][6] = {
    {1408, 1409, 1410, 1411, 1412, 1413}, {1400, 1401, 1419, 1402, 1403, 1420},
    {1414, 1415, 1416, 1414, 1415, 1416}, {1404, 1405, 1417, 1406, 1407, 1418},
    {1448, 1449, 1451, 1448, 1450, 1452}, {1456, 1457, 1459, 1456, 1458, 1460}};

int AtLeast(int v, int floor) { return v < floor ? floor : v; }

void ImpactAt(int x, int y) {
  const int16_t hx = static_cast<int16_t>(x), hy = static_cast<int16_t>(y);
  MoveCursorToHex(x, y);
  gImpactSound = 47;
  AnimateShot(hx, hy, hx, hy, 1, kImpactEffect, -1);
}

// Smoke level 101 is set first, then the hex's smoke entry is overwritten with a fire tile, picked
// at random below spread from kFireTile.
void SetBurning(int x, int y, int spread) {
  SetHexSmoke(x, y, 101);
  gSmoke[x][y] = static_cast<int16_t>(kFireTile + RandomBelow(static_cast<int16_t>(spread)));
  gSmokeDisplay = 1;
}

// The circle is drawn only for a unit whose map record is not hidden, and only when the setting is
// exactly 1.
void Ring(int unit) {
  if (!gLoc[unit].hidden && gShowBlastCircles == 1)
    ShowBlastCircle(gLoc[unit].x, gLoc[unit].y, 0, 14, -1);
}

bool FirerIsAir(int firer) { return IsUnitRef(firer) && gUnit[firer].aircraft; }

bool RidersOnTop(const UnitRecord& u) { return !u.insideCarrier && u.passenger >= 0; }

// What a blast works with, set up once per round.
struct Blast {
  int x, y, target, firer, firerOrder, weapon, kind;
  // W is the warhead, K the kill value after the ground and direct-attack cuts, s0 the suppression
  // on the blast hex, and R the radius in hexes.
  int weaponClass, W, K, s0, R;
  bool direct, cluster;
};

// Rules for soft targets: D is the hex distance, f the suppression, g the kill passed to
// casualties, h the warhead, and e whether the unit is hurt. Example with K 9 and W 6 on a dug-in
// unit in heavy cover that stays hit: f goes 2, 1, 0 and g goes 9, 2, 1; the floors then raise f
// to 4 and keep g at 1.
void SoftRules(const Blast& b, int i, int D) {
  UnitRecord& u = gUnit[i];
  const int16_t unit = static_cast<int16_t>(i);
  int f = AtLeast(b.K / 4, 1), g = b.K, h = b.W;
  SuppressIfReady(unit, b.direct ? 2 : 5);
  if (b.weaponClass == 18) SuppressIfReady(unit, 10);
  if (gClusterVolley) SuppressIfReady(unit, 25);

  bool e = false;
  // A roll of RandomBelow(99) must beat 50, 66 or 75 at distance 0, 1 or 2. Any unit not yet hurt
  // gets a second try above 80.
  if (D == 0)
    e = RandomBelow(99) > 50;
  else if (D == 1)
    e = RandomBelow(99) > 66;
  else if (D == 2)
    e = RandomBelow(99) > 75;
  if (!e) e = RandomBelow(99) > 80;
  if (b.weaponClass == 1 && b.K < 4 && RandomBelow(99) > 30) e = false;
  const int category = gClassCategory[u.unitClass];
  const bool foot = category == 4 || category == 5;
  // A foot unit that moved more than 2 hexes is easier to hit: after 6 hexes moved, the roll need
  // only beat 60.
  if (foot && u.hexesMoved > 2 && !e) e = RandomBelow(99) > 66 - u.hexesMoved;
  if (gClusterVolley && D == 1 && !e && FirerIsAir(b.firer))
    e = RandomBelow(99) > 50 || RandomBelow(99) > 80;
  if (u.motorised && D < 2 && !u.dugIn && !e) e = RandomBelow(99) > 70;
  if (e && b.direct && RandomBelow(99) > 40) e = false;
  if (u.specialMode == 1) e = false;

  if (e) {
    const uint32_t flags = gBlock[gLoc[i].x][gLoc[i].y].flags;
    if (foot && u.hexesMoved == 0) {
      g = g * 66 / 100;
      if (RandomBelow(99) > 50) e = false;
      if (D > 1 && !gClusterVolley && RandomBelow(99) > 33) e = false;
    }
    if (u.dugIn) {
      g = g * 33 / 100;
      f /= 2;
      if (RandomBelow(99) > 33) e = false;
      if (D > 1 && !gClusterVolley && RandomBelow(99) > 33) e = false;
    }
    if (flags & kHeavyCover) {
      f = f * 75 / 100;
      g = g * 66 / 100;
      if (RandomBelow(99) > 66) e = false;
    } else if (flags & kLightCover) {
      f = f * 85 / 100;
      g = g * 85 / 100;
      if (RandomBelow(99) > 75) e = false;
    }
    if (D > 1 && RandomBelow(99) > 50) {
      f = f * 33 / 100;
      g = g * 33 / 100;
    }
  }
  // HEAT never hurts a soft target; such a unit only takes the miss branch's suppression.
  if (b.kind == AMMO_HEAT) e = false;
  if (e) {
    f = AtLeast(f, 4);
    g = AtLeast(g, 1);
    // Beyond 2 hexes the warhead is halved. A morale roll of RandomBelow(125) above the unit's
    // morale adds 2 more suppression.
    if (D > 2) h /= 2;
    h = AtLeast(h, 1);
    SuppressIfReady(unit, static_cast<int16_t>(f));
    if (RandomBelow(125) > u.morale) AddSuppression(unit, 2);
    Ring(i);
    InflictCasualties(unit, static_cast<int16_t>(g), static_cast<int16_t>(h), 0,
                      static_cast<int16_t>(b.firer));
  } else {
    // An unhurt unit takes half of f, or 1 when f is 1 or less.
    SuppressIfReady(unit, static_cast<int16_t>(f > 1 ? f / 2 : 1));
  }
}

void HardRules(const Blast& b, int i, int D) {
  // Hard targets more than 2 hexes off are passed over unless the fire is a cluster volley or a
  // cluster mission.
  if (!(D <= 2 || gClusterVolley || b.cluster)) return;
  UnitRecord& u = gUnit[i];
  const int16_t unit = static_cast<int16_t>(i);
  int f = AtLeast(b.K / 4, 1);
  SuppressIfReady(unit, 2);
  if (b.weaponClass == 18) SuppressIfReady(unit, 25);
  if (gClusterVolley || b.cluster) SuppressIfReady(unit, 15);

  // Size lowers every threshold. For example, a size 10 unit on the blast hex is hit on a roll
  // above 20.
  const int z = u.size;
  bool e = false;
  if (D == 0)
    e = RandomBelow(99) > 30 - z;
  else if (D == 1)
    e = RandomBelow(99) > 50 - z;
  else if (D == 2)
    e = RandomBelow(99) > 66 - z;
  if (!e) e = RandomBelow(99) > 75 - z;
  if (gClusterVolley && b.R == 1 && !e && FirerIsAir(b.firer))
    e = RandomBelow(99) > 40 || RandomBelow(99) > 70;
  if (e && b.direct && RandomBelow(99) > 40) e = false;

  if (e) {
    const uint32_t flags = gBlock[gLoc[i].x][gLoc[i].y].flags;
    if (u.dugIn) {
      f /= 2;
      if (RandomBelow(99) > 33) e = false;
      if (D > 1 && !gClusterVolley && RandomBelow(99) > 33) e = false;
    }
    if (flags & kHeavyCover) {
      f /= 2;
      if (RandomBelow(99) > 66) e = false;
    } else if (flags & kLightCover) {
      f = f * 85 / 100;
      if (RandomBelow(99) > 80) e = false;
    }
    // Outside volleys, an HE round that lands off the hex misses a hard target when a roll falls
    // below 25 at one hex, or below 50 farther away.
    if (b.kind == AMMO_HE && !gClusterVolley && D > 0) {
      if (RandomBelow(99) < (D == 1 ? 25 : 50)) e = false;
    }
    if (b.weaponClass == 18 && D > 1 && RandomBelow(99) > b.W + z) e = false;
    const int altitude = gLoc[i].altitude;
    // An aircraft above altitude 1 always escapes. At altitude 1 it is hit only when a roll, whose
    // range widens by 5 for each hex moved, plus 5 times its HE armour stays at or below 10.
    if (u.aircraft && altitude >= 1) {
      const int roll = RandomBelow(static_cast<int16_t>(5 * u.hexesMoved + 30));
      if (roll + 5 * u.armour[1][AMMO_HE] > 10 || altitude > 1) e = false;
    }
  }
  if (u.specialMode == 1) e = false;
  if (e) {
    f = AtLeast(f, 2);
    // BlastRadius leaves gBlastNearMiss at 0 only for a unit hit on the blast hex. Every other
    // hard target that is hit takes suppression 1 here instead of f.
    SuppressIfReady(unit, static_cast<int16_t>(gBlastNearMiss ? 1 : f));
    if (RandomBelow(100) > u.morale) AddSuppression(unit, 2);
    Ring(i);
    if (b.kind != AMMO_HEAT) ResolvePenetration(i, b.weapon, 99, b.kind, b.firer, -1);
    // Riders carried on top are unloaded using the blast's kill and warhead.
    if (RidersOnTop(u))
      UnloadCarrier(unit, 0, static_cast<int16_t>(b.K), static_cast<int16_t>(b.W),
                    static_cast<int16_t>(b.firer));
  } else {
    SuppressIfReady(unit, 1);
    // A miss still unloads riders on top when a roll beats 70.
    if (RandomBelow(99) > 70 && RidersOnTop(u)) UnloadCarrier(unit, 0, 4, 2, -1);
  }
}

// Shifts a bridge's road tile lying strictly between two route pieces.
void ShiftTile(int16_t& tile, int low, int high, int offset, int by) {
  // The bounds are the route piece tiles plus the rail offset. Both ends are left unchanged, and
  // -1 marks a layer with no tile.
  const int lo = RoutePieceTile(low) + offset, hi = RoutePieceTile(high) + offset;
  if (tile != -1 && tile > lo && tile < hi) tile = static_cast<int16_t>(tile + by);
}

void BridgeFalls(int x, int y, bool wooden, bool shown) {
  HexRecord& hex = gBlock[x][y];
  // Railway and tramline go down with the bridge, and their tiles sit at an offset from the road
  // tiles.
  uint32_t flags = hex.flags & ~(wooden ? HEX_WOOD_BRIDGE : HEX_STONE_BRIDGE);
  int offset = 0;
  if (flags & HEX_RAILWAY) {
    offset = 8250;
    flags &= ~HEX_RAILWAY;
  } else if (flags & HEX_TRAMLINE) {
    offset = 8250;
    flags &= ~HEX_TRAMLINE;
  }
  for (int16_t* layer : {&gRoad[x][y], &gPaved[x][y]}) {
    int16_t tile = *layer;
    if (wooden) {
      ShiftTile(tile, 973, 977, offset, 6);
    } else {
      ShiftTile(tile, 1025, 1029, offset, 6);
      ShiftTile(tile, 1029, 1032, offset, 8);
    }
    *layer = tile;
  }
  // What lay under the bridge.
  if (gTerId[x][y] == kWaterTerrain)
    flags = HEX_WATER;
  else if (flags & HEX_STREAM)
    flags = HEX_STREAM;
  else if (flags & HEX_SWAMP)
    flags = HEX_SWAMP;
  else if (flags & HEX_WATER)
    flags = HEX_WATER;
  else if (gTerId[x][y] == kThickIce)
    flags = 0;
  hex.flags = flags;
  NoteHexLayerChange(x, y);

  if (shown) ImpactAt(x, y);
  // The scan restarts after each loss and ends only when no in-use unit is left on the hex.
  for (;;) {
    int unit = -1;
    for (int i = 0; i < UnitLoopBound(); ++i)
      if (gLoc[i].x == x && gLoc[i].y == y && gUnit[i].inUse) {
        unit = i;
        break;
      }
    if (unit < 0) break;
    if (shown) {
      ClearMessagePane();
      gTextBackground = -1;
      SetMessageInk(14);
    }
    RemoveObject(static_cast<int16_t>(unit));
    DestroyUnit(static_cast<int16_t>(unit), 1, -1);
    if (shown) {
      gCurrentPane = 3;
      PrintAt(14, 4, "%.15s Destroyed ****", gUnit[unit].name);
      PumpAndPresent();
      MessagePause();
    }
  }
  if (shown) {
    MessagePause();
    SetMessageInk(10);
  }
}

// A crater record keeps its type in turretFacing and its stage in side. A record just moved onto
// the hex has -1 in both.
void PlaceCrater(int x, int y, int blast) {
  const uint32_t flags = gBlock[x][y].flags;
  const int n = FindCraterObject(x, y);
  if (n < 0) return;
  MapObject& m = gLoc[n];
  if (m.x != x || m.y != y) {
    PlaceObject(static_cast<int16_t>(n), static_cast<int16_t>(x), static_cast<int16_t>(y));
    gLoc[n].turretFacing = -1;
    gLoc[n].side = -1;
  }
  // A blast below 9, or a hex with trees or buildings, gives type 0 or 2, which becomes 5 for a
  // stone building and 4 for a wooden one. A larger blast in the open gives type 1 or 3.
  int type = m.turretFacing;
  if (type < 0 || type > 5) {
    if (blast < 9 || (flags & (HEX_TREES | HEX_STONE_BUILDING | HEX_WOODEN_BUILDING))) {
      type = RandomBelow(2) == 0 ? 2 : 0;
      if (flags & HEX_STONE_BUILDING)
        type = 5;
      else if (flags & HEX_WOODEN_BUILDING)
        type = 4;
    } else {
      type = RandomBelow(2) == 0 ? 3 : 1;
    }
  }
  // The stage is clamped to 0..5, and a collapse (blast 99) goes straight to 5. A fresh crater is
  // drawn at stage 0, or at 3 half the time. The stored stage moves on by one, but 2 and 5 hold: a
  // crater drawn at 0 is stored as 1, then drawn at 1 and held at 2.
  int s = m.side;
  if (s > 5 || blast == 99) s = 5;
  if (s < 0) s = 0;
  if (s == 0 && RandomBelow(2) == 0) s = 3;
  m.icon = kCraterSprite[type][s];
  m.facing = 5;
  m.turretIcon = -1;
  m.turretFacing = static_cast<int16_t>(type);
  m.hidden = 0;
  gBlock[x][y].flags |= HEX_HOLE;
  NoteHexLayerChange(x, y);
  m.side = static_cast<int16_t>(s == 2 || s == 5 ? s : s + 1);
  if ((s == 2 || s == 5) && (type == 4 || type == 5) && RandomBelow(99) > 25)
    m.icon = static_cast<int16_t>((type == 5 ? 1460 : 1452) + RandomBelow(4));
}

}  // namespace

int FindCraterObject(int x, int y) {
  // One pass over the positions only, stopping at the first fit: the hex
  // and a free record are both told from the 4 bytes of the position.
  const auto* base = reinterpret_cast<const unsigned char*>(gLoc);
  // Records are searched only from LOC_MAP_OBJECTS on. A record with a negative coordinate is free
  // and is taken at once.
  for (int n = LOC_MAP_OBJECTS; n < kMapObjectCount; ++n) {
    int16_t pos[2];
    std::memcpy(pos, base + static_cast<size_t>(n) * sizeof(MapObject), sizeof pos);
    if (pos[0] < 0 || pos[1] < 0 || (pos[0] == x && pos[1] == y)) return n;
  }
  return -1;
}

namespace {

// The set-up of a blast: false when the round has none (sabot, AP outside
// cluster fire, minelets, a bad weapon or kind).
bool SetUpBlast(int x, int y, int target, int firer, int weapon, int kind, Blast* out) {
  // No blast comes from a weapon outside the slots, a kind outside HE..HEAT, or a hex outside map
  // storage.
  if (weapon < 0 || weapon >= kWeaponSlotCount || kind < AMMO_HE || kind > AMMO_HEAT) return false;
  if (!InMapStorage(x, y)) return false;
  const WeaponSlot& w = gWeaponSlots[weapon];
  const int firerOrder =
      IsUnitRef(firer) ? static_cast<int>(gUnit[firer].order) : static_cast<int>(ORDER_NONE);
  Blast b{};
  b.x = x;
  b.y = y;
  b.firer = firer;
  b.firerOrder = firerOrder;
  b.weapon = weapon;
  b.kind = kind;
  b.direct = gDirectHexAttack || firerOrder == ORDER_ATTACK_HEX;
  b.cluster = gClusterVolley || firerOrder == ORDER_CLUSTER_MISSION;
  b.target = target < 0 ? ORDER_BOMBARD : target;
  b.weaponClass = w.weaponClass;
  if (kind == AMMO_SABOT || (kind == AMMO_AP && !b.cluster) || b.weaponClass == 15) return false;
  b.W = w.warhead;
  b.K = kind == AMMO_HEAT ? w.warhead : w.kill[kind];
  // Example: HE kill 5 on mud with a direct attack gives 5 - 2 - 1 = 2. The floor keeps K at 1 or
  // more.
  if (kind == AMMO_HE && !gClusterVolley && (gBlock[x][y].flags & kSoftGround)) b.K -= 2;
  if (b.direct) b.K -= 1;
  b.K = AtLeast(b.K, 1);
  b.s0 = b.direct ? 1 : AtLeast(b.K / 2, 1);

  const bool firerAir = FirerIsAir(firer);
  // With a roll of RandomBelow(5) added, warhead 6 gives 0, raised to 1. Warhead 30 gives 1,
  // raised to 2 on the next line. Warhead 70 gives 2 or 3.
  int R = AtLeast((RandomBelow(5) + b.W) / 24, 1);
  if (b.W >= 8) R = AtLeast(R, 2);
  if (b.W < 4 && !gClusterVolley) R = 0;
  if (gClusterVolley) R = AtLeast(R, firerAir ? 2 : 1);
  if (firerOrder == ORDER_CLUSTER_MISSION && R > 2) R = 2;
  if (b.weaponClass == 12 || b.weaponClass == 13 || b.weaponClass == 20 || b.weaponClass == 21 ||
      kind == AMMO_HEAT)
    R = 0;
  const int firerDistance = IsUnitRef(firer)
                                ? HexDistance(gLoc[firer].x, gLoc[firer].y, static_cast<int16_t>(x),
                                              static_cast<int16_t>(y))
                                : 9999;
  // A round with no radius that is fired from beyond one hex can still reach one hex. This holds
  // for the listed machine-gun classes firing class 3 with warhead 1, and for a kill above 7 with
  // the listed weapon classes.
  if (R == 0 && firerDistance > 1) {
    const bool machineGun =
        IsUnitRef(firer) && ClassIn(gUnit[firer].unitClass, {4, 144, 193, 194, 254});
    if (machineGun && b.weaponClass == 3 && b.W == 1) R = 1;
    if (b.K > 7 &&
        (((b.weaponClass == 4 || b.weaponClass == 19) && b.W > 1) || b.weaponClass == 11))
      R = 1;
  }
  // With radius 2 and the firer 2 hexes off, the radius becomes 1. Every negative target reaches
  // this test as ORDER_BOMBARD.
  if (b.target <= ORDER_BOMBARD && !gClusterVolley && !firerAir && R > 0 && firerDistance <= R) --R;
  b.R = R;
  *out = b;
  return true;
}

}  // namespace

// Gives -1 when the round makes no blast. The radius draws a random number, so two calls can
// return different reaches, and neither needs to match a later BlastRadius.
int BlastReach(int x, int y, int target, int firer, int weapon, int kind) {
  Blast b{};
  return SetUpBlast(x, y, target, firer, weapon, kind, &b) ? b.R : -1;
}

void BlastRadius(int x, int y, int target, int firer, int weapon, int kind) {
  Blast b{};
  if (!SetUpBlast(x, y, target, firer, weapon, kind, &b)) return;
  const int R = b.R, firerOrder = b.firerOrder;
  if (gShowBlastCircles && R > 0) ShowBlastCircle(x, y, R, 11, 1000);

  // A unit more rows off than the radius (and off the blast's hex) stands
  // farther off in hexes wherever the distance does not wrap: it is passed
  // over before its record is read, as the radius would pass it over.
  const int reach = R > 0 ? R : 0;
  const bool rowsBound = InDistanceWindow(x, y);
  for (int i = 0; i < UnitLoopBound(); ++i) {
    gBlastNearMiss = 1;
    const MapObject& at = gLoc[i];
    // Both coordinates must be non-negative and below 8192. With reach 2 and the blast on row 10,
    // rows 8 to 12 pass. Row 13 gives 5, and row 7 wraps to a huge unsigned value, so both exceed
    // 4 and are skipped.
    if (rowsBound && (static_cast<unsigned>(at.x) | static_cast<unsigned>(at.y)) < 8192u &&
        static_cast<unsigned>(at.y - y + reach) > static_cast<unsigned>(2 * reach))
      continue;
    if (i == firer || i == b.target || i == firerOrder) continue;
    const UnitRecord& u = gUnit[i];
    // Units off the map (riding in a carrier, off-map guns) stand at -1,-1,
    // a few hexes from the map's corner: no blast reaches them.
    if (!u.inUse || gLoc[i].x < 0 || gLoc[i].y < 0) continue;
    bool caught = false;
    int D = 0;
    // Outside volleys, a unit on the blast hex takes s0 suppression before any roll, even when a
    // direct attack then misses it. In a volley it goes through the distance path with D 0.
    if (gLoc[i].x == x && gLoc[i].y == y && !gClusterVolley) {
      SuppressIfReady(static_cast<int16_t>(i), static_cast<int16_t>(b.s0));
      gBlastNearMiss = 0;
      caught = true;
      if (b.direct && RandomBelow(99) > 50) {
        caught = false;
        gBlastNearMiss = 1;
      }
    } else {
      D = HexDistance(gLoc[i].x, gLoc[i].y, static_cast<int16_t>(x), static_cast<int16_t>(y));
      caught = D <= R && !(b.direct && RandomBelow(99) > 50);
    }
    // Units at Abandoned or worse take nothing more, and aircraft always get the hard rules.
    if (!caught || u.status >= STATUS_ABANDONED) continue;
    if (IsSoftTarget(i) && !u.aircraft)
      SoftRules(b, i, D);
    else
      HardRules(b, i, D);
  }
  gBlastNearMiss = 0;
  PoolCheck();
}

void DamageHex(int x, int y, int blast) {
  // Blasts below 6 leave the ground alone. Messages show only outside the editor, once the first
  // turn has begun.
  if (blast < 6 || IsOffMap(x, y) || !InMapStorage(x, y)) return;
  const bool shown = !gEditorMode && gScenario.turn > 0;
  const uint32_t flags = gBlock[x][y].flags;
  // A wooden bridge falls on a roll below 4 of RandomBelow(10). A stone bridge needs a blast above
  // 7 and a roll below 2, and only when the wooden roll did not apply.
  const bool wooden = (flags & HEX_WOOD_BRIDGE) && RandomBelow(10) < 4;
  const bool stone = !wooden && blast > 7 && (flags & HEX_STONE_BRIDGE) && RandomBelow(10) < 2;
  if (wooden || stone) {
    BridgeFalls(x, y, wooden, shown);
    return;
  }
  if (flags & (HEX_WATER | HEX_STREAM)) return;
  PlaceCrater(x, y, blast);
}

void BringDownBuilding(int x, int y, uint32_t building) {
  // Blast 99 puts the crater at its last stage. The road layer then takes the paved tile, and the
  // building turns to rough ground, which is heavy cover.
  DamageHex(x, y, 99);
  gRoad[x][y] = gPaved[x][y];
  gBlock[x][y].flags = (gBlock[x][y].flags & ~building) | HEX_ROUGH;
  // Noted here as well: the blast notes the hex only where it left a
  // crater, and a building on a stream or with every map record taken
  // leaves none.
  NoteHexLayerChange(x, y);
}

void ApplyHitToTerrain(int x, int y, int weapon, int area) {
  // c is the fire threshold: 150, or 250 in season 2, plus 30 on ground type 3. The larger c is,
  // the less often things burn.
  int c = gScenario.season == 2 ? 250 : 150;
  if (gScenario.groundType == 3) c += 30;
  if (IsOffMap(x, y) || !InMapStorage(x, y) || gClusterVolley == 1) return;
  int W = 0;
  if (weapon == kNoWeaponExplosion) {
    DamageHex(x, y, 50);
    SetBurning(x, y, 10);
    return;
  }
  if (weapon == kHeavyDamageBrush) {
    // The editor's brush: a heavy pounding, then the fire and collapse
    // chances of a large shell.
    DamageHex(x, y, 30);
    // Two craters of 30 move the crater on by two stages.
    DamageHex(x, y, 30);
    W = 30;
  } else {
    if (weapon < 0 || weapon >= kWeaponSlotCount) return;
    const WeaponSlot& w = gWeaponSlots[weapon];
    const int cls = w.weaponClass;
    if (cls == 12) return;
    W = w.warhead;
    // A short-range class 11 charge with a warhead above 5 and an HE kill above 9 craters the hex
    // even without area fire.
    const bool demolition = cls == 11 && W > 5 && w.range < 2 && w.kill[AMMO_HE] > 9;
    if (cls == 8 || cls == 9 || cls == 18) {
      SetBurning(x, y, 10);
      return;
    }
    if (area || demolition) DamageHex(x, y, W);
  }
  const uint32_t flags = gBlock[x][y].flags;
  // A road stops the fire and collapse rolls for any weapon slot above 0, and so does a warhead
  // below 2.
  if (weapon > 0 && (flags & (HEX_ROAD | HEX_PAVED_ROAD))) return;
  if (W < 2) return;
  const bool stone = flags & HEX_STONE_BUILDING, wood = flags & HEX_WOODEN_BUILDING;
  // Fire comes first and ends the hit. With warhead 10 and c 150, trees or a wooden building burn
  // on a roll below 10 of 150, and stone on a roll below 10 of 190.
  if ((stone && RandomBelow(static_cast<int16_t>(c + 40)) < W) ||
      ((flags & HEX_TREES) && RandomBelow(static_cast<int16_t>(c)) < W) ||
      (wood && RandomBelow(static_cast<int16_t>(c)) < W)) {
    SetBurning(x, y, 36);
    return;
  }
  if (W < 5) return;
  // A collapse needs warhead 5 or more and a roll below it, out of 150 for stone or 90 for wood.
  if (!((stone && RandomBelow(150) < W) || (wood && RandomBelow(90) < W))) return;
  // Only a hex with a paved tile and no road tile can collapse.
  const bool tiles = gPaved[x][y] != -1 && gRoad[x][y] == -1;
  if (!tiles) return;
  AddSmoke(x, y, stone ? 40 : 20);
  BringDownBuilding(x, y, stone ? HEX_STONE_BUILDING : HEX_WOODEN_BUILDING);
  CollapseCasualties(x, y, 3);
  ImpactAt(x, y);
  MessagePause();
}

void CollapseCasualties(int x, int y, int n) {
  if (IsOffMap(x, y)) return;
  for (int i = 0; i < UnitLoopBound(); ++i) {
    UnitRecord& u = gUnit[i];
    if (!u.inUse || gLoc[i].x != x || gLoc[i].y != y) continue;
    // Only units whose class has move kind 0 and that still have men are hurt.
    if (gClassMoveKind[u.unitClass] != 0 || u.men == 0) continue;
    int k = RandomBelow(static_cast<int16_t>(n + 1));
    // The loss is capped at men - 1, so one man always stays. With 2 men and n 3, at most 1 is
    // lost.
    if (k > u.men - 1) k = u.men - 1;
    u.men = static_cast<uint8_t>(u.men - k);
    u.damage = static_cast<uint16_t>(u.damage + k);
    u.menLost = static_cast<uint8_t>(u.menLost + k);
  }
}
