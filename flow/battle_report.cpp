/*
 * Shows the end-of-battle report. BattleReport first turns the two scores into result levels that
 * are each other's negatives. It then draws both sides' losses and scores over a backdrop shape
 * that it loads once. Its button loop opens a unit roster or the map review, and redraws the whole
 * page after either returns. Continue frees the backdrop and shows the end text, chosen by
 * campaign number, game mode and the side being viewed.
 */
#include "flow/battle_report.h"

#include "flow/battle_score.h"
#include "formats/oob_texts.h"
#include "runtime/data_paths.h"
#include "runtime/memory_pool.h"
#include "runtime/resources.h"
#include "runtime/settings.h"
#include "save/briefing.h"
#include "screens/review_map.h"
#include "screens/unit_roster_screen.h"
#include "screens/standard_buttons.h"
#include "ui/colour_cycle.h"
#include "ui/help_text.h"
#include "ui/panes.h"
#include "ui/text.h"
#include "ui/toolkit.h"
#include "world/engagement_ranges.h"
#include "world/scenario.h"

namespace {

// Ids of the report's own buttons; Continue uses kEscapeId, so these must stay distinct from it.
enum : int16_t { kPlayer1Id = 1, kPlayer2Id = 2, kViewMapId = 3 };
constexpr int kButtonFrame = 8;
constexpr int kButtonY = 400;

// One line of the loss table: its caption, the ink it is printed in, and a LossCategory that
// indexes gScenario.losses, or -1 to read the men-lost fields instead.
struct LossRow {
  const char* label;
  int colour;
  int category;  // -1: men
};
constexpr LossRow kLossRows[] = {
    {"Men", 16, -1},
    {"Artillery", 27, LOSS_ARTILLERY},
    {"Soft Vehicles", 17, LOSS_SOFT_VEHICLE},
    {"APCs", 67, LOSS_APC},
    {"AFVs", 179, LOSS_AFV},
    {"Air Transports/Helos", 40, LOSS_AIR_TRANSPORT},
    {"Aircraft", 118, LOSS_COMBAT_AIRCRAFT},
};

void PrintInk(int ink, int x, int y, const char* text) {
  SetMessageInk(ink);
  PrintAt(x, y, "%s", text);
}

// Rows go 10 pixels apart from y = 120, so the seven rows fill 120..180. Each row holds this
// battle's loss then the running total, for side 0 and then side 1. The loss arrays are flat, side
// * kLossCategories + category, so side 1's AFVs sit at kLossCategories + 1.
void PrintLosses() {
  int y = 120;
  for (const LossRow& row : kLossRows) {
    SetMessageInk(row.colour);
    PrintAt(70, y, "%s", row.label);
    int figures[2][2];
    for (int side = 0; side < 2; ++side) {
      if (row.category < 0) {
        figures[side][0] = gScenario.menLost[side];
        figures[side][1] = gScenario.menLostTotal[side];
      } else {
        figures[side][0] = gScenario.losses[side * kLossCategories + row.category];
        figures[side][1] = gScenario.lossesTotal[side * kLossCategories + row.category];
      }
    }
    PrintAt(220, y, "%5d : %5d     %5d : %5d", figures[0][0], figures[0][1], figures[1][0], figures[1][1]);
    y += 10;
  }
}

void AddReportButton(Menu* menu, int16_t id, int x, const char* caption, const char* help) {
  AddShapeButtonText(menu, id, x, kButtonY, gMenuButtonShapes[0], kButtonFrame, "%s", caption);
  SetHelpText(id, "%s", help);
}

// Builds the whole page into the given menu. It is called again after each sub-screen, because
// those screens take over the panes. A null lcd skips the backdrop frame.
void DrawReport(Menu* menu, const void* lcd) {
  int dx, dy;
  OpenCentredPage(&dx, &dy);
  gCurrentPane = 5;
  if (lcd) DrawShapeFrame(gPane[5], lcd, 0, 0, 0);
  LoadScreenShape("battle.shp");
  SetTitleBarPane(66 + dx, 4 + dy, 572 + dx, 20 + dy);
  OpenMenu(menu, 110, 330, -1, "");
  ActivateMenu(menu);

  const std::string nation0 = NationName(gScenario.nation[0]);
  const std::string nation1 = NationName(gScenario.nation[1]);
  // The message ink is saved here and restored after the score lines, so text printed later keeps
  // its usual colour.
  const uint8_t keptInk = gTextColours[0][kMessageInkGlyph];
  PrintInk(242, 230, 60, "BATTLE REPORT");
  SetMessageInk(13);
  PrintAt(199, 85, "   %-15.15s   %-15.15s", nation0.c_str(), nation1.c_str());
  PrintInk(14, 199, 95, "  Player 1 Losses   Player 2 Losses");
  PrintInk(13, 199, 105, "  battle : total    battle : total");
  PrintLosses();
  PrintInk(14, 70, 250, "SCORE");
  SetMessageInk(10);
  PrintAt(70, 260, "%-20s %6u ", nation0.c_str(), static_cast<unsigned>(gScenario.score[0]));
  PrintAt(70, 270, "%-20s %6u ", nation1.c_str(), static_cast<unsigned>(gScenario.score[1]));
  SetMessageInk(keptInk);

  // The report's button style is used only while its four buttons are added; the global style is
  // put back afterwards for other screens.
  const ButtonStyle keptStyle = gButtonStyle;
  gButtonStyle = ButtonStyle{1, 0, 1, 1, 0, 0, StandardButtonColours};
  AddReportButton(menu, kEscapeId, 48, "Continue", "Exit this screen.");
  AddReportButton(menu, kPlayer1Id, 183, "Player 1", "View player one's units.");
  AddReportButton(menu, kPlayer2Id, 318, "Player 2", "View player two's units.");
  AddReportButton(menu, kViewMapId, 453, "View Map", "Review the end of battle positions of both players");
  gButtonStyle = keptStyle;
  PumpAndPresentPane(5);
}

// The end-of-battle text for the side the player (or the viewing player)
// fought on.
void ShowEndText() {
  // The default level is side 0's. When gGameMode is above 1 and gCamp is 0, the viewing side's
  // level is used instead, which is side 1's once the phase is PHASE_OVER_SIDE1. Mode 0 uses side
  // 1's level.
  const int16_t level0 = gScenario.result[0];
  if (gCampNum == 0 || gCampNum == 1) {
    const int viewing = gScenario.phase == PHASE_OVER_SIDE1 ? 1 : 0;
    int16_t level = level0;
    if (gGameMode > 1 && gCamp == 0)
      level = gScenario.result[viewing];
    else if (gGameMode == 0)
      level = gScenario.result[1];
    // The text id is kEndTextBase plus the level, so a marginal defeat (-1) shows text 1002.
    ScenarioBriefingScreen(kEndTextBase + level);
    return;
  }
  // For other campaigns the level is folded into three kinds: 1 for a draw or defeat, 2 for a
  // marginal victory, 3 for a decisive victory.
  const int kind = level0 < 1 ? 1 : (level0 == 1 ? 2 : 3);
  CampaignBriefingScreen(gCampNum, gScenario.locationId, kind, "Go on", false);
}

}  // namespace

void BattleReport() {
  // A battle left from the orders screen gets no report and no end text unless the debug setting
  // is on.
  if (gBattleAbandoned == 1 && gDebugMode == 0) return;
  ClearActiveMenus();
  ResetEngagementRanges();
  int dx, dy;
  SetStandardPanes(&dx, &dy);
  DisableColourCycling();
  ResetMouseButtons();

  // For example, scores 900 and 100 give 900 >= 8 * 100, a decisive victory: side 0 gets 2 and
  // side 1 gets -2.
  const int16_t level = ResultLevelOfSide0(gScenario.score[0], gScenario.score[1]);
  gScenario.result[0] = level;
  gScenario.result[1] = static_cast<int16_t>(-level);

  void* lcd = LoadGraphicsFile("biglcd2.shp");
  Menu menu;
  DrawReport(&menu, lcd);
  for (;;) {
    const int16_t id = WaitForButton();
    if (id == kEscapeId) break;
    // Player 1's button shows side 0's roster and Player 2's shows side 1's.
    if (id == kPlayer1Id || id == kPlayer2Id) {
      UnitRosterScreen(id == kPlayer1Id ? 0 : 1, 0);
    } else if (id == kViewMapId) {
      ReviewMapScreen();
    } else {
      // Any other id leaves the page as it is, without closing or redrawing it.
      continue;
    }
    // The menu is closed and reopened by DrawReport, so the buttons are added afresh after the
    // sub-screen.
    CloseMenu(&menu);
    SetStandardPanes(&dx, &dy);
    DrawReport(&menu, lcd);
  }
  // The backdrop is needed only while the report is up, so it is freed before the end text screen.
  PoolFree(lcd);
  ShowEndText();
  TileBackground(0);
  CloseMenu(&menu);
}
