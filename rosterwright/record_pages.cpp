// The Weapons, Units, Formations and Info pages: each shows one record in
// its edits; Commit stores the edits into the record (every number clamped
// into its field's range), Restore shows the stored record again.
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cstring>
#include <map>

#include "formats/oob.h"
#include "formats/oob_texts.h"
#include "rosterwright/editor_state.h"
#include "rosterwright/main_window.h"
#include "rosterwright/record_fields.h"
#include "rosterwright/ui_text.h"
#include "toolkit_qt/desktop.h"
#include "toolkit_qt/number_text.h"

using toolkit::MessageKind;
using toolkit::TheDesktop;

namespace {

// Labels that name what an edit's number stands for, beside the edit.
const std::map<std::string, const char*>& CompanionLabels() {
  static const std::map<std::string, const char*> labels = {
      {"WeaponClassEdit", "WeaponClassLabel"}, {"UnitNationEdit", "UnitNationLabel"},
      {"UnitClassEdit", "UnitClassLabel"},     {"UnitMCEdit", "UnitMCLabel"},
      {"UnitWpn1Edit", "UnitWpn1NameLbl"},     {"UnitWpn2Edit", "UnitWpn2NameLbl"},
      {"UnitWpn3Edit", "UnitWpn3NameLbl"},     {"UnitWpn4Edit", "UnitWpn4NameLbl"},
      {"FormNationEdit", "FormNationLabel"},   {"FormPageEdit", "FormCatLabel"},
      {"FormTypeEdit", "FormTypeLabel"},
  };
  return labels;
}

bool IsBlank(unsigned char c) { return c <= ' ' || c == 0x7f; }

std::string Trimmed(const std::string& s) {
  size_t start = 0, end = s.size();
  while (start < end && IsBlank(static_cast<unsigned char>(s[start]))) ++start;
  while (end > start && IsBlank(static_cast<unsigned char>(s[end - 1]))) --end;
  return s.substr(start, end - start);
}

QString TrimmedName(const char* name) { return Latin1(Trimmed(name)); }

void StoreName(const QLineEdit* edit, char (&name)[kOobNameLength + 1]) {
  const std::string text = Trimmed(Bytes(edit->text())).substr(0, kOobNameLength);
  std::memset(name, 0, sizeof name);
  std::memcpy(name, text.data(), text.size());
}

template <typename Record>
QWidget* FieldGrid(QWidget* parent, const std::vector<RecordField<Record>>& fields,
                   std::vector<QLineEdit*>* edits, int columns) {
  auto* grid = new QWidget(parent);
  auto* layout = new QGridLayout(grid);
  layout->setHorizontalSpacing(6);
  layout->setVerticalSpacing(2);
  int i = 0;
  for (const RecordField<Record>& f : fields) {
    const int r = i / columns, c = (i % columns) * 3;
    layout->addWidget(new QLabel(f.label, grid), r, c);
    auto* edit = new QLineEdit(grid);
    edit->setObjectName(f.edit);
    edit->setMaxLength(f.maxLength);
    edit->setFixedWidth(f.maxLength > 3 ? 64 : 40);
    layout->addWidget(edit, r, c + 1);
    edits->push_back(edit);
    const auto companion = CompanionLabels().find(f.edit);
    if (companion != CompanionLabels().end()) {
      auto* label = new QLabel(grid);
      label->setObjectName(companion->second);
      label->setMinimumWidth(120);
      layout->addWidget(label, r, c + 2);
    }
    ++i;
  }
  layout->setColumnStretch(columns * 3, 1);
  return grid;
}

QWidget* EditsPanel(QWidget* parent, const char* numberLabel, const char* nameEdit, QWidget* grid,
                    std::initializer_list<const char*> notes) {
  auto* panel = new QWidget(parent);
  auto* layout = new QVBoxLayout(panel);
  auto* top = new QHBoxLayout;
  auto* number = new QLabel(panel);
  number->setObjectName(numberLabel);
  QFont bold = number->font();
  bold.setBold(true);
  number->setFont(bold);
  auto* name = new QLineEdit(panel);
  name->setObjectName(nameEdit);
  name->setMaxLength(kOobNameLength);
  name->setFixedWidth(160);
  top->addWidget(number);
  top->addWidget(name);
  top->addStretch();
  layout->addLayout(top);
  grid->setParent(panel);
  layout->addWidget(grid);
  for (const char* note : notes) {
    auto* label = new QLabel(note, panel);
    label->setWordWrap(true);
    layout->addWidget(label);
  }
  layout->addStretch();
  return panel;
}

template <typename Record>
void ShowFields(const std::vector<RecordField<Record>>& fields, const std::vector<QLineEdit*>& edits,
                const Record& r) {
  for (size_t i = 0; i < fields.size(); ++i) edits[i]->setText(QString::number(fields[i].get(r)));
}

// Stores field by field in table order. A text that is no number after
// filtering stops the store at that field, with the fields before it
// already stored.
template <typename Record>
bool StoreFields(QWidget* parent, const std::vector<RecordField<Record>>& fields,
                 const std::vector<QLineEdit*>& edits, Record& r) {
  for (size_t i = 0; i < fields.size(); ++i) {
    std::string result, error;
    if (!ClampNumberText(fields[i].low, fields[i].high, Bytes(edits[i]->text()), &result, &error)) {
      TheDesktop().ShowMessage(parent, MessageKind::Error, Latin1(error));
      return false;
    }
    fields[i].set(r, std::stoi(result));
  }
  return true;
}

}  // namespace

QWidget* TSDIAppForm::BuildRecordPage(QListWidget** list, const char* listName, QWidget* edits) {
  auto* page = new QWidget(viewer_);
  auto* row = new QHBoxLayout(page);
  *list = new QListWidget(page);
  (*list)->setObjectName(listName);
  (*list)->setFixedWidth(170);
  row->addWidget(*list);
  auto* scroll = new QScrollArea(page);
  scroll->setWidgetResizable(true);
  scroll->setWidget(edits);
  row->addWidget(scroll, 1);
  return page;
}

QWidget* TSDIAppForm::BuildWeaponEdits() {
  QWidget* grid = FieldGrid(this, WeaponFields(), &weaponEdits_, 2);
  grid->findChild<QLineEdit*>("WeaponAPPenEdit")
      ->setToolTip("222 is a special code for HEAT weapons used other than in slot 1 (eg LAW, ATGMs)");
  return EditsPanel(this, "WeaponNumberLabel", "WeaponNameEdit", grid,
                    {"AP Kill: Appears only to be used for cluster weapons",
                     "AP Penetration: 222 here is used to signify HEAT ammo when AP used",
                     "Sabot Range: Also min range for some weapons - eg ATGM", "HEAT also covers HESH ammo",
                     "Ranges > 199 are used for off map weapons range abstraction inc. LR-SAM",
                     "and stand off air missiles - a 202 is longer ranged than a 201",
                     "Only use class 11 aircraft weapons on planes - except for rocket pods used on helicopters"});
}

QWidget* TSDIAppForm::BuildUnitEdits() {
  QWidget* grid = FieldGrid(this, UnitFields(), &unitEdits_, 3);
  QWidget* panel = EditsPanel(this, "UnitNumberLabel", "UnitnameEdit", grid,
                              {"NB - Year Fields index 0=>1900 50=>1950 100=>2000 120=>2020",
                               "ERA >10 is Advanced (deduct 10 for actual no of charges)"});
  return panel;
}

QWidget* TSDIAppForm::BuildFormationEdits() {
  QWidget* grid = FieldGrid(this, FormationFields(), &formationEdits_, 2);
  QWidget* panel = EditsPanel(this, "FormationNumberLabel", "FormNameEdit", grid,
                              {"NB - Year Fields index 0=>1900 50=>1950 100=>2000 120=>2020"});
  findChild<QLineEdit*>("FormSlot1Edit")->setToolTip("MUST be a unit");
  findChild<QLineEdit*>("FormSlot2Edit")->setToolTip("Formation = 1000 + subformation number");
  auto* total = new QLabel(panel);
  total->setObjectName("TotalCount");
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel("Total units : ", panel));
  row->addWidget(total);
  row->addStretch();
  static_cast<QVBoxLayout*>(panel->layout())->insertLayout(2, row);
  return panel;
}

QWidget* TSDIAppForm::BuildInfoPage() {
  auto* page = new QWidget(viewer_);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(new QLabel("OB file Comments - use for copyright and version info etc.", page));
  commentEdit_ = new QLineEdit(page);
  commentEdit_->setObjectName("RwobCommentEdit");
  commentEdit_->setMaxLength(kOobCommentLength);
  layout->addWidget(commentEdit_);
  layout->addWidget(new QLabel("(This string appears at the foot of the Encyclopaedia page for the ob)", page));
  layout->addStretch();
  return page;
}

void TSDIAppForm::ShowNumberLabel(const char* name, const char* word, int n) {
  Label(name)->setText(QString(word) + QString::asprintf("%.3d", n));
}

void TSDIAppForm::ShowWeapon() {
  const OobWeaponRecord& w = gOobWeapons[gCurrentWeapon];
  ShowNumberLabel("WeaponNumberLabel", "Weapon ", gCurrentWeapon);
  Edit("WeaponNameEdit")->setText(TrimmedName(w.name));
  ShowFields(WeaponFields(), weaponEdits_, w);
  Label("WeaponClassLabel")->setText(WeaponClassName(w.weaponClass));
}

void TSDIAppForm::ShowUnit() {
  const OobUnitRecord& u = gOobUnits[gCurrentUnit];
  ShowNumberLabel("UnitNumberLabel", "Unit ", gCurrentUnit);
  Edit("UnitnameEdit")->setText(TrimmedName(u.name));
  ShowFields(UnitFields(), unitEdits_, u);
  Label("UnitNationLabel")->setText(Latin1(NationName(u.nation)));
  Label("UnitClassLabel")->setText(Latin1(UnitClassName(u.unitClass)));
  Label("UnitMCLabel")->setText(MoveClassName(u.moveClass));
  for (int i = 0; i < 4; ++i) {
    const int w = u.weapons[i];
    const QString name = w >= 1 && w < kOobWeaponEntries ? Latin1(gOobWeapons[w].name) : QString();
    Label(QString("UnitWpn%1NameLbl").arg(i + 1))->setText(name);
  }
  // An empty slot of the loaded nation shows its number in red.
  const bool freeSlot = Edit("UnitnameEdit")->text().trimmed().isEmpty() && u.nation == gCurrentNation;
  Label("UnitNumberLabel")->setStyleSheet(freeSlot ? "color: red;" : "color: navy;");
}

void TSDIAppForm::ShowFormation() {
  OobFormationRecord& f = gOobFormations[gCurrentFormation];
  fillingFormation_ = true;
  Edit("FormTypeEdit")->setText(QString::number(f.type));
  Label("FormTypeLabel")->setText(FormationTypeName(f.type));
  gCurrentFormationType = f.type;
  if (gCurrentFormation > 1 && f.type == 5) {
    // Only formation 1 may be the battalion headquarters.
    f.type = 2;
    Edit("FormTypeEdit")->setText("2");
    Label("FormTypeLabel")->setText(FormationTypeName(2));
    gCurrentFormationType = 2;
    TheDesktop().ShowMessage(this, MessageKind::Error,
                             QString("Only the first formation can be the Bn HQ!\r\n\r\nThis formation code reset to ") +
                                 Label("FormTypeLabel")->text());
  }
  ShowNumberLabel("FormationNumberLabel", "Formation ", gCurrentFormation);
  Edit("FormNameEdit")->setText(TrimmedName(f.name));
  ShowFields(FormationFields(), formationEdits_, f);
  Label("FormNationLabel")->setText(Latin1(NationName(f.nation)));
  Label("FormCatLabel")->setText(PurchasePageName(f.purchasePage));
  // Slot 1 counts by what its edit shows; the others by what is stored.
  const std::optional<int> first = toolkit::ParseWholeNumber(Edit("FormSlot1Edit")->text().trimmed());
  int total = first && *first >= 1 && *first <= 999 ? 1 : 0;
  for (int i = 1; i < kOobFormationSlots; ++i) total += Totalise(f.slots[i]);
  Label("TotalCount")->setText(QString::number(total % 256));
  fillingFormation_ = false;
}

void TSDIAppForm::ShowInfo() {
  commentEdit_->setText(Latin1(gOobComment));
  commentEdit_->setFocus();
}

bool TSDIAppForm::SaveWeapon() {
  OobWeaponRecord& w = gOobWeapons[gCurrentWeapon];
  StoreName(Edit("WeaponNameEdit"), w.name);
  if (!StoreFields(this, WeaponFields(), weaponEdits_, w)) return false;
  ShowWeapon();
  return true;
}

bool TSDIAppForm::SaveUnit() {
  OobUnitRecord& u = gOobUnits[gCurrentUnit];
  StoreName(Edit("UnitnameEdit"), u.name);
  if (!StoreFields(this, UnitFields(), unitEdits_, u)) return false;
  ShowUnit();
  return true;
}

bool TSDIAppForm::SaveFormation() {
  OobFormationRecord& f = gOobFormations[gCurrentFormation];
  StoreName(Edit("FormNameEdit"), f.name);
  if (!StoreFields(this, FormationFields(), formationEdits_, f)) return false;
  ShowFormation();
  return true;
}

void TSDIAppForm::SaveInfo() {
  const std::string text = Bytes(commentEdit_->text()).substr(0, kOobCommentLength);
  std::memset(gOobComment, 0, sizeof gOobComment);
  std::memcpy(gOobComment, text.data(), text.size());
  ShowInfo();
}

void TSDIAppForm::CommitButtonClick() {
  switch (gCurrentPage) {
    case kPageWeapons:
      if (!SaveWeapon()) return;
      ShowWeapon();
      wpnlistboxInit(gCurrentWeapon);
      break;
    case kPageUnits:
      Label("UnitNumberLabel")->setStyleSheet("color: navy;");
      // Refused weapons store nothing: the stored unit is shown again.
      if (UnitWeaponsAllowed() && !SaveUnit()) return;
      ShowUnit();
      UnitlistboxInit(gCurrentUnit);
      break;
    case kPageFormations:
      if (FormationStructureValid()) {
        if (!SaveFormation()) return;
        ShowFormation();
        FormationlistboxInit(gCurrentFormation);
      } else {
        TheDesktop().ShowMessage(this, MessageKind::Warning, "Formation data was NOT saved!");
      }
      break;
    case kPageInfo:
      SaveInfo();
      ShowInfo();
      break;
    default:
      SetStatus("Unknown Page!");
      break;
  }
}

void TSDIAppForm::RestoreButtonClick() {
  switch (gCurrentPage) {
    case kPageWeapons:
      ShowWeapon();
      break;
    case kPageUnits:
      ShowUnit();
      break;
    case kPageFormations:
      ShowFormation();
      break;
    default:
      SetStatus("Wrong Page");
      break;
  }
}

int Totalise(int v) {
  if (v >= 1 && v <= 999) return 1;
  if (v >= 1001 && v <= 1999) {
    const OobFormationRecord& sub = gOobFormations[v - 1000];
    int filled = 0;
    for (int i = 0; i < kOobFormationSlots; ++i) filled += sub.slots[i] != 0 ? 1 : 0;
    return filled;
  }
  return 0;
}
