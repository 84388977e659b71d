#include "save/user_campaign.h"

#include <cstdio>

#include "formats/replace_file.h"
#include "formats/winpath.h"

uint8_t gUserCampaign[kUserCampaignSize];

std::string UserCampaignPath(int campaign) {
  char path[64];
  std::snprintf(path, sizeof path, "campaigns/ucamp%3.3u.dat", static_cast<unsigned>(campaign));
  return path;
}

bool WriteUserCampaign(int campaign) {
  return ReplaceFileContents(ResolvePath(UserCampaignPath(campaign)), gUserCampaign,
                             sizeof gUserCampaign, nullptr);
}
