// The Renumber tab: moving, copying and deleting the file sets of scenario
// slots, each as one change that completes or leaves every file as it was.
// The loaded scenario follows a move of its slot and is dropped when its
// slot is deleted or taken by another, so that no Save writes a slot the
// user did not load.
#include <QFont>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "formats/file_transaction.h"
#include "formats/known_files.h"
#include "formats/winpath.h"
#include "scenwright/main_window.h"
#include "scenwright/slot_files.h"
#include "toolkit_qt/desktop.h"
#include "toolkit_qt/plain_text.h"

namespace fs = std::filesystem;

using scenwright::kScenarioSlots;
using toolkit::kButtonCancel;
using toolkit::kButtonOk;
using toolkit::MessageKind;
using toolkit::TheDesktop;

namespace {

// The slot's three files, container first; only the container and the
// title must be there.
struct SlotFile {
  const char* extension;
  bool required;
};
const SlotFile kSlotFiles[] = {{".dat", true}, {".cmt", true}, {".txt", false}};

std::string FilePath(int slot, const SlotFile& file) {
  return std::string(file.extension) == ".dat" ? scenwright::SlotContainerPath(slot)
                                                : scenwright::SlotCompanionPath(slot, file.extension);
}

bool ValidSlot(int slot) { return slot >= 0 && slot < kScenarioSlots; }

QTreeWidget* SlotList(const QString& column, const char* name, QWidget* parent) {
  auto* list = new QTreeWidget(parent);
  list->setObjectName(name);
  list->setColumnCount(1);
  list->setHeaderLabels({column});
  list->setRootIsDecorated(false);
  list->setUniformRowHeights(true);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  return list;
}

QLabel* Panel(const QString& text, const char* name, QWidget* parent) {
  auto* panel = toolkit::PlainLabel(text, parent);
  panel->setObjectName(name);
  panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  panel->setAlignment(Qt::AlignCenter);
  return panel;
}

bool Ask(QWidget* parent, const QString& text) {
  return TheDesktop().ShowMessage(parent, MessageKind::Plain, text, kButtonOk | kButtonCancel) ==
         kButtonOk;
}

void Tell(QWidget* parent, const QString& text) {
  TheDesktop().ShowMessage(parent, MessageKind::Plain, text, kButtonOk);
}

// A failed operation's box, with the reason on a line of its own when
// there is one, and any file that could not be put back.
void TellFailure(QWidget* parent, const char* text, const QString& reason) {
  toolkit::ShowWriteFailure(parent, text, reason, MessageKind::Plain);
}

// Undoes or finishes, from its journal, a change stopped in the game
// folder (here or in another program), and tells the user what was found.
// False when a change was put right, so that the lists are stale. A change
// that could not be, or another program's change at work, is told once a
// run: the next change is refused with its own reason.
bool RecoverStoppedChange(QWidget* parent) {
  static std::set<std::string> told;
  return toolkit::RecoverStoppedChanges(parent, {}, &told);
}

// Before a change: what a stopped one left is put back first, and then
// the lists are refilled and nothing else is done.
bool ListsStillStand(TFormScenutilMain& window) {
  if (RecoverStoppedChange(&window)) return true;
  window.FillScenarioList();
  window.FillSlotLists();
  return false;
}

// What the user is told of a move or copy stopped before its end.
ChangeStory PlacementStory(int from, int to, bool move) {
  const std::string source = std::to_string(from), target = std::to_string(to);
  if (!move)
    return {"The copy of scenario " + source + " to slot " + target, "slot " + target + " is as it was",
            "slot " + target + " holds the copy"};
  return {"The move of scenario " + source + " to slot " + target,
          "slots " + source + " and " + target + " are as they were",
          "the scenario is in slot " + target + " and slot " + source + " is free"};
}

// What stands at each of the slot's files, however its names are spelt:
// taken as a question about the slot is put and again on its answer, so
// that what another program saved there while it was open is not written
// over or removed on a yes given to what stood before.
using SlotSeen = std::vector<std::pair<std::string, FileAsSeen>>;

SlotSeen LookAtSlot(int slot) {
  SlotSeen seen;
  for (const SlotFile& file : kSlotFiles)
    for (const std::string& path : scenwright::SlotFileVariants(FilePath(slot, file)))
      seen.emplace_back(path, LookAtFile(path));
  return seen;
}

bool SameAsSeen(const SlotSeen& a, const SlotSeen& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
    return x.first == y.first && x.second.kind == y.second.kind && x.second.stamp == y.second.stamp;
  });
}

// True, with a box saying so, when the slot is no longer as it was seen
// when the user was asked about it.
bool ChangedWhileAsked(QWidget* parent, int slot, const SlotSeen& seen, const char* done) {
  if (SameAsSeen(LookAtSlot(slot), seen)) return false;
  Tell(parent, QString("Scenario slot %1 was changed by another program while you were asked.\nNothing was %2.")
                   .arg(slot)
                   .arg(done));
  return true;
}

constexpr const char* kSameSlot = "The target slot is the source slot - please select another target slot!";

}  // namespace

void TFormScenutilMain::BuildRenumberTab(QWidget* page) {
  auto* grid = new QGridLayout(page);
  PanelSourceScenario = Panel("No source", "PanelSourceScenario", page);
  PaneltargetSlot = Panel("No target", "PaneltargetSlot", page);
  ListViewMoveSource = SlotList("Scenarios", "ListViewMoveSource", page);
  ListViewMoveTarget = SlotList("Target Slots", "ListViewMoveTarget", page);

  SpeedButtonDeleteScenario = new QPushButton("Delete", page);
  SpeedButtonDeleteScenario->setObjectName("SpeedButtonDeleteScenario");
  toolkit::SetPlainToolTip(SpeedButtonDeleteScenario, "DELETE the selected scenario");
  QFont bold = SpeedButtonDeleteScenario->font();
  bold.setBold(true);
  SpeedButtonDeleteScenario->setFont(bold);
  SpeedButtonMoveScen = new QPushButton("Move ->", page);
  SpeedButtonMoveScen->setObjectName("SpeedButtonMoveScen");
  toolkit::SetPlainToolTip(SpeedButtonMoveScen, "Move Scenario to new slot");
  SpeedButtonCopyScen = new QPushButton("Copy ->", page);
  SpeedButtonCopyScen->setObjectName("SpeedButtonCopyScen");
  toolkit::SetPlainToolTip(SpeedButtonCopyScen, "Copy the scenario into the selected target slot");
  auto* buttons = new QVBoxLayout;
  buttons->addStretch();
  for (QPushButton* b : {SpeedButtonDeleteScenario, SpeedButtonMoveScen, SpeedButtonCopyScen}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  buttons->addStretch();

  grid->addWidget(PanelSourceScenario, 0, 0);
  grid->addWidget(PaneltargetSlot, 0, 2);
  grid->addWidget(ListViewMoveSource, 1, 0);
  grid->addLayout(buttons, 1, 1);
  grid->addWidget(ListViewMoveTarget, 1, 2);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(2, 1);

  connect(ListViewMoveSource, &QTreeWidget::itemSelectionChanged, this,
          [this] { ListViewMoveSourceClick(); });
  connect(ListViewMoveTarget, &QTreeWidget::itemSelectionChanged, this,
          [this] { ListViewMoveTargetClick(); });
  connect(SpeedButtonDeleteScenario, &QPushButton::clicked, this,
          [this] { SpeedButtonDeleteScenarioClick(); });
  connect(SpeedButtonMoveScen, &QPushButton::clicked, this, [this] { SpeedButtonMoveScenClick(); });
  connect(SpeedButtonCopyScen, &QPushButton::clicked, this, [this] { SpeedButtonCopyScenClick(); });
}

void TFormScenutilMain::FillSlotLists() {
  if (!RecoverStoppedChange(this)) FillScenarioList();
  SourceSlot = TargetSlot = -1;
  PanelSourceScenario->setText("No source");
  PaneltargetSlot->setText("No target");
  for (QTreeWidget* list : {ListViewMoveSource, ListViewMoveTarget}) {
    list->clear();
    list->setVisible(false);
  }
  const std::vector<QString> captions = scenwright::SlotCaptions();
  for (int slot = 0; slot < kScenarioSlots; ++slot) {
    const QString& caption = captions[static_cast<size_t>(slot)];
    for (QTreeWidget* list : {ListViewMoveSource, ListViewMoveTarget}) {
      auto* item = new QTreeWidgetItem(list, QStringList{caption});
      item->setData(0, Qt::UserRole, slot);
    }
  }
  // The clear above may have run the click handlers: nothing is chosen.
  SourceSlot = TargetSlot = -1;
  for (QTreeWidget* list : {ListViewMoveSource, ListViewMoveTarget}) list->setVisible(true);
}

void TFormScenutilMain::ListViewMoveSourceClick() {
  const QList<QTreeWidgetItem*> selected = ListViewMoveSource->selectedItems();
  if (selected.isEmpty()) return;
  PanelSourceScenario->setText(selected.first()->text(0));
  SourceSlot = selected.first()->data(0, Qt::UserRole).toInt();
}

void TFormScenutilMain::ListViewMoveTargetClick() {
  const QList<QTreeWidgetItem*> selected = ListViewMoveTarget->selectedItems();
  if (selected.isEmpty()) return;
  PaneltargetSlot->setText(selected.first()->text(0));
  TargetSlot = selected.first()->data(0, Qt::UserRole).toInt();
}

bool TFormScenutilMain::CommitSlotChange(FileTransaction& tx) {
  std::string why;
  if (tx.Commit(&why)) return true;
  renumberError_ = QString::fromLocal8Bit(why);
  // The box must not leave the user to think every file is as it was.
  if (!tx.NotRestored().empty()) {
    renumberError_ += QStringLiteral("\nThese files could not be put back as they were:");
    for (const std::string& file : tx.NotRestored()) renumberError_ += QStringLiteral("\n") + QString::fromLocal8Bit(file);
  }
  return false;
}

bool TFormScenutilMain::DeleteScenarioFiles(int slot) {
  renumberError_.clear();
  if (!ValidSlot(slot) || !scenwright::SlotFileExists(scenwright::SlotContainerPath(slot))) return false;
  // The three files go together or not at all: a title or briefing left
  // without its container belongs to no scenario.
  const std::string n = std::to_string(slot);
  FileTransaction tx({"The deletion of scenario " + n, "slot " + n + " is as it was", "slot " + n + " is free"});
  for (const SlotFile& file : kSlotFiles)
    for (const std::string& path : scenwright::SlotFileVariants(FilePath(slot, file))) tx.Remove(path);
  if (!CommitSlotChange(tx)) return false;
  if (slot == LoadedSlot) ShowNoSlotLoaded();
  return true;
}

bool TFormScenutilMain::PlanSlotPlacement(FileTransaction& tx, int from, int to, bool move) {
  if (!ValidSlot(from) || !ValidSlot(to) || from == to) return false;
  for (const SlotFile& file : kSlotFiles) {
    const std::vector<std::string> sources = scenwright::SlotFileVariants(FilePath(from, file));
    if (sources.empty()) {
      if (file.required) return false;
      continue;
    }
    // The file the game reads for the slot; another copy under another
    // case goes with a move.
    const std::string source = ResolvePath(FilePath(from, file));
    const fs::path canonical(FilePath(to, file));
    const std::string target =
        (fs::path(ResolvePath(canonical.parent_path().string())) / canonical.filename()).string();
    if (move) {
      tx.Move(source, target);
      for (const std::string& other : sources)
        if (other != source) tx.Remove(other);
    } else {
      tx.Copy(source, target);
    }
  }
  // The target slot becomes the source's whole: its own files that are not
  // replaced (a briefing the source lacks, a name in another case) go.
  for (const SlotFile& file : kSlotFiles)
    for (const std::string& path : scenwright::SlotFileVariants(FilePath(to, file))) tx.Remove(path);
  return true;
}

bool TFormScenutilMain::CopyScenarioFiles(int from, int to) {
  renumberError_.clear();
  FileTransaction tx(PlacementStory(from, to, false));
  if (!PlanSlotPlacement(tx, from, to, false) || !CommitSlotChange(tx)) return false;
  if (to == LoadedSlot) ShowNoSlotLoaded();
  FillSlotLists();
  FillScenarioList();
  return true;
}

bool TFormScenutilMain::MoveScenarioFiles(int from, int to) {
  renumberError_.clear();
  // What this window knows of the loaded scenario's files goes with them,
  // so that a later Save asks about the new slot as it would have about
  // the old, and saved work another program replaced is still known as
  // replaced. Named as they stand before the move.
  std::vector<std::string> before;
  for (const SlotFile& file : kSlotFiles) before.push_back(ResolvePath(FilePath(from, file)));
  FileTransaction tx(PlacementStory(from, to, true));
  if (!PlanSlotPlacement(tx, from, to, true) || !CommitSlotChange(tx)) return false;
  for (size_t i = 0; i < std::size(kSlotFiles); ++i) {
    const std::string moved = ResolvePath(FilePath(to, kSlotFiles[i]));
    if (from == LoadedSlot)
      MoveFileNote(before[i], moved);
    else
      ForgetFileNote(moved);
  }
  FillSlotLists();
  FillScenarioList();
  // The loaded scenario goes where its files went, so a later Save writes
  // them there; one whose slot was taken by another is no longer loaded.
  if (to == LoadedSlot) {
    ShowNoSlotLoaded();
  } else if (from == LoadedSlot) {
    LoadedSlot = to;
    LabelLoaded->setText(ListBoxScennames->item(to)->text());
  }
  return true;
}

bool TFormScenutilMain::MayDropLoadedSlot(int slot) { return slot != LoadedSlot || ConfirmDiscardEdits(); }

void TFormScenutilMain::SpeedButtonDeleteScenarioClick() {
  if (!ListsStillStand(*this)) return;
  if (SourceSlot < 0) {
    Tell(this, "Please select a scenario to delete in the source scenario column!");
    return;
  }
  const SlotSeen seen = LookAtSlot(SourceSlot);
  if (!Ask(this, QString("Delete Scenario %1 => %2?").arg(SourceSlot).arg(scenwright::SlotCaption(SourceSlot))))
    return;
  if (!MayDropLoadedSlot(SourceSlot)) return;
  if (ChangedWhileAsked(this, SourceSlot, seen, "deleted")) {
    FillSlotLists();
    return;
  }
  if (DeleteScenarioFiles(SourceSlot)) {
    FillSlotLists();
    FillScenarioList();
  } else {
    TellFailure(this, "error deleting file!", renumberError_);
  }
}

bool TFormScenutilMain::ReadyToPlaceScenario(const char* verb, const char* done) {
  if (!ListsStillStand(*this)) return false;
  if (SourceSlot < 0) {
    Tell(this, QString("Please select a scenario to %1 in the source scenario column!").arg(verb));
    return false;
  }
  if (TargetSlot < 0) {
    Tell(this, QString("Please select a scenario slot to %1 to in the target slots column!").arg(verb));
    return false;
  }
  if (SourceSlot == TargetSlot) {
    Tell(this, kSameSlot);
    return false;
  }
  // The slot is named as it stands now: another program may have filled
  // or replaced it since the lists were drawn.
  const SlotSeen seen = LookAtSlot(TargetSlot);
  const bool asked = !scenwright::SlotFileExists(scenwright::SlotContainerPath(TargetSlot)) ||
                     Ask(this, QString("Overwrite Existing target Scenario %1 => %2?")
                                   .arg(TargetSlot)
                                   .arg(scenwright::SlotCaption(TargetSlot)));
  if (!asked || !MayDropLoadedSlot(TargetSlot)) return false;
  if (!ChangedWhileAsked(this, TargetSlot, seen, done)) return true;
  FillSlotLists();
  return false;
}

void TFormScenutilMain::SpeedButtonMoveScenClick() {
  if (!ReadyToPlaceScenario("move", "moved")) return;
  if (!MoveScenarioFiles(SourceSlot, TargetSlot)) TellFailure(this, "Error Moving Scenario!!", renumberError_);
}

void TFormScenutilMain::SpeedButtonCopyScenClick() {
  if (!ReadyToPlaceScenario("copy", "copied")) return;
  if (!CopyScenarioFiles(SourceSlot, TargetSlot)) TellFailure(this, "Error Copying Scenario!!", renumberError_);
}
