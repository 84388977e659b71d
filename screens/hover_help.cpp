/*
 * Keeps the title bar's hover line up to date and sets the map cursor. ShowHoverInfo, called by a
 * screen each pass, prints the help text of the button under the mouse while menus are active and,
 * over the map, the unit or hex under it, choosing the arrow or the gunsight. It remembers in
 * gHover the mouse position it last handled and what it last showed, so it writes only after the
 * mouse moves, after RefreshHoverLine, or after the help texts are cleared. The exported switches
 * and picture tables let screens add a portrait or unit page beside a button's help.
 */
#include "screens/hover_help.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "battle/hit_chance.h"
#include "battle/line_of_sight.h"
#include "battle/weapon_choice.h"
#include "screens/armour_panels.h"
#include "screens/encyclopaedia_pages.h"
#include "platform/sal.h"
#include "runtime/resources.h"
#include "runtime/data_paths.h"
#include "world/map_objects.h"
#include "ui/map_view.h"
#include "runtime/memory_pool.h"
#include "ui/panes.h"
#include "world/scenario.h"
#include "ui/shell_services.h"
#include "battle/terrain_words.h"
#include "ui/text.h"
#include "ui/toolkit.h"
#include "world/units.h"
#include "world/map_data.h"

uint8_t gHoverInfoOn = 0;
int16_t gOrderUnit = -1;
uint8_t gTargetingCursor = 0;
uint8_t gHexRangeCheck = 0;
uint8_t gEnemyTargeting = 0;
uint8_t gHexAttackMode = 0;
uint8_t gHoverPictures = 0;
uint8_t gHoverUnitPage = 0;
uint8_t gHoverInkFlag = 0;
// Indexed by button id; ShowHoverInfo reads only ids 2 to 1000, hence 1001 entries.
int16_t gButtonPicture[1001];
int16_t gButtonUnitRow[1001];
int16_t gHoverBoxX = 0, gHoverBoxY = 0;
UnitStatusTextFn gUnitStatusText = nullptr;

namespace {

constexpr int kTitleBar = 4;
constexpr int kTextBox = 6;

// What the line shows now: the mouse position last handled, the help id and unit last written (-1
// none), and whether the mouse was over a map hex.
struct HoverState {
  int16_t lastX = -1, lastY = -1;
  int16_t shownHelp = -1;
  int16_t shownUnit = -1;
  uint8_t overMap = 0;
};
HoverState gHover;
// Compared with gHelpTextsCleared to notice that the help texts were cleared since the last call.
uint32_t gHoverHelpGeneration = 0;

// Linear search of the used entries; an entry whose text is empty counts as absent.
const HelpText* FindHelp(int id) {
  for (int i = 0; i < gHelpTextsUsed && i < kHelpTextCount; ++i)
    if (gHelpTexts[i].id == id && gHelpTexts[i].text[0]) return &gHelpTexts[i];
  return nullptr;
}

void WipeTitleBar(int16_t background) {
  if (gPane[kTitleBar]) VfxWipePane(gPane[kTitleBar], background);
}

constexpr int kLineY = 2;  // the hover line's text row in the bar
enum Cursor : int { kArrow = 0, kGunsight = 1 };

// The unit a left click there would pick: in use, seen by the side whose
// phase runs, drawn at the pointed height of its hex's stack.
int UnitUnderMouse(int x, int y, int percent) {
  const int count = UnitLoopBound();
  for (int u = 0; u < count; ++u) {
    const MapObject& o = gLoc[u];
    if (o.x != x || o.y != y || !gUnit[u].inUse) continue;
    if (o.hidden && o.side != gCurrentSide) continue;
    const int p = o.stackPosition;
    const int n = StackCount(o);
    // Each unit in a stack owns an equal band of the hex's height: with n 3, the unit at position
    // 1 owns percent 33 to 65.
    if (n > 0 && !(p * 100 / n <= percent && percent < (p * 100 + 100) / n)) continue;
    return u;
  }
  return -1;
}

// Range from the unit giving orders to a hex, by the screen's mode.
int RangeToHex(int x, int y) {
  // 999 puts every hex out of range when no valid unit gives orders.
  if (!(IsUnitIndex(gOrderUnit))) return 999;
  return gHexAttackMode ? HexAttackRange(gOrderUnit, -x, y) : LosRange(gOrderUnit, -x, y);
}

// The limit is 99 for an empty hex and 98 for a unit that fails the enemy test.
int HexCursor(int x, int y, int limit) {
  if (!gTargetingCursor) return kArrow;
  if (gHexRangeCheck && RangeToHex(x, y) > limit) return kArrow;
  return kGunsight;
}

int UnitCursor(int u) {
  const bool validOrderer = IsUnitIndex(gOrderUnit);
  if (gHexAttackMode)
    return validOrderer && HexAttackRange(gOrderUnit, u, 0) < 99 ? kGunsight : kArrow;
  if (validOrderer && gEnemyTargeting && gUnit[u].side != gCurrentSide &&
      gUnit[u].status <= STATUS_ROUTED && LosRange(gOrderUnit, u, VisionRange(gOrderUnit)) < 999 &&
      BestHitChance(gOrderUnit, u) > 0)
    return kGunsight;
  // Anything else falls back to the hex rule at limit 98.
  return HexCursor(gLoc[u].x, gLoc[u].y, 98);
}

void PrintHexLine(int x, int y) {
  PrintAt(280, kLineY, "Height %d  ", gBlock[x][y].height);
  PrintHexTerrain(x, y);
}

// The unit page of an order-of-battle row beside a list: pane 6 is wiped
// behind it, and the page prints on pane 5 from the page origin. The
// encyclopaedia's page box is taller than the purchase screens'.
void ShowUnitPageBox(int row) {
  int dx = 0, dy = 0;
  // The offsets move the page origin with the centred screen.
  CentringOffsets(&dx, &dy);
  const int x = gHoverBoxX + dx, y = gHoverBoxY + dy;
  if (gInEncyclopaedia) {
    DefinePane(6, x, y, x + 220, y + 320);
    SetFont(gFont1);
    SetMessageInk(11);
  } else {
    DefinePane(6, x - 15, y + 13, x + 220, y + 236);
    if (gHoverInkFlag) SetMessageInk(11);
  }
  if (gPane[6]) VfxWipePane(gPane[6], 0);
  gTextBackground = -1;
  gCurrentPane = 5;
  EncyclopaediaUnitPage(static_cast<int16_t>(row), -1, 0);
  // Font and ink go back to the defaults, whichever branch changed them.
  SetFont(gDefaultFont);
  SetMessageInk(10);
}

}  // namespace

void RefreshHoverLine() {
  // Forgetting the position makes the next call's moved-check pass; forgetting the unit makes the
  // unit line print again.
  gHover.lastX = gHover.lastY = -1;
  gHover.shownUnit = -1;
}

int16_t ShowHoverInfo(int16_t background, int overMap) {
  // Clearing the help texts starts the hover line afresh.
  if (gHoverHelpGeneration != gHelpTextsCleared) {
    gHoverHelpGeneration = gHelpTextsCleared;
    gHover = HoverState{};
    // shownHelp 0 instead of -1 makes the next pass without a button under the mouse wipe the bar
    // once.
    gHover.shownHelp = 0;
  }
  // The caller's pane and background are restored before returning, whatever was printed.
  const int16_t keptBackground = gTextBackground;
  const int keptPane = gCurrentPane;
  gCurrentPane = kTitleBar;

  if (gMouseX != gHover.lastX || gMouseY != gHover.lastY) {
    gHover.lastX = static_cast<int16_t>(gMouseX);
    gHover.lastY = static_cast<int16_t>(gMouseY);
    bool clearBar = false;

    if (gHoverId == -1) {
      if (gHover.shownHelp != -1) {
        gHover.shownHelp = -1;
        clearBar = true;
      }
    } else if (gActiveMenus) {
      // Button help is only looked up while menus are active.
      const HelpText* help = FindHelp(gHoverId);
      if (help) {
        if (help->id != gHover.shownHelp) {
          WipeTitleBar(background);
          gTextBackground = background;
          const int barHeight = gPaneRect[kTitleBar][3] - gPaneRect[kTitleBar][1];
          PrintCentred(-4, 0, 0, barHeight, "%s", help->text);
          PresentScreen();
          gHover.shownHelp = help->id;
          if (gHoverPictures) {
            // Only ids with table entries get a portrait or unit page.
            if (help->id >= 2 && help->id <= 1000) {
              if (gButtonPicture[help->id] != 0) ShowPortraitBox(gButtonPicture[help->id]);
              if (gHoverUnitPage && gButtonUnitRow[help->id] != 0) ShowUnitPageBox(gButtonUnitRow[help->id]);
            }
            PumpAndPresentPane(5);
          }
        }
      } else if (gHover.shownHelp != -1) {
        gHover.shownHelp = -1;
        clearBar = true;
      }
    }

    if (overMap) {
      int x = -1, y = -1, percent = 0;
      if (!ScreenToHex(0, gMouseX, gMouseY, &x, &y, &percent) || !InMapStorage(x, y)) {
        if (gHover.overMap) {
          gHover.shownUnit = -1;
          clearBar = true;
        }
        gHover.overMap = 0;
        SetMouseCursor(kArrow);
      } else {
        gHover.overMap = 1;
        const int u = UnitUnderMouse(x, y, percent);
        if (u < 0) {
          // gCurrentPane is the title bar here unless ShowUnitPageBox just switched it to 5, in
          // which case the hex line is not printed.
          if (gCurrentPane != 2 && gCurrentPane != 5 && gHoverInfoOn == 1) {
            WipeTitleBar(background);
            gTextBackground = -1;
            PrintAt(220, kLineY, "Hex %d,%d  ", x, y);
            PrintHexLine(x, y);
            PresentScreen();
          }
          SetMouseCursor(HexCursor(x, y, 99));
          gHover.shownUnit = -1;
        } else if (u != gHover.shownUnit && gHoverInfoOn == 1) {
          gHover.shownUnit = static_cast<int16_t>(u);
          const UnitRecord& r = gUnit[u];
          WipeTitleBar(background);
          gTextBackground = background;
          // The formation and member number are hidden for the other side unless everything is
          // revealed.
          if (r.side == gCurrentSide || gRevealAll)
            PrintAt(4, kLineY, "%s%d>  ", FormationLetter(static_cast<int16_t>(r.formation)),
                    r.member);
          PrintAt(35, kLineY, "%-15.15s  %s", r.name, gUnitStatusText ? gUnitStatusText(u, 1) : "");
          PrintHexLine(x, y);
          PresentScreen();
          SetMouseCursor(UnitCursor(u));
        }
      }
    }

    // Wiping once here covers both the lost button help and leaving the map.
    if (clearBar) {
      WipeTitleBar(background);
      PresentScreen();
    }
  }

  gCurrentPane = keptPane;
  gTextBackground = keptBackground;
  return keptBackground;
}

int16_t WaitShowingHelp() {
  for (;;) {
    SalServeMessages();
    const int16_t id = PollButtons(1);
    // A frame shown after the choice would let input in that the redraw
    // which follows the choice forgets.
    if (id != -1) return id;
    ShowHoverInfo(0, 0);
    PresentScreen();
    SalSleep(5);
  }
}
