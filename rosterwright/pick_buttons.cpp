// The "..." buttons of the record pages: each fills its edit and label from
// a pick list; the record changes only when the page is committed. Also the
// wiring of the pages' field rules to their edits.
#include <QLabel>
#include <QLineEdit>

#include "formats/oob.h"
#include "formats/oob_texts.h"
#include "rosterwright/editor_state.h"
#include "rosterwright/main_window.h"
#include "rosterwright/pick_button.h"
#include "rosterwright/pick_list.h"
#include "rosterwright/ui_text.h"
#include "toolkit_qt/desktop.h"

// Connects each rule to its edit through a pointer to member. textChanged also fires on setText,
// so the pick buttons below set off these rules too when they fill an edit.
void TSDIAppForm::WireFieldRules() {
  auto onChange = [this](const char* edit, void (TSDIAppForm::*rule)()) {
    connect(Edit(edit), &QLineEdit::textChanged, this, [this, rule] { (this->*rule)(); });
  };
  onChange("UnitNationEdit", &TSDIAppForm::UnitNationEditChange);
  onChange("FormNationEdit", &TSDIAppForm::FormNationEditChange);
  onChange("FormPageEdit", &TSDIAppForm::FormPageEditChange);
  onChange("FormTypeEdit", &TSDIAppForm::FormTypeEditChange);
  connect(Edit("FormTypeEdit"), &QLineEdit::editingFinished, this, [this] { FormTypeEditExit(); });
  // textEdited fires only on typing, so a slot 1 value filled in by a pick button never reaches
  // FormSlot1EditKeyUp.
  connect(Edit("FormSlot1Edit"), &QLineEdit::textEdited, this, [this] { FormSlot1EditKeyUp(); });
  for (int k = 1; k <= kOobFormationSlots; ++k) {
    // Every slot description is redrawn whenever its edit changes, whether by typing or by a pick.
    connect(Edit(QString("FormSlot%1Edit").arg(k)), &QLineEdit::textChanged, this,
            [this, k] { SlotDescription(k); });
  }

  auto onClick = [this](const QString& button, std::function<void()> action) {
    // Buttons are found by object name among the window's children.
    connect(findChild<PickButton*>(button), &QToolButton::clicked, this, std::move(action));
  };
  onClick("UnitGetNationBtn", [this] { UnitGetNationBtnClick(); });
  onClick("UnitPickUCBtn", [this] { UnitPickUCBtnClick(); });
  onClick("UnitPickMCBtn", [this] { UnitPickMCBtnClick(); });
  onClick("WpnClassPickbtn", [this] { WpnClassPickbtnClick(); });
  onClick("FormPickNationBtn", [this] { FormPickNationBtnClick(); });
  onClick("FormCatPickBtn", [this] { FormCatPickBtnClick(); });
  onClick("FormTypePickBtn", [this] { FormTypePickBtnClick(); });
  for (int i = 1; i <= 4; ++i)
    onClick(QString("UnitWpn%1PickBtn").arg(i), [this, i] { UnitWpnPickBtnClick(i); });
  for (int k = 1; k <= kOobFormationSlots; ++k) {
    // Slot 6's button carries a different name from the other slots' buttons.
    const QString name = k == 6 ? QString("FormSlot6Btn") : QString("FormSlot%1PickBtn").arg(k);
    onClick(name, [this, k] { FormSlotPickBtnClick(k); });
    // Slots 2 and up also answer the right mouse button, which picks a formation instead of a
    // unit; slot 1 takes units only.
    if (k >= 2)
      findChild<PickButton*>(name)->SetRightPress([this, k] { FormSlotPickBtnMouseDown(k); });
  }
}

namespace {

// Any answer of 0 or more goes into the edit, its text into the label.
template <typename NameOf>
void PickInto(TSDIAppForm& w, int kind, const char* edit, const char* label, NameOf nameOf) {
  const int n = w.PickForm()->PickFromList(kind);
  // A negative answer means nothing was picked, and both the edit and the label stay as they were.
  if (n < 0) return;
  w.Edit(edit)->setText(QString::number(n));
  w.Label(label)->setText(nameOf(n));
}

}  // namespace

void TSDIAppForm::UnitGetNationBtnClick() {
  PickInto(*this, kPickNation, "UnitNationEdit", "UnitNationLabel",
           [](int n) { return Latin1(NationName(static_cast<int16_t>(n))); });
}

void TSDIAppForm::UnitPickUCBtnClick() {
  PickInto(*this, kPickUnitClass, "UnitClassEdit", "UnitClassLabel",
           [](int n) { return Latin1(UnitClassName(n)); });
}

void TSDIAppForm::UnitPickMCBtnClick() {
  PickInto(*this, kPickMoveClass, "UnitMCEdit", "UnitMCLabel",
           [](int n) { return QString(MoveClassName(n)); });
}

void TSDIAppForm::WpnClassPickbtnClick() {
  PickInto(*this, kPickWeaponClass, "WeaponClassEdit", "WeaponClassLabel",
           [](int n) { return QString(WeaponClassName(n)); });
}

void TSDIAppForm::FormPickNationBtnClick() {
  PickInto(*this, kPickNation, "FormNationEdit", "FormNationLabel",
           [](int n) { return Latin1(NationName(static_cast<int16_t>(n))); });
}

void TSDIAppForm::FormCatPickBtnClick() {
  PickInto(*this, kPickPurchasePage, "FormPageEdit", "FormCatLabel",
           [](int n) { return QString(PurchasePageName(n)); });
}

void TSDIAppForm::UnitWpnPickBtnClick(int slot) {
  const int n = pickForm_->PickFromList(kPickUnitWeapon);
  if (n < 0) return;
  // A pick outside 1..kOobWeaponEntries-1, such as 0, writes 0 into the edit and clears the label.
  const bool named = n >= 1 && n < kOobWeaponEntries;
  Edit(QString("UnitWpn%1Edit").arg(slot))->setText(QString::number(named ? n : 0));
  Label(QString("UnitWpn%1NameLbl").arg(slot))
      ->setText(named ? Latin1(gOobWeapons[n].name) : QString());
}

void TSDIAppForm::FormSlotPickBtnClick(int slot) {
  const int n = pickForm_->PickFromList(kPickUnit);
  if (n < 0) return;
  const bool named = n >= 1 && n < kOobUnitEntries;
  Edit(QString("FormSlot%1Edit").arg(slot))->setText(QString::number(named ? n : 0));
  Label(QString("Formslot%1Label").arg(slot))->setText(named ? Latin1(gOobUnits[n].name) : "");
}

void TSDIAppForm::FormSlotPickBtnMouseDown(int slot) {
  // The right press does nothing for slot 1, or while subFormationsAllowed_ is false.
  if (slot < 2 || !subFormationsAllowed_) return;
  const int n = pickForm_->PickFromList(kPickFormation);
  if (n < 0) return;
  const bool named = n >= 1 && n < kOobFormationEntries;
  // A formation is written offset by 1000 to set it apart from unit numbers: formation 7 becomes
  // "1007".
  Edit(QString("FormSlot%1Edit").arg(slot))->setText(QString::number(named ? 1000 + n : 0));
  Label(QString("Formslot%1Label").arg(slot))->setText(named ? Latin1(gOobFormations[n].name) : "");
}

void TSDIAppForm::FormTypePickBtnClick() {
  int t = 5;
  // Formation 1 is always given type 5 without showing the list; any other formation takes the
  // picked type, or keeps its current one if the pick is cancelled.
  if (gCurrentFormation == 1) {
    toolkit::TheDesktop().ShowMessage(
        this, toolkit::MessageKind::Information,
        "Formation 1 is the one and only Bn HQ\r\nAnd the only class 5 formation allowed");
  } else {
    t = pickForm_->PickFromList(kPickFormationType);
    if (t < 0) return;
  }
  // The new type goes into the edit, which fires FormTypeEditChange, and into
  // gCurrentFormationType before the formation kind and each slot description are redrawn.
  Edit("FormTypeEdit")->setText(QString::number(t));
  Label("FormTypeLabel")->setText(FormationTypeName(t));
  gCurrentFormationType = t;
  ShowFormationKind();
  for (int k = 1; k <= kOobFormationSlots; ++k) SlotDescription(k);
}
