/*
 * Builds three dialogs and the two record routines behind them, all working on the order-of-battle
 * data held in gObatData. ReclassifyUnits and DeleteNationRecords walk unit and formation slots
 * 1..999 directly. The dialogs only collect numbers, typed or chosen through the shared TPickForm,
 * and then call those routines. The colour dialog writes gTransparentColour as its spin box moves
 * and restores the value it remembered on showing when it is cancelled. InstallRecordDialogs
 * creates the colour and delete dialogs once, and a new reclassify dialog for each use; the two
 * record commands run inside the window's ChangeRecords.
 */
#include "rosterwright/dialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

#include "formats/oob_texts.h"
#include "rosterwright/editor_state.h"
#include "rosterwright/main_window.h"
#include "rosterwright/pick_list.h"
#include "rosterwright/ui_text.h"
#include "rosterwright/unit_rules.h"
#include "toolkit_qt/desktop.h"
#include "toolkit_qt/plain_text.h"

// Slot 0 is never visited. Every slot from 1 to 999 is tested, so units[] must hold at least 1000
// entries. Callers here pass numbers clamped to 0..255, so the cast to uint8_t keeps `to`
// unchanged. Example: from 3 to 7 with three units of class 3 makes `counted` hear 1, 2, 3, and 3
// is returned. When from equals to, each match is still counted although nothing changes.
int ReclassifyUnits(OobFileData* d, int from, int to, const std::function<void(int)>& counted) {
  int count = 0;
  for (int n = 1; n <= 999; ++n) {
    OobUnitRecord& u = d->units[n];
    if (u.unitClass != from) continue;
    u.unitClass = static_cast<uint8_t>(to);
    ++count;
    if (counted) counted(count);
  }
  return count;
}

void DeleteNationRecords(OobFileData* d, int nation, bool units, bool formations) {
  if (units) {
    for (int n = 1; n <= 999; ++n) {
      OobUnitRecord& u = d->units[n];
      if (u.nation != nation) continue;
      // A value-initialised record has every field zeroed. Only the EW value and the two kept
      // bytes are copied over, so an emptied unit ends with nation 0 and class 0.
      OobUnitRecord empty{};
      empty.ew = u.ew;
      empty.keptByte1 = u.keptByte1;
      empty.keptByte2 = u.keptByte2;
      u = empty;
    }
  }
  if (formations) {
    // Formations are reset whole, with no field kept, unlike the units above.
    for (int n = 1; n <= 999; ++n)
      if (d->formations[n].nation == nation) d->formations[n] = OobFormationRecord{};
  }
}

namespace {

// Digits of an edit clamped into a range; 0 for text without a number.
int ClampedField(const QLineEdit* edit, int high) {
  return ClampNumber(0, high, Bytes(edit->text()), nullptr).value_or(0);
}

// The caller supplies the object name, so each "..." button has its own name within its dialog.
QToolButton* PickButtonFor(QWidget* parent, const char* name) {
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  b->setText("...");
  return b;
}

}  // namespace

TFormReclassify::TFormReclassify(QWidget* parent, TPickForm* pick) : QDialog(parent), pick_(pick) {
  setObjectName("FormReclassify");
  setWindowTitle("Reclassify All");
  auto* layout = new QVBoxLayout(this);
  auto* title =
      toolkit::PlainLabel("Reclassify all instances of target class to a new class", this);
  title->setStyleSheet("color: #000080; font-weight: bold;");
  layout->addWidget(title);
  auto* grid = new QGridLayout;
  // Builds one grid row: caption, number field starting at "0", "..." button and read-only name
  // field. The two edits go back through the out-parameters, and the button is returned so the
  // caller can connect it.
  const auto row = [&](int r, const char* caption, QLineEdit** edit, const char* editName,
                       const char* button, QLineEdit** desc, const char* descName) {
    grid->addWidget(toolkit::PlainLabel(caption, this), r, 0);
    *edit = new QLineEdit("0", this);
    (*edit)->setObjectName(editName);
    (*edit)->setFixedWidth(48);
    grid->addWidget(*edit, r, 1);
    QToolButton* pickButton = PickButtonFor(this, button);
    grid->addWidget(pickButton, r, 2);
    *desc = new QLineEdit(this);
    (*desc)->setObjectName(descName);
    (*desc)->setReadOnly(true);
    grid->addWidget(*desc, r, 3);
    return pickButton;
  };
  QToolButton* fromPick = row(0, "From Class Number", &from_, "EditFrom", "UnitWpn1PickBtn",
                              &fromDesc_, "EditFromdesc");
  QToolButton* toPick =
      row(1, "To New Class Number", &to_, "EditTo", "SpeedButton1", &toDesc_, "EditToDesc");
  layout->addLayout(grid);
  auto* buttons = new QHBoxLayout;
  auto* run = new QPushButton("Reclassify", this);
  run->setObjectName("BitBtn1");
  run->setDefault(true);
  auto* close = new QPushButton("&Close", this);
  close->setObjectName("BitBtn2");
  toolkit::SetPlainToolTip(close, "Finished Reclassifying");
  buttons->addStretch();
  buttons->addWidget(run);
  buttons->addWidget(close);
  layout->addLayout(buttons);
  status_ = new QStatusBar(this);
  status_->setObjectName("StatusBar1");
  status_->setSizeGripEnabled(false);
  layout->addWidget(status_);
  connect(fromPick, &QToolButton::clicked, this, [this] { UnitWpn1PickBtnClick(); });
  connect(toPick, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
  connect(run, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  // Close accepts rather than rejects, because each Reclassify click has already changed the
  // records and there is nothing to undo.
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  // Each name is the one of the class its number, typed or picked, stands
  // for: the class Reclassify acts on.
  connect(from_, &QLineEdit::textChanged, this, [this] { ShowClassNames(); });
  connect(to_, &QLineEdit::textChanged, this, [this] { ShowClassNames(); });
  // Runs once per dialog. InstallRecordDialogs makes a new dialog for every use, so each opening
  // starts at 0 to 0.
  FormShow();
}

void TFormReclassify::FormShow() {
  from_->setText("0");
  to_->setText("0");
  // This call fills both names directly, without depending on the edits' textChanged signals.
  ShowClassNames();
}

void TFormReclassify::ShowClassNames() {
  // The same 0..255 clamp is used by BitBtn1Click, so the name shown is the class Reclassify acts
  // on. Example: "300" shows class 255, and "abc" shows class 0.
  fromDesc_->setText(Latin1(UnitClassName(ClampedField(from_, 255))));
  toDesc_->setText(Latin1(UnitClassName(ClampedField(to_, 255))));
}

void TFormReclassify::UnitWpn1PickBtnClick() {
  const int n = pick_->PickFromList(kPickUnitClass);
  // A negative result means nothing was picked and leaves the field as it was. Setting the text
  // updates the name through textChanged.
  if (n >= 0) from_->setText(QString::number(n));
}

void TFormReclassify::SpeedButton1Click() {
  const int n = pick_->PickFromList(kPickUnitClass);
  if (n >= 0) to_->setText(QString::number(n));
}

void TFormReclassify::BitBtn1Click() {
  // The status is reset first because the callback only fires for changed units, so a run that
  // finds none still reads 0. A second click with the same numbers finds no unit of class `from`
  // left, unless from equals to.
  status_->showMessage("Reclassified : 0");
  ReclassifyUnits(&gObatData, ClampedField(from_, 255), ClampedField(to_, 255), [this](int count) {
    status_->showMessage(QString("Reclassified : %1 Units").arg(count));
  });
}

QString TFormReclassify::StatusText() const { return status_->currentMessage(); }

TFormColour::TFormColour(TSDIAppForm* owner) : QDialog(owner), owner_(owner) {
  setObjectName("FormColour");
  setWindowTitle("16 Bit Monitor Transparency Colour setup");
  auto* layout = new QVBoxLayout(this);
  for (const char* line :
       {"(For 32 bit True Colour and 256 Colour, 240 is best)",
        "If you run in 16 bit High colour - you may need to change the value",
        "use this utility to find a colour value your 16 bit colour display likes, then change "
        "the value in the ini file manually"}) {
    layout->addWidget(toolkit::PlainLabel(line, this));
  }
  spin_ = new QSpinBox(this);
  spin_->setObjectName("SpinEdit1");
  // The range matches a palette index, 0..255.
  spin_->setRange(0, 255);
  spin_->setValue(0);
  layout->addWidget(spin_);
  auto* buttons = new QHBoxLayout;
  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("Button1");
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("Button2");
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  // Each step writes gTransparentColour at once and redraws the icon, so the main window previews
  // the colour before OK.
  connect(spin_, &QSpinBox::valueChanged, this, [this] { SpinEdit1Change(); });
  connect(ok, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(cancel, &QPushButton::clicked, this, [this] { Button2Click(); });
}

void TFormColour::showEvent(QShowEvent* event) {
  // The dialog is created once and reused, so the colour to restore on Cancel is remembered afresh
  // at each showing.
  FormShow();
  QDialog::showEvent(event);
}

void TFormColour::FormShow() { remembered_ = gTransparentColour; }

void TFormColour::SpinEdit1Change() {
  gTransparentColour = spin_->value();
  ShowColour();
}

// The icon is drawn from the fields shown: fields typed on the Units page
// and not committed are kept, not replaced by the record.
void TFormColour::ShowColour() {
  if (!owner_->PageHasTypedEdits(kPageUnits)) owner_->ShowUnit();
  RedrawUnitIcon(*owner_);
}

void TFormColour::Button1Click() {
  // Writes the spin value even if it never moved. Example: with the colour at 240 and the spin at
  // 0, pressing OK at once sets the colour to 0.
  gTransparentColour = spin_->value();
  accept();
}

void TFormColour::Button2Click() {
  gTransparentColour = remembered_;
  ShowColour();
  // Calls the base class's reject: this class's reject calls Button2Click, which would call itself
  // again.
  QDialog::reject();
}

// Escape and the window's close button cancel like the Cancel button.
void TFormColour::reject() { Button2Click(); }

TFormDeleteAll::TFormDeleteAll(QWidget* parent, TPickForm* pick) : QDialog(parent), pick_(pick) {
  setObjectName("FormDeleteAll");
  setWindowTitle("Choose nation to Delete");
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  row->addWidget(toolkit::PlainLabel("Delete any", this));
  nation_ = new QLineEdit("0", this);
  nation_->setObjectName("RenatFromEdit");
  // Two digits, since DeleteMarked clamps the nation to 0..99.
  nation_->setMaxLength(2);
  nation_->setFixedWidth(36);
  row->addWidget(nation_);
  QToolButton* pickButton = PickButtonFor(this, "UnitWpn1PickBtn");
  row->addWidget(pickButton);
  // The name follows only the pick button. Typing a number in the field leaves this label as it
  // was.
  nationName_ = toolkit::PlainLabel(Latin1(NationName(0)), this);
  nationName_->setObjectName("Label4");
  row->addWidget(nationName_, 1);
  layout->addLayout(row);
  units_ = new QCheckBox("Delete Units", this);
  units_->setObjectName("CheckBoxDelUnits");
  units_->setChecked(true);
  formations_ = new QCheckBox("Delete Formations", this);
  formations_->setObjectName("CheckBoxDelFormations");
  formations_->setChecked(true);
  layout->addWidget(units_);
  layout->addWidget(formations_);
  auto* buttons = new QHBoxLayout;
  auto* del = new QPushButton("Delete", this);
  del->setObjectName("BitBtn1");
  del->setDefault(true);
  auto* quit = new QPushButton("Quit", this);
  quit->setObjectName("BitBtn2");
  toolkit::SetPlainToolTip(quit, "Quit without deleting");
  buttons->addStretch();
  buttons->addWidget(del);
  buttons->addWidget(quit);
  layout->addLayout(buttons);
  connect(pickButton, &QToolButton::clicked, this, [this] { UnitWpn1PickBtnClick(); });
  connect(del, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  // Quit rejects, so the Accepted test in InstallRecordDialogs deletes nothing.
  connect(quit, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormDeleteAll::UnitWpn1PickBtnClick() {
  const int n = pick_->PickFromList(kPickNation);
  if (n < 0) return;
  nation_->setText(QString::number(n));
  // The field and the label are set together here, so after a pick they name the same nation.
  nationName_->setText(Latin1(NationName(static_cast<int16_t>(n))));
}

void TFormDeleteAll::BitBtn1Click() {
  // Any answer but Yes returns and leaves the dialog open with its choices unchanged.
  if (toolkit::TheDesktop().ShowMessage(
          this, toolkit::MessageKind::Question, "Really delete these items?",
          toolkit::kButtonYes | toolkit::kButtonNo, "Confirm Delete") != toolkit::kButtonYes)
    return;
  // The check boxes are copied only on confirmation; DeleteMarked reads these copies, not the
  // boxes.
  deleteUnits_ = units_->isChecked();
  deleteFormations_ = formations_->isChecked();
  accept();
}

void DeleteMarked(const TFormDeleteAll& dialog) {
  // The nation is read from the field at this moment and clamped to 0..99. Example: "7" deletes
  // nation 7, and "abc" gives 0.
  DeleteNationRecords(&gObatData, ClampedField(dialog.RenatFromEdit(), 99), dialog.DeleteUnits(),
                      dialog.DeleteFormations());
}

void InstallRecordDialogs(TSDIAppForm& w) {
  // Both dialogs are parented to the main window and live as long as it does. Reuse keeps their
  // field values from one opening to the next.
  auto* colour = new TFormColour(&w);
  auto* deleteAll = new TFormDeleteAll(&w, w.PickForm());
  // Reclassify changes unit records, Delete those of units and formations.
  QObject::connect(w.Action("Reclassify1"), &QAction::triggered, &w, [&w] {
    w.ChangeRecords({kPageUnits}, [&w] {
      // The unique_ptr destroys the dialog when exec returns, so each run starts from a fresh
      // constructor.
      const auto dialog = std::make_unique<TFormReclassify>(&w, w.PickForm());
      dialog->exec();
    });
  });
  QObject::connect(w.Action("ChangeTransparentColour1"), &QAction::triggered, &w,
                   [colour] { colour->exec(); });
  QObject::connect(w.Action("DeleteAllMarked1"), &QAction::triggered, &w, [&w, deleteAll] {
    w.ChangeRecords({kPageUnits, kPageFormations}, [deleteAll] {
      // Accepted comes only from Yes in BitBtn1Click. Quit, Escape and closing the window all
      // reject.
      if (deleteAll->exec() == QDialog::Accepted) DeleteMarked(*deleteAll);
    });
  });
}
