#include "flow/user_campaign_carry.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

#include "battle/destruction.h"
#include "flow/battle_flow.h"
#include "mapgen/building_sites.h"
#include "mapgen/shore_heights.h"
#include "runtime/memory_pool.h"
#include "save/save_container.h"
#include "ui/animation.h"
#include "ui/colour_cycle.h"
#include "ui/map_resources.h"
#include "world/battle_state.h"
#include "world/map_data.h"
#include "world/map_objects.h"
#include "world/scenario.h"
#include "world/units.h"

uint8_t gSecondMerge = 0;
uint8_t gCarryOverRefused = 0;
char gCarryOverMessage[128];

namespace {

// The seven work tables, all from the pool or none.
struct WorkTables {
  UnitRecord* oldUnits = nullptr;
  LeaderRecord* oldLeaders = nullptr;
  FormationRecord* oldForms = nullptr;
  UnitRecord* units = nullptr;
  LeaderRecord* leaders = nullptr;
  FormationRecord* forms = nullptr;
  MapObject* loc = nullptr;

  bool Take() {
    oldUnits = static_cast<UnitRecord*>(PoolAlloc(sizeof gUnit));
    oldLeaders = static_cast<LeaderRecord*>(PoolAlloc(sizeof gLeader));
    oldForms = static_cast<FormationRecord*>(PoolAlloc(sizeof gForm));
    units = static_cast<UnitRecord*>(PoolAllocZeroed(kMaxUnits, sizeof(UnitRecord)));
    leaders = static_cast<LeaderRecord*>(PoolAllocZeroed(kMaxUnits, sizeof(LeaderRecord)));
    forms = static_cast<FormationRecord*>(PoolAllocZeroed(kMaxFormations, sizeof(FormationRecord)));
    loc = static_cast<MapObject*>(PoolAlloc(sizeof gLoc));
    return oldUnits && oldLeaders && oldForms && units && leaders && forms && loc;
  }
  ~WorkTables() {
    PoolFree(oldUnits);
    PoolFree(oldLeaders);
    PoolFree(oldForms);
    PoolFree(units);
    PoolFree(leaders);
    PoolFree(forms);
    PoolFree(loc);
  }
};

// One group of units copied into the new tables (the player's force, the
// auxiliaries, the enemy) with its own unit number map.
struct Group {
  const UnitRecord* units;
  const LeaderRecord* leaders;
  const FormationRecord* forms;
  int16_t unitMap[kMaxUnits];
  int16_t picked[kMaxUnits];
  int count = 0;
  Group(const UnitRecord* u, const LeaderRecord* l, const FormationRecord* f) : units(u), leaders(l), forms(f) {
    for (int16_t& m : unitMap) m = -1;
  }
};

// A unit can be taken only with a formation the table holds.
bool HasFormation(const UnitRecord& u) { return u.formation < kMaxFormations; }

int16_t Mapped(const int16_t* map, int16_t link) { return IsUnitIndex(link) ? map[link] : static_cast<int16_t>(-1); }

class Merge {
 public:
  explicit Merge(WorkTables& t) : t_(t) {
    for (int16_t& m : carriedForms_) m = -1;
    for (int16_t& m : loadedForms_) m = -1;
    for (auto& map : sourceUnits_)
      for (int16_t& m : map) m = -1;
  }

  void Pick(Group& g, bool (*wanted)(const UnitRecord&)) {
    for (int n = 0; n < kMaxUnits; ++n) {
      const UnitRecord& u = g.units[n];
      if (!u.inUse || !HasFormation(u) || !wanted(u)) continue;
      g.picked[g.count++] = static_cast<int16_t>(n);
    }
  }

  // Units and formations the groups add up to, before anything is copied.
  void Count(const Group& g, bool carried, int* units, int* forms) const {
    *units += g.count;
    bool seen[kMaxFormations] = {};
    for (int i = 0; i < g.count; ++i) {
      const int f = g.units[g.picked[i]].formation;
      const int16_t* map = carried ? countedCarried_ : countedLoaded_;
      if (seen[f] || map[f]) continue;
      seen[f] = true;
      ++*forms;
    }
  }
  // Formations already counted by an earlier group of the same source.
  void MarkCounted(const Group& g, bool carried) {
    int16_t* map = carried ? countedCarried_ : countedLoaded_;
    for (int i = 0; i < g.count; ++i) map[g.units[g.picked[i]].formation] = 1;
  }

  // Copies the group's units with their leaders, and their formations when
  // first met. withObject: the unit's loaded map object (and, for the
  // enemy, its dug-in mark) go along; else it waits off the map.
  void Copy(Group& g, bool carried, bool withObject, bool withDugIn, bool numberForms) {
    int16_t* formMap = carried ? carriedForms_ : loadedForms_;
    for (int i = 0; i < g.count; ++i) {
      const int16_t from = g.picked[i];
      const int16_t to = static_cast<int16_t>(nextUnit_++);
      g.unitMap[from] = to;
      sourceUnits_[carried ? 0 : 1][from] = to;
      UnitRecord& u = t_.units[to];
      u = g.units[from];
      const int f = u.formation;
      if (formMap[f] < 0) {
        const int16_t nf = static_cast<int16_t>(nextForm_++);
        formMap[f] = nf;
        t_.forms[nf] = g.forms[f];
        formSource_[nf] = carried ? 0 : 1;
        if (numberForms) t_.forms[nf].number = nf;
        gFormCon[nf] = u.side == 1 ? 1 : 0;
      }
      u.formation = static_cast<uint16_t>(formMap[f]);
      u.leader = to;
      t_.leaders[to] = g.leaders[from];
      t_.leaders[to].unit = to;
      // A target or a spotter named by number would now name another unit.
      if (u.order >= 0 && u.order < kMaxUnits) u.order = ORDER_NONE;
      u.spotter = -1;
      if (withObject) {
        t_.loc[to] = gLoc[from];
        if (withDugIn) t_.loc[LOC_DUG_IN + to] = gLoc[LOC_DUG_IN + from];
      } else {
        MapObject& o = t_.loc[to];
        o.x = -1;
        o.y = -1;
        o.side = u.side;
        o.hidden = 0;
        o.stackPosition = 0;
        o.stackCount = 0;
      }
    }
  }

  // The group's carrier, passenger, pairing and crew links, through its own
  // map: a link to a unit the group did not bring becomes -1.
  void Relink(const Group& g) {
    for (int i = 0; i < g.count; ++i) {
      UnitRecord& u = t_.units[g.unitMap[g.picked[i]]];
      u.carriedBy = Mapped(g.unitMap, u.carriedBy);
      u.passenger = Mapped(g.unitMap, u.passenger);
      u.carrierPartner = Mapped(g.unitMap, u.carrierPartner);
      u.crewVehicle = Mapped(g.unitMap, u.crewVehicle);
    }
  }

  // A formation's headquarters, commander and superior are unit numbers
  // too: they follow their units to the new numbers, or go (-1) when their
  // unit was not taken; the command links are repaired afterwards.
  void RelinkFormations() {
    for (int f = 0; f < nextForm_; ++f) {
      const int16_t* map = sourceUnits_[formSource_[f]];
      FormationRecord& form = t_.forms[f];
      form.hqUnit = Mapped(map, form.hqUnit);
      form.commander = Mapped(map, form.commander);
      form.superiorHq = Mapped(map, form.superiorHq);
    }
  }

  int Units() const { return nextUnit_; }

 private:
  WorkTables& t_;
  int nextUnit_ = 0;
  int nextForm_ = 0;
  int16_t carriedForms_[kMaxFormations];
  int16_t loadedForms_[kMaxFormations];
  int16_t countedCarried_[kMaxFormations] = {};
  int16_t countedLoaded_[kMaxFormations] = {};
  // New unit numbers by source (0 the carried tables, 1 the loaded battle).
  int16_t sourceUnits_[2][kMaxUnits];
  uint8_t formSource_[kMaxFormations] = {};
};

bool Side0(const UnitRecord& u) { return u.side == 0; }
bool Side0Core(const UnitRecord& u) { return u.side == 0 && u.auxiliary == 0; }
bool Side0Auxiliary(const UnitRecord& u) { return u.side == 0 && u.auxiliary > 0; }
bool Side1(const UnitRecord& u) { return u.side == 1; }

// The campaign's record in the header outlives the node's stored battle.
void PutBackCampaignRecord(const ScenarioHeader& kept) {
  gScenario.nation[0] = kept.nation[0];
  gScenario.locationId = kept.locationId;
  gScenario.result[0] = kept.result[0];
  gScenario.result[1] = kept.result[1];
  gScenario.campaignNode = kept.campaignNode;
  gScenario.battlesFought = kept.battlesFought;
  std::memcpy(gScenario.resultCount, kept.resultCount, sizeof gScenario.resultCount);
  // The campaign set-up and the running totals: campaignBattles up to and
  // including lossesTotal.
  constexpr size_t first = offsetof(ScenarioHeader, campaignBattles);
  constexpr size_t end = offsetof(ScenarioHeader, menLost);
  static_assert(end - first == 106);
  std::memcpy(reinterpret_cast<uint8_t*>(&gScenario) + first, reinterpret_cast<const uint8_t*>(&kept) + first,
              end - first);
  std::memcpy(gScenario.menLost, kept.menLost, sizeof gScenario.menLost);
  std::memcpy(gScenario.score, kept.score, sizeof gScenario.score);
  std::memcpy(gScenario.losses, kept.losses, sizeof gScenario.losses);
  gScenario.homeEdge[1] = static_cast<uint8_t>(1 - (gScenario.homeEdge[0] ? 1 : 0));
}

}  // namespace

bool CarryOverUserCampaignForce(int campaign, int node, bool fixedCoreStart) {
  gCarryOverRefused = 0;
  gCarryOverMessage[0] = 0;
  DisableColourCycling();
  PauseAnimations();
  const uint8_t campNum = gCampNum;
  const int32_t money = gMoney;
  const uint16_t mineBuy = gMineBuy;
  WorkTables t;
  if (!t.Take()) return false;

  std::memcpy(t.oldUnits, gUnit, sizeof gUnit);
  std::memcpy(t.oldLeaders, gLeader, sizeof gLeader);
  std::memcpy(t.oldForms, gForm, sizeof gForm);
  const ScenarioHeader kept = gScenario;
  // Who plays each side is the campaign's, not what the battle file's author
  // last chose: the record goes on with the campaign's saved games.
  const EmailRecord control = gEmail;
  if (!LoadContainer(SAVE_CAMPAIGN_BATTLE, campaign, node, gDefaultChunks)) return false;
  gEmail = control;

  std::memcpy(t.loc, gLoc, sizeof gLoc);
  // The loaded battle's units leave the new map-object table; the ones
  // taken over come back under their new numbers.
  for (int n = 0; n < kMaxUnits; ++n) {
    for (int object : {LOC_UNITS + n, LOC_DUG_IN + n}) {
      t.loc[object].x = -1;
      t.loc[object].y = -1;
      t.loc[object].stackPosition = 0;
      t.loc[object].stackCount = 0;
    }
  }
  ResetMapBorder();
  RecomputeHexHeights();
  LevelLargeBuildingSites();
  gMoney = money;
  PutBackCampaignRecord(kept);

  Merge merge(t);
  Group own(fixedCoreStart ? gUnit : t.oldUnits, fixedCoreStart ? gLeader : t.oldLeaders,
            fixedCoreStart ? gForm : t.oldForms);
  Group auxiliaries(gUnit, gLeader, gForm);
  Group enemy(gUnit, gLeader, gForm);
  merge.Pick(own, fixedCoreStart ? Side0Core : Side0);
  if (campNum == 3 && gSecondMerge == 0 && node > 0) merge.Pick(auxiliaries, Side0Auxiliary);
  merge.Pick(enemy, Side1);

  int units = 0, forms = 0;
  merge.Count(own, !fixedCoreStart, &units, &forms);
  merge.MarkCounted(own, !fixedCoreStart);
  merge.Count(auxiliaries, false, &units, &forms);
  merge.MarkCounted(auxiliaries, false);
  merge.Count(enemy, false, &units, &forms);
  if (units > kMaxUnits || forms > kMaxFormations) {
    std::snprintf(gCarryOverMessage, sizeof gCarryOverMessage,
                  "Too many troops for this battle: %d units and %d formations (at most %d and %d)", units, forms,
                  kMaxUnits, kMaxFormations);
    gCarryOverRefused = 1;
    gMineBuy = mineBuy;
    return false;
  }

  std::memset(gFormCon, 0, sizeof gFormCon);
  merge.Copy(own, !fixedCoreStart, fixedCoreStart, false, false);
  if (fixedCoreStart) {
    for (int i = 0; i < own.count; ++i) {
      UnitRecord& u = t.units[own.unitMap[own.picked[i]]];
      u.coreUnit = 1;
      u.reinforceTurn = 0;
      u.arrivalX = 0;
      u.arrivalY = 0;
    }
  }
  merge.Copy(auxiliaries, false, true, false, true);
  merge.Relink(own);
  merge.Relink(auxiliaries);
  merge.Copy(enemy, false, true, true, false);
  merge.Relink(enemy);
  merge.RelinkFormations();

  std::memcpy(gUnit, t.units, sizeof gUnit);
  std::memcpy(gLeader, t.leaders, sizeof gLeader);
  std::memcpy(gForm, t.forms, sizeof gForm);
  std::memcpy(gLoc, t.loc, sizeof gLoc);
  std::memset(gTypeSlots, 0, sizeof gTypeSlots);
  std::memset(gWeaponSlots, 0, sizeof gWeaponSlots);
  RecountUnits(-1);
  RepairCommandLinks();
  ReloadUnitTypes(0);
  AssignFigureSets();
  for (int u = 0; u < UnitLoopBound(); ++u) {
    if (!gUnit[u].inUse) continue;
    AssignUnitIcon(gUnit[u].side, u);
    SetFootUnitIcon(static_cast<int16_t>(u));
  }
  gMineBuy = mineBuy;
  gMineBuy2[0] = static_cast<int16_t>(gMineBuy);
  return true;
}
