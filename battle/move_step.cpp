/*
 * Moves a unit by at most one hex towards a destination and resolves everything that step sets
 * off. MoveUnitStep tries the straight direction first and then the neighbouring ones, accepting
 * less and less costly ground as it goes; before that test it may launch a boat, land a boat's
 * passengers, or stop for lack of points. An accepted step can trigger mines, wire, collapsing
 * buildings, flattened wire, bogging, objective capture and dust, each in its own helper. Any
 * helper whose effect cannot be taken back sets gMoveUndo.unit to -1. MoveUnitStepStandsStill
 * repeats MoveUnitStep's early exits without changing anything.
 */
#include "battle/move_step.h"

#include <cstdarg>
#include <cstdio>
#include <initializer_list>

#include "world/hex_occupancy.h"
#include "battle/blast.h"
#include "world/class_tables.h"
#include "battle/destruction.h"
#include "battle/engineers.h"
#include "battle/fire.h"
#include "battle/line_of_sight.h"
#include "battle/smoke.h"
#include "battle/suppression.h"
#include "world/unit_refs.h"
#include "world/hexgeom.h"
#include "ui/map_draw.h"
#include "world/map_objects.h"
#include "ui/map_view.h"
#include "runtime/memory_pool.h"
#include "battle/move_cost.h"
#include "ui/panes.h"
#include "world/preferences.h"
#include "save/recorder.h"
#include "world/random.h"
#include "ui/waits.h"
#include "runtime/resources.h"
#include "world/scenario.h"
#include "ui/shot_animation.h"
#include "ui/text.h"
#include "battle/transport.h"
#include "world/units.h"
#include "world/unit_creation.h"
#include "world/map_data.h"
#include "world/map_state.h"
#include "world/unit_pictures.h"
#include "ui/map_resources.h"

// A unit of -1 means no move is held for taking back; every irreversible event below resets it to
// -1.
MoveUndoRecord gMoveUndo = {-1};
// Divides BogDown's score to give a percentage; zero or less falls back to 60. A score of 1200
// gives 20%.
int16_t gBogDivisor = 60;

namespace {

constexpr int kBargeCarrier = 48;
constexpr int kRiverBoatEntry = 246;
constexpr int kBargeEntry = 247;
constexpr int16_t kDisabledPicture = 1483;
// FlattenWire searches the gLoc records from here to the next constant for the wire mark of a hex.
constexpr int kFirstWireMark = LOC_MINE_MARKS;
constexpr int kLastWireMark = 6220;
constexpr int kRicePaddyFirst = 230, kRicePaddyLast = 245;
constexpr int kThickIce = 431;
constexpr int kWaterTerrain = 40;

// Messages are shown unless the computer plays exactly the side in play.
bool ShowMessages() { return gGameMode != gCurrentSide; }

uint32_t Flags(int x, int y) { return gBlock[x][y].flags; }
bool Has(int x, int y, uint32_t bits) { return (Flags(x, y) & bits) != 0; }
bool HasBridge(int x, int y) { return Has(x, y, HEX_WOOD_BRIDGE | HEX_STONE_BRIDGE); }
// gRoad holds -1 where the hex has no road tile.
bool HasRoadTile(int x, int y) { return gRoad[x][y] != -1; }

// A battle message of one or two lines in the message bar, presented.
void ShowLines(int ink, std::initializer_list<std::pair<std::pair<int, int>, const char*>> lines) {
  // Clearing first keeps an earlier message from showing through the new lines.
  ClearMessagePane();
  SetMessageInk(ink);
  for (const auto& [at, text] : lines) PrintAt(at.first, at.second, "%s", text);
  PresentScreen();
}

void CentreOn(int x, int y) {
  gCursorX = static_cast<int16_t>(x);
  gCursorY = static_cast<int16_t>(y);
  CentreViewOn(x, y, 1, gViewSide);
}

// With speed and swim both 0, Allowance returns 0, so MoveUnitStep and MoveUnitStepStandsStill
// refuse every later step.
void Immobilise(UnitRecord& u) {
  u.speed = 0;
  u.swim = 0;
  u.movesUsed = 0;
}

// The disabled marker (the wreck mark) of a unit, on the hex.
void PlaceDisabledMarker(int unit, int x, int y) {
  // Each unit has its own marker record at LOC_WRECKS plus its unit number, so a second disabling
  // reuses the same record.
  MapObject& m = gLoc[LOC_WRECKS + unit];
  m.icon = kDisabledPicture;
  m.turretIcon = kDisabledPicture;
  m.facing = 5;
  m.turretFacing = 5;
  m.hidden = 0;
  m.side = 2;
  PlaceObject(static_cast<int16_t>(LOC_WRECKS + unit), static_cast<int16_t>(x),
              static_cast<int16_t>(y));
}

// Movement allowance: speed, or the swim speed where the unit stands in
// water; 0 marks a unit stuck there.
int Allowance(const UnitRecord& u, int kind, int x, int y) {
  // Wet means water or swamp ground for a unit that has no land speed.
  const bool wet = Has(x, y, HEX_WATER | HEX_SWAMP) && u.speed == 0;
  // Dry ground that is not water terrain always uses land speed.
  if (!wet && gTerId[x][y] != kWaterTerrain) return u.speed;
  if (kind == 4 || kind == 5) return u.swim;
  // Deep water (height below -1) with no bridge needs swim speed. Elsewhere land speed applies,
  // which is 0 for a unit that is wet, leaving it stuck.
  if (gBlock[x][y].height < -1 && !HasBridge(x, y)) return u.swim;
  return u.speed;
}

// The first live unit standing on the hex, -1 none. The place is asked
// first: the object records lie close together, the unit records far apart.
int FirstUnitOn(int x, int y) {
  // Only records below UnitLoopBound are searched, and the lowest matching index wins.
  const int limit = UnitLoopBound();
  for (int i = 0; i < limit; ++i)
    if (gLoc[i].x == x && gLoc[i].y == y && gUnit[i].inUse) return i;
  return -1;
}

// The same, where the hexes' unit counts were rebuilt since any object last
// moved: every object record in the loop's bound on a playable hex counts
// there, live or not, so a hex counted empty holds none.
int FirstUnitOnCounted(int x, int y) { return gHexUnitCount[x][y] == 0 ? -1 : FirstUnitOn(x, y); }

// A boat made for a crossing takes the carrier's place in its formation and
// faces as it does.
void SetUpBoat(int boat, int from, int x, int y) {
  UnitRecord& b = gUnit[boat];
  const UnitRecord& f = gUnit[from];
  gLoc[boat].side = gLoc[from].side;
  gLoc[boat].facing = gLoc[from].facing;
  gLoc[boat].turretFacing = gLoc[from].facing;
  PlaceObject(static_cast<int16_t>(boat), static_cast<int16_t>(x), static_cast<int16_t>(y));
  // The boat's hull bearing comes from the carrier's facing. AimTurret with the boat as its own
  // reference then points the turret the same way, unless a stabilised target applies.
  b.hullBearing = DirectionBearing(gLoc[from].facing);
  b.turretBearing = b.hullBearing;
  AimTurret(boat, boat);
  b.coreUnit = 0;
  b.side = f.side;
  AssignUnitIcon(b.side, boat);
  SetFootUnitIcon(static_cast<int16_t>(boat));
  b.formation = f.formation;
  // The boat's member number is the carrier's plus 50, within the same formation.
  b.member = static_cast<uint8_t>(f.member + 50);
  b.status = STATUS_READY;
  // The new boat starts with three movement points already spent.
  b.movesUsed = 3;
}

// LaunchBoat results. kNoLaunch lets the step go on as normal. The other two end MoveUnitStep's
// search with result 0; kNoFreeRecord also skips the pool check at the end.
constexpr int kNoLaunch = -1, kLaunched = 0, kNoFreeRecord = -2;

// The barge-carrier launches its barge, or a unit with the river-crossing
// flag takes a boat.
int LaunchBoat(int unit, int nx, int ny) {
  UnitRecord& u = gUnit[unit];
  // Only open water without a bridge can be launched onto, and never by a retreating or worse
  // unit.
  if (!Has(nx, ny, HEX_WATER) || HasBridge(nx, ny) || u.status >= STATUS_RETREATING)
    return kNoLaunch;
  // This branch needs the barge carrier holding its barge and more than two men. Any other boat
  // carrier is handled by the next branch.
  if (u.unitClass == kBargeCarrier && u.boatCarried && u.men > 2) {
    // The record comes first: with the table full the carrier keeps its
    // passengers and its flag.
    const int16_t barge = AllocUnitSlot(u.side);
    if (barge < 0) return kNoFreeRecord;
    // The carrier's passengers are unloaded before the barge exists. The carrier stays on its hex
    // and the barge is placed on the water.
    UnloadCarrier(static_cast<int16_t>(unit), 1, 0, 0, -1);
    u.boatCarried = 0;
    u.passenger = -1;
    CreateUnit(barge, kBargeEntry, u.side, 1);
    SetUpBoat(barge, unit, nx, ny);
    gUnit[barge].passenger = -1;
    gMoveUndo.unit = -1;
    RecordEvent(REC_UNIT, {unit});
    RecordEvent(REC_UNIT, {barge});
    return kLaunched;
  }
  // A carried boat is never launched onto a road or paved-road hex.
  if (u.boatCarried == 1 && !Has(nx, ny, HEX_ROAD | HEX_PAVED_ROAD)) {
    const int16_t boat = AllocUnitSlot(u.side);
    if (boat < 0) return kNoFreeRecord;
    u.boatCarried = 0;
    CreateUnit(boat, kRiverBoatEntry, u.side, 1);
    // The boat is hidden exactly when its carrier is.
    gLoc[boat].hidden = gLoc[unit].hidden;
    SetUpBoat(boat, unit, nx, ny);
    UnitRecord& b = gUnit[boat];
    b.men = 3;
    // The first of the carrier's four weapon slots that is in range and holds a class-1 weapon is
    // mounted on the boat with 40 HE. If none qualifies, the boat is created unarmed.
    for (int w = 0; w < 4; ++w) {
      const int16_t slot = u.weaponSlot[w];
      if (slot >= 0 && slot < kWeaponSlotCount && gWeaponSlots[slot].weaponClass == 1) {
        b.weaponSlot[0] = slot;
        b.ammo[0][AMMO_HE] = 40;
        break;
      }
    }
    // The carrier goes aboard the new boat, which now stands on the water hex.
    LoadPassenger(boat, static_cast<int16_t>(unit));
    gMoveUndo.unit = -1;
    RecordEvent(REC_UNIT, {unit});
    RecordEvent(REC_UNIT, {boat});
    return kLaunched;
  }
  return kNoLaunch;
}

void CollapseStructure(int unit, int nx, int ny, int cost) {
  UnitRecord& u = gUnit[unit];
  // Both kinds of building are brought down, whichever one the hex had.
  BringDownBuilding(nx, ny, HEX_STONE_BUILDING | HEX_WOODEN_BUILDING);
  gMoveUndo.unit = -1;
  // With the break preference on, the chance of being stuck is cost in 20. A cost of 12 gives 60%,
  // and a cost of 20 or more always sticks. The cost arrives already tripled when reversing and
  // raised by one on dragon's teeth.
  const bool stuck = gPref[PREF_BREAK] && RandomBelow(20) < cost;
  if (stuck) {
    Immobilise(u);
    u.damage = static_cast<uint16_t>(u.damage + 1);
    gLoc[unit].hidden = 0;
    PlaceDisabledMarker(unit, nx, ny);
  }
  // A stuck unit is reported only where messages are shown. A collapse that leaves the unit free
  // is always centred, animated and smoked.
  if (stuck && !ShowMessages()) return;
  CentreOn(nx, ny);
  char line[40];
  if (stuck) {
    std::snprintf(line, sizeof line, "%.15s IMMOBILISED ", u.name);
    ShowLines(14, {{{12, 4}, line}, {{12, 14}, ">>>> Structure Collapses <<<<<"}});
  } else {
    ShowLines(10, {{{18, 4}, "**** Structure Collapses ****"}});
  }
  AnimateShot(static_cast<int16_t>(nx), static_cast<int16_t>(ny), static_cast<int16_t>(nx),
              static_cast<int16_t>(ny), 47, 1500, -1);
  AddSmoke(nx, ny, 10);
  MessagePause();
  // Restores the normal message ink after the report.
  SetMessageInk(10);
}

void FlattenWire(int unit, int kind, int nx, int ny) {
  const UnitRecord& u = gUnit[unit];
  gMoveUndo.unit = -1;
  // The chance is load cost × 1.5 divided by 2 for kind 2, by 5 for kind 1 and by 1 otherwise,
  // then held to 10–90. Load cost 40 on kind 3 gives 60; load cost 20 on kind 1 gives 6, raised to
  // 10.
  const int divisor = kind == 2 ? 2 : (kind == 1 ? 5 : 1);
  int chance = static_cast<int>(u.loadCost * 1.5 / divisor);
  if (chance < 10) chance = 10;
  if (chance > 90) chance = 90;
  if (RandomBelow(99) >= chance) return;
  // One to three strands go, each extra one with a chance equal to the load cost in percent.
  int strands = 1;
  if (RandomBelow(99) < u.loadCost) ++strands;
  if (RandomBelow(99) < u.loadCost) ++strands;
  int mark = -1;
  // A wire mark's strength above 1000 counts the strands left. Strength 1002 losing three strands
  // drops to 999, and the wire is gone.
  for (int n = kFirstWireMark; n <= kLastWireMark; ++n) {
    if (gLoc[n].x == nx && gLoc[n].y == ny && gLoc[n].strength > 1000) {
      mark = n;
      break;
    }
  }
  if (mark < 0) return;  // the layer says wire but no mark holds it
  gLoc[mark].strength = static_cast<int16_t>(gLoc[mark].strength - strands);
  // The noise grows with the strands crushed: 9 for one strand, 17 for three.
  AnswerNoise(nx, ny, 4 * strands + 5, u.side);
  const bool gone = gLoc[mark].strength <= 1000;
  if (gone) {
    // The wire layer, the mark and its object are cleared whether or not messages are shown.
    gWire[nx][ny] = 0;
    NoteHexLayerChange(nx, ny);
    gLoc[mark].strength = -1;
    RemoveObject(static_cast<int16_t>(mark));
  }
  if (!ShowMessages()) return;
  CentreOn(nx, ny);
  char line[48];
  if (gone)
    std::snprintf(line, sizeof line, "%.15s FLATTENS THE WIRE", u.name);
  else if (strands == 1)
    std::snprintf(line, sizeof line, "%.15s FLATTENS 1 STRAND OF WIRE", u.name);
  else
    std::snprintf(line, sizeof line, "%.15s FLATTENS %d STRAND OF WIRE", u.name, strands);
  ShowLines(11, {{{12, 4}, line}});
  SetMessageInk(10);
  Delay(2000);
  MessagePause();
}

bool RicePaddy(int x, int y) { return gTerId[x][y] >= kRicePaddyFirst && gTerId[x][y] <= kRicePaddyLast; }

// The ground that may bog a vehicle down; 0 none. The order is the order of
// the messages.
const char* BoggingGround(int x, int y, const UnitRecord& u) {
  // Water bogs only non-swimmers. A rough slope bogs only after three or more hexes this turn. The
  // first match in the order below names the ground.
  const uint32_t f = Flags(x, y);
  const bool water = (f & HEX_WATER) && u.swim == 0;
  const bool roughSlope = (f & HEX_ROUGH) && (f & HEX_SLOPE) && u.hexesMoved >= 3;
  if (f & HEX_SWAMP) return ">>> Stuck in swamp <<<";
  if (f & HEX_STREAM) return ">>> Stuck in river <<<";
  if (f & HEX_MUD) return ">>> Stuck in the mud <<<";
  if (f & HEX_TRENCH) return ">>> Stuck in ditch <<<";
  if (f & HEX_SNOWDRIFTS) return ">>> Stuck in snowdrift <<<";
  if (f & HEX_SOFT_SAND) return ">>> Stuck in soft sand <<<";
  if (f & HEX_HEDGEROW) return ">>> Stuck in hedgerow <<<";
  if (water) return ">>> Bogged down in shallow water <<<";
  if (f & HEX_VOLCANIC_SAND) return ">>> Stuck in volcanic sand <<<";
  if (RicePaddy(x, y)) return ">>> Stuck in Paddy Field <<<";
  if (gWire[x][y]) return ">>> Tangled in Barbed Wire <<<";
  if (roughSlope) return ">>> Disabled on rough slope <<<";
  return nullptr;
}

// The product is truncated towards zero.
int Times(int v, double factor) { return static_cast<int>(v * factor); }

// By movement kind: kind 2, kind 1, the others.
double ByKind(int kind, double armouredWheels, double wheels, double others) {
  return kind == 2 ? armouredWheels : (kind == 1 ? wheels : others);
}

// Returns true when the vehicle bogged down.
bool BogDown(int unit, int kind, int nx, int ny, int reversing) {
  UnitRecord& u = gUnit[unit];
  // Only motorised units of kinds 1 to 6 can bog, except classes 49, 187 and 188.
  if (!u.motorised || kind < 1 || kind > 6 || ClassIn(u.unitClass, {49, 187, 188})) return false;
  if (u.speed == 0 || !gPref[PREF_BREAK]) return false;
  // Road tiles, roads, paved roads and bridges never bog a vehicle.
  if (HasRoadTile(nx, ny) || Has(nx, ny, HEX_ROAD | HEX_PAVED_ROAD) || HasBridge(nx, ny))
    return false;
  const char* ground = BoggingGround(nx, ny, u);
  if (!ground) return false;
  const uint32_t f = Flags(nx, ny);
  const int moved = u.hexesMoved;

  // Base score. Kind 1 of size 3 after two hexes gives 300 + 600 + 2500 = 3400. Kind 3 of size 2
  // after one hex gives 100 × 10 = 1000.
  int o;
  if (kind == 1)
    o = 100 * u.size + 300 * moved + 2500;
  else if (kind == 2)
    o = 100 * u.size + 200 * moved + 1200;
  else
    o = 100 * (u.size + moved + 7);
  // Experience counts up to 90. A roll above it raises the score by half; otherwise there is a
  // chance of at least 5% (experience/10 when higher) to halve it.
  const int e = u.experience > 90 ? 90 : u.experience;
  if (RandomBelow(100) > e) {
    o = Times(o, 1.5);
  } else {
    const int lucky = e / 10 > 5 ? e / 10 : 5;
    if (RandomBelow(100) < lucky) o /= 2;
  }
  if (u.status == STATUS_PINNED) o = Times(o, 1.2);
  if (u.status == STATUS_ROUTED) o = Times(o, 1.75);
  // Only the first matching ground scales the score. Kind 3 on hedgerow turns 1000 into 1250.
  if (f & (HEX_SNOWDRIFTS | HEX_SOFT_SAND)) {
    o = Times(o, ByKind(kind, 0.35, 0.55, 0.2));
    if (u.unitClass == 167 && (f & HEX_SNOWDRIFTS)) o = Times(o, 0.05);
  } else if (f & (HEX_MUD | HEX_TRENCH)) {
    o = Times(o, ByKind(kind, 1.4, 1.55, 1.3));
    if (f & HEX_MUD) o = Times(o, 1.33);
    if ((f & HEX_TRENCH) && (f & HEX_HOLE)) o = Times(o, 0.75);
  } else if (f & HEX_VOLCANIC_SAND) {
    o = Times(o, ByKind(kind, 1.1, 1.4, 0.8));
  } else if (f & HEX_HEDGEROW) {
    o = Times(o, ByKind(kind, 1.45, 1.75, 1.25));
    if (f & HEX_HOLE) o = Times(o, 0.5);
  } else if ((f & HEX_ROUGH) && (f & HEX_SLOPE) && moved >= 3) {
    o = Times(o, ByKind(kind, 1.0, 1.25, 0.75));
  }
  const int height = gBlock[nx][ny].height;
  // Shallow (height -1) stream and water cut the score sharply.
  if ((f & HEX_STREAM) && height == -1) o = Times(o, 0.03);
  if ((f & HEX_WATER) && height == -1) o = Times(o, 0.18);
  if (ComputerPlaysSide(gCurrentSide) && u.status == STATUS_READY) o = Times(o, 0.15);
  // Wire adds flat points after the scaling: 5 for kind 2, 10 for kind 1, 3 otherwise.
  if (gWire[nx][ny]) {
    o += static_cast<int>(ByKind(kind, 5, 10, 3));
    if (u.unitClass == 24) o += 3;
  }
  if (reversing) o = Times(o, 1.5);

  // The score of 1250 becomes a 20% chance (1250 / 60), held between 2 and 90.
  int chance = o / (gBogDivisor > 0 ? gBogDivisor : 60);
  if (chance < 2) chance = 2;
  if (chance > 90) chance = 90;
  int roll = RollDie(100);
  // On a computer-played side, a roll that would bog is made 99 four times in five. The chance
  // also drops to 2 in every case, so only a roll below 2 can still bog.
  if (roll < chance && ComputerPlaysSide(gCurrentSide)) {
    if (RandomBelow(100) < 80) roll = 99;
    chance = 2;
  }
  if (RicePaddy(nx, ny) && u.swim > 0 && chance > 10) chance = 10;
  const bool frozenMonth = gScenario.month == 1 || gScenario.month == 2;
  // In the frozen months of a winter scenario, streams and thick ice get roll 200 and can never
  // bog. Swamp rolls shrink to 30%, which makes bogging there likelier.
  if (gScenario.season == 2 && gScenario.groundType != 3 && frozenMonth) {
    if ((f & HEX_STREAM) || gTerId[nx][ny] == kThickIce)
      roll = 200;
    else if ((f & HEX_SWAMP) && roll < 199)
      roll = Times(roll, 0.3);
  }
  if (roll >= chance) return false;

  // Immobilise zeroes speed and swim, so the unit takes no further step this turn.
  gMoveUndo.unit = -1;
  Immobilise(u);
  if (ShowMessages()) {
    CentreOn(nx, ny);
    char line[40];
    std::snprintf(line, sizeof line, "%.15s IMMOBILISED ", u.name);
    ShowLines(14, {{{12, 4}, line}, {{12, 14}, ground}});
    SetMessageInk(10);
    Delay(2000);
    MessagePause();
  }
  return true;
}

void RaiseDust(int unit, int kind, int fromX, int fromY) {
  const UnitRecord& u = gUnit[unit];
  // Only ground vehicles raise dust, and only after more than three hexes this turn.
  if (kind == 0 || u.aircraft || u.hexesMoved <= 3) return;
  const int visibility = gScenario.visibility;
  // Visibility of 60 or less, or leaving a stream, water or swamp hex, raises none.
  if (visibility <= 60 || Has(fromX, fromY, HEX_STREAM | HEX_WATER | HEX_SWAMP)) return;
  const bool road = Has(fromX, fromY, HEX_ROAD);
  const int month = gScenario.month;
  int dust = 0;
  // Visibility is already above 60 here, so ground type 0 gives 24, or 34 on a road.
  if (gScenario.groundType == 0) {
    dust = 20 + (road ? 10 : 0) + (visibility > 54 ? 4 : 0);
  } else if (gScenario.groundType == 2 && month >= 6 && month <= 8 && visibility > 70) {
    dust = 16 + (road ? 9 : 0) + (visibility > 64 ? 4 : 0);
  } else if (visibility > 80 && road &&
             ((gScenario.groundType == 2 && (month == 4 || month == 5 || month == 9 || month == 10)) ||
              gScenario.groundType == 3)) {
    dust = 16;
  }
  if (dust == 0) return;
  // Dust goes on the hex being left, with noise of hexes moved plus 5.
  AddSmoke(fromX, fromY, dust);
  AnswerNoise(fromX, fromY, u.hexesMoved + 5, u.side);
}

}  // namespace

void CaptureObjectiveAtUnit(int unit) {
  if (!InUnitRange(unit)) return;
  const MapObject& o = gLoc[unit];
  const uint8_t side = gUnit[unit].side;
  // Every objective on the unit's hex not yet owned by its side changes owner, so several on one
  // hex all change.
  for (int i = 0; i < kObjectiveCount; ++i) {
    if (gScenario.objectiveX[i] != o.x || gScenario.objectiveY[i] != o.y) continue;
    if (gScenario.objectiveOwner[i] == side) continue;
    gScenario.objectiveOwner[i] = side;
    PlaceObjectiveFlag(i);
  }
}

void PlaceObjectiveFlag(int n) {
  if (n < 0 || n >= kObjectiveCount) return;
  const int owner = gScenario.objectiveOwner[n];
  int nation;
  if (owner == 0 || owner == 1) {
    nation = gScenario.nation[owner];
    // When both sides share a nation, side 1's flag uses nation 100 instead.
    if (owner == 1 && gScenario.nation[0] == gScenario.nation[1]) nation = 100;
  } else {
    nation = gScenario.unused11[0];  // the neutral nation beside the two sides'
  }
  MapObject& flag = gLoc[LOC_OBJECTIVES + n];
  flag.icon = static_cast<int16_t>(NationPicture(nation, 3) + 9500);
  flag.turretIcon = -1;
  flag.side = 2;
  flag.facing = 5;
  flag.turretFacing = 0;
  flag.hidden = 0;
  const int x = gScenario.objectiveX[n], y = gScenario.objectiveY[n];
  // Placing a flag moves the map cursor to the objective and keeps it in view.
  gCursorX = static_cast<int16_t>(x);
  gCursorY = static_cast<int16_t>(y);
  PlaceObject(static_cast<int16_t>(LOC_OBJECTIVES + n), static_cast<int16_t>(x),
              static_cast<int16_t>(y));
  KeepCursorInView();
}

void AimTurret(int reference, int unit) {
  if (!IsUnitRef(unit) || !IsUnitRef(reference)) return;
  UnitRecord& u = gUnit[unit];
  // Turrets are aimed only for the side given by gGameMode, or for every side in mode 3.
  if (u.side != gGameMode && gGameMode != 3) return;
  MapObject& o = gLoc[unit];
  if (o.turretIcon == -1) return;
  const int target = u.order;
  // A stabilised unit whose order names a unit keeps its turret on that unit. Otherwise the turret
  // follows the reference object's facing.
  if (IsUnitRef(target) && u.stabiliser) {
    const MapObject& t = gLoc[target];
    o.turretFacing = HexDirections(nullptr, o.x, o.y, t.x, t.y);
    u.turretBearing = HexBearing(o.x, o.y, t.x, t.y);
  } else {
    const int facing = WrapDirection(gLoc[reference].facing);
    o.turretFacing = static_cast<int16_t>(facing);
    u.turretBearing = DirectionBearing(facing);
  }
}

// True when MoveUnitStep would surely leave the unit where it is, checked without changing any
// state.
bool MoveUnitStepStandsStill(int unit) {
  if (!InUnitRange(unit)) return true;
  const UnitRecord& u = gUnit[unit];
  // Same rule as MoveUnitStep: outside game modes 0 and 3 a hold order is ignored.
  const bool ignoreHold = gGameMode != 0 && gGameMode != 3;
  if (u.stayThisTurn == 1 && !ignoreHold) return true;
  const int x = gLoc[unit].x, y = gLoc[unit].y;
  if (IsOffMap(x, y)) return true;
  const int kind = gClassMoveKind[u.unitClass];
  if (kind == 0 && u.status == STATUS_PINNED) return true;
  const int allowance = Allowance(u, kind, x, y);
  if (allowance == 0 || u.status > STATUS_ROUTED) return true;
  // Out of points, the first step tried is given up before anything
  // happens, wherever it leads: unless the hex it looks at is off the map
  // (another direction is tried), holds a unit (which the mover then sees),
  // or would launch the unit's boat, or the unit is a boat.
  if (allowance > u.movesUsed || kind == 4 || kind == 5 || u.boatCarried != 0) return false;
  for (int d = 0; d < 6; ++d) {
    int16_t nx, ny;
    StepHex(d, 1, static_cast<int16_t>(x), static_cast<int16_t>(y), &nx, &ny);
    if (IsOffMap(nx, ny) || !InMapStorage(nx, ny) || ny == 0 || ny > gMaxY - 2) return false;
    // The plain search is used because the hex counts were not rebuilt here.
    if (FirstUnitOn(nx, ny) >= 0) return false;
  }
  return true;
}

// Returns 1 once a chosen step has been resolved, even when a mine or wire kept the unit in place.
// Returns 0 when no step was taken, including a boat launch or a landing.
uint8_t MoveUnitStep(int destX, int destY, int unit, int tries, int updateSpotting, int ignoreHold,
                     int reversing) {
  // The unit number is checked before anything of the record is written.
  if (!InUnitRange(unit)) return 0;
  UnitRecord& u = gUnit[unit];
  if (gGameMode != 0 && gGameMode != 3) ignoreHold = 1;
  if (u.stayThisTurn == 1 && !ignoreHold) return 0;
  // Except for classes 44, 214, 215 and 223, moving cancels fire missions with their target. A
  // non-stabilised unit drops any order; a stabilised one keeps other orders for turret aiming.
  if (!ClassIn(u.unitClass, {44, 214, 215, 223})) {
    if (u.order == ORDER_BOMBARD || u.order == ORDER_SMOKE_MISSION ||
        u.order == ORDER_CLUSTER_MISSION) {
      u.targetX = 0;
      u.targetY = 0;
      u.spotter = -1;
      u.targetFireCount = 0;
      u.order = ORDER_NONE;
    } else if (!u.stabiliser) {
      u.order = ORDER_NONE;
    }
  }
  const int x = gLoc[unit].x, y = gLoc[unit].y;
  if (IsOffMap(x, y)) return 0;

  // FirstUnitOnCounted below needs the counts rebuilt before this step.
  RebuildHexUnitCount(u.side);
  const int kind = gClassMoveKind[u.unitClass];
  const int allowance = Allowance(u, kind, x, y);
  const int d0 = HexDirection(x, y, destX, destY);
  int d = d0;
  // tried drives both the direction search and how costly a step may be. Suppressed foot start at
  // 0; others start at 3 × tries, so three tries or more leave one attempt at the straight
  // direction.
  int tried = (kind == 0 && u.suppression > 0) ? 0 : 3 * tries;
  int alternative = d0;
  uint8_t result = 0;
  bool allocationFailed = false;

  if (!(kind == 0 && u.status == STATUS_PINNED)) {
    for (;;) {
      // A direction outside 0–5, no allowance, or a status worse than routed ends the search.
      if (d < 0 || d > 5 || allowance == 0 || u.status > STATUS_ROUTED) break;
      int16_t nx, ny;
      StepHex(d, 1, static_cast<int16_t>(x), static_cast<int16_t>(y), &nx, &ny);
      // StepHex has no bounds: a hex off the playable map is never entered
      // and never indexes a table.
      const bool offMap = IsOffMap(nx, ny) || !InMapStorage(nx, ny) || ny == 0 || ny > gMaxY - 2;
      int cost = kImpassable;
      if (!offMap) {
        cost = MoveCost(nx, ny, static_cast<int16_t>(unit), 1);
        if (reversing) cost *= 3;
        // Nothing has moved since the counts were rebuilt above: a refused
        // step moves nothing.
        const int first = FirstUnitOnCounted(nx, ny);
        // An occupant of the hex looked at becomes known to the mover in its line-of-sight list.
        if (first >= 0) gLosList[unit][first] = 1;

        const int launched = LaunchBoat(unit, nx, ny);
        if (launched != kNoLaunch) {
          allocationFailed = launched == kNoFreeRecord;
          break;
        }
        // A boat reaching dry land puts its passengers ashore there. A kind-4 boat that survives
        // goes back to the hex it came from, and the step ends with result 0.
        if ((kind == 4 || kind == 5) && !Has(nx, ny, HEX_WATER)) {
          PlaceObject(static_cast<int16_t>(unit), nx, ny);
          UnloadCarrier(static_cast<int16_t>(unit), static_cast<int16_t>(updateSpotting), 0, 0, -1);
          if (kind == 4 && u.inUse && u.status < STATUS_DESTROYED)
            PlaceObject(static_cast<int16_t>(unit), static_cast<int16_t>(x), static_cast<int16_t>(y));
          gMoveUndo.unit = -1;
          break;
        }
        // Checked after launching and landing, so both can still happen with no points left.
        if (allowance <= u.movesUsed) break;
      }
      const bool atDestination = nx == destX && ny == destY;
      bool refused = offMap;
      if (!refused && u.motorised && !u.aircraft && gDragon[nx][ny]) refused = true;
      // Never straight back along the last step unless that hex is the destination; a last
      // direction above 5 means none.
      if (!refused && u.lastMoveDir <= 5 && d == WrapDirection(u.lastMoveDir + 3) && !atDestination)
        refused = true;
      if (!refused && !atDestination &&
          ((cost >= 2 && tried <= 2) || (cost >= 4 && tried <= 5) ||
           cost >= kEnteredOnlyAsDestination))
        refused = true;
      // A unit that has not moved this turn may overspend on any cost below 80. With speed 6 and
      // nothing used, a cost of 9 is still taken.
      if (!refused && u.movesUsed + cost > allowance && !(u.hexesMoved == 0 && cost < 80))
        refused = true;

      if (refused) {
        ++tried;
        if (tried > 8) break;
        // Tries 1, 4 and 7 turn one side of the straight line at random, tries 2, 5 and 8 the
        // other side, and 3 and 6 straight again. Try 9 ends the search.
        if (tried == 1 || tried == 4 || tried == 7) {
          const bool right = RandomBelow(2) == 0;
          d = WrapDirection(right ? d0 + 1 : d0 - 1);
          alternative = WrapDirection(right ? d0 - 1 : d0 + 1);
        } else if (tried == 2 || tried == 5 || tried == 8) {
          d = alternative;
        } else {
          d = d0;
        }
        // Once boats pass try 5, the refused hex becomes the destination, which lifts the reverse
        // and cost rules for it.
        if (kind >= 4 && kind <= 6 && tried > 5 && !offMap) {
          destX = nx;
          destY = ny;
        }
        continue;
      }

      // The step.
      bool stays = false;
      // A mine on the hex being left is resolved first. A unit stopped or wiped out there does not
      // move.
      if (gMine[x][y] && kind != 7) {
        MinefieldEntry(x, y, static_cast<int16_t>(unit));
        stays = u.speed == 0 || u.men == 0;
      }
      // Foot soldiers on wire at either end of the step risk losses at a base chance of 12%.
      if (!stays && (gWire[x][y] || gWire[nx][ny]) && kind == 0) {
        WireCrossingCasualties(12, static_cast<int16_t>(unit));
        stays = u.speed == 0 || u.men == 0;
      }
      if (!stays) {
        // A reversing unit keeps its facing and, further down, its last move direction.
        if (!reversing) {
          gLoc[unit].facing = static_cast<int16_t>(d);
          u.hullBearing = DirectionBearing(d);
          AimTurret(unit, unit);
        }
        // The step is animated unless the computer plays the side and the unit is hidden.
        if (gPref[PREF_ANIMATION] == 1 && !(ComputerPlaysSide(gCurrentSide) && gLoc[unit].hidden))
          PlaceUnitAndPause(unit, nx, ny);
        else
          PlaceObject(static_cast<int16_t>(unit), nx, ny);
        // Entering a mined hex may stop the unit there under a disabled marker. Dragon's teeth add
        // one point only when the hex has no mine.
        if (kind != 7 && gMine[nx][ny]) {
          MinefieldEntry(nx, ny, static_cast<int16_t>(unit));
          if (u.speed == 0 || u.men == 0) PlaceDisabledMarker(unit, nx, ny);
        } else if (gDragon[nx][ny]) {
          cost += 1;
        }
        // Movement points used and hexes moved both stop at 255, the limit of their byte fields.
        const int used = u.movesUsed + cost;
        u.movesUsed = static_cast<uint8_t>(used > 255 ? 255 : used);
        if (u.hexesMoved < 255) ++u.hexesMoved;
        if (!reversing) u.lastMoveDir = static_cast<uint8_t>(d);

        // Vehicles entering a building without a road tile may bring it down, except classes 49,
        // 109, 172, 179, 187 and 188.
        if (kind >= 1 && kind <= 6 && !ClassIn(u.unitClass, {49, 109, 172, 179, 187, 188}) &&
            Has(nx, ny, HEX_STONE_BUILDING | HEX_WOODEN_BUILDING) && !HasRoadTile(nx, ny))
          CollapseStructure(unit, nx, ny, cost);
        if (u.motorised && !u.aircraft && gWire[nx][ny]) FlattenWire(unit, kind, nx, ny);
        // Any effect comes through Immobilise, so the return value is not needed here.
        BogDown(unit, kind, nx, ny, reversing);
        if (u.status < STATUS_RETREATING && !u.aircraft) {
          for (int i = 0; i < kObjectiveCount; ++i) {
            if (gScenario.objectiveX[i] != nx || gScenario.objectiveY[i] != ny) continue;
            if (gScenario.objectiveOwner[i] == u.side) continue;
            gMoveUndo.unit = -1;
            gScenario.objectiveOwner[i] = u.side;
            PlaceObjectiveFlag(i);
            // Capturing an objective makes noise of 66 at the hex the unit left.
            AnswerNoise(x, y, 66, u.side);
          }
        }
        RaiseDust(unit, kind, x, y);
        if (updateSpotting) UpdateSpotting(unit, SPOT_MOVED);
      }
      // After every resolved step, dug-in is set again from the trench flag of the step's hex.
      u.dugIn = 0;
      if (Has(nx, ny, HEX_TRENCH) && kind != 7 && (u.specialMode < 1 || u.specialMode > 3))
        u.dugIn = 1;
      RecordEvent(REC_UNIT, {unit});
      result = 1;
      break;
    }
  }
  // Skipped only when a boat could not get a unit record.
  if (!allocationFailed) {
    PoolCheck();
    UpdateDdTanks();
  }
  return result;
}
