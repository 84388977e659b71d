/*
 * Builds the numbered pick lists for each PickListKind and the modal dialog that shows one. kKinds
 * gives each kind its caption, its last entry number and the zero-padded width of its numbers.
 * PickListLines pairs every number with the name EntryText reads from the loaded order-of-battle
 * tables or the name helpers. PickFromList stores the kind, fills the list through FillPickList,
 * runs the dialog and turns the chosen row into a number through StoreSelection, so a line's row
 * index is its entry number.
 */
#include "rosterwright/pick_list.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdio>

#include "formats/oob.h"
#include "formats/oob_texts.h"
#include "rosterwright/editor_state.h"
#include "rosterwright/ui_text.h"

namespace {

// One row per PickListKind value, in enum order, because kKinds is indexed by the kind itself.
struct KindInfo {
  const char* caption;
  int last;    // entries 0..last
  int digits;  // at least this many digits in the number
};

// Kind 0 lists 1000 lines, "000 - " to "999 - "; kind 3 lists five, "00 - " to "04 - ".
constexpr KindInfo kKinds[] = {
    {"Pick List : Unit", 999, 3},         {"Pick List : Formation", 999, 3},
    {"Pick List : Movement Class", 9, 2}, {"Pick List : Formation Type", 4, 2},
    {"Pick List : Nationality", 99, 2},   {"Pick List : Unit Class", 255, 2},
    {"Pick List : Unit Weapon", 249, 3},  {"Pick List : Weapon Class", 22, 2},
    {"Pick List : Purchase Page", 10, 2},
};

// Guards every kKinds lookup, so an out-of-range kind gets the plain caption and an empty list.
bool ValidKind(int kind) { return kind >= 0 && kind < static_cast<int>(std::size(kKinds)); }

// A formation may stand in a slot of the edited one only when it is a
// section or a platoon, and only a section under a second-rate company.
bool FormationPickable(int n) {
  const int type = gOobFormations[n].type;
  if (type > 1) return false;
  if (gCurrentFormationType == 3 && type != 0) return false;
  return true;
}

std::string EntryText(int kind, int n) {
  switch (kind) {
    case kPickUnit:
      return n == 0 ? "NO UNIT" : gOobUnits[n].name;
    case kPickFormation:
      if (n == 0) return "NO UNIT";
      // A formation that fails the check still gets its line, so row numbers stay equal to entry
      // numbers; StoreSelection turns a line ending in kInvalidChoice into 0.
      return FormationPickable(n) ? gOobFormations[n].name : kInvalidChoice;
    case kPickMoveClass:
      return MoveClassName(n);
    case kPickFormationType:
      return FormationTypeName(n);
    case kPickNation:
      return NationName(static_cast<int16_t>(n));
    case kPickUnitClass:
      return UnitClassName(n);
    case kPickUnitWeapon:
      return n == 0 ? "NO WEAPON IN SLOT" : gOobWeapons[n].name;
    case kPickWeaponClass:
      return WeaponClassName(n);
    case kPickPurchasePage:
      return PurchasePageName(n);
    default:
      return {};
  }
}

}  // namespace

const char* PickListCaption(int kind) {
  return ValidKind(kind) ? kKinds[kind].caption : "Pick List";
}

std::vector<std::string> PickListLines(int kind) {
  std::vector<std::string> lines;
  if (!ValidKind(kind)) return lines;
  const KindInfo& info = kKinds[kind];
  lines.reserve(static_cast<size_t>(info.last) + 1);
  for (int n = 0; n <= info.last; ++n) {
    char number[16];
    // "%.*d" pads with zeros to info.digits: entry 7 of kind 4 reads "07 - ", of kind 0 "007 - ".
    std::snprintf(number, sizeof number, "%.*d - ", info.digits, n);
    lines.push_back(number + EntryText(kind, n));
  }
  return lines;
}

TPickForm::TPickForm(QWidget* parent) : QDialog(parent) {
  setObjectName("PickForm");
  setWindowTitle("Pick List");
  // No close box: the list is left through OK or Cancel.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  auto* layout = new QVBoxLayout(this);
  list_ = new QListWidget(this);
  list_->setObjectName("ListBox1");
  layout->addWidget(list_);
  auto* buttons = new QHBoxLayout;
  ok_ = new QPushButton("OK", this);
  ok_->setObjectName("OKBtn");
  ok_->setDefault(true);
  cancel_ = new QPushButton("Cancel", this);
  cancel_->setObjectName("BitBtn1");
  buttons->addStretch();
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  layout->addLayout(buttons);
  resize(360, 420);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  // A double click accepts just as OK does.
  connect(list_, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
}

void TPickForm::FillPickList() {
  list_->clear();
  setWindowTitle(PickListCaption(kind_));
  QStringList lines;
  for (const std::string& line : PickListLines(kind_)) lines << Latin1(line);
  list_->addItems(lines);
  // Preselecting row 0 means OK with no other choice returns 0.
  if (list_->count() > 0) list_->setCurrentRow(0);
}

void TPickForm::StoreSelection() {
  const int row = list_->currentRow();
  if (row < 0) {
    result_ = -1;
    return;
  }
  // The row is the entry number because the lines were added in entry order from 0.
  result_ = list_->item(row)->text().endsWith(kInvalidChoice) ? 0 : row;
}

int TPickForm::PickFromList(int kind) {
  kind_ = kind;
  result_ = -1;
  FillPickList();
  // Any outcome other than Accepted, Cancel included, leaves -2 in result_ for result() to report.
  if (exec() != QDialog::Accepted) {
    result_ = -2;
    return result_;
  }
  StoreSelection();
  return result_;
}
