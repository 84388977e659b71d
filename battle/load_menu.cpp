/*
 * Runs the load order for one unit, as a menu of picture buttons beside the map. LoadMenu does not
 * open the menu for a unit that carries a passenger: it unloads that unit instead. Otherwise it
 * loops, serving the zoom, centre, cancel and mount buttons, and it passes any map click on a unit
 * to LoadWithClickedUnit. LoadWithClickedUnit checks the pair, picks the carrier and passenger and
 * calls LoadPassenger. It shows each refusal in the message bar. Both return the unit the caller
 * should show next; LoadWithClickedUnit returns -1 when nothing was loaded.
 */
#include "battle/load_menu.h"

#include <cstdio>

#include "battle/suppression.h"
#include "world/hexgeom.h"
#include "ui/help_text.h"
#include "world/map_objects.h"
#include "ui/map_view.h"
#include "ui/mini_map.h"
#include "ui/panes.h"
#include "world/random.h"
#include "ui/waits.h"
#include "save/recorder.h"
#include "runtime/resources.h"
#include "world/scenario.h"
#include "ui/text.h"
#include "ui/toolkit.h"
#include "battle/transport.h"
#include "world/units.h"
#include "platform/sal.h"
#include "ui/map_resources.h"

namespace {

// These are the button ids PollButtons returns. kEscapeId also ends the menu, as kCancel does.
enum : int {
  kZoomIn = 2,
  kZoomOut = 3,
  kCentre = 4,
  kCancel = 5,
  kMountHex = 6,
  kMountPlatoon = 7,
};

// Each zoom button steps gZoom by one. A step that would leave the range 0..kMaxZoom is ignored.
constexpr int kMaxZoom = 5;

Menu gLoadMenu;

// A line in the message bar, held for the message pause. (The orders
// screen's unit message also redraws the unit's panel afterwards.)
void Message(const char* text) {
  WipePaneRecorded(3, 0);
  gCurrentPane = 3;
  PrintAt(16, 12, "%s", text);
  PumpAndPresent();
  MessagePause();
  // The pane is wiped again after the pause, so the message does not stay in the bar.
  WipePaneRecorded(3, 0);
}

// format takes the unit's name.
void UnitLine(const char* format, int16_t unit) {
  char text[504];
  // The callers' formats use %.15s, which caps the name at fifteen characters.
  std::snprintf(text, sizeof text, format, gUnit[unit].name);
  Message(text);
}

void FixedAuxiliaryRefusal() {
  WipePaneRecorded(3, 15);
  gCurrentPane = 3;
  PrintAt(3, 3, "%s", "Loading/unloading is not available for 'Fixed Auxiliary' units in deployment");
  PumpAndPresent();
  Delay(1000);
}

// The frame of a picture button when the interface shape has it; any
// picture serves.
int Frame(const void* shape, int wanted) {
  if (!shape) return 0;
  const int count = VfxShapeFrameCount(shape);
  // A frame is used only when wanted + 4 is below the shape's frame count. For example, with 800
  // frames, wanted 810 gives 814 ≥ 800, so frame 0 is drawn.
  return wanted + 4 < count ? wanted : 0;
}

void AddPictureButton(int id, int x, int y, int frame, int key, const char* help) {
  AddShapeButton(&gLoadMenu, id, x, y, gPzbutShape, Frame(gPzbutShape, frame), key);
  SetHelpText(id, "%s", help);
}

void Recentre(int16_t unit) {
  gCursorX = gLoc[unit].x;
  gCursorY = gLoc[unit].y;
  CentreViewOn(gCursorX, gCursorY, 1, gUnit[unit].side);
}

}  // namespace

int16_t LoadWithClickedUnit(int16_t unit, int16_t clicked) {
  if (!IsUnitInPlay(unit) || !IsUnitInPlay(clicked)) return -1;
  const UnitRecord& u = gUnit[unit];
  const UnitRecord& c = gUnit[clicked];
  if (clicked == unit) {
    Message("<<<CAN'T LOAD SELF>>>");
    return -1;
  }
  if (c.side != u.side) {
    Message("<<<WRONG PLAYER>>>");
    return -1;
  }
  // During setup (editor or turn 0) the distance rule below is waived.
  const bool setUp = gEditorMode || gScenario.turn == 0;
  if (c.auxiliary == 2 && gScenario.turn == 0 && !gEditorMode) {
    FixedAuxiliaryRefusal();
    return -1;
  }
  const int range = HexDistance(gLoc[unit].x, gLoc[unit].y, gLoc[clicked].x, gLoc[clicked].y);
  int allowed = 0;
  // Normally the two units must share a hex (range 0). When either unit is class 41 or 42, they
  // may also be adjacent: range 1 passes, range 2 is refused.
  if (u.unitClass == 41 || u.unitClass == 42 || c.unitClass == 41 || c.unitClass == 42) allowed = 1;
  if (range > allowed && !setUp) {
    UnitLine("<<< %.15s IS TOO FAR AWAY>>>", clicked);
    return -1;
  }
  if (c.status > STATUS_PINNED) {
    UnitLine("<<< %.15s IS FLEEING>>>", clicked);
    return -1;
  }
  // On a tie in lift capacity, the clicked unit becomes the carrier.
  const bool clickedCarries = c.liftCapacity >= u.liftCapacity;
  const int16_t carrier = clickedCarries ? clicked : unit;
  const int16_t passenger = clickedCarries ? unit : clicked;
  const int16_t result = LoadPassenger(carrier, passenger);
  // A non-negative result is returned as the unit to show next. Negative results are turned into
  // the messages below.
  if (result >= 0) return result;
  if (result == LOAD_TOO_HEAVY) {
    UnitLine("<<< %.15s IS TOO HEAVY>>>", passenger);
  } else if (result == LOAD_CANNOT_LAND) {
    Message("<<<YOU CANNOT LOAD TROOPS HERE>>>");
  } else {
    UnitLine("<<< %.15s NOT LOADED>>>", passenger);
  }
  return -1;
}

int16_t LoadMenu(int16_t unit) {
  if (!IsUnitInPlay(unit)) return unit;
  UnitRecord& u = gUnit[unit];
  if (u.status > STATUS_PINNED) {
    UnitLine("<<< %.15s IS FLEEING>>>", unit);
    return unit;
  }
  if (u.passenger != -1) {
    // Codes other than these two refusals produce no message.
    const int16_t result = UnloadCarrier(unit, 1, 0, 0, 0);
    if (result == UNLOAD_DEEP_WATER) {
      UnitLine("<<< %.15s CAN'T UNLOAD HERE>>>", unit);
    } else if (result == UNLOAD_FORBIDDEN_GROUND) {
      Message("<<<YOU CANNOT UNLOAD HERE>>>");
    }
    // A river boat is freed once empty: show the unit that came off it.
    if (!gUnit[unit].inUse && result >= 0) return result;
    return unit;
  }

  // Pane 5 is current only while the buttons are added, and is restored before the menu is
  // activated.
  const int keptPane = gCurrentPane;
  gCurrentPane = 5;
  OpenMenu(&gLoadMenu, 552, 50, -1, "Load Unit");
  AddPictureButton(kZoomIn, 552, 73, 810, '+', "Zoom the Map\n");
  AddPictureButton(kZoomOut, 587, 73, 815, '-', "Unzoom the Map\n");
  AddPictureButton(kMountHex, 552, 103, 770, 'l',
                   "Mount up all units into platoon transport(s) - ONLY for this hex");
  AddPictureButton(kMountPlatoon, 587, 103, 470, 'd',
                   "Mount up ALL units into platoon transport(s) - ENTIRE platoon");
  AddPictureButton(kCentre, 552, 133, 455, 'f', "Centre on the unit");
  AddPictureButton(kCancel, 587, 133, 835, 'q', "Cancel Load Order\n");
  gCurrentPane = keptPane;
  ActivateMenu(&gLoadMenu);

  const int side = u.side;
  const int formation = u.formation;
  int16_t shown = unit;
  bool done = false;
  while (!done) {
    SalServeMessages();
    const int16_t id = PollButtons(1);
    // A mini-map click recentres the view. Otherwise, an edge scroll redraws the map.
    if (MiniMapClick(side, 1)) {
      CentreViewOn(gCursorX, gCursorY, 1, side);
    } else if (EdgeScroll()) {
      RedrawMap(1, side);
    }
    switch (id) {
      case kZoomIn:
      case kZoomOut: {
        const int level = gZoom + (id == kZoomIn ? 1 : -1);
        if (level >= 0 && level <= kMaxZoom) {
          SetZoomLevel(level);
          CentreViewOn(gCursorX, gCursorY, 1, side);
        }
        break;
      }
      case kCentre:
        Recentre(unit);
        break;
      case kCancel:
      case kEscapeId:
        done = true;
        break;
      case kMountHex:
      case kMountPlatoon: {
        int16_t carrier;
        if (id == kMountHex) {
          carrier = MountHexIntoTransports(side, formation, gLoc[unit].x, gLoc[unit].y);
        } else if (gEditorMode || gScenario.turn == 0) {
          MountFormation(side, formation, 0);
          carrier = TopCarrier(unit);
        } else {
          carrier = MountHexIntoTransports(side, formation, -1, -1);
        }
        // When the carrier is negative, the unit itself stays shown. The menu closes either way.
        if (carrier >= 0) shown = carrier;
        done = true;
        break;
      }
      default:
        break;
    }
    if (!done && gMouseLeft) {
      // The clicked unit, whatever was selected before.
      gSelectedUnit = -1;
      if (ClickMapHex() && gSelectedUnit >= 0) {
        const int16_t carrier = LoadWithClickedUnit(unit, gSelectedUnit);
        // A refused click leaves the menu open for another try.
        if (carrier >= 0) {
          shown = carrier;
          done = true;
        }
      }
    }
    PumpAndPresent();
  }
  CloseMenu(&gLoadMenu);
  return shown;
}
