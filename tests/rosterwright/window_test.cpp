// The main window: the file list, opening and saving, moving through
// records, and the record pages' Show, Commit and Restore.
#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <cstring>
#include <functional>

#include "formats/oob.h"
#include "rosterwright/editor_state.h"
#include "rosterwright/obat_file.h"
#include "rosterwright/record_fields.h"
#include "tests/rosterwright/editor_fixture.h"
#include "tests/support/outside_save.h"
#include "tests/support/qt/plain_labels.h"
#include "tests/support/stopped_change.h"

namespace rwtest {
namespace {

class Window : public EditorTest {
 protected:
  void Type(TSDIAppForm& w, const char* edit, const QString& text) {
    QLineEdit* e = w.Edit(edit);
    ASSERT_NE(e, nullptr) << edit;
    e->setText(text);
  }
  QString Shown(TSDIAppForm& w, const char* edit) { return w.Edit(edit)->text(); }
};

TEST_F(Window, FileListMarksMissingFilesAndSelectsTheFirstPresent) {
  PutSample(7);
  PutSample(11, 12);
  auto w = Start();
  ASSERT_EQ(w->KobListBox()->count(), 99);
  for (int n = 1; n <= 99; ++n) {
    const QString line = w->KobListBox()->item(n - 1)->text();
    const QString want =
        QString(n == 7 || n == 12 ? "obat%1 - " : " ? obat%1 - ").arg(n, 2, 10, QChar('0'));
    EXPECT_TRUE(line.startsWith(want)) << line.toStdString();
  }
  EXPECT_EQ(w->KobListBox()->currentRow(), 6);

  // A folder without any file gives an empty list.
  fs::remove(Oobs() / "obat007.obf");
  fs::remove(Oobs() / "obat012.obf");
  w->SetList();
  EXPECT_EQ(w->KobListBox()->count(), 0);
}

TEST_F(Window, OpeningShowsTheRecordPagesAndAMissingFileChangesNothing) {
  auto w = Opened();
  EXPECT_TRUE(gObatLoaded);
  EXPECT_EQ(gCurrentNation, 7);
  const QString line = w->KobListBox()->item(6)->text();
  EXPECT_EQ(w->windowTitle(), "Rosterwright for Hexmarch : - " + line);
  EXPECT_EQ(w->StatusText(), "Loaded " + Q(fs::canonical(Oobs())) + "/" + line);
  EXPECT_EQ(gCurrentPage, kPageUnits);
  for (int tab = 0; tab < 5; ++tab) EXPECT_TRUE(w->Viewer()->isTabVisible(tab));
  EXPECT_TRUE(w->ToolButton("CommitButton")->isEnabled());
  EXPECT_TRUE(w->EditFind()->isEnabled());
  EXPECT_TRUE(w->Action("SaveAs1")->isEnabled());
  EXPECT_TRUE(w->Action("Findform")->isEnabled());
  EXPECT_EQ(w->Label("UnitNumberLabel")->text(), "Unit 001");
  EXPECT_EQ(Shown(*w, "UnitnameEdit"), QString::fromLatin1(gOobUnits[1].name).trimmed());
  EXPECT_EQ(w->UnitListBox()->count(), 999);
  EXPECT_EQ(w->UnitListBox()->currentRow(), 0);
  EXPECT_EQ(w->UnitListBox()->item(0)->text(), QString("001  ") + gOobUnits[1].name);
  fs::create_directories(testenv::ArtefactsDir());
  EXPECT_TRUE(w->grab().save(Q(testenv::ArtefactsDir() / "rosterwright_units.png")));
  w->ShowPage(kPageFormations);
  EXPECT_TRUE(w->grab().save(Q(testenv::ArtefactsDir() / "rosterwright_formations.png")));
  w->ShowPage(kPageUnits);

  const std::string name = gOobUnits[1].name;
  w->KobListBox()->setCurrentRow(2);
  w->KobListBoxDblClick();
  EXPECT_EQ(Messages(), QStringList{"Try changing your current directory !"});
  EXPECT_EQ(desktop_.calls().back().caption, "File Not Found");
  EXPECT_EQ(gCurrentNation, 7);
  EXPECT_EQ(gOobUnits[1].name, name);
}

// A file's names (and the nation names of the settings file) are shown as
// they are: a weapon name naming a picture at a pipe used to hold the
// Units page for ever, laid out as markup.
TEST_F(Window, NamesFromTheFilesAreShownAsTheyAre) {
  Settings("[NationNames]\nobat7=<h1>Coristan</h1>\n");
  std::vector<uint8_t> bytes = SampleOob(7);
  const int weapon = bytes[kOobUnitWeapons + 4 * 1];  // unit 1's first
  ASSERT_GT(weapon, 0);
  const std::string name = "<img src=zzp>";
  const size_t at = kOobWeaponName + OobColumnWidth(kOobWeaponName) * static_cast<size_t>(weapon);
  std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), OobColumnWidth(kOobWeaponName), 0);
  std::copy(name.begin(), name.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
  WriteBytes(Oobs() / "obat007.obf", bytes);
  ASSERT_EQ(::mkfifo((Oobs() / "zzp").c_str(), 0644), 0);  // the editor works in this folder
  auto w = Start();
  w->show();
  stopped::WithinLimit([&] {
    Open(*w, 7);
    w->grab();  // the Units page laid out and drawn
    for (const int page : {kPageWeapons, kPageFormations, kPageUnits}) {
      w->ShowPage(page);
      w->grab();
    }
    return std::string();
  });
  EXPECT_EQ(gCurrentNation, 7);
  EXPECT_EQ(w->Label("UnitWpn1NameLbl")->text(), QString::fromStdString(name));
  EXPECT_EQ(testenv::LabelsReadingMarkup(*w), "");
}

// A field typed on one unit is not dropped by moving to another: Yes
// commits it, No lets it go, Cancel stays on the unit with the field.
TEST_F(Window, MovingToAnotherRecordAsksAboutTypedFields) {
  auto w = Opened();
  w->ShowPage(kPageUnits);
  const QString question = "The changes to Unit 001 are not committed.\nCommit them?";
  const int cost = gOobUnits[1].cost;
  ASSERT_NE(cost, 45);
  const struct {
    const char* name;
    toolkit::MessageButton answer;
    int unitAfter, cost;
  } cases[] = {
      {"Cancel", toolkit::kButtonCancel, 1, cost},
      {"No", toolkit::kButtonNo, 2, cost},
      {"Yes", toolkit::kButtonYes, 2, 45},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    gCurrentUnit = 1;
    w->ShowUnit();
    Type(*w, "UnitCostEdit", "45");
    desktop_.ClearCalls();
    desktop_.AnswerMessage(c.answer);
    w->Fwd1BtnClick();
    ASSERT_EQ(Messages(), QStringList{question});
    EXPECT_EQ(desktop_.calls()[0].buttons,
              toolkit::kButtonYes | toolkit::kButtonNo | toolkit::kButtonCancel);
    EXPECT_EQ(gCurrentUnit, c.unitAfter);
    EXPECT_EQ(gOobUnits[1].cost, c.cost);
    if (c.unitAfter == 1) {
      EXPECT_EQ(Shown(*w, "UnitCostEdit"), "45") << "kept as typed";
    }
  }

  // A pick in the list asks the same; Cancel puts the list back.
  gCurrentUnit = 1;
  w->ShowUnit();
  w->UnitListBox()->setCurrentRow(0);
  Type(*w, "UnitCostEdit", "46");
  desktop_.ClearCalls();
  desktop_.AnswerMessage(toolkit::kButtonCancel);
  w->UnitListBox()->setCurrentRow(9);
  EXPECT_EQ(Messages(), QStringList{question});
  EXPECT_EQ(gCurrentUnit, 1);
  EXPECT_EQ(w->UnitListBox()->currentRow(), 0);
  EXPECT_EQ(Shown(*w, "UnitCostEdit"), "46");

  // Another page and back: the typed field is still there.
  w->ShowPage(kPageWeapons);
  w->ShowPage(kPageUnits);
  EXPECT_EQ(Shown(*w, "UnitCostEdit"), "46");

  // Moving with nothing typed asks nothing.
  w->RestoreButtonClick();
  desktop_.ClearCalls();
  w->Fwd1BtnClick();
  EXPECT_EQ(gCurrentUnit, 2);
  EXPECT_TRUE(Messages().isEmpty());
}

// A click on another unit in the list asks about the typed field; after
// Cancel the list highlights the unit the page shows, and the field stays.
// The click used to leave the clicked unit highlighted beside the first
// one's page, and its release showed the first unit again, field dropped.
TEST_F(Window, CancelOfAClickInTheListKeepsTheListOnTheUnitShown) {
  auto w = Opened();
  w->show();
  w->ShowPage(kPageUnits);
  gCurrentUnit = 1;
  w->ShowUnit();
  Type(*w, "UnitCostEdit", "46");
  QListWidget* list = w->UnitListBox();
  list->scrollToTop();
  desktop_.ClearCalls();
  desktop_.AnswerMessage(toolkit::kButtonCancel);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(4)).center());
  QCoreApplication::processEvents();
  EXPECT_EQ(Messages(), QStringList{"The changes to Unit 001 are not committed.\nCommit them?"});
  EXPECT_EQ(gCurrentUnit, 1);
  EXPECT_EQ(list->currentRow(), 0);
  ASSERT_EQ(list->selectedItems().size(), 1);
  EXPECT_EQ(list->row(list->selectedItems().first()), 0) << "the unit shown is the one highlighted";
  EXPECT_EQ(Shown(*w, "UnitCostEdit"), "46");
  EXPECT_TRUE(desktop_.ScriptUsedUp());
}

// Open of another file and Exit ask while something is unsaved (a
// committed change or a typed field), and only then.
TEST_F(Window, OpenAndExitAskOnlyWhileSomethingIsUnsaved) {
  PutSample(11);
  auto w = Opened();
  w->show();
  const QString discard = "The edits to obat007.obf are not saved.\nDiscard them?";
  // Nothing changed: no question.
  Open(*w, 11);
  EXPECT_EQ(gCurrentNation, 11);
  Open(*w, 7);
  EXPECT_TRUE(Messages().isEmpty());

  // A committed rename: Cancel keeps the file and the rename.
  w->ShowPage(kPageUnits);
  Type(*w, "UnitnameEdit", "Renamed");
  w->CommitButtonClick();
  desktop_.AnswerMessage(toolkit::kButtonCancel);
  Open(*w, 11);
  EXPECT_EQ(Messages(), QStringList{discard});
  EXPECT_EQ(gCurrentNation, 7);
  EXPECT_STREQ(gOobUnits[gCurrentUnit].name, "Renamed");
  // Exit asks too; after a save it does not.
  desktop_.AnswerMessage(toolkit::kButtonNo);
  w->ExitItemClick();
  EXPECT_TRUE(w->isVisible());
  w->SaveBtnClick();
  desktop_.ClearCalls();
  w->ExitItemClick();
  EXPECT_FALSE(w->isVisible());
  EXPECT_TRUE(Messages().isEmpty());

  // A typed field alone counts; OK opens the other file.
  w->show();
  w->ShowPage(kPageUnits);
  Type(*w, "UnitCostEdit", "44");
  desktop_.AnswerMessage(toolkit::kButtonOk);
  Open(*w, 11);
  EXPECT_EQ(Messages(), QStringList{discard});
  EXPECT_EQ(gCurrentNation, 11);
  desktop_.ClearCalls();
  w->ExitItemClick();
  EXPECT_FALSE(w->isVisible());
  EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(Window, BackAndForwardStopAtBothEnds) {
  auto w = Opened();
  struct Case {
    int page;
    int start;
    const char* move;  // "+1", "-1", "+10", "-10"
    int expected;
  };
  const Case cases[] = {
      {kPageUnits, 1, "-1", 1},           {kPageUnits, 10, "-10", 10},
      {kPageUnits, 11, "-10", 1},         {kPageUnits, 999, "+1", 999},
      {kPageUnits, 995, "+10", 999},      {kPageUnits, 5, "+10", 15},
      {kPageWeapons, 245, "+10", 249},    {kPageWeapons, 249, "+1", 249},
      {kPageWeapons, 2, "-1", 1},         {kPageFormations, 1, "-10", 1},
      {kPageFormations, 990, "+10", 999}, {kPageFormations, 20, "-10", 10},
  };
  for (const Case& c : cases) {
    w->ShowPage(c.page);
    int16_t* current = c.page == kPageUnits     ? &gCurrentUnit
                       : c.page == kPageWeapons ? &gCurrentWeapon
                                                : &gCurrentFormation;
    *current = static_cast<int16_t>(c.start);
    const std::string move = c.move;
    if (move == "+1") w->Fwd1BtnClick();
    if (move == "-1") w->Back1BtnClick();
    if (move == "+10") w->Fwd1BtnMouseDown();
    if (move == "-10") w->Back1BtnMouseDown();
    EXPECT_EQ(*current, c.expected) << c.page << " " << c.start << " " << c.move;
    QListWidget* list = c.page == kPageUnits     ? w->UnitListBox()
                        : c.page == kPageWeapons ? w->wpnlistbox()
                                                 : w->FormationListBox();
    EXPECT_EQ(list->currentRow(), c.expected - 1);
    const char* label = c.page == kPageUnits     ? "UnitNumberLabel"
                        : c.page == kPageWeapons ? "WeaponNumberLabel"
                                                 : "FormationNumberLabel";
    EXPECT_TRUE(w->Label(label)->text().endsWith(QString::asprintf("%.3d", c.expected)));
  }
  // A pick in the list makes that record current.
  w->ShowPage(kPageUnits);
  w->UnitListBox()->setCurrentRow(41);
  EXPECT_EQ(gCurrentUnit, 42);
  EXPECT_EQ(w->Label("UnitNumberLabel")->text(), "Unit 042");
}

TEST_F(Window, CommitClampsRestoreDropsEditsAndSaveWritesWhatThePagesShow) {
  auto w = Opened();
  // Weapons: out-of-range and stray characters.
  w->ShowPage(kPageWeapons);
  gCurrentWeapon = 3;
  w->ShowWeapon();
  Type(*w, "WeaponNameEdit", "  New gun   ");
  Type(*w, "WeaponSizeEdit", "300");
  Type(*w, "WeaponHEPenEdit", "+7.");
  Type(*w, "WeaponRangeEdit", "");
  w->CommitButtonClick();
  EXPECT_EQ(Shown(*w, "WeaponSizeEdit"), "255");
  EXPECT_EQ(Shown(*w, "WeaponHEPenEdit"), "7");
  EXPECT_EQ(Shown(*w, "WeaponRangeEdit"), "0");
  EXPECT_STREQ(gOobWeapons[3].name, "New gun");
  EXPECT_EQ(w->wpnlistbox()->item(2)->text(), "003  New gun");

  // Units: a month of 0, a picture beyond 16 bits, a nation beyond a byte.
  w->ShowPage(kPageUnits);
  gCurrentUnit = 5;
  w->ShowUnit();
  Type(*w, "UnitMonthAvailEdit", "0");
  Type(*w, "UnitLBMEdit", "70000");
  Type(*w, "UnitYrAvailEdit", "200");
  Type(*w, "UnitCostEdit", "-5");
  Type(*w, "UnitSteelTopEdit", "77");
  w->CommitButtonClick();
  EXPECT_EQ(gOobUnits[5].firstMonth, 1);
  EXPECT_EQ(gOobUnits[5].picture, 4464);
  EXPECT_EQ(gOobUnits[5].firstYear, 120);
  EXPECT_EQ(gOobUnits[5].cost, 0);
  EXPECT_EQ(gOobUnits[5].steelArmour[6], 77);
  EXPECT_EQ(Shown(*w, "UnitLBMEdit"), "4464");

  // Restore brings back every stored value.
  Type(*w, "UnitSteelTopEdit", "5");
  Type(*w, "UnitnameEdit", "Changed");
  w->RestoreButtonClick();
  EXPECT_EQ(Shown(*w, "UnitSteelTopEdit"), "77");
  EXPECT_EQ(Shown(*w, "UnitnameEdit"), QString::fromLatin1(gOobUnits[5].name));

  // Formations: signed modifiers and slots.
  w->ShowPage(kPageFormations);
  gCurrentFormation = 4;
  w->ShowFormation();
  Type(*w, "FormExpModEdit", "-40");
  Type(*w, "FormMoraleModEdit", "-7");
  Type(*w, "FormMonthUnAvailEdit", "13");
  w->CommitButtonClick();
  EXPECT_EQ(gOobFormations[4].experienceModifier, -25);
  EXPECT_EQ(gOobFormations[4].moraleModifier, -7);
  EXPECT_EQ(gOobFormations[4].toMonth, 12);

  // Info: the comment is kept as typed.
  w->ShowPage(kPageInfo);
  w->RwobCommentEdit()->setText(" Edited comment ");
  w->CommitButtonClick();
  EXPECT_STREQ(gOobComment, " Edited comment ");

  // Save, read back: the file holds what the pages show.
  w->SaveBtnClick();
  const std::string saved = fs::canonical(Oobs() / "obat007.obf").string();
  EXPECT_EQ(w->StatusText(), "Saved " + Q(saved));
  auto back = std::make_unique<OobFileData>();
  std::string error;
  ASSERT_TRUE(ReadOobFile(saved, back.get(), &error, 7)) << error;
  EXPECT_STREQ(back->weapons[3].name, "New gun");
  EXPECT_STREQ(back->comment, " Edited comment ");
  w->ShowPage(kPageUnits);
  gCurrentUnit = 5;
  w->ShowUnit();
  for (const auto& f : UnitFields()) {
    const int stored = f.get(back->units[5]);
    EXPECT_EQ(Shown(*w, f.edit), QString::number(stored)) << f.edit;
  }
  w->ShowPage(kPageFormations);
  w->ShowFormation();
  for (const auto& f : FormationFields()) {
    EXPECT_EQ(Shown(*w, f.edit), QString::number(f.get(back->formations[4]))) << f.edit;
  }
  EXPECT_TRUE(desktop_.ScriptUsedUp());
}

TEST_F(Window, AFieldThatIsNoNumberStopsTheStoreThere) {
  auto w = Opened();
  w->ShowPage(kPageWeapons);
  gCurrentWeapon = 2;
  w->ShowWeapon();
  const OobWeaponRecord before = gOobWeapons[2];
  // Class, size and warhead come before HE penetration in the store order;
  // HE kill and the rest after it.
  Type(*w, "WeaponClassEdit", "9");
  Type(*w, "WarheadSizeEdit", "77");
  Type(*w, "WeaponHEPenEdit", "1-2");
  Type(*w, "WeaponHEKillEdit", "66");
  w->CommitButtonClick();
  EXPECT_EQ(Messages(), QStringList{"'1-2' is not a valid integer value"});
  EXPECT_EQ(gOobWeapons[2].weaponClass, 9);
  EXPECT_EQ(gOobWeapons[2].warhead, 77);
  EXPECT_EQ(gOobWeapons[2].hePenetration, before.hePenetration);
  EXPECT_EQ(gOobWeapons[2].heKill, before.heKill);
  EXPECT_EQ(Shown(*w, "WeaponHEPenEdit"), "1-2");  // the page keeps its edits
  EXPECT_EQ(Shown(*w, "WeaponHEKillEdit"), "66");
}

TEST_F(Window, UnitNumberIsRedForAnEmptySlotOfTheLoadedNation) {
  auto w = Opened();
  int free = 0;
  for (int n = 999; n >= 1 && !free; --n)
    if (gOobUnits[n].name[0] == '\0') free = n;
  ASSERT_GT(free, 1);
  gCurrentUnit = static_cast<int16_t>(free);
  w->ShowUnit();
  Type(*w, "UnitNationEdit", "7");
  w->CommitButtonClick();
  EXPECT_EQ(w->Label("UnitNumberLabel")->styleSheet(), "color: red;");
  gCurrentUnit = 1;
  w->ShowUnit();
  EXPECT_EQ(w->Label("UnitNumberLabel")->styleSheet(), "color: navy;");
}

TEST_F(Window, FormationPageResetsABattalionHeadquartersAndTotalsItsUnits) {
  auto w = Opened();
  OobFormationRecord& f = gOobFormations[20];
  std::memset(&f, 0, sizeof f);
  std::strcpy(f.name, "Test Coy");
  f.type = 2;
  const uint16_t slots[10] = {5, 1003, 8};
  std::memcpy(f.slots, slots, sizeof slots);
  OobFormationRecord& sub = gOobFormations[3];
  const uint16_t subSlots[10] = {1, 2, 0, 1004, 9};
  std::memcpy(sub.slots, subSlots, sizeof subSlots);
  w->ShowPage(kPageFormations);
  gCurrentFormation = 20;
  w->ShowFormation();
  EXPECT_EQ(w->Label("TotalCount")->text(), "6");
  EXPECT_EQ(Totalise(0), 0);
  EXPECT_EQ(Totalise(1000), 0);
  EXPECT_EQ(Totalise(2000), 0);

  gOobFormations[12].type = 5;
  gOobFormations[1].type = 5;
  gCurrentFormation = 1;
  w->ShowFormation();
  EXPECT_TRUE(Messages().isEmpty());
  gCurrentFormation = 12;
  w->ShowFormation();
  EXPECT_EQ(gOobFormations[12].type, 2);
  EXPECT_EQ(w->Label("FormTypeLabel")->text(), "Company");
  EXPECT_EQ(Messages(), QStringList{"Only the first formation can be the Bn HQ!\r\n\r\nThis "
                                    "formation code reset to Company"});
  w->ShowFormation();
  EXPECT_EQ(Messages().size(), 1);
}

TEST_F(Window, CommitAndRestoreOnPagesWithoutARecord) {
  auto w = Opened();
  w->ShowPage(kPageLoadSave);
  w->CommitButtonClick();
  EXPECT_EQ(w->StatusText(), "Unknown Page!");
  w->ShowPage(kPageInfo);
  w->RestoreButtonClick();
  EXPECT_EQ(w->StatusText(), "Wrong Page");
}

TEST_F(Window, SaveGoesToTheFileItsOwnFolderAndNeedsALoadedFile) {
  PutSample(7);
  auto w = Start();
  w->SaveBtnClick();
  EXPECT_EQ(Messages(), QStringList{"Please load a file first!!"});
  desktop_.ClearCalls();

  Open(*w, 7);
  fs::create_directories(Oobs() / "elsewhere");
  w->DirectoryListBox1Change(Q(Oobs() / "elsewhere"));
  EXPECT_EQ(w->StatusText(), "Searching in " + Q(Oobs() / "elsewhere"));
  EXPECT_EQ(w->KobListBox()->count(), 0);
  EXPECT_TRUE(gObatLoaded);
  std::strcpy(gOobWeapons[1].name, "Moved on");
  w->SaveBtnClick();
  EXPECT_FALSE(fs::exists(Oobs() / "elsewhere" / "obat007.obf"));
  // The status names the file written, not the last one the file list
  // looked for.
  EXPECT_EQ(w->StatusText(), "Saved " + Q(fs::canonical(Oobs())) + "/obat007.obf");
  auto back = std::make_unique<OobFileData>();
  std::string error;
  ASSERT_TRUE(ReadOobFile((Oobs() / "obat007.obf").string(), back.get(), &error));
  EXPECT_STREQ(back->weapons[1].name, "Moved on");

  // The menu's Save Current File goes to the same folder.
  std::strcpy(gOobWeapons[1].name, "Menu save");
  w->SaveAs1Click();
  EXPECT_FALSE(fs::exists(Oobs() / "elsewhere" / "obat007.obf"));
  ASSERT_TRUE(ReadOobFile((Oobs() / "obat007.obf").string(), back.get(), &error));
  EXPECT_STREQ(back->weapons[1].name, "Menu save");

  // A file that cannot be written is reported, not announced as saved.
  fs::remove_all(Oobs());
  w->SaveBtnClick();
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_TRUE(Messages()[0].contains("obat007.obf"));
  EXPECT_FALSE(w->StatusText().startsWith("Saved"));
}

}  // namespace
}  // namespace rwtest

namespace rwtest {
namespace {

TEST_F(Window, FunctionKeysCommitAndRestoreWhereverTheFocusIs) {
  auto w = Opened();
  w->show();
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
  w->ShowPage(kPageWeapons);
  gCurrentWeapon = 4;
  w->ShowWeapon();
  Type(*w, "WeaponAccuracyEdit", "999");
  w->Edit("WeaponAccuracyEdit")->setFocus();
  QTest::keyClick(w->Edit("WeaponAccuracyEdit"), Qt::Key_F12);
  EXPECT_EQ(gOobWeapons[4].accuracy, 255);
  Type(*w, "WeaponAccuracyEdit", "3");
  QTest::keyClick(w->Edit("WeaponAccuracyEdit"), Qt::Key_F9);
  EXPECT_EQ(Shown(*w, "WeaponAccuracyEdit"), "255");
  w->ShowPage(kPageLoadSave);
  QTest::keyClick(w->KobListBox(), Qt::Key_F12);
  EXPECT_EQ(w->StatusText(), "Unknown Page!");
  // Closing asks first: No keeps the window, Yes closes it.
  desktop_.AnswerMessage(toolkit::kButtonNo);
  QTest::keyClick(w->KobListBox(), Qt::Key_X, Qt::AltModifier);
  EXPECT_TRUE(w->isVisible());
  desktop_.AnswerMessage(toolkit::kButtonYes);
  QTest::keyClick(w->KobListBox(), Qt::Key_X, Qt::AltModifier);
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(Messages().back(),
            "Do you really want to quit?\r\n\r\n - Have you saved all your edits?");
}

}  // namespace
}  // namespace rwtest

namespace rwtest {
namespace {

TEST_F(Window, IconArrowsStepWithinTheirRangeWithoutWrapping) {
  auto w = Opened();
  struct Case {
    const char* edit;
    const char* text;
    bool up;
    const char* expected;
  };
  const Case cases[] = {
      {"UnitIconEdit", "20", true, "21"},      {"UnitIconEdit", "32000", true, "32000"},
      {"UnitWinterIconEdit", "0", false, "0"}, {"UnitWinterIconEdit", "40000", false, "32000"},
      {"UnitDesertIconEdit", "x", true, "1"},  {"UnitDesertIconEdit", "7", false, "6"},
  };
  for (const Case& c : cases) {
    Type(*w, c.edit, c.text);
    w->ToolButton(QString(c.edit) + (c.up ? "Up" : "Down"))->click();
    EXPECT_EQ(Shown(*w, c.edit), c.expected) << c.edit << " " << c.text;
  }
}

}  // namespace
}  // namespace rwtest

namespace rwtest {
namespace {

// A file opened with a double click shows its unit 1, whatever the mouse
// does before its button comes up over the unit list that took the list
// of files' place.
TEST_F(Window, AFileOpenedByADoubleClickShowsUnitOne) {
  PutSample(7);
  auto w = Start();
  w->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
  QListWidget* files = w->KobListBox();
  const QPoint at = files->visualItemRect(files->item(6)).center();
  const QPoint global = files->viewport()->mapToGlobal(at);
  QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(files->viewport(), Qt::LeftButton, {}, at);
  ASSERT_TRUE(gObatLoaded);
  // The button is still down and the mouse slides on over the unit list.
  QWidget* under = QApplication::widgetAt(global);
  ASSERT_NE(under, nullptr);
  const QPoint local = under->mapFromGlobal(global);
  QMouseEvent move(QEvent::MouseMove, QPointF(local + QPoint(0, 40)), QPointF(global + QPoint(0, 40)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(under, &move);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(local + QPoint(0, 40)), QPointF(global + QPoint(0, 40)),
                      Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(under, &release);
  EXPECT_EQ(gCurrentUnit, 1);
  EXPECT_EQ(w->findChild<QListWidget*>("UnitListBox")->currentRow(), 0);
}

}  // namespace
}  // namespace rwtest

namespace rwtest {

// Another program (Costwright, another copy of this one) saves the open file
// between the load and the save: Save and Save As onto it say so first.
TEST_F(Window, SaveOverAFileAnotherProgramChangedAsksSayingSo) {
  const QString changed =
      "obat007.obf was changed by another program since it was loaded or saved here - write over it?";
  auto w = Opened();
  const fs::path file = Oobs() / "obat007.obf";
  w->ShowPage(kPageUnits);
  Type(*w, "UnitnameEdit", "Renamed");
  w->CommitButtonClick();
  // Same size, same time: only the bytes tell.
  const std::string theirs = testenv::ChangeOneByteAsAnotherProgram(file, 100);

  // No keeps that program's file, and the rename in hand.
  desktop_.ClearCalls();
  desktop_.AnswerMessage(toolkit::kButtonNo);
  w->SaveBtnClick();
  desktop_.AnswerFile(Q(file));
  desktop_.AnswerMessage(toolkit::kButtonNo);
  w->SaveAsBtnClick();
  EXPECT_EQ(Messages(), QStringList({changed, changed}));
  EXPECT_EQ(testenv::FileContents(file), theirs);
  EXPECT_TRUE(w->HasUnsavedEdits());
  EXPECT_STREQ(gOobUnits[gCurrentUnit].name, "Renamed");

  // Yes writes the file in hand over it.
  desktop_.ClearCalls();
  desktop_.AnswerMessage(toolkit::kButtonYes);
  w->SaveBtnClick();
  EXPECT_EQ(Messages(), QStringList{changed});
  EXPECT_FALSE(w->HasUnsavedEdits());
  EXPECT_NE(testenv::FileContents(file), theirs);
  OobFileData saved;
  ASSERT_TRUE(ReadOobFile(file.string(), &saved, nullptr, 7));
  EXPECT_STREQ(saved.units[gCurrentUnit].name, "Renamed");
}

// Another program saves the file again while the question about its
// first change is open: the yes was given to what the box named, so the
// save writes nothing, says why, and the rename stays in hand unsaved.
TEST_F(Window, AFileSavedElsewhereWhileTheQuestionWasOpenIsNotWrittenOver) {
  auto w = Opened();
  const fs::path file = Oobs() / "obat007.obf";
  w->ShowPage(kPageUnits);
  Type(*w, "UnitnameEdit", "Renamed");
  w->CommitButtonClick();
  testenv::ChangeOneByteAsAnotherProgram(file, 100);
  std::string theirs;
  desktop_.ClearCalls();
  desktop_.WhileNextMessage([&] { theirs = testenv::ChangeOneByteAsAnotherProgram(file, 101); });
  desktop_.AnswerMessage(toolkit::kButtonYes);
  w->SaveBtnClick();
  ASSERT_EQ(Messages().size(), 2);
  EXPECT_NE(Messages()[1].indexOf("another program changed it"), -1) << Messages()[1].toStdString();
  EXPECT_TRUE(testenv::FileContents(file) == theirs) << "their file stays, byte for byte";
  EXPECT_TRUE(w->HasUnsavedEdits());
  EXPECT_TRUE(desktop_.ScriptUsedUp());
}

TEST_F(Window, SavesWithNoOutsideChangeAskNothing) {
  auto w = Opened();
  const fs::path file = Oobs() / "obat007.obf";
  desktop_.ClearCalls();
  w->SaveBtnClick();
  w->SaveAs1Click();
  desktop_.AnswerFile(Q(file));
  w->SaveAsBtnClick();
  w->SaveBtnClick();
  EXPECT_TRUE(Messages().isEmpty());
  // A file opened again after another program's save is the one known.
  testenv::ChangeOneByteAsAnotherProgram(file, 100);
  Open(*w, 7);
  w->SaveBtnClick();
  EXPECT_TRUE(Messages().isEmpty());
}

}  // namespace rwtest

namespace rwtest {

// Another program saves over (or removes) the file this window saved: the
// window's work is in no file, so its close asks before letting it go. A
// file that stands as this window saved it, or was put back to exactly
// those bytes, leaves nothing unsaved.
TEST_F(Window, AWindowWhoseSaveWasReplacedKnowsItIsNoLongerSaved) {
  const fs::path file = Oobs() / "obat007.obf";
  const struct {
    const char* what;
    std::function<void()> since;
    bool unsaved;
  } cases[] = {
      {"saved over", [&] { testenv::ChangeOneByteAsAnotherProgram(file, 100); }, true},
      {"removed", [&] { fs::remove(file); }, true},
      {"as saved here", [] {}, false},
      {"put back byte for byte",
       [&] {
         const std::string ours = testenv::FileContents(file);
         testenv::ChangeOneByteAsAnotherProgram(file, 100);
         testenv::SaveAsAnotherProgram(file, ours);
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto w = Opened();
    w->show();
    w->ShowPage(kPageUnits);
    Type(*w, "UnitnameEdit", "Renamed");
    w->CommitButtonClick();
    w->SaveBtnClick();
    ASSERT_FALSE(w->HasUnsavedEdits());
    c.since();
    EXPECT_EQ(w->HasUnsavedEdits(), c.unsaved);
    desktop_.ClearCalls();
    if (c.unsaved) desktop_.AnswerMessage(toolkit::kButtonNo);
    w->ExitItemClick();
    EXPECT_EQ(w->isVisible(), c.unsaved) << "no to the question keeps the window";
    EXPECT_TRUE(desktop_.ScriptUsedUp());
    EXPECT_EQ(Messages().size(), c.unsaved ? 1 : 0);
    desktop_.ClearCalls();
    w->hide();
    PutSample(7);
  }
}

}  // namespace rwtest
