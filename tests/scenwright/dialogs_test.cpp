// The nation, rename and scenario data dialogs, and how the main window's
// buttons open the others.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <cerrno>
#include <cstring>

#include "formats/oob_texts.h"
#include "formats/replace_file.h"
#include "formats/winpath.h"
#include "scenwright/change_unit_data.h"
#include "scenwright/formation_editor.h"
#include "scenwright/icon_search.h"
#include "scenwright/leader_ratings.h"
#include "scenwright/problem_units.h"
#include "scenwright/renationalise.h"
#include "scenwright/rename_units.h"
#include "scenwright/scenario_data.h"
#include "scenwright/up_down.h"
#include "tests/scenwright/scen_fixture.h"
#include "tests/support/outside_save.h"
#include "world/scenario.h"
#include "world/units.h"

namespace scentest {
namespace {

using toolkit::kButtonNo;
using toolkit::kButtonOk;
using toolkit::kButtonYes;

class DialogsTest : public ScenwrightTest {
 protected:
  // Files in the scenario folder other than the slots' own.
  std::vector<std::string> Files() const {
    std::vector<std::string> others;
    for (const auto& e : fs::directory_iterator(Scenarios())) {
      const std::string ext =
          QString::fromStdString(e.path().extension().string()).toLower().toStdString();
      if (ext != ".dat" && ext != ".cmt" && ext != ".txt") others.push_back(e.path().filename().string());
    }
    return others;
  }
  TFormScenutilMain& Loaded() {
    MakeScenario(3, "Ridge Fight");
    TFormScenutilMain& w = Window();
    w.FillScenarioList();
    LoadSlot(3);
    return w;
  }
  // Opens Scenario Data, types the briefing, clicks Save Text and leaves
  // with Cancel.
  void SaveTextInTheDialog(TFormScenutilMain& w, const QString& text) {
    modal_.Then([text](QDialog& dialog) {
      auto& d = static_cast<TFormScenarioData&>(dialog);
      d.MemoScenText->setPlainText(text);
      d.BitBtnsaveScenText->click();
      d.ButtonCancel->click();
    });
    w.SpeedButtonScenariodata->click();
  }
};

TEST_F(DialogsTest, RenationaliseAppliesTheAnswerToUnitsSidesAndObjectives) {
  TFormScenutilMain& w = Loaded();
  struct Case {
    const char* what;
    const char* from;
    const char* to;
    bool idTag, hexes;
    int rifles, riflesTag, enemy, side0, owner3;
  } const cases[] = {
      {"12 to 16 with both choices", "12", " 16 ", true, true, 16, 16, 0, 16, 16},
      {"12 to 16 alone", " 12", "16", false, false, 16, 12, 0, 12, 12},
      {"letters are nation 0", "abc", "16", true, true, 12, 12, 16, 12, 12},
      {"from 300 matches nothing", "300", "16", true, true, 12, 12, 0, 12, 12},
      {"from -1 matches nothing", "-1", "16", true, true, 12, 12, 0, 12, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int u = 0; u < kMadeUnits; ++u) gUnit[u].flagNation = 12;
    gUnit[kRifles].nation = gUnit[kTank].nation = 12;
    gUnit[kEnemyTank].nation = 0;
    gScenario.nation[0] = 12;
    gScenario.objectiveOwner[3] = 12;
    w.RebuildReport();  // the rows show the nations the units are matched by
    modal_.Then(RenationaliseStep(c.from, c.to, c.idTag, c.hexes));
    w.SpeedButtonEdit->click();
    EXPECT_EQ(gUnit[kRifles].nation, c.rifles);
    EXPECT_EQ(gUnit[kTank].nation, c.rifles);
    EXPECT_EQ(gUnit[kRifles].flagNation, c.riflesTag);
    EXPECT_EQ(gUnit[kEnemyTank].nation, c.enemy);
    EXPECT_EQ(gScenario.nation[0], c.side0);
    EXPECT_EQ(gScenario.nation[1], 44);
    EXPECT_EQ(gScenario.objectiveOwner[3], c.owner3);
    EXPECT_EQ(w.Cell(kRifles + 1, kColOob), QString::number(c.rifles)) << "the report is rebuilt";
  }
}

// A new nation the tables cannot take (a side nation above 99 makes the
// game refuse the scenario; 300 would arrive as 44) is refused.
TEST_F(DialogsTest, RenationaliseRefusesANationBeyond99AndCancelKeepsTheLastAnswer) {
  TFormScenutilMain& w = Loaded();
  TFormRenationalise& r = *w.FormRenationalise;
  modal_.Then([](QDialog& d) {
    auto& r = static_cast<TFormRenationalise&>(d);
    r.EditNatOne->setText("12");
    r.EditNatTwo->setText("20");
    r.ButtonOK->click();
  });
  w.SpeedButtonEdit->click();
  ASSERT_EQ(r.ToNation, 20);
  for (const char* to : {"150", "300", "-2"}) {
    SCOPED_TRACE(to);
    desktop_.ClearCalls();
    desktop_.AnswerMessage(kButtonOk);
    modal_.Then([to](QDialog& d) {
      auto& r = static_cast<TFormRenationalise&>(d);
      r.EditNatOne->setText("20");
      r.EditNatTwo->setText(to);
      r.ButtonOK->click();
      EXPECT_TRUE(r.isVisible()) << "the dialog stays open";
      r.ButtonCancel->click();
    });
    w.SpeedButtonEdit->click();
    EXPECT_EQ(desktop_.MessageTexts(), QStringList{"The new nation number must be from 0 to 99!"});
    EXPECT_EQ(gUnit[kRifles].nation, 20);
    EXPECT_EQ(gScenario.nation[0], 20);
    EXPECT_EQ(r.FromNation, 12);
    EXPECT_EQ(r.ToNation, 20);
    EXPECT_EQ(r.EditNatTwo->text(), to) << "the typed text stays for the next opening";
  }
  // The arrows stay within 0 to 99.
  r.EditNatTwo->setText("99");
  r.UpDown1->StepUp();
  EXPECT_EQ(r.EditNatTwo->text(), "99");
  r.EditNatOne->setText("0");
  r.UpDown2->StepDown();
  EXPECT_EQ(r.EditNatOne->text(), "0");
  EXPECT_TRUE(r.CheckBoxIDTag->isChecked());
}

TEST_F(DialogsTest, RenameTrimsTheTextsAndIgnoresCase) {
  TFormScenutilMain& w = Loaded();
  std::strcpy(gUnit[700].name, "RIFLE SQUAD");  // a record not in use
  TFormScenRenameUnits& d = *w.FormScenRenameUnits;
  EXPECT_EQ(d.windowTitle(), "Rename Units");
  EXPECT_EQ(d.EditTargetName->maxLength(), 15);

  modal_.Then([](QDialog& dialog) {
    auto& d = static_cast<TFormScenRenameUnits&>(dialog);
    d.EditTargetName->setText("  rifle SQUAD ");
    d.EditNewName->setText(" Grenadiers  ");
    d.BitBtnCancel->click();
  });
  w.SpeedButtonRename->click();
  EXPECT_STREQ(gUnit[kRifles].name, "Rifle Squad");
  EXPECT_EQ(d.EditTargetName->text(), "  rifle SQUAD ") << "kept as typed after Cancel";

  modal_.Then([](QDialog& dialog) { static_cast<TFormScenRenameUnits&>(dialog).BitBtnOK->click(); });
  w.SpeedButtonRename->click();
  EXPECT_STREQ(gUnit[kRifles].name, "Grenadiers");
  EXPECT_STREQ(gUnit[700].name, "Grenadiers");
  EXPECT_STREQ(gUnit[kTank].name, "Medium Tank");
  EXPECT_EQ(d.EditTargetName->text(), "rifle SQUAD");
  EXPECT_EQ(d.EditNewName->text(), "Grenadiers");
  EXPECT_EQ(w.Cell(kRifles + 1, kColName), "Grenadiers");

  // An empty "Change any" names every record without a name.
  modal_.Then(RenameStep("   ", "Nameless"));
  w.SpeedButtonRename->click();
  EXPECT_STREQ(gUnit[900].name, "Nameless");
  EXPECT_STREQ(gUnit[kTank].name, "Medium Tank");
}

TEST_F(DialogsTest, ScenarioDataShowsAndStoresTheHeader) {
  TFormScenutilMain& w = Loaded();
  modal_.Then([](QDialog& dialog) {
    auto& d = static_cast<TFormScenarioData&>(dialog);
    EXPECT_EQ(d.windowTitle(), "Scenario Data");
    EXPECT_EQ(d.EditScenLocName->text(), "Hill 112");
    EXPECT_EQ(d.EditEndTurn->text(), "20");
    EXPECT_EQ(d.EditP1MapSide->text(), "0");
    EXPECT_EQ(d.EditP2MapSide->text(), "1");
    EXPECT_EQ(d.EditScenMonth->text(), "6");
    EXPECT_EQ(d.EditscenYear->text(), "85");
    EXPECT_EQ(d.EditScenVis->text(), "12");
    EXPECT_EQ(d.MemoScenText->toPlainText(), "") << "no briefing file";
    d.EditScenLocName->setText("Abcdefghijklmnopqrst");
    d.EditEndTurn->setText("120");
    d.UpDownEditScenVis1->StepUp();
    d.UpDownScenYear->StepUp();
    d.ButtonOK->click();
  });
  w.SpeedButtonScenariodata->click();
  EXPECT_STREQ(gScenario.locationName, "Abcdefghijklmno");
  EXPECT_EQ(gScenario.gameLength, 90);
  EXPECT_EQ(gScenario.visibility, 13);
  EXPECT_EQ(gScenario.year, 86);
  EXPECT_EQ(gScenario.month, 6);
  EXPECT_EQ(gScenario.homeEdge[0], 0);
  EXPECT_EQ(gScenario.homeEdge[1], 1);

  // Stored in memory only; the main window's save writes it.
  desktop_.AnswerMessage(kButtonOk);
  w.SpeedButtonSave->click();
  ASSERT_TRUE(GameLoads(3));
  EXPECT_STREQ(gScenario.locationName, "Abcdefghijklmno");
  EXPECT_EQ(gScenario.gameLength, 90);
  EXPECT_EQ(gScenario.visibility, 13);
  EXPECT_EQ(gScenario.year, 86);
}

// The main window's nation, date and length labels follow what the nation
// and scenario data dialogs changed, without a new load.
TEST_F(DialogsTest, TheScenarioLabelsFollowTheDialogs) {
  TFormScenutilMain& w = Loaded();
  ASSERT_EQ(w.LabelBattleDate->text(), "06/1985");
  modal_.Then([](QDialog& dialog) {
    auto& d = static_cast<TFormScenarioData&>(dialog);
    d.EditEndTurn->setText("45");
    d.UpDownScenYear->StepUp();
    d.UpDownScenMonth->StepUp();
    d.ButtonOK->click();
  });
  w.SpeedButtonScenariodata->click();
  EXPECT_EQ(w.LabelBattleDate->text(), "07/1986");
  EXPECT_EQ(w.LabelLength->text(), "Length: 45");
  modal_.Then([](QDialog& d) {
    auto& r = static_cast<TFormRenationalise&>(d);
    r.EditNatOne->setText("12");
    r.EditNatTwo->setText("16");
    r.CheckBoxChangeVictoryHexes->setChecked(true);
    r.ButtonOK->click();
  });
  w.SpeedButtonEdit->click();
  ASSERT_EQ(gScenario.nation[0], 16);
  EXPECT_EQ(w.LabelNat1Name->text(), QString::fromStdString(NationName(16)));
}

TEST_F(DialogsTest, ScenarioDataEndTurn) {
  TFormScenutilMain& w = Loaded();
  struct Case {
    const char* text;
    int length;
  } const cases[] = {{"45", 45}, {"4x", 45}, {" 7 ", 7}, {"0", 1}, {"-20", 1}, {"", 1}, {"90", 90}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    modal_.Then([&c](QDialog& dialog) {
      auto& d = static_cast<TFormScenarioData&>(dialog);
      d.EditEndTurn->setText(c.text);
      d.UpDownEditScenVis1->StepDown();
      d.ButtonOK->click();
    });
    const int visibility = gScenario.visibility;
    w.SpeedButtonScenariodata->click();
    EXPECT_EQ(gScenario.gameLength, c.length);
    EXPECT_EQ(gScenario.visibility, visibility - 1);
  }
}

// Cancel, Escape and the window's close button leave the scenario as it
// was: nothing entered is stored, and nothing is left to save.
TEST_F(DialogsTest, ScenarioDataCancelDiscardsWhatWasEntered) {
  TFormScenutilMain& w = Loaded();
  const ScenarioHeader before = gScenario;
  const struct {
    const char* name;
    void (*close)(TFormScenarioData&);
  } cases[] = {
      {"Cancel", [](TFormScenarioData& d) { d.ButtonCancel->click(); }},
      {"Escape or the close button", [](TFormScenarioData& d) { d.reject(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    modal_.Then([&c](QDialog& dialog) {
      auto& d = static_cast<TFormScenarioData&>(dialog);
      d.EditScenLocName->setText("Elsewhere");
      d.EditEndTurn->setText("7");
      d.UpDownEditScenVis1->StepDown();
      d.UpDownScenYear->StepUp();
      d.UpDownp1mapSide->StepUp();  // both sides on one edge: no reason to refuse a Cancel
      d.MemoScenText->setPlainText("Never mind.");
      c.close(d);
    });
    w.SpeedButtonScenariodata->click();
    EXPECT_EQ(std::memcmp(&gScenario, &before, sizeof before), 0);
    EXPECT_EQ(w.LabelLength->text(), "Length: 20");
    EXPECT_FALSE(w.HasUnsavedEdits());
  }
  EXPECT_TRUE(desktop_.MessageTexts().isEmpty());
}

TEST_F(DialogsTest, ScenarioDataWillNotCloseWithBothSidesOnOneEdge) {
  TFormScenutilMain& w = Loaded();
  modal_.Then([this](QDialog& dialog) {
    auto& d = static_cast<TFormScenarioData&>(dialog);
    d.UpDownp1mapSide->StepUp();
    d.UpDownp1mapSide->StepUp();  // no wrapping past 1
    EXPECT_EQ(d.EditP1MapSide->text(), "1");
    d.EditEndTurn->setText("33");
    desktop_.AnswerMessage(kButtonOk);
    d.ButtonOK->click();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(gScenario.gameLength, 20) << "nothing stored";
    d.UpDownp2mapSide->StepDown();
    d.ButtonOK->click();
  });
  w.SpeedButtonScenariodata->click();
  EXPECT_EQ(desktop_.MessageTexts(), QStringList{"Map sides are the same - cannot close!"});
  EXPECT_EQ(desktop_.calls()[0].caption, "Error");
  EXPECT_EQ(gScenario.homeEdge[0], 1);
  EXPECT_EQ(gScenario.homeEdge[1], 0);
  EXPECT_EQ(gScenario.gameLength, 33);
}

TEST_F(DialogsTest, TheBriefingIsReadAndWrittenUnderTheSlotsName) {
  TFormScenutilMain& w = Loaded();
  modal_.Then([](QDialog& dialog) {
    auto& d = static_cast<TFormScenarioData&>(dialog);
    d.MemoScenText->setPlainText("Hold the ridge.\nUntil dusk.");
    d.BitBtnsaveScenText->click();
    d.ButtonOK->click();
  });
  w.SpeedButtonScenariodata->click();
  EXPECT_EQ(Read("scenarios/tqscn003.txt"), "Hold the ridge.\r\nUntil dusk.\r\n");

  // A briefing under another case is read, and replaced by one file.
  fs::remove(Scenarios() / "tqscn003.txt");
  Put("scenarios/TQSCN003.TXT", "Old line one\r\nOld line two\r\n");
  modal_.Then([](QDialog& dialog) {
    auto& d = static_cast<TFormScenarioData&>(dialog);
    EXPECT_EQ(d.MemoScenText->toPlainText(), "Old line one\nOld line two");
    d.MemoScenText->appendPlainText("New line");
    d.BitBtnsaveScenText->click();
    d.ButtonOK->click();
  });
  w.SpeedButtonScenariodata->click();
  EXPECT_FALSE(Exists("scenarios/TQSCN003.TXT"));
  EXPECT_EQ(Read("scenarios/tqscn003.txt"), "Old line one\r\nOld line two\r\nNew line\r\n");
}

// Another program saves the briefing while the dialog shows it: its Save
// Text, and the main window's Save of a briefing kept with OK, say so
// before they write over it; No keeps that program's text and the typed
// one in hand.
TEST_F(DialogsTest, ABriefingAnotherProgramChangedIsWrittenOverOnlyWhenTheUserSaysSo) {
  const QString changed =
      "tqscn003.txt was changed by another program since it was loaded or saved here - write over it?";
  TFormScenutilMain& w = Loaded();
  Put("scenarios/tqscn003.txt", "Hold the ridge.\r\n");
  const fs::path file = Scenarios() / "tqscn003.txt";
  // A save by another program while the question is open (`whileAsked`)
  // is not what the yes was given to: nothing is written, and the box
  // after says why.
  const struct {
    toolkit::MessageButton answer;
    std::string theirs;  // same size, same time
    std::string whileAsked;
  } cases[] = {{kButtonNo, "Hold the river\r\n", ""},
               {kButtonYes, "Hold the woods\r\n", "Hold the hills\r\n"},
               {kButtonYes, "Hold the woods\r\n", ""}};
  for (const auto& [answer, theirs, whileAsked] : cases) {
    SCOPED_TRACE(whileAsked);
    desktop_.ClearCalls();
    desktop_.AnswerMessage(answer);
    if (!whileAsked.empty())
      desktop_.WhileNextMessage([&, whileAsked = whileAsked] { testenv::SaveAsAnotherProgram(file, whileAsked); });
    modal_.Then([&, theirs = theirs](QDialog& dialog) {
      auto& d = static_cast<TFormScenarioData&>(dialog);
      testenv::SaveAsAnotherProgram(file, theirs);
      d.MemoScenText->setPlainText("Take the ridge.");
      d.BitBtnsaveScenText->click();
      d.ButtonCancel->click();
    });
    w.SpeedButtonScenariodata->click();
    EXPECT_EQ(desktop_.MessageTexts().at(0), changed);
    if (!whileAsked.empty()) {
      ASSERT_EQ(desktop_.MessageTexts().size(), 2);
      EXPECT_NE(desktop_.MessageTexts()[1].indexOf("another program changed it"), -1);
      EXPECT_EQ(Read("scenarios/tqscn003.txt"), whileAsked);
      continue;
    }
    EXPECT_EQ(desktop_.MessageTexts().size(), 1);
    EXPECT_EQ(Read("scenarios/tqscn003.txt"), answer == kButtonNo ? theirs : "Take the ridge.\r\n");
  }
  // Written here, it is known again: the next write asks nothing.
  desktop_.ClearCalls();
  modal_.Then([](QDialog& dialog) {
    auto& d = static_cast<TFormScenarioData&>(dialog);
    d.MemoScenText->setPlainText("Leave the ridge.");
    d.BitBtnsaveScenText->click();
    d.ButtonOK->click();
  });
  w.SpeedButtonScenariodata->click();
  EXPECT_TRUE(desktop_.MessageTexts().isEmpty());
  EXPECT_EQ(Read("scenarios/tqscn003.txt"), "Leave the ridge.\r\n");

  // Kept with OK, then changed elsewhere before the main window's Save.
  modal_.Then([](QDialog& dialog) {
    auto& d = static_cast<TFormScenarioData&>(dialog);
    d.MemoScenText->setPlainText("Cross the river.");
    d.ButtonOK->click();
  });
  w.SpeedButtonScenariodata->click();
  testenv::SaveAsAnotherProgram(file, "Hold the river.\r\n");
  desktop_.ClearCalls();
  desktop_.AnswerMessage(kButtonOk);  // its own question
  desktop_.AnswerMessage(kButtonNo);
  w.SpeedButtonSaveClick();
  EXPECT_EQ(desktop_.MessageTexts().join(" | "), QStringList({"Save these edits?", changed}).join(" | "));
  EXPECT_EQ(Read("scenarios/tqscn003.txt"), "Hold the river.\r\n");
  EXPECT_TRUE(w.HasUnsavedEdits()) << "the typed briefing is still in hand";
}

// A briefing that cannot be replaced (its owner made it read-only) keeps
// its old text, and the box says why, whatever the case of its name: the
// game reads either.
TEST_F(DialogsTest, AFailedBriefingWriteKeepsTheOldTextAndSaysWhy) {
  TFormScenutilMain& w = Loaded();
  for (const char* name : {"tqscn003.txt", "TQSCN003.TXT", "TqScn003.Txt"}) {
    SCOPED_TRACE(name);
    const std::string file = std::string("scenarios/") + name;
    Put(file, "Hold the ridge.\r\n");
    fs::permissions(Game() / file, fs::perms::owner_read);
    desktop_.ClearCalls();
    desktop_.AnswerMessage(kButtonOk);
    SaveTextInTheDialog(w, "Give up the ridge.");
    EXPECT_EQ(Read(file), "Hold the ridge.\r\n");
    ASSERT_EQ(desktop_.calls().size(), 1u);
    EXPECT_EQ(desktop_.calls()[0].messageKind, toolkit::MessageKind::Error);
    EXPECT_EQ(desktop_.calls()[0].text.toStdString(), "The scenario text could not be written!\n" +
                                                          file + ": " +
                                                          std::string(std::strerror(EACCES)));
    EXPECT_EQ(Files().size(), 0u) << "nothing is left beside it";
    if (std::string(name) != "tqscn003.txt") {
      EXPECT_FALSE(Exists("scenarios/tqscn003.txt")) << "no second copy";
    }
    fs::permissions(Game() / file, fs::perms::owner_all);
    fs::remove(Game() / file);
  }
}

// A briefing larger than any (sparse: it takes no room) is not read: the
// dialog says so as it opens instead of showing an empty text, and Save
// Text, or the main window's Save of a text kept with OK, replaces it only
// on the user's yes.
TEST_F(DialogsTest, ABriefingThatWasNotReadIsToldAndWrittenOverOnlyOnAYes) {
  const std::string tooLarge = TooLargeLine("scenarios/tqscn003.txt", kLargestTextFile);
  TFormScenutilMain& w = Loaded();
  const fs::path file = Scenarios() / "tqscn003.txt";
  constexpr uintmax_t kSize = 1048730;  // over the bound
  const struct {
    const char* what;
    bool byMainSave;
    toolkit::MessageButton answer;
  } cases[] = {
      {"kept with OK, then Save, No", true, kButtonNo},
      {"Save Text, No", false, kButtonNo},
      {"Save Text, Yes", false, kButtonYes},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Put("scenarios/tqscn003.txt", "Hold the ridge.\r\n");
    fs::resize_file(file, kSize);
    desktop_.ClearCalls();
    if (!c.byMainSave) desktop_.AnswerMessage(c.answer);
    const bool typedInHand = w.HasUnsavedEdits();
    QString shown = "not shown";
    modal_.Then([&](QDialog& dialog) {
      auto& d = static_cast<TFormScenarioData&>(dialog);
      shown = d.MemoScenText->toPlainText();
      d.MemoScenText->setPlainText("Take the ridge.");
      if (c.byMainSave) {
        d.ButtonOK->click();
        return;
      }
      d.BitBtnsaveScenText->click();
      d.ButtonCancel->click();
    });
    w.SpeedButtonScenariodata->click();
    EXPECT_EQ(shown, typedInHand ? "Take the ridge." : "") << "the text kept with OK, or none";
    if (c.byMainSave) {
      desktop_.AnswerMessage(kButtonOk);  // its own question
      desktop_.AnswerMessage(c.answer);
      w.SpeedButtonSaveClick();
    }
    QStringList expected{"The scenario text was not read:\n" + QString::fromStdString(tooLarge)};
    if (c.byMainSave) expected << "Save these edits?";
    expected << QString::fromStdString(tooLarge) + "\nWrite over it?";
    EXPECT_EQ(desktop_.MessageTexts().join(" | ").toStdString(), expected.join(" | ").toStdString());
    EXPECT_TRUE(desktop_.ScriptUsedUp());
    if (c.answer == kButtonYes) {
      EXPECT_EQ(Read("scenarios/tqscn003.txt"), "Take the ridge.\r\n");
    } else {
      EXPECT_EQ(fs::file_size(file), kSize) << "left as it was";
    }
    if (c.byMainSave) {
      EXPECT_TRUE(w.HasUnsavedEdits()) << "the typed briefing is still in hand";
    }
    EXPECT_EQ(Files().size(), 0u) << "nothing is left beside it";
  }
}

// Save Text through a link to the user's own file writes that file; a link
// to a name that does not exist is refused and the box says why: no file is
// made where it points.
TEST_F(DialogsTest, SaveTextWritesThroughALinkOnlyToAFileThatExists) {
  TFormScenutilMain& w = Loaded();
  testenv::TempDir outside;
  const fs::path link = Scenarios() / "tqscn003.txt";
  for (const bool there : {true, false}) {
    SCOPED_TRACE(there ? "a file that exists" : "nothing");
    fs::remove(outside.path() / "briefing.txt");
    if (there) outside.Write("briefing.txt", "Hold the ridge.\r\n");
    fs::remove(link);
    fs::create_symlink(outside.path() / "briefing.txt", link);
    desktop_.ClearCalls();
    SaveTextInTheDialog(w, "Take the ridge.");
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
    if (there) {
      EXPECT_TRUE(desktop_.MessageTexts().isEmpty());
      EXPECT_EQ(testenv::FileContents(outside.path() / "briefing.txt"), "Take the ridge.\r\n");
    } else {
      EXPECT_EQ(desktop_.MessageTexts(), QStringList{"The scenario text could not be written!\nscenarios/tqscn003.txt: " +
                                                     QString(kLinkToNothing)});
      EXPECT_FALSE(fs::exists(outside.path() / "briefing.txt"));
    }
  }
}

// The Icon Search window stays above the main window it is left open
// beside, but not above every window of the tool: Change Unit Data opened
// after it is not covered by it.
TEST_F(DialogsTest, IconSearchStaysAboveTheMainWindowOnly) {
  TFormScenutilMain& w = Loaded();
  w.SpeedButtonIconSearch->click();
  w.SpeedButtonCUD->click();
  ASSERT_TRUE(w.FormSearchIcon->isVisible());
  ASSERT_TRUE(w.FormCUD->isVisible());
  EXPECT_FALSE(w.FormSearchIcon->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(w.FormSearchIcon->windowType(), Qt::Tool) << "kept above its main window";
  EXPECT_EQ(w.FormSearchIcon->parentWidget(), &w);
  EXPECT_FALSE(w.FormCUD->windowFlags() & Qt::WindowStaysOnTopHint);
  w.FormSearchIcon->hide();
  w.FormCUD->hide();
}

TEST_F(DialogsTest, TheOtherDialogsOpenAsTheirButtonsSay) {
  TFormScenutilMain& w = Loaded();
  // Modal: the formation editor, and the ratings with the columns
  // refreshed after OK.
  modal_.Then([](QDialog& d) { d.reject(); });
  w.SpeedButtonScenFormationEdit->click();
  modal_.Then([](QDialog& d) {
    gUnit[kTank].experience = 99;
    gUnit[kTank].morale = 98;
    d.accept();
  });
  w.SpeedButtonRandomLeaders->click();
  EXPECT_EQ(w.Cell(kTank + 1, kColExperience), "99");
  EXPECT_EQ(w.Cell(kTank + 1, kColMorale), "98");
  EXPECT_EQ(w.Cell(10, kColMorale), "") << "units not in use show nothing";

  // Not modal.
  w.SpeedButtonIconSearch->click();
  EXPECT_TRUE(w.FormSearchIcon->isVisible());
  w.SpeedButtonCUD->click();
  w.SpeedButtonCUD->click();
  EXPECT_TRUE(w.FormCUD->isVisible());
  w.SpeedButtonproblemListClick();
  EXPECT_TRUE(w.FormListProblemUnits->isVisible());
  w.FormSearchIcon->hide();
  w.FormListProblemUnits->hide();
  w.show();
  // The ratings changed the tables: the close asks first.
  desktop_.AnswerMessage(kButtonOk);
  w.BitBtnClose->click();
  EXPECT_EQ(desktop_.MessageTexts().last(), "The changes to Ridge Fight are not saved.\nDiscard them?");
  EXPECT_FALSE(w.FormCUD->isVisible());
  EXPECT_FALSE(w.isVisible());
}

}  // namespace
}  // namespace scentest
