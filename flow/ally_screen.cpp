/*
 * Shows the ally or captured nation screen for one side. AllyScreen hands the shared gAllyMenu,
 * the EXIT and CONTINUE ids, a draw callback and a handler for the other buttons to
 * RunNationFlagScreen. Draw rebuilds the whole menu from gScenario.nation[side] and gCapturedMode
 * on each call, so the mode button only has to flip the flag. The handler returns true for the two
 * ids it handles and false for any other.
 */
#include "flow/ally_screen.h"

#include <string>

#include "flow/battle_setup.h"
#include "flow/nation_flags.h"
#include "formats/oob_texts.h"
#include "platform/sal.h"
#include "runtime/data_paths.h"
#include "runtime/resources.h"
#include "screens/armour_panels.h"
#include "screens/hover_help.h"
#include "screens/kept_input.h"
#include "screens/preferences_screen.h"
#include "screens/standard_buttons.h"
#include "ui/help_text.h"
#include "ui/panes.h"
#include "ui/text.h"
#include "ui/toolkit.h"
#include "world/scenario.h"
#include "world/unit_pictures.h"

namespace {

// kFlagId sits well above the button ids, so the flag picture never shares an id with a command.
enum : int16_t { kFlagId = 1000, kPreferencesId = 197, kExitId = 198, kContinueId = 199, kModeId = 200 };
constexpr int kButtonFrame = 8;
constexpr int kButtonY = 390;

Menu gAllyMenu;

void AddButton(int16_t id, int x, const char* caption) {
  // Every button uses frame kButtonFrame of gScreenShape on row kButtonY; only x differs.
  AddShapeButtonText(&gAllyMenu, id, x, kButtonY, gScreenShape, kButtonFrame, "%s", caption);
}

void Draw(int side, int dx, int dy) {
  // Loads the shape the buttons take gScreenShape from, so it must come before any AddButton.
  LoadScreenShape("battle.shp");
  ShowGraphicsFile("BIGLCD2.SHP");
  ClearHelpTexts();
  SetTitleBarPane(66 + dx, 4 + dy, 572 + dx, 20 + dy);
  gCurrentPane = 5;
  ReopenMenu(&gAllyMenu, 110, 330, -1, "");
  ActivateMenu(&gAllyMenu);
  AddNationFlagButtons(&gAllyMenu);

  const int nation = gScenario.nation[side];
  const std::string name = NationName(static_cast<int16_t>(nation));
  const int flag = NationPicture(nation, 1);
  if (flag >= 0) AddShapeButton(&gAllyMenu, kFlagId, 297, 325, gScreenShape, flag, 0);
  SetHelpText(kFlagId, "Player %d nationality is %s", side + 1, name.c_str());

  const uint8_t keptInk = gTextColours[0][kMessageInkGlyph];
  SetMessageInk(14);
  if (gCapturedMode)
    PrintAt(284, 308, "CAPTURED");
  else
    PrintAt(296, 308, "ALLIED");
  SetMessageInk(keptInk);

  const ButtonStyle keptStyle = gButtonStyle;
  gButtonStyle = ButtonStyle{1, 0, 1, 1, 0, 0, StandardButtonColours};
  if (gCapturedMode) {
    AddButton(kModeId, 50, "SET ALLIED");
    SetHelpText(kModeId, "Set %s units to allied status", name.c_str());
  } else {
    AddButton(kModeId, 50, "SET CAPTURED");
    SetHelpText(kModeId, "Use %s units as captured items", name.c_str());
  }
  AddButton(kPreferencesId, 185, "PREFERENCES");
  SetHelpText(kPreferencesId, "Go to the Preference Menu");
  AddButton(kExitId, 320, "EXIT");
  SetHelpText(kExitId, "Cancel this selection");
  AddButton(kContinueId, 455, "CONTINUE");
  if (gCapturedMode)
    SetHelpText(kContinueId, "Pick %s as captured units and return to purchase menu", name.c_str());
  else
    SetHelpText(kContinueId, "Pick %s as an ally and return to purchase menu", name.c_str());
  gButtonStyle = keptStyle;
  PumpAndPresentPane(5);
}

}  // namespace

int16_t AllyScreen(int16_t side) {
  if (side != 0 && side != 1) return -1;
  const auto draw = [side](int dx, int dy) { Draw(side, dx, dy); };
  // Both handled ids return true; any other id returns false and is left to RunNationFlagScreen.
  const auto other = [](int16_t id, int* dx, int* dy) {
    if (id == kModeId) {
      gCapturedMode = gCapturedMode ? 0 : 1;
      return true;
    }
    if (id == kPreferencesId) {
      // The battle's map already stands and the purchase belongs to the
      // battle: no map size, and a two-player battle keeps its rules.
      PreferencesScreen(0, 0);
      // Puts the standard panes back after the preferences screen and writes the offsets back
      // through dx and dy.
      SetStandardPanes(dx, dy);
      return true;
    }
    return false;
  };
  return static_cast<int16_t>(RunNationFlagScreen(side, &gAllyMenu, kExitId, kContinueId, draw, other));
}
