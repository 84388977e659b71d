/*
 * Builds the battle-date dialog: a month list and a year list side by side, above OK and Cancel,
 * which accept and reject it. Month index 0 is January; the year list starts empty, and the window
 * is widened so its title shows whole.
 */
#include "setwright/date_dialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "setwright/dialog_title.h"

TFormPickDate::TFormPickDate(QWidget* parent) : QDialog(parent, Qt::Tool) {
  setWindowTitle("Select Battle Date");
  auto* layout = new QVBoxLayout(this);
  auto* lists = new QHBoxLayout;
  month_ = new QComboBox(this);
  month_->setObjectName("ComboBoxMonth");
  month_->addItems({"January", "February", "March", "April", "May", "June", "July", "August",
                    "September", "October", "November", "December"});
  month_->setMaxVisibleItems(12);
  // The year list is filled by the launcher.
  year_ = new QComboBox(this);
  year_->setObjectName("ComboBoxYear");
  year_->setMaxVisibleItems(12);
  lists->addWidget(month_);
  lists->addWidget(year_);
  layout->addLayout(lists);
  auto* buttons = new QHBoxLayout;
  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("BitBtnOK");
  // As the default button, OK is pressed by Enter.
  ok->setDefault(true);
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("BitBtnCancel");
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  KeepTitleWhole(*this);
}
