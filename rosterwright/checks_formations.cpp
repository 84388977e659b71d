// Formation checks of the checking window: formations by unit class,
// broken links, template units, platoons, companies, platoons in platoons;
// and the list search the find buttons share.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "formats/oob_texts.h"
#include "rosterwright/checks.h"

namespace {

// Pads to three digits with leading zeros: 7 → "007", 1234 → "1234".
std::string Fmt3(int n) {
  char b[16];
  std::snprintf(b, sizeof b, "%.3d", n);
  return b;
}

// Slot values 1001..1999 link to formations 1..999. Any other value gives null.
const OobFormationRecord* SubFormation(const OobFileData& d, int slotValue) {
  const int n = slotValue - 1000;
  return n >= 1 && n <= 999 ? &d.formations[n] : nullptr;
}

bool IsUnitSlot(int v) { return v >= 1 && v <= 999; }

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

std::string TrimmedName(const char* name) {
  // Reads at most kOobNameLength + 1 bytes, so a name with no terminator inside the field still
  // ends.
  std::string s(name, strnlen(name, kOobNameLength + 1));
  // Counts the space and control bytes 1..31 as blanks. Bytes at or above 128 are never blanks.
  const auto blank = [](char c) { return c == ' ' || (c > 0 && c < ' '); };
  while (!s.empty() && blank(s.back())) s.pop_back();
  size_t i = 0;
  while (i < s.size() && blank(s[i])) ++i;
  return s.substr(i);
}

// The passes use the returned text both as a filter (empty means a free record) and as the prefix
// of their report lines.
std::string FormationCheckStatus(const OobFileData& d, int f, const CheckProgress& progress) {
  const std::string name = TrimmedName(d.formations[f].name);
  if (name.empty()) return {};
  const std::string status = "Checking " + std::to_string(f) + " == " + name;
  if (progress.status) progress.status(status);
  return status;
}

// X3 means the radio code ends in decimal digit 3, for example 3, 13 or 23.
bool IsX3Unit(const OobUnitRecord& u) { return u.radio % 10 == 3; }

// The air classes are a fixed list of 16 class numbers, searched one by one.
bool IsAirUnitClass(int c) {
  static constexpr int kAir[] = {44,  47,  50,  53,  60,  61,  62,  203,
                                 204, 205, 214, 215, 221, 222, 223, 253};
  return std::find(std::begin(kAir), std::end(kAir), c) != std::end(kAir);
}

// Gives 256 lines in class order, so line index = class number. Only classes 0..9 get a leading
// zero, for example "07 - ...", while "123 - ..." is not padded.
CheckLines FillClassList() {
  CheckLines lines;
  for (int c = 0; c <= 255; ++c)
    lines.push_back((c <= 9 ? "0" : "") + std::to_string(c) + " - " + UnitClassName(c));
  return lines;
}

// Gives one line for each formation that has at least one direct unit slot of the class; units
// inside sub-formations are not looked at. The line is marked when any matching unit is X3. Dates
// are two-digit month/year pairs, for example "03/43-12/45". The count line comes last.
CheckLines FindFormationsByClass(const OobFileData& d, int unitClass) {
  CheckLines lines;
  int count = 0;
  for (int f = 1; f <= 999; ++f) {
    const OobFormationRecord& r = d.formations[f];
    bool hit = false, x3 = false;
    for (int s = 0; s < kOobFormationSlots; ++s) {
      const int v = r.slots[s];
      if (!IsUnitSlot(v) || d.units[v].unitClass != unitClass) continue;
      hit = true;
      if (IsX3Unit(d.units[v])) x3 = true;
    }
    if (!hit) continue;
    char dates[40];
    std::snprintf(dates, sizeof dates, "%.2d/%.2d-%.2d/%.2d", r.fromMonth, r.fromYear, r.toMonth,
                  r.toYear);
    lines.push_back(Fmt3(f) + "  " + TrimmedName(r.name) + " - Available: " + dates +
                    (x3 ? " *X3 CODE*" : ""));
    ++count;
  }
  lines.push_back(std::to_string(count) + " formations found using UC " +
                  std::to_string(unitClass));
  return lines;
}

namespace {

// Two passes. The first sorts units into air or ground, including units one level down in
// sub-formations. The second checks each slot's target. Every problem found becomes its own line
// under the formation's number and name.
void CheckFormationLinks(const OobFileData& d, int nation, int f, CheckLines* lines) {
  const OobFormationRecord& r = d.formations[f];
  const std::string name = TrimmedName(r.name);
  if (name.empty()) return;
  const auto report = [&](const std::string& problem) {
    lines->push_back("Formation " + std::to_string(f) + " - " + name + " - " + problem);
  };
  if (r.nation != nation)
    report("Formation is not of this nationality ( is " + std::to_string(r.nation) + " )");

  bool air = false, ground = false;
  const auto note = [&](int unit) {
    (IsAirUnitClass(d.units[unit].unitClass) ? air : ground) = true;
  };
  for (int s = 0; s < kOobFormationSlots; ++s) {
    const int v = r.slots[s];
    if (IsUnitSlot(v)) {
      note(v);
    } else if (v >= 1001 && v <= 1999) {
      const int n = v - 1000;
      const OobFormationRecord& sub = d.formations[n];
      for (int t = 0; t < kOobFormationSlots; ++t) {
        const int w = sub.slots[t];
        if (w > 1000) {
          report("Slot " + std::to_string(s + 1) + " points to sub formation " + std::to_string(n) +
                 TrimmedName(sub.name) + " which itself contains formations - ILLEGAL!");
        } else if (IsUnitSlot(w)) {
          note(w);
        }
      }
    }
  }
  // Purchase page 5 is the only page allowed to mix air and ground units.
  if (air && ground && r.purchasePage != 5)
    report("Formation contains mixed air and ground units, but is NOT type 5 purchase screen");

  for (int s = 1; s <= kOobFormationSlots; ++s) {
    const int v = r.slots[s - 1];
    if (v == 0) continue;
    // Slot 1 must not hold a formation link. When it does, the other link checks are skipped for
    // that slot.
    if (s == 1 && v > 999) {
      report("Formation in slot 1 or unit>" + std::to_string(v));
      continue;
    }
    if (IsUnitSlot(v)) {
      if (TrimmedName(d.units[v].name).empty())
        report("Slot " + std::to_string(s) + " Points to a non-existing unit " + std::to_string(v));
    } else if (v >= 1001 && v <= 1999) {
      const int n = v - 1000;
      const OobFormationRecord& sub = d.formations[n];
      if (TrimmedName(sub.name).empty())
        report("Slot " + std::to_string(s) + " Points to a non-existing formation " +
               std::to_string(n));
      if (sub.nation != nation)
        report("Slot " + std::to_string(s) +
               " Points to a sub formation not of the parent nationality " + std::to_string(n) +
               " " + TrimmedName(sub.name) + " " + " (is nation " + std::to_string(sub.nation) +
               ")");
    }
  }
}

}  // namespace

// startedAt comes from the caller and is printed as it is. All 999 formation records are checked
// for the chosen nation.
CheckLines CheckBrokenLinks(const OobFileData& d, int nation, const std::string& startedAt) {
  CheckLines lines{"Started at " + startedAt};
  for (int f = 1; f <= 999; ++f) CheckFormationLinks(d, nation, f, &lines);
  lines.push_back("Run completed");
  return lines;
}

namespace {

// Slot values 1..999 are unit numbers and formation links start at 1001, so an equal value can
// only be a direct unit slot. Free formation records are searched as well.
bool UnitUsedInFormation(const OobFileData& d, int unit) {
  for (int f = 1; f <= 999; ++f)
    for (int s = 0; s < kOobFormationSlots; ++s)
      if (d.formations[f].slots[s] == unit) return true;
  return false;
}

bool FormationHolds(const OobFormationRecord& r, int value) {
  for (int s = 0; s < kOobFormationSlots; ++s)
    if (r.slots[s] == value) return true;
  return false;
}

std::string ForeignNote(int recordNation, int nation) {
  return recordNation != nation ? " - nation is " + std::to_string(recordNation) + "!" : "";
}

}  // namespace

// Writes one line for each unit number 1..999, so line index + 1 = unit number. The template and
// X3 marks are added only for named units placed in some formation.
CheckLines FillTemplateUnitList(const OobFileData& d) {
  CheckLines lines;
  for (int n = 1; n <= 999; ++n) {
    const OobUnitRecord& u = d.units[n];
    const std::string name = TrimmedName(u.name);
    std::string line = Fmt3(n) + " - " + name;
    if (!name.empty() && UnitUsedInFormation(d, n)) {
      line += " - Template Unit ";
      if (IsX3Unit(u)) line += " (X3!)";
    }
    lines.push_back(line);
  }
  return lines;
}

// Out-of-range or unnamed units give no lines at all, not even a heading.
CheckLines ShowUnitUsers(const OobFileData& d, int n) {
  if (n < 1 || n > 999) return {};
  const OobUnitRecord& u = d.units[n];
  if (TrimmedName(u.name).empty()) return {};
  CheckLines lines{"unit " + std::to_string(n) + " " + TrimmedName(u.name) +
                   (IsX3Unit(u) ? " has an X3 Radio Code" : "")};
  for (int f = 1; f <= 999; ++f)
    if (FormationHolds(d.formations[f], n))
      lines.push_back("Used in Formation " + std::to_string(f) + " " +
                      TrimmedName(d.formations[f].name));
  return lines;
}

// Types 0, 1 and 4 count as platoons. Every other number still gets an "*INVALID*" line, so line
// index + 1 = formation number.
CheckLines FillPlatoonList(const OobFileData& d, int nation) {
  CheckLines lines;
  for (int f = 1; f <= 999; ++f) {
    const OobFormationRecord& r = d.formations[f];
    const std::string name = TrimmedName(r.name);
    if (!name.empty() && (r.type == 0 || r.type == 1 || r.type == 4)) {
      lines.push_back(Fmt3(f) + " - " + name + ForeignNote(r.nation, nation));
    } else {
      lines.push_back(Fmt3(f) + " - *INVALID*");
    }
  }
  return lines;
}

// Finds parents by searching for the link value 1000 + f, for example platoon 12 is found in slots
// holding 1012.
CheckLines ShowPlatoonUsers(const OobFileData& d, int f) {
  if (f < 1 || f > 999) return {};
  CheckLines lines{"Platoon " + std::to_string(f) + " " + TrimmedName(d.formations[f].name) +
                   " used in the following:"};
  for (int g = 1; g <= 999; ++g) {
    const OobFormationRecord& r = d.formations[g];
    if (FormationHolds(r, 1000 + f))
      lines.push_back("Used in Formation " + std::to_string(g) + " " + TrimmedName(r.name) +
                      " of type " + std::to_string(r.type) + " - " + FormationTypeName(r.type));
  }
  return lines;
}

// Types 2 and 3 count as companies. As in the platoon list, there is one line for every formation
// number.
CheckLines FillCompanyList(const OobFileData& d, int nation) {
  CheckLines lines;
  for (int f = 1; f <= 999; ++f) {
    const OobFormationRecord& r = d.formations[f];
    const std::string name = TrimmedName(r.name);
    if (!name.empty() && (r.type == 2 || r.type == 3)) {
      lines.push_back(Fmt3(f) + " - " + name + " - " + FormationTypeName(r.type) +
                      ForeignNote(r.nation, nation));
    } else {
      lines.push_back(Fmt3(f) + " - *INVALID*");
    }
  }
  return lines;
}

// Shows each non-empty slot of the company. Formation links are checked against the formation
// table, and other values are read as unit numbers; a free target shows "BROKEN LINK!".
CheckLines ShowCompanyParts(const OobFileData& d, int nation, int f) {
  if (f < 1 || f > 999) return {};
  const OobFormationRecord& r = d.formations[f];
  CheckLines lines{"Company " + std::to_string(f) + " " + TrimmedName(r.name) +
                   " uses the following subordinate units or platoons:"};
  const auto wrongCountry = [nation](int recordNation) {
    return recordNation != nation ? " Wrong Country! (" + std::to_string(recordNation) + ")"
                                  : std::string();
  };
  const auto orBroken = [](const std::string& name) {
    return name.empty() ? std::string("BROKEN LINK!") : name;
  };
  for (int s = 0; s < kOobFormationSlots; ++s) {
    const int v = r.slots[s];
    if (v == 0) continue;
    if (v > 1000) {
      const OobFormationRecord* sub = SubFormation(d, v);
      if (!sub) {
        // Beyond the formation table: no formation can answer to it.
        lines.push_back("Formation " + std::to_string(v - 1000) + " BROKEN LINK!");
        continue;
      }
      lines.push_back("Formation " + std::to_string(v - 1000) + " " +
                      orBroken(TrimmedName(sub->name)) + " (" + FormationTypeName(sub->type) + ")" +
                      wrongCountry(sub->nation));
    } else if (v == 1000) {
      // 1000 links to neither a unit nor a formation.
      lines.push_back("Template Unit 1000 BROKEN LINK!");
    } else {
      const OobUnitRecord& u = d.units[v];
      lines.push_back("Template Unit " + std::to_string(v) + " " + orBroken(TrimmedName(u.name)) +
                      " (class " + std::to_string(u.unitClass) + " " + UnitClassName(u.unitClass) +
                      ")" + wrongCountry(u.nation));
    }
  }
  return lines;
}

// Only type-0 formations are examined. Slot 1 is skipped, and any slot value of 1000 or more is
// reported. The heading line for a formation is written just before its first error.
CheckLines PlatoonInPlatoon(const OobFileData& d, const CheckProgress& progress) {
  CheckLines lines{"Checking for any platoons containing platoons", ""};
  for (int f = 1; f <= 999; ++f) {
    const std::string status = FormationCheckStatus(d, f, progress);
    if (status.empty()) continue;
    const OobFormationRecord& r = d.formations[f];
    if (r.type != 0) continue;
    bool first = true;
    for (int s = 2; s <= kOobFormationSlots; ++s) {
      const int v = r.slots[s - 1];
      if (v < 1000) continue;
      if (first) lines.push_back(status + " is a platoon");
      first = false;
      lines.push_back("  ERROR -  Slot " + std::to_string(s) + " contains a platoon (" +
                      std::to_string(v) + ")");
    }
  }
  lines.insert(lines.end(), {"", "============ run complete =========", ""});
  return lines;
}

int FindInList(const std::vector<std::string>& lines, int selected, const std::string& text) {
  if (lines.empty()) return selected;
  const int count = static_cast<int>(lines.size());
  if (selected < 0 || selected >= count) selected = 0;
  const std::string key = Upper(text);
  // An empty text is contained in every line but the list search never
  // treats it as a match.
  if (key.empty()) return selected;
  const auto matches = [&](int i) {
    return Upper(lines[static_cast<size_t>(i)]).find(key) != std::string::npos;
  };
  for (int i = selected + 1; i < count; ++i)
    if (matches(i)) return i;
  for (int i = 0; i < count; ++i)
    if (i != selected && matches(i)) return i;
  return selected;
}
