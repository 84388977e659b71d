// The Renumber tab: moving, copying and deleting whole slot file sets,
// with their questions, and what is refused.
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

#include "tests/scenwright/scen_fixture.h"

namespace scentest {
namespace {

using toolkit::kButtonCancel;
using toolkit::kButtonOk;

class RenumberTest : public ScenwrightTest {
 protected:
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

}  // namespace
}  // namespace scentest
