#include "screens/hover_help.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "battle/hit_chance.h"
#include "battle/line_of_sight.h"
#include "battle/weapon_choice.h"
#include "screens/armour_panels.h"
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

HelpText gHelpTexts[kHelpTextCount];
int16_t gHelpTextsUsed = 0;

uint8_t gHoverInfoOn = 0;
int16_t gOrderUnit = -1;
uint8_t gTargetingCursor = 0;
uint8_t gHexRangeCheck = 0;
uint8_t gEnemyTargeting = 0;
uint8_t gHexAttackMode = 0;
uint8_t gHoverPictures = 0;
uint8_t gHoverUnitPage = 0;
uint8_t gHoverInkFlag = 0;
int16_t gButtonPicture[1001];
int16_t gButtonUnitRow[1001];
int16_t gHoverBoxX = 0, gHoverBoxY = 0;
UnitStatusTextFn gUnitStatusText = nullptr;

namespace {

constexpr int kTitleBar = 4;
constexpr int kTextBox = 6;
constexpr int kFirstPopup = 10;
constexpr int kLastPopup = 29;
constexpr int kHelpFormatSize = 500;
constexpr int kTextFileLine = 3000;

struct HoverState {
  int16_t lastX = -1, lastY = -1;
  int16_t shownHelp = -1;
  int16_t shownUnit = -1;
  uint8_t overMap = 0;
};
HoverState gHover;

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
    if (n > 0 && !(p * 100 / n <= percent && percent < (p * 100 + 100) / n)) continue;
    return u;
  }
  return -1;
}

// Range from the unit giving orders to a hex, by the screen's mode.
int RangeToHex(int x, int y) {
  if (!(IsUnitIndex(gOrderUnit))) return 999;
  return gHexAttackMode ? HexAttackRange(gOrderUnit, -x, y) : LosRange(gOrderUnit, -x, y);
}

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
  return HexCursor(gLoc[u].x, gLoc[u].y, 98);
}

void PrintHexLine(int x, int y) {
  PrintAt(280, kLineY, "Height %d  ", gBlock[x][y].height);
  PrintHexTerrain(x, y);
}

}  // namespace

int16_t SetHelpText(int id, const char* format, ...) {
  char text[kHelpFormatSize];
  va_list args;
  va_start(args, format);
  if (format)
    std::vsnprintf(text, sizeof text, format, args);
  else
    text[0] = 0;
  va_end(args);

  int holding = -1, firstFree = -1, highest = -1;
  for (int i = 0; i < kHelpTextCount; ++i) {
    if (gHelpTexts[i].id == id && holding < 0) holding = i;
    if (gHelpTexts[i].id == 0) {
      if (firstFree < 0) firstFree = i;
    } else {
      highest = i;
    }
  }
  const int entry = holding >= 0 ? holding : firstFree;
  int count = highest + 1;
  if (entry >= 0) {
    HelpText& h = gHelpTexts[entry];
    std::memset(h.text, 0, sizeof h.text);
    std::memcpy(h.text, text, std::min(std::strlen(text), sizeof h.text));
    h.text[sizeof h.text - 1] = 0;
    h.id = static_cast<int16_t>(id);
    if (entry + 1 > count) count = entry + 1;
  }
  gHelpTextsUsed = static_cast<int16_t>(count);
  return gHelpTextsUsed;
}

void ClearHelpTexts() {
  std::memset(gHelpTexts, 0, sizeof gHelpTexts);
  gHelpTextsUsed = 0;
  gHover = HoverState{};
  gHover.shownHelp = 0;
}

int16_t ShowHoverInfo(int16_t background, int overMap) {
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
            if (help->id >= 2 && help->id <= 1000 && gButtonPicture[help->id] != 0)
              ShowPortraitBox(gButtonPicture[help->id]);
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

    if (clearBar) {
      WipeTitleBar(background);
      PresentScreen();
    }
  }

  gCurrentPane = keptPane;
  gTextBackground = keptBackground;
  return keptBackground;
}

void SetTitleBarPane(int x0, int y0, int x1, int y1) { DefinePane(kTitleBar, x0, y0, x1, y1); }

int OpenPopupPane(int x0, int y0, int x1, int y1) {
  for (int slot = kFirstPopup; slot <= kLastPopup; ++slot) {
    if (gPane[slot]) continue;
    gPane[slot] = VfxCreatePane(gDrawWindow, x0, y0, x1 - 1, y1 - 1);
    gPaneRect[slot][0] = static_cast<int16_t>(x0);
    gPaneRect[slot][1] = static_cast<int16_t>(y0);
    gPaneRect[slot][2] = static_cast<int16_t>(x1);
    gPaneRect[slot][3] = static_cast<int16_t>(y1);
    gPaneRecord[slot] = VfxPane{gDrawWindow, x0, y0, x1 - 1, y1 - 1};
    return slot;
  }
  return -1;
}

void ClosePopupPane(int slot) {
  if (slot < kFirstPopup || slot > kLastPopup || !gPane[slot]) return;
  VfxDestroyPane(gPane[slot]);
  gPane[slot] = nullptr;
}

int32_t ShowTextFile(const char* path, int x0, int y0, int x1, int y1, int present,
                     int32_t startOffset) {
  auto* data = static_cast<const uint8_t*>(LoadWholeFile(path));
  if (!data) return -1;
  int32_t size = DataFileSize(path);
  const int block = PoolBlockSize(data);
  if (block >= 0 && size > block) size = block;

  const int keptPane = gCurrentPane;
  DefinePane(kTextBox, x0, y0, x1 + 1, y1 + 1);
  gCurrentPane = kTextBox;
  const int fontHeight = FontHeight(gFont);
  const int lineHeight = fontHeight + 1;
  const int maxWidth = x1 - x0 + 1;
  auto width = [](int ch) { return gFont ? VfxGlyphWidth(gFont, ch) : 0; };

  int32_t offset = startOffset > 0 ? startOffset : 0;
  int top = y0;
  static char line[kTextFileLine + 1];
  while (offset < size && top + fontHeight < y1) {
    int length = 0, lineWidth = 0;
    bool inWord = false;
    int wordLength = 0;
    int32_t wordOffset = offset;
    bool forced = false;
    while (offset < size && lineWidth < maxWidth && length < kTextFileLine) {
      const uint8_t c = data[offset];
      if (c == '*') {
        ++offset;
        forced = true;
        break;
      }
      if (c < '!') {
        ++offset;
        if (inWord) {
          line[length++] = ' ';
          lineWidth += width(' ');
          inWord = false;
        }
        continue;
      }
      if (!inWord) {
        inWord = true;
        wordLength = length;
        wordOffset = offset;
      }
      char shown = static_cast<char>(c);
      if (c == '_' || (c == '.' && offset > 0 && data[offset - 1] == '.')) shown = ' ';
      line[length++] = shown;
      lineWidth += width(static_cast<uint8_t>(shown));
      ++offset;
    }
    // A word cut by the box's edge starts the next line instead, unless it
    // is the line's only word (moving it would never make progress).
    if (!forced && inWord && offset < size && wordLength > 0) {
      length = wordLength;
      offset = wordOffset;
    }
    line[length] = 0;
    PrintAt(1, top - y0, "%s", line);
    top += lineHeight;
  }

  const int32_t result = offset >= size ? kTextFileEnd : offset;
  if (present) PumpAndPresentPane(kTextBox);
  gCurrentPane = keptPane;
  PoolFree(const_cast<uint8_t*>(data));
  return result;
}
