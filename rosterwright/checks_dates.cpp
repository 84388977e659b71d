// Date checks of the checking window: X3 template units whose dates do not
// cover their formation, and the month-by-month gap check with its
// sub-formation and company passes.
#include <algorithm>
#include <array>
#include <vector>

#include "formats/oob_texts.h"
#include "rosterwright/checks.h"

// Lists only X3 units placed directly in named formations. The start test compares years first and
// looks at months only when the years are equal. Example: formation from 6/43, unit from 9/43: the
// years match and 9 > 6, so the unit fails. The end test mirrors this against the unit's last
// date. A unit can fail both tests and collect both reasons on one line.
CheckLines CheckX3Dates(const OobFileData& d) {
  CheckLines lines{" problem X3 template units in formations found:"};
  for (int f = 1; f <= 999; ++f) {
    const OobFormationRecord& r = d.formations[f];
    if (TrimmedName(r.name).empty()) continue;
    for (int s = 1; s <= kOobFormationSlots; ++s) {
      const int v = r.slots[s - 1];
      // Slot values 1..999 are unit numbers. Formation links (1001 and up) and empty slots are
      // passed over here.
      if (v < 1 || v > 999 || !IsX3Unit(d.units[v])) continue;
      const OobUnitRecord& u = d.units[v];
      const auto n = [](int x) { return std::to_string(x); };
      std::string reason;
      bool failed = false;
      if (r.fromYear < u.firstYear) {
        reason += " -- Unit start year (" + n(u.firstYear) + ") > formation start year (" +
                  n(r.fromYear) + ") ";
        failed = true;
      } else if (r.fromYear == u.firstYear && r.fromMonth < u.firstMonth) {
        reason += " -- Start years equal(" + n(u.firstYear) + " }, but unit start month (" +
                  n(u.firstMonth) + ") > Formation start month (" + n(r.fromMonth) + ")";
        failed = true;
      }
      if (u.lastYear < r.toYear) {
        reason +=
            " -- Unit end year (" + n(u.lastYear) + ") < Formation end year (" + n(r.toYear) + ") ";
        failed = true;
      } else if (u.lastYear == r.toYear && u.lastMonth < r.toMonth) {
        reason += " -- End Years equal (" + n(u.lastYear) + "), but Unit End Month (" +
                  n(u.lastMonth) + ") is < Formation End Month (" + n(r.toMonth) + ") ";
        failed = true;
      }
      // Each failing slot gives two lines: the formation, slot and unit, then the joined reasons.
      if (!failed) continue;
      lines.push_back("Formation " + n(f) + " " + TrimmedName(r.name) + " Slot " + n(s) + " " +
                      TrimmedName(u.name));
      lines.push_back(" ==> " + reason);
    }
  }
  return lines;
}

namespace {

// Years are stored as offsets from 1900, as the +1900 in the gap message shows. The gap check only
// looks at years 49..120.
constexpr int kFirstCheckedYear = 49;
constexpr int kLastCheckedYear = 120;
// There is one memo entry per month from year 0 to the last checked year. The largest index,
// MonthIndex(120, 12) = 1451, is the last of the 1452 entries.
constexpr int kCheckedMonths = (kLastCheckedYear + 1) * 12;
// Slot tests between two chances for the window to repaint.
constexpr int kSlotTestsPerPump = 2048;

// Year 0 and months outside 1..12 are not dates. A unit with such dates is left out of every
// availability scan.
bool IsDate(int year, int month) { return year >= 1 && month >= 1 && month <= 12; }
// Turns a year and month into one count of months, so date ranges compare as plain integers.
// Example: 3/43 → 43*12 + 2 = 518.
int MonthIndex(int year, int month) { return year * 12 + month - 1; }

std::string DateText(int month, int year) {
  return std::to_string(month) + "/" + std::to_string(year);
}

// Whether a unit class has a unit at a month. The answer depends on the
// class and the month alone, so each pair is worked out once per run: a file
// of long-lived formations would otherwise scan the same units millions of
// times.
class ClassAvailability {
 public:
  // Groups named units by class once, so each scan walks only the units of one class. Every memo
  // entry starts as kUnknown.
  ClassAvailability(const OobFileData& d, CheckLines* lines) : d_(d), lines_(lines) {
    for (int i = 1; i <= 999; ++i)
      if (!TrimmedName(d.units[i].name).empty()) unitsOfClass_[d.units[i].unitClass].push_back(i);
    memo_.assign(static_cast<size_t>(256) * kCheckedMonths, kUnknown);
  }

  // Available, and whether an X3 unit was passed over on the way.
  bool Available(int unitClass, int year, int month, bool* metX3) {
    uint8_t& m = memo_[static_cast<size_t>(unitClass) * kCheckedMonths + MonthIndex(year, month)];
    if (m == kUnknown) m = Scan(unitClass, MonthIndex(year, month));
    if (m & kMetX3) *metX3 = true;
    return (m & kAvailable) != 0;
  }

 private:
  // A scan result only combines kAvailable and kMetX3, so it is at most 3 and can never look like
  // kUnknown.
  static constexpr uint8_t kUnknown = 0xff, kAvailable = 1, kMetX3 = 2;

  // Stops at the first non-X3 unit in service that month, so kMetX3 is set only if an X3 unit came
  // earlier in unit order. X3 units in service do not count as available.
  uint8_t Scan(int unitClass, int when) {
    uint8_t result = 0;
    for (int i : unitsOfClass_[unitClass]) {
      const OobUnitRecord& u = d_.units[i];
      // A unit with a bad date is reported and skipped. Its class can still be available through
      // its other units.
      if (!IsDate(u.firstYear, u.firstMonth) || !IsDate(u.lastYear, u.lastMonth)) {
        ReportBadUnit(i);
        continue;
      }
      if (MonthIndex(u.firstYear, u.firstMonth) > when ||
          MonthIndex(u.lastYear, u.lastMonth) < when)
        continue;
      if (!IsX3Unit(u)) return static_cast<uint8_t>(result | kAvailable);
      result |= kMetX3;
    }
    return result;
  }

  // The reported_ flags make each bad unit appear only once per run, even if many months are
  // scanned.
  void ReportBadUnit(int i) {
    if (reported_[i]) return;
    reported_[i] = true;
    const OobUnitRecord& u = d_.units[i];
    lines_->push_back("Unit " + std::to_string(i) + "  " + u.name + " - available " +
                      DateText(u.firstMonth, u.firstYear) + " to " +
                      DateText(u.lastMonth, u.lastYear) + " is not a valid date - unit ignored");
  }

  const OobFileData& d_;
  CheckLines* lines_;
  // unitClass is used directly as an index into this array and the memo, which both hold 256
  // classes.
  std::array<std::vector<int>, 256> unitsOfClass_;
  std::vector<uint8_t> memo_;
  std::array<bool, 1000> reported_{};
};

std::string BadFormationDates(int f, const OobFormationRecord& r) {
  return "Formation " + std::to_string(f) + "  " + r.name + " - dates " +
         DateText(r.fromMonth, r.fromYear) + " to " + DateText(r.toMonth, r.toYear) +
         " are not valid dates - formation skipped";
}

// Gap pass: for each named formation, walks every month of its service inside years 49..120 and
// asks whether the class of each unit slot has a unit available. The first month with a missing
// class ends the checks for that formation.
void GapPass(const OobFileData& d, const CheckProgress& progress, CheckLines* lines) {
  ClassAvailability classes(d, lines);
  int slotTests = 0;
  for (int f = 1; f <= 999; ++f) {
    if (FormationCheckStatus(d, f, progress).empty()) continue;
    const OobFormationRecord& r = d.formations[f];
    // The years are clamped, but the stored months are kept. Example: a formation from 3/40 to
    // 6/130 is checked from 3/49 to 6/120.
    const int startYear = std::max<int>(r.fromYear, kFirstCheckedYear);
    const int endYear = std::min<int>(r.toYear, kLastCheckedYear);
    // A formation whose whole service falls outside 49..120 is skipped without any line.
    if (endYear < startYear) continue;
    if (r.fromMonth < 1 || r.fromMonth > 12 || r.toMonth < 1 || r.toMonth > 12) {
      lines->push_back(BadFormationDates(f, r));
      continue;
    }
    bool metX3 = false, gap = false;
    // The gap flag stops the month loops but not the slot loop. Several slots missing in the same
    // month each get a line.
    for (int y = startYear; y <= endYear && !gap; ++y) {
      const int firstMonth = y == startYear ? r.fromMonth : 1;
      const int lastMonth = y == endYear ? r.toMonth : 12;
      for (int m = firstMonth; m <= lastMonth && !gap; ++m) {
        for (int s = 1; s <= kOobFormationSlots; ++s) {
          const int v = r.slots[s - 1];
          if (v < 1 || v > 999) continue;
          const int unitClass = d.units[v].unitClass;
          if (!classes.Available(unitClass, y, m, &metX3)) {
            // The year is printed as a full year, for example y = 44 prints "1944".
            lines->push_back("Formation " + std::to_string(f) + "  " + r.name + " - Slot " +
                             std::to_string(s) + " " + UnitClassName(unitClass) +
                             " not available at date " + std::to_string(m) + "\\" +
                             std::to_string(y + 1900));
            gap = true;
          }
          // The slot-test count carries over across formations, so the repaint chance comes every
          // 2048 tests however the formations are sized.
          if (progress.pump && ++slotTests % kSlotTestsPerPump == 0) progress.pump();
        }
      }
    }
    // The warning means at least one class was found only through X3 units, or passed over X3
    // units before finding a normal unit.
    if (metX3)
      lines->insert(
          lines->end(),
          {"", "WARNING  Formation " + std::to_string(f) + " - Units ignored due to X3 radiocode",
           ""});
  }
}

bool FormationDatesValid(const OobFormationRecord& r) {
  return IsDate(r.fromYear, r.fromMonth) && IsDate(r.toYear, r.toMonth);
}

// Compares each sub-formation slot (values 1001..1999) with its parent using month indices. The
// four tests are independent. Example: parent 1/43–12/44, sub 6/43–6/45: only "Starts after" is
// reported.
void SubFormationPass(const OobFileData& d, const CheckProgress& progress, CheckLines* lines) {
  for (int f = 1; f <= 999; ++f) {
    if (FormationCheckStatus(d, f, progress).empty()) continue;
    const OobFormationRecord& r = d.formations[f];
    const std::string name = TrimmedName(r.name);
    // A parent with bad dates is reported and all its slots are skipped. A sub-formation with bad
    // dates is reported once for each slot that points to it.
    if (!FormationDatesValid(r)) {
      lines->push_back(BadFormationDates(f, r));
      continue;
    }
    const int from = MonthIndex(r.fromYear, r.fromMonth), to = MonthIndex(r.toYear, r.toMonth);
    for (int s = 1; s <= kOobFormationSlots; ++s) {
      const int n = r.slots[s - 1] - 1000;
      if (n < 1 || n > 999) continue;
      const OobFormationRecord& sub = d.formations[n];
      if (!FormationDatesValid(sub)) {
        lines->push_back(BadFormationDates(n, sub));
        continue;
      }
      const int subFrom = MonthIndex(sub.fromYear, sub.fromMonth),
                subTo = MonthIndex(sub.toYear, sub.toMonth);
      const std::string prefix = std::to_string(f) + " - " + name + " - " + " Sub Formation Slot " +
                                 std::to_string(s) + " => " + std::to_string(n) + " " +
                                 TrimmedName(sub.name);
      if (subFrom > to) lines->push_back(prefix + " Starts AFTER Formation END Date - ERROR!");
      if (subTo < from) lines->push_back(prefix + " Ends BEFORE Company START Date - ERROR!");
      if (subFrom > from) lines->push_back(prefix + " Starts after Company Start Date");
      if (subTo < to) lines->push_back(prefix + " Finishes Before Company End Date");
    }
  }
}

// Types 0 and 1 are passed over as parents. Any other type is reported when a slot links to a
// formation whose type is above 1.
void CompanyPass(const OobFileData& d, const CheckProgress& progress, CheckLines* lines) {
  for (int f = 1; f <= 999; ++f) {
    const std::string status = FormationCheckStatus(d, f, progress);
    if (status.empty()) continue;
    const OobFormationRecord& r = d.formations[f];
    if (r.type == 0 || r.type == 1) continue;
    for (int s = 1; s <= kOobFormationSlots; ++s) {
      const int n = r.slots[s - 1] - 1000;
      if (n < 1 || n > 999 || d.formations[n].type <= 1) continue;
      lines->push_back(status + " Sub Formation Slot " + std::to_string(s) + " => " +
                       std::to_string(n) + " " + TrimmedName(d.formations[n].name) +
                       " is a COMPANY inside a COMPANY type formation!");
    }
  }
}

}  // namespace

// The three passes run in a fixed order and all write into one list. Each pass calls
// FormationCheckStatus again, so progress shows every named formation three times.
CheckLines FormationDateCheck(const OobFileData& d, const CheckProgress& progress) {
  CheckLines lines{"Checking gaps in formations", ""};
  GapPass(d, progress, &lines);
  lines.insert(lines.end(), {"", "============ checking formations =========", ""});
  SubFormationPass(d, progress, &lines);
  lines.insert(lines.end(),
               {"", "============ companies containing companies check =========", ""});
  CompanyPass(d, progress, &lines);
  lines.insert(lines.end(), {"", "============ run complete =========", ""});
  return lines;
}
