// The title bar's hover line (help text of the button under the mouse, or
// the unit or hex under it over the map), the help-text table, pop-up panes
// 10..29, and long text files shown page by page with word wrap.
#pragma once
#include <cstdint>

struct HelpText {
  int16_t id;      // 0: free entry
  char text[100];  // at most 99 characters
};
static_assert(sizeof(HelpText) == 102, "help entries are 102 bytes");

enum { kHelpTextCount = 999 };
extern HelpText gHelpTexts[kHelpTextCount];
extern int16_t gHelpTextsUsed;  // entries to scan: highest used index + 1

// Set by the screens before they refresh the hover line.
extern uint8_t gHoverInfoOn;      // unit and hex lines shown over the map
extern int16_t gOrderUnit;        // the unit giving orders
extern uint8_t gTargetingCursor;  // hexes in range show the gunsight
extern uint8_t gHexRangeCheck;    // ... only within line-of-sight range 98
extern uint8_t gEnemyTargeting;   // hittable visible enemies show the gunsight
extern uint8_t gHexAttackMode;    // ranges by HexAttackRange instead of LosRange
// Set by the purchase, unit-change and encyclopaedia screens.
extern uint8_t gHoverPictures;
extern uint8_t gHoverUnitPage;
extern uint8_t gHoverInkFlag;
extern int16_t gButtonPicture[1001];  // by button id 2..1000; 0 none
extern int16_t gButtonUnitRow[1001];
extern int16_t gHoverBoxX, gHoverBoxY;

// The status text of a unit (detail 1 for the hover line), from the unit
// screens; the hover line prints none while no service is installed.
using UnitStatusTextFn = const char* (*)(int unit, int detail);
extern UnitStatusTextFn gUnitStatusText;
int16_t ShowHoverInfo(int16_t background, int overMap);  // returns the background in force
int16_t SetHelpText(int id, const char* format, ...) __attribute__((format(printf, 2, 3)));
void ClearHelpTexts();
void SetTitleBarPane(int x0, int y0, int x1, int y1);
int OpenPopupPane(int x0, int y0, int x1, int y1);  // 10..29, -1 when all in use
void ClosePopupPane(int slot);
enum : int32_t { kTextFileEnd = 999999 };
// Returns where the next page starts, kTextFileEnd when shown to the end,
// -1 when the file is missing.
int32_t ShowTextFile(const char* path, int x0, int y0, int x1, int y1, int present,
                     int32_t startOffset);
