/*
 * Flies glider landings and parachute drops for one side, then lands the parachutists.
 * ResolveLandings picks each unit due to land and hands it to FlyLanding. FlyLanding brings the
 * aircraft in from an entry hex toward its zone, one hex at a time, while its altitude falls and
 * it may be shot down or abort. A glider that reaches its zone lands in GliderLands; a transport
 * drops passengers through TransportOverZone and DropPassenger. Each jumper is given a parachute
 * icon and specialMode 1, with its own icons kept in savedIcon and savedTurretIcon.
 * LandingCasualties, called later for that side, lowers those jumpers and lands each through
 * LandUnit, which restores the icons and rolls the casualties.
 */
#include "battle/landings.h"

#include "battle/air_strikes.h"
#include "battle/bombardment.h"
#include "world/class_tables.h"
#include "battle/destruction.h"
#include "battle/engineers.h"
#include "battle/fire.h"
#include "battle/line_of_sight.h"
#include "battle/move_step.h"
#include "battle/penetration.h"
#include "battle/suppression.h"
#include "world/unit_refs.h"
#include "world/hexgeom.h"
#include "world/map_markers.h"
#include "world/map_objects.h"
#include "ui/map_view.h"
#include "ui/mini_map.h"
#include "battle/move_cost.h"
#include "ui/panes.h"
#include "world/random.h"
#include "ui/waits.h"
#include "save/recorder.h"
#include "runtime/resources.h"
#include "world/scenario.h"
#include "ui/shot_animation.h"
#include "ui/text.h"
#include "battle/transport.h"
#include "world/units.h"
#include "world/map_data.h"

namespace {

constexpr uint8_t kGliderClass = 47;
constexpr uint8_t kAmmoCarrierClass = 56;
constexpr int kGliderSound = 83;
constexpr int16_t kDisabledSprite = 1483;
constexpr int16_t kBurningWreckSprite = 1467;
constexpr int16_t kParachuteSprite = 2129;
constexpr int16_t kCrashLandingEffect = 1500;

// FlyLanding sends an aircraft down once its damage reaches this value, and UseUpGlider sets a
// spent glider's damage to it.
int Durability(const UnitRecord& u) { return u.armour[0][AMMO_HE]; }

// Callers halve this, so the experience roll that cuts a landing difficulty by a quarter compares
// against at most 47.
int CappedExperience(const UnitRecord& u) { return u.experience > 95 ? 95 : u.experience; }

// Hexes outside map storage read as 0, so they count as open ground in every difficulty sum.
uint32_t FlagsAt(int x, int y) { return InMapStorage(x, y) ? gBlock[x][y].flags : 0; }

// The strength word of the first field work standing on the hex: the
// dragon's teeth there.
int FieldWorkStrength(int x, int y) {
  // Only the gLoc entries from LOC_WORKS up to LOC_DUG_IN are searched, and the first one on the
  // hex wins. With none, 0 is returned and dragon's teeth add only their flat 40.
  for (int n = LOC_WORKS; n < LOC_DUG_IN; ++n)
    if (gLoc[n].x == x && gLoc[n].y == y) return gLoc[n].strength;
  return 0;
}

bool Dragons(int x, int y) { return InMapStorage(x, y) && gDragon[x][y]; }
bool Wired(int x, int y) { return InMapStorage(x, y) && gWire[x][y]; }
bool Mined(int x, int y) { return InMapStorage(x, y) && gMine[x][y]; }

void Present() { PumpAndPresent(); }

// Holds the state of one flight. FlyLanding owns it and hands it to GliderLands and
// TransportOverZone. zoneBeyond and a zoneX past the edge keep the zone test from matching again,
// down marks an aircraft going down, and over ends the flight loop.
struct Landing {
  int unit = -1;
  bool glider = false;
  int zoneX = 0, zoneY = 0;
  bool zoneBeyond = false;
  int altitude = 0;
  int heading = 0;
  bool down = false;
  bool aborting = false;
  bool over = false;
};

// Picks the engine sound by speed and size: fast and small, fast and large, or anything slower.
int EngineSound(const UnitRecord& u) {
  if (u.speed > 8 && u.size < 5) return 84;
  if (u.speed > 8 && u.size > 4) return 201;
  return 7;
}

// The landing roll's difficulty from the hex; what both the glider and
// the parachutists meet on the ground.
int GliderDifficulty(const UnitRecord& g, int x, int y, bool down) {
  // Example: visibility 8, a hedgerow on a slope, damage 1, not going down. 5 + 5 + 5 = 15, the
  // hedgerow brings it to 40, the slope to 60, and the damage to 70. Water replaces the sum so far
  // with 95, the slope scales only the terms before it, and going down triples the total.
  const int visibility = gScenario.visibility;
  const uint32_t flags = FlagsAt(x, y);
  int l = 5;
  if (visibility < 6) l += 15;
  if (visibility < 10) l += 5;
  if (visibility < 25) l += 5;
  if (flags & HEX_WATER) l = 95;
  if (flags & HEX_TRENCH) l += 15;
  if (flags & (HEX_ROUGH | HEX_SWAMP)) l += 25;
  if (flags & HEX_HEDGEROW) l += 25;
  if (flags & HEX_STONE_BRIDGE) l += 30;
  if (flags & (HEX_WOOD_BRIDGE | HEX_STREAM)) l += 50;
  if (flags & (HEX_IMPASSABLE | HEX_TREES)) l += 70;
  if (flags & (HEX_STONE_BUILDING | HEX_WOODEN_BUILDING)) l += 70;
  if (flags & HEX_SLOPE) l = l * 3 / 2;
  if (Dragons(x, y)) l += 15 * FieldWorkStrength(x, y) + 40;
  if (Wired(x, y)) l += 60;
  l += 10 * g.damage;
  if (down) l *= 3;
  return l;
}

// Returns early when the status is already destroyed or worse, so the men are moved into menLost
// only once.
void UseUpGlider(int glider) {
  UnitRecord& g = gUnit[glider];
  if (g.status >= STATUS_DESTROYED) return;
  g.status = STATUS_DESTROYED;
  g.menLost = static_cast<uint8_t>(g.menLost + g.men);
  g.men = 0;
  g.damage = static_cast<int16_t>(Durability(g));
  g.aircraft = 0;
  g.speed = 0;
  RecordEvent(REC_UNIT, {glider});
}

void GliderLands(Landing& f) {
  const int glider = f.unit;
  UnitRecord& g = gUnit[glider];
  f.over = true;
  f.altitude = 0;
  const int x = gLoc[glider].x, y = gLoc[glider].y;
  const bool water = FlagsAt(x, y) & HEX_WATER;
  // The glider fails when the roll is below l. A margin under 25 gives a heavy landing and a wider
  // one a crash. Example: l = 70 cut to 52 by the experience roll; r = 40 gives heavy (12), while
  // r = 20 gives crash (32).
  int l = GliderDifficulty(g, x, y, f.down);
  if (RandomBelow(100) < CappedExperience(g) / 2) l = l * 3 / 4;
  const int r = RollDie(100);
  bool heavy = false, crash = false;
  if (r < l) {
    if (l - r < 25)
      heavy = true;
    else
      crash = true;
  }
  // Water or going down always crashes, whatever the roll.
  if (water || f.down) {
    crash = true;
    heavy = false;
  }
  gLoc[glider].altitude = 0;
  FollowAircraft(glider);

  if (crash) {
    AirRunMessage(12, 4, "%.15s crash lands!", g.name);
    gImpactSound = 0;
    Delay(100);
    AnimateShot(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(x),
                static_cast<int16_t>(y), 1, kCrashLandingEffect, -1);
    // The ones who get out are hurt; no unit fired, so no firer is named.
    if (RandomBelow(100) < CappedExperience(g) / 2 && !water)
      UnloadCarrier(static_cast<int16_t>(glider), 1, static_cast<int16_t>(30 + RandomBelow(15)), 10,
                    -1);
    PlaceWreck(glider, kDisabledSprite, 0);
    g.damage = static_cast<int16_t>(g.cost);
    DestroyUnit(static_cast<int16_t>(glider), 1, -1);
    // A glider ditched in water leaves no object on the map.
    if (water)
      RemoveObject(static_cast<int16_t>(glider));
    else
      PlayRecordedSound(4);
    Delay(500);
    MessagePause();
  } else {
    ClearMessagePane();
    gCurrentPane = 3;
    gTextBackground = -1;
    SetMessageInk(14);
    if (Mined(x, y) && RandomBelow(100) > 51) MinefieldEntry(x, y, static_cast<int16_t>(glider));
    if (heavy) {
      PlaceWreck(glider, kDisabledSprite, 0);
      PrintAt(12, 4, "%.15s makes a heavy landing!", g.name);
    } else {
      PrintAt(12, 4, "%.15s lands OK", g.name);
    }
    Present();
    SetMessageInk(10);
    // A minefield hit just before can leave the glider destroyed; only a glider still below that
    // status is made ready to unload.
    if (g.status < STATUS_DESTROYED) g.status = STATUS_READY;
    Delay(240);
    Delay(500);
    if (heavy)
      UnloadCarrier(static_cast<int16_t>(glider), 1, static_cast<int16_t>(15 + RandomBelow(15)), 8,
                    -1);
    else
      UnloadCarrier(static_cast<int16_t>(glider), 1, 0, 2, 0);
    FollowAircraft(glider);
  }
  if (crash) Delay(500);
  // A glider is spent after every outcome, so it never flies again.
  UseUpGlider(glider);
  Delay(500);
}

// Moves the zone along the flight heading, so the next passenger drops further on while the
// aircraft keeps flying.
void MoveZoneOn(Landing& f, int hexes) {
  int16_t nx = 0, ny = 0;
  StepHex(f.heading, hexes, static_cast<int16_t>(f.zoneX), static_cast<int16_t>(f.zoneY), &nx, &ny);
  f.zoneX = nx;
  f.zoneY = ny;
}

// Pushes zoneX past the right edge, so the aircraft can no longer stand on its zone.
void ZoneBeyond(Landing& f) {
  f.zoneBeyond = true;
  f.zoneX = gMaxX + 1;
}

void TransportOverZone(Landing& f) {
  const int a = f.unit;
  UnitRecord& u = gUnit[a];
  // A drop moves the zone on by 2 to 4 hexes when RollDie(3) gives 1, otherwise by 1 or 2. A chain
  // of passengers therefore spreads out along the heading, one jumper per arrival.
  if (DropPassenger(a)) {
    const int hexes = RollDie(3) == 1 ? 2 + RandomBelow(3) : 1 + RandomBelow(2);
    MoveZoneOn(f, hexes);
    return;
  }
  PlayRecordedSound(EngineSound(u));
  // Passengers left on an undamaged aircraft mean the drop ended early. Otherwise the aircraft is
  // given at least 1 damage and heads home.
  if (u.passenger != -1 && u.damage == 0) {
    AirRunMessage(12, 4, "%.15s drop incomplete ", u.name);
    Delay(1000);
  } else {
    if (u.damage == 0) u.damage = 1;
    AirRunMessage(12, 4, "%.15s returns to base ", u.name);
  }
  f.heading = AirExitDirection(a);
  // StepHex takes one of six directions, so an exit direction outside 0..5 falls back to 0.
  if (f.heading < 0 || f.heading > 5) f.heading = 0;
  int16_t nx = 0, ny = 0;
  StepHex(f.heading, 1, gLoc[a].x, gLoc[a].y, &nx, &ny);
  const int16_t bearing = HexBearing(gLoc[a].x, gLoc[a].y, nx, ny);
  u.hullBearing = bearing;
  u.turretBearing = bearing;
  ZoneBeyond(f);
}

void FlyLanding(int unit, bool glider) {
  UnitRecord& u = gUnit[unit];
  AirRunDelay delay(3);
  StartAirRun(unit);
  gViewSide = static_cast<uint8_t>(u.side == gGameMode ? (u.side == 0 ? 1 : 0) : u.side);

  Landing f;
  f.unit = unit;
  f.glider = glider;
  f.zoneX = u.targetX;
  f.zoneY = u.targetY;
  const int visibility = gScenario.visibility;
  if (RollDie(static_cast<int16_t>(2 * visibility + 20)) < CappedExperience(u)) {
    // The scatter is 15 when visibility is under 10, 10 when it is under 20, and 5 otherwise,
    // applied to each coordinate.
    const int k = visibility < 10 ? 15 : visibility < 20 ? 10 : 5;
    f.zoneX += RandomSpread(static_cast<int16_t>(k));
    f.zoneY += RandomSpread(static_cast<int16_t>(k));
  }
  const auto outside = [](int x, int y) {
    return x < 2 || x > gMaxX - 2 || y < 2 || y > gMaxY - 2;
  };
  if (outside(f.zoneX, f.zoneY)) {
    f.zoneX = gMaxX / 2 - RandomSpread(12);
    const int down = RandomBelow(8);
    f.zoneY = gMaxY / 2 + down + RandomBelow(8);
    // On a small map the middle plus that spread can still lie beyond the
    // edge, where no aircraft would ever arrive over it.
    if (f.zoneX < 2) f.zoneX = 2;
    if (f.zoneX > gMaxX - 2) f.zoneX = gMaxX - 2;
    if (f.zoneY < 2) f.zoneY = 2;
    if (f.zoneY > gMaxY - 2) f.zoneY = gMaxY - 2;
  }

  // Altitude is counted in steps: 100 for a glider and 450 for a transport. It falls by one every
  // 8 hexes, and the aircraft's shown altitude is five times that.
  f.altitude = glider ? 100 : 450;
  u.movesUsed = 4;
  u.hexesMoved = 4;
  SetAircraftAltitude(unit, 5 * f.altitude);
  ResetAirZones(unit);
  int16_t ex = 0, ey = 0;
  FindAirEntryHex(f.zoneX, f.zoneY, AirEntryDirection(unit), 60, &ex, &ey);
  // This heading is kept for the whole flight; only TransportOverZone replaces it, with the exit
  // direction.
  f.heading = HexDirection(ex, ey, f.zoneX, f.zoneY);
  gLoc[unit].facing = static_cast<int16_t>(f.heading);
  u.hullBearing = HexBearing(ex, ey, static_cast<int16_t>(f.zoneX), static_cast<int16_t>(f.zoneY));
  gCursorHidden = 1;
  PlaceObject(static_cast<int16_t>(unit), ex, ey);
  gLoc[unit].hidden = 0;
  u.aircraft = 1;
  gCursorX = ex;
  gCursorY = ey;
  if (gPane[5]) VfxWipePane(gPane[5], 0);
  DrawMiniMap(gViewSide, 0);
  CentreViewOn(ex, ey, 0, gViewSide);
  AirRunMessage(18, 4, glider ? "%.15s on finals for LZ %d:%d" : "%.15s on finals for DZ %d:%d",
                u.name, f.zoneX, f.zoneY);
  RecordEvent(REC_UNIT, {unit});
  if (glider) {
    PlayRecordedSound(kGliderSound);
  } else {
    PlayRecordedSound(EngineSound(u));
    // The stand-off flag is raised only around this first spotting pass.
    gStandoffAttack = 1;
    UpdateSpotting(unit, SPOT_MOVED, 0);
    gStandoffAttack = 0;
  }

  // A glider spots after its speed in hexes when that speed is 20 or less, every 2 hexes below 90
  // and every 3 above. A transport spots after its speed in hexes. The per-hex wait is 30 for
  // gliders; for transports it is 60 minus speed, or 15 above 45.
  const int spottingInterval = glider ? (u.speed <= 20 ? u.speed : u.speed < 90 ? 2 : 3) : u.speed;
  const int wait = glider ? 30 : (u.speed > 45 ? 15 : 60 - u.speed);
  int steps = 0, lastSpotting = 0, marks = 0;
  // Caps the loop so that a flight whose zone is never reached still ends.
  const int bound = 4 * (gMaxX + gMaxY) + 100;
  while (InsideAirMap(gLoc[unit].x, gLoc[unit].y) && !f.over && steps < bound) {
    FlyAircraftOneHex(unit, f.heading, f.altitude);
    ++steps;
    if (steps % 8 == 0) {
      ++marks;
      // An aborting transport holds its height, and altitude never falls below 1 here.
      if (!(f.aborting && !glider) && f.altitude > 1) --f.altitude;
      FollowAircraft(unit);
      if (glider) {
        if (marks % 6 == 0) PlayRecordedSound(kGliderSound);
      } else {
        PlayRecordedSound(EngineSound(u));
        if (marks % 2 == 0) SightAlongHeading(unit);
      }
    }
    Delay(static_cast<uint32_t>(wait));
    if (steps - lastSpotting > spottingInterval && u.status < STATUS_DESTROYED &&
        (glider || !f.down)) {
      lastSpotting = steps;
      UpdateSpotting(unit, SPOT_MOVED, 0);
    }
    // A transport that goes down also aborts and loses its zone. A glider keeps its heading, and
    // if it reaches the zone, GliderLands forces a crash.
    if (!f.down && u.damage >= Durability(u)) {
      f.down = true;
      ShowGoingDown(unit, glider ? 0 : 40, true);
      if (!glider) {
        ZoneBeyond(f);
        f.aborting = true;
      }
    }
    // Each hex, a transport with damage compares it against RollDie(2) + 1 to decide whether to
    // abort.
    if (!glider && !f.aborting && u.damage >= RollDie(2) + 1) {
      AirRunMessage(12, 4, "%.15s aborts ", u.name);
      u.targetX = 0;
      u.order = ORDER_NONE;
      ZoneBeyond(f);
      f.aborting = true;
    }
    if (glider) SightAlongHeading(unit);
    // A falling glider loses 8 per hex and a transport 15. A falling or aborting transport may
    // drop passengers at random as it goes.
    if (f.down) {
      if (glider) {
        f.altitude -= 8;
      } else {
        f.altitude -= 15;
        if (f.altitude > 0 && RandomBelow(6) == 1) DropPassenger(unit);
      }
    } else if (f.aborting) {
      if (f.altitude > 3 && RollDie(4) == 1) {
        --f.altitude;
        DropPassenger(unit);
      } else if (RollDie(4) == 1) {
        DropPassenger(unit);
      }
    }
    if (f.altitude < 1 && f.down) {
      CrashAircraft(unit, glider ? 0 : 180, 180);
      f.over = true;
      break;
    }
    // An aborting transport drops nothing at the zone; a glider lands there even when going down.
    if (!f.zoneBeyond && gLoc[unit].x == f.zoneX && gLoc[unit].y == f.zoneY &&
        (glider || !f.aborting)) {
      if (glider)
        GliderLands(f);
      else
        TransportOverZone(f);
    }
  }

  // A glider keeps targetY. A transport leaves the map: it is destroyed if Retreating, and
  // otherwise marked off-map when still below destroyed.
  u.targetX = 0;
  if (!glider) u.targetY = 0;
  u.order = ORDER_NONE;
  delay.Restore();
  gCursorHidden = 0;
  if (!glider) {
    RemoveObject(static_cast<int16_t>(unit));
    if (u.status == STATUS_RETREATING)
      DestroyUnit(static_cast<int16_t>(unit), 1, -1);
    else if (u.status < STATUS_DESTROYED)
      u.offMap = 1;
  }
  RecordEvent(REC_UNIT, {unit});
}

// Class lists of the landing roll.
bool AirborneClass(uint8_t c) {
  return ClassIn(c, {96, 97, 98, 99, 100, 101, 229, 141, 142, 184, 143, 144, 207, 209, 123, 175,
                     124, 173, 149});
}
bool LoneAmmoCarrier(const UnitRecord& u) { return u.unitClass == kAmmoCarrierClass && u.men == 1; }
// For these classes, an experience roll can cut the landing difficulty by a quarter.
bool ExperienceHelps(const UnitRecord& u) {
  return AirborneClass(u.unitClass) || ClassIn(u.unitClass, {244, 45, 235, 242, 249}) ||
         LoneAmmoCarrier(u);
}
// For these classes, a unit wiped out on landing may keep one man on a coin roll.
bool OneManMaySurvive(uint8_t c) {
  return ClassIn(c, {143, 45, 147, 249, 242, 244, 142, 207, 209, 101});
}

void LandUnit(int n) {
  UnitRecord& u = gUnit[n];
  MapObject& o = gLoc[n];
  const int x = o.x, y = o.y;
  // A unit on or next to the map's edge is taken off the map without rolling.
  if (x <= 0 || y <= 0 || x >= gMaxX - 1 || y >= gMaxY - 1) {
    RemoveObject(static_cast<int16_t>(n));
    return;
  }
  // Restores the icons that DropPassenger saved and ends the parachute mode.
  o.icon = u.savedIcon;
  o.turretIcon = u.savedTurretIcon;
  u.savedIcon = 0;
  u.savedTurretIcon = 0;
  u.specialMode = 0;
  u.aircraft = 0;
  o.altitude = 0;
  SetFootUnitIcon(static_cast<int16_t>(n));
  FollowAircraft(n);
  ClearMessagePane();
  gCurrentPane = 3;
  gTextBackground = -1;
  SetMessageInk(14);
  int c = 0;
  const uint32_t flags = FlagsAt(x, y);
  const bool lone = LoneAmmoCarrier(u);
  // Landing in water loses every man.
  if (flags & HEX_WATER) {
    c = u.men;
    u.menLost = static_cast<uint8_t>(u.menLost + u.men);
    u.men = 0;
  } else {
    const int visibility = gScenario.visibility;
    const int category = gClassCategory[u.unitClass];
    // Example: visibility 20, a non-airborne unit of category 3, on a hedgerow: 5 + 15 + 10 + 5 =
    // 35. A roll of 20 is a margin of 15, which is a light loss; a roll of 0 is 35 or more, which
    // is a heavy loss.
    int t = 5;
    if (visibility < 6) t += 15;
    if (visibility < 10) t += 10;
    if (!AirborneClass(u.unitClass)) {
      t += 15;
      if (category == 5) t += 5;
      if (category == 3) t += 10;
      if (category == 1 || category == 2 || category == 6) t += lone ? 1 : 20;
    }
    if (flags & HEX_TRENCH) t += 15;
    if (flags & (HEX_ROUGH | HEX_SWAMP)) t += 25;
    if (flags & HEX_HEDGEROW) t += 5;
    if (flags & HEX_STONE_BRIDGE) t += 20;
    if (flags & (HEX_WOOD_BRIDGE | HEX_STREAM)) t += 50;
    if (flags & (HEX_IMPASSABLE | HEX_TREES)) t += 70;
    if (flags & (HEX_STONE_BUILDING | HEX_WOODEN_BUILDING)) t += 70;
    if (flags & HEX_SLOPE) t += 10;
    if (Dragons(x, y)) t += 15 * FieldWorkStrength(x, y) + 40;
    if (ExperienceHelps(u) && RandomBelow(100) < CappedExperience(u) / 2) t = t * 3 / 4;
    // Category 4 with under 5 men, and class 55, halve the difficulty. t is kept at least 1, and
    // category 4 is capped at 85.
    if ((category == 4 && u.men < 5) || u.unitClass == 55) t /= 2;
    if (t < 1) t = 1;
    if (category == 4 && t > 85) t = 85;
    const int r = RollDie(100);
    // A lone ammo carrier never loses men to this roll.
    if (!lone && r < t) {
      if (t - r < 35) {
        // A unit of fewer than 3 men loses one only when RandomBelow(99) gives 80 or more.
        c = u.men >= 3 ? RollDie(2) : (RandomBelow(99) >= 80 ? 1 : 0);
      } else {
        c = RollDie(2);  // drawn before the share of the men, whatever the compiler
        c += RandomBelow(static_cast<int16_t>(u.men / 3));
      }
      // The loss is capped at the men present, so the 8-bit subtraction cannot wrap.
      if (c > u.men) c = u.men;
      u.men = static_cast<uint8_t>(u.men - c);
      u.menLost = static_cast<uint8_t>(u.menLost + c);
      if (OneManMaySurvive(u.unitClass) && u.men == 0 && RollDie(2) == 1) {
        u.men = 1;
        --c;
        u.menLost = static_cast<uint8_t>(u.menLost - 1);
      }
    }
  }
  if (c == 0) {
    PrintAt(12, 4, "%.15s lands ", u.name);
    Delay(200);
  } else {
    // The unit's damage becomes the casualty count.
    u.damage = static_cast<int16_t>(c);
    PrintAt(12, 4, "%.15s takes %d casualties on landing", u.name, c);
    Delay(250);
  }
  RecordEvent(REC_UNIT, {n});
  if (u.men == 0) {
    DestroyUnit(static_cast<int16_t>(n), 1, -1);
    // A wiped-out motorised unit leaves a burning wreck, except for the ammo carrier class.
    if (u.motorised && u.unitClass != kAmmoCarrierClass) PlaceWreck(n, kBurningWreckSprite, 3);
  } else {
    SetFootUnitIcon(static_cast<int16_t>(n));
    if (Mined(x, y) && RandomBelow(100) > 51) MinefieldEntry(x, y, static_cast<int16_t>(n));
    // Survivors still face the mines and wire on the landing hex, each on its own roll.
    if (Wired(x, y) && RandomBelow(100) > 25) WireCrossingCasualties(80, static_cast<int16_t>(n));
  }
  Present();
  SetMessageInk(10);
  MessagePause();
  UpdateSpotting(n, SPOT_MOVED, 0);
}

}  // namespace

void ResolveLandings(int side) {
  gFiredThisAction = 0;
  LayoutScreenPanes(1);
  WipeScreen(0);
  const int limit = UnitLoopBound();
  for (int n = 0; n < limit; ++n) {
    UnitRecord& u = gUnit[n];
    // A unit takes its turn when its bombard order's missionCountdown is below 6, and the
    // countdown is reset to 0 as it flies.
    if (!u.inUse || u.side != side || !ClassIn(u.unitClass, {47, 60, 61}) ||
        u.order != ORDER_BOMBARD || u.missionCountdown >= 6)
      continue;
    u.missionCountdown = 0;
    if (gScenario.turn == 0) {
      // Nothing lands before the first turn: the mission waits a turn, and
      // so does the rest of the pass.
      u.missionCountdown = 6;
      return;
    }
    // gAirRunActive is set only while each flight runs.
    gAirRunActive = 1;
    if (u.unitClass == kGliderClass)
      AirLanding(n);
    else
      Paradrop(n);
    gAirRunActive = 0;
  }
}

void AirLanding(int glider) {
  if (!IsUnitInPlay(glider)) return;
  FlyLanding(glider, true);
}

void Paradrop(int aircraft) {
  if (!IsUnitInPlay(aircraft)) return;
  FlyLanding(aircraft, false);
}

// Passengers form a chain through the passenger field, and only the head jumps. The next unit
// becomes the aircraft's passenger, with carriedBy pointed back at the aircraft. Returns 1 for a
// jump and 0 when nobody can jump; TransportOverZone uses that to choose between moving on and
// leaving.
uint8_t DropPassenger(int aircraft) {
  if (!IsUnitInPlay(aircraft)) return 0;
  UnitRecord& a = gUnit[aircraft];
  int16_t lx = 0, ly = 0;
  // The jumper is placed on the hex behind the aircraft, opposite its facing.
  StepHex((gLoc[aircraft].facing + 3) % 6, 1, gLoc[aircraft].x, gLoc[aircraft].y, &lx, &ly);
  const int16_t p = a.passenger;
  // Only a live unit of the table jumps; the chain may come from a file.
  if (!IsUnitInPlay(p)) return 0;
  UnitRecord& u = gUnit[p];
  a.passenger = u.passenger;
  if (IsUnitInPlay(a.passenger)) gUnit[a.passenger].carriedBy = static_cast<int16_t>(aircraft);
  u.passenger = -1;
  u.carriedBy = -1;
  // Start altitude 2 matches the two passes of LandingCasualties: 2 * 8 / 10 = 1, then 1 * 8 / 10
  // = 0.
  gLoc[p].altitude = 2;
  SetHelicopterAltitude(p, 0);

  // The moves are the jumper's and the aircraft's summed, capped at the jumper's speed, or 1 for
  // speed 0. Example: 0 + 4 with speed 3 gives 3.
  const int cap = u.speed == 0 ? 1 : u.speed;
  int moves = u.movesUsed + a.movesUsed;
  if (moves > cap) moves = cap;
  u.movesUsed = static_cast<uint8_t>(moves);
  u.hexesMoved = a.hexesMoved;
  u.moveSignature = a.moveSignature;
  u.offMap = 0;
  u.dugIn = 0;
  gLoc[p].hidden = gLoc[aircraft].hidden;
  u.unloadedMark = 1;
  // The jumper takes the aircraft's suppression plus one, capped at 99.
  u.suppression = static_cast<uint8_t>(a.suppression >= 99 ? 99 : a.suppression + 1);
  // The status follows the suppression it jumps with.
  AddSuppression(p, 0);

  PlayRecordedSound(21);
  u.specialMode = 1;
  u.savedIcon = gLoc[p].icon;
  u.savedTurretIcon = gLoc[p].turretIcon;
  gLoc[p].icon = static_cast<int16_t>(kParachuteSprite + RandomBelow(3));
  gLoc[p].turretIcon = -1;
  PlaceObject(p, lx, ly);
  UpdateUnitFlagMarkers();
  // Clears the move undo so the drop cannot be undone.
  gMoveUndo.unit = -1;
  gCursorX = lx;
  gCursorY = ly;
  CentreViewOn(lx, ly, 1, gViewSide);
  DrawMiniMap(gViewSide, 1);
  Delay(250);
  MessagePause();
  RecordEvent(REC_UNIT, {p});
  return 1;
}

// Two descent passes lower each jumper of the side still in parachute mode and update spotting
// after each step. Then every jumper that still has men lands through LandUnit.
void LandingCasualties(int side) {
  const int limit = UnitLoopBound();
  for (int pass = 0; pass < 2; ++pass) {
    for (int n = 0; n < limit; ++n) {
      UnitRecord& u = gUnit[n];
      if (!u.inUse || u.side != side || u.specialMode != 1) continue;
      u.aircraft = 1;
      int altitude = gLoc[n].altitude * 8 / 10;
      if (altitude < 1) altitude = 0;
      gLoc[n].altitude = static_cast<int16_t>(altitude);
      UpdateSpotting(n, SPOT_MOVED, 0);
    }
  }
  for (int n = 0; n < limit; ++n) {
    const UnitRecord& u = gUnit[n];
    if (!u.inUse || u.side != side || u.specialMode != 1 || u.men == 0) continue;
    LandUnit(n);
  }
}
