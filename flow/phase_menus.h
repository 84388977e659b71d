// The small menus a human side sees before it deploys or gives orders, and
// the box that sums up a side's mission.
#pragma once
#include <cstdint>

struct Button;
struct Menu;

// Up to three tries at the side's password; Escape gives up at once. True
// when it was proved.
bool ProvePassword(int side);
// The side whose player proved his password as he opened the turn file
// (-1 none): the first phase menu after it does not ask again, and clears it.
extern int gPasswordProvedSide;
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
// The flag picture that stands for the side on these menus: when both sides
// are of one nation side 1 shows the shared-nation flag, so the two can be
// told apart. -1 when there is none.
int SideFlagPicture(int side);
// Draws the side's flag in pane 5 with its top left corner at (x, y); its
// size (width << 16) + height, 0 when nothing was drawn.
int ShowSideFlag(int side, int x, int y);
// The same with the flag's bottom edge on the given y.
int ShowSideFlagOver(int side, int x, int bottom);
// Two different rows of the portrait table, chosen once as a screen opens
// and kept while it redraws.
struct PortraitRows {
  int row[2];
};
PortraitRows PickPortraitRows();
// The two rows, one down each side of the centred box, as every menu of
// this floor that decides who plays or starts a side's phase shows them.
void ShowPortraitColumns(const PortraitRows& rows);
// The screen position of a portrait column's pictures, in box coordinates.
constexpr int kPortraitColumnX[2] = {50, 430};
constexpr int kPortraitColumnTop = 95, kPortraitColumnStep = 100, kPortraitsPerColumn = 3;
Button* AddMenuRow(Menu* menu, int id, const char* format, ...) __attribute__((format(printf, 3, 4)));
