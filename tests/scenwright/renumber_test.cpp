// The Renumber tab: moving, copying and deleting whole slot file sets,
// with their questions, and what is refused.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <fstream>
#include <functional>
#include <map>

#include "flow/game_resources.h"
#include "formats/file_transaction.h"
#include "tests/scenwright/scen_fixture.h"
#include "tests/support/outside_save.h"
#include "tests/support/stopped_change.h"
#include "world/units.h"

namespace scentest {
namespace {

using toolkit::kButtonCancel;
using toolkit::kButtonOk;

class RenumberTest : public ScenwrightTest {
 protected:
  // The window opened anew, as the program starts: what it told.
  std::string Restart() {
    CloseWindow();
    desktop_.ClearCalls();
    Window();
    return desktop_.MessageTexts().join("\n").toStdString();
  }
  // Slot 5 with a briefing, slot 7 without one; the lists refreshed.
  TFormScenutilMain& TwoSlots() {
    MakeScenario(5, "Five");
    Put("scenarios/tqscn005.txt", "Brief five\r\n");
    MakeScenario(7, "Seven");
    TFormScenutilMain& w = Window();
    w.FillScenarioList();
    w.FillSlotLists();
    return w;
  }
  void Choose(int source, int target) {
    TFormScenutilMain& w = Window();
    if (source >= 0) w.ListViewMoveSource->setCurrentItem(w.ListViewMoveSource->topLevelItem(source));
    if (target >= 0) w.ListViewMoveTarget->setCurrentItem(w.ListViewMoveTarget->topLevelItem(target));
  }
  // The slot's files on disk, by name.
  std::vector<std::string> Files(int slot) const {
    std::vector<std::string> names;
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "tqscn%3.3d.", slot);
    for (const auto& e : fs::directory_iterator(Scenarios())) {
      std::string name = e.path().filename().string();
      std::string lower = name;
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (lower.rfind(prefix, 0) == 0) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  static std::vector<std::string> Set(int slot, bool briefing) {
    char base[16];
    std::snprintf(base, sizeof base, "tqscn%3.3d.", slot);
    std::vector<std::string> names = {std::string(base) + "cmt", std::string(base) + "dat"};
    if (briefing) names.push_back(std::string(base) + "txt");
    return names;
  }
};

TEST_F(RenumberTest, TheListsShowEverySlotAndTheChoices) {
  TFormScenutilMain& w = TwoSlots();
  ASSERT_EQ(w.ListViewMoveSource->topLevelItemCount(), 1000);
  ASSERT_EQ(w.ListViewMoveTarget->topLevelItemCount(), 1000);
  EXPECT_EQ(w.ListViewMoveSource->headerItem()->text(0), "Scenarios");
  EXPECT_EQ(w.ListViewMoveTarget->headerItem()->text(0), "Target Slots");
  EXPECT_EQ(w.ListViewMoveSource->topLevelItem(5)->text(0), "Five");
  EXPECT_EQ(w.ListViewMoveTarget->topLevelItem(6)->text(0), "6 - UNUSED - ");
  EXPECT_EQ(w.ListViewMoveTarget->topLevelItem(7)->data(0, Qt::UserRole).toInt(), 7);
  EXPECT_EQ(w.PanelSourceScenario->text(), "No source");
  EXPECT_EQ(w.PaneltargetSlot->text(), "No target");
  EXPECT_EQ(w.SourceSlot, -1);
  Choose(5, 7);
  EXPECT_EQ(w.SourceSlot, 5);
  EXPECT_EQ(w.TargetSlot, 7);
  EXPECT_EQ(w.PanelSourceScenario->text(), "Five");
  EXPECT_EQ(w.PaneltargetSlot->text(), "Seven");
  w.ListViewMoveSource->clearSelection();
  EXPECT_EQ(w.SourceSlot, 5) << "a click that selects nothing changes nothing";
}

TEST_F(RenumberTest, NothingChosenIsAskedFor) {
  TFormScenutilMain& w = TwoSlots();
  for (int i = 0; i < 5; ++i) desktop_.AnswerMessage(kButtonOk);
  w.SpeedButtonDeleteScenario->click();
  w.SpeedButtonMoveScen->click();
  w.SpeedButtonCopyScen->click();
  Choose(5, -1);
  w.SpeedButtonMoveScen->click();
  w.SpeedButtonCopyScen->click();
  EXPECT_EQ(desktop_.MessageTexts(),
            (QStringList{"Please select a scenario to delete in the source scenario column!",
                         "Please select a scenario to move in the source scenario column!",
                         "Please select a scenario to copy in the source scenario column!",
                         "Please select a scenario slot to move to in the target slots column!",
                         "Please select a scenario slot to copy to in the target slots column!"}));
  EXPECT_EQ(Files(5), Set(5, true));
}

TEST_F(RenumberTest, MoveToAFreeSlotTakesTheWholeSet) {
  TFormScenutilMain& w = TwoSlots();
  Choose(5, 12);
  w.SpeedButtonMoveScen->click();
  EXPECT_TRUE(desktop_.calls().empty()) << "a free target is not asked about";
  EXPECT_TRUE(Files(5).empty());
  EXPECT_EQ(Files(12), Set(12, true));
  EXPECT_EQ(Read("scenarios/tqscn012.txt"), "Brief five\r\n");
  EXPECT_EQ(w.ListViewMoveSource->topLevelItem(5)->text(0), "5 - UNUSED - ");
  EXPECT_EQ(w.ListViewMoveSource->topLevelItem(12)->text(0), "Five");
  EXPECT_EQ(w.ListBoxScennames->item(12)->text(), "Five");
  EXPECT_EQ(w.SourceSlot, -1);
  EXPECT_EQ(w.TargetSlot, -1);
  EXPECT_TRUE(GameLoads(12));

  // A slot without a briefing moves as well.
  Choose(7, 8);
  w.SpeedButtonMoveScen->click();
  EXPECT_EQ(Files(8), Set(8, false));
  EXPECT_TRUE(Files(7).empty());
}

TEST_F(RenumberTest, OverwritingAsksFirstAndLeavesNoStaleBriefing) {
  TFormScenutilMain& w = TwoSlots();
  // Cancel: nothing happens.
  Choose(7, 5);
  desktop_.AnswerMessage(kButtonCancel);
  w.SpeedButtonCopyScen->click();
  EXPECT_EQ(desktop_.MessageTexts(), QStringList{"Overwrite Existing target Scenario 5 => Five?"});
  EXPECT_EQ(desktop_.calls()[0].buttons, unsigned(kButtonOk | kButtonCancel));
  EXPECT_EQ(Files(5), Set(5, true));
  EXPECT_EQ(w.SourceSlot, 7) << "the choice stands after a cancel";

  // OK: slot 7 (no briefing) replaces slot 5 and its briefing goes.
  desktop_.ClearCalls();
  desktop_.AnswerMessage(kButtonOk);
  w.SpeedButtonCopyScen->click();
  EXPECT_EQ(desktop_.MessageTexts().size(), 1);
  EXPECT_EQ(Files(5), Set(5, false));
  EXPECT_EQ(Files(7), Set(7, false));
  EXPECT_EQ(Read("scenarios/tqscn005.dat"), Read("scenarios/tqscn007.dat"));
  EXPECT_EQ(w.ListViewMoveTarget->topLevelItem(5)->text(0), "Seven");

  // Moving onto a used slot asks the same way.
  Choose(5, 7);
  desktop_.ClearCalls();
  desktop_.AnswerMessage(kButtonOk);
  w.SpeedButtonMoveScen->click();
  EXPECT_EQ(desktop_.MessageTexts(), QStringList{"Overwrite Existing target Scenario 7 => Seven?"});
  EXPECT_TRUE(Files(5).empty());
  EXPECT_EQ(Files(7), Set(7, false));
}

// Another Scenwright, after this window drew its lists, saved its own
// scenario ("Theirs") into a slot they show as unused or as holding
// "Seven", or into the source shown as "Five". Copy, Move and Delete name
// what stands there now; Cancel leaves it byte for byte, OK goes on. The
// question used to name the slot by its stale row ("10 - UNUSED - "), or
// a row shown unused was written over with no question at all.
TEST_F(RenumberTest, ASlotAnotherProgramFilledSinceTheListsIsNamedAsItStandsNow) {
  MakeScenario(30, "Theirs");
  const std::string theirs = Read("scenarios/tqscn030.dat"), theirTitle = Read("scenarios/tqscn030.cmt");
  fs::remove(Scenarios() / "tqscn030.dat");
  fs::remove(Scenarios() / "tqscn030.cmt");
  const struct {
    const char* what;
    int source, target, filled;
    QPushButton* TFormScenutilMain::*button;
    const char* question;
  } cases[] = {
      {"a copy into a slot shown unused", 5, 10, 10, &TFormScenutilMain::SpeedButtonCopyScen,
       "Overwrite Existing target Scenario 10 => Theirs?"},
      {"a move into a slot shown unused", 5, 10, 10, &TFormScenutilMain::SpeedButtonMoveScen,
       "Overwrite Existing target Scenario 10 => Theirs?"},
      {"a copy onto a slot shown as Seven", 5, 7, 7, &TFormScenutilMain::SpeedButtonCopyScen,
       "Overwrite Existing target Scenario 7 => Theirs?"},
      {"a deletion of a slot shown as Five", 5, -1, 5, &TFormScenutilMain::SpeedButtonDeleteScenario,
       "Delete Scenario 5 => Theirs?"},
  };
  for (const auto& c : cases) {
    for (const auto answer : {kButtonCancel, kButtonOk}) {
      SCOPED_TRACE(std::string(c.what) + (answer == kButtonOk ? ", OK" : ", Cancel"));
      CloseWindow();
      EmptyScenarios();
      TFormScenutilMain& w = TwoSlots();
      Choose(c.source, c.target);
      char name[32];
      std::snprintf(name, sizeof name, "scenarios/tqscn%3.3d", c.filled);
      const std::string filled = name, five = Read("scenarios/tqscn005.dat");
      Put(filled + ".dat", theirs);
      Put(filled + ".cmt", theirTitle);
      desktop_.ClearCalls();
      desktop_.AnswerMessage(answer);
      (w.*c.button)->click();
      EXPECT_EQ(desktop_.MessageTexts().join("\n").toStdString(), c.question);
      if (answer == kButtonCancel) {
        EXPECT_TRUE(Read(filled + ".dat") == theirs) << "their scenario stays, byte for byte";
        EXPECT_EQ(Read(filled + ".cmt"), theirTitle);
      } else if (c.target < 0) {
        EXPECT_TRUE(Files(c.filled).empty());
      } else {
        EXPECT_TRUE(Read(filled + ".dat") == five) << "the copy or the move went on";
        EXPECT_EQ(w.ListViewMoveTarget->topLevelItem(c.target)->text(0), "Five");
      }
      EXPECT_TRUE(desktop_.ScriptUsedUp());
    }
  }
}

// Another program saves over the slot while the question about it is
// open: the yes was given to what stood before, so nothing is copied,
// moved or deleted, and the box says why. The lists are drawn afresh.
TEST_F(RenumberTest, ASlotChangedWhileTheQuestionWasOpenIsLeftAsItStands) {
  const struct {
    const char* what;
    int source, target, changed;
    QPushButton* TFormScenutilMain::*button;
    const char* told;
  } cases[] = {
      {"a copy", 5, 7, 7, &TFormScenutilMain::SpeedButtonCopyScen,
       "Scenario slot 7 was changed by another program while you were asked.\nNothing was copied."},
      {"a move", 5, 7, 7, &TFormScenutilMain::SpeedButtonMoveScen,
       "Scenario slot 7 was changed by another program while you were asked.\nNothing was moved."},
      {"a deletion", 5, -1, 5, &TFormScenutilMain::SpeedButtonDeleteScenario,
       "Scenario slot 5 was changed by another program while you were asked.\nNothing was deleted."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CloseWindow();
    EmptyScenarios();
    TFormScenutilMain& w = TwoSlots();
    Choose(c.source, c.target);
    char name[32];
    std::snprintf(name, sizeof name, "scenarios/tqscn%3.3d.dat", c.changed);
    const std::string theirs = Read(name) + "another program's";
    desktop_.ClearCalls();
    desktop_.WhileNextMessage([&] { Put(name, theirs); });
    desktop_.AnswerMessage(kButtonOk);
    (w.*c.button)->click();
    ASSERT_EQ(desktop_.MessageTexts().size(), 2);
    EXPECT_EQ(desktop_.MessageTexts()[1].toStdString(), c.told);
    EXPECT_TRUE(desktop_.ScriptUsedUp());
    EXPECT_TRUE(Read(name) == theirs) << "their file stays, byte for byte";
    EXPECT_EQ(Files(5), Set(5, true));
    EXPECT_EQ(w.SourceSlot, -1) << "the lists are drawn afresh";
  }
}

TEST_F(RenumberTest, ASlotIsNeverMovedOrCopiedOntoItself) {
  TFormScenutilMain& w = TwoSlots();
  Choose(5, 5);
  desktop_.AnswerMessage(kButtonOk);
  desktop_.AnswerMessage(kButtonOk);
  w.SpeedButtonMoveScen->click();
  w.SpeedButtonCopyScen->click();
  ASSERT_EQ(desktop_.MessageTexts().size(), 2);
  EXPECT_FALSE(desktop_.MessageTexts()[0].contains("Overwrite")) << "no overwrite question";
  EXPECT_EQ(Files(5), Set(5, true));
  EXPECT_FALSE(w.MoveScenarioFiles(5, 5));
  EXPECT_FALSE(w.CopyScenarioFiles(5, 5));
  EXPECT_EQ(Files(5), Set(5, true));
  EXPECT_TRUE(GameLoads(5));
}

TEST_F(RenumberTest, ASlotWithoutItsTitleStaysWhereItIs) {
  TFormScenutilMain& w = TwoSlots();
  fs::remove(Scenarios() / "tqscn005.cmt");
  w.FillSlotLists();
  Choose(5, 7);
  desktop_.AnswerMessage(kButtonOk);  // overwrite 7?
  desktop_.AnswerMessage(kButtonOk);  // the error
  w.SpeedButtonMoveScen->click();
  EXPECT_EQ(desktop_.MessageTexts().back(), "Error Moving Scenario!!");
  EXPECT_EQ(Files(5), (std::vector<std::string>{"tqscn005.dat", "tqscn005.txt"}));
  EXPECT_EQ(Files(7), Set(7, false)) << "the target is not touched";
  desktop_.ClearCalls();
  desktop_.AnswerMessage(kButtonOk);
  desktop_.AnswerMessage(kButtonOk);
  w.SpeedButtonCopyScen->click();
  EXPECT_EQ(desktop_.MessageTexts().back(), "Error Copying Scenario!!");
  // An empty source slot fails the same way.
  EXPECT_FALSE(w.MoveScenarioFiles(40, 41));
  EXPECT_FALSE(w.CopyScenarioFiles(40, 41));
}

// A move that fails part-way (the target's title or briefing name is
// taken by a folder) leaves the source whole and no half slot behind.
TEST_F(RenumberTest, AMoveThatFailsPartWayLeavesTheSourceWhole) {
  for (const char* blocked : {"tqscn012.cmt", "tqscn012.txt"}) {
    SCOPED_TRACE(blocked);
    TFormScenutilMain& w = TwoSlots();
    fs::create_directories(Scenarios() / blocked / "x");
    const std::string container = Read("scenarios/tqscn005.dat");
    EXPECT_FALSE(w.MoveScenarioFiles(5, 12));
    EXPECT_FALSE(w.CopyScenarioFiles(5, 12));
    EXPECT_EQ(Files(5), Set(5, true));
    EXPECT_EQ(Read("scenarios/tqscn005.dat"), container);
    EXPECT_FALSE(Exists("scenarios/tqscn012.dat"));
    fs::remove_all(Scenarios() / blocked);
    EXPECT_TRUE(Files(12).empty());
  }
}

TEST_F(RenumberTest, DeleteRemovesTheWholeSetAfterAsking) {
  TFormScenutilMain& w = TwoSlots();
  Choose(5, -1);
  desktop_.AnswerMessage(kButtonCancel);
  w.SpeedButtonDeleteScenario->click();
  EXPECT_EQ(desktop_.MessageTexts(), QStringList{"Delete Scenario 5 => Five?"});
  EXPECT_EQ(Files(5), Set(5, true));

  desktop_.AnswerMessage(kButtonOk);
  w.SpeedButtonDeleteScenario->click();
  EXPECT_TRUE(Files(5).empty());
  EXPECT_EQ(w.ListViewMoveSource->topLevelItem(5)->text(0), "5 - UNUSED - ");
  EXPECT_EQ(w.ListBoxScennames->item(5)->text(), "5 - UNUSED - ");
  EXPECT_EQ(w.SourceSlot, -1);

  // An empty slot cannot be deleted.
  Choose(5, -1);
  desktop_.ClearCalls();
  desktop_.AnswerMessage(kButtonOk);
  desktop_.AnswerMessage(kButtonOk);
  w.SpeedButtonDeleteScenario->click();
  EXPECT_EQ(desktop_.MessageTexts(), (QStringList{"Delete Scenario 5 => 5 - UNUSED - ?", "error deleting file!"}));
}

// A target whose briefing name is taken (here by a folder) cannot be
// replaced whole: the copy or move fails and the scenario the user agreed to
// replace is still there, as are the source's files.
TEST_F(RenumberTest, AFailedOverwriteKeepsTheTargetScenario) {
  for (const bool move : {false, true}) {
    SCOPED_TRACE(move ? "move" : "copy");
    TFormScenutilMain& w = TwoSlots();
    fs::create_directories(Scenarios() / "tqscn007.txt" / "x");
    const std::string five = Read("scenarios/tqscn005.dat"), seven = Read("scenarios/tqscn007.dat");
    Choose(5, 7);
    desktop_.ClearCalls();
    desktop_.AnswerMessage(kButtonOk);  // overwrite 7?
    desktop_.AnswerMessage(kButtonOk);  // the error
    (move ? w.SpeedButtonMoveScen : w.SpeedButtonCopyScen)->click();
    ASSERT_EQ(desktop_.MessageTexts().size(), 2);
    EXPECT_TRUE(desktop_.MessageTexts()[1].startsWith(move ? "Error Moving Scenario!!\n" : "Error Copying Scenario!!\n"))
        << desktop_.MessageTexts()[1].toStdString();
    EXPECT_TRUE(desktop_.MessageTexts()[1].contains("tqscn007.txt")) << "the reason names the file";
    EXPECT_EQ(Read("scenarios/tqscn007.dat"), seven);
    EXPECT_EQ(Read("scenarios/tqscn007.cmt").substr(0, 5), "Seven");
    EXPECT_EQ(Files(5), Set(5, true));
    EXPECT_EQ(Read("scenarios/tqscn005.dat"), five);
    fs::remove_all(Scenarios() / "tqscn007.txt");
    EXPECT_EQ(Files(7), Set(7, false)) << "nothing temporary is left";
  }
}

// A change that fails and cannot put every file back names those files
// instead of leaving the user to think the target slot is as it was.
TEST_F(RenumberTest, AFileThatCannotBePutBackIsNamed) {
  TFormScenutilMain& w = TwoSlots();
  static fs::path scenarios;
  scenarios = Scenarios();
  // The copy kept for the roll-back of slot 7's container goes missing,
  // and its title's name is taken by a folder before the new title lands.
  gFileTransactionStepDone = [] {
    std::error_code ec;
    fs::remove(scenarios / "tqscn007.dat.old", ec);
    if (fs::exists(scenarios / "tqscn007.cmt.old") && fs::is_regular_file(scenarios / "tqscn007.cmt")) {
      fs::remove(scenarios / "tqscn007.cmt", ec);
      fs::create_directories(scenarios / "tqscn007.cmt" / "x", ec);
    }
  };
  Choose(5, 7);
  desktop_.ClearCalls();
  desktop_.AnswerMessage(kButtonOk);  // overwrite 7?
  w.SpeedButtonCopyScen->click();
  gFileTransactionStepDone = nullptr;
  ASSERT_EQ(desktop_.MessageTexts().size(), 2);
  const std::string text = desktop_.MessageTexts()[1].toStdString();
  EXPECT_NE(text.find("These files could not be put back as they were:"), std::string::npos) << text;
  EXPECT_NE(text.find("tqscn007.dat: "), std::string::npos) << text;
  fs::remove_all(Scenarios() / "tqscn007.cmt");
}

// The user's own files named like kept copies and temporaries are left
// exactly as they are by the window's start and by every change; a change
// another program left stopped while the window was open is put right
// before the next change, which then does nothing else.
TEST_F(RenumberTest, OnlyAStoppedChangeIsPutRightAtStartAndBeforeTheNextChange) {
  MakeScenario(9, "Nine");
  Put("scenarios/tqscn009.dat.old", Read("scenarios/tqscn009.dat"));  // the same as its file
  Put("scenarios/tqscn009.cmt.old", "an older title");
  Put("scenarios/tqscn012.dat.old", "26 bytes of the user's own");
  Put("scenarios/tqscn009.dat.tmp", "the user's");
  Put("scenarios/notes.old", "the user's notes");
  CloseWindow();
  std::map<std::string, std::string> before;
  for (const auto& e : fs::directory_iterator(Scenarios())) before[e.path().filename().string()] = testenv::FileContents(e.path());
  auto files = [this] {
    std::map<std::string, std::string> now;
    for (const auto& e : fs::directory_iterator(Scenarios())) now[e.path().filename().string()] = testenv::FileContents(e.path());
    return now;
  };
  TFormScenutilMain& w = Window();
  EXPECT_TRUE(desktop_.calls().empty()) << desktop_.MessageTexts().join("|").toStdString();
  EXPECT_EQ(files(), before);
  EXPECT_EQ(w.ListViewMoveSource->topLevelItem(12)->text(0), "12 - UNUSED - ");
  Choose(9, 14);
  w.SpeedButtonCopyScen->click();
  EXPECT_TRUE(desktop_.calls().empty()) << desktop_.MessageTexts().join("|").toStdString();
  auto copied = before;
  for (const char* extension : {".dat", ".cmt"}) copied[std::string("tqscn014") + extension] = copied[std::string("tqscn009") + extension];
  EXPECT_EQ(files(), copied);

  // Another program's move of 9 to 15, stopped once it had placed the new
  // files: the folder as it stood then.
  static std::map<std::string, std::string> stopped;
  static std::function<std::map<std::string, std::string>()> look;
  stopped.clear();
  look = files;
  gFileTransactionStepDone = [] {
    if (stopped.empty() && look().count("tqscn015.cmt")) stopped = look();
  };
  ASSERT_TRUE(w.MoveScenarioFiles(9, 15));
  gFileTransactionStepDone = nullptr;
  ASSERT_TRUE(stopped.count("tqscn015.cmt"));
  for (const auto& e : fs::directory_iterator(Scenarios())) fs::remove(e.path());
  for (const auto& [name, contents] : stopped) Put("scenarios/" + name, contents);
  desktop_.ClearCalls();
  Choose(14, 16);
  w.SpeedButtonMoveScen->click();
  EXPECT_EQ(desktop_.MessageTexts(),
            QStringList{"The move of scenario 9 to slot 15 was stopped; slots 9 and 15 are as they were."});
  EXPECT_EQ(files(), copied) << "put right, and nothing moved";
  EXPECT_EQ(w.SourceSlot, -1) << "the lists are read again";

  desktop_.ClearCalls();
  Choose(14, 16);
  w.SpeedButtonMoveScen->click();
  EXPECT_TRUE(desktop_.calls().empty()) << "told once";
  EXPECT_EQ(Files(16), Set(16, false));
}

// The files of one slot in a folder snapshot.
std::map<std::string, std::string> SlotPart(const std::map<std::string, std::string>& files, int slot) {
  char prefix[16];
  std::snprintf(prefix, sizeof prefix, "tqscn%3.3d.", slot);
  std::map<std::string, std::string> part;
  for (const auto& [name, contents] : files)
    if (name.rfind(prefix, 0) == 0) part[name] = contents;
  return part;
}

// A move over a used slot, a copy and a delete, each stopped at any step
// (the program killed: the folder as it stood after that step): at the next
// start each slot is wholly as before or wholly as after (title, container
// and briefing together, nothing temporary beside them) and the box says
// in one line which.
TEST_F(RenumberTest, AChangeStoppedAtAnyStepLeavesEachSlotWhole) {
  const struct {
    const char* name;
    std::function<bool(TFormScenutilMain&)> change;
    const char* undone;
    const char* finished;
  } cases[] = {
      {"move over a used slot", [](TFormScenutilMain& w) { return w.MoveScenarioFiles(3, 5); },
       "The move of scenario 3 to slot 5 was stopped; slots 3 and 5 are as they were.",
       "The move of scenario 3 to slot 5 had taken its last step; the scenario is in slot 5 and slot 3 is free."},
      {"copy over a used slot", [](TFormScenutilMain& w) { return w.CopyScenarioFiles(3, 5); },
       "The copy of scenario 3 to slot 5 was stopped; slot 5 is as it was.",
       "The copy of scenario 3 to slot 5 had taken its last step; slot 5 holds the copy."},
      {"delete", [](TFormScenutilMain& w) { return w.DeleteScenarioFiles(5); },
       "The deletion of scenario 5 was stopped; slot 5 is as it was.",
       "The deletion of scenario 5 had taken its last step; slot 5 is free."},
  };
  auto files = [this] {
    std::map<std::string, std::string> now;
    for (const auto& e : fs::directory_iterator(Scenarios())) now[e.path().filename().string()] = testenv::FileContents(e.path());
    return now;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EmptyScenarios();
    MakeScenario(3, "Three");
    MakeScenario(5, "Five");
    Put("scenarios/tqscn005.txt", "The briefing of five\r\n");
    Put("scenarios/tqscn005.dat.old", "the user's");
    Put("scenarios/tqscn003.cmt.tmp", "the user's");
    TFormScenutilMain& w = Window();
    const auto before = files();
    // Stopped after each step, and once each temporary or kept copy it
    // makes stands empty.
    const std::vector<std::map<std::string, std::string>> atEachStep =
        stopped::AtEachStepAndFill(files, [&] { ASSERT_TRUE(c.change(w)); });
    const auto after = files();
    ASSERT_GT(atEachStep.size(), 8u);
    for (size_t k = 0; k < atEachStep.size(); ++k) {
      SCOPED_TRACE("stopped at point " + std::to_string(k + 1));
      for (const auto& e : fs::directory_iterator(Scenarios())) fs::remove(e.path());
      for (const auto& [name, contents] : atEachStep[k]) Put("scenarios/" + name, contents);
      desktop_.ClearCalls();
      // The tool starts again (or, to keep the test short, the open window
      // refills its lists, which looks first as a start does).
      if (k == 0 || k + 2 == atEachStep.size()) {
        CloseWindow();
        Window();
      } else {
        Window().FillSlotLists();
      }
      const auto now = files();
      for (const int slot : {3, 5}) {
        const auto part = SlotPart(now, slot);
        EXPECT_TRUE(part == SlotPart(before, slot) || part == SlotPart(after, slot)) << "slot " << slot << " mixed";
      }
      EXPECT_TRUE(now == before || now == after) << "a mix";
      const QStringList told = desktop_.MessageTexts();
      ASSERT_LE(told.size(), 1);
      if (now == before) {
        EXPECT_EQ(told, QStringList{c.undone});
      } else if (!told.isEmpty()) {
        EXPECT_EQ(told[0], c.finished);
      }
      EXPECT_EQ(Window().ListViewMoveSource->topLevelItem(5)->text(0), now == before ? "Five" : c.name[0] == 'd' ? "5 - UNUSED - " : "Three");
      if (now == before) {
        // Nothing the stop left refuses the same change again.
        ASSERT_TRUE(c.change(Window()));
        EXPECT_EQ(files(), after);
      }
    }
    // Failed by a full disk once each temporary or kept copy stands empty:
    // every file as it was, and the same change made again.
    const int fills = [&] {
      for (const auto& e : fs::directory_iterator(Scenarios())) fs::remove(e.path());
      for (const auto& [name, contents] : before) Put("scenarios/" + name, contents);
      Window().FillSlotLists();
      return stopped::CountFills([&] { c.change(Window()); });
    }();
    EXPECT_EQ(fills, c.name[0] == 'd' ? 0 : 2) << "the container and the title";
    for (int k = 1; k <= fills; ++k) {
      SCOPED_TRACE("failed at fill " + std::to_string(k));
      for (const auto& e : fs::directory_iterator(Scenarios())) fs::remove(e.path());
      for (const auto& [name, contents] : before) Put("scenarios/" + name, contents);
      Window().FillSlotLists();
      stopped::FailFill(k, [&] { EXPECT_FALSE(c.change(Window())); });
      EXPECT_EQ(files(), before);
      ASSERT_TRUE(c.change(Window()));
      EXPECT_EQ(files(), after);
    }
  }
}

// What a renumbering does to the loaded slot: the loaded scenario follows
// its files when they move, and is dropped when its slot is deleted or taken
// by another; a Save then writes only the slot the scenario now has.
TEST_F(RenumberTest, TheLoadedScenarioFollowsItsSlotOrIsDropped) {
  const struct {
    const char* name;
    int loaded;
    std::function<void(TFormScenutilMain&)> operation;
    int loadedAfter;
  } cases[] = {
      {"moved away", 5, [](TFormScenutilMain& w) { ASSERT_TRUE(w.MoveScenarioFiles(5, 12)); }, 12},
      {"moved onto", 5, [](TFormScenutilMain& w) { ASSERT_TRUE(w.MoveScenarioFiles(7, 5)); }, -1},
      {"copied onto", 5, [](TFormScenutilMain& w) { ASSERT_TRUE(w.CopyScenarioFiles(7, 5)); }, -1},
      {"deleted", 5, [](TFormScenutilMain& w) { ASSERT_TRUE(w.DeleteScenarioFiles(5)); }, -1},
      {"copied away", 5, [](TFormScenutilMain& w) { ASSERT_TRUE(w.CopyScenarioFiles(5, 12)); }, 5},
      {"another slot moved", 5, [](TFormScenutilMain& w) { ASSERT_TRUE(w.MoveScenarioFiles(7, 12)); }, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EmptyScenarios();
    TFormScenutilMain& w = TwoSlots();
    LoadSlot(c.loaded);
    ASSERT_EQ(w.LoadedSlot, c.loaded);
    w.SetCell(2, kColMen, "9");
    c.operation(w);
    EXPECT_EQ(w.LoadedSlot, c.loadedAfter);
    EXPECT_EQ(w.SpeedButtonSave->isEnabled(), c.loadedAfter >= 0);
    std::map<std::string, std::string> before;
    for (const auto& e : fs::directory_iterator(Scenarios()))
      before[e.path().filename().string()] = testenv::FileContents(e.path());
    desktop_.ClearCalls();
    desktop_.AnswerMessage(kButtonOk);  // "Save these edits?"
    w.SpeedButtonSaveClick();
    if (c.loadedAfter < 0) {
      EXPECT_TRUE(desktop_.calls().empty()) << "nothing to save";
      desktop_.ClearCalls();
      std::map<std::string, std::string> after;
      for (const auto& e : fs::directory_iterator(Scenarios()))
        after[e.path().filename().string()] = testenv::FileContents(e.path());
      EXPECT_EQ(after, before) << "no slot is written";
      EXPECT_EQ(w.LabelLoaded->text(), "None Loaded");
    } else {
      EXPECT_EQ(w.LabelLoaded->text(), "Five");
      ASSERT_TRUE(GameLoads(c.loadedAfter));
      EXPECT_EQ(gUnit[kTank].men, 9) << "saved where the scenario now is";
    }
    if (c.loadedAfter == 12) {
      EXPECT_TRUE(Files(5).empty()) << "the old slot stays empty";
    }
  }
}

// The loaded scenario moved to another slot after another program saved
// over it: the Save into the new slot asks, saying so, as it would have
// in the old. It used to write the tables loaded before over the other
// program's scenario with no word.
TEST_F(RenumberTest, ALoadedScenarioChangedElsewhereAndMovedIsAskedAboutInItsNewSlot) {
  TFormScenutilMain& w = TwoSlots();
  LoadSlot(5);
  w.SetCell(2, kColMen, "9");
  testenv::ChangeOneByteAsAnotherProgram(Scenarios() / "tqscn005.dat", 100);
  ASSERT_TRUE(w.MoveScenarioFiles(5, 12));
  const std::string theirs = Read("scenarios/tqscn012.dat");
  desktop_.ClearCalls();
  desktop_.AnswerMessage(toolkit::kButtonNo);
  w.SpeedButtonSaveClick();
  ASSERT_EQ(desktop_.MessageTexts().size(), 1);
  EXPECT_NE(desktop_.MessageTexts()[0].indexOf("tqscn012.dat"), -1) << desktop_.MessageTexts()[0].toStdString();
  EXPECT_NE(desktop_.MessageTexts()[0].indexOf("another program"), -1);
  EXPECT_TRUE(Read("scenarios/tqscn012.dat") == theirs) << "their scenario stays, byte for byte";
  EXPECT_TRUE(desktop_.ScriptUsedUp());
}

// Edits saved here into slot 5, then another program's save over them:
// moved to slot 12, the scenario in hand is still unsaved (its edits are
// in no file), so the close asks. Saved here and moved untouched, it is
// as saved.
TEST_F(RenumberTest, ASavedScenarioReplacedElsewhereStaysUnsavedWhenMoved) {
  for (const bool replaced : {true, false}) {
    SCOPED_TRACE(replaced ? "replaced before the move" : "as saved here");
    CloseWindow();
    for (const std::string& name : Files(12)) fs::remove(Scenarios() / name);
    TFormScenutilMain& w = TwoSlots();
    LoadSlot(5);
    w.StringGridReport->item(2, kColMen)->setText("3");
    ASSERT_TRUE(w.HasUnsavedEdits());
    desktop_.AnswerMessage(toolkit::kButtonOk);
    w.SpeedButtonSaveClick();
    ASSERT_FALSE(w.HasUnsavedEdits());
    if (replaced) testenv::ChangeOneByteAsAnotherProgram(Scenarios() / "tqscn005.dat", 100);
    EXPECT_EQ(w.HasUnsavedEdits(), replaced);
    ASSERT_TRUE(w.MoveScenarioFiles(5, 12));
    EXPECT_EQ(w.LoadedSlot, 12);
    EXPECT_EQ(w.HasUnsavedEdits(), replaced) << "after the move";
    EXPECT_TRUE(desktop_.ScriptUsedUp());
  }
}

// Another program saved its scenario over slot 5 after the list showed
// "Five": Load names what it loaded, as the Save's title will. It used to
// name it by the list's row.
TEST_F(RenumberTest, ALoadNamesTheScenarioAsItStands) {
  MakeScenario(30, "Theirs");
  const std::string theirs = Read("scenarios/tqscn030.dat"), theirTitle = Read("scenarios/tqscn030.cmt");
  TFormScenutilMain& w = TwoSlots();
  Put("scenarios/tqscn005.dat", theirs);
  Put("scenarios/tqscn005.cmt", theirTitle);
  LoadSlot(5);
  EXPECT_EQ(w.LoadedSlot, 5);
  EXPECT_EQ(w.LabelLoaded->text(), "Theirs");
  EXPECT_EQ(w.EditScenarioName->text(), "Theirs");
}

// Dropping a loaded scenario with unsaved changes asks first; Cancel leaves
// the files and the loaded scenario alone.
TEST_F(RenumberTest, DroppingUnsavedChangesAsksFirst) {
  TFormScenutilMain& w = TwoSlots();
  LoadSlot(5);
  w.StringGridReport->item(2, kColMen)->setText("9");
  const std::string five = Read("scenarios/tqscn005.dat");
  w.FillSlotLists();
  Choose(7, 5);
  desktop_.AnswerMessage(kButtonOk);      // overwrite 5?
  desktop_.AnswerMessage(kButtonCancel);  // discard the changes?
  w.SpeedButtonMoveScen->click();
  EXPECT_EQ(desktop_.MessageTexts(), (QStringList{"Overwrite Existing target Scenario 5 => Five?",
                                                  "The changes to Five are not saved.\nDiscard them?"}));
  EXPECT_EQ(Read("scenarios/tqscn005.dat"), five);
  EXPECT_EQ(Files(7), Set(7, false));
  EXPECT_EQ(w.LoadedSlot, 5);
  EXPECT_EQ(w.Cell(2, kColMen), "9");

  desktop_.ClearCalls();
  desktop_.AnswerMessage(kButtonOk);
  desktop_.AnswerMessage(kButtonOk);
  w.SpeedButtonDeleteScenario->setEnabled(true);
  Choose(5, -1);
  w.SpeedButtonDeleteScenario->click();
  EXPECT_EQ(desktop_.MessageTexts().size(), 2);
  EXPECT_TRUE(Files(5).empty());
  EXPECT_EQ(w.LoadedSlot, -1);
}

// Slot files are found whatever their case and written in the game's own.
TEST_F(RenumberTest, SlotFilesResolveIgnoringCase) {
  TFormScenutilMain& w = TwoSlots();
  fs::rename(Scenarios() / "tqscn005.dat", Scenarios() / "TQSCN005.DAT");
  fs::rename(Scenarios() / "tqscn005.cmt", Scenarios() / "TqScn005.CMT");
  fs::rename(Scenarios() / "tqscn005.txt", Scenarios() / "TQSCN005.TXT");
  Put("scenarios/TQSCN007.TXT", "stale");
  w.FillSlotLists();
  EXPECT_EQ(w.ListViewMoveSource->topLevelItem(5)->text(0), "Five");
  EXPECT_TRUE(w.CopyScenarioFiles(5, 7));
  EXPECT_EQ(Files(7), Set(7, true));
  EXPECT_EQ(Read("scenarios/tqscn007.txt"), "Brief five\r\n");
  EXPECT_TRUE(w.MoveScenarioFiles(5, 9));
  EXPECT_TRUE(Files(5).empty());
  EXPECT_EQ(Files(9), Set(9, true));
  EXPECT_TRUE(w.DeleteScenarioFiles(9));
  EXPECT_TRUE(Files(9).empty());
}

// A change stopped in the game folder's scenario or campaign folder, by
// this program or another, is put right at the start and told.
TEST_F(RenumberTest, AStartPutsRightAChangeStoppedInTheGameFolder) {
  stopped::ExpectStartPutsStoppedChangesRight(Game(), [this] { return Restart(); });
}

// Whatever a stranger left in the game folder's scenario, campaign or
// saved games folder (under the journal's or the lock's name, or a pipe
// under a slot's), the start ends at once, acts on nothing damaged and
// says what it found in plain, short lines.
TEST_F(RenumberTest, AStartEndsAndTellsWhateverAStrangerLeftInTheGameFolder) {
  stopped::ExpectStartSurvivesHostileFiles(Game(), [this] { return Restart(); });
}

// The start empties its log of turn-file paths of its own accord: a link
// under the log's name, to a file of the user's outside the game folder,
// is left as it is, and so is that file; a plain log is emptied as before.
TEST_F(RenumberTest, AStartEmptiesNoFileThroughALinkUnderItsLogsName) {
  testenv::TempDir outside;
  const fs::path theirs = outside.Write("notes.txt", "the user's own");
  fs::remove(fs::current_path() / "PBEMPaths.txt");
  fs::create_symlink(theirs, fs::current_path() / "PBEMPaths.txt");
  Restart();
  EXPECT_EQ(testenv::FileContents(theirs), "the user's own");
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(fs::current_path() / "PBEMPaths.txt")));
  fs::remove(fs::current_path() / "PBEMPaths.txt");
  std::ofstream(fs::current_path() / "PBEMPaths.txt") << "an old report";
  Restart();
  EXPECT_EQ(testenv::FileContents(fs::current_path() / "PBEMPaths.txt"), "");
}

}  // namespace
}  // namespace scentest
