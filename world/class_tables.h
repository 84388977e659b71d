// Per-class tables of the unit classes (the class byte of a unit and of a
// unit type): broad category and default movement kind.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

// 1 combat vehicles and aircraft, 2 armoured carriers, 3 guns and mortars,
// 4 infantry, 5 infantry support teams, 6 soft transport, 7 off-map
// artillery, boats and specials; 0 the error class.
extern const std::array<uint8_t, 256> gClassCategory;
// 0 foot or towed, 1 wheeled, 2 armoured wheeled, 3 tracked, 4 boat,
// 5 assault boat, 6 amphibious, 7 aircraft, 8 the error class.
extern const std::array<uint8_t, 256> gClassMoveKind;

// Whether the class is one of those listed. Inline: the rules ask it of
// short, fixed lists in their busiest loops, and a compiler that sees the
// list compares with it directly.
inline bool ClassIn(uint8_t unitClass, std::initializer_list<int> classes) {
  for (int c : classes) {
    if (c == unitClass) return true;
  }
  return false;
}

// A set of classes as a table of all 256, for the sets asked of every unit
// or every pair in a pass: one look-up where ClassIn compares with each
// class of the list.
using ClassSet = std::array<bool, 256>;
constexpr ClassSet MakeClassSet(std::initializer_list<int> classes) {
  ClassSet set{};
  for (int c : classes) set[static_cast<size_t>(c)] = true;
  return set;
}
// A value outside a class byte's range is in no set.
inline bool InClassSet(const ClassSet& set, int value) {
  return static_cast<unsigned>(value) < set.size() && set[static_cast<size_t>(value)];
}

// Class lists several rules share.
// Helicopters: a table, asked of every unit the fire rules weigh and of
// every enemy of the computer's sweeps for a near target.
inline constexpr ClassSet kHelicopterClasses = MakeClassSet({53, 203, 204, 205, 221, 222});
// Aircraft: 44, 47, 50, 53, 60, 61, 62, 203, 204, 205, 214, 215, 221, 222, 223, 253.
bool ClassIsAircraft(uint8_t unitClass);
// Fixed-wing aircraft: 44, 50, 60, 61, 62, 214, 215, 223, 253.
bool ClassIsFixedWing(uint8_t unitClass);
// Strike aircraft: 44, 214, 223 (attack runs), 62, 253 (bomb runs), 215 (gunship).
bool ClassIsStrikeAircraft(uint8_t unitClass);
// Engineers: 20, 36, 37, 140, 141, 145, 166, 170, 171, 174, 195, 250.
bool ClassIsEngineer(uint8_t unitClass);
// Ski troops: 162 to 169.
bool ClassIsSki(uint8_t unitClass);
// Motorcycles and the wagon: 49, 109, 187, 188.
bool ClassIsMotorcycle(uint8_t unitClass);
// Commandos and rangers: 83-88, 111, 114, 145, 146, 147, 246-250.
bool ClassIsCommando(uint8_t unitClass);
