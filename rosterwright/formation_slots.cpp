// Rules of the Units and Formations pages' fields: the colours of the two
// nation fields, the formation's kind, what each of its ten slots holds and
// whether the page may be committed.
#include <QLabel>
#include <QLineEdit>

#include "formats/oob.h"
#include "formats/oob_texts.h"
#include "rosterwright/editor_state.h"
#include "rosterwright/main_window.h"
#include "rosterwright/ui_text.h"
#include "toolkit_qt/desktop.h"
#include "toolkit_qt/number_text.h"

using toolkit::MessageKind;
using toolkit::TheDesktop;

namespace {

constexpr char kNavy[] = "color: navy;";
constexpr char kMaroon[] = "color: maroon;";

// The number an edit holds; an empty field or one that is no number is
// rewritten as "0" and read as 0.
int NumberOrZero(QLineEdit* edit) {
  const std::optional<int> v = toolkit::ParseWholeNumber(edit->text().trimmed());
  if (v) return *v;
  // The field itself is corrected, not just the value read, so the page shows the 0 that is used.
  edit->setText("0");
  return 0;
}

// Formation n of a slot value v = 1000 + n; 0 when v names no formation of
// the file (1000 itself, or beyond the table).
int SubFormationOf(int v) {
  // Example: 1005 gives 5. Both 1000 and 1000 + kOobFormationEntries give 0.
  const int n = v - 1000;
  return n >= 1 && n < kOobFormationEntries ? n : 0;
}

// The types that may hold sub-formations. ShowFormationKind narrows type 3 further, to sections
// only.
bool IsCompanyType(int t) { return t == 2 || t == 3 || t == 5; }

}  // namespace

void TSDIAppForm::UnitNationEditChange() {
  QLineEdit* edit = Edit("UnitNationEdit");
  const int nation = NumberOrZero(edit);
  // A blank record (no name, nation 0, class 0) counts as ours, so an empty unit is not marked
  // maroon.
  const bool emptyRecord = Edit("UnitnameEdit")->text().trimmed().isEmpty() &&
                           edit->text().trimmed() == "0" &&
                           Edit("UnitClassEdit")->text().trimmed() == "0";
  const bool ours = nation == gCurrentNation || emptyRecord;
  Label("UnitNationLabel")->setStyleSheet(ours ? kNavy : kMaroon);
  edit->setStyleSheet(ours ? "" : kMaroon);
}

void TSDIAppForm::FormNationEditChange() {
  QLineEdit* edit = Edit("FormNationEdit");
  const bool ours = NumberOrZero(edit) == gCurrentNation;
  Label("FormNationLabel")->setStyleSheet(ours ? kNavy : kMaroon);
  edit->setStyleSheet(ours ? "" : kMaroon);
}

void TSDIAppForm::ShowFormationKind() {
  const int t = gCurrentFormationType;
  // SlotDescription and SlotValueAllowed read these two flags, so this must run after every type
  // change before slots are judged.
  subFormationsAllowed_ = IsCompanyType(t);
  sectionsOnly_ = t == 3;
  QString note;
  if (!subFormationsAllowed_) {
    note = "Platoon type formation (may only contain units)";
  } else if (sectionsOnly_) {
    note = "Second Rate Company (is allowed sub-formations of sections only)";
  } else if (gCurrentFormation == 1) {
    note = "First Formation (Battle Group HQ) - allowed sub-formations BUT NOT RECOMMENDED!";
  } else {
    note = "Company type formation (is allowed sub-formations of platoons or sections)";
  }
  Label("LabelCo")->setText(note);
}

void TSDIAppForm::FormTypeEditExit() {
  const int before = gCurrentFormationType;
  QLineEdit* edit = Edit("FormTypeEdit");
  const int t = NumberOrZero(edit);
  gCurrentFormationType = t;
  edit->setText(QString::number(t));
  Label("FormTypeLabel")->setText(FormationTypeName(t));
  ShowFormationKind();
  // Slot texts depend on the type, so they are redone only when it changes. Example: going from
  // type 2 to 1 turns every formation slot into "ERROR - form in plt!".
  if (t != before) {
    for (int k = 1; k <= kOobFormationSlots; ++k) SlotDescription(k);
  }
}

void TSDIAppForm::FormTypeEditChange() {
  if (fillingFormation_) return;
  // Only the label follows the typing; the kind changes on leaving the field.
  const std::optional<int> t = toolkit::ParseWholeNumber(Edit("FormTypeEdit")->text().trimmed());
  Label("FormTypeLabel")->setText(t ? FormationTypeName(*t) : "");
}

void TSDIAppForm::SlotDescription(int slot) {
  if (slot < 1 || slot > kOobFormationSlots) return;
  QLineEdit* edit = Edit(QString("FormSlot%1Edit").arg(slot));
  QLabel* name = Label(QString("Formslot%1Label").arg(slot));
  QLabel* dates = Label(QString("Form%1DateLabel").arg(slot, 2, 10, QChar('0')));
  QLabel* type = Label(QString("Form%1TypeLabel").arg(slot, 2, 10, QChar('0')));
  if (!edit || !name || !dates || !type) return;  // still being built
  int v = NumberOrZero(edit);
  if (v < 0) v = 0;  // a commit stores it as 0
  auto unitName = [](int u) {
    // Only unit numbers 1 to kOobUnitEntries-1 have a name. 0 and larger numbers show an empty
    // name.
    return u >= 1 && u < kOobUnitEntries ? Latin1(gOobUnits[u].name) : QString();
  };
  name->setStyleSheet(kNavy);
  type->setStyleSheet(kNavy);
  dates->setStyleSheet(kNavy);
  dates->clear();
  if (slot == 1) {
    // Slot 1 must hold a unit. The error goes on the dates label, and the name and type are
    // cleared.
    if (v > 999) {
      name->clear();
      type->clear();
      dates->setStyleSheet(kMaroon);
      dates->setText("ERROR - form in slot 1!");
    } else {
      name->setText(unitName(v));
      type->setText("unit");
    }
    return;
  }
  // Values up to 999 in the other slots are units and skip every formation check.
  if (v <= 999) {
    name->setText(unitName(v));
    type->setText("unit");
    return;
  }
  const int n = SubFormationOf(v);
  name->setText(n ? Latin1(gOobFormations[n].name) : QString());
  const int t = SubFormationType(n);
  QString error;
  // Only the first failing test is shown, in this order. Example: in a type-2 formation, slot
  // value 1004 naming a type-3 formation shows "ERROR - Co in a Co!".
  if (!subFormationsAllowed_) {
    error = "ERROR - form in plt!";
  } else if (n == 0) {
    error = "ERROR - no such formation!";
  } else if (IsCompanyType(t)) {
    error = "ERROR - Co in a Co!";
  } else if (sectionsOnly_ && t != 0) {
    error = "ERROR - Not a section!";
  }
  if (!error.isEmpty()) {
    type->setStyleSheet(kMaroon);
    type->setText(error);
    return;
  }
  const OobFormationRecord& f = gOobFormations[n];
  type->setText(FormationTypeName(t));
  // Example: "3/1942 to 5/1945", built from the sub-formation's own from and to fields.
  dates->setText(
      QString("%1/%2 to %3/%4").arg(f.fromMonth).arg(f.fromYear).arg(f.toMonth).arg(f.toYear));
}

void TSDIAppForm::FormSlot1EditKeyUp() {
  QLineEdit* edit = Edit("FormSlot1Edit");
  std::string result, error;
  if (ClampNumberText(0, 999, Bytes(edit->text()), &result, &error)) {
    // The field is rewritten only when the clamped text differs, so a value already in 0..999 is
    // left untouched.
    if (edit->text() != Latin1(result)) edit->setText(Latin1(result));
  }
}

void TSDIAppForm::FormPageEditChange() {
  QLineEdit* edit = Edit("FormPageEdit");
  // Text that is no number reads as 0 and is rewritten as "0". " 12" becomes "12". Negative
  // numbers leave the field and label alone.
  const int page = toolkit::ParseWholeNumber(edit->text().trimmed()).value_or(0);
  if (page < 0) return;
  if (edit->text() != QString::number(page)) edit->setText(QString::number(page));
  Label("FormCatLabel")->setText(PurchasePageName(page));
}

int TSDIAppForm::SubFormationType(int n) {
  // -1 for any n outside the table, including the 0 that SubFormationOf gives for a bad value.
  return n >= 1 && n < kOobFormationEntries ? gOobFormations[n].type : -1;
}

bool TSDIAppForm::SlotValueAllowed(QLineEdit* edit) {
  const int v = NumberOrZero(edit);
  if (v <= 999) return true;
  const int n = SubFormationOf(v);
  if (!subFormationsAllowed_ || n == 0) return false;
  const int t = SubFormationType(n);
  // Example: a type-3 formation accepts only type-0 sub-formations, while types 2 and 5 accept any
  // type that is not a company.
  return sectionsOnly_ ? t == 0 : !IsCompanyType(t);
}

bool TSDIAppForm::SlotAllowed(int slot) {
  return SlotValueAllowed(Edit(QString("FormSlot%1Edit").arg(slot)));
}

bool TSDIAppForm::FormationStructureValid() {
  // Runs first so the type typed but not yet left is read and the two flags match it.
  FormTypeEditExit();
  if (NumberOrZero(Edit("FormSlot1Edit")) > 999) {
    TheDesktop().ShowMessage(this, MessageKind::Error,
                             "The item in slot 1 must be a UNIT and not a FORMATION");
    return false;
  }
  QString lines;
  // Slot 1 was checked above. Every failing slot from 2 on adds one line, and all of them go out
  // in a single message.
  for (int k = 2; k <= kOobFormationSlots; ++k) {
    if (SlotAllowed(k)) continue;
    // The reason is worked out again, in the same order as the tests in SlotValueAllowed.
    const int n = SubFormationOf(NumberOrZero(Edit(QString("FormSlot%1Edit").arg(k))));
    if (!subFormationsAllowed_) {
      lines += QString("The item in slot %1 is not a UNIT\r\n").arg(k);
    } else if (n == 0) {
      // A number the field takes but no formation of the file has.
      lines += QString("The item in slot %1 names no formation\r\n").arg(k);
    } else if (sectionsOnly_) {
      lines += QString("The formation in slot %1 is not a SECTION\r\n").arg(k);
    } else {
      lines += QString("The Formation In slot %1 cannot be a COMPANY\r\n").arg(k);
    }
  }
  if (lines.isEmpty()) return true;
  TheDesktop().ShowMessage(this, MessageKind::Error, "Error(s) in formation data\r\n\r\n" + lines);
  return false;
}
