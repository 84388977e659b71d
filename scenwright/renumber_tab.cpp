// The Renumber tab: moving, copying and deleting the file sets of scenario
// slots. It works on the files only, never on the loaded scenario.
#include <QFont>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <filesystem>
#include <system_error>

#include "formats/winpath.h"
#include "scenwright/main_window.h"
#include "scenwright/slot_files.h"
#include "toolkit_qt/desktop.h"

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
  auto* panel = new QLabel(text, parent);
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
  SpeedButtonDeleteScenario->setToolTip("DELETE the selected scenario");
  QFont bold = SpeedButtonDeleteScenario->font();
  bold.setBold(true);
  SpeedButtonDeleteScenario->setFont(bold);
  SpeedButtonMoveScen = new QPushButton("Move ->", page);
  SpeedButtonMoveScen->setObjectName("SpeedButtonMoveScen");
  SpeedButtonMoveScen->setToolTip("Move Scenario to new slot");
  SpeedButtonCopyScen = new QPushButton("Copy ->", page);
  SpeedButtonCopyScen->setObjectName("SpeedButtonCopyScen");
  SpeedButtonCopyScen->setToolTip("Copy the scenario into the selected target slot");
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
  SourceSlot = TargetSlot = -1;
  PanelSourceScenario->setText("No source");
  PaneltargetSlot->setText("No target");
  for (QTreeWidget* list : {ListViewMoveSource, ListViewMoveTarget}) {
    list->clear();
    list->setVisible(false);
  }
  for (int slot = 0; slot < kScenarioSlots; ++slot) {
    const QString caption = scenwright::SlotCaption(slot);
    for (QTreeWidget* list : {ListViewMoveSource, ListViewMoveTarget}) {
      auto* item = new QTreeWidgetItem(list, QStringList{caption});
      item->setData(0, Qt::UserRole, slot);
    }
  }
  // The clear above may have run the click handlers: nothing is chosen.
  SourceSlot = TargetSlot = -1;
  for (QTreeWidget* list : {ListViewMoveSource, ListViewMoveTarget}) list->setVisible(true);
}

QString TFormScenutilMain::SlotItemCaption(const QTreeWidget* list, int slot) const {
  const QTreeWidgetItem* item = ValidSlot(slot) ? list->topLevelItem(slot) : nullptr;
  return item ? item->text(0) : QString();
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

bool TFormScenutilMain::DeleteScenarioFiles(int slot) {
  if (!ValidSlot(slot)) return false;
  const std::string container = scenwright::SlotContainerPath(slot);
  if (!scenwright::SlotFileExists(container) || !scenwright::RemoveSlotFile(container)) return false;
  scenwright::RemoveSlotFile(scenwright::SlotCompanionPath(slot, ".cmt"));
  scenwright::RemoveSlotFile(scenwright::SlotCompanionPath(slot, ".txt"));
  return true;
}

bool TFormScenutilMain::CopySlotFileSet(int from, int to) {
  std::vector<std::string> copied;
  auto undo = [&copied] {
    for (const std::string& path : copied) {
      std::error_code ec;
      fs::remove(path, ec);
    }
  };
  for (const SlotFile& file : kSlotFiles) {
    const std::vector<std::string> sources = scenwright::SlotFileVariants(FilePath(from, file));
    if (sources.empty()) {
      if (!file.required) continue;
      undo();
      return false;
    }
    const fs::path canonical(FilePath(to, file));
    const std::string target =
        (fs::path(ResolvePath(canonical.parent_path().string())) / canonical.filename()).string();
    std::error_code ec;
    // The target's files were removed first; a file still there is not
    // replaced.
    if (!fs::copy_file(ResolvePath(FilePath(from, file)), target, fs::copy_options::none, ec) || ec) {
      undo();
      return false;
    }
    copied.push_back(target);
  }
  return true;
}

bool TFormScenutilMain::ClearSlotForCopy(int from, int to) {
  if (!ValidSlot(from) || !ValidSlot(to) || from == to) return false;
  if (!scenwright::SlotFileExists(scenwright::SlotContainerPath(from))) return false;
  // Without its title the slot cannot go anywhere; found out before the
  // target is touched.
  if (!scenwright::SlotFileExists(scenwright::SlotCompanionPath(from, ".cmt"))) return false;
  if (scenwright::SlotFileExists(scenwright::SlotContainerPath(to)) && !DeleteScenarioFiles(to))
    return false;
  // A title or briefing left without its container belongs to no scenario.
  return scenwright::RemoveSlotFile(scenwright::SlotCompanionPath(to, ".cmt")) &&
         scenwright::RemoveSlotFile(scenwright::SlotCompanionPath(to, ".txt"));
}

bool TFormScenutilMain::CopyScenarioFiles(int from, int to) {
  if (!ClearSlotForCopy(from, to)) return false;
  if (!CopySlotFileSet(from, to)) return false;
  FillSlotLists();
  FillScenarioList();
  return true;
}

bool TFormScenutilMain::MoveScenarioFiles(int from, int to) {
  if (!ClearSlotForCopy(from, to)) return false;
  const std::string source = scenwright::SlotContainerPath(from);
  // Copy first and delete the source only once the copy stands whole, so a
  // failure part-way leaves the source slot as it was.
  if (!CopySlotFileSet(from, to)) return false;
  if (!scenwright::RemoveSlotFile(source)) {
    for (const SlotFile& file : kSlotFiles) scenwright::RemoveSlotFile(FilePath(to, file));
    return false;
  }
  scenwright::RemoveSlotFile(scenwright::SlotCompanionPath(from, ".cmt"));
  scenwright::RemoveSlotFile(scenwright::SlotCompanionPath(from, ".txt"));
  FillSlotLists();
  FillScenarioList();
  return true;
}

void TFormScenutilMain::SpeedButtonDeleteScenarioClick() {
  if (SourceSlot < 0) {
    Tell(this, "Please select a scenario to delete in the source scenario column!");
    return;
  }
  if (!Ask(this, QString("Delete Scenario %1 => %2?")
                     .arg(SourceSlot)
                     .arg(SlotItemCaption(ListViewMoveSource, SourceSlot))))
    return;
  if (DeleteScenarioFiles(SourceSlot)) {
    FillSlotLists();
    FillScenarioList();
  } else {
    Tell(this, "error deleting file!");
  }
}

bool TFormScenutilMain::ReadyToPlaceScenario(const char* verb) {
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
  return !scenwright::SlotFileExists(scenwright::SlotContainerPath(TargetSlot)) ||
         Ask(this, QString("Overwrite Existing target Scenario %1 => %2?")
                       .arg(TargetSlot)
                       .arg(SlotItemCaption(ListViewMoveTarget, TargetSlot)));
}

void TFormScenutilMain::SpeedButtonMoveScenClick() {
  if (!ReadyToPlaceScenario("move")) return;
  if (!MoveScenarioFiles(SourceSlot, TargetSlot)) Tell(this, "Error Moving Scenario!!");
}

void TFormScenutilMain::SpeedButtonCopyScenClick() {
  if (!ReadyToPlaceScenario("copy")) return;
  if (!CopyScenarioFiles(SourceSlot, TargetSlot)) Tell(this, "Error Copying Scenario!!");
}
