// The location choice is a cascade of nation groups walked in order (the
// table kGroups at the end). Each group names its nations and its kind:
//  - first-match groups act only while no row has been chosen;
//  - override groups act whenever their nation is in the pair, replacing
//    what they set and keeping what they do not;
//  - final groups act and end the cascade with their row.
// A group's body reads like its region: sequential row draws, ladders of
// villages, town and city, and the few date windows of named battles.
#include "mapgen/battle_location.h"

#include <initializer_list>
#include <string>

#include "world/random.h"
#include "world/scenario.h"
#include "mapgen/generator_vars.h"
#include "mapgen/location_pickers.h"
#include "mapgen/locations.h"

using namespace locdraw;

namespace {

// ---------------------------------------------------------------------------
// The call's state and the small steps the groups are made of.

struct Pick {
  // The two sides' nation codes as passed in. Has and PartnerOf treat them alike, so a group
  // matches its nation on either side of the pair.
  int nation0, nation1;
  // Battle year as passed to PickBattleLocation. It is handed on to the region pickers and is
  // tested directly only in SwedishMountains.
  int year;
  // Seeded from ResetLocationPresets in PickBattleLocation. The cascade skips first-match groups
  // once it is 0 or more, and Israel falls back to a desert row while it is still negative.
  int row;  // -1 while none
  // Drawn once by RollDie(100) before any group runs, so EasternDice and RussiaPact read the same
  // number however many groups run before them.
  int S;    // terrain dice of the eastern regions, drawn once
  bool Has(int n) const { return nation0 == n || nation1 == n; }
  // The other side of nation n (n itself when both sides are n).
  int PartnerOf(int n) const { return nation0 == n ? nation1 : nation0; }
};

// Narrows n to int16_t for RandomBelow; every caller passes a small constant such as 2, 3, 4 or
// 90.
int Dn(int n) { return RandomBelow(static_cast<int16_t>(n)); }
void Rail(int percent) { SetRailwayChance(static_cast<int16_t>(percent)); }
// Draws once and sets the railway chance to percent only when the draw is under below; otherwise
// the earlier chance stands, which is the 0 set at the start of PickBattleLocation unless a group
// changed it. RailWhenBelow(90, 20) with a draw of 15 sets 90; with 20 it leaves the chance alone.
void RailWhenBelow(int percent, int below) {
  if (D99() < below) Rail(percent);
}
// Each call replaces the location name, so within a group the last Name reached wins. That is how
// the ladders turn "x" into "x - Villages" and then "x - Town".
void Name(const std::string& name) { locdraw::Name(name.c_str()); }
// Called at the start of an override's own branch, so a name left by an earlier group is dropped
// even where this group's draws end up setting none.
void ClearName() { locdraw::Name(""); }
void Climate(int c) { gPresetClimate = static_cast<int16_t>(c); }

// Winter: certain in December to February, likely in November and March.
// Returns whether it was set.
bool RuleW() {
  const int m = BattleMonth();
  // Months 12, 1 and 2 set winter without drawing, so they take no random number; months 11 and 3
  // draw once and need more than 60; other months draw nothing.
  if (m == 12 || m == 1 || m == 2 || ((m == 11 || m == 3) && D99() > 60)) {
    Climate(2);
    return true;
  }
  return false;
}
// Winter with the rivers frozen in its coldest months.
void RuleWF() {
  // RuleW runs first in every month. Frozen rivers need January or February, and in those months
  // RuleW always sets winter, so the second test only checks the month.
  if (RuleW() && (BattleMonth() == 1 || BattleMonth() == 2)) gRiverFrozen = 1;
}

// Villages above a, then town above b, then the top level above c.
void Ladder(const std::string& x, int a, int b, int c, int topBase, int topDice) {
  // Each step draws afresh and stops at the first draw at or below its threshold, leaving the name
  // and urban level of the last step reached. Ladder(x, 50, 50, 50, 7, 2) with draws 70 then 30
  // ends on Urban(4) and "x - Villages".
  if (D99() <= a) return;
  Urban(4);
  Name(x + " - Villages");
  if (D99() <= b) return;
  Urban(5);
  Name(x + " - Town");
  if (D99() <= c) return;
  // The top level is topBase plus Dn(topDice), so callers passing 7 and 2 get 7 plus Dn(2).
  Urban(topBase + Dn(topDice));
  Name(x + " - Urban");
}

// The eastern terrain dice: main region p, alternative q, border name.
void EasternDice(Pick& k, const std::string& p, const std::string& q, const char* border) {
  // Each call draws D100 anew, so successive names in one call can switch between p and q.
  auto pq = [&](const char* suffix) { return (D100() < 40 ? q : p) + suffix; };
  // With a draw under 95 the row follows the shared die k.S; otherwise the city branch below sets
  // row 19 whatever S is.
  if (D99() < 95) {
    const int s = k.S;
    // S from 1 to 10 and from 20 to 29 both give row 127; the chain below then catches any other S
    // up to 19 for row 47, up to 39 for row 35, and so on. S = 25 gives row 127, S = 35 gives row
    // 35, S = 85 gives row 19.
    if ((s >= 1 && s <= 10) || (s >= 20 && s <= 29)) {
      k.row = 127;
      Name(pq(""));
    } else if (s <= 19) {
      k.row = 47;
    } else if (s <= 39) {
      k.row = 35;
      Name(pq(""));
    } else if (s <= 49) {
      k.row = 8;
      Name(border);
      Urban(3);
    } else if (s <= 59) {
      k.row = 36;
      Name(pq(""));
    } else if (s <= 69) {
      k.row = 223;
      Name(pq(""));
    } else if (s <= 74) {
      k.row = 167;
      if (D100() < 40) Name(q);
    } else if (s <= 79) {
      k.row = 220;
    } else {
      k.row = 19;
    }
    // The village and town step runs only when gPresetUrban is still 0; it draws up to three times
    // and names the region with a suffix through pq.
    if (D99() < 30 && gPresetUrban == 0) {
      Urban(3);
      if (D100() < 70) {
        Urban(4);
        Name(pq(" (Villages)"));
        if (D99() < 50) {
          Urban(5);
          Name(pq(" (Town)"));
        }
      }
    }
  } else {
    Urban(6 + Dn(4));
    k.row = 19;
    Name(pq(" (City)"));
  }
}

// The rows of the Vietnam war, with the river delta on top.
int VietnamRows(int t, bool delta) {
  // The first pair carries 0 and the last a fixed 70; every pair between takes the caller's t, so
  // one number sets the weights of all the middle rows.
  int row = Rows({{96, 0}, {101, int16_t(t)}, {94, int16_t(t)}, {86, int16_t(t)}, {83, int16_t(t)},
                  {76, int16_t(t)}, {73, int16_t(t)}, {91, int16_t(t)}, {80, int16_t(t)}, {85, int16_t(t)},
                  {87, int16_t(t)}, {89, int16_t(t)}, {200, 70}});
  // The delta draw is taken only when delta is true; Cambodia passes false, so its rows never turn
  // into 168.
  if (delta && D99() > 70) {
    row = 168;
    Name("Mekong Delta Area");
  }
  return row;
}

// Italy, Greece and Turkey: base rows a or b, the hills, and the ladder.
void Mediterranean(Pick& k, const std::string& x, int a, int b, const char* hills) {
  // The first draw is taken before the branch draw and decides a or b only when the second draw is
  // under 81; a first draw above 80 gives b. For Italy (a 221, b 224), draws 85 then 40 give base
  // 224.
  Name(x);
  const int first = D99();
  int base;
  if (D99() < 81) {
    base = first > 80 ? b : a;
  } else {
    base = 239;
    Name(hills);
  }
  // A draw under 81 ends on the base row; otherwise villages begin, the base row is dropped and
  // each later step sets its own row.
  if (D99() < 81) {
    k.row = base;
    return;
  }
  Urban(4);
  Name(x + " - Villages");
  // The row value is drawn before the stop draw, so each step takes two draws whether it stops
  // there or not.
  int draw = D99();
  if (D99() < 61) {
    k.row = draw > 50 ? 224 : 221;
    return;
  }
  Urban(5);
  Name(x + " - Town");
  draw = D99();
  if (D99() < 61) {
    k.row = draw > 40 ? 221 : 19;
    return;
  }
  Urban(6 + Dn(3));
  Name(x + " - Urban");
  k.row = 19;
}

// The first list matches in any year; the second matches only inside InDateWindow(1, 45, 12, 91).
bool CentralEuropean(int partner) {
  if (OneOf(partner, {7, 11, 12, 13, 27, 28, 30, 36, 44})) return true;
  return OneOf(partner, {2, 37, 38, 39, 87}) && InDateWindow(1, 45, 12, 91);
}

// ---------------------------------------------------------------------------
// Central Europe (first-match groups).

void WestGermany(Pick& k, int, int p) {
  // Urban(0) runs even when the partner does not match and no row is set, so the next first-match
  // group still runs.
  Urban(0);
  if (CentralEuropean(p)) k.row = PickGermanyLocation(k.year, BattleMonth(), k.nation0, k.nation1);
}

void Belgium(Pick& k, int, int p) {
  Urban(0);
  if (CentralEuropean(p)) {
    Name("North Germany");
    // A draw above 66 gives row 0, anything else row 9.
    k.row = RollDie(99) > 66 ? 0 : 9;
  } else if (p == 6) {
    Name("Belgium");
    k.row = 14;
  }
}

void UsArmy(Pick& k, int, int p) {
  Urban(0);
  if (CentralEuropean(p))
    k.row = PickSouthGermanyLocation(k.year, BattleMonth(), k.nation0, k.nation1);
}

void Britain(Pick& k, int, int p) {
  Urban(0);
  if (CentralEuropean(p))
    k.row = PickNorthGermanyLocation(k.year, BattleMonth(), k.nation0, k.nation1);
}

void France(Pick& k, int, int p) {
  Urban(0);
  if (CentralEuropean(p)) k.row = PickFranceLocation(k.year, BattleMonth(), k.nation0, k.nation1);
}

void Canada(Pick& k, int, int p) {
  Urban(0);
  if (!CentralEuropean(p)) return;
  // Under 33 takes the northern picker, otherwise the southern one; then, for the listed partners,
  // a draw above 70 replaces either result with row 84.
  if (D99() < 33) k.row = PickNorthGermanyLocation(k.year, BattleMonth(), k.nation0, k.nation1);
  else k.row = PickSouthGermanyLocation(k.year, BattleMonth(), k.nation0, k.nation1);
  if (OneOf(p, {30, 7, 13, 44, 12}) && D99() > 70) {
    Name("Suffield Ranges, Alberta");
    k.row = 84;
  }
}

void Netherlands(Pick& k, int, int p) {
  Urban(0);
  if (!CentralEuropean(p)) return;
  RailWhenBelow(90, 20);
  // Row 64 stands unless a branch below replaces it. Partners 11, 28, 36 and 44 outside the date
  // window fail both tests below and keep 64 with no further draws.
  k.row = 64;
  if (OneOf(p, {7, 12, 13, 30, 27})) {
    if (D99() < 34) {
      Urban(3);
      if (D99() > 66) Urban(4 + Dn(4));
    } else {
      k.row = PickGermanyLocation(k.year, BattleMonth(), k.nation0, k.nation1);
    }
  } else if (InDateWindow(1, 45, 12, 91)) {
    if (D99() < 34) {
      if (D99() < 67) {
        Urban(3);
        if (D99() > 50) Urban(4 + Dn(4));
      } else {
        k.row = D99() > 50 ? 38 : 53;
        Name("Northern Germany");
        if (D99() > 66) Urban(4 + Dn(4));
      }
    } else {
      k.row = PickNorthGermanyLocation(k.year, BattleMonth(), k.nation0, k.nation1);
    }
  }
}

// ---------------------------------------------------------------------------
// The Middle East away from Israel (first-match groups).

void Syria(Pick& k, int, int p) {
  // Returning before Urban(0) leaves the presets and the row untouched, so pairs with nation 4 go
  // on to the later groups undecided by this one.
  if (p == 4) return;
  Urban(0);
  k.row = PickDesertRow(0);
  Name("Middle East");
}

void Jordan(Pick& k, int, int p) {
  if (p == 4) return;
  Urban(0);
  // A draw under 40 passes 1 to PickDesertRow, otherwise 0.
  k.row = PickDesertRow(D99() < 40 ? 1 : 0);
  Name("Middle East");
  if (D99() > 70) {
    // The farmland switch replaces the desert row with 38 and keeps the Middle East name only if
    // it is not reached.
    gSavannah = 1;
    k.row = 38;
    Name("Jordan (Farmland)");
  }
}

void Egypt(Pick& k, int, int p) {
  if (p == 4) return;
  Urban(0);
  k.row = PickDesertRow(1);
  Name("Middle East");
}

void Plo(Pick& k, int, int p) {
  if (p == 4) return;
  Urban(0);
  k.row = PickDesertRow(0);
  Name("Middle East");
  // A three-step ladder with early returns. Each stop keeps the last name set, and the row stays
  // the desert row at every step.
  if (D99() <= 40) return;
  Urban(4);
  Name("Middle East (Villages)");
  if (D99() <= 40) return;
  Urban(5);
  Name("Middle East (Town)");
  if (D99() <= 50) return;
  Urban(6 + Dn(2));
  Name("Middle East (City)");
}

void Lebanon(Pick& k, int, int p) {
  if (p == 4) return;
  Urban(0);
  k.row = PickDesertRow(0);
  Name("Lebanon");
  if (D99() <= 40) return;
  Urban(4);
  Name("Lebanon (Villages)");
  if (D99() <= 40) return;
  Urban(5);
  Name("Lebanon (Town)");
  if (D99() <= 50) return;
  // Only the top step changes the row, to 38, and sets arid and climate 96 along with the city
  // name.
  k.row = 38;
  gArid = 1;
  Climate(96);
  Urban(6 + Dn(2));
  Name("Beirut City");
}

// ---------------------------------------------------------------------------
// Russia against its neighbours (first-match).

// The region name of a Warsaw Pact partner of Russia.
std::string PactName(int p) {
  // Code 51 returns "Slovakia" at once; code 37 is named by the date window from 1/85 to 12/150.
  // Codes with no case, 2 among them, fall to "Poland".
  switch (p) {
    case 37:
    case 51:
      if (p == 51) return "Slovakia";
      return InDateWindow(1, 85, 12, 150) ? "Czech Republic" : "Czechoslovakia";
    case 38: return "Hungary";
    case 36: return "DDR";
    case 39: return "Romania";
    case 87: return "Bulgaria";
    default: return "Poland";
  }
}

void RussiaPact(Pick& k, int p) {
  RailWhenBelow(90, 20);
  const std::string name = PactName(p);
  // A draw of 95 or more makes a city on row 19 and returns before the per-nation rows and the
  // shared die are looked at.
  if (D99() >= 95) {
    Urban(6 + Dn(4));
    k.row = 19;
    Name(name + " (City)");
    return;
  }
  Name(name);
  switch (p) {
    case 37:
    case 51: k.row = 51; break;
    case 38:
      k.row = 52;
      // The second draw is taken only when the first is 25 or more, so row 19 needs a first draw
      // of at least 25 and a second under 40.
      if (D99() < 25) k.row = 63;
      else if (D99() < 40) k.row = 19;
      break;
    case 36:
      k.row = 54;
      if (D99() < 25) k.row = 63;
      break;
    case 39:
      k.row = 50;
      if (D100() < 25) k.row = 167;
      break;
    case 87:
      k.row = 113;
      if (D100() < 33) k.row = 167;
      break;
    default:  // Poland
      if (BattleMonth() == 1 || BattleMonth() == 2) gRiverFrozen = 1;
      k.row = 49;
      if (D100() < 25) k.row = 167;
      if (D99() < 25) k.row = 19;
      break;
  }
  // The shared die can replace the per-nation row: S from 46 to 54 gives 127, any other S up to 64
  // gives 35 (S below 46 included), 65 to 74 gives 16 for the listed partners and may add urban 3,
  // and S above 74 keeps the nation's row.
  if (k.S >= 46 && k.S <= 54) {
    k.row = 127;
  } else if (k.S <= 64) {
    k.row = 35;
  } else if (k.S <= 74) {
    if (OneOf(p, {37, 38, 39, 51})) k.row = 16;
    if (D99() < 30) Urban(3);
  }
  // The same village and town step as in EasternDice, named after the partner's region.
  if (D99() < 30 && gPresetUrban == 0) {
    Urban(3);
    if (D100() < 70) {
      Urban(4);
      Name(name + " (Villages)");
      if (D99() < 50) {
        Urban(5);
        Name(name + " (Town)");
      }
    }
  }
}

void Russia(Pick& k, int, int p) {
  Urban(0);
  // Partner 79 uses the eastern dice with rail and frozen rivers; the pact list, 34 and 11 each
  // have a branch. Any other partner sets no row, so later first-match groups still run.
  if (p == 79) {
    RailWhenBelow(90, 20);
    if (BattleMonth() == 1 || BattleMonth() == 2) gRiverFrozen = 1;
    EasternDice(k, "Ukraine", "Russia", "Ukraine/Russia Border");
  } else if (OneOf(p, {2, 36, 37, 38, 39, 51, 87})) {
    RussiaPact(k, p);
  } else if (p == 34) {
    SetSavannahInSummer();
    // The Italian branch draws its row, then up to four further steps, each replacing the row and
    // name of the one before.
    k.row = D99() > 80 ? 224 : 221;
    RailWhenBelow(90, 20);
    Name("Italy");
    if (D99() > 80) {
      k.row = 239;
      Name("Northern Italy");
    }
    if (D99() > 80) {
      Urban(4);
      k.row = D99() > 50 ? 224 : 221;
      Name("Italy - Villages");
      if (D99() > 60) {
        Urban(5);
        k.row = D99() > 40 ? 221 : 19;
        Name("Italy - Town");
        if (D99() > 60) {
          k.row = 19;
          Urban(6 + Dn(3));
          Name("Italy - Urban");
        }
      }
    }
  } else if (p == 11) {
    // Partner 11 here means both sides are 11, because PartnerOf(11) returns the other side
    // whenever only one side is 11.
    k.row = PickRussiaLocation(k.year, BattleMonth(), k.nation0, k.nation1);
  }
}

// ---------------------------------------------------------------------------
// Iberia and Denmark.

void Iberia(Pick& k, const std::string& x) {
  // A draw above 70 forces row 2 with a town; a further draw above 66 raises urban to 7 plus Dn(3)
  // on the same row. Portugal is the only caller.
  k.row = Rows({{16, 0}, {2, 60}, {107, 60}});
  Name(x);
  if (D99() > 70) {
    k.row = 2;
    Urban(5);
    Name(x + " - Town");
    if (D99() > 66) {
      Urban(7 + Dn(3));
      Name(x + " - Urban");
    }
  }
}

void Portugal(Pick& k, int, int) {
  // Savannah and climate are set before Urban(0) and the Iberian draws.
  SetSavannahInSummer();
  Climate(96);
  Urban(0);
  Iberia(k, "Portugal");
}

void Spain(Pick& k, int, int) {
  // An override group: it runs whenever 33 is in the pair and replaces any row a first-match group
  // set before it.
  Urban(0);
  const int row = Rows({{16, 0}, {2, 60}, {107, 60}});
  SetSavannahInSummer();
  Name("Spain");
  k.row = row;
  if (D99() > 70) {
    k.row = 2;
    Urban(5);
    Name("Spain - Town");
    if (D99() > 66) {
      Urban(7 + Dn(3));
      Name("Spain - Urban");
    }
  }
}

void Denmark(Pick& k, int, int) {
  Urban(0);
  // The row is drawn before RuleW, so in November or March the winter draw comes after the row
  // draw.
  k.row = D99() > 66 ? 49 : 14;
  Name("Denmark");
  RuleW();
  RailWhenBelow(90, 20);
  if (D99() <= 80) return;
  Urban(4);
  Name("Denmark - Villages");
  if (D99() <= 60) return;
  Urban(5);
  Name("Denmark - Town");
  if (D99() <= 80) return;
  // Only the last step moves the row, to 19.
  k.row = 19;
  Urban(7 + Dn(3));
  Name("Aarhus, Denmark");
}

// ---------------------------------------------------------------------------
// Israel (final).

void FarmlandOf(Pick& k, const char* name) {
  // Sets the farmland row and presets; callers add their own urban level afterwards.
  k.row = 38;
  gSavannah = 1;
  gArid = 0;
  Climate(96);
  Name(name);
}

// A town of the West Bank or the Gaza Strip: each later name replaces the
// one before on a fresh draw.
void OccupiedTown(bool westBank) {
  // Draws one number per later name, three for the West Bank list and two for Gaza, whatever the
  // results.
  const char* const west[] = {"Nablus", "Ramallah", "Hebron", "Jenin"};
  const char* const gaza[] = {"Gaza", "Rafah", "Khan Yunis"};
  const char* const* names = westBank ? west : gaza;
  const int count = westBank ? 4 : 3;
  Name(names[0]);
  for (int i = 1; i < count; ++i)
    if (D99() > 33) Name(names[i]);
}

void Israel(Pick& k, int, int p) {
  // A final group, run whenever 4 is in the pair. The first-match groups for 3, 9, 1, 8 and 68
  // return at once when their partner is 4, so they leave this pair untouched.
  k.row = ResetLocationPresets();
  Urban(0);
  if (p == 1) {
    k.row = PickDesertRow(1);
    Name("Sinai");
  } else if (p == 3 || p == 17) {
    k.row = PickDesertRow(1);
    Name("Golan");
    if (D99() > 70) {
      k.row = D99() > 50 ? 72 : 59;
      Name("Golan Heights");
    }
  } else if (p == 9) {
    k.row = PickDesertRow(D99() < 60 ? 1 : 0);
    Name("Jordan");
    // Under 71, a further draw above 70 turns the desert into farmland, and anything else gives
    // row 70; 71 or more keeps the desert row.
    if (D99() < 71) {
      if (D99() > 70) FarmlandOf(k, "Jordan (Farmland)");
      else k.row = 70;
    }
  } else if (p == 68) {
    k.row = PickDesertRow(0);
    Name("Lebanon");
    if (D99() < 61) {
      if (D99() > 70) {
        FarmlandOf(k, "Lebanon (Farmland)");
        // Urban(1) comes after FarmlandOf, which sets none.
        Urban(1);
      } else {
        k.row = 38;
        gArid = 1;
        Climate(96);
        Urban(4);
        Name("Lebanon (Villages)");
        if (D99() < 61) {
          if (D99() > 60) {
            Urban(8 + Dn(2));
            Name("Beirut");
          }
        } else {
          Urban(5);
          Name("Lebanon (Town)");
        }
      }
    }
  } else if (p == 8 || p == 4) {
    k.row = PickDesertRow(0);
    const bool westBank = D99() > 50;
    Name(westBank ? "West Bank" : "Gaza Strip");
    if (D99() < 41) {
      if (Dn(90) > 66) {
        FarmlandOf(k, "Israel (Farmland)");
        Urban(3);
      }
    } else {
      // Urban 4, then 5 on a draw above 40, then a city above 40 again whose name comes from
      // OccupiedTown; the desert row stays throughout.
      Urban(4);
      if (D99() > 40) {
        Urban(5);
        if (D99() > 40) {
          Urban(6 + Dn(3));
          OccupiedTown(westBank);
        }
      }
    }
  } else if (p == 90) {
    k.row = 131;
    gPlainGrass = 1;
    gSavannah = 1;
    gArid = 0;
    Climate(96);
    Urban(6 + Dn(2));
    Name("Kampala");
  }
  // No branch above set a row, so the desert fallback ends the cascade with a row for any partner.
  if (k.row < 0) {
    k.row = PickDesertRow(0);
    Name("Middle East");
  }
}

// ---------------------------------------------------------------------------
// Afghanistan (final): a chronology of the war's campaigns, then the
// country in peace.

namespace afghan {

// The two hill templates, the higher one a third of the time.
int Hills() { return D99() < 33 ? 72 : 59; }
// Writes gArid as 0 or 1 on every call, overwriting any earlier arid choice.
void AridBelow(int percent) { gArid = D99() < percent ? 1 : 0; }
// The default of 50 is used by most windows; the April to May 1980 window passes 60.
void HillsArid(int& r, int percent = 50) {
  r = Hills();
  AridBelow(percent);
}
// The mountain template at `mountains` percent, else the hills.
void Mountains(int& r, int mountains) {
  // Mountains clear gArid; the hills branch draws its own arid value.
  if (D100() < mountains) {
    r = 239;
    gArid = 0;
  } else {
    HillsArid(r);
  }
}
void Villages() {
  // Urban 4 on a draw under 33; the name is left as it is.
  if (D99() < 33) Urban(4);
}
using TownRow = void (*)(int& r);
// Leaves the row as the hills or mountains set it when the draw is 60 or more.
void TownOn148(int& r) {
  if (D99() < 60) r = 148;
}
// The town step: a town on `townPercent` of the draws, with its row rule
// and an optional arid switch (-1 leaves it).
void Town(int& r, const char* town, TownRow townRow, int arid) {
  // The row rule runs after the name, so a town can keep the hills or mountain row.
  Urban(5);
  Name(town);
  townRow(r);
  if (arid >= 0) gArid = static_cast<uint8_t>(arid);
}
// Villages on a third; a town on the next twelve of a hundred.
void T1(int& r, const char* town, TownRow townRow = TownOn148, int arid = -1) {
  // One draw decides three outcomes: under 33 villages, 33 to 44 a town, above 44 nothing. A draw
  // of 40 gives the town.
  const int x = D100();
  if (x < 33) Urban(4);
  else if (x <= 44) Town(r, town, townRow, arid);
}
void T2Town(int& r, const char* town, TownRow townRow = TownOn148, int arid = -1) {
  if (D99() < 25) Town(r, town, townRow, arid);
}
void T2(int& r, const char* town, TownRow townRow = TownOn148, int arid = -1) {
  // Two draws at most: villages on a first draw under 33, otherwise a town when the second is
  // under 25.
  if (D99() < 33) Urban(4);
  else T2Town(r, town, townRow, arid);
}
bool City(int& r, int percent, int dice, const char* city, int arid = -1) {
  // Returns false with nothing changed when the draw is percent or more. On success the row is
  // always 148, and callers test the result before adding alternative names.
  if (D99() >= percent) return false;
  Urban(6 + Dn(dice));
  Name(city);
  r = 148;
  if (arid >= 0) gArid = static_cast<uint8_t>(arid);
  return true;
}
void HeratCity(int& r) {
  // The alternative name is drawn for only when the city was chosen.
  if (City(r, 20, 5, "Herat City") && D99() < 30) Name("Islam Qata City, Herat Province");
}
void KhostCity(int& r, bool zawahr) {
  // The Gardez and Zawahr names draw separately, so Zawahr can replace Gardez.
  if (!City(r, 20, 5, "Khost City, Paktia Province")) return;
  if (D99() < 33) Name("Gardez City, Paktia Province");
  if (zawahr && D99() < 33) Name("Zawahr City, Paktia Province");
}
// Shares the window signature; the start row argument is not read.
void PaktiaLong(int& r, int) {
  Name("Paktia Province");
  HillsArid(r);
  T1(r, "Paktia Province (Town)");
  KhostCity(r, true);
}
void Kandahar(int& r, int) {
  Name("Kandahar Province");
  HillsArid(r);
  T1(r, "Kandahar Province (Town)");
  City(r, 15, 4, "Kandahar City");
}

// One dated campaign. The four fields are handed to InDateWindow as from-month, from-year,
// to-month and to-year; apply gets the row to change and Afghanistan's start row.
struct Window {
  int16_t fromMonth, fromYear, toMonth, toYear;
  void (*apply)(int& row, int startRow);
};

// Each window sets its name, then its row and vegetation, then its
// villages, town and city; the first window holding the date decides.
const Window kWindows[] = {
    {12, 79, 12, 79, [](int& r, int) {
       // Dn(2) equal to 1 picks Kabul; any other result picks the tunnel area.
       if (Dn(2) == 1) {
         Name("Kabul");
         Urban(6 + Dn(4));
         r = D99() < 60 ? 231 : 19;
         gSavannah = 1;
       } else {
         Name("Salang Tunnel Area");
         Urban(3);
         if (D100() < 60) r = 239;
         else r = Hills();
       }
     }},
    {1, 80, 1, 80, [](int& r, int) {
       Name("Kandahar");
       Urban(6 + Dn(4));
       r = D99() > 59 ? 12 : 231;
     }},
    {2, 80, 2, 80, [](int& r, int) {
       Name("Kunar Valley");
       r = D100() < 60 ? 239 : Hills();
       if (D99() < 33) Urban(4);
       else if (D99() < 15) {
         Urban(5);
         Name(D99() < 15 ? "Shindand" : "Kunar Valley (Town)");
         r = 148;
       }
     }},
    {3, 80, 3, 80, [](int& r, int) {
       Name("Paktia Province");
       HillsArid(r);
       if (D99() < 33) Urban(4);
       else if (D99() < 15) {
         Urban(5);
         Name("Paktia Province (Town)");
         r = 148;
       }
       // The city test runs after the town step and can replace its name and row.
       City(r, 33, 5, "Khost City");
     }},
    {4, 80, 5, 80, [](int& r, int) {
       Name("Pandshir Valley");
       HillsArid(r, 60);
       T2(r, "Pandshir Valley (Town)");
     }},
    {6, 80, 8, 80, [](int& r, int) {
       Name("Ghazni Province");
       r = Hills();
       // Arid unless the draw is above 79, the reverse of AridBelow's sense.
       gArid = D99() > 79 ? 0 : 1;
       T1(r, "Ghazni Province (Town)");
     }},
    {9, 80, 10, 80, [](int& r, int) {
       Name("Pandshir I Operation");
       HillsArid(r);
       T2(r, "Pandshir I - Town");
     }},
    {11, 80, 12, 80, [](int& r, int) {
       Name("Lowgar Valley Offensive");
       Mountains(r, 60);
       // A row rule of its own: row 231 under 50, else 148 on a second draw under 60, else the
       // mountain or hills row stays.
       T1(r, "Lowgar Valley (Town)", [](int& t) {
         if (D99() < 50) t = 231;
         else if (D99() < 60) t = 148;
       });
     }},
    {1, 81, 3, 81, [](int& r, int) {
       Name("Kandahar Province");
       HillsArid(r);
       const bool january = BattleMonth() == 1;
       if (january && D100() < 60) {
         r = 239;
         gArid = 0;
       }
       // In January the town always takes row 231 and clears arid; other months use TownOn148.
       if (january) T1(r, "Kandahar Province (Town)", [](int& t) { t = 231; }, 0);
       else T1(r, "Kandahar Province (Town)");
       City(r, 15, 4, "Kandahar City");
     }},
    {4, 81, 4, 81, [](int& r, int) {
       Name("Pandshir III Operation");
       HillsArid(r);
       T2(r, "Pandshir III - Town");
     }},
    {5, 81, 5, 81, [](int& r, int) {
       Name("Kandahar Province");
       HillsArid(r);
       T1(r, "Kandahar Province (Town)");
       City(r, 15, 4, "Kandahar City", 1);
     }},
    {6, 81, 7, 81, [](int& r, int) {
       Name("Nangarhar Province");
       HillsArid(r);
       T1(r, "Nangarhar Province (Town)");
       City(r, 15, 4, "Jalalabad City", 1);
     }},
    {8, 81, 8, 81, [](int& r, int) {
       Name("Pandshir IV Operation");
       HillsArid(r);
       T2(r, "Pandshir IV - Town");
     }},
    {9, 81, 9, 81, [](int& r, int) {
       Name("Farah Province");
       HillsArid(r);
       T2(r, "Farah Province - Town");
       City(r, 20, 5, "Farah City", 0);
     }},
    {10, 81, 11, 81, [](int& r, int) {
       Name("Herat Province");
       Mountains(r, 60);
       T2(r, "Herat Province - Town", [](int& t) {
         if (D99() < 33) {
           t = 231;
           gArid = 0;
         }
       });
       // Inside the city, a draw under 33 moves the row to 231, and the alternative name draws
       // separately.
       if (City(r, 20, 5, "Herat City")) {
         if (D99() < 33) {
           r = 231;
           gArid = 0;
         }
         if (D99() < 30) Name("Islam Qata City, Herat Province");
       }
     }},
    {12, 81, 12, 81, [](int& r, int) {
       Name("Nangarhar Province");
       // Mountains on a D100 under 60, otherwise the hills; arid is drawn either way.
       r = D100() < 60 ? 239 : Hills();
       AridBelow(50);
       T2(r, "Nangarhar Province - Town", [](int& t) {
         if (D99() < 60) {
           t = 220;
           gArid = 0;
         }
       });
       City(r, 20, 5, "Jalalabad City", 1);
     }},
    {1, 82, 1, 82, [](int& r, int) {
       Name("Herat Province");
       Mountains(r, 60);
       T2(r, "Herat Province - Town", [](int& t) {
         if (D99() < 60) {
           t = 220;
           gArid = 1;
         }
       });
       HeratCity(r);
     }},
    {2, 82, 2, 82, [](int& r, int) {
       // The city is certain in this month; only its urban level is drawn.
       Name("Kandahar City");
       Urban(6 + Dn(5));
       gArid = 1;
       r = 148;
     }},
    {3, 82, 4, 82, [](int& r, int) {
       Name("Kandahar Province");
       HillsArid(r);
       T1(r, "Kandahar Province (Town)", TownOn148, 1);
       City(r, 15, 4, "Kandahar City");
     }},
    {5, 82, 6, 82, [](int& r, int) {
       Name("Pandshir V Operation");
       HillsArid(r);
       T2(r, "Pandshir V - Town", TownOn148, 1);
     }},
    {7, 82, 7, 82, [](int& r, int) {
       Name("Paghman Hills");
       r = Hills();
       gArid = 1;
       Villages();
     }},
    {8, 82, 10, 82, [](int& r, int) {
       Name("Pandshir VI Operation");
       HillsArid(r);
       T2(r, "Pandshir VI - Town");
     }},
    {11, 82, 12, 82, [](int& r, int) {
       Name("Laghman Valley");
       HillsArid(r);
       if (D99() < 33) {
         Urban(4);
         gArid = 1;
       }
     }},
    {1, 83, 3, 83, [](int& r, int) {
       Name("Lowgar Valley");
       Mountains(r, 60);
       Villages();
     }},
    {4, 83, 5, 83, [](int& r, int) {
       Name("Herat Province");
       HillsArid(r);
       T2(r, "Herat Province - Town", TownOn148, 1);
       HeratCity(r);
     }},
    {6, 83, 7, 83, [](int& r, int) {
       Name("Ghazni Province");
       r = Hills();
       gArid = 1;
       T1(r, "Ghazni Province (Town)");
     }},
    {8, 83, 10, 83, [](int& r, int) {
       Name("Paktia Province");
       HillsArid(r);
       T1(r, "Paktia Province (Town)", TownOn148, 1);
       KhostCity(r, false);
     }},
    {11, 83, 3, 84, [](int& r, int) {
       // Spans November 1983 to March 1984 with a fixed row 239.
       Name("Shomali Valley");
       r = 239;
       gArid = 0;
       Villages();
     }},
    {4, 84, 5, 84, [](int& r, int) {
       Name("Pandshir VII Operation");
       HillsArid(r);
       // The valley names replace the operation's name only after villages are drawn.
       if (D99() < 33) {
         Urban(4);
         if (D99() < 45) {
           Name("Alishang Valley");
           if (D99() < 45) Name("Andarab Valley");
         }
       } else {
         T2Town(r, "Pandshir VII - Town", TownOn148, 1);
       }
     }},
    {6, 84, 6, 84, [](int& r, int) {
       Name("Herat Province");
       r = Hills();
       gArid = 0;
       gSavannah = 1;
       T2(r, "Herat Province - Town");
       HeratCity(r);
     }},
    {7, 84, 7, 84, [](int& r, int) {
       Name(D99() < 40 ? "Lowgar Valley" : "Shomali Valley");
       HillsArid(r);
       Villages();
     }},
    {8, 84, 8, 84, [](int& r, int) {
       Name("Paktia Province");
       HillsArid(r);
       T1(r, "Paktia Province (Town)");
       // The Gardez name also switches the vegetation: arid off, savannah on.
       if (City(r, 20, 5, "Khost City, Paktia Province") && D99() < 33) {
         Name("Gardez City, Paktia Province");
         gArid = 0;
         gSavannah = 1;
       }
     }},
    {9, 84, 9, 84, [](int& r, int) {
       Name("Pandshir VIII Operation");
       HillsArid(r);
       T2(r, "Pandshir VIII - Town");
     }},
    {10, 84, 10, 84, [](int& r, int) {
       Name("Herat Province");
       HillsArid(r);
       T2(r, "Herat Province - Town");
       HeratCity(r);
     }},
    {11, 84, 11, 84, [](int& r, int) {
       Name("Paktia Province");
       Mountains(r, 60);
       T1(r, "Paktia Province (Town)");
       KhostCity(r, false);
     }},
    {12, 84, 3, 85, [](int& r, int) {
       Name("Kunar Valley");
       // Mountains need December or January and a D100 under 60; otherwise the hills with arid
       // drawn.
       const bool midwinter = BattleMonth() == 12 || BattleMonth() == 1;
       if (midwinter && D100() < 60) r = 239;
       else HillsArid(r);
       Villages();
     }},
    {4, 85, 4, 85, [](int& r, int) {
       Name("Maidan Valley");
       HillsArid(r);
       Villages();
     }},
    {5, 85, 5, 85, [](int& r, int) {
       Name("Kunar");
       HillsArid(r);
       Villages();
       if (D99() < 20) {
         Urban(5 + Dn(5));
         Name("Asadabad City, Kunar Province");
         gArid = 1;
       }
     }},
    {6, 85, 6, 85, [](int& r, int) {
       Name("Pandshir IX Operation");
       HillsArid(r);
       T2(r, "Pandshir IX - Town");
     }},
    {7, 85, 7, 85, Kandahar},
    {8, 85, 10, 85, PaktiaLong},
    {3, 86, 3, 86, [](int& r, int r0) {
       Name("Andkhoy");
       // These windows put back Afghanistan's start row, 59 or 72 as drawn there, leaving the
       // presets as they are.
       r = r0;
       gArid = 1;
       Urban(5);
     }},
    {4, 86, 4, 86, PaktiaLong},
    {5, 86, 5, 86, [](int& r, int r0) {
       Name("Arghandab Area");
       r = r0;
       AridBelow(50);
       Urban(4);
     }},
    {6, 86, 6, 86, [](int& r, int r0) {
       Name("Khejob Valley");
       r = r0;
       AridBelow(50);
       Urban(4);
     }},
    {8, 86, 8, 86, [](int& r, int r0) {
       Name("Lowgar Valley");
       r = r0;
       AridBelow(50);
       Urban(4);
     }},
    {11, 86, 12, 86, [](int& r, int r0) {
       Name("Naizan Valley");
       // A D100 under 70 gives mountains; otherwise the start row, with arid cleared either way.
       r = D100() < 70 ? 239 : r0;
       gArid = 0;
     }},
    {5, 87, 6, 87, PaktiaLong},
    {11, 87, 1, 88, [](int& r, int) {
       Name("Operation Magistral (Paktia)");
       Mountains(r, 70);
       T1(r, "Paktia Province (Town)", [](int& t) {
         if (D100() > 69) {
           if (D99() < 60) t = 148;
         } else {
           t = 231;
           gArid = 0;
         }
       });
       KhostCity(r, true);
     }},
    {3, 88, 3, 88, [](int& r, int r0) {
       Name("Urgun, Paktia Province");
       r = r0;
       gArid = 1;
       Urban(5);
     }},
};

}  // namespace afghan

// A final group for 22 or 26; it resets the presets and names the country before any draw.
void Afghanistan(Pick& k, int, int) {
  ResetLocationPresets();
  Urban(0);
  Name("Afghanistan");
  gPlainGrass = 1;
  Rail(0);
  // Outside December 1979 to March 1988: a draw above 89 returns row 59 with only the name and
  // presets set; otherwise hills and an optional village and town step.
  if (!InDateWindow(12, 79, 3, 88)) {
    if (D99() > 89) {
      k.row = 59;
      return;
    }
    k.row = afghan::Hills();
    afghan::AridBelow(50);
    if (D99() < 30 && gPresetUrban == 0) {
      Urban(3);
      if (D100() < 70) {
        Urban(4);
        Name("Afghanistan (villages)");
        if (D99() < 45) gArid = 1;
        if (D99() < 50) {
          Urban(5);
          Name("Afghanistan (town)");
          gArid = 1;
        }
      }
    }
    return;
  }
  // The start row is 59, or 72 with arid set on a draw under 33.
  int startRow = 59;
  if (D99() < 33) {
    startRow = 72;
    gArid = 1;
    gSavannah = 0;
    Name("Afghanistan");
  }
  k.row = startRow;
  // The first window holding the date applies and returns. Months with no window, such as July
  // 1986 or February 1987, leave the start row.
  for (const afghan::Window& w : afghan::kWindows) {
    if (!InDateWindow(w.fromMonth, w.fromYear, w.toMonth, w.toYear)) continue;
    w.apply(k.row, startRow);
    return;
  }
}

// ---------------------------------------------------------------------------
// The Balkans, Scandinavia, Iran, the Horn of Africa, the Caucasus.

void Balkans(Pick& k, int, int) {
  Urban(0);
  // The Balkans picker sets the row before the winter rule.
  k.row = PickBalkansLocation();
  RuleW();
}

void Norway(Pick& k, int, int) {
  Urban(0);
  k.row = 7;
  RuleWF();
}

void Iran(Pick& k, int, int p) {
  // Partner 17 leaves the pair to the Iraq group, the final entry of the cascade, which then takes
  // its partner-10 branch.
  if (p == 17) return;
  RailWhenBelow(60, 10);
  Urban(0);
  k.row = PickDesertRow(0);
  Name("Iran");
  // A draw of 71 or more keeps the desert row; below that, a draw above 80 gives northern Iran,
  // and anything else gives row 192 with a town.
  if (D99() >= 71) return;
  if (D99() > 80) {
    k.row = 59;
    Name("Northern Iran");
    return;
  }
  k.row = 192;
  Urban(5);
  Name("Iran - Town");
  if (D99() > 66) {
    if (D99() > 50) k.row = 71;
    Urban(7 + Dn(3));
    Name("Iran - Urban");
  }
}

void Somalia(Pick& k, int, int p) {
  ResetLocationPresets();
  Urban(0);
  Rail(0);
  k.row = Rows({{196, 0}, {159, 70}, {161, 50}, {145, 70}});
  Name("Somalia");
  // Partner 78 names Eritrea and rarely villages; any other partner may get Mogadishu on row 192.
  if (p == 78) {
    if (D99() > 50) Name("Eritrea");
    if (D99() > 90) {
      Urban(4);
      Name(D99() > 50 ? "Eritrea - Villages" : "Somalia - Villages");
    }
  } else if (D99() > 50) {
    Urban(7 + Dn(3));
    Name("Mogadishu");
    k.row = 192;
  }
}

void Chechnya(Pick& k, int, int) {
  ResetLocationPresets();
  gArid = 0;
  k.row = 156;
  Urban(0);
  Rail(0);
  // Above 50 replaces row 156 with 44 or a Balkans row on a second draw.
  if (D99() > 50) {
    k.row = D99() < 51 ? 44 : PickBalkansLocation();
    Name("Chechenya");
  }
  RuleWF();
  Rail(0);
  // Under 51 keeps the row; then villages on a draw under 61 put row 156 back, and anything else
  // gives the city on row 43.
  if (D99() < 51) return;
  if (D99() < 61) {
    Urban(4);
    Name("Chechenya - Villages");
    if (D99() >= 61) {
      Urban(5);
      Name("Chechenya - Town");
    }
    k.row = 156;
    return;
  }
  Name("Grozny");
  RailWhenBelow(60, 70);
  k.row = 43;
}

// ---------------------------------------------------------------------------
// The Americas (override).

void WithRail() { RailWhenBelow(60, 10); }
void SouthAmericaLadder() { Ladder("South America", 50, 50, 50, 7, 2); }
void CentralAmericaLadder() { Ladder("Central America", 50, 50, 50, 7, 2); }
void Andes(Pick& k) {
  k.row = 239;
  Urban(0);
  Name("Andes Mountains");
  // Snow climate in May or June needs a draw above 33.
  if ((BattleMonth() == 5 || BattleMonth() == 6) && D99() > 33) Climate(2);
}
// Pampas, then the two southern African templates on fresh halves.
int PampasRows(int first, int second, int third) {
  // The second row needs one draw above 50, the third two in a row. Draws of 60 then 20 give the
  // second.
  int row = first;
  if (D99() > 50) {
    row = second;
    if (D99() > 50) row = third;
  }
  return row;
}
// The Namib: desert, or hills, or the southern desert.
void Namib(Pick& k, bool hillsOnHalf) {
  Name("Namib Desert");
  Climate(0);
  gArid = 0;
  gSavannah = 0;
  Urban(0);
  // With hillsOnHalf the desert row 34 stands unless a draw is above 60; inside that branch a
  // second draw under 61 gives hills, otherwise 174.
  if (hillsOnHalf) {
    k.row = 34;
    if (D99() > 60) {
      if (D99() < 61) {
        k.row = 72;
        Name("Namibia (Hills)");
      } else {
        k.row = 174;
      }
    }
  } else if (D99() < 61) {
    k.row = 34;
  } else if (D99() < 51) {
    k.row = 72;
    Name("Namibia (Hills)");
  } else {
    k.row = 174;
  }
}

// An override group; each nation's block runs in order for the pair, so when both sides are listed
// the later block's row and name win. For 45 against 59, the 45 block runs and then the 59 block
// replaces it.
void Americas(Pick& k, int, int) {
  ResetLocationPresets();
  gPlainGrass = 1;
  Urban(0);
  Rail(0);
  if (k.Has(42) || k.Has(91) || k.Has(92)) {
    ClearName();
    gArid = 0;
    k.row = PampasRows(65, 78, 77);
    Name("South America");
    SouthAmericaLadder();
  }
  if (k.Has(45)) {
    ClearName();
    gArid = 0;
    // Partner 7 of 45 has its own branch with uniform grass and named sites; other partners take
    // the pampas rows.
    if (k.PartnerOf(45) == 7) {
      Urban(0);
      gUniformGrass = 1;
      Rail(0);
      if (D99() < 81) {
        k.row = 240;
        if (D99() < 96) {
          Name("Darwin/Goose Green");
          if (D99() > 90) Urban(1);
        } else {
          k.row = 242;
        }
      } else {
        k.row = 241;
        static const char* const kHills[] = {"Mount Tumbledown", "Two Sisters", "Mount Longdon", "Wireless Ridge",
                                             "Mount Harriet"};
        Name(kHills[D99() / 20]);
      }
    } else {
      k.row = PampasRows(77, 78, 65);
      Name("South America");
      if (D99() > 50) {
        WithRail();
        SouthAmericaLadder();
      }
      if (D99() > 95) Andes(k);
    }
  }
  if (k.Has(48)) {
    ClearName();
    gArid = 0;
    k.row = 65;
    if (D99() > 50) {
      WithRail();
      SouthAmericaLadder();
    }
  }
  if (k.Has(82)) {
    ClearName();
    gArid = 0;
    RailWhenBelow(60, 10);
    k.row = 65;
    Name("Central America");
    // Partner 85 may give the Cenepa row; any other draw falls to the ladder.
    if (k.PartnerOf(82) == 85 && D99() > 60) {
      k.row = 87;
      Name("Cenepa Region");
      Urban(2);
    } else {
      CentralAmericaLadder();
    }
  }
  if (k.Has(83)) {
    ClearName();
    gArid = 0;
    RailWhenBelow(60, 10);
    k.row = 65;
    Name("Central America - Villages");
    CentralAmericaLadder();
  }
  if (k.Has(84)) {
    ClearName();
    gArid = 0;
    k.row = 65;
    Name("Central America");
    if (D99() > 50) {
      WithRail();
      CentralAmericaLadder();
    }
  }
  if (k.Has(59)) {
    ClearName();
    gArid = 0;
    k.row = 65;
    Name("South America");
    if (D99() > 50) {
      WithRail();
      SouthAmericaLadder();
    }
    // The Andes need a draw above 85, or partner 45 and a draw above 40.
    if (D99() > 85 || (k.PartnerOf(59) == 45 && D99() > 40)) Andes(k);
  }
  if (k.Has(85)) {
    k.row = PampasRows(77, 78, 65);
    Name("South America");
    if (k.PartnerOf(85) == 82 && D99() > 60) {
      k.row = 4;
      Urban(3);
      Name("Cenepa Region");
    } else {
      if (D99() > 50) {
        WithRail();
        SouthAmericaLadder();
      }
      if (D99() > 90) Andes(k);
    }
  }
  if (k.Has(49)) {
    ClearName();
    gArid = 0;
    // Partners 52, 75 or 86 get the southern African rows; the Africa group later sees such a pair
    // and returns early.
    if (OneOf(k.PartnerOf(49), {52, 75, 86})) {
      Name("Southern Africa");
      SetAridBySeason();
      RailWhenBelow(60, 10);
      Climate(96);
      k.row = D99() > 50 ? 78 : 77;
      if (D99() > 80) {
        Urban(4);
        Name("Southern Africa - Villages");
        if (D99() > 70) {
          Urban(5);
          Name("Southern Africa - Town");
          if (D99() > 75) {
            Urban(7 + Dn(2));
            Name("Southern Africa - Urban");
          }
        }
      }
      if (D99() > 55) Namib(k, true);
    } else {
      k.row = 65;
      Name("Central America");
      CentralAmericaLadder();
    }
  }
}

// ---------------------------------------------------------------------------
// The former Soviet Union in later years (override).

void Red(Pick& k, int, int p) {
  // An override for 43. Name, urban, winter and rail are set first; any date from 1/46 to 12/87
  // then takes a Balkans row and returns.
  ClearName();
  Urban(0);
  gArid = 0;
  RuleW();
  RailWhenBelow(60, 10);
  if (InDateWindow(1, 46, 12, 87)) {
    k.row = PickBalkansLocation();
    return;
  }
  if (p == 11 || p == 32) {
    k.row = PickBalkansLocation();
    Name("Former USSR");
    // The name follows the urban level the Balkans picker left.
    if (gPresetUrban == 4) Name("Former USSR (Villages)");
    else if (gPresetUrban == 5) Name("Former USSR (town)");
    else if (gPresetUrban > 5) Name("Former USSR (city)");
  } else if (p == 79) {
    Name("Byelorussia");
    EasternDice(k, "Ukraine", "Byelorussia", "Ukraine/Byelorussia Border");
  } else if (p == 2) {
    Name("Byelorussia");
    RailWhenBelow(80, 15);
    // Rail is drawn twice here, once with the group's defaults and once at 80 under 15.
    EasternDice(k, "Poland", "Byelorussia", "Poland/Byelorussia Border");
  } else if (p == 14) {
    k.row = D99() > 60 ? 36 : 8;
    RailWhenBelow(60, 10);
    Name("Former USSR");
    if (D99() > 80) {
      Urban(4);
      Name("FUSSR (Villages)");
      if (D99() > 70) {
        Urban(5);
        Name("FUSSR (town)");
        if (D99() > 70) {
          Urban(7 + Dn(2));
          Name("FUSSR (city)");
        }
      }
    }
  } else {
    k.row = PickBalkansLocation();
  }
}

// ---------------------------------------------------------------------------
// Sweden (override).

void SwedishMountains(Pick& k) {
  // Year 40 sets Riksgransen without drawing; otherwise a draw above 75 is needed.
  k.row = 239;
  Name("Sweden (Mountains)");
  if (D99() > 60) Name("Hothagen");
  if (k.year == 40 || D99() > 75) Name("Riksgransen");
}

void Kiruna(Pick& k) {
  k.row = 17;
  Urban(5);
  Name(D99() > 40 ? "Arvika, Sweden " : "Kiruna, Sweden");
}

void Sweden(Pick& k, int, int p) {
  ResetLocationPresets();
  k.row = 17;
  Urban(0);
  gArid = 0;
  RailWhenBelow(70, 15);
  RuleWF();
  // Partner 29 takes the mountains on a draw above 33, and partners 11 and 65 take their own
  // branch; each returns before the general choice.
  if (p == 29 && D99() > 33) {
    SwedishMountains(k);
    return;
  }
  if ((p == 11 || p == 65) && D99() > 33) {
    const int x = D99();
    if (x < 40) {
      k.row = 15;
      if (D99() > 80) {
        k.row = 141;
        Urban(5);
        if (D99() > 40) Name("Haparanda");
      }
    } else if (x < 80) {
      k.row = 231;
      Name("Sweden (Hills)");
    } else if (x < 95) {
      k.row = 19;
      Name("North Eastern Sweden");
    } else {
      Kiruna(k);
    }
    return;
  }
  const int x = D99();
  if (x <= 33) {
    k.row = 17;
  } else if (x <= 44) {
    SwedishMountains(k);
  } else if (x <= 69) {
    k.row = 227;
    Name(D99() > 60 ? "Dalsland" : "Sweden (Forests)");
  } else if (x <= 84) {
    k.row = 44;
    Name("Sweden (Hills)");
  } else if (x <= 94) {
    k.row = 19;
    Name("Northern Sweden");
  } else {
    Kiruna(k);
  }
  // The village step skips the mountain row 239 and any preset urban level.
  if (k.row != 239 && D99() > 70 && gPresetUrban == 0) {
    Urban(4);
    Name("Sweden (Villages)");
    if (D99() > 60) {
      Urban(5);
      Name("Sweden (Town)");
    }
  }
}

// ---------------------------------------------------------------------------
// Indo-China (final).

struct VietnamForms {
  std::string base, villages, town, urban, highlands;
};

VietnamForms FormsOf(const std::string& base, bool indoChina) {
  if (indoChina)
    return {"Indo-China", "Indo-China (Villages)", "Indo-China (Town)", "Indo-China (City)",
            "Indo-China (Highlands)"};
  return {base, base + " - Villages", base + " - Town", base + " - Urban", base + " (Highlands)"};
}

// urban2 sets Urban(2) before the rows; rowsAbove is the t handed to VietnamRows; the three
// thresholds gate villages, town and city; urbanRow is the city's row.
struct VietnamSide {
  bool urban2;
  int rowsAbove;
  int villagesAbove, townAbove, urbanAbove;
  int urbanRow;
};

void VietnamLadder(Pick& k, const VietnamForms& f, const VietnamSide& side) {
  Name(f.base);
  // Under 71 the lowland rows with the ladder; otherwise the highlands row 219 with no ladder.
  if (D99() < 71) {
    if (side.urban2) Urban(2);
    k.row = VietnamRows(side.rowsAbove, true);
    if (D99() > side.villagesAbove) {
      Urban(4);
      Name(f.villages);
      if (D99() > side.townAbove) {
        Urban(5);
        Name(f.town);
        if (D99() > side.urbanAbove) {
          k.row = side.urbanRow;
          Urban(7 + Dn(2));
          Name(f.urban);
        }
      }
    }
  } else {
    k.row = 219;
    Name(f.highlands);
  }
}

bool February1968() { return InDateWindow(2, 68, 2, 68); }

// A final group. The blocks for 23, 24 and 72 run in order, each replacing the last; nation 58
// then resets the presets and decides afresh.
void Vietnam(Pick& k, int, int) {
  ResetLocationPresets();
  gPlainGrass = 0;
  Rail(0);
  k.row = 73;
  if (k.Has(23)) {
    const int p = k.PartnerOf(23);
    const std::string base = (p != 14 && InDateWindow(1, 48, 4, 75)) ? "South Vietnam" : "Vietnam";
    // Partner 14, or a date outside 1/48 to 4/75, uses the plain name; partner 6 uses the
    // Indo-China forms.
    VietnamLadder(k, FormsOf(base, p == 6), {true, 80, 50, 70, 70, 81});
    if (OneOf(p, {12, 13, 24}) && February1968()) {
      k.row = 200;
      Urban(8 + Dn(2));
      Name("Tet 68 - Hue City");
    }
  }
  if (k.Has(24)) {
    const int p = k.PartnerOf(24);
    VietnamLadder(k, FormsOf("South Vietnam", p == 6), {true, 70, 70, 60, 70, 88});
    // Hue in February 1968 for partners 72 and 24, on row 88.
    if (OneOf(p, {72, 24}) && February1968()) {
      k.row = 88;
      Urban(7 + Dn(2));
      Name("Tet 68 - Hue City");
    }
  }
  if (k.Has(72)) {
    const int p = k.PartnerOf(72);
    VietnamLadder(k, FormsOf("South Vietnam", p == 6), {false, 70, 80, 70, 70, 88});
    if (OneOf(p, {12, 13, 24}) && February1968()) {
      k.row = 88;
      Urban(7 + Dn(2));
      Name("Tet 68 - Hue City");
    }
  }
  // Cambodia's block runs only when 58 is in the pair and replaces anything the blocks above set.
  if (!k.Has(58)) return;
  ResetLocationPresets();
  Name("Cambodia");
  Rail(0);
  if (D99() > 50) {
    Name("Cambodia (Highlands)");
    k.row = 219;
    return;
  }
  k.row = VietnamRows(80, false);
  if (D99() <= 70) return;
  Urban(4);
  Name("Cambodia - Villages");
  if (D99() <= 70) return;
  Urban(5);
  Name("Cambodia - Town");
  if (D99() <= 70) return;
  Urban(7 + Dn(2));
  Name("Cambodia - Urban");
  k.row = 88;
}

// ---------------------------------------------------------------------------
// Africa south of the Sahara (override).

// Villages (with the railway chance), town, and the city on row 77.
void AfricaLadder(Pick& k, const std::string& x) {
  // The railway chance is drawn only once villages are reached.
  if (D99() <= 60) return;
  RailWhenBelow(60, 10);
  Urban(4);
  Name(x + " - Villages");
  if (D99() <= 70) return;
  Urban(5);
  Name(x + " - Town");
  if (D99() <= 70) return;
  Urban(7 + Dn(2));
  Name(x + " - Urban");
  k.row = 77;
}

// Shared by Angola and Mozambique.
int AngolaRows() { return Rows({{77, 0}, {78, 50}, {93, 70}, {238, 90}, {116, 55}, {200, 80}}); }

void SouthernAfrica(Pick& k, bool zimbabwe) {
  ClearName();
  Urban(0);
  Name("Southern Africa");
  SetAridBySeason();
  Climate(96);
  // Zimbabwe's list adds the {200, 80} pair.
  k.row = zimbabwe ? Rows({{77, 0}, {78, 50}, {93, 70}, {200, 80}, {238, 90}})
                   : Rows({{77, 0}, {78, 50}, {93, 70}, {238, 90}});
  AfricaLadder(k, "Southern Africa");
}

void Africa(Pick& k, int, int p) {
  // p is the partner of the first listed nation found, so this holds only when the other side is
  // 49: for (52, 49), own is 52 and p is 49.
  if ((k.Has(52) || k.Has(75) || k.Has(86)) && p == 49) return;  // the Cuban group's choice stands
  ResetLocationPresets();
  gPlainGrass = 1;
  gRoadsideMode = 255;
  Rail(0);
  // The blocks run in order and each replaces the row and name of the one before.
  if (k.Has(86)) SouthernAfrica(k, false);
  if (k.Has(52)) SouthernAfrica(k, false);
  if (k.Has(75)) SouthernAfrica(k, true);
  if (k.Has(61) || k.Has(89) || k.Has(90)) {
    ClearName();
    Urban(0);
    Name("Central Africa");
    if (D99() < 40) SetAridBySeason();
    if (D99() < 91) {
      k.row = Rows({{77, 0}, {78, 50}, {93, 70}, {238, 90}, {200, 80}, {116, 50}});
      AfricaLadder(k, "Central Africa");
    } else {
      k.row = 219;
      Name("Central Africa - Highlands");
    }
  }
  if (k.Has(56)) {
    ClearName();
    Urban(0);
    Name("Angola");
    SetAridBySeason();
    Climate(96);
    k.row = AngolaRows();
    AfricaLadder(k, "Angola");
    if (D99() > 90 || (k.PartnerOf(56) == 52 && D99() > 70)) {
      Rail(0);
      Namib(k, false);
    }
  }
  if (k.Has(81)) {
    ClearName();
    Urban(0);
    Name("Mozambique");
    SetAridBySeason();
    Climate(96);
    k.row = AngolaRows();
    AfricaLadder(k, "Mozambique");
  }
}

// ---------------------------------------------------------------------------
// Korea (override).

void Korea(Pick& k, int, int) {
  ResetLocationPresets();
  gPlainGrass = 0;
  Climate(99);
  ClearName();
  Urban(0);
  RailWhenBelow(60, 10);
  // October to December 1950 changes the village name; December alone changes the town and city
  // names.
  const bool lateFifty = InDateWindow(10, 50, 12, 50);
  const bool december50 = InDateWindow(12, 50, 12, 50);
  Name(k.Has(14) && lateFifty ? "Korea, North of the Yalu" : "Korea");
  k.row = Rows({{209, 0}, {208, 50}, {207, 70}, {205, 90}, {239, 70}, {200, 80}});
  const int m = BattleMonth();
  if (m == 11 || m == 12 || m == 1 || m == 2) {
    gPlainGrass = 1;
    Climate(2);
  }
  if (D99() > 60) {
    Urban(4);
    Name(lateFifty ? "North Korea - Villages" : "Korea - Villages");
    // A town needs a draw above 70 and a date outside October and November 1950; the draw is taken
    // either way.
    if (D99() > 70 && !InDateWindow(10, 50, 11, 50)) {
      Urban(5);
      Name(december50 ? "North Korea - Town" : "Korea - Town");
      if (D99() > 70) {
        k.row = 209;
        Urban(7 + Dn(2));
        Name(december50 ? "North Korea - Urban" : "Korea - Urban");
        if (InDateWindow(9, 50, 9, 50) && D99() > 33) Name("Pyongyang City, N. Korea");
      }
    }
  }
  // In September 1950 or March 1951 a draw above 25 puts Seoul on row 209, replacing whatever the
  // ladder reached.
  if ((InDateWindow(9, 50, 9, 50) || InDateWindow(3, 51, 3, 51)) && D99() > 25) {
    k.row = 209;
    Urban(7 + Dn(3));
    Name("Seoul City, Korea");
  }
}

// Used in place of the nation list; 14 counts only from 1950 to 1953. own is still found from the
// list, so run gets a proper partner.
bool KoreaApplies(const Pick& k) {
  return k.Has(19) || k.Has(20) || (k.Has(14) && InDateWindow(1, 50, 12, 53));
}

// ---------------------------------------------------------------------------
// The Alps (override).

void Austria(Pick& k, int, int) {
  ResetLocationPresets();
  gPlainGrass = 1;
  ClearName();
  RuleW();
  RailWhenBelow(60, 10);
  const int x = D99();
  if (x < 40) {
    Ladder("Austria", 50, 50, 50, 7, 2);
    // The ladder runs first and the row is set after it.
    k.row = 231;
  } else if (x < 60) {
    Name("Austria");
    gRoadsideMode = 255;
    if (D99() < 70) Urban(3);
    k.row = 66;
  } else if (x < 70) {
    Name("Austria");
    k.row = 63;
  } else if (x < 90) {
    Name("Austria");
    if (D99() > 39) {
      Name("Austria - Tyrol");
      k.row = 239;
    } else {
      Urban(3);
      k.row = 235;
    }
  } else {
    Name("Austria - Danube Basin");
    k.row = 38;
  }
}

void Switzerland(Pick& k, int, int) {
  ResetLocationPresets();
  gPlainGrass = 1;
  ClearName();
  Rail(0);
  RuleW();
  gRoadsideMode = 255;
  Name("Switzerland");
  const int x = D99();
  // The ladder's thresholds differ from Austria's: 50, 60 and 80.
  if (x < 40) {
    Ladder("Switzerland", 50, 60, 80, 7, 2);
    k.row = 66;
  } else if (x < 60) {
    if (D99() < 70) Urban(3);
    k.row = 231;
  } else if (x < 70) {
    Name("Switzerland - Farmland");
    if (D99() > 70) {
      Urban(5);
      Name("Switzerland (Town)");
    }
    k.row = 63;
  } else if (x < 90) {
    Name("Switzerland - Alpine");
    k.row = 239;
  } else {
    k.row = 201;
  }
}

// ---------------------------------------------------------------------------
// China and Taiwan (override).

void China(Pick& k, int, int p) {
  // Returns untouched for these partners, for partner 19 unless a draw is under 26, and for the
  // listed partners from 1950 to 1953, when the Korea group has already run.
  if (OneOf(p, {20, 23, 24, 43, 58, 72})) return;
  if (p == 19 && D99() >= 26) return;
  if (InDateWindow(1, 50, 12, 53) && OneOf(p, {6, 7, 12, 13, 15, 20, 27, 30, 32})) return;
  ResetLocationPresets();
  RailWhenBelow(60, 10);
  Urban(0);
  gRoadsideMode = -1;
  Climate(0);
  ClearName();
  // Both draws are taken up front: b picks north or south (partner 19 is always north), and a
  // picks the northern row.
  const int a = D99();
  const int b = D99();
  if (b < 71 || p == 19) {
    gPlainGrass = 1;
    if (a < 40) k.row = 13;
    else if (a < 80) k.row = 106;
    else if (a < 95) {
      k.row = 63;
      Name("China - Farmland");
      if (D99() > 70) {
        Urban(5);
        Name("China (Town)");
      }
    } else {
      RuleW();
      k.row = 239;
      Name("China - Mountains");
    }
    // Only rows 13 and 106 take the ladder.
    if (k.row == 13 || k.row == 106) Ladder("China", 50, 60, 70, 7, 3);
    return;
  }
  gPlainGrass = 0;
  Name("South China");
  k.row = Rows({{116, 0}, {101, 90, 2}, {94, 80}, {200, 80}, {86, 80, 2}, {163, 80}});
  if (D99() <= 50) return;
  Urban(4);
  Name("South China - Villages");
  // Row 163 gets no town and row 200 no city.
  if (D99() <= 60 || k.row == 163) return;
  Urban(5);
  Name("South China - Town");
  if (D99() <= 70 || k.row == 200) return;
  Urban(7 + Dn(2));
  Name("South China - Urban");
}

void Taiwan(Pick& k, int, int p) {
  if (OneOf(p, {20, 23, 24, 58, 72})) return;
  ResetLocationPresets();
  RailWhenBelow(60, 10);
  Urban(0);
  gRoadsideMode = -1;
  Climate(0);
  gPlainGrass = 0;
  Name("Taiwan");
  k.row = Rows({{116, 0}, {101, 90, 3}, {94, 80}, {86, 80, 3}, {163, 80, 1}, {200, 80}});
  if (D99() <= 50) return;
  Urban(4);
  Name("Taiwan - Villages");
  if (D99() <= 60 || k.row == 163) return;
  Urban(5);
  Name("Taiwan - Town");
  if (D99() <= 60 || k.row == 200) return;
  Urban(7 + Dn(2));
  Name("Taiwan - Urban");
}

// ---------------------------------------------------------------------------
// Australia and the Sahara (override).

void Australia(Pick& k, int, int p) {
  if (OneOf(p,
            {4, 8, 14, 17, 19, 22, 23, 24, 25, 26, 40, 43, 52, 54, 62, 69, 70, 72, 75, 86, 88, 90}))
    return;
  ResetLocationPresets();
  if (p == 71) {  // the Indonesian group decides
    Rail(0);
    k.row = 0;
    return;
  }
  ClearName();
  Rail(0);
  gRoadsideMode = 255;
  if (OneOf(p, {60, 41, 57, 51, 55})) {
    gPlainGrass = 1;
    Urban(2);
    k.row = 18;
    RailWhenBelow(60, 10);
  } else {
    RailWhenBelow(60, 15);
    gPlainGrass = 1;
    gArid = 1;
    k.row = D99() > 60 ? 18 : 88;
    Urban(2);
    Name("Northern Australia");
    if (D99() > 70) {
      Urban(5);
      Name("Northern Australia (Town)");
      if (D99() > 70) {
        Urban(7);
        Name("Darwin, Australia");
      }
    }
    SetAridBySeason();
    if (D99() > 70) {
      k.row = D99() > 60 ? 34 : 153;
      gArid = 0;
      gSavannah = 0;
      Urban(1);
      Climate(0);
      gPlainGrass = 1;
      Name("Australian Outback");
    }
  }
  // A last chance of urban unless the row is 88: the outback rows 153 and 34 get 3, others 5.
  if (k.row != 88 && D99() > 90) Urban((k.row == 153 || k.row == 34) ? 3 : 5);
}

// The opening shared by Libya, Chad, Algeria and Sudan.
void SaharaOpening() {
  ResetLocationPresets();
  ClearName();
  Urban(0);
  gRoadsideMode = -1;
  Climate(0);
  RailWhenBelow(60, 10);
  gPlainGrass = 1;
}

void Libya(Pick& k, int, int p) {
  SaharaOpening();
  Name("Libya");
  int base = 3;
  if (p == 6 && D99() > 20) {
    Name("Chad");
    base = D99() > 50 ? 72 : 3;
  }
  if (p == 1 && D99() > 60) {
    Name("Egyptian Border");
    base = 157;
  }
  if (D99() < 81) {
    k.row = Rows({{int16_t(base), 0}, {33, 90}, {34, 80}, {72, 80}});
  } else {
    Urban(1);
    k.row = 143;
  }
  // Partner 6 ends after the row with no ladder.
  if (p == 6 || D99() <= 50) return;
  Urban(4);
  // Villages move the hills row 72 to 143.
  if (k.row == 72) k.row = 143;
  Name("Libya - Villages");
  if (D99() <= 60) return;
  Urban(5);
  Name("Libya - Town");
  if (D99() <= 60) return;
  Urban(7 + Dn(2));
  Name(Dn(9) > 4 ? "Libya - Sirte City" : "Libya - Benghazi City");
}

void Chad(Pick& k, int, int p) {
  SaharaOpening();
  Name("Chad");
  if (p == 40 && D99() > 20) Name("Libyan Border");
  if (D99() < 81) {
    k.row = Rows({{3, 0}, {142, 90}, {143, 80}, {145, 80}});
  } else {
    Urban(1);
    k.row = 162;
  }
  if (p == 6 || D99() <= 50) return;
  Urban(4);
  Name("Chad - Villages");
  if (D99() <= 60) return;
  Urban(5);
  Name("Chad - Town");
  if (D99() <= 60) return;
  Urban(6 + Dn(2));
  Name("Chad - Urban");
}

void Algeria(Pick& k, int, int p) {
  SaharaOpening();
  Name("Algeria");
  if (p == 6 && D99() > 20) {
    Name("Aller Plateau, Algeria");
    Urban(1);
    k.row = 3;
    return;
  }
  // Partner 62 has its own rows and returns before the general choice.
  if (p == 62) {
    Name("Western Sahara");
    Urban(1);
    k.row = Rows({{3, 0}, {142, 90}, {143, 80}, {145, 80}, {162, 80}, {33, 70}, {174, 80}});
    if (D99() > 80) {
      Urban(4);
      Name("Western Sahara - Villages");
    }
    return;
  }
  if (D99() < 81) {
    k.row = Rows({{3, 0}, {142, 90}, {143, 80}, {145, 80}});
  } else {
    Urban(1);
    k.row = 174;
  }
  // A draw above 80 replaces either row with 162.
  if (D99() > 80) {
    Urban(1);
    k.row = 162;
  }
  if (D99() > 60) {
    Urban(4);
    Name("Algeria - Villages");
    if (D99() > 60) {
      Urban(5);
      Name("Algeria - Town");
      if (D99() > 60) {
        Urban(6 + Dn(2));
        Name("Algeria - Urban");
      }
    }
  }
  // A last draw of 81 or more replaces the row with 72 and urban with 1, whatever the ladder
  // reached.
  if (D99() >= 81) {
    Name("Atlas Mountains");
    Urban(1);
    k.row = 72;
  }
}

void Sudan(Pick& k, int, int p) {
  SaharaOpening();
  Name("Sudan");
  if (p == 40 && D99() > 20) Name("Libyan Border");
  if (D99() < 81) {
    k.row = Rows({{3, 0}, {142, 90}, {143, 80}, {145, 80}});
    return;
  }
  Urban(1);
  Name("Sudan - Villages");
  if (D99() > 60) {
    Urban(5);
    Name("Sudan - Town");
    if (D99() > 60) {
      Urban(6 + Dn(2));
      Name("Sudan - Urban");
    }
  }
  // Row 162 is set after the ladder on this path.
  k.row = 162;
}

void Kenya(Pick& k, int, int p) {
  ResetLocationPresets();
  ClearName();
  Urban(0);
  gRoadsideMode = -1;
  gSavannah = 1;
  Climate(96);
  gPlainGrass = 1;
  Name("Kenya");
  int base = 39;
  // Partner 90 may change the name and the base row.
  if (p == 90 && D99() > 20) {
    Name("Ugandan Border");
    base = D99() > 50 ? 46 : 39;
  }
  RailWhenBelow(60, 10);
  if (D99() < 81) {
    k.row = Rows({{int16_t(base), 0}, {19, 90}, {176, 80}, {183, 80}});
  } else {
    Urban(1);
    Name("Kenya - Villages");
    k.row = 240;
  }
}

// ---------------------------------------------------------------------------
// South and South-East Asia (override).

void Pakistan(Pick& k, int, int p) {
  // These partners leave the pair to other groups.
  if (OneOf(p, {22, 26, 41, 43, 88})) return;
  ResetLocationPresets();
  RailWhenBelow(60, 10);
  if (p == 18 && D99() > 60) {
    // Only the presets: the caller's start row stands for this pair.
    gPlainGrass = 1;
    SetAridBySeason();
    return;
  }
  gPlainGrass = 1;
  ClearName();
  SetAridBySeason();
  Name("Pakistan");
  // Row 238 skips the ladder.
  k.row = D99() > 80 ? 238 : 177;
  if (D99() < 91) {
    if (k.row != 177 || D99() <= 50) return;
    Urban(4);
    Name("Pakistan - Villages");
    if (D99() <= 70) return;
    Urban(5);
    Name("Pakistan - Town");
    if (D99() <= 90) return;
    Urban(7 + Dn(2));
    Name("Pakistan - Urban");
    k.row = 15;
  } else {
    Name("Northern Pakistan");
    gArid = 1;
    gSavannah = 0;
    k.row = 72;
  }
}

// Partners 7, 15, 18 and 74 from 1946 to 1966.
bool ConfrontationPartner(int p) {
  return OneOf(p, {7, 15, 18, 74}) && InDateWindow(1, 46, 12, 66);
}

void Borneo(Pick& k) {
  Urban(1);
  Name("Borneo");
  k.row = 73;
}

void Indonesia(Pick& k, int, int p) {
  ResetLocationPresets();
  gPlainGrass = 0;
  ClearName();
  // Confrontation partners get Malaya or Borneo; partner 15 may get Timor; others the general
  // rows.
  if (ConfrontationPartner(p)) {
    gPlainGrass = 1;
    Rail(0);
    if (D99() < 34) {
      Name("Malaya");
      Urban(D99() > 60 ? 4 : 2);
      k.row = 74;
    } else {
      Borneo(k);
    }
  } else if (p == 15 && D99() > 80) {
    gPlainGrass = 1;
    Name("Timor");
    Urban(1);
    k.row = 219;
  } else if (D99() < 91) {
    Urban(2);
    Name("Indonesia");
    RailWhenBelow(60, 10);
    k.row = Rows({{116, 0}, {101, 80}, {83, 80}, {81, 80}, {238, 80}, {200, 80}});
    if (D99() <= 50) return;
    Urban(4);
    Name("Indonesia - Villages");
    if (D99() <= 70) return;
    Urban(5);
    Name("Indonesia - Town");
    if (D99() <= 90) return;
    Urban(7 + Dn(2));
    Name("Indonesia - Urban");
    k.row = 81;
  } else {
    Name("Indonesia (Highlands)");
    Urban(1);
    k.row = 219;
  }
}

void Malaysia(Pick& k, int, int p) {
  ResetLocationPresets();
  ClearName();
  Urban(2);
  gPlainGrass = 1;
  Name("Malaysia");
  RailWhenBelow(60, 10);
  k.row = Rows({{80, 0}, {78, 50}, {93, 70}, {238, 90}, {116, 55}, {200, 80}});
  // The Borneo tests run after the rows and replace them.
  if (ConfrontationPartner(p) && D99() > 33) {
    Borneo(k);
  } else if (p == 74 && D99() > 50) {
    Borneo(k);
  } else if (D99() > 60) {
    Urban(4);
    Name("Malaysia - Villages");
    if (D99() > 70) {
      Urban(5);
      Name("Malaysia - Town");
      if (D99() > 70) {
        k.row = 81;
        Urban(7 + Dn(2));
        Name("Malaysia - Urban");
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Finland, Cyprus, the Marines, Italy, Turkey, Japan (override).

void Finland(Pick& k, int, int p) {
  // Partner 66 leaves the pair to the Sweden group, which ran earlier.
  if (p == 66) return;
  ResetLocationPresets();
  RailWhenBelow(60, 10);
  RuleWF();
  if (p == 29 && D99() > 75) {
    k.row = 7;
    return;
  }
  gPlainGrass = 1;
  ClearName();
  if (D99() < 81) {
    k.row = Rows({{15, 0}, {23, 80}, {24, 80}, {25, 80}, {22, 80}, {123, 80}, {124, 80}, {125, 80}});
  } else {
    Name("Finland");
    k.row = 19;
  }
  // Row 19 skips the ladder.
  if (k.row == 19 || D99() <= 50) return;
  Urban(4);
  Name("Finland - Villages");
  if (D99() <= 70) return;
  Urban(5);
  Name("Finland - Town");
  if (D99() <= 90) return;
  // At the top, urban and row 15 on a draw under 56, otherwise row 141.
  if (D99() < 56) {
    Urban(7 + Dn(2));
    Name("Finland - Urban");
    k.row = 15;
  } else {
    k.row = 141;
  }
}

// Cyprus: the island's template, its hills, and its towns.
void CyprusChoice(Pick& k) {
  // Used by Turkey for partner 31.
  Name("Cyprus");
  Urban(3);
  gPlainGrass = 1;
  if (D99() < 67) {
    k.row = D99() > 75 ? 225 : 104;
    return;
  }
  Urban(4);
  if (D99() < 67) {
    k.row = 104;
    return;
  }
  Name("Cyprus - Town");
  Urban(5);
  k.row = D99() > 50 ? 217 : 104;
}

void Cyprus(Pick& k, int, int) {
  ResetLocationPresets();
  Rail(0);
  Name("Cyprus");
  k.row = 104;
  Urban(3);
  gPlainGrass = 1;
  // Urban 3 and row 104 by default; the second branch adds villages and may add a town.
  if (D99() < 67) {
    if (D99() > 75) k.row = 225;
  } else {
    Urban(4);
    if (D99() > 66) {
      Name("Cyprus - Town");
      Urban(5);
      if (D99() > 50) k.row = 217;
    }
  }
  SetSavannahInSummer();
}

// The rail draw runs before the partner test, so every pair with 13 consumes it.
void Marines(Pick& k, int, int p) {
  RailWhenBelow(60, 15);
  if (p != 11) return;
  Urban(0);
  k.row = 7;
  if (D99() > 50) {
    k.row = 8;
    Name("Kamchatka");
  }
  if (D99() > 85) {
    k.row = 53;
    Name("The Baltic");
  }
  // October to December 1962 puts Cuba on row 65; other dates get the winter rule.
  if (InDateWindow(10, 62, 12, 62)) {
    k.row = 65;
    gPlainGrass = 1;
    Name("Cuba");
  } else {
    RuleW();
  }
}

void Italy(Pick& k, int, int) {
  ResetLocationPresets();
  RailWhenBelow(60, 10);
  SetSavannahInSummer();
  Mediterranean(k, "Italy", 221, 224, "Northern Italy");
}

void Turkey(Pick& k, int, int p) {
  ResetLocationPresets();
  RailWhenBelow(60, 10);
  bool chosen = false;
  // Partner 31: a draw above 50 gives Greece, else a second draw above 40 gives Cyprus, else the
  // pair falls through to Turkey.
  if (p == 31) {
    if (D99() > 50) {
      SetSavannahInSummer();
      Mediterranean(k, "Greece", 107, 224, "Northern Greece");
      chosen = true;
    } else if (D99() > 40) {
      SetSavannahInSummer();
      CyprusChoice(k);
      chosen = true;
    }
  }
  if (!chosen) {
    SetSavannahInSummer();
    Mediterranean(k, "Turkey", 67, 38, "Turkey (Hills)");
  }
}

void Japan(Pick& k, int, int p) {
  ResetLocationPresets();
  // Row 5 stands for any partner but 11.
  k.row = 5;
  RailWhenBelow(60, 10);
  if (p != 11) return;
  gPlainGrass = 1;
  k.row = 10;
  Urban(0);
  if (D99() < 71) {
    if (D99() > 50) {
      k.row = 14;
      Name("Northern Japan");
    }
    Urban(3);
    if (D99() > 60) {
      Urban(4);
      if (D99() > 60) {
        Urban(5);
        Name("Japan - Town");
      }
    }
  } else {
    k.row = 8;
    Name("Kuriles");
    RuleW();
  }
}

// ---------------------------------------------------------------------------
// Iraq (final).

void IraqTownAndCity(Pick& k, int townAbove, int urbanAbove, const char* town, const char* urban) {
  // The town's row is 192; a city switches to 71 on a further draw above 50.
  if (D99() <= townAbove) return;
  k.row = 192;
  Urban(5);
  Name(town);
  if (D99() <= urbanAbove) return;
  if (D99() > 50) k.row = 71;
  Urban(7 + Dn(3));
  Name(urban);
}

// A final group for 17 and the last entry, so its row is returned whatever earlier groups set.
void Iraq(Pick& k, int, int p) {
  Urban(0);
  k.row = PickDesertRow(0);
  Name("Middle East");
  if (p == 10) {
    // A non-zero row from the war picker wins outright.
    const int war = PickIranIraqLocation();
    if (war != 0) {
      k.row = war;
    } else {
      RailWhenBelow(60, 10);
      if (D99() < 51) {
        Name("Iraq");
        RailWhenBelow(60, 10);
        IraqTownAndCity(k, 80, 75, "Iraq - Town", "Iraq - Urban");
      } else {
        // Each name draws separately, so the town and urban names can name different countries.
        Name(D99() > 80 ? "Iraq" : "Iran");
        if (D99() > 70) {
          k.row = 192;
          Urban(5);
          Name(D99() > 80 ? "Iraq - Town" : "Iran - Town");
          if (D99() > 66) {
            if (D99() > 50) k.row = 71;
            Urban(7 + Dn(3));
            Name(D99() > 80 ? "Iraq - Urban" : "Iran - Urban");
          }
        }
      }
    }
  } else if (OneOf(p, {11, 17, 32})) {
    RailWhenBelow(60, 10);
    Name("Iraq");
    if (D99() > 80) {
      k.row = 59;
      Name("Northern Iraq");
    }
    IraqTownAndCity(k, 80, 75, "Iraq - Town", "Iraq - Urban");
  } else if (OneOf(p, {6, 7, 12, 13, 16, 64}) && InDateWindow(8, 90, 1, 120)) {
    if (InDateWindow(8, 90, 2, 91)) {
      Rail(0);
      gArid = 0;
      gSavannah = 0;
      Name("Kuwait");
      const bool february = InDateWindow(2, 91, 2, 91);
      const bool january = InDateWindow(1, 91, 1, 91);
      // Kuwait City in February for 13 or 16; Al Khafji in January for 12, 13 or 64.
      if ((p == 13 || p == 16) && february && D99() > 50) {
        k.row = 71;
        Urban(7 + Dn(3));
        Name("Kuwait City");
      } else if ((p == 12 || p == 13) && january && D99() > 50) {
        k.row = 71;
        Urban(5);
        Name("Al Khafji, Saudi Arabia");
      } else if (p == 64 && january && D99() > 20) {
        k.row = 71;
        Urban(5);
        Name("Al Khafji, Saudi Arabia");
      }
    } else {
      Name("Iraq");
      Rail(0);
      if (InDateWindow(3, 91, 3, 91)) {
        if (D99() < 51) {
          Name("Southern Iraq");
        } else {
          k.row = 71;
          Urban(7 + Dn(3));
          Name("Basra City, Iraq");
        }
      } else {
        IraqTownAndCity(k, 80, 75, "Iraq - Town", "Iraq - Urban");
      }
      if (D99() > 80) {
        k.row = 59;
        Name("Northern Iraq");
        Urban(0);
      }
    }
  }
  // From 3/103 to 12/120 every partner gets this block, replacing the row chosen above.
  if (!InDateWindow(3, 103, 12, 120)) return;
  k.row = PickDesertRow(0);
  Name("Iraq");
  RailWhenBelow(60, 10);
  Urban(D99() < 70 ? 3 : 2);
  if (D99() > 30) {
    Urban(4);
    Name("Iraq - Urban");
    if (D99() > 50) {
      Urban(5);
      Name("Iraq - Town");
      if (D99() > 66) {
        Urban(7 + Dn(3));
        Name("Iraq - City");
      }
    }
  }
  // Only for partners 12 and 13 from 7/103, with urban so far below 4.
  if ((p == 12 || p == 13) && InDateWindow(7, 103, 12, 120) && gPresetUrban < 4 && D99() < 88) {
    Urban(4);
    Name("Sunni Triangle, Iraq");
    if (D99() <= 40) return;
    Urban(5);
    Name("Iraq - Town");
    if (D99() <= 50) return;
    Urban(6 + Dn(3));
    Name("Iraq - City");
    if (D99() <= 50) return;
    struct City {
      const char* name;
      bool large;
    };
    static constexpr City kCities[] = {{"Baghdad City", true},  {"Baghdad City - Airport Area", true},
                                       {"Ramadi City", false},  {"Fallujah City", false},
                                       {"Samarra City", false}, {"Tikrit City", false},
                                       {"Balad City", false},   {"Karbala City", false},
                                       {"Fallujah City", false}};
    // RollDie(9) minus one indexes kCities; "Fallujah City" has two of the nine entries.
    const City& c = kCities[RollDie(9) - 1];
    Name(c.name);
    // Only the Baghdad entries raise urban further.
    if (c.large) Urban(9 + Dn(3));
  }
}

// ---------------------------------------------------------------------------
// The cascade.

enum class Kind { FirstMatch, Override, Final };

// One entry of the cascade: its kind, the nations that match it, the body to run and an optional
// test in place of the list.
struct Group {
  Kind kind;
  std::initializer_list<int> nations;  // the first one in the pair is the group's own
  void (*run)(Pick& k, int own, int partner);
  bool (*applies)(const Pick& k) = nullptr;  // in place of the nation list
};

// Order is the cascade's order: a first-match group acts only before any row is set, and a final
// group stops all later ones. For a pair of 33 and 4, the Spain group runs and then the Israel
// group replaces its row and ends the cascade.
const Group kGroups[] = {
    {Kind::FirstMatch, {44}, WestGermany},
    {Kind::FirstMatch, {27}, Belgium},
    {Kind::FirstMatch, {12}, UsArmy},
    {Kind::FirstMatch, {7}, Britain},
    {Kind::FirstMatch, {6}, France},
    {Kind::FirstMatch, {30}, Canada},
    {Kind::FirstMatch, {28}, Netherlands},
    {Kind::FirstMatch, {3}, Syria},
    {Kind::FirstMatch, {9}, Jordan},
    {Kind::FirstMatch, {1}, Egypt},
    {Kind::FirstMatch, {8}, Plo},
    {Kind::FirstMatch, {68}, Lebanon},
    {Kind::FirstMatch, {11}, Russia},
    {Kind::FirstMatch, {73}, Portugal},
    {Kind::Override, {33}, Spain},
    {Kind::Override, {35}, Denmark},
    {Kind::Final, {4}, Israel},
    {Kind::Final, {22, 26}, Afghanistan},
    {Kind::Final, {41, 57, 60, 55}, Balkans},
    {Kind::Override, {29}, Norway},
    {Kind::Override, {10}, Iran},
    {Kind::Final, {88}, Somalia},
    {Kind::Final, {70}, Chechnya},
    {Kind::Override, {42, 45, 48, 49, 59, 82, 83, 84, 85, 91, 92}, Americas},
    {Kind::Override, {43}, Red},
    {Kind::Override, {66}, Sweden},
    {Kind::Final, {23, 24, 58, 72}, Vietnam},
    {Kind::Override, {52, 56, 61, 75, 81, 89, 90, 86}, Africa},
    {Kind::Override, {19, 20, 14}, Korea, KoreaApplies},
    {Kind::Override, {46}, Austria},
    {Kind::Override, {53}, Switzerland},
    {Kind::Override, {14}, China},
    {Kind::Override, {21}, Taiwan},
    {Kind::Override, {15}, Australia},
    {Kind::Override, {40}, Libya},
    {Kind::Override, {62}, Chad},
    {Kind::Override, {50}, Algeria},
    {Kind::Override, {67}, Sudan},
    {Kind::Override, {69}, Kenya},
    {Kind::Override, {25}, Pakistan},
    {Kind::Override, {71}, Indonesia},
    {Kind::Override, {74}, Malaysia},
    {Kind::Override, {65}, Finland},
    {Kind::Override, {47}, Cyprus},
    {Kind::Override, {13}, Marines},
    {Kind::Override, {34}, Italy},
    {Kind::Override, {32}, Turkey},
    {Kind::Override, {5}, Japan},
    {Kind::Final, {17}, Iraq},
};

}  // namespace

// Resets every preset, draws the shared die, then walks kGroups; returns the row of the first
// final group reached, otherwise the last row set, which may still be the start row.
int PickBattleLocation(int year, int, int nation0, int nation1) {
  Pick k{nation0, nation1, year, ResetLocationPresets(), 0};
  Rail(0);
  Urban(0);
  gPlainGrass = 0;
  Climate(0);
  gUniformGrass = 0;
  gArid = 0;
  gRiverFrozen = 0;
  gSavannah = 0;
  // Both dice are drawn before the range check, so the random stream advances by two even when the
  // call returns -1.
  k.S = RollDie(100);
  RollDie(100);  // a second die nothing reads
  // Nation codes index the game's 100-entry nation tables; a code from a
  // damaged file matches no group and leaves the caller's start row.
  if (nation0 < 0 || nation0 > 99 || nation1 < 0 || nation1 > 99) return -1;
  for (const Group& g : kGroups) {
    int own = -1;
    // own is the first of the group's nations found in the pair, in the list's order. Africa's
    // list on (86, 52) gives own 52, since 52 comes first.
    for (int n : g.nations) {
      if (k.Has(n)) {
        own = n;
        break;
      }
    }
    // A group with applies runs when it says so; without it, a group runs only when one of its
    // nations is in the pair.
    if (g.applies ? !g.applies(k) : own < 0) continue;
    if (g.kind == Kind::FirstMatch && k.row >= 0) continue;
    g.run(k, own, k.PartnerOf(own));
    // A final group returns its row at once, even when it is still negative.
    if (g.kind == Kind::Final) return k.row;
  }
  return k.row;
}
