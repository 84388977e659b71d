/*
 * Runs the paste-buffer dialog. One of the Init calls picks the record kind and the mode and fills
 * a list with one line per slot, where row r stands for slot r+1. OK or a double click moves one
 * record between the chosen slot and the kind's transfer slot, in the direction the mode sets. All
 * copies or pastes the whole record table of the loaded file, and Clear frees every slot of all
 * three buffers. The check boxes write straight into gPasteArmourOnly and gPasteAsTargetNation. OK
 * ends with Accepted, Cancel with Rejected, All with kPasterAll (or Rejected if declined) and
 * Clear with kPasterCleared.
 */
#include "rosterwright/paster_dialog.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "formats/oob.h"
#include "rosterwright/editor_state.h"
#include "rosterwright/paste_buffers.h"
#include "rosterwright/ui_text.h"
#include "toolkit_qt/desktop.h"
#include "toolkit_qt/plain_text.h"

namespace {

template <typename Record>
void Store(PasteBuffer<Record>& buffer, const PasteSlot<Record>& xfer, int n) {
  // A slot number outside 1..kPasteSlots is ignored and nothing is stored. The slot takes the
  // transfer's source nation along with its record.
  if (n < 1 || n > kPasteSlots) return;
  buffer[n].record = xfer.record;
  buffer[n].sourceNation = xfer.sourceNation;
  buffer[n].inUse = 1;
}

template <typename Record>
void Fetch(const PasteBuffer<Record>& buffer, PasteSlot<Record>& xfer, int n) {
  // Only the record moves; the transfer slot's source nation and flag stay. For a free or
  // out-of-range slot, the transfer record is left as it was.
  if (n < 1 || n > kPasteSlots || !buffer[n].inUse) return;
  xfer.record = buffer[n].record;
}

// Paste mode: records 1..count all take their slots, in use or not.
template <typename Record>
void PasteAll(const PasteBuffer<Record>& buffer, Record* records, int count) {
  // Free slots are pasted too, carrying whatever record they last held. count must not exceed
  // kPasteSlots, since slot n is read for record n.
  for (int n = 1; n <= count; ++n) records[n] = buffer[n].record;
}

template <typename Record>
bool AnyInUse(const PasteBuffer<Record>& buffer) {
  for (int n = 1; n <= kPasteSlots; ++n)
    if (buffer[n].inUse) return true;
  return false;
}

// Copy mode: slots 1..count free first, then each takes its record, in use
// when named. Slots above count keep what they held.
template <typename Record>
void CopyAll(PasteBuffer<Record>& buffer, const Record* records, int count) {
  // The freeing loop leaves every slot from 1 to count at source 100 and not in use before the
  // second loop fills them.
  for (int n = 1; n <= count; ++n) FreePasteSlot(buffer[n]);
  for (int n = 1; n <= count; ++n) {
    buffer[n].record = records[n];
    buffer[n].sourceNation = gCurrentNation;
    // A record with an empty name is still copied, but its slot counts as free and shows
    // "*Unused*" in the list.
    buffer[n].inUse = records[n].name[0] != '\0' ? 1 : 0;
  }
}

}  // namespace

TPasterDlg::TPasterDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("PasterDlg");
  setWindowTitle("Copy/Paste Dialogue");
  auto* layout = new QVBoxLayout(this);
  status_ = toolkit::PlainLabel(this);
  status_->setObjectName("LabelStatus");
  layout->addWidget(status_);
  auto* options = new QHBoxLayout;
  armour_ = new QCheckBox("Paste Armour Suite", this);
  armour_->setObjectName("CheckBoxPasteArmour");
  toolkit::SetPlainToolTip(armour_, "For single pastes, paste only the armour to the target unit");
  asNation_ = new QCheckBox("Paste As Target Nation", this);
  asNation_->setObjectName("CheckBoxPasteAsnation");
  toolkit::SetPlainToolTip(asNation_,
                           "Paste single units as the target nation, not the source nation ID");
  options->addWidget(armour_);
  options->addWidget(asNation_);
  options->addStretch();
  layout->addLayout(options);
  // clicked fires only when the user toggles the box, not on setChecked, so InitFormationPaster
  // resets the two globals itself as well as the boxes.
  connect(armour_, &QCheckBox::clicked, this, [this] { gPasteArmourOnly = armour_->isChecked(); });
  connect(asNation_, &QCheckBox::clicked, this,
          [this] { gPasteAsTargetNation = asNation_->isChecked(); });

  auto* middle = new QHBoxLayout;
  list_ = new QListWidget(this);
  list_->setObjectName("ListBox1");
  // A fixed-width font keeps the padded columns of PasteBufferLine aligned.
  list_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  middle->addWidget(list_, 1);
  auto* buttons = new QVBoxLayout;
  auto addButton = [&](const char* name, const char* caption, const char* hint) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    if (hint) toolkit::SetPlainToolTip(b, hint);
    buttons->addWidget(b);
    return b;
  };
  QPushButton* ok = addButton("OKbtn", "OK", nullptr);
  ok->setDefault(true);
  QPushButton* cancel = addButton("CancelBtn", "Cancel", nullptr);
  QPushButton* all = addButton(
      "CopyAllBtn", "All", "Copy all to paste buffer OR Paste all from paste buffer (overwrites)");
  QPushButton* clear = addButton("BitBtnclrPaste", "Clear", "Clear all Paste Buffers");
  buttons->addStretch();
  middle->addLayout(buttons);
  layout->addLayout(middle, 1);
  resize(520, 460);

  connect(ok, &QPushButton::clicked, this, [this] { OKbtnClick(); });
  connect(list_, &QListWidget::itemDoubleClicked, this, [this] { OKbtnClick(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(all, &QPushButton::clicked, this, [this] { CopyAllBtnClick(); });
  connect(clear, &QPushButton::clicked, this, [this] { BitBtnclrPasteClick(); });
}

void TPasterDlg::Init(int kind, int mode) {
  kind_ = kind;
  mode_ = mode;
  // kind_ indexes kKindWords in FillBufferList, so it must be one of the three PasteKind values.
  RefreshBufferList();
}

// The weapon and unit set-ups leave both check boxes and the two globals as the last use left
// them.
void TPasterDlg::InitWeaponPaster(int mode) { Init(kPasteWeapons, mode); }
void TPasterDlg::InitUnitPaster(int mode) { Init(kPasteUnits, mode); }
void TPasterDlg::InitFormationPaster(int mode) {
  armour_->setChecked(false);
  asNation_->setChecked(false);
  gPasteArmourOnly = false;
  gPasteAsTargetNation = false;
  Init(kPasteFormations, mode);
}

void TPasterDlg::StoreWeaponSlot(int n) { Store(gWeaponPaste, gXferWeapon, n); }
void TPasterDlg::StoreUnitSlot(int n) { Store(gUnitPaste, gXferUnit, n); }
void TPasterDlg::StoreFormationSlot(int n) { Store(gFormationPaste, gXferFormation, n); }
void TPasterDlg::FetchWeaponSlot(int n) { Fetch(gWeaponPaste, gXferWeapon, n); }
void TPasterDlg::FetchUnitSlot(int n) { Fetch(gUnitPaste, gXferUnit, n); }
void TPasterDlg::FetchFormationSlot(int n) { Fetch(gFormationPaste, gXferFormation, n); }

void TPasterDlg::RefreshBufferList() {
  list_->clear();
  FillBufferList();
}

void TPasterDlg::FillBufferList() {
  static const char* const kKindWords[] = {"weapon buffer ", "unit buffer", "formation buffer "};
  // The mode decides the verb: kPasteFromBuffer shows "PASTE from", and any other mode shows "COPY
  // to".
  status_->setText(QString("Select ") + kKindWords[kind_] +
                   (mode_ == kPasteFromBuffer ? " to PASTE from" : " to COPY to"));
  QStringList lines;
  for (int n = 1; n <= kPasteSlots; ++n) {
    std::string line;
    switch (kind_) {
      case kPasteWeapons:
        line = PasteBufferLine(n, gWeaponPaste[n].record.name, gWeaponPaste[n].inUse,
                               gWeaponPaste[n].sourceNation);
        break;
      case kPasteUnits:
        line = PasteBufferLine(n, gUnitPaste[n].record.name, gUnitPaste[n].inUse,
                               gUnitPaste[n].sourceNation);
        break;
      default:
        line = PasteBufferLine(n, gFormationPaste[n].record.name, gFormationPaste[n].inUse,
                               gFormationPaste[n].sourceNation);
        break;
    }
    // Each line is converted with Latin1 before it goes into the list.
    lines << Latin1(line);
  }
  list_->addItems(lines);
  // Row 0 is selected so that OK without a click acts on slot 1.
  list_->setCurrentRow(0);
}

void TPasterDlg::OKbtnClick() {
  const int row = list_->currentRow();
  // With no current row (-1), nothing moves, but the dialog still ends as Accepted.
  if (row >= 0) {
    const int n = row + 1;
    const bool copy = mode_ == kCopyToBuffer;
    switch (kind_) {
      case kPasteWeapons:
        // The conditional only picks which of the two calls runs: copy mode stores the transfer
        // record into the slot, paste mode fetches the slot into the transfer record.
        copy ? StoreWeaponSlot(n) : FetchWeaponSlot(n);
        break;
      case kPasteUnits:
        copy ? StoreUnitSlot(n) : FetchUnitSlot(n);
        break;
      default:
        copy ? StoreFormationSlot(n) : FetchFormationSlot(n);
        break;
    }
  }
  done(QDialog::Accepted);
}

void TPasterDlg::CopyAllBtnClick() {
  const bool copy = mode_ == kCopyToBuffer;
  // Only paste mode checks for an empty buffer; copy mode overwrites slots without asking.
  if (!copy) {
    const bool empty = kind_ == kPasteWeapons ? !AnyInUse(gWeaponPaste)
                       : kind_ == kPasteUnits ? !AnyInUse(gUnitPaste)
                                              : !AnyInUse(gFormationPaste);
    // Pasting an empty buffer whole would wipe every record of the kind.
    if (empty &&
        toolkit::TheDesktop().ShowMessage(
            this, toolkit::MessageKind::Question,
            "The paste buffer is empty.\r\n\r\nEmpty every record of this kind in the "
            "loaded file?",
            toolkit::kButtonYes | toolkit::kButtonNo, "Paste All?") != toolkit::kButtonYes) {
      // Declining leaves both the buffer and the loaded records unchanged.
      done(QDialog::Rejected);
      return;
    }
  }
  switch (kind_) {
    case kPasteWeapons:
      // The record tables are used from index 1, so count is the number of entries less one and
      // entry 0 is never touched.
      copy ? CopyAll(gWeaponPaste, gOobWeapons, kOobWeaponEntries - 1)
           : PasteAll(gWeaponPaste, gOobWeapons, kOobWeaponEntries - 1);
      break;
    case kPasteUnits:
      copy ? CopyAll(gUnitPaste, gOobUnits, kOobUnitEntries - 1)
           : PasteAll(gUnitPaste, gOobUnits, kOobUnitEntries - 1);
      break;
    default:
      copy ? CopyAll(gFormationPaste, gOobFormations, kOobFormationEntries - 1)
           : PasteAll(gFormationPaste, gOobFormations, kOobFormationEntries - 1);
      break;
  }
  done(kPasterAll);
}

void TPasterDlg::BitBtnclrPasteClick() {
  const auto answer = toolkit::TheDesktop().ShowMessage(
      this, toolkit::MessageKind::Question, "Clear all Paste Buffers?",
      toolkit::kButtonYes | toolkit::kButtonNo, "Clear All?");
  if (answer == toolkit::kButtonYes) InitPasteBuffers();
  // The result is kPasterCleared even when the answer was No and nothing was cleared.
  done(kPasterCleared);
}
