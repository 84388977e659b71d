// The title bar's hover line: the help text of the button under the mouse,
// or the unit or hex under it over the map.
#pragma once
#include <cstdint>

#include "ui/help_text.h"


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
// The same switches, tables and place under the names the encyclopaedia
// uses: its tables count from button id 2 (999 entries), and the page
// origin is where a unit page prints (pane 5 coordinates).
inline uint8_t& gHoverShowsPicture = gHoverPictures;
inline uint8_t& gHoverShowsPage = gHoverUnitPage;
inline int16_t* const gHoverPicture = gButtonPicture + 2;
inline int16_t* const gHoverUnitType = gButtonUnitRow + 2;
inline int16_t& gHoverPageX = gHoverBoxX;
inline int16_t& gHoverPageY = gHoverBoxY;

// The status text of a unit (detail 1 for the hover line), from the unit
// screens; the hover line prints none while no service is installed.
using UnitStatusTextFn = const char* (*)(int unit, int detail);
extern UnitStatusTextFn gUnitStatusText;
int16_t ShowHoverInfo(int16_t background, int overMap);  // returns the background in force
// The next ShowHoverInfo writes the line again although the mouse has not
// moved: the map under it has changed.
void RefreshHoverLine();

// Waits for a button of the active menus, serving the window and showing the
// help of the button under the mouse on the hover line meanwhile; the id.
int16_t WaitShowingHelp();
