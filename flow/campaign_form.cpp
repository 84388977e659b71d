/*
 * Holds the pieces every campaign set-up form shares: BeginCampaignForm sets the player control
 * before a form opens, and EndCampaignForm closes its menu and copies that control into gEmail
 * once its loop ends. In between, the form passes each pressed id to ActOnCampaignForm, which
 * steps the battles and difficulty within bounds and opens the preferences. It ends the form on
 * EXIT or on CONTINUE, where WriteCampaignForm copies the form's nations, dates, battles and
 * difficulty into gScenario. The form owns those values; these functions only step or read them.
 */
#include "flow/campaign_form.h"

#include <cstdio>

#include "flow/campaign_setup.h"
#include "screens/preferences_screen.h"
#include "runtime/data_paths.h"
#include "ui/help_text.h"
#include "ui/panes.h"
#include "ui/toolkit.h"
#include "world/scenario.h"

namespace {

const char* const kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};

}  // namespace

void BeginCampaignForm() {
  gGameMode = 1;
  gPlayerComputer[0] = 0;
  gPlayerComputer[1] = 1;
  gCompBuy[0] = 0;
  gCompBuy[1] = 1;
  gCompDeploy[0] = 0;
  gCompDeploy[1] = 1;
  gPurchaseMode = 1;
  gStoredMap = 0;
}

// The control is copied into gEmail only after the menu is closed, and controlValid marks that
// copy as set.
void EndCampaignForm(Menu* menu) {
  ResetMouseButtons();
  CloseMenu(menu);
  ClearActiveMenus();
  gCurrentPane = 5;
  gEmail.gameMode = gGameMode;
  gEmail.playerComputer[0] = gPlayerComputer[0];
  gEmail.playerComputer[1] = gPlayerComputer[1];
  gEmail.controlValid = 1;
  TileBackground(0);
}

// A step past a bound leaves the count as it is rather than wrapping: at 200 the up arrow does
// nothing.
void StepCampaignBattles(int& battles, int by) {
  if (by > 0 && battles < 200) ++battles;
  if (by < 0 && battles > 5) --battles;
}

void StepCampaignDifficulty(int& difficulty, int by) {
  if (by > 0 && difficulty < 3) ++difficulty;
  if (by < 0 && difficulty > -3) --difficulty;
}

// The cycle runs 999, 0, 1, 2, 3, 4, then back to 999; any other value outside 0..4 also returns
// to the default.
void StepCampaignRegion() {
  const int region = gScenario.campaignRegion;
  gScenario.campaignRegion = static_cast<int16_t>(
      region == kDefaultCampaignRegion ? 0 : (region >= 0 && region < 4 ? region + 1 : kDefaultCampaignRegion));
}

// Only a single step is handled: 0 becomes 12 and 13 becomes 1.
int16_t WrapCampaignMonth(int month) {
  if (month < 1) month = 12;
  if (month > 12) month = 1;
  return static_cast<int16_t>(month);
}

std::string CampaignDateText(int month, int year) {
  // A month outside 1..12 is named January, so the table is never read past its end.
  const char* name = kMonthNames[(month >= 1 && month <= 12 ? month : 1) - 1];
  char text[40];
  // Year 44 prints as 1944; year 105 prints as 2005, with %.2d padding the 5 to 05.
  if (year < 100)
    std::snprintf(text, sizeof text, "%s 19%d", name, year);
  else
    std::snprintf(text, sizeof text, "%s 20%.2d", name, year - 100);
  return text;
}

std::string ShownDifficulty(int difficulty) {
  std::string shown;
  for (const char* c = DifficultyText(difficulty); *c; ++c) {
    // On a doubled percent sign the first one is skipped, and only the second is appended.
    if (c[0] == '%' && c[1] == '%') ++c;
    shown += *c;
  }
  return shown;
}

void AddCampaignArrows(Menu* menu, int16_t upId, int16_t downId, int x, int y, const char* upHelp,
                       const char* downHelp) {
  // The arrows of the screen shape are 11 pixels high, so the pair stands
  // one under the other; text buttons stand in without the shape.
  constexpr int kUpArrow = 275, kDownArrow = 280;
  // The shape's arrows are used only when it has frames past index 284; otherwise text buttons
  // stand 17 pixels apart.
  if (gScreenShape && VfxShapeFrameCount(gScreenShape) > kDownArrow + 4) {
    AddShapeButton(menu, upId, x, y, gScreenShape, kUpArrow, 0);
    AddShapeButton(menu, downId, x, y + 11, gScreenShape, kDownArrow, 0);
  } else {
    AddTextButtonAt(upId, x, y, menu, "%s", "^");
    AddTextButtonAt(downId, x, y + 17, menu, "%s", "v");
  }
  // The help texts go through "%s", so a percent sign in them is not read as a format.
  SetHelpText(upId, "%s", upHelp);
  SetHelpText(downId, "%s", downHelp);
}

void WriteCampaignForm(const int16_t nations[4], const int16_t start[2], const int16_t end[2], int battles,
                       int difficulty) {
  gScenario.campaignBattles = static_cast<int16_t>(battles);
  gScenario.difficulty = static_cast<int8_t>(difficulty);
  for (int p = 0; p < 4; ++p) gScenario.campaignNations[p] = nations[p];
  gScenario.campaignStart[0] = start[0];
  gScenario.campaignStart[1] = start[1];
  // The scenario's date starts at the campaign's start, so the first battle falls on that month.
  gScenario.month = static_cast<uint8_t>(start[0]);
  gScenario.year = static_cast<uint8_t>(start[1]);
  gScenario.campaignEnd[0] = end[0];
  gScenario.campaignEnd[1] = end[1];
  // Months from start to end, times 100, over the battles: January of year 44 to July of year 45
  // is 18 months, and with 36 battles dateStep is 50. That is half a month per battle in
  // hundredths, which AdvanceCampaignCalendar adds into dateRemainder.
  const int months = (end[1] - start[1]) * 12 + (end[0] - start[0]);
  gScenario.dateStep = static_cast<int16_t>(months > 0 ? months * 100 / battles : 0);
  gScenario.dateRemainder = 0;
}

bool ActOnCampaignForm(int16_t id, const int16_t nations[4], const int16_t start[2], const int16_t end[2],
                       int& battles, int& difficulty, bool& result) {
  // Only EXIT and CONTINUE return true. Every other id, including the form's own, returns false so
  // the form keeps looping and handles it.
  switch (id) {
    case kCampaignFormBattlesUp: StepCampaignBattles(battles, 1); break;
    case kCampaignFormBattlesDown: StepCampaignBattles(battles, -1); break;
    case kCampaignFormDifficultyUp: StepCampaignDifficulty(difficulty, 1); break;
    case kCampaignFormDifficultyDown: StepCampaignDifficulty(difficulty, -1); break;
    case kCampaignFormPreferences:
      PreferencesScreen(1, 1);
      TileBackground(0);
      break;
    case kCampaignFormExit:
      gAbortFlag = 1;
      result = false;
      return true;
    case kCampaignFormContinue:
      WriteCampaignForm(nations, start, end, battles, difficulty);
      result = true;
      return true;
    default: break;
  }
  return false;
}
