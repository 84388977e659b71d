/*
 * Shows the map editor's SEASON menu in the right panel, then serves messages and polls buttons
 * until one of the three season buttons is pressed. It stores the choice in gScenario.season,
 * passes it to gSeasonHook when one is set, and closes the menu.
 */
#include "screens/season_menu.h"

#include "platform/sal.h"
#include "ui/panes.h"
#include "ui/toolkit.h"
#include "world/scenario.h"

namespace {

constexpr int kRightPanel = 1;
constexpr int kWholeScreen = 5;
enum : int16_t { kSummer = 2, kWinter = 3, kDesert = 4 };

Menu gSeasonMenu;

}  // namespace

void (*gSeasonHook)(int) = nullptr;

void SeasonMenu() {
  ResetMouseButtons();
  ActivateMenu(&gSeasonMenu);
  gCurrentPane = kRightPanel;
  OpenMenu(&gSeasonMenu, 10, 28, -1, "SEASON\n");
  AddTextButton(kSummer, &gSeasonMenu, "%s", "Summer\n");
  AddTextButton(kWinter, &gSeasonMenu, "%s", "Winter\n");
  AddTextButton(kDesert, &gSeasonMenu, "%s", "Desert\n");
  PumpAndPresentPane(kWholeScreen);
  PumpAndPresentPane(kRightPanel);
  // Only a season leaves the menu: the map must have one.
  for (;;) {
    SalServeMessages();
    const int16_t id = PollButtons(1);
    if (id == kSummer || id == kWinter || id == kDesert) {
      // Button ids are not season values: Winter (id 3) stores 2, Summer (id 2) stores 1 and
      // Desert (id 4) stores 0.
      gScenario.season = id == kSummer ? 1 : id == kWinter ? 2 : 0;
      break;
    }
    PresentScreen();
  }
  if (gSeasonHook) gSeasonHook(gScenario.season);
  ResetMouseButtons();
  CloseMenu(&gSeasonMenu);
}
