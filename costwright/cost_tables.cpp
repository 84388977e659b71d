/*
 * Holds, for each of the two rule sets, a name for each class number 0..255, the classes in each
 * default movement category, the classes each cost routine prices, and the classes in each list of
 * the cost assembly. Every set is a 256-entry flag array built from inclusive class spans. The WW2
 * names are the Hexmarch names with a short table of changes laid over them, and that table is
 * built once on first use. Each lookup picks the table for its rule set and tests membership
 * through one bounds-checked helper, so any class outside 0..255 falls to 0, false, Others or an
 * empty name.
 */
#include "costwright/cost_tables.h"

#include <array>
#include <cstddef>
#include <initializer_list>

namespace {

// One class or an inclusive run of classes. The one-argument constructor is implicit, so a plain
// number in a Classes list stands for a span of one.
struct Span {
  int first;
  int last;
  constexpr Span(int one) : first(one), last(one) {}
  constexpr Span(int a, int b) : first(a), last(b) {}
};

using ClassSet = std::array<bool, 256>;

// Marks every class of every span: a span such as {26, 28} marks 26, 27 and 28. Spans may overlap
// and the class is simply marked twice. A span whose first exceeds its last marks nothing.
constexpr ClassSet Classes(std::initializer_list<Span> spans) {
  ClassSet set{};
  for (const Span& s : spans)
    for (int c = s.first; c <= s.last; ++c) set[static_cast<size_t>(c)] = true;
  return set;
}

// Every table is read through this test. A class outside 0..255 is in no set, which is what lets
// each public lookup take any int without checking it first.
bool In(const ClassSet& set, int unitClass) {
  return unitClass >= 0 && unitClass < 256 && set[static_cast<size_t>(unitClass)];
}

// A class whose name under the WW2 rules differs from its Hexmarch name.
struct ClassNameChange {
  int unitClass;
  const char* name;
};

// Indexed directly by class number, with one entry for each of the 256 classes. Several classes
// share a name, so a name alone does not identify a class. The WW2 names are built from this
// table.
const char* const kHexmarchClassNames[256] = {
    "Fort",  // 0
    "Infantry",  // 1
    "Inf-AT",  // 2
    "Cavalry",  // 3
    "Machinegun",  // 4
    "Mortar",  // 5
    "Anti-Tank Gun",  // 6
    "Infantry Gun",  // 7
    "Flak",  // 8
    "Field Gun",  // 9
    "Off-Map Artillery",  // 10
    "Armoured Car",  // 11
    "Light Tank",  // 12
    "Medium Tank",  // 13
    "Heavy Tank",  // 14
    "CS-Tank",  // 15
    "Infantry Gun",  // 16
    "Flame-Tank",  // 17
    "Assault Gun",  // 18
    "Tank Destroyer",  // 19
    "Engineer",  // 20
    "SP-Artillery",  // 21
    "SP-Flak",  // 22
    "APC-wheeled",  // 23
    "Halftrack",  // 24
    "APC-tracked",  // 25
    "Utility Vehicle",  // 26
    "Medium Truck",  // 27
    "Heavy Truck",  // 28
    "Infantry AA MG",  // 29
    "SP SAM",  // 30
    "Rocket",  // 31
    "Scout Vehicle",  // 32
    "Amphib",  // 33
    "Heavy Amphib",  // 34
    "Amphib Tank",  // 35
    "Mineclear Tank",  // 36
    "Engineer Tank",  // 37
    "SP-Mortar",  // 38
    "SP-Gun",  // 39
    "Heavy Infantry",  // 40
    "Landing Barge",  // 41
    "Assault Boat",  // 42
    "LCS",  // 43
    "Fighter-Bomber",  // 44
    "Sniper",  // 45
    "LCG",  // 46
    "Glider",  // 47
    "Barge-Carrier",  // 48
    "Motorcycle",  // 49
    "Light Aircraft",  // 50
    "Light Infantry",  // 51
    "Wheeled SP-AT",  // 52
    "Helicopter",  // 53
    "Crew",  // 54
    "HQ",  // 55
    "Ammo Carrier",  // 56
    "FO Vehicle",  // 57
    "Scout",  // 58
    "Main Battle Tank",  // 59
    "Cargo Plane",  // 60
    "Transport Aircraft",  // 61
    "Level Bomber",  // 62
    "Forward Observer",  // 63
    "Medium Infantry",  // 64
    "LMG Section",  // 65
    "SMG Section",  // 66
    "Rifle Section",  // 67
    "Rifle Squad",  // 68
    "Mechanised Infantry",  // 69
    "Heavy Mech Infantry",  // 70
    "Medium Mech Infantry",  // 71
    "Light Mech Infantry",  // 72
    "Mech Support Squad",  // 73
    "Mech SMG Squad",  // 74
    "Irregulars",  // 75
    "Partisans",  // 76
    "Partisan Support",  // 77
    "Partisan Band",  // 78
    "Native Troops",  // 79
    "Partisan Scouts",  // 80
    "Mech Scouts",  // 81
    "Patrol",  // 82
    "Commandos",  // 83
    "Commando Support",  // 84
    "Light Comandos",  // 85
    "Medium Commandos",  // 86
    "Heavy Commandos",  // 87
    "Commando Scouts",  // 88
    "Guards Infantry",  // 89
    "Guards Squad",  // 90
    "Light Guards Squad",  // 91
    "Medium Guards Squad",  // 92
    "Heavy Guards Squad",  // 93
    "Guards Scouts",  // 94
    "Guards Support Squad",  // 95
    "Paratroops",  // 96
    "Paratroop Support",  // 97
    "Para Light Infantry",  // 98
    "Para Medium Infantry",  // 99
    "Para SMG Squad",  // 100
    "Paratroop Scouts",  // 101
    "Obsolete Tank",  // 102
    "Medium Tank",  // 103
    "CS MBT",  // 104
    "Infantry Tank",  // 105
    "CS Infantry Tank",  // 106
    "Obsolete Heavy Tank",  // 107
    "Heavy Armoured Car",  // 108
    "Wagon",  // 109
    "Marines",  // 110
    "Rangers",  // 111
    "Marine Light Infantry",  // 112
    "Marine Support Squad",  // 113
    "Ranger Support Squad",  // 114
    "Airmobile Section",  // 115
    "Airmobile Spt Section",  // 116
    "Legionnaires",  // 117
    "Legion SMG Squad",  // 118
    "Legion Support Wpns",  // 119
    "Heavy APC",  // 120
    "Light APC",  // 121
    "Light Support APC",  // 122
    "Airborne APC",  // 123
    "Airborne Support APC",  // 124
    "Gun APC",  // 125
    "Gun APC",  // 126
    "Gun APC",  // 127
    "Light SPAA Vehicle",  // 128
    "Light SP ATGM",  // 129
    "SP Howitzer",  // 130
    "Cavalry Tank",  // 131
    "Light Cavalry Tank",  // 132
    "Light SP Mortar",  // 133
    "DD Tank",  // 134
    "Main Battle Tank",  // 135
    "Improvised APC",  // 136
    "SP Rocket Launcher",  // 137
    "Heavy Transporter",  // 138
    "Self Propelled Gun",  // 139
    "Pioneers",  // 140
    "Para Engineers",  // 141
    "Para Inf-AT",  // 142
    "Para Sniper",  // 143
    "Para MG",  // 144
    "Commando Engineers",  // 145
    "Commando Inf-AT",  // 146
    "Commando Sniper",  // 147
    "Motorised Inf Section",  // 148
    "Para MG Section",  // 149
    "Cavalry Scouts",  // 150
    "Rocket Launcher",  // 151
    "Heavy Mortar",  // 152
    "Light Mortar",  // 153
    "Howitzer",  // 154
    "Off-map Medium Arty",  // 155
    "Off-map Heavy Arty",  // 156
    "Light AT Gun",  // 157
    "Heavy AT Gun",  // 158
    "Captured Tank",  // 159
    "Reserve Infantry",  // 160
    "Reserve Support Squad",  // 161
    "Ski Troops",  // 162
    "Heavy Ski Troops",  // 163
    "Ski Sniper",  // 164
    "Ski Inf-AT",  // 165
    "Ski Pioneers",  // 166
    "Snow Vehicle",  // 167
    "Ski Scouts",  // 168
    "Ski SMG Squad",  // 169
    "Guards Engineers",  // 170
    "Marine Engineers",  // 171
    "Bicycle Squad",  // 172
    "Para Mortar Team",  // 173
    "Airmobile Engineer",  // 174
    "Airborne Light Tank",  // 175
    "Heavy MG",  // 176
    "Heavy MG Section",  // 177
    "Police",  // 178
    "Hvy Bicycle Squad",  // 179
    "Artillery Prime Mover",  // 180
    "AA Truck",  // 181
    "Pack Animals",  // 182
    "Light Truck",  // 183
    "Airborne Field Howitzer",  // 184
    "Airmobile Hvy Infantry",  // 185
    "Airmobile Rifle Squad",  // 186
    "Motorcycle(Light Inf)",  // 187
    "Motorcycle(Heavy Inf)",  // 188
    "Militia",  // 189
    "Light Militia",  // 190
    "Heavy Militia",  // 191
    "Militia Support Squad",  // 192
    "MG Unit",  // 193
    "MG Section",  // 194
    "Engineer Support Squad",  // 195
    "Pack Howitzer",  // 196
    "Rivercraft",  // 197
    "Torpedo Boat",  // 198
    "Patrol Boat",  // 199
    "Mortar",  // 200
    "Mortar",  // 201
    "Mortar",  // 202
    "Attack Helicopter",  // 203
    "Light Helicopter",  // 204
    "Heavy Helicopter",  // 205
    "Inf ATGM",  // 206
    "Para ATGM",  // 207
    "Recoilless Rifle",  // 208
    "Para RCL",  // 209
    "Off-map Minelet MRL",  // 210
    "Off-map Minelet Arty",  // 211
    "Heavy Inf-ATGM",  // 212
    "Para Hy Inf_ATGM",  // 213
    "SEAD Aircraft",  // 214
    "Gunship Aircraft",  // 215
    "No Unit - ERROR!",  // 216
    "MRV APC",  // 217
    "Mercenaries",  // 218
    "Light MRV APC",  // 219
    "Heavy MRV APC",  // 220
    "Lt Attack Helicopter",  // 221
    "COIN Armed Helo",  // 222
    "COIN Fighter",  // 223
    "COIN Infantry Squad",  // 224
    "COIN Lt Infantry Squad",  // 225
    "COIN Hvy Infantry Squad",  // 226
    "COIN Inf Support Squad",  // 227
    "COIN Scout ",  // 228
    "Para Forward Observer",  // 229
    "Guerrilla Inf Squad",  // 230
    "Guerrilla Lt Inf Squad",  // 231
    "Guerrilla Hvy Inf Squad",  // 232
    "Guerrilla Inf Support",  // 233
    "Guerrilla Scout",  // 234
    "Guerrilla Sniper",  // 235
    "Guerrilla Rocket",  // 236
    "MRV IFV",  // 237
    "MRV Light IFV",  // 238
    "MRV Heavy IFV",  // 239
    "Marine Heavy Infantry",  // 240
    "Marine Scout",  // 241
    "Marine Sniper",  // 242
    "Marine Forward Observer",  // 243
    "Marine Infantry AT",  // 244
    "Rocket APC",  // 245
    "Ranger Lt Infantry Squad",  // 246
    "Ranger Hvy Infantry Squad",  // 247
    "Ranger Scout",  // 248
    "Ranger Sniper",  // 249
    "Ranger Pioneer",  // 250
    "APC",  // 251
    "Field Gun",  // 252
    "COIN Bomber",  // 253
    "Machinegun Team",  // 254
    "Mortar",  // 255
};

// Where the WW2 rules name a class differently.
const ClassNameChange kWw2ClassNames[] = {
    {9, "Howitzer"},
    {10, "Artillery"},
    {30, "Experimental Tank"},
    {59, "Gun Tank"},
    {90, "Guards SMG Squad"},
    {102, "Cruiser Tank"},
    {103, "Heavy Cruiser"},
    {104, "CS Cruiser Tank"},
    {107, "Super Heavy Tank"},
    {115, "Waffen SS Squad"},
    {116, "Waffen SS SMG Squad"},
    {120, "Lend-Lease Tank"},
    {121, "Tankette"},
    {122, "Support Tankette"},
    {123, "Cruiser Gun Tank"},
    {124, "Light Infantry Tank"},
    {129, "Tiger Plt CS Tank"},
    {130, "SP Infantry Gun"},
    {135, "Snorkel Tank"},
    {148, "Lancers"},
    {149, "Light Cavalry"},
    {154, "Infantry Howitzer"},
    {155, "Heavy Artillery"},
    {156, "Light Artillery"},
    {174, "Waffen SS Engineer"},
    {176, "Ghurka Section"},
    {177, "Ghurka Section *"},
    {185, "Waffen SS Hvy Infantry"},
    {186, "Waffen SS Rifle Squad"},
    {203, "Mtn Infantry Sqd"},
    {204, "Mtn Lt Infantry Sqd"},
    {205, "Mtn Hvy Infantry Sqd"},
    {206, "Mtn Support Squad"},
    {207, "Mtn Pioneer Sqd"},
    {208, "Mtn Scout"},
    {209, "Mtn Sniper"},
    {210, "Mtn Forward Observer"},
    {211, "Medium Cavalry"},
    {212, "Para Forward Observer"},
    {213, "Marine Heavy Infantry"},
    {214, "Marine Scout"},
    {215, "Marine Sniper"},
    {216, "Marine Forward Observer"},
    {217, "Marine Anti-Tank"},
    {218, "Dismounted Cavalry"},
    {219, "Ranger Pioneer"},
    {220, "Colonial Infantry"},
    {221, "Colonial Light Infantry"},
    {222, "Colonial Heavy Infantry"},
    {223, "Colonial Support Infantry"},
    {224, "Colonial Field Gun"},
    {225, "Colonial Scout"},
    {226, "Colonial Sniper"},
    {227, "Colonial Cavalry"},
    {228, "Colonial Cavalry Scout"},
    {229, "Colonial Lt Cavalry"},
    {230, "Colonial Armoured Car"},
    {231, "Colonial Tank"},
    {232, "Armoured Truck"},
    {233, "Partisan Field Gun"},
    {234, "Partisan Squad"},
    {235, "Partisan Pioneer"},
    {236, "Militia Scout"},
    {237, "Field Gun"},
    {238, "Anti-Tank Gun"},
    {239, "Light Ski Infantry"},
    {240, "Light Armoured Car"},
    {241, "Machine Gun Team"},
    {242, "Mortar"},
    {243, "Light Bomber"},
    {244, "Heavy Bomber"},
    {245, "Ranger Lt Infantry Squad"},
    {246, "Ranger Hvy Infantry Squad"},
    {247, "Ranger Scout"},
    {248, "Ranger Sniper"},
    {249, "Ranger Forward Observer"},
    {250, "Mountain Pioneer Support"},
    {251, "Native Scouts"},
    {252, "APC"},
    {253, "Tank"},
    {254, "Bunker"},
    {255, "Heavy Glider"},
};

// Default movement categories 1..8 (index 0 unused: every other class is 0).
const ClassSet kHexmarchMoveKinds[9] = {
    {},
    Classes({{26, 28}, 48, 49, 56, 109, 136, 172, 181, 187, 188}),
    Classes({11, 23, 30, 52, 108, 126, 167, 183, 217, 219, 220, {237, 239}}),
    Classes({{12, 15}, {17, 19}, 21, 22, 24, 25, 32, {36, 39}, 57, 59, {102, 107}, {120, 125},
             {127, 135}, {137, 139}, 159, 175, 180, 245, 251}),
    Classes({41, 43, 46, {197, 199}}),
    Classes({42}),
    Classes({{33, 35}}),
    Classes({44, 47, 50, 53, {60, 62}, {203, 205}, 214, 215, {221, 223}, 253}),
    Classes({216}),
};
// The WW2 counterpart of the Hexmarch categories. Its set for category 8 is empty, so under the
// WW2 rules ClassMoveKind never answers 8.
const ClassSet kWw2MoveKinds[9] = {
    {},
    Classes({{26, 28}, 48, 49, 56, 109, 136, 138, 181, 187, 188, 232}),
    Classes({11, 23, 30, 52, 108, 126, 167, 183, 230, 240}),
    Classes({{12, 15}, {17, 19}, 21, 22, 24, 25, 32, {36, 39}, 57, 59, {102, 107}, {120, 125},
             {127, 135}, 137, 139, 159, 175, 180, 231, 252, 253}),
    Classes({41, 43, 46, {197, 199}}),
    Classes({42}),
    Classes({{33, 35}}),
    Classes({44, 47, 50, 53, {60, 62}, 243, 244, 255}),
    {},
};

// The classes one routine prices under each rule set. The two sets of a routine can differ, so the
// same class may go to different routines under the two rule sets.
struct RoutineClasses {
  CostRoutine routine;
  ClassSet hexmarch;
  ClassSet ww2;
};

// ClassRoutine scans these entries in this order, and the first set that holds the class wins; a
// class in none is priced by Others. For example, class 30 is Aaa under Hexmarch but Others under
// WW2, and class 255 is Mortar under Hexmarch but TransportPlane under WW2.
const RoutineClasses kRoutines[] = {
    {CostRoutine::Mortar, Classes({5, 38, 133, 152, 153, {200, 202}, 255}),
     Classes({5, 38, 133, 152, 153, {200, 202}, 242})},
    {CostRoutine::Aaa, Classes({8, 16, 22, 29, 30, 128, 181}), Classes({8, 16, 22, 29, 128, 181})},
    {CostRoutine::OnMapArty, Classes({9, 21, 43, 46, 130, 137, 139, 151, 154, 184, 196, 236, 252}),
     Classes({9, 21, 43, 46, 130, 137, 139, 151, 154, 184, 196, 224, 233, 237})},
    {CostRoutine::StrikePlane, Classes({44, 62, 214, 215, 223, 253}), Classes({44, 62, 243, 244})},
    {CostRoutine::TransportPlane, Classes({47, 60, 61}), Classes({47, 60, 61, 255})},
    {CostRoutine::OffMapArty, Classes({10, 31, 155, 156, 210, 211}), Classes({10, 31, 155, 156})},
    {CostRoutine::Spotter, Classes({50}), Classes({50})},
    {CostRoutine::Helicopter, Classes({53, {203, 205}, 221, 222}), Classes({53})},
};

// One set serves both rule sets: IsInfantryClass takes no RuleSet, so a class counts as infantry,
// or not, the same way under either.
const ClassSet kInfantry = Classes({{0, 3}, 20, 29, 40, 45, 49, 51, 58, {63, 101}, {110, 119}, {140, 143},
                                    {145, 150}, {160, 166}, {168, 174}, {176, 179}, {185, 192}, 195,
                                    {203, 236}, {239, 251}});

// The members of one class list under each rule set, which may differ.
struct ListClasses {
  ClassList list;
  ClassSet hexmarch;
  ClassSet ww2;
};

// ClassInList finds an entry here by its list value. MineproofApc has an empty WW2 set, so under
// the WW2 rules no class is ever in it.
const ListClasses kLists[] = {
    {ClassList::SniperOrEngineer,
     Classes({20, 45, 140, 141, 143, 145, 147, 164, 166, 171, 195, 235, 242, 249, 250}),
     Classes({20, 45, 140, 141, 143, 145, 147, 164, 166, 170, 171, 174, 195, 207, 209, 215, 219, 226, 235,
              248, 250})},
    {ClassList::ForwardObserver, Classes({57, 63, 204, 229, 243}), Classes({57, 63, 210, 212, 216, 249})},
    {ClassList::MineproofApc, Classes({217, 219, 220, {237, 239}}), {}},
    {ClassList::Fort, Classes({0}), Classes({0, 254})},
    {ClassList::Elite,
     Classes({{83, 88}, {96, 101}, 111, 114, {141, 147}, 149, {162, 169}, 173, 207, 209, 213, 228, 229, 234,
              235, 241, 242, {248, 250}}),
     Classes({{83, 88}, {96, 101}, 111, 114, {141, 148}, {162, 169}, 173, 176, 177, {203, 210}, 212, 214,
              215, 219, 225, 226, 235, 236, 239, {245, 251}})},
    {ClassList::SizeZeroScout, Classes({58, {80, 82}, 88, 94, 101, 168}), Classes({58, {80, 82}, 88, 94, 101, 168})},
};

// Built on the first call and kept for the rest of the program as a function-local static, which
// is initialised once even when several threads call it. It copies all 256 Hexmarch names, then
// lays each change over its class, so a later change for the same class would win. The returned
// pointer has 256 entries.
const char* const* Ww2ClassNames() {
  static const auto names = [] {
    std::array<const char*, 256> n{};
    for (int c = 0; c < 256; ++c) n[static_cast<size_t>(c)] = kHexmarchClassNames[c];
    for (const ClassNameChange& change : kWw2ClassNames) n[static_cast<size_t>(change.unitClass)] = change.name;
    return n;
  }();
  return names.data();
}

}  // namespace

// Walked from the start until the first entry above 998, so the 999 must stay last. The numbers
// before it are taken in the order listed and need not be contiguous.
const int32_t gWw2BatchNations[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  11, 12, 13, 14, 15, 16, 18, 19, 20, 21,
                                    27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 999};

// Class 9 reads "Field Gun" under Hexmarch and "Howitzer" under WW2, while a class with no WW2
// change keeps its Hexmarch name. The empty name outside 0..255 is a string literal, so the
// returned pointer stays valid.
const char* CostClassName(RuleSet rules, int unitClass) {
  if (unitClass < 0 || unitClass > 255) return "";
  return rules == RuleSet::Ww2 ? Ww2ClassNames()[unitClass] : kHexmarchClassNames[unitClass];
}

// Tries categories 1 to 8 in order and returns the first whose set holds the class, so a class in
// two sets would take the lower number. Index 0 is never tested, and a class in no set, or outside
// 0..255, gets 0.
int ClassMoveKind(RuleSet rules, int unitClass) {
  const ClassSet* kinds = rules == RuleSet::Ww2 ? kWw2MoveKinds : kHexmarchMoveKinds;
  for (int k = 1; k <= 8; ++k)
    if (In(kinds[k], unitClass)) return k;
  return 0;
}

// A class outside 0..255 fails every In test and so falls through to Others.
CostRoutine ClassRoutine(RuleSet rules, int unitClass) {
  for (const RoutineClasses& r : kRoutines)
    if (In(rules == RuleSet::Ww2 ? r.ww2 : r.hexmarch, unitClass)) return r.routine;
  return CostRoutine::Others;
}

bool IsInfantryClass(int unitClass) { return In(kInfantry, unitClass); }

// Each ClassList value has one entry in kLists, so the loop returns at that entry. The false after
// the loop is reached only for a value with no entry.
bool ClassInList(RuleSet rules, ClassList list, int unitClass) {
  for (const ListClasses& l : kLists)
    if (l.list == list) return In(rules == RuleSet::Ww2 ? l.ww2 : l.hexmarch, unitClass);
  return false;
}
