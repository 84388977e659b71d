#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "world/battle_state.h"
#include "world/map_data.h"
#include "tests/save/save_fixture.h"
#include "tests/support/screen_harness.h"

using namespace savetest;

namespace {

std::vector<uint8_t> Pack(const std::vector<uint8_t>& data, uint8_t* packed) {
  EnsurePool();
  int32_t length = static_cast<int32_t>(data.size());
  const uint8_t* out = PackRunLength(&length, packed, data.data());
  std::vector<uint8_t> result(out, out + length);
  gPackBuffer = static_cast<uint8_t*>(PoolFree(gPackBuffer));
  return result;
}

std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
  std::vector<uint8_t> v;
  for (int x : values) v.push_back(static_cast<uint8_t>(x));
  return v;
}

TEST(RunLength, KnownEncodings) {
  uint8_t packed = 9;
  EXPECT_EQ(Pack(std::vector<uint8_t>(1000, 0), &packed),
            Bytes({255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 239, 0}));
  EXPECT_EQ(packed, 1);

  // 2, A, B, 131, C, 1, D is seven bytes: no gain, so the bytes stay raw.
  const std::vector<uint8_t> abcccd = Bytes({'A', 'B', 'C', 'C', 'C', 'D'});
  EXPECT_EQ(Pack(abcccd, &packed), abcccd);
  EXPECT_EQ(packed, 0);

  // Runs at both edges of the block, a literal stretch between.
  std::vector<uint8_t> edges(10, 7);
  for (int i = 0; i < 5; ++i) edges.push_back(static_cast<uint8_t>(i));
  edges.insert(edges.end(), 10, 9);
  EXPECT_EQ(Pack(edges, &packed), Bytes({138, 7, 5, 0, 1, 2, 3, 4, 138, 9}));
  EXPECT_EQ(packed, 1);
}

TEST(RunLength, EveryShapeOfInputComesBackWhole) {
  std::vector<std::vector<uint8_t>> cases;
  std::vector<uint8_t> noRuns(1000);
  std::iota(noRuns.begin(), noRuns.end(), 0);  // wraps every 256: never three equal
  cases.push_back(noRuns);
  cases.push_back(std::vector<uint8_t>(127, 1));
  cases.push_back(std::vector<uint8_t>(128, 1));
  cases.push_back(std::vector<uint8_t>(254, 1));
  cases.push_back(std::vector<uint8_t>(100000, 3));
  cases.push_back(Bytes({1, 1, 1}));
  cases.push_back(Bytes({1, 1, 2, 2, 3, 3, 3}));
  std::vector<uint8_t> mixed;
  for (int i = 0; i < 5000; ++i)
    mixed.push_back(static_cast<uint8_t>((i / 5) % 3 == 0 ? i * 13 : i / 40));
  cases.push_back(mixed);
  std::vector<uint8_t> longLiteralThenRun(130);
  std::iota(longLiteralThenRun.begin(), longLiteralThenRun.end(), 0);
  longLiteralThenRun.insert(longLiteralThenRun.end(), 300, 0xEE);
  cases.push_back(longLiteralThenRun);

  for (size_t c = 0; c < cases.size(); ++c) {
    const std::vector<uint8_t>& data = cases[c];
    uint8_t packed = 0;
    const std::vector<uint8_t> stored = Pack(data, &packed);
    if (!packed) {
      EXPECT_EQ(stored, data) << "case " << c;
      continue;
    }
    EXPECT_LT(stored.size(), data.size()) << "case " << c;
    for (size_t i = 0; i < stored.size();) {  // no control byte 0 or 128
      const uint8_t control = stored[i];
      ASSERT_NE(control, 0) << "case " << c;
      ASSERT_NE(control, 128) << "case " << c;
      i += control >= 128 ? 2 : 1 + control;
    }
    std::vector<uint8_t> back(data.size() + 10, 0x55);
    EXPECT_EQ(UnpackRunLength(stored.data(), static_cast<int32_t>(stored.size()), back.data(),
                              static_cast<int32_t>(back.size())),
              static_cast<int32_t>(data.size()))
        << "case " << c;
    back.resize(data.size());
    EXPECT_EQ(back, data) << "case " << c;
  }
}

TEST(RunLength, UnpackingStopsAtTheCapacityAndAtACutGroup) {
  const std::vector<uint8_t> run = Bytes({200, 4, 3, 1, 2, 3});
  std::vector<uint8_t> out(100, 0);
  EXPECT_EQ(UnpackRunLength(run.data(), 6, out.data(), 10), 10);
  EXPECT_EQ(out[9], 4);
  EXPECT_EQ(out[10], 0);
  // A run without its value byte, a literal longer than what is left.
  EXPECT_EQ(UnpackRunLength(Bytes({3, 1, 2, 3, 130}).data(), 5, out.data(), 100), 3);
  EXPECT_EQ(UnpackRunLength(Bytes({5, 1, 2}).data(), 3, out.data(), 100), 2);
}

TEST(ChunkLists, AddAndFind) {
  int32_t list[kChunkListLength] = {};
  EXPECT_FALSE(HasChunkId(0, list));
  EXPECT_TRUE(AddChunkId(48, list));
  EXPECT_TRUE(AddChunkId(48, list));
  EXPECT_EQ(list[1], 0);
  for (int id = 100; id < 100 + kChunkListLength - 1; ++id) EXPECT_TRUE(AddChunkId(id, list));
  EXPECT_FALSE(AddChunkId(7, list));
  EXPECT_EQ(SaveBlockIndex(0), -1);
  EXPECT_EQ(SaveBlockIndex(47), -1);
  EXPECT_EQ(gSaveBlocks[SaveBlockIndex(59)].size, 986002);
  EXPECT_STREQ(gSaveBlocks[SaveBlockIndex(55)].name, "PBEM BLOCK\n");
}

TEST(SavePaths, EveryKind) {
  char path[kSavePathSize] = "unchanged";
  EXPECT_STREQ(SavePath(path, 1, 7, 0), "saved games/TqSv007.dat");
  EXPECT_STREQ(SavePath(path, 2, 12, 0), "scenarios/tqscn012.dat");
  EXPECT_STREQ(SavePath(path, 3, 5, 0), "maps/tqmap05.dat");
  EXPECT_STREQ(SavePath(path, 4, 3, 14), "campaigns/C003s014.dat");
  EXPECT_STREQ(SavePath(path, 5, 3, 1), "campaigns/C003s001.dat");
  EXPECT_STREQ(SavePath(path, 6, 249, 0), "PBEM Games/TqEml249.dat");
  EXPECT_STREQ(SavePath(path, 7, 4, 0), "Tournaments/TqTScn004.dat");
  EXPECT_STREQ(SavePath(path, 8, 4, 0), "Tournaments/TqTScn004.dat");
}

class ContainerTest : public SaveFolderTest {};

TEST_F(ContainerTest, GameScenarioAndMapComeBackBlockByBlock) {
  for (int kind : {SAVE_GAME, SAVE_SCENARIO, SAVE_MAP, SAVE_CAMPAIGN_BATTLE, SAVE_TOURNAMENT}) {
    SCOPED_TRACE(kind);
    int32_t list[kChunkListLength];
    ChunkListForKind(kind, list);
    FillTables(11);
    std::vector<std::vector<uint8_t>> before(kSaveBlockCount);
    for (int i = 0; i < kSaveBlockCount; ++i)
      if (gSaveBlocks[i].data && gSaveBlocks[i].size > 0)
        before[i] = BlockBytes(gSaveBlocks[i].identifier);
    ASSERT_TRUE(SaveContainer(kind, 3, 2, list)) << gContainerError;
    EXPECT_LT(std::filesystem::file_size(Path(kind, 3, 2)), 3000000u);  // the blocks were packed
    FillTables(200);
    ASSERT_TRUE(LoadContainer(kind, 3, 2, list)) << gContainerError;
    for (int i = 0; i < kSaveBlockCount; ++i) {
      const SaveBlockEntry& e = gSaveBlocks[i];
      if (!e.data || e.size <= 0) continue;
      if (HasChunkId(e.identifier, list)) {
        EXPECT_EQ(BlockBytes(e.identifier), before[i]) << e.name;
      } else if (e.identifier != 59 && e.identifier != 48 && e.identifier != 19 &&
                 e.identifier != 41) {
        // (59: every load resets the filters; 19, 41 and 48 are the same in both fills)
        EXPECT_NE(BlockBytes(e.identifier), before[i]) << e.name;
      }
    }
  }
}

// A list reads one block of a slot's file to show what it holds, packed or
// raw, without touching the tables; a file that cannot give it says why.
TEST_F(ContainerTest, OneBlockIsReadWithoutLoadingTheFile) {
  const std::vector<uint8_t> raw = {3, 1, 4, 1, 5};
  const std::vector<uint8_t> packed = {130, 7, 2, 8, 9};  // 7 7 8 9
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    int32_t identifier;
    std::vector<uint8_t> block;  // the first four bytes read
    const char* reason;          // null when read
  } const cases[] = {
      {"raw", FileBuilder().Chunk(2, {9}).Chunk(37, raw).bytes, 37, {3, 1, 4, 1}, nullptr},
      {"packed", FileBuilder().Chunk(37, packed, 1).bytes, 37, {7, 7, 8, 9}, nullptr},
      {"older header", FileBuilder("TQVTS_SAVE_V09", 12).Chunk(37, raw).bytes, 37, {3, 1, 4, 1}, nullptr},
      {"no such block", FileBuilder().Chunk(2, raw).bytes, 37, {}, "the file has no block 37"},
      {"cut short", FileBuilder().Chunk(2, raw, 0, 99).bytes, 37, {}, "block 2 cut short"},
      {"no game file", std::vector<uint8_t>(40, 'x'), 37, {}, "is not a game file"},
  };
  FillTables(31);
  const std::vector<uint8_t> before = Snapshot();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(Path(SAVE_GAME, 6), c.file);
    uint8_t out[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    const bool read = PeekContainerBlock(SAVE_GAME, 6, c.identifier, out, sizeof out);
    EXPECT_EQ(read, c.reason == nullptr);
    if (read) {
      EXPECT_EQ(std::vector<uint8_t>(out, out + 4), c.block);
    } else {
      EXPECT_NE(std::string(gContainerError).find(c.reason), std::string::npos) << gContainerError;
    }
  }
  EXPECT_FALSE(PeekContainerBlock(SAVE_GAME, 7, 37, nullptr, 0));
  EXPECT_EQ(Snapshot(), before) << "no table changed";
}

TEST_F(ContainerTest, AFileWithTheOlderHeaderLoads) {
  FillTables(1);
  std::vector<uint8_t> name(100, 0);
  std::memcpy(name.data(), "Old Ridge", 9);
  std::vector<uint8_t> terrain(sizeof gTerrain, 0);
  for (int i : {0, 2}) terrain[i] = 0x22, terrain[i + 1] = 0x11;
  FileBuilder old("TQVTS_SAVE_V09", 12);
  old.Chunk(30, name).Chunk(2, terrain);
  WriteFile(Path(SAVE_MAP, 4), old.bytes);
  EXPECT_EQ(ContainerHeaderLength("maps/tqmap04.dat"), 12);
  EXPECT_TRUE(ContainerHeaderInvalid("maps/tqmap04.dat"));
  const int32_t list[kChunkListLength] = {2, 30};
  ASSERT_TRUE(LoadContainer(SAVE_MAP, 4, 0, list)) << gContainerError;
  EXPECT_STREQ(gMapName, "Old Ridge");
  EXPECT_EQ(gTerrain[0][0], 0x1122);
  EXPECT_EQ(gTerrain[0][1], 0x1122);
  EXPECT_EQ(gTerrain[0][2], 0);
}

TEST_F(ContainerTest, AChunkOutsideTheCallersListIsReadAndDropped) {
  FillTables(5);
  ASSERT_TRUE(SaveContainer(SAVE_GAME, 0, 0, nullptr));
  FillTables(6);
  const std::vector<uint8_t> units = BlockBytes(1);
  const int32_t list[kChunkListLength] = {30, 47};
  ASSERT_TRUE(LoadContainer(SAVE_GAME, 0, 0, list)) << gContainerError;
  EXPECT_EQ(BlockBytes(1), units);
}

// The automatic save writes slot 0 of its own accord: a link there (to a
// file of the user's outside the folder) is refused and left as it is,
// while a save the player asks for still writes the file a link of his
// own points to.
TEST_F(ContainerTest, TheAutomaticSaveNeverWritesThroughALink) {
  namespace fs = std::filesystem;
  testenv::TempDir outside;
  const fs::path theirs = outside.Write("notes.txt", "the user's own");
  fs::create_symlink(theirs, Path(SAVE_GAME, 0));
  FillTables(5);
  ContainerCopy copy;
  ASSERT_TRUE(CopyContainerBlocks(SAVE_GAME, nullptr, &copy));
  EXPECT_FALSE(SaveContainerCopy(copy, 0, 0));
  EXPECT_NE(std::string(gContainerError).find("a link"), std::string::npos) << gContainerError;
  EXPECT_EQ(testenv::FileContents(theirs), "the user's own");
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(Path(SAVE_GAME, 0))));

  ASSERT_TRUE(SaveContainer(SAVE_GAME, 0, 0, nullptr)) << gContainerError;
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(Path(SAVE_GAME, 0))));
  EXPECT_NE(testenv::FileContents(theirs), "the user's own") << "the save the player asked for";
}

struct Damage {
  const char* what;
  std::vector<uint8_t> (*make)(const std::vector<uint8_t>& good);
  const char* message;
};

RecChannel AllocatedChannel(int32_t write, int32_t read) {
  RecChannel r{};
  r.capacity = kRecBufferSize;
  r.writePos = write;
  r.readPos = read;
  r.allocated = 1;
  r.active = 1;
  return r;
}

std::vector<uint8_t> ChannelsPayload(const RecChannel& first) {
  std::vector<uint8_t> p(sizeof gRecChannel, 0);
  std::memcpy(p.data(), &first, sizeof first);
  return p;
}

TEST_F(ContainerTest, ADamagedFileIsRefusedAndChangesNothing) {
  const Damage cases[] = {
      {"truncated",
       [](const std::vector<uint8_t>& g) { return std::vector<uint8_t>(g.begin(), g.end() - 300); },
       "cut short"},
      {"header cut",
       [](const std::vector<uint8_t>& g) {
         return std::vector<uint8_t>(g.begin(), g.begin() + 25);
       },
       "chunk header cut short"},
      {"wrong tag",
       [](const std::vector<uint8_t>& g) {
         auto b = g;
         b[3] = 'X';
         return b;
       },
       "not a game file"},
      {"undefined block 47",
       [](const std::vector<uint8_t>& g) {
         return FileBuilder().Chunk(30, std::vector<uint8_t>(100, 'a')).Chunk(47, {1}).bytes;
         (void)g;
       },
       "unknown block 47"},
      {"raw block longer than its table",
       [](const std::vector<uint8_t>&) {
         return FileBuilder().Chunk(30, std::vector<uint8_t>(101, 'a')).bytes;
       },
       "longer than its table"},
      {"packed block longer than its table",
       [](const std::vector<uint8_t>&) {
         return FileBuilder().Chunk(22, {131, 9}, 1).bytes;
       },
       "longer than its table"},
      // A table the file brings only in part: its rest would otherwise be
      // the running game's bytes, or the damaged block's shifted ones.
      {"raw block shorter than its table",
       [](const std::vector<uint8_t>&) {
         return FileBuilder().Chunk(30, std::vector<uint8_t>(99, 'a')).bytes;
       },
       "block 30 (gMapName) holds 99 bytes where its table has 100"},
      {"packed block shorter than its table",
       [](const std::vector<uint8_t>&) {
         std::vector<uint8_t> runs;
         for (int i = 0; i < 3778; ++i) runs.insert(runs.end(), {255, 7});  // 127 sevens each
         runs.insert(runs.end(), {128 + 91, 7});
         return FileBuilder().Chunk(8, runs, 1).bytes;
       },
       "block 8 (gBlock) holds 479897 bytes where its table has 480000"},
      {"empty block",
       [](const std::vector<uint8_t>&) { return FileBuilder().Chunk(26, {}).bytes; },
       "block 26 (gMoney) holds 0 bytes where its table has 4"},
      {"packing cut inside a group",
       [](const std::vector<uint8_t>&) {
         return FileBuilder().Chunk(30, {5, 1, 2}, 1).bytes;
       },
       "packing cut short"},
      {"length past the end",
       [](const std::vector<uint8_t>&) {
         return FileBuilder().Chunk(30, {1, 2}, 0, 0x7FFFFFFF).bytes;
       },
       "cut short"},
      {"write position past the capacity",
       [](const std::vector<uint8_t>&) {
         return FileBuilder()
             .Chunk(30, std::vector<uint8_t>(100, 'a'))
             .Chunk(48, ChannelsPayload(AllocatedChannel(kRecBufferSize + 10, 0)))
             .bytes;
       },
       "recorder channel records"},
      {"read position past the write position",
       [](const std::vector<uint8_t>&) {
         return FileBuilder().Chunk(48, ChannelsPayload(AllocatedChannel(100, 500))).bytes;
       },
       "recorder channel records"},
      {"map wider than the layers",
       [](const std::vector<uint8_t>&) {
         return FileBuilder().Chunk(30, std::vector<uint8_t>(100, 'a')).Chunk(38, {0x2C, 0x01, 0, 0}).bytes;
       },
       "map size 300 x"},
      {"map of too few rows",
       [](const std::vector<uint8_t>&) { return FileBuilder().Chunk(39, {19, 0, 0, 0}).bytes; },
       "x 19 lies outside 20..160 x 20..200"},
      {"negative map width",
       [](const std::vector<uint8_t>&) { return FileBuilder().Chunk(38, {0xFF, 0xFF, 0xFF, 0xFF}).bytes; },
       "map size -1 x"},
      {"negative positions",
       [](const std::vector<uint8_t>&) {
         return FileBuilder().Chunk(48, ChannelsPayload(AllocatedChannel(-8, -20))).bytes;
       },
       "recorder channel records"},
  };
  FillTables(9);
  ASSERT_TRUE(SaveContainer(SAVE_GAME, 1, 0, nullptr));
  const std::vector<uint8_t> good = ReadFile(Path(SAVE_GAME, 1));
  int32_t list[kChunkListLength];
  ChunkListForKind(SAVE_GAME, list);
  FillTables(10);
  ASSERT_TRUE(OpenRecChannel(kRecBufferSize, 0, 1));
  RecordEvent(REC_SOUND, {12});
  gPref[PREF_MUSIC] = 0;
  const std::vector<uint8_t> memory = Snapshot();
  for (const Damage& d : cases) {
    SCOPED_TRACE(d.what);
    WriteFile(Path(SAVE_GAME, 2), d.make(good));
    EXPECT_FALSE(LoadContainer(SAVE_GAME, 2, 0, list));
    EXPECT_NE(std::string(gContainerError).find(d.message), std::string::npos) << gContainerError;
    EXPECT_TRUE(Snapshot() == memory);
    EXPECT_EQ(int32_t{gRecChannel[0].writePos}, 6);
  }
  EXPECT_FALSE(LoadContainer(SAVE_GAME, 77, 0, list));  // no such file
  EXPECT_FALSE(LoadContainer(SAVE_GAME, -1, 0, list));
  EXPECT_TRUE(Snapshot() == memory);
}

// The file with its recorder buffer 0 replaced by the first `length`
// bytes of `recorded`, stored unpacked.
std::vector<uint8_t> WithRecorderBuffer(const std::vector<uint8_t>& file,
                                        const std::vector<uint8_t>& recorded, size_t length) {
  FileBuilder out;
  out.bytes.assign(file.begin(), file.begin() + kContainerTagLength);
  size_t at = kContainerTagLength;
  while (at + kChunkHeaderLength <= file.size()) {
    int32_t id, stored;
    std::memcpy(&id, &file[at], 4);
    std::memcpy(&stored, &file[at + 4], 4);
    const size_t end = at + kChunkHeaderLength + static_cast<size_t>(stored < 0 ? -stored : stored);
    if (id == BLOCK_REC_BUFFER0)
      out.Chunk(
          id, std::vector<uint8_t>(recorded.begin(), recorded.begin() + static_cast<long>(length)));
    else
      out.bytes.insert(out.bytes.end(), file.begin() + static_cast<long>(at),
                       file.begin() + static_cast<long>(end));
    at = end;
  }
  return out.bytes;
}

// A recorder buffer is saved up to its channel's write position. One that
// brings less would be replayed from zeros: it is refused like any other
// short block, and the running game keeps its tables.
TEST_F(ContainerTest, ARecorderBufferShorterThanItsChannelsRecordIsRefused) {
  FillTables(7);
  ASSERT_TRUE(OpenRecChannel(kRecBufferSize, 0, 1));
  RecordEvent(REC_WAIT, {300});
  RecordEvent(REC_SOUND, {5});
  const int32_t written = gRecChannel[0].writePos;
  const std::vector<uint8_t> recorded(gRecBuffer[0], gRecBuffer[0] + written);
  int32_t list[kChunkListLength];
  ChunkListForKind(SAVE_GAME, list);
  ASSERT_TRUE(SaveContainer(SAVE_GAME, 4, 0, list)) << gContainerError;
  const std::vector<uint8_t> good = ReadFile(Path(SAVE_GAME, 4));
  CloseAllChannels();

  WriteFile(Path(SAVE_GAME, 5),
            WithRecorderBuffer(good, recorded, static_cast<size_t>(written) - 4));
  FillTables(8);
  const std::vector<uint8_t> memory = Snapshot();
  EXPECT_FALSE(LoadContainer(SAVE_GAME, 5, 0, list));
  EXPECT_NE(std::string(gContainerError).find("recorder buffer 0 holds"), std::string::npos)
      << gContainerError;
  EXPECT_TRUE(Snapshot() == memory);
  EXPECT_FALSE(gRecChannel[0].allocated);

  // The whole record, stored the same way, loads and replays.
  WriteFile(Path(SAVE_GAME, 5), WithRecorderBuffer(good, recorded, static_cast<size_t>(written)));
  ASSERT_TRUE(LoadContainer(SAVE_GAME, 5, 0, list)) << gContainerError;
  ASSERT_TRUE(gRecChannel[0].allocated);
  int32_t type = 0, ms = 0;
  ASSERT_TRUE(RecRead(0, &type, 4));
  ASSERT_TRUE(RecRead(0, &ms, 4));
  EXPECT_EQ(type, REC_WAIT);
  EXPECT_EQ(ms, 300);
}

// A load whose recorder channels cannot have their memory fails before the
// running recorder is touched: its channel keeps recording where it was.
TEST_F(ContainerTest, ALoadShortOfRecorderMemoryLeavesTheRunningChannelsAsTheyWere) {
  FillTables(12);
  for (int c = 0; c < 2; ++c) ASSERT_TRUE(OpenRecChannel(kRecBufferSize, c, 1));
  RecordEvent(REC_SOUND, {20});
  int32_t list[kChunkListLength];
  ChunkListForKind(SAVE_GAME, list);
  ASSERT_TRUE(SaveContainer(SAVE_GAME, 6, 0, list)) << gContainerError;
  CloseAllChannels();

  // Running: channel 0 only, with its own record; the pool has no room left
  // for a second buffer.
  ASSERT_TRUE(OpenRecChannel(kRecBufferSize, 0, 1));
  RecordEvent(REC_WAIT, {700});
  std::vector<void*> hogs;
  while (void* p = PoolAlloc(kRecBufferSize)) hogs.push_back(p);
  const std::vector<uint8_t> running(gRecBuffer[0], gRecBuffer[0] + gRecChannel[0].writePos);
  const uint8_t* buffer = gRecBuffer[0];
  const std::vector<uint8_t> memory = Snapshot();

  EXPECT_FALSE(LoadContainer(SAVE_GAME, 6, 0, list));
  EXPECT_NE(std::string(gContainerError).find("no memory for recorder channel 1"),
            std::string::npos)
      << gContainerError;
  EXPECT_TRUE(Snapshot() == memory);
  ASSERT_TRUE(gRecChannel[0].allocated);
  EXPECT_EQ(gRecBuffer[0], buffer);
  EXPECT_TRUE(std::equal(running.begin(), running.end(), gRecBuffer[0]));
  EXPECT_FALSE(gRecChannel[1].allocated);
  for (void* p : hogs) PoolFree(p);

  // With room, the same file loads both channels.
  ASSERT_TRUE(LoadContainer(SAVE_GAME, 6, 0, list)) << gContainerError;
  EXPECT_TRUE(gRecChannel[0].allocated);
  EXPECT_TRUE(gRecChannel[1].allocated);
}

TEST_F(ContainerTest, RecorderBlocksNeedTheRecorder) {
  FillTables(2);
  ASSERT_TRUE(OpenRecChannel(kRecBufferSize, 0, 1));
  RecordEvent(REC_SOUND, {3});
  int32_t list[kChunkListLength];
  ChunkListForKind(SAVE_GAME, list);
  ASSERT_TRUE(SaveContainer(SAVE_GAME, 5, 0, list));
  CloseAllChannels();
  gRecorderAvailable = 0;
  const std::vector<uint8_t> memory = Snapshot();
  EXPECT_FALSE(LoadContainer(SAVE_GAME, 5, 0, list));
  EXPECT_NE(std::string(gContainerError).find("needs the recorder"), std::string::npos);
  EXPECT_TRUE(Snapshot() == memory);
}

TEST_F(ContainerTest, RecordedTurnTravelsWithTheSavedGame) {
  FillTables(3);
  ASSERT_TRUE(OpenRecChannel(kRecBufferSize, 1, 1));
  RecordEvent(REC_WAIT, {500});
  RecordEvent(REC_SOUND, {4});
  int32_t list[kChunkListLength];
  ChunkListForKind(SAVE_GAME, list);
  ASSERT_TRUE(SaveContainer(SAVE_GAME, 6, 0, list));
  CloseAllChannels();
  ASSERT_TRUE(LoadContainer(SAVE_GAME, 6, 0, list)) << gContainerError;
  ASSERT_TRUE(gRecChannel[1].allocated);
  ASSERT_NE(gRecBuffer[1], nullptr);
  // The recorded turn comes back first; the channel is still recording, so
  // the load's own refresh of the flag markers follows it as object moves.
  const int32_t written = gRecChannel[1].writePos;
  EXPECT_GE(written, 14);
  EXPECT_EQ((written - 14) % 25, 0);
  EXPECT_EQ(int32_t{gRecChannel[1].bufferAddress}, 0);
  int32_t type = 0, ms = 0;
  ASSERT_TRUE(RecRead(1, &type, 4));
  ASSERT_TRUE(RecRead(1, &ms, 4));
  EXPECT_EQ(type, REC_WAIT);
  EXPECT_EQ(ms, 500);
  EXPECT_FALSE(gRecChannel[0].allocated);  // it recorded nothing, so nothing came
}

TEST_F(ContainerTest, AMapWithChannelRecordsButNoBuffersLeavesTheChannelsClosed) {
  FillTables(4);
  // Channel 0 open and recording when the map was saved; maps carry the
  // records (block 48) but never the buffers.
  ASSERT_TRUE(OpenRecChannel(kRecBufferSize, 0, 1));
  RecordEvent(REC_SOUND, {4});
  ASSERT_TRUE(SaveContainer(SAVE_MAP, 9, 0, kMapChunks));
  CloseAllChannels();
  ASSERT_TRUE(LoadContainer(SAVE_MAP, 9, 0, kMapChunks)) << gContainerError;
  for (int c = 0; c < kRecChannelCount; ++c) {
    EXPECT_FALSE(gRecChannel[c].allocated) << c;
    EXPECT_EQ(gRecBuffer[c], nullptr) << c;
  }
  EXPECT_FALSE(IsRecording());
  RecordEvent(REC_LEADER, {1});  // nothing to write through
  StartRecording(0);
  EXPECT_TRUE(gRecChannel[0].allocated);
  EXPECT_GT(int32_t{gRecChannel[0].writePos}, 0);
}

TEST_F(ContainerTest, AScenarioWithPasswordsIsRefusedBeforeAnythingIsApplied) {
  FillTables(7);
  std::strcpy(gEmail.password[1], "secret");
  ASSERT_TRUE(SaveContainer(SAVE_TURN_FILE, 2, 0, nullptr));
  // Renamed into a scenario slot: the loader finds the passwords.
  std::filesystem::rename(Path(SAVE_TURN_FILE, 2), Path(SAVE_SCENARIO, 2));
  FillTables(8);
  const std::vector<uint8_t> memory = Snapshot();
  EXPECT_FALSE(LoadContainer(SAVE_SCENARIO, 2, 0, nullptr));
  EXPECT_NE(std::string(gContainerError).find("passwords"), std::string::npos);
  EXPECT_TRUE(Snapshot() == memory);
}

TEST_F(ContainerTest, TwoHumanGamesTakeTheRulesFromTheFileAndKeepThePlayersSettings) {
  FillTables(1);
  for (int i = 0; i < kPrefCount; ++i) gPref[i] = static_cast<int16_t>(1000 + i);
  int32_t list[kChunkListLength];
  ChunkListForKind(SAVE_GAME, list);
  ASSERT_TRUE(SaveContainer(SAVE_GAME, 8, 0, list));
  for (int i = 0; i < kPrefCount; ++i) gPref[i] = static_cast<int16_t>(-i);
  ASSERT_TRUE(LoadContainer(SAVE_GAME, 8, 0, list));
  for (int i : {9, 16, 20, 33, 35, 38, 39, 41, 80, 81}) EXPECT_EQ(gPref[i], 1000 + i) << i;
  for (int i : {0, 2, 8, 17, 19, 34, 36, 40, 50, 99}) EXPECT_EQ(gPref[i], -i) << i;

  // With the computer playing a side the player's preferences stay whole.
  gEmail.playerComputer[1] = 1;
  for (int i = 0; i < kPrefCount; ++i) gPref[i] = static_cast<int16_t>(1000 + i);
  ASSERT_TRUE(SaveContainer(SAVE_GAME, 8, 0, list));
  for (int i = 0; i < kPrefCount; ++i) gPref[i] = static_cast<int16_t>(-i);
  ASSERT_TRUE(LoadContainer(SAVE_GAME, 8, 0, list));
  for (int i : {0, 9, 41, 81}) EXPECT_EQ(gPref[i], -i) << i;
}

TEST_F(ContainerTest, AScenarioLoadStartsTheBattleAfresh) {
  FillTables(3);
  gScenario.turn = 7;
  gScenario.deployMark = 1;
  gFormCon[5] = 1;
  ASSERT_TRUE(SaveContainer(SAVE_SCENARIO, 1, 0, nullptr));
  ASSERT_TRUE(LoadContainer(SAVE_SCENARIO, 1, 0, nullptr));
  EXPECT_EQ(gScenario.turn, 0);
  EXPECT_EQ(gScenario.deployMark, 0);
  EXPECT_EQ(gFormCon[5], 0);
}

// The computer's focus hex is not saved: a battle that is loaded chooses it
// afresh on its own map instead of keeping the one of the battle before.
TEST_F(ContainerTest, ALoadedBattleHasNoFocusHexYet) {
  for (int kind : {SAVE_GAME, SAVE_SCENARIO, SAVE_CAMPAIGN_BATTLE}) {
    SCOPED_TRACE(kind);
    FillTables(4);
    gScenario.turn = 6;
    ASSERT_TRUE(SaveContainer(kind, 2, 0, nullptr)) << gContainerError;
    for (int side = 0; side < 2; ++side) {
      gFocusX[side] = static_cast<int16_t>(30 + side);
      gFocusY[side] = static_cast<int16_t>(40 + side);
    }
    ASSERT_TRUE(LoadContainer(kind, 2, 0, nullptr)) << gContainerError;
    for (int side = 0; side < 2; ++side) {
      EXPECT_EQ(gFocusX[side], -1) << "side " << side;
      EXPECT_EQ(gFocusY[side], -1) << "side " << side;
    }
  }
}

TEST_F(ContainerTest, TurnFilesAreScrambledOnDiskAndLoadBack) {
  FillTables(12);
  std::strcpy(gEmail.password[0], "alpha");
  gPbemBlock.slot = 3;
  int32_t list[kChunkListLength];
  ChunkListForKind(SAVE_TURN_FILE, list);
  ASSERT_TRUE(SaveContainer(SAVE_TURN_FILE, 3, 0, list));
  EXPECT_EQ(gScenario.containerFlag, 1);
  EXPECT_TRUE(ContainerHeaderInvalid("PBEM Games/TqEml003.dat"));
  const std::vector<uint8_t> scrambled = ReadFile(Path(SAVE_TURN_FILE, 3));
  ASSERT_TRUE(ScrambleSaveFile(3, 0));
  EXPECT_FALSE(ContainerHeaderInvalid("PBEM Games/TqEml003.dat"));
  ASSERT_TRUE(UnscrambleSaveFile(3, 0));
  EXPECT_EQ(ReadFile(Path(SAVE_TURN_FILE, 3)), scrambled);

  const std::vector<uint8_t> units = BlockBytes(1);
  FillTables(13);
  std::strcpy(gEmail.password[0], "alpha");
  ASSERT_TRUE(LoadContainer(SAVE_TURN_FILE, 3, 0, list)) << gContainerError;
  EXPECT_EQ(BlockBytes(1), units);
  EXPECT_EQ(+gPbemBlock.slot, 3);
  EXPECT_STREQ(gEmail.password[0], "alpha");
  EXPECT_EQ(ReadFile(Path(SAVE_TURN_FILE, 3)), scrambled);  // scrambled again after reading
}

TEST_F(ContainerTest, ScramblingAShortFileUsesThePositionKeysOnly) {
  WriteFile(Path(SAVE_TOURNAMENT, 1), Bytes({'T', 'Q', 'V', 'T', 'S'}));
  ASSERT_TRUE(ScrambleSaveFile(1, 1));
  const std::vector<uint8_t> once = ReadFile(Path(SAVE_TOURNAMENT, 1));
  ASSERT_EQ(once.size(), 5u);
  EXPECT_NE(once, Bytes({'T', 'Q', 'V', 'T', 'S'}));
  ASSERT_TRUE(ScrambleSaveFile(1, 1));
  EXPECT_EQ(ReadFile(Path(SAVE_TOURNAMENT, 1)), Bytes({'T', 'Q', 'V', 'T', 'S'}));
  EXPECT_FALSE(ScrambleSaveFile(2, 1));  // no file: nothing made
}

TEST_F(ContainerTest, SavingAnotherKindDuringATurnFileGameIsRefusedWithItsMessage) {
  screentest::ScreenHarness harness;
  FillTables(1);
  std::strcpy(gEmail.password[1], "bravo");
  // The message is presented once before the key is awaited.
  harness.ThenMove(0, 0).ThenKey(' ');
  EXPECT_FALSE(SaveContainer(SAVE_GAME, 4, 0, nullptr));
  EXPECT_TRUE(harness.PrintedContains(
      "Email Games may only be saved in first 5 slots.  Press any key to continue playing..."));
  EXPECT_FALSE(std::filesystem::exists(Path(SAVE_GAME, 4)));

  std::strcpy(gEmail.password[0], "alpha");
  harness.ClearPrinted();
  harness.ThenMove(0, 0).ThenKey(' ');
  EXPECT_FALSE(SaveContainer(SAVE_TOURNAMENT, 4, 0, nullptr));
  EXPECT_TRUE(harness.PrintedContains("File save failed!.  Press any key to continue ..."));
  EXPECT_FALSE(std::filesystem::exists(Path(SAVE_TOURNAMENT, 4)));
  EXPECT_FALSE(harness.GaveUp());
}

TEST_F(ContainerTest, AListNaming47SkipsItOnSaving) {
  FillTables(1);
  const int32_t list[kChunkListLength] = {47, 30, 0, 22};
  ASSERT_TRUE(SaveContainer(SAVE_MAP, 1, 0, list));
  const std::vector<uint8_t> file = ReadFile(Path(SAVE_MAP, 1));
  ASSERT_GE(file.size(), 29u);
  int32_t first;
  std::memcpy(&first, file.data() + 20, 4);
  EXPECT_EQ(first, 30);
}

}  // namespace

namespace {

// Where each chunk of a plain container starts, and the block it holds.
std::vector<std::pair<size_t, int32_t>> ChunkStarts(const std::vector<uint8_t>& file) {
  std::vector<std::pair<size_t, int32_t>> starts;
  for (size_t at = kContainerTagLength; at + kChunkHeaderLength <= file.size();) {
    int32_t id, length;
    std::memcpy(&id, file.data() + at, 4);
    std::memcpy(&length, file.data() + at + 4, 4);
    starts.emplace_back(at, id);
    at += kChunkHeaderLength + static_cast<size_t>(length);
  }
  return starts;
}

// A file that ends cleanly between two chunks lacks blocks its kind always
// writes: applied, it would leave the running game's tables in their place.
TEST_F(ContainerTest, AFileEndingAtAChunkBoundaryIsRefused) {
  for (int kind : {SAVE_GAME, SAVE_SCENARIO, SAVE_MAP}) {
    SCOPED_TRACE(kind);
    int32_t list[kChunkListLength];
    ChunkListForKind(kind, list);
    FillTables(21);
    ASSERT_TRUE(SaveContainer(kind, 1, 0, list)) << gContainerError;
    const std::vector<uint8_t> whole = ReadFile(Path(kind, 1));
    const auto starts = ChunkStarts(whole);
    ASSERT_GT(starts.size(), 3u);
    FillTables(22);
    const std::vector<uint8_t> memory = Snapshot();
    for (size_t cut : {size_t{1}, starts.size() / 2, starts.size() - 1}) {
      const std::vector<uint8_t> shorter(whole.begin(),
                                         whole.begin() + static_cast<long>(starts[cut].first));
      WriteFile(Path(kind, 2), shorter);
      EXPECT_FALSE(LoadContainer(kind, 2, 0, list));
      const std::string expected = "no block " + std::to_string(starts[cut].second) + " (";
      EXPECT_NE(std::string(gContainerError).find(expected), std::string::npos) << gContainerError;
      EXPECT_TRUE(Snapshot() == memory);
      EXPECT_EQ(ReadFile(Path(kind, 2)), shorter);
    }
    // A caller that asks for fewer blocks needs only those.
    const int32_t few[kChunkListLength] = {starts[0].second};
    WriteFile(Path(kind, 2), std::vector<uint8_t>(whole.begin(),
                                                  whole.begin() + static_cast<long>(starts[1].first)));
    EXPECT_TRUE(LoadContainer(kind, 2, 0, few)) << gContainerError;
  }
}

// Which recorder buffers a saved game must hold is read from the file: the
// channel records it carries say which channels had recorded when it was
// written, whatever the running game has recorded, saved or closed since.
TEST_F(ContainerTest, TheRecorderBuffersALoadNeedsAreTheOnesItsFileRecorded) {
  int32_t list[kChunkListLength];
  ChunkListForKind(SAVE_GAME, list);
  // Slot 1 is written before the recorder runs, slot 2 while channel 0
  // records, slot 3 is slot 2 with its buffer lost.
  FillTables(31);
  ASSERT_TRUE(SaveContainer(SAVE_GAME, 1, 0, list)) << gContainerError;
  ASSERT_TRUE(OpenRecChannel(kRecBufferSize, 0, 1));
  RecordEvent(REC_SOUND, {3});
  ASSERT_TRUE(SaveContainer(SAVE_GAME, 2, 0, list)) << gContainerError;
  std::vector<uint8_t> lost;
  const std::vector<uint8_t> whole = ReadFile(Path(SAVE_GAME, 2));
  const auto starts = ChunkStarts(whole);
  for (size_t i = 0; i < starts.size(); ++i) {
    const size_t end = i + 1 < starts.size() ? starts[i + 1].first : whole.size();
    if (starts[i].second == BLOCK_REC_BUFFER0) continue;
    if (lost.empty()) lost.assign(whole.begin(), whole.begin() + kContainerTagLength);
    lost.insert(lost.end(), whole.begin() + static_cast<long>(starts[i].first),
                whole.begin() + static_cast<long>(end));
  }
  ASSERT_LT(lost.size(), whole.size()) << "slot 2 holds the recorded buffer";
  WriteFile(Path(SAVE_GAME, 3), lost);
  CloseAllChannels();

  struct Case {
    const char* what;
    int slot;
    bool recording;  // the running game's channel 0 records as the load comes
    bool loads;
  } const cases[] = {
      {"written before the recorder ran, loaded while it records", 1, true, true},
      {"written before the recorder ran, loaded after it closed", 1, false, true},
      {"written while it recorded, loaded after it closed", 2, false, true},
      {"its recorded buffer lost, loaded after the recorder closed", 3, false, false},
      {"its recorded buffer lost, loaded while the recorder records", 3, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CloseAllChannels();
    // The running game records and saves, as the orders screen does on
    // opening; the title then closes the channels as it comes back.
    ASSERT_TRUE(OpenRecChannel(kRecBufferSize, 0, 1));
    RecordEvent(REC_SOUND, {5});
    FillTables(32);
    ASSERT_TRUE(SaveContainer(SAVE_GAME, 9, 0, list)) << gContainerError;
    if (!c.recording)
      for (int channel = 0; channel < kRecChannelCount; ++channel) CloseRecChannel(channel);
    EXPECT_EQ(LoadContainer(SAVE_GAME, c.slot, 0, list), c.loads) << gContainerError;
    if (!c.loads) {
      EXPECT_NE(std::string(gContainerError).find("no block 49 ("), std::string::npos) << gContainerError;
    }
  }
}

// Two live units, one carrying the other, in one formation, with leaders.
void PlaceSmallForce() {
  for (int n = 0; n < 2; ++n) {
    UnitRecord u{};
    u.inUse = 1;
    u.leader = static_cast<int16_t>(n);
    u.passenger = u.carriedBy = u.crewVehicle = u.carrierPartner = u.spotter = -1;
    u.order = ORDER_NONE;
    u.typeSlot = -1;
    for (int w = 0; w < 4; ++w) u.weaponSlot[w] = -1;
    u.nation = 12;
    gUnit[n] = u;
    gLoc[n].x = 3;
    gLoc[n].y = 4;
    LeaderRecord l{};
    l.inUse = 1;
    l.unit = static_cast<int16_t>(n);
    l.nation = 12;
    gLeader[n] = l;
  }
  gUnit[0].passenger = 1;
  gUnit[1].carriedBy = 0;
  FormationRecord f{};
  f.inUse = 1;
  f.superiorHq = f.commander = f.hqUnit = 0;
  gForm[0] = f;
}

// A file whose records link outside their tables is refused before anything
// is applied, with the first bad record named; the file stays as it was.
TEST_F(ContainerTest, AFileWithBrokenLinksIsRefusedAndChangesNothing) {
  int32_t list[kChunkListLength];
  ChunkListForKind(SAVE_GAME, list);
  FillTables(31);
  PlaceSmallForce();
  ASSERT_TRUE(SaveContainer(SAVE_GAME, 1, 0, list));
  gUnit[1].carriedBy = -31355;
  ASSERT_TRUE(SaveContainer(SAVE_GAME, 2, 0, list));
  PlaceSmallForce();
  gForm[0].commander = 1000;
  ASSERT_TRUE(SaveContainer(SAVE_GAME, 3, 0, list));
  PlaceSmallForce();
  gWay[12][0][0] = 400;
  ASSERT_TRUE(SaveContainer(SAVE_GAME, 4, 0, list));
  gWay[12][0][0] = -1;
  gEdge[3][8].count = 9;
  ASSERT_TRUE(SaveContainer(SAVE_GAME, 5, 0, list));
  gEdge[3][8].count = 0;
  gUnit[0].status = 211;  // a flipped byte: statuses run 0..6
  ASSERT_TRUE(SaveContainer(SAVE_GAME, 6, 0, list));
  gUnit[0].status = STATUS_READY;

  FillTables(32);
  const std::vector<uint8_t> memory = Snapshot();
  const struct {
    int slot;
    const char* message;
  } cases[] = {{2, "unit 1: carrier -31355 is no unit"},
               {3, "formation 0: commander 1000 is no unit"},
               {4, "formation 12: way point 0 at 400,"},
               {5, "hex 3,8: 9 edge tiles where 6 fit"},
               {6, "unit 0: status 211 lies outside 0..6"}};
  for (const auto& c : cases) {
    const std::vector<uint8_t> file = ReadFile(Path(SAVE_GAME, c.slot));
    EXPECT_FALSE(LoadContainer(SAVE_GAME, c.slot, 0, list));
    EXPECT_EQ(std::string(gContainerError).rfind(c.message, 0), 0u) << gContainerError;
    EXPECT_TRUE(Snapshot() == memory);
    EXPECT_EQ(ReadFile(Path(SAVE_GAME, c.slot)), file);
  }
  ASSERT_TRUE(LoadContainer(SAVE_GAME, 1, 0, list)) << gContainerError;
  EXPECT_EQ(int16_t{gUnit[1].carriedBy}, 0);
}

}  // namespace
