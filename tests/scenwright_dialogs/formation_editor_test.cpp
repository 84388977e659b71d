// The formation editor: the formation list and level, the sub-units and the
// jump to their leaders, the leader grid with its checked write-back, the
// leader search and the two dialogs it opens.
#include "scenwright/formation_editor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTimer>

#include "save/save_container.h"
#include "scenwright/leader_ratings.h"
#include "scenwright/renationalise.h"
#include "tests/scenwright_dialogs/dialog_fixture.h"
#include "world/random.h"

namespace scentest {
namespace {

using FormationEditor = DialogTest;
using scendlg::CellText;

class Editor {
 public:
  explicit Editor(TFormScenutilMain* main) : form(new TFormFormeditor(main)) { form->FormShow(); }
  ~Editor() { delete form; }
  void Cell(int leader, int col, const QString& text) {
    scendlg::SetCell(form->StringGridLeaders, leader + 1, col, text);
  }
  QString Cell(int leader, int col) const { return CellText(form->StringGridLeaders, leader + 1, col); }
  TFormFormeditor* form;
};

TEST_F(FormationEditor, ListsFormationsAndShowsOneWithItsUnits) {
  gForm[1].kind = 7;
  Editor e(window_.get());
  QListWidget* list = e.form->CheckListBoxforms;
  ASSERT_EQ(list->count(), 400);
  EXPECT_EQ(list->item(0)->text(), "0 - A -> First Platoon level = 0 Platoon");
  EXPECT_EQ(list->item(1)->text(), "1 - B -> Company HQ level = 7 UNKNOWN!");
  EXPECT_EQ(list->item(3)->text(), "3 - INACTIVE - ");
  EXPECT_EQ(e.form->PageControl1->currentIndex(), 1);  // "Leaders" first

  gLeader[0].rank = 4;
  std::snprintf(gLeader[0].name, sizeof gLeader[0].name, "Smith\nJr");
  list->setCurrentRow(0);
  e.form->CheckListBoxformsClick();
  EXPECT_EQ(e.form->PanelFormname->text(), "0 - A -> First Platoon Units= 3");
  ASSERT_EQ(e.form->ListBoxSubUnits->count(), 3);
  EXPECT_EQ(e.form->ListBoxSubUnits->item(1)->text(), "1 - A1> Tank Two : Testland (Leader 1 Leader 1)");
  EXPECT_EQ(e.form->ListBoxSubUnits->item(0)->text().right(16), "(Leader 0 Smith)");
  EXPECT_EQ(e.form->EditShowleaderID->text(), "0");
  EXPECT_EQ(e.form->EditShowleadername->text(), "Smith");
  EXPECT_EQ(e.form->EditShowleaderrankString->text(), "2nd Lt.");
  EXPECT_EQ(e.form->EditCmdUnitName->text(), "Tank One");
  EXPECT_EQ(e.form->ComboBoxFormLevel->currentIndex(), 0);

  // A formation of no units in use; a commander and a headquarters outside
  // the tables show their numbers and no names.
  MakeFormation(5, 0, 5, "Empty", 3, 1200);
  gForm[5].commander = -4;
  e.form->FillFormationList();
  list->setCurrentRow(5);
  e.form->CheckListBoxformsClick();
  EXPECT_EQ(e.form->PanelFormname->text(), "5 - F -> Empty Units= 0");
  EXPECT_EQ(e.form->ListBoxSubUnits->count(), 0);
  EXPECT_EQ(e.form->EditShowleaderID->text(), "-4");
  EXPECT_EQ(e.form->EditShowleadername->text(), "");
  EXPECT_EQ(e.form->EditCmdUnitID->text(), "1200");
  EXPECT_EQ(e.form->EditCmdUnitName->text(), "");
}

TEST_F(FormationEditor, SetsNameAndLevelAndUpdatesTickedRows) {
  Editor e(window_.get());
  QListWidget* list = e.form->CheckListBoxforms;
  list->setCurrentRow(0);
  e.form->CheckListBoxformsClick();
  e.form->EditFormName->setText("Renamed");
  e.form->ComboBoxFormLevel->setCurrentIndex(2);  // "2 = UNUSED!" stores 1
  e.form->SpeedButtonSetFormationnameClick();
  EXPECT_STREQ(gForm[0].name, "Renamed");
  EXPECT_EQ(gForm[0].kind, 1);
  EXPECT_EQ(list->item(0)->text(), "0 - A -> Renamed level = 1 Company");
  EXPECT_EQ(list->currentRow(), 0);

  // Only ticked rows change, and the rebuilt list has no ticks.
  list->item(1)->setCheckState(Qt::Checked);
  list->item(2)->setCheckState(Qt::Checked);
  e.form->ComboBoxFormLevel->setCurrentIndex(3);
  e.form->BitBtnCheckedClick();
  EXPECT_EQ(gForm[0].kind, 1);
  EXPECT_EQ(gForm[1].kind, 3);
  EXPECT_EQ(gForm[2].kind, 3);
  for (int n = 0; n < 400; ++n) {
    if (list->item(n)->checkState() != Qt::Unchecked) ADD_FAILURE() << n;
  }
  EXPECT_EQ(list->currentRow(), 0);

  // A typed level that is none of the entries is refused rather than
  // stored as the unknown level 255.
  e.form->ComboBoxFormLevel->setEditText("9 = Army");
  e.form->EditFormName->setText("Other");
  e.form->SpeedButtonSetFormationnameClick();
  EXPECT_STREQ(gForm[0].name, "Renamed");
  EXPECT_EQ(gForm[0].kind, 1);
  list->item(2)->setCheckState(Qt::Checked);
  e.form->BitBtnCheckedClick();
  EXPECT_EQ(gForm[2].kind, 3);
  EXPECT_EQ(desktop_.MessageTexts(),
            QStringList({"Choose a formation level from the list.",
                         "Choose a formation level from the list."}));
}

TEST_F(FormationEditor, LeaderGridShowsLeadersUnitsAndRepairsNations) {
  gLeader[2].nation = 120;
  gLeader[2].kills = 300;
  gUnit[5] = gUnit[1];  // a second unit led by leader 1: the last one shows
  std::snprintf(gUnit[5].name, sizeof gUnit[5].name, "Second");
  gUnit[5].morale = 33;
  Editor e(window_.get());
  QTableWidget* g = e.form->StringGridLeaders;
  ASSERT_EQ(g->rowCount(), 1001);
  ASSERT_EQ(g->columnCount(), 15);
  EXPECT_EQ(CellText(g, 0, 2), "*Name");
  EXPECT_EQ(CellText(g, 0, 14), "Unit Exp.");
  EXPECT_EQ(e.Cell(2, 3), "120");
  EXPECT_EQ(e.Cell(2, 4), "Unknown");  // nation 0
  EXPECT_EQ(gLeader[2].nation, 0);
  EXPECT_EQ(e.Cell(2, 10), "300");
  EXPECT_EQ(e.Cell(1, 11), "5");
  EXPECT_EQ(e.Cell(1, 12), "Second");
  EXPECT_EQ(e.Cell(1, 13), "33");
  EXPECT_EQ(e.Cell(4, 0), "4");
  EXPECT_EQ(e.Cell(4, 1), "No");
  EXPECT_EQ(e.Cell(4, 2), "");
}

// Edits to a formation and its leaders reach the game tables, and a
// scenario saved with them loads back with them.
TEST_F(FormationEditor, EditedLeadersAndFormationSurviveSaveAndLoad) {
  Editor e(window_.get());
  e.form->CheckListBoxforms->setCurrentRow(1);
  e.form->CheckListBoxformsClick();
  e.form->EditFormName->setText("Iron Company");
  e.form->ComboBoxFormLevel->setCurrentIndex(3);
  e.form->SpeedButtonSetFormationnameClick();
  e.Cell(3, 2, "Major Payne");
  e.Cell(3, 5, "7");
  e.Cell(3, 6, "88");
  e.Cell(3, 7, "61");
  e.Cell(3, 8, "62");
  e.Cell(3, 9, "63");
  e.Cell(3, 10, "200");
  e.Cell(4, 5, "9");     // a leader not in use is not read
  ASSERT_TRUE(e.form->SpeedButtonSaveLeaderClick());
  EXPECT_TRUE(desktop_.MessageTexts().isEmpty());
  EXPECT_EQ(gLeader[1].rank, 3);
  EXPECT_EQ(gLeader[4].rank, 0);

  ASSERT_TRUE(SaveContainer(SAVE_SCENARIO, 7, 0, gDefaultChunks)) << gContainerError;
  std::memset(gForm, 0, sizeof gForm);
  std::memset(gLeader, 0, sizeof gLeader);
  ASSERT_TRUE(LoadContainer(SAVE_SCENARIO, 7, 0, gDefaultChunks)) << gContainerError;
  EXPECT_STREQ(gForm[1].name, "Iron Company");
  EXPECT_EQ(gForm[1].kind, 3);
  const LeaderRecord l = gLeader[3];
  EXPECT_STREQ(l.name, "Major Payne");
  EXPECT_EQ(l.rank, 7);
  EXPECT_EQ(l.rally, 88);
  EXPECT_EQ(l.infantryCommand, 61);
  EXPECT_EQ(l.armourCommand, 62);
  EXPECT_EQ(l.artilleryCommand, 63);
  EXPECT_EQ(int{l.kills}, 200);

  // The editor shows what was loaded.
  e.form->FormShow();
  EXPECT_EQ(e.Cell(3, 2), "Major Payne");
  EXPECT_EQ(e.form->CheckListBoxforms->item(1)->text(), "1 - B -> Iron Company level = 3 Force HQ");
}

// A value its field cannot hold is refused with a message and nothing of the
// grid is written, rather than being cut down to fit.
TEST_F(FormationEditor, LeaderGridRefusesValuesItsFieldsCannotHold) {
  struct Case {
    int col;
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {5, "12", "Leader 2: Rank takes a whole number from 0 to 10, not \"12\". Nothing was saved."},
      {5, "-3", "Leader 2: Rank takes a whole number from 0 to 10, not \"-3\". Nothing was saved."},
      {5, "x", "Leader 2: Rank takes a whole number from 0 to 10, not \"x\". Nothing was saved."},
      {6, "256", "Leader 2: Rally takes a whole number from 0 to 255, not \"256\". Nothing was saved."},
      {6, "99999999999",
       "Leader 2: Rally takes a whole number from 0 to 255, not \"99999999999\". Nothing was saved."},
      {9, "-1", "Leader 2: Art Cmd takes a whole number from 0 to 255, not \"-1\". Nothing was saved."},
      // Kills are a 16-bit count.
      {10, "65536", "Leader 2: Kills takes a whole number from 0 to 65535, not \"65536\". Nothing was saved."},
      {2, "Sixteen chars ab",
       "Leader 2: a name holds at most 15 characters. Nothing was saved."},
  };
  Editor e(window_.get());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    e.form->FillLeaderGrid();
    e.Cell(0, 6, "99");  // an earlier row's good edit is not written either
    e.Cell(2, c.col, c.text);
    desktop_.ClearCalls();
    EXPECT_FALSE(e.form->SpeedButtonSaveLeaderClick());
    EXPECT_EQ(desktop_.MessageTexts(), QStringList(c.message));
    EXPECT_EQ(gLeader[0].rally, 50);
    EXPECT_EQ(gLeader[2].rank, 3);
    EXPECT_STREQ(gLeader[2].name, "Leader 2");
    EXPECT_EQ(e.form->StringGridLeaders->currentRow(), 3);
    EXPECT_EQ(e.form->StringGridLeaders->currentColumn(), c.col);
  }
  // The limits themselves are taken.
  e.form->FillLeaderGrid();
  e.Cell(2, 5, "10");
  e.Cell(2, 10, "65535");
  e.Cell(2, 2, "Fifteen chars a");
  EXPECT_TRUE(e.form->SpeedButtonSaveLeaderClick());
  EXPECT_EQ(gLeader[2].rank, 10);
  EXPECT_EQ(int{gLeader[2].kills}, 65535);
  EXPECT_STREQ(gLeader[2].name, "Fifteen chars a");
}

// A leader whose tally passed 255 in play keeps it, and the other
// leaders' edits are saved beside it.
TEST_F(FormationEditor, AVeteransKillsNeitherBlockTheSaveNorShrink) {
  for (const uint16_t kills : {256, 300, 4000}) {
    SCOPED_TRACE(kills);
    gLeader[2].kills = kills;
    Editor e(window_.get());
    e.Cell(0, 6, "77");
    desktop_.ClearCalls();
    EXPECT_TRUE(e.form->SpeedButtonSaveLeaderClick());
    EXPECT_TRUE(desktop_.MessageTexts().isEmpty()) << desktop_.MessageTexts().join("|").toStdString();
    EXPECT_EQ(gLeader[0].rally, 77);
    EXPECT_EQ(int{gLeader[2].kills}, kills);
  }
}

// The formation shown on the Formations tab follows the leader data saved
// from the grid: its commander's name and rank, and the sub-unit list.
TEST_F(FormationEditor, TheShownFormationFollowsSavedLeaderData) {
  Editor e(window_.get());
  e.form->CheckListBoxforms->setCurrentRow(0);
  e.form->CheckListBoxformsClick();
  ASSERT_EQ(e.form->EditShowleadername->text(), "Leader 0");
  e.Cell(0, 2, "Major Payne");
  e.Cell(0, 5, "7");
  ASSERT_TRUE(e.form->SpeedButtonSaveLeaderClick());
  EXPECT_EQ(e.form->EditShowleadername->text(), "Major Payne");
  EXPECT_EQ(e.form->EditShowleaderrank->text(), "7");
  EXPECT_EQ(e.form->EditShowleaderrankString->text(), "Maj.");
  ASSERT_GT(e.form->ListBoxSubUnits->count(), 0);
  EXPECT_TRUE(e.form->ListBoxSubUnits->item(0)->text().contains("Major Payne"));
}

TEST_F(FormationEditor, DoubleClickOnASubUnitShowsItsLeader) {
  gUnit[2].leader = 1500;  // a leader number past the table
  Editor e(window_.get());
  e.form->PageControl1->setCurrentIndex(0);
  e.form->CheckListBoxforms->setCurrentRow(0);
  e.form->CheckListBoxformsClick();
  e.form->ListBoxSubUnits->setCurrentRow(1);
  e.form->ListBoxSubUnitsDblClick();
  EXPECT_EQ(e.form->PageControl1->currentIndex(), 1);
  EXPECT_EQ(e.form->StringGridLeaders->currentRow(), 2);
  EXPECT_EQ(e.form->StringGridLeaders->currentColumn(), 1);

  e.form->PageControl1->setCurrentIndex(0);
  e.form->ListBoxSubUnits->setCurrentRow(2);
  EXPECT_EQ(e.form->ListBoxSubUnits->item(2)->text(), "2 - A2> Tank Three : Testland (Leader 1500 )");
  e.form->ListBoxSubUnitsDblClick();
  EXPECT_EQ(e.form->PageControl1->currentIndex(), 0);
  e.form->ListBoxSubUnits->setCurrentRow(-1);
  e.form->ListBoxSubUnitsDblClick();
  EXPECT_EQ(e.form->PageControl1->currentIndex(), 0);
  EXPECT_EQ(e.form->StringGridLeaders->currentRow(), 2);
}

TEST_F(FormationEditor, FindLeaderSteps) {
  std::snprintf(gLeader[0].name, sizeof gLeader[0].name, "Miller");
  std::snprintf(gLeader[3].name, sizeof gLeader[3].name, "Hans MILLER");
  Editor e(window_.get());
  e.form->EditLeaderFind->setText("  miller ");
  e.form->SpeedButtonLeaderSearchClick();  // leaders 1..999 first
  EXPECT_EQ(e.form->LeaderSearchPos, 3);
  EXPECT_EQ(e.form->StringGridLeaders->currentRow(), 4);
  EXPECT_EQ(e.form->StringGridLeaders->currentColumn(), 2);
  e.form->SpeedButtonLeaderSearchClick();  // then round to leader 0
  EXPECT_EQ(e.form->LeaderSearchPos, 0);
  EXPECT_EQ(e.form->StringGridLeaders->currentRow(), 1);
  e.form->SpeedButtonLeaderSearchClick();
  EXPECT_EQ(e.form->LeaderSearchPos, 3);

  e.form->StringGridLeaders->setCurrentCell(7, 7);
  e.form->EditLeaderFind->setText("   ");  // blanks find nothing
  e.form->SpeedButtonLeaderSearchClick();
  e.form->EditLeaderFind->setText("nobody");
  e.form->SpeedButtonLeaderSearchClick();
  EXPECT_EQ(e.form->StringGridLeaders->currentRow(), 7);
  e.form->EditLeaderFind->clear();
  const int pos = e.form->LeaderSearchPos;
  e.form->SpeedButtonLeaderSearchClick();
  EXPECT_EQ(e.form->LeaderSearchPos, pos);
}

TEST_F(FormationEditor, LeadersRenationalise) {
  Editor e(window_.get());
  EXPECT_TRUE(e.form->ApplyLeaderRenationalise(kNation, 14));
  EXPECT_EQ(gLeader[0].nation, 14);
  EXPECT_EQ(gLeader[3].nation, 14);
  EXPECT_EQ(gLeader[10].nation, kEnemyNation);
  gLeader[4].nation = 14;  // not in use: untouched
  EXPECT_TRUE(e.form->ApplyLeaderRenationalise(300, 1));
  EXPECT_EQ(gLeader[0].nation, 14);
  // A nation number past the nations is refused rather than stored.
  for (int to : {150, 300, -1}) {
    desktop_.ClearCalls();
    EXPECT_FALSE(e.form->ApplyLeaderRenationalise(14, to));
    EXPECT_EQ(desktop_.MessageTexts(),
              QStringList(QString("Nation %1 is out of range (0 to 99). No leader was changed.").arg(to)));
    EXPECT_EQ(gLeader[0].nation, 14);
  }
}

// The dialog's control of that name, made when the dialog has none yet.
template <typename T>
T* ChildOf(QWidget* dialog, const char* name) {
  T* w = dialog->findChild<T*>(name);
  if (!w) {
    w = new T(dialog);
    w->setObjectName(name);
  }
  return w;
}

// "Renationalise" from the editor: the units' choices are greyed while the
// dialog is up, and on OK the leaders of the first nation take the second.
TEST_F(FormationEditor, RenationaliseDialogMovesLeaders) {
  QDialog* renat = window_->FormRenationalise;
  auto* idTag = ChildOf<QCheckBox>(renat, "CheckBoxIDTag");
  auto* hexes = ChildOf<QCheckBox>(renat, "CheckBoxChangeVictoryHexes");
  auto* from = ChildOf<QLineEdit>(renat, "EditNatOne");
  auto* to = ChildOf<QLineEdit>(renat, "EditNatTwo");
  Editor e(window_.get());
  bool greyed = false;
  QTimer::singleShot(0, renat, [&] {
    greyed = !idTag->isEnabled() && !hexes->isEnabled();
    from->setText(" 12 ");
    to->setText("15");
    renat->accept();
  });
  e.form->SpeedButtonRenatClick();
  EXPECT_TRUE(greyed);
  EXPECT_TRUE(idTag->isEnabled());
  EXPECT_TRUE(hexes->isEnabled());
  EXPECT_EQ(gLeader[0].nation, 15);
  EXPECT_EQ(gLeader[10].nation, kEnemyNation);
  EXPECT_EQ(e.Cell(0, 3), "15");

  // Cancel changes nothing.
  QTimer::singleShot(0, renat, [&] {
    from->setText("15");
    to->setText("20");
    renat->reject();
  });
  e.form->SpeedButtonRenatClick();
  EXPECT_EQ(gLeader[0].nation, 15);
  EXPECT_TRUE(idTag->isEnabled());
}

// "Ratings" from the editor: after OK the grid and the report show the new
// values.
TEST_F(FormationEditor, RatingsRefreshTheLeaderGrid) {
  Editor e(window_.get());
  TFormLeaderRandom* ratings = window_->FormLeaderRandom;
  QTimer::singleShot(0, ratings, [ratings] {
    ratings->EditNatOne->setText("12");
    for (auto& row : ratings->Rows) row.range->setChecked(false);
    ratings->Rows[TFormLeaderRandom::kRally].low->setText("77");
    ratings->Rows[TFormLeaderRandom::kMorale].low->setText("41");
    ratings->ButtonOKClick();
  });
  e.form->SpeedButtonRandomLeadersClick();
  EXPECT_EQ(gLeader[0].rally, 77);
  EXPECT_EQ(e.Cell(0, 6), "77");
  EXPECT_EQ(e.Cell(0, 13), "41");
  EXPECT_EQ(e.Cell(10, 6), "50");  // the other nation's leader
}

// Leader cells typed and not saved are asked about before the window
// closes or a dialog fills the grid again: Yes saves them, No drops them,
// Cancel keeps the window and the cells as they are.
TEST_F(FormationEditor, TypedLeaderCellsAreAskedAboutBeforeTheyAreDropped) {
  const QString question = "The leader changes are not saved.\nSave them?";
  Editor e(window_.get());
  e.form->show();
  e.form->reject();
  EXPECT_FALSE(e.form->isVisible()) << "nothing typed: no question";
  EXPECT_TRUE(desktop_.MessageTexts().isEmpty());

  const struct {
    const char* name;
    toolkit::MessageButton answer;
    bool closes;
    int rally;
  } cases[] = {
      {"Cancel", toolkit::kButtonCancel, false, 50},
      {"No", toolkit::kButtonNo, true, 50},
      {"Yes", toolkit::kButtonYes, true, 99},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    gLeader[0].rally = 50;
    e.form->show();
    e.Cell(0, 6, "99");
    desktop_.ClearCalls();
    desktop_.AnswerMessage(c.answer);
    e.form->reject();  // Escape or the window's close button
    ASSERT_EQ(desktop_.MessageTexts(), QStringList{question});
    EXPECT_EQ(desktop_.calls()[0].buttons,
              toolkit::kButtonYes | toolkit::kButtonNo | toolkit::kButtonCancel);
    EXPECT_EQ(e.form->isVisible(), !c.closes);
    EXPECT_EQ(gLeader[0].rally, c.rally);
    if (!c.closes) {
      EXPECT_EQ(e.Cell(0, 6), "99") << "kept as typed";
    }
    e.form->hide();
  }

  // Yes with a value the field cannot take: the save is refused and the
  // window stays open with the cell.
  e.form->show();
  e.Cell(0, 5, "77");
  desktop_.ClearCalls();
  desktop_.AnswerMessage(toolkit::kButtonYes);
  desktop_.AnswerMessage(toolkit::kButtonOk);
  e.form->accept();
  EXPECT_EQ(desktop_.MessageTexts().size(), 2);
  EXPECT_TRUE(e.form->isVisible());
  EXPECT_EQ(e.Cell(0, 5), "77");

  // Ratings would fill the grid again: Cancel keeps the cell and opens
  // nothing.
  bool opened = false;
  QTimer::singleShot(0, window_->FormLeaderRandom, [&] {
    opened = true;
    window_->FormLeaderRandom->reject();
  });
  desktop_.ClearCalls();
  desktop_.AnswerMessage(toolkit::kButtonCancel);
  e.form->SpeedButtonRandomLeadersClick();
  EXPECT_EQ(desktop_.MessageTexts(), QStringList{question});
  EXPECT_FALSE(opened);
  EXPECT_EQ(e.Cell(0, 5), "77");
  e.form->SpeedButtoncancelleaderClick();  // the grid's own Cancel drops them, unasked
  EXPECT_EQ(e.Cell(0, 5), "3");
  desktop_.ClearCalls();
  e.form->accept();
  EXPECT_FALSE(e.form->isVisible());
  EXPECT_TRUE(desktop_.MessageTexts().isEmpty());
}

// A formation name or level typed and not Set is asked about before another
// formation is shown or the window closes (Yes sets it, No drops it, Cancel
// keeps it on screen); Save Leader and Update Checked show the formation
// again without dropping it.
TEST_F(FormationEditor, TypedFormationNameAndLevelAreAskedAboutBeforeTheyAreDropped) {
  const QString question = "The formation name and level are not set.\nSet them?";
  Editor e(window_.get());
  QListWidget* list = e.form->CheckListBoxforms;
  auto showRow = [&](int n) {
    list->setCurrentRow(n);
    e.form->CheckListBoxformsClick();
  };
  showRow(0);
  showRow(1);
  EXPECT_TRUE(desktop_.MessageTexts().isEmpty()) << "nothing typed: no question";

  const struct {
    const char* name;
    toolkit::MessageButton answer;
    int shown;
    const char* stored;
    int storedKind;
  } cases[] = {
      {"Cancel", toolkit::kButtonCancel, 0, "First Platoon", 0},
      {"No", toolkit::kButtonNo, 1, "First Platoon", 0},
      {"Yes", toolkit::kButtonYes, 1, "Typed", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::snprintf(gForm[0].name, sizeof gForm[0].name, "First Platoon");
    gForm[0].kind = 0;
    showRow(0);
    e.form->EditFormName->setText("Typed");
    e.form->ComboBoxFormLevel->setCurrentIndex(3);
    desktop_.ClearCalls();
    desktop_.AnswerMessage(c.answer);
    showRow(1);
    ASSERT_EQ(desktop_.MessageTexts(), QStringList{question});
    EXPECT_EQ(desktop_.calls()[0].buttons,
              toolkit::kButtonYes | toolkit::kButtonNo | toolkit::kButtonCancel);
    EXPECT_EQ(list->currentRow(), c.shown);
    EXPECT_STREQ(gForm[0].name, c.stored);
    EXPECT_EQ(gForm[0].kind, c.storedKind);
    if (c.shown == 0) {
      EXPECT_EQ(e.form->EditFormName->text(), "Typed") << "kept as typed";
    }
    if (c.shown == 1) {
      EXPECT_EQ(e.form->EditFormName->text(), "Company HQ");
    }
  }

  // Save Leader and Update Checked show the formation again: the typed
  // name stays, unasked, and is still set later.
  showRow(0);
  e.form->EditFormName->setText("Kept");
  desktop_.ClearCalls();
  ASSERT_TRUE(e.form->SpeedButtonSaveLeaderClick());
  EXPECT_EQ(e.form->EditFormName->text(), "Kept");
  list->item(2)->setCheckState(Qt::Checked);
  e.form->ComboBoxFormLevel->setCurrentIndex(1);
  e.form->BitBtnCheckedClick();
  EXPECT_EQ(gForm[2].kind, 1);
  EXPECT_EQ(e.form->EditFormName->text(), "Kept");
  EXPECT_TRUE(desktop_.MessageTexts().isEmpty());

  // Closing asks too; Yes sets, and a window without typed fields closes
  // unasked.
  e.form->show();
  showRow(0);
  e.form->EditFormName->setText("On Close");
  desktop_.AnswerMessage(toolkit::kButtonCancel);
  e.form->reject();
  EXPECT_TRUE(e.form->isVisible());
  desktop_.AnswerMessage(toolkit::kButtonYes);
  e.form->reject();
  EXPECT_FALSE(e.form->isVisible());
  EXPECT_STREQ(gForm[0].name, "On Close");
  EXPECT_EQ(desktop_.MessageTexts(), QStringList({question, question}));
  desktop_.ClearCalls();
  e.form->show();
  e.form->accept();
  EXPECT_FALSE(e.form->isVisible());
  EXPECT_TRUE(desktop_.MessageTexts().isEmpty());
}

}  // namespace
}  // namespace scentest
