/*
 * Builds and resets a quiet battle for rule tests by writing straight into the game's global
 * tables. The constructor and Reset both end in Prepare, which clamps the map size, clears the
 * globals, map layers, force tables and scenario, loads the default preferences, silences input
 * and reseeds the generator. The builders fill gBlock, gWeaponSlots, gForm, gUnit and gLoc, and
 * most of them report bad indices as gtest failures instead of crashing. SaveUnits and
 * RestoreUnits snapshot and replay the unit and map-object tables, and CheckInvariants walks every
 * live unit for broken counts, statuses and links.
 */
#include "tests/support/battle_harness.h"

#include <cstdio>
#include <cstring>
#include <sstream>

#include "world/hex_occupancy.h"
#include "world/class_tables.h"
#include "ui/panes.h"
#include "world/preferences.h"
#include "world/random.h"
#include "world/scenario.h"
#include "runtime/settings.h"
#include "ui/toolkit.h"
#include "tests/support/battle_state.h"
#include "tests/support/screen_harness.h"

namespace battletest {

namespace {

// Classes whose crew cannot bail out: foot and team classes by category,
// and the listed ones.
bool NoBailOutClass(uint8_t c) {
  // The category test runs first, so the list below only matters for classes of other categories.
  const uint8_t category = gClassCategory[c];
  if (category == 4 || category == 5) return true;
  // Any class matched here gets squadFlag 0 in AddUnit, and every other class gets 1.
  return ClassIn(c, {1,   2,   3,   4,   7,   20,  29,  44,  45,  49,  50,  53,  54,  55,  60,  61,  62,
                     63,  142, 146, 149, 150, 176, 177, 187, 188, 193, 194, 203, 204, 205, 206, 207, 208,
                     209, 212, 213, 214, 215, 221, 222, 223, 229, 235, 242, 243, 244, 249, 253, 254});
}

// Zeroes the layers over the whole storage, not only width x height. Only hexes inside the size
// get the base tile, so hexes beyond it have no map. River, road, paved, field and smoke are
// cleared to -1 instead of 0.
void ClearMapLayers(int width, int height) {
  std::memset(gBlock, 0, sizeof gBlock);
  std::memset(gMine, 0, sizeof gMine);
  std::memset(gWire, 0, sizeof gWire);
  std::memset(gMineDetect, 0, sizeof gMineDetect);
  std::memset(gDragon, 0, sizeof gDragon);
  std::memset(gTerId, 0, sizeof gTerId);
  std::memset(gEdge, 0, sizeof gEdge);
  std::memset(gHexUnitCount, 0, sizeof gHexUnitCount);
  for (int x = 0; x < kMapColumns; ++x) {
    for (int y = 0; y < kMapRows; ++y) {
      gTerrain[x][y] = (x < width && y < height) ? kFixtureBaseTile : 0;
      gRiver[x][y] = gRoad[x][y] = gPaved[x][y] = gField[x][y] = gSmoke[x][y] = -1;
    }
  }
}

void ClearScenario() {
  std::memset(&gScenario, 0, sizeof gScenario);
  // Fixed starting values, so every test begins from the same scenario.
  gScenario.groundType = 2;
  gScenario.season = 1;
  gScenario.month = 6;
  gScenario.year = 80;
  gScenario.turn = 1;
  gScenario.visibility = 40;
  gScenario.phase = PHASE_TURN_SIDE0;
  for (int i = 0; i < kObjectiveCount; ++i) {
    gScenario.objectiveX[i] = kObjectiveUnset;
    gScenario.objectiveY[i] = kObjectiveUnset;
    gScenario.objectiveOwner[i] = 2;
  }
  gGameMode = 2;
  gCurrentSide = 0;
  gViewSide = 0;
  gEditorMode = 0;
  gBeach = 0;
  gWideRiver = 0;
  gRiverAssault = 0;
  gMapSidesLocked = 0;
  gDeployScreenOpen = 0;
  gRevealAll = 0;
  gQuietEffects = 0;
  gKeepRounds = 0;
  gDelayAdjust = 0;
}

}  // namespace

// Checks the worst status first, so the highest threshold crossed wins. With morale 60, Routed
// needs suppression above 30, Retreating above 19 and Pinned above 6. With morale 0, any
// suppression above 0 routs.
int ExpectedStatus(uint8_t morale, uint8_t suppression) {
  const int m = morale;
  if (suppression > (5 * m + 5) / 10) return STATUS_ROUTED;
  if (suppression > (3 * m + 10) / 10) return STATUS_RETREATING;
  if (suppression > (m + 5) / 10) return STATUS_PINNED;
  return STATUS_READY;
}

// Creates the screen harness before Prepare runs. Prepare never touches it.
BattleHarness::BattleHarness(int width, int height, uint32_t seed)
    : screen_(std::make_unique<screentest::ScreenHarness>()) {
  Prepare(width, height, seed);
}

// ClearForceTables wipes the formation table, so the cached default formations and the unit
// snapshots would be stale and are dropped first.
void BattleHarness::Reset(int width, int height, uint32_t seed) {
  screen_->Reset();
  defaultFormation_[0] = defaultFormation_[1] = -1;
  savedUnits_.clear();
  savedObjects_.clear();
  Prepare(width, height, seed);
}

// Clamps the size to between 3 and the storage size. For example, (1, 5) becomes 3 x 5.
void BattleHarness::Prepare(int width, int height, uint32_t seed) {
  if (width < 3) width = 3;
  if (height < 3) height = 3;
  if (width > kMapColumns) width = kMapColumns;
  if (height > kMapRows) height = kMapRows;
  gMaxX = width;
  gMaxY = height;
  ResetBattleGlobals();
  ClearMapLayers(width, height);
  ClearForceTables();
  ClearScenario();
  QuietDefaultPreferences();
  // Quiet: no waits, no animation, no input.
  gLiveDisplay = 0;
  gPendingKey = 0;
  gMouseLeft = 0;
  gMouseRight = 0;
  // Reseeds the one generator, so a test's draws follow from its seed.
  Seed(seed);
}

BattleHarness::~BattleHarness() = default;

int BattleHarness::Width() const { return gMaxX; }
int BattleHarness::Height() const { return gMaxY; }

// For coordinates outside the storage, it records a failure and still returns a usable reference,
// the corner hex, so any writes land there.
HexRecord& BattleHarness::Hex(int x, int y) {
  EXPECT_TRUE(InMapStorage(x, y)) << "hex " << x << "," << y;
  if (!InMapStorage(x, y)) return gBlock[0][0];
  return gBlock[x][y];
}

// Sets only flags, height and obstacle in the record, plus the id in the separate gTerId table.
// Other HexRecord fields are kept.
void BattleHarness::SetHex(int x, int y, const HexSpec& spec) {
  if (!InMapStorage(x, y)) {
    ADD_FAILURE() << "hex " << x << "," << y << " outside the map storage";
    return;
  }
  HexRecord& h = gBlock[x][y];
  h.flags = spec.flags;
  h.height = spec.height;
  h.obstacle = spec.obstacle;
  gTerId[x][y] = spec.terrainId;
}

void BattleHarness::AddFlags(int x, int y, uint32_t flags) {
  if (!InMapStorage(x, y)) {
    ADD_FAILURE() << "hex " << x << "," << y << " outside the map storage";
    return;
  }
  gBlock[x][y].flags |= flags;
}

// Both ends are inclusive, and x0 > x1 covers nothing. Each out-of-storage hex fails on its own in
// SetHex.
void BattleHarness::FillHexes(int x0, int y0, int x1, int y1, const HexSpec& spec) {
  for (int x = x0; x <= x1; ++x)
    for (int y = y0; y <= y1; ++y) SetHex(x, y, spec);
}

// Unlike SetHex, this and the layer setters below silently ignore coordinates outside the storage.
void BattleHarness::RemoveBaseTile(int x, int y) {
  if (InMapStorage(x, y)) gTerrain[x][y] = 0;
}

void BattleHarness::SetWire(int x, int y, uint8_t value) {
  if (InMapStorage(x, y)) gWire[x][y] = value;
}

void BattleHarness::SetDragonsTeeth(int x, int y, uint8_t value) {
  if (InMapStorage(x, y)) gDragon[x][y] = value;
}

void BattleHarness::SetMines(int x, int y, uint8_t strength, bool detected) {
  if (!InMapStorage(x, y)) return;
  gMine[x][y] = strength;
  gMineDetect[x][y] = detected ? 1 : 0;
}

void BattleHarness::Seed(uint32_t seed) { RandomSeed(seed); }

// Takes the first slot not in use and zeroes it completely. The name is cut to 15 characters, and
// a null name becomes empty.
int16_t BattleHarness::AddWeapon(const char* name, uint8_t weaponClass) {
  for (int s = 0; s < kWeaponSlotCount; ++s) {
    WeaponSlot& w = gWeaponSlots[s];
    if (w.inUse) continue;
    std::memset(&w, 0, sizeof w);
    w.inUse = 1;
    w.key = 900000 + s;  // no nation's key comes near
    std::snprintf(w.name, sizeof w.name, "%.15s", name ? name : "");
    w.weaponClass = weaponClass;
    return static_cast<int16_t>(s);
  }
  ADD_FAILURE() << "weapon table full";
  return -1;
}

// An out-of-range slot records a failure and returns slot 0.
WeaponSlot& BattleHarness::Weapon(int16_t slot) {
  EXPECT_TRUE(slot >= 0 && slot < kWeaponSlotCount) << "weapon slot " << slot;
  return gWeaponSlots[(slot >= 0 && slot < kWeaponSlotCount) ? slot : 0];
}

// The new formation has no HQ unit (-1) and is named after its index, for example "Platoon 3".
int16_t BattleHarness::AddFormation(int side) {
  const int16_t f = AllocFormationSlot(side);
  if (f < 0) {
    ADD_FAILURE() << "no formation slot for side " << side;
    return -1;
  }
  FormationRecord& form = gForm[f];
  form.inUse = 1;
  form.side = static_cast<int16_t>(side);
  form.hqUnit = -1;
  std::snprintf(form.name, sizeof form.name, "Platoon %d", f);
  return f;
}

// Made lazily and cached per side. Sides other than 0 and 1 get -1. A failed AddFormation caches
// -1, so the next call tries again.
int16_t BattleHarness::DefaultFormation(int side) {
  if (side < 0 || side > 1) return -1;
  if (defaultFormation_[side] < 0) defaultFormation_[side] = AddFormation(side);
  return defaultFormation_[side];
}

int16_t BattleHarness::AddUnit(int side, uint8_t unitClass, int x, int y, int16_t formation) {
  int16_t u = -1;
  for (int i = 0; i < kMaxUnits; ++i) {
    if (!gUnit[i].inUse) {
      u = static_cast<int16_t>(i);
      break;
    }
  }
  if (u < 0) {
    ADD_FAILURE() << "unit table full";
    return -1;
  }
  // If the default formation could not be made either, the record stores formation 0.
  if (formation < 0) formation = DefaultFormation(side);

  UnitRecord& r = gUnit[u];
  std::memset(&r, 0, sizeof r);
  std::snprintf(r.name, sizeof r.name, "Unit %d", u);
  r.unitClass = unitClass;
  r.side = static_cast<uint8_t>(side);
  r.inUse = 1;
  r.status = STATUS_READY;
  r.formation = static_cast<uint16_t>(formation < 0 ? 0 : formation);
  r.member = 1;
  r.lastMoveDir = 9;
  const int16_t none[4] = {-1, -1, -1, -1};
  std::memcpy(r.weaponSlot, none, sizeof r.weaponSlot);
  std::memcpy(r.reservedSlots, none, sizeof r.reservedSlots);
  r.typeSlot = -1;
  r.passenger = -1;
  r.carriedBy = -1;
  r.order = ORDER_NONE;
  r.spotter = -1;
  r.leader = -1;
  r.crewVehicle = -1;
  r.carrierPartner = -1;
  // Movement kind 7 marks an aircraft, and any non-zero kind is motorised. A motorised unit gets 3
  // men and a foot unit 8.
  r.moveClass = gClassMoveKind[unitClass];
  r.aircraft = r.moveClass == 7 ? 1 : 0;
  r.motorised = r.moveClass != 0 ? 1 : 0;
  r.squadFlag = NoBailOutClass(unitClass) ? 0 : 1;
  r.men = r.motorised ? 3 : 8;
  r.speed = 10;
  r.morale = 60;
  r.experience = 60;
  r.survivability = 5;
  r.size = 3;
  r.targetX = 255;
  r.targetY = 255;
  if (ClassIsFixedWing(unitClass)) r.flightState = 2;

  // The map object shares the unit's index. Its position is left to Place.
  MapObject& o = gLoc[u];
  o.side = static_cast<int16_t>(side);
  o.hidden = 0;
  o.icon = -1;
  o.turretIcon = -1;
  o.facing = 0;
  o.turretFacing = 0;
  // The count is refreshed before placing, so the count check in CheckInvariants holds for the new
  // unit.
  RecountUnits(-1);
  if (x >= 0 && y >= 0) Place(u, x, y);
  return u;
}

// An out-of-range index records a failure and returns record 0.
UnitRecord& BattleHarness::Unit(int16_t unit) {
  EXPECT_TRUE(unit >= 0 && unit < kMaxUnits) << "unit " << unit;
  return gUnit[(unit >= 0 && unit < kMaxUnits) ? unit : 0];
}

// The slot index itself is not checked.
void BattleHarness::GiveWeapon(int16_t unit, int place, int16_t slot, uint8_t heRounds,
                               uint8_t apRounds) {
  if (unit < 0 || unit >= kMaxUnits || place < 0 || place > 3) {
    ADD_FAILURE() << "weapon place " << place << " of unit " << unit;
    return;
  }
  UnitRecord& r = gUnit[unit];
  r.weaponSlot[place] = slot;
  r.ammo[place][AMMO_HE] = heRounds;
  r.ammo[place][AMMO_AP] = apRounds;
  r.weaponActive[place] = 1;
  r.weaponDisabled[place] = 0;
}

void BattleHarness::Place(int16_t unit, int x, int y) {
  if (unit < 0 || unit >= kMaxUnits) return;
  PlaceObject(unit, static_cast<int16_t>(x), static_cast<int16_t>(y));
}

void BattleHarness::TakeOffMap(int16_t unit) {
  if (unit < 0 || unit >= kMaxUnits) return;
  RemoveObject(unit);
}

// Pushes the passenger onto the head of the carrier's chain. For example, carrier C holding A,
// after Board(C, B), gives C→B→A: C.passenger=B, B.carriedBy=C, B.passenger=A and A.carriedBy=B.
void BattleHarness::Board(int16_t carrier, int16_t passenger) {
  TakeOffMap(passenger);
  gLoc[passenger].hidden = 1;
  const int16_t head = Unit(carrier).passenger;
  Unit(passenger).passenger = head;
  if (head >= 0) Unit(head).carriedBy = passenger;
  Unit(carrier).passenger = passenger;
  Unit(passenger).carriedBy = carrier;
}

// Only the first UnitLoopBound records are kept.
void BattleHarness::SaveUnits() {
  const int count = UnitLoopBound();
  savedUnits_.assign(gUnit, gUnit + count);
  savedObjects_.assign(gLoc, gLoc + count);
}

// Records past the snapshot are zeroed and taken off the map. Only position, hidden flag and
// altitude come back from the saved map objects; the other map-object fields stay as they are.
void BattleHarness::RestoreUnits() {
  const int saved = static_cast<int>(savedUnits_.size());
  for (int16_t u = 0; u < UnitLoopBound(); ++u) {
    if (u >= saved) {
      std::memset(&gUnit[u], 0, sizeof gUnit[u]);
      RemoveObject(u);
      continue;
    }
    gUnit[u] = savedUnits_[u];
    const MapObject& o = savedObjects_[u];
    PlaceObject(u, o.x, o.y);
    gLoc[u].hidden = o.hidden;
    gLoc[u].altitude = o.altitude;
  }
  RecountUnits(-1);
}

std::vector<std::string> BattleHarness::Messages() const {
  std::vector<std::string> lines;
  for (const screentest::PrintedText& p : screen_->Printed()) lines.push_back(p.text);
  return lines;
}

bool BattleHarness::MessagesContain(std::string_view text) const {
  return screen_->PrintedContains(text);
}

// Counts each printed text at most once, however often it holds `text`.
int BattleHarness::CountMessages(std::string_view text) const {
  int n = 0;
  for (const screentest::PrintedText& p : screen_->Printed())
    n += p.text.find(text) != std::string::npos;
  return n;
}

void BattleHarness::ClearMessages() { screen_->ClearPrinted(); }

screentest::ScreenHarness& BattleHarness::Screen() { return *screen_; }

std::vector<Violation> BattleHarness::CheckInvariants(StatusCheck statusCheck) const {
  std::vector<Violation> found;
  auto add = [&](int unit, const std::string& what) { found.push_back({unit, what}); };

  // The count must be one past the highest live record, so gaps are allowed. With records 0 and 5
  // in use, the count must be 6.
  int highest = -1;
  for (int u = 0; u < kMaxUnits; ++u)
    if (gUnit[u].inUse) highest = u;
  if (gUnitCount != highest + 1)
    add(-1, "unit count " + std::to_string(gUnitCount) + ", recount " + std::to_string(highest + 1));

  for (int u = 0; u < kMaxUnits; ++u) {
    const UnitRecord& r = gUnit[u];
    if (!r.inUse) continue;
    const int suppression = r.suppression;
    const int status = r.status;
    if (suppression > 99) add(u, "suppression " + std::to_string(suppression));
    if (status > STATUS_BURNING) add(u, "status " + std::to_string(status));

    // Status 0..3 is what the last suppression update made of it.
    if (statusCheck == StatusCheck::kFollowsSuppression && status <= STATUS_ROUTED &&
        r.reinforceTurn == 0 && !ClassIsFixedWing(r.unitClass)) {
      int expected = r.unitClass == 47 ? STATUS_READY : ExpectedStatus(r.morale, r.suppression);
      if (gPref[PREF_MORALE] == 0) expected = STATUS_READY;
      if (status != expected)
        add(u, "status " + std::to_string(status) + " with suppression " + std::to_string(suppression) +
                   " and morale " + std::to_string(r.morale) + ", expected " + std::to_string(expected));
    }

    if (status == STATUS_DESTROYED || status == STATUS_BURNING) {
      if (r.men != 0) add(u, "destroyed with " + std::to_string(r.men) + " men");
      if (gLoc[u].hidden) add(u, "destroyed and hidden");
      if (r.passenger != -1) add(u, "destroyed carrier holds passenger " + std::to_string(r.passenger));
    }

    // A carried unit must be named back by its carrier's passenger link, and it must have no map
    // position, (-1, -1).
    const int16_t by = r.carriedBy;
    if (by != -1) {
      if (by < 0 || by >= kMaxUnits || !gUnit[by].inUse) {
        add(u, "carried by dead or invalid unit " + std::to_string(by));
      } else if (gUnit[by].passenger != u) {
        add(u, "carried by " + std::to_string(by) + " whose next passenger is " +
                   std::to_string(gUnit[by].passenger));
      }
      if (gLoc[u].x != -1 || gLoc[u].y != -1) add(u, "carried but on the map");
    }
    const int16_t next = r.passenger;
    if (next != -1) {
      if (next < 0 || next >= kMaxUnits || !gUnit[next].inUse) {
        add(u, "passenger is dead or invalid unit " + std::to_string(next));
      } else if (gUnit[next].carriedBy != u) {
        add(u, "passenger " + std::to_string(next) + " says it is carried by " +
                   std::to_string(gUnit[next].carriedBy));
      }
    }
    // Partners and a crew and its vehicle name each other: a link that
    // names a freed record, or one that a new unit has taken since, is not
    // named back.
    const int16_t partner = r.carrierPartner;
    const int16_t vehicle = r.crewVehicle;
    // The back link is only read when the index is in range, and it is -1 otherwise.
    const struct {
      const char* what;
      int16_t link;
      int16_t back;
    } pairs[] = {
        {"partner", partner, IsUnitIndex(partner) ? gUnit[partner].carrierPartner : int16_t{-1}},
        {"crew link", vehicle, IsUnitIndex(vehicle) ? gUnit[vehicle].crewVehicle : int16_t{-1}},
    };
    for (const auto& pair : pairs) {
      if (pair.link == -1) continue;
      const std::string link = std::to_string(pair.link);
      if (!IsUnitIndex(pair.link) || !gUnit[pair.link].inUse) {
        add(u, std::string(pair.what) + " is dead or invalid unit " + link);
      } else if (pair.back != u) {
        add(u, std::string(pair.what) + " " + link + " names " + std::to_string(pair.back));
      }
    }
    // Chains end: no unit reaches itself going up.
    int current = u;
    // Follows carriedBy upward. Reaching u again, or taking kMaxUnits steps, counts as a loop. The
    // step cap also catches a loop that never returns to u, such as u→A→B→A.
    for (int steps = 0; steps <= kMaxUnits; ++steps) {
      const int16_t up = gUnit[current].carriedBy;
      if (up < 0 || up >= kMaxUnits) break;
      current = up;
      if (current == u || steps == kMaxUnits) {
        add(u, "passenger chain loops");
        break;
      }
    }
  }
  return found;
}

// Violations of the table as a whole (unit -1) are written without a unit prefix.
std::string BattleHarness::InvariantReport(StatusCheck status) const {
  std::ostringstream out;
  for (const Violation& v : CheckInvariants(status)) {
    if (v.unit >= 0) out << "unit " << v.unit << ": ";
    out << v.what << "\n";
  }
  return out.str();
}

void FacingSidesTest::SetUp() {
  // The base SetUp runs first so that the harness exists. The dummy weapon then takes slot 0,
  // because AddWeapon takes the first free slot of the table it just cleared.
  BattleTest::SetUp();
  gScenario.homeEdge[0] = 0;
  gScenario.homeEdge[1] = 1;
  battle->AddWeapon("Dummy", 1);
}

}  // namespace battletest
