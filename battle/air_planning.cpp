/*
 * Builds the support-mission planning page in gSupportMenu. PlanLandingZone or PlanObservationArea
 * first marks the planner side's eligible units in gCanBombard, then LayOutPage adds one row of
 * buttons for each marked unit, a page at a time. On request it also adds the air entry and exit
 * arrows around the mini-map. The marking has to come before the layout, because LayOutPage lists
 * only the units whose gCanBombard flag is set.
 */
#include "battle/air_planning.h"

#include <cstdio>
#include <cstring>

#include "world/unit_refs.h"
#include "runtime/data_paths.h"
#include "ui/help_text.h"
#include "world/map_objects.h"
#include "ui/map_view.h"
#include "ui/panes.h"
#include "runtime/resources.h"
#include "ui/text.h"
#include "ui/toolkit.h"
#include "platform/vfx.h"

// One flag per unit index: set by the planners for each listed unit, and cleared by LayOutPage for
// a listed unit whose order already names a mission.
uint8_t gCanBombard[kMaxUnits];
uint8_t gCanSmoke[kMaxUnits];
uint8_t gCanCluster[kMaxUnits];
// Indices 0 to 7 into AddAirZoneButtons' zone table: 2 is the right edge's middle and 6 is the
// left edge's middle.
int16_t gAirEntryZone = 2;
int16_t gAirExitZone = 6;
Menu gSupportMenu;

namespace {

constexpr int kRowFrame = 40;  // menubut1.shp
constexpr int kInfoFrame = 505;
constexpr int kCancelFrame = 535;
constexpr int kShiftFrame = 10;  // menubut3.shp
constexpr int kRowTop = 30;
constexpr int kRowLeft = 14;

struct PageTexts {
  int pickFrame;
  const char* gotoHelp;
  const char* pickHelp;
  const char* cancelHelp;
};

const PageTexts kLandingTexts = {916, "Goto Landing Zone hex of %.15s",
                                 "%s%d> %.15s pick a Landing Zone",
                                 "%s%d> %.15s Cancel this Landing Zone"};
const PageTexts kObservationTexts = {921, "Goto Observation Area of %.15s",
                                     "%s%d> %.15s pick an area to Observe",
                                     "%s%d> %.15s Cancel this Observation Pass"};

// The frame size packs the width into the upper 16 bits and the height into the lower 16. A
// missing shape or an out-of-range frame gives 0, so that offset adds nothing.
int FrameWidth(const void* shape, int frame) {
  if (!shape || frame < 0 || frame >= VfxShapeFrameCount(shape)) return 0;
  return VfxShapeFrameSize(shape, frame) >> 16;
}

int FrameHeight(const void* shape, int frame) {
  if (!shape || frame < 0 || frame >= VfxShapeFrameCount(shape)) return 0;
  return VfxShapeFrameSize(shape, frame) & 0xffff;
}

// Does nothing when that id was never added to the menu, so callers may press ids that this page
// does not create.
void ShowPressed(int id) {
  if (!FindButton(&gSupportMenu, id)) return;
  SetButtonState(&gSupportMenu, id, kButtonPressed);
  SetButtonMark(&gSupportMenu, id, 1);
  RedrawButton(&gSupportMenu, id, 1);
}

// When no button was made, the next button starts where this one would have.
int ButtonRight(const Button* b, int fallback) { return b ? b->x1 : fallback; }

// skip counts listed units, not unit indices: with skip 3, the first three flagged units are
// passed over whatever their indices. Returns the number of rows placed on this page.
int16_t LayOutPage(const PageTexts& texts, int shiftUnit, int skip, uint8_t showZones) {
  const void* rowShape = gMenuButtonShapes[0];
  const void* screenShape = gScreenShape;
  const int h = FrameHeight(rowShape, kRowFrame);
  const int limit = UnitLoopBound();
  int rows = 0, passed = 0;
  bool more = false;
  for (int u = 0; u < limit; ++u) {
    if (!gCanBombard[u]) continue;
    if (passed < skip) {
      ++passed;
      continue;
    }
    // more is set only when another flagged unit remains after the page is full, so Next page
    // appears only when there is something after it.
    if (rows >= kPlanningRows) {
      more = true;
      break;
    }
    const UnitRecord& r = gUnit[u];
    const int y = kRowTop + rows * h;
    char letter[8];
    std::snprintf(letter, sizeof letter, "%s", FormationLetter(static_cast<int16_t>(r.formation)));
    char caption[64];
    std::snprintf(caption, sizeof caption, "%s%d> %.15s", letter, r.member, r.name);
    // Pads the caption with spaces to 19 characters, so that rows with short names are as wide as
    // the others.
    const size_t used = std::strlen(caption);
    if (used < 19) {
      std::memset(caption + used, ' ', 19 - used);
      caption[19] = '\0';
    }
    Button* b = AddShapeButtonText(&gSupportMenu, kPlanRowId + u, kRowLeft, y, rowShape, kRowFrame,
                                   "%s", caption);
    SetHelpText(kPlanRowId + u, texts.gotoHelp, r.name);
    // The row shows pressed when the unit's target is the hex under the cursor.
    if (r.targetX == gCursorX && r.targetY == gCursorY) ShowPressed(kPlanRowId + u);
    int x = ButtonRight(b, kRowLeft);
    b = AddShapeButton(&gSupportMenu, kPlanInfoId + u, x, y, screenShape, kInfoFrame, 0);
    SetHelpText(kPlanInfoId + u, "Show information about %.15s", r.name);
    x = ButtonRight(b, x);
    b = AddShapeButton(&gSupportMenu, kPlanPickId + u, x, y, screenShape, texts.pickFrame, 0);
    if (!gCanBombard[u]) {
      SetButtonState(&gSupportMenu, kPlanPickId + u, kButtonInert);
      SetButtonMark(&gSupportMenu, kPlanPickId + u, 1);
      RedrawButton(&gSupportMenu, kPlanPickId + u, 1);
    }
    SetHelpText(kPlanPickId + u, texts.pickHelp, letter, r.member, r.name);
    x = ButtonRight(b, x);
    b = AddShapeButton(&gSupportMenu, kPlanCancelId + u, x, y, screenShape, kCancelFrame, 0);
    SetHelpText(kPlanCancelId + u, texts.cancelHelp, letter, r.member, r.name);
    x = ButtonRight(b, x);
    b = AddShapeButton(&gSupportMenu, kPlanShiftId + u, x, y, gMenuButtonShapes[2], kShiftFrame, 0);
    SetHelpText(kPlanShiftId + u,
                u == shiftUnit ? "%s%d> %.15s press to cancel shift fire mission"
                               : "%s%d> %.15s press to shift the fire mission",
                letter, r.member, r.name);
    x = ButtonRight(b, x);
    // The countdown is shown as missionCountdown / 6 and missionCountdown % 6: for example, 14
    // reads "2.2".
    PrintAt(x + 8, y + 3, "%d.%d", r.missionCountdown / 6, r.missionCountdown % 6);

    // A unit whose order is already a mission gets that mission's button pressed. Its bombard and
    // smoke flags are cleared after its row is laid out, so later readers of the flags see it as
    // taken.
    int pressed = -1;
    if (r.order == ORDER_SMOKE_MISSION) pressed = kPlanSmokeId + u;
    if (r.order == ORDER_BOMBARD) pressed = kPlanPickId + u;
    if (r.order == ORDER_CLUSTER_MISSION) pressed = kPlanClusterId + u;
    if (pressed >= 0) {
      ShowPressed(pressed);
      gCanBombard[u] = 0;
      gCanSmoke[u] = 0;
    }
    if (u == shiftUnit) ShowPressed(kPlanShiftId + u);
    ++rows;
  }
  // Next page goes one row below the last unit row. First page sits directly under the last row,
  // so with both on the page the two are stacked.
  if (more) {
    AddShapeButtonText(&gSupportMenu, kPlanNextPageId, kRowLeft, kRowTop + (rows + 1) * h, rowShape,
                       kRowFrame, "Next page");
    SetHelpText(kPlanNextPageId, "Show the next page of units");
  }
  if (skip != 0) {
    AddShapeButtonText(&gSupportMenu, kPlanFirstPageId, kRowLeft, kRowTop + rows * h, rowShape,
                       kRowFrame, "First page");
    SetHelpText(kPlanFirstPageId, "Show the first page of units");
  }
  if (showZones) AddAirZoneButtons();
  gButtonStyle.on = 0;
  return static_cast<int16_t>(rows);
}

// r must be an element of gUnit, since its index is found from its address. A listed unit must be
// on the planner's side, no worse than pinned, have no reinforcement turn pending and have no
// damage.
bool Listable(const UnitRecord& r, int side) {
  return r.inUse && gLoc[&r - gUnit].side == side && r.status <= STATUS_PINNED &&
         r.reinforceTurn == 0 && r.damage == 0;
}

// -1 when the planner is not a unit reference.
int PlannerSide(int planner) { return IsUnitRef(planner) ? gLoc[planner].side : -1; }

}  // namespace

int16_t PlanLandingZone(int planner, uint8_t showZones, int shiftUnit, int skip) {
  // Clears all three flag arrays before marking units of classes 47, 60 and 61.
  std::memset(gCanBombard, 0, sizeof gCanBombard);
  std::memset(gCanSmoke, 0, sizeof gCanSmoke);
  std::memset(gCanCluster, 0, sizeof gCanCluster);
  const int side = PlannerSide(planner);
  const int limit = UnitLoopBound();
  for (int u = 0; u < limit; ++u) {
    const UnitRecord& r = gUnit[u];
    if ((r.unitClass == 47 || r.unitClass == 61 || r.unitClass == 60) && Listable(r, side))
      gCanBombard[u] = 1;
  }
  return LayOutPage(kLandingTexts, shiftUnit, skip, showZones);
}

int16_t PlanObservationArea(int planner, uint8_t showZones, int shiftUnit, int skip) {
  // Only gCanBombard is cleared here: the smoke and cluster flags keep whatever an earlier call
  // left in them.
  std::memset(gCanBombard, 0, sizeof gCanBombard);
  const int side = PlannerSide(planner);
  const int limit = UnitLoopBound();
  for (int u = 0; u < limit; ++u) {
    const UnitRecord& r = gUnit[u];
    // Only units that are not being carried (carriedBy of -1) are listed.
    if (r.unitClass == 50 && r.carriedBy == -1 && Listable(r, side)) gCanBombard[u] = 1;
  }
  return LayOutPage(kObservationTexts, shiftUnit, skip, showZones);
}

void AddAirZoneButtons() {
  const void* arrows = gMenuButtonShapes[2];
  const int x0 = gMiniMapRect[0], y0 = gMiniMapRect[1], x1 = gMiniMapRect[2], y1 = gMiniMapRect[3];
  const int midX = (x0 + x1) / 2, midY = (y0 + y1) / 2;
  struct Zone {
    int x, y, entryFrame, exitFrame;
    bool offered;
  };
  // The zones run clockwise from the top middle: 1, 3, 5 and 7 are the corners, and 2 and 6 are
  // the side middles. The top and bottom middles (0 and 4) are never offered.
  const Zone zones[8] = {{midX, y0, 0, 0, false},      {x1, y0, 35, 45, true},
                         {x1, midY - 7, 30, 20, true}, {x1, y1 - 15, 40, 25, true},
                         {midX, y1 - 15, 0, 0, false}, {x0, y1 - 15, 45, 35, true},
                         {x0, midY - 7, 20, 30, true}, {x0, y0, 25, 40, true}};
  // The panel may be wider than the standard layout's (the support-mission
  // screen widens it): its pane's own left edge counts.
  const int panelLeft = gPaneRect[1][0];
  for (int z = 0; z < 8; ++z) {
    const Zone& zone = zones[z];
    if (!zone.offered) continue;
    const bool right = zone.x == x1, left = zone.x == x0, middle = zone.x == midX;
    int ex = zone.x;
    const int entryWidth = FrameWidth(arrows, zone.entryFrame);
    // On the right edge the entry arrow is moved left by its own width, so it stays inside the
    // mini-map's rectangle.
    if (middle || right) ex -= entryWidth;
    AddShapeButton(&gSupportMenu, kPlanEntryZoneId + z, ex - panelLeft, zone.y, arrows,
                   zone.entryFrame, 0);
    int xx = zone.x;
    const int exitWidth = FrameWidth(arrows, zone.exitFrame);
    // The exit arrow sits beside the entry arrow. On the left edge it goes one exit width to the
    // right. On the right edge it goes two exit widths left of the edge, which is left of an entry
    // arrow of the same width.
    if (left) xx += exitWidth;
    if (right) xx -= 2 * exitWidth;
    AddShapeButton(&gSupportMenu, kPlanExitZoneId + z, xx - panelLeft, zone.y, arrows,
                   zone.exitFrame, 0);
    // The zone that is currently chosen gets its arrow pressed and the "Current" help text; the
    // other zones offer the choice.
    if (z == gAirEntryZone) {
      SetHelpText(kPlanEntryZoneId + z, "Current air entry zone");
      ShowPressed(kPlanEntryZoneId + z);
    } else {
      SetHelpText(kPlanEntryZoneId + z, "Choose this to be the air entry zone");
    }
    if (z == gAirExitZone) {
      SetHelpText(kPlanExitZoneId + z, "Current air exit zone");
      ShowPressed(kPlanExitZoneId + z);
    } else {
      SetHelpText(kPlanExitZoneId + z, "Choose this to be the air exit zone");
    }
  }
}
