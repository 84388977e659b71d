// Values typed into the report and changes made by the dialogs are not
// lost without a word: a rebuild of the report keeps what was typed, and
// Load and Close ask before they drop anything unsaved.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <functional>

#include "flow/game_resources.h"
#include "scenwright/change_unit_data.h"
#include "scenwright/icon_search.h"
#include "scenwright/scenario_data.h"
#include "screens/slot_screens.h"
#include "tests/scenwright/scen_fixture.h"
#include "tests/support/outside_save.h"
#include "world/scenario.h"
#include "world/units.h"

namespace scentest {
namespace {

using toolkit::kButtonCancel;
using toolkit::kButtonOk;

class UnsavedEditsTest : public ScenwrightTest {
 public:
  // A fresh window each time, with slot 3 loaded.
  TFormScenutilMain& Loaded() {
    CloseWindow();
    MakeScenario(3, "Ridge Fight");
    MakeScenario(4, "Other Fight");
    TFormScenutilMain& w = Window();
    w.FillScenarioList();
    LoadSlot(3);
    return w;
  }
  ModalScript& Modal() { return modal_; }
  QLineEdit* NameBox() { return Window().EditScenarioName; }
  // As the grid's editor leaves a cell.
  void Type(int unit, int column, const QString& text) {
    Window().StringGridReport->item(unit + 1, column)->setText(text);
  }
};

// Each dialog that rebuilds the report (or its rating columns) works on
// another unit: the tank's typed values stay in the report and are saved.
TEST_F(UnsavedEditsTest, TypedValuesSurviveEveryRebuildOfTheReport) {
  const struct {
    const char* name;
    std::function<void(UnsavedEditsTest&, TFormScenutilMain&)> rebuild;
  } cases[] = {
      {"Change Unit Data",
       [](UnsavedEditsTest&, TFormScenutilMain& w) {
         TFormCUD* change = w.FormCUD;
         change->FillLists(0);
         ASSERT_GT(change->ListBoxTargetTypes->count(), 0);
         change->ListBoxTargetTypes->setCurrentRow(0);
         change->CheckListBoxUnit->item(kRifles)->setCheckState(Qt::Checked);
         change->BitBtnOKClick();
       }},
      {"Rename",
       [](UnsavedEditsTest& t, TFormScenutilMain& w) {
         t.Modal().Then(RenameStep("Rifle Squad", "Grenadiers"));
         w.SpeedButtonRename->click();
         EXPECT_EQ(w.Cell(kRifles + 1, kColName), "Grenadiers");
       }},
      {"Renationalise",
       [](UnsavedEditsTest& t, TFormScenutilMain& w) {
         t.Modal().Then([](QDialog& dialog) { dialog.accept(); });
         w.SpeedButtonEdit->click();
       }},
      {"Ratings",
       [](UnsavedEditsTest& t, TFormScenutilMain& w) {
         t.Modal().Then([](QDialog& dialog) {
           gUnit[kRifles].experience = 55;
           dialog.accept();
         });
         w.SpeedButtonRandomLeaders->click();
         EXPECT_EQ(w.Cell(kRifles + 1, kColExperience), "55");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TFormScenutilMain& w = Loaded();
    ASSERT_NE(gUnit[kTank].experience, 81);
    Type(kTank, kColExperience, "81");
    Type(kTank, kColMorale, "70");
    Type(kTank, kColName, "Panzer Meyer");
    c.rebuild(*this, w);
    EXPECT_EQ(w.Cell(kTank + 1, kColExperience), "81");
    EXPECT_EQ(w.Cell(kTank + 1, kColMorale), "70");
    EXPECT_EQ(w.Cell(kTank + 1, kColName), "Panzer Meyer");
    desktop_.AnswerMessage(kButtonOk);  // "Save these edits?"
    w.SpeedButtonSaveClick();
    ASSERT_TRUE(GameLoads(3));
    EXPECT_EQ(gUnit[kTank].experience, 81);
    EXPECT_EQ(gUnit[kTank].morale, 70);
    EXPECT_STREQ(gUnit[kTank].name, "Panzer Meyer");
    EXPECT_TRUE(desktop_.ScriptUsedUp()) << desktop_.MessageTexts().join("|").toStdString();
    desktop_.ClearCalls();
  }
}

// A dialog that sets the very field that was typed is the later change, and
// its value stands.
TEST_F(UnsavedEditsTest, ADialogThatSetsTheTypedFieldItselfWins) {
  TFormScenutilMain& w = Loaded();
  Type(kTank, kColExperience, "81");
  Type(kTank, kColMorale, "70");
  modal_.Then([](QDialog& dialog) {
    gUnit[kTank].experience = 99;
    dialog.accept();
  });
  w.SpeedButtonRandomLeaders->click();
  EXPECT_EQ(w.Cell(kTank + 1, kColExperience), "99");
  EXPECT_EQ(w.Cell(kTank + 1, kColMorale), "70");
}

// Load (of another slot or the same) and Close ask while anything is
// unsaved; Cancel keeps everything, OK goes on.
TEST_F(UnsavedEditsTest, LoadAndCloseAskFirstWhileChangesAreUnsaved) {
  const struct {
    const char* name;
    std::function<void(UnsavedEditsTest&)> change;
    bool asks;
  } cases[] = {
      {"nothing changed", [](UnsavedEditsTest&) {}, false},
      {"a typed cell", [](UnsavedEditsTest& t) { t.Type(kTank, kColMen, "3"); }, true},
      {"a dialog's change in the tables", [](UnsavedEditsTest&) { gScenario.visibility = 40; }, true},
      // Save writes the name box as the slot's title.
      {"a changed title",
       [](UnsavedEditsTest& t) { t.NameBox()->setText("Ridge Fight at Dawn"); }, true},
  };
  const QString question = "The changes to Ridge Fight are not saved.\nDiscard them?";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TFormScenutilMain& w = Loaded();
    c.change(*this);
    EXPECT_EQ(w.HasUnsavedEdits(), c.asks);
    desktop_.ClearCalls();
    if (c.asks) {
      desktop_.AnswerMessage(kButtonCancel);
      LoadSlot(4);
      EXPECT_EQ(desktop_.MessageTexts(), QStringList{question});
      EXPECT_EQ(w.LoadedSlot, 3);
      EXPECT_TRUE(w.HasUnsavedEdits()) << "kept";

      w.show();
      desktop_.AnswerMessage(kButtonCancel);
      w.BitBtnClose->click();
      EXPECT_TRUE(w.isVisible());
      EXPECT_TRUE(w.HasUnsavedEdits());
      desktop_.AnswerMessage(kButtonOk);
    }
    LoadSlot(4);
    EXPECT_EQ(w.LoadedSlot, 4);
    EXPECT_FALSE(w.HasUnsavedEdits());
    w.show();
    w.BitBtnClose->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(desktop_.ScriptUsedUp());
  }
}

// A title longer than the name box (the title file holds 200 bytes, the box
// 33 characters), or of more than one line, is no edit as loaded, and a
// Save of other edits writes it back whole; a name typed into the box
// replaces it. The box used to count as changed the moment it was loaded,
// and a Save cut the title to the box.
TEST_F(UnsavedEditsTest, ATitleLongerThanTheNameBoxIsNoEditAndASaveKeepsItWhole) {
  const std::string kLong = "Ridge Fight on the Eastern Slopes of the Vosk Hills, Day Two";
  const struct {
    const char* what;
    std::string title;
    const char* typed;  // into the name box, none when null
    std::string saved;  // the title file's text after the Save
  } cases[] = {
      {"long title, unedited", kLong, nullptr, kLong},
      {"two lines, unedited", "Ridge Fight\r\nSecond line of the title", nullptr,
       "Ridge Fight\r\nSecond line of the title"},
      {"long title, a name typed", kLong, "Ridge Fight", "Ridge Fight"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CloseWindow();
    MakeScenario(3, c.title);
    TFormScenutilMain& w = Window();
    w.FillScenarioList();
    LoadSlot(3);
    EXPECT_FALSE(w.HasUnsavedEdits()) << "nothing edited";
    if (c.typed) {
      NameBox()->setText(c.typed);
      EXPECT_TRUE(w.HasUnsavedEdits());
    }
    Type(kTank, kColMen, "3");
    desktop_.AnswerMessage(kButtonOk);  // "Save these edits?"
    w.SpeedButtonSaveClick();
    ReadScenarioComment(3);
    EXPECT_EQ(std::string(gScenarioTitle), c.saved);
    EXPECT_FALSE(w.HasUnsavedEdits()) << "saved";
  }
}

// Rename, Nation and Icon Replace go by what each row shows: a value typed
// over a stored one that matches is not replaced, and a typed value that
// matches is replaced like a stored one.
TEST_F(UnsavedEditsTest, ReplacingDialogsMatchWhatTheReportShows) {
  TFormScenutilMain& w = Loaded();
  ASSERT_EQ(gUnit[kRifles].nation, 12);
  ASSERT_EQ(gUnit[kTank].nation, 12);
  Type(kRifles, kColName, "Recce Car A");  // stored "Rifle Squad"
  Type(kTank, kColName, "Rifle Squad");    // stored "Medium Tank"
  modal_.Then(RenameStep("Rifle Squad", "Grenadiers"));
  w.SpeedButtonRename->click();
  EXPECT_EQ(w.Cell(kRifles + 1, kColName), "Recce Car A");
  EXPECT_EQ(w.Cell(kTank + 1, kColName), "Grenadiers");

  Type(kRifles, kColOob, "16");  // stored 12
  Type(kFighter, kColOob, "16");
  auto nation = [this, &w](const char* from, const char* to) {
    modal_.Then(RenationaliseStep(from, to, false, false));
    w.SpeedButtonEdit->click();
  };
  nation("12", "20");
  EXPECT_EQ(w.Cell(kRifles + 1, kColOob), "16");
  EXPECT_EQ(w.Cell(kTank + 1, kColOob), "20");
  nation("16", "30");
  EXPECT_EQ(w.Cell(kRifles + 1, kColOob), "30");
  EXPECT_EQ(w.Cell(kFighter + 1, kColOob), "30");

  // The tank's icon typed over its stored one; the fighter's typed to the
  // tank's stored one.
  const int tankIcon = gUnit[kTank].icon;
  ASSERT_NE(gUnit[kFighter].icon, tankIcon);
  Type(kTank, kColIcon, "777");
  Type(kFighter, kColIcon, QString::number(tankIcon));
  TFormSearchIcon& icons = *w.FormSearchIcon;
  icons.show();
  icons.EditTargetIcon->setText(QString::number(tankIcon));
  icons.EditNewIcon->setText("888");
  icons.CheckBoxDesert->setChecked(false);
  icons.CheckBoxWinter->setChecked(false);
  desktop_.AnswerMessage(kButtonOk);  // "Replace instances of ...?"
  icons.BitBtnReplace->click();
  icons.hide();
  EXPECT_EQ(w.Cell(kTank + 1, kColIcon), "777");
  EXPECT_EQ(w.Cell(kFighter + 1, kColIcon), "888");

  desktop_.AnswerMessage(kButtonOk);  // "Save these edits?"
  w.SpeedButtonSaveClick();
  ASSERT_TRUE(GameLoads(3));
  EXPECT_STREQ(gUnit[kRifles].name, "Recce Car A");
  EXPECT_STREQ(gUnit[kTank].name, "Grenadiers");
  EXPECT_EQ(gUnit[kRifles].nation, 30);
  EXPECT_EQ(gUnit[kTank].nation, 20);
  EXPECT_EQ(gUnit[kFighter].nation, 30);
  EXPECT_EQ(int{gUnit[kTank].icon}, 777);  // a packed field, read by value
  EXPECT_EQ(int{gUnit[kFighter].icon}, 888);
  EXPECT_TRUE(desktop_.ScriptUsedUp());
}

// Briefing text kept with OK in Scenario Data is unsaved work until a
// save writes it: Load asks, the dialog shows it again, and the main
// window's Save writes it with the rest.
TEST_F(UnsavedEditsTest, ABriefingKeptWithOkIsUnsavedUntilWritten) {
  TFormScenutilMain& w = Loaded();
  Put("scenarios/tqscn003.txt", "Hold the ridge.\r\n");
  auto type = [](const QString& text) {
    return [text](QDialog& dialog) {
      auto& d = static_cast<TFormScenarioData&>(dialog);
      d.MemoScenText->setPlainText(text);
      d.ButtonOK->click();
    };
  };
  modal_.Then(type("Hold the ridge."));
  w.SpeedButtonScenariodata->click();
  EXPECT_FALSE(w.HasUnsavedEdits()) << "the text as the file holds it";

  modal_.Then(type("Take the ridge."));
  w.SpeedButtonScenariodata->click();
  EXPECT_TRUE(w.HasUnsavedEdits());
  EXPECT_EQ(Read("scenarios/tqscn003.txt"), "Hold the ridge.\r\n") << "written only by a save";
  desktop_.AnswerMessage(kButtonCancel);
  LoadSlot(4);
  EXPECT_EQ(desktop_.MessageTexts(),
            QStringList{"The changes to Ridge Fight are not saved.\nDiscard them?"});
  EXPECT_EQ(w.LoadedSlot, 3);
  modal_.Then([](QDialog& dialog) {
    auto& d = static_cast<TFormScenarioData&>(dialog);
    EXPECT_EQ(d.MemoScenText->toPlainText(), "Take the ridge.") << "shown again, not the file";
    d.ButtonCancel->click();
  });
  w.SpeedButtonScenariodata->click();
  EXPECT_TRUE(w.HasUnsavedEdits()) << "Cancel drops only what this opening changed";

  desktop_.AnswerMessage(kButtonOk);  // "Save these edits?"
  w.SpeedButtonSaveClick();
  EXPECT_EQ(Read("scenarios/tqscn003.txt"), "Take the ridge.\r\n");
  EXPECT_FALSE(w.HasUnsavedEdits());

  // Discarded on a Load the user agreed to: the file's text is shown.
  modal_.Then(type("Leave the ridge."));
  w.SpeedButtonScenariodata->click();
  desktop_.AnswerMessage(kButtonOk);
  LoadSlot(3);
  EXPECT_FALSE(w.HasUnsavedEdits());
  modal_.Then([](QDialog& dialog) {
    auto& d = static_cast<TFormScenarioData&>(dialog);
    EXPECT_EQ(d.MemoScenText->toPlainText(), "Take the ridge.");
    d.ButtonOK->click();
  });
  w.SpeedButtonScenariodata->click();
  EXPECT_EQ(Read("scenarios/tqscn003.txt"), "Take the ridge.\r\n");
  EXPECT_TRUE(desktop_.ScriptUsedUp());
}

// Another program saves over (or removes) the scenario this window saved:
// the window's work is in no file, so Close and Load ask before they let
// it go. A slot that stands as this window saved it, or was put back to
// exactly those bytes, leaves nothing unsaved.
TEST_F(UnsavedEditsTest, AWindowWhoseSaveWasReplacedKnowsItIsNoLongerSaved) {
  const fs::path file = Scenarios() / "tqscn003.dat";
  auto savedOver = [&] { testenv::ChangeOneByteAsAnotherProgram(file, fs::file_size(file) - 1); };
  const struct {
    const char* what;
    std::function<void()> since;
    bool unsaved;
    bool edited = true;
  } cases[] = {
      {"saved over", savedOver, true},
      {"removed", [&] { fs::remove(file); }, true},
      {"as saved here", [] {}, false},
      {"put back byte for byte",
       [&] {
         const std::string ours = Read("scenarios/tqscn003.dat");
         savedOver();
         testenv::SaveAsAnotherProgram(file, ours);
       },
       false},
      // A save of the scenario as loaded kept no work of this window's.
      {"saved unedited, then saved over", savedOver, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TFormScenutilMain& w = Loaded();
    if (c.edited) Type(kTank, kColMen, "3");
    desktop_.AnswerMessage(kButtonOk);
    w.SpeedButtonSaveClick();
    ASSERT_FALSE(w.HasUnsavedEdits());
    c.since();
    EXPECT_EQ(w.HasUnsavedEdits(), c.unsaved);
    desktop_.ClearCalls();
    w.show();
    if (c.unsaved) {
      desktop_.AnswerMessage(kButtonCancel);
      LoadSlot(4);
      EXPECT_EQ(w.LoadedSlot, 3);
      desktop_.AnswerMessage(kButtonCancel);
    }
    w.BitBtnClose->click();
    EXPECT_EQ(w.isVisible(), c.unsaved) << "cancel keeps the window";
    EXPECT_EQ(desktop_.MessageTexts().size(), c.unsaved ? 2 : 0);
    EXPECT_TRUE(desktop_.ScriptUsedUp());
    w.hide();
  }
}

}  // namespace
}  // namespace scentest
