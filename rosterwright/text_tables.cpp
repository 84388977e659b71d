/*
 * Writes the records in gOobUnits, gOobWeapons and gOobFormations as comma-separated text files.
 * Each writer opens its file through CreateTable, which warns on failure, and writes a header
 * line. It then writes one row per record from 1 up, built in a Row that starts with the current
 * nation, its name and the record number. A record with an empty name gets PutUnused's marker and
 * a caller-chosen number of dashes instead. The File handle closes the stream on every return,
 * including the early one after a failed open.
 */
#include "rosterwright/text_tables.h"

#include <QFile>
#include <QString>
#include <cstdio>
#include <memory>

#include "formats/oob.h"
#include "formats/oob_texts.h"
#include "formats/winpath.h"
#include "rosterwright/editor_state.h"
#include "toolkit_qt/desktop.h"

namespace {

// Lets unique_ptr close the stream, so each writer's file is closed however the writer returns.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Collects one row; every value takes its comma with it.
class Row {
 public:
  Row& operator<<(const std::string& value) {
    text_ += value;
    text_ += ',';
    return *this;
  }
  // Numbers go through std::to_string, so 7 is written as "7" and -3 as "-3".
  Row& operator<<(int value) { return *this << std::to_string(value); }
  Row& operator<<(const char* value) { return *this << std::string(value); }
  std::string& text() { return text_; }

 private:
  std::string text_;
};

File CreateTable(const std::string& path) {
  // The opened stream is owned at once, so it is closed when the returned handle goes out of
  // scope.
  File f(OpenResolved(path, "wb"));
  // A failed open is reported here, with the path decoded from the file name encoding, so the
  // writers only need to return false.
  if (!f) {
    toolkit::TheDesktop().ShowMessage(
        nullptr, toolkit::MessageKind::Warning,
        "Unable to open csv output file " + QFile::decodeName(path.c_str()));
  }
  return f;
}

void PutLine(std::FILE* f, const std::string& line) {
  // Opened in binary mode ("wb"), so no translation happens and the CR LF written next is the only
  // line ending.
  std::fwrite(line.data(), 1, line.size(), f);
  std::fwrite("\r\n", 1, 2, f);
}

void PutHeader(std::FILE* f, const char* const* labels, size_t count) {
  std::string line;
  // Labels are joined as they are, each carrying its own separator.
  for (size_t i = 0; i < count; ++i) line += labels[i];
  PutLine(f, line);
}

Row RowStart(int n) {
  Row row;
  // Every row starts with the current nation's number and name, not the record's own nation field,
  // then the record number n.
  row << gCurrentNation << NationName(gCurrentNation) << n;
  return row;
}

void PutUnused(std::FILE* f, int n, int dashes) {
  Row row = RowStart(n);
  // For units, the 3 leading values, the marker and 71 dashes make 75 values, one per header
  // label.
  row << "XUNUSEDX";
  for (int i = 0; i < dashes; ++i) row << "-";
  PutLine(f, row.text());
}

// A weapon number of a unit that names no weapon of the file gets an empty
// name rather than reading past the table.
std::string WeaponNameOf(int w) {
  // w = 0 is below the range too, so it also gives an empty name.
  return w >= 1 && w < kOobWeaponEntries ? std::string(gOobWeapons[w].name) : std::string();
}

}  // namespace

// "%.2d" gives at least two digits: number 5 with suffix "unit.csv" and folder "out" gives
// "out/obatDUMP05unit.csv"; number 123 gives "obatDUMP123unit.csv".
std::string CsvTablePath(const std::string& folder, int number, const char* suffix) {
  // 32 bytes hold the 8-character prefix, the digits of any int, the suffixes used in this file
  // and the terminator.
  char name[32];
  std::snprintf(name, sizeof name, "obatDUMP%.2d%s", number, suffix);
  // An empty folder gives a bare file name; a folder that already ends in '/' does not get a
  // second one.
  if (folder.empty() || folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

void DumpObatCsv(int number, const std::string& folder) {
  WriteUnitCsv(CsvTablePath(folder, number, "unit.csv"));
  WriteWeaponCsv(CsvTablePath(folder, number, "wpns.csv"));
  WriteFormationCsv(CsvTablePath(folder, number, "fmns.csv"));
}

std::string SlotValueText(int value) {
  // Unit numbers are shown in brackets. Values above 1000 name formation value - 1000, so 1005
  // gives formation 5's name. The values 0 and 1000, and anything past either table, give an empty
  // text.
  if (value >= 1 && value < kOobUnitEntries) return "[" + std::string(gOobUnits[value].name) + "]";
  if (value > 1000 && value < 1000 + kOobFormationEntries) return gOobFormations[value - 1000].name;
  return {};
}

bool WriteUnitCsv(const std::string& path) {
  static const char* const kLabels[] = {"Nation ID,",
                                        "Nationality,",
                                        "OB Slot No,",
                                        "Name,",
                                        "Nation,",
                                        "Class ID,",
                                        "Class,",
                                        "Cost,",
                                        "Size,",
                                        "Crew,",
                                        "Speed,",
                                        "Swim Spd,",
                                        "Move Class ID,",
                                        "Move Class,",
                                        "Radio%,",
                                        "Survivability,",
                                        "Lift Cap,",
                                        "Load Cost,",
                                        "1st Month Avail,",
                                        "1st Year Avail,",
                                        "Last Month Avail,",
                                        "Last Year Avail,",
                                        "Fire Control,",
                                        "Stabiliser,",
                                        "Vision,",
                                        "Nr S/D,",
                                        "Rate of Fire,",
                                        "EW,",
                                        "Range Finder,",
                                        "Weapon 1,",
                                        "Wpn 1 Name,",
                                        "Wpn1 HE Rds,",
                                        "Wpn1 AP Rds,",
                                        "Wpn1 HEAT Rds,",
                                        "Wpn1 SABOT Rds,",
                                        "Wpn1 Sound,",
                                        "Weapon 2,",
                                        "Wpn 2 Name,",
                                        "Wpn2 HE Rds,",
                                        "Wpn2 AP Rds,",
                                        "Wpn2 Sound,",
                                        "Weapon 3,",
                                        "Wpn 3 Name,",
                                        "Wpn3 HE Rds,",
                                        "Wpn3 AP Rds,",
                                        "Wpn3 Sound,",
                                        "Weapon 4,",
                                        "Wpn 4 Name,",
                                        "Wpn4 HE Rds,",
                                        "Wpn4 AP Rds,",
                                        "Wpn4 Sound,",
                                        "Steel HF,",
                                        "Steel HS,",
                                        "Steel HR,",
                                        "Steel TF,",
                                        "Steel TS,",
                                        "Steel TR,",
                                        "Steel Top,",
                                        "HEAT HF,",
                                        "HEAT HS,",
                                        "HEAT HR,",
                                        "HEAT TF,",
                                        "HEAT TS,",
                                        "HEAT TR,",
                                        "HEAT Top,",
                                        "ERA HF,",
                                        "ERA HS,",
                                        "ERA HR,",
                                        "ERA TF,",
                                        "ERA TS,",
                                        "ERA TR,",
                                        "ERA Top,",
                                        "Unit Sound,",
                                        "Graphic (Icon) ID,",
                                        "Picture (LBM) ID"};
  // Holds the header at 75 labels, the count the unit rows are built to match.
  static_assert(std::size(kLabels) == 75);
  File f = CreateTable(path);
  if (!f) return false;
  PutHeader(f.get(), kLabels, std::size(kLabels));
  for (int n = 1; n < kOobUnitEntries; ++n) {
    const OobUnitRecord u = gOobUnits[n];
    // A record counts as unused when its name is empty, whatever its other fields hold.
    if (u.name[0] == '\0') {
      PutUnused(f.get(), n, 71);
      continue;
    }
    Row row = RowStart(n);
    row << u.name << u.nation << u.unitClass << UnitClassName(u.unitClass) << u.cost << u.size
        << u.crew << u.speed << u.swimSpeed << u.moveClass << MoveClassName(u.moveClass) << u.radio
        << u.survivability << u.carry << u.weight << u.firstMonth << u.firstYear << u.lastMonth
        << u.lastYear << u.fireControl << u.stabiliser << u.vision << u.smokeDischargers
        << u.rateOfFire << u.ew << u.rangeFinder;
    // Each of the four weapon groups holds the weapon number, its name and two round counts, taken
    // from rounds[2i] and rounds[2i+1]. Only weapon 1 adds the HEAT and sabot counts, matching its
    // two extra header columns. Every group ends with that weapon's sound.
    for (int i = 0; i < 4; ++i) {
      row << u.weapons[i] << WeaponNameOf(u.weapons[i]) << u.rounds[2 * i] << u.rounds[2 * i + 1];
      if (i == 0) row << u.heatRounds << u.sabotRounds;
      row << u.weaponSounds[i];
    }
    // Seven values for each armour kind, in the header's order HF, HS, HR, TF, TS, TR, Top.
    for (int i = 0; i < 7; ++i) row << u.steelArmour[i];
    for (int i = 0; i < 7; ++i) row << u.heatArmour[i];
    for (int i = 0; i < 7; ++i) row << u.era[i];
    row << u.unitSound << u.icon << u.picture;
    PutLine(f.get(), row.text());
  }
  return true;
}

bool WriteWeaponCsv(const std::string& path) {
  static const char* const kLabels[] = {
      "Nation ID,",    "Nationality,", "OB Slot No,", "Name,",    "Weapon Class,", "Weapon Size,",
      "Warhead Size,", "HE Pen,",      "HE Kill,",    "AP Pen,",  "AP Kill,",      "Accuracy,",
      "Range,",        "Sabot Range,", "Sabot Pen,",  "HEAT Pen,"};
  static_assert(std::size(kLabels) == 16);
  File f = CreateTable(path);
  if (!f) return false;
  PutHeader(f.get(), kLabels, std::size(kLabels));
  for (int n = 1; n < kOobWeaponEntries; ++n) {
    const OobWeaponRecord w = gOobWeapons[n];
    if (w.name[0] == '\0') {
      PutUnused(f.get(), n, 16);
      continue;
    }
    Row row = RowStart(n);
    row << w.name << w.weaponClass << w.size << w.warhead << w.hePenetration << w.heKill
        << w.apPenetration << w.apKill << w.accuracy << w.range << w.sabotRange
        << w.sabotPenetration << w.heatPenetration;
    PutLine(f.get(), row.text());
  }
  return true;
}

bool WriteFormationCsv(const std::string& path) {
  std::string header =
      "Nation ID,Nationality,OB Slot No,Name,Country,Form Type,FT Desc,Buy Page,BP Desc,"
      "Avail From Mo,Avail From Yr,Avail To Mo,Avail To Yr,Exp Mod,Mor Mod,";
  // The first nine slot pairs are numbered with a leading zero, "Subunit 01" to "Subunit 09"; the
  // tenth pair is added after the loop with its own text.
  for (int k = 1; k <= 9; ++k)
    header += "Subunit 0" + std::to_string(k) + ",Description" + std::to_string(k) + ",";
  header += "Subunit 10,Description,";
  File f = CreateTable(path);
  if (!f) return false;
  PutLine(f.get(), header);
  for (int n = 1; n < kOobFormationEntries; ++n) {
    const OobFormationRecord r = gOobFormations[n];
    if (r.name[0] == '\0') {
      PutUnused(f.get(), n, 30);
      continue;
    }
    Row row = RowStart(n);
    // The record's own nation comes after the name, followed by each code together with its
    // looked-up name.
    row << r.name << r.nation << r.type << FormationTypeName(r.type) << r.purchasePage
        << PurchasePageName(r.purchasePage) << r.fromMonth << r.fromYear << r.toMonth << r.toYear
        << r.experienceModifier << r.moraleModifier;
    // Each slot writes its raw value followed by what that value stands for.
    for (int k = 0; k < kOobFormationSlots; ++k) {
      const int v = r.slots[k];
      row << v << SlotValueText(v);
    }
    PutLine(f.get(), row.text());
  }
  return true;
}
