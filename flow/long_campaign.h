// The long campaign: a chain of generated battles for one player against the
// computer (gCampNum 4). Its opening list of seven named long campaigns
// offers no control that starts one, so the opening always ends there; the
// title menu reaches the battle cycle only by resuming a saved game whose
// gCampNum is 4.
#pragma once
#include <cstdint>

// Runs the opening (when gScenario.campaignStarted is clear) or resumes the
// saved long campaign at its phase.
void LongCampaignLoop();

// The list of long campaigns, then (only for a campaign number of 1 or more,
// which the list never returns) the set-up form. True after CONTINUE.
bool LongCampaignSetupScreen();

// The list of the seven long campaigns: a campaign button only selects it;
// EXIT returns -1, the only way out.
int16_t LongCampaignListScreen();

// The WW2 LONG CAMPAIGN SETUP form itself, as LongCampaignSetupScreen would
// show it after the list: player 1's nation, the start date, the number of
// battles and the difficulty. True after CONTINUE (the campaign fields of
// gScenario are written); false after EXIT, which sets gAbortFlag. Both
// store the player control in gEmail.
bool LongCampaignSetupForm();

// The title line of a selection 1..7 of the list; any other selection gives
// "LONG CAMPAIGN SETUP - None chosen".
const char* LongCampaignTitle(int selection);
