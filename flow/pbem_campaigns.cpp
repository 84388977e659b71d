/*
 * Runs the PBEM campaign menu: the registry is reloaded, the slots are listed thirty to a page as
 * text buttons, and a clicked row becomes the selection that INFORMATION uses. Each row drawn
 * copies its registry record into gPbemPageSlots and reads the slot's comment file into gSaveTitle
 * as its caption, so the info screen shows the record behind the row. NEW CAMPAIGN opens the
 * PbemSetup form, which loops through draw, wait and Act until the shared campaign form handler
 * ends it. On leaving, the registry table as loaded is put back before the flush, and the minimum
 * button width the screens raise is restored.
 */
#include "flow/pbem_campaigns.h"

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <string>

#include "flow/battle_setup.h"
#include "flow/campaign_form.h"
#include "flow/campaign_setup.h"
#include "flow/nation_flags.h"
#include "flow/service_periods.h"
#include "formats/oob_texts.h"
#include "formats/winpath.h"
#include "mapgen/locations.h"
#include "platform/sal.h"
#include "platform/vfx.h"
#include "runtime/data_paths.h"
#include "runtime/resources.h"
#include "runtime/settings.h"
#include "save/pbem_registry.h"
#include "screens/armour_panels.h"
#include "screens/hover_help.h"
#include "screens/slot_screens.h"
#include "screens/standard_buttons.h"
#include "ui/kept_layout.h"
#include "ui/help_text.h"
#include "ui/panes.h"
#include "ui/text.h"
#include "ui/toolkit.h"
#include "world/random.h"
#include "world/scenario.h"
#include "world/unit_pictures.h"

namespace {

// ---------------------------------------------------------------- the menu

enum : int16_t {
  // Ids of the menu's buttons; the list rows take kFirstRow + row, so 500 to 529.
  kInformation = 102,
  kNewCampaign = 103,
  kFirstRow = 500,
  kPrevious = 600,
  kNext = 601,
  kMenuExit = kEscapeId,
};

constexpr int kRowsPerPage = 30;
// The integer division counts whole pages only, and the result is zero-based; gPbemPage is kept
// within 0..kLastPage.
constexpr int kLastPage = kPbemRegistrySlots / kRowsPerPage - 1;
constexpr int kMenuButtonFrame = 8;

// Opened again by each DrawMenu and closed when the menu is left.
Menu gPbemMenu;
// Kept between visits of the menu.
int gPbemPage = 0;
// The registry records of the rows drawn last, one per row.
PbemRegistrySlot gPbemPageSlots[kRowsPerPage];

// The row chosen on the current page. All three fields stay -1 while nothing is chosen, and slot
// is page * 30 + row, so row 4 on page 1 is slot 34.
struct Selection {
  int16_t id = -1;
  int16_t slot = -1;
  int16_t row = -1;
};
Selection gSelection;

// Draw hook of the rows that are not highlighted.
void PbemRowColours(Button*) {
  // Sets the same ink glyph in each of the six text colour sets before the row's text is drawn.
  static constexpr uint8_t kInks[6] = {13, 13, 14, 15, 11, 118};
  for (int t = 0; t < 6; ++t) gTextColours[t][kMessageInkGlyph] = kInks[t];
}

// Prints one text in the given ink, then restores the ink that colour set 0 held before.
void PrintInk(int ink, int x, int y, const char* text) {
  const uint8_t kept = gTextColours[0][kMessageInkGlyph];
  SetMessageInk(ink);
  PrintAt(x, y, "%s", text);
  SetMessageInk(kept);
}

// The LCD backdrop, the title bar and the menu every screen of the menu
// opens with.
void OpenMenuScreen(Menu* menu) {
  // The offsets from SetStandardPanes place the title bar, where WaitShowingHelp shows the help of
  // the hovered button.
  int dx, dy;
  SetStandardPanes(&dx, &dy);
  gCurrentPane = 5;
  ShowGraphicsFile("BIGLCD2.SHP");
  LoadScreenShape("hexmarchopen.shp");
  ClearHelpTexts();
  SetTitleBarPane(66 + dx, 4 + dy, 572 + dx, 20 + dy);
  // Raised to 100 for every screen of the menu; PbemCampaignsMenu puts back the width it found
  // when it returns.
  gMinButtonWidth = 100;
  gCurrentPane = 5;
  OpenMenu(menu, 110, 330, -1, "");
  ActivateMenu(menu);
}

// The menu's captioned buttons. The title picture holds no button faces, so
// they take the title menu's button of the menu button set.
void MenuButton(Menu* menu, int16_t id, int x, int y, const char* caption, const char* help) {
  // The standard style applies to this one button only, and the caller's style is back before the
  // help is set.
  const ButtonStyle kept = gButtonStyle;
  gButtonStyle = ButtonStyle{1, 0, 1, 1, 0, 0, StandardButtonColours};
  AddShapeButtonText(menu, id, x, y, gMenuButtonShapes[0], kMenuButtonFrame, "%s", caption);
  gButtonStyle = kept;
  SetHelpText(id, "%s", help);
}

void DrawMenu() {
  OpenMenuScreen(&gPbemMenu);
  PrintInk(14, 50, 50, "PBEM Campaigns");
  MenuButton(&gPbemMenu, kNewCampaign, 450, 55, "NEW CAMPAIGN", "Generate a new PBEM Campaign");
  MenuButton(&gPbemMenu, kMenuExit, 450, 418, "EXIT", "Exit the PBEM Campaign Menu");
  // INFORMATION is offered only once a row is selected; until then a note stands in its place.
  if (gSelection.slot < 0)
    PrintAt(50, 430, "No item selected");
  else
    MenuButton(&gPbemMenu, kInformation, 188, 418, "INFORMATION", "get Information about this PBEM Campaign");
  // The selected slot, -1 when none, tells the list which row to highlight.
  PbemListPage(gSelection.slot);
  PresentScreen();
}

int16_t WaitForChoice() {
  const int16_t id = WaitShowingHelp();  // the help on the title bar
  ResetMouseButtons();
  return id;
}

// ---------------------------------------------------------------- set-up

enum : int16_t {
  // Button ids of the set-up form. The shared ones come from the campaign form, so
  // ActOnCampaignForm can handle them; the two player flags take 1000 and 1001.
  kPreferences = kCampaignFormPreferences,
  kSetupExit = kCampaignFormExit,
  kContinue = kCampaignFormContinue,
  kStartPrevMonth = 211,
  kStartNextMonth = 212,
  kStartPrevDecade = 227,
  kStartNextDecade = 228,
  kStartPrevYear = 229,
  kStartNextYear = 230,
  kEndPrevMonth = 201,
  kEndNextMonth = 202,
  kEndPrevDecade = 237,
  kEndNextDecade = 238,
  kEndPrevYear = 239,
  kEndNextYear = 240,
  kBattlesUp = kCampaignFormBattlesUp,
  kBattlesDown = kCampaignFormBattlesDown,
  kDifficultyUp = kCampaignFormDifficultyUp,
  kDifficultyDown = kCampaignFormDifficultyDown,
  kFirstPlayer = 1000,
  kRegion = 2000,
};

// A region in 0..4 is named by LocationName(126 + region), so region 2 reads row 128.
constexpr int kRegionLocationRow = 126;  // "Plains" .. "Desert" follow
// Bounds of the date arrows; a year stepped outside them wraps to the other end.
constexpr int kFirstYear = 46, kLastYear = 120;
constexpr int kUpFrame = 275, kDownFrame = 280, kDateBoxFrame = 292, kBattlesBoxFrame = 285;
constexpr int kSetupButtonFrame = 8;

// Keeps the form's choices (nations, date span, battles, difficulty) in members; each pass draws
// the screen from them and Act changes them.
class PbemSetup {
 public:
  // Starts from the game section of the ini file and the default region, then redraws the whole
  // form after every press. result stays false unless ActOnCampaignForm sets it when it ends the
  // form.
  bool Run() {
    int dx, dy;
    SetStandardPanes(&dx, &dy);
    ClearActiveMenus();
    ResetMouseButtons();
    ClearHelpTexts();
    ReadIniGameSection();
    gScenario.campaignRegion = kDefaultCampaignRegion;
    BeginCampaignForm();

    bool result = false;
    for (bool finished = false; !finished;) {
      Draw();
      // The random generator is reseeded from the tick count on every pass, just before the wait.
      RandomSeed(SalTickCount());
      const int16_t id = WaitShowingHelp();  // the help on the title bar
      ResetMouseButtons();
      finished = Act(id, result);
    }
    // Draw reopens menu_ on every pass; EndCampaignForm receives it once the loop ends.
    EndCampaignForm(&menu_);
    return result;
  }

 private:
  void ShapeButton(int16_t id, int x, int y, int frame, const char* help) {
    AddShapeButton(&menu_, id, x, y, gScreenShape, frame, 0);
    SetHelpText(id, "%s", help);
  }

  void CaptionButton(int16_t id, int x, int y, const char* caption, const char* help) {
    AddShapeButtonText(&menu_, id, x, y, gScreenShape, kSetupButtonFrame, "%s", caption);
    SetHelpText(id, "%s", help);
  }

  // A box frame of the screen shape with the text centred in it.
  void Box(int frame, int x, int y, const std::string& text, int ink) {
    DrawShapeFrame(gPane[5], gScreenShape, frame, x, y);
    // A frame size packs the width into the upper 16 bits and the height into the lower 16.
    // Without a shape, or with no size, the text is centred in an assumed 100 by 20. An ink of -1
    // keeps the current ink, which is restored either way.
    const int size = gScreenShape ? VfxShapeFrameSize(gScreenShape, frame) : 0;
    const int w = size > 0 ? size >> 16 : 100, h = size > 0 ? size & 0xFFFF : 20;
    const uint8_t kept = gTextColours[0][kMessageInkGlyph];
    if (ink >= 0) SetMessageInk(ink);
    PrintCentred(x, y, x + w, y + h, "%s", text.c_str());
    SetMessageInk(kept);
  }

  // The player's flag, pressed and marked for the player a flag choice sets.
  void PlayerButton(int player, int x, int y) {
    // Ids 1000 and 1001. The label is always printed at y 310, whatever y the flag is given.
    const int16_t id = static_cast<int16_t>(kFirstPlayer + player);
    AddNationFlagButton(&menu_, id, nations_[player], x, y);
    SetHelpText(id, "Set player %d nationality (%s)", player + 1, NationName(nations_[player]).c_str());
    PrintAt(x, 310, "PLAYER %d", player + 1);
    if (player == player_) {
      SetButtonState(&menu_, id, kButtonPressed);
      SetButtonMark(&menu_, id, 1);
      RedrawButton(&menu_, id, 0);
    }
  }

  void FlagGrid() {
    // Applies the containment test used for each flag below to the whole campaign span, against
    // month 1 of year 46 through month 12 of year 120; a span failing it draws no flags at all.
    if (!WindowContains(1, kFirstYear, 12, kLastYear, start_[0], start_[1], end_[0], end_[1])) return;
    for (const NationFlag& f : kNationFlags) {
      // A flag with a service window only for a campaign wholly inside it;
      // one without is given the whole span, which the campaign lies in.
      const int id = NationFlagId(f.nation);
      int16_t fm, fy, tm, ty;
      // The test is against the campaign's whole start-to-end span, not only the scenario's date
      // as NationFlagShown uses.
      if (!SetupFlagWindow(id, nullptr, fm, fy, tm, ty) ||
          !WindowContains(fm, fy, tm, ty, start_[0], start_[1], end_[0], end_[1]))
        continue;
      AddNationFlagButton(&menu_, static_cast<int16_t>(id), f.nation, f.x, f.y);
    }
  }

  // ids come in next/previous pairs for month, decade and year, and kHelps must keep the same
  // order. i / 2 picks the column from xs and i % 2 the row: even i gives an up arrow at ys[0],
  // odd i a down arrow at ys[1]. For i = 3, the Previous Decade arrow goes to xs[1], ys[1]. The
  // date text is centred in a box at x 310.
  void DateControls(int boxY, int labelX, int labelY, const char* label, const int16_t* date,
                    const int16_t ids[6], const int xs[3], const int ys[2]) {
    Box(kDateBoxFrame, 310, boxY, CampaignDateText(date[0], date[1]), -1);
    PrintInk(242, labelX, labelY, label);
    static const char* const kHelps[6] = {"Next Month",  "Previous Month", "Next Decade",
                                          "Previous Decade", "Next Year", "Previous Year"};
    for (int i = 0; i < 6; ++i) ShapeButton(ids[i], xs[i / 2], ys[i % 2], i % 2 ? kDownFrame : kUpFrame, kHelps[i]);
  }

  void Draw() {
    // The start date becomes the scenario's date before anything is drawn, so the flag pictures
    // follow it.
    gScenario.month = static_cast<uint8_t>(start_[0]);
    gScenario.year = static_cast<uint8_t>(start_[1]);
    int dx, dy;
    SetStandardPanes(&dx, &dy);
    gCurrentPane = 5;
    LoadScreenShape("battle.shp");
    ShowGraphicsFile("BIGLCD2.SHP");
    ClearHelpTexts();
    SetTitleBarPane(66 + dx, 4 + dy, 572 + dx, 20 + dy);
    OpenMenu(&menu_, 110, 330, -1, "");
    ActivateMenu(&menu_);

    FlagGrid();
    PrintInk(14, 250, 280, "CAMPAIGN SET UP");
    PrintNationsLine(nations_, 2, 293);
    // Player 2 stands right of player 1's label where the font makes it
    // wider than the gap between the flags.
    PlayerButton(0, 40, 320);
    // For example, a label 60 pixels wide puts player 2 at x 104; a label of 46 pixels or less
    // leaves it at 90.
    PlayerButton(1, std::max(90, 40 + TextWidth("PLAYER 1") + 4), 320);

    const ButtonStyle kept = gButtonStyle;
    gButtonStyle = ButtonStyle{1, 0, 1, 1, 0, 0, StandardButtonColours};
    const int region = gScenario.campaignRegion;
    // Only regions 0..4 have a name; any other value shows DEFAULT MAP.
    const bool regional = region >= 0 && region <= 4;
    const char* regionName = regional ? LocationName(kRegionLocationRow + region) : nullptr;
    // A missing location name becomes an empty caption rather than a null pointer.
    if (!regionName) regionName = "";
    AddShapeButtonText(&menu_, kRegion, 477, 310, gScreenShape, kSetupButtonFrame, "%s",
                       regional ? regionName : "DEFAULT MAP");
    SetHelpText(kRegion, "Battle location is : %s", regional ? regionName : "Default Map");
    CaptionButton(kPreferences, 477, 345, "PREFERENCES", "Go to the Preference Menu");
    CaptionButton(kSetupExit, 477, 380, "EXIT", "Cancel this campaign");
    CaptionButton(kContinue, 477, 415, "CONTINUE", "Start this campaign");
    gButtonStyle = kept;

    static const int16_t kStartIds[6] = {kStartNextMonth,  kStartPrevMonth, kStartNextDecade,
                                         kStartPrevDecade, kStartNextYear,  kStartPrevYear};
    // The year arrows stand beside the decade arrows, not over their right edge.
    static const int kStartXs[3] = {299, 418, 433};
    static const int kStartYs[2] = {326, 337};
    DateControls(324, 335, 310, "START DATE", start_, kStartIds, kStartXs, kStartYs);
    static const int16_t kEndIds[6] = {kEndNextMonth,  kEndPrevMonth, kEndNextDecade,
                                       kEndPrevDecade, kEndNextYear,  kEndPrevYear};
    static const int kEndXs[3] = {284, 418, 444};
    static const int kEndYs[2] = {384, 399};
    DateControls(384, 337, 370, "END DATE", end_, kEndIds, kEndXs, kEndYs);

    PrintAt(175, 370, "BATTLES");
    DrawShapeFrame(gPane[5], gScreenShape, kBattlesBoxFrame, 170, 384);
    ShapeButton(kBattlesUp, 220, 386, kUpFrame, "Increase number of battles.");
    ShapeButton(kBattlesDown, 220, 397, kDownFrame, "Decrease number of battles.");
    {
      const uint8_t keptInk = gTextColours[0][kMessageInkGlyph];
      SetMessageInk(13);
      // The battle count is centred inside the box drawn at 170, 384.
      PrintCentred(172, 388, 215, 407, "%d", battles_);
      SetMessageInk(keptInk);
    }

    PrintAt(164, 310, "DIFFICULTY LEVEL");
    ShapeButton(kDifficultyUp, 257, 326, kUpFrame, "Increase campaign difficulty level");
    ShapeButton(kDifficultyDown, 257, 337, kDownFrame, "Decrease campaign difficulty level");
    // The difficulty text uses the same box frame as the dates.
    Box(kDateBoxFrame, 150, 324, ShownDifficulty(difficulty_), -1);
    PresentScreen();
  }

  // Wraps instead of clamping: a decade step up from 115 gives 125, which becomes 46, and a decade
  // step back from 50 gives 40, which becomes 120.
  static int16_t WrapYear(int year) {
    if (year < kFirstYear) return kLastYear;
    if (year > kLastYear) return kFirstYear;
    return static_cast<int16_t>(year);
  }

  // The date after a step of the start (date == start_) or end date.
  void Step(int16_t* date, int months, int years) {
    // The step is tried on a copy; the date changes only when DateStepAllowed accepts the start
    // and end it would give, and otherwise the press does nothing.
    int16_t next[2] = {date[0], date[1]};
    if (months != 0) {
      // For example, with start 5/74 and end 5/74, a month stepped down below 5 is held at 5.
      int m = WrapCampaignMonth(next[0] + months);
      // The end month does not step down past the start month of its year.
      if (date == end_ && months < 0 && end_[1] == start_[1] && m < start_[0]) m = start_[0];
      next[0] = static_cast<int16_t>(m);
    }
    if (years != 0) next[1] = WrapYear(next[1] + years);
    // s and e are the start and end as they would be after the step; the copy replaces whichever
    // date is moving.
    const int16_t* s = date == start_ ? next : start_;
    const int16_t* e = date == end_ ? next : end_;
    // All four nations are checked, though the form shows and sets only the first two.
    if (DateStepAllowed(nations_[0], nations_[1], nations_[2], nations_[3], s[0], s[1], e[0], e[1], false, false)) {
      date[0] = next[0];
      date[1] = next[1];
    }
  }

  // True when the form is finished.
  bool Act(int16_t id, bool& result) {
    // A flag press sets the nation of the player whose flag is marked; the next pass redraws the
    // form with it.
    const int nation = SetupFlagNation(id);
    if (nation >= 0) {
      nations_[player_] = static_cast<int16_t>(nation);
      return false;
    }
    switch (id) {
      case kStartNextMonth: Step(start_, 1, 0); break;
      case kStartPrevMonth: Step(start_, -1, 0); break;
      case kStartNextYear: Step(start_, 0, 1); break;
      case kStartPrevYear: Step(start_, 0, -1); break;
      case kStartNextDecade: Step(start_, 0, 10); break;
      case kStartPrevDecade: Step(start_, 0, -10); break;
      case kEndNextMonth: Step(end_, 1, 0); break;
      case kEndPrevMonth: Step(end_, -1, 0); break;
      case kEndNextYear: Step(end_, 0, 1); break;
      case kEndPrevYear: Step(end_, 0, -1); break;
      case kEndNextDecade: Step(end_, 0, 10); break;
      case kEndPrevDecade: Step(end_, 0, -10); break;
      case kFirstPlayer:
      // Pressing a player's flag makes that player the target of the next flag press.
      case kFirstPlayer + 1: player_ = id - kFirstPlayer; break;
      case kRegion: StepCampaignRegion(); break;
      // Every other id, the shared buttons and EXIT and CONTINUE included, goes to the campaign
      // form handler, whose return value ends the loop.
      default: return ActOnCampaignForm(id, nations_, start_, end_, battles_, difficulty_, result);
    }
    return false;
  }

  Menu menu_;
  // Each entry is a nation number; entries 2 and 3 are passed along to the checks but never chosen
  // on this form.
  int16_t nations_[4] = {7, 11, 11, 11};
  int player_ = 0;
  // Dates are {month, year}; the start and end default to consecutive months of year 74.
  int16_t start_[2] = {5, 74};
  int16_t end_[2] = {6, 74};
  int battles_ = 10;
  int difficulty_ = 0;
};

}  // namespace

// Inks of the highlighted row for the six text colour sets; PbemListRow hooks this to the selected
// row only.
void SelectedPbemRowColours(Button*) {
  static constexpr uint8_t kInks[6] = {11, 11, 14, 11, 11, 14};
  for (int t = 0; t < 6; ++t) gTextColours[t][kMessageInkGlyph] = kInks[t];
}

void ReadPbemCampaignComment(int16_t slot) {
  // Cleared first, so a missing file or a short read leaves zeros after whatever was read.
  std::memset(gSaveTitle, 0, kSlotTitleSize);
  char path[64];
  // The file name uses the zero-based slot in three digits, so slot 7 reads PBEMCAMP007.cmt, while
  // the placeholder below numbers from 1 and shows 008.
  std::snprintf(path, sizeof path, "PBEM Games/PBEMCAMP%.3d.cmt", slot);
  if (std::FILE* f = OpenResolved(path, "rb")) {
    const size_t got = std::fread(gSaveTitle, 1, kSlotTitleSize, f);
    (void)got;
    std::fclose(f);
  }
  // A file of 200 bytes of text still ends within the buffer.
  gSaveTitle[kSlotTitleSize - 1] = 0;
  // An empty comment within the registry's slot range gets a placeholder title; outside that range
  // the title stays empty.
  if (gSaveTitle[0] == 0 && slot >= 0 && slot < kPbemRegistrySlots)
    std::snprintf(gSaveTitle, kSlotTitleSize, "PBEM Campaign - %.3d (empty)", slot + 1);
}

void PbemListRow(int slot, int row, bool highlighted) {
  if (row < 0 || row >= kRowsPerPage) return;
  // A slot the registry cannot copy is cached as all zeros, so its info screen shows empty texts
  // and state 0.
  if (!CopyPbemRegistrySlot(&gPbemPageSlots[row], slot)) std::memset(&gPbemPageSlots[row], 0, sizeof gPbemPageSlots[row]);
  // Rows stand 10 pixels apart from y 70; row 29 is at 360, above the page buttons at 395.
  const int y = 70 + 10 * row;
  char number[16];
  // Numbered from 1 with at least two digits, so slot 4 prints as 05.
  std::snprintf(number, sizeof number, "%2.2d", slot + 1);
  PrintInk(13, 50, y, number);
  ReadPbemCampaignComment(static_cast<int16_t>(slot));
  const int16_t id = static_cast<int16_t>(kFirstRow + row);
  const ButtonStyle kept = gButtonStyle;
  // The colour hook picks the row's inks, highlighted or not.
  gButtonStyle = ButtonStyle{1, 0, 0, 0, 0, 0, highlighted ? SelectedPbemRowColours : PbemRowColours};
  AddTextButtonAt(id, 74, y, &gPbemMenu, "%s", gSaveTitle);
  gButtonStyle = kept;
  if (highlighted) {
    SetButtonState(&gPbemMenu, id, kButtonPressed);
    SetButtonMark(&gPbemMenu, id, 1);
    RedrawButton(&gPbemMenu, id, 0);
  }
}

void PbemListPage(int16_t selectedSlot) {
  const ButtonStyle kept = gButtonStyle;
  gButtonStyle = ButtonStyle{1, 0, 0, 0, 0, 0, nullptr};
  // first is the slot of row 0, so page 2 lists slots 60..89.
  const int first = gPbemPage * kRowsPerPage;
  for (int row = 0; row < kRowsPerPage; ++row) PbemListRow(first + row, row, first + row == selectedSlot);
  // PREVIOUS appears from page 1 on.
  if (first > 0) {
    AddTextButtonAt(kPrevious, 50, 395, &gPbemMenu, "PREVIOUS");
    SetHelpText(kPrevious, "Goto previous page");
  }
  // NEXT appears only while the first slot is below 60, that is on pages 0 and 1.
  if (first < 2 * kRowsPerPage) {
    AddTextButtonAt(kNext, 190, 395, &gPbemMenu, "NEXT");
    SetHelpText(kNext, "goto next page");
  }
  gButtonStyle = kept;
}

void PbemSlotInfoScreen(int slot, int row) {
  if (row < 0 || row >= kRowsPerPage) return;
  // Works from the record cached when the row was last drawn, not from a fresh registry read.
  const PbemRegistrySlot record = gPbemPageSlots[row];
  ClearActiveMenus();
  ResetMouseButtons();
  Menu menu;
  // The screen is drawn again after any press until EXIT is chosen.
  for (;;) {
    OpenMenuScreen(&menu);
    PrintInk(14, 52, 50, "PBEM Campaign Info");
    // Numbered as the list numbers its rows, from 01.
    PrintAt(52, 70, "Info for game slot number %d\n", slot + 1);
    struct Line {
      int y;
      const char* label;
      std::string value;
    };
    // The texts come from the file: each is read only within its field.
    const Line lines[] = {
        {90, "Game: ", std::string(record.gameText, strnlen(record.gameText, sizeof record.gameText))},
        {100, "Player 1: ", std::string(record.player1, strnlen(record.player1, sizeof record.player1))},
        {110, "Player 2: ", std::string(record.player2, strnlen(record.player2, sizeof record.player2))},
        {130, "Comments: ", std::string(record.comment1, strnlen(record.comment1, sizeof record.comment1))},
        {140, nullptr, std::string(record.comment2, strnlen(record.comment2, sizeof record.comment2))},
        {160, "Status: ", record.state == 0 ? "EMPTY GAME" : "UNKNOWN STATE - ERROR!"},
    };
    // The values start after the widest label, so that no label runs under them.
    int valueX = 100;
    // For a label 80 pixels wide the values start at x 136; they never start left of 100.
    for (const Line& line : lines)
      if (line.label) valueX = std::max(valueX, 52 + TextWidth(line.label) + 4);
    for (const Line& line : lines) {
      if (line.label) PrintInk(240, 52, line.y, line.label);
      PrintInk(10, valueX, line.y, line.value.c_str());
    }
    MenuButton(&menu, kMenuExit, 450, 418, "EXIT", "Exit the PBEM Campaign Menu");
    PresentScreen();
    if (WaitForChoice() == kMenuExit) break;
  }
  // The local menu is closed and the pane reset, and DrawMenu then rebuilds the list.
  CloseMenu(&menu);
  ResetMouseButtons();
  ClearActiveMenus();
  gCurrentPane = 5;
}

// Builds a fresh form, so each NEW CAMPAIGN starts from the default choices.
bool PbemCampaignSetup(int, int) {
  PbemSetup form;
  return form.Run();
}

void PbemCampaignsMenu() {
  const KeptButtonLayout keptLayout;
  ClearActiveMenus();
  ResetMouseButtons();
  ClearHelpTexts();
  gCamp = 1;
  gCampNum = 5;
  gScenario.phase = 0;
  gScenario.campaignStarted = 0;
  TileBackground(0);
  std::string why;
  // A failed reload is reported on stderr, and it also means no flush is made on leaving.
  const bool loaded = ReloadPbemRegistry(&why);
  if (!loaded) std::fprintf(stderr, "%s\n", why.c_str());
  // The placeholder texts are only shown: the table as loaded goes back
  // before the registry is flushed, so a visit that changes no slot leaves
  // the file as it is.
  PbemRegistrySlot asLoaded[kPbemRegistrySlots];
  std::memcpy(asLoaded, gPbemRegistry, sizeof asLoaded);
  FillPbemRegistryPlaceholders();

  const int16_t keptMinWidth = gMinButtonWidth;
  gSelection = Selection{};
  // The page kept from the last visit is checked before use.
  if (gPbemPage < 0 || gPbemPage > kLastPage) gPbemPage = 0;
  for (;;) {
    DrawMenu();
    const int16_t id = WaitForChoice();
    if (id == kMenuExit) break;
    // A row press only selects; the next pass redraws the list with that row highlighted.
    if (id >= kFirstRow && id < kFirstRow + kRowsPerPage) {
      gSelection.id = id;
      gSelection.row = static_cast<int16_t>(id - kFirstRow);
      gSelection.slot = static_cast<int16_t>(gPbemPage * kRowsPerPage + gSelection.row);
      continue;
    }
    switch (id) {
      case kInformation:
        if (gSelection.slot >= 0) PbemSlotInfoScreen(gSelection.slot, gSelection.row);
        break;
      case kNewCampaign:
        (void)PbemCampaignSetup(gSelection.slot, gSelection.row);
        break;
      case kPrevious:
      case kNext:
        gPbemPage += id == kNext ? 1 : -1;
        if (gPbemPage < 0) gPbemPage = 0;
        if (gPbemPage > kLastPage) gPbemPage = kLastPage;
        // Turning the page clears the selection, because its slot was worked out from the old
        // page.
        gSelection = Selection{};
        break;
      default: break;
    }
  }

  std::memcpy(gPbemRegistry, asLoaded, sizeof asLoaded);
  if (loaded && !FlushPbemRegistry(&why)) std::fprintf(stderr, "%s\n", why.c_str());
  CloseMenu(&gPbemMenu);
  ResetMouseButtons();
  ClearActiveMenus();
  gCurrentPane = 5;
  gMinButtonWidth = keptMinWidth;
}
