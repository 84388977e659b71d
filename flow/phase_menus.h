// The small menus a human side sees before it deploys or gives orders, and
// the box that sums up a side's mission.
#pragma once
#include <cstdint>

struct Button;
struct Menu;

// False only when the side's password was not proved (the battle is left).
bool OrdersMenu(int16_t side);
void DeployMenu(int16_t side);
void MissionSummaryBox(int16_t side);
// The mission line of the summary box for the side; empty when none.
const char* MissionSummaryText(int side);
// A Y/N question in a pop-up; true on "y". A key pressed before the
// question shows counts for nothing.
bool AskYes(const char* question);
// A text button on a new row of the menu: under the lowest button that
// shows a caption, at the x of the menu's title; the first row takes the
// title's own place when the title is empty. The menus of this floor that
// stand as a column use it, so that neither where earlier drawing left the
// text cursor nor a line end in a caption moves their buttons.
Button* AddMenuRow(Menu* menu, int id, const char* format, ...) __attribute__((format(printf, 3, 4)));
