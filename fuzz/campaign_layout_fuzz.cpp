// The readers of the old and the current user campaign layouts and the
// conversion between them, on any bytes: a reader takes exactly its own
// size and nothing else, leaving its record untouched otherwise; a
// converted record carries the shared fields over, sign-extends the points,
// keeps every name inside its 32 bytes and leaves the deployment lines and
// the tail 0; names read from a current record never run past their field.
//
// Inputs are short, so besides the raw bytes each input also fills a
// record of the layout its first byte picks (the rest zero).
//
// fuzz-sources: campwright/campaign_layout.cpp
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "campwright/campaign_layout.h"

namespace {

using campwright::CampaignHeader;
using campwright::DosCampaignHeader;
using campwright::kNodeCount;

void Require(bool ok) {
  if (!ok) std::abort();
}

bool Terminated(const char* text) { return std::memchr(text, 0, campwright::kNameSize) != nullptr; }

void CheckConversion(const DosCampaignHeader& old, CampaignHeader* cur) {
  campwright::ConvertDosCampaign(old, cur);
  Require(Terminated(cur->name));
  Require(cur->first == old.first && cur->linkedCount == old.linkedCount && cur->nation == old.nation);
  Require(cur->coreType == old.coreType);
  for (int k = 0; k < kNodeCount; ++k) {
    Require(Terminated(cur->nodeName[k]));
    Require(std::strncmp(cur->nodeName[k], old.nodeName[k], campwright::kNameSize - 1) == 0);
    Require(cur->nodeBuyPoints[k] == static_cast<int32_t>(old.nodeBuyPoints[k]));
    Require(cur->nodeSupportPoints[k] == static_cast<int32_t>(old.nodeSupportPoints[k]));
    Require(cur->nodeDeployLines[k][0] == 0 && cur->nodeDeployLines[k][1] == 0);
    Require(cur->nodeAirStrikes[k] == old.nodeAirStrikes[k]);
    Require(cur->nodeLinked[k] == old.nodeLinked[k]);
    for (int r = 0; r < 5; ++r) Require(cur->nodeBranch[k][r] == old.nodeBranch[k][r]);
  }
  for (uint8_t b : cur->tail) Require(b == 0);
}

void CheckCurrent(const CampaignHeader& cur) {
  Require(campwright::CampaignName(cur).size() < static_cast<size_t>(campwright::kNameSize));
  for (int k = -1; k <= kNodeCount; ++k) {
    const std::string name = campwright::NodeBattleName(cur, k);
    Require(name.size() < static_cast<size_t>(campwright::kNameSize));
    Require(name.find('\0') == std::string::npos);
    Require(campwright::NodeHasBattle(cur, k) == (k >= 0 && k < kNodeCount && cur.nodeLinked[k] != 0));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static auto* old = new DosCampaignHeader;
  static auto* cur = new CampaignHeader;
  static auto* converted = new CampaignHeader;

  // The readers on the bytes as they are.
  std::memset(old, 0x5C, sizeof *old);
  std::memset(cur, 0x5C, sizeof *cur);
  const bool tookOld = campwright::ReadDosCampaign(data, size, old);
  const bool tookCurrent = campwright::ReadCampaign(data, size, cur);
  Require(tookOld == (size == campwright::kDosCampaignSize));
  Require(tookCurrent == (size == campwright::kCampaignSize));
  if (!tookOld) Require(old->first == 0x5C && old->tail[17979] == 0x5C);
  if (!tookCurrent) Require(cur->first == 0x5C && cur->tail[17979] == 0x5C);
  if (tookOld) CheckConversion(*old, converted);
  if (tookCurrent) CheckCurrent(*cur);
  if (size == 0) return 0;

  // The bytes as the start of a record of the layout the first byte picks,
  // laid over the record at a place the second byte picks.
  const bool asOld = (data[0] & 1) != 0;
  const size_t recordSize = asOld ? sizeof *old : sizeof *cur;
  std::vector<uint8_t> record(recordSize, 0);
  const size_t body = size - 1;
  const size_t at = size > 1 ? (static_cast<size_t>(data[1]) * 541) % recordSize : 0;
  const size_t n = body < recordSize - at ? body : recordSize - at;
  if (n) std::memcpy(record.data() + at, data + 1, n);
  if (asOld) {
    Require(campwright::ReadDosCampaign(record.data(), record.size(), old));
    CheckConversion(*old, converted);
    CheckCurrent(*converted);
  } else {
    Require(campwright::ReadCampaign(record.data(), record.size(), cur));
    CheckCurrent(*cur);
  }
  return 0;
}
