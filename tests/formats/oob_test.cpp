/*
 * Tests the order-of-battle file codec. ReadOobImage turns a fixed-size byte image into
 * OobFileData records (units, weapons, formations and a comment), and WriteOobImage turns the
 * records back into bytes. ReadOobFile and WriteOobFile do the same through files on disk and
 * report length errors. The accessors OobByte, OobWord, OobSignedByte and OobName read one field
 * of one entry straight from an image, so the tests use them to check where the writer put each
 * field. Reading tidies unit and formation names and, when given an own nation, clears that
 * nation's free slots; writing limits years and months in the bytes only. The text lookups and
 * numeric edit filters from oob_texts.h are tested last.
 */
#include "formats/oob.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>

#include "formats/oob_texts.h"
#include "tests/support/test_env.h"

namespace {

// Fills a full-size image with bytes from a seeded generator, so each seed gives the same image on
// every run and differs from the other seeds.
std::vector<uint8_t> RandomImage(uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> img(kOobFileSize);
  for (uint8_t& b : img) b = static_cast<uint8_t>(rng());
  return img;
}

// Uses EXPECT rather than ASSERT so the record is still returned after a failed read; the failure
// and its error text are reported without ending the caller.
std::unique_ptr<OobFileData> Read(const std::vector<uint8_t>& img, int nation = kOobNoNation) {
  auto data = std::make_unique<OobFileData>();
  std::string error;
  EXPECT_TRUE(ReadOobImage(img.data(), img.size(), data.get(), &error, nation)) << error;
  return data;
}

void SetName(char* dst, const char* name) {
  // Clears the whole array including the terminator slot before strncpy copies at most
  // kOobNameLength bytes, so a name of full length still ends in a zero.
  std::memset(dst, 0, kOobNameLength + 1);
  std::strncpy(dst, name, kOobNameLength);
}

// Bytes that belong to entries 1.. of a column the records carry.
std::vector<bool> RecordBytes() {
  // Only bytes the writer rebuilds from records are marked. The first test requires every other
  // byte to come through a read-and-write unchanged.
  std::vector<bool> covered(kOobFileSize, false);
  for (size_t col = 0; col < kOobFileSize; ++col) {
    // Each offset in the image is tried. A zero width marks an offset that starts no column and is
    // skipped.
    const size_t width = OobColumnWidth(col);
    const int entries = OobColumnEntries(col);
    // The slope column is left unmarked even though it has a width, so its bytes take part in the
    // unchanged-byte check.
    if (width == 0 || col == kOobUnitSlopes) continue;
    if (col == kOobWeaponKeptByte) continue;
    // The comment column is filled from entry 0 and so counts from 0. Every other column leaves
    // its entry 0 unmarked.
    const int first = col == kOobComment ? 0 : 1;
    // Marks entries first through entries-1, each width bytes wide. For example, a 14-byte column
    // with 1000 entries marks bytes col+14 through col+13999.
    for (size_t b = col + first * width; b < col + entries * width; ++b) covered[b] = true;
  }
  return covered;
}

}  // namespace

TEST(OobFile, UnreadBytesSurviveAndASecondRoundTripIsExact) {
  // A random image gives every unread byte a value that a zeroing writer would be unlikely to
  // reproduce.
  const std::vector<uint8_t> original = RandomImage(7);
  const std::vector<uint8_t> first = WriteOobImage(*Read(original));
  ASSERT_EQ(first.size(), kOobFileSize);

  const std::vector<bool> covered = RecordBytes();
  size_t untouched = 0;
  for (size_t i = 0; i < kOobFileSize; ++i) {
    if (covered[i]) continue;
    // Any byte outside the record columns must come out exactly as it went in.
    ASSERT_EQ(first[i], original[i]) << "byte " << i;
    ++untouched;
  }
  // Entry 0 of every column, the weapon kept byte, the slopes and the three
  // reserved regions.
  EXPECT_GT(untouched, 45000u);

  // Once names are tidied and dates limited, the file is a fixed point.
  EXPECT_EQ(WriteOobImage(*Read(first)), first);
}

TEST(OobFile, EveryFieldLandsInItsColumn) {
  auto data = std::make_unique<OobFileData>();
  const int n = 7;
  // Entry 7 is used so that an off-by-one in the entry stride would land the bytes in entries 6 or
  // 8 and fail the checks.
  OobUnitRecord& u = data->units[n];
  SetName(u.name, "Leopard");
  u.unitClass = 11;
  u.icon = 0x1234;
  u.picture = 0x2345;
  u.size = 3;
  u.crew = 4;
  for (int i = 0; i < 4; ++i) {
    u.weapons[i] = 20 + i;
    u.weaponSounds[i] = 60 + i;
  }
  for (int i = 0; i < 8; ++i) u.rounds[i] = 30 + i;
  for (int i = 0; i < 7; ++i) {
    u.steelArmour[i] = 40 + i;
    u.heatArmour[i] = 50 + i;
    u.era[i] = 70 + i;
  }
  u.speed = 12;
  u.radio = 13;
  // The years sit inside the range the writer keeps (up to 120), and the months inside 1..12, so
  // neither is changed on the way out.
  u.firstYear = 65;
  u.lastYear = 99;
  // 258 is more than one byte, so the two cost bytes below show the order: low byte 2, then high
  // byte 1.
  u.cost = 258;
  u.nation = 14;
  u.fireControl = 15;
  u.sabotRounds = 16;
  u.heatRounds = 17;
  u.stabiliser = 18;
  u.survivability = 19;
  u.vision = 80;
  u.swimSpeed = 81;
  u.smokeDischargers = 82;
  u.rateOfFire = 83;
  u.carry = 84;
  u.weight = 85;
  u.ew = 86;
  u.rangeFinder = 87;
  u.moveClass = 4;
  u.firstMonth = 3;
  u.lastMonth = 11;
  u.unitSound = 88;
  u.keptByte1 = 89;
  u.keptByte2 = 90;
  u.winterIcon = 0x3456;
  u.desertIcon = 0x4567;

  OobWeaponRecord& w = data->weapons[5];
  SetName(w.name, "L7 105mm");
  w.weaponClass = 6;
  w.size = 101;
  w.warhead = 102;
  w.hePenetration = 103;
  w.heKill = 104;
  w.apPenetration = 105;
  w.apKill = 106;
  w.accuracy = 107;
  w.range = 108;
  w.sabotRange = 109;
  w.sabotPenetration = 110;
  w.heatPenetration = 111;

  OobFormationRecord& f = data->formations[9];
  SetName(f.name, "Tank Platoon");
  f.nation = 14;
  f.fromYear = 60;
  f.fromMonth = 2;
  f.toYear = 90;
  f.toMonth = 10;
  f.purchasePage = 1;
  f.type = 1;
  // Fills every slot with a distinct small value, then puts 1005 in slot 9 so that its high byte
  // is not zero.
  for (int i = 0; i < kOobFormationSlots; ++i) f.slots[i] = static_cast<uint16_t>(i + 1);
  f.slots[9] = 1005;
  // A negative modifier checks signed storage. The byte must read 251, the two's-complement form
  // of -5, while OobSignedByte gives back -5.
  f.experienceModifier = -5;
  f.moraleModifier = 7;
  std::strcpy(data->comment, "Note");

  // Each case below names a column, an entry, a byte index within that entry, and the byte
  // expected there.
  const std::vector<uint8_t> img = WriteOobImage(*data);
  struct Case {
    size_t column;
    int entry;
    int index;
    int value;
  };
  // Armour indices 0..6 hold steel and 7..13 hold heat, so index 7 is heat[0] = 50 and index 13 is
  // heat[6] = 56. Slot 9 takes bytes 18 and 19: 1005 = 3 × 256 + 237.
  const Case bytes[] = {
      {kOobUnitClass, n, 0, 11},
      {kOobUnitKeptByte1, n, 0, 89},
      {kOobUnitSize, n, 0, 3},
      {kOobUnitCrew, n, 0, 4},
      {kOobUnitWeapons, n, 3, 23},
      {kOobUnitRounds, n, 7, 37},
      {kOobUnitSpeed, n, 0, 12},
      {kOobUnitArmour, n, 6, 46},
      {kOobUnitArmour, n, 7, 50},
      {kOobUnitArmour, n, 13, 56},
      {kOobUnitEra, n, 6, 76},
      {kOobUnitRadio, n, 0, 13},
      {kOobUnitFirstYear, n, 0, 65},
      {kOobUnitLastYear, n, 0, 99},
      {kOobUnitCost, n, 0, 2},
      {kOobUnitCost, n, 1, 1},
      {kOobUnitNation, n, 0, 14},
      {kOobUnitVision, n, 0, 80},
      {kOobUnitFireControl, n, 0, 15},
      {kOobUnitSabotRounds, n, 0, 16},
      {kOobUnitHeatRounds, n, 0, 17},
      {kOobUnitRateOfFire, n, 0, 83},
      {kOobUnitStabiliser, n, 0, 18},
      {kOobUnitRangeFinder, n, 0, 87},
      {kOobUnitEw, n, 0, 86},
      {kOobUnitCarry, n, 0, 84},
      {kOobUnitSurvivability, n, 0, 19},
      {kOobUnitWeight, n, 0, 85},
      {kOobUnitSwimSpeed, n, 0, 81},
      {kOobUnitMoveClass, n, 0, 4},
      {kOobUnitSmokeDischargers, n, 0, 82},
      {kOobUnitFirstMonth, n, 0, 3},
      {kOobUnitLastMonth, n, 0, 11},
      {kOobUnitSound, n, 0, 88},
      {kOobUnitWeaponSounds, n, 2, 62},
      {kOobUnitKeptByte2, n, 0, 90},
      {kOobWeaponClass, 5, 0, 6},
      {kOobWeaponSize, 5, 0, 101},
      {kOobWeaponWarhead, 5, 0, 102},
      {kOobWeaponPenetration, 5, 0, 103},
      {kOobWeaponPenetration, 5, 1, 105},
      {kOobWeaponKill, 5, 0, 104},
      {kOobWeaponKill, 5, 1, 106},
      {kOobWeaponAccuracy, 5, 0, 107},
      {kOobWeaponRange, 5, 0, 108},
      {kOobWeaponSabotRange, 5, 0, 109},
      {kOobWeaponSabotPenetration, 5, 0, 110},
      {kOobWeaponHeatPenetration, 5, 0, 111},
      {kOobFormationNation, 9, 0, 14},
      {kOobFormationFromYear, 9, 0, 60},
      {kOobFormationToYear, 9, 0, 90},
      {kOobFormationPurchasePage, 9, 0, 1},
      {kOobFormationType, 9, 0, 1},
      {kOobFormationSlotsColumn, 9, 18, 237},
      {kOobFormationSlotsColumn, 9, 19, 3},
      {kOobFormationFromMonth, 9, 0, 2},
      {kOobFormationToMonth, 9, 0, 10},
      {kOobFormationExperience, 9, 0, 251},
      {kOobFormationMorale, 9, 0, 7},
  };
  for (const Case& c : bytes) {
    // OobByte checks the column, entry and index itself, so a wrong layout shows up as a wrong
    // value here rather than a crash.
    EXPECT_EQ(OobByte(img, c.column, c.entry, c.index), c.value)
        << "column " << c.column << " index " << c.index;
  }
  EXPECT_EQ(OobWord(img, kOobUnitIcon, n), 0x1234);
  EXPECT_EQ(OobWord(img, kOobUnitPicture, n), 0x2345);
  EXPECT_EQ(OobWord(img, kOobUnitWinterIcon, n), 0x3456);
  EXPECT_EQ(OobWord(img, kOobUnitDesertIcon, n), 0x4567);
  // Here index counts 16-bit words, so word 9 covers the same bytes 18 and 19 that the byte cases
  // checked separately.
  EXPECT_EQ(OobWord(img, kOobFormationSlotsColumn, 9, 9), 1005);
  EXPECT_EQ(OobSignedByte(img, kOobFormationExperience, 9), -5);
  EXPECT_EQ(OobName(img, kOobUnitName, n), "Leopard");
  EXPECT_EQ(OobName(img, kOobWeaponName, 5), "L7 105mm");
  EXPECT_EQ(OobName(img, kOobFormationName, 9), "Tank Platoon");
  EXPECT_EQ(OobName(img, kOobComment, 0), "Note");

  // And back: every field of the three records reads as written.
  auto back = Read(img);
  // The records are compared byte for byte, so every field, the kept bytes included, must be read
  // back exactly as it was set.
  EXPECT_EQ(std::memcmp(&back->units[n], &u, sizeof u), 0);
  EXPECT_EQ(std::memcmp(&back->weapons[5], &w, sizeof w), 0);
  EXPECT_EQ(std::memcmp(&back->formations[9], &f, sizeof f), 0);
  EXPECT_STREQ(back->comment, "Note");
}

// Each case gives a stored byte and the expected results: the year as written, a unit month or
// formation start month, and a formation end month. Years are limited to 1..120 and months to
// 1..12, except that an end month of 0 becomes 12.
TEST(OobFile, WriterLimitsYearsAndMonthsInTheBytesOnly) {
  struct Case {
    int stored;
    int unitYear;
    int unitMonth;
    int toMonth;
  };
  const Case cases[] = {
      {0, 1, 1, 12},      {1, 1, 1, 1},       {12, 12, 12, 12},   {13, 13, 12, 12},
      {120, 120, 12, 12}, {121, 120, 12, 12}, {130, 120, 12, 12}, {255, 120, 12, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    auto data = std::make_unique<OobFileData>();
    const uint8_t v = static_cast<uint8_t>(c.stored);
    OobUnitRecord& u = data->units[3];
    // All four date fields get the same byte, so one case covers the unit's first and last dates
    // together.
    u.firstYear = u.lastYear = u.firstMonth = u.lastMonth = v;
    OobFormationRecord& f = data->formations[4];
    f.fromYear = f.toYear = f.fromMonth = f.toMonth = v;
    const std::vector<uint8_t> img = WriteOobImage(*data);
    EXPECT_EQ(img[kOobUnitFirstYear + 3], c.unitYear);
    EXPECT_EQ(img[kOobUnitLastYear + 3], c.unitYear);
    EXPECT_EQ(img[kOobUnitFirstMonth + 3], c.unitMonth);
    EXPECT_EQ(img[kOobUnitLastMonth + 3], c.unitMonth);
    EXPECT_EQ(img[kOobFormationFromYear + 4], c.unitYear);
    EXPECT_EQ(img[kOobFormationToYear + 4], c.unitYear);
    EXPECT_EQ(img[kOobFormationFromMonth + 4], c.unitMonth);
    EXPECT_EQ(img[kOobFormationToMonth + 4], c.toMonth);
    // The writer changes only the image; the records it was given keep the out-of-range values.
    EXPECT_EQ(data->units[3].firstYear, v);
    EXPECT_EQ(data->formations[4].toMonth, v);
  }
  auto data = std::make_unique<OobFileData>();
  data->units[2].firstYear = 130;
  // A value limited on write stays limited after reading: 130 becomes 120.
  EXPECT_EQ(Read(WriteOobImage(*data))->units[2].firstYear, 120);
}

TEST(OobFile, NamesAreCutAtTheFirstZeroAndTrimmed) {
  // Starts from an all-zero image, so each name below is the only non-zero data in its entry.
  std::vector<uint8_t> img(kOobFileSize, 0);
  auto put = [&](size_t at, const char* bytes, size_t len) { std::memcpy(&img[at], bytes, len); };
  // Leading blanks are dropped and the name ends at the embedded zero, so the text after it is
  // ignored.
  put(kOobUnitName + 15 * 1, "  T-72\0junk  ", 13);
  // A name filling all 15 bytes has no terminator and must still be read whole.
  put(kOobUnitName + 15 * 2, "ABCDEFGHIJKLMNO", 15);  // no zero byte
  // Leading tab and \x01, and the trailing DEL, are treated as control characters and trimmed.
  put(kOobUnitName + 15 * 3, "\t\x01Rifle Sqd \x7f", 13);
  put(kOobWeaponName + 15 * 1, " 7.62mm ", 8);
  put(kOobFormationName + 15 * 1, "  Coy HQ  ", 10);
  // Offset 15 × 999 is the name of unit 999, the last entry, so the reader must reach the end of
  // the column.
  put(kOobUnitName + 15 * 998 + 15, "X", 1);  // unit 999, the last entry

  auto data = Read(img);
  EXPECT_STREQ(data->units[1].name, "T-72");
  EXPECT_STREQ(data->units[2].name, "ABCDEFGHIJKLMNO");
  EXPECT_STREQ(data->units[3].name, "Rifle Sqd");  // DEL is a control character too
  EXPECT_STREQ(data->weapons[1].name, " 7.62mm ");  // weapons keep blanks until a save
  EXPECT_STREQ(data->formations[1].name, "Coy HQ");
  EXPECT_STREQ(data->units[999].name, "X");

  const std::vector<uint8_t> out = WriteOobImage(*data);
  // On write a name is followed by zeros for the rest of its 15 bytes, and trailing junk is not
  // copied.
  EXPECT_EQ(std::memcmp(&out[kOobUnitName + 15], "T-72\0\0\0\0\0\0\0\0\0\0\0", 15), 0);
  EXPECT_EQ(std::memcmp(&out[kOobUnitName + 30], "ABCDEFGHIJKLMNO", 15), 0);
  // The weapon name kept its blanks when read, but the writer trims them.
  EXPECT_EQ(std::memcmp(&out[kOobWeaponName + 15], "7.62mm\0\0\0\0\0\0\0\0\0", 15), 0);
}

TEST(OobFile, FreeSlotsOfTheOwnNationAreClearedOnLoad) {
  std::vector<uint8_t> img(kOobFileSize, 0);
  // Unit 1: unnamed, class 0, own nation: free. Unit 2: same but class 5.
  // Unit 3: unnamed of another nation. Formation 1: unnamed, own nation.
  for (int n : {1, 2, 3}) {
    // Units 1 and 2 belong to nation 12, which is passed as the own nation below; unit 3 belongs
    // to nation 9.
    img[kOobUnitNation + n] = n == 3 ? 9 : 12;
    img[kOobUnitFirstYear + n] = 60;
    img[kOobUnitLastYear + n] = 80;
    img[kOobUnitFirstMonth + n] = 5;
    img[kOobUnitLastMonth + n] = 6;
  }
  // A non-zero class keeps unit 2 from counting as free, even though it has no name.
  img[kOobUnitClass + 2] = 5;
  img[kOobFormationNation + 1] = 12;
  img[kOobFormationFromYear + 1] = 70;
  img[kOobFormationToMonth + 1] = 4;

  // With own nation 12, only the unnamed class-0 unit and the unnamed formation of that nation are
  // cleared, dates included.
  auto data = Read(img, 12);
  EXPECT_EQ(data->units[1].nation, 0);
  EXPECT_EQ(data->units[1].firstYear, 0);
  EXPECT_EQ(data->units[1].lastMonth, 0);
  EXPECT_EQ(data->units[2].nation, 12);
  EXPECT_EQ(data->units[2].firstYear, 60);
  EXPECT_EQ(data->units[3].nation, 9);
  EXPECT_EQ(data->formations[1].nation, 0);
  EXPECT_EQ(data->formations[1].fromYear, 0);

  // The cleared slots are written with the usual date limits, so a zero year or month becomes 1
  // and a zero end month becomes 12.
  const std::vector<uint8_t> out = WriteOobImage(*data, 12);
  EXPECT_EQ(out[kOobUnitNation + 1], 0);
  EXPECT_EQ(out[kOobUnitFirstYear + 1], 1);
  EXPECT_EQ(out[kOobUnitFirstMonth + 1], 1);
  EXPECT_EQ(out[kOobFormationToMonth + 1], 12);
  EXPECT_EQ(out[kOobUnitNation + 2], 12);

  // Without a nation the reader only tidies names.
  EXPECT_EQ(Read(img)->units[1].nation, 12);
}

TEST(OobFile, WrongLengthIsRefusedAndKeepsThePreviousFile) {
  auto data = Read(RandomImage(3));
  // Takes a deep copy before the failed reads, to show afterwards that they left the target
  // untouched.
  const auto before = std::make_unique<OobFileData>(*data);
  std::vector<uint8_t> other = RandomImage(4);
  // One extra byte lets every size tried below, up to kOobFileSize + 1, be read from inside the
  // buffer.
  other.push_back(0);
  // Empty, short, one byte short and one byte long are all refused, so only the exact size is
  // accepted.
  for (size_t size : {size_t{0}, size_t{190000}, kOobFileSize - 1, kOobFileSize + 1}) {
    std::string error;
    EXPECT_FALSE(ReadOobImage(other.data(), size, data.get(), &error));
    EXPECT_FALSE(error.empty());
  }
  EXPECT_EQ(std::memcmp(data->units, before->units, sizeof data->units), 0);
  EXPECT_EQ(data->image, before->image);

  std::string error;
  EXPECT_FALSE(ReadOobImage(other.data(), 190000, data.get(), &error));
  // The message gives both lengths with thousands separators.
  EXPECT_EQ(error, "The order-of-battle data is 190,000 bytes; expected 191,080");
}

TEST(OobFile, FilesOnDisk) {
  testenv::TempDir dir;
  const std::vector<uint8_t> img = RandomImage(11);
  auto data = Read(img);
  std::string error;
  // The name is built with OobFileName, which gives the lower-case form.
  const std::string path = (dir.path() / OobFileName(12)).string();
  ASSERT_TRUE(WriteOobFile(path, *data, &error)) << error;

  auto back = std::make_unique<OobFileData>();
  // The file is read back through a backslash separator and an upper-case name, and the reader
  // must still find it.
  ASSERT_TRUE(ReadOobFile(dir.path().string() + "\\OBAT012.OBF", back.get(), &error)) << error;
  // The image the reader keeps is the bytes it read, so it must equal what the writer produced.
  EXPECT_EQ(back->image, WriteOobImage(*data));

  // A short file and a long one name themselves and their length.
  std::vector<uint8_t> bytes = back->image;
  bytes.resize(190000);
  dir.Write("obat013.obf", std::string(bytes.begin(), bytes.end()));
  EXPECT_FALSE(ReadOobFile((dir.path() / "obat013.obf").string(), back.get(), &error));
  // File errors name the file alone, not its folder, and give its actual length.
  EXPECT_EQ(error, "obat013.obf is 190,000 bytes; expected 191,080");
  dir.Write("obat014.obf", std::string(kOobFileSize + 5000, 'x'));
  EXPECT_FALSE(ReadOobFile((dir.path() / "obat014.obf").string(), back.get(), &error));
  EXPECT_EQ(error, "obat014.obf is 196,080 bytes; expected 191,080");
  // Both refused reads leave the previously loaded image in place.
  EXPECT_EQ(back->image, WriteOobImage(*data));

  EXPECT_FALSE(ReadOobFile((dir.path() / OobFileName(42)).string(), back.get(), &error));
  EXPECT_EQ(error, "Unable to find obat042.obf");

  // Writing into a folder that does not exist fails, and the error names the file.
  EXPECT_FALSE(WriteOobFile((dir.path() / "missing" / "obat001.obf").string(), *data, &error));
  EXPECT_NE(error.find("Unable to write obat001.obf"), std::string::npos);
}

TEST(OobFile, NewFileStartsFromZeros) {
  auto data = std::make_unique<OobFileData>();
  // A default-built OobFileData must still produce a full-size image.
  const std::vector<uint8_t> img = WriteOobImage(*data);
  ASSERT_EQ(img.size(), kOobFileSize);
  EXPECT_EQ(img[kOobUnitName], 0);
  EXPECT_EQ(img[kOobUnitReserved + 100], 0);
}

TEST(OobFile, FileNames) {
  // Numbers are zero-padded to three digits, and 100 takes all three.
  EXPECT_EQ(OobFileName(7), "obat007.obf");
  EXPECT_EQ(OobFileName(42), "obat042.obf");
  EXPECT_EQ(OobFileName(99), "obat099.obf");
  EXPECT_EQ(OobFileName(100), "obat100.obf");
  EXPECT_EQ(TqobFileName(5), "Tqob005.obf");
}

TEST(OobFile, AccessorsStayInsideTheImageAndTheColumn) {
  std::vector<uint8_t> img(kOobFileSize, 0);
  // Entry 999 is the last unit and entry 249 is the last weapon; both must be readable.
  img[kOobUnitClass + 999] = 4;
  img[kOobWeaponClass + 249] = 13;
  EXPECT_EQ(OobByte(img, kOobUnitClass, 999), 4);
  EXPECT_EQ(OobByte(img, kOobWeaponClass, 249), 13);
  // Each column has its own entry count, so a weapon index of 250 reads as 0 rather than running
  // into the next column.
  EXPECT_EQ(OobByte(img, kOobWeaponClass, 250), 0);  // weapons stop at 249
  EXPECT_EQ(OobByte(img, kOobUnitClass, 1000), 0);
  EXPECT_EQ(OobByte(img, kOobUnitClass, -1), 0);
  // The index is checked against the column width as well; the weapon list has only indices 0..3.
  EXPECT_EQ(OobByte(img, kOobUnitWeapons, 1, 4), 0);  // only four weapons
  EXPECT_EQ(OobWord(img, kOobFormationSlotsColumn, 1, 10), 0);
  // An offset that does not start a column reads as 0.
  EXPECT_EQ(OobByte(img, kOobUnitClass + 1, 0), 0);  // not a column start
  // Armour is 14 bytes wide: 7 steel values followed by 7 heat values.
  EXPECT_EQ(OobColumnWidth(kOobUnitArmour), 14u);
  EXPECT_EQ(OobColumnEntries(kOobWeaponName), 250);

  // An image shorter than its layout must not be read past its end: entry 9 is the last byte
  // present, so entry 10 reads as 0.
  const std::vector<uint8_t> shortImage(kOobUnitClass + 10, 1);
  EXPECT_EQ(OobByte(shortImage, kOobUnitClass, 9), 1);
  EXPECT_EQ(OobByte(shortImage, kOobUnitClass, 10), 0);
  EXPECT_EQ(OobName(shortImage, kOobFormationName, 1), "");
}

TEST(OobTexts, Lookups) {
  EXPECT_STREQ(WeaponClassName(1), "Primary Inf Weapon (Rifles, SMGs etc)");
  // Class 11 and class 22 are checked next to 0 and 23, which fall outside the table.
  EXPECT_STREQ(WeaponClassName(11), "off-map Aircraft Weapon - Mg, Cannon, Bombs, Rockets");
  EXPECT_STREQ(WeaponClassName(22), "Multi-Charge HEAT");
  EXPECT_STREQ(WeaponClassName(0), "Unknown Class");
  EXPECT_STREQ(WeaponClassName(23), "Unknown Class");
  EXPECT_STREQ(MoveClassName(0), "Default");
  EXPECT_STREQ(MoveClassName(1), "UNKNOWN");
  EXPECT_STREQ(MoveClassName(3), "A/T Wheel");
  EXPECT_STREQ(MoveClassName(7), "Ship");
  EXPECT_STREQ(PurchasePageName(5), "Air Transport + Troops");
  EXPECT_STREQ(PurchasePageName(6), "Unknown");
  EXPECT_STREQ(PurchasePageName(10), "Battalion HQ.");
  EXPECT_STREQ(FormationTypeName(3), "2nd Rate Co");
  EXPECT_STREQ(FormationTypeName(6), "Unknown");

  // These name tables are shared globals, so the values set here stay in place for any later test
  // in the same run.
  gIniNationNames[1] = "Ruritania";
  gIniNationNames[99] = "Elbonia";
  EXPECT_EQ(NationName(1), "Ruritania");
  EXPECT_EQ(NationName(99), "Elbonia");
  // Nation 0 and anything outside 1..99 give "Unknown".
  EXPECT_EQ(NationName(0), "Unknown");
  EXPECT_EQ(NationName(100), "Unknown");
  EXPECT_EQ(NationName(-3), "Unknown");
  gUnitClassNames[255] = "Last";
  EXPECT_EQ(UnitClassName(255), "Last");
}

TEST(OobTexts, NumericEditFilter) {
  // DigitsOnly keeps digits and minus signs and gives "0" when nothing is left.
  EXPECT_EQ(DigitsOnly("12a-3"), "12-3");
  EXPECT_EQ(DigitsOnly("abc"), "0");
  EXPECT_EQ(DigitsOnly(""), "0");

  struct Case {
    int low;
    int high;
    const char* text;
    const char* result;
  };
  // Each case is filtered first, then limited to low..high: "abc" becomes "0", which is raised to
  // 1, and "-2147483648" fits an int but is lowered to the limit -25.
  const Case ok[] = {
      {1, 12, "abc", "1"},     {0, 255, "300", "255"}, {-25, 25, "-7", "-7"},
      {0, 255, " 4 2 ", "42"}, {0, 10, "-0", "0"},     {-25, 25, "-2147483648", "-25"},
  };
  for (const Case& c : ok) {
    std::string result, error;
    EXPECT_TRUE(ClampNumberText(c.low, c.high, c.text, &result, &error)) << c.text;
    EXPECT_EQ(result, c.result) << c.text;
    // ClampNumber must give the same number as the text form of the result.
    EXPECT_EQ(ClampNumber(c.low, c.high, c.text, nullptr), std::stoi(c.result)) << c.text;
  }
  // After filtering, each of these is not a single valid int, either because of its minus signs or
  // because it overflows, so it is refused.
  for (const char* bad : {"12a-3", "-", "--5", "2147483648", "99999999999"}) {
    std::string result = "unchanged", error;
    EXPECT_FALSE(ClampNumberText(0, 255, bad, &result, &error)) << bad;
    EXPECT_EQ(error, "'" + DigitsOnly(bad) + "' is not a valid integer value");
    // A refused text leaves the result string as it was.
    EXPECT_EQ(result, "unchanged");
    EXPECT_EQ(ClampNumber(0, 255, bad, nullptr), std::nullopt) << bad;
  }
}
