/*
 * Produces the launcher's files: four page pictures as JPEGs at quality 85, the editor settings
 * text naming nations 1..99 and unit classes 0..255, and three sets of order-of-battle files.
 * Nation names come from a table built once: shipped nations keep fixed names, and the rest get
 * seeded syllable pairs, so each run yields the same names. Every set calls BuildOob anew for each
 * file, so the cost and comment edits made for one set stay out of the others.
 */
#include "sampledata/launcher.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

#include "formats/oob.h"
#include "sampledata/oob.h"
#include "sampledata/output.h"
#include "sampledata/pictures.h"
#include "sampledata/splash.h"

namespace sampledata {

namespace {

// The nations that ship an order-of-battle file have fixed names; the
// others get invented names built from syllables.
struct FixedName {
  int nation;
  const char* name;
};
// These names are placed first and entered into the used set, so no invented name can repeat one.
const FixedName kShippedNames[] = {
    {7, "Westmark"}, {11, "Borovia"}, {12, "Carolan"}, {44, "Hallstein"}};

const char* const kNameStarts[] = {"Al",  "Bel", "Cor", "Dor", "El",  "Fen", "Gal", "Har",
                                   "Ist", "Kal", "Lor", "Mar", "Nor", "Or",  "Pel", "Ros",
                                   "Sal", "Tar", "Ul",  "Val", "Zor", "Quen"};
const char* const kNameEnds[] = {"ania", "avia", "esia", "onia", "istan", "mark",
                                 "land", "ovia", "eria", "ador", "burg",  "mont"};

const std::vector<std::string>& NationNames() {
  // Built on first call only; later calls return the same table.
  static const std::vector<std::string> names = [] {
    // Sized 100 so that a nation number indexes its name directly; slot 0 stays empty.
    std::vector<std::string> v(100);
    std::set<std::string> used;
    for (const FixedName& f : kShippedNames) {
      v[static_cast<size_t>(f.nation)] = f.name;
      used.insert(f.name);
    }
    // A fixed seed with a fixed draw order (end syllable, then start) gives the same names every
    // run.
    Rng rng(4711);
    for (int n = 1; n <= 99; ++n) {
      // Skips the four shipped nations and keeps their fixed names.
      if (!v[static_cast<size_t>(n)].empty()) continue;
      std::string name;
      // Redraws on a clash. 22 starts times 12 ends give 264 pairs, far more than the 95 names
      // needed.
      do {
        const char* end = kNameEnds[rng.Below(static_cast<int>(std::size(kNameEnds)))];
        name = std::string(kNameStarts[rng.Below(static_cast<int>(std::size(kNameStarts)))]) + end;
      } while (used.count(name));
      used.insert(name);
      v[static_cast<size_t>(n)] = name;
    }
    return v;
  }();
  return names;
}

// Names of the unit classes the sample files use and of the common ones
// around them; the rest are numbered.
const char* const kClassNames[64] = {
    "Fort",
    "Infantry",
    "Inf-AT",
    "Cavalry",
    "Machinegun",
    "Mortar",
    "Anti-Tank Gun",
    "Infantry Gun",
    "Flak",
    "Field Gun",
    "Off-Map Artillery",
    "Armoured Car",
    "Light Tank",
    "Medium Tank",
    "Heavy Tank",
    "CS-Tank",
    "Infantry Gun",
    "Flame-Tank",
    "Assault Gun",
    "Tank Destroyer",
    "Engineer",
    "SP-Artillery",
    "SP-Flak",
    "APC-wheeled",
    "Halftrack",
    "APC-tracked",
    "Utility Vehicle",
    "Medium Truck",
    "Heavy Truck",
    "Infantry AA MG",
    "SP SAM",
    "Rocket",
    "Scout Vehicle",
    "Amphib",
    "Heavy Amphib",
    "Amphib Tank",
    "Mineclear Tank",
    "Engineer Tank",
    "SP-Mortar",
    "SP-Gun",
    "Heavy Infantry",
    "Landing Barge",
    "Assault Boat",
    "LCS",
    "Fighter-Bomber",
    "Sniper",
    "LCG",
    "Glider",
    "Barge-Carrier",
    "Motorcycle",
    "Light Aircraft",
    "Light Infantry",
    "Wheeled SP-AT",
    "Helicopter",
    "Crew",
    "HQ",
    "Ammo Carrier",
    "FO Vehicle",
    "Scout",
    "Main Battle Tank",
    "Cargo Plane",
    "Transport Aircraft",
    "Level Bomber",
    "Forward Observer",
};

// Classes below 64 come from the table: 12 gives "Light Tank". Three higher classes have names of
// their own, and any other, such as 100, gives "Class 100".
std::string ClassName(int c) {
  if (c < 64) return kClassNames[c];
  switch (c) {
    case 151:
      return "Rocket Launcher";
    case 152:
      return "Heavy Mortar";
    case 203:
      return "Attack Helicopter";
    default:
      return "Class " + std::to_string(c);
  }
}

// Zeroing the whole buffer first means a short text leaves no earlier bytes behind. Longer text is
// cut to kOobCommentLength bytes.
void SetComment(OobFileData& data, const std::string& text) {
  std::memset(data.comment, 0, sizeof data.comment);
  std::memcpy(data.comment, text.data(),
              std::min(text.size(), static_cast<size_t>(kOobCommentLength)));
}

}  // namespace

std::string SampleNationName(int nation) {
  // Outside 1..99 the result is an empty string.
  return nation >= 1 && nation <= 99 ? NationNames()[static_cast<size_t>(nation)] : std::string();
}

std::string EditorSettingsText() {
  // Sections and keys in INI form, with CRLF line ends.
  std::string t = "[Rosterwright]\r\nTransparentColour=240\r\nHints=1\r\nHintDelay=1\r\n";
  t += "\r\n[NationNames]\r\n";
  for (int n = 1; n <= 99; ++n)
    t += "obat" + std::to_string(n) + "=" + SampleNationName(n) + "\r\n";
  t += "\r\n[UnitClassNames]\r\n";
  for (int c = 0; c < 256; ++c) t += "UnitClass" + std::to_string(c) + "=" + ClassName(c) + "\r\n";
  return t;
}

void WriteLauncherFiles(Output& out) {
  // Main, Misc, Help and Utilities pages.
  out.Write("game data/pictures/interface/MCPPic.jpg", CanvasJpeg(TitleScene(false), 85));
  out.Write("game data/pictures/interface/MCPPic1.jpg", CanvasJpeg(LcdBackdrop(0), 85));
  out.Write("game data/pictures/interface/MCPPic2.jpg", CanvasJpeg(LcdBackdrop(1), 85));
  out.Write("game data/pictures/interface/MCPPic3.jpg", CanvasJpeg(LcdBackdrop(2), 85));

  out.WriteText("rosterwright/RWHXM.ini", EditorSettingsText());

  // The default set is the shipped files as they are.
  for (int nation : OobNations())
    out.Write("game data/oobs/default oobs/" + OobFileName(nation),
              WriteOobImage(*BuildOob(nation)));
  // "Costly Armour": the featured nations, units of the tank classes a
  // quarter dearer. "Two Nations": only the first two, with a new comment.
  for (int nation : FeaturedOobNations()) {
    std::unique_ptr<OobFileData> data = BuildOob(nation);
    SetComment(*data, "Custom set: armour a quarter dearer");
    // The loop starts at entry 1, so entry 0 is never repriced.
    for (int u = 1; u < kOobUnitEntries; ++u) {
      const int unitClass = data->units[u].unitClass;
      const uint16_t cost = data->units[u].cost;
      // Classes 12 to 15 (light, medium, heavy and CS tanks) and 59 (main battle tank). Integer
      // division rounds the added quarter down: a cost of 100 becomes 125, and 3 stays 3.
      const bool tank = (unitClass >= 12 && unitClass <= 15) || unitClass == 59;
      if (tank)
        data->units[u].cost = static_cast<uint16_t>(cost + cost / 4);
    }
    out.Write("game data/oobs/custom oobs/Costly Armour/" + OobFileName(nation),
              WriteOobImage(*data));
  }
  const std::vector<int> nations = FeaturedOobNations();
  // The size check keeps a list with fewer than two featured nations in range; then only the
  // nations it has are written.
  for (size_t i = 0; i < 2 && i < nations.size(); ++i) {
    std::unique_ptr<OobFileData> data = BuildOob(nations[i]);
    SetComment(*data, "Custom set: two nations only");
    out.Write("game data/oobs/custom oobs/Two Nations/" + OobFileName(nations[i]),
              WriteOobImage(*data));
  }
}

}  // namespace sampledata
