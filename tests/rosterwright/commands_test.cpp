// Menu commands: the text tables, Save Current File, Save As, the exit
// question and Help.
#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <cstring>

#include "formats/oob.h"
#include "formats/oob_texts.h"
#include "rosterwright/editor_state.h"
#include "rosterwright/obat_file.h"
#include "rosterwright/text_tables.h"
#include "tests/rosterwright/editor_fixture.h"

namespace rwtest {
namespace {

// The field is zeroed first because strncpy writes no terminator when the name fills all
// kOobNameLength characters. The extra last byte then stays zero.
void SetName(char (&to)[kOobNameLength + 1], const char* name) {
  std::memset(to, 0, sizeof to);
  std::strncpy(to, name, kOobNameLength);
}

// The lines of a table, without their CR LF; a line missing its CR fails.
std::vector<std::string> TableLines(const fs::path& path) {
  // The file is split on CR LF. Text after the last CR LF counts as a broken line: it fails the
  // test and is dropped.
  const std::string text = testenv::FileContents(path);
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find("\r\n", start);
    EXPECT_NE(end, std::string::npos) << "line without CR LF in " << path;
    if (end == std::string::npos) break;
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// Builds the expected row for a free record: the row start, the XUNUSEDX marker, then `dashes`
// fields of "-", each followed by a comma. For example, Unused("12,N,", 2) gives
// "12,N,XUNUSEDX,-,-,".
std::string Unused(const std::string& start, int dashes) {
  std::string line = start + "XUNUSEDX,";
  for (int i = 0; i < dashes; ++i) line += "-,";
  return line;
}

class TextTables : public EditorTest {
 protected:
  void SetUp() override {
    // Every test starts from an empty file. Nation 12 is current, and its name contains a comma,
    // which the rows repeat without quoting.
    gObatData = OobFileData{};
    for (int n = 1; n <= 99; ++n) gIniNationNames[n] = "Nation " + std::to_string(n);
    gIniNationNames[12] = "Land, North";  // a comma stays as it is
    for (int c = 0; c < 256; ++c) gUnitClassNames[c] = "Class " + std::to_string(c);
    gCurrentNation = 12;
  }
};

TEST_F(TextTables, TablesOfAFileHoldHeaderUsedAndFreeRowsExactly) {
  SetName(gOobWeapons[3].name, "HMG, heavy");
  // The aggregate assignment also overwrites the name with an empty one, so the name is set again
  // afterwards.
  gOobWeapons[3] = {{}, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
  SetName(gOobWeapons[3].name, "HMG, heavy");

  OobUnitRecord& u = gOobUnits[6];
  SetName(u.name, "T-55");
  u.nation = 12;
  u.unitClass = 4;
  u.cost = 300;
  u.size = 5;
  u.crew = 4;
  u.speed = 20;
  u.swimSpeed = 1;
  u.moveClass = 4;
  u.radio = 50;
  u.survivability = 3;
  u.carry = 2;
  u.weight = 7;
  u.firstMonth = 6;
  u.firstYear = 85;
  u.lastMonth = 12;
  u.lastYear = 120;
  u.fireControl = 8;
  u.stabiliser = 1;
  u.vision = 40;
  u.smokeDischargers = 2;
  u.rateOfFire = 3;
  u.ew = 0;
  u.rangeFinder = 9;
  u.weapons[0] = 3;
  // 252 is past the last weapon, 249. The row prints the number with an empty name instead of
  // reading outside the table.
  u.weapons[1] = 252;  // beyond the weapon table
  u.weapons[2] = 0;
  u.weapons[3] = 3;
  for (int i = 0; i < 8; ++i) u.rounds[i] = static_cast<uint8_t>(10 + i);
  u.heatRounds = 21;
  u.sabotRounds = 22;
  for (int i = 0; i < 4; ++i) u.weaponSounds[i] = static_cast<uint8_t>(30 + i);
  for (int i = 0; i < 7; ++i) {
    u.steelArmour[i] = static_cast<uint8_t>(40 + i);
    u.heatArmour[i] = static_cast<uint8_t>(50 + i);
    u.era[i] = static_cast<uint8_t>(60 + i);
  }
  u.unitSound = 70;
  u.icon = 1234;
  u.picture = 54321;

  OobFormationRecord& f = gOobFormations[2];
  SetName(f.name, "Tank Coy");
  f.nation = 12;
  f.type = 2;
  f.purchasePage = 1;
  f.fromMonth = 1;
  f.fromYear = 80;
  f.toMonth = 12;
  f.toYear = 99;
  f.experienceModifier = -5;
  f.moraleModifier = 3;
  f.slots[0] = 6;
  f.slots[1] = 1005;
  f.slots[2] = 0;
  // Values above 1000 name formation value-1000, so 1005 is Recce Plt. 1000 itself names nothing
  // and prints an empty description.
  f.slots[3] = 1000;  // names no record
  f.slots[9] = 7;     // a unit without a name
  SetName(gOobFormations[5].name, "Recce Plt");

  // Writes three tables for file 12 (unit, wpns and fmns), each with its two-digit file number in
  // its name.
  DumpObatCsv(12, Oobs().string());
  const std::string start = "12,Land, North,";

  const std::vector<std::string> units = TableLines(Oobs() / "obatDUMP12unit.csv");
  // There is one header line plus one row per record, 999 units here and 249 weapons below.
  // Unnamed records print as XUNUSEDX rows.
  ASSERT_EQ(units.size(), 1000u);
  EXPECT_EQ(units[0],
            "Nation ID,Nationality,OB Slot No,Name,Nation,Class ID,Class,Cost,Size,Crew,Speed,"
            "Swim Spd,Move Class ID,Move Class,Radio%,Survivability,Lift Cap,Load Cost,"
            "1st Month Avail,1st Year Avail,Last Month Avail,Last Year Avail,Fire Control,"
            "Stabiliser,Vision,Nr S/D,Rate of Fire,EW,Range Finder,Weapon 1,Wpn 1 Name,"
            "Wpn1 HE Rds,Wpn1 AP Rds,Wpn1 HEAT Rds,Wpn1 SABOT Rds,Wpn1 Sound,Weapon 2,"
            "Wpn 2 Name,Wpn2 HE Rds,Wpn2 AP Rds,Wpn2 Sound,Weapon 3,Wpn 3 Name,Wpn3 HE Rds,"
            "Wpn3 AP Rds,Wpn3 Sound,Weapon 4,Wpn 4 Name,Wpn4 HE Rds,Wpn4 AP Rds,Wpn4 Sound,"
            "Steel HF,Steel HS,Steel HR,Steel TF,Steel TS,Steel TR,Steel Top,HEAT HF,HEAT HS,"
            "HEAT HR,HEAT TF,HEAT TS,HEAT TR,HEAT Top,ERA HF,ERA HS,ERA HR,ERA TF,ERA TS,"
            "ERA TR,ERA Top,Unit Sound,Graphic (Icon) ID,Picture (LBM) ID");
  // Weapon 1 lists its HE, AP, HEAT and sabot rounds and its sound. Weapons 2 to 4 list only HE
  // and AP rounds and a sound. Slot 2 (252) and slot 3 (0) print empty names. Move class 4 prints
  // as Track.
  EXPECT_EQ(units[6], start +
                          "6,T-55,12,4,Class 4,300,5,4,20,1,4,Track,50,3,2,7,6,85,12,120,8,1,40,2,"
                          "3,0,9,3,HMG, heavy,10,11,21,22,30,252,,12,13,31,0,,14,15,32,3,"
                          "HMG, heavy,16,17,33,40,41,42,43,44,45,46,50,51,52,53,54,55,56,60,61,"
                          "62,63,64,65,66,70,1234,54321,");
  EXPECT_EQ(units[7], Unused(start + "7,", 71));
  EXPECT_EQ(units[999], Unused(start + "999,", 71));

  const std::vector<std::string> weapons = TableLines(Oobs() / "obatDUMP12wpns.csv");
  ASSERT_EQ(weapons.size(), 250u);
  EXPECT_EQ(weapons[0],
            "Nation ID,Nationality,OB Slot No,Name,Weapon Class,Weapon Size,Warhead Size,HE Pen,"
            "HE Kill,AP Pen,AP Kill,Accuracy,Range,Sabot Range,Sabot Pen,HEAT Pen,");
  EXPECT_EQ(weapons[3], start + "3,HMG, heavy,2,3,4,5,6,7,8,9,10,11,12,13,");
  EXPECT_EQ(weapons[249], Unused(start + "249,", 16));

  const std::vector<std::string> formations = TableLines(Oobs() / "obatDUMP12fmns.csv");
  ASSERT_EQ(formations.size(), 1000u);
  EXPECT_EQ(formations[0],
            "Nation ID,Nationality,OB Slot No,Name,Country,Form Type,FT Desc,Buy Page,BP Desc,"
            "Avail From Mo,Avail From Yr,Avail To Mo,Avail To Yr,Exp Mod,Mor Mod,Subunit 01,"
            "Description1,Subunit 02,Description2,Subunit 03,Description3,Subunit 04,"
            "Description4,Subunit 05,Description5,Subunit 06,Description6,Subunit 07,"
            "Description7,Subunit 08,Description8,Subunit 09,Description9,Subunit 10,"
            "Description,");
  // Unit slots print the unit name in brackets, such as [T-55], or [] for the unnamed unit 7.
  // Formation slots print the formation name without brackets.
  EXPECT_EQ(formations[2], start + "2,Tank Coy,12,2,Company,1," + PurchasePageName(1) +
                               ",1,80,12,99,-5,3,6,[T-55],1005,Recce Plt,0,,1000,,0,,0,,0,,0,,"
                               "0,,7,[],");
  EXPECT_EQ(formations[5], start + "5,Recce Plt,0,0,Section,0," + PurchasePageName(0) +
                               ",0,0,0,0,0,0,0,,0,,0,,0,,0,,0,,0,,0,,0,,0,,");
  // Formation 1 has no name, so it is written as unused.
  EXPECT_EQ(formations[1], Unused(start + "1,", 30));

  // File numbers below 10 take a leading zero.
  EXPECT_EQ(fs::path(CsvTablePath("/x", 5, "unit.csv")).filename(), "obatDUMP05unit.csv");
}

TEST_F(TextTables, ATableThatCannotBeCreatedIsReportedAndTheOthersStillWritten) {
  // A folder where the weapons table should go makes that file impossible to open. The other two
  // tables are still written, and exactly one message names the failed path.
  fs::create_directories(Oobs() / "obatDUMP12wpns.csv");  // a folder in the way
  DumpObatCsv(12, Oobs().string());
  EXPECT_TRUE(fs::is_regular_file(Oobs() / "obatDUMP12unit.csv"));
  EXPECT_TRUE(fs::is_regular_file(Oobs() / "obatDUMP12fmns.csv"));
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_TRUE(Messages()[0].startsWith("Unable to open csv output file "));
  EXPECT_TRUE(Messages()[0].endsWith("obatDUMP12wpns.csv"));
}

class Menu : public EditorTest {};

TEST_F(Menu, DumpAllWritesEveryPresentFileAndLeavesTheOpenFileAsItWas) {
  // Four files are present. Files 1 to 99 are tried, so the other 95 each show a File Load Error.
  for (int n : {7, 11, 12, 44}) PutSample(n);
  auto w = Start();
  Open(*w, 7);
  // An edit committed but not saved.
  w->ShowPage(kPageUnits);
  gCurrentUnit = 2;
  w->ShowUnit();
  // The edit is committed to memory but not saved, so the check below shows that Dump All neither
  // drops it nor saves it.
  w->Edit("UnitnameEdit")->setText("Edited");
  w->CommitButtonClick();
  const std::string name11 = NationName(11);
  desktop_.ClearCalls();

  desktop_.AnswerMessage(toolkit::kButtonYes);
  w->ExportBtnClick();
  EXPECT_EQ(desktop_.calls()[0].caption, "Dump All?");
  int loadErrors = 0;
  for (const auto& call : desktop_.calls()) loadErrors += call.caption == "File Load Error";
  EXPECT_EQ(loadErrors, 95);
  for (int n = 1; n <= 99; ++n) {
    const bool present = n == 7 || n == 11 || n == 12 || n == 44;
    EXPECT_EQ(fs::exists(Oobs() /
                         (QString("obatDUMP%1unit.csv").arg(n, 2, 10, QChar('0'))).toStdString()),
              present)
        << n;
  }
  const std::vector<std::string> rows = TableLines(Oobs() / "obatDUMP11unit.csv");
  ASSERT_EQ(rows.size(), 1000u);
  // Row 1 of table 11 carries file 11's number and nation name. This shows that each table is
  // written from its own file, not from the open one.
  EXPECT_EQ(rows[1].rfind("11," + name11 + ",1,", 0), 0u) << rows[1];
  EXPECT_EQ(w->StatusText(), "Text files written to " + Q(fs::canonical(Oobs())));

  // The open file is still file 7 with its unsaved edit; Save writes it
  // and nothing under number 99.
  EXPECT_EQ(gCurrentNation, 7);
  EXPECT_STREQ(gOobUnits[2].name, "Edited");
  w->SaveAs1Click();
  // Save uses the open file's number, not the last number the dump tried.
  EXPECT_FALSE(fs::exists(Oobs() / "obat099.obf"));
  OobFileData saved{};
  std::string error;
  ASSERT_TRUE(ReadOobFile((Oobs() / "obat007.obf").string(), &saved, &error));
  EXPECT_STREQ(saved.units[2].name, "Edited");
  // The status message names the file with two digits, obat07, while the file on disk is
  // obat007.obf.
  EXPECT_EQ(w->StatusText(), "Saved " + Q(fs::canonical(Oobs())) + "/obat07");

  // No: the tables of the open file only.
  fs::remove(Oobs() / "obatDUMP12unit.csv");
  // No limits the export to the open file, 7. That is why the removed table of file 12 does not
  // come back.
  desktop_.AnswerMessage(toolkit::kButtonNo);
  w->ExportBtnClick();
  EXPECT_FALSE(fs::exists(Oobs() / "obatDUMP12unit.csv"));
  EXPECT_EQ(
      TableLines(Oobs() / "obatDUMP07unit.csv")[2].rfind("7," + NationName(7) + ",2,Edited,", 0),
      0u);
}

TEST_F(Menu, CommandsThatNeedAFileRefuseWithoutOne) {
  auto w = Start();
  struct Case {
    // Each command is called through a member pointer. Without an open file, each must show
    // exactly one message with the expected text and caption.
    void (TSDIAppForm::*command)();
    const char* text;
    const char* caption;
  };
  const Case cases[] = {
      {&TSDIAppForm::SaveAs1Click, "Please load a file first!!", ""},
      {&TSDIAppForm::ExportBtnClick, "Load an Obat to report from first!", "NO FILE"},
      {&TSDIAppForm::SaveAsBtnClick, "Load an Obat to overwrite first!", "NO FILE"},
      {&TSDIAppForm::Renationalise1Click, "Please load a file first!!", ""},
  };
  for (const Case& c : cases) {
    desktop_.ClearCalls();
    ((*w).*c.command)();
    ASSERT_EQ(desktop_.calls().size(), 1u) << c.text;
    EXPECT_EQ(desktop_.calls()[0].text, c.text);
    EXPECT_EQ(desktop_.calls()[0].caption, c.caption);
  }
}

TEST_F(Menu, SaveCurrentFileNamesTheFileInTwoDigitsAndSaveAsKeepsTheFileNumber) {
  PutSample(12);
  PutSample(7);
  auto w = Start();
  Open(*w, 12);
  w->SaveAs1Click();
  EXPECT_EQ(w->StatusText(), "Saved " + Q(fs::canonical(Oobs())) + "/obat12");

  const fs::path other = Game() / "elsewhere";
  fs::create_directories(other);
  // The file dialog's answer is set in advance. Save As copies the saved file's bytes under the
  // chosen name but leaves the open file numbered 12.
  desktop_.AnswerFile(Q(other / "obat033.obf"));
  w->SaveAsBtnClick();
  EXPECT_EQ(desktop_.calls().back().dialog.filter, "obat Files|obat*.obf|All Files|*.*");
  EXPECT_EQ(testenv::FileBytes(other / "obat033.obf"), testenv::FileBytes(Oobs() / "obat012.obf"));
  EXPECT_EQ(gCurrentNation, 12);
  // The whole name is kept, however long.
  desktop_.AnswerFile(Q(other / "obat012 before the revision.obf"));
  w->SaveAsBtnClick();
  EXPECT_EQ(testenv::FileBytes(other / "obat012 before the revision.obf"),
            testenv::FileBytes(Oobs() / "obat012.obf"));
  // The long name is written whole, not cut to a short form.
  EXPECT_FALSE(fs::exists(other / "obat012 befo"));
  // Save afterwards writes the file's own name again.
  w->SaveBtnClick();
  // After Save As, Save reports the full file name, unlike SaveAs1Click's two-digit form.
  EXPECT_EQ(w->StatusText(), "Saved " + Q(fs::canonical(Oobs())) + "/obat012.obf");
  // Cancel writes nothing.
  w->SaveAsBtnClick();
  EXPECT_FALSE(fs::exists(Oobs() / "obat033.obf"));
}

TEST_F(Menu, HelpAndSaveAnswerTheMenuAndTheirKeys) {
  PutSample(7);
  auto w = Start();
  w->Action("Help2")->trigger();
  ASSERT_EQ(desktop_.calls().size(), 1u);
  EXPECT_EQ(desktop_.calls()[0].kind, toolkit::DesktopCall::Document);
  EXPECT_TRUE(desktop_.calls()[0].text.endsWith("rosterwright/RWHXMHelp.htm"));

  Open(*w, 7);
  // The window must be active for the key clicks to reach it. F1 opens help a second time, and
  // Ctrl+S saves.
  w->show();
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
  QTest::keyClick(w->UnitListBox(), Qt::Key_F1);
  EXPECT_EQ(desktop_.calls().size(), 2u);
  // The file is removed first, so its return proves that Ctrl+S saved.
  fs::remove(Oobs() / "obat007.obf");
  QTest::keyClick(w->UnitListBox(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(fs::exists(Oobs() / "obat007.obf"));
  EXPECT_TRUE(w->StatusText().endsWith("/obat07"));
  w->hide();
}

TEST_F(Menu, ChangingTheFolderRefillsTheListAndLeavesTheCurrentFolder) {
  PutSample(7);
  auto w = Start();
  const fs::path before = fs::current_path();
  const fs::path empty = Game() / "empty";
  fs::create_directories(empty);
  w->DirectoryListBox1Change(Q(empty));
  EXPECT_EQ(w->KobListBox()->count(), 0);
  EXPECT_EQ(w->StatusText(), "Searching in " + Q(empty));
  // Changing the folder lists that folder's files without changing the process's current folder.
  EXPECT_EQ(fs::current_path(), before);

  // A folder that is not there: the box, and the list keeps its lines.
  w->DirectoryListBox1Change(Q(Oobs()));
  // With only file 7 present, the list still holds 99 lines, one for each file number.
  ASSERT_EQ(w->KobListBox()->count(), 99);
  // For a folder that does not exist, an I/O error message is shown and the previous 99 lines
  // stay.
  w->DirectoryListBox1Change(Q(Game() / "missing"));
  EXPECT_EQ(w->KobListBox()->count(), 99);
  EXPECT_TRUE(Messages().back().startsWith("I/O error"));
}

}  // namespace
}  // namespace rwtest
