// A small order-of-battle file seeded with the faults the database checks
// look for: broken links, template units, platoons in platoons, foreign
// units, orphan classes, bad ammunition, unused weapons and date gaps.
#pragma once
#include <array>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "formats/oob.h"
#include "formats/oob_texts.h"

namespace rwtest {

namespace fs = std::filesystem;

// The loaded nation of the fixture.
constexpr int kCheckNation = 7;

// Names the classes and nations the fixture uses; the old names come back
// when it goes.
class CheckNames {
 public:
  CheckNames() : classes_(gUnitClassNames), nations_(gIniNationNames) {
    gUnitClassNames[0] = "Crew";
    gUnitClassNames[1] = "Rifle Squad";
    gUnitClassNames[12] = "Medium Tank";
    gUnitClassNames[13] = "Heavy Tank";
    gUnitClassNames[20] = "ATGM Team";
    gUnitClassNames[30] = "Cavalry";
    gUnitClassNames[214] = "Wild Weasel";
    gIniNationNames[7] = "Testland";
    gIniNationNames[9] = "Otherland";
  }
  ~CheckNames() {
    gUnitClassNames = classes_;
    gIniNationNames = nations_;
  }

 private:
  UnitClassArray classes_;
  std::array<std::string, 100> nations_;
};

inline void Name(char* field, const char* name) { std::strncpy(field, name, kOobNameLength); }

inline OobWeaponRecord& Weapon(OobFileData& d, int n, const char* name, int weaponClass) {
  OobWeaponRecord& w = d.weapons[n];
  Name(w.name, name);
  w.weaponClass = static_cast<uint8_t>(weaponClass);
  return w;
}

inline OobUnitRecord& Unit(OobFileData& d, int n, const char* name, int unitClass, int nation,
                           int fromMonth, int fromYear, int toMonth, int toYear) {
  OobUnitRecord& u = d.units[n];
  Name(u.name, name);
  u.unitClass = static_cast<uint8_t>(unitClass);
  u.nation = static_cast<uint8_t>(nation);
  u.firstMonth = static_cast<uint8_t>(fromMonth);
  u.firstYear = static_cast<uint8_t>(fromYear);
  u.lastMonth = static_cast<uint8_t>(toMonth);
  u.lastYear = static_cast<uint8_t>(toYear);
  return u;
}

inline OobFormationRecord& Formation(OobFileData& d, int n, const char* name, int type, int nation,
                                     int fromMonth, int fromYear, int toMonth, int toYear,
                                     std::initializer_list<int> slots) {
  OobFormationRecord& f = d.formations[n];
  Name(f.name, name);
  f.type = static_cast<uint8_t>(type);
  f.nation = static_cast<uint8_t>(nation);
  f.fromMonth = static_cast<uint8_t>(fromMonth);
  f.fromYear = static_cast<uint8_t>(fromYear);
  f.toMonth = static_cast<uint8_t>(toMonth);
  f.toYear = static_cast<uint8_t>(toYear);
  int s = 0;
  for (int v : slots) f.slots[s++] = static_cast<uint16_t>(v);
  return f;
}

inline std::unique_ptr<OobFileData> FaultyFile() {
  auto file = std::make_unique<OobFileData>();  // value-initialised: all zero
  OobFileData& d = *file;

  Weapon(d, 1, "Rifle", 1).heKill = 5;
  d.weapons[1].apPenetration = 3;
  OobWeaponRecord& atgm = Weapon(d, 2, "ATGM", 4);
  atgm.apPenetration = 222;  // HEAT rounds without a HEAT penetration
  Weapon(d, 3, "Cannon", 3).apPenetration = 50;
  Weapon(d, 4, "Bomb", 11).range = 1;
  Weapon(d, 5, "", 5);                    // unnamed, carried by nobody
  Weapon(d, 6, "Old Gun", 2).heKill = 4;  // named, carried by nobody
  Weapon(d, 198, "Custom Rocket", 7);     // another weapon in the bomb's place
  Weapon(d, 249, "Last Gun", 1);

  OobUnitRecord& rifles = Unit(d, 1, "Rifle Sqd", 1, 7, 1, 50, 12, 99);
  rifles.weapons[0] = 1;
  rifles.rounds[0] = 10;
  OobUnitRecord& tank = Unit(d, 2, "Tank", 12, 7, 6, 60, 12, 80);
  tank.weapons[0] = 3;
  tank.sabotRounds = 5;  // the cannon has no sabot penetration
  tank.rounds[0] = 4;    // nor an HE kill
  tank.rounds[4] = 2;    // HE rounds for an empty slot 3
  OobUnitRecord& team = Unit(d, 3, "ATGM Team", 20, 7, 7, 60, 12, 70);
  team.weapons[0] = 2;
  team.rounds[1] = 3;
  team.radio = 73;  // X3
  OobUnitRecord& weasel = Unit(d, 4, "Weasel", 214, 7, 1, 65, 12, 69);
  weasel.weapons[0] = 4;
  weasel.rounds[1] = 5;  // AP rounds an aircraft may carry without penetration
  Unit(d, 5, "Foreign Tank", 12, 9, 1, 40, 12, 59);
  Unit(d, 6, "", 0, 7, 0, 0, 0, 0);               // a free slot of class 0
  Unit(d, 7, "Cav Troop", 30, 7, 1, 50, 12, 60);  // in no formation
  Unit(d, 8, "Odd Date", 13, 7, 13, 0, 12, 90);   // no calendar date

  Formation(d, 1, "1st Coy", 2, 7, 6, 60, 12, 75, {1, 1002, 1008, 2, 99});
  Formation(d, 2, "1st Plt", 0, 7, 1, 55, 12, 70, {1, 1004});
  Formation(d, 3, "Odd Plt", 1, 8, 5, 60, 6, 65, {8, 3});
  Formation(d, 4, "Sub Sec", 0, 7, 1, 76, 12, 80, {2});
  Formation(d, 5, "Air Grp", 5, 7, 1, 70, 12, 72, {4, 1});
  Formation(d, 6, "Bad Slot1", 4, 7, 1, 60, 1, 60, {1005});
  Formation(d, 7, "2nd Coy", 2, 7, 1, 60, 12, 60, {1, 1001});
  d.formations[8].nation = 9;  // unnamed, of another nation
  Formation(d, 9, "Bad Month", 0, 7, 0, 60, 5, 61, {1});
  return file;
}

}  // namespace rwtest
