// Order-of-battle files of the shipped nations: the same tables of weapons,
// unit types and formations for each, painted in the nation's colours. Unit types come in service periods (early, middle, modern);
// formations take their dates from the units they hold.
#include "sampledata/oob.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "formats/icon_table.h"
#include "formats/oob.h"
#include "sampledata/output.h"
#include "sampledata/unitpictures.h"

namespace sampledata {

namespace {

struct WeaponDesign {
  const char* name;
  uint8_t cls, size, warhead, hePen, heKill, apPen, apKill, accuracy, range, sabotRange, sabotPen, heatPen;
};

// Weapon numbers are the positions in this list, from 1. A guided missile
// has 222 for its AP penetration, the mark of a HEAT weapon carried in a
// slot other than the first: its AP rounds there strike with its HEAT
// penetration. As a first weapon it has HEAT rounds, which the unit type
// counts apart. The heavy MG is the machine gun that can fire at aircraft
// too.
const WeaponDesign kWeapons[] = {
    {"Rifle", 1, 1, 1, 1, 3, 0, 0, 10, 8, 0, 0, 0},                 // 1
    {"Assault Rifle", 1, 1, 1, 1, 4, 0, 0, 12, 8, 0, 0, 0},         // 2
    {"Light MG", 2, 1, 1, 1, 5, 1, 1, 10, 12, 0, 0, 0},             // 3
    {"Medium MG", 3, 2, 1, 1, 6, 1, 2, 12, 20, 0, 0, 0},            // 4
    {"Heavy MG", 4, 2, 2, 2, 6, 3, 4, 14, 24, 0, 0, 0},             // 5
    {"Rocket Launcher", 2, 2, 3, 2, 4, 20, 10, 8, 6, 0, 0, 25},    // 6
    {"Recoilless Gun", 3, 3, 4, 3, 6, 30, 14, 10, 12, 0, 0, 40},   // 7
    {"Wire ATGM", 13, 3, 5, 3, 5, 222, 0, 20, 40, 6, 0, 60},        // 8
    {"Light Mortar", 3, 2, 2, 2, 5, 0, 0, 8, 30, 4, 0, 0},          // 9
    {"Medium Mortar", 3, 3, 3, 3, 8, 0, 0, 8, 70, 6, 0, 0},         // 10
    {"Heavy Mortar", 3, 4, 5, 5, 12, 0, 0, 8, 120, 8, 0, 0},        // 11
    {"Field Howitzer", 7, 5, 6, 6, 14, 8, 8, 10, 160, 10, 0, 0},    // 12
    {"AT Gun 57mm", 6, 3, 3, 3, 6, 11, 12, 16, 30, 30, 14, 0},      // 13
    {"Tank Gun 85mm", 6, 4, 4, 4, 8, 14, 16, 16, 34, 34, 20, 0},    // 14
    {"Tank Gun 105mm", 7, 5, 5, 5, 10, 22, 22, 18, 40, 40, 36, 32}, // 15
    {"Tank Gun 120mm", 7, 6, 6, 6, 12, 28, 26, 22, 46, 46, 55, 45}, // 16
    {"Autocannon 25mm", 19, 2, 2, 2, 5, 5, 6, 16, 24, 24, 8, 0},    // 17
    {"Twin AA 23mm", 4, 3, 2, 2, 5, 4, 5, 14, 24, 0, 0, 0},         // 18
    {"Rocket Pods", 11, 3, 5, 4, 10, 0, 0, 10, 20, 0, 0, 20},       // 19
    {"Bombs 500kg", 11, 6, 10, 10, 24, 0, 0, 8, 2, 0, 0, 0},        // 20
    {"Air Cannon", 11, 2, 2, 3, 6, 6, 6, 14, 16, 0, 0, 0},          // 21
    {"Heavy MRL", 14, 6, 6, 5, 12, 0, 0, 6, 190, 20, 0, 0},         // 22
    {"Pistol", 1, 1, 1, 1, 1, 0, 0, 6, 2, 0, 0, 0},                 // 23
    {"Hand Grenade", 2, 1, 2, 2, 4, 0, 0, 8, 1, 0, 0, 0},           // 24
};
constexpr int kWeaponCount = static_cast<int>(sizeof kWeapons / sizeof kWeapons[0]);
constexpr int kGuidedMissile = 8;

enum Era { kEarly, kMiddle, kModern, kAllEras, kMiddleOn };
struct EraSpan {
  uint8_t firstYear, lastYear;
};
const EraSpan kEraSpans[] = {{46, 65}, {60, 89}, {85, 120}, {46, 120}, {60, 120}};

bool Serves(Era unit, Era formation) {
  return unit == formation || unit == kAllEras || (unit == kMiddleOn && formation != kEarly);
}

struct UnitDesign {
  const char* name;  // the nation's prefix goes in front
  uint8_t cls;
  int iconKind;
  Era era;
  uint8_t size, crew, speed, moveClass;
  uint8_t weapons[4];
  uint8_t rounds[8];
  uint8_t steel[7];
  uint8_t heat[7];
  uint8_t vision, fireControl, rangeFinder, stabiliser, smoke, carry, weight;
  uint16_t cost;
  uint8_t sound;
};

// Unit type numbers are the positions in this list, from 1. For aircraft
// the hull-front armour is the damage they survive and the top HEAT value
// their spare sorties.
//
// The class is the one the type's name and role call for: the rules pick
// tanks, scouts and carriers out by class. A vision of 40 or more is a
// thermal sight or ground radar, so only the modern types that carry one
// have it; plain vision is a few hexes. The cost is what the cost
// calculator's rules give the type, so a batch over fresh files changes
// nothing: a change to a type's figures needs its cost taken again.
const UnitDesign kUnits[] = {
    // Infantry and teams.
    {"Rifle Squad", 1, kIconInfantry, kEarly, 1, 10, 5, 0, {1, 3, 24, 0}, {40, 0, 30, 0, 4, 0, 0, 0}, {}, {}, 6, 0, 0, 0, 0, 0, 10, 21, 36},
    {"Rifle Squad", 1, kIconInfantry, kMiddle, 1, 9, 5, 0, {2, 3, 6, 0}, {40, 0, 30, 0, 2, 3, 0, 0}, {}, {}, 6, 0, 0, 0, 0, 0, 10, 25, 36},
    {"Rifle Squad", 1, kIconInfantry, kModern, 1, 9, 5, 0, {2, 3, 6, 24}, {40, 0, 40, 0, 2, 3, 4, 0}, {}, {}, 7, 0, 0, 0, 0, 0, 10, 27, 36},
    {"HQ Section", 55, kIconInfantry, kAllEras, 1, 5, 5, 0, {2, 23, 0, 0}, {30, 0, 10, 0, 0, 0, 0, 0}, {}, {}, 7, 0, 0, 0, 0, 0, 6, 50, 36},
    {"Engineers", 20, kIconInfantry, kAllEras, 1, 8, 5, 0, {2, 24, 0, 0}, {30, 0, 8, 0, 0, 0, 0, 0}, {}, {}, 6, 0, 0, 0, 0, 0, 9, 20, 36},
    {"MG Team", 4, kIconMachineGun, kAllEras, 1, 3, 4, 0, {4, 23, 0, 0}, {60, 0, 10, 0, 0, 0, 0, 0}, {}, {}, 6, 0, 0, 0, 0, 0, 5, 12, 36},
    {"AT Team", 2, kIconAntiTank, kMiddle, 1, 3, 4, 0, {7, 2, 0, 0}, {4, 6, 20, 0, 0, 0, 0, 0}, {}, {}, 6, 0, 0, 0, 0, 0, 5, 14, 36},
    {"ATGM Team", 2, kIconAntiTank, kModern, 1, 3, 4, 0, {8, 2, 0, 0}, {0, 6, 20, 0, 0, 0, 0, 0}, {}, {}, 70, 6, 0, 0, 0, 0, 5, 171, 36},
    {"Forward Observer", 63, kIconInfantry, kAllEras, 1, 3, 5, 0, {2, 0, 0, 0}, {20, 0, 0, 0, 0, 0, 0, 0}, {}, {}, 9, 0, 0, 0, 0, 0, 4, 72, 36},
    // Guns and mortars (towed guns have their crew on the gun).
    {"Medium Mortar", 5, kIconMortar, kAllEras, 2, 5, 3, 0, {10, 0, 0, 0}, {40, 0, 0, 0, 0, 0, 0, 0}, {}, {}, 4, 0, 0, 0, 0, 0, 8, 20, 21},
    {"Heavy Mortar", 152, kIconMortar, kMiddleOn, 2, 6, 2, 0, {11, 0, 0, 0}, {30, 0, 0, 0, 0, 0, 0, 0}, {}, {}, 4, 0, 0, 0, 0, 0, 12, 24, 21},
    {"AT Gun", 6, kIconTowedGun, kEarly, 2, 5, 2, 0, {13, 0, 0, 0}, {10, 20, 0, 0, 0, 0, 0, 0}, {3, 3, 0, 3, 3, 0, 0}, {}, 4, 2, 0, 0, 0, 0, 15, 19, 9},
    {"Field Howitzer", 9, kIconTowedGun, kAllEras, 3, 7, 1, 0, {12, 0, 0, 0}, {40, 4, 0, 0, 0, 0, 0, 0}, {2, 2, 0, 2, 2, 0, 0}, {}, 4, 2, 0, 0, 0, 0, 25, 38, 25},
    // Armour.
    {"Medium Tank", 13, kIconMainTank, kEarly, 4, 5, 14, 4, {14, 4, 0, 0}, {25, 25, 40, 0, 0, 0, 0, 0}, {9, 5, 4, 11, 6, 4, 2}, {9, 5, 4, 11, 6, 4, 2}, 4, 2, 1, 0, 0, 0, 40, 39, 33},
    {"Battle Tank", 59, kIconMainTank, kMiddle, 5, 4, 16, 4, {15, 4, 5, 0}, {22, 22, 50, 0, 30, 0, 0, 0}, {25, 7, 4, 28, 10, 5, 3}, {30, 7, 4, 33, 10, 5, 3}, 5, 6, 4, 3, 2, 0, 50, 84, 33},
    {"Main Tank", 59, kIconMainTank, kModern, 5, 3, 20, 4, {16, 4, 5, 0}, {18, 22, 60, 0, 30, 0, 0, 0}, {48, 9, 4, 55, 14, 6, 4}, {80, 12, 4, 90, 16, 6, 4}, 60, 12, 8, 8, 2, 0, 55, 274, 33},
    {"Light Tank", 12, kIconLightTank, kEarly, 3, 4, 20, 4, {13, 4, 0, 0}, {20, 20, 40, 0, 0, 0, 0, 0}, {4, 3, 2, 5, 3, 2, 1}, {4, 3, 2, 5, 3, 2, 1}, 5, 2, 1, 0, 0, 0, 25, 32, 31},
    {"Scout Car", 11, kIconArmouredCar, kAllEras, 2, 3, 30, 3, {5, 3, 0, 0}, {60, 20, 30, 0, 0, 0, 0, 0}, {2, 1, 1, 2, 1, 1, 0}, {2, 1, 1, 2, 1, 1, 0}, 7, 2, 0, 0, 2, 0, 20, 22, 34},
    {"Tracked APC", 25, kIconTrackedApc, kMiddle, 3, 2, 18, 4, {5, 0, 0, 0}, {80, 20, 0, 0, 0, 0, 0, 0}, {3, 2, 2, 1, 1, 1, 1}, {3, 2, 2, 1, 1, 1, 1}, 4, 0, 0, 0, 2, 12, 30, 27, 31},
    {"Fighting Veh.", 25, kIconIfv, kModern, 4, 3, 19, 4, {17, 8, 4, 0}, {60, 40, 0, 4, 60, 0, 0, 0}, {9, 3, 2, 6, 3, 2, 1}, {12, 4, 2, 8, 4, 2, 1}, 60, 8, 6, 6, 2, 10, 35, 208, 31},
    {"Wheeled APC", 23, kIconWheeledApc, kAllEras, 3, 2, 26, 3, {5, 0, 0, 0}, {80, 20, 0, 0, 0, 0, 0, 0}, {2, 1, 1, 1, 1, 1, 1}, {2, 1, 1, 1, 1, 1, 1}, 4, 0, 0, 0, 2, 12, 30, 26, 34},
    {"SP Howitzer", 21, kIconSpGun, kMiddleOn, 5, 5, 14, 4, {12, 4, 0, 0}, {40, 4, 40, 0, 0, 0, 0, 0}, {4, 2, 2, 3, 2, 1, 1}, {4, 2, 2, 3, 2, 1, 1}, 4, 4, 2, 0, 0, 0, 50, 52, 33},
    {"AA Vehicle", 22, kIconAntiAir, kMiddleOn, 4, 4, 16, 4, {18, 0, 0, 0}, {80, 0, 0, 0, 0, 0, 0, 0}, {3, 2, 1, 2, 1, 1, 1}, {3, 2, 1, 2, 1, 1, 1}, 6, 8, 6, 0, 0, 0, 40, 46, 31},
    {"ATGM Carrier", 52, kIconAtgmCarrier, kModern, 3, 3, 24, 3, {8, 3, 0, 0}, {0, 12, 30, 0, 0, 0, 0, 0}, {3, 2, 1, 1, 1, 1, 1}, {3, 2, 1, 1, 1, 1, 1}, 70, 8, 6, 0, 2, 0, 30, 213, 34},
    {"Rocket Launcher", 151, kIconRocketLauncher, kMiddleOn, 4, 4, 22, 2, {22, 0, 0, 0}, {12, 0, 0, 0, 0, 0, 0, 0}, {}, {}, 3, 0, 0, 0, 0, 0, 40, 41, 34},
    // Transport.
    {"Truck", 27, kIconTruck, kAllEras, 3, 1, 28, 2, {0, 0, 0, 0}, {}, {}, {}, 3, 0, 0, 0, 0, 130, 30, 20, 34},
    {"Jeep", 26, kIconJeep, kAllEras, 2, 1, 34, 3, {3, 0, 0, 0}, {30, 0, 0, 0, 0, 0, 0, 0}, {}, {}, 5, 0, 0, 0, 0, 6, 15, 15, 34},
    // Air.
    {"Transport Helo", 53, kIconHelicopter, kMiddleOn, 4, 3, 80, 0, {3, 0, 0, 0}, {40, 0, 0, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1}, 8, 2, 0, 0, 0, 12, 0, 42, 133},
    {"Attack Helo", 203, kIconHelicopter, kModern, 4, 2, 90, 0, {8, 17, 19, 0}, {0, 8, 60, 20, 12, 0, 0, 0}, {2, 1, 1, 1, 1, 1, 1}, {2, 1, 1, 1, 1, 1, 1}, 90, 10, 8, 8, 0, 0, 0, 307, 133},
    {"Fighter-Bomber", 44, kIconJet, kMiddleOn, 5, 1, 250, 0, {20, 21, 19, 0}, {4, 0, 80, 0, 16, 0, 0, 0}, {4, 2, 2, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 2}, 8, 8, 4, 0, 0, 0, 0, 177, 84},
    {"Ground Attack", 44, kIconPropAircraft, kEarly, 4, 1, 150, 0, {20, 21, 19, 0}, {2, 0, 60, 0, 8, 0, 0, 0}, {3, 2, 2, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 1}, 7, 2, 0, 0, 0, 0, 0, 120, 7},
    // Off-map fire support.
    {"Off-map Battery", 10, kIconTowedGun, kAllEras, 3, 20, 0, 0, {12, 0, 0, 0}, {60, 0, 0, 0, 0, 0, 0, 0}, {}, {}, 0, 0, 0, 0, 0, 0, 0, 116, 25},
};
constexpr int kUnitCount = static_cast<int>(sizeof kUnits / sizeof kUnits[0]);

// The entry the battle rules make a crew from when it bails out of its
// vehicle or gun: the men walk with pistols and a rifle or two.
constexpr int kCrewEntry = 249;
const UnitDesign kCrew = {"Crew", 54, kIconInfantry, kAllEras, 1, 3, 5, 0, {23, 1, 0, 0},
                          {30, 0, 10, 0, 0, 0, 0, 0}, {}, {}, 5, 0, 0, 0, 0, 0, 4, 0, 36};

// Unit type of a name and era (0 when the list has none).
int UnitNumber(const char* name, Era era) {
  for (int i = 0; i < kUnitCount; ++i)
    if (std::strcmp(kUnits[i].name, name) == 0 && Serves(kUnits[i].era, era)) return i + 1;
  return 0;
}

struct FormationDesign {
  const char* name;
  Era era;
  uint8_t page, type;
  // Members by unit name; names starting with '@' are formations of this
  // list (same era), by name.
  std::vector<const char*> members;
};

const std::vector<FormationDesign>& Formations() {
  static const std::vector<FormationDesign> list = [] {
    std::vector<FormationDesign> v;
    // Formation 1 is the command formation the computer buys first.
    v.push_back({"Battalion HQ", kAllEras, 10, 5, {"HQ Section", "Jeep"}});
    for (Era era : {kEarly, kMiddle, kModern}) {
      const bool early = era == kEarly, modern = era == kModern;
      const char* tank = early ? "Medium Tank" : (modern ? "Main Tank" : "Battle Tank");
      const char* carrier = early ? "Truck" : (modern ? "Fighting Veh." : "Tracked APC");
      const char* antiTank = early ? "AT Gun" : (modern ? "ATGM Team" : "AT Team");
      v.push_back({"Rifle Section", era, 3, 0, {"Rifle Squad"}});
      v.push_back({"Rifle Platoon", era, 3, 1, {"HQ Section", "Rifle Squad", "Rifle Squad", "Rifle Squad", "MG Team"}});
      v.push_back({"Mech Platoon", era, 3, 1,
                   {"HQ Section", "Rifle Squad", "Rifle Squad", "Rifle Squad", carrier, carrier, carrier, carrier}});
      v.push_back({"Rifle Company", era, 3, 2, {"HQ Section", "@Rifle Platoon", "@Rifle Platoon", "@Rifle Platoon", "Medium Mortar"}});
      v.push_back({"Tank Platoon", era, 1, 1, {tank, tank, tank, tank}});
      v.push_back({"Tank Company", era, 1, 2, {tank, "@Tank Platoon", "@Tank Platoon", "@Tank Platoon"}});
      v.push_back({"AT Section", era, 3, 0, {antiTank, antiTank}});
      v.push_back({"Mortar Section", era, 2, 0, {"Medium Mortar", "Medium Mortar", "Forward Observer"}});
      v.push_back({"Field Battery", era, 2, 1, {"Forward Observer", "Field Howitzer", "Field Howitzer", "Field Howitzer", "Field Howitzer", "Truck", "Truck"}});
      v.push_back({"Recon Section", era, 4, 0, {"Scout Car", "Scout Car", "Jeep"}});
      v.push_back({"Engineer Sect.", era, 4, 0, {"Engineers", "Engineers", "Truck"}});
      v.push_back({"Transport Col.", era, 4, 0, {"Truck", "Truck", "Truck", "Jeep"}});
      v.push_back({"Off-map Arty", era, 2, 0, {"Off-map Battery"}});
      if (early) {
        v.push_back({"Light Tank Plt", era, 1, 1, {"Light Tank", "Light Tank", "Light Tank"}});
        v.push_back({"Air Strike", era, 5, 0, {"Ground Attack"}});
      } else {
        v.push_back({"Heavy Mortars", era, 2, 0, {"Heavy Mortar", "Heavy Mortar", "Forward Observer"}});
        v.push_back({"SP Battery", era, 2, 1, {"SP Howitzer", "SP Howitzer", "SP Howitzer", "Forward Observer"}});
        v.push_back({"AA Section", era, 4, 0, {"AA Vehicle", "AA Vehicle"}});
        v.push_back({"Rocket Battery", era, 2, 0, {"Rocket Launcher", "Rocket Launcher"}});
        v.push_back({"Air Strike", era, 5, 0, {"Fighter-Bomber"}});
        v.push_back({"Airmobile Plt", era, 5, 1, {"HQ Section", "Rifle Squad", "Rifle Squad", "Transport Helo", "Transport Helo"}});
        v.push_back({"Wheeled Plt", era, 3, 1, {"HQ Section", "Rifle Squad", "Rifle Squad", "Wheeled APC", "Wheeled APC"}});
      }
      if (modern) {
        v.push_back({"Attack Helos", era, 5, 0, {"Attack Helo", "Attack Helo"}});
        v.push_back({"ATGM Platoon", era, 1, 1, {"ATGM Carrier", "ATGM Carrier", "ATGM Carrier"}});
      }
    }
    return v;
  }();
  return list;
}

struct NationStyle {
  int nation;
  int scheme;  // colour scheme of the icons (formats/icon_table.h)
  const char* comment;
};

// The nations the sample data features, in their own colours; every other
// nation number a file can carry (1 to 99: the game's screens offer 1 to
// 92, the editors and the cost calculator's batch walk all 99) gets the
// same tables in a colour scheme picked by its number.
const NationStyle kFeatured[] = {
    {7, 0, "Sample order of battle: olive forces, 1946-2020"},
    {11, 1, "Sample order of battle: green forces, 1946-2020"},
    {12, 5, "Sample order of battle: brown forces, 1946-2020"},
    {44, 2, "Sample order of battle: grey forces, 1946-2020"},
};
constexpr int kLastNation = 99;

NationStyle StyleOf(int nation) {
  for (const NationStyle& n : kFeatured)
    if (n.nation == nation) return n;
  static const char* const kComments[kIconSchemeCount] = {
      "Sample order of battle: olive forces, 1946-2020", "Sample order of battle: green forces, 1946-2020",
      "Sample order of battle: grey forces, 1946-2020",  "Sample order of battle: sand forces, 1946-2020",
      "Sample order of battle: white forces, 1946-2020", "Sample order of battle: brown forces, 1946-2020"};
  const int scheme = nation % kIconSchemeCount;
  return {nation, scheme, kComments[scheme]};
}

void SetName(char* to, const std::string& name, size_t capacity) {
  std::memset(to, 0, capacity + 1);
  std::memcpy(to, name.data(), std::min(name.size(), capacity));
}

void FillUnit(OobUnitRecord& u, const UnitDesign& s, const NationStyle& n) {
  SetName(u.name, s.name, kOobNameLength);
  u.unitClass = s.cls;
  u.icon = static_cast<uint16_t>(IconNumber(s.iconKind, n.scheme));
  u.winterIcon = static_cast<uint16_t>(IconNumber(s.iconKind, 4));
  u.desertIcon = static_cast<uint16_t>(IconNumber(s.iconKind, 3));
  u.picture = static_cast<uint16_t>(UnitPictureNumber(u.icon));
  u.size = s.size;
  u.crew = s.crew;
  std::copy(std::begin(s.weapons), std::end(s.weapons), u.weapons);
  std::copy(std::begin(s.rounds), std::end(s.rounds), u.rounds);
  u.speed = s.speed;
  std::copy(std::begin(s.steel), std::end(s.steel), u.steelArmour);
  std::copy(std::begin(s.heat), std::end(s.heat), u.heatArmour);
  u.radio = s.era == kEarly ? 60 : (s.era == kMiddle ? 80 : 95);
  u.firstYear = kEraSpans[s.era].firstYear;
  u.lastYear = kEraSpans[s.era].lastYear;
  u.firstMonth = 1;
  u.lastMonth = 12;
  u.cost = s.cost;
  u.nation = static_cast<uint8_t>(n.nation);
  u.fireControl = s.fireControl;
  u.rangeFinder = s.rangeFinder;
  u.stabiliser = s.stabiliser;
  u.vision = s.vision;
  u.smokeDischargers = s.smoke;
  u.carry = s.carry;
  u.weight = s.weight;
  u.moveClass = s.moveClass;
  u.rateOfFire = 2;
  u.survivability = s.size >= 4 ? 3 : 1;
  u.unitSound = s.sound;
  if (s.weapons[0] >= 13 && s.weapons[0] <= 16) {
    u.sabotRounds = s.era == kEarly ? 0 : 10;
    u.heatRounds = s.era == kEarly ? 0 : 6;
  }
  // The guided missile as a first weapon: the rounds the list gives it are
  // its HEAT rounds.
  if (s.weapons[0] == kGuidedMissile) {
    u.heatRounds = s.rounds[1];
    u.rounds[1] = 0;
  }
  for (int w = 0; w < 4; ++w) u.weaponSounds[w] = s.weapons[w] ? static_cast<uint8_t>(s.weapons[w] <= 5 ? 2 : 9) : 0;
}

void FillWeapon(OobWeaponRecord& w, const WeaponDesign& s) {
  SetName(w.name, s.name, kOobNameLength);
  w.weaponClass = s.cls;
  w.size = s.size;
  w.warhead = s.warhead;
  w.hePenetration = s.hePen;
  w.heKill = s.heKill;
  w.apPenetration = s.apPen;
  w.apKill = s.apKill;
  w.accuracy = s.accuracy;
  w.range = s.range;
  w.sabotRange = s.sabotRange;
  w.sabotPenetration = s.sabotPen;
  w.heatPenetration = s.heatPen;
}

int FormationIndex(const char* name, Era era) {
  const auto& forms = Formations();
  for (size_t i = 0; i < forms.size(); ++i)
    if (forms[i].era == era && std::strcmp(forms[i].name, name) == 0) return static_cast<int>(i) + 1;
  return 0;
}

}  // namespace

int FormationNumber(const char* name, int era) { return FormationIndex(name, static_cast<Era>(era)); }

std::unique_ptr<OobFileData> BuildOob(int nation) {
  if (nation < 1 || nation > kLastNation) return nullptr;
  const NationStyle kept = StyleOf(nation);
  const NationStyle* style = &kept;
  auto data = std::make_unique<OobFileData>();
  std::memset(data->comment, 0, sizeof data->comment);
  std::memset(data->weapons, 0, sizeof data->weapons);
  std::memset(data->units, 0, sizeof data->units);
  std::memset(data->formations, 0, sizeof data->formations);
  SetName(data->comment, style->comment, kOobCommentLength);
  for (int i = 0; i < kWeaponCount; ++i) FillWeapon(data->weapons[i + 1], kWeapons[i]);
  for (int i = 0; i < kUnitCount; ++i) FillUnit(data->units[i + 1], kUnits[i], *style);
  FillUnit(data->units[kCrewEntry], kCrew, *style);

  const auto& forms = Formations();
  for (size_t i = 0; i < forms.size(); ++i) {
    const FormationDesign& f = forms[i];
    OobFormationRecord& r = data->formations[i + 1];
    SetName(r.name, f.name, kOobNameLength);
    r.nation = static_cast<uint8_t>(nation);
    r.purchasePage = f.page;
    r.type = f.type;
    // The formation serves while every unit in it serves.
    int from = kEraSpans[f.era].firstYear, to = kEraSpans[f.era].lastYear;
    for (size_t k = 0; k < f.members.size() && k < kOobFormationSlots; ++k) {
      const char* m = f.members[k];
      if (m[0] == '@') {
        r.slots[k] = static_cast<uint16_t>(1000 + FormationIndex(m + 1, f.era));
        continue;
      }
      const int unit = UnitNumber(m, f.era);
      r.slots[k] = static_cast<uint16_t>(unit);
      if (unit > 0) {
        from = std::max<int>(from, kEraSpans[kUnits[unit - 1].era].firstYear);
        to = std::min<int>(to, kEraSpans[kUnits[unit - 1].era].lastYear);
      }
    }
    r.fromYear = static_cast<uint8_t>(from);
    r.toYear = static_cast<uint8_t>(to);
    r.fromMonth = 1;
    r.toMonth = 12;
  }
  return data;
}

std::vector<int> OobNations() {
  std::vector<int> v;
  for (int n = 1; n <= kLastNation; ++n) v.push_back(n);
  return v;
}

std::vector<int> FeaturedOobNations() {
  std::vector<int> v;
  for (const NationStyle& n : kFeatured) v.push_back(n.nation);
  return v;
}

void WriteOobFiles(Output& out) {
  for (int nation : OobNations()) {
    const std::unique_ptr<OobFileData> data = BuildOob(nation);
    out.Write("game data/oobs/" + OobFileName(nation), WriteOobImage(*data));
  }
}

}  // namespace sampledata
