// The pieces the set-up forms of a campaign have in common: the control a
// form sets while it runs and stores when it closes, the bounds of its
// battles and difficulty arrows, its date texts and what CONTINUE writes.
// Each form keeps its own positions and date rules, and its own ids but for
// the controls every form has.
#pragma once

#include <cstdint>
#include <string>

struct Menu;

// The ids of the controls every set-up form has.
enum : int16_t {
  kCampaignFormPreferences = 197,
  kCampaignFormExit = 198,
  kCampaignFormContinue = 199,
  kCampaignFormBattlesUp = 300,
  kCampaignFormBattlesDown = 301,
  kCampaignFormDifficultyUp = 400,
  kCampaignFormDifficultyDown = 401,
};

// A campaign's region value for the default map; 0..4 are the regions.
constexpr int kDefaultCampaignRegion = 999;

// Player 1 human, player 2 the computer, buying and deploying for itself; the
// purchase mode of a campaign and no stored map.
void BeginCampaignForm();

// Closes the form's menu, stores the player control in gEmail and clears
// the screen.
void EndCampaignForm(Menu* menu);

// The battles arrows keep 5..200 battles, the difficulty arrows -3..3.
void StepCampaignBattles(int& battles, int by);
void StepCampaignDifficulty(int& difficulty, int by);

// The region button's cycle: the default map, then each region in turn.
void StepCampaignRegion();

// A month 1..12 after a step of one, wrapping round the year.
int16_t WrapCampaignMonth(int month);

// "September 1939", "March 2005": years count from 1900.
std::string CampaignDateText(int month, int year);

// The difficulty level's text as shown (its "%%" as one percent sign).
std::string ShownDifficulty(int difficulty);

// An up and a down arrow of the screen shape, the down one 11 pixels below.
void AddCampaignArrows(Menu* menu, int16_t upId, int16_t downId, int x, int y, const char* upHelp,
                       const char* downHelp);

// What CONTINUE writes into gScenario: the nations, the dates, the battles,
// the difficulty and the date step between battles.
void WriteCampaignForm(const int16_t nations[4], const int16_t start[2], const int16_t end[2], int battles,
                       int difficulty);

// Acts on a control every form has: the battles and difficulty arrows, the
// preferences, EXIT (gAbortFlag set, result false) and CONTINUE (the form
// written, result true). True when the form is finished.
bool ActOnCampaignForm(int16_t id, const int16_t nations[4], const int16_t start[2], const int16_t end[2],
                       int& battles, int& difficulty, bool& result);
