// The turn-file campaign registry on disc: what a write holds, that a read
// gives back every byte, that a damaged file is refused with its reason and
// with the table and the file left as they were, and that the menu's flush
// writes only a changed table. Also the slot copy, the placeholders and the
// slot descriptions.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "flow/pbem_campaigns.h"
#include "save/pbem_registry.h"
#include "screens/slot_screens.h"
#include "tests/support/test_env.h"
#include "world/random.h"

namespace {

namespace fs = std::filesystem;

// The registry file is this many bytes of header followed by the compressed block; the filler
// ranges and the block offsets below all count from the file's start.
constexpr int kHeader = kPbemRegistryHeaderSize;

// Copies the whole global table out as bytes, so two tables compare with one EXPECT_EQ and a
// failure prints the differing bytes.
std::vector<uint8_t> Table() {
  std::vector<uint8_t> bytes(kPbemRegistryTableSize);
  std::memcpy(bytes.data(), gPbemRegistry, bytes.size());
  return bytes;
}

void SetTable(const std::vector<uint8_t>& bytes) { std::memcpy(gPbemRegistry, bytes.data(), kPbemRegistryTableSize); }

// A table whose every byte says where it is, so a shifted or stale byte shows.
std::vector<uint8_t> PatternTable(int salt) {
  std::vector<uint8_t> bytes(kPbemRegistryTableSize);
  // i * 7 alone repeats every 256 bytes, so i / 251 is added to tell those bytes apart: with salt
  // 3, byte 0 is 3, byte 1 is 10 and byte 256 is 4.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>((i * 7 + i / 251 + salt) & 0xFF);
  return bytes;
}

uint32_t LengthField(const std::vector<uint8_t>& file) {
  uint32_t v = 0;
  // Reads the four length bytes least significant first by shifting from the top byte down: bytes
  // 10 27 00 00 (hex) give 0x2710, 10000.
  for (int i = 3; i >= 0; --i) v = v << 8 | file[kPbemRegistryLengthOffset + i];
  return v;
}

void PutLength(std::vector<uint8_t>& file, uint32_t length) {
  // The inverse of LengthField: the low byte goes first, so LengthField(PutLength(x)) gives x
  // back.
  for (int i = 0; i < 4; ++i) file[kPbemRegistryLengthOffset + i] = static_cast<uint8_t>(length >> (8 * i));
}

// A registry file around a zlib stream of `table`.
std::vector<uint8_t> FileAround(const std::vector<uint8_t>& table) {
  // compressBound is zlib's worst-case size; compress then lowers length to the bytes it really
  // wrote, and only that many are copied into the file.
  std::vector<uint8_t> block(compressBound(table.size()));
  uLongf length = block.size();
  EXPECT_EQ(compress(block.data(), &length, table.data(), table.size()), Z_OK);
  // The header is all zero apart from the identification text, so these files carry no filler; the
  // reader does not mind, as the renamed file below shows.
  std::vector<uint8_t> file(kHeader, 0);
  std::memcpy(file.data(), kPbemRegistryId, sizeof kPbemRegistryId);
  // The length counts only the compressed bytes after the header, the same rule the first test
  // checks on a written file.
  PutLength(file, static_cast<uint32_t>(length));
  file.resize(kHeader + length);
  std::memcpy(file.data() + kHeader, block.data(), length);
  return file;
}

// The registry functions use the relative path "PBEM Games/PBEMRegistry.dat", so each test runs
// with a throw-away folder as the current directory; the global table is saved and put back around
// it.
class PbemRegistry : public ::testing::Test {
 protected:
  void SetUp() override {
    kept_ = fs::current_path();
    fs::current_path(folder_.path());
    fs::create_directories("PBEM Games");
    keptTable_ = Table();
    std::memset(gPbemRegistry, 0, sizeof gPbemRegistry);
  }
  void TearDown() override {
    SetTable(keptTable_);
    fs::current_path(kept_);
  }
  static fs::path File() { return fs::path("PBEM Games") / "PBEMRegistry.dat"; }
  static std::vector<uint8_t> OnDisc() { return testenv::FileBytes(File()); }
  // Writes exactly the given bytes; an empty vector leaves a zero-length file, which is one of the
  // damaged cases.
  static void Put(const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(File().c_str(), "wb");
    ASSERT_NE(f, nullptr);
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }

  testenv::TempDir folder_;
  fs::path kept_;
  std::vector<uint8_t> keptTable_;
};

TEST_F(PbemRegistry, AWriteReadsBackEveryByteBehindItsHeader) {
  const std::vector<uint8_t> table = PatternTable(3);
  SetTable(table);
  ASSERT_TRUE(SavePbemRegistry());
  const std::vector<uint8_t> file = OnDisc();
  ASSERT_GT(file.size(), static_cast<size_t>(kHeader));
  EXPECT_EQ(LengthField(file), file.size() - kHeader) << "the length names exactly the bytes after the header";
  // STREQ stops at the first zero, so the text must be terminated there; the loop after it checks
  // that the rest of the first 40 bytes is zero.
  EXPECT_STREQ(reinterpret_cast<const char*>(file.data()), "HEXMARCH_PBEM_S_V1000");
  for (int i = static_cast<int>(sizeof kPbemRegistryId); i < 40; ++i) EXPECT_EQ(file[i], 0) << "byte " << i;
  for (int i : {40, 60, 84, 89, 100, 109}) EXPECT_LT(file[i], 255) << "filler byte " << i;
  // gPbemRegistryHeader holds the header of the last write, byte for byte.
  EXPECT_EQ(std::memcmp(gPbemRegistryHeader, file.data(), kHeader), 0) << "the header is kept";

  std::memset(gPbemRegistry, 0, sizeof gPbemRegistry);
  std::string why;
  ASSERT_TRUE(LoadPbemRegistry(&why)) << why;
  EXPECT_EQ(Table(), table);

  // A second write of the same table differs in the filler only.
  RandomSeed(99);
  ASSERT_TRUE(SavePbemRegistry());
  const std::vector<uint8_t> again = OnDisc();
  ASSERT_EQ(again.size(), file.size());
  int differing = 0;
  for (size_t i = 0; i < file.size(); ++i) {
    // Filler is bytes 40 to 84 and 89 to the end of the header; bytes 85 to 88 fall in neither
    // range and must match between the two writes, like the block.
    const bool filler = (i >= 40 && i < 85) || (i >= 89 && i < static_cast<size_t>(kHeader));
    if (!filler) {
      EXPECT_EQ(again[i], file[i]) << "byte " << i;
    } else if (again[i] != file[i]) {
      ++differing;
    }
  }
  // At least one filler byte must change, or the filler was not drawn again.
  EXPECT_GT(differing, 0) << "the filler is drawn afresh";

  // The reader never looks at the identification text.
  std::vector<uint8_t> renamed = again;
  // Overwrites 15 bytes, the 14 letters and their terminator, at the start of the identification
  // text.
  std::memcpy(renamed.data(), "SOMETHING ELSE", 15);
  Put(renamed);
  std::memset(gPbemRegistry, 0, sizeof gPbemRegistry);
  ASSERT_TRUE(LoadPbemRegistry(&why)) << why;
  EXPECT_EQ(Table(), table);
}

TEST_F(PbemRegistry, AMissingFileIsCreatedFromTheTableWithEveryStateZero) {
  // Placeholders number the games from one, so slot 4 holds "Game 05".
  FillPbemRegistryPlaceholders();
  gPbemRegistry[4].state = 7;
  ASSERT_FALSE(fs::exists(File()));
  std::string why;
  ASSERT_TRUE(LoadPbemRegistry(&why)) << why;
  ASSERT_TRUE(fs::exists(File()));
  EXPECT_EQ(int32_t{gPbemRegistry[4].state}, 0);
  EXPECT_STREQ(gPbemRegistry[4].gameText, "The Game Text for Game 05") << "the texts stay";

  // No folder to create it in: a plain failure with its reason.
  fs::remove_all("PBEM Games");
  // With the folder removed the missing file cannot be created, so the load must fail and say why.
  why.clear();
  EXPECT_FALSE(LoadPbemRegistry(&why));
  EXPECT_FALSE(why.empty());
}

// Every way a file can be damaged is refused with a reason; the table in
// memory and the file stay as they were, and the menu's flush afterwards
// does not write over the file either.
TEST_F(PbemRegistry, ADamagedFileIsRefusedAndLeftAsItWas) {
  const std::vector<uint8_t> good = FileAround(PatternTable(5));
  std::vector<uint8_t> randomBlock = good;
  // Only the block is overwritten (i * 131 + 17 per byte); the header and its length stay valid,
  // so only decompression can notice.
  for (size_t i = kHeader; i < randomBlock.size(); ++i) randomBlock[i] = static_cast<uint8_t>(i * 131 + 17);
  std::vector<uint8_t> hugeLength = good;
  // A length far past any file size must be refused as too large rather than read.
  PutLength(hugeLength, 0xFFFFFFF0u);
  std::vector<uint8_t> lengthPastTable = good;
  // One byte more than the whole table is already refused, as the length past the table.
  PutLength(lengthPastTable, kPbemRegistryTableSize + 1);
  std::vector<uint8_t> zeroLength = good;
  PutLength(zeroLength, 0);
  std::vector<uint8_t> flipped = good;
  // Flips bits 20 bytes into the block, which leaves the length right but the stream damaged.
  flipped[kHeader + 20] ^= 0x5A;
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* reason;
  };
  // Each reason is a part of the message the loader gives back; the last two cases show a table of
  // 15210 bytes, and a stream of 15000 bytes is named with both counts.
  const Case cases[] = {
      {"empty file", {}, "header is cut short"},
      {"header cut short", std::vector<uint8_t>(good.begin(), good.begin() + 60), "header is cut short"},
      {"block cut short", std::vector<uint8_t>(good.begin(), good.end() - 10), "block is cut short"},
      {"huge length", hugeLength, "larger than the table"},
      {"length past the table", lengthPastTable, "larger than the table"},
      {"zero length", zeroLength, "does not decompress"},
      {"random block", randomBlock, "damaged"},
      {"flipped byte", flipped, "damaged"},
      {"stream of a short table", FileAround(std::vector<uint8_t>(15000, 9)), "holds 15000 of 15210 bytes"},
      {"stream of a long table", FileAround(std::vector<uint8_t>(16000, 9)), "holds more than 15210 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The table is set to salt 1 while the file holds salt 5, so any bytes loaded from a damaged
    // file would show in the comparison.
    const std::vector<uint8_t> before = PatternTable(1);
    SetTable(before);
    Put(c.bytes);
    std::string why;
    EXPECT_FALSE(ReloadPbemRegistry(&why));
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    EXPECT_NE(why.find("PBEM registry"), std::string::npos) << why;
    EXPECT_EQ(Table(), before) << "the table is untouched";
    // A changed table would be written by a flush after a good read; after a refused read the
    // flush must fail and leave the file alone.
    gPbemRegistry[0].state = 3;  // even a changed table is not written over a damaged file
    EXPECT_FALSE(FlushPbemRegistry(&why));
    EXPECT_EQ(OnDisc(), c.bytes) << "the file is untouched";
  }
}

TEST_F(PbemRegistry, TheFlushWritesOnlyAChangedTable) {
  FillPbemRegistryPlaceholders();
  ASSERT_TRUE(SavePbemRegistry());
  // The reload makes the saved file the copy the flush compares the table with.
  ASSERT_TRUE(ReloadPbemRegistry());
  const std::vector<uint8_t> first = OnDisc();
  // The unchanged time stamp proves the flush did not even rewrite the same bytes.
  const auto stamp = fs::last_write_time(File());

  ASSERT_TRUE(FlushPbemRegistry());
  EXPECT_EQ(OnDisc(), first) << "an unchanged table is not written";
  EXPECT_EQ(fs::last_write_time(File()), stamp);

  gPbemRegistry[41].state = 2;
  ASSERT_TRUE(FlushPbemRegistry());
  EXPECT_NE(OnDisc(), first);
  // Memory is cleared before the load, so the state of 2 can only come from the file.
  gPbemRegistry[41].state = 0;
  ASSERT_TRUE(LoadPbemRegistry());
  EXPECT_EQ(int32_t{gPbemRegistry[41].state}, 2) << "the change reached the file";
}

TEST_F(PbemRegistry, SlotCopiesPlaceholdersAndDescriptions) {
  FillPbemRegistryPlaceholders();
  PbemRegistrySlot slot{};
  // Filling with 0x33 shows any byte a refused copy might still write.
  std::memset(&slot, 0x33, sizeof slot);
  // Slots run from 0 to 89; 90, -1 and a null target are each refused.
  EXPECT_FALSE(CopyPbemRegistrySlot(&slot, 90));
  EXPECT_FALSE(CopyPbemRegistrySlot(&slot, -1));
  EXPECT_FALSE(CopyPbemRegistrySlot(nullptr, 3));
  EXPECT_EQ(static_cast<uint8_t>(slot.gameText[0]), 0x33) << "nothing copied";
  ASSERT_TRUE(CopyPbemRegistrySlot(&slot, 89));
  EXPECT_STREQ(slot.gameText, "The Game Text for Game 90");
  EXPECT_EQ(std::string(slot.player1), std::string(20, 'A'));
  EXPECT_EQ(std::string(slot.player2), std::string(20, 'B'));
  EXPECT_EQ(std::string(slot.comment1), std::string(40, 'c'));
  EXPECT_EQ(std::string(slot.comment2), std::string(40, '2'));
  EXPECT_EQ(int32_t{slot.state}, 0);

  gPbemRegistry[2].state = 5;
  ClearPbemRegistry();
  EXPECT_EQ(int32_t{gPbemRegistry[2].state}, 0);
  EXPECT_STREQ(gPbemRegistry[2].gameText, "The Game Text for Game 03") << "clearing keeps the texts";

  // Without a description file the title is the placeholder, numbered from one; out-of-range slots
  // give an empty title.
  ReadPbemCampaignComment(89);
  EXPECT_STREQ(gSaveTitle, "PBEM Campaign - 090 (empty)");
  ReadPbemCampaignComment(90);
  EXPECT_STREQ(gSaveTitle, "");
  ReadPbemCampaignComment(-1);
  EXPECT_STREQ(gSaveTitle, "");
  // Description files are named by the slot index, not the number shown: slot 4 reads
  // PBEMCAMP004.cmt, while slot 89 is shown as 090.
  folder_.Write("PBEM Games/PBEMCAMP004.cmt", "Across the river");
  ReadPbemCampaignComment(4);
  EXPECT_STREQ(gSaveTitle, "Across the river");
  folder_.Write("PBEM Games/PBEMCAMP005.cmt", std::string(300, 'x'));
  ReadPbemCampaignComment(5);
  // A 300-byte file is cut to kSlotTitleSize - 1 characters and still terminated.
  EXPECT_EQ(std::strlen(gSaveTitle), static_cast<size_t>(kSlotTitleSize - 1)) << "a long file still ends";
}

}  // namespace
