// The pick-nation, resolution and battle-date dialogs, alone and as the
// launcher uses them.
#include <QComboBox>
#include <QFontMetrics>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "setwright/date_dialog.h"
#include "setwright/dialog_title.h"
#include "setwright/nation_pick.h"
#include "setwright/oob_manager.h"
#include "setwright/resolution_dialog.h"
#include "tests/setwright/launcher_fixture.h"

namespace setwrighttest {
namespace {

// Returns the first item whose text equals name exactly, or null if none does; with duplicate
// names the earlier row wins.
QListWidgetItem* ItemNamed(QListWidget* list, const QString& name) {
  const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
  return found.isEmpty() ? nullptr : found.first();
}

// Scrolls first, because visualItemRect of a row out of view would point outside the viewport.
// With twice set, a plain click comes before the double click, as with a real mouse.
void ClickItem(QListWidget* list, QListWidgetItem* item, bool twice = false) {
  list->scrollToItem(item);
  const QPoint at = list->visualItemRect(item).center();
  if (twice) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
  } else {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
  }
}

// Nations 0 and -5 give -123 and 100 gives -321, while 1 and 99 give themselves back. Only 1 and
// 99 get stored, so 50 is not found, and 99 reads back the caller value 7.
TEST(NationPick, SetAndGetNationKeepOnlyNations1To99) {
  TFormNationPick pick;
  const struct {
    int n;
    int result;
  } cases[] = {{0, -123}, {-5, -123}, {100, -321}, {1, 1}, {99, 99}};
  for (const auto& c : cases) EXPECT_EQ(pick.SetNation(c.n, true, "N", 7), c.result) << c.n;
  NationDataStruct entry;
  ASSERT_TRUE(pick.GetNation(99, &entry));
  EXPECT_EQ(entry.nation, 99);
  EXPECT_EQ(entry.callerValue, 7);
  EXPECT_FALSE(pick.GetNation(50, &entry));
  EXPECT_FALSE(pick.GetNation(0, &entry));
  EXPECT_FALSE(pick.GetNation(100, &entry));
}

TEST_F(LauncherTest, PickNationListsNinetyNamesSortedByName) {
  CopyPictures();
  // Without the editor's file every name is "Unused".
  {
    auto w = Open();
    w->FormShow();
    QListWidget* list = w->NationPick()->ListView1();
    ASSERT_EQ(list->count(), 90);
    for (int i = 0; i < list->count(); ++i) EXPECT_EQ(list->item(i)->text(), "Unused");
  }
  CopyEditorSettings();
  auto w = Open();
  w->FormShow();
  TFormNationPick* pick = w->NationPick();
  QListWidget* list = pick->ListView1();
  ASSERT_EQ(list->count(), 90);
  // Each adjacent pair must compare in order, which proves the whole list is sorted ascending.
  for (int i = 1; i < list->count(); ++i)
    EXPECT_LE(list->item(i - 1)->text().compare(list->item(i)->text()), 0) << i;
  // The editor's file names 99 nations; the launcher reads only 90.
  EXPECT_FALSE(pick->GetNation(91, nullptr));
  NationDataStruct entry;
  ASSERT_TRUE(pick->GetNation(7, &entry));
  EXPECT_EQ(entry.name, "Westmark");
  EXPECT_EQ(entry.listRow, 6);  // in order of adding, not of the sorted list
  EXPECT_EQ(testenv::FileContents(SettingsFile()).find("obat"), std::string::npos);

  // A click takes the clicked item's nation, whatever its row.
  modal_.Then([&](QDialog& d) {
    EXPECT_EQ(pick->ChosenNation(), -1);
    ClickItem(list, ItemNamed(list, "Hallstein"));
    EXPECT_EQ(pick->ChosenNation(), 44);
    d.findChild<QPushButton*>("BitBtnOK")->click();
    return d.result();
  });
  // The button opens the pick dialog through the modal runner. After OK, the caption and
  // TQVPlayer0 take Hallstein's nation, 44.
  w->Button("SpeedButtonPlayerOne")->click();
  EXPECT_EQ(w->Button("SpeedButtonPlayerOne")->text(), "Hallstein");
  EXPECT_EQ(ReadKey("game", "TQVPlayer0"), 44);

  // OK without a click gives -1 and keeps the nation; so does Cancel after one.
  modal_.Then([](QDialog& d) {
    d.findChild<QPushButton*>("BitBtnOK")->click();
    return d.result();
  });
  modal_.Then([&](QDialog& d) {
    ClickItem(list, ItemNamed(list, "Borovia"));
    d.findChild<QPushButton*>("BitBtnCancel")->click();
    // After Cancel the chosen nation is -1 again, even though an item was clicked.
    EXPECT_EQ(pick->ChosenNation(), -1);
    return d.result();
  });
  w->Button("SpeedButtonPlayerOne")->click();
  w->Button("SpeedButtonPlayerOne")->click();
  EXPECT_EQ(ReadKey("game", "TQVPlayer0"), 44);

  // A double click chooses and closes with OK.
  modal_.Then([&](QDialog& d) {
    // The dialog is already hidden inside the step, so the double click alone accepted and closed
    // it.
    ClickItem(list, ItemNamed(list, "Carolan"), true);
    EXPECT_FALSE(d.isVisible());
    return d.result();
  });
  w->Button("SpeedButtonPlayerTwo")->click();
  EXPECT_EQ(w->Button("SpeedButtonPlayerTwo")->text(), "Carolan");
  EXPECT_EQ(ReadKey("game", "TQVPlayer1"), 12);
  // Every queued step ran, so each dialog the test expected was actually shown.
  EXPECT_TRUE(modal_.UsedUp());
}

TEST(ChooseResolution, SelectWidthMarksOneOfTheSix) {
  const struct {
    int width;
    int button;
    int chosen;
  } cases[] = {{1600, 6, 1600}, {800, 2, 800}, {1152, 4, 1152},
               {640, 1, 640},   {700, 1, 640}, {0, 1, 640}};
  for (const auto& c : cases) {
    // Each case uses a fresh dialog, so ChosenWidth is 1 before any selection. A width not among
    // the six, such as 700 or 0, marks button 1 and gives 640. The caption of button n is
    // kScreenWidthCaptions[n - 1].
    TFormChooseResolution dialog;
    EXPECT_EQ(dialog.ChosenWidth(), 1);
    dialog.SelectWidth(c.width);
    EXPECT_TRUE(dialog.RadioButton(c.button)->isChecked()) << c.width;
    EXPECT_EQ(dialog.ChosenWidth(), c.chosen) << c.width;
    EXPECT_EQ(dialog.RadioButton(c.button)->text(), kScreenWidthCaptions[c.button - 1]);
  }
}

// Each dialog is wide enough for its whole title beside the title bar's
// buttons, in the bold face title bars use.
TEST_F(LauncherTest, EveryDialogShowsItsWholeTitle) {
  CopyPictures();
  auto w = Open();
  TFormChooseResolution resolution;
  // The resolution dialog is built here, while the other three belong to the launcher.
  QDialog* dialogs[] = {&resolution, w->PickDate(), w->NationPick(), w->OobManager()};
  for (QDialog* d : dialogs) {
    // Shown, so that the width tested is the width it has on screen.
    d->show();
    QFont bold = d->font();
    bold.setBold(true);
    const int title = QFontMetrics(bold).horizontalAdvance(d->windowTitle());
    EXPECT_GE(d->width(), title + kTitleBarRoom) << d->windowTitle().toStdString();
    d->hide();
  }
}

TEST_F(LauncherTest, TheWidthMarkedWhenTheResolutionDialogClosesCounts) {
  CopyPictures();
  auto w = Open();
  // Closed by its close box after a click: the click still counts.
  modal_.Then([](QDialog& d) {
    auto& res = static_cast<TFormChooseResolution&>(d);
    EXPECT_TRUE(res.RadioButton(1)->isChecked());
    // The radio click sets 800. d.close() then ends the dialog with no button, yet the launcher
    // still takes the marked width.
    QTest::mouseClick(res.RadioButton(2), Qt::LeftButton);
    d.close();
    return d.result();
  });
  w->Button("SpeedButtonScreenWidth")->click();
  EXPECT_EQ(w->Button("SpeedButtonScreenWidth")->text(), "800 x 600");
  EXPECT_EQ(ReadKey("Screen", "ScreenWidth"), 800);
  modal_.Then([](QDialog& d) {
    auto& res = static_cast<TFormChooseResolution&>(d);
    // The second opening starts with 800 marked, the width stored by the first.
    EXPECT_TRUE(res.RadioButton(2)->isChecked());
    res.RadioButton(6)->click();
    res.findChild<QPushButton*>("ButtonOK")->click();
    return d.result();
  });
  w->Button("SpeedButtonScreenWidth")->click();
  EXPECT_EQ(w->Button("SpeedButtonScreenWidth")->text(), "1600 x 1280");
  EXPECT_EQ(ReadKey("Screen", "ScreenWidth"), 1600);
  EXPECT_TRUE(modal_.UsedUp());
}

TEST_F(LauncherTest, BattleDateIsStoredOnOkOnly) {
  CopyPictures();
  // The month is stored as 3, and the year as an offset from 1900, so 80 means 1980.
  dir_.Write("game data/Voskgame.ini", "[game]\nTQVScenarioMonth=3\nTQVScenarioYear=80\n");
  auto w = Open();
  TFormPickDate* date = w->PickDate();
  // The year list runs from 1946 to 2020, which is 75 entries.
  ASSERT_EQ(date->ComboBoxYear()->count(), 75);
  EXPECT_EQ(date->ComboBoxYear()->itemText(0), "1946");
  EXPECT_EQ(date->ComboBoxYear()->itemText(74), "2020");
  EXPECT_EQ(date->ComboBoxMonth()->currentText(), "March");
  EXPECT_EQ(date->ComboBoxYear()->currentText(), "1980");
  EXPECT_EQ(w->Button("SpeedButtonYrMonth")->text(), "March 1980");

  // Cancel keeps the stored date but the lists keep their new selections.
  modal_.Then([&](QDialog& d) {
    // Month index 10 is November, since index 0 is January. Year index 74 is 2020.
    date->ComboBoxMonth()->setCurrentIndex(10);
    date->ComboBoxYear()->setCurrentIndex(74);
    d.findChild<QPushButton*>("BitBtnCancel")->click();
    return d.result();
  });
  w->Button("SpeedButtonYrMonth")->click();
  EXPECT_EQ(ReadKey("game", "TQVScenarioMonth"), 3);
  EXPECT_EQ(ReadKey("game", "TQVScenarioYear"), 80);
  EXPECT_EQ(w->Button("SpeedButtonYrMonth")->text(), "March 1980");

  modal_.Then([&](QDialog& d) {
    // The reopened dialog still shows what was picked before Cancel. OK then stores month 11 and
    // year 2020 - 1900 = 120.
    EXPECT_EQ(date->ComboBoxMonth()->currentText(), "November");
    d.findChild<QPushButton*>("BitBtnOK")->click();
    return d.result();
  });
  w->Button("SpeedButtonYrMonth")->click();
  EXPECT_EQ(ReadKey("game", "TQVScenarioMonth"), 11);
  EXPECT_EQ(ReadKey("game", "TQVScenarioYear"), 120);
  EXPECT_EQ(w->Button("SpeedButtonYrMonth")->text(), "November 2020");
  EXPECT_TRUE(modal_.UsedUp());
}

}  // namespace
}  // namespace setwrighttest
