// Order-of-battle files ("obat%.3d.obf", one per nation): a fixed image of
// column arrays, read by the game straight from the image and unpacked into
// records by the order-of-battle editor, the cost calculator and the sample
// data generator.
//
// Layout: every field (or group of like fields) is one column, an array
// with one entry per record number; entry n of a column with base b and
// entry width w lies at byte b + n * w. Weapon columns have 250 entries,
// unit and formation columns 1000. Entry 0 of every column is reserved and
// never read or written by the record reader and writer. 16-bit values are
// little-endian; names are 15 bytes, zero-padded (a 15-character name has
// no zero byte); years count from 1900; months run 1 to 12.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

constexpr size_t kOobFileSize = 191080;

constexpr int kOobWeaponEntries = 250;      // weapons 1..249
constexpr int kOobUnitEntries = 1000;       // unit types 1..999
constexpr int kOobFormationEntries = 1000;  // formations 1..999
constexpr int kOobNameLength = 15;
constexpr int kOobCommentLength = 80;
constexpr int kOobFormationSlots = 10;

// Column offsets (byte offset of entry 0). The comment in parentheses gives
// the entry width when it is not one byte.
// Comment of the file (80 bytes, a single entry).
constexpr size_t kOobComment = 0;
// Weapon columns.
constexpr size_t kOobWeaponName = 80;  // (15)
constexpr size_t kOobWeaponClass = 3830;
constexpr size_t kOobWeaponKeptByte = 4080;  // copied into the game's weapon slot
constexpr size_t kOobWeaponSize = 4330;
constexpr size_t kOobWeaponWarhead = 4580;
constexpr size_t kOobWeaponPenetration = 4830;  // (2) HE, then AP
constexpr size_t kOobWeaponKill = 5330;         // (2) HE, then AP
constexpr size_t kOobWeaponAccuracy = 5830;
constexpr size_t kOobWeaponRange = 6080;
constexpr size_t kOobWeaponSabotRange = 6330;
constexpr size_t kOobWeaponSabotPenetration = 6580;
constexpr size_t kOobWeaponHeatPenetration = 6830;
constexpr size_t kOobWeaponReserved = 7080;  // 3000 bytes, not interpreted
// Unit columns.
constexpr size_t kOobUnitName = 10080;  // (15)
constexpr size_t kOobUnitClass = 25080;
constexpr size_t kOobUnitKeptByte1 = 26080;
constexpr size_t kOobUnitSize = 27080;
constexpr size_t kOobUnitCrew = 28080;
constexpr size_t kOobUnitWeapons = 29080;  // (4) weapon numbers 1..4
constexpr size_t kOobUnitRounds = 33080;   // (8) w1 HE, w1 AP, ... w4 AP
constexpr size_t kOobUnitSpeed = 41080;
constexpr size_t kOobUnitArmour = 42080;  // (14) 7 steel then 7 HEAT
constexpr size_t kOobUnitEra = 56080;     // (7)
constexpr size_t kOobUnitSlopes = 63080;  // (6) not interpreted by the editor
constexpr size_t kOobUnitRadio = 69080;
constexpr size_t kOobUnitFirstYear = 70080;
constexpr size_t kOobUnitLastYear = 71080;
constexpr size_t kOobUnitCost = 72080;  // (2) 16-bit
constexpr size_t kOobUnitNation = 74080;
constexpr size_t kOobUnitPicture = 75080;  // (2) 16-bit
constexpr size_t kOobUnitVision = 77080;
constexpr size_t kOobUnitFireControl = 78080;
constexpr size_t kOobUnitSabotRounds = 79080;
constexpr size_t kOobUnitHeatRounds = 80080;
constexpr size_t kOobUnitRateOfFire = 81080;
constexpr size_t kOobUnitStabiliser = 82080;
constexpr size_t kOobUnitRangeFinder = 83080;
constexpr size_t kOobUnitEw = 84080;
constexpr size_t kOobUnitCarry = 85080;
constexpr size_t kOobUnitSurvivability = 86080;
constexpr size_t kOobUnitWeight = 87080;
constexpr size_t kOobUnitIcon = 88080;  // (2) 16-bit
constexpr size_t kOobUnitSwimSpeed = 90080;
constexpr size_t kOobUnitMoveClass = 91080;
constexpr size_t kOobUnitSmokeDischargers = 92080;
constexpr size_t kOobUnitFirstMonth = 93080;
constexpr size_t kOobUnitLastMonth = 94080;
constexpr size_t kOobUnitSound = 95080;
constexpr size_t kOobUnitWeaponSounds = 96080;  // (4)
constexpr size_t kOobUnitKeptByte2 = 100080;
constexpr size_t kOobUnitWinterIcon = 101080;  // (2) 16-bit
constexpr size_t kOobUnitDesertIcon = 103080;  // (2) 16-bit
constexpr size_t kOobUnitReserved = 105080;    // 26000 bytes, not interpreted
// Formation columns.
constexpr size_t kOobFormationName = 131080;  // (15)
constexpr size_t kOobFormationNation = 146080;
constexpr size_t kOobFormationFromYear = 147080;
constexpr size_t kOobFormationToYear = 148080;
constexpr size_t kOobFormationPurchasePage = 149080;
constexpr size_t kOobFormationType = 150080;
constexpr size_t kOobFormationSlotsColumn = 151080;  // (20) ten 16-bit slots
constexpr size_t kOobFormationFromMonth = 171080;
constexpr size_t kOobFormationToMonth = 172080;
constexpr size_t kOobFormationExperience = 173080;  // signed
constexpr size_t kOobFormationMorale = 174080;      // signed
constexpr size_t kOobFormationReserved = 175080;    // 16000 bytes, not interpreted

// Width in bytes of one entry of the column starting at `column`; 0 when no
// column starts there.
size_t OobColumnWidth(size_t column);
// Number of entries of the column: 250 for weapon columns, 1000 for unit and
// formation columns, 1 for the comment; 0 when no column starts there.
int OobColumnEntries(size_t column);

// Bounds-checked reads of entry `entry` of a column from a raw image. `index`
// picks a value inside a multi-value entry (weapon 0..3 of kOobUnitWeapons,
// slot 0..9 of kOobFormationSlotsColumn, ...). Anything out of range (unknown
// column, entry or index outside the column, image too short) reads as 0 or
// as an empty name.
uint8_t OobByte(std::span<const uint8_t> image, size_t column, int entry, int index = 0);
int8_t OobSignedByte(std::span<const uint8_t> image, size_t column, int entry, int index = 0);
uint16_t OobWord(std::span<const uint8_t> image, size_t column, int entry, int index = 0);
// Name columns and the comment: the characters before the first zero byte.
std::string OobName(std::span<const uint8_t> image, size_t column, int entry);

// Records. Names are zero-terminated char arrays of at most 15 characters
// (the comment at most 80); an empty name marks a free record. Every number
// is the byte the file holds (years since 1900, months 1..12) unless the
// type says otherwise.
struct OobWeaponRecord {
  char name[kOobNameLength + 1];
  uint8_t weaponClass;  // 1..22, see WeaponClassName
  uint8_t size;
  uint8_t warhead;
  uint8_t hePenetration;
  uint8_t heKill;
  uint8_t apPenetration;  // 222: HEAT weapon fired from a slot other than the first
  uint8_t apKill;
  uint8_t accuracy;
  uint8_t range;       // above 199: abstract off-map range
  uint8_t sabotRange;  // also the minimum range of some weapons
  uint8_t sabotPenetration;
  uint8_t heatPenetration;  // covers HESH as well
};

struct OobUnitRecord {
  char name[kOobNameLength + 1];
  uint8_t unitClass;  // see UnitClassName
  uint16_t icon;
  uint16_t picture;
  uint8_t size;
  uint8_t crew;
  uint8_t weapons[4];  // weapon numbers, 0 none
  uint8_t rounds[8];   // w1 HE, w1 AP, w2 HE, w2 AP, ... w4 AP
  uint8_t speed;
  uint8_t steelArmour[7];  // HF, HS, HR, TF, TS, TR, Top
  uint8_t heatArmour[7];
  uint8_t era[7];  // above 10: advanced, value less 10 charges
  uint8_t radio;   // percent
  uint8_t firstYear;
  uint8_t lastYear;
  uint16_t cost;
  uint8_t nation;  // 1..99; 0 for a free slot
  uint8_t fireControl;
  uint8_t sabotRounds;  // of weapon 1
  uint8_t heatRounds;   // of weapon 1
  uint8_t stabiliser;
  uint8_t survivability;
  uint8_t vision;
  uint8_t swimSpeed;
  uint8_t smokeDischargers;
  uint8_t rateOfFire;
  uint8_t carry;   // lift capacity
  uint8_t weight;  // load cost
  uint8_t ew;
  uint8_t rangeFinder;
  uint8_t moveClass;  // 0 keeps the movement of the unit class
  uint8_t firstMonth;
  uint8_t lastMonth;
  uint8_t unitSound;
  uint8_t weaponSounds[4];
  uint8_t keptByte1;  // carried through, shown nowhere
  uint8_t keptByte2;
  uint16_t winterIcon;
  uint16_t desertIcon;
};

struct OobFormationRecord {
  char name[kOobNameLength + 1];
  uint8_t nation;
  uint8_t fromYear;
  uint8_t fromMonth;
  uint8_t toYear;
  uint8_t toMonth;
  uint8_t purchasePage;                // see PurchasePageName
  uint8_t type;                        // see FormationTypeName
  uint16_t slots[kOobFormationSlots];  // 0 empty, 1..999 unit type, 1000 + n formation n
  int8_t experienceModifier;
  int8_t moraleModifier;
};

// One file in memory: the records (indexed by their number; index 0 is
// unused) and the image they were read from, so that entry 0 and the bytes
// the records do not cover reach a written file unchanged.
struct OobFileData {
  char comment[kOobCommentLength + 1];
  OobWeaponRecord weapons[kOobWeaponEntries];
  OobUnitRecord units[kOobUnitEntries];
  OobFormationRecord formations[kOobFormationEntries];
  std::vector<uint8_t> image;  // kOobFileSize bytes once read; empty for a new file
};

// Passed as currentNation when no nation's free slots are to be cleared.
constexpr int kOobNoNation = -1;

// Removes leading and trailing blanks and control characters from every unit
// name. An unnamed unit of class 0 whose nation is currentNation is a free
// slot of that nation's file: its nation, years and months become 0.
void TrimUnitNames(OobFileData* data, int currentNation);
// The same for formations (no class condition).
void TrimFormationNames(OobFileData* data, int currentNation);

// Unpacks an image. Anything but exactly kOobFileSize bytes is refused with
// a message and leaves *out unchanged. Unit and formation names are trimmed;
// with a nation given, free slots of that nation are cleared as above.
bool ReadOobImage(const uint8_t* data, size_t size, OobFileData* out, std::string* error,
                  int currentNation = kOobNoNation);
// Reads a file (path resolved without regard to case). A missing file gives
// "Unable to find <name>"; a file of the wrong length "<name> is 190,000
// bytes; expected 191,080". On failure *out is unchanged.
bool ReadOobFile(const std::string& path, OobFileData* out, std::string* error,
                 int currentNation = kOobNoNation);

// Packs the records into a copy of in.image (zeros when it is not a full
// image) and returns kOobFileSize bytes. Names are written trimmed. Years and
// months are limited in the bytes written only: unit years above 120 as 120
// and 0 as 1, unit months above 12 as 12 and 0 as 1; formation years the same,
// from month as unit months, to month above 12 as 12 and 0 as 12. With a
// nation given, free slots of that nation are written cleared. The editor
// trims its own records (TrimUnitNames, TrimFormationNames) before saving.
std::vector<uint8_t> WriteOobImage(const OobFileData& in, int currentNation = kOobNoNation);
// Writes the packed image; replaces an existing file only once the new one
// is complete. False with a message when the file cannot be written.
bool WriteOobFile(const std::string& path, const OobFileData& in, std::string* error,
                  int currentNation = kOobNoNation);

// "obat007.obf": nation written with at least three digits.
std::string OobFileName(int nation);
// "Tqob007.obf": the same layout under the second cost rule set.
std::string TqobFileName(int nation);

// The order-of-battle editor's loaded file and the names its code uses for
// the parts of it.
extern OobFileData gObatData;
extern char (&gOobComment)[kOobCommentLength + 1];
extern OobWeaponRecord (&gOobWeapons)[kOobWeaponEntries];
extern OobUnitRecord (&gOobUnits)[kOobUnitEntries];
extern OobFormationRecord (&gOobFormations)[kOobFormationEntries];
extern std::vector<uint8_t>& gObatImage;
