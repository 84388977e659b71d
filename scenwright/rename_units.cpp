/*
 * Builds the Rename Units dialog, with two line edits of at most 15 characters for the name to
 * look for and the name to put in its place. OK accepts and Cancel rejects. The dialog keeps no
 * answer of its own: its caller reads the two edits after an accepted result.
 */
#include "scenwright/rename_units.h"

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "scenwright/main_window.h"
#include "toolkit_qt/plain_text.h"

namespace {

// font() returns a copy, so the bold copy must be set back on the widget.
void Bold(QWidget* w) {
  QFont f = w->font();
  f.setBold(true);
  w->setFont(f);
}

}  // namespace

TFormScenRenameUnits::TFormScenRenameUnits(TFormScenutilMain* main) : QDialog(main) {
  setObjectName("FormScenRenameUnits");
  setWindowTitle("Rename Units");
  // The fixed-size hint keeps the dialog from being resized on Windows.
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

  auto* grid = new QGridLayout(this);
  auto* label1 = toolkit::PlainLabel("Change any", this);
  label1->setObjectName("Label1");
  Bold(label1);
  grid->addWidget(label1, 0, 0);
  EditTargetName = new QLineEdit(this);
  EditTargetName->setObjectName("EditTargetName");
  // Both names are capped at 15 characters as they are typed.
  EditTargetName->setMaxLength(15);
  grid->addWidget(EditTargetName, 0, 1);
  auto* label3 = toolkit::PlainLabel("(case Ignored)", this);
  label3->setObjectName("Label3");
  grid->addWidget(label3, 0, 2);
  auto* label2 = toolkit::PlainLabel("To", this);
  label2->setObjectName("Label2");
  Bold(label2);
  grid->addWidget(label2, 1, 0);
  EditNewName = new QLineEdit(this);
  EditNewName->setObjectName("EditNewName");
  EditNewName->setMaxLength(15);
  grid->addWidget(EditNewName, 1, 1);

  BitBtnOK = new QPushButton("OK", this);
  BitBtnOK->setObjectName("BitBtnOK");
  BitBtnCancel = new QPushButton("Cancel", this);
  BitBtnCancel->setObjectName("BitBtnCancel");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton* b : {BitBtnOK, BitBtnCancel}) {
    Bold(b);
    // With auto-default off, neither button becomes the dialog's default, so Enter in an edit does
    // not press one.
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  // The button row spans all three grid columns on row 2.
  grid->addLayout(buttons, 2, 0, 1, 3);
  connect(BitBtnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}
