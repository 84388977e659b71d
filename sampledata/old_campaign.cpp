/*
 * Builds one campaign record in the old layout and writes it through Output. A zero-filled buffer
 * of kSize bytes first gets its header fields. Each node in kNodes then fills its slot in every
 * per-node array, and the whole buffer is written as one file. Every number is stored as a
 * little-endian 16-bit value, and any field left unwritten stays 0.
 */
#include "sampledata/old_campaign.h"

#include <cstring>
#include <string>
#include <vector>

#include "sampledata/output.h"

namespace sampledata {

namespace {

// Offsets of the old layout.
constexpr size_t kSize = 136909;
// Byte positions in the record. Per-node arrays start at these bases and step by the node number
// times the field width: 2 bytes for most fields, 4 for missions, 10 for branches, 32 for names
// and 1 for the flag bytes.
constexpr size_t kName = 0x1;
constexpr size_t kLinkedCount = 0x21;
constexpr size_t kNation = 0x23;
constexpr size_t kVictoryLevels = 0x24;
constexpr size_t kYear = 0x2E;
constexpr size_t kMonth = 0x7FC;
constexpr size_t kEnemy = 0xFCA;
constexpr size_t kMissions = 0x1798;
constexpr size_t kGameLength = 0x2734;
constexpr size_t kVisibility = 0x2F02;
constexpr size_t kNodeName = 0xF9EE;
constexpr size_t kLinked = 0x176CE;
constexpr size_t kWideRiver = 0x17AB5;
constexpr size_t kBeach = 0x17E9C;
constexpr size_t kBranch = 0x18283;
constexpr size_t kSupport = 0x1A989;
constexpr size_t kBuy = 0x1B157;
constexpr size_t kAirStrikes = 0x1C8C1;
constexpr size_t kCoreType = 0x1D08F;
constexpr int kEnd = 1000;  // next node that ends the campaign

// Writes the low byte first. A negative value passes through unsigned, so -1 becomes FF FF and
// -200 becomes 38 FF.
void Put16(std::vector<uint8_t>& v, size_t at, int value) {
  v[at] = static_cast<uint8_t>(value);
  v[at + 1] = static_cast<uint8_t>(static_cast<unsigned>(value) >> 8);
}

// Copies the terminating zero too, so the text and its zero must fit in the field. The empty name
// of node 1 writes a single zero byte.
void PutText(std::vector<uint8_t>& v, size_t at, const char* text) {
  std::memcpy(v.data() + at, text, std::strlen(text) + 1);
}

struct Node {
  int number;
  const char* name;
  int year, month, enemy, mission0, mission1, length, visibility;
  int wideRiver, beach;
  int branch[5];  // decisive loss .. decisive victory
  int buy, support, air;
};

// Three battles; node 1 is unnamed, node 2 lands on a beach across a wide
// river. The buy points of node 2 are -1 (stored as FFFF), which the
// conversion must carry over as -1 in 32 bits.
const Node kNodes[] = {
    {0, "Border Crossing", 84, 6, 44, 1, 3, 12, 20, 0, 0, {kEnd, 1, 1, 2, 2}, 1500, 150, 2},
    {1, "", 84, 7, 44, 3, 0, 14, 16, 0, 0, {kEnd, kEnd, 2, 2, 2}, 400, -200, -1},
    {2, "The Far Shore", 84, 8, 44, 0, 3, 16, 12, 1, 1, {kEnd, kEnd, kEnd, kEnd, kEnd}, -1, 0, 0},
};

}  // namespace

void WriteOldCampaign(Output& out) {
  // Zero fill means the unused node slots and unset fields all read as 0.
  std::vector<uint8_t> v(kSize, 0);
  PutText(v, kName, "Operation Old Layout");
  Put16(v, kLinkedCount, 3);
  v[kNation] = 12;
  const int levels[5] = {-100, 0, 100, 300, 1000};
  // The five levels take 0x24 to 0x2D and end just before kYear at 0x2E.
  for (int i = 0; i < 5; ++i) Put16(v, kVictoryLevels + 2 * i, levels[i]);
  for (const Node& n : kNodes) {
    const size_t k = static_cast<size_t>(n.number);
    Put16(v, kYear + 2 * k, n.year);
    Put16(v, kMonth + 2 * k, n.month);
    Put16(v, kEnemy + 2 * k, n.enemy);
    // Node k's two missions sit at kMissions+4k and +2, so node 2 uses 0x17A0 and 0x17A2.
    Put16(v, kMissions + 4 * k, n.mission0);
    Put16(v, kMissions + 4 * k + 2, n.mission1);
    Put16(v, kGameLength + 2 * k, n.length);
    Put16(v, kVisibility + 2 * k, n.visibility);
    PutText(v, kNodeName + 32 * k, n.name);
    // Marks the node as linked; the count of 3 written at kLinkedCount matches the three entries.
    v[kLinked + k] = 1;
    v[kWideRiver + k] = static_cast<uint8_t>(n.wideRiver);
    v[kBeach + k] = static_cast<uint8_t>(n.beach);
    // Each node has a 10-byte row of five targets, so node 1 starts at 0x1828D; kEnd is stored as
    // E8 03.
    for (int r = 0; r < 5; ++r) Put16(v, kBranch + 10 * k + 2 * static_cast<size_t>(r), n.branch[r]);
    Put16(v, kSupport + 2 * k, n.support);
    Put16(v, kBuy + 2 * k, n.buy);
    Put16(v, kAirStrikes + 2 * k, n.air);
  }
  Put16(v, kCoreType, 0);
  out.Write("dos campaigns/UCAMP005.DAT", v);
}

}  // namespace sampledata
