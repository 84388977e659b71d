/*
 * Runs the calculator's steps on the shared CostCalculator: the class scale grid (defaults,
 * loading and saving a scale set), reading and writing the order-of-battle image, and the full
 * costing run. A run clears the cost grid, writes its header row, fills the weapon values and then
 * prices every used unit row by row. WriteOobImage takes the scaled column of that grid back into
 * the image, so it only carries new costs after a run. The debug text file is open only during
 * CalculateAllCosts; DebugLine writes nothing at other times.
 */
#include "costwright/calculator.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <sstream>

#include "costwright/arithmetic.h"
#include "formats/known_files.h"
#include "formats/oob.h"
#include "formats/replace_file.h"
#include "formats/winpath.h"
#include "toolkit_qt/number_text.h"

namespace {

// True when every character is a blank or control character (byte value up to 32); an empty name
// is blank too, since all_of holds on an empty range.
bool BlankName(const std::string& name) {
  return std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

// Cuts at the last slash or backslash, so both separators work: "maps\Tqob001.obf" gives
// "Tqob001.obf"; a path with neither comes back whole.
std::string FileNamePart(const std::string& path) {
  const size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

}  // namespace

// Column 0 holds the class number, column 1 its name under the current rule set, and column 2 the
// scale, reset to 40.
void InitScaleRow(CostCalculator& calc, int unitClass) {
  calc.scales.SetCell(0, unitClass, Num(unitClass));
  calc.scales.SetCell(1, unitClass, CostClassName(calc.rules, unitClass));
  calc.scales.SetCell(2, unitClass, Num(kDefaultScale));
}

void ResetScales(CostCalculator& calc) {
  for (int c = 0; c < kScaleRows; ++c) InitScaleRow(calc, c);
}

int ClassScale(const CostCalculator& calc, int unitClass) {
  return toolkit::WholeNumberOr(std::string_view(calc.scales.Cell(2, unitClass)), 0);
}

int EffectiveScale(const CostCalculator& calc, int unitClass) { return std::max(1, ClassScale(calc, unitClass)); }

namespace {

// Tokens split on any whitespace, CR LF included. Rows are written as they are read, so a failure
// partway leaves the earlier rows changed; tokens past row 255 are ignored. Each value is stored
// re-rendered, so "040" becomes "40".
bool ParseScaleSet(CostCalculator& calc, const std::string& bytes) {
  std::istringstream in(bytes);
  std::string token;
  for (int c = 0; c < kScaleRows; ++c) {
    if (!(in >> token)) return false;
    const std::optional<int> value = toolkit::ParseWholeNumber(std::string_view(token));
    if (!value) return false;
    calc.scales.SetCell(2, c, Num(*value));
  }
  return true;
}

}  // namespace

bool LoadScaleSet(CostCalculator& calc, const std::string& path) {
  // Read without waiting and within a text file's bound: a pipe under the
  // name would hold the window, a file far larger would exhaust memory.
  const std::string resolved = ResolvePath(path);
  std::string bytes;
  if (!ReadFileNoWait(resolved, &bytes, kLargestTextFile)) return false;
  if (!ParseScaleSet(calc, bytes)) return false;
  // What a later save of the set under this name checks the file against.
  NoteFileBytes(resolved, bytes.data(), bytes.size());
  return true;
}

bool SaveScaleSet(const CostCalculator& calc, const std::string& path, std::string* why) {
  std::string text;
  // Cells longer than three characters are cut, so a scale cell of "1234" is saved as "123".
  for (int c = 0; c < kScaleRows; ++c) text += calc.scales.Cell(2, c).substr(0, 3) + "\r\n";
  const std::string resolved = ResolvePath(path);
  return WriteKnownFile(resolved, text.data(), text.size(), why);
}

std::string DebugFilePath(const CostCalculator& calc) {
  return ResolvePath(JoinWinPath(calc.programFolder, kDebugFileName));
}

// Writes only during a run with debug text on and the file opened; each line is cut to 198
// characters and ended with a newline.
void DebugLine(CostCalculator& calc, std::string_view text) {
  if (!calc.debugText || !calc.debugFile) return;
  const std::string_view line = text.substr(0, kDebugLineLimit);
  std::fwrite(line.data(), 1, line.size(), calc.debugFile);
  std::fputc('\n', calc.debugFile);
}

bool IsUnusedWeapon(const CostCalculator& calc, int weapon) {
  return BlankName(OobName(calc.image, kOobWeaponName, weapon));
}

bool IsUnusedSlot(const CostCalculator& calc, int unit) {
  return BlankName(OobName(calc.image, kOobUnitName, unit));
}

// Only the file name is lowered and searched, so "TQOB\obat001.obf" gives the Hexmarch rules while
// "obat\TQOB001.OBF" gives WW2.
RuleSet RuleSetOfFile(const std::string& path) {
  std::string name = FileNamePart(path);
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  return name.find("tqob") != std::string::npos ? RuleSet::Ww2 : RuleSet::Hexmarch;
}

std::string BatchFileName(RuleSet rules, int number) {
  char name[32];
  std::snprintf(name, sizeof name, rules == RuleSet::Ww2 ? "Tqob%3.3d.obf" : "Obat%3.3d.obf", number);
  return name;
}

// Reads one byte past the used size into a fresh buffer; a short file returns false before calc is
// touched. currentFile keeps the path as given, and WriteOobImage resolves it again.
bool LoadOobImage(CostCalculator& calc, const std::string& path) {
  const std::string resolved = ResolvePath(path);
  std::FILE* f = OpenFileNoWait(resolved, "rb");
  if (!f) return false;
  // One byte more than is used, so that a longer file shows itself.
  std::vector<uint8_t> bytes(kOobFileSize + 1);
  const size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  if (got < kOobFileSize) return false;
  // What a save later checks the file against: all of it, also what lies
  // past the part used.
  if (got == kOobFileSize)
    NoteFileBytes(resolved, bytes.data(), got);
  else
    NoteFileAsItStands(resolved);
  // Drops the extra byte, so the image is exactly kOobFileSize long, which WriteOobImage checks as
  // its sign that a file is loaded.
  bytes.resize(kOobFileSize);
  calc.image = std::move(bytes);
  calc.currentFile = path;
  return true;
}

bool WriteOobImage(CostCalculator& calc, std::string* why) {
  if (calc.image.size() != kOobFileSize) {
    if (why) *why = "no file is loaded";
    return false;
  }
  // Slot 0 is skipped. Each cost comes from the scaled column, a cell with no whole number
  // counting as 0, and is kept within 0..999.
  for (int n = 1; n < kOobUnitEntries; ++n) {
    int cost = 0;
    if (!IsUnusedSlot(calc, n))
      cost = std::clamp(toolkit::WholeNumberOr(std::string_view(calc.costs.Cell(kCostScaled, n)), 0), 0, kMaxCost);
    // Each unit's cost is two bytes, low byte first: 999 is written as 0xE7 then 0x03.
    const size_t at = kOobUnitCost + 2 * static_cast<size_t>(n);
    calc.image[at] = static_cast<uint8_t>(cost & 0xFF);
    calc.image[at + 1] = static_cast<uint8_t>(cost >> 8);
    // The nation column is refreshed from the image, not written into it.
    calc.costs.SetCell(kCostNation, n, Num(OobByte(calc.image, kOobUnitNation, n)));
  }
  const std::string resolved = ResolvePath(calc.currentFile);
  return WriteKnownFile(resolved, calc.image.data(), calc.image.size(), why);
}

// The debug error is cleared first so that it describes only this run. A file that cannot be
// opened leaves debugFile null, and the run goes on without debug text.
void CalculateAllCosts(CostCalculator& calc) {
  calc.debugFileError.clear();
  if (calc.debugText) {
    const std::string path = DebugFilePath(calc);
    calc.debugFile = OpenFileNoWait(path, "wb");
    if (!calc.debugFile) calc.debugFileError = path + ": " + std::strerror(errno);
  }
  DebugLine(calc, "== Start Run ==");
  // Weapon values come first because the unit routines read the weapon grid for ammunition values
  // and special codes.
  FillWeaponValues(calc);

  static const char* const kHeaders[kCostColumns] = {"ID",    "Name",           "Base",  "Ammo",
                                                     "Cost",  "Extras",         "Total", "*Scaled Value*",
                                                     "Old OOB Points", "Class", "Nation"};
  // Every row, header included, is cleared, so columns that a unit's routine does not set stay
  // empty.
  for (int row = 0; row < kCostRows; ++row) calc.costs.ClearRow(row);
  for (int c = 0; c < kCostColumns; ++c) calc.costs.SetCell(c, 0, kHeaders[c]);

  for (int n = 1; n < kCostRows; ++n) {
    calc.costs.SetCell(kCostId, n, Num(n));
    calc.costs.SetCell(kCostName, n, OobName(calc.image, kOobUnitName, n));
    // Unused slots get only their id, UNUSED, base 0 and old points 0; their other columns stay
    // cleared.
    if (IsUnusedSlot(calc, n)) {
      calc.costs.SetCell(kCostBase, n, "0");
      calc.costs.SetCell(kCostName, n, "UNUSED");
      calc.costs.SetCell(kCostOld, n, "0");
      continue;
    }
    CostUnit(calc, n, OobByte(calc.image, kOobUnitClass, n));
  }

  DebugLine(calc, "== End Run ==");
  // Closed and reset to null, so later DebugLine calls write nothing.
  if (calc.debugFile) {
    std::fclose(calc.debugFile);
    calc.debugFile = nullptr;
  }
}
