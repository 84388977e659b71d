// Leader names and rank titles of the nations the data set ships: invented
// names built from syllables, one per line. The featured nations have a
// style of their own; every other nation borrows one of theirs, with names
// of its own drawn from it, so no nation's leaders go without names.
#include "sampledata/texts.h"

#include <cstdio>

#include "sampledata/oob.h"

#include "sampledata/output.h"
#include "sampledata/text_box.h"

namespace sampledata {

namespace {

// A leader's surname is one piece from each of first, middle and last, in that order.
struct NameStyle {
  // The nation that owns this style. StyleOf matches it exactly before falling back to borrowing.
  int nation;
  std::vector<const char*> first, middle, last;
  std::vector<const char*> ranks;  // 11 titles, ranks 0..10
};

// The static vector is built on first use and shared by every later call. It holds four styles,
// for nations 7, 11, 12 and 44. Each has 11 rank titles.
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

// The featured nation's own style, or the one a nation borrows.
const NameStyle& StyleOf(int nation) {
  const std::vector<NameStyle>& styles = Styles();
  for (const NameStyle& s : styles)
    if (s.nation == nation) return s;
  // A nation with no style of its own borrows one by taking its number modulo the style count. For
  // example, nation 9 gives 9 % 4 = 1, so it uses the style of nation 11.
  return styles[static_cast<size_t>(nation) % styles.size()];
}

std::string LeaderName(const NameStyle& s, int nation, int k) {
  // The seed nation * 100 + k fixes each name. The draws happen in a fixed order (initial, then
  // the three pieces), and changing that order would change every name.
  Rng rng(static_cast<uint32_t>(nation * 100 + k));
  // The initial is any capital letter from A to Z, followed by ". ".
  const char initial = static_cast<char>('A' + rng.Below(26));
  std::string surname = s.first[static_cast<size_t>(rng.Below(static_cast<int>(s.first.size())))];
  surname += s.middle[static_cast<size_t>(rng.Below(static_cast<int>(s.middle.size())))];
  surname += s.last[static_cast<size_t>(rng.Below(static_cast<int>(s.last.size())))];
  std::string name = std::string(1, initial) + ". " + surname;
  // Names are cut to at most 15 characters. With these tables the longest is 14 (an initial, ". "
  // and an 11-letter surname), so the cut never shortens one.
  return name.substr(0, 15);
}

// Help pages by topic: main, turn-file games, the orders phase, deployment,
// the scenario editor and the map generator. A line end here is a line end
// on the screen (see TextBoxText); runs of blanks show as one blank, so the
// key lists give every key a line of its own.
const char* const kHelpPages[6] = {
    "Hexmarch is a game of tactical combat on a map of hexagons, fought between 1946 and 2020.\n\n"
    "From the title menu choose BATTLE to build a battle: pick the nations, the date, the missions and "
    "the map, buy your force by formations, deploy it and fight up to 90 turns. SCENARIOS lists stored "
    "battles, CAMPAIGNS the linked battles whose core units carry over. PREFERENCES sets the display, sound "
    "and rules of play; ENCYCLOPAEDIA shows the units of every nation.\n\n"
    "Each turn both sides give orders in turn: move, fire, call artillery and air support. Spotting, "
    "morale, suppression and command links decide how well orders are carried out.\n\n"
    "Leave a screen with its own button, such as EXIT or CONTINUE. Escape does not leave the orders "
    "phase, the deployment screen or these help pages.\n",
    "In a turn-file (PBEM) game two players exchange saved files. Each player sets a password; the game "
    "saves your turn at the end of your orders phase and you send the file to your opponent, who loads "
    "it from the PBEM GAMES list of the title menu.\n\n"
    "Undo is not available in turn-file games and saving is automatic.\n",
    "Orders phase keys:\n"
    "n - next unit\n"
    "p - previous unit\n"
    "g - next formation HQ\n"
    "h - headquarters menu\n"
    "f - fire at target\n"
    "t - set direct fire target\n"
    "z - attack a hex\n"
    "x - smoke a hex\n"
    "b - plan a bombardment, airborne or spotter mission\n"
    "r - rally (reduce suppression)\n"
    "l - load or unload\n"
    "y - set the firing range\n"
    "+ - zoom in\n"
    "- - zoom out\n"
    "u - clear dark and smoke hexes\n"
    "j - unit menu\n"
    "e - encyclopaedia\n"
    "s - save the game\n"
    "q - end the orders phase\n"
    "? - this help\n\n"
    "Click a unit to select it, then click a hex to move it there. Scroll the map with the arrow keys or by "
    "moving the mouse to the screen edge.\n",
    "Deployment keys:\n"
    "a - deploy a whole formation\n"
    "n - next unit\n"
    "p - previous unit\n"
    "g - next formation\n"
    "w - assign the unit to a new HQ\n"
    "e - entrench all units\n"
    "o - show or hide the deployment hexes\n"
    "x - build minefields, trenches, wire and dragon's teeth\n"
    "b - pre-plan a bombardment\n"
    "l - load a unit onto a vehicle\n"
    "v - show the area the unit can see\n"
    "h - roster\n"
    "+ and - - zoom\n\n"
    "Place your units in the hexes of your deployment zone, then end the deployment to start the battle.\n",
    "The scenario editor builds a battle for later play: choose the nations, date and map, buy and place "
    "both forces, set the objectives and the reinforcement schedule, then save it to a scenario slot.\n\n"
    "The in-game editors change units, leaders and objectives.\n",
    "The map generator lays out ground, hills, rivers, woods, fields, roads and towns from the battle's "
    "location, season and date.\n\n"
    "The map edit screen paints terrain with brushes: choose a tool on the right panel and click hexes on "
    "the map. Save the map to a map slot to use it again.\n",
};

// Closing words, shown one at random when the game ends.
const char* const kEndQuotes[] = {
    "A plan that survives the first hour of battle was a plan for the second hour.",
    "Ground held is worth twice ground taken.",
    "The unit you cannot see is the one that sees you.",
    "Reserves are the only orders that still mean something at dusk.",
    "Smoke hides the enemy from you as well as you from the enemy.",
    "Every river is wider on the day you must cross it.",
    "Artillery does not win the hill; it lets the infantry keep it.",
    "A tank without infantry is a target with an engine.",
    "Command is knowing which message to believe.",
    "The map is flat. The ground never is.",
    "Ammunition is counted twice: before the battle and after it.",
    "Victory goes to the side that makes the second-to-last mistake.",
    "Patience in the defence is a weapon with no range limit.",
    "Scouts cost little and save much.",
    "The enemy has a plan too.",
    "A good position is one you can leave.",
    "Fire without movement is noise; movement without fire is a parade.",
    "Rest the men before the guns, and the guns before the trucks.",
    "The last hex is the hardest.",
    "Closing down. The battlefield is quiet again.",
};

}  // namespace

void WriteEndQuotes(Output& out) {
  // This is the number of quotes in kEndQuotes, taken from the array size.
  const int count = static_cast<int>(sizeof kEndQuotes / sizeof kEndQuotes[0]);
  // Exactly 100 files are written, numbered 1 to 100. The quotes repeat in order, so quote index 0
  // is used for files 1, 21, 41 and so on.
  for (int q = 1; q <= 100; ++q) {
    char path[64];
    std::snprintf(path, sizeof path, "game data/text/endquote%d.txt", q);
    // The added line end gives each quote a final newline, which TextBoxText leaves unmarked
    // because nothing follows it.
    out.WriteText(path, TextBoxText(std::string(kEndQuotes[(q - 1) % count]) + "\n"));
  }
}

void WriteHelpTexts(Output& out) {
  // The topics become help000.txt to help005.txt, in the order of kHelpPages.
  for (int topic = 0; topic < 6; ++topic) {
    char path[64];
    std::snprintf(path, sizeof path, "game data/text/help%03d.txt", topic);
    out.WriteText(path, TextBoxText(kHelpPages[topic]));
  }
}

void WriteNationTexts(Output& out) {
  // Every nation OobNations lists gets a name file, including nations that borrow a style.
  for (int nation : OobNations()) {
    char path[64];
    std::string names;
    // Each file holds 100 names, one per line. k runs from 0 to 99, so no two seeds repeat within
    // a nation.
    for (int k = 0; k < 100; ++k) names += LeaderName(StyleOf(nation), nation, k) + "\n";
    std::snprintf(path, sizeof path, "game data/names/ldr%02d.dat", nation);
    // The name list is written as is, without the line-end marks that TextBoxText adds.
    out.WriteText(path, names);
  }
  // Rank titles of their own for the featured nations; the others use the
  // game's default titles.
  for (const NameStyle& s : Styles()) {
    char path[64];
    std::string ranks;
    for (const char* r : s.ranks) ranks += std::string(r) + "\n";
    std::snprintf(path, sizeof path, "game data/ranks/rnk%02d.dat", s.nation);
    out.WriteText(path, ranks);
  }
}

}  // namespace sampledata
