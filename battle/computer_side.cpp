#include "battle/computer_side.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "world/class_tables.h"
#include "battle/destruction.h"
#include "battle/fire.h"
#include "battle/line_of_sight.h"
#include "battle/suppression.h"
#include "world/unit_refs.h"
#include "ui/map_draw.h"
#include "world/map_objects.h"
#include "ui/map_view.h"
#include "ui/panes.h"
#include "world/preferences.h"
#include "runtime/resources.h"
#include "save/save_blocks.h"
#include "world/scenario.h"
#include "ui/text.h"
#include "ui/toolkit.h"
#include "world/units.h"
#include "world/map_data.h"
#include "platform/sal.h"

uint8_t gKeyPressed = 0;
uint8_t gTakeOverRequest = 0;
uint8_t gSmoothMove = 0;
uint64_t gNearestEnemyRecords = 0;
ScreenServiceFn gShowObjectiveFlags = nullptr;
ScreenServiceFn gPreferencesScreen = nullptr;
ScreenServiceFn gRebuildBattleScreen = nullptr;
MissionPanelFn gDrawMissionPanel = nullptr;

namespace {

constexpr int kMaxZoom = 5;

void KeyMessage(const char* text) {
  ClearMessagePane();
  PrintAt(18, 4, "%s", text);
  PumpAndPresent();
  MessagePause();
}

int16_t Toggle(int16_t value) { return value ? 0 : 1; }

bool IsExcludedFromPairing(uint8_t c) {
  return ClassIn(c, {21, 22, 38, 128, 130, 133, 137, 181, 245});
}
bool IsPairingMotorcycle(uint8_t c) { return ClassIn(c, {49, 187, 188}); }

// 2 carrier, 4 infantry, 0 no part in the pairing.
int PairingRole(int16_t u) {
  const UnitRecord& r = gUnit[u];
  if (ClassIsAircraft(r.unitClass) || r.aircraft) return 0;
  const int category = gClassCategory[r.unitClass];
  if (category == 2) return (gWideRiver && !r.boatCarried) ? 0 : 2;
  return category == 4 ? 4 : 0;
}

bool Vehicle(int16_t u) { return gUnit[u].motorised != 0; }

// Eligible to take part: the state limits and the classes left out.
bool MayPair(int16_t u) {
  const UnitRecord& r = gUnit[u];
  if (IsPairingMotorcycle(r.unitClass) || IsExcludedFromPairing(r.unitClass) || r.passenger >= 0)
    return false;
  return Vehicle(u) ? r.status <= STATUS_PINNED : r.status == STATUS_READY;
}

bool InGoodOrder(int16_t u) {
  const UnitRecord& r = gUnit[u];
  return Vehicle(u) ? r.status == STATUS_READY : r.status <= STATUS_PINNED;
}

// A fresh record's partner word is 0, which counts as none too.
bool HasPartner(int16_t u) {
  return gUnit[u].carrierPartner > 0 && IsUnitRef(gUnit[u].carrierPartner);
}

// A record as the enemy searches read it: the unit and its map object.
struct ListedRecord {
  const UnitRecord* unit;
  const MapObject* place;
};

// The records of each side below the loop bound, in ascending order, as
// they stood when listed; every record the side held then and holds now is
// among them (a record changes side only as it is given one).
struct SideLists {
  bool keep = false, listed = false;
  uint32_t sidesGiven = 0;
  int limit = 0;
  std::vector<ListedRecord> records[2];
};
SideLists gSideLists;

const std::vector<ListedRecord>* SideRecords(int side) {
  SideLists& l = gSideLists;
  if (!l.keep || side < 0 || side > 1) return nullptr;
  const int limit = UnitLoopBound();
  if (!l.listed || l.sidesGiven != gUnitSidesGiven || l.limit != limit) {
    for (auto& list : l.records) list.clear();
    for (int16_t i = 0; i < limit; ++i)
      if (gUnit[i].side < 2) l.records[gUnit[i].side].push_back({&gUnit[i], &gLoc[i]});
    l.listed = true;
    l.sidesGiven = gUnitSidesGiven;
    l.limit = limit;
  }
  return &l.records[side];
}

bool RangeBound(const MapObject& o) { return InDistanceWindow(o.x, o.y); }

// Which enemies a search measures: all, those not hidden, or both at once.
enum class Sought { kAll, kVisible, kBoth };

// The nearest enemy among the records at(0) .. at(count - 1), read in that
// (ascending) order: the first of those equally near is named. The unit's
// own place is looked up once; an enemy's only when its record qualifies.
// Sought::kBoth answers for the visible and leaves the nearest distance of
// all in *ofAll.
template <Sought kSought, typename RecordAt>
int NearestAmong(const MapObject& from, int other, int count, RecordAt at, int16_t* nearest,
                 int* ofAll) {
  int best = 999, bestOfAll = 999;
  const MapObject* found = nullptr;
  // An enemy outside the window of rows and columns that could better the
  // best found cannot better it (nor, the visible found, the best of all,
  // which is nearer still or as near). A best of 0 or less leaves no such
  // hex. A hidden enemy, which Sought::kBoth measures only for the best of
  // all, has a window of its own about that best.
  // Where the unit itself stands beyond that, the window holds every place.
  const bool bound = RangeBound(from);
  // (An offset from the window's first row or column is taken as 32 bits
  // unsigned; a window of more lines than that holds every offset.)
  struct Window {
    int rowLow = 0, columnLow = 0;
    uint64_t lines = 0;
    void Set(const MapObject& from, int best, bool bound) {
      rowLow = from.y - best + 1;
      columnLow = from.x - best + 1;
      lines = !bound ? UINT64_MAX : best > 0 ? 2u * best - 1u : 0u;
    }
    bool Outside(const MapObject& place) const {
      return uint64_t{static_cast<uint32_t>(place.y - rowLow)} >= lines ||
             uint64_t{static_cast<uint32_t>(place.x - columnLow)} >= lines;
    }
  } window, windowOfAll;
  window.Set(from, best, bound);
  windowOfAll.Set(from, bestOfAll, bound);
  for (int k = 0; k < count; ++k) {
    const ListedRecord l = at(k);
    // The visible search asks first whether the record is hidden, from its
    // short object record, and passes over a hidden one without reading its
    // unit record at all.
    if (kSought == Sought::kVisible && l.place->hidden) continue;
    const UnitRecord& r = *l.unit;
    // Where the record stands is asked next: outside the window it cannot
    // better the best, whatever else it holds, and most records lie there.
    // The window of the best of all lies within it.
    const MapObject& place =
        r.carriedBy >= 0 ? gLoc[RangePlace(static_cast<int>(l.place - gLoc))] : *l.place;
    if (window.Outside(place) && RangeBound(place)) continue;
    const bool hidden = kSought == Sought::kBoth && l.place->hidden;
    if (hidden && windowOfAll.Outside(place) && RangeBound(place)) continue;
    if (!r.inUse || r.side != other || r.offMapClass || r.status > STATUS_PINNED) continue;
    const int d = PlacesRange(from, place);
    if (kSought == Sought::kBoth && d < bestOfAll) {
      bestOfAll = d;
      windowOfAll.Set(from, bestOfAll, bound);
    }
    if (d < best && !hidden) {
      best = d;
      found = l.place;
      window.Set(from, best, bound);
    }
  }
  *nearest = found ? static_cast<int16_t>(found - gLoc) : int16_t{-1};
  if (kSought == Sought::kBoth) *ofAll = bestOfAll;
  return best;
}

// For Sought::kBoth the visible enemy's distance is returned and that of
// all left in *ofAll.
int NearestEnemy(int unit, Sought sought, int16_t* enemy, int* ofAll = nullptr) {
  gThreatUnit = -1;
  if (enemy) *enemy = -1;
  if (ofAll) *ofAll = 999;
  if (!IsUnitRef(unit)) return 999;
  const int other = 1 - gUnit[unit].side;
  // UnitRange to each enemy, with the unit's own place looked up once.
  const MapObject from = gLoc[RangePlace(unit)];
  // Every record, or only the enemy's side where those are listed; in
  // ascending order either way, so that of enemies equally near the first
  // is named.
  const std::vector<ListedRecord>* listed = SideRecords(other);
  const int limit = listed ? static_cast<int>(listed->size()) : UnitLoopBound();
  gNearestEnemyRecords += static_cast<uint64_t>(limit);
  int16_t found = -1;
  const auto search = [&](auto at) {
    switch (sought) {
      case Sought::kAll:
        return NearestAmong<Sought::kAll>(from, other, limit, at, &found, ofAll);
      case Sought::kVisible:
        return NearestAmong<Sought::kVisible>(from, other, limit, at, &found, ofAll);
      case Sought::kBoth:
        break;
    }
    return NearestAmong<Sought::kBoth>(from, other, limit, at, &found, ofAll);
  };
  int best;
  if (listed) {
    const ListedRecord* records = listed->data();
    best = search([records](int k) { return records[k]; });
  } else {
    best = search([](int k) { return ListedRecord{&gUnit[k], &gLoc[k]}; });
  }
  if (enemy) *enemy = found;
  return best;
}

}  // namespace

void ComputerTurnProgress(int count, int side, int mission) {
  if (count % 10 != 0) return;
  if (gDrawMissionPanel) gDrawMissionPanel(side, mission);
  PumpAndPresent();
}

bool IsAttackHelicopter(int unit) {
  if (!IsUnitRef(unit)) return false;
  const UnitRecord& r = gUnit[unit];
  if (r.unitClass != 53 && r.unitClass != 204) return false;
  for (int k = 0; k < 4; ++k) {
    const int16_t w = r.weaponSlot[k];
    if (w < 0 || w >= kWeaponSlotCount) continue;
    const WeaponSlot& s = gWeaponSlots[w];
    const bool antiTank = s.weaponClass == 13 || s.weaponClass == 20 || s.weaponClass == 21;
    if ((s.kill[AMMO_HE] > 12 || antiTank) && s.warhead > 1) return true;
  }
  return false;
}

void TurnStepHook(int /*step*/) {
  // the step codes carry no behaviour
}

void BattleHotkeys() {
  SalServeMessages();
  const int key = gPendingKey;
  gPendingKey = 0;
  char text[40];
  switch (key) {
    case 0:
      break;
    case ',':
    case 'y':
      gPref[PREF_DELAY] = static_cast<int16_t>(gPref[PREF_DELAY] >= 4 ? 0 : gPref[PREF_DELAY] + 1);
      std::snprintf(text, sizeof text, "Delay Length %d", gPref[PREF_DELAY]);
      KeyMessage(text);
      break;
    case '[':
      gPref[PREF_FAST_ART] = 1;
      break;
    case ']':
      gPref[PREF_ID_TAG] = Toggle(gPref[PREF_ID_TAG]);
      break;
    case 'a':
      gPref[PREF_ANIMATION] = Toggle(gPref[PREF_ANIMATION]);
      KeyMessage(gPref[PREF_ANIMATION] ? "ANIMATIONS ON" : "Animations Off");
      break;
    case 'm':
      gSmoothMove = gSmoothMove ? 0 : 1;
      KeyMessage(gSmoothMove ? "SMOOTH MOVE ON" : "Smooth Move Off");
      break;
    case 's':
      gPref[PREF_SOUND] = Toggle(gPref[PREF_SOUND]);
      gPref[PREF_MUSIC] = gPref[PREF_SOUND];
      KeyMessage(gPref[PREF_SOUND] ? "SOUND ON" : "Sound Off");
      break;
    case 'o':
      if (gShowObjectiveFlags) gShowObjectiveFlags();
      break;
    case 'p':
      if (gPreferencesScreen) gPreferencesScreen();
      if (gRebuildBattleScreen) gRebuildBattleScreen();
      break;
    case 'u':
      gSmokeDisplay = gSmokeDisplay ? 0 : 1;
      break;
    case 'z':
      gZoom = static_cast<int16_t>(gZoom >= kMaxZoom ? 0 : gZoom + 1);
      if (gLiveDisplay) CentreViewOn(gCursorX, gCursorY, 1, gViewSide);
      break;
    default:
      gKeyPressed = 1;
      break;
  }
}

int CountSpottedEnemies(int unit) {
  gThreatUnit = -1;
  if (!IsUnitRef(unit)) return 0;
  const int16_t side = gLoc[unit].side;
  const MapObject from = gLoc[RangePlace(unit)];
  int count = 0, best = 0, threat = -1;
  // Only the records the unit sees can count, and few of them are seen: the
  // row of the spotting table is searched for them, in ascending order, so
  // that of enemies equally near the first is named.
  const uint8_t* seen = gLosList[unit];
  const int limit = UnitLoopBound();
  for (int at = 0; at < limit; ++at) {
    const void* next = std::memchr(seen + at, 1, static_cast<size_t>(limit - at));
    if (!next) break;
    at = static_cast<int>(static_cast<const uint8_t*>(next) - seen);
    const int16_t i = static_cast<int16_t>(at);
    if (gLoc[i].x < 0 || gLoc[i].y < 0) continue;
    const UnitRecord& r = gUnit[i];
    if (r.status > STATUS_ROUTED || r.side == side) continue;
    ++count;
    const int d = PlacesRange(from, gLoc[r.carriedBy >= 0 ? RangePlace(i) : i]);
    if (threat < 0 || d < best) {
      best = d;
      threat = i;
    }
  }
  gThreatUnit = static_cast<int16_t>(threat);
  return count;
}

int NearestEnemyDistance(int unit) { return NearestEnemy(unit, Sought::kAll, nullptr); }

void KeepSideLists(bool keep) {
  gSideLists.keep = keep;
  gSideLists.listed = false;
}

int NearestVisibleEnemy(int unit, int16_t* enemy) {
  return NearestEnemy(unit, Sought::kVisible, enemy);
}

int NearestEnemyAndVisible(int unit, int* visibleDistance, int16_t* enemy) {
  int ofAll = 999;
  *visibleDistance = NearestEnemy(unit, Sought::kBoth, enemy, &ofAll);
  return ofAll;
}

void UnpairCarrierPartner(int unit) {
  if (!IsUnitRef(unit)) return;
  const int16_t p = gUnit[unit].carrierPartner;
  if (IsUnitRef(p) && p != unit && gUnit[p].carrierPartner == unit) gUnit[p].carrierPartner = -1;
  gUnit[unit].carrierPartner = -1;
}

void PairCarrierPartners(int a, int b) {
  if (!IsUnitRef(a) || !IsUnitRef(b) || a == b) return;
  UnpairCarrierPartner(a);
  UnpairCarrierPartner(b);
  gUnit[a].carrierPartner = static_cast<int16_t>(b);
  gUnit[b].carrierPartner = static_cast<int16_t>(a);
}

void PairInfantryWithCarriers(int side) {
  if (side < 0 || side > 1) return;
  const bool computer = ComputerPlaysSide(side);
  const int mission = gScenario.mission[side];
  if (!computer || (mission != 0 && mission != 1)) return;

  for (int16_t u = 0; u < UnitLoopBound(); ++u) {
    UnitRecord& r = gUnit[u];
    if (!r.inUse || r.side != side) continue;
    const int role = PairingRole(u);
    if (role == 0) continue;
    if (!MayPair(u)) {
      UnpairCarrierPartner(u);
      continue;
    }
    if (HasPartner(u)) {
      const int16_t p = r.carrierPartner;
      if (gUnit[p].inUse && InGoodOrder(p) && gUnit[p].speed > 0) continue;
    }
    UnpairCarrierPartner(u);
    const int want = role == 2 ? 4 : 2;
    int16_t best = -1;
    int bestRange = 0;
    for (int16_t c = 0; c < UnitLoopBound(); ++c) {
      if (c == u || !gUnit[c].inUse || gUnit[c].side != side || PairingRole(c) != want) continue;
      if (!MayPair(c) || HasPartner(c)) continue;
      const int d = UnitRange(u, c);
      if (best < 0 || d < bestRange) {
        best = c;
        bestRange = d;
      }
    }
    if (best >= 0) PairCarrierPartners(u, best);
  }
}

void PhaseEndUnitSweep() {
  for (int16_t u = 0; u < UnitLoopBound(); ++u) {
    UnitRecord& r = gUnit[u];
    if (!r.inUse) continue;
    if (r.unitClass != 210 && r.unitClass != 211) {
      for (int k = 0; k < 4; ++k) {
        const int16_t w = r.weaponSlot[k];
        if (w >= 0 && w < kWeaponSlotCount && gWeaponSlots[w].weaponClass == 15)
          r.weaponDisabled[k] = 1;
      }
    }
    if (r.swim || r.carriedBy >= 0 || r.offMapClass || r.reinforceTurn || r.aircraft ||
        ClassIsAircraft(r.unitClass))
      continue;
    const int16_t x = gLoc[u].x, y = gLoc[u].y;
    if (r.offMap || !InMapStorage(x, y)) continue;
    const HexRecord& hex = gBlock[x][y];
    const bool deep = (hex.flags & HEX_WATER) && hex.height < -1;
    const bool crossing =
        (hex.flags & (HEX_WOOD_BRIDGE | HEX_STONE_BRIDGE | HEX_STREAM | HEX_SWAMP)) != 0;
    if (!deep || crossing) continue;
    DestroyUnit(u, 1, -1);
    RemoveObject(u);
  }
}
