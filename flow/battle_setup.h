// The first screen of a new single battle: both nations, the missions, who
// plays, buys and deploys each side, the map, water, visibility and date.
#pragma once
#include <cstdint>

#include "ui/toolkit.h"

// Reads and writes gScenario and the flow globals; EXIT sets gAbortFlag.
void BattleSetupScreen();
// After the month was stepped (up after Next Month): keeps the date inside
// both nations' service periods.
void ClampMonthToService(bool up);
// After the year or decade was stepped (up after Next Year or Decade).
void ClampYearToService(bool up);

// The nation a flag button of the grid sets; -1 for an id outside the grid.
int SetupFlagNation(int id);

// The hover name of a flag button and the date window it is offered in;
// false for an id outside the grid. A flag without a window gets January
// 1946 to December 2020.
bool SetupFlagWindow(int id, const char** name, int16_t& fromMonth, int16_t& fromYear, int16_t& toMonth,
                     int16_t& toYear);
// Whether the flag button is offered at the scenario's date: always for a
// flag without a window; false for an id outside the grid.
bool SetupFlagShown(int id);

// Shared with the scenario editor's set-up: the backdrop (standard panes,
// background, the dark picture under the controls and the screen shape the
// flags come from), the grid of nation flags (ids 2..93), the two players'
// flags (1000, 1001; the player being set pressed) with their names, the
// five mission buttons (170..174) under the line of the chosen setting, and
// the battle date with its six step buttons, at their places in pane 5 (the
// centred 640 x 480 box, which SetStandardPanes made it).
constexpr int kSetupFlagsTop = 4;
constexpr int kSetupPlayerFlagsTop = 178;
constexpr int kSetupHoverLineTop = 456;
void DrawSetupBackground(int* dx, int* dy);
// The set-up screens' wait for a button: the help text of the button under
// the mouse is shown on the line at the foot of the screen meanwhile.
int16_t WaitForSetupButton();
void AddSetupFlagGrid(Menu* menu);
void AddSetupPlayerFlags(Menu* menu, int player);
void AddSetupMissionButtons(Menu* menu, int setting);
void AddSetupDateButtons(Menu* menu);
// CONTINUE's check: true when both sides' nations have something to buy at
// the date; otherwise a notice says which cannot and false is returned.
bool SetupSidesCanBuy();
// Both missions of a setting 0..4 (player 2 assaults .. player 1 assaults).
void SetSetupMissions(int setting);
