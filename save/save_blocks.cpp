/*
 * Lists every global table a game file can carry as a save block, in gSaveBlocks, with its
 * identifier, address and byte length, and turns such an entry into the length that gets written.
 * Entries come from Whole (the table's full sizeof), Block (a given byte count) or Entry (any
 * address), all of which end in Entry. The static_asserts fix the table sizes that files depend
 * on. The two recorder-buffer entries start with no data and are bound to the live buffers by
 * BindRecorderBlocks before a save.
 */
#include "save/save_blocks.h"

#include "world/opfire_table.h"
#include "world/map_objects.h"
#include "world/preferences.h"
#include "save/recorder.h"
#include "world/scenario.h"
#include "world/map_data.h"

// The turn-file counters, saved whole as BLOCK_PBEM; a load of a scrambled kind zeroes them before
// the staged blocks are copied in.
PbemBlock gPbemBlock;

namespace {

// The entry has no count pointers and an element size of 0, so its length is exactly `size`.
constexpr SaveBlockEntry Entry(int32_t id, void* data, int32_t size, const char* name) {
  SaveBlockEntry e{id, data, size, nullptr, nullptr, 0, {}};
  // Copies at most 30 characters, so name[31] always stays zero. For example, "gUnit" becomes
  // "gUnit\n" followed by zeros.
  for (int i = 0; name[i] && i < 30; ++i) {
    e.name[i] = name[i];
    // Each pass overwrites the previous line feed, so only one line feed is left, right after the
    // last character copied.
    e.name[i + 1] = '\n';
  }
  return e;
}

template <typename T>
constexpr SaveBlockEntry Block(int32_t id, T& table, int32_t size, const char* name) {
  return Entry(id, &table, size, name);
}

template <typename T>
constexpr SaveBlockEntry Whole(int32_t id, T& table, const char* name) {
  return Block(id, table, static_cast<int32_t>(sizeof table), name);
}

// A size of kBlockSizeNothing makes SaveBlockLength return 0, so the block is never written until
// its data is bound.
SaveBlockEntry Unbound(int32_t id, const char* name) {
  return Entry(id, nullptr, kBlockSizeNothing, name);
}

// The layouts below are what files hold; a table that changes size must
// change the file format knowingly.
static_assert(sizeof gUnit == 261000 && sizeof gTerrain == 64000 && sizeof gBlock == 480000);
static_assert(sizeof gMine == 32000 && sizeof gMineBuy2 == 4 && sizeof gLosList == 1000000);
static_assert(sizeof gLoc == 608000 && sizeof gWay == 200000 && sizeof gFormCon == 400);
static_assert(sizeof gNameUsed == 9900 && sizeof gEdge == 416000 && sizeof gEmail == 27);
static_assert(sizeof gLeader == 40000 && sizeof gForm == 24000 && sizeof gScenario == 594);
static_assert(sizeof gMaxX == 4 && sizeof gPri == 120 && sizeof gPref == 200);
static_assert(sizeof gRecChannel == 72 && sizeof gMapText == 6400 && sizeof gExtraBlock == 986002);
// The experience blocks: the older ones hold numbers 0..499, the later
// ones 500..999, two 16-bit values per unit and eight per leader.
constexpr int kHalfUnits = kMaxUnits / 2;
// Each experience table is split into two blocks: the low entry covers its first kHalfUnits*8
// bytes, and the high entry, at element kHalfUnits, covers the same number of bytes.
static_assert(sizeof gUnitExp == kHalfUnits * 2 * 2 && sizeof gLeadExp == kHalfUnits * 8 * 2);
static_assert(sizeof gMoney == 4 && sizeof gPBEMMode == 4 && sizeof gCompDeploy == 2);

}  // namespace

// The order here is only the lookup order used by SaveBlockIndex; the order of blocks in a file
// comes from the chunk list.
SaveBlockEntry gSaveBlocks[kSaveBlockCount] = {
    Whole(1, gUnit, "gUnit"),
    Whole(2, gTerrain, "gTerrain"),
    Whole(3, gRiver, "gRiver"),
    Whole(4, gRoad, "gRoad"),
    Whole(5, gPaved, "gPaved"),
    Whole(6, gField, "gField"),
    Whole(7, gSmoke, "gSmoke"),
    Whole(8, gBlock, "gBlock"),
    Whole(9, gMine, "gMine"),
    Whole(10, gMineBuy2, "gMineBuy2"),
    Whole(11, gLosList, "gLosList"),
    Whole(12, gMineBuy, "gMineBuy"),
    Whole(13, gAllowed, "gAllowed"),
    Whole(14, gSpent, "gSpent"),
    Whole(15, gCamp, "gCamp"),
    Whole(16, gBeach, "gBeach"),
    Whole(17, gLoc, "gLoc"),
    Whole(18, gWay, "gWay"),
    Whole(19, gFormCon, "gFormCon"),
    Whole(20, gWideRiver, "gWideRiver"),
    Whole(21, gCampNum, "gCampNum"),
    Whole(22, gMech, "gMech"),
    Whole(23, gNameUsed, "gNameUsed"),
    Block(BLOCK_LEAD_EXP, gLeadExp, kHalfUnits * 8, "gLeadExp"),
    Block(BLOCK_UNIT_EXP, gUnitExp, kHalfUnits * 2, "gUnitExp"),
    Whole(26, gMoney, "gMoney"),
    Whole(27, gSpecialBattle, "gSpecialBattle"),
    Whole(28, gEdge, "gEdge"),
    Whole(29, gTerId, "gTerId"),
    Whole(30, gMapName, "gMapName"),
    Whole(31, gScenName, "gScenName"),
    Whole(32, gScenNotes, "gScenNotes"),
    Whole(33, gEmail, "gEmail"),
    Whole(34, gLeader, "gLeader"),
    Whole(35, gForm, "gForm"),
    Whole(36, gHQ, "gHQ"),
    Whole(37, gScenario, "gScenario"),
    Whole(38, gMaxX, "gMaxX"),
    Whole(39, gMaxY, "gMaxY"),
    Whole(40, gPri, "gPri"),
    Whole(41, gPref, "gPref"),
    Whole(42, gCompDeploy, "gCompDeploy"),
    Whole(43, gCompBuy, "gCompBuy"),
    Whole(BLOCK_REC_CHANNELS, gRecChannel, "gRecChannel"),
    Unbound(BLOCK_REC_BUFFER0, "NULL"),
    Unbound(BLOCK_REC_BUFFER1, "NULL-2"),
    Whole(51, gAirControl, "gAirControl"),
    Whole(52, gDragon, "gDragon"),
    Whole(53, gUsrCampNum, "gUsrCampNum"),
    Whole(54, gMapText, "gMapText"),
    Whole(BLOCK_PBEM, gPbemBlock, "PBEM BLOCK"),
    Whole(56, gWire, "gWire"),
    Whole(57, gMineDetect, "gMineDetect"),
    Whole(BLOCK_PBEM_MODE, gPBEMMode, "gPBEMMode"),
    Whole(59, gExtraBlock, "gExtraBlock"),
    Entry(BLOCK_LEAD_EXP_HIGH, &gLeadExp[kHalfUnits], kHalfUnits * 8, "gLeadExpHigh"),
    Entry(BLOCK_UNIT_EXP_HIGH, &gUnitExp[kHalfUnits], kHalfUnits * 2, "gUnitExpHigh"),
};

// Any other identifier gives 0, which SaveBlockIndex turns into -1, so callers skip it.
int32_t HighHalfBlock(int32_t old) {
  if (old == BLOCK_LEAD_EXP) return BLOCK_LEAD_EXP_HIGH;
  if (old == BLOCK_UNIT_EXP) return BLOCK_UNIT_EXP_HIGH;
  return 0;
}

int32_t SaveBlockLength(const SaveBlockEntry& entry) {
  if (entry.size > 0) return entry.size;
  // With a null count pointer, this falls through to 0, meaning nothing to save.
  if (entry.size == kBlockSizeFromInt16Count && entry.count16)
    return entry.elementSize * *entry.count16;
  if (entry.size == kBlockSizeFromInt32Count && entry.count32) {
    // The product is computed in 64 bits: an element size of 40 with a count of 100,000,000 gives
    // 4,000,000,000, which is more than 0x7FFFFFFF and so yields 0. A negative product is returned
    // unchanged and is read as nothing to save.
    const int64_t n = static_cast<int64_t>(entry.elementSize) * *entry.count32;
    return n > 0x7FFFFFFF ? 0 : static_cast<int32_t>(n);
  }
  return 0;
}
