/*
 * Moves the campaign block gUserCampaign between memory and its numbered file, and checks its
 * values before play. UserCampaignPath gives the relative name that both reading and writing use.
 * Writing resolves that name and hands the whole block to WriteKnownFile. Reading clears the block
 * before it opens the file, so any failure leaves an empty campaign.
 */
#include "save/user_campaign.h"

#include <cstdio>
#include <cstring>

#include "formats/known_files.h"
#include "formats/winpath.h"

uint8_t gUserCampaign[kUserCampaignSize];

std::string UserCampaignPath(int campaign) {
  char path[64];
  // Campaign 7 gives "campaigns/ucamp007.dat"; numbers above 999 give more digits.
  std::snprintf(path, sizeof path, "campaigns/ucamp%3.3u.dat", static_cast<unsigned>(campaign));
  return path;
}

bool WriteUserCampaign(int campaign, std::string* why) {
  std::string reason;
  const std::string resolved = ResolvePath(UserCampaignPath(campaign));
  if (WriteKnownFile(resolved, gUserCampaign, sizeof gUserCampaign, &reason)) return true;
  if (why)
    *why = "cannot write " + UserCampaignPath(campaign) + ": " + reason;
  return false;
}

bool ReadUserCampaign(int campaign) {
  std::memset(gUserCampaign, 0, sizeof gUserCampaign);
  std::FILE* f = OpenResolved(UserCampaignPath(campaign), "rb");
  if (!f) return false;
  const size_t got = std::fread(gUserCampaign, 1, sizeof gUserCampaign, f);
  // One byte more than the block means a file of another layout.
  const bool longer = got == sizeof gUserCampaign && std::fgetc(f) != EOF;
  std::fclose(f);
  if (got != sizeof gUserCampaign || longer) {
    std::memset(gUserCampaign, 0, sizeof gUserCampaign);
    return false;
  }
  return true;
}

bool CheckUserCampaign(const CampaignHeader& c, char* why, size_t size) {
  if (size > 0) why[0] = 0;
  const int nation = c.nation;
  if (nation > 99) {
    std::snprintf(why, size, "Campaign nation %d is not a nation", nation);
    return false;
  }
  for (int n = 0; n < kUserCampaignNodes; ++n) {
    // Only the low byte counts: 0x0105 passes as 5, while -1 reads as 255 and fails.
    const int enemy = static_cast<uint8_t>(c.nodeEnemyNation[n]);
    if (enemy > 99) {
      std::snprintf(why, size, "Campaign node %d: enemy nation %d is not a nation", n, enemy);
      return false;
    }
    for (int side = 0; side < 2; ++side) {
      const int mission = static_cast<uint8_t>(c.nodeMissions[n][side]);
      if (mission > 3) {
        std::snprintf(why, size, "Campaign node %d: mission %d is not a mission", n, mission);
        return false;
      }
    }
    for (int r = 0; r < kUserCampaignResults; ++r) {
      const int branch = c.nodeBranch[n][r];
      // Only negative numbers fail; numbers at or above kUserCampaignOver pass, since the header
      // treats them as the campaign's end.
      if (branch < 0) {
        std::snprintf(why, size, "Campaign node %d: next node %d is not a node", n, branch);
        return false;
      }
    }
  }
  return true;
}
