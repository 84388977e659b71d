/*
 * Shows one side's units as a paged table and, with selection on, returns the unit whose
 * identifier button is clicked. Run sets up the panes and builds the formation roster, then loops:
 * it serves messages, redraws when redraw_ is set, polls the buttons and hands the id to Act. Act
 * only moves the page start, records a choice or ends the loop. The choice is checked again once
 * the loop ends.
 */
#include "screens/unit_roster_screen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "battle/weapon_choice.h"
#include "platform/sal.h"
#include "runtime/data_paths.h"
#include "runtime/resources.h"
#include "screens/armour_panels.h"
#include "screens/formation_roster.h"
#include "screens/hover_help.h"
#include "screens/kept_input.h"
#include "screens/unit_status.h"
#include "ui/colour_cycle.h"
#include "ui/help_text.h"
#include "ui/panes.h"
#include "ui/text.h"
#include "ui/toolkit.h"
#include "world/units.h"

namespace {

// An identifier button's id is its unit's number + 1, up to 1000 for the
// last unit of the table; the page buttons stand clear of that range.
enum : int16_t { kPrevId = 1100, kNextId = 1101, kExitId = 9999 };
constexpr int kRowsPerPage = 25;
constexpr int kWholeScreen = 5;
constexpr int kButtonFrame = 20;
constexpr int kDamageX = 490, kExpX = 510;

// Text colour tables: 0 plain print, 2 hover, 3 inert caption, 4 pressed.
const uint8_t* Table(int n) { return gTextColours[n]; }

Menu gRosterMenu;

class RosterState {
 public:
  RosterState(int16_t side, uint8_t selectable) : side_(side), selectable_(selectable != 0) {}

  int16_t Run() {
    SetStandardPanes(&ox_, &oy_);
    gCurrentPane = kWholeScreen;
    ClearHelpTexts();
    SetTitleBarPane(ox_ + 66, oy_ + 4, ox_ + 572, oy_ + 20);
    gTextLeft = 68;
    first_ = 0;
    DisableColourCycling();
    BuildFormationRoster(side_);
    while (!done_) {
      SalServeMessages();
      if (redraw_) Draw();
      const int16_t id = PollButtons(1, "UnitRosterScreen");
      ShowHoverInfo(0, 0);
      Act(id);
      PresentScreen();
    }
    SetFont(gDefaultFont);
    int16_t result = choice_;
    // Anything but an index below UnitLoopBound that is still on the map becomes -1. That covers
    // leaving by EXIT, where choice_ is still -1, and a unit that has gone off the map.
    if (result < 0 || result >= UnitLoopBound() || gUnit[result].offMap) result = -1;
    CloseMenu(&gRosterMenu);
    return result;
  }

 private:
  void Draw() {
    redraw_ = false;
    SetStandardPanes(&ox_, &oy_);
    SetTitleBarPane(ox_ + 66, oy_ + 4, ox_ + 572, oy_ + 20);
    gCurrentPane = kWholeScreen;
    ClearActiveMenus();
    ActivateMenu(&gRosterMenu);
    ReopenMenu(&gRosterMenu, 1, 1, -1, "");
    ClearHelpTexts();
    ShowGraphicsFile("BIGLCD2.Shp");

    struct Heading {
      int x;
      const char* text;
    };
    static const Heading kHeadings[] = {{80, "ID"},   {118, "Name"}, {233, "Status"}, {323, "Move"},
                                        {358, "Shots"}, {403, "Sup"}, {433, "HE"},    {457, ":"},
                                        {465, "AP"},   {484, "Dam"},  {510, "Exp"},   {540, "Mor"}};
    for (const Heading& h : kHeadings) PrintAtColoured(h.x, 55, Table(4), "%s", h.text);

    gButtonStyle = ButtonStyle{1, 1, 1, 0, 0, 0, nullptr};
    const void* buttons = gMenuButtonShapes[0];
    drawn_ = 0;
    counted_ = 0;
    // counted_ counts every matching line from first_ to the end, while drawn_ stops at 25, so
    // counted_ > drawn_ means rows lie past this page. With 60 matching lines and first_ 0, 25
    // rows are drawn, 60 are counted, and NEXT appears. Lines with a bad index, an unused unit or
    // another side's unit are neither drawn nor counted.
    for (int line = first_; line < gRoster.count && line < kRosterSize; ++line) {
      const int unit = gRoster.unit[line];
      if (!IsUnitIndex(unit)) continue;
      const UnitRecord& u = gUnit[unit];
      if (!u.inUse || u.side != side_) continue;
      ++counted_;
      if (drawn_ >= kRowsPerPage) continue;
      // Rows sit 14 pixels apart, with the button two pixels above its text: drawn_ 3 puts the
      // button at 110 and the text at 112.
      DrawRow(unit, 68 + 14 * drawn_, 70 + 14 * drawn_, buttons);
      ++drawn_;
      lastDrawn_ = line;
    }
    gButtonStyle.on = 0;
    AddShapeButtonText(&gRosterMenu, kExitId, 215, 430, buttons, kButtonFrame, "%s", "EXIT");
    SetHelpText(kExitId, "%s", "Exit this menu");
    // Act sets first_ to 0 on PREV, so PREV always returns to the first page.
    if (first_ > 0) {
      AddShapeButtonText(&gRosterMenu, kPrevId, 280, 430, buttons, kButtonFrame, "%s", "PREV");
      SetHelpText(kPrevId, "%s", "Previous page of units");
    }
    if (counted_ > drawn_) {
      AddShapeButtonText(&gRosterMenu, kNextId, 345, 430, buttons, kButtonFrame, "%s", "NEXT");
      SetHelpText(kNextId, "%s", "Next page of units");
    }
    PumpAndPresent();
  }

  void DrawRow(int unit, int buttonY, int y, const void* buttons) {
    const UnitRecord& u = gUnit[unit];
    const int id = unit + 1;
    char name[16];
    // The name is copied with its own terminator because the unit's 15 characters need not end in
    // one.
    std::memcpy(name, u.name, 15);
    name[15] = 0;
    if (selectable_) SetHelpText(id, "Goto %.15s", name);
    char ident[24];
    const char* mark = u.coreUnit ? " " : u.auxiliary ? "x" : "s";
    // The identifier is the formation letter, the member number and a mark: a space for a core
    // unit, x for an auxiliary one, s for the rest. The button shows at most six characters of it.
    std::snprintf(ident, sizeof ident, "%-s%-d%s", FormationLetter(static_cast<int16_t>(u.formation)), u.member, mark);
    AddShapeButtonText(&gRosterMenu, id, 50, buttonY, buttons, kButtonFrame, "  %-6.6s", ident);

    PrintAt(118, y, "%.15s", name);
    const uint8_t* statusTable = Table(0);
    // A unit that is retreating or worse, or off the map, takes table 3 even when it is pinned or
    // carried.
    if (u.status >= STATUS_RETREATING || u.offMap)
      statusTable = Table(3);
    else if (u.status == STATUS_PINNED)
      statusTable = Table(2);
    else if (u.carriedBy >= 0)
      statusTable = Table(4);
    PrintAtColoured(233, y, statusTable, "%s", UnitStatusText(unit, 0));

    const int left = u.speed - u.movesUsed;
    PrintAt(323, y, "%d", left > 0 ? left : 0);
    const int shots = ShotsAvailable(unit, 0, 0);
    // Over 3 shots, 1 to 3 shots and none each take their own table. After the colon comes the
    // highest count among slots 1 to 3.
    PrintAtColoured(358, y, Table(shots > 3 ? 4 : shots > 0 ? 2 : 3), "%d", shots);
    PrintAt(366, y, ":");
    int most = 0;
    for (int slot = 1; slot < 4; ++slot) {
      const int s = ShotsAvailable(unit, slot, 0);
      if (s > most) most = s;
    }
    PrintAt(374, y, "%d", most);
    PrintAt(403, y, "%d", u.suppression);
    PrintAt(433, y, "%d", u.ammo[0][AMMO_HE]);
    PrintAt(457, y, ":");
    PrintAt(465, y, "%d", u.ammo[0][AMMO_AP]);
    // A destroyed unit's damage is its whole cost, three digits or more:
    // from 490 it ran into the Exp column, so a long number ends a space
    // before it instead.
    const int damage = u.damage;
    char damageText[8];
    std::snprintf(damageText, sizeof damageText, "%d", damage);
    // If a space were 4 pixels wide and 1234 were 24, the number would start at 510 - 4 - 24 = 482
    // instead of 490.
    const int damageX = std::min(kDamageX, kExpX - TextWidth(" ") - TextWidth(damageText));
    PrintAtColoured(damageX, y, Table(damage > 0 ? 3 : 0), "%s", damageText);
    PrintAt(kExpX, y, "%d", u.experience);
    PrintAt(540, y, "%d", u.morale);
  }

  void Act(int16_t id) {
    if (id == kExitId) {
      done_ = true;
    } else if (id == kPrevId) {
      first_ = 0;
      redraw_ = true;
    } else if (id == kNextId) {
      // The last row drawn heads the next page, pulled back to no later than 25 lines before the
      // roster's end. With 60 lines, lastDrawn_ 24 gives first_ 24, and a later lastDrawn_ 48
      // gives 35.
      int next = lastDrawn_;
      if (next > gRoster.count - kRowsPerPage) next = gRoster.count - kRowsPerPage;
      first_ = next > 0 ? next : 0;
      redraw_ = true;
    } else if (id >= 1 && id <= kMaxUnits) {
      // Only a unit still able to act can be taken; the list stays open
      // for any other click.
      const int unit = id - 1;
      if (selectable_ && gUnit[unit].status <= STATUS_ROUTED) {
        choice_ = static_cast<int16_t>(unit);
        done_ = true;
      }
    }
  }

  int16_t side_;
  bool selectable_;
  int ox_ = 0, oy_ = 0;
  // Roster line indexes, skipped lines included, not row counts.
  int first_ = 0;
  int drawn_ = 0;
  int counted_ = 0;
  int lastDrawn_ = 0;
  int16_t choice_ = -1;
  bool redraw_ = true;
  bool done_ = false;
};

}  // namespace

int16_t UnitRosterScreen(int16_t side, uint8_t selectable) {
  RosterState screen(side, selectable);
  return screen.Run();
}
