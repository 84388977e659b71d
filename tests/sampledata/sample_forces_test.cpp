// The forces of the shipped order-of-battle files as the rules see them:
// every unit type sits in a class whose name fits its own (the rules pick
// tanks, scouts and carriers out by class), and no type claims a sight
// from after its time.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "ai/armour_reinforcements.h"
#include "formats/ini_profile.h"
#include "formats/oob.h"
#include "tests/support/test_env.h"
#include "world/class_tables.h"

namespace fs = std::filesystem;

namespace {

fs::path GameData() { return testenv::SampleDataDir() / "game data"; }

bool HoldsOneOf(const std::string& text, const std::string& words) {
  std::stringstream list(words);
  std::string word;
  while (std::getline(list, word, '|'))
    if (text.find(word) != std::string::npos) return true;
  return false;
}

// The shipped file of a nation; null, with the reader's error added to
// `wrong`, when it does not read.
std::unique_ptr<OobFileData> ReadShipped(int nation, std::set<std::string>* wrong) {
  auto data = std::make_unique<OobFileData>();
  std::string error;
  if (ReadOobFile((GameData() / "oobs" / OobFileName(nation)).string(), data.get(), &error, nation))
    return data;
  wrong->insert(error);
  return nullptr;
}

// What the rules do with a class: tanks (the classes the computer holds
// back as armour; light tanks scout instead), armoured carriers (class
// category 2) and soft transport (category 6) are picked out by class.
enum Role { kOther, kTank, kCarrier, kTransport };

// Each type of the files by its stored name (15 characters at most): words
// one of which the name of its class holds, as the editors and the screens
// name classes, and what the rules must take it for.
struct Fit {
  const char* type;
  const char* classWords;
  Role role;
};
const Fit kFits[] = {
    {"Rifle Squad", "Infantry", kOther},
    {"HQ Section", "HQ", kOther},
    {"Engineers", "Engineer", kOther},
    {"MG Team", "Machinegun|MG", kOther},
    {"AT Team", "Inf-AT", kOther},
    {"ATGM Team", "Inf-AT|ATGM", kOther},
    {"Forward Observe", "Forward Observer", kOther},
    {"Medium Mortar", "Mortar", kOther},
    {"Heavy Mortar", "Heavy Mortar", kOther},
    {"AT Gun", "Anti-Tank Gun|AT Gun", kOther},
    {"Field Howitzer", "Field Gun|Howitzer", kOther},
    {"Medium Tank", "Medium Tank", kTank},
    {"Battle Tank", "Main Battle Tank", kTank},
    {"Main Tank", "Main Battle Tank", kTank},
    {"Light Tank", "Light Tank", kOther},
    {"Scout Car", "Scout|Armoured Car", kOther},
    {"Tracked APC", "APC-tracked", kCarrier},
    {"Fighting Veh.", "APC|IFV", kCarrier},
    {"Wheeled APC", "APC-wheeled", kCarrier},
    {"SP Howitzer", "SP-Artillery|SP Howitzer", kOther},
    {"AA Vehicle", "SP-Flak|SPAA", kOther},
    {"ATGM Carrier", "SP-AT|ATGM", kOther},
    {"Rocket Launcher", "Rocket", kOther},
    {"Truck", "Truck", kTransport},
    {"Jeep", "Utility Vehicle", kTransport},
    {"Transport Helo", "Helicopter", kOther},
    {"Attack Helo", "Attack Helicopter", kOther},
    {"Fighter-Bomber", "Fighter-Bomber", kOther},
    {"Ground Attack", "Fighter-Bomber", kOther},
    {"Off-map Battery", "Off-Map Artillery", kOther},
    {"Crew", "Crew", kOther},
};

// A vision of 40 or more is a thermal sight or ground radar to the rules
// (and to the cost calculator, which prices it so); none served before the
// late seventies.
constexpr int kThermalVision = 40;
constexpr int kFirstThermalYear = 75;

TEST(SampleForces, EveryTypeFitsItsNameAndDate) {
  const std::string ini = (testenv::SampleDataDir() / "rosterwright" / "RWHXM.ini").string();
  std::map<int, std::string> classNames;  // read once a class
  const auto className = [&](int cls) {
    auto it = classNames.find(cls);
    if (it == classNames.end())
      it = classNames
               .emplace(cls,
                        IniGetString("UnitClassNames", ("UnitClass" + std::to_string(cls)).c_str(),
                                     "", ini.c_str()))
               .first;
    return it->second;
  };
  std::map<std::string, const Fit*> fits;
  for (const Fit& f : kFits) fits[f.type] = &f;
  std::set<std::string> wrong, seen;
  for (int nation = 1; nation <= 99; ++nation) {
    const std::unique_ptr<OobFileData> data = ReadShipped(nation, &wrong);
    if (!data) continue;
    for (int u = 1; u < kOobUnitEntries; ++u) {
      const OobUnitRecord& r = data->units[u];
      if (r.name[0] == 0) continue;
      const std::string type = r.name;
      const int cls = r.unitClass;
      seen.insert(type);
      const auto fit = fits.find(type);
      if (fit == fits.end()) {
        wrong.insert(type + ": no row in this table");
        continue;
      }
      const std::string what =
          type + " of class " + std::to_string(cls) + " \"" + className(cls) + "\"";
      if (!HoldsOneOf(className(cls), fit->second->classWords))
        wrong.insert(what + ": the class name holds none of " + fit->second->classWords);
      if (r.vision >= kThermalVision && r.firstYear < kFirstThermalYear)
        wrong.insert(type + " in service from " + std::to_string(1900 + r.firstYear) + ": vision " +
                     std::to_string(r.vision) + " is a thermal sight");
      const Role role = fit->second->role;
      const int category = gClassCategory[static_cast<size_t>(cls)];
      if (IsTankClass(static_cast<uint8_t>(cls)) != (role == kTank))
        wrong.insert(what + (role == kTank ? ": not a tank class" : ": a tank class"));
      if ((category == 2) != (role == kCarrier))
        wrong.insert(what +
                     (role == kCarrier ? ": not an armoured carrier" : ": an armoured carrier"));
      if ((category == 6) != (role == kTransport))
        wrong.insert(what + (role == kTransport ? ": not soft transport" : ": soft transport"));
    }
  }
  std::string list;
  for (const std::string& w : wrong) list += "\n  " + w;
  EXPECT_TRUE(wrong.empty()) << list;
  EXPECT_EQ(seen.size(), std::size(kFits)) << "every row of the table names a type of the files";
}

// The weapons as the rules read them: an AP penetration of 222 marks a
// HEAT weapon in a slot other than the first, where AP rounds are all a
// slot counts; as a first weapon the same missile fires the HEAT rounds the
// type counts apart. A heavy MG is the machine gun that fires at aircraft
// too (weapon class 4), not a light gun.
TEST(SampleForces, EveryWeaponIsCarriedAsTheRulesReadIt) {
  constexpr uint8_t kHeatMark = 222;
  constexpr uint8_t kAntiAircraftMg = 4;
  std::set<std::string> wrong;
  for (int nation = 1; nation <= 99; ++nation) {
    const std::unique_ptr<OobFileData> data = ReadShipped(nation, &wrong);
    if (!data) continue;
    for (int w = 1; w < kOobWeaponEntries; ++w) {
      const OobWeaponRecord& r = data->weapons[w];
      if (r.name[0] != 0 && HoldsOneOf(r.name, "Heavy MG") && r.weaponClass != kAntiAircraftMg)
        wrong.insert(std::string(r.name) + ": weapon class " + std::to_string(r.weaponClass));
    }
    for (int u = 1; u < kOobUnitEntries; ++u) {
      const OobUnitRecord& r = data->units[u];
      const int first = r.weapons[0];
      if (r.name[0] == 0 || first == 0 || data->weapons[first].apPenetration != kHeatMark) continue;
      if (r.rounds[1] != 0 || r.heatRounds == 0)
        wrong.insert(std::string(r.name) + ": first weapon " + data->weapons[first].name + " with " +
                     std::to_string(r.rounds[1]) + " AP and " + std::to_string(r.heatRounds) +
                     " HEAT rounds");
    }
  }
  std::string list;
  for (const std::string& w : wrong) list += "\n  " + w;
  EXPECT_TRUE(wrong.empty()) << list;
}

}  // namespace
