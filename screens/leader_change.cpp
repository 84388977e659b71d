/*
 * Shows two short-lived message boxes over the map pane: a leader's ratings after a promotion or
 * appointment, and a unit's new experience band. Both draw into pane 0 through BlackBox and the
 * text printer. They switch gCurrentPane, and the ink or left margin, only while drawing and put
 * them back before presenting. A timed wait then holds the box on screen.
 */
#include "screens/leader_change.h"

#include "battle/suppression.h"
#include "runtime/resources.h"
#include "screens/armour_panels.h"
#include "ui/map_view.h"
#include "ui/panes.h"
#include "ui/text.h"
#include "ui/toolkit.h"
#include "ui/waits.h"
#include "world/scenario.h"
#include "world/units.h"

namespace {

constexpr int kMapPane = 0;
constexpr int kBoxInk = 10;
constexpr int kOutline = 14;

// A black box with a one-pixel outline on the map pane (x1, y1 inclusive).
void BlackBox(int x0, int y0, int x1, int y1) {
  const VfxPane* pane = gPane[kMapPane];
  for (int y = y0; y <= y1; ++y) VfxDrawLine(pane, x0, y, x1, y, 0, 0);
  VfxDrawLine(pane, x0, y0, x1, y0, 0, kOutline);
  VfxDrawLine(pane, x0, y1, x1, y1, 0, kOutline);
  VfxDrawLine(pane, x0, y0, x0, y1, 0, kOutline);
  VfxDrawLine(pane, x1, y0, x1, y1, 0, kOutline);
}

// The rank title of a leader, empty for a nation or rank outside the table.
const char* RankTitle(int nation, int rank) {
  if (nation < 0 || nation >= kRankNations || rank < 0 || rank >= kRankCount) return "";
  return gRankTitles[nation][rank];
}

// True when either side's email password is non-empty; ShowLeaderChange then shows nothing.
bool PasswordSet() { return gEmail.password[0][0] != 0 || gEmail.password[1][0] != 0; }

}  // namespace

void ShowLeaderChange(int16_t leader, int16_t formation, int16_t unit, int kind) {
  if (kind == 2 || !IsUnitIndex(unit) || !IsUnitIndex(leader)) return;
  const UnitRecord& u = gUnit[unit];
  if (u.auxiliary != 0 || !u.inUse || PasswordSet()) return;

  // The pane and message ink are saved here and restored before PresentScreen, so the caller's
  // drawing state is unchanged afterwards.
  const int keptPane = gCurrentPane;
  const uint8_t keptInk = gTextColours[0][kMessageInkGlyph];
  gCurrentPane = kMapPane;
  BlackBox(200, 30, 340, 190);
  SetMessageInk(kBoxInk);
  const int line = FontHeight(gFont);
  int y = 40;
  if (kind == 1) {
    PrintAt(208, y, "LEADER PROMOTED\n");
    y += line;
  }
  const LeaderRecord l = gLeader[leader];
  PrintAt(208, y, "Leader %u\n", static_cast<unsigned>(static_cast<uint16_t>(leader)));
  y += line;
  PrintAt(208, y, "%s %.15s\n\n", RankTitle(l.nation, l.rank), l.name);
  y += 2 * line;
  const struct {
    const char* label;
    int value;
  } rows[] = {{"Rally", l.rally},
              {"Inf Command", l.infantryCommand},
              {"Art Command", l.artilleryCommand},
              {"Arm Command", l.armourCommand}};
  for (const auto& row : rows) {
    PrintAt(208, y, "%s", row.label);
    PrintAt(310, y, " %d\n", row.value);
    y += line;
  }
  PrintAt(208, y, "Kills");
  PrintAt(310, y, " %d\n\n", static_cast<int>(l.kills));
  y += 2 * line;
  // Unit numbers of 200 and above are reported by formation letter alone; lower ones also get the
  // unit's member number.
  if (unit < 200)
    PrintAt(208, y, "Unit %s%d", FormationLetter(formation), static_cast<int>(u.member));
  else
    PrintAt(208, y, "Formation %s", FormationLetter(formation));
  SetMessageInk(keptInk);
  gCurrentPane = keptPane;
  PresentScreen();
  Delay(1500);
}

void ReportUnitImprovement(int16_t unit) {
  if (!IsUnitIndex(unit)) return;
  const UnitRecord& u = gUnit[unit];
  if (gPane[5]) VfxWipePane(gPane[5], 0);
  RedrawMap(0, gCurrentSide);
  const int keptPane = gCurrentPane;
  const int16_t keptLeft = gTextLeft;
  gCurrentPane = kMapPane;
  BlackBox(160, 30, 450, 190);
  // The lines follow one another from the box's text margin.
  gTextLeft = 168;
  PrintAt(168, 40, "%s%d> %.15s improves\n\n", FormationLetter(static_cast<int16_t>(u.formation)),
          static_cast<int>(u.member), u.name);
  const int experience = u.experience;
  int badge;
  // Experience bands: below 50 green, 50 to 79 average, 80 to 99 veteran, 100 and up elite. For
  // example, 79 prints "average" and uses badge frame 7.
  if (experience < 50) {
    PrintAtCursor("and is a green unit\n");
    badge = 6;
  } else if (experience < 80) {
    PrintAtCursor("and is an average unit\n");
    badge = 7;
  } else if (experience < 100) {
    PrintAtCursor("and is veteran unit\n");
    badge = 8;
  } else {
    PrintAtCursor("and is an elite unit\n");
    badge = 9;
  }
  PrintAtCursor("\nExperience : %d\n\n", experience);
  // The armour picture starts at gTextY, just below the experience line. Destroyed units and
  // off-map classes get none.
  if (u.status != STATUS_DESTROYED && !u.offMapClass) DrawUnitArmourWide(168, gTextY, unit, 1, kArmourSteel);
  DrawShapeFrame(gPane[kMapPane], gActionMenuShape, badge, 380, 40);
  gTextLeft = keptLeft;
  gCurrentPane = keptPane;
  PumpAndPresentPane(5);
  DelayOrInput(1000);
  InterruptiblePause(500);
}
