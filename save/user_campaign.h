// The user campaign block: the campaign being edited or played, held whole
// and stored raw as "campaigns/ucamp%3.3d.dat" (the campaign's name from
// byte 1).
#pragma once
#include <cstdint>
#include <string>

constexpr int kUserCampaignSize = 140905;

extern uint8_t gUserCampaign[kUserCampaignSize];

// The campaign's file, relative to the game's folder.
std::string UserCampaignPath(int campaign);
// True when the file now holds all of gUserCampaign; otherwise the
// campaign's previous file is kept.
bool WriteUserCampaign(int campaign);
