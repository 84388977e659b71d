// The two layouts of a user campaign record: the old one of the DOS game
// (136,909 bytes, buy and support points in 16 bits) and the current one
// (140,905 bytes) that the game keeps in gUserCampaign. Both are read only
// from exactly their own number of bytes; the conversion builds a current
// record from an old one field by field.
//
// Kept apart from the window so that the readers can be fuzzed without Qt.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "save/user_campaign.h"

namespace campwright {

// The current layout is the game's own.
using CampaignHeader = ::CampaignHeader;
constexpr int kNodeCount = kUserCampaignNodes;  // nodes 0..998
constexpr int kNameSize = kUserCampaignNameSize;
constexpr size_t kDosCampaignSize = 136909;
constexpr size_t kCampaignSize = kUserCampaignSize;

#pragma pack(push, 1)
struct DosCampaignHeader {
  uint8_t first;                           // 0x0
  char name[kNameSize];                    // 0x1
  int16_t linkedCount;                     // 0x21
  uint8_t nation;                          // 0x23
  int16_t victoryLevels[5];                // 0x24: ML, draw, MV, DV, buy-point divisor
  int16_t nodeYear[kNodeCount];            // 0x2E: years since 1900
  int16_t nodeMonth[kNodeCount];           // 0x7FC
  int16_t nodeEnemyNation[kNodeCount];     // 0xFCA
  int16_t nodeMissions[kNodeCount][2];     // 0x1798
  int16_t nodeGameLength[kNodeCount];      // 0x2734
  int16_t nodeVisibility[kNodeCount];      // 0x2F02
  int16_t nodeLocation[kNodeCount];        // 0x36D0
  int16_t nodeValues[kNodeCount][24];      // 0x3E9E
  char nodeName[kNodeCount][kNameSize];    // 0xF9EE
  uint8_t nodeLinked[kNodeCount];          // 0x176CE
  uint8_t nodeWideRiver[kNodeCount];       // 0x17AB5
  uint8_t nodeBeach[kNodeCount];           // 0x17E9C
  int16_t nodeBranch[kNodeCount][5];       // 0x18283: 1000 ends the campaign
  int16_t nodeSupportPoints[kNodeCount];   // 0x1A989
  int16_t nodeBuyPoints[kNodeCount];       // 0x1B157
  uint8_t unread[3996];                    // 0x1B925
  int16_t nodeAirStrikes[kNodeCount];      // 0x1C8C1
  int16_t coreType;                        // 0x1D08F: 1 fixed core
  uint8_t tail[17980];                     // 0x1D091
};

#pragma pack(pop)

static_assert(sizeof(DosCampaignHeader) == kDosCampaignSize);
static_assert(offsetof(DosCampaignHeader, name) == 0x1);
static_assert(offsetof(DosCampaignHeader, linkedCount) == 0x21);
static_assert(offsetof(DosCampaignHeader, nation) == 0x23);
static_assert(offsetof(DosCampaignHeader, victoryLevels) == 0x24);
static_assert(offsetof(DosCampaignHeader, nodeYear) == 0x2E);
static_assert(offsetof(DosCampaignHeader, nodeMonth) == 0x7FC);
static_assert(offsetof(DosCampaignHeader, nodeEnemyNation) == 0xFCA);
static_assert(offsetof(DosCampaignHeader, nodeMissions) == 0x1798);
static_assert(offsetof(DosCampaignHeader, nodeGameLength) == 0x2734);
static_assert(offsetof(DosCampaignHeader, nodeVisibility) == 0x2F02);
static_assert(offsetof(DosCampaignHeader, nodeLocation) == 0x36D0);
static_assert(offsetof(DosCampaignHeader, nodeValues) == 0x3E9E);
static_assert(offsetof(DosCampaignHeader, nodeName) == 0xF9EE);
static_assert(offsetof(DosCampaignHeader, nodeLinked) == 0x176CE);
static_assert(offsetof(DosCampaignHeader, nodeWideRiver) == 0x17AB5);
static_assert(offsetof(DosCampaignHeader, nodeBeach) == 0x17E9C);
static_assert(offsetof(DosCampaignHeader, nodeBranch) == 0x18283);
static_assert(offsetof(DosCampaignHeader, nodeSupportPoints) == 0x1A989);
static_assert(offsetof(DosCampaignHeader, nodeBuyPoints) == 0x1B157);
static_assert(offsetof(DosCampaignHeader, unread) == 0x1B925);
static_assert(offsetof(DosCampaignHeader, nodeAirStrikes) == 0x1C8C1);
static_assert(offsetof(DosCampaignHeader, coreType) == 0x1D08F);
static_assert(offsetof(DosCampaignHeader, tail) == 0x1D091);


// A record from the bytes of a whole file: false (and *out untouched) unless
// there are exactly as many bytes as the layout has.
bool ReadDosCampaign(const uint8_t* data, size_t size, DosCampaignHeader* out);
bool ReadCampaign(const uint8_t* data, size_t size, CampaignHeader* out);

// *out is cleared and then filled from `old`: every field the two layouts
// share, the 16-bit points sign-extended to 32 bits; the deployment lines
// and everything after the core type stay 0. Names are copied up to their
// terminator and always end within their 32 bytes.
void ConvertDosCampaign(const DosCampaignHeader& old, CampaignHeader* out);

// The node's battle flag and battle name (at most 31 characters, also when
// the stored name has no terminator). Nodes outside 0..998 have none.
bool NodeHasBattle(const CampaignHeader& campaign, int node);
std::string NodeBattleName(const CampaignHeader& campaign, int node);
std::string CampaignName(const CampaignHeader& campaign);

// Reads a whole file whose size must be `expected`, checking the size
// before anything is read. On failure *out is untouched, *error says why
// and *found holds the file's size (-1 when it could not be opened).
bool ReadRecordFile(const std::string& path, size_t expected, void* out, std::string* error,
                    long long* found);

}  // namespace campwright
