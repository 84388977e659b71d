// Per-class tables of the unit classes (the class byte of a unit and of a
// unit type): broad category and default movement kind.
#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>

// 1 combat vehicles and aircraft, 2 armoured carriers, 3 guns and mortars,
// 4 infantry, 5 infantry support teams, 6 soft transport, 7 off-map
// artillery, boats and specials; 0 the error class.
extern const std::array<uint8_t, 256> gClassCategory;
// 0 foot or towed, 1 wheeled, 2 armoured wheeled, 3 tracked, 4 boat,
// 5 assault boat, 6 amphibious, 7 aircraft, 8 the error class.
extern const std::array<uint8_t, 256> gClassMoveKind;

// Whether the class is one of those listed.
bool ClassIn(uint8_t unitClass, std::initializer_list<int> classes);
