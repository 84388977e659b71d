/*
 * Runs the pass that closes one side's phase and the unit services that pass and the campaign
 * screens call, all working on the shared unit, location, formation, leader and hex tables.
 * EndOfPhase fixes the order: waiting reinforcements leave the map first, the phasing side's
 * landings, suppression, artillery, morale, obstacles, command links and resupply follow, and the
 * side that moves next is reset last before spotting is refreshed. BailOutCrew and RemountCrew
 * keep a vehicle and its crew unit linked both ways through crewVehicle, and move the men, the
 * leader record and a formation's headquarters between the two records. EndBattleTidyUp reuses
 * RemountCrew after setting the turn to 99, which lifts its status checks, and DigInAtStart runs
 * only on turn 0.
 */
#include "battle/end_of_phase.h"

#include <cstring>

#include "battle/bombardment.h"
#include "world/class_tables.h"
#include "battle/computer_side.h"
#include "battle/counter_battery.h"
#include "battle/destruction.h"
#include "battle/engineers.h"
#include "battle/landings.h"
#include "battle/line_of_sight.h"
#include "battle/morale.h"
#include "battle/smoke.h"
#include "battle/suppression.h"
#include "world/unit_refs.h"
#include "battle/weapon_choice.h"
#include "world/hexgeom.h"
#include "world/map_markers.h"
#include "world/map_objects.h"
#include "ui/map_view.h"
#include "ui/panes.h"
#include "world/preferences.h"
#include "world/random.h"
#include "world/scenario.h"
#include "battle/transport.h"
#include "world/units.h"
#include "world/map_data.h"

// Indexed by the Contact states that SetLink writes into a formation's link word and
// UpdateCommandLinks stores in a unit's contact.
const char* const kContactWord[3] = {"  Out of Contact", "  Radio Contact", "  In Contact"};

namespace {

// The order-of-battle entry every crew unit gets; RemountCrew finds crews by it and refuses any
// unit without it.
constexpr uint16_t kCrewEntry = 249;
constexpr uint8_t kAmmoCarrierClass = 56;
constexpr int16_t kThickIce = 431;
// The mark of unit u sits at LOC_DUG_IN + u, so this range holds marks for units 0..999.
constexpr int kMineMarkCount = 1000;
constexpr int kDugInMarkCount = 1000;
enum Contact : uint8_t { OUT_OF_CONTACT = 0, RADIO_CONTACT = 1, IN_CONTACT = 2 };

int Category(int16_t unit) { return gClassCategory[gUnit[unit].unitClass]; }

bool LiveUnit(int16_t unit) { return IsUnitRef(unit) && gUnit[unit].inUse; }

// A unit standing on a hex of the map (not carried, not waiting off it).
bool OnMap(int16_t unit) {
  return !gUnit[unit].offMap && gLoc[unit].x >= 0 && gLoc[unit].y >= 0 &&
         InMapStorage(gLoc[unit].x, gLoc[unit].y);
}

uint32_t HexFlags(int16_t unit) { return gBlock[gLoc[unit].x][gLoc[unit].y].flags; }

bool ReadyOrPinned(int16_t unit) { return gUnit[unit].status <= STATUS_PINNED; }

// The formation's headquarters unit, -1 when the formation has none (or the
// unit's formation number is out of the table).
int16_t HeadquartersOf(int16_t unit) {
  const int f = gUnit[unit].formation;
  if (f < 0 || f >= kMaxFormations) return -1;
  const int16_t hq = gForm[f].hqUnit;
  return IsUnitRef(hq) ? hq : -1;
}

// A leader's command rating for a unit of the category; 0 without a leader.
int CommandRating(int16_t unit, int category) {
  if (!IsUnitRef(unit)) return 0;
  const int16_t leader = gUnit[unit].leader;
  if (!IsUnitRef(leader)) return 0;
  const LeaderRecord& l = gLeader[leader];
  if (category == 4 || category == 5) return l.infantryCommand;
  if (category == 3) return l.artilleryCommand;
  return l.armourCommand;
}

// Replaces only the last decimal digit of the link word: word 37 with RADIO_CONTACT gives 37 - 7 +
// 1 = 31, and the tens are kept.
void SetLink(FormationRecord& f, int state) {
  const int16_t word = f.linkState;
  f.linkState = static_cast<int16_t>(word - word % 10 + state);
}

// Step 1 of the pass: reinforcements standing on the map before their turn.
void TakeOffWaitingReinforcements() {
  // The loop bound is read again on every pass, and only units with a nonzero reinforceTurn that
  // stand ready or pinned on a hex are taken off.
  for (int16_t u = 0; u < UnitLoopBound(); ++u) {
    UnitRecord& r = gUnit[u];
    if (!r.inUse || r.men == 0 || !OnMap(u) || !ReadyOrPinned(u) || r.reinforceTurn == 0) continue;
    r.offMap = 1;
    RemoveObject(u);
  }
}

// The last step of the pass, after positions and statuses have settled; DetectMines then also
// requires a ready status.
void RefreshSpottingAndMines() {
  for (int16_t u = 0; u < UnitLoopBound(); ++u) {
    if (!gUnit[u].inUse || gUnit[u].men == 0 || !OnMap(u) || !ReadyOrPinned(u)) continue;
    UpdateSpotting(u, SPOT_REFRESH, 1);
    DetectMines(u);
  }
}

}  // namespace

bool IsEngineer(int16_t unit) { return IsUnitRef(unit) && ClassIsEngineer(gUnit[unit].unitClass); }

// A side outside 0..1 does nothing; the cursor stays hidden for the whole pass.
void EndOfPhase(int side) {
  if (side < 0 || side > 1) return;
  const int other = 1 - side;
  TakeOffWaitingReinforcements();
  LayoutScreenPanes(1);
  ResolveLandings(side);
  LandingCasualties(side);
  gCursorHidden = 1;
  RecoverSuppression(side);
  CaptureAbandoned();
  RefreshWreckMarkers();
  PhaseEndUnitSweep();
  if (gScenario.turn > 2) DriftSmoke();
  // Bombardments of the other side land now, while counter-battery fire is the phasing side's.
  ResolveBombardments(other);
  CounterBatteryFire(side);
  SurrenderCheck(side);
  RetreatAndRout(side);
  ClearMines(side);
  ClearDragonTeeth(side);
  ClearWire(side);
  UpdateCommandLinks(side);
  Resupply(side);
  CapCarriedShots(side);
  // The side that moves next gets its shots and per-unit resets only after every result of this
  // phase is in.
  ResetTurnShots(other);
  StartOfTurnReset(other);
  RefreshSpottingAndMines();
  gCursorHidden = 0;
}

void StartOfTurnReset(int side) {
  for (int16_t u = 0; u < UnitLoopBound(); ++u) {
    UnitRecord& r = gUnit[u];
    if (!r.inUse || r.side != side) continue;
    // Targeting pressure halves each turn with truncation: 7 becomes 3, 1 becomes 0.
    r.targetedCount = static_cast<uint8_t>(r.targetedCount / 2);

    const int category = Category(u);
    // Only category 4 units with experience above 50 can hide their movement: at experience 80 a
    // draw below 100 must fall under 30.
    if (category == 4 && RandomBelow(100) < r.experience - 50)
      r.moveSignature = 0;
    else
      r.moveSignature = r.hexesMoved;

    // Only a zero move signature lets a unit take the hex's works, and dugIn is only ever raised
    // here, never cleared.
    if (r.moveSignature == 0 && OnMap(u)) {
      const uint32_t flags = HexFlags(u);
      const bool carried = r.carriedBy >= 0;
      const bool foot = category == 4 || category == 5;
      // Foxholes take foot units, vehicle pits the rest; a trench takes all.
      if ((!carried && (flags & HEX_DUG_IN) && foot) ||
          (!foot && (flags & HEX_FOXHOLE) && !r.aircraft) || (!carried && (flags & HEX_TRENCH)))
        r.dugIn = 1;
    }

    r.fireMoves = 0;
    r.movesUsed = 0;
    r.stayThisTurn = 0;
    r.hexesMoved = 0;
    r.lastMoveDir = 9;
    // The countdown falls by 6 a turn and stops at 0: 10 becomes 4, then 0, and only then does an
    // off-map retreating unit become ready.
    r.missionCountdown = static_cast<uint8_t>(r.missionCountdown < 6 ? 0 : r.missionCountdown - 6);
    if (r.offMap && r.status == STATUS_RETREATING && r.missionCountdown == 0)
      r.status = STATUS_READY;
    if (r.unloadedMark == 1) r.unloadedMark = 0;
  }
}

// Engineers search 4 hexes at 75 percent and need only a ready status; other units also pass three
// draws on suppression, men and experience. Standing still adds 25 and moving more than 2 hexes
// halves the radius and divides the chance by 3.
void DetectMines(int16_t unit) {
  if (!LiveUnit(unit) || !OnMap(unit)) return;
  const UnitRecord& r = gUnit[unit];
  int radius = 2, chance = 25;
  if (IsEngineer(unit)) {
    radius = 4;
    chance = 75;
    if (r.status != STATUS_READY) return;
  } else {
    if (r.status != STATUS_READY) return;
    // A suppression of 20 or more stops every search; a unit with 10 or more men always passes the
    // men draw.
    if (RandomBelow(20) < r.suppression) return;
    if (RandomBelow(10) > r.men) return;
    if (RandomBelow(100) > r.experience) return;
  }
  if (r.hexesMoved == 0) chance += 25;
  // A distance must be below the radius, so a moving non-engineer with radius 1 searches its own
  // hex only, at 25 / 3 = 8 percent.
  if (r.hexesMoved > 2) {
    radius /= 2;
    chance /= 3;
  }
  if (chance < 1) chance = 1;

  const int16_t ux = gLoc[unit].x, uy = gLoc[unit].y;
  const int16_t sideWord = gLoc[unit].side;
  // Marks of the unit's own side, marks at a coordinate of 0 or less, and wired hexes are passed
  // over. The chance draw comes before the already-found test, so a known minefield still takes a
  // draw.
  for (int n = LOC_MINE_MARKS; n < LOC_MINE_MARKS + kMineMarkCount; ++n) {
    const int16_t x = gLoc[n].x, y = gLoc[n].y;
    if (x <= 0 || y <= 0 || !InMapStorage(x, y)) continue;
    if (HexDistance(ux, uy, x, y) >= radius || gLoc[n].side == sideWord) continue;
    if (gWire[x][y] == 1) continue;
    if (RandomBelow(100) >= chance) continue;
    if (gMineDetect[x][y]) continue;
    MarkMinefieldFound(x, y);
    gLoc[n].hidden = 0;
  }
}

// Formations are linked first, then units; only the command preference lets distance matter at
// all.
void UpdateCommandLinks(int side) {
  const bool commandRule = gPref[PREF_COMMAND] != 0;
  for (int f = 0; f < kMaxFormations; ++f) {
    FormationRecord& form = gForm[f];
    if (!form.inUse || form.side != side) continue;
    const int16_t hq = form.hqUnit;
    if (!IsUnitRef(hq)) continue;
    const int16_t sup = form.superiorHq;
    // A formation without a superior headquarters is never out of touch.
    if (!IsUnitRef(sup) || hq == sup || !commandRule || UnitRange(hq, sup) < 6) {
      SetLink(form, IN_CONTACT);
    } else if (gUnit[hq].radio && gUnit[sup].radio &&
               RandomBelow(static_cast<int16_t>(CommandRating(sup, 4))) > 5) {
      SetLink(form, RADIO_CONTACT);
    } else {
      SetLink(form, OUT_OF_CONTACT);
    }
  }

  for (int16_t u = 0; u < UnitLoopBound(); ++u) {
    UnitRecord& r = gUnit[u];
    if (!r.inUse || r.side != side) continue;
    const int16_t hq = HeadquartersOf(u);
    const int rating = CommandRating(hq, Category(u));
    // A unit without a headquarters keeps d at 0 and is therefore always in contact.
    int d = 0, sight = 999;
    if (hq >= 0) {
      d = UnitRange(hq, u);
      int16_t eye = UltimateCarrier(hq);
      if (eye < 0) eye = hq;
      // Sight is measured to whatever finally carries the headquarters, so an HQ in a vehicle is
      // seen where the vehicle is.
      sight = LosRange(u, eye);
    }
    uint8_t contact;
    if (d < 6 || !commandRule || sight < 11)
      contact = IN_CONTACT;
    else if (hq >= 0 && r.radio && gUnit[hq].radio && RandomBelow(static_cast<int16_t>(rating)) > 5)
      contact = RADIO_CONTACT;
    else
      contact = OUT_OF_CONTACT;

    // An out-of-contact unit can still win contact back: carried units always, near ones by
    // chance, experienced ones by a draw, off-map classes, and far units that are not worse than
    // retreating.
    if (contact == OUT_OF_CONTACT) {
      bool regained = r.carriedBy >= 0;
      if (!regained && d < 11 && RandomBelow(99) > 80) regained = true;
      // The experience draw is made for every unit out of contact, carried
      // or already back in contact too: the order of draws is behaviour.
      if (RandomBelow(300) <= r.experience) regained = true;
      if (!regained && r.offMapClass) regained = true;
      if (!regained && r.status <= STATUS_RETREATING && RandomBelow(99) > 90 && d > 19)
        regained = true;
      if (regained) contact = IN_CONTACT;
    }
    r.contact = contact;
  }
}

// Each ready, uncarried carrier on the map that moved fewer than 3 hexes shares one pool of points
// among all units in reach, in unit order, so lower-numbered units are served first.
void Resupply(int side) {
  for (int16_t a = 0; a < UnitLoopBound(); ++a) {
    const UnitRecord& carrier = gUnit[a];
    if (!carrier.inUse || carrier.side != side || carrier.unitClass != kAmmoCarrierClass) continue;
    if (carrier.status != STATUS_READY || carrier.carriedBy >= 0 || carrier.hexesMoved >= 3 ||
        !OnMap(a))
      continue;

    bool smallDump = false, largeDump = false;
    const int16_t typeSlot = carrier.typeSlot;
    if (typeSlot >= 0 && typeSlot < kTypeSlotCount) {
      const UnitTypeSlot& t = gTypeSlots[typeSlot];
      smallDump = t.crew == 1 && t.speed == 0 && carrier.loadCost == 0;
      largeDump = t.crew > 5 && t.speed == 0 && carrier.loadCost > 49;
    }
    // A crewless immobile free dump gives 20 points and reach 1, a large immobile dump 60 and
    // reach 2, any other carrier 40 and reach 1.
    int points = smallDump ? 20 : (largeDump ? 60 : 40);
    const int reach = largeDump ? 2 : 1;

    for (int16_t u = 0; u < UnitLoopBound(); ++u) {
      UnitRecord& r = gUnit[u];
      if (!r.inUse || r.side != side || r.status != STATUS_READY || r.hexesMoved >= 3) continue;
      if (gLoc[u].altitude >= 1 || !OnMap(u)) continue;
      const int distance = HexDistance(gLoc[a].x, gLoc[a].y, gLoc[u].x, gLoc[u].y);
      if (distance > reach) continue;
      const int16_t rType = r.typeSlot;
      if (rType < 0 || rType >= kTypeSlotCount) continue;  // no full load to fill up to
      const UnitTypeSlot& t = gTypeSlots[rType];
      for (int k = 0; k < 4; ++k) {
        const int16_t weapon = r.weaponSlot[k];
        if (weapon < 0 || weapon >= kWeaponSlotCount || r.weaponDisabled[k]) continue;
        const int warhead = gWeaponSlots[weapon].warhead;
        for (int kind = AMMO_HE; kind <= AMMO_HEAT; ++kind) {
          int full = 0;
          // HE and AP loads are per slot; sabot and HEAT exist only for slot 0.
          if (kind == AMMO_HE || kind == AMMO_AP)
            full = t.rounds[k][kind];
          else if (k == 0)
            full = kind == AMMO_SABOT ? t.sabotRounds : t.heatRounds;
          const int held = r.ammo[k][kind];
          if (full == 0 || held >= full || points == 0) continue;
          // Rounds are priced at nine tenths of the warhead but charged at the full warhead:
          // warhead 10 with 40 points gives cost 9, n 4, and leaves 0 points.
          int cost = warhead * 9 / 10;
          if (cost < 1) cost = 1;
          int n = 0;
          if (points >= cost)
            n = points / cost;
          else if (!smallDump)
            n = 1;
          // A small dump never hands out rounds costing more than 5; other carriers give one round
          // even when short and one extra when cheap, halved at distance 2.
          if (smallDump && cost > 5) n = 0;
          if (!smallDump && cost < 5) ++n;
          if (distance > 1) n /= 2;
          if (n <= 0) continue;
          if (n > full - held) n = full - held;
          r.ammo[k][kind] = static_cast<uint8_t>(held + n);
          points -= n * warhead;
          if (points < 0) points = 0;
        }
      }
    }
  }
}

int16_t BailOutCrew(int16_t v, int16_t forced, int16_t suppression) {
  // Unforced bail-out needs a stopped unit that is retreating or routed; forced skips that.
  if (!LiveUnit(v) || !OnMap(v) || !gUnit[v].squadFlag) return -1;
  if (!forced && !(gUnit[v].speed == 0 &&
                   (gUnit[v].status == STATUS_RETREATING || gUnit[v].status == STATUS_ROUTED)))
    return -1;
  const int side = gUnit[v].side;
  const int16_t c = AllocUnitSlot(side);
  if (c < 0) return -1;

  // The crew's type is looked up before anything of the vehicle changes, so
  // that a missing crew entry leaves the vehicle as it was.
  UnitRecord& crew = gUnit[c];
  std::memcpy(&crew, &gUnit[v], sizeof crew);
  std::memset(crew.weaponNation, 0, sizeof crew.weaponNation);
  crew.nation = gScenario.nation[side & 1];
  crew.oobEntry = kCrewEntry;
  crew.liftCapacity = 0;
  crew.squadFlag = 0;
  crew.inUse = 1;
  crew.passenger = -1;
  crew.carriedBy = -1;
  crew.crewVehicle = -1;
  // The vehicle's transport partner stays the vehicle's: a copied link
  // would name a partner that does not name the crew back.
  crew.carrierPartner = -1;
  // The new slot is counted at once; if the crew type cannot be had, the slot is freed and counted
  // again before any vehicle field changes.
  RecountUnits(-1);
  if (AcquireUnitType(c, crew.nation, kCrewEntry) < 0) {
    FreeUnitSlot(c);
    RecountUnits(-1);
    return -1;
  }

  UnitRecord& vehicle = gUnit[v];
  // Passengers leave before the men are moved, while the vehicle still has its crew.
  if (vehicle.passenger >= 0) UnloadCarrier(v, 0, 0, 0, -1);
  const int category = Category(v);
  if (category == 3 || category == 5) gLoc[v].turretIcon = -1;

  // The type's initial values come after the copy, so men, status and suppression are set from the
  // vehicle afterwards.
  InitUnitFromType(c, 1, 1);
  crew.men = vehicle.men;
  crew.menLost = 0;
  vehicle.men = 0;
  vehicle.status = STATUS_ABANDONED;
  // A crew that copied an abandoned status would be stranded, so it starts routed instead.
  if (crew.status == STATUS_ABANDONED) crew.status = STATUS_ROUTED;
  if (vehicle.typeSlot >= 0) crew.damage = vehicle.menLost;
  crew.suppression = vehicle.suppression;
  crew.member = static_cast<uint8_t>(crew.member + 50);

  PlaceObject(c, gLoc[v].x, gLoc[v].y);
  gLoc[c].altitude = gLoc[v].altitude;
  gLoc[c].hidden = gLoc[v].hidden;
  gLoc[LOC_UNIT_FLAGS + c].hidden = gLoc[v].hidden;
  gLoc[c].side = gLoc[v].side;
  gLoc[c].facing = gLoc[v].facing;
  gLoc[c].turretFacing = gLoc[v].turretFacing;
  crew.hullBearing = vehicle.hullBearing;
  SetFootUnitIcon(c);

  // The two-way crewVehicle link set here is what MayMan and EndBattleTidyUp test; the leader
  // record and any headquarters role move to the crew.
  vehicle.leader = -1;
  vehicle.crewVehicle = c;
  crew.crewVehicle = v;
  crew.coreUnit = vehicle.coreUnit;
  std::memcpy(&gLeader[c], &gLeader[v], sizeof(LeaderRecord));
  gLeader[v].rank = 0;
  gLeader[v].inUse = 0;
  gLeader[c].unit = c;
  const int f = vehicle.formation;
  if (f >= 0 && f < kMaxFormations && gForm[f].hqUnit == v) {
    gForm[f].hqUnit = c;
    gForm[f].commander = c;
  }
  crew.leader = c;
  crew.fireRangeLimit = 2;

  if (forced) AddSuppression(c, suppression);
  SetFootUnitIcon(c);
  UpdateUnitFlagMarkers();
  return c;
}

namespace {
// Whether crew c may man vehicle v: one of its own side, that no other
// crew still holds. A vehicle belongs to a crew other than c while a record
// in use that its crew link names names it back: that crew's men lost are
// counted through the link, and it walks back to man the vehicle, so no
// other crew takes the vehicle from it. A crew of the other side would hand
// its men to the enemy and count the men it lost to the enemy's side.
bool MayMan(int16_t v, int16_t c) {
  const int16_t own = gUnit[v].crewVehicle;
  const bool heldByAnother = own != c && LiveUnit(own) && gUnit[own].crewVehicle == v;
  return gUnit[v].side == gUnit[c].side && !heldByAnother;
}
}  // namespace

int16_t RemountCrew(int16_t v, int16_t c, int16_t maxRange) {
  // Returns -1 here only when both are not unit references; otherwise a negative one is searched
  // for and the lowest-numbered match is taken.
  if (!IsUnitRef(v) && !IsUnitRef(c)) return -1;
  const int bound = UnitLoopBound();
  if (v < 0) {
    for (int16_t u = 0; u < bound; ++u) {
      if (gUnit[u].inUse && gUnit[u].status == STATUS_ABANDONED && UnitRange(u, c) <= maxRange &&
          MayMan(u, c)) {
        v = u;
        break;
      }
    }
  } else if (c < 0) {
    for (int16_t u = 0; u < bound; ++u) {
      if (gUnit[u].inUse && gUnit[u].oobEntry == kCrewEntry && UnitRange(u, v) <= maxRange &&
          MayMan(v, u)) {
        c = u;
        break;
      }
    }
  }
  if (!LiveUnit(v) || !LiveUnit(c) || v == c || !MayMan(v, c)) return -1;
  const int turn = gScenario.turn;
  UnitRecord& vehicle = gUnit[v];
  UnitRecord& crew = gUnit[c];
  // Before turn 50 the vehicle must be abandoned (except on turn 0) and the crew must have men and
  // a status below retreating.
  if (vehicle.status != STATUS_ABANDONED && turn != 0 && turn < 50) return -1;
  if (crew.oobEntry != kCrewEntry) return -1;
  if (UnitRange(c, v) > maxRange) return -1;
  if (turn < 50 && (crew.men == 0 || crew.status >= STATUS_RETREATING)) return -1;

  // The crew's status, suppression and men become the vehicle's, and leader and headquarters roles
  // move back to it before the crew record is freed.
  vehicle.status = crew.status;
  vehicle.suppression = crew.suppression;
  vehicle.men = crew.men;
  // The crew's tally moves to the vehicle it mans: freeing the crew's record
  // hands what is left of it to the vehicle it bailed out of, which may be
  // another one.
  vehicle.menLost = static_cast<uint8_t>(vehicle.menLost + crew.menLost);
  crew.menLost = 0;
  SetFootUnitIcon(v);
  std::memcpy(&gLeader[v], &gLeader[c], sizeof(LeaderRecord));
  gLeader[c].rank = 0;
  gLeader[c].inUse = 0;
  const int f = crew.formation;
  if (f >= 0 && f < kMaxFormations && gForm[f].hqUnit == c) {
    gForm[f].hqUnit = v;
    gForm[f].commander = v;
  }
  vehicle.leader = v;
  gLeader[v].unit = v;
  crew.leader = -1;
  vehicle.crewVehicle = -1;
  vehicle.inUse = 1;
  vehicle.coreUnit = crew.coreUnit;
  FreeUnitSlot(c);
  RemoveObject(c);
  RecountUnits(-1);
  return v;
}

void EndBattleTidyUp() {
  // Turn 99 lifts RemountCrew's status and manpower refusals for every remount below.
  gScenario.turn = 99;
  // Remounting frees crew records and lowers the unit count: the bound is
  // read again for every unit.
  for (int16_t u = 0; u < UnitLoopBound(); ++u) {
    UnitRecord& r = gUnit[u];
    if (r.inUse && r.coreUnit && r.crewVehicle != -1) {
      if (r.men == 0) continue;
      const int16_t vehicle = r.crewVehicle;
      int16_t keeper = u;
      // A remount needs the link to hold both ways and the vehicle's squad flag; whichever record
      // ends up with the men is made ready.
      if (LiveUnit(vehicle) && gUnit[vehicle].crewVehicle == u && gUnit[vehicle].squadFlag &&
          RemountCrew(vehicle, u, 999) >= 0)
        keeper = vehicle;
      gUnit[keeper].status = STATUS_READY;
    } else if (r.inUse && r.coreUnit &&
               (r.status == STATUS_DESTROYED || r.status == STATUS_BURNING)) {
      r.status = STATUS_DESTROYED;
    } else if (!r.coreUnit) {
      FreeUnitSlot(u);
      RemoveObject(u);
    }
  }
  RecountUnits(-1);
}

void DigInAtStart(int side) {
  // Only on turn 0 and only for missions 0 and 3.
  if (side < 0 || side > 1 || gScenario.turn != 0) return;
  const int mission = gScenario.mission[side];
  if (mission != 0 && mission != 3) return;

  // The works of this side's earlier marks are cleared first, so the units below decide afresh
  // which hexes are dug in.
  for (int n = LOC_DUG_IN; n < LOC_DUG_IN + kDugInMarkCount; ++n) {
    const int16_t x = gLoc[n].x, y = gLoc[n].y;
    if (gLoc[n].side != side || x <= 0 || y < 0 || !InMapStorage(x, y)) continue;
    gBlock[x][y].flags &= ~(HEX_DUG_IN | HEX_FOXHOLE);
    NoteHexLayerChange(x, y);
  }

  for (int16_t u = 0; u < UnitLoopBound(); ++u) {
    UnitRecord& r = gUnit[u];
    if (!r.inUse || r.side != side) continue;
    const int16_t x = gLoc[u].x, y = gLoc[u].y;
    const bool onHex = InMapStorage(x, y);
    const int category = Category(u);
    const int moveKind = gClassMoveKind[r.unitClass];
    bool refused = false;
    if (onHex) {
      const uint32_t flags = gBlock[x][y].flags;
      if (flags & (HEX_STONE_BUILDING | HEX_WOODEN_BUILDING | HEX_STREAM | HEX_SWAMP | HEX_WATER |
                   HEX_TRENCH))
        refused = true;
      if (gTerId[x][y] == kThickIce) refused = true;
    }
    if (mission == 0 && (category == 6 || category < 3)) refused = true;
    if (moveKind == 7 || moveKind == 4 || r.unitClass == 41 || r.unitClass == 42) refused = true;
    if (r.carriedBy >= 0 || r.reinforceTurn || r.status == STATUS_DESTROYED || r.offMapClass)
      refused = true;
    // A refused unit loses its dugIn even off the map; a unit that passes but stands on no hex
    // keeps it unchanged.
    if (refused) {
      r.dugIn = 0;
      continue;
    }
    if (!(x > 0 && y >= 0 && onHex) || gLoc[u].side != side) continue;
    if (!(r.dugIn || r.moveSignature == 0) || r.unitClass == 0) continue;

    r.dugIn = 1;
    const int16_t mark = static_cast<int16_t>(LOC_DUG_IN + u);
    PlaceObject(mark, x, y);
    gLoc[mark].side = static_cast<int16_t>(side);
    gLoc[mark].hidden = gEditorMode ? 0 : 1;
    // Foot units get one of three icons from 1464 and the HEX_DUG_IN flag, all others one of four
    // from 1430 and HEX_FOXHOLE, the same split StartOfTurnReset reads.
    if (category == 4 || category == 5) {
      gLoc[mark].icon = static_cast<int16_t>(1464 + RandomBelow(3));
      gBlock[x][y].flags |= HEX_DUG_IN;
    } else {
      gLoc[mark].icon = static_cast<int16_t>(1430 + RandomBelow(4));
      gBlock[x][y].flags |= HEX_FOXHOLE;
    }
    NoteHexLayerChange(x, y);
    gLoc[mark].facing = 5;
    gLoc[mark].turretIcon = -1;
    gLoc[mark].turretFacing = -1;
  }
}
