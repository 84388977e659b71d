// The two campaign layouts and the conversion between them, without the
// window.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "campwright/campaign_layout.h"
#include "tests/support/test_env.h"

namespace {

using campwright::CampaignHeader;
using campwright::DosCampaignHeader;
using campwright::kNodeCount;

// Every byte of the old record set from its position, so a field taken
// from a wrong offset shows.
std::unique_ptr<DosCampaignHeader> PatternedOld() {
  auto old = std::make_unique<DosCampaignHeader>();
  auto* bytes = reinterpret_cast<uint8_t*>(old.get());
  // The (i >> 8) term keeps the pattern from repeating every 256 bytes, since i * 7 alone wraps
  // there: byte 0 gets 1, while byte 256 gets (1792 + 1 + 1) mod 256 = 2.
  for (size_t i = 0; i < sizeof *old; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + (i >> 8) + 1);
  return old;
}

TEST(CampaignLayout, ConversionCopiesEachFieldToItsNewPlace) {
  auto old = PatternedOld();
  std::strcpy(old->name, "Old Campaign");
  // Even nodes get an empty name over patterned bytes, so node 0's field tests that nothing after
  // a terminator is carried over.
  for (int k = 0; k < kNodeCount; ++k) std::strcpy(old->nodeName[k], k % 2 ? "Hill" : "");
  auto cur = std::make_unique<CampaignHeader>();
  // Filling the target with 0xAB first means any byte the conversion neither copies nor clears
  // shows up in the tail, deploy-line and name checks below.
  std::memset(cur.get(), 0xAB, sizeof *cur);  // the conversion clears first
  campwright::ConvertDosCampaign(*old, cur.get());

  // The unary + turns each field into a plain value, so a one-byte field prints as a number and no
  // reference to the field itself is taken.
  EXPECT_EQ(+cur->first, +old->first);
  EXPECT_STREQ(cur->name, "Old Campaign");
  EXPECT_EQ(+cur->linkedCount, +old->linkedCount);
  EXPECT_EQ(+cur->nation, +old->nation);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(+cur->victoryLevels[i], +old->victoryLevels[i]) << i;
  for (int k = 0; k < kNodeCount; ++k) {
    SCOPED_TRACE(k);
    ASSERT_EQ(+cur->nodeYear[k], +old->nodeYear[k]);
    ASSERT_EQ(+cur->nodeMonth[k], +old->nodeMonth[k]);
    ASSERT_EQ(+cur->nodeEnemyNation[k], +old->nodeEnemyNation[k]);
    ASSERT_EQ(+cur->nodeMissions[k][0], +old->nodeMissions[k][0]);
    ASSERT_EQ(+cur->nodeMissions[k][1], +old->nodeMissions[k][1]);
    ASSERT_EQ(+cur->nodeGameLength[k], +old->nodeGameLength[k]);
    ASSERT_EQ(+cur->nodeVisibility[k], +old->nodeVisibility[k]);
    ASSERT_EQ(+cur->nodeLocation[k], +old->nodeLocation[k]);
    for (int v = 0; v < 24; ++v) ASSERT_EQ(+cur->nodeValues[k][v], +old->nodeValues[k][v]);
    ASSERT_STREQ(cur->nodeName[k], old->nodeName[k]);
    ASSERT_EQ(+cur->nodeLinked[k], +old->nodeLinked[k]);
    ASSERT_EQ(+cur->nodeWideRiver[k], +old->nodeWideRiver[k]);
    ASSERT_EQ(+cur->nodeBeach[k], +old->nodeBeach[k]);
    for (int r = 0; r < 5; ++r) ASSERT_EQ(+cur->nodeBranch[k][r], +old->nodeBranch[k][r]);
    // The old points are 16-bit and the new ones 32-bit; the brace conversion widens the old value
    // so the comparison is made at the new width.
    ASSERT_EQ(+cur->nodeSupportPoints[k], int32_t{old->nodeSupportPoints[k]});
    ASSERT_EQ(+cur->nodeBuyPoints[k], int32_t{old->nodeBuyPoints[k]});
    // Deploy lines have no counterpart in the old record, so after conversion they must be zero.
    ASSERT_EQ(+cur->nodeDeployLines[k][0], 0);
    ASSERT_EQ(+cur->nodeDeployLines[k][1], 0);
    ASSERT_EQ(+cur->nodeAirStrikes[k], +old->nodeAirStrikes[k]);
  }
  EXPECT_EQ(+cur->coreType, +old->coreType);
  for (size_t i = 0; i < sizeof cur->tail; ++i) ASSERT_EQ(+cur->tail[i], 0) << i;
  // After a name's terminator nothing of the old bytes is carried over.
  for (int i = static_cast<int>(std::strlen(cur->name)); i < campwright::kNameSize; ++i) {
    ASSERT_EQ(+cur->name[i], 0) << i;
  }
  for (int i = 0; i < campwright::kNameSize; ++i) ASSERT_EQ(+cur->nodeName[0][i], 0) << i;
}

TEST(CampaignLayout, PointsAreSignExtended) {
  const struct {
    int16_t old;
    int32_t now;
  } cases[] = {{-1, -1}, {1500, 1500}, {-32768, -32768}, {32767, 32767}, {0, 0}, {-800, -800}};
  auto old = std::make_unique<DosCampaignHeader>();
  std::memset(old.get(), 0, sizeof *old);
  int k = 0;
  for (const auto& c : cases) {
    old->nodeBuyPoints[k] = c.old;
    // Support points are set 100 nodes further on than buy points, so a conversion that swaps or
    // shares the two arrays shows.
    old->nodeSupportPoints[k + 100] = c.old;
    ++k;
  }
  auto cur = std::make_unique<CampaignHeader>();
  campwright::ConvertDosCampaign(*old, cur.get());
  k = 0;
  for (const auto& c : cases) {
    EXPECT_EQ(+cur->nodeBuyPoints[k], c.now) << c.old;
    EXPECT_EQ(+cur->nodeSupportPoints[k + 100], c.now) << c.old;
    ++k;
  }
  // FFFF becomes FFFFFFFF in the file's bytes.
  uint8_t bytes[4];
  std::memcpy(bytes, reinterpret_cast<const uint8_t*>(cur.get()) + 112933, 4);
  EXPECT_EQ(bytes[0], 0xFF);
  EXPECT_EQ(bytes[3], 0xFF);
}

TEST(CampaignLayout, NamesWithoutTerminatorStayInsideTheirField) {
  auto old = std::make_unique<DosCampaignHeader>();
  std::memset(old.get(), 0, sizeof *old);
  std::memset(old->name, 'N', sizeof old->name);
  std::memset(old->nodeName[998], 'L', sizeof old->nodeName[998]);
  old->nodeLinked[0] = 5;
  auto cur = std::make_unique<CampaignHeader>();
  campwright::ConvertDosCampaign(*old, cur.get());
  // A name that fills its whole field with no terminator comes out as 31 characters, one short of
  // the expected field size, so the new field still ends in a terminator.
  EXPECT_EQ(std::string(+cur->name), std::string(31, 'N'));
  // linkedCount stays at the 0 it was given, which shows that the unterminated name did not spill
  // into the field after it.
  EXPECT_EQ(+cur->linkedCount, 0) << "the name ran into the next field";
  EXPECT_EQ(std::string(+cur->nodeName[998]), std::string(31, 'L'));
  EXPECT_EQ(+cur->nodeLinked[0], 5) << "the last name ran into the battle flags";
  EXPECT_EQ(campwright::NodeBattleName(*cur, 998), std::string(31, 'L'));
  // A current record read from a file may carry such a name as well.
  std::memset(cur->nodeName[3], 'X', sizeof cur->nodeName[3]);
  std::memset(cur->name, 'Y', sizeof cur->name);
  EXPECT_EQ(campwright::NodeBattleName(*cur, 3), std::string(31, 'X'));
  EXPECT_EQ(campwright::CampaignName(*cur), std::string(31, 'Y'));
  // Node indices outside 0 to kNodeCount - 1 give an empty name and no battle, instead of reading
  // outside the arrays.
  EXPECT_EQ(campwright::NodeBattleName(*cur, -1), "");
  EXPECT_EQ(campwright::NodeBattleName(*cur, kNodeCount), "");
  EXPECT_FALSE(campwright::NodeHasBattle(*cur, kNodeCount));
}

TEST(CampaignLayout, ReadersTakeOnlyTheirOwnSize) {
  // The buffer is one byte longer than a current record, so every size tried has data behind it to
  // read.
  std::vector<uint8_t> bytes(campwright::kCampaignSize + 1, 0x5A);
  auto old = std::make_unique<DosCampaignHeader>();
  auto cur = std::make_unique<CampaignHeader>();
  for (size_t size : {size_t{0}, size_t{1}, campwright::kDosCampaignSize - 1, campwright::kDosCampaignSize + 1,
                      campwright::kCampaignSize - 1, campwright::kCampaignSize + 1}) {
    std::memset(old.get(), 0, sizeof *old);
    std::memset(cur.get(), 0, sizeof *cur);
    EXPECT_FALSE(campwright::ReadDosCampaign(bytes.data(), size, old.get())) << size;
    EXPECT_FALSE(campwright::ReadCampaign(bytes.data(), size, cur.get())) << size;
    // On a refused size neither record is written, so first keeps the 0 it was cleared to.
    EXPECT_EQ(+old->first, 0) << "refused bytes were copied, size " << size;
    EXPECT_EQ(+cur->first, 0) << "refused bytes were copied, size " << size;
  }
  // Each reader also refuses the exact size of the other layout, so an old record is never taken
  // for a current one or the reverse.
  EXPECT_FALSE(campwright::ReadCampaign(bytes.data(), campwright::kDosCampaignSize, cur.get()));
  EXPECT_FALSE(campwright::ReadDosCampaign(bytes.data(), campwright::kCampaignSize, old.get()));
  EXPECT_TRUE(campwright::ReadDosCampaign(bytes.data(), campwright::kDosCampaignSize, old.get()));
  EXPECT_TRUE(campwright::ReadCampaign(bytes.data(), campwright::kCampaignSize, cur.get()));
  EXPECT_EQ(+cur->first, 0x5A);
}

TEST(CampaignLayout, RecordFilesAreSizedBeforeTheyAreRead) {
  testenv::TempDir dir;
  auto cur = std::make_unique<CampaignHeader>();
  std::memset(cur.get(), 0x11, sizeof *cur);
  std::string why;
  long long found = 0;
  const auto big = dir.Write("big.dat", std::string(campwright::kCampaignSize + 7, 'x'));
  // The file is sized before anything is read: found reports its 140905 + 7 = 140912 bytes, why
  // names that size, and the record keeps its 0x11 bytes.
  EXPECT_FALSE(campwright::ReadRecordFile(big.string(), sizeof *cur, cur.get(), &why, &found));
  EXPECT_EQ(found, static_cast<long long>(campwright::kCampaignSize + 7));
  EXPECT_NE(why.find("big.dat is 140912 bytes"), std::string::npos) << why;
  EXPECT_EQ(+cur->first, 0x11);

  // A missing file reports -1 as its size.
  EXPECT_FALSE(campwright::ReadRecordFile((dir.path() / "none.dat").string(), sizeof *cur, cur.get(), &why, &found));
  EXPECT_EQ(found, -1);
  // A directory path is refused like any other record that does not fit.
  EXPECT_FALSE(campwright::ReadRecordFile(dir.path().string(), sizeof *cur, cur.get(), &why, &found))
      << "a folder is no record";

  const auto fits = dir.Write("fits.dat", std::string(campwright::kCampaignSize, 'y'));
  // A file of exactly the record's size is read whole, so first takes the file's 'y'.
  EXPECT_TRUE(campwright::ReadRecordFile(fits.string(), sizeof *cur, cur.get(), &why, &found));
  EXPECT_EQ(+cur->first, 'y');
}

}  // namespace
