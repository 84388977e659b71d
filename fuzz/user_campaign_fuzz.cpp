// The user campaign file from anywhere: a file of any length, a folder in
// its place or none at all. The reader takes exactly a file of the block's
// size and leaves an empty block otherwise; the check refuses exactly the
// values a campaign cannot be played with and says why; and a campaign that
// passes the check never leads the player to a node outside the table,
// whatever results it meets.
//
// fuzz-sources: save/user_campaign.cpp
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "save/user_campaign.h"

namespace {

enum class File { kFile, kMissing, kFolder };

// The rules the check must keep, written out again.
bool Playable(const CampaignHeader& c) {
  if (c.nation > 99) return false;
  for (int n = 0; n < kUserCampaignNodes; ++n) {
    if (static_cast<uint8_t>(c.nodeEnemyNation[n]) > 99) return false;
    for (int s = 0; s < 2; ++s)
      if (static_cast<uint8_t>(c.nodeMissions[n][s]) > 3) return false;
    for (int r = 0; r < kUserCampaignResults; ++r)
      if (c.nodeBranch[n][r] < 0) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  static bool ready = false;
  if (!ready) {
    mkdir("campaigns", 0700);
    ready = true;
  }
  const File kind = data[0] % 8 == 1 ? File::kMissing : data[0] % 8 == 2 ? File::kFolder : File::kFile;
  const uint8_t walk = data[1];
  const uint8_t* bytes = data + 2;
  size_t length = size - 2;
  // A short seed stands for a whole file with those first bytes.
  std::string image(reinterpret_cast<const char*>(bytes), length);
  if (data[0] % 8 == 3 && length < static_cast<size_t>(kUserCampaignSize)) {
    image.resize(kUserCampaignSize, '\0');
    length = image.size();
  }

  const std::string path = UserCampaignPath(1);
  std::remove(path.c_str());
  rmdir(path.c_str());
  if (kind == File::kFile) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    std::fwrite(image.data(), 1, image.size(), f);
    std::fclose(f);
  } else if (kind == File::kFolder) {
    if (mkdir(path.c_str(), 0700) != 0) std::abort();
  }

  std::memset(gUserCampaign, 0xA5, sizeof gUserCampaign);
  const bool read = ReadUserCampaign(1);
  const bool whole = kind == File::kFile && length == static_cast<size_t>(kUserCampaignSize);
  if (read != whole) std::abort();
  if (read && std::memcmp(gUserCampaign, image.data(), sizeof gUserCampaign) != 0) std::abort();
  if (!read)
    for (uint8_t b : gUserCampaign)
      if (b != 0) std::abort();

  char why[128];
  std::memset(why, 'x', sizeof why);
  const CampaignHeader& c = UserCampaign();
  const bool playable = CheckUserCampaign(c, why, sizeof why);
  if (playable != Playable(c)) std::abort();
  if (std::memchr(why, 0, sizeof why) == nullptr) std::abort();
  if (playable != (why[0] == 0)) std::abort();
  if (!playable && std::strncmp(why, "Campaign ", 9) != 0) std::abort();

  // The player's walk: each battle's result picks the next node.
  if (playable) {
    int node = 0;
    for (int battle = 0; battle < 64 && node < kUserCampaignOver; ++battle) {
      if (node < 0 || node >= kUserCampaignNodes) std::abort();
      const int result = (walk >> (battle % 7)) % kUserCampaignResults;
      node = c.nodeBranch[node][result];
    }
  }
  return 0;
}
