// The records of the loaded order-of-battle file as three comma-separated
// text tables (units, weapons, formations) for reading in a spreadsheet.
// Nothing reads them back. Every value is followed by a comma; rows end in
// CR LF; a record without a name is written as "XUNUSEDX" and dashes.
#pragma once
#include <string>

// "<folder>/obatDUMP<nn><suffix>" with nn at least two digits.
std::string CsvTablePath(const std::string& folder, int number, const char* suffix);
// Writes "unit.csv", "wpns.csv" and "fmns.csv" for file `number` into
// `folder`. A table whose file cannot be created is reported in a warning
// box and skipped; the next one is still written.
void DumpObatCsv(int number, const std::string& folder);
// One table each from the records in memory, rows 1..249 or 1..999; the
// first three values of every row are gCurrentNation, its name and the
// record number. False (after the warning box) when the file could not be
// created.
bool WriteUnitCsv(const std::string& path);
bool WriteWeaponCsv(const std::string& path);
bool WriteFormationCsv(const std::string& path);
// What a formation slot value stands for: empty for 0, "[unit name]" for a
// unit, the formation's name for 1001..1999; empty for a value that names no
// record of the file.
std::string SlotValueText(int value);
