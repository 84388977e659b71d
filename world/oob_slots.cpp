// Unit-type and weapon slots: the entries of the nations' order-of-battle
// files that the units in play name, copied on first use and shared by key.
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>

#include "world/class_tables.h"
#include "world/map_markers.h"
#include "world/units.h"
#include "formats/oob.h"
#include "formats/winpath.h"

// One nation's file image at a time; gOobBufferNation names it, -1 before any load. Entries are
// always read from whichever nation is held, so callers load the nation first.
uint8_t gOobBuffer[kOobFileSize];
int16_t gOobBufferNation = -1;
// Empty after a successful load; otherwise the reason, cut to fit by snprintf.
char gOobLoadError[160];
UnitTypeSlot gTypeSlots[kTypeSlotCount];
WeaponSlot gWeaponSlots[kWeaponSlotCount];

namespace {

// A file is read here first so that a short or missing file never leaves
// the held image half replaced.
uint8_t gOobStaging[kOobFileSize + 1];

// Always the full file size, since a shorter read never reaches gOobBuffer.
std::span<const uint8_t> Image() { return {gOobBuffer, kOobFileSize}; }

void SetLoadError(const std::string& text) {
  std::snprintf(gOobLoadError, sizeof gOobLoadError, "%s", text.c_str());
}

// Names lie in a column of kOobNameLength-byte fields, entry e at column + e * kOobNameLength;
// bytes of the 16 past the copied name stay zero.
void CopyName(char* out, size_t column, int entry) {
  std::memset(out, 0, 16);
  std::memcpy(out, gOobBuffer + column + static_cast<size_t>(entry) * kOobNameLength,
              kOobNameLength);
}

// Clears the whole slot, then copies entry e's fields from the held image: b reads a byte (index
// picks one element of an array column), w a word taken as signed.
void FillTypeSlot(UnitTypeSlot& s, int32_t key, int e) {
  const auto img = Image();
  const auto b = [&](size_t column, int index = 0) { return OobByte(img, column, e, index); };
  const auto w = [&](size_t column) { return static_cast<int16_t>(OobWord(img, column, e)); };
  std::memset(&s, 0, sizeof s);
  s.inUse = 1;
  s.key = key;
  CopyName(s.name, kOobUnitName, e);
  s.unitClass = b(kOobUnitClass);
  s.icon = w(kOobUnitIcon);
  s.size = b(kOobUnitSize);
  s.crew = b(kOobUnitCrew);
  for (int i = 0; i < 4; ++i) {
    s.weapons[i] = b(kOobUnitWeapons, i);
    // Each of the four weapons has two round counts, stored side by side at 2i and 2i + 1.
    s.rounds[i][0] = b(kOobUnitRounds, 2 * i);
    s.rounds[i][1] = b(kOobUnitRounds, 2 * i + 1);
    s.fireSound[i] = b(kOobUnitWeaponSounds, i);
  }
  s.speed = b(kOobUnitSpeed);
  for (int i = 0; i < 14; ++i) s.armour[i] = b(kOobUnitArmour, i);
  for (int i = 0; i < 7; ++i) s.era[i] = b(kOobUnitEra, i);
  for (int i = 0; i < 6; ++i) s.slopes[i] = b(kOobUnitSlopes, i);
  s.radio = b(kOobUnitRadio);
  s.firstYear = b(kOobUnitFirstYear);
  s.lastYear = b(kOobUnitLastYear);
  s.cost = w(kOobUnitCost);
  s.nation = b(kOobUnitNation);
  s.picture = w(kOobUnitPicture);
  s.vision = b(kOobUnitVision);
  s.fireControl = b(kOobUnitFireControl);
  s.sabotRounds = b(kOobUnitSabotRounds);
  s.heatRounds = b(kOobUnitHeatRounds);
  s.rateOfFire = b(kOobUnitRateOfFire);
  s.stabiliser = b(kOobUnitStabiliser);
  s.rangeFinder = b(kOobUnitRangeFinder);
  s.ew = b(kOobUnitEw);
  s.carry = b(kOobUnitCarry);
  s.survivability = b(kOobUnitSurvivability);
  s.weight = b(kOobUnitWeight);
  s.swim = b(kOobUnitSwimSpeed);
  s.moveClass = b(kOobUnitMoveClass);
  const uint8_t category = gClassCategory[s.unitClass];
  // Classes whose category is 4, 5 or 7 get no smoke dischargers, whatever the file holds.
  s.smokeDischargers =
      (category == 4 || category == 5 || category == 7) ? 0 : b(kOobUnitSmokeDischargers);
  s.firstMonth = b(kOobUnitFirstMonth);
  s.lastMonth = b(kOobUnitLastMonth);
  s.moveSound = b(kOobUnitSound);
  s.keptByte1 = b(kOobUnitKeptByte1);
  s.keptByte2 = b(kOobUnitKeptByte2);
  s.winterIcon = w(kOobUnitWinterIcon);
  s.desertIcon = w(kOobUnitDesertIcon);
}

void FillWeaponSlot(WeaponSlot& s, int32_t key, int e) {
  const auto img = Image();
  const auto b = [&](size_t column, int index = 0) { return OobByte(img, column, e, index); };
  std::memset(&s, 0, sizeof s);
  s.key = key;
  CopyName(s.name, kOobWeaponName, e);
  s.weaponClass = b(kOobWeaponClass);
  s.keptByte = b(kOobWeaponKeptByte);
  s.size = b(kOobWeaponSize);
  s.warhead = b(kOobWeaponWarhead);
  s.penetration[AMMO_HE] = b(kOobWeaponPenetration, 0);
  s.penetration[AMMO_AP] = b(kOobWeaponPenetration, 1);
  s.penetration[AMMO_SABOT] = b(kOobWeaponSabotPenetration);
  s.penetration[AMMO_HEAT] = b(kOobWeaponHeatPenetration);
  s.kill[AMMO_HE] = b(kOobWeaponKill, 0);
  s.kill[AMMO_AP] = b(kOobWeaponKill, 1);
  // Sabot shares the AP kill value, and HEAT takes the warhead byte, since the file has no kill
  // columns for them.
  s.kill[AMMO_SABOT] = s.kill[AMMO_AP];
  s.kill[AMMO_HEAT] = s.warhead;
  s.accuracy = b(kOobWeaponAccuracy);
  s.range = b(kOobWeaponRange);
  s.range2 = b(kOobWeaponSabotRange);
  s.inUse = 1;
}

}  // namespace

const uint8_t* LoadOobFile(int nation) {
  if (!IsNation(nation)) {
    SetLoadError("No order of battle for nation " + std::to_string(nation));
    return nullptr;
  }
  // A request for the nation already held is answered without reading the file, and clears any
  // earlier error.
  if (nation == gOobBufferNation) {
    gOobLoadError[0] = 0;
    return gOobBuffer;
  }
  const std::string path = "game data/oobs/" + OobFileName(nation);
  std::FILE* f = OpenResolved(path, "rb");
  if (!f) {
    SetLoadError("Unable to find " + path);
    return nullptr;
  }
  // Up to one byte more than the file size is read, so a longer file shows up as got >
  // kOobFileSize.
  uintmax_t got = std::fread(gOobStaging, 1, sizeof gOobStaging, f);
  // Only one byte more is read: the file's own size says by how much a
  // longer one is too long.
  struct stat st{};
  // The true size is then taken from fstat for the message; for example, a file 50 bytes too long
  // reads kOobFileSize + 1 bytes and reports kOobFileSize + 50.
  if (got > kOobFileSize && ::fstat(::fileno(f), &st) == 0 && static_cast<uintmax_t>(st.st_size) > got)
    got = static_cast<uintmax_t>(st.st_size);
  std::fclose(f);
  // On any size mismatch, gOobBuffer and gOobBufferNation stay as they were.
  if (got != kOobFileSize) {
    SetLoadError(path + " is " + (got == 0 ? std::string("empty") : std::to_string(got) + " bytes") +
                 "; expected " + std::to_string(kOobFileSize) + " bytes");
    return nullptr;
  }
  std::memcpy(gOobBuffer, gOobStaging, kOobFileSize);
  gOobBufferNation = static_cast<int16_t>(nation);
  gOobLoadError[0] = 0;
  return gOobBuffer;
}

// For example, nation 3 entry 25 gives key 3025.
int32_t TypeKey(int nation, int entry) { return nation * 1000 + entry; }

// Returns the slot holding key if any, else the first free slot, else -1 when the table is full; a
// caller tells found from free only by inUse.
int16_t FindUnitTypeSlot(int32_t key) {
  int16_t firstFree = -1;
  for (int i = 0; i < kTypeSlotCount; ++i) {
    if (gTypeSlots[i].inUse) {
      if (gTypeSlots[i].key == key) return static_cast<int16_t>(i);
    } else if (firstFree < 0) {
      firstFree = static_cast<int16_t>(i);
    }
  }
  return firstFree;
}

int16_t FindWeaponSlot(int32_t key) {
  int16_t firstFree = -1;
  for (int i = 0; i < kWeaponSlotCount; ++i) {
    if (gWeaponSlots[i].inUse) {
      if (gWeaponSlots[i].key == key) return static_cast<int16_t>(i);
    } else if (firstFree < 0) {
      firstFree = static_cast<int16_t>(i);
    }
  }
  return firstFree;
}

int16_t AcquireUnitType(int16_t unit, int nation, int entry) {
  if (unit >= kMaxUnits) return -1;
  // A unit number overrides the nation and entry passed in; a negative unit uses them as given.
  if (unit >= 0) {
    nation = gUnit[unit].nation;
    entry = gUnit[unit].oobEntry;
  }
  int16_t slot = -1;
  // The slot is filled only from the file of its own nation: a file that
  // cannot be read leaves it empty rather than copying another nation's
  // entry from the image still held.
  if (IsNation(nation) && entry >= 0 && entry < kOobUnitEntryCount && LoadOobFile(nation)) {
    const int32_t key = TypeKey(nation, entry);
    slot = FindUnitTypeSlot(key);
    if (slot >= 0) {
      // A found slot is filled again from the file too, unlike AcquireWeapon, which keeps an
      // in-use slot as it is.
      FillTypeSlot(gTypeSlots[slot], key, entry);
      AssignUnitWeapons(unit);
    }
  }
  // On any failure the unit's typeSlot becomes -1.
  if (unit >= 0) gUnit[unit].typeSlot = slot;
  return slot;
}

int16_t AcquireWeapon(int nation, int entry) {
  if (!IsNation(nation) || entry < 0 || entry >= kOobWeaponEntryCount) return -1;
  if (!LoadOobFile(nation)) return -1;
  const int32_t key = TypeKey(nation, entry);
  const int16_t slot = FindWeaponSlot(key);
  // A slot already holding this key is shared as it stands; -1 means the table is full.
  if (slot < 0 || gWeaponSlots[slot].inUse) return slot;
  FillWeaponSlot(gWeaponSlots[slot], key, entry);
  return slot;
}

void ReleaseUnitTypeSlot(int16_t slot) {
  if (slot < 0 || slot >= kTypeSlotCount) return;
  // Only the flag is cleared: the slot's data stays, and every unit holding this index still
  // points at it.
  gTypeSlots[slot].inUse = 0;
}

void ReleaseWeaponSlot(int16_t slot) {
  if (slot < 0 || slot >= kWeaponSlotCount) return;
  gWeaponSlots[slot].inUse = 0;
}

void AssignUnitWeapons(int16_t unit) {
  if (unit < 0 || unit >= kMaxUnits || !gUnit[unit].inUse) return;
  UnitRecord& u = gUnit[unit];
  const bool ownFile = LoadOobFile(u.nation) != nullptr;
  for (int i = 0; i < 4; ++i) {
    int16_t slot = -1;
    // A nonzero weaponNation means this weapon was already resolved; it is reacquired from its own
    // nation.
    if (u.weaponNation[i] != 0) {
      slot = AcquireWeapon(u.weaponNation[i], u.weaponEntry[i]);
      // AcquireWeapon may have loaded another nation's file, so the unit's own file is loaded
      // again before the next weapon byte is read from Image.
      LoadOobFile(u.nation);
    } else if (ownFile && u.oobEntry < kOobUnitEntryCount) {
      const uint8_t w = OobByte(Image(), kOobUnitWeapons, u.oobEntry, i);
      // A weapon byte of 0 leaves the weapon empty, with slot -1.
      if (w > 0) {
        slot = AcquireWeapon(u.nation, w);
        // Recording nation and entry makes later calls take the first branch.
        u.weaponNation[i] = u.nation;
        u.weaponEntry[i] = w;
      }
    }
    u.weaponSlot[i] = slot;
  }
}

void ReloadUnitTypes(uint8_t resetFromType, bool placeFlags) {
  RecountUnits(0);
  // Both slot tables are emptied before any unit is rebuilt, so every slot is acquired afresh.
  std::memset(gWeaponSlots, 0, sizeof gWeaponSlots);
  std::memset(gTypeSlots, 0, sizeof gTypeSlots);
  for (int u = 0; u < gUnitCount; ++u) {
    if (!gUnit[u].inUse) continue;
    // Cleared first, so no unit keeps an index into the emptied table while it is reinitialised.
    gUnit[u].typeSlot = -1;
    InitUnitFromType(static_cast<int16_t>(u), 0, resetFromType);
  }
  if (placeFlags) UpdateUnitFlagMarkers();
}
