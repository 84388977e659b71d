// The database checks of the checking window: each reads the records of a
// loaded order-of-battle file and returns the text lines its memo shows.
// Only ClearUnusedWeapons changes a record. No check reads outside the
// weapon, unit and formation tables, whatever a slot or weapon number holds.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "formats/oob.h"

using CheckLines = std::vector<std::string>;
// Progress of a long check: the status text, and a chance to let the window
// repaint. Either may be empty.
struct CheckProgress {
  std::function<void(const std::string&)> status;
  std::function<void()> pump;
};

// Names with leading and trailing blanks removed; "named" is a record whose
// trimmed name is not empty.
std::string TrimmedName(const char* name);
// For a named formation f: tells progress "Checking f == <name>" and returns
// that text; for a free record, an empty text and nothing told.
std::string FormationCheckStatus(const OobFileData& d, int f, const CheckProgress& progress);
bool IsX3Unit(const OobUnitRecord& u);
bool IsAirUnitClass(int unitClass);

// Formation checks.
CheckLines FindFormationsByClass(const OobFileData& d, int unitClass);
CheckLines CheckBrokenLinks(const OobFileData& d, int nation, const std::string& startedAt);
CheckLines FillTemplateUnitList(const OobFileData& d);
CheckLines ShowUnitUsers(const OobFileData& d, int unit);
CheckLines FillPlatoonList(const OobFileData& d, int nation);
CheckLines ShowPlatoonUsers(const OobFileData& d, int formation);
CheckLines FillCompanyList(const OobFileData& d, int nation);
CheckLines ShowCompanyParts(const OobFileData& d, int nation, int formation);
CheckLines PlatoonInPlatoon(const OobFileData& d, const CheckProgress& progress = {});
// The class lists: "00 - name" .. "255 - name".
CheckLines FillClassList();

// Unit checks.
CheckLines FindUnitsOfClass(const OobFileData& d, int unitClass);
CheckLines FindForeignUnits(const OobFileData& d, int nation);
CheckLines FindOrphanClasses(const OobFileData& d, int nation);
CheckLines FindBadAmmo(const OobFileData& d);

// Weapon checks.
CheckLines FillWeaponList(const OobFileData& d);
CheckLines ShowWeaponUsers(const OobFileData& d, int weapon);
CheckLines FillWeaponClassList();
CheckLines ListWeaponsOfClass(const OobFileData& d, int weaponClass);
CheckLines ListUnusedWeapons(const OobFileData& d, const CheckProgress& progress = {});
// Empties every weapon no unit carries. Weapon 198 is the fixed bomb
// record: written when that slot is free or already holds it; a slot 198
// holding some other weapon is left alone and named in the lines.
CheckLines ClearUnusedWeapons(OobFileData* d);
// The record weapon 198 is kept as.
OobWeaponRecord FixedBombWeapon();

// Date checks.
CheckLines CheckX3Dates(const OobFileData& d);
// The gap check (with sub-formation and company passes). A stored date
// that is no calendar date (year 0, month outside 1..12) is reported on its
// own line and that record is passed over.
CheckLines FormationDateCheck(const OobFileData& d, const CheckProgress& progress = {});

// The list search: the line to select after searching `lines` for `text`
// (no case) starting after `selected` (-1: none selected). Returns
// `selected` (or 0 when none was) when nothing else matches.
int FindInList(const std::vector<std::string>& lines, int selected, const std::string& text);
