/*
 * Keeps the user campaign bytes in one global buffer and writes the whole buffer out as a numbered
 * campaign file; campaign 7 goes to ucamp007.dat.
 */
#include "core/user_campaign.h"

#include <cstdio>

#include "formats/replace_file.h"
#include "formats/winpath.h"

uint8_t gUserCampaign[kUserCampaignSize];

bool WriteUserCampaign(int campaign) {
  char path[64];
  std::snprintf(path, sizeof path, "campaigns/ucamp%3.3u.dat", static_cast<unsigned>(campaign));
  return ReplaceFileContents(ResolvePath(path), gUserCampaign, sizeof gUserCampaign, nullptr);
}
