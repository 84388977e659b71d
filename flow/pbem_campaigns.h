// The turn-file campaign menu and its set-up.
#pragma once

void PbemCampaignsMenu();
