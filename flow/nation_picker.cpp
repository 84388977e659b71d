/*
 * Shows one side's nationality screen: the dated flag grid, the side's current flag under a
 * caption, and EXIT and CONTINUE buttons. Draw rebuilds all of it whenever RunNationFlagScreen
 * asks for a redraw. PickNationScreen only checks the side and hands Draw to that shared loop,
 * with no handler for other buttons.
 */
#include "flow/nation_picker.h"

#include <string>

#include "flow/battle_setup.h"
#include "flow/nation_flags.h"
#include "formats/oob_texts.h"
#include "platform/sal.h"
#include "platform/vfx.h"
#include "runtime/data_paths.h"
#include "runtime/resources.h"
#include "screens/armour_panels.h"
#include "screens/hover_help.h"
#include "screens/kept_input.h"
#include "screens/standard_buttons.h"
#include "ui/help_text.h"
#include "ui/panes.h"
#include "ui/text.h"
#include "ui/toolkit.h"
#include "world/random.h"
#include "world/scenario.h"
#include "world/unit_pictures.h"

namespace {

// kExitId and kContinueId are the ids the shared loop is told to end on; kFlagId is the large
// current-nation flag.
enum : int16_t { kFlagId = 1000, kExitId = 198, kContinueId = 199 };
constexpr int kButtonFrame = 8;
constexpr int kFlagX = 299, kFlagY = 350;

Menu gPickNationMenu;

// Rebuilds the whole screen from the scenario each time, so the big flag, caption and help texts
// follow the nation just clicked.
void Draw(int side, int dx, int dy) {
  LoadScreenShape("BATTLE.SHP");
  ShowGraphicsFile("BIGLCD2.SHP");
  ClearHelpTexts();
  SetTitleBarPane(66 + dx, 4 + dy, 572 + dx, 20 + dy);
  gCurrentPane = 5;
  ReopenMenu(&gPickNationMenu, 110, 330, -1, "");
  ActivateMenu(&gPickNationMenu);
  // No nation of the grid exists outside the game's calendar.
  if (InDateWindow(1, 46, 12, 120)) AddNationFlagButtons(&gPickNationMenu);

  const int nation = gScenario.nation[side];
  const std::string name = NationName(static_cast<int16_t>(nation));
  const int flag = NationPicture(nation, 1);
  int flagWidth = 0;
  if (flag >= 0 && gScreenShape) {
    AddShapeButton(&gPickNationMenu, kFlagId, kFlagX, kFlagY, gScreenShape, flag, 0);
    // The frame size holds the width in its upper 16 bits.
    flagWidth = VfxShapeFrameSize(gScreenShape, flag) >> 16;
  }
  SetHelpText(kFlagId, "Player %d nationality is %s", side + 1, name.c_str());

  const char* const caption = "PLAYER NATIONALITY";
  // The ink of text colour set 0 is kept and put back afterwards, so later text keeps its colour.
  const uint8_t keptInk = gTextColours[0][kMessageInkGlyph];
  SetMessageInk(242);
  // Centres the caption over the flag, 12 pixels above it; with no flag the width is 0 and the
  // caption centres on x 299.
  PrintAt(kFlagX + flagWidth / 2 - TextWidth(caption) / 2, kFlagY - 12, "%s", caption);
  SetMessageInk(keptInk);

  // The standard button style holds only for the two captioned buttons; then the previous style
  // returns.
  const ButtonStyle keptStyle = gButtonStyle;
  gButtonStyle = ButtonStyle{1, 0, 1, 1, 0, 0, StandardButtonColours};
  AddShapeButtonText(&gPickNationMenu, kExitId, 457, 360, gScreenShape, kButtonFrame, "%s", "EXIT");
  SetHelpText(kExitId, "Cancel this selection");
  AddShapeButtonText(&gPickNationMenu, kContinueId, 457, 405, gScreenShape, kButtonFrame, "%s", "CONTINUE");
  SetHelpText(kContinueId, "Pick nationality %s", name.c_str());
  gButtonStyle = keptStyle;
  PumpAndPresentPane(5);
}

}  // namespace

uint16_t PickNationScreen(int16_t side) {
  // Any other side returns 0 without touching the scenario or the screen.
  if (side != 0 && side != 1) return 0;
  const auto draw = [side](int dx, int dy) { Draw(side, dx, dy); };
  // No handler is given, so every button other than a flag, EXIT or CONTINUE is ignored.
  return RunNationFlagScreen(side, &gPickNationMenu, kExitId, kContinueId, draw, nullptr);
}
