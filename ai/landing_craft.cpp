// Landing craft for a beach assault.
#include "ai/landing_craft.h"

#include <cctype>
#include <cstring>
#include <span>

#include "battle/destruction.h"
#include "battle/transport.h"
#include "formats/oob.h"
#include "formats/oob_texts.h"
#include "platform/vfx.h"
#include "ui/map_resources.h"
#include "ui/panes.h"
#include "ui/text.h"
#include "ui/toolkit.h"
#include "ui/waits.h"
#include "world/class_tables.h"
#include "world/hexgeom.h"
#include "world/map_objects.h"
#include "world/random.h"
#include "world/scenario.h"
#include "world/unit_creation.h"
#include "world/units.h"

namespace {

// The marker for a craft type that the nation's order of battle does not offer; a unit whose craft
// type is kNone gets no craft.
constexpr int kNone = 999;
constexpr int kAssault = 0;
constexpr uint8_t kHeavyAmphib = 34, kLandingBarge = 41, kAmphib = 33;
constexpr int kInfantryCraftLimit = 40;  // from the 41st infantry craft on, barges are used
constexpr int kTitlePane = 4;

// Classes that swim, fly, are boats or are craft themselves.
bool NeedsNoCraft(uint8_t c) {
  switch (c) {
    case 33: case 34: case 35: case 41: case 42: case 43: case 44: case 46: case 50: case 53:
    case 134: case 135: case 197: case 198: case 199: case 203: case 204: case 205: case 221: case 222:
      return true;
    default:
      return false;
  }
}

// For a battle in month 3 of 1944, an entry from month 6 of 1943 to month 2 of 1944 fails the last
// test, because month 2 is before month 3 of its final year.
bool AvailableAtBattleDate(std::span<const uint8_t> image, int k) {
  const int year = gScenario.year, month = gScenario.month;
  const int fromYear = OobByte(image, kOobUnitFirstYear, k), toYear = OobByte(image, kOobUnitLastYear, k);
  const int fromMonth = OobByte(image, kOobUnitFirstMonth, k), toMonth = OobByte(image, kOobUnitLastMonth, k);
  if (fromYear > year || year > toYear) return false;
  if (fromYear == year && fromMonth > month) return false;
  if (toYear == year && toMonth < month) return false;
  return true;
}

struct CraftTypes {
  int infantry = kNone, vehicle = kNone;
};

// The last fitting type of each kind in order-of-battle order.
CraftTypes PickCraftTypes(int nation) {
  CraftTypes types;
  const uint8_t* data = LoadOobFile(nation);
  if (!data) return types;
  const std::span<const uint8_t> image(data, kOobFileSize);
  int barge = kNone;
  for (int k = 0; k < kOobUnitEntries; ++k) {
    const uint8_t c = OobByte(image, kOobUnitClass, k);
    if (c != kHeavyAmphib && c != kLandingBarge) continue;
    if (!AvailableAtBattleDate(image, k)) continue;
    const int carry = OobByte(image, kOobUnitCarry, k);
    // Later entries overwrite earlier ones, so the last qualifying entry wins. An infantry craft
    // must be a heavy amphibian with a carry of at least 13, and a vehicle craft a barge with a
    // carry of at least 248.
    if (c == kHeavyAmphib && carry >= 13) types.infantry = k;
    if (c == kLandingBarge && carry >= 248) types.vehicle = k;
    if (c == kLandingBarge && carry >= 13) barge = k;
  }
  // With no heavy amphibian, any barge with a carry of at least 13 carries infantry; this may
  // still leave kNone.
  if (types.infantry == kNone) types.infantry = barge;
  return types;
}

bool OfSide(int u, int side) { return gUnit[u].inUse && gUnit[u].side == side; }

// Units the side's own transports took need no craft.
void ClearCarried(int side, bool (&flag)[kMaxUnits]) {
  for (int u = 0; u < kMaxUnits; ++u) {
    if (OfSide(u, side) && gUnit[u].carriedBy >= 0) flag[u] = false;
  }
}

// Any key except 'n', in either case once lowered, counts as yes.
bool AskInEditor(int side) {
  VfxWipePane(gPane[kTitlePane], 12);
  gTextBackground = -1;
  gCurrentPane = kTitlePane;
  PrintAt(8, 4, "Buy Landing Craft for %s (Y/N)?", NationName(gScenario.nation[side]).c_str());
  PumpAndPresent();
  return WaitForKeyLowered() != 'n';
}

}  // namespace

void BuyLandingCraft(int16_t side) {
  if (side != 0 && side != 1) return;
  if (gScenario.mission[side] != kAssault || !gBeach) return;
  if (gEditorMode == 1 && !AskInEditor(side)) return;

  MountUpSide(side, 0, 0);
  bool flag[kMaxUnits] = {};
  // Gives 0 for home edge 0 and 3 otherwise, the direction opposite the home edge.
  const int direction = gScenario.homeEdge[side] * 3;  // facing the enemy's edge
  for (int u = 0; u < kMaxUnits; ++u) {
    UnitRecord& r = gUnit[u];
    // Skips units with status 4 or worse, off-map classes, and units with a swim value of 6 or
    // more.
    if (!OfSide(u, side) || r.status >= 4 || r.offMapClass != 0 || r.swim >= 6) continue;
    const uint8_t c = r.unitClass;
    if (gClassMoveKind[c] == 7 || NeedsNoCraft(c)) continue;
    flag[u] = true;
    r.offMap = 0;
    gLoc[u].facing = static_cast<int16_t>(direction);
    gLoc[u].turretFacing = static_cast<int16_t>(direction);
    r.hullBearing = DirectionBearing(direction);
    r.turretBearing = DirectionBearing(direction);
    AssignUnitIcon(side, u);
    r.status = 0;
    SetFootUnitIcon(static_cast<int16_t>(u));
  }
  MountUpSide(side, 0, 0);
  // Units that have a carrier after the second MountUpSide are dropped from the waiting set.
  ClearCarried(side, flag);

  const CraftTypes types = PickCraftTypes(gScenario.nation[side]);
  int infantryChoices = 0;
  // Passes repeat until one makes no craft; a unit whose type is kNone stays flagged.
  for (bool made = true; made;) {
    made = false;
    for (int u = 0; u < UnitLoopBound(); ++u) {
      if (!flag[u]) continue;
      int type = types.vehicle;
      // The counter only rises for units without squadFlag, because the || short-circuits. The
      // 41st such unit, counted across all passes, gets a vehicle craft.
      const bool vehicleCraft = gUnit[u].squadFlag != 0 || ++infantryChoices > kInfantryCraftLimit;
      if (!vehicleCraft) type = types.infantry;
      const int16_t craft = AllocUnitSlot(side);
      // Returns at once; units still flagged here stay without a craft.
      if (craft < 0) return;  // no record left: what was made keeps its passengers
      if (type == kNone) continue;
      if (!CreateUnit(craft, static_cast<int16_t>(type), side, 1)) {
        FreeUnitSlot(craft);
        RecountUnits(-1);
        continue;
      }
      made = true;
      UnitRecord& boat = gUnit[craft];
      boat.coreUnit = 0;
      boat.formation = gUnit[u].formation;
      // For any member number, MoveFormationTo subtracts 50 and gets member plus 10, which is
      // beyond the pattern, so the craft heads for the chosen hex itself.
      boat.member = static_cast<uint8_t>(gUnit[u].member + 60);
      // The unit the craft was made for gets no other, even when it does
      // not fit.
      flag[u] = false;
      LoadPassenger(craft, static_cast<int16_t>(u));
      // Later units of the same formation fill the craft in index order until LoadPassenger
      // refuses one. Move kind 6 never boards, and squad units board only vehicle craft.
      for (int k = u + 1; k < UnitLoopBound(); ++k) {
        if (!flag[k] || gUnit[k].formation != gUnit[u].formation) continue;
        if (gClassMoveKind[gUnit[k].unitClass] == 6) continue;
        if (!vehicleCraft && gUnit[k].squadFlag != 0) continue;
        if (LoadPassenger(craft, static_cast<int16_t>(k)) < 0) break;
        flag[k] = false;
      }
    }
  }
  MountUpSide(side, 0, 0);
  ClearCarried(side, flag);

  // Room left in the craft takes whoever is still waiting.
  for (int c = 0; c < UnitLoopBound(); ++c) {
    const UnitRecord& craft = gUnit[c];
    if (!OfSide(c, side) || craft.status >= 4) continue;
    const uint8_t cls = craft.unitClass;
    // Only classes 33, 34 and 41 take leftovers. Squad units go only into barges, and only units
    // after the craft in index order are tried.
    if (cls != kAmphib && cls != kHeavyAmphib && cls != kLandingBarge) continue;
    for (int k = c + 1; k < UnitLoopBound(); ++k) {
      if (!flag[k] || gClassMoveKind[gUnit[k].unitClass] == 6) continue;
      if (cls != kLandingBarge && gUnit[k].squadFlag != 0) continue;
      if (LoadPassenger(static_cast<int16_t>(c), static_cast<int16_t>(k)) >= 0) flag[k] = false;
    }
  }
}
