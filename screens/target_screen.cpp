/*
 * Lets the player choose what a unit fires at. BuildTargetList prunes the unit's sightings, keeps
 * the seen enemies it has a nonzero hit chance against, and sorts them nearest first into
 * gTargetList. TargetScreen steps through that list, with Rebuild redrawing the map, the line
 * between the units and the info panel for the shown target. Selecting a target writes it into the
 * unit's order through SetTarget, and can fire at once. Hit chances worked out here run inside a
 * HitPreview, and WeaponChoiceBox separately draws the unit's weapon slots, ammunition and current
 * target.
 */
#include "screens/target_screen.h"

#include <cstring>

#include "battle/fire.h"
#include "battle/hit_chance.h"
#include "battle/line_of_sight.h"
#include "battle/suppression.h"
#include "battle/weapon_choice.h"
#include "platform/sal.h"
#include "platform/vfx.h"
#include "runtime/data_paths.h"
#include "runtime/resources.h"
#include "runtime/settings.h"
#include "screens/hover_help.h"
#include "screens/kept_input.h"
#include "screens/sight_shading.h"
#include "screens/unit_info_panel.h"
#include "ui/help_text.h"
#include "ui/map_resources.h"
#include "ui/map_view.h"
#include "ui/mini_map.h"
#include "ui/panes.h"
#include "ui/text.h"
#include "ui/toolkit.h"
#include "ui/waits.h"
#include "world/battle_state.h"
#include "world/map_objects.h"
#include "world/scenario.h"
#include "world/units.h"

// BuildTargetList sets every entry to -1 before filling it, so ListLength stops at the first -1 or
// at 1000.
int16_t gTargetList[1000];

namespace {

// kMessageBar is the pane that takes the range and accuracy lines. A LosRange of kNotSeen or more
// counts as not seen. Zoom levels run from 0 to kMaxZoom.
constexpr int kMessageBar = 3;
constexpr int kMaxZoom = 5;
constexpr int kNotSeen = 999;

// Button ids of the target menu; kEscapeId, handled alongside kQuit, comes from elsewhere.
enum : int {
  kNext = 2,
  kPrevious = 3,
  kSelect = 4,
  kZoomIn = 5,
  kZoomOut = 6,
  kSelectFire = 7,
  kQuit = 8
};

// Rebuild and TargetScreen share this menu, and TargetScreen closes it on entry and on exit.
Menu gTargetMenu;

// The hit chance shown to the player carries no random part.
struct HitPreview {
  HitPreview() { gHitEstimate = 1; }
  ~HitPreview() { gHitEstimate = 0; }
};

// Widens fireRangeLimit to one past the range when the target lies beyond it, capped at 255
// because the field is 8-bit. For example, a range of 12 against a limit of 8 gives 13.
// targetFireCount resets only when the target changes, so picking the current target again keeps
// its count.
void SetTarget(int unit, int target) {
  UnitRecord& u = gUnit[unit];
  const int r = UnitRange(unit, target);
  if (r > u.fireRangeLimit) u.fireRangeLimit = static_cast<uint8_t>(r + 1 > 255 ? 255 : r + 1);
  if (target != u.order) {
    u.targetFireCount = 0;
    u.order = static_cast<int16_t>(target);
  }
}

int ListLength() {
  int n = 0;
  while (n < 1000 && gTargetList[n] >= 0) ++n;
  return n;
}

// Falls back to frame 0 when the screen shape is missing or has too few frames; each button gets a
// key shortcut and no text.
void AddButton(int id, int x, int y, int frame, int key) {
  const void* shape = gScreenShape;
  const int frames = shape ? VfxShapeFrameCount(shape) : 0;
  AddShapeButtonKeyText(&gTargetMenu, id, x, y, shape, frame < frames ? frame : 0, key, "%s", "");
}

// TargetScreen calls this on every loop pass, after clearing all help texts once on entry.
void SetHelpTexts() {
  SetHelpText(kNext, "%s", "Go to the Next Target on List\n");
  SetHelpText(kPrevious, "%s", "Go to the Previous Target on List\n");
  SetHelpText(kSelect, "%s", "Select this Unit as a Target\n");
  SetHelpText(kZoomIn, "%s", "Zoom the Map\n");
  SetHelpText(kZoomOut, "%s", "Unzoom the Map\n");
  SetHelpText(kSelectFire, "%s", "Select this Unit as a Target and Fire\n");
  SetHelpText(kQuit, "%s", "Exit without Setting Target\n");
}

// A rebuild while the screen runs keeps what was typed or clicked during
// its redraw; the first one starts the screen afresh.
void Rebuild(int unit, int target, bool keepInput) {
  LayoutScreenPanes(1);
  ActivateMenu(&gTargetMenu);
  LoadScreenShape("newbut.shp");
  gCursorX = gLoc[target].x;
  gCursorY = gLoc[target].y;
  CentreViewOn(gCursorX, gCursorY, 1, gCurrentSide);
  DrawLineBetweenUnits(unit, target);
  UnitInfoPanel(target, 1);
  SetFont(gTqFont4);
  SetMessageInk(13);
  gCurrentPane = kMessageBar;
  PrintAt(320, 4, "Range to Target ");
  // One hex is 50 yards or metres depending on gRangeCode, so a range of 6 prints as 300 yards;
  // any other code prints hexes.
  const unsigned range = static_cast<unsigned>(UnitRange(target, unit));
  if (gRangeCode == 0)
    PrintAt(320, 14, "%u yards", range * 50);
  else if (gRangeCode == 1)
    PrintAt(320, 14, "%u metres", range * 50);
  else
    PrintAt(320, 14, "%u hexes", range);
  int chance;
  {
    // The scope limits the estimate flag to this single HitChance call for weapon slot 0; a
    // negative result is shown as 0%.
    HitPreview preview;
    chance = HitChance(unit, gUnit[unit].weaponSlot[0], target, static_cast<int>(range), 0);
  }
  PrintAt(320, 24, "Accuracy %d%%", chance < 0 ? 0 : chance);
  PumpAndPresent();
  gCurrentPane = 1;
  SetFont(gTqFont1);
  if (keepInput)
    ReopenMenu(&gTargetMenu, 4, 5, -1, "   TARGET   \n");
  else
    OpenMenu(&gTargetMenu, 4, 5, -1, "   TARGET   \n");
  SetFont(gTqFont4);
  // The buttons sit in a grid whose columns are 32 pixels apart and whose rows are 30 apart.
  AddButton(kNext, 4, 30, 200, 'n');
  AddButton(kPrevious, 36, 30, 210, 'p');
  AddButton(kSelect, 68, 30, 235, 't');
  AddButton(kZoomIn, 4, 60, 300, '+');
  AddButton(kZoomOut, 36, 60, 305, '-');
  AddButton(kSelectFire, 68, 60, 240, 'f');
  AddButton(kQuit, 36, 90, 440, 'q');
  DrawMiniMap(gCurrentSide, 1);
}

}  // namespace

// Looks only at entries equal to 1, on any side, and clears each one whose unit is unused, past
// routed, hidden or out of sight.
void PruneSightings(int unit) {
  if (!IsUnitIndex(unit)) return;
  const int count = UnitLoopBound();
  for (int i = 0; i < count; ++i) {
    if (gLosList[unit][i] != 1) continue;
    if (!gUnit[i].inUse || gUnit[i].status > STATUS_ROUTED || gLoc[i].hidden ||
        LosRange(unit, i) >= kNotSeen)
      gLosList[unit][i] = 0;
  }
}

void BuildTargetList(int unit) {
  if (!IsUnitIndex(unit) || unit >= UnitLoopBound()) return;
  // The enemy is worked out as 1 minus the side, so the sides are taken to be 0 and 1.
  const int enemy = 1 - gLoc[unit].side;
  for (int16_t& t : gTargetList) t = -1;
  PruneSightings(unit);
  // distance holds -1 for units that are not candidates, and the sort below consumes it.
  static int distance[kMaxUnits];
  const int count = UnitLoopBound();
  for (int i = 0; i < count; ++i) {
    distance[i] = -1;
    const UnitRecord& c = gUnit[i];
    if (!c.inUse || c.side != enemy || c.status > STATUS_ROUTED || gLoc[i].hidden ||
        gLosList[unit][i] != 1)
      continue;
    // An enemy with a best hit chance of 0 is treated as unseen and loses its sighting.
    const int r = BestHitChance(unit, i) == 0 ? kNotSeen : LosRange(unit, i);
    if (r < kNotSeen)
      distance[i] = r;
    else
      gLosList[unit][i] = 0;
  }
  // Selection sort: each pass takes the smallest remaining distance, and the strict comparison
  // gives ties to the lower unit index. For example, distances u3:5, u7:2, u9:5 come out as 7, 3,
  // 9.
  int next = 0;
  for (;;) {
    int best = -1;
    for (int i = 0; i < count; ++i)
      if (distance[i] >= 0 && (best < 0 || distance[i] < distance[best])) best = i;
    if (best < 0) break;
    gTargetList[next++] = static_cast<int16_t>(best);
    distance[best] = -1;
  }
}

void TargetScreen(int unit, int currentTarget) {
  if (!IsUnitInPlay(unit)) return;
  LayoutScreenPanes(1);
  {
    // BuildTargetList calls BestHitChance, so the list is built under the estimate flag as well.
    HitPreview preview;
    BuildTargetList(unit);
  }
  const int length = ListLength();
  // With no targets the screen shows a notice near the unit, waits a second and a message pause,
  // and returns without changing the order.
  if (length == 0) {
    ClearMessagePane();
    PrintAt(16, 12, "NO TARGETS ");
    CentreViewOn(gLoc[unit].x, gLoc[unit].y, 1, gLoc[unit].side);
    PumpAndPresent();
    Delay(1000);
    MessagePause();
    return;
  }
  // The list opens on the current target's position if it is in the list, and on the nearest enemy
  // otherwise.
  int shown = 0;
  for (int k = 0; k < length; ++k)
    if (gTargetList[k] == currentTarget) shown = k;
  CloseMenu(&gTargetMenu);
  WipeScreen(0);
  ClearHelpTexts();
  // The first Rebuild opens the menu fresh; later ones reopen it and keep the input typed during
  // the redraw.
  bool rebuild = true;
  bool opened = false;
  bool leave = false;
  while (!leave) {
    SalServeMessages();
    if (rebuild) {
      Rebuild(unit, gTargetList[shown], opened);
      rebuild = false;
      opened = true;
    }
    SetHelpTexts();
    const int16_t id = PollButtons(1);
    ShowHoverInfo(15, 1);
    switch (id) {
      case kNext:
        // Wraps to the first target after the last; the check against 999 keeps the index inside
        // the 1000-entry list.
        shown = shown + 1 >= length || shown >= 999 ? 0 : shown + 1;
        rebuild = true;
        break;
      case kPrevious:
        shown = shown == 0 ? length - 1 : shown - 1;
        rebuild = true;
        break;
      case kSelect:
        SetTarget(unit, gTargetList[shown]);
        leave = true;
        break;
      case kZoomIn:
      case kZoomOut: {
        // A zoom past either end is ignored, but the view is still recentred and redrawn.
        const int level = gZoom + (id == kZoomIn ? 1 : -1);
        if (level >= 0 && level <= kMaxZoom) SetZoomLevel(level);
        CentreViewOn(gCursorX, gCursorY, 1, gCurrentSide);
        rebuild = true;
        break;
      }
      case kSelectFire:
        // Fire does something only when the unit has shots and a status better than retreating;
        // otherwise the screen stays open.
        if (ShotsAvailable(unit, 0, 0) != 0 && gUnit[unit].status < STATUS_RETREATING) {
          SetTarget(unit, gTargetList[shown]);
          FireAtTarget(unit, -1);
          if (gFiredThisAction) UpdateSpotting(unit, SPOT_FIRED, 0);
          KeepCursorInView();
          leave = true;
        }
        break;
      case kQuit:
      case kEscapeId:
        leave = true;
        break;
      default:
        // A map click clears the selection and the last clicked hex, and jumps to the clicked unit
        // only if it is in the list.
        if (id < 0 && gMouseLeft) {
          gSelectedUnit = -1;
          gLastClickHex[0] = gLastClickHex[1] = gLastClickHex[2] = -1;
          if (ClickMapHex() && gSelectedUnit >= 0) {
            for (int k = 0; k < length; ++k)
              if (gTargetList[k] == gSelectedUnit) {
                shown = k;
                rebuild = true;
              }
          }
        }
        break;
    }
    PresentScreen();
  }
  // On leaving, the cursor and view go back to the firing unit whichever button ended the screen.
  CloseMenu(&gTargetMenu);
  ResetMouseButtons();
  ClearActiveMenus();
  gCursorX = gLoc[unit].x;
  gCursorY = gLoc[unit].y;
  CentreViewOn(gCursorX, gCursorY, 1, gCurrentSide);
}

// Draws a framed box of about 300 by 130 pixels, shifted by the screen centring offsets.
void WeaponChoiceBox(int unit) {
  if (!IsUnitInPlay(unit)) return;
  const UnitRecord& u = gUnit[unit];
  // The range to the current order is worked out before the order is checked; it is printed only
  // when the order is a valid unit.
  const unsigned r = static_cast<unsigned>(UnitRange(unit, u.order));
  constexpr int kBoxPane = 6;
  int dx = 0, dy = 0;
  CentringOffsets(&dx, &dy);
  DefinePane(kBoxPane, 180 + dx, 290 + dy, 481 + dx, 421 + dy);
  SetFont(gTqFont4);
  SetMessageInk(13);
  if (gPane[kBoxPane]) VfxWipePane(gPane[kBoxPane], 1);
  gCurrentPane = kBoxPane;
  gTextBackground = -1;
  PrintAt(12, 6, "FIRE ONLY THE SELECTED WEAPON");
  PrintAt(12, 16, "select a weapon to fire (1-4)\n");
  // Each row goes below the previous one, since the trailing newline moves gTextY.
  int y = gTextY + 9;
  for (int w = 0; w < 4; ++w) {
    const int slot = u.weaponSlot[w];
    if (slot < 0 || slot >= kWeaponSlotCount) {
      PrintAt(8, y, "-                  \n");
    } else {
      char name[16];
      std::memcpy(name, gWeaponSlots[slot].name, 15);
      name[15] = 0;
      PrintAt(8, y, "%d. %.15s ", w + 1, name);
      PrintAt(150, y, "he:%d", u.ammo[w][AMMO_HE]);
      // Slot 0 shows its AP, SABOT and HEAT rounds summed as ap; the other slots show AP only.
      const int ap = w == 0 ? u.ammo[w][AMMO_AP] + u.ammo[w][AMMO_SABOT] + u.ammo[w][AMMO_HEAT]
                            : u.ammo[w][AMMO_AP];
      PrintAt(200, y, "ap:%d", ap);
      PrintAt(250, y, "rg:%d\n", gWeaponSlots[slot].range);
    }
    y = gTextY;
  }
  const int order = u.order;
  if (order >= 0 && order < kMaxUnits) {
    char name[16];
    std::memcpy(name, gUnit[order].name, 15);
    name[15] = 0;
    PrintAt(8, gTextY + 9, "Target: %.15s\n", name);
    PrintAt(8, gTextY, "Range:  %3u hex", r);
    // A range of 1 prints "hex" and larger ranges print "hexes".
    if (r > 1) PrintAtCursor("es");
  }
  const VfxPane* box = gPane[kBoxPane];
  if (box) {
    VfxDrawLine(box, 0, 0, 300, 0, 0, 8);
    VfxDrawLine(box, 0, 130, 300, 130, 0, 8);
    VfxDrawLine(box, 0, 0, 0, 130, 0, 8);
    VfxDrawLine(box, 300, 0, 300, 130, 0, 8);
  }
  PumpAndPresent();
}
