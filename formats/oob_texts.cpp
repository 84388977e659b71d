/*
 * Turns the numbers of an order-of-battle file into the texts the tools show, and filters the text
 * of numeric edits. Weapon classes, formation types and purchase pages come from fixed tables
 * here. Nation and unit class names come from the two arrays filled from settings. ClampNumber
 * runs text through DigitsOnly, then ParseInt32, then limits it to the range; ClampNumberText
 * formats that result as decimal text.
 */
#include "formats/oob_texts.h"

#include <cstdint>

std::array<std::string, 100> gIniNationNames;
UnitClassArray gUnitClassNames;

namespace {

constexpr const char* kWeaponClassNames[] = {
    "Primary Inf Weapon (Rifles, SMGs etc)",
    "Secondary Inf Weapon (LMGs, LAWs etc)",
    "Team Weapon (MMGs, Mortars, etc)",
    "FLAK, AA capable MG/Autocannon",
    "Light Gun, autocannon, CMG, BMG",
    "Medium guns < c. 101mm",
    "Guns,Howitzers > c. 101mm",
    "Infantry Flame",
    "Vehicle flame",
    "Naval Artillery",
    "off-map Aircraft Weapon - Mg, Cannon, Bombs, Rockets",
    "Surface to Air Missile",
    "Anti Tank Guided Missile",
    "Aircraft Cluster Bomb, MLRS",
    "Cluster minelets, FASCAM etc",
    "Anti Radiation Missile",
    "Air to Surface Missile, LGB",
    "Napalm",
    "Auto Cannon",
    "Top Attack ATGM",
    "Multi-Charge ATGM",
    "Multi-Charge HEAT",
};

constexpr const char* kFormationTypeNames[] = {
    "Section", "Platoon", "Company", "2nd Rate Co", "Naval", "Bn HQ",
};

constexpr const char* kPurchasePageNames[] = {
    "Default", "Armour", "Artillery", "Infantry", "Misc.", "Air Transport + Troops",
};

// A whole number as a text conversion accepts it: an optional minus sign
// followed by at least one digit, within 32 bits.
bool ParseInt32(const std::string& text, int64_t* value) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && text[i] == '-') {
    negative = true;
    ++i;
  }
  if (i == text.size()) return false;
  int64_t v = 0;
  for (; i < text.size(); ++i) {
    // A '-' anywhere but first fails here, so "12-3" from DigitsOnly is refused.
    if (text[i] < '0' || text[i] > '9') return false;
    v = v * 10 + (text[i] - '0');
    // Stopping past 2147483648 keeps v from overflowing on long digit runs while still admitting
    // the magnitude of INT32_MIN: "-2147483648" passes, "2147483648" fails at the range check
    // below.
    if (v > INT64_C(2147483648)) return false;
  }
  if (negative) v = -v;
  if (v > INT32_MAX || v < INT32_MIN) return false;
  *value = v;
  return true;
}

}  // namespace

const char* WeaponClassName(int weaponClass) {
  // Class 1 is table entry 0, so class 22 gives "Multi-Charge HEAT".
  if (weaponClass >= 1 && weaponClass <= 22) return kWeaponClassNames[weaponClass - 1];
  return "Unknown Class";
}

const char* MoveClassName(int moveClass) {
  switch (moveClass) {
    case 0:
      return "Default";
    case 2:
      return "Wheel";
    case 3:
      return "A/T Wheel";
    case 4:
      return "Track";
    case 7:
      return "Ship";
    default:
      return "UNKNOWN";
  }
}

const char* PurchasePageName(int page) {
  if (page >= 0 && page <= 5) return kPurchasePageNames[page];
  // Page 10 lies outside the table and is named on its own; pages 6..9 give "Unknown".
  if (page == 10) return "Battalion HQ.";
  return "Unknown";
}

const char* FormationTypeName(int type) {
  if (type >= 0 && type <= 5) return kFormationTypeNames[type];
  return "Unknown";
}

std::string NationName(int16_t nation) {
  // Index 0 of gIniNationNames is never read.
  if (nation >= 1 && nation <= 99) return gIniNationNames[nation];
  return "Unknown";
}

std::string UnitClassName(int unitClass) {
  if (unitClass >= 0 && unitClass < static_cast<int>(gUnitClassNames.size())) {
    return gUnitClassNames[unitClass];
  }
  return "Unknown";
}

std::string DigitsOnly(std::string_view text) {
  std::string out;
  for (char c : text) {
    if ((c >= '0' && c <= '9') || c == '-') out += c;
  }
  // Text with no digits reads as 0 and is then limited, so with low 1 "abc" becomes 1.
  if (out.empty()) return std::string(1, '0');
  return out;
}

std::optional<int> ClampNumber(int low, int high, std::string_view text, std::string* error) {
  const std::string filtered = DigitsOnly(text);
  int64_t value = 0;
  if (!ParseInt32(filtered, &value)) {
    if (error) *error = "'" + filtered + "' is not a valid integer value";
    return std::nullopt;
  }
  // Out-of-range values are clamped, not refused: with low 1, high 12, "15" gives 12.
  if (value > high)
    value = high;
  else if (value < low)
    value = low;
  return static_cast<int>(value);
}

bool ClampNumberText(int low, int high, std::string_view text, std::string* result,
                     std::string* error) {
  const std::optional<int> value = ClampNumber(low, high, text, error);
  if (!value) return false;
  if (result) *result = std::to_string(*value);
  return true;
}
