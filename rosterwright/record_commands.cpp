// Tool bar commands on the record of the page in front: copy to and paste
// from the paste buffers, erase, move to another number, find the next name
// and replace names.
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <cstring>

#include "formats/oob.h"
#include "rosterwright/editor_state.h"
#include "rosterwright/main_window.h"
#include "rosterwright/paste_buffers.h"
#include "rosterwright/paster_dialog.h"
#include "rosterwright/pick_list.h"
#include "rosterwright/search_replace_dialog.h"
#include "rosterwright/ui_text.h"
#include "toolkit_qt/desktop.h"

using toolkit::MessageKind;
using toolkit::TheDesktop;

// The transfer buffer is filled from the page in front, and only when that succeeds does the
// paster dialog open in copy mode; other pages do nothing.
void TSDIAppForm::CopyButtonClick() {
  switch (gCurrentPage) {
    case kPageWeapons:
      if (!FillXferBufferWpn()) return;
      pasterDlg_->InitWeaponPaster(kCopyToBuffer);
      break;
    case kPageUnits:
      if (!FillXferBufferUnit()) return;
      pasterDlg_->InitUnitPaster(kCopyToBuffer);
      break;
    case kPageFormations:
      if (!FillXferBufferFormation()) return;
      pasterDlg_->InitFormationPaster(kCopyToBuffer);
      break;
    default:
      return;
  }
  pasterDlg_->exec();
}

// The record of the page in front takes the paste buffer's record.
void TSDIAppForm::PasteToPage() {
  // Any page other than Weapons and Units pastes as a formation.
  switch (gCurrentPage) {
    case kPageWeapons:
      PasteToWeapon();
      break;
    case kPageUnits:
      PasteToUnit();
      break;
    default:
      PasteToFormation();
      break;
  }
}

void TSDIAppForm::PasteButtonClick() {
  // Paste All replaces the records of the page in front; a single paste
  // fills the page's fields once it shows its record again.
  int result = QDialog::Rejected;
  // For a page without a paster the lambda leaves result at Rejected, so no paste follows.
  const bool ran = ChangeRecords({gCurrentPage}, [this, &result] {
    switch (gCurrentPage) {
      case kPageWeapons:
        pasterDlg_->InitWeaponPaster(kPasteFromBuffer);
        break;
      case kPageUnits:
        pasterDlg_->InitUnitPaster(kPasteFromBuffer);
        break;
      case kPageFormations:
        pasterDlg_->InitFormationPaster(kPasteFromBuffer);
        break;
      default:
        return;
    }
    result = pasterDlg_->exec();
  });
  if (ran && result == QDialog::Accepted) PasteToPage();
}

void TSDIAppForm::EraseButtonClick() {
  switch (gCurrentPage) {
    case kPageWeapons:
      ClearWeaponForm();
      break;
    case kPageUnits:
      ClearUnitForm();
      break;
    case kPageFormations:
      ClearFormationForm();
      break;
    default:
      break;
  }
}

namespace {

// Where a page keeps its current number, its highest record number and the pick list that chooses
// a record.
struct PageRecords {
  int16_t* current;
  int last;
  int pickKind;
  const char* word;  // for the not-found box
};

bool RecordsOfPage(int page, PageRecords* out) {
  switch (page) {
    case kPageWeapons:
      *out = {&gCurrentWeapon, kOobWeaponEntries - 1, kPickUnitWeapon, "weapon"};
      return true;
    case kPageUnits:
      *out = {&gCurrentUnit, kOobUnitEntries - 1, kPickUnit, "unit"};
      return true;
    case kPageFormations:
      *out = {&gCurrentFormation, kOobFormationEntries - 1, kPickFormation, "formation"};
      return true;
    default:
      return false;
  }
}

const char* NameOf(int page, int n) {
  switch (page) {
    case kPageWeapons:
      return gOobWeapons[n].name;
    case kPageUnits:
      return gOobUnits[n].name;
    default:
      return gOobFormations[n].name;
  }
}

}  // namespace

// The destination's check runs on the page before the source is emptied,
// and a destination that still refuses the record gives it back to the
// source: a move never loses the record.
void TSDIAppForm::SpeedButton_MoveClick() {
  PageRecords page;
  if (!RecordsOfPage(gCurrentPage, &page)) return;
  const int source = *page.current;
  const int target = pickForm_->PickFromList(page.pickKind);
  // The pick list gives -2 on Cancel and 0 for an invalid line, both caught by target < 1, as is
  // picking the source itself.
  if (target == source || target < 1 || target > page.last) return;
  bool filled = false, allowed = false;
  switch (gCurrentPage) {
    case kPageWeapons:
      filled = FillXferBufferWpn();
      allowed = true;
      break;
    case kPageUnits:
      filled = FillXferBufferUnit();
      // The checks read the page before anything is erased, so a refused unit or formation leaves
      // the source untouched.
      allowed = filled && UnitWeaponsAllowed();
      break;
    default:
      filled = FillXferBufferFormation();
      allowed = filled && FormationStructureValid();
      break;
  }
  if (!filled || !allowed) return;
  // Every field of the record travels, whatever the paste options say.
  const bool armourOnly = gPasteArmourOnly, asTarget = gPasteAsTargetNation;
  gPasteArmourOnly = gPasteAsTargetNation = false;

  // Erasing and committing stores an empty record at the source; if that commit fails, Restore
  // reloads the source and the paste options come back.
  EraseButtonClick();
  if (!CommitPage()) {
    RestoreButtonClick();
    gPasteArmourOnly = armourOnly;
    gPasteAsTargetNation = asTarget;
    return;
  }
  *page.current = static_cast<int16_t>(target);
  RestoreButtonClick();
  PasteToPage();
  const bool stored = CommitPage();
  gPasteArmourOnly = armourOnly;
  gPasteAsTargetNation = asTarget;
  if (stored) return;
  // The target refused the record after the source was emptied, so the buffer's copy goes back to
  // the source slot and the list is rebuilt, with the current number left at the target.
  switch (gCurrentPage) {
    case kPageWeapons:
      gOobWeapons[source] = gXferWeapon.record;
      wpnlistboxInit(gCurrentWeapon);
      break;
    case kPageUnits:
      gOobUnits[source] = gXferUnit.record;
      UnitlistboxInit(gCurrentUnit);
      break;
    default:
      gOobFormations[source] = gXferFormation.record;
      FormationlistboxInit(gCurrentFormation);
      break;
  }
}

void TSDIAppForm::SpeedButtonFindClick() {
  const QString key = editFind_->currentText().toLower().trimmed();
  if (key.isEmpty()) return;
  bool known = false;
  for (int i = 0; i < editFind_->count(); ++i)
    known = known || editFind_->itemText(i).trimmed() == key;
  if (!known) {
    editFind_->insertItem(0, key);
    editFind_->setCurrentIndex(0);
  }
  PageRecords page;
  if (!RecordsOfPage(gCurrentPage, &page) || !SettlePageEdits()) return;
  // The key is kept in lower case but matched in upper case, so the search ignores case.
  const QString needle = editFind_->currentText().toUpper().trimmed();
  auto matches = [&](int n) {
    return Latin1(NameOf(gCurrentPage, n)).toUpper().trimmed().contains(needle);
  };
  const int current = *page.current;
  int found = 0;
  // Searches from after the current record to the last, then wraps from 1 up to the current one:
  // at 5 with a match only at 3, 3 is found.
  for (int n = current + 1; n <= page.last && !found; ++n)
    if (matches(n)) found = n;
  // At 0 or 1 the first pass already covered every other record, so there is no wrap.
  if (!found && current >= 2) {
    for (int n = 1; n <= current && !found; ++n)
      if (matches(n)) found = n;
  }
  if (found) *page.current = static_cast<int16_t>(found);
  QListWidget* list = gCurrentPage == kPageWeapons ? weaponList_
                      : gCurrentPage == kPageUnits ? unitList_
                                                   : formationList_;
  // The list line is reselected and the record reloaded even when nothing matched.
  SelectListLine(list, *page.current);
  RestoreButtonClick();
  if (!found) {
    TheDesktop().ShowMessage(
        this, MessageKind::Information,
        QString("Could not find a %1 name containing ").arg(page.word) + needle);
  }
}

namespace {

template <typename Record>
int ReplaceNames(Record* records, int last, const QString& search, const QString& replacement) {
  // An empty search would match every free record and name them all.
  if (search.isEmpty()) return 0;
  // The replacement is cut to kOobNameLength bytes; the memset below zero-fills the rest of the
  // name field.
  const std::string name = Bytes(replacement).substr(0, kOobNameLength);
  int count = 0;
  for (int n = 1; n <= last; ++n) {
    // Only a name whose upper-case form equals the search in full is renamed, not one that merely
    // contains it as in find.
    if (Latin1(records[n].name).toUpper() != search) continue;
    std::memset(records[n].name, 0, sizeof records[n].name);
    std::memcpy(records[n].name, name.data(), name.size());
    ++count;
  }
  return count;
}

}  // namespace

int TSDIAppForm::ReplaceWeaponNames(const QString& search, const QString& replacement) {
  return ReplaceNames(gOobWeapons, kOobWeaponEntries - 1, search, replacement);
}
int TSDIAppForm::ReplaceUnitNames(const QString& search, const QString& replacement) {
  return ReplaceNames(gOobUnits, kOobUnitEntries - 1, search, replacement);
}
int TSDIAppForm::ReplaceFormationNames(const QString& search, const QString& replacement) {
  return ReplaceNames(gOobFormations, kOobFormationEntries - 1, search, replacement);
}

void TSDIAppForm::SpeedButtonSandRClick() {
  // The dialog runs inside ChangeRecords for the page in front; Cancel returns without touching
  // any name.
  ChangeRecords({gCurrentPage}, [this] {
    if (sandRDlg_->exec() != QDialog::Accepted) return;
    const QString search = sandRDlg_->EditsearchString()->text().trimmed().toUpper();
    const QString replacement = sandRDlg_->EditReplace()->text().trimmed();
    switch (gCurrentPage) {
      case kPageWeapons:
        ReplaceWeaponNames(search, replacement);
        break;
      case kPageUnits:
        ReplaceUnitNames(search, replacement);
        break;
      case kPageFormations:
        ReplaceFormationNames(search, replacement);
        break;
      default:
        break;
    }
  });
  // Repaints the window once the replace has run or been cancelled.
  update();
}
