// A full order-of-battle file for the purchase benchmarks: 999 unit types
// over the classes that buy plainly (infantry, teams, guns, vehicles), all
// weapon entries, and 999 formations, a third of those above 600 companies
// of an HQ and three platoons.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include "formats/oob.h"
#include "world/battle_state.h"
#include "world/units.h"

namespace benchoob {

inline uint8_t PlainClass(int n) {
  static const uint8_t kUsable[] = {1,  2,  4,  5,  6,  9,  11, 12, 13, 14, 15, 16, 17, 18,
                                    19, 20, 22, 23, 24, 25, 26, 27, 28, 29, 30, 32, 33, 34,
                                    35, 36, 37, 39, 40, 45, 49, 51, 52, 54, 56, 58};
  return kUsable[n % (sizeof kUsable)];
}

// Unit costs run from 20 to 20 + costSpan - 1; with commandFirst,
// formation 1 is the battalion headquarters type (5) the computer buys
// first.
inline std::unique_ptr<OobFileData> FullOobFile(int nation, const char* comment, int costSpan,
                                                bool commandFirst) {
  auto d = std::make_unique<OobFileData>();
  std::snprintf(d->comment, sizeof d->comment, "%s", comment);
  for (int w = 1; w < kOobWeaponEntries; ++w) {
    std::snprintf(d->weapons[w].name, sizeof d->weapons[w].name, "Weapon %d", w);
    d->weapons[w].weaponClass = static_cast<uint8_t>(1 + w % 9);
  }
  for (int n = 1; n < kOobUnitEntries; ++n) {
    OobUnitRecord& u = d->units[n];
    std::snprintf(u.name, sizeof u.name, "Unit %d", n);
    u.unitClass = PlainClass(n);
    u.nation = static_cast<uint8_t>(nation);
    u.firstYear = static_cast<uint8_t>(46 + (n * 7) % 40);
    u.lastYear = static_cast<uint8_t>(u.firstYear + 20 + n % 30);
    u.firstMonth = 1;
    u.lastMonth = 12;
    u.cost = static_cast<uint16_t>(20 + (n * 37) % costSpan);
    u.radio = static_cast<uint8_t>(60 + n % 3);  // plain, seldom and preferred types
    u.crew = 4;
    u.speed = 10;
    u.weapons[0] = static_cast<uint8_t>(1 + n % 200);
    u.steelArmour[1] = static_cast<uint8_t>(n % 5);
  }
  for (int f = 1; f < kOobFormationEntries; ++f) {
    OobFormationRecord& r = d->formations[f];
    std::snprintf(r.name, sizeof r.name, "Formation %d", f);
    r.nation = static_cast<uint8_t>(nation);
    r.fromYear = 46;
    r.fromMonth = 1;
    r.toYear = 120;
    r.toMonth = 12;
    if (f > 600 && f % 3 == 0) {
      r.type = 2;  // company: an HQ and three platoons
      r.slots[0] = static_cast<uint16_t>(1 + f % 999);
      for (int s = 1; s <= 3; ++s) r.slots[s] = static_cast<uint16_t>(1000 + 1 + (f + s) % 600);
    } else {
      r.type = commandFirst && f == 1 ? 5 : (f % 2 == 0 ? 0 : 1);
      for (int s = 0; s < 4 + f % 3; ++s) r.slots[s] = static_cast<uint16_t>(1 + (f * 13 + s * 101) % 999);
    }
  }
  return d;
}

// The reference the purchase benchmarks are measured against: `scans` plain
// reads of the file's class, cost and last-year columns, the least the
// expansions of as many purchases would read.
inline long ScanUnitColumns(const uint8_t* image, int scans) {
  long sum = 0;
  for (int i = 0; i < scans; ++i) {
    for (int k = 1; k < kOobUnitEntries; ++k) {
      sum += OobByte({image, kOobFileSize}, kOobUnitClass, k) + OobWord({image, kOobFileSize}, kOobUnitCost, k) +
             OobByte({image, kOobFileSize}, kOobUnitLastYear, k);
    }
  }
  return sum;
}

// No units, formations, leaders, type or weapon slots, and no leader name
// used yet.
inline void ClearPurchasedForces() {
  std::memset(gUnit, 0, sizeof gUnit);
  std::memset(gForm, 0, sizeof gForm);
  std::memset(gLeader, 0, sizeof gLeader);
  std::memset(gTypeSlots, 0, sizeof gTypeSlots);
  std::memset(gWeaponSlots, 0, sizeof gWeaponSlots);
  std::memset(gNameUsed, 0, sizeof gNameUsed);
  gUnitCount = 0;
}

}  // namespace benchoob
