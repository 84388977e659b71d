/*
 * Reads user campaign records of two fixed sizes by copying their bytes whole, and builds a
 * current record from an old one field by field. Names are copied and read within 31 characters,
 * so a field without a terminator cannot run past its 32 bytes. `ReadRecordFile` checks a file's
 * size on disk before opening it, then checks the count of bytes actually read, so a file that
 * changed size between the two steps is refused with its new size.
 */
#include "campwright/campaign_layout.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "formats/winpath.h"

namespace campwright {

namespace {

// Copies a name up to and with its terminator; a name that fills all 32
// bytes is cut to 31 characters so that it still ends inside its field.
// Bytes after the terminator are not copied.
void CopyName(const char* from, char* to) {
  int n = 0;
  // Stops at 31 characters or at the terminator, whichever comes first. `to[n]` then always stays
  // inside the field.
  while (n < kNameSize - 1 && from[n] != 0) {
    to[n] = from[n];
    ++n;
  }
  to[n] = 0;
}

std::string BoundedName(const char* text) {
  size_t n = 0;
  while (n < static_cast<size_t>(kNameSize) - 1 && text[n] != 0) ++n;
  return std::string(text, n);
}

}  // namespace

bool ReadDosCampaign(const uint8_t* data, size_t size, DosCampaignHeader* out) {
  // Only an exact size is accepted; the byte copy depends on the packed layout whose offsets the
  // header asserts.
  if (!data || size != sizeof(DosCampaignHeader)) return false;
  std::memcpy(out, data, sizeof(DosCampaignHeader));
  return true;
}

bool ReadCampaign(const uint8_t* data, size_t size, CampaignHeader* out) {
  if (!data || size != sizeof(CampaignHeader)) return false;
  std::memcpy(out, data, sizeof(CampaignHeader));
  return true;
}

void ConvertDosCampaign(const DosCampaignHeader& old, CampaignHeader* out) {
  // Clearing first leaves every field of the current layout that has no counterpart in the old one
  // at zero.
  std::memset(out, 0, sizeof(CampaignHeader));
  out->first = old.first;
  CopyName(old.name, out->name);
  out->linkedCount = old.linkedCount;
  out->nation = old.nation;
  // The five victory levels, the last being the buy-point divisor, keep their order.
  for (int i = 0; i < 5; ++i) out->victoryLevels[i] = old.victoryLevels[i];
  for (int k = 0; k < kNodeCount; ++k) {
    out->nodeYear[k] = old.nodeYear[k];
    out->nodeMonth[k] = old.nodeMonth[k];
    out->nodeEnemyNation[k] = old.nodeEnemyNation[k];
    out->nodeMissions[k][0] = old.nodeMissions[k][0];
    out->nodeMissions[k][1] = old.nodeMissions[k][1];
    out->nodeGameLength[k] = old.nodeGameLength[k];
    out->nodeVisibility[k] = old.nodeVisibility[k];
    out->nodeLocation[k] = old.nodeLocation[k];
    for (int v = 0; v < 24; ++v) out->nodeValues[k][v] = old.nodeValues[k][v];
    CopyName(old.nodeName[k], out->nodeName[k]);
    out->nodeLinked[k] = old.nodeLinked[k];
    out->nodeWideRiver[k] = old.nodeWideRiver[k];
    out->nodeBeach[k] = old.nodeBeach[k];
    // The five branches per node are copied as they are, including the value 1000 that ends the
    // campaign.
    for (int r = 0; r < 5; ++r) out->nodeBranch[k][r] = old.nodeBranch[k][r];
    // int16_t to int32_t: -1 (FFFF) stays -1.
    out->nodeSupportPoints[k] = static_cast<int32_t>(old.nodeSupportPoints[k]);
    out->nodeBuyPoints[k] = static_cast<int32_t>(old.nodeBuyPoints[k]);
    out->nodeAirStrikes[k] = old.nodeAirStrikes[k];
  }
  out->coreType = old.coreType;
}

bool NodeHasBattle(const CampaignHeader& campaign, int node) {
  // A node outside 0..998 is refused before the array is indexed.
  return node >= 0 && node < kNodeCount && campaign.nodeLinked[node] != 0;
}

std::string NodeBattleName(const CampaignHeader& campaign, int node) {
  if (node < 0 || node >= kNodeCount) return {};
  return BoundedName(campaign.nodeName[node]);
}

std::string CampaignName(const CampaignHeader& campaign) { return BoundedName(campaign.name); }

bool ReadRecordFile(const std::string& path, size_t expected, void* out, std::string* error,
                    long long* found) {
  namespace fs = std::filesystem;
  *found = -1;
  std::error_code ec;
  // When the path is not a regular file, `*found` keeps -1, and the caller uses that to say the
  // file could not be read.
  if (!fs::is_regular_file(path, ec)) {
    *error = path + " cannot be opened";
    return false;
  }
  const uintmax_t size = fs::file_size(path, ec);
  if (ec) {
    *error = path + ": " + ec.message();
    return false;
  }
  *found = static_cast<long long>(size);
  // The size is compared before opening, so a file of the wrong size is never read into memory.
  if (size != expected) {
    *error = path + " is " + std::to_string(size) + " bytes, not " + std::to_string(expected);
    return false;
  }
  std::FILE* f = OpenFileNoWait(path, "rb");
  if (!f) {
    *error = path + ": " + std::strerror(errno);
    return false;
  }
  // One byte more than expected tells a file that grew since its size was
  // taken; such a file is refused like any other of the wrong size.
  std::vector<uint8_t> bytes(expected + 1);
  const size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  // Fewer bytes than expected means the file shrank, and more means it grew. Either way `*found`
  // reports the count actually read.
  if (got != expected) {
    *found = static_cast<long long>(got);
    *error = path + " is " + std::to_string(got) + " bytes, not " + std::to_string(expected);
    return false;
  }
  // Only the expected bytes reach `*out`, which stays untouched on every failure above.
  std::memcpy(out, bytes.data(), expected);
  return true;
}

}  // namespace campwright
