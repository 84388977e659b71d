// The cost calculator's state and its runs: the loaded order-of-battle
// image, the rule set, the three grids of texts the window shows (weapon
// values, costs, class scales), the overall multiplier and the debug text.
// Nothing here knows the window; it shows these grids as they are.
#pragma once
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "costwright/cost_tables.h"
#include "costwright/text_grid.h"

// Products with decimal factors are formed in the x87 extended format and
// then truncated; a narrower long double would change costs.
static_assert(std::numeric_limits<long double>::digits == 64, "80-bit extended long double needed");

// Columns of the cost grid.
enum CostColumn {
  kCostId, kCostName, kCostBase, kCostAmmo, kCostCost, kCostExtras, kCostTotal,
  kCostScaled, kCostOld, kCostClass, kCostNation, kCostColumns
};
// Columns of the weapon value grid.
enum WeaponColumn {
  kWpnId, kWpnName, kWpnOnMapHe, kWpnOffMapHe, kWpnAp, kWpnSabot, kWpnHeat,
  kWpnSpecial, kWpnSCode, kWpnColumns
};

constexpr int kCostRows = 1000;     // header and units 1..999
constexpr int kWeaponRows = 256;    // header and weapons 1..249; 250..255 stay empty
constexpr int kScaleRows = 256;     // one per unit class
constexpr int kDefaultScale = 40;
constexpr int kMaxCost = 999;
constexpr int kDebugLineLimit = 198;
constexpr const char* kDebugFileName = "TQVDebug.txt";

struct CostCalculator {
  std::vector<uint8_t> image;   // the file exactly as read; empty before a load
  std::string currentFile;      // full path of the file loaded last
  std::string oobFolder;        // folder of the file chosen last, with its separator
  std::string programFolder;    // holds the settings and the debug text
  RuleSet rules = RuleSet::Hexmarch;
  bool debugText = false;
  bool fileMode = false;
  float overallMultiplier = 1.0f;
  std::string multiplierText = "1.0";
  TextGrid costs{kCostRows, kCostColumns};
  TextGrid weapons{kWeaponRows, kWpnColumns};
  TextGrid scales{kScaleRows, 3};
  std::FILE* debugFile = nullptr;
  // Why the debug text of the last run could not be written; empty when it
  // was (or was not asked for).
  std::string debugFileError;
};

// Scales.
void InitScaleRow(CostCalculator& calc, int unitClass);
void ResetScales(CostCalculator& calc);
// The whole number in the class's scale cell; 0 when it holds none.
int ClassScale(const CostCalculator& calc, int unitClass);
// The scale the routines use: a cell below 1 counts as 1, so no run
// divides by zero.
int EffectiveScale(const CostCalculator& calc, int unitClass);
// Reads whitespace-separated whole numbers into rows 0..255 in order,
// stopping at the file's end or at a token that is not one; true when all
// 256 rows were read.
bool LoadScaleSet(CostCalculator& calc, const std::string& path);
// One line per row, each cell cut to three characters, CR LF ends. *why
// gets the system's reason on failure.
bool SaveScaleSet(const CostCalculator& calc, const std::string& path, std::string* why = nullptr);

// Debug text, when on.
void DebugLine(CostCalculator& calc, std::string_view text);
std::string DebugFilePath(const CostCalculator& calc);

// Names trimmed of blanks and control characters are empty.
bool IsUnusedWeapon(const CostCalculator& calc, int weapon);
bool IsUnusedSlot(const CostCalculator& calc, int unit);

// The weapon value grid from the image.
void FillWeaponValues(CostCalculator& calc);
// Prices one used unit under the active rule set, fills its row and
// returns the new cost.
int CostUnit(CostCalculator& calc, int unit, int unitClass);
int InfantryWeaponExtras(CostCalculator& calc, int unit);
// The full run: weapon values, then every unit.
void CalculateAllCosts(CostCalculator& calc);

// The rule set of a file: the WW2 rules when its own name (not its folder)
// holds "tqob" in any case.
RuleSet RuleSetOfFile(const std::string& path);
// "Obat007.obf" or "Tqob007.obf".
std::string BatchFileName(RuleSet rules, int number);

// Reads exactly kOobFileSize bytes (a longer file gives its first ones) of
// the file, found without regard to case; on success it becomes the
// current file. On failure nothing changes.
bool LoadOobImage(CostCalculator& calc, const std::string& path);
// Puts the computed costs (0 for unused slots) into the image's cost column
// and the nations into the grid, then replaces the current file with the
// image in one step. *why gets the system's reason on failure.
bool WriteOobImage(CostCalculator& calc, std::string* why = nullptr);
