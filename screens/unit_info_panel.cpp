#include "screens/unit_info_panel.h"

#include <algorithm>
#include <cstring>

#include "battle/computer_side.h"
#include "battle/line_of_sight.h"
#include "battle/weapon_choice.h"
#include "platform/sal.h"
#include "platform/vfx.h"
#include "runtime/resources.h"
#include "runtime/settings.h"
#include "screens/armour_panels.h"
#include "screens/orders_phase.h"
#include "screens/target_screen.h"
#include "screens/unit_info_screen.h"
#include "screens/unit_status.h"
#include "ui/map_draw.h"
#include "ui/map_view.h"
#include "ui/panes.h"
#include "ui/text.h"
#include "ui/toolkit.h"
#include "world/class_tables.h"
#include "world/map_data.h"
#include "world/map_objects.h"
#include "world/opfire_table.h"
#include "world/scenario.h"
#include "world/unit_creation.h"
#include "world/units.h"

// Indexed by the movement kind from gClassMoveKind; the quick box shows an empty class name for a
// kind outside 0..7.
const char* const gMoveKindNames[8] = {"Foot",  "Wheel", "AT-Wheel", "Track",
                                       "Barge", "Boat",  "Amphib",   "Air"};

// The orders screen's formation mode lives with the panel that shows it.
uint8_t gFormationMode = 0;

namespace {

constexpr int kMessageBar = 3;
constexpr int kMapPane = 0;
// Where the first line's contact word and shots stand.
constexpr int kContactX = 116, kShotsX = 200;
// Walks up and down passenger chains stop after the first link and 12 more.
constexpr int kChainWalkLimit = 13;

bool IsMotorcycleClass(int c) { return c == 49 || c == 187 || c == 188; }
bool IsMissionOccupyingGuns(int order) {
  return order == 1001 || order == 1002 || order == 1005 || order == 1006 || order == 1100;
}

// A name field holds 16 characters with no terminator promised.
const char* Name(int unit) {
  // Two buffers used in turn: a returned name survives the next call and is overwritten by the one
  // after.
  static char names[2][16];
  static int next = 0;
  char* out = names[next];
  next ^= 1;
  // Only 15 bytes are copied, so the sixteenth character of a name is never shown.
  std::memcpy(out, gUnit[unit].name, 15);
  out[15] = 0;
  return out;
}

// present 0 leaves the drawing unpresented; pane true presents only the message bar, false the
// whole screen.
void PresentBar(uint8_t present, bool pane) {
  if (!present) return;
  if (pane)
    PumpAndPresentPane(kMessageBar);
  else
    PumpAndPresent();
}

void OwnUnitPanel(int unit, uint8_t present) {
  UnitRecord& u = gUnit[unit];
  PrintAt(2, 4, "%s", FormationLetter(static_cast<int16_t>(u.formation)));
  if (gFormationMode)
    PrintAtCursor("-ALL> ");
  else
    PrintAtCursor("%d>  ", u.member);
  PrintAtCursor("%.15s ", Name(unit));
  // The cursor x after the name, so the contact word can be kept from overlapping it.
  const int nameEnd = gTextX;
  // The contact word stands between the name and the shots, a space clear
  // of both: at 116 it ran into "SHOTS:" (the longer words reach past 200),
  // so a long one starts further left and, beside a long name, the shots
  // move right instead.
  int shotsX = kShotsX;
  if (gEditorMode != 1) {
    static const char* const kContact[3] = {"  Out of Contact", "  Radio Contact", "  In Contact"};
    static const int kContactInk[3] = {15, 14, 11};
    // Any contact value above 2 is shown as "In Contact".
    const int c = u.contact > 2 ? 2 : u.contact;
    const int space = TextWidth(" ");
    const int width = TextWidth(kContact[c]);
    // With a space of 4 and a word of 80 wide, 200 - 4 - 80 = 116, so the word starts at 116; a
    // 100-wide word starts at 96. If the name ends at 130, the word starts at 130 and the shots
    // move to max(200, 130 + 100 + 4) = 234.
    const int x = std::max(nameEnd, std::min(kContactX, kShotsX - space - width));
    SetMessageInk(kContactInk[c]);
    PrintAt(x, 4, "%s", kContact[c]);
    SetMessageInk(13);
    shotsX = std::max(kShotsX, x + width + space);
  }
  PrintAt(2, 14, "%s  ", UnitStatusText(unit, 1));
  // A carried unit shows only its carrier: no target, shots, range, moves or suppression are
  // drawn.
  if (u.carriedBy >= 0) {
    // The outermost carrier; a chain that loops ends the walk.
    int carrier = u.carriedBy;
    // A chain that loops back on itself ends after 13 steps; a carrier outside the table stops the
    // walk and prints nothing.
    for (int steps = 0;
         steps < kChainWalkLimit && InUnitRange(carrier) && gUnit[carrier].carriedBy >= 0; ++steps)
      carrier = gUnit[carrier].carriedBy;
    if (InUnitRange(carrier)) PrintAt(2, 24, "CARRIED BY: %.15s ", Name(carrier));
    PresentBar(present, true);
    return;
  }
  const int passenger = u.passenger;
  const bool hasPassenger = passenger >= 0 && InUnitRange(passenger);
  if (hasPassenger) PrintAt(200, 24, "PASSENGER: %.15s ", Name(passenger));
  const int flight = u.flightState;
  // Flight state is shown only for a helicopter class with the aircraft flag at 1 and a state of
  // 0..2; beside a passenger it follows on the same line.
  if (u.aircraft == 1 && flight >= 0 && flight <= 2 && IsHelicopterClass(u.unitClass)) {
    static const char* const kFlight[3] = {"LANDED", "LOW ALTITUDE", "HIGH ALTITUDE"};
    if (hasPassenger)
      PrintAtCursor(", %s", kFlight[flight]);
    else
      PrintAt(200, 24, "%s", kFlight[flight]);
  }
  // On turn 0 the panel stops here, so no target is checked or cleared and no shots, range or
  // moves are drawn.
  if (gScenario.turn == 0) {
    PresentBar(present, true);
    return;
  }
  const int order = u.order;
  // An order in 0..kMaxUnits-1 names a target unit; it is cleared, with the fire count, when that
  // unit's status is past routed, its line-of-sight range exceeds 99 or it is hidden.
  if (order >= 0 && order < kMaxUnits) {
    if (gUnit[order].status > STATUS_ROUTED || LosRange(unit, order) > 99 || gLoc[order].hidden) {
      u.order = ORDER_NONE;
      u.targetFireCount = 0;
    }
  }
  PruneSightings(unit);
  // Read again because the check above may have cleared it.
  const int now = u.order;
  if (now == ORDER_BOMBARD || now == ORDER_ATTACK_HEX)
    PrintAt(2, 24, "BOMBARD: %d,%d", u.targetX, u.targetY);
  else if (now == ORDER_SMOKE_MISSION || now == ORDER_DIRECT_SMOKE)
    PrintAt(2, 24, "SMOKE HEX: %d,%d", u.targetX, u.targetY);
  else if (now >= 0 && now < kMaxUnits)
    PrintAt(2, 24, "TARGET: %.15s", Name(now));
  else
    PrintAt(2, 24, "ENEMY SEEN: %d", CountSpottedEnemies(unit));
  PrintAt(shotsX, 4, "SHOTS: ");
  for (int w = 0; w < 4; ++w) {
    if (w > 0) PrintAtCursor(":");
    // Per slot: "-" for an empty or disabled weapon, "X" under the listed mission orders, the
    // shots from ShotsAvailable when active, otherwise "*".
    if (u.weaponSlot[w] < 0 || u.weaponDisabled[w])
      PrintAtCursor("-");
    else if (IsMissionOccupyingGuns(now))
      PrintAtCursor("X");
    else if (u.weaponActive[w])
      PrintAtCursor("%d", ShotsAvailable(unit, w, 0));
    else
      PrintAtCursor("*");
  }
  // An op-fire filter overrides the range; otherwise the limit counts 50 per step, so a limit of 6
  // reads "300 yards" or "300 metres", or "6 hexes" for any other range code.
  if (gOpFireFilter[unit].on) {
    SetMessageInk(14);
    PrintAt(300, 4, "RANGE: - Filtered");
    SetMessageInk(13);
  } else if (gRangeCode == 0) {
    PrintAt(300, 4, "RANGE: %u yards", u.fireRangeLimit * 50u);
  } else if (gRangeCode == 1) {
    PrintAt(300, 4, "RANGE: %u metres", u.fireRangeLimit * 50u);
  } else {
    PrintAt(300, 4, "RANGE: %u hexes", static_cast<unsigned>(u.fireRangeLimit));
  }
  const int kind = gClassMoveKind[u.unitClass];
  // Kinds 0 and 1 can move only at status 0; other kinds also at status 1.
  const bool onFoot = kind < 2;
  const bool canMove = u.status < (onFoot ? 1 : 2);
  const int speed = u.speed, used = u.movesUsed, swim = u.swim;
  // Speed 10 with 4 used shows 6. A pinned motorcycle class still shows its remaining moves; a
  // movable unit that used more than its speed shows 0; an immovable one shows "-".
  if (IsMotorcycleClass(u.unitClass) && u.status == STATUS_PINNED && speed >= used)
    PrintAt(200, 14, "MOVES: %d :", speed - used);
  else if (speed >= used && canMove)
    PrintAt(200, 14, "MOVES: %d :", speed - used);
  else if (canMove)
    PrintAt(200, 14, "MOVES: %d :", 0);
  else
    PrintAt(200, 14, "MOVES: %s :", "-");
  SetMessageInk(100);
  // The swim remainder in ink 100 follows the moves, computed the same way against the same moves
  // used.
  if (swim > 0)
    PrintAt(265, 14, "%d", swim >= used && canMove ? swim - used : 0);
  else if (canMove)
    PrintAt(265, 14, "%d", 0);
  else
    PrintAt(265, 14, "%s", "-");
  SetMessageInk(13);
  if (u.suppression > 0) PrintAt(300, 14, "SUPPRESSION: %d ", u.suppression);
  // The final present covers the whole screen, not just the bar pane.
  PresentBar(present, false);
  SetMessageInk(10);
}

}  // namespace

void UnitInfoPanel(int unit, uint8_t present) {
  gTextBackground = -1;
  gCurrentPane = kMessageBar;
  if (gPane[kMessageBar]) VfxWipePane(gPane[kMessageBar], 0);
  SetFont(gTqFont4);
  SetMessageInk(13);
  ResetMouseButtons();
  // A unit outside the table leaves the bar wiped and unpresented.
  if (unit < 0 || unit >= kMaxUnits) {
    SetMessageInk(10);
    return;
  }
  if (gUnit[unit].side == gCurrentSide || gEditorMode == 1) {
    OwnUnitPanel(unit, present);
    return;
  }
  // A hidden enemy leaves the bar empty and nothing is presented.
  if (!gLoc[unit].hidden) {
    PrintAt(2, 4, "%.15s\n", Name(unit));
    PrintAt(2, 14, "%s\n", UnitStatusText(unit, 1));
    PresentBar(present, false);
  }
  SetMessageInk(10);
}

void UnitQuickInfo(int unit) {
  ClearHexMarks();
  KeepCursorInViewMargin();
  // The box is blackened over 3..260 by 3..400 and framed in ink 14 with four lines.
  BlackenPaneRect(kMapPane, 3, 3, 260, 400);
  const VfxPane* map = gPane[kMapPane];
  if (map) {
    VfxDrawLine(map, 3, 3, 260, 3, 0, 14);
    VfxDrawLine(map, 3, 3, 3, 400, 0, 14);
    VfxDrawLine(map, 260, 3, 260, 400, 0, 14);
    VfxDrawLine(map, 3, 400, 260, 400, 0, 14);
  }
  gTextBackground = -1;
  gCurrentPane = kMapPane;
  ResetMouseButtons();
  // A hidden unit of either side gets the empty box unless editor mode 1 is on.
  const bool shown = unit >= 0 && unit < kMaxUnits && (!gLoc[unit].hidden || gEditorMode == 1);
  if (shown) {
    const UnitRecord& u = gUnit[unit];
    // The left margin is moved to 8 so each newline returns there; it is restored once the box is
    // presented.
    const int16_t keptLeft = gTextLeft;
    gTextLeft = 8;
    PrintAt(8, 100, "%.15s \n", Name(unit));
    PrintAt(8, 108, "%s \n\n", UnitStatusText(unit, 1));
    PrintAt(8, gTextY, "WEAPON\n\n");
    for (int w = 0; w < 4; ++w) {
      const int slot = u.weaponSlot[w];
      if (slot >= 0 && slot < kWeaponSlotCount) {
        char name[16];
        std::memcpy(name, gWeaponSlots[slot].name, 15);
        name[15] = 0;
        PrintAtCursor("%.15s \n", name);
      } else {
        PrintAtCursor("  -                  \n");
      }
    }
    PrintAtCursor("\n\n");
    const int kind = gClassMoveKind[u.unitClass];
    struct Row {
      const char* label;
      int value;
    };
    const Row rows[4] = {
        {"Speed ", u.speed}, {"Men ", u.men}, {"Size ", u.size}, {"Cost ", u.cost}};
    for (const Row& r : rows) {
      // Each label is printed at the cursor and its value at x 90 on the same line.
      const int y = gTextY;
      PrintAtCursor("%s", r.label);
      PrintAt(90, y, " %3d \n", r.value);
    }
    {
      const int y = gTextY;
      PrintAtCursor("Class ");
      PrintAt(90, y, " %s \n\n", kind >= 0 && kind < 8 ? gMoveKindNames[kind] : "");
    }
    const int passenger = u.passenger;
    if (passenger >= 0 && passenger < kMaxUnits) {
      const int y = gTextY;
      PrintAtCursor("Passenger ");
      PrintAt(90, y, " %.15s  \n\n", Name(passenger));
    }
    // Armour is drawn for a movement kind above 0, or for class 0.
    if (kind > 0 || u.unitClass == 0) {
      PrintAtCursor("\n");
      DrawUnitArmourWide(8, gTextY, unit, 0, kArmourSteel);
    }
    SetMessageInk(14);
    PrintAt(12, gTextY, "\nPress I for more info\n");
    ShowUnitPicture(u.picture, 40, 30);
    PumpAndPresent();
    gTextLeft = keptLeft;
  } else {
    PumpAndPresent();
  }
  // A key typed while the box was drawn answers it.
  ResetMouseButtons();
  // Waits until a key or either mouse button is seen, keeping messages served and the screen
  // presented.
  while (!gPendingKey && !gMouseLeft && !gMouseRight) {
    WaitingForInput();
    SalServeMessages();
    PresentScreen();
  }
  const int key = gPendingKey;
  gPendingKey = 0;
  ResetMouseButtons();
  if (shown && (key == 'i' || key == 'I')) {
    const UnitRecord& u = gUnit[unit];
    const int slot = u.typeSlot;
    if (slot >= 0 && slot < kTypeSlotCount) {
      // The type-slot key minus nation × 1000 is the entry number: key 3045 for nation 3 gives
      // entry 45.
      const int type = gTypeSlots[slot].key - u.nation * 1000;
      // The buffer's nation before the switch is reloaded afterwards; a negative one leaves the
      // unit's nation loaded.
      const int16_t kept = gOobBufferNation;
      LoadOobFile(u.nation);
      ShowUnitInfoScreen(static_cast<int16_t>(type), static_cast<int16_t>(u.nation));
      if (kept >= 0) LoadOobFile(kept);
    }
  }
  gTextBackground = 0;
  KeepCursorInViewMargin();
}
