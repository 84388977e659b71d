/*
 * Picks a battle location for a region. Each picker resets the presets and draws percentile rolls
 * in a fixed order, then returns a location row; along the way it sets the urbanisation minimum, a
 * place-name override, the railway chance and ground presets. The German, French and Russian
 * pickers share the same frame and hand over to the Russian picker after 1991. The Germany picker
 * only chooses north or south, and those pickers rerun the frame with draws of their own. The
 * Iran-Iraq picker walks a table of date windows whose steps share one roll, so the order of the
 * draws fixes the result for a given random state.
 */
#include "mapgen/location_pickers.h"

#include "world/random.h"
#include "world/scenario.h"
#include "mapgen/generator_vars.h"
#include "mapgen/locations.h"
#include "world/map_data.h"

namespace locdraw {
int D99() { return RandomBelow(99); }
int D100() { return RandomBelow(100); }
int Roll() { return RollDie(100); }
void Urban(int urban) { gPresetUrban = static_cast<int16_t>(urban); }
void Name(const char* name) { SetLocationNameOverride(name); }
// Example with PickDesertRow's steps: the row starts at 12, and each later entry with threshold 66
// replaces it when its own d99 exceeds 66, so the last entry whose draw passes wins. A fresh draw
// is made for every entry after the first, even after an earlier one has already replaced the row.
int Rows(std::initializer_list<RowStep> steps) {
  int row = -1;
  bool first = true;
  for (const RowStep& s : steps) {
    if (first || D99() > s.above) {
      row = s.row;
      if (s.urban >= 0) Urban(s.urban);
    }
    first = false;
  }
  return row;
}
}  // namespace locdraw

using namespace locdraw;

namespace {

constexpr int kRussia = 11;

// The railway chance becomes percent only when a fresh d99 is below `below`; otherwise the chance
// already stored stays.
void RailWhenBelow(int percent, int below) {
  if (D99() < below) SetRailwayChance(static_cast<int16_t>(percent));
}

// Reset, urbanisation 0, roadside left to the road code.
void PickerFrame() {
  ResetLocationPresets();
  Urban(0);
  gRoadsideMode = -1;
}

// Years count from 1900, so this holds from 92 on, with Russia on either side.
bool RussiaAfter1991(int year, int nation0, int nation1) {
  return year > 91 && (nation0 == kRussia || nation1 == kRussia);
}

}  // namespace

int ResetLocationPresets() {
  gRailwayChance = 0;
  gPresetUrban = 0;
  gPresetClimate = 0;
  gRiverFrozen = 0;
  gArid = 0;
  gSavannah = 0;
  SetLocationNameOverride("");
  gRoadsideMode = -1;
  return -1;
}

// The climate preset is set in every month, unlike the ground flags, which depend on the month
// read twice from BattleMonth.
void SetAridBySeason() {
  const bool summer = BattleMonth() >= 4 && BattleMonth() <= 8;
  gArid = summer ? 1 : 0;
  gSavannah = summer ? 0 : 1;
  gPresetClimate = 96;
}

// Unlike SetAridBySeason, April is excluded, and other months leave gArid and gSavannah as they
// were.
void SetSavannahInSummer() {
  if (BattleMonth() >= 5 && BattleMonth() <= 8) {
    gSavannah = 1;
    gArid = 0;
  }
}

void SetRailwayChance(int16_t percent) { gRailwayChance = (percent >= 0 && percent <= 100) ? percent : 0; }

int PickDesertRow(uint8_t keepArid) {
  // All seven entries are drawn whatever keepArid is; keepArid only decides whether gArid is
  // forced on afterwards.
  const int row = Rows({{12, 0}, {33, 66}, {195, 66}, {32, 66}, {190, 66}, {192, 66}, {71, 66}});
  if (keepArid == 0) gArid = 1;
  return row;
}

int PickNorthGermanyLocation(int year, int, int nation0, int nation1) {
  PickerFrame();
  // L and T are both drawn before the Russia check, so a hand-over has already consumed two rolls
  // before the Russian picker's own draws.
  const int L = Roll();
  Roll();  // T: drawn by the frame, used only in the south
  // PickRussiaLocation runs PickerFrame again and takes the month from BattleMonth, not from the
  // caller.
  if (RussiaAfter1991(year, nation0, nation1))
    return PickRussiaLocation(year, BattleMonth(), nation0, nation1);
  int row = 9;
  // When a fresh d99 is below 20 the railway chance becomes 90; the L of 49 or less branch may
  // then overwrite it with 40 on a second draw.
  RailWhenBelow(90, 20);
  // L picks the countryside band. For example, L = 72 falls in 70..74 and gives row 227 and
  // Osnabrueck. An L above 89 keeps row 9 and sets no name.
  if (L <= 49) {
    row = 38;
    Name("Soltau");
    RailWhenBelow(40, 20);
  } else if (L <= 59) {
    Name("Koenigslutter");
    if (D99() < 20) Name("Bad Pyrmont");
  } else if (L <= 69) {
    row = 227;
    Name("Teutoburger Wald");
    if (D99() < 30) Name("Seesen");
  } else if (L <= 74) {
    row = 227;
    Name("Osnabrueck");
  } else if (L <= 79) {
    row = 16;
    Name("Vogelsang");
    gRoadsideMode = 255;
    if (D99() < 80) Urban(3);
    if (D99() < 50) Name("Detmold");
  } else if (L <= 84) {
    row = 63;
    Name("Hildesheim");
  } else if (L <= 89) {
    row = 35;
    Name("Weserbergland");
  }
  // A fresh roll of 33 or more keeps the countryside pick. Below that, a second fresh roll under
  // 81 leads to villages or a town, and anything else to a city.
  if (Roll() >= 33) return row;
  if (Roll() < 81) {
    // A third fresh roll under 60 gives villages (urbanisation 4); anything else gives a town (5).
    // A fourth roll, r, then picks the name, and some names also change the row or the railway
    // chance.
    if (Roll() < 60) {
      Urban(4);
      const int r = Roll();
      if (r < 20) Name("Vechta");
      else if (r < 30) Name("Padereborn");
      else if (r < 40) Name("Diepholz");
      else if (r < 50) Name("Recklinghausen");
      else if (r < 60) {
        Name("Rheine");
        SetRailwayChance(40);
      } else if (r < 70) Name("Stadthagen");
      else if (r < 80) {
        row = 57;
        SetRailwayChance(40);
        Name("Ruhr");
        if (D99() < 40) {
          Urban(5);
          Name("Ruhr (Town)");
        }
      } else if (r < 91) {
        row = 227;
        Name("Osnabrueck");
      } else Name("Germany (Villages)");
    } else {
      Urban(5);
      Name("Germany (Town)");
      const int r = Roll();
      if (r < 20) Name("Solthau");
      else if (r < 40) Name("Braunschweig");
      else if (r < 60) Name("Lueneburg");
      else if (r < 80) Name("Diepholz");
      else {
        row = 227;
        Name("Osnabrueck");
      }
    }
    return row;
  }
  // City branch: urbanisation is 6 plus a draw, and the countryside name is cleared before r names
  // the city; several cities then set urbanisation again.
  Urban(6 + RandomBelow(3));
  Name("");
  row = 38;
  const int r = Roll();
  if (r < 20) Name(D99() < 55 ? "Bad Nenndorf" : "Muenster");
  else if (r < 40) Name("Hameln");
  else if (r < 60) Name(D99() < 55 ? "Bielefeld" : "Paderborn");
  else if (r < 80) {
    Name("Braunschweig");
    if (D99() < 55) {
      Name("Hamm");
      if (D99() > 75) Urban(5);
    }
  } else if (r < 90) {
    row = 9;
    Name("Unna");
    Urban(9 + RandomBelow(5));
  } else if (r < 95) {
    row = 9;
    SetRailwayChance(40);
    Name("Dortmund");
    Urban(9 + RandomBelow(5));
    if (D99() < 50) Name("Hannover");
  } else Name("Germany (City)");
  return row;
}

// Same shape as the northern picker, except that T is kept and later names the town.
int PickSouthGermanyLocation(int year, int, int nation0, int nation1) {
  PickerFrame();
  const int L = Roll();
  const int T = Roll();
  if (RussiaAfter1991(year, nation0, nation1))
    return PickRussiaLocation(year, BattleMonth(), nation0, nation1);
  RailWhenBelow(80, 20);
  int row = 9;
  if (L <= 19) {
    row = 38;
    Name("Alsfeld");
  } else if (L <= 29) {
    row = 63;
    Name("Steinau");
  } else if (L <= 39) {
    row = 35;
    Name("Huenfeld");
  } else if (L <= 49) {
    row = 227;
    Name("Gelnhausen");
  } else if (L <= 59) {
    row = 66;
    Name("Bad Homburg");
    if (D99() < 70) Urban(3);
  } else if (L <= 79) {
    row = 63;
    Name("Fulda Gap");
  } else if (L <= 89) {
    Name("Bavaria");
    if (D99() < 40) {
      Urban(3);
      row = 235;
    } else {
      row = 239;
    }
  } else if (L <= 94) {
    row = 38;
    Name("Southern Germany");
  } else {
    Name("Hof Gap");
    if (D99() < 70) Urban(3);
  }
  if (Roll() >= 33) return row;
  if (Roll() < 81) {
    if (Roll() < 60) {
      Urban(4);
      Name("Germany (Urban)");
    } else {
      Urban(5);
      Name("Germany (Town)");
      // T, drawn at the very start, picks the town name; a T of 81 or more keeps "Germany (Town)".
      if (T < 10) Name("Hilders");
      else if (T < 20) Name("Bayreuth");
      else if (T < 30) Name("Steinau");
      else if (T < 40) Name("Pforzheim");
      else if (T < 50) Name("Bischofsheim");
      else if (T < 60) Name("Bad Kreuznach");
      else if (T < 70) Name("Heilbronn");
      else if (T < 81) {
        Name("Ramstein");
        SetRailwayChance(40);
      }
    }
    return row;
  }
  Name("German City");
  gRoadsideMode = 0;
  Urban(6 + RandomBelow(3));
  Name("");
  const int r = Roll();
  // With r of 95 or more no city name is set, so the countryside row stays with an empty name
  // override.
  if (r < 10) {
    Name("Fulda");
    Urban(6 + RandomBelow(2));
    SetRailwayChance(40);
  } else if (r < 20) Name("Hanau");
  else if (r < 30) Name("Giessen");
  else if (r < 60) Name("Wetzlar");
  else if (r < 70) {
    Name("Offenbach");
    SetRailwayChance(45);
  } else if (r < 80) Name("Darmstadt");
  else if (r < 90) Name("Wiesbaden");
  else if (r < 95) {
    row = 38;
    Name("Munich");
    Urban(9 + RandomBelow(5));
    if (D99() < 12) {
      Name("Frankfurt am Main");
      if (D99() < 50) Name("Karlsruhe");
    }
  }
  return row;
}

// The L and T drawn here only advance the random sequence, and the 50/50 roll picks the half. The
// north or south picker then runs PickerFrame and makes its own draws.
int PickGermanyLocation(int year, int month, int nation0, int nation1) {
  PickerFrame();
  Roll();  // L
  Roll();  // T
  if (RussiaAfter1991(year, nation0, nation1)) return PickRussiaLocation(year, month, nation0, nation1);
  if (Roll() >= 50) return PickNorthGermanyLocation(year, month, nation0, nation1);
  return PickSouthGermanyLocation(year, month, nation0, nation1);
}

// Same frame as the German pickers, but the urban chance is a roll under 25 rather than 33.
int PickFranceLocation(int year, int, int nation0, int nation1) {
  PickerFrame();
  const int L = Roll();
  Roll();  // T
  if (RussiaAfter1991(year, nation0, nation1))
    return PickRussiaLocation(year, BattleMonth(), nation0, nation1);
  int row = 9;
  RailWhenBelow(90, 20);
  if (L <= 14) {
    row = 38;
    Name("Mulhouse");
  } else if (L <= 24) {
    row = 63;
    Name("Starsbourg");
  } else if (L <= 39) {
    row = 35;
    Name("Colmar");
  } else if (L <= 49) {
    row = 227;
    Name("Rethel");
  } else if (L <= 59) {
    row = 66;
    Name("Selestat");
    gRoadsideMode = 255;
    if (D99() < 70) Urban(3);
  } else if (L <= 69) {
    row = 63;
    Name("Montcornet");
  } else if (L <= 74) {
    row = 63;
    Name("Franco-German Border");
  } else if (L <= 94) {
    row = 235;
    Name("Alsace-Lorraine");
    if (D99() < 70) Urban(3);
  } else {
    Name("Sissone");
    if (D99() < 70) Urban(3);
  }
  if (Roll() >= 25) return row;
  // Urbanisation 6 plus a draw is set before the villages/town split, which lowers it to 4 or 5;
  // only the city branch keeps it.
  Urban(6 + RandomBelow(3));
  if (Roll() < 81) {
    if (Roll() < 60) {
      Urban(4);
      Name("France (Urban)");
    } else {
      Urban(5);
      Name("France (Town)");
    }
    return row;
  }
  gRoadsideMode = 0;
  const int r = Roll();
  // With r of 95 or more no name is set here, so the countryside name chosen by L stays.
  if (r < 30) Name("Freiburg");
  else if (r < 90) Name("France - Urban");
  else if (r < 95) {
    row = 38;
    Name("Reims");
    Urban(9 + RandomBelow(5));
    if (D99() < 50) Name("France City");
  }
  return row;
}

// All four arguments are ignored; the month comes from BattleMonth. Rivers freeze in January and
// February.
int PickRussiaLocation(int, int, int, int) {
  PickerFrame();
  if (BattleMonth() == 1 || BattleMonth() == 2) gRiverFrozen = 1;
  int row;
  if (D99() < 90) {
    struct Band {
      int16_t last, row;
    };
    static constexpr Band kBands[] = {{14, 36},  {24, 39},  {29, 37},  {34, 40},  {39, 41},  {44, 44},
                                      {49, 45},  {54, 170}, {59, 176}, {64, 182}, {69, 183}, {74, 186},
                                      {79, 187}, {84, 193}, {94, 205}, {99, 127}, {102, 239}, {114, 36}};
    // r selects the first band whose `last` is not below it. For example, r = 50 passes the bands
    // ending 14 through 49 and stops at {54, 170}, giving row 170.
    const int r = RandomBelow(115);
    row = 36;
    for (const Band& b : kBands) {
      if (r <= b.last) {
        row = b.row;
        break;
      }
    }
    if (row == 37) Urban(D99() < 60 ? 4 : 3);
    // r of 95..99 falls in the band {99, 127} and r of 100..102 in {102, 239}; these bands also
    // set the names.
    if (r >= 95 && r <= 99) Name("Russian Forest");
    if (r >= 100 && r <= 102) {
      Name("Ural Mountains");
      Urban(3);
    }
    // This d99 is drawn even when a band already set urbanisation, but only a pick still at
    // urbanisation 0 can become villages or a town.
    if (D99() < 35 && gPresetUrban == 0) {
      Urban(3);
      if (D100() < 70) {
        Urban(4);
        Name("Russia (Villages)");
        if (D99() < 50) {
          Urban(5);
          Name("Russia (Town)");
        }
      }
    }
  } else {
    // Reached when the first d99 is 90 or more: a city with urbanisation 6 plus a draw, on one of
    // two rows chosen by another d99.
    Urban(6 + RandomBelow(4));
    row = D99() < 35 ? 40 : 35;
    Name("Russia (City)");
  }
  RailWhenBelow(90, 20);
  return row;
}

int PickBalkansLocation() {
  ResetLocationPresets();
  Urban(0);
  const int L = Roll();
  int row = 18;
  if (D99() > 66) {
    row = 67;
    Name("The Balkans");
    if (D99() > 66) row = 51;
  }
  if (L >= 1 && L <= 9) {
    Urban(5);
    Name("The Balkans (Town)");
    if (D99() > 70) {
      row = 35;
      Urban(6 + RandomBelow(4));
      Name("The Balkans (City)");
    }
  } else if (L >= 11 && L <= 29) {
    Urban(4);
    Name("The Balkans (Villages)");
  } else if (L >= 31 && L <= 49) {
    // The 31..49 band returns here, before the railway draw at the end.
    row = D99() > 70 ? 239 : 225;
    Name("The Balkans");
    return row;
  }
  RailWhenBelow(90, 15);
  return row;
}

// ---------------------------------------------------------------------------
// The Iran-Iraq war, month by month.

namespace {

using IIStep = void (*)(int& row);

// A desert row; as a side effect gArid is set, because keepArid is 0.
int Z() { return PickDesertRow(0); }
void Z71(int& row) {
  row = Z();
  if (D99() > 60) row = 71;
}
void ZOnly(int& row) { row = Z(); }
// Sets urbanisation from a d2. When a d99 exceeds 60, a desert row replaces the caller's row and
// urbanisation is drawn again from a d3. The name is set last either way.
void Offensive(int& row, const char* name) {
  Urban(RollDie(2));
  if (D99() > 60) {
    row = Z();
    Urban(RollDie(3));
  }
  Name(name);
}
void Front(const char* name) {
  Urban(D99() > 66 ? 5 : 4);
  Name(name);
}
void NearTown(const char* name) {
  Urban(D99() > 75 ? 5 : 4);
  Name(name);
}
void Row250When(int& row, int above) {
  if (D99() > above) row = 250;
}
// Row 72, or a desert row when a d99 die exceeds 50.
void Mehran86First(int& row) {
  row = 72;
  if (RollDie(99) > 50) row = Z();
}

// One month range of the war. `first`, when present, runs on every match; then the shared roll D
// is compared with `bound` to choose `below` or `otherwise`. Each entry with a null `otherwise`
// has bound -1, so that member is never called.
struct IranIraqWindow {
  int16_t fromMonth, fromYear, toMonth, toYear;
  IIStep first;    // may be null
  int16_t bound;   // the D roll below it takes `below`; -1: always `below`
  IIStep below;
  IIStep otherwise;
};

// Windows do not overlap; a date in none of them takes the Basra fallback.
const IranIraqWindow kIranIraqWindows[] = {
    {9, 80, 9, 80, [](int& r) { r = D99() > 60 ? 71 : 192; }, 80,
     [](int& r) { r = 250; Urban(1); Name("Khuzestan province, Iran"); },
     [](int&) { Urban(D99() > 75 ? 5 : 4); Name(D99() < 51 ? "Near Susangerd, Iran" : "Near Ahvaz, Iran"); }},
    {10, 80, 10, 80, [](int& r) { r = D99() > 40 ? 71 : 192; }, -1,
     [](int&) { Urban(12); Name("Khorramshahr, Iran"); }, nullptr},
    {11, 80, 12, 80, [](int& r) { r = D99() > 60 ? 71 : 192; }, 50,
     [](int& r) { r = 250; Urban(1); Name("Near Abadan, Iran"); },
     [](int&) { Urban(D99() > 75 ? 5 : 4); Name(D99() < 51 ? "Near Dezful, Iran" : "Near Ahvaz, Iran"); }},
    {1, 81, 3, 81, Z71, 50, [](int&) { NearTown("Near Susangerd, Iran"); },
     [](int& r) { r = 71; Urban(9); Name("Susangerd, Iran"); }},
    {5, 81, 6, 81, Z71, 50, [](int&) { NearTown("Near Dehloran, Iran"); },
     [](int& r) { r = 71; Urban(9); Name("Quasr-e-Shirin, Iran"); }},
    {9, 81, 9, 81, Z71, 50, [](int&) { NearTown("Near Abadan, Iran"); },
     [](int& r) { r = 250; Urban(1); }},
    {11, 81, 12, 81, Z71, 50,
     [](int& r) {
       r = 72; Urban(4); Name("Near Quasr-e Shirin, Iran");
       if (D99() > 66) { r = 192; Urban(5); Name("Bostan, Iran"); }
     },
     [](int&) { Urban(1); Name("Op. Jerusalem Way"); }},
    {3, 82, 3, 82, ZOnly, 50,
     [](int& r) {
       r = 72; Urban(4); Name("Near Dezful, Iran");
       if (D99() > 75) { r = 192; Urban(5); Name("Bostan, Iran"); }
     },
     [](int&) { Urban(RollDie(2)); Name("Op. Undeniable Victory"); }},
    {5, 82, 5, 82, Z71, 60, [](int& r) { r = 250; Urban(RollDie(3)); Name("Operation Jerusalem"); },
     [](int&) { NearTown("Near Khorramshahr, Iran"); }},
    {7, 82, 8, 82, Z71, 60,
     [](int& r) {
       r = 250; Urban(1);
       if (D99() > 60) { r = Z(); Urban(RollDie(3)); }
       Name("Operation Ramadan");
     },
     [](int&) { Front("Near Basra, Iraq"); }},
    {10, 82, 10, 82, Z71, 60, [](int& r) { r = 250; Offensive(r, "Op Muslim Ibn Aqil"); },
     [](int&) { Front("Near Mandali, Iraq"); }},
    {11, 82, 11, 82, Z71, 60, [](int& r) { r = 250; Offensive(r, "Operation Muharram"); },
     [](int&) { Front("Near Amara, Iraq"); }},
    {2, 83, 2, 83, Z71, 60, [](int& r) { r = 250; Offensive(r, "Operation Before Dawn"); },
     [](int&) { Front("Near Musian, Iran"); }},
    {3, 83, 3, 83, Z71, 60, [](int& r) { r = 250; Offensive(r, "Operation Dawn"); },
     [](int&) { Front("Near Amara, Iraq"); }},
    // The desert draw here only sets arid ground; the row stays.
    {7, 83, 7, 83, [](int&) { Z(); }, 60,
     [](int& r) { r = 250; Offensive(r, "Operation Dawn II"); if (D99() > 50) r = 72; },
     [](int& r) { r = 72; Urban(4); Name("Near Hajj Omran, Kurdistan"); }},
    {8, 83, 8, 83, Z71, 60, [](int& r) { r = 250; Offensive(r, "Operation Dawn III"); },
     [](int&) { Front("Near Mehran, Iran"); }},
    {10, 83, 11, 83, Z71, 60,
     [](int& r) { r = 250; Offensive(r, "Operation Dawn IV"); if (D99() > 66) r = 72; },
     [](int& r) { Front("Near Penjwin, Iraq"); if (D99() > 66) r = 72; }},
    {2, 84, 2, 84, Z71, 60, [](int& r) { r = 250; Offensive(r, "Operation Dawn V/VI"); },
     [](int& r) {
       Front("Near Mehran, Iran");
       if (D99() > 75) { r = 192; Urban(7); Name("Bostan, Iran"); }
     }},
    {3, 84, 3, 84, Z71, 60, [](int& r) { Row250When(r, 66); Offensive(r, "Operation Khaibar"); },
     [](int& r) { Row250When(r, 50); Front("Near Basra, Iraq"); }},
    {10, 84, 10, 84, Z71, 60, [](int& r) { Row250When(r, 66); Offensive(r, "Operation Dawn VII"); },
     [](int&) { Front("Near Mehran, Iran"); }},
    {1, 85, 2, 85, ZOnly, 60, [](int& r) { r = 72; Urban(3); Name("Near Quasr-e Shirin, Iran"); },
     [](int&) { Front("Near Quasr-e Shirin, Iran"); }},
    {3, 85, 3, 85, Z71, 60, [](int& r) { Row250When(r, 66); Offensive(r, "Operation Badr"); },
     [](int& r) { Row250When(r, 50); Front("Near Basra, Iraq"); }},
    {6, 85, 6, 85, [](int& r) { r = 71; }, -1, [](int&) { Urban(1); Name("Majnun Island, Iraq"); }, nullptr},
    {7, 85, 7, 85, [](int& r) { r = 72; }, 25, [](int&) { Urban(5); Name("Kurdistan (Town)"); },
     [](int&) { Urban(1); Name("Kurdistan"); }},
    {1, 86, 1, 86, [](int& r) { r = 71; }, -1, [](int&) { Urban(1); Name("Majnun Island, Iraq"); }, nullptr},
    {2, 86, 2, 86, Z71, 60,
     [](int& r) {
       Row250When(r, 66); Offensive(r, "Operation Dawn VIII");
       if (D99() > 66) { r = 250; Urban(RollDie(2)); Name("Fao Peninsula, Iraq"); }
     },
     [](int& r) { Row250When(r, 50); Front("Near Abadan, Iran"); }},
    {3, 86, 3, 86, [](int& r) { r = 72; }, 25, [](int&) { Urban(5); Name("Kurdistan (Town)"); },
     [](int&) { Urban(1); Name("Operation Dawn IX"); }},
    {5, 86, 5, 86, Mehran86First, 66, [](int& r) { r = Z(); Urban(10); Name("Mehran, Iran"); },
     [](int&) { Urban(3); Name("Near Mehran, Iran"); }},
    {6, 86, 7, 86, Mehran86First, 66, [](int& r) { r = Z(); Urban(11); Name("Mehran, Iran"); },
     [](int&) { Urban(3); Name("Op Karbala II (Mehran)"); }},
    {8, 86, 8, 86, [](int& r) { r = 72; }, 25, [](int&) { Urban(5); Name("Kurdistan (Town)"); },
     [](int&) { Urban(1); Name("Op Karbala II (Kurdistan)"); }},
    {9, 86, 9, 86, Z71, 60,
     [](int& r) {
       Row250When(r, 66); Offensive(r, "Operation Karbala III");
       if (D99() > 66) { r = 250; Urban(RollDie(2)); Name("Fao Peninsula, Iraq"); }
     },
     [](int& r) { r = 250; Urban(1); Name("Majnun Island, Iraq"); }},
    {12, 86, 2, 87, ZOnly, 60, [](int& r) { Row250When(r, 66); Offensive(r, "Operation Karbala IV/V"); },
     [](int& r) { Row250When(r, 50); Front("Near Basra, Iraq"); }},
    {3, 87, 3, 87, [](int& r) { r = 72; }, 15, [](int&) { Urban(4); Name("Near Hajj Omran, Kurdistan"); },
     [](int&) { Urban(1); Name("Op Karbala VII (Kurdistan)"); }},
    {4, 87, 4, 87, ZOnly, 60, [](int& r) { Row250When(r, 66); Offensive(r, "Operation Karbala VIII"); },
     [](int& r) { Row250When(r, 50); Front("Near Basra, Iraq"); }},
    {4, 88, 4, 88, [](int& r) { r = D99() > 66 ? 71 : 250; }, -1,
     [](int&) { Urban(2); Name("Fao Peninsula, Iraq"); }, nullptr},
    {5, 88, 5, 88, nullptr, 66, [](int& r) { r = 71; Urban(10); Name("Shalamcheh, Iraq"); },
     [](int& r) { r = 250; Urban(4); Name("Near Shalamcheh, Iraq"); }},
    {6, 88, 6, 88, [](int& r) { r = 250; }, -1, [](int&) { Urban(1); Name("Majnun Island, Iraq"); }, nullptr},
    {7, 88, 7, 88, ZOnly, -1, [](int&) { Urban(2); Name("Iran"); }, nullptr},
};

}  // namespace

// Outside the war's span the picker returns 0 before drawing anything. Inside it, D is drawn once
// and shared by every matching window. A railway draw, arid ground and the default name "Iran"
// come first. Example for September 1980 with D = 85: `first` sets row 71 or 192 on a d99; 85 is
// not below 80, so `otherwise` sets urbanisation 4 or 5 and names Susangerd or Ahvaz.
int PickIranIraqLocation() {
  if (!InDateWindow(9, 80, 7, 88)) return 0;
  const int D = Roll();
  int row = 0;
  RailWhenBelow(60, 10);
  gArid = 1;
  Name("Iran");
  for (const IranIraqWindow& w : kIranIraqWindows) {
    // Every window is tested in table order; each one whose dates hold the battle runs its steps,
    // and those may overwrite the row, urbanisation and name.
    if (!InDateWindow(w.fromMonth, w.fromYear, w.toMonth, w.toYear)) continue;
    if (w.first) w.first(row);
    if (w.bound < 0 || D < w.bound) w.below(row);
    else w.otherwise(row);
  }
  // A second fallback, "Khuzestan Province, Iran", once sat behind a window
  // that ends before it starts; such a window matches no date, so the Basra
  // fallback is the only one.
  if (row == 0) {
    // A row still at 0 means no window set one; the fallback row and its urbanisation come from
    // two separate d99 draws.
    row = D99() > 80 ? 71 : 250;
    Urban(D99() > 80 ? 4 : 1);
    Name("Basra Province, Iraq");
  }
  return row;
}

int16_t RandomRoadRowInColumn(int16_t column) {
  // The column must lie inside both the used width and the storage. The rows scanned run from 1 to
  // the used height less 3, so row 0 and the last two used rows are never returned.
  if (column < 0 || column >= gMaxX || column >= kMapColumns) return -1;
  // Any of the four flags counts, so a bridge hex is returned just as a road hex is.
  constexpr uint32_t kRoadBits = HEX_ROAD | HEX_PAVED_ROAD | HEX_WOOD_BRIDGE | HEX_STONE_BRIDGE;
  int16_t found = -1;
  const int lastRow = gMaxY < kMapRows ? gMaxY : kMapRows;
  for (int y = 1; y < lastRow - 2; ++y) {
    const uint32_t flags = gBlock[column][y].flags;
    if ((flags & kRoadBits) == 0) continue;
    // The first matching row is always taken, and each later one replaces it when a d2 shows 1.
    // With even odds and road rows 10, 20 and 30, row 30 comes out half the time and rows 10 and
    // 20 a quarter each.
    if (found < 0 || RollDie(2) == 1) found = static_cast<int16_t>(y);
  }
  return found;
}
