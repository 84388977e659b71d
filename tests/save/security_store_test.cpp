/*
 * Exercises the security store, a file of kSecuritySlots fixed-size records whose six counter
 * words must survive rewrites while every other word is filler redrawn on each write. Each test
 * drives CreateSecurityFile, ReadSecurityRecord and WriteSecurityRecord through the shared
 * gSecurityRecord and then inspects the raw bytes and the file's modification time, which writes
 * keep at the fixed kSecurityFileTime. The cases cover a missing store, a folder in its place,
 * slot numbers out of range, a truncated file and writes blocked by a folder at the ".tmp" path. A
 * last test applies the same failed-write checks to WriteUserCampaign.
 */
#include "save/security_store.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <vector>

#include "formats/known_files.h"
#include "save/user_campaign.h"
#include "platform/sal.h"
#include "tests/save/save_fixture.h"

using namespace savetest;

namespace {

namespace fs = std::filesystem;

// The words of a record that hold counters; IsCounter uses this list to split each record into
// counters and filler.
constexpr int kCounterWords[6] = {SEC_P1_LOADS, SEC_P1_QUITS, SEC_P2_LOADS,
                                  SEC_P2_QUITS, SEC_P1_FAILS, SEC_P2_FAILS};
// The exact length of a whole store: a fresh store has it, and a write to a short store restores
// it.
constexpr size_t kStoreSize = sizeof(SecurityRecord) * kSecuritySlots;

bool IsCounter(int word) {
  for (int c : kCounterWords)
    if (c == word) return true;
  return false;
}

// Converts kSecurityFileTime from time_t to the filesystem clock so it can be compared with
// last_write_time.
fs::file_time_type FixedMoment() {
  return std::chrono::file_clock::from_sys(
      std::chrono::system_clock::from_time_t(kSecurityFileTime));
}

class SecurityStoreTest : public SaveFolderTest {
 protected:
  fs::path Store() const { return folder_.path() / kSecurityFileName; }
  // Reinterprets the raw file as records; trailing bytes that do not fill a whole record are
  // dropped by the division.
  std::vector<SecurityRecord> Records() const {
    const std::vector<uint8_t> bytes = ReadFile(Store());
    std::vector<SecurityRecord> records(bytes.size() / sizeof(SecurityRecord));
    std::memcpy(records.data(), bytes.data(), records.size() * sizeof(SecurityRecord));
    return records;
  }
};

TEST_F(SecurityStoreTest, AFreshStoreHoldsSixDifferentStartValuesPerSlotAndTheFixedTime) {
  CreateSecurityFile();
  ASSERT_EQ(fs::file_size(Store()), kStoreSize);
  EXPECT_EQ(fs::last_write_time(Store()), FixedMoment());
  const std::vector<SecurityRecord> records = Records();
  // Slots 0, 7 and 249 are the first, a middle and the last slot. Six counters give 15 pairs, and
  // each pair must differ.
  for (int slot : {0, 7, 249}) {
    for (int a = 0; a < 6; ++a)
      for (int b = a + 1; b < 6; ++b)
        EXPECT_NE(records[slot].word[kCounterWords[a]], records[slot].word[kCounterWords[b]])
            << "slot " << slot;
  }
  // Filler stays within its draws.
  for (const SecurityRecord& r : records) {
    EXPECT_TRUE(r.word[1] == 199 || (r.word[1] >= 0 && r.word[1] < 87));
    EXPECT_LT(r.word[46], 8);
    EXPECT_LT(r.word[300], 128);
  }

  // A store from an earlier run is kept as it is.
  std::vector<uint8_t> earlier = ReadFile(Store());
  // Flipping one byte marks this copy, so rebuilding the store would show up as a difference.
  earlier[5] ^= 0xFF;
  WriteFile(Store(), earlier);
  // The file already exists, so the second call must leave its bytes alone; its time is still
  // expected at the fixed moment.
  CreateSecurityFile();
  EXPECT_EQ(ReadFile(Store()), earlier);
  EXPECT_EQ(fs::last_write_time(Store()), FixedMoment());
}

TEST_F(SecurityStoreTest, WritingOneRecordKeepsEveryOtherCounterAndRenewsAllFiller) {
  CreateSecurityFile();
  const std::vector<SecurityRecord> before = Records();
  ASSERT_TRUE(ReadSecurityRecord(7));
  // A read copies the slot's bytes into gSecurityRecord unchanged.
  EXPECT_EQ(std::memcmp(&gSecurityRecord, &before[7], sizeof gSecurityRecord), 0);
  gSecurityRecord.word[SEC_P2_FAILS] = 4242;
  SalSleep(2);  // the filler's second half is seeded from the clock
  ASSERT_TRUE(WriteSecurityRecord(7));
  EXPECT_EQ(fs::last_write_time(Store()), FixedMoment());

  const std::vector<SecurityRecord> after = Records();
  ASSERT_EQ(after.size(), static_cast<size_t>(kSecuritySlots));
  int changedFiller = 0, filler = 0;
  // Counters must match the earlier snapshot in every slot except slot 7's SEC_P2_FAILS. Filler is
  // only tallied.
  for (int slot = 0; slot < kSecuritySlots; ++slot) {
    for (int w = 0; w < kSecurityWords; ++w) {
      if (IsCounter(w)) {
        const int32_t expected = (slot == 7 && w == SEC_P2_FAILS) ? 4242 : before[slot].word[w];
        EXPECT_EQ(after[slot].word[w], expected) << "slot " << slot << " word " << w;
      } else {
        ++filler;
        if (after[slot].word[w] != before[slot].word[w]) ++changedFiller;
      }
    }
  }
  // Draws of a few values repeat now and then; most must differ.
  EXPECT_GT(changedFiller, filler * 3 / 4);
}

// No CreateSecurityFile here, so no store exists. Read, write and stamp must all fail without
// making the store or a leftover .tmp.
TEST_F(SecurityStoreTest, AMissingStoreIsReportedAndNeverCreated) {
  gSecurityRecord.word[SEC_P1_LOADS] = 9;
  EXPECT_FALSE(ReadSecurityRecord(3));
  EXPECT_FALSE(WriteSecurityRecord(3));
  StampSecurityFileTime();
  EXPECT_FALSE(fs::exists(Store()));
  EXPECT_FALSE(fs::exists(Store().string() + ".tmp"));
}

// A folder in the store's place opens for reading and would read as a record
// of zeros: it is unreadable, writes fail, and a turn file opened against it
// gets the "no record" answer.
TEST_F(SecurityStoreTest, AFolderInTheStoresPlaceIsNoStore) {
  fs::create_directory(Store());
  gSecurityRecord.word[SEC_P1_LOADS] = 9;
  EXPECT_FALSE(ReadSecurityRecord(3));
  // Even a failed read leaves the record zeroed when the path opens.
  EXPECT_EQ(gSecurityRecord.word[SEC_P1_LOADS], 0);
  EXPECT_FALSE(WriteSecurityRecord(3));
  CreateSecurityFile();  // start-up neither replaces the folder nor stops
  EXPECT_TRUE(fs::is_directory(Store()));
  EXPECT_FALSE(ReadSecurityRecord(3));
}

TEST_F(SecurityStoreTest, SlotsOutsideTheStoreTouchNothing) {
  CreateSecurityFile();
  // Moving the time an hour off means any write, which would reset it to the fixed moment, would
  // be visible.
  const auto moved = FixedMoment() + std::chrono::hours(1);
  fs::last_write_time(Store(), moved);
  const std::vector<uint8_t> bytes = ReadFile(Store());
  // The sentinel shows that a rejected slot leaves gSecurityRecord untouched, unlike the folder
  // case, where it was zeroed.
  gSecurityRecord.word[0] = 77;
  for (int slot : {-1, 250, 1000}) {
    EXPECT_FALSE(ReadSecurityRecord(slot)) << slot;
    EXPECT_FALSE(WriteSecurityRecord(slot)) << slot;
  }
  EXPECT_EQ(gSecurityRecord.word[0], 77);
  EXPECT_EQ(ReadFile(Store()), bytes);
  EXPECT_EQ(fs::last_write_time(Store()), moved);
}

TEST_F(SecurityStoreTest, AShortStoreReadsAsZerosAndIsMadeWholeByAWrite) {
  CreateSecurityFile();
  const std::vector<SecurityRecord> full = Records();
  std::vector<uint8_t> bytes = ReadFile(Store());
  bytes.resize(3 * sizeof(SecurityRecord) + 8);  // slot 3 keeps its first two words
  WriteFile(Store(), bytes);

  // Bytes missing from the file read as zero. Slot 3 keeps only its first two words, and the
  // checks below assume SEC_P1_LOADS is among them.
  ASSERT_TRUE(ReadSecurityRecord(3));
  EXPECT_EQ(gSecurityRecord.word[SEC_P1_LOADS], full[3].word[SEC_P1_LOADS]);
  EXPECT_EQ(gSecurityRecord.word[SEC_P1_QUITS], 0);
  EXPECT_EQ(gSecurityRecord.word[SEC_P2_FAILS], 0);
  // Slot 200 lies wholly past the cut, so the read still succeeds but yields all zeros.
  ASSERT_TRUE(ReadSecurityRecord(200));
  for (int w = 0; w < kSecurityWords; ++w) EXPECT_EQ(gSecurityRecord.word[w], 0);

  gSecurityRecord.word[SEC_P1_QUITS] = 5;
  // The write fills the store back to full size: slots before the cut keep their values, and gap
  // slots such as 100 stay zero.
  ASSERT_TRUE(WriteSecurityRecord(200));
  ASSERT_EQ(fs::file_size(Store()), kStoreSize);
  const std::vector<SecurityRecord> after = Records();
  EXPECT_EQ(after[0].word[SEC_P2_FAILS], full[0].word[SEC_P2_FAILS]);
  EXPECT_EQ(after[3].word[SEC_P1_LOADS], full[3].word[SEC_P1_LOADS]);
  EXPECT_EQ(after[200].word[SEC_P1_QUITS], 5);
  EXPECT_EQ(after[100].word[SEC_P2_LOADS], 0);
}

// As root a read-only folder does not stop a write, so a folder in the
// place of the new file beside the old one stands in for it as well.
TEST_F(SecurityStoreTest, AFailedWriteKeepsTheOldStore) {
  CreateSecurityFile();
  const std::vector<uint8_t> bytes = ReadFile(Store());
  // A directory at the ".tmp" path makes the write fail while the old store stays byte for byte.
  fs::create_directory(Store().string() + ".tmp");
  ASSERT_TRUE(ReadSecurityRecord(4));
  gSecurityRecord.word[SEC_P1_FAILS] = 31;
  EXPECT_FALSE(WriteSecurityRecord(4));
  EXPECT_EQ(ReadFile(Store()), bytes);
  fs::remove(Store().string() + ".tmp");

  // Only a non-root user is stopped by a folder without write permission.
  if (geteuid() != 0) {
    fs::permissions(folder_.path(), fs::perms::owner_write, fs::perm_options::remove);
    EXPECT_FALSE(WriteSecurityRecord(4));
    fs::permissions(folder_.path(), fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(ReadFile(Store()), bytes);
  }
}

TEST_F(SecurityStoreTest, AUserCampaignFileIsTheWholeBlockAndAFailedWriteKeepsTheOldOne) {
  // Every byte gets a known value (i*13). The name that follows is copied with its terminator, 12
  // bytes in all, from offset 1.
  for (int i = 0; i < kUserCampaignSize; ++i) gUserCampaign[i] = static_cast<uint8_t>(i * 13);
  std::memcpy(gUserCampaign + 1, "Winter Line", 12);
  ASSERT_TRUE(WriteUserCampaign(12));
  // Slot 12 names the file with a zero-padded three-digit number.
  const fs::path file = folder_.path() / "campaigns/ucamp012.dat";
  ASSERT_EQ(fs::file_size(file), static_cast<uintmax_t>(kUserCampaignSize));
  EXPECT_EQ(ReadFile(file), std::vector<uint8_t>(gUserCampaign, gUserCampaign + kUserCampaignSize));

  // Rewriting an older, longer file leaves exactly the block (a file this
  // run knows nothing of: it neither read nor wrote it).
  WriteFile(file, std::vector<uint8_t>(200000, 1));
  ForgetFileNote(file.string());
  ASSERT_TRUE(WriteUserCampaign(12));
  EXPECT_EQ(fs::file_size(file), static_cast<uintmax_t>(kUserCampaignSize));

  const std::vector<uint8_t> old = ReadFile(file);
  fs::create_directory(file.string() + ".tmp");
  gUserCampaign[1] = 'X';
  // The ".tmp" directory blocks the write, and the earlier file must remain.
  EXPECT_FALSE(WriteUserCampaign(12));
  EXPECT_EQ(ReadFile(file), old);
  fs::remove(file.string() + ".tmp");

  fs::remove_all(folder_.path() / "campaigns");
  // With the campaigns folder gone, the write reports failure.
  EXPECT_FALSE(WriteUserCampaign(12));
}

}  // namespace
