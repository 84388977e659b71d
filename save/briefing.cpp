/*
 * Shows the paged text screens before and after a battle: ScenarioBriefingScreen shows a scenario
 * slot's briefing or a result text, and CampaignBriefingScreen shows one of a campaign's texts.
 * Both screens run the same loop. Each pass opens a centred page, draws the backdrop and asks
 * ShowTextFile to draw from the current page start, which returns where the text stopped. They
 * then build a menu of page buttons plus Continue and, where offered, Exit, and wait in
 * WaitForPageChoice. Page buttons move a PageStack, which records each page's start offset so
 * Previous can redraw an earlier page exactly. Only Continue or an accepted Escape ends the loop.
 */
#include "save/briefing.h"

#include <cstdio>

#include "ui/colour_cycle.h"
#include "runtime/data_paths.h"
#include "ui/text_file.h"
#include "runtime/memory_pool.h"
#include "ui/panes.h"
#include "ui/text.h"
#include "ui/toolkit.h"

namespace {

// Button ids; kEscapeId serves as the Exit button's id.
constexpr int kPreviousPage = 1;
constexpr int kNextPage = 2;
constexpr int kContinue = 3;

// Codes 0..1000 name a scenario file, e.g. 7 gives "scenarios/tqscn007.txt". Codes 1001..1005 pick
// a result text, e.g. 1003 gives "scenarios/scendrw.txt". Any other code leaves the path empty,
// which ScenarioBriefingScreen treats as nothing to show.
void BriefingPath(char* path, size_t size, int slotOrCode) {
  static const char* const kResultTexts[] = {"scenarios/scendd.txt", "scenarios/scenmd.txt",
                                             "scenarios/scendrw.txt", "scenarios/scenmv.txt",
                                             "scenarios/scendv.txt"};
  path[0] = 0;
  if (slotOrCode >= 0 && slotOrCode <= 1000)
    std::snprintf(path, size, "scenarios/tqscn%3.3d.txt", slotOrCode);
  else if (slotOrCode >= kResultTextFirst && slotOrCode <= kResultTextLast)
    std::snprintf(path, size, "%s", kResultTexts[slotOrCode - kResultTextFirst]);
}

// The page buttons of both screens; next is where the page shown ended.
void AddPageButtons(Menu* menu, const PageStack& pages, int32_t next) {
  // Previous appears only once there is an earlier page to return to.
  if (pages.page > 0) {
    DrawShapeFrame(gPane[5], gScreenShape, 45, 590, 430);
    AddShapeButton(menu, kPreviousPage, 590, 430, gScreenShape, 25, 0);
  }
  // A negative next or kTextFileEnd means the text ended on this page, so Next is left out.
  if (next >= 0 && next != kTextFileEnd) {
    // The plate goes first: drawn after, it would hide the button.
    DrawShapeFrame(gPane[5], gScreenShape, 46, 590, 450);
    AddShapeButton(menu, kNextPage, 590, 450, gScreenShape, 30, 0);
  }
}

// What a page button does; true when the page changed.
bool TurnPage(PageStack& pages, int16_t id, int32_t next) {
  // Back refuses on the first page and Forward refuses at the text's end or on page 30; in either
  // case the wait goes on.
  if (id == kPreviousPage) return pages.Back();
  if (id == kNextPage) return pages.Forward(next);
  return false;
}

// The buttons' menu, opened after the page is drawn.
void OpenPageMenu(Menu* menu) {
  gCurrentPane = 5;
  OpenMenu(menu, 110, 330, -1, "");
  ActivateMenu(menu);
}

// Continue or Escape, or a page button once it has turned the page.
int16_t WaitForPageChoice(PageStack& pages, int32_t next, const char* screen = __builtin_FUNCTION()) {
  // Other ids, and page buttons that could not turn the page, are ignored and the loop waits
  // again.
  for (;;) {
    const int16_t id = WaitForButton(screen);
    if (id == kContinue || id == kEscapeId || TurnPage(pages, id, next)) return id;
  }
}

void Leave(Menu* menu) {
  ResetMouseButtons();
  CloseMenu(menu);
  PumpAndPresentPane(5);
}

}  // namespace

// Only the index moves. Later starts stay in the array until Forward overwrites them.
bool PageStack::Back() {
  if (page <= 0) return false;
  --page;
  return true;
}

// Records where the page just shown ended as the start of the next one, e.g. page 0 ending at 812
// sets start[1] to 812 and page to 1. It refuses on page 29 so the index stays inside start.
bool PageStack::Forward(int32_t next) {
  if (next < 0 || next == kTextFileEnd || page >= kBriefingPages - 1) return false;
  start[++page] = next;
  return true;
}

// A first call to ShowTextFile with an empty box checks the file. When it returns below zero, or
// the path is empty, the screen returns true at once and frees the backdrop.
bool ScenarioBriefingScreen(int slotOrCode) {
  int dx, dy;
  SetStandardPanes(&dx, &dy);
  DisableColourCycling();
  ClearActiveMenus();
  char path[300];
  BriefingPath(path, sizeof path, slotOrCode);

  std::string error;
  void* lcd = LoadImageFile("game data/graphics/biglcd.shp", ImageKind::Shape, &error);
  LoadScreenShape("battle.shp");
  if (!path[0] || ShowTextFile(path, 0, 0, 0, 0, 0, 0) < 0) {
    PoolFree(lcd);
    return true;
  }
  // Codes below 1000 offer Start and Exit; code 1000 and the result codes offer only Go On.
  const bool slot = slotOrCode < 1000;
  PageStack pages;
  Menu menu;
  bool result = false;
  for (;;) {
    OpenCentredPage(&dx, &dy);
    gCurrentPane = 5;
    DrawShapeFrame(gPane[5], lcd, 0, 0, 0);
    // The text is drawn into the box 40..600 by 80..450 from the current page's start. A negative
    // result adds no page buttons.
    const int32_t next =
        ShowTextFile(path, 40 + dx, 80 + dy, 600 + dx, 450 + dy, 0, pages.Current());
    OpenPageMenu(&menu);
    if (next >= 0) AddPageButtons(&menu, pages, next);
    if (slot) {
      AddTextButtonAt(kContinue, 150, 422, &menu, "Start");
      AddTextButtonAt(kEscapeId, 150, 436, &menu, "Exit");
    } else {
      AddTextButtonAt(kContinue, 150, 422, &menu, "Go On");
    }
    const int16_t id = WaitForPageChoice(pages, next);
    // Without Exit (not a slot), Escape is ignored and the page stays up.
    if (id == kContinue || id == kEscapeId) {
      // Escape counts as Exit only where Exit is offered.
      if (id == kContinue || slot) {
        result = id == kContinue;
        break;
      }
    }
  }
  // Leave resets the mouse buttons before closing the menu; the backdrop loaded above is freed
  // afterwards.
  Leave(&menu);
  PoolFree(lcd);
  return result;
}

// The path takes letters from the kind and location, e.g. kind 2, location 0, page kind 3 gives
// "campaigns/campBAdv.txt".
bool CampaignBriefingScreen(int campaignKind, int location, int pageKind, const char* caption,
                            bool offerExit) {
  static const char* const kPageKinds[] = {"in", "lo", "mv", "dv"};
  // A page kind outside 0..3 is treated like a missing file.
  if (pageKind < 0 || pageKind > 3) return !offerExit;
  char path[300];
  std::snprintf(path, sizeof path, "campaigns/camp%c%c%s.txt", static_cast<char>(64 + campaignKind),
                static_cast<char>(64 + location + 1), kPageKinds[pageKind]);
  if (DataFileSize(path) <= 0) return !offerExit;

  int dx, dy;
  LoadScreenShape("battle.shp");
  PageStack pages;
  Menu menu;
  bool result = false;
  for (;;) {
    OpenCentredPage(&dx, &dy);
    gCurrentPane = 5;
    // Two frames of the screen shape: frame 287 fills the page and frame 286 goes at 50,30. The
    // text then runs in a narrow column at x 480..600.
    DrawShapeFrame(gPane[5], gScreenShape, 287, 0, 0);
    DrawShapeFrame(gPane[5], gScreenShape, 286, 50, 30);
    const int32_t next =
        ShowTextFile(path, 480 + dx, 40 + dy, 600 + dx, 450 + dy, 0, pages.Current());
    OpenPageMenu(&menu);
    // Page buttons are added even when next is negative; AddPageButtons itself leaves out Next
    // then.
    AddPageButtons(&menu, pages, next);
    AddTextButtonAt(kContinue, 294, 422, &menu, "%s", caption ? caption : "");
    if (offerExit) AddTextButtonAt(kEscapeId, 294, 436, &menu, "Exit");
    const int16_t id = WaitForPageChoice(pages, next);
    // Escape ends the screen only when Exit is offered; otherwise the loop continues.
    if (id == kContinue || (id == kEscapeId && offerExit)) {
      result = id == kContinue;
      break;
    }
  }
  // The pane is presented before the menu closes, and the mouse buttons are not reset.
  PumpAndPresentPane(5);
  CloseMenu(&menu);
  return result;
}
