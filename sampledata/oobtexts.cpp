// Formation and unit texts of the shipped orders of battle, written from the
// records themselves: what a formation holds and when it serves, and a
// unit's period, crew, speed, weapons and armour.
#include "sampledata/oobtexts.h"

#include <cstdio>
#include <memory>
#include <string>

#include "formats/oob.h"
#include "sampledata/oob.h"
#include "sampledata/output.h"
#include "sampledata/text_box.h"

namespace sampledata {

namespace {

// Indexed by the record's type, 0 to 5; FormationText uses "formation" for any higher type.
const char* const kFormationKinds[] = {"section", "platoon", "company", "second-rate company", "naval group",
                                       "battalion headquarters"};

// Years are stored as offsets from 1900, so 85 and 120 give "1985 to 2020".
std::string Years(int first, int last) {
  return std::to_string(1900 + first) + " to " + std::to_string(1900 + last);
}

// Lists each nonzero slot. A value below 1000 is a unit number, and 1000 plus n names formation n.
std::string FormationText(const OobFileData& d, int f) {
  const OobFormationRecord& r = d.formations[f];
  std::string t = std::string(r.name) + "\n\n";
  t += std::string("A ") + (r.type < 6 ? kFormationKinds[r.type] : "formation") + " in service from " +
       Years(r.fromYear, r.toYear) + ".\n\nIt holds:\n";
  for (uint16_t s : r.slots) {
    if (s == 0) continue;
    if (s < 1000)
      t += std::string("  ") + d.units[s].name + "\n";
    else if (s - 1000 < kOobFormationEntries)
      t += std::string("  ") + d.formations[s - 1000].name + "\n";
  }
  return t;
}

// Weapons are joined after "Armed with"; with none, the sentence is left out.
std::string UnitText(const OobFileData& d, int u) {
  const OobUnitRecord& r = d.units[u];
  std::string t = std::string(r.name) + "\n\nIn service from " + Years(r.firstYear, r.lastYear) + ". Crew " +
                  std::to_string(r.crew) + ", speed " + std::to_string(r.speed) + ".\n";
  bool any = false;
  for (int w = 0; w < 4; ++w) {
    if (r.weapons[w] == 0) continue;
    t += std::string(any ? ", " : "Armed with ") + d.weapons[r.weapons[w]].name;
    any = true;
  }
  if (any) t += ".\n";
  // The armour line appears only when the hull or turret front is nonzero, and "sides" reports
  // steelArmour[1].
  if (r.steelArmour[0] || r.steelArmour[3])
    t += "Armour: hull front " + std::to_string(r.steelArmour[0]) + ", turret front " + std::to_string(r.steelArmour[3]) +
         ", sides " + std::to_string(r.steelArmour[1]) + ".\n";
  if (r.carry) t += "Carries troops or loads.\n";
  return t;
}

}  // namespace

// Builds every nation's records afresh and names each text by nation and entry, three digits each,
// for example ft007012.txt. Entry 0 and entries with an empty name get no text.
void WriteOobTexts(Output& out) {
  for (int nation : OobNations()) {
    const std::unique_ptr<OobFileData> d = BuildOob(nation);
    char path[64];
    for (int f = 1; f < kOobFormationEntries; ++f) {
      if (d->formations[f].name[0] == 0) continue;
      std::snprintf(path, sizeof path, "game data/text/ft%03d%03d.txt", nation, f);
      out.WriteText(path, TextBoxText(FormationText(*d, f)));
    }
    for (int u = 1; u < kOobUnitEntries; ++u) {
      if (d->units[u].name[0] == 0) continue;
      std::snprintf(path, sizeof path, "game data/text/et%03d%03d.txt", nation, u);
      out.WriteText(path, TextBoxText(UnitText(*d, u)));
    }
  }
}

}  // namespace sampledata
