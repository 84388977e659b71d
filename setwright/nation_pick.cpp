/*
 * Builds the Pick Nation dialog over a table of 100 nation slots. SetNation fills slots 1..99, and
 * FillNationList puts each present slot's name into a name-sorted list with the nation number as
 * item data. A click reads that number back as the choice. Each show the program makes, as opposed
 * to one from the window system, resets the choice to -1 through FormShow. So the caller fills the
 * slots and the list before running the dialog and reads ChosenNation after it closes; a double
 * click chooses and accepts at once.
 */
#include "setwright/nation_pick.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TFormNationPick::TFormNationPick(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Pick Nation");
  setObjectName("FormNationPick");
  auto* layout = new QVBoxLayout(this);
  list_ = new QListWidget(this);
  list_->setObjectName("ListView1");
  // Names in columns, wrapping from top to bottom, as a list view in list
  // style shows them.
  list_->setViewMode(QListView::ListMode);
  list_->setFlow(QListView::TopToBottom);
  list_->setWrapping(true);
  list_->setResizeMode(QListView::Adjust);
  list_->setSortingEnabled(true);
  layout->addWidget(list_, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("BitBtnOK");
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("BitBtnCancel");
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(list_, &QListWidget::itemClicked, this, [this] { ListView1Click(); });
  connect(list_, &QListWidget::itemDoubleClicked, this, [this] { ListView1DblClick(); });
  connect(ok, &QPushButton::clicked, this, [this] { BitBtnOKClick(); });
  connect(cancel, &QPushButton::clicked, this, [this] { BitBtnCancelClick(); });
  resize(520, 360);
}

// SetNation never writes slot 0, so nation numbers and array indices agree; for example
// SetNation(0, …) returns -123 and SetNation(100, …) returns -321 with the table untouched.
int TFormNationPick::SetNation(int n, bool present, const QString& name, int callerValue) {
  if (n <= 0) return -123;
  if (n > 99) return -321;
  NationDataStruct& e = nations_[static_cast<size_t>(n)];
  e.nation = n;
  e.present = present;
  e.name = name;
  e.callerValue = callerValue;
  return n;
}

bool TFormNationPick::GetNation(int n, NationDataStruct* entry) const {
  if (n < 1 || n > 99 || !nations_[static_cast<size_t>(n)].present) return false;
  if (entry) *entry = nations_[static_cast<size_t>(n)];
  return true;
}

// listRow counts only present slots in nation-number order: with slots 3 and 7 present they get
// rows 0 and 1, whatever place the name sorting gives them.
void TFormNationPick::FillNationList() {
  list_->clear();
  int row = 0;
  for (int n = 1; n <= 99; ++n) {
    NationDataStruct& e = nations_[static_cast<size_t>(n)];
    if (!e.present) continue;
    auto* item = new QListWidgetItem(e.name);
    // The number travels with the item, so the choice survives the list's sorting by name.
    item->setData(Qt::UserRole, n);
    list_->addItem(item);
    e.listRow = row++;
  }
}

void TFormNationPick::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) FormShow();
}

void TFormNationPick::FormShow() { chosenNation_ = -1; }

void TFormNationPick::ListView1Click() {
  const QListWidgetItem* item = list_->currentItem();
  // A click that leaves no selected current item keeps the earlier choice.
  if (!item || !item->isSelected()) return;
  chosenNation_ = item->data(Qt::UserRole).toInt();
}

void TFormNationPick::ListView1DblClick() {
  ListView1Click();
  BitBtnOKClick();
}

void TFormNationPick::BitBtnOKClick() { accept(); }

void TFormNationPick::BitBtnCancelClick() {
  chosenNation_ = -1;
  reject();
}
