// Loading a scenario slot into the report, the report's columns, and the
// save that writes the grid back into the slot the game then loads.
#include <sys/stat.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTreeWidget>
#include <QValidator>
#include <cerrno>
#include <cstring>

#include "formats/oob_texts.h"
#include "scenwright/change_unit_data.h"
#include "scenwright/icon_search.h"
#include "screens/slot_screens.h"
#include "tests/scenwright/scen_fixture.h"
#include "tests/support/outside_save.h"
#include "tests/support/qt/plain_labels.h"
#include "tests/support/stopped_change.h"
#include "world/scenario.h"
#include "world/units.h"

namespace scentest {
namespace {

using toolkit::kButtonCancel;
using toolkit::kButtonOk;
using toolkit::kButtonNo;
using toolkit::kButtonYes;

QString Nation(int n) { return QString::fromStdString(NationName(static_cast<int16_t>(n))); }

TEST_F(ScenwrightTest, TheListShowsTitlesUpToTheirFirstLineAndFreeSlots) {
  MakeScenario(3, "Ridge Fight\r\nA second line");
  Put("scenarios/tqscn008.cmt", std::string(200, '\0'));  // a title that begins with a terminator
  TFormScenutilMain& w = Window();
  w.FillScenarioList();
  ASSERT_EQ(w.ListBoxScennames->count(), 1000);
  EXPECT_EQ(w.ListBoxScennames->item(3)->text(), "Ridge Fight");
  EXPECT_EQ(w.ListBoxScennames->item(8)->text(), "8 - UNUSED - ");
  EXPECT_EQ(w.ListBoxScennames->item(0)->text(), "0 - UNUSED - ");
  EXPECT_EQ(w.ListBoxScennames->item(999)->text(), "999 - UNUSED - ");

  EXPECT_FALSE(w.ButtonTest->isEnabled());
  w.ListBoxScennames->setCurrentRow(8);
  EXPECT_EQ(w.LabelSelected->text(), "8 - UNUSED - ");
  EXPECT_FALSE(w.ButtonTest->isEnabled());
  w.ListBoxScennames->setCurrentRow(3);
  EXPECT_EQ(w.LabelSelected->text(), "Ridge Fight");
  EXPECT_TRUE(w.ButtonTest->isEnabled());
  w.ListBoxScennames->clearSelection();
  EXPECT_EQ(w.LabelSelected->text(), "None Selected");
  EXPECT_FALSE(w.ButtonTest->isEnabled());
}

// Every list reads a slot's title whatever the case of its file's name and
// of the scenarios folder's; of two names that differ only in case, the one
// the game itself writes is read, and a folder under a title's name is no
// title.
TEST_F(ScenwrightTest, TheListsFindTitlesWhateverTheCaseOfTheirNames) {
  TFormScenutilMain& w = Window();
  Put("scenarios/TqScn004.CMT", "Four");
  Put("scenarios/tqscn006.cmt", "Six");
  Put("scenarios/TQSCN006.CMT", "Not six");
  fs::create_directories(Scenarios() / "tqscn009.cmt");
  fs::rename(Scenarios(), Game() / "SCENARIOS");
  w.FillScenarioList();
  w.FillSlotLists();
  const struct {
    int slot;
    const char* caption;
  } kRows[] = {{4, "Four"}, {5, "5 - UNUSED - "}, {6, "Six"}, {9, "9 - UNUSED - "}};
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.slot);
    EXPECT_EQ(w.ListBoxScennames->item(row.slot)->text(), row.caption);
    EXPECT_EQ(w.ListViewMoveSource->topLevelItem(row.slot)->text(0), row.caption);
    EXPECT_EQ(w.ListViewMoveTarget->topLevelItem(row.slot)->text(0), row.caption);
  }
}

TEST_F(ScenwrightTest, LoadFillsTheReportAndTheScenarioLabels) {
  MakeScenario(3, "Ridge Fight");
  TFormScenutilMain& w = Window();
  EXPECT_EQ(w.windowTitle(), "Scenwright Scenario Utility for Hexmarch V1.02");
  EXPECT_EQ(w.LoadedSlot, -1);
  for (QPushButton* b : {w.SpeedButtonEdit, w.SpeedButtonSave, w.SpeedButtonRename,
                         w.SpeedButtonScenariodata, w.SpeedButtonScenFormationEdit,
                         w.SpeedButtonIconSearch, w.SpeedButtonRandomLeaders, w.SpeedButtonCUD})
    EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
  w.FillScenarioList();
  LoadSlot(3);

  EXPECT_EQ(w.LoadedSlot, 3);
  EXPECT_EQ(w.LabelLoaded->text(), "Ridge Fight");
  EXPECT_EQ(w.EditScenarioName->text(), "Ridge Fight");
  ASSERT_FALSE(Nation(12).isEmpty());
  EXPECT_EQ(w.LabelNat1Name->text(), Nation(12));
  EXPECT_EQ(w.LabelNat2Name->text(), Nation(44));
  EXPECT_EQ(w.LabelBattleDate->text(), "06/1985");
  EXPECT_EQ(w.LabelLength->text(), "Length: 20");
  for (QPushButton* b : {w.SpeedButtonEdit, w.SpeedButtonSave, w.SpeedButtonRename,
                         w.SpeedButtonScenariodata, w.SpeedButtonScenFormationEdit,
                         w.SpeedButtonIconSearch, w.SpeedButtonRandomLeaders, w.SpeedButtonCUD})
    EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();

  const QStringList headers = {"Unit",         "Name*",        "Player",       "OOB*",
                               "Nation",       "Changed?*",    "Auxiliary?",   "id tag*",
                               "Icon*",        "Desert Icon*", "Winter Icon*", "Formation",
                               "Form Leader? ", "Experience*", "Morale*",      "Men*",
                               "OOB Index*",   "Problem?"};
  for (int c = 0; c < kReportColumns; ++c) EXPECT_EQ(w.Cell(0, c), headers[c]) << c;
  EXPECT_EQ(w.StringGridReport->columnWidth(kColName), 142);

  const UnitRecord& rifles = gUnit[kRifles];
  EXPECT_EQ(w.Cell(1, kColUnit), "0");
  EXPECT_EQ(w.Cell(1, kColName), "Rifle Squad");
  EXPECT_EQ(w.Cell(1, kColPlayer), "0");
  EXPECT_EQ(w.Cell(1, kColOob), "12");
  EXPECT_EQ(w.Cell(1, kColNation), Nation(12));
  EXPECT_EQ(w.Cell(1, kColChanged), "No");
  EXPECT_EQ(w.Cell(1, kColAuxiliary), "No");
  EXPECT_EQ(w.Cell(1, kColIcon), QString::number(rifles.icon));
  EXPECT_EQ(w.Cell(1, kColFormation), "0 - A [A0]");
  EXPECT_EQ(w.Cell(1, kColFormLeader), "Yes [0 - A]");
  EXPECT_EQ(w.Cell(2, kColFormation), "0 - A [A1]");
  EXPECT_EQ(w.Cell(2, kColFormLeader), "No");
  EXPECT_EQ(w.Cell(1, kColMen), QString::number(rifles.men));
  EXPECT_EQ(w.Cell(1, kColOobIndex), "1");
  EXPECT_EQ(w.Cell(1, kColProblem), "No");
  EXPECT_EQ(w.Cell(4, kColName), "Battle Tank");
  EXPECT_EQ(w.Cell(4, kColPlayer), "1");
  EXPECT_EQ(w.Cell(4, kColNation), Nation(44));
  EXPECT_EQ(w.Cell(5, kColUnit), "4");
  EXPECT_EQ(w.Cell(5, kColName), " - INACTIVE - ");
  EXPECT_EQ(w.Cell(5, kColMen), "");
  EXPECT_EQ(w.Cell(1000, kColUnit), "999");
  EXPECT_FALSE(w.ProblemFound);
  EXPECT_FALSE(w.LabelProblem->isVisibleTo(&w));

  EXPECT_EQ(w.StringGridReportGetEditMask(kColName, 1), "ccccccccccccccc;0; ");
  EXPECT_EQ(w.StringGridReportGetEditMask(kColOob, 1), "99;0; ");
  EXPECT_EQ(w.StringGridReportGetEditMask(kColIdTag, 1), "99;0; ");
  EXPECT_EQ(w.StringGridReportGetEditMask(kColMen, 1), "");
}

// A scenario's title comes from a file anyone may have written: clicking
// it and loading it show it as it is. A title naming a picture at a pipe
// of the game folder used to hold the window for ever, laid out as markup.
TEST_F(ScenwrightTest, ATitleIsShownAsItIsWhateverMarkupItHolds) {
  const struct {
    int slot;
    const char* title;
  } cases[] = {
      {3, "<img src=\"zzp\">"},
      {4, "<h1>Ridge</h1><a href=x>b</a>"},
      {5, "Fight & <b>Win</b>"},
  };
  for (const auto& c : cases) MakeScenario(c.slot, c.title);
  CloseWindow();
  ASSERT_EQ(::mkfifo((Game() / "zzp").c_str(), 0644), 0);
  TFormScenutilMain& w = Window();
  w.show();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    const QString title = QString::fromLatin1(c.title);
    stopped::WithinLimit([&] {
      w.ListBoxScennames->setCurrentRow(c.slot);
      w.grab();  // laid out and drawn
      EXPECT_EQ(w.LabelSelected->text(), title);
      w.ButtonTest->click();
      w.grab();
      return std::string();
    });
    EXPECT_EQ(w.LoadedSlot, c.slot);
    EXPECT_EQ(w.LabelLoaded->text(), title);
    EXPECT_EQ(testenv::LabelsReadingMarkup(w), "");
  }
}

// A slot that does not load leaves nothing loaded. A slot with files of
// its own says which file failed and why; a never-used slot stays silent.
TEST_F(ScenwrightTest, ASlotThatCannotBeLoadedLeavesNothingLoaded) {
  MakeScenario(3, "Ridge Fight");
  Put("scenarios/tqscn004.cmt", "Title only");
  Put("scenarios/tqscn005.dat", "TQVTS_SAVE_V100 but damaged");
  Put("scenarios/tqscn005.cmt", "Damaged");
  Put("scenarios/TQSCN007.DAT", "damaged too");
  Put("scenarios/TQSCN007.CMT", "Upper case");
  TFormScenutilMain& w = Window();
  w.FillScenarioList();
  LoadSlot(3);
  ASSERT_EQ(w.LoadedSlot, 3);
  const struct {
    int slot;
    const char* file;  // named in the box; none for a never-used slot
  } cases[] = {{4, "scenarios/tqscn004.dat"},
               {5, "scenarios/tqscn005.dat"},
               {6, nullptr},
               {7, "scenarios/TQSCN007.DAT"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot);
    desktop_.ClearCalls();
    w.ListBoxScennames->setCurrentRow(c.slot);
    w.ButtonTestClick();  // as Alt+A, also on a free slot
    EXPECT_EQ(w.LoadedSlot, -1);
    EXPECT_EQ(w.LabelLoaded->text(), "None Loaded");
    EXPECT_EQ(w.EditScenarioName->text(), "None Loaded");
    EXPECT_EQ(w.LabelNat1Name->text(), "");
    EXPECT_EQ(w.LabelBattleDate->text(), "");
    EXPECT_EQ(w.LabelLength->text(), "Length: ");
    EXPECT_FALSE(w.SpeedButtonSave->isEnabled());
    EXPECT_FALSE(w.SpeedButtonCUD->isEnabled());
    EXPECT_EQ(w.Cell(1, kColName), "");
    EXPECT_EQ(w.Cell(0, kColName), "Name*");
    if (!c.file) {
      EXPECT_TRUE(desktop_.calls().empty()) << "no box for a never-used slot";
      continue;
    }
    const QStringList texts = desktop_.MessageTexts();
    ASSERT_EQ(texts.size(), 1);
    const QStringList lines = texts[0].split('\n');
    ASSERT_EQ(lines.size(), 2) << texts[0].toStdString();
    EXPECT_EQ(lines[0], "The scenario could not be loaded.");
    EXPECT_TRUE(lines[1].startsWith(QString(c.file) + ": ")) << lines[1].toStdString();
    EXPECT_GT(lines[1].size(), static_cast<int>(std::strlen(c.file)) + 2) << "with a reason";
  }
}

TEST_F(ScenwrightTest, TheBattleDateShowsBothCenturies) {
  struct Case {
    int month, year;
    const char* shown;
  } const cases[] = {{6, 85, "06/1985"}, {3, 105, "03/2005"}, {12, 99, "12/1999"}, {1, 100, "01/2000"}};
  TFormScenutilMain& w = Window();
  for (const Case& c : cases) {
    MakeScenario(2, "Dated", [&] {
      gScenario.month = static_cast<uint8_t>(c.month);
      gScenario.year = static_cast<uint8_t>(c.year);
    });
    w.FillScenarioList();
    // Making the scenario changed the tables of the one loaded before.
    if (w.LoadedSlot >= 0) desktop_.AnswerMessage(kButtonOk);
    LoadSlot(2);
    EXPECT_EQ(w.LabelBattleDate->text(), c.shown);
  }
}

TEST_F(ScenwrightTest, SaveWritesTheGridBackAndTheGameLoadsIt) {
  MakeScenario(3, "Ridge Fight");
  TFormScenutilMain& w = Window();
  w.FillScenarioList();
  LoadSlot(3);
  const int oldMorale = gUnit[kTank].morale;
  const int desert = gUnit[kTank].desertIcon;
  w.SetCell(2, kColName, "Panzer Meyer With A Long Name");
  w.SetCell(2, kColMen, "7");
  w.SetCell(2, kColExperience, "77");
  w.SetCell(2, kColDesertIcon, QString::number(desert + 3));
  w.SetCell(2, kColIdTag, "16");
  w.SetCell(4, kColOobIndex, "900");
  w.EditScenarioName->setText("Ridge Fight Fixed");

  desktop_.AnswerMessage(kButtonOk);
  w.SpeedButtonSave->click();
  ASSERT_EQ(desktop_.MessageTexts(), QStringList{"Save these edits?"});
  EXPECT_EQ(desktop_.calls()[0].caption, "Save Scenario");
  EXPECT_EQ(desktop_.calls()[0].buttons, unsigned(kButtonOk | kButtonCancel));

  // The list and the report show what was saved.
  EXPECT_EQ(w.ListBoxScennames->item(3)->text(), "Ridge Fight Fixed");
  EXPECT_EQ(w.ListBoxScennames->currentRow(), 3);
  EXPECT_EQ(w.LabelLoaded->text(), "Ridge Fight Fixed");
  EXPECT_EQ(w.Cell(2, kColName), "Panzer Meyer Wi");
  EXPECT_EQ(w.Cell(2, kColChanged), "Yes") << "a changed icon marks the unit changed";
  EXPECT_EQ(w.Cell(4, kColProblem), "Yes") << "entry 900 of the order of battle is empty";

  ASSERT_TRUE(GameLoads(3));
  const UnitRecord& tank = gUnit[kTank];
  EXPECT_STREQ(tank.name, "Panzer Meyer Wi");
  EXPECT_EQ(tank.men, 7);
  EXPECT_EQ(tank.morale, oldMorale);
  EXPECT_EQ(tank.experience, 77);
  EXPECT_EQ(int{tank.desertIcon}, desert + 3);  // packed: read by value
  EXPECT_EQ(tank.flagNation, 16);
  EXPECT_EQ(tank.edited, 1);
  EXPECT_EQ(int{gUnit[kEnemyTank].oobEntry}, 900);
  EXPECT_EQ(gScenario.scenarioBattle, 1);
  ReadScenarioComment(3);
  EXPECT_STREQ(gScenarioTitle, "Ridge Fight Fixed");
}

TEST_F(ScenwrightTest, CancelledSaveWritesNothing) {
  MakeScenario(3, "Ridge Fight");
  TFormScenutilMain& w = Window();
  w.FillScenarioList();
  LoadSlot(3);
  const std::string before = Read("scenarios/tqscn003.dat");
  w.SetCell(2, kColMen, "3");
  desktop_.AnswerMessage(kButtonCancel);
  w.SpeedButtonSaveClick();
  EXPECT_EQ(Read("scenarios/tqscn003.dat"), before);
  EXPECT_EQ(w.Cell(2, kColMen), "3");
}

// The changed flag: an icon that changed sets it whatever the column
// says; otherwise a text with a y sets it, other text clears it and an
// empty cell leaves it.
TEST_F(ScenwrightTest, TheChangedFlagFollowsIconsAndTheChangedColumn) {
  struct Case {
    int before;
    const char* text;
    bool changeIcon;
    int after;
  } const cases[] = {
      {0, "No", true, 1},   {0, "Yes", false, 1}, {0, "maYbe", false, 1}, {1, "No", false, 0},
      {1, "nope", false, 0}, {1, "", false, 1},   {0, "", false, 0},      {1, "no", true, 1},
  };
  MakeScenario(3, "Ridge Fight");
  TFormScenutilMain& w = Window();
  w.FillScenarioList();
  LoadSlot(3);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + (c.changeIcon ? " icon" : ""));
    w.ResetReportGrid();
    gUnit[kTank].edited = static_cast<uint8_t>(c.before);
    w.FillReport();
    w.SetCell(2, kColChanged, c.text);
    if (c.changeIcon) w.SetCell(2, kColWinterIcon, QString::number(gUnit[kTank].winterIcon + 1));
    ASSERT_TRUE(w.StoreReportAndSave(3));
    EXPECT_EQ(gUnit[kTank].edited, c.after);
  }
}

// Icons replaced by Icon Search stay replaced when Change Unit Data rebuilds
// the report before the save: the saved scenario loads with them.
TEST_F(ScenwrightTest, IconsReplacedBeforeAChangeOfUnitDataAreSaved) {
  MakeScenario(3, "Ridge Fight");
  TFormScenutilMain& w = Window();
  w.FillScenarioList();
  LoadSlot(3);
  const int before = static_cast<uint16_t>(gUnit[kTank].icon);
  ASSERT_NE(before, 777);
  TFormSearchIcon* search = w.FormSearchIcon;
  search->EditTargetIcon->setText(QString::number(before));
  search->EditNewIcon->setText("777");
  desktop_.AnswerMessage(kButtonOk);
  search->BitBtnReplaceClick();
  ASSERT_EQ(static_cast<uint16_t>(gUnit[kTank].icon), 777);
  // Another unit changed to a type of its side rebuilds the report.
  TFormCUD* change = w.FormCUD;
  change->FillLists(0);
  ASSERT_GT(change->ListBoxTargetTypes->count(), 0);
  change->ListBoxTargetTypes->setCurrentRow(0);
  change->CheckListBoxUnit->item(kRifles)->setCheckState(Qt::Checked);
  change->BitBtnOKClick();
  desktop_.AnswerMessage(kButtonOk);  // "Save these edits?"
  w.SpeedButtonSaveClick();
  EXPECT_EQ(static_cast<uint16_t>(gUnit[kTank].icon), 777) << "the reloaded report";
  ASSERT_TRUE(GameLoads(3));
  EXPECT_EQ(static_cast<uint16_t>(gUnit[kTank].icon), 777) << "the game's own loader";
}

// A typed number the field cannot hold, or text that is no whole number, is
// refused with one message: nothing is stored or written ("300 men" would
// otherwise arrive as 44, and "brave" morale would pass without a word).
TEST_F(ScenwrightTest, NumbersBeyondAFieldAreRefusedNotCut) {
  struct Case {
    int column;
    const char* text;
  } const cases[] = {{kColMen, "300"},       {kColMorale, "-1"},        {kColExperience, "256"},
                     {kColIcon, "40000"},    {kColOob, "300"},          {kColIdTag, "-3"},
                     {kColOobIndex, "1000"}, {kColWinterIcon, "-40000"}, {kColMen, "99999999999"},
                     {kColMorale, "brave"},  {kColIcon, "12x"},         {kColExperience, "7 7"}};
  MakeScenario(3, "Ridge Fight");
  TFormScenutilMain& w = Window();
  w.FillScenarioList();
  LoadSlot(3);
  const std::string file = Read("scenarios/tqscn003.dat");
  const UnitRecord kept = gUnit[kTank];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    w.ResetReportGrid();
    w.FillReport();
    w.SetCell(2, kColName, "Changed Name");
    w.SetCell(2, c.column, c.text);
    desktop_.ClearCalls();
    desktop_.AnswerMessage(kButtonOk);  // "Save these edits?"
    desktop_.AnswerMessage(kButtonOk);  // the refusal
    w.SpeedButtonSaveClick();
    ASSERT_EQ(desktop_.MessageTexts().size(), 2);
    EXPECT_TRUE(desktop_.MessageTexts()[1].startsWith("Unit 1: ")) << desktop_.MessageTexts()[1].toStdString();
    EXPECT_TRUE(desktop_.MessageTexts()[1].contains(c.text));
    EXPECT_EQ(w.StringGridReport->currentRow(), 2);
    EXPECT_EQ(w.StringGridReport->currentColumn(), c.column);
    EXPECT_EQ(std::memcmp(&gUnit[kTank], &kept, sizeof kept), 0) << "nothing stored";
    EXPECT_EQ(Read("scenarios/tqscn003.dat"), file) << "nothing written";
    EXPECT_FALSE(w.StoreReportAndSave(3));
  }
  // Out of range or no number at all: the same message.
  const QStringList messages = {desktop_.MessageTexts()[1]};
  EXPECT_EQ(messages[0], "Unit 1: Experience* takes a whole number from 0 to 255, not \"7 7\". Nothing was saved.");
  w.ResetReportGrid();
  w.FillReport();
  w.SetCell(2, kColMen, "300");
  desktop_.ClearCalls();
  desktop_.AnswerMessage(kButtonOk);
  desktop_.AnswerMessage(kButtonOk);
  w.SpeedButtonSaveClick();
  EXPECT_EQ(desktop_.MessageTexts().value(1),
            "Unit 1: Men* takes a whole number from 0 to 255, not \"300\". Nothing was saved.");
  // The largest numbers that fit are taken.
  w.ResetReportGrid();
  w.FillReport();
  w.SetCell(2, kColOobIndex, "999");
  w.SetCell(2, kColMen, "255");
  w.SetCell(2, kColIcon, "-32768");
  EXPECT_TRUE(w.StoreReportAndSave(3));
  EXPECT_EQ(gUnit[kTank].men, 255);
  EXPECT_EQ(int{gUnit[kTank].icon}, -32768);  // packed: read by value
  EXPECT_EQ(int{gUnit[kTank].oobEntry}, 999);
}

// The game refuses files with such a unit; one can only arise in memory.
TEST_F(ScenwrightTest, ANationAbove99IsShownThenRepairedToNation0) {
  MakeScenario(3, "Ridge Fight");
  TFormScenutilMain& w = Window();
  w.FillScenarioList();
  LoadSlot(3);
  gUnit[kTank].nation = 120;
  w.ResetReportGrid();
  w.FillReport();
  EXPECT_EQ(w.Cell(2, kColOob), "120");
  EXPECT_EQ(w.Cell(2, kColNation), Nation(0));
  EXPECT_EQ(gUnit[kTank].nation, 0);
  // Saved back, the cell's 120 is a nation the tables do not have: 0.
  ASSERT_TRUE(w.StoreReportAndSave(3));
  EXPECT_EQ(gUnit[kTank].nation, 0);
  EXPECT_TRUE(GameLoads(3));
}

TEST_F(ScenwrightTest, AFailedSaveSaysSoAndLeavesTheTitle) {
  MakeScenario(3, "Ridge Fight");
  TFormScenutilMain& w = Window();
  w.FillScenarioList();
  LoadSlot(3);
  // The slot's file name is taken by a folder: the container cannot be written.
  fs::remove(Scenarios() / "tqscn003.dat");
  fs::create_directories(Scenarios() / "tqscn003.dat" / "blocked");
  w.SetCell(2, kColMen, "9");
  w.EditScenarioName->setText("Never Written");
  desktop_.AnswerMessage(kButtonOk);
  desktop_.AnswerMessage(kButtonOk);
  w.SpeedButtonSaveClick();
  const QStringList texts = desktop_.MessageTexts();
  ASSERT_EQ(texts.size(), 2);
  EXPECT_EQ(texts[0], "Save these edits?");
  EXPECT_EQ(texts[1].toStdString(),
            "Save FAILED!\ncannot write scenarios/tqscn003.dat: " + std::string(std::strerror(EISDIR)))
      << "the reason is shown";
  EXPECT_EQ(gUnit[kTank].men, 9) << "the table keeps what the grid held";
  ReadScenarioComment(3);
  EXPECT_STREQ(gScenarioTitle, "Ridge Fight");
}

// A good save whose title cannot be written says so, with the reason; the
// slot keeps its old title.
TEST_F(ScenwrightTest, ATitleThatCannotBeWrittenAfterAGoodSaveSaysWhy) {
  MakeScenario(3, "Ridge Fight");
  TFormScenutilMain& w = Window();
  w.FillScenarioList();
  LoadSlot(3);
  fs::permissions(Scenarios() / "tqscn003.cmt", fs::perms::owner_read);
  w.SetCell(2, kColMen, "9");
  w.EditScenarioName->setText("Never Written");
  desktop_.AnswerMessage(kButtonOk);
  desktop_.AnswerMessage(kButtonOk);
  w.SpeedButtonSaveClick();
  const QStringList texts = desktop_.MessageTexts();
  ASSERT_EQ(texts.size(), 2);
  EXPECT_EQ(texts[1].toStdString(), "The scenario was saved, but its title was not.\ncannot write "
                                    "scenarios/tqscn003.cmt: " + std::string(std::strerror(EACCES)));
  EXPECT_EQ(desktop_.calls()[1].messageKind, toolkit::MessageKind::Error);
  ReadScenarioComment(3);
  EXPECT_STREQ(gScenarioTitle, "Ridge Fight");
  ASSERT_TRUE(GameLoads(3));
  EXPECT_EQ(gUnit[kTank].men, 9) << "the scenario itself was saved";
  // The name not written stays in its box, unsaved: Close asks about it.
  EXPECT_EQ(w.LabelLoaded->text(), "Ridge Fight");
  EXPECT_EQ(w.EditScenarioName->text(), "Never Written");
  EXPECT_TRUE(w.HasUnsavedEdits());
  fs::permissions(Scenarios() / "tqscn003.cmt", fs::perms::owner_all);
}

TEST_F(ScenwrightTest, NameSearchStepsOnFromWhereItStopped) {
  MakeScenario(3, "Ridge Fight");
  TFormScenutilMain& w = Window();
  w.FillScenarioList();
  LoadSlot(3);
  w.EditNameSearch->setText("  TANK ");
  w.SpeedButton1->click();
  EXPECT_EQ(w.NameSearchPos, kTank);
  EXPECT_EQ(w.StringGridReport->currentRow(), kTank + 1);
  EXPECT_EQ(w.StringGridReport->currentColumn(), kColName);
  w.SpeedButton1->click();
  EXPECT_EQ(w.NameSearchPos, kEnemyTank);
  w.SpeedButton1->click();  // wraps round
  EXPECT_EQ(w.NameSearchPos, kTank);

  // Unit 0 is not examined by the first search, nor a single match twice
  // running.
  w.NameSearchPos = 0;
  w.EditNameSearch->setText("rifle");
  w.StringGridReport->setCurrentCell(50, 3);
  w.SpeedButton1->click();
  EXPECT_EQ(w.NameSearchPos, 999);
  EXPECT_EQ(w.StringGridReport->currentRow(), 50) << "nothing found: the grid stays";
  w.SpeedButton1->click();
  EXPECT_EQ(w.NameSearchPos, 0);
  EXPECT_EQ(w.StringGridReport->currentRow(), 1);
  w.EditNameSearch->setText("");
  w.SpeedButton1->click();
  EXPECT_EQ(w.StringGridReport->currentRow(), 1);
}

}  // namespace
}  // namespace scentest

namespace scentest {
namespace {

// The grid's editors take what the columns' masks allow: 15 characters of
// a name, two digits of a nation.
TEST_F(ScenwrightTest, GridEditorsLimitNamesAndNations) {
  MakeScenario(3, "Ridge Fight");
  TFormScenutilMain& w = Window();
  w.FillScenarioList();
  LoadSlot(3);
  QTableWidget* grid = w.StringGridReport;
  auto editor = [grid](int column) {
    QStyleOptionViewItem option;
    QWidget* e = grid->itemDelegate()->createEditor(grid->viewport(), option,
                                                    grid->model()->index(2, column));
    return qobject_cast<QLineEdit*>(e);
  };
  QLineEdit* name = editor(kColName);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->maxLength(), 15);
  for (int column : {kColOob, kColIdTag}) {
    QLineEdit* nation = editor(column);
    ASSERT_NE(nation, nullptr);
    ASSERT_NE(nation->validator(), nullptr);
    QString text = "123";
    int pos = 0;
    EXPECT_EQ(nation->validator()->validate(text, pos), QValidator::Invalid);
    text = "12";
    EXPECT_EQ(nation->validator()->validate(text, pos), QValidator::Acceptable);
    text = "-1";
    EXPECT_EQ(nation->validator()->validate(text, pos), QValidator::Invalid);
  }
  QLineEdit* men = editor(kColMen);
  ASSERT_NE(men, nullptr);
  EXPECT_EQ(men->validator(), nullptr);
  EXPECT_FALSE(grid->item(0, kColName)->flags() & Qt::ItemIsEditable) << "headers are fixed";
  EXPECT_FALSE(grid->item(1, kColUnit)->flags() & Qt::ItemIsEditable) << "unit numbers are fixed";
  EXPECT_TRUE(grid->item(1, kColMen)->flags() & Qt::ItemIsEditable);
}

TEST_F(ScenwrightTest, DoubleClickAndAltALoadTheSelectedRow) {
  MakeScenario(3, "Ridge Fight");
  TFormScenutilMain& w = Window();
  w.FillScenarioList();
  w.ListBoxScennames->setCurrentRow(3);
  Q_EMIT w.ListBoxScennames->itemDoubleClicked(w.ListBoxScennames->item(3));
  EXPECT_EQ(w.LoadedSlot, 3);
  w.ListBoxScennames->setCurrentRow(9);  // a free slot: tried all the same
  QShortcut* altA = w.findChild<QShortcut*>();
  ASSERT_NE(altA, nullptr);
  EXPECT_EQ(altA->key(), QKeySequence(Qt::ALT | Qt::Key_A));
  Q_EMIT altA->activated();
  EXPECT_EQ(w.LoadedSlot, -1);
  EXPECT_EQ(w.LabelLoaded->text(), "None Loaded");
}

}  // namespace
}  // namespace scentest

namespace scentest {
namespace {

// Another program (another copy of this one) saves the scenario between the
// load and the save: the save's question says so, in place of its own.
TEST_F(ScenwrightTest, SaveOverAScenarioAnotherProgramChangedAsksSayingSo) {
  const QString changed =
      "tqscn003.dat was changed by another program since it was loaded or saved here - write over it?";
  MakeScenario(3, "Ridge Fight");
  TFormScenutilMain& w = Window();
  w.FillScenarioList();
  LoadSlot(3);
  w.SetCell(2, kColMen, "2");
  const fs::path file = Scenarios() / "tqscn003.dat";
  // Same size, same time: only the bytes tell.
  const std::string theirs = testenv::ChangeOneByteAsAnotherProgram(file, fs::file_size(file) - 1);

  desktop_.ClearCalls();
  desktop_.AnswerMessage(kButtonNo);
  w.SpeedButtonSaveClick();
  EXPECT_EQ(desktop_.MessageTexts(), QStringList{changed});
  EXPECT_EQ(Read("scenarios/tqscn003.dat"), theirs);
  EXPECT_EQ(w.Cell(2, kColMen), "2");

  desktop_.ClearCalls();
  desktop_.AnswerMessage(kButtonYes);
  w.SpeedButtonSaveClick();
  EXPECT_EQ(desktop_.MessageTexts(), QStringList{changed});
  EXPECT_NE(Read("scenarios/tqscn003.dat"), theirs);
  ASSERT_TRUE(GameLoads(3));
  EXPECT_EQ(int{gUnit[kTank].men}, 2);
}

// Another program renames the scenario (its title file alone) after the
// load: the save says so before it writes the old title back.
TEST_F(ScenwrightTest, SaveOverATitleAnotherProgramChangedAsksSayingSo) {
  MakeScenario(3, "Ridge Fight");
  TFormScenutilMain& w = Window();
  w.FillScenarioList();
  LoadSlot(3);
  const fs::path title = Scenarios() / "tqscn003.cmt";
  std::string theirs = Read("scenarios/tqscn003.cmt");
  theirs.replace(0, 11, "Valley Raid");
  testenv::SaveAsAnotherProgram(title, theirs);
  // The lists read every title: that takes nothing in hand.
  w.FillScenarioList();

  desktop_.ClearCalls();
  desktop_.AnswerMessage(kButtonNo);
  w.SpeedButtonSaveClick();
  EXPECT_EQ(desktop_.MessageTexts(),
            QStringList{"tqscn003.cmt was changed by another program since it was loaded or saved here - write "
                        "over it?"});
  EXPECT_EQ(Read("scenarios/tqscn003.cmt"), theirs);
}

TEST_F(ScenwrightTest, SavesWithNoOutsideChangeAskOnlyTheirOwnQuestion) {
  MakeScenario(3, "Ridge Fight");
  TFormScenutilMain& w = Window();
  w.FillScenarioList();
  LoadSlot(3);
  desktop_.ClearCalls();
  for (const char* men : {"3", "4"}) {
    w.SetCell(2, kColMen, men);
    desktop_.AnswerMessage(kButtonOk);
    w.SpeedButtonSaveClick();
  }
  EXPECT_EQ(desktop_.MessageTexts(), QStringList(2, "Save these edits?"));
  ASSERT_TRUE(GameLoads(3));
  EXPECT_EQ(int{gUnit[kTank].men}, 4);
}

}  // namespace
}  // namespace scentest
