#include "screens/fire_mission_list.h"

#include <cstdio>
#include <cstring>

#include "battle/bombardment.h"
#include "battle/line_of_sight.h"
#include "platform/vfx.h"
#include "runtime/resources.h"
#include "ui/help_text.h"
#include "ui/map_view.h"
#include "ui/panes.h"
#include "ui/text.h"
#include "ui/toolkit.h"
#include "world/map_objects.h"
#include "world/scenario.h"
#include "world/units.h"

uint8_t gFireMissionOutOfReach[kMaxUnits];

namespace {

constexpr int kRowFrame = 40;      // menubut1.shp
constexpr int kInfoFrame = 505;    // the screen shape (newbut.shp)
constexpr int kBombardFrame = 525;
constexpr int kSmokeFrame = 530;
constexpr int kCancelFrame = 535;
constexpr int kShiftFrame = 10;    // menubut3.shp
constexpr int kClusterFrame = 15;
constexpr int kRowTop = 30;
constexpr int kRowLeft = 14;
constexpr int kCaptionWidth = 19;

// Weapon classes that fire no bombardment: infantry weapons, flak, light
// guns, missiles, cluster minelets, autocannon.
constexpr uint8_t kNoBombardWeapon[] = {1, 2, 4, 5, 12, 13, 15, 19, 20, 21};
constexpr uint8_t kMineletWeapon = 15;
// Unit classes: aircraft that fly to any hex, and the ones that may fire
// closer than 20 hexes (mortars, rockets, aircraft and the like).
constexpr uint8_t kAnyRangeClass[] = {44, 62, 215, 223, 253};
constexpr uint8_t kCloseFireClass[] = {5, 38, 43, 44, 130, 133, 152, 153, 154, 196, 200, 201, 202, 252, 255};
constexpr uint8_t kElevenHexClass[] = {130, 154, 252};
constexpr uint8_t kSabotExceptionClass[] = {130, 154, 252, 196};

template <size_t N>
bool In(uint8_t value, const uint8_t (&set)[N]) {
  for (uint8_t v : set)
    if (v == value) return true;
  return false;
}

bool HoldsWeapon(int16_t slot) { return IsWeaponIndex(slot); }

bool ReadyOrPinned(const UnitRecord& r) { return r.status == STATUS_READY || r.status == STATUS_PINNED; }

// What all three missions ask of a unit of the side.
bool MayFire(const UnitRecord& r, int side) {
  return r.inUse && r.fireSupport == 1 && r.side == side && r.hexesMoved == 0 && r.carriedBy < 0 &&
         ReadyOrPinned(r) && r.reinforceTurn == 0;
}

void WorkOutTables(int u, int side) {
  const UnitRecord& r = gUnit[u];
  const int turn = gScenario.turn;
  const bool editor = gEditorMode == 1;
  if (!MayFire(r, side)) return;

  if (r.smokeAmmo > 0 && r.aircraft == 0) gSmokeAllowed[u] = 1;

  if (!(r.aircraft != 0 && r.damage > 0)) {
    for (int k = 0; k < 4; ++k) {
      const int16_t w = r.weaponSlot[k];
      if (!HoldsWeapon(w) || r.ammo[k][AMMO_HE] == 0) continue;
      if (!In(gWeaponSlots[w].weaponClass, kNoBombardWeapon)) gBombardAllowed[u] = 1;
    }
  }

  if (r.aircraft == 0) {
    for (int k = 0; k < 4; ++k) {
      const int16_t w = r.weaponSlot[k];
      if (!HoldsWeapon(w) || r.ammo[k][AMMO_AP] == 0) continue;
      const uint8_t c = gWeaponSlots[w].weaponClass;
      if (c == 1) continue;
      const bool minelets = c == kMineletWeapon;
      uint8_t entry = minelets && turn < 3 && !editor ? 0 : 1;
      // Minelets are scattered only by the off-map minelet batteries.
      if (minelets && r.unitClass != 210 && r.unitClass != 211) entry = 0;
      gClusterAllowed[u] = entry;
    }
  }

  if (!editor && r.contact == 0 && turn > 0) {
    gSmokeAllowed[u] = gBombardAllowed[u] = gClusterAllowed[u] = 0;
  }
  // Off the map but no off-map battery: not there to fire.
  if (gLoc[u].x < 0 && gLoc[u].y < 0 && r.offMapClass == 0) {
    gSmokeAllowed[u] = gBombardAllowed[u] = gClusterAllowed[u] = 0;
  }
}

int FrameHeight(const void* shape, int frame) {
  if (!shape || frame < 0 || frame >= VfxShapeFrameCount(shape)) return 0;
  return VfxShapeFrameSize(shape, frame) & 0xffff;
}

void ShowPressed(int id) {
  if (!FindButton(&gSupportMenu, id)) return;
  SetButtonState(&gSupportMenu, id, kButtonPressed);
  SetButtonMark(&gSupportMenu, id, 1);
  RedrawButton(&gSupportMenu, id, 1);
}

void ShowInert(int id) {
  if (!FindButton(&gSupportMenu, id)) return;
  SetButtonState(&gSupportMenu, id, kButtonInert);
  SetButtonMark(&gSupportMenu, id, 1);
  RedrawButton(&gSupportMenu, id, 1);
}

// The right edge of the button just added, where the next one starts.
int RightOf(const Button* b, int fallback) { return b ? b->x1 : fallback; }

bool IsMission(int16_t order) {
  return order == ORDER_BOMBARD || order == ORDER_SMOKE_MISSION || order == ORDER_CLUSTER_MISSION;
}

// Whether the unit's guns reach the hex at distance d.
bool CanTarget(const UnitRecord& r, int d) {
  const int16_t w0 = r.weaponSlot[0];
  int range = 0, minimum = 0;
  if (HoldsWeapon(w0)) {
    range = gWeaponSlots[w0].range > 199 ? 1000 : gWeaponSlots[w0].range;
    minimum = gWeaponSlots[w0].range2;
  }
  const uint8_t c = r.unitClass;
  if (d > range && !In(c, kAnyRangeClass)) return false;
  if (d < 20 && !In(c, kCloseFireClass)) return false;
  if (d < 11 && In(c, kElevenHexClass)) return false;
  if ((c == 44 || c == 223) && r.damage > 0) return false;
  return d >= minimum;
}

// Whether the mission has fired all its volleys. A mission planned before
// the battle starts with a count of 1, its head start, while nothing has
// fired: that count is no volley as long as the mission still waits for its
// time (or the battle has not begun), else a one-volley mission would end
// before it fired. Once the time has run out, a count of 1 is a volley that
// fell, and a one-volley mission given in the battle ends there.
bool FiredOut(const UnitRecord& r) {
  const bool headStart = r.targetFireCount == 1 && (gScenario.turn == 0 || r.missionCountdown > 0);
  return !headStart && r.targetFireCount >= r.rateOfFire;
}

// One row of buttons for unit u at row i; the mission state shown and the
// tables brought into line with it.
void DrawRow(int u, int i, int h, int spotter, int tx, int ty, int shiftingUnit) {
  const UnitRecord& r = gUnit[u];
  const void* rowShape = gMenuButtonShapes[0];
  const void* arrows = gMenuButtonShapes[2];
  const void* screenShape = gScreenShape;
  const int y = kRowTop + i * h;
  char letter[8];
  std::snprintf(letter, sizeof letter, "%s", FormationLetter(static_cast<int16_t>(r.formation)));
  const int member = r.member;
  char caption[64];
  std::snprintf(caption, sizeof caption, "%s%d> %.15s", letter, member, r.name);
  const size_t used = std::strlen(caption);
  if (used < kCaptionWidth) {
    std::memset(caption + used, ' ', kCaptionWidth - used);
    caption[kCaptionWidth] = '\0';
  }

  const int row = kPlanRowId + u, info = kPlanInfoId + u, bombard = kPlanPickId + u,
            smoke = kPlanSmokeId + u, cancel = kPlanCancelId + u, shift = kPlanShiftId + u,
            cluster = kPlanClusterId + u;
  Button* b = AddShapeButtonText(&gSupportMenu, row, kRowLeft, y, rowShape, kRowFrame, "%s", caption);
  SetHelpText(row, "Goto target hex of %.15s", r.name);
  if (r.targetX == gCursorX && r.targetY == gCursorY) ShowPressed(row);
  int x = RightOf(b, kRowLeft);
  b = AddShapeButton(&gSupportMenu, info, x, y, screenShape, kInfoFrame, 0);
  SetHelpText(info, "Show data for %.15s", r.name);
  x = RightOf(b, x);
  b = AddShapeButton(&gSupportMenu, bombard, x, y, screenShape, kBombardFrame, 0);
  SetHelpText(bombard, "%s%d> %.15s bombard the target hex", letter, member, r.name);
  if (!gBombardAllowed[u]) ShowInert(bombard);
  x = RightOf(b, x);
  b = AddShapeButton(&gSupportMenu, smoke, x, y, screenShape, kSmokeFrame, 0);
  SetHelpText(smoke, "%s%d> %.15s fire smoke at the target hex", letter, member, r.name);
  if (!gSmokeAllowed[u]) ShowInert(smoke);
  x = RightOf(b, x);
  b = AddShapeButton(&gSupportMenu, cancel, x, y, screenShape, kCancelFrame, 0);
  SetHelpText(cancel, "%s%d> %.15s Cancel bombard or smoke mission", letter, member, r.name);
  x = RightOf(b, x);
  b = AddShapeButton(&gSupportMenu, shift, x, y, arrows, kShiftFrame, 0);
  SetHelpText(shift,
              u == shiftingUnit ? "%s%d> %.15s press to cancel shift fire mission"
                                : "%s%d> %.15s press to shift the fire mission",
              letter, member, r.name);
  x = RightOf(b, x);
  b = AddShapeButton(&gSupportMenu, cluster, x, y, arrows, kClusterFrame, 0);
  SetHelpText(cluster, "%s%d> %.15s Bombard target hex with Cluster munitions", letter, member, r.name);
  if (!gClusterAllowed[u]) ShowInert(cluster);
  x = RightOf(b, x);

  bool pressed = false;
  int time = 0;
  if (IsMission(r.order)) {
    ShowPressed(r.order == ORDER_SMOKE_MISSION ? smoke : r.order == ORDER_BOMBARD ? bombard : cluster);
    pressed = true;
    time = r.missionCountdown;
  } else {
    time = FireMissionDelay(u, spotter, 0);
    const int d = HexRange(gLoc[u].x, gLoc[u].y, tx, ty);
    // A battery that lives off the map reaches every hex.
    const bool livesOffMap = r.offMapClass == 1 && r.reinforceTurn == 0 && r.offMap == 1;
    if (!CanTarget(r, d) && !livesOffMap) {
      pressed = true;
      SetHelpText(cancel, "%.15s Can not target this hex", r.name);
      const int16_t w0 = r.weaponSlot[0];
      if (HoldsWeapon(w0) && d < gWeaponSlots[w0].range2 && gWeaponSlots[w0].penetration[AMMO_SABOT] > 0 &&
          ((d > 0 && In(r.unitClass, kSabotExceptionClass)) || d > 19))
        pressed = false;
      if (pressed) ShowPressed(cancel);
    }
  }
  gCurrentPane = 1;
  PrintAt(x + 22, y + 3, "%d.%d", time / 6, time % 6);
  // A unit with a mission is cancelled before it gets another; one that
  // cannot reach the hex gets none, and its bombard and smoke buttons say
  // so instead of standing ready.
  if (pressed && !IsMission(r.order)) {
    gFireMissionOutOfReach[u] = 1;
    if (gBombardAllowed[u]) ShowInert(bombard);
    if (gSmokeAllowed[u]) ShowInert(smoke);
  }
  if (pressed) gBombardAllowed[u] = gSmokeAllowed[u] = 0;
  if (u == shiftingUnit) ShowPressed(shift);
}

}  // namespace

int16_t FireMissionUnitList(int16_t spotter, uint8_t showAirZones, int16_t shiftingUnit,
                            int16_t pageStart) {
  std::memset(gSmokeAllowed, 0, sizeof gCanSmoke);
  std::memset(gBombardAllowed, 0, sizeof gCanBombard);
  std::memset(gClusterAllowed, 0, sizeof gCanCluster);
  std::memset(gFireMissionOutOfReach, 0, sizeof gFireMissionOutOfReach);
  if (!IsUnitIndex(spotter)) return 0;
  const int tx = gUnit[spotter].targetX, ty = gUnit[spotter].targetY;
  const int side = gLoc[spotter].side;
  const int limit = UnitLoopBound();
  for (int u = 0; u < limit; ++u) WorkOutTables(u, side);

  const int h = FrameHeight(gMenuButtonShapes[0], kRowFrame);
  int listed = 0, rows = 0;
  bool more = false;
  for (int u = 0; u < limit; ++u) {
    if (!gSmokeAllowed[u] && !gBombardAllowed[u] && !gClusterAllowed[u]) continue;
    ++listed;
    UnitRecord& r = gUnit[u];
    // A mission that has fired all its volleys is over.
    if (FiredOut(r)) {
      r.order = ORDER_NONE;
      r.targetFireCount = 0;
    }
    if (rows >= kFireMissionRows) {
      more = true;
      continue;
    }
    if (listed <= pageStart) continue;
    DrawRow(u, rows, h, spotter, tx, ty, shiftingUnit);
    ++rows;
  }

  const void* rowShape = gMenuButtonShapes[0];
  if (more) {
    AddShapeButtonText(&gSupportMenu, kPlanNextPageId, kRowLeft, kRowTop + (rows + 1) * h, rowShape,
                       kRowFrame, "Next page");
    SetHelpText(kPlanNextPageId, "Show the next page of units");
  }
  if (pageStart > 0) {
    AddShapeButtonText(&gSupportMenu, kPlanFirstPageId, kRowLeft, kRowTop + rows * h, rowShape, kRowFrame,
                       "First page");
    SetHelpText(kPlanFirstPageId, "Show the first page of units");
  }
  if (showAirZones) AddAirZoneButtons();
  return static_cast<int16_t>(rows);
}
