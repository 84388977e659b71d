/*
 * Shows the information text of one formation type, read from a file named by nation and type, in
 * pages with BEGINNING, PREVIOUS, MORE and EXIT buttons. FormationInfoScreen builds the state,
 * then calls Open, Run and Close in that order. Run redraws the whole screen only after a paging
 * button is pressed. TextPages decides both the page shown and which buttons it offers. Escape is
 * ignored, so EXIT is the only way out.
 */
#include "screens/formation_info_screen.h"

#include <cstdio>

#include "platform/sal.h"
#include "runtime/resources.h"
#include "screens/armour_panels.h"
#include "screens/hover_help.h"
#include "screens/kept_input.h"
#include "screens/preferences_screen.h"
#include "screens/text_pages.h"
#include "ui/kept_layout.h"
#include "ui/help_text.h"
#include "ui/panes.h"
#include "ui/text.h"
#include "ui/text_file.h"
#include "ui/toolkit.h"

namespace {

enum : int16_t {
  kBeginningId = 700,
  kMoreId = 701,
  kPreviousId = 702,
  kExitId = 999,
};

struct InfoButton {
  int16_t id;
  const char* caption;
  int16_t y;
  ButtonDrawHook hook;
  const char* help;
  PageButton shown;
};
// In the order they are made, all in one column at x 450.
constexpr InfoButton kButtons[] = {
    {kBeginningId, "BEGINNING", 110, UnitListTextColours, "Show text from the start", PageButton::kAfterFirstPage},
    {kPreviousId, "PREVIOUS", 145, TextColourScheme2, "Go back to the last page of text", PageButton::kAfterFirstPage},
    {kMoreId, "MORE", 75, TextColourScheme2, "Show more text", PageButton::kWhileMore},
    {kExitId, "EXIT", 40, TextColourScheme4, "Exit the formation information screen", PageButton::kAlways},
};
constexpr int16_t kButtonX = 450;
constexpr int kButtonFrame = 8;

// Page starts remembered for PREVIOUS, in full: a text longer than 64 KB
// still pages back to where its pages began. Past the last entry a page is
// shown but not remembered, so PREVIOUS from there returns to the last page
// that was.

Menu gFormationInfoMenu;

class FormationInfoState {
 public:
  FormationInfoState(int16_t nation, int16_t formationType) {
    // Example: nation 2 and type 15 give game data/text/ft002015.txt; each number is zero-padded
    // to three digits.
    std::snprintf(path_, sizeof path_, "game data/text/ft%-.3d%-.3d.txt", nation, formationType);
  }

  void Open() {
    ClearActiveMenus();
    ResetMouseButtons();
    ClearHelpTexts();
    ResetMouseButtons();
  }

  void Run() {
    while (!done_) {
      SalServeMessages();
      if (redraw_) Draw();
      // Polling and hover info run with gTqFont1 on every frame, whatever font Draw used for the
      // text.
      SetFont(gTqFont1);
      const int16_t id = PollButtons(1);
      ShowHoverInfo(0, 0);
      Act(id);
      PresentScreen();
    }
  }

  void Close() {
    CloseMenu(&gFormationInfoMenu);
    ResetMouseButtons();
    ClearActiveMenus();
    gCurrentPane = 5;
  }

 private:
  void Draw() {
    int ox = 0, oy = 0;
    SetStandardPanes(&ox, &oy);
    ActivateMenu(&gFormationInfoMenu);
    ShowGraphicsFile("BIGLCD2.SHP");
    LoadScreenShape("battle.shp");
    gTextBackground = -1;
    ClearHelpTexts();
    SetTitleBarPane(ox + 66, oy + 4, ox + 572, oy + 20);
    // gMinButtonWidth is a global set here for the buttons made below. FormationInfoScreen holds a
    // KeptButtonLayout for the whole run.
    gMinButtonWidth = 100;
    gCurrentPane = 5;
    ReopenMenu(&gFormationInfoMenu, 110, 330, -1, "");
    ShowHoverInfo(0, 0);

    SetMessageInk(10);
    SetFont(gTqFont4);
    pages_.Show(path_, ox + 40, oy + 40, ox + 430, oy + 430);

    SetFont(gTqFont1);
    for (const InfoButton& b : kButtons) {
      // Buttons are made in kButtons order, skipping any that the current page does not offer, so
      // the column changes as the player pages.
      if (!pages_.Offers(b.shown)) continue;
      AddShapeButtonText(&gFormationInfoMenu, b.id, kButtonX, b.y, gScreenShape, kButtonFrame, "%s", b.caption);
      SetButtonDrawHook(&gFormationInfoMenu, b.id, b.hook);
      SetHelpText(b.id, "%s", b.help);
    }
    PumpAndPresentPane(5);
    redraw_ = false;
  }

  void Act(int16_t id) {
    switch (id) {
      case kBeginningId:
        pages_.Beginning();
        break;
      case kMoreId:
        pages_.More();
        break;
      case kPreviousId:
        pages_.Previous();
        break;
      case kExitId:
        done_ = true;
        return;
      default:
        return;  // nothing chosen, or Escape: the screen leaves by EXIT only
    }
    // Only the three paging buttons reach this line, so only they cause a redraw.
    redraw_ = true;
  }

  char path_[64] = {};
  TextPages pages_{false};
  bool redraw_ = true;
  bool done_ = false;
};

}  // namespace

void FormationInfoScreen(int16_t nation, int16_t formationType) {
  // kept lives until the function returns, across Open, Run and Close.
  const KeptButtonLayout kept;
  FormationInfoState screen(nation, formationType);
  screen.Open();
  screen.Run();
  screen.Close();
}
