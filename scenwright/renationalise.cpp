/*
 * Builds a dialog that asks for the nation number to replace, the number to put in its place, and
 * whether ID tags and victory hexes change too. Each number edit has its own UpDown beside it. OK
 * checks only the new number against kNationCount, then stores all four answers in public fields
 * and accepts. Cancel rejects and leaves those fields as the last OK set them, so a caller reads
 * them only after an accepted result.
 */
#include "scenwright/renationalise.h"

#include <QCheckBox>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "scenwright/main_window.h"
#include "scenwright/up_down.h"
#include "toolkit_qt/desktop.h"
#include "toolkit_qt/number_text.h"
#include "toolkit_qt/plain_text.h"
#include "world/units.h"

namespace {

QLabel* BoldLabel(const QString& text, const char* name, QWidget* parent) {
  auto* label = toolkit::PlainLabel(text, parent);
  label->setObjectName(name);
  QFont f = label->font();
  f.setBold(true);
  label->setFont(f);
  return label;
}

// Auto-default is off so that Enter in a number edit does not press OK or Cancel.
QPushButton* BoldButton(const QString& text, const char* name, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  QFont f = button->font();
  f.setBold(true);
  button->setFont(f);
  button->setAutoDefault(false);
  return button;
}

}  // namespace

TFormRenationalise::TFormRenationalise(TFormScenutilMain* main) : QDialog(main) {
  setObjectName("FormRenationalise");
  setWindowTitle("Change Nation Number");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

  auto* grid = new QGridLayout(this);
  grid->addWidget(BoldLabel("Change Nation", "Label1", this), 0, 0);
  EditNatOne = new QLineEdit("0", this);
  EditNatOne->setObjectName("EditNatOne");
  UpDown2 = new UpDown(EditNatOne, 0, 99, 0, this);
  UpDown2->setObjectName("UpDown2");
  auto* from = new QHBoxLayout;
  from->addWidget(EditNatOne);
  from->addWidget(UpDown2);
  grid->addLayout(from, 0, 1);
  grid->addWidget(BoldLabel("to", "Label2", this), 0, 2);
  EditNatTwo = new QLineEdit("16", this);
  EditNatTwo->setObjectName("EditNatTwo");
  UpDown1 = new UpDown(EditNatTwo, 0, 99, 16, this);
  UpDown1->setObjectName("UpDown1");
  auto* to = new QHBoxLayout;
  to->addWidget(EditNatTwo);
  to->addWidget(UpDown1);
  grid->addLayout(to, 0, 3);

  CheckBoxIDTag = new QCheckBox("Change ID Tag", this);
  CheckBoxIDTag->setObjectName("CheckBoxIDTag");
  // Both boxes start checked, matching the true defaults of ChangeIdTag and ChangeVictoryHexes.
  CheckBoxIDTag->setChecked(true);
  grid->addWidget(CheckBoxIDTag, 1, 0, 1, 4);
  CheckBoxChangeVictoryHexes = new QCheckBox("Change Victory Hexes", this);
  CheckBoxChangeVictoryHexes->setObjectName("CheckBoxChangeVictoryHexes");
  CheckBoxChangeVictoryHexes->setChecked(true);
  grid->addWidget(CheckBoxChangeVictoryHexes, 2, 0, 1, 4);

  ButtonOK = BoldButton("OK", "ButtonOK", this);
  ButtonCancel = BoldButton("Cancel", "ButtonCancel", this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ButtonOK);
  buttons->addWidget(ButtonCancel);
  grid->addLayout(buttons, 3, 0, 1, 4);
  connect(ButtonOK, &QPushButton::clicked, this, [this] { ButtonOKClick(); });
  connect(ButtonCancel, &QPushButton::clicked, this, [this] { ButtonCancelClick(); });
}

// The edit can be typed into freely, so the number is checked here and not only by the UpDown.
// Text that is no whole number becomes 0 and passes, while "120" is refused and the dialog stays
// open.
void TFormRenationalise::ButtonOKClick() {
  const int to = toolkit::WholeNumberOr(EditNatTwo->text().trimmed(), 0);
  // The new nation goes into byte fields that the game reads as nations
  // 0 to 99: a larger number would arrive cut to another nation, or as a
  // side nation that makes the game refuse the scenario.
  if (to < 0 || to >= kNationCount) {
    toolkit::TheDesktop().ShowMessage(this, toolkit::MessageKind::Warning,
                                      "The new nation number must be from 0 to 99!",
                                      toolkit::kButtonOk);
    return;
  }
  // The nation to replace is taken as parsed, with 0 for text that is no whole number; it is not
  // range-checked here.
  FromNation = toolkit::WholeNumberOr(EditNatOne->text().trimmed(), 0);
  ToNation = to;
  ChangeVictoryHexes = CheckBoxChangeVictoryHexes->isChecked();
  ChangeIdTag = CheckBoxIDTag->isChecked();
  // accept() comes last, so an accepted result always carries the answers of this OK.
  accept();
}

void TFormRenationalise::ButtonCancelClick() { reject(); }
