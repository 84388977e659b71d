// One unit entry of the order-of-battle image held in gOobBuffer, read the
// way the data sheets print it: every read is bounds-checked, and a weapon
// number the weapon columns do not hold counts as an empty slot.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "formats/oob.h"
#include "world/units.h"

struct OobEntry {
  int entry;

  static std::span<const uint8_t> Image() { return {gOobBuffer, kOobFileSize}; }
  // Entry 0 holds no unit; the unit columns end at 999.
  bool Valid() const { return entry >= 1 && entry < kOobUnitEntries; }

  int Byte(size_t column, int index = 0) const { return OobByte(Image(), column, entry, index); }
  int Word(size_t column) const { return OobWord(Image(), column, entry); }
  std::string Name() const { return OobName(Image(), kOobUnitName, entry); }
  int Class() const { return Byte(kOobUnitClass); }

  // Weapon number of slot 0..3; 0 for none and for a number past the
  // weapon columns (a damaged or hand-edited file).
  int Weapon(int slot) const {
    const int w = Byte(kOobUnitWeapons, slot);
    return w < kOobWeaponEntries ? w : 0;
  }
  int HeRounds(int slot) const { return Byte(kOobUnitRounds, 2 * slot); }
  int ApRounds(int slot) const { return Byte(kOobUnitRounds, 2 * slot + 1); }
};

// A weapon row of the same image.
struct OobWeapon {
  int weapon;
  int Byte(size_t column, int index = 0) const { return OobByte(OobEntry::Image(), column, weapon, index); }
  std::string Name() const { return OobName(OobEntry::Image(), kOobWeaponName, weapon); }
};
