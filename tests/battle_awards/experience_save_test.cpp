// Experience counters of every unit and leader, 0 to 999, travel with a
// saved battle; a file written before the later blocks existed still loads.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "save/save_blocks.h"
#include "save/save_container.h"
#include "tests/save/save_fixture.h"
#include "world/battle_state.h"

namespace {

using savetest::FillTables;
using savetest::SaveFolderTest;

class ExperienceSaveTest : public SaveFolderTest {
 protected:
  static void Mark() {
    gUnitExp[7] = 11;
    gUnitExp[499] = -12;
    gUnitExp[500] = 13;
    gUnitExp[700] = 1234;
    gUnitExp[999] = 32767;
    gLeadExp[700][0] = 21;
    gLeadExp[700][3] = -77;
    gLeadExp[999][2] = 5;
  }
  static void Clear(int16_t value) {
    for (int16_t& v : gUnitExp) v = value;
    for (auto& l : gLeadExp)
      for (int16_t& v : l) v = value;
  }
};

TEST_F(ExperienceSaveTest, EveryUnitsPointsComeBack) {
  for (int kind : {SAVE_GAME, SAVE_SCENARIO, SAVE_CAMPAIGN_BATTLE, SAVE_TURN_FILE}) {
    SCOPED_TRACE(kind);
    int32_t list[kChunkListLength];
    ChunkListForKind(kind, list);
    FillTables(9);
    Clear(0);
    Mark();
    ASSERT_TRUE(SaveContainer(kind, 2, 1, list)) << gContainerError;
    Clear(3);
    ASSERT_TRUE(LoadContainer(kind, 2, 1, list)) << gContainerError;
    EXPECT_EQ(gUnitExp[7], 11);
    EXPECT_EQ(gUnitExp[499], -12);
    EXPECT_EQ(gUnitExp[500], 13);
    EXPECT_EQ(gUnitExp[700], 1234);
    EXPECT_EQ(gUnitExp[999], 32767);
    EXPECT_EQ(gUnitExp[701], 0);
    EXPECT_EQ(gLeadExp[700][0], 21);
    EXPECT_EQ(gLeadExp[700][3], -77);
    EXPECT_EQ(gLeadExp[999][2], 5);
  }
}

// A file of the older layout holds the blocks of 0..499 only: it loads, its
// points come back, and 500..999 read as no points rather than whatever the
// running game held.
TEST_F(ExperienceSaveTest, AnOlderFileStillLoads) {
  int32_t full[kChunkListLength];
  ChunkListForKind(SAVE_GAME, full);
  int32_t old[kChunkListLength] = {};
  for (int32_t id : full)
    if (id != BLOCK_LEAD_EXP_HIGH && id != BLOCK_UNIT_EXP_HIGH) AddChunkId(id, old);
  FillTables(4);
  Clear(0);
  Mark();
  ASSERT_TRUE(SaveContainer(SAVE_GAME, 5, 0, old)) << gContainerError;
  Clear(3);
  ASSERT_TRUE(LoadContainer(SAVE_GAME, 5, 0, full)) << gContainerError;
  EXPECT_EQ(gUnitExp[7], 11);
  EXPECT_EQ(gUnitExp[499], -12);
  EXPECT_EQ(gUnitExp[500], 0);
  EXPECT_EQ(gUnitExp[700], 0);
  EXPECT_EQ(gLeadExp[700][3], 0);
  EXPECT_EQ(gLeadExp[499][0], 0);

  // The older blocks keep their sizes: 500 entries each.
  EXPECT_EQ(gSaveBlocks[SaveBlockIndex(BLOCK_UNIT_EXP)].size, 1000);
  EXPECT_EQ(gSaveBlocks[SaveBlockIndex(BLOCK_LEAD_EXP)].size, 4000);
  EXPECT_EQ(gSaveBlocks[SaveBlockIndex(BLOCK_UNIT_EXP_HIGH)].size, 1000);
  EXPECT_EQ(gSaveBlocks[SaveBlockIndex(BLOCK_LEAD_EXP_HIGH)].size, 4000);
}

// A new file cut short just before the later blocks is no older file: it
// lacks the blocks after them too, and is refused by the first it lacks.
TEST_F(ExperienceSaveTest, AFileCutBeforeTheLaterBlocksIsRefused) {
  int32_t list[kChunkListLength];
  ChunkListForKind(SAVE_GAME, list);
  FillTables(8);
  Clear(0);
  Mark();
  ASSERT_TRUE(SaveContainer(SAVE_GAME, 7, 0, list)) << gContainerError;
  std::vector<uint8_t> bytes = savetest::ReadFile(Path(SAVE_GAME, 7));
  // Walk the chunks to the start of the first later block.
  size_t at = kContainerTagLength;
  while (at + kChunkHeaderLength <= bytes.size()) {
    int32_t id, length;
    std::memcpy(&id, &bytes[at], 4);
    std::memcpy(&length, &bytes[at + 4], 4);
    if (id == BLOCK_LEAD_EXP_HIGH) break;
    at += kChunkHeaderLength + static_cast<size_t>(length < 0 ? -length : length);
  }
  ASSERT_LT(at, bytes.size());
  bytes.resize(at);
  savetest::WriteFile(Path(SAVE_GAME, 7), bytes);
  Clear(3);
  EXPECT_FALSE(LoadContainer(SAVE_GAME, 7, 0, list));
  EXPECT_NE(std::string(gContainerError).find("no block 60 (gLeadExpHigh)"), std::string::npos)
      << gContainerError;
  EXPECT_EQ(gUnitExp[7], 3) << "a refused file changes nothing";
}

// A hand-made file with only the older unit block: the later block is not
// asked for, so a partial load leaves the later half alone.
TEST_F(ExperienceSaveTest, HandMadeOlderBlockLoads) {
  FillTables(2);
  Clear(6);
  std::vector<uint8_t> block(1000, 0);
  const int16_t points = 321;
  std::memcpy(block.data() + 2 * 42, &points, sizeof points);
  savetest::FileBuilder file;
  file.Chunk(BLOCK_UNIT_EXP, block);
  savetest::WriteFile(Path(SAVE_GAME, 6), file.bytes);
  const int32_t list[kChunkListLength] = {BLOCK_UNIT_EXP};
  ASSERT_TRUE(LoadContainer(SAVE_GAME, 6, 0, list)) << gContainerError;
  EXPECT_EQ(gUnitExp[42], 321);
  EXPECT_EQ(gUnitExp[41], 0);
  EXPECT_EQ(gUnitExp[600], 6);
}

}  // namespace
