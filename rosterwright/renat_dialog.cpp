/*
 * Builds and runs the renationalise dialog. It has two two-character number fields, From and To,
 * each with a "..." button that fills it from the nation pick list and a label that follows its
 * text with the nation's name. init puts the current nation into the heading and both fields.
 * Renumber reads both fields with ClampNumber over 0..99; only when both pass does it walk the
 * global tables gOobUnits and gOobFormations from record 1 up, move every record of nation From to
 * nation To and count them. The counts go to the dialog's bottom label and to the owner's status
 * line.
 */
#include "rosterwright/renat_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "formats/oob.h"
#include "formats/oob_texts.h"
#include "rosterwright/main_window.h"
#include "rosterwright/pick_list.h"
#include "rosterwright/ui_text.h"
#include "toolkit_qt/desktop.h"
#include "toolkit_qt/plain_text.h"

namespace {

// Converts the name bytes one byte per character, so a name holding bytes outside ASCII shows each
// byte as it is stored.
QString NameOf(int n) { return Latin1(NationName(static_cast<int16_t>(n))); }

// The name of the nation a typed number stands for, as Renumber reads it;
// none for a text that is no number.
QString NameOfTyped(const QLineEdit* edit) {
  // Uses the same call and the same 0..99 bounds as BitBtn1Click, but with no error text, since a
  // label has no place to show one.
  const std::optional<int> n = ClampNumber(0, 99, Bytes(edit->text()), nullptr);
  return n ? NameOf(*n) : QString();
}

}  // namespace

TRenatDlg::TRenatDlg(TSDIAppForm* owner, TPickForm* pick)
    : QDialog(owner), owner_(owner), pick_(pick) {
  setObjectName("RenatDlg");
  setWindowTitle("Renationalise Dialogue");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  auto* layout = new QVBoxLayout(this);
  label1_ = toolkit::PlainLabel(this);
  label1_->setObjectName("Label1");
  layout->addWidget(label1_);
  auto* grid = new QGridLayout;
  // Builds one grid row (caption, number edit, "..." button, name label) and hands the edit and
  // label back through the pointers. It returns the button so the caller can connect it. A maximum
  // length of 2 keeps typed numbers to two digits.
  auto row = [&](int r, const char* caption, QLineEdit** edit, const char* editName,
                 const char* buttonName, QLabel** name, const char* nameName) {
    grid->addWidget(toolkit::PlainLabel(caption, this), r, 0);
    *edit = new QLineEdit(this);
    (*edit)->setObjectName(editName);
    (*edit)->setMaxLength(2);
    (*edit)->setFixedWidth(36);
    grid->addWidget(*edit, r, 1);
    auto* button = new QToolButton(this);
    button->setObjectName(buttonName);
    button->setText("...");
    grid->addWidget(button, r, 2);
    *name = toolkit::PlainLabel(this);
    (*name)->setObjectName(nameName);
    (*name)->setMinimumWidth(140);
    grid->addWidget(*name, r, 3);
    return button;
  };
  QToolButton* fromPick =
      row(0, "Change any", &from_, "RenatFromEdit", "UnitWpn1PickBtn", &label4_, "Label4");
  QToolButton* toPick = row(1, "To", &to_, "RenatToEdit", "SpeedButton1", &label5_, "Label5");
  layout->addLayout(grid);
  label6_ = toolkit::PlainLabel(this);
  label6_->setObjectName("Label6");
  layout->addWidget(label6_);
  auto* buttons = new QHBoxLayout;
  auto* renumber = new QPushButton("Renumber", this);
  renumber->setObjectName("BitBtn1");
  renumber->setDefault(true);
  auto* close = new QPushButton("&Close", this);
  close->setObjectName("BitBtn2");
  toolkit::SetPlainToolTip(close, "Finished Renaionalising");
  buttons->addStretch();
  buttons->addWidget(renumber);
  buttons->addWidget(close);
  layout->addLayout(buttons);
  connect(fromPick, &QToolButton::clicked, this, [this] { UnitWpn1PickBtnClick(); });
  connect(toPick, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
  connect(renumber, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  // Close only accepts the dialog; records already changed by Renumber stay changed.
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  // Each name follows its number, typed or picked.
  connect(from_, &QLineEdit::textChanged, this, [this] { label4_->setText(NameOfTyped(from_)); });
  connect(to_, &QLineEdit::textChanged, this, [this] { label5_->setText(NameOfTyped(to_)); });
}

void TRenatDlg::init(int n) {
  nation_ = n;
  // Example: n = 7 gives "Current Kob : 07 - " followed by nation 7's name. The field width of 2
  // with '0' pads single digits.
  label1_->setText(QString("Current Kob : %1 - ").arg(n, 2, 10, QChar('0')) + NameOf(n));
  // Both fields start at the current nation. Pressing Renumber at once therefore sets the records
  // of nation n to n again, and they are still counted.
  from_->setText(QString::number(n));
  to_->setText(QString::number(n));
  // The same number again changes no text: the names are shown anew
  // (the nation names may have changed since).
  label4_->setText(NameOfTyped(from_));
  label5_->setText(NameOfTyped(to_));
  // Clears the counts of an earlier run so they are not read as belonging to this one.
  label6_->clear();
}

void TRenatDlg::UnitWpn1PickBtnClick() {
  // A negative result leaves the field unchanged. Any other result is written as a number, and the
  // textChanged connection then renews the name label.
  const int n = pick_->PickFromList(kPickNation);
  if (n >= 0) from_->setText(QString::number(n));
}

void TRenatDlg::SpeedButton1Click() {
  const int n = pick_->PickFromList(kPickNation);
  if (n >= 0) to_->setText(QString::number(n));
}

bool TRenatDlg::BitBtn1Click() {
  std::string error;
  std::optional<int> to;
  const std::optional<int> from = ClampNumber(0, 99, Bytes(from_->text()), &error);
  // To is read only when From passes, so error holds at most one message and a single box is
  // shown.
  if (from) to = ClampNumber(0, 99, Bytes(to_->text()), &error);
  if (!from || !to) {
    toolkit::TheDesktop().ShowMessage(this, toolkit::MessageKind::Error, Latin1(error));
    return false;
  }
  const int f = *from, t = *to;
  int units = 0, formations = 0;
  // Record 0 of each table is skipped; both loops start at 1.
  for (int n = 1; n < kOobUnitEntries; ++n) {
    if (gOobUnits[n].nation != f) continue;
    // Every matching record is counted, even when From equals To and the value does not change.
    gOobUnits[n].nation = static_cast<uint8_t>(t);
    ++units;
  }
  for (int n = 1; n < kOobFormationEntries; ++n) {
    if (gOobFormations[n].nation != f) continue;
    gOobFormations[n].nation = static_cast<uint8_t>(t);
    ++formations;
  }
  // Example: 12 units and 3 formations give "Processed : 12 Units, 3 Formations", shown both in
  // the dialog and on the owner's status line.
  const QString text = QString("Processed : %1 Units, %2 Formations").arg(units).arg(formations);
  label6_->setText(text);
  owner_->SetStatus(text);
  return true;
}
