// Unit and weapon checks of the checking window: units of a class, foreign
// units, orphan classes, bad ammunition, weapon users, weapons by class,
// unused weapons and their clearing.
#include <cstdio>
#include <cstring>

#include "formats/oob_texts.h"
#include "rosterwright/checks.h"

namespace {

// format must take a single int. The result is cut to 23 characters.
std::string Fmt(const char* format, int n) {
  char b[24];
  std::snprintf(b, sizeof b, format, n);
  return b;
}

bool Named(const char* name) { return !TrimmedName(name).empty(); }

// Two-digit months and three-digit years, for example month 3, year 43 → "03/043".
std::string Availability(const OobUnitRecord& u) {
  return " - Available " + Fmt("%.2d", u.firstMonth) + "/" + Fmt("%.3d", u.firstYear) + " to " +
         Fmt("%.2d", u.lastMonth) + "/" + Fmt("%.3d", u.lastYear);
}

// Looks only at direct unit slots, not at units reached through sub-formations.
bool ClassUsedInFormations(const OobFileData& d, int unitClass) {
  for (int f = 1; f <= 999; ++f)
    for (int s = 0; s < kOobFormationSlots; ++s) {
      const int v = d.formations[f].slots[s];
      if (v >= 1 && v <= 999 && d.units[v].unitClass == unitClass) return true;
    }
  return false;
}

// Only named units are counted, and each has four weapon slots.
bool WeaponCarried(const OobFileData& d, int w) {
  for (int i = 1; i <= 999; ++i) {
    const OobUnitRecord& u = d.units[i];
    if (!Named(u.name)) continue;
    for (int s = 0; s < 4; ++s)
      if (u.weapons[s] == w) return true;
  }
  return false;
}

// A weapon of class 0 never counts as in use, even when a unit carries it.
bool WeaponInUse(const OobFileData& d, int w) {
  return d.weapons[w].weaponClass != 0 && WeaponCarried(d, w);
}

constexpr int kBombWeapon = 198;

// Compares the trimmed name and each listed stat. Fields not named here do not affect the result.
bool SameWeapon(const OobWeaponRecord& a, const OobWeaponRecord& b) {
  return TrimmedName(a.name) == TrimmedName(b.name) && a.weaponClass == b.weaponClass &&
         a.size == b.size && a.warhead == b.warhead && a.hePenetration == b.hePenetration &&
         a.heKill == b.heKill && a.apPenetration == b.apPenetration && a.apKill == b.apKill &&
         a.accuracy == b.accuracy && a.range == b.range && a.sabotRange == b.sabotRange &&
         a.sabotPenetration == b.sabotPenetration && a.heatPenetration == b.heatPenetration;
}

}  // namespace

// Names are cut to 15 characters so the lines stay short.
CheckLines FindUnitsOfClass(const OobFileData& d, int c) {
  CheckLines lines{"Searching for Units of class " + std::to_string(c) + " " + UnitClassName(c)};
  for (int i = 1; i <= 999; ++i) {
    const OobUnitRecord& u = d.units[i];
    if (!Named(u.name) || u.unitClass != c) continue;
    char name[24];
    std::snprintf(name, sizeof name, "%.15s", TrimmedName(u.name).c_str());
    lines.push_back(Fmt("%.3d - ", i) + name + " " + Availability(u) + " " +
                    (IsX3Unit(u) ? "*has X3 Radio Code*" : ""));
  }
  return lines;
}

CheckLines FindForeignUnits(const OobFileData& d, int nation) {
  CheckLines lines{"Foreign uints found:"};
  for (int i = 1; i <= 999; ++i) {
    const OobUnitRecord& u = d.units[i];
    if (!Named(u.name) || u.nation == nation) continue;
    lines.push_back("Unit " + Fmt("%.3d - ", i) + " " + TrimmedName(u.name) + " (class " +
                    std::to_string(u.unitClass) + " " + UnitClassName(u.unitClass) + ")" +
                    " is assigned to nation " + std::to_string(u.nation) + " " +
                    NationName(u.nation));
  }
  return lines;
}

// Each unit record of the nation is tested against its class. Whether a class is placed in
// formations is worked out on the first meeting and stored in known/used, so later units of that
// class cost nothing.
CheckLines FindOrphanClasses(const OobFileData& d, int nation) {
  CheckLines lines;
  bool known[256] = {}, used[256] = {};
  for (int i = 1; i <= 999; ++i) {
    const OobUnitRecord& u = d.units[i];
    if (u.nation != nation) continue;
    const int c = u.unitClass;
    if (!known[c]) {
      known[c] = true;
      used[c] = ClassUsedInFormations(d, c);
    }
    if (used[c]) continue;
    lines.push_back(Fmt("%.3d - ", i) + TrimmedName(u.name) + " (" + Fmt("%.3d - ", c) +
                    UnitClassName(c) + ") " + " - ORPHANED -");
  }
  return lines;
}

// Each weapon slot s has its HE count at rounds[2(s-1)] and its AP count at rounds[2(s-1)+1].
// Sabot and HEAT rounds belong to slot 1 only.
CheckLines FindBadAmmo(const OobFileData& d) {
  CheckLines lines{" ", " ==================== ", "Searching for bad ammo assignments"};
  for (int n = 1; n <= 999; ++n) {
    const OobUnitRecord& u = d.units[n];
    if (!Named(u.name)) continue;
    const std::string unitText = "Unit " + std::to_string(n) + "  " + u.name + " weapon slot ";
    for (int s = 1; s <= 4; ++s) {
      const int w = u.weapons[s - 1];
      const int he = u.rounds[2 * (s - 1)], ap = u.rounds[2 * (s - 1) + 1];
      if (w == 0) {
        // Ammunition issued to an empty slot is reported. Sabot and HEAT count here only for slot
        // 1.
        if (he > 0 || ap > 0 || (s == 1 && (u.sabotRounds > 0 || u.heatRounds > 0)))
          lines.push_back(unitText + std::to_string(s) + " - Ammo Issued to null weapon slot");
        continue;
      }
      if (w >= kOobWeaponEntries) {
        // Only a file written elsewhere can hold such a number.
        lines.push_back(unitText + std::to_string(s) + " - weapon " + std::to_string(w) +
                        " does not exist");
        continue;
      }
      const OobWeaponRecord& wp = d.weapons[w];
      const auto bad = [&](const char* ending) {
        lines.push_back(unitText + std::to_string(s) + " - " + wp.name + ending);
      };
      if (s == 1) {
        if (u.sabotRounds > 0 && wp.sabotPenetration == 0) bad(" - bad Sabot ammo ");
        if (u.heatRounds > 0 && wp.heatPenetration == 0) bad(" - bad HEAT ammo ");
      }
      if (he > 0 && wp.heKill == 0) bad(" - bad HE ammo ");
      const int c = u.unitClass;
      // Units of classes 44, 214, 215 and 223 have their AP rounds passed over. Those four classes
      // are in the air list.
      if (ap > 0 && c != 44 && c != 214 && c != 215 && c != 223) {
        if (wp.apPenetration == 0) bad(" - bad AP ammo ");
        // An AP penetration of 222 also needs a non-zero HEAT penetration.
        if (wp.apPenetration == 222 && wp.heatPenetration == 0)
          bad(" - bad HEAT AP ammo (222 code)");
      }
    }
  }
  lines.insert(lines.end(), {"", "== Run Complete =="});
  return lines;
}

// Gives 249 lines, so line index + 1 = weapon number.
CheckLines FillWeaponList(const OobFileData& d) {
  CheckLines lines;
  for (int w = 1; w <= 249; ++w)
    lines.push_back(Fmt("%.3d - ", w) + TrimmedName(d.weapons[w].name));
  return lines;
}

CheckLines ShowWeaponUsers(const OobFileData& d, int w) {
  if (w < 1 || w > 249) return {};
  CheckLines lines{"users of weapon ID " + std::to_string(w) + " " +
                   TrimmedName(d.weapons[w].name) + ":"};
  for (int i = 1; i <= 999; ++i) {
    const OobUnitRecord& u = d.units[i];
    if (!Named(u.name)) continue;
    for (int s = 1; s <= 4; ++s)
      if (u.weapons[s - 1] == w)
        lines.push_back(Fmt("%.3d - ", i) + TrimmedName(u.name) + " : " + std::to_string(s) +
                        Availability(u));
  }
  return lines;
}

CheckLines FillWeaponClassList() {
  CheckLines lines;
  for (int k = 1; k <= 22; ++k) lines.push_back(Fmt("%.3d - ", k) + WeaponClassName(k));
  return lines;
}

CheckLines ListWeaponsOfClass(const OobFileData& d, int k) {
  CheckLines lines{"Weapons of weapon Class " + std::to_string(k) + ":"};
  for (int w = 1; w <= 249; ++w)
    if (d.weapons[w].weaponClass == k)
      lines.push_back(Fmt("%.3d - ", w) + TrimmedName(d.weapons[w].name));
  return lines;
}

// Checks weapons 1..248. Weapon 198 and records whose name starts with a terminator are never
// listed. Progress is told every weapon, listed or not.
CheckLines ListUnusedWeapons(const OobFileData& d, const CheckProgress& progress) {
  CheckLines lines{"Run starting ", ""};
  for (int w = 1; w <= 248; ++w) {
    const OobWeaponRecord& wp = d.weapons[w];
    if (progress.status) progress.status(Fmt("%.3d - ", w) + wp.name);
    if (w == kBombWeapon || WeaponInUse(d, w) || wp.name[0] == '\0') continue;
    lines.push_back(Fmt("%.3d - ", w) + wp.name + " - UNUSED ");
  }
  lines.insert(lines.end(), {"", "Run completed"});
  return lines;
}

OobWeaponRecord FixedBombWeapon() {
  // Fields not set here stay at the value-initialized zero.
  OobWeaponRecord w{};
  std::strcpy(w.name, "1000lb Bomb");
  w.weaponClass = 11;
  w.size = 2;
  w.warhead = 48;
  w.hePenetration = 8;
  w.heKill = 96;
  w.accuracy = 1;
  w.range = 1;
  return w;
}

// Runs over the same range as ListUnusedWeapons. Every weapon not in use is reset to an empty
// record, and a line is written only when its name was not empty.
CheckLines ClearUnusedWeapons(OobFileData* d) {
  CheckLines lines;
  for (int w = 1; w <= 248; ++w) {
    OobWeaponRecord& wp = d->weapons[w];
    if (w == kBombWeapon) {
      const OobWeaponRecord bomb = FixedBombWeapon();
      if (!Named(wp.name) || SameWeapon(wp, bomb)) {
        wp = bomb;
      } else {
        // Writing the bomb over it would lose a weapon units may carry.
        lines.push_back(Fmt("%.3d - ", w) + wp.name +
                        " - kept: this slot is reserved for the 1000lb Bomb ");
      }
      continue;
    }
    if (WeaponInUse(*d, w)) continue;
    if (wp.name[0] != '\0') lines.push_back(Fmt("%.3d - ", w) + wp.name + " - UNUSED ");
    wp = OobWeaponRecord{};
  }
  return lines;
}
