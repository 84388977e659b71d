// The dialogs that stay open beside the report (Change Unit Data, Icon
// Search, the problem list) always stand for the scenario loaded: a Load
// fills them again, and when the loaded scenario is dropped or the window
// closes they close.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <cstring>
#include <functional>

#include "flow/game_resources.h"
#include "scenwright/change_unit_data.h"
#include "scenwright/icon_search.h"
#include "scenwright/problem_units.h"
#include "tests/scenwright/scen_fixture.h"
#include "world/units.h"

namespace scentest {
namespace {

using toolkit::kButtonOk;

class OpenDialogsTest : public ScenwrightTest {
 protected:
  // Slot 3 "Hill 112" as made; slot 4 "The Bridge" whose tank is named
  // otherwise and whose fighter slot holds nothing.
  TFormScenutilMain& TwoScenarios() {
    MakeScenario(3, "Hill 112");
    MakeScenario(4, "The Bridge", [] {
      std::memset(gUnit[kTank].name, 0, sizeof gUnit[kTank].name);
      std::memcpy(gUnit[kTank].name, "Bridge Tank", 11);
      gUnit[kFighter].experience = 17;
    });
    TFormScenutilMain& w = Window();
    w.FillScenarioList();
    LoadSlot(3);
    return w;
  }
  static QString Row(TFormScenutilMain& w, int u) {
    return w.FormCUD->CheckListBoxUnit->item(u)->text();
  }
};

// The fault: a unit ticked in the list of the scenario before changed the
// unit of the same number in the one loaded after, whatever it was.
TEST_F(OpenDialogsTest, ALoadFillsTheOpenDialogsWithTheNewScenario) {
  TFormScenutilMain& w = TwoScenarios();
  w.SpeedButtonCUD->click();
  w.SpeedButtonIconSearch->click();
  w.SpeedButtonproblemListClick();
  TFormCUD& change = *w.FormCUD;
  ASSERT_TRUE(Row(w, kTank).contains("Medium Tank"));
  change.CheckListBoxUnit->item(kTank)->setCheckState(Qt::Checked);
  change.CheckListBoxUnit->setCurrentRow(kTank);
  change.CheckListBoxUnitClick();
  ASSERT_EQ(change.LabelName1->text(), "Medium Tank");
  w.FormSearchIcon->EditFindIcon->setText(
      QString::number(static_cast<uint16_t>(gUnit[kTank].icon)));
  w.FormSearchIcon->BitBtnGo->click();
  ASSERT_FALSE(w.FormSearchIcon->Memo1->toPlainText().isEmpty());

  LoadSlot(4);
  ASSERT_EQ(w.LoadedSlot, 4);
  EXPECT_TRUE(change.isVisible()) << "it follows the scenario rather than closing";
  EXPECT_TRUE(Row(w, kTank).contains("Bridge Tank")) << Row(w, kTank).toStdString();
  EXPECT_EQ(change.CheckListBoxUnit->item(kTank)->checkState(), Qt::Unchecked)
      << "nothing ticked for the scenario before";
  EXPECT_EQ(change.LabelName1->text().toStdString(), "") << "no details of the unit before";
  EXPECT_TRUE(w.FormSearchIcon->Memo1->toPlainText().isEmpty())
      << "no results of the scenario before";
  const QString problems = w.FormListProblemUnits->MemoListProblem->toPlainText();
  w.FormListProblemUnits->FormShow();
  EXPECT_EQ(w.FormListProblemUnits->MemoListProblem->toPlainText(), problems)
      << "the list of the new one";

  // Ticking a row now changes the unit the row shows.
  ASSERT_GT(change.ListBoxTargetTypes->count(), 0);
  change.ListBoxTargetTypes->setCurrentRow(0);
  change.CheckListBoxUnit->item(kTank)->setCheckState(Qt::Checked);
  change.BitBtnOKClick();
  EXPECT_TRUE(Row(w, kTank).contains(QString::fromLatin1(gUnit[kTank].name)));
  EXPECT_EQ(gUnit[kFighter].experience, 17) << "no other unit of The Bridge changed";
  change.close();
  w.FormSearchIcon->close();
  w.FormListProblemUnits->close();
}

// With no scenario loaded (the slot deleted, a load that failed, the
// window closed) there is nothing for them to stand for: they close.
TEST_F(OpenDialogsTest, TheyCloseWhenTheLoadedScenarioIsDroppedOrTheWindowCloses) {
  const struct {
    const char* name;
    std::function<void(TFormScenutilMain&)> drop;
  } cases[] = {
      {"the slot deleted",
       [this](TFormScenutilMain& w) {
         w.FillSlotLists();
         w.ListViewMoveSource->setCurrentItem(w.ListViewMoveSource->topLevelItem(3));
         desktop_.AnswerMessage(kButtonOk);  // "Delete Scenario 3 => ...?"
         w.SpeedButtonDeleteScenario->click();
         EXPECT_EQ(w.LoadedSlot, -1);
       }},
      {"a load that failed",
       [this](TFormScenutilMain& w) {
         Put("scenarios/tqscn004.dat", "not a scenario");
         LoadSlot(4);
         EXPECT_EQ(w.LoadedSlot, -1);
       }},
      {"the window closed", [](TFormScenutilMain& w) { w.BitBtnClose->click(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CloseWindow();
    TFormScenutilMain& w = TwoScenarios();
    w.show();
    w.SpeedButtonCUD->click();
    w.SpeedButtonIconSearch->click();
    w.SpeedButtonproblemListClick();
    c.drop(w);
    EXPECT_FALSE(w.FormCUD->isVisible());
    EXPECT_FALSE(w.FormSearchIcon->isVisible());
    EXPECT_FALSE(w.FormListProblemUnits->isVisible());
    desktop_.ClearCalls();
  }
}

}  // namespace
}  // namespace scentest
