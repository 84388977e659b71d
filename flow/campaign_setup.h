// The first screen of a generated campaign: the four players' nations, the
// start and end dates, the number of battles, the difficulty and the region
// of the battle locations.
#pragma once

// True after CONTINUE (the campaign fields of gScenario are written); false
// after EXIT, which sets gAbortFlag. Both store the player control in gEmail.
bool CampaignSetupScreen();

// The text of a difficulty level -3..3 as the screen shows it ("Normal" for
// any other value).
const char* DifficultyText(int difficulty);
