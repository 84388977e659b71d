// Leader names and rank titles of the nations the data set ships: invented
// names built from syllables in a style per nation, one per line.
#include "sampledata/texts.h"

#include <cstdio>

#include "sampledata/output.h"

namespace sampledata {

namespace {

struct NameStyle {
  int nation;
  std::vector<const char*> first, middle, last;
  std::vector<const char*> ranks;  // 11 titles, ranks 0..10
};

const std::vector<NameStyle>& Styles() {
  static const std::vector<NameStyle> styles = {
      {7,
       {"Har", "Wel", "Ash", "Brom", "Cal", "Dun", "Fen", "Gar", "Mor", "Pem"},
       {"ling", "wick", "ford", "ham", "ton", "by", "ley", "mere"},
       {"", "s", "e", "er"},
       {"Rec", "Pte", "LCpl", "Sgt", "2Lt", "Lt", "Capt", "Maj", "LtCol", "Col", "Gen"}},
      {11,
       {"Vol", "Bor", "Kras", "Mir", "Dro", "Zhel", "Lav", "Sok", "Grom", "Tver"},
       {"an", "ov", "ich", "en", "ar", "uk"},
       {"ov", "in", "ev", "sky", "enko"},
       {"Rec", "Ryad", "Efr", "Serzh", "MlLt", "Lt", "Kapt", "Maj", "PPolk", "Polk", "Gen"}},
      {12,
       {"Hol", "Bar", "Kel", "Mad", "Cro", "Dal", "Fair", "Bran", "Whit", "Stan"},
       {"den", "ton", "ris", "ley", "ford", "well"},
       {"", "s", "er", "son"},
       {"Rec", "Pvt", "Cpl", "Sgt", "2Lt", "1Lt", "Cpt", "Maj", "LtC", "Col", "Gen"}},
      {44,
       {"Ber", "Hal", "Kes", "Lin", "Rau", "Stei", "Wald", "Adl", "Eck", "Fal"},
       {"ner", "berg", "mann", "hof", "dorf", "bach"},
       {"", "er", "s", "t"},
       {"Rek", "Sold", "Gefr", "Feldw", "Lt", "OLt", "Hptm", "Maj", "OTL", "Oberst", "Gen"}},
  };
  return styles;
}

std::string LeaderName(const NameStyle& s, int k) {
  Rng rng(static_cast<uint32_t>(s.nation * 100 + k));
  const char initial = static_cast<char>('A' + rng.Below(26));
  std::string surname = s.first[static_cast<size_t>(rng.Below(static_cast<int>(s.first.size())))];
  surname += s.middle[static_cast<size_t>(rng.Below(static_cast<int>(s.middle.size())))];
  surname += s.last[static_cast<size_t>(rng.Below(static_cast<int>(s.last.size())))];
  std::string name = std::string(1, initial) + ". " + surname;
  return name.substr(0, 15);
}

}  // namespace

void WriteNationTexts(Output& out) {
  for (const NameStyle& s : Styles()) {
    char path[64];
    std::string names;
    for (int k = 0; k < 100; ++k) names += LeaderName(s, k) + "\n";
    std::snprintf(path, sizeof path, "game data/names/ldr%02d.dat", s.nation);
    out.WriteText(path, names);
    std::string ranks;
    for (const char* r : s.ranks) ranks += std::string(r) + "\n";
    std::snprintf(path, sizeof path, "game data/ranks/rnk%02d.dat", s.nation);
    out.WriteText(path, ranks);
  }
}

}  // namespace sampledata
