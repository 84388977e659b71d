// The user campaign block: the campaign being edited or played, held whole
// and stored raw as "campaigns/ucamp%3.3d.dat". Its layout is a file format
// (little-endian, packed, every offset fixed): the campaign's name, nation,
// victory levels and core type, and per node (999 of them, indexed by node
// number) the stored battle's date, enemy, missions and ground, the five
// next nodes by result and the points of the node.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

constexpr int kUserCampaignSize = 140905;
constexpr int kUserCampaignNodes = 999;
// A next-node number at or above this ends the campaign; the editor offers
// kUserCampaignEndMark for it.
constexpr int kUserCampaignOver = 999;
constexpr int kUserCampaignEndMark = 1000;
constexpr int kUserCampaignNameSize = 32;
constexpr int kUserCampaignResults = 5;  // decisive defeat .. decisive victory

#pragma pack(push, 1)
struct CampaignHeader {
  uint8_t first;                                              // 0
  char name[kUserCampaignNameSize];                           // 1: empty = no campaign
  int16_t linkedCount;                                        // 33
  uint8_t nation;                                             // 35: the player's (side 0)
  int16_t victoryLevels[5];                                   // 36: ML, draw, MV, DV scores; buy-point divisor
  int16_t nodeYear[kUserCampaignNodes];                       // 46: year - 1900
  int16_t nodeMonth[kUserCampaignNodes];                      // 2044
  int16_t nodeEnemyNation[kUserCampaignNodes];                // 4042: side 1
  int16_t nodeMissions[kUserCampaignNodes][2];                // 6040: side 0, side 1
  int16_t nodeGameLength[kUserCampaignNodes];                 // 10036
  int16_t nodeVisibility[kUserCampaignNodes];                 // 12034
  int16_t nodeLocation[kUserCampaignNodes];                   // 14032: only node 0's is read
  int16_t nodeValues[kUserCampaignNodes][24];                 // 16030: kept, not read by the game
  char nodeName[kUserCampaignNodes][kUserCampaignNameSize];   // 63982
  uint8_t nodeLinked[kUserCampaignNodes];                     // 95950
  uint8_t nodeWideRiver[kUserCampaignNodes];                  // 96949
  uint8_t nodeBeach[kUserCampaignNodes];                      // 97948
  int16_t nodeBranch[kUserCampaignNodes][kUserCampaignResults];  // 98947: next node by result -2..2
  int32_t nodeSupportPoints[kUserCampaignNodes];              // 108937
  int32_t nodeBuyPoints[kUserCampaignNodes];                  // 112933
  int16_t nodeDeployLines[kUserCampaignNodes][2];             // 116929: side 0, side 1
  int16_t nodeAirStrikes[kUserCampaignNodes];                 // 120925: -1 = from the preferences
  int16_t coreType;                                           // 122923: 1 fixed core, else open
  uint8_t tail[17980];                                        // 122925
};
#pragma pack(pop)

static_assert(sizeof(CampaignHeader) == kUserCampaignSize);
static_assert(offsetof(CampaignHeader, name) == 1);
static_assert(offsetof(CampaignHeader, linkedCount) == 33);
static_assert(offsetof(CampaignHeader, nation) == 35);
static_assert(offsetof(CampaignHeader, victoryLevels) == 36);
static_assert(offsetof(CampaignHeader, nodeYear) == 46);
static_assert(offsetof(CampaignHeader, nodeMonth) == 2044);
static_assert(offsetof(CampaignHeader, nodeEnemyNation) == 4042);
static_assert(offsetof(CampaignHeader, nodeMissions) == 6040);
static_assert(offsetof(CampaignHeader, nodeGameLength) == 10036);
static_assert(offsetof(CampaignHeader, nodeVisibility) == 12034);
static_assert(offsetof(CampaignHeader, nodeLocation) == 14032);
static_assert(offsetof(CampaignHeader, nodeName) == 63982);
static_assert(offsetof(CampaignHeader, nodeLinked) == 95950);
static_assert(offsetof(CampaignHeader, nodeWideRiver) == 96949);
static_assert(offsetof(CampaignHeader, nodeBeach) == 97948);
static_assert(offsetof(CampaignHeader, nodeBranch) == 98947);
static_assert(offsetof(CampaignHeader, nodeSupportPoints) == 108937);
static_assert(offsetof(CampaignHeader, nodeBuyPoints) == 112933);
static_assert(offsetof(CampaignHeader, nodeDeployLines) == 116929);
static_assert(offsetof(CampaignHeader, nodeAirStrikes) == 120925);
static_assert(offsetof(CampaignHeader, nodeValues) == 16030);
static_assert(offsetof(CampaignHeader, coreType) == 122923);
static_assert(offsetof(CampaignHeader, tail) == 122925);

extern uint8_t gUserCampaign[kUserCampaignSize];

// gUserCampaign seen through its layout. Read and write its fields by
// value: they are packed.
inline CampaignHeader& UserCampaign() { return *reinterpret_cast<CampaignHeader*>(gUserCampaign); }

// The campaign's file, relative to the game's folder.
std::string UserCampaignPath(int campaign);
// True when the file now holds all of gUserCampaign; otherwise the
// campaign's previous file is kept, and *why (when given) says why. Written
// through WriteKnownFile: a file another program saved since this one read
// or wrote it is kept, with kChangedElsewhereReason.
bool WriteUserCampaign(int campaign, std::string* why = nullptr);

// Clears gUserCampaign and reads the campaign's file into it. True only for
// a file of exactly the block's size; a missing, unreadable, short or long
// file leaves the block empty (an unnamed, new campaign).
bool ReadUserCampaign(int campaign);

// Whether a campaign's values can be played: the player's nation and every
// node's enemy nation (low byte) a nation, every node's missions (low byte)
// 0..3 and no next-node number below 0. False with the reason, naming the
// node, in why (size bytes) otherwise.
bool CheckUserCampaign(const CampaignHeader& campaign, char* why, size_t size);
