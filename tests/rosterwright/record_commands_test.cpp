// Commands on the record in front: copy and paste between files, erase,
// move, find, search and replace, renationalise; the formation slot rules
// and the pick buttons.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cstring>
#include <functional>

#include "formats/oob.h"
#include "formats/oob_texts.h"
#include "rosterwright/check_window.h"
#include "rosterwright/dialogs.h"
#include "rosterwright/editor_state.h"
#include "rosterwright/paste_buffers.h"
#include "rosterwright/paster_dialog.h"
#include "rosterwright/pick_list.h"
#include "rosterwright/renat_dialog.h"
#include "rosterwright/search_replace_dialog.h"
#include "tests/rosterwright/editor_fixture.h"

namespace rwtest {
namespace {

void SetName(char (&to)[kOobNameLength + 1], const char* name) {
  std::memset(to, 0, sizeof to);
  std::strncpy(to, name, kOobNameLength);
}

class Records : public EditorTest {
 protected:
  // A window with sample file 7 open on `page`, every record emptied.
  std::unique_ptr<TSDIAppForm> Opened(int page, int number = 7) {
    PutSample(7, number);
    auto w = Start();
    Open(*w, number);
    gObatData.weapons[0] = {};
    for (auto& r : gOobWeapons) r = {};
    for (auto& r : gOobUnits) r = {};
    for (auto& r : gOobFormations) r = {};
    w->ShowPage(page);
    return w;
  }
  // Runs `answer` once the next modal dialog is up.
  static void WhenShown(QObject* dialog, std::function<void()> answer) {
    QTimer::singleShot(0, dialog, std::move(answer));
  }
  // The next pick list answers line `row`, or Cancel for a negative row.
  static void Pick(TSDIAppForm& w, int row) {
    TPickForm* pick = w.PickForm();
    WhenShown(pick, [pick, row] {
      if (row < 0) {
        pick->reject();
        return;
      }
      pick->ListBox1()->setCurrentRow(row);
      pick->accept();
    });
  }
  static QString Text(TSDIAppForm& w, const char* edit) { return w.Edit(edit)->text(); }
  static void Formation(int n, const char* name, int type) {
    SetName(gOobFormations[n].name, name);
    gOobFormations[n].type = static_cast<uint8_t>(type);
    gOobFormations[n].nation = 7;
  }
};

TEST_F(Records, CopyAndPasteCarryAUnitToAnotherFileWithBothOptions) {
  PutSample(11);
  auto w = Opened(kPageUnits);
  OobUnitRecord& u = gOobUnits[12];
  SetName(u.name, "T-72");
  u.nation = 5;
  u.unitClass = 4;
  u.weapons[0] = 3;
  u.steelArmour[0] = 99;
  u.era[6] = 7;
  u.firstYear = 80;
  gCurrentUnit = 12;
  w->ShowUnit();
  TPasterDlg* dlg = w->PasterDlg();
  WhenShown(dlg, [dlg] {
    dlg->ListBox1()->setCurrentRow(2);
    dlg->OKbtnClick();
  });
  w->CopyButtonClick();
  ASSERT_TRUE(gUnitPaste[3].inUse);
  EXPECT_STREQ(gUnitPaste[3].record.name, "T-72");
  EXPECT_EQ(gUnitPaste[3].sourceNation, 7);

  desktop_.AnswerMessage(toolkit::kButtonOk);  // the unit changed above is not saved: discard it
  Open(*w, 11);
  SetName(gOobWeapons[3].name, "Other gun");
  SetName(gOobUnits[40].name, "Jeep");
  gOobUnits[40].steelArmour[0] = 1;
  gOobUnits[40].firstYear = 50;
  gCurrentUnit = 40;
  w->ShowPage(kPageUnits);

  struct Case {
    bool armourOnly;
    bool asTarget;
    const char* name;
    const char* nation;
    const char* year;
    const char* weaponName;
  };
  const Case cases[] = {
      {false, true, "T-72", "11", "80", "Other gun"},
      {false, false, "T-72", "5", "80", "Other gun"},
      {true, false, "Jeep", "0", "50", ""},
  };
  for (const Case& c : cases) {
    w->RestoreButtonClick();
    WhenShown(dlg, [dlg, c] {
      if (dlg->CheckBoxPasteArmour()->isChecked() != c.armourOnly)
        dlg->CheckBoxPasteArmour()->click();
      if (dlg->CheckBoxPasteAsnation()->isChecked() != c.asTarget)
        dlg->CheckBoxPasteAsnation()->click();
      dlg->ListBox1()->setCurrentRow(2);
      dlg->OKbtnClick();
    });
    w->PasteButtonClick();
    EXPECT_EQ(Text(*w, "UnitnameEdit"), c.name) << c.armourOnly << c.asTarget;
    EXPECT_EQ(Text(*w, "UnitNationEdit"), c.nation) << c.armourOnly << c.asTarget;
    EXPECT_EQ(Text(*w, "UnitYrAvailEdit"), c.year) << c.armourOnly << c.asTarget;
    EXPECT_EQ(w->Label("UnitWpn1NameLbl")->text(), c.weaponName);
    EXPECT_EQ(Text(*w, "UnitSteelHFEdit"), "99");
    EXPECT_EQ(Text(*w, "UnitERATopEdit"), "7");
  }
  // Only a commit stores the paste.
  EXPECT_STREQ(gOobUnits[40].name, "Jeep");
  w->CommitButtonClick();
  EXPECT_EQ(gOobUnits[40].steelArmour[0], 99);
  EXPECT_STREQ(gOobUnits[40].name, "Jeep");

  // All replaces every unit by its slot, and the page and list follow.
  gCurrentUnit = 3;
  w->ShowUnit();
  WhenShown(dlg, [dlg] { dlg->CopyAllBtnClick(); });
  w->PasteButtonClick();
  EXPECT_STREQ(gOobUnits[3].name, "T-72");
  EXPECT_EQ(Text(*w, "UnitnameEdit"), "T-72");
  EXPECT_EQ(w->UnitListBox()->item(2)->text(), "003  T-72");
  EXPECT_EQ(w->UnitListBox()->currentRow(), 2);
}

TEST_F(Records, RenationaliseCountsAndRenumbersUnitsAndFormations) {
  auto w = Opened(kPageUnits);
  for (int n = 1; n <= 40; ++n) gOobUnits[n].nation = 3;
  for (int n = 1; n <= 12; ++n) gOobFormations[n].nation = 3;
  gOobUnits[41].nation = 4;
  TRenatDlg* dlg = w->RenatDlg();
  dlg->init(5);
  EXPECT_EQ(dlg->Label1()->text(), "Current Kob : 05 - " + QString::fromStdString(NationName(5)));
  dlg->init(12);
  EXPECT_TRUE(dlg->Label1()->text().startsWith("Current Kob : 12 - "));

  struct Case {
    const char* from;
    const char* to;
    const char* result;
    int nationOfUnit1;
  };
  const Case cases[] = {
      {"3", "3", "Processed : 40 Units, 12 Formations", 3},
      {"3", "7", "Processed : 40 Units, 12 Formations", 7},
      {"3", "7", "Processed : 0 Units, 0 Formations", 7},
      // An emptied To renumbers to nation 0; 0 also takes every free record.
      {"7", "", "Processed : 40 Units, 12 Formations", 0},
  };
  for (const Case& c : cases) {
    dlg->RenatFromEdit()->setText(c.from);
    dlg->RenatToEdit()->setText(c.to);
    ASSERT_TRUE(dlg->BitBtn1Click());
    EXPECT_EQ(dlg->Label6()->text(), c.result) << c.from << c.to;
    EXPECT_EQ(w->StatusText(), c.result);
    EXPECT_EQ(gOobUnits[1].nation, c.nationOfUnit1);
  }
  EXPECT_EQ(gOobUnits[41].nation, 4);
  EXPECT_EQ(gOobFormations[12].nation, 0);

  // Text that is no number changes nothing.
  dlg->RenatFromEdit()->setText("4");
  dlg->RenatToEdit()->setText("1-");
  EXPECT_FALSE(dlg->BitBtn1Click());
  EXPECT_EQ(gOobUnits[41].nation, 4);

  // The From "..." takes a picked nation; Cancel changes nothing.
  Pick(*w, 9);
  dlg->UnitWpn1PickBtnClick();
  EXPECT_EQ(dlg->RenatFromEdit()->text(), "9");
  Pick(*w, -1);
  dlg->SpeedButton1Click();
  EXPECT_EQ(dlg->RenatToEdit()->text(), "1-");
}

// The name beside each number is the one of the number as typed or picked,
// read as the command reads it: From 1 To 2 used to show the set-up's name
// for both.
TEST_F(Records, TheNamesFollowTheTypedNumbers) {
  Settings(
      "[NationNames]\nobat1=One <b>Land</b>\nobat2=Two\nobat9=Nine\nobat13=Thirteen\nobat99=Last\n"
      "[UnitClassNames]\nUnitClass0=Fort\nUnitClass1=Infantry\nUnitClass2=Inf-AT\nUnitClass9=Field "
      "Gun\nUnitClass13=Medium Tank\nUnitClass255=Mortar\n");
  auto w = Opened(kPageUnits);
  const auto className = [](int n) { return QString::fromLatin1(UnitClassName(n).c_str()); };
  const auto nationName = [](int n) {
    return QString::fromLatin1(NationName(static_cast<int16_t>(n)).c_str());
  };
  ASSERT_EQ(className(1), "Infantry");
  ASSERT_EQ(nationName(1), "One <b>Land</b>");
  TFormReclassify reclassify(w.get(), w->PickForm());
  TRenatDlg* renat = w->RenatDlg();
  renat->init(5);
  const struct {
    const char* from;
    const char* to;
    QString fromClass, toClass;    // Reclassify reads 0..255, 0 for no number
    // Renationalise reads 0..99 from its two characters, none for no number
    QString fromNation, toNation;
  } cases[] = {
      {"1", "2", className(1), className(2), nationName(1), nationName(2)},
      {"2", "1", className(2), className(1), nationName(2), nationName(1)},
      {"x13", "", className(13), className(0), nationName(1), nationName(0)},
      {"999", "1-", className(255), className(0), nationName(99), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " to " + c.to);
    reclassify.EditFrom()->setText(c.from);
    reclassify.EditTo()->setText(c.to);
    EXPECT_EQ(reclassify.EditFromdesc()->text(), c.fromClass);
    EXPECT_EQ(reclassify.EditToDesc()->text(), c.toClass);
    renat->RenatFromEdit()->setText(c.from);
    renat->RenatToEdit()->setText(c.to);
    EXPECT_EQ(renat->Label4()->text(), c.fromNation);
    EXPECT_EQ(renat->Label5()->text(), c.toNation);
  }
  // A picked number brings its name, and showing the dialog again starts
  // from the set-up's numbers with their names.
  Pick(*w, 9);
  reclassify.UnitWpn1PickBtnClick();
  EXPECT_EQ(reclassify.EditFromdesc()->text(), className(9));
  Pick(*w, 9);
  renat->SpeedButton1Click();
  EXPECT_EQ(renat->Label5()->text(), nationName(9));
  reclassify.FormShow();
  EXPECT_EQ(reclassify.EditToDesc()->text(), className(0));
  renat->init(2);
  EXPECT_EQ(renat->Label4()->text(), nationName(2));
  EXPECT_EQ(renat->Label5()->text(), nationName(2));
}

TEST_F(Records, EraseEmptiesThePageAndOnlyCommitStoresIt) {
  auto w = Opened(kPageUnits);
  SetName(gOobUnits[5].name, "Truck");
  gOobUnits[5].cost = 40;
  gCurrentUnit = 5;
  w->ShowUnit();
  w->EraseButtonClick();
  EXPECT_EQ(w->Label("UnitNumberLabel")->text(), "Unit 005");
  EXPECT_EQ(Text(*w, "UnitnameEdit"), "");
  EXPECT_EQ(Text(*w, "UnitClassEdit"), "216");
  EXPECT_EQ(Text(*w, "UnitYrAvailEdit"), "01");
  EXPECT_EQ(Text(*w, "UnitMonthUnAvailEdit"), "12");
  EXPECT_EQ(Text(*w, "UnitWinterIconEdit"), "");
  EXPECT_EQ(Text(*w, "UnitCostEdit"), "0");
  EXPECT_STREQ(gOobUnits[5].name, "Truck");
  w->CommitButtonClick();
  EXPECT_EQ(gOobUnits[5].name[0], '\0');
  EXPECT_EQ(gOobUnits[5].cost, 0);

  w->ShowPage(kPageFormations);
  Formation(4, "Coy", 2);
  gOobFormations[4].slots[0] = 5;
  gCurrentFormation = 4;
  w->ShowFormation();
  w->EraseButtonClick();
  for (const char* edit :
       {"FormNationEdit", "FormPageEdit", "FormTypeEdit", "FormSlot1Edit", "FormSlot10Edit"})
    EXPECT_EQ(Text(*w, edit), "0") << edit;
  EXPECT_EQ(Text(*w, "FormAvailEdit"), "");
  EXPECT_EQ(w->Label("LabelCo")->text(), "Platoon type formation (may only contain units)");
  EXPECT_EQ(w->Label("TotalCount")->text(), "0");
}

TEST_F(Records, MoveCarriesTheRecordAndNeverLosesIt) {
  auto w = Opened(kPageWeapons);
  SetName(gOobWeapons[3].name, "Mortar");
  gOobWeapons[3].range = 40;
  gCurrentWeapon = 3;
  w->ShowWeapon();
  // Cancel and the current number change nothing.
  for (int row : {-1, 3, 0}) {
    Pick(*w, row);
    w->SpeedButton_MoveClick();
    EXPECT_STREQ(gOobWeapons[3].name, "Mortar") << row;
  }
  Pick(*w, 10);
  w->SpeedButton_MoveClick();
  EXPECT_EQ(gOobWeapons[3].name[0], '\0');
  EXPECT_STREQ(gOobWeapons[10].name, "Mortar");
  EXPECT_EQ(gOobWeapons[10].range, 40);
  EXPECT_EQ(gCurrentWeapon, 10);
  EXPECT_EQ(w->wpnlistbox()->currentRow(), 9);

  // Every field of a unit travels, whatever the paste options say.
  w->ShowPage(kPageUnits);
  SetName(gOobUnits[2].name, "Scout");
  gOobUnits[2].nation = 9;
  gOobUnits[2].speed = 30;
  gCurrentUnit = 2;
  w->ShowUnit();
  gPasteArmourOnly = gPasteAsTargetNation = true;
  Pick(*w, 20);
  w->SpeedButton_MoveClick();
  EXPECT_STREQ(gOobUnits[20].name, "Scout");
  EXPECT_EQ(gOobUnits[20].nation, 9);
  EXPECT_EQ(gOobUnits[20].speed, 30);
  EXPECT_EQ(gOobUnits[2].name[0], '\0');
  EXPECT_TRUE(gPasteArmourOnly);
  gPasteArmourOnly = gPasteAsTargetNation = false;

  // A formation the destination would refuse stays where it was.
  w->ShowPage(kPageFormations);
  Formation(12, "Platoon", 1);
  Formation(6, "Plt", 1);
  gOobFormations[6].slots[0] = 1;
  gOobFormations[6].slots[2] = 1012;
  gCurrentFormation = 6;
  w->ShowFormation();
  Pick(*w, 30);
  w->SpeedButton_MoveClick();
  EXPECT_STREQ(gOobFormations[6].name, "Plt");
  EXPECT_EQ(gOobFormations[6].slots[2], 1012);
  EXPECT_EQ(gOobFormations[30].name[0], '\0');
  EXPECT_EQ(gCurrentFormation, 6);
}

TEST_F(Records, FindNextWrapsAndKeepsItsHistory) {
  auto w = Opened(kPageUnits);
  SetName(gOobUnits[5].name, "BMP-2 Coy");
  SetName(gOobUnits[999].name, "bmp-1");
  SetName(gOobUnits[7].name, "Rifle");
  gCurrentUnit = 998;
  w->ShowUnit();
  w->EditFind()->setEditText("  BMP ");
  for (int expected : {999, 5, 999}) {
    w->SpeedButtonFindClick();
    EXPECT_EQ(gCurrentUnit, expected);
    EXPECT_EQ(w->UnitListBox()->currentRow(), expected - 1);
  }
  EXPECT_EQ(w->EditFind()->count(), 1);
  EXPECT_EQ(w->EditFind()->itemText(0), "bmp");
  EXPECT_TRUE(Messages().isEmpty());

  // The only match at the current record: found again from 7, not from 1.
  SetName(gOobUnits[1].name, "Rifle HQ");
  w->EditFind()->setEditText("rifle h");
  gCurrentUnit = 1;
  w->SpeedButtonFindClick();
  EXPECT_EQ(gCurrentUnit, 1);
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(Messages()[0], "Could not find a unit name containing RIFLE H");
  w->EditFind()->setEditText("rifle");
  gOobUnits[1] = {};
  gCurrentUnit = 7;
  w->SpeedButtonFindClick();
  EXPECT_EQ(gCurrentUnit, 7);
  EXPECT_EQ(Messages().size(), 1);
  EXPECT_EQ(w->EditFind()->itemText(0), "rifle");
  EXPECT_EQ(w->EditFind()->count(), 3);

  // F3 finds while the box is enabled; an empty key does nothing at all.
  w->ShowPage(kPageWeapons);
  SetName(gOobWeapons[200].name, "RPG-7");
  w->EditFind()->setEditText("rpg");
  w->show();
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
  QTest::keyClick(w->wpnlistbox(), Qt::Key_F3);
  EXPECT_EQ(gCurrentWeapon, 200);
  w->EditFind()->setEditText("  ");
  w->SpeedButtonFindClick();
  EXPECT_EQ(w->EditFind()->count(), 4);
  w->hide();
}

TEST_F(Records, SearchAndReplaceRenamesWholeNamesAndAnEmptySearchNothing) {
  auto w = Opened(kPageUnits);
  SetName(gOobUnits[3].name, "Rifle Sqd");
  SetName(gOobUnits[8].name, "RIFLE SQD");
  SetName(gOobUnits[9].name, "Rifle Sqd 2");
  TFormSandR* dlg = w->FormSandR();
  auto answer = [&](const char* search, const char* with, bool ok) {
    WhenShown(dlg, [=] {
      dlg->EditsearchString()->setText(search);
      dlg->EditReplace()->setText(with);
      ok ? dlg->accept() : dlg->reject();
    });
    w->SpeedButtonSandRClick();
  };
  answer(" rifle sqd", " Inf Sqd ", false);
  EXPECT_STREQ(gOobUnits[3].name, "Rifle Sqd");
  answer(" rifle sqd", " Inf Sqd ", true);
  EXPECT_STREQ(gOobUnits[3].name, "Inf Sqd");
  EXPECT_STREQ(gOobUnits[8].name, "Inf Sqd");
  EXPECT_STREQ(gOobUnits[9].name, "Rifle Sqd 2");
  EXPECT_EQ(w->UnitListBox()->item(7)->text(), "008  Inf Sqd");
  // The texts stay between uses.
  EXPECT_EQ(dlg->EditReplace()->text(), " Inf Sqd ");

  answer("", "Named", true);
  EXPECT_EQ(gOobUnits[1].name[0], '\0');
  EXPECT_EQ(gOobUnits[999].name[0], '\0');
}

// Search and Replace shows the page's record again afterwards: a field
// typed there is asked about first, and Cancel keeps it without opening
// the dialog.
TEST_F(Records, SearchAndReplaceAsksAboutATypedFieldFirst) {
  auto w = Opened(kPageUnits);
  gCurrentUnit = 3;
  w->ShowUnit();
  w->Edit("UnitCostEdit")->setText("45");
  TFormSandR* dlg = w->FormSandR();
  bool opened = false;
  WhenShown(dlg, [&] {
    opened = dlg->isVisible();
    dlg->reject();
  });
  desktop_.AnswerMessage(toolkit::kButtonCancel);
  w->SpeedButtonSandRClick();
  QCoreApplication::processEvents();
  EXPECT_FALSE(opened);
  EXPECT_EQ(Messages(), QStringList{"The changes to Unit 003 are not committed.\nCommit them?"});
  EXPECT_EQ(w->Edit("UnitCostEdit")->text(), "45");

  desktop_.AnswerMessage(toolkit::kButtonYes);
  WhenShown(dlg, [&] {
    opened = dlg->isVisible();
    dlg->reject();
  });
  w->SpeedButtonSandRClick();
  EXPECT_TRUE(opened);
  EXPECT_EQ(gOobUnits[3].cost, 45);
}

// Renationalise, Paste, Reclassify and Delete by nation change unit records
// and show the Units page's record again: a field typed there is asked about
// first, whichever page is in front; Cancel keeps it and opens nothing, Yes
// commits it. Renationalise used to settle the page only with the Units page
// in front, and dropped the field even when its own dialog was cancelled;
// Paste All dropped it at once.
TEST_F(Records, CommandsThatShowTheUnitAgainAskAboutATypedFieldFirst) {
  struct Case {
    const char* what;
    int pageInFront;
    std::function<void(TSDIAppForm&)> command;
  } const cases[] = {
      {"Renationalise, the Weapons page in front", kPageWeapons, [](TSDIAppForm& w) { w.Renationalise1Click(); }},
      {"Renationalise, the Units page in front", kPageUnits, [](TSDIAppForm& w) { w.Renationalise1Click(); }},
      {"Paste", kPageUnits, [](TSDIAppForm& w) { w.PasteButtonClick(); }},
      {"Reclassify", kPageWeapons, [](TSDIAppForm& w) { w.Action("Reclassify1")->trigger(); }},
      {"Delete by nation", kPageWeapons, [](TSDIAppForm& w) { w.Action("DeleteAllMarked1")->trigger(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto w = Opened(kPageUnits);
    SetName(gOobUnits[3].name, "T-72");
    gCurrentUnit = 3;
    w->ShowUnit();
    w->Edit("UnitCostEdit")->setText("45");
    w->ShowPage(c.pageInFront);
    bool opened = false;
    auto run = [&] {
      // The command's dialog, if it opens, is closed unused.
      QTimer::singleShot(0, w.get(), [&] {
        if (auto* dialog = dynamic_cast<QDialog*>(QApplication::activeModalWidget())) {
          opened = true;
          dialog->reject();
        }
      });
      c.command(*w);
      QCoreApplication::processEvents();
    };
    desktop_.ClearCalls();
    desktop_.AnswerMessage(toolkit::kButtonCancel);
    run();
    EXPECT_FALSE(opened);
    EXPECT_EQ(Messages(), QStringList{"The changes to Unit 003 are not committed.\nCommit them?"});
    w->ShowPage(kPageUnits);
    EXPECT_EQ(w->Edit("UnitCostEdit")->text(), "45") << "kept as typed";
    EXPECT_TRUE(w->HasUnsavedEdits());

    desktop_.AnswerMessage(toolkit::kButtonYes);
    w->ShowPage(c.pageInFront);
    run();
    EXPECT_TRUE(opened);
    EXPECT_EQ(gOobUnits[3].cost, 45) << "committed";
    EXPECT_TRUE(desktop_.ScriptUsedUp());
  }
}

// After Reclassify the Units page shows the unit's new class: a Commit of
// the page keeps it. The page used to go on showing the class of before,
// and a Commit wrote that back.
TEST_F(Records, ACommitAfterReclassifyKeepsTheNewClass) {
  auto w = Opened(kPageUnits);
  SetName(gOobUnits[3].name, "T-72");
  gOobUnits[3].unitClass = 12;
  gCurrentUnit = 3;
  w->ShowUnit();
  QTimer::singleShot(0, w.get(), [] {
    auto* dialog = dynamic_cast<TFormReclassify*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->EditFrom()->setText("12");
    dialog->EditTo()->setText("13");
    dialog->BitBtn1Click();
    dialog->reject();
  });
  w->Action("Reclassify1")->trigger();
  ASSERT_EQ(gOobUnits[3].unitClass, 13);
  w->CommitButtonClick();
  EXPECT_EQ(gOobUnits[3].unitClass, 13);
}

// Every command that changes records behind the pages settles the pages
// whose records it changes and shows them again afterwards; a page whose
// records it does not change keeps what was typed there, unasked. So a
// Commit of the page in front after the command stores the command's
// change, and a field typed elsewhere is not dropped. Reclassify (done or
// cancelled) used to show the Formations page again and drop its typed
// field; Renationalise neither asked about nor showed the Formations page,
// whose Commit then wrote the old nation back; Reset All Icons and the
// check window's Delete Unused Weapons showed no page again, and a Commit
// of the Units or Weapons page undid them.
TEST_F(Records, ACommandSettlesThePagesItChangesAndLeavesTheOthersAsTyped) {
  // The command's own dialog, answered once it is up.
  auto whenModal = [](std::function<void(QDialog*)> answer) {
    QTimer::singleShot(0, [answer] {
      auto* dialog = dynamic_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      answer(dialog);
    });
  };
  auto reclassify = [whenModal](bool run) {
    return [whenModal, run](TSDIAppForm& w) {
      whenModal([run](QDialog* d) {
        auto* dialog = static_cast<TFormReclassify*>(d);
        dialog->EditFrom()->setText("12");
        dialog->EditTo()->setText("13");
        if (run) dialog->BitBtn1Click();
        dialog->reject();
      });
      w.Action("Reclassify1")->trigger();
    };
  };
  auto renationalise = [whenModal](TSDIAppForm& w) {
    whenModal([](QDialog* d) {
      auto* dialog = static_cast<TRenatDlg*>(d);
      dialog->RenatFromEdit()->setText("7");
      dialog->RenatToEdit()->setText("9");
      dialog->BitBtn1Click();
      dialog->accept();
    });
    w.Renationalise1Click();
  };
  const QString formationQuestion = "The changes to Formation 002 are not committed.\nCommit them?";
  struct Case {
    const char* what;
    int typedPage;    // holds a typed field
    int pageInFront;  // committed after the command
    std::function<void(TSDIAppForm&)> command;
    std::vector<toolkit::MessageButton> answers;
    QStringList questions;         // asked about typed fields
    std::function<bool()> stored;  // the command's change, kept by the Commit
  };
  const Case cases[] = {
      {"Reclassify, the Formations page typed and in front",
       kPageFormations,
       kPageFormations,
       reclassify(true),
       {},
       {},
       [] { return gOobUnits[3].unitClass == 13; }},
      {"Reclassify cancelled, the Formations page typed",
       kPageFormations,
       kPageWeapons,
       reclassify(false),
       {},
       {},
       [] { return gOobUnits[3].unitClass == 12; }},
      {"Renationalise, the Weapons page typed",
       kPageWeapons,
       kPageFormations,
       renationalise,
       {},
       {},
       [] { return gOobFormations[2].nation == 9 && gOobUnits[3].nation == 9; }},
      {"Renationalise, the Formations page typed and committed first",
       kPageFormations,
       kPageFormations,
       renationalise,
       {toolkit::kButtonYes},
       {formationQuestion},
       [] {
         return gOobFormations[2].nation == 9 &&
                std::strcmp(gOobFormations[2].name, "Typed Coy") == 0;
       }},
      {"Delete All Marked, the Weapons page typed",
       kPageWeapons,
       kPageFormations,
       [whenModal](TSDIAppForm& w) {
         whenModal([](QDialog* d) {
           auto* dialog = static_cast<TFormDeleteAll*>(d);
           dialog->RenatFromEdit()->setText("7");
           dialog->BitBtn1Click();
         });
         w.Action("DeleteAllMarked1")->trigger();
       },
       {toolkit::kButtonYes},
       {},
       [] { return gOobFormations[2].name[0] == 0 && gOobUnits[3].name[0] == 0; }},
      {"Reset All Icons, the Formations page typed",
       kPageFormations,
       kPageUnits,
       [](TSDIAppForm& w) { w.Action("ResetAllIcons1")->trigger(); },
       {toolkit::kButtonYes},
       {},
       [] { return gOobUnits[3].winterIcon == 30 && gOobUnits[3].desertIcon == 30; }},
      {"Delete Unused Weapons, the Formations page typed",
       kPageFormations,
       kPageWeapons,
       [](TSDIAppForm& w) {
         w.Action("Findform")->trigger();
         auto* window = static_cast<TFormFormSearch*>(w.findChild<QWidget*>("FormFormSearch"));
         window->BitBtnUnusedWeponDeleteClick();
         window->close();
       },
       {toolkit::kButtonYes},
       {},
       [] { return gOobWeapons[5].name[0] == 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto w = Opened(kPageUnits);
    SetName(gOobUnits[3].name, "T-72");
    gOobUnits[3].unitClass = 12;
    gOobUnits[3].nation = 7;
    gOobUnits[3].icon = 30;
    gOobUnits[3].winterIcon = gOobUnits[3].desertIcon = 1;
    Formation(2, "Coy", 2);
    SetName(gOobWeapons[5].name, "Gun");  // carried by no unit
    gCurrentUnit = 3;
    gCurrentFormation = 2;
    gCurrentWeapon = 5;
    w->ShowUnit();
    w->ShowFormation();
    w->ShowWeapon();
    QLineEdit* typed = w->Edit(c.typedPage == kPageFormations ? "FormNameEdit" : "WeaponNameEdit");
    const QString typedText = c.typedPage == kPageFormations ? "Typed Coy" : "Typed Gun";
    typed->setText(typedText);
    w->ShowPage(c.pageInFront);
    desktop_.ClearCalls();
    for (const auto answer : c.answers) desktop_.AnswerMessage(answer);
    c.command(*w);
    QCoreApplication::processEvents();
    QStringList asked;
    for (const QString& text : Messages())
      if (text.contains("not committed")) asked << text;
    EXPECT_EQ(asked, c.questions);
    EXPECT_TRUE(desktop_.ScriptUsedUp()) << Messages().join(" | ").toStdString();
    // The page in front is committed as the command left it: going to
    // another page and back would show it again from its record.
    auto expectTypedStays = [&] {
      if (!c.questions.isEmpty()) return;
      EXPECT_EQ(typed->text(), typedText) << "the typed field stays";
      EXPECT_TRUE(w->PageHasTypedEdits(c.typedPage));
    };
    if (c.typedPage == c.pageInFront) expectTypedStays();
    w->CommitButtonClick();
    EXPECT_TRUE(c.stored()) << "the Commit after the command keeps its change";
    if (c.typedPage != c.pageInFront) {
      w->ShowPage(c.typedPage);
      expectTypedStays();
    }
  }
}

TEST_F(Records, FormationStructureRefusalsNameEverySlot) {
  auto w = Opened(kPageFormations);
  Formation(12, "Platoon", 1);
  Formation(13, "Company", 2);
  Formation(14, "Section", 0);
  Formation(5, "Other", 0);
  struct Case {
    int type;
    std::vector<std::pair<int, int>> slots;  // slot number, value
    const char* message;                     // empty: stored
  };
  const Case cases[] = {
      {1,
       {{1, 4}, {3, 1012}},
       "Error(s) in formation data\r\n\r\nThe item in slot 3 is not a UNIT\r\n"},
      {3,
       {{1, 4}, {3, 1012}},
       "Error(s) in formation data\r\n\r\nThe formation in slot 3 is not a SECTION\r\n"},
      {2,
       {{1, 4}, {3, 1013}, {10, 1013}},
       "Error(s) in formation data\r\n\r\nThe Formation In slot 3 cannot be a COMPANY\r\n"
       "The Formation In slot 10 cannot be a COMPANY\r\n"},
      {2, {{1, 1005}}, "The item in slot 1 must be a UNIT and not a FORMATION"},
      {2,
       {{1, 4}, {2, 1000}, {4, 2500}},
       "Error(s) in formation data\r\n\r\nThe item in slot 2 names no formation\r\n"
       "The item in slot 4 names no formation\r\n"},
      {2, {{1, 4}, {3, 1012}, {4, 1014}}, ""},
      {3, {{1, 4}, {3, 1014}, {5, 999}}, ""},
  };
  for (const Case& c : cases) {
    gObatData.formations[20] = {};
    Formation(20, "Test", c.type);
    for (auto [slot, value] : c.slots)
      gOobFormations[20].slots[slot - 1] = static_cast<uint16_t>(value);
    gCurrentFormation = 20;
    w->ShowFormation();
    desktop_.ClearCalls();
    w->CommitButtonClick();
    if (*c.message) {
      ASSERT_GE(Messages().size(), 1) << c.message;
      EXPECT_EQ(Messages()[0], c.message);
      EXPECT_EQ(Messages().back(), "Formation data was NOT saved!");
    } else {
      EXPECT_TRUE(Messages().isEmpty()) << Messages().join("|").toStdString();
    }
  }
}

TEST_F(Records, SlotDescriptionsFollowTheFormationKind) {
  auto w = Opened(kPageFormations);
  SetName(gOobUnits[4].name, "Tank");
  Formation(12, "Platoon", 1);
  gOobFormations[12].fromMonth = 3;
  gOobFormations[12].fromYear = 80;
  gOobFormations[12].toMonth = 6;
  gOobFormations[12].toYear = 95;
  Formation(13, "Company", 2);
  Formation(20, "Test", 2);
  gCurrentFormation = 20;
  w->ShowFormation();
  struct Case {
    const char* type;
    int slot;
    const char* value;
    const char* name;
    const char* kind;
    const char* dates;
  };
  const Case cases[] = {
      {"2", 2, "4", "Tank", "unit", ""},
      {"2", 2, "1012", "Platoon", "Platoon", "3/80 to 6/95"},
      {"2", 2, "1013", "Company", "ERROR - Co in a Co!", ""},
      {"3", 2, "1012", "Platoon", "ERROR - Not a section!", ""},
      {"1", 2, "1012", "Platoon", "ERROR - form in plt!", ""},
      {"2", 2, "2500", "", "ERROR - no such formation!", ""},
      {"2", 2, "1000", "", "ERROR - no such formation!", ""},
      {"2", 2, "", "", "unit", ""},
      {"2", 1, "1012", "", "", "ERROR - form in slot 1!"},
  };
  // Shown at the window's own size, where every text must fit its column.
  w->resize(781, 656);
  w->show();
  for (const Case& c : cases) {
    w->Edit("FormTypeEdit")->setText(c.type);
    w->FormTypeEditExit();
    w->Edit(QString("FormSlot%1Edit").arg(c.slot))->setText(c.value);
    const QString k2 = QString("%1").arg(c.slot, 2, 10, QChar('0'));
    EXPECT_EQ(w->Label(QString("Formslot%1Label").arg(c.slot))->text(), c.name) << c.value;
    EXPECT_EQ(w->Label("Form" + k2 + "TypeLabel")->text(), c.kind) << c.value;
    EXPECT_EQ(w->Label("Form" + k2 + "DateLabel")->text(), c.dates) << c.value;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    for (const QString& label : {"Form" + k2 + "TypeLabel", "Form" + k2 + "DateLabel"}) {
      const QLabel* l = w->Label(label);
      EXPECT_GE(l->contentsRect().width(), l->fontMetrics().horizontalAdvance(l->text()))
          << label.toStdString() << ": " << l->text().toStdString();
    }
  }
  EXPECT_EQ(w->size(), QSize(781, 656));
  w->hide();
  EXPECT_EQ(Text(*w, "FormSlot2Edit"), "0");  // emptied, then set to 0

  // Kind notes.
  const std::pair<int, const char*> notes[] = {
      {3, "Second Rate Company (is allowed sub-formations of sections only)"},
      {2, "Company type formation (is allowed sub-formations of platoons or sections)"},
      {4, "Platoon type formation (may only contain units)"},
  };
  for (auto [type, note] : notes) {
    w->Edit("FormTypeEdit")->setText(QString::number(type));
    w->FormTypeEditExit();
    EXPECT_EQ(w->Label("LabelCo")->text(), note);
  }
  gCurrentFormation = 1;
  gOobFormations[1].type = 5;
  w->ShowFormation();
  EXPECT_EQ(w->Label("LabelCo")->text(),
            "First Formation (Battle Group HQ) - allowed sub-formations BUT NOT RECOMMENDED!");

  // Typing into slot 1 clamps to a unit number.
  w->Edit("FormSlot1Edit")->clear();
  QTest::keyClicks(w->Edit("FormSlot1Edit"), "1234");
  EXPECT_EQ(Text(*w, "FormSlot1Edit"), "999");
}

TEST_F(Records, NationFieldsAreNavyForTheLoadedNationOrAnEmptyUnit) {
  auto w = Opened(kPageUnits);
  gCurrentUnit = 9;
  struct Case {
    const char* nation;
    const char* unitClass;
    const char* name;
    bool navy;
  };
  const Case cases[] = {
      {"7", "4", "Tank", true}, {"5", "4", "Tank", false}, {"0", "0", "", true},
      {"0", "216", "", false},  {"0", "0", "Tank", false}, {"x", "0", "", true},
  };
  for (const Case& c : cases) {
    w->Edit("UnitnameEdit")->setText(c.name);
    w->Edit("UnitClassEdit")->setText(c.unitClass);
    w->Edit("UnitNationEdit")->setText("99");  // so that the next text is a change
    w->Edit("UnitNationEdit")->setText(c.nation);
    EXPECT_EQ(w->Label("UnitNationLabel")->styleSheet(), c.navy ? "color: navy;" : "color: maroon;")
        << c.nation << " " << c.unitClass << " " << c.name;
  }
  EXPECT_EQ(Text(*w, "UnitNationEdit"), "0");
  w->ShowPage(kPageFormations);
  w->Edit("FormNationEdit")->setText("7");
  EXPECT_EQ(w->Label("FormNationLabel")->styleSheet(), "color: navy;");
  w->Edit("FormNationEdit")->setText("8");
  EXPECT_EQ(w->Label("FormNationLabel")->styleSheet(), "color: maroon;");
}

TEST_F(Records, PickButtonsFillTheirEditsAndCancelChangesNothing) {
  auto w = Opened(kPageUnits);
  SetName(gOobWeapons[12].name, "7.62mm MG");
  gOobUnits[1].weapons[2] = 12;
  w->ShowUnit();
  auto click = [&](const char* button) { w->findChild<QToolButton*>(button)->click(); };
  Pick(*w, 12);
  click("UnitWpn3PickBtn");
  EXPECT_EQ(Text(*w, "UnitWpn3Edit"), "12");
  EXPECT_EQ(w->Label("UnitWpn3NameLbl")->text(), "7.62mm MG");
  for (const char* b :
       {"UnitWpn1PickBtn", "UnitWpn2PickBtn", "UnitWpn3PickBtn", "UnitWpn4PickBtn"}) {
    Pick(*w, -1);
    click(b);
  }
  EXPECT_EQ(Text(*w, "UnitWpn3Edit"), "12");
  Pick(*w, 0);
  click("UnitWpn3PickBtn");
  EXPECT_EQ(Text(*w, "UnitWpn3Edit"), "0");
  EXPECT_EQ(w->Label("UnitWpn3NameLbl")->text(), "");
  Pick(*w, 7);
  click("UnitPickMCBtn");
  EXPECT_EQ(Text(*w, "UnitMCEdit"), "7");
  EXPECT_EQ(w->Label("UnitMCLabel")->text(), "Ship");

  // Formation slots: the right button offers formations only to a company.
  w->ShowPage(kPageFormations);
  Formation(12, "Platoon", 1);
  Formation(2, "Plt", 1);
  gCurrentFormation = 2;
  w->ShowFormation();
  QTest::mouseClick(w->findChild<QToolButton*>("FormSlot5PickBtn"), Qt::RightButton);
  EXPECT_EQ(Text(*w, "FormSlot5Edit"), "0");
  EXPECT_TRUE(desktop_.ScriptUsedUp());
  w->Edit("FormTypeEdit")->setText("2");
  w->FormTypeEditExit();
  Pick(*w, 12);
  QTest::mouseClick(w->findChild<QToolButton*>("FormSlot5PickBtn"), Qt::RightButton);
  EXPECT_EQ(Text(*w, "FormSlot5Edit"), "1012");
  EXPECT_EQ(w->Label("Formslot5Label")->text(), "Platoon");
  EXPECT_EQ(w->Label("Form05TypeLabel")->text(), "Platoon");

  // The type button: formation 1 is the headquarters without a list.
  Pick(*w, 4);
  click("FormTypePickBtn");
  EXPECT_EQ(Text(*w, "FormTypeEdit"), "4");
  EXPECT_EQ(gCurrentFormationType, 4);
  Pick(*w, -1);
  click("FormTypePickBtn");
  EXPECT_EQ(Text(*w, "FormTypeEdit"), "4");
  gCurrentFormation = 1;
  w->ShowFormation();
  click("FormTypePickBtn");
  EXPECT_EQ(Text(*w, "FormTypeEdit"), "5");
  EXPECT_EQ(Messages().back(),
            "Formation 1 is the one and only Bn HQ\r\nAnd the only class 5 formation allowed");
}

}  // namespace
}  // namespace rwtest
