// Texts the order-of-battle tools show for the numbers of a file, and the
// filter every numeric edit passes through.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Nation names 1..99 (index 0 unused) and unit class names 0..255, filled at
// start-up from the editor's settings.
using UnitClassArray = std::array<std::string, 256>;
extern std::array<std::string, 100> gIniNationNames;
extern UnitClassArray gUnitClassNames;

// Weapon class 1..22; "Unknown Class" for any other.
const char* WeaponClassName(int weaponClass);
// 0 "Default", 2 "Wheel", 3 "A/T Wheel", 4 "Track", 7 "Ship"; "UNKNOWN" otherwise.
const char* MoveClassName(int moveClass);
// 0..5 and 10; "Unknown" otherwise.
const char* PurchasePageName(int page);
// 0 "Section" .. 5 "Bn HQ"; "Unknown" otherwise.
const char* FormationTypeName(int type);
// gIniNationNames for 1..99; "Unknown" for 0, negative and above 99.
std::string NationName(int16_t nation);
// gUnitClassNames for 0..255.
std::string UnitClassName(int unitClass);

// The characters '0'..'9' and '-' of the text in their order; "0" when none.
std::string DigitsOnly(std::string_view text);
// DigitsOnly, read as a whole number and limited to [low, high], as decimal
// text in *result. Fails with "'<filtered>' is not a valid integer value"
// when the filtered text is not a 32-bit whole number ("-", "12-3").
bool ClampNumberText(int low, int high, std::string_view text, std::string* result,
                     std::string* error);
// The same number as a value: nothing (and the message in *error) where
// ClampNumberText fails.
std::optional<int> ClampNumber(int low, int high, std::string_view text, std::string* error);
