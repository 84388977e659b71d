// The small menus a human side sees before it deploys or gives orders, and
// the box that sums up a side's mission.
#pragma once
#include <cstdint>

// False only when the side's password was not proved (the battle is left).
bool OrdersMenu(int16_t side);
void DeployMenu(int16_t side);
void MissionSummaryBox(int16_t side);
// The mission line of the summary box for the side; empty when none.
const char* MissionSummaryText(int side);
// A Y/N question in a pop-up; true on "y". A key pressed before the
// question shows counts for nothing.
bool AskYes(const char* question);
