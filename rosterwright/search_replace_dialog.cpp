/*
 * Lays out the search-and-replace dialog: two text fields, a note on case, and OK and Cancel
 * buttons. The dialog does no replacing itself; it only sets its result and keeps both texts in
 * its fields, which EditsearchString and EditReplace expose.
 */
#include "rosterwright/search_replace_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "formats/oob.h"
#include "toolkit_qt/plain_text.h"

TFormSandR::TFormSandR(QWidget* parent) : QDialog(parent) {
  setObjectName("FormSandR");
  setWindowTitle("Search And Replace");
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  search_ = new QLineEdit(this);
  search_->setObjectName("EditsearchString");
  // Capped at the record name length, so neither text can be longer than a name stored in a
  // record.
  search_->setMaxLength(kOobNameLength);
  replace_ = new QLineEdit(this);
  replace_->setObjectName("EditReplace");
  replace_->setMaxLength(kOobNameLength);
  grid->addWidget(toolkit::PlainLabel("Replace", this), 0, 0);
  grid->addWidget(search_, 0, 1);
  grid->addWidget(toolkit::PlainLabel("With", this), 1, 0);
  grid->addWidget(replace_, 1, 1);
  layout->addLayout(grid);
  layout->addWidget(toolkit::PlainLabel("(Case Insensitive)", this));
  auto* buttons = new QHBoxLayout;
  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("OKBtn");
  ok->setDefault(true);
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("CancelBtn");
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  // OK and Cancel only set the dialog's result; nothing here reads or changes records.
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}
