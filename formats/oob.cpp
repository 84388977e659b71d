/*
 * Loads, edits and saves the fixed-size order-of-battle file. The file stores weapons, units and
 * formations column by column: one field for every entry together, at offsets a compile-time check
 * proves tile the file. Unpack spreads the columns into OobFileData records and the whole image is
 * kept beside them; Pack writes the records back over a copy of that image, so bytes no record
 * holds come back exactly as read. The Oob* accessors read single fields straight from an image by
 * column offset, entry and index, giving 0 or empty when out of range. ReadOobFile and
 * WriteOobFile handle the file itself, the writer through WriteKnownFile, and the g-prefixed
 * references alias the members of one shared gObatData.
 */
#include "formats/oob.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <system_error>

#include "formats/known_files.h"
#include "formats/replace_file.h"
#include "formats/winpath.h"

namespace {

// Entry n of a column occupies width bytes starting at offset + n * width.
struct ColumnInfo {
  size_t offset;
  size_t width;
  int entries;
};

// Kept in file order, and each column is named by its offset constant, which FindColumn looks up.
// A new field must go in its place in the file, or the static_assert below stops the build.
constexpr ColumnInfo kColumns[] = {
    {kOobComment, kOobCommentLength, 1},
    {kOobWeaponName, kOobNameLength, kOobWeaponEntries},
    {kOobWeaponClass, 1, kOobWeaponEntries},
    {kOobWeaponKeptByte, 1, kOobWeaponEntries},
    {kOobWeaponSize, 1, kOobWeaponEntries},
    {kOobWeaponWarhead, 1, kOobWeaponEntries},
    {kOobWeaponPenetration, 2, kOobWeaponEntries},
    {kOobWeaponKill, 2, kOobWeaponEntries},
    {kOobWeaponAccuracy, 1, kOobWeaponEntries},
    {kOobWeaponRange, 1, kOobWeaponEntries},
    {kOobWeaponSabotRange, 1, kOobWeaponEntries},
    {kOobWeaponSabotPenetration, 1, kOobWeaponEntries},
    {kOobWeaponHeatPenetration, 1, kOobWeaponEntries},
    {kOobUnitName, kOobNameLength, kOobUnitEntries},
    {kOobUnitClass, 1, kOobUnitEntries},
    {kOobUnitKeptByte1, 1, kOobUnitEntries},
    {kOobUnitSize, 1, kOobUnitEntries},
    {kOobUnitCrew, 1, kOobUnitEntries},
    {kOobUnitWeapons, 4, kOobUnitEntries},
    {kOobUnitRounds, 8, kOobUnitEntries},
    {kOobUnitSpeed, 1, kOobUnitEntries},
    {kOobUnitArmour, 14, kOobUnitEntries},
    {kOobUnitEra, 7, kOobUnitEntries},
    {kOobUnitSlopes, 6, kOobUnitEntries},
    {kOobUnitRadio, 1, kOobUnitEntries},
    {kOobUnitFirstYear, 1, kOobUnitEntries},
    {kOobUnitLastYear, 1, kOobUnitEntries},
    {kOobUnitCost, 2, kOobUnitEntries},
    {kOobUnitNation, 1, kOobUnitEntries},
    {kOobUnitPicture, 2, kOobUnitEntries},
    {kOobUnitVision, 1, kOobUnitEntries},
    {kOobUnitFireControl, 1, kOobUnitEntries},
    {kOobUnitSabotRounds, 1, kOobUnitEntries},
    {kOobUnitHeatRounds, 1, kOobUnitEntries},
    {kOobUnitRateOfFire, 1, kOobUnitEntries},
    {kOobUnitStabiliser, 1, kOobUnitEntries},
    {kOobUnitRangeFinder, 1, kOobUnitEntries},
    {kOobUnitEw, 1, kOobUnitEntries},
    {kOobUnitCarry, 1, kOobUnitEntries},
    {kOobUnitSurvivability, 1, kOobUnitEntries},
    {kOobUnitWeight, 1, kOobUnitEntries},
    {kOobUnitIcon, 2, kOobUnitEntries},
    {kOobUnitSwimSpeed, 1, kOobUnitEntries},
    {kOobUnitMoveClass, 1, kOobUnitEntries},
    {kOobUnitSmokeDischargers, 1, kOobUnitEntries},
    {kOobUnitFirstMonth, 1, kOobUnitEntries},
    {kOobUnitLastMonth, 1, kOobUnitEntries},
    {kOobUnitSound, 1, kOobUnitEntries},
    {kOobUnitWeaponSounds, 4, kOobUnitEntries},
    {kOobUnitKeptByte2, 1, kOobUnitEntries},
    {kOobUnitWinterIcon, 2, kOobUnitEntries},
    {kOobUnitDesertIcon, 2, kOobUnitEntries},
    {kOobFormationName, kOobNameLength, kOobFormationEntries},
    {kOobFormationNation, 1, kOobFormationEntries},
    {kOobFormationFromYear, 1, kOobFormationEntries},
    {kOobFormationToYear, 1, kOobFormationEntries},
    {kOobFormationPurchasePage, 1, kOobFormationEntries},
    {kOobFormationType, 1, kOobFormationEntries},
    {kOobFormationSlotsColumn, 2 * kOobFormationSlots, kOobFormationEntries},
    {kOobFormationFromMonth, 1, kOobFormationEntries},
    {kOobFormationToMonth, 1, kOobFormationEntries},
    {kOobFormationExperience, 1, kOobFormationEntries},
    {kOobFormationMorale, 1, kOobFormationEntries},
};

constexpr bool ColumnsTileTheFile() {
  // Every column, plus the three regions left uninterpreted, must follow the
  // one before it with no gap or overlap and end at the file size.
  size_t next = 0;
  for (const ColumnInfo& c : kColumns) {
    // A gap is allowed only where next lands exactly on a reserved region's start, and only of
    // that region's size; otherwise the columns must touch.
    if (c.offset != next) {
      if (next == kOobWeaponReserved)
        next += 3000;
      else if (next == kOobUnitReserved)
        next += 26000;
      if (c.offset != next) return false;
    }
    next = c.offset + c.width * static_cast<size_t>(c.entries);
  }
  // The formation reserved region, 16000 bytes, must end exactly at the file size.
  return next == kOobFormationReserved && next + 16000 == kOobFileSize;
}
static_assert(ColumnsTileTheFile(), "order-of-battle columns must tile the file");

// The game reads whole tables through the accessors, so the lookup relies on
// the table being in file order (which the tiling check above guarantees).
const ColumnInfo* FindColumn(size_t column) {
  // An exact match on the first offset is required, so an offset inside a column, such as
  // kOobUnitCost + 2, finds nothing.
  const ColumnInfo* it =
      std::lower_bound(std::begin(kColumns), std::end(kColumns), column,
                       [](const ColumnInfo& c, size_t offset) { return c.offset < offset; });
  return it != std::end(kColumns) && it->offset == column ? it : nullptr;
}

// Offset of byte `index` of entry `entry`, or false when out of range.
bool LocateByte(std::span<const uint8_t> image, size_t column, int entry, size_t index,
                size_t* at) {
  const ColumnInfo* c = FindColumn(column);
  // Entry 0 is accepted here, though Unpack and Pack only handle entries from 1 on.
  if (c == nullptr || entry < 0 || entry >= c->entries || index >= c->width) return false;
  const size_t pos = c->offset + static_cast<size_t>(entry) * c->width + index;
  // The image may be shorter than a whole file; a byte beyond its end is refused rather than read.
  if (pos >= image.size()) return false;
  *at = pos;
  return true;
}

// Blanks and control characters, DEL among them.
bool IsTrimmed(unsigned char c) { return c <= ' ' || c == 0x7f; }

// Leading and trailing blanks and control characters go.
void TrimName(char* name, size_t capacity) {
  // capacity counts the terminator, so at most capacity - 1 characters are looked at. Example: "
  // T-72\t" becomes "T-72". Bytes 0x80 and above are not trimmed, since the test is done on
  // unsigned values.
  size_t len = strnlen(name, capacity - 1);
  size_t start = 0;
  while (start < len && IsTrimmed(static_cast<unsigned char>(name[start]))) ++start;
  while (len > start && IsTrimmed(static_cast<unsigned char>(name[len - 1]))) --len;
  std::memmove(name, name + start, len - start);
  // Zeroing the rest of the buffer leaves no old characters after the shortened name.
  std::memset(name + (len - start), 0, capacity - (len - start));
}

// dst must hold width + 1 bytes: a name that fills its whole field has no NUL in the file and gets
// one here.
void ReadName(const uint8_t* src, size_t width, char* dst) {
  size_t len = 0;
  while (len < width && src[len] != 0) ++len;
  std::memcpy(dst, src, len);
  std::memset(dst + len, 0, width + 1 - len);
}

// At most capacity - 1 characters are taken, into a buffer sized for the longest field, the
// comment. The name is then cut to width bytes, and the rest of the field is zeroed. A name of
// exactly width bytes gets no NUL in the file.
void WriteName(const char* name, size_t capacity, size_t width, uint8_t* dst, bool trim) {
  char copy[kOobCommentLength + 1];
  std::memset(copy, 0, sizeof copy);
  std::memcpy(copy, name, strnlen(name, capacity - 1));
  if (trim) TrimName(copy, sizeof copy);
  const size_t len = strnlen(copy, width);
  std::memcpy(dst, copy, len);
  std::memset(dst + len, 0, width - len);
}

// Little-endian, unlike the LBM reader: bytes 2C 01 read as 300.
uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
void Put16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v & 0xFF);
  p[1] = static_cast<uint8_t>(v >> 8);
}

// Applied only when packing. LimitYear turns 0 into 1 and caps at 120, so 150 is written as 120.
// LimitMonth caps at 12 and turns 0 into whenZero.
uint8_t LimitYear(uint8_t y) { return y > 120 ? 120 : (y == 0 ? 1 : y); }
uint8_t LimitMonth(uint8_t m, uint8_t whenZero) { return m > 12 ? 12 : (m == 0 ? whenZero : m); }

// A comma goes before each group of three digits counted from the right: 960000 gives "960,000".
std::string WithThousands(size_t n) {
  std::string digits = std::to_string(n);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::string SizeError(const std::string& what, size_t size) {
  return what + " is " + WithThousands(size) + " bytes; expected " + WithThousands(kOobFileSize);
}

// Splits at the last slash of either kind, so both path forms work.
std::string BaseName(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Every record is zeroed first and entries are read from 1 on, so entry 0 of each table stays
// zero. Unit names are trimmed here. Weapon names keep their stored blanks, and formation names
// are trimmed later, by the caller's TrimFormationNames.
void Unpack(const uint8_t* img, OobFileData* out) {
  std::memset(out->comment, 0, sizeof out->comment);
  std::memset(out->weapons, 0, sizeof out->weapons);
  std::memset(out->units, 0, sizeof out->units);
  std::memset(out->formations, 0, sizeof out->formations);

  for (int n = 1; n < kOobUnitEntries; ++n) {
    OobUnitRecord& u = out->units[n];
    ReadName(img + kOobUnitName + n * kOobNameLength, kOobNameLength, u.name);
    TrimName(u.name, sizeof u.name);
    u.unitClass = img[kOobUnitClass + n];
    u.keptByte1 = img[kOobUnitKeptByte1 + n];
    u.size = img[kOobUnitSize + n];
    u.crew = img[kOobUnitCrew + n];
    for (int i = 0; i < 4; ++i) u.weapons[i] = img[kOobUnitWeapons + 4 * n + i];
    for (int i = 0; i < 8; ++i) u.rounds[i] = img[kOobUnitRounds + 8 * n + i];
    u.speed = img[kOobUnitSpeed + n];
    for (int i = 0; i < 7; ++i) {
      // A unit's 14 armour bytes are 7 steel values followed by 7 HEAT values. The 7 ERA bytes sit
      // in their own column.
      u.steelArmour[i] = img[kOobUnitArmour + 14 * n + i];
      u.heatArmour[i] = img[kOobUnitArmour + 14 * n + 7 + i];
      u.era[i] = img[kOobUnitEra + 7 * n + i];
    }
    u.radio = img[kOobUnitRadio + n];
    u.firstYear = img[kOobUnitFirstYear + n];
    u.lastYear = img[kOobUnitLastYear + n];
    u.cost = Get16(img + kOobUnitCost + 2 * n);
    u.nation = img[kOobUnitNation + n];
    u.picture = Get16(img + kOobUnitPicture + 2 * n);
    u.vision = img[kOobUnitVision + n];
    u.fireControl = img[kOobUnitFireControl + n];
    u.sabotRounds = img[kOobUnitSabotRounds + n];
    u.heatRounds = img[kOobUnitHeatRounds + n];
    u.rateOfFire = img[kOobUnitRateOfFire + n];
    u.stabiliser = img[kOobUnitStabiliser + n];
    u.rangeFinder = img[kOobUnitRangeFinder + n];
    u.ew = img[kOobUnitEw + n];
    u.carry = img[kOobUnitCarry + n];
    u.survivability = img[kOobUnitSurvivability + n];
    u.weight = img[kOobUnitWeight + n];
    u.icon = Get16(img + kOobUnitIcon + 2 * n);
    u.swimSpeed = img[kOobUnitSwimSpeed + n];
    u.moveClass = img[kOobUnitMoveClass + n];
    u.smokeDischargers = img[kOobUnitSmokeDischargers + n];
    u.firstMonth = img[kOobUnitFirstMonth + n];
    u.lastMonth = img[kOobUnitLastMonth + n];
    u.unitSound = img[kOobUnitSound + n];
    for (int i = 0; i < 4; ++i) u.weaponSounds[i] = img[kOobUnitWeaponSounds + 4 * n + i];
    u.keptByte2 = img[kOobUnitKeptByte2 + n];
    u.winterIcon = Get16(img + kOobUnitWinterIcon + 2 * n);
    u.desertIcon = Get16(img + kOobUnitDesertIcon + 2 * n);
  }

  ReadName(img + kOobComment, kOobCommentLength, out->comment);
  for (int n = 1; n < kOobWeaponEntries; ++n) {
    OobWeaponRecord& w = out->weapons[n];
    ReadName(img + kOobWeaponName + n * kOobNameLength, kOobNameLength, w.name);
    w.weaponClass = img[kOobWeaponClass + n];
    w.size = img[kOobWeaponSize + n];
    w.warhead = img[kOobWeaponWarhead + n];
    // These two-byte columns are byte pairs, not words: HE first, AP second.
    w.hePenetration = img[kOobWeaponPenetration + 2 * n];
    w.apPenetration = img[kOobWeaponPenetration + 2 * n + 1];
    w.heKill = img[kOobWeaponKill + 2 * n];
    w.apKill = img[kOobWeaponKill + 2 * n + 1];
    w.accuracy = img[kOobWeaponAccuracy + n];
    w.range = img[kOobWeaponRange + n];
    w.sabotRange = img[kOobWeaponSabotRange + n];
    w.sabotPenetration = img[kOobWeaponSabotPenetration + n];
    w.heatPenetration = img[kOobWeaponHeatPenetration + n];
  }

  for (int n = 1; n < kOobFormationEntries; ++n) {
    OobFormationRecord& f = out->formations[n];
    ReadName(img + kOobFormationName + n * kOobNameLength, kOobNameLength, f.name);
    f.nation = img[kOobFormationNation + n];
    f.fromYear = img[kOobFormationFromYear + n];
    f.toYear = img[kOobFormationToYear + n];
    f.purchasePage = img[kOobFormationPurchasePage + n];
    f.type = img[kOobFormationType + n];
    for (int i = 0; i < kOobFormationSlots; ++i) {
      // Entry n's block starts at 2 * kOobFormationSlots * n, and each slot in it is a
      // little-endian word.
      f.slots[i] = Get16(img + kOobFormationSlotsColumn + 2 * kOobFormationSlots * n + 2 * i);
    }
    f.fromMonth = img[kOobFormationFromMonth + n];
    f.toMonth = img[kOobFormationToMonth + n];
    // Stored as two's complement: byte 0xFE reads as -2.
    f.experienceModifier = static_cast<int8_t>(img[kOobFormationExperience + n]);
    f.moraleModifier = static_cast<int8_t>(img[kOobFormationMorale + n]);
  }
}

// Only fields that records hold are written, and only for entries from 1 on. Entry 0 of every
// column, the weapon kept-byte column and the three reserved regions are never touched, so they
// keep whatever img already holds.
void Pack(const OobFileData& in, uint8_t* img) {
  // The comment is written untrimmed; every name is trimmed.
  WriteName(in.comment, sizeof in.comment, kOobCommentLength, img + kOobComment, false);
  for (int n = 1; n < kOobWeaponEntries; ++n) {
    const OobWeaponRecord& w = in.weapons[n];
    WriteName(w.name, sizeof w.name, kOobNameLength, img + kOobWeaponName + n * kOobNameLength,
              true);
    img[kOobWeaponClass + n] = w.weaponClass;
    img[kOobWeaponSize + n] = w.size;
    img[kOobWeaponWarhead + n] = w.warhead;
    img[kOobWeaponPenetration + 2 * n] = w.hePenetration;
    img[kOobWeaponPenetration + 2 * n + 1] = w.apPenetration;
    img[kOobWeaponKill + 2 * n] = w.heKill;
    img[kOobWeaponKill + 2 * n + 1] = w.apKill;
    img[kOobWeaponAccuracy + n] = w.accuracy;
    img[kOobWeaponRange + n] = w.range;
    img[kOobWeaponSabotRange + n] = w.sabotRange;
    img[kOobWeaponSabotPenetration + n] = w.sabotPenetration;
    img[kOobWeaponHeatPenetration + n] = w.heatPenetration;
  }

  for (int n = 1; n < kOobUnitEntries; ++n) {
    const OobUnitRecord& u = in.units[n];
    WriteName(u.name, sizeof u.name, kOobNameLength, img + kOobUnitName + n * kOobNameLength, true);
    img[kOobUnitClass + n] = u.unitClass;
    img[kOobUnitKeptByte1 + n] = u.keptByte1;
    img[kOobUnitSize + n] = u.size;
    img[kOobUnitCrew + n] = u.crew;
    for (int i = 0; i < 4; ++i) img[kOobUnitWeapons + 4 * n + i] = u.weapons[i];
    for (int i = 0; i < 8; ++i) img[kOobUnitRounds + 8 * n + i] = u.rounds[i];
    img[kOobUnitSpeed + n] = u.speed;
    for (int i = 0; i < 7; ++i) {
      img[kOobUnitArmour + 14 * n + i] = u.steelArmour[i];
      img[kOobUnitArmour + 14 * n + 7 + i] = u.heatArmour[i];
      img[kOobUnitEra + 7 * n + i] = u.era[i];
    }
    img[kOobUnitRadio + n] = u.radio;
    // Dates are limited only on the way out: a unit whose years were cleared to 0 is written with
    // years 1.
    img[kOobUnitFirstYear + n] = LimitYear(u.firstYear);
    img[kOobUnitLastYear + n] = LimitYear(u.lastYear);
    Put16(img + kOobUnitCost + 2 * n, u.cost);
    img[kOobUnitNation + n] = u.nation;
    Put16(img + kOobUnitPicture + 2 * n, u.picture);
    img[kOobUnitVision + n] = u.vision;
    img[kOobUnitFireControl + n] = u.fireControl;
    img[kOobUnitSabotRounds + n] = u.sabotRounds;
    img[kOobUnitHeatRounds + n] = u.heatRounds;
    img[kOobUnitRateOfFire + n] = u.rateOfFire;
    img[kOobUnitStabiliser + n] = u.stabiliser;
    img[kOobUnitRangeFinder + n] = u.rangeFinder;
    img[kOobUnitEw + n] = u.ew;
    img[kOobUnitCarry + n] = u.carry;
    img[kOobUnitSurvivability + n] = u.survivability;
    img[kOobUnitWeight + n] = u.weight;
    Put16(img + kOobUnitIcon + 2 * n, u.icon);
    img[kOobUnitSwimSpeed + n] = u.swimSpeed;
    img[kOobUnitMoveClass + n] = u.moveClass;
    img[kOobUnitSmokeDischargers + n] = u.smokeDischargers;
    // Unit months and formation start months of 0 become 1; a formation end month of 0 becomes 12.
    // A formation cleared by TrimFormationNames is therefore written with years 1 to 1 and months
    // 1 to 12.
    img[kOobUnitFirstMonth + n] = LimitMonth(u.firstMonth, 1);
    img[kOobUnitLastMonth + n] = LimitMonth(u.lastMonth, 1);
    img[kOobUnitSound + n] = u.unitSound;
    for (int i = 0; i < 4; ++i) img[kOobUnitWeaponSounds + 4 * n + i] = u.weaponSounds[i];
    img[kOobUnitKeptByte2 + n] = u.keptByte2;
    Put16(img + kOobUnitWinterIcon + 2 * n, u.winterIcon);
    Put16(img + kOobUnitDesertIcon + 2 * n, u.desertIcon);
  }

  for (int n = 1; n < kOobFormationEntries; ++n) {
    const OobFormationRecord& f = in.formations[n];
    WriteName(f.name, sizeof f.name, kOobNameLength, img + kOobFormationName + n * kOobNameLength,
              true);
    img[kOobFormationNation + n] = f.nation;
    img[kOobFormationFromYear + n] = LimitYear(f.fromYear);
    img[kOobFormationToYear + n] = LimitYear(f.toYear);
    img[kOobFormationPurchasePage + n] = f.purchasePage;
    img[kOobFormationType + n] = f.type;
    for (int i = 0; i < kOobFormationSlots; ++i) {
      Put16(img + kOobFormationSlotsColumn + 2 * kOobFormationSlots * n + 2 * i, f.slots[i]);
    }
    img[kOobFormationFromMonth + n] = LimitMonth(f.fromMonth, 1);
    img[kOobFormationToMonth + n] = LimitMonth(f.toMonth, 12);
    img[kOobFormationExperience + n] = static_cast<uint8_t>(f.experienceModifier);
    img[kOobFormationMorale + n] = static_cast<uint8_t>(f.moraleModifier);
  }
}

}  // namespace

// An offset that does not start a column gives width 0, and OobColumnEntries gives 0 entries.
size_t OobColumnWidth(size_t column) {
  const ColumnInfo* c = FindColumn(column);
  return c ? c->width : 0;
}

int OobColumnEntries(size_t column) {
  const ColumnInfo* c = FindColumn(column);
  return c ? c->entries : 0;
}

// A negative index or an out-of-range position returns 0, which cannot be told apart from a stored
// zero.
uint8_t OobByte(std::span<const uint8_t> image, size_t column, int entry, int index) {
  size_t at = 0;
  if (index < 0 || !LocateByte(image, column, entry, static_cast<size_t>(index), &at)) return 0;
  return image[at];
}

int8_t OobSignedByte(std::span<const uint8_t> image, size_t column, int entry, int index) {
  return static_cast<int8_t>(OobByte(image, column, entry, index));
}

// Word i is bytes 2i and 2i + 1 of the entry. Locating the high byte proves both bytes lie inside
// the column and the image; an index at or past width / 2 gives 0.
uint16_t OobWord(std::span<const uint8_t> image, size_t column, int entry, int index) {
  size_t at = 0;
  if (index < 0 || !LocateByte(image, column, entry, 2 * static_cast<size_t>(index) + 1, &at)) {
    return 0;
  }
  return Get16(&image[at - 1]);
}

// Only name and comment columns qualify. Locating the field's last byte proves the whole field
// lies inside the image. The text ends at the first NUL or after width bytes, and it is not
// trimmed.
std::string OobName(std::span<const uint8_t> image, size_t column, int entry) {
  const ColumnInfo* c = FindColumn(column);
  if (c == nullptr || (c->width != kOobNameLength && c->width != kOobCommentLength)) return {};
  size_t at = 0;
  if (!LocateByte(image, column, entry, c->width - 1, &at)) return {};
  const uint8_t* start = &image[at + 1 - c->width];
  size_t len = 0;
  while (len < c->width && start[len] != 0) ++len;
  return std::string(reinterpret_cast<const char*>(start), len);
}

// Every name is trimmed. An entry left with an empty name, class 0 and nation currentNation has
// its nation, years and months set to 0.
void TrimUnitNames(OobFileData* data, int currentNation) {
  for (int n = 1; n < kOobUnitEntries; ++n) {
    OobUnitRecord& u = data->units[n];
    TrimName(u.name, sizeof u.name);
    if (u.name[0] == '\0' && u.unitClass == 0 && u.nation == currentNation) {
      u.nation = 0;
      u.firstYear = u.lastYear = 0;
      u.firstMonth = u.lastMonth = 0;
    }
  }
}

// The same clearing as for units, but without the class condition: an empty name and a matching
// nation are enough.
void TrimFormationNames(OobFileData* data, int currentNation) {
  for (int n = 1; n < kOobFormationEntries; ++n) {
    OobFormationRecord& f = data->formations[n];
    TrimName(f.name, sizeof f.name);
    if (f.name[0] == '\0' && f.nation == currentNation) {
      f.nation = 0;
      f.fromYear = f.toYear = 0;
      f.fromMonth = f.toMonth = 0;
    }
  }
}

namespace {

// The size must match exactly: one byte short or one byte long is refused, and null data is
// reported as 0 bytes. The image is stored before the trims, which change only the records.
bool ReadImageNamed(const uint8_t* data, size_t size, OobFileData* out, std::string* error,
                    int currentNation, const std::string& what) {
  if (data == nullptr || size != kOobFileSize) {
    if (error) *error = SizeError(what, data == nullptr ? 0 : size);
    return false;
  }
  Unpack(data, out);
  out->image.assign(data, data + size);
  TrimUnitNames(out, currentNation);
  TrimFormationNames(out, currentNation);
  return true;
}

}  // namespace

bool ReadOobImage(const uint8_t* data, size_t size, OobFileData* out, std::string* error,
                  int currentNation) {
  return ReadImageNamed(data, size, out, error, currentNation, "The order-of-battle data");
}

bool ReadOobFile(const std::string& path, OobFileData* out, std::string* error, int currentNation) {
  const std::string name = BaseName(path);
  // An empty resolved path is reported the same way as a file that cannot be opened.
  const std::string resolved = ResolvePath(path);
  std::FILE* f = resolved.empty() ? nullptr : OpenFileNoWait(resolved, "rb");
  if (f == nullptr) {
    if (error) *error = "Unable to find " + name;
    return false;
  }
  // One byte more than a file may hold, so that a longer file shows itself.
  std::vector<uint8_t> buffer(kOobFileSize + 1);
  // A file longer than the format reads kOobFileSize + 1 bytes here.
  const size_t got = std::fread(buffer.data(), 1, buffer.size(), f);
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) {
    if (error) *error = "Unable to read " + name;
    return false;
  }
  // The message gives the size on disk where it can be had. Otherwise it gives got, which caps a
  // longer file at kOobFileSize + 1.
  if (got != kOobFileSize) {
    std::error_code ec;
    const auto onDisk = std::filesystem::file_size(resolved, ec);
    if (error) *error = SizeError(name, ec ? got : static_cast<size_t>(onDisk));
    return false;
  }
  // Only kOobFileSize bytes are passed; the extra byte served only to detect a long file.
  return ReadImageNamed(buffer.data(), kOobFileSize, out, error, currentNation, name);
}

// Starts from in.image when it is full size and from zeros otherwise; every byte Pack leaves alone
// comes from that start.
std::vector<uint8_t> WriteOobImage(const OobFileData& in, int currentNation) {
  std::vector<uint8_t> img(kOobFileSize, 0);
  if (in.image.size() == kOobFileSize) img = in.image;
  // With kOobNoNation nothing is cleared, though Pack still trims names. Otherwise the clearing
  // works on a heap copy, so in keeps its names and nations unchanged.
  if (currentNation == kOobNoNation) {
    Pack(in, img.data());
  } else {
    auto copy = std::make_unique<OobFileData>(in);
    TrimUnitNames(copy.get(), currentNation);
    TrimFormationNames(copy.get(), currentNation);
    Pack(*copy, img.data());
  }
  return img;
}

bool WriteOobFile(const std::string& path, const OobFileData& in, std::string* error,
                  int currentNation) {
  const std::vector<uint8_t> img = WriteOobImage(in, currentNation);
  const std::string name = BaseName(path);
  const std::string resolved = ResolvePath(path);
  // Nothing is written when the path cannot be resolved.
  if (resolved.empty()) {
    if (error) *error = "Unable to write " + name;
    return false;
  }
  // Another program's save since this one read or wrote the file, or
  // while the user was asked about it, is not written over.
  std::string why;
  // Uses the default link rule and WriteOver::kAsNoted. On success the written bytes are noted, so
  // a later save can tell whether another program changed the file in the meantime.
  if (!WriteKnownFile(resolved, img.data(), img.size(), &why)) {
    if (error) *error = "Unable to write " + name + (why.empty() ? "" : ": " + why);
    return false;
  }
  return true;
}

// %.3d pads to at least three digits: nation 11 gives "obat011.obf", and 123 gives "obat123.obf".
std::string OobFileName(int nation) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "obat%.3d.obf", nation);
  return buf;
}

// The same numbering as OobFileName, under the "Tqob" prefix.
std::string TqobFileName(int nation) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "Tqob%.3d.obf", nation);
  return buf;
}

// The references below are other names for this one object's members: a change made through
// gOobUnits shows in gObatData.units. gObatImage is the image WriteOobImage starts from when it is
// full size.
OobFileData gObatData;
char (&gOobComment)[kOobCommentLength + 1] = gObatData.comment;
OobWeaponRecord (&gOobWeapons)[kOobWeaponEntries] = gObatData.weapons;
OobUnitRecord (&gOobUnits)[kOobUnitEntries] = gObatData.units;
OobFormationRecord (&gOobFormations)[kOobFormationEntries] = gObatData.formations;
std::vector<uint8_t>& gObatImage = gObatData.image;
